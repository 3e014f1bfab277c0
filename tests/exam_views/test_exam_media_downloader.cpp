// The exam media downloader against a scripted loopback HTTP server (which
// can hold a download open or fail it) and the real local server, writing
// real files below the test profile's data folders.

#include "exam_views/CommonExamListMediaDownloader.h"

#include "app/AppSettings.h"
#include "network/RestBuilder.h"
#include "network/ScriptedHttpServer.h"
#include "support/SignedInSession.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tessara::test;

namespace {

// Most targets are built below this folder, and cleanup() deletes it whole after each test and
// each data row, so a file that has to outlive a test cannot be put here.
QString cacheRoot()
{
    return AppSettings::instance().cacheRootPath();
}

// Creates the missing parent folders and replaces what the file held. The result is true only if
// the file opened and took all the bytes. The file closes on return, so the content is on disk
// before the caller goes on.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives the text "<missing>" instead of an empty array, so a
// comparison tells an absent file from an empty one and the failure message shows which it was.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

ScriptedReply fileReply(const QByteArray& bytes)
{
    ScriptedReply reply;
    reply.status = 200;
    reply.headers = {{"Content-Type", "image/jpeg"}};
    reply.body = bytes;
    return reply;
}

// The handler returns this to occupy a download slot: no header ever arrives, so the client's own
// transfer time-out is what ends the request.
ScriptedReply stalled()
{
    ScriptedReply reply;
    reply.mode = ScriptedReply::StallBeforeHeaders;
    return reply;
}

}  // namespace

// All tests share the one downloader instance, so a test is independent of the one before it only
// because init() attaches new spies and a new server, and cleanup() waits until nothing runs any
// more.
class TestExamMediaDownloader : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pathRules_data();
    void pathRules();
    void needsDownload_data();
    void needsDownload();

    void sameKeyTwiceGivesOneRequestAndOneAnswer();
    void fourKeysStartThreeThenTheFourth();
    void failedDownloadLeavesTheOldFile();
    void leftoverTemporaryFileIsRemovedFirst();
    void missingParametersFailAtOnce_data();
    void missingParametersFailAtOnce();
    void finalPathOutsideTheMediaFoldersTouchesNothing_data();
    void finalPathOutsideTheMediaFoldersTouchesNothing();
    void captureTempFolderIsAMediaFolder();
    void failedRenameKeepsWhatIsAtTheFinalPath();
    void downloadsAFileTheRealServerStores();

private:
    // Made anew for each test, so requests() holds what this test caused and nothing from earlier
    // ones.
    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<QSignalSpy> m_finished;
    std::unique_ptr<QSignalSpy> m_failed;
};

// The server has to listen before its base URL is handed to RestBuilder. The spies come last, and
// as new objects they start at a count of 0 although the downloader they watch lives on.
void TestExamMediaDownloader::init()
{
    m_server = std::make_unique<ScriptedHttpServer>();
    QVERIFY(m_server->listen());
    QVERIFY(RestBuilder::instance().initialize(m_server->baseUrl()));
    // Set again for every test because RestBuilder is shared: fourKeysStartThreeThenTheFourth()
    // lowers the value to 700 ms, which would otherwise stay in force for the tests after it.
    RestBuilder::instance().setDefaultTimeout(10000);
    CommonExamListMediaDownloader& downloader = CommonExamListMediaDownloader::instance();
    m_finished = std::make_unique<QSignalSpy>(&downloader, &CommonExamListMediaDownloader::downloadFinished);
    m_failed = std::make_unique<QSignalSpy>(&downloader, &CommonExamListMediaDownloader::downloadFailed);
}

// The order matters: the downloads must end while the server and the cache folder still exist, or
// a late one could fail against a closed server or write into a folder being deleted. The 15 s
// limit is longer than the 10 s transfer time-out, so even an unanswered request can end by itself
// within it.
void TestExamMediaDownloader::cleanup()
{
    // Every test leaves the downloader idle for the next one.
    QTRY_COMPARE_WITH_TIMEOUT(CommonExamListMediaDownloader::instance().runningCount(), 0, 15000);
    QCOMPARE(CommonExamListMediaDownloader::instance().queuedCount(), 0);
    m_finished.reset();
    m_failed.reset();
    m_server.reset();
    QDir(cacheRoot()).removeRecursively();
}

// A relative path goes below the cache root, an absolute one stays as it is, and one that starts
// with clinic/capture goes below the temp folder. The thumbnail suffix is added to the full file
// name and does not replace the extension: b.png gives b.png-thumb.jpg. An empty path gives an
// empty thumbnail path too, not a bare suffix.
void TestExamMediaDownloader::pathRules_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("resolved");
    QTest::addColumn<QString>("thumbnail");
    const QString root = AppSettings::instance().cacheRootPath();
    const QString temp = AppSettings::instance().tempPath();
    QTest::newRow("empty") << QString() << QString() << QString();
    QTest::newRow("absolute") << QStringLiteral("/srv/media/a.jpg") << QStringLiteral("/srv/media/a.jpg")
                              << QStringLiteral("/srv/media/a.jpg-thumb.jpg");
    QTest::newRow("store") << QStringLiteral("e1/Image/u/a.jpg") << root + QStringLiteral("/e1/Image/u/a.jpg")
                           << root + QStringLiteral("/e1/Image/u/a.jpg-thumb.jpg");
    // Letter case is ignored only when the folder is chosen: the result keeps "Clinic/Capture" as
    // it was given.
    QTest::newRow("capture, any case")
        << QStringLiteral("Clinic/Capture/s1/images/b.png") << temp + QStringLiteral("/Clinic/Capture/s1/images/b.png")
        << temp + QStringLiteral("/Clinic/Capture/s1/images/b.png-thumb.jpg");
}

void TestExamMediaDownloader::pathRules()
{
    QFETCH(QString, path);
    QFETCH(QString, resolved);
    QFETCH(QString, thumbnail);
    QCOMPARE(resolveMediaFilePath(path), resolved);
    QCOMPARE(mediaThumbnailPath(path), thumbnail);
}

// A download is needed in just one of the five rows: url and local path are both given and the
// file is absent. Without a url there is nothing to fetch, so a missing file alone does not count.
void TestExamMediaDownloader::needsDownload_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("localPath");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<bool>("needed");
    QTest::newRow("no url, no file") << QString() << QStringLiteral("e/Image/a.jpg") << false << false;
    QTest::newRow("no url, file") << QString() << QStringLiteral("e/Image/a.jpg") << true << false;
    QTest::newRow("no local path") << QStringLiteral("storage/files/a.jpg") << QString() << false << false;
    QTest::newRow("missing file") << QStringLiteral("storage/files/a.jpg") << QStringLiteral("e/Image/a.jpg")
                                  << false << true;
    QTest::newRow("file in place") << QStringLiteral("storage/files/a.jpg") << QStringLiteral("e/Image/a.jpg")
                                   << true << false;
}

void TestExamMediaDownloader::needsDownload()
{
    QFETCH(QString, url);
    QFETCH(QString, localPath);
    QFETCH(bool, fileExists);
    QFETCH(bool, needed);
    // The file is put where the path rules resolve it, so "e/Image/a.jpg" lies below the cache
    // root. Because cleanup() runs after each row, a file made for one row cannot answer for the
    // next.
    if (fileExists)
        QVERIFY(writeFile(resolveMediaFilePath(localPath), "x"));
    CommonExamListMediaItem item;
    item.itemId = QStringLiteral("i1");
    item.url = url;
    item.localPath = localPath;
    QCOMPARE(mediaItemNeedsDownload(item), needed);
}

void TestExamMediaDownloader::sameKeyTwiceGivesOneRequestAndOneAnswer()
{
    m_server->setHandler([](const RecordedRequest&) { return fileReply("new picture"); });
    // The folders on the way do not exist yet.
    const QString target = cacheRoot() + QStringLiteral("/exam-1/Image/u1/a.jpg");
    QVERIFY(!QFileInfo::exists(QFileInfo(target).absolutePath()));
    CommonExamListMediaDownloader& downloader = CommonExamListMediaDownloader::instance();
    // Both calls come before the event loop runs again, so the first download cannot have ended
    // when the second asks for the same thing.
    downloader.download(QStringLiteral("item-1"), QStringLiteral("storage/files/a.jpg"), target);
    downloader.download(QStringLiteral("item-1"), QStringLiteral("storage/files/a.jpg"), target);
    QTRY_COMPARE(m_finished->size(), 1);
    // Waiting for the first signal would not reveal a second one. The extra 150 ms give a
    // duplicate request or answer time to turn up before the counts are compared again.
    QTest::qWait(150);
    QCOMPARE(m_finished->size(), 1);
    QCOMPARE(m_failed->size(), 0);
    QCOMPARE(m_server->requests().size(), 1);
    // The requested address is not the remote path as given: "storage/files/a.jpg" is asked for as
    // "/storage/a.jpg", without the "files" part.
    QCOMPARE(m_server->requests().first().path(), QStringLiteral("/storage/a.jpg"));
    QCOMPARE(m_finished->first().at(0).toString(), QStringLiteral("item-1"));
    QCOMPARE(m_finished->first().at(1).toString(), target);
    QCOMPARE(readFile(target), QByteArray("new picture"));
    QVERIFY(!QFileInfo::exists(target + QStringLiteral(".downloading")));
}

void TestExamMediaDownloader::fourKeysStartThreeThenTheFourth()
{
    // The three "held" downloads get no answer and end by the transfer
    // time-out; the fourth is answered at once when it is asked.
    RestBuilder::instance().setDefaultTimeout(700);
    m_server->setHandler([](const RecordedRequest& request) {
        return request.path().contains(QLatin1String("held")) ? stalled() : fileReply("fourth");
    });
    CommonExamListMediaDownloader& downloader = CommonExamListMediaDownloader::instance();
    for (int i = 1; i <= 3; ++i)
        downloader.download(QStringLiteral("held-%1").arg(i), QStringLiteral("storage/held%1.jpg").arg(i),
                            cacheRoot() + QStringLiteral("/e/Image/held%1.jpg").arg(i));
    const QString fourth = cacheRoot() + QStringLiteral("/e/Image/fourth.jpg");
    downloader.download(QStringLiteral("fourth"), QStringLiteral("storage/fourth.jpg"), fourth);
    // Read without a wait, so download() itself has to do the counting: three calls take the three
    // slots and the fourth goes to the queue before control returns here.
    QCOMPARE(downloader.runningCount(), 3);
    QCOMPARE(downloader.queuedCount(), 1);
    QTRY_COMPARE(m_server->requests().size(), 3);
    // These 200 ms are well below the 700 ms time-out, so the three slots should still be taken. A
    // fourth request sent too early would show in the count now.
    QTest::qWait(200);
    QCOMPARE(m_server->requests().size(), 3);
    QCOMPARE(m_finished->size(), 0);

    // After about 700 ms a held download times out, its slot becomes free and the queued key is
    // started. That the fourth finishes at all shows that a failure moves the queue on just as a
    // success does.
    QTRY_COMPARE_WITH_TIMEOUT(m_finished->size(), 1, 5000);
    QCOMPARE(m_finished->first().at(0).toString(), QStringLiteral("fourth"));
    QCOMPARE(readFile(fourth), QByteArray("fourth"));
    QCOMPARE(m_server->requests().size(), 4);
    // The held downloads time out close together, so one, two or three may have failed by now. The
    // exact number is only compared after the wait below.
    QVERIFY(m_failed->size() >= 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_failed->size(), 3, 5000);
}

void TestExamMediaDownloader::failedDownloadLeavesTheOldFile()
{
    m_server->setHandler([](const RecordedRequest&) {
        return ScriptedReply::json(404, R"({"code":404,"message":"File not found"})");
    });
    const QString target = cacheRoot() + QStringLiteral("/e/Image/old.jpg");
    QVERIFY(writeFile(target, "old picture"));
    CommonExamListMediaDownloader::instance().download(QStringLiteral("item-old"), QStringLiteral("storage/old.jpg"),
                                                       target);
    QTRY_COMPARE(m_failed->size(), 1);
    QCOMPARE(m_failed->first().at(0).toString(), QStringLiteral("item-old"));
    // The test asks only for a code other than 0 and leaves open which one, unlike the checks made
    // before a request, which report exactly -1.
    QVERIFY(m_failed->first().at(1).toInt() != 0);
    QCOMPARE(m_finished->size(), 0);
    // The reply body must not reach the final path: the target still holds its old bytes after the
    // 404, and no ".downloading" file is left beside it.
    QCOMPARE(readFile(target), QByteArray("old picture"));
    QVERIFY(!QFileInfo::exists(target + QStringLiteral(".downloading")));
}

void TestExamMediaDownloader::leftoverTemporaryFileIsRemovedFirst()
{
    const QString target = cacheRoot() + QStringLiteral("/e/Image/b.jpg");
    const QString temporary = target + QStringLiteral(".downloading");
    QVERIFY(writeFile(temporary, "left from an earlier run"));
    QVERIFY(writeFile(target, "old picture"));
    // Starts as true so that the check below also fails if the handler never runs. Only a request
    // that arrives after the leftover is gone can turn it to false.
    bool leftoverSeenByServer = true;
    m_server->setHandler([&](const RecordedRequest&) {
        leftoverSeenByServer = QFileInfo::exists(temporary);
        return fileReply("new picture");
    });
    CommonExamListMediaDownloader::instance().download(QStringLiteral("item-b"), QStringLiteral("storage/b.jpg"),
                                                       target);
    QTRY_COMPARE(m_finished->size(), 1);
    QVERIFY(!leftoverSeenByServer);
    QCOMPARE(readFile(target), QByteArray("new picture"));
    QVERIFY(!QFileInfo::exists(temporary));
}

// Each row leaves out exactly one of the three parameters, so a failure can be traced to the one
// that is missing.
void TestExamMediaDownloader::missingParametersFailAtOnce_data()
{
    QTest::addColumn<QString>("itemId");
    QTest::addColumn<QString>("remotePath");
    QTest::addColumn<bool>("withFinalPath");
    QTest::newRow("no remote path") << QStringLiteral("item-1") << QString() << true;
    QTest::newRow("no item id") << QString() << QStringLiteral("storage/a.jpg") << true;
    QTest::newRow("no final path") << QStringLiteral("item-1") << QStringLiteral("storage/a.jpg") << false;
}

void TestExamMediaDownloader::missingParametersFailAtOnce()
{
    QFETCH(QString, itemId);
    QFETCH(QString, remotePath);
    QFETCH(bool, withFinalPath);
    const QString target = withFinalPath ? cacheRoot() + QStringLiteral("/e/Image/a.jpg") : QString();
    CommonExamListMediaDownloader::instance().download(itemId, remotePath, target);
    // Compared straight after the call, with no event loop between: the failure signal has to be
    // emitted inside download(). It carries the item id as given, which is an empty string in the
    // "no item id" row.
    QCOMPARE(m_failed->size(), 1);
    QCOMPARE(m_failed->first().at(0).toString(), itemId);
    QCOMPARE(m_failed->first().at(1).toInt(), -1);
    QCOMPARE(m_failed->first().at(2).toString(), QStringLiteral("Missing media download parameters"));
    QTest::qWait(100);
    QVERIFY(m_server->requests().isEmpty());
    QCOMPARE(CommonExamListMediaDownloader::instance().queuedCount(), 0);
}

// The rows carry only a keyword because the real paths depend on a temporary folder that exists
// only once the test runs.
void TestExamMediaDownloader::finalPathOutsideTheMediaFoldersTouchesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("absolute path elsewhere") << QStringLiteral("absolute");
    QTest::newRow("dot-dot out of the cache root") << QStringLiteral("dotdot");
    QTest::newRow("cache root in other letter case") << QStringLiteral("case");
    QTest::newRow("link in the cache root to elsewhere") << QStringLiteral("link");
}

void TestExamMediaDownloader::finalPathOutsideTheMediaFoldersTouchesNothing()
{
    QFETCH(QString, kind);
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString root = cacheRoot();
    // cleanup() removes the cache root after every test, and the link row needs the folder to
    // exist before it can place a link in it.
    QVERIFY(QDir().mkpath(root));
    QString finalPath;  // as the row gives it
    QString onDisk;     // where that lands
    if (kind == QLatin1String("absolute")) {
        finalPath = onDisk = elsewhere.path() + QStringLiteral("/victim.jpg");
    } else if (kind == QLatin1String("dotdot")) {
        // As plain text this path starts with the cache root, yet it lands beside it:
        // "/x/root/../victim.jpg" cleans to "/x/victim.jpg". A comparison of prefixes without
        // cleaning would let it through.
        finalPath = root + QStringLiteral("/../victim.jpg");
        onDisk = QDir::cleanPath(finalPath);
    } else if (kind == QLatin1String("case")) {
        // A folder beside the cache root, which a case-sensitive file system keeps apart from it.
        // Comparing paths without regard to case would take the two for one.
        finalPath = onDisk = QFileInfo(root).absolutePath() + QStringLiteral("/CACHES/victim.jpg");
    } else {
        // Here the path has no dot-dot and really begins with the cache root. Only following the
        // link shows that the file lies elsewhere.
        QVERIFY(QFile::link(elsewhere.path(), root + QStringLiteral("/linked")));
        finalPath = root + QStringLiteral("/linked/victim.jpg");
        onDisk = elsewhere.path() + QStringLiteral("/victim.jpg");
    }
    QVERIFY(writeFile(onDisk, "keep me"));
    // The second file guards the order of steps: a leftover ".downloading" file is normally
    // deleted before a download, so the path has to be refused before that deletion, or this file
    // would be gone.
    QVERIFY(writeFile(onDisk + QStringLiteral(".downloading"), "keep me too"));
    m_server->setHandler([](const RecordedRequest&) { return fileReply("overwritten"); });

    CommonExamListMediaDownloader::instance().download(QStringLiteral("item-x"), QStringLiteral("storage/x.jpg"),
                                                       finalPath);
    QCOMPARE(m_failed->size(), 1);
    QCOMPARE(m_failed->first().at(0).toString(), QStringLiteral("item-x"));
    QCOMPARE(m_failed->first().at(1).toInt(), -1);
    QTest::qWait(100);
    QVERIFY(m_server->requests().isEmpty());
    QCOMPARE(m_finished->size(), 0);
    QCOMPARE(readFile(onDisk), QByteArray("keep me"));
    QCOMPARE(readFile(onDisk + QStringLiteral(".downloading")), QByteArray("keep me too"));
    // These files lie outside the cache root, where cleanup() does not reach. The row that uses
    // dot-dot would otherwise leave its two files beside the cache root.
    QFile::remove(onDisk);
    QFile::remove(onDisk + QStringLiteral(".downloading"));
}

void TestExamMediaDownloader::captureTempFolderIsAMediaFolder()
{
    m_server->setHandler([](const RecordedRequest&) { return fileReply("capture"); });
    // Resolves below the temp folder and not the cache root, so the downloader has to accept both
    // as places to write to.
    const QString target = resolveMediaFilePath(QStringLiteral("clinic/capture/s1/images/c.jpg"));
    CommonExamListMediaDownloader::instance().download(QStringLiteral("item-c"), QStringLiteral("storage/c.jpg"),
                                                       target);
    QTRY_COMPARE(m_finished->size(), 1);
    QCOMPARE(readFile(target), QByteArray("capture"));
    // cleanup() clears only the cache root, so what this test wrote below the temp folder is
    // removed here.
    QDir(AppSettings::instance().tempPath() + QStringLiteral("/clinic")).removeRecursively();
}

void TestExamMediaDownloader::failedRenameKeepsWhatIsAtTheFinalPath()
{
    // A folder stands where the file should go: the download cannot be
    // moved there, and the folder and what it holds stay.
    const QString target = cacheRoot() + QStringLiteral("/e/Image/folder.jpg");
    // writeFile() creates the parents of its file, and that turns "folder.jpg" into a folder with
    // something in it.
    QVERIFY(writeFile(target + QStringLiteral("/inside.txt"), "inside"));
    m_server->setHandler([](const RecordedRequest&) { return fileReply("new"); });
    CommonExamListMediaDownloader::instance().download(QStringLiteral("item-f"), QStringLiteral("storage/f.jpg"),
                                                       target);
    QTRY_COMPARE(m_failed->size(), 1);
    // The transfer itself succeeds here. The code -1 and the message come from the local step
    // after it, and the downloaded temporary file has to be removed in that case as well.
    QCOMPARE(m_failed->first().at(1).toInt(), -1);
    QCOMPARE(m_failed->first().at(2).toString(), QStringLiteral("Failed to rename downloaded media file"));
    QCOMPARE(readFile(target + QStringLiteral("/inside.txt")), QByteArray("inside"));
    QVERIFY(!QFileInfo::exists(target + QStringLiteral(".downloading")));
}

void TestExamMediaDownloader::downloadsAFileTheRealServerStores()
{
    QuorServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QVERIFY(!signInAsAdmin(server).isEmpty());
    QTemporaryDir dir;
    const QString upload = dir.path() + QStringLiteral("/eye.jpg");
    // The length 26 takes in the 25 characters of the literal and its closing zero byte. Repeated
    // 40 times that makes 1040 bytes with zeros among them, so a step that treated the content as
    // text and stopped at a zero would be noticed.
    const QByteArray bytes = QByteArray("\xff\xd8\xff\xe0 stored picture bytes", 26).repeated(40);
    QVERIFY(writeFile(upload, bytes));
    // The path used for the download is the one the server returns for this upload, so both
    // directions have to agree on its form.
    const QJsonObject stored = dataOf(call(RestApi::uploadFile(upload, QStringLiteral("op-dl-1"))));
    const QString storagePath = stored.value(QStringLiteral("storagePath")).toString();
    QVERIFY2(!storagePath.isEmpty(), "the server stored no file");

    const QString target = cacheRoot() + QStringLiteral("/e9/Image/u9/eye.jpg");
    CommonExamListMediaDownloader::instance().download(QStringLiteral("item-9"), storagePath, target);
    // Waits for either outcome. A failed download thus ends the wait at once, and the next line
    // reports it as a failure and not as a time-out.
    QTRY_COMPARE_WITH_TIMEOUT(m_finished->size() + m_failed->size(), 1, 10000);
    QCOMPARE(m_failed->size(), 0);
    QCOMPARE(readFile(target), bytes);
}

// The Q_OBJECT class is declared in a .cpp file, so its moc output has to be included at the end
// of the same file.
TESSARA_TEST_MAIN(TestExamMediaDownloader)
#include "test_exam_media_downloader.moc"
