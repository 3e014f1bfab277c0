#include "modules/tools/BindingModuleHost.h"

#include "modules/tools/ToolUnavailable.h"

#include <QCoreApplication>

BindingModuleHost::BindingModuleHost(QObject* parent)
    : QObject(parent)
{
}

BindingModuleHost::~BindingModuleHost() = default;

void BindingModuleHost::openBindingDialog()
{
    showToolUnavailable(QCoreApplication::translate("ToolsModuleHost", "Device Binding"));
}
