// Forwarding of proxied requests to the local server: how the target is
// built and checked, which headers go on, both delivery modes, cancelling,
// and the temporary body files.

#include "usbproxy/HttpHandler.h"

#include "support/LogCapture.h"
#include "support/QuorServerProcess.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>

using tessara::test::LogCapture;
using tessara::test::QuorServerProcess;
using tessara::test::RecordedRequest;
using tessara::test::ScriptedHttpServer;
using tessara::test::ScriptedReply;

namespace {

// Collects what the handler sends back for one request, in order of arrival. The lambda from
// callback() captures this object's address, so an Answers must stay where it is, neither copied
// nor moved, for as long as the handler may still call it.
struct Answers
{
    QList<Protocol::HttpResponse> parts;
    HttpHandler::ResponseCallback callback()
    {
        return [this](const Protocol::HttpResponse& response) { parts.append(response); };
    }
    // An answer is complete when its newest part has hasMore false. An empty list counts as
    // unfinished, so a request that has had no answer yet is not mistaken for one that ended.
    bool done() const { return !parts.isEmpty() && !parts.last().hasMore; }
    // Runs the event loop while it waits, which the network replies need in order to make
    // progress. Returns false on timeout, so callers wrap it in QVERIFY.
    bool wait(int timeoutMs = 15000)
    {
        return QTest::qWaitFor([this] { return done(); }, timeoutMs);
    }
    // Joins all parts, because one body may arrive in several pieces. End parts have an empty body
    // and add nothing, so the result can be compared with what the server sent.
    QByteArray body() const
    {
        QByteArray all;
        for (const auto& part : parts)
            all += part.body;
        return all;
    }
};

// Sets only the three fields given here. Tests that need a targetHost, headers, a body or a
// bodyFilePath add them before calling handleRequest.
Protocol::HttpRequest makeRequest(quint32 id, const QString& method, const QString& url)
{
    Protocol::HttpRequest request;
    request.requestId = id;
    request.method = method;
    request.url = url;
    return request;
}

// Returns an empty path when the file can't be opened or is written short. On success the QFile
// closes on leaving the function, so all bytes are flushed before the caller sees the path.
QString writeBodyFile(const QTemporaryDir& dir, const QString& name, const QByteArray& body)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size())
        return QString();
    return path;
}

// The two bodies the scripted server chooses between in the encoding test. They are compared byte
// for byte and by length, so a body that was unpacked on the way shows up as a mismatch.
const QByteArray kPlain = "hello hello hello hello";
const QByteArray kGzip = QByteArray::fromHex("1f8b0800000000000203cb48cdc9c957c8402701e3513d8d17000000");

}  // namespace

// Qt Test runs initTestCase first and skips the other tests if it fails. Each slot with a _data
// partner runs once per row. The sign-in and the path tests talk to a real server process; the
// others mostly use a ScriptedHttpServer of their own, and each test creates its own handler, so
// no pending request carries over.
class TestHttpHandler : public QObject
{
    Q_OBJECT

private:
    QuorServerProcess m_quor;
    // Filled once by initTestCase and sent as the bearer token by pathsReachTheServer.
    QString m_token;
    // Holds the temporary body files, and is deleted with the test object. Tests use a file name
    // of their own, so a check that the file is gone concerns only that test's request.
    QTemporaryDir m_files;

    // Gives a usable address only once m_quor has started. The data function that calls it runs
    // after initTestCase, so its absolute URL carries the real port.
    QString quorUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_quor.port()); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_files.isValid());
        QVERIFY2(m_quor.start(), qPrintable(m_quor.errorString()));
        // The phone signs in through the forwarding like every other call.
        HttpHandler handler;
        handler.setServerUrl(quorUrl());
        Protocol::HttpRequest login = makeRequest(1, QStringLiteral("POST"), QStringLiteral("/api/v1/auth/login"));
        login.headers.insert(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
        login.body = QJsonDocument(QJsonObject{{"account", m_quor.adminAccount()},
                                               {"password", m_quor.adminPassword()},
                                               {"deviceType", "phone"}})
                         .toJson(QJsonDocument::Compact);
        Answers answers;
        handler.handleRequest(login, answers.callback());
        QVERIFY(answers.wait());
        // The status is read from the first part, since the closing part of an answer that comes
        // in several parts has status 0.
        QCOMPARE(answers.parts.first().statusCode, 200);
        // A wrong shape at any level of data.accessToken gives an empty string instead of an
        // error, which is why the check for an empty token follows.
        m_token = QJsonDocument::fromJson(answers.body())
                      .object()
                      .value("data")
                      .toObject()
                      .value("accessToken")
                      .toString();
        QVERIFY(!m_token.isEmpty());
    }

    // Three spellings of one target. The handler has to add the slash where there is none, and
    // must not put the server address in front of a URL that already has it.
    void pathsReachTheServer_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("leading slash") << QStringLiteral("/api/v1/patients");
        QTest::newRow("no leading slash") << QStringLiteral("api/v1/patients");
        QTest::newRow("absolute, the configured server") << quorUrl() + QStringLiteral("/api/v1/patients");
    }
    void pathsReachTheServer()
    {
        QFETCH(QString, url);
        HttpHandler handler;
        handler.setServerUrl(quorUrl());
        Protocol::HttpRequest request = makeRequest(2, QStringLiteral("GET"), url);
        request.headers.insert(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + m_token);
        Answers answers;
        handler.handleRequest(request, answers.callback());
        QVERIFY(answers.wait());
        QCOMPARE(answers.parts.first().statusCode, 200);
        const QJsonObject reply = QJsonDocument::fromJson(answers.body()).object();
        // The server repeats a result code inside its JSON, so both the HTTP status and this field
        // have to say 200.
        QCOMPARE(reply.value("code").toInt(), 200);
        QVERIFY2(reply.contains("data"), answers.body().constData());
        // A request that got its final answer must also have left the handler's list of pending
        // ones.
        QCOMPARE(handler.pendingCount(), 0);
    }

    // Each name comes in three spellings, because HTTP header names ignore case and a filter
    // comparing exact text would let some of them through.
    void hostAndLengthAreNotForwarded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Host") << QStringLiteral("Host");
        QTest::newRow("host") << QStringLiteral("host");
        QTest::newRow("HOST") << QStringLiteral("HOST");
        QTest::newRow("Content-Length") << QStringLiteral("Content-Length");
        QTest::newRow("content-length") << QStringLiteral("content-length");
        QTest::newRow("CONTENT-length") << QStringLiteral("CONTENT-length");
    }
    void hostAndLengthAreNotForwarded()
    {
        QFETCH(QString, name);
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        HttpHandler handler;
        handler.setServerUrl(server.origin());
        Protocol::HttpRequest request = makeRequest(3, QStringLiteral("POST"), QStringLiteral("/echo"));
        request.headers.insert(name, QStringLiteral("999"));
        // An ordinary header goes along as a control, so a handler that dropped all headers would
        // fail too.
        request.headers.insert(QStringLiteral("X-Kept"), QStringLiteral("yes"));
        request.body = "abc";
        Answers answers;
        handler.handleRequest(request, answers.callback());
        QVERIFY(answers.wait());
        QCOMPARE(server.requests().size(), 1);
        const RecordedRequest& seen = server.requests().first();
        QCOMPARE(seen.header("Host"), QStringLiteral("127.0.0.1:%1").arg(server.port()).toUtf8());
        QCOMPARE(seen.header("Content-Length"), QByteArray("3"));
        QCOMPARE(seen.header("X-Kept"), QByteArray("yes"));
        QCOMPARE(seen.body, QByteArray("abc"));
        // Looking a header up by name yields a single value, so the raw list is counted to catch a
        // second Host line.
        int hosts = 0;
        for (const auto& header : seen.headers)
            hosts += header.first.compare("host", Qt::CaseInsensitive) == 0 ? 1 : 0;
        QCOMPARE(hosts, 1);
    }

    // Covers lower and mixed case, with and without a body. The empty body in the delete row
    // checks that nothing is made up for a request that has none.
    void methodsGoOutUpperCase_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("patch with body") << QStringLiteral("patch") << QByteArray("PATCH") << QByteArray(R"({"a":1})");
        QTest::newRow("put") << QStringLiteral("Put") << QByteArray("PUT") << QByteArray("put-body");
        QTest::newRow("post") << QStringLiteral("post") << QByteArray("POST") << QByteArray("post-body");
        QTest::newRow("delete") << QStringLiteral("delete") << QByteArray("DELETE") << QByteArray();
    }
    void methodsGoOutUpperCase()
    {
        QFETCH(QString, method);
        QFETCH(QByteArray, sent);
        QFETCH(QByteArray, body);
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        HttpHandler handler;
        handler.setServerUrl(server.origin());
        Protocol::HttpRequest request = makeRequest(4, method, QStringLiteral("/m"));
        request.body = body;
        Answers answers;
        handler.handleRequest(request, answers.callback());
        QVERIFY(answers.wait());
        QCOMPARE(server.requests().size(), 1);
        // Compared as raw bytes, so case matters: "patch" must arrive as "PATCH".
        QCOMPARE(server.requests().first().method, sent);
        QCOMPARE(server.requests().first().body, body);
    }

    // Without a credit function the handler passes data on as it comes in. Every part reports
    // running totals, and an empty part closes the answer.
    void bufferedProgress()
    {
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        server.setHandler([](const RecordedRequest&) {
            ScriptedReply reply;
            reply.mode = ScriptedReply::InParts;
            reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/octet-stream")));
            reply.headers.append(qMakePair(QByteArray("X-Server"), QByteArray("quor")));
            // 600 and 400 bytes make a total of 1000, so the first part stands at 60 percent and
            // the second at 100.
            reply.parts = {QByteArray(600, 'a'), QByteArray(400, 'b')};
            return reply;
        });
        HttpHandler handler;
        handler.setServerUrl(server.origin());
        Answers answers;
        handler.handleRequest(makeRequest(5, QStringLiteral("GET"), QStringLiteral("/file")), answers.callback());
        // The second piece is released only after the first has come through. Sent together, the
        // two could be merged into one part and the 60 percent step would never be seen.
        QTRY_COMPARE_WITH_TIMEOUT(answers.parts.size(), 1, 10000);
        QVERIFY(server.sendNextPart());
        QVERIFY(answers.wait());
        QCOMPARE(answers.parts.size(), 3);

        const Protocol::HttpResponse& first = answers.parts.at(0);
        QCOMPARE(first.requestId, 5u);
        QCOMPARE(first.statusCode, 200);
        QVERIFY(first.hasMore);
        QCOMPARE(first.body, QByteArray(600, 'a'));
        // 600 of 1000 bytes, written with two decimals.
        QCOMPARE(first.headers.value("X-Progress"), QStringLiteral("60.00"));
        QCOMPARE(first.headers.value("X-Received-Bytes"), QStringLiteral("600"));
        QCOMPARE(first.headers.value("X-Content-Length"), QStringLiteral("1000"));
        QCOMPARE(first.headers.value("X-Server"), QStringLiteral("quor"));
        // The first part carries the server's own headers next to the three progress headers.
        QCOMPARE(first.headers.value("Content-Length"), QStringLiteral("1000"));

        const Protocol::HttpResponse& second = answers.parts.at(1);
        QCOMPARE(second.statusCode, 200);
        QVERIFY(second.hasMore);
        // The body holds only the 400 new bytes, while the progress counts everything so far: 600
        // + 400 = 1000 of 1000.
        QCOMPARE(second.body, QByteArray(400, 'b'));
        QCOMPARE(second.headers.value("X-Progress"), QStringLiteral("100.00"));
        // Later parts carry the progress headers and nothing else; the server's headers go out
        // once, with the first part. The comparison depends on order, and the names are listed
        // alphabetically.
        QCOMPARE(second.headers.keys(),
                 QStringList({"X-Content-Length", "X-Progress", "X-Received-Bytes"}));

        // The closing part has status 0, no body and hasMore false, and repeats the final totals.
        const Protocol::HttpResponse& last = answers.parts.at(2);
        QCOMPARE(last.statusCode, 0);
        QVERIFY(!last.hasMore);
        QVERIFY(last.body.isEmpty());
        QCOMPARE(last.headers.value("X-Progress"), QStringLiteral("100.00"));
        QCOMPARE(last.headers.value("X-Received-Bytes"), QStringLiteral("1000"));
    }

    void noContentLengthNoProgress()
    {
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        server.setHandler([](const RecordedRequest&) {
            ScriptedReply reply;
            // With no length, closing the connection marks the end of the body. The total is
            // unknown, so no percentage can be worked out, and none of the three progress headers
            // may appear on any part, the last included.
            reply.omitContentLength = true;
            reply.body = "until the connection closes";
            return reply;
        });
        HttpHandler handler;
        handler.setServerUrl(server.origin());
        Answers answers;
        handler.handleRequest(makeRequest(6, QStringLiteral("GET"), QStringLiteral("/x")), answers.callback());
        QVERIFY(answers.wait());
        QCOMPARE(answers.body(), QByteArray("until the connection closes"));
        for (const auto& part : answers.parts) {
            QVERIFY(!part.headers.contains("X-Content-Length"));
            QVERIFY(!part.headers.contains("X-Progress"));
            QVERIFY(!part.headers.contains("X-Received-Bytes"));
        }
    }

    // A 404 with no body at all is turned into a 502 with a text from the handler that names the
    // path. It comes as one final part without headers.
    void emptyNotFoundIsBadGateway()
    {
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        server.setHandler([](const RecordedRequest&) {
            ScriptedReply reply;
            reply.status = 404;
            return reply;
        });
        HttpHandler handler;
        handler.setServerUrl(server.origin());
        Answers answers;
        handler.handleRequest(makeRequest(7, QStringLiteral("GET"), QStringLiteral("/missing")), answers.callback());
        QVERIFY(answers.wait());
        QCOMPARE(answers.parts.size(), 1);
        QCOMPARE(answers.parts.first().statusCode, 502);
        QVERIFY(answers.parts.first().headers.isEmpty());
        QVERIFY(!answers.parts.first().body.isEmpty());
        QVERIFY(answers.parts.first().body.contains("/missing"));
    }

    // An empty credits list stands for unlimited credit. The 50,000 bytes then leave as 32,768 +
    // 17,232, so one chunk is at most 32,768 bytes. With 10,000 granted and then 0, a single chunk
    // of 10,000 goes out and 40,000 bytes stay behind.
    void streamedCredit_data()
    {
        QTest::addColumn<QList<qint64>>("credits");
        QTest::addColumn<QList<int>>("chunks");
        QTest::addColumn<bool>("complete");
        QTest::newRow("10,000 then none") << QList<qint64>{10000, 0} << QList<int>{10000} << false;
        QTest::newRow("unlimited") << QList<qint64>{} << QList<int>{32768, 17232} << true;
    }
    void streamedCredit()
    {
        QFETCH(QList<qint64>, credits);
        QFETCH(QList<int>, chunks);
        QFETCH(bool, complete);
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        // The values repeat only every 256 bytes and neighbours always differ, so a chunk that is
        // lost, doubled or shifted by a few bytes breaks the comparison at the end.
        QByteArray payload(50000, Qt::Uninitialized);
        for (int i = 0; i < payload.size(); ++i)
            payload[i] = char(i * 7);
        server.setHandler([payload](const RecordedRequest&) {
            ScriptedReply reply;
            reply.body = payload;
            return reply;
        });
        HttpHandler handler;
        handler.setServerUrl(server.origin());
        bool gateOpen = false;
        // A copy that is used up grant by grant. The lambda reads credits itself only to see
        // whether it is empty, so the two lists must stay separate.
        QList<qint64> grants = credits;
        // Captures by reference, so opening the gate or clearing credits later changes what the
        // handler is told on its next question. Any id other than 8 gets nothing.
        auto credit = [&](quint32 id) -> qint64 {
            if (id != 8 || !gateOpen)
                return 0;
            if (credits.isEmpty())
                return std::numeric_limits<qint64>::max();
            return grants.isEmpty() ? 0 : grants.takeFirst();
        };
        Answers answers;
        // Passing the credit function as third argument selects streamed delivery.
        handler.handleRequest(makeRequest(8, QStringLiteral("GET"), QStringLiteral("/video")), answers.callback(),
                              credit);
        // Until credit comes, only the head goes out, however much waits.
        QTRY_VERIFY_WITH_TIMEOUT(!handler.findChildren<QNetworkReply*>().isEmpty()
                                     && handler.findChildren<QNetworkReply*>().first()->isFinished(),
                                 10000);
        // The reply has finished by now, so all 50,000 bytes are on this side, and still only one
        // part has been sent.
        QCOMPARE(answers.parts.size(), 1);
        // Copied rather than referenced, because later parts are appended to the same list and may
        // move its elements.
        const Protocol::HttpResponse head = answers.parts.first();
        QCOMPARE(head.statusCode, 200);
        QVERIFY(head.hasMore);
        QVERIFY(head.body.isEmpty());
        QCOMPARE(head.headers.value("X-Content-Length"), QStringLiteral("50000"));

        // The gate has to open before the call below, since the handler asks for credit during
        // that call.
        gateOpen = true;
        handler.onCreditAvailable(8);
        // Read straight after onCreditAvailable without waiting, so the chunks must be sent within
        // the call itself. The loop skips the head at index 0 and the empty closing part.
        QList<int> sizes;
        for (int i = 1; i < answers.parts.size(); ++i) {
            if (!answers.parts.at(i).body.isEmpty())
                sizes << int(answers.parts.at(i).body.size());
        }
        QCOMPARE(sizes, chunks);
        QCOMPARE(answers.done(), complete);
        if (!complete) {
            // The rest waits for more credit, then ends the answer.
            credits.clear();
            // With credits now empty the lambda answers with the largest qint64, so the remaining
            // 40,000 bytes and the closing part go out in this one call.
            handler.onCreditAvailable(8);
            QVERIFY(answers.done());
        }
        QCOMPARE(answers.body(), payload);
        const Protocol::HttpResponse last = answers.parts.last();
        QCOMPARE(last.statusCode, 0);
        QVERIFY(last.body.isEmpty());
        // The count covers the whole transfer, not just the bytes sent since credit last came.
        QCOMPARE(last.headers.value("X-Received-Bytes"), QStringLiteral("50000"));
        QVERIFY(!last.headers.contains("X-Proxy-Error"));
        QCOMPARE(handler.pendingCount(), 0);
    }

    void cancelAnswersAndRemovesTheBodyFile()
    {
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        server.setHandler([](const RecordedRequest&) {
            ScriptedReply reply;
            reply.mode = ScriptedReply::StallBeforeHeaders;
            return reply;
        });
        HttpHandler handler;
        handler.setServerUrl(server.origin());
        Protocol::HttpRequest request = makeRequest(17, QStringLiteral("POST"), QStringLiteral("/slow"));
        // The body comes from a file here, so the test can also see that cancelling deletes it.
        request.bodyFilePath = writeBodyFile(m_files, QStringLiteral("cancel.tmp"), QByteArray(5000, 'c'));
        QVERIFY(!request.bodyFilePath.isEmpty());
        Answers answers;
        handler.handleRequest(request, answers.callback());
        QSignalSpy received(&server, &ScriptedHttpServer::requestReceived);
        // Waits until the server has the request. It stalls before sending headers, so the cancel
        // meets a request that is under way and has had no answer.
        QVERIFY(received.wait(10000));
        QCOMPARE(server.requests().first().body, QByteArray(5000, 'c'));
        QVERIFY(answers.parts.isEmpty());

        handler.cancelRequest(17);
        // Checked without waiting: cancelRequest sends its answer, deletes the file and drops the
        // request before it returns.
        QCOMPARE(answers.parts.size(), 1);
        const Protocol::HttpResponse& canceled = answers.parts.first();
        QCOMPARE(canceled.requestId, 17u);
        QCOMPARE(canceled.statusCode, 0);
        QCOMPARE(canceled.headers.value("X-Canceled"), QStringLiteral("true"));
        QCOMPARE(canceled.body, QByteArray("Request canceled"));
        QVERIFY(!canceled.hasMore);
        QVERIFY(!QFile::exists(request.bodyFilePath));
        QCOMPARE(handler.pendingCount(), 0);

        // A second cancel, and the aborted reply, send nothing more.
        handler.cancelRequest(17);
        // Runs the event loop for a moment, so that late signals from the aborted reply get their
        // chance to arrive. Without it the unchanged count would prove little.
        QTest::qWait(50);
        QCOMPARE(answers.parts.size(), 1);
    }

    void cancelAfterTheFinalAnswerSendsNothing()
    {
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        HttpHandler handler;
        handler.setServerUrl(server.origin());
        Answers answers;
        handler.handleRequest(makeRequest(21, QStringLiteral("GET"), QStringLiteral("/x")), answers.callback());
        QVERIFY(answers.wait());
        const qsizetype count = answers.parts.size();
        // Id 21 is already finished and 99 was never used. Both calls must do nothing, as a part
        // after the final one would break the rule that hasMore false ends an answer.
        handler.cancelRequest(21);
        handler.cancelRequest(99);
        QCOMPARE(answers.parts.size(), count);
    }

    // In contrast to cancelRequest, dropping everything sends no "Request canceled" parts. Files
    // are still deleted and the pending count falls to 0 at once.
    void cancelAllAnswersNothing()
    {
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        server.setHandler([](const RecordedRequest&) {
            ScriptedReply reply;
            reply.mode = ScriptedReply::StallBeforeHeaders;
            return reply;
        });
        HttpHandler handler;
        handler.setServerUrl(server.origin());
        Answers answers;
        Protocol::HttpRequest request = makeRequest(30, QStringLiteral("POST"), QStringLiteral("/a"));
        request.bodyFilePath = writeBodyFile(m_files, QStringLiteral("all.tmp"), "body");
        handler.handleRequest(request, answers.callback());
        handler.handleRequest(makeRequest(31, QStringLiteral("GET"), QStringLiteral("/b")), answers.callback());
        // Both requests must have reached the server first, so that two live transfers are
        // cancelled.
        QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), 2, 10000);
        QCOMPARE(handler.pendingCount(), 2);
        handler.cancelAllRequests();
        QCOMPARE(handler.pendingCount(), 0);
        QVERIFY(!QFile::exists(request.bodyFilePath));
        QTest::qWait(50);
        QVERIFY(answers.parts.isEmpty());
    }

    // Whatever reaches the loopback port must not make this PC call other
    // hosts: only the configured server is forwarded to.
    void otherTargetsAreRefused_data()
    {
        // The rows hold placeholders because the servers' ports are unknown until they listen,
        // which happens in the test itself.
        QTest::addColumn<QString>("targetHost");
        QTest::addColumn<QString>("url");
        QTest::newRow("targetHost of another server") << QStringLiteral("OTHER") << QStringLiteral("/x");
        QTest::newRow("absolute url of another server") << QString() << QStringLiteral("OTHER/x");
        QTest::newRow("same host, other port") << QStringLiteral("http://127.0.0.1:1") << QStringLiteral("/x");
        QTest::newRow("same port, other scheme") << QStringLiteral("SAME_HTTPS") << QStringLiteral("/x");
        QTest::newRow("user info before another host") << QStringLiteral("SAME_AT_OTHER") << QStringLiteral("/x");
    }
    void otherTargetsAreRefused()
    {
        QFETCH(QString, targetHost);
        QFETCH(QString, url);
        ScriptedHttpServer configured;
        ScriptedHttpServer other;
        QVERIFY(configured.listen());
        QVERIFY(other.listen());
        const auto expand = [&](QString text) {
            text.replace(QLatin1String("SAME_HTTPS"), QStringLiteral("https://127.0.0.1:%1").arg(configured.port()));
            text.replace(QLatin1String("SAME_AT_OTHER"),
                         QStringLiteral("http://127.0.0.1:%1@127.0.0.1:%2").arg(configured.port()).arg(other.port()));
            text.replace(QLatin1String("OTHER"), other.origin());
            return text;
        };
        HttpHandler handler;
        handler.setServerUrl(configured.origin());
        Protocol::HttpRequest request = makeRequest(40, QStringLiteral("POST"), expand(url));
        request.targetHost = expand(targetHost);
        request.bodyFilePath = writeBodyFile(m_files, QStringLiteral("refused.tmp"), "secret");
        Answers answers;
        handler.handleRequest(request, answers.callback());
        QVERIFY(answers.wait(5000));
        QCOMPARE(answers.parts.size(), 1);
        QCOMPARE(answers.parts.first().statusCode, 403);
        QCOMPARE(answers.parts.first().headers.value("Content-Type"), QStringLiteral("text/plain"));
        QCOMPARE(answers.parts.first().body, QByteArray("Target not allowed"));
        // A refused request must clean up its body file just like one that was sent.
        QVERIFY(!QFile::exists(request.bodyFilePath));
        // A connection made despite the 403 would need a moment to show up, so the request lists
        // are checked only after this pause.
        QTest::qWait(100);
        QVERIFY(other.requests().isEmpty());
        QVERIFY(configured.requests().isEmpty());
        QCOMPARE(handler.pendingCount(), 0);
    }

    void configuredTargetHostIsForwarded()
    {
        ScriptedHttpServer configured;
        QVERIFY(configured.listen());
        HttpHandler handler;
        handler.setServerUrl(configured.origin());
        Protocol::HttpRequest request = makeRequest(41, QStringLiteral("GET"), QStringLiteral("/via-target"));
        // The scheme is in capitals on purpose. URL schemes ignore case, so this is still the
        // configured server and must not be refused.
        request.targetHost = QStringLiteral("HTTP://127.0.0.1:%1").arg(configured.port());
        Answers answers;
        handler.handleRequest(request, answers.callback());
        QVERIFY(answers.wait());
        QCOMPARE(answers.parts.first().statusCode, 200);
        QCOMPARE(configured.requests().size(), 1);
        QCOMPARE(configured.requests().first().path(), QStringLiteral("/via-target"));
    }

    // Without an encoding of the phone's own the body must come as it is:
    // Qt would otherwise unpack gzip silently, drop the length and still
    // pass "Content-Encoding: gzip" on.
    void encodingIsThePhones_data()
    {
        QTest::addColumn<QString>("phoneEncoding");
        QTest::addColumn<QByteArray>("serverSaw");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("contentEncoding");
        // With no encoding from the phone the server must see "identity". The empty
        // contentEncoding matches a header that isn't there, since looking it up gives an empty
        // string.
        QTest::newRow("none") << QString() << QByteArray("identity") << kPlain << QString();
        QTest::newRow("gzip") << QStringLiteral("gzip") << QByteArray("gzip") << kGzip << QStringLiteral("gzip");
    }
    void encodingIsThePhones()
    {
        QFETCH(QString, phoneEncoding);
        QFETCH(QByteArray, serverSaw);
        QFETCH(QByteArray, body);
        QFETCH(QString, contentEncoding);
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        server.setHandler([](const RecordedRequest& request) {
            ScriptedReply reply;
            // Packs the body only when the request allows gzip, so the answer itself reveals which
            // encoding was asked for.
            if (request.header("Accept-Encoding").contains("gzip")) {
                reply.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("gzip")));
                reply.body = kGzip;
            } else {
                reply.body = kPlain;
            }
            return reply;
        });
        HttpHandler handler;
        handler.setServerUrl(server.origin());
        Protocol::HttpRequest request = makeRequest(50, QStringLiteral("GET"), QStringLiteral("/text"));
        // Written in lower case, so the handler must recognise the phone's header in that spelling
        // and leave its value alone.
        if (!phoneEncoding.isEmpty())
            request.headers.insert(QStringLiteral("accept-encoding"), phoneEncoding);
        Answers answers;
        handler.handleRequest(request, answers.callback());
        QVERIFY(answers.wait());
        QCOMPARE(server.requests().first().header("Accept-Encoding"), serverSaw);
        QCOMPARE(answers.body(), body);
        const Protocol::HttpResponse& first = answers.parts.first();
        QCOMPARE(first.headers.value("Content-Encoding"), contentEncoding);
        // The length is that of the bytes as transferred: 23 for the plain text, and the packed
        // size for gzip.
        QCOMPARE(first.headers.value("X-Content-Length"), QString::number(body.size()));
        QCOMPARE(answers.parts.last().headers.value("X-Progress"), QStringLiteral("100.00"));
    }

    void immediateFailuresRemoveTheBodyFile()
    {
        HttpHandler handler;
        // No server is started for this address. Both requests fail before anything is sent, so
        // the answers are checked right after each call.
        handler.setServerUrl(QStringLiteral("http://127.0.0.1:9"));
        LogCapture log;
        Protocol::HttpRequest invalid = makeRequest(60, QStringLiteral("POST"), QStringLiteral("/x"));
        // An opening bracket starts an IPv6 address that is never closed, so the URL can't be
        // parsed and the answer is 400, not the 403 given for a valid but foreign target.
        invalid.targetHost = QStringLiteral("http://[");
        invalid.bodyFilePath = writeBodyFile(m_files, QStringLiteral("invalid.tmp"), "x");
        Answers answers;
        handler.handleRequest(invalid, answers.callback());
        QCOMPARE(answers.parts.size(), 1);
        QCOMPARE(answers.parts.first().statusCode, 400);
        QCOMPARE(answers.parts.first().body, QByteArray("Invalid URL"));
        QCOMPARE(answers.parts.first().headers.value("Content-Type"), QStringLiteral("text/plain"));
        QVERIFY(!QFile::exists(invalid.bodyFilePath));
        QCOMPARE(log.containing(QtWarningMsg, QStringLiteral("Invalid URL:")).size(), 1);

        Answers missing;
        Protocol::HttpRequest unreadable = makeRequest(61, QStringLiteral("POST"), QStringLiteral("/x"));
        // The path lies in an existing directory but no file was written there, so opening it
        // fails and the answer is 500.
        unreadable.bodyFilePath = m_files.filePath(QStringLiteral("never-written.tmp"));
        handler.handleRequest(unreadable, missing.callback());
        QCOMPARE(missing.parts.size(), 1);
        QCOMPARE(missing.parts.first().statusCode, 500);
        QCOMPARE(missing.parts.first().body, QByteArray("Failed to open upload file"));
        QCOMPARE(log.containing(QtWarningMsg, QStringLiteral("Failed to open body file:")).size(), 1);
        QCOMPARE(handler.pendingCount(), 0);
    }

    void bodyFromFileIsUploadedAndRemoved()
    {
        ScriptedHttpServer server;
        QVERIFY(server.listen());
        HttpHandler handler;
        handler.setServerUrl(server.origin());
        // The pattern repeats every 251 bytes, which doesn't fit evenly into power-of-two buffer
        // sizes, so a block of such a size that is repeated or left out changes the bytes that
        // follow.
        QByteArray body(300000, Qt::Uninitialized);
        for (int i = 0; i < body.size(); ++i)
            body[i] = char(i % 251);
        Protocol::HttpRequest request = makeRequest(70, QStringLiteral("PUT"), QStringLiteral("/put"));
        request.bodyFilePath = writeBodyFile(m_files, QStringLiteral("upload.tmp"), body);
        // When both are set, the file wins and this text must not reach the server.
        request.body = "ignored";
        Answers answers;
        handler.handleRequest(request, answers.callback());
        QVERIFY(answers.wait());
        QCOMPARE(server.requests().first().method, QByteArray("PUT"));
        QCOMPARE(server.requests().first().body, body);
        // The file must outlive the upload, which reads from it, and be gone by the time the final
        // answer has arrived.
        QVERIFY(!QFile::exists(request.bodyFilePath));
    }
};

TESSARA_TEST_MAIN(TestHttpHandler)
#include "test_http_handler.moc"
