/*
 * Receives UDP datagrams on one port through a table of sockets keyed by bound address and passes
 * each on as dataReceived. bind() fills the table and close() empties it; an empty table means not
 * listening. A timer polls the interface source and, when the list differs, closes and binds again
 * on the same port. All of it relies on the event loop of the object's thread.
 */
#include "modules/wifi/UdpBroadcastSocket.h"

#include <QDebug>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

namespace {
// The any-address socket and the broadcast sockets overlap on one port; without sharing, the later
// binds could be refused.
constexpr QAbstractSocket::BindMode kBindMode = QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint;
}

UdpBroadcastSocket::UdpBroadcastSocket(QObject* parent, InterfaceSource source)
    : QObject(parent)
    , m_source(source ? std::move(source) : InterfaceSource(&UdpBroadcastSocket::systemInterfaces))
    , m_interfaceTimer(new QTimer(this))
{
    // Taken before the timer starts, so the first tick has a list to compare with and reports no
    // change by itself.
    m_knownInterfaces = m_source();
    m_interfaceTimer->setInterval(5000);
    connect(m_interfaceTimer, &QTimer::timeout, this, &UdpBroadcastSocket::checkNetworkInterfaces);
    m_interfaceTimer->start();
}

UdpBroadcastSocket::~UdpBroadcastSocket() { close(); }

QList<UdpBroadcastSocket::InterfaceInfo> UdpBroadcastSocket::systemInterfaces()
{
    QList<InterfaceInfo> list;
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        InterfaceInfo info;
        info.name = iface.name();
        info.hardwareAddress = iface.hardwareAddress();
        info.flags = iface.flags();
        info.valid = iface.isValid();
        for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
            // Entries without an IPv4 broadcast address, such as IPv6 ones, add nothing, but their
            // interface is still listed and compared.
            if (entry.broadcast().protocol() == QAbstractSocket::IPv4Protocol)
                info.broadcastAddresses.append(entry.broadcast());
        }
        list.append(info);
    }
    return list;
}

QList<QHostAddress> UdpBroadcastSocket::broadcastAddresses() const
{
    QList<QHostAddress> list{QHostAddress(QHostAddress::Broadcast)};
    for (const InterfaceInfo& iface : m_source()) {
        if (!iface.valid || !iface.flags.testFlag(QNetworkInterface::CanBroadcast) ||
            iface.flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QHostAddress& address : iface.broadcastAddresses) {
            if (address.protocol() == QAbstractSocket::IPv4Protocol)
                list.append(address);
        }
    }
    return list;
}

// The any-address socket decides the result: if it cannot be bound, nothing listens and false is
// returned. A broadcast address that cannot be bound is just left out.
bool UdpBroadcastSocket::bind(quint16 port)
{
    close();
    m_port = port;
    auto* any = new QUdpSocket(this);
    if (!any->bind(QHostAddress(QHostAddress::AnyIPv4), port, kBindMode)) {
        qWarning() << "[UDP] bind AnyIPv4 failed:" << any->errorString() << "port" << port;
        delete any;
        return false;
    }
    connect(any, &QUdpSocket::readyRead, this, &UdpBroadcastSocket::handleReadyRead);
    m_sockets.insert(QHostAddress(QHostAddress::AnyIPv4), any);
    for (const QHostAddress& address : broadcastAddresses()) {
        if (m_sockets.contains(address))
            continue;
        auto* socket = new QUdpSocket(this);
        if (socket->bind(address, port, kBindMode)) {
            connect(socket, &QUdpSocket::readyRead, this, &UdpBroadcastSocket::handleReadyRead);
            m_sockets.insert(address, socket);
        } else {
            socket->deleteLater();
        }
    }
    return !m_sockets.isEmpty();
}

void UdpBroadcastSocket::close()
{
    for (QUdpSocket* socket : std::as_const(m_sockets)) {
        // Deferred, so that an owner may close or bind from a handler of
        // dataReceived, inside this socket's readyRead.
        disconnect(socket, nullptr, this, nullptr);
        socket->close();
        socket->deleteLater();
    }
    m_sockets.clear();
    m_port = 0;
}

void UdpBroadcastSocket::handleReadyRead()
{
    auto* socket = qobject_cast<QUdpSocket*>(sender());
    if (!socket)
        return;
    // One readyRead can stand for several datagrams, and Qt does not signal again for unread ones,
    // so the queue is drained here.
    while (socket->hasPendingDatagrams()) {
        QByteArray buffer(qMax<qint64>(0, socket->pendingDatagramSize()), Qt::Uninitialized);
        QHostAddress address;
        quint16 port = 0;
        const qint64 read = socket->readDatagram(buffer.data(), buffer.size(), &address, &port);
        if (read >= 0 && read < buffer.size())
            buffer.truncate(read);
        qInfo() << "[UDP] got" << buffer.size() << "B from" << address.toString() << ":" << port << "via"
                << socket->localAddress().toString() << ":" << socket->localPort();
        emit dataReceived(buffer, address, port);
        // A handler may have closed the listener; the socket is then only
        // waiting for its deferred deletion.
        if (!m_sockets.values().contains(socket))
            break;
    }
}

// Order does not matter: the same adapters listed in another sequence count as unchanged.
bool UdpBroadcastSocket::sameInterfaces(const QList<InterfaceInfo>& current) const
{
    if (current.size() != m_knownInterfaces.size())
        return false;
    for (const InterfaceInfo& now : current) {
        const bool known = std::any_of(m_knownInterfaces.cbegin(), m_knownInterfaces.cend(), [&](const InterfaceInfo& k) {
            return k.name == now.name && k.hardwareAddress == now.hardwareAddress && k.flags == now.flags;
        });
        if (!known)
            return false;
    }
    return true;
}

void UdpBroadcastSocket::checkNetworkInterfaces()
{
    const QList<InterfaceInfo> current = m_source();
    if (sameInterfaces(current))
        return;
    // Stored even when nothing is bound, so a change seen while idle does not trigger a rebind
    // after a later bind().
    m_knownInterfaces = current;
    if (m_sockets.isEmpty())
        return;
    // Saved first because close() resets m_port to 0, and binding port 0 would let the system pick
    // any free port.
    const quint16 port = m_port;
    close();
    bind(port);
    emit networkInterfacesChanged();
}
