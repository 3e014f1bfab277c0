/*
 * Runs the CloudServer program as a child process over a temporary folder with its catalog,
 * material files and storage files. The constructor prepares the folder, adding or clearing
 * materials rewrites the catalog, and start() launches the program and reads from its output the
 * two ports that the origins are built from. control() posts JSON to the running server over HTTPS
 * and relies on the process-wide TLS defaults, which trustCertificate() extends. Folder and secret
 * belong to the object and not to one run, so a restart finds the same ones.
 */
#include "support/CloudServerProcess.h"

#include "support/TestProfile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

namespace tessara::test {

CloudServerProcess::CloudServerProcess()
    : m_dir(std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/cloud-server-XXXXXX"))),
      m_secret(QUuid::createUuid().toByteArray(QUuid::Id128))
{
    // QFile creates no folders, so this one must exist before addMaterial() writes into it.
    QDir().mkpath(folder() + QStringLiteral("/files"));
    writeCatalog();
}

// Stopping here, before the members are destroyed, means the server is ended before QTemporaryDir
// removes its folder.
CloudServerProcess::~CloudServerProcess() { stop(); }

QString CloudServerProcess::folder() const { return m_dir->path(); }
// The port comes from the last start() and stop() leaves it, so fetch the origin again after a
// restart.
QString CloudServerProcess::origin() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_firstPort); }
QString CloudServerProcess::secondOrigin() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_secondPort); }
QString CloudServerProcess::programPath() { return binDir() + QStringLiteral("/CloudServer"); }
QString CloudServerProcess::certificatePath() { return binDir() + QStringLiteral("/cloud_server/cert.pem"); }

bool CloudServerProcess::trustCertificate()
{
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(certificatePath());
    if (certificates.isEmpty())
        return false;
    // This is a copy, so it takes effect only once set back as the default below, for connections
    // configured after that.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(certificates);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return true;
}

bool CloudServerProcess::writeCatalog()
{
    QJsonArray materials;
    for (const QJsonObject& entry : m_entries)
        materials.append(entry);
    // The file is replaced as a whole from m_entries; with no entries it holds an empty
    // "materials" array.
    QFile file(folder() + QStringLiteral("/catalog.json"));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(QJsonDocument(QJsonObject{{QStringLiteral("materials"), materials}}).toJson()) > 0;
}

void CloudServerProcess::addMaterial(const QJsonObject& entry, const QString& coverFile, const QByteArray& cover,
                                     const QString& contentFile, const QByteArray& content)
{
    QJsonObject stored = entry;
    // An empty name writes no file and leaves the entry's own value for that key. With coverFile
    // "a.png" the bytes go to files/a.png and the entry's "coverFile" becomes "a.png".
    const auto put = [this, &stored](const char* key, const QString& name, const QByteArray& bytes) {
        if (name.isEmpty())
            return;
        QFile file(folder() + QStringLiteral("/files/") + name);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
        stored.insert(QLatin1String(key), name);
    };
    put("coverFile", coverFile, cover);
    put("contentFile", contentFile, content);
    m_entries.append(stored);
    // The catalog comes after the files, so it does not name a file before the attempt to write
    // it.
    writeCatalog();
}

void CloudServerProcess::clearMaterials()
{
    // Only the entries go; files written for them stay in the folder.
    m_entries.clear();
    writeCatalog();
}

bool CloudServerProcess::isRunning() const { return m_process && m_process->state() == QProcess::Running; }

bool CloudServerProcess::start(int timeoutMs)
{
    stop();
    m_error.clear();
    m_output.clear();
    m_firstPort = m_secondPort = 0;
    if (!QFile::exists(programPath()) || !QFile::exists(certificatePath())) {
        m_error = QStringLiteral("CloudServer or its certificate not found in TESSARA_BIN_DIR (%1)").arg(binDir());
        return false;
    }
    m_process = std::make_unique<QProcess>();
    // With both streams merged, the ports are found whichever one the program prints them on.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // setProcessEnvironment() replaces the whole environment, so the secret is added to a copy of
    // the current one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CLOUDSERVER_EDU_SECRET"), QString::fromLatin1(m_secret));
    m_process->setProcessEnvironment(environment);
    m_process->start(programPath(), {QStringLiteral("--folder"), folder(), QStringLiteral("--cert"), certificatePath(),
                                     QStringLiteral("--key"), binDir() + QStringLiteral("/cloud_server/key.pem")});
    if (!m_process->waitForStarted(5000)) {
        m_error = QStringLiteral("CloudServer did not start: %1").arg(m_process->errorString());
        return false;
    }
    static const QRegularExpression listening(QStringLiteral("listening on (\\d+) (\\d+)"));
    const QDeadlineTimer deadline(timeoutMs);
    while (m_firstPort == 0) {
        // A program that exits early ends the wait at once, with its output in the error text.
        if (m_process->state() != QProcess::Running || deadline.hasExpired()) {
            m_output += m_process->readAll();
            m_error = QStringLiteral("CloudServer did not announce its ports: %1").arg(QString::fromLocal8Bit(m_output));
            stop();
            return false;
        }
        m_process->waitForReadyRead(qMax<qint64>(10, qMin<qint64>(200, deadline.remainingTime())));
        m_output += m_process->readAll();
        // Searches all output so far, so other lines may come first. "listening on 41001 41002"
        // gives 41001 as the first port and 41002 as the second.
        const QRegularExpressionMatch match = listening.match(QString::fromLocal8Bit(m_output));
        if (match.hasMatch()) {
            m_firstPort = quint16(match.captured(1).toUInt());
            m_secondPort = quint16(match.captured(2).toUInt());
        }
    }
    return true;
}

void CloudServerProcess::stop()
{
    // With no process there is nothing to do, so start() and the destructor can call this at any
    // time.
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(2000);
        }
    }
    m_process.reset();
}

QJsonObject CloudServerProcess::control(const QJsonObject& switches)
{
    QNetworkAccessManager manager;
    // The server is on loopback, which a proxy set for the application or system would not reach.
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(QUrl(origin() + QStringLiteral("/control")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // A stalled request is aborted after 5 seconds and still emits finished, which ends the loop
    // below.
    request.setTransferTimeout(5000);
    QNetworkReply* reply = manager.post(request, QJsonDocument(switches).toJson(QJsonDocument::Compact));
    // The local loop makes the call blocking for the caller, while timers and other events of this
    // thread go on running.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // An empty object stands for failure: a network error, or a body that is not a JSON object.
    const QJsonObject state = reply->error() == QNetworkReply::NoError
        ? QJsonDocument::fromJson(reply->readAll()).object()
        : QJsonObject();
    if (state.isEmpty())
        m_error = reply->errorString();
    reply->deleteLater();
    return state;
}

bool CloudServerProcess::putStorageFile(const QString& relativePath, const QByteArray& content)
{
    const QString path = folder() + QStringLiteral("/storage/") + relativePath;
    // relativePath may name subfolders: "a/b.bin" first creates storage/a.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    // A short write counts as failure, while empty content succeeds with 0 bytes and leaves an
    // empty file.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

}  // namespace tessara::test
