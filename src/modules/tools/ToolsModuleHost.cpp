#include "modules/tools/ToolsModuleHost.h"

ToolsModuleHost::ToolsModuleHost(QObject* parent)
    : QObject(parent)
{
}

ToolsModuleHost::~ToolsModuleHost() = default;
