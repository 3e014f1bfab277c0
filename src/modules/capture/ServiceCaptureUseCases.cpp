/*
 * Puts argument checks and result wrapping between callers and a CaptureDataSource. A refused call
 * is answered through its callback before the method returns and never reaches the data source.
 * Operations that hand the data source a callback are answered when it calls back, and those that
 * get a bool from it are answered before they return. Methods without a callback either drop a bad
 * call silently or return false.
 */
#include "modules/capture/ServiceCaptureUseCases.h"

#include "modules/capture/CaptureDataSource.h"

namespace {

bool captureIsValid(const CaptureEntity& capture)
{
    // Both identifiers and the file path must be present; whether the file exists is not checked
    // here.
    return !capture.id().isEmpty() && !capture.captureId().isEmpty() && !capture.filePath().isEmpty();
}

}  // namespace

ServiceCaptureUseCases::ServiceCaptureUseCases(CaptureDataSource* dataSource, QObject* parent)
    : CaptureUseCases(parent)
    , m_dataSource(dataSource)
{
}

ServiceCaptureUseCases::~ServiceCaptureUseCases() = default;

void ServiceCaptureUseCases::createExamForPatient(const PatientEntity& patient, ExamCallback callback)
{
    using Result = UseCaseResult<ExamEntity>;
    // The data source is tested before the arguments, so with none set the caller hears that it is
    // unavailable even if the patient is empty too.
    if (!m_dataSource)
        return callback(Result::fail(tr("Capture data source is unavailable")));
    if (patient.id().isEmpty())
        return callback(Result::fail(tr("Patient is empty")));
    // The lambda captures only the callback, and tr() is static, so a late answer does not depend
    // on this object still existing. An exam with an empty id is how the data source's failure
    // shows up here.
    m_dataSource->createExamForPatient(patient, [callback](const ExamEntity& exam) {
        callback(!exam.id().isEmpty() ? Result::ok(exam) : Result::fail(tr("Exam creation failed")));
    });
}

void ServiceCaptureUseCases::ensureExamForCapture(const PatientEntity& patient, const QString& sessionId,
                                                  ExamCallback callback)
{
    using Result = UseCaseResult<ExamEntity>;
    // Unlike in createExamForPatient, a missing data source shares one text with an empty patient
    // id or session id.
    if (!m_dataSource || patient.id().isEmpty() || sessionId.isEmpty())
        return callback(Result::fail(tr("Capture binding is invalid")));
    m_dataSource->ensureExamForCapture(patient, sessionId, [callback](const ExamEntity& exam) {
        callback(!exam.id().isEmpty() ? Result::ok(exam) : Result::fail(tr("Exam creation failed")));
    });
}

void ServiceCaptureUseCases::createPatient(const PatientEntity& patient, PatientCallback callback)
{
    using Result = UseCaseResult<PatientEntity>;
    if (!m_dataSource)
        return callback(Result::fail(tr("Capture data source is unavailable")));
    // The patient's id is not required on the way in; it is the stored patient that must come back
    // with one.
    if (patient.firstName().isEmpty() || patient.lastName().isEmpty() || patient.gender().isEmpty())
        return callback(Result::fail(tr("Patient is invalid")));
    m_dataSource->createPatient(patient, [callback](const PatientEntity& stored) {
        callback(!stored.id().isEmpty() ? Result::ok(stored) : Result::fail(tr("Patient creation failed")));
    });
}

void ServiceCaptureUseCases::saveCapture(const CaptureEntity& capture, CaptureCallback callback)
{
    // The member pointer chooses the operation, so both data source methods must keep the
    // signature named by StoreFn.
    storeCapture(capture, std::move(callback), &CaptureDataSource::saveCapture);
}

void ServiceCaptureUseCases::updateCapture(const CaptureEntity& capture, CaptureCallback callback)
{
    storeCapture(capture, std::move(callback), &CaptureDataSource::updateCapture);
}

// Saving a new capture and updating one check and answer alike.
void ServiceCaptureUseCases::storeCapture(const CaptureEntity& capture, CaptureCallback callback, StoreFn store)
{
    using Result = UseCaseResult<CaptureEntity>;
    if (!m_dataSource)
        return callback(Result::fail(tr("Capture data source is unavailable")));
    if (!captureIsValid(capture))
        return callback(Result::fail(tr("Capture is invalid")));
    // The local copy lives until the store call returns, so a callback that runs inside that call
    // may change the caller's object without altering what is being stored.
    const CaptureEntity copy = capture;
    (m_dataSource->*store)(copy, [callback](const CaptureEntity& stored) {
        // Saving and updating also share this failure text, so a caller cannot tell from it which
        // one failed.
        callback(!stored.id().isEmpty() ? Result::ok(stored) : Result::fail(tr("Failed to save capture")));
    });
}

void ServiceCaptureUseCases::deleteCapture(const QString& captureId, VoidCallback callback)
{
    if (!m_dataSource)
        return callback(UseCaseVoidResult::fail(tr("Capture data source is unavailable")));
    if (captureId.isEmpty())
        return callback(UseCaseVoidResult::fail(tr("Capture is empty")));
    const bool deleted = m_dataSource->deleteCapture(captureId);
    // A refusal by the data source is reported with the same text as having no data source.
    callback(deleted ? UseCaseVoidResult::ok(UseCaseVoid())
                     : UseCaseVoidResult::fail(tr("Capture data source is unavailable")));
}

void ServiceCaptureUseCases::saveSessionToExam(const QString& sessionId, const QString& examId,
                                               VoidCallback callback)
{
    if (!m_dataSource)
        return callback(UseCaseVoidResult::fail(tr("Capture data source is unavailable")));
    if (sessionId.isEmpty() || examId.isEmpty())
        return callback(UseCaseVoidResult::fail(tr("Capture binding is invalid")));
    // The answer is a plain bool, so the callback runs before this method returns; callers must be
    // ready for that re-entry.
    const bool saved = m_dataSource->saveSessionToExam(sessionId, examId);
    callback(saved ? UseCaseVoidResult::ok(UseCaseVoid()) : UseCaseVoidResult::fail(tr("Failed to save capture")));
}

void ServiceCaptureUseCases::persistCaptureToExam(const QString& captureId, const QString& examId,
                                                  ItemCallback callback)
{
    using Result = UseCaseResult<ExamItemEntity>;
    if (!m_dataSource)
        return callback(Result::fail(tr("Capture data source is unavailable")));
    if (captureId.isEmpty() || examId.isEmpty())
        return callback(Result::fail(tr("Capture binding is invalid")));
    m_dataSource->persistCaptureToExam(captureId, examId, [callback](bool ok, const ExamItemEntity& item) {
        // Success needs both the flag and an item with an id; a true flag with an empty item
        // counts as failure.
        callback(ok && !item.id().isEmpty() ? Result::ok(item) : Result::fail(tr("Failed to save capture")));
    });
}

void ServiceCaptureUseCases::deleteCaptureSession(const QString& sessionId, VoidCallback callback)
{
    if (!m_dataSource)
        return callback(UseCaseVoidResult::fail(tr("Capture data source is unavailable")));
    if (sessionId.isEmpty())
        return callback(UseCaseVoidResult::fail(tr("Capture session is empty")));
    // Only the data source is asked to delete the session here; removeCaptureSessionFolder is a
    // separate call that this method does not make.
    const bool deleted = m_dataSource->deleteCaptureSession(sessionId);
    callback(deleted ? UseCaseVoidResult::ok(UseCaseVoid())
                     : UseCaseVoidResult::fail(tr("Capture data source is unavailable")));
}

void ServiceCaptureUseCases::removeCaptureSessionFolder(const QString& sessionId)
{
    // There is no callback and no return value, so a call with an empty id or without a data
    // source does nothing and the caller is not told.
    if (m_dataSource && !sessionId.isEmpty())
        m_dataSource->removeCaptureSessionFolder(sessionId);
}

void ServiceCaptureUseCases::rememberSessionExam(const QString& sessionId, const QString& examId)
{
    // Both ids are needed, so an empty exam id cannot be used to clear a remembered one.
    if (m_dataSource && !sessionId.isEmpty() && !examId.isEmpty())
        m_dataSource->rememberSessionExam(sessionId, examId);
}

void ServiceCaptureUseCases::rememberSessionPatient(const QString& sessionId, const QString& patientId)
{
    if (m_dataSource && !sessionId.isEmpty() && !patientId.isEmpty())
        m_dataSource->rememberSessionPatient(sessionId, patientId);
}

bool ServiceCaptureUseCases::saveSessionDescription(const QString& sessionId, const QString& description)
{
    // False covers a missing data source, an empty session id and a refusal by the data source
    // alike.
    if (!m_dataSource || sessionId.isEmpty())
        return false;
    return m_dataSource->saveSessionDescription(sessionId, description);
}

bool ServiceCaptureUseCases::isSessionClosed(const QString& sessionId)
{
    // False also comes back when the question could not be asked, so it does not prove that the
    // session is open.
    return m_dataSource && !sessionId.isEmpty() && m_dataSource->isSessionClosed(sessionId);
}
