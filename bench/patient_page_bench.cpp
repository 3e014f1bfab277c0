// The patient list of a clinic-sized cache: one page of 10 patients and its
// count, over a cache of 100,000 patients (a few of them reserved online
// creates, every one with a registry row), timed through PatientDao and,
// for comparison, with the statements that sort and count every row.
//
//     build/bin/patient_page_bench [patients] [rounds]
//
// Prints the median and the slowest time of each query (keyword pages and
// counts also without the keyword index), and SQLite's plan of the store's
// page and count statements.

#include "PatientCacheFill.h"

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

using benchfill::db;
using benchfill::fill;
using benchfill::out;

// One line of measurements: two times in milliseconds and the result that the measured call
// returned, so that a reader can tell a fast query from one that found nothing.
struct Figure
{
    double medianMs = 0;
    double slowestMs = 0;
    qint64 value = 0;
};

// Calls run() rounds + 1 times and times the last `rounds` of them. Needs rounds of at least 1,
// since the median and the slowest are read from a list that must not be empty. The caller must
// consume its rows inside run(), or the time spent fetching them is not counted.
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
    // Sorting puts the median at size / 2 and the slowest last. With 50 rounds the median is index
    // 25, the upper of the two middle times; with 5 rounds it is index 2.
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back(), value};
}

// Prints one aligned line: name, median, slowest and, in parentheses, the value of the last round
// (a row count or a COUNT result).
void report(const QString& name, const Figure& figure)
{
    // The field width stays set on a text stream until it is changed, so it goes back to 0 after
    // the name; otherwise the figures would be padded to 58 characters too.
    out() << qSetFieldWidth(58) << Qt::left << name << qSetFieldWidth(0) << QStringLiteral(" median %1 ms, slowest %2 ms (%3)")
                                                                               .arg(figure.medianMs, 0, 'f', 2)
                                                                               .arg(figure.slowestMs, 0, 'f', 2)
                                                                               .arg(figure.value)
          << Qt::endl;
}

// Steps through the whole result, because SQLite produces rows as they are fetched: executing the
// statement alone would leave part of the work out of the time. A query that failed counts as 0
// rows.
qint64 rowsOf(const QString& sql, const QVariantMap& params = {})
{
    QSqlQuery query = db().executeQuery(sql, params);
    qint64 rows = 0;
    while (query.next())
        ++rows;
    return rows;
}

// Returns the first column of the first row, or -1 without a row, which cannot be mistaken for a
// COUNT of 0.
qint64 firstValue(const QString& sql, const QVariantMap& params = {})
{
    QSqlQuery query = db().executeQuery(sql, params);
    return query.next() ? query.value(0).toLongLong() : -1;
}

// Asks SQLite how it would run the statement without running it. The parameters are bound as for
// the statement itself.
void plan(const QString& title, const QString& sql, const QVariantMap& params)
{
    out() << title << Qt::endl;
    QSqlQuery query = db().executeQuery(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
    // Column 3 of EXPLAIN QUERY PLAN holds the readable step; the columns before it are numbers
    // that link the steps into a tree.
    while (query.next())
        out() << "    " << query.value(3).toString() << Qt::endl;
}

// The page and count of the plain LIKE statements over every row, compared
// with the store's.
bool matchesLikeStatements(PatientDao& dao, const QString& keyword, qint64 user)
{
    // Shared by the page and the count below, so both select the same rows: not deleted, not
    // reserved as a pending create, matching the keyword in one of four columns, and visible to
    // the user. User 0 makes `:u = 0` true and lifts the visibility test; another user needs to
    // have created the patient or to have a visible entry in patient_visibility.
    const QString conditions = QStringLiteral(
        " WHERE is_deleted = 0 AND NOT EXISTS (SELECT 1 FROM sync_registry sr WHERE sr.entity_type = 'patients' AND "
        "sr.local_id = patients.id AND sr.sync_status = 'online_reserved' AND sr.request_status = 'pending_create') "
        "AND (first_name LIKE :k OR last_name LIKE :k OR gender LIKE :k OR external_id LIKE :k) AND (:u = 0 OR "
        "created_by_id = :u OR EXISTS (SELECT 1 FROM patient_visibility pv WHERE pv.owner_uid = :u AND "
        "pv.patient_id = patients.id AND pv.visible = 1))");
    // The keyword is put in as it is, so its own wildcards stay active: "La_t12%3" becomes
    // "%La_t12%3%", where _ stands for one character and % for a run of them. LIKE ignores the
    // case of ASCII letters by default.
    const QVariantMap params{{QStringLiteral("k"), QStringLiteral("%") + keyword + QStringLiteral("%")},
                             {QStringLiteral("u"), user}};
    // The ids are kept in the order of the result. Comparing the two lists therefore checks the
    // sorting as well as the choice of rows.
    QStringList expected;
    QSqlQuery page = db().executeQuery(QStringLiteral("SELECT id FROM patients") + conditions
                                           + QStringLiteral(" ORDER BY julianday(last_activity_at, 'utc') DESC, "
                                                            "external_id ASC LIMIT 10"),
                                       params);
    while (page.next())
        expected << page.value(0).toString();
    QStringList actual;
    for (const PatientEntity& p : dao.searchPage(0, 10, keyword, user))
        actual << p.id();
    // Has no LIMIT, so it is compared with countVisible and not with the size of the page.
    const qint64 count = firstValue(QStringLiteral("SELECT COUNT(*) FROM patients") + conditions, params);
    // The counts are compared only when the pages agree; either difference ends in the same
    // message.
    const bool same = actual == expected && dao.countVisible(keyword, user) == count;
    if (!same)
        out() << "  differs from LIKE: keyword \"" << keyword << "\", user " << user << Qt::endl;
    return same;
}

}  // namespace

// Prepares a temporary cache, then measures in stages: plain pages and counts, keywords with and
// without the index, the comparison statements, a check of equal results, and the plans. A cache
// that cannot be prepared or filled ends the run with 1; a difference between results is only
// printed, and the exit code stays 0.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int patients = args.size() > 1 ? args.at(1).toInt() : 100000;
    const int rounds = args.size() > 2 ? args.at(2).toInt() : 50;

    QTemporaryDir dir;
    // The || chain keeps the order: a usable directory, then the database inside it, then the
    // schema in that database. The first failure skips the rest.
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
    // The filling is timed on its own and is not part of the figures that follow.
    out() << patients << " patients written in " << filling.elapsed() << " ms; " << rounds << " rounds each"
          << Qt::endl
          << Qt::endl;

    PatientDao& dao = PatientDao::instance();
    // The last argument is the user: 0 for the administrator, who sees patients regardless of
    // owner, and 9 below for a user with limited visibility.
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
    // Shows what depth in the list costs. At ten rows a page, page 500 starts at row 5,000 and
    // page 9700 at row 97,000, close to the end of the default 100,000 patients.
    for (const int page : {500, 5000, 9700}) {
        report(QStringLiteral("searchPage, page %1 of 10, administrator").arg(page), measure(rounds, [&] {
                   return dao.searchPage(page, 10, QString(), 0).size();
               }));
    }
    // Keywords: selective ones, one that matches most rows, wildcards, mixed
    // case, one under three characters and one that matches nothing; each
    // through the keyword index and, for comparison, with the index out of
    // the way (LIKE over every row, as before the index). Each page and
    // count is compared with the plain LIKE statements.
    const QStringList keywords{QStringLiteral("Last12"),   QStringLiteral("e01234"), QStringLiteral("FIRST499"),
                               QStringLiteral("La_t12%3"), QStringLiteral("Last"),   QStringLiteral("12"),
                               QStringLiteral("Zebra")};
    // The index is taken out of use by renaming its table to the _aside name and brought back by
    // the reverse rename, so it need not be rebuilt between keywords.
    const QString index = quordb::patientKeywordIndexTable();
    const QString aside = index + QStringLiteral("_aside");
    if (!quordb::hasPatientKeywordIndex())
        out() << "(this SQLite has no keyword index: both columns read every row)" << Qt::endl;
    bool allEqual = true;
    for (const QString& keyword : keywords) {
        // Two users for each of the seven keywords give fourteen lines. The user limit adds the
        // visibility test to the keyword search, so each is measured by itself.
        for (const qint64 user : {qint64(0), qint64(9)}) {
            const QString who = user == 0 ? QStringLiteral("administrator") : QStringLiteral("user 9");
            const auto page = [&] { return qint64(dao.searchPage(0, 10, keyword, user).size()); };
            const auto count = [&] { return qint64(dao.countVisible(keyword, user)); };
            // The indexed figures have to be taken before the rename below, and the scanned ones
            // between the two renames.
            const Figure indexedPage = measure(rounds, page);
            const Figure indexedCount = measure(rounds, count);
            // Runs while the index is in place, so it is the indexed path that is checked against
            // LIKE. The call stands left of && so that it still runs, and prints its difference,
            // after an earlier keyword has failed.
            allEqual = matchesLikeStatements(dao, keyword, user) && allEqual;
            db().execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(index, aside));
            const Figure scannedPage = measure(rounds, page);
            const Figure scannedCount = measure(rounds, count);
            // Must come before the next pass of the loop, whose first two figures are reported as
            // indexed.
            db().execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(aside, index));
            // Both values go into one arg() call, which replaces the markers in a single pass. A
            // keyword such as "La_t12%3" holds text that looks like a marker, and chained calls
            // could fill it in.
            out() << qSetFieldWidth(34) << Qt::left << QStringLiteral("keyword \"%1\", %2").arg(keyword, who)
                  << qSetFieldWidth(0)
                  << QStringLiteral(" page %1 ms (slowest %2), count %3 ms (slowest %4) of %5; without the index: "
                                    "page %6 ms, count %7 ms")
                         .arg(indexedPage.medianMs, 0, 'f', 2)
                         .arg(indexedPage.slowestMs, 0, 'f', 2)
                         .arg(indexedCount.medianMs, 0, 'f', 2)
                         .arg(indexedCount.slowestMs, 0, 'f', 2)
                         .arg(indexedCount.value)
                         .arg(scannedPage.medianMs, 0, 'f', 2)
                         .arg(scannedCount.medianMs, 0, 'f', 2)
                  << Qt::endl;
        }
    }
    if (!quordb::hasPatientKeywordIndex())
        out() << "the keyword index could not be put back" << Qt::endl;
    out() << "keyword pages and counts equal the LIKE statements': " << (allEqual ? "yes" : "NO") << Qt::endl
          << Qt::endl;

    // The statements that order by julianday(last_activity_at, 'utc') and
    // probe the registry once per row.
    const QString reserved = QStringLiteral(
        " AND NOT EXISTS (SELECT 1 FROM sync_registry sr WHERE sr.entity_type = 'patients' AND sr.local_id = "
        "patients.id AND sr.sync_status = 'online_reserved' AND sr.request_status = 'pending_create')");
    // The fragment starts with " AND", so it has to follow a WHERE condition. The julianday()
    // value is worked out for each remaining row before the first ten are known.
    const QString sortingPage = QStringLiteral("SELECT * FROM patients WHERE is_deleted = 0") + reserved
                                + QStringLiteral(" ORDER BY julianday(last_activity_at, 'utc') DESC, external_id ASC "
                                                 "LIMIT 10 OFFSET 0");
    const QString probingCount = QStringLiteral("SELECT COUNT(*) FROM patients WHERE is_deleted = 0") + reserved;
    // Uses a tenth of the rounds, but at least 3: 50 rounds become 5, and 20 rounds become 3
    // instead of 2.
    report(QStringLiteral("page sorting every row (for comparison)"),
           measure(std::max(3, rounds / 10), [&] { return rowsOf(sortingPage); }));
    report(QStringLiteral("count probing every row (for comparison)"),
           measure(std::max(3, rounds / 10), [&] { return firstValue(probingCount); }));
    // Appended to both the page and the count for user 9. It has no `:u = 0` escape, so it is not
    // for the administrator's statements.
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
    // Both lists hold ids in result order; external_id decides between patients with the same
    // activity time.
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

    // The statement is written out here and not taken from PatientDao, so a change of the query
    // there has to be repeated here for the plan to stay true. The subquery does not refer to the
    // outer row, so its list of reserved rows can be built once; OFFSET 5000 is page 500 of ten
    // rows.
    plan(QStringLiteral("plan of the page:"),
         QStringLiteral("SELECT * FROM patients WHERE is_deleted = 0 AND patients.rowid NOT IN (SELECT reserved.rowid "
                        "FROM sync_registry sr JOIN patients reserved ON reserved.id = sr.local_id WHERE sr.entity_type "
                        "= 'patients' AND sr.sync_status = 'online_reserved' AND sr.request_status = 'pending_create') "
                        "ORDER BY activity_sort_key DESC, external_id ASC LIMIT 10 OFFSET 5000"),
         {});
    // Counts by subtraction. With 100 patients, 4 deleted and 3 reserved, one of those also
    // deleted, it gives 100 - 4 - 2 = 94. The last condition keeps that one patient from being
    // subtracted twice. This text, too, has to follow PatientDao by hand.
    plan(QStringLiteral("plan of the count:"),
         QStringLiteral("SELECT (SELECT COUNT(*) FROM patients) - (SELECT COUNT(*) FROM patients WHERE is_deleted = "
                        "1) - (SELECT COUNT(*) FROM sync_registry sr JOIN patients ON patients.id = sr.local_id WHERE "
                        "sr.entity_type = 'patients' AND sr.sync_status = 'online_reserved' AND sr.request_status = "
                        "'pending_create' AND patients.is_deleted = 0)"),
         {});
    // Closed while the temporary directory still exists; the directory is removed when `dir` goes
    // out of scope.
    db().close();
    return 0;
}
