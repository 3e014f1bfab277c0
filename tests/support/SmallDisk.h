#pragma once

#include <QString>

namespace tessara::test {

// A size-limited file system mounted on a fresh folder (a tmpfs; tests run
// as root), so that writes meet a really full disk: ENOSPC at the write,
// the flush or the close, as a clinic's full drive gives them. fill() takes
// all the room but `leaveBytes` with a filler file, release() gives it back.
// Given a folder that exists, the disk is mounted there instead (a disk
// inside another); makeReadOnly() then remounts it read-only, as a disk
// whose root the server's account cannot write. Unmounted when the object
// goes, and the fresh folder with everything on it removed.
class SmallDisk
{
public:
    explicit SmallDisk(qint64 sizeBytes, const QString& mountPoint = QString());
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // False, with errorString, when the mount did not work.
    bool isMounted() const { return m_mounted; }
    QString errorString() const { return m_error; }
    QString path() const { return m_path; }

    bool fill(qint64 leaveBytes = 0);
    bool release();
    qint64 freeBytes() const;
    bool makeReadOnly();

private:
    QString m_path;
    QString m_error;
    QByteArray m_options;
    bool m_mounted = false;
    bool m_ownsFolder = true;
};

}  // namespace tessara::test
