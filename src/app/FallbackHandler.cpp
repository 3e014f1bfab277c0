#include "app/FallbackHandler.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QRegion>
#include <QWindow>

namespace RoundedWindow {

// A child on top of the window that paints the edge shade and lets every
// mouse event through. It keeps itself over the window's other children.
class EdgeShade : public QWidget
{
public:
    explicit EdgeShade(QWidget* window)
        : QWidget(window)
    {
        setObjectName(QStringLiteral("roundedWindowEdgeShade"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        window->installEventFilter(this);
        setGeometry(window->rect());
        raise();
    }

    void setLook(const QColor& color, int width, int radius)
    {
        m_color = color;
        m_width = width;
        m_radius = radius;
        setGeometry(parentWidget()->rect());
        raise();
        update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget()) {
            if (event->type() == QEvent::Resize)
                setGeometry(parentWidget()->rect());
            else if (event->type() == QEvent::ChildAdded)
                QMetaObject::invokeMethod(this, &QWidget::raise, Qt::QueuedConnection);
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        // Strongest at the edge, fading inwards.
        for (int i = 0; i < m_width; ++i) {
            QColor color = m_color;
            color.setAlphaF(m_color.alphaF() * (m_width - i) / m_width);
            painter.setPen(QPen(color, 1.0));
            const QRectF ring = QRectF(rect()).adjusted(i + 0.5, i + 0.5, -i - 0.5, -i - 0.5);
            const qreal radius = qMax<qreal>(0.0, m_radius - i);
            painter.drawRoundedRect(ring, radius, radius, Qt::AbsoluteSize);
        }
    }

private:
    QColor m_color;
    int m_width = 1;
    int m_radius = 0;
};

FallbackHandler::~FallbackHandler()
{
    if (m_attached && m_widget)
        setWindowMask(QRegion());
    delete m_shade;
}

bool FallbackHandler::setup(QWidget* widget)
{
    if (!widget || m_attached)
        return false;
    m_widget = widget;
    m_attached = true;
    return true;
}

void FallbackHandler::cleanup()
{
    if (!m_attached)
        return;
    if (m_widget)
        setWindowMask(QRegion());
    delete m_shade;
    m_attached = false;
}

void FallbackHandler::applyStyle(const RoundedWindowStyle& style)
{
    if (!m_attached || !m_widget)
        return;
    m_style = style;
    updateMask();
}

void FallbackHandler::updateGeometry()
{
    if (!m_attached || !m_widget)
        return;
    updateMask();
}

int FallbackHandler::maskRadius(const RoundedWindowStyle& style)
{
    return style.cornerStyle == 2 ? style.cornerRadius / 2 : style.cornerRadius;
}

void FallbackHandler::updateMask()
{
    const bool rounded = roundingApplies() && m_style.cornerStyle != 0;
    if (rounded) {
        const qreal radius = maskRadius(m_style);
        QPainterPath path;
        path.addRoundedRect(QRectF(m_widget->rect()), radius, radius, Qt::AbsoluteSize);
        const QPolygon polygon = path.toFillPolygon(QTransform()).toPolygon();
        setWindowMask(QRegion(polygon, Qt::OddEvenFill));
    } else {
        setWindowMask(QRegion());
    }
    updateShade(rounded);
}

void FallbackHandler::setWindowMask(const QRegion& region)
{
    if (region.isEmpty())
        m_widget->clearMask();
    else
        m_widget->setMask(region);
    // QWidget hands a mask to the native window only while it counts the
    // window as created, and only when the mask differs from the one it
    // recorded. setWindowFlags on a window that was shown once takes back
    // the "created" state but keeps the native window, shape and all, so
    // the widget's record and the shape the window system cuts with part
    // ways (a maximised window stays cut to the size it had when it was
    // first shown). The native window gets the mask here too.
    if (QWindow* window = m_widget->windowHandle()) {
        if (window->mask() != region)
            window->setMask(region);
    }
}

void FallbackHandler::updateShade(bool rounded)
{
    // No shade without a shadow, nor while a maximized or full-screen
    // window is shown without its frame.
    if (m_style.shadowMode == 0 || !roundingApplies()) {
        delete m_shade;
        return;
    }
    if (!m_shade) {
        m_shade = new EdgeShade(m_widget);
        m_shade->show();
    }
    const int width = qBound(1, m_style.shadowSize / 10, 3);
    m_shade->setLook(m_style.shadowColor, width, rounded ? maskRadius(m_style) : 0);
}

}  // namespace RoundedWindow
