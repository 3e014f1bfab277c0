#pragma once

#include "app/PlatformHandler.h"

namespace platform {
class WindowFrameEffects;
}

namespace RoundedWindow {

// The handler for window systems with their own frame effects (Windows):
// the window manager rounds the corners and draws the shadow where it can
// (Windows 11); otherwise the native window is cut to a rounded region at
// the window's DPI and the window class's drop shadow stands in for the
// shadow. All native work goes through platform::WindowFrameEffects.
class WindowsHandler : public PlatformHandler
{
    Q_OBJECT
public:
    explicit WindowsHandler(platform::WindowFrameEffects& effects);
    ~WindowsHandler() override;

    bool setup(QWidget* widget) override;
    void cleanup() override;
    void applyStyle(const RoundedWindowStyle& style) override;
    void updateGeometry() override;
    bool supportsRoundedCorners() const override { return true; }
    bool supportsNativeCorners() const override { return true; }
    bool supportsNativeShadow() const override { return true; }

    // The region of a w × h window with the given corners of radius r cut
    // round (corner mask 15: a rounded rectangle one pixel larger on the
    // right and bottom, as the window system's own rounded regions are).
    static QRegion buildCornerRegion(int width, int height, int radius, int cornerMask);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    quintptr handle() const;
    void applyCornerPreference();
    void applyRegionFallback();

    platform::WindowFrameEffects& m_effects;
    bool m_attached = false;
    bool m_forcedClassShadow = false;
    QPointer<QObject> m_guard;
};

}  // namespace RoundedWindow
