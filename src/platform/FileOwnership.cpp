#include "platform/FileOwnership.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <vector>

#include <pwd.h>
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

unsigned int currentAccount()
{
    return ::geteuid();
}

QString accountName(unsigned int account)
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    while (::getpwuid_r(account, &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < 1 << 20)
        buffer.resize(buffer.size() * 2);
    if (found && found->pw_name && *found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(account);
}

bool ensurePrivateFolder(const QString& path, QString* reason)
{
    auto refuse = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (path.isEmpty())
        return refuse(QStringLiteral("no folder named"));
    const QByteArray native = QFile::encodeName(path);
    struct stat info{};
    if (::lstat(native.constData(), &info) != 0) {
        const QString parent = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(parent))
            return refuse(QStringLiteral("cannot make %1").arg(parent));
        // Made private from the start, never readable by others in between.
        if (::mkdir(native.constData(), S_IRWXU) != 0 && errno != EEXIST)
            return refuse(QStringLiteral("cannot make %1").arg(path));
        if (::lstat(native.constData(), &info) != 0)
            return refuse(QStringLiteral("cannot read %1").arg(path));
    }
    if (!S_ISDIR(info.st_mode))
        return refuse(QStringLiteral("%1 is not a folder").arg(path));
    if (info.st_uid != ::geteuid())
        return refuse(QStringLiteral("%1 belongs to another account").arg(path));
    if ((info.st_mode & 07777) != S_IRWXU) {
        if (::chmod(native.constData(), S_IRWXU) != 0)
            return refuse(QStringLiteral("cannot narrow the mode of %1").arg(path));
        if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
            (info.st_mode & 07777) != S_IRWXU)
            return refuse(QStringLiteral("%1 changed while it was checked").arg(path));
    }
    return true;
}

}  // namespace platform
