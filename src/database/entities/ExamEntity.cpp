#include "database/entities/ExamEntity.h"

namespace {

// Registered as the program loads, so the type is known by name and can
// travel in QVariant values and queued signals.
void registerExamEntityMetaType()
{
    qRegisterMetaType<ExamEntity>("ExamEntity");
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerExamEntityMetaType)

ExamEntity::ExamEntity(QObject* parent)
    : QuorDBEntity(parent)
{
}

ExamEntity::~ExamEntity() = default;

void ExamEntity::setPatientId(const QString& patientId)
{
    m_patientId = patientId;
}

void ExamEntity::setDevice(const QString& device)
{
    m_device = device;
}

void ExamEntity::setDiagnosis(const QString& diagnosis)
{
    m_diagnosis = diagnosis;
}

void ExamEntity::setExamDate(const QString& examDate)
{
    m_examDate = examDate;
}
