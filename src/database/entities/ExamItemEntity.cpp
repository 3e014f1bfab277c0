/*
 * Stores the values of an exam item and registers its type with Qt. Two setters may change what
 * they are given, so a value read back can differ from the one written; the others keep it
 * exactly, a null text included.
 */
#include "database/entities/ExamItemEntity.h"

namespace {

// Registered as the program loads, so the type is known by name and can
// travel in QVariant values and queued signals.
void registerExamItemEntityMetaType()
{
    qRegisterMetaType<ExamItemEntity>("ExamItemEntity");
}

} // namespace

// Builds a static object that calls the function, so the function must not rely on static objects
// of other source files, whose order is not fixed.
Q_CONSTRUCTOR_FUNCTION(registerExamItemEntityMetaType)

ExamItemEntity::ExamItemEntity(QObject* parent)
    : QuorDBEntity(parent)
{
}

ExamItemEntity::~ExamItemEntity() = default;

void ExamItemEntity::setItemType(int itemType)
{
    m_itemType = itemType;
}

void ExamItemEntity::setItemUrl(const QString& itemUrl)
{
    m_itemUrl = itemUrl;
}

void ExamItemEntity::setRemoteFileId(qint64 remoteFileId)
{
    m_remoteFileId = remoteFileId;
}

void ExamItemEntity::setItemLocalPath(const QString& itemLocalPath)
{
    m_itemLocalPath = itemLocalPath;
}

void ExamItemEntity::setName(const QString& name)
{
    m_name = name;
}

void ExamItemEntity::setSourceType(const QString& sourceType)
{
    // " Captured " is trimmed, matches the first word and is stored as "captured"; "camera" or an
    // empty text matches neither and ends as "unknown". normalizeExamItemSourceType holds the same
    // mapping, so a new word belongs in both.
    const QString word = sourceType.trimmed();
    if (word.compare(QLatin1String("captured"), Qt::CaseInsensitive) == 0)
        m_sourceType = QStringLiteral("captured");
    else if (word.compare(QLatin1String("imported"), Qt::CaseInsensitive) == 0)
        m_sourceType = QStringLiteral("imported");
    else
        m_sourceType = QStringLiteral("unknown");
}

void ExamItemEntity::setCaptureOrientation(const QString& captureOrientation)
{
    // isEmpty is true for a null text too, while a text of blanks only is kept.
    m_captureOrientation = captureOrientation.isEmpty() ? QStringLiteral("unknown") : captureOrientation;
}

void ExamItemEntity::setParentItemId(const QString& parentItemId)
{
    m_parentItemId = parentItemId;
}

void ExamItemEntity::setRenderSourceFileId(qint64 renderSourceFileId)
{
    m_renderSourceFileId = renderSourceFileId;
}

void ExamItemEntity::setRenderSourceLocalPath(const QString& renderSourceLocalPath)
{
    m_renderSourceLocalPath = renderSourceLocalPath;
}

void ExamItemEntity::setRenderSourceUrl(const QString& renderSourceUrl)
{
    m_renderSourceUrl = renderSourceUrl;
}

