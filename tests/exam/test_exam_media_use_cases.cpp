// The exam media import, analysis save and export over the real exam data
// source on a real cache, copying real files into the test profile's media
// store; the export by download against a scripted loopback server.

#include "database/ClinicalFixture.h"

#include "app/AppSettings.h"
#include "app/GlobalConfig.h"
#include "exam_views/CommonExamListMediaDownloader.h"
#include "imaging/MeiboResultImageFiles.h"
#include "modules/exam/ExamMediaFiles.h"
#include "modules/exam/ExamServiceDataSource.h"
#include "modules/exam/ExportWatermark.h"
#include "modules/exam/FavoriteDataSource.h"
#include "modules/exam/ServiceExamUseCases.h"
#include "network/RestBuilder.h"
#include "network/ScriptedHttpServer.h"
#include "services/CaptureFileNames.h"
#include "services/MediaImportTransaction.h"
#include "sync/QuorDBSyncManager.h"

#include "support/ShippedTranslations.h"
#include "support/SmallDisk.h"
#include "support/TestMain.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <memory>

using namespace clinicalfixture;
using tessara::test::RecordedRequest;
using tessara::test::ScriptedHttpServer;
using tessara::test::ScriptedReply;

namespace {

using Items = QList<ExamItemEntity>;

// ServiceExamUseCases is built with a favourites source, which these tests do not exercise. This
// one finds nothing, refuses each change and answers a fetch at once with an empty list.
class NoFavorites : public FavoriteDataSource
{
public:
    FavoriteEntity findFavoriteByExam(const QString&) override { return FavoriteEntity(); }
    void fetchFavorites(std::function<void(const QList<FavoriteEntity>&)> callback) override { callback({}); }
    bool addFavorite(const QString&, const QString&, const QString&, const QString&) override { return false; }
    bool removeFavorite(const QString&) override { return false; }
};

// The real data source; the store answers of chosen calls (1-based) come
// back empty, as when storing fails.
class StoringExamSource : public ExamServiceDataSource
{
public:
    // A refused call still counts and is answered with an empty entity, without reaching the base
    // class, so no row is written for it.
    void addExamItem(const QString& examId, const NewExamItem& item, ItemCallback callback) override
    {
        ++addCalls;
        if (refusedCalls.contains(addCalls)) {
            callback(ExamItemEntity());
            return;
        }
        ExamServiceDataSource::addExamItem(examId, item, std::move(callback));
    }
    // Runs on over the life of the source and is not reset between imports. After an import of two
    // files, the next one begins with call 3.
    int addCalls = 0;
    QList<int> refusedCalls;
};

// Collects what a use case answers. The callback keeps a pointer to this object, so the object
// must stay where it is until the answer has come. The count tells "not answered" from "answered
// with a default result" and shows an answer given twice.
template <typename T>
struct Answer
{
    int calls = 0;
    UseCaseResult<T> result;
    ExamUseCases::Callback<T> callback()
    {
        return [this](const UseCaseResult<T>& r) {
            ++calls;
            result = r;
        };
    }
};

// The root is asked of the settings at each call, so the checks look where the use cases
// themselves would store a file.
QString storeRoot()
{
    return AppSettings::instance().cacheRootPath();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Comparing the written length with the size of the bytes makes a short write count as a
    // failure too.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // The marker keeps an unreadable file apart from an empty one, and a failed comparison then
    // shows at once that the file was not there.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A file of exactly `size` bytes (sparse, so it is quick to make).
bool sizedFile(const QString& path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("\xff\xd8", 2) == 2 && file.resize(size);
}

QStringList filesBelow(const QString& folder)
{
    QStringList files;
    // Hidden files are included, so that a leftover temporary file with a leading dot is found as
    // well. A folder that does not exist gives an empty list, so the root need not have been
    // created.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

bool writeJpeg(const QString& path, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(30, 60, 90));
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path, "JPEG", 90);
}

}  // namespace

// Each test gets its own cache, its own folder for source and target files and its own use cases.
// The media store belongs to the test profile and is shared, so cleanup has to empty it.
class TestExamMediaUseCases : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void transactionDeletesUncommittedCopies();
    void transactionRefusesTargetsOutsideTheRoot_data();
    void transactionRefusesTargetsOutsideTheRoot();
    void transactionKeepsAnExistingTarget();
    void failedCopyUndoesTheCopiesBeforeIt();

    void sizeLimitIsInclusive_data();
    void sizeLimitIsInclusive();
    void onlyImagesAndVideosAreImported();
    void failedSecondCopyStoresNothing();
    void partlyStoredImportSucceedsWithTheStoredItems();
    void useCasesGoneMidCopyAnswerNothingAndLeaveNoFiles();
    void annotatedCopyTakesTheShownItemsEyeAndName_data();
    void annotatedCopyTakesTheShownItemsEyeAndName();

    void analysisSaveMovesPastTakenNames();
    void analysisSaveChecks_data();
    void analysisSaveChecks();

    void exportHeicWithoutWatermarkKeepsItsBytes();
    void exportHeicWithWatermarkWritesJpeg();
    void exportVideoIgnoresTheWatermark();
    void exportReplacesAnExistingTarget();
    void exportStampsTheMarksOfTheShownLanguage_data();
    void exportStampsTheMarksOfTheShownLanguage();
    void failedExportKeepsTheExistingTarget();
    void exportOntoAFullDisk_data();
    void exportOntoAFullDisk();
    void exportWithoutFileOrUrl_data();
    void exportWithoutFileOrUrl();
    void exportByDownloadIsNotTakenForAListDownload();
    void exportByDownloadReportsTheFailure();

private:
    Items runImport(const QStringList& paths, QString* error = nullptr);
    UseCaseVoidResult runExport(const CommonExamListMediaItem& item, const QString& target, bool watermark);
    CommonExamListMediaItem storedImage(const QString& relativePath);

    // Holds the cache database, which must be closed before this folder is removed.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Holds the files to import and the targets of exports. It lies outside the media store, so a
    // copy into the store can be told from its source.
    std::unique_ptr<QTemporaryDir> m_files;
    std::unique_ptr<StoringExamSource> m_source;
    std::unique_ptr<NoFavorites> m_favorites;
    // Works with plain pointers to m_source and m_favorites. It is declared after them and reset
    // before them, so that it does not outlive what it points to.
    std::unique_ptr<ServiceExamUseCases> m_useCases;
    QString m_examId;
};

void TestExamMediaUseCases::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_files = std::make_unique<QTemporaryDir>();
    QVERIFY2(cachefixture::openMigratedCache(m_dir->path()), qPrintable(db().lastError()));
    setContext();
    UserAccount account;
    account.account = QStringLiteral("doc");
    account.uid = qint32(kOwner);
    GlobalConfig::instance().setCurrentUserAccount(account);
    // These tests work on the local cache alone. Offline, the manager does not try to bring their
    // writes to a server.
    quordb::QuorDBSyncManager::instance().setOnline(false);
    m_source = std::make_unique<StoringExamSource>();
    m_favorites = std::make_unique<NoFavorites>();
    m_useCases = std::make_unique<ServiceExamUseCases>(m_source.get(), m_favorites.get());
    m_examId = createExam(createPatient(QStringLiteral("P-media")));
    QVERIFY(!m_examId.isEmpty());
}

void TestExamMediaUseCases::cleanup()
{
    // The order matters here. Copies run on the media pool, and a worker still writing could
    // recreate files in the store after it has been removed.
    examMediaPool()->waitForDone();
    // The downloader is a single instance that outlives the test, so a download still running
    // would reach into the next one.
    QTRY_COMPARE_WITH_TIMEOUT(CommonExamListMediaDownloader::instance().runningCount(), 0, 15000);
    m_useCases.reset();
    m_favorites.reset();
    m_source.reset();
    // Lets answers queued by finished workers be delivered, or dropped, while the database is
    // still open.
    QTest::qWait(20);
    db().close();
    // The store does not lie in one of the temporary folders, so it is removed by hand. Many tests
    // expect it to hold no files at the start.
    QDir(storeRoot()).removeRecursively();
    m_files.reset();
    m_dir.reset();
}

// Runs one import to its answer and returns the stored items. `error` receives the message, or an
// empty text on success, so one comparison checks both outcomes.
Items TestExamMediaUseCases::runImport(const QStringList& paths, QString* error)
{
    Answer<Items> answer;
    m_useCases->importExamMedia(m_examId, paths, answer.callback(), QStringLiteral("imported"));
    // The copying happens on a worker, so the event loop has to run until the answer arrives.
    if (!QTest::qWaitFor([&] { return answer.calls > 0; }, 10000))
        qWarning() << "import did not answer";
    if (error)
        *error = answer.result.success ? QString() : answer.result.errorMessage;
    return answer.result.value;
}

UseCaseVoidResult TestExamMediaUseCases::runExport(const CommonExamListMediaItem& item, const QString& target,
                                                   bool watermark)
{
    Answer<UseCaseVoid> answer;
    // The hospital name is repeated in exportStampsTheMarksOfTheShownLanguage, which redraws the
    // expected watermark. The two texts must stay equal.
    m_useCases->exportExamMedia(item, target, watermark, QStringLiteral("Lakeside Clinic"), answer.callback());
    if (!QTest::qWaitFor([&] { return answer.calls > 0; }, 10000))
        qWarning() << "export did not answer";
    return answer.result;
}

// Describes an item of the right eye's upper lid without creating its file, which is left to the
// test. The path is relative to the store root, and its suffix decides the kind: "clip.mp4" is a
// video, "eye.jpg" a still.
CommonExamListMediaItem TestExamMediaUseCases::storedImage(const QString& relativePath)
{
    CommonExamListMediaItem item;
    item.itemId = QStringLiteral("item-e");
    item.oculus = QStringLiteral("OD");
    item.eyelid = QStringLiteral("U");
    item.localPath = relativePath;
    item.isVideo = relativePath.endsWith(QLatin1String(".mp4"));
    return item;
}

void TestExamMediaUseCases::transactionDeletesUncommittedCopies()
{
    const QString source = m_files->path() + QStringLiteral("/a.jpg");
    QVERIFY(writeFile(source, "picture"));
    const QString kept = storeRoot() + QStringLiteral("/e/Image/kept.jpg");
    const QString dropped = storeRoot() + QStringLiteral("/e/Image/dropped.jpg");
    {
        auto committed = std::make_shared<MediaImportTransaction>(storeRoot());
        QVERIFY(committed->importMediaFile(source, QStringLiteral("e/Image/kept.jpg")));
        committed->commit();
        auto uncommitted = std::make_shared<MediaImportTransaction>(storeRoot());
        QVERIFY(uncommitted->importMediaFile(source, QStringLiteral("e/Image/dropped.jpg")));
        // A second holder keeps the transaction alive after the first one lets go. The copy must
        // still be there then, and vanish when the last holder leaves the block, since commit was
        // not called.
        auto secondHolder = uncommitted;
        uncommitted.reset();
        QCOMPARE(readFile(dropped), QByteArray("picture"));
    }
    QCOMPARE(readFile(kept), QByteArray("picture"));
    QVERIFY(!QFileInfo::exists(dropped));
}

void TestExamMediaUseCases::transactionRefusesTargetsOutsideTheRoot_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("landsAt");  // relative to the root's parent
    // The path leaves the root and enters a neighbour whose name differs from it in letter case
    // alone. A comparison that ignores case would take it for the root.
    QTest::newRow("root in other letter case") << QStringLiteral("../CACHES/a.jpg") << QStringLiteral("CACHES/a.jpg");
    // The first ".." undoes "e" and the second steps out of the root, so the file would land
    // beside it as a.jpg.
    QTest::newRow("dot-dot") << QStringLiteral("e/../../a.jpg") << QStringLiteral("a.jpg");
    // The word is replaced by a path in a temporary folder, which is not known until the test
    // runs.
    QTest::newRow("absolute") << QStringLiteral("ABSOLUTE") << QString();
    // The text of this path stays inside the root and has no "..". Only resolving the link shows
    // that it leads elsewhere.
    QTest::newRow("through a link") << QStringLiteral("linked/a.jpg") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestExamMediaUseCases::transactionRefusesTargetsOutsideTheRoot()
{
    QFETCH(QString, target);
    QFETCH(QString, landsAt);
    const QString source = m_files->path() + QStringLiteral("/a.jpg");
    QVERIFY(writeFile(source, "picture"));
    QTemporaryDir elsewhere;
    QVERIFY(QDir().mkpath(storeRoot()));
    if (target == QLatin1String("ABSOLUTE"))
        target = elsewhere.path() + QStringLiteral("/a.jpg");
    // The link lies in the store and points at the other folder, so a copy that followed it would
    // show up there.
    if (target.startsWith(QLatin1String("linked/")))
        QVERIFY(QFile::link(elsewhere.path(), storeRoot() + QStringLiteral("/linked")));
    MediaImportTransaction transaction(storeRoot());
    QVERIFY(!transaction.importMediaFile(source, target));
    QVERIFY(transaction.createdFiles().isEmpty());
    QVERIFY(filesBelow(elsewhere.path()).isEmpty());
    // Rows with an empty landsAt have no expected place beside the root. A stray copy of the
    // absolute or linked row is caught by the check of the other folder.
    if (!landsAt.isEmpty())
        QVERIFY(!QFileInfo::exists(QFileInfo(storeRoot()).absolutePath() + QLatin1Char('/') + landsAt));
}

void TestExamMediaUseCases::transactionKeepsAnExistingTarget()
{
    const QString same = m_files->path() + QStringLiteral("/same.jpg");
    const QString other = m_files->path() + QStringLiteral("/other.jpg");
    QVERIFY(writeFile(same, "picture"));
    QVERIFY(writeFile(other, "another picture"));
    const QString target = storeRoot() + QStringLiteral("/e/Image/t.jpg");
    QVERIFY(writeFile(target, "picture"));
    {
        MediaImportTransaction transaction(storeRoot());
        // A target that already has the same content counts as imported without a copy. The next
        // call, with different content, must be refused instead of overwriting the file.
        QVERIFY(transaction.importMediaFile(same, QStringLiteral("e/Image/t.jpg")));
        QVERIFY(!transaction.importMediaFile(other, QStringLiteral("e/Image/t.jpg")));
        // The transaction made no file, so it owns none. It is dropped without a commit here, and
        // must not delete a file that was there before it.
        QVERIFY(transaction.createdFiles().isEmpty());
    }
    QCOMPARE(readFile(target), QByteArray("picture"));
}

void TestExamMediaUseCases::failedCopyUndoesTheCopiesBeforeIt()
{
    NewExamItem first;
    first.sourcePath = m_files->path() + QStringLiteral("/one.jpg");
    first.itemLocalPath = QStringLiteral("e/Image/u1/one.jpg");
    QVERIFY(writeFile(first.sourcePath, "one"));
    NewExamItem second;
    second.sourcePath = m_files->path() + QStringLiteral("/missing.jpg");
    second.itemLocalPath = QStringLiteral("e/Image/u2/missing.jpg");
    // The first file can be copied and the second does not exist. The first copy has therefore
    // been made by the time of the failure and has to be taken back.
    const PreparedMediaCopyResult result = copyPreparedMedia(storeRoot(), {first, second});
    QVERIFY(!result.ok);
    QCOMPARE(result.errorText, QStringLiteral("Failed to import media file"));
    QVERIFY(result.copies.isEmpty());
    QVERIFY(filesBelow(storeRoot()).isEmpty());

    // The same first file on its own succeeds, which shows that the missing second one caused the
    // failure above.
    const PreparedMediaCopyResult good = copyPreparedMedia(storeRoot(), {first});
    QVERIFY(good.ok);
    QCOMPARE(good.copies.size(), 1);
    QCOMPARE(readFile(storeRoot() + QStringLiteral("/e/Image/u1/one.jpg")), QByteArray("one"));
}

void TestExamMediaUseCases::sizeLimitIsInclusive_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("error");
    // 15 * 1024 * 1024 is 15728640, so the limit itself still passes and the next row, one byte
    // larger, is the first size refused.
    QTest::newRow("image at the limit") << QStringLiteral("big.jpg") << qint64(15728640) << QString();
    QTest::newRow("image one byte over") << QStringLiteral("big.jpg") << qint64(15728641)
                                         << QStringLiteral("big.jpg exceeds the 15M upload limit");
    // 150 * 1024 * 1024 is 157286400, and this is one byte more. The .mov suffix puts the file
    // under the larger video limit: as an image it would have been refused with the 15M message.
    QTest::newRow("video one byte over") << QStringLiteral("clip.mov") << qint64(157286401)
                                         << QStringLiteral("clip.mov exceeds the 150M upload limit");
}

void TestExamMediaUseCases::sizeLimitIsInclusive()
{
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(QString, error);
    const QString small = m_files->path() + QStringLiteral("/small.png");
    QVERIFY(writeFile(small, "small picture"));
    const QString sized = m_files->path() + QLatin1Char('/') + name;
    QVERIFY(sizedFile(sized, size));
    QString failure;
    // The small file stands first in the list. If sizes were checked file by file during the
    // copying, it would already lie in the store when the large one is refused.
    const Items items = runImport({small, sized}, &failure);
    QCOMPARE(failure, error);
    if (error.isEmpty()) {
        QCOMPARE(items.size(), 2);
        // The items come back in the order of the paths, so the second one is the sized file.
        QCOMPARE(QFileInfo(storeRoot() + QLatin1Char('/') + items.at(1).itemLocalPath()).size(), size);
    } else {
        // Refused before anything was copied, the small file included.
        QVERIFY(filesBelow(storeRoot()).isEmpty());
        QCOMPARE(m_source->addCalls, 0);
    }
}

void TestExamMediaUseCases::onlyImagesAndVideosAreImported()
{
    // The suffix in capitals must be recognised as well, and the name is stored as it was written.
    const QString picture = m_files->path() + QStringLiteral("/EYE.JPG");
    const QString text = m_files->path() + QStringLiteral("/notes.txt");
    QVERIFY(writeFile(picture, "picture"));
    QVERIFY(writeFile(text, "notes"));
    QString failure;
    // The text file and the empty path are passed over without an error, because one usable file
    // remains.
    const Items items = runImport({text, picture, QString()}, &failure);
    QCOMPARE(failure, QString());
    QCOMPARE(items.size(), 1);
    const ExamItemEntity& item = items.first();
    QCOMPARE(item.name(), QStringLiteral("EYE.JPG"));
    QCOMPARE(item.itemType(), 0);
    QCOMPARE(item.sourceType(), QStringLiteral("imported"));
    const QStringList parts = item.itemLocalPath().split(QLatin1Char('/'));
    // An imported picture is stored as exam id, "Image", a UUID and the file name. With a folder
    // of its own for the file, two imports named EYE.JPG do not meet.
    QCOMPARE(parts.size(), 4);
    QCOMPARE(parts.at(0), m_examId);
    QCOMPARE(parts.at(1), QStringLiteral("Image"));
    QVERIFY(!QUuid::fromString(parts.at(2)).isNull());
    QCOMPARE(parts.at(3), QStringLiteral("EYE.JPG"));
    QCOMPARE(readFile(storeRoot() + QLatin1Char('/') + item.itemLocalPath()), QByteArray("picture"));
    // Looks in the database itself, since the answer alone would not prove that the item was
    // written.
    QVERIFY(!ExamItemDao::instance().findById(item.id()).id().isEmpty());

    // With the picture left out, nothing usable remains, and passing over the text file turns into
    // an error.
    runImport({text}, &failure);
    QCOMPARE(failure, QStringLiteral("No image or video files selected"));
}

void TestExamMediaUseCases::failedSecondCopyStoresNothing()
{
    const QString first = m_files->path() + QStringLiteral("/first.jpg");
    QVERIFY(writeFile(first, "first"));
    QString failure;
    runImport({first, m_files->path() + QStringLiteral("/gone.png")}, &failure);
    QCOMPARE(failure, QStringLiteral("Failed to import media file"));
    QVERIFY(filesBelow(storeRoot()).isEmpty());
    // Items are stored after all copies have succeeded. A failed copy therefore has to leave no
    // call to the data source, and no row to undo.
    QCOMPARE(m_source->addCalls, 0);
    QList<ExamItemEntity> stored;
    ExamItemDao::instance().findByExam(m_examId, stored);
    QVERIFY(stored.isEmpty());
}

void TestExamMediaUseCases::partlyStoredImportSucceedsWithTheStoredItems()
{
    const QString first = m_files->path() + QStringLiteral("/first.jpg");
    const QString second = m_files->path() + QStringLiteral("/second.mp4");
    QVERIFY(writeFile(first, "first"));
    QVERIFY(writeFile(second, "second video"));
    // The picture's store call is refused and the video's goes through. One stored item is enough
    // for the import to count as a success, and the picture's copy must then be removed.
    m_source->refusedCalls = {1};
    QString failure;
    const Items items = runImport({first, second}, &failure);
    QCOMPARE(failure, QString());
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first().name(), QStringLiteral("second.mp4"));
    QCOMPARE(items.first().itemType(), 1);
    // The removal may come after the answer, so the check polls. What remains is the file that the
    // stored item points to.
    QTRY_COMPARE(filesBelow(storeRoot()),
                 QStringList{storeRoot() + QLatin1Char('/') + items.first().itemLocalPath()});

    // The first import used calls 1 and 2, so 3 and 4 are both files of the next one. With no item
    // stored at all, the import has to fail.
    m_source->refusedCalls = {3, 4};
    runImport({first, second}, &failure);
    QCOMPARE(failure, QStringLiteral("Failed to import media"));
    // The one remaining file is the video of the first import. The failed import adds nothing and
    // must not take that one away.
    QTRY_COMPARE(filesBelow(storeRoot()).size(), 1);
}

void TestExamMediaUseCases::annotatedCopyTakesTheShownItemsEyeAndName_data()
{
    QTest::addColumn<QString>("shownName");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("oculus");
    QTest::addColumn<QString>("eyelid");
    QTest::addColumn<QString>("sourceType");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<QString>("storedEyelid");
    QTest::addColumn<QString>("storedSource");
    // The copy's name is the shown name with an E before the suffix: "...NMBRU.jpg" becomes
    // "...NMBRUE.jpg". The suffix is that of the written JPEG, so "0412.png" in the next row gives
    // "0412E.jpg".
    QTest::newRow("meibography, right upper lid, captured")
        << "04032026101112000NMBRU.jpg" << "meibo" << "OD" << "U" << "captured" << "04032026101112000NMBRUE.jpg"
        << "U" << "captured";
    // A lid applies to no imported picture and to no other still: their
    // copies carry none, which a tile would show.
    QTest::newRow("left lower lid, imported png")
        << "0412.png" << "" << "OS" << "L" << "imported" << "0412E.jpg" << "" << "imported";
    // Same name, eye and lid as in the first row. The empty kind alone makes the stored lid empty.
    QTest::newRow("colour still with the tool bar's lid")
        << "04032026101112000NMBRU.jpg" << "" << "OD" << "U" << "captured" << "04032026101112000NMBRUE.jpg" << ""
        << "captured";
    QTest::newRow("no eyelid") << "04032026101112000ORXLN.jpg" << "meibo" << "OS" << "" << "unknown"
                               << "04032026101112000ORXLNE.jpg" << "" << "unknown";
    // Without a shown name the written file's own name is taken. It already ends in E, so no
    // second one is added.
    QTest::newRow("no stored name: the written file's")
        << "" << "meibo" << "OD" << "U" << "captured" << "capture-9c1eE.jpg" << "U" << "captured";
}

// The viewer writes the copy beside its cache file; the stored item is a copy
// of the item that was shown, dated with its capture time and never a
// meibography still to analyse.
void TestExamMediaUseCases::annotatedCopyTakesTheShownItemsEyeAndName()
{
    QFETCH(QString, shownName);
    QFETCH(QString, kind);
    QFETCH(QString, oculus);
    QFETCH(QString, eyelid);
    QFETCH(QString, sourceType);
    QFETCH(QString, storedName);
    QFETCH(QString, storedEyelid);
    QFETCH(QString, storedSource);
    // The file lies outside the store and has to be copied in. Its name differs from most of the
    // expected ones, so a copy that kept it would be noticed.
    const QString written = m_files->path() + QStringLiteral("/capture-9c1eE.jpg");
    QVERIFY(writeJpeg(written, 64, 48));
    CommonExamListMediaItem shown = storedImage(QStringLiteral("e/image/capture-9c1e.jpg"));
    shown.displayName = shownName;
    shown.captureKind = kind;
    shown.device = QStringLiteral("Nimbrel");
    shown.oculus = oculus;
    shown.eyelid = eyelid;
    shown.sourceType = sourceType;
    // A fixed time in the past, so that a copy stamped with the time of the import would fail the
    // createdAt check below.
    shown.createdAt = QStringLiteral("2026-03-04T10:11:12.000");
    Answer<Items> answer;
    m_useCases->importEditedImage(m_examId, written, shown, answer.callback());
    QVERIFY(QTest::qWaitFor([&] { return answer.calls > 0; }, 10000));
    QVERIFY2(answer.result.success, qPrintable(answer.result.errorMessage));
    QCOMPARE(answer.result.value.size(), 1);
    const ExamItemEntity stored = answer.result.value.first();
    QCOMPARE(stored.name(), storedName);
    QCOMPARE(QFileInfo(stored.itemLocalPath()).fileName(), storedName);
    QCOMPARE(stored.oculus(), oculus);
    QCOMPARE(stored.eyelid(), storedEyelid);
    QCOMPARE(stored.sourceType(), storedSource);
    QCOMPARE(stored.itemType(), 0);
    // Empty even in the rows whose shown item is a "meibo" one. With the mode carried over, the
    // copy would count as a picture waiting for analysis.
    QCOMPARE(stored.imageMode(), QString());
    // One file in the store means that the copy was made once and that the item's path leads to
    // it.
    QTRY_COMPARE(filesBelow(storeRoot()), QStringList{storeRoot() + QLatin1Char('/') + stored.itemLocalPath()});
    // As the exam list reads it back from the store.
    QList<ExamItemEntity> listed;
    bool loaded = false;
    m_source->loadExamItems(m_examId, [&](const QList<ExamItemEntity>& items) {
        listed = items;
        loaded = true;
    });
    QTRY_VERIFY(loaded);
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().name(), storedName);
    QCOMPARE(listed.first().oculus(), oculus);
    QCOMPARE(listed.first().eyelid(), storedEyelid);
    QCOMPARE(listed.first().createdAt(), shown.createdAt);
    // Its tile shows the eyelid it carries, and no analysis is offered.
    const CommonExamListMediaCapabilities caps =
        mediaItemCapabilities(toCommonExamListMediaItem(listed.first(), QStringLiteral("Nimbrel")));
    // The lid applies just in the rows that store one, the first and the last. In the others the
    // tile has none to show.
    QCOMPARE(caps.eyelidApplies, !storedEyelid.isEmpty());
    QVERIFY(!caps.gradingApplies);
    QVERIFY(!caps.analysisApplies);
}

void TestExamMediaUseCases::useCasesGoneMidCopyAnswerNothingAndLeaveNoFiles()
{
    const QString first = m_files->path() + QStringLiteral("/first.jpg");
    // Large enough for the copying to take a while, so that the use cases are likely to be gone
    // while it still runs.
    QVERIFY(sizedFile(first, 8 * 1024 * 1024));
    Answer<Items> answer;
    m_useCases->importExamMedia(m_examId, {first, first}, answer.callback(), QString());
    // The event loop does not run between the import and this line, so an answer queued by the
    // worker cannot have been delivered yet, however fast the copy was.
    m_useCases.reset();
    examMediaPool()->waitForDone();
    // The worker has finished by now. The wait gives an answer sent by mistake the chance to
    // arrive before the calls are counted.
    QTest::qWait(50);
    QCOMPARE(answer.calls, 0);
    QCOMPARE(m_source->addCalls, 0);
    // The copies were not committed, because nobody was left to store them as items, so they have
    // to be removed.
    QTRY_VERIFY(filesBelow(storeRoot()).isEmpty());
}

void TestExamMediaUseCases::analysisSaveMovesPastTakenNames()
{
    const QString result = m_files->path() + QStringLiteral("/meibo-result.jpg");
    QVERIFY(writeJpeg(result, 64, 48));
    // Every name of the next three seconds is taken.
    const QDateTime start = QDateTime::currentDateTime();
    // Analysis results go into "image" below the exam, directly and without a UUID folder as
    // imports have. Their names can therefore collide, which this test provokes.
    const QString folder = storeRoot() + QLatin1Char('/') + m_examId + QStringLiteral("/image/");
    QVERIFY(QDir().mkpath(folder));
    constexpr int kTaken = 3000;
    // The bounds are inclusive: 3001 names are taken, from start to start + 3000 ms. The save
    // reads the clock somewhere in that span and has to move on by single milliseconds until it
    // reaches start + 3001 ms.
    for (int ms = 0; ms <= kTaken; ++ms) {
        const QString name = buildCaptureFileName(QStringLiteral("TS-1"), QStringLiteral("OS"), QStringLiteral("U"),
                                                  start.addMSecs(ms), QStringLiteral("jpg"));
        QVERIFY(writeFile(folder + name, "taken"));
    }
    CommonExamListMediaItem analysed;
    analysed.itemId = QStringLiteral("parent-1");
    analysed.oculus = QStringLiteral("OS");
    analysed.eyelid = QStringLiteral("U");
    analysed.sourceType = QStringLiteral("captured");
    Answer<Items> answer;
    // 37 is the dropout percentage and 2 the grade, both read back from the stored item below.
    m_useCases->saveMeiboAnalysis(m_examId, analysed, MeiboResultImageFiles{result}, 37, 2, answer.callback());
    QTRY_COMPARE(answer.calls, 1);
    QVERIFY2(answer.result.success, qPrintable(answer.result.errorMessage));
    QCOMPARE(answer.result.value.size(), 1);
    const ExamItemEntity stored = answer.result.value.first();
    const QDateTime expectedTime = start.addMSecs(kTaken + 1);
    const QString expectedName = buildCaptureFileName(QStringLiteral("TS-1"), QStringLiteral("OS"),
                                                      QStringLiteral("U"), expectedTime, QStringLiteral("jpg"));
    QCOMPARE(stored.name(), expectedName);
    QCOMPARE(stored.itemLocalPath(), m_examId + QStringLiteral("/image/") + expectedName);
    // The creation time moves together with the name, so the two still agree when the name had to
    // give way.
    QCOMPARE(stored.createdAt(), expectedTime.toString(Qt::ISODateWithMs));
    // The result file must be copied byte for byte. Saving the image anew would change a JPEG.
    QCOMPARE(readFile(folder + expectedName), readFile(result));
    QVERIFY(stored.isMeiboResult());
    QCOMPARE(stored.parentItemId(), QStringLiteral("parent-1"));
    QCOMPARE(stored.dropoutGrade(), 2);
    QCOMPARE(stored.estimatedDropoutPercent(), 37);
    QCOMPARE(stored.resultRenderVersion(), 2);
    QCOMPARE(stored.imageMode(), QStringLiteral("meibo"));
    QCOMPARE(stored.sourceType(), QStringLiteral("captured"));
}

void TestExamMediaUseCases::analysisSaveChecks_data()
{
    QTest::addColumn<QString>("itemId");
    QTest::addColumn<bool>("resultExists");
    QTest::addColumn<int>("grade");
    QTest::addColumn<bool>("stored");  // the data source stores the item
    // 5 and -1 lie just outside the accepted grades at either end.
    QTest::newRow("grade above 4") << QStringLiteral("p") << true << 5 << true;
    QTest::newRow("negative grade") << QStringLiteral("p") << true << -1 << true;
    QTest::newRow("no analysed item") << QString() << true << 1 << true;
    QTest::newRow("result file missing") << QStringLiteral("p") << false << 1 << true;
    QTest::newRow("item not stored") << QStringLiteral("p") << true << 1 << false;
}

void TestExamMediaUseCases::analysisSaveChecks()
{
    QFETCH(QString, itemId);
    QFETCH(bool, resultExists);
    QFETCH(int, grade);
    QFETCH(bool, stored);
    const QString result = m_files->path() + QStringLiteral("/r.jpg");
    if (resultExists)
        QVERIFY(writeJpeg(result, 32, 32));
    // The source belongs to this test alone, so the save's store call is its first one.
    if (!stored)
        m_source->refusedCalls = {1};
    CommonExamListMediaItem analysed;
    analysed.itemId = itemId;
    Answer<Items> answer;
    m_useCases->saveMeiboAnalysis(m_examId, analysed, MeiboResultImageFiles{result}, 10, grade, answer.callback());
    QTRY_COMPARE(answer.calls, 1);
    QVERIFY(!answer.result.success);
    // The user gets one and the same message for each of these causes, whether a check failed
    // beforehand or the storing did.
    QCOMPARE(answer.result.errorMessage, QStringLiteral("Failed to save the analysis. Please try again."));
    // In the row "item not stored" the checks pass and just the storing is refused, so a copy
    // already made has to be removed again. The check polls for that case.
    QTRY_VERIFY(filesBelow(storeRoot()).isEmpty());
}

void TestExamMediaUseCases::exportHeicWithoutWatermarkKeepsItsBytes()
{
    const QString relative = m_examId + QStringLiteral("/Image/u/portrait.heic");
    // QFile::copy creates no folders, so the item's folder must exist first.
    QVERIFY(QDir().mkpath(QFileInfo(storeRoot() + QLatin1Char('/') + relative).absolutePath()));
    QVERIFY(QFile::copy(QStringLiteral(CAPTURE_TEST_HEIC), storeRoot() + QLatin1Char('/') + relative));
    const QString target = m_files->path() + QStringLiteral("/export.heic");
    const UseCaseVoidResult result = runExport(storedImage(relative), target, false);
    QVERIFY2(result.success, qPrintable(result.errorMessage));
    // Equal bytes show that the file was copied and not decoded and written again.
    QCOMPARE(readFile(target), readFile(QStringLiteral(CAPTURE_TEST_HEIC)));
}

void TestExamMediaUseCases::exportHeicWithWatermarkWritesJpeg()
{
    const QString relative = m_examId + QStringLiteral("/Image/u/portrait.heic");
    QVERIFY(QDir().mkpath(QFileInfo(storeRoot() + QLatin1Char('/') + relative).absolutePath()));
    QVERIFY(QFile::copy(QStringLiteral(CAPTURE_TEST_HEIC), storeRoot() + QLatin1Char('/') + relative));
    // The target keeps its .heic name although the stamped picture is written as JPEG. The reader
    // below has to find the format from the content.
    const QString target = m_files->path() + QStringLiteral("/export.heic");
    const UseCaseVoidResult result = runExport(storedImage(relative), target, true);
    QVERIFY2(result.success, qPrintable(result.errorMessage));
    QImageReader reader(target);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage written = reader.read();
    // Wider than high would mean that the portrait picture was turned on its way through decoding
    // and stamping.
    QCOMPARE(written.size(), QSize(600, 800));
    // "OD" top left in yellow.
    bool yellow = false;
    // Searches the top left corner, 120 by 80 pixels, and stops at the first hit. JPEG shifts
    // colours a little, so yellow is tested as high red and green with low blue instead of one
    // exact value.
    for (int y = 0; y < 80 && !yellow; ++y)
        for (int x = 0; x < 120 && !yellow; ++x)
            yellow = qRed(written.pixel(x, y)) > 180 && qGreen(written.pixel(x, y)) > 180
                     && qBlue(written.pixel(x, y)) < 90;
    QVERIFY(yellow);
}

void TestExamMediaUseCases::exportVideoIgnoresTheWatermark()
{
    const QString relative = m_examId + QStringLiteral("/Video/u/clip.mp4");
    // The length of 24 is given because the data begins with zero bytes, at which a plain C string
    // would end. The literal is split after \x18 because the "f" that follows is a hex digit and
    // would be read as part of the escape.
    const QByteArray bytes = QByteArray("\x00\x00\x00\x18" "ftypmp42 video bytes", 24).repeated(100);
    QVERIFY(writeFile(storeRoot() + QLatin1Char('/') + relative, bytes));
    const QString target = m_files->path() + QStringLiteral("/clip.mp4");
    // The watermark is asked for, yet a video has to come out unchanged.
    const UseCaseVoidResult result = runExport(storedImage(relative), target, true);
    QVERIFY2(result.success, qPrintable(result.errorMessage));
    QCOMPARE(readFile(target), bytes);
}

void TestExamMediaUseCases::exportReplacesAnExistingTarget()
{
    const QString relative = m_examId + QStringLiteral("/Image/u/eye.jpg");
    QVERIFY(writeJpeg(storeRoot() + QLatin1Char('/') + relative, 200, 100));
    // The stored picture is a JPEG and the target is named .png. The stamped image is written in
    // the format of the target's suffix.
    const QString target = m_files->path() + QStringLiteral("/eye.png");
    QVERIFY(writeFile(target, "old export"));
    const UseCaseVoidResult result = runExport(storedImage(relative), target, true);
    QVERIFY2(result.success, qPrintable(result.errorMessage));
    QImageReader reader(target);
    QCOMPARE(reader.format(), QByteArray("png"));
    QCOMPARE(reader.size(), QSize(200, 100));
    // The export is the folder's one file: the old content was replaced and no temporary file
    // stayed beside it.
    QCOMPARE(QDir(m_files->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("eye.png")});
}

void TestExamMediaUseCases::exportStampsTheMarksOfTheShownLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("oculus");
    QTest::addColumn<QString>("eyelid");
    QTest::addColumn<QString>("shownSide");
    QTest::addColumn<QString>("shownLid");
    // A German "U" is the lower lid (unten): the upper one reads "O".
    using S = QString;
    // In each row at least one shown mark differs from the stored code: here U becomes O while OD
    // stays. The last check of the test depends on that difference.
    QTest::newRow("German, right eye, upper lid") << S("de_DE") << S("OD") << S("U") << S("OD") << S("O");
    QTest::newRow("French, left eye, lower lid") << S("fr_FR") << S("OS") << S("L") << S("OG") << S("I");
    QTest::newRow("Portuguese, left eye, upper lid") << S("pt_PT") << S("OS") << S("U") << S("OE") << S("S");
    QTest::newRow("Chinese, left eye, lower lid")
        << S("zh_CN") << S("OS") << S("L") << S("OS") << QStringLiteral("\u4E0B");
}

// The watermark of a downloaded still carries the marks the workspace
// paints on the picture in the examiner's language, not the stored codes.
void TestExamMediaUseCases::exportStampsTheMarksOfTheShownLanguage()
{
    QFETCH(QString, locale);
    QFETCH(QString, oculus);
    QFETCH(QString, eyelid);
    QFETCH(QString, shownSide);
    QFETCH(QString, shownLid);
    // Installed before the export, because the marks are translated when the picture is stamped.
    // The stored item keeps its codes.
    TESSARA_INSTALL_ROW_TRANSLATION(translation, locale);
    const QString relative = m_examId + QStringLiteral("/Image/u/eye.png");
    // Black and saved as PNG, which loses nothing, so the export can be compared pixel for pixel
    // with a watermark drawn here.
    QImage picture(800, 720, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QVERIFY(QDir().mkpath(QFileInfo(storeRoot() + QLatin1Char('/') + relative).absolutePath()));
    QVERIFY(picture.save(storeRoot() + QLatin1Char('/') + relative, "PNG"));
    CommonExamListMediaItem item = storedImage(relative);
    item.oculus = oculus;
    item.eyelid = eyelid;
    const QString target = m_files->path() + QStringLiteral("/eye.png");
    const UseCaseVoidResult result = runExport(item, target, true);
    QVERIFY2(result.success, qPrintable(result.errorMessage));
    // Both pictures are brought to the same pixel format, since one read from a file may come in
    // another format than the drawn one.
    const QImage written = QImage(target).convertToFormat(QImage::Format_RGB32);

    ExportWatermarkMarks shown;
    // Which eye it is comes from the stored code, whatever letters the language shows. The French
    // row is still the left eye although its mark reads OG.
    shown.eye = oculus == QLatin1String("OD") ? ExportWatermarkEye::Right : ExportWatermarkEye::Left;
    shown.eyeSide = shownSide;
    shown.eyelid = shownLid;
    shown.hospitalName = QStringLiteral("Lakeside Clinic");
    // The expected picture comes from the same drawing function, so this checks which marks and
    // name the export passes to it, not how they are painted.
    QCOMPARE(written, renderExportWatermark(picture, shown).convertToFormat(QImage::Format_RGB32));
    ExportWatermarkMarks codes = shown;
    codes.eyeSide = oculus;
    codes.eyelid = eyelid;
    // Guards the comparison itself: if the marks made no visible difference, the check above would
    // pass with the wrong ones too.
    QVERIFY(written != renderExportWatermark(picture, codes).convertToFormat(QImage::Format_RGB32));
}

void TestExamMediaUseCases::failedExportKeepsTheExistingTarget()
{
    // The target's suffix names no image format, so the stamped image
    // cannot be written: the file already there must survive.
    const QString relative = m_examId + QStringLiteral("/Image/u/eye.jpg");
    QVERIFY(writeJpeg(storeRoot() + QLatin1Char('/') + relative, 200, 100));
    const QString target = m_files->path() + QStringLiteral("/eye.nosuchformat");
    QVERIFY(writeFile(target, "old export"));
    const UseCaseVoidResult result = runExport(storedImage(relative), target, true);
    QVERIFY(!result.success);
    QCOMPARE(result.errorMessage, QStringLiteral("Failed to save media file"));
    QCOMPARE(readFile(target), QByteArray("old export"));
    // Apart from the old export the folder is empty, so the failed attempt left no temporary file.
    QCOMPARE(QDir(m_files->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("eye.nosuchformat")});
}

void TestExamMediaUseCases::exportWithoutFileOrUrl_data()
{
    QTest::addColumn<QString>("itemId");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("error");
    // The item's file does not exist and it has no URL, so nothing is left to export. The other
    // two rows are refused as invalid whatever the state of the file.
    QTest::newRow("no file, no url") << QStringLiteral("item-1") << QStringLiteral("out.jpg")
                                     << QStringLiteral("Media file is unavailable");
    QTest::newRow("no target") << QStringLiteral("item-1") << QString() << QStringLiteral("Media export is invalid");
    QTest::newRow("no item id") << QString() << QStringLiteral("out.jpg") << QStringLiteral("Media export is invalid");
}

void TestExamMediaUseCases::exportOntoAFullDisk_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("watermark");
    QTest::addColumn<int>("room");  // left free on the disk
    // The video has 600 KiB and the disk 16 KiB free, so the copy runs out of room partway
    // through.
    QTest::newRow("video copied") << QStringLiteral("/Video/u/clip.mp4") << QStringLiteral("clip.mp4") << false
                                  << 16 * 1024;
    // A bitmap is not compressed: 800 * 400 pixels at three bytes each make 960000 bytes, far more
    // than the 16 KiB left free.
    QTest::newRow("still stamped") << QStringLiteral("/Image/u/eye.jpg") << QStringLiteral("eye.bmp") << true
                                   << 16 * 1024;
    // Smaller than the file's write buffer: nothing reaches the disk before
    // the end.
    QTest::newRow("small still copied") << QStringLiteral("/Image/u/eye.jpg") << QStringLiteral("eye.jpg") << false
                                        << 0;
    // With no room at all, the error may not show before the buffered data is flushed at the end.
    // The export has to check that step too and not just its writes.
    QTest::newRow("small still stamped") << QStringLiteral("/Image/u/eye.jpg") << QStringLiteral("eye.jpg") << true
                                         << 0;
}

void TestExamMediaUseCases::exportOntoAFullDisk()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(bool, watermark);
    QFETCH(int, room);
    const QString relative = m_examId + source;
    const QString stored = storeRoot() + QLatin1Char('/') + relative;
    if (source.endsWith(QLatin1String(".mp4")))
        QVERIFY(writeFile(stored, QByteArray(600 * 1024, 'v')));
    else
        QVERIFY(writeJpeg(stored, 800, 400));
    // 2 MiB is small enough to fill quickly, yet holds the largest of these exports once the
    // filler is gone.
    tessara::test::SmallDisk disk(2 * 1024 * 1024);
    QVERIFY2(disk.isMounted(), qPrintable(disk.errorString()));
    const QString earlier = disk.path() + QStringLiteral("/earlier.jpg");
    // Written before the disk is filled, as there would be no room for it later. It stands for an
    // export made earlier, which a failing one must leave alone.
    QVERIFY(writeFile(earlier, "exported before"));
    QVERIFY(disk.fill(room));

    const QString path = disk.path() + QLatin1Char('/') + target;
    const UseCaseVoidResult result = runExport(storedImage(relative), path, watermark);
    QVERIFY(!result.success);
    QCOMPARE(result.errorMessage, QStringLiteral("Failed to save media file"));
    // The filler and the earlier file are what was there before. Hidden files are listed so that a
    // temporary file of the export would be seen.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral(".filler"), QStringLiteral("earlier.jpg")}));
    QCOMPARE(readFile(earlier), QByteArray("exported before"));

    // With the room given back, the same export to the same path succeeds, so the full disk was
    // the cause of the failure and it left nothing in the way.
    QVERIFY(disk.release());
    const UseCaseVoidResult again = runExport(storedImage(relative), path, watermark);
    QVERIFY2(again.success, qPrintable(again.errorMessage));
    // The finished file is larger than the room there was, which confirms that the first attempt
    // could not have fitted.
    QVERIFY(QFileInfo(path).size() > qMax(room, 0));
    if (room == 0)
        QVERIFY(QFileInfo(path).size() < 16 * 1024);
}

void TestExamMediaUseCases::exportWithoutFileOrUrl()
{
    QFETCH(QString, itemId);
    QFETCH(QString, target);
    QFETCH(QString, error);
    CommonExamListMediaItem item = storedImage(m_examId + QStringLiteral("/Image/u/absent.jpg"));
    item.itemId = itemId;
    Answer<UseCaseVoid> answer;
    // An empty target is passed on as it is. With the folder put before it, it would no longer be
    // empty and the row would test something else.
    m_useCases->exportExamMedia(item, target.isEmpty() ? target : m_files->path() + QLatin1Char('/') + target, false,
                                QString(), answer.callback());
    // Checked without a wait: these refusals are answered before the call returns.
    QCOMPARE(answer.calls, 1);
    QCOMPARE(answer.result.errorMessage, error);
}

void TestExamMediaUseCases::exportByDownloadIsNotTakenForAListDownload()
{
    ScriptedHttpServer server;
    QVERIFY(server.listen());
    QVERIFY(RestBuilder::instance().initialize(server.baseUrl()));
    // Short, so that the request held open by the server ends by time-out within the test. The
    // setting is shared by the process and is set back at the end.
    RestBuilder::instance().setDefaultTimeout(700);
    int requests = 0;
    server.setHandler([&](const RecordedRequest&) {
        // The list's request is held open; the export's is answered.
        if (++requests == 1) {
            // The server takes the request but sends no headers, so the list's download stays
            // running while the export is made.
            ScriptedReply held;
            held.mode = ScriptedReply::StallBeforeHeaders;
            return held;
        }
        ScriptedReply reply;
        reply.headers = {{"Content-Type", "image/jpeg"}};
        reply.body = "downloaded picture";
        return reply;
    });
    CommonExamListMediaItem item = storedImage(m_examId + QStringLiteral("/Image/u/remote.jpg"));
    item.url = QStringLiteral("/storage/files/remote.jpg");
    CommonExamListMediaDownloader& downloader = CommonExamListMediaDownloader::instance();
    QSignalSpy listFailed(&downloader, &CommonExamListMediaDownloader::downloadFailed);
    // Same item and same address as the export below. The export must send a request of its own
    // instead of waiting for this one or taking its outcome.
    downloader.download(item.itemId, item.url, resolveMediaFilePath(item.localPath));
    // The handler goes by the order of arrival. If the list's request were not in first, the
    // export could be the one held open.
    QTRY_COMPARE(requests, 1);

    const QString target = m_files->path() + QStringLiteral("/remote.jpg");
    // The watermark is asked for, but the body is not a decodable picture. The export still
    // succeeds and writes the bytes as they were received.
    const UseCaseVoidResult result = runExport(item, target, true);
    QVERIFY2(result.success, qPrintable(result.errorMessage));
    QCOMPARE(readFile(target), QByteArray("downloaded picture"));
    QCOMPARE(requests, 2);
    // The list's download ends on its own (time-out) and writes nothing.
    QTRY_COMPARE_WITH_TIMEOUT(listFailed.size(), 1, 5000);
    QCOMPARE(readFile(target), QByteArray("downloaded picture"));
    RestBuilder::instance().setDefaultTimeout(10000);
}

void TestExamMediaUseCases::exportByDownloadReportsTheFailure()
{
    ScriptedHttpServer server;
    QVERIFY(server.listen());
    QVERIFY(RestBuilder::instance().initialize(server.baseUrl()));
    server.setHandler([](const RecordedRequest&) {
        // An error body has come back by the time the download fails. It must be reported as a
        // failure and not be written to the target as if it were the picture.
        return ScriptedReply::json(404, R"({"code":404,"message":"File not found"})");
    });
    CommonExamListMediaItem item = storedImage(m_examId + QStringLiteral("/Image/u/remote.jpg"));
    // This address has no leading slash, unlike the one in the test above, so both spellings are
    // used.
    item.url = QStringLiteral("storage/files/remote.jpg");
    const QString target = m_files->path() + QStringLiteral("/remote.jpg");
    QVERIFY(writeFile(target, "old export"));
    const UseCaseVoidResult result = runExport(item, target, false);
    QVERIFY(!result.success);
    QVERIFY(!result.errorMessage.isEmpty());
    // The earlier export has to survive a failed download, so the target must not be emptied
    // before the new content has arrived.
    QCOMPARE(readFile(target), QByteArray("old export"));
}

TESSARA_TEST_MAIN(TestExamMediaUseCases)
#include "test_exam_media_use_cases.moc"
