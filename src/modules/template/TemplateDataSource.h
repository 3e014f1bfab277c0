#pragma once

#include "app/UseCaseResult.h"
#include "modules/template/TemplateTypes.h"

#include <QObject>
#include <QString>

#include <functional>

// How the template module reaches the stored diagnosis templates. Every
// operation with a callback calls it exactly once; local reads and writes
// before they return, the remote page later.
class TemplateDataSource
{
public:
    using PageCallback = std::function<void(const UseCaseResult<TemplateListPage>& result)>;
    using VoidCallback = std::function<void(const UseCaseResult<UseCaseVoid>& result)>;
    using Completion = std::function<void(bool ok)>;
    using ChangeHandler = std::function<void(Completion completion)>;

    virtual ~TemplateDataSource() = default;

    virtual void fetchRemotePage(TemplateListQuery query, PageCallback callback) = 0;
    virtual void loadLocalPage(TemplateListQuery query, PageCallback callback) = 0;
    virtual void subscribeChanges(QObject* owner, ChangeHandler handler) = 0;
    virtual bool requestPull(QObject* owner, bool urgent) = 0;
    virtual bool codeExists(const QString& excludeId, const QString& type, const QString& code,
                            const QString& description) = 0;
    virtual void createTemplate(TemplateFields fields, VoidCallback callback) = 0;
    virtual void updateTemplate(QString id, TemplateFields fields, VoidCallback callback) = 0;
    virtual void deleteTemplate(QString id, VoidCallback callback) = 0;
};
