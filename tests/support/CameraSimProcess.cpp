/*
 * Runs the camera simulator as a child process and drives it over two channels: its standard
 * output, read until a JSON line with the event "ready" brings the ports, and a local socket that
 * carries one JSON object per line each way. start() has to succeed before the URLs and commands
 * are of use, since it fills in the ports and opens the socket. The calls that script or query the
 * camera all pass through command(). stop() ends both channels, and start() calls it first, so one
 * object can be started again. Failures leave their text in m_error.
 */
#include "support/CameraSimProcess.h"

#include "support/TestProfile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QUuid>

namespace tessara::test {

CameraSimProcess::CameraSimProcess() : CameraSimProcess(Options()) {}

CameraSimProcess::CameraSimProcess(Options options) : m_options(std::move(options))
{
    if (m_options.host.isEmpty())
        m_options.host = m_options.fixedPorts || m_options.snapPort ? ownHost() : QStringLiteral("127.0.0.1");
}

QString CameraSimProcess::ownHost()
{
    // The static local runs the search at the first call only; later calls get the same address
    // back.
    static const QString host = [] {
        // A port somebody listens on is taken; one this account may not bind
        // (not root) tells nothing, and the camera's own start will say so.
        const auto free = [](const QHostAddress& address) {
            for (const quint16 port : {quint16(554), quint16(6010), quint16(80)}) {
                // The probe goes out of scope at the end of each pass, which gives the port back
                // before the camera needs it.
                QTcpServer probe;
                if (!probe.listen(address, port) && probe.serverError() == QAbstractSocket::AddressInUseError)
                    return false;
            }
            return true;
        };
        // Away from the low addresses that tests and scripts/run-app name.
        QRandomGenerator* random = QRandomGenerator::system();
        QString candidate;
        // When all 64 draws hit a taken address, the last one is returned all the same.
        for (int attempt = 0; attempt < 64; ++attempt) {
            candidate = QStringLiteral("127.%1.%2.%3")
                            .arg(random->bounded(100, 255))
                            .arg(random->bounded(0, 256))
                            .arg(random->bounded(1, 255));
            if (free(QHostAddress(candidate)))
                break;
        }
        return candidate;
    }();
    return host;
}

CameraSimProcess::~CameraSimProcess()
{
    stop();
}

QString CameraSimProcess::programPath()
{
    return binDir() + QStringLiteral("/CameraSim");
}

QString CameraSimProcess::clipPath(const QString& size)
{
    return binDir() + QStringLiteral("/camera_sim/clip_%1.h264").arg(size);
}

QString CameraSimProcess::numberedClipPath(const QString& size)
{
    return binDir() + QStringLiteral("/camera_sim/numbered_%1.h264").arg(size);
}

QString CameraSimProcess::rtspUrl(const QString& path) const
{
    QString tail = path;
    // The format below has its own slash, so "live", "/live" and "//live" all end in "/live", and
    // an empty path gives just the slash.
    while (tail.startsWith(QLatin1Char('/')))
        tail.remove(0, 1);
    return QStringLiteral("rtsp://%1:%2/%3").arg(host()).arg(m_rtspPort).arg(tail);
}

QString CameraSimProcess::snapUrl() const
{
    return QStringLiteral("http://%1:%2/snap").arg(host()).arg(m_snapPort);
}

QString CameraSimProcess::cgiBaseUrl() const
{
    return QStringLiteral("http://%1:%2/").arg(host()).arg(m_cgiPort);
}

bool CameraSimProcess::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

QByteArray CameraSimProcess::output() const
{
    QByteArray text = m_output;
    // Lines that start() read are already in m_output, but standard error of a live process is
    // still held by QProcess. After stop() m_output has both.
    if (m_process)
        text += m_process->readAllStandardError();
    return text;
}

bool CameraSimProcess::start(int timeoutMs)
{
    stop();
    m_error.clear();
    m_output.clear();
    m_rtspPort = m_snapPort = m_cgiPort = 0;
    const QString program = programPath();
    // An empty folder is tested by itself, since programPath() would then be "/CameraSim", a path
    // at the root.
    if (binDir().isEmpty() || !QFile::exists(program)) {
        m_error = QStringLiteral("CameraSim not found in TESSARA_BIN_DIR (%1)").arg(binDir());
        return false;
    }
    // Process id plus 12 hex digits of a new UUID: each start gets a socket name of its own, so
    // two cameras in one test, or parallel runs, do not meet on it.
    m_controlName = QStringLiteral("tessara-camsim-%1-%2")
                        .arg(QCoreApplication::applicationPid())
                        .arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    const QString fixed = m_options.fixedPorts ? QString() : QStringLiteral("0");
    // snapPort wins over fixedPorts. With snapPort 7000 the three ports asked for are 554, 7000
    // and 80 under fixedPorts, and 0, 7000 and 0 without it.
    QStringList arguments{QStringLiteral("--host"), m_options.host,
                          QStringLiteral("--rtsp-port"), m_options.fixedPorts ? QStringLiteral("554") : fixed,
                          QStringLiteral("--snap-port"), m_options.snapPort ? QString::number(m_options.snapPort)
                                                  : m_options.fixedPorts ? QStringLiteral("6010") : fixed,
                          QStringLiteral("--cgi-port"), m_options.fixedPorts ? QStringLiteral("80") : fixed,
                          QStringLiteral("--control"), m_controlName,
                          QStringLiteral("--reboot-ms"), QString::number(m_options.rebootMs)};
    if (!m_options.rtspSuffix.isEmpty())
        arguments << QStringLiteral("--rtsp-suffix") << m_options.rtspSuffix;
    if (!m_options.clipPath.isEmpty())
        arguments << QStringLiteral("--clip") << m_options.clipPath;
    if (!m_options.handoverLog.isEmpty())
        arguments << QStringLiteral("--handover-log") << m_options.handoverLog;

    m_process = std::make_unique<QProcess>();
    m_process->start(program, arguments);
    if (!m_process->waitForStarted(5000)) {
        m_error = QStringLiteral("CameraSim did not start: %1").arg(m_process->errorString());
        m_process.reset();
        return false;
    }
    // One deadline covers both the ready line and the control connection; the wait for the process
    // to start, up to 5 seconds, comes before it.
    const QDeadlineTimer deadline(timeoutMs);
    QJsonObject ready;
    while (ready.isEmpty()) {
        // Looking at the state as well ends the wait early when the program exits instead of
        // getting ready.
        if (m_process->state() != QProcess::Running || deadline.hasExpired()) {
            m_output += m_process->readAllStandardOutput();
            // The message has to be built before stop(), which destroys the process that the text
            // is read from.
            m_error = QStringLiteral("CameraSim did not say it was ready: %1")
                          .arg(QString::fromLocal8Bit(m_output + m_process->readAllStandardError()));
            stop();
            return false;
        }
        // Waits only when no whole line is buffered, in slices of 10 to 200 ms so that state and
        // deadline are looked at again: 3000 ms left gives 200, 4 ms left gives 10.
        if (!m_process->canReadLine())
            m_process->waitForReadyRead(int(qBound<qint64>(qint64(10), deadline.remainingTime(), qint64(200))));
        while (m_process->canReadLine()) {
            const QByteArray line = m_process->readLine();
            m_output += line;
            // A line that is not a JSON object parses to an empty one and is passed over, so other
            // output may come before the ready line.
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            if (object.value(QStringLiteral("event")).toString() == QLatin1String("ready"))
                ready = object;
        }
    }
    // Ports asked for as 0 are known only from this line.
    m_rtspPort = quint16(ready.value(QStringLiteral("rtspPort")).toInt());
    m_snapPort = quint16(ready.value(QStringLiteral("snapPort")).toInt());
    m_cgiPort = quint16(ready.value(QStringLiteral("cgiPort")).toInt());

    m_control = std::make_unique<QLocalSocket>();
    m_control->connectToServer(m_controlName);
    // The socket gets at least a second even if the ready line came late: 300 ms left becomes
    // 1000, 9000 stays 9000.
    if (!m_control->waitForConnected(int(qMax<qint64>(1000, deadline.remainingTime())))) {
        m_error = QStringLiteral("no control connection to CameraSim: %1").arg(m_control->errorString());
        stop();
        return false;
    }
    return true;
}

void CameraSimProcess::stop()
{
    m_control.reset();
    // Drops any half-read reply, which would otherwise be joined to the first reply after the next
    // start.
    m_controlBuffer.clear();
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        // Asks first and kills only after 5 seconds, so stop() can block for about 7 seconds.
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(2000);
        }
    }
    // Takes over what is still unread before the process object goes, so output() works after
    // stop().
    m_output += m_process->readAllStandardOutput() + m_process->readAllStandardError();
    m_process.reset();
}

QJsonObject CameraSimProcess::command(const QJsonObject& command, int timeoutMs)
{
    if (!m_control || m_control->state() != QLocalSocket::ConnectedState) {
        m_error = QStringLiteral("CameraSim is not running");
        return {};
    }
    // Compact JSON has no line breaks of its own, so the newline marks the end of the command.
    m_control->write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    m_control->flush();
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        // Takes just the first whole line; bytes after it stay in the buffer for the next call.
        const qsizetype end = m_controlBuffer.indexOf('\n');
        if (end >= 0) {
            const QByteArray line = m_controlBuffer.left(end);
            m_controlBuffer.remove(0, end + 1);
            const QJsonObject reply = QJsonDocument::fromJson(line).object();
            // A refused command still returns its reply. Success does not clear an older m_error,
            // so judge by "ok" and not by the text.
            if (!reply.value(QStringLiteral("ok")).toBool())
                m_error = reply.value(QStringLiteral("error")).toString();
            return reply;
        }
        // The wait also returns false when the connection is lost, so a simulator that exits ends
        // the command before the deadline.
        if (deadline.hasExpired() || !m_control->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
            m_error = QStringLiteral("CameraSim did not answer the command %1")
                          .arg(QString::fromUtf8(QJsonDocument(command).toJson(QJsonDocument::Compact)));
            return {};
        }
        m_controlBuffer += m_control->readAll();
    }
}

bool CameraSimProcess::script(const QString& route, const QJsonObject& reply, int count, const QString& server)
{
    QJsonObject object{{QStringLiteral("cmd"), QStringLiteral("script")},
                       {QStringLiteral("route"), route},
                       {QStringLiteral("reply"), reply},
                       {QStringLiteral("count"), count}};
    if (!server.isEmpty())
        object.insert(QStringLiteral("server"), server);
    return command(object).value(QStringLiteral("ok")).toBool();
}

bool CameraSimProcess::set(const QJsonObject& values)
{
    QJsonObject object = values;
    // Inserted last, so a "cmd" key among the values is overwritten and the command is always
    // "set".
    object.insert(QStringLiteral("cmd"), QStringLiteral("set"));
    return command(object).value(QStringLiteral("ok")).toBool();
}

QJsonObject CameraSimProcess::state()
{
    return command(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("state")}}).value(QStringLiteral("state")).toObject();
}

QJsonArray CameraSimProcess::requests()
{
    // The array is empty both when no requests are listed and when the command fails.
    return command(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("requests")}})
        .value(QStringLiteral("requests"))
        .toArray();
}

bool CameraSimProcess::clearRequests()
{
    return command(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("clearRequests")}})
        .value(QStringLiteral("ok"))
        .toBool();
}

}  // namespace tessara::test
