#pragma once

#include "app/SessionTypes.h"
#include "modules/login/LoginSessionPayload.h"

#include <QString>
#include <QStringList>

// Where the login module gets and keeps its state: the server's sign-in
// calls, the cached session and the per-user lists of the login window.
class LoginDataSource
{
public:
    virtual ~LoginDataSource() = default;

    // Both run their callback once with the outcome; a call made while
    // another sign-in or renewal is pending is dropped and its callback is
    // never called.
    virtual void signIn(const QString& account, const QString& password, LoginSessionCallback callback) = 0;
    virtual void refreshSession(const QString& refreshToken, LoginSessionCallback callback) = 0;
    // Makes the cached session the current one, or clears a cache that is
    // outdated or cannot be read. No network.
    virtual void loadLoginCache() = 0;
    virtual QString refreshToken() const = 0;
    // Makes the payload the current session and persists it.
    virtual void saveLoginCache(const LoginSessionPayload& payload) = 0;
    virtual void clearSession() = 0;
    virtual void addHistoryAccount(const QString& account) = 0;
    virtual void saveServerConfiguration(ComputerRole role, const QString& address, const QString& port) = 0;
    virtual QStringList serverAddressList() const = 0;
    virtual QStringList historyAccounts() const = 0;
    virtual QString currentServerAddress() const = 0;
    virtual ComputerRole computerRole() const = 0;
    virtual void setServerBaseUrl(const QString& address) = 0;
};
