#pragma once

#include <QString>

// The driver setup package that the installation carries (the device
// drivers of the cameras' USB network gadget among them): whether the
// installed package is recent enough for this build, the text that explains
// a missing or outdated one, and the setup program beside the client.

// The package version this build needs; "0.0.0" or empty would mean none.
inline constexpr char kRequiredPrerequisitesVersion[] = "2.1.0.22";
// Where the package records its version (machine-wide key of the
// installation store) and the name of that value.
inline constexpr char kPrerequisitesRegistryKey[] = "HKEY_LOCAL_MACHINE\\Software\\Halvane\\Tessara";
inline constexpr char kPrerequisitesVersionValue[] = "PrerequisitesVersion";

// The installed package version, or an empty text.
QString readPrerequisitesVersion();
// Dotted decimal versions, at most four parts counted, missing or
// non-numeric parts as 0: -1, 0 or 1.
int compareVersionText(const QString& a, const QString& b);
// True when no package is required or the installed one is at least the
// required version.
bool checkWindowsPrerequisites();
// The user text for a missing or outdated package; empty when all is well.
QString prerequisitesStatusMessage();
// "prerequisites/Tessara_Driver_Setup.exe" in the program's folder when it
// exists, else empty.
QString prerequisitesSetupPath();
bool isPrerequisitesSetupRunning();
// Starts the setup with administrator rights and does not wait for it; true
// when the start was accepted.
bool launchPrerequisitesSetup();
