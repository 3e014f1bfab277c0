/*
 * Declares an adapter that keeps no state of its own: each call goes straight to a service, and
 * results come back through the callback or the return value.
 */
#pragma once

#include "modules/patient/CaptureDataSource.h"

#include <QObject>

// The capture data source over the exam and capture record services.
class CaptureServiceDataSource : public QObject, public CaptureDataSource
{
    Q_OBJECT
public:
    explicit CaptureServiceDataSource(QObject* parent = nullptr);
    ~CaptureServiceDataSource() override;

    void ensureCaptureExam(const PatientEntity& patient, const QString& captureId, ExamCallback callback) override;
    void assignCaptureToExam(const QString& captureId, const QString& examId, DoneCallback callback) override;
    bool updateCaptureDescription(const QString& captureId, const QString& description) override;
};
