/*
 * Keeps three replaceable functions in function-local statics and hands them out by reference, so
 * that an assignment through an accessor changes the very object the free functions test on a
 * later call. While one is empty, the call goes to Qt's rename or QStorageInfo, or does nothing
 * for a reached point.
 */
#include "quor_server/ServerHooks.h"

#include <QDir>
#include <QStorageInfo>

namespace quorserver {

std::function<bool(const QString&, const QString&)>& ServerHooks::rename()
{
    static std::function<bool(const QString&, const QString&)> seam;
    return seam;
}

std::function<ServerHooks::DiskSpace(const QString&)>& ServerHooks::diskSpace()
{
    static std::function<DiskSpace(const QString&)> seam;
    return seam;
}

std::function<void(const QString&)>& ServerHooks::reached()
{
    static std::function<void(const QString&)> seam;
    return seam;
}

bool renamePath(const QString& from, const QString& to)
{
    return ServerHooks::rename() ? ServerHooks::rename()(from, to) : QDir().rename(from, to);
}

ServerHooks::DiskSpace diskSpaceOf(const QString& path)
{
    if (ServerHooks::diskSpace())
        return ServerHooks::diskSpace()(path);
    const QStorageInfo disk(path);
    ServerHooks::DiskSpace space;
    // An invalid volume leaves both numbers at -1, which keeps "not known" apart from a full disk
    // with 0 bytes available.
    if (disk.isValid()) {
        space.totalBytes = disk.bytesTotal();
        space.availableBytes = disk.bytesAvailable();
    }
    return space;
}

void reachPoint(const QString& point)
{
    if (ServerHooks::reached())
        ServerHooks::reached()(point);
}

}  // namespace quorserver
