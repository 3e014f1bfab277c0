#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace quordb {

// A table whose rows hang on a row of another table through a foreign-key
// column, and whether deletes of the parent reach them.
struct ChildRelation
{
    QString childTable;
    QString foreignKey;
    bool cascadeSoftDelete = true;
    bool cascadeHardDelete = true;
};

// The QObject face of every DAO: its signals, and the process-wide registry
// of child relations through which cascades reach grandchildren.
class QuorDBDaoBase : public QObject
{
    Q_OBJECT
public:
    explicit QuorDBDaoBase(QObject* parent = nullptr);
    ~QuorDBDaoBase() override;

    // The registry maps a table name to the relations of its children. A
    // DAO publishes its relations so that a cascade started from a parent
    // table also visits the children of this table. Used on the database
    // thread only.
    static void publishChildRelations(const QString& table, const QList<ChildRelation>& relations);
    static QList<ChildRelation> publishedChildRelations(const QString& table);

signals:
    void entitySaved(const QString& entityId);
    void entityDeleted(const QString& entityId);
    void entityUpdated(const QString& entityId);
    void operationFailed(const QString& error);
};

}  // namespace quordb
