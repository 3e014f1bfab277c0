#pragma once

#include <QString>

class HospitalInfoEntity;

// Stores a copy of the settings as the session's hospital information and
// announces it (GlobalConfig::hospitalInfoChanged).
void publishSessionHospitalInfo(const HospitalInfoEntity& settings);

// Copies a chosen logo file into the logo folder under its own file name.
// On success the settings name it by that bare file name (and lose the
// server's logo reference), storedPath is the copy's full path and changed
// is set; a missing source or a failed copy returns false and changes
// nothing.
bool persistSelectedReportLogo(const QString& sourcePath, const QString& logoFolder, HospitalInfoEntity& settings,
                               QString& storedPath, bool& changed);
