/*
 * Keeps the login window in step with the store: a change to its server settings or account
 * history redraws everything, while the window's requests go straight to the coordinator.
 */
#include "modules/login/LoginUiBinder.h"

#include "modules/login/LoginCoordinator.h"
#include "modules/login/LoginStore.h"
#include "modules/login/LoginWidget.h"

LoginUiBinder::LoginUiBinder(LoginWidget* widget, LoginStore* store, LoginCoordinator* coordinator, QObject* parent)
    : UiBinderBase(parent)
    , m_widget(widget)
    , m_store(store)
    , m_coordinator(coordinator)
{
}

void LoginUiBinder::bind()
{
    // A second bind() would duplicate the connections, and each click would then sign in twice.
    if (m_bound || !m_widget || !m_store || !m_coordinator)
        return;
    m_bound = true;
    render();
    connect(m_widget, &LoginWidget::signIn, m_coordinator, &LoginCoordinator::signIn);
    connect(m_widget, &LoginWidget::saveServerInfoRequested, m_coordinator,
            &LoginCoordinator::changeServerConfiguration);
    connect(m_widget, &LoginWidget::serverReachabilityChanged, m_widget, &LoginWidget::setServerReachable);
    connect(m_store, &LoginStore::serverSettingsChanged, this, &LoginUiBinder::render);
    connect(m_store, &LoginStore::historyAccountsChanged, this, &LoginUiBinder::render);
    connect(m_coordinator, &LoginCoordinator::preferencesChanged, this, &LoginUiBinder::render);
}

void LoginUiBinder::unbind()
{
    if (!m_bound || !m_widget || !m_store || !m_coordinator)
        return;
    // These connections do not have the binder as receiver, so the disconnects from this below
    // would miss them.
    disconnect(m_widget, nullptr, m_coordinator, nullptr);
    // Named in full, since a wildcard would also cut other connections from the window to itself.
    disconnect(m_widget, &LoginWidget::serverReachabilityChanged, m_widget, &LoginWidget::setServerReachable);
    disconnect(m_widget, nullptr, this, nullptr);
    disconnect(m_store, nullptr, this, nullptr);
    disconnect(m_coordinator, nullptr, this, nullptr);
    m_bound = false;
}

void LoginUiBinder::render()
{
    if (!m_widget || !m_store)
        return;
    const QStringList addresses = m_store->serverAddresses();
    QString host = QStringLiteral("localhost");
    QString port = QStringLiteral("1234");
    if (!addresses.isEmpty()) {
        const QString& first = addresses.first();
        // "clinic:8080" gives host "clinic" and port "8080"; "clinic" alone leaves the port empty.
        const qsizetype colon = first.indexOf(QLatin1Char(':'));
        host = colon < 0 ? first : first.left(colon);
        port = colon < 0 ? QString() : first.mid(colon + 1);
    }
    // Starts a reachability probe only if host or port differs from the window's current one, so
    // redrawing for a history change does not probe again.
    m_widget->setServerAddress(host, port);
    m_widget->setComputerRole(static_cast<int>(m_store->computerRole()));
    m_widget->setServerAddressList(addresses);
    // Also puts the first history account, if there is one, into the account field on every
    // render.
    m_widget->setHistoryAccounts(m_store->historyAccounts());
}
