#pragma once

#include <QString>

// Removes the folder "clinic/capture/<captureId>" below the data root, with
// everything in it, once its captures are saved. Nothing happens for an
// empty id, for a folder that is a symbolic link, or for a path that does
// not lie inside the capture root after resolving links, so an id can never
// steer the removal elsewhere. True when the folder is gone.
bool removeCaptureSessionFolder(const QString& captureId);
