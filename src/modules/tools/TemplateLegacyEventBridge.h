#pragma once

#include <QObject>
#include <QPointer>

class DiagnosticTemplateModuleHost;

// The template module's listeners on the event bus; they come with the
// template module, which this bridge then forwards to.
class TemplateLegacyEventBridge : public QObject
{
    Q_OBJECT
public:
    TemplateLegacyEventBridge(DiagnosticTemplateModuleHost* templates, QObject* parent = nullptr);
    ~TemplateLegacyEventBridge() override;

    DiagnosticTemplateModuleHost* target() const { return m_target; }

private:
    QPointer<DiagnosticTemplateModuleHost> m_target;
};
