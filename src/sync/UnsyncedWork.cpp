#include "sync/UnsyncedWork.h"

#include "database/QuorDBManager.h"
#include "database/SyncRegistryRecord.h"
#include "database/SyncRegistryStore.h"

#include <QList>
#include <QSqlError>
#include <QSqlQuery>

namespace quordb {

bool hasLocalWork(const SyncRegistryRecord& row)
{
    return row.syncStatus != QLatin1String("synced") || !row.requestPayload.isEmpty();
}

bool hasUnsyncedWorkBelow(const QString& entityType, const QString& localId, bool& failed, const QString& exceptType,
                          const QString& exceptId)
{
    failed = false;
    struct Below
    {
        const char* table;
        const char* condition;
    };
    QList<Below> below;
    if (entityType == QLatin1String("patients")) {
        below = {{"exams", "b.patient_id=:id"},
                 {"exam_items", "b.exam_id IN (SELECT id FROM exams WHERE patient_id=:id)"},
                 {"favorites", "b.exam_id IN (SELECT id FROM exams WHERE patient_id=:id)"}};
    } else if (entityType == QLatin1String("exams")) {
        below = {{"exam_items", "b.exam_id=:id"}, {"favorites", "b.exam_id=:id"}};
    }
    // Tables and conditions are fixed texts; only the ids are bound.
    for (const Below& entry : std::as_const(below)) {
        const QString table = QString::fromLatin1(entry.table);
        const bool skipOne = !exceptId.isEmpty() && table == exceptType;
        QVariantMap params{{QStringLiteral("type"), table}, {QStringLiteral("id"), localId}};
        if (skipOne)
            params.insert(QStringLiteral("except"), exceptId);
        QSqlQuery query = QuorDBManager::instance().executeQuery(
            QStringLiteral("SELECT 1 FROM ") + table +
                QStringLiteral(" b LEFT JOIN sync_registry sr ON sr.entity_type=:type AND sr.local_id=b.id WHERE (") +
                QString::fromLatin1(entry.condition) + QStringLiteral(")") +
                (skipOne ? QStringLiteral(" AND b.id!=:except") : QString()) +
                QStringLiteral(" AND (sr.sync_status!='synced' OR sr.remote_id IS NULL OR sr.remote_id<=0 OR "
                               "sr.request_payload!='') LIMIT 1"),
            params);
        if (!query.isActive() || query.lastError().isValid()) {
            failed = true;
            return false;
        }
        if (query.next())
            return true;
    }
    return false;
}

bool hasUnsyncedWork(const QString& entityType, const QString& localId, bool& failed, const QString& exceptType,
                     const QString& exceptId)
{
    failed = false;
    const SyncRegistryRecord row = SyncRegistryStore::instance().entry(entityType, localId);
    if (hasLocalWork(row))
        return true;
    const bool below = hasUnsyncedWorkBelow(entityType, localId, failed, exceptType, exceptId);
    return below || failed;
}

}  // namespace quordb
