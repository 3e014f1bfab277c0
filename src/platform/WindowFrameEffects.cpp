/*
 * Hands out the process-wide frame effects: the object given to setInstance, otherwise a shared
 * one that does nothing.
 */
#include "platform/WindowFrameEffects.h"

namespace platform {
namespace {
WindowFrameEffects* g_override = nullptr;
}

WindowFrameEffects& WindowFrameEffects::instance()
{
    if (g_override)
        return *g_override;
    static NoWindowFrameEffects none;
    return none;
}

void WindowFrameEffects::setInstance(WindowFrameEffects* effects)
{
    g_override = effects;
}

}  // namespace platform
