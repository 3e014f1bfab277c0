#pragma once

#include <QHostAddress>
#include <QList>
#include <QHash>
#include <QNetworkInterface>
#include <QObject>

#include <functional>

class QTimer;
class QUdpSocket;

// Receives the devices' UDP announcements on every IPv4 interface of the PC:
// one socket on the any-address and one per broadcast address, all sharing
// the port. Every 5 s it compares the PC's interfaces with the ones it knows;
// on a change (name, hardware address or flags; an address alone is none)
// it binds again and says so.
class UdpBroadcastSocket : public QObject
{
    Q_OBJECT
public:
    // What the listener compares and binds to of one network interface.
    struct InterfaceInfo
    {
        QString name;
        QString hardwareAddress;
        QNetworkInterface::InterfaceFlags flags;
        bool valid = true;
        QList<QHostAddress> broadcastAddresses;
    };
    using InterfaceSource = std::function<QList<InterfaceInfo>()>;

    // `source` lists the PC's interfaces; empty: the system's list.
    explicit UdpBroadcastSocket(QObject* parent = nullptr, InterfaceSource source = {});
    ~UdpBroadcastSocket() override;

    bool bind(quint16 port);
    void close();

    bool isListening() const { return !m_sockets.isEmpty(); }
    quint16 port() const { return m_port; }
    QList<QHostAddress> boundAddresses() const { return m_sockets.keys(); }
    QList<QHostAddress> broadcastAddresses() const;

    static QList<InterfaceInfo> systemInterfaces();

signals:
    void dataReceived(const QByteArray& data, const QHostAddress& sender, quint16 senderPort);
    void networkInterfacesChanged();

public slots:
    void handleReadyRead();
    void checkNetworkInterfaces();

private:
    bool sameInterfaces(const QList<InterfaceInfo>& current) const;

    InterfaceSource m_source;
    QHash<QHostAddress, QUdpSocket*> m_sockets;
    quint16 m_port = 0;
    QTimer* m_interfaceTimer;
    QList<InterfaceInfo> m_knownInterfaces;
};
