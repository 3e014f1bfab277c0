// The annotation canvas with a 24-megapixel camera still (6000 x 4000):
//   - time from setImage to imageReady,
//   - the longest stretch the GUI thread was busy during that load (the
//     largest gap between ticks of a 1 ms timer, counting the setImage call
//     and the applying of the scaled picture),
//   - renderAnnotatedImage of that picture with 200 annotations.
// Runs offscreen; prints the figures of each run and their median.
#include "imaging/AnnotationData.h"
#include "imaging/DrawingTool.h"
#include "imaging/GraphicsImageCanvas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Computes each pixel from its coordinates alone, so each run and each machine loads the same
// picture. The channels wrap at 256: pixel (10, 2) gets red 72, green 6 and blue 40, the last from
// (10 ^ 2) * 5.
QImage cameraStill(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // Format_RGB32 keeps a pixel in one 32-bit QRgb, so a row can be written through this
        // pointer.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 7 + y) & 255, (y * 3) & 255, ((x ^ y) * 5) & 255);
    }
    return image;
}

// Cycles through the eight tools, 25 annotations of each. Points are fractions that start between
// 0.05 and 0.95 and are capped at 0.99.
AnnotationDataList twoHundredAnnotations()
{
    const int tools[] = {DrawingTool::Arrow,   DrawingTool::Rectangle, DrawingTool::Ellipse, DrawingTool::Line,
                         DrawingTool::Measure, DrawingTool::Pencil,    DrawingTool::Angle,   DrawingTool::Text};
    AnnotationDataList list;
    for (int i = 0; i < 200; ++i) {
        AnnotationData r;
        r.tool = tools[i % 8];
        r.color = QColor::fromHsv((i * 37) % 360, 220, 230);
        r.penWidth = 3.0 / 800;
        // The fractional parts of multiples of two irrational numbers scatter the start points
        // evenly without a random generator. For i = 1 this gives x = 0.606 and y = 0.423.
        const double x = 0.05 + 0.9 * ((i * 0.6180339887) - int(i * 0.6180339887));
        const double y = 0.05 + 0.9 * ((i * 0.4142135623) - int(i * 0.4142135623));
        if (r.tool == DrawingTool::Pencil) {
            r.pointSize = 3.0 / 800;
            // A stroke of 60 points, each 0.001 further right and zigzagging over seven heights.
            // From a start beyond x = 0.931 its last points pile up at the 0.99 cap.
            for (int k = 0; k < 60; ++k)
                r.points.append(QPointF(std::min(0.99, x + k * 0.001), std::min(0.99, y + (k % 7) * 0.002)));
        } else if (r.tool == DrawingTool::Angle) {
            r.points = {QPointF(x, y), QPointF(std::min(0.99, x + 0.08), y), QPointF(x, std::min(0.99, y + 0.07))};
        } else if (r.tool == DrawingTool::Text) {
            r.text = QString("Note %1").arg(i);
            r.penWidth = 0;
            r.fontSize = 14.0 / 533;
            r.points = {QPointF(x, y)};
        } else {
            r.points = {QPointF(x, y), QPointF(std::min(0.99, x + 0.07), std::min(0.99, y + 0.05))};
        }
        list.append(r);
    }
    return list;
}

// Sorts its own copy, so the caller's run order stays. Five runs give the third smallest; an even
// count would give the upper of the two middle values.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform plugin when constructed. A value
    // already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QWidget parent;
    parent.resize(1280, 800);
    auto* canvas = new GraphicsImageCanvas(&parent);
    parent.show();

    const QImage still = cameraStill(6000, 4000);
    const int runs = 5;
    std::vector<double> readyMs, busyMs, renderMs;

    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        qint64 lastTick = 0;
        qint64 longest = 0;
        // -1 in started and ready means "not yet"; the tick handler counts gaps only between the
        // two moments.
        qint64 started = -1;
        qint64 ready = -1;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        tick.setInterval(1);
        // Ticks arrive through the GUI thread's event loop, so work on that thread delays them and
        // widens the gap. An idle thread still shows about 1 ms, the interval itself.
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            if (started >= 0 && ready < 0)
                longest = std::max(longest, now - lastTick);
            lastTick = now;
        });
        QEventLoop loop;
        QObject::connect(canvas, &GraphicsImageCanvas::imageReady, &loop, [&] {
            ready = clock.nsecsElapsed();
            // The stretch that ends in imageReady has to be added here, as the tick handler stops
            // counting once ready is set.
            longest = std::max(longest, ready - lastTick);
            loop.quit();
        });
        tick.start();
        // The load starts 50 ms into the running loop, when the ticker is already going. Being
        // inside the loop also lets quit() work if imageReady comes during the setImage call
        // itself. Resetting lastTick first makes the next gap begin with that call: if it blocks
        // for 12 ms, the gap is at least 12 ms.
        QTimer::singleShot(50, &loop, [&] {
            lastTick = clock.nsecsElapsed();
            started = lastTick;
            canvas->setImage(still);
        });
        loop.exec();
        tick.stop();
        // The canvas outlives the run, while the handler holds references to this run's locals.
        QObject::disconnect(canvas, &GraphicsImageCanvas::imageReady, &loop, nullptr);
        readyMs.push_back((ready - started) / 1e6);
        busyMs.push_back(longest / 1e6);

        canvas->setAnnotations(twoHundredAnnotations());
        QElapsedTimer renderClock;
        renderClock.start();
        const QImage rendered = canvas->renderAnnotatedImage();
        renderMs.push_back(renderClock.nsecsElapsed() / 1e6);
        std::printf("run %d: setImage -> imageReady %.1f ms (shown at %dx%d), longest GUI busy stretch %.1f ms, "
                    "renderAnnotatedImage (%dx%d, %lld items) %.1f ms\n",
                    run + 1, readyMs.back(), canvas->width(), canvas->height(), busyMs.back(), rendered.width(),
                    rendered.height(),
                    static_cast<long long>(canvas->annotations().size()), renderMs.back());
        // Comes after the printf, which still reads the canvas size and the annotation count.
        canvas->clearCanvas();
    }
    std::printf("median over %d runs: setImage -> imageReady %.1f ms; longest GUI busy stretch %.1f ms; "
                "renderAnnotatedImage with 200 items %.1f ms\n",
                runs, median(readyMs), median(busyMs), median(renderMs));
    return 0;
}
