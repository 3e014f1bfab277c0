#pragma once

#include <QString>
#include <QtGlobal>

namespace quordb {

// Translates between local record ids and server ids of one entity type
// through the sync registry. Holds no state; one instance per process.
class SyncIdentityResolver
{
public:
    static SyncIdentityResolver& instance();

    // The local id registered for that entity type and server id, or empty.
    QString localIdForRemoteId(const QString& entityType, qint64 remoteId) const;
    // The server id registered for that entity type and local id, or 0 (also
    // when either text is empty).
    qint64 remoteIdForLocalId(const QString& entityType, const QString& localId) const;

private:
    SyncIdentityResolver() = default;
};

}  // namespace quordb
