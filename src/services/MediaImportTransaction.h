#pragma once

#include "services/MediaCopyBatch.h"

#include <QString>

// Files copied into the local media store for items that are not recorded
// yet, shared by whoever still needs them: held through a shared pointer,
// the last holder of an uncommitted transaction deletes every file it
// created. The copies themselves are CaptureService::importMediaFile's
// (checked below the root by text and on the disk, streamed through a
// temporary file and verified by SHA-256). Usable on any thread, one thread
// at a time.
class MediaImportTransaction
{
public:
    explicit MediaImportTransaction(const QString& storeRoot);

    QString storeRoot() const { return m_batch.root(); }
    QStringList createdFiles() const { return m_batch.createdFiles(); }

    // Copies `source` to `target`, a path relative to the store root; false
    // for an empty or absolute target, a target outside the root, a missing
    // or empty source, or a failed copy. A target already holding the same
    // content passes and is not counted as created.
    bool importMediaFile(const QString& source, const QString& target);
    // Keeps every file copied so far.
    void commit() { m_batch.commit(); }

private:
    MediaCopyBatch m_batch;
};
