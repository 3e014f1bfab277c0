#pragma once

#include "app/CommonWidget.h"
#include "app/SessionTypes.h"
#include "modules/user/UserTypes.h"

#include <QDialog>

class CommonLineEdit;
class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

// One account form in three modes: the signed-in user's own account (only
// the password can be changed), adding an account and editing one.
class AccountSettingWidget : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    explicit AccountSettingWidget(QWidget* parent = nullptr);
    ~AccountSettingWidget() override;

    void setMode(int mode);
    int mode() const { return m_mode; }
    void showOwnAccount(const UserAccount& account);
    void loadUser(const UserListItem& item);

    QString accountName() const;
    QString firstName() const;
    QString lastName() const;
    QString password() const;
    QString newPassword() const;
    // The confirmation field in the own-account mode, the second password
    // field in the others.
    QString confirmation() const;
    qint32 userId() const { return m_user.id; }
    // The status of the account being edited ("active" for a new one).
    QString userStatus() const { return m_user.status; }
    bool admin() const;

    // Save is disabled and ignored from its click until the owner ends the
    // submit (after a refusal), so one click sends one request; on success
    // the owner closes the form.
    void setSubmitPending(bool pending);
    bool isSubmitPending() const { return m_submitPending; }

    // The trimmed name equals "Admin" ignoring letter case.
    static bool isAdminAccountName(const QString& account);

signals:
    void onSubmit();

private:
    struct Ui
    {
        QLabel* titleLabel = nullptr;
        QPushButton* closeButton = nullptr;
        QLabel* accountNameLabel = nullptr;
        CommonLineEdit* accountNameEdit = nullptr;
        QWidget* emailWidget = nullptr;
        QLabel* emailLabel = nullptr;
        CommonLineEdit* emailEdit = nullptr;
        QLabel* firstNameLabel = nullptr;
        CommonLineEdit* firstNameEdit = nullptr;
        QLabel* lastNameLabel = nullptr;
        CommonLineEdit* lastNameEdit = nullptr;
        QLabel* oldPasswordLabel = nullptr;
        CommonLineEdit* oldPasswordEdit = nullptr;
        QPushButton* oldPasswordButton = nullptr;
        QLabel* newPasswordLabel = nullptr;
        CommonLineEdit* newPasswordEdit = nullptr;
        QPushButton* newPasswordButton = nullptr;
        QWidget* confirmPasswordWidget = nullptr;
        QLabel* confirmPasswordLabel = nullptr;
        CommonLineEdit* confirmPasswordEdit = nullptr;
        QPushButton* confirmPasswordButton = nullptr;
        QCheckBox* isAdministratorCheckBox = nullptr;
        QPushButton* saveButton = nullptr;
    };

    void buildUi();
    void applyMode();
    void setNamesEditable(bool editable);
    void onSaveClicked();

    int m_mode = NoAccountMode;
    Ui* m_ui = nullptr;
    UserListItem m_user;
    bool m_submitPending = false;
};
