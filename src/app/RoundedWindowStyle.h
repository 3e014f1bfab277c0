#pragma once

#include <QColor>

// How a frameless top-level window is framed: its corners and its shadow.
// Copied whole between a window's agent and its platform handler.
struct RoundedWindowStyle
{
    // 0 square corners, 1 rounded, 2 small rounded (half the radius where a
    // handler draws the corners itself); handlers that only test for 0 treat
    // other values as rounded.
    int cornerStyle = 1;
    // Device-independent pixels.
    int cornerRadius = 12;
    // Corners that get rounded: 1 top-left, 2 top-right, 4 bottom-left, 8 bottom-right.
    int roundedCorners = 15;
    // 0 none, 1 the window system's shadow, 2 the class drop shadow kept on.
    int shadowMode = 1;
    int shadowSize = 10;
    QColor shadowColor = QColor(0, 0, 0, 80);
    bool keepRoundedWhenMaximized = false;
    bool keepRoundedWhenFullScreen = false;

    bool operator==(const RoundedWindowStyle& other) const = default;
};
