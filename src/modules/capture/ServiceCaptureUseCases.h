#pragma once

#include "modules/capture/CaptureUseCases.h"

class CaptureDataSource;

// The capture use cases over a capture data source, which it does not own
// (may be null: every operation then fails). Checks, forwards, and turns
// the plain answer into a result with a fixed text; no state, no logging.
class ServiceCaptureUseCases : public CaptureUseCases
{
    Q_OBJECT
public:
    explicit ServiceCaptureUseCases(CaptureDataSource* dataSource, QObject* parent = nullptr);
    ~ServiceCaptureUseCases() override;

    void createExamForPatient(const PatientEntity& patient, ExamCallback callback) override;
    void ensureExamForCapture(const PatientEntity& patient, const QString& sessionId,
                              ExamCallback callback) override;
    void createPatient(const PatientEntity& patient, PatientCallback callback) override;
    void saveCapture(const CaptureEntity& capture, CaptureCallback callback) override;
    void updateCapture(const CaptureEntity& capture, CaptureCallback callback) override;
    void deleteCapture(const QString& captureId, VoidCallback callback) override;
    void saveSessionToExam(const QString& sessionId, const QString& examId, VoidCallback callback) override;
    void persistCaptureToExam(const QString& captureId, const QString& examId, ItemCallback callback) override;
    void deleteCaptureSession(const QString& sessionId, VoidCallback callback) override;
    void removeCaptureSessionFolder(const QString& sessionId) override;
    void rememberSessionExam(const QString& sessionId, const QString& examId) override;
    void rememberSessionPatient(const QString& sessionId, const QString& patientId) override;
    bool saveSessionDescription(const QString& sessionId, const QString& description) override;
    bool isSessionClosed(const QString& sessionId) override;

private:
    using StoreFn = void (CaptureDataSource::*)(const CaptureEntity&, std::function<void(const CaptureEntity&)>);
    void storeCapture(const CaptureEntity& capture, CaptureCallback callback, StoreFn store);

    CaptureDataSource* m_dataSource = nullptr;
};
