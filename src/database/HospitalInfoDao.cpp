#include "database/HospitalInfoDao.h"

#include "database/QuorDBManager.h"

#include <QMetaType>
#include <QSqlError>
#include <QSqlQuery>

using quordb::QuorDBManager;

HospitalInfoDao& HospitalInfoDao::instance()
{
    static HospitalInfoDao dao;
    return dao;
}

HospitalInfoDao::HospitalInfoDao()
    : QuorDBSyncDao<HospitalInfoEntity>(QStringLiteral("hospital_info"))
{
    qRegisterMetaType<HospitalInfoEntity>("HospitalInfoEntity");
    qRegisterMetaType<QList<HospitalInfoEntity>>("QList<HospitalInfoEntity>");
}

bool HospitalInfoDao::createTable()
{
    QuorDBManager& db = QuorDBManager::instance();
    if (!db.execute(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS hospital_info (id TEXT PRIMARY KEY, logo TEXT, logo_path TEXT, address1 TEXT, "
            "address2 TEXT, tel TEXT, website TEXT, email TEXT, hospital_name TEXT, headline TEXT, remote_version "
            "TEXT DEFAULT '', created_at TEXT NOT NULL,updated_at TEXT NOT NULL,is_deleted INTEGER DEFAULT 0)")))
        return false;
    return db.ensureColumn(QStringLiteral("hospital_info"), QStringLiteral("remote_version"), QStringLiteral("TEXT"),
                           QStringLiteral("''"), true, QString());
}

bool HospitalInfoDao::findCurrent(HospitalInfoEntity& current)
{
    current = HospitalInfoEntity();
    QSqlQuery query = QuorDBManager::instance().executeQuery(
        QStringLiteral("SELECT * FROM hospital_info WHERE is_deleted = 0 ORDER BY rowid LIMIT 1"));
    if (!query.isActive() || query.lastError().isValid())
        return false;
    if (query.next())
        current = createEntityFromQuery(query);
    return !query.lastError().isValid();
}

bool HospitalInfoDao::ensureDefaultRow()
{
    QuorDBManager& db = QuorDBManager::instance();
    const bool ownTransaction = !db.isInTransaction();
    if (ownTransaction && !db.beginTransaction())
        return false;

    HospitalInfoEntity current;
    bool ok = findCurrent(current);
    if (ok && current.id().isEmpty()) {
        HospitalInfoEntity row;
        ok = saveOrUpdate(row);
    }
    if (!ownTransaction)
        return ok;
    if (ok && db.commitTransaction())
        return true;
    db.rollbackTransaction();
    return false;
}

void HospitalInfoDao::syncToRemote(HospitalInfoEntity& entity, quordb::QuorDBSyncOperation operation,
                                   qint64 pendingMediaId, const QString& operationId,
                                   quordb::QuorDBSyncCompletion completion)
{
    // The hospital settings push (with the logo upload) is built with the
    // rest of the hospital information store; until then a pending row is
    // reported as a retryable failure and stays pending.
    Q_UNUSED(entity);
    Q_UNUSED(operation);
    Q_UNUSED(pendingMediaId);
    Q_UNUSED(operationId);
    if (completion)
        completion(false, QStringLiteral("Hospital settings push not available yet"), true, {});
}
