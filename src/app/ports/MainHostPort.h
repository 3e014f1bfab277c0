#pragma once

#include <QString>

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
};
