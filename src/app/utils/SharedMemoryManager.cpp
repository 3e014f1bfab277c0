#include "app/utils/SharedMemoryManager.h"

#include "app/AppConstants.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace utils {
namespace {
constexpr int kConnectTimeoutMs = 1000;
constexpr int kWriteTimeoutMs = 1000;
const QByteArray kActivate = QByteArrayLiteral("activate");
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

QString SharedMemoryManager::defaultServerName()
{
    // In the account's own runtime folder, which only its owner may enter:
    // another account's instance (running, or left behind by a crash) and a
    // file planted under the shared name are never in the way, and a second
    // start by the same account still finds the first.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return QDir(runtime).filePath(AppConstants::kSingleInstanceServerName);
    // Without one, a name of this account's own in the temporary folder.
    const QByteArray home = QDir::homePath().toUtf8();
    return AppConstants::kSingleInstanceServerName + QLatin1Char('_') +
           QString::fromLatin1(QCryptographicHash::hash(home, QCryptographicHash::Sha256).toHex().left(16));
}

SharedMemoryManager::~SharedMemoryManager()
{
    release();
}

bool SharedMemoryManager::tryBecomePrimary()
{
    m_listening = false;
    {
        QLocalSocket probe;
        probe.connectToServer(m_serverName, QIODevice::ReadWrite);
        if (probe.waitForConnected(kConnectTimeoutMs)) {
            probe.disconnectFromServer();
            return false;
        }
    }
    if (!m_server.listen(m_serverName)) {
        // A primary that died leaves its socket file behind.
        QLocalServer::removeServer(m_serverName);
        if (!m_server.listen(m_serverName))
            return false;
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
