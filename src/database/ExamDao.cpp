/*
 * Keeps exams in the local database and pushes their creates, updates and deletes to the server.
 * For a push, syncToRemote looks up the remote ids, builds one request and hands a copy of its
 * context to the answer handlers, which finish through that context's complete(). An answer is
 * used only while its context is still current. The remote id of a created exam is stored through
 * the acknowledgement, not by the handler itself. Reads skip deleted rows and return nothing
 * partial after an error.
 */
#include "database/ExamDao.h"

#include "database/PatientDao.h"
#include "database/QuorDBManager.h"
#include "network/RestApi.h"
#include "database/RemotePushReply.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"
#include "database/SyncRegistryStore.h"

#include <QDebug>
#include <QJsonDocument>
#include <QMetaType>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>

using quordb::QuorDBManager;
using quordb::QuorDBSyncAcknowledgement;
using quordb::QuorDBSyncCompletion;
using quordb::QuorDBSyncOperation;

namespace {

const QString kTable = QStringLiteral("exams");

SyncRegistryStore& registry()
{
    return SyncRegistryStore::instance();
}

// Tells only whether the statement started. Errors while stepping through rows show up later, so
// the read loops check lastError() again after their last next().
bool ran(const QSqlQuery& query)
{
    return query.isActive() && !query.lastError().isValid();
}

}  // namespace

// Adds nothing to the shared context. begin() gives it the table, id, operation and completion,
// and `sent` holds the exam as it was pushed.
struct ExamDao::PushContext : quordb::SentPushContext<ExamEntity>
{
};

ExamDao& ExamDao::instance()
{
    static ExamDao dao;
    return dao;
}

// The types are registered by name so that Qt can carry them in queued signals and variants.
ExamDao::ExamDao()
    : QuorDBSyncDao<ExamEntity>(QStringLiteral("exams"))
{
    qRegisterMetaType<ExamEntity>("ExamEntity");
    qRegisterMetaType<QList<ExamEntity>>("QList<ExamEntity>");
    // Both tables point to an exam through their exam_id column. The list must be filled before it
    // is published on the next line.
    m_childRelations = {{QStringLiteral("exam_items"), QStringLiteral("exam_id"), true, true},
                        {QStringLiteral("favorites"), QStringLiteral("exam_id"), true, true}};
    publishChildRelations(tableName(), m_childRelations);
}

bool ExamDao::createTable()
{
    QuorDBManager& db = QuorDBManager::instance();
    // Each later step is written as `step && ok`, with the step on the left, so it runs even after
    // an earlier failure while the result stays false.
    bool ok = db.execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS exams ("
        "id TEXT PRIMARY KEY, "
        "patient_id TEXT NOT NULL, "
        "device TEXT NOT NULL, "
        "diagnosis TEXT, "
        "created_at TEXT NOT NULL, "
        "updated_at TEXT NOT NULL, "
        "is_deleted INTEGER NOT NULL DEFAULT 0, "
        "sync_batch_id INTEGER NOT NULL DEFAULT 0, "
        "FOREIGN KEY (patient_id) REFERENCES patients(id) ON DELETE RESTRICT)"));
    ok = db.executeInTransaction(
             QStringLiteral("CREATE INDEX IF NOT EXISTS idx_exams_sync_batch ON exams(sync_batch_id)"))
         && ok;
    ok = db.executeInTransaction(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_exams_patient_id ON exams(patient_id)"))
         && ok;
    // The column's default '' marks rows that have no exam date yet; the UPDATE below looks for
    // exactly that text, so it has to follow this step.
    ok = db.ensureColumn(QStringLiteral("exams"), QStringLiteral("exam_date"), QStringLiteral("TEXT"),
                         QStringLiteral("''"), true, QString())
         && ok;
    // Runs on every call, but touches only rows whose date is still empty, so dates already set
    // are kept.
    ok = db.executeInTransaction(QStringLiteral("UPDATE exams SET exam_date = created_at WHERE exam_date = ''")) && ok;
    return ok;
}

bool ExamDao::recordParentActivity(const ExamEntity& entity, bool useEntityTime)
{
    // Every write of an exam counts as activity of its patient now, also the
    // create (the exam's own time may lie in the past).
    Q_UNUSED(useEntityTime);
    return PatientDao::instance().touchLastActivity(entity.patientId(), QString());
}

bool ExamDao::findPageByPatient(const QString& patientId, int offset, int pageSize, QList<ExamEntity>& exams,
                                int& total)
{
    exams.clear();
    total = 0;
    // Rejected arguments leave an empty list and a total of 0, because both outputs are reset
    // before this check.
    if (patientId.isEmpty() || offset < 0 || pageSize < 1)
        return false;
    const QVariantMap patient{{QStringLiteral("patient_id"), patientId}};
    {
        QVariantMap params = patient;
        // Despite its name, the parameter is a row offset, not a page number: the third page of 20
        // needs 40. With 45 live exams that returns 5 rows and a total of 45. An offset past the
        // end gives an empty list and still true.
        params.insert(QStringLiteral("page"), offset);
        params.insert(QStringLiteral("page_size"), pageSize);
        QSqlQuery query = db().executeQuery(QStringLiteral("SELECT * FROM exams WHERE patient_id = :patient_id AND "
                                                           "is_deleted = 0 ORDER BY created_at DESC LIMIT :page, "
                                                           ":page_size"),
                                            params);
        if (!ran(query))
            return false;
        while (query.next())
            exams.append(createEntityFromQuery(query));
        if (query.lastError().isValid()) {
            exams.clear();
            return false;
        }
    }
    // Uses the same filter as the page query, so that the total counts the rows the pages are cut
    // from. It binds `patient` without the paging values, which this statement does not have.
    QSqlQuery count = db().executeQuery(
        QStringLiteral("SELECT COUNT(*) FROM exams WHERE patient_id = :patient_id AND is_deleted = 0"), patient);
    if (!ran(count) || !count.next()) {
        exams.clear();
        return false;
    }
    total = count.value(0).toInt();
    return true;
}

// Items with a tbut of 0 or NULL fail the `> 0` test and are left out. An item also needs a live
// exam, so items of a deleted exam do not appear even when they are not deleted themselves. The
// rows come in no set order, and a failed read looks the same as no items.
QList<ExamItemEntity> ExamDao::findTbutItemsByPatient(const QString& patientId)
{
    QList<ExamItemEntity> items;
    QSqlQuery query = db().executeQuery(
        QStringLiteral("SELECT ei.* FROM exam_items ei INNER JOIN exams e ON ei.exam_id = e.id WHERE e.patient_id = "
                       ":patient_id AND ei.tbut > 0 AND ei.is_deleted = 0 AND e.is_deleted = 0"),
        {{QStringLiteral("patient_id"), patientId}});
    if (!ran(query))
        return items;
    while (query.next()) {
        ExamItemEntity item;
        item.setId(query.value(QStringLiteral("id")).toString());
        item.setExamId(query.value(QStringLiteral("exam_id")).toString());
        item.setItemType(query.value(QStringLiteral("item_type")).toInt());
        item.setItemUrl(query.value(QStringLiteral("item_url")).toString());
        item.setItemLocalPath(query.value(QStringLiteral("item_local_path")).toString());
        item.setName(query.value(QStringLiteral("name")).toString());
        item.setEyelid(query.value(QStringLiteral("eyelid")).toString());
        item.setOculus(query.value(QStringLiteral("oculus")).toString());
        item.setTbutCreatedAt(query.value(QStringLiteral("tbut_created_at")).toString());
        item.setTbut(query.value(QStringLiteral("tbut")).toLongLong());
        item.setCreatedAt(query.value(QStringLiteral("created_at")).toString());
        item.setUpdatedAt(query.value(QStringLiteral("updated_at")).toString());
        item.setIsDeleted(query.value(QStringLiteral("is_deleted")).toBool());
        items.append(item);
    }
    if (query.lastError().isValid())
        items.clear();
    return items;
}

void ExamDao::syncToRemote(ExamEntity& entity, QuorDBSyncOperation operation, qint64 pendingMediaId,
                           const QString& operationId, QuorDBSyncCompletion completion)
{
    Q_UNUSED(pendingMediaId);
    qInfo().noquote() << "syncToRemote" << int(operation) << kTable << entity.id();
    if (operation != QuorDBSyncOperation::Delete && entity.isDeleted()) {
        // Deleted meanwhile: the delete is pushed as an operation of its own.
        if (completion)
            completion(true, QString(), true, {});
        return;
    }

    // Create needs the patient's remote id, as the exam has none yet; update and delete address
    // the exam by its own.
    const qint64 examRemote = registry().remoteIdForLocal(kTable, entity.id());
    const qint64 patientRemote = registry().remoteIdForLocal(QStringLiteral("patients"), entity.patientId());
    // Falls back to the creation time, as createTable does for stored rows, so an exam without a
    // date is sent with its created_at.
    const QString examDate = entity.examDate().isEmpty() ? entity.createdAt() : entity.examDate();

    RestRequest* request = nullptr;
    switch (operation) {
    case QuorDBSyncOperation::Create:
        // Only the create carries the operation id to the server; the same id later accompanies
        // the remote id into the registry.
        request =
            RestApi::createPatientExam(patientRemote, entity.device(), entity.diagnosis(), operationId, examDate);
        break;
    case QuorDBSyncOperation::Update:
        request = RestApi::updateExam(examRemote, entity.device(), entity.diagnosis(), examDate);
        break;
    case QuorDBSyncOperation::Delete:
        request = RestApi::deleteExam(examRemote);
        break;
    }
    // Begun before the request is checked, so that the missing-request case below can also report
    // through the context. `completion` is moved away here and must not be used afterwards.
    PushContext context;
    context.begin(kTable, entity.id(), operation, operationId, std::move(completion));
    // `entity` is a reference that may not outlive this call, while the answer comes later; the
    // handlers read the exam's id from this copy.
    context.sent = entity;
    if (!request) {
        // The last argument tells whether the failure may be retried, as in onPushFailure; here it
        // may.
        context.complete(false, QStringLiteral("Exam request unavailable"), true);
        return;
    }
    // Both lambdas capture the context by value, because the local one ends with this function.
    // One handles parsed replies, the other failed requests.
    quordb::connectRequestAnswers(
        request, this, [this, context](const QJsonDocument& reply) { onPushSuccess(context, reply); },
        [this, context](int code, const QString& message) { onPushFailure(context, code, message); });
}

// A reply that arrives is not yet a success: the server can refuse the operation in the body, so
// the JSON decides between done, already gone and refused.
void ExamDao::onPushSuccess(const PushContext& context, const QJsonDocument& reply)
{
    const QString id = context.sent.id();
    // Checked before the reply is read, so an outdated answer can neither store a remote id nor
    // mark the row synced.
    if (!context.isCurrent()) {
        context.complete(false, QStringLiteral("Request superseded"), false);
        return;
    }
    const QJsonObject object = reply.object();
    quordb::logPushReply("syncToRemote success", kTable, id, object);

    if (isApiSuccess(object)) {
        // Stays empty for update and delete, which bring no new id to store.
        QuorDBSyncAcknowledgement acknowledgement;
        if (context.operation == QuorDBSyncOperation::Create) {
            const qint64 remoteId =
                object.value(QStringLiteral("data")).toObject().value(QStringLiteral("id")).toInteger();
            // Copied into a local so that the lambda owns its values and does not depend on
            // `context`, which may be gone when it runs.
            const QString operationId = context.operationId;
            // Stored in the transaction that marks the row synced.
            acknowledgement.apply = [id, operationId, remoteId] {
                return registry().setRemoteId(kTable, id, operationId, remoteId);
            };
        }
        context.complete(true, QString(), true, acknowledgement);
        return;
    }

    const QString messageEn = object.value(QStringLiteral("messageEn")).toString();
    // Holds for deletes only; a "not found" answer to an update is still reported as a failure.
    // Both message languages are joined so that the check sees either text.
    if (context.operation == QuorDBSyncOperation::Delete
        && quordb::isRemoteNotFound(kTable, object.value(QStringLiteral("code")).toInt(),
                                    messageEn + object.value(QStringLiteral("messageCn")).toString())) {
        // The server no longer has the exam: the delete is done.
        context.complete(true, QString(), false);
        return;
    }
    qInfo().noquote() << "syncToRemote failed" << messageEn;
    // A refusal by the server is passed on as not retryable, unlike failed requests, where the
    // code decides.
    context.complete(false, messageEn, false);
}

void ExamDao::onPushFailure(const PushContext& context, int code, const QString& message)
{
    if (!context.isCurrent()) {
        context.complete(false, QStringLiteral("Request superseded"), false);
        return;
    }
    // The same rule as in onPushSuccess, for servers that report the missing exam as a failed
    // request rather than in a reply body. It has to precede the general failure below, or the
    // delete would count as failed.
    if (context.operation == QuorDBSyncOperation::Delete && quordb::isRemoteNotFound(kTable, code, message)) {
        context.complete(true, QString(), false);
        return;
    }
    qInfo().noquote() << "syncToRemote failed" << message;
    context.complete(false, message, quordb::isRetryablePushCode(code));
}
