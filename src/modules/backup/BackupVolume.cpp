/*
 * Reports the state and free space of the volume behind a path, through one process-wide query
 * that can be replaced and is guarded by a mutex.
 */
#include "modules/backup/BackupVolume.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStorageInfo>

namespace {

QMutex& queryMutex()
{
    static QMutex mutex;
    return mutex;
}

backupvolume::Query& installedQuery()
{
    static backupvolume::Query query;
    return query;
}

}  // namespace

namespace backupvolume {

BackupVolumeInfo systemQuery(const QString& path)
{
    // A folder that does not exist yet lives on the volume of its nearest
    // existing parent.
    QString probe = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // With only D:/a present, D:/a/b/c climbs to D:/a/b and then D:/a. A root is its own parent,
    // which ends the loop on a missing drive.
    while (!probe.isEmpty() && !QFileInfo::exists(probe)) {
        const QString parent = QFileInfo(probe).absolutePath();
        if (parent == probe)
            break;
        probe = parent;
    }
    const QStorageInfo storage(probe);
    BackupVolumeInfo info;
    info.valid = storage.isValid();
    info.ready = storage.isReady();
    info.readOnly = storage.isReadOnly();
    info.bytesAvailable = info.valid ? qMax<qint64>(0, storage.bytesAvailable()) : 0;
    return info;
}

BackupVolumeInfo query(const QString& path)
{
    // The query is copied under the lock and called outside it, so it may be slow or call setQuery
    // itself without a deadlock.
    Query current;
    {
        QMutexLocker lock(&queryMutex());
        current = installedQuery();
    }
    return current ? current(path) : systemQuery(path);
}

void setQuery(Query query)
{
    QMutexLocker lock(&queryMutex());
    installedQuery() = std::move(query);
}

}  // namespace backupvolume
