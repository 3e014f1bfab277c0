/*
 * Declares the service-backed data source, whose operations answer in two ways: those that yield
 * an entity report through a callback, the others return a bool or nothing. A caller tells failure
 * from success by an empty entity or false, since no error text is passed on.
 */
#pragma once

#include "modules/capture/CaptureDataSource.h"

#include <QObject>

class CaptureService;
class ExamService;
class PatientService;

// The capture data source over the capture, exam and patient record
// services: one service call per operation, failures turned into empty
// records or false. New exams get the device "Nimbrel".
class CaptureServiceDataSource : public QObject, public CaptureDataSource
{
    Q_OBJECT
public:
    explicit CaptureServiceDataSource(QObject* parent = nullptr);
    ~CaptureServiceDataSource() override;

    void createExamForPatient(const PatientEntity& patient, ExamCallback callback) override;
    void ensureExamForCapture(const PatientEntity& patient, const QString& sessionId,
                              ExamCallback callback) override;
    void createPatient(const PatientEntity& patient, PatientCallback callback) override;
    void saveCapture(const CaptureEntity& capture, CaptureCallback callback) override;
    void updateCapture(const CaptureEntity& capture, CaptureCallback callback) override;
    bool deleteCapture(const QString& captureId) override;
    bool saveSessionToExam(const QString& sessionId, const QString& examId) override;
    // The callback may be empty here; it gets the success flag along with the item.
    void persistCaptureToExam(const QString& captureId, const QString& examId, ItemCallback callback) override;
    // False when the session was not discarded, in which case its folder is left alone.
    bool deleteCaptureSession(const QString& sessionId) override;
    void removeCaptureSessionFolder(const QString& sessionId) override;
    void rememberSessionExam(const QString& sessionId, const QString& examId) override;
    void rememberSessionPatient(const QString& sessionId, const QString& patientId) override;
    bool saveSessionDescription(const QString& sessionId, const QString& description) override;
    bool isSessionClosed(const QString& sessionId) override;

private:
    // Borrowed singletons, set in the constructor and not deleted here.
    ExamService* m_examService = nullptr;
    CaptureService* m_captureService = nullptr;
    PatientService* m_patientService = nullptr;
};
