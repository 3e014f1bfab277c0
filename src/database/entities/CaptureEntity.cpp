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

void CaptureEntity::setDevice(const QString& device)
{
    m_device = device;
}

void CaptureEntity::setCaptureId(const QString& captureId)
{
    m_captureId = captureId;
}

void CaptureEntity::setParentCaptureId(const QString& parentCaptureId)
{
    m_parentCaptureId = parentCaptureId;
}

void CaptureEntity::setRenderSourcePath(const QString& renderSourcePath)
{
    m_renderSourcePath = renderSourcePath;
}

