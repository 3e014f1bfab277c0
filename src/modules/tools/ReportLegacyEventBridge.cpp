#include "modules/tools/ReportLegacyEventBridge.h"

#include "modules/tools/ReportModuleHost.h"

ReportLegacyEventBridge::ReportLegacyEventBridge(ReportModuleHost* report, QObject* parent)
    : QObject(parent)
    , m_target(report)
{
}

ReportLegacyEventBridge::~ReportLegacyEventBridge() = default;
