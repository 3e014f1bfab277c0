/*
 * Puts checks and use-case results around a capture data source: each request is refused early if
 * the source or a needed id is missing, otherwise passed on and its plain answer turned into a
 * result. A capture is bound either to a known exam or to one the source provides for the patient.
 * Descriptions are the exception, answered directly with a bool.
 */
#include "modules/patient/ServiceCaptureUseCases.h"

#include "modules/patient/CaptureDataSource.h"

ServiceCaptureUseCases::ServiceCaptureUseCases(CaptureDataSource* dataSource, QObject* parent)
    : QObject(parent)
    , m_dataSource(dataSource)
{
}

ServiceCaptureUseCases::~ServiceCaptureUseCases() = default;

void ServiceCaptureUseCases::assignCaptureToExam(const QString& captureId, const QString& examId,
                                                 VoidCallback callback)
{
    // Holds the callback by value, so the data source can keep it for later, and lets every path
    // answer without testing for an empty callback.
    auto answer = [callback](const UseCaseVoidResult& result) {
        if (callback)
            callback(result);
    };
    if (!m_dataSource) {
        answer(UseCaseVoidResult::fail(tr("Capture data source is unavailable")));
        return;
    }
    if (captureId.isEmpty() || examId.isEmpty()) {
        answer(UseCaseVoidResult::fail(tr("Capture binding is invalid")));
        return;
    }
    // The source reports only success or failure here, so the error text is fixed. The handler
    // does not use this object's members.
    m_dataSource->assignCaptureToExam(captureId, examId, [answer](bool ok) {
        answer(ok ? UseCaseVoidResult::ok(UseCaseVoid()) : UseCaseVoidResult::fail(tr("Failed to save capture")));
    });
}

void ServiceCaptureUseCases::ensureCaptureExam(const PatientEntity& patient, const QString& captureId,
                                               ExamCallback callback)
{
    auto answer = [callback](const UseCaseResult<ExamEntity>& result) {
        if (callback)
            callback(result);
    };
    if (!m_dataSource) {
        answer(UseCaseResult<ExamEntity>::fail(tr("Capture data source is unavailable")));
        return;
    }
    if (patient.id().isEmpty() || captureId.isEmpty()) {
        answer(UseCaseResult<ExamEntity>::fail(tr("Capture binding is invalid")));
        return;
    }
    m_dataSource->ensureCaptureExam(patient, captureId,
                                    [answer](bool ok, const QString& error, const ExamEntity& exam) {
                                        // Success without an exam id counts as a failure, since
                                        // the caller would have no exam to work with. The source's
                                        // error text is passed on unchanged.
                                        if (ok && !exam.id().isEmpty())
                                            answer(UseCaseResult<ExamEntity>::ok(exam));
                                        else
                                            answer(UseCaseResult<ExamEntity>::fail(error));
                                    });
}

bool ServiceCaptureUseCases::updateCaptureDescription(const QString& captureId, const QString& description)
{
    // False stands for a missing source, an empty id or a refusal by the source alike. An empty
    // description is passed on, not refused.
    if (!m_dataSource || captureId.isEmpty())
        return false;
    return m_dataSource->updateCaptureDescription(captureId, description);
}
