#pragma once

#include <QBrush>
#include <QColor>
#include <QList>
#include <QPen>
#include <QRect>
#include <QWidget>

class QTimer;

// The microphone level as a row of rounded bars, one per level value. The
// idle animation (updateWaveform) scatters the bars around the current
// level; its timer is there for a host that wants it, the widget never
// starts it.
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
    void setLevelRange(double minimum, double maximum);

    const QList<double>& levels() const { return m_levels; }
    const QList<QRect>& bars() const { return m_bars; }
    double level() const { return m_level; }
    int sampleCount() const { return m_sampleCount; }
    int frameRate() const { return m_frameRate; }
    int barWidth() const { return m_barWidth; }
    int barSpacing() const { return m_barSpacing; }
    double levelMin() const { return m_levelMin; }
    double levelMax() const { return m_levelMax; }
    QColor waveColor() const { return m_waveColor; }
    QColor backgroundColor() const { return m_backgroundColor; }
    QTimer* updateTimer() const { return m_timer; }

public slots:
    void setLevels(const QList<qreal>& levels);
    void setLevel(double level);
    void updateWaveform();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void randomise();
    void layoutBars();

    QList<double> m_levels;
    QList<QRect> m_bars;
    QColor m_waveColor{0, 120, 215, 255};
    QColor m_backgroundColor{240, 240, 240, 255};
    QPen m_pen;
    QBrush m_brush;
    double m_level = 0.5;
    int m_sampleCount = 20;
    int m_frameRate = 30;
    int m_barWidth = 4;
    int m_barSpacing = 2;
    double m_levelMin = 0.1;
    double m_levelMax = 0.8;
    int m_width = 0;
    int m_height = 0;
    QTimer* m_timer = nullptr;
};
