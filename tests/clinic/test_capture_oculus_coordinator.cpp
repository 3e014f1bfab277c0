/*
 * Checks against a simulated camera that the coordinator brings the camera's direction sensor in
 * line with the user_is_osod_auto setting and passes the reported eye on to the media tool host.
 * After start() the coordinator asks for the sensor's state, switches it on or off where it
 * differs from the setting, and with the setting on polls the direction once a second. The tests
 * that start a coordinator first write the setting and prepare the camera's answers, then look at
 * the request log, the timers or the host's eye code. One camera process serves them all, so
 * init() clears its scripts and its log before each test.
 */
#include "modules/clinic/CaptureOculusCoordinator.h"

#include "app/AppSettings.h"
#include "devices/CaptureOculusAutoService.h"
#include "devices/DeviceBindingLink.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "modules/clinic/ClinicNavigationRules.h"

#include "support/CameraSimProcess.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

using tessara::test::CameraSimProcess;

namespace {

class CameraAtLoopback : public DeviceBindingLink
{
public:
    QString activeNmbAddress() const override { return CameraSimProcess::ownHost(); }
};

const QString Cgi = QStringLiteral("/cgi-bin/camnet/");
const QString GetDevice = Cgi + QStringLiteral("getdirectiondev.cgi");
// The target as the camera logs it: the value follows the page after "&" with no "?", so it
// belongs to the path. Tests compare against this full form.
const QString SetOn = Cgi + QStringLiteral("setdirectiondev.cgi&-value=on");
const QString SetOff = Cgi + QStringLiteral("setdirectiondev.cgi&-value=off");
const QString Direction = Cgi + QStringLiteral("getdirectionstatus.cgi");
// The camera reads the value after ".cgi&" like a query; its scripts match
// the page alone.
const QString SetRoute = Cgi + QStringLiteral("setdirectiondev.cgi");

// Builds a reply for the camera's script(). A status other than 200 makes it a failed request, as
// in text("busy", 500).
QJsonObject text(const QString& body, int status = 200)
{
    return QJsonObject{{"status", status}, {"body", body}};
}

}  // namespace

class TestCaptureOculusCoordinator : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void eyeSideAndReplyFunctions_data();
    void eyeSideAndReplyFunctions();
    void setPageArrivesAsAPath();
    void deviceFollowsTheSetting_data();
    void deviceFollowsTheSetting();
    void directionReachesToolHostAndSignal_data();
    void directionReachesToolHostAndSignal();
    void boxFollowsTheCamerasSide_data();
    void boxFollowsTheCamerasSide();
    void stopCancelsARetry();
    void secondStartSendsNothing();

private:
    // The targets of all logged requests in order of arrival. Comparing the whole list also
    // catches requests that should not have been sent.
    QStringList targets();
    std::unique_ptr<CameraSimProcess> m_camera;
    // Registered by address in init() and withdrawn in cleanup(), so it has to live as long as the
    // test object.
    CameraAtLoopback m_link;
};

void TestCaptureOculusCoordinator::initTestCase()
{
    CameraSimProcess::Options options;
    options.fixedPorts = true;
    m_camera = std::make_unique<CameraSimProcess>(options);
    QVERIFY2(m_camera->start(), qPrintable(m_camera->errorString()));
    QCOMPARE(m_camera->cgiPort(), quint16(80));
}

void TestCaptureOculusCoordinator::init()
{
    DeviceBindingLink::registerLink(&m_link);
    // Scripts given with a count of -1 do not run out, so one left from an earlier test would go
    // on answering in the next.
    QVERIFY(m_camera->command(QJsonObject{{"cmd", "clearScripts"}}).value("ok").toBool());
    QVERIFY(m_camera->clearRequests());
}

void TestCaptureOculusCoordinator::cleanup()
{
    DeviceBindingLink::registerLink(nullptr);
}

QStringList TestCaptureOculusCoordinator::targets()
{
    QStringList list;
    for (const QJsonValue& entry : m_camera->requests())
        list.append(entry.toObject().value("target").toString());
    return list;
}

void TestCaptureOculusCoordinator::eyeSideAndReplyFunctions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("side");
    QTest::addColumn<bool>("success");
    // Right gives OS and left gives OD, whatever the case of the letters. The coordinator tests
    // below rely on the same mapping.
    QTest::newRow("right") << "right" << "OS" << false;
    QTest::newRow("RIGHT") << "RIGHT" << "OS" << false;
    QTest::newRow("left") << "Left" << "OD" << false;
    // With both words present right wins, even though left comes first in the text.
    QTest::newRow("both") << "left right" << "OS" << false;
    QTest::newRow("neither") << "up" << "" << false;
    // The word may stand anywhere in the reply and in any case, so "set SUCCESS" counts just as
    // the plain "success" does.
    QTest::newRow("SUCCESS") << "set SUCCESS" << "" << true;
}

void TestCaptureOculusCoordinator::eyeSideAndReplyFunctions()
{
    QFETCH(QString, text);
    QFETCH(QString, side);
    QFETCH(bool, success);
    QCOMPARE(eyeSideFromDirection(text), side);
    QCOMPARE(replyReportsSuccess(text), success);
}

// Tests the service alone, without a coordinator, to pin down the exact form of the request on the
// wire.
void TestCaptureOculusCoordinator::setPageArrivesAsAPath()
{
    // Scripted for the page without its value, while the log below shows the full target with
    // "&-value=on".
    QVERIFY(m_camera->script(SetRoute, text("success"), 1, "cgi"));
    CaptureOculusAutoService service;
    QSignalSpy done(&service, &CaptureOculusAutoService::directionDeviceSetCompleted);
    service.setDirectionDevice(true);
    QVERIFY(done.wait(6000));
    QCOMPARE(done.at(0).at(0).toBool(), true);
    QCOMPARE(done.at(0).at(1).toString(), QStringLiteral("success"));
    const QJsonObject request = m_camera->requests().at(0).toObject();
    // Sent as the path itself: no "?" and no "-act=set".
    QCOMPARE(request.value("target").toString(), SetOn);
    // The camera page is called without credentials.
    QVERIFY(!request.value("headers").toObject().contains("authorization"));
}

void TestCaptureOculusCoordinator::deviceFollowsTheSetting_data()
{
    QTest::addColumn<bool>("autoOn");
    QTest::addColumn<QString>("device");     // the camera's answer to the state page
    QTest::addColumn<int>("failedSets");     // set replies that fail before one succeeds
    QTest::addColumn<QStringList>("sent");   // every request within 1500 ms, in order
    QTest::addColumn<bool>("polling");

    // The state page says on while the setting says off, so one switch-off is sent and no
    // direction is ever asked for.
    QTest::newRow("auto off, device on: one off, poll stopped")
        << false << "on" << 0 << QStringList{GetDevice, SetOff} << false;
    // Within 1500 ms the direction is asked for right after the switch-on and again about 1000 ms
    // later. The next poll would come at about 2000 ms, outside the window, hence two entries.
    QTest::newRow("auto on, device off: on, direction at once, then each second")
        << true << "off" << 0 << QStringList{GetDevice, SetOn, Direction, Direction} << true;
    // The sensor is already on, so no set request is sent and polling starts straight from the
    // state reply.
    QTest::newRow("auto on, device on: direction polled")
        << true << "on" << 0 << QStringList{GetDevice, Direction, Direction} << true;
    QTest::newRow("auto off, device off: nothing more")
        << false << "off" << 0 << QStringList{GetDevice} << false;
    // Five failures are prepared but only one is used: a failed switch-off is left alone, in
    // contrast to the failed switch-on in the next row.
    QTest::newRow("a failed off is not repeated")
        << false << "on" << 5 << QStringList{GetDevice, SetOff} << false;
    // The first switch-on fails at once and is sent again about 1000 ms later. That one succeeds
    // and is followed by one direction request; the next would fall outside the 1500 ms.
    QTest::newRow("a failed on is repeated each second")
        << true << "off" << 1 << QStringList{GetDevice, SetOn, SetOn, Direction} << true;
}

void TestCaptureOculusCoordinator::deviceFollowsTheSetting()
{
    QFETCH(bool, autoOn);
    QFETCH(QString, device);
    QFETCH(int, failedSets);
    QFETCH(QStringList, sent);
    QFETCH(bool, polling);

    AppSettings::instance().setValue(QStringLiteral("user_is_osod_auto"), autoOn);
    QVERIFY(m_camera->script(GetDevice, text(device), -1, "cgi"));
    // Replies for one page are used up in the order they were scripted, so the failures must come
    // before the endless success. With failedSets at 1 the first set request gets a 500 and the
    // second gets "success".
    if (failedSets > 0)
        QVERIFY(m_camera->script(SetRoute, text("busy", 500), failedSets, "cgi"));
    QVERIFY(m_camera->script(SetRoute, text("success"), -1, "cgi"));
    QVERIFY(m_camera->script(Direction, text("left"), -1, "cgi"));

    ClinicMediaToolHost host;
    CaptureOculusCoordinator coordinator(&host);
    coordinator.start();
    // Halfway between the first and second tick of the one-second timers, which leaves about 500
    // ms of slack on either side for a slow machine.
    QTest::qWait(1500);
    QCOMPARE(targets(), sent);
    // Read before stop(), so that it shows what the coordinator chose by itself.
    QCOMPARE(coordinator.pollTimer()->isActive(), polling);
    QCOMPARE(coordinator.pollTimer()->interval(), 1000);
    QCOMPARE(coordinator.retryTimer()->interval(), 1000);
    // The poll repeats, while a retry fires once and has to be started again after another
    // failure.
    QVERIFY(coordinator.retryTimer()->isSingleShot());
    coordinator.stop();
}

void TestCaptureOculusCoordinator::directionReachesToolHostAndSignal_data()
{
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("side");
    QTest::newRow("RIGHT") << "RIGHT" << "OS";
    QTest::newRow("left") << "left" << "OD";
    QTest::newRow("both words") << "right,left" << "OS";
    QTest::newRow("neither") << "level" << "";
}

void TestCaptureOculusCoordinator::directionReachesToolHostAndSignal()
{
    QFETCH(QString, direction);
    QFETCH(QString, side);
    AppSettings::instance().setValue(QStringLiteral("user_is_osod_auto"), true);
    QVERIFY(m_camera->script(GetDevice, text("on"), -1, "cgi"));
    QVERIFY(m_camera->script(Direction, text(direction), -1, "cgi"));

    ClinicMediaToolHost host;
    ClinicMediaToolState live;
    live.mode = ClinicMediaToolLive;
    host.applyToolState(live);
    // A code that no row expects. The comparison below can then pass only if the coordinator has
    // really written to the host, also in the row where the direction names no side.
    host.setAutoOculusCode(QStringLiteral("unset"));
    CaptureOculusCoordinator coordinator(&host);
    QSignalSpy changed(&coordinator, &CaptureOculusCoordinator::oculusChanged);
    coordinator.start();
    // The manual choice is locked while the sensor decides.
    QVERIFY(!host.findChild<QComboBox*>("oculusCombobox")->isEnabled());
    // The signal is expected in all rows, so a direction that names neither side has to be
    // announced as well.
    QVERIFY(changed.wait(6000));
    QCOMPARE(changed.at(0).at(0).toString(), side);
    QCOMPARE(host.currentOculusCode(), side);
    // The box shows the eye a capture is stored with, blank when none.
    QCOMPARE(host.findChild<QComboBox*>("oculusCombobox")->currentText(), side);

    // Stopping hands the choice back to the user, so the box is unlocked again.
    coordinator.stop();
    QVERIFY(host.findChild<QComboBox*>("oculusCombobox")->isEnabled());
}

void TestCaptureOculusCoordinator::boxFollowsTheCamerasSide_data()
{
    // The camera reports which way it is turned, seen from the camera:
    // turned left it faces the patient's right eye.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("firstEye");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("secondEye");
    QTest::newRow("left, then right") << "left" << "OD" << "right" << "OS";
    QTest::newRow("right, then left") << "right" << "OS" << "left" << "OD";
}

void TestCaptureOculusCoordinator::boxFollowsTheCamerasSide()
{
    QFETCH(QString, first);
    QFETCH(QString, firstEye);
    QFETCH(QString, second);
    QFETCH(QString, secondEye);
    AppSettings::instance().setValue(QStringLiteral("user_is_osod_auto"), true);
    // Uses the simulator's own state in place of scripted replies. The sensor starts off, so the
    // coordinator has to switch it on before any direction can arrive.
    QVERIFY(m_camera->set(QJsonObject{{"eyeSide", first}, {"directionDevice", "off"}}));

    ClinicMediaToolHost host;
    ClinicMediaToolState live;
    live.mode = ClinicMediaToolLive;
    host.applyToolState(live);
    // The manual choice before the session is the other eye.
    host.setOculusIndex(firstEye == QLatin1String("OD") ? 0 : 1);
    auto* box = host.findChild<QComboBox*>("oculusCombobox");
    QVERIFY(box);
    QSignalSpy captures(&host, &ClinicMediaToolHost::captureImageRequested);
    CaptureOculusCoordinator coordinator(&host);
    coordinator.start();
    QVERIFY(!box->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(host.currentOculusCode(), firstEye, 6000);
    QCOMPARE(box->currentText(), firstEye);
    // The simulator names the same eye as the one it faces.
    QCOMPARE(m_camera->state().value("eyeFaced").toString(), firstEye);
    host.requestCaptureImage();
    QCOMPARE(captures.size(), 1);
    QCOMPARE(captures.at(0).at(0).toString(), firstEye);
    // Only a spy listens to the capture request, so the pending state is ended by hand before the
    // next capture.
    host.setCapturePending(false);

    // The camera is turned to the other side: the box moves with the eye
    // the next capture is stored with.
    QVERIFY(m_camera->set(QJsonObject{{"eyeSide", second}}));
    QTRY_COMPARE_WITH_TIMEOUT(host.currentOculusCode(), secondEye, 6000);
    QCOMPARE(box->currentText(), secondEye);
    QCOMPARE(m_camera->state().value("eyeFaced").toString(), secondEye);
    QVERIFY(!box->isEnabled());
    host.requestCaptureImage();
    QCOMPARE(captures.size(), 2);
    QCOMPARE(captures.at(1).at(0).toString(), secondEye);

    // A still reviewed meanwhile keeps its own eye in its own box.
    host.setOculusIndex(secondEye == QLatin1String("OD") ? 0 : 1);
    QCOMPARE(box->currentText(), secondEye);

    // Without the sensor the manual choice is back, in step with the rest.
    coordinator.stop();
    QVERIFY(box->isEnabled());
    QCOMPARE(box->currentText(), firstEye);
    QCOMPARE(host.currentOculusCode(), firstEye);
}

void TestCaptureOculusCoordinator::stopCancelsARetry()
{
    AppSettings::instance().setValue(QStringLiteral("user_is_osod_auto"), true);
    // The state query fails for good, so the coordinator stays in its retry loop and gets no
    // further.
    QVERIFY(m_camera->script(GetDevice, text("down", 500), -1, "cgi"));

    ClinicMediaToolHost host;
    CaptureOculusCoordinator coordinator(&host);
    coordinator.start();
    QTRY_VERIFY_WITH_TIMEOUT(coordinator.retryTimer()->isActive(), 6000);
    coordinator.stop();
    QVERIFY(!coordinator.retryTimer()->isActive());
    // Longer than the 1000 ms retry delay. A retry that had survived stop() would show up as a
    // second state request.
    QTest::qWait(1500);
    QCOMPARE(targets(), QStringList{GetDevice});

    // Started again, it asks again.
    coordinator.start();
    QTRY_COMPARE_WITH_TIMEOUT(targets().size(), 2, 6000);
    coordinator.stop();
}

void TestCaptureOculusCoordinator::secondStartSendsNothing()
{
    // With the setting and the sensor both off, one start sends exactly one request, so any
    // further one would have to come from the second start().
    AppSettings::instance().setValue(QStringLiteral("user_is_osod_auto"), false);
    QVERIFY(m_camera->script(GetDevice, text("off"), -1, "cgi"));
    ClinicMediaToolHost host;
    CaptureOculusCoordinator coordinator(&host);
    coordinator.start();
    coordinator.start();
    // Kept under the one second of the retry and poll timers, yet long enough for a second request
    // to be logged.
    QTest::qWait(800);
    QCOMPARE(targets(), QStringList{GetDevice});
    coordinator.stop();
}

TESSARA_TEST_MAIN(TestCaptureOculusCoordinator)
#include "test_capture_oculus_coordinator.moc"
