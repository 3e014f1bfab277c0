/*
 * Brings records with unsent changes from a set-aside copy of the cache back into the open one.
 * The copy is attached to the open connection, its unsent registry rows are read into a list, and
 * each record then gets its own transaction, in which a Copier inserts parents, the record,
 * registry rows and companions. Rows the open cache already has are left as they are, so a parent
 * shared by several records is inserted once and found by the later ones. The attached schema and
 * the Copier's column lists serve the whole run, and the copy is detached at the end.
 */
#include "sync/SetAsideWork.h"

#include "database/ClinicalSchema.h"
#include "database/QuorDBManager.h"
#include "database/SchemaReads.h"

#include <QDebug>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace quordb {

namespace {

// Schema name of the attached copy. It is joined into SQL text without quotes, so it has to remain
// a plain identifier.
const QString kAside = QStringLiteral("set_aside_copy");

QuorDBManager& db()
{
    return QuorDBManager::instance();
}

// The record a row of `table` hangs from, through `column`. A required
// parent must be there for the row to be kept (a foreign key); an optional
// one comes along when the copy has it.
struct ParentLink
{
    const char* table;
    const char* column;
    const char* parentTable;
    bool required;
};

// A table that is not listed as a child, such as patients, ends the climb in bringBack. The
// longest chain is exam_items or favorites to exams to patients.
const ParentLink kParents[] = {
    {"exams", "patient_id", "patients", true},
    {"exam_items", "exam_id", "exams", true},
    {"favorites", "exam_id", "exams", true},
    {"captures", "exam_id", "exams", false},
};

// Rows that belong to a record without being synced on their own.
struct Companion
{
    const char* table;
    const char* ownerTable;
    const char* column;  // the companion's column holding the owner's key
    // The owner's column whose value is looked up in the companion; for captures this is
    // capture_id, not the row's id.
    const char* ownerKey;
};

const Companion kCompanions[] = {
    {"patient_visibility", "patients", "patient_id", "id"},
    {"capture_sessions", "captures", "capture_id", "capture_id"},
};

QString quoted(const QString& name)
{
    // Doubling inner quotes keeps any column name one identifier: a"b becomes "a""b".
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

class Copier
{
public:
    // Columns the open cache and the copy both have; empty when either
    // lacks the table.
    QStringList sharedColumns(const QString& table)
    {
        // Answers are kept for the Copier's lifetime, empty ones included, so the layout of both
        // databases must not change during a run.
        auto it = m_columns.constFind(table);
        if (it != m_columns.cend())
            return *it;
        QStringList shared;
        if (isValidSqlIdentifier(table)) {
            const QStringList current = schema::tableColumns(table);
            QSqlQuery query = db().executeQuery(QStringLiteral("PRAGMA %1.table_info(%2)").arg(kAside, table));
            while (query.isActive() && query.next()) {
                const QString column = query.value(1).toString();
                if (current.contains(column))
                    shared.append(column);
            }
        }
        m_columns.insert(table, shared);
        return shared;
    }

    bool existsIn(const QString& schemaName, const QString& table, const QString& key, const QString& id)
    {
        // Only the id is bound. Schema and table enter the text unquoted, so callers pass fixed
        // names or a type already checked by bringBack.
        QSqlQuery query = db().executeQuery(QStringLiteral("SELECT 1 FROM %1.%2 WHERE %3 = :id LIMIT 1")
                                                .arg(schemaName, table, quoted(key)),
                                            {{QStringLiteral("id"), id}});
        return query.isActive() && query.next();
    }

    // Copies rows of `table` matching `key` = id that the open cache does
    // not have yet; false when the open cache refuses one.
    bool copyRows(const QString& table, const QString& key, const QString& id, bool skipPresent = true)
    {
        const QStringList columns = sharedColumns(table);
        if (columns.isEmpty() || !columns.contains(key))
            return false;
        // A single match skips the whole set: if the open cache has one visibility row for a
        // patient and the copy has three, none of the three is added.
        if (skipPresent && existsIn(QStringLiteral("main"), table, key, id))
            return true;
        QStringList list;
        for (const QString& column : columns)
            list.append(quoted(column));
        // The same list names the target and the source columns, so values cannot shift when the
        // two layouts order them differently. With id, name, x in the copy and id, name, y in the
        // open cache, only id and name are copied.
        const QString joined = list.join(QLatin1Char(','));
        const QVariantMap params{{QStringLiteral("id"), id}};
        // The copy may be of an older layout: what later migrations derive
        // from its columns is computed as they would.
        return db().executeStatement(QStringLiteral("INSERT INTO main.%1(%2) SELECT %2 FROM %3.%1 WHERE %4 = :id")
                                         .arg(table, joined, kAside, quoted(key)),
                                     params)
               && deriveLaterColumns(table, quoted(key) + QStringLiteral(" = :id"), params);
    }

    bool copyRegistryRow(const QString& type, const QString& id)
    {
        const QStringList columns = sharedColumns(QStringLiteral("sync_registry"));
        if (columns.isEmpty())
            return false;
        // An entry already in the open cache wins and keeps its sync state; a failed lookup is an
        // error, not an absence.
        QSqlQuery present = db().executeQuery(
            QStringLiteral("SELECT 1 FROM main.sync_registry WHERE entity_type = :type AND local_id = :id"),
            {{QStringLiteral("type"), type}, {QStringLiteral("id"), id}});
        if (!present.isActive())
            return false;
        if (present.next())
            return true;
        QStringList list;
        for (const QString& column : columns)
            list.append(quoted(column));
        const QString joined = list.join(QLatin1Char(','));
        const QVariantMap params{{QStringLiteral("type"), type}, {QStringLiteral("id"), id}};
        return db().executeStatement(
                   QStringLiteral("INSERT INTO main.sync_registry(%1) SELECT %1 FROM %2.sync_registry WHERE "
                                  "entity_type = :type AND local_id = :id")
                       .arg(joined, kAside),
                   params)
               && deriveLaterColumns(QStringLiteral("sync_registry"),
                                     QStringLiteral("entity_type = :type AND local_id = :id"), params);
    }

    // The record, its parents first, with registry rows and companions.
    bool bringBack(const QString& type, const QString& id, bool pendingDelete, int depth = 0)
    {
        // The chains in kParents end at depth 2 at the latest, so the limit only matters if a link
        // is added that leads back to its own table. The type comes from the copy's registry and
        // goes into SQL text, hence the identifier check.
        if (depth > 4 || !isValidSqlIdentifier(type))
            return false;
        if (!existsIn(kAside, type, QStringLiteral("id"), id)) {
            // A delete still to be sent needs only its registry row.
            return pendingDelete && depth == 0 && copyRegistryRow(type, id);
        }
        for (const ParentLink& link : kParents) {
            if (type != QLatin1String(link.table))
                continue;
            QSqlQuery parent = db().executeQuery(
                QStringLiteral("SELECT %1 FROM %2.%3 WHERE id = :id").arg(QLatin1String(link.column), kAside, type),
                {{QStringLiteral("id"), id}});
            if (!parent.isActive() || !parent.next())
                return false;
            const QString parentId = parent.value(0).toString();
            const QString parentTable = QString::fromLatin1(link.parentTable);
            // No parent to bring along. A required one may still be in the open cache already,
            // which is enough; otherwise the record is given up. A capture without its exam
            // carries on, as that link is optional.
            if (parentId.isEmpty() || !existsIn(kAside, parentTable, QStringLiteral("id"), parentId)) {
                if (link.required && !existsIn(QStringLiteral("main"), parentTable, QStringLiteral("id"), parentId))
                    return false;
                continue;
            }
            // Parents go in before the child so that its foreign key finds them. They bring their
            // own registry rows, which hold their sync state.
            if (!bringBack(parentTable, parentId, false, depth + 1))
                return false;
        }
        if (!copyRows(type, QStringLiteral("id"), id) || !copyRegistryRowIfAny(type, id))
            return false;
        for (const Companion& companion : kCompanions) {
            if (type != QLatin1String(companion.ownerTable))
                continue;
            QSqlQuery owner = db().executeQuery(QStringLiteral("SELECT %1 FROM %2.%3 WHERE id = :id")
                                                    .arg(QLatin1String(companion.ownerKey), kAside, type),
                                                {{QStringLiteral("id"), id}});
            if (!owner.isActive() || !owner.next())
                return false;
            // For a patient this is the id itself; for a capture it is the capture_id under which
            // its session is stored.
            const QString key = owner.value(0).toString();
            const QString table = QString::fromLatin1(companion.table);
            // A companion the copy lacks is no reason to refuse the record.
            if (key.isEmpty() || sharedColumns(table).isEmpty())
                continue;
            if (!copyRows(table, QString::fromLatin1(companion.column), key))
                return false;
        }
        return true;
    }

private:
    bool copyRegistryRowIfAny(const QString& type, const QString& id)
    {
        // A record without a registry row in the copy, possible for a parent, is fine; a failed
        // read is not.
        QSqlQuery row = db().executeQuery(
            QStringLiteral("SELECT 1 FROM %1.sync_registry WHERE entity_type = :type AND local_id = :id").arg(kAside),
            {{QStringLiteral("type"), type}, {QStringLiteral("id"), id}});
        if (!row.isActive())
            return false;
        return !row.next() || copyRegistryRow(type, id);
    }

    QHash<QString, QStringList> m_columns;
};

}  // namespace

ReturnedWork returnUnsentWork(const QString& copyPath)
{
    ReturnedWork result;
    {
        // Outside any transaction: SQLite attaches only there.
        const QSqlQuery attach = db().executeQuery(QStringLiteral("ATTACH DATABASE :path AS ") + kAside,
                                                   {{QStringLiteral("path"), copyPath}});
        if (!attach.isActive() || attach.lastError().isValid()) {
            qWarning().noquote() << "set-aside cache: cannot read the copy:" << attach.lastError().text();
            return result;
        }
    }
    result.attached = true;

    struct Unsent
    {
        QString type;
        QString id;
        bool pendingDelete = false;
    };
    // Read in full and closed before the first transaction, because SQLite refuses to detach a
    // database that a running statement still uses.
    QList<Unsent> unsent;
    {
        QSqlQuery query = db().executeQuery(
            QStringLiteral("SELECT entity_type, local_id, sync_status FROM %1.sync_registry WHERE sync_status != "
                           "'synced' ORDER BY rowid")
                .arg(kAside));
        while (query.isActive() && query.next())
            unsent.append({query.value(0).toString(), query.value(1).toString(),
                           query.value(2).toString() == QLatin1String("pending_delete")});
        if (!query.isActive())
            qWarning().noquote() << "set-aside cache: cannot read its registry:" << db().lastError();
    }

    Copier copier;
    for (const Unsent& record : std::as_const(unsent)) {
        // Each record on its own: one the open cache refuses takes nothing
        // of the others with it.
        if (!db().beginTransaction()) {
            ++result.notReturned;
            continue;
        }
        // A record counts as returned only once its commit succeeds. If exam E brings its unsent
        // patient P along, P's own turn finds everything present and succeeds too, so returned is
        // 2.
        if (copier.bringBack(record.type, record.id, record.pendingDelete) && db().commitTransaction()) {
            ++result.returned;
        } else {
            qWarning().noquote() << "set-aside cache: a record with unsent work cannot return:" << record.type
                                 << record.id << db().lastError();
            // Also takes back parents inserted for this record, so no half-returned record stays
            // behind.
            db().rollbackTransaction();
            ++result.notReturned;
        }
    }
    db().executeQuery(QStringLiteral("DETACH DATABASE ") + kAside);
    return result;
}

int unsentRecordCount()
{
    QSqlQuery query = db().executeQuery(QStringLiteral("SELECT COUNT(*) FROM sync_registry WHERE sync_status != 'synced'"));
    // COUNT yields one row even for an empty table, so 0 means nothing is unsent and -1 only a
    // failed read.
    if (!query.isActive() || !query.next())
        return -1;
    return query.value(0).toInt();
}

}  // namespace quordb
