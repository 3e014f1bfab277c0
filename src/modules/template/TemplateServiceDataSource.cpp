/*
 * Carries out the template operations through the TemplateService singleton and wraps its plain
 * answers in use-case results. Local reads and writes call back before they return, while the
 * remote page calls back when the service delivers it. Pulls and change notices go through the
 * sync helpers, both for the same table name.
 */
#include "modules/template/TemplateServiceDataSource.h"

#include "services/TemplateService.h"
#include "sync/ClinicalChangeObserver.h"
#include "sync/ClinicalFocusedPulls.h"

#include <QCoreApplication>

#include <utility>

namespace {

const QString kTable = QStringLiteral("templates");

// Borrows the coordinator's translation context, so both places show the same translated text.
QString operationUnavailable()
{
    return QCoreApplication::translate("TemplateCoordinator", "Template operation is unavailable");
}

// The service answers writes with a bare bool, so a failed write carries this general message and
// no cause.
UseCaseResult<UseCaseVoid> writeResult(bool ok)
{
    return ok ? UseCaseResult<UseCaseVoid>::ok(UseCaseVoid{}) : UseCaseResult<UseCaseVoid>::fail(operationUnavailable());
}

}  // namespace

void TemplateServiceDataSource::fetchRemotePage(TemplateListQuery query, PageCallback callback)
{
    TemplateService::instance().loadTemplates(
        query.page, query.pageSize, query.sortBy, query.sortOrder, query.keyword,
        [callback = std::move(callback)](const QList<TemplateEntity>& templates, int total) {
            // Whatever the service delivers is passed on as a success; this path produces no
            // failure result.
            if (callback)
                callback(UseCaseResult<TemplateListPage>::ok(TemplateListPage{templates, total}));
        });
}

void TemplateServiceDataSource::loadLocalPage(TemplateListQuery query, PageCallback callback)
{
    QList<TemplateEntity> templates;
    int total = 0;
    // The search fills templates and total by reference. Because it finishes here, a local load in
    // the coordinator is no longer busy once loadTemplates() returns.
    const bool ok = TemplateService::instance().searchPage(query.page, query.pageSize, query.sortBy, query.sortOrder,
                                                           query.keyword, templates, total);
    if (!callback)
        return;
    if (ok)
        callback(UseCaseResult<TemplateListPage>::ok(TemplateListPage{templates, total}));
    else
        callback(UseCaseResult<TemplateListPage>::fail(
            QCoreApplication::translate("TemplateServiceDataSource", "Failed to read templates")));
}

void TemplateServiceDataSource::subscribeChanges(QObject* owner, ChangeHandler handler)
{
    if (!owner || !handler)
        return;
    quordb::ClinicalChangeObserver::subscribe(owner, {kTable}, std::move(handler));
}

bool TemplateServiceDataSource::requestPull(QObject* owner, bool urgent)
{
    if (!owner)
        return false;
    // The service refresh is handed over as a function that receives its own completion. Returning
    // true says that the pull was requested, not that it has finished or succeeded.
    quordb::requestFocusedPull(
        owner, kTable, {kTable},
        [](std::function<void(bool ok)> completion) {
            TemplateService::instance().refreshTemplates(std::move(completion));
        },
        urgent);
    return true;
}

bool TemplateServiceDataSource::codeExists(const QString& excludeId, const QString& type, const QString& code,
                                           const QString&)
{
    // The description plays no part in the check; only type, code and the excluded id are passed
    // on.
    return TemplateService::instance().codeExists(excludeId, type, code);
}

void TemplateServiceDataSource::createTemplate(TemplateFields fields, VoidCallback callback)
{
    // Only the three editable fields are set; the entity gets no id here.
    TemplateEntity entity;
    entity.setType(fields.type);
    entity.setCode(fields.code);
    entity.setDescription(fields.description);
    const bool ok = TemplateService::instance().createTemplate(entity);
    if (callback)
        callback(writeResult(ok));
}

void TemplateServiceDataSource::updateTemplate(QString id, TemplateFields fields, VoidCallback callback)
{
    // The stored entity is read first and three fields are overwritten, so its remaining values go
    // back unchanged. An empty id on the result means that no template was found, and nothing is
    // written.
    TemplateEntity entity = TemplateService::instance().findById(id);
    if (entity.id().isEmpty()) {
        if (callback)
            callback(UseCaseResult<UseCaseVoid>::fail(QObject::tr("Template not found.")));
        return;
    }
    entity.setType(fields.type);
    entity.setCode(fields.code);
    entity.setDescription(fields.description);
    const bool ok = TemplateService::instance().updateTemplate(entity);
    if (callback)
        callback(writeResult(ok));
}

void TemplateServiceDataSource::deleteTemplate(QString id, VoidCallback callback)
{
    // The deletion runs even without a callback; only the report of its result is skipped.
    const bool ok = TemplateService::instance().deleteTemplate(id);
    if (callback)
        callback(writeResult(ok));
}
