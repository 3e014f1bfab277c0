#pragma once

#include "database/ClinicalSchema.h"
#include "database/QuorDBManager.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// Helpers of the tests that work on a real per-server cache file brought to
// the current schema by the real migrations.
namespace cachefixture {

inline quordb::QuorDBManager& db()
{
    return quordb::QuorDBManager::instance();
}

inline const QString& fileName()
{
    static const QString name = QStringLiteral("cache.db");
    return name;
}

// Opens (or creates) the cache file in `folder` and migrates it.
inline bool openMigratedCache(const QString& folder)
{
    return db().initialize(fileName(), folder) && quordb::initializeClinicalSchema();
}

inline QVariant scalar(const QString& sql, const QVariantMap& params = {})
{
    QSqlQuery query = db().executeQuery(sql, params);
    return query.next() ? query.value(0) : QVariant();
}

inline qint64 rowCount(const QString& table)
{
    return scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
}

inline bool tableExists(const QString& table)
{
    return scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name=:n"),
                  {{QStringLiteral("n"), table}})
               .toInt()
           == 1;
}

inline QList<int> storedVersions()
{
    QList<int> versions;
    QSqlQuery query = db().executeQuery(QStringLiteral("SELECT version FROM schema_version ORDER BY version"));
    while (query.next())
        versions.append(query.value(0).toInt());
    return versions;
}

// Every column of every row, keyed by the value of `key`.
inline QMap<QString, QVariantMap> rowsByKey(const QString& table, const QString& key)
{
    QMap<QString, QVariantMap> rows;
    QSqlQuery query = db().executeQuery(QStringLiteral("SELECT * FROM %1").arg(table));
    while (query.next()) {
        const QSqlRecord record = query.record();
        QVariantMap row;
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), record.value(i));
        rows.insert(row.value(key).toString(), row);
    }
    return rows;
}

// Runs each statement on its own, outside any transaction.
inline bool runAll(const QStringList& statements)
{
    for (const QString& statement : statements) {
        if (!db().execute(statement))
            return false;
    }
    return true;
}

}  // namespace cachefixture
