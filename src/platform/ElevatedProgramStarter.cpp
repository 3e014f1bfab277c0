#include "platform/ElevatedProgramStarter.h"

#include "platform/ElevatedLauncher.h"

#include <QDebug>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

namespace platform {
namespace {
ElevatedProgramStarter* g_override = nullptr;

// pkexec's own exit codes: the authentication dialog was dismissed, or the
// caller is not authorised.
constexpr int kPkexecDismissed = 126;
constexpr int kPkexecNotAuthorized = 127;

// Run with administrator rights: go to the working directory (pkexec starts
// in the target user's home), start the program detached from the shell
// with its standard streams closed, and end. The folder and the program
// travel as positional arguments, never as shell text.
const char kStartInBackground[] =
    "cd \"$1\" || exit 1; shift; [ -x \"$1\" ] || exit 1; \"$@\" </dev/null >/dev/null 2>&1 & exit 0";

}  // namespace

ElevatedProgramStarter& ElevatedProgramStarter::instance()
{
    if (g_override)
        return *g_override;
    static PkexecProgramStarter starter;
    return starter;
}

void ElevatedProgramStarter::setInstance(ElevatedProgramStarter* starter)
{
    g_override = starter;
}

PkexecProgramStarter::PkexecProgramStarter() = default;

PkexecProgramStarter::PkexecProgramStarter(Elevation elevation)
    : m_elevation(std::move(elevation))
    , m_fromSession(false)
{
}

PkexecProgramStarter::Elevation PkexecProgramStarter::sessionElevation(bool isRoot)
{
    Elevation elevation;
    elevation.isRoot = isRoot;
    if (!elevation.isRoot && hasDesktopSession())
        elevation.pkexecPath = systemPkexecPath();
    // The driver setup shows its own windows.
    elevation.displayVariables = sessionDisplayVariables();
    return elevation;
}

bool PkexecProgramStarter::startDetached(const QString& program, const QString& workingDirectory)
{
    // The session is read at each start: a desktop may come and go.
    const Elevation elevation = m_fromSession ? sessionElevation(::geteuid() == 0) : m_elevation;

    if (elevation.isRoot) {
        QProcess process;
        process.setProgram(program);
        process.setWorkingDirectory(workingDirectory);
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        return process.startDetached();
    }
    if (elevation.pkexecPath.isEmpty()) {
        qWarning().noquote() << "Elevated start refused: no elevation is offered in this session for" << program;
        return false;
    }

    QStringList arguments;
    if (!elevation.displayVariables.isEmpty())
        arguments << QStringLiteral("/usr/bin/env") << elevation.displayVariables;
    arguments << QStringLiteral("/bin/sh") << QStringLiteral("-c") << QString::fromLatin1(kStartInBackground)
              << QStringLiteral("sh") << QFileInfo(workingDirectory).absoluteFilePath() << program;

    // Waits for the answer to the prompt only: the shell ends as soon as the
    // program runs.
    QProcess pkexec;
    pkexec.setStandardInputFile(QProcess::nullDevice());
    pkexec.setStandardOutputFile(QProcess::nullDevice());
    pkexec.setStandardErrorFile(QProcess::nullDevice());
    pkexec.start(elevation.pkexecPath, arguments);
    if (!pkexec.waitForStarted(-1)) {
        qWarning().noquote() << "Elevated start failed:" << pkexec.errorString();
        return false;
    }
    pkexec.waitForFinished(-1);
    if (pkexec.exitStatus() != QProcess::NormalExit) {
        qWarning().noquote() << "Elevated start failed: pkexec ended abnormally";
        return false;
    }
    switch (pkexec.exitCode()) {
    case 0:
        return true;
    case kPkexecDismissed:
        qInfo().noquote() << "Elevated start cancelled: the authentication was dismissed";
        return false;
    case kPkexecNotAuthorized:
        qWarning().noquote() << "Elevated start refused: not authorised";
        return false;
    default:
        qWarning().noquote() << "Elevated start failed: exit code" << pkexec.exitCode();
        return false;
    }
}

}  // namespace platform
