// The sync engine's view of the cache schema: change-clock trigger text,
// PRAGMA inspection, the clinical row count and the restore of a quarantine
// snapshot. Kept apart from the push and health code of the engine.
#include "sync/QuorDBSyncManager.h"

#include "database/QuorDBManager.h"
#include "database/SchemaReads.h"
#include "database/SchemaValidation.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace quordb {

namespace {

// Rows may be read only after this passes: a failed statement leaves the query inactive or
// carrying an error, and next() would then return false just as it does for an empty result.
bool ran(const QSqlQuery& query)
{
    return query.isActive() && !query.lastError().isValid();
}

}  // namespace

QStringList QuorDBSyncManager::syncedEntityTypes()
{
    return schema::syncedEntityTypes();
}

QStringList QuorDBSyncManager::tableColumns(const QString& table)
{
    return schema::tableColumns(table);
}

QString QuorDBSyncManager::changeClockTriggerSql(const QString& table, const QString& clockType,
                                                 const QString& operation)
{
    return schema::changeClockTriggerSql(table, clockType, operation);
}

bool QuorDBSyncManager::hasForeignKey(const QString& table, const QString& column, const QString& parentTable,
                                      const QString& onDelete)
{
    return schema::hasForeignKey(table, column, parentTable, onDelete);
}

bool QuorDBSyncManager::hasIndex(const QString& table, const QString& indexName, const QStringList& columns,
                                 bool unique, const QString& partialCondition)
{
    return schema::hasIndex(table, indexName, columns, unique, partialCondition);
}

// Adds up the four tables in one row and tells whether the sum is above zero: 2 patients, 3 exams,
// no items and 5 registry rows give 10, so true. False also stands for a query that could not run.
bool QuorDBSyncManager::clinicalRowCount()
{
    QSqlQuery query = QuorDBManager::instance().executeQuery(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM patients) + (SELECT COUNT(*) FROM exams) + (SELECT COUNT(*) FROM "
                       "exam_items) + (SELECT COUNT(*) FROM sync_registry) AS total"));
    if (!ran(query) || !query.next())
        return false;
    return query.value(QStringLiteral("total")).toLongLong() > 0;
}

bool QuorDBSyncManager::putBackSnapshotFiles(const QString& databasePath, const QString& quarantineFolder)
{
    // An empty path would make QDir mean the current working directory, so it is refused before
    // the database is closed or a file removed.
    if (quarantineFolder.isEmpty())
        return false;
    // SQLite must let go of the three files before they are replaced underneath it.
    QuorDBManager::instance().close();

    const QDir snapshot(quarantineFolder);
    bool ok = true;
    const QStringList targets{databasePath, databasePath + QStringLiteral("-wal"),
                              databasePath + QStringLiteral("-shm")};
    // Every file is handled even after a failure, so as much of the
    // snapshot as possible is back in place.
    for (const QString& target : targets) {
        // The old file goes first because QFile::copy does not overwrite. A -wal or -shm is
        // removed even when the snapshot has none, since one left from the replaced database would
        // not belong to the restored one.
        if (QFileInfo::exists(target) && !QFile::remove(target)) {
            qWarning().noquote() << "restoreQuarantineSnapshot: cannot remove" << target;
            ok = false;
            continue;
        }
        const QString source = snapshot.filePath(QFileInfo(target).fileName());
        if (QFileInfo::exists(source) && !QFile::copy(source, target)) {
            qWarning().noquote() << "restoreQuarantineSnapshot: cannot copy" << source << "to" << target;
            ok = false;
        }
    }
    return ok;
}

bool QuorDBSyncManager::restoreQuarantineSnapshot(const QString& databasePath, const QString& quarantineFolder)
{
    // After a failed copy the cache stays closed; only an empty quarantineFolder returns before
    // the close.
    if (!putBackSnapshotFiles(databasePath, quarantineFolder))
        return false;
    if (!m_cacheInitializer) {
        qWarning().noquote() << "restoreQuarantineSnapshot: no cache initializer installed; the cache stays closed";
        return false;
    }
    // The files are back but the database is still closed, so the installed callback decides the
    // final result.
    return m_cacheInitializer();
}

}  // namespace quordb
