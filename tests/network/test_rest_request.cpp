/*
 * Drives RestRequest against a scripted HTTP server on loopback and checks in which order
 * callbacks and signals arrive, when a request's context still counts as valid, and which failures
 * ask for a health check. The tests act through process-wide singletons (builder, signed-in
 * account, sync engine, database manager), so init() sets a known start before each test and a
 * change must be made at the right moment relative to createRequest(). Slots and a Qt message
 * handler write to one event list, which makes log lines and signals comparable in a single
 * sequence. Answers arrive through the event loop, so a test waits for the last expected event and
 * then inspects what came before it.
 */
#include "network/RestRequest.h"

#include "ScriptedHttpServer.h"
#include "app/GlobalConfig.h"
#include "database/QuorDBManager.h"
#include "network/RestBuilder.h"
#include "network/RestResponse.h"
#include "support/TestMain.h"
#include "sync/QuorDBSyncManager.h"

#include <QFile>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

using tessara::test::RecordedRequest;
using tessara::test::ScriptedHttpServer;
using tessara::test::ScriptedReply;

namespace {

// Every line of the log that asks the sync engine for a health check, so a
// test can see the request's health report in the order of events.
QStringList* g_events = nullptr;
// Filled when recordHealthLines is installed; messages are passed on to it, and cleanupTestCase()
// puts it back.
QtMessageHandler g_previousHandler = nullptr;

void recordHealthLines(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // The health request is seen only through its log text, so rewording that warning breaks the
    // tests that expect it. The "health:" prefix sets these entries apart from the ones the slots
    // add.
    if (type == QtWarningMsg && text.startsWith(QLatin1String("Server request failed; awaiting health confirmation"))
        && g_events)
        g_events->append(QStringLiteral("health:") + text);
    // Matched or not, each message goes on to the earlier handler, so recording takes nothing out
    // of the normal log.
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

// Replaces the current account; the name follows from the uid, so signIn(7) gives "user7". The
// context tests use uid 0 as the signed-out state.
void signIn(qint32 uid)
{
    UserAccount account;
    account.account = QStringLiteral("user%1").arg(uid);
    account.uid = uid;
    GlobalConfig::instance().setCurrentUserAccount(account);
}

// Tests start offline so that a later isOnline() can only come from something that happened during
// the test.
void setOffline()
{
    quordb::QuorDBSyncManager::instance().setOnline(false);
}

bool isOnline()
{
    return quordb::QuorDBSyncManager::instance().isOnline();
}

}  // namespace

// Qt Test calls init() and cleanup() around each test function, and around each row where a _data
// function supplies a table. A row therefore never sees the server or the events of the row before
// it.
class TestRestRequest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void orderOnSuccess();
    void orderOnFailure();
    void samePathReplacesCallbacks();
    void callableMayDeleteRequest();
    void contextChangeBeforeAnswer_data();
    void contextChangeBeforeAnswer();
    void setBaseUrlRenewsSnapshot();
    void transportFailureAsksForHealthCheck_data();
    void transportFailureAsksForHealthCheck();
    void localFailureReachesCallback();
    void downloadCallbacksAndSignals();
    void uploadCallbacksAndSignals();
    void cancelDuringDownloadIsSilent();
    void attributesAndDefaults();

private:
    QString healthLines() const;

    // Owned by the fixture: created in init(), deleted in cleanup(), null in between.
    ScriptedHttpServer* m_server = nullptr;
    QStringList m_events;
};

void TestRestRequest::initTestCase()
{
    g_events = &m_events;
    g_previousHandler = qInstallMessageHandler(recordHealthLines);
}

void TestRestRequest::cleanupTestCase()
{
    // The handler is taken out before the pointer is cleared, and both happen while m_events still
    // exists, so no late message can write to a dead list.
    qInstallMessageHandler(g_previousHandler);
    g_events = nullptr;
}

void TestRestRequest::init()
{
    m_server = new ScriptedHttpServer;
    QVERIFY(m_server->listen());
    // The builder gets its URL and token before a test calls createRequest(), because a built
    // request takes them from there. A test that needs another server must call initialize() again
    // first.
    QVERIFY(RestBuilder::instance().initialize(m_server->baseUrl()));
    RestBuilder::instance().setToken(QStringLiteral("tok"));
    signIn(7);
    setOffline();
    // Cleared last, so that nothing logged during the set-up counts as an event of the test.
    m_events.clear();
}

void TestRestRequest::cleanup()
{
    delete m_server;
    m_server = nullptr;
}

QString TestRestRequest::healthLines() const
{
    return m_events.filter(QStringLiteral("health:")).join(QLatin1Char('\n'));
}

// The success slot notes isOnline() at the moment it runs. "success online=0" followed by "engine
// online=1" thus proves that the engine is told only after callback and signals have been served.
void TestRestRequest::orderOnSuccess()
{
    std::unique_ptr<RestRequest> request(RestBuilder::instance().createRequest());
    connect(request.get(), &RestRequest::rawSuccess, this, [this](const QByteArray&) { m_events << "rawSuccess"; });
    connect(request.get(), &RestRequest::success, this, [this](const QJsonDocument&) {
        m_events << QStringLiteral("success online=%1").arg(isOnline());
    });
    // The request is the context object here, so the connection ends with it. The engine is a
    // singleton that outlives the test; with the fixture as context, later tests would get extra
    // "engine online" events.
    connect(&quordb::QuorDBSyncManager::instance(), &quordb::QuorDBSyncManager::onlineStatusChanged, request.get(),
            [this](bool online) { m_events << QStringLiteral("engine online=%1").arg(online); });
    request->get(QStringLiteral("/api/v1/patients"), {},
                 [this](const QJsonDocument& doc) { m_events << QStringLiteral("onSuccess %1").arg(doc["code"].toInt()); },
                 [this](int, const QString&) { m_events << "onFailure"; });
    // Going online is the last of the four steps, so once it is seen the other three are already
    // recorded.
    QTRY_VERIFY(isOnline());
    QCOMPARE(m_events,
             (QStringList{"rawSuccess", "onSuccess 200", "success online=0", "engine online=1"}));
}

void TestRestRequest::orderOnFailure()
{
    // A refused port on the builder's own base URL: a current, transport-failed call.
    const QString dead = QStringLiteral("http://127.0.0.1:%1/").arg(tessara::test::closedLoopbackPort());
    // Must precede createRequest(): if the builder's URL changed afterwards, the request's context
    // would be out of date and the health line would be missing.
    QVERIFY(RestBuilder::instance().initialize(dead));
    std::unique_ptr<RestRequest> request(RestBuilder::instance().createRequest());
    QSignalSpy failed(request.get(), &RestRequest::failed);
    connect(request.get(), &RestRequest::detailedFailed, this,
            [this](int code, const QString&, const QString&) { m_events << QStringLiteral("detailedFailed %1").arg(code); });
    connect(request.get(), &RestRequest::failed, this,
            [this](int code, const QString&) { m_events << QStringLiteral("failed %1").arg(code); });
    request->get(QStringLiteral("/api/health"), {}, {},
                 [this](int code, const QString&) { m_events << QStringLiteral("onFailure %1").arg(code); });
    // The spy was connected before the lambda that records "failed", but both run within the same
    // emission, so the fourth event is there when this wait ends.
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(m_events.size(), 4);
    QCOMPARE(m_events[0], QStringLiteral("detailedFailed 1"));
    QCOMPARE(m_events[1], QStringLiteral("onFailure 1"));
    // Only the beginning is compared, so the text after the error code may vary. The code 1 is the
    // same one that the callback and both signals report.
    QVERIFY2(m_events[2].startsWith(QStringLiteral("health:Server request failed; awaiting health confirmation \"/api/health\" error: 1")),
             qPrintable(m_events[2]));
    QCOMPARE(m_events[3], QStringLiteral("failed 1"));
}

void TestRestRequest::samePathReplacesCallbacks()
{
    m_server->setHandler([](const RecordedRequest& request) {
        // Echoes the query value n as "data", so the body tells which call it answers: n=2 gives
        // {"code":200,"data":"2"}.
        return ScriptedReply::json(200, R"({"code":200,"data":")" + request.query().queryItemValue("n").toUtf8() + "\"}");
    });
    RestRequest request;
    request.setBaseUrl(m_server->baseUrl());
    QStringList first;
    QStringList second;
    QSignalSpy success(&request, &RestRequest::success);
    request.get(QStringLiteral("/same"), {{"n", "1"}},
                [&](const QJsonDocument& doc) { first << doc["data"].toString(); });
    request.get(QStringLiteral("/same"), {{"n", "2"}},
                [&](const QJsonDocument& doc) { second << doc["data"].toString(); });
    // Both calls are answered, but callbacks are kept by path and the query does not tell them
    // apart. The second call's callback receives "1" as well as "2", and the first one's receives
    // nothing. The result is sorted because the answers may come in either order.
    QTRY_COMPARE(success.count(), 2);
    QCOMPARE(first, QStringList());
    second.sort();
    QCOMPARE(second, (QStringList{"1", "2"}));
}

void TestRestRequest::callableMayDeleteRequest()
{
    // A QPointer rather than a unique_ptr, since the callback itself deletes the request and an
    // owning pointer would delete it again. The online report normally follows onSuccess, so
    // staying offline shows that processing stopped at the deletion.
    QPointer<RestRequest> request = RestBuilder::instance().createRequest();
    bool called = false;
    request->get(QStringLiteral("/x"), {}, [&](const QJsonDocument&) {
        called = true;
        delete request.data();
    });
    QTRY_VERIFY(called);
    QVERIFY(request.isNull());
    // Nothing of the deleted request reported the server online.
    QVERIFY(!isOnline());
}

void TestRestRequest::contextChangeBeforeAnswer_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("valid");
    QTest::newRow("nothing") << "none" << true;
    QTest::newRow("base URL") << "baseUrl" << false;
    QTest::newRow("token") << "token" << false;
    QTest::newRow("signed out") << "signOut" << false;
    QTest::newRow("other user") << "user" << false;
    QTest::newRow("database closed") << "database" << false;
    // The odd row out: the context stays valid, yet the engine must not go online, because its
    // state changed while the call was under way.
    QTest::newRow("online state") << "online" << true;
}

void TestRestRequest::contextChangeBeforeAnswer()
{
    QFETCH(QString, change);
    QFETCH(bool, valid);
    // The change happens while the server holds the call, before it answers.
    m_server->setHandler([&](const RecordedRequest&) {
        if (change == "baseUrl")
            RestBuilder::instance().initialize(QStringLiteral("http://127.0.0.2:1"));
        else if (change == "token")
            RestBuilder::instance().setToken(QStringLiteral("other-token"));
        else if (change == "signOut")
            signIn(0);
        else if (change == "user")
            signIn(8);
        else if (change == "database")
            quordb::QuorDBManager::instance().close();
        else if (change == "online") {
            // On and off again leaves the engine offline as before. What differs is its epoch, so
            // an answer to a call from the earlier epoch must not mark it online.
            quordb::QuorDBSyncManager::instance().setOnline(true);
            setOffline();
        }
        return ScriptedReply::json(200, R"({"code":200})");
    });
    std::unique_ptr<RestRequest> request(RestBuilder::instance().createRequest());
    // Checked before the call, so that a later invalid context can only be due to the change made
    // in the handler.
    QVERIFY(request->isContextValid());
    bool delivered = false;
    QSignalSpy success(request.get(), &RestRequest::success);
    request->get(QStringLiteral("/api/v1/exams"), {}, [&](const QJsonDocument&) { delivered = true; });
    QTRY_COMPARE(success.count(), 1);
    // The answer is always delivered; the context tells whether it is current.
    QVERIFY(delivered);
    QCOMPARE(request->isContextValid(), valid);
    // Only a current answer of the engine's present epoch marks the server online.
    QCOMPARE(isOnline(), valid && change != "online");
}

void TestRestRequest::setBaseUrlRenewsSnapshot()
{
    RestRequest request;
    request.setBaseUrl(RestBuilder::instance().baseUrl());
    request.setToken(RestBuilder::instance().token());
    QVERIFY(request.isContextValid());
    // Closing the database makes the snapshot stale although URL and token are unchanged. Setting
    // the very same URL again is enough to take a new one.
    quordb::QuorDBManager::instance().close();
    QVERIFY(!request.isContextValid());
    request.setBaseUrl(RestBuilder::instance().baseUrl());
    QVERIFY(request.isContextValid());

    // The token snapshot is renewed only by setToken.
    RestBuilder::instance().setToken(QStringLiteral("new"));
    request.setBaseUrl(RestBuilder::instance().baseUrl());
    QVERIFY(!request.isContextValid());
    request.setToken(QStringLiteral("new"));
    QVERIFY(request.isContextValid());

    // A request for another server never has a valid context.
    request.setBaseUrl(QStringLiteral("http://127.0.0.1:9/"));
    QVERIFY(!request.isContextValid());
}

// The column "asks" says whether a health line must be logged. It takes a transport failure, a
// current context, an unchanged epoch and the context check switched on. With 404 and 503 the
// server did answer, so there is nothing to confirm.
void TestRestRequest::transportFailureAsksForHealthCheck_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("asks");
    QTest::newRow("refused, current") << "refused" << true;
    QTest::newRow("server closes without answer") << "closed" << true;
    QTest::newRow("refused, online state changed since") << "epoch" << false;
    QTest::newRow("refused, user changed") << "user" << false;
    QTest::newRow("refused, context check off") << "unchecked" << false;
    QTest::newRow("HTTP 404") << "404" << false;
    QTest::newRow("HTTP 503") << "503" << false;
}

void TestRestRequest::transportFailureAsksForHealthCheck()
{
    QFETCH(QString, situation);
    QFETCH(bool, asks);
    if (situation == "closed" || situation == "404" || situation == "503") {
        m_server->setHandler([&](const RecordedRequest&) {
            ScriptedReply reply = ScriptedReply::json(situation == "503" ? 503 : 404, QByteArray());
            // This row starts from the 404 reply, but the mode keeps it from being sent, so the
            // client must see a transport failure and no HTTP status.
            if (situation == "closed")
                reply.mode = ScriptedReply::CloseWithoutAnswer;
            return reply;
        });
    } else {
        QVERIFY(RestBuilder::instance().initialize(
            QStringLiteral("http://127.0.0.1:%1").arg(tessara::test::closedLoopbackPort())));
    }
    std::unique_ptr<RestRequest> request(RestBuilder::instance().createRequest());
    // These changes come after createRequest() and before get(), so the request has to compare
    // with the state at its creation, not with that at the call.
    if (situation == "epoch") {
        quordb::QuorDBSyncManager::instance().setOnline(true);
        setOffline();
    } else if (situation == "user") {
        signIn(9);
    } else if (situation == "unchecked") {
        request->setContextCheck(false);
    }
    int failureCode = 0;
    QSignalSpy failed(request.get(), &RestRequest::failed);
    request->get(QStringLiteral("/api/v1/patients"), {}, {}, [&](int code, const QString&) { failureCode = code; });
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(failed.first().at(0).toInt(), failureCode);
    // An HTTP status is passed on unchanged as the failure code, so the 503 row must yield 503.
    // The other rows only need some code that isTransportFailure() accepts.
    if (situation == "404" || situation == "503")
        QCOMPARE(failureCode, situation.toInt());
    else
        QVERIFY(isTransportFailure(failureCode));
    // The health line is logged before failed is emitted, so after the wait above an empty result
    // really means that none was asked for.
    QCOMPARE(!healthLines().isEmpty(), asks);
}

void TestRestRequest::localFailureReachesCallback()
{
    RestRequest request;  // never given a base URL
    int code = 0;
    QString message;
    request.get(QStringLiteral("/api/v1/patients"), {}, {}, [&](int c, const QString& m) {
        code = c;
        message = m;
    });
    // Connected after the call, as the catalogue's callers do.
    QSignalSpy failed(&request, &RestRequest::failed);
    QSignalSpy detailed(&request, &RestRequest::detailedFailed);
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(detailed.count(), 1);
    QCOMPARE(code, int(RestClient::NoBaseUrl));
    QCOMPARE(message, QStringLiteral("基础URL未设置"));
    QCOMPARE(failed.first().at(0).toInt(), int(RestClient::NoBaseUrl));
    QVERIFY(healthLines().isEmpty());
}

void TestRestRequest::downloadCallbacksAndSignals()
{
    QTemporaryDir dir;
    m_server->setHandler([](const RecordedRequest&) {
        ScriptedReply reply;
        reply.headers.append(qMakePair(QByteArray("X-Checksum"), QByteArray("c0ffee")));
        reply.body = "image bytes";
        return reply;
    });
    std::unique_ptr<RestRequest> request(RestBuilder::instance().createRequest());
    const QString target = dir.filePath("img.jpg");
    QString finishedFile;
    int progressCalls = 0;
    QSignalSpy finished(request.get(), &RestRequest::downloadFinished);
    request->download(QStringLiteral("/api/v1/files/1"), target, {},
                      [&](qint64, qint64) { ++progressCalls; },
                      [&](const QString& file) { finishedFile = file; }, {});
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finishedFile, target);
    QVERIFY(progressCalls > 0);
    QCOMPARE(finished.first().at(0).toString(), target);
    const auto headers = finished.first().at(1).value<RestRequest::TextPairs>();
    // Looks for the one header only, since the list may hold others that the server adds.
    QVERIFY(headers.contains(qMakePair(QStringLiteral("X-Checksum"), QStringLiteral("c0ffee"))));

    // The same request object is used for a second download. The "message" field of the JSON error
    // body becomes the failure text, so the signal carries 500 and "disk".
    m_server->setHandler([](const RecordedRequest&) { return ScriptedReply::json(500, R"({"message":"disk"})"); });
    int failureCode = 0;
    QSignalSpy failedSignal(request.get(), &RestRequest::downloadFailed);
    request->download(QStringLiteral("/api/v1/files/2"), dir.filePath("b.jpg"), {}, {}, {},
                      [&](int code, const QString&) { failureCode = code; });
    QTRY_COMPARE(failedSignal.count(), 1);
    QCOMPARE(failureCode, 500);
    QCOMPARE(failedSignal.first().at(1).toString(), QStringLiteral("disk"));
}

void TestRestRequest::uploadCallbacksAndSignals()
{
    QTemporaryDir dir;
    const QString local = dir.filePath("p.png");
    {
        QFile file(local);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(5000, 'i'));
    }
    std::unique_ptr<RestRequest> request(RestBuilder::instance().createRequest());
    QStringList order;
    connect(request.get(), &RestRequest::success, this, [&](const QJsonDocument&) { order << "success"; });
    connect(request.get(), &RestRequest::uploadFinished, this, [&](const QString&) { order << "uploadFinished"; });
    int progressCalls = 0;
    request->upload(QStringLiteral("/api/v1/media"), local, QStringLiteral("file"), {{"examId", "3"}}, {},
                    [&](qint64, qint64) { ++progressCalls; }, [&](const QJsonDocument&) { order << "onSuccess"; },
                    {}, RestRequest::UploadPut);
    // Waits for all three entries, as uploadFinished comes after success and waiting for success
    // alone could be too early.
    QTRY_COMPARE(order.size(), 3);
    QCOMPARE(order, (QStringList{"onSuccess", "success", "uploadFinished"}));
    QVERIFY(progressCalls > 0);
    QCOMPARE(m_server->requests().first().method, QByteArray("PUT"));
}

void TestRestRequest::cancelDuringDownloadIsSilent()
{
    QTemporaryDir dir;
    m_server->setHandler([](const RecordedRequest&) {
        ScriptedReply reply;
        reply.mode = ScriptedReply::StallAfterHeaders;
        reply.body = QByteArray(100, 'a');
        // Announces 10000 bytes but supplies 100, so the download can neither complete nor fail by
        // itself before the idle time-out.
        reply.announcedLength = 10000;
        return reply;
    });
    std::unique_ptr<RestRequest> request(RestBuilder::instance().createRequest());
    // Short values let the silent wait below outlast the time-out: 300 ms plus a check every 20 ms
    // fits into 500 ms. Without cancel() the download would end as failed in that time.
    request->client()->setIdleTimeout(300);
    request->client()->setIdleCheckInterval(20);
    int callbacks = 0;
    QSignalSpy progress(request.get(), &RestRequest::downloadProgress);
    QSignalSpy finished(request.get(), &RestRequest::downloadFinished);
    QSignalSpy failed(request.get(), &RestRequest::downloadFailed);
    request->download(QStringLiteral("/big"), dir.filePath("big.bin"), {},
                      [&](qint64, qint64) { ++callbacks; }, [&](const QString&) { ++callbacks; },
                      [&](int, const QString&) { ++callbacks; });
    QTRY_COMPARE(m_server->requests().size(), 1);
    QTest::qWait(50);  // the partial body is on its way
    request->cancel();
    // Progress for the first bytes may have been reported before the cancel, so the test compares
    // with these counts instead of zero.
    const int callbacksBefore = callbacks;
    const int progressBefore = progress.count();
    QTest::qWait(500);  // past the idle time-out of the download
    QCOMPARE(callbacks, callbacksBefore);
    QCOMPARE(progress.count(), progressBefore);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(failed.count(), 0);

    // Still usable afterwards.
    m_server->setHandler([](const RecordedRequest&) { return ScriptedReply::json(200, R"({"code":200})"); });
    QSignalSpy success(request.get(), &RestRequest::success);
    request->get(QStringLiteral("/again"));
    QTRY_COMPARE(success.count(), 1);
}

// A request made directly and one from the builder differ in their defaults: context check off and
// 30000 against on and 10000. This is why the "context check off" row has to switch the check off
// itself.
void TestRestRequest::attributesAndDefaults()
{
    RestRequest direct;
    QVERIFY(!direct.attribute(QStringLiteral("never set")).isValid());
    direct.setAttribute(QStringLiteral("kind"), 3);
    QCOMPARE(direct.attribute(QStringLiteral("kind")).toInt(), 3);
    QVERIFY(!direct.contextCheck());
    QCOMPARE(direct.client()->timeout(), 30000);

    std::unique_ptr<RestRequest> built(RestBuilder::instance().createRequest());
    QVERIFY(built->contextCheck());
    QCOMPARE(built->client()->timeout(), 10000);
    QCOMPARE(built->baseUrl(), RestBuilder::instance().baseUrl());
}

// The class with Q_OBJECT is declared in a .cpp, so the moc output has to be included below it;
// without that its meta-object would be undefined.
TESSARA_TEST_MAIN(TestRestRequest)
#include "test_rest_request.moc"
