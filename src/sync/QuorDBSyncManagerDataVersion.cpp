// The data-version gate of the sync engine (check, poll, conflict), the
// duplicate-import recovery and the pacing of the background scan steps.
#include "sync/QuorDBSyncManager.h"

#include "app/AppSettings.h"
#include "app/GlobalConfig.h"
#include "app/utils/Clock.h"
#include "database/QuorDBManager.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"
#include "sync/BackgroundScanCoordinator.h"
#include "database/SyncRegistryStore.h"
#include "database/SyncServerReplies.h"

#include <QDebug>
#include <QJsonObject>
#include <QPointer>

namespace quordb {

namespace {

// Ties the open cache to one data version of its server. The reply to a poll passes through
// onDataVersionReply into checkDataVersion, which either records the version and lifts the write
// block, or blocks writes and hands over to switchDataGeneration. The duplicate-import check and
// the scan step ask remoteReadsAllowed first, so both rest until a version has been accepted.
// Requests remember m_cacheEpoch when they are sent, and a reply that finds another epoch changes
// nothing in the new cache. Pacing uses due times read from utils::Clock, and armNow wakes the
// task timer once a result is in.
const QString kDataVersionHeader = QStringLiteral("X-Data-Version");

qint64 signedInUid()
{
    return GlobalConfig::instance().currentUserAccount().uid;
}

}  // namespace

// ---------------------------------------------------------------------------
// Data version

void QuorDBSyncManager::checkDataVersion(const QString& serverDataVersion, DataVersionCallback callback)
{
    // An empty version says nothing about the cache, so the caller is answered with true while the
    // write block and the verified flag stay as they are.
    if (serverDataVersion.isEmpty()) {
        if (callback)
            callback(true);
        emit remoteReadinessChanged();
        return;
    }
    AppSettings& settings = AppSettings::instance();
    SyncRegistryStore& store = SyncRegistryStore::instance();
    const QString local = settings.dataVersion(m_serverId);
    const qint64 uid = signedInUid();
    // Compared before setContext below overwrites the store's values; afterwards the two sides
    // would be equal and the scan would not be invalidated for a new user or version.
    const bool contextChanged = uid != store.ownerUid() || store.dataVersion() != serverDataVersion;
    const qint64 now = utils::Clock::nowMs();
    m_lastDataVersionCheckAt = now;
    m_nextDataVersionCheckAt = now + m_timing.dataVersionRecheckMs;

    // With "v1" recorded and "v2" reported this is a mismatch. With nothing recorded it depends on
    // the rows: an empty cache simply adopts "v2", while one that holds rows of unknown origin is
    // switched like an old one.
    const bool mismatch = local != serverDataVersion && (!local.isEmpty() || clinicalRowCount());
    if (mismatch) {
        qInfo().noquote() << "checkDataVersion: version mismatch" << local << "->" << serverDataVersion
                          << ", blocking writes and quarantining old local work";
        m_writesBlocked = true;
        invalidateScan();
        // switchDataGeneration reads its target from this setting and does nothing without it. The
        // setting outlives a postponed or failed attempt, so a later call can finish the switch.
        settings.setPendingDataVersion(serverDataVersion, m_serverId);
        // Queued before the switch, which takes the whole list when it really starts. If it
        // returns early because a task is in flight or the last attempt is too recent, the
        // callback stays queued for the next attempt.
        if (callback)
            m_pendingGenerationCallbacks.append(std::move(callback));
        switchDataGeneration();
    } else {
        if (local == serverDataVersion)
            settings.clearPendingDataVersion(m_serverId);
        settings.setDataVersion(serverDataVersion, m_serverId);
        store.setContext(uid, serverDataVersion);
        RestBuilder::instance().setHeader(kDataVersionHeader, serverDataVersion);
        m_writesBlocked = false;
        m_dataVersionVerified = true;
        if (contextChanged)
            invalidateScan();
        if (callback)
            callback(true);
    }
    emit remoteReadinessChanged();
}

bool QuorDBSyncManager::requestDataVersion(bool force)
{
    // Taken before anything is sent, so the answer describes the state at the time of the call and
    // not the outcome of the request started here.
    const bool mustWait = m_writesBlocked || !m_dataVersionVerified;
    // Without an open cache there is no data generation to guard.
    if (m_dataVersionRequestInFlight || !m_online || !m_cacheReady)
        return mustWait;
    const qint64 now = utils::Clock::nowMs();
    if (!force && now < m_nextDataVersionCheckAt)
        return mustWait;
    m_dataVersionRequestInFlight = true;
    // A short retry time stands in until the outcome is known; an accepted version replaces it
    // with the longer recheck time. With the default timing that is 5 s against 30 s.
    m_nextDataVersionCheckAt = now + m_timing.dataVersionRetryMs;
    const quint64 cacheEpoch = m_cacheEpoch;

    RestRequest* request = RestApi::getDataVersion();
    connect(request, &RestRequest::success, this, [this, request, cacheEpoch](const QJsonDocument& reply) {
        request->deleteLater();
        if (m_cacheEpoch == cacheEpoch)
            onDataVersionReply(reply);
    });
    connect(request, &RestRequest::failed, this, [this, request, cacheEpoch](int, const QString&) {
        request->deleteLater();
        // Opening, resetting or stopping the cache raises the epoch and clears the in-flight flag
        // itself. A late failure must therefore leave the flag alone, as it may by now belong to a
        // newer request.
        if (m_cacheEpoch != cacheEpoch)
            return;
        m_dataVersionRequestInFlight = false;
        m_nextDataVersionCheckAt = utils::Clock::nowMs() + m_timing.dataVersionRetryMs;
        armNow();
    });
    return mustWait;
}

void QuorDBSyncManager::onDataVersionReply(const QJsonDocument& reply)
{
    m_dataVersionRequestInFlight = false;
    m_lastDataVersionCheckAt = utils::Clock::nowMs();
    const QJsonObject object = reply.object();
    const QString version =
        object.value(QStringLiteral("data")).toObject().value(QStringLiteral("dataVersion")).toString();
    // A reply that reports success but carries no version counts as a failure: writes are blocked
    // and the version is no longer verified until a later poll succeeds. A request that fails
    // outright only schedules a retry and leaves both flags as they were.
    if (isApiSuccess(object) && !version.isEmpty()) {
        checkDataVersion(version);
    } else {
        m_writesBlocked = true;
        m_dataVersionVerified = false;
        m_nextDataVersionCheckAt = utils::Clock::nowMs() + m_timing.dataVersionRetryMs;
        emit remoteReadinessChanged();
    }
    armNow();
}

void QuorDBSyncManager::onDataVersionConflict()
{
    m_writesBlocked = true;
    invalidateScan();
    emit remoteReadinessChanged();
    // Forcing skips the waiting time but not the in-flight guard: when a poll is already under
    // way, its reply decides whether the block is lifted.
    requestDataVersion(true);
}

// ---------------------------------------------------------------------------
// Duplicate-import recovery

void QuorDBSyncManager::runDuplicateImportCheck()
{
    const qint64 now = utils::Clock::nowMs();
    if (!remoteReadsAllowed() || m_duplicateImportCheckInFlight
        || now - m_lastDuplicateImportCheckAt < m_timing.duplicateImportIntervalMs)
        return;
    // Set before the candidates are looked up, so an empty result also uses up the interval and
    // the registry is not queried again on the next pass.
    m_lastDuplicateImportCheckAt = now;
    SyncRegistryStore& store = SyncRegistryStore::instance();
    const QList<SyncRegistryRecord> candidates = store.duplicateImportCandidates();
    if (candidates.isEmpty())
        return;

    m_duplicateImportCheckInFlight = true;
    // stop raises this number too, so a reply from before a sign-out can neither clear the flag of
    // a later check nor requeue anything.
    const quint64 sequence = ++m_duplicateImportCheckSeq;
    const quint64 cacheEpoch = m_cacheEpoch;
    const QString baseUrl = RestBuilder::instance().baseUrl();
    const qint64 ownerUid = store.ownerUid();
    const QString dataVersion = store.dataVersion();

    RestRequest* request = RestApi::getSystemVersion();
    connect(request, &RestRequest::failed, this, [this, request, sequence](int, const QString&) {
        request->deleteLater();
        if (sequence == m_duplicateImportCheckSeq)
            m_duplicateImportCheckInFlight = false;
    });
    connect(request, &RestRequest::success, this,
            [this, request, sequence, cacheEpoch, baseUrl, ownerUid, dataVersion,
             candidates](const QJsonDocument& reply) {
                request->deleteLater();
                if (sequence != m_duplicateImportCheckSeq)
                    return;
                m_duplicateImportCheckInFlight = false;
                SyncRegistryStore& registry = SyncRegistryStore::instance();
                // The candidates were read before the request went out. They are requeued only if
                // cache, server address, user and data version are still the same and the server
                // reports the capability; otherwise they could describe rows of another context.
                if (m_cacheEpoch != cacheEpoch || !remoteReadsAllowed() || RestBuilder::instance().baseUrl() != baseUrl
                    || registry.ownerUid() != ownerUid || registry.dataVersion() != dataVersion
                    || !isApiSuccess(reply.object())
                    || !parseServerCapabilities(reply, QStringLiteral("mediaRepeatedImportsV1")))
                    return;
                QuorDBManager& db = QuorDBManager::instance();
                if (!db.beginTransaction())
                    return;
                // All candidates are requeued in one transaction: a single refusal rolls back
                // those before it, and the next check starts again from a fresh list.
                for (const SyncRegistryRecord& candidate : candidates) {
                    if (!registry.requeueDuplicateImport(candidate)) {
                        db.rollbackTransaction();
                        return;
                    }
                }
                if (db.commitTransaction())
                    armNow();
                else
                    db.rollbackTransaction();
            });
}

// ---------------------------------------------------------------------------
// Background scan pacing

void QuorDBSyncManager::runScanStep()
{
    const qint64 now = utils::Clock::nowMs();
    if (m_scanCoordinator->isBusy() || !remoteReadsAllowed() || now < m_nextScanAt)
        return;
    // Focused pulls keep the open screens fresh and go first, but never hold
    // the scan back for longer than 10 s.
    const FocusedPullState pulls = m_focusedPullProbe ? m_focusedPullProbe() : FocusedPullState{};
    // A running pull puts the step off by 50 ms at a time and leaves the hold clock untouched;
    // that clock measures only targets that are due.
    if (pulls.running) {
        m_nextScanAt = now + 50;
        return;
    }
    if (pulls.enabled && pulls.targetDue) {
        if (m_scanHeldSince == 0)
            m_scanHeldSince = now;
        // The start time is kept after the 10 s have passed, so further steps run without a new
        // hold until no target is due and the clock returns to 0.
        if (now - m_scanHeldSince < 10000) {
            m_nextScanAt = now + 50;
            return;
        }
    } else {
        m_scanHeldSince = 0;
    }
    // With all four ordinary slots taken the scan gives way entirely. With fewer tasks in flight,
    // the check below delays it for one second at most, counted from the first pass that found it
    // waiting.
    if (ordinaryInFlight() >= kMaxOrdinaryInFlight) {
        m_nextScanAt = now + 50;
        return;
    }
    if (!m_inFlight.isEmpty()) {
        if (m_scanWaitSince == 0)
            m_scanWaitSince = now;
        if (now - m_scanWaitSince < 1000) {
            m_nextScanAt = now + 50;
            return;
        }
    } else {
        m_scanWaitSince = 0;
    }
    // The callback holds a guarded pointer, so a step that ends after the engine is destroyed does
    // nothing.
    const QPointer<QuorDBSyncManager> self(this);
    m_scanCoordinator->runStep([self](const BackgroundScanStepResult& result) {
        if (self)
            self->onScanStepFinished(result);
    });
}

void QuorDBSyncManager::onScanStepFinished(const BackgroundScanStepResult& result)
{
    if (!m_cacheReady)
        return;
    const qint64 now = utils::Clock::nowMs();
    if (result.ok) {
        m_scanFailures = 0;
        m_nextScanAt = now + qMax(result.delayMs, 0);
        // A finished round that names no delay of its own rests for a minute; without this, a
        // delay of 0 would start the next round at once.
        if (result.completed && result.delayMs == 0)
            m_nextScanAt = now + 60000;
    } else {
        ++m_scanFailures;
        // Failures in a row wait 5 s, 10 s and then 30 s each time; one good step resets the
        // count.
        m_nextScanAt = now + (m_scanFailures == 1 ? 5000 : m_scanFailures == 2 ? 10000 : 30000);
    }
    armNow();
}

}  // namespace quordb
