/*
 * Tracks files created by a copy operation so they can be rolled back, and computes the file
 * digest.
 */
#include "services/MediaCopyBatch.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

MediaCopyBatch::MediaCopyBatch(const QString& root)
    : m_root(QDir::cleanPath(QDir(root).absolutePath()))
{
}

MediaCopyBatch::~MediaCopyBatch()
{
    // After commit the list is empty, so nothing is removed here.
    for (const QString& path : std::as_const(m_createdFiles))
        QFile::remove(path);
}

bool sha256OfFile(const QString& path, QByteArray& digest)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Hashes in chunks, so large files are not loaded whole.
    if (!hash.addData(&file) || file.error() != QFileDevice::NoError || !file.atEnd())
        return false;
    digest = hash.result();
    return true;
}
