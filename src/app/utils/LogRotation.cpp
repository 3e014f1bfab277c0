#include "app/utils/LogRotation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace utils {

QString logFilePath(const QString& folder, const QString& name, int index)
{
    return QDir(folder).filePath(index == 0 ? name + QStringLiteral(".log")
                                            : QStringLiteral("%1.%2.log").arg(name).arg(index));
}

bool makePrivateLogFile(const QString& path)
{
    QFile file(path);
    if (!file.exists() && !file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    file.close();
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool rotateLogFiles(const QString& folder, const QString& name, int keptFiles, bool inPlace)
{
    const int kept = qMax(1, keptFiles);
    const QString current = logFilePath(folder, name);
    QFile::remove(logFilePath(folder, name, kept - 1));
    for (int i = kept - 2; i >= 1; --i) {
        if (QFile::exists(logFilePath(folder, name, i)))
            QFile::rename(logFilePath(folder, name, i), logFilePath(folder, name, i + 1));
    }
    if (kept > 1 && QFile::exists(current)) {
        const QString first = logFilePath(folder, name, 1);
        if (inPlace)
            QFile::copy(current, first);  // streamed by Qt, whatever the size
        else
            QFile::rename(current, first);
    }
    if (inPlace)
        return !QFile::exists(current) || QFile::resize(current, 0);
    QFile::remove(current);
    return !QFile::exists(current);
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
    return path;
}

}  // namespace utils
