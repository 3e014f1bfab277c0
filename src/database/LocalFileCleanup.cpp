/*
 * Cleans up around deleted rows in two phases joined by the table local_file_cleanup.
 * cascadeDeleteChildren runs inside the delete's transaction, drops sync registry rows and, on a
 * hard delete, queues media paths. sweepLocalFileCleanup runs after the commit and removes the
 * queued files from disk, so a rolled-back delete loses no file. The queueing step records paths
 * without asking who else uses them; the sweep checks that for each path before it removes
 * anything.
 */
#include "database/LocalFileCleanup.h"

#include "app/AppSettings.h"
#include "database/QuorDBManager.h"
#include "platform/PathContainment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace quordb {

namespace {

QuorDBManager& db()
{
    return QuorDBManager::instance();
}

// (table, condition on that table's rows) pairs of the rows below a deleted
// row, in the order they are cleared; :id is the deleted row's id.
QList<QPair<QString, QString>> subtreeOf(const QString& table)
{
    if (table == QLatin1String("patients")) {
        // Favourites and items hold only an exam id, so both reach the patient through exams,
        // whose rows must still exist when this runs.
        const QString ofPatient = QStringLiteral("exam_id IN (SELECT id FROM exams WHERE patient_id = :id)");
        return {{QStringLiteral("exam_items"), ofPatient},
                {QStringLiteral("favorites"), ofPatient},
                {QStringLiteral("exams"), QStringLiteral("patient_id = :id")}};
    }
    if (table == QLatin1String("exams")) {
        return {{QStringLiteral("exam_items"), QStringLiteral("exam_id = :id")},
                {QStringLiteral("favorites"), QStringLiteral("exam_id = :id")}};
    }
    return {};
}

// False has two meanings: no item uses the path, or the query failed. Callers must look at *failed
// before they treat the file as unused.
bool isReferenced(const QString& path, bool* failed)
{
    quordb::KeptQuery query = db().executeKeptQuery(
        QStringLiteral("SELECT 1 FROM exam_items WHERE item_local_path = :path OR render_source_local_path = :path "
                       "LIMIT 1"),
        {{QStringLiteral("path"), path}});
    *failed = !query.isActive() || query.lastError().isValid();
    return !*failed && query.next();
}

void forget(const QString& path)
{
    // A failed deletion leaves the row for the next sweep.
    db().executeInTransaction(QStringLiteral("DELETE FROM local_file_cleanup WHERE path = :path"),
                              {{QStringLiteral("path"), path}});
}

}  // namespace

bool cascadeDeleteChildren(const QString& table, const QString& id, bool hardDelete, bool includeSelf)
{
    QList<QPair<QString, QString>> pairs = subtreeOf(table);
    if (includeSelf) {
        // The table name ends up in SQL text: only a plain identifier.
        if (!isValidSqlIdentifier(table))
            return false;
        // Also brings a table without a subtree into the loop: for "exam_items" the list is empty
        // until this pair is added, and a hard delete then queues that one item's media.
        pairs.append({table, QStringLiteral("id = :id")});
    }
    for (const auto& [childTable, condition] : std::as_const(pairs)) {
        if (hardDelete && childTable == QLatin1String("exam_items")) {
            for (const char* column : {"item_local_path", "render_source_local_path"}) {
                // The condition is bracketed so that the added AND tests apply to all of it. OR
                // IGNORE keeps a path that conflicts with a queued one from failing the whole
                // delete.
                if (!db().executeStatement(
                        QStringLiteral("INSERT OR IGNORE INTO local_file_cleanup(path) SELECT %1 FROM exam_items WHERE "
                                       "(%2) AND %1 IS NOT NULL AND %1 != ''")
                            .arg(QString::fromLatin1(column), condition),
                        {{QStringLiteral("id"), id}}))
                    return false;
            }
        }
        // The registry's entity_type is the table name itself. The subquery reads the rows about
        // to go, so this must come before their deletion.
        if (!db().executeStatement(
                QStringLiteral("DELETE FROM sync_registry WHERE entity_type = :type AND local_id IN (SELECT id FROM %1 "
                               "WHERE %2)")
                    .arg(childTable, condition),
                {{QStringLiteral("id"), id}, {QStringLiteral("type"), childTable}}))
            return false;
    }
    if (hardDelete && table == QLatin1String("patients")) {
        if (!db().executeStatement(QStringLiteral("DELETE FROM patient_visibility WHERE patient_id = :id"),
                                   {{QStringLiteral("id"), id}}))
            return false;
    }
    return true;
}

void sweepLocalFileCleanup(const QString& root)
{
    if (root.trimmed().isEmpty())
        return;
    // With working directory /srv, "cache/../media/" becomes "/srv/media".
    const QString rootPath = QDir::cleanPath(QDir::fromNativeSeparators(QFileInfo(root).absoluteFilePath()));

    // Paths are copied out first, and the query's scope ends before the loop deletes from the same
    // table.
    QStringList queued;
    {
        quordb::KeptQuery query = db().executeKeptQuery(QStringLiteral("SELECT path FROM local_file_cleanup"));
        if (!query.isActive() || query.lastError().isValid())
            return;
        while (query.next())
            queued.append(query.value(0).toString());
    }

    for (const QString& path : std::as_const(queued)) {
        // Refused paths stay queued; a later sweep looks at them again, and
        // nothing outside the root is ever touched.
        if (!platform::isInsideRoot(rootPath, path))
            continue;
        const QString full = platform::resolveAgainstRoot(rootPath, path);
        const QFileInfo info(full);
        if (info.exists() && !info.isFile())
            continue;

        bool failed = false;
        if (isReferenced(path, &failed)) {
            // Another exam item still uses the file: it stays, the queue
            // row goes.
            forget(path);
            continue;
        }
        // Whether the file is still used is unknown here, so file and queue row both stay.
        if (failed)
            continue;
        // A file that is already gone counts as done; otherwise its row would be retried at every
        // sweep.
        if (!info.exists() || QFile::remove(full))
            forget(path);
    }
}

void sweepCacheRootFileCleanup()
{
    // A blank cache root makes the sweep return without reading the queue.
    sweepLocalFileCleanup(AppSettings::instance().cacheRootPath());
}

}  // namespace quordb
