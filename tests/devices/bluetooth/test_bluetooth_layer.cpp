// The Bluetooth LE layer without a radio: the device manager over a
// recording backend, the unsupported backend, the text forms, and the
// simulated backend with its light modules.
#include "app/AppSettings.h"
#include "devices/bluetooth/BluetoothDeviceManager.h"
#include "devices/bluetooth/QtBluetoothBackend.h"
#include "devices/bluetooth/SimulatedBluetoothBackend.h"
#include "devices/bluetooth/UnsupportedBluetoothBackend.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QSignalSpy>
#include <QThread>

namespace {

// The expected log lines are built from these, so kModule is written in the normalized form the
// backends report: upper case with colons.
const QString kService = QString::fromLatin1(kLightServiceUuid);
const QString kCharacteristic = QString::fromLatin1(kLightCharacteristicUuid);
const QString kModule = QStringLiteral("0A:1B:2C:3D:4E:5F");

// Records which operations reached it.
class RecordingBackend : public BluetoothBackend
{
public:
    // One entry per call in the order received, with the address where there is one. Shutdowns are
    // counted apart, so comparing this list checks the other operations only.
    QStringList calls;
    int shutdowns = 0;
    QList<BluetoothDevice> devices() const override
    {
        // The interface makes this query const, yet the test must see that it got through. The
        // cast is allowed because the tests create the recorder as a non-const object;
        // isDeviceReady does the same.
        const_cast<RecordingBackend*>(this)->calls << QStringLiteral("devices");
        return {BluetoothDevice{QStringLiteral("PLX"), kModule, 0}};
    }
    void startDiscovery() override { calls << QStringLiteral("startDiscovery"); }
    void stopDiscovery() override { calls << QStringLiteral("stopDiscovery"); }
    bool isDiscovering() const override { return false; }
    void connectToDevice(const QString& a) override { calls << QStringLiteral("connect ") + a; }
    bool disconnectFromDevice(const QString& a) override
    {
        calls << QStringLiteral("disconnect ") + a;
        // True for any address, as in isDeviceReady, so a false result from the manager shows that
        // the manager answered by itself.
        return true;
    }
    bool isDeviceReady(const QString& a) const override
    {
        const_cast<RecordingBackend*>(this)->calls << QStringLiteral("ready ") + a;
        return true;
    }
    void initializeService(const QString& a, const QString& s) override
    {
        // With an empty address the entry has two spaces after "initialize", which the guard test
        // relies on.
        calls << QStringLiteral("initialize %1 %2").arg(a, s);
    }
    void writeCharacteristic(const QString& a, const QString&, const QString&, const QByteArray&, bool) override
    {
        calls << QStringLiteral("write ") + a;
    }
    void shutdown() override { ++shutdowns; }
};

// Every signal of a backend or manager as one line, in order.
template<typename Source>
class SignalLog : public QObject
{
public:
    // Works for a backend and for the manager because both have signals of the same names. The log
    // is the context object of each connection, so nothing is written to it after its destruction.
    // Within one thread the lambdas run during the emit, which keeps the lines in emission order.
    explicit SignalLog(Source* source)
    {
        connect(source, &Source::devicesUpdated, this, [this] { lines << QStringLiteral("devices"); });
        connect(source, &Source::deviceScanFinished, this, [this] { lines << QStringLiteral("scanEnd"); });
        // The status is logged as its number: the cases below expect 0 for Unavailable, 1 for Off
        // and 2 for On.
        connect(source, &Source::hostStatusChanged, this,
                [this](BluetoothHostStatus s) { lines << QStringLiteral("host %1").arg(int(s)); });
        connect(source, &Source::deviceReady, this, [this](const QString& a) { lines << QStringLiteral("ready ") + a; });
        connect(source, &Source::deviceOffline, this,
                [this](const QString& a) { lines << QStringLiteral("offline ") + a; });
        connect(source, &Source::deviceServiceReady, this,
                [this](const QString& a, const QString& s) { lines << QStringLiteral("serviceReady %1 %2").arg(a, s); });
        connect(source, &Source::deviceServiceCharacteristicChanged, this,
                [this](const QString& a, const QString&, const QString&, const QByteArray& v) {
                    // Service and characteristic are left out of the line; the bytes are
                    // lower-case hex, so a value of one byte 1 ends in "01".
                    lines << QStringLiteral("value %1 %2").arg(a, QString::fromLatin1(v.toHex()));
                });
    }
    QStringList lines;
};

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

} // namespace

// Qt Test runs the slots in the order they are declared, and they share the process-wide host
// status cache. A case that depends on the cache being unset must reset it first, since backends
// made by earlier cases have written to it.
class TestBluetoothLayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Nothing made a backend yet in this process.
        QVERIFY(!isBluetoothHostStatusKnown());
        // Before the first store the cache already reads Unavailable, so only the known flag tells
        // "not asked yet" from a real answer.
        QCOMPARE(cachedBluetoothHostStatus(), BluetoothHostStatus::Unavailable);
        registerBluetoothMetaTypes();
    }

    void hostStatusFrom()
    {
        // When the first flag is false the second has no effect: even with true there, the result
        // is Unavailable.
        QCOMPARE(bluetoothHostStatusFrom(false, true), BluetoothHostStatus::Unavailable);
        QCOMPARE(bluetoothHostStatusFrom(true, false), BluetoothHostStatus::Off);
        QCOMPARE(bluetoothHostStatusFrom(true, true), BluetoothHostStatus::On);
    }

    // Checks two sets of guards through what reaches the recorder. With an empty address,
    // connecting, disconnecting and the ready query stop at the manager, while service set-up and
    // writes are passed on. After shutdown the calls that start work are dropped, but those that
    // end or query something still go through.
    void managerGuardsEmptyAddressesAndShutdown()
    {
        auto* backend = new RecordingBackend;
        // Starts at -1 so that a backend that was never destroyed cannot be mistaken for one
        // destroyed without a shutdown.
        int shutdownsAtDestruction = -1;
        QObject::connect(backend, &QObject::destroyed, this,
                         [&shutdownsAtDestruction, backend] { shutdownsAtDestruction = backend->shutdowns; });
        {
            BluetoothDeviceManager manager(backend);
            // The manager becomes the QObject parent, so the backend has to be on the heap and
            // must not be deleted by the test.
            QCOMPARE(backend->parent(), &manager);
            manager.connectToDevice(QString());
            QVERIFY(!manager.disconnectFromDevice(QString()));
            QVERIFY(!manager.isDeviceReady(QString()));
            manager.initializeService(QString(), kService);
            manager.writeCharacteristic(QString(), kService, kCharacteristic, "x", true);
            QCOMPARE(backend->calls, (QStringList{QStringLiteral("initialize  ") + kService, QStringLiteral("write ")}));
            backend->calls.clear();

            // The second call must not reach the backend; the count stays at 1.
            manager.shutdown();
            manager.shutdown();
            QCOMPARE(backend->shutdowns, 1);
            manager.startDiscovery();
            manager.connectToDevice(kModule);
            manager.initializeService(kModule, kService);
            manager.writeCharacteristic(kModule, kService, kCharacteristic, "x", true);
            manager.stopDiscovery();
            QVERIFY(manager.disconnectFromDevice(kModule));
            QVERIFY(manager.isDeviceReady(kModule));
            QCOMPARE(manager.devices().size(), 1);
            // Of the eight calls since the shutdown four are recorded. Starting a scan,
            // connecting, service set-up and writing leave no entry.
            QCOMPARE(backend->calls, (QStringList{QStringLiteral("stopDiscovery"), QStringLiteral("disconnect ") + kModule,
                                                  QStringLiteral("ready ") + kModule, QStringLiteral("devices")}));
        }
        // Destroying the manager after its shutdown does not shut the backend
        // down again.
        QCOMPARE(shutdownsAtDestruction, 1);
    }

    // The signals are emitted on the recorder itself, so each line in the log has passed through
    // the manager. No shutdown is called here: the one counted at the end comes from the manager's
    // destructor.
    void managerForwardsSignalsAndShutsDownOnDestruction()
    {
        auto* backend = new RecordingBackend;
        QPointer<RecordingBackend> guard(backend);
        int shutdownsSeen = 0;
        // Slots run in the order they were connected, so the handler connected at the end of the
        // block runs after this one and replaces the -1 with the count.
        QObject::connect(backend, &QObject::destroyed, this, [&] { shutdownsSeen = -1; });
        {
            BluetoothDeviceManager manager(backend);
            SignalLog<BluetoothDeviceManager> log(&manager);
            emit backend->devicesUpdated();
            emit backend->deviceScanFinished();
            emit backend->hostStatusChanged(BluetoothHostStatus::On);
            emit backend->deviceReady(kModule);
            emit backend->deviceOffline(kModule);
            emit backend->deviceServiceReady(kModule, kService);
            emit backend->deviceServiceCharacteristicChanged(kModule, kService, kCharacteristic, "\x01");
            QCOMPARE(log.lines, (QStringList{QStringLiteral("devices"), QStringLiteral("scanEnd"), QStringLiteral("host 2"),
                                             QStringLiteral("ready ") + kModule, QStringLiteral("offline ") + kModule,
                                             QStringLiteral("serviceReady %1 %2").arg(kModule, kService),
                                             QStringLiteral("value %1 01").arg(kModule)}));
            QObject::connect(backend, &QObject::destroyed, this, [&, backend] { shutdownsSeen = backend->shutdowns; });
        }
        // A null guard shows that the manager deleted the backend it was given.
        QVERIFY(guard.isNull());
        QCOMPARE(shutdownsSeen, 1);
    }

    void managerWithoutBackend()
    {
        // The cast selects the constructor that takes a backend. Without an argument the manager
        // would make one from the settings, as the next case does. Every call must then be
        // harmless and the queries answer false or empty.
        BluetoothDeviceManager manager(static_cast<BluetoothBackend*>(nullptr));
        manager.startDiscovery();
        manager.connectToDevice(kModule);
        QVERIFY(!manager.disconnectFromDevice(kModule));
        QVERIFY(!manager.isDeviceReady(kModule));
        QVERIFY(manager.devices().isEmpty());
        manager.shutdown();
    }

    void managerMakesTheConfiguredBackend_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("className");
        // An empty setting stands for a missing key, and the Qt backend is the default.
        QTest::newRow("default") << QString() << QStringLiteral("QtBluetoothBackend");
        QTest::newRow("qt") << QStringLiteral("qt") << QStringLiteral("QtBluetoothBackend");
        QTest::newRow("simulated") << QStringLiteral("simulated") << QStringLiteral("SimulatedBluetoothBackend");
        QTest::newRow("unsupported") << QStringLiteral("unsupported") << QStringLiteral("UnsupportedBluetoothBackend");
    }
    void managerMakesTheConfiguredBackend()
    {
        QFETCH(QString, setting);
        QFETCH(QString, className);
        {
            // The inner block matters: QSettings writes its changes out at the latest when it is
            // destroyed, so the file is complete before the manager below reads it.
            QSettings program(AppSettings::instance().programSettingsFilePath(), QSettings::IniFormat);
            if (setting.isEmpty())
                program.remove(QStringLiteral("debug/bluetoothBackend"));
            else
                program.setValue(QStringLiteral("debug/bluetoothBackend"), setting);
        }
        BluetoothDeviceManager manager;
        QVERIFY(manager.backend());
        // The name comes from the meta-object, so it tells the backends apart only as long as each
        // class declares Q_OBJECT; without it the base class name would appear.
        QCOMPARE(QString::fromLatin1(manager.backend()->metaObject()->className()), className);
        QCOMPARE(manager.backend()->parent(), &manager);
        // Removes the whole settings file so that the chosen backend does not carry over into
        // later rows and cases.
        QFile::remove(AppSettings::instance().programSettingsFilePath());
    }

    void unsupportedBackend()
    {
        // Earlier cases may have filled the cache. After the reset, the known flag checked below
        // can only come from constructing this backend.
        resetCachedBluetoothHostStatusForTest();
        UnsupportedBluetoothBackend backend;
        QVERIFY(isBluetoothHostStatusKnown());
        QCOMPARE(cachedBluetoothHostStatus(), BluetoothHostStatus::Unavailable);
        SignalLog<BluetoothBackend> log(&backend);

        backend.startDiscovery();
        QVERIFY(backend.isDiscovering());
        // Answers are delivered in a later turn of the event loop, never inside the call. Until
        // then the scan counts as running.
        QVERIFY(log.lines.isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(log.lines, (QStringList{QStringLiteral("host 0"), QStringLiteral("scanEnd")}));

        log.lines.clear();
        backend.startDiscovery();
        backend.stopDiscovery();
        QCoreApplication::processEvents();
        // Stopping does not cancel the end of the scan or double it: start and stop together give
        // one scanEnd. The host status is not repeated after the first turn.
        QCOMPARE(log.lines, QStringList{QStringLiteral("scanEnd")});

        log.lines.clear();
        backend.connectToDevice(kModule);
        QVERIFY(log.lines.isEmpty());
        QCoreApplication::processEvents();
        // Connecting always fails here, but it still reports offline, so a caller waiting for an
        // outcome gets one.
        QCOMPARE(log.lines, QStringList{QStringLiteral("offline ") + kModule});
        QVERIFY(!backend.disconnectFromDevice(kModule));
        QVERIFY(!backend.isDeviceReady(kModule));

        log.lines.clear();
        backend.connectToDevice(kModule);
        backend.startDiscovery();
        // Shutdown discards the answers still queued, here one offline and one scanEnd, and a
        // second call adds nothing.
        backend.shutdown();
        backend.shutdown();
        QCoreApplication::processEvents();
        QVERIFY(log.lines.isEmpty());
        QVERIFY(!backend.isDiscovering());
    }

    void textForms_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("address with dashes") << "address" << "aa-bb-cc-dd-ee-ff" << "AA:BB:CC:DD:EE:FF";
        QTest::newRow("address without separators") << "address" << "aabbccddeeff" << "AA:BB:CC:DD:EE:FF";
        QTest::newRow("address lower case with colons") << "address" << "0a:1b:2c:3d:4e:5f" << "0A:1B:2C:3D:4E:5F";
        // An address is rewritten only if it holds twelve hexadecimal digits; these two rows come
        // back exactly as given.
        QTest::newRow("short address unchanged") << "address" << "AA:BB:CC" << "AA:BB:CC";
        QTest::newRow("not hexadecimal unchanged") << "address" << "GG:BB:CC:DD:EE:FF" << "GG:BB:CC:DD:EE:FF";
        QTest::newRow("uuid with braces") << "uuid" << "{0000FFF0-0000-1000-8000-00805F9B34FB}" << kService;
        // The short form is not expanded to the full Bluetooth UUID but becomes the nil UUID, so
        // callers have to pass the long form.
        QTest::newRow("uuid short form") << "uuid" << "fff0" << "00000000-0000-0000-0000-000000000000";
    }
    void textForms()
    {
        QFETCH(QString, kind);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(kind == QLatin1String("address") ? normalizeBluetoothAddress(input) : normalizeBluetoothUuid(input),
                 expected);
    }

    void connectingNoAddressGoesOfflineAsWritten_data()
    {
        QTest::addColumn<int>("delivery");
        // The enum travels as an int, so it needs no meta-type of its own for the data table. Both
        // modes are covered because Nested signals arrive inside the call and LaterTurn signals
        // only from the event loop.
        QTest::newRow("later turn") << int(SimulatedBluetoothBackend::Delivery::LaterTurn);
        QTest::newRow("nested") << int(SimulatedBluetoothBackend::Delivery::Nested);
    }
    void connectingNoAddressGoesOfflineAsWritten()
    {
        QFETCH(int, delivery);
        SimulatedBluetoothBackend backend;
        backend.setDelivery(SimulatedBluetoothBackend::Delivery(delivery));
        SignalLog<BluetoothBackend> log(&backend);
        backend.connectToDevice(QStringLiteral("not-an-address"));
        // The text is no valid address, so normalizing leaves it alone and the signal carries the
        // caller's own spelling.
        QTRY_COMPARE(log.lines, QStringList{QStringLiteral("offline not-an-address")});
    }

    void simulatedModuleAnswersTheLightProtocol_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("answer");
        // In the answers the tenth byte is the low byte of the sum of the nine before it. For the
        // work state 55+aa+83+03 is 185 in hex, so the byte is 85. In the requests the last byte
        // before the zero padding is formed the same way: 55+aa+04 is 103, giving 03.
        QTest::newRow("firmware version") << hex("55aa0400000300000000") << hex("55aa840000035631323f");
        QTest::newRow("work state") << hex("55aa0300000200000000") << hex("55aa83000003000000850000");
        QTest::newRow("red on") << hex("55aa0101000100000000") << hex("55aa83000003010100870000");
        QTest::newRow("white on at 50") << hex("55aa0001013233000000") << hex("55aa83000003000132b80000");
    }
    void simulatedModuleAnswersTheLightProtocol()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, answer);
        SimulatedLightModule module(QStringLiteral("PLX-1"), kModule);
        const QList<QByteArray> answers = module.handleWrite(request);
        QCOMPARE(answers.size(), 1);
        // Some expected answers are written with two extra zero bytes, so only the first ten bytes
        // count. Comparing hex text makes a failure readable.
        QCOMPARE(answers.first().toHex(), answer.left(10).toHex());
        QCOMPARE(module.writtenFrames(), QList<QByteArray>{request});
    }

    void simulatedBackendConnectsWritesAndNotifies_data()
    {
        QTest::addColumn<int>("delivery");
        QTest::newRow("later turn") << int(SimulatedBluetoothBackend::Delivery::LaterTurn);
        QTest::newRow("nested") << int(SimulatedBluetoothBackend::Delivery::Nested);
    }
    // Follows one module through scan, connection, service set-up, writes and link loss. Each step
    // is expected to add exactly one line to the log, so waiting for the next size both lets a
    // queued answer arrive and exposes a missing or extra signal before the next step starts.
    void simulatedBackendConnectsWritesAndNotifies()
    {
        QFETCH(int, delivery);
        SimulatedBluetoothBackend backend;
        backend.setDelivery(SimulatedBluetoothBackend::Delivery(delivery));
        backend.setDiscoveryWindow(50);
        SimulatedLightModule* module = backend.addModule(QStringLiteral("PLX-1"), kModule);
        SignalLog<BluetoothBackend> log(&backend);
        backend.startDiscovery();
        QTRY_VERIFY(log.lines.contains(QStringLiteral("scanEnd")));
        QCOMPARE(log.lines, (QStringList{QStringLiteral("host 2"), QStringLiteral("devices"), QStringLiteral("scanEnd")}));
        QCOMPARE(backend.devices().value(0).name, QStringLiteral("PLX-1"));

        log.lines.clear();
        // The dashed lower-case spelling must find the module, and the signal reports the
        // normalized address.
        backend.connectToDevice(QStringLiteral("0a-1b-2c-3d-4e-5f"));
        QTRY_COMPARE(log.lines, QStringList{QStringLiteral("ready ") + kModule});
        backend.initializeService(kModule, kService);
        QTRY_COMPARE(log.lines.size(), 2);
        QCOMPARE(log.lines.last(), QStringLiteral("serviceReady %1 %2").arg(kModule, kService));
        backend.writeCharacteristic(kModule, kService, kCharacteristic, hex("55aa0400000300000000"), true);
        QTRY_COMPARE(log.lines.size(), 3);
        QCOMPARE(log.lines.last(), QStringLiteral("value %1 55aa840000035631323f").arg(kModule));
        // These two frames start at the module, not as answers to a write. They add value lines,
        // told apart by their third byte, 85 and 82, but leave the count of written frames at 1.
        backend.sendFromModule(kModule, SimulatedLightModule::lowBatteryRequest(0));
        backend.sendFromModule(kModule, SimulatedLightModule::timeoutResetRequest());
        QTRY_COMPARE(log.lines.size(), 5);
        QVERIFY(log.lines.at(3).startsWith(QStringLiteral("value %1 55aa85").arg(kModule)));
        QVERIFY(log.lines.at(4).startsWith(QStringLiteral("value %1 55aa82").arg(kModule)));
        QCOMPARE(module->writtenFrames().size(), 1);
        backend.writeCharacteristic(kModule, kService, kCharacteristic, hex("55aa0101000100000000"), true);
        QTRY_COMPARE(log.lines.size(), 6);
        QVERIFY(module->redOn());
        QVERIFY(!module->whiteOn());
        // Switching white on must switch red off. The brightness byte 32 is hexadecimal for 50
        // percent.
        backend.writeCharacteristic(kModule, kService, kCharacteristic, hex("55aa0001013233000000"), true);
        QTRY_COMPARE(log.lines.size(), 7);
        QVERIFY(module->whiteOn());
        QVERIFY(!module->redOn());
        QCOMPARE(module->whitePercent(), quint8(50));
        // The firmware query, red on and white on; the frames sent from the module are not among
        // them.
        QCOMPARE(module->writtenFrames().size(), 3);
        QCOMPARE(backend.writtenFrames().value(0).characteristicUuid, kCharacteristic);

        // Link loss, then the radio.
        backend.dropLink(kModule);
        QTRY_COMPARE(log.lines.last(), QStringLiteral("offline ") + kModule);
        QVERIFY(!backend.isDeviceReady(kModule));
        // With the link already gone there is nothing to disconnect, hence false.
        QVERIFY(!backend.disconnectFromDevice(kModule));
    }

    void simulatedPresenceAndReadiness()
    {
        SimulatedBluetoothBackend backend;
        backend.setDiscoveryWindow(30);
        backend.addModule(QStringLiteral("PLX-1"), kModule);
        // This module is known to the backend but not in reach, so the scan must list only the
        // other one.
        backend.addModule(QStringLiteral("PLX-2"), QStringLiteral("0A:1B:2C:3D:4E:60"))->present = false;
        SignalLog<BluetoothBackend> log(&backend);
        backend.startDiscovery();
        QTRY_VERIFY(log.lines.contains(QStringLiteral("scanEnd")));
        QCOMPARE(backend.devices().size(), 1);
        QCOMPARE(backend.devices().first().address, kModule);

        // Before the connection is ready, a service set-up does nothing.
        log.lines.clear();
        backend.connectToDevice(kModule);
        backend.initializeService(kModule, kService);
        QTRY_COMPARE(log.lines, QStringList{QStringLiteral("ready ") + kModule});
        // Gives a wrongly queued serviceReady time to show up; the wait above ends as soon as the
        // ready line is there.
        QTest::qWait(20);
        QCOMPARE(log.lines.size(), 1);
        // An absent module goes offline.
        backend.connectToDevice(QStringLiteral("0A:1B:2C:3D:4E:61"));
        QTRY_COMPARE(log.lines.last(), QStringLiteral("offline 0A:1B:2C:3D:4E:61"));
    }

    void simulatedFaults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("warning");
        QTest::newRow("failed connect") << "connectFail" << "BLE connection failed";
        QTest::newRow("silent connect") << "connectSilent" << "BLE connection timed out";
        QTest::newRow("missing service") << "noService" << "BLE service not found";
        QTest::newRow("failed subscription") << "subscribeFail" << "BLE notification subscription failed";
        QTest::newRow("silent subscription") << "subscribeSilent" << "BLE notification subscription timed out";
    }
    // Each row breaks one step and must end offline with exactly one matching warning. The
    // connection faults go offline at the first wait, the service and subscription faults only
    // after a ready signal and the service set-up.
    void simulatedFaults()
    {
        QFETCH(QString, fault);
        QFETCH(QString, warning);
        tessara::test::LogCapture capture;
        SimulatedBluetoothBackend backend;
        // Short bounds in milliseconds let the silent rows time out well within the two seconds
        // allowed below.
        backend.setTimeouts(100, 100);
        SimulatedLightModule* module = backend.addModule(QStringLiteral("PLX-1"), kModule);
        if (fault == QLatin1String("connectFail"))
            module->connectOutcome = SimulatedLightModule::ConnectOutcome::Fail;
        if (fault == QLatin1String("connectSilent"))
            module->connectOutcome = SimulatedLightModule::ConnectOutcome::Silent;
        if (fault == QLatin1String("noService"))
            module->hasLightService = false;
        if (fault == QLatin1String("subscribeFail"))
            module->subscribeOutcome = SimulatedLightModule::SubscribeOutcome::Fail;
        if (fault == QLatin1String("subscribeSilent"))
            module->subscribeOutcome = SimulatedLightModule::SubscribeOutcome::Silent;
        SignalLog<BluetoothBackend> log(&backend);
        QElapsedTimer clock;
        clock.start();
        backend.connectToDevice(kModule);
        QTRY_VERIFY(log.lines.contains(QStringLiteral("ready ") + kModule)
                    || log.lines.contains(QStringLiteral("offline ") + kModule));
        // In the two connection rows the device is already offline here, so this call has no link
        // to work on and must not add a second warning.
        backend.initializeService(kModule, kService);
        QTRY_VERIFY_WITH_TIMEOUT(log.lines.contains(QStringLiteral("offline ") + kModule), 2000);
        QVERIFY(clock.elapsed() < 2000);
        QCOMPARE(capture.containing(QtWarningMsg, warning).size(), 1);
        QVERIFY(!backend.isDeviceReady(kModule));
    }

    void simulatedWriteFaultsKeepTheLink()
    {
        tessara::test::LogCapture capture;
        SimulatedBluetoothBackend backend;
        // With nested delivery the connection and the service set-up are complete when their calls
        // return, so the writes can follow at once without an event loop.
        backend.setDelivery(SimulatedBluetoothBackend::Delivery::Nested);
        SimulatedLightModule* module = backend.addModule(QStringLiteral("PLX-1"), kModule);
        module->writesFail = true;
        backend.connectToDevice(kModule);
        backend.initializeService(kModule, kService);
        backend.writeCharacteristic(kModule, kService, kCharacteristic, hex("55aa0101000100000000"), true);
        // A characteristic the module does not offer is a different fault from a refused write, so
        // each of the two writes gives its own warning. Neither costs the link.
        backend.writeCharacteristic(kModule, kService, QStringLiteral("0000fff2-0000-1000-8000-00805f9b34fb"), "x", true);
        QCOMPARE(capture.containing(QtWarningMsg, QStringLiteral("BLE write failed")).size(), 1);
        QCOMPARE(capture.containing(QtWarningMsg, QStringLiteral("BLE write characteristic not found")).size(), 1);
        QVERIFY(backend.isDeviceReady(kModule));
    }

    void simulatedRadioOffEndsScanAndConnections()
    {
        SimulatedBluetoothBackend backend;
        backend.setDelivery(SimulatedBluetoothBackend::Delivery::Nested);
        backend.addModule(QStringLiteral("PLX-2"), QStringLiteral("0A:1B:2C:3D:4E:60"));
        backend.addModule(QStringLiteral("PLX-1"), kModule);
        backend.connectToDevice(QStringLiteral("0A:1B:2C:3D:4E:60"));
        backend.connectToDevice(kModule);
        backend.startDiscovery();
        // Attached only after the set-up, so the ready signals and the start of the scan are not
        // in the log.
        SignalLog<BluetoothBackend> log(&backend);
        backend.setRadio(BluetoothHostStatus::Off);
        // The host status comes first, then the end of the scan, then the devices. They go offline
        // in address order, 4E:5F before 4E:60, although 4E:60 was added and connected first.
        QTRY_COMPARE(log.lines, (QStringList{QStringLiteral("host 1"), QStringLiteral("scanEnd"),
                                             QStringLiteral("offline ") + kModule,
                                             QStringLiteral("offline 0A:1B:2C:3D:4E:60")}));
        QCOMPARE(cachedBluetoothHostStatus(), BluetoothHostStatus::Off);
        log.lines.clear();
        backend.startDiscovery();
        // With the radio off a scan ends inside the call, so no waiting is needed.
        QCOMPARE(log.lines, QStringList{QStringLiteral("scanEnd")});
    }

    // A silent device must not hold the light thread: shutdown releases the
    // attempt at once (default 10 s bound), and the thread ends in time.
    void shutdownDoesNotWaitForASilentDevice()
    {
        QThread thread;
        auto* backend = new SimulatedBluetoothBackend;
        backend->addModule(QStringLiteral("PLX-1"), kModule)->connectOutcome =
            SimulatedLightModule::ConnectOutcome::Silent;
        // Possible only because the backend has no parent. From here on it belongs to the other
        // thread and is reached through queued calls; the deleteLater on finished frees it there.
        backend->moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, backend, &QObject::deleteLater);
        QSignalSpy offline(backend, &BluetoothBackend::deviceOffline);
        thread.start();
        // Called from another thread, this is queued in the backend's event loop. The shutdown
        // below is queued after it, so the connection attempt is already pending when the shutdown
        // runs.
        QMetaObject::invokeMethod(backend, [backend] { backend->connectToDevice(kModule); });
        QElapsedTimer clock;
        clock.start();
        // As the light thread's owner stops it: shutdown, then the loop ends.
        QMetaObject::invokeMethod(backend, [backend, &thread] {
            backend->shutdown();
            thread.quit();
        });
        // Three seconds is well below the default bound of ten, so a shutdown that waited for the
        // silent device would fail here.
        QVERIFY(thread.wait(3000));
        QVERIFY(clock.elapsed() < 3000);
        // The aborted attempt is still reported offline, exactly once.
        QTRY_COMPARE(offline.size(), 1);
    }
};

TESSARA_TEST_MAIN(TestBluetoothLayer)
#include "test_bluetooth_layer.moc"
