#include "platform/PrivateTree.h"

#include "platform/FileOwnership.h"
#include "platform/HeldFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace platform {
namespace {

constexpr unsigned int kGroupAndOthers = 0077;
// Deeper than Tessara makes its folders; what lies further down is left.
constexpr int kMaxDepth = 32;

bool isOwn(const EntryStatus& status)
{
    return status.owner.valid && status.owner.user == currentAccount();
}

// One entry held open: its mode narrowed where it is wider than the owner's.
template <typename Held>
void narrowHeld(Held& held, const EntryStatus& expected, PrivateTreeCount* count)
{
    const EntryStatus now = held.status();
    if (!now.isSameEntry(expected) || !isOwn(now)) {
        ++count->leftAsIs;
        return;
    }
    if (!(now.permissions & kGroupAndOthers))
        return;
    if (held.setPermissions(now.permissions & ~kGroupAndOthers) &&
        !(held.status().permissions & kGroupAndOthers))
        ++count->narrowed;
    else
        ++count->leftAsIs;  // a disk without Unix modes takes the call and keeps them
}

void narrowBelow(const HeldFolder& folder, int depth, PrivateTreeCount* count)
{
    if (depth >= kMaxDepth) {
        ++count->leftAsIs;
        return;
    }
    int error = 0;
    const QStringList names = folder.entryNames(&error);
    if (names.isEmpty() && error != 0) {
        ++count->leftAsIs;
        return;
    }
    for (const QString& name : names) {
        const EntryStatus status = folder.entryStatus(name);
        if (status.kind == EntryStatus::Folder) {
            HeldFolder sub = folder.openFolder(name);
            if (!sub.isOpen()) {
                ++count->leftAsIs;
                continue;
            }
            narrowHeld(sub, status, count);
            if (isOwn(status))
                narrowBelow(sub, depth + 1, count);
        } else if (status.kind == EntryStatus::File) {
            HeldFile file = folder.openFile(name);
            if (file.isOpen())
                narrowHeld(file, status, count);
            else
                ++count->leftAsIs;
        }
        // A link is the user's doing and is neither followed nor changed;
        // a pipe or socket is no file of Tessara's.
    }
}

}  // namespace

bool makePrivateFolders(const QString& path, QString* reason)
{
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList missing;
    QString existing = target;
    while (!QFileInfo(existing).exists()) {
        const QString parent = QFileInfo(existing).absolutePath();
        if (parent == existing)
            break;
        missing.prepend(QFileInfo(existing).fileName());
        existing = parent;
    }
    if (!QFileInfo(existing).isDir()) {
        if (reason)
            *reason = QStringLiteral("%1 is not a folder").arg(existing);
        return false;
    }
    QDir dir(existing);
    for (const QString& name : std::as_const(missing)) {
        // Another process may make the same level meanwhile: that one stays.
        if (!dir.mkdir(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) &&
            !QFileInfo(dir.filePath(name)).isDir()) {
            if (reason)
                *reason = QStringLiteral("cannot make %1").arg(dir.filePath(name));
            return false;
        }
        dir.setPath(dir.filePath(name));
    }
    return true;
}

PrivateTreeCount narrowPrivateTree(const QString& folder)
{
    PrivateTreeCount count;
    int error = 0;
    HeldFolder top = HeldFolder::open(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()), false, &error);
    if (!top.isOpen())
        return count;  // missing, or a link: nothing of Tessara's to narrow
    narrowHeld(top, top.status(), &count);
    if (isOwn(top.status()))
        narrowBelow(top, 0, &count);
    return count;
}

}  // namespace platform
