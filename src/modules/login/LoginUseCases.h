/*
 * Abstract interface through which login code can sign in, renew a session and reach the stored
 * login state without naming an implementation. Signing in and renewing report through a callback;
 * the other operations hand back their value directly or return nothing.
 */
#pragma once

#include "app/SessionTypes.h"
#include "modules/login/LoginSessionPayload.h"

#include <QObject>
#include <QStringList>

// The login module's use cases; the operations are those of
// LoginDataSource of the same names.
class LoginUseCases : public QObject
{
    Q_OBJECT
public:
    explicit LoginUseCases(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    // A failed result with kLocalServerPortTakenCode means the request was never sent, which a
    // caller can tell apart from a server's refusal.
    virtual void signIn(const QString& account, const QString& password, LoginSessionCallback callback) = 0;
    virtual void refreshSession(const QString& refreshToken, LoginSessionCallback callback) = 0;
    virtual void loadLoginCache() = 0;
    virtual QString refreshToken() const = 0;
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
