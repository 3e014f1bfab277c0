/*
 * Runs a server program as a child process of the test and knows how to reach it. start() goes
 * through fixed stages: it ends an earlier child, writes the collected settings as YAML, launches
 * the program, reads the chosen port from its output and then polls the health address. Settings,
 * program and environment are read during start(), so changes made later wait for the next one.
 * m_output gathers what the child prints, first in start()'s own loop, then through a signal, and
 * finally in stop(), which the destructor also calls.
 */
#include "support/QuorServerProcess.h"

#include "support/TestProfile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUuid>

namespace tessara::test {

// The password is "Adm-" plus the first 16 of the 32 hex digits of a fresh UUID, 20 characters in
// all. Whether the temporary folder could be made is checked in start().
QuorServerProcess::QuorServerProcess()
    : m_dir(std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quor-server-XXXXXX"))),
      m_adminPassword(QStringLiteral("Adm-") + QUuid::createUuid().toString(QUuid::Id128).left(16))
{
    // Cheap password hashes keep sign-ins fast in tests.
    m_config[QStringLiteral("auth")][QStringLiteral("pbkdf2_iterations")] = QStringLiteral("1000");
}

QuorServerProcess::~QuorServerProcess()
{
    // The child has to end while m_dir still exists, because destroying m_dir removes the folder
    // the child works in.
    stop();
}

void QuorServerProcess::setConfigValue(const QString& section, const QString& key, const QString& value)
{
    m_config[section][key] = value;
}

QString QuorServerProcess::folder() const
{
    return m_dir->path();
}

QString QuorServerProcess::configPath() const
{
    return folder() + QStringLiteral("/configs/app.yaml");
}

QString QuorServerProcess::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

QByteArray QuorServerProcess::output() const
{
    return m_output;
}

qint64 QuorServerProcess::processId() const
{
    // QProcess itself reports 0 once the child has ended, so both cases give the same answer.
    return m_process ? m_process->processId() : 0;
}

QString QuorServerProcess::programPath()
{
#ifdef Q_OS_WIN
    return binDir() + QStringLiteral("/QuorServer.exe");
#else
    return binDir() + QStringLiteral("/QuorServer");
#endif
}

bool QuorServerProcess::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running;
}

bool QuorServerProcess::writeConfig()
{
    // Works on a copy, so the defaults added here do not stay in m_config as if a test had set
    // them.
    QMap<QString, QMap<QString, QString>> config = m_config;
    // The storage root is "data" unless a test moved it (server.path).
    if (!config[QStringLiteral("server")].contains(QStringLiteral("path")))
        config[QStringLiteral("server")][QStringLiteral("path")] = folder() + QStringLiteral("/data");
    config[QStringLiteral("server")][QStringLiteral("host")] = QStringLiteral("127.0.0.1");
    QString text;
    for (auto section = config.cbegin(); section != config.cend(); ++section) {
        text += section.key() + QStringLiteral(":\n");
        for (auto entry = section.value().cbegin(); entry != section.value().cend(); ++entry) {
            QString value = entry.value();
            // Backslashes are doubled first; the other order would also double those added before
            // quotes. The value a\b"c becomes a\\b\"c.
            value.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
            // The two-argument arg() fills both places in one pass, so a "%1" inside a value stays
            // as it is.
            text += QStringLiteral("  %1: \"%2\"\n").arg(entry.key(), value);
        }
    }
    if (!QDir().mkpath(folder() + QStringLiteral("/configs")))
        return false;
    QFile file(configPath());
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) > 0;
}

bool QuorServerProcess::start(int timeoutMs)
{
    // Comes before the clearing below, since stop() appends the old child's last output to
    // m_output.
    stop();
    m_error.clear();
    m_output.clear();
    m_port = 0;
    if (!m_dir->isValid()) {
        m_error = QStringLiteral("cannot create a temporary folder");
        return false;
    }
    const QString program = m_program.isEmpty() ? programPath() : m_program;
    // An empty binDir() is refused because programPath() would then point into the root folder. A
    // program set by the test does not need that folder.
    if ((m_program.isEmpty() && binDir().isEmpty()) || !QFile::exists(program)) {
        m_error = QStringLiteral("QuorServer not found in TESSARA_BIN_DIR (%1)").arg(binDir());
        return false;
    }
    if (!writeConfig()) {
        m_error = QStringLiteral("cannot write %1").arg(configPath());
        return false;
    }

    m_process = std::make_unique<QProcess>();
    // readAll() reads standard output, so merging the channels lets the port line be found on
    // either stream and keeps error text for the messages below.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUORSERVER_ADMIN_PASSWORD"), m_adminPassword);
    // Inserted last, so a test's value wins over an inherited one and over the password above.
    for (auto value = m_environment.cbegin(); value != m_environment.cend(); ++value)
        environment.insert(value.key(), value.value());
    m_process->setProcessEnvironment(environment);
    m_process->setWorkingDirectory(folder());
    m_process->start(program, {QStringLiteral("-config"), configPath(), QStringLiteral("--port"), QStringLiteral("0")});
    if (!m_process->waitForStarted(5000)) {
        m_error = QStringLiteral("QuorServer did not start: %1").arg(m_process->errorString());
        return false;
    }

    // The server names the port it took in its first line.
    static const QRegularExpression listening(QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)/"));
    // One time limit covers both the port announcement and the health check; the wait for the
    // process to start is not counted in it.
    const QDeadlineTimer deadline(timeoutMs);
    while (m_port == 0) {
        if (m_process->state() != QProcess::Running || deadline.hasExpired()) {
            m_output += m_process->readAll();
            m_error = QStringLiteral("QuorServer did not announce its port: %1").arg(QString::fromLocal8Bit(m_output));
            stop();
            return false;
        }
        // Waits in slices of 10 to 200 ms, so the exit and deadline checks above run often. With
        // 60 ms left it waits 60, with 3 ms left it waits 10.
        m_process->waitForReadyRead(qMax<qint64>(10, qMin<qint64>(200, deadline.remainingTime())));
        m_output += m_process->readAll();
        // Searches all output so far, since the line may arrive in pieces. The slash after the
        // digits in the pattern keeps a half-received port number from matching.
        const QRegularExpressionMatch match = listening.match(QString::fromLocal8Bit(m_output));
        if (match.hasMatch())
            m_port = quint16(match.captured(1).toUInt());
    }
    // Connected after the loop that reads by itself. From here on m_output grows while the test's
    // event loop runs.
    QObject::connect(m_process.get(), &QProcess::readyRead, m_process.get(),
                     [this] { m_output += m_process->readAll(); });
    // Gives the health check at least one second, even when the announcement used up the time.
    if (!waitForHealthy(int(qMax<qint64>(1000, deadline.remainingTime())))) {
        m_error = QStringLiteral("QuorServer did not answer its health check: %1").arg(QString::fromLocal8Bit(m_output));
        stop();
        return false;
    }
    return true;
}

bool QuorServerProcess::waitForHealthy(int timeoutMs)
{
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && isRunning()) {
        QNetworkRequest request(QUrl(baseUrl() + QStringLiteral("api/v1/system/health")));
        // A timed-out request still emits finished, which ends the local event loop below; a
        // silent server would otherwise block past the deadline.
        request.setTransferTimeout(1000);
        QNetworkReply* reply = manager.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        // An answer that is not a JSON object gives an empty one, so its code reads as 0 and the
        // check fails.
        const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
        const bool healthy = reply->error() == QNetworkReply::NoError && body.value(QStringLiteral("code")).toInt() == 200 &&
            body.value(QStringLiteral("data")).toObject().value(QStringLiteral("status")).toString() ==
                QLatin1String("healthy");
        reply->deleteLater();
        if (healthy)
            return true;
        // Pauses between attempts, as a refused connection fails at once and would make this a
        // busy loop.
        QThread::msleep(50);
    }
    return false;
}

void QuorServerProcess::stop()
{
    if (!m_process)
        return;
    // Drops the readyRead connection, so what is left is collected in one place, by readAll()
    // below.
    m_process->disconnect();
    if (m_process->state() != QProcess::NotRunning) {
        // Asks first and kills after 5 seconds. On Windows a console program without a message
        // loop does not react to terminate(), so it ends through kill().
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(2000);
        }
    }
    // Must come before reset(), which discards unread output with the process object.
    m_output += m_process->readAll();
    m_process.reset();
}

}  // namespace tessara::test
