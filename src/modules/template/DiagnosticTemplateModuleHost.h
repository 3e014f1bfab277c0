#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class DiagnosticTemplateEditor;
class DiagnosticTemplateList;
class ServiceTemplateUseCases;
class TemplateCoordinator;
class TemplateListBinder;
class TemplateServiceDataSource;
class TemplateStore;
class TemplateValidator;

// The diagnosis template module: builds and owns its store, data source,
// use cases, validator and coordinator, opens the template list and the
// template editor, and routes the coordinator's outcomes to the event bus
// and to message boxes.
class DiagnosticTemplateModuleHost : public QObject
{
    Q_OBJECT
public:
    explicit DiagnosticTemplateModuleHost(QObject* parent = nullptr);
    ~DiagnosticTemplateModuleHost() override;

    // Runs the list modally; returns when it closes. Raises it when open.
    void openTemplateList();
    // Runs the editor modally; an empty id creates a template.
    void openEditor(const QString& id, const QString& description);
    void openEditorForDescription(const QString& text);
    void preloadTemplates();

    TemplateStore* store() const { return m_store; }
    TemplateCoordinator* coordinator() const { return m_coordinator; }
    DiagnosticTemplateList* list() const;
    DiagnosticTemplateEditor* editor() const;

private:
    void onEditorSubmitted(const QString& id, const QPointer<DiagnosticTemplateEditor>& editor, const QString& type,
                           const QString& code, const QString& description);
    void onTemplateMutationCompleted();
    void onTemplateOperationFailed(const QString& message);

    TemplateStore* m_store = nullptr;
    std::unique_ptr<TemplateServiceDataSource> m_dataSource;
    ServiceTemplateUseCases* m_useCases = nullptr;
    std::unique_ptr<TemplateValidator> m_validator;
    TemplateCoordinator* m_coordinator = nullptr;
    std::unique_ptr<TemplateListBinder> m_binder;
    QPointer<DiagnosticTemplateList> m_list;
    QPointer<DiagnosticTemplateEditor> m_editor;
};
