#pragma once

#include "app/CommonWidget.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// Asks the signed-in user for the login password again before an archive
// starts. It checks nothing itself: the password goes out with
// authorizeRequested, and the owner answers with setBusy or accept().
class ArchivePasswordDialog : public CommonWidget<QDialog>
{
    Q_OBJECT

public:
    explicit ArchivePasswordDialog(QWidget* parent = nullptr);
    ~ArchivePasswordDialog() override;

    // Busy disables the field and "Authorize"; a non-empty error is shown
    // with the old password selected for retyping.
    void setBusy(bool busy, const QString& error);
    void setPasswordVisible(bool visible);

    QLineEdit* passwordField() const { return m_password; }
    QToolButton* eyeButton() const { return m_eye; }
    QPushButton* authorizeButton() const { return m_authorize; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* errorLabel() const { return m_error; }

signals:
    void authorizeRequested(const QString& password);

private:
    QLineEdit* m_password = nullptr;
    QToolButton* m_eye = nullptr;
    QPushButton* m_authorize = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_error = nullptr;
};

// The 40-px title bar of the archive dialogs; its close button is handed
// out through closeButton.
QWidget* createArchiveTitleBar(QWidget* parent, const QString& title, QPushButton** closeButton);

// Sets up the frame shared by the archive dialogs: frameless, draggable,
// rounded with a soft shadow, and the grey root view that fills it.
QWidget* setUpArchiveDialogFrame(CommonWidget<QDialog>* dialog);
