// The health probe and the readiness wait against a scripted loopback
// server, so that each kind of answer can be chosen.
#include "LocalServerSandbox.h"
#include "ScriptedHttpServer.h"

#include "network/LocalServerManager.h"
#include "network/RestBuilder.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QProcess>

using tessara::test::LocalServerSandbox;
using tessara::test::ScriptedHttpServer;
using tessara::test::ScriptedReply;

// Drives the health probe, the readiness wait and the backup API check against a scripted server,
// then reads back the requests that server recorded. The probe tests pass URL, token, timeout and
// health flag directly. The wait and backup tests reach the server through the shared options
// instead: the sandbox is created first, since it brings a port of its own, and then only the port
// is changed to the scripted server's. RestBuilder's token is shared state as well and is read at
// each backup check.
class TestLocalServerProbe : public QObject
{
    Q_OBJECT
private slots:
    void answers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // When false, the probe leaves data.status out of its verdict, so the same "starting" body
        // fails with true and passes with false.
        QTest::addColumn<bool>("healthRequired");
        QTest::addColumn<bool>("expected");
        const QByteArray healthy = R"({"code":200,"data":{"status":"healthy"}})";
        const QByteArray starting = R"({"code":200,"data":{"status":"starting"}})";
        QTest::newRow("healthy") << 200 << healthy << true << true;
        // The HTTP status and the code inside the body are judged separately: HTTP 202 with code
        // 200 passes, while HTTP 200 with code 201 in the next row fails.
        QTest::newRow("healthy, other 2xx") << 202 << healthy << true << true;
        QTest::newRow("code 201") << 200 << QByteArray(R"({"code":201,"data":{"status":"healthy"}})") << true << false;
        QTest::newRow("not healthy yet") << 200 << starting << true << false;
        QTest::newRow("status not asked for") << 200 << starting << false << true;
        QTest::newRow("no data") << 200 << QByteArray(R"({"code":200})") << true << false;
        QTest::newRow("HTTP 503 with a good body") << 503 << healthy << true << false;
        QTest::newRow("not JSON") << 200 << QByteArray("healthy") << true << false;
        // This row and the next do not ask for health, so only the body's shape can fail them: an
        // array has no "code" member, and the text "200" does not count as the number 200.
        QTest::newRow("JSON array") << 200 << QByteArray("[200]") << false << false;
        QTest::newRow("code as text") << 200 << QByteArray(R"({"code":"200"})") << false << false;
    }
    void answers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, healthRequired);
        QFETCH(bool, expected);
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        // The handler holds references to the fetched values; they are declared before the server
        // and so outlive it.
        server.setHandler([&](const auto&) { return ScriptedReply::json(status, body); });
        QCOMPARE(probeLocalServerHealth(server.origin() + "/api/v1/system/health", QString(), 2000, healthRequired),
                 expected);
    }

    void tokenTravelsAsBearer()
    {
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        server.setHandler([](const auto&) { return ScriptedReply::json(200, R"({"code":200,"data":{}})"); });
        QVERIFY(probeLocalServerHealth(server.origin() + "/x", "tok-123", 2000, false));
        QVERIFY(probeLocalServerHealth(server.origin() + "/x", QString(), 2000, false));
        // Requests are kept in order of arrival, so index 0 is the call with the token and index 1
        // the one without. An empty token must leave the header out altogether, not send a bare
        // "Bearer".
        QCOMPARE(server.requests().size(), 2);
        QCOMPARE(server.requests().at(0).header("Authorization"), QByteArray("Bearer tok-123"));
        QVERIFY(!server.requests().at(1).hasHeader("Authorization"));
    }

    void silentServerEndsAtTheTimeout()
    {
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        server.setHandler([](const auto&) {
            ScriptedReply reply;
            reply.mode = ScriptedReply::StallBeforeHeaders;
            return reply;
        });
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!probeLocalServerHealth(server.origin() + "/api/v1/system/health", QString(), 300, true));
        // The lower bound shows that the probe really waited, with 10 ms of slack under its 300 ms
        // for a timer that fires a little early. The upper bound shows that its own timeout ended
        // it.
        QVERIFY2(clock.elapsed() >= 290 && clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    }

    void closedPortFails()
    {
        const QString url = QString("http://127.0.0.1:%1/api/v1/system/health").arg(tessara::test::closedLoopbackPort());
        QVERIFY(!probeLocalServerHealth(url, QString(), 1000, true));
    }

    void endpointsFollowTheOptions()
    {
        const LocalServerOptions defaults;
        QCOMPARE(defaults.port, quint16(1234));
        QCOMPARE(defaults.readyTimeoutMs, 15000);
        QCOMPARE(defaults.pollIntervalMs, 150);
        QCOMPARE(defaults.stopGraceMs, 5000);
        // Asked before the sandbox exists, so the default port 1234 still applies. The same call
        // below gives the sandbox's port, because the URL is built from the current options at
        // each call.
        QCOMPARE(localServerHealthUrl(), QString("http://127.0.0.1:1234/api/v1/system/health"));
        QCOMPARE(localServerAdminConfigsUrl(), QString("http://127.0.0.1:1234/api/v1/admin/system/configs"));
        LocalServerSandbox sandbox;
        QCOMPARE(localServerHealthUrl(), QString("http://127.0.0.1:%1/api/v1/system/health").arg(sandbox.port()));
    }

    // A healthy answer on the health port does not count while no server
    // process of this program runs: the wait never even asks.
    void waitIgnoresAnAnswerWithoutItsProcess()
    {
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        server.setHandler([](const auto&) { return ScriptedReply::json(200, R"({"code":200,"data":{"status":"healthy"}})"); });
        LocalServerSandbox sandbox;
        LocalServerOptions options = localServerOptions();
        options.port = server.port();
        setLocalServerOptions(options);

        QElapsedTimer clock;
        clock.start();
        // Must be registered before the wait; QTest also fails the test if this exact message
        // never arrives.
        QTest::ignoreMessage(QtInfoMsg, "QuorServer did not become HTTP ready within 400 ms");
        QVERIFY(!waitForLocalServerReady(400));
        // Finding no process does not end the wait early: it uses up its full 400 ms.
        QVERIFY(clock.elapsed() >= 400);
        QVERIFY(server.requests().isEmpty());
    }

    // With the server's process running, the wait polls until the answer
    // turns healthy.
    void waitPollsUntilHealthy()
    {
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        int calls = 0;
        // Requests 1 and 2 get "starting", request 3 and later ones "healthy".
        server.setHandler([&](const auto&) {
            return ++calls < 3 ? ScriptedReply::json(200, R"({"code":200,"data":{"status":"starting"}})")
                               : ScriptedReply::json(200, R"({"code":200,"data":{"status":"healthy"}})");
        });
        LocalServerSandbox sandbox;
        // The fixture only supplies the running process and never answers by itself; the answers
        // come from the scripted server.
        QVERIFY(sandbox.installFixture());
        LocalServerOptions options = localServerOptions();
        options.port = server.port();
        setLocalServerOptions(options);
        QVERIFY(QProcess::startDetached(localServerExecutablePath(), {}));
        // The detached process may take a moment to show up in the process list, so this check is
        // repeated.
        QTRY_VERIFY(isLocalServerRunning());

        QVERIFY(waitForLocalServerReady(5000));
        // Exactly three: the wait goes on after both "starting" answers and sends nothing more
        // after the first healthy one.
        QCOMPARE(calls, 3);
        for (const auto& request : server.requests()) {
            QCOMPARE(request.path(), QString("/api/v1/system/health"));
            QVERIFY(!request.hasHeader("Authorization"));
        }
    }

    void backupApiNeedsAToken()
    {
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        server.setHandler([](const auto& request) {
            return request.header("Authorization") == "Bearer admin-token"
                ? ScriptedReply::json(200, R"({"code":200,"data":{"configs":[]}})")
                : ScriptedReply::json(401, R"({"code":40101,"message":"Unauthorized"})");
        });
        LocalServerSandbox sandbox;
        LocalServerOptions options = localServerOptions();
        options.port = server.port();
        setLocalServerOptions(options);

        RestBuilder::instance().setToken(QString());
        QTest::ignoreMessage(QtInfoMsg, "Cannot verify QuorServer backup API without an access token");
        QVERIFY(!verifyLocalServerBackupApi(1000));
        // Without a token the check fails before it sends anything, so the 401 branch is not what
        // made it false.
        QVERIFY(server.requests().isEmpty());

        RestBuilder::instance().setToken("admin-token");
        QVERIFY(verifyLocalServerBackupApi(1000));
        QCOMPARE(server.requests().last().path(), QString("/api/v1/admin/system/configs"));

        // A token that is present but wrong does reach the server, and its 401 makes the check
        // fail.
        RestBuilder::instance().setToken("someone-else");
        QVERIFY(!verifyLocalServerBackupApi(1000));
        // The RestBuilder instance outlives this test, so the token is cleared for whatever runs
        // next.
        RestBuilder::instance().setToken(QString());
    }
};

TESSARA_TEST_MAIN(TestLocalServerProbe)
#include "test_local_server_probe.moc"
