#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

class QTimer;

// The microphone level as a row of bars: the most recent samples, newest on
// the right, scaled into a level range; redrawn at a fixed frame rate.
class AudioWaveWidget : public QWidget
{
    Q_OBJECT
public:
    explicit AudioWaveWidget(QWidget* parent = nullptr);

    void setBackgroundColor(const QColor& color);
    void setWaveColor(const QColor& color);
    void setSampleCount(int count);
    void setFrameRate(int framesPerSecond);
    void setBarWidth(int width);
    void setBarSpacing(int spacing);
    void setLevelRange(qreal minimum, qreal maximum);

    const QList<qreal>& samples() const { return m_samples; }
    qreal level() const { return m_level; }
    int sampleCount() const { return m_sampleCount; }
    int redrawIntervalMs() const;

public slots:
    // Keeps the newest sample-count values.
    void setSamples(const QList<qreal>& samples);
    // Clamped to 0..1.
    void setLevel(qreal level);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* m_redraw = nullptr;
    QColor m_background = Qt::transparent;
    QColor m_wave = Qt::black;
    QList<qreal> m_samples;
    qreal m_level = 0.0;
    int m_sampleCount = 80;
    int m_barWidth = 2;
    int m_barSpacing = 3;
    qreal m_minLevel = 0.0;
    qreal m_maxLevel = 1.0;
};
