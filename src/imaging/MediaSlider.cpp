/*
 * Makes a left click set the slider's value from the click position and tracks whether the button
 * is down.
 */
#include "imaging/MediaSlider.h"

#include <QMouseEvent>
#include <QStyle>

MediaSlider::MediaSlider(QWidget* parent) : MediaSlider(Qt::Horizontal, parent) {}

MediaSlider::MediaSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent)
{
    setEnabled(true);
    setAttribute(Qt::WA_MouseTracking, true);
}

void MediaSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        // Maps x linearly onto the range: x 50 on a 200 pixel wide slider from 0 to 100 gives 25.
        // The value is set before the signal, so slots already read the new one.
        const int value = QStyle::sliderValueFromPosition(minimum(), maximum(),
                                                          static_cast<int>(event->position().x()), width(), false);
        setValue(value);
        emit sliderPressed();
    }
    QSlider::mousePressEvent(event);
}

void MediaSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = false;
        emit sliderReleased();
    }
    QSlider::mouseReleaseEvent(event);
}
