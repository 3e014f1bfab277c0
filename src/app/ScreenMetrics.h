#pragma once

#include <QSize>

// The primary screen's available size as the program saw it when a widget
// first asked: read once per process and kept, so every window sized from
// it agrees even after the screen changes. 1920 × 1080 without a primary
// screen. Needs a QGuiApplication the first time.
QSize primaryAvailableScreenSize();

// Compact screens (available width below 1600 px) get the narrower layouts.
bool isCompactScreen();

// `size` limited to `factor` of the kept available size in each direction
// (integer part); a size already inside is returned unchanged.
QSize clampToScreen(const QSize& size, double factor = 0.92);
