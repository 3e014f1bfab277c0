#pragma once

#include "app/FeatureCoordinatorBase.h"
#include "app/SessionTypes.h"
#include "modules/login/LoginSessionPayload.h"

#include <functional>

class LoginStore;
class LoginSyncGateway;
class LoginUseCases;

// Runs the login flows: interactive sign-in, renewal of the cached session
// at start, sign-out and the change of the server configuration. After
// every successful sign-in or renewal the sync gateway opens the
// per-server cache; only then is the session announced. GUI thread only.
class LoginCoordinator : public FeatureCoordinatorBase
{
    Q_OBJECT
public:
    // None of the three is owned.
    LoginCoordinator(LoginStore* store, LoginUseCases* useCases, LoginSyncGateway* gateway, QObject* parent = nullptr);

    void signIn(const QString& account, const QString& password);
    void changeServerConfiguration(ComputerRole role, const QString& address, const QString& port);
    void restoreSession(std::function<void(bool ok)> done);
    void signOut(bool writeUserLog);
    void reloadSettings();

    bool isBusy() const { return m_busy; }

    // The user text of a refused or failed sign-in.
    static QString signInErrorMessage(int code);
    static QString sessionReplacedMessage();
    static QString cacheUnavailableMessage();
    // A renewal refused because the server no longer accepts the stored
    // session (as opposed to a server that could not answer).
    static bool isAuthenticationRefusal(int code);

signals:
    void sessionEstablished();
    void signInFailed(const QString& message);
    void preferencesChanged();

private:
    void onSignInFinished(const LoginSessionResult& result, const QString& account);
    void handleSignInFailure(int code, const QString& account);
    // completion: runs after the session was announced (ok true) or when
    // the cache could not be opened (ok false).
    void onSessionReady(const LoginSessionPayload& payload, std::function<void(bool ok)> completion, bool interactive);
    void onSyncFinished(const QString& account, bool interactive, const std::function<void(bool ok)>& completion);
    void onSessionRestored(const LoginSessionResult& result, std::function<void(bool ok)> done);
    void finishRenewal(const QString& message, const std::function<void(bool ok)>& done, bool ok);
    void reportFailure(const QString& message);

    LoginStore* m_store = nullptr;
    LoginUseCases* m_useCases = nullptr;
    LoginSyncGateway* m_gateway = nullptr;
    bool m_busy = false;
};
