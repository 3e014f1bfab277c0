/*
 * Drives the snapshot client against a simulated camera that runs as a process of its own, and
 * checks three things: the request head that was sent, the signal that came back, and the files
 * left on disk. One camera serves the whole run, while its scripts, its request log and the
 * temporary folder are renewed before each test and each data row. A test scripts a reply,
 * attaches signal spies, requests a snapshot and then waits in the event loop. Failures must come
 * out sorted into camera faults and storage faults.
 */
#include "devices/SnapClient.h"

#include "support/CameraSimProcess.h"
#include "support/SmallDisk.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using tessara::test::CameraSimProcess;

namespace {

// The same picture is encoded on each call, so a test can script these bytes in one place and
// compare the saved file with a second call elsewhere.
QByteArray smallJpeg()
{
    QImage image(32, 16, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// The status can be changed while the body stays a valid JPEG, which lets a row prove that a good
// image under an error status is still refused.
QJsonObject jpegReply(int status = 200)
{
    return QJsonObject{{"status", status},
                       {"bodyBase64", QString::fromLatin1(smallJpeg().toBase64())},
                       {"headers", QJsonObject{{"Content-Type", "image/jpeg"}}}};
}

// The bytes are given whole, status line and headers included, so rows can send heads that are
// malformed or hold a header twice. The offsets in splitAt count from the start of these bytes,
// and an empty list leaves the key out.
QJsonObject rawReply(const QByteArray& raw, const QJsonArray& splitAt = QJsonArray())
{
    QJsonObject reply{{"rawBase64", QString::fromLatin1(raw.toBase64())}, {"chunkDelayMs", 60}};
    if (!splitAt.isEmpty())
        reply.insert("splitAt", splitAt);
    return reply;
}

// The body goes in as text, not as Base64, so this is for JSON and HTML answers only; image bytes
// would not survive the UTF-8 conversion.
QJsonObject textReply(int status, const QByteArray& body)
{
    return QJsonObject{{"status", status}, {"body", QString::fromUtf8(body)}};
}

// A URL on the camera's address ("http://<address>" and the rest), and the
// request head the client sends there.
QString onCamera(const QString& rest)
{
    return QStringLiteral("http://") + CameraSimProcess::ownHost() + rest;
}

// Compared with the logged head as a whole, so the order of the headers and the closing blank line
// count too. The Host line holds the address without a port, even for a URL that names 6010.
QByteArray requestHead(const QByteArray& path)
{
    return "GET " + path + " HTTP/1.1\r\nHost: " + CameraSimProcess::ownHost().toLatin1() +
           "\r\nConnection: close\r\n\r\n";
}

// Qt's own English text for this socket error; the client is expected to pass it on unchanged.
const QString RemoteClosed = QStringLiteral("The remote host closed the connection");

// Takes the second argument of the first failure, so the spy must already hold one; check its size
// before calling.
SnapClient::Failure failureOf(const QSignalSpy& failed)
{
    return failed.at(0).at(1).value<SnapClient::Failure>();
}

// Files below a folder, recursively (to see that a failure leaves none,
// temporary files included).
QStringList filesBelow(const QString& folder)
{
    // Hidden files are listed because a leftover temporary file may start with a dot. Folders are
    // not listed, so a capture folder that was created before a failure does not count. The order
    // is not defined: sort before comparing more than one file.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

}  // namespace

class TestSnapClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void requestAndReply_data();
    void requestAndReply();
    void urlNotSetFailsBeforeReturning();
    void unusableHostFailsWithTheSocketError();
    void secondRequestDropsTheFirst();
    void silentCameraTimesOut();
    void unwritableTargetFails_data();
    void unwritableTargetFails();
    void shortWriteLeavesNoFile();
    void fullDiskKeepsEarlierStillsAndRecovers_data();
    void fullDiskKeepsEarlierStillsAndRecovers();
    void destructionWaitsForTheSaveAndDeliversNothing();

private:
    // Started once in initTestCase and shared by the tests, so whatever a test scripts stays in it
    // until init clears it.
    std::unique_ptr<CameraSimProcess> m_camera;
    // Replaced before each test; the old folder is deleted with its contents when the new one is
    // assigned.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSnapClient::initTestCase()
{
    CameraSimProcess::Options options;
    options.fixedPorts = true;  // 6010 for stills, 80 for a URL without a port
    m_camera = std::make_unique<CameraSimProcess>(options);
    QVERIFY2(m_camera->start(), qPrintable(m_camera->errorString()));
    // The URLs in the rows have these two ports written into them, so a camera on other ports
    // would make the tests fail for the wrong reason. Failing here skips them all.
    QCOMPARE(m_camera->snapPort(), quint16(6010));
    QCOMPARE(m_camera->cgiPort(), quint16(80));
}

void TestSnapClient::init()
{
    // A script from an earlier row would answer this one, and the log must start empty because
    // requestAndReply expects exactly one entry in it.
    QVERIFY(m_camera->command(QJsonObject{{"cmd", "clearScripts"}}).value("ok").toBool());
    QVERIFY(m_camera->clearRequests());
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The values of a row are streamed in the order of these columns. A row with an empty route
// scripts nothing and gets the camera's built-in still.
void TestSnapClient::requestAndReply_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("route");   // scripted route, empty for the camera's own still
    QTest::addColumn<QString>("server");  // port of the script: "snap" or "cgi"
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QByteArray>("expectedHead");
    QTest::addColumn<QString>("expectedError");  // empty: success
    QTest::addColumn<QByteArray>("expectedFile");  // empty with success: the camera's own JPEG

    const QString snap = onCamera(QStringLiteral(":6010/snap"));
    const QByteArray snapHead = requestHead("/snap");
    const QByteArray jpeg = smallJpeg();
    // The literal is in two pieces because a hex escape takes in every hex digit that follows:
    // written in one, E0 would swallow the letters abc. The total is 4 + 3 = 7 bytes, which the
    // rows below announce as their Content-Length.
    const QByteArray seven = QByteArray("\xFF\xD8\xFF\xE0" "abc", 7);
    const QByteArray okHead = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(jpeg.size()) + "\r\n\r\n";

    QTest::newRow("camera's still") << snap << "" << "" << QJsonObject() << snapHead << "" << QByteArray();
    // Without a port the request must arrive at port 80, which is the cgi server here, so the
    // script has to be placed there and not on snap.
    QTest::newRow("no port is 80") << onCamera(QStringLiteral("/snap")) << "/snap" << "cgi" << jpegReply()
                                   << snapHead << "" << jpeg;
    QTest::newRow("no path is /") << onCamera(QStringLiteral(":6010")) << "/" << "snap" << jpegReply()
                                  << requestHead("/") << "" << jpeg;
    // The expected head asks for plain /snap, so both ?size=big and #top must be dropped from the
    // URL.
    QTest::newRow("query and fragment not sent")
        << onCamera(QStringLiteral(":6010/snap?size=big#top")) << "/snap" << "snap" << jpegReply() << snapHead << ""
        << jpeg;
    // %61 is the letter a, so /sn%61p has to be requested as /snap.
    QTest::newRow("path decoded") << onCamera(QStringLiteral(":6010/sn%61p")) << "/snap" << "snap" << jpegReply()
                                  << snapHead << "" << jpeg;
    // The cut falls two bytes before the end of the head, between the two line ends that close it.
    // Neither part holds the full blank-line mark, so the client has to search the joined data.
    QTest::newRow("header end split across reads")
        << snap << "/snap" << "snap" << rawReply(okHead + jpeg, QJsonArray{int(okHead.size()) - 2}) << snapHead << ""
        << jpeg;
    // The cuts fall after "HTTP/", three bytes into the body and 100 bytes into it, so the head
    // and the body each arrive in pieces.
    QTest::newRow("body in several reads")
        << snap << "/snap" << "snap"
        << rawReply(okHead + jpeg, QJsonArray{5, int(okHead.size()) + 3, int(okHead.size()) + 100}) << snapHead << ""
        << jpeg;
    // The body sent is 12 bytes and the announced length 7; the file must end before EXTRA.
    QTest::newRow("length in any case with spaces, extra bytes ignored")
        << snap << "/snap" << "snap" << rawReply("HTTP/1.1 200 OK\r\nContent-LENGTH:  7 \r\n\r\n" + seven + "EXTRA")
        << snapHead << "" << seven;
    // Seven and XY make nine bytes, enough to satisfy either length. Only the saved size can show
    // which one was used: 7 for the first, 9 for the second.
    QTest::newRow("only the first length counts")
        << snap << "/snap" << "snap"
        << rawReply("HTTP/1.1 200 OK\r\nContent-Length: 7\r\ncontent-length: 9\r\n\r\n" + seven + "XY") << snapHead
        << "" << seven;
    QTest::newRow("success false") << snap << "/snap" << "snap"
                                   << textReply(200, R"({"success":false,"message":"Camera busy"})") << snapHead
                                   << "Camera busy" << QByteArray();
    // Both the expected error and the expected file are empty here, yet this is a failure, one
    // with an empty text. The test tells it from a success by its route.
    QTest::newRow("success false without message")
        << snap << "/snap" << "snap" << textReply(200, R"({"success":false})") << snapHead << "" << QByteArray();
    // The camera's own message takes precedence over the text built from the status; compare the
    // error page row below, which has no message to offer.
    QTest::newRow("success false on an error status")
        << snap << "/snap" << "snap" << textReply(500, R"({"success":false,"message":"Sensor fault"})") << snapHead
        << "Sensor fault" << QByteArray();
    QTest::newRow("success true is no image")
        << snap << "/snap" << "snap" << textReply(200, R"({"success":true})") << snapHead
        << "The camera did not send a JPEG image" << QByteArray();
    QTest::newRow("error page") << snap << "/snap" << "snap" << textReply(404, "<html>Not Found</html>") << snapHead
                                << "Snapshot failed (HTTP 404)" << QByteArray();
    // The status decides before the content does: the body is the same valid JPEG that succeeds
    // with status 200.
    QTest::newRow("error status with a JPEG body")
        << snap << "/snap" << "snap" << jpegReply(500) << snapHead << "Snapshot failed (HTTP 500)" << QByteArray();
    // A status line that cannot be read counts as status 0 and goes the way of any other error
    // status, even though the body begins like a JPEG.
    QTest::newRow("status line unreadable")
        << snap << "/snap" << "snap" << rawReply("garbage\r\nContent-Length: 7\r\n\r\n" + seven) << snapHead
        << "Snapshot failed (HTTP 0)" << QByteArray();
    QTest::newRow("page that is not a JPEG")
        << snap << "/snap" << "snap" << textReply(200, "<html>hello</html>") << snapHead
        << "The camera did not send a JPEG image" << QByteArray();
    // The whole JPEG is announced but it is longer than 60 bytes, so the connection ends with part
    // of the body outstanding.
    QJsonObject cut = jpegReply();
    cut.insert("closeAfterBytes", 60);
    QTest::newRow("closed before the body is complete")
        << snap << "/snap" << "snap" << cut << snapHead << RemoteClosed << QByteArray();
    // All of the JPEG arrives, but without a Content-Length the client has no way to know that it
    // is complete. The close is therefore reported as an error and nothing is saved.
    QTest::newRow("no length: ends when the camera closes")
        << snap << "/snap" << "snap" << rawReply("HTTP/1.1 200 OK\r\n\r\n" + jpeg) << snapHead << RemoteClosed
        << QByteArray();
}

void TestSnapClient::requestAndReply()
{
    QFETCH(QString, url);
    QFETCH(QString, route);
    QFETCH(QString, server);
    QFETCH(QJsonObject, reply);
    QFETCH(QByteArray, expectedHead);
    QFETCH(QString, expectedError);
    QFETCH(QByteArray, expectedFile);
    // An empty error alone does not mean success. With a route of /snap, no error and no file the
    // result is false, as for "success false without message"; the camera's still has an empty
    // route as well and gives true.
    const bool expectSuccess = expectedError.isEmpty() && (!expectedFile.isEmpty() || route.isEmpty());

    if (!route.isEmpty())
        QVERIFY2(m_camera->script(route, reply, -1, server), qPrintable(m_camera->errorString()));
    SnapClient client;
    client.setSnapUrl(url);
    QSignalSpy success(&client, &SnapClient::snapSuccess);
    QSignalSpy failed(&client, &SnapClient::snapFailed);
    // The capture folder does not exist yet.
    const QString savePath = m_dir->path() + QStringLiteral("/patient/2024/still.jpg");
    client.requestSnapshot(savePath);
    // Waiting for the sum of both signals ends the wait on either outcome. The 8000 ms lie above
    // the client's default timeout of 5000, so a client that gives up shows its own error text
    // here.
    QTRY_COMPARE_WITH_TIMEOUT(success.size() + failed.size(), 1, 8000);
    QTest::qWait(100);  // nothing more follows
    QCOMPARE(success.size() + failed.size(), 1);

    const QJsonArray log = m_camera->requests();
    // One entry means that the client neither repeated the request nor opened a second connection
    // with it.
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.at(0).toObject().value("head").toString().toUtf8(), expectedHead);

    if (expectSuccess) {
        QCOMPARE(failed.size(), 0);
        QCOMPARE(success.at(0).at(0).toString(), savePath);
        QFile file(savePath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        // The bytes of the built-in still are not known here, so it is decoded and judged by its
        // size. Scripted bodies must be saved byte for byte.
        if (expectedFile.isEmpty())
            QCOMPARE(QImage::fromData(saved, "JPG").size(), QSize(640, 360));
        else
            QCOMPARE(saved, expectedFile);
        // The target must be the only file, so a temporary file used while saving has to be gone
        // by the time success is reported.
        QCOMPARE(filesBelow(m_dir->path()), QStringList{savePath});
    } else {
        QCOMPARE(success.size(), 0);
        QCOMPARE(failed.at(0).at(0).toString(), expectedError);
        // Whatever the camera did wrong, it is the camera's failure.
        QCOMPARE(failureOf(failed), SnapClient::Failure::Camera);
        QCOMPARE(filesBelow(m_dir->path()), QStringList());
    }
}

// This failure is emitted inside requestSnapshot, so a caller has to connect its slots before
// asking. The later wait shows that it is not repeated from the event loop, and the empty log that
// the camera was never contacted.
void TestSnapClient::urlNotSetFailsBeforeReturning()
{
    SnapClient client;
    QSignalSpy failed(&client, &SnapClient::snapFailed);
    client.requestSnapshot(m_dir->path() + QStringLiteral("/still.jpg"));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("Snap URL is not set"));
    QCOMPARE(failureOf(failed), SnapClient::Failure::Camera);
    QTest::qWait(50);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(m_camera->requests().size(), 0);
}

void TestSnapClient::unusableHostFailsWithTheSocketError()
{
    SnapClient client;
    client.setSnapUrl(QStringLiteral("not a url"));
    QSignalSpy success(&client, &SnapClient::snapSuccess);
    QSignalSpy failed(&client, &SnapClient::snapFailed);
    client.requestSnapshot(m_dir->path() + QStringLiteral("/still.jpg"));
    QCOMPARE(failed.size(), 0);  // tried all the same
    // The wait is longer than the default timeout of 5000 ms, so a timeout would arrive too and be
    // turned down by its text below. The socket's own text varies with the system, hence the check
    // only that there is one.
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 6000);
    QVERIFY(!failed.at(0).at(0).toString().isEmpty());
    QVERIFY(failed.at(0).at(0).toString() != QStringLiteral("Snapshot timed out"));
    QCOMPARE(success.size(), 0);
}

void TestSnapClient::secondRequestDropsTheFirst()
{
    // The silent script is limited to one request, so it holds up the first and leaves the second
    // to be answered with the camera's built-in still.
    QVERIFY(m_camera->script("/snap", QJsonObject{{"silent", true}}, 1));
    SnapClient client;
    client.setSnapUrl(onCamera(QStringLiteral(":6010/snap")));
    QSignalSpy success(&client, &SnapClient::snapSuccess);
    QSignalSpy failed(&client, &SnapClient::snapFailed);
    const QString first = m_dir->path() + QStringLiteral("/first.jpg");
    const QString second = m_dir->path() + QStringLiteral("/second.jpg");
    client.requestSnapshot(first);
    // The first request must have reached the camera before the second is made; otherwise this
    // would only replace a request that had not been sent.
    QTRY_COMPARE_WITH_TIMEOUT(m_camera->requests().size(), 1, 3000);
    client.requestSnapshot(second);
    QTRY_COMPARE_WITH_TIMEOUT(success.size(), 1, 5000);
    QCOMPARE(success.at(0).at(0).toString(), second);
    // Leaves time for a late result of the first request. Being replaced is not a failure, so
    // neither signal may come for it.
    QTest::qWait(200);
    QCOMPARE(success.size(), 1);
    QCOMPARE(failed.size(), 0);
    QVERIFY(!QFile::exists(first));
    QVERIFY(QFile::exists(second));
}

// Pins the default timeout, then shortens it so that the test is quick. The same client is used
// again afterwards, which shows that a timeout leaves it ready for another request.
void TestSnapClient::silentCameraTimesOut()
{
    SnapClient client;
    QCOMPARE(client.timeout(), SnapClient::DefaultTimeoutMs);
    QCOMPARE(SnapClient::DefaultTimeoutMs, 5000);
    QVERIFY(m_camera->script("/snap", QJsonObject{{"silent", true}}));
    client.setTimeout(300);
    client.setSnapUrl(onCamera(QStringLiteral(":6010/snap")));
    QSignalSpy success(&client, &SnapClient::snapSuccess);
    QSignalSpy failed(&client, &SnapClient::snapFailed);
    QElapsedTimer clock;
    clock.start();
    client.requestSnapshot(m_dir->path() + QStringLiteral("/still.jpg"));
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 3000);
    // The lower bound is 20 ms short of the timeout because a timer may fire slightly early; Qt's
    // coarse timers allow 5 percent, which is 15 ms of 300.
    QVERIFY(clock.elapsed() >= 280);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("Snapshot timed out"));
    QCOMPARE(success.size(), 0);

    // The live panel can ask again at once, and a camera that answers in
    // time is not cut off.
    QVERIFY(m_camera->command(QJsonObject{{"cmd", "clearScripts"}}).value("ok").toBool());
    QJsonObject slow = jpegReply();
    // The timeout is still 300 ms, so an answer after 150 ms is slow but in time. The failure
    // count must stay at 1, the one from the silent camera.
    slow.insert("delayMs", 150);
    QVERIFY(m_camera->script("/snap", slow));
    client.requestSnapshot(m_dir->path() + QStringLiteral("/again.jpg"));
    QTRY_COMPARE_WITH_TIMEOUT(success.size(), 1, 3000);
    QCOMPARE(failed.size(), 1);
}

// Two ways in which a good image cannot be stored: the target name is taken by a folder, or the
// parent folder cannot be made because a file has its name.
void TestSnapClient::unwritableTargetFails_data()
{
    QTest::addColumn<QString>("blocker");  // made as a folder or a file
    QTest::addColumn<bool>("blockerIsFolder");
    QTest::addColumn<QString>("target");
    QTest::newRow("target is a folder") << "still.jpg" << true << "still.jpg";
    QTest::newRow("folder is a file") << "captures" << false << "captures/still.jpg";
}

void TestSnapClient::unwritableTargetFails()
{
    QFETCH(QString, blocker);
    QFETCH(bool, blockerIsFolder);
    QFETCH(QString, target);
    const QString blockerPath = m_dir->path() + QLatin1Char('/') + blocker;
    if (blockerIsFolder) {
        QVERIFY(QDir().mkpath(blockerPath));
    } else {
        QFile file(blockerPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a folder");
    }
    // The blocker is itself a file in the second row, so the folder is compared with its state
    // before the request and not with an empty list.
    const QStringList before = filesBelow(m_dir->path());
    SnapClient client;
    client.setSnapUrl(onCamera(QStringLiteral(":6010/snap")));
    QSignalSpy success(&client, &SnapClient::snapSuccess);
    QSignalSpy failed(&client, &SnapClient::snapFailed);
    client.requestSnapshot(m_dir->path() + QLatin1Char('/') + target);
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 5000);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("Failed to save image"));
    QCOMPARE(failureOf(failed), SnapClient::Failure::Storage);
    QCOMPARE(success.size(), 0);
    QCOMPARE(filesBelow(m_dir->path()), before);
}

void TestSnapClient::shortWriteLeavesNoFile()
{
    // A disk that fills up mid-write: the file size limit makes the write
    // come up short (EFBIG) instead of killing the process.
    const QByteArray big = "HTTP/1.1 200 OK\r\nContent-Length: 200000\r\n\r\n\xFF\xD8" + QByteArray(199998, 'j');
    // Two marker bytes and 199998 letters make up the announced 200000. The body only begins like
    // a JPEG, which is enough for the client to try to save it.
    QVERIFY(m_camera->script("/snap", rawReply(big)));
    SnapClient client;
    client.setSnapUrl(onCamera(QStringLiteral(":6010/snap")));
    QSignalSpy success(&client, &SnapClient::snapSuccess);
    QSignalSpy failed(&client, &SnapClient::snapFailed);

    rlimit old{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it leaves the
    // write to fail with an error that the client can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered; the hard limit stays, so the old value can be put back
    // without special rights.
    small.rlim_cur = 4096;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    client.requestSnapshot(m_dir->path() + QStringLiteral("/still.jpg"));
    // A QTRY macro would return from the function on failure and leave the limit and the signal
    // handler in force for the tests that follow. The result is kept instead, and checked once
    // both are restored.
    const bool finished = QTest::qWaitFor([&] { return success.size() + failed.size() > 0; }, 5000);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QVERIFY(finished);
    QCOMPARE(success.size(), 0);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("Failed to save image"));
    QCOMPARE(failureOf(failed), SnapClient::Failure::Storage);
    QCOMPARE(filesBelow(m_dir->path()), QStringList());
}

void TestSnapClient::fullDiskKeepsEarlierStillsAndRecovers_data()
{
    QTest::addColumn<int>("bodyBytes");
    QTest::addColumn<int>("roomBytes");  // left free on the disk for the still
    // Larger than the file's write buffer: the write itself meets the full
    // disk.
    QTest::newRow("large still, room for a part") << 200000 << 64 * 1024;
    // Smaller than the write buffer (a camera's 15 kB still): nothing
    // reaches the disk before the flush.
    QTest::newRow("small still, no room") << 15000 << 0;
    // About 8192 of the 15000 bytes fit, so the flush gets part of the way before it fails, and
    // that part has to be removed again.
    QTest::newRow("small still, room for a part") << 15000 << 8192;
}

void TestSnapClient::fullDiskKeepsEarlierStillsAndRecovers()
{
    QFETCH(int, bodyBytes);
    QFETCH(int, roomBytes);
    // One MiB holds the largest still of 200000 bytes with room to spare, so the first save
    // succeeds before the disk is filled.
    tessara::test::SmallDisk disk(1024 * 1024);
    QVERIFY2(disk.isMounted(), qPrintable(disk.errorString()));
    const QByteArray jpeg = "\xFF\xD8" + QByteArray(bodyBytes - 2, 'j');
    const QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(jpeg.size()) + "\r\n\r\n" + jpeg;
    QVERIFY(m_camera->script("/snap", rawReply(reply), -1));
    SnapClient client;
    client.setSnapUrl(onCamera(QStringLiteral(":6010/snap")));
    QSignalSpy success(&client, &SnapClient::snapSuccess);
    QSignalSpy failed(&client, &SnapClient::snapFailed);
    const QString earlier = disk.path() + QStringLiteral("/images/earlier.jpg");
    // This save also creates the images folder while there is room, so the later failure is about
    // the file alone.
    client.requestSnapshot(earlier);
    QTRY_COMPARE_WITH_TIMEOUT(success.size(), 1, 5000);

    // Room for less than the still: the write meets a full disk.
    QVERIFY(disk.fill(roomBytes));
    // Without this check a filler that left too much room would let the save succeed, and the test
    // would not reach the case it is for.
    QVERIFY(disk.freeBytes() < jpeg.size());
    const QString full = disk.path() + QStringLiteral("/images/full.jpg");
    client.requestSnapshot(full);
    // The spies already hold the first success, so the second outcome brings the sum to 2.
    QTRY_COMPARE_WITH_TIMEOUT(success.size() + failed.size(), 2, 5000);
    QCOMPARE(success.size(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("Failed to save image"));
    QCOMPARE(failureOf(failed), SnapClient::Failure::Storage);
    // Already in sorted order, since a dot sorts before the letter i; the list that was found is
    // sorted to match. No part of full.jpg may appear in it.
    QStringList expected{disk.path() + QStringLiteral("/.filler"), earlier};
    QStringList files = filesBelow(disk.path());
    files.sort();
    QCOMPARE(files, expected);
    QFile kept(earlier);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), jpeg);

    QVERIFY(disk.release());
    // Same client and same path as the failed save: neither may be left unusable once there is
    // room again.
    client.requestSnapshot(full);
    QTRY_COMPARE_WITH_TIMEOUT(success.size(), 2, 5000);
    QCOMPARE(QFileInfo(full).size(), jpeg.size());
}

void TestSnapClient::destructionWaitsForTheSaveAndDeliversNothing()
{
    // The only pool thread is held, so the save is still pending when the
    // client goes; the destructor must see it done.
    QThreadPool* pool = QThreadPool::globalInstance();
    // The global pool is shared by the process, so its thread count is remembered and put back at
    // the end.
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    QSemaphore release;
    // The wait needs its 400 ms limit: nothing releases the semaphore until after the delete, so
    // without a limit the destructor would wait for a save that could never start. The reply must
    // be complete within that time for the save to be still pending below.
    pool->start([&release] { release.tryAcquire(1, 400); });

    QVERIFY(m_camera->script("/snap", jpegReply()));
    auto* client = new SnapClient;
    client->setSnapUrl(onCamera(QStringLiteral(":6010/snap")));
    int signals_ = 0;
    QObject watcher;
    connect(client, &SnapClient::snapSuccess, &watcher, [&] { ++signals_; });
    connect(client, &SnapClient::snapFailed, &watcher, [&] { ++signals_; });
    const QString savePath = m_dir->path() + QStringLiteral("/still.jpg");
    client->requestSnapshot(savePath);
    // The socket goes when the reply is complete and the save has started.
    QTRY_VERIFY_WITH_TIMEOUT(client->findChild<QTcpSocket*>() == nullptr ||
                                 client->findChild<QTcpSocket*>()->state() == QAbstractSocket::UnconnectedState,
                             5000);
    // Shows that the save has not happened yet; otherwise the file found after the delete would
    // prove nothing about the destructor.
    QVERIFY(!QFile::exists(savePath));
    delete client;
    QVERIFY(QFile::exists(savePath));
    QFile file(savePath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), smallJpeg());
    // Gives a result that was queued during destruction the chance to arrive; none may.
    QTest::qWait(100);
    QCOMPARE(signals_, 0);
    release.release();
    // The task refers to the local semaphore, so it must have ended before the function returns.
    pool->waitForDone();
    pool->setMaxThreadCount(threads);
}

TESSARA_TEST_MAIN(TestSnapClient)
#include "test_snap_client.moc"
