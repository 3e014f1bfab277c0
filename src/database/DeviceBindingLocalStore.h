#pragma once

#include <QList>
#include <QString>

// One cached device binding of an owner (the columns of
// device_binding_local without the row id and the caching time).
struct DeviceBindingLocalRow
{
    QString ownerType;
    QString ownerId;
    QString model;
    QString bindingSlot;
    QString deviceSerial;
    QString ssid;
    QString connType;
    QString boundAt;
    QString lastConnectedAt;
    QString orgUid;
};

// The last known device bindings of each owner, kept in the per-server
// cache (table device_binding_local) so they are known at start-up and
// while the server is unreachable. Not synchronised; no state of its own.
class DeviceBindingLocalStore
{
public:
    static DeviceBindingLocalStore& instance();

    // Creates the table when missing and adds the columns an older table
    // lacks; stops at the first failing statement.
    bool ensureTable();
    // The owner's rows ordered by binding slot; empty also on a failed read.
    QList<DeviceBindingLocalRow> loadOwnerBindings(const QString& ownerType, const QString& ownerId);
    // Replaces every row of the owner by `rows` in one transaction; on any
    // failure the owner's previous rows stay. The owner and organisation of
    // the arguments are stored, not those of the rows.
    bool replaceOwnerBindings(const QString& ownerType, const QString& ownerId, const QString& orgUid,
                              const QList<DeviceBindingLocalRow>& rows);

private:
    DeviceBindingLocalStore() = default;
};
