#pragma once

#include <QString>

namespace platform {

// Moves `source` onto `target` in one step: an existing target is replaced
// by the rename itself, so at every moment `target` is either the old file
// or the new one, never missing. Both must lie on the same file system
// (callers write `source` in the target's folder). False, with both files
// as they were, when the rename fails or `target` is a folder.
bool replaceFile(const QString& source, const QString& target);

}  // namespace platform
