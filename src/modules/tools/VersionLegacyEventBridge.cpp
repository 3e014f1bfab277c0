#include "modules/tools/VersionLegacyEventBridge.h"

#include "app/EventManager.h"
#include "modules/tools/ProgramVersionDialog.h"
#include "modules/tools/VersionCheckService.h"
#include "modules/tools/VersionModuleHost.h"

namespace {
const QString kCheckForUpdateEvent = QStringLiteral("EVENT_CHECK_FOR_UPDATE");
}

VersionLegacyEventBridge::VersionLegacyEventBridge(VersionCheckService* service, VersionModuleHost* host,
                                                   QObject* parent)
    : QObject(parent)
    , m_service(service)
    , m_host(host)
{
    subscribeEvent(kCheckForUpdateEvent, this, &VersionLegacyEventBridge::onCheckForUpdate);
}

VersionLegacyEventBridge::~VersionLegacyEventBridge()
{
    unsubscribeEvent(kCheckForUpdateEvent, this, &VersionLegacyEventBridge::onCheckForUpdate);
}

void VersionLegacyEventBridge::onCheckForUpdate(const QString&, const QVariant&)
{
    if (m_host)
        showProgramVersionDialog();
}
