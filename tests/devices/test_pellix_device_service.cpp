// The light manager and the Pellix device service over the simulated
// Bluetooth host on the real worker thread, with a scripted binding link.
#include "devices/DeviceBindingLink.h"
#include "devices/LightManager.h"
#include "devices/PellixDevice.h"
#include "devices/PellixDeviceService.h"
#include "devices/bluetooth/SimulatedBluetoothBackend.h"

#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>

using tessara::test::LogCapture;

namespace {

// Drives the light manager and the device service from the test's thread while a simulated host
// works on a worker thread. The factory installed once gives a new manager its own host, and
// init() restarts the shared service, so every test begins with a fresh one. Answers from the
// worker come back as snapshots through the event loop, so checks either run that loop or rely on
// what the service settles within the call. The scripted link supplies the bound address and
// records what the service reports.
const QString kA = QStringLiteral("0A:00:00:00:00:0A");
const QString kB = QStringLiteral("0B:00:00:00:00:0B");

// The simulated host, counting the scans it is asked for.
class CountingBackend : public SimulatedBluetoothBackend
{
public:
    // A host whose shutdown hangs until released.
    void shutdown() override
    {
        // Polls, so the worker stays inside shutdown() until another thread clears the flag; the
        // simulated shutdown runs only afterwards.
        while (hangShutdown.load())
            QThread::msleep(5);
        SimulatedBluetoothBackend::shutdown();
    }
    // Static, so a test can set it without holding the host. It is shared by all hosts and must be
    // false again before the next one shuts down, or that one hangs too.
    static inline std::atomic<bool> hangShutdown{false};
    void startDiscovery() override
    {
        // Counted before the base class acts, so the number is that of requests, not of finished
        // scans.
        ++scans;
        SimulatedBluetoothBackend::startDiscovery();
    }
    // Atomic because the worker's thread increments it while the test's thread reads it.
    std::atomic<int> scans{0};
};

class ScriptedBindingLink : public DeviceBindingLink
{
public:
    QString boundDeviceId(const QString& kind) const override
    {
        return kind == QLatin1String("plx") ? bound : QString();
    }
    // Id and type are joined into one entry, such as kA followed by "|bt", so one list comparison
    // checks values, order and number of calls.
    void reportDeviceConnected(const QString& id, const QString& type) override { reported << id + "|" + type; }
    void resetConnectedReport(const QString& id, const QString& type) override { resets << id + "|" + type; }
    // Changing this announces nothing: a test emits bindingsChanged() itself, or sets it before a
    // scan that is to find the light.
    QString bound;
    QStringList reported;
    QStringList resets;
};

}  // namespace

class TestPellixDeviceService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void managerAnswersFromTheLastSnapshot();
    void destructionEndsTheWorkerThread();
    void workerThatDoesNotStopIsReported();
    void withoutBindingNothingConnects();
    void boundLightConnectsOnceAndReportsItsVersion();
    void bindingChangeMovesToTheOtherLight();
    void leavingLightIsDisconnected();
    void discoveryIfIdleWaitsForScanAndConnection();

private:
    // Runs a step on the host's thread and waits for it.
    void onHost(const std::function<void(CountingBackend*)>& step);
    void scanOnce(PellixDeviceService& service);

    ScriptedBindingLink m_link;
    // Follows the host made last, including one made for a test's own LightManager, and turns null
    // when that host is deleted.
    QPointer<CountingBackend> m_backend;
};

void TestPellixDeviceService::initTestCase()
{
    LightManager::setBackendFactory([this] {
        auto* backend = new CountingBackend;
        // Short enough for a scan to end well inside the 3000 ms that the tests wait.
        backend->setDiscoveryWindow(100);
        backend->addModule(QStringLiteral("PLX-100"), kA);
        backend->addModule(QStringLiteral("PLX-200"), kB);
        // The lower-case name is there to be left out: the scan test expects only the two
        // upper-case ones.
        backend->addModule(QStringLiteral("plx-300"), QStringLiteral("0C:00:00:00:00:0C"));
        m_backend = backend;
        return backend;
    });
}

void TestPellixDeviceService::init()
{
    m_link.bound.clear();
    m_link.reported.clear();
    m_link.resets.clear();
    DeviceBindingLink::registerLink(&m_link);
    // Shutdown comes first so that ensureDevice() builds a new host; otherwise scan counts and
    // connections of an earlier test would carry over.
    PellixDeviceService::instance().shutdown();
    PellixDeviceService::instance().ensureDevice();
    QVERIFY(m_backend);
}

void TestPellixDeviceService::cleanup()
{
    PellixDeviceService::instance().shutdown();
    DeviceBindingLink::registerLink(nullptr);
}

void TestPellixDeviceService::onHost(const std::function<void(CountingBackend*)>& step)
{
    QPointer<CountingBackend> backend = m_backend;
    QVERIFY(backend);
    // Blocks until the step has run, which keeps the referenced step alive for the lambda. It
    // would deadlock if the host lived on the calling thread.
    QVERIFY(QMetaObject::invokeMethod(
        backend.data(), [backend, step] { step(backend.data()); }, Qt::BlockingQueuedConnection));
}

void TestPellixDeviceService::scanOnce(PellixDeviceService& service)
{
    // The spy exists before the scan starts, so the finish signal cannot slip past it.
    QSignalSpy finished(&service, &PellixDeviceService::deviceScanFinished);
    service.startDiscoveryIfIdle();
    QVERIFY(service.isScanning());
    QVERIFY(finished.wait(3000));
    QVERIFY(!service.isScanning());
}

void TestPellixDeviceService::managerAnswersFromTheLastSnapshot()
{
    LightManager manager;
    QSignalSpy changes(&manager, &LightManager::devicesStateChanged);
    // Switching the red light is enough to connect: no separate connect call is made, yet
    // isConnected() turns true below.
    manager.turnOnOffRed(kA, true);
    manager.startDiscovery();
    // The worker has had time to act; without a turn of this thread's loop
    // no snapshot has arrived.
    QThread::msleep(100);
    QVERIFY(!manager.isConnected(kA));
    QVERIFY(manager.devices().isEmpty());
    // Runs the event loop while it waits, which is what lets the queued snapshot in.
    QTRY_VERIFY(manager.isConnected(kA));
    QVERIFY(changes.size() >= 1);
}

void TestPellixDeviceService::destructionEndsTheWorkerThread()
{
    auto manager = std::make_unique<LightManager>();
    QPointer<QThread> thread = manager->workerThread();
    QPointer<CountingBackend> backend = m_backend;
    QVERIFY(thread && thread->isRunning());
    manager->turnOnOffRed(kA, true);
    QTRY_VERIFY(manager->isConnected(kA));
    QElapsedTimer clock;
    clock.start();
    manager.reset();
    // Staying below the limit shows that the destructor returned because the thread ended, not
    // because its wait ran out.
    QVERIFY(clock.elapsed() < LightManager::ShutdownWaitMs);
    QVERIFY(thread.isNull());
    QCoreApplication::processEvents();
    QVERIFY(backend.isNull());  // deleted with the worker on its thread
}

void TestPellixDeviceService::workerThatDoesNotStopIsReported()
{
    LightManager::setShutdownWaitMs(200);
    auto manager = std::make_unique<LightManager>();
    QPointer<QThread> thread = manager->workerThread();
    // Must be set before the manager is reset, since its destructor is what sends the worker into
    // shutdown().
    CountingBackend::hangShutdown = true;
    LogCapture log;
    QElapsedTimer clock;
    clock.start();
    manager.reset();
    QVERIFY(clock.elapsed() >= 200);
    QCOMPARE(log.count(QStringLiteral("Bluetooth worker did not stop during application shutdown")), 1);
    // The thread object is left alive, not deleted under a running thread.
    QVERIFY(thread);
    QVERIFY(thread->isRunning());
    // Lets the worker leave shutdown(). The test then has to wait for the thread before deleting
    // it, as destroying a running QThread aborts the program.
    CountingBackend::hangShutdown = false;
    QVERIFY(thread->wait(3000));
    delete thread.data();
    LightManager::setShutdownWaitMs(0);
}

void TestPellixDeviceService::withoutBindingNothingConnects()
{
    PellixDeviceService& service = PellixDeviceService::instance();
    QSignalSpy connected(&service, &PellixDeviceService::deviceConnected);
    QSignalSpy listed(&service, &PellixDeviceService::discoveredDevicesChanged);
    scanOnce(service);
    QVERIFY(!listed.isEmpty());
    QStringList names;
    for (const LightDevice& device : service.discoveredDevices())
        names << device.name;
    // Sorted because the order of discovery is not what is checked.
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("PLX-100"), QStringLiteral("PLX-200")}));
    QVERIFY(!service.isConnected());
    QVERIFY(!service.isLinkReady());
    QCOMPARE(service.currentDeviceAddress(), QString());
    QCOMPARE(connected.size(), 0);
    // A binding change with no light bound still leaves it unconnected.
    emit m_link.bindingsChanged();
    QCOMPARE(connected.size(), 0);
}

void TestPellixDeviceService::boundLightConnectsOnceAndReportsItsVersion()
{
    m_link.bound = kA;
    PellixDeviceService& service = PellixDeviceService::instance();
    QSignalSpy connected(&service, &PellixDeviceService::deviceConnected);
    QSignalSpy versions(&service, &PellixDeviceService::deviceVersionChanged);
    scanOnce(service);
    QCOMPARE(connected.size(), 1);
    QVERIFY(service.isConnected());
    QCOMPARE(service.currentDeviceAddress(), kA);
    // The firmware request connects to the light; its answer is reported.
    QTRY_COMPARE(versions.size(), 1);
    QCOMPARE(versions.at(0).at(0).toString(), QStringLiteral("V12"));
    QCOMPARE(service.firmwareVersion(), QStringLiteral("V12"));
    QCOMPARE(m_link.reported, QStringList{kA + QStringLiteral("|bt")});
    QTRY_VERIFY(service.isLinkReady());
    // Later snapshots that still hold the light add nothing.
    QSignalSpy finished(&service, &PellixDeviceService::deviceScanFinished);
    // Scans through the device itself, since startDiscoveryIfIdle() starts nothing while a light
    // is connected.
    service.device()->startScan();
    QVERIFY(finished.wait(3000));
    QCOMPARE(connected.size(), 1);
    QCOMPARE(versions.size(), 1);
}

void TestPellixDeviceService::bindingChangeMovesToTheOtherLight()
{
    m_link.bound = kA;
    PellixDeviceService& service = PellixDeviceService::instance();
    QSignalSpy versions(&service, &PellixDeviceService::deviceVersionChanged);
    scanOnce(service);
    QTRY_COMPARE(versions.size(), 1);

    QStringList order;
    connect(&service, &PellixDeviceService::deviceDisconnected, this, [&] { order << QStringLiteral("disconnected"); });
    connect(&service, &PellixDeviceService::deviceConnected, this, [&] { order << QStringLiteral("connected"); });
    m_link.bound = kB;
    emit m_link.bindingsChanged();
    // Compared without a turn of the event loop: the service leaves the old light and takes the
    // new one inside the signal call, in this order.
    QCOMPARE(order, (QStringList{QStringLiteral("disconnected"), QStringLiteral("connected")}));
    QCOMPARE(m_link.resets, QStringList{kA + QStringLiteral("|bt")});
    QCOMPARE(service.currentDeviceAddress(), kB);
    // The old light's version is gone at once; the new one comes later with the second version
    // signal.
    QCOMPARE(service.firmwareVersion(), QString());
    QTRY_COMPARE(versions.size(), 2);
    QCOMPARE(m_link.reported, (QStringList{kA + QStringLiteral("|bt"), kB + QStringLiteral("|bt")}));
    // The lambdas refer to the local list but are tied to the test object, which outlives it, so
    // the connections must end here.
    disconnect(&service, nullptr, this, nullptr);
}

void TestPellixDeviceService::leavingLightIsDisconnected()
{
    m_link.bound = kA;
    PellixDeviceService& service = PellixDeviceService::instance();
    QSignalSpy disconnected(&service, &PellixDeviceService::deviceDisconnected);
    scanOnce(service);
    // The link has to be up before the host can drop it.
    QTRY_VERIFY(service.isLinkReady());
    onHost([](CountingBackend* backend) { backend->dropLink(kA); });
    QTRY_COMPARE(disconnected.size(), 1);
    QVERIFY(!service.isConnected());
    QCOMPARE(service.currentDeviceAddress(), QString());
    QCOMPARE(m_link.resets, QStringList{kA + QStringLiteral("|bt")});
    QVERIFY(service.discoveredDevices().size() == 1);
}

void TestPellixDeviceService::discoveryIfIdleWaitsForScanAndConnection()
{
    PellixDeviceService& service = PellixDeviceService::instance();
    QSignalSpy finished(&service, &PellixDeviceService::deviceScanFinished);
    service.startDiscoveryIfIdle();
    service.startDiscoveryIfIdle();
    QVERIFY(finished.wait(3000));
    QCOMPARE(m_backend->scans.load(), 1);

    m_link.bound = kA;
    // kA is known from the finished scan, so the binding change connects without another one.
    emit m_link.bindingsChanged();
    QVERIFY(service.isConnected());
    service.startDiscoveryIfIdle();
    QVERIFY(!service.isScanning());
    // Gives the worker time to count a scan, so an unchanged count means that none was asked for.
    QTest::qWait(50);
    QCOMPARE(m_backend->scans.load(), 1);
}

TESSARA_TEST_MAIN(TestPellixDeviceService)

#include "test_pellix_device_service.moc"
