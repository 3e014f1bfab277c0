#include "modules/tools/ReportModuleHost.h"

#include "modules/tools/ToolUnavailable.h"

#include <QCoreApplication>

ReportModuleHost::ReportModuleHost(QObject* parent)
    : QObject(parent)
{
}

ReportModuleHost::~ReportModuleHost() = default;

void ReportModuleHost::openReportSettings()
{
    showToolUnavailable(QCoreApplication::translate("ToolsModuleHost", "Report Settings"));
}
