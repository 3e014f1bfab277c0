/*
 * Keeps the login window's values by replacing them whole and then signalling. Each setter assigns
 * before it emits, so a directly connected slot that reads the getters already sees the new value.
 */
#include "modules/login/LoginStore.h"

LoginStore::LoginStore(QObject* parent)
    : QObject(parent)
{
}

void LoginStore::setServerSettings(const QStringList& addresses, const QString& current, ComputerRole role)
{
    m_serverAddresses = addresses;
    m_currentServerAddress = current;
    m_computerRole = role;
    emit serverSettingsChanged();
}

void LoginStore::setHistoryAccounts(const QStringList& accounts)
{
    m_historyAccounts = accounts;
    emit historyAccountsChanged();
}

void LoginStore::setSignInState(const LoginSignInState& state)
{
    m_signInState = state;
    emit signInStateChanged();
}

void LoginStore::setError(const QString& error)
{
    m_error = error;
    emit errorChanged();
}
