#pragma once

#include "app/UiBinderBase.h"

#include <QPointer>

class DiagnosticTemplateList;
class TemplateCoordinator;
class TemplateStore;

// Pushes the template store into the list dialog and turns the dialog's
// page requests into local page loads of the coordinator.
class TemplateListBinder : public UiBinderBase
{
    Q_OBJECT
public:
    TemplateListBinder(DiagnosticTemplateList* dialog, TemplateStore* store, TemplateCoordinator* coordinator,
                       QObject* parent = nullptr);

    void bind() override;
    void unbind() override;

private:
    void render();
    void onPageRequested(int page, int pageSize, const QString& keyword);

    QPointer<DiagnosticTemplateList> m_dialog;
    QPointer<TemplateStore> m_store;
    QPointer<TemplateCoordinator> m_coordinator;
};
