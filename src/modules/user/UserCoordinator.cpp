#include "modules/user/UserCoordinator.h"

#include "app/utils/UserLogManager.h"
#include "modules/user/UserStore.h"
#include "modules/user/UserUseCases.h"

#include <QPointer>

UserCoordinator::UserCoordinator(UserStore* store, UserUseCases* useCases, const UserValidator* validator,
                                 QObject* parent)
    : FeatureCoordinatorBase(parent)
    , m_store(store)
    , m_useCases(useCases)
    , m_validator(validator)
{
}

void UserCoordinator::writeLog(const QString& text, bool failed)
{
    utils::UserLogManager& log = utils::UserLogManager::instance();
    if (log.isInitialized())
        log.writeLog(text, failed);
}

void UserCoordinator::fail(const QString& logText, const QString& message)
{
    writeLog(logText, true);
    emit userOperationFailed(message);
}

void UserCoordinator::loadUsers(int page, int limit, const QString& keyword)
{
    if (!m_store || !m_useCases || m_fetchInFlight)
        return;
    if (page < 0)
        page = 0;
    if (limit < 1)
        limit = 10;
    m_store->setPagination(page, limit, keyword);
    m_store->setListState(true, QString());
    m_fetchInFlight = true;
    QPointer<UserCoordinator> self(this);
    m_useCases->fetchUsers(page, limit, keyword, [self](const UseCaseResult<UserListPage>& result) {
        if (!self)
            return;
        self->m_fetchInFlight = false;
        UserStore* store = self->m_store;
        if (result.success) {
            store->setUsers(result.value.items, result.value.total);
            store->setListState(false, QString());
        } else if (result.errorCode == UserDataSource::kReplyDropped) {
            // Nobody waits for this answer any more: only end the fetch.
            store->setListState(false, QString());
        } else {
            store->setListState(false, result.errorMessage);
            emit self->userOperationFailed(result.errorMessage);
        }
    });
}

void UserCoordinator::reloadUsers()
{
    if (!m_store)
        return;
    loadUsers(m_store->page(), m_store->limit(), m_store->keyword());
}

void UserCoordinator::createUser(const UserProfileRequest& request)
{
    const QString failedText = QStringLiteral("Failed to create user account");
    if (!m_store || !m_useCases) {
        fail(failedText, tr("User operation is unavailable"));
        return;
    }
    const ValidationResult check = validator().validateNewUser(request);
    if (!check.ok) {
        fail(failedText, check.message);
        return;
    }
    QPointer<UserCoordinator> self(this);
    m_useCases->addUser(request, [self, failedText](const UseCaseVoidResult& result) {
        if (!self)
            return;
        if (!result.success) {
            self->fail(failedText, result.errorMessage);
            return;
        }
        writeLog(QStringLiteral("Created user account"), false);
        emit self->userMutationCompleted();
        if (self)
            self->reloadUsers();
    });
}

void UserCoordinator::updateUser(int id, const UserProfileRequest& request)
{
    if (!m_store || !m_useCases) {
        fail(QStringLiteral("Failed to update user account"), tr("User operation is unavailable"));
        return;
    }
    const ValidationResult check = validator().validateUserUpdate(request);
    if (!check.ok) {
        fail(QStringLiteral("Failed to update user account"), check.message);
        return;
    }
    const bool passwordChanged = !request.password.trimmed().isEmpty();
    bool permissionsChanged = false;
    const QList<UserListItem> users = m_store->users();
    for (const UserListItem& item : users) {
        if (item.id == id) {
            permissionsChanged = item.admin != request.admin;
            break;
        }
    }
    QString action = QStringLiteral("Updated user account");
    QString failedAction = QStringLiteral("Failed to update user account");
    if (passwordChanged) {
        action = QStringLiteral("Reset user password");
        failedAction = QStringLiteral("Failed to reset user password");
    } else if (permissionsChanged) {
        action = QStringLiteral("Changed user permissions");
        failedAction = QStringLiteral("Failed to change user permissions");
    }
    QPointer<UserCoordinator> self(this);
    m_useCases->editUser(id, request, [self, action, failedAction](const UseCaseVoidResult& result) {
        if (!self)
            return;
        if (!result.success) {
            self->fail(failedAction, result.errorMessage);
            return;
        }
        writeLog(action, false);
        emit self->userMutationCompleted();
        if (self)
            self->reloadUsers();
    });
}

void UserCoordinator::deleteUser(int id)
{
    const QString successText = QStringLiteral("Deleted user account [User ID: %1]").arg(id);
    const QString failedText = QStringLiteral("Failed to delete user account [User ID: %1]").arg(id);
    if (!m_store || !m_useCases) {
        fail(failedText, tr("User operation is unavailable"));
        return;
    }
    QPointer<UserCoordinator> self(this);
    m_useCases->deleteUser(id, [self, successText, failedText](const UseCaseVoidResult& result) {
        if (!self)
            return;
        if (!result.success) {
            self->fail(failedText, result.errorMessage);
            return;
        }
        writeLog(successText, false);
        emit self->userMutationCompleted();
        if (self)
            self->reloadUsers();
    });
}

void UserCoordinator::changePassword(const PasswordChangeRequest& request)
{
    const QString failedText = QStringLiteral("Failed to change password");
    if (!m_useCases) {
        fail(failedText, tr("User operation is unavailable"));
        return;
    }
    const ValidationResult check = validator().validatePasswordChange(request);
    if (!check.ok) {
        fail(failedText, check.message);
        return;
    }
    QPointer<UserCoordinator> self(this);
    m_useCases->changePassword(request, [self, failedText](const UseCaseVoidResult& result) {
        if (!self)
            return;
        if (!result.success) {
            self->fail(failedText, result.errorMessage);
            return;
        }
        writeLog(QStringLiteral("Changed password"), false);
        emit self->userMutationCompleted();
    });
}
