/*
 * Keeps the unscaled picture and derives the shown pixmap from it again whenever the source, the
 * label's size or its screen changes, so repeated resizing loses no detail.
 */
#include "imaging/RatioPixmapLabel.h"

#include <QEvent>
#include <QtMath>

AspectRatioPixmapLabel::AspectRatioPixmapLabel(QWidget* parent) : QLabel(parent)
{
    setScaledContents(false);
    setMinimumSize(0, 0);
    setAlignment(Qt::AlignCenter);
}

void AspectRatioPixmapLabel::setSourcePixmap(const QPixmap& pixmap)
{
    m_source = pixmap;
    updateScaledPixmap();
}

void AspectRatioPixmapLabel::updateScaledPixmap()
{
    if (m_source.isNull()) {
        clear();
        return;
    }
    const QRect contents = contentsRect();
    if (contents.width() <= 0 || contents.height() <= 0)
        return;
    // The target is in device pixels and the result is tagged with the ratio: a 100x50 area at
    // ratio 1.5 is scaled for 150x75 pixels but still occupies 100x50.
    const qreal ratio = qMax(devicePixelRatioF(), 1.0);
    const QSize target(qCeil(contents.width() * ratio), qCeil(contents.height() * ratio));
    QPixmap scaled = m_source.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    setPixmap(scaled);
}

void AspectRatioPixmapLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    updateScaledPixmap();
}

bool AspectRatioPixmapLabel::event(QEvent* event)
{
    const bool handled = QLabel::event(event);
    if (event->type() == QEvent::ScreenChangeInternal)
        updateScaledPixmap();
    return handled;
}
