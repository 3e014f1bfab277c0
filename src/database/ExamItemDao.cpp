/*
 * Keeps the rows of exam_items and pushes them to the server. A create is a chain of asynchronous
 * steps: a capability check, for some results the upload of a render source, the upload of the
 * media file, and a bind that makes the server's record; an update or delete is a single request.
 * After the capability check and the render source the chain enters syncToRemote() again with more
 * of the work settled. The sync registry holds what must outlive a step (server ids, the uploaded
 * file's id, the frozen payload, the current operation id), and a push ends as superseded once its
 * operation id is no longer current. Outcomes leave through the completion, and a successful bind
 * hands over its local writes as an acknowledgement.
 */
#include "database/ExamItemDao.h"

#include "app/AppSettings.h"
#include "database/entities/ExamItemSourceType.h"
#include "database/LocalFileCleanup.h"
#include "database/PatientDao.h"
#include "database/QuorDBManager.h"
#include "database/RemotePushReply.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"
#include "database/SyncRegistryStore.h"
#include "platform/PathContainment.h"

#include <QDebug>
#include <QDir>
#include <QJsonArray>
#include <QMetaType>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QUuid>

using quordb::QuorDBManager;
using quordb::QuorDBSyncAcknowledgement;
using quordb::QuorDBSyncCompletion;
using quordb::QuorDBSyncOperation;

namespace {

// Columns that older layouts lacked, in the order they are added.
struct AddedColumn
{
    // Compared with the names that table_info reports, so it must be spelled exactly as in the
    // statement beside it; otherwise the column is added again at each start and that step fails.
    const char* name;
    const char* statement;
};
// Each statement carries a constant default, which SQLite fills in for the rows already there and
// demands for a NOT NULL column. A new column belongs here as well as in the CREATE TABLE
// statement, because that one leaves an existing table as it is.
const AddedColumn kAddedColumns[] = {
    {"image_mode", "ALTER TABLE exam_items ADD COLUMN image_mode TEXT DEFAULT ''"},
    {"dropout_grade", "ALTER TABLE exam_items ADD COLUMN dropout_grade INTEGER DEFAULT -1"},
    {"is_meibo_result", "ALTER TABLE exam_items ADD COLUMN is_meibo_result INTEGER DEFAULT 0"},
    {"parent_item_id", "ALTER TABLE exam_items ADD COLUMN parent_item_id TEXT DEFAULT ''"},
    {"remote_file_id", "ALTER TABLE exam_items ADD COLUMN remote_file_id INTEGER DEFAULT 0"},
    {"capture_orientation", "ALTER TABLE exam_items ADD COLUMN capture_orientation TEXT NOT NULL DEFAULT 'unknown'"},
    {"source_type", "ALTER TABLE exam_items ADD COLUMN source_type TEXT NOT NULL DEFAULT 'unknown'"},
    {"estimated_dropout_percent", "ALTER TABLE exam_items ADD COLUMN estimated_dropout_percent INTEGER DEFAULT -1"},
    {"render_source_file_id", "ALTER TABLE exam_items ADD COLUMN render_source_file_id INTEGER DEFAULT 0"},
    {"render_source_local_path", "ALTER TABLE exam_items ADD COLUMN render_source_local_path TEXT DEFAULT ''"},
    {"render_source_url", "ALTER TABLE exam_items ADD COLUMN render_source_url TEXT DEFAULT ''"},
    {"result_render_version", "ALTER TABLE exam_items ADD COLUMN result_render_version INTEGER DEFAULT 0"},
};

// Serves both as the table name and as the entity type under which the registry files these rows.
const QString kTable = QStringLiteral("exam_items");
const QString kCapabilityUnavailable = QStringLiteral("media source capability unavailable");
// Reported as not retryable: another operation has taken over the row, so repeating this one would
// be pointless.
const QString kSuperseded = QStringLiteral("Request superseded");

SyncRegistryStore& registry()
{
    return SyncRegistryStore::instance();
}

// True only for a statement that was executed without an error. It says nothing about rows: an
// empty result passes too, so callers still have to test next().
bool ran(const QSqlQuery& query)
{
    return query.isActive() && !query.lastError().isValid();
}

// Asked before sending and again in the replies, because the registry can move on to another
// operation while a request is under way. Acting on a late reply would mix an old payload's result
// into the newer state.
bool isCurrent(const ExamItemEntity& entity, const QString& operationId)
{
    return registry().isOperationCurrent(kTable, entity.id(), operationId);
}

// Tolerates an empty completion. The acknowledgement stays empty for outcomes that leave nothing
// to store locally and no server wording to pass on.
void complete(const QuorDBSyncCompletion& completion, bool success, const QString& message, bool retryable,
              const QuorDBSyncAcknowledgement& acknowledgement = {})
{
    if (completion)
        completion(success, message, retryable, acknowledgement);
}

// A failed request: retried only for transport failures and server errors.
void reportRequestFailure(const QuorDBSyncCompletion& completion, int code, const QString& message)
{
    complete(completion, false, message, quordb::isRetryablePushCode(code));
}

// Connects both outcomes of a request; whichever arrives first is handled
// and the request is released after it. `context` ends the connections
// when it is destroyed.
template <typename OnSuccess, typename OnFailure>
void whenAnswered(RestRequest* request, QObject* context, OnSuccess onSuccess, OnFailure onFailure)
{
    // Shared through a pointer because the two handlers are separate lambdas; a bool captured by
    // value would give each its own flag, and both could run. It is set before the handler is
    // called, so a second signal raised during the handler is ignored too.
    auto answered = std::make_shared<bool>(false);
    quordb::connectRequestAnswers(
        request, context,
        [answered, onSuccess](const QJsonDocument& reply) {
            if (*answered)
                return;
            *answered = true;
            // A reply that is no JSON object arrives here as an empty one, so the handlers'
            // lookups yield defaults such as id 0 or an empty text.
            onSuccess(reply.object());
        },
        [answered, onFailure](int code, const QString& message) {
            if (*answered)
                return;
            *answered = true;
            onFailure(code, message);
        });
}

// Eye and lid as the server spells them.
QString directionOf(const QString& eyelid)
{
    // Empty stays empty, so an unset lid is not sent as a lower one. Of the other values only "U"
    // gives "up"; "L", and anything else, gives "down".
    if (eyelid.isEmpty())
        return QString();
    return eyelid == QLatin1String("U") ? QStringLiteral("up") : QStringLiteral("down");
}

QString oculusOf(const QString& oculus)
{
    // The same pattern for the eye: empty stays empty, "OS" gives "os", and every other value
    // gives "od".
    if (oculus.isEmpty())
        return QString();
    return oculus == QLatin1String("OS") ? QStringLiteral("os") : QStringLiteral("od");
}

// Only a result that names a parent item has its parent looked up; 0 stands for no parent. The id
// is read from the registry at the time of sending, so a parent pushed shortly before is already
// found.
qint64 parentRemoteIdOf(const ExamItemEntity& entity)
{
    if (!entity.isMeiboResult() || entity.parentItemId().isEmpty())
        return 0;
    return registry().remoteIdForLocal(kTable, entity.parentItemId());
}

// Joins without checking anything. The upload methods call isInsideCacheRoot() on the same path
// first.
QString cacheFilePath(const QString& relative)
{
    return AppSettings::instance().cacheRootPath() + QLatin1Char('/') + relative;
}

// Media paths of a row may have come from elsewhere (a pull, an old
// payload): only files below the cache root are ever sent to the server.
bool isInsideCacheRoot(const QString& relative)
{
    // An absolute path is refused even when it lies below the root, because cacheFilePath() puts
    // the root in front of whatever it is given. A blank path is refused since it names no file.
    const QString root = AppSettings::instance().cacheRootPath();
    return !relative.trimmed().isEmpty() && !QDir::isAbsolutePath(relative) && platform::isInsideRoot(root, relative);
}

const QString kOutsideCacheRoot = QStringLiteral("media file is not below the cache root");

}  // namespace

// Looks for an exact, case-sensitive match in the reply's list of capabilities. A missing list, or
// one that is no array, reads as empty and gives false, as does a blank name.
bool hasServerCapability(const QJsonDocument& reply, const QString& name)
{
    if (!reply.isObject() || name.trimmed().isEmpty())
        return false;
    const QJsonObject root = reply.object();
    const QJsonValue data = root.value(QStringLiteral("data"));
    // Accepts the list wrapped or bare: {"data":{"capabilities":["x"]}} and {"capabilities":["x"]}
    // both contain "x". Once data is an object only that object is searched, and a list beside it
    // is ignored.
    const QJsonObject holder = data.isObject() ? data.toObject() : root;
    const QJsonArray capabilities = holder.value(QStringLiteral("capabilities")).toArray();
    for (const QJsonValue& value : capabilities) {
        if (value.isString() && value.toString() == name)
            return true;
    }
    return false;
}

ExamItemDao& ExamItemDao::instance()
{
    static ExamItemDao dao;
    return dao;
}

// The registrations let entities and lists of them travel as arguments of queued signals, which Qt
// copies by their registered type.
ExamItemDao::ExamItemDao()
    : QuorDBSyncDao<ExamItemEntity>(QStringLiteral("exam_items"))
{
    qRegisterMetaType<ExamItemEntity>("ExamItemEntity");
    qRegisterMetaType<QList<ExamItemEntity>>("QList<ExamItemEntity>");
}

// Replaces the timer behind delayed retries; an empty scheduler brings the timer back.
void ExamItemDao::setRetryScheduler(RetryScheduler scheduler)
{
    m_retryScheduler = std::move(scheduler);
}

// The timer is tied to this object, so its action is dropped once the object is gone. An installed
// scheduler has no such tie, and the action handed over by bindExamItemToExam() therefore checks
// for itself that the dao still exists.
void ExamItemDao::scheduleRetry(int delayMs, std::function<void()> action)
{
    if (m_retryScheduler) {
        m_retryScheduler(delayMs, std::move(action));
        return;
    }
    QTimer::singleShot(delayMs, this, std::move(action));
}

bool ExamItemDao::createTable()
{
    QuorDBManager& db = QuorDBManager::instance();
    // Does nothing to a table that already exists, which is why the column additions below follow.
    // The foreign key's cascade answers only to a real DELETE of the exam row; setting is_deleted
    // on an exam leaves its items untouched.
    bool ok = db.execute(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS exam_items ("
        "id TEXT PRIMARY KEY, "
        "exam_id TEXT NOT NULL, "
        "item_type INTEGER, "
        "item_url TEXT, "
        "remote_file_id INTEGER DEFAULT 0, "
        "item_local_path TEXT, "
        "name TEXT, "
        "eyelid TEXT, "
        "oculus TEXT, "
        "tbut_created_at TEXT DEFAULT '', "
        "tbut INTEGER DEFAULT 0, "
        "dropout_grade INTEGER DEFAULT -1, "
        "image_mode TEXT DEFAULT '', "
        "source_type TEXT NOT NULL DEFAULT 'unknown', "
        "capture_orientation TEXT NOT NULL DEFAULT 'unknown', "
        "is_meibo_result INTEGER DEFAULT 0, "
        "parent_item_id TEXT DEFAULT '', "
        "estimated_dropout_percent INTEGER DEFAULT -1, "
        "render_source_file_id INTEGER DEFAULT 0, "
        "render_source_local_path TEXT DEFAULT '', "
        "render_source_url TEXT DEFAULT '', "
        "result_render_version INTEGER DEFAULT 0, "
        "created_at TEXT NOT NULL, "
        "updated_at TEXT NOT NULL, "
        "is_deleted INTEGER DEFAULT 0, "
        "sync_batch_id INTEGER NOT NULL DEFAULT 0, "
        "FOREIGN KEY (exam_id) REFERENCES exams(id) ON DELETE CASCADE)"));
    // The call stands to the left of "&& ok" on purpose: the other way round, one failure would
    // short-circuit the expression and skip every later step. As written each step runs, and ok
    // stays false after the first failure.
    ok = db.executeInTransaction(
             QStringLiteral("CREATE INDEX IF NOT EXISTS idx_exam_items_sync_batch ON exam_items(sync_batch_id)"))
         && ok;
    ok = db.executeInTransaction(
             QStringLiteral("CREATE INDEX IF NOT EXISTS idx_exam_items_exam_id ON exam_items(exam_id)"))
         && ok;
    ok = db.executeInTransaction(
             QStringLiteral("CREATE INDEX IF NOT EXISTS idx_exam_items_item_type ON exam_items(item_type)"))
         && ok;

    // Read once; when the read fails every addition is attempted (and those
    // of existing columns fail).
    QStringList columns;
    {
        // The query lives only within this block, so its cursor is closed before the table is
        // altered.
        QSqlQuery query = db.executeQuery(QStringLiteral("PRAGMA table_info(exam_items)"));
        if (query.isActive() && !query.lastError().isValid()) {
            while (query.next())
                columns.append(query.value(QStringLiteral("name")).toString());
        }
    }
    for (const AddedColumn& column : kAddedColumns) {
        // On a freshly created table every name in the list is already present, so no ALTER runs.
        // An older table gets just the columns it lacks.
        if (columns.contains(QString::fromLatin1(column.name)))
            continue;
        ok = db.executeInTransaction(QString::fromLatin1(column.statement)) && ok;
    }
    return ok;
}


// An item knows only its exam, so the patient is found through the exam's row. False when that
// exam is missing, marked deleted or cannot be read, and when the patient's own update fails.
bool ExamItemDao::recordParentActivity(const ExamItemEntity& entity, bool useEntityTime)
{
    QString patientId;
    {
        QSqlQuery query = db().executeQuery(QStringLiteral("SELECT patient_id FROM exams WHERE id = :id AND is_deleted = 0"),
                                            {{QStringLiteral("id"), entity.examId()}});
        if (!ran(query) || !query.next())
            return false;
        patientId = query.value(0).toString();
    }
    return PatientDao::instance().touchLastActivity(patientId, useEntityTime ? entity.createdAt() : QString());
}

// A default entity stands for a missing row, a deleted row and a failed query alike, so callers
// cannot tell these apart.
ExamItemEntity ExamItemDao::findActiveById(const QString& id)
{
    QSqlQuery query = db().executeQuery(QStringLiteral("SELECT * FROM exam_items WHERE id = :id AND is_deleted = 0"),
                                        {{QStringLiteral("id"), id}});
    if (ran(query) && query.next())
        return createEntityFromQuery(query);
    return ExamItemEntity();
}

// Separates "no items" from "could not read": true with an empty list means the exam has no live
// items, while false covers an empty exam id and a failed query. The list is emptied first, so old
// contents never survive a failure.
bool ExamItemDao::findByExam(const QString& examId, QList<ExamItemEntity>& items)
{
    items.clear();
    if (examId.isEmpty())
        return false;
    QSqlQuery query = db().executeQuery(
        QStringLiteral("SELECT * FROM exam_items WHERE exam_id = :exam_id AND is_deleted = 0 ORDER BY created_at DESC"),
        {{QStringLiteral("exam_id"), examId}});
    if (!ran(query))
        return false;
    while (query.next())
        items.append(createEntityFromQuery(query));
    // next() returns false at the end of the rows and also on an error halfway. Without this test
    // a list cut short would pass as complete.
    if (query.lastError().isValid()) {
        items.clear();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Push

void ExamItemDao::syncToRemote(ExamItemEntity& entity, QuorDBSyncOperation operation, qint64 pendingMediaId,
                               const QString& operationId, QuorDBSyncCompletion completion)
{
    // The gate for the first call and for each re-entry: an operation replaced during the
    // capability check or the render source upload stops here before anything more is sent.
    if (!isCurrent(entity, operationId)) {
        complete(completion, false, kSuperseded, false);
        return;
    }
    qInfo().noquote() << "syncToRemote" << int(operation) << kTable << entity.id();
    const qint64 examRemoteId = registry().remoteIdForLocal(QStringLiteral("exams"), entity.examId());
    // The server's item record hangs on the exam's server id, so nothing is sent without one. This
    // holds for updates and deletes as well, and the failure is reported as not retryable.
    if (examRemoteId == 0) {
        complete(completion, false, QStringLiteral("remote exam id is 0"), false);
        return;
    }
    if (operation != QuorDBSyncOperation::Delete && entity.isDeleted()) {
        // Deleted meanwhile: the delete follows as an operation of its own.
        complete(completion, true, QString(), true);
        return;
    }
    if (operation != QuorDBSyncOperation::Create) {
        sendUpdateOrDelete(entity, operation, operationId, std::move(completion));
        return;
    }

    // The capability is remembered together with the address it was confirmed for; after a change
    // of base URL the new server is asked before any file goes to it.
    if (!m_mediaSourceTypeSupported || m_capabilityBaseUrl != RestBuilder::instance().baseUrl()) {
        QPointer<ExamItemDao> self(this);
        // The entity is the caller's reference and may be gone when the answer arrives, so the
        // callback carries its own copy. The QPointer does the same service for the dao.
        const ExamItemEntity copy = entity;
        checkMediaSourceTypeCapability(
            [self, copy, operation, pendingMediaId, operationId, completion](bool supported, const QString& message,
                                                                              bool retryable) {
                if (!supported) {
                    complete(completion, false, message, retryable);
                    return;
                }
                if (!self) {
                    complete(completion, false, QStringLiteral("Sync handler unavailable"), true);
                    return;
                }
                ExamItemEntity again = copy;
                // Starts over with the same arguments, and the check above now passes. Had the
                // base URL changed while the question was out, it would fail once more and the new
                // server would be asked.
                self->syncToRemote(again, operation, pendingMediaId, operationId, completion);
            });
        return;
    }
    // Holds only until the upload has yielded a file id. A version 1 result with file id 0 goes to
    // the upload, comes back carrying, say, 57, and on the second pass falls through to its media
    // file.
    if (entity.isMeiboResult() && entity.resultRenderVersion() == 1 && entity.renderSourceFileId() < 1) {
        uploadMeiboRenderSource(entity, operation, pendingMediaId, operationId, std::move(completion));
        return;
    }
    // An id of 1 or more means the media file is already on the server. Only the bind is left
    // then, and the local file is not read again.
    if (pendingMediaId < 1) {
        uploadExamMediaToRemote(entity, operationId, std::move(completion));
        return;
    }
    // Uploaded by an earlier attempt of this operation: bind that file.
    bindExamItemToExam(entity, pendingMediaId, QString(), operationId, std::move(completion), 0);
}

void ExamItemDao::checkMediaSourceTypeCapability(CapabilityCallback callback)
{
    // Taken before the request goes out, so the answer is filed under the address that was asked
    // and not under one set in the meantime.
    const QString baseUrl = RestBuilder::instance().baseUrl();
    if (m_mediaSourceTypeSupported && m_capabilityBaseUrl == baseUrl) {
        if (callback)
            callback(true, QString(), false);
        return;
    }
    RestRequest* request = RestApi::getSystemVersion();
    QPointer<ExamItemDao> self(this);
    whenAnswered(
        request, this,
        [self, baseUrl, callback](const QJsonObject& reply) {
            // Only a positive answer is remembered. A server that lacks the capability is asked
            // again on the next attempt, so an upgrade is noticed without a restart.
            if (isApiSuccess(reply) && hasServerCapability(QJsonDocument(reply), QStringLiteral("mediaSourceTypeV1"))) {
                if (self) {
                    self->m_capabilityBaseUrl = baseUrl;
                    self->m_mediaSourceTypeSupported = true;
                }
                if (callback)
                    callback(true, QString(), false);
                return;
            }
            if (callback)
                callback(false, kCapabilityUnavailable, true);
        },
        [callback](int code, const QString& message) {
            if (!callback)
                return;
            // A server without this endpoint counts as one without the capability. That outcome is
            // retryable whatever isRetryablePushCode() says of 404, which decides for all other
            // codes.
            if (code == 404)
                callback(false, kCapabilityUnavailable, true);
            else
                callback(false, message, quordb::isRetryablePushCode(code));
        });
}

void ExamItemDao::uploadMeiboRenderSource(const ExamItemEntity& entity, QuorDBSyncOperation operation,
                                          qint64 pendingMediaId, const QString& operationId,
                                          QuorDBSyncCompletion completion)
{
    // Its own operation id, derived from the item's, so that the server can
    // recognise a repeated upload of the same render source.
    if (!isInsideCacheRoot(entity.renderSourceLocalPath())) {
        qWarning().noquote() << "uploadMeiboRenderSource refused" << entity.id() << kOutsideCacheRoot;
        complete(completion, false, kOutsideCacheRoot, false);
        return;
    }
    const QUuid operationUuid = QUuid::fromString(operationId);
    // A version 5 UUID is computed from its namespace and name, so the same operation id yields
    // the same header on every attempt, yet one distinct from the plain operation id that goes
    // with the media file. An operation id that does not parse as a UUID gives an empty header.
    const QString header = operationUuid.isNull()
                               ? QString()
                               : QUuid::createUuidV5(operationUuid, QByteArrayLiteral("meibo-render-source"))
                                     .toString(QUuid::WithoutBraces);
    RestRequest* request = RestApi::uploadFile(cacheFilePath(entity.renderSourceLocalPath()), header);
    QPointer<ExamItemDao> self(this);
    whenAnswered(
        request, this,
        [self, entity, operation, pendingMediaId, operationId, completion](const QJsonObject& reply) {
            // Comes before any use of the reply: the payload written further down must not receive
            // a file id that belongs to a replaced operation.
            if (!isCurrent(entity, operationId)) {
                complete(completion, false, kSuperseded, false);
                return;
            }
            if (!isApiSuccess(reply)) {
                complete(completion, false, reply.value(QStringLiteral("messageEn")).toString(), false);
                return;
            }
            const QJsonObject data = reply.value(QStringLiteral("data")).toObject();
            // A missing or non-integer id reads as 0 and is turned down by the next test. Let
            // through, it would bring the re-entry back to this upload.
            const qint64 fileId = data.value(QStringLiteral("id")).toInteger();
            if (fileId <= 0) {
                complete(completion, false, QStringLiteral("invalid meibo render source file id"), false);
                return;
            }
            ExamItemEntity copy = entity;
            copy.setRenderSourceFileId(fileId);
            copy.setRenderSourceUrl(data.value(QStringLiteral("storagePath")).toString());
            // The frozen payload remembers the uploaded render source, so a
            // later attempt of this operation does not upload it again. When
            // that cannot be recorded, going on would upload it once more on
            // the next attempt without anyone noticing: the attempt ends
            // here and is tried again.
            const QString payload = QString::fromUtf8(
                QJsonDocument(QJsonObject::fromVariantMap(copy.toVariantMap())).toJson(QJsonDocument::Compact));
            if (!registry().updateRequestPayload(kTable, copy.id(), operationId, payload)) {
                qWarning().noquote() << "uploadMeiboRenderSource: render source identity not stored" << copy.id();
                complete(completion, false, QStringLiteral("Failed to persist meibo render source identity"), true);
                return;
            }
            const SyncRegistryRecord row = registry().entry(kTable, copy.id());
            // Equal revisions mean nobody edited the row since the payload was frozen. With the
            // payload frozen at revision 4 and an edit making the row 5, the row is left alone and
            // only the payload keeps the file id.
            if (row.requestRevision == row.localRevision) {
                QuorDBManager::instance().executeInTransaction(
                    QStringLiteral("UPDATE exam_items SET render_source_file_id = :file, render_source_url = :url "
                                   "WHERE id = :id"),
                    {{QStringLiteral("file"), fileId},
                     {QStringLiteral("url"), copy.renderSourceUrl()},
                     {QStringLiteral("id"), copy.id()}});
            }
            if (!self) {
                complete(completion, false, QStringLiteral("Sync handler unavailable"), true);
                return;
            }
            self->syncToRemote(copy, operation, pendingMediaId, operationId, completion);
        },
        [completion](int code, const QString& message) { reportRequestFailure(completion, code, message); });
}

void ExamItemDao::uploadExamMediaToRemote(const ExamItemEntity& entity, const QString& operationId,
                                          QuorDBSyncCompletion completion)
{
    if (!isInsideCacheRoot(entity.itemLocalPath())) {
        qWarning().noquote() << "uploadExamMediaToRemote refused" << entity.id() << kOutsideCacheRoot;
        complete(completion, false, kOutsideCacheRoot, false);
        return;
    }
    // Sent under the item's own operation id, so a repeated upload within one operation carries
    // the same id.
    RestRequest* request = RestApi::uploadFile(cacheFilePath(entity.itemLocalPath()), operationId);
    QPointer<ExamItemDao> self(this);
    whenAnswered(
        request, this,
        [self, entity, operationId, completion](const QJsonObject& reply) {
            if (!isCurrent(entity, operationId)) {
                complete(completion, false, kSuperseded, false);
                return;
            }
            quordb::logPushReply("uploadExamMediaToRemote success", kTable, entity.id(), reply);
            // The request got through and the server declined it, so the same file is not offered
            // again. Transport failures take the other handler, where the code decides.
            if (!isApiSuccess(reply)) {
                const QString messageEn = reply.value(QStringLiteral("messageEn")).toString();
                qInfo().noquote() << "uploadExamMediaToRemote failed" << messageEn;
                complete(completion, false, messageEn, false);
                return;
            }
            const QJsonObject data = reply.value(QStringLiteral("data")).toObject();
            const qint64 fileId = data.value(QStringLiteral("id")).toInteger();
            const QString storagePath = data.value(QStringLiteral("storagePath")).toString();
            // Remembered before the bind: a restart in between binds this
            // file instead of uploading another copy.
            if (fileId >= 1 && self && registry().setPendingMediaId(kTable, entity.id(), fileId)) {
                self->bindExamItemToExam(entity, fileId, storagePath, operationId, completion, 0);
                return;
            }
            // Reached when the reply held no usable file id, when the dao is gone or when the
            // registry could not store the id. Binding without the stored id would leave a restart
            // with no trace of the upload, so the attempt ends and may be repeated.
            complete(completion, false, QStringLiteral("Failed to persist uploaded media identity"), true);
        },
        [completion](int code, const QString& message) {
            qInfo().noquote() << "uploadExamMediaToRemote failed" << message;
            reportRequestFailure(completion, code, message);
        });
}

void ExamItemDao::bindExamItemToExam(const ExamItemEntity& entity, qint64 fileId, const QString& storagePath,
                                     const QString& operationId, QuorDBSyncCompletion completion, int retry)
{
    // Needed here besides the check in syncToRemote(), because a delayed retry calls this method
    // directly and the operation may have been replaced during the wait.
    if (!isCurrent(entity, operationId)) {
        complete(completion, false, kSuperseded, false);
        return;
    }
    // The storage path names the media file: debug level only.
    qInfo().noquote() << "bindExamItemToExam" << entity.id() << fileId << "retry:" << retry;
    qDebug().noquote() << "bindExamItemToExam storage path" << storagePath;
    const qint64 examRemoteId = registry().remoteIdForLocal(QStringLiteral("exams"), entity.examId());
    RestRequest* request = RestApi::createMedia(
        examRemoteId, fileId, entity.name(), directionOf(entity.eyelid()), oculusOf(entity.oculus()),
        entity.tbutCreatedAt(), entity.tbut(), entity.createdAt(), entity.imageMode(), entity.dropoutGrade(),
        entity.isMeiboResult(), parentRemoteIdOf(entity), entity.captureOrientation(), operationId,
        entity.estimatedDropoutPercent(), entity.renderSourceFileId(), entity.resultRenderVersion(),
        entity.sourceType());
    QPointer<ExamItemDao> self(this);
    whenAnswered(
        request, this,
        [self, entity, fileId, storagePath, operationId, completion, retry](const QJsonObject& reply) {
            if (!isCurrent(entity, operationId)) {
                complete(completion, false, kSuperseded, false);
                return;
            }
            quordb::logPushReply("bindMediaToExam success", kTable, entity.id(), reply);
            if (isApiSuccess(reply)) {
                const QJsonObject data = reply.value(QStringLiteral("data")).toObject();
                const qint64 mediaId = data.value(QStringLiteral("id")).toInteger();
                const QString serverSourceType =
                    normalizeExamItemSourceType(data.value(QStringLiteral("sourceType")).toString());
                if (serverSourceType != entity.sourceType()) {
                    // The server made the record but does not keep the
                    // source type. The next attempt binds the same file under
                    // the same operation id, which the server answers with
                    // this very record: no second record is made.
                    qWarning().noquote() << "bindMediaToExam source type refused" << entity.id() << "media" << mediaId
                                         << "sent" << entity.sourceType() << "answered" << serverSourceType;
                    complete(completion, false, QStringLiteral("server does not support media source type"), true);
                    return;
                }
                // Written by apply and read by afterCommit. These are separate lambdas, so they
                // share the flag through a pointer.
                auto changed = std::make_shared<bool>(false);
                const QString id = entity.id();
                QuorDBSyncAcknowledgement acknowledgement;
                // Nothing is stored at this point. The local writes are handed to the completion's
                // receiver, and a false from apply, also when the dao is gone, tells it that they
                // did not go through.
                acknowledgement.apply = [self, entity, fileId, storagePath, operationId, mediaId, data, changed] {
                    return self && self->applyUploadedMedia(entity, fileId, storagePath, operationId, mediaId, data,
                                                            changed);
                };
                // Kept apart from apply so that listeners reading the row find the committed
                // values, and so that the sweep works on cleanup entries that are really stored.
                // The signal is sent only when the row changed; the sweep runs either way.
                acknowledgement.afterCommit = [self, changed, id] {
                    if (self && *changed)
                        emit self->entityUpdated(id);
                    quordb::sweepLocalFileCleanup(AppSettings::instance().cacheRootPath());
                };
                complete(completion, true, QString(), true, acknowledgement);
                return;
            }
            const QString messageCn = reply.value(QStringLiteral("messageCn")).toString();
            // Up to three repeats, after 200, 400 and 600 ms, each with the same file and
            // operation id. A conflict on the fourth request, where retry is 3, falls through to
            // the permanent failure below.
            if (messageCn.contains(QLatin1String("sequence_number")) && retry < 3 && self) {
                const int delay = (retry + 1) * 200;
                qInfo().noquote() << "bindMediaToExam sequence_number conflict, retrying in" << delay << "ms"
                                  << entity.id();
                QPointer<ExamItemDao> dao = self;
                self->scheduleRetry(delay, [dao, entity, fileId, storagePath, operationId, completion, retry] {
                    if (dao)
                        dao->bindExamItemToExam(entity, fileId, storagePath, operationId, completion, retry + 1);
                    else
                        complete(completion, false, QStringLiteral("Sync handler unavailable"), true);
                });
                return;
            }
            qWarning().noquote() << "bindMediaToExam failed permanently, keeping local data" << entity.id()
                                 << messageCn;
            const QString messageEn = reply.value(QStringLiteral("messageEn")).toString();
            // Carries the server's wording in both languages along with the failure, whose own
            // message prefers the Chinese text and falls back to the English one. No apply is set,
            // so row and file stay as they are.
            QuorDBSyncAcknowledgement refusal;
            refusal.replyEnglish = messageEn;
            refusal.replyChinese = messageCn;
            complete(completion, false, messageCn.isEmpty() ? messageEn : messageCn, false, refusal);
        },
        [completion](int code, const QString& message) {
            qInfo().noquote() << "bindMediaToExam failed" << message;
            reportRequestFailure(completion, code, message);
        });
}

// Stores the outcome of a bind: registry first, then the item's row. It returns false at the first
// write that fails, and true without saving when the row already holds the server's values.
bool ExamItemDao::applyUploadedMedia(const ExamItemEntity& entity, qint64 fileId, const QString& storagePath,
                                     const QString& operationId, qint64 mediaId, const QJsonObject& data,
                                     const std::shared_ptr<bool>& changed)
{
    const QString id = entity.id();
    if (!registry().setRemoteId(kTable, id, operationId, mediaId))
        return false;
    // The uploaded file is bound now. An id left here would send a later create of this row
    // straight to the bind with the old file.
    if (!db().executeStatement(
            QStringLiteral("UPDATE sync_registry SET pending_media_id=0 WHERE entity_type='exam_items' AND local_id=:id"),
            {{QStringLiteral("id"), id}}))
        return false;
    // Read afresh because entity is the payload as it was sent. Saving that one would undo edits
    // made to the row since.
    ExamItemEntity stored = findById(id);
    if (stored.id().isEmpty())
        return false;
    const QVariantMap before = stored.toVariantMap();
    const SyncRegistryRecord row = registry().entry(kTable, id);

    const QJsonValue serverPath = data.value(QStringLiteral("storagePath"));
    // The server's path wins, and the one from the upload reply is the fallback. After a resumed
    // attempt that fallback is empty, since the upload happened in an earlier run.
    stored.setItemUrl(serverPath.isString() ? serverPath.toString() : storagePath);
    const qint64 serverFileId = data.value(QStringLiteral("fileId")).toInteger();
    // Prefers the file id the server names in its record. With 0 or no id in the reply, the id
    // that was sent is kept.
    stored.setRemoteFileId(serverFileId >= 1 ? serverFileId : fileId);

    // The render data and creation time only when nobody edited the row
    // since the payload was frozen; an edit is pushed next and keeps its own.
    if (row.requestRevision == row.localRevision) {
        // A reply without this field reads as version 0, so a server that does not echo the
        // version counts as not having taken the render data.
        const int serverVersion = data.value(QStringLiteral("resultRenderVersion")).toInt();
        if (entity.resultRenderVersion() == 1) {
            const qint64 sourceFile = data.value(QStringLiteral("renderSourceFileId")).toInteger();
            if (serverVersion == 1 && sourceFile > 0) {
                stored.setRenderSourceFileId(sourceFile);
                stored.setResultRenderVersion(1);
            } else {
                // The server did not take the render source: the local copy
                // goes and the result continues without one.
                if (!stored.renderSourceLocalPath().isEmpty()
                    && !db().executeStatement(
                        QStringLiteral("INSERT OR IGNORE INTO local_file_cleanup(path) VALUES(:path)"),
                        {{QStringLiteral("path"), stored.renderSourceLocalPath()}}))
                    return false;
                // The local path has been queued for cleanup by now. Clearing it before that would
                // leave the file on disk with nothing pointing to it.
                stored.setRenderSourceFileId(0);
                stored.setRenderSourceLocalPath(QString());
                stored.setRenderSourceUrl(QString());
                stored.setResultRenderVersion(0);
            }
        } else if (entity.resultRenderVersion() == 2) {
            // Version 2 confirmed by the server needs no separate render source, so all three
            // source fields are emptied. Otherwise only the version falls back to 0 and the source
            // fields keep their values.
            if (serverVersion == 2) {
                stored.setRenderSourceFileId(0);
                stored.setRenderSourceLocalPath(QString());
                stored.setRenderSourceUrl(QString());
                stored.setResultRenderVersion(2);
            } else {
                stored.setResultRenderVersion(0);
            }
        }
        const QJsonValue createdAt = data.value(QStringLiteral("createdAt"));
        // Takes over the server's creation time only when it is a string that differs, so a
        // missing field cannot blank the local one.
        if (createdAt.isString() && createdAt.toString() != stored.createdAt())
            stored.setCreatedAt(createdAt.toString());
    }

    // Compares the whole row with the state read above. When nothing differs there is no write,
    // and through the shared flag no update signal either.
    const bool differs = before != stored.toVariantMap();
    if (changed)
        *changed = differs;
    return !differs || saveOrUpdate(stored);
}

// Changes an existing server record without touching its file: an update sends the describing
// fields only, a delete just the id. Both share the reply handling below.
void ExamItemDao::sendUpdateOrDelete(const ExamItemEntity& entity, QuorDBSyncOperation operation,
                                     const QString& operationId, QuorDBSyncCompletion completion)
{
    const qint64 itemRemoteId = registry().remoteIdForLocal(kTable, entity.id());
    RestRequest* request = nullptr;
    if (operation == QuorDBSyncOperation::Update) {
        // A rendered result's grade is part of its image, never sent alone.
        const int degree =
            entity.isMeiboResult() && entity.resultRenderVersion() >= 1 ? -1 : entity.dropoutGrade();
        // A grade of 2 goes out as 2 for an ordinary image but as -1, the column's default, for a
        // result with render version 1 or 2.
        request = RestApi::updateMedia(itemRemoteId, oculusOf(entity.oculus()), directionOf(entity.eyelid()),
                                       entity.tbutCreatedAt(), entity.tbut(), degree, entity.isMeiboResult(),
                                       parentRemoteIdOf(entity), entity.captureOrientation(), 0);
    } else {
        request = RestApi::deleteMedia(itemRemoteId);
    }
    const bool isDelete = operation == QuorDBSyncOperation::Delete;
    // The handlers use only captured values and the registry, so unlike the create steps they need
    // no pointer to the dao.
    whenAnswered(
        request, this,
        [entity, operationId, completion, isDelete](const QJsonObject& reply) {
            if (!isCurrent(entity, operationId)) {
                complete(completion, false, kSuperseded, false);
                return;
            }
            quordb::logPushReply("syncToRemote success", kTable, entity.id(), reply);
            if (isApiSuccess(reply)) {
                complete(completion, true, QString(), true);
                return;
            }
            const QString messageEn = reply.value(QStringLiteral("messageEn")).toString();
            // A record already absent is what a delete wants, so it counts as success; an update
            // gets no such leniency. Both messages are joined so that the wording of either
            // language can be recognised.
            if (isDelete
                && quordb::isRemoteNotFound(kTable, reply.value(QStringLiteral("code")).toInt(),
                                            messageEn + reply.value(QStringLiteral("messageCn")).toString())) {
                complete(completion, true, QString(), false);
                return;
            }
            qInfo().noquote() << "syncToRemote failed" << messageEn;
            complete(completion, false, messageEn, false);
        },
        [entity, operationId, completion, isDelete](int code, const QString& message) {
            if (!isCurrent(entity, operationId)) {
                complete(completion, false, kSuperseded, false);
                return;
            }
            // The same rule for a "not found" that arrives as a failed request instead of a reply.
            // Without it the delete of a record that is already gone would end as a failure.
            if (isDelete && quordb::isRemoteNotFound(kTable, code, message)) {
                complete(completion, true, QString(), false);
                return;
            }
            qInfo().noquote() << "syncToRemote failed" << message;
            reportRequestFailure(completion, code, message);
        });
}
