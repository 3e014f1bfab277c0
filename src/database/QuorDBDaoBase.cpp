/*
 * Keeps one process-wide map from table name to child relations, filled and read through static
 * calls, so no DAO instance is needed.
 */
#include "database/QuorDBDaoBase.h"

#include <QHash>

namespace quordb {

namespace {

QHash<QString, QList<ChildRelation>>& childRelationRegistry()
{
    static QHash<QString, QList<ChildRelation>> registry;
    return registry;
}

}  // namespace

QuorDBDaoBase::QuorDBDaoBase(QObject* parent)
    : QObject(parent)
{
}

QuorDBDaoBase::~QuorDBDaoBase() = default;

void QuorDBDaoBase::publishChildRelations(const QString& table, const QList<ChildRelation>& relations)
{
    // Publishing again replaces the table's earlier list.
    childRelationRegistry().insert(table, relations);
}

QList<ChildRelation> QuorDBDaoBase::publishedChildRelations(const QString& table)
{
    // An unpublished table yields an empty list.
    return childRelationRegistry().value(table);
}

}  // namespace quordb
