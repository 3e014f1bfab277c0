#include "platform/FileOwnership.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <vector>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The account database's entry of an account; false when there is none.
bool lookUpAccount(unsigned int account, passwd& entry, std::vector<char>& buffer)
{
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    buffer.assign(size > 0 ? size_t(size) : 16384, '\0');
    passwd* found = nullptr;
    while (::getpwuid_r(account, &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < 1 << 20)
        buffer.resize(buffer.size() * 2);
    return found != nullptr;
}

// The groups of a user as the account database lists them, its primary
// group first.
std::vector<gid_t> groupsOf(const QByteArray& name, gid_t primary)
{
    std::vector<gid_t> groups(64);
    if (name.isEmpty())
        return {primary};
    for (;;) {
        int count = int(groups.size());
        if (::getgrouplist(name.constData(), primary, groups.data(), &count) >= 0) {
            groups.resize(size_t(count));
            return groups;
        }
        if (count <= int(groups.size()) || groups.size() >= 65536)
            return {primary};
        groups.resize(size_t(count));
    }
}

}  // namespace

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

unsigned int currentAccount()
{
    return ::geteuid();
}

QString accountName(unsigned int account)
{
    const AccountInfo info = accountInfo(account);
    return info.known && !info.name.isEmpty() ? info.name : QString::number(account);
}

AccountInfo accountInfo(unsigned int account)
{
    AccountInfo info;
    info.user = account;
    passwd entry{};
    std::vector<char> buffer;
    if (!lookUpAccount(account, entry, buffer))
        return info;
    info.known = true;
    info.group = entry.pw_gid;
    info.name = entry.pw_name ? QString::fromLocal8Bit(entry.pw_name) : QString();
    info.home = entry.pw_dir ? QFile::decodeName(entry.pw_dir) : QString();
    return info;
}

AccountRights accountRights(const FileOwner& owner)
{
    static_assert(sizeof(gid_t) == sizeof(unsigned int), "group ids are handed over as they are");
    AccountRights rights;
    if (!owner.valid)
        return rights;
    passwd entry{};
    std::vector<char> buffer;
    const bool known = lookUpAccount(owner.user, entry, buffer) && entry.pw_uid == owner.user;
    const std::vector<gid_t> groups =
        groupsOf(known && entry.pw_name ? QByteArray(entry.pw_name) : QByteArray(), gid_t(owner.group));
    rights.valid = true;
    rights.user = owner.user;
    rights.group = owner.group;
    rights.groups.assign(groups.begin(), groups.end());
    return rights;
}

bool takeAccountRights(const AccountRights& rights)
{
    if (!rights.valid)
        return false;
    const uid_t user = rights.user;
    const gid_t group = rights.group;
    if (::setgroups(rights.groups.size(), reinterpret_cast<const gid_t*>(rights.groups.data())) != 0 ||
        ::setresgid(group, group, group) != 0 || ::setresuid(user, user, user) != 0)
        return false;
    uid_t real = 0, effective = 0, saved = 0;
    gid_t realGroup = 0, effectiveGroup = 0, savedGroup = 0;
    if (::getresuid(&real, &effective, &saved) != 0 || ::getresgid(&realGroup, &effectiveGroup, &savedGroup) != 0)
        return false;
    return real == user && effective == user && saved == user && realGroup == group && effectiveGroup == group &&
           savedGroup == group && (user == 0 || ::setuid(0) != 0);
}

void startAsAccount(QProcess& process, const FileOwner& owner)
{
    // Only root can take another account; root's own files stay root's.
    if (!owner.valid || ::geteuid() != 0 || owner.user == 0)
        return;
    // Everything the child needs is looked up here: between the fork and
    // the start of the program only calls that take no lock may run.
    const AccountRights rights = accountRights(owner);
    process.setChildProcessModifier([rights] {
        if (!takeAccountRights(rights)) {
            static const char message[] = "cannot change to the account of the owner\n";
            [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, message, sizeof message - 1);
            ::_exit(1);
        }
    });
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
