#pragma once

#include <QString>

// The capture kind of a still: "meibo" for meibography ("meibo" or "ir" in
// any case, white space around ignored), an empty text for everything else.
QString normalizeCaptureKind(const QString& kind);
bool isMeiboCaptureKind(const QString& kind);
