#pragma once

#include <QRect>
#include <QRegion>
#include <QtGlobal>

namespace platform {

// The window system's own frame effects for frameless top-level windows:
// corners rounded by the window manager, its window shadow, the window class
// drop shadow and a native window region. Windows offers them (corner
// preference from Windows 11 on); where the window system has none,
// isAvailable answers false and frameless windows cut their own corners
// with a widget mask and draw their own shade.
//
// Handles are native window ids (QWidget::winId). Every call tolerates a
// handle that is no longer a window.
class WindowFrameEffects
{
public:
    enum class CornerPreference { Default = 0, DoNotRound = 1, Round = 2, RoundSmall = 3 };

    virtual ~WindowFrameEffects() = default;

    virtual bool isAvailable() const = 0;

    virtual bool isWindow(quintptr handle) const = 0;
    // The window manager rounds corners on request (Windows 11 and later).
    virtual bool supportsCornerPreference() const = 0;
    virtual bool isCompositionEnabled() const = 0;
    // Reads the window's corner preference, then sets it; false when either fails.
    virtual bool setCornerPreference(quintptr handle, CornerPreference preference) = 0;
    // The window manager's shadow around the window (frame extension and
    // non-client rendering).
    virtual void setSystemShadow(quintptr handle, bool on) = 0;
    // The drop shadow of the window's class; reaches every window of that class.
    virtual void setClassDropShadow(quintptr handle, bool on) = 0;
    // The frame extension that lets the window manager draw a shadow.
    virtual void extendFrameForShadow(quintptr handle, bool on) = 0;
    // The native window rectangle in physical pixels.
    virtual QRect nativeWindowRect(quintptr handle) const = 0;
    // Physical pixels per device-independent pixel of the window (1 when unknown).
    virtual qreal dpiScale(quintptr handle) const = 0;
    // Cuts the native window to the region (window pixels); an empty region
    // removes the cut.
    virtual void setWindowRegion(quintptr handle, const QRegion& region) = 0;

    static WindowFrameEffects& instance();
    // Tests may put another implementation in place; null restores the
    // platform's own. It must outlive its use.
    static void setInstance(WindowFrameEffects* effects);
};

// For window systems without such effects (X11, Wayland, offscreen).
class NoWindowFrameEffects final : public WindowFrameEffects
{
public:
    bool isAvailable() const override { return false; }
    bool isWindow(quintptr) const override { return false; }
    bool supportsCornerPreference() const override { return false; }
    bool isCompositionEnabled() const override { return false; }
    bool setCornerPreference(quintptr, CornerPreference) override { return false; }
    void setSystemShadow(quintptr, bool) override {}
    void setClassDropShadow(quintptr, bool) override {}
    void extendFrameForShadow(quintptr, bool) override {}
    QRect nativeWindowRect(quintptr) const override { return {}; }
    qreal dpiScale(quintptr) const override { return 1.0; }
    void setWindowRegion(quintptr, const QRegion&) override {}
};

}  // namespace platform
