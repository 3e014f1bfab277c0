#pragma once

#include "app/CommonWidget.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class QButtonGroup;
class QPushButton;

// One value that another workstation saved while the examiner was editing
// it, and that the examiner's save would replace.
struct EditConflict
{
    // Names the value's group of widgets (object name), for tests and the
    // control channel: "description", "notes", "firstName", ...
    QString key;
    // The value's name as the form shows it.
    QString label;
    // Both values as the form shows them.
    QString theirs;
    QString mine;
    // Texts that can be kept one after the other.
    bool canKeepBoth = false;
};

// Shows what another workstation saved beside the examiner's own value, one
// group per value, and asks which to keep: the examiner's, the other one, or
// (for free texts) both. Save stays disabled until every value has a choice
// and Escape does nothing, so no value is decided for the examiner; a close
// request (the window manager's close, Alt+F4, the program quitting) and the
// return home ("EVENT_BACKTO_MAIN") end it unanswered, and the caller is
// told which of them it was.
class EditConflictDialog : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    enum Choice { KeepMine = 0, TakeTheirs = 1, KeepBoth = 2 };
    // How a question ended: with the examiner's choices; by a close request,
    // which decides nothing; or with nobody left to answer (the return home,
    // the owner gone, or ended by its owner with done()).
    enum Ending { Answered, CloseRequested, NobodyLeft };

    EditConflictDialog(const QList<EditConflict>& conflicts, QWidget* parent = nullptr);
    ~EditConflictDialog() override;

    // One choice per conflict, in order; -1 where none is made yet.
    QList<int> choices() const;
    QPushButton* saveButton() const { return m_save; }

    // Runs the question modally over `parent` (which owns the dialog, so the
    // question goes with it). The choices, or none when it ended unanswered
    // (a close request, the return home, or the owner gone); `ending`, when
    // given, tells which.
    static std::optional<QList<Choice>> ask(QWidget* parent, const QList<EditConflict>& conflicts,
                                            Ending* ending = nullptr);

    // Both texts kept: the other workstation's, then the examiner's on the
    // next line (an empty one adds nothing).
    static QString keptBoth(const QString& theirs, const QString& mine);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void refreshSave();
    void onBackToMain(const QString& eventName, const QVariant& data);

    QList<QButtonGroup*> m_groups;
    QPushButton* m_save = nullptr;
    bool m_closeRequested = false;
};
