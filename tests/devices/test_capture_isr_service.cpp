/*
 * Drives the illumination service against a simulated camera process and checks both ends of a
 * request: the signals raised on this side, and the request log and illumination state held by the
 * camera. The camera address reaches the service through a globally registered binding link, so a
 * case registers m_link, sets a mode, waits for a signal and then reads the camera's log. One
 * camera process serves the whole class, and cleanup() takes back the link, the scripted answers
 * and the log after each data row, so the cases can count requests from zero. The mode helper
 * functions are checked on their own, without a request.
 */
#include "devices/CaptureIsrService.h"
#include "devices/DeviceBindingLink.h"

#include "support/CameraSimProcess.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using tessara::test::CameraSimProcess;

namespace {

// The device binding as the camera links see it: a camera at a given address.
class ScriptedBindingLink : public DeviceBindingLink
{
public:
    // Empty until a test sets it, and read again on each call, so it may be set before or after
    // the link is registered.
    QString address;
    QString activeNmbAddress() const override { return address; }
};

}  // namespace

class TestCaptureIsrService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void modeFunctions_data();
    void modeFunctions();
    void baseUrlFollowsTheRegisteredLink();
    void setStatusSendsTheWireValue_data();
    void setStatusSendsTheWireValue();
    void cameraErrorIsAFailure();
    void noCameraAddressIsAFailure();
    void modesChosenMeanwhileFollowTheAnswer_data();
    void modesChosenMeanwhileFollowTheAnswer();

private:
    std::unique_ptr<CameraSimProcess> m_camera;
    // Registered by raw pointer, so it has to outlive the registration; as a member it lasts until
    // after cleanup() has unregistered it. Its address stays set between tests, the registration
    // does not.
    ScriptedBindingLink m_link;
};

void TestCaptureIsrService::initTestCase()
{
    CameraSimProcess::Options options;
    // The base URL built from the link's address carries no port, so requests go to the HTTP
    // default. The simulator has to listen on port 80 for them to arrive, which the last check
    // here confirms.
    options.fixedPorts = true;
    m_camera = std::make_unique<CameraSimProcess>(options);
    QVERIFY2(m_camera->start(), qPrintable(m_camera->errorString()));
    QCOMPARE(m_camera->cgiPort(), quint16(80));
}

void TestCaptureIsrService::cleanup()
{
    // baseUrlFollowsTheRegisteredLink() asserts that no link is registered at its start, and
    // noCameraAddressIsAFailure() relies on the same. Clearing the scripts keeps an unused
    // scripted answer from being served to the next row.
    DeviceBindingLink::registerLink(nullptr);
    QVERIFY(m_camera->command(QJsonObject{{"cmd", "clearScripts"}}).value("ok").toBool());
    QVERIFY(m_camera->clearRequests());
}

void TestCaptureIsrService::modeFunctions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normalized");
    QTest::addColumn<int>("code");
    QTest::newRow("meibo") << "meibo" << "meibo" << 2;
    QTest::newRow("MEIBO") << "MEIBO" << "meibo" << 2;
    QTest::newRow("IR capitals") << "IR" << "meibo" << 2;
    // The match is on a substring and ignores case: "Fair" contains "ir", so it gives meibo and
    // code 2.
    QTest::newRow("ir inside a word") << "Fair" << "meibo" << 2;
    QTest::newRow("ir wins over diffusion") << "diffusion ir" << "meibo" << 2;
    QTest::newRow("Diffusion") << "Diffusion" << "diffusion" << 1;
    QTest::newRow("slit") << "slit" << "slit" << 0;
    QTest::newRow("empty") << "" << "slit" << 0;
    QTest::newRow("other") << "x" << "slit" << 0;
}

void TestCaptureIsrService::modeFunctions()
{
    QFETCH(QString, text);
    QFETCH(QString, normalized);
    QFETCH(int, code);
    QCOMPARE(normalizeIsrMode(text), normalized);
    QCOMPARE(isrModeCode(text), code);
    // Goes back from the code to the name, so "Fair" gives 2 and then "meibo", never the original
    // text. Codes outside 0 to 2, such as 7 and -1, fall back to slit.
    QCOMPARE(isrModeName(code), normalized);
    QCOMPARE(isrModeName(7), QStringLiteral("slit"));
    QCOMPARE(isrModeName(-1), QStringLiteral("slit"));
}

void TestCaptureIsrService::baseUrlFollowsTheRegisteredLink()
{
    // Before device binding registers itself there is no camera address.
    QVERIFY(!DeviceBindingLink::isRegistered());
    QCOMPARE(cameraCgiBaseUrl(), QStringLiteral("http:///"));
    // current() is dereferenced while nothing is registered, so it must return a usable default
    // link and not null.
    QVERIFY(!DeviceBindingLink::current()->hasBinding(QStringLiteral("nmb")));
    QVERIFY(!DeviceBindingLink::current()->needsNmbBinding());

    {
        // Nothing in this block unregisters the link. Its destruction at the closing brace has to
        // do so, or the checks after the block would still see the old address.
        ScriptedBindingLink link;
        link.address = QStringLiteral("192.168.1.10");
        DeviceBindingLink::registerLink(&link);
        QVERIFY(DeviceBindingLink::isRegistered());
        QCOMPARE(cameraCgiBaseUrl(), QStringLiteral("http://192.168.1.10/"));
    }
    // A link that goes away takes its address with it.
    QVERIFY(!DeviceBindingLink::isRegistered());
    QCOMPARE(cameraCgiBaseUrl(), QStringLiteral("http:///"));
}

void TestCaptureIsrService::setStatusSendsTheWireValue_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("wire");
    QTest::newRow("MEIBO") << "MEIBO" << "ir";
    // Three vocabularies meet here: the caller's "Fair" is normalised to meibo, which the camera
    // knows as "ir".
    QTest::newRow("Fair") << "Fair" << "ir";
    QTest::newRow("Diffusion") << "Diffusion" << "diffusion";
    QTest::newRow("empty") << "" << "slit";
    QTest::newRow("slit") << "slit" << "slit";
    QTest::newRow("x") << "x" << "slit";
}

void TestCaptureIsrService::setStatusSendsTheWireValue()
{
    QFETCH(QString, mode);
    QFETCH(QString, wire);
    m_link.address = m_camera->host();
    DeviceBindingLink::registerLink(&m_link);

    CaptureIsrService service;
    QSignalSpy done(&service, &CaptureIsrService::statusSetCompleted);
    QSignalSpy failed(&service, &CaptureIsrService::requestFailed);
    service.setStatus(mode);
    // wait() counts only signals that arrive while it runs the event loop. A signal raised inside
    // setStatus() itself would make it time out, so the wait also holds the service to reporting
    // later.
    QVERIFY(done.wait(6000));
    QCOMPARE(done.size(), 1);
    QCOMPARE(failed.size(), 0);
    // The caller's own text, not the normalised name or the wire value.
    QCOMPARE(done.at(0).at(0).toString(), mode);

    const QJsonArray log = m_camera->requests();
    QCOMPARE(log.size(), 1);
    const QJsonObject request = log.at(0).toObject();
    QCOMPARE(request.value("method").toString(), QStringLiteral("GET"));
    QCOMPARE(request.value("target").toString(),
             QStringLiteral("/cgi-bin/camnet/setusrstatus.cgi?-act=set&-value=%1").arg(wire));
    QVERIFY2(!request.value("headers").toObject().contains("authorization"),
             qPrintable(request.value("head").toString()));
    QCOMPARE(m_camera->state().value("illumination").toString(), wire);
    // The answered request does not stay behind.
    QTRY_COMPARE(service.findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly).size(), 0);
}

void TestCaptureIsrService::cameraErrorIsAFailure()
{
    m_link.address = m_camera->host();
    DeviceBindingLink::registerLink(&m_link);
    QVERIFY(m_camera->script("/cgi-bin/camnet/setusrstatus.cgi", QJsonObject{{"status", 500}, {"body", "busy"}}, 1,
                             "cgi"));

    CaptureIsrService service;
    QSignalSpy done(&service, &CaptureIsrService::statusSetCompleted);
    QSignalSpy failed(&service, &CaptureIsrService::requestFailed);
    service.setStatus(QStringLiteral("meibo"));
    QVERIFY(failed.wait(6000));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(done.size(), 0);
    QCOMPARE(failed.at(0).at(0).toInt(), 500);
    // The request object is a child of the service and may be removed on a later turn of the event
    // loop, so its removal is polled for, after a failure as after a success.
    QTRY_COMPARE(service.findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly).size(), 0);
}

void TestCaptureIsrService::noCameraAddressIsAFailure()
{
    CaptureIsrService service;
    QSignalSpy done(&service, &CaptureIsrService::statusSetCompleted);
    QSignalSpy failed(&service, &CaptureIsrService::requestFailed);
    service.setStatus(QStringLiteral("slit"));
    QVERIFY(failed.wait(6000));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(done.size(), 0);
    QCOMPARE(m_camera->requests().size(), 0);
}

// Modes chosen while the camera is still answering an earlier one reach it
// after that answer, only the latest of them, so the camera ends in the mode
// chosen last however slowly it answers; a superseded request's failure is
// not reported.
void TestCaptureIsrService::modesChosenMeanwhileFollowTheAnswer_data()
{
    QTest::addColumn<int>("firstStatus");
    QTest::newRow("first answered") << 200;
    QTest::newRow("first refused") << 500;
}

void TestCaptureIsrService::modesChosenMeanwhileFollowTheAnswer()
{
    QFETCH(int, firstStatus);
    m_link.address = m_camera->host();
    DeviceBindingLink::registerLink(&m_link);
    // Only the first request gets this delayed answer; the one that follows is handled normally,
    // so it succeeds even in the 500 row.
    QVERIFY(m_camera->script("/cgi-bin/camnet/setusrstatus.cgi",
                             QJsonObject{{"status", firstStatus}, {"body", "success"}, {"delayMs", 1500}}, 1, "cgi"));

    CaptureIsrService service;
    QSignalSpy done(&service, &CaptureIsrService::statusSetCompleted);
    QSignalSpy failed(&service, &CaptureIsrService::requestFailed);
    service.setStatus(QStringLiteral("slit"));
    // Gives the first request time to reach the camera while its 1500 ms answer is still pending,
    // so both later modes find a request in flight.
    QTest::qWait(200);
    service.setStatus(QStringLiteral("diffusion"));
    service.setStatus(QStringLiteral("meibo"));
    // With 200 both slit and meibo complete, giving 2 signals. With 500 the failure of slit is
    // swallowed because a newer mode is waiting, leaving 1. Diffusion is replaced before it is
    // sent and raises nothing in either row.
    QTRY_VERIFY_WITH_TIMEOUT(done.size() + failed.size() == (firstStatus == 200 ? 2 : 1), 8000);
    // Leaves room for a surplus request or signal to show up before the exact lists are compared.
    QTest::qWait(300);

    QStringList sent;
    for (const QJsonValue& request : m_camera->requests())
        sent << request.toObject().value("query").toString();
    QCOMPARE(sent, (QStringList{"-act=set&-value=slit", "-act=set&-value=ir"}));
    QCOMPARE(m_camera->state().value("illumination").toString(), QStringLiteral("ir"));
    QStringList answered;
    for (const QList<QVariant>& signal : std::as_const(done))
        answered << signal.at(0).toString();
    QCOMPARE(answered, firstStatus == 200 ? QStringList({"slit", "meibo"}) : QStringList({"meibo"}));
    QCOMPARE(failed.size(), 0);
}

TESSARA_TEST_MAIN(TestCaptureIsrService)
#include "test_capture_isr_service.moc"
