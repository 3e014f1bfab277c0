// The light worker on the simulated Bluetooth host: frames, the module's
// replies, the light filter, the one-address queue and shutdown, in both of
// the host's timings (outcomes on a later turn, or nested in the call).
#include "devices/LightControlWorker.h"
#include "devices/bluetooth/BluetoothTypes.h"
#include "devices/bluetooth/SimulatedBluetoothBackend.h"

#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>

using tessara::test::LogCapture;

namespace {

const QString kA = QStringLiteral("0A:00:00:00:00:0A");
const QString kB = QStringLiteral("0B:00:00:00:00:0B");

// The simulated host, counting the connection calls the worker makes.
class CountingBackend : public SimulatedBluetoothBackend
{
public:
    // The call is noted before it is passed on. With nested delivery the outcome arrives inside
    // the base call, and anything the worker does in response would otherwise be listed ahead of
    // the call that caused it.
    void connectToDevice(const QString& address) override
    {
        calls << QStringLiteral("connect ") + address;
        SimulatedBluetoothBackend::connectToDevice(address);
    }
    bool disconnectFromDevice(const QString& address) override
    {
        calls << QStringLiteral("disconnect ") + address;
        return SimulatedBluetoothBackend::disconnectFromDevice(address);
    }
    // Keeps the order of writing, so index 0 is the first frame sent to that address whatever went
    // to other lights in between.
    QList<QByteArray> framesTo(const QString& address) const
    {
        QList<QByteArray> frames;
        for (const WrittenFrame& frame : writtenFrames()) {
            if (frame.address == address)
                frames << frame.data;
        }
        return frames;
    }
    // Holds entries such as "connect 0A:00:00:00:00:0A" in call order, so one list comparison
    // checks kind, address, order and number of calls. Tests clear it to count from a chosen
    // point.
    QStringList calls;
};

// Lets frames be written as spaced byte pairs: "55 AA 82" becomes three bytes.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

}  // namespace

// Makes the timing enum known to the metatype system, so that it can be a column of test data.
Q_DECLARE_METATYPE(SimulatedBluetoothBackend::Delivery)

class TestLightControlWorker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void requestFrames_data();
    void requestFrames();
    void frameLayout();
    void lightFilter_data();
    void lightFilter();
    void firmwareDecoding_data();
    void firmwareDecoding();
    void requestsReachTheModule_data();
    void requestsReachTheModule();
    void moduleRequestsAreAnswered_data();
    void moduleRequestsAreAnswered();
    void firmwareFormatWarnsOnce_data();
    void firmwareFormatWarnsOnce();
    void otherServiceIsOnlyLogged();
    void quickRequestsShareOneConnection_data();
    void quickRequestsShareOneConnection();
    void requestForAnotherLightDropsTheQueue_data();
    void requestForAnotherLightDropsTheQueue();
    void staleRecordKeepsTheQueuedFrame_data();
    void staleRecordKeepsTheQueuedFrame();
    void discoveredLightsAreMerged();
    void afterShutdownAReadyDeviceIsDisconnected();

private:
    static void addDeliveries();
};

void TestLightControlWorker::initTestCase()
{
    registerLightMetaTypes();
    // Both the single device and the list must be found by their string names once registration
    // has run.
    QVERIFY(QMetaType::fromName("LightDevice").isValid());
    QVERIFY(QMetaType::fromName("QList<LightDevice>").isValid());
}

// Rows stream their values in column order. A data function that adds further columns calls this
// first, and its rows therefore begin with the delivery.
void TestLightControlWorker::addDeliveries()
{
    QTest::addColumn<SimulatedBluetoothBackend::Delivery>("delivery");
}

void TestLightControlWorker::requestFrames_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<float>("percent");
    QTest::addColumn<QByteArray>("frame");
    // Layout: 55 AA, command, value, payload length, payload, checksum, then zeros up to 10 bytes.
    // The checksum is the low byte of the sum of what precedes it: 55 + AA + 01 + 01 + 00 is 101
    // hex, so 01.
    QTest::newRow("red on") << "red on" << 0.0f << hex("55 AA 01 01 00 01 00 00 00 00");
    QTest::newRow("red off") << "red off" << 0.0f << hex("55 AA 01 00 00 00 00 00 00 00");
    // 0.5 becomes 50 percent, 32 hex, with length 1; the sum 133 hex leaves the checksum 33.
    QTest::newRow("white 0.5") << "white on" << 0.5f << hex("55 AA 00 01 01 32 33 00 00 00");
    // Switching off carries no payload, so the 0.5 is ignored and the length is 0.
    QTest::newRow("white off") << "white off" << 0.5f << hex("55 AA 00 00 00 FF 00 00 00 00");
    QTest::newRow("white 1.7 is full") << "white on" << 1.7f << hex("55 AA 00 01 01 64 65 00 00 00");
    QTest::newRow("white -0.2 is none") << "white on" << -0.2f << hex("55 AA 00 01 01 00 01 00 00 00");
    // Converting NaN to an integer is undefined in C++, so it needs handling before the
    // conversion; it counts as 0 percent, the same frame as for -0.2.
    QTest::newRow("white NaN is none") << "white on" << std::numeric_limits<float>::quiet_NaN()
                                       << hex("55 AA 00 01 01 00 01 00 00 00");
    QTest::newRow("firmware") << "firmware" << 0.0f << hex("55 AA 04 00 00 03 00 00 00 00");
    QTest::newRow("work state") << "work state" << 0.0f << hex("55 AA 03 00 00 02 00 00 00 00");
}

void TestLightControlWorker::requestFrames()
{
    QFETCH(QString, request);
    QFETCH(float, percent);
    QFETCH(QByteArray, frame);
    auto* backend = new CountingBackend;
    // With nested delivery the connection outcome arrives inside the request call, so the frame is
    // already written when the call returns and can be read without running the event loop.
    backend->setDelivery(SimulatedBluetoothBackend::Delivery::Nested);
    backend->addModule(QStringLiteral("PLX-100"), kA);
    LightControlWorker worker(backend);
    if (request == QLatin1String("red on"))
        worker.turnOnOffRed(kA, true);
    else if (request == QLatin1String("red off"))
        worker.turnOnOffRed(kA, false);
    else if (request == QLatin1String("white on"))
        worker.turnOnOffWhite(kA, percent, true);
    else if (request == QLatin1String("white off"))
        worker.turnOnOffWhite(kA, percent, false);
    else if (request == QLatin1String("firmware"))
        worker.fetchFirmwareVersion(kA);
    else
        worker.fetchWorkState(kA);
    // value(0) yields an empty array when nothing was written, so a missing frame is a failed
    // comparison and not an out-of-range access. Hex text keeps a mismatch readable.
    QCOMPARE(backend->framesTo(kA).value(0).toHex(' '), frame.toHex(' '));
    const SimulatedBluetoothBackend::WrittenFrame written = backend->writtenFrames().value(0);
    QCOMPARE(written.serviceUuid, QStringLiteral("0000fff0-0000-1000-8000-00805f9b34fb"));
    QCOMPARE(written.characteristicUuid, QStringLiteral("0000fff1-0000-1000-8000-00805f9b34fb"));
    // The write has to ask for an acknowledgement from the module.
    QVERIFY(written.withResponse);
}

void TestLightControlWorker::frameLayout()
{
    // A longer payload: length byte, checksum over everything, no padding.
    const QByteArray payload(8, char(0x01));
    const QByteArray frame = buildLightFrame(0x10, 0x02, payload);
    // Five header bytes, 8 payload bytes and the checksum make 14, already past the 10 bytes to
    // which short frames are padded.
    QCOMPARE(frame.size(), 14);
    QCOMPARE(quint8(frame.at(4)), quint8(8));
    // The sum is 121 hex, so the stored byte is 21. The first 8 is the length byte, the second the
    // eight payload bytes of 1.
    QCOMPARE(quint8(frame.at(13)), quint8((0x55 + 0xAA + 0x10 + 0x02 + 8 + 8) & 0xFF));
    // The percentage is cut off, not rounded: 99.9 gives 99, and only a full 1.0 reaches 100.
    QCOMPARE(whiteLightPayload(0.999f), quint8(99));
    QCOMPARE(whiteLightPayload(1.0f), quint8(100));
}

void TestLightControlWorker::lightFilter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("light");
    QTest::newRow("PLX-100") << "PLX-100" << true;
    // Case matters in the filter, and Pellix_app has to match as a whole name, so one extra letter
    // is enough to reject it.
    QTest::newRow("plx-100") << "plx-100" << false;
    QTest::newRow("Pellix_app") << "Pellix_app" << true;
    QTest::newRow("Pellix_apps") << "Pellix_apps" << false;
    QTest::newRow("empty") << "" << false;
}

void TestLightControlWorker::lightFilter()
{
    QFETCH(QString, name);
    QFETCH(bool, light);
    QCOMPARE(isLightDeviceName(name), light);
}

void TestLightControlWorker::firmwareDecoding_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("problem");
    // In this reply the length takes two bytes, 00 03, and the version follows as ASCII: 56 31 32
    // is "V12". The command byte 84 is the request's 04 with the top bit set.
    QTest::newRow("V12") << hex("55 AA 84 00 00 03 56 31 32 00") << "V12" << "";
    // 41 is the letter A where a digit is required. The frame itself is well formed, so the
    // problem named is the format and not the length.
    QTest::newRow("V1A") << hex("55 AA 84 00 00 03 56 31 41 00") << "" << "firmware-version-format";
    QTest::newRow("lower v") << hex("55 AA 84 00 00 03 76 31 32 00") << "" << "firmware-version-format";
    // Ends after "V1", so the length problem is reported before the version text is judged.
    QTest::newRow("short") << hex("55 AA 84 00 00 03 56 31") << "" << "firmware-response-length";
    QTest::newRow("wrong length bytes") << hex("55 AA 84 00 00 02 56 31 32 00") << "" << "firmware-response";
}

void TestLightControlWorker::firmwareDecoding()
{
    QFETCH(QByteArray, frame);
    QFETCH(QString, version);
    QFETCH(QString, problem);
    QString seen;
    // The version and the problem exclude each other: a decoded version leaves the problem empty,
    // and a problem comes with an empty version.
    QCOMPARE(decodeLightFirmwareVersion(frame, &seen), version);
    QCOMPARE(seen, problem);
}

// Three other data functions call this one to get the same two rows, so a row or column added here
// also changes those tests.
void TestLightControlWorker::requestsReachTheModule_data()
{
    addDeliveries();
    QTest::newRow("later turn") << SimulatedBluetoothBackend::Delivery::LaterTurn;
    QTest::newRow("nested") << SimulatedBluetoothBackend::Delivery::Nested;
}

void TestLightControlWorker::requestsReachTheModule()
{
    QFETCH(SimulatedBluetoothBackend::Delivery, delivery);
    auto* backend = new CountingBackend;
    backend->setDelivery(delivery);
    SimulatedLightModule* module = backend->addModule(QStringLiteral("PLX-100"), kA);
    LightControlWorker worker(backend);
    QSignalSpy versions(&worker, &LightControlWorker::deviceVersionInfo);
    QSignalSpy lights(&worker, &LightControlWorker::deviceLightUpdated);
    worker.turnOnOffRed(kA, true);
    QTRY_VERIFY(module->redOn());
    // Sent only after the red light is on, so it goes out as a second request to the same light.
    // Once its reply is in, the light-state reply to the earlier command is expected too, which is
    // why lights is read without a wait.
    worker.fetchFirmwareVersion(kA);
    QTRY_COMPARE(versions.size(), 1);
    QCOMPARE(versions.at(0).at(0).toString(), kA);
    QCOMPARE(versions.at(0).at(1).toString(), QStringLiteral("V12"));
    // The light-state reply after each light command.
    QVERIFY(!lights.isEmpty());
    QCOMPARE(lights.at(0).at(0).toString(), kA);
}

void TestLightControlWorker::moduleRequestsAreAnswered_data()
{
    addDeliveries();
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("signal");
    // Each module request is tried in both timings, and the timing goes into the row name to keep
    // the names distinct.
    for (auto delivery : {SimulatedBluetoothBackend::Delivery::LaterTurn, SimulatedBluetoothBackend::Delivery::Nested}) {
        const char* timing = delivery == SimulatedBluetoothBackend::Delivery::Nested ? "nested" : "later";
        // The answer repeats command and status in the usual 10-byte frame: 55 + AA + 85 + 00 + 00
        // is 184 hex, so the checksum is 84. The length of the request does not carry over.
        QTest::addRow("low battery, %s", timing) << delivery << hex("55 AA 85 00 00 00")
                                                 << hex("55 AA 85 00 00 84 00 00 00 00") << "warned";
        QTest::addRow("battery dismissed, %s", timing) << delivery << hex("55 AA 85 01 00 00")
                                                       << hex("55 AA 85 01 00 85 00 00 00 00") << "dismissed";
        // Only three bytes long, with no status byte; the answer puts 00 in its place.
        QTest::addRow("timeout reset, %s", timing) << delivery << hex("55 AA 82")
                                                   << hex("55 AA 82 00 00 81 00 00 00 00") << "reset";
        // A status other than 0 or 1 is still acknowledged, but raises no signal.
        QTest::addRow("battery status 2, %s", timing) << delivery << hex("55 AA 85 02")
                                                      << hex("55 AA 85 02 00 86 00 00 00 00") << "";
    }
}

void TestLightControlWorker::moduleRequestsAreAnswered()
{
    QFETCH(SimulatedBluetoothBackend::Delivery, delivery);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    QFETCH(QString, signal);
    auto* backend = new CountingBackend;
    backend->setDelivery(delivery);
    SimulatedLightModule* module = backend->addModule(QStringLiteral("PLX-100"), kA);
    LightControlWorker worker(backend);
    QSignalSpy warned(&worker, &LightControlWorker::deviceLowBatteryWarned);
    QSignalSpy dismissed(&worker, &LightControlWorker::deviceLowBatteryDismissed);
    QSignalSpy reset(&worker, &LightControlWorker::deviceTimeoutResetted);
    // Opens the connection over which the module can speak. Its own frame is the first of the two
    // counted below, so the answer stands at index 1.
    worker.fetchWorkState(kA);
    // Waits on the module's side, so the request is known to have arrived before the module sends
    // its own.
    QTRY_COMPARE(module->writtenFrames().size(), 1);
    backend->sendFromModule(kA, request);
    QTRY_COMPARE(backend->framesTo(kA).size(), 2);
    QCOMPARE(backend->framesTo(kA).at(1).toHex(' '), answer.toHex(' '));
    // All three spies are checked in each row, so a wrong or additional signal fails as well as a
    // missing one. They are read as soon as the answer is seen, so the signal must have been
    // raised by then.
    QCOMPARE(warned.size(), signal == QLatin1String("warned") ? 1 : 0);
    QCOMPARE(dismissed.size(), signal == QLatin1String("dismissed") ? 1 : 0);
    QCOMPARE(reset.size(), signal == QLatin1String("reset") ? 1 : 0);
    // In the row without a signal the choice below would fall through to reset, which has no entry
    // 0 to read.
    if (!signal.isEmpty()) {
        QSignalSpy& raised = signal == QLatin1String("warned") ? warned
                             : signal == QLatin1String("dismissed") ? dismissed
                                                                     : reset;
        QCOMPARE(raised.at(0).at(0).toString(), kA);
    }
}

void TestLightControlWorker::firmwareFormatWarnsOnce_data()
{
    addDeliveries();
    QTest::newRow("later turn") << SimulatedBluetoothBackend::Delivery::LaterTurn;
    QTest::newRow("nested") << SimulatedBluetoothBackend::Delivery::Nested;
}

void TestLightControlWorker::firmwareFormatWarnsOnce()
{
    QFETCH(SimulatedBluetoothBackend::Delivery, delivery);
    LogCapture log;
    auto* backend = new CountingBackend;
    backend->setDelivery(delivery);
    SimulatedLightModule* module = backend->addModule(QStringLiteral("PLX-100"), kA);
    // Set before the first request, so both replies carry a version that cannot be decoded.
    module->firmwareVersion = QStringLiteral("V1A");
    LightControlWorker worker(backend);
    QSignalSpy versions(&worker, &LightControlWorker::deviceVersionInfo);
    worker.fetchFirmwareVersion(kA);
    // An unreadable version is still reported, as an empty string, so whoever asked gets an
    // answer. Waiting here makes sure that two separate replies are handled.
    QTRY_COMPARE(versions.size(), 1);
    worker.fetchFirmwareVersion(kA);
    QTRY_COMPARE(versions.size(), 2);
    QCOMPARE(versions.at(0).at(1).toString(), QString());
    QCOMPARE(versions.at(1).at(1).toString(), QString());
    // Two bad replies, one warning: the second is reported through the signal alone.
    QCOMPARE(log.count("Invalid PLX firmware version format"), 1);
}

void TestLightControlWorker::otherServiceIsOnlyLogged()
{
    // The expected line is a debug message, so its category must be switched on. Filter rules hold
    // for the whole process, hence the reset at the end.
    QLoggingCategory::setFilterRules(QStringLiteral("tessara.bluetooth.protocol.debug=true"));
    LogCapture log;
    auto* backend = new CountingBackend;
    LightControlWorker worker(backend);
    QSignalSpy warned(&worker, &LightControlWorker::deviceLowBatteryWarned);
    // Raised straight from the backend, with no module or connection behind it. The bytes are
    // those of the low-battery request that is answered elsewhere, so only the service and
    // characteristic can be the reason for ignoring them.
    emit backend->deviceServiceCharacteristicChanged(kA, QStringLiteral("0000180f-0000-1000-8000-00805f9b34fb"),
                                                     QStringLiteral("00002a19-0000-1000-8000-00805f9b34fb"),
                                                     hex("55 AA 85 00 00 00"));
    QCOMPARE(warned.size(), 0);
    QVERIFY(backend->writtenFrames().isEmpty());
    QVERIFY(backend->calls.isEmpty());
    QCOMPARE(log.count("PLX notification"), 1);
    QLoggingCategory::setFilterRules(QString());
}

void TestLightControlWorker::quickRequestsShareOneConnection_data()
{
    requestsReachTheModule_data();
}

void TestLightControlWorker::quickRequestsShareOneConnection()
{
    QFETCH(SimulatedBluetoothBackend::Delivery, delivery);
    auto* backend = new CountingBackend;
    backend->setDelivery(delivery);
    backend->addModule(QStringLiteral("PLX-100"), kA);
    LightControlWorker worker(backend);
    // With later delivery the second request comes while the connection is still being made, and
    // both frames wait in the queue. With nested delivery the first is already written and the
    // second uses the open connection.
    worker.turnOnOffWhite(kA, 0.5f, false);
    worker.turnOnOffRed(kA, true);
    QTRY_COMPARE(backend->framesTo(kA).size(), 2);
    // One disconnect and one connect serve both requests. The disconnect comes first, before a new
    // connection is opened.
    QCOMPARE(backend->calls, (QStringList{QStringLiteral("disconnect ") + kA, QStringLiteral("connect ") + kA}));
    // White off, then red on: the frames leave in the order in which they were requested.
    QCOMPARE(backend->framesTo(kA).at(0), buildLightFrame(0x00, 0));
    QCOMPARE(backend->framesTo(kA).at(1), buildLightFrame(0x01, 1));
}

void TestLightControlWorker::requestForAnotherLightDropsTheQueue_data()
{
    requestsReachTheModule_data();
}

void TestLightControlWorker::requestForAnotherLightDropsTheQueue()
{
    QFETCH(SimulatedBluetoothBackend::Delivery, delivery);
    auto* backend = new CountingBackend;
    backend->setDelivery(delivery);
    SimulatedLightModule* a = backend->addModule(QStringLiteral("PLX-A"), kA);
    backend->addModule(QStringLiteral("PLX-B"), kB);
    // A answers only later: its frames are still queued when B is asked.
    a->connectOutcome = SimulatedLightModule::ConnectOutcome::Silent;
    LightControlWorker worker(backend);
    QSignalSpy snapshots(&worker, &LightControlWorker::stateSnapshotChanged);
    worker.turnOnOffRed(kA, true);
    // The queue belongs to one address at a time, so this request discards the frame still waiting
    // for A.
    worker.turnOnOffRed(kB, true);
    QTRY_COMPARE(backend->framesTo(kB).size(), 1);
    // A becomes ready after all: its readiness writes nothing.
    emit backend->deviceReady(kA);
    // Runs the event loop briefly, so that a write made on a later turn would be seen by the two
    // checks below.
    QTest::qWait(20);
    // Looks at both sides: what the worker handed to the host, and what the module received.
    QVERIFY(backend->framesTo(kA).isEmpty());
    QVERIFY(a->writtenFrames().isEmpty());
}

void TestLightControlWorker::staleRecordKeepsTheQueuedFrame_data()
{
    requestsReachTheModule_data();
}

void TestLightControlWorker::staleRecordKeepsTheQueuedFrame()
{
    QFETCH(SimulatedBluetoothBackend::Delivery, delivery);
    auto* backend = new CountingBackend;
    backend->setDelivery(delivery);
    SimulatedLightModule* a = backend->addModule(QStringLiteral("PLX-A"), kA);
    backend->addModule(QStringLiteral("PLX-B"), kB);
    a->connectOutcome = SimulatedLightModule::ConnectOutcome::Silent;
    LightControlWorker worker(backend);
    // A's attempt hangs; a request for B leaves A's record behind in the host.
    worker.turnOnOffRed(kA, false);
    // Moves the queue to B and discards A's red-off frame, while A's unfinished attempt stays
    // known to the host.
    worker.turnOnOffRed(kB, false);
    QTRY_COMPARE(backend->framesTo(kB).size(), 1);
    // The user switches meibo on with A: the stale record is reset, and the
    // red light still goes on over the new connection.
    a->connectOutcome = SimulatedLightModule::ConnectOutcome::Succeed;
    // Drops the calls made so far, so that the list below shows only the reconnection to A.
    backend->calls.clear();
    worker.turnOnOffRed(kA, true);
    // Read without a wait, so both calls must be made within turnOnOffRed(). The reset of the old
    // record comes between queuing the frame and the new connection, and must not empty the queue.
    QCOMPARE(backend->calls, (QStringList{QStringLiteral("disconnect ") + kA, QStringLiteral("connect ") + kA}));
    // Exactly one frame: the red-off request discarded earlier must not come back with the new
    // connection.
    QTRY_COMPARE(backend->framesTo(kA).size(), 1);
    QCOMPARE(backend->framesTo(kA).at(0), buildLightFrame(0x01, 1));
    QTRY_VERIFY(a->redOn());
}

void TestLightControlWorker::discoveredLightsAreMerged()
{
    auto* backend = new CountingBackend;
    // A short scan window, so that the end of the scan falls well within the 2000 ms wait below.
    backend->setDiscoveryWindow(50);
    backend->addModule(QStringLiteral("PLX-100"), kA);
    backend->addModule(QStringLiteral("plx-100"), kB);
    backend->addModule(QStringLiteral("Pellix_app"), QStringLiteral("0C:00:00:00:00:0C"));
    backend->addModule(QStringLiteral("Pellix_apps"), QStringLiteral("0D:00:00:00:00:0D"));
    LightControlWorker worker(backend);
    QSignalSpy snapshots(&worker, &LightControlWorker::stateSnapshotChanged);
    QSignalSpy finished(&worker, &LightControlWorker::deviceScanFinished);
    worker.startDiscovery();
    QVERIFY(finished.wait(2000));
    // Snapshots can be raised while the scan is still filling the list, so the last one is taken.
    // Of the four modules, the two whose names fail the filter must be absent.
    const QList<LightDevice> devices = snapshots.last().at(0).value<QList<LightDevice>>();
    QStringList names;
    for (const LightDevice& device : devices)
        names << device.name;
    // Order of discovery is not part of the check. The sort is case-sensitive, so "PLX-100" comes
    // before "Pellix_app", as capital L precedes small e.
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("PLX-100"), QStringLiteral("Pellix_app")}));
    QString printed;
    // The temporary QDebug ends with this statement, so the text is complete when it is searched
    // for the address.
    QDebug(&printed) << devices.value(0);
    QVERIFY(printed.contains(QStringLiteral(",") + devices.value(0).address));
}

void TestLightControlWorker::afterShutdownAReadyDeviceIsDisconnected()
{
    auto* backend = new CountingBackend;
    backend->addModule(QStringLiteral("PLX-100"), kA);
    LightControlWorker worker(backend);
    QSignalSpy snapshots(&worker, &LightControlWorker::stateSnapshotChanged);
    worker.shutdown();
    // Shutdown announces an empty device list once; the later checks for size 1 show that nothing
    // is announced after it.
    QCOMPARE(snapshots.size(), 1);
    QVERIFY(snapshots.at(0).at(0).value<QList<LightDevice>>().isEmpty());
    // Calls made by the shutdown itself are not the subject here, so counting starts afresh.
    backend->calls.clear();
    // A host that still reports a link after the shutdown.
    emit backend->deviceReady(kA);
    // A late ready report is met with a disconnect, made within the emit, so the link is not left
    // open.
    QCOMPARE(backend->calls, QStringList{QStringLiteral("disconnect ") + kA});
    QCOMPARE(snapshots.size(), 1);
    // Requests and discovery are ignored from now on.
    worker.turnOnOffRed(kA, true);
    worker.startDiscovery();
    // Gives ignored requests the chance to show an effect on a later turn; the call list must
    // still hold only the one disconnect.
    QTest::qWait(20);
    QVERIFY(backend->writtenFrames().isEmpty());
    QCOMPARE(backend->calls, QStringList{QStringLiteral("disconnect ") + kA});
    // A second shutdown is allowed and raises no further snapshot.
    worker.shutdown();
    QCOMPARE(snapshots.size(), 1);
}

TESSARA_TEST_MAIN(TestLightControlWorker)

#include "test_light_control_worker.moc"
