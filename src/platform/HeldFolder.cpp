#include "platform/HeldFolder.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <system_error>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

bool fail(int* error, int code)
{
    if (error)
        *error = code;
    return false;
}

bool isSingleName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

EntryStatus statusFrom(const struct stat& info)
{
    EntryStatus status;
    if (S_ISDIR(info.st_mode))
        status.kind = EntryStatus::Folder;
    else if (S_ISREG(info.st_mode))
        status.kind = EntryStatus::File;
    else if (S_ISLNK(info.st_mode))
        status.kind = EntryStatus::SymbolicLink;
    else
        status.kind = EntryStatus::Other;
    status.size = qint64(info.st_size);
    status.modifiedMs = qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
    status.owner.user = info.st_uid;
    status.owner.group = info.st_gid;
    status.owner.valid = true;
    status.permissions = info.st_mode & 0777;
    status.sticky = (info.st_mode & S_ISVTX) != 0;
    status.device = quint64(info.st_dev);
    status.inode = quint64(info.st_ino);
    status.links = quint64(info.st_nlink);
    return status;
}

EntryStatus statusOf(int fd)
{
    struct stat info{};
    if (fd < 0 || ::fstat(fd, &info) != 0)
        return {};
    return statusFrom(info);
}

// Gives the entry held by `fd` to the owner (nothing to do when it is the
// owner's already).
bool giveTo(int fd, const FileOwner& owner, int* error)
{
    if (!owner.valid)
        return fail(error, EINVAL);
    const EntryStatus current = statusOf(fd);
    if (current.owner.valid && current.owner.user == owner.user && current.owner.group == owner.group)
        return true;
    return ::fchown(fd, owner.user, owner.group) == 0 || fail(error, errno);
}

// A name for a call: a single entry and, for an entry to make, one whose
// path fits the system's limit.
bool usableName(const QString& name, const QString& path, bool toMake, int* error)
{
    if (!isSingleName(name))
        return fail(error, EINVAL);
    if (toMake && !fitsPathLimit(path))
        return fail(error, ENAMETOOLONG);
    return true;
}

int closeKeepingError(int fd)
{
    const int saved = errno;
    ::close(fd);
    return saved;
}

}  // namespace

HeldFile::~HeldFile()
{
    close();
}

HeldFile::HeldFile(HeldFile&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}

HeldFile& HeldFile::operator=(HeldFile&& other) noexcept
{
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

EntryStatus HeldFile::status() const
{
    return statusOf(m_fd);
}

qint64 HeldFile::read(char* data, qint64 size, int* error)
{
    for (;;) {
        const ssize_t got = ::read(m_fd, data, size_t(size));
        if (got >= 0)
            return qint64(got);
        if (errno != EINTR) {
            fail(error, errno);
            return -1;
        }
    }
}

bool HeldFile::write(const char* data, qint64 size, int* error)
{
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(error, errno);
        }
        data += written;
        size -= written;
    }
    return true;
}

bool HeldFile::setOwner(const FileOwner& owner, int* error)
{
    return giveTo(m_fd, owner, error);
}

bool HeldFile::setPermissions(unsigned int permissions, int* error)
{
    return ::fchmod(m_fd, mode_t(permissions & 0777)) == 0 || fail(error, errno);
}

bool HeldFile::resize(qint64 size, int* error)
{
    for (;;) {
        if (::ftruncate(m_fd, off_t(size)) == 0)
            return true;
        if (errno != EINTR)
            return fail(error, errno);
    }
}

bool HeldFile::close(int* error)
{
    if (m_fd < 0)
        return true;
    const int fd = std::exchange(m_fd, -1);
    return ::close(fd) == 0 || fail(error, errno);
}

HeldFolder::~HeldFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

HeldFolder::HeldFolder(HeldFolder&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path))
{
}

HeldFolder& HeldFolder::operator=(HeldFolder&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

HeldFolder HeldFolder::open(const QString& path, bool followLast, int* error)
{
    if (path.isEmpty()) {
        fail(error, ENOENT);
        return {};
    }
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLast ? 0 : O_NOFOLLOW);
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0) {
        fail(error, errno);
        return {};
    }
    return HeldFolder(fd, path);
}

QString HeldFolder::entryPath(const QString& name) const
{
    return m_path.endsWith(QLatin1Char('/')) ? m_path + name : m_path + QLatin1Char('/') + name;
}

EntryStatus HeldFolder::status() const
{
    return statusOf(m_fd);
}

EntryStatus HeldFolder::entryStatus(const QString& name, int* error) const
{
    if (!usableName(name, QString(), false, error))
        return {};
    struct stat info{};
    if (::fstatat(m_fd, QFile::encodeName(name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        fail(error, errno);
        return {};
    }
    return statusFrom(info);
}

QStringList HeldFolder::entryNames(int* error) const
{
    QStringList names;
    // The listing reads through a descriptor of its own, so that this one
    // keeps its place for the calls relative to it.
    const int listing = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) {
        fail(error, errno);
        return names;
    }
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        fail(error, closeKeepingError(listing));
        return names;
    }
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0) {
                fail(error, errno);
                names.clear();
            }
            break;
        }
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << QFile::decodeName(name);
    }
    ::closedir(dir);
    return names;
}

HeldFolder HeldFolder::openFolder(const QString& name, int* error) const
{
    if (!usableName(name, QString(), false, error))
        return {};
    const int fd =
        ::openat(m_fd, QFile::encodeName(name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        fail(error, errno);
        return {};
    }
    return HeldFolder(fd, entryPath(name));
}

HeldFolder HeldFolder::makeFolder(const QString& name, unsigned int permissions, int* error) const
{
    if (!usableName(name, entryPath(name), true, error))
        return {};
    if (::mkdirat(m_fd, QFile::encodeName(name).constData(), mode_t(permissions & 0777)) != 0) {
        fail(error, errno);
        return {};
    }
    HeldFolder made = openFolder(name, error);
    if (made.isOpen() && made.status().owner.user != ::geteuid()) {
        fail(error, EBUSY);
        return {};
    }
    return made;
}

HeldFile HeldFolder::regularFile(int fd, int* error, Names names)
{
    if (fd < 0) {
        fail(error, errno);
        return {};
    }
    HeldFile file(fd);
    const EntryStatus status = file.status();
    if (status.kind != EntryStatus::File) {
        fail(error, EINVAL);
        return {};
    }
    if (names == Names::OnlyOne && status.links > 1) {
        fail(error, EMLINK);
        return {};
    }
    return file;
}

HeldFile HeldFolder::openFile(const QString& name, int* error, Names names) const
{
    if (!usableName(name, QString(), false, error))
        return {};
    return regularFile(::openat(m_fd, QFile::encodeName(name).constData(),
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC),
                       error, names);
}

HeldFile HeldFolder::createFile(const QString& name, unsigned int permissions, int* error) const
{
    if (!usableName(name, entryPath(name), true, error))
        return {};
    return regularFile(::openat(m_fd, QFile::encodeName(name).constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                                mode_t(permissions & 0777)),
                       error);
}

HeldFile HeldFolder::openForAppending(const QString& name, unsigned int permissions, bool* created,
                                      int* error) const
{
    if (created)
        *created = false;
    if (!usableName(name, QString(), false, error))
        return {};
    const QByteArray native = QFile::encodeName(name);
    constexpr int kFlags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::openat(m_fd, native.constData(), kFlags | O_CREAT | O_EXCL, mode_t(permissions & 0777));
    const bool made = fd >= 0;
    if (!made && errno == EEXIST)
        fd = ::openat(m_fd, native.constData(), kFlags);
    HeldFile file = regularFile(fd, error, Names::OnlyOne);
    if (created)
        *created = made && file.isOpen();
    return file;
}

QString HeldFolder::readLink(const QString& name, int* error) const
{
    if (!usableName(name, QString(), false, error))
        return {};
    const QByteArray native = QFile::encodeName(name);
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlinkat(m_fd, native.constData(), buffer.data(), buffer.size());
        if (length < 0) {
            fail(error, errno);
            return {};
        }
        if (size_t(length) < buffer.size())
            return QFile::decodeName(QByteArray(buffer.data(), qsizetype(length)));
        buffer.resize(buffer.size() * 2);
    }
}

bool HeldFolder::moveEntry(const QString& name, const HeldFolder& to, const QString& newName, int* error) const
{
    if (!isSingleName(name) || !isSingleName(newName))
        return fail(error, EINVAL);
    return ::renameat(m_fd, QFile::encodeName(name).constData(), to.m_fd, QFile::encodeName(newName).constData()) ==
               0 ||
           fail(error, errno);
}

bool HeldFolder::removeEntry(const QString& name, bool folder, int* error) const
{
    if (!isSingleName(name))
        return fail(error, EINVAL);
    return ::unlinkat(m_fd, QFile::encodeName(name).constData(), folder ? AT_REMOVEDIR : 0) == 0 ||
           fail(error, errno);
}

bool HeldFolder::setOwner(const FileOwner& owner, int* error) const
{
    return giveTo(m_fd, owner, error);
}

bool HeldFolder::setPermissions(unsigned int permissions, int* error) const
{
    return ::fchmod(m_fd, mode_t(permissions & 0777)) == 0 || fail(error, errno);
}

bool fitsPathLimit(const QString& path)
{
    return QFile::encodeName(path).size() < PATH_MAX;
}

QString systemErrorText(int error)
{
    return QString::fromStdString(std::error_code(error, std::generic_category()).message());
}

}  // namespace platform
