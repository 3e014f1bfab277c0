#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class DiagnosticTemplateModuleHost;

// The template module's listeners on the event bus: "EXAM_ADD_TEMPLATE"
// opens the editor with the exam's description, "EVENT_SHOW_MAIN" loads the
// first page with a pull.
class TemplateLegacyEventBridge : public QObject
{
    Q_OBJECT
public:
    TemplateLegacyEventBridge(DiagnosticTemplateModuleHost* templates, QObject* parent = nullptr);
    ~TemplateLegacyEventBridge() override;

    DiagnosticTemplateModuleHost* target() const { return m_target; }

    void onExamAddTemplate(const QString& event, const QVariant& data);
    void onShowMain(const QString& event, const QVariant& data);

private:
    QPointer<DiagnosticTemplateModuleHost> m_target;
};
