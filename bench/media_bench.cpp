// Media layer figures: open to first painted picture on a 1920 × 1080, 25 fps
// stream with a key frame a second (the camera simulator's full-HD clip);
// paints under a slow painter (pictures are dropped, never queued); the time
// of a video thumbnail. Prints its figures; not a test.
#include "TestClips.h"
#include "media/LivePlayer.h"
#include "media/MediaPlayer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

// Installed as an event filter on a player, it sees each paint before the player handles it, so
// counts and times mark the start of a paint. Its sleep blocks the GUI thread, which makes every
// paint slower without changing the player.
class PaintWatch : public QObject
{
public:
    int paints = 0;
    qint64 firstPaintMs = -1;
    int slowMs = 0;
    // Borrowed, and may stay null: paints are then counted but the first one is not timed.
    QElapsedTimer* clock = nullptr;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (firstPaintMs < 0 && clock)
                firstPaintMs = clock->elapsed();
            if (slowMs > 0)
                QThread::msleep(slowMs);
        }
        // False passes the event on, so the player still paints.
        return false;
    }
};

// Pumps the event loop until the condition holds or the time is up. The condition is tested once
// more at the end, so one met during the last pass still counts. With a condition that is never
// true it serves as a pause that keeps events running.
bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString bin = QCoreApplication::applicationDirPath();
    QProcess camera;
    camera.setProgram(bin + "/CameraSim");
    camera.setArguments({"--rtsp-port", "0", "--snap-port", "0", "--cgi-port", "0", "--clip",
                         bin + "/camera_sim/clip_1920x1080.h264"});
    // The simulator's errors go straight to the bench's stderr, leaving its stdout for the JSON
    // line read below.
    camera.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    camera.start();
    if (!camera.waitForStarted(5000)) {
        std::fprintf(stderr, "CameraSim did not start\n");
        return 1;
    }
    // Data may arrive in pieces, so this loops until a whole line is there. If the simulator exits
    // or stays silent for 10 s, the parse below gives an empty address and the bench stops.
    while (!camera.canReadLine() && camera.waitForReadyRead(10000)) {}
    const QString url = QJsonDocument::fromJson(camera.readLine()).object().value("rtspUrl").toString();
    if (url.isEmpty()) {
        std::fprintf(stderr, "CameraSim did not report ready\n");
        return 1;
    }

    std::printf("live stream 1920x1080, 25 fps, key frame a second: %s\n", qPrintable(url));
    QList<qint64> opens;
    for (int run = 0; run < 5; ++run) {
        media::LivePlayer player;
        player.resize(960, 540);
        player.show();
        PaintWatch watch;
        QElapsedTimer clock;
        watch.clock = &clock;
        bool ok = false;
        QObject::connect(&player, &media::LivePlayer::onOpenSuccess, [&] { ok = true; });
        // Handles the events pending from show() before the filter goes on, so that they are not
        // counted as paints of the stream.
        QCoreApplication::processEvents();
        player.installEventFilter(&watch);
        watch.paints = 0;
        watch.firstPaintMs = -1;
        clock.start();
        player.open(url);
        // Both are needed, as a paint can also come before the stream has opened.
        waitFor([&] { return ok && watch.firstPaintMs >= 0 && watch.paints > 0; }, 10000);
        // The paint that follows the first picture.
        const int before = watch.paints;
        waitFor([&] { return watch.paints > before; }, 2000);
        const qint64 shown = clock.elapsed();
        opens << shown;
        std::printf("  run %d: open to first painted picture %lld ms\n", run + 1, shown);
        player.close();
    }
    // Sorted, index 5 / 2 = 2 is the third of five runs, the median, and the last is the slowest.
    std::sort(opens.begin(), opens.end());
    std::printf("open to first painted picture: median %lld ms, worst %lld ms (limit 1500 ms)\n",
                opens[opens.size() / 2], opens.last());

    // A picture comes every 40 ms at 25 fps. Sleeps of 60 and 150 ms allow at most about 16 and 6
    // paints a second, so the painter must fall behind; 0 is the baseline.
    for (int slow : {0, 60, 150}) {
        media::LivePlayer player;
        player.resize(960, 540);
        player.show();
        bool ok = false;
        QObject::connect(&player, &media::LivePlayer::onOpenSuccess, [&] { ok = true; });
        player.open(url);
        waitFor([&] { return ok; }, 10000);
        PaintWatch watch;
        watch.slowMs = slow;
        player.installEventFilter(&watch);
        QElapsedTimer t;
        t.start();
        waitFor([] { return false; }, 4000);
        // Measured rather than taken as 4 s, because a slow paint can overrun the pause.
        const double seconds = t.elapsed() / 1000.0;
        const int paints = watch.paints;
        player.close();
        // A backlog of queued pictures would keep painting after the close.
        watch.paints = 0;
        // Left-over paints are only delivered, and so counted, while events are processed.
        waitFor([] { return false; }, 300);
        std::printf("paint taking %3d ms: %.1f paints/s over %.1f s, %d paints after close\n", slow,
                    paints / seconds, seconds, watch.paints);
    }
    // Stopped before the thumbnails are timed, so it does not compete for the processor.
    camera.terminate();
    camera.waitForFinished(3000);

    QTemporaryDir dir;
    mediatest::ClipFormat format;
    format.width = 1920;
    format.height = 1080;
    format.frames = 75;
    format.keyInterval = 25;
    const QString clip = dir.filePath("fullhd.mp4");
    if (!mediatest::writeClip(clip, format)) {
        std::fprintf(stderr, "could not write the thumbnail clip\n");
        return 1;
    }
    QList<qint64> thumbs;
    for (int i = 0; i < 10; ++i) {
        QElapsedTimer t;
        t.start();
        const QImage image = media::MediaPlayer::extractThumbnailToImage(clip, 0, 0);
        thumbs << t.elapsed();
        // A failed extraction gives a null image of size 0 x 0, which is reported here; its time
        // stays in the figures.
        if (image.size() != QSize(1920, 1080))
            std::printf("  thumbnail %d has the wrong size\n", i);
    }
    // With ten values, index 10 / 2 = 5 is the sixth smallest, the upper of the two middle ones.
    std::sort(thumbs.begin(), thumbs.end());
    std::printf("video thumbnail 1920x1080: median %lld ms, worst %lld ms (limit 100 ms)\n",
                thumbs[thumbs.size() / 2], thumbs.last());
    return 0;
}
