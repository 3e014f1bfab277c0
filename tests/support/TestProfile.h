#pragma once

#include <QString>

class QProcessEnvironment;

namespace tessara::test {

// Points HOME and the XDG folders of this process at a fresh temporary folder
// that lives until the process ends, so that no test reads or writes the real
// user's settings, logs or caches. Must run before the Qt application object
// exists (TESSARA_TEST_MAIN does that).
void isolateProfile();

// The temporary HOME chosen by isolateProfile (empty before it ran).
QString profileRoot();

// The folder that holds the built programs (Tessara, QuorServer, ...).
QString binDir();

// Marks a fresh profile's application data folder (made when missing) as
// one the legacy data migrator has already looked at, as the program does
// after its first start. A program started with the profile then never runs
// the migrator, which would search the other accounts of this machine for
// an older installation and copy what it finds into the profile.
bool markLegacyMigrationChecked(const QString& appDataFolder);

// Makes a program started with `env` find the stand-in adb
// (tests/support/fake_adb.sh, recording into `folder`) first on its PATH,
// so that a test running the real program never starts the machine's adb
// server, which the program leaves running when it ends.
bool useFakeAdb(QProcessEnvironment& env, const QString& folder);

}  // namespace tessara::test
