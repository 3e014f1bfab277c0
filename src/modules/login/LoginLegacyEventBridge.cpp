/*
 * Listens for one event as long as the object lives and passes it to the port as a show or hide
 * call.
 */
#include "modules/login/LoginLegacyEventBridge.h"

#include "app/EventManager.h"
#include "app/ports/LoginHostPort.h"

namespace {
const QString kShowLogin = QStringLiteral("EVENT_SHOW_LOGIN");
}

LoginLegacyEventBridge::LoginLegacyEventBridge(LoginHostPort* port, QObject* parent)
    : QObject(parent)
    , m_port(port)
{
    subscribeEvent(kShowLogin, this, &LoginLegacyEventBridge::onShowLoginEvent);
}

LoginLegacyEventBridge::~LoginLegacyEventBridge()
{
    // Must name the same event, object and method as the subscription in the constructor.
    unsubscribeEvent(kShowLogin, this, &LoginLegacyEventBridge::onShowLoginEvent);
}

void LoginLegacyEventBridge::onShowLoginEvent(const QString&, const QVariant& data)
{
    if (!m_port)
        return;
    // An invalid QVariant converts to false, so an event without data hides the window.
    if (data.toBool())
        m_port->showLoginWindow();
    else
        m_port->hideLoginWindow();
}
