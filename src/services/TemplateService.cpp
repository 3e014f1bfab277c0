#include "services/TemplateService.h"

#include "database/QuorDBTransactionGuard.h"
#include "database/RemotePushReply.h"
#include "database/TemplateDao.h"
#include "network/RestApi.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"
#include "services/RemoteEntityMerge.h"
#include "services/RemotePage.h"
#include "services/RemoteReadContext.h"
#include "sync/BackgroundScanAnswers.h"

#include <QJsonObject>
#include <QPointer>

#include <limits>

using quordb::QuorDBSyncManager;
using quordb::QuorDBTransactionGuard;
using quordb::RemoteReadContext;
using quordb::RemoteScanPage;

namespace {

constexpr int kLoadPageSize = 50;
constexpr int kRefreshPageSize = 100;
constexpr int kMaxPageSize = 100;

qint64 idOf(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toVariant().toLongLong();
}

}  // namespace

struct TemplateService::TemplateRead : quordb::PagedReadState
{
};

TemplateService& TemplateService::instance()
{
    static TemplateService service;
    return service;
}

TemplateService::TemplateService()
    : TemplateService(nullptr)
{
}

TemplateService::TemplateService(QObject* parent)
    : QObject(parent)
    , m_dao(&TemplateDao::instance())
{
}

// ---------------------------------------------------------------------------
// Local writes and reads

bool TemplateService::createTemplate(TemplateEntity& entity)
{
    return m_dao && m_dao->createForCurrentUser(entity);
}

bool TemplateService::updateTemplate(TemplateEntity& entity)
{
    return m_dao && m_dao->updateWithSync(entity);
}

bool TemplateService::deleteTemplate(const QString& localId)
{
    return m_dao && m_dao->deleteWithSync(localId);
}

TemplateEntity TemplateService::findById(const QString& localId)
{
    if (!m_dao || localId.trimmed().isEmpty())
        return TemplateEntity();
    return m_dao->findById(localId);
}

bool TemplateService::codeExists(const QString& excludeId, const QString& ignored, const QString& code)
{
    return m_dao && m_dao->countCodeConflicts(excludeId, ignored, code);
}

bool TemplateService::searchPage(int page, int pageSize, const QString& orderColumn, const QString& sortOrder,
                                 const QString& keyword, QList<TemplateEntity>& templates, int& total)
{
    if (!m_dao) {
        templates.clear();
        total = 0;
        return false;
    }
    return m_dao->searchPage(page, pageSize, orderColumn, sortOrder, keyword, templates, total);
}

void TemplateService::searchPage(int page, int pageSize, const QString& orderColumn, const QString& sortOrder,
                                 const QString& keyword, PageCallback callback)
{
    QList<TemplateEntity> templates;
    int total = 0;
    if (!searchPage(page, pageSize, orderColumn, sortOrder, keyword, templates, total)) {
        templates.clear();
        total = 0;
    }
    if (callback)
        callback(templates, total);
}

void TemplateService::loadTemplates(int page, int pageSize, const QString& orderColumn, const QString& sortOrder,
                                    const QString& keyword, PageCallback callback)
{
    QPointer<TemplateService> self(this);
    startTemplatesRead(1, kLoadPageSize, [self, page, pageSize, orderColumn, sortOrder, keyword, callback](bool) {
        if (self)
            self->searchPage(page, pageSize, orderColumn, sortOrder, keyword, callback);
        else if (callback)
            callback({}, 0);
    });
}

void TemplateService::refreshTemplates(DoneCallback callback)
{
    startTemplatesRead(1, kRefreshPageSize, std::move(callback));
}

// ---------------------------------------------------------------------------
// Full read

void TemplateService::startTemplatesRead(int firstPage, int pageSize, DoneCallback waiter, qint64 batchTimeMs)
{
    if (!m_dao) {
        if (waiter)
            waiter(false);
        return;
    }
    if (const ReadPtr read = m_read.startPaged(firstPage, pageSize, kMaxPageSize, std::move(waiter), batchTimeMs))
        requestTemplatesPage(read, 1);
}

void TemplateService::requestTemplatesPage(const ReadPtr& read, int page)
{
    if (!m_read.mayRequestPage(read, page, kMaxPageSize))
        return;
    m_read.connectAnswer(RestApi::listTemplates(page, read->pageSize, QString(), QString(), QString()), this, read,
                         [this, read, page](const QJsonDocument& reply) { applyTemplatesReadPage(read, page, reply); });
}

void TemplateService::applyTemplatesReadPage(const ReadPtr& read, int page, const QJsonDocument& document)
{
    if (!m_read.isCurrent(read)) {
        m_read.finish(read, false);
        return;
    }
    const quordb::FullReadPage checked =
        quordb::checkFullReadPage(document.object(), page, read->pageSize, read->total);
    const QJsonArray items = checked.items;
    const qint64 total = checked.total;
    const qint64 totalPages = checked.totalPages;
    if (!checked.ok) {
        m_read.finish(read, false);
        return;
    }
    QSet<qint64> seen = read->seenIds;
    for (const QJsonValue& value : items) {
        if (!value.isObject()) {
            m_read.finish(read, false);
            return;
        }
        const QJsonObject item = value.toObject();
        const qint64 id = idOf(item, "id");
        if (id < 1 || idOf(item, "createdBy") < 1 || item.value(QStringLiteral("isDeleted")).toBool(false)
            || seen.contains(id)) {
            m_read.finish(read, false);
            return;
        }
        seen.insert(id);
    }
    if (!applyTemplatesPage(read, items) || !m_read.isCurrent(read)) {
        m_read.finish(read, false);
        return;
    }
    read->seenIds = seen;
    read->total = total;
    if (page >= totalPages) {
        const bool complete = read->seenIds.size() == total && m_read.isCurrent(read)
                              && m_dao->purgeMissingFromPull(read->batchId, read->context.uid);
        m_read.finish(read, complete);
        return;
    }
    if (page == std::numeric_limits<int>::max()) {
        m_read.finish(read, false);
        return;
    }
    requestTemplatesPage(read, page + 1);
}

bool TemplateService::applyTemplatesPage(const ReadPtr& read, const QJsonArray& items)
{
    if (!m_read.isCurrent(read))
        return false;
    QuorDBTransactionGuard guard;
    if (!guard.isActive())
        return false;
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        if (idOf(item, "createdBy") != read->context.uid)
            continue;
        if (!guard.isActive() || !m_read.isCurrent(read)
            || !applyRemoteTemplate(item, read->context.uid, read->batchId, guard))
            return false;
    }
    return guard.commit();
}

bool TemplateService::applyRemoteTemplate(const QJsonObject& item, qint64 uid, qint64 batchId,
                                          QuorDBTransactionGuard& guard)
{
    if (!guard.isActive() || uid <= 0 || batchId <= 0 || !m_dao)
        return false;
    const qint64 remoteId = idOf(item, "id");
    if (remoteId <= 0 || idOf(item, "createdBy") != uid)
        return false;
    TemplateEntity entity;
    entity.setType(item.value(QStringLiteral("diagnosticType")).toString());
    entity.setCode(item.value(QStringLiteral("diagCode")).toString());
    entity.setDescription(item.value(QStringLiteral("diagnosistemp")).toString());
    entity.setCreatedBy(idOf(item, "createdBy"));
    entity.setCreatedAt(item.value(QStringLiteral("createdAt")).toString());
    entity.setUpdatedAt(item.value(QStringLiteral("updatedAt")).toString());
    entity.setIsDeleted(false);
    return quordb::applyRemoteEntity(*m_dao, guard, entity, remoteId, batchId);
}

// ---------------------------------------------------------------------------
// Background scan pages

void TemplateService::pullTemplates(int page, int limit, qint64 batchId, ScanPageCallback callback)
{
    const auto answer = [callback](const RemoteScanPage& result) {
        if (callback)
            callback(result);
    };
    const RemoteReadContext context = RemoteReadContext::capture();
    if (page < 1 || limit < 1 || limit > kMaxPageSize || batchId < 1 || context.uid == 0 || !m_dao
        || !QuorDBSyncManager::instance().remoteReadsAllowed()) {
        answer(RemoteScanPage());
        return;
    }
    RestRequest* request = RestApi::listTemplates(page, limit, QString(), QString(), QString());
    QPointer<RestRequest> sending(request);
    QPointer<TemplateService> self(this);
    quordb::connectRequestAnswers(request, this,
            [self, sending, context, page, limit, batchId, answer, callback](const QJsonDocument& document) {
                const bool contextValid = sending && sending->isContextValid();
                if (!self || !contextValid || !context.isCurrent()) {
                    answer(RemoteScanPage());
                    return;
                }
                const QJsonObject reply = document.object();
                const RemoteScanPage parsed =
                    isApiSuccess(reply) ? quordb::parseRemotePage(reply, page, limit) : RemoteScanPage();
                if (!parsed.valid) {
                    answer(RemoteScanPage());
                    return;
                }
                bool committed = false;
                {
                    QuorDBTransactionGuard guard;
                    committed = guard.isActive();
                    for (const QJsonValue& value : parsed.items) {
                        if (!committed)
                            break;
                        const QJsonObject item = value.toObject();
                        const qint64 owner = idOf(item, "createdBy");
                        if (owner < 1 || item.value(QStringLiteral("isDeleted")).toBool(false)) {
                            committed = false;
                            break;
                        }
                        if (owner != context.uid)
                            continue;
                        committed = self->applyRemoteTemplate(item, context.uid, batchId, guard);
                    }
                    // The background scan's record of the page commits with it.
                    if (committed)
                        quordb::recordScanPageInTransaction(callback, parsed);
                    committed = committed && guard.commit();
                }
                const bool stillCurrent = QuorDBSyncManager::instance().remoteReadsEpoch() == context.epoch;
                answer(committed && stillCurrent ? parsed : RemoteScanPage());
            },
            [answer](int, const QString&) { answer(RemoteScanPage()); });
}
