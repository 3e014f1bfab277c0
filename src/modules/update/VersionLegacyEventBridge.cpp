/*
 * Subscribes to two named events on construction and forwards each to the update code: one starts
 * a remote version check, the other opens the version window directly. The event name and payload
 * are ignored.
 */
#include "modules/update/VersionLegacyEventBridge.h"

#include "app/EventManager.h"
#include "modules/update/ProgramVersionDialog.h"
#include "modules/update/VersionCheckService.h"
#include "modules/update/VersionModuleHost.h"

namespace {
const QString kShowMainEvent = QStringLiteral("EVENT_SHOW_MAIN");
const QString kCheckForUpdateEvent = QStringLiteral("EVENT_CHECK_FOR_UPDATE");
}  // namespace

VersionLegacyEventBridge::VersionLegacyEventBridge(VersionCheckService* service, VersionModuleHost* host,
                                                   QObject* parent)
    : QObject(parent), m_service(service), m_host(host)
{
    subscribeEvent(kShowMainEvent, this, &VersionLegacyEventBridge::onShowMain);
    subscribeEvent(kCheckForUpdateEvent, this, &VersionLegacyEventBridge::onCheckForUpdate);
}

// Repeats the constructor's event and method pairs; a subscription added there needs its
// counterpart here.
VersionLegacyEventBridge::~VersionLegacyEventBridge()
{
    unsubscribeEvent(kShowMainEvent, this, &VersionLegacyEventBridge::onShowMain);
    unsubscribeEvent(kCheckForUpdateEvent, this, &VersionLegacyEventBridge::onCheckForUpdate);
}

void VersionLegacyEventBridge::onShowMain(const QString&, const QVariant&)
{
    // The QPointer reads null once the service is destroyed, and the event is then dropped.
    if (m_service)
        m_service->fetchRemoteVersion();
}

void VersionLegacyEventBridge::onCheckForUpdate(const QString&, const QVariant&)
{
    if (m_host)
        showProgramVersionDialog();
}
