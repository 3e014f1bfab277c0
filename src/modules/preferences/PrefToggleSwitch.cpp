/*
 * Draws a two-state switch on top of the checkable behaviour of QAbstractButton. The base class
 * handles input and state, a change of state asks for a repaint, and paintEvent reads isChecked().
 */
#include "modules/preferences/PrefToggleSwitch.h"

#include <QPainter>

namespace {
constexpr int kWidth = 44;
constexpr int kHeight = 24;
constexpr int kKnob = 20;
}  // namespace

PrefToggleSwitch::PrefToggleSwitch(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(kWidth, kHeight);
    connect(this, &QAbstractButton::toggled, this, qOverload<>(&QWidget::update));
}

QSize PrefToggleSwitch::sizeHint() const
{
    return {kWidth, kHeight};
}

QSize PrefToggleSwitch::minimumSizeHint() const
{
    return {kWidth, kHeight};
}

void PrefToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track(0.5, 0.5, width() - 1, height() - 1);
    painter.setBrush(isChecked() ? QColor(49, 133, 199) : QColor(204, 204, 204));
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    painter.setBrush(Qt::white);
    // With a width of 44 the knob spans 22 to 42 when on and 2 to 22 when off, which leaves 2 px
    // at the outer edge.
    const qreal x = isChecked() ? width() - 22 : 2;
    const qreal y = (height() - kKnob) / 2.0;
    painter.drawEllipse(QRectF(x, y, kKnob, kKnob));
}
