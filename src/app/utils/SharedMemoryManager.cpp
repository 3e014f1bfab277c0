#include "app/utils/SharedMemoryManager.h"

#include "app/AppConstants.h"
#include "platform/FileOwnership.h"
#include "platform/LocalSocketPath.h"

#include <QDebug>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace utils {
namespace {
constexpr int kConnectTimeoutMs = 1000;
constexpr int kWriteTimeoutMs = 1000;
const QByteArray kActivate = QByteArrayLiteral("activate");

// True when an instance listens on the name and takes a connection.
bool primaryAnswers(const QString& name)
{
    QLocalSocket probe;
    probe.connectToServer(name, QIODevice::ReadWrite);
    if (!probe.waitForConnected(kConnectTimeoutMs))
        return false;
    probe.disconnectFromServer();
    return true;
}
}  // namespace

SharedMemoryManager& SharedMemoryManager::instance()
{
    static SharedMemoryManager manager;
    return manager;
}

SharedMemoryManager::SharedMemoryManager()
    : m_serverName(defaultServerName())
{
    // Only this account may connect, whatever folder the socket is in.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
}

QString SharedMemoryManager::privateFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!data.isEmpty()) {
        const QString folder = QDir(data).filePath(QStringLiteral("Tessara/instance"));
        if (platform::fitsLocalSocketAddress(QDir(folder).filePath(AppConstants::kSingleInstanceServerName)))
            return folder;
    }
    return shortPrivateFolder();
}

QString SharedMemoryManager::shortPrivateFolder()
{
    // A socket path holds about a hundred bytes, which a deep home folder
    // uses up. The temporary folder is short (the session's own where it
    // has one); another account may make the folder first, which
    // ensurePrivateFolder then refuses.
    QStringList bases{QDir::tempPath()};
    if (QDir::cleanPath(bases.first()) != QLatin1String("/tmp"))
        bases << QStringLiteral("/tmp");
    for (const QString& base : std::as_const(bases)) {
        const QString folder = QDir(base).filePath(platform::accountSocketFolderName());
        if (platform::fitsLocalSocketAddress(QDir(folder).filePath(AppConstants::kSingleInstanceServerName)))
            return folder;
    }
    return QString();
}

QString SharedMemoryManager::defaultServerName()
{
    // In the account's own runtime folder, which only its owner may enter
    // (Qt checks its owner and mode): another account's instance (running,
    // or left behind by a crash) and a file planted under the shared name
    // are never in the way, and a second start by the same account still
    // finds the first. Only the session's own folder counts: without one Qt
    // would name a folder in the shared temporary folder, which another
    // account can make first.
    const QString session = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString folder;
    if (!session.isEmpty()) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty() && QDir::cleanPath(runtime) == QDir::cleanPath(session)) {
            const QString name = QDir(runtime).filePath(AppConstants::kSingleInstanceServerName);
            if (platform::fitsLocalSocketAddress(name))
                return name;
            folder = shortPrivateFolder();
        }
    }
    // Without it (su, some kiosk set-ups), a fixed folder of the account's
    // own in its data folder, kept at mode 0700.
    if (folder.isEmpty())
        folder = privateFolder();
    QString reason;
    if (!platform::ensurePrivateFolder(folder, &reason)) {
        qWarning().noquote() << "No private folder for the single-instance name:" << reason;
        return QString();
    }
    return QDir(folder).filePath(AppConstants::kSingleInstanceServerName);
}

SharedMemoryManager::~SharedMemoryManager()
{
    release();
}

bool SharedMemoryManager::tryBecomePrimary()
{
    m_listening = false;
    if (m_serverName.isEmpty()) {
        // No name private to this account: running without the guard is
        // better than a name another account could hold, which would end
        // every start without a window.
        qWarning().noquote() << "Starting without the single-instance guard";
        return true;
    }
    if (primaryAnswers(m_serverName))
        return false;
    if (!m_server.listen(m_serverName)) {
        // A primary that died leaves its socket file behind.
        QLocalServer::removeServer(m_serverName);
        if (!m_server.listen(m_serverName)) {
            // Only a first instance that answers ends this start: one may
            // have come up meanwhile. Otherwise the name cannot be used at
            // all, and the start goes on without the guard rather than end
            // without a window.
            if (primaryAnswers(m_serverName))
                return false;
            qWarning().noquote() << "Starting without the single-instance guard: cannot listen on" << m_serverName
                                 << "-" << m_server.errorString();
            return true;
        }
    }
    m_listening = true;
    connect(&m_server, &QLocalServer::newConnection, this, &SharedMemoryManager::onNewConnection,
            Qt::UniqueConnection);
    return true;
}

void SharedMemoryManager::sendToPrimary(const QString& text)
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName, QIODevice::ReadWrite);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return;
    socket.write(text.toUtf8());
    socket.waitForBytesWritten(kWriteTimeoutMs);
    socket.disconnectFromServer();
}

void SharedMemoryManager::release()
{
    if (m_listening)
        disconnect(&m_server, &QLocalServer::newConnection, this, &SharedMemoryManager::onNewConnection);
    m_server.close();
    if (m_listening) {
        QLocalServer::removeServer(m_serverName);
        m_listening = false;
    }
}

void SharedMemoryManager::onNewConnection()
{
    QLocalSocket* socket = m_server.nextPendingConnection();
    if (!socket)
        return;
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onMessage(socket); },
            Qt::SingleShotConnection);
    connect(socket, &QLocalSocket::errorOccurred, this, &SharedMemoryManager::onSocketError);
}

void SharedMemoryManager::onMessage(QLocalSocket* socket)
{
    const QByteArray message = socket->readAll();
    if (message == kActivate)
        emit activationRequested();
    socket->disconnectFromServer();
    socket->deleteLater();
}

void SharedMemoryManager::onSocketError()
{
    auto* socket = qobject_cast<QLocalSocket*>(sender());
    if (!socket)
        return;
    socket->disconnectFromServer();
    socket->deleteLater();
}

}  // namespace utils
