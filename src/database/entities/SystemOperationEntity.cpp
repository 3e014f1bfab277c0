#include "database/entities/SystemOperationEntity.h"

namespace {

// Registered as the program loads, so the type is known by name and can
// travel in QVariant values and queued signals.
void registerSystemOperationEntityMetaType()
{
    qRegisterMetaType<SystemOperationEntity>("SystemOperationEntity");
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerSystemOperationEntityMetaType)

SystemOperationEntity::SystemOperationEntity(QObject* parent)
    : QuorDBEntity(parent)
{
}

SystemOperationEntity::~SystemOperationEntity() = default;

void SystemOperationEntity::setOperationType(int operationType)
{
    if (m_operationType == operationType)
        return;
    m_operationType = operationType;
    touchIfEnabled();
}

void SystemOperationEntity::setOperationLog(const QString& operationLog)
{
    if (m_operationLog == operationLog)
        return;
    m_operationLog = operationLog;
    touchIfEnabled();
}
