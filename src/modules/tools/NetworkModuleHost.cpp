#include "modules/tools/NetworkModuleHost.h"

#include "modules/tools/ToolUnavailable.h"

#include <QCoreApplication>

NetworkModuleHost::NetworkModuleHost(QObject* parent)
    : QObject(parent)
{
}

NetworkModuleHost::~NetworkModuleHost() = default;

void showNetworkIpSettingsDialog()
{
    // The IP settings dialog comes with the network settings module.
    showToolUnavailable(QCoreApplication::translate("ToolsModuleHost", "Network Settings"));
}
