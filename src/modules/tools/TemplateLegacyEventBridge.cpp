#include "modules/tools/TemplateLegacyEventBridge.h"

#include "modules/tools/DiagnosticTemplateModuleHost.h"

TemplateLegacyEventBridge::TemplateLegacyEventBridge(DiagnosticTemplateModuleHost* templates, QObject* parent)
    : QObject(parent)
    , m_target(templates)
{
}

TemplateLegacyEventBridge::~TemplateLegacyEventBridge() = default;
