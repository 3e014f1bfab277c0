#pragma once

#include <QString>

// Whether a recorded MP4 (or QuickTime) file was finished: its top-level
// boxes follow each other up to the end of the file and the index a player
// needs ("moov") is there. A recording cut off by a crash or a kill has its
// media data but no index, or a last box that runs past the end. Reads only
// the box headers, so a file of any size costs a few seeks.
bool isFinishedRecording(const QString& path);
