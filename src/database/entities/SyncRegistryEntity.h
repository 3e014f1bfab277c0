/*
 * Declares the link between a local record and its server id, stored as a row keyed by local_id.
 * The inherited id is still a property and a column of its own, and equals() compares that id, not
 * localId. Setters call touchIfEnabled(), but the constructor leaves the switch off, so by default
 * they do not move updatedAt.
 */
#pragma once

#include "database/entities/QuorDBEntity.h"

#include <QMetaType>
#include <QString>

// One row of the sync registry: a local record and its server id.
class SyncRegistryEntity : public quordb::QuorDBEntity
{
    Q_OBJECT
    Q_CLASSINFO("ORM_TABLE", "sync_registry")
    Q_CLASSINFO("ORM_PRIMARY_KEY", "local_id")
    Q_PROPERTY(QString localId READ localId WRITE setLocalId)
    Q_PROPERTY(QString entityType READ entityType WRITE setEntityType)
    Q_PROPERTY(qint64 remoteId READ remoteId WRITE setRemoteId)
    Q_PROPERTY(QString syncedAt READ syncedAt WRITE setSyncedAt)

public:
    explicit SyncRegistryEntity(QObject* parent = nullptr);
    SyncRegistryEntity(const SyncRegistryEntity& other) = default;
    // Takes updatedAt over from the source along with the other fields.
    SyncRegistryEntity& operator=(const SyncRegistryEntity& other) = default;
    ~SyncRegistryEntity() override;

    QString localId() const { return m_localId; }
    void setLocalId(const QString& localId);
    QString entityType() const { return m_entityType; }
    void setEntityType(const QString& entityType);
    qint64 remoteId() const { return m_remoteId; }
    void setRemoteId(qint64 remoteId);
    QString syncedAt() const { return m_syncedAt; }
    void setSyncedAt(const QString& syncedAt);

private:
    // Empty, not null, texts: a null text is stored as SQL NULL.
    QString m_localId = QStringLiteral("");
    QString m_entityType = QStringLiteral("");
    // Stays 0 until setRemoteId() stores another number.
    qint64 m_remoteId = 0;
    QString m_syncedAt = QStringLiteral("");
};

Q_DECLARE_METATYPE(SyncRegistryEntity)
