#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace migrator {

// Where the other user profiles of this machine live and where, inside a
// profile, the old program kept its data.
struct ProfileLocations {
    QString profilesRoot;            // one folder per user profile
    QString legacyDataRelativePath;  // legacy data root, relative to a profile folder
};

// "/home" and the old program's per-user application data folder
// (".local/share/Tessara"); the profiles root is the one set below, if any.
ProfileLocations profileLocations();

// Points the profile search at another folder; empty restores "/home".
// Only the tests and the test build of the program call it: the program
// runs elevated, so nothing it reads from its environment or from the
// shipped command line may move the search.
void setProfilesRoot(const QString& folder);

// The legacy data root inside one profile folder.
QString legacyDataRoot(const QString& profileFolder);

// Folders searched for "setfacl" and "chown"; empty means the system PATH.
// Tests point it at a folder with recording stand-ins.
QStringList accessToolSearchPaths();
void setAccessToolSearchPaths(const QStringList& paths);

// The current time, for the check of legacy databases dated in the
// future. Tests fix it; an invalid time restores the system clock.
QDateTime currentTime();
void setCurrentTime(const QDateTime& time);

// Called at the moments where another account could change what the
// program is about to act on: the step's name and the path concerned.
// Only the tests set one, to make such a change at exactly that moment;
// the program never does.
using StepHook = std::function<void(const QString& step, const QString& path)>;
void setStepHook(const StepHook& hook);
void reachStep(const QString& step, const QString& path);

}  // namespace migrator
