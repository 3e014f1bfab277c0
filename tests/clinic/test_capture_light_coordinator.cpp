// The capture light policy against the simulated Bluetooth host on the
// light stack's worker thread, the camera simulator for the mode requests
// and the media tool bar.
#include "modules/clinic/CaptureLightCoordinator.h"

#include "app/CommonMessageBox.h"
#include "devices/DeviceBindingLink.h"
#include "devices/LightManager.h"
#include "devices/PellixDeviceService.h"
#include "devices/bluetooth/SimulatedBluetoothBackend.h"
#include "modules/clinic/ClinicMediaToolHost.h"

#include "support/CameraSimProcess.h"
#include "support/MessageBoxScript.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>

using tessara::test::CameraSimProcess;
using tessara::test::MessageBoxScript;

namespace {

// Ties three places together: the binding for "plx", the module put into the simulated host, and
// the lookup in onHost(). If they differed, the coordinator would look for a device that the host
// does not have.
const QString kLight = QStringLiteral("0A:00:00:00:00:0A");
// Everything of a mode request up to the mode word. modeRequests() cuts it off, so a target that
// ends in "-value=slit" comes out as "slit".
const QString kModePage = QStringLiteral("/cgi-bin/camnet/setusrstatus.cgi?-act=set&-value=");

// The light bound for "plx" and the camera at loopback.
class ScriptedBindingLink : public DeviceBindingLink
{
public:
    QString activeNmbAddress() const override { return CameraSimProcess::ownHost(); }
    // Kinds other than "plx" get an empty id, so nothing else looks bound.
    QString boundDeviceId(const QString& kind) const override
    {
        return kind == QLatin1String("plx") ? kLight : QString();
    }
};

// Runs a pending timer's slot now, so the tests need not sit through delays of up to 8 seconds.
// False means that nothing was scheduled, which makes QVERIFY(fireTimer(...)) a check of the
// schedule as well.
bool fireTimer(QTimer* timer)
{
    if (!timer->isActive())
        return false;
    // Stopped before the slot runs, because the slot or what follows may start the same timer
    // again. Stopping it afterwards would cancel that new delay.
    timer->stop();
    // Called by name because QTimer::timeout takes a private argument and cannot be emitted from
    // outside QTimer. The direct connection means the slot has finished when this returns.
    return QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

}  // namespace

// The tests share one camera process and the light service singleton, so init() and cleanup() have
// to bring both back to a known state. Each coordinator and tool host is local to its test.
class TestCaptureLightCoordinator : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void backOffFunctions();
    void searchesBackOffWhileTheModuleIsAway();
    void activateWithoutModuleSearchesAtOnce();
    void slitToMeiboAndBack();
    void whiteOnInDiffusionTurnsRedOffFirst();
    void radioOffStopsTheSearch();
    void activateTwiceActsOnce();
    void meiboWithoutModuleWarnsAndBlocksCaptures();

private:
    // Runs the step on the backend's own thread and waits for it to end. The steps can therefore
    // capture locals by reference, and the module is not touched from two threads at once. It must
    // not be called from the backend's thread, where the blocking call would deadlock.
    void onHost(const std::function<void(SimulatedBluetoothBackend*, SimulatedLightModule*)>& step);
    bool moduleRed();
    bool moduleWhite();
    QList<QByteArray> moduleFrames();
    QStringList modeRequests();
    // The coordinator activated with the module connected and its link up.
    void activateConnected(CaptureLightCoordinator& light);
    QPushButton* whiteButton(ClinicMediaToolHost& host);

    std::unique_ptr<CameraSimProcess> m_camera;
    ScriptedBindingLink m_link;
    // Set by the backend factory and not owned here. It turns null when the light stack deletes
    // the backend, which onHost() checks before use.
    QPointer<SimulatedBluetoothBackend> m_backend;
    // Read by the factory when a backend is made. A test that wants the module away must clear it
    // before the service is used; later changes have to go through onHost() and the module's own
    // flag.
    bool m_modulePresent = true;
};

void TestCaptureLightCoordinator::initTestCase()
{
    CameraSimProcess::Options options;
    options.fixedPorts = true;
    m_camera = std::make_unique<CameraSimProcess>(options);
    QVERIFY2(m_camera->start(), qPrintable(m_camera->errorString()));
    // A failure in initTestCase() makes Qt Test skip the test functions, so none of them runs
    // against a simulator that listens on some other port.
    QCOMPARE(m_camera->cgiPort(), quint16(80));
    // The factory stays registered for the whole run and may be called again after a shutdown. It
    // reads m_modulePresent at that moment, so each new backend starts from what the current test
    // has chosen.
    LightManager::setBackendFactory([this] {
        auto* backend = new SimulatedBluetoothBackend;
        backend->setDiscoveryWindow(100);
        backend->addModule(QStringLiteral("PLX-100"), kLight)->present = m_modulePresent;
        m_backend = backend;
        return backend;
    });
}

void TestCaptureLightCoordinator::init()
{
    // The cached radio status outlives a single test. Left in place, it would let activate() act
    // on what an earlier test had learned, and the results would depend on the order of the tests.
    resetCachedBluetoothHostStatusForTest();
    DeviceBindingLink::registerLink(&m_link);
    QVERIFY(m_camera->clearRequests());
    m_modulePresent = true;
    // Shut down here as well as in cleanup(), so that a test can still change m_modulePresent
    // before a new backend is built.
    PellixDeviceService::instance().shutdown();
}

void TestCaptureLightCoordinator::cleanup()
{
    PellixDeviceService::instance().shutdown();
    // The link is a member of this object, so its address is withdrawn and does not stay
    // registered after the test.
    DeviceBindingLink::registerLink(nullptr);
}

void TestCaptureLightCoordinator::onHost(
    const std::function<void(SimulatedBluetoothBackend*, SimulatedLightModule*)>& step)
{
    QPointer<SimulatedBluetoothBackend> backend = m_backend;
    // QVERIFY leaves only this helper. After a failure the step has not run and the caller goes
    // on, so moduleRed() would then report false and moduleFrames() an empty list.
    QVERIFY(backend);
    QVERIFY(QMetaObject::invokeMethod(
        backend.data(), [backend, step] { step(backend.data(), backend->module(kLight)); },
        Qt::BlockingQueuedConnection));
}

bool TestCaptureLightCoordinator::moduleRed()
{
    bool on = false;
    onHost([&on](SimulatedBluetoothBackend*, SimulatedLightModule* module) { on = module->redOn(); });
    return on;
}

bool TestCaptureLightCoordinator::moduleWhite()
{
    bool on = false;
    onHost([&on](SimulatedBluetoothBackend*, SimulatedLightModule* module) { on = module->whiteOn(); });
    return on;
}

QList<QByteArray> TestCaptureLightCoordinator::moduleFrames()
{
    QList<QByteArray> frames;
    // The list is copied on the backend's thread. The test then compares its own copy while the
    // module may go on adding frames.
    onHost([&frames](SimulatedBluetoothBackend*, SimulatedLightModule* module) { frames = module->writtenFrames(); });
    return frames;
}

QStringList TestCaptureLightCoordinator::modeRequests()
{
    QStringList modes;
    // The camera logs other requests too. Only the mode page is kept, in order of arrival, so
    // tests can compare the whole sequence of modes.
    for (const QJsonValue& entry : m_camera->requests()) {
        const QString target = entry.toObject().value("target").toString();
        if (target.startsWith(kModePage))
            modes << target.mid(kModePage.size());
    }
    return modes;
}

QPushButton* TestCaptureLightCoordinator::whiteButton(ClinicMediaToolHost& host)
{
    // Found by object name; findChild gives null if the tool bar has no button of that name.
    return host.findChild<QPushButton*>(QStringLiteral("whiteLightButton"));
}

void TestCaptureLightCoordinator::activateConnected(CaptureLightCoordinator& light)
{
    light.activate();
    // The service reports the link first and the coordinator follows, so both are waited for. With
    // the light there, no retry may be pending, and the delay must be back at its first step of
    // 1000 ms for the next loss.
    QTRY_VERIFY(PellixDeviceService::instance().isLinkReady());
    QTRY_VERIFY(light.isLightAvailable());
    QVERIFY(!light.retryTimer()->isActive());
    QCOMPARE(light.reconnectDelay(), 1000);
}

void TestCaptureLightCoordinator::backOffFunctions()
{
    int delay = 0;
    resetLightReconnectDelay(delay);
    QList<int> taken;
    for (int i = 0; i < 6; ++i)
        taken << takeLightReconnectDelay(delay);
    // A take returns the current delay and doubles the stored one up to 8000. From 1000 that gives
    // 1000, 2000, 4000 and 8000, and the last value then repeats.
    QCOMPARE(taken, (QList<int>{1000, 2000, 4000, 8000, 8000, 8000}));
    resetLightReconnectDelay(delay);
    QCOMPARE(delay, 1000);
    // Jumps straight to the cap: the stored delay was 1000, yet the next take returns 8000.
    lightReconnectDelayMax(delay);
    QCOMPARE(takeLightReconnectDelay(delay), 8000);
}

void TestCaptureLightCoordinator::searchesBackOffWhileTheModuleIsAway()
{
    ClinicMediaToolHost host;
    CaptureLightCoordinator light(&host);
    activateConnected(light);

    // The module goes away for good; the radio stays on.
    onHost([](SimulatedBluetoothBackend* backend, SimulatedLightModule* module) {
        // Marked absent before the link drops, and both in one step on the host thread. In the
        // other order a quick search could find the module again.
        module->present = false;
        backend->dropLink(kLight);
    });
    QTRY_VERIFY(!light.isLightAvailable());
    PellixDeviceService& service = PellixDeviceService::instance();
    // The earlier connect had reset the pace, so the first retry after the loss waits 1000 ms. The
    // second 8000 shows that the delay stays at its cap.
    for (int expected : {1000, 2000, 4000, 8000, 8000}) {
        QTRY_VERIFY(light.retryTimer()->isActive());
        QCOMPARE(light.retryTimer()->interval(), expected);
        QVERIFY(fireTimer(light.retryTimer()));
        // Checked without waiting: the timer's slot has to start the search itself.
        QVERIFY(service.isScanning());
        // The search must end before the next pass, since the next retry is scheduled only once a
        // search has found nothing.
        QTRY_VERIFY(!service.isScanning());
    }
    // It comes back: the next search finds it and the pace starts over.
    onHost([](SimulatedBluetoothBackend*, SimulatedLightModule* module) { module->present = true; });
    QTRY_VERIFY(light.retryTimer()->isActive());
    QCOMPARE(light.retryTimer()->interval(), 8000);
    QVERIFY(fireTimer(light.retryTimer()));
    QTRY_VERIFY(light.isLightAvailable());
    QCOMPARE(light.reconnectDelay(), 1000);
    QVERIFY(!light.retryTimer()->isActive());
}

void TestCaptureLightCoordinator::activateWithoutModuleSearchesAtOnce()
{
    m_modulePresent = false;
    ClinicMediaToolHost host;
    CaptureLightCoordinator light(&host);
    PellixDeviceService& service = PellixDeviceService::instance();
    // The radio is known to be on (the light stack has run before).
    QSignalSpy scanned(&service, &PellixDeviceService::deviceScanFinished);
    service.startDiscoveryIfIdle();
    // The spy exists before the search starts, so the end of the scan cannot be missed. After it
    // the host status is known, which lets activate() search directly.
    QVERIFY(scanned.wait(3000));
    QVERIFY(isBluetoothHostStatusKnown());
    light.activate();
    QVERIFY(service.isScanning());
    QVERIFY(!light.retryTimer()->isActive());
    // The search made by activate() already counts as the 1000 ms step, so the first scheduled
    // retry waits 2000 ms.
    for (int expected : {2000, 4000, 8000}) {
        QTRY_VERIFY(light.retryTimer()->isActive());
        QCOMPARE(light.retryTimer()->interval(), expected);
        QVERIFY(fireTimer(light.retryTimer()));
        QVERIFY(service.isScanning());
    }
    QVERIFY(!light.isLightAvailable());
}

void TestCaptureLightCoordinator::slitToMeiboAndBack()
{
    ClinicMediaToolHost host;
    CaptureLightCoordinator light(&host);
    activateConnected(light);
    light.requestIlluminationMode(0);
    QVERIFY(!light.isMeiboLightUnavailable());
    QVERIFY(whiteButton(host)->isEnabled());
    whiteButton(host)->click();
    QTRY_VERIFY(moduleWhite());

    // Entering Meibo mode from slit with the white light on has to swap the lights: white goes
    // off, red comes on, and the white controls are locked.
    light.requestIlluminationMode(2);
    QVERIFY(light.isMeiboMode());
    QVERIFY(!light.isMeiboLightUnavailable());
    QTRY_VERIFY(moduleRed());
    // Not waited for on purpose: once red is seen on, white must already be off, so the off may
    // not trail behind the red light's on.
    QVERIFY(!moduleWhite());
    QVERIFY(!host.isWhiteLightChecked());
    QVERIFY(!host.isWhiteLightSliderEnabled());
    QVERIFY(!host.isWhiteLightButtonEnabled());
    QCOMPARE(whiteButton(host)->toolTip(), QStringLiteral("White light is unavailable in Meibo mode."));
    {
        // A change of language while in Meibo mode: the tip follows, the
        // light's state stays.
        struct Marking : QTranslator
        {
            // Marks only the coordinator's own texts. A null string for other contexts lets Qt
            // fall back to the source text.
            QString translate(const char* context, const char* source, const char*, int) const override
            {
                return qstrcmp(context, "CaptureLightCoordinator") == 0
                           ? QStringLiteral("<%1>").arg(QString::fromUtf8(source))
                           : QString();
            }
            // A translator with no loaded file counts as empty, and Qt sends no language change
            // event for an empty one. Without this override the tool tip would not be asked to
            // follow.
            bool isEmpty() const override { return false; }
        } marking;
        QCoreApplication::installTranslator(&marking);
        QTRY_COMPARE(whiteButton(host)->toolTip(), QStringLiteral("<White light is unavailable in Meibo mode.>"));
        QCoreApplication::removeTranslator(&marking);
        QTRY_COMPARE(whiteButton(host)->toolTip(), QStringLiteral("White light is unavailable in Meibo mode."));
        QVERIFY(!host.isWhiteLightButtonEnabled());
        QVERIFY(!host.isWhiteLightChecked());
    }

    light.requestIlluminationMode(0);
    QTRY_VERIFY(!moduleRed());
    // Gives a late white-on frame time to arrive. The white light that was on before Meibo mode
    // must not come back by itself, and an immediate check could pass too early.
    QTest::qWait(50);
    QVERIFY(!moduleWhite());
    QVERIFY(!host.isWhiteLightChecked());
    QVERIFY(host.isWhiteLightButtonEnabled());
    QCOMPARE(whiteButton(host)->toolTip(), QString());
    // "diffusion" comes from activate(); the requests 0, 2 and 0 then give "slit", "ir" and
    // "slit". The change of language in between sends nothing.
    QTRY_COMPARE(modeRequests(), (QStringList{"diffusion", "slit", "ir", "slit"}));
}

void TestCaptureLightCoordinator::whiteOnInDiffusionTurnsRedOffFirst()
{
    ClinicMediaToolHost host;
    CaptureLightCoordinator light(&host);
    activateConnected(light);
    QCOMPARE(light.mode(), QStringLiteral("diffusion"));
    // The connect itself writes frames. They are awaited and given 50 ms to settle, so that the
    // count taken next holds them all and the click accounts for exactly two more.
    QTRY_VERIFY(!moduleFrames().isEmpty());
    QTest::qWait(50);
    const qsizetype before = moduleFrames().size();
    QCOMPARE(host.whiteLightLevel(), 0.5f);
    whiteButton(host)->click();
    QTRY_COMPARE(moduleFrames().size(), before + 2);
    const QList<QByteArray> frames = moduleFrames().mid(before);
    // Order matters here: the red-off frame goes out before the white-on frame. The level byte of
    // the second is 50, from the slider's 0.5 taken as a percentage.
    QCOMPARE(frames.at(0), buildLightFrame(0x01, 0));
    QCOMPARE(frames.at(1), buildLightFrame(0x00, 1, QByteArray(1, char(50))));
    QVERIFY(moduleWhite());
    QVERIFY(host.isWhiteLightSliderEnabled());
}

void TestCaptureLightCoordinator::radioOffStopsTheSearch()
{
    m_modulePresent = false;
    ClinicMediaToolHost host;
    CaptureLightCoordinator light(&host);
    PellixDeviceService& service = PellixDeviceService::instance();
    light.activate();
    // A retry has to be pending first, otherwise switching the radio off would have nothing to
    // stop.
    QTRY_VERIFY(light.retryTimer()->isActive());

    onHost([](SimulatedBluetoothBackend* backend, SimulatedLightModule*) {
        backend->setRadio(BluetoothHostStatus::Off);
    });
    QTRY_VERIFY(!light.retryTimer()->isActive());
    // Leaves time for a search that was still ending to schedule a retry again, which it must not
    // do while the radio is off.
    QTest::qWait(100);
    QVERIFY(!light.retryTimer()->isActive());
    QVERIFY(!service.isScanning());
    QVERIFY(!host.isWhiteLightButtonEnabled());

    // The radio on again: a search at once, and the pace from the start.
    onHost([](SimulatedBluetoothBackend* backend, SimulatedLightModule*) {
        backend->setRadio(BluetoothHostStatus::On);
    });
    // Accepts a running search or a pending retry, since the poll may catch either state.
    QTRY_VERIFY(light.retryTimer()->isActive() || service.isScanning());
    QCOMPARE(light.reconnectDelay(), 1000);

    // A status that the host has never learned keeps searching, slowly.
    QTRY_VERIFY(!service.isScanning());
    // Stopped by hand so that an active timer further down can only come from the signal emitted
    // next.
    light.retryTimer()->stop();
    resetCachedBluetoothHostStatusForTest();
    // The same Off that ended the search above, but now with no cached status. It schedules a
    // retry at the 8000 ms cap, and the slot runs within the emit, so the timer is checked at
    // once.
    emit service.hostStatusChanged(BluetoothHostStatus::Off);
    QVERIFY(light.retryTimer()->isActive());
    QCOMPARE(light.retryTimer()->interval(), 8000);
}

void TestCaptureLightCoordinator::activateTwiceActsOnce()
{
    ClinicMediaToolHost host;
    CaptureLightCoordinator light(&host);
    light.activate();
    light.activate();
    QVERIFY(light.isActive());
    QTRY_COMPARE(modeRequests(), QStringList{"diffusion"});
    // Time for a second "diffusion" to reach the camera, had the repeated activate() sent one.
    QTest::qWait(200);
    QCOMPARE(modeRequests(), QStringList{"diffusion"});
    light.deactivate();
    light.deactivate();
    QVERIFY(!light.isActive());
    // Inactive: mode requests are ignored.
    light.requestIlluminationMode(0);
    QCOMPARE(light.mode(), QStringLiteral("diffusion"));
}

void TestCaptureLightCoordinator::meiboWithoutModuleWarnsAndBlocksCaptures()
{
    m_modulePresent = false;
    ClinicMediaToolHost host;
    CaptureLightCoordinator light(&host);
    // The tool host asks this function before a capture. The blocker and the warning are connected
    // by hand here, as the test has no page around the host.
    host.setCaptureBlocker([&light] { return light.isMeiboLightUnavailable(); });
    QObject::connect(&host, &ClinicMediaToolHost::captureBlocked, &light,
                     &CaptureLightCoordinator::showLightUnavailableWarning);
    QSignalSpy blocked(&host, &ClinicMediaToolHost::captureBlocked);
    QSignalSpy captures(&host, &ClinicMediaToolHost::captureImageRequested);
    MessageBoxScript boxes;
    // Two answers for the two boxes expected: one on entering Meibo mode, one on the blocked
    // capture. They are queued first because the boxes open inside the calls below.
    boxes.answer(CommonMessageBox::AcceptButton).answer(CommonMessageBox::AcceptButton);
    light.activate();
    // A missing module alone blocks nothing; it matters only in Meibo mode, which needs the red
    // light.
    QVERIFY(!light.isMeiboLightUnavailable());

    light.requestIlluminationMode(2);
    QVERIFY(light.isMeiboLightUnavailable());
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes().at(0).title, QStringLiteral("PLX-100 Unavailable"));
    QCOMPARE(boxes.boxes().at(0).lines,
             QStringList{QStringLiteral("Failed to connect to the PLX-100 lighting module. The infrared light cannot "
                                        "be turned on. Please turn on the PLX-100 and select Meibo mode again.")});
    // Meibo again is no change: no second box.
    light.requestIlluminationMode(2);
    QCOMPARE(boxes.boxes().size(), 1);
    // The mode still reaches the camera.
    QTRY_COMPARE(modeRequests(), (QStringList{"diffusion", "ir", "ir"}));

    // A blocked request gives captureBlocked in place of captureImageRequested, and the connected
    // slot then opens the second box.
    host.requestCaptureImage();
    QCOMPARE(blocked.size(), 1);
    QCOMPARE(captures.size(), 0);
    QCOMPARE(boxes.boxes().size(), 2);

    // Leaving Meibo mode lifts the block although the module is still away.
    light.requestIlluminationMode(0);
    QVERIFY(!light.isMeiboLightUnavailable());
    host.requestCaptureImage();
    QCOMPARE(captures.size(), 1);
    QCOMPARE(boxes.unexpected(), 0);
}

TESSARA_TEST_MAIN(TestCaptureLightCoordinator)

#include "test_capture_light_coordinator.moc"
