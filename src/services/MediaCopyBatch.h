#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The files one operation copies into a storage root, undone together
// unless the operation commits: destroying an uncommitted batch deletes
// every file it created (failures to delete are ignored). A file that was
// already in place before the batch is never recorded, so it is never
// deleted. Created on the stack of the copying operation; not copyable.
class MediaCopyBatch
{
public:
    // `root` is made absolute and cleaned; every target must lie below it.
    explicit MediaCopyBatch(const QString& root);
    ~MediaCopyBatch();
    MediaCopyBatch(const MediaCopyBatch&) = delete;
    MediaCopyBatch& operator=(const MediaCopyBatch&) = delete;

    QString root() const { return m_root; }
    QStringList createdFiles() const { return m_createdFiles; }
    // Keeps every copy made so far.
    void commit() { m_createdFiles.clear(); }
    void recordCreated(const QString& absolutePath) { m_createdFiles.append(absolutePath); }

private:
    QString m_root;
    QStringList m_createdFiles;
};

// The SHA-256 digest of a non-empty file read completely; false (digest
// untouched) for a missing or empty file or a read error.
bool sha256OfFile(const QString& path, QByteArray& digest);
