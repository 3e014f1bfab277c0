#pragma once

#include "app/PlatformHandler.h"

namespace RoundedWindow {

class EdgeShade;

// Rounded corners where the window system does not round them: the widget
// is cut to a rounded rectangle with QWidget::setMask, and, with a shadow
// mode other than 0, a thin shade in the shadow colour is painted along the
// inside of the cut edge (a frameless window cannot draw outside itself
// without a compositor).
class FallbackHandler : public PlatformHandler
{
    Q_OBJECT
public:
    FallbackHandler() = default;
    ~FallbackHandler() override;

    bool setup(QWidget* widget) override;
    void cleanup() override;
    void applyStyle(const RoundedWindowStyle& style) override;
    void updateGeometry() override;
    bool supportsRoundedCorners() const override { return true; }
    bool supportsNativeCorners() const override { return false; }
    bool supportsNativeShadow() const override { return false; }

    // The corner radius the mask is cut with for a style (halved for small corners).
    static int maskRadius(const RoundedWindowStyle& style);

private:
    void updateMask();
    // Sets (an empty region: clears) the mask on the widget and on its native window.
    void setWindowMask(const QRegion& region);
    void updateShade(bool rounded);

    bool m_attached = false;
    QPointer<EdgeShade> m_shade;
};

}  // namespace RoundedWindow
