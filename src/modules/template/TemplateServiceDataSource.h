#pragma once

#include "modules/template/TemplateDataSource.h"

// The template data source over the template record service, the change
// observer and the focused pulls. Keeps no state.
class TemplateServiceDataSource : public TemplateDataSource
{
public:
    void fetchRemotePage(TemplateListQuery query, PageCallback callback) override;
    void loadLocalPage(TemplateListQuery query, PageCallback callback) override;
    void subscribeChanges(QObject* owner, ChangeHandler handler) override;
    bool requestPull(QObject* owner, bool urgent) override;
    bool codeExists(const QString& excludeId, const QString& type, const QString& code,
                    const QString& description) override;
    void createTemplate(TemplateFields fields, VoidCallback callback) override;
    void updateTemplate(QString id, TemplateFields fields, VoidCallback callback) override;
    void deleteTemplate(QString id, VoidCallback callback) override;
};
