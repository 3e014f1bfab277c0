/*
 * Checks how the shared request builder is configured, what a request takes over from it, and
 * which session-wide signals it raises from the answers those requests get. Each test starts from
 * the same state: a new scripted HTTP server, the builder pointed at it with a known token and no
 * extra headers, and a signed-in user. The builder and the account holder are singletons, so what
 * one test changes outlives it and the starting state has to be set again every time. Requests
 * really travel to the server, and tests wait for their outcome before reading what was recorded.
 */
#include "network/RestBuilder.h"

#include "ScriptedHttpServer.h"
#include "app/GlobalConfig.h"
#include "database/QuorDBManager.h"
#include "network/RestRequest.h"
#include "support/TestMain.h"

#include <QSignalSpy>

#include <memory>

using tessara::test::RecordedRequest;
using tessara::test::ScriptedHttpServer;
using tessara::test::ScriptedReply;

namespace {

// Makes the given user the current one in the global configuration. The stale-answer test uses uid
// 0 as its sign-out and another non-zero uid as a change of user.
void signIn(qint32 uid)
{
    UserAccount account;
    account.uid = uid;
    GlobalConfig::instance().setCurrentUserAccount(account);
}

}  // namespace

class TestRestBuilder : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void normalisesBaseUrl_data();
    void normalisesBaseUrl();
    void emptyAddressRefused();
    void tokenRules();
    void requestCarriesConfiguration();
    void requestWithoutTokenStaysWithout();
    void serverCodes_data();
    void serverCodes();
    void staleAnswerRaisesNothing_data();
    void staleAnswerRaisesNothing();
    void watchersRunBetweenCallbackAndCallerHandlers();

private:
    ScriptedHttpServer* m_server = nullptr;
};

// Qt Test calls this before each test function and again before each data row. The server must be
// listening before its origin is read, since the address handed to the builder depends on the port
// it got.
void TestRestBuilder::init()
{
    m_server = new ScriptedHttpServer;
    QVERIFY(m_server->listen());
    RestBuilder& builder = RestBuilder::instance();
    QVERIFY(builder.initialize(m_server->origin()));
    // Set on its own because initialize() with an empty token keeps the one already there, as
    // tokenRules() shows; a token left by the previous test would otherwise carry over.
    builder.setToken(QStringLiteral("session-token"));
    // keys() returns a separate list, so removing headers inside the loop does not disturb the
    // iteration.
    for (const QString& name : builder.headers().keys())
        builder.removeHeader(name);
    // Undoes the 1234 ms that requestCarriesConfiguration() leaves in the builder.
    builder.setDefaultTimeout(10000);
    signIn(5);
}

// The builder still holds the address of the deleted server afterwards; the next init() replaces
// it before any request is made.
void TestRestBuilder::cleanup()
{
    delete m_server;
    m_server = nullptr;
}

void TestRestBuilder::normalisesBaseUrl_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");
    QTest::newRow("port 443 over http") << "http://10.0.0.5:443" << "https://10.0.0.5/";
    QTest::newRow("port 443 over https") << "https://10.0.0.5:443/" << "https://10.0.0.5/";
    QTest::newRow("port 80") << "http://10.0.0.5:80" << "http://10.0.0.5/";
    QTest::newRow("port 1234") << "http://10.0.0.5:1234" << "http://10.0.0.5:1234/";
    QTest::newRow("port 8443") << "http://10.0.0.5:8443" << "http://10.0.0.5:8443/";
    QTest::newRow("no port") << "http://server.local" << "http://server.local/";
    QTest::newRow("already ends in slash") << "http://10.0.0.5:1234/" << "http://10.0.0.5:1234/";
    QTest::newRow("path kept") << "http://10.0.0.5:1234/quor/api" << "http://10.0.0.5:1234/quor/api/";
}

void TestRestBuilder::normalisesBaseUrl()
{
    QFETCH(QString, address);
    QFETCH(QString, expected);
    QVERIFY(RestBuilder::instance().initialize(address));
    QCOMPARE(RestBuilder::instance().baseUrl(), expected);
}

// A refused call must change nothing at all: the token passed along with the empty address, "t2",
// is dropped too, not only the address.
void TestRestBuilder::emptyAddressRefused()
{
    const QString before = RestBuilder::instance().baseUrl();
    // ignoreMessage() also makes the warning mandatory: Qt Test fails the function if the message
    // never appears.
    QTest::ignoreMessage(QtWarningMsg, "RestBuilder::initialize: 基础URL为空");
    QVERIFY(!RestBuilder::instance().initialize(QString(), QStringLiteral("t2")));
    QCOMPARE(RestBuilder::instance().baseUrl(), before);
    QCOMPARE(RestBuilder::instance().token(), QStringLiteral("session-token"));
}

// An empty token means different things in the two calls: initialize() reads it as "keep the
// current one", whereas setToken() clears the token.
void TestRestBuilder::tokenRules()
{
    RestBuilder& builder = RestBuilder::instance();
    QVERIFY(builder.initialize(m_server->origin(), QString()));
    QCOMPARE(builder.token(), QStringLiteral("session-token"));
    QVERIFY(builder.initialize(m_server->origin(), QStringLiteral("from-initialize")));
    QCOMPARE(builder.token(), QStringLiteral("from-initialize"));
    builder.setToken(QString());
    QCOMPARE(builder.token(), QString());
}

void TestRestBuilder::requestCarriesConfiguration()
{
    RestBuilder& builder = RestBuilder::instance();
    builder.setHeader(QStringLiteral("X-Data-Version"), QStringLiteral("dv-2"));
    builder.setHeader(QStringLiteral("X-Client"), QStringLiteral("tessara"));
    builder.setHeader(QStringLiteral("X-Bye"), QStringLiteral("gone"));
    builder.removeHeader(QStringLiteral("X-Bye"));
    // Removing a name that was never set is harmless and does not change the count: three headers
    // set, one of them removed, leaves two.
    builder.removeHeader(QStringLiteral("X-Never-Set"));
    QCOMPARE(builder.headers().size(), 2);
    builder.setDefaultTimeout(1234);

    // The request copies timeout, headers and token at this point, which is why the configuration
    // has to be complete before the call.
    std::unique_ptr<RestRequest> request(builder.createRequest());
    QCOMPARE(request->client()->timeout(), 1234);
    // Later changes of the builder do not reach a request already made.
    builder.setHeader(QStringLiteral("X-Late"), QStringLiteral("late"));
    QSignalSpy success(request.get(), &RestRequest::success);
    request->get(QStringLiteral("/api/v1/system/info"));
    QTRY_COMPARE(success.count(), 1);

    const RecordedRequest& received = m_server->requests().first();
    QCOMPARE(received.path(), QStringLiteral("/api/v1/system/info"));
    QCOMPARE(received.header("Authorization"), QByteArray("Bearer session-token"));
    // Qt's network layer adds headers of its own to a request, so only the X- ones are compared.
    QStringList extra;
    for (const auto& header : received.headers)
        if (header.first.startsWith("X-"))
            extra << QString::fromLatin1(header.first + "=" + header.second);
    // The headers arrive in name order, not in the order they were set, and neither the removed
    // X-Bye nor the late X-Late is among them.
    QCOMPARE(extra, (QStringList{"X-Client=tessara", "X-Data-Version=dv-2"}));
}

// The token is fixed when the request is created. One set between createRequest() and get() must
// not slip into a login call that was meant to go without.
void TestRestBuilder::requestWithoutTokenStaysWithout()
{
    RestBuilder::instance().setToken(QString());
    std::unique_ptr<RestRequest> request(RestBuilder::instance().createRequest());
    RestBuilder::instance().setToken(QStringLiteral("later"));
    QSignalSpy success(request.get(), &RestRequest::success);
    request->get(QStringLiteral("/api/v1/login"));
    QTRY_COMPARE(success.count(), 1);
    QVERIFY(!m_server->requests().first().hasHeader("Authorization"));
}

// The rows pin down when a body code counts. 40103 raises sessionReplaced whether the HTTP call
// succeeded or failed, but 40901 raises dataVersionConflict only on a failed call. The code has to
// be a number in a JSON object: the text "40103" and the array [40103] raise nothing, and a bare
// 409 status without a body is no conflict either.
void TestRestBuilder::serverCodes_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("replaced");
    QTest::addColumn<QString>("replacedMessage");
    QTest::addColumn<int>("conflicts");
    QTest::newRow("success object with 40103") << 200 << QByteArray(R"({"code":40103,"message":"signed in elsewhere"})")
                                               << 1 << "signed in elsewhere" << 0;
    QTest::newRow("success object with 40103, no message") << 200 << QByteArray(R"({"code":40103})") << 1 << "" << 0;
    // With no "message" in the body, the text is taken from "messageEn".
    QTest::newRow("failed call with 40103") << 401 << QByteArray(R"({"code":40103,"messageEn":"replaced"})") << 1
                                            << "replaced" << 0;
    QTest::newRow("failed call with 40901") << 409 << QByteArray(R"({"code":40901,"message":"version"})") << 0 << ""
                                            << 1;
    QTest::newRow("success object with 40901") << 200 << QByteArray(R"({"code":40901})") << 0 << "" << 0;
    QTest::newRow("40103 as text") << 200 << QByteArray(R"({"code":"40103"})") << 0 << "" << 0;
    QTest::newRow("array body") << 200 << QByteArray("[40103]") << 0 << "" << 0;
    QTest::newRow("other failure") << 500 << QByteArray(R"({"code":50000})") << 0 << "" << 0;
    QTest::newRow("plain 409") << 409 << QByteArray() << 0 << "" << 0;
}

void TestRestBuilder::serverCodes()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, replaced);
    QFETCH(QString, replacedMessage);
    QFETCH(int, conflicts);
    // The lambda reads the row's values by reference; they stay alive because the answer is
    // produced while this function waits below.
    m_server->setHandler([&](const RecordedRequest&) { return ScriptedReply::json(status, body); });
    QSignalSpy sessionReplaced(&RestBuilder::instance(), &RestBuilder::sessionReplaced);
    QSignalSpy dataVersionConflict(&RestBuilder::instance(), &RestBuilder::dataVersionConflict);
    std::unique_ptr<RestRequest> request(RestBuilder::instance().createRequest());
    QSignalSpy success(request.get(), &RestRequest::success);
    QSignalSpy failed(request.get(), &RestRequest::failed);
    request->get(QStringLiteral("/api/v1/patients"));
    // Rows end in either signal, so the sum is awaited. The builder's signals come before handlers
    // connected to the request later, like these spies, so their counts are final once this
    // passes.
    QTRY_COMPARE(success.count() + failed.count(), 1);
    QCOMPARE(sessionReplaced.count(), replaced);
    // first() needs a non-empty list, so the text is looked at only in rows that expect the
    // signal.
    if (replaced)
        QCOMPARE(sessionReplaced.first().at(0).toString(), replacedMessage);
    QCOMPARE(dataVersionConflict.count(), conflicts);
}

// Each row names one change of context made while the request is under way. The codes and statuses
// are ones that do raise a signal in serverCodes(), so silence here can only come from the change.
void TestRestBuilder::staleAnswerRaisesNothing_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    const QByteArray replaced(R"({"code":40103,"message":"replaced"})");
    const QByteArray conflict(R"({"code":40901})");
    QTest::newRow("40103 after user change") << "user" << 401 << replaced;
    QTest::newRow("40103 success after sign-out") << "signOut" << 200 << replaced;
    QTest::newRow("40103 after token change") << "token" << 401 << replaced;
    QTest::newRow("40901 after server change") << "server" << 409 << conflict;
    QTest::newRow("40901 after database close") << "database" << 409 << conflict;
}

void TestRestBuilder::staleAnswerRaisesNothing()
{
    QFETCH(QString, change);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    // The change is made inside the handler, when the request has reached the server but its
    // answer has not been sent. Made any earlier, before createRequest(), it would simply be part
    // of the request's own context.
    m_server->setHandler([&](const RecordedRequest&) {
        if (change == "user")
            signIn(6);
        else if (change == "signOut")
            signIn(0);
        else if (change == "token")
            RestBuilder::instance().setToken(QStringLiteral("renewed"));
        else if (change == "server")
            RestBuilder::instance().initialize(QStringLiteral("http://127.0.0.1:1"));
        else if (change == "database")
            quordb::QuorDBManager::instance().close();
        return ScriptedReply::json(status, body);
    });
    QSignalSpy sessionReplaced(&RestBuilder::instance(), &RestBuilder::sessionReplaced);
    QSignalSpy dataVersionConflict(&RestBuilder::instance(), &RestBuilder::dataVersionConflict);
    std::unique_ptr<RestRequest> request(RestBuilder::instance().createRequest());
    QSignalSpy success(request.get(), &RestRequest::success);
    QSignalSpy failed(request.get(), &RestRequest::failed);
    request->get(QStringLiteral("/api/v1/patients"));
    // The request itself still reports the answer.
    QTRY_COMPARE(success.count() + failed.count(), 1);
    // The request compares the context it was created in with the present one; any single change
    // in the rows is enough to make it invalid.
    QVERIFY(!request->isContextValid());
    QCOMPARE(sessionReplaced.count(), 0);
    QCOMPARE(dataVersionConflict.count(), 0);
}

// Fixes the order in which one failure is told: the callback given to get(), then the builder's
// signal, then handlers the caller connects to the request. Code reacting to "failed" can
// therefore rely on the conflict having been announced already.
void TestRestBuilder::watchersRunBetweenCallbackAndCallerHandlers()
{
    m_server->setHandler([](const RecordedRequest&) { return ScriptedReply::json(409, R"({"code":40901})"); });
    QStringList order;
    // The builder outlives this function while the lambda writes to the local list, so the
    // connection is kept in order to be cut before the list goes away.
    QMetaObject::Connection watch = connect(&RestBuilder::instance(), &RestBuilder::dataVersionConflict, this,
                                            [&]() { order << "dataVersionConflict"; });
    std::unique_ptr<RestRequest> request(RestBuilder::instance().createRequest());
    request->get(QStringLiteral("/api/v1/exams"), {}, {}, [&](int, const QString&) { order << "onFailure"; });
    // Connected after get() has started the call and still in time, because the answer is handled
    // only when the event loop runs in the wait below.
    connect(request.get(), &RestRequest::failed, this, [&](int, const QString&) { order << "failed"; });
    QTRY_COMPARE(order.size(), 3);
    disconnect(watch);
    QCOMPARE(order, (QStringList{"onFailure", "dataVersionConflict", "failed"}));
}

// The .moc file is included at the end because the Q_OBJECT class is defined in this source file
// and its generated code needs the full definition.
TESSARA_TEST_MAIN(TestRestBuilder)
#include "test_rest_builder.moc"
