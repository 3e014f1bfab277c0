#include "platform/ElevatedProgramStarter.h"

#include "platform/ElevatedLauncher.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <unistd.h>

namespace platform {
namespace {
ElevatedProgramStarter* g_override = nullptr;

// pkexec clears the environment; these let the program reach the desktop.
QStringList displayVariables()
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList vars;
    for (const char* name : {"DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) {
        const QString key = QString::fromLatin1(name);
        if (env.contains(key))
            vars << key + '=' + env.value(key);
    }
    return vars;
}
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

bool PkexecProgramStarter::startDetached(const QString& program, const QString& workingDirectory)
{
    const bool isRoot = ::geteuid() == 0;
    const bool desktop = !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const QString pkexec = (!isRoot && desktop) ? QStandardPaths::findExecutable(QStringLiteral("pkexec")) : QString();
    const QStringList command =
        PkexecElevatedLauncher::commandLine(program, {}, isRoot, pkexec, displayVariables());

    QProcess process;
    if (pkexec.isEmpty()) {
        process.setProgram(command.first());
        process.setArguments(command.mid(1));
    } else {
        // pkexec refuses to run for a parent that has already gone, which is
        // what a detached start leaves it with; a small shell stays as its
        // parent instead. The command travels as positional arguments, never
        // as shell text.
        process.setProgram(QStringLiteral("/bin/sh"));
        process.setArguments(QStringList{QStringLiteral("-c"), QStringLiteral("\"$@\"; :"), QStringLiteral("sh")} +
                             command);
    }
    process.setWorkingDirectory(workingDirectory);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

}  // namespace platform
