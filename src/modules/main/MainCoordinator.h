#pragma once

#include "app/FeatureCoordinatorBase.h"
#include "database/entities/CaptureEntity.h"
#include "modules/main/MainTypes.h"

#include <QList>

#include <functional>

class MainClinicGateway;
class MainPatientContextGateway;
class MainStore;
class PatientEntity;

// Moves the main window between the dashboard and the clinic workspace.
// Leaving the workspace goes through the leave guard, which decides whether
// and when the continuation runs.
class MainCoordinator : public FeatureCoordinatorBase
{
    Q_OBJECT
public:
    using Continuation = std::function<void()>;
    using LeaveGuard = std::function<void(Continuation)>;

    // The spoken command that opens the streaming camera.
    static constexpr int kStreamingCameraCommand = 1;

    MainCoordinator(MainStore* store, MainClinicGateway* clinic, MainPatientContextGateway* patientContext,
                    QObject* parent = nullptr);

    void setLeaveGuard(LeaveGuard guard) { m_leaveGuard = std::move(guard); }

    void goHome();
    void showClinicWorkspace();
    void openPatientInClinic(const PatientEntity& patient, const QString& localExamId);
    void openExamInClinic(const MainExamOpenRequest& request);
    void startQuickCapture();
    void resumeQuickCapture(const QList<CaptureEntity>& captures);
    void handleVoiceKeyword(int commandId, bool clinicViewExists);

signals:
    void navigateToMainDashboard();
    void navigateToClinicWorkspace();

private:
    void returnHome();
    void enterWorkspace();

    LeaveGuard m_leaveGuard;
    MainStore* m_store = nullptr;
    MainClinicGateway* m_clinic = nullptr;
    MainPatientContextGateway* m_patientContext = nullptr;
};
