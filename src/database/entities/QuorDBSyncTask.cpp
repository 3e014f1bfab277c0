/*
 * Implements a sync task that records every change of its own fields in updatedAt and can report
 * whether its values are in range. The constructor turns auto-touch on, and each setter stores a
 * differing value and then touches. Setters accept out-of-range numbers; isValid() and
 * validationErrors() judge them afterwards, so callers have to ask.
 */
#include "database/entities/QuorDBSyncTask.h"

namespace {

// Registered as the program loads, so the type is known by name and can
// travel in QVariant values and queued signals.
void registerQuorDBSyncTaskMetaType()
{
    // The registered name includes the namespace, so a lookup by name has to use the qualified
    // form.
    qRegisterMetaType<quordb::QuorDBSyncTask>("quordb::QuorDBSyncTask");
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerQuorDBSyncTaskMetaType)

namespace quordb {

QuorDBSyncTask::QuorDBSyncTask(QObject* parent)
    : QuorDBEntity(parent)
{
    // The switch is off by default in the base. Copies get it from their source through the base
    // copy constructor.
    enableAutoTouch();
}

QuorDBSyncTask::~QuorDBSyncTask() = default;

// A new task fails until entityType and entityId are set; its defaults of operation 1, status 1,
// no retries and priority 3 already pass.
bool QuorDBSyncTask::isValid() const
{
    if (!QuorDBEntity::isValid())
        return false;
    return !m_entityType.isEmpty() && !m_entityId.isEmpty()
        && m_operation >= 1 && m_operation <= 3
        && m_status >= 1 && m_status <= 5
        && m_retryCount >= 0
        && m_priority >= 1 && m_priority <= 5;
}

// Repeats the limits of isValid(), so change both together. It collects every problem instead of
// stopping at the first: an empty entityId with priority 6 gives two messages.
QStringList QuorDBSyncTask::validationErrors() const
{
    QStringList errors = QuorDBEntity::validationErrors();
    if (m_entityType.isEmpty())
        errors.append(QStringLiteral("实体类型不能为空"));
    if (m_entityId.isEmpty())
        errors.append(QStringLiteral("实体ID不能为空"));
    if (m_operation < 1 || m_operation > 3)
        errors.append(QStringLiteral("无效的操作类型"));
    if (m_status < 1 || m_status > 5)
        errors.append(QStringLiteral("无效的状态"));
    if (m_retryCount < 0)
        errors.append(QStringLiteral("重试次数不能为负数"));
    if (m_priority < 1 || m_priority > 5)
        errors.append(QStringLiteral("优先级必须在1-5之间"));
    return errors;
}

void QuorDBSyncTask::setEntityType(const QString& entityType)
{
    if (m_entityType == entityType)
        return;
    m_entityType = entityType;
    touchIfEnabled();
}

void QuorDBSyncTask::setEntityId(const QString& entityId)
{
    if (m_entityId == entityId)
        return;
    m_entityId = entityId;
    touchIfEnabled();
}

void QuorDBSyncTask::setOperation(int operation)
{
    if (m_operation == operation)
        return;
    m_operation = operation;
    touchIfEnabled();
}

// Changes the status alone; startedAt, completedAt and retryCount have to be set separately.
void QuorDBSyncTask::setStatus(int status)
{
    if (m_status == status)
        return;
    m_status = status;
    touchIfEnabled();
}

void QuorDBSyncTask::setErrorMessage(const QString& errorMessage)
{
    // Qt treats a null and an empty QString as equal, so setting "" on a new task returns here and
    // the text stays null.
    if (m_errorMessage == errorMessage)
        return;
    m_errorMessage = errorMessage;
    touchIfEnabled();
}

void QuorDBSyncTask::setRetryCount(int retryCount)
{
    if (m_retryCount == retryCount)
        return;
    m_retryCount = retryCount;
    touchIfEnabled();
}

// The text is stored unparsed, and isValid() checks only createdAt and updatedAt as times.
void QuorDBSyncTask::setNextRetryAt(const QString& nextRetryAt)
{
    if (m_nextRetryAt == nextRetryAt)
        return;
    m_nextRetryAt = nextRetryAt;
    touchIfEnabled();
}

void QuorDBSyncTask::setStartedAt(const QString& startedAt)
{
    if (m_startedAt == startedAt)
        return;
    m_startedAt = startedAt;
    touchIfEnabled();
}

void QuorDBSyncTask::setCompletedAt(const QString& completedAt)
{
    if (m_completedAt == completedAt)
        return;
    m_completedAt = completedAt;
    touchIfEnabled();
}

void QuorDBSyncTask::setUserId(qint64 userId)
{
    if (m_userId == userId)
        return;
    m_userId = userId;
    touchIfEnabled();
}

void QuorDBSyncTask::setPriority(int priority)
{
    // An unchanged priority does not move updatedAt; a changed one does, even if it is out of
    // range.
    if (m_priority == priority)
        return;
    m_priority = priority;
    touchIfEnabled();
}

} // namespace quordb
