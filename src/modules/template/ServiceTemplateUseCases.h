#pragma once

#include "modules/template/TemplateUseCases.h"

// Forwards every operation to the data source it was given (not owned).
// Without one, the calls with a callback fail with "Template data source
// unavailable" and the others answer false or do nothing.
class ServiceTemplateUseCases : public TemplateUseCases
{
    Q_OBJECT
public:
    explicit ServiceTemplateUseCases(TemplateDataSource* dataSource, QObject* parent = nullptr);

    void fetchRemotePage(TemplateListQuery query, PageCallback callback) override;
    void loadLocalPage(TemplateListQuery query, PageCallback callback) override;
    void subscribeChanges(QObject* owner, ChangeHandler handler) override;
    bool requestPull(QObject* owner, bool urgent) override;
    bool codeExists(const QString& excludeId, const QString& type, const QString& code,
                    const QString& description) override;
    void createTemplate(TemplateFields fields, VoidCallback callback) override;
    void updateTemplate(QString id, TemplateFields fields, VoidCallback callback) override;
    void deleteTemplate(QString id, VoidCallback callback) override;

private:
    TemplateDataSource* m_dataSource = nullptr;
};
