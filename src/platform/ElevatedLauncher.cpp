#include "platform/ElevatedLauncher.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <unistd.h>

#include <memory>

namespace platform {
namespace {
ElevatedLauncher* g_override = nullptr;

// pkexec's own exit codes: the authentication dialog was dismissed, or the
// caller is not authorised.
constexpr int kPkexecDismissed = 126;
constexpr int kPkexecNotAuthorized = 127;

}  // namespace

bool hasDesktopSession()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QString systemPkexecPath()
{
    const QString path = QStringLiteral("/usr/bin/pkexec");
    return QFileInfo(path).isExecutable() ? path : QString();
}

QStringList sessionDisplayVariables()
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

PkexecElevatedLauncher::PkexecElevatedLauncher(RootCheck isRoot, QString pkexecPath)
    : m_isRoot(isRoot)
    , m_pkexecPath(std::move(pkexecPath))
{
}

bool PkexecElevatedLauncher::isPastElevation(qint64 pid, const QString& pkexecPath)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return true;  // gone already: nothing left to wait for
    const QList<QByteArray> parts = file.readAll().split('\0');
    const QByteArray elevator = QFile::encodeName(pkexecPath);
    // pkexec itself, or a script standing in for it under its interpreter.
    for (qsizetype i = 0; i < qMin<qsizetype>(2, parts.size()); ++i) {
        if (parts.at(i) == elevator)
            return false;
    }
    return !parts.isEmpty() && !parts.first().isEmpty();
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
    const bool isRoot = m_isRoot ? m_isRoot() : ::geteuid() == 0;
    const QString pkexec = (!isRoot && hasDesktopSession())
                               ? (m_pkexecPath.isEmpty() ? systemPkexecPath() : m_pkexecPath)
                               : QString();
    const QStringList command = commandLine(program, arguments, isRoot, pkexec,
                                            options.withDisplay ? sessionDisplayVariables() : QStringList());

    // On the heap: a program that outlives the limit runs as administrator
    // and cannot be stopped from here, so it is left to end by itself
    // rather than waited for.
    auto* process = new QProcess;
    process->setWorkingDirectory(workingDirectory);
    if (options.captureOutput)
        process->setProcessChannelMode(options.captureErrors ? QProcess::SeparateChannels
                                                             : QProcess::ForwardedErrorChannel);
    else
        process->setProcessChannelMode(options.captureErrors ? QProcess::ForwardedOutputChannel
                                                             : QProcess::ForwardedChannels);
    process->start(command.first(), command.mid(1));
    Result result;
    result.unelevated = !isRoot && pkexec.isEmpty();
    if (!process->waitForStarted(-1)) {
        result.outcome = Outcome::Failed;
        result.errorNumber = int(process->error());
        result.error = process->errorString();
        delete process;
        return result;
    }
    bool finished = false;
    if (options.timeoutMs >= 0 && !pkexec.isEmpty()) {
        // The limit counts from the program's own start: the password
        // prompt before it may take as long as the user needs.
        const qint64 pid = process->processId();
        while (!(finished = process->waitForFinished(50)) && !isPastElevation(pid, pkexec)) {
        }
    }
    if (!finished) {
        finished = process->waitForFinished(options.timeoutMs < 0 ? -1 : options.timeoutMs);
        if (!finished && process->state() != QProcess::NotRunning) {
            QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
            result.outcome = Outcome::TimedOut;
            return result;
        }
    }
    std::unique_ptr<QProcess> owned(process);
    if (options.captureOutput)
        result.standardOutput = owned->readAllStandardOutput();
    if (options.captureErrors)
        result.standardError = owned->readAllStandardError();
    if (owned->exitStatus() != QProcess::NormalExit) {
        result.outcome = Outcome::Crashed;
        result.errorNumber = int(owned->error());
        result.error = owned->errorString();
        return result;
    }
    result.exitCode = owned->exitCode();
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
