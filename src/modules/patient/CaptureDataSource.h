#pragma once

#include "database/entities/ExamEntity.h"
#include "database/entities/PatientEntity.h"

#include <QString>

#include <functional>

// Where the media of a capture session are stored when it is saved to a
// patient: the exam that holds the session, the move of its captures into
// that exam, and the session's description. Only what saving a capture
// made without a patient needs; the capture module brings the rest.
class CaptureDataSource
{
public:
    using ExamCallback = std::function<void(bool ok, const QString& error, const ExamEntity& exam)>;
    using DoneCallback = std::function<void(bool ok)>;

    virtual ~CaptureDataSource() = default;
    // The exam of the session for the patient, created when missing.
    virtual void ensureCaptureExam(const PatientEntity& patient, const QString& captureId, ExamCallback callback) = 0;
    // Turns the session's captures into items of the exam.
    virtual void assignCaptureToExam(const QString& captureId, const QString& examId, DoneCallback callback) = 0;
    virtual bool updateCaptureDescription(const QString& captureId, const QString& description) = 0;
};
