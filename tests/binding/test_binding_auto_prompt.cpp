// The pairing prompt on the real local server, with the camera simulator as
// the camera on the USB link and scripted answers to its questions.
#include "modules/binding/BindingAutoPromptService.h"
#include "modules/binding/DeviceBindingRuntimeService.h"
#include "modules/binding/NmbDeviceProbe.h"

#include "app/CommonMessageBox.h"
#include "network/RestResponse.h"

#include "BindingTestCameras.h"
#include "support/MessageBoxScript.h"
#include "support/ScriptedHttpServer.h"
#include "support/SignedInSession.h"
#include "support/TestMain.h"

#include <QTest>

#include <memory>

using bindingtest::addressOf;
using bindingtest::deviceInfoRequests;
using bindingtest::setCameraAddresses;
using bindingtest::setDeviceInfo;
using tessara::test::CameraSimProcess;
using tessara::test::MessageBoxScript;
using tessara::test::QuorServerProcess;

namespace {

// Upper case on purpose: init() gives the camera the lower-case form, so a comparison with this
// constant also checks that the id was upper-cased on the way.
const QString kCameraMac = QStringLiteral("A4:5E:60:C2:10:01");

// The tests look for this text as one whole entry in the box's lines, so a changed word or line
// break fails them. Only the shown name varies.
QString cameraQuestion(const QString& shown)
{
    return QStringLiteral("Product: NMB-100 Eye Imaging Camera\nSSID / Device ID: %1\nConnection: USB\n\n"
                          "Bind this device to this PC?")
        .arg(shown);
}

}  // namespace

// Server and camera run once for all tests; services and scripted answers are new for each test.
// What a test leaves on the server, in the settings or in the camera is therefore undone in
// init().
class TestBindingAutoPrompt : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void unboundCameraIsAskedOnceAndBound();
    void cameraNotAsked_data();
    void cameraNotAsked();
    void shownNameOfTheCamera_data();
    void shownNameOfTheCamera();
    void laterOnALightModuleKeepsItOut();
    void lightModuleStates_data();
    void lightModuleStates();
    void failedBindWarns();
    void memoryOfThePrompts();

private:
    void makeServices(bool startProbe);
    bool bindOnServer(const QString& owner, const QString& model, const QString& deviceId);
    void unbindAll();
    // Runs the camera chain from the device-information page to its end.
    bool runCameraChain();

    QuorServerProcess m_server;
    CameraSimProcess m_camera;
    QString m_token;
    QString m_machineId;
    // Declared before m_prompt, which holds a raw pointer to it: members are destroyed in reverse
    // order, so the prompt goes first.
    std::unique_ptr<DeviceBindingRuntimeService> m_runtime;
    std::unique_ptr<BindingAutoPromptService> m_prompt;
    std::unique_ptr<MessageBoxScript> m_boxes;
};

void TestBindingAutoPrompt::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString() + QLatin1Char('\n') + m_server.output()));
    m_token = tessara::test::signInAsAdmin(m_server);
    QVERIFY(!m_token.isEmpty());
    QVERIFY2(m_camera.start(), qPrintable(m_camera.errorString()));
    m_machineId = AppSettings::instance().machineId();
}

void TestBindingAutoPrompt::init()
{
    // Needed before every test, because some point the program at a closed port or a scripted
    // server. It must also come before unbindAll(), whose calls go to the server set here.
    QVERIFY(tessara::test::useServer(m_server.baseUrl(), m_token));
    unbindAll();
    // The data rows overwrite single fields, such as the serial alone, so all three are written
    // again here.
    QVERIFY(setDeviceInfo(m_camera, QJsonObject{{QStringLiteral("model"), QStringLiteral("NMB100")},
                                                {QStringLiteral("macid"), kCameraMac.toLower()},
                                                {QStringLiteral("sn"), QStringLiteral("SN-CAM")}}));
    // Starts the request count at zero, which cameraNotAsked() relies on when it compares with
    // exactly 1 or 0.
    QVERIFY(m_camera.clearRequests());
    setCameraAddresses(addressOf(m_camera), QString());
    m_boxes = std::make_unique<MessageBoxScript>();
}

void TestBindingAutoPrompt::cleanup()
{
    // The prompt is released before the runtime it points to, and the script last, so that it is
    // still there while the services go away.
    m_prompt.reset();
    m_runtime.reset();
    m_boxes.reset();
}

void TestBindingAutoPrompt::cleanupTestCase()
{
    m_camera.stop();
    m_server.stop();
}

void TestBindingAutoPrompt::makeServices(bool startProbe)
{
    DeviceBindingRuntimeParts parts;
    parts.startProbe = startProbe;
    m_runtime = std::make_unique<DeviceBindingRuntimeService>(parts);
    m_prompt = std::make_unique<BindingAutoPromptService>(m_runtime.get());
    // The two services know each other: the prompt got the runtime in its constructor, and the
    // runtime gets the prompt here. memoryOfThePrompts() uses this link when it clears the mark
    // through the runtime.
    m_runtime->setPromptService(m_prompt.get());
    // One hour, far longer than a test, so repeated polls cannot add camera requests or questions.
    m_runtime->nmbProbe()->setPollInterval(60 * 60 * 1000);
    m_prompt->setDeviceInfoTimeout(1000);
}

bool TestBindingAutoPrompt::bindOnServer(const QString& owner, const QString& model, const QString& deviceId)
{
    return isApiSuccess(tessara::test::call(
        RestApi::bindDevice(QStringLiteral("pc"), owner, model, deviceId, QStringLiteral("usb"), QString())));
}

// Tries both owners with both models, four calls in all. The results are ignored because usually
// nothing is bound and an unbind may then be refused.
void TestBindingAutoPrompt::unbindAll()
{
    for (const QString& owner : {m_machineId, QStringLiteral("other-pc")}) {
        for (const QString& model : {QStringLiteral("NMB-100"), QStringLiteral("PLX-100")})
            tessara::test::call(RestApi::unbindDevice(QStringLiteral("pc"), owner, model, QString()));
    }
}

bool TestBindingAutoPrompt::runCameraChain()
{
    // Taken before the start, so that a second run in the same test waits for its own request and
    // not for an earlier one.
    const int before = deviceInfoRequests(m_camera);
    m_prompt->requestNmbDeviceInfo();
    // True here means only that nothing is pending. A caller that cares whether the camera was
    // contacted must check the request count as well.
    if (!m_prompt->isRequestInFlight())
        return true;  // nothing started
    return QTest::qWaitFor(
        [&] { return deviceInfoRequests(m_camera) > before && !m_prompt->isRequestInFlight(); }, 15000);
}

void TestBindingAutoPrompt::unboundCameraIsAskedOnceAndBound()
{
    // The runtime's own probe offers the camera too; one question comes.
    makeServices(true);
    // The first answer accepts the question, the second closes the success message. Both are
    // queued before the chain starts, since the boxes come up while the test is waiting.
    m_boxes->answer(CommonMessageBox::AcceptButton).answer(CommonMessageBox::AcceptButton);
    m_prompt->requestNmbDeviceInfo();
    QVERIFY(QTest::qWaitFor([&] { return m_boxes->boxes().size() == 2; }, 15000));
    const MessageBoxScript::Box question = m_boxes->boxes().at(0);
    QCOMPARE(question.title, QStringLiteral("Device Pairing"));
    QVERIFY2(question.lines.contains(cameraQuestion(QStringLiteral("SN-CAM"))), qPrintable(question.lines.join('|')));
    QCOMPARE(question.buttons, (QStringList{QStringLiteral("Later"), QStringLiteral("Bind")}));
    const MessageBoxScript::Box done = m_boxes->boxes().at(1);
    QCOMPARE(done.title, QStringLiteral("Device Binding"));
    QVERIFY(done.lines.contains(QStringLiteral("Device bound successfully.")));

    // Bound on the server under the upper-cased id, and the runtime knows.
    QVERIFY(QTest::qWaitFor([&] { return m_runtime->hasBinding(QStringLiteral("nmb")); }, 15000));
    QCOMPARE(m_runtime->boundDeviceId(QStringLiteral("nmb")), kCameraMac);
    // Asks the server itself as well, so the test does not rest on the runtime's own record alone.
    const QJsonObject status = tessara::test::dataOf(tessara::test::call(
        RestApi::getDeviceBindingStatus(QStringLiteral("pc"), m_machineId, {kCameraMac})));
    QCOMPARE(status.value(QStringLiteral("devices")).toArray().first().toObject().value(QStringLiteral("bindState")),
             QStringLiteral("self"));
    // Leaves time for a second question, from the probe or the direct request, to appear; the
    // count must still be 2.
    QTest::qWait(200);
    QCOMPARE(m_boxes->boxes().size(), 2);
    QCOMPARE(m_boxes->unexpected(), 0);
}

void TestBindingAutoPrompt::cameraNotAsked_data()
{
    QTest::addColumn<QString>("situation");
    QTest::newRow("suppressed") << "suppressed";
    QTest::newRow("handled") << "handled";
    QTest::newRow("offline") << "offline";
    QTest::newRow("bound to another PC") << "other";
    QTest::newRow("another camera bound here") << "bound";
    QTest::newRow("no USB address") << "no address";
    QTest::newRow("temporary id") << "temporary";
    QTest::newRow("fallback id") << "fallback";
    QTest::newRow("no id") << "no id";
}

void TestBindingAutoPrompt::cameraNotAsked()
{
    QFETCH(QString, situation);
    makeServices(false);
    // Three situations stop before the camera is contacted: suppressed, handled and no address.
    // The other six expect exactly one device-information request, and the question is held back
    // after it.
    bool sendsToCamera = true;
    if (situation == QLatin1String("suppressed")) {
        m_prompt->setSuppressed(true);
        sendsToCamera = false;
    } else if (situation == QLatin1String("handled")) {
        m_prompt->markNmbPromptHandled();
        sendsToCamera = false;
    } else if (situation == QLatin1String("offline")) {
        QVERIFY(tessara::test::useServer(
            QStringLiteral("http://127.0.0.1:%1/").arg(tessara::test::closedLoopbackPort()), m_token));
    } else if (situation == QLatin1String("other")) {
        QVERIFY(bindOnServer(QStringLiteral("other-pc"), QStringLiteral("NMB-100"), kCameraMac));
    } else if (situation == QLatin1String("bound")) {
        // A different id than the camera's: a binding of this model to this PC is enough to keep
        // the question away.
        QVERIFY(bindOnServer(m_machineId, QStringLiteral("NMB-100"), QStringLiteral("B0:B0")));
    } else if (situation == QLatin1String("no address")) {
        // The camera can be reached, but only under the Wi-Fi address. Zero requests shows that
        // this address is not used as a substitute for the USB one.
        setCameraAddresses(QString(), addressOf(m_camera));
        sendsToCamera = false;
    } else if (situation == QLatin1String("temporary")) {
        QVERIFY(setDeviceInfo(m_camera, QJsonObject{{QStringLiteral("macid"), QStringLiteral("NMB-TEMP-01")}}));
    } else if (situation == QLatin1String("fallback")) {
        QVERIFY(setDeviceInfo(m_camera, QJsonObject{{QStringLiteral("macid"), QStringLiteral("NMB-FALLBACK-01")}}));
    } else if (situation == QLatin1String("no id")) {
        QVERIFY(setDeviceInfo(m_camera, QJsonObject{{QStringLiteral("macid"), QJsonValue::Null}}));
    }
    QVERIFY(runCameraChain());
    // A box that came up just after the chain ended would be missed without this wait.
    QTest::qWait(100);
    QCOMPARE(deviceInfoRequests(m_camera), sendsToCamera ? 1 : 0);
    QVERIFY(!m_prompt->isRequestInFlight());
    QCOMPARE(m_boxes->boxes().size(), 0);
    if (situation == QLatin1String("offline")) {
        // Offline the camera may be offered again later: it was not handled.
        QVERIFY(!m_prompt->isNmbPromptHandled());
    }
}

// The name falls back in steps: the trimmed serial, then the reported model, then the fixed
// product name. With a null serial the model from init() shows, "NMB100"; with both null it is
// "NMB-100".
void TestBindingAutoPrompt::shownNameOfTheCamera_data()
{
    QTest::addColumn<QJsonObject>("info");
    QTest::addColumn<QString>("shown");
    QTest::newRow("serial") << QJsonObject{{"sn", " SN-9 "}} << "SN-9";
    QTest::newRow("model without serial") << QJsonObject{{"sn", QJsonValue::Null}} << "NMB100";
    QTest::newRow("neither") << QJsonObject{{"sn", QJsonValue::Null}, {"model", QJsonValue::Null}} << "NMB-100";
}

void TestBindingAutoPrompt::shownNameOfTheCamera()
{
    QFETCH(QJsonObject, info);
    QFETCH(QString, shown);
    QVERIFY(setDeviceInfo(m_camera, info));
    makeServices(false);
    m_boxes->answer(CommonMessageBox::RejectButton);
    QVERIFY(runCameraChain());
    QCOMPARE(m_boxes->boxes().size(), 1);
    QVERIFY2(m_boxes->boxes().first().lines.contains(cameraQuestion(shown)),
             qPrintable(m_boxes->boxes().first().lines.join('|')));
    // "Later": not asked again until the mark is cleared.
    QVERIFY(m_prompt->isNmbPromptHandled());
    // Returns true at once because the mark stops the chain before it starts; the unchanged box
    // count is the real check.
    QVERIFY(runCameraChain());
    QCOMPARE(m_boxes->boxes().size(), 1);
    m_prompt->clearNmbPromptHandled();
    // The first answer is used up, so the new question needs its own.
    m_boxes->answer(CommonMessageBox::RejectButton);
    QVERIFY(runCameraChain());
    QCOMPARE(m_boxes->boxes().size(), 2);
    // Nothing was bound.
    QVERIFY(!m_runtime->hasBinding(QStringLiteral("nmb")));
}

void TestBindingAutoPrompt::laterOnALightModuleKeepsItOut()
{
    makeServices(false);
    m_boxes->answer(CommonMessageBox::RejectButton);
    // The padded id checks trimming: it must be remembered as "PLX-7", and the lookups below find
    // it with and without a leading space.
    m_prompt->offerPlxDevice(QStringLiteral(" PLX-7 "), QStringLiteral("Pellix_app"));
    QVERIFY(QTest::qWaitFor([&] { return m_boxes->boxes().size() == 1 && !m_prompt->isRequestInFlight(); }, 15000));
    const MessageBoxScript::Box question = m_boxes->boxes().first();
    QCOMPARE(question.title, QStringLiteral("Device Pairing"));
    QVERIFY(question.lines.contains(QStringLiteral("Product: PLX-100 Pellix Lighting Module\nSSID / Device ID: "
                                                   "Pellix_app\nConnection: Bluetooth\n\nBind this device to this PC?")));
    QVERIFY(m_prompt->wasPrompted(QStringLiteral("PLX-7")));
    QVERIFY(m_prompt->wasPrompted(QStringLiteral(" PLX-7")));

    // Kept out for the run, whatever the camera mark says.
    m_prompt->clearNmbPromptHandled();
    m_prompt->offerPlxDevice(QStringLiteral("PLX-7"), QString());
    // Checked right after the call, with no wait: a remembered id is turned away before any
    // request goes out.
    QVERIFY(!m_prompt->isRequestInFlight());
    QTest::qWait(100);
    QCOMPARE(m_boxes->boxes().size(), 1);
    QVERIFY(!m_runtime->hasBinding(QStringLiteral("plx")));
}

void TestBindingAutoPrompt::lightModuleStates_data()
{
    QTest::addColumn<QString>("boundTo");  // who holds PLX-8 on the server
    QTest::addColumn<bool>("asked");
    QTest::newRow("unbound") << "" << true;
    QTest::newRow("other") << "other-pc" << false;
    QTest::newRow("self") << "self" << false;
}

// The boundTo value doubles as the owner id for "other-pc", while "self" stands for this machine's
// id.
void TestBindingAutoPrompt::lightModuleStates()
{
    QFETCH(QString, boundTo);
    QFETCH(bool, asked);
    if (boundTo == QLatin1String("other-pc"))
        QVERIFY(bindOnServer(boundTo, QStringLiteral("PLX-100"), QStringLiteral("PLX-8")));
    makeServices(false);
    if (boundTo == QLatin1String("self")) {
        // Bound here already: the runtime's list says so before the server
        // is asked about the id.
        QVERIFY(bindOnServer(m_machineId, QStringLiteral("PLX-100"), QStringLiteral("PLX-8")));
    }
    // Queued in all rows; where no question is expected, the answers stay unused and the box count
    // proves it.
    m_boxes->answer(CommonMessageBox::AcceptButton).answer(CommonMessageBox::AcceptButton);
    m_prompt->offerPlxDevice(QStringLiteral("PLX-8"), QString());
    QVERIFY(QTest::qWaitFor([&] { return !m_prompt->isRequestInFlight(); }, 15000));
    if (asked) {
        QVERIFY(QTest::qWaitFor([&] { return m_boxes->boxes().size() == 2; }, 15000));
        // A blank name shows the id.
        QVERIFY(m_boxes->boxes().first().lines.first().contains(QStringLiteral("SSID / Device ID: PLX-8\n")));
        // The success box alone does not show that the runtime has the new binding, so this waits
        // for the id there.
        QVERIFY(QTest::qWaitFor([&] { return m_runtime->boundDeviceId(QStringLiteral("plx")) == "PLX-8"; }, 15000));
    } else {
        QTest::qWait(100);
        QCOMPARE(m_boxes->boxes().size(), 0);
        // Not asked, so not remembered: it may be offered again.
        QVERIFY(!m_prompt->wasPrompted(QStringLiteral("PLX-8")));
    }
}

void TestBindingAutoPrompt::failedBindWarns()
{
    // The server answers the status query "unbound" and refuses the bind.
    tessara::test::ScriptedHttpServer server;
    QVERIFY(server.listen());
    // The reply is chosen by the end of the path: an empty list, then "unbound" for PLX-9, and for
    // anything else, the bind included, code 40307. That refusal travels with HTTP status 200, so
    // the failure must be read from the body.
    server.setHandler([](const tessara::test::RecordedRequest& request) {
        if (request.path().endsWith(QLatin1String("bindings")))
            return tessara::test::ScriptedReply::json(200, R"({"code":200,"data":{"bindings":[]}})");
        if (request.path().endsWith(QLatin1String("binding-status")))
            return tessara::test::ScriptedReply::json(
                200, R"({"code":200,"data":{"devices":[{"deviceId":"PLX-9","bindState":"unbound"}]}})");
        return tessara::test::ScriptedReply::json(200, R"({"code":40307,"messageEn":"taken"})");
    });
    QVERIFY(tessara::test::useServer(server.baseUrl(), m_token));
    makeServices(false);
    m_boxes->answer(CommonMessageBox::AcceptButton).answer(CommonMessageBox::AcceptButton);
    m_prompt->offerPlxDevice(QStringLiteral("PLX-9"), QStringLiteral("Pellix_app"));
    QVERIFY(QTest::qWaitFor([&] { return m_boxes->boxes().size() == 2; }, 15000));
    const MessageBoxScript::Box warning = m_boxes->boxes().at(1);
    QCOMPARE(warning.title, QStringLiteral("Device Binding"));
    // The text belongs to the refusal code; the server's own message, "taken", is not what the box
    // shows.
    QVERIFY(warning.lines.contains(QStringLiteral("This device is already bound to another terminal on the LAN.")));
    // The warning can be recorded while the chain is still finishing. Waiting for its end ensures
    // that the next offer is refused by the memory and not by a running request.
    QVERIFY(QTest::qWaitFor([&] { return !m_prompt->isRequestInFlight(); }, 5000));
    // It stays remembered: not asked again in this run.
    m_prompt->offerPlxDevice(QStringLiteral("PLX-9"), QString());
    QTest::qWait(100);
    QCOMPARE(m_boxes->boxes().size(), 2);
}

void TestBindingAutoPrompt::memoryOfThePrompts()
{
    makeServices(false);
    // Empty and blank ids count as already prompted, so a module without an id never leads to a
    // question.
    QVERIFY(m_prompt->wasPrompted(QString()));
    QVERIFY(m_prompt->wasPrompted(QStringLiteral("   ")));
    QVERIFY(!m_prompt->wasPrompted(QStringLiteral("PLX-5")));
    m_prompt->rememberPrompted(QStringLiteral(" PLX-5 "));
    QVERIFY(m_prompt->wasPrompted(QStringLiteral("PLX-5")));
    m_prompt->rememberPrompted(QStringLiteral(" "));
    // A light module the capture page asked about is not asked again here.
    m_prompt->offerPlxDevice(QStringLiteral("PLX-5"), QString());
    QVERIFY(!m_prompt->isRequestInFlight());
    QVERIFY(!m_prompt->isNmbPromptHandled());
    m_prompt->markNmbPromptHandled();
    QVERIFY(m_prompt->isNmbPromptHandled());
    // Cleared through the runtime this time, which has to pass it on to the prompt service set in
    // makeServices().
    m_runtime->clearNmbPromptHandled();
    QVERIFY(!m_prompt->isNmbPromptHandled());
}

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included after it;
// without that include the program does not link.
TESSARA_TEST_MAIN(TestBindingAutoPrompt)
#include "test_binding_auto_prompt.moc"
