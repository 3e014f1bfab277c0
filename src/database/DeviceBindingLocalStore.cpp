/*
 * Caches each owner's device bindings in one SQLite table, addressed by owner type and owner id.
 * ensureTable has to succeed first, since the load and the replace name every column, including
 * those it adds to older tables. A replace deletes and reinserts the owner's rows inside one
 * transaction guard, and a load returns them sorted by slot. The object holds no data, so the open
 * database behind QuorDBManager is the only shared state.
 */
#include "database/DeviceBindingLocalStore.h"

#include "app/utils/Clock.h"
#include "database/QuorDBManager.h"
#include "database/QuorDBTransactionGuard.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

using quordb::QuorDBManager;

DeviceBindingLocalStore& DeviceBindingLocalStore::instance()
{
    static DeviceBindingLocalStore store;
    return store;
}

bool DeviceBindingLocalStore::ensureTable()
{
    QuorDBManager& db = QuorDBManager::instance();
    // IF NOT EXISTS leaves an older table exactly as it is, which is why the columns are checked
    // separately below. The UNIQUE constraint allows an owner one row per binding slot.
    if (!db.execute(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS device_binding_local (id INTEGER PRIMARY KEY AUTOINCREMENT, owner_type TEXT NOT "
            "NULL, owner_id TEXT NOT NULL, model TEXT NOT NULL, binding_slot TEXT NOT NULL, device_serial TEXT NOT "
            "NULL, ssid TEXT, conn_type TEXT, bound_at TEXT, last_connected_at TEXT, org_uid TEXT, cached_at TEXT NOT "
            "NULL, UNIQUE(owner_type, owner_id, binding_slot))")))
        return false;

    QSet<QString> columns;
    {
        QSqlQuery query = db.executeQuery(QStringLiteral("PRAGMA table_info(device_binding_local)"));
        while (query.next())
            columns.insert(query.value(QStringLiteral("name")).toString());
    }
    static const char* const added[] = {"conn_type", "last_connected_at", "ssid"};
    for (const char* column : added) {
        const QString name = QString::fromLatin1(column);
        if (columns.contains(name))
            continue;
        // The column name is pasted in because SQL cannot bind identifiers; it comes only from the
        // fixed list above. Existing rows get NULL in the new column, which loadOwnerBindings
        // turns into an empty text.
        if (!db.executeInTransaction(QStringLiteral("ALTER TABLE device_binding_local ADD COLUMN %1 TEXT").arg(name)))
            return false;
    }
    return true;
}

QList<DeviceBindingLocalRow> DeviceBindingLocalStore::loadOwnerBindings(const QString& ownerType,
                                                                        const QString& ownerId)
{
    QList<DeviceBindingLocalRow> rows;
    QSqlQuery query = QuorDBManager::instance().executeQuery(
        QStringLiteral("SELECT owner_type, owner_id, model, binding_slot, device_serial, ssid, conn_type, bound_at, "
                       "last_connected_at, org_uid FROM device_binding_local WHERE owner_type = :owner_type AND "
                       "owner_id = :owner_id ORDER BY binding_slot ASC"),
        {{QStringLiteral("owner_type"), ownerType}, {QStringLiteral("owner_id"), ownerId}});
    if (!query.isActive() || query.lastError().isValid())
        return rows;
    // NULL columns read as empty texts.
    const auto text = [&query](const char* column) {
        const QString value = query.value(QString::fromLatin1(column)).toString();
        return value.isNull() ? QStringLiteral("") : value;
    };
    while (query.next()) {
        DeviceBindingLocalRow row;
        row.ownerType = text("owner_type");
        row.ownerId = text("owner_id");
        row.model = text("model");
        row.bindingSlot = text("binding_slot");
        row.deviceSerial = text("device_serial");
        row.ssid = text("ssid");
        row.connType = text("conn_type");
        row.boundAt = text("bound_at");
        row.lastConnectedAt = text("last_connected_at");
        row.orgUid = text("org_uid");
        rows.append(row);
    }
    // next() answers false both at the end and on an error, so a read that broke off halfway is
    // told apart here and its partial list dropped.
    if (query.lastError().isValid())
        return {};
    return rows;
}

bool DeviceBindingLocalStore::replaceOwnerBindings(const QString& ownerType, const QString& ownerId,
                                                   const QString& orgUid, const QList<DeviceBindingLocalRow>& rows)
{
    // Every early return below leaves without commit(), so the delete is not kept when a later
    // insert fails.
    quordb::QuorDBTransactionGuard guard;
    if (!guard.isActive())
        return false;
    QuorDBManager& db = QuorDBManager::instance();
    // The delete has to come first: old rows in the same slots would collide with the new ones on
    // the UNIQUE constraint. With an empty `rows` this is the only change, and the owner ends up
    // with no bindings.
    if (!db.executeInTransaction(
            QStringLiteral("DELETE FROM device_binding_local WHERE owner_type = :owner_type AND owner_id = :owner_id"),
            {{QStringLiteral("owner_type"), ownerType}, {QStringLiteral("owner_id"), ownerId}}))
        return false;
    // One caching time for the whole replace.
    const QString cachedAt = utils::Clock::now().toLocalTime().toString(Qt::ISODateWithMs);
    for (const DeviceBindingLocalRow& row : rows) {
        // Two entries of `rows` with the same slot break the UNIQUE constraint: for slots A, B, A
        // the third insert fails and the whole replace is given up.
        const bool inserted = db.executeInTransaction(
            QStringLiteral("INSERT INTO device_binding_local (owner_type, owner_id, model, binding_slot, device_serial, "
                           "ssid, conn_type, bound_at, last_connected_at, org_uid, cached_at) VALUES (:owner_type, "
                           ":owner_id, :model, :binding_slot, :device_serial, :ssid, :conn_type, :bound_at, "
                           ":last_connected_at, :org_uid, :cached_at)"),
            {{QStringLiteral("owner_type"), ownerType},
             {QStringLiteral("owner_id"), ownerId},
             {QStringLiteral("model"), row.model},
             {QStringLiteral("binding_slot"), row.bindingSlot},
             {QStringLiteral("device_serial"), row.deviceSerial},
             {QStringLiteral("ssid"), row.ssid},
             {QStringLiteral("conn_type"), row.connType},
             {QStringLiteral("bound_at"), row.boundAt},
             {QStringLiteral("last_connected_at"), row.lastConnectedAt},
             {QStringLiteral("org_uid"), orgUid},
             {QStringLiteral("cached_at"), cachedAt}});
        if (!inserted)
            return false;
    }
    return guard.commit();
}
