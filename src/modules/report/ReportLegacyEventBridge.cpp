/*
 * Turns EVENT_SHOW_MAIN into a settings prefetch on the module host, subscribed from construction
 * until destruction.
 */
#include "modules/report/ReportLegacyEventBridge.h"

#include "app/EventManager.h"
#include "modules/report/ReportModuleHost.h"

namespace {
const QString kShowMain = QStringLiteral("EVENT_SHOW_MAIN");
}  // namespace

ReportLegacyEventBridge::ReportLegacyEventBridge(ReportModuleHost* report, QObject* parent)
    : QObject(parent)
    , m_target(report)
{
    subscribeEvent(kShowMain, this, &ReportLegacyEventBridge::onEvent);
}

ReportLegacyEventBridge::~ReportLegacyEventBridge()
{
    unsubscribeEvent(kShowMain, this, &ReportLegacyEventBridge::onEvent);
}

void ReportLegacyEventBridge::onEvent(const QString&, const QVariant&)
{
    // The QPointer reads null once the host is destroyed, so a late event does nothing.
    if (m_target)
        m_target->prefetchSettings();
}
