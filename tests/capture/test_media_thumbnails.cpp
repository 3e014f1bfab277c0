// Thumbnails over real files: scaled JPEG decodes, EXIF-turned JPEGs, the
// orientation hint, a HEIC only libheif can read, video frames, the shared
// in-flight requests and the thumbnail files that must never be half
// written.
#include "CaptureTestImages.h"
#include "TestClips.h"
#include "modules/capture/HeifImageDecoder.h"
#include "modules/capture/MediaImageDecode.h"
#include "modules/capture/MediaThumbnailService.h"
#include "services/MediaPaths.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using capturetest::cameraLikeImage;
using capturetest::jpegBytes;
using capturetest::redCorner;
using capturetest::writeFile;

namespace {

// Holds every thread of a pool until released, so that requests queue.
class PoolBlocker
{
public:
    // Returns only once the blocking tasks sit on the threads: for a pool of 3 it starts three
    // tasks and then waits for three signals. A task started on the pool afterwards stays queued
    // until release().
    explicit PoolBlocker(QThreadPool* pool)
        : m_count(pool->maxThreadCount())
    {
        for (int i = 0; i < m_count; ++i)
            pool->start([this]() {
                // Signalled before blocking. The other way round the constructor would wait for
                // tasks that wait for the gate, and neither would go on.
                m_started.release();
                m_gate.acquire();
            });
        m_started.acquire(m_count);
    }
    ~PoolBlocker() { release(); }
    void release()
    {
        m_gate.release(m_count);
        // Zeroed so that the destructor, running after an explicit release(), frees nothing a
        // second time.
        m_count = 0;
    }

private:
    int m_count = 0;
    QSemaphore m_started;
    // Starts with nothing available, so each task blocks here until release() hands out one permit
    // per thread.
    QSemaphore m_gate;
};

// Writes beyond `bytes` fail in this process while it lives, as on a full disk.
class FileSizeLimit
{
public:
    // The limit holds for the whole process, pool threads included, and for any regular file they
    // write. Keep the scope down to the request under test.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // The default action of SIGXFSZ ends the process. Ignored, the oversized write returns an
        // error instead, which is the path the test wants to reach.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Lowers the soft limit and leaves the hard one alone, so the destructor can raise it
        // again without special rights.
        limit.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }
    bool isActive() const { return m_active; }

private:
    rlimit m_saved{};
    bool m_active = false;
};

}  // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// fills the rows that its namesake reads with QFETCH. They share one folder but mostly build their
// own service. A thumbnail left by one test would answer a later request for the same path, so a
// new test needs file names of its own.
class TestMediaThumbnails : public QObject
{
    Q_OBJECT

private:
    // Gives back an empty path when the file could not be written, so a caller can check the
    // fixture before it uses it.
    QString writeJpeg(const QString& name, const QImage& image)
    {
        const QString path = m_dir.filePath(name);
        return writeFile(path, jpegBytes(image)) ? path : QString();
    }

    // The thumbnail file of a request, or an empty path on thumbnailFailed.
    QString thumbnailOf(MediaThumbnailService& service, const QString& path, int kind,
                        const QString& orientation = QString())
    {
        // Both spies are attached before the request, so the answer cannot slip past them. The
        // wait below runs the event loop, which delivers it.
        QSignalSpy ready(&service, &MediaThumbnailService::thumbnailReady);
        QSignalSpy failed(&service, &MediaThumbnailService::thumbnailFailed);
        service.requestThumbnail(path, kind, orientation);
        // A timeout gets a text of its own. As an empty string it would look like thumbnailFailed
        // and let the tests that expect a failure pass.
        if (!QTest::qWaitFor([&]() { return ready.count() + failed.count() > 0; }, 10000))
            return QStringLiteral("<no answer>");
        if (!failed.isEmpty())
            return QString();
        // QCOMPARE leaves its function with a plain return, which does not compile in one that
        // returns a QString. Inside the lambda a mismatch still marks the test as failed, while
        // thumbnailOf goes on and returns the path.
        [&]() {
            QCOMPARE(ready.first().at(0).toString(), path);
        }();
        return ready.first().at(1).toString();
    }

private slots:
    // When this check fails, Qt Test skips the other tests, so they can rely on the folder being
    // there.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The decoded column is the size before the fit into 640 × 480, the saved one the size after
    // it. The rows expect the smallest eighth that covers the box on both sides: 4000 × 3000 at
    // 1/8 is 500 × 375, too small, so 2/8 gives 1000 × 750. For 400 × 300, 12/8 gives 600 × 450,
    // still short, and 13/8 gives 650 × 487.5, rounded up to 488.
    void scaledJpegDecode_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("decoded");
        QTest::addColumn<QSize>("saved");
        QTest::newRow("4000x3000 at 1/4") << QSize(4000, 3000) << QSize(1000, 750) << QSize(640, 480);
        // At 1/8 this would be 375 × 500, high enough but narrower than 640, so 2/8 is expected
        // here too. The fit is then bound by the height: 750 × 480 / 1000 = 360.
        QTest::newRow("3000x4000 at 1/4") << QSize(3000, 4000) << QSize(750, 1000) << QSize(360, 480);
        // 650 × 488 fitted into 640 × 480 keeps its aspect: 639 × 480.
        QTest::newRow("400x300 at 13/8") << QSize(400, 300) << QSize(650, 488) << QSize(639, 480);
        // The small picture is decoded at its own size, and the fit enlarges it to the height of
        // the box.
        QTest::newRow("100x100 at 1/1") << QSize(100, 100) << QSize(100, 100) << QSize(480, 480);
    }
    void scaledJpegDecode()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, decoded);
        QFETCH(QSize, saved);
        const QString path = writeJpeg(QStringLiteral("plain-%1x%2.jpg").arg(picture.width()).arg(picture.height()),
                                       cameraLikeImage(picture.width(), picture.height()));
        QVERIFY(!path.isEmpty());

        QSize decodedSize;
        const QImage fitted = decodeScaledJpeg(path, QSize(640, 480), &decodedSize);
        QCOMPARE(decodedSize, decoded);
        QCOMPARE(fitted.size(), saved);
        // An unturned test picture answers 0 and each clockwise quarter turn adds one: 1 after
        // 90°, 2 after 180°, 3 after a quarter turn to the left. This catches a wrong turn that
        // the size alone would not show.
        QCOMPARE(redCorner(fitted), 0);

        MediaThumbnailService service;
        const QString thumbnail = thumbnailOf(service, path, MediaKindImage);
        // The answered path has to be the one thumbnailPathFor() computes, because other code and
        // tests look the file up by that function.
        QCOMPARE(thumbnail, thumbnailPathFor(path));
        const QImage written(thumbnail);
        QCOMPARE(written.size(), saved);
        QCOMPARE(redCorner(written), 0);
    }

    void exifTurnedJpegComesOutUpright()
    {
        // Orientation 6: the stored picture is shown turned 90° clockwise.
        const QString path = m_dir.filePath(QStringLiteral("exif-6.jpg"));
        QVERIFY(writeFile(path, capturetest::withExifOrientation(jpegBytes(cameraLikeImage(800, 600)), 6)));
        // Checks the fixture first: if the reader did not see the inserted tag, the checks below
        // would say nothing about turning.
        QCOMPARE(QImageReader(path).transformation(), QImageIOHandler::TransformationRotate90);

        const QImage upright = loadOrientedImage(path, QString());
        QCOMPARE(upright.size(), QSize(600, 800));
        QCOMPARE(redCorner(upright), 1);

        MediaThumbnailService service;
        const QImage thumbnail(thumbnailOf(service, path, MediaKindImage));
        // The fit must use the turned size: 600 × 800 into 640 × 480 gives 360 × 480, while the
        // stored 800 × 600 would give 640 × 480.
        QCOMPARE(thumbnail.size(), QSize(360, 480));
        QCOMPARE(redCorner(thumbnail), 1);
    }

    // The rows fix when a hint counts: the picture is higher than wide, has no EXIF turn of its
    // own, and the text is landscape_left or landscape_right, whatever its case or outer spaces.
    // Left moves the red corner to 3, right to 1.
    void orientationHint_data()
    {
        QTest::addColumn<int>("exif");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("corner");
        QTest::newRow("portrait, left") << 0 << QSize(300, 400) << "Landscape_Left " << QSize(400, 300) << 3;
        QTest::newRow("portrait, right") << 0 << QSize(300, 400) << " landscape_right" << QSize(400, 300) << 1;
        QTest::newRow("portrait, other text") << 0 << QSize(300, 400) << "portrait" << QSize(300, 400) << 0;
        QTest::newRow("landscape never turned") << 0 << QSize(400, 300) << "landscape_left" << QSize(400, 300) << 0;
        // A turned square keeps its size, so the corner is what proves that nothing was turned.
        QTest::newRow("square never turned") << 0 << QSize(300, 300) << "landscape_left" << QSize(300, 300) << 0;
        // Orientation 3 (turned 180°) is the file's own: the hint is not applied.
        QTest::newRow("exif orientation wins") << 3 << QSize(300, 400) << "Landscape_Left " << QSize(300, 400)
                                               << 2;
    }
    void orientationHint()
    {
        QFETCH(int, exif);
        QFETCH(QSize, picture);
        QFETCH(QString, hint);
        QFETCH(QSize, size);
        QFETCH(int, corner);
        QByteArray bytes = jpegBytes(cameraLikeImage(picture.width(), picture.height()));
        // Zero stands for a file without an EXIF orientation, so the bytes stay as they were
        // encoded.
        if (exif)
            bytes = capturetest::withExifOrientation(bytes, exif);
        // One file per row: with a shared name, a later row would be answered with the thumbnail
        // of an earlier one.
        const QString path = m_dir.filePath(QStringLiteral("hint-%1.jpg").arg(QTest::currentDataTag()));
        QVERIFY(writeFile(path, bytes));
        const QImage image = loadOrientedImage(path, hint);
        QCOMPARE(image.size(), size);
        QCOMPARE(redCorner(image), corner);

        // The thumbnail takes the same road (the hint forces the full decode).
        MediaThumbnailService service;
        const QImage thumbnail(thumbnailOf(service, path, MediaKindImage, hint));
        QVERIFY(!thumbnail.isNull());
        // Compares the shape and not the size, since the thumbnail is scaled: a 400 × 300 result
        // becomes 640 × 480, still wider than high.
        QCOMPARE(thumbnail.width() > thumbnail.height(), size.width() > size.height());
        QCOMPARE(redCorner(thumbnail), corner);
    }

    void unusableJpegsFail_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = jpegBytes(cameraLikeImage(64, 48));
        // Cut from a good JPEG, so the start is genuine and the length is what makes it unusable.
        QTest::newRow("under 100 bytes") << good.left(99);
        // One side is 9 pixels and the other 200, here and in the next row, so each side is shown
        // to be enough for a refusal.
        QTest::newRow("9 pixels wide") << jpegBytes(cameraLikeImage(9, 200));
        QTest::newRow("9 pixels high") << jpegBytes(cameraLikeImage(200, 9));
        QTest::newRow("not a jpeg") << QByteArray(4096, 'x');
        // A corrupt header claiming 65000 × 65000: even at 1/8 the decode
        // would need 264 MB, above the image reader's limit.
        QTest::newRow("huge header") << capturetest::withFrameSize(good, 65000, 65000);
    }
    void unusableJpegsFail()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(bytes.size() > 0);
        const QString path = m_dir.filePath(QStringLiteral("bad-%1.jpg").arg(QTest::currentDataTag()));
        QVERIFY(writeFile(path, bytes));
        // Starts as a valid size, so the isEmpty() check below proves that a failed decode resets
        // it.
        QSize decoded(1, 1);
        QVERIFY(decodeScaledJpeg(path, QSize(640, 480), &decoded).isNull());
        QVERIFY(decoded.isEmpty());
        MediaThumbnailService service;
        // An empty string means that thumbnailFailed arrived; a request without an answer would
        // give another text.
        QCOMPARE(thumbnailOf(service, path, MediaKindImage), QString());
        QVERIFY(!QFile::exists(thumbnailPathFor(path)));
    }

    // Decode sizes are held to the image reader's allocation limit.
    void decodesAboveTheAllocationLimitFail()
    {
        const QString jpeg = writeJpeg(QStringLiteral("limit.jpg"), cameraLikeImage(4000, 3000));
        const int saved = QImageReader::allocationLimit();
        QVERIFY(saved > 0);
        // Ties the "huge header" row of unusableJpegsFail to the current limit. The product is
        // 264,062,500 bytes, about 251.8 × 1024 × 1024, so this holds for limits up to 251.
        QVERIFY(qint64(8125) * 8125 * 4 > qint64(saved) * 1024 * 1024);
        // Both files must decode under the normal limit first, so that the null images further
        // down can be put down to the lowered one.
        QVERIFY(!decodeScaledJpeg(jpeg, QSize(640, 480)).isNull());
        QVERIFY(!decodeHeifImage(QStringLiteral(CAPTURE_TEST_HEIC)).isNull());
        // The 1000 × 750 decode needs 3 MB, the 600 × 800 HEIC about 1.9 MB.
        QImageReader::setAllocationLimit(1);
        const QImage overJpeg = decodeScaledJpeg(jpeg, QSize(640, 480));
        const QImage overHeif = decodeHeifImage(QStringLiteral(CAPTURE_TEST_HEIC));
        // Restored before the results are checked. A failing QVERIFY leaves the function at once,
        // and the limit of 1 MB would then stay in force for the tests that follow.
        QImageReader::setAllocationLimit(saved);
        QVERIFY(overJpeg.isNull());
        QVERIFY(overHeif.isNull());
    }

    void heicOnlyLibheifCanRead()
    {
        const QString source = QStringLiteral(CAPTURE_TEST_HEIC);
        QVERIFY2(QFile::exists(source), qPrintable(source));
        const QString path = m_dir.filePath(QStringLiteral("still.HEIC"));
        // QFile::copy does not overwrite, so a file of that name has to go first. The result is
        // ignored because normally there is none.
        QFile::remove(path);
        QVERIFY(QFile::copy(source, path));
        // The reader cannot read it, so the image comes from libheif.
        QVERIFY(QImageReader(path).read().isNull());

        const QImage image = loadOrientedImage(path, QString());
        QCOMPARE(image.size(), QSize(600, 800));
        QCOMPARE(redCorner(image), 0);
        // Without an orientation of its own, the hint turns the portrait.
        const QImage turned = loadOrientedImage(path, QStringLiteral("landscape_left"));
        // The 600 × 800 picture turned to the left becomes 800 × 600, and its red corner moves
        // from 0 to 3.
        QCOMPARE(turned.size(), QSize(800, 600));
        QCOMPARE(redCorner(turned), 3);

        MediaThumbnailService service;
        const QImage thumbnail(thumbnailOf(service, path, MediaKindImage));
        QCOMPARE(thumbnail.size(), QSize(360, 480));
        QCOMPARE(redCorner(thumbnail), 0);
    }

    void brokenHeicFails()
    {
        const QString path = m_dir.filePath(QStringLiteral("broken.heic"));
        QFile source(QStringLiteral(CAPTURE_TEST_HEIC));
        QVERIFY(source.open(QIODevice::ReadOnly));
        // Keeps the first 200 bytes, so the file exists and begins like a HEIC but its content is
        // cut off.
        QVERIFY(writeFile(path, source.readAll().left(200)));
        QVERIFY(loadOrientedImage(path, QString()).isNull());
        QVERIFY(decodeHeifImage(m_dir.filePath(QStringLiteral("missing.heic"))).isNull());
    }

    void videoThumbnailIsItsFirstFrame()
    {
        const QString clip = m_dir.filePath(QStringLiteral("clip.mp4"));
        mediatest::ClipFormat format;
        format.frames = 10;
        QString error;
        QVERIFY2(mediatest::writeClip(clip, format, &error), qPrintable(error));
        MediaThumbnailService service;
        const QImage thumbnail(thumbnailOf(service, clip, MediaKindVideo));
        QCOMPARE(thumbnail.size(), QSize(640, 480));
        // Rules out a blank frame of one colour, which would have the expected size too.
        QVERIFY(mediatest::isNonUniform(thumbnail));
    }

    // Runs before the test function, so note.wav and fake.mp4 need not exist yet; the rows hold
    // just their paths.
    void unsupportedRequestsFail_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind");
        QTest::newRow("audio") << m_dir.filePath("note.wav") << int(MediaKindAudio);
        // In a full run scaledJpegDecode has already left this picture and its thumbnail behind,
        // so the kind alone has to make the request fail.
        QTest::newRow("unknown kind") << m_dir.filePath("plain-400x300.jpg") << 5;
        QTest::newRow("empty path") << QString() << int(MediaKindImage);
        QTest::newRow("missing file") << m_dir.filePath("missing.jpg") << int(MediaKindImage);
        QTest::newRow("video that is not one") << m_dir.filePath("fake.mp4") << int(MediaKindVideo);
    }
    void unsupportedRequestsFail()
    {
        QFETCH(QString, path);
        QFETCH(int, kind);
        QVERIFY(writeFile(m_dir.filePath("note.wav"), QByteArray(2048, '\0')));
        QVERIFY(writeFile(m_dir.filePath("fake.mp4"), QByteArray(2048, 'v')));
        MediaThumbnailService service;
        QSignalSpy failed(&service, &MediaThumbnailService::thumbnailFailed);
        QSignalSpy ready(&service, &MediaThumbnailService::thumbnailReady);
        service.requestThumbnail(path, kind, QString());
        QCOMPARE(failed.count(), 0);  // never from inside the call
        QVERIFY(failed.wait(10000));
        QCOMPARE(failed.first().at(0).toString(), path);
        QCOMPARE(ready.count(), 0);
        // A failed request leaves nothing behind: the same request runs again.
        service.requestThumbnail(path, kind, QString());
        // wait() returns true only for a signal that arrives after it was called, so the first
        // failure cannot satisfy it.
        QVERIFY(failed.wait(10000));
    }

    void existingThumbnailIsAnsweredAfterTheCallReturned()
    {
        const QString media = m_dir.filePath(QStringLiteral("gone.jpg"));
        // Puts a thumbnail in place for a picture that was never written. The answer can then come
        // from nothing but this file.
        QVERIFY(QImage(8, 8, QImage::Format_RGB32).save(thumbnailPathFor(media), "JPEG"));
        QVERIFY(!QFile::exists(media));
        MediaThumbnailService service;
        QSignalSpy ready(&service, &MediaThumbnailService::thumbnailReady);
        service.requestThumbnail(media, MediaKindImage, QString());
        QCOMPARE(ready.count(), 0);
        QVERIFY(ready.wait(5000));
        QCOMPARE(ready.first().at(1).toString(), thumbnailPathFor(media));
        // No task was started: the existing file was enough, although the answer still came
        // through the event loop.
        QCOMPARE(service.startedTaskCount(), 0);
    }

    void equalRequestsShareOneTask()
    {
        const QString path = writeJpeg(QStringLiteral("shared.jpg"), cameraLikeImage(1600, 1200));
        MediaThumbnailService service;
        // PoolBlocker takes up as many threads as this, so the requests below cannot start while
        // it lives.
        QCOMPARE(service.threadPool()->maxThreadCount(), 3);
        QSignalSpy ready(&service, &MediaThumbnailService::thumbnailReady);
        QSignalSpy failed(&service, &MediaThumbnailService::thumbnailFailed);
        {
            // With the pool held, the first request is still in flight when the second arrives. On
            // a free pool it might be finished by then, and the test would depend on timing.
            PoolBlocker blocker(service.threadPool());
            service.requestThumbnail(path, MediaKindImage, QStringLiteral("x"));
            service.requestThumbnail(path, MediaKindImage, QStringLiteral("x"));
            QCOMPARE(service.startedTaskCount(), 1);
            // Another orientation text is another request.
            service.requestThumbnail(path, MediaKindImage, QStringLiteral("X"));
            // The text is compared as written, so "x" and "X" are two requests, even though a
            // hint's case does not matter when it is applied. Tasks that are still queued count as
            // started.
            QCOMPARE(service.startedTaskCount(), 2);
        }
        QVERIFY(QTest::qWaitFor([&]() { return ready.count() >= 2; }, 10000));
        // Leaves time for a surplus answer to show up: three requests, two tasks, so exactly two
        // signals.
        QTest::qWait(50);
        QCOMPARE(ready.count(), 2);
        QCOMPARE(failed.count(), 0);
        // Both tasks wrote to the same thumbnail path, and the file there must still be a whole
        // picture.
        QCOMPARE(QImage(thumbnailPathFor(path)).size(), QSize(640, 480));
    }

    void inMemoryImages()
    {
        const QString path = writeJpeg(QStringLiteral("row.jpg"), cameraLikeImage(400, 300));
        MediaThumbnailService service;
        QSignalSpy loaded(&service, &MediaThumbnailService::thumbnailLoaded);
        service.requestThumbnailImage(path, QSize(100, 100), QString());
        service.requestThumbnailImage(QString(), QSize(100, 100), QString());
        service.requestThumbnailImage(m_dir.filePath("missing.jpg"), QSize(100, 100), QString());
        QCOMPARE(loaded.count(), 0);
        // Failures are answered with thumbnailLoaded as well, carrying a null image, so three
        // requests give three signals. Their order is not assumed; the path in each answer tells
        // which one it is.
        QVERIFY(QTest::qWaitFor([&]() { return loaded.count() == 3; }, 10000));
        for (const QList<QVariant>& answer : std::as_const(loaded)) {
            const QImage image = answer.at(1).value<QImage>();
            if (answer.at(0).toString() == path) {
                QCOMPARE(image.size(), QSize(100, 100));
                QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
                // Fitted 100 × 75, centred: 12 transparent lines above.
                QCOMPARE(qAlpha(image.pixel(50, 5)), 0);
                QCOMPARE(qAlpha(image.pixel(50, 50)), 255);
                QCOMPARE(qAlpha(image.pixel(50, 94)), 0);
            } else {
                QVERIFY(image.isNull());
            }
        }
    }

    void letterboxing()
    {
        QImage wide(200, 100, QImage::Format_RGB32);
        wide.fill(Qt::blue);
        const QImage boxed = letterboxImage(wide, QSize(50, 50));
        QCOMPARE(boxed.size(), QSize(50, 50));
        QCOMPARE(qAlpha(boxed.pixel(25, 5)), 0);
        QCOMPARE(QColor(boxed.pixel(25, 25)), QColor(Qt::blue));
        QVERIFY(letterboxImage(QImage(), QSize(10, 10)).isNull());
        // A default QSize is invalid, and like a null image it gives a null result.
        QVERIFY(letterboxImage(wide, QSize()).isNull());
    }

    // Files that differ only after a dot keep their own thumbnails.
    void thumbnailsNeverShareAFile()
    {
        QImage left = cameraLikeImage(400, 300);
        left.fill(QColor(0, 0, 255));
        QImage right = cameraLikeImage(400, 300);
        right.fill(QColor(0, 255, 0));
        // Both names shorten to "scan" if they are cut at the first dot, and pair.jpg and pair.mp4
        // below differ just in their ending.
        const QString leftPath = writeJpeg(QStringLiteral("scan.left.jpg"), left);
        const QString rightPath = writeJpeg(QStringLiteral("scan.right.jpg"), right);
        const QString still = writeJpeg(QStringLiteral("pair.jpg"), left);
        const QString clip = m_dir.filePath(QStringLiteral("pair.mp4"));
        mediatest::ClipFormat format;
        format.frames = 5;
        QVERIFY(mediatest::writeClip(clip, format));

        MediaThumbnailService service;
        const QImage leftThumb(thumbnailOf(service, leftPath, MediaKindImage));
        const QImage rightThumb(thumbnailOf(service, rightPath, MediaKindImage));
        // The middle of a 640 × 480 thumbnail. Above 200 instead of exactly 255 leaves room for
        // the losses of JPEG.
        QVERIFY(qBlue(leftThumb.pixel(320, 240)) > 200);
        QVERIFY(qGreen(rightThumb.pixel(320, 240)) > 200);
        const QString stillThumb = thumbnailOf(service, still, MediaKindImage);
        const QString clipThumb = thumbnailOf(service, clip, MediaKindVideo);
        QVERIFY(stillThumb != clipThumb);
        // Read after the clip's thumbnail was made, so a clip that had overwritten the picture's
        // file would show here.
        QVERIFY(qBlue(QImage(stillThumb).pixel(320, 240)) > 200);
        QVERIFY(mediatest::isNonUniform(QImage(clipThumb)));
    }

    // A write that fails half way (here: a full disk) leaves no file under
    // the thumbnail's name, so the next request makes a whole one.
    void failedWriteLeavesNoBrokenThumbnail()
    {
        // A folder of its own, so that the listing below holds nothing from other tests.
        const QString folder = m_dir.filePath(QStringLiteral("full"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/big.jpg");
        QVERIFY(writeFile(path, jpegBytes(cameraLikeImage(1600, 1200, 3))));
        MediaThumbnailService service;
        {
            // Set after the source was written, since big.jpg must be complete. The block ends
            // before the second request, which needs the normal limit back.
            FileSizeLimit limit(4096);
            QVERIFY(limit.isActive());
            QCOMPARE(thumbnailOf(service, path, MediaKindImage), QString());
        }
        QVERIFY(!QFile::exists(thumbnailPathFor(path)));
        // Looks at the whole folder and not just at the thumbnail's name, so a partly written file
        // left under another visible name is found too.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("big.jpg")});

        // Asks the same service again, which shows that the failure was not remembered as an
        // answer.
        const QString thumbnail = thumbnailOf(service, path, MediaKindImage);
        QCOMPARE(thumbnail, thumbnailPathFor(path));
        QCOMPARE(QImage(thumbnail).size(), QSize(640, 480));
    }

private:
    // Removed with all its files when the test object is destroyed.
    QTemporaryDir m_dir;
};

TESSARA_TEST_MAIN(TestMediaThumbnails)
#include "test_media_thumbnails.moc"
