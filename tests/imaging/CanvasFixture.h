#pragma once

#include "imaging/GraphicsImageCanvas.h"
#include "imaging/GraphicsImageScene.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>

namespace imaging_test {

// A picture with something in every region, so that a wrong offset or a
// lost pixel shows.
inline QImage patternImage(int width, int height, QRgb tint = qRgb(40, 90, 160))
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 255 / std::max(1, width - 1) + qRed(tint)) % 256,
                           (y * 255 / std::max(1, height - 1) + qGreen(tint)) % 256, qBlue(tint));
    }
    return image;
}

inline QImage solidImage(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// A shown parent of the given size holding a canvas, as the exam viewer
// holds one.
struct CanvasHost
{
    std::unique_ptr<QWidget> parent;
    GraphicsImageCanvas* canvas = nullptr;

    explicit CanvasHost(QSize size)
    {
        parent = std::make_unique<QWidget>();
        parent->setFixedSize(size);
        canvas = new GraphicsImageCanvas(parent.get());
        parent->show();
        if (!QTest::qWaitForWindowExposed(parent.get()))
            qWarning("canvas window was not exposed");
    }

    // Loads the picture and waits for it to be shown.
    bool load(const QImage& image)
    {
        QSignalSpy ready(canvas, &GraphicsImageCanvas::imageReady);
        canvas->setImage(image);
        return ready.wait(5000) || ready.count() > 0;
    }

    GraphicsImageScene* scene() const { return canvas->imageScene(); }

    QPoint viewPoint(const QPointF& scenePoint) const { return canvas->mapFromScene(scenePoint); }
    void press(const QPointF& p, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(canvas->viewport(), button, Qt::NoModifier, viewPoint(p));
    }
    void move(const QPointF& p) { QTest::mouseMove(canvas->viewport(), viewPoint(p)); }
    void release(const QPointF& p, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(canvas->viewport(), button, Qt::NoModifier, viewPoint(p));
    }
    // Press, move through the points and release at the last one.
    void drag(const QPointF& from, const QList<QPointF>& through)
    {
        press(from);
        for (const QPointF& p : through)
            move(p);
        release(through.isEmpty() ? from : through.last());
    }
    void drawShape(DrawingTool tool, const QPointF& from, const QPointF& to)
    {
        canvas->setDrawingTool(tool);
        drag(from, {to});
    }

    template <typename T>
    QList<T*> itemsOf() const
    {
        QList<T*> found;
        for (QGraphicsItem* item : scene()->items(Qt::AscendingOrder)) {
            if (auto* t = dynamic_cast<T*>(item))
                found.append(t);
        }
        return found;
    }
};

}  // namespace imaging_test
