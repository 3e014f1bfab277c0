/*
 * Turns a list of sample values into a row of painted bars. The setters store colours, sizes and
 * the level range with their limits applied, while setSamples and setLevel also start a repeating
 * timer whose ticks request a repaint. paintEvent then reads the stored values and gives each
 * sample slot a fixed place across the widget.
 */
#include "modules/preferences/AudioWaveWidget.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

AudioWaveWidget::AudioWaveWidget(QWidget* parent)
    : QWidget(parent)
    , m_redraw(new QTimer(this))
{
    connect(m_redraw, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    setFrameRate(30);
}

void AudioWaveWidget::setBackgroundColor(const QColor& color)
{
    m_background = color;
    update();
}

void AudioWaveWidget::setWaveColor(const QColor& color)
{
    m_wave = color;
    update();
}

void AudioWaveWidget::setSampleCount(int count)
{
    m_sampleCount = qMax(1, count);
    // Drops the oldest values from the front, so the newest ones survive a smaller count.
    while (m_samples.size() > m_sampleCount)
        m_samples.removeFirst();
    update();
}

void AudioWaveWidget::setFrameRate(int framesPerSecond)
{
    // Whole milliseconds: 30 frames per second gives 1000 / 30 = 33.
    m_redraw->setInterval(1000 / qMax(1, framesPerSecond));
}

int AudioWaveWidget::redrawIntervalMs() const
{
    return m_redraw->interval();
}

void AudioWaveWidget::setBarWidth(int width)
{
    m_barWidth = qMax(1, width);
    update();
}

void AudioWaveWidget::setBarSpacing(int spacing)
{
    m_barSpacing = qMax(0, spacing);
    update();
}

void AudioWaveWidget::setLevelRange(qreal minimum, qreal maximum)
{
    m_minLevel = qMin(minimum, maximum);
    m_maxLevel = qMax(minimum, maximum);
    update();
}

void AudioWaveWidget::setSamples(const QList<qreal>& samples)
{
    m_samples = samples.mid(qMax<qsizetype>(0, samples.size() - m_sampleCount));
    if (!m_redraw->isActive())
        m_redraw->start();
}

void AudioWaveWidget::setLevel(qreal level)
{
    m_level = qBound<qreal>(0.0, level, 1.0);
    if (!m_redraw->isActive())
        m_redraw->start();
}

void AudioWaveWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_background.alpha() > 0)
        painter.fillRect(rect(), m_background);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_wave);
    const int step = m_barWidth + m_barSpacing;
    const qreal mid = height() / 2.0;
    // The lower bound keeps the division below defined when both ends of the range are equal.
    const qreal span = qMax<qreal>(1e-6, m_maxLevel - m_minLevel);
    // A flat line of minimum bars when there is nothing to show.
    for (int i = 0; i < m_sampleCount; ++i) {
        const int x = i * step;
        if (x + m_barWidth > width())
            break;
        // Right-aligns the samples: with 3 samples and 80 slots, slot 77 gives index 0 and slot 79
        // index 2, while the slots before them get a negative index and count as silence.
        const qsizetype index = m_samples.size() - m_sampleCount + i;
        const qreal sample = index >= 0 ? std::abs(m_samples.at(index)) : 0.0;
        const qreal scaled = qBound<qreal>(0.0, (sample - m_minLevel) / span, 1.0);
        const qreal half = qMax<qreal>(1.0, scaled * mid);
        painter.drawRect(QRectF(x, mid - half, m_barWidth, 2 * half));
    }
}
