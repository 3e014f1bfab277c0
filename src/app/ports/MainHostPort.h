#pragma once

#include <QString>

class ClinicView;
class PatientEntity;

// How other modules reach the main window module.
class MainHostPort
{
public:
    virtual ~MainHostPort() = default;
    virtual void showMainWindow() = 0;
    virtual void hideMainWindow() = 0;
    // Back to the home page of the main window.
    virtual void goHome() = 0;
    virtual void openExamInClinic(const QString& localExamId, qint64 remoteExamId, const QString& localPatientId,
                                  qint64 remotePatientId) = 0;
    // The next close of the main view is accepted without its confirmation.
    virtual void allowMainViewClose() = 0;
    virtual void showClinicWorkspace() = 0;
    virtual void openPatientInClinic(const PatientEntity& patient, const QString& localExamId) = 0;
    virtual void startQuickCapture() = 0;
    virtual void showMinimized() = 0;
    // The main window closes at program exit without asking; a recording
    // still running is finished first (finishRecording).
    virtual void prepareForQuit() = 0;
    // A recording still running in the workspace ends now and its video goes
    // to the capture session it was recorded in, while that session, its
    // window and the cache are still there: before the program ends or a
    // take-over by another device ends the session.
    virtual void finishRecording() = 0;
    // The workspace's popups close now, keeping what is typed in them
    // (ClinicView::closePopups), while the patient and the cache are still
    // there: before a take-over ends the session or the program ends.
    virtual void closeWorkspacePopups() = 0;
    // The workspace view of the main window, or null.
    virtual ClinicView* clinicView() const = 0;
};
