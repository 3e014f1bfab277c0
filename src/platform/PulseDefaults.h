#pragma once

#include <QByteArray>

// The system's current default source (capture) or sink as PulseAudio
// names it; empty when no sound server answers within a second. Qt
// Multimedia 6.4 does not follow the server's default, so the capture
// backend asks here.
QByteArray pulseDefaultDeviceName(bool capture);
