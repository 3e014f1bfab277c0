#pragma once

#include "database/entities/CaptureEntity.h"
#include "database/entities/ExamEntity.h"
#include "database/entities/ExamItemEntity.h"
#include "database/entities/PatientEntity.h"

#include <QString>

#include <functional>

// The capture module's port to the stored records. Answers are plain: a
// record that is empty on failure, or a flag; no error texts.
class CaptureDataSource
{
public:
    using ExamCallback = std::function<void(const ExamEntity& exam)>;
    using PatientCallback = std::function<void(const PatientEntity& patient)>;
    using CaptureCallback = std::function<void(const CaptureEntity& capture)>;
    using ItemCallback = std::function<void(bool ok, const ExamItemEntity& item)>;

    virtual ~CaptureDataSource() = default;

    virtual void createExamForPatient(const PatientEntity& patient, ExamCallback callback) = 0;
    virtual void ensureExamForCapture(const PatientEntity& patient, const QString& sessionId,
                                      ExamCallback callback) = 0;
    // May answer after it returned (the server is asked when online).
    virtual void createPatient(const PatientEntity& patient, PatientCallback callback) = 0;
    virtual void saveCapture(const CaptureEntity& capture, CaptureCallback callback) = 0;
    virtual void updateCapture(const CaptureEntity& capture, CaptureCallback callback) = 0;
    virtual bool deleteCapture(const QString& captureId) = 0;
    virtual bool saveSessionToExam(const QString& sessionId, const QString& examId) = 0;
    virtual void persistCaptureToExam(const QString& captureId, const QString& examId, ItemCallback callback) = 0;
    // Removes the session's folder only after the records were deleted.
    virtual bool deleteCaptureSession(const QString& sessionId) = 0;
    virtual void removeCaptureSessionFolder(const QString& sessionId) = 0;
    // Notes the session's exam beside its files; sources without files
    // note nothing.
    virtual void rememberSessionExam(const QString& sessionId, const QString& examId)
    {
        Q_UNUSED(sessionId);
        Q_UNUSED(examId);
    }
    // Notes the session's patient beside its files; sources without files
    // note nothing.
    virtual void rememberSessionPatient(const QString& sessionId, const QString& patientId)
    {
        Q_UNUSED(sessionId);
        Q_UNUSED(patientId);
    }
    virtual bool saveSessionDescription(const QString& sessionId, const QString& description) = 0;
    // Saved into an exam or discarded; false when unknown.
    virtual bool isSessionClosed(const QString& sessionId) = 0;
};
