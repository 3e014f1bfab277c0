/*
 * Stores diagnostic templates per user, pages through them and pushes local changes to the server.
 * A push looks up the server id in the sync registry, sends one request and reports its outcome
 * through the completion handed in. When the server refuses a code as already taken, the template
 * gets a new free code locally and the push is reported as retryable, so a later push can send the
 * new code. Reads and code checks are limited to the signed-in user's undeleted rows.
 */
#include "database/TemplateDao.h"

#include "app/GlobalConfig.h"
#include "database/PatientDao.h"  // bumpNumericSuffix
#include "database/PullReconciliation.h"
#include "database/QuorDBManager.h"
#include "database/QuorDBTransactionGuard.h"
#include "database/RemotePushReply.h"
#include "network/RestApi.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"

#include <QDebug>
#include <QJsonDocument>
#include <QMetaType>
#include <QPointer>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

using quordb::QuorDBManager;
using quordb::QuorDBSyncCompletion;
using quordb::QuorDBSyncOperation;

namespace {

const QString kTable = QStringLiteral("templates");

// Going through quint32 keeps the uid non-negative before it is widened: a uid of -1 becomes
// 4294967295. Rows are stamped and filtered with this same value, so both sides must use this
// function.
qint64 signedInUid()
{
    return qint64(quint32(GlobalConfig::instance().currentUserAccount().uid));
}

}  // namespace

// Status 409 alone is not enough, as only the duplicate-code text may lead to a change of the
// template's code.
bool isTemplateCodeConflict(int status, const QString& message)
{
    return status == 409
           && (message.contains(QLatin1String("Diagnostic code already exists"), Qt::CaseInsensitive)
               || message.contains(QStringLiteral("诊断代码已存在")));
}

TemplateDao& TemplateDao::instance()
{
    static TemplateDao dao;
    return dao;
}

TemplateDao::TemplateDao()
    : QuorDBSyncDao<TemplateEntity>(kTable)
{
    qRegisterMetaType<TemplateEntity>("TemplateEntity");
    qRegisterMetaType<QList<TemplateEntity>>("QList<TemplateEntity>");
}

bool TemplateDao::createTable()
{
    QuorDBManager& db = QuorDBManager::instance();
    const bool table = db.execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS templates (id TEXT PRIMARY KEY, type TEXT, code TEXT, description TEXT, created_by "
        "INTEGER, created_at TEXT NOT NULL,updated_at TEXT NOT NULL,is_deleted INTEGER DEFAULT 0,sync_batch_id INTEGER "
        "NOT NULL DEFAULT 0)"));
    const bool index = db.executeInTransaction(
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_templates_sync_batch ON templates(sync_batch_id)"));
    return table && index;
}

// Overwrites any creator already set, because the searches here show only rows whose created_by is
// the signed-in user.
bool TemplateDao::createForCurrentUser(TemplateEntity& entity)
{
    entity.setCreatedBy(signedInUid());
    return createWithSync(entity);
}

// The type is ignored: a code counts as taken whichever type holds it. Deleted rows and other
// users' rows do not count, and excludeId keeps a template from clashing with itself. A blank code
// is never taken.
bool TemplateDao::codeExists(const QString& excludeId, const QString& type, const QString& code)
{
    Q_UNUSED(type);
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return false;
    QString sql = QStringLiteral(
        "SELECT COUNT(*) FROM templates WHERE code = :code AND is_deleted = 0 AND created_by = :created_by");
    QVariantMap params{{QStringLiteral("code"), trimmed}, {QStringLiteral("created_by"), signedInUid()}};
    const QString exclude = excludeId.trimmed();
    if (!exclude.isEmpty()) {
        sql += QStringLiteral(" AND id != :id");
        params.insert(QStringLiteral("id"), exclude);
    }
    QSqlQuery query = db().executeQuery(sql, params);
    return query.next() && query.value(0).toLongLong() > 0;
}

bool TemplateDao::searchPage(int page, int pageSize, const QString& sortField, const QString& sortOrder,
                             const QString& keyword, QList<TemplateEntity>& rows, int& total)
{
    rows.clear();
    total = 0;
    if (page < 0 || pageSize < 1)
        return false;
    // A column name cannot be bound as a parameter, so only names from this set reach the SQL
    // text. "Code" sorts by code, while an unknown name falls back to created_at.
    static const QSet<QString> sortable{QStringLiteral("id"),          QStringLiteral("type"),
                                        QStringLiteral("code"),        QStringLiteral("description"),
                                        QStringLiteral("created_by"),  QStringLiteral("created_at"),
                                        QStringLiteral("updated_at")};
    const QString lowered = sortField.toLower();
    const QString column = sortable.contains(lowered) ? lowered : QStringLiteral("created_at");
    // Any order other than "asc", an empty one included, sorts newest or highest first.
    const QString direction =
        sortOrder.compare(QLatin1String("asc"), Qt::CaseInsensitive) == 0 ? QStringLiteral("ASC")
                                                                           : QStringLiteral("DESC");

    QString where = QStringLiteral(" WHERE is_deleted = 0 AND created_by = :created_by");
    QVariantMap params{{QStringLiteral("created_by"), signedInUid()}};
    if (!keyword.isEmpty()) {
        where += QStringLiteral(" AND (type LIKE :search1 OR code LIKE :search2 OR description LIKE :search3)");
        const QString pattern = QStringLiteral("%") + keyword + QStringLiteral("%");
        params.insert(QStringLiteral("search1"), pattern);
        params.insert(QStringLiteral("search2"), pattern);
        params.insert(QStringLiteral("search3"), pattern);
    }
    // The count below reuses the plain params, since its statement has no limit or offset
    // placeholder.
    QVariantMap pageParams = params;
    pageParams.insert(QStringLiteral("limit"), pageSize);
    // Pages count from zero: page 2 with 20 rows skips 40. The product is taken in 64 bits so that
    // a high page number cannot overflow int.
    pageParams.insert(QStringLiteral("offset"), qint64(page) * qint64(pageSize));
    {
        QSqlQuery query = db().executeQuery(QStringLiteral("SELECT * FROM templates") + where
                                                + QStringLiteral(" ORDER BY ") + column + QLatin1Char(' ')
                                                + direction + QStringLiteral(" LIMIT :limit OFFSET :offset"),
                                            pageParams);
        if (!query.isActive() || query.lastError().isValid())
            return false;
        while (query.next())
            rows.append(createEntityFromQuery(query));
        // next() returns false at the end of the rows and on an error alike, so the error is
        // checked again here. Rows already appended stay in the list, and callers should use it
        // only when the result is true.
        if (query.lastError().isValid())
            return false;
    }
    QSqlQuery count = db().executeQuery(QStringLiteral("SELECT COUNT(*) FROM templates") + where, params);
    if (!count.isActive() || count.lastError().isValid() || !count.next())
        return false;
    total = count.value(0).toInt();
    return true;
}

// An ownerUid below 1 falls back to the registry's owner: 0 with a registry owner of 42 purges
// among the rows of 42. With no owner on either side nothing is purged.
bool TemplateDao::purgeMissingFromPull(qint64 batchId, qint64 ownerUid)
{
    const qint64 owner = ownerUid >= 1 ? ownerUid : SyncRegistryStore::instance().ownerUid();
    if (owner < 1)
        return false;
    return quordb::purgeRowsMissingFromPull(*this, batchId, kTable, QStringLiteral("created_by"),
                                            QString::number(owner));
}

void TemplateDao::syncToRemote(TemplateEntity& entity, QuorDBSyncOperation operation, qint64 pendingMediaId,
                               const QString& operationId, QuorDBSyncCompletion completion)
{
    // The server id comes from the registry; the pending media id is a
    // matter of exam items.
    Q_UNUSED(pendingMediaId);
    const QString id = entity.id();
    qInfo().noquote() << "syncToRemote" << int(operation) << kTable << id;
    const qint64 remoteId = SyncRegistryStore::instance().remoteIdForLocal(kTable, id);

    RestRequest* request = nullptr;
    switch (operation) {
    case QuorDBSyncOperation::Create:
        request = RestApi::createTemplate(entity.type(), entity.code(), entity.description(), entity.createdBy());
        break;
    case QuorDBSyncOperation::Update:
        request = RestApi::updateTemplate(remoteId, entity.type(), entity.code(), entity.description());
        break;
    case QuorDBSyncOperation::Delete:
        request = RestApi::deleteTemplate(remoteId);
        break;
    }

    quordb::PushReplyContext context;
    context.begin(kTable, id, operation, operationId, std::move(completion));
    // The reply arrives after this call has returned, so the lambdas hold their own copy of the
    // entity instead of the caller's reference.
    const TemplateEntity sent = entity;
    QPointer<TemplateDao> self(this);
    const auto answer = [context](bool success, const QString& message, bool retryable,
                                  const quordb::QuorDBSyncAcknowledgement& acknowledgement) {
        context.complete(success, message, retryable, acknowledgement);
    };
    quordb::connectRequestAnswers(request, this, [self, context, sent, answer](const QJsonDocument& reply) {
        // Checked before the body is read, so that a late success for a superseded operation is
        // not acknowledged.
        if (!context.isCurrent()) {
            context.complete(false, QStringLiteral("Request superseded"), false);
            return;
        }
        const QJsonObject object = reply.object();
        quordb::logPushReply("syncToRemote success", kTable, context.localId, object);
        if (isApiSuccess(object)) {
            context.complete(true, QString(), true, context.createAcknowledgement(object));
            return;
        }
        // A delivered reply can still carry a refusal in its body. Unless one of the two handlers
        // below takes it, it ends as not retryable, whereas a failed request is judged by its
        // code.
        const int status = object.value(QStringLiteral("code")).toInt();
        const QString message =
            readResponseMessage(object, object.value(QStringLiteral("messageEn")).toString());
        if (context.settlesMissingDelete(status, message))
            return;
        if (self && self->handlePushConflict(sent, context.operation, status, message, answer))
            return;
        context.complete(false, message, false);
    }, [self, context, sent, answer](int code, const QString& message) {
        qInfo().noquote() << "syncToRemote failed" << code << message;
        if (context.settlesMissingDelete(code, message))
            return;
        if (self && self->handlePushConflict(sent, context.operation, code, message, answer))
            return;
        context.complete(false, message, quordb::isRetryablePushCode(code));
    });
}

// Returns true once it has called the completion, so the caller must not complete again. The push
// counts as failed even after a repair, because the server did not accept this request; the repair
// only makes it retryable. Deletes are left to the caller.
bool TemplateDao::handlePushConflict(const TemplateEntity& entity, QuorDBSyncOperation operation, int status,
                                     const QString& message, const QuorDBSyncCompletion& completion)
{
    if (operation == QuorDBSyncOperation::Delete || !isTemplateCodeConflict(status, message))
        return false;
    qInfo().noquote() << "syncToRemote template code conflict" << message;
    const bool repaired = resolveCodeConflict(entity);
    if (completion)
        completion(false, message, repaired, {});
    return true;
}

// Works on the row as stored now, not on the entity that was sent, so edits made since then
// survive the repair.
bool TemplateDao::resolveCodeConflict(const TemplateEntity& entity)
{
    const QString id = entity.id();
    if (id.isEmpty())
        return false;
    const SyncRegistryRecord row = SyncRegistryStore::instance().entry(kTable, id);
    TemplateEntity stored = findById(id);
    if (stored.id().isEmpty() || stored.isDeleted())
        return false;
    QString candidate = stored.code();
    // Each bump starts from the previous candidate, so a taken code moves the search onward. Taken
    // codes use up attempts too, and an empty candidate ends the search.
    for (int attempt = 0; attempt < kCodeRepairAttempts; ++attempt) {
        candidate = bumpNumericSuffix(candidate, kCodeMaxLength);
        if (candidate.isEmpty())
            return false;
        if (codeExists(id, stored.type(), candidate))
            continue;
        stored.setCode(candidate);
        stored.setUpdatedAt(quordb::currentTimestamp());
        // The new code and the reset of the request state belong in one transaction: a new code
        // beside the old request state would leave the two out of step.
        quordb::QuorDBTransactionGuard guard;
        if (!guard.isActive() || !saveOrUpdate(stored) || !SyncRegistryStore::instance().resetRequestState(row)
            || !guard.commit())
            return false;
        // Emitted only after the commit, so listeners that reload the template read the new code.
        emit entityUpdated(id);
        return true;
    }
    return false;
}
