#pragma once

#include "exam_views/CommonExamListRecords.h"

#include <QList>
#include <QObject>
#include <QString>

// The absolute local file of a stored media path: empty for an empty path;
// a relative path below the client's data folders (capture paths
// "clinic/capture/…" below the temp folder, all others below the cache
// root); an absolute path as it stands, made absolute and unchecked. What
// comes back may lie anywhere: a caller that writes or deletes there checks
// it first (the downloader does).
QString resolveMediaFilePath(const QString& path);
// Whether the item's file must be fetched: it has a server URL and a local
// path, and nothing exists at the resolved local path.
bool mediaItemNeedsDownload(const CommonExamListMediaItem& item);
// The thumbnail file beside the resolved media file; empty for an empty
// path.
QString mediaThumbnailPath(const QString& path);

// The one process-wide downloader of exam media files that exist on the
// server but not on this PC. Requests wait in a queue and at most three run
// at once; each writes "<final path>.downloading" beside its final file and
// moves it onto the final path in one rename only when complete, so an old
// file there stays intact until the new one replaces it, and stays as it was
// when the download fails.
//
// A download is keyed by the caller's item id: asking for a key that is
// queued or running again adds nothing, and everyone waiting hears the one
// downloadFinished or downloadFailed of that key.
//
// download() writes only inside the client's media folders (the cache root
// or the capture temp folder), since its final path comes from a stored row:
// a path outside them, by its text or once links are resolved, fails with
// nothing touched. downloadToChosenFile() is for a file the user picked
// (an export) and may write anywhere.
//
// GUI thread only.
class CommonExamListMediaDownloader : public QObject
{
    Q_OBJECT
public:
    static CommonExamListMediaDownloader& instance();

    static constexpr int maxConcurrentDownloads = 3;

    void download(const QString& itemId, const QString& remotePath, const QString& finalPath);
    void downloadToChosenFile(const QString& key, const QString& remotePath, const QString& targetPath);

    int runningCount() const { return int(m_activeRequests.size()); }
    int queuedCount() const { return int(m_queue.size()); }

signals:
    void downloadFinished(const QString& itemId, const QString& finalPath);
    void downloadFailed(const QString& itemId, int code, const QString& message);

private:
    struct PendingMediaDownload
    {
        QString itemId;
        QString remotePath;
        QString finalPath;
        bool chosenTarget = false;
    };

    CommonExamListMediaDownloader();
    ~CommonExamListMediaDownloader() override;

    void enqueue(const PendingMediaDownload& pending);
    void startNextDownload();
    void handleRequestFinished(const QString& savedPath);
    void handleRequestFailed(int code, const QString& message);

    QList<PendingMediaDownload> m_queue;
    QList<QObject*> m_activeRequests;
};
