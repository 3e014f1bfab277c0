#include "services/RemotePage.h"

#include "app/GlobalConfig.h"
#include "database/QuorDBManager.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"
#include "sync/QuorDBSyncManager.h"

#include <QJsonArray>
#include <QSet>
#include <QVariant>

namespace quordb {

namespace {

qint64 ceilDiv(qint64 total, qint64 limit)
{
    return (total + limit - 1) / limit;
}

// An integer value of a pagination key, `fallback` when absent or no
// integer.
qint64 integerOf(const QJsonObject& object, const QString& key, qint64 fallback)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return fallback;
    const double number = value.toDouble();
    const qint64 integer = value.toInteger(fallback);
    return double(integer) == number ? integer : fallback;
}

// A pagination number; -1 when it is missing or null.
qint64 paginationValue(const QJsonObject& pagination, const char* key)
{
    const QJsonValue value = pagination.value(QLatin1String(key));
    return value.isUndefined() || value.isNull() ? -1 : value.toVariant().toLongLong();
}

}  // namespace

FullReadPage checkFullReadPage(const QJsonObject& reply, int page, qint64 limit, qint64 expectedTotal)
{
    const QJsonObject data = reply.value(QStringLiteral("data")).toObject();
    const QJsonValue itemsValue = data.value(QStringLiteral("items"));
    const QJsonValue paginationJson = data.value(QStringLiteral("pagination"));
    const QJsonObject pagination = paginationJson.toObject();
    FullReadPage result;
    if (limit < 1)
        return result;
    result.items = itemsValue.toArray();
    result.total = paginationValue(pagination, "total");
    result.totalPages = paginationValue(pagination, "totalPages");
    const qint64 total = result.total;
    const qint64 totalPages = result.totalPages;
    const qint64 expectedPages = total < 0 ? -1 : (total + limit - 1) / limit;
    const qint64 expectedCount = total < 0 ? -1 : qMin(limit, qMax<qint64>(0, total - limit * (page - 1)));
    result.ok = isApiSuccess(reply) && itemsValue.isArray() && paginationJson.isObject()
                && paginationValue(pagination, "page") == page && paginationValue(pagination, "limit") == limit
                && total >= 0 && totalPages == expectedPages && result.items.size() == expectedCount
                && (total < 1 || (totalPages >= page && totalPages > 0))
                && (expectedTotal == -1 || expectedTotal == total);
    return result;
}

RemoteScanPage parseRemotePage(const QJsonObject& reply, int page, int limit)
{
    const RemoteScanPage empty;
    if (page < 1 || limit < 1)
        return empty;
    const QJsonValue dataValue = reply.value(QStringLiteral("data"));
    if (!dataValue.isObject())
        return empty;
    const QJsonObject data = dataValue.toObject();
    const QJsonValue itemsValue = data.value(QStringLiteral("items"));
    if (!itemsValue.isArray())
        return empty;
    const QJsonArray items = itemsValue.toArray();

    qint64 total = -1;
    qint64 totalPages = -1;
    const QJsonValue paginationValue = data.value(QStringLiteral("pagination"));
    if (paginationValue.isObject()) {
        const QJsonObject p = paginationValue.toObject();
        const qint64 replyPage =
            p.contains(QStringLiteral("page")) ? integerOf(p, QStringLiteral("page"), -1) : qint64(page);
        const qint64 replyLimit =
            p.contains(QStringLiteral("limit")) ? integerOf(p, QStringLiteral("limit"), -1) : qint64(limit);
        if (replyPage != page || replyLimit != limit)
            return empty;
        if (p.contains(QStringLiteral("total"))) {
            total = integerOf(p, QStringLiteral("total"), -1);
            if (p.contains(QStringLiteral("totalPages")))
                totalPages = integerOf(p, QStringLiteral("totalPages"), -1);
            else
                totalPages = total == 0 ? 0 : (total > 0 ? ceilDiv(total, limit) : -1);
        } else if (p.contains(QStringLiteral("totalPages"))) {
            totalPages = integerOf(p, QStringLiteral("totalPages"), -1);
            if (totalPages == 0)
                total = 0;
            else if (totalPages == page)
                total = items.size() + qint64(page - 1) * limit;
            else if (totalPages > 0)
                total = (totalPages - 1) * qint64(limit) + 1;
        }
    } else {
        total = integerOf(data, QStringLiteral("total"), -1);
        totalPages = total < 0 ? -1 : (total == 0 ? 0 : ceilDiv(total, limit));
    }

    if (total < 0 || totalPages < 0 || totalPages != (total == 0 ? 0 : ceilDiv(total, limit))
        || totalPages > std::numeric_limits<qint32>::max())
        return empty;
    const qint64 expected = qBound<qint64>(0, total - qint64(page - 1) * limit, qint64(limit));
    if (items.size() != expected)
        return empty;

    QList<qint64> ids;
    QSet<qint64> seen;
    for (const QJsonValue& item : items) {
        if (!item.isObject())
            return empty;
        bool numeric = false;
        const qint64 id = item.toObject().value(QStringLiteral("id")).toVariant().toLongLong(&numeric);
        if (!numeric || id < 1 || seen.contains(id))
            return empty;
        seen.insert(id);
        ids.append(id);
    }

    RemoteScanPage result;
    result.valid = true;
    result.items = items;
    result.ids = ids;
    result.total = total;
    result.totalPages = qint32(totalPages);
    return result;
}

PullContext PullContext::capture(std::function<bool()> stillWanted)
{
    PullContext context;
    const UserAccount& user = GlobalConfig::instance().currentUserAccount();
    context.uid = user.uid;
    context.isAdmin = user.isAdmin;
    context.localChangeGeneration = QuorDBSyncManager::instance().localChangeGeneration();
    context.databaseGeneration = QuorDBManager::instance().databaseGeneration();
    context.baseUrl = RestBuilder::instance().baseUrl();
    context.token = RestBuilder::instance().token();
    context.stillWanted = std::move(stillWanted);
    return context;
}

bool PullContext::isCurrent() const
{
    if (stillWanted && !stillWanted())
        return false;
    if (request && !request->isContextValid())
        return false;
    return QuorDBSyncManager::instance().remoteReadsAllowed() && isSameSession();
}

bool PullContext::isSameSession() const
{
    if (QuorDBSyncManager::instance().localChangeGeneration() != localChangeGeneration)
        return false;
    if (QuorDBManager::instance().databaseGeneration() != databaseGeneration)
        return false;
    const UserAccount& user = GlobalConfig::instance().currentUserAccount();
    if (user.uid != uid || user.isAdmin != isAdmin)
        return false;
    return RestBuilder::instance().baseUrl() == baseUrl && RestBuilder::instance().token() == token;
}

std::shared_ptr<RestRequest> adoptRequest(RestRequest* request)
{
    return std::shared_ptr<RestRequest>(request, [](RestRequest* r) {
        if (r)
            r->deleteLater();
    });
}

}  // namespace quordb
