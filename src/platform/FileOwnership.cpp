#include "platform/FileOwnership.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

FileOwner ownerOf(const QString& path)
{
    struct stat info{};
    FileOwner owner;
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return owner;
    owner.user = info.st_uid;
    owner.group = info.st_gid;
    owner.valid = true;
    return owner;
}

bool setOwner(const QString& path, const FileOwner& owner)
{
    if (!owner.valid)
        return false;
    const FileOwner current = ownerOf(path);
    if (!current.valid)
        return false;
    if (current.user == owner.user && current.group == owner.group)
        return true;
    return ::lchown(QFile::encodeName(path).constData(), owner.user, owner.group) == 0;
}

}  // namespace platform
