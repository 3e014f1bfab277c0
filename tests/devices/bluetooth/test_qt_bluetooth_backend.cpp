// The Qt Bluetooth backend against a mock BlueZ on a private system bus.
#include "BlueZMock.h"
#include "devices/bluetooth/QtBluetoothBackend.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QDBusArgument>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

namespace {

// Besides naming the adapter in mock calls, this text is the last part of its D-Bus object path,
// so adapterDiscovering() reads /org/bluez/hci0.
const QString kAdapter = QStringLiteral("hci0");
// The addresses are in the upper-case, colon-separated form that the backend reports, because
// tests compare log lines with them literally. kFirst also sorts before kSecond, which the
// expected offline order in radioOffMidScanEndsScanAndConnections relies on.
const QString kFirst = QStringLiteral("AA:BB:CC:DD:EE:01");
const QString kSecond = QStringLiteral("AA:BB:CC:DD:EE:02");
const QString kService = QString::fromLatin1(kLightServiceUuid);
const QString kCharacteristic = QString::fromLatin1(kLightCharacteristicUuid);

// Two hex digits make one byte, so "55aa82" becomes three bytes. QByteArray::fromHex skips
// characters that are not hex digits instead of reporting them, so a typing error yields a
// different frame, not a failure here.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// Every signal of a backend as one line, in order.
class SignalLog : public QObject
{
public:
    // The log is the context object of each connection, so the connections end with it. Tests
    // declare it after the backend, so it is destroyed first and sees nothing of the backend's
    // destruction. Where both live in the test thread, the lines are appended during the emit,
    // which lets tests check a line right after the call that caused it.
    explicit SignalLog(BluetoothBackend* backend)
    {
        connect(backend, &BluetoothBackend::devicesUpdated, this, [this] { lines << QStringLiteral("devices"); });
        connect(backend, &BluetoothBackend::deviceScanFinished, this, [this] { lines << QStringLiteral("scanEnd"); });
        // The status is logged as its enum number. The tests expect "host 1" for a powered-off
        // adapter and "host 2" for a powered one, so reordering BluetoothHostStatus would change
        // the expected lines.
        connect(backend, &BluetoothBackend::hostStatusChanged, this,
                [this](BluetoothHostStatus s) { lines << QStringLiteral("host %1").arg(int(s)); });
        connect(backend, &BluetoothBackend::deviceReady, this,
                [this](const QString& a) { lines << QStringLiteral("ready ") + a; });
        connect(backend, &BluetoothBackend::deviceOffline, this,
                [this](const QString& a) { lines << QStringLiteral("offline ") + a; });
        connect(backend, &BluetoothBackend::deviceServiceReady, this,
                [this](const QString& a, const QString& s) { lines << QStringLiteral("serviceReady %1 %2").arg(a, s); });
        connect(backend, &BluetoothBackend::deviceServiceCharacteristicChanged, this,
                [this](const QString& a, const QString&, const QString& c, const QByteArray& v) {
                    // The service UUID is left out of value lines. toHex() gives lower-case digits
                    // without separators, so expected values must be written the same way.
                    lines << QStringLiteral("value %1 %2 %3").arg(a, c, QString::fromLatin1(v.toHex()));
                });
    }
    // The lines without the host status changes.
    QStringList events() const
    {
        QStringList kept;
        for (const QString& line : lines) {
            if (!line.startsWith(QStringLiteral("host ")))
                kept << line;
        }
        return kept;
    }
    // The match is by prefix, which lets a test count one kind of event whatever its address. With
    // the lines "ready X" and "offline X", count("offline ") is 1.
    int count(const QString& prefix) const
    {
        int n = 0;
        for (const QString& line : lines)
            n += line.startsWith(prefix) ? 1 : 0;
        return n;
    }
    // Lines only accumulate until a test clears them. Tests clear the list when a later comparison
    // should cover just the events from that point on.
    QStringList lines;
};

} // namespace

// Tests script a mock adapter and its modules through m_mock, drive a real QtBluetoothBackend and
// compare the signals it emits, mostly as SignalLog lines. The bus is started once for the class,
// while the mock is started and stopped around each test function and each data row, so a test
// adds the adapter and modules it needs. The helpers build on each other: addAdapter() comes
// before addModule(), and connectReady() before initializeReady().
class TestQtBluetoothBackend : public QObject
{
    Q_OBJECT

private:
    BlueZMock m_mock;

    void addAdapter()
    {
        const QDBusMessage reply = m_mock.call(QStringLiteral("AddAdapter"), {kAdapter, QStringLiteral("tessara")});
        // QVERIFY2 by default returns only from the function it stands in. A failure in a helper
        // marks the test as failed, but the calling test continues with its next line.
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    }
    void addModule(const QString& address, const QString& name, const QVariantMap& script = {})
    {
        // The script selects how the module misbehaves, for example {"connect": "silent"} or
        // {"service": false}. An empty script gives the module that the success cases use.
        const QDBusMessage reply = m_mock.call(QStringLiteral("AddLightModule"), {kAdapter, address, name, script});
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    }
    void setPowered(bool powered)
    {
        const QDBusMessage reply = m_mock.call(QStringLiteral("SetPowered"), {kAdapter, powered});
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    }
    QList<QByteArray> writtenFrames(const QString& address)
    {
        const QDBusMessage reply = m_mock.call(QStringLiteral("WrittenFrames"), {kAdapter, address});
        QList<QByteArray> frames;
        // A failed call gives an empty list, which cannot equal the non-empty list a test expects.
        if (reply.type() != QDBusMessage::ReplyMessage)
            return frames;
        // Qt D-Bus delivers an array of byte arrays as an undecoded QDBusArgument, so it has to be
        // streamed into the typed list.
        const QDBusArgument argument = reply.arguments().first().value<QDBusArgument>();
        argument >> frames;
        return frames;
    }
    // Returns -1 both when the call fails and when the mock's reply has no entry for the method.
    // Neither can be mistaken for a real count, and under QTRY_COMPARE it simply leads to another
    // poll.
    int callCount(const QString& address, const QString& method)
    {
        const QDBusMessage reply = m_mock.call(QStringLiteral("CallCounts"), {kAdapter, address});
        if (reply.type() != QDBusMessage::ReplyMessage)
            return -1;
        QMap<QString, int> counts;
        reply.arguments().first().value<QDBusArgument>() >> counts;
        return counts.value(method, -1);
    }
    // Asks the mock adapter itself, so it shows that the scan has reached the bus.
    // backend.isDiscovering() is already true directly after startDiscovery().
    bool adapterDiscovering()
    {
        return m_mock.property(QStringLiteral("/org/bluez/") + kAdapter, QStringLiteral("org.bluez.Adapter1"),
                               QStringLiteral("Discovering"))
            .toBool();
    }
    // Connects and waits for deviceReady; the backend reports through log.
    void connectReady(QtBluetoothBackend& backend, SignalLog& log, const QString& address)
    {
        // The backend reports the normalized address whatever spelling the caller used:
        // "aa-bb-cc-dd-ee-01" is reported as "AA:BB:CC:DD:EE:01".
        const QString canonical = normalizeBluetoothAddress(address);
        backend.connectToDevice(address);
        // Waiting for either outcome ends the wait early when the connection fails, and the check
        // below then prints the whole log. A "ready" line left from an earlier connection to the
        // same address would satisfy both checks at once, so clear the log before reusing this for
        // a reconnect.
        QTRY_VERIFY2_WITH_TIMEOUT(log.lines.contains(QStringLiteral("ready ") + canonical)
                                      || log.lines.contains(QStringLiteral("offline ") + canonical),
                                  "the connection neither became ready nor went offline", 8000);
        QVERIFY2(log.lines.contains(QStringLiteral("ready ") + normalizeBluetoothAddress(address)),
                 qPrintable(QStringLiteral("Qt's BlueZ backend did not reach a usable connection on the mock: ")
                            + log.lines.join(QStringLiteral(", "))));
    }
    // Requires a ready connection, since initializeService() on an unconnected or still connecting
    // device produces no event and the wait would run its full 8 seconds. The wait counts events
    // of any address; only the check after it is tied to this one.
    void initializeReady(QtBluetoothBackend& backend, SignalLog& log, const QString& address)
    {
        backend.initializeService(address, kService);
        QTRY_VERIFY2_WITH_TIMEOUT(
            log.count(QStringLiteral("serviceReady ")) + log.count(QStringLiteral("offline ")) > 0,
            "the service set-up neither finished nor released the connection", 8000);
        QVERIFY2(log.lines.contains(QStringLiteral("serviceReady %1 %2").arg(address, kService)),
                 qPrintable(QStringLiteral("Qt's BlueZ backend did not subscribe the light characteristic: ")
                            + log.lines.join(QStringLiteral(", "))));
    }

private slots:
    void initTestCase()
    {
        // Qt's D-Bus path for Bluetooth LE, whatever BlueZ version it finds.
        qputenv("BLUETOOTH_FORCE_DBUS_LE_VERSION", "5.66");
        // startBus(), like startMock() below, returns an error text that is empty on success, so
        // the text doubles as the failure message. The environment variable is set first so that
        // it is in place before any backend exists.
        const QString error = m_mock.startBus();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        registerBluetoothMetaTypes();
    }

    void init()
    {
        // Qt Test runs this before each test function and each data row, so adapters, modules and
        // call counts start afresh.
        const QString error = m_mock.startMock();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void cleanup() { m_mock.stopMock(); }

    void noAdapterEndsTheScanWithoutStatusChange()
    {
        // Resetting the cached status first means that isBluetoothHostStatusKnown() can only be
        // true later because this scan determined it.
        resetCachedBluetoothHostStatusForTest();
        QtBluetoothBackend backend;
        SignalLog log(&backend);
        backend.startDiscovery();
        // The whole log is compared, so going from unknown to Unavailable must not emit a host
        // line.
        QTRY_COMPARE(log.lines, QStringList{QStringLiteral("scanEnd")});
        QVERIFY(isBluetoothHostStatusKnown());
        QCOMPARE(cachedBluetoothHostStatus(), BluetoothHostStatus::Unavailable);
        QVERIFY(!backend.isDiscovering());
    }

    void poweredOffAdapterReportsOff()
    {
        addAdapter();
        // The power goes off before the backend is created, so the backend meets an adapter that
        // is already off and does not see a change during a scan.
        setPowered(false);
        QtBluetoothBackend backend;
        SignalLog log(&backend);
        backend.startDiscovery();
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // of macro arguments.
        QTRY_COMPARE(log.lines, (QStringList{QStringLiteral("host 1"), QStringLiteral("scanEnd")}));
        QCOMPARE(cachedBluetoothHostStatus(), BluetoothHostStatus::Off);
    }

    void discoveryListsDevicesAndEndsOncePerStart()
    {
        addAdapter();
        QtBluetoothBackend backend;
        // The window must outlast the device checks up to the second startDiscovery(), yet end
        // within the 5000 ms allowed for the first "scanEnd".
        backend.setDiscoveryWindow(1500);
        SignalLog log(&backend);
        backend.startDiscovery();
        // No event loop runs between the start and this check, so the host status has to be
        // emitted inside startDiscovery(). value(0) gives an empty string for an empty log, which
        // turns a missing line into a normal test failure.
        QCOMPARE(log.lines.value(0), QStringLiteral("host 2"));
        QVERIFY(backend.isDiscovering());
        // The module is added only once the adapter is discovering, so that it appears during the
        // scan.
        QTRY_VERIFY2(adapterDiscovering(), "Qt did not start discovery on the mock adapter");
        addModule(kFirst, QStringLiteral("PLX-1"));
        QTRY_VERIFY2(log.count(QStringLiteral("devices")) > 0, "no device discovered on the mock");
        const QList<BluetoothDevice> found = backend.devices();
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().address, kFirst);
        QCOMPARE(found.first().name, QStringLiteral("PLX-1"));
        QCOMPARE(found.first().addressType, 0);
        // The device advertises again without a name: the name stays.
        m_mock.call(QStringLiteral("Advertise"),
                    {kAdapter, kFirst, QVariantMap{{QStringLiteral("Name"), QString()},
                                                   {QStringLiteral("Alias"), QString()},
                                                   {QStringLiteral("RSSI"), QVariant::fromValue<qint16>(-40)}}});
        // The absence of a signal cannot be polled for, so a fixed wait gives an unwanted update
        // time to arrive. RSSI is sent as qint16 above because BlueZ declares it as a 16-bit D-Bus
        // integer.
        QTest::qWait(200);
        QCOMPARE(backend.devices().value(0).name, QStringLiteral("PLX-1"));
        QCOMPARE(log.count(QStringLiteral("devices")), 1); // unchanged: nothing emitted
        backend.startDiscovery(); // already running: nothing
        // The first "scanEnd" comes from the window running out. The extra start during the scan
        // must not add a second one.
        QTRY_COMPARE_WITH_TIMEOUT(log.count(QStringLiteral("scanEnd")), 1, 5000);
        QVERIFY(!backend.isDiscovering());
        backend.startDiscovery();
        backend.stopDiscovery();
        // stopDiscovery() has to emit the second "scanEnd" before it returns. The wait after it
        // would reveal a late duplicate from the stopped scan.
        QCOMPARE(log.count(QStringLiteral("scanEnd")), 2);
        QTest::qWait(100);
        QCOMPARE(log.count(QStringLiteral("scanEnd")), 2);
        // The later starts found the same status, so the host line from the first start remains
        // the only one.
        QCOMPARE(log.count(QStringLiteral("host ")), 1);
    }

    void radioOffMidScanEndsScanAndConnections()
    {
        addAdapter();
        addModule(kSecond, QStringLiteral("PLX-2"));
        addModule(kFirst, QStringLiteral("PLX-1"));
        QtBluetoothBackend backend;
        SignalLog log(&backend);
        // kSecond connects first, yet kFirst is expected to go offline first below. The expected
        // order therefore follows the addresses and not the order of connecting.
        connectReady(backend, log, kSecond);
        connectReady(backend, log, kFirst);
        backend.startDiscovery();
        QTRY_VERIFY(adapterDiscovering());
        log.lines.clear();
        setPowered(false);
        // The order matters: listeners learn the new host status first, then the end of the scan,
        // then the lost connections.
        QTRY_COMPARE(log.lines, (QStringList{QStringLiteral("host 1"), QStringLiteral("scanEnd"),
                                             QStringLiteral("offline ") + kFirst,
                                             QStringLiteral("offline ") + kSecond}));
        QVERIFY(!backend.isDeviceReady(kFirst));
        setPowered(true);
        // Index 4 is the fifth line, directly after the four lines compared above. Power coming
        // back is reported but does not resume the scan.
        QTRY_COMPARE(log.lines.value(4), QStringLiteral("host 2"));
        QVERIFY(!backend.isDiscovering());
    }

    void shutdownMidScanEndsWithoutScanEnd()
    {
        addAdapter();
        QtBluetoothBackend backend;
        SignalLog log(&backend);
        backend.setDiscoveryWindow(200);
        backend.startDiscovery();
        QVERIFY(backend.isDiscovering());
        backend.shutdown();
        backend.shutdown();
        // 400 ms is twice the discovery window, so a window timer that survived shutdown() would
        // have fired by now and logged "scanEnd".
        QTest::qWait(400);
        QCOMPARE(log.count(QStringLiteral("scanEnd")), 0);
        // After shutdown() a new start is ignored; the backend does not become usable again.
        backend.startDiscovery();
        QVERIFY(!backend.isDiscovering());
    }

    void connectionBecomesReadyOnce()
    {
        addAdapter();
        addModule(kFirst, QStringLiteral("PLX-1"));
        QtBluetoothBackend backend;
        SignalLog log(&backend);
        backend.initializeService(kFirst, kService); // before any connection
        backend.connectToDevice(QStringLiteral("aa-bb-cc-dd-ee-01"));
        backend.initializeService(kFirst, kService); // connecting, not ready yet
        QVERIFY(!backend.isDeviceReady(kFirst));
        // This calls connectToDevice() again while the first attempt is still running. The Connect
        // count of 1 at the end shows that the second request joined the first.
        connectReady(backend, log, QStringLiteral("aa-bb-cc-dd-ee-01"));
        // Only "ready" may appear: both early initializeService() calls must leave no event
        // behind, neither "serviceReady" nor "offline".
        QCOMPARE(log.events(), QStringList{QStringLiteral("ready ") + kFirst});
        // A third spelling, without separators, must find the same connection.
        QVERIFY(backend.isDeviceReady(QStringLiteral("aabbccddee01")));
        backend.connectToDevice(kFirst);
        QTest::qWait(200);
        QCOMPARE(log.events().size(), 1);
        QCOMPARE(callCount(kFirst, QStringLiteral("Connect")), 1);
    }

    void serviceSetUpWritesAndNotifications()
    {
        addAdapter();
        addModule(kFirst, QStringLiteral("PLX-1"));
        QtBluetoothBackend backend;
        SignalLog log(&backend);
        connectReady(backend, log, kFirst);
        // This request is still in progress when initializeReady() issues the same one, so the two
        // overlap.
        backend.initializeService(kFirst, kService);
        initializeReady(backend, log, kFirst);
        backend.initializeService(kFirst, QStringLiteral("{0000FFF0-0000-1000-8000-00805F9B34FB}"));
        // One "serviceReady" answers the overlapping pair, and one answers the repeat, which is
        // emitted before the call returns. The repeat uses braces and upper case, so UUIDs are
        // matched by value and not by text. A StartNotify count of 1 shows that the module was
        // subscribed just once.
        QCOMPARE(log.count(QStringLiteral("serviceReady ")), 2);
        QCOMPARE(callCount(kFirst, QStringLiteral("StartNotify")), 1);

        backend.writeCharacteristic(kFirst, kService, kCharacteristic, hex("55aa0400000300000000"), true);
        QTRY_VERIFY(log.count(QStringLiteral("value ")) > 0);
        QCOMPARE(log.lines.last(),
                 QStringLiteral("value %1 %2 %3").arg(kFirst, kCharacteristic, QStringLiteral("55aa840000035631323f")));
        // Comparing the full list also catches a frame that was sent twice or split up.
        QCOMPARE(writtenFrames(kFirst), QList<QByteArray>{hex("55aa0400000300000000")});

        // A value notified before a disconnect but handled after it is dropped.
        log.lines.clear();
        m_mock.call(QStringLiteral("NotifyValue"), {kAdapter, kFirst, hex("55aa82")});
        // No event loop runs between the NotifyValue reply and this call, so the value has not
        // been handled yet. The first disconnect returns true and the second false, because no
        // connection is left to end.
        QVERIFY(backend.disconnectFromDevice(kFirst));
        QVERIFY(!backend.disconnectFromDevice(kFirst));
        QTest::qWait(300);
        QCOMPARE(log.events(), QStringList{QStringLiteral("offline ") + kFirst});
    }

    // Each row pairs a module script with the service to request and the one warning expected.
    // Column names and types must match the QFETCH lines in the test.
    void serviceFaultsReleaseTheConnection_data()
    {
        QTest::addColumn<QVariantMap>("script");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("warning");
        QTest::newRow("missing service") << QVariantMap{{QStringLiteral("service"), false}} << kService
                                         << QStringLiteral("BLE service not found");
        // The module is an ordinary one here; only the request differs. The short form is not
        // expanded to the full UUID, so it ends like a missing service.
        QTest::newRow("short form of the UUID") << QVariantMap{} << QStringLiteral("fff0")
                                                << QStringLiteral("BLE service not found");
        QTest::newRow("failed subscription") << QVariantMap{{QStringLiteral("notify"), QStringLiteral("fail")}}
                                             << kService << QStringLiteral("BLE notification subscription failed");
        // "fail" answers the subscription with an error, while "silent" never completes it, so
        // this row depends on the backend's own time-out.
        QTest::newRow("silent subscription") << QVariantMap{{QStringLiteral("notify"), QStringLiteral("silent")}}
                                             << kService << QStringLiteral("BLE notification subscription timed out");
    }
    void serviceFaultsReleaseTheConnection()
    {
        QFETCH(QVariantMap, script);
        QFETCH(QString, service);
        QFETCH(QString, warning);
        addAdapter();
        addModule(kFirst, QStringLiteral("PLX-1"), script);
        tessara::test::LogCapture capture;
        QtBluetoothBackend backend;
        // The second value, 300 ms, bounds the subscription. With the first at 10000 ms, only the
        // second can release a silent subscription within the 3000 ms allowed below.
        backend.setTimeouts(10000, 300);
        SignalLog log(&backend);
        connectReady(backend, log, kFirst);
        QElapsedTimer clock;
        clock.start();
        backend.initializeService(kFirst, service);
        QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("offline ")) > 0, 3000);
        QVERIFY2(clock.elapsed() < 3000, "the subscription was not bounded by its time-out");
        // A set-up fault must end in exactly one "offline" and no "serviceReady", so a caller
        // waiting for either gets a single answer.
        QCOMPARE(log.events(), (QStringList{QStringLiteral("ready ") + kFirst, QStringLiteral("offline ") + kFirst}));
        QCOMPARE(capture.containing(QtWarningMsg, warning).size(), 1);
        QVERIFY(!backend.isDeviceReady(kFirst));
    }

    void serviceWithoutCharacteristicsIsReadyWithoutSubscription()
    {
        addAdapter();
        addModule(kFirst, QStringLiteral("PLX-1"), {{QStringLiteral("characteristics"), false}});
        tessara::test::LogCapture capture;
        QtBluetoothBackend backend;
        SignalLog log(&backend);
        connectReady(backend, log, kFirst);
        backend.initializeService(kFirst, kService);
        // With nothing to subscribe to, "serviceReady" is emitted before initializeService()
        // returns, so no wait is needed.
        QCOMPARE(log.lines.last(), QStringLiteral("serviceReady %1 %2").arg(kFirst, kService));
        backend.writeCharacteristic(kFirst, kService, kCharacteristic, hex("55aa0400000300000000"), true);
        // The write is refused with a warning before the call returns, and the connection remains
        // ready.
        QCOMPARE(capture.containing(QtWarningMsg, QStringLiteral("BLE write characteristic not found")).size(), 1);
        QVERIFY(backend.isDeviceReady(kFirst));
    }

    void failedWriteIsLoggedAndTheLinkKept()
    {
        addAdapter();
        addModule(kFirst, QStringLiteral("PLX-1"), {{QStringLiteral("write"), QStringLiteral("fail")}});
        tessara::test::LogCapture capture;
        QtBluetoothBackend backend;
        SignalLog log(&backend);
        connectReady(backend, log, kFirst);
        initializeReady(backend, log, kFirst);
        backend.writeCharacteristic(kFirst, kService, kCharacteristic, hex("55aa0101000100000000"), true);
        // The failure is reported by the module after the write call has returned, so the warning
        // has to be waited for. The wait that follows gives an unwanted "offline" time to show up.
        QTRY_COMPARE(capture.containing(QtWarningMsg, QStringLiteral("BLE write failed")).size(), 1);
        QTest::qWait(100);
        QVERIFY(backend.isDeviceReady(kFirst));
        QCOMPARE(log.count(QStringLiteral("offline ")), 0);
    }

    void connectFaultsGoOffline_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("failed connect") << QStringLiteral("fail");
        QTest::newRow("silent device") << QStringLiteral("silent");
    }
    void connectFaultsGoOffline()
    {
        QFETCH(QString, mode);
        addAdapter();
        addModule(kFirst, QStringLiteral("PLX-1"), {{QStringLiteral("connect"), mode}});
        QtBluetoothBackend backend;
        // Both bounds are shortened so that the silent device gives up well within 3000 ms; the
        // default set-up bound of 10 s would exceed it.
        backend.setTimeouts(300, 300);
        SignalLog log(&backend);
        QElapsedTimer clock;
        clock.start();
        backend.connectToDevice(kFirst);
        QTRY_VERIFY_WITH_TIMEOUT(!log.events().isEmpty(), 3000);
        QVERIFY(clock.elapsed() < 3000);
        QCOMPARE(log.events(), QStringList{QStringLiteral("offline ") + kFirst});
        QVERIFY(!backend.isDeviceReady(kFirst));
        // By the time "offline" is reported the connection has been dropped, so there is nothing
        // left to disconnect and the result is false.
        QVERIFY(!backend.disconnectFromDevice(kFirst));
    }

    void invalidAddressGoesOfflineAsWritten()
    {
        addAdapter();
        QtBluetoothBackend backend;
        SignalLog log(&backend);
        backend.connectToDevice(QStringLiteral("not-an-address"));
        // An address that cannot be parsed has no normalized form, so the caller's text is
        // reported unchanged. The line must already be there when connectToDevice() returns.
        QCOMPARE(log.lines, QStringList{QStringLiteral("offline not-an-address")});
    }

    void shutdownDoesNotWaitForASilentDevice()
    {
        addAdapter();
        addModule(kFirst, QStringLiteral("PLX-1"), {{QStringLiteral("connect"), QStringLiteral("silent")}});
        QThread thread;
        // The backend has no parent because an object with a parent cannot be moved to another
        // thread. Its deletion is tied to the thread's finished signal instead.
        auto* backend = new QtBluetoothBackend; // default 10 s set-up bound
        backend->moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, backend, &QObject::deleteLater);
        QSignalSpy offline(backend, &BluetoothBackend::deviceOffline);
        thread.start();
        // The backend lives in the other thread, so the lambda is queued there and does not run
        // here.
        QMetaObject::invokeMethod(backend, [backend] { backend->connectToDevice(kFirst); });
        // Waiting until the mock has received Connect ensures that shutdown() meets an attempt in
        // progress. Without this the test could pass without having tested that case.
        QTRY_COMPARE(callCount(kFirst, QStringLiteral("Connect")), 1);
        QElapsedTimer clock;
        clock.start();
        // As the light thread's owner stops it: shutdown, then the loop ends.
        QMetaObject::invokeMethod(backend, [backend, &thread] {
            // Both steps run in the backend's own thread, in this order, so the shutdown is
            // complete before the event loop is told to end.
            backend->shutdown();
            thread.quit();
        });
        // The 3000 ms limit is well below the 10 s set-up bound, so a shutdown that waited for the
        // silent device would fail here.
        QVERIFY(thread.wait(3000));
        QVERIFY(clock.elapsed() < 3000);
        // The abandoned attempt must still be reported as offline, exactly once.
        QTRY_COMPARE(offline.size(), 1);
    }
};

// The .moc include after this is needed because the Q_OBJECT class is declared in a .cpp file; its
// meta-object code has to be compiled in this same unit.
TESSARA_TEST_MAIN(TestQtBluetoothBackend)
#include "test_qt_bluetooth_backend.moc"
