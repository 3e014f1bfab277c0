#pragma once

// The pause before the next search for a missing light module, shared by
// everything that asks the light stack for reconnection scans: 1000 ms after
// a reset, doubling up to 8000 ms with each take.
void resetLightReconnectDelay(int& delayMs);
void lightReconnectDelayMax(int& delayMs);
int takeLightReconnectDelay(int& delayMs);
