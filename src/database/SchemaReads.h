#pragma once

#include <QString>
#include <QStringList>

// Stateless reads of the open cache's schema (QuorDBManager's connection):
// the tracked tables, their columns, indexes and foreign keys, and the text of
// their change-clock triggers. The migrations, the schema validation and the
// sync engine all read the schema through these. Failures answer empty or
// false.
namespace quordb::schema {

// The tracked tables with a change clock, in their fixed order.
QStringList syncedEntityTypes();
// Column names in table order; empty when the table is missing.
QStringList tableColumns(const QString& table);
// CREATE TRIGGER text of the change clock of `table` for one operation
// ("insert", "update", "delete"), counting on the clock row `clockType`;
// empty when the table has no columns.
QString changeClockTriggerSql(const QString& table, const QString& clockType, const QString& operation);
bool hasForeignKey(const QString& table, const QString& column, const QString& parentTable, const QString& onDelete);
// `partialCondition` is given without white space and in lower case
// ("remote_id>0"); empty for a full index.
bool hasIndex(const QString& table, const QString& indexName, const QStringList& columns, bool unique,
              const QString& partialCondition);

}  // namespace quordb::schema
