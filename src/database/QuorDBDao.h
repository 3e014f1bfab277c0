#pragma once

#include "database/QuorDBDaoBase.h"
#include "database/QuorDBManager.h"

#include <QDebug>
#include <QList>
#include <QMetaClassInfo>
#include <QMetaMethod>
#include <QMetaObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantMap>

#include <exception>

namespace quordb {

// Generic create, read, update and delete of one entity class T, driven by
// T's Qt properties: the column of a property is its name in snake case and
// an entity's column map is its toVariantMap. A concrete DAO supplies the
// table's DDL in createTable and adds the queries of its own table.
//
// All operations run on the database thread. Operations that open a
// transaction of their own (remove, saveBatch) fail while another one is
// open; those meant to join the caller's transaction (saveOrUpdate,
// removeById, executeDelete, deleteChildRows) write nothing without one.
template <typename T>
class QuorDBDao : public QuorDBDaoBase
{
public:
    explicit QuorDBDao(QObject* parent = nullptr)
        : QuorDBDaoBase(parent)
    {
    }
    ~QuorDBDao() override = default;

    virtual bool createTable() = 0;
    virtual bool save(T& entity);
    virtual bool saveOrUpdate(T& entity);
    virtual int saveBatch(QList<T>& entities);
    virtual T findById(const QString& id);
    virtual QList<T> findAll(bool includeDeleted = false);
    virtual bool remove(const QString& id, bool hardDelete = false);
    virtual bool removeById(const QString& id, bool hardDelete = false);
    virtual bool update(const T& entity);
    virtual QVariantMap entityToMap(const T& entity) const { return entity.toVariantMap(); }
    virtual T createEntityFromQuery(const QSqlQuery& query);
    virtual void fillEntityFromQuery(T& entity, const QSqlQuery& query);
    virtual QString buildInsertSql(const QVariantMap& map) const;
    virtual QString buildUpdateSql(const QVariantMap& map) const;
    virtual bool executeDelete(const QString& id, bool hardDelete);

    // The table field when set, else T's "ORM_TABLE", else T's class name
    // in lower case.
    QString tableName() const;
    QString primaryKeyColumn() const { return m_primaryKey; }
    QList<ChildRelation> childRelations() const { return m_childRelations; }
    // Applies the cascades published for `table` below one parent row,
    // grandchildren before their parents.
    bool deleteChildRows(const QString& table, const QString& parentId, bool hardDelete);

protected:
    // Logs the text, emits operationFailed with it; callers answer false.
    void fail(const QString& text)
    {
        qWarning().noquote() << text;
        emit operationFailed(text);
    }
    static QuorDBManager& db() { return QuorDBManager::instance(); }
    static QVariantMap keyParams(const QString& key, const QString& id) { return {{key, id}}; }

    QString m_tableName;
    QString m_primaryKey = QStringLiteral("id");
    QList<ChildRelation> m_childRelations;
};

// ---------------------------------------------------------------------------

template <typename T>
QString QuorDBDao<T>::tableName() const
{
    if (!m_tableName.isEmpty())
        return m_tableName;
    const QMetaObject& meta = T::staticMetaObject;
    const int index = meta.indexOfClassInfo("ORM_TABLE");
    if (index >= 0) {
        const QString table = QString::fromUtf8(meta.classInfo(index).value());
        if (!table.isEmpty())
            return table;
    }
    return QString::fromLatin1(meta.className()).toLower();
}

template <typename T>
QString QuorDBDao<T>::buildInsertSql(const QVariantMap& map) const
{
    const QString table = tableName();
    if (table.isEmpty() || map.isEmpty())
        return QString();
    const QStringList columns = map.keys();
    QStringList placeholders;
    placeholders.reserve(columns.size());
    for (const QString& column : columns)
        placeholders.append(QLatin1Char(':') + column);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")));
}

template <typename T>
QString QuorDBDao<T>::buildUpdateSql(const QVariantMap& map) const
{
    const QString table = tableName();
    if (table.isEmpty() || map.isEmpty())
        return QString();
    QStringList assignments;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.key() == m_primaryKey)
            continue;
        assignments.append(it.key() + QStringLiteral(" = :") + it.key());
    }
    if (assignments.isEmpty())
        return QString();
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :%4")
        .arg(table, assignments.join(QStringLiteral(", ")), m_primaryKey, m_primaryKey);
}

template <typename T>
bool QuorDBDao<T>::save(T& entity)
{
    const QString table = tableName();
    if (table.isEmpty()) {
        fail(QStringLiteral("表名未设置或无法获取"));
        return false;
    }
    if (!entity.isValid()) {
        fail(QStringLiteral("实体数据验证失败: ") + entity.validationErrors().join(QStringLiteral("; ")));
        return false;
    }
    if (entity.id().isEmpty())
        entity.setId(generateEntityId());
    const QVariantMap map = entityToMap(entity);
    if (map.isEmpty()) {
        fail(QStringLiteral("实体参数为空，无法保存"));
        return false;
    }
    // A soft-deleted row counts as existing.
    const bool exists = !findById(entity.id()).id().isEmpty();
    const QString sql = exists ? buildUpdateSql(map) : buildInsertSql(map);
    if (sql.isEmpty()) {
        fail(QStringLiteral("无法构建SQL语句"));
        return false;
    }
    if (!db().executeInTransaction(sql, map)) {
        fail(QStringLiteral("保存实体失败: ") + db().lastError());
        return false;
    }
    emit entitySaved(entity.id());
    return true;
}

template <typename T>
bool QuorDBDao<T>::saveOrUpdate(T& entity)
{
    const QString table = tableName();
    if (table.isEmpty()) {
        qWarning().noquote() << "表名未设置或无法获取";
        return false;
    }
    if (!entity.isValid()) {
        qWarning().noquote() << QStringLiteral("实体数据验证失败: ")
                                    + entity.validationErrors().join(QStringLiteral("; "));
        return false;
    }
    if (entity.id().isEmpty())
        entity.setId(generateEntityId());
    const QVariantMap map = entityToMap(entity);
    if (map.isEmpty()) {
        qWarning().noquote() << "实体参数为空，无法保存";
        return false;
    }
    bool exists = false;
    {
        quordb::KeptQuery query = db().executeKeptQuery(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :%3").arg(table, m_primaryKey, m_primaryKey),
            keyParams(m_primaryKey, entity.id()));
        if (!query.isActive() || query.lastError().isValid() || !query.next())
            return false;
        exists = query.value(0).toLongLong() > 0;
    }
    const QString sql = exists ? buildUpdateSql(map) : buildInsertSql(map);
    if (sql.isEmpty()) {
        qWarning().noquote() << "无法构建SQL语句";
        return false;
    }
    return db().executeStatement(sql, map);
}

template <typename T>
int QuorDBDao<T>::saveBatch(QList<T>& entities)
{
    if (entities.isEmpty())
        return 0;
    if (!db().isOpen()) {
        fail(QStringLiteral("数据库连接无效"));
        return 0;
    }
    if (!db().beginTransaction()) {
        fail(QStringLiteral("开始事务失败"));
        return 0;
    }
    QStringList ids;
    bool ok = true;
    for (T& entity : entities) {
        ok = saveOrUpdate(entity);
        ids.append(entity.id());
        if (!ok)
            break;
    }
    if (ok) {
        if (db().commitTransaction()) {
            for (const QString& id : std::as_const(ids))
                emit entitySaved(id);
            return int(entities.size());
        }
        fail(QStringLiteral("提交事务失败"));
    }
    if (!db().rollbackTransaction())
        fail(QStringLiteral("回滚事务失败，数据状态可能不一致"));
    return 0;
}

template <typename T>
T QuorDBDao<T>::findById(const QString& id)
{
    const QString table = tableName();
    if (table.isEmpty()) {
        fail(QStringLiteral("表名未设置或无法获取"));
        return T();
    }
    if (id.isEmpty()) {
        fail(QStringLiteral("ID不能为空"));
        return T();
    }
    if (!db().isOpen()) {
        fail(QStringLiteral("数据库连接无效"));
        return T();
    }
    quordb::KeptQuery query = db().executeKeptQuery(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = :%3").arg(table, m_primaryKey, m_primaryKey),
        keyParams(m_primaryKey, id));
    if (query.isActive() && query.next())
        return createEntityFromQuery(query.query());
    return T();
}

template <typename T>
QList<T> QuorDBDao<T>::findAll(bool includeDeleted)
{
    QList<T> result;
    const QString table = tableName();
    if (table.isEmpty()) {
        fail(QStringLiteral("表名未设置或无法获取"));
        return result;
    }
    if (!db().isOpen()) {
        fail(QStringLiteral("数据库连接无效"));
        return result;
    }
    QString sql = QStringLiteral("SELECT * FROM %1").arg(table);
    if (!includeDeleted)
        sql += QStringLiteral(" WHERE is_deleted = 0");
    QSqlQuery query = db().executeQuery(sql);
    if (!query.isActive())
        return result;
    while (query.next()) {
        try {
            result.append(createEntityFromQuery(query));
        } catch (const std::exception& e) {
            qWarning().noquote() << "创建实体时发生异常:" << e.what();
            emit operationFailed(QStringLiteral("创建实体时发生异常: %1").arg(QString::fromUtf8(e.what())));
        } catch (...) {
            qWarning().noquote() << "创建实体时发生未知异常";
            emit operationFailed(QStringLiteral("创建实体时发生未知异常"));
        }
    }
    return result;
}

template <typename T>
bool QuorDBDao<T>::update(const T& entity)
{
    const QString table = tableName();
    if (table.isEmpty()) {
        fail(QStringLiteral("表名未设置或无法获取"));
        return false;
    }
    if (!db().isOpen()) {
        fail(QStringLiteral("数据库连接无效"));
        return false;
    }
    if (!entity.isValid()) {
        fail(QStringLiteral("实体数据验证失败: ") + entity.validationErrors().join(QStringLiteral("; ")));
        return false;
    }
    if (entity.id().isEmpty()) {
        fail(QStringLiteral("更新操作需要有效的ID"));
        return false;
    }
    const QVariantMap map = entityToMap(entity);
    if (map.isEmpty()) {
        fail(QStringLiteral("实体参数为空，无法更新"));
        return false;
    }
    const QString sql = buildUpdateSql(map);
    if (sql.isEmpty()) {
        fail(QStringLiteral("无法构建更新SQL语句"));
        return false;
    }
    if (!db().executeInTransaction(sql, map)) {
        fail(QStringLiteral("更新实体失败: ") + db().lastError());
        return false;
    }
    emit entityUpdated(entity.id());
    return true;
}

template <typename T>
bool QuorDBDao<T>::remove(const QString& id, bool hardDelete)
{
    const QString table = tableName();
    if (table.isEmpty()) {
        fail(QStringLiteral("表名未设置或无法获取"));
        return false;
    }
    if (id.isEmpty()) {
        fail(QStringLiteral("ID不能为空"));
        return false;
    }
    if (!db().isOpen()) {
        fail(QStringLiteral("数据库连接无效"));
        return false;
    }
    if (!db().beginTransaction()) {
        emit operationFailed(QStringLiteral("开始事务失败"));
        return false;
    }
    if (!m_childRelations.isEmpty())
        publishChildRelations(table, m_childRelations);
    const bool deleted = deleteChildRows(table, id, hardDelete) && executeDelete(id, hardDelete);
    if (deleted && db().commitTransaction()) {
        emit entityDeleted(id);
        return true;
    }
    db().rollbackTransaction();
    fail(QStringLiteral("删除实体失败: ") + db().lastError());
    return false;
}

template <typename T>
bool QuorDBDao<T>::removeById(const QString& id, bool hardDelete)
{
    const QString table = tableName();
    if (id.isEmpty() || table.isEmpty())
        return false;
    if (!m_childRelations.isEmpty())
        publishChildRelations(table, m_childRelations);
    if (!deleteChildRows(table, id, hardDelete))
        return false;
    return executeDelete(id, hardDelete);
}

template <typename T>
bool QuorDBDao<T>::executeDelete(const QString& id, bool hardDelete)
{
    const QString table = tableName();
    if (hardDelete) {
        return db().executeStatement(
            QStringLiteral("DELETE FROM %1 WHERE %2 = :%3").arg(table, m_primaryKey, m_primaryKey),
            keyParams(m_primaryKey, id));
    }
    QVariantMap params = keyParams(m_primaryKey, id);
    params.insert(QStringLiteral("is_deleted"), true);
    params.insert(QStringLiteral("updated_at"), currentTimestamp());
    return db().executeStatement(
        QStringLiteral("UPDATE %1 SET is_deleted = :is_deleted, updated_at = :updated_at WHERE %2 = :%3")
            .arg(table, m_primaryKey, m_primaryKey),
        params);
}

template <typename T>
bool QuorDBDao<T>::deleteChildRows(const QString& table, const QString& parentId, bool hardDelete)
{
    const QList<ChildRelation> relations = publishedChildRelations(table);
    for (const ChildRelation& relation : relations) {
        const QVariantMap parentParam{{QStringLiteral("parent_id"), parentId}};
        QStringList childIds;
        {
            quordb::KeptQuery query = db().executeKeptQuery(
                QStringLiteral("SELECT id FROM %1 WHERE %2 = :parent_id").arg(relation.childTable, relation.foreignKey),
                parentParam);
            if (!query.isActive() || query.lastError().isValid())
                return false;
            while (query.next())
                childIds.append(query.value(QStringLiteral("id")).toString());
        }
        for (const QString& childId : std::as_const(childIds)) {
            if (!deleteChildRows(relation.childTable, childId, hardDelete))
                return false;
        }
        bool ok = true;
        if (hardDelete && relation.cascadeHardDelete) {
            ok = db().executeStatement(
                QStringLiteral("DELETE FROM %1 WHERE %2 = :parent_id").arg(relation.childTable, relation.foreignKey),
                parentParam);
        } else if (!hardDelete && relation.cascadeSoftDelete) {
            QVariantMap params = parentParam;
            params.insert(QStringLiteral("is_deleted"), true);
            params.insert(QStringLiteral("updated_at"), currentTimestamp());
            ok = db().executeStatement(
                QStringLiteral("UPDATE %1 SET is_deleted = :is_deleted, updated_at = :updated_at WHERE %2 = :parent_id")
                    .arg(relation.childTable, relation.foreignKey),
                params);
        }
        if (!ok) {
            qWarning().noquote() << "Cascade failed for" << relation.childTable;
            return false;
        }
    }
    return true;
}

template <typename T>
T QuorDBDao<T>::createEntityFromQuery(const QSqlQuery& query)
{
    T entity;
    fillEntityFromQuery(entity, query);
    return entity;
}

template <typename T>
void QuorDBDao<T>::fillEntityFromQuery(T& entity, const QSqlQuery& query)
{
    // Entity kinds that move updatedAt on every change get their switch
    // turned off while a stored row is copied in, and back afterwards.
    const QMetaObject* meta = entity.metaObject();
    const int setIndex = meta->indexOfMethod("setAutoTouch(bool)");
    bool restoreAutoTouch = false;
    bool savedState = true;
    if (setIndex >= 0) {
        const int getIndex = meta->indexOfMethod("isAutoTouchEnabled()");
        if (getIndex >= 0) {
            bool state = true;
            if (meta->method(getIndex).invoke(&entity, Qt::DirectConnection, Q_RETURN_ARG(bool, state)))
                savedState = state;
        }
        meta->method(setIndex).invoke(&entity, Qt::DirectConnection, Q_ARG(bool, false));
        restoreAutoTouch = true;
    }

    try {
        const QSqlRecord record = query.record();
        QVariantMap map;
        for (int i = 0; i < record.count(); ++i)
            map.insert(record.fieldName(i), record.value(i));
        entity.fromVariantMap(map);
    } catch (const std::exception& e) {
        qWarning().noquote() << "填充实体数据时发生异常:" << e.what();
    } catch (...) {
        qWarning().noquote() << "填充实体数据时发生未知异常";
    }

    if (restoreAutoTouch)
        meta->method(setIndex).invoke(&entity, Qt::DirectConnection, Q_ARG(bool, savedState));
}

}  // namespace quordb
