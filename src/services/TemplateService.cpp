#include "services/TemplateService.h"

#include "database/QuorDBTransactionGuard.h"
#include "database/TemplateDao.h"
#include "network/RestApi.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"
#include "services/RemoteEntityMerge.h"
#include "services/RemotePage.h"
#include "services/RemoteReadContext.h"

#include <QDateTime>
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

qint64 paginationValue(const QJsonObject& pagination, const char* key)
{
    const QJsonValue value = pagination.value(QLatin1String(key));
    return value.isUndefined() || value.isNull() ? -1 : value.toVariant().toLongLong();
}

void releaseLater(const QPointer<RestRequest>& request)
{
    if (request)
        request->deleteLater();
}

}  // namespace

struct TemplateService::TemplateRead
{
    RemoteReadContext context;
    qint64 batchId = 0;
    int pageSize = 0;
    qint64 total = -1;
    QSet<qint64> seenIds;
    QList<DoneCallback> waiters;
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
    const auto refuse = [&waiter] {
        if (waiter)
            waiter(false);
    };
    if (firstPage != 1 || pageSize < 1 || pageSize > kMaxPageSize || !m_dao) {
        refuse();
        return;
    }
    if (GlobalConfig::instance().currentUserAccount().uid == 0
        || !QuorDBSyncManager::instance().remoteReadsAllowed()) {
        refuse();
        return;
    }
    if (m_read) {
        if (isReadCurrent(m_read)) {
            m_read->waiters.append(std::move(waiter));
            return;
        }
        finishRead(m_read, false);
    }
    auto read = std::make_shared<TemplateRead>();
    read->context = RemoteReadContext::capture();
    read->batchId = batchTimeMs > 0 ? batchTimeMs : QDateTime::currentMSecsSinceEpoch();
    read->pageSize = pageSize;
    read->waiters.append(std::move(waiter));
    m_read = read;
    requestTemplatesPage(read, 1);
}

bool TemplateService::isReadCurrent(const ReadPtr& read) const
{
    return read && read == m_read && read->context.isCurrent();
}

void TemplateService::finishRead(const ReadPtr& read, bool ok)
{
    if (!read)
        return;
    if (read == m_read)
        m_read.reset();
    const QList<DoneCallback> waiters = std::exchange(read->waiters, {});
    for (const DoneCallback& waiter : waiters) {
        if (waiter)
            waiter(ok);
    }
}

void TemplateService::requestTemplatesPage(const ReadPtr& read, int page)
{
    if (!isReadCurrent(read) || page < 1 || read->pageSize < 1 || read->pageSize > kMaxPageSize) {
        finishRead(read, false);
        return;
    }
    RestRequest* request = RestApi::listTemplates(page, read->pageSize, QString(), QString(), QString());
    QPointer<RestRequest> sending(request);
    QPointer<TemplateService> self(this);
    connect(request, &RestRequest::success, this, [self, sending, read, page](const QJsonDocument& reply) {
        const bool contextValid = sending && sending->isContextValid();
        releaseLater(sending);
        if (!self)
            return;
        if (!contextValid) {
            self->finishRead(read, false);
            return;
        }
        self->applyTemplatesReadPage(read, page, reply);
    });
    connect(request, &RestRequest::failed, this, [self, sending, read](int, const QString&) {
        releaseLater(sending);
        if (self)
            self->finishRead(read, false);
    });
}

void TemplateService::applyTemplatesReadPage(const ReadPtr& read, int page, const QJsonDocument& document)
{
    if (!isReadCurrent(read)) {
        finishRead(read, false);
        return;
    }
    const QJsonObject reply = document.object();
    const QJsonObject data = reply.value(QStringLiteral("data")).toObject();
    const QJsonValue itemsValue = data.value(QStringLiteral("items"));
    const QJsonValue paginationJson = data.value(QStringLiteral("pagination"));
    const QJsonObject pagination = paginationJson.toObject();
    const QJsonArray items = itemsValue.toArray();
    const qint64 total = paginationValue(pagination, "total");
    const qint64 totalPages = paginationValue(pagination, "totalPages");
    const qint64 size = read->pageSize;
    const qint64 expectedPages = total < 0 ? -1 : (total + size - 1) / size;
    const qint64 expectedCount = total < 0 ? -1 : qBound<qint64>(0, total - size * (page - 1), size);
    const bool accepted = isApiSuccess(reply) && itemsValue.isArray() && paginationJson.isObject()
                          && paginationValue(pagination, "page") == page
                          && paginationValue(pagination, "limit") == size && total >= 0
                          && totalPages == expectedPages && items.size() == expectedCount
                          && (total == 0 || (totalPages >= page && totalPages > 0))
                          && (read->total == -1 || read->total == total);
    if (!accepted) {
        finishRead(read, false);
        return;
    }
    QSet<qint64> seen = read->seenIds;
    for (const QJsonValue& value : items) {
        if (!value.isObject()) {
            finishRead(read, false);
            return;
        }
        const QJsonObject item = value.toObject();
        const qint64 id = idOf(item, "id");
        if (id < 1 || idOf(item, "createdBy") < 1 || item.value(QStringLiteral("isDeleted")).toBool(false)
            || seen.contains(id)) {
            finishRead(read, false);
            return;
        }
        seen.insert(id);
    }
    if (!applyTemplatesPage(read, items) || !isReadCurrent(read)) {
        finishRead(read, false);
        return;
    }
    read->seenIds = seen;
    read->total = total;
    if (page >= totalPages) {
        const bool complete = read->seenIds.size() == total && isReadCurrent(read)
                              && m_dao->purgeMissingFromPull(read->batchId, read->context.uid);
        finishRead(read, complete);
        return;
    }
    if (page == std::numeric_limits<int>::max()) {
        finishRead(read, false);
        return;
    }
    requestTemplatesPage(read, page + 1);
}

bool TemplateService::applyTemplatesPage(const ReadPtr& read, const QJsonArray& items)
{
    if (!isReadCurrent(read))
        return false;
    QuorDBTransactionGuard guard;
    if (!guard.isActive())
        return false;
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        if (idOf(item, "createdBy") != read->context.uid)
            continue;
        if (!guard.isActive() || !isReadCurrent(read)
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
    connect(request, &RestRequest::success, this,
            [self, sending, context, page, limit, batchId, answer](const QJsonDocument& document) {
                const bool contextValid = sending && sending->isContextValid();
                releaseLater(sending);
                if (!self || !contextValid || !context.isCurrent()) {
                    answer(RemoteScanPage());
                    return;
                }
                const QJsonObject reply = document.object();
                const RemoteScanPage parsed =
                    isApiSuccess(reply) ? quordb::parseRemotePage(reply, page, limit) : RemoteScanPage();
                if (!parsed.ok) {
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
                    committed = committed && guard.commit();
                }
                const bool stillCurrent = QuorDBSyncManager::instance().remoteReadsEpoch() == context.epoch;
                answer(committed && stillCurrent ? parsed : RemoteScanPage());
            });
    connect(request, &RestRequest::failed, this, [sending, answer](int, const QString&) {
        releaseLater(sending);
        answer(RemoteScanPage());
    });
}
