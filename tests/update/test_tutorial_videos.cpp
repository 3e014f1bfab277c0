// The tutorial videos: the catalog and its cache rules, the verified download
// against the cloud stand-in and a scripted TLS server, the player dialog and
// the dashboard card.
#include "modules/update/TutorialVideoCard.h"
#include "modules/update/TutorialVideoCatalog.h"
#include "modules/update/TutorialVideoDownloadTask.h"
#include "modules/update/TutorialVideoPlayerDialog.h"

#include "app/AppSettings.h"
#include "support/CloudServerProcess.h"
#include "support/ScriptedHttpServer.h"
#include "support/ShippedTranslations.h"
#include "support/TestMain.h"
#include "support/TestProfile.h"

#include <QAudioOutput>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QSslCertificate>
#include <QSslKey>
#include <QTest>
#include <QGlyphRun>
#include <QTextLayout>
#include <QTimer>
#include <QtEndian>

#include <memory>

using tessara::test::CloudServerProcess;
using tessara::test::RecordedRequest;
using tessara::test::ScriptedHttpServer;
using tessara::test::ScriptedReply;

namespace {

// A file that can't be opened comes back as empty bytes, just like an empty file, so callers have
// to check the content. For the clip, initTestCase() does so.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The path is built from a compile-time source directory, so the clip is found whatever the
// working directory of the run is.
QByteArray clip()
{
    return readFile(QStringLiteral(TESSARA_SOURCE_DIR "/tools/cloud_server/tutorial/tutorial_clip.mp4"));
}

// toHex() yields lower-case digits, 64 of them for SHA-256. upperCaseDigestMatches() relies on
// that when it turns them to upper case.
QByteArray sha256Hex(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

// Creates the parent folder first, because init() deletes the whole cache folder before each test.
// A failed mkpath() is not looked at here; it shows up as a failed open and so as false.
bool writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A tutorial of the test's own, served at `origin`.
TutorialVideoEntry ownEntry(const QString& origin, const QByteArray& content, const QString& fileName = "own.mp4")
{
    TutorialVideoEntry entry;
    entry.id = QStringLiteral("own");
    entry.title = QStringLiteral("Own clip");
    entry.coverImage = QStringLiteral(":/images/tutorial/tutorial_eyelid_eversion.png");
    entry.url = origin + QStringLiteral("/tutorial/") + fileName;
    entry.fileName = fileName;
    // Size and digest are taken from the content itself, so a server that replies with the same
    // bytes passes both checks. A test that wants a failure changes one field, or the reply,
    // afterwards.
    entry.size = content.size();
    entry.sha256 = sha256Hex(content);
    return entry;
}

// Hidden and system files are listed too, so a leftover partial file shows up under whatever name
// it has. A folder that doesn't exist gives an empty list.
QStringList cacheFolderFiles()
{
    return QDir(tutorialVideoCacheDir()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Every ending of one task, in order.
struct Endings
{
    // Attach this before start(): a refused address is reported from inside start(), and a later
    // connection would miss it.
    explicit Endings(TutorialVideoDownloadTask* task)
    {
        QObject::connect(task, &TutorialVideoDownloadTask::succeeded, &context,
                         [this](const QString& path) { list << QStringLiteral("succeeded:") + path; });
        QObject::connect(task, &TutorialVideoDownloadTask::failed, &context,
                         [this](const QString& message) { list << QStringLiteral("failed:") + message; });
        QObject::connect(task, &TutorialVideoDownloadTask::cancelled, &context,
                         [this]() { list << QStringLiteral("cancelled"); });
        // Progress goes to a list of its own, since the number of steps varies while the list of
        // endings is compared exactly.
        QObject::connect(task, &TutorialVideoDownloadTask::progressChanged, &context,
                         [this](qint64 received, qint64 total) { progress << qMakePair(received, total); });
        // Not an ending, but recorded among them so that tests can pin that verification comes
        // before success.
        QObject::connect(task, &TutorialVideoDownloadTask::verificationStarted, &context,
                         [this]() { list << QStringLiteral("verifying"); });
    }
    // Receiver of the connections. Qt drops them when it is destroyed, so a task that outlives
    // this object no longer calls lambdas that point into it.
    QObject context;
    QStringList list;
    QList<QPair<qint64, qint64>> progress;
};

// The object names are the contract between these helpers and the dialog. If one is renamed there,
// findChild() returns null and the helper dereferences it.
QString detailText(QWidget* dialog)
{
    return dialog->findChild<QLabel*>(QStringLiteral("stateDetailLabel"))->text();
}
QString titleText(QWidget* dialog)
{
    return dialog->findChild<QLabel*>(QStringLiteral("stateTitleLabel"))->text();
}
QPushButton* button(QWidget* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
}

}  // namespace

// The cloud process and the plain server live for the whole run, while the TLS server is replaced
// before each test. Request counts on m_tls therefore start at zero in every test, whereas m_plain
// has to be cleared by the tests that inspect it.
class TestTutorialVideos : public QObject
{
    Q_OBJECT

private:
    CloudServerProcess m_cloud;
    std::unique_ptr<ScriptedHttpServer> m_tls;  // https
    std::unique_ptr<ScriptedHttpServer> m_plain;  // http, for the refused redirect target
    // Read once in initTestCase(). Tests use it as served body, as cached file and as the
    // reference for what was downloaded.
    QByteArray m_clip;

    // A failing QVERIFY returns only from this helper, not from its caller. init() calls it last,
    // so nothing runs on after a failure, and Qt Test then skips the test function.
    void startTls()
    {
        m_tls = std::make_unique<ScriptedHttpServer>();
        const QByteArray cert = readFile(CloudServerProcess::certificatePath());
        // The private key is expected beside the certificate, under the name key.pem.
        const QByteArray key =
            readFile(QFileInfo(CloudServerProcess::certificatePath()).absolutePath() + QStringLiteral("/key.pem"));
        QVERIFY(m_tls->listenTls(QSslCertificate(cert, QSsl::Pem), QSslKey(key, QSsl::Rsa, QSsl::Pem)));
    }

private slots:
    void initTestCase()
    {
        m_clip = clip();
        // A missing clip reads as empty and stops the run here. The lower bound also makes
        // left(1000) in the cancel test a true part of the clip.
        QVERIFY(m_clip.size() > 1000);
        QVERIFY(CloudServerProcess::trustCertificate());
        QVERIFY2(m_cloud.start(), qPrintable(m_cloud.errorString()));
        // The catalog reads the storage host once, on its first use.
        QSettings settings(AppSettings::instance().programSettingsFilePath(), QSettings::IniFormat);
        // This has to come after the cloud process has started, because its origin is needed, and
        // before the first call of buildTutorialVideoCatalog() in any test.
        settings.setValue(QStringLiteral("cloud/storageBaseUrl"), m_cloud.origin());
        // QSettings may otherwise delay the write, and a reader of the file itself would not yet
        // see the new host.
        settings.sync();
        m_plain = std::make_unique<ScriptedHttpServer>();
        QVERIFY(m_plain->listen());
    }

    void init()
    {
        // A video left by an earlier test would count as cached and hide a missing download. The
        // folder itself goes as well, which plainHttpAddressIsRefusedBeforeAnything() depends on.
        QDir(tutorialVideoCacheDir()).removeRecursively();
        startTls();
    }

    void catalogHoldsTheThreeTutorials()
    {
        // Held by reference, not copied, so that the address comparison at the end can show that
        // later calls return the same object.
        const QList<TutorialVideoEntry>& catalog = buildTutorialVideoCatalog();
        // Guards the indexed access below as well as the at(0) to at(2) calls in other tests.
        QCOMPARE(catalog.size(), 3);
        const QStringList ids{"orvanta-data-sync", "eyelid-eversion", "orvanta-capture"};
        const QList<qint64> sizes{133085110, 27222096, 24834106};
        for (int i = 0; i < 3; ++i) {
            const TutorialVideoEntry& entry = catalog.at(i);
            QCOMPARE(entry.id, ids.at(i));
            QCOMPARE(entry.size, sizes.at(i));
            QCOMPARE(entry.url, m_cloud.origin() + QStringLiteral("/tutorial/") + entry.fileName);
            // A SHA-256 digest is 32 bytes, which makes 64 hex digits.
            QCOMPARE(entry.sha256.size(), 64);
            // A wrong resource path gives a null pixmap and no error, so each cover is really
            // loaded.
            QVERIFY2(!QPixmap(entry.coverImage).isNull(), qPrintable(entry.coverImage));
        }
        QCOMPARE(catalog.at(1).fileName, QStringLiteral("tutorial_eyelid_eversion.mp4"));
        // Built once: the same list on every call.
        QCOMPARE(&buildTutorialVideoCatalog(), &catalog);
    }

    // The published files are the checked-in clip padded by an MP4 "free"
    // box to the catalog size; their digests are the catalog's.
    void catalogDigestsAreThoseOfThePublishedFiles()
    {
        for (const TutorialVideoEntry& entry : buildTutorialVideoCatalog()) {
            // The file is hashed piece by piece, in the order of its bytes: clip, box header,
            // zeros. This avoids building a body of up to 133085110 bytes in memory.
            QCryptographicHash hash(QCryptographicHash::Sha256);
            hash.addData(m_clip);
            const qint64 padding = entry.size - m_clip.size();
            // The box header alone takes 8 bytes, so the padding must be larger than that for any
            // zeros to follow.
            QVERIFY(padding > 8);
            // An MP4 box begins with its length as a big-endian 32-bit number that counts the
            // header too, followed by the four-letter type. A padding of 100 would give the bytes
            // 00 00 00 64, then "free", then 92 zeros.
            const quint32 big = qToBigEndian(quint32(padding));
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(&big), 4));
            hash.addData(QByteArrayView("free", 4));
            const QByteArray zeros(1 << 20, '\0');
            // The last step adds only what is left. With 2.5 MiB to go the steps are 1, 1 and 0.5
            // MiB, after which the counter is negative and the loop ends.
            for (qint64 left = padding - 8; left > 0; left -= zeros.size())
                hash.addData(QByteArrayView(zeros.constData(), qMin<qint64>(left, zeros.size())));
            // An exact comparison against lower-case hex, so the catalog has to hold its digests
            // in lower case even though the download accepts either.
            QCOMPARE(hash.result().toHex(), entry.sha256);
        }
    }

    // The stand-in serves exactly those files: the real catalog entry
    // downloads, verifies and lands under its cache name.
    void publishedTutorialDownloadsFromTheStandIn()
    {
        // The smallest of the three, 24834106 bytes against 133085110 for the first, which matters
        // for the 60 second limit below.
        const TutorialVideoEntry entry = buildTutorialVideoCatalog().at(2);
        TutorialVideoDownloadTask task(entry);
        Endings endings(&task);
        task.start();
        // The list is no longer empty once verification starts, so that alone would end the wait
        // too early. The task must have stopped as well.
        QTRY_VERIFY_WITH_TIMEOUT(!endings.list.isEmpty() && !task.isRunning(), 60000);
        QCOMPARE(endings.list, (QStringList{"verifying", "succeeded:" + tutorialVideoCachePath(entry)}));
        QVERIFY(isTutorialVideoCached(entry));
        // The video is the only file in the folder, so no partial file remained beside it.
        QCOMPARE(cacheFolderFiles(), QStringList{entry.fileName});
        // The last progress step has to reach the full size, not stop at some earlier chunk.
        QCOMPARE(endings.progress.last(), qMakePair(entry.size, entry.size));
    }

    void cachedMeansExactSize_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<bool>("cached");
        QTest::newRow("one byte short") << -1 << false;
        QTest::newRow("exact") << 0 << true;
        QTest::newRow("one byte long") << 1 << false;
    }
    void cachedMeansExactSize()
    {
        QFETCH(int, delta);
        QFETCH(bool, cached);
        const TutorialVideoEntry entry = ownEntry(m_tls->origin(), m_clip);
        // Delta -1 writes the clip without its last byte, 0 the clip as it is, and 1 the whole
        // clip plus one 'x'. Only one of the two qMin and qMax terms is ever non-zero.
        QVERIFY(writeFile(tutorialVideoCachePath(entry), m_clip.left(m_clip.size() + qMin(delta, 0)) +
                                                             QByteArray(qMax(delta, 0), 'x')));
        QCOMPARE(isTutorialVideoCached(entry), cached);
        // Removal has to work for files of the wrong size too, not just for those that count as
        // cached.
        QVERIFY(removeTutorialVideoCache(entry));
        QVERIFY(!QFile::exists(tutorialVideoCachePath(entry)));
    }

    void cacheRulesForFoldersAndMissingFiles()
    {
        const TutorialVideoEntry entry = ownEntry(m_tls->origin(), m_clip);
        QVERIFY(removeTutorialVideoCache(entry));  // nothing there
        // Makes a folder at the very path where the video file would be, so a check for mere
        // existence would be fooled.
        QVERIFY(QDir().mkpath(tutorialVideoCachePath(entry)));
        QVERIFY(!isTutorialVideoCached(entry));    // a folder is no cached file
        QVERIFY(tutorialVideoCacheDir().endsWith(QStringLiteral("/tutorial/v1")));
    }

    void plainHttpAddressIsRefusedBeforeAnything()
    {
        TutorialVideoEntry entry = ownEntry(m_plain->origin(), m_clip);
        QVERIFY(entry.url.startsWith(QStringLiteral("http://")));
        m_plain->clearRequests();
        TutorialVideoDownloadTask task(entry);
        Endings endings(&task);
        task.start();
        // Compared without any wait: the refusal must be emitted before start() returns.
        QCOMPARE(endings.list, QStringList{"failed:The video address is invalid."});
        QVERIFY(!task.isRunning());
        // Gives the event loop time to deliver a request that was sent by mistake. Without it the
        // empty request list would prove nothing.
        QTest::qWait(100);
        QVERIFY(m_plain->requests().isEmpty());
        // The address is checked before the cache folder is created. This holds only because
        // init() removed the folder.
        QVERIFY(!QDir(tutorialVideoCacheDir()).exists());
    }

    void failuresNeverLeaveTheFinalName_data()
    {
        // The messages are matched as prefixes. The last two rows stop after the colon because the
        // text that follows depends on the network error.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("early close") << "early" << "failed:The downloaded video size is incorrect.";
        QTest::newRow("wrong digest") << "digest" << "failed:The downloaded video did not pass verification.";
        QTest::newRow("http status") << "status" << "failed:The video download failed: ";
        QTest::newRow("redirect to http") << "redirect" << "failed:The video download failed: ";
    }
    void failuresNeverLeaveTheFinalName()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        TutorialVideoEntry entry = ownEntry(m_tls->origin(), m_clip);
        if (kind == QLatin1String("digest"))
            entry.sha256 = sha256Hex("something else");
        const QByteArray plainTarget = m_plain->origin().toLatin1() + "/tutorial/own.mp4";
        const QByteArray body = m_clip;
        // The plain server would deliver a perfectly valid clip. If the redirect to http were
        // followed, the download would succeed and the checks below would catch it.
        m_plain->setHandler([body](const RecordedRequest&) {
            ScriptedReply reply;
            reply.body = body;
            return reply;
        });
        m_tls->setHandler([kind, body, plainTarget](const RecordedRequest&) {
            ScriptedReply reply;
            if (kind == QLatin1String("early")) {
                // No length, and the connection ends cleanly half way.
                reply.body = body.left(body.size() / 2);
                // With no announced length, a clean close looks like a complete reply to an HTTP
                // client. Only the comparison with the catalog size can reveal that half is
                // missing.
                reply.omitContentLength = true;
            } else if (kind == QLatin1String("status")) {
                reply.status = 404;
                reply.body = "gone";
            } else if (kind == QLatin1String("redirect")) {
                return ScriptedReply::redirect(302, plainTarget);
            } else {
                // Reached by the digest row alone. The body has the right size, so the size check
                // passes and the altered digest is what fails.
                reply.body = body;
            }
            return reply;
        });
        // This server is shared by the whole run, so requests from earlier tests must go before
        // the redirect row checks that none arrived.
        m_plain->clearRequests();
        TutorialVideoDownloadTask task(entry);
        Endings endings(&task);
        task.start();
        QTRY_VERIFY_WITH_TIMEOUT(!task.isRunning(), 20000);
        // Only the last item is compared, since "verifying" may come before the failure.
        QVERIFY2(!endings.list.isEmpty() && endings.list.last().startsWith(message), qPrintable(endings.list.join('|')));
        QVERIFY(!endings.list.join('|').contains(QStringLiteral("succeeded")));
        QVERIFY(!QFile::exists(tutorialVideoCachePath(entry)));
        // Looks beyond the final name: a partial file under some other name would be a leftover
        // too.
        QVERIFY2(cacheFolderFiles().isEmpty(), qPrintable(cacheFolderFiles().join(',')));
        if (kind == QLatin1String("redirect"))
            QVERIFY(m_plain->requests().isEmpty());
    }

    void withoutATotalProgressReportsTheCatalogSize()
    {
        const TutorialVideoEntry entry = ownEntry(m_tls->origin(), m_clip);
        const QByteArray body = m_clip;
        m_tls->setHandler([body](const RecordedRequest&) {
            ScriptedReply reply;
            reply.body = body;
            // The client now learns no total from the reply, so the total in each progress step
            // has to come from the entry.
            reply.omitContentLength = true;
            return reply;
        });
        TutorialVideoDownloadTask task(entry);
        Endings endings(&task);
        task.start();
        QTRY_VERIFY_WITH_TIMEOUT(!task.isRunning(), 20000);
        QCOMPARE(endings.list.last(), QStringLiteral("succeeded:") + tutorialVideoCachePath(entry));
        QVERIFY(!endings.progress.isEmpty());
        for (const auto& step : endings.progress)
            QCOMPARE(step.second, entry.size);
        const RecordedRequest request = m_tls->requests().last();
        // Asking for "identity" keeps a server from compressing the body. The bytes received can
        // then be compared directly with the entry's size and digest.
        QCOMPARE(request.header("Accept-Encoding"), QByteArray("identity"));
    }

    void upperCaseDigestMatches()
    {
        TutorialVideoEntry entry = ownEntry(m_tls->origin(), m_clip);
        entry.sha256 = entry.sha256.toUpper();
        const QByteArray body = m_clip;
        m_tls->setHandler([body](const RecordedRequest&) {
            ScriptedReply reply;
            reply.body = body;
            return reply;
        });
        TutorialVideoDownloadTask task(entry);
        Endings endings(&task);
        task.start();
        QTRY_VERIFY_WITH_TIMEOUT(!task.isRunning(), 20000);
        // The digest is the only thing altered, and just in letter case, so reaching success shows
        // that the comparison ignores case.
        QCOMPARE(endings.list, (QStringList{"verifying", "succeeded:" + tutorialVideoCachePath(entry)}));
        QCOMPARE(readFile(tutorialVideoCachePath(entry)), m_clip);
        // A fresh attempt after an ending starts from zero again.
        endings.progress.clear();
        task.start();
        QTRY_VERIFY_WITH_TIMEOUT(!task.isRunning(), 20000);
        QCOMPARE(endings.list.last(), QStringLiteral("succeeded:") + tutorialVideoCachePath(entry));
        // The second start sent a request although a valid file was already cached. The task
        // itself does not consult the cache; skipping the download is up to its caller.
        QCOMPARE(m_tls->requests().size(), 2);
    }

    void cancelAndDestroyWhileRunning()
    {
        const TutorialVideoEntry entry = ownEntry(m_tls->origin(), m_clip);
        const QByteArray body = m_clip;
        m_tls->setHandler([body](const RecordedRequest&) {
            ScriptedReply reply;
            reply.mode = ScriptedReply::StallAfterHeaders;
            reply.body = body.left(1000);
            // The headers announce the whole clip but the body holds at most 1000 bytes, so the
            // download can't finish by itself and stays open for the cancel.
            reply.announcedLength = body.size();
            return reply;
        });
        {
            TutorialVideoDownloadTask task(entry);
            Endings endings(&task);
            task.cancel();  // nothing runs: nothing happens
            QVERIFY(endings.list.isEmpty());
            task.start();
            // Waits until the server has seen the request, so that the cancel below hits a
            // transfer under way.
            QTRY_COMPARE_WITH_TIMEOUT(m_tls->requests().size(), 1, 20000);
            QVERIFY(task.isRunning());
            task.start();  // ignored while running
            QTest::qWait(100);
            QCOMPARE(m_tls->requests().size(), 1);
            task.cancel();
            QTRY_VERIFY_WITH_TIMEOUT(!task.isRunning(), 20000);
            // Exactly one ending: the aborted transfer must not be reported as a failure on top of
            // the cancellation.
            QCOMPARE(endings.list, QStringList{"cancelled"});
            QVERIFY(cacheFolderFiles().isEmpty());
        }
        auto* task = new TutorialVideoDownloadTask(entry);
        // Outlives the task here, so an ending emitted during or after its destruction would still
        // be recorded.
        auto endings = std::make_unique<Endings>(task);
        task->start();
        // Two, because the request from the block above is still counted on the same server.
        QTRY_COMPARE_WITH_TIMEOUT(m_tls->requests().size(), 2, 20000);
        QVERIFY(task->isRunning());
        delete task;
        // Lets late network events run, so that a callback reaching the deleted task would show up
        // within this test.
        QTest::qWait(200);
        QVERIFY(endings->list.isEmpty());
        QVERIFY(!QFile::exists(tutorialVideoCachePath(entry)));
        QVERIFY(cacheFolderFiles().isEmpty());
    }

    // ---- player ----

    void validCachedFilePlaysWithoutARequest()
    {
        const TutorialVideoEntry entry = ownEntry(m_tls->origin(), m_clip);
        QVERIFY(writeFile(tutorialVideoCachePath(entry), m_clip));
        TutorialVideoPlayerDialog dialog(entry);
        dialog.show();
        QTRY_COMPARE_WITH_TIMEOUT(dialog.state(), TutorialVideoPlayerState::Playing, 15000);
        // Playback came from the cached file alone; the dialog did not even ask the server.
        QVERIFY(m_tls->requests().isEmpty());
        QCOMPARE(dialog.mediaPlayer()->source(), QUrl::fromLocalFile(tutorialVideoCachePath(entry)));
    }

    void wrongSizedCacheIsFetchedAgain()
    {
        const TutorialVideoEntry entry = ownEntry(m_tls->origin(), m_clip);
        // At 100 bytes the file fails the exact-size rule, so the dialog has to download and
        // replace it.
        QVERIFY(writeFile(tutorialVideoCachePath(entry), m_clip.left(100)));
        const QByteArray body = m_clip;
        m_tls->setHandler([body](const RecordedRequest&) {
            ScriptedReply reply;
            reply.body = body;
            return reply;
        });
        TutorialVideoPlayerDialog dialog(entry);
        dialog.show();
        QTRY_COMPARE_WITH_TIMEOUT(dialog.state(), TutorialVideoPlayerState::Playing, 20000);
        // One request also shows that the dialog did not start the download twice.
        QCOMPARE(m_tls->requests().size(), 1);
        QCOMPARE(readFile(tutorialVideoCachePath(entry)), m_clip);
    }

    void cancelShowsNotDownloadedAndCloseLeavesNothing()
    {
        const TutorialVideoEntry entry = ownEntry(m_tls->origin(), m_clip);
        const QByteArray body = m_clip;
        m_tls->setHandler([body](const RecordedRequest&) {
            ScriptedReply reply;
            reply.mode = ScriptedReply::StallAfterHeaders;
            reply.body = body.left(2000);
            reply.announcedLength = body.size();
            return reply;
        });
        {
            TutorialVideoPlayerDialog dialog(entry);
            dialog.show();
            // The request has arrived and the reply is stalled, so the dialog rests in its
            // downloading state and can be examined.
            QTRY_COMPARE_WITH_TIMEOUT(m_tls->requests().size(), 1, 15000);
            QCOMPARE(dialog.state(), TutorialVideoPlayerState::Downloading);
            QCOMPARE(button(&dialog, "secondaryButton")->text(), QStringLiteral("Cancel"));
            QTest::mouseClick(button(&dialog, "secondaryButton"), Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(dialog.state(), TutorialVideoPlayerState::NotDownloaded, 15000);
            QCOMPARE(titleText(&dialog), QStringLiteral("Video not downloaded"));
            QCOMPARE(button(&dialog, "primaryButton")->text(), QStringLiteral("Download"));
            QCOMPARE(button(&dialog, "secondaryButton")->text(), QStringLiteral("Close"));
            // Asks whether the button is hidden relative to the dialog, apart from whether the
            // dialog itself is on screen.
            QVERIFY(button(&dialog, "primaryButton")->isVisibleTo(&dialog));
            // Space, Left and Right mean nothing on the status page.
            for (Qt::Key key : {Qt::Key_Space, Qt::Key_Left, Qt::Key_Right})
                QTest::keyClick(&dialog, key);
            QCOMPARE(dialog.state(), TutorialVideoPlayerState::NotDownloaded);
            QCOMPARE(dialog.mediaPlayer()->playbackState(), QMediaPlayer::StoppedState);
            // "Download" starts again from zero.
            QTest::mouseClick(button(&dialog, "primaryButton"), Qt::LeftButton);
            // No wait here: the click has to switch the state at once, before any answer from the
            // server.
            QCOMPARE(dialog.state(), TutorialVideoPlayerState::Downloading);
            QVERIFY(detailText(&dialog).startsWith(QStringLiteral("0% · 0.0 MB")));
            QTRY_COMPARE_WITH_TIMEOUT(m_tls->requests().size(), 2, 15000);
            // Closing mid-download leaves nothing in the cache.
            dialog.close();
            QTest::qWait(100);
            // Checked while the closed dialog still exists, so closing alone must clean up. The
            // check after the block covers the destructor.
            QVERIFY(cacheFolderFiles().isEmpty());
        }
        QVERIFY(cacheFolderFiles().isEmpty());
    }

    void progressTexts()
    {
        TutorialVideoEntry second = buildTutorialVideoCatalog().at(1);
        second.url = QStringLiteral("http://127.0.0.1/refused");  // fails at once, no request
        TutorialVideoPlayerDialog dialog(second);
        // Half of 27222096 is 13611048 bytes. Divided by 1048576 these are 25.96 and 12.98, shown
        // as 26.0 and 13.0 MB.
        dialog.updateDownloadProgress(second.size / 2, second.size);
        QCOMPARE(detailText(&dialog), QStringLiteral("50% · 13.0 MB / 26.0 MB"));
        QCOMPARE(dialog.findChild<QProgressBar*>(QStringLiteral("downloadProgress"))->value(), 50);

        // Entry 1 at the start of its download, against a server that stalls.
        m_tls->setHandler([](const RecordedRequest&) {
            ScriptedReply reply;
            // Not even headers arrive, so the total in the text can come only from the catalog:
            // 133085110 / 1048576 is 126.92, shown as 126.9 MB.
            reply.mode = ScriptedReply::StallBeforeHeaders;
            return reply;
        });
        // A copy, so that changing its address leaves the shared catalog list as it was.
        TutorialVideoEntry first = buildTutorialVideoCatalog().at(0);
        first.url = m_tls->origin() + QStringLiteral("/tutorial/") + first.fileName;
        TutorialVideoPlayerDialog player(first);
        player.show();
        QTRY_COMPARE_WITH_TIMEOUT(player.state(), TutorialVideoPlayerState::Downloading, 5000);
        QCOMPARE(detailText(&player), QStringLiteral("0% · 0.0 MB / 126.9 MB"));
        QCOMPARE(titleText(&player), QStringLiteral("Downloading video…"));
    }

    void failedDownloadOffersRetry()
    {
        // The plain server's http address is refused by the download task, which is the quickest
        // way to a failed download.
        TutorialVideoEntry entry = ownEntry(m_plain->origin(), m_clip);
        TutorialVideoPlayerDialog dialog(entry);
        dialog.show();
        QTRY_COMPARE_WITH_TIMEOUT(dialog.state(), TutorialVideoPlayerState::Unavailable, 5000);
        // The dialog shows the task's message as it is; the "failed:" seen in other tests is added
        // by Endings.
        QCOMPARE(detailText(&dialog), QStringLiteral("The video address is invalid."));
        QCOMPARE(button(&dialog, "primaryButton")->text(), QStringLiteral("Retry"));
        QCOMPARE(button(&dialog, "secondaryButton")->text(), QStringLiteral("Close"));
    }

    void playerErrorRemovesTheCacheAndOffersRetry()
    {
        const QByteArray garbage(m_clip.size(), 'g');
        // Size and digest are those of the garbage itself, so the file counts as cached and the
        // fault is first noticed by the media player.
        const TutorialVideoEntry entry = ownEntry(m_tls->origin(), garbage);
        QVERIFY(writeFile(tutorialVideoCachePath(entry), garbage));
        TutorialVideoPlayerDialog dialog(entry);
        dialog.show();
        QTRY_COMPARE_WITH_TIMEOUT(dialog.state(), TutorialVideoPlayerState::Unavailable, 15000);
        // The file must go, or the exact-size rule would accept it again and Retry would play the
        // same broken data.
        QVERIFY(!QFile::exists(tutorialVideoCachePath(entry)));
        QCOMPARE(titleText(&dialog), QStringLiteral("Video unavailable"));
        QVERIFY(!detailText(&dialog).isEmpty());
        QCOMPARE(button(&dialog, "primaryButton")->text(), QStringLiteral("Retry"));
        // The dialog waits for the user to press Retry and does not download again by itself.
        QVERIFY(m_tls->requests().isEmpty());
    }

    void keysDuringPlayback()
    {
        const TutorialVideoEntry entry = ownEntry(m_tls->origin(), m_clip);
        QVERIFY(writeFile(tutorialVideoCachePath(entry), m_clip));
        TutorialVideoPlayerDialog dialog(entry);
        dialog.show();
        QTRY_COMPARE_WITH_TIMEOUT(dialog.state(), TutorialVideoPlayerState::Playing, 15000);
        QMediaPlayer* player = dialog.mediaPlayer();
        // The duration is known only once the media has loaded, which can be later than the change
        // to Playing.
        QTRY_VERIFY_WITH_TIMEOUT(player->duration() > 0, 15000);
        const qint64 duration = player->duration();
        // Keeps duration - 2000 above 500 ms, so the seek before the Right key lands inside the
        // clip.
        QVERIFY(duration > 2500);

        // Pausing comes first so that the position stands still; the exact comparisons after Left
        // and Right would fail on a running clip.
        QTest::keyClick(&dialog, Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(dialog.state(), TutorialVideoPlayerState::Paused, 5000);
        player->setPosition(3000);
        // A seek may land slightly off, hence the 300 ms margin. A clip shorter than 3000 ms can't
        // reach that position, so the second condition lets it pass.
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(player->position() - 3000) < 300 || duration < 3000, 5000);
        QTest::keyClick(&dialog, Qt::Key_Left);
        // The jump back has to stop at 0 and not go below it.
        QTRY_COMPARE_WITH_TIMEOUT(player->position(), qint64(0), 5000);
        player->setPosition(duration - 2000);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(player->position() - (duration - 2000)) < 300, 5000);
        QTest::keyClick(&dialog, Qt::Key_Right);
        // With 2000 ms left, the jump forward has to stop at the end of the clip.
        QTRY_COMPARE_WITH_TIMEOUT(player->position(), duration, 5000);

        // Return and Enter never close the window.
        QTest::keyClick(&dialog, Qt::Key_Return);
        QTest::keyClick(&dialog, Qt::Key_Enter);
        QVERIFY(dialog.isVisible());

        // Play out the last moment, then Space starts again at 0.
        player->setPosition(duration - 300);
        // Started on the player and not through the dialog, so the dialog has to follow the
        // player's own signals to reach Finished.
        player->play();
        QTRY_COMPARE_WITH_TIMEOUT(dialog.state(), TutorialVideoPlayerState::Finished, 10000);
        QTest::keyClick(&dialog, Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(dialog.state(), TutorialVideoPlayerState::Playing, 5000);
        // Some time passes before this line runs, so the position is allowed to have moved on a
        // little from 0.
        QVERIFY(player->position() < 1500);

        // Escape first leaves full screen, then closes.
        QTest::mouseClick(button(&dialog, "fullScreenButton"), Qt::LeftButton);
        QVERIFY(dialog.isFullScreenOn());
        QCOMPARE(button(&dialog, "fullScreenButton")->toolTip(), QStringLiteral("Exit full screen"));
        // Entering full screen has to start the timer for hiding the controls.
        QVERIFY(dialog.controlsHideTimer()->isActive());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isFullScreenOn());
        QVERIFY(dialog.isVisible());
        QCOMPARE(button(&dialog, "fullScreenButton")->toolTip(), QStringLiteral("Full screen"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Closing the window must also stop the player, or the sound would go on behind a hidden
        // dialog.
        QCOMPARE(player->playbackState(), QMediaPlayer::StoppedState);
    }

    void fullScreenGlyphsAreInAnInstalledFont()
    {
        // Both marks of the full-screen button are drawn from some installed
        // font; a missing glyph is painted as an empty box.
        TutorialVideoEntry entry;
        entry.title = QStringLiteral("Glyphs");
        TutorialVideoPlayerDialog dialog(entry);
        dialog.show();
        QPushButton* fullScreen = button(&dialog, "fullScreenButton");
        // A style sheet's font is applied when the widget is polished. Without this call font()
        // could return the default font.
        fullScreen->ensurePolished();
        const QFont font = fullScreen->font();
        for (const QString& text : {QStringLiteral("\u26F6"), QStringLiteral("\u2922")}) {
            QTextLayout layout(text, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            const QList<QGlyphRun> runs = layout.glyphRuns();
            // Without this check an empty result would skip the loops below and pass.
            QVERIFY(!runs.isEmpty());
            // A text can be split into several runs when a fallback font supplies some of its
            // glyphs, so each run is checked.
            for (const QGlyphRun& run : runs) {
                // Index 0 is the glyph a font uses for characters it doesn't have.
                for (const quint32 glyph : run.glyphIndexes())
                    QVERIFY2(glyph != 0, qPrintable(QStringLiteral("no font draws U+%1")
                                                        .arg(text.at(0).unicode(), 4, 16, QLatin1Char('0'))));
            }
        }
    }

    void volumeAboveZeroUnmutes()
    {
        const TutorialVideoEntry entry = ownEntry(m_plain->origin(), m_clip);
        TutorialVideoPlayerDialog dialog(entry);
        QPushButton* audio = button(&dialog, "audioButton");
        auto* volume = dialog.findChild<QSlider*>(QStringLiteral("volumeSlider"));
        QCOMPARE(volume->value(), 80);
        // The slider runs in percent and the output from 0 to 1, so 80 becomes 0.8.
        QCOMPARE(dialog.audioOutput()->volume(), 0.8f);
        audio->click();
        QVERIFY(audio->isChecked());
        QVERIFY(dialog.audioOutput()->isMuted());
        // Moving the slider while muted is the case under test: 0 keeps the mute, and the 30 that
        // follows lifts it and releases the button as well.
        volume->setValue(0);
        QVERIFY(dialog.audioOutput()->isMuted());  // 0 does not unmute
        volume->setValue(30);
        QVERIFY(!dialog.audioOutput()->isMuted());
        QVERIFY(!audio->isChecked());
        QCOMPARE(dialog.audioOutput()->volume(), 0.3f);
    }

    void playbackTimeTexts_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        // Negative times are shown as zero, without a minus sign.
        QTest::newRow("negative") << qint64(-5000) << "00:00";
        // Milliseconds are cut off, not rounded: 65999 ms is 65 whole seconds, so 01:05 and not
        // 01:06.
        QTest::newRow("65 s") << qint64(65999) << "01:05";
        // The last value without an hours field; from one hour on the text has three parts.
        QTest::newRow("just under an hour") << qint64(3599000) << "59:59";
        QTest::newRow("1 h 2 min 3 s") << qint64(3723000) << "01:02:03";
        // 108000000 ms is 30 hours. The hours keep counting and do not wrap at 24.
        QTest::newRow("long") << qint64(36000000 * 3) << "30:00:00";
    }
    void playbackTimeTexts()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(formatPlaybackTime(ms), text);
    }

    void megabyteTexts()
    {
        QCOMPARE(formatMegabytes(-1), QStringLiteral("0.0 MB"));
        // The unit is 1048576 bytes. Dividing by a million would give 133.1 instead.
        QCOMPARE(formatMegabytes(133085110), QStringLiteral("126.9 MB"));
    }

    // The download's size carries the unit as the shown language writes it.
    void megabytesInTheShownLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("unit");
        // The leading space belongs to the expected ending, so a unit attached directly to the
        // number fails.
        QTest::newRow("French") << "fr_FR" << " Mo";
        QTest::newRow("Russian") << "ru_RU" << " МБ";
    }

    void megabytesInTheShownLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, unit);
        TESSARA_INSTALL_ROW_TRANSLATION(translation, locale);
        const QString shown = formatMegabytes(133085110);
        // Only the ending is compared, as the decimal sign may differ between languages.
        QVERIFY2(shown.endsWith(unit), qPrintable(shown));
    }

    void whiteIconKeepsTransparency()
    {
        const QIcon icon = makeWhiteIcon(QStringLiteral(":/images/icon_audio.png"), QSize(24, 18));
        QVERIFY(!icon.isNull());
        // This format is not premultiplied, so a half-transparent white pixel still reads as 255
        // in each colour.
        const QImage image = icon.pixmap(QSize(24, 18)).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(24, 18));
        bool anyVisible = false;
        bool anyClear = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // A fully transparent pixel has no visible colour, so its red, green and blue are
                // not examined.
                if (c.alpha() == 0) {
                    anyClear = true;
                } else {
                    anyVisible = true;
                    QCOMPARE(c.red(), 255);
                    QCOMPARE(c.green(), 255);
                    QCOMPARE(c.blue(), 255);
                }
            }
        }
        // Both kinds are required: a blank image would pass the colour check with no pixel tested,
        // and a solid white block would have lost the shape.
        QVERIFY(anyVisible && anyClear);
        // An image that can't be loaded has to give a null icon, not a blank one of the requested
        // size.
        QVERIFY(makeWhiteIcon(QStringLiteral(":/images/no_such.png"), QSize(8, 8)).isNull());
    }

    // ---- card ----

    void cardOpensOnlyOnAReleaseInside()
    {
        const TutorialVideoEntry entry = buildTutorialVideoCatalog().at(1);
        TutorialVideoCard card(entry);
        card.show();
        // The points used below depend on this size: (150, 100) lies inside, while (150, 260) lies
        // below the bottom edge at 204.
        QCOMPARE(card.size(), QSize(300, 204));
        QCOMPARE(card.findChild<QLabel*>(QStringLiteral("titleLabel"))->text(), QStringLiteral("Eyelid Eversion Guide"));
        QSignalSpy clicked(&card, &TutorialVideoCard::clicked);
        QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(150, 100));
        // Pressed inside and released outside: the user dragged away, and that must not open the
        // video.
        QTest::mouseRelease(&card, Qt::LeftButton, {}, QPoint(150, 260));
        QCOMPARE(clicked.count(), 0);
        // The left press has already been ended by the release outside, and a right-button release
        // must not count as a click either.
        QTest::mouseRelease(&card, Qt::RightButton, {}, QPoint(150, 100));
        QCOMPARE(clicked.count(), 0);
        // A click on the cover lands on the card.
        for (const char* name : {"coverLabel", "overlay", "titleLabel"})
            QVERIFY(card.findChild<QWidget*>(QString::fromLatin1(name))->testAttribute(Qt::WA_TransparentForMouseEvents));
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(150, 100));
        // One press and release give exactly one signal, so the earlier attempts left no pending
        // press behind.
        QCOMPARE(clicked.count(), 1);
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
TESSARA_TEST_MAIN(TestTutorialVideos)
#include "test_tutorial_videos.moc"
