/*
 * Points the client's local server settings, installation store and administrator password at
 * throw-away values, and puts the process back in order afterwards. The constructor chooses the
 * port and installs the redirections, the install methods then copy a program and write a
 * configuration with that same port, and signIn talks to whatever listens there. The registry
 * instance, options and environment belong to the whole process, so sandboxes must follow one
 * another and not overlap.
 */
#include "LocalServerSandbox.h"

#include "app/InstallRole.h"
#include "platform/AutostartEntry.h"
#include "platform/ProcessTable.h"
#include "support/TestProfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTimer>
#include <QUuid>

#include <unistd.h>

namespace tessara::test {

// The members are initialised in the order of their declaration: m_dir must exist before the
// registry takes paths inside it, and the options are saved before the body replaces them.
LocalServerSandbox::LocalServerSandbox(quint16 port)
    : m_registry(m_dir.path() + QStringLiteral("/installation.ini"), m_dir.path() + QStringLiteral("/registry.ini"))
    , m_savedOptions(localServerOptions())
    , m_adminPassword(QStringLiteral("Adm-") + QUuid::createUuid().toString(QUuid::Id128).left(16))
{
    platform::InstallRegistry::setInstance(&m_registry);
    m_port = port != 0 ? port : freePort();
    // Starts from default options, not the saved ones, so that only the port differs from the
    // defaults.
    LocalServerOptions options;
    options.port = m_port;
    setLocalServerOptions(options);
    // Inherited by the detached server; never written to disk.
    qputenv("QUORSERVER_ADMIN_PASSWORD", m_adminPassword.toUtf8());
    // This folder lies beside the test program, outside m_dir, so the temporary directory's own
    // removal does not cover it.
    QDir(localServerDirectory()).removeRecursively();
}

LocalServerSandbox::~LocalServerSandbox()
{
    // Processes go first, as a server still running could write into the folders while they are
    // being removed.
    killStragglers();
    QDir(localServerDirectory()).removeRecursively();
    // Must come before the options are restored, because the autostart folder is read from the
    // sandbox's options.
    platform::AutostartEntry(QString::fromLatin1(kLocalServerRunValue), localServerOptions().autostartFolder).remove();
    setLocalServerOptions(m_savedOptions);
    // The global pointer has to be cleared here, before m_registry is destroyed with the other
    // members.
    platform::InstallRegistry::setInstance(nullptr);
    for (const char* name : {"TESSARA_FIXTURE_MODE", "TESSARA_FIXTURE_MARKER", "TESSARA_FIXTURE_RECORD",
                             "QUORSERVER_ADMIN_PASSWORD"})
        qunsetenv(name);
}

quint16 LocalServerSandbox::freePort()
{
    QTcpServer probe;
    // Port 0 lets the system pick a free port; the probe closes on return, which leaves the port
    // to the server. A result of 0 means that listening failed.
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

QString LocalServerSandbox::standInProgram()
{
    return binDir() + QStringLiteral("/QuorServer");
}

QString LocalServerSandbox::fixtureProgram()
{
    return QStringLiteral(LOCAL_SERVER_FIXTURE);
}

bool LocalServerSandbox::copyProgram(const QString& source, const QString& target)
{
    if (!QFileInfo::exists(source) || !QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    // QFile::copy does not overwrite, so an earlier program at the target has to go first.
    QFile::remove(target);
    if (!QFile::copy(source, target))
        return false;
    return QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner | QFileDevice::ReadOwner);
}

bool LocalServerSandbox::installStandIn()
{
    return copyProgram(standInProgram(), localServerExecutablePath()) && writeConfig();
}

bool LocalServerSandbox::installFixture()
{
    return copyProgram(fixtureProgram(), localServerExecutablePath()) && writeConfig();
}

bool LocalServerSandbox::writeConfig(const QString& serverPathLine)
{
    // The path line is inserted as it stands and must bring its own two-space indent to fall under
    // "server:".
    const QString text = QStringLiteral(
                             "# Local server of the test PC\n"
                             "server:\n"
                             "%1\n"
                             "  host: 127.0.0.1\n"
                             "  port: %2\n"
                             "database:\n"
                             "  # relative to the storage root\n"
                             "  dsn: storage/tessara.db\n"
                             "auth:\n"
                             "  pbkdf2_iterations: 1000\n")
                             .arg(serverPathLine)
                             .arg(m_port);
    if (!QDir().mkpath(QFileInfo(localServerConfigPath()).absolutePath()))
        return false;
    QFile file(localServerConfigPath());
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) > 0;
}

QString LocalServerSandbox::signIn(const QString& password) const
{
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1/auth/login").arg(m_port)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const QJsonObject body{{QStringLiteral("account"), QStringLiteral("Admin")},
                           {QStringLiteral("password"), password}};
    QNetworkReply* reply = manager.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    // After the 5 s timeout the reply may be empty or cut short; it then parses to an empty
    // object, and each lookup below yields an empty value, so the result is an empty text.
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    delete reply;
    return answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("accessToken")).toString();
}

void LocalServerSandbox::killStragglers() const
{
    // The closing slash makes the prefix test match whole folder names: "/tmp/ab/" does not match
    // "/tmp/abc/server".
    const QStringList folders = {QDir::cleanPath(QCoreApplication::applicationDirPath()) + '/',
                                 QDir::cleanPath(m_dir.path()) + '/', QDir::cleanPath(profileRoot()) + '/'};
    platform::ProcFsProcessTable table;
    QList<platform::ProcessEntry> processes;
    table.snapshot(&processes);
    for (const platform::ProcessEntry& process : std::as_const(processes)) {
        // The test program itself runs from the first folder and would otherwise stop itself.
        if (process.pid == qint64(::getpid()) || process.imagePath.isEmpty())
            continue;
        for (const QString& folder : folders) {
            // An empty path cleans to nothing and becomes just "/", which would match every
            // process; the length check rules that out.
            if (folder.size() > 1 && process.imagePath.startsWith(folder)) {
                table.stop(process.pid, process.imagePath, 0, 2000);
                break;
            }
        }
    }
}

}  // namespace tessara::test
