#pragma once

#include "app/UseCaseResult.h"
#include "database/entities/ExamEntity.h"
#include "database/entities/PatientEntity.h"

#include <QCoreApplication>
#include <QObject>

#include <functional>

class CaptureDataSource;

// The capture use cases over a capture data source, which it does not own:
// as far as saving a capture session to a patient needs them.
class ServiceCaptureUseCases : public QObject
{
    Q_OBJECT
public:
    using ExamCallback = std::function<void(const UseCaseResult<ExamEntity>& result)>;
    using VoidCallback = std::function<void(const UseCaseVoidResult& result)>;

    explicit ServiceCaptureUseCases(CaptureDataSource* dataSource, QObject* parent = nullptr);
    ~ServiceCaptureUseCases() override;

    void assignCaptureToExam(const QString& captureId, const QString& examId, VoidCallback callback);
    void ensureCaptureExam(const PatientEntity& patient, const QString& captureId, ExamCallback callback);
    bool updateCaptureDescription(const QString& captureId, const QString& description);

private:
    CaptureDataSource* m_dataSource = nullptr;
};
