// The exam photo selection, the photo loader with real JPEG files and real
// downloads through the exam media downloader from the local server, the
// text normalisers and the education worker pool.

#include "modules/education/EducationPhotoLoader.h"
#include "modules/education/EducationSelection.h"

#include "exam_views/CommonExamListMediaDownloader.h"
#include "imaging/MeiboAnalysisService.h"
#include "modules/capture/MediaImageDecode.h"
#include "support/SignedInSession.h"
#include "support/TestMain.h"

#include "EducationPhotoFixtures.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

using namespace tessara::test;

namespace {

// The tests compare these texts in full, so rewording a message in the selection or the loader
// also means changing it here.
const QString changedPatient = QStringLiteral("The patient has changed. Please open Patient Education again.");
// EducationSelection gives this one when a checked photo cannot be matched to exactly one photo in
// the exam records.
const QString mismatch = QStringLiteral("The selected photos do not match the current patient. Please select them again.");
// The loader gives this one for empty or repeated ids. EducationSelection answers the same kind of
// input with `mismatch`, so the two must not be swapped.
const QString invalidSelection = QStringLiteral("The selected photos are invalid. Please select them again.");

// The time stays raw text, because the selection has to parse it: the rows below pass a date and
// time joined by a blank or by a T, a bare date, and words that are no date.
CommonExamListExamRecord exam(const QString& id, const QString& time, const QList<CommonExamListMediaItem>& media)
{
    CommonExamListExamRecord record;
    record.examId = id;
    record.createdAt = time;
    record.mediaItems = media;
    return record;
}

// Reducing a list to its ids lets a single QCOMPARE check order, count and membership together,
// and a failure then prints the ids.
QStringList idsOf(const QList<EducationPhoto>& photos)
{
    QStringList ids;
    for (const EducationPhoto& photo : photos)
        ids << photo.mediaId;
    return ids;
}

QStringList idsOf(const QList<CommonExamListMediaItem>& items)
{
    QStringList ids;
    for (const CommonExamListMediaItem& item : items)
        ids << item.itemId;
    return ids;
}

}  // namespace

// Qt Test runs the private slots in the order declared and feeds each test from the slot of the
// same name ending in _data. The temporary directory, the education pool and the downloader
// singleton are shared by all of them, so a test must not leave work behind or rely on a file name
// that another one writes.
class TestEducationPhotoLoader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void selectionPatientGuard_data();
    void selectionPatientGuard();
    void selectionRejectsAmbiguousOrRepeatedPhotos_data();
    void selectionRejectsAmbiguousOrRepeatedPhotos();
    void selectionNamesThePhotoWithAnUnreadableExamDate();
    void selectionDate_data();
    void selectionDate();
    void selectionTakesTheRecordsCopiesInCheckedOrder();

    void eyeSide_data();
    void eyeSide();
    void eyelid_data();
    void eyelid();

    void nothingToLoadEndsEmptyAfterLoadReturns_data();
    void nothingToLoadEndsEmptyAfterLoadReturns();
    void invalidIdsFailWithoutDownloading_data();
    void invalidIdsFailWithoutDownloading();
    void localPhotosArriveNormalisedInOrder();
    void photoWithoutFileOrAddressFails();
    void fileThatDoesNotDecodeFails();
    void cancelAndNewLoadSilenceTheOldLoad();
    void downloadsFromTheServerAndKeepsSelectionOrder();
    void failedDownloadFailsTheLoad();
    void photoImageIsBoundedAndGetsItsOverlayOnce();

    void poolRunsAtMostTwoTasksOffTheGuiThread();
    // Runs the application's event loop to its quit: keep it last.
    void quitDropsQueuedTasksAndAwaitsRunningOnes();

private:
    QTemporaryDir m_dir;
};

// A failure here stops the whole run, since Qt Test runs no test function after a failed
// initTestCase(). Without the directory, no photo file could be written.
void TestEducationPhotoLoader::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

// Runs after every test and after every data row. The pool and the downloader outlive a single
// test, so leftover checks or downloads would otherwise finish during the next one and show up in
// its signal spies or thread counts.
void TestEducationPhotoLoader::cleanup()
{
    QVERIFY(educationThreadPool()->waitForDone(10000));
    QTRY_COMPARE_WITH_TIMEOUT(CommonExamListMediaDownloader::instance().runningCount(), 0, 15000);
}

// The "both empty" row matters most: two empty ids are equal, yet they must not pass as the same
// patient.
void TestEducationPhotoLoader::selectionPatientGuard_data()
{
    QTest::addColumn<QString>("presentationPatient");
    QTest::addColumn<QString>("examViewPatient");
    QTest::newRow("both empty") << QString() << QString();
    QTest::newRow("presentation empty") << QString() << QStringLiteral("p1");
    QTest::newRow("other patient") << QStringLiteral("p1") << QStringLiteral("p2");
    QTest::newRow("exam view empty") << QStringLiteral("p1") << QString();
}

void TestEducationPhotoLoader::selectionPatientGuard()
{
    QFETCH(QString, presentationPatient);
    QFETCH(QString, examViewPatient);
    // The same list serves as the exam's media and as the checked photos, so everything except the
    // patient ids agrees and the error can only come from them.
    const QList<CommonExamListMediaItem> media{photoItem(QStringLiteral("m1"), QStringLiteral("/a.jpg"))};
    const EducationSelection selection = EducationSelection::fromCheckedMedia(
        presentationPatient, examViewPatient, QStringLiteral("e1"),
        {exam(QStringLiteral("e1"), QStringLiteral("2026-03-01 10:00:00"), media)}, media);
    QCOMPARE(selection.errorMessage, changedPatient);
    QVERIFY(selection.photos.isEmpty());
    // The exam has a readable date, but an error leaves the selection without one, so a caller
    // cannot pick up half a result.
    QVERIFY(selection.examinationDate.isNull());
}

void TestEducationPhotoLoader::selectionRejectsAmbiguousOrRepeatedPhotos_data()
{
    QTest::addColumn<QList<CommonExamListExamRecord>>("records");
    QTest::addColumn<QStringList>("checked");
    const auto a = photoItem(QStringLiteral("a"), QStringLiteral("/a.jpg"));
    const auto b = photoItem(QStringLiteral("b"), QStringLiteral("/b.jpg"));
    const QString day = QStringLiteral("2026-03-01 10:00:00");
    // Photo b is found once, but a occurs in both e1 and e2, so its exam cannot be told. One
    // ambiguous photo rejects the whole selection, including the good one checked before it.
    QTest::newRow("id in two exams")
        << QList<CommonExamListExamRecord>{exam(QStringLiteral("e1"), day, {a, b}), exam(QStringLiteral("e2"), day, {a})}
        << QStringList{QStringLiteral("b"), QStringLiteral("a")};
    // The repeated a is not next to its first occurrence, so comparing neighbours only would miss
    // it.
    QTest::newRow("checked twice") << QList<CommonExamListExamRecord>{exam(QStringLiteral("e1"), day, {a, b})}
                                   << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")};
    // Here a is known and z is not. The unknown photo is not dropped silently; it rejects the
    // selection.
    QTest::newRow("not in the records") << QList<CommonExamListExamRecord>{exam(QStringLiteral("e1"), day, {a})}
                                        << QStringList{QStringLiteral("a"), QStringLiteral("z")};
    QTest::newRow("empty id") << QList<CommonExamListExamRecord>{exam(QStringLiteral("e1"), day, {a})}
                              << QStringList{QString()};
    // The record holds v as a video, while the test below checks it as a photo. The id matches but
    // the kind does not, and that counts as a mismatch.
    auto recordedAsVideo = videoItem(QStringLiteral("v"));
    QTest::newRow("a video in the records")
        << QList<CommonExamListExamRecord>{exam(QStringLiteral("e1"), day, {a, recordedAsVideo})}
        << QStringList{QStringLiteral("v")};
}

void TestEducationPhotoLoader::selectionRejectsAmbiguousOrRepeatedPhotos()
{
    QFETCH(QList<CommonExamListExamRecord>, records);
    QFETCH(QStringList, checked);
    QList<CommonExamListMediaItem> checkedItems;
    // Every checked item is built as a photo with a path that none of the records has. The path is
    // not what rejects the selection: selectionTakesTheRecordsCopiesInCheckedOrder() accepts items
    // whose path differs.
    for (const QString& id : checked)
        checkedItems << photoItem(id, QStringLiteral("/x.jpg"));
    const EducationSelection selection = EducationSelection::fromCheckedMedia(
        QStringLiteral("p1"), QStringLiteral("p1"), QStringLiteral("e1"), records, checkedItems);
    QCOMPARE(selection.errorMessage, mismatch);
    QVERIFY(selection.photos.isEmpty());
    QVERIFY(selection.examinationDate.isNull());
}

void TestEducationPhotoLoader::selectionNamesThePhotoWithAnUnreadableExamDate()
{
    auto good = photoItem(QStringLiteral("g"), QStringLiteral("/g.jpg"));
    auto bad = photoItem(QStringLiteral("b"), QStringLiteral("/b.jpg"));
    // The name differs from the id so that the message shows which of the two it uses: it must
    // name "Left upper lid.jpg", not b.
    bad.displayName = QStringLiteral("Left upper lid.jpg");
    const EducationSelection selection = EducationSelection::fromCheckedMedia(
        QStringLiteral("p1"), QStringLiteral("p1"), QStringLiteral("e1"),
        {exam(QStringLiteral("e1"), QStringLiteral("2026-03-01 10:00:00"), {good}),
         exam(QStringLiteral("e2"), QStringLiteral("first of March"), {bad})},
        {good, bad});
    // The readable photo comes first in the checked list, yet the message names the second one and
    // no photo is kept.
    QCOMPARE(selection.errorMessage, QStringLiteral("Please correct the examination date for photo: Left upper lid.jpg"));
    QVERIFY(selection.photos.isEmpty());
}

// The current exam usually differs from the exam of the checked photos, so that a row fails if the
// date is taken from the wrong one.
void TestEducationPhotoLoader::selectionDate_data()
{
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QString>("currentExam");
    QTest::addColumn<QDate>("date");
    // e1 and e2 on the same day, e3 on another.
    QTest::newRow("one exam") << QStringList{QStringLiteral("a1"), QStringLiteral("a2")} << QStringLiteral("e3")
                              << QDate(2026, 3, 1);
    QTest::newRow("two exams, one day") << QStringList{QStringLiteral("a1"), QStringLiteral("b1")} << QStringLiteral("e3")
                                        << QDate(2026, 3, 1);
    // Photos from 1 March and 2 April have no common date. The result is a null date without an
    // error, and the current exam e1 is not used as a way out although its date is readable.
    QTest::newRow("two days") << QStringList{QStringLiteral("a1"), QStringLiteral("c1")} << QStringLiteral("e1")
                              << QDate();
    // Videos do not count as photos, so nothing checked supplies a date and e3, the current exam,
    // gives 2026-04-02.
    QTest::newRow("only videos: the current exam's date")
        << QStringList{QStringLiteral("v1")} << QStringLiteral("e3") << QDate(2026, 4, 2);
    // Exam e9 is in none of the records, so there is no date to fall back on. That is still a
    // valid selection, with a null date.
    QTest::newRow("nothing checked, no current exam") << QStringList{} << QStringLiteral("e9") << QDate();
}

void TestEducationPhotoLoader::selectionDate()
{
    QFETCH(QStringList, checked);
    QFETCH(QString, currentExam);
    QFETCH(QDate, date);
    // The three times are written in three forms, and all must be readable. e1 at 08:15 and e2 at
    // 17:40 share a day, so only the date part may be compared.
    const QList<CommonExamListExamRecord> records{
        exam(QStringLiteral("e1"), QStringLiteral("2026-03-01 08:15:00"),
             {photoItem(QStringLiteral("a1"), QStringLiteral("/a1.jpg")),
              photoItem(QStringLiteral("a2"), QStringLiteral("/a2.jpg"))}),
        exam(QStringLiteral("e2"), QStringLiteral("2026-03-01T17:40:00"),
             {photoItem(QStringLiteral("b1"), QStringLiteral("/b1.jpg"))}),
        exam(QStringLiteral("e3"), QStringLiteral("2026-04-02"),
             {photoItem(QStringLiteral("c1"), QStringLiteral("/c1.jpg")), videoItem(QStringLiteral("v1"))}),
    };
    QList<CommonExamListMediaItem> checkedItems;
    // The first letter of the id decides the kind, which keeps the rows to plain id lists. Photos
    // get an empty path here, and the selection must still accept them.
    for (const QString& id : checked)
        checkedItems << (id.startsWith(QLatin1Char('v')) ? videoItem(id) : photoItem(id, QString()));
    const EducationSelection selection = EducationSelection::fromCheckedMedia(
        QStringLiteral("p1"), QStringLiteral("p1"), currentExam, records, checkedItems);
    // The message is checked before the date because a rejected selection also has a null date,
    // which would let the rows that expect QDate() pass for the wrong reason.
    QVERIFY2(selection.errorMessage.isEmpty(), qPrintable(selection.errorMessage));
    QCOMPARE(selection.examinationDate, date);
}

void TestEducationPhotoLoader::selectionTakesTheRecordsCopiesInCheckedOrder()
{
    QList<CommonExamListMediaItem> media;
    for (int i = 0; i < 7; ++i)
        media << photoItem(QStringLiteral("m%1").arg(i), QStringLiteral("e1/Image/m%1.jpg").arg(i), QStringLiteral("OD"));
    QList<CommonExamListMediaItem> checked;
    // The order is neither rising nor falling, so sorting by id or following the record's order
    // would both be noticed.
    for (int i : {5, 0, 6, 2, 1, 4, 3}) {
        // The exam list's copy differs from the record's.
        auto stale = media.at(i);
        // Eye side, path and check mark are all changed in the checked copy, so a result built
        // from it differs from the record's item.
        stale.oculus = QStringLiteral("OS");
        stale.localPath = QStringLiteral("/elsewhere.jpg");
        stale.checked = true;
        checked << stale;
    }
    // The video lands between m6 and m2. It must vanish from the result without shifting or
    // cutting off the photos behind it.
    checked.insert(3, videoItem(QStringLiteral("v")));
    const EducationSelection selection = EducationSelection::fromCheckedMedia(
        QStringLiteral("p1"), QStringLiteral("p1"), QStringLiteral("e1"),
        {exam(QStringLiteral("e1"), QStringLiteral("2026-03-01 10:00:00"), media)}, checked);
    QVERIFY(selection.errorMessage.isEmpty());
    QCOMPARE(idsOf(selection.photos), (QStringList{QStringLiteral("m5"), QStringLiteral("m0"), QStringLiteral("m6"),
                                                   QStringLiteral("m2"), QStringLiteral("m1"), QStringLiteral("m4"),
                                                   QStringLiteral("m3")}));
    // The digits after the m are the index into `media`: m5 is compared with media.at(5), which is
    // the record's item and not the altered copy.
    for (const CommonExamListMediaItem& photo : selection.photos)
        QCOMPARE(photo, media.at(photo.itemId.mid(1).toInt()));
    QCOMPARE(selection.examinationDate, QDate(2026, 3, 1));
}

// Case, outer blanks and doubled inner blanks are ignored, and letters, Latin abbreviations and
// words are all understood. Text that names both eyes gives an empty side, just as empty text
// does.
void TestEducationPhotoLoader::eyeSide_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("side");
    QTest::newRow("right eye, lower case") << QStringLiteral("right eye") << QStringLiteral("RightEye");
    QTest::newRow("OD in blanks") << QStringLiteral("  OD ") << QStringLiteral("RightEye");
    QTest::newRow("lone r") << QStringLiteral("r") << QStringLiteral("RightEye");
    QTest::newRow("RIGHT") << QStringLiteral("RIGHT") << QStringLiteral("RightEye");
    QTest::newRow("Left  Eye") << QStringLiteral("Left  Eye") << QStringLiteral("LeftEye");
    QTest::newRow("os") << QStringLiteral("os") << QStringLiteral("LeftEye");
    QTest::newRow("L") << QStringLiteral("L") << QStringLiteral("LeftEye");
    QTest::newRow("OU") << QStringLiteral("OU") << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("both") << QStringLiteral("both eyes") << QString();
}

void TestEducationPhotoLoader::eyeSide()
{
    QFETCH(QString, text);
    QFETCH(QString, side);
    QCOMPARE(normalizeEyeSide(text), side);
}

// Only the whole word or its first letter counts. "up" and "upper lid" both begin like a valid
// value and still give an empty eyelid, so a prefix match would be wrong.
void TestEducationPhotoLoader::eyelid_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("eyelid");
    QTest::newRow("upper, lower case") << QStringLiteral("upper") << QStringLiteral("U");
    QTest::newRow("Lower in blanks") << QStringLiteral(" Lower ") << QStringLiteral("L");
    QTest::newRow("u") << QStringLiteral("u") << QStringLiteral("U");
    QTest::newRow("L") << QStringLiteral("L") << QStringLiteral("L");
    QTest::newRow("up") << QStringLiteral("up") << QString();
    QTest::newRow("upper lid") << QStringLiteral("upper lid") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestEducationPhotoLoader::eyelid()
{
    QFETCH(QString, text);
    QFETCH(QString, eyelid);
    QCOMPARE(normalizeEyelid(text), eyelid);
}

void TestEducationPhotoLoader::nothingToLoadEndsEmptyAfterLoadReturns_data()
{
    QTest::addColumn<QList<CommonExamListMediaItem>>("items");
    QTest::newRow("empty") << QList<CommonExamListMediaItem>{};
    // A list of videos must end like an empty list: the videos are left out, and what remains is
    // nothing to load.
    QTest::newRow("videos only") << QList<CommonExamListMediaItem>{videoItem(QStringLiteral("v1")),
                                                                   videoItem(QStringLiteral("v2"))};
}

void TestEducationPhotoLoader::nothingToLoadEndsEmptyAfterLoadReturns()
{
    QFETCH(QList<CommonExamListMediaItem>, items);
    EducationPhotoLoader loader;
    QSignalSpy loaded(&loader, &EducationPhotoLoader::loaded);
    QSignalSpy failed(&loader, &EducationPhotoLoader::failed);
    loader.load(items);
    // load() must not emit before it returns, even when there is nothing to do. A caller can
    // therefore finish its own set-up after the call; the signal comes once the event loop runs.
    QCOMPARE(loaded.size(), 0);
    QTRY_COMPARE(loaded.size(), 1);
    QVERIFY(loaded.at(0).at(0).value<QList<EducationPhoto>>().isEmpty());
    QCOMPARE(failed.size(), 0);
    // A loader that has answered is idle again, also when it had no photo to check.
    QVERIFY(loader.isIdle());
}

void TestEducationPhotoLoader::invalidIdsFailWithoutDownloading_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("same id twice") << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")};
    QTest::newRow("empty id") << QStringList{QStringLiteral("a"), QString()};
}

void TestEducationPhotoLoader::invalidIdsFailWithoutDownloading()
{
    QFETCH(QStringList, ids);
    QList<CommonExamListMediaItem> items;
    for (const QString& id : ids) {
        // Each item gets an address as well as a path, so a loader that started its items one by
        // one would have something to download for a before it met the bad id.
        auto item = photoItem(id, QStringLiteral("e7/Image/%1.jpg").arg(id));
        item.url = QStringLiteral("/files/%1.jpg").arg(id);
        items << item;
    }
    // The downloader is one shared object, so the spies on it see every download in the process.
    // cleanup() has ended earlier ones, which is why the counts below can be compared with zero.
    CommonExamListMediaDownloader& downloader = CommonExamListMediaDownloader::instance();
    QSignalSpy downloadsFinished(&downloader, &CommonExamListMediaDownloader::downloadFinished);
    QSignalSpy downloadsFailed(&downloader, &CommonExamListMediaDownloader::downloadFailed);
    EducationPhotoLoader loader;
    QSignalSpy loaded(&loader, &EducationPhotoLoader::loaded);
    QSignalSpy failed(&loader, &EducationPhotoLoader::failed);
    loader.load(items);
    // Bad ids are reported through the event loop too, not from inside load().
    QCOMPARE(failed.size(), 0);
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), invalidSelection);
    QCOMPARE(downloader.runningCount() + downloader.queuedCount(), 0);
    // The counts just above show that no download is waiting or running; this pause also gives one
    // that had already ended the chance to deliver its signal.
    QTest::qWait(50);
    QCOMPARE(downloadsFinished.size() + downloadsFailed.size(), 0);
    QCOMPARE(loaded.size(), 0);
}

void TestEducationPhotoLoader::localPhotosArriveNormalisedInOrder()
{
    const QString right = m_dir.filePath(QStringLiteral("right.jpg"));
    const QString left = m_dir.filePath(QStringLiteral("left.jpg"));
    QVERIFY(writeJpeg(right, QSize(320, 240)));
    QVERIFY(writeJpeg(left, QSize(240, 320), Qt::blue));
    EducationPhotoLoader loader;
    QSignalSpy loaded(&loader, &EducationPhotoLoader::loaded);
    QSignalSpy failed(&loader, &EducationPhotoLoader::failed);
    // The texts are deliberately untidy. " od " has to become RightEye, "upper" U and " IR "
    // meibography, while "lid" is no eyelid and "slit" is not meibography. The video between the
    // photos must leave no gap in the result.
    loader.load({photoItem(QStringLiteral("r"), right, QStringLiteral(" od "), QStringLiteral("upper"), QStringLiteral(" IR ")),
                 videoItem(QStringLiteral("v")),
                 photoItem(QStringLiteral("l"), left, QStringLiteral("Left Eye"), QStringLiteral("lid"), QStringLiteral("slit"))});
    // Waiting for the sum of both signals ends the wait at once if the load fails, instead of
    // running into the timeout; the next line then tells which one came.
    QTRY_COMPARE(loaded.size() + failed.size(), 1);
    QCOMPARE(failed.size(), 0);
    const auto photos = loaded.at(0).at(0).value<QList<EducationPhoto>>();
    QCOMPARE(idsOf(photos), (QStringList{QStringLiteral("r"), QStringLiteral("l")}));
    QCOMPARE(photos.at(0).eyeSide, QStringLiteral("RightEye"));
    QCOMPARE(photos.at(0).eyelid, QStringLiteral("U"));
    QVERIFY(photos.at(0).meibography);
    QCOMPARE(photos.at(1).eyeSide, QStringLiteral("LeftEye"));
    QCOMPARE(photos.at(1).eyelid, QString());
    QVERIFY(!photos.at(1).meibography);
    QCOMPARE(photos.at(1).mediaItem.localPath, left);
    // The loader hands over checked files, not pixels. The image stays null until
    // loadEducationPhotoImage() reads the file, so a long selection does not hold every picture in
    // memory.
    for (const EducationPhoto& photo : photos)
        QVERIFY(photo.image.isNull());
}

void TestEducationPhotoLoader::photoWithoutFileOrAddressFails()
{
    const QString present = m_dir.filePath(QStringLiteral("present.jpg"));
    QVERIFY(writeJpeg(present, QSize(64, 48)));
    // The path lies in the test directory, but nothing writes that file, and no address is set
    // here from which it could be fetched.
    auto missing = photoItem(QStringLiteral("gone"), m_dir.filePath(QStringLiteral("gone.jpg")));
    missing.displayName = QStringLiteral("Right lower lid");
    EducationPhotoLoader loader;
    QSignalSpy loaded(&loader, &EducationPhotoLoader::loaded);
    QSignalSpy failed(&loader, &EducationPhotoLoader::failed);
    loader.load({photoItem(QStringLiteral("ok"), present), missing});
    QTRY_COMPARE(failed.size(), 1);
    // The message carries the display name, which is what the user sees, and neither the id nor
    // the path.
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("Unable to load photo: Right lower lid"));
    // The first photo's check still finishes, but belongs to a failed load.
    QVERIFY(educationThreadPool()->waitForDone(5000));
    // An empty pool only shows that the check has run. Its result may still wait in the event
    // loop, so the loop has to turn before the counts below prove that it was ignored.
    QTest::qWait(50);
    QCOMPARE(loaded.size(), 0);
    QCOMPARE(failed.size(), 1);
}

void TestEducationPhotoLoader::fileThatDoesNotDecodeFails()
{
    const QString broken = m_dir.filePath(QStringLiteral("broken.jpg"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The data begins like a JPEG file, so the extension and the first bytes both look right and
    // only decoding shows the damage. The explicit length of 25 leaves out the terminating zero;
    // twenty copies make 500 bytes.
    file.write(QByteArray("\xff\xd8\xff\xe0 not really a picture", 25).repeated(20));
    // QFile buffers its writes, so the file has to be closed before the loader reads it from
    // another thread.
    file.close();
    EducationPhotoLoader loader;
    QSignalSpy failed(&loader, &EducationPhotoLoader::failed);
    loader.load({photoItem(QStringLiteral("b"), broken)});
    QTRY_COMPARE(failed.size(), 1);
    // The name in the message is b.jpg and not broken.jpg: it comes from the item, not from the
    // file on disk.
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("Unable to load photo: b.jpg"));
}

void TestEducationPhotoLoader::cancelAndNewLoadSilenceTheOldLoad()
{
    const QString a = m_dir.filePath(QStringLiteral("a.jpg"));
    const QString b = m_dir.filePath(QStringLiteral("b.jpg"));
    QVERIFY(writeJpeg(a, QSize(640, 480)));
    QVERIFY(writeJpeg(b, QSize(640, 480)));
    EducationPhotoLoader loader;
    QSignalSpy loaded(&loader, &EducationPhotoLoader::loaded);
    QSignalSpy failed(&loader, &EducationPhotoLoader::failed);

    {
        // Checks started and held in the pool, then cancelled.
        PoolGate gate;
        // The load may start only once the gate holds the pool. Otherwise a check could find a
        // free thread and finish before cancel(), and the test would no longer cover a late
        // result.
        QVERIFY(gate.waitUntilHeld());
        loader.load({photoItem(QStringLiteral("a"), a), photoItem(QStringLiteral("b"), b)});
        QTest::qWait(20);  // the start step has run and queued both checks
        // Checks that wait in the pool count as work in progress, so the loader must not report
        // itself idle here.
        QVERIFY(!loader.isIdle());
        // The cancel comes before the gate opens, so the checks can end only after it. Their
        // results belong to a load that no longer exists and must give neither signal.
        loader.cancel();
        gate.open();
    }
    QTest::qWait(50);
    QCOMPARE(loaded.size() + failed.size(), 0);

    {
        // A new load while the first one's checks wait: only the second answers.
        PoolGate gate;
        QVERIFY(gate.waitUntilHeld());
        loader.load({photoItem(QStringLiteral("a"), a)});
        QTest::qWait(20);
        // No cancel() is needed between two loads: the second call makes the first one's results
        // void by itself. Both photos are good, so a leaked answer would be a second `loaded`, not
        // a failure.
        loader.load({photoItem(QStringLiteral("b"), b)});
        gate.open();
    }
    QTRY_COMPARE(loaded.size(), 1);
    QTest::qWait(50);
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(failed.size(), 0);
    // Counting alone could not tell which load answered, so the id is checked too: it has to be b,
    // from the second call.
    QCOMPARE(idsOf(loaded.at(0).at(0).value<QList<EducationPhoto>>()), QStringList{QStringLiteral("b")});

    // Cancelled before the start step.
    loader.load({photoItem(QStringLiteral("a"), a)});
    // The event loop has not run since load(), so the start step is still pending. cancel() has to
    // reach that step as well, not only checks that are already queued.
    loader.cancel();
    QTest::qWait(50);
    // The one signal is the earlier answer for b; the cancelled load has added none.
    QCOMPARE(loaded.size(), 1);
}

void TestEducationPhotoLoader::downloadsFromTheServerAndKeepsSelectionOrder()
{
    QuorServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QVERIFY(!signInAsAdmin(server).isEmpty());
    const QString upload = m_dir.filePath(QStringLiteral("upload.jpg"));
    QVERIFY(writeJpeg(upload, QSize(800, 600), Qt::green));
    const QString storagePath = dataOf(call(RestApi::uploadFile(upload, QStringLiteral("op-edu-photo-1"))))
                                    .value(QStringLiteral("storagePath"))
                                    .toString();
    // An empty path would leave the remote item without an address, and the load would then fail
    // for a reason that has nothing to do with downloading.
    QVERIFY2(!storagePath.isEmpty(), "the server stored no file");

    const QString local = m_dir.filePath(QStringLiteral("first.jpg"));
    QVERIFY(writeJpeg(local, QSize(320, 240)));
    auto remote = photoItem(QStringLiteral("second"), QStringLiteral("e5/Image/u5/second.jpg"), QStringLiteral("OS"));
    remote.url = storagePath;
    // The item stores a relative path, and resolveMediaFilePath() turns it into the place on disk.
    // The file must not be there yet, or the photo would count as local and nothing would be
    // downloaded.
    const QString target = resolveMediaFilePath(remote.localPath);
    QVERIFY(!QFile::exists(target));

    CommonExamListMediaDownloader& downloader = CommonExamListMediaDownloader::instance();
    QSignalSpy downloaded(&downloader, &CommonExamListMediaDownloader::downloadFinished);
    EducationPhotoLoader loader;
    QSignalSpy loaded(&loader, &EducationPhotoLoader::loaded);
    QSignalSpy failed(&loader, &EducationPhotoLoader::failed);
    {
        // The first photo's check waits in the pool until the second photo's
        // download is done.
        PoolGate gate;
        QVERIFY(gate.waitUntilHeld());
        loader.load({photoItem(QStringLiteral("first"), local), remote});
        // The second photo is complete at this point while the first is still held. This makes the
        // finishing order the reverse of the selection order, which a plain append of results
        // would expose.
        QTRY_COMPARE_WITH_TIMEOUT(downloaded.size(), 1, 10000);
        // A finished download this load does not wait for changes nothing.
        emit downloader.downloadFinished(QStringLiteral("stranger"), local);
        // The downloader's signals reach every listener, so the loader has to compare ids. Without
        // that, this failure for "stranger" would end the load.
        emit downloader.downloadFailed(QStringLiteral("stranger"), 404, QStringLiteral("gone"));
        QCOMPARE(loaded.size() + failed.size(), 0);
        gate.open();
    }
    QTRY_COMPARE(loaded.size() + failed.size(), 1);
    QCOMPARE(failed.size(), 0);
    // The real download and the stranger's.
    QCOMPARE(downloaded.size(), 2);
    // The real download is the first entry because the test waited for it before emitting the
    // stranger's signal.
    QCOMPARE(downloaded.at(0).at(0).toString(), QStringLiteral("second"));
    const auto photos = loaded.at(0).at(0).value<QList<EducationPhoto>>();
    QCOMPARE(idsOf(photos), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    // The delivered item carries the resolved path of the downloaded file, not the relative one it
    // was given, so later readers can open it directly.
    QCOMPARE(photos.at(1).mediaItem.localPath, target);
    QCOMPARE(photos.at(1).eyeSide, QStringLiteral("LeftEye"));
    // 800 x 600 is the size of the uploaded picture; the local one is 320 x 240. The target
    // therefore holds the right file.
    QCOMPARE(QImage(target).size(), QSize(800, 600));
}

void TestEducationPhotoLoader::failedDownloadFailsTheLoad()
{
    QuorServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QVERIFY(!signInAsAdmin(server).isEmpty());
    auto remote = photoItem(QStringLiteral("lost"), QStringLiteral("e6/Image/u6/lost.jpg"));
    // The server is running and the session is signed in, so it is the missing file that makes
    // this download fail.
    remote.url = QStringLiteral("/files/no-such-file.jpg");
    remote.displayName = QStringLiteral("Lost photo");
    EducationPhotoLoader loader;
    QSignalSpy loaded(&loader, &EducationPhotoLoader::loaded);
    QSignalSpy failed(&loader, &EducationPhotoLoader::failed);
    loader.load({remote});
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("Unable to load photo: Lost photo"));
    QCOMPARE(loaded.size(), 0);
    // After a failed download nothing may remain at the target. A leftover file would be taken for
    // a local photo by the next load.
    QVERIFY(!QFile::exists(resolveMediaFilePath(remote.localPath)));
}

void TestEducationPhotoLoader::photoImageIsBoundedAndGetsItsOverlayOnce()
{
    const QString big = m_dir.filePath(QStringLiteral("big.jpg"));
    QVERIFY(writeJpeg(big, QSize(4000, 3000), Qt::darkGray));
    EducationPhoto photo;
    photo.mediaItem = photoItem(QStringLiteral("big"), big);
    // An empty size means the built-in limit, not "unbounded": 4000 x 3000 is reduced by 0.36 to
    // 1440 x 1080.
    QCOMPARE(loadEducationPhotoImage(photo, QSize()).size(), QSize(1440, 1080));
    // Fitting into 400 x 400 keeps the shape: the width sets the factor 0.1, which gives 400 x
    // 300.
    QCOMPARE(loadEducationPhotoImage(photo, QSize(400, 400)).size(), QSize(400, 300));
    const QString small = m_dir.filePath(QStringLiteral("small.jpg"));
    QVERIFY(writeJpeg(small, QSize(200, 100)));
    photo.mediaItem.localPath = small;
    // The limit only reduces. A picture of 200 x 100 is already inside it and keeps its size.
    QCOMPARE(loadEducationPhotoImage(photo, QSize()).size(), QSize(200, 100));

    // An analysis result of render version 2: the overlay is drawn once.
    photo.mediaItem.localPath = big;
    photo.mediaItem.isMeiboResult = true;
    photo.mediaItem.resultRenderVersion = 2;
    photo.mediaItem.estimatedDropoutPercent = 37;
    photo.mediaItem.dropoutGrade = 2;
    const QImage withOverlay = loadEducationPhotoImage(photo, QSize());
    QVERIFY(isMeiboOverlayImage(withOverlay));
    // The expected picture gets its overlay at the full 4000 x 3000 and is scaled afterwards. The
    // order matters: an overlay drawn on the reduced picture would have different pixels.
    const QImage expected = renderMeiboOverlay(loadOrientedImage(big, QString()), 37, 2, false)
                                .scaled(1440, 1080, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // QImage's comparison also looks at the format, so both sides are brought to the same one and
    // only the pixels decide.
    QCOMPARE(withOverlay.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));

    // A file that already carries it is not drawn on again.
    const QString marked = m_dir.filePath(QStringLiteral("marked.png"));
    // PNG keeps every pixel, so the stored picture can be compared exactly; JPEG compression would
    // already change it when saving.
    const QImage drawn = renderMeiboOverlay(QImage(small), 37, 2, false);
    QVERIFY(drawn.save(marked, "PNG"));
    photo.mediaItem.localPath = marked;
    QCOMPARE(loadEducationPhotoImage(photo, QSize()).convertToFormat(QImage::Format_RGB32),
             drawn.convertToFormat(QImage::Format_RGB32));

    // An older render version is shown as stored.
    photo.mediaItem.localPath = small;
    // The item is still marked as an analysis result with percent and grade set, so the version
    // alone decides that nothing is drawn.
    photo.mediaItem.resultRenderVersion = 1;
    QVERIFY(!isMeiboOverlayImage(loadEducationPhotoImage(photo, QSize())));

    // An image in memory is returned unchanged.
    photo.image = QImage(10, 10, QImage::Format_RGB32);
    photo.image.fill(Qt::yellow);
    // The limit of 5 x 5 is not applied to a picture in memory: the 10 x 10 image comes back
    // whole, and the file is not consulted.
    QCOMPARE(loadEducationPhotoImage(photo, QSize(5, 5)), photo.image);

    // The picture in memory has to be cleared first. It takes precedence over the path, so the
    // missing file would otherwise never be tried.
    photo.image = QImage();
    photo.mediaItem.localPath = m_dir.filePath(QStringLiteral("none.jpg"));
    QVERIFY(loadEducationPhotoImage(photo, QSize()).isNull());
}

void TestEducationPhotoLoader::poolRunsAtMostTwoTasksOffTheGuiThread()
{
    QCOMPARE(educationThreadPool()->maxThreadCount(), 2);
    // Repeated calls must return the same pool. A new pool for each caller would allow two threads
    // each and defeat the limit.
    QCOMPARE(educationThreadPool(), educationThreadPool());

    // Photo checks wait for the pool: they neither run on the GUI thread nor
    // on a pool of their own.
    QList<CommonExamListMediaItem> items;
    // Four photos are more than the two threads can take, so some checks have to queue even after
    // the gate opens.
    for (int i = 0; i < 4; ++i) {
        const QString path = m_dir.filePath(QStringLiteral("pool%1.jpg").arg(i));
        QVERIFY(writeJpeg(path, QSize(160, 120)));
        items << photoItem(QStringLiteral("p%1").arg(i), path);
    }
    EducationPhotoLoader loader;
    QSignalSpy loaded(&loader, &EducationPhotoLoader::loaded);
    {
        PoolGate gate;
        QVERIFY(gate.waitUntilHeld());
        loader.load(items);
        QTest::qWait(100);
        QCOMPARE(loaded.size(), 0);
        // The two active threads are those held by the gate. A higher count would mean that a
        // check had got around the limit.
        QCOMPARE(educationThreadPool()->activeThreadCount(), 2);
        gate.open();
    }
    QTRY_COMPARE(loaded.size(), 1);

    // Many tasks at once: never more than two at the same time, none on the
    // GUI thread.
    std::atomic_int running{0};
    std::atomic_int most{0};
    std::atomic_bool onGuiThread{false};
    QThread* gui = QThread::currentThread();
    for (int i = 0; i < 12; ++i) {
        // The tasks use the counters of this function by reference, so the function has to wait
        // for the pool before it reads them or returns.
        educationThreadPool()->start([&] {
            const int now = ++running;
            int seen = most.load();
            // Raises `most` to `now` without a lock. A failed exchange loads the current maximum
            // into `seen`: with now 2 and seen 1, if another task stores 2 first, seen becomes 2
            // and the loop ends.
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            if (QThread::currentThread() == gui)
                onGuiThread = true;
            // The short sleep makes the tasks overlap. Without it one could end before the next
            // begins, and the maximum might stay at 1.
            QThread::msleep(5);
            --running;
        });
    }
    QVERIFY(educationThreadPool()->waitForDone(10000));
    // Exactly two is expected, which shows both that the limit holds and that the pool really
    // works in parallel.
    QCOMPARE(most.load(), 2);
    QVERIFY(!onGuiThread.load());
}

void TestEducationPhotoLoader::quitDropsQueuedTasksAndAwaitsRunningOnes()
{
    std::atomic_int started{0};
    std::atomic_int finished{0};
    // Each task releases this once when it starts, so acquiring two proves that both threads are
    // busy and the other three tasks are still queued.
    QSemaphore bothRunning;
    for (int i = 0; i < 5; ++i) {
        educationThreadPool()->start([&] {
            ++started;
            bothRunning.release();
            // Long enough that both tasks are still asleep when the quit arrives; had they ended
            // earlier, the queued tasks would have moved up.
            QThread::msleep(150);
            ++finished;
        });
    }
    QVERIFY(bothRunning.tryAcquire(2, 5000));
    // The quit is posted, not called directly, because quit() has no effect before exec() has
    // started the loop.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    qApp->exec();
    // The two running tasks were awaited before the quit went on; the three
    // queued ones never start.
    QCOMPARE(finished.load(), 2);
    QVERIFY(educationThreadPool()->waitForDone(5000));
    // Checked only after the pool is empty, so a queued task that survived the quit would have
    // started and been counted by now.
    QCOMPARE(started.load(), 2);
}

TESSARA_TEST_MAIN(TestEducationPhotoLoader)
#include "test_education_photo_loader.moc"
