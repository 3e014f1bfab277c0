/*
 * Passes each login operation on to the data source and adds only the handling of a missing one.
 * Without a data source, the two operations that take a callback report failure through it, the
 * queries return empty values or the client role, and the remaining calls do nothing.
 */
#include "modules/login/ServiceLoginUseCases.h"

#include "modules/login/LoginDataSource.h"

// A null data source is accepted, since each method checks for it. The constructor does not make
// this object the parent of the data source.
ServiceLoginUseCases::ServiceLoginUseCases(LoginDataSource* dataSource, QObject* parent)
    : LoginUseCases(parent)
    , m_dataSource(dataSource)
{
}

void ServiceLoginUseCases::signIn(const QString& account, const QString& password, LoginSessionCallback callback)
{
    if (!m_dataSource) {
        // This failure is delivered before signIn() returns, so a caller must be ready for its
        // callback to run during the call. An empty callback is skipped.
        if (callback)
            callback(LoginSessionResult::fail(tr("Login data source unavailable"), 0));
        return;
    }
    // The callback is moved away here and must not be used afterwards.
    m_dataSource->signIn(account, password, std::move(callback));
}

void ServiceLoginUseCases::refreshSession(const QString& refreshToken, LoginSessionCallback callback)
{
    if (!m_dataSource) {
        // Reports the same failure as signIn(), again before returning.
        if (callback)
            callback(LoginSessionResult::fail(tr("Login data source unavailable"), 0));
        return;
    }
    m_dataSource->refreshSession(refreshToken, std::move(callback));
}

void ServiceLoginUseCases::loadLoginCache()
{
    if (m_dataSource)
        m_dataSource->loadLoginCache();
}

QString ServiceLoginUseCases::refreshToken() const
{
    // An empty result can also mean that there is no data source.
    return m_dataSource ? m_dataSource->refreshToken() : QString();
}

void ServiceLoginUseCases::saveLoginCache(const LoginSessionPayload& payload)
{
    if (m_dataSource)
        m_dataSource->saveLoginCache(payload);
}

void ServiceLoginUseCases::clearSession()
{
    if (m_dataSource)
        m_dataSource->clearSession();
}

void ServiceLoginUseCases::addHistoryAccount(const QString& account)
{
    if (m_dataSource)
        m_dataSource->addHistoryAccount(account);
}

void ServiceLoginUseCases::saveServerConfiguration(ComputerRole role, const QString& address, const QString& port)
{
    if (m_dataSource)
        m_dataSource->saveServerConfiguration(role, address, port);
}

QStringList ServiceLoginUseCases::serverAddressList() const
{
    return m_dataSource ? m_dataSource->serverAddressList() : QStringList();
}

QStringList ServiceLoginUseCases::historyAccounts() const
{
    return m_dataSource ? m_dataSource->historyAccounts() : QStringList();
}

QString ServiceLoginUseCases::currentServerAddress() const
{
    return m_dataSource ? m_dataSource->currentServerAddress() : QString();
}

ComputerRole ServiceLoginUseCases::computerRole() const
{
    // Falls back to the client role when there is no data source to ask.
    return m_dataSource ? m_dataSource->computerRole() : ComputerRole::ClientComputer;
}

void ServiceLoginUseCases::setServerBaseUrl(const QString& address)
{
    if (m_dataSource)
        m_dataSource->setServerBaseUrl(address);
}
