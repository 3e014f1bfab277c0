#pragma once

#include <QString>

// The page the main window shows; the same numbers as the pages of MainView.
namespace MainShellPage {
enum Value : int { None = 0, MainDashboard = 1, ClinicWorkspace = 2 };
}

// An exam to open in the clinic workspace, by its local and server ids.
struct MainExamOpenRequest
{
    QString localExamId;
    qint64 remoteExamId = 0;
    QString localPatientId;
    qint64 remotePatientId = 0;
};
