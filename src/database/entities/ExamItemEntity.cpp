#include "database/entities/ExamItemEntity.h"

namespace {

// Registered as the program loads, so the type is known by name and can
// travel in QVariant values and queued signals.
void registerExamItemEntityMetaType()
{
    qRegisterMetaType<ExamItemEntity>("ExamItemEntity");
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerExamItemEntityMetaType)

ExamItemEntity::ExamItemEntity(QObject* parent)
    : QuorDBEntity(parent)
{
}

ExamItemEntity::~ExamItemEntity() = default;

void ExamItemEntity::setExamId(const QString& examId)
{
    m_examId = examId;
}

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

void ExamItemEntity::setEyelid(const QString& eyelid)
{
    m_eyelid = eyelid;
}

void ExamItemEntity::setOculus(const QString& oculus)
{
    m_oculus = oculus;
}

void ExamItemEntity::setTbutCreatedAt(const QString& tbutCreatedAt)
{
    m_tbutCreatedAt = tbutCreatedAt;
}

void ExamItemEntity::setTbut(qint64 tbut)
{
    m_tbut = tbut;
}

void ExamItemEntity::setDropoutGrade(int dropoutGrade)
{
    m_dropoutGrade = dropoutGrade;
}

void ExamItemEntity::setImageMode(const QString& imageMode)
{
    m_imageMode = imageMode;
}

void ExamItemEntity::setSourceType(const QString& sourceType)
{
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
    m_captureOrientation = captureOrientation.isEmpty() ? QStringLiteral("unknown") : captureOrientation;
}

void ExamItemEntity::setIsMeiboResult(bool isMeiboResult)
{
    m_isMeiboResult = isMeiboResult;
}

void ExamItemEntity::setParentItemId(const QString& parentItemId)
{
    m_parentItemId = parentItemId;
}

void ExamItemEntity::setEstimatedDropoutPercent(int estimatedDropoutPercent)
{
    m_estimatedDropoutPercent = estimatedDropoutPercent;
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

void ExamItemEntity::setResultRenderVersion(int resultRenderVersion)
{
    m_resultRenderVersion = resultRenderVersion;
}
