#include "platform/ElevatedLauncher.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <unistd.h>

namespace platform {
namespace {
ElevatedLauncher* g_override = nullptr;

// pkexec's own exit codes: the authentication dialog was dismissed, or the
// caller is not authorised.
constexpr int kPkexecDismissed = 126;
constexpr int kPkexecNotAuthorized = 127;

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

bool hasDesktopSession()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}
}  // namespace

ElevatedLauncher& ElevatedLauncher::instance()
{
    if (g_override)
        return *g_override;
    static PkexecElevatedLauncher launcher;
    return launcher;
}

void ElevatedLauncher::setInstance(ElevatedLauncher* launcher)
{
    g_override = launcher;
}

QStringList PkexecElevatedLauncher::commandLine(const QString& program, const QStringList& arguments, bool isRoot,
                                                const QString& pkexecPath, const QStringList& displayVars)
{
    if (isRoot || pkexecPath.isEmpty())
        return QStringList{program} + arguments;
    QStringList command{pkexecPath};
    if (!displayVars.isEmpty())
        command << QStringLiteral("/usr/bin/env") << displayVars;
    command << program << arguments;
    return command;
}

ElevatedLauncher::Result PkexecElevatedLauncher::runAndWait(const QString& program, const QStringList& arguments,
                                                            const QString& workingDirectory)
{
    return runAndWait(program, arguments, workingDirectory, RunOptions());
}

ElevatedLauncher::Result PkexecElevatedLauncher::runAndWait(const QString& program, const QStringList& arguments,
                                                            const QString& workingDirectory,
                                                            const RunOptions& options)
{
    const bool isRoot = ::geteuid() == 0;
    const QString pkexec =
        (!isRoot && hasDesktopSession()) ? QStandardPaths::findExecutable(QStringLiteral("pkexec")) : QString();
    const QStringList command = commandLine(program, arguments, isRoot, pkexec, displayVariables());

    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.setProcessChannelMode(options.captureOutput ? QProcess::ForwardedErrorChannel
                                                        : QProcess::ForwardedChannels);
    process.start(command.first(), command.mid(1));
    Result result;
    if (!process.waitForStarted(-1)) {
        result.outcome = Outcome::Failed;
        result.errorNumber = int(process.error());
        result.error = process.errorString();
        return result;
    }
    if (!process.waitForFinished(options.timeoutMs < 0 ? -1 : options.timeoutMs)) {
        // Asked to end; whether it does is not waited for long.
        process.terminate();
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(1000);
        }
        result.outcome = Outcome::TimedOut;
        return result;
    }
    if (options.captureOutput)
        result.standardOutput = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit) {
        result.outcome = Outcome::Failed;
        result.errorNumber = int(process.error());
        result.error = process.errorString();
        return result;
    }
    result.exitCode = process.exitCode();
    if (!pkexec.isEmpty() && result.exitCode == kPkexecDismissed) {
        result.outcome = Outcome::Cancelled;
        return result;
    }
    if (!pkexec.isEmpty() && result.exitCode == kPkexecNotAuthorized) {
        result.outcome = Outcome::Failed;
        result.errorNumber = kPkexecNotAuthorized;
        result.error = QStringLiteral("not authorised");
        return result;
    }
    result.outcome = Outcome::Finished;
    return result;
}

}  // namespace platform
