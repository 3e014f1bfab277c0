#pragma once

#include <QString>
#include <Qt>

// Whether a path from a row, a server or a device may be used below a root
// folder. Every place where such a path reaches the disk asks here first:
// before it creates a folder on the way, reads, writes or deletes.
namespace platform {

// How file names compare on this system: ignoring case on Windows, exactly
// elsewhere.
Qt::CaseSensitivity fileNameCaseSensitivity();

// The absolute, cleaned form of `path` resolved against `root` ("/" as
// separator); an absolute path is only cleaned.
QString resolveAgainstRoot(const QString& root, const QString& path);

// True when `path` (absolute, or relative to `root`) names something strictly
// below `root` by its text alone: no ".." segment, and the cleaned absolute
// path starts with the cleaned root followed by "/", compared as file names
// compare here. Symbolic links are not looked at.
bool isLexicallyInsideRoot(const QString& root, const QString& path);

// True when `path` (absolute) is not itself a symbolic link and the nearest
// existing folder on its way, with every symbolic link resolved, is `root`
// or lies below it. Folders that do not exist yet pass, since whatever is
// created below an inside folder stays inside. False when `root` does not
// exist.
bool isCanonicallyInsideRoot(const QString& root, const QString& path);

// Both checks: `path` (absolute, or relative to `root`) lies strictly below
// `root` by its text and on the disk.
bool isInsideRoot(const QString& root, const QString& path);

// Both name the same file: the canonical paths (cleaned absolute paths where
// nothing exists) are equal as file names compare here.
bool isSameFilePath(const QString& first, const QString& second);

}  // namespace platform
