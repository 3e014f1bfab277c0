#include "modules/tools/DiagnosticTemplateModuleHost.h"

#include "modules/tools/ToolUnavailable.h"

#include <QCoreApplication>

DiagnosticTemplateModuleHost::DiagnosticTemplateModuleHost(QObject* parent)
    : QObject(parent)
{
}

DiagnosticTemplateModuleHost::~DiagnosticTemplateModuleHost() = default;

void DiagnosticTemplateModuleHost::openTemplateList()
{
    showToolUnavailable(QCoreApplication::translate("ToolsModuleHost", "Diagnostic Templates"));
}
