#pragma once

#include <QSlider>

// The position bar of the video players: a left click jumps straight to the
// clicked value (a plain slider moves one page towards it), and the handle
// can be dragged on at once.
class MediaSlider : public QSlider
{
    Q_OBJECT
public:
    explicit MediaSlider(QWidget* parent = nullptr);
    explicit MediaSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    bool isPressed() const { return m_pressed; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};
