/*
 * Drives the REST client against a scripted HTTP server and checks both sides of each call: what
 * the server recorded, and which signals the client emitted, with what content and in what order.
 * A handler set on the server decides the answer, the client starts the call, a recorder attached
 * to the client collects its signals, and the test waits until one final outcome has been counted.
 * Calls finish only while the event loop runs, so recorders and handlers may be set up right
 * around the call. Downloads and uploads use a temporary folder that lives as long as one test.
 */
#include "network/RestClient.h"

#include "ClientRecorder.h"
#include "ScriptedHttpServer.h"
#include "network/RestResponse.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using tessara::test::ClientRecorder;
using tessara::test::RecordedRequest;
using tessara::test::ScriptedHttpServer;
using tessara::test::ScriptedReply;

namespace {

// One part of a multipart body, with its headers in the order received. header() ignores case,
// returns the first match, and gives an empty array for a name that is not there.
struct MultipartPart
{
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QByteArray header(const QByteArray& name) const
    {
        for (const auto& h : headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        return QByteArray();
    }
};

// Splits a recorded body at its boundary. For boundary B and the body "--B\r\nH:
// v\r\n\r\nab\r\n--B--", the first part starts at 5 and the next CRLF plus delimiter is found at
// 15; the chunk between them gives header H with value v and body "ab". The search then resumes at
// 17, where the delimiter is followed by "--" and the loop ends.
QList<MultipartPart> parseMultipart(const RecordedRequest& request)
{
    const QByteArray contentType = request.header("Content-Type");
    const int at = contentType.indexOf("boundary=");
    // Skips the nine characters of "boundary=".
    QByteArray boundary = contentType.mid(at + 9);
    // The boundary may be sent in quotes, which are not part of the delimiter used in the body.
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    QList<MultipartPart> parts;
    const QByteArray delimiter = "--" + boundary;
    int position = request.body.indexOf(delimiter);
    while (position >= 0) {
        int start = position + delimiter.size();
        // Two dashes right after a delimiter mark the closing one, so no further part follows.
        if (request.body.mid(start, 2) == "--")
            break;
        start += 2;  // CRLF after the delimiter
        // The CRLF in front of a delimiter belongs to the delimiter, not to the content. Searching
        // for both together keeps it out of the body and also stops a part from ending at content
        // that merely contains dashes.
        const int next = request.body.indexOf("\r\n" + delimiter, start);
        if (next < 0)
            break;
        const QByteArray chunk = request.body.mid(start, next - start);
        const int headerEnd = chunk.indexOf("\r\n\r\n");
        MultipartPart part;
        // Splitting at the line feed leaves a carriage return at the end of a line; trimmed()
        // takes it off together with the blank after the colon.
        for (const QByteArray& line : chunk.left(headerEnd).split('\n')) {
            const int colon = line.indexOf(':');
            if (colon > 0)
                part.headers.append(qMakePair(line.left(colon).trimmed(), line.mid(colon + 1).trimmed()));
        }
        // The blank line that separates headers from content is four bytes, "\r\n\r\n".
        part.body = chunk.mid(headerEnd + 4);
        parts.append(part);
        // Steps over the CRLF only, so that position again points at a delimiter, as the loop
        // expects.
        position = next + 2;
    }
    return parts;
}

// Returns the path even if the file could not be written; such a failure shows up in the later
// comparison of contents.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

// A missing or unreadable file gives the same empty result as an empty one, so tests compare
// against non-empty content or check existence separately.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Total size of the files in a folder other than the one named, counting
// those this process holds open there without a name yet (a save file may
// be created unnamed and only linked in when it is committed).
qint64 bytesBeside(const QString& folder, const QString& except)
{
    qint64 total = 0;
    // Hidden files are listed too, because a temporary file may carry a name starting with a dot.
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        if (info.fileName() != except)
            total += info.size();
    // The links in /proc/self/fd show resolved paths, so the folder must be resolved as well or
    // the prefix would not match when the temporary path runs through a symbolic link.
    const QString prefix = QDir(folder).canonicalPath() + QLatin1Char('/');
    // The target of such a link may no longer exist under any name; without QDir::System, Qt
    // leaves broken links out of the listing.
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files)) {
        const QString linked = QFile::symLinkTarget(fd.filePath());
        // Linux appends " (deleted)" to the link of an open file that has no name. Files that
        // still have one were counted in the first loop, so this test also prevents counting them
        // twice.
        if (!linked.startsWith(prefix) || !linked.endsWith(QLatin1String(" (deleted)")))
            continue;
        struct stat info {};
        // stat() follows the descriptor link to the open file itself, which works although the
        // path shown by the link does not exist.
        if (::stat(QFile::encodeName(fd.filePath()).constData(), &info) == 0)
            total += info.st_size;
    }
    return total;
}

// Files this process writes cannot grow past a limit while it lives, so a
// write runs out of room midway as on a full disk.
class FileSizeLimit
{
public:
    // Only the soft limit is lowered. The hard limit stays as it was, so the process can raise the
    // soft one again without special rights. The limit applies to each file the process writes,
    // not to sockets, so the scripted server in the same process goes on working.
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default SIGXFSZ ends the process when a write passes the limit. With the signal
        // ignored, the write fails with EFBIG instead and the client sees an ordinary write error.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        m_active = getrlimit(RLIMIT_FSIZE, &m_previous) == 0;
        rlimit limited = m_previous;
        limited.rlim_cur = bytes;
        // True only if the old limit was read and the new one was set, so the destructor never
        // restores a value it does not have.
        m_active = m_active && setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    // The limit is lifted before the signal handler comes back; in the other order a write in
    // between could still kill the process.
    ~FileSizeLimit()
    {
        if (m_active)
            setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    // To be checked right after construction: without a working limit the download would not fail
    // and the test would prove nothing.
    bool active() const { return m_active; }

private:
    rlimit m_previous{};
    bool m_active = false;
    void (*m_previousHandler)(int) = nullptr;
};

}  // namespace

// Qt Test pairs each function with the one of the same name ending in _data and runs it once per
// row.
class TestRestClient : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void buildUrl_data();
    void buildUrl();
    void verbsReachServer_data();
    void verbsReachServer();
    void headersInNameOrder();
    void errorDecoding_data();
    void errorDecoding();
    void refusedPortIsTransportFailure();
    void transferTimeout();
    void multipartContentTypes_data();
    void multipartContentTypes();
    void uploadByPut();

    void downloadWritesTargetOnSuccess();
    void failedDownloadLeavesTargetUntouched();
    void stalledDownloadFailsAfterIdleTime();
    void unsavableDownloadFails();
    void downloadBodyReachesDiskAsItArrives();
    void writeErrorMidwayAbortsDownload_data();
    void writeErrorMidwayAbortsDownload();

    void sameOriginRedirectFollowed();
    void redirectLimit();
    void foreignRedirectRefused_data();
    void foreignRedirectRefused();
    void redirectOfNonGet_data();
    void redirectOfNonGet();
    void uploadRedirect307Resent();
    void downloadFollowsRedirect();

    void localFailuresReported_data();
    void localFailuresReported();
    void abortAllIsSilent();

private:
    // Created in init() and deleted in cleanup(), so no connection, setting or file of one row can
    // affect the next.
    ScriptedHttpServer* m_server = nullptr;
    RestClient* m_client = nullptr;
    QTemporaryDir* m_dir = nullptr;
};

void TestRestClient::init()
{
    m_server = new ScriptedHttpServer;
    QVERIFY(m_server->listen());
    m_client = new RestClient;
    m_client->setBaseUrl(m_server->baseUrl());
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
}

// The client is deleted before the server it talks to and the folder it writes into. Setting the
// pointers to null keeps a later cleanup() from deleting twice if an init() stops early at a
// failed check.
void TestRestClient::cleanup()
{
    delete m_client;
    delete m_server;
    delete m_dir;
    m_client = nullptr;
    m_server = nullptr;
    m_dir = nullptr;
}

void TestRestClient::buildUrl_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("query");  // name, value, name, value ...
    QTest::addColumn<QString>("expected");
    QTest::newRow("slash on both sides") << "http://h:1/" << "/api/v1/patients" << QStringList()
                                         << "http://h:1/api/v1/patients";
    QTest::newRow("base without slash") << "http://h:1" << "api/x" << QStringList() << "http://h:1/api/x";
    QTest::newRow("base with a path") << "http://h:1/root" << "/api/x" << QStringList()
                                      << "http://h:1/root/api/x";
    QTest::newRow("query of the path kept") << "http://h:1/" << "/api/x?a=1" << QStringList()
                                            << "http://h:1/api/x?a=1";
    // A query written into the path survives only if no query items are passed; otherwise the
    // items replace it as a whole, so a=1 is gone here instead of being merged with b=2.
    QTest::newRow("query of the path replaced") << "http://h:1/" << "/api/x?a=1" << QStringList{"b", "2"}
                                                << "http://h:1/api/x?b=2";
    QTest::newRow("items in name order") << "http://h:1/" << "/api/x" << QStringList{"z", "1", "page", "2", "a", "3"}
                                         << "http://h:1/api/x?a=3&page=2&z=1";
    // Every character with a meaning in a query has to be encoded, or the value would be cut or
    // changed. A percent sign is encoded too: the text "%41" is sent as "%2541" and arrives as
    // "%41", not as the letter A.
    QTest::newRow("values encoded in full") << "http://h:1/" << "/api/x" << QStringList{"q", "c+d%41&e=f#g"}
                                            << "http://h:1/api/x?q=c%2Bd%2541%26e%3Df%23g";
}

void TestRestClient::buildUrl()
{
    QFETCH(QString, base);
    QFETCH(QString, path);
    QFETCH(QStringList, query);
    QFETCH(QString, expected);
    RestClient client;
    client.setBaseUrl(base);
    // The base is stored with a closing slash even if it was given without one.
    QVERIFY(client.baseUrl().endsWith(QLatin1Char('/')));
    RestClient::Query map;
    // Takes the list in pairs, name then value. The map sorts by name, so z, page, a comes out as
    // a, page, z.
    for (int i = 0; i + 1 < query.size(); i += 2)
        map.insert(query.at(i), query.at(i + 1));
    QCOMPARE(client.buildUrl(path, map).toString(), expected);
}

// The expected bodies show that JSON documents are sent in indented form, byte for byte, and that
// GET and DELETE carry no content type.
void TestRestClient::verbsReachServer_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    const QJsonDocument doc(QJsonObject{{"name", "Ada"}});
    QTest::newRow("get") << "get" << QByteArray("GET") << QByteArray() << QByteArray();
    QTest::newRow("post") << "post" << QByteArray("POST") << QByteArray("application/json")
                          << doc.toJson(QJsonDocument::Indented);
    // A null document is sent as an empty body, not as "{}" or "null", but still with the JSON
    // content type.
    QTest::newRow("post empty document") << "postEmpty" << QByteArray("POST") << QByteArray("application/json")
                                         << QByteArray();
    QTest::newRow("put") << "put" << QByteArray("PUT") << QByteArray("application/json")
                         << doc.toJson(QJsonDocument::Indented);
    // The length is given because the data ends in a zero byte, which would otherwise be taken as
    // the end of the string: two control bytes, three letters and the zero make six.
    QTest::newRow("put bytes") << "putBytes" << QByteArray("PUT") << QByteArray("application/octet-stream")
                               << QByteArray("\x01\x02raw\x00", 6);
    QTest::newRow("patch") << "patch" << QByteArray("PATCH") << QByteArray("application/json")
                           << QByteArray(R"({"a":1})");
    QTest::newRow("delete") << "delete" << QByteArray("DELETE") << QByteArray() << QByteArray();
}

void TestRestClient::verbsReachServer()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);

    m_client->setAuthToken(QStringLiteral("tok-123"));
    ClientRecorder recorder(m_client);
    // The same query goes with every verb, so the checks below cover that POST, PUT, PATCH and
    // DELETE keep it in the URL too.
    const RestClient::Query query{{"page", "2"}, {"size", "50"}};
    const QString path = QStringLiteral("/api/v1/items/7");
    const QJsonDocument doc(QJsonObject{{"name", "Ada"}});
    if (operation == "get")
        m_client->get(path, query);
    else if (operation == "post")
        m_client->postJson(path, doc, query);
    else if (operation == "postEmpty")
        m_client->postJson(path, QJsonDocument(), query);
    else if (operation == "put")
        m_client->putJson(path, doc, query);
    else if (operation == "putBytes")
        m_client->putBytes(path, body, query);
    else if (operation == "patch")
        m_client->sendRequest(RestClient::Patch, path, query, body, "application/json");
    else if (operation == "delete")
        m_client->deleteResource(path, query);

    QTRY_COMPARE(recorder.terminals, 1);
    // The raw bytes are announced before the parsed document, and a successful call emits nothing
    // else that the recorder notes.
    QCOMPARE(recorder.events, (QStringList{"rawSuccess", "success"}));
    QCOMPARE(m_server->requests().size(), 1);
    const RecordedRequest& request = m_server->requests().first();
    QCOMPARE(request.method, method);
    QCOMPARE(request.path(), path);
    QCOMPARE(request.query().queryItemValue("page"), QStringLiteral("2"));
    QCOMPARE(request.query().queryItemValue("size"), QStringLiteral("50"));
    QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-123"));
    // For a row with an empty content type this compares with the empty value that header() gives
    // when the header is absent.
    QCOMPARE(request.header("Content-Type"), contentType);
    QCOMPARE(request.body, body);
    QCOMPARE(recorder.document.object().value("code").toInt(), 200);
}

// Setting a header again replaces its value, so X-Alpha is sent once, as "replaced". The order on
// the wire is by name, whatever the order of the calls.
void TestRestClient::headersInNameOrder()
{
    m_client->setHeader(QStringLiteral("X-Zeta"), QStringLiteral("z"));
    m_client->setHeader(QStringLiteral("X-Data-Version"), QStringLiteral("v1"));
    m_client->setHeader(QStringLiteral("X-Alpha"), QStringLiteral("first"));
    m_client->setHeader(QStringLiteral("X-Alpha"), QStringLiteral("replaced"));
    m_client->setAuthToken(QStringLiteral("t"));
    m_client->setAuthToken(QString());  // removes the header again
    ClientRecorder recorder(m_client);
    m_client->get(QStringLiteral("/x"));
    QTRY_COMPARE(recorder.terminals, 1);

    const RecordedRequest& request = m_server->requests().first();
    QVERIFY(!request.hasHeader("Authorization"));
    QStringList ours;
    for (const auto& header : request.headers)
        if (header.first.startsWith("X-"))
            ours << QString::fromLatin1(header.first + "=" + header.second);
    QCOMPARE(ours, (QStringList{"X-Alpha=replaced", "X-Data-Version=v1", "X-Zeta=z"}));
}

// The code comes from the JSON body if it has a non-zero one, otherwise from the HTTP status: a
// 409 with code 40901 reports 40901, while a 500 with code 0 reports 500. A body that is empty or
// not JSON falls back to the status as well.
void TestRestClient::errorDecoding_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");  // empty: the HTTP layer's text
    QTest::addColumn<QString>("errorCode");
    // The empty "detail" is passed over and "messageEn" is preferred to "message". The blanks
    // around the error code are trimmed.
    QTest::newRow("json body with code and detail")
        << 409 << QByteArray(R"({"code":40901,"errorCode":" DATA_VERSION ","detail":"","messageEn":"Version moved","message":"other"})")
        << 40901 << "Version moved" << "DATA_VERSION";
    QTest::newRow("404 with json code and message") << 404 << QByteArray(R"({"code":40400,"message":"no such patient"})")
                                                    << 40400 << "no such patient" << "";
    QTest::newRow("empty 404") << 404 << QByteArray() << 404 << "" << "";
    // With neither a message nor a detail in the body, the text of "error" is used.
    QTest::newRow("json code zero gives status") << 500 << QByteArray(R"({"code":0,"error":"boom"})") << 500
                                                 << "boom" << "";
    QTest::newRow("html error page") << 502 << QByteArray("<html>bad gateway</html>") << 502 << "" << "";
}

void TestRestClient::errorDecoding()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(QString, errorCode);
    m_server->setHandler([&](const RecordedRequest&) { return ScriptedReply::json(status, body); });
    ClientRecorder recorder(m_client);
    m_client->get(QStringLiteral("/api/v1/patients/1"));
    QTRY_COMPARE(recorder.terminals, 1);
    // The detailed signal comes first, so a receiver of "failed" can already have the error code.
    QCOMPARE(recorder.events, (QStringList{"detailedFailed", "failed"}));
    QCOMPARE(recorder.code, code);
    QCOMPARE(recorder.errorCode, errorCode);
    if (message.isEmpty()) {
        // The HTTP layer's error text names the server's reason phrase.
        QVERIFY2(recorder.message.contains(QLatin1String("Scripted")), qPrintable(recorder.message));
    } else {
        QCOMPARE(recorder.message, message);
    }
}

// When no HTTP status was received, the reported code is the QNetworkReply error value.
// isTransportFailure() has to recognise it, which is how callers tell an unreachable server from
// one that answered with an error.
void TestRestClient::refusedPortIsTransportFailure()
{
    m_client->setBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(tessara::test::closedLoopbackPort()));
    ClientRecorder recorder(m_client);
    m_client->get(QStringLiteral("/api/health"));
    QTRY_COMPARE(recorder.terminals, 1);
    QCOMPARE(recorder.events, (QStringList{"detailedFailed", "failed"}));
    QCOMPARE(recorder.code, int(QNetworkReply::ConnectionRefusedError));
    QVERIFY(isTransportFailure(recorder.code));
    QVERIFY(!recorder.message.isEmpty());
}

void TestRestClient::transferTimeout()
{
    // The request is accepted but not even the headers come back, so only the client's own 200 ms
    // time-out can end the call.
    m_server->setHandler([](const RecordedRequest&) {
        ScriptedReply reply;
        reply.mode = ScriptedReply::StallBeforeHeaders;
        return reply;
    });
    m_client->setTimeout(200);
    ClientRecorder recorder(m_client);
    QElapsedTimer clock;
    clock.start();
    m_client->get(QStringLiteral("/slow"));
    QTRY_COMPARE_WITH_TIMEOUT(recorder.terminals, 1, 5000);
    QCOMPARE(recorder.events.last(), QStringLiteral("failed"));
    QVERIFY2(isTransportFailure(recorder.code), qPrintable(QString::number(recorder.code)));
    // Well above 200 ms to allow for a slow machine, yet low enough to show that the configured
    // time-out took effect.
    QVERIFY(clock.elapsed() < 3000);
}

// The type is chosen by the file's suffix, and the comparison is case-sensitive: scan.jpg is sent
// as image/jpeg but scan.JPG as application/octet-stream, like any unknown or missing suffix.
void TestRestClient::multipartContentTypes_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("contentType");
    QTest::newRow("jpg") << "scan.jpg" << QByteArray("image/jpeg");
    QTest::newRow("jpeg") << "scan.jpeg" << QByteArray("image/jpeg");
    QTest::newRow("JPG in capitals") << "scan.JPG" << QByteArray("application/octet-stream");
    QTest::newRow("png") << "scan.png" << QByteArray("image/png");
    QTest::newRow("txt") << "notes.txt" << QByteArray("text/plain");
    QTest::newRow("pdf") << "report.pdf" << QByteArray("application/pdf");
    QTest::newRow("other") << "video.avi" << QByteArray("application/octet-stream");
    QTest::newRow("no suffix") << "blob" << QByteArray("application/octet-stream");
}

void TestRestClient::multipartContentTypes()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, contentType);
    // The content holds a line break followed by two dashes, which looks like the start of a
    // delimiter, and a zero byte. The explicit length of 34 keeps the part after the zero.
    const QByteArray content("file-content\r\n--not-a-boundary\0end", 34);
    const QString local = writeFile(*m_dir, fileName, content);
    m_server->setHandler([](const RecordedRequest&) {
        return ScriptedReply::json(200, R"({"code":200,"data":{"id":9}})");
    });
    ClientRecorder recorder(m_client);
    QSignalSpy progress(m_client, &RestClient::uploadProgress);
    m_client->uploadFile(QStringLiteral("/api/v1/media/upload"), local, QStringLiteral("file"),
                         {{"patientId", "12"}, {"examId", "34"}, {"note", "测试"}}, {{"v", "1"}}, RestClient::Post);
    QTRY_COMPARE(recorder.terminals, 1);
    // Uploads emit no rawSuccess; uploadFinished follows the general success signal.
    QCOMPARE(recorder.events, (QStringList{"success", "uploadFinished"}));
    QCOMPARE(recorder.localFile, local);
    QCOMPARE(recorder.document.object().value("data").toObject().value("id").toInt(), 9);
    QVERIFY(progress.count() > 0);

    const RecordedRequest& request = m_server->requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path(), QStringLiteral("/api/v1/media/upload"));
    QCOMPARE(request.query().queryItemValue("v"), QStringLiteral("1"));
    QVERIFY(request.header("Content-Type").startsWith("multipart/form-data"));
    const QList<MultipartPart> parts = parseMultipart(request);
    // One file part and three fields. The check must come before the indexing below, since it
    // leaves the function when the number is wrong.
    QCOMPARE(parts.size(), 4);
    QCOMPARE(parts[0].header("Content-Type"), contentType);
    QCOMPARE(parts[0].header("Content-Disposition"),
             QByteArray("form-data; name=\"file\"; filename=\"") + fileName.toUtf8() + "\"");
    QCOMPARE(parts[0].body, content);
    // Form fields follow in name order, as UTF-8.
    QCOMPARE(parts[1].header("Content-Disposition"), QByteArray("form-data; name=\"examId\""));
    QCOMPARE(parts[1].body, QByteArray("34"));
    QCOMPARE(parts[2].header("Content-Disposition"), QByteArray("form-data; name=\"note\""));
    QCOMPARE(parts[2].body, QStringLiteral("测试").toUtf8());
    QCOMPARE(parts[3].header("Content-Disposition"), QByteArray("form-data; name=\"patientId\""));
    QCOMPARE(parts[3].body, QByteArray("12"));
}

// Without form fields the body consists of the file part alone, and the verb passed as the last
// argument replaces POST.
void TestRestClient::uploadByPut()
{
    const QString local = writeFile(*m_dir, "logo.png", "PNGDATA");
    ClientRecorder recorder(m_client);
    m_client->uploadFile(QStringLiteral("/api/v1/logo"), local, QStringLiteral("logo"), {}, {}, RestClient::Put);
    QTRY_COMPARE(recorder.terminals, 1);
    QCOMPARE(m_server->requests().first().method, QByteArray("PUT"));
    const QList<MultipartPart> parts = parseMultipart(m_server->requests().first());
    QCOMPARE(parts.size(), 1);
    QCOMPARE(parts[0].body, QByteArray("PNGDATA"));
}

void TestRestClient::downloadWritesTargetOnSuccess()
{
    const QByteArray payload(200000, 'x');
    m_server->setHandler([&](const RecordedRequest&) {
        ScriptedReply reply;
        reply.headers.append(qMakePair(QByteArray("X-File-Hash"), QByteArray("abc")));
        reply.body = payload;
        return reply;
    });
    const QString target = m_dir->filePath("image.bin");
    ClientRecorder recorder(m_client);
    QSignalSpy progress(m_client, &RestClient::downloadProgress);
    m_client->downloadToFile(QStringLiteral("/api/v1/files/5"), target, {{"thumb", "0"}});
    QTRY_COMPARE(recorder.terminals, 1);
    // A download reports through its own signal only; success and rawSuccess are not emitted for
    // it.
    QCOMPARE(recorder.events, (QStringList{"downloadFinished"}));
    QCOMPARE(recorder.localFile, target);
    QCOMPARE(readFile(target), payload);
    QVERIFY(progress.count() > 0);
    QCOMPARE(progress.last().at(1).toLongLong(), qint64(payload.size()));
    // The reply headers handed over with the result include many set by the server, so the one of
    // interest is searched for.
    bool sawHeader = false;
    for (const auto& header : recorder.headers)
        sawHeader = sawHeader || (header.first == "X-File-Hash" && header.second == "abc");
    QVERIFY(sawHeader);
    QCOMPARE(m_server->requests().first().query().queryItemValue("thumb"), QStringLiteral("0"));
    // Nothing but the target is left in the folder.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"image.bin"});
}

// The JSON error body must not end up in the target. It is decoded like that of any other call,
// which gives 40404 instead of 404, and the file from before stays as it was.
void TestRestClient::failedDownloadLeavesTargetUntouched()
{
    const QString target = writeFile(*m_dir, "kept.bin", "previous content");
    m_server->setHandler([](const RecordedRequest&) {
        return ScriptedReply::json(404, R"({"code":40404,"message":"file gone"})");
    });
    ClientRecorder recorder(m_client);
    m_client->downloadToFile(QStringLiteral("/api/v1/files/6"), target);
    QTRY_COMPARE(recorder.terminals, 1);
    QCOMPARE(recorder.events, (QStringList{"detailedFailed", "downloadFailed"}));
    QCOMPARE(recorder.code, 40404);
    QCOMPARE(recorder.message, QStringLiteral("file gone"));
    QCOMPARE(readFile(target), QByteArray("previous content"));
}

void TestRestClient::stalledDownloadFailsAfterIdleTime()
{
    const QString target = writeFile(*m_dir, "stalled.bin", "old");
    m_server->setHandler([](const RecordedRequest&) {
        ScriptedReply reply;
        reply.mode = ScriptedReply::StallAfterHeaders;
        reply.body = QByteArray(1000, 'p');
        // Announces 100000 bytes but sends 1000, so the download can neither complete nor be taken
        // for finished.
        reply.announcedLength = 100000;
        return reply;
    });
    m_client->setIdleTimeout(300);
    // The idle time is checked at this interval, so the failure is noticed with a delay of up to
    // about one interval: with 300 and 50 ms, roughly between 300 and 350 ms after the last
    // activity.
    m_client->setIdleCheckInterval(50);
    ClientRecorder recorder(m_client);
    QElapsedTimer clock;
    // Started before the call, so the measured time cannot be shorter than the idle time.
    clock.start();
    // The pattern leaves the number of milliseconds open because it depends on when the check
    // happens to run.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^下载空闲超时: /big 已 \\d+ 毫秒无活动$"));
    m_client->downloadToFile(QStringLiteral("/big"), target);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.terminals, 1, 5000);
    QCOMPARE(recorder.events, (QStringList{"detailedFailed", "downloadFailed"}));
    QVERIFY2(clock.elapsed() >= 300, qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
    // Headers had arrived, so the code is their status.
    QCOMPARE(recorder.code, 200);
    QCOMPARE(readFile(target), QByteArray("old"));
    QCOMPARE(m_client->callsInFlight(), 0);
    // The bytes that did arrive are not left behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"stalled.bin"});
}

// The target's folder does not exist and is not created. The server's answer was fine, so there is
// no detailedFailed, only downloadFailed with the client's own SaveFailed code.
void TestRestClient::unsavableDownloadFails()
{
    const QString target = m_dir->filePath("missing-folder/file.bin");
    m_server->setHandler([](const RecordedRequest&) {
        ScriptedReply reply;
        reply.body = "data";
        return reply;
    });
    ClientRecorder recorder(m_client);
    m_client->downloadToFile(QStringLiteral("/f"), target);
    QTRY_COMPARE(recorder.terminals, 1);
    QCOMPARE(recorder.events, (QStringList{"downloadFailed"}));
    QCOMPARE(recorder.code, int(RestClient::SaveFailed));
    QVERIFY(recorder.message.startsWith(QStringLiteral("Cannot save the file: ")));
    QVERIFY(!QFile::exists(target));
}

void TestRestClient::downloadBodyReachesDiskAsItArrives()
{
    // Large enough that a client collecting the body in memory would be noticed: all 3145728 bytes
    // of this part must show up on disk while the second part is still held back.
    const QByteArray first(3 * 1024 * 1024, 'a');
    const QByteArray second(1024 * 1024, 'b');
    m_server->setHandler([&](const RecordedRequest&) {
        ScriptedReply reply;
        reply.mode = ScriptedReply::InParts;
        reply.parts = {first, second};
        return reply;
    });
    const QString target = m_dir->filePath("archive.zip");
    ClientRecorder recorder(m_client);
    m_client->downloadToFile(QStringLiteral("/api/v1/admin/system/archive-export/1/download"), target);
    // The server pauses after the first part: it is on disk already, but
    // the target does not exist until the whole body is stored.
    QTRY_COMPARE_WITH_TIMEOUT(bytesBeside(m_dir->path(), QStringLiteral("archive.zip")), qint64(first.size()), 10000);
    QVERIFY(!QFile::exists(target));
    QCOMPARE(recorder.terminals, 0);

    // Only now does the server send the last part; until here the wait for a final signal would
    // have run out.
    QVERIFY(m_server->sendNextPart());
    QTRY_COMPARE(recorder.terminals, 1);
    QCOMPARE(recorder.events, (QStringList{"downloadFinished"}));
    QCOMPARE(QFileInfo(target).size(), qint64(first.size() + second.size()));
    QCOMPARE(readFile(target), first + second);
    // The temporary file has become the target, so nothing else is left in the folder, hidden
    // files included.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"archive.zip"});
}

void TestRestClient::writeErrorMidwayAbortsDownload_data()
{
    QTest::addColumn<qint64>("room");
    // The disk's last room ends between two of the client's writes, or in
    // the middle of one: then the system writes what fits and says nothing
    // until the next write, whose reason is the one to show.
    QTest::newRow("at a write's end") << qint64(1024 * 1024);
    QTest::newRow("inside a write") << qint64(1024 * 1024 + 1000);
}

// Both rooms are smaller than the first part of 2 MiB, so the limit is reached during that part.
// The second part is never released, which means a client that waited for the end of the body
// would run into the time-out below.
void TestRestClient::writeErrorMidwayAbortsDownload()
{
    QFETCH(qint64, room);
    const QByteArray first(2 * 1024 * 1024, 'a');
    const QByteArray second(1024 * 1024, 'b');
    m_server->setHandler([&](const RecordedRequest&) {
        ScriptedReply reply;
        reply.mode = ScriptedReply::InParts;
        reply.parts = {first, second};
        return reply;
    });
    // Written before the limit is in force, so that the file to be preserved exists in any case.
    const QString target = writeFile(*m_dir, "backup.bak", "previous backup");
    ClientRecorder recorder(m_client);
    {
        // Lives in a block of its own, so the limit is gone before the results are read and also
        // if a check inside the block leaves the function.
        FileSizeLimit limit{rlim_t(room)};
        QVERIFY(limit.active());
        m_client->downloadToFile(QStringLiteral("/backup"), target);
        // The disk fills before the server sends the rest: the download
        // fails there and then, not once the whole body has come.
        QTRY_COMPARE_WITH_TIMEOUT(recorder.terminals, 1, 10000);
    }
    QCOMPARE(recorder.events, (QStringList{"downloadFailed"}));
    QCOMPARE(recorder.code, int(RestClient::SaveFailed));
    // The system's own reason, as a full disk's "No space left on device".
    QCOMPARE(recorder.message, QStringLiteral("Cannot save the file: %1").arg(qt_error_string(EFBIG)));
    QCOMPARE(readFile(target), QByteArray("previous backup"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"backup.bak"});
    QCOMPARE(m_client->callsInFlight(), 0);
}

// Relative locations are resolved against the current address, and the token goes along on each
// hop within the same origin. The chain /old, /step, /new?x=1 makes three requests.
void TestRestClient::sameOriginRedirectFollowed()
{
    m_server->setHandler([](const RecordedRequest& request) {
        if (request.path() == "/old")
            return ScriptedReply::redirect(302, "/step");
        if (request.path() == "/step")
            return ScriptedReply::redirect(301, "/new?x=1");
        return ScriptedReply::json(200, R"({"code":200,"data":"moved"})");
    });
    m_client->setAuthToken(QStringLiteral("secret"));
    ClientRecorder recorder(m_client);
    m_client->get(QStringLiteral("/old"));
    QTRY_COMPARE(recorder.terminals, 1);
    QCOMPARE(recorder.events, (QStringList{"rawSuccess", "success"}));
    QCOMPARE(recorder.document.object().value("data").toString(), QStringLiteral("moved"));
    QCOMPARE(m_server->requests().size(), 3);
    const RecordedRequest& last = m_server->requests().last();
    QCOMPARE(last.method, QByteArray("GET"));
    // target includes the query, unlike path(), so this also shows that the query of the location
    // was kept.
    QCOMPARE(last.target, QByteArray("/new?x=1"));
    QCOMPARE(last.header("Authorization"), QByteArray("Bearer secret"));
}

void TestRestClient::redirectLimit()
{
    m_server->setHandler([](const RecordedRequest& request) {
        // Drops the five characters of "/hop/" and sends the client one further: /hop/0 leads to
        // /hop/1, and so on without end.
        const int hop = request.path().mid(5).toInt();
        return ScriptedReply::redirect(302, "/hop/" + QByteArray::number(hop + 1));
    });
    ClientRecorder recorder(m_client);
    m_client->get(QStringLiteral("/hop/0"));
    QTRY_COMPARE(recorder.terminals, 1);
    // Failures that the client itself decides on are announced by networkError first; errors
    // answered by the server, as in errorDecoding(), do not emit it.
    QCOMPARE(recorder.events, (QStringList{"networkError", "detailedFailed", "failed"}));
    QCOMPARE(recorder.networkMessage, QStringLiteral("重定向次数过多"));
    QCOMPARE(recorder.message, QStringLiteral("重定向次数过多"));
    QCOMPARE(recorder.code, int(RestClient::TooManyRedirects));
    // The call itself and five redirects reached the server.
    QCOMPARE(m_server->requests().size(), 6);
    QCOMPARE(m_client->callsInFlight(), 0);
}

void TestRestClient::foreignRedirectRefused_data()
{
    QTest::addColumn<QString>("location");  // %1: the other server's port, %2: this server's port
    QTest::newRow("other port") << "http://127.0.0.1:%1/steal";
    QTest::newRow("other host") << "http://localhost:%2/steal";
    QTest::newRow("other scheme") << "https://127.0.0.1:%2/steal";
}

// A followed redirect would carry the bearer token to another origin, so the client has to stop
// with RedirectRefused before it contacts the new address.
void TestRestClient::foreignRedirectRefused()
{
    QFETCH(QString, location);
    ScriptedHttpServer other;
    QVERIFY(other.listen());
    const QByteArray target = location.arg(QString::number(other.port()), QString::number(m_server->port())).toUtf8();
    m_server->setHandler([&](const RecordedRequest& request) {
        if (request.path() == "/steal")
            return ScriptedReply::json(200, R"({"code":200})");
        return ScriptedReply::redirect(302, target);
    });
    m_client->setAuthToken(QStringLiteral("secret"));
    ClientRecorder recorder(m_client);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^拒绝跨源重定向:"));
    m_client->get(QStringLiteral("/start"));
    QTRY_COMPARE(recorder.terminals, 1);
    QCOMPARE(recorder.events, (QStringList{"networkError", "detailedFailed", "failed"}));
    QCOMPARE(recorder.code, int(RestClient::RedirectRefused));
    // Gives a request that was wrongly sent time to arrive, since its absence cannot be waited for
    // directly.
    QTest::qWait(50);
    QCOMPARE(other.requests().size(), 0);
    QCOMPARE(m_server->requests().size(), 1);
}

// Only 307 and 308 oblige a client to repeat the same method and body. For 301, 302 and 303 a
// repeat could become a GET and lose the data, so the client reports a refusal instead of
// choosing.
void TestRestClient::redirectOfNonGet_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("resent");
    QTest::newRow("POST 302") << "post" << 302 << false;
    QTest::newRow("POST 301") << "post" << 301 << false;
    QTest::newRow("POST 303") << "post" << 303 << false;
    QTest::newRow("POST 307") << "post" << 307 << true;
    QTest::newRow("POST 308") << "post" << 308 << true;
    QTest::newRow("PUT 302") << "put" << 302 << false;
    QTest::newRow("PUT 308") << "put" << 308 << true;
    QTest::newRow("PATCH 303") << "patch" << 303 << false;
    QTest::newRow("PATCH 307") << "patch" << 307 << true;
    QTest::newRow("DELETE 302") << "delete" << 302 << false;
    QTest::newRow("DELETE 307") << "delete" << 307 << true;
}

void TestRestClient::redirectOfNonGet()
{
    QFETCH(QString, operation);
    QFETCH(int, status);
    QFETCH(bool, resent);
    m_server->setHandler([&](const RecordedRequest& request) {
        if (request.path() == "/moved")
            return ScriptedReply::json(201, R"({"code":201})");
        return ScriptedReply::redirect(status, "/moved");
    });
    const QJsonDocument doc(QJsonObject{{"a", 1}});
    // Matches what the client sends: indented JSON for documents, nothing for DELETE. PATCH passes
    // these very bytes.
    const QByteArray body = operation == "delete" ? QByteArray() : doc.toJson(QJsonDocument::Indented);
    QByteArray method;
    ClientRecorder recorder(m_client);
    if (operation == "post") {
        method = "POST";
        m_client->postJson(QStringLiteral("/orig"), doc);
    } else if (operation == "put") {
        method = "PUT";
        m_client->putJson(QStringLiteral("/orig"), doc);
    } else if (operation == "patch") {
        method = "PATCH";
        m_client->sendRequest(RestClient::Patch, QStringLiteral("/orig"), {}, body, "application/json");
    } else {
        method = "DELETE";
        m_client->deleteResource(QStringLiteral("/orig"));
    }
    QTRY_COMPARE(recorder.terminals, 1);
    if (resent) {
        QCOMPARE(recorder.events, (QStringList{"rawSuccess", "success"}));
        QCOMPARE(m_server->requests().size(), 2);
        const RecordedRequest& again = m_server->requests().last();
        QCOMPARE(again.path(), QStringLiteral("/moved"));
        QCOMPARE(again.method, method);
        QCOMPARE(again.body, body);
        // DELETE has no body and so no content type to compare.
        if (!body.isEmpty())
            QCOMPARE(again.header("Content-Type"), QByteArray("application/json"));
    } else {
        QCOMPARE(recorder.events, (QStringList{"networkError", "detailedFailed", "failed"}));
        QCOMPARE(recorder.code, int(RestClient::RedirectRefused));
        // A short pause lets a second request show up if the client had sent one after reporting
        // the refusal.
        QTest::qWait(50);
        QCOMPARE(m_server->requests().size(), 1);
    }
}

// The file has been read once for the first request, so the second must start again from its
// beginning; an already consumed file would arrive as an empty part.
void TestRestClient::uploadRedirect307Resent()
{
    const QString local = writeFile(*m_dir, "a.pdf", "%PDF-1.4 body");
    m_server->setHandler([](const RecordedRequest& request) {
        if (request.path() == "/upload-here")
            return ScriptedReply::json(200, R"({"code":200})");
        return ScriptedReply::redirect(307, "/upload-here");
    });
    ClientRecorder recorder(m_client);
    m_client->uploadFile(QStringLiteral("/upload"), local, QStringLiteral("file"), {{"k", "v"}});
    QTRY_COMPARE(recorder.terminals, 1);
    QCOMPARE(recorder.events, (QStringList{"success", "uploadFinished"}));
    QCOMPARE(m_server->requests().size(), 2);
    const RecordedRequest& again = m_server->requests().last();
    QCOMPARE(again.method, QByteArray("POST"));
    const QList<MultipartPart> parts = parseMultipart(again);
    // The file and the one form field, both complete in the repeated request.
    QCOMPARE(parts.size(), 2);
    QCOMPARE(parts[0].header("Content-Type"), QByteArray("application/pdf"));
    QCOMPARE(parts[0].body, QByteArray("%PDF-1.4 body"));
    QCOMPARE(parts[1].body, QByteArray("v"));
}

// The target receives the body of the final answer, and only that one outcome is reported for both
// requests.
void TestRestClient::downloadFollowsRedirect()
{
    m_server->setHandler([](const RecordedRequest& request) {
        if (request.path() == "/real")
            return ScriptedReply{200, {}, "payload", ScriptedReply::Complete, -1, false, {}};
        return ScriptedReply::redirect(302, "/real");
    });
    const QString target = m_dir->filePath("r.bin");
    ClientRecorder recorder(m_client);
    m_client->downloadToFile(QStringLiteral("/alias"), target);
    QTRY_COMPARE(recorder.terminals, 1);
    QCOMPARE(recorder.events, (QStringList{"downloadFinished"}));
    QCOMPARE(readFile(target), QByteArray("payload"));
}

// These calls fail before anything is sent. The last column is the closing signal, which depends
// on the kind of call: downloads end with downloadFailed, uploads and plain requests with failed.
// An empty message means that only the beginning of the text is compared, as the rest depends on
// the system.
void TestRestClient::localFailuresReported_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("failureSignal");
    QTest::newRow("get without base URL") << "noBaseGet" << int(RestClient::NoBaseUrl) << "基础URL未设置" << "failed";
    QTest::newRow("download without base URL") << "noBaseDownload" << int(RestClient::NoBaseUrl) << "基础URL未设置"
                                                << "downloadFailed";
    QTest::newRow("upload without base URL") << "noBaseUpload" << int(RestClient::NoBaseUrl) << "基础URL未设置"
                                             << "failed";
    QTest::newRow("unknown verb") << "badVerb" << int(RestClient::UnsupportedVerb) << "不支持的请求方法" << "failed";
    // PATCH is valid for sendRequest() but not for uploads, which is why this row uses it.
    QTest::newRow("upload verb") << "badUploadVerb" << int(RestClient::UnsupportedVerb) << "不支持的文件上传方法"
                                 << "failed";
    QTest::newRow("unreadable upload file") << "missingFile" << int(RestClient::UploadFileUnreadable) << ""
                                            << "failed";
}

void TestRestClient::localFailuresReported()
{
    QFETCH(QString, operation);
    QFETCH(int, code);
    QFETCH(QString, message);
    QFETCH(QString, failureSignal);
    // Exists in every row, so the upload rows that use it fail for the reason under test and not
    // because of the file.
    const QString local = writeFile(*m_dir, "f.txt", "x");
    if (operation.startsWith("noBase"))
        m_client->setBaseUrl(QString());
    if (operation == "noBaseGet")
        m_client->get(QStringLiteral("/a"));
    else if (operation == "noBaseDownload")
        m_client->downloadToFile(QStringLiteral("/a"), m_dir->filePath("d.bin"));
    else if (operation == "noBaseUpload")
        m_client->uploadFile(QStringLiteral("/a"), local, QStringLiteral("file"), {});
    else if (operation == "badVerb")
        m_client->sendRequest(9, QStringLiteral("/a"), {}, QByteArray(), QByteArray());
    else if (operation == "badUploadVerb")
        m_client->uploadFile(QStringLiteral("/a"), local, QStringLiteral("file"), {}, {}, RestClient::Patch);
    else if (operation == "missingFile")
        m_client->uploadFile(QStringLiteral("/a"), m_dir->filePath("absent.jpg"), QStringLiteral("file"), {});
    // Receivers connected after the call returned still get its outcome.
    ClientRecorder recorder(m_client);
    // The failure is already known but still counted as a call in flight: it is delivered from the
    // event loop, never from inside the call. A caller may therefore connect its handlers after
    // starting the request.
    QCOMPARE(m_client->callsInFlight(), 1);
    QTRY_COMPARE(recorder.terminals, 1);
    QCOMPARE(recorder.events, (QStringList{"networkError", "detailedFailed", failureSignal}));
    QCOMPARE(recorder.code, code);
    if (message.isEmpty())
        QVERIFY(recorder.message.startsWith(QStringLiteral("无法打开上传文件: ")));
    else
        QCOMPARE(recorder.message, message);
    QCOMPARE(recorder.networkMessage, recorder.message);
    // Local mistakes must not look like an unreachable server to callers that test for transport
    // failures.
    QVERIFY(!isTransportFailure(recorder.code));
    QCOMPARE(m_server->requests().size(), 0);
    QCOMPARE(m_client->callsInFlight(), 0);
}

// After abortAll() no signal of any kind may follow, neither for running transfers nor for a local
// failure that is waiting to be delivered.
void TestRestClient::abortAllIsSilent()
{
    m_server->setHandler([](const RecordedRequest&) {
        ScriptedReply reply;
        reply.mode = ScriptedReply::StallAfterHeaders;
        reply.body = "partial";
        // Seven of 1000 announced bytes arrive, so both transfers stay open until they are
        // aborted.
        reply.announcedLength = 1000;
        return reply;
    });
    m_client->setIdleTimeout(300);
    m_client->setIdleCheckInterval(20);
    ClientRecorder recorder(m_client);
    QSignalSpy progress(m_client, &RestClient::downloadProgress);
    m_client->get(QStringLiteral("/one"));
    m_client->downloadToFile(QStringLiteral("/two"), m_dir->filePath("two.bin"));
    // Both requests must have reached the server, or the abort would only cover calls that had not
    // really begun.
    QTRY_COMPARE(m_server->requests().size(), 2);
    QTest::qWait(50);  // the partial body is on its way
    m_client->sendRequest(42, QStringLiteral("/three"), {}, QByteArray(), QByteArray());  // a pending local failure
    // The plain request, the download and the local failure not yet delivered.
    QCOMPARE(m_client->callsInFlight(), 3);
    m_client->abortAll();
    QCOMPARE(m_client->callsInFlight(), 0);
    // Taken after the abort, so progress reported for the partial body beforehand does not matter.
    const int progressBefore = progress.count();
    // Longer than the 300 ms of idle time: a check left running would fire in this period and show
    // up as a failure.
    QTest::qWait(500);  // past the idle time-out of the download
    QCOMPARE(recorder.events, QStringList());
    QCOMPARE(progress.count(), progressBefore);
    QVERIFY(!QFile::exists(m_dir->filePath("two.bin")));
}

TESSARA_TEST_MAIN(TestRestClient)
#include "test_rest_client.moc"
