// Capture folders, file names, stored paths and media kinds: the names the
// capture records and the exam items keep on disk.
#include "app/AppSettings.h"
#include "database/entities/ExamItemEntity.h"
#include "services/CaptureFileNames.h"
#include "services/MediaPaths.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Pins how capture files are named, where they are stored and how they are classed by suffix, by
// comparing the results of free functions with literal expectations. Qt Test runs a slot ending in
// _data first, then calls the slot without that ending once per row, and QFETCH reads the columns
// by name. Expected folders are built from the temp and cache paths that AppSettings reports at
// run time, so the rows hold wherever those folders lie. The slots keep no state in the class and
// can run alone; only the round trip writes to disk.
class TestCaptureFileNames : public QObject
{
    Q_OBJECT

private slots:
    // The expected value joins the temp path and the session id with plain slashes, so the id
    // becomes the last folder name unchanged.
    void sessionDirLiesBelowTheTempFolder()
    {
        const QString temp = AppSettings::instance().tempPath();
        QCOMPARE(captureSessionDir(QStringLiteral("6b3c1f1e-0000-4000-8000-000000000001")),
                 temp + QStringLiteral("/clinic/capture/6b3c1f1e-0000-4000-8000-000000000001"));
    }

    // The expected names read as 17 digits of time, three letters for the model, one for the eye,
    // one for the eyelid, then the suffix. In the first row 15 03 2025 09 05 07 042 is followed by
    // NMB, R for OD and L for the eyelid.
    void fileName_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("oculus");
        QTest::addColumn<QString>("eyelid");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("expected");
        QTest::newRow("example") << "Nimbrel" << "OD" << "L" << "jpg" << "15032025090507042NMBRL.jpg";
        // Model and codes are trimmed and matched in any letter case, so " orvanta " still gives
        // ORX.
        QTest::newRow("orvanta lower case, blanks") << " orvanta " << "OD" << "U" << "jpg"
                                                    << "15032025090507042ORXRU.jpg";
        QTest::newRow("os lower case") << "Nimbrel" << "os" << " u " << "mp4" << "15032025090507042NMBLU.mp4";
        // An empty model falls back to NMB, while an empty eye or eyelid becomes N, which keeps
        // the name at its fixed length.
        QTest::newRow("empty oculus and eyelid") << "" << "" << "" << "jpg" << "15032025090507042NMBNN.jpg";
        // The model must match as a whole: Orvanta2 gets the NMB fallback, not ORX. Unknown codes
        // give N, and the suffix keeps its letter case.
        QTest::newRow("unknown codes") << "Orvanta2" << "OU" << "X" << "JPG" << "15032025090507042NMBNN.JPG";
    }
    void fileName()
    {
        QFETCH(QString, model);
        QFETCH(QString, oculus);
        QFETCH(QString, eyelid);
        QFETCH(QString, suffix);
        QFETCH(QString, expected);
        // The single digits in this time check the zero padding: 9:05:07 and 42 ms must become
        // 090507042.
        const QDateTime time(QDate(2025, 3, 15), QTime(9, 5, 7, 42));
        QCOMPARE(buildCaptureFileName(model, oculus, eyelid, time, suffix), expected);
    }

    void invalidTimeTakesTheCurrentOne()
    {
        // The stamp is taken inside the call, so the test brackets it between two clock readings,
        // widened by a millisecond on both sides.
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
        const QString name = buildCaptureFileName(QStringLiteral("Nimbrel"), QStringLiteral("OS"),
                                                  QStringLiteral("U"), QDateTime(), QStringLiteral("jpg"));
        const QDateTime after = QDateTime::currentDateTime().addMSecs(1);
        // 17 digits of time, 5 letters and the 4 characters of ".jpg" make 26.
        QCOMPARE(name.size(), 17 + 5 + 4);
        QVERIFY(name.endsWith(QStringLiteral("NMBLU.jpg")));
        // Reading the digits back with the same pattern proves the field order as well as the
        // time; swapped fields would be invalid or fall outside the bracket.
        const QDateTime stamped = QDateTime::fromString(name.left(17), QStringLiteral("ddMMyyyyHHmmsszzz"));
        QVERIFY2(stamped.isValid(), qPrintable(name));
        QVERIFY(stamped >= before && stamped <= after);
    }

    void captureKinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("normalized");
        QTest::newRow("ir with blanks") << " IR " << "meibo";
        QTest::newRow("meibo any case") << "MeiBo" << "meibo";
        QTest::newRow("slit") << "slit" << "";
        QTest::newRow("empty") << "" << "";
        // The match covers the whole word, so a kind that merely starts with "ir" is not accepted.
        QTest::newRow("irx") << "irx" << "";
    }
    void captureKinds()
    {
        QFETCH(QString, kind);
        QFETCH(QString, normalized);
        QCOMPARE(normalizeCaptureKind(kind), normalized);
        QCOMPARE(isMeiboCaptureKind(kind), normalized == meiboCaptureKind());
        // The line above compares with the function's own result, so the literal is pinned here;
        // otherwise a changed constant could go unnoticed there.
        QCOMPARE(meiboCaptureKind(), QStringLiteral("meibo"));
    }

    void videoCaptureFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("video");
        QTest::newRow("mp4") << "/a/b.mp4" << true;
        QTest::newRow("AVI") << "b.AVI" << true;
        QTest::newRow("mov") << "b.mov" << true;
        QTest::newRow("mkv") << "b.mkv" << true;
        QTest::newRow("wmv") << "b.wmv" << true;
        QTest::newRow("jpg") << "b.jpg" << false;
        QTest::newRow("no suffix") << "mp4" << false;
        // Only the last suffix decides: b.mp4.jpg is an image.
        QTest::newRow("mp4 in the middle") << "b.mp4.jpg" << false;
    }
    void videoCaptureFiles()
    {
        QFETCH(QString, path);
        QFETCH(bool, video);
        QCOMPARE(isVideoCaptureFile(path), video);
    }

    void storedPaths_data()
    {
        const QString temp = AppSettings::instance().tempPath();
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("inside the capture folders")
            << temp + "/clinic/capture/s1/images/x.jpg" << "clinic/capture/s1/images/x.jpg";
        QTest::newRow("outside") << "/srv/media/x.jpg" << "/srv/media/x.jpg";
        // Backslashes become slashes even when the path stays absolute.
        QTest::newRow("outside, backslashes") << "/srv\\media\\x.jpg" << "/srv/media/x.jpg";
        QTest::newRow("relative stays") << "clinic\\capture\\s1\\x.jpg" << "clinic/capture/s1/x.jpg";
        // Would resolve below the cache root if stored relative.
        QTest::newRow("temp folder, not capture") << temp + "/other/x.jpg" << temp + "/other/x.jpg";
        // File names compare exactly here: another letter case is another folder.
        QTest::newRow("temp folder in other case") << temp.toUpper() + "/clinic/capture/s1/x.jpg"
                                                   << temp.toUpper() + "/clinic/capture/s1/x.jpg";
        // The text begins with the temp folder but leads out of it, so a bare prefix test would be
        // wrong. The path comes back as written, with its ".." still in place.
        QTest::newRow("climbing out") << temp + "/../x.jpg" << temp + "/../x.jpg";
    }
    void storedPaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, stored);
        QCOMPARE(toCaptureRelativePath(path), stored);
    }

    // What a record stores, resolved, names the file again.
    void storedPathRoundTrip()
    {
        const QString folder = captureSessionDir(QStringLiteral("s2")) + QStringLiteral("/images");
        // Opening a QFile for writing does not create missing folders, so the path has to exist
        // first.
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/15032025090507042NMBRL.jpg");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("x");
        out.close();
        const QString stored = toCaptureRelativePath(file);
        QVERIFY(QDir::isRelativePath(stored));
        QCOMPARE(resolveCaptureMediaPath(stored), file);
        QVERIFY(QFile::exists(resolveCaptureMediaPath(stored)));
    }

    // A relative path starting with clinic/capture resolves below the temp folder, other relative
    // ones below the cache root. An empty path stays empty instead of naming the root.
    void resolvedPaths_data()
    {
        const QString temp = AppSettings::instance().tempPath();
        const QString cache = AppSettings::instance().cacheRootPath();
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("backslashes") << "clinic\\capture\\s1\\images\\x.jpg"
                                     << temp + "/clinic/capture/s1/images/x.jpg";
        // The prefix is recognised in any letter case here, yet the result keeps the stored
        // spelling. Making a path relative, by contrast, compares the temp folder exactly.
        QTest::newRow("other letter case") << "Clinic/Capture/s1/images/x.jpg"
                                           << temp + "/Clinic/Capture/s1/images/x.jpg";
        QTest::newRow("exam file") << "exams/x.jpg" << cache + "/exams/x.jpg";
        QTest::newRow("absolute") << "/srv\\media\\x.jpg" << "/srv/media/x.jpg";
        QTest::newRow("empty") << "" << "";
    }
    void resolvedPaths()
    {
        QFETCH(QString, stored);
        QFETCH(QString, resolved);
        QCOMPARE(resolveCaptureMediaPath(stored), resolved);
    }

    void examItemFiles()
    {
        ExamItemEntity item;
        item.setItemLocalPath(QStringLiteral("exams/e1/Image/x.jpg"));
        item.setItemUrl(QStringLiteral("https://127.0.0.1/files/x.jpg"));
        QCOMPARE(examItemLocalFilePath(item), AppSettings::instance().cacheRootPath() + "/exams/e1/Image/x.jpg");
        QCOMPARE(examItemMediaUrl(item), QStringLiteral("https://127.0.0.1/files/x.jpg"));
        ExamItemEntity empty;
        // QCOMPARE treats a null and an empty QString as equal, so this accepts either.
        QCOMPARE(examItemLocalFilePath(empty), QString());
    }

    // Suffixes that are neither video nor audio, known or not, fall back to image, as does a
    // missing one. The casts match the int column, since QFETCH needs the exact column type.
    void mediaKinds_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("JPG") << "x.JPG" << int(MediaKindImage) << "Image";
        QTest::newRow("txt") << "x.txt" << int(MediaKindImage) << "Image";
        QTest::newRow("no suffix") << "x" << int(MediaKindImage) << "Image";
        QTest::newRow("heic") << "x.heic" << int(MediaKindImage) << "Image";
        QTest::newRow("MOV") << "x.MOV" << int(MediaKindVideo) << "Video";
        QTest::newRow("m4a") << "x.m4a" << int(MediaKindAudio) << "Audio";
        // The dot in the folder name must not be taken for the start of the suffix.
        QTest::newRow("wav") << "/a.b/x.wav" << int(MediaKindAudio) << "Audio";
    }
    void mediaKinds()
    {
        QFETCH(QString, path);
        QFETCH(int, kind);
        QFETCH(QString, name);
        QCOMPARE(mediaKindFromPath(path), kind);
        QCOMPARE(mediaKindName(kind), name);
        // The bare 1 and 2 also fix the numeric values of the video and audio kinds, so
        // renumbering the enum fails here.
        QCOMPARE(isVideoMediaKind(kind), kind == 1);
        QCOMPARE(isAudioMediaKind(kind), kind == 2);
    }

    void unknownKindDisplaysAsImage()
    {
        QCOMPARE(mediaKindName(7), QStringLiteral("Image"));
        QCOMPARE(mediaKindName(-1), QStringLiteral("Image"));
    }

    // Named after the whole file name, so no two media files share one.
    void thumbnailNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("thumbnail");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("two dots") << "/m/a.b.jpg" << "/m/a.b.jpg-thumb.jpg";
        QTest::newRow("video") << "/m/a.mp4" << "/m/a.mp4-thumb.jpg";
        QTest::newRow("image") << "/m/a.jpg" << "/m/a.jpg-thumb.jpg";
    }
    void thumbnailNames()
    {
        QFETCH(QString, path);
        QFETCH(QString, thumbnail);
        QCOMPARE(thumbnailPathFor(path), thumbnail);
    }

    void thumbnailNamesNeverCollide()
    {
        // Dropping the last suffix would merge the first pair into one name; cutting at the first
        // dot would merge the second pair as well.
        QVERIFY(thumbnailPathFor("/m/a.jpg") != thumbnailPathFor("/m/a.mp4"));
        QVERIFY(thumbnailPathFor("/m/scan.left.jpg") != thumbnailPathFor("/m/scan.right.jpg"));
        // A relative path gets an absolute folder.
        QVERIFY(QDir::isAbsolutePath(thumbnailPathFor("a.jpg")));
        QVERIFY(thumbnailPathFor("a.jpg").endsWith("/a.jpg-thumb.jpg"));
    }
};

// The class carries Q_OBJECT and is defined in a .cpp file, so its moc output has to be included
// below, after the full definition; without it the meta-object code would be missing at link time.
TESSARA_TEST_MAIN(TestCaptureFileNames)
#include "test_capture_file_names.moc"
