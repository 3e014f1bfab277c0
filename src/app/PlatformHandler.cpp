/*
 * Gives window handlers their shared reactions: state changes and resizes recompute the geometry,
 * while showing applies the stored style again. The factory picks the concrete handler.
 */
#include "app/PlatformHandler.h"

#include "app/FallbackHandler.h"
#include "app/WindowsHandler.h"
#include "platform/WindowFrameEffects.h"

namespace RoundedWindow {

void PlatformHandler::handleWindowStateChange()
{
    if (m_widget)
        updateGeometry();
}

void PlatformHandler::handleResize()
{
    if (m_widget)
        updateGeometry();
}

void PlatformHandler::handleShow()
{
    if (m_widget)
        applyStyle(m_style);
}

bool PlatformHandler::roundingApplies() const
{
    // The QPointer turns null when the widget is destroyed.
    if (!m_widget)
        return false;
    // Each flag matters only in its own state; a window both maximized and full screen needs both.
    const bool maximizedOk = !m_widget->isMaximized() || m_style.keepRoundedWhenMaximized;
    const bool fullScreenOk = !m_widget->isFullScreen() || m_style.keepRoundedWhenFullScreen;
    return maximizedOk && fullScreenOk;
}

PlatformHandler* createPlatformHandler()
{
    platform::WindowFrameEffects& effects = platform::WindowFrameEffects::instance();
    if (effects.isAvailable())
        return new WindowsHandler(effects);
    return new FallbackHandler;
}

}  // namespace RoundedWindow
