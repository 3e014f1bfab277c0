#include "modules/tools/WifiModuleHost.h"

#include "modules/tools/ToolUnavailable.h"

#include <QCoreApplication>

WifiModuleHost::WifiModuleHost(QObject* parent)
    : QObject(parent)
{
}

WifiModuleHost::~WifiModuleHost() = default;

void WifiModuleHost::openWizard()
{
    showToolUnavailable(QCoreApplication::translate("ToolsModuleHost", "Data Sync Settings"));
}
