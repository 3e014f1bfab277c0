// Thumbnails of camera stills: the scaled TurboJPEG decode plus the final
// scale against Qt's full decode plus a smooth scale, side by side on the
// same 4000 × 3000 JPEGs, and 60 stills through the thumbnail service's
// 3 threads. Prints its figures; never fails.
#include "CaptureTestImages.h"
#include "modules/capture/MediaImageDecode.h"
#include "modules/capture/MediaThumbnailService.h"
#include "services/MediaPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// Sorts its own copy, so the caller's order stays. An even count gives the upper of the two middle
// values: of 20 samples, the 11th smallest. An empty list gives 0.
double medianOf(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    const int distinct = 4;
    const int stills = 60;
    // The target has the 4:3 shape of the 4000 × 3000 sources, so keeping the aspect ratio fills
    // it exactly; the size check in the loop below relies on that.
    const QSize target(640, 480);
    QStringList sources;
    for (int i = 0; i < distinct; ++i) {
        const QString path = dir.filePath(QStringLiteral("source-%1.jpg").arg(i));
        capturetest::writeFile(path, capturetest::jpegBytes(capturetest::cameraLikeImage(4000, 3000, quint32(i + 1)), 92));
        sources.append(path);
    }
    std::printf("thumbnail_bench: %d distinct 4000x3000 JPEGs, %lld KB each on average\n", distinct,
                qlonglong(QFileInfo(sources.first()).size() / 1024));

    // Side by side, alternating, so both paths see the same cache state.
    QList<double> turbo;
    QList<double> qt;
    const int rounds = 5;
    for (int round = 0; round < rounds; ++round) {
        // Five rounds over four files give 20 samples for each path, and both timings include
        // opening and reading the file.
        for (const QString& path : std::as_const(sources)) {
            QElapsedTimer timer;
            timer.start();
            const QImage fast = decodeScaledJpeg(path, target);
            turbo.append(timer.nsecsElapsed() / 1e6);
            timer.restart();
            const QImage full = QImage(path).scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            qt.append(timer.nsecsElapsed() / 1e6);
            // A failed decode that leaves a null image has size 0 × 0 and is caught here too;
            // times for different output sizes could not be compared.
            if (fast.size() != target || full.size() != target) {
                std::printf("thumbnail_bench: unexpected sizes %dx%d / %dx%d\n", fast.width(), fast.height(),
                            full.width(), full.height());
                return 1;
            }
        }
    }
    // The final scale alone, from the 1/4 decode.
    QList<double> finalScale;
    {
        QSize decoded;
        decodeScaledJpeg(sources.first(), target, &decoded);
        // Only the size matters here, so Qt's full decode is shrunk to what the scaled decode
        // reported, outside the timing: a quarter of 4000 × 3000 is 1000 × 750.
        const QImage quarter = QImage(sources.first()).scaled(decoded);
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer timer;
            timer.start();
            const QImage scaled = quarter.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            finalScale.append(timer.nsecsElapsed() / 1e6);
        }
        std::printf("  final smooth scale %dx%d -> 640x480 alone: %.1f ms\n", decoded.width(), decoded.height(),
                    medianOf(finalScale));
    }
    const double turboMs = medianOf(turbo);
    const double qtMs = medianOf(qt);
    std::printf("  one still, median of %lld: TurboJPEG scaled decode + scale %.1f ms, Qt full decode + smooth "
                "scale %.1f ms, %.1fx faster (goal >= 5x)\n",
                qlonglong(turbo.size()), turboMs, qtMs, qtMs / turboMs);

    // 60 stills through the service, its own pool of 3 threads, answers on
    // this thread; files written as in the exam lists.
    QStringList media;
    for (int i = 0; i < stills; ++i) {
        const QString path = dir.filePath(QStringLiteral("still-%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        // Each source is copied 15 times, every copy under a path of its own and before the wall
        // clock starts; still-05, for example, is a copy of source-1.
        QFile::copy(sources.at(i % distinct), path);
        media.append(path);
    }
    MediaThumbnailService service;
    int answered = 0;
    int failed = 0;
    QEventLoop loop;
    // With loop as the context object, both handlers run on this thread, so the counters need no
    // lock. Each counts its own answer before comparing, so whichever answer is the 60th ends the
    // loop, for example after 58 ready and 2 failed.
    QObject::connect(&service, &MediaThumbnailService::thumbnailReady, &loop, [&]() {
        if (++answered + failed == stills)
            loop.quit();
    });
    QObject::connect(&service, &MediaThumbnailService::thumbnailFailed, &loop, [&]() {
        if (answered + ++failed == stills)
            loop.quit();
    });
    QElapsedTimer wall;
    wall.start();
    for (const QString& path : std::as_const(media))
        service.requestThumbnail(path, MediaKindImage, QString());
    // Ends the wait after 60 s if answers are still missing; the written and failed counts then
    // add up to less than 60.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    const double wallMs = wall.nsecsElapsed() / 1e6;
    std::printf("  %d stills through the service (%d threads): %.0f ms, %d written, %d failed (goal <= 1000 ms)\n",
                stills, service.threadPool()->maxThreadCount(), wallMs, answered, failed);
    return 0;
}
