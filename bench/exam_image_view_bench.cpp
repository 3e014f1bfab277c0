// Opening a still in the exam image viewer: showMediaItem to imageReady for
// a 4000 × 3000 JPEG and a HEIC of that size, with the longest stall of the
// GUI thread meanwhile (a 5 ms timer notes its gaps), so a decode on the GUI
// thread would show. Prints its figures; never fails.
#include "CaptureTestImages.h"
#include "exam_views/ExamImageViewer.h"
#include "imaging/GraphicsImageCanvas.h"
#include "modules/capture/ExamViewerDecoration.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// A negative openMs marks an open that failed or ran out of time; report tests for it.
struct Run
{
    double openMs = -1;
    double stallMs = 0;
};

// Shows one file and waits for imageReady, a failed load or the time limit, whichever comes first.
// The number n gives each open within a report its own item id, though the path stays the same.
Run openOnce(ExamImageViewer& viewer, const QString& path, int n)
{
    CommonExamListMediaItem item;
    item.itemId = QStringLiteral("bench-%1").arg(n);
    item.localPath = path;
    QEventLoop loop;
    bool ready = false;
    bool failed = false;
    const auto readyConnection = QObject::connect(&viewer, &ExamImageViewer::imageReady, &loop, [&] {
        ready = true;
        loop.quit();
    });
    const auto failConnection = QObject::connect(&viewer, &ExamImageViewer::imageLoadFinished, &loop, [&](bool ok) {
        // A successful finish is ignored here, because the measured time runs on to imageReady.
        if (!ok) {
            failed = true;
            loop.quit();
        }
    });
    QElapsedTimer tick;
    double stall = 0;
    QTimer ticker;
    ticker.setInterval(5);
    // Each timeout notes the time since the previous one, so even an idle thread shows about 5 ms.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        stall = std::max(stall, double(tick.nsecsElapsed()) / 1e6);
        tick.restart();
    });
    // The limit for a load that sends neither signal; ready then stays false and the result is -1.
    // With the loop as context, the timer cannot reach it after this function returns.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    // Not restarted after showMediaItem, so the first timeout measures from before the call: after
    // a call of 40 ms it reports at least 40 ms.
    tick.start();
    ticker.start();
    clock.start();
    viewer.showMediaItem(item);
    // The call itself counts as a stall too.
    stall = std::max(stall, double(tick.nsecsElapsed()) / 1e6);
    // Either signal may already have come inside showMediaItem. A quit() before exec() has no
    // effect, so entering the loop then would wait for the 30 s limit.
    if (!ready && !failed)
        loop.exec();
    const double elapsed = double(clock.nsecsElapsed()) / 1e6;
    ticker.stop();
    // The viewer lives on, while both handlers hold references to locals of this call.
    QObject::disconnect(readyConnection);
    QObject::disconnect(failConnection);
    return Run{ready ? elapsed : -1, stall};
}

// Opens the file seven times and drops the first. The median of the remaining six is index 3, the
// upper middle value. One failed open, even the first, ends the report without figures.
void report(const char* label, ExamImageViewer& viewer, const QString& path)
{
    QList<double> opens;
    double worstStall = 0;
    for (int i = 0; i < 7; ++i) {
        const Run run = openOnce(viewer, path, i);
        if (run.openMs < 0) {
            std::printf("%-5s could not be opened\n", label);
            return;
        }
        if (i == 0)
            continue;  // the first run warms the pools and the decoder
        opens.append(run.openMs);
        worstStall = std::max(worstStall, run.stallMs);
    }
    std::sort(opens.begin(), opens.end());
    std::printf("%-5s showMediaItem -> imageReady: median %.1f ms, min %.1f, max %.1f (6 runs); "
                "longest GUI-thread gap %.1f ms\n",
                label, opens.at(opens.size() / 2), opens.first(), opens.last(), worstStall);
}

}  // namespace

int main(int argc, char** argv)
{
    // Set before the QApplication, which reads it when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerExamViewerServices();
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QImage picture = capturetest::cameraLikeImage(4000, 3000);
    const QString jpeg = dir.filePath(QStringLiteral("still.jpg"));
    capturetest::writeFile(jpeg, capturetest::jpegBytes(picture));

    QString heic;
    const QString encoder = QStandardPaths::findExecutable(QStringLiteral("heif-enc"));
    if (!encoder.isEmpty()) {
        const QString png = dir.filePath(QStringLiteral("still.png"));
        picture.save(png);
        heic = dir.filePath(QStringLiteral("still.heic"));
        QProcess::execute(encoder, {QStringLiteral("-q"), QStringLiteral("80"), png, QStringLiteral("-o"), heic});
        // The presence of the output file decides whether HEIC is measured, not the encoder's exit
        // code.
        if (!QFileInfo::exists(heic))
            heic.clear();
    }

    // Declared after dir, so it is destroyed before the picture files are removed.
    ExamImageViewer viewer;
    viewer.resize(1280, 800);
    viewer.show();
    std::printf("exam image viewer, 4000 x 3000, viewer 1280 x 800, pool of %d threads\n",
                ExamImageViewer::threadPool()->maxThreadCount());
    report("JPEG", viewer, jpeg);
    if (heic.isEmpty())
        std::printf("HEIC  not measured: heif-enc is missing\n");
    else
        report("HEIC", viewer, heic);
    // Background loads are let finish before the viewer, the files and the application go. The
    // pool wait has no limit, the canvas wait one of 10 seconds.
    viewer.clear();
    ExamImageViewer::threadPool()->waitForDone();
    GraphicsImageCanvas::waitForImageLoads(10000);
    return 0;
}
