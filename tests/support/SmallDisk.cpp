/*
 * Mounts, fills, empties and unmounts a tmpfs through the Linux mount calls. The constructor
 * settles the folder, the mount options and the mounted flag that the other methods work from. A
 * failed mount leaves the error text set and the flag false, and fill() and makeReadOnly() then
 * return false at once. fill() and release() share nothing but the filler file's path, so either
 * can be called again.
 */
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>

namespace tessara::test {

namespace {

QString fillerPath(const QString& root)
{
    return root + QStringLiteral("/.filler");
}

}  // namespace

SmallDisk::SmallDisk(qint64 sizeBytes, const QString& mountPoint)
{
    if (mountPoint.isEmpty()) {
        QTemporaryDir base;
        base.setAutoRemove(false);
        if (!base.isValid()) {
            m_error = QStringLiteral("no temporary folder");
            return;
        }
        m_path = base.path();
    } else {
        m_path = mountPoint;
        m_ownsFolder = false;
    }
    m_options = "size=" + QByteArray::number(sizeBytes) + ",mode=0777";
    if (::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", 0, m_options.constData()) != 0) {
        m_error = QStringLiteral("mount tmpfs on %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
        if (m_ownsFolder)
            QDir(m_path).removeRecursively();
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    // The path is empty when no temporary folder could be made; QDir would take that as the
    // current directory and delete it. The unmount comes first because a folder cannot be removed
    // while it is a mount point.
    if (m_ownsFolder && !m_path.isEmpty())
        QDir(m_path).removeRecursively();
}

bool SmallDisk::makeReadOnly()
{
    if (!m_mounted)
        return false;
    if (::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                m_options.constData())
        != 0) {
        m_error = QStringLiteral("remount %1 read-only: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

qint64 SmallDisk::freeBytes() const
{
    struct statvfs info {};
    if (::statvfs(QFile::encodeName(m_path).constData(), &info) != 0)
        return -1;
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}

bool SmallDisk::fill(qint64 leaveBytes)
{
    if (!m_mounted)
        return false;
    QFile filler(fillerPath(m_path));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'f');
    // Free space is measured again after each unbuffered write. With 20480 bytes free and
    // leaveBytes 10000, two blocks go in, 12288 bytes stay free and a room of 2288 ends the loop.
    // The result therefore allows up to one block above leaveBytes.
    qint64 room = freeBytes() - leaveBytes;
    while (room >= block.size()) {
        if (filler.write(block) != block.size())
            break;
        room = freeBytes() - leaveBytes;
    }
    filler.close();
    return freeBytes() <= leaveBytes + block.size();
}

bool SmallDisk::release()
{
    return !QFile::exists(fillerPath(m_path)) || QFile::remove(fillerPath(m_path));
}

}  // namespace tessara::test
