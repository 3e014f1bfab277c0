#pragma once

#include "app/CommonWidget.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

// The program's one message dialog. Each static operation builds a fresh
// frameless box (blue title bar, kind icon, up to three text lines, up to
// three buttons), runs it modally and returns the bit of the button that
// ended it: 4 accept ("OK"/"Yes"), 8 reject ("No"), 16 discard ("Discard");
// 0 after Escape or a close request; 8 when "EVENT_BACKTO_MAIN" arrives
// while it is open. The parent argument is accepted and not used: the box is
// always an application-modal top-level window, and stays above a window of
// the program that is shown while it waits for its answer. Return and Enter
// do nothing.
class CommonMessageBox : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    enum Kind { Information = 0, Warning = 1, Error = 2, Question = 3 };
    enum ButtonBit { AcceptButton = 4, RejectButton = 8, DiscardButton = 16 };

    static int showMessage(QWidget* parent, int kind, const QString& title, const QString& line1,
                           const QString& line2, const QString& line3, const QString& acceptText,
                           const QString& rejectText, int buttonMask, bool hasReject,
                           const QString& discardText, bool hasDiscard);
    static int information(QWidget* parent, const QString& title, const QString& text,
                           const QString& acceptText = QString(), int buttonMask = AcceptButton);
    static int warning(QWidget* parent, const QString& title, const QString& text,
                       const QString& acceptText = QString(), int buttonMask = AcceptButton);
    static int critical(QWidget* parent, const QString& title, const QString& text,
                        const QString& acceptText = QString(), int buttonMask = AcceptButton);
    static int informationLines(QWidget* parent, const QString& title, const QString& line1,
                                const QString& line2, const QString& line3,
                                const QString& acceptText = QString(), int buttonMask = AcceptButton);
    static int question(QWidget* parent, const QString& title, const QString& text,
                        const QString& acceptText = QString(), const QString& rejectText = QString(),
                        int buttonMask = AcceptButton | RejectButton);
    static int questionLines(QWidget* parent, const QString& title, const QString& line1,
                             const QString& line2, const QString& line3,
                             const QString& acceptText = QString(), const QString& rejectText = QString(),
                             int buttonMask = AcceptButton | RejectButton);
    static int questionWithDetail(QWidget* parent, const QString& title, const QString& text,
                                  const QString& acceptText = QString(), const QString& discardText = QString(),
                                  const QString& rejectText = QString());

    static QString iconForKind(int kind);

    // Test seam: when set, runs once for every box as soon as its modal loop
    // runs, with the box open on screen; it may answer the box (click one of
    // its buttons, press a key, call done). Null removes it.
    using ShownHook = std::function<void(CommonMessageBox*)>;
    static void setShownHook(ShownHook hook);

    CommonMessageBox();
    ~CommonMessageBox() override;

    int kind() const { return m_kind; }
    int buttonMask() const { return m_buttonMask; }

    void setKindIcon(int kind);
    void applyButtonMask();
    void adjustLayout();

protected:
    // Keeps the open box above the program's windows that open behind its
    // back (a popup that waited for what the box tells of).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onBackToMain(const QString& eventName, const QVariant& data);
    QList<QPushButton*> shownButtons() const;
    QList<QLabel*> textLabels() const;

    struct Form;
    Form* m_form = nullptr;
    int m_kind = 0;
    int m_buttonMask = AcceptButton;
};
