#include "quor_server/PrivateData.h"

#include "quor_server/ServerConfig.h"
#include "quor_server/ServerDatabase.h"
#include "quor_server/StoragePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorserver {

Q_LOGGING_CATEGORY(lcPrivate, "quorserver.private")

namespace {

constexpr mode_t kOthers = S_IRWXG | S_IRWXO;
// The folders whose modes were last narrowed, one a line (see
// keepFoldersPrivate).
constexpr char kPrivateFoldersKey[] = "private_folders";
// Deeper than the server ever makes its folders; what lies further down is
// counted as not narrowed.
constexpr int kMaxDepth = 32;

enum class Narrowed { Already, Now, Failed };

struct Tally
{
    int narrowed = 0;
    int failed = 0;

    void add(Narrowed result)
    {
        narrowed += result == Narrowed::Now;
        failed += result == Narrowed::Failed;
    }
};

// An open descriptor, closed with its scope.
struct Descriptor
{
    int fd = -1;
    explicit Descriptor(int value) : fd(value) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

// Takes group and others off the entry "name" of the folder dirfd, held by
// a descriptor from the check to the change: a link is never followed (nor
// changed), and an entry swapped in after the check is not the one changed.
// Run as root, the server changes nothing of another account this way.
Narrowed narrowAt(int dirfd, const char* name, struct stat* info, QString* why = nullptr)
{
    const auto failed = [why](const QString& reason) {
        if (why)
            *why = reason;
        return Narrowed::Failed;
    };
    const Descriptor entry(::openat(dirfd, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (entry.fd < 0 || ::fstat(entry.fd, info) != 0)
        return Narrowed::Already;  // gone meanwhile
    if (S_ISLNK(info->st_mode) || !(info->st_mode & kOthers))
        return Narrowed::Already;
    if (info->st_uid != ::geteuid())
        return failed(QStringLiteral("it belongs to another account"));
    // The descriptor of the path only changes modes through its name in
    // /proc; a disk without Unix modes takes the call and keeps its modes.
    const QByteArray held = "/proc/self/fd/" + QByteArray::number(entry.fd);
    struct stat after{};
    if (::chmod(held.constData(), info->st_mode & 07777 & ~kOthers) != 0 || ::fstat(entry.fd, &after) != 0 ||
        (after.st_mode & kOthers))
        return failed(QStringLiteral("its mode cannot be narrowed"));
    *info = after;
    return Narrowed::Now;
}

// Everything below the held folder, one descriptor per level, links not
// followed.
void narrowBelow(int folderfd, int depth, Tally* tally)
{
    if (depth >= kMaxDepth) {
        ++tally->failed;
        return;
    }
    const int listfd = ::dup(folderfd);
    DIR* listing = listfd >= 0 ? ::fdopendir(listfd) : nullptr;
    if (!listing) {
        if (listfd >= 0)
            ::close(listfd);
        ++tally->failed;
        return;
    }
    while (const struct dirent* item = ::readdir(listing)) {
        if (qstrcmp(item->d_name, ".") == 0 || qstrcmp(item->d_name, "..") == 0)
            continue;
        struct stat info{};
        tally->add(narrowAt(folderfd, item->d_name, &info));
        if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        const Descriptor sub(::openat(folderfd, item->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat opened{};
        // Still the folder that was checked.
        if (sub.fd >= 0 && ::fstat(sub.fd, &opened) == 0 && opened.st_ino == info.st_ino &&
            opened.st_dev == info.st_dev)
            narrowBelow(sub.fd, depth + 1, tally);
    }
    ::closedir(listing);
}

// A folder of the server's own and what it holds. Only the folder is named
// in the log: the names below it may be a patient's.
void narrowTree(const QString& folder)
{
    const QFileInfo place(folder);
    const Descriptor parent(
        ::open(QFile::encodeName(place.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (parent.fd < 0)
        return;
    const QByteArray name = QFile::encodeName(place.fileName());
    struct stat info{};
    QString why;
    Tally tally;
    const Narrowed top = narrowAt(parent.fd, name.constData(), &info, &why);
    if (top == Narrowed::Failed) {
        qCWarning(lcPrivate).noquote() << "Left" << folder << "as it is:" << why;
        return;
    }
    if (!S_ISDIR(info.st_mode))
        return;  // missing, or a link: the user's doing
    tally.add(top);
    const Descriptor held(::openat(parent.fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (held.fd >= 0)
        narrowBelow(held.fd, 0, &tally);
    if (tally.narrowed > 0)
        qCInfo(lcPrivate).noquote().nospace() << "Entries of " << folder << " made private to this account: "
                                              << tally.narrowed;
    if (tally.failed > 0)
        qCWarning(lcPrivate).noquote().nospace()
            << "Entries of " << folder << " that stay readable by other accounts (another account's, or on a "
            << "disk that keeps no modes): " << tally.failed;
}

// One file the server keeps (the database and its journal files).
void narrowFile(const QString& file)
{
    const QFileInfo place(file);
    const Descriptor parent(
        ::open(QFile::encodeName(place.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat info{};
    QString why;
    if (parent.fd >= 0 &&
        narrowAt(parent.fd, QFile::encodeName(place.fileName()).constData(), &info, &why) == Narrowed::Failed)
        qCWarning(lcPrivate).noquote() << "The database file" << file << "stays as it is:" << why;
}

}  // namespace

void keepDatabasePrivate(const ServerConfig& config)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        narrowFile(config.databasePath + QLatin1String(suffix));
}

void keepFoldersPrivate(const ServerConfig& config, ServerDatabase& db)
{
    const QString root = QDir::cleanPath(config.rootPath);
    const auto inRoot = [&root](const QString& path) {
        return path != root && StoragePaths::within(path, root);
    };
    QString backupSetting;
    QString done;
    try {
        backupSetting = db.meta(QStringLiteral("config.backup_storage_path")).trimmed();
        done = db.meta(QLatin1String(kPrivateFoldersKey));
    } catch (const DatabaseError& e) {
        qCWarning(lcPrivate) << "The modes of the server's folders are not checked:" << e.what();
        return;
    }
    const QString databaseFolder = QFileInfo(config.databasePath).absolutePath();
    QStringList trees;
    if (inRoot(databaseFolder))
        trees << databaseFolder;
    // "backups" beside the database (wherever the database lies) is the
    // server's own only while it is the backup folder in use; once the user
    // has chosen another one it is left as it is, unless it lies in a folder
    // of the server's that is walked as a whole.
    if (backupSetting.isEmpty())
        trees << databaseFolder + QStringLiteral("/backups");
    QString outsideFiles;
    for (const QString& folder : StoragePaths::ownFolders(config.filesPath, root)) {
        const QString clean = QDir::cleanPath(folder);
        if (inRoot(clean))
            trees << clean;
        else if (clean == QDir::cleanPath(config.filesPath))
            outsideFiles = clean;
    }
    QStringList walked;
    for (const QString& tree : std::as_const(trees)) {
        // A folder walked as part of another one is not walked twice.
        bool inside = false;
        for (const QString& other : std::as_const(trees))
            inside = inside || (other != tree && StoragePaths::within(tree, other));
        if (!inside && !walked.contains(tree))
            walked << tree;
    }
    // What this server makes is private from the start (its umask): only
    // the folders an older server may have left readable need the walk, once
    // for each layout, so that a start with a million pictures is not held
    // up by it every time.
    const QString layout = walked.join(QLatin1Char('\n'));
    if (done == layout)
        return;
    if (!outsideFiles.isEmpty() && QFileInfo::exists(outsideFiles))
        qCInfo(lcPrivate).noquote() << "The files folder" << outsideFiles
                                    << "lies outside the storage root and stays as it is";
    for (const QString& tree : std::as_const(walked))
        narrowTree(tree);
    try {
        db.setMeta(QLatin1String(kPrivateFoldersKey), layout);
    } catch (const DatabaseError& e) {
        qCWarning(lcPrivate) << "The check of the server folders' modes is not recorded:" << e.what();
    }
}

}  // namespace quorserver
