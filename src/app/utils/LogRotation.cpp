#include "app/utils/LogRotation.h"

#include "platform/HeldFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace utils {

namespace {

QString logFileName(const QString& name, int index)
{
    return index == 0 ? name + QStringLiteral(".log") : QStringLiteral("%1.%2.log").arg(name).arg(index);
}

// The log's folder, held: its own path is the program's choice and is
// followed, no entry in it is.
platform::HeldFolder holdFolder(const QString& folder)
{
    return platform::HeldFolder::open(QDir(folder).absolutePath(), true);
}

bool exists(const platform::HeldFolder& folder, const QString& name)
{
    return folder.entryStatus(name).kind != platform::EntryStatus::Missing;
}

// Narrows an older file of the log to its account (one an older program
// left readable by others); a link or another kind is left as it is.
void narrowOlder(const platform::HeldFolder& folder, const QString& name)
{
    platform::HeldFile file = folder.openFile(name);
    if (file.isOpen())
        file.setPermissions(0600);
}

// The text of the log "from" into a new private file "to" of the same
// folder, streamed; neither is reached through a link.
bool copyLog(const platform::HeldFolder& folder, const QString& from, const QString& to)
{
    platform::HeldFile source = folder.openFile(from);
    if (!source.isOpen())
        return false;
    folder.removeEntry(to, false);
    platform::HeldFile target = folder.createFile(to, 0600);
    if (!target.isOpen())
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 got = source.read(buffer, sizeof buffer);
        if (got < 0)
            return false;
        if (got == 0)
            return target.close();
        if (!target.write(buffer, got))
            return false;
    }
}

}  // namespace

QString logFilePath(const QString& folder, const QString& name, int index)
{
    return QDir(folder).filePath(logFileName(name, index));
}

bool makePrivateLogFile(const QString& path)
{
    const QFileInfo place(path);
    const platform::HeldFolder folder = holdFolder(place.absolutePath());
    bool created = false;
    // Made when missing, never through a link (the target stays as it is).
    platform::HeldFile file =
        folder.isOpen() ? folder.openForAppending(place.fileName(), 0600, &created) : platform::HeldFile();
    // One its owner may not write (yet) is narrowed all the same.
    if (!file.isOpen() && folder.isOpen())
        file = folder.openFile(place.fileName());
    return file.isOpen() && file.setPermissions(0600);
}

void makeOlderLogFilesPrivate(const QString& folder, const QString& name, int keptFiles)
{
    const platform::HeldFolder held = holdFolder(folder);
    if (!held.isOpen())
        return;
    for (int i = 1; i < qMax(1, keptFiles); ++i)
        narrowOlder(held, logFileName(name, i));
}

bool rotateLogFiles(const QString& folder, const QString& name, int keptFiles, bool inPlace)
{
    const int kept = qMax(1, keptFiles);
    const platform::HeldFolder held = holdFolder(folder);
    if (!held.isOpen())
        return !QFileInfo::exists(logFilePath(folder, name));
    const QString current = logFileName(name, 0);
    held.removeEntry(logFileName(name, kept - 1), false);
    for (int i = kept - 2; i >= 1; --i) {
        if (exists(held, logFileName(name, i)))
            held.moveEntry(logFileName(name, i), held, logFileName(name, i + 1));
    }
    const platform::EntryStatus status = held.entryStatus(current);
    if (inPlace) {
        // Another process appends to the file: its text is copied and the
        // file emptied where it is. A link in its place is nobody's log:
        // neither its target is copied or emptied nor the link moved.
        if (status.kind != platform::EntryStatus::File)
            return status.kind == platform::EntryStatus::Missing;
        if (kept > 1)
            copyLog(held, current, logFileName(name, 1));
        bool created = false;
        platform::HeldFile file = held.openForAppending(current, 0600, &created);
        for (int i = 1; i < kept; ++i)
            narrowOlder(held, logFileName(name, i));
        return file.isOpen() && file.resize(0) && file.setPermissions(0600);
    }
    if (kept > 1 && status.kind != platform::EntryStatus::Missing)
        held.moveEntry(current, held, logFileName(name, 1));
    held.removeEntry(current, false);
    for (int i = 1; i < kept; ++i)
        narrowOlder(held, logFileName(name, i));
    return !exists(held, current);
}

bool rotateLogFilesIfLarger(const QString& folder, const QString& name, qint64 maxFileSize, int keptFiles,
                            bool inPlace)
{
    const auto needed = [&] {
        const QFileInfo file(logFilePath(folder, name));
        return file.exists() && file.size() > maxFileSize;
    };
    if (!needed())
        return true;
    if (!inPlace)
        return rotateLogFiles(folder, name, keptFiles, inPlace);
    // Tessara and the server it runs beside may both look at the server's
    // log at the same moment: two rotations in a row would push a kept file
    // out for nothing.
    QLockFile lock(logFilePath(folder, name) + QStringLiteral(".lock"));
    if (!lock.tryLock(0))
        return true;  // the other one rotates it now
    return !needed() || rotateLogFiles(folder, name, keptFiles, inPlace);
}

QString prepareAppendedLog(const QString& folder, const QString& name, qint64 maxFileSize, int keptFiles)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    rotateLogFilesIfLarger(folder, name, maxFileSize, keptFiles, true);
    const QString path = logFilePath(folder, name);
    makePrivateLogFile(path);
    makeOlderLogFilesPrivate(folder, name, keptFiles);
    return path;
}

}  // namespace utils
