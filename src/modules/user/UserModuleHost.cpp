#include "modules/user/UserModuleHost.h"

#include "app/CommonMessageBox.h"
#include "app/GlobalConfig.h"
#include "modules/user/AccountSettingWidget.h"
#include "modules/user/SelfAccountBinder.h"
#include "modules/user/ServiceUserUseCases.h"
#include "modules/user/UserCoordinator.h"
#include "modules/user/UserListBinder.h"
#include "modules/user/UserManagementWidget.h"
#include "modules/user/UserProfileBinder.h"
#include "modules/user/UserServiceDataSource.h"
#include "modules/user/UserStore.h"
#include "modules/user/UserValidator.h"

UserModuleHost::UserModuleHost(QObject* parent)
    : QObject(parent)
    , m_store(new UserStore(this))
    , m_dataSource(std::make_unique<UserServiceDataSource>())
    , m_useCases(new ServiceUserUseCases(m_dataSource.get(), this))
    , m_validator(std::make_unique<UserValidator>())
    , m_coordinator(new UserCoordinator(m_store, m_useCases, m_validator.get(), this))
{
    connect(m_coordinator, &UserCoordinator::userMutationCompleted, this, &UserModuleHost::onUserMutationCompleted);
    connect(m_coordinator, &UserCoordinator::userOperationFailed, this, &UserModuleHost::onUserOperationFailed);
}

UserModuleHost::~UserModuleHost()
{
    // Dialogs still open outlive nothing they are wired to.
    for (QWidget* dialog : {static_cast<QWidget*>(m_listDialog.data()), static_cast<QWidget*>(m_profileDialog.data()),
                            static_cast<QWidget*>(m_accountDialog.data())}) {
        if (dialog) {
            dialog->disconnect(this);
            delete dialog;
        }
    }
    delete m_listBinder;
    delete m_profileBinder;
    delete m_accountBinder;
}

void UserModuleHost::runModal(QWidget* dialog)
{
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
}

void UserModuleHost::openUserManagement()
{
    if (!GlobalConfig::instance().currentUserAccount().isAdmin)
        return;
    showUserManagement();
}

void UserModuleHost::ensureUserManagementDialog()
{
    if (m_listDialog)
        return;
    auto* dialog = new UserManagementWidget();
    m_listDialog = dialog;
    delete m_listBinder;
    m_listBinder = new UserListBinder(dialog, m_store, m_coordinator, this);
    m_listBinder->bind();
    connect(dialog, &UserManagementWidget::addUser, this, &UserModuleHost::openAddUser);
    connect(dialog, &UserManagementWidget::editUser, this, &UserModuleHost::openEditUser);
    connect(dialog, &UserManagementWidget::deleteUser, this, &UserModuleHost::confirmDeleteUser);
    connect(dialog, &QDialog::finished, this, &UserModuleHost::onUserManagementFinished);
}

void UserModuleHost::showUserManagement()
{
    ensureUserManagementDialog();
    m_activeDialog = 1;
    m_listDialog->setCurrentPage(0);
    m_coordinator->loadUsers(0, m_listDialog->pageSize(), QString());
    if (!m_listDialog->isVisible()) {
        runModal(m_listDialog);
    } else {
        m_listDialog->raise();
        m_listDialog->activateWindow();
    }
}

UserListItem UserModuleHost::findUser(int id) const
{
    const QList<UserListItem> users = m_store->users();
    for (const UserListItem& item : users) {
        if (item.id == id)
            return item;
    }
    return UserListItem();
}

void UserModuleHost::openProfileDialog(int mode, const UserListItem& item)
{
    if (m_listDialog)
        m_listDialog->close();
    auto* dialog = new AccountSettingWidget();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setMode(mode);
    m_profileDialog = dialog;
    m_profileMode = mode;
    m_activeDialog = 2;
    m_store->setProfileMode(mode);
    if (mode == EditAccount)
        dialog->loadUser(item);
    delete m_profileBinder;
    m_profileBinder = new UserProfileBinder(dialog, m_coordinator, mode, this);
    m_profileBinder->bind();
    connect(dialog, &QDialog::finished, this, &UserModuleHost::onProfileDialogFinished);
    runModal(dialog);
}

void UserModuleHost::openAddUser()
{
    openProfileDialog(AddAccount, UserListItem());
}

void UserModuleHost::openEditUser(int id)
{
    const UserListItem item = findUser(id);
    if (item.id == 0 || item.reserved)
        return;
    openProfileDialog(EditAccount, item);
}

void UserModuleHost::confirmDeleteUser(int id)
{
    const UserListItem item = findUser(id);
    if (item.id == 0 || item.reserved)
        return;
    const int answer = CommonMessageBox::question(
        nullptr, tr("Delete"),
        tr("All data under this user account %1 will be deleted permanently. Make sure you want to continue "
           "deleting??")
            .arg(item.account),
        tr("Delete"), tr("Cancel"), 12);
    if (answer == 4)
        m_coordinator->deleteUser(id);
}

void UserModuleHost::openAccountSettings()
{
    if (m_accountDialog) {
        m_accountDialog->raise();
        m_accountDialog->activateWindow();
        return;
    }
    auto* dialog = new AccountSettingWidget();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->showOwnAccount(GlobalConfig::instance().currentUserAccount());
    m_accountDialog = dialog;
    m_activeDialog = 3;
    delete m_accountBinder;
    m_accountBinder = new SelfAccountBinder(dialog, m_coordinator, this);
    m_accountBinder->bind();
    connect(dialog, &QDialog::finished, this, &UserModuleHost::onAccountDialogFinished);
    runModal(dialog);
}

void UserModuleHost::onUserMutationCompleted()
{
    if (m_activeDialog == 3) {
        CommonMessageBox::information(nullptr, tr("Success"), tr("Update User Account Success"), QString(), 4);
        if (m_accountDialog)
            m_accountDialog->close();
        return;
    }
    if (m_profileDialog)
        m_profileDialog->close();
    showUserManagement();
}

void UserModuleHost::onUserOperationFailed(const QString& message)
{
    CommonMessageBox::critical(nullptr, tr("Error"), message.isEmpty() ? tr("Operation failed.") : message, QString(),
                               4);
}

void UserModuleHost::onUserManagementFinished()
{
    if (m_listBinder) {
        m_listBinder->unbind();
        delete m_listBinder;
        m_listBinder = nullptr;
    }
    m_listDialog = nullptr;
    if (m_activeDialog == 1)
        m_activeDialog = 0;
}

void UserModuleHost::onProfileDialogFinished()
{
    if (m_profileBinder) {
        m_profileBinder->unbind();
        delete m_profileBinder;
        m_profileBinder = nullptr;
    }
    m_profileDialog = nullptr;
    m_profileMode = 0;
    m_store->setProfileMode(0);
    if (m_activeDialog == 2)
        m_activeDialog = 0;
}

void UserModuleHost::onAccountDialogFinished()
{
    if (m_accountBinder) {
        m_accountBinder->unbind();
        delete m_accountBinder;
        m_accountBinder = nullptr;
    }
    m_accountDialog = nullptr;
    if (m_activeDialog == 3)
        m_activeDialog = 0;
}
