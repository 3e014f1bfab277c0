// The reading side of the patient service: the local list page, the remote
// search, the fetch by server id, the two pulls of the sync engine and the
// shared full read.

#include "services/PatientService.h"

#include "app/GlobalConfig.h"
#include "app/utils/Clock.h"
#include "database/PatientDao.h"
#include "database/QuorDBManager.h"
#include "database/QuorDBTransactionGuard.h"
#include "database/RemotePushReply.h"
#include "database/SyncBatchIds.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"
#include "services/RemoteEntityMerge.h"
#include "services/RemotePage.h"
#include "services/ServerRecords.h"
#include "sync/BackgroundScanAnswers.h"
#include "sync/QuorDBSyncManager.h"
#include "sync/SyncIdentityResolver.h"
#include "database/SyncRegistryStore.h"
#include "database/SyncServerReplies.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>

#include <limits>
#include <utility>

using quordb::QuorDBManager;
using quordb::QuorDBSyncManager;
using quordb::QuorDBTransactionGuard;
using quordb::RemoteScanDetailResult;
using quordb::RemoteScanPage;

namespace {

const QString kTable = QStringLiteral("patients");
constexpr int kFullReadPageSize = 100;

QuorDBManager& db()
{
    return QuorDBManager::instance();
}

QuorDBSyncManager& syncManager()
{
    return QuorDBSyncManager::instance();
}

qint64 idOf(const QJsonValue& value)
{
    return value.toVariant().toLongLong();
}

// The context a remote read was sent in. Its answer may write into the
// cache only while that context still holds: same server, same user with
// the same rights, same cache generation, and nothing made server data
// stale meanwhile.
struct ReadSnapshot
{
    QPointer<RestRequest> request;
    qint32 uid = 0;
    bool admin = false;
    qint64 owner = 0;
    quint64 epoch = 0;
    quint64 generation = 0;
    QString baseUrl;
    QString token;
    // The pulls also need the token unchanged and remote reads allowed.
    bool pull = false;

    static ReadSnapshot take(bool pull)
    {
        const UserAccount& user = GlobalConfig::instance().currentUserAccount();
        ReadSnapshot snapshot;
        snapshot.uid = user.uid;
        snapshot.admin = user.isAdmin;
        snapshot.owner = PatientService::ownerUid();
        snapshot.epoch = syncManager().remoteReadsEpoch();
        snapshot.generation = db().databaseGeneration();
        snapshot.baseUrl = RestBuilder::instance().baseUrl();
        snapshot.token = RestBuilder::instance().token();
        snapshot.pull = pull;
        return snapshot;
    }

    bool isValid() const
    {
        const UserAccount& user = GlobalConfig::instance().currentUserAccount();
        if (!request || !request->isContextValid())
            return false;
        if (pull && (!syncManager().remoteReadsAllowed() || RestBuilder::instance().token() != token))
            return false;
        return syncManager().remoteReadsEpoch() == epoch && db().databaseGeneration() == generation
               && user.uid == uid && user.isAdmin == admin && RestBuilder::instance().baseUrl() == baseUrl;
    }
};


}  // namespace

// The shared state of one full read, held by the service while it is the
// current read and by every request of the read.
struct PatientService::FullRead
{
    quint64 epoch = 0;
    quint64 generation = 0;
    qint64 uid = 0;
    qint64 owner = 0;
    qint64 batchId = 0;
    qint64 total = -1;
    QString baseUrl;
    QSet<qint64> seen;
    // Merged meanwhile by a remote search or a single pull: newer than what
    // a later page of this read carries.
    QSet<qint64> fresh;
    QList<Waiter> waiters;
};

qint64 PatientService::ownerUid()
{
    const UserAccount& user = GlobalConfig::instance().currentUserAccount();
    return user.isAdmin ? 0 : qint64(user.uid);
}

PatientEntity PatientService::patientFromServer(const QJsonObject& remote)
{
    return patientFromServerRecord(remote);
}

// ---------------------------------------------------------------------------
// Local page

bool PatientService::searchLocal(int page, int pageSize, const QString& keyword, QList<PatientEntity>& patients,
                                 int& total)
{
    if (!db().beginTransaction())
        return false;
    // The page and its count come from one snapshot of the table.
    const qint64 owner = ownerUid();
    bool pageOk = false;
    bool countOk = false;
    const QList<PatientEntity> rows = m_dao.searchPage(page, pageSize, keyword, owner, &pageOk);
    const int count = m_dao.countVisible(keyword, owner, &countOk);
    if (!pageOk || !countOk || !db().commitTransaction()) {
        db().rollbackTransaction();
        return false;
    }
    patients = rows;
    total = count;
    return true;
}

void PatientService::loadLocalPage(int page, int pageSize, const QString& keyword, PageCallback callback)
{
    QList<PatientEntity> patients;
    int total = 0;
    if (!searchLocal(page, pageSize, keyword, patients, total)) {
        patients.clear();
        total = 0;
    }
    if (callback)
        callback(patients, total);
}

void PatientService::loadLocalPageAndRefresh(int page, int pageSize, const QString& keyword, PageCallback callback)
{
    loadLocalPage(page, pageSize, keyword, std::move(callback));
    scheduleFullRead();
}

void PatientService::scheduleFullRead()
{
    QTimer::singleShot(0, this, [this] { startFullRead(); });
}

// ---------------------------------------------------------------------------
// Merging server patients

bool PatientService::applyRemotePatients(const QJsonArray& items, qint64 batchId, qint64 owner,
                                         const QSet<qint64>& excluded, const std::function<void()>& beforeCommit)
{
    QuorDBTransactionGuard guard;
    if (!guard.isActive())
        return false;
    QSet<qint64> seen;
    const std::function<bool(PatientEntity&)> visibility = [this, owner, batchId](PatientEntity& entity) {
        return m_dao.upsertVisibility(entity.id(), owner, batchId);
    };
    for (const QJsonValue& value : items) {
        const QJsonObject element = value.toObject();
        const qint64 remoteId = idOf(element.value(QStringLiteral("id")));
        if (remoteId < 1 || seen.contains(remoteId))
            return false;  // the guard rolls everything back
        seen.insert(remoteId);
        PatientEntity entity = patientFromServer(element);
        if (entity.isDeleted() || excluded.contains(remoteId))
            continue;
        const QString localId = quordb::SyncIdentityResolver::instance().localIdForRemoteId(kTable, remoteId);
        const QString base = localId.isEmpty() ? QString() : m_dao.findById(localId).lastActivityAt();
        PatientDao::applyRemoteActivity(entity, element, base);
        if (entity.id() != localId)
            entity.setId(localId);
        if (!quordb::applyRemoteEntity<PatientEntity>(m_dao, guard, entity, remoteId, batchId, visibility))
            return false;
    }
    if (beforeCommit)
        beforeCommit();
    return guard.commit();
}

bool mergeRemotePatient(PatientDao& dao, PatientEntity& entity, qint64 remoteId, qint64 batchId,
                        const std::function<bool(PatientEntity&)>& hook)
{
    QuorDBTransactionGuard guard;
    if (!guard.isActive())
        return false;
    if (!quordb::applyRemoteEntity<PatientEntity>(dao, guard, entity, remoteId, batchId, hook))
        return false;
    return guard.commit();
}

bool PatientService::upsertRemotePatient(PatientEntity& patient, qint64 remoteId, qint64 batchId)
{
    return mergeRemotePatient(m_dao, patient, remoteId, batchId);
}

qint64 PatientService::currentFullReadBatch(FullReadPtr* read) const
{
    if (m_fullRead && isFullReadCurrent(m_fullRead)) {
        if (read)
            *read = m_fullRead;
        return m_fullRead->batchId;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Remote search

void PatientService::searchRemote(int page, int pageSize, const QString& keyword, DoneCallback done,
                                  AcceptPredicate accept)
{
    const auto finish = [done](bool ok) {
        if (done)
            done(ok);
    };
    if (page < 0 || pageSize <= 0 || !syncManager().isOnline()) {
        finish(false);
        return;
    }
    ReadSnapshot snapshot = ReadSnapshot::take(false);
    RestRequest* request = RestApi::searchPatients(page + 1, pageSize, keyword);
    snapshot.request = request;
    quordb::connectRequestAnswers(
        request, this,
        [this, snapshot, pageSize, finish, accept](const QJsonDocument& reply) {
            if ((accept && !accept(reply)) || !snapshot.isValid()) {
                finish(false);
                return;
            }
            const QJsonObject object = reply.object();
            const QJsonValue items = object.value(QStringLiteral("data")).toObject().value(QStringLiteral("items"));
            if (!isApiSuccess(object) || !items.isArray() || items.toArray().size() > pageSize) {
                finish(false);
                return;
            }
            FullReadPtr read;
            const qint64 batch = currentFullReadBatch(&read);
            const bool ok = applyRemotePatients(items.toArray(), batch, snapshot.owner, {});
            if (ok && read && read == m_fullRead && isFullReadCurrent(read)) {
                for (const QJsonValue& item : items.toArray())
                    read->fresh.insert(idOf(item.toObject().value(QStringLiteral("id"))));
            }
            finish(ok);
        },
        [finish](int, const QString&) { finish(false); });
}

// ---------------------------------------------------------------------------
// Fetch by server id

void PatientService::findByRemoteId(qint64 remoteId, PatientCallback callback)
{
    const auto answer = [callback](const PatientEntity& patient) {
        if (callback)
            callback(patient);
    };
    const QString localId = quordb::SyncIdentityResolver::instance().localIdForRemoteId(kTable, remoteId);
    if (!localId.isEmpty()) {
        answer(m_dao.findById(localId));
        return;
    }
    if (!syncManager().isOnline() || remoteId < 1) {
        answer(PatientEntity());
        return;
    }
    const quint64 epoch = syncManager().remoteReadsEpoch();
    RestRequest* request = RestApi::getPatient(remoteId);
    QPointer<RestRequest> sent(request);
    quordb::connectRequestAnswers(
        request, this,
        [this, epoch, sent, remoteId, answer](const QJsonDocument& reply) {
            const QJsonObject object = reply.object();
            const QJsonObject data = object.value(QStringLiteral("data")).toObject();
            // A reply about another patient, or one that came after the
            // session or the cache changed, is not this patient.
            if (syncManager().remoteReadsEpoch() != epoch || !sent || !sent->isContextValid()
                || !isApiSuccess(object) || idOf(data.value(QStringLiteral("id"))) != remoteId) {
                answer(PatientEntity());
                return;
            }
            PatientEntity entity = patientFromServer(data);
            PatientDao::applyRemoteActivity(entity, data, QString());
            if (entity.isDeleted() || !mergeRemotePatient(m_dao, entity, remoteId, 0)) {
                answer(PatientEntity());
                return;
            }
            answer(entity);
        },
        [answer](int, const QString&) { answer(PatientEntity()); });
}

// ---------------------------------------------------------------------------
// Pulls of the sync engine

void PatientService::pullPatient(qint64 remoteId, qint64 batchId, DetailCallback callback, StillWanted stillWanted)
{
    const auto finish = [callback](RemoteScanDetailResult result) {
        if (callback)
            callback(result);
    };
    if (remoteId < 1 || batchId < 0 || GlobalConfig::instance().currentUserAccount().uid == 0
        || !syncManager().remoteReadsAllowed()) {
        finish(RemoteScanDetailResult::Failed);
        return;
    }
    ReadSnapshot snapshot = ReadSnapshot::take(true);
    RestRequest* request = RestApi::getPatient(remoteId);
    snapshot.request = request;
    const auto valid = [snapshot, stillWanted] { return (!stillWanted || stillWanted()) && snapshot.isValid(); };
    quordb::connectRequestAnswers(
        request, this,
        [this, snapshot, valid, remoteId, batchId, finish](const QJsonDocument& reply) {
            if (!valid()) {
                finish(RemoteScanDetailResult::Failed);
                return;
            }
            const QJsonObject object = reply.object();
            if (quordb::isRemoteNotFound(kTable, object.value(QStringLiteral("code")).toInt(),
                                         readResponseMessage(object, QString()))) {
                finish(RemoteScanDetailResult::NotFound);
                return;
            }
            const QJsonValue data = object.value(QStringLiteral("data"));
            if (!isApiSuccess(object) || !data.isObject()
                || idOf(data.toObject().value(QStringLiteral("id"))) != remoteId) {
                finish(RemoteScanDetailResult::Failed);
                return;
            }
            FullReadPtr read;
            qint64 batch = batchId;
            if (batch == 0)
                batch = currentFullReadBatch(&read);
            const bool ok = applyRemotePatients(QJsonArray{data}, batch, snapshot.owner, {})
                            && syncManager().remoteReadsEpoch() == snapshot.epoch;
            if (ok && batchId == 0 && read && read == m_fullRead && isFullReadCurrent(read))
                read->fresh.insert(remoteId);
            finish(ok ? RemoteScanDetailResult::Applied : RemoteScanDetailResult::Failed);
        },
        [valid, finish](int code, const QString& message) {
            finish(valid() && quordb::isRemoteNotFound(kTable, code, message) ? RemoteScanDetailResult::NotFound
                                                                             : RemoteScanDetailResult::Failed);
        });
}

void PatientService::pullPatientsPage(int page, int limit, qint64 batchId, ScanPageCallback callback)
{
    const auto finish = [callback](const RemoteScanPage& result) {
        if (callback)
            callback(result);
    };
    if (page < 1 || limit < 1 || limit > 100 || batchId < 1 || GlobalConfig::instance().currentUserAccount().uid == 0
        || !syncManager().remoteReadsAllowed()) {
        finish(RemoteScanPage());
        return;
    }
    ReadSnapshot snapshot = ReadSnapshot::take(true);
    RestRequest* request = RestApi::listPatients(page, limit);
    snapshot.request = request;
    quordb::connectRequestAnswers(
        request, this,
        [this, snapshot, page, limit, batchId, finish, callback](const QJsonDocument& reply) {
            if (!snapshot.isValid()) {
                finish(RemoteScanPage());
                return;
            }
            const QJsonObject object = reply.object();
            const RemoteScanPage result =
                isApiSuccess(object) ? quordb::parseRemotePage(object, page, limit) : RemoteScanPage();
            if (!result.valid) {
                finish(RemoteScanPage());
                return;
            }
            // The background scan's record of the page commits with it.
            const bool ok = applyRemotePatients(result.items, batchId, snapshot.owner, {},
                                                [&callback, &result] {
                                                    quordb::recordScanPageInTransaction(callback, result);
                                                })
                            && syncManager().remoteReadsEpoch() == snapshot.epoch;
            finish(ok ? result : RemoteScanPage());
        },
        [finish](int, const QString&) { finish(RemoteScanPage()); });
}

// ---------------------------------------------------------------------------
// Full read

bool PatientService::isFullReadCurrent(const FullReadPtr& read) const
{
    if (!read || read != m_fullRead)
        return false;
    const UserAccount& user = GlobalConfig::instance().currentUserAccount();
    return read->epoch == syncManager().remoteReadsEpoch() && read->generation == db().databaseGeneration()
           && read->uid == user.uid && read->owner == ownerUid() && read->baseUrl == RestBuilder::instance().baseUrl();
}

void PatientService::startFullRead(Waiter waiter)
{
    if (m_fullRead && !isFullReadCurrent(m_fullRead))
        finishFullRead(m_fullRead);
    if (!syncManager().isOnline()) {
        if (waiter)
            waiter();
        return;
    }
    if (m_fullRead) {
        if (waiter)
            m_fullRead->waiters.append(std::move(waiter));
        return;
    }
    auto read = std::make_shared<FullRead>();
    const UserAccount& user = GlobalConfig::instance().currentUserAccount();
    read->epoch = syncManager().remoteReadsEpoch();
    read->generation = db().databaseGeneration();
    read->uid = user.uid;
    read->owner = ownerUid();
    // Batch ids of successive reads always grow, also when the clock does
    // not, and across the favourite, template and scan reads too.
    read->batchId = quordb::nextSyncBatchId();
    read->baseUrl = RestBuilder::instance().baseUrl();
    if (waiter)
        read->waiters.append(std::move(waiter));
    m_fullRead = read;
    requestFullReadPage(read, 1);
}

void PatientService::requestFullReadPage(const FullReadPtr& read, int page)
{
    if (!isFullReadCurrent(read)) {
        finishFullRead(read);
        return;
    }
    RestRequest* request = RestApi::listPatients(page, kFullReadPageSize);
    quordb::connectRequestAnswers(
        request, this, [this, read, page](const QJsonDocument& reply) { applyFullReadPage(read, page, reply); },
        [this, read](int, const QString&) { finishFullRead(read); });
}

void PatientService::applyFullReadPage(const FullReadPtr& read, int page, const QJsonDocument& reply)
{
    if (!isFullReadCurrent(read)) {
        finishFullRead(read);
        return;
    }
    const QJsonObject object = reply.object();
    const QJsonObject data = object.value(QStringLiteral("data")).toObject();
    const QJsonObject pagination = data.value(QStringLiteral("pagination")).toObject();
    const QJsonValue itemsValue = data.value(QStringLiteral("items"));
    const QJsonArray items = itemsValue.toArray();
    const auto integer = [&pagination](const char* key) {
        const QJsonValue value = pagination.value(QLatin1String(key));
        return value.isDouble() ? value.toInteger(-1) : qint64(-1);
    };
    const qint64 total = integer("total");
    const qint64 totalPages = integer("totalPages");
    const qint64 expectedPages = total < 0 ? -1 : (total + kFullReadPageSize - 1) / kFullReadPageSize;
    const qint64 expectedCount = qBound(qint64(0), total - qint64(page - 1) * kFullReadPageSize, qint64(kFullReadPageSize));
    const bool accepted = isApiSuccess(object) && itemsValue.isArray() && integer("page") == page
                          && integer("limit") == kFullReadPageSize && total >= 0 && totalPages == expectedPages
                          && items.size() == expectedCount && (read->total == -1 || read->total == total);
    if (!accepted) {
        finishFullRead(read);
        return;
    }
    QSet<qint64> seen = read->seen;
    for (const QJsonValue& item : items) {
        const qint64 id = idOf(item.toObject().value(QStringLiteral("id")));
        if (id < 1 || seen.contains(id)) {
            finishFullRead(read);
            return;
        }
        seen.insert(id);
    }
    if (!applyRemotePatients(items, read->batchId, read->owner, read->fresh) || !isFullReadCurrent(read)) {
        finishFullRead(read);
        return;
    }
    read->seen = seen;
    read->total = total;
    if (page < totalPages) {
        if (page == std::numeric_limits<qint32>::max())
            finishFullRead(read);
        else
            requestFullReadPage(read, page + 1);
        return;
    }
    if (read->seen.size() == total) {
        // Only a complete read may hide the patients the server no longer
        // lists for this user.
        QuorDBTransactionGuard guard;
        const QString now = quordb::currentTimestamp();
        SyncRegistryStore& registry = SyncRegistryStore::instance();
        const bool settled = guard.isActive() && m_dao.applyVisibilityBatch(read->owner, read->batchId)
                             && registry.setLastSyncTime(kTable, now) && registry.setLastFullSyncTime(kTable, now)
                             && guard.commit();
        if (!settled)
            qWarning().noquote() << "PatientService: the full read could not settle the patient visibility";
    }
    finishFullRead(read);
}

void PatientService::finishFullRead(const FullReadPtr& which)
{
    // A copy: the caller may pass m_fullRead itself, which this resets.
    const FullReadPtr read = which;
    if (!read)
        return;
    if (read == m_fullRead)
        m_fullRead.reset();
    const QList<Waiter> waiters = std::exchange(read->waiters, {});
    for (const Waiter& waiter : waiters) {
        if (waiter)
            waiter();
    }
}
