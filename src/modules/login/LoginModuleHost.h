#pragma once

#include "app/ports/LoginHostPort.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class LoginCoordinator;
class LoginServiceDataSource;
class LoginStore;
class LoginSyncGateway;
class LoginWidget;
class QTimer;
class RestRequest;
class ServiceLoginUseCases;
class UiBinderBase;

// The login module as the rest of the program reaches it: builds the
// module's store, data source, use cases, coordinator and sync gateway,
// restores the cached session, runs the automatic sign-in at start, shows
// and hides the login window, watches the server session while signed in
// and signs the user out when another device of the same type takes the
// session over. Turns the outcome of a sign-in into "EVENT_SHOW_MAIN",
// "EVENT_HIDE_MAIN" and "EVENT_QUIT_APP". GUI thread only.
class LoginModuleHost : public QObject, public LoginHostPort
{
    Q_OBJECT
public:
    static constexpr int kSessionPollIntervalMs = 10000;

    // Makes the binder that connects a new login window with the module;
    // the host owns what it returns (null: the window is shown unbound).
    using BinderFactory = std::function<UiBinderBase*(LoginWidget* window, LoginStore* store,
                                                       LoginCoordinator* coordinator, LoginHostPort* host)>;

    explicit LoginModuleHost(QObject* parent = nullptr);
    // The gateway is owned by the host; tests give their own.
    explicit LoginModuleHost(std::unique_ptr<LoginSyncGateway> gateway, QObject* parent = nullptr);
    ~LoginModuleHost() override;

    void tryAutoLogin(std::function<void(bool signedIn)> callback) override;
    void cancelAutoLogin() override;
    void showLoginWindow() override;
    void hideLoginWindow() override;
    void signOut() override;
    void changeServerConfiguration(ComputerRole role, const QString& address, const QString& port) override;

    // Interval of the session check while signed in (10 s by default).
    void setSessionPollInterval(int milliseconds);
    int sessionPollInterval() const;
    void setBinderFactory(BinderFactory factory) { m_binderFactory = std::move(factory); }

    bool isAutoLoginPending() const { return m_autoLoginPending; }
    bool isSignedIn() const { return m_signedIn; }
    bool isPollEnabled() const { return m_pollEnabled; }
    bool isSessionCheckOutstanding() const { return !m_sessionCheck.isNull(); }
    // The login window while it exists.
    LoginWidget* loginWindow() const;
    LoginStore* store() const { return m_store; }
    LoginCoordinator* coordinator() const { return m_coordinator; }
    LoginSyncGateway* gateway() const { return m_gateway.get(); }

public slots:
    void pollSession();

private:
    void wire();
    void finishAutoLogin(bool ok);
    void stopSessionWatch();
    LoginWidget* ensureLoginWidget();
    void onSessionEstablished();
    // The patient module's dialogs close before the session ends.
    void closeSessionDialogs();
    void onSignInFailed(const QString& message);
    void onSessionReplaced(const QString& message);
    void onLoginWindowClosed();

    LoginStore* m_store = nullptr;
    LoginServiceDataSource* m_dataSource = nullptr;
    std::unique_ptr<LoginSyncGateway> m_gateway;
    ServiceLoginUseCases* m_useCases = nullptr;
    LoginCoordinator* m_coordinator = nullptr;
    QPointer<LoginWidget> m_window;
    std::unique_ptr<UiBinderBase> m_binder;
    BinderFactory m_binderFactory;
    std::function<void(bool)> m_autoLoginCallback;
    bool m_autoLoginPending = false;
    QString m_pendingFailureMessage;
    QTimer* m_pollTimer = nullptr;
    QPointer<RestRequest> m_sessionCheck;
    bool m_pollEnabled = true;
    bool m_signedIn = false;
    bool m_sessionReplacedHandled = false;
};
