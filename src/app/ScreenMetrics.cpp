/*
 * Answers size questions from one kept reading of the primary screen, which both the compact test
 * and the clamp go through.
 */
#include "app/ScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

constexpr int CompactWidthLimit = 1600;

}  // namespace

QSize primaryAvailableScreenSize()
{
    static const QSize size = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry().size() : QSize(1920, 1080);
    }();
    return size;
}

bool isCompactScreen()
{
    return primaryAvailableScreenSize().width() < CompactWidthLimit;
}

QSize clampToScreen(const QSize& size, double factor)
{
    const QSize area = primaryAvailableScreenSize();
    // With the fallback 1920 × 1080 and factor 0.92 the limits are 1766 × 993, cut from 1766.4 and
    // 993.6.
    const int maxWidth = static_cast<int>(area.width() * factor);
    const int maxHeight = static_cast<int>(area.height() * factor);
    return QSize(std::min(size.width(), maxWidth), std::min(size.height(), maxHeight));
}
