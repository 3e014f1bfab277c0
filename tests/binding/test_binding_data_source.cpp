// The binding data source and use cases: against the real local server (its
// binding rules, kept across a restart) and against a scripted server for
// the replies the local server never gives and for what is sent.
#include "modules/binding/BindingServiceDataSource.h"
#include "modules/binding/ServiceBindingUseCases.h"

#include "support/ScriptedHttpServer.h"
#include "support/SignedInSession.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QTest>

using tessara::test::QuorServerProcess;
using tessara::test::RecordedRequest;
using tessara::test::ScriptedHttpServer;
using tessara::test::ScriptedReply;

namespace {

// Owner type of all bindings in these tests. Since it is the same everywhere, tests are kept apart
// by owner id and device id alone.
const QString kPc = QStringLiteral("pc");

// Catches one asynchronous reply. The lambda from callback() holds a plain pointer to this object,
// so an Outcome has to stay in place, neither copied nor moved away, until its reply has come.
template <typename T>
struct Outcome
{
    // Kept apart from result.success, so that a failed reply (done, no success) differs from no
    // reply at all (not done).
    bool done = false;
    UseCaseResult<T> result;
    BindingCallback<T> callback()
    {
        return [this](const UseCaseResult<T>& r) {
            result = r;
            done = true;
        };
    }
    // Runs the event loop while it waits, which lets the reply be delivered on this thread. It
    // returns true for a failed reply too, and at once when the callback has already run inside
    // the call.
    bool wait(int ms = 15000)
    {
        return QTest::qWaitFor([this] { return done; }, ms);
    }
};

// Fills both id fields of the request with the same deviceId. Tests that need one of them empty
// build a BindDeviceRequest by hand.
BindDeviceRequest bindRequest(const QString& owner, const QString& model, const QString& deviceId,
                              const QString& connType = QStringLiteral("usb"))
{
    return BindDeviceRequest{kPc, owner, model, deviceId, deviceId, connType};
}

// Makes the asynchronous bind a plain call. A timeout becomes a failed result with code -99, which
// no test expects, so it shows up in the comparison of the codes.
UseCaseResult<DeviceBindingItem> bindNow(BindingDataSource& source, const BindDeviceRequest& request)
{
    Outcome<DeviceBindingItem> outcome;
    source.bindDevice(request, outcome.callback());
    if (!outcome.wait())
        return UseCaseResult<DeviceBindingItem>::fail(QStringLiteral("no answer"), -99);
    return outcome.result;
}

// An empty list stands for a timeout or a failed reply as well, so tests check the size before
// they look at single entries.
QList<BindingStatusItem> statusNow(BindingDataSource& source, const QString& owner, const QStringList& ids)
{
    Outcome<QList<BindingStatusItem>> outcome;
    source.queryBindingStatus(kPc, owner, ids, outcome.callback());
    return outcome.wait() && outcome.result.success ? outcome.result.value : QList<BindingStatusItem>{};
}

// As with statusNow(), a failed or missing reply gives an empty list, just like an owner without
// bindings.
QList<DeviceBindingItem> listNow(BindingDataSource& source, const QString& owner)
{
    Outcome<QList<DeviceBindingItem>> outcome;
    source.listBindings(kPc, owner, outcome.callback());
    return outcome.wait() && outcome.result.success ? outcome.result.value : QList<DeviceBindingItem>{};
}

}  // namespace

// One server process serves the tests up to the restart test, and it keeps its bindings from one
// test to the next. Each of those tests therefore works with owner ids and device ids of its own.
// The scripted tests point the client at a server of their own, so a test that needs the real one
// has to call useStandIn() first.
class TestBindingDataSource : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void secondCallIsRefusedAtOnce();
    void useCasesPassCallsOn();
    void standInBindingRules();
    void bindingStatusAndConnectedReport();
    void bindingsSurviveARestart();

    void scriptedReplies_data();
    void scriptedReplies();
    void bindBodyAndStatusQuery();
    void bindingWithoutDeviceIdTakesTheSerial();

private:
    // Declared outside the private slots, because QTest would otherwise run it as a test.
    bool useStandIn();

    QuorServerProcess m_server;
    // Token of the current server run. The restart test signs in again and replaces it, so
    // useStandIn() passes on the newest one.
    QString m_token;
};

void TestBindingDataSource::initTestCase()
{
    // A failure here ends the whole run, as QTest runs no test function after a failed
    // initTestCase(). The process output goes into the message to show why the server did not
    // start.
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString() + QLatin1Char('\n') + m_server.output()));
    m_token = tessara::test::signInAsAdmin(m_server);
    QVERIFY(!m_token.isEmpty());
}

void TestBindingDataSource::cleanupTestCase()
{
    m_server.stop();
}

bool TestBindingDataSource::useStandIn()
{
    return tessara::test::useServer(m_server.baseUrl(), m_token);
}

void TestBindingDataSource::secondCallIsRefusedAtOnce()
{
    QVERIFY(useStandIn());
    BindingServiceDataSource source;
    Outcome<QList<DeviceBindingItem>> first;
    // No event loop runs between this call and the bind below. The reply to the list cannot arrive
    // in between, so the source is certain to be busy when the second call comes.
    source.listBindings(kPc, QStringLiteral("pc-busy"), first.callback());
    QVERIFY(source.isBusy());

    // Another operation is refused alike, before the call returns.
    Outcome<DeviceBindingItem> second;
    source.bindDevice(bindRequest(QStringLiteral("pc-busy"), QStringLiteral("NMB-100"), QStringLiteral("AA:BB")),
                      second.callback());
    // Checked without wait(): the refusal has to call back inside bindDevice() itself.
    QVERIFY(second.done);
    QVERIFY(!second.result.success);
    // The code is -1 and not one of the server's codes, as the data source refuses on its own
    // without sending a request.
    QCOMPARE(second.result.errorCode, -1);
    QCOMPARE(second.result.errorMessage, QStringLiteral("Another request is in progress. Please try again."));

    // The refusal must not disturb the call in progress: the first callback still gets its own
    // reply, and only then does the source stop being busy.
    QVERIFY(first.wait());
    QVERIFY2(first.result.success, qPrintable(first.result.errorMessage));
    QVERIFY(first.result.value.isEmpty());
    QVERIFY(!source.isBusy());
    // Nothing of the refused bind reached the server.
    QVERIFY(listNow(source, QStringLiteral("pc-busy")).isEmpty());

    // After the reply a new call is accepted.
    const auto bound = bindNow(source, bindRequest(QStringLiteral("pc-busy"), QStringLiteral("NMB-100"),
                                                   QStringLiteral("AA:BB")));
    QVERIFY2(bound.success, qPrintable(bound.errorMessage));
}

void TestBindingDataSource::useCasesPassCallsOn()
{
    QVERIFY(useStandIn());
    BindingServiceDataSource source;
    // The use cases get the address of an object on the stack, so they must not delete it.
    // Declared after the source, they are also destroyed before it.
    ServiceBindingUseCases useCases(&source);
    Outcome<DeviceBindingItem> bound;
    useCases.bindDevice(bindRequest(QStringLiteral("pc-uc"), QStringLiteral("PLX-100"), QStringLiteral("PLX-1"),
                                    QStringLiteral("bt")),
                        bound.callback());
    QVERIFY(bound.wait());
    QVERIFY2(bound.result.success, qPrintable(bound.result.errorMessage));
    // The request names no slot. It comes back with the binding: model PLX-100 gives "plx".
    QCOMPARE(bound.result.value.bindingSlot, QStringLiteral("plx"));
    QCOMPARE(bound.result.value.connType, QStringLiteral("bt"));

    // Without a data source the callback is dropped, never called.
    ServiceBindingUseCases none(nullptr);
    Outcome<QList<DeviceBindingItem>> dropped;
    none.listBindings(kPc, QStringLiteral("pc-uc"), dropped.callback());
    // Runs the event loop for a moment, so that a callback that was merely put off would be
    // noticed as well.
    QTest::qWait(50);
    QVERIFY(!dropped.done);
}

// The steps build on each other. From the first bind to the unbind, CAM-1 belongs to pc-rules
// while pc-rules-other holds nothing, and the expected codes depend on that.
void TestBindingDataSource::standInBindingRules()
{
    QVERIFY(useStandIn());
    BindingServiceDataSource source;
    const QString owner = QStringLiteral("pc-rules");
    const QString other = QStringLiteral("pc-rules-other");

    // A new binding answers 201, which counts as success.
    const QJsonObject raw = tessara::test::call(RestApi::bindDevice(kPc, owner, QStringLiteral("NMB-100"),
                                                                    QStringLiteral("CAM-1"), QStringLiteral("usb"),
                                                                    QString()));
    QCOMPARE(raw.value(QStringLiteral("code")).toInt(), 201);
    QVERIFY(!raw.value(QStringLiteral("messageEn")).toString().isEmpty());

    // A second camera for the same PC: the fixed text, not the server's.
    auto refused = bindNow(source, bindRequest(owner, QStringLiteral("NMB-100"), QStringLiteral("CAM-2")));
    QVERIFY(!refused.success);
    // Code 40306 is about the PC: its camera slot holds CAM-1, so CAM-2 is refused although nobody
    // has it.
    QCOMPARE(refused.errorCode, 40306);
    QCOMPARE(refused.errorMessage, QStringLiteral("This PC already has a device of this type bound. Unbind it first."));

    // The camera is another PC's.
    refused = bindNow(source, bindRequest(other, QStringLiteral("NMB-100"), QStringLiteral("CAM-1")));
    // Code 40307 is about the camera: pc-rules-other has its slot free, so the owner of CAM-1 is
    // the only reason left for a refusal.
    QCOMPARE(refused.errorCode, 40307);
    QCOMPARE(refused.errorMessage, QStringLiteral("This device is already bound to another terminal on the LAN."));

    // Unknown model, empty serial.
    refused = bindNow(source, bindRequest(other, QStringLiteral("NMB-200"), QStringLiteral("CAM-9")));
    QCOMPARE(refused.errorCode, 40001);
    QCOMPARE(refused.errorMessage, QStringLiteral("Invalid device model or serial number."));
    // Now the model is valid and both id fields are empty. The code is the same as for an unknown
    // model.
    refused = bindNow(source, BindDeviceRequest{kPc, other, QStringLiteral("NMB-100"), QString(), QString(), QString()});
    QCOMPARE(refused.errorCode, 40001);

    // Binding the own camera again changes nothing; the list holds one.
    const auto again = bindNow(source, bindRequest(owner, QStringLiteral("NMB-100"), QStringLiteral("CAM-1")));
    QVERIFY2(again.success, qPrintable(again.errorMessage));
    const QList<DeviceBindingItem> list = listNow(source, owner);
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().deviceId, QStringLiteral("CAM-1"));
    QCOMPARE(list.first().bindingSlot, QStringLiteral("nmb"));
    QCOMPARE(list.first().ownerId, owner);
    QVERIFY(list.first().id > 0);

    // After an unbind the other PC may take the camera.
    Outcome<UseCaseVoid> unbound;
    source.unbindDevice(UnbindDeviceRequest{kPc, owner, QStringLiteral("NMB-100"), QStringLiteral("CAM-1")},
                        unbound.callback());
    QVERIFY(unbound.wait());
    QVERIFY2(unbound.result.success, qPrintable(unbound.result.errorMessage));
    QVERIFY(listNow(source, owner).isEmpty());
    // The same request that got 40307 before. The unbind has to release the camera itself and not
    // just the slot of its former PC.
    const auto taken = bindNow(source, bindRequest(other, QStringLiteral("NMB-100"), QStringLiteral("CAM-1")));
    QVERIFY2(taken.success, qPrintable(taken.errorMessage));

    // Unbinding what is not bound fails with the operation's own text.
    Outcome<UseCaseVoid> missing;
    // CAM-1 is bound at this point, but to pc-rules-other. The request comes from pc-rules, which
    // has no binding any more.
    source.unbindDevice(UnbindDeviceRequest{kPc, owner, QString(), QStringLiteral("CAM-1")}, missing.callback());
    QVERIFY(missing.wait());
    QVERIFY(!missing.result.success);
    QVERIFY(!missing.result.errorMessage.isEmpty());
}

void TestBindingDataSource::bindingStatusAndConnectedReport()
{
    QVERIFY(useStandIn());
    BindingServiceDataSource source;
    const QString owner = QStringLiteral("pc-status");
    QVERIFY(bindNow(source, bindRequest(owner, QStringLiteral("NMB-100"), QStringLiteral("ST-SELF"))).success);
    // The second camera needs a second owner, because a PC has one slot for cameras.
    QVERIFY(bindNow(source, bindRequest(QStringLiteral("pc-status-2"), QStringLiteral("NMB-100"),
                                        QStringLiteral("ST-OTHER")))
                .success);

    const QList<BindingStatusItem> states =
        statusNow(source, owner, {QStringLiteral("ST-SELF"), QStringLiteral("ST-OTHER"), QStringLiteral("ST-NONE")});
    // Three ids give three entries in the order asked, which the checks by index below rely on. If
    // the size is wrong, QCOMPARE leaves the test before at() could run past the end.
    QCOMPARE(states.size(), 3);
    QCOMPARE(states.at(0).bindState, QStringLiteral("self"));
    QCOMPARE(states.at(0).model, QStringLiteral("NMB-100"));
    QCOMPARE(states.at(1).bindState, QStringLiteral("other"));
    // An id the server has no binding for is not left out of the reply; it gets an entry of its
    // own with "unbound".
    QCOMPARE(states.at(2).bindState, QStringLiteral("unbound"));
    QCOMPARE(states.at(2).deviceId, QStringLiteral("ST-NONE"));

    // Binding a device does not count as connecting it: the time stays empty until the first
    // report.
    QVERIFY(listNow(source, owner).first().lastConnectedAt.isEmpty());
    Outcome<UseCaseVoid> reported;
    source.reportDeviceConnected(DeviceConnectedRequest{kPc, owner, QStringLiteral("ST-SELF"), QStringLiteral("wifi")},
                                 reported.callback());
    QVERIFY(reported.wait());
    QVERIFY2(reported.result.success, qPrintable(reported.result.errorMessage));
    const DeviceBindingItem after = listNow(source, owner).first();
    QVERIFY(!after.lastConnectedAt.isEmpty());
    // The report also replaces the connection type: bound as "usb", the default of bindRequest(),
    // the camera is now listed with "wifi".
    QCOMPARE(after.connType, QStringLiteral("wifi"));

    // A report for a device of another PC is refused; the server's English
    // text of a code outside the table is shown.
    Outcome<UseCaseVoid> foreign;
    source.reportDeviceConnected(DeviceConnectedRequest{kPc, owner, QStringLiteral("ST-OTHER"), QString()},
                                 foreign.callback());
    QVERIFY(foreign.wait());
    QVERIFY(!foreign.result.success);
    QCOMPARE(foreign.result.errorCode, 40401);
    QCOMPARE(foreign.result.errorMessage, QStringLiteral("The device is not bound to this owner"));
}

void TestBindingDataSource::bindingsSurviveARestart()
{
    QVERIFY(useStandIn());
    BindingServiceDataSource source;
    const QString owner = QStringLiteral("pc-restart");
    QVERIFY(bindNow(source, bindRequest(owner, QStringLiteral("PLX-100"), QStringLiteral("PLX-R"),
                                        QStringLiteral("bt")))
                .success);
    m_server.stop();
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    // The restarted server gets a new sign-in, and the member is renewed along with it so that
    // useStandIn() does not hand on the old token.
    m_token = tessara::test::signInAsAdmin(m_server);
    QVERIFY(!m_token.isEmpty());
    const QList<DeviceBindingItem> list = listNow(source, owner);
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().deviceId, QStringLiteral("PLX-R"));
    // The slot is still taken after the restart.
    QCOMPARE(bindNow(source, bindRequest(owner, QStringLiteral("PLX-100"), QStringLiteral("PLX-S"))).errorCode, 40306);
}

// Each row gives the HTTP status and the body separately, because the code in the body decides
// even under HTTP 200. The text column counts for failures only, so the success row leaves it
// empty.
void TestBindingDataSource::scriptedReplies_data()
{
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("success");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    // A success reports error code 0, not the 201 from the body.
    QTest::newRow("201 is success") << 200 << QByteArray(R"({"code":201,"data":{"id":5,"deviceId":"X"}})") << true << 0
                                    << "";
    QTest::newRow("40306 fixed text over messageEn")
        << 200 << QByteArray(R"({"code":40306,"messageEn":"Slot taken"})") << false << 40306
        << "This PC already has a device of this type bound. Unbind it first.";
    QTest::newRow("40307") << 200 << QByteArray(R"({"code":40307,"messageEn":"x"})") << false << 40307
                           << "This device is already bound to another terminal on the LAN.";
    QTest::newRow("40001") << 200 << QByteArray(R"({"code":40001})") << false << 40001
                           << "Invalid device model or serial number.";
    QTest::newRow("other code with messageEn") << 200 << QByteArray(R"({"code":50012,"messageEn":"Disk full"})")
                                               << false << 50012 << "Disk full";
    // An empty messageEn counts as none, so the operation's general text takes its place.
    QTest::newRow("other code, empty messageEn")
        << 200 << QByteArray(R"({"code":50012,"messageEn":""})") << false << 50012 << "Device binding failed.";
    // A reply without a code fails with error code 0. Zero alone therefore does not mean success;
    // the success flag has to be read.
    QTest::newRow("no code") << 200 << QByteArray(R"({"data":{}})") << false << 0 << "Device binding failed.";
    // The code has to be a JSON number. The string "200" is not converted and is handled like a
    // missing code.
    QTest::newRow("string code is no success") << 200 << QByteArray(R"({"code":"200","data":{}})") << false << 0
                                               << "Device binding failed.";
    // A failure of the request itself keeps its code and message.
    QTest::newRow("HTTP error keeps the message")
        << 403 << QByteArray(R"({"code":40306,"message":"Slot taken","messageEn":"Slot taken"})") << false << 40306
        << "Slot taken";
}

void TestBindingDataSource::scriptedReplies()
{
    QFETCH(int, httpStatus);
    QFETCH(QByteArray, body);
    QFETCH(bool, success);
    QFETCH(int, code);
    QFETCH(QString, text);

    ScriptedHttpServer server;
    QVERIFY(server.listen());
    // The handler reads httpStatus and body by reference. Both are declared before the server and
    // so outlive it.
    server.setHandler([&](const RecordedRequest&) { return ScriptedReply::json(httpStatus, body); });
    QVERIFY(tessara::test::useServer(server.baseUrl(), QStringLiteral("token")));
    BindingServiceDataSource source;
    const auto result = bindNow(source, bindRequest(QStringLiteral("pc-s"), QStringLiteral("NMB-100"),
                                                    QStringLiteral("X")));
    QCOMPARE(result.success, success);
    QCOMPARE(result.errorCode, code);
    if (success)
        QCOMPARE(result.value.id, quint64(5));
    else
        QCOMPARE(result.errorMessage, text);
}

void TestBindingDataSource::bindBodyAndStatusQuery()
{
    ScriptedHttpServer server;
    QVERIFY(server.listen());
    // Tells the two calls apart by path; whatever is not a status query gets an empty data object,
    // which is enough for the bind to succeed. path() comes without the query string, or
    // endsWith() would not match.
    server.setHandler([](const RecordedRequest& request) {
        if (request.path().endsWith(QLatin1String("binding-status")))
            return ScriptedReply::json(200, R"({"code":200,"data":{"devices":[{"deviceId":"A","bindState":"self"}]}})");
        return ScriptedReply::json(200, R"({"code":200,"data":{}})");
    });
    QVERIFY(tessara::test::useServer(server.baseUrl(), QStringLiteral("token")));
    BindingServiceDataSource source;

    // Just one of the two id fields is filled. The checks below expect CAM-7 in both serialNumber
    // and deviceId of the body.
    QVERIFY(bindNow(source, BindDeviceRequest{kPc, QStringLiteral("me"), QStringLiteral("NMB-100"),
                                              QStringLiteral("CAM-7"), QString(), QString()})
                .success);
    QCOMPARE(server.requests().size(), 1);
    const QJsonObject sent = QJsonDocument::fromJson(server.requests().first().body).object();
    QCOMPARE(sent.value(QStringLiteral("serialNumber")).toString(), QStringLiteral("CAM-7"));
    QCOMPARE(sent.value(QStringLiteral("deviceId")).toString(), QStringLiteral("CAM-7"));
    // An empty connection type is left out of the body instead of being sent as an empty string.
    QVERIFY(!sent.contains(QStringLiteral("connType")));
    QCOMPARE(server.requests().first().path(), QStringLiteral("/api/v1/devices/bind"));

    const QList<BindingStatusItem> states =
        statusNow(source, QStringLiteral("me&x"), {QStringLiteral("A"), QStringLiteral("B C")});
    // Two ids were asked for and the script answers one, so the list follows the reply, not the
    // question.
    QCOMPARE(states.size(), 1);
    QCOMPARE(states.first().bindState, QStringLiteral("self"));
    const QByteArray target = server.requests().last().target;
    // The ids are joined by a comma and then encoded as one value: "A" and "B C" become "A,B C"
    // and then A%2CB%20C.
    QVERIFY2(target.contains("deviceIds=A%2CB%20C"), target.constData());
    QVERIFY2(target.contains("ownerId=me%26x"), target.constData());
}

void TestBindingDataSource::bindingWithoutDeviceIdTakesTheSerial()
{
    ScriptedHttpServer server;
    QVERIFY(server.listen());
    server.setHandler([](const RecordedRequest&) {
        // Three entries with one oddity each: the first has no deviceId, the second has a number
        // as its slot, and the third is no object at all.
        return ScriptedReply::json(
            200, R"({"code":200,"data":{"bindings":[{"id":9007199254740993,"deviceSerial":"SER-1","model":"PLX-100"},
                 {"id":2,"deviceId":"ID-2","deviceSerial":"SER-2","bindingSlot":7},"not an object"]}})");
    });
    QVERIFY(tessara::test::useServer(server.baseUrl(), QStringLiteral("token")));
    BindingServiceDataSource source;
    const QList<DeviceBindingItem> list = listNow(source, QStringLiteral("me"));
    // The entry that is no object is not skipped; it becomes an item with empty fields.
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(0).deviceId, QStringLiteral("SER-1"));
    // The id in the reply is 2^53 + 1, which a double cannot hold exactly. The check asks for more
    // than 2^52, so it accepts a rounded value but not one cut to 32 bits.
    QVERIFY(list.at(0).id > quint64(1) << 52);
    QCOMPARE(list.at(1).deviceId, QStringLiteral("ID-2"));
    // The slot was the number 7. A value of the wrong type reads as empty and is not turned into
    // "7".
    QCOMPARE(list.at(1).bindingSlot, QString());
    QVERIFY(list.at(2).deviceId.isEmpty());
}

TESSARA_TEST_MAIN(TestBindingDataSource)
#include "test_binding_data_source.moc"
