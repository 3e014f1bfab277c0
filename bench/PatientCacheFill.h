#pragma once

// A clinic-sized patient cache for the benchmarks: patients with activity
// times as the cache holds them, a registry row each (a few of them
// reserved online creates), every fiftieth deleted, and visibility rows of
// user 9 for every third patient.

#include "database/QuorDBManager.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QTextStream>

namespace benchfill {

inline QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

inline quordb::QuorDBManager& db()
{
    return quordb::QuorDBManager::instance();
}

// Activity times as the cache holds them: most with the local offset of the
// writing PC, some from other offsets or in UTC, a few never touched (the
// column's default).
inline QString activityText(int i)
{
    if (i % 97 == 0)
        return QStringLiteral("1970-01-01 00:00:00");
    static const char* const offsets[] = {"+08:00", "+08:00", "+08:00", "Z", "-05:00", "+05:30"};
    const QDateTime base(QDate(2021, 1, 1), QTime(8, 0), Qt::UTC);
    const QDateTime at = base.addSecs(qint64(i) * 613 % (4LL * 365 * 24 * 3600));
    const QString offset = QString::fromLatin1(offsets[i % 6]);
    const int seconds = offset == QLatin1String("Z") ? 0
                        : (offset.at(0) == QLatin1Char('-') ? -1 : 1)
                              * (offset.mid(1, 2).toInt() * 3600 + offset.mid(4, 2).toInt() * 60);
    return at.toOffsetFromUtc(seconds).toString(Qt::ISODateWithMs);
}

// Writes `patients` patients into the open, migrated cache.
inline bool fill(int patients)
{
    if (!db().beginTransaction())
        return false;
    QSqlQuery patient(db().database());
    patient.prepare(QStringLiteral(
        "INSERT INTO patients (id, external_id, first_name, last_name, gender, birth_date, created_by, created_by_id, "
        "created_at, updated_at, last_activity_at, activity_sort_key, notes, is_deleted) VALUES (?, ?, ?, ?, ?, ?, "
        "'doc', ?, ?, ?, ?, julianday(?, 'utc'), '', ?)"));
    QSqlQuery registry(db().database());
    registry.prepare(QStringLiteral(
        "INSERT INTO sync_registry (local_id, entity_type, remote_id, sync_status, owner_uid, data_version, "
        "operation_id, request_status) VALUES (?, 'patients', ?, ?, 7, 'v1', ?, ?)"));
    QSqlQuery visibility(db().database());
    visibility.prepare(QStringLiteral(
        "INSERT INTO patient_visibility (owner_uid, patient_id, visible, sync_batch_id) VALUES (9, ?, 1, 1)"));
    for (int i = 0; i < patients; ++i) {
        const QString id = QStringLiteral("p%1").arg(i, 6, 10, QLatin1Char('0'));
        const QString activity = activityText(i);
        patient.addBindValue(id);
        patient.addBindValue(QStringLiteral("E%1").arg(i, 6, 10, QLatin1Char('0')));
        patient.addBindValue(QStringLiteral("First%1").arg(i % 5000));
        patient.addBindValue(QStringLiteral("Last%1").arg(i % 7000));
        patient.addBindValue(i % 2 ? QStringLiteral("F") : QStringLiteral("M"));
        patient.addBindValue(QStringLiteral("1970-01-01"));
        patient.addBindValue(qint64(i % 5 == 0 ? 9 : 7));
        patient.addBindValue(activity);
        patient.addBindValue(activity);
        patient.addBindValue(activity);
        patient.addBindValue(activity);
        patient.addBindValue(i % 50 == 0 ? 1 : 0);
        if (!patient.exec()) {
            out() << "insert failed: " << patient.lastError().text() << Qt::endl;
            return false;
        }
        const bool reserved = i % 5000 == 1;
        registry.addBindValue(id);
        registry.addBindValue(reserved ? 0 : i + 1);
        registry.addBindValue(reserved ? QStringLiteral("online_reserved") : QStringLiteral("synced"));
        registry.addBindValue(QStringLiteral("op-%1").arg(i));
        registry.addBindValue(reserved ? QStringLiteral("pending_create") : QString(QStringLiteral("")));
        if (!registry.exec())
            return false;
        if (i % 3 == 0) {
            visibility.addBindValue(id);
            if (!visibility.exec())
                return false;
        }
    }
    return db().commitTransaction() && db().execute(QStringLiteral("ANALYZE"));
}

}  // namespace benchfill
