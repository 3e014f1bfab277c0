#include "database/SchemaReads.h"

#include "database/QuorDBManager.h"
#include "database/SchemaValidation.h"

#include <QSqlError>
#include <QSqlQuery>

namespace quordb::schema {

namespace {

// True also for a query that returned no rows. Loops that must see every row check lastError()
// again afterwards, since stepping can fail after a good start.
bool ran(const QSqlQuery& query)
{
    return query.isActive() && !query.lastError().isValid();
}

}  // namespace

QStringList syncedEntityTypes()
{
    return {QStringLiteral("patients"),  QStringLiteral("exams"),         QStringLiteral("exam_items"),
            QStringLiteral("favorites"), QStringLiteral("templates"),     QStringLiteral("hospital_info"),
            QStringLiteral("captures")};
}

QStringList tableColumns(const QString& table)
{
    // Table names come from code, but a PRAGMA argument cannot be bound:
    // anything that is not a plain identifier is refused.
    if (!isValidSqlIdentifier(table))
        return {};
    QSqlQuery query = QuorDBManager::instance().executeQuery(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    if (!ran(query))
        return {};
    QStringList columns;
    while (query.next())
        columns.append(query.value(QStringLiteral("name")).toString());
    // next() answers false both at the end and on an error. A list cut short would look like a
    // table that lacks columns, so an error gives none at all.
    if (query.lastError().isValid())
        return {};
    return columns;
}

// The update trigger names each counted column in table order. Adding a column to the table
// therefore changes the text, and the stored trigger must be created again to match it.
QString changeClockTriggerSql(const QString& table, const QString& clockType,
                                                 const QString& operation)
{
    QStringList columns = tableColumns(table);
    // A pull stamps its batch id on rows it merely confirms, and the
    // visibility rows are re-stamped on every pull: neither is a change.
    columns.removeAll(QStringLiteral("sync_batch_id"));
    // The visibility rows also carry a trigger-kept copy of their patient's
    // state, which changes only with the patient itself.
    if (table == QLatin1String("patient_visibility")) {
        columns.removeAll(QStringLiteral("updated_at"));
        columns.removeAll(QStringLiteral("patient_is_deleted"));
        columns.removeAll(QStringLiteral("patient_created_by_id"));
    }
    if (columns.isEmpty())
        return QString();

    const QString word = operation.toLower();
    QString when;
    if (operation == QLatin1String("update")) {
        QStringList conditions;
        // IS NOT also compares nulls: NULL to 'a' counts as a change and NULL to NULL does not.
        // With != both would yield NULL and the trigger would miss the first.
        for (const QString& column : std::as_const(columns))
            conditions.append(QStringLiteral("OLD.%1 IS NOT NEW.%1").arg(column));
        when = QStringLiteral(" WHEN ") + conditions.join(QStringLiteral(" OR "));
    }
    // The revision rises once per transaction, however many rows it changes. With revision 5,
    // last_transaction 'a' and token 'b', the first row gives 6 and stores 'b'; the second finds
    // 'b' and adds 0. With an empty token each changed row adds 1.
    return QStringLiteral(
               "CREATE TRIGGER trg_change_%1_%2 AFTER %2 ON %1 FOR EACH ROW %3 BEGIN UPDATE local_change_clock SET "
               "revision=revision+CASE WHEN (SELECT token FROM local_change_transaction WHERE id=1)='' OR "
               "last_transaction!=(SELECT token FROM local_change_transaction WHERE id=1) THEN 1 ELSE 0 END, "
               "last_transaction=(SELECT token FROM local_change_transaction WHERE id=1) WHERE entity_type='%4'; "
               "END")
        .arg(table, word, when, clockType);
}

// `onDelete` must be spelled as SQLite reports it, in upper case, such as "CASCADE". The key must
// name the parent column "id" itself.
bool hasForeignKey(const QString& table, const QString& column, const QString& parentTable,
                                      const QString& onDelete)
{
    if (!isValidSqlIdentifier(table))
        return false;
    QSqlQuery query =
        QuorDBManager::instance().executeQuery(QStringLiteral("PRAGMA foreign_key_list(%1)").arg(table));
    if (!ran(query))
        return false;
    while (query.next()) {
        if (query.value(QStringLiteral("from")).toString() == column
            && query.value(QStringLiteral("table")).toString() == parentTable
            && query.value(QStringLiteral("to")).toString() == QLatin1String("id")
            && query.value(QStringLiteral("on_delete")).toString() == onDelete)
            return true;
    }
    return false;
}

bool hasIndex(const QString& table, const QString& indexName, const QStringList& columns,
                                 bool unique, const QString& partialCondition)
{
    if (!isValidSqlIdentifier(table) || !isValidSqlIdentifier(indexName))
        return false;
    QuorDBManager& db = QuorDBManager::instance();
    {
        QSqlQuery list = db.executeQuery(QStringLiteral("PRAGMA index_list(%1)").arg(table));
        if (!ran(list))
            return false;
        bool found = false;
        while (list.next()) {
            if (list.value(QStringLiteral("name")).toString() != indexName)
                continue;
            found = true;
            // Index names are unique within a database, so a mismatch under the right name ends
            // the search.
            if ((list.value(QStringLiteral("unique")).toInt() != 0) != unique)
                return false;
            if ((list.value(QStringLiteral("partial")).toInt() != 0) != !partialCondition.isEmpty())
                return false;
            break;
        }
        if (!found || list.lastError().isValid())
            return false;
    }
    {
        QSqlQuery info = db.executeQuery(QStringLiteral("PRAGMA index_info(%1)").arg(indexName));
        if (!ran(info))
            return false;
        QStringList indexed;
        while (info.next())
            indexed.append(info.value(QStringLiteral("name")).toString());
        // Lists compare in order: an index on (remote_id, entity_type) does not pass for one on
        // (entity_type, remote_id).
        if (info.lastError().isValid() || indexed != columns)
            return false;
    }
    if (partialCondition.isEmpty())
        return true;
    QSqlQuery sql = db.executeQuery(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='index' AND name=:name"),
                                    {{QStringLiteral("name"), indexName}});
    if (!ran(sql) || !sql.next())
        return false;
    // "... WHERE remote_id > 0" normalizes to text ending in "whereremote_id>0". Including "where"
    // makes the whole condition count: "a=1 AND remote_id>0" ends in the same comparison but is
    // refused.
    return normalizeSqlText(sql.value(0).toString()).endsWith(QStringLiteral("where") + partialCondition);
}

}  // namespace quordb::schema
