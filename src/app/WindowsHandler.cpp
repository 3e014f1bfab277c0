/*
 * Shapes a native window's corners and shadow through the effects object, by one of two routes.
 * Where a corner preference is supported, composition is on and the call succeeds, the system does
 * the rounding; otherwise the window is clipped to a region built here. applyStyle stores the
 * style, and the handler's own event filter reuses it after a resize or state change. Nothing is
 * applied before setup succeeds.
 */
#include "app/WindowsHandler.h"

#include "platform/WindowFrameEffects.h"

#include <QEvent>
#include <QTimer>

namespace RoundedWindow {

using platform::WindowFrameEffects;

WindowsHandler::WindowsHandler(WindowFrameEffects& effects)
    : m_effects(effects)
    , m_guard(new QObject(this))
{
}

WindowsHandler::~WindowsHandler()
{
    cleanup();
    // A resize timer still pending then finds its guard null and touches nothing.
    delete m_guard;
}

quintptr WindowsHandler::handle() const
{
    return m_widget ? quintptr(m_widget->winId()) : 0;
}

bool WindowsHandler::setup(QWidget* widget)
{
    if (!widget || m_attached)
        return false;
    m_widget = widget;
    // winId() creates the native window on demand; if it gives 0, one more try is made with the
    // widget marked as native.
    if (widget->winId() == 0) {
        widget->setAttribute(Qt::WA_NativeWindow);
        if (widget->winId() == 0)
            return false;
    }
    widget->installEventFilter(this);
    m_attached = true;
    return true;
}

void WindowsHandler::cleanup()
{
    if (!m_attached)
        return;
    // Cleared first, so that the destructor's call does nothing after an earlier cleanup.
    m_attached = false;
    if (!m_widget)
        return;
    const quintptr window = handle();
    if (m_forcedClassShadow) {
        if (m_effects.isWindow(window))
            m_effects.setClassDropShadow(window, false);
        m_forcedClassShadow = false;
    }
    m_widget->removeEventFilter(this);
    // The corner preference stays with the window; only the region goes.
    m_effects.setWindowRegion(window, QRegion());
    m_widget = nullptr;
}

void WindowsHandler::applyStyle(const RoundedWindowStyle& style)
{
    if (!m_attached || !m_widget)
        return;
    m_style = style;
    applyCornerPreference();
    const quintptr window = handle();
    // The flag remembers that mode 2 is in force, so this block acts on entering and leaving the
    // mode and not at each applyStyle.
    if (m_style.shadowMode == 2 && !m_forcedClassShadow) {
        if (m_effects.isWindow(window))
            m_effects.setClassDropShadow(window, true);
        if (m_effects.isCompositionEnabled())
            m_effects.extendFrameForShadow(window, true);
        m_forcedClassShadow = true;
    } else if (m_style.shadowMode != 2 && m_forcedClassShadow) {
        if (m_effects.isWindow(window))
            m_effects.setClassDropShadow(window, false);
        m_forcedClassShadow = false;
    }
}

void WindowsHandler::updateGeometry()
{
    if (m_attached && m_widget)
        applyCornerPreference();
}

bool WindowsHandler::eventFilter(QObject* watched, QEvent* event)
{
    if (m_attached && m_widget && watched == m_widget) {
        if (event->type() == QEvent::Resize) {
            // A clipping region has a fixed pixel size and must be rebuilt after a resize. cleanup
            // may run within the 10 ms, so the timer tests the members again.
            const QPointer<QObject> guard = m_guard;
            QTimer::singleShot(10, [this, guard]() {
                if (guard && m_attached && m_widget)
                    applyCornerPreference();
            });
        } else if (event->type() == QEvent::WindowStateChange) {
            applyCornerPreference();
        }
    }
    return false;
}

void WindowsHandler::applyCornerPreference()
{
    if (!m_widget)
        return;
    const quintptr window = handle();
    if (window == 0 || !m_effects.isWindow(window))
        return;
    if (!m_effects.supportsCornerPreference()) {
        applyRegionFallback();
        return;
    }
    // When rounding does not apply, the style counts as 0, square. A cornerStyle other than 0, 1
    // or 2 leaves the system default.
    const int effective = roundingApplies() ? m_style.cornerStyle : 0;
    WindowFrameEffects::CornerPreference preference = WindowFrameEffects::CornerPreference::Default;
    switch (effective) {
    case 0: preference = WindowFrameEffects::CornerPreference::DoNotRound; break;
    case 1: preference = WindowFrameEffects::CornerPreference::Round; break;
    case 2: preference = WindowFrameEffects::CornerPreference::RoundSmall; break;
    default: break;
    }
    if (m_effects.isCompositionEnabled() && m_effects.setCornerPreference(window, preference)) {
        m_effects.setSystemShadow(window, m_style.shadowMode == 1);
        return;
    }
    applyRegionFallback();
}

void WindowsHandler::applyRegionFallback()
{
    const quintptr window = handle();
    if (!m_effects.isWindow(window))
        return;
    if (roundingApplies() && m_style.cornerStyle != 0) {
        const QRect rect = m_effects.nativeWindowRect(window);
        // Without an area there is nothing to clip; the earlier region and shadow stay.
        if (rect.width() <= 0 || rect.height() <= 0)
            return;
        // Turns the device-independent radius into device pixels: 10 at scale 1.25 gives 12.5, cut
        // to 12. A scale of 0 or less counts as 1.
        const qreal scale = m_effects.dpiScale(window);
        const int radius = int(m_style.cornerRadius * (scale > 0 ? scale : 1.0));
        const QRegion region = buildCornerRegion(rect.width(), rect.height(), radius, m_style.roundedCorners);
        if (!region.isEmpty())
            m_effects.setWindowRegion(window, region);
    } else {
        m_effects.setWindowRegion(window, QRegion());
    }
    m_effects.setClassDropShadow(window, m_style.shadowMode == 1 || m_style.shadowMode == 2);
}

// Starts from the full rectangle and rounds only the corners in the mask. For 100 × 60, radius 10
// and mask 15 the rectangle grows to 101 × 61; the bottom-right corner then has its square at (91,
// 51) and its circle, 20 across, at (81, 41).
QRegion WindowsHandler::buildCornerRegion(int width, int height, int radius, int cornerMask)
{
    if (width <= 0 || height <= 0)
        return {};
    const int d = 2 * radius;
    int w = width;
    int h = height;
    int mask = cornerMask;
    if (cornerMask == 15) {
        ++w;
        ++h;
    }
    QRegion region(0, 0, w, h);
    if (radius <= 0)
        return region;
    struct Corner
    {
        int bit;
        QRect square;
        QRect ellipse;
    };
    const Corner corners[] = {
        {1, QRect(0, 0, radius, radius), QRect(0, 0, d, d)},
        {2, QRect(w - radius, 0, radius, radius), QRect(w - d, 0, d, d)},
        {4, QRect(0, h - radius, radius, radius), QRect(0, h - d, d, d)},
        {8, QRect(w - radius, h - radius, radius, radius), QRect(w - d, h - d, d, d)},
    };
    for (const Corner& corner : corners) {
        if (mask & corner.bit) {
            // The square must go first: adding the quarter circle to a full rectangle would change
            // nothing.
            region -= QRegion(corner.square);
            region += QRegion(corner.ellipse, QRegion::Ellipse) & QRegion(corner.square);
        }
    }
    return region;
}

}  // namespace RoundedWindow
