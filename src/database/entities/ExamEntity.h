#pragma once

#include "database/entities/QuorDBEntity.h"

#include <QMetaType>
#include <QString>

// One exam of a patient.
class ExamEntity : public quordb::QuorDBEntity
{
    Q_OBJECT
    Q_CLASSINFO("ORM_TABLE", "exams")
    Q_CLASSINFO("ORM_PRIMARY_KEY", "id")
    Q_PROPERTY(QString patientId READ patientId WRITE setPatientId)
    Q_PROPERTY(QString device READ device WRITE setDevice)
    Q_PROPERTY(QString diagnosis READ diagnosis WRITE setDiagnosis)
    Q_PROPERTY(QString examDate READ examDate WRITE setExamDate)

public:
    explicit ExamEntity(QObject* parent = nullptr);
    ExamEntity(const ExamEntity& other) = default;
    ExamEntity& operator=(const ExamEntity& other) = default;
    ~ExamEntity() override;

    QString patientId() const { return m_patientId; }
    void setPatientId(const QString& patientId);
    QString device() const { return m_device; }
    void setDevice(const QString& device);
    QString diagnosis() const { return m_diagnosis; }
    void setDiagnosis(const QString& diagnosis);
    // The stored exam date, or the exam's creation time while none is set, so
    // an exam saved without a date stores its creation time as exam_date.
    QString examDate() const { return m_examDate.isEmpty() ? createdAt() : m_examDate; }
    void setExamDate(const QString& examDate);

private:
    // Empty, not null, texts: a null text is stored as SQL NULL.
    QString m_patientId = QStringLiteral("");
    QString m_device = QStringLiteral("");
    QString m_diagnosis = QStringLiteral("");
    QString m_examDate;
};

Q_DECLARE_METATYPE(ExamEntity)
