/*
 * Forwards the capture data source calls to the exam and capture services and turns their answers
 * into callback results.
 */
#include "modules/patient/CaptureServiceDataSource.h"

#include "services/CaptureService.h"
#include "services/ExamService.h"

CaptureServiceDataSource::CaptureServiceDataSource(QObject* parent)
    : QObject(parent)
{
}

CaptureServiceDataSource::~CaptureServiceDataSource() = default;

void CaptureServiceDataSource::ensureCaptureExam(const PatientEntity& patient, const QString& captureId,
                                                 ExamCallback callback)
{
    // Success is read from the exam's id: an exam with an empty id is reported as failed, with an
    // empty error text.
    ExamService::instance().ensureExamForCapture(patient, captureId, [callback](const ExamEntity& exam) {
        if (callback)
            callback(!exam.id().isEmpty(), QString(), exam);
    });
}

void CaptureServiceDataSource::assignCaptureToExam(const QString& captureId, const QString& examId,
                                                   DoneCallback callback)
{
    // The commit has already returned its result here, so the callback runs before this method
    // returns.
    const bool saved = CaptureService::instance().commitSessionToExam(captureId, examId);
    if (callback)
        callback(saved);
}

bool CaptureServiceDataSource::updateCaptureDescription(const QString& captureId, const QString& description)
{
    return CaptureService::instance().setSessionDiagnosis(captureId, description);
}
