#pragma once

#include "app/ports/LoginHostPort.h"

#include <QObject>
#include <QPointer>

class LoginWidget;

// The login module as the rest of the program reaches it. This is the least
// host the start-up needs until the login module proper replaces it: there is
// no remembered sign-in yet, so the automatic sign-in always ends at once
// with false, and the login window is a placeholder.
class LoginModuleHost : public QObject, public LoginHostPort
{
    Q_OBJECT
public:
    explicit LoginModuleHost(QObject* parent = nullptr);
    ~LoginModuleHost() override;

    void tryAutoLogin(std::function<void(bool signedIn)> callback) override;
    void cancelAutoLogin() override;
    void showLoginWindow() override;
    void hideLoginWindow() override;
    void signOut() override;
    void changeServerConfiguration(ComputerRole role, const QString& address, const QString& port) override;

    bool isAutoLoginPending() const { return m_autoLoginPending; }
    // The login window while it exists.
    LoginWidget* loginWindow() const;

private:
    // Whether a remembered account could sign in on its own; the sign-in
    // settings that would remember one do not exist yet.
    bool canUseRememberedSignIn() const { return false; }
    void onLoginWindowClosed();

    std::function<void(bool)> m_autoLoginCallback;
    bool m_autoLoginPending = false;
    QPointer<LoginWidget> m_window;
};
