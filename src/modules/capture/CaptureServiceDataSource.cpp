/*
 * Forwards the capture page's data operations to the service singletons and reduces their outcomes
 * to a bool or to an entity that is empty on failure. Creating exams and patients and moving a
 * capture to an exam answer through the service's own callback, whereas saving and updating a
 * capture call back before they return. Deleting a session has a second step, the removal of its
 * folder, which depends on the service having discarded the session.
 */
#include "modules/capture/CaptureServiceDataSource.h"

#include "modules/capture/CaptureSessionFolder.h"
#include "services/CaptureService.h"
#include "services/ExamService.h"
#include "services/PatientService.h"

namespace {

const QString kNewExamDevice = QStringLiteral("Nimbrel");

}  // namespace

CaptureServiceDataSource::CaptureServiceDataSource(QObject* parent)
    : QObject(parent)
    , m_examService(&ExamService::instance())
    , m_captureService(&CaptureService::instance())
    , m_patientService(&PatientService::instance())
{
}

CaptureServiceDataSource::~CaptureServiceDataSource() = default;

// The callback is called unchecked here and in the other entity operations, so the caller must
// pass a callable one; only persistCaptureToExam() accepts an empty one.
void CaptureServiceDataSource::createExamForPatient(const PatientEntity& patient, ExamCallback callback)
{
    if (!m_examService) {
        callback(ExamEntity());
        return;
    }
    // The lambda holds its own copy of the callback and does not capture this, so it needs neither
    // the caller's stack nor this object when the service calls it.
    m_examService->createExam(patient, kNewExamDevice, [callback](const ExamEntity& exam) { callback(exam); });
}

void CaptureServiceDataSource::ensureExamForCapture(const PatientEntity& patient, const QString& sessionId,
                                                    ExamCallback callback)
{
    if (!m_examService) {
        callback(ExamEntity());
        return;
    }
    m_examService->ensureExamForCapture(patient, sessionId, [callback](const ExamEntity& exam) { callback(exam); });
}

void CaptureServiceDataSource::createPatient(const PatientEntity& patient, PatientCallback callback)
{
    if (!m_patientService) {
        callback(PatientEntity());
        return;
    }
    PatientEntity record = patient;
    m_patientService->createPatient(record, [callback](bool ok, const QString&, const PatientEntity& stored) {
        // The service's error text stays with the service; a failure is an
        // empty patient even when one came along.
        callback(ok ? stored : PatientEntity());
    });
}

void CaptureServiceDataSource::saveCapture(const CaptureEntity& capture, CaptureCallback callback)
{
    if (!m_captureService) {
        callback(CaptureEntity());
        return;
    }
    // The service gets a copy, and the callback receives that copy as the service left it. Callers
    // should go on with the record they are handed, not with the capture they passed in.
    CaptureEntity record = capture;
    callback(m_captureService->saveCapture(record) ? record : CaptureEntity());
}

void CaptureServiceDataSource::updateCapture(const CaptureEntity& capture, CaptureCallback callback)
{
    if (!m_captureService) {
        callback(CaptureEntity());
        return;
    }
    CaptureEntity record = capture;
    callback(m_captureService->updateCapture(record) ? record : CaptureEntity());
}

bool CaptureServiceDataSource::deleteCapture(const QString& captureId)
{
    return m_captureService && m_captureService->deleteCapture(captureId);
}

bool CaptureServiceDataSource::saveSessionToExam(const QString& sessionId, const QString& examId)
{
    return m_captureService && m_captureService->commitSessionToExam(sessionId, examId);
}

void CaptureServiceDataSource::persistCaptureToExam(const QString& captureId, const QString& examId,
                                                    ItemCallback callback)
{
    if (!m_captureService) {
        if (callback)
            callback(false, ExamItemEntity());
        return;
    }
    // The move runs even without a callback. On failure the item is replaced by an empty one,
    // whatever the service delivered.
    m_captureService->moveCaptureToExam(captureId, examId, [callback](bool ok, const ExamItemEntity& item) {
        if (callback)
            callback(ok, ok ? item : ExamItemEntity());
    });
}

bool CaptureServiceDataSource::deleteCaptureSession(const QString& sessionId)
{
    // The service goes first: when it does not discard the session, the files stay where they are.
    if (!m_captureService || !m_captureService->discardSession(sessionId))
        return false;
    // Does not affect the result: true means the session was discarded, even if its folder could
    // not be removed.
    removeCaptureSessionFolder(sessionId);
    return true;
}

// The leading :: selects the free function; without it this method would call itself endlessly.
// The function's bool is dropped here.
void CaptureServiceDataSource::removeCaptureSessionFolder(const QString& sessionId)
{
    ::removeCaptureSessionFolder(sessionId);
}

void CaptureServiceDataSource::rememberSessionPatient(const QString& sessionId, const QString& patientId)
{
    if (m_captureService)
        m_captureService->rememberSessionPatient(sessionId, patientId);
}

void CaptureServiceDataSource::rememberSessionExam(const QString& sessionId, const QString& examId)
{
    if (m_captureService)
        m_captureService->rememberSessionExam(sessionId, examId);
}

bool CaptureServiceDataSource::saveSessionDescription(const QString& sessionId, const QString& description)
{
    // The description is kept by the service as the session's diagnosis.
    return m_captureService && m_captureService->setSessionDiagnosis(sessionId, description);
}

bool CaptureServiceDataSource::isSessionClosed(const QString& sessionId)
{
    return m_captureService && m_captureService->isSessionClosed(sessionId);
}
