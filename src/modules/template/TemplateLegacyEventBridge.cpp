/*
 * Translates two bus events into calls on the module host for as long as the bridge exists. The
 * constructor's subscriptions and the destructor's removals have to stay matched in name and
 * method.
 */
#include "modules/template/TemplateLegacyEventBridge.h"

#include "app/EventManager.h"
#include "modules/template/DiagnosticTemplateModuleHost.h"

namespace {
const QString kAddTemplate = QStringLiteral("EXAM_ADD_TEMPLATE");
const QString kShowMain = QStringLiteral("EVENT_SHOW_MAIN");
}  // namespace

TemplateLegacyEventBridge::TemplateLegacyEventBridge(DiagnosticTemplateModuleHost* templates, QObject* parent)
    : QObject(parent)
    , m_target(templates)
{
    subscribeEvent(kAddTemplate, this, &TemplateLegacyEventBridge::onExamAddTemplate);
    subscribeEvent(kShowMain, this, &TemplateLegacyEventBridge::onShowMain);
}

TemplateLegacyEventBridge::~TemplateLegacyEventBridge()
{
    unsubscribeEvent(kAddTemplate, this, &TemplateLegacyEventBridge::onExamAddTemplate);
    unsubscribeEvent(kShowMain, this, &TemplateLegacyEventBridge::onShowMain);
}

void TemplateLegacyEventBridge::onExamAddTemplate(const QString&, const QVariant& data)
{
    // An event arriving after the host is deleted does nothing. Otherwise this handler returns
    // only when the modal editor closes.
    if (m_target)
        m_target->openEditorForDescription(data.toString());
}

void TemplateLegacyEventBridge::onShowMain(const QString&, const QVariant&)
{
    if (m_target)
        m_target->preloadTemplates();
}
