/*
 * Keeps a doubling retry pause in an int that the caller owns.
 */
#include "devices/LightReconnectDelay.h"

namespace {
constexpr int kFirstDelayMs = 1000;
constexpr int kMaxDelayMs = 8000;
}  // namespace

void resetLightReconnectDelay(int& delayMs)
{
    delayMs = kFirstDelayMs;
}

void lightReconnectDelayMax(int& delayMs)
{
    delayMs = kMaxDelayMs;
}

int takeLightReconnectDelay(int& delayMs)
{
    const int taken = delayMs;
    // Takes after a reset return 1000, 2000, 4000, 8000, 8000.
    delayMs = taken * 2 < kMaxDelayMs ? taken * 2 : kMaxDelayMs;
    return taken;
}
