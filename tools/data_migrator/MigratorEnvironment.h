#pragma once

#include <QString>
#include <QStringList>

namespace migrator {

// Where the other user profiles of this machine live and where, inside a
// profile, the old program kept its data.
struct ProfileLocations {
    QString profilesRoot;            // one folder per user profile
    QString legacyDataRelativePath;  // legacy data root, relative to a profile folder
};

// Environment variable that points the profile search at a test tree.
inline constexpr const char* kProfilesRootTestVariable = "TESSARA_MIGRATOR_PROFILES_ROOT";

// "/home" and the old program's per-user application data folder
// (".local/share/Tessara"). Tests set kProfilesRootTestVariable to a
// temporary tree; nothing else reads it.
ProfileLocations profileLocations();

// The legacy data root inside one profile folder.
QString legacyDataRoot(const QString& profileFolder);

// Folders searched for "setfacl" and "chown"; empty means the system PATH.
// Tests point it at a folder with recording stand-ins.
QStringList accessToolSearchPaths();
void setAccessToolSearchPaths(const QStringList& paths);

}  // namespace migrator
