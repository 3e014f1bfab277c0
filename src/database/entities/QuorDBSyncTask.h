/*
 * Declares a queue entry that names a record by entityType and entityId and carries the operation
 * to perform, its progress, its retry data and its priority. The setters here feed the base's
 * touch mechanism, while the inherited setId, setCreatedAt and setIsDeleted do not. Range rules
 * live in the two validation overrides, not in the setters.
 */
#pragma once

#include "database/entities/QuorDBEntity.h"

#include <QMetaType>
#include <QString>

namespace quordb {

// One task of a sync queue. Its auto-touch switch is on, so every change of a
// property moves updatedAt. operation: 1 create, 2 update, 3 delete; status
// and priority: 1 to 5.
class QuorDBSyncTask : public QuorDBEntity
{
    Q_OBJECT
    Q_CLASSINFO("ORM_TABLE", "quordb_sync_task")
    Q_CLASSINFO("ORM_PRIMARY_KEY", "id")
    Q_PROPERTY(QString entityType READ entityType WRITE setEntityType)
    Q_PROPERTY(QString entityId READ entityId WRITE setEntityId)
    Q_PROPERTY(int operation READ operation WRITE setOperation)
    Q_PROPERTY(int status READ status WRITE setStatus)
    Q_PROPERTY(QString errorMessage READ errorMessage WRITE setErrorMessage)
    Q_PROPERTY(int retryCount READ retryCount WRITE setRetryCount)
    Q_PROPERTY(QString nextRetryAt READ nextRetryAt WRITE setNextRetryAt)
    Q_PROPERTY(QString startedAt READ startedAt WRITE setStartedAt)
    Q_PROPERTY(QString completedAt READ completedAt WRITE setCompletedAt)
    Q_PROPERTY(qint64 userId READ userId WRITE setUserId)
    Q_PROPERTY(int priority READ priority WRITE setPriority)

public:
    explicit QuorDBSyncTask(QObject* parent = nullptr);
    QuorDBSyncTask(const QuorDBSyncTask& other) = default;
    // Copies updatedAt from the source without a touch, unlike the assignment of PatientEntity,
    // which may move it afterwards.
    QuorDBSyncTask& operator=(const QuorDBSyncTask& other) = default;
    ~QuorDBSyncTask() override;

    // Overrides the base check and includes it, so a malformed createdAt or updatedAt also makes
    // the task invalid.
    bool isValid() const override;
    QStringList validationErrors() const override;

    QString entityType() const { return m_entityType; }
    void setEntityType(const QString& entityType);
    QString entityId() const { return m_entityId; }
    void setEntityId(const QString& entityId);
    int operation() const { return m_operation; }
    void setOperation(int operation);
    int status() const { return m_status; }
    void setStatus(int status);
    QString errorMessage() const { return m_errorMessage; }
    void setErrorMessage(const QString& errorMessage);
    int retryCount() const { return m_retryCount; }
    void setRetryCount(int retryCount);
    QString nextRetryAt() const { return m_nextRetryAt; }
    void setNextRetryAt(const QString& nextRetryAt);
    QString startedAt() const { return m_startedAt; }
    void setStartedAt(const QString& startedAt);
    QString completedAt() const { return m_completedAt; }
    void setCompletedAt(const QString& completedAt);
    qint64 userId() const { return m_userId; }
    void setUserId(qint64 userId);
    int priority() const { return m_priority; }
    void setPriority(int priority);

private:
    // The texts without an initializer start null, not empty as in the other entities, and a null
    // text is stored as SQL NULL. isEmpty() is true for both, so validation treats them alike.
    QString m_entityType;
    QString m_entityId;
    // Starts as a create; 0 would be outside the valid range.
    int m_operation = 1;
    int m_status = 1;
    QString m_errorMessage;
    int m_retryCount = 0;
    QString m_nextRetryAt;
    QString m_startedAt;
    QString m_completedAt;
    qint64 m_userId = 0;
    // The middle of the valid range 1 to 5.
    int m_priority = 3;
};

} // namespace quordb

// Stands outside the namespace and uses the qualified name, as the macro specialises a template of
// Qt's own.
Q_DECLARE_METATYPE(quordb::QuorDBSyncTask)
