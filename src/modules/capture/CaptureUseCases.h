#pragma once

#include "app/UseCaseResult.h"
#include "database/entities/CaptureEntity.h"
#include "database/entities/ExamEntity.h"
#include "database/entities/ExamItemEntity.h"
#include "database/entities/PatientEntity.h"

#include <QObject>
#include <QString>

#include <functional>

// How the capture module changes records. Every operation with a callback
// answers exactly once; a failed check answers before the call returns,
// with a fixed translated text and code 0.
class CaptureUseCases : public QObject
{
public:
    using ExamCallback = std::function<void(const UseCaseResult<ExamEntity>& result)>;
    using PatientCallback = std::function<void(const UseCaseResult<PatientEntity>& result)>;
    using CaptureCallback = std::function<void(const UseCaseResult<CaptureEntity>& result)>;
    using VoidCallback = std::function<void(const UseCaseVoidResult& result)>;
    using ItemCallback = std::function<void(const UseCaseResult<ExamItemEntity>& result)>;

    using QObject::QObject;

    virtual void createExamForPatient(const PatientEntity& patient, ExamCallback callback) = 0;
    virtual void ensureExamForCapture(const PatientEntity& patient, const QString& sessionId,
                                      ExamCallback callback) = 0;
    virtual void createPatient(const PatientEntity& patient, PatientCallback callback) = 0;
    virtual void saveCapture(const CaptureEntity& capture, CaptureCallback callback) = 0;
    virtual void updateCapture(const CaptureEntity& capture, CaptureCallback callback) = 0;
    virtual void deleteCapture(const QString& captureId, VoidCallback callback) = 0;
    virtual void saveSessionToExam(const QString& sessionId, const QString& examId, VoidCallback callback) = 0;
    virtual void persistCaptureToExam(const QString& captureId, const QString& examId, ItemCallback callback) = 0;
    virtual void deleteCaptureSession(const QString& sessionId, VoidCallback callback) = 0;
    virtual void removeCaptureSessionFolder(const QString& sessionId) = 0;
    // Notes the exam a session stores into, for a start after the program
    // ended in the middle of it; use cases without files note nothing.
    virtual void rememberSessionExam(const QString& sessionId, const QString& examId)
    {
        Q_UNUSED(sessionId);
        Q_UNUSED(examId);
    }
    // Notes the session's patient, so that a recording the program's end
    // cut off can be named at the next start.
    virtual void rememberSessionPatient(const QString& sessionId, const QString& patientId)
    {
        Q_UNUSED(sessionId);
        Q_UNUSED(patientId);
    }
    virtual bool saveSessionDescription(const QString& sessionId, const QString& description) = 0;
    // The session's records were closed (saved into an exam or discarded),
    // so nothing of it is left to save; false when unknown.
    virtual bool isSessionClosed(const QString& sessionId) = 0;
};
