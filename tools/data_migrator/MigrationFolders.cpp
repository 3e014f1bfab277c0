/*
 * Finds and opens the folders a migration reads from and writes to, walking down one name at a
 * time from a folder that is already open. askingAccount tells whether the program was started
 * through pkexec and for whom, and openTargetRoot uses that to keep the target inside that
 * account's home and in its ownership. openSourceFolder does a similar walk for the old data
 * through openBelow. Failures return a folder that is not open, with a reason as text or an error
 * number.
 */
#include "data_migrator/MigrationFolders.h"

#include "data_migrator/MigratorEnvironment.h"
#include "platform/PathContainment.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace migrator {
namespace {

using platform::EntryStatus;
using platform::HeldFolder;

// The nearest entry at or above `path` that exists (a link counts).
QString nearestExisting(const QString& path)
{
    QString current = path;
    for (;;) {
        const QFileInfo info(current);
        // exists() follows links and is false for a link whose target is gone, so links are asked
        // for separately.
        if (info.exists() || info.isSymLink())
            return current;
        const QString up = QDir::cleanPath(info.absolutePath());
        // The top folder is its own parent, so the search ends there instead of looping.
        if (up == current)
            return QString();
        current = up;
    }
}

// The names from `start` down to `path` (which lies at or below it).
QStringList namesBelow(const QString& start, const QString& path)
{
    // The relative path of a folder to itself is ".", which would otherwise come back as a name.
    // From "/home/anna" to "/home/anna/x/y" the names are "x" and "y".
    if (path == start)
        return {};
    return QDir(start).relativeFilePath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Why an entry on the way to the root (or the root itself) cannot be
// entered.
QString wayRefusal(const HeldFolder& folder, const QString& name, bool isRoot, int error)
{
    const QString path = folder.entryPath(name);
    // These two errors can come from a link as well as from a plain file, so the entry itself is
    // looked at to word the reason.
    if (error == ENOTDIR || error == ELOOP) {
        const bool link = folder.entryStatus(name).kind == EntryStatus::SymbolicLink;
        if (isRoot)
            return link ? QStringLiteral("it is a symbolic link") : QStringLiteral("it is not a folder");
        return (link ? QStringLiteral("%1 on its way is a symbolic link") : QStringLiteral("%1 on its way is not a folder"))
            .arg(path);
    }
    return QStringLiteral("%1 cannot be opened: %2").arg(path, platform::systemErrorText(error));
}

QString ownerRefusal(unsigned int owner, const AskingAccount& asking)
{
    return QStringLiteral("it belongs to the account %1, not to %2 that asked for the migration")
        .arg(platform::accountName(owner), asking.name);
}

}  // namespace

// Has three outcomes: not present (not started through pkexec), present but not known (the id
// cannot be used), and known with owner, name and home filled. Callers must treat the middle one
// as a refusal or a fallback, not as absent.
AskingAccount askingAccount()
{
    AskingAccount asking;
    if (!qEnvironmentVariableIsSet("PKEXEC_UID"))
        return asking;
    asking.present = true;
    // Kept as text before it is parsed, so a refusal can show even a value that is not a number.
    asking.userId = qEnvironmentVariable("PKEXEC_UID");
    bool number = false;
    const uint user = asking.userId.toUInt(&number);
    if (!number)
        return asking;
    const platform::AccountInfo info = platform::accountInfo(user);
    // The home is the boundary for the target root, so an account without an absolute home counts
    // as not known.
    if (!info.known || info.home.isEmpty() || !QDir::isAbsolutePath(info.home))
        return asking;
    asking.known = true;
    asking.owner = {info.user, info.group, true};
    // An account without a name goes by its number, so messages and the grant still have something
    // to call it.
    asking.name = info.name.isEmpty() ? QString::number(user) : info.name;
    asking.home = QDir::cleanPath(info.home);
    return asking;
}

// The account behind pkexec wins over the passed one, so a caller cannot have the grant made out
// to somebody else.
QString runAccount(const QString& passedAccount)
{
    const AskingAccount asking = askingAccount();
    return asking.known ? asking.name : passedAccount;
}

// Starts from the asking account's home, or without one from the nearest existing entry, then
// opens or makes each further name from the folder held before it. What is checked is thus the
// opened folder, not a path that could change between check and use. On refusal the result is not
// open and `refusal`, if given, holds the reason.
HeldFolder openTargetRoot(const QString& targetRoot, bool makeMissing, QString* refusal)
{
    auto refuse = [refusal](const QString& why) {
        if (refusal)
            *refusal = why;
        return HeldFolder();
    };
    if (targetRoot.isEmpty())
        return refuse(QStringLiteral("no folder given"));
    // Cleaned before the comparison with the home, so "/home/anna/../bob" is judged as
    // "/home/bob".
    const QString root = QDir::cleanPath(QFileInfo(targetRoot).absoluteFilePath());
    const AskingAccount asking = askingAccount();
    QString start;
    int error = 0;
    HeldFolder folder;
    if (asking.present) {
        if (!asking.known) {
            return refuse(QStringLiteral("the account that asked for the migration (user id %1) is not known on this PC")
                              .arg(asking.userId));
        }
        // Compares the path texts alone and comes before anything is opened; links further down
        // are left to the walk.
        if (!platform::isLexicallyInsideRoot(asking.home, root)) {
            return refuse(QStringLiteral("it lies outside %1, the home folder of the account %2 that asked for the migration")
                              .arg(asking.home, asking.name));
        }
        start = asking.home;
        folder = HeldFolder::open(start, true, &error);
        if (!folder.isOpen()) {
            return refuse(
                QStringLiteral("the home folder %1 cannot be opened: %2").arg(start, platform::systemErrorText(error)));
        }
    } else {
        start = nearestExisting(root);
        if (start.isEmpty())
            return refuse(QStringLiteral("nothing above it exists"));
        folder = HeldFolder::open(start, false, &error);
        if (!folder.isOpen()) {
            // The parent is opened just to describe the entry that failed, since wayRefusal looks
            // a name up in an open folder.
            const HeldFolder above = HeldFolder::open(QFileInfo(start).absolutePath(), true);
            if (!above.isOpen())
                return refuse(QStringLiteral("%1 cannot be opened: %2").arg(start, platform::systemErrorText(error)));
            return refuse(wayRefusal(above, QFileInfo(start).fileName(), start == root, error));
        }
    }
    // Folders made on the way belong to whoever owns the nearest folder
    // above them that existed (the user's home when the program runs
    // elevated, not the elevated account).
    platform::FileOwner maker = folder.status().owner;
    // Empty when the root is the start folder itself. The loop then does nothing, and the start
    // folder goes straight to the owner check at the end.
    const QStringList names = namesBelow(start, root);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i);
        const bool isRoot = i + 1 == names.size();
        HeldFolder next = folder.openFolder(name, &error);
        // A missing name is the one error that leads to making a folder. Other errors fall through
        // to the refusal below.
        if (!next.isOpen() && error == ENOENT) {
            if (!makeMissing)
                return refuse(QStringLiteral("%1 does not exist").arg(folder.entryPath(name)));
            // What would be made here would belong to that folder's owner,
            // and so would the root: a root refused for its owner gets no
            // folder made on its way either.
            if (asking.present && maker.user != asking.owner.user)
                return refuse(ownerRefusal(maker.user, asking));
            next = folder.makeFolder(name, 0777, &error);
            // Something else made the entry between the two calls. It is opened like one that was
            // there before, and its owner is left alone because it was not made here.
            if (!next.isOpen() && error == EEXIST)
                next = folder.openFolder(name, &error);
            else if (!next.isOpen())
                return refuse(QStringLiteral("it cannot be created: %1").arg(platform::systemErrorText(error)));
            else if (!next.setOwner(maker, &error))
                return refuse(QStringLiteral("%1 cannot be given to the owner of the folder above it: %2")
                                  .arg(next.path(), platform::systemErrorText(error)));
        } else if (next.isOpen()) {
            // Existing folders hand their owner on to those made below them. If "a" belongs to
            // user 1000 and "a/b" and "a/b/c" are missing, both are made for user 1000.
            maker = next.status().owner;
        }
        // Catches a failed first open as well as a failed second try after EEXIST.
        if (!next.isOpen())
            return refuse(wayRefusal(folder, name, isRoot, error));
        folder = std::move(next);
    }
    // Checked on the opened root, so it also covers a root that existed before and belongs to
    // someone else inside the home.
    if (asking.present) {
        const platform::FileOwner owner = folder.status().owner;
        if (owner.user != asking.owner.user)
            return refuse(ownerRefusal(owner.user, asking));
    }
    return folder;
}

// Stops at the first name that cannot be opened and leaves its error in `error`. A start that is
// not open gives EBADF, an empty list of names ENOENT, so the start folder itself is not returned
// by mistake.
HeldFolder openBelow(const HeldFolder& start, const QStringList& names, int* error)
{
    if (!start.isOpen() || names.isEmpty()) {
        if (error)
            *error = start.isOpen() ? ENOENT : EBADF;
        return {};
    }
    HeldFolder folder = start.openFolder(names.first(), error);
    for (qsizetype i = 1; i < names.size() && folder.isOpen(); ++i)
        folder = folder.openFolder(names.at(i), error);
    return folder;
}

// With profiles under "/home", the path "/home/anna/Data/db" splits into "anna", opened as a
// profile, and "Data" and "db", opened one by one below it.
HeldFolder openSourceFolder(const QString& folder, int* error)
{
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString profiles = QDir::cleanPath(QFileInfo(profileLocations().profilesRoot).absoluteFilePath());
    // Outside the profiles there is no account's folder to start from, so the path is opened in
    // one step.
    if (!platform::isLexicallyInsideRoot(profiles, path))
        return HeldFolder::open(path, false, error);
    const QStringList names = namesBelow(profiles, path);
    // The profile folders themselves are the administrator's (a profile
    // may be a link to another disk); below them the account decides.
    HeldFolder profile = HeldFolder::open(QDir(profiles).filePath(names.first()), true, error);
    // Ends here when the source is the profile folder itself, or when it failed to open and
    // `error` already tells why.
    if (names.size() == 1 || !profile.isOpen())
        return profile;
    return openBelow(profile, names.mid(1), error);
}

}  // namespace migrator
