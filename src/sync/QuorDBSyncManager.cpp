// Construction, the handler registry, the online state and the server
// health watch of the sync engine.
#include "sync/QuorDBSyncManager.h"

#include "app/utils/Clock.h"
#include "database/SyncEngineLink.h"
#include "network/RequestSessionContext.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "sync/BackgroundScanCoordinator.h"

#include <QDebug>
#include <QPointer>

namespace quordb {

QuorDBSyncManager& QuorDBSyncManager::instance()
{
    static QuorDBSyncManager manager;
    return manager;
}

QuorDBSyncManager::QuorDBSyncManager(QObject* parent)
    : QObject(parent)
{
    m_taskTimer.setSingleShot(true);
    m_taskTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_taskTimer, &QTimer::timeout, this, &QuorDBSyncManager::processTasks);

    m_scanCoordinator = new BackgroundScanCoordinator(
        [this](const QString& entityType, const QString& localId) {
            // An unregistered type yields an empty handler, and the purge is reported as not done.
            const PurgeHandler purge = m_purgeHandlers.value(entityType);
            return purge ? purge(localId) : false;
        },
        [this](const QString& entityType, const QString& localId) { emit entitySynced(entityType, localId, true); },
        this);

    connect(&RestBuilder::instance(), &RestBuilder::dataVersionConflict, this,
            &QuorDBSyncManager::onDataVersionConflict);

    // The table stores and the server calls sit below the engine and reach
    // it through these.
    connect(this, &QuorDBSyncManager::entitySynced, &SyncOutcomes::instance(), &SyncOutcomes::entitySynced);
    SyncEngineLink::install(this);
    // These hooks capture this engine, so the destructor has to clear them.
    RequestSessionContext::setOnlineEpochSource([this] { return onlineEpoch(); });
    RequestSessionContext::setHealthReports([this] { setOnline(true); }, [this] { triggerProcess(); });
}

QuorDBSyncManager::~QuorDBSyncManager()
{
    // Removed before the shutdown, so the hooks no longer lead into an engine that is going away.
    RequestSessionContext::setOnlineEpochSource({});
    RequestSessionContext::setHealthReports({}, {});
    SyncEngineLink::uninstall(this);
    deactivate();
}

void QuorDBSyncManager::wakeForLocalChange()
{
    // Queued, so processing is not armed inside the caller's own change. The method is looked up
    // by name at run time; renaming triggerProcess would still compile but break this call.
    if (isCacheReady() && isOnline())
        QMetaObject::invokeMethod(this, "triggerProcess", Qt::QueuedConnection);
}

void QuorDBSyncManager::registerSyncHandler(const QString& tableName, SyncHandler push, PayloadBuilder payload,
                                            PurgeHandler purge)
{
    // Registering a table again replaces its three earlier handlers.
    m_syncHandlers.insert(tableName, std::move(push));
    m_payloadBuilders.insert(tableName, std::move(payload));
    m_purgeHandlers.insert(tableName, std::move(purge));
}

void QuorDBSyncManager::armNow()
{
    if (!m_cacheReady)
        return;
    // A timer waiting 500 ms is restarted to fire at once. One that is already due is left alone,
    // so repeated calls do not keep restarting it.
    if (!m_taskTimer.isActive() || m_taskTimer.remainingTime() > 0)
        m_taskTimer.start(0);
}

void QuorDBSyncManager::triggerProcess()
{
    armNow();
}

void QuorDBSyncManager::invalidateRemoteReads()
{
    // Raised before the signal, so listeners already see the new generation.
    ++m_remoteReadGeneration;
    emit remoteReadsInvalidated();
}

// Makes the next scan due immediately and forgets earlier waits and failures, so no old delay
// carries over into the new state.
void QuorDBSyncManager::invalidateScan()
{
    m_scanCoordinator->invalidate();
    m_nextScanAt = utils::Clock::nowMs();
    m_scanHeldSince = 0;
    m_scanWaitSince = 0;
    m_scanFailures = 0;
}

bool QuorDBSyncManager::remoteReadsAllowed() const
{
    return m_cacheReady && m_online && m_dataVersionVerified && !m_writesBlocked;
}

bool QuorDBSyncManager::isMediaCapabilityError(const QString& message)
{
    return message == QLatin1String("media source capability unavailable");
}

// Safe to call repeatedly with the same state: beyond clearing the failure count, only a real
// change has effects. The fields are updated before the signals go out, so listeners see the new
// state.
void QuorDBSyncManager::setOnline(bool online)
{
    // Done before the comparison below, because a success while already online must also clear the
    // count. That way only consecutive failures add up.
    if (online && m_healthFailures > 0) {
        qInfo() << "Server request succeeded; clearing health failures:" << m_healthFailures;
        m_healthFailures = 0;
    }
    if (online == m_online)
        return;
    qInfo() << "Server online state changed:" << m_online << "->" << online;
    m_online = online;
    ++m_onlineEpoch;
    m_lastOnlineChangeAt = utils::Clock::now();
    // Needed because the new epoch makes a pending check's reply stale, and a stale reply returns
    // without clearing the flag. Left set, it would block every later check.
    m_healthCheckInFlight = false;
    invalidateScan();
    invalidateRemoteReads();
    emit onlineStatusChanged(online);
    emit remoteReadinessChanged();
    armNow();
}

void QuorDBSyncManager::deactivate()
{
    m_taskTimer.stop();
    ++m_onlineEpoch;
    // The signals go out only when the cache was ready, so a repeated call, such as the one from
    // the destructor, stays silent. The online flag keeps its value.
    const bool wasReady = m_cacheReady;
    m_cacheReady = false;
    m_healthCheckInFlight = false;
    m_healthFailures = 0;
    invalidateScan();
    if (wasReady) {
        invalidateRemoteReads();
        emit remoteReadinessChanged();
    }
}

void QuorDBSyncManager::markCacheUnavailable()
{
    deactivate();
}

void QuorDBSyncManager::runHealthCheck()
{
    const qint64 now = utils::Clock::nowMs();
    if (m_healthCheckInFlight || now - m_lastHealthCheckAt < m_timing.healthIntervalMs)
        return;
    // Stamped at the start, so a check that fails also waits the full interval before the next.
    m_lastHealthCheckAt = now;
    m_healthCheckInFlight = true;

    RestRequest* request = RestApi::getSystemHealth();
    request->setContextCheck(false);
    // A reply counts only if neither epoch has moved since the request; otherwise it could
    // overwrite a state that is newer than itself.
    const quint64 cacheEpoch = m_cacheEpoch;
    const quint64 onlineEpoch = m_onlineEpoch;
    // The connections die with the engine, so a reply after it is gone
    // changes nothing.
    const auto current = [this, cacheEpoch, onlineEpoch] {
        return m_cacheEpoch == cacheEpoch && m_onlineEpoch == onlineEpoch;
    };
    connect(request, &RestRequest::success, this, [this, request, current](const QJsonDocument&) {
        request->deleteLater();
        if (!current())
            return;
        m_healthCheckInFlight = false;
        if (request->isContextValid())
            setOnline(true);
    });
    connect(request, &RestRequest::failed, this, [this, request, current](int code, const QString& message) {
        request->deleteLater();
        if (!current())
            return;
        m_healthCheckInFlight = false;
        // A failure that belongs to an outdated request context says nothing about the present
        // server and is not counted.
        if (!request->isContextValid())
            return;
        // The cap keeps the count at the threshold, so the equality test below holds for each
        // further failure too; setOnline(false) then returns early because nothing changes.
        m_healthFailures = qMin(m_healthFailures + 1, kHealthFailureThreshold);
        qWarning() << "Server health check failed: /api/v1/system/health"
                   << "error:" << code << message << "consecutive failures:" << m_healthFailures
                   << "threshold:" << kHealthFailureThreshold;
        if (m_healthFailures == kHealthFailureThreshold)
            setOnline(false);
    });
}

}  // namespace quordb
