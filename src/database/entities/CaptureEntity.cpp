#include "database/entities/CaptureEntity.h"

namespace {

// Registered as the program loads, so the type is known by name and can
// travel in QVariant values and queued signals.
void registerCaptureEntityMetaType()
{
    qRegisterMetaType<CaptureEntity>("CaptureEntity");
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerCaptureEntityMetaType)

CaptureEntity::CaptureEntity(QObject* parent)
    : QuorDBEntity(parent)
{
}

CaptureEntity::~CaptureEntity() = default;

void CaptureEntity::setFilePath(const QString& filePath)
{
    m_filePath = filePath;
}

void CaptureEntity::setOculus(const QString& oculus)
{
    m_oculus = oculus;
}

void CaptureEntity::setEyelid(const QString& eyelid)
{
    m_eyelid = eyelid;
}

void CaptureEntity::setExamId(const QString& examId)
{
    m_examId = examId;
}

void CaptureEntity::setDevice(const QString& device)
{
    m_device = device;
}

void CaptureEntity::setImageMode(const QString& imageMode)
{
    m_imageMode = imageMode;
}

void CaptureEntity::setCaptureId(const QString& captureId)
{
    m_captureId = captureId;
}

void CaptureEntity::setTbutCreatedAt(const QString& tbutCreatedAt)
{
    m_tbutCreatedAt = tbutCreatedAt;
}

void CaptureEntity::setTbut(qint64 tbut)
{
    m_tbut = tbut;
}

void CaptureEntity::setDropoutGrade(int dropoutGrade)
{
    m_dropoutGrade = dropoutGrade;
}

void CaptureEntity::setIsMeiboResult(bool isMeiboResult)
{
    m_isMeiboResult = isMeiboResult;
}

void CaptureEntity::setParentCaptureId(const QString& parentCaptureId)
{
    m_parentCaptureId = parentCaptureId;
}

void CaptureEntity::setEstimatedDropoutPercent(int estimatedDropoutPercent)
{
    m_estimatedDropoutPercent = estimatedDropoutPercent;
}

void CaptureEntity::setRenderSourcePath(const QString& renderSourcePath)
{
    m_renderSourcePath = renderSourcePath;
}

void CaptureEntity::setResultRenderVersion(int resultRenderVersion)
{
    m_resultRenderVersion = resultRenderVersion;
}
