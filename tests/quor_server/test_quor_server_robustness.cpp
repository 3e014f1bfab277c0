// The real QuorServer process under pressure: several clients writing at
// once, malformed and hostile requests, and the start from its
// configuration file.
#include "ServerClient.h"
#include "support/QuorServerProcess.h"
#include "support/RawHttp.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

using tessara::test::QuorServerProcess;
using tessara::test::RawHttpAnswer;
using tessara::test::rawHttp;

namespace {

// Compact JSON has no line breaks, so size() of the result can serve directly as a declared body
// length. For "GATE-2" it is 103 bytes. Only the external id varies between callers, which makes
// it the one handle for telling patients apart.
QByteArray patientJson(const QString& externalId)
{
    return QJsonDocument(QJsonObject{{"externalId", externalId}, {"firstName", "C"}, {"lastName", "W"},
                                     {"gender", "F"}, {"birthDate", "2001-01-01"}, {"notes", ""}})
        .toJson(QJsonDocument::Compact);
}

// Port 0 lets the system pick an unused port. The number has to be read while the probe is still
// listening. The probe closes when the function returns, which leaves the port for the server
// started next.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. Most of them talk to the one
// m_server, so patients and versions left by an earlier test are still there for later ones.
// Checks therefore compare with a baseline or search for a prefix of their own, and expect no
// empty database. The configuration and bad-start tests launch processes of their own.
class TestQuorServerRobustness : public QObject
{
    Q_OBJECT

private:
    QuorServerProcess m_server;

    // Every caller gets a separate session on the same admin account. The device type is the only
    // thing that differs between them.
    std::unique_ptr<ServerClient> signedIn(const QString& deviceType)
    {
        auto client = std::make_unique<ServerClient>(m_server.baseUrl());
        client->signIn(m_server.adminAccount(), m_server.adminPassword(), deviceType);
        return client;
    }

    // Asks through a fresh client that has not signed in, so the answer depends on no session of
    // the calling test. The process check comes on top of the HTTP one.
    void verifyHealthy()
    {
        const HttpResult health = ServerClient(m_server.baseUrl()).get("api/v1/system/health");
        QCOMPARE(health.code(), 200);
        QVERIFY(m_server.isRunning());
    }

private slots:
    void initTestCase()
    {
        // Both limits must be set before start(). They are small so that the refusal tests can go
        // one byte over: 1 MB is 1048576 bytes and the chunk limit is 65536, against declared
        // lengths of 1048577 and 65537.
        m_server.setConfigValue("storage", "max_upload_mb", "1");
        m_server.setConfigValue("backup", "upload_chunk_bytes", "65536");
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    }

    void concurrentCreatesLoseNothing()
    {
        // Five clients, each with its own connections, twenty creates each,
        // all in flight at the same time.
        std::vector<std::unique_ptr<ServerClient>> clients;
        for (int c = 0; c < 5; ++c)
            clients.push_back(signedIn(QString("writer%1").arg(c)));
        // start() only queues a request and hands back its reply. Nothing is waited for until
        // waitAll, which is what lets the requests overlap.
        QList<QNetworkReply*> replies;
        // The request number is the outer loop, so the clients take turns: C-0-0, C-1-0, up to
        // C-4-0, then C-0-1. With the loops swapped, one client's twenty would be queued before
        // the next client began.
        for (int i = 0; i < 20; ++i) {
            for (int c = 0; c < 5; ++c)
                replies.append(clients[c]->start("POST", "api/v1/patients", patientJson(QString("C-%1-%2").arg(c).arg(i))));
        }
        const QList<HttpResult> results = ServerClient::waitAll(replies);
        QSet<qint64> ids;
        for (const HttpResult& result : results) {
            QCOMPARE(result.code(), 201);
            ids.insert(result.id());
        }
        // 5 clients times 20 creates make 100. Two creates answered with the same id would
        // collapse in the set and leave 99 or fewer.
        QCOMPARE(ids.size(), 100);
        QSet<qint64> listed;
        for (const QJsonValue& item : clients[0]->get("api/v1/patients/ids").items())
            listed.insert(item.toObject().value("id").toInteger());
        // subtract() removes the listed ids from the created ones, so an empty rest means every
        // created patient is in the list. The list may hold more than these, since other tests
        // create patients on the same server.
        QVERIFY(ids.subtract(listed).isEmpty());
    }

    void concurrentUpdatesOfOneRecordAllCount()
    {
        auto first = signedIn("hospital-a");
        auto second = signedIn("hospital-b");
        const QJsonObject base{{"report_title", "R"},   {"hospital_addr1", ""}, {"hospital_addr2", ""},
                               {"hospital_email", ""},  {"hospital_phone", ""}, {"hospital_website", ""},
                               {"hospital_name", "N"}, {"hospital_logo", ""}};
        // This first write gives the starting version. The version travels as a JSON string and
        // has to be converted before it can be counted with.
        const qint64 before = first->put("api/v1/system/hospital-info", base).data().value("version").toString().toLongLong();
        QList<QNetworkReply*> replies;
        for (int i = 0; i < 10; ++i) {
            // Odd numbers go to the first client and even ones to the second, five updates each.
            // Each body carries another name, N0 to N9, so no two updates are alike.
            ServerClient& client = i % 2 ? *first : *second;
            QJsonObject body = base;
            body.insert("hospital_name", QString("N%1").arg(i));
            replies.append(client.start("PUT", "api/v1/system/hospital-info", QJsonDocument(body).toJson()));
        }
        for (const HttpResult& result : ServerClient::waitAll(replies))
            QCOMPARE(result.code(), 200);
        const qint64 after = first->get("api/v1/system/hospital-info").data().value("version").toString().toLongLong();
        // Which name wins is left open, because the order of arrival is not fixed. The count is
        // fixed: from version 3 it must reach 13. Two updates that both read 3 and both wrote 4
        // would end below that.
        QCOMPARE(after, before + 10);
    }

    void concurrentBindsGetDistinctSequenceNumbers()
    {
        auto owner = signedIn("bind-owner");
        const qint64 patient = owner->post("api/v1/patients", QJsonDocument::fromJson(patientJson("BIND-1")).object()).id();
        const qint64 exam = owner->post(QString("api/v1/patients/%1/exams").arg(patient),
                                        {{"device", "d"}, {"diagnosis", ""}, {"examDate", ""}})
                                .id();
        // The exam id goes into every bind below. Stopping here keeps a failed setup from showing
        // up as sixteen failed binds.
        QVERIFY(exam > 0);
        std::vector<std::unique_ptr<ServerClient>> clients;
        for (int c = 0; c < 4; ++c)
            clients.push_back(signedIn(QString("binder%1").arg(c)));
        QList<qint64> files;
        // Length and fill byte both change with i, from 64 times 'a' to 79 times 'p', so the
        // sixteen files differ in content as well as in name.
        for (int i = 0; i < 16; ++i)
            files.append(owner->upload("api/v1/files/upload", QString("f%1.jpg").arg(i), QByteArray(64 + i, char('a' + i)),
                                       "image/jpeg")
                             .id());
        QList<QNetworkReply*> replies;
        // All sixteen binds aim at the same exam, four from each client. File 5, for example, is
        // bound by client 1.
        for (int i = 0; i < files.size(); ++i) {
            const QJsonObject body{{"examId", exam}, {"fileId", files[i]}, {"name", "x.jpg"}, {"direction", ""},
                                   {"oculus", ""}, {"description", ""}, {"createdAt", "2024-01-01T00:00:00.000Z"},
                                   {"imageMode", ""}, {"sourceType", "imported"}, {"captureOrientation", "unknown"},
                                   {"isMeiboResult", false}};
            replies.append(clients[i % 4]->start("POST", "api/v1/media", QJsonDocument(body).toJson()));
        }
        QSet<qint64> sequences;
        for (const HttpResult& result : ServerClient::waitAll(replies)) {
            QCOMPARE(result.code(), 201);
            sequences.insert(result.data().value("sequenceNumber").toInteger());
        }
        // Two binds that took the same next number would leave fewer than 16 in the set. Only
        // distinctness is checked here, since the replies need not follow the order of the
        // numbers.
        QCOMPARE(sequences.size(), 16);
        QCOMPARE(owner->get(QString("api/v1/media?examId=%1").arg(exam)).items().size(), 16);
    }

    void concurrentRepeatsOfOneOperationCreateOnce()
    {
        std::vector<std::unique_ptr<ServerClient>> clients;
        for (int c = 0; c < 3; ++c)
            clients.push_back(signedIn(QString("repeat%1").arg(c)));
        QList<QNetworkReply*> replies;
        // Nine requests from three sessions carry the same body and the same operation id.
        // Whichever arrives first creates the patient, and the others have to be answered with 201
        // and that patient's id, not with a conflict.
        for (int i = 0; i < 9; ++i)
            replies.append(clients[i % 3]->start("POST", "api/v1/patients", patientJson("ONCE-1"), "application/json",
                                                 {{"X-Tessara-Operation-Id", "same-op-for-all"}}));
        QSet<qint64> ids;
        for (const HttpResult& result : ServerClient::waitAll(replies)) {
            QCOMPARE(result.code(), 201);
            ids.insert(result.id());
        }
        QCOMPARE(ids.size(), 1);
    }

    // Each row is one request, sent in full by a signed-in client, with the status it must get. A
    // missing token therefore never explains a refusal.
    void malformedRequests_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown path") << QByteArray("GET") << "api/v1/nothing-here" << QByteArray() << 404;
        QTest::newRow("outside api") << QByteArray("GET") << "index.html" << QByteArray() << 404;
        QTest::newRow("wrong verb") << QByteArray("PATCH") << "api/v1/patients" << QByteArray("{}") << 405;
        QTest::newRow("delete collection") << QByteArray("DELETE") << "api/v1/patients" << QByteArray() << 405;
        // Twenty digits are more than a signed 64-bit number can hold (its largest,
        // 9223372036854775807, has nineteen). Such an id must count as not found and must not wrap
        // round to some other record.
        QTest::newRow("id too long") << QByteArray("GET") << "api/v1/patients/99999999999999999999" << QByteArray() << 404;
        QTest::newRow("negative id") << QByteArray("GET") << "api/v1/patients/-5" << QByteArray() << 404;
        QTest::newRow("trailing slash") << QByteArray("GET") << "api/v1/patients/" << QByteArray() << 404;
        QTest::newRow("broken json") << QByteArray("POST") << "api/v1/patients" << QByteArray("{\"externalId\":") << 400;
        // This body is valid JSON but not an object, so parsing alone does not catch it.
        QTest::newRow("json string") << QByteArray("POST") << "api/v1/patients" << QByteArray("\"P\"") << 400;
        // The length has to be given because the first byte is zero. Without it the constructor
        // would stop there and the body would be empty.
        QTest::newRow("binary") << QByteArray("POST") << "api/v1/templates" << QByteArray("\x00\xff\xfe\x01", 4) << 400;
        // The brackets are balanced, so this is not a case of cut-off text: 5000 levels of nesting
        // must end in a plain 400 and not exhaust the parser.
        QTest::newRow("deep nesting") << QByteArray("POST") << "api/v1/patients"
                                      << QByteArray(5000, '[') + QByteArray(5000, ']') << 400;
        QTest::newRow("number for text") << QByteArray("POST") << "api/v1/patients"
                                         << QByteArray(R"({"externalId":5,"firstName":"a","lastName":"b","gender":"","birthDate":"","notes":""})")
                                         << 400;
        QTest::newRow("missing fields") << QByteArray("POST") << "api/v1/patients" << QByteArray(R"({"externalId":"Q"})") << 400;
        // Two spaces are not an empty string, so a check for emptiness alone would let them
        // through.
        QTest::newRow("blank external id") << QByteArray("POST") << "api/v1/patients"
                                           << QByteArray(R"({"externalId":"  ","firstName":"a","lastName":"b","gender":"","birthDate":"","notes":""})")
                                           << 400;
        // A field with a limit of its own (a first name's 100 characters).
        QTest::newRow("huge text") << QByteArray("POST") << "api/v1/patients"
                                   << QByteArray(R"({"externalId":"huge-1","firstName":")") + QByteArray(5000, 'c') +
                                          QByteArray(R"(","lastName":"b","gender":"","birthDate":"","notes":""})")
                                   << 400;
        // Cutting 1.5 down to 1 would mark a different exam, so the number has to be refused as it
        // stands.
        QTest::newRow("fractional id") << QByteArray("POST") << "api/v1/favorites"
                                       << QByteArray(R"({"resourceType":"exam","resourceId":1.5})") << 400;
        // The text alone is 5242880 bytes. The whole body is sent here, while the header tests
        // below only announce theirs.
        QTest::newRow("too large") << QByteArray("POST") << "api/v1/patients"
                                   << QByteArray(R"({"notes":")") + QByteArray(5 * 1024 * 1024, 'n') + QByteArray(R"("})")
                                   << 413;
    }

    void malformedRequests()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        auto client = signedIn("malformed");
        const HttpResult result = client->send(verb, path, body);
        QCOMPARE(result.status, status);
        QCOMPARE(result.code(), status);
        QVERIFY(!result.messageEn().isEmpty());
        // Runs after every row, so a request that harms the server is caught at its own row and
        // not at a later one.
        verifyHealthy();
    }

    void garbageOnTheWireDoesNotStopTheServer()
    {
        // The third entry promises 100 bytes of body and delivers 8, which leaves the server
        // waiting for the rest when the socket goes away.
        const QList<QByteArray> garbage = {
            "GARBAGE\r\n\r\n",
            "GET /api/v1/system/health HTTP/1.1\r\nHost: x\r\nContent-Length: -5\r\n\r\n",
            "POST /api/v1/patients HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{\"half\":",
            QByteArray(70000, 'A'),
            "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03",  // a TLS hello
        };
        for (const QByteArray& bytes : garbage) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_server.port());
            QVERIFY(socket.waitForConnected(3000));
            socket.write(bytes);
            socket.waitForBytesWritten(1000);
            // The result is ignored on purpose: an error answer and silence are both acceptable.
            // The wait only gives the server up to 300 ms to deal with the bytes.
            socket.waitForReadyRead(300);
            // abort() drops the connection at once without a tidy close, so the server also meets
            // a client that vanishes in the middle of a request.
            socket.abort();
            verifyHealthy();
        }
    }

    // A body that may not come is refused from the headers alone: the
    // answer comes while the client still holds most of it back, and the
    // connection is closed.
    void bodiesRefusedFromTheirHeaders_data()
    {
        // A head without a blank line is still open, and the test completes it with a host, a
        // token if wanted and the first part of a body. A head that contains the blank line is
        // already a whole request start.
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("withToken");
        QTest::addColumn<int>("status");
        QTest::newRow("sign-in above the JSON limit")
            << QByteArray("POST /api/v1/auth/login HTTP/1.1\r\nContent-Type: application/json\r\n"
                          "Content-Length: 400000000\r\n") << false << 413;
        // This length does not fit in 32 bits, so it also covers how the number itself is read.
        QTest::newRow("far above any limit")
            << QByteArray("POST /api/v1/auth/login HTTP/1.1\r\nContent-Length: 9000000000000\r\n") << false << 413;
        // 4194305 is 4 x 1024 x 1024 + 1, one byte above 4 MiB.
        QTest::newRow("JSON above the limit, signed in")
            << QByteArray("POST /api/v1/patients HTTP/1.1\r\nContent-Type: application/json\r\n"
                          "Content-Length: 4194305\r\n") << true << 413;
        QTest::newRow("upload above max_upload_mb")
            << QByteArray("POST /api/v1/files/upload HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=b\r\n"
                          "Content-Length: 1048577\r\n") << true << 413;
        // No import upload 1 is created in this test. The expected 413 shows that the size is
        // judged before the upload is looked up.
        QTest::newRow("import chunk above upload_chunk_bytes")
            << QByteArray("PUT /api/v1/files/import-uploads/1?offset=0 HTTP/1.1\r\nContent-Length: 65537\r\n") << true
            << 413;
        // The size is judged before the route: a small request to this path gets 404, as in the
        // malformed rows, but this one gets 413.
        QTest::newRow("unknown route")
            << QByteArray("POST /api/v1/nothing-here HTTP/1.1\r\nContent-Length: 4194305\r\n") << false << 413;
        // One million bytes is below the 4 MiB mark, so size is no reason to refuse. The 401 has
        // to come from the missing token.
        QTest::newRow("signed-in route without a token")
            << QByteArray("POST /api/v1/patients HTTP/1.1\r\nContent-Type: application/json\r\n"
                          "Content-Length: 1000000\r\n") << false << 401;
        QTest::newRow("signed-in route with a forged token")
            << QByteArray("POST /api/v1/patients HTTP/1.1\r\nAuthorization: Bearer forged\r\n"
                          "Content-Length: 1000000\r\n") << false << 401;
        // Chunk sizes are hexadecimal: 1000 is 4096 bytes, which are sent, and 500000 is 5242880
        // bytes, which are only announced. With no declared total, the server has to add up the
        // sizes and refuse at the second size line.
        QTest::newRow("chunked body growing past the limit")
            << QByteArray("POST /api/v1/patients HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"
                          "1000\r\n" + QByteArray(4096, 'x') + "\r\n500000\r\n") << true << 413;
        // The filler sent after this head is no valid chunk size, so the 401 has to be decided
        // before the body is parsed.
        QTest::newRow("chunked, without a token")
            << QByteArray("POST /api/v1/patients HTTP/1.1\r\nTransfer-Encoding: chunked\r\n") << false << 401;
    }

    void bodiesRefusedFromTheirHeaders()
    {
        QFETCH(QByteArray, head);
        QFETCH(bool, withToken);
        QFETCH(int, status);
        QByteArray request = head;
        if (!head.contains("\r\n\r\n")) {
            request += "Host: 127.0.0.1\r\n";
            if (withToken)
                request += "Authorization: Bearer " + signedIn("gate")->token().toLatin1() + "\r\n";
            // 4096 bytes are fewer than the smallest length declared in the rows, 65537, so no
            // declared body ever becomes complete.
            request += "\r\n" + QByteArray(4096, '{');
        } else if (withToken) {
            // The blank line is already in place here, so a header added at the end would land in
            // the body. The token goes in right after the request line instead.
            request.replace("HTTP/1.1\r\n", "HTTP/1.1\r\nAuthorization: Bearer " +
                                                  signedIn("gate")->token().toLatin1() + "\r\n");
        }
        const RawHttpAnswer answer = rawHttp(m_server.port(), request, 5000, true, true);
        QCOMPARE(answer.status, status);
        QCOMPARE(QJsonDocument::fromJson(answer.body).object().value("code").toInt(), status);
        // A negative time means no answer was seen. The upper bound of one second shows that the
        // server did not sit waiting for the rest of the body.
        QVERIFY2(answer.answeredMs >= 0 && answer.answeredMs < 1000, qPrintable(QString::number(answer.answeredMs)));
        // If the connection stayed open, the rest of the refused body would be read as the start
        // of the next request.
        QVERIFY(answer.closedByServer);
        verifyHealthy();
    }

    // What the gate lets through still arrives whole, one request after the
    // other on one connection, with or without a declared length.
    void admittedBodiesArrive()
    {
        const QString token = signedIn("gate")->token();
        const QByteArray json = patientJson("GATE-1");
        QByteArray chunkedJson = patientJson("GATE-2");
        const QByteArray auth = "Authorization: Bearer " + token.toLatin1() + "\r\n";
        // Three requests go out in one piece. The chunk size must be written in hexadecimal, so
        // the 103 bytes of GATE-2 become "67", and the zero chunk ends that body. The search
        // starts directly after it: one byte too many or too few read from either body would spoil
        // the request that follows. Only the last request asks for the connection to be closed.
        const QByteArray requests =
            "POST /api/v1/patients HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n" + auth +
            "Content-Length: " + QByteArray::number(json.size()) + "\r\n\r\n" + json +
            "POST /api/v1/patients HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n" + auth +
            "Transfer-Encoding: chunked\r\n\r\n" + QByteArray::number(chunkedJson.size(), 16) + "\r\n" +
            chunkedJson + "\r\n0\r\n\r\n"
            "GET /api/v1/patients?search=GATE- HTTP/1.1\r\nHost: x\r\n" + auth + "Connection: close\r\n\r\n";
        const RawHttpAnswer answer = rawHttp(m_server.port(), requests, 10000, true, true);
        // The status is that of the first answer. The later answers follow as raw text in the
        // body, which is why their status lines can be counted there.
        QCOMPARE(answer.status, 201);
        QVERIFY(answer.body.contains("GATE-1"));
        QVERIFY(answer.body.contains("GATE-2"));
        QCOMPARE(answer.body.count("HTTP/1.1 201"), 1);  // the second create, after the first
        auto client = signedIn("gate-check");
        const HttpResult list = client->get("api/v1/patients?search=GATE-");
        // Counts over a new connection, independent of the raw text above. It needs every other
        // test to keep away from the GATE- prefix.
        QCOMPARE(list.pagination().value("total").toInt(), 2);
    }

    void startsFromTheConfigurationBesideItself()
    {
        // A private copy of the program with "configs/app.yaml" beside it,
        // started without arguments.
        QTemporaryDir install(QDir::tempPath() + "/quor-install-XXXXXX");
        QVERIFY(install.isValid());
        const QString program = install.path() + "/" + QFileInfo(QuorServerProcess::programPath()).fileName();
        QVERIFY(QFile::copy(QuorServerProcess::programPath(), program));
        QVERIFY(QDir(install.path()).mkpath("configs"));
        const quint16 port = freePort();
        QFile config(install.path() + "/configs/app.yaml");
        QVERIFY(config.open(QIODevice::WriteOnly));
        // The file names no host, and the check below expects the loopback address. The low
        // iteration count keeps password hashing quick.
        config.write(QString("# written by the test\nserver:\n  path: data-root\n  port: %1\n"
                             "database:\n  dsn: db/server.db\nauth:\n  pbkdf2_iterations: 1000\n")
                         .arg(port)
                         .toUtf8());
        config.close();

        QProcess process;
        // With both streams merged, the start message is found whichever one the server writes it
        // to.
        process.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUORSERVER_ADMIN_PASSWORD", "from-the-environment");
        process.setProcessEnvironment(environment);
        process.start(program, {});
        QVERIFY(process.waitForStarted());
        QByteArray output;
        // The condition is evaluated again and again, and each readAll() returns only what is new.
        // Adding it to output keeps a message whole even if it arrives in two pieces.
        QTRY_VERIFY_WITH_TIMEOUT((output += process.readAll()).contains("listening on"), 10000);
        QVERIFY2(output.contains(QString("127.0.0.1:%1/").arg(port).toUtf8()), output.constData());
        ServerClient client(QString("http://127.0.0.1:%1/").arg(port));
        QCOMPARE(client.get("api/v1/system/health").code(), 200);
        QCOMPARE(client.signIn("Admin", "from-the-environment").code(), 200);
        // Once read, the password is gone from the text of the server's
        // environment, which stays readable for its whole life.
        QFile environmentFile(QStringLiteral("/proc/%1/environ").arg(process.processId()));
        QVERIFY(environmentFile.open(QIODevice::ReadOnly));
        const QByteArray variables = environmentFile.readAll();
        // The name must still be there although the value is gone. Without this check, an empty or
        // wrong file would pass the next one.
        QVERIFY(variables.contains("QUORSERVER_ADMIN_PASSWORD="));
        QVERIFY(!variables.contains("from-the-environment"));
        // Relative paths start at the installation folder.
        QVERIFY(QFile::exists(install.path() + "/data-root/db/server.db"));
        QVERIFY(QDir(install.path() + "/data-root/storage/files").exists());
        process.terminate();
        QVERIFY(process.waitForFinished(5000));
    }

    // The configuration prepared for a server PC: the server listens where
    // the clinic's PCs reach it (every IPv4 interface) and answers on the
    // loopback address too.
    void serverPcConfigurationListensForTheClinic()
    {
        QTemporaryDir install(QDir::tempPath() + "/quor-install-XXXXXX");
        QVERIFY(install.isValid());
        const QString program = install.path() + "/" + QFileInfo(QuorServerProcess::programPath()).fileName();
        QVERIFY(QFile::copy(QuorServerProcess::programPath(), program));
        QVERIFY(QDir(install.path()).mkpath("configs"));
        // The macro has to be a string literal from the build, because QStringLiteral accepts
        // nothing else.
        QFile shipped(QStringLiteral(QUOR_SERVER_CONFIG_TEMPLATE));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        QByteArray yaml = shipped.readAll();
        // replace() does nothing, and says nothing, when the text is not found. This check keeps a
        // changed template from starting the server on port 1234 unnoticed.
        QVERIFY(yaml.contains("\n  port: 1234\n"));
        const quint16 port = freePort();
        yaml.replace("\n  port: 1234\n", "\n  port: " + QByteArray::number(port) + "\n");
        // Appended as a new top-level section, which relies on the template ending with a line
        // break.
        yaml += "auth:\n  pbkdf2_iterations: 1000\n";
        QFile config(install.path() + "/configs/app.yaml");
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(yaml);
        config.close();

        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUORSERVER_ADMIN_PASSWORD", "server-pc-admin");
        process.setProcessEnvironment(environment);
        process.start(program, {});
        QVERIFY(process.waitForStarted());
        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT((output += process.readAll()).contains("listening on"), 10000);
        QVERIFY2(output.contains(QString("0.0.0.0:%1/").arg(port).toUtf8()), output.constData());
        ServerClient client(QString("http://127.0.0.1:%1/").arg(port));
        QCOMPARE(client.get("api/v1/system/health").code(), 200);
        QCOMPARE(client.signIn("Admin", "server-pc-admin").code(), 200);
        process.terminate();
        QVERIFY(process.waitForFinished(5000));
    }

    void refusesBadStarts_data()
    {
        // An empty yaml column stands for a valid configuration, not for an empty file. In those
        // rows the arguments are the only thing wrong.
        QTest::addColumn<QString>("yaml");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unknown argument") << QString() << QStringList{"--frobnicate"};
        QTest::newRow("missing config") << QString() << QStringList{"-config", "/nonexistent/app.yaml"};
        QTest::newRow("broken yaml") << QString("server: [unclosed\n") << QStringList();
        QTest::newRow("port text") << QString("server:\n  port: many\n") << QStringList();
        // The largest port is 65535. The file is valid here, so the refusal has to come from the
        // command line value.
        QTest::newRow("port out of range") << QString() << QStringList{"--port", "70000"};
    }

    void refusesBadStarts()
    {
        QFETCH(QString, yaml);
        QFETCH(QStringList, arguments);
        QTemporaryDir dir(QDir::tempPath() + "/quor-bad-XXXXXX");
        QVERIFY(QDir(dir.path()).mkpath("configs"));
        const QString configPath = dir.path() + "/configs/app.yaml";
        QFile config(configPath);
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(yaml.isEmpty() ? QByteArray("server:\n  path: root\n  port: 0\n") : yaml.toUtf8());
        config.close();
        QStringList args = arguments;
        // Only the row with the missing file brings its own -config. Adding a second one there
        // would point the server at a file that exists.
        if (!args.contains("-config"))
            args << "-config" << configPath;
        QProcess process;
        process.start(QuorServerProcess::programPath(), args);
        // A server that accepted the bad input would keep running, and this wait would fail after
        // ten seconds.
        QVERIFY(process.waitForFinished(10000));
        // The exit code means something only after a normal exit, so a crash has to be ruled out
        // first.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(!process.readAllStandardError().isEmpty());
    }

    void cleanupTestCase()
    {
        // A last check that the shared server outlived all the tests, made before stop() ends it.
        verifyHealthy();
        m_server.stop();
    }
};

TESSARA_TEST_MAIN(TestQuorServerRobustness)
#include "test_quor_server_robustness.moc"
