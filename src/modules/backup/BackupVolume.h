#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// What the backup module needs to know of the volume that holds a path: is
// it there and ready, can it be written, and how many bytes may this user
// still write. A query that tests can replace stands between the module and
// the file system, so exact limits can be tried without filling a disk.
struct BackupVolumeInfo
{
    bool valid = false;
    bool ready = false;
    bool readOnly = false;
    qint64 bytesAvailable = 0;
};

namespace backupvolume {

using Query = std::function<BackupVolumeInfo(const QString& path)>;

// The volume of the path (or of its nearest existing parent). Any thread.
BackupVolumeInfo query(const QString& path);
// Replaces the query; null brings back the file system's answer. Set it
// before the work that uses it starts.
void setQuery(Query query);
// The file system's answer, for queries that only change some fields.
BackupVolumeInfo systemQuery(const QString& path);

}  // namespace backupvolume
