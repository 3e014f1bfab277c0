#include "app/utils/LogRotation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    const QFileInfo file(logFilePath(folder, name));
    if (!file.exists() || file.size() <= maxFileSize)
        return true;
    return rotateLogFiles(folder, name, keptFiles, inPlace);
}

}  // namespace utils
