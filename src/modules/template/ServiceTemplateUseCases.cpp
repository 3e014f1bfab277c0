/*
 * Passes the coordinator's calls on to a data source and supplies an answer when there is none.
 * Arguments taken by value are moved onward, so nothing here may use them after the forwarding
 * call. The pointer is checked on each call but is not cleared when the source is deleted, so the
 * source has to outlive the last call.
 */
#include "modules/template/ServiceTemplateUseCases.h"

#include <utility>

namespace {

// T cannot be deduced from the callback, so callers name the result type themselves.
template <typename T, typename Callback>
void unavailable(const Callback& callback)
{
    if (callback)
        callback(UseCaseResult<T>::fail(ServiceTemplateUseCases::tr("Template data source unavailable")));
}

}  // namespace

ServiceTemplateUseCases::ServiceTemplateUseCases(TemplateDataSource* dataSource, QObject* parent)
    : TemplateUseCases(parent)
    , m_dataSource(dataSource)
{
}

void ServiceTemplateUseCases::fetchRemotePage(TemplateListQuery query, PageCallback callback)
{
    if (!m_dataSource)
        return unavailable<TemplateListPage>(callback);
    m_dataSource->fetchRemotePage(std::move(query), std::move(callback));
}

void ServiceTemplateUseCases::loadLocalPage(TemplateListQuery query, PageCallback callback)
{
    if (!m_dataSource)
        return unavailable<TemplateListPage>(callback);
    m_dataSource->loadLocalPage(std::move(query), std::move(callback));
}

void ServiceTemplateUseCases::subscribeChanges(QObject* owner, ChangeHandler handler)
{
    if (m_dataSource)
        m_dataSource->subscribeChanges(owner, std::move(handler));
}

bool ServiceTemplateUseCases::requestPull(QObject* owner, bool urgent)
{
    // False makes loadTemplates() turn to fetchRemotePage(), which then reports the absent source
    // through its callback.
    return m_dataSource && m_dataSource->requestPull(owner, urgent);
}

bool ServiceTemplateUseCases::codeExists(const QString& excludeId, const QString& type, const QString& code,
                                         const QString& description)
{
    // Without a source this means "no duplicate"; the write that follows is the call that reports
    // the failure.
    return m_dataSource && m_dataSource->codeExists(excludeId, type, code, description);
}

void ServiceTemplateUseCases::createTemplate(TemplateFields fields, VoidCallback callback)
{
    if (!m_dataSource)
        return unavailable<UseCaseVoid>(callback);
    m_dataSource->createTemplate(std::move(fields), std::move(callback));
}

void ServiceTemplateUseCases::updateTemplate(QString id, TemplateFields fields, VoidCallback callback)
{
    if (!m_dataSource)
        return unavailable<UseCaseVoid>(callback);
    m_dataSource->updateTemplate(std::move(id), std::move(fields), std::move(callback));
}

void ServiceTemplateUseCases::deleteTemplate(QString id, VoidCallback callback)
{
    if (!m_dataSource)
        return unavailable<UseCaseVoid>(callback);
    m_dataSource->deleteTemplate(std::move(id), std::move(callback));
}
