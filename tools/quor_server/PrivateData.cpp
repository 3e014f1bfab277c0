#include "quor_server/PrivateData.h"

#include "quor_server/ServerConfig.h"
#include "quor_server/StoragePaths.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>

#include <sys/stat.h>
#include <unistd.h>

namespace quorserver {

Q_LOGGING_CATEGORY(lcPrivate, "quorserver.private")

namespace {

constexpr mode_t kOthers = S_IRWXG | S_IRWXO;

enum class Narrowed { Already, Now, Failed };

// Takes group and others off one entry of this account's (a link is never
// followed, and left alone).
Narrowed narrow(const QString& path, QString* why = nullptr)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info{};
    if (::lstat(native.constData(), &info) != 0 || S_ISLNK(info.st_mode) || !(info.st_mode & kOthers))
        return Narrowed::Already;
    const auto failed = [why](const QString& reason) {
        if (why)
            *why = reason;
        return Narrowed::Failed;
    };
    if (info.st_uid != ::geteuid())
        return failed(QStringLiteral("it belongs to another account"));
    // A disk without Unix modes takes the call and keeps its modes.
    if (::chmod(native.constData(), info.st_mode & 07777 & ~kOthers) != 0 ||
        ::lstat(native.constData(), &info) != 0 || (info.st_mode & kOthers))
        return failed(QStringLiteral("its mode cannot be narrowed"));
    return Narrowed::Now;
}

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

// A folder of the server's own and what it holds; its links are not
// followed. Only the folder is named in the log: the names below it may be
// a patient's.
void narrowTree(const QString& folder)
{
    if (!QFileInfo(folder).isDir() || QFileInfo(folder).isSymLink())
        return;
    QString why;
    Tally tally;
    const Narrowed top = narrow(folder, &why);
    if (top == Narrowed::Failed) {
        qCWarning(lcPrivate).noquote() << "Left" << folder << "as it is:" << why;
        return;
    }
    tally.add(top);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        tally.add(narrow(it.next()));
    if (tally.narrowed > 0)
        qCInfo(lcPrivate).noquote().nospace() << "Entries of " << folder << " made private to this account: "
                                              << tally.narrowed;
    if (tally.failed > 0)
        qCWarning(lcPrivate).noquote().nospace()
            << "Entries of " << folder << " that stay readable by other accounts (another account's, or on a "
            << "disk that keeps no modes): " << tally.failed;
}

}  // namespace

void keepDataPrivate(const ServerConfig& config)
{
    const QString root = QDir::cleanPath(config.rootPath);
    const auto inRoot = [&root](const QString& path) {
        return path != root && StoragePaths::within(path, root);
    };
    const QString databaseFolder = QFileInfo(config.databasePath).absolutePath();
    QStringList trees;
    if (inRoot(databaseFolder))
        trees << databaseFolder;
    // The default backups folder is the server's wherever the database lies.
    trees << databaseFolder + QStringLiteral("/backups");
    for (const QString& folder : StoragePaths::ownFolders(config.filesPath, root)) {
        const QString clean = QDir::cleanPath(folder);
        if (inRoot(clean))
            trees << clean;
        else if (clean == QDir::cleanPath(config.filesPath) && QFileInfo::exists(clean))
            qCInfo(lcPrivate).noquote() << "The files folder" << clean
                                        << "lies outside the storage root and stays as it is";
    }
    QSet<QString> seen;
    for (const QString& tree : std::as_const(trees)) {
        // A folder already walked as part of another one is not walked twice.
        bool inside = false;
        for (const QString& other : std::as_const(trees))
            inside = inside || (other != tree && StoragePaths::within(tree, other));
        if (!inside && !seen.contains(tree)) {
            seen.insert(tree);
            narrowTree(tree);
        }
    }
    QString why;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const QString file = config.databasePath + QLatin1String(suffix);
        if (narrow(file, &why) == Narrowed::Failed)
            qCWarning(lcPrivate).noquote() << "The database file" << file << "stays as it is:" << why;
    }
}

}  // namespace quorserver
