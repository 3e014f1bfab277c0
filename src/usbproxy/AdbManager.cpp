#include "usbproxy/AdbManager.h"

#include "app/AppSettings.h"

#include <QDebug>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

namespace {

QString portText(int port)
{
    return QStringLiteral("tcp:%1").arg(port);
}

QString reversePair(int phonePort, int pcPort)
{
    return portText(phonePort) + QLatin1Char(' ') + portText(pcPort);
}

// Runs one process directly and waits; false when it did not finish in
// time (it is killed then).
bool runDirect(QProcess& process, const QString& program, const QStringList& arguments, int timeoutMs)
{
    process.start(program, arguments);
    if (process.waitForFinished(timeoutMs))
        return true;
    process.kill();
    process.waitForFinished(1000);
    return false;
}

}  // namespace

AdbManager::AdbManager(QObject* parent)
    : QObject(parent)
    , m_adbPath(locateAdb())
{
    setUp();
}

AdbManager::AdbManager(const QString& adbPath, const Timing& timing, QObject* parent)
    : QObject(parent)
    , m_adbPath(adbPath)
    , m_timing(timing)
{
    setUp();
}

QString AdbManager::locateAdb()
{
    const QString beside = AppSettings::instance().applicationDirPath() + QStringLiteral("/adb");
    if (QFileInfo::exists(beside))
        return beside;
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("adb"));
    return onPath.isEmpty() ? beside : onPath;
}

void AdbManager::setUp()
{
    if (QFileInfo::exists(m_adbPath)) {
        qInfo().noquote() << "ADB found at:" << m_adbPath;
        // A server already running (another program or another workstation
        // may use it) is kept; one is started only when none runs.
        startServer();
    } else {
        qWarning().noquote() << "ADB not found at:" << m_adbPath;
        qWarning().noquote() << "Please place adb in the same directory as Tessara or install it (package adb)";
    }
}

AdbManager::~AdbManager()
{
    // The server is left running for the other programs that use it.
    m_serverStarted = false;
}

int AdbManager::commandTimeout(int timeoutMs) const
{
    return std::min(timeoutMs, m_timing.commandMs);
}

void AdbManager::restartServer()
{
    qInfo().noquote() << "Restarting ADB server to ensure version compatibility...";
    {
        QProcess kill;
        runDirect(kill, m_adbPath, {QStringLiteral("kill-server")}, m_timing.killServerMs);
        qDebug().noquote() << "ADB server killed";
    }
    QThread::msleep(ulong(m_timing.restartPauseMs));
    startServer();
}

void AdbManager::startServer()
{
    QProcess start;
    if (!runDirect(start, m_adbPath, {QStringLiteral("start-server")}, m_timing.startServerMs)) {
        qWarning().noquote() << "ADB start-server timeout";
    } else if (start.exitStatus() != QProcess::NormalExit || start.exitCode() != 0) {
        qWarning().noquote() << "Failed to start ADB server:" << QString::fromUtf8(start.readAllStandardError());
    } else {
        qInfo().noquote() << "ADB server started successfully";
        m_serverStarted = true;
    }
}

QString AdbManager::runCommand(const QStringList& arguments, int timeoutMs)
{
    return run(arguments, timeoutMs, true);
}

QString AdbManager::run(const QStringList& arguments, int timeoutMs, bool mayRestart)
{
    const bool monitorCommand = arguments == QStringList{QStringLiteral("devices")}
                                || arguments == QStringList{QStringLiteral("reverse"), QStringLiteral("--list")};
    if (!monitorCommand)
        qDebug().noquote() << "Running:" << m_adbPath << arguments.join(QLatin1Char(' '));
    const int waitMs = commandTimeout(timeoutMs);
    QProcess process;
    if (!QFileInfo::exists(m_adbPath)) {
        emit error(QStringLiteral("Failed to start adb process"));
        return QString();
    }
    process.start(m_adbPath, arguments, QIODevice::ReadWrite);
    if (!process.waitForStarted(waitMs)) {
        emit error(QStringLiteral("Failed to start adb process"));
        return QString();
    }
    if (!process.waitForFinished(waitMs)) {
        process.kill();
        process.waitForFinished(1000);
        emit error(QStringLiteral("ADB command timeout"));
        return QString();
    }
    const QString standardError = QString::fromUtf8(process.readAllStandardError());
    if (standardError.contains(QLatin1String("protocol fault")) || standardError.contains(QLatin1String("server version"))) {
        qWarning().noquote() << "ADB server version conflict detected, restarting server...";
        if (!m_serverStarted) {
            if (!mayRestart) {
                // One restart per command: a server that will not start
                // must not freeze the program in a loop of restarts.
                qWarning().noquote() << "ADB error:" << standardError;
                return QString();
            }
            restartServer();
            return run(arguments, timeoutMs, false);
        }
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (!standardError.isEmpty())
            qWarning().noquote() << "ADB error:" << standardError;
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList AdbManager::parseDevices(const QString& output)
{
    QStringList devices;
    const QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& raw : lines) {
        if (raw.startsWith(QLatin1String("List of devices")))
            continue;
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.size() >= 2 && parts.at(1) == QLatin1String("device"))
            devices.append(parts.at(0));
    }
    return devices;
}

QStringList AdbManager::listDevices()
{
    const QString output = runCommand({QStringLiteral("devices")}, 10000);
    if (output.isEmpty())
        return {};
    return parseDevices(output);
}

bool AdbManager::setupReverse(int phonePort, int pcPort)
{
    const QString output = runCommand({QStringLiteral("reverse"), portText(phonePort), portText(pcPort)}, 10000);
    const QString list = runCommand({QStringLiteral("reverse"), QStringLiteral("--list")}, 10000);
    if (list.contains(reversePair(phonePort, pcPort))) {
        qInfo().noquote() << "Reverse established: Phone:" << phonePort << "-> PC:" << pcPort;
        emit forwardEstablished(pcPort, phonePort);
        return true;
    }
    qWarning().noquote() << "Reverse setup failed! Output:" << output;
    qWarning().noquote() << "List output:" << list;
    emit error(QStringLiteral("Failed to setup reverse port forward"));
    return false;
}

bool AdbManager::verifyReverse(int phonePort, int pcPort)
{
    const QString list = runCommand({QStringLiteral("reverse"), QStringLiteral("--list")}, 10000);
    if (list.isEmpty())
        return false;
    const QString expected = reversePair(phonePort, pcPort);
    if (list.contains(expected))
        return true;
    qDebug().noquote() << "Reverse not found in list. Expected:" << expected << "Current list:" << list;
    return false;
}

bool AdbManager::removeAllReverses()
{
    runCommand({QStringLiteral("reverse"), QStringLiteral("--remove-all")}, 10000);
    const QString list = runCommand({QStringLiteral("reverse"), QStringLiteral("--list")}, 10000).trimmed();
    if (!list.isEmpty()) {
        qWarning().noquote() << "Some reverses still exist after remove-all:" << list;
        return false;
    }
    qDebug().noquote() << "All reverses removed";
    return true;
}
