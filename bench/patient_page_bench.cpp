// The patient list of a clinic-sized cache: one page of 10 patients and its
// count, over a cache of 100,000 patients (a few of them reserved online
// creates, every one with a registry row), timed through PatientDao and,
// for comparison, with the statements that sort and count every row.
//
//     build/bin/patient_page_bench [patients] [rounds]
//
// Prints the median and the slowest time of each query, and SQLite's plan of
// the store's page and count statements.

#include "database/ClinicalSchema.h"
#include "database/PatientDao.h"
#include "database/QuorDBManager.h"
#include "database/SyncRegistryStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimeZone>

#include <algorithm>
#include <functional>
#include <vector>

using quordb::QuorDBManager;

namespace {

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

QuorDBManager& db()
{
    return QuorDBManager::instance();
}

// Activity times as the cache holds them: most with the local offset of the
// writing PC, some from other offsets or in UTC, a few never touched (the
// column's default).
QString activityText(int i)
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

bool fill(int patients)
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

struct Figure
{
    double medianMs = 0;
    double slowestMs = 0;
    qint64 value = 0;
};

Figure measure(int rounds, const std::function<qint64()>& run)
{
    std::vector<double> times;
    qint64 value = 0;
    run();  // warm the page cache
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        value = run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back(), value};
}

void report(const QString& name, const Figure& figure)
{
    out() << qSetFieldWidth(58) << Qt::left << name << qSetFieldWidth(0) << QStringLiteral(" median %1 ms, slowest %2 ms (%3)")
                                                                               .arg(figure.medianMs, 0, 'f', 2)
                                                                               .arg(figure.slowestMs, 0, 'f', 2)
                                                                               .arg(figure.value)
          << Qt::endl;
}

qint64 rowsOf(const QString& sql, const QVariantMap& params = {})
{
    QSqlQuery query = db().executeQuery(sql, params);
    qint64 rows = 0;
    while (query.next())
        ++rows;
    return rows;
}

qint64 firstValue(const QString& sql, const QVariantMap& params = {})
{
    QSqlQuery query = db().executeQuery(sql, params);
    return query.next() ? query.value(0).toLongLong() : -1;
}

void plan(const QString& title, const QString& sql, const QVariantMap& params)
{
    out() << title << Qt::endl;
    QSqlQuery query = db().executeQuery(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
    while (query.next())
        out() << "    " << query.value(3).toString() << Qt::endl;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int patients = args.size() > 1 ? args.at(1).toInt() : 100000;
    const int rounds = args.size() > 2 ? args.at(2).toInt() : 50;

    QTemporaryDir dir;
    if (!dir.isValid() || !db().initialize(QStringLiteral("bench.db"), dir.path())
        || !quordb::initializeClinicalSchema()) {
        out() << "cannot prepare the cache" << Qt::endl;
        return 1;
    }
    SyncRegistryStore::instance().setContext(7, QStringLiteral("v1"));
    QElapsedTimer filling;
    filling.start();
    if (!fill(patients)) {
        out() << "cannot fill the cache: " << db().lastError() << Qt::endl;
        return 1;
    }
    out() << patients << " patients written in " << filling.elapsed() << " ms; " << rounds << " rounds each"
          << Qt::endl
          << Qt::endl;

    PatientDao& dao = PatientDao::instance();
    report(QStringLiteral("searchPage, page 0 of 10, administrator"), measure(rounds, [&] {
               return dao.searchPage(0, 10, QString(), 0).size();
           }));
    report(QStringLiteral("countVisible, administrator"), measure(rounds, [&] {
               return dao.countVisible(QString(), 0);
           }));
    report(QStringLiteral("searchPage, page 0 of 10, user 9"), measure(rounds, [&] {
               return dao.searchPage(0, 10, QString(), 9).size();
           }));
    report(QStringLiteral("countVisible, user 9"), measure(rounds, [&] {
               return dao.countVisible(QString(), 9);
           }));
    report(QStringLiteral("searchPage, page 500 of 10, administrator"), measure(rounds, [&] {
               return dao.searchPage(500, 10, QString(), 0).size();
           }));
    report(QStringLiteral("searchPage, keyword \"Last12\", administrator"), measure(rounds, [&] {
               return dao.searchPage(0, 10, QStringLiteral("Last12"), 0).size();
           }));
    report(QStringLiteral("countVisible, keyword \"Last12\", administrator"), measure(rounds, [&] {
               return dao.countVisible(QStringLiteral("Last12"), 0);
           }));
    report(QStringLiteral("searchPage, keyword \"Last12\", user 9"), measure(rounds, [&] {
               return dao.searchPage(0, 10, QStringLiteral("Last12"), 9).size();
           }));
    report(QStringLiteral("countVisible, keyword \"Last12\", user 9"), measure(rounds, [&] {
               return dao.countVisible(QStringLiteral("Last12"), 9);
           }));

    // The statements that order by julianday(last_activity_at, 'utc') and
    // probe the registry once per row.
    const QString reserved = QStringLiteral(
        " AND NOT EXISTS (SELECT 1 FROM sync_registry sr WHERE sr.entity_type = 'patients' AND sr.local_id = "
        "patients.id AND sr.sync_status = 'online_reserved' AND sr.request_status = 'pending_create')");
    const QString sortingPage = QStringLiteral("SELECT * FROM patients WHERE is_deleted = 0") + reserved
                                + QStringLiteral(" ORDER BY julianday(last_activity_at, 'utc') DESC, external_id ASC "
                                                 "LIMIT 10 OFFSET 0");
    const QString probingCount = QStringLiteral("SELECT COUNT(*) FROM patients WHERE is_deleted = 0") + reserved;
    report(QStringLiteral("page sorting every row (for comparison)"),
           measure(std::max(3, rounds / 10), [&] { return rowsOf(sortingPage); }));
    report(QStringLiteral("count probing every row (for comparison)"),
           measure(std::max(3, rounds / 10), [&] { return firstValue(probingCount); }));
    const QString visibleTo = QStringLiteral(
        " AND (created_by_id = :u OR EXISTS (SELECT 1 FROM patient_visibility pv WHERE pv.owner_uid = :u AND "
        "pv.patient_id = patients.id AND pv.visible = 1))");
    report(QStringLiteral("page sorting every row, user 9 (for comparison)"),
           measure(std::max(3, rounds / 10), [&] {
               return rowsOf(QStringLiteral("SELECT * FROM patients WHERE is_deleted = 0") + reserved + visibleTo
                                 + QStringLiteral(" ORDER BY julianday(last_activity_at, 'utc') DESC, external_id ASC "
                                                  "LIMIT 10 OFFSET 0"),
                             {{QStringLiteral("u"), 9}});
           }));
    report(QStringLiteral("count probing every row, user 9 (for comparison)"),
           measure(std::max(3, rounds / 10), [&] {
               return firstValue(probingCount + visibleTo, {{QStringLiteral("u"), 9}});
           }));

    // Same rows, same order.
    QStringList storeIds;
    for (const PatientEntity& p : dao.searchPage(0, 10, QString(), 0))
        storeIds << p.id();
    QStringList sortedIds;
    QSqlQuery sorted = db().executeQuery(sortingPage);
    while (sorted.next())
        sortedIds << sorted.value(QStringLiteral("id")).toString();
    out() << Qt::endl << "page equals the sorting statement's page: " << (storeIds == sortedIds ? "yes" : "NO")
          << "; count equals: " << (dao.countVisible(QString(), 0) == firstValue(probingCount) ? "yes" : "NO")
          << Qt::endl
          << Qt::endl;

    plan(QStringLiteral("plan of the page:"),
         QStringLiteral("SELECT * FROM patients WHERE is_deleted = 0 AND patients.id NOT IN (SELECT sr.local_id FROM "
                        "sync_registry sr WHERE sr.entity_type = 'patients' AND sr.sync_status = 'online_reserved' AND "
                        "sr.request_status = 'pending_create') ORDER BY activity_sort_key DESC, external_id ASC LIMIT "
                        "10 OFFSET 0"),
         {});
    plan(QStringLiteral("plan of the count:"),
         QStringLiteral("SELECT (SELECT COUNT(*) FROM patients) - (SELECT COUNT(*) FROM patients WHERE is_deleted = "
                        "1) - (SELECT COUNT(*) FROM sync_registry sr JOIN patients ON patients.id = sr.local_id WHERE "
                        "sr.entity_type = 'patients' AND sr.sync_status = 'online_reserved' AND sr.request_status = "
                        "'pending_create' AND patients.is_deleted = 0)"),
         {});
    db().close();
    return 0;
}
