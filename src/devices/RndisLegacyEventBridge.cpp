#include "devices/RndisLegacyEventBridge.h"

#include "app/EventManager.h"
#include "devices/RndisDeviceService.h"

#include <typeinfo>

namespace {
const QString kShowMainEvent = QStringLiteral("EVENT_SHOW_MAIN");
}

RndisLegacyEventBridge::RndisLegacyEventBridge(RndisDeviceService* service, QObject* parent)
    : QObject(parent)
    , m_target(service)
{
    EventListener listener;
    listener.id = listenerKey();
    listener.receiver = this;
    listener.guard = this;
    listener.guarded = true;
    listener.handler = [this](const QString&, const QVariant&) {
        if (m_target)
            m_target->start();
    };
    EventManager::instance().registerListener(kShowMainEvent, listener);
}

RndisLegacyEventBridge::~RndisLegacyEventBridge()
{
    EventListener listener;
    listener.id = listenerKey();
    listener.receiver = this;
    EventManager::instance().removeListener(kShowMainEvent, listener);
}

QString RndisLegacyEventBridge::listenerKey() const
{
    return QStringLiteral("%1_%2")
        .arg(reinterpret_cast<quintptr>(this))
        .arg(static_cast<quint64>(typeid(RndisLegacyEventBridge).hash_code()));
}
