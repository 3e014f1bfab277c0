#pragma once

#include "app/SessionTypes.h"

#include <QObject>
#include <QStringList>

struct LoginSignInState
{
    bool inProgress = false;
    QString message;
};

// What the login window shows: server settings, account history, sign-in
// state and error text. Every setter assigns and emits, also when the value
// did not change.
class LoginStore : public QObject
{
    Q_OBJECT
public:
    explicit LoginStore(QObject* parent = nullptr);

    void setServerSettings(const QStringList& addresses, const QString& current, ComputerRole role);
    void setHistoryAccounts(const QStringList& accounts);
    void setSignInState(const LoginSignInState& state);
    void setError(const QString& error);

    QStringList serverAddresses() const { return m_serverAddresses; }
    QString currentServerAddress() const { return m_currentServerAddress; }
    ComputerRole computerRole() const { return m_computerRole; }
    QStringList historyAccounts() const { return m_historyAccounts; }
    LoginSignInState signInState() const { return m_signInState; }
    QString error() const { return m_error; }

signals:
    void serverSettingsChanged();
    void historyAccountsChanged();
    void signInStateChanged();
    void errorChanged();

private:
    QStringList m_serverAddresses;
    QString m_currentServerAddress;
    ComputerRole m_computerRole = ComputerRole::ClientComputer;
    QStringList m_historyAccounts;
    LoginSignInState m_signInState;
    QString m_error;
};
