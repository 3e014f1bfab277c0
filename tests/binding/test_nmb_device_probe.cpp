// The camera probe against two camera simulators on loopback, one as the
// camera on the USB link and one as the camera on the Wi-Fi.
#include "modules/binding/NmbDeviceProbe.h"

#include "BindingTestCameras.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using bindingtest::addressOf;
using bindingtest::deviceInfoRequests;
using bindingtest::setCameraAddresses;
using bindingtest::setDeviceInfo;
using tessara::test::CameraSimProcess;

namespace {

// Both ids are in the normalised upper-case form, so they compare directly with a record's
// deviceId. They differ so that the id shows which simulator answered.
const QString kUsbMac = QStringLiteral("A4:5E:60:C2:10:01");
const QString kWifiMac = QStringLiteral("A4:5E:60:C2:20:02");

}  // namespace

// The cases share two simulator processes and steer the probe by explicit polls. They count
// device-information requests in the simulators' logs, because a poll that changes nothing leaves
// no other trace.
class TestNmbDeviceProbe : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void usbDownAsksWifiAtOnce();
    void otherUsbCameraSendsTheProbeToWifi();
    void otherUsbCameraWithoutWifiIsTaken();
    void recordOfTheReply_data();
    void recordOfTheReply();
    void notACameraIsAMiss();
    void secondMissDropsTheCamera();
    void lateAnswerIsAMiss();
    void changesAreSignalledOnce();
    void stopForgetsTheCamera();

private:
    // A probe that polls only when the test says so.
    std::unique_ptr<NmbDeviceProbe> makeProbe();

    // Started once for the whole run. A case may stop m_usb to play an unplugged camera, and
    // init() brings it back for the next one.
    CameraSimProcess m_usb;
    CameraSimProcess m_wifi;
};

void TestNmbDeviceProbe::initTestCase()
{
    QVERIFY2(m_usb.start(), qPrintable(m_usb.errorString()));
    QVERIFY2(m_wifi.start(), qPrintable(m_wifi.errorString()));
}

// Puts both cameras back to a known state, whatever the case before did. A failed check here keeps
// Qt Test from running the case at all.
void TestNmbDeviceProbe::init()
{
    if (!m_usb.isRunning())
        QVERIFY2(m_usb.start(), qPrintable(m_usb.errorString()));
    // The given keys are merged into what the camera already reports. macId and mac are therefore
    // nulled explicitly, or a value set by a row of recordOfTheReply would live on into later
    // cases.
    QVERIFY(setDeviceInfo(m_usb, QJsonObject{{QStringLiteral("model"), QStringLiteral("NMB100")},
                                             {QStringLiteral("sn"), QStringLiteral("SN-USB")},
                                             {QStringLiteral("macid"), kUsbMac},
                                             {QStringLiteral("macId"), QJsonValue::Null},
                                             {QStringLiteral("mac"), QJsonValue::Null},
                                             {QStringLiteral("version"), QStringLiteral("NMB100V1.0.0.5")}}));
    QVERIFY(setDeviceInfo(m_wifi, QJsonObject{{QStringLiteral("model"), QStringLiteral("NMB100")},
                                              {QStringLiteral("sn"), QStringLiteral("SN-WIFI")},
                                              {QStringLiteral("macid"), kWifiMac},
                                              {QStringLiteral("version"), QStringLiteral("NMB100V1.0.0.5")}}));
    // The cases compare absolute request counts, so the logs have to be empty before a probe
    // starts.
    QVERIFY(m_usb.clearRequests());
    QVERIFY(m_wifi.clearRequests());
    // Set after the possible restart above, and for both links, since several cases blank the
    // Wi-Fi address.
    setCameraAddresses(addressOf(m_usb), addressOf(m_wifi));
}

// A delay script left behind would slow the answers of the next case. The results are not checked
// because m_usb may be stopped at this point.
void TestNmbDeviceProbe::cleanup()
{
    m_usb.command(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("clearScripts")}});
    m_wifi.command(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("clearScripts")}});
}

void TestNmbDeviceProbe::cleanupTestCase()
{
    m_usb.stop();
    m_wifi.stop();
}

// The interval is one hour (60 * 60 * 1000 ms), so no timer poll falls into a case. The 500 ms
// request timeout is what the delays and waits in lateAnswerIsAMiss and stopForgetsTheCamera are
// measured against.
std::unique_ptr<NmbDeviceProbe> TestNmbDeviceProbe::makeProbe()
{
    auto probe = std::make_unique<NmbDeviceProbe>();
    probe->setPollInterval(60 * 60 * 1000);
    probe->setRequestTimeout(500);
    return probe;
}

void TestNmbDeviceProbe::usbDownAsksWifiAtOnce()
{
    m_usb.stop();
    auto probe = makeProbe();
    probe->start();
    QVERIFY(QTest::qWaitFor([&] { return probe->hasDevice(); }, 5000));
    ProbedDevice device = probe->currentDevice();
    QCOMPARE(device.connType, QStringLiteral("wifi"));
    QCOMPARE(device.address, addressOf(m_wifi));
    QCOMPARE(device.deviceId, kWifiMac);
    // One request shows that the Wi-Fi camera was asked in the very poll that start() made, as no
    // other poll has run yet.
    QCOMPARE(deviceInfoRequests(m_wifi), 1);

    // Every poll asks the USB address first and then the Wi-Fi address in the
    // same poll, so a poll is one Wi-Fi request.
    probe->poll();
    // A request can be in the log before the probe has read its answer. The checks that follow
    // hold in both states, because the earlier record stays while a poll is under way.
    QVERIFY(QTest::qWaitFor([&] { return deviceInfoRequests(m_wifi) == 2; }, 5000));
    QVERIFY(probe->hasDevice());
    QCOMPARE(probe->currentDevice().connType, QStringLiteral("wifi"));
}

// The USB camera answers properly but with another id than the expected one, so the same poll goes
// on to the Wi-Fi address: one request to each camera.
void TestNmbDeviceProbe::otherUsbCameraSendsTheProbeToWifi()
{
    auto probe = makeProbe();
    // Given in lower case to show that the probe normalises the expected id before it stores and
    // compares it.
    probe->setExpectedDeviceId(kWifiMac.toLower());
    QCOMPARE(probe->expectedDeviceId(), kWifiMac);
    probe->start();
    QVERIFY(QTest::qWaitFor([&] { return probe->hasDevice(); }, 5000));
    QCOMPARE(probe->currentDevice().connType, QStringLiteral("wifi"));
    QCOMPARE(probe->currentDevice().deviceId, kWifiMac);
    QCOMPARE(deviceInfoRequests(m_usb), 1);
    QCOMPARE(deviceInfoRequests(m_wifi), 1);

    // The expected camera on USB is taken there.
    probe->setExpectedDeviceId(kUsbMac);
    // Nothing calls poll() here and the timer is an hour away, so setting the expected id must
    // itself start a poll. The USB camera now matches, which is why the Wi-Fi count stays at 1.
    QVERIFY(QTest::qWaitFor([&] { return probe->currentDevice().connType == QLatin1String("usb"); }, 5000));
    QCOMPARE(probe->currentDevice().deviceId, kUsbMac);
    QCOMPARE(deviceInfoRequests(m_wifi), 1);
}

// With no Wi-Fi address to turn to, a camera with the wrong id is still better than none, and the
// record carries the id it really reported.
void TestNmbDeviceProbe::otherUsbCameraWithoutWifiIsTaken()
{
    setCameraAddresses(addressOf(m_usb), QString());
    auto probe = makeProbe();
    probe->setExpectedDeviceId(kWifiMac);
    probe->start();
    QVERIFY(QTest::qWaitFor([&] { return probe->hasDevice(); }, 5000));
    QCOMPARE(probe->currentDevice().connType, QStringLiteral("usb"));
    QCOMPARE(probe->currentDevice().deviceId, kUsbMac);
    QCOMPARE(deviceInfoRequests(m_wifi), 0);
}

// A row lists just the keys that differ from what init() set, the rest staying as they were. That
// is where "SN-USB" comes from in rows that never mention sn.
void TestNmbDeviceProbe::recordOfTheReply_data()
{
    QTest::addColumn<QJsonObject>("info");
    QTest::addColumn<QString>("deviceId");  // "@" stands for the USB address
    QTest::addColumn<bool>("identified");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("ssid");

    const QJsonValue none = QJsonValue::Null;
    // "UNIDENTIFIED-NMB@@" becomes "UNIDENTIFIED-NMB@" plus the address of m_usb in the check,
    // since that address is known only at run time.
    QTest::newRow("no mac") << QJsonObject{{"macid", none}, {"sn", "S-1"}} << "UNIDENTIFIED-NMB@@" << false
                            << "NMB-100" << "S-1";
    QTest::newRow("blank ids") << QJsonObject{{"macid", "  "}, {"macId", ""}, {"mac", " "}} << "UNIDENTIFIED-NMB@@"
                               << false << "NMB-100" << "SN-USB";
    // Temporary and fallback ids are kept as the device id but do not count as identifying the
    // camera.
    QTest::newRow("temporary id") << QJsonObject{{"macid", "NMB-TEMP-01"}} << "NMB-TEMP-01" << false << "NMB-100"
                                  << "SN-USB";
    QTest::newRow("fallback id") << QJsonObject{{"macid", "NMB-FALLBACK-01"}} << "NMB-FALLBACK-01" << false
                                 << "NMB-100" << "SN-USB";
    QTest::newRow("lower-case mac from mac") << QJsonObject{{"macid", ""}, {"mac", "a4:5e:60:c2:10:0f"}}
                                             << "A4:5E:60:C2:10:0F" << true << "NMB-100" << "SN-USB";
    // The name is the sn if there is one, then the model as reported, then "NMB-100". The model
    // field is rewritten from "NMB100" to "NMB-100", yet the name keeps the reported spelling.
    QTest::newRow("model without sn is the name") << QJsonObject{{"sn", none}} << kUsbMac << true << "NMB-100"
                                                  << "NMB100";
    QTest::newRow("empty model") << QJsonObject{{"sn", none}, {"model", ""}} << kUsbMac << true << "NMB-100"
                                 << "NMB-100";
    QTest::newRow("hyphenated model kept") << QJsonObject{{"model", "Nimbrel-S"}} << kUsbMac << true << "Nimbrel-S"
                                           << "SN-USB";
}

void TestNmbDeviceProbe::recordOfTheReply()
{
    QFETCH(QJsonObject, info);
    QFETCH(QString, deviceId);
    QFETCH(bool, identified);
    QFETCH(QString, model);
    QFETCH(QString, ssid);
    QVERIFY(setDeviceInfo(m_usb, info));
    auto probe = makeProbe();
    probe->start();
    QVERIFY(QTest::qWaitFor([&] { return probe->hasDevice(); }, 5000));
    const ProbedDevice device = probe->currentDevice();
    // replace() works in place, so it is given a copy of the fetched text. Rows without "@@" pass
    // through unchanged.
    QCOMPARE(device.deviceId, QString(deviceId).replace(QStringLiteral("@@"), QLatin1Char('@') + addressOf(m_usb)));
    QCOMPARE(device.identified, identified);
    QCOMPARE(device.model, model);
    QCOMPARE(device.ssid, ssid);
    QCOMPARE(device.kind, 0);
    QCOMPARE(device.connType, QStringLiteral("usb"));
    QCOMPARE(device.bindState, QStringLiteral("unbound"));
    QCOMPARE(device.version, QStringLiteral("NMB100V1.0.0.5"));
    QVERIFY(device.online);
}

// The camera address keeps answering, but with the model of a light. Such a reply counts as a miss
// just like no reply, so the first one is tolerated and the second drops the camera.
void TestNmbDeviceProbe::notACameraIsAMiss()
{
    setCameraAddresses(addressOf(m_usb), QString());
    QVERIFY(setDeviceInfo(m_usb, QJsonObject{{QStringLiteral("model"), QStringLiteral("NMB100")}}));
    auto probe = makeProbe();
    QSignalSpy changed(probe.get(), &NmbDeviceProbe::deviceChanged);
    probe->start();
    QVERIFY(QTest::qWaitFor([&] { return probe->hasDevice(); }, 5000));

    QVERIFY(setDeviceInfo(m_usb, QJsonObject{{QStringLiteral("model"), QStringLiteral("PLX-100")}}));
    // start() already made one request, so after poll n the log holds n + 1. The device is still
    // there after poll 1 and gone after poll 2.
    for (int poll = 1; poll <= 2; ++poll) {
        probe->poll();
        QVERIFY(QTest::qWaitFor([&] { return deviceInfoRequests(m_usb) == poll + 1; }, 5000));
        // The count rises when the camera gets the request; this pause lets the probe read the
        // answer.
        QTest::qWait(50);
        QCOMPARE(probe->hasDevice(), poll < 2);
    }
    // One signal when the camera appeared and one when it was dropped. The tolerated miss between
    // them is silent.
    QCOMPARE(changed.count(), 2);
}

void TestNmbDeviceProbe::secondMissDropsTheCamera()
{
    setCameraAddresses(addressOf(m_usb), QString());
    auto probe = makeProbe();
    QSignalSpy changed(probe.get(), &NmbDeviceProbe::deviceChanged);
    probe->start();
    QVERIFY(QTest::qWaitFor([&] { return probe->hasDevice(); }, 5000));
    QCOMPARE(changed.count(), 1);

    m_usb.stop();
    probe->poll();
    // The first miss changes nothing that could be waited for, so a fixed time has to cover the
    // failed request.
    QTest::qWait(300);
    QVERIFY(probe->hasDevice());
    QCOMPARE(changed.count(), 1);
    probe->poll();
    QVERIFY(QTest::qWaitFor([&] { return !probe->hasDevice(); }, 5000));
    QCOMPARE(changed.count(), 2);
    // Without a camera the current device is a record with an empty id.
    QCOMPARE(probe->currentDevice().deviceId, QString());

    // More misses change nothing.
    probe->poll();
    QTest::qWait(300);
    QCOMPARE(changed.count(), 2);
}

void TestNmbDeviceProbe::lateAnswerIsAMiss()
{
    setCameraAddresses(addressOf(m_usb), QString());
    auto probe = makeProbe();
    probe->start();
    QVERIFY(QTest::qWaitFor([&] { return probe->hasDevice(); }, 5000));
    // Scripted after the first answer, so finding the camera is not slowed. An answer after 1500
    // ms is well past the 500 ms request timeout.
    QVERIFY(m_usb.script(QStringLiteral("/cgi-bin/camnet/getdeviceinfo.cgi"),
                         QJsonObject{{QStringLiteral("delayMs"), 1500}}));
    QSignalSpy changed(probe.get(), &NmbDeviceProbe::deviceChanged);
    // A tick during a request is skipped: one request per poll in flight.
    probe->poll();
    probe->poll();
    // The count is 2, one request from start() and one from the two polls above; the second of
    // these came while the first was still waiting.
    QVERIFY(QTest::qWaitFor([&] { return deviceInfoRequests(m_usb) == 2; }, 5000));
    // 700 ms outlasts the timeout, so the first miss is complete when the count is read again, and
    // it has not led to a retry of its own.
    QTest::qWait(700);
    QCOMPARE(deviceInfoRequests(m_usb), 2);
    QVERIFY(probe->hasDevice());
    // The second miss in a row. The spy was made after the camera was found, so it sees just the
    // drop.
    probe->poll();
    QVERIFY(QTest::qWaitFor([&] { return !probe->hasDevice(); }, 5000));
    QCOMPARE(changed.count(), 1);
}

void TestNmbDeviceProbe::changesAreSignalledOnce()
{
    setCameraAddresses(addressOf(m_usb), QString());
    auto probe = makeProbe();
    QSignalSpy changed(probe.get(), &NmbDeviceProbe::deviceChanged);
    probe->start();
    QVERIFY(QTest::qWaitFor([&] { return probe->hasDevice(); }, 5000));
    QCOMPARE(changed.count(), 1);

    // The same reply again: nothing.
    probe->poll();
    QVERIFY(QTest::qWaitFor([&] { return deviceInfoRequests(m_usb) == 2; }, 5000));
    QTest::qWait(100);
    QCOMPARE(changed.count(), 1);

    // A model change alone is not signalled, a version change is.
    QVERIFY(setDeviceInfo(m_usb, QJsonObject{{QStringLiteral("model"), QStringLiteral("NMB-200")},
                                             {QStringLiteral("sn"), QStringLiteral("SN-USB")}}));
    probe->poll();
    // The new model reaches the current record without a signal, so a listener that reads the
    // record only on deviceChanged keeps the old one.
    QVERIFY(QTest::qWaitFor([&] { return probe->currentDevice().model == QLatin1String("NMB-200"); }, 5000));
    QCOMPARE(changed.count(), 1);
    // Only the version differs from the reply before, as the model stays "NMB-200" from the
    // earlier step.
    QVERIFY(setDeviceInfo(m_usb, QJsonObject{{QStringLiteral("version"), QStringLiteral("NMB100V1.0.0.6")}}));
    probe->poll();
    QVERIFY(QTest::qWaitFor([&] { return changed.count() == 2; }, 5000));
    QCOMPARE(probe->currentDevice().version, QStringLiteral("NMB100V1.0.0.6"));
}

void TestNmbDeviceProbe::stopForgetsTheCamera()
{
    auto probe = makeProbe();
    QSignalSpy changed(probe.get(), &NmbDeviceProbe::deviceChanged);
    probe->start();
    QVERIFY(QTest::qWaitFor([&] { return probe->hasDevice(); }, 5000));
    // A delay of 200 ms is within the request timeout, so the answer would be accepted if stop()
    // had not given the request up.
    QVERIFY(m_usb.script(QStringLiteral("/cgi-bin/camnet/getdeviceinfo.cgi"),
                         QJsonObject{{QStringLiteral("delayMs"), 200}}));
    probe->poll();
    probe->stop();
    // stop() drops the camera at once and signals it, without the two misses that a lost camera
    // needs.
    QVERIFY(!probe->hasDevice());
    QCOMPARE(changed.count(), 2);
    // The abandoned request's late answer brings nothing back.
    QTest::qWait(400);
    QVERIFY(!probe->hasDevice());
    QCOMPARE(changed.count(), 2);
    // Polls while stopped send nothing.
    const int before = deviceInfoRequests(m_usb);
    probe->poll();
    QTest::qWait(100);
    QCOMPARE(deviceInfoRequests(m_usb), before);
}

TESSARA_TEST_MAIN(TestNmbDeviceProbe)
#include "test_nmb_device_probe.moc"
