#pragma once

#include <QString>

// The text of the gland-analysis box drawn over meibography pictures:
// "Analyzing..." while an analysis runs, else the estimated dropout and the
// grade, in the overlay's yellow. Used by the exam image viewer and the
// overlay renderer, so both read the same.
QString buildMeiboOverlayHtml(bool analyzing, int dropoutPercent, int grade, bool lowConfidence, int fontPx);
