/*
 * Races a TCP connect against a single-shot timer and turns whichever ends first into one boolean
 * signal. checkHostReachable() cancels the previous probe, then arms a new socket and the timer; a
 * connection, a socket error or the timeout each lead to a slot that marks the probe finished,
 * cleans up and only then emits. m_socket and m_finished are the state these paths share: a slot
 * that finds no socket or a finished probe does nothing, which keeps a late event from reporting
 * twice. Cancelling takes the same clean-up path without the emit.
 */
#include "network/NetworkChecker.h"

#include <QDebug>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QTcpSocket>
#include <QTimer>

namespace {

// The text goes only into the log; listeners get a plain false whatever the error was. The default
// branch takes the codes without a case of their own, such as UnknownSocketError.
QString socketErrorText(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("Connection refused - 目标主机拒绝连接，可能端口未开放或服务未运行");
    case QAbstractSocket::RemoteHostClosedError:
        return QStringLiteral("Remote host closed - 远程主机关闭了连接");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("Host not found - 主机未找到，请检查IP地址是否正确");
    case QAbstractSocket::SocketAccessError:
        return QStringLiteral("Socket access error - 套接字访问错误");
    case QAbstractSocket::SocketResourceError:
        return QStringLiteral("Socket resource error - 套接字资源错误");
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("Socket timeout - 连接超时");
    case QAbstractSocket::NetworkError:
        return QStringLiteral("Network error - 网络错误，可能是防火墙阻止或网络不可达");
    case QAbstractSocket::AddressInUseError:
        return QStringLiteral("Address in use - 地址已被使用");
    case QAbstractSocket::UnsupportedSocketOperationError:
        return QStringLiteral("Unsupported socket operation - 不支持的套接字操作，可能是socket状态不正确");
    case QAbstractSocket::UnfinishedSocketOperationError:
        return QStringLiteral("Unfinished socket operation - 未完成的套接字操作");
    case QAbstractSocket::ProxyAuthenticationRequiredError:
        return QStringLiteral("Proxy authentication required - 需要代理认证");
    case QAbstractSocket::SslHandshakeFailedError:
        return QStringLiteral("SSL handshake failed - SSL握手失败");
    case QAbstractSocket::ProxyConnectionRefusedError:
        return QStringLiteral("Proxy connection refused - 代理连接被拒绝");
    case QAbstractSocket::ProxyConnectionClosedError:
        return QStringLiteral("Proxy connection closed - 代理连接已关闭");
    case QAbstractSocket::ProxyConnectionTimeoutError:
        return QStringLiteral("Proxy connection timeout - 代理连接超时");
    case QAbstractSocket::ProxyNotFoundError:
        return QStringLiteral("Proxy not found - 代理未找到");
    case QAbstractSocket::ProxyProtocolError:
        return QStringLiteral("Proxy protocol error - 代理协议错误");
    case QAbstractSocket::OperationError:
        return QStringLiteral("Operation error - 操作错误");
    case QAbstractSocket::SslInternalError:
        return QStringLiteral("SSL internal error - SSL内部错误");
    case QAbstractSocket::SslInvalidUserDataError:
        return QStringLiteral("SSL invalid user data - SSL用户数据无效");
    case QAbstractSocket::TemporaryError:
        return QStringLiteral("Temporary error - 临时错误");
    default:
        return QStringLiteral("Unknown error - 未知错误");
    }
}

}  // namespace

// The timer is made once and reused by every probe, while each probe gets a socket of its own.
NetworkChecker::NetworkChecker(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &NetworkChecker::onTimeout);
}

NetworkChecker::~NetworkChecker()
{
    // Runs while m_timer still exists: the QObject base deletes the child timer only after this
    // body.
    cancelInFlight();
}

void NetworkChecker::checkHostReachable(const QString& host, int port)
{
    // Set before the connect, since through a proxy the result would tell whether the proxy
    // answers, not the host.
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));

    cancelInFlight();
    qDebug() << "NetworkChecker::checkHostReachable - 尝试连接主机:" << host << "端口:" << port;
    // Has to follow cancelInFlight(), which sets the flag to true when it ends an older probe; the
    // other way round, the new probe would ignore its own result.
    m_finished = false;

    m_socket = new QTcpSocket(this);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &NetworkChecker::onErrorOccurred);
    connect(m_socket, &QAbstractSocket::connected, this, &NetworkChecker::onConnected);
    // Started before connectToHost(), so the limit covers the host name lookup too, and an early
    // failure finds a running timer to stop.
    m_timer->start(m_probeTimeout);
    m_socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    qDebug() << "NetworkChecker::checkHostReachable - 开始连接...";
    m_socket->connectToHost(host, quint16(port), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

void NetworkChecker::cancelInFlight()
{
    // Nothing is in flight without a socket and a running timer, so a cancel on an idle checker
    // leaves the state as it is.
    if (!m_socket && !m_timer->isActive())
        return;
    qDebug() << "NetworkChecker::cancelInFlight - 取消进行中的连接检查";
    m_finished = true;
    cleanupSocket();
}

void NetworkChecker::onConnected()
{
    if (!m_socket || m_finished) {
        qDebug() << "NetworkChecker::onConnected - 已结束或Socket为空，忽略连接成功处理";
        return;
    }
    qDebug() << "NetworkChecker::onConnected - 连接成功!";
    m_finished = true;
    cleanupSocket();
    // Emitted last, when the members are already reset, so a listener may start the next probe
    // from its slot.
    emit onHostReachable(true);
}

void NetworkChecker::onTimeout()
{
    // A host that neither accepts nor refuses in time ends here and counts as unreachable, just
    // like a refused connection.
    if (!m_socket || m_finished) {
        qDebug() << "NetworkChecker::onTimeout - 已结束或Socket为空，忽略超时处理";
        return;
    }
    qDebug() << "NetworkChecker::onTimeout - 连接超时 (3秒)";
    m_finished = true;
    cleanupSocket();
    emit onHostReachable(false);
}

void NetworkChecker::onErrorOccurred(QAbstractSocket::SocketError error)
{
    if (!m_socket || m_finished) {
        qDebug() << "NetworkChecker::onErrorOccurred - 已结束或Socket为空，忽略错误处理";
        return;
    }
    qWarning() << "NetworkChecker::onErrorOccurred -" << socketErrorText(error) << "Error code:" << int(error);
    m_finished = true;
    cleanupSocket();
    emit onHostReachable(false);
}

void NetworkChecker::cleanupSocket()
{
    m_timer->stop();
    if (!m_socket)
        return;
    QTcpSocket* socket = m_socket;
    // Cleared and disconnected before abort(), whose own signals would otherwise come back into
    // the slots of this object.
    m_socket = nullptr;
    disconnect(socket, nullptr, this, nullptr);
    if (socket->state() != QAbstractSocket::UnconnectedState)
        socket->abort();
    // Deleted later, not at once, because this may run inside a signal of that very socket.
    socket->deleteLater();
}
