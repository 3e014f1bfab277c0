#pragma once

#include <QAbstractButton>

// The on/off switch of the preferences: a rounded track, blue when on and
// grey when off, with a white knob on the right when on, on the left when
// off. Checkable; clicks, the space key and setChecked work as on any button.
class PrefToggleSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit PrefToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
