#include "modules/user/UserModuleHost.h"

#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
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

namespace {

// The main window is dropped (sign-out, a take-over by another device) or
// the program returns to its home screen (the idle time ran out): the
// accounts on screen belong to a session that is no longer in front.
const QString kHideMainEvent = QStringLiteral("EVENT_HIDE_MAIN");
const QString kBackToMainEvent = QStringLiteral("EVENT_BACKTO_MAIN");

}  // namespace

UserModuleHost::UserModuleHost(QObject* parent)
    : UserModuleHost(std::make_unique<UserServiceDataSource>(), parent)
{
}

UserModuleHost::UserModuleHost(std::unique_ptr<UserDataSource> dataSource, QObject* parent)
    : QObject(parent)
    , m_store(new UserStore(this))
    , m_dataSource(std::move(dataSource))
    , m_useCases(new ServiceUserUseCases(m_dataSource.get(), this))
    , m_validator(std::make_unique<UserValidator>())
    , m_coordinator(new UserCoordinator(m_store, m_useCases, m_validator.get(), this))
{
    connect(m_coordinator, &UserCoordinator::userMutationCompleted, this, &UserModuleHost::onUserMutationCompleted);
    connect(m_coordinator, &UserCoordinator::userOperationFailed, this, &UserModuleHost::onUserOperationFailed);
    subscribeEvent(kHideMainEvent, this, &UserModuleHost::onSessionScreenLeft);
    subscribeEvent(kBackToMainEvent, this, &UserModuleHost::onSessionScreenLeft);
}

UserModuleHost::~UserModuleHost()
{
    unsubscribeEvent(kHideMainEvent, this, &UserModuleHost::onSessionScreenLeft);
    unsubscribeEvent(kBackToMainEvent, this, &UserModuleHost::onSessionScreenLeft);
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
    // The coordinator and the use cases call the data source; they go first.
    delete m_coordinator;
    m_coordinator = nullptr;
    delete m_useCases;
    m_useCases = nullptr;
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
    if (m_listBinder) {
        m_listBinder->unbind();
        m_listBinder->deleteLater();
    }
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
    closeListDialog();
    closeProfileDialog();
    auto* dialog = new AccountSettingWidget();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setMode(mode);
    m_profileDialog = dialog;
    m_profileMode = mode;
    m_activeDialog = 2;
    m_store->setProfileMode(mode);
    if (mode == EditAccount)
        dialog->loadUser(item);
    if (m_profileBinder) {
        m_profileBinder->unbind();
        m_profileBinder->deleteLater();
    }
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
    // The question belongs to the list it was asked from: when that list
    // went while the question was open, the answer deletes nothing.
    const QPointer<UserManagementWidget> list(m_listDialog);
    const bool askedFromList = !list.isNull();
    const int answer = CommonMessageBox::question(
        nullptr, tr("Delete"),
        tr("All data under this user account %1 will be deleted permanently. Make sure you want to continue "
           "deleting??")
            .arg(item.account),
        tr("Delete"), tr("Cancel"), 12);
    if (askedFromList && !list)
        return;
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
    if (m_accountBinder) {
        m_accountBinder->unbind();
        m_accountBinder->deleteLater();
    }
    m_accountBinder = new SelfAccountBinder(dialog, m_coordinator, this);
    m_accountBinder->bind();
    connect(dialog, &QDialog::finished, this, &UserModuleHost::onAccountDialogFinished);
    runModal(dialog);
}

void UserModuleHost::onUserMutationCompleted(UserCoordinator::Operation operation)
{
    // What a finished change means follows from the change, not from the
    // dialog that happens to be open when its answer arrives.
    switch (operation) {
    case UserCoordinator::Operation::ChangePassword: {
        // Told in the dialog that asked for it; one closed meanwhile (by its
        // user, a sign-out or the return home) waits for nothing.
        const QPointer<AccountSettingWidget> dialog(m_accountDialog);
        if (!dialog)
            return;
        CommonMessageBox::information(nullptr, tr("Success"), tr("Update User Account Success"), QString(), 4);
        if (dialog && dialog == m_accountDialog)
            closeAccountDialog();
        return;
    }
    case UserCoordinator::Operation::Create:
    case UserCoordinator::Operation::Update:
        // The form that was saved goes and the list comes back; without the
        // form (closed meanwhile) nothing opens.
        if (!m_profileDialog)
            return;
        closeProfileDialog();
        showUserManagement();
        return;
    case UserCoordinator::Operation::Delete:
        // The open list shows its first page again; a closed one stays closed.
        if (m_listDialog)
            showUserManagement();
        return;
    case UserCoordinator::Operation::Fetch:
        return;
    }
}

void UserModuleHost::onUserOperationFailed(UserCoordinator::Operation operation, const QString& message)
{
    // The form whose save failed takes a new try once the box is answered;
    // it may be gone by then.
    QPointer<AccountSettingWidget> form;
    if (operation == UserCoordinator::Operation::Create || operation == UserCoordinator::Operation::Update)
        form = m_profileDialog;
    else if (operation == UserCoordinator::Operation::ChangePassword)
        form = m_accountDialog;
    CommonMessageBox::critical(nullptr, tr("Error"), message.isEmpty() ? tr("Operation failed.") : message, QString(),
                               4);
    if (form)
        form->setSubmitPending(false);
}

void UserModuleHost::onSessionScreenLeft(const QString&, const QVariant&)
{
    closeAllDialogs();
}

void UserModuleHost::closeAllDialogs()
{
    closeProfileDialog();
    closeAccountDialog();
    closeListDialog();
}

// ---- Closing and forgetting the dialogs ----------------------------------------------
// A dialog closed by the host is forgotten first and then closed, so its
// finished signal cannot run the same steps again or clear a dialog that
// took over. A dialog closed by its user runs them through its finished
// handler, which ignores the finish of a dialog that is no longer current.

void UserModuleHost::closeListDialog()
{
    if (!m_listDialog)
        return;
    UserManagementWidget* dialog = m_listDialog;
    dialog->disconnect(this);
    releaseListDialog();
    dialog->close();
}

void UserModuleHost::closeProfileDialog()
{
    if (!m_profileDialog)
        return;
    AccountSettingWidget* dialog = m_profileDialog;
    dialog->disconnect(this);
    releaseProfileDialog();
    dialog->close();
}

void UserModuleHost::closeAccountDialog()
{
    if (!m_accountDialog)
        return;
    AccountSettingWidget* dialog = m_accountDialog;
    dialog->disconnect(this);
    releaseAccountDialog();
    dialog->close();
}

void UserModuleHost::releaseListDialog()
{
    if (m_listBinder) {
        m_listBinder->unbind();
        m_listBinder->deleteLater();
        m_listBinder = nullptr;
    }
    m_listDialog = nullptr;
    if (m_activeDialog == 1)
        m_activeDialog = 0;
}

void UserModuleHost::releaseProfileDialog()
{
    if (m_profileBinder) {
        m_profileBinder->unbind();
        m_profileBinder->deleteLater();
        m_profileBinder = nullptr;
    }
    m_profileDialog = nullptr;
    m_profileMode = 0;
    m_store->setProfileMode(0);
    if (m_activeDialog == 2)
        m_activeDialog = 0;
}

void UserModuleHost::releaseAccountDialog()
{
    if (m_accountBinder) {
        m_accountBinder->unbind();
        m_accountBinder->deleteLater();
        m_accountBinder = nullptr;
    }
    m_accountDialog = nullptr;
    if (m_activeDialog == 3)
        m_activeDialog = 0;
}

void UserModuleHost::onUserManagementFinished()
{
    if (sender() && sender() != m_listDialog.data())
        return;
    releaseListDialog();
}

void UserModuleHost::onProfileDialogFinished()
{
    if (sender() && sender() != m_profileDialog.data())
        return;
    releaseProfileDialog();
}

void UserModuleHost::onAccountDialogFinished()
{
    if (sender() && sender() != m_accountDialog.data())
        return;
    releaseAccountDialog();
}
