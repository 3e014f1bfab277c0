#include "exam_views/CommonExamListMediaDownloader.h"

#include "app/AppSettings.h"
#include "network/RestApi.h"
#include "network/RestRequest.h"
#include "platform/FileReplace.h"
#include "platform/PathContainment.h"
#include "services/MediaPaths.h"
#include "platform/PrivateTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

#include <utility>

namespace {

const QString kItemIdAttribute = QStringLiteral("itemId");
const QString kFinalPathAttribute = QStringLiteral("finalPath");
const QString kChosenTargetAttribute = QStringLiteral("chosenTarget");

QString temporaryPathFor(const QString& finalPath)
{
    return finalPath + QStringLiteral(".downloading");
}

// The client's media folders: the cache root and the capture temp folder.
bool isInMediaFolders(const QString& path)
{
    const AppSettings& settings = AppSettings::instance();
    const QStringList roots{QDir::cleanPath(settings.cacheRootPath()),
                            QDir::cleanPath(settings.tempPath() + QStringLiteral("/clinic/capture"))};
    for (const QString& root : roots) {
        if (!platform::isLexicallyInsideRoot(root, path))
            continue;
        // Our own folder; it must exist for the check on the disk.
        platform::makePrivateFolders(root);
        return platform::isCanonicallyInsideRoot(root, QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    }
    return false;
}

// Where a download may write: anywhere for the user's chosen target, else
// inside the media folders (the temporary sibling with it, it lies in the
// same folder).
bool mayWrite(const QString& finalPath, bool chosenTarget)
{
    return chosenTarget || (isInMediaFolders(finalPath) && isInMediaFolders(temporaryPathFor(finalPath)));
}

QString outsideMessage()
{
    return QStringLiteral("Media download path is outside the media folders");
}

}  // namespace

QString resolveMediaFilePath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    if (info.isRelative())
        return resolveCaptureMediaPath(path);
    return info.absoluteFilePath();
}

bool mediaItemNeedsDownload(const CommonExamListMediaItem& item)
{
    if (item.url.isEmpty() || item.localPath.isEmpty())
        return false;
    const QString resolved = resolveMediaFilePath(item.localPath);
    return resolved.isEmpty() || !QFileInfo::exists(resolved);
}

QString mediaThumbnailPath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    return thumbnailPathFor(resolveMediaFilePath(path));
}

CommonExamListMediaDownloader& CommonExamListMediaDownloader::instance()
{
    static CommonExamListMediaDownloader downloader;
    return downloader;
}

CommonExamListMediaDownloader::CommonExamListMediaDownloader()
    : QObject(nullptr)
{
    // Downloads still running when the program ends stop without a report,
    // while the network objects behind them still exist.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, this, [this] {
            m_queue.clear();
            for (QObject* request : std::exchange(m_activeRequests, {}))
                delete request;
        });
    }
}

CommonExamListMediaDownloader::~CommonExamListMediaDownloader() = default;

void CommonExamListMediaDownloader::download(const QString& itemId, const QString& remotePath,
                                             const QString& finalPath)
{
    enqueue({itemId, remotePath, finalPath, false});
}

void CommonExamListMediaDownloader::downloadToChosenFile(const QString& key, const QString& remotePath,
                                                         const QString& targetPath)
{
    enqueue({key, remotePath, targetPath, true});
}

void CommonExamListMediaDownloader::enqueue(const PendingMediaDownload& pending)
{
    if (pending.itemId.isEmpty() || pending.remotePath.isEmpty() || pending.finalPath.isEmpty()) {
        emit downloadFailed(pending.itemId, -1, QStringLiteral("Missing media download parameters"));
        return;
    }
    for (const PendingMediaDownload& queued : std::as_const(m_queue)) {
        if (queued.itemId == pending.itemId)
            return;
    }
    for (QObject* request : std::as_const(m_activeRequests)) {
        const auto* rest = qobject_cast<const RestRequest*>(request);
        if (rest && rest->attribute(kItemIdAttribute).toString() == pending.itemId)
            return;
    }
    // Refused before anything is queued, so nothing on the disk is touched.
    if (!mayWrite(pending.finalPath, pending.chosenTarget)) {
        emit downloadFailed(pending.itemId, -1, outsideMessage());
        return;
    }
    m_queue.append(pending);
    if (m_activeRequests.size() < maxConcurrentDownloads)
        startNextDownload();
}

void CommonExamListMediaDownloader::startNextDownload()
{
    while (!m_queue.isEmpty()) {
        const PendingMediaDownload next = m_queue.takeFirst();
        // Asked again: links on the way may have changed while it waited.
        if (!mayWrite(next.finalPath, next.chosenTarget)) {
            emit downloadFailed(next.itemId, -1, outsideMessage());
            continue;
        }
        if (!next.chosenTarget)
            platform::makePrivateFolders(QFileInfo(next.finalPath).absolutePath());
        else
            QDir().mkpath(QFileInfo(next.finalPath).absolutePath());
        const QString temporaryPath = temporaryPathFor(next.finalPath);
        QFile::remove(temporaryPath);
        RestRequest* request = RestApi::downloadStorageFile(next.remotePath, temporaryPath);
        request->setAttribute(kItemIdAttribute, next.itemId);
        request->setAttribute(kFinalPathAttribute, next.finalPath);
        request->setAttribute(kChosenTargetAttribute, next.chosenTarget);
        m_activeRequests.append(request);
        connect(request, &RestRequest::downloadFinished, this,
                [this](const QString& savedPath, const RestRequest::TextPairs&) { handleRequestFinished(savedPath); });
        connect(request, &RestRequest::downloadFailed, this, &CommonExamListMediaDownloader::handleRequestFailed);
        return;
    }
}

void CommonExamListMediaDownloader::handleRequestFinished(const QString&)
{
    auto* request = qobject_cast<RestRequest*>(sender());
    if (!request || !m_activeRequests.contains(request))
        return;
    const QString itemId = request->attribute(kItemIdAttribute).toString();
    const QString finalPath = request->attribute(kFinalPathAttribute).toString();
    const bool chosenTarget = request->attribute(kChosenTargetAttribute).toBool();
    m_activeRequests.removeOne(request);
    request->deleteLater();
    startNextDownload();

    // The file this request was asked to write, whatever it reports.
    const QString saved = temporaryPathFor(finalPath);
    // One rename replaces the old file, so a failure leaves it as it was.
    // The cache's copy of the clinic's media is this account's alone; a
    // file saved where the user chose keeps the usual mode.
    if (!chosenTarget)
        QFile::setPermissions(saved, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (mayWrite(finalPath, chosenTarget) && platform::replaceFile(saved, finalPath)) {
        emit downloadFinished(itemId, finalPath);
        return;
    }
    QFile::remove(saved);
    emit downloadFailed(itemId, -1, QStringLiteral("Failed to rename downloaded media file"));
}

void CommonExamListMediaDownloader::handleRequestFailed(int code, const QString& message)
{
    auto* request = qobject_cast<RestRequest*>(sender());
    if (!request || !m_activeRequests.contains(request))
        return;
    const QString itemId = request->attribute(kItemIdAttribute).toString();
    const QString finalPath = request->attribute(kFinalPathAttribute).toString();
    QFile::remove(temporaryPathFor(finalPath));
    m_activeRequests.removeOne(request);
    request->deleteLater();
    startNextDownload();
    emit downloadFailed(itemId, code, message);
}
