#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace updateinstaller {

// What the program ends with when it refuses or fails by itself. Otherwise
// it ends with apt-get's own exit code (0: apt-get ended well). 126 and 127
// are never used: the elevated launcher reads those as pkexec's own (the
// prompt was dismissed, not authorised).
enum ExitCode : int {
    kUsage = 2,              // not one absolute package path, or an unknown asking account
    kNotAdministrator = 3,   // not run as root
    kUnreadable = 4,         // the package or its signature: missing, a link, not a file, not the account's to read
    kBadSignature = 5,       // not signed with the publisher's key
    kOtherPackage = 6,       // signed, but not the program's package
    kStagingFailed = 7,      // root's copy could not be made (its folder, the room for it, a write)
    kAptGetFailed = 8,       // apt-get did not start, ended abnormally, or ended with 126 or 127
};

struct Settings
{
    // The folder of root's in which each run makes a folder of its own for
    // the copies, removed when the run ends. Every folder on the way must
    // be root's and writable by no one else (a sticky one excepted).
    QString stagingParent = QStringLiteral("/var/cache");
    QString aptGet = QStringLiteral("/usr/bin/apt-get");
    QString dpkgDeb = QStringLiteral("/usr/bin/dpkg-deb");
    // Runs once the copies are made, before they are checked (tests: to
    // change the account's files at that moment).
    std::function<void()> afterCopy;
};

// Installs the package at packagePath (an absolute path; its detached
// signature is "<packagePath>.sig"): copies both into a folder of root's,
// reading them as the account that asked through pkexec (PKEXEC_UID) when
// one did, checks the copy's signature with the publisher key built into
// the program and its package name, then runs `apt-get install -y` on that
// copy. Returns the exit code of the program.
int installPackage(const QString& packagePath, const Settings& settings);

// Runs a program with the given arguments (no shell), standard input from
// /dev/null, in a fixed environment (a system PATH and the entries given);
// waits for it. Returns its exit code, or -1 when it did not start or ended
// abnormally; output (if given) receives the first 64 KiB of its standard
// output.
int runProgram(const QString& program, const QStringList& arguments, const QStringList& environment = {},
               QByteArray* output = nullptr);

}  // namespace updateinstaller
