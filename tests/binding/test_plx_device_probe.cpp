// The light-module probe and the merged device probes over the simulated
// Bluetooth host on the light stack's real worker thread, with a scripted
// binding link and the camera simulator as the camera on the USB link.
#include "modules/binding/DeviceProbeService.h"
#include "modules/binding/NmbDeviceProbe.h"
#include "modules/binding/PlxDeviceProbe.h"

#include "devices/DeviceBindingLink.h"
#include "devices/LightManager.h"
#include "devices/PellixDeviceService.h"
#include "devices/bluetooth/SimulatedBluetoothBackend.h"

#include "BindingTestCameras.h"
#include "support/TestMain.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <atomic>

using bindingtest::addressOf;
using bindingtest::setCameraAddresses;
using bindingtest::setDeviceInfo;
using tessara::test::CameraSimProcess;

namespace {

const QString kA = QStringLiteral("0A:00:00:00:00:0A");
const QString kB = QStringLiteral("0B:00:00:00:00:0B");
// Never added to the simulated host, so a binding to it keeps every scan unsuccessful and drives
// the back-off.
const QString kMissing = QStringLiteral("0F:00:00:00:00:0F");
const QString kCameraMac = QStringLiteral("A4:5E:60:C2:10:01");
// Real waits are the back-off divided by this.
constexpr int kDivisor = 20;

// Counts the scans asked for, then lets the simulation carry them out. A request made with the
// radio off counts too.
class CountingBackend : public SimulatedBluetoothBackend
{
public:
    void startDiscovery() override
    {
        ++scans;
        SimulatedBluetoothBackend::startDiscovery();
    }
    // Atomic because scans are started on the Bluetooth thread and the count is read on the test's
    // thread.
    std::atomic<int> scans{0};
};

// Answers with `bound` for the kind "plx" and with an empty id for other kinds. Assigning `bound`
// tells nobody, so the cases emit bindingsChanged themselves.
class ScriptedBindingLink : public DeviceBindingLink
{
public:
    QString boundDeviceId(const QString& kind) const override
    {
        return kind == QLatin1String("plx") ? bound : QString();
    }
    QString bound;
};

}  // namespace

// The light stack is a process-wide singleton, so init() rebuilds it for each case and cleanup()
// takes it down. Work started by the probes runs on another thread, hence the waits instead of
// direct checks.
class TestPlxDeviceProbe : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void recordsOfTheDiscoveredModules();
    void listsWhatTheStackFound();
    void withoutBindingOneScanAtStart();
    void boundMissingModuleBacksOff();
    void connectedModuleEndsTheRetries();
    void radioOffStopsRetriesAndRadioOnScansAtOnce();
    void serviceMergesCameraFirstAndSuppressesEqualLists();

private:
    void onHost(const std::function<void(CountingBackend*)>& step);
    // Without a backend the result is -1, which no expected count can equal.
    int scans() const { return m_backend ? m_backend->scans.load() : -1; }
    // The scheduled back-off each time a scan ends, as the probe leaves it.
    QList<int> delaysAfterScans(PlxDeviceProbe& probe, int count);

    ScriptedBindingLink m_link;
    // Points at the backend the factory made last and does not own it. The QPointer turns null
    // when the stack deletes the object.
    QPointer<CountingBackend> m_backend;
    CameraSimProcess m_camera;
};

void TestPlxDeviceProbe::initTestCase()
{
    // The factory may run once per case, and it captures this object, so cleanupTestCase() has to
    // replace it. The 20 ms discovery window keeps scans short next to the divided back-offs.
    LightManager::setBackendFactory([this] {
        auto* backend = new CountingBackend;
        backend->setDiscoveryWindow(20);
        backend->addModule(QStringLiteral("PLX-A"), kA);
        backend->addModule(QStringLiteral("PLX-B"), kB);
        m_backend = backend;
        return backend;
    });
    QVERIFY2(m_camera.start(), qPrintable(m_camera.errorString()));
}

// The link is registered before the device is made, and shutting down first makes the stack call
// the factory again, so the scan count starts from zero. With both camera addresses empty, light
// cases involve no camera.
void TestPlxDeviceProbe::init()
{
    m_link.bound.clear();
    DeviceBindingLink::registerLink(&m_link);
    // Without this a status cached by an earlier case would satisfy the wait for a known status in
    // the radio case too soon.
    resetCachedBluetoothHostStatusForTest();
    PellixDeviceService::instance().shutdown();
    PellixDeviceService::instance().ensureDevice();
    QVERIFY(m_backend);
    setCameraAddresses(QString(), QString());
}

void TestPlxDeviceProbe::cleanup()
{
    PellixDeviceService::instance().shutdown();
    DeviceBindingLink::registerLink(nullptr);
}

void TestPlxDeviceProbe::cleanupTestCase()
{
    m_camera.stop();
    LightManager::setBackendFactory({});
}

// Runs the step on the backend's own thread and returns when it is done. The blocking connection
// would deadlock if called from that thread. A failed check leaves this helper but not the case
// that called it.
void TestPlxDeviceProbe::onHost(const std::function<void(CountingBackend*)>& step)
{
    QPointer<CountingBackend> backend = m_backend;
    QVERIFY(backend);
    QVERIFY(QMetaObject::invokeMethod(
        backend.data(), [backend, step] { step(backend.data()); }, Qt::BlockingQueuedConnection));
}

// Collects the delay set after each of the next `count` scan ends. The probe must have been
// started before, since slots run in the order they were connected.
QList<int> TestPlxDeviceProbe::delaysAfterScans(PlxDeviceProbe& probe, int count)
{
    QList<int> delays;
    // Connected after the probe's own handler, so it sees what the probe left.
    const QMetaObject::Connection seen = connect(&PellixDeviceService::instance(),
                                                 &PellixDeviceService::deviceScanFinished, this,
                                                 [&] { delays << probe.scheduledRetryDelay(); });
    // On a timeout the short list is returned, and the caller's comparison then fails on it.
    if (!QTest::qWaitFor([&] { return delays.size() >= count; }, 10000))
        qWarning("only %d scans ended", int(delays.size()));
    // The lambda refers to locals of this function, so the connection must not outlive it.
    disconnect(seen);
    return delays;
}

void TestPlxDeviceProbe::recordsOfTheDiscoveredModules()
{
    // Three finds give two records. The nameless one is called "PLX-100", the one without an
    // address is left out, and the third is the connected module, so it alone gets the firmware
    // version.
    const QList<LightDevice> found{{QString(), kA}, {QStringLiteral("PLX-B"), QString()},
                                   {QStringLiteral("PLX-C"), kB}};
    const QList<ProbedDevice> records = PlxDeviceProbe::recordsFor(found, kB, QStringLiteral("1.2.3"));
    QCOMPARE(records.size(), qsizetype(2));
    QCOMPARE(records[0].ssid, QStringLiteral("PLX-100"));
    QCOMPARE(records[0].deviceId, kA);
    QCOMPARE(records[0].address, kA);
    QCOMPARE(records[0].kind, 1);
    QCOMPARE(records[0].model, QStringLiteral("PLX-100"));
    QCOMPARE(records[0].connType, QStringLiteral("bt"));
    QCOMPARE(records[0].bindState, QStringLiteral("unbound"));
    QVERIFY(records[0].identified && records[0].online && !records[0].temporaryId);
    QVERIFY(records[0].version.isEmpty());
    QCOMPARE(records[1].ssid, QStringLiteral("PLX-C"));
    QCOMPARE(records[1].version, QStringLiteral("1.2.3"));
}

void TestPlxDeviceProbe::listsWhatTheStackFound()
{
    PlxDeviceProbe probe(&m_link);
    QSignalSpy changed(&probe, &PlxDeviceProbe::devicesChanged);
    probe.start();
    QVERIFY(QTest::qWaitFor([&] { return probe.devices().size() == 2; }, 5000));
    const QList<ProbedDevice> devices = probe.devices();
    QStringList names{devices[0].ssid, devices[1].ssid};
    // The order in which modules are found is not part of the check.
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("PLX-A"), QStringLiteral("PLX-B")}));
    const int changes = changed.count();
    // A second scan that finds the same modules signals nothing.
    QSignalSpy finished(&PellixDeviceService::instance(), &PellixDeviceService::deviceScanFinished);
    // The spy is to see the end of a fresh scan, so the scan begun by start() has to be over
    // before another is requested.
    QVERIFY(QTest::qWaitFor([] { return !PellixDeviceService::instance().isScanning(); }, 3000));
    PellixDeviceService::instance().startDiscoveryIfIdle();
    QVERIFY(finished.wait(3000));
    QCOMPARE(changed.count(), changes);

    // The list outlives stop.
    probe.stop();
    QCOMPARE(probe.devices().size(), qsizetype(2));
}

void TestPlxDeviceProbe::withoutBindingOneScanAtStart()
{
    PlxDeviceProbe probe(&m_link);
    probe.setRetryDelayDivisor(kDivisor);
    probe.start();
    // The scan runs on the Bluetooth thread.
    QVERIFY(QTest::qWaitFor([&] { return scans() == 1; }, 3000));
    // 1200 / 20 * 8 is 480 ms, far longer than the 50 ms of a first back-off, so a wrongly
    // scheduled retry would show in the count. A scheduled delay of -1 means none is pending.
    QTest::qWait(1200 / kDivisor * 8);
    QCOMPARE(scans(), 1);
    QCOMPARE(probe.scheduledRetryDelay(), -1);
}

void TestPlxDeviceProbe::boundMissingModuleBacksOff()
{
    m_link.bound = kMissing;
    emit m_link.bindingsChanged();
    PlxDeviceProbe probe(&m_link);
    probe.setRetryDelayDivisor(kDivisor);
    probe.start();
    // The scan runs on the Bluetooth thread.
    QVERIFY(QTest::qWaitFor([&] { return scans() == 1; }, 3000));
    // The delay doubles from 1000 ms and stays at 8000 ms. The fifth scan has just ended and its
    // retry is 400 real ms away, so the scan count below is exactly 5.
    QCOMPARE(delaysAfterScans(probe, 5), (QList<int>{1000, 2000, 4000, 8000, 8000}));
    QCOMPARE(scans(), 5);

    // Stopping ends the retries.
    probe.stop();
    QCOMPARE(probe.scheduledRetryDelay(), -1);
    // 800 ms, twice the longest divided back-off.
    QTest::qWait(8000 / kDivisor * 2);
    QCOMPARE(scans(), 5);
}

void TestPlxDeviceProbe::connectedModuleEndsTheRetries()
{
    // This module exists on the host, so the stack finds and connects it. The scans needed for
    // that are not fixed, which is why the count is taken afterwards and merely has to stand
    // still.
    m_link.bound = kA;
    emit m_link.bindingsChanged();
    PlxDeviceProbe probe(&m_link);
    probe.setRetryDelayDivisor(kDivisor);
    probe.start();
    QVERIFY(QTest::qWaitFor([] { return PellixDeviceService::instance().isConnected(); }, 5000));
    QCOMPARE(probe.scheduledRetryDelay(), -1);
    const int scansNow = scans();
    QTest::qWait(4000 / kDivisor * 2);
    QCOMPARE(scans(), scansNow);
}

void TestPlxDeviceProbe::radioOffStopsRetriesAndRadioOnScansAtOnce()
{
    m_link.bound = kMissing;
    emit m_link.bindingsChanged();
    QSignalSpy host(&PellixDeviceService::instance(), &PellixDeviceService::hostStatusChanged);
    onHost([](CountingBackend* backend) { backend->setRadio(BluetoothHostStatus::Off); });
    // The radio status travels from the Bluetooth thread, so it is awaited before the cached value
    // is read.
    QVERIFY(QTest::qWaitFor([] { return isBluetoothHostStatusKnown(); }, 3000));
    QCOMPARE(cachedBluetoothHostStatus(), BluetoothHostStatus::Off);

    PlxDeviceProbe probe(&m_link);
    probe.setRetryDelayDivisor(kDivisor);
    probe.start();
    // The scan at start is still asked for, and ends at once.
    QVERIFY(QTest::qWaitFor([&] { return scans() == 1 && !PellixDeviceService::instance().isScanning(); }, 3000));
    const int atStart = scans();
    QTest::qWait(8000 / kDivisor * 2);
    // The bound module is missing here too, which would normally schedule a retry; with the radio
    // off none is.
    QCOMPARE(probe.scheduledRetryDelay(), -1);
    QCOMPARE(scans(), atStart);

    // The radio comes on: a scan at once, then the back-off from 1000 ms.
    onHost([](CountingBackend* backend) { backend->setRadio(BluetoothHostStatus::On); });
    // The limit is 200 ms, and the scan has to come from the radio change, as no retry was
    // pending.
    QVERIFY(QTest::qWaitFor([&] { return scans() == atStart + 1; }, 1000 / kDivisor * 4));
    QCOMPARE(delaysAfterScans(probe, 2), (QList<int>{1000, 2000}));
}

void TestPlxDeviceProbe::serviceMergesCameraFirstAndSuppressesEqualLists()
{
    QVERIFY(setDeviceInfo(m_camera, QJsonObject{{QStringLiteral("macid"), kCameraMac.toLower()},
                                                {QStringLiteral("sn"), QStringLiteral("SN-CAM")}}));
    setCameraAddresses(addressOf(m_camera), QString());
    DeviceProbeService service(&m_link);
    // Polling every 50 ms puts several polls into the 400 ms of silence checked below.
    service.nmbProbe()->setPollInterval(50);
    service.setExpectedNmbDeviceId(QStringLiteral(" a4:5e:60:c2:10:01 "));
    QCOMPARE(service.nmbProbe()->expectedDeviceId(), kCameraMac);
    QSignalSpy changed(&service, &DeviceProbeService::devicesChanged);
    service.start();
    // One camera and the two simulated modules. The camera has kind 0 and stands first, whichever
    // probe reported first.
    QVERIFY(QTest::qWaitFor([&] { return service.devices().size() == 3; }, 5000));
    const QList<ProbedDevice> devices = service.devices();
    QCOMPARE(devices[0].kind, 0);
    QCOMPARE(devices[0].deviceId, kCameraMac);
    QCOMPARE(devices[1].kind, 1);
    QCOMPARE(devices[2].kind, 1);

    // Polls that find the same devices signal nothing.
    const int changes = changed.count();
    QTest::qWait(400);
    QCOMPARE(changed.count(), changes);

    // Stopped, the camera leaves at once; the light modules stay.
    service.stop();
    QCOMPARE(service.devices().size(), qsizetype(2));
    QCOMPARE(service.devices()[0].kind, 1);
    // Dropping the camera gives a single signal for the merged list, although two probes were
    // stopped.
    QCOMPARE(changed.count(), changes + 1);
}

TESSARA_TEST_MAIN(TestPlxDeviceProbe)
#include "test_plx_device_probe.moc"
