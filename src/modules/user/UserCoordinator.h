#pragma once

#include "app/FeatureCoordinatorBase.h"
#include "modules/user/UserTypes.h"
#include "modules/user/UserValidator.h"

class UserStore;
class UserUseCases;

// The flows of the user administration: page fetches into the store and the
// four changes, each validated, logged and answered by one signal.
class UserCoordinator : public FeatureCoordinatorBase
{
    Q_OBJECT
public:
    UserCoordinator(UserStore* store, UserUseCases* useCases, const UserValidator* validator,
                    QObject* parent = nullptr);

    bool isFetchInFlight() const { return m_fetchInFlight; }

public slots:
    void loadUsers(int page, int limit, const QString& keyword);
    void reloadUsers();
    void createUser(const UserProfileRequest& request);
    void updateUser(int id, const UserProfileRequest& request);
    void deleteUser(int id);
    void changePassword(const PasswordChangeRequest& request);

signals:
    void userMutationCompleted();
    void userOperationFailed(const QString& message);

private:
    const UserValidator& validator() const { return m_validator ? *m_validator : m_ownValidator; }
    void fail(const QString& logText, const QString& message);
    static void writeLog(const QString& text, bool failed);

    UserStore* m_store = nullptr;
    UserUseCases* m_useCases = nullptr;
    const UserValidator* m_validator = nullptr;
    UserValidator m_ownValidator;
    bool m_fetchInFlight = false;
};
