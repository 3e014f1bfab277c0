#pragma once

#include "app/ports/MainHostPort.h"
#include "services/CaptureService.h"

#include <QObject>
#include <QPointer>

class MainClinicViewGateway;
class MainCoordinator;
class MainStore;
class MainUiBinder;
class MainView;
class DefaultMainPatientContextGateway;

// The main window module as the rest of the program reaches it: builds the
// main window at sign-in, drops it at sign-out and routes every request to
// open something in the clinic workspace through its coordinator.
class MainModuleHost : public QObject, public MainHostPort
{
    Q_OBJECT
public:
    explicit MainModuleHost(QObject* parent = nullptr);
    ~MainModuleHost() override;

    void showMainWindow() override;
    void hideMainWindow() override;
    void goHome() override;
    void openExamInClinic(const QString& localExamId, qint64 remoteExamId, const QString& localPatientId,
                          qint64 remotePatientId) override;
    void allowMainViewClose() override;
    void showClinicWorkspace() override;
    void openPatientInClinic(const PatientEntity& patient, const QString& localExamId) override;
    void startQuickCapture() override;
    void showMinimized() override;
    void prepareForQuit() override;
    void finishRecording() override;
    void closeWorkspacePopups() override;
    ClinicView* clinicView() const override;

    // A spoken command. Without a main window nobody is signed in, so the
    // command is dropped: it must not decide the page of the next sign-in.
    void onVoiceKeyword(int commandId);

    // The main window while it exists.
    MainView* mainView() const;
    MainStore* store() const { return m_store; }
    MainCoordinator* coordinator() const { return m_coordinator; }

    // The notice of recordings that the program's last end cut off, one
    // line each, naming the patient (a capture without patient has a
    // sentence of its own).
    static QString cutOffRecordingsText(const QList<CaptureService::CutOffRecording>& cutOff);

private:
    // What the program's last run left of a capture: stored into its exam,
    // or (a quick capture) opened again for the examiner.
    void recoverInterruptedCapture();
    MainView* ensureMainWindow();

    MainStore* m_store = nullptr;
    MainClinicViewGateway* m_clinicGateway = nullptr;
    DefaultMainPatientContextGateway* m_patientContextGateway = nullptr;
    MainCoordinator* m_coordinator = nullptr;
    QPointer<MainView> m_view;
    bool m_voiceConnected = false;
    MainUiBinder* m_binder = nullptr;
};
