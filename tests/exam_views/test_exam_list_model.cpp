// The exam list model over real files: rows and roles, check marks and
// their order across reloads, the paced thumbnail requests, quick previews
// of fresh stills, the one download of a missing file, and thumbnails from
// the real thumbnail service.

#include "exam_views/CommonExamListMediaDownloader.h"
#include "exam_views/CommonExamListModel.h"
#include "exam_views/ExamListThumbnailSource.h"
#include "modules/capture/ExamListThumbnails.h"
#include "modules/capture/MediaImageDecode.h"
#include "modules/capture/MediaThumbnailService.h"

#include "app/AppSettings.h"
#include "network/RestBuilder.h"
#include "network/ScriptedHttpServer.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tessara::test;

namespace {

// Records what the model asks and answers only when the test says so; the
// quick preview decodes for real.
class RecordingSource : public ExamListThumbnailSource
{
public:
    // Appends the path and the clock reading together, so requested and requestTimes stay
    // parallel: entry i of one belongs to entry i of the other, which the pacing test relies on.
    // It emits nothing, so a request stays open until a test emits thumbnailReady or
    // thumbnailFailed by hand.
    void requestThumbnail(const QString& mediaPath, int, const QString&) override
    {
        requested.append(mediaPath);
        requestTimes.append(clock.elapsed());
    }
    // Only notes the path; the pixels arrive when a test emits thumbnailLoaded with the same
    // thumbnail path.
    void loadThumbnail(const QString& thumbnailPath, const QSize&, const QString&) override
    {
        loaded.append(thumbnailPath);
    }
    PreviewDecoder previewDecoder() const override
    {
        // The lambda captures nothing, so it holds no pointer to this source and leaves the
        // recorded lists alone wherever the model runs it.
        return [](const QString& path, const QString& orientation, const QSize& size) {
            return letterboxImage(loadOrientedImage(path, orientation), size);
        };
    }

    QStringList requested;
    QList<qint64> requestTimes;
    QStringList loaded;
    // Started in init(); elapsed() has no defined result before that, so a source made elsewhere
    // must start its clock before a model uses it.
    QElapsedTimer clock;
};

// QImage::save does not create folders, so the parent path is made first and tests may name
// subfolders freely. A failed write comes back as false, which is why callers wrap the call in
// QVERIFY. An existing file is overwritten, which the replaced-file test uses.
bool writeJpeg(const QString& path, const QSize& size = QSize(320, 240))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return image.save(path, "JPEG");
}

// The id doubles as the display name. With the default empty url there is nothing to download
// from, so a missing file ends in a failed thumbnail at once. Tests that need a video set isVideo
// on the result.
CommonExamListMediaItem mediaItem(const QString& id, const QString& path, const QString& url = QString())
{
    CommonExamListMediaItem item;
    item.itemId = id;
    item.displayName = id;
    item.localPath = path;
    item.url = url;
    return item;
}

CommonExamListExamRecord exam(const QString& id, const QList<CommonExamListMediaItem>& media)
{
    CommonExamListExamRecord record;
    record.examId = id;
    record.title = QStringLiteral("Exam ") + id;
    record.mediaItems = media;
    return record;
}

// Keeps the order of the list, so one comparison checks both which items are there and how they
// are ordered.
QStringList ids(const QList<CommonExamListMediaItem>& items)
{
    QStringList out;
    for (const CommonExamListMediaItem& item : items)
        out.append(item.itemId);
    return out;
}

ScriptedReply fileReply(const QByteArray& bytes)
{
    ScriptedReply reply;
    reply.status = 200;
    reply.headers = {{"Content-Type", "image/jpeg"}};
    reply.body = bytes;
    return reply;
}

}  // namespace

// Qt Test runs the private slots in the order of declaration, with init() before and cleanup()
// after each one. Every test gets a fresh RecordingSource, while m_dir, the shared downloader,
// RestBuilder and the registered default source live on between tests.
class TestExamListModel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rowsAndRoles();
    void sameRecordsKeepChecksAndPixmaps();
    void checkOrderFollowsTheClicks();
    void setAllCheckedOnlyWhenSomethingChanges();
    void twentyMediaGoInPassesOfEight();
    void freshStillGetsAQuickPreview();
    void missingFileIsDownloadedOnce();
    void replacedFileDropsTheLoadedThumbnail();
    void realServiceGivesThumbnails();
    // Needs a process with no default source at its start and does not unregister the one it adds,
    // so a test that counts on there being none belongs above it.
    void registeredServiceServesEveryList();

private:
    // Shared by all tests of the run: a file written by one is still there for the next, so the
    // tests use file names or subfolders of their own, such as keep/, many/ and preview/.
    QTemporaryDir m_dir;
    // Owned here; the models get a bare pointer. Each test's model is a local, so it is gone by
    // the time cleanup() deletes the source.
    RecordingSource* m_source = nullptr;
};

void TestExamListModel::init()
{
    QVERIFY(m_dir.isValid());
    m_source = new RecordingSource;
    m_source->clock.start();
}

void TestExamListModel::cleanup()
{
    delete m_source;
    m_source = nullptr;
    // The downloader is one shared instance that outlives each test, so a download still running
    // would reach into the next one. The macro turns the event loop while it waits, which lets the
    // download finish, and fails after 15 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(CommonExamListMediaDownloader::instance().runningCount(), 0, 15000);
}

void TestExamListModel::rowsAndRoles()
{
    CommonExamListModel model(nullptr, m_source);
    const QString a = m_dir.filePath(QStringLiteral("a.jpg"));
    QVERIFY(writeJpeg(a));
    CommonExamListMediaItem video = mediaItem(QStringLiteral("v"), m_dir.filePath(QStringLiteral("v.mp4")));
    video.isVideo = true;
    // The rows are flat, each header followed by its media: e1 is row 0, a is 1, v is 2 and e2 is
    // 3. An exam without media still gets its header.
    model.setExamRecords({exam(QStringLiteral("e1"), {mediaItem(QStringLiteral("a"), a), video}),
                          exam(QStringLiteral("e2"), {})});
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.rowCount(model.index(0)), 0);
    const QList<int> types{0, 1, 1, 0};
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(model.rowType(row), types.at(row));
        QCOMPARE(model.index(row).data(RowTypeRole).toInt(), types.at(row));
    }
    // A row out of range answers 0, the same as a header, so rowType alone does not tell whether a
    // row exists.
    QCOMPARE(model.rowType(9), 0);
    // Pins the role numbers. Qt::UserRole is 256, so these two are UserRole + 1 and UserRole + 15;
    // a role inserted between them would shift the later one and fail here.
    QCOMPARE(RowTypeRole, 257);
    QCOMPARE(MediaThumbnailRole, 271);
    QCOMPARE(model.index(3).data(ExamIdRole).toString(), QStringLiteral("e2"));
    QCOMPARE(model.index(0).data(ExamTitleRole).toString(), QStringLiteral("Exam e1"));
    // A role of the other kind of row gives an invalid variant, not an empty text: headers have no
    // media id and media rows have no exam title.
    QVERIFY(!model.index(0).data(MediaIdRole).isValid());
    QVERIFY(!model.index(1).data(ExamTitleRole).isValid());
    QCOMPARE(model.index(2).data(MediaIsVideoRole).toBool(), true);
    QVERIFY(!model.index(1).data(Qt::DisplayRole).isValid());
    // Only the check mark of a media row can be written; a header, or any other role such as the
    // name, is refused with false.
    QVERIFY(!model.setData(model.index(0), true, MediaCheckedRole));
    QVERIFY(!model.setData(model.index(1), true, MediaNameRole));

    QSignalSpy current(&model, &QAbstractItemModel::dataChanged);
    model.setCurrentExamId(QStringLiteral("e2"));
    QCOMPARE(current.size(), 2);  // both headers
    QCOMPARE(model.index(3).data(ExamIsCurrentRole).toBool(), true);
    // Setting the id that is already current emits nothing, so the count stays at 2.
    model.setCurrentExamId(QStringLiteral("e2"));
    QCOMPARE(current.size(), 2);
    model.setCurrentMediaId(QStringLiteral("a"));
    // No media row was current before, so only the new row changes. Had there been an old one, its
    // row would need a signal too.
    QCOMPARE(current.size(), 3);
    QCOMPARE(model.index(1).data(MediaIsCurrentRole).toBool(), true);
    model.setCurrentMediaId(QStringLiteral("gone"));
    QCOMPARE(current.size(), 4);  // only the old row
    // The id is kept although no row carries it.
    QCOMPARE(model.currentMediaId(), QStringLiteral("gone"));

    QVERIFY(!model.areAllChecked());
    CommonExamListModel empty(nullptr, m_source);
    empty.setExamRecords({exam(QStringLiteral("e3"), {})});
    // An exam without media does not count as all checked: the answer needs at least one media
    // row.
    QVERIFY(!empty.areAllChecked());
    QSignalSpy emptySelection(&empty, &CommonExamListModel::selectionChanged);
    // The first clear() drops the header and reports a selection change although nothing was
    // checked; the second finds the model empty and stays silent.
    empty.clear();
    QCOMPARE(emptySelection.size(), 1);
    empty.clear();
    QCOMPARE(emptySelection.size(), 1);
}

void TestExamListModel::sameRecordsKeepChecksAndPixmaps()
{
    CommonExamListModel model(nullptr, m_source);
    const QString a = m_dir.filePath(QStringLiteral("keep/a.jpg"));
    QVERIFY(writeJpeg(a));
    // With the thumbnail file already on disk, setExamRecords goes straight to loadThumbnail and
    // does so before it returns, which the next check on loaded shows without turning the event
    // loop.
    QVERIFY(writeJpeg(mediaThumbnailPath(a), QSize(160, 120)));
    const QList<CommonExamListExamRecord> records{
        exam(QStringLiteral("e1"), {mediaItem(QStringLiteral("a"), a),
                                    mediaItem(QStringLiteral("b"), m_dir.filePath(QStringLiteral("none.jpg")))})};
    QSignalSpy ready(&model, &CommonExamListModel::thumbnailReady);
    model.setExamRecords(records);
    QCOMPARE(m_source->loaded, QStringList{mediaThumbnailPath(a)});
    QImage thumb(160, 150, QImage::Format_ARGB32_Premultiplied);
    thumb.fill(Qt::red);
    emit m_source->thumbnailLoaded(mediaThumbnailPath(a), thumb);
    QCOMPARE(ready.size(), 2);  // "b": no file, no URL: false at once
    // The cache key identifies the pixmap's contents. Finding the same key after the reload proves
    // that the pixmap was carried over and not built again from an image.
    const qint64 cacheKey = model.index(1).data(MediaThumbnailRole).value<QPixmap>().cacheKey();
    QVERIFY(!model.index(1).data(MediaThumbnailRole).value<QPixmap>().isNull());
    QVERIFY(model.index(2).data(MediaThumbnailRole).value<QPixmap>().isNull());

    // Checks b before a, the reverse of the row order, so that a check order rebuilt from the rows
    // could not pass for the one that was kept.
    model.toggleChecked(2);
    model.toggleChecked(1);
    QVERIFY(model.areAllChecked());
    QSignalSpy selection(&model, &CommonExamListModel::selectionChanged);
    model.setExamRecords(records);  // unchecked copies, as a reload brings them
    // The reload reports the selection once even though it ends with the same items checked.
    QCOMPARE(selection.size(), 1);
    QVERIFY(model.areAllChecked());
    QCOMPARE(ids(model.checkedMediaItemsInCheckOrder()), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    QCOMPARE(model.index(1).data(MediaThumbnailRole).value<QPixmap>().cacheKey(), cacheKey);
    QCOMPARE(m_source->loaded.size(), 1);  // nothing asked again

    // An item missing from the new records leaves the check order.
    model.setExamRecords({exam(QStringLiteral("e1"), {mediaItem(QStringLiteral("a"), a)})});
    QCOMPARE(ids(model.checkedMediaItemsInCheckOrder()), QStringList{QStringLiteral("a")});
}

void TestExamListModel::checkOrderFollowsTheClicks()
{
    CommonExamListModel model(nullptr, m_source);
    model.setExamRecords({exam(QStringLiteral("e1"), {mediaItem(QStringLiteral("A"), QString()),
                                                      mediaItem(QStringLiteral("B"), QString())})});
    QSignalSpy selection(&model, &CommonExamListModel::selectionChanged);
    model.toggleChecked(2);
    model.toggleChecked(1);
    model.toggleChecked(0);  // a header: ignored
    QCOMPARE(selection.size(), 2);
    QCOMPARE(ids(model.checkedMediaItemsInCheckOrder()), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
    // checkedMediaItems() goes by row, whatever the order of the clicks.
    QCOMPARE(ids(model.checkedMediaItems()), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // Unchecking takes B out of the order and checking it again puts it at the end: B, A becomes A
    // and then A, B.
    model.toggleChecked(2);
    model.toggleChecked(2);
    QCOMPARE(ids(model.checkedMediaItemsInCheckOrder()), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    QVERIFY(model.setData(model.index(1), true, MediaCheckedRole));  // no change
    // Two clicks before and two on B make 4. The setData call returned true without a signal,
    // since the row was already checked.
    QCOMPARE(selection.size(), 4);
}

void TestExamListModel::setAllCheckedOnlyWhenSomethingChanges()
{
    CommonExamListModel model(nullptr, m_source);
    model.setExamRecords({exam(QStringLiteral("e1"), {mediaItem(QStringLiteral("A"), QString()),
                                                      mediaItem(QStringLiteral("B"), QString())})});
    QSignalSpy selection(&model, &CommonExamListModel::selectionChanged);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setAllChecked(true);
    QCOMPARE(selection.size(), 1);
    // Both rows change in a single dataChanged, and the selection is reported once, not per item.
    QCOMPARE(changed.size(), 1);
    model.setAllChecked(true);
    QCOMPARE(selection.size(), 1);
    QCOMPARE(changed.size(), 1);
    // Items checked together enter the check order in row order.
    QCOMPARE(ids(model.checkedMediaItemsInCheckOrder()), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

void TestExamListModel::twentyMediaGoInPassesOfEight()
{
    QList<CommonExamListMediaItem> media;
    for (int i = 0; i < 20; ++i) {
        const QString path = m_dir.filePath(QStringLiteral("many/%1.jpg").arg(i));
        QVERIFY(writeJpeg(path, QSize(32, 24)));
        CommonExamListMediaItem item = mediaItem(QStringLiteral("m%1").arg(i), path);
        item.isVideo = true;  // no quick previews in the way
        media.append(item);
    }
    CommonExamListModel model(nullptr, m_source);
    // Taken before setExamRecords because the first pass of requests is sent inside that call.
    const qint64 start = m_source->clock.elapsed();
    model.setExamRecords({exam(QStringLiteral("e1"), media)});
    QCOMPARE(m_source->requested.size(), 8);
    QTRY_COMPARE(m_source->requested.size(), 20);
    // Three passes of 8, 8 and 4, each pass at one moment; coarse timers
    // may fire up to 5 % early.
    const QList<qint64>& at = m_source->requestTimes;
    for (int i = 0; i < 20; ++i) {
        // Finds the first request of the pass that i belongs to: 5 gives 0, 12 gives 8 and 19
        // gives 16.
        const int first = i < 8 ? 0 : (i < 16 ? 8 : 16);
        QVERIFY2(at.at(i) - at.at(first) < 15, qPrintable(QString::number(i)));
    }
    // The same 15 ms separates both cases: requests of one pass lie closer together than that,
    // passes at least that far apart.
    QVERIFY(at.at(8) - start >= 15);
    QVERIFY(at.at(16) - at.at(8) >= 15);
    // Leaves time for a further pass, which would show up as a request beyond the twentieth.
    QTest::qWait(50);
    QCOMPARE(m_source->requested.size(), 20);
    QCOMPARE(m_source->requested.first(), media.first().localPath);
}

void TestExamListModel::freshStillGetsAQuickPreview()
{
    const QString old = m_dir.filePath(QStringLiteral("preview/old.jpg"));
    const QString fresh = m_dir.filePath(QStringLiteral("preview/fresh.jpg"));
    QVERIFY(writeJpeg(old));
    QVERIFY(writeJpeg(fresh));
    {
        QFile file(old);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Both files were written a moment ago, so their ages are set by hand: 60 seconds is too
        // old for a quick preview, 10 seconds is fresh enough. The block closes the files before
        // the model looks at them.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        QFile freshFile(fresh);
        QVERIFY(freshFile.open(QIODevice::ReadWrite));
        QVERIFY(freshFile.setFileTime(QDateTime::currentDateTime().addSecs(-10),
                                      QFileDevice::FileModificationTime));
    }
    CommonExamListModel model(nullptr, m_source);
    QSignalSpy ready(&model, &CommonExamListModel::thumbnailReady);
    model.setExamRecords({exam(QStringLiteral("e1"), {mediaItem(QStringLiteral("old"), old),
                                                      mediaItem(QStringLiteral("fresh"), fresh)})});
    QCOMPARE(m_source->requested.size(), 2);  // both still go to the service
    // The recording source answers nothing by itself, so this one signal can only come from the
    // preview.
    QTRY_COMPARE(ready.size(), 1);
    QCOMPARE(ready.first().at(0).toString(), QStringLiteral("fresh"));
    QCOMPARE(ready.first().at(1).toBool(), true);
    const QPixmap preview = model.index(2).data(MediaThumbnailRole).value<QPixmap>();
    // The still is 320 by 240, which fitted to a width of 160 is only 120 high; the preview
    // nevertheless fills the whole 160 by 150 area.
    QCOMPARE(preview.size(), QSize(160, 150));
    // The preview was decided when the request went out: none for the old one.
    QVERIFY(model.index(1).data(MediaThumbnailRole).value<QPixmap>().isNull());

    // The service's thumbnail, once loaded, replaces the preview.
    emit m_source->thumbnailReady(fresh, mediaThumbnailPath(fresh));
    // thumbnailReady only says that the file exists; the model then asks loadThumbnail for it and
    // swaps the pixmap when thumbnailLoaded arrives.
    QCOMPARE(m_source->loaded, QStringList{mediaThumbnailPath(fresh)});
    QImage thumb(160, 150, QImage::Format_ARGB32_Premultiplied);
    thumb.fill(Qt::blue);
    emit m_source->thumbnailLoaded(mediaThumbnailPath(fresh), thumb);
    // The centre pixel tells the two apart: the preview was made from a dark green still, the
    // thumbnail is blue.
    QCOMPARE(model.index(2).data(MediaThumbnailRole).value<QPixmap>().toImage().pixelColor(80, 75),
             QColor(Qt::blue));
}

void TestExamListModel::missingFileIsDownloadedOnce()
{
    ScriptedHttpServer server;
    QVERIFY(server.listen());
    // RestBuilder is shared, so it must point at the scripted server before the model starts a
    // download.
    QVERIFY(RestBuilder::instance().initialize(server.baseUrl()));
    const QByteArray bytes = [] {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::yellow);
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG");
        return out;
    }();
    server.setHandler([bytes](const RecordedRequest&) { return fileReply(bytes); });
    const QString relative = QStringLiteral("exam-dl/Image/u1/a.jpg");
    const QString target = resolveMediaFilePath(relative);
    // The target lies under the cache root and not in m_dir, so a copy from an earlier run may
    // still be there; it would hide whether this run downloaded anything.
    QFile::remove(target);

    CommonExamListModel model(nullptr, m_source);
    QSignalSpy ready(&model, &CommonExamListModel::thumbnailReady);
    model.setExamRecords({exam(QStringLiteral("e1"), {mediaItem(QStringLiteral("dl"), relative,
                                                                 QStringLiteral("storage/files/a.jpg"))})});
    // The model asks for the thumbnail by the resolved path, not the relative one of the record,
    // and does so even while the file is missing. The failure signal is what starts the download.
    QCOMPARE(m_source->requested, QStringList{target});
    emit m_source->thumbnailFailed(target);
    QTRY_COMPARE(m_source->requested.size(), 2);  // again, from the downloaded file
    QCOMPARE(m_source->requested.last(), target);
    QCOMPARE(server.requests().size(), 1);
    QVERIFY(QFileInfo::exists(target));
    // Nothing is reported while the item still has its retry; the outcome goes out only when it is
    // final.
    QCOMPARE(ready.size(), 0);

    // A second failure of the same item ends it, with no second download.
    QFile::remove(target);
    emit m_source->thumbnailFailed(target);
    QCOMPARE(ready.size(), 1);
    QCOMPARE(ready.first().at(0).toString(), QStringLiteral("dl"));
    QCOMPARE(ready.first().at(1).toBool(), false);
    // Gives a second request time to reach the server before they are counted.
    QTest::qWait(100);
    QCOMPARE(server.requests().size(), 1);
    QDir(AppSettings::instance().cacheRootPath() + QStringLiteral("/exam-dl")).removeRecursively();
}

void TestExamListModel::replacedFileDropsTheLoadedThumbnail()
{
    const QString a = m_dir.filePath(QStringLiteral("replaced/a.jpg"));
    QVERIFY(writeJpeg(a));
    QVERIFY(writeJpeg(mediaThumbnailPath(a), QSize(160, 120)));
    CommonExamListModel model(nullptr, m_source);
    QSignalSpy ready(&model, &CommonExamListModel::thumbnailReady);
    model.setExamRecords({exam(QStringLiteral("e1"), {mediaItem(QStringLiteral("a"), a)})});
    QCOMPARE(m_source->loaded.size(), 1);
    QVERIFY(writeJpeg(a, QSize(640, 480)));  // another size: another key
    QImage thumb(160, 150, QImage::Format_ARGB32_Premultiplied);
    thumb.fill(Qt::red);
    // The answer belongs to the file as it was when the load began. The file has since changed
    // from 320 by 240 to 640 by 480, so the model drops the image and reports nothing.
    emit m_source->thumbnailLoaded(mediaThumbnailPath(a), thumb);
    QCOMPARE(ready.size(), 0);
    QVERIFY(model.index(1).data(MediaThumbnailRole).value<QPixmap>().isNull());
}

void TestExamListModel::realServiceGivesThumbnails()
{
    // Service, source and model are destroyed in reverse order, so neither the model nor the
    // source outlives what it points to. Keep the declarations in this order.
    MediaThumbnailService service;
    ExamListThumbnailSourceFor<MediaThumbnailService> source(
        &service, [](const QString& path, const QString& orientation, const QSize& size) {
            return letterboxImage(loadOrientedImage(path, orientation), size);
        });
    const QString a = m_dir.filePath(QStringLiteral("real/a.jpg"));
    QVERIFY(writeJpeg(a, QSize(800, 600)));
    {
        QFile file(a);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // At 120 seconds the still is too old for a quick preview, so the single thumbnailReady
        // below comes from the service.
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime));
    }
    CommonExamListModel model(nullptr, &source);
    QSignalSpy ready(&model, &CommonExamListModel::thumbnailReady);
    model.setExamRecords({exam(QStringLiteral("e1"), {mediaItem(QStringLiteral("a"), a)})});
    QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 1, 10000);
    QCOMPARE(ready.first().at(1).toBool(), true);
    QVERIFY(QFileInfo::exists(mediaThumbnailPath(a)));
    const QPixmap pixmap = model.index(1).data(MediaThumbnailRole).value<QPixmap>();
    QCOMPARE(pixmap.size(), QSize(160, 150));
}

void TestExamListModel::registeredServiceServesEveryList()
{
    QVERIFY(!ExamListThumbnailSource::defaultSource());
    registerExamListThumbnailSource();
    QVERIFY(ExamListThumbnailSource::defaultSource());
    const QString a = m_dir.filePath(QStringLiteral("registered/a.jpg"));
    QVERIFY(writeJpeg(a, QSize(400, 300)));
    // The file was written just now and keeps its time, so unlike in the test above a quick
    // preview comes first and two signals are expected.
    CommonExamListModel model;  // no source given: the registered one
    QSignalSpy ready(&model, &CommonExamListModel::thumbnailReady);
    model.setExamRecords({exam(QStringLiteral("e1"), {mediaItem(QStringLiteral("a"), a)})});
    // The quick preview and then the service's thumbnail.
    QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 2, 10000);
    QCOMPARE(ready.at(0).at(1).toBool(), true);
    QCOMPARE(ready.at(1).at(1).toBool(), true);
    QVERIFY(QFileInfo::exists(mediaThumbnailPath(a)));
    QCOMPARE(model.index(1).data(MediaThumbnailRole).value<QPixmap>().size(), QSize(160, 150));
}

// Q_OBJECT sits in a .cpp file here, so the generated .moc file has to be included after the class
// for its slots to be found.
TESSARA_TEST_MAIN(TestExamListModel)
#include "test_exam_list_model.moc"
