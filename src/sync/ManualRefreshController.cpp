/*
 * Refreshes are built from two layers. The batch layer gives each controller one running and one
 * waiting batch, spaces the starts, limits how long a run may take and answers the callers. The
 * read layer walks a list of registry snapshots one record at a time, pulls each from the server
 * and purges those reported gone. The layers meet in two functions handed to the work: isCurrent,
 * asked again as replies arrive, and done, which ends the run. State of a run lives in a shared
 * Read that the pending callbacks keep alive.
 */
#include "sync/ManualRefreshController.h"

#include "app/GlobalConfig.h"
#include "database/ExamDao.h"
#include "database/ExamItemDao.h"
#include "database/PatientDao.h"
#include "database/QuorDBManager.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"
#include "sync/BackgroundScanCoordinator.h"
#include "sync/QuorDBSyncManager.h"
#include "database/SyncRegistryStore.h"
#include "sync/UnsyncedWork.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

namespace {

// Both controllers use this one set. Steps look their function up when they need it, so sources
// replaced during a refresh apply from its next step on.
ManualRefreshSources& storedSources()
{
    static ManualRefreshSources sources;
    return sources;
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// The state of one run of a refresh, shared by the steps of the run.
struct Read
{
    // Login, server and database identity when the run began; once the current key differs, the
    // run is over.
    QString context;
    ManualRefreshController::IsCurrent isCurrent;
    // Emptied by finish(), so a second answer goes nowhere.
    ManualRefreshController::Done done;
    // Registry rows taken before their records are pulled. purgeGoneRecord compares them with the
    // rows of that moment to notice edits made meanwhile.
    QList<SyncRegistryRecord> snapshots;
    int nextIndex = 0;
    qint64 patientRemoteId = 0;
    // Tells next() what the snapshots are: exams when true, patients when false.
    bool examMode = false;
    QSet<qint64> seenExamIds;
    QString patientId;
};
using ReadPtr = std::shared_ptr<Read>;

std::shared_ptr<Read> newRead(ManualRefreshController::IsCurrent isCurrent, ManualRefreshController::Done done)
{
    auto read = std::make_shared<Read>();
    read->context = ManualRefreshController::refreshContextKey();
    read->isCurrent = std::move(isCurrent);
    read->done = std::move(done);
    return read;
}

// An empty isCurrent counts as ended. Besides the batch's own view, a new login or database, or an
// engine that no longer allows remote reads, ends the run too.
bool isStillCurrent(const Read& read)
{
    return read.isCurrent && read.isCurrent() && ManualRefreshController::refreshContextKey() == read.context
           && quordb::QuorDBSyncManager::instance().remoteReadsAllowed();
}

ManualRefreshSources::IsCurrent currentOf(const ReadPtr& read)
{
    return [read] { return isStillCurrent(*read); };
}

// Takes the callback out before calling it, so only the first answer counts. A success is turned
// into false when the run is no longer current.
void finish(const ReadPtr& read, bool ok)
{
    if (!read->done)
        return;
    const ManualRefreshController::Done done = std::exchange(read->done, ManualRefreshController::Done());
    done(ok && isStillCurrent(*read));
}

void next(const ReadPtr& read);

void onItemDone(const ReadPtr& read, bool ok)
{
    // The first failing record ends the whole refresh; the records after it are not read.
    if (!ok) {
        finish(read, false);
        return;
    }
    // The next record on the next turn of the event loop, so long lists do
    // not nest calls.
    QTimer::singleShot(0, &ManualRefreshController::instance(), [read] { next(read); });
}

// Re-reads one patient by its server id; answers through `then`.
void refreshPatient(const ReadPtr& read, const SyncRegistryRecord& snapshot, std::function<void(bool)> then)
{
    if (!isStillCurrent(*read)) {
        then(false);
        return;
    }
    if (snapshot.remoteId <= 0) {
        then(true);  // not on the server yet
        return;
    }
    const auto& pull = storedSources().pullPatient;
    if (!pull) {
        then(false);
        return;
    }
    pull(
        snapshot.remoteId, 0,
        [read, snapshot, then](quordb::RemoteScanDetailResult result) {
            // The order matters: the run is checked first, so nothing is purged for a run that has
            // ended. A patient the server no longer has counts as success when the purge succeeds
            // or decides to keep the record.
            then(isStillCurrent(*read)
                 && (result == quordb::RemoteScanDetailResult::Applied
                     || (result == quordb::RemoteScanDetailResult::NotFound
                         && ManualRefreshController::purgeGoneRecord(snapshot))));
        },
        currentOf(read));
}

// Compares the exam's synced items with the server's media list and removes
// the items the server no longer has.
void refreshExamMedia(const ReadPtr& read, const SyncRegistryRecord& exam, std::function<void(bool)> then)
{
    SyncRegistryStore& registry = SyncRegistryStore::instance();
    QSqlQuery query = quordb::QuorDBManager::instance().executeQuery(
        QStringLiteral("SELECT id FROM exam_items WHERE exam_id=:id AND is_deleted=0"),
        {{QStringLiteral("id"), exam.localId}});
    // A failed query must not pass for an exam without items, which would answer true below.
    if (!query.isActive() || query.lastError().isValid()) {
        then(false);
        return;
    }
    QList<SyncRegistryRecord> items;
    while (query.next()) {
        const SyncRegistryRecord item = registry.entry(QStringLiteral("exam_items"), query.value(0).toString());
        // Items without a server id are left out: they cannot appear in the server's list and
        // would be taken for gone.
        if (item.remoteId > 0)
            items.append(item);
    }
    if (items.isEmpty()) {
        then(true);
        return;
    }
    // Remembered before the request, so that a list requested before the remote reads were
    // invalidated is not used to delete anything.
    const quint64 epoch = quordb::QuorDBSyncManager::instance().remoteReadsEpoch();
    RestRequest* request = RestBuilder::instance().createRequest(&ManualRefreshController::instance());
    request->setTimeout(quordb::BackgroundScanCoordinator::kRequestTimeoutMs);
    QObject::connect(request, &RestRequest::failed, request, [request, then](int, const QString&) {
        request->deleteLater();
        then(false);
    });
    const auto onSuccess = [request, read, exam, items, epoch, then](const QJsonDocument& document) {
        request->deleteLater();
        QSet<qint64> media;
        // The list decides what is deleted, so all of this must hold first: the run and the
        // session are current, the answer reports success and parses, and the exam still has the
        // server id that was asked for.
        const bool valid = isStillCurrent(*read) && request->isContextValid()
                           && quordb::QuorDBSyncManager::instance().remoteReadsEpoch() == epoch
                           && isApiSuccess(document.object())
                           && quordb::BackgroundScanCoordinator::parseIdSet(
                               document.object().value(QStringLiteral("data")).toObject(), QStringLiteral("media"),
                               media)
                           && SyncRegistryStore::instance().remoteIdForLocal(QStringLiteral("exams"), exam.localId)
                                  == exam.remoteId;
        if (!valid) {
            then(false);
            return;
        }
        for (const SyncRegistryRecord& item : items) {
            // Asked again for each item, so a run that ends midway removes nothing more. Items
            // already purged stay purged.
            if (!isStillCurrent(*read)) {
                then(false);
                return;
            }
            // With local items 11, 12 and 13 and a server list of 11 and 13, only 12 reaches the
            // purge.
            if (media.contains(item.remoteId))
                continue;
            if (!ManualRefreshController::purgeGoneRecord(item)) {
                then(false);
                return;
            }
        }
        then(true);
    };
    // Connected before get() starts the request, so no answer can come before its handler.
    QObject::connect(request, &RestRequest::success, request, onSuccess);
    request->get(QStringLiteral("/api/v1/media?examId=%1").arg(exam.remoteId));
}

// Takes one snapshot per call. With three snapshots the index goes 0, 1, 2, and the fourth call
// finds 3 >= 3 and ends the run with true; an empty list ends that way at once.
void next(const ReadPtr& read)
{
    if (!isStillCurrent(*read)) {
        finish(read, false);
        return;
    }
    if (read->nextIndex >= read->snapshots.size()) {
        finish(read, true);
        return;
    }
    const SyncRegistryRecord snapshot = read->snapshots.at(read->nextIndex++);
    if (!read->examMode) {
        refreshPatient(read, snapshot, [read](bool ok) { onItemDone(read, ok); });
        return;
    }
    // An exam that was never uploaded has nothing to pull and does not fail the refresh.
    if (snapshot.remoteId <= 0) {
        onItemDone(read, true);
        return;
    }
    const auto& pull = storedSources().pullExam;
    if (!pull) {
        finish(read, false);
        return;
    }
    pull(
        snapshot.remoteId, read->patientRemoteId, 0,
        [read, snapshot](quordb::RemoteScanDetailResult result) {
            if (!isStillCurrent(*read)) {
                finish(read, false);
                return;
            }
            // The media of a gone exam are not compared: the exam is either purged or kept because
            // of local changes, and both count as success.
            if (result == quordb::RemoteScanDetailResult::NotFound) {
                onItemDone(read, ManualRefreshController::purgeGoneRecord(snapshot));
            } else if (result == quordb::RemoteScanDetailResult::Applied) {
                refreshExamMedia(read, snapshot, [read](bool ok) { onItemDone(read, ok); });
            } else {
                finish(read, false);
            }
        },
        currentOf(read));
}

// Reads the exam pages in sequence, each reply asking for the next. With three pages, 1 and 2 are
// below the total and continue; page 3 falls through to the local list.
void pullExamsPage(const ReadPtr& read, int page)
{
    const auto& pull = storedSources().pullPatientExams;
    if (!isStillCurrent(*read) || !pull) {
        finish(read, false);
        return;
    }
    pull(
        read->patientRemoteId, page, 100, 0,
        [read, page](const quordb::RemoteScanPage& result) {
            if (!result.valid || !isStillCurrent(*read)) {
                finish(read, false);
                return;
            }
            for (const qint64 id : result.ids) {
                // An exam on two pages: the list shifted under the refresh.
                if (read->seenExamIds.contains(id)) {
                    finish(read, false);
                    return;
                }
                read->seenExamIds.insert(id);
            }
            if (page < result.totalPages) {
                pullExamsPage(read, page + 1);
                return;
            }
            // Read only after the last page, and from local storage, so it also holds exams that
            // no page named. Those are pulled singly by next(), which is how exams gone from the
            // server are found.
            QStringList examIds;
            const auto& list = storedSources().listPatientExams;
            if (!list || !list(read->patientId, examIds)) {
                finish(read, false);
                return;
            }
            for (const QString& id : std::as_const(examIds))
                read->snapshots.append(SyncRegistryStore::instance().entry(QStringLiteral("exams"), id));
            next(read);
        },
        currentOf(read));
}

}  // namespace

// One key's refresh together with the callers waiting for it. Scheduled timers and run callbacks
// share it, so it can outlive its place in m_current.
struct ManualRefreshController::Batch
{
    QString key;
    Work work;
    QList<Callback> callbacks;
    // Cleared when another key supersedes the batch or when it ends. From then on nobody can join
    // and isCurrent answers false.
    bool open = true;
    bool rerunRequested = false;
    // Set once and not cleared again, which limits a batch to two runs.
    bool rerunScheduled = false;
    bool finished = false;
    bool timerPending = false;
    // Lets a late done() or watchdog of the first run be told from the second run.
    int runNumber = 0;
};

ManualRefreshController::ManualRefreshController(QObject* parent)
    : QObject(parent)
{
}

ManualRefreshController::~ManualRefreshController() = default;

ManualRefreshController& ManualRefreshController::instance()
{
    return controllers(0);
}

ManualRefreshController& ManualRefreshController::patientListController()
{
    return controllers(1);
}

// Zero selects the exam controller, any other value the patient-list one.
ManualRefreshController& ManualRefreshController::controllers(int which)
{
    // Both are made together on first use and destroyed together at exit.
    struct Pair
    {
        ManualRefreshController exams;
        ManualRefreshController patients;
    };
    static Pair pair;
    return which == 0 ? pair.exams : pair.patients;
}

void ManualRefreshController::setSources(ManualRefreshSources sources)
{
    storedSources() = std::move(sources);
}

const ManualRefreshSources& ManualRefreshController::sources()
{
    return storedSources();
}

void ManualRefreshController::setTiming(const Timing& timing)
{
    instance().m_timing = timing;
    patientListController().m_timing = timing;
}

QString ManualRefreshController::refreshContextKey()
{
    const UserAccount user = GlobalConfig::instance().currentUserAccount();
    const RestBuilder& builder = RestBuilder::instance();
    // Written as JSON so that the fields stay apart; simply joined strings could make two
    // different contexts look equal. The generation is stored as a double, exact up to 2^53.
    const QJsonArray context{builder.baseUrl(), builder.token(), user.uid, user.isAdmin,
                             double(quordb::QuorDBManager::instance().databaseGeneration())};
    return QString::fromUtf8(QJsonDocument(context).toJson(QJsonDocument::Compact));
}

void ManualRefreshController::refreshExam(const QString& patientId, Callback callback)
{
    // The context is part of the key, so a request made after a login change supersedes the older
    // batch instead of joining it.
    const QString key = refreshContextKey() + QLatin1Char('|') + patientId;
    startBatch(
        key, [key, patientId](IsCurrent isCurrent, Done done) { refreshPatientStep(key, patientId, isCurrent, done); },
        std::move(callback));
}

void ManualRefreshController::refreshPatients(int page, int pageSize, const QString& keyword, Callback callback)
{
    const QString key = QString::fromUtf8(
        QJsonDocument(QJsonArray{refreshContextKey(), page, pageSize, keyword}).toJson(QJsonDocument::Compact));
    patientListController().startBatch(
        key,
        [key, page, pageSize, keyword](IsCurrent isCurrent, Done done) {
            refreshPatientPageStep(key, page, pageSize, keyword, isCurrent, done);
        },
        std::move(callback));
}

void ManualRefreshController::refreshPatientStep(const QString&, const QString& patientId, IsCurrent isCurrent,
                                                 Done done)
{
    const ReadPtr read = newRead(std::move(isCurrent), std::move(done));
    read->examMode = true;
    read->patientId = patientId;
    // Read before the pull, so that a later purge can see whether the row changed during the
    // request.
    const SyncRegistryRecord snapshot = SyncRegistryStore::instance().entry(QStringLiteral("patients"), patientId);
    read->patientRemoteId = snapshot.remoteId;
    refreshPatient(read, snapshot, [read](bool ok) {
        if (!ok) {
            finish(read, false);
            return;
        }
        const PatientEntity patient = PatientDao::instance().findById(read->patientId);
        // Two cases end here with success and no exams read: the patient was just purged as gone,
        // or was never uploaded and has server id 0.
        if (!patient.id().isEmpty() && read->patientRemoteId > 0)
            pullExamsPage(read, 1);
        else
            finish(read, true);
    });
}

void ManualRefreshController::refreshPatientPageStep(const QString&, int page, int pageSize, const QString& keyword,
                                                     IsCurrent isCurrent, Done done)
{
    const ReadPtr read = newRead(std::move(isCurrent), std::move(done));
    if (!isStillCurrent(*read)) {
        finish(read, false);
        return;
    }
    // The rows are noted before the server page is read. A patient who drops out of the new page
    // is therefore still pulled singly, and purged if the server answers NotFound.
    QStringList patientIds;
    const ManualRefreshSources& sources = storedSources();
    if (!sources.searchLocal || !sources.searchRemote || !sources.searchLocal(page, pageSize, keyword, patientIds)) {
        finish(read, false);
        return;
    }
    for (const QString& id : std::as_const(patientIds))
        read->snapshots.append(SyncRegistryStore::instance().entry(QStringLiteral("patients"), id));
    sources.searchRemote(
        page, pageSize, keyword,
        [read](bool ok) {
            if (ok)
                next(read);
            else
                finish(read, false);
        },
        currentOf(read));
}

bool ManualRefreshController::purgeGoneRecord(const SyncRegistryRecord& snapshot)
{
    const QString type = snapshot.entityType;
    const SyncRegistryRecord current = SyncRegistryStore::instance().entry(type, snapshot.localId);
    // A row at revision 4 in the snapshot and 5 now was edited while the request ran, so the
    // server's answer no longer settles its fate.
    if (current.localId.isEmpty() || current.remoteId != snapshot.remoteId
        || current.localRevision != snapshot.localRevision || current.operationId != snapshot.operationId
        || quordb::hasLocalWork(current))
        return true;  // changed since, or carries local work: it stays

    bool failed = false;
    const bool keep = quordb::hasUnsyncedWorkBelow(type, snapshot.localId, failed);
    // Tested before keep: when the check itself failed, it is unknown whether unsynced work
    // exists, so the record stays and the refresh fails.
    if (failed)
        return false;
    if (keep)
        return true;
    if (type == QLatin1String("patients"))
        return PatientDao::instance().purgeLocal(snapshot.localId);
    if (type == QLatin1String("exams"))
        return ExamDao::instance().purgeLocal(snapshot.localId);
    // Everything that is not a patient or an exam is treated as an exam item; a further type needs
    // its own branch above.
    return ExamItemDao::instance().purgeLocal(snapshot.localId);
}

void ManualRefreshController::startBatch(const QString& key, Work work, Callback callback)
{
    // Joins the running batch only while it is open. If key A was superseded by B and A is asked
    // for again, A becomes a new waiting batch and B is cancelled below.
    if (m_current && m_current->key == key && m_current->open) {
        if (!m_current->rerunScheduled)
            m_current->rerunRequested = true;
        m_current->callbacks.append(std::move(callback));
        return;
    }
    // This batch has not started, so its first run serves the new caller and no second one is
    // requested.
    if (m_queued && m_queued->key == key) {
        m_queued->callbacks.append(std::move(callback));
        return;
    }
    // Only one batch waits. With A running and B waiting, a request for C answers B's callers with
    // false and puts C in its place.
    if (m_queued) {
        const std::shared_ptr<Batch> cancelled = std::exchange(m_queued, nullptr);
        cancelled->open = false;
        cancelled->finished = true;
        for (const Callback& waiting : std::as_const(cancelled->callbacks)) {
            if (waiting)
                waiting(false);
        }
    }
    auto batch = std::make_shared<Batch>();
    batch->key = key;
    batch->work = std::move(work);
    batch->callbacks.append(std::move(callback));
    if (m_current) {
        m_current->open = false;  // its run stops at its next check
        m_queued = batch;
        return;
    }
    m_current = batch;
    scheduleRun(batch);
}

void ManualRefreshController::scheduleRun(const std::shared_ptr<Batch>& batch)
{
    if (batch->timerPending)
        return;
    batch->timerPending = true;
    // With a spacing of 1000 ms, a last start at 5000 and now 5300, the wait is 700 ms; at 6400 it
    // is 0. Even then the run goes through the event loop, so startBatch returns before the work
    // begins.
    const qint64 delay = qMax<qint64>(0, m_lastRunStartedAt + m_timing.minRunSpacingMs - nowMs());
    QTimer::singleShot(int(delay), this, [this, batch] { runBatch(batch); });
}

void ManualRefreshController::runBatch(const std::shared_ptr<Batch>& batch)
{
    batch->timerPending = false;
    if (batch->finished)
        return;
    // Superseded while its timer was pending: it answers false without running, and finishBatch
    // starts the waiting batch.
    if (!batch->open) {
        finishBatch(batch, false);
        return;
    }
    m_lastRunStartedAt = nowMs();
    const int run = ++batch->runNumber;
    // The functions handed to the work may be called after the controller is gone; the guarded
    // pointer turns such calls into no-ops.
    const QPointer<ManualRefreshController> self(this);
    // Not cancelled when a run ends. When it fires late, the finished flag or the newer run number
    // makes it do nothing.
    QTimer::singleShot(m_timing.watchdogMs, this, [self, batch, run] {
        if (self && !batch->finished && batch->runNumber == run)
            self->finishBatch(batch, false);
    });
    const IsCurrent isCurrent = [self, batch] { return self && batch->open && !batch->finished; };
    const Done done = [self, batch, run](bool ok) {
        if (!self || batch->finished || batch->runNumber != run)
            return;
        // Only a successful run is repeated; a failure ends the batch at once. Nobody is answered
        // after the first run, since all callers get the result of the second.
        if (ok && batch->open && batch->rerunRequested && !batch->rerunScheduled) {
            batch->rerunScheduled = true;
            self->scheduleRun(batch);
            return;
        }
        self->finishBatch(batch, ok);
    };
    if (!batch->work) {
        done(false);
        return;
    }
    batch->work(isCurrent, done);
}

void ManualRefreshController::finishBatch(const std::shared_ptr<Batch>& batch, bool ok)
{
    if (batch->finished)
        return;
    batch->finished = true;
    // A superseded batch reports false even if its work succeeded.
    const bool result = ok && batch->open;
    batch->open = false;
    // The waiting batch moves up before the callbacks run, so a callback that starts another
    // refresh already meets the new state.
    if (m_current == batch)
        m_current = std::exchange(m_queued, nullptr);
    const QList<Callback> callbacks = std::move(batch->callbacks);
    for (const Callback& callback : callbacks) {
        if (callback)
            callback(result);
    }
    // A callback may have started and scheduled a new current batch; timerPending then keeps this
    // call from adding a second timer.
    if (m_current && !m_current->finished)
        scheduleRun(m_current);
}
