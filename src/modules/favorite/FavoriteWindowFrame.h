#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The frame the favourites window and the description editor share: a
// white rounded root view under a blue title bar with the logo, the title
// and the close button.
namespace favoritewindow {

// Builds the root view (with a vertical layout, the title bar already in
// it) as the only child of the window's own layout.
QWidget* buildFrame(QWidget* window, const QString& rootName, QLabel** titleLabel, QPushButton** closeButton);
// Frameless, movable, rounded 10 on all corners, shadow 30 black at 100.
template <typename Window>
void applyFrameStyle(Window* window);

}  // namespace favoritewindow

#include "app/CommonWidget.h"

template <typename Window>
void favoritewindow::applyFrameStyle(Window* window)
{
    window->setRoundedFrame(1, 10, 15, true);
    window->setMovable(true);
    if (RoundedWindow::RoundedWindowAgent* agent = window->roundedWindowAgent()) {
        agent->setShadowMode(1);
        agent->setShadowSize(30);
        agent->setShadowColor(QColor(0, 0, 0, 100));
    }
}
