#pragma once

#include "app/FeatureCoordinatorBase.h"
#include "modules/user/UserTypes.h"
#include "modules/user/UserValidator.h"

#include <optional>

class UserStore;
class UserUseCases;

// The flows of the user administration: page fetches into the store and the
// four changes, each validated, logged and answered by one signal that names
// the operation it answers.
class UserCoordinator : public FeatureCoordinatorBase
{
    Q_OBJECT
public:
    // What an outcome signal answers.
    enum class Operation { Fetch, Create, Update, Delete, ChangePassword };
    Q_ENUM(Operation)

    UserCoordinator(UserStore* store, UserUseCases* useCases, const UserValidator* validator,
                    QObject* parent = nullptr);

    bool isFetchInFlight() const { return m_fetchInFlight; }
    // A page asked for while a fetch runs; it is fetched when that one ends.
    bool hasQueuedFetch() const { return m_queued.has_value(); }

public slots:
    void loadUsers(int page, int limit, const QString& keyword);
    void reloadUsers();
    void createUser(const UserProfileRequest& request);
    void updateUser(int id, const UserProfileRequest& request);
    void deleteUser(int id);
    void changePassword(const PasswordChangeRequest& request);

signals:
    void userMutationCompleted(UserCoordinator::Operation operation);
    void userOperationFailed(UserCoordinator::Operation operation, const QString& message);

private:
    struct PageQuery
    {
        int page = 0;
        int limit = 10;
        QString keyword;
        bool operator==(const PageQuery& other) const = default;
    };

    void startFetch(const PageQuery& query);
    const UserValidator& validator() const { return m_validator ? *m_validator : m_ownValidator; }
    void fail(Operation operation, const QString& logText, const QString& message);
    static void writeLog(const QString& text, bool failed);

    UserStore* m_store = nullptr;
    UserUseCases* m_useCases = nullptr;
    const UserValidator* m_validator = nullptr;
    UserValidator m_ownValidator;
    bool m_fetchInFlight = false;
    PageQuery m_running;
    std::optional<PageQuery> m_queued;
};
