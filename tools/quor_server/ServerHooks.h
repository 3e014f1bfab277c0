#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace quorserver {

// Seams for test programs that link the server's core: what a test cannot
// easily arrange on a build machine (a folder that cannot be renamed, as a
// disk mounted on it cannot; a disk of a given size and free space; a stop
// at one chosen moment). The QuorServer program never sets them; unset,
// each one is the plain operation.
struct ServerHooks
{
    struct DiskSpace
    {
        qint64 totalBytes = -1;  // -1: not known
        qint64 availableBytes = -1;
    };

    // Each seam is made on first use, so that a test program may set it
    // from a static object before main().
    // Renames a file or folder; false when it was not renamed.
    static std::function<bool(const QString& from, const QString& to)>& rename();
    // The size and free space of the disk that holds the path.
    static std::function<DiskSpace(const QString& path)>& diskSpace();
    // Told when a task reaches a named point (such as "archive.committed").
    static std::function<void(const QString& point)>& reached();
};

// The operations the server's tasks use, through the seams when set.
bool renamePath(const QString& from, const QString& to);
ServerHooks::DiskSpace diskSpaceOf(const QString& path);
void reachPoint(const QString& point);

}  // namespace quorserver
