/*
 * Tests UdpBroadcastSocket with real datagrams on the loopback address, while the list of network
 * interfaces comes from a lambda the test controls. Changing the captured list plays a network
 * change, which the listener notices when checkNetworkInterfaces() is called. Datagrams come from
 * plain QUdpSocket senders and arrive through the event loop, so the tests wait for the signal
 * before they look at its arguments.
 */
#include "modules/wifi/UdpBroadcastSocket.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

namespace {

using Info = UdpBroadcastSocket::InterfaceInfo;

Info interface(const QString& name, const QString& mac, QNetworkInterface::InterfaceFlags flags,
               QList<QHostAddress> broadcasts = {})
{
    Info info;
    info.name = name;
    info.hardwareAddress = mac;
    info.flags = flags;
    info.broadcastAddresses = std::move(broadcasts);
    return info;
}

// The state of a working interface that can broadcast. Interfaces built with it start without
// broadcast addresses, so binding does not depend on an address this machine may lack.
const QNetworkInterface::InterfaceFlags kUp = QNetworkInterface::IsUp | QNetworkInterface::IsRunning |
                                             QNetworkInterface::CanBroadcast;

// A free UDP port on the loopback interface.
quint16 freePort()
{
    // Port 0 lets the system choose. The probe closes on return, which releases the port for the
    // listener; nothing reserves it in between, so bind it soon.
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

}  // namespace

// Lets the test table carry lists of these records through QVariant. The macro has to stand in the
// global namespace, hence outside the unnamed one above.
Q_DECLARE_METATYPE(UdpBroadcastSocket::InterfaceInfo)

class TestUdpBroadcastSocket : public QObject
{
    Q_OBJECT
private slots:
    void aDatagramArrivesWithItsSender()
    {
        QList<Info> interfaces;  // no broadcast-capable interface: the any-address socket alone
        // The lambda captures by reference, so the list is declared before the listener and
        // outlives it.
        UdpBroadcastSocket listener(nullptr, [&] { return interfaces; });
        const quint16 port = freePort();
        QVERIFY(listener.bind(port));
        // The any-address and, where the system allows it, the limited
        // broadcast address; nothing of an interface.
        QList<QHostAddress> bound = listener.boundAddresses();
        // removeOne tells whether the address was there: it is required for the any-address and
        // ignored for the limited broadcast address. Whatever is left over would belong to an
        // interface.
        QVERIFY(bound.removeOne(QHostAddress(QHostAddress::AnyIPv4)));
        bound.removeOne(QHostAddress(QHostAddress::Broadcast));
        QVERIFY(bound.isEmpty());
        QSignalSpy received(&listener, &UdpBroadcastSocket::dataReceived);

        QUdpSocket sender;
        // Binding the sender first fixes its address and port, so both can be compared with what
        // the signal reports.
        QVERIFY(sender.bind(QHostAddress::LocalHost, 0));
        const QByteArray payload(R"({"mac":"AA:BB","ip":"127.0.0.1","sn":"ORX100-1"})");
        QCOMPARE(sender.writeDatagram(payload, QHostAddress::LocalHost, port), payload.size());
        QVERIFY(received.wait(3000));
        // The signal carries the data, the sender's address and the sender's port, in this order.
        QCOMPARE(received.first().at(0).toByteArray(), payload);
        QCOMPARE(received.first().at(1).value<QHostAddress>(), QHostAddress(QHostAddress::LocalHost));
        QCOMPARE(received.first().at(2).value<quint16>(), sender.localPort());

        // An empty datagram arrives as empty data.
        QCOMPARE(sender.writeDatagram(QByteArray(), QHostAddress::LocalHost, port), 0);
        // wait() needs a new emission, so the first datagram cannot satisfy it. A receiver that
        // took zero bytes for "nothing to read" would time out here.
        QVERIFY(received.wait(3000));
        QVERIFY(received.last().at(0).toByteArray().isEmpty());
    }

    void bindWhileListeningBindsTheSamePortAgain()
    {
        UdpBroadcastSocket listener(nullptr, [] { return QList<Info>{}; });
        const quint16 port = freePort();
        QVERIFY(listener.bind(port));
        // No close() in between: the second bind has to replace the listener's own sockets on that
        // port.
        QVERIFY(listener.bind(port));
        QVERIFY(listener.isListening());
        QCOMPARE(listener.port(), port);
        QSignalSpy received(&listener, &UdpBroadcastSocket::dataReceived);
        QUdpSocket sender;
        sender.writeDatagram("x", QHostAddress::LocalHost, port);
        QVERIFY(received.wait(3000));
        // A duplicate would come just after the first signal, so the event loop runs a little
        // longer before the count is taken.
        QTest::qWait(100);
        QCOMPARE(received.count(), 1);  // one socket per address, not the old ones as well
        listener.close();
        QVERIFY(!listener.isListening());
        QCOMPARE(listener.port(), quint16(0));
    }

    void broadcastAddressesOfBroadcastCapableInterfaces()
    {
        const QHostAddress lan(QStringLiteral("192.168.7.255"));
        // Of the three only eth0 counts, although it is not marked as up: lo can broadcast but is
        // a loopback, and tun0 is up but cannot broadcast. The expected list therefore holds the
        // limited broadcast address, then 192.168.7.255. No bind is needed to ask for it.
        const QList<Info> interfaces{
            interface("lo", "", QNetworkInterface::IsLoopBack | QNetworkInterface::CanBroadcast, {QHostAddress("127.255.255.255")}),
            interface("eth0", "02:00:00:00:00:01", QNetworkInterface::CanBroadcast, {lan}),
            interface("tun0", "", QNetworkInterface::IsUp, {QHostAddress("10.9.255.255")}),
        };
        UdpBroadcastSocket listener(nullptr, [&] { return interfaces; });
        QCOMPARE(listener.broadcastAddresses(), (QList<QHostAddress>{QHostAddress(QHostAddress::Broadcast), lan}));
    }

    // Changes of flags, name, hardware address or the set of interfaces
    // re-bind and signal; a new address alone is no change.
    void interfaceChanges_data()
    {
        QTest::addColumn<QList<Info>>("after");
        QTest::addColumn<bool>("changed");
        const QList<QHostAddress> none;
        QTest::newRow("new address only") << QList<Info>{interface("eth0", "02:00:00:00:00:01", kUp, {QHostAddress("10.0.0.255")}),
                                                         interface("wlan0", "02:00:00:00:00:02", kUp)}
                                          << false;
        QTest::newRow("flags") << QList<Info>{interface("eth0", "02:00:00:00:00:01", kUp & ~QNetworkInterface::IsRunning),
                                              interface("wlan0", "02:00:00:00:00:02", kUp)}
                               << true;
        QTest::newRow("name") << QList<Info>{interface("eth1", "02:00:00:00:00:01", kUp),
                                             interface("wlan0", "02:00:00:00:00:02", kUp)}
                              << true;
        QTest::newRow("hardware address") << QList<Info>{interface("eth0", "02:00:00:00:00:09", kUp),
                                                         interface("wlan0", "02:00:00:00:00:02", kUp)}
                                          << true;
        // Two interfaces before and two after: comparing only the number of entries would miss
        // this change.
        QTest::newRow("one replaced, same count") << QList<Info>{interface("eth0", "02:00:00:00:00:01", kUp),
                                                                 interface("usb0", "02:00:00:00:00:03", kUp)}
                                                  << true;
        QTest::newRow("one gone") << QList<Info>{interface("eth0", "02:00:00:00:00:01", kUp)} << true;
        // The same two records as at the start, in another order; a comparison position by
        // position would wrongly see a change.
        QTest::newRow("reordered") << QList<Info>{interface("wlan0", "02:00:00:00:00:02", kUp),
                                                  interface("eth0", "02:00:00:00:00:01", kUp)}
                                   << false;
    }
    void interfaceChanges()
    {
        QFETCH(QList<Info>, after);
        QFETCH(bool, changed);
        // The starting state that the rows are measured against.
        QList<Info> current{interface("eth0", "02:00:00:00:00:01", kUp), interface("wlan0", "02:00:00:00:00:02", kUp)};
        int listings = 0;
        UdpBroadcastSocket listener(nullptr, [&] {
            ++listings;
            return current;
        });
        const quint16 port = freePort();
        QVERIFY(listener.bind(port));
        QSignalSpy signalled(&listener, &UdpBroadcastSocket::networkInterfacesChanged);
        current = after;
        // Taken after the bind, so that only listings made by the check count: one to compare, and
        // one more when it re-binds.
        const int before = listings;
        listener.checkNetworkInterfaces();
        QCOMPARE(signalled.count(), changed ? 1 : 0);
        QVERIFY(listener.isListening());
        QCOMPARE(listener.port(), port);
        // A re-bind lists the interfaces again for the broadcast sockets.
        QCOMPARE(listings - before, changed ? 2 : 1);
        // The known list is the new one: checking again changes nothing.
        listener.checkNetworkInterfaces();
        QCOMPARE(signalled.count(), changed ? 1 : 0);
    }

    void aChangeWhileClosedOnlyUpdatesTheKnownInterfaces()
    {
        QList<Info> current{interface("eth0", "02:00:00:00:00:01", kUp)};
        UdpBroadcastSocket listener(nullptr, [&] { return current; });
        QSignalSpy signalled(&listener, &UdpBroadcastSocket::networkInterfacesChanged);
        // eth0 loses IsUp and IsRunning, a change of flags that would signal on a bound listener.
        current[0].flags = QNetworkInterface::CanBroadcast;
        listener.checkNetworkInterfaces();
        QVERIFY(!listener.isListening());
        QCOMPARE(signalled.count(), 0);
        // The check after this bind must find nothing new; otherwise the change made while closed
        // would be reported late.
        QVERIFY(listener.bind(freePort()));
        listener.checkNetworkInterfaces();
        QCOMPARE(signalled.count(), 0);
    }

    // An owner may close the listener from inside its own handler.
    void closingFromTheHandlerIsSafe()
    {
        UdpBroadcastSocket listener(nullptr, [] { return QList<Info>{}; });
        const quint16 port = freePort();
        QVERIFY(listener.bind(port));
        int calls = 0;
        // Sender and receiver live in the same thread, so the lambda runs directly inside the
        // signal and close() takes effect while the listener is still handling the datagram.
        connect(&listener, &UdpBroadcastSocket::dataReceived, this, [&] {
            ++calls;
            listener.close();
        });
        QUdpSocket sender;
        sender.writeDatagram("a", QHostAddress::LocalHost, port);
        // Gives the listener something more to read after the handler has closed it; this datagram
        // must not be delivered.
        sender.writeDatagram("b", QHostAddress::LocalHost, port);
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 3000);
        // calls is already 1 here; the extra time gives a wrong second call the chance to show.
        QTest::qWait(200);
        QCOMPARE(calls, 1);
        QVERIFY(!listener.isListening());
    }

    void theBindFailsWhenThePortIsHeldExclusively()
    {
        QUdpSocket holder;
        // DontShareAddress keeps others off the port even if they ask to share it. The holder
        // stays open for the whole test, so freePort() would not do here.
        QVERIFY(holder.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
        UdpBroadcastSocket listener(nullptr, [] { return QList<Info>{}; });
        QVERIFY(!listener.bind(holder.localPort()));
        // A failed bind must leave the listener closed, not half open.
        QVERIFY(!listener.isListening());
    }
};

// The moc file is included below because the Q_OBJECT class is defined in a .cpp file and not in a
// header.
TESSARA_TEST_MAIN(TestUdpBroadcastSocket)
#include "test_udp_broadcast_socket.moc"
