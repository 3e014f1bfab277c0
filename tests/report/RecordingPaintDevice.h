/*
 * Stands in for a real paint target and remembers what QPainter asked for instead of drawing it.
 * The device hands its one engine to QPainter, which reports changed state first and then issues
 * draw calls. The engine maps these through the last transform it was told and appends the results
 * to public lists. Tests read the lists after painting, directly or through the lookup helpers.
 * Nothing clears the lists, so a fresh record needs a fresh device.
 */
#pragma once

#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRectF>
#include <QString>
#include <QTransform>

// A paint device that keeps what was painted, in device coordinates: every
// text run with its baseline position and pixel size, every image's target
// rectangle, every filled rectangle with its brush colour.
class RecordingPaintEngine : public QPaintEngine
{
public:
    struct Text
    {
        QString text;
        QPointF position;
        int pixelSize = 0;
        bool bold = false;
        double width = 0;  // the run's advance, in device coordinates
    };
    struct Rect
    {
        QRectF rect;
        QColor brush;
    };

    RecordingPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    // Draw calls carry geometry but no state, so state is copied here, each part when its dirty
    // flag is set; the other parts keep their last value.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
        if (state.state() & QPaintEngine::DirtyFont)
            m_font = state.font();
        if (state.state() & QPaintEngine::DirtyBrush)
            m_brush = state.brush();
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        // The vertical scale turns the font size into device pixels: a 10 pixel font under a scale
        // of 2 is stored as 20. The font must be set in pixels, because QFont::pixelSize() is -1
        // for one set in points.
        const double scale = m_transform.m22();
        texts.append({item.text(), m_transform.map(p), int(std::lround(item.font().pixelSize() * scale)),
                      item.font().bold(), QFontMetricsF(item.font()).horizontalAdvance(item.text()) * m_transform.m11()});
    }
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
        images.append(m_transform.mapRect(r));
    }
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override
    {
        images.append(m_transform.mapRect(r));
    }
    void drawRects(const QRectF* rects, int count) override
    {
        // An invalid QColor marks a rectangle drawn without a brush, so it cannot pass for a
        // filled one.
        for (int i = 0; i < count; ++i)
            this->rects.append({m_transform.mapRect(rects[i]), m_brush.style() == Qt::NoBrush ? QColor() : m_brush.color()});
    }
    void drawRects(const QRect* rects, int count) override
    {
        // Goes through the QRectF overload, which keeps mapping and colour in one place.
        for (int i = 0; i < count; ++i)
            drawRects(std::array<QRectF, 1>{QRectF(rects[i])}.data(), 1);
    }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawLines(const QLineF*, int) override {}

    // The runs whose baseline lies inside `area`, left to right, joined.
    QString textIn(const QRectF& area) const
    {
        QList<Text> inside;
        for (const Text& t : texts) {
            if (area.contains(t.position))
                inside.append(t);
        }
        std::sort(inside.begin(), inside.end(), [](const Text& a, const Text& b) { return a.position.x() < b.position.x(); });
        QString joined;
        for (const Text& t : inside)
            joined += t.text;
        return joined;
    }
    QString allText() const
    {
        QString joined;
        for (const Text& t : texts)
            joined += t.text + QLatin1Char('\n');
        return joined;
    }
    // Matches the whole run, not a part of it, and returns the first hit or null. The pointer goes
    // into texts and holds until that list changes.
    const Text* find(const QString& text) const
    {
        for (const Text& t : texts) {
            if (t.text == text)
                return &t;
        }
        return nullptr;
    }

    QList<Text> texts;
    QList<QRectF> images;
    QList<Rect> rects;

private:
    QTransform m_transform;
    QFont m_font;
    QBrush m_brush;
};

class RecordingPaintDevice : public QPaintDevice
{
public:
    explicit RecordingPaintDevice(QSize size) : m_size(size) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    RecordingPaintEngine& engine() const { return m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        // At 72 dots per inch a dot is 25.4 / 72 mm, here in integers: 1191 * 254 / 720 gives 420.
        case PdmWidthMM: return m_size.width() * 254 / 720;
        case PdmHeightMM: return m_size.height() * 254 / 720;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 72;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    QSize m_size;
    // paintEngine() is const but must return a pointer the painter can write through.
    mutable RecordingPaintEngine m_engine;
};
