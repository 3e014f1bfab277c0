#pragma once

#include <QMetaType>

// The actions of the title-bar menus, carried by the menu signals and by
// ToolsHostPort::openTool. Values 3, 7 and 10 are unused.
enum class ToolTipsActionType : int {
    NewPatient = 1,
    PatientList = 2,
    Preferences = 4,
    DiagnosticTemplates = 5,
    ReportSettings = 6,
    UserManagement = 8,
    DatabaseManagement = 9,
    FirmwareUpgrade = 11,
    DataSyncSettings = 12,
    Favorites = 13,
    InstructionForUse = 14,
    CheckForUpdate = 15,
    About = 16,
    MyAccount = 17,
    QuickCapture = 18,
    DataSyncGuide = 19,
    InstallDrivers = 20,
    DeviceBinding = 21,
    NetworkSettings = 22,
};
Q_DECLARE_METATYPE(ToolTipsActionType)
