// The push pass of the sync engine: choosing pending registry rows, freezing
// and dispatching them, checking their parents on the server, applying the
// handlers' completions, the in-flight watchdog and the re-arming of the
// task timer.
#include "sync/QuorDBSyncManager.h"

#include "app/utils/Clock.h"
#include "database/QuorDBManager.h"
#include "database/QuorDBTransactionGuard.h"
#include "database/RemotePushReply.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"
#include "sync/BackgroundScanCoordinator.h"
#include "database/SyncRegistryStore.h"
#include "sync/UnsyncedWork.h"
#include "database/SyncServerReplies.h"

#include <QDebug>
#include <QJsonObject>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <exception>

namespace quordb {

namespace {

// These spellings are repeated as literals in the SQL of pendingWork(), so the two have to change
// together. 'pending_update' has no constant here because operationFor() treats every other status
// as an update.
const QString kPendingCreate = QStringLiteral("pending_create");
const QString kPendingDelete = QStringLiteral("pending_delete");
const QString kSyncing = QStringLiteral("syncing");
const QString kSynced = QStringLiteral("synced");

SyncRegistryStore& registry()
{
    return SyncRegistryStore::instance();
}

// The in-flight sets and maps share this key. runWatchdog() splits it again at the first colon, so
// a local id may hold colons itself: "exams:a:b" gives back "exams" and "a:b".
QString taskKey(const QString& entityType, const QString& localId)
{
    return entityType + QLatin1Char(':') + localId;
}

bool isMediaCreate(const SyncRegistryRecord& record)
{
    // A request status that is already frozen wins over the live status. Before the first freeze
    // it is empty, and the sync status decides which in-flight limit the row counts against.
    const QString effective = record.requestStatus.isEmpty() ? record.syncStatus : record.requestStatus;
    return record.entityType == QLatin1String("exam_items") && effective == kPendingCreate;
}

bool isDeleteRequest(const SyncRegistryRecord& record)
{
    // The confirmed flag counts on its own, so a row whose delete the server already took still
    // finishes as a delete, whatever its request status says.
    return record.requestStatus == kPendingDelete || record.remoteDeleteConfirmed;
}

QuorDBSyncOperation operationFor(const QString& requestStatus)
{
    if (requestStatus == kPendingCreate)
        return QuorDBSyncOperation::Create;
    if (requestStatus == kPendingDelete)
        return QuorDBSyncOperation::Delete;
    return QuorDBSyncOperation::Update;
}

// The status a row returns to when its task ends without success.
QString restoreStatusOf(const SyncRegistryRecord& row)
{
    // A row still in 'syncing' goes back to the status it had before dispatch. Any other current
    // status was set after that, so it is kept rather than overwritten by the older one.
    const QString status = row.syncStatus == kSyncing ? row.previousStatus : row.syncStatus;
    return status.isEmpty() ? kPendingCreate : status;
}

// One text column of one local row, empty when there is none. The table and
// column come from the fixed owner lookups below.
QString localColumn(const char* sql, const QString& id)
{
    // No row, a NULL column and a failed query give the same empty string as an empty id, so
    // callers cannot tell these cases apart. startTask() adds no parent check for an empty id.
    if (id.isEmpty())
        return QString();
    quordb::KeptQuery query =
        QuorDBManager::instance().executeKeptQuery(QString::fromLatin1(sql), {{QStringLiteral("id"), id}});
    return query.isActive() && query.next() ? query.value(0).toString() : QString();
}

QString patientOfExam(const QString& examId)
{
    return localColumn("SELECT patient_id FROM exams WHERE id = :id", examId);
}

// A row that goes to 'error' stays there until a local change or the next
// opening of the cache: say so where support will look.
void markError(const QString& entityType, const QString& localId, const QString& message)
{
    registry().markError(entityType, localId, message);
    qWarning().noquote() << "Sync record stays in error:" << entityType << localId;
}

// What one read of the pending rows of the current owner and data version
// tells a pass: whether any is due now (no retry time, or one that has
// passed), and the earliest retry time still to come.
struct PendingWork
{
    bool due = false;
    QDateTime nextRetry;
};

// One read through the partial index of pending rows. A failed read counts
// as work due, so that the full pass decides.
PendingWork pendingWork()
{
    PendingWork work;
    const SyncRegistryStore& store = registry();
    const QString now = SyncRegistryStore::storedRetryTime(utils::Clock::now());
    // Example at 12:00 with one row without a retry time and one set for 12:05: MAX gives 1 and
    // MIN gives 12:05. With no pending rows the aggregates still return one row, holding two
    // NULLs, which reads as nothing due and no retry time.
    quordb::KeptQuery query = QuorDBManager::instance().executeKeptQuery(
        QStringLiteral("SELECT MAX(COALESCE(next_retry_at, '') = '' OR next_retry_at <= :now), MIN(CASE WHEN "
                       "next_retry_at > :now THEN next_retry_at END) FROM sync_registry WHERE sync_status IN "
                       "('pending_create','pending_update','pending_delete') AND owner_uid = :owner_uid AND "
                       "data_version = :data_version"),
        {{QStringLiteral("now"), now},
         {QStringLiteral("owner_uid"), store.ownerUid()},
         {QStringLiteral("data_version"), store.dataVersion()}});
    if (!query.isActive() || query.lastError().isValid() || !query.next()) {
        work.due = true;
        return work;
    }
    work.due = query.value(0).toInt() != 0;
    if (!query.value(1).isNull()) {
        const QDateTime time = QDateTime::fromString(query.value(1).toString(), Qt::ISODate);
        // A time that cannot be parsed becomes an invalid QDateTime, which scheduleNextPass()
        // skips just as it does when there is no retry to come.
        work.nextRetry = time.isValid() ? time.toLocalTime() : QDateTime();
    }
    return work;
}

}  // namespace

// pushLoop() walks this list as a ring, with m_nextTypeIndex as the position in it. A type listed
// here without a registered sync handler is skipped there.
QStringList QuorDBSyncManager::pushedEntityTypes()
{
    return {QStringLiteral("patients"),  QStringLiteral("exams"),     QStringLiteral("exam_items"),
            QStringLiteral("favorites"), QStringLiteral("templates"), QStringLiteral("hospital_info")};
}

// True from the moment pushLoop() picks the row until forgetTask(), so it covers the parent checks
// as well as the handler's own request.
bool QuorDBSyncManager::isTaskInFlight(const QString& entityType, const QString& localId) const
{
    return m_inFlight.contains(taskKey(entityType, localId));
}

// The four containers must lose the key together. A key left in m_inFlight would keep the row from
// being picked again, and a token left behind would let a late reply complete a task that has
// already ended.
void QuorDBSyncManager::forgetTask(const QString& key)
{
    m_inFlight.remove(key);
    m_mediaInFlight.remove(key);
    m_inFlightSince.remove(key);
    m_requestTokens.remove(key);
}

// Replies still on their way find no token afterwards and are ignored. The registry rows are not
// touched here.
void QuorDBSyncManager::clearInFlight()
{
    m_inFlight.clear();
    m_mediaInFlight.clear();
    m_inFlightSince.clear();
    m_requestTokens.clear();
}

// ---------------------------------------------------------------------------
// The pass

void QuorDBSyncManager::processTasks()
{
    // A call made from inside a running pass, for instance by a slot on entitySynced, returns at
    // once. It need not arm the timer, because the outer call does so when its pass ends.
    if (m_passRunning || !m_cacheReady)
        return;
    m_taskTimer.stop();
    m_passRunning = true;
    // Unset means that this pass has read no retry time, and scheduleNextPass() then asks the
    // store itself.
    m_passNextRetry.reset();
    runPass();
    m_passRunning = false;
    scheduleNextPass();
}

void QuorDBSyncManager::runPass()
{
    // These three steps run while offline too, so timed-out tasks are released without a
    // connection. Everything after the next test needs the server.
    runWatchdog();
    runHealthCheck();
    runDuplicateImportCheck();
    if (!m_online || !m_cacheReady)
        return;
    // While writes are blocked, the pass does nothing beyond asking for the data version and
    // trying the switch: no push and no scan.
    if (m_writesBlocked) {
        requestDataVersion(false);
        switchDataGeneration();
        return;
    }
    // A true result ends the pass before any row is frozen or sent.
    if (requestDataVersion(false))
        return;
    pushLoop();
    if (!m_cacheReady)
        return;
    switchDataGeneration();
    // The flag is read again after each larger step, because the cache may have stopped being
    // ready since processTasks() tested it.
    if (m_cacheReady)
        runScanStep();
}

void QuorDBSyncManager::pushLoop()
{
    // Most passes have nothing to push: one read says so, instead of a batch
    // read per kind, and leaves the next retry time to the re-arming.
    const PendingWork work = pendingWork();
    if (!work.due) {
        // Even an invalid time is stored here. It means that the read found no retry to come,
        // which spares scheduleNextPass() a second query.
        m_passNextRetry = work.nextRetry;
        return;
    }
    const QStringList order = pushedEntityTypes();
    const int typeCount = int(order.size());
    // Counts the kinds in a row that started nothing, so the loop ends after one full round
    // without a start. If only the first of six kinds has one row to send, it is visited, the
    // count returns to 0, and six more visits end the loop.
    int idle = 0;
    while (idle < typeCount && m_cacheReady) {
        const QString type = order.at(m_nextTypeIndex % typeCount);
        // The position is a member and outlives the pass, so the next pass goes on with the
        // following kind instead of starting again at the head of the list.
        m_nextTypeIndex = (m_nextTypeIndex + 1) % typeCount;
        ++idle;
        if (!m_syncHandlers.contains(type))
            continue;
        // Media creates have a limit of their own, so a full set of them does not hold back other
        // rows, or the reverse. An exam_items row that is not a create counts as ordinary, which
        // is why this kind can be open under either limit.
        const bool mediaAllowed =
            type == QLatin1String("exam_items") && m_mediaInFlight.size() < kMaxMediaCreatesInFlight;
        const bool othersAllowed = ordinaryInFlight() < kMaxOrdinaryInFlight;
        if (!mediaAllowed && !othersAllowed)
            continue;

        const QList<SyncRegistryRecord> batch = registry().pendingBatch(type, mediaAllowed, othersAllowed);
        for (const SyncRegistryRecord& candidate : batch) {
            const bool media = isMediaCreate(candidate);
            // One batch can mix media creates and ordinary rows, so the limit is tested for each
            // candidate: a full limit skips that row while a later one of the other sort may still
            // start.
            if (media ? m_mediaInFlight.size() >= kMaxMediaCreatesInFlight
                      : ordinaryInFlight() >= kMaxOrdinaryInFlight)
                continue;
            const QString key = taskKey(candidate.entityType, candidate.localId);
            if (m_inFlight.contains(key))
                continue;
            if (!registry().isDispatchable(candidate.entityType, candidate.localId))
                continue;
            const QString operationId = registry().operationId(candidate.entityType, candidate.localId);
            if (operationId.isEmpty()) {
                markError(candidate.entityType, candidate.localId,
                          QStringLiteral("Failed to create stable operation id"));
                emit entitySynced(candidate.entityType, candidate.localId, false);
                continue;
            }
            const PayloadBuilder builder = m_payloadBuilders.value(type);
            const QString payload = builder ? builder(candidate.localId) : QStringLiteral("{}");
            // The payload is frozen before the row is marked as syncing. If either step fails, the
            // row is passed over with nothing in the in-flight containers to undo.
            if (!registry().freezeRequestPayload(type, candidate.localId, payload))
                continue;
            // The batch copy is older than the operation id and the freeze. The task carries this
            // fresh copy, whose operationId and requestStatus the later checks and operationFor()
            // rely on.
            const SyncRegistryRecord record = registry().entry(type, candidate.localId);
            if (!registry().markSyncing(candidate.entityType, candidate.localId))
                continue;

            // All bookkeeping has to be in place before startTask(), which can finish the task
            // within the call, for example when a parent has no remote id. Keys inserted
            // afterwards would stay behind and block the row until the watchdog ran.
            m_inFlight.insert(key);
            if (media)
                m_mediaInFlight.insert(key);
            m_inFlightSince.insert(key, utils::Clock::now());
            // The token marks this one attempt. The operation id cannot do that, since it is meant
            // to stay stable when the same request is retried.
            m_requestTokens.insert(key, QUuid::createUuid().toString(QUuid::WithoutBraces));
            startTask(record);
            idle = 0;
            // One start per visit, then the next kind gets its turn, so a long batch of one kind
            // cannot take all the slots first.
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// Dispatch of one task

void QuorDBSyncManager::startTask(const SyncRegistryRecord& record)
{
    // A delete goes out without parent checks, so a missing parent does not hold it up.
    if (isDeleteRequest(record)) {
        dispatchTask(record);
        return;
    }
    // Kinds that match no branch below keep both ids empty. Their parent list is then empty, and
    // verifyParents() dispatches them straight away.
    QString patientId;
    QString examId;
    if (record.entityType == QLatin1String("exams")) {
        patientId = patientOfExam(record.localId);
    } else if (record.entityType == QLatin1String("exam_items")) {
        examId = localColumn("SELECT exam_id FROM exam_items WHERE id = :id", record.localId);
        patientId = patientOfExam(examId);
    } else if (record.entityType == QLatin1String("favorites")) {
        examId = localColumn("SELECT exam_id FROM favorites WHERE id = :id", record.localId);
        patientId = patientOfExam(examId);
    }

    QList<ParentReference> parents;
    // The patient comes before the exam, so when both are gone on the server it is the patient's
    // absence that failParentCheck() handles.
    const QList<QPair<QString, QString>> owners{{QStringLiteral("patients"), patientId},
                                                {QStringLiteral("exams"), examId}};
    for (const auto& [type, localId] : owners) {
        if (localId.isEmpty())
            continue;
        const qint64 remoteId = registry().remoteIdForLocal(type, localId);
        // The parent has no server id yet. The task ends as a retryable failure, which gives the
        // parent time to be pushed first.
        if (remoteId < 1) {
            completeTask(record, false, QStringLiteral("Parent identity unavailable"), true, {});
            return;
        }
        parents.append({type, localId, remoteId, QStringLiteral("/api/v1/%1/%2").arg(type).arg(remoteId)});
    }
    verifyParents(record, parents, 0);
}

void QuorDBSyncManager::verifyParents(const SyncRegistryRecord& record, const QList<ParentReference>& parents,
                                      int index)
{
    // Runs again before each parent and before the dispatch, because the row may have changed
    // while the previous reply was awaited.
    if (!registry().isOperationCurrent(record.entityType, record.localId, record.operationId)) {
        completeTask(record, false, QStringLiteral("Request superseded"), false, {});
        return;
    }
    if (index >= parents.size()) {
        dispatchTask(record);
        return;
    }
    const ParentReference parent = parents.at(index);
    const QString key = taskKey(record.entityType, record.localId);
    const QString token = m_requestTokens.value(key);
    RestRequest* request = RestBuilder::instance().createRequest();
    request->setTimeout(m_timing.parentCheckTimeoutMs);
    // Looking up a missing key yields an empty string, so without the isEmpty() test an empty
    // captured token would match a task that no longer exists.
    const auto stillOurs = [this, key, token] { return !token.isEmpty() && m_requestTokens.value(key) == token; };
    connect(request, &RestRequest::success, this,
            [this, request, record, parents, index, parent, stillOurs](const QJsonDocument& document) {
                // The request is released before the token test, so replies to abandoned tasks
                // free theirs too. Deletion is deferred because the request is still emitting this
                // signal.
                request->deleteLater();
                if (!stillOurs())
                    return;
                const QJsonObject reply = document.object();
                // A request that succeeded as transport can still carry a refusal in its body.
                // That code takes the same path as a failed request.
                if (isApiSuccess(reply)) {
                    verifyParents(record, parents, index + 1);
                    return;
                }
                failParentCheck(record, parent, reply.value(QStringLiteral("code")).toInt(),
                                readResponseMessage(reply, QStringLiteral("Invalid parent response")));
            });
    connect(request, &RestRequest::failed, this,
            [this, request, record, parent, stillOurs](int code, const QString& message) {
                request->deleteLater();
                if (stillOurs())
                    failParentCheck(record, parent, code, message);
            });
    request->get(parent.path);
}

void QuorDBSyncManager::failParentCheck(const SyncRegistryRecord& record, const ParentReference& parent, int code,
                                        const QString& message)
{
    if (isRemoteNotFound(parent.entityType, code, message)) {
        // The parent is gone on the server, and the record being pushed can
        // never reach it there: its own request is not work worth keeping
        // the parent for. The parent's local copy goes, and the record with
        // it, unless the parent or something else below it still holds
        // local work the server never got; that is never thrown away here,
        // and the record's push then fails for good.
        const PurgeHandler purge = m_purgeHandlers.value(parent.entityType);
        bool failed = false;
        // The tests run in order and stop at the first reason to keep. A parent now mapped to
        // another remote id is kept, because the server's answer was about the old id. The record
        // itself is passed along so that its own pending push does not count as a reason.
        const bool keep = !purge
                          || registry().remoteIdForLocal(parent.entityType, parent.localId) != parent.remoteId
                          || hasUnsyncedWork(parent.entityType, parent.localId, failed, record.entityType,
                                             record.localId);
        if (!keep && purge(parent.localId)) {
            emit entitySynced(parent.entityType, parent.localId, true);
            // The purge took the record with it, so its task is done. A
            // record that somehow survived its parent must not pass for
            // synced: it fails like any refused push.
            const bool goneWithParent =
                !registry().isOperationCurrent(record.entityType, record.localId, record.operationId);
            // When the record went with its parent, completeTask() stops at its own
            // isOperationCurrent() test: it forgets the task and calls armNow(), without writing
            // to the registry or emitting entitySynced for the record.
            completeTask(record, goneWithParent, goneWithParent ? QString() : message, false, {});
            return;
        }
        qWarning().noquote() << "Sync parent gone on the server is kept (local work below it, or no purge):"
                             << parent.entityType << parent.localId;
        completeTask(record, false, message, false, {});
        return;
    }
    completeTask(record, false, message, isRetryablePushCode(code), {});
}

void QuorDBSyncManager::dispatchTask(const SyncRegistryRecord& record)
{
    const QString key = taskKey(record.entityType, record.localId);
    const SyncHandler handler = m_syncHandlers.value(record.entityType);
    // pushLoop() already skips kinds without a handler, so this matters when the handler is
    // missing by the time the parent checks are done.
    if (!handler) {
        forgetTask(key);
        markError(record.entityType, record.localId, QStringLiteral("No handler"));
        emit entitySynced(record.entityType, record.localId, false);
        return;
    }
    const QuorDBSyncOperation operation = operationFor(record.requestStatus);
    const QString token = m_requestTokens.value(key);
    // Nothing is left to send: the server has already confirmed the delete, or the row never had a
    // remote id. Ending it as a success lets completeTask() do the local purge.
    if (record.remoteDeleteConfirmed || (operation == QuorDBSyncOperation::Delete && record.remoteId < 1)) {
        completeTask(record, true, QString(), false, {});
        return;
    }

    // A handler may hold the completion longer than this object lives. The guarded pointer turns
    // such a call into a no-op.
    const QPointer<QuorDBSyncManager> self(this);
    const QuorDBSyncCompletion completion = [self, record, key, token](bool success, const QString& message,
                                                                         bool retryable,
                                                                         const QuorDBSyncAcknowledgement& ack) {
        // Only the first call of the task's current request counts: a
        // completed, timed-out or abandoned task has no token any more.
        if (!self || token.isEmpty() || self->m_requestTokens.value(key) != token)
            return;
        self->completeTask(record, success, message, retryable, ack);
    };
    try {
        handler(record.localId, operation, record.pendingMediaId, record.operationId, completion);
    } catch (const std::exception& e) {
        // Goes through the same token test as a normal reply. If the handler had already reported
        // before it threw, this second call changes nothing.
        completion(false, QStringLiteral("Exception: %1").arg(QString::fromLocal8Bit(e.what())), true, {});
    } catch (...) {
        completion(false, QStringLiteral("Unknown exception"), true, {});
    }
}

// ---------------------------------------------------------------------------
// Completion of one task

void QuorDBSyncManager::parkInError(const SyncRegistryRecord& record, const QString& restoreStatus,
                                    const QString& message)
{
    // Keeps the status to return to in the row itself, since markError() is given only the
    // message.
    QuorDBManager::instance().executeInTransaction(
        QStringLiteral("UPDATE sync_registry SET previous_status = :status WHERE entity_type = :entity_type AND "
                       "local_id = :local_id"),
        {{QStringLiteral("status"), restoreStatus},
         {QStringLiteral("entity_type"), record.entityType},
         {QStringLiteral("local_id"), record.localId}});
    markError(record.entityType, record.localId, message);
}

void QuorDBSyncManager::completeTask(const SyncRegistryRecord& record, bool success, const QString& message,
                                     bool retryable, const QuorDBSyncAcknowledgement& acknowledgement)
{
    const QString key = taskKey(record.entityType, record.localId);
    // Comes first, so that every path below leaves the slot free and a second completion of the
    // same attempt finds no token.
    forgetTask(key);
    if (!registry().isOperationCurrent(record.entityType, record.localId, record.operationId)) {
        armNow();
        return;
    }
    // The row is read again because its status may have changed since dispatch, while `record`
    // still describes what was sent.
    const SyncRegistryRecord row = registry().entry(record.entityType, record.localId);
    const QString restoreStatus = restoreStatusOf(row);

    bool result = false;
    if (success && isDeleteRequest(record)) {
        const PurgeHandler purge = m_purgeHandlers.value(record.entityType);
        // The confirmation is stored before the purge. If the purge then fails, the row is retried
        // as a delete, and dispatchTask() skips the request once remoteDeleteConfirmed is set.
        result = registry().confirmRemoteDelete(record) && purge && purge(record.localId);
        if (!result)
            registry().scheduleRetry(record.entityType, record.localId, kPendingDelete, true);
    } else if (success) {
        bool acknowledged = false;
        {
            QuorDBTransactionGuard guard;
            // The handler's local changes and the acknowledgement are committed together or not at
            // all. A handler may leave apply empty, in which case only the acknowledgement is
            // written.
            acknowledged = guard.isActive() && (!acknowledgement.apply || acknowledgement.apply())
                           && registry().acknowledge(record) && guard.commit();
            if (!acknowledged)
                guard.rollback();
        }
        if (acknowledged) {
            invalidateRemoteReads();
            // Runs after the transaction has been committed and its guard is gone, so it can count
            // on the stored result.
            if (acknowledgement.afterCommit)
                acknowledgement.afterCommit();
            if (registry().syncStatus(record.entityType, record.localId) != kSynced) {
                // Edited while the request was under way: the next pass
                // sends the change.
                QTimer::singleShot(0, this, &QuorDBSyncManager::processTasks);
                return;
            }
            result = true;
        } else if (record.retryCount >= kMaxCountedRetries) {
            // The server took the request but its answer cannot be recorded
            // (say, a reply without the new id). Sending the same request
            // again and again would never end; like any other failure it
            // stops at the retry limit.
            parkInError(record, restoreStatus, QStringLiteral("Acknowledgement failed"));
        } else {
            registry().scheduleRetry(record.entityType, record.localId, restoreStatus, true);
        }
    } else if (retryable && (isMediaCapabilityError(message) || record.retryCount < kMaxCountedRetries)) {
        registry().scheduleRetry(record.entityType, record.localId, restoreStatus, !isMediaCapabilityError(message));
    } else {
        parkInError(record, restoreStatus, message);
        // A retryable error that ran out of attempts is parked as well, but is not reported as a
        // refusal.
        if (!retryable) {
            // Refused for good: the record would otherwise wait unsent for
            // ever without anyone knowing.
            const QString told = record.entityType + QLatin1Char('|') + record.localId + QLatin1Char('|') + message;
            // The message is part of the key: the same refusal of a record is reported once, while
            // a refusal with a different message is reported again.
            if (!m_refusalsTold.contains(told)) {
                m_refusalsTold.insert(told);
                m_refusedPushes.append({record.entityType, record.localId, message, acknowledgement.replyEnglish,
                                        acknowledgement.replyChinese});
                emit pushRefused();
            }
        }
    }

    // The result is also false when a retry has merely been scheduled, so false does not mean that
    // the row is in error.
    emit entitySynced(record.entityType, record.localId, result);
    QTimer::singleShot(0, this, &QuorDBSyncManager::processTasks);
}

// ---------------------------------------------------------------------------
// Watchdog and timer

void QuorDBSyncManager::runWatchdog()
{
    if (m_inFlightSince.isEmpty())
        return;
    const QDateTime now = utils::Clock::now();
    QStringList expired;
    // Expired keys are collected first because forgetTask() removes them from this very map, which
    // would invalidate the iterator. The comparison is strict: with a limit of 60 seconds, a task
    // expires at 61 whole seconds.
    for (auto it = m_inFlightSince.cbegin(); it != m_inFlightSince.cend(); ++it) {
        if (it.value().secsTo(now) > m_timing.taskTimeoutSeconds)
            expired.append(it.key());
    }
    for (const QString& key : std::as_const(expired)) {
        // Entity types never hold ':'; the rest of the key is the local id.
        const qsizetype colon = key.indexOf(QLatin1Char(':'));
        const QString entityType = key.left(colon);
        const QString localId = key.mid(colon + 1);
        // Dropping the token before the row is rescheduled makes a reply that still arrives count
        // for nothing.
        forgetTask(key);
        if (colon <= 0 || localId.isEmpty())
            continue;
        const SyncRegistryRecord row = registry().entry(entityType, localId);
        if (row.retryCount >= kMaxCountedRetries)
            markError(entityType, localId, QStringLiteral("Task timeout"));
        else
            registry().scheduleRetry(entityType, localId, restoreStatusOf(row), true);
        emit entitySynced(entityType, localId, false);
    }
}

void QuorDBSyncManager::scheduleNextPass()
{
    if (!m_cacheReady)
        return;
    const qint64 now = utils::Clock::nowMs();
    const qint64 minimum = m_timing.minPassDelayMs;
    // Starts from the longest wait; each source below can shorten it. Work that is waiting for a
    // reply adds no time of its own.
    qint64 delay = m_timing.maxPassDelayMs;
    if (!m_healthCheckInFlight)
        delay = qBound(minimum, m_lastHealthCheckAt + m_timing.healthIntervalMs - now, qint64(m_timing.maxPassDelayMs));
    if (m_online) {
        if (!m_dataVersionRequestInFlight)
            delay = qMin(delay, qMax(minimum, m_nextDataVersionCheckAt - now));
        if (!m_writesBlocked && m_dataVersionVerified) {
            const QDateTime retry = m_passNextRetry ? *m_passNextRetry : registry().earliestRetryTime();
            // A retry time that has already passed gives a negative distance and is raised to the
            // minimum too, so overdue rows cannot make the timer spin without a pause.
            if (retry.isValid())
                delay = qMin(delay, qMax(minimum, utils::Clock::now().msecsTo(retry)));
            if (!m_scanCoordinator->isBusy())
                delay = qMin(delay, qMax(minimum, m_nextScanAt - now));
        }
    }
    // A running timer is only ever shortened: with 200 ms left and a delay of 5000 it is kept,
    // with the figures swapped it is restarted. An earlier wake-up requested during the pass
    // therefore survives.
    if (!m_taskTimer.isActive() || m_taskTimer.remainingTime() > delay)
        m_taskTimer.start(int(qMax<qint64>(delay, 0)));
}

}  // namespace quordb
