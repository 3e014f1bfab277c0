#pragma once

#include "database/entities/QuorDBEntity.h"

#include <QMetaType>
#include <QString>

// One line of the user operation log kept in the database.
class SystemOperationEntity : public quordb::QuorDBEntity
{
    Q_OBJECT
    Q_CLASSINFO("ORM_TABLE", "system_operation")
    Q_CLASSINFO("ORM_PRIMARY_KEY", "id")
    Q_PROPERTY(int operationType READ operationType WRITE setOperationType)
    Q_PROPERTY(QString operationLog READ operationLog WRITE setOperationLog)

public:
    explicit SystemOperationEntity(QObject* parent = nullptr);
    SystemOperationEntity(const SystemOperationEntity& other) = default;
    SystemOperationEntity& operator=(const SystemOperationEntity& other) = default;
    ~SystemOperationEntity() override;

    int operationType() const { return m_operationType; }
    void setOperationType(int operationType);
    QString operationLog() const { return m_operationLog; }
    void setOperationLog(const QString& operationLog);

private:
    // Empty, not null, texts: a null text is stored as SQL NULL.
    int m_operationType = 0;
    QString m_operationLog = QStringLiteral("");
};

Q_DECLARE_METATYPE(SystemOperationEntity)
