/*
 * Runs the page fetches and the account changes between the screens, the use cases and the store.
 * A page request goes through loadUsers(), which starts a fetch or queues it behind the running
 * one; the answer lands in the store. A change goes to the use cases, and its success is logged,
 * announced by userMutationCompleted and, except for a password change, followed by a reload. Its
 * failure goes through fail(). Callbacks hold a QPointer to the coordinator, because an answer may
 * arrive after it has been deleted.
 */
#include "modules/user/UserCoordinator.h"

#include "app/utils/UserLogManager.h"
#include "modules/user/UserStore.h"
#include "modules/user/UserUseCases.h"

#include <QPointer>

#include <utility>

UserCoordinator::UserCoordinator(UserStore* store, UserUseCases* useCases, const UserValidator* validator,
                                 QObject* parent)
    : FeatureCoordinatorBase(parent)
    , m_store(store)
    , m_useCases(useCases)
    , m_validator(validator)
{
}

// Static, so the result callbacks can call it without capturing this. Before the log is
// initialized the entry is dropped without notice.
void UserCoordinator::writeLog(const QString& text, bool failed)
{
    utils::UserLogManager& log = utils::UserLogManager::instance();
    if (log.isInitialized())
        log.writeLog(text, failed);
}

// Logs the fixed text and sends the message to the listeners; the message itself does not enter
// the log. The signal comes last, since a handler may open a box or delete the coordinator.
void UserCoordinator::fail(Operation operation, const QString& logText, const QString& message)
{
    writeLog(logText, true);
    emit userOperationFailed(operation, message);
}

// Without a store or use cases this returns silently, with no failure signal, unlike the account
// changes.
void UserCoordinator::loadUsers(int page, int limit, const QString& keyword)
{
    if (!m_store || !m_useCases)
        return;
    // Out-of-range input is corrected, not refused: page -1 with limit 0 becomes page 0 with limit
    // 10.
    const PageQuery query{page < 0 ? 0 : page, limit < 1 ? 10 : limit, keyword};
    // With page 0 running, requests for page 1 and then page 2 leave just page 2 queued; a further
    // request for page 0 with the same limit and keyword empties the queue.
    if (m_fetchInFlight) {
        // Only the newest wish counts, and it runs once the running fetch
        // has ended; asking again for the running page asks for nothing new.
        if (query == m_running)
            m_queued.reset();
        else
            m_queued = query;
        return;
    }
    startFetch(query);
}

// Expects that no fetch is running; loadUsers() and the callback below see to that.
void UserCoordinator::startFetch(const PageQuery& query)
{
    // The query is stored before the answer is there, so that reloadUsers() can later read it back
    // and repeat it.
    m_store->setPagination(query.page, query.limit, query.keyword);
    m_store->setListState(true, QString());
    // The flag and the running query must be set before the call: the callback may run inside
    // fetchUsers(), as it does when there is no data source, and setting the flag afterwards would
    // leave it on for good.
    m_fetchInFlight = true;
    m_running = query;
    QPointer<UserCoordinator> self(this);
    m_useCases->fetchUsers(query.page, query.limit, query.keyword, [self](const UseCaseResult<UserListPage>& result) {
        if (!self)
            return;
        // Cleared first, so every path below leaves the coordinator ready for the next fetch;
        // startFetch() sets it again if one is queued.
        self->m_fetchInFlight = false;
        UserStore* store = self->m_store;
        if (result.errorCode == UserDataSource::kReplyDropped) {
            // Nobody waits for this answer any more, nor for a page asked
            // for in the same session: only end the fetch.
            self->m_queued.reset();
            store->setListState(false, QString());
            return;
        }
        // A waiting query wins over the answer whether that was a success or an error, so an error
        // of the replaced fetch is neither stored nor signalled.
        if (self->m_queued) {
            // The answer is for a page the list no longer shows.
            const PageQuery next = *std::exchange(self->m_queued, std::nullopt);
            self->startFetch(next);
            return;
        }
        if (result.success) {
            store->setUsers(result.value.items, result.value.total);
            store->setListState(false, QString());
        } else {
            store->setListState(false, result.errorMessage);
            // Emitted directly and not through fail(), so a failed fetch is shown but not logged.
            emit self->userOperationFailed(Operation::Fetch, result.errorMessage);
        }
    });
}

void UserCoordinator::reloadUsers()
{
    // While a fetch runs, it (or the one queued behind it) answers for the
    // list; a reload must not take back a newer wish.
    if (!m_store || m_fetchInFlight)
        return;
    loadUsers(m_store->page(), m_store->limit(), m_store->keyword());
}

void UserCoordinator::createUser(const UserProfileRequest& request)
{
    const QString failedText = QStringLiteral("Failed to create user account");
    if (!m_store || !m_useCases) {
        fail(Operation::Create, failedText, tr("User operation is unavailable"));
        return;
    }
    // A request that does not pass the check never reaches the use cases, but it is logged and
    // signalled like a failure from the server.
    const ValidationResult check = validator().validateNewUser(request);
    if (!check.ok) {
        fail(Operation::Create, failedText, check.message);
        return;
    }
    QPointer<UserCoordinator> self(this);
    m_useCases->addUser(request, [self, failedText](const UseCaseVoidResult& result) {
        if (!self)
            return;
        if (!result.success) {
            self->fail(Operation::Create, failedText, result.errorMessage);
            return;
        }
        writeLog(QStringLiteral("Created user account"), false);
        emit self->userMutationCompleted(Operation::Create);
        // A handler of the signal may have deleted the coordinator, so the pointer is tested
        // again. If the handler has already started a fetch, reloadUsers() does nothing.
        if (self)
            self->reloadUsers();
    });
}

void UserCoordinator::updateUser(int id, const UserProfileRequest& request)
{
    if (!m_store || !m_useCases) {
        fail(Operation::Update, QStringLiteral("Failed to update user account"), tr("User operation is unavailable"));
        return;
    }
    const ValidationResult check = validator().validateUserUpdate(request);
    if (!check.ok) {
        fail(Operation::Update, QStringLiteral("Failed to update user account"), check.message);
        return;
    }
    // A password of blanks alone counts as unchanged here. This only chooses the log text; the
    // request is sent on as it came.
    const bool passwordChanged = !request.password.trimmed().isEmpty();
    bool permissionsChanged = false;
    // The old admin flag comes from the rows in the store. An id that is not among them leaves
    // permissionsChanged false, and the log then uses the general text.
    const QList<UserListItem> users = m_store->users();
    for (const UserListItem& item : users) {
        if (item.id == id) {
            permissionsChanged = item.admin != request.admin;
            break;
        }
    }
    QString action = QStringLiteral("Updated user account");
    QString failedAction = QStringLiteral("Failed to update user account");
    // One change gets one log text, and the password goes before the permissions: a request that
    // changes both is logged as "Reset user password".
    if (passwordChanged) {
        action = QStringLiteral("Reset user password");
        failedAction = QStringLiteral("Failed to reset user password");
    } else if (permissionsChanged) {
        action = QStringLiteral("Changed user permissions");
        failedAction = QStringLiteral("Failed to change user permissions");
    }
    QPointer<UserCoordinator> self(this);
    // The texts are captured now, because the store may hold other rows when the answer comes.
    m_useCases->editUser(id, request, [self, action, failedAction](const UseCaseVoidResult& result) {
        if (!self)
            return;
        if (!result.success) {
            self->fail(Operation::Update, failedAction, result.errorMessage);
            return;
        }
        writeLog(action, false);
        emit self->userMutationCompleted(Operation::Update);
        if (self)
            self->reloadUsers();
    });
}

void UserCoordinator::deleteUser(int id)
{
    // Both texts are built up front with the id, so the log names the account whichever way the
    // call ends. There is no request to validate.
    const QString successText = QStringLiteral("Deleted user account [User ID: %1]").arg(id);
    const QString failedText = QStringLiteral("Failed to delete user account [User ID: %1]").arg(id);
    if (!m_store || !m_useCases) {
        fail(Operation::Delete, failedText, tr("User operation is unavailable"));
        return;
    }
    QPointer<UserCoordinator> self(this);
    m_useCases->deleteUser(id, [self, successText, failedText](const UseCaseVoidResult& result) {
        if (!self)
            return;
        if (!result.success) {
            self->fail(Operation::Delete, failedText, result.errorMessage);
            return;
        }
        writeLog(successText, false);
        emit self->userMutationCompleted(Operation::Delete);
        if (self)
            self->reloadUsers();
    });
}

void UserCoordinator::changePassword(const PasswordChangeRequest& request)
{
    const QString failedText = QStringLiteral("Failed to change password");
    // The store is not needed: a password change touches no row of the list, so no reload follows
    // its success either.
    if (!m_useCases) {
        fail(Operation::ChangePassword, failedText, tr("User operation is unavailable"));
        return;
    }
    const ValidationResult check = validator().validatePasswordChange(request);
    if (!check.ok) {
        fail(Operation::ChangePassword, failedText, check.message);
        return;
    }
    QPointer<UserCoordinator> self(this);
    m_useCases->changePassword(request, [self, failedText](const UseCaseVoidResult& result) {
        if (!self)
            return;
        if (!result.success) {
            self->fail(Operation::ChangePassword, failedText, result.errorMessage);
            return;
        }
        writeLog(QStringLiteral("Changed password"), false);
        emit self->userMutationCompleted(Operation::ChangePassword);
    });
}
