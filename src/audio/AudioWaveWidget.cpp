/*
 * Draws a row of rounded, vertically centred bars from a list of levels. Levels arrive through
 * setLevels, or are scattered around one volume by randomise; painting maps them into the level
 * range and takes the horizontal positions from layoutBars. Setters that change the geometry must
 * therefore rerun layoutBars before the repaint.
 */
#include "audio/AudioWaveWidget.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// NaN needs its own test: it fails every comparison, and std::min(1.0, NaN) would return 1.0, a
// full level.
double unitBound(double value)
{
    if (std::isnan(value) || value <= 0.0)
        return 0.0;
    return std::min(1.0, value);
}

}  // namespace

AudioWaveWidget::AudioWaveWidget(QWidget* parent)
    : QWidget(parent)
{
    m_levels = QList<double>(m_sampleCount, 0.0);
    m_bars = QList<QRect>(m_sampleCount);
    randomise();
    m_pen = QPen(m_waveColor, 1);
    m_brush = QBrush(m_waveColor);
    m_timer = new QTimer(this);
    // Whole milliseconds: 30 frames per second give 1000 / 30 = 33.
    m_timer->setInterval(1000 / m_frameRate);
    connect(m_timer, &QTimer::timeout, this, &AudioWaveWidget::updateWaveform);
    layoutBars();
}

void AudioWaveWidget::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

void AudioWaveWidget::setWaveColor(const QColor& color)
{
    m_waveColor = color;
    m_pen.setColor(color);
    m_brush = QBrush(color);
    update();
}

void AudioWaveWidget::setSampleCount(int count)
{
    if (count <= 0 || count == m_sampleCount)
        return;
    m_sampleCount = count;
    m_levels.resize(count, 0.0);
    m_bars.resize(count);
    randomise();
    layoutBars();
    update();
}

void AudioWaveWidget::setFrameRate(int framesPerSecond)
{
    if (framesPerSecond <= 0 || framesPerSecond == m_frameRate)
        return;
    m_frameRate = framesPerSecond;
    if (m_timer)
        m_timer->setInterval(1000 / framesPerSecond);
}

void AudioWaveWidget::setBarWidth(int width)
{
    if (width <= 0 || width == m_barWidth)
        return;
    m_barWidth = width;
    layoutBars();
    update();
}

void AudioWaveWidget::setBarSpacing(int spacing)
{
    if (spacing < 0 || spacing == m_barSpacing)
        return;
    m_barSpacing = spacing;
    layoutBars();
    update();
}

void AudioWaveWidget::setLevelRange(double minimum, double maximum)
{
    double low = unitBound(minimum);
    double high = unitBound(maximum);
    // Reversed bounds are accepted, so (0.8, 0.1) becomes 0.1 to 0.8 and the span used in painting
    // can't be negative.
    if (low > high)
        std::swap(low, high);
    m_levelMin = low;
    m_levelMax = high;
    update();
}

void AudioWaveWidget::setLevels(const QList<qreal>& levels)
{
    // Fits the input to the bar count: 64 levels for 80 bars leave the last 16 at zero, and
    // surplus levels are cut off.
    m_levels = levels.mid(0, m_sampleCount);
    m_levels.resize(m_sampleCount, 0.0);
    update();
}

void AudioWaveWidget::setLevel(double level)
{
    m_level = unitBound(level);
    update();
}

void AudioWaveWidget::updateWaveform()
{
    randomise();
    update();
}

void AudioWaveWidget::randomise()
{
    for (double& value : m_levels) {
        const int k = int(QRandomGenerator::global()->bounded(100));
        // Gives between half and just under the full volume: at 0.5, k = 0 yields 0.25 and k = 99
        // yields 0.4975.
        value = std::clamp(m_level * (0.5 + 0.5 * k / 100.0), 0.0, 1.0);
    }
}

void AudioWaveWidget::layoutBars()
{
    m_bars.resize(m_sampleCount);
    for (int i = 0; i < m_sampleCount; ++i)
        m_bars[i] = QRect(i * (m_barWidth + m_barSpacing), 0, m_barWidth, m_height);
}

void AudioWaveWidget::resizeEvent(QResizeEvent* event)
{
    m_width = event->size().width();
    m_height = event->size().height();
    layoutBars();
    QWidget::resizeEvent(event);
}

void AudioWaveWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), m_backgroundColor);
    if (m_levels.isEmpty() || m_bars.isEmpty())
        return;
    painter.setPen(m_pen);
    painter.setBrush(m_brush);
    const int count = std::min<qsizetype>(m_sampleCount, std::min(m_levels.size(), m_bars.size()));
    for (int i = 0; i < count; ++i) {
        // With height 30, range 0.1 to 1.0 and level 0.5, h is 30 * 0.55 = 16.5 and the bar starts
        // at 6.75.
        const double h = m_height * (m_levelMin + (m_levelMax - m_levelMin) * m_levels[i]);
        const QRect& bar = m_bars[i];
        painter.drawRoundedRect(QRectF(bar.x(), (m_height - h) / 2.0, bar.width(), h), 2, 2);
    }
}
