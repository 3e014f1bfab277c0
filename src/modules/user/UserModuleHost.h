#pragma once

#include "app/ports/UserHostPort.h"
#include "modules/user/AccountSettingWidget.h"
#include "modules/user/UserCoordinator.h"
#include "modules/user/UserManagementWidget.h"
#include "modules/user/UserTypes.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <memory>

class SelfAccountBinder;
class ServiceUserUseCases;
class UserDataSource;
class UserListBinder;
class UserProfileBinder;
class UserStore;
class UserValidator;

// The user administration module as the rest of the program reaches it:
// builds the module's parts once and opens its dialogs on demand. The
// dialogs are application-modal and report through their finished signals;
// all of them close when the main window goes (sign-out, take-over) or the
// program returns to the home screen.
class UserModuleHost : public QObject, public UserHostPort
{
    Q_OBJECT
public:
    explicit UserModuleHost(QObject* parent = nullptr);
    // With another data source than the server's (tests script the replies).
    explicit UserModuleHost(std::unique_ptr<UserDataSource> dataSource, QObject* parent = nullptr);
    ~UserModuleHost() override;

    void openUserManagement() override;
    void openAccountSettings() override;

    UserStore* store() const { return m_store; }
    UserCoordinator* coordinator() const { return m_coordinator; }
    UserManagementWidget* userManagementDialog() const { return m_listDialog; }
    AccountSettingWidget* profileDialog() const { return m_profileDialog; }
    AccountSettingWidget* accountDialog() const { return m_accountDialog; }
    int profileMode() const { return m_profileMode; }
    int activeDialog() const { return m_activeDialog; }

public slots:
    void showUserManagement();
    void openAddUser();
    void openEditUser(int id);
    void confirmDeleteUser(int id);
    void onUserMutationCompleted(UserCoordinator::Operation operation);
    void onUserOperationFailed(UserCoordinator::Operation operation, const QString& message);
    void onUserManagementFinished();
    void onProfileDialogFinished();
    void onAccountDialogFinished();
    // Closes every dialog of the module.
    void closeAllDialogs();

private:
    void ensureUserManagementDialog();
    UserListItem findUser(int id) const;
    void openProfileDialog(int mode, const UserListItem& item);
    void closeListDialog();
    void closeProfileDialog();
    void closeAccountDialog();
    void releaseListDialog();
    void releaseProfileDialog();
    void releaseAccountDialog();
    void onSessionScreenLeft(const QString& eventName, const QVariant& data);
    static void runModal(QWidget* dialog);

    UserStore* m_store = nullptr;
    std::unique_ptr<UserDataSource> m_dataSource;
    ServiceUserUseCases* m_useCases = nullptr;
    std::unique_ptr<UserValidator> m_validator;
    UserCoordinator* m_coordinator = nullptr;
    UserListBinder* m_listBinder = nullptr;
    UserProfileBinder* m_profileBinder = nullptr;
    SelfAccountBinder* m_accountBinder = nullptr;
    QPointer<UserManagementWidget> m_listDialog;
    QPointer<AccountSettingWidget> m_profileDialog;
    QPointer<AccountSettingWidget> m_accountDialog;
    int m_profileMode = 0;
    int m_activeDialog = 0;
};
