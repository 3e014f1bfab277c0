#include "sync/QuorDBSyncManager.h"

#include <QDebug>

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
    connect(&m_taskTimer, &QTimer::timeout, this, &QuorDBSyncManager::processTasks);
}

void QuorDBSyncManager::setOnline(bool online)
{
    if (online && m_healthFailureCount != 0) {
        qInfo() << "Server request succeeded; clearing health failures:" << m_healthFailureCount;
        m_healthFailureCount = 0;
    }
    if (online == m_online)
        return;
    qInfo() << "Server online state changed:" << m_online << "->" << online;
    m_online = online;
    ++m_onlineEpoch;
    m_lastOnlineChangeAt = QDateTime::currentDateTime();
    emit remoteReadsInvalidated();
    emit onlineStatusChanged(online);
    emit remoteReadinessChanged();
    if (m_running)
        m_taskTimer.start(0);
}

void QuorDBSyncManager::triggerProcess()
{
    if (!m_cacheReady)
        return;
    if (m_taskTimer.isActive() && m_taskTimer.remainingTime() == 0)
        return;
    m_taskTimer.start(0);
}

void QuorDBSyncManager::invalidateRemoteReads()
{
    ++m_remoteReadGeneration;
    emit remoteReadsInvalidated();
}

void QuorDBSyncManager::processTasks()
{
}

void QuorDBSyncManager::registerSyncHandler(const QString& tableName, SyncHandler push, PayloadBuilder payload,
                                            PurgeHandler purge)
{
    m_syncHandlers.insert(tableName, std::move(push));
    m_payloadBuilders.insert(tableName, std::move(payload));
    m_purgeHandlers.insert(tableName, std::move(purge));
}

void registerSyncHandler(const QString& tableName, QuorDBSyncManager::SyncHandler push,
                         QuorDBSyncManager::PayloadBuilder payload, QuorDBSyncManager::PurgeHandler purge)
{
    QuorDBSyncManager::instance().registerSyncHandler(tableName, std::move(push), std::move(payload),
                                                      std::move(purge));
}

}  // namespace quordb
