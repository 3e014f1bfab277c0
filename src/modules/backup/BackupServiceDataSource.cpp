/*
 * Talks to the local server's REST interface for backups, settings, tasks and archives, and turns
 * each reply into a UseCaseResult for the caller's callback. Plain calls go through attach;
 * downloads go through runDownload into a .part file, which a finisher verifies by size and
 * SHA-256 before it takes the target name. An import upload hashes the file on a pool thread,
 * opens a session, sends chunks one after the other and completes the session, with
 * ImportUploadState carrying the progress between replies. The error codes tell an unsent request
 * from a lost answer and from a known refusal.
 */
#include "modules/backup/BackupServiceDataSource.h"

#include "modules/backup/BackupReplies.h"

#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <memory>

// The symbol is matched exactly, case included, after trimming; an empty or new one gives Unknown,
// so the caller can fall back on the server's own text. saveBackupSettings passes the value on as
// the errorCode of its failure.
BackupSettingsRefusal backupSettingsRefusal(const QString& errorCode)
{
    static const QHash<QString, BackupSettingsRefusal> refusals = {
        {QStringLiteral("BACKUP_FOLDER_NOT_ABSOLUTE"), BackupSettingsRefusal::FolderNotAbsolute},
        {QStringLiteral("BACKUP_FOLDER_SERVER_OWN"), BackupSettingsRefusal::FolderServerOwn},
        {QStringLiteral("BACKUP_FOLDER_IS_FILE"), BackupSettingsRefusal::FolderIsFile},
        {QStringLiteral("BACKUP_FOLDER_NOT_CREATED"), BackupSettingsRefusal::FolderNotCreated},
        {QStringLiteral("BACKUP_FOLDER_NOT_WRITABLE"), BackupSettingsRefusal::FolderNotWritable},
        {QStringLiteral("BACKUP_FOLDER_TOO_LONG"), BackupSettingsRefusal::FolderTooLong},
        {QStringLiteral("BACKUP_INTERVAL_INVALID"), BackupSettingsRefusal::IntervalInvalid},
    };
    return refusals.value(errorCode.trimmed(), BackupSettingsRefusal::Unknown);
}

// Serves both startFileImport and restoreBackup, which start the same kind of server task and
// share these refusals.
RestoreRefusal restoreRefusal(const QString& errorCode)
{
    static const QHash<QString, RestoreRefusal> refusals = {
        {QStringLiteral("BACKUP_FILE_MISSING"), RestoreRefusal::BackupFileMissing},
        {QStringLiteral("BACKUP_INCREMENTAL"), RestoreRefusal::IncrementalBackup},
    };
    return refusals.value(errorCode.trimmed(), RestoreRefusal::Unknown);
}

// Queued connections look up their argument types by name, so the names here must be spelled as in
// the signals, and the call has to come before the first queued delivery.
void registerBackupMetaTypes()
{
    qRegisterMetaType<BackupSettingsData>("BackupSettingsData");
    qRegisterMetaType<ArchivePreviewData>("ArchivePreviewData");
    qRegisterMetaType<ArchiveExportParams>("ArchiveExportParams");
    qRegisterMetaType<ArchiveExportResult>("ArchiveExportResult");
}

namespace {

// Bounds the memory computeFileSha256 needs, whatever the size of the file.
constexpr qint64 kHashBlockBytes = 8388608;  // 8 MiB
// The largest chunk size accepted from the server; uploadNextChunk holds a whole chunk in memory.
constexpr qint64 kMaxChunkBytes = 67108864;  // 64 MiB
constexpr int kImportStartTimeoutMs = 120000;
// Applies to each chunk and to the completing call, not to the upload as a whole.
constexpr int kUploadTransferTimeoutMs = 300000;

template <typename T>
using Callback = BackupDataSource::Callback<T>;

// Calling an empty std::function would throw; the check is what lets callers pass no callback.
template <typename T>
void report(const Callback<T>& callback, const UseCaseResult<T>& result)
{
    if (callback)
        callback(result);
}

// The errorCode of a failure with the client's code: whether the request can
// have gone out when no answer came, else what refusal makes of the answer's
// symbolic "errorCode" (0 without refusal).
int failureCode(int code, const QString& symbol, const std::function<int(const QString&)>& refusal)
{
    // A request without an answer is sorted out first, since there is then no symbol for refusal
    // to read.
    switch (serverOnlyFailureOf(code)) {
    case TransportFailure::NotSent:
        return int(BackupNoAnswer::NotSent);
    case TransportFailure::AnswerLost:
        return int(BackupNoAnswer::AnswerLost);
    case TransportFailure::None:
        break;
    }
    return refusal ? refusal(symbol) : 0;
}

// The shared call pattern: the success reply is read when its "code" says
// success, otherwise it fails with its "message"; a failure without an answer
// fails with the program's sentence for a call of that kind, and its errorCode
// says whether the request can have gone out (BackupNoAnswer). refusal, when given, turns
// the answer's symbolic "errorCode" into the failure's errorCode. Exactly one
// of the handlers calls back, then the request is released. The context
// check of the request is not asked: nothing here writes to the cache.
template <typename T, typename Reader>
void attach(RestRequest* request, Callback<T> callback, Reader reader, ServerCall call,
            std::function<int(const QString& errorCode)> refusal = {})
{
    // Without a request no signal will ever come, so the failure is reported here, with an empty
    // text.
    if (!request) {
        report(callback, UseCaseResult<T>::fail(QString()));
        return;
    }
    // Both values are shared pointers because each lambda keeps its own copies of what it
    // captures: a plain bool set by one handler would stay false in the other, and the symbol
    // stored by detailedFailed would not reach failed.
    auto done = std::make_shared<bool>(false);
    auto errorCode = std::make_shared<QString>();
    // The request is the context object of the connections, so the handlers go when it goes. They
    // hold the callback and the reader but not the data source.
    QObject::connect(request, &RestRequest::success, request,
                     [request, done, callback, reader, refusal](const QJsonDocument& document) {
                         if (*done)
                             return;
                         *done = true;
                         const QJsonObject reply = document.object();
                         if (isApiSuccess(reply))
                             report(callback, UseCaseResult<T>::ok(reader(reply.value(QStringLiteral("data")))));
                         else
                             report(callback, UseCaseResult<T>::fail(
                                                  reply.value(QStringLiteral("message")).toString(),
                                                  failureCode(0, readResponseErrorCode(reply), refusal)));
                         // Deleted later and not at once, because the request is still emitting
                         // the signal that runs this handler.
                         request->deleteLater();
                     });
    // The symbolic code comes just before the failure itself.
    QObject::connect(request, &RestRequest::detailedFailed, request,
                     [errorCode](int, const QString& symbol, const QString&) { *errorCode = symbol; });
    QObject::connect(request, &RestRequest::failed, request,
                     [request, done, callback, errorCode, refusal, call](int code, const QString& message) {
                         if (*done)
                             return;
                         *done = true;
                         // call picks the wording for a read or a change, and the symbol noted by
                         // detailedFailed goes through refusal.
                         report(callback, UseCaseResult<T>::fail(serverOnlyFailureText(code, message, call),
                                                                 failureCode(code, *errorCode, refusal)));
                         request->deleteLater();
                     });
}

// The body of the completing POST, whose path already names the session.
QJsonDocument emptyDocument()
{
    return QJsonDocument();
}

}  // namespace

// ---- Backups, settings, tasks -----------------------------------------------

void BackupServiceDataSource::listBackups(int page, int limit, Callback<BackupListData> callback)
{
    // Callers count pages from 0 and the server from 1: page 0 asks for page 1, and the list that
    // comes back says 0 again.
    attach<BackupListData>(RestApi::listBackups(page + 1, limit), std::move(callback),
                           [page](const QJsonValue& data) { return backupListFromJson(data, page); },
                           ServerCall::Read);
}

void BackupServiceDataSource::loadBackupSettings(Callback<BackupSettingsData> callback)
{
    // The reply lists system settings as key and value pairs; backupSettingsFromJson picks the
    // ones that concern backups.
    attach<BackupSettingsData>(RestApi::getSystemConfigs(), std::move(callback), &backupSettingsFromJson,
                               ServerCall::Read);
}

void BackupServiceDataSource::saveBackupSettings(const BackupSettingsData& settings, Callback<UseCaseVoid> callback)
{
    // Success alone is the result, the reply's data is ignored. The errorCode of a failure holds
    // either a BackupNoAnswer or a BackupSettingsRefusal as an int.
    attach<UseCaseVoid>(RestApi::updateSystemConfigs(settings.autoBackupEnabled, settings.fullBackupInterval,
                                                     settings.incrementalBackupInterval,
                                                     settings.backupStoragePath.trimmed()),
                        std::move(callback), [](const QJsonValue&) { return UseCaseVoid{}; }, ServerCall::Change,
                        [](const QString& errorCode) { return int(backupSettingsRefusal(errorCode)); });
}

void BackupServiceDataSource::startFileImport(qint64 fileId, Callback<BackupTaskResult> callback)
{
    // fileId is the id that uploadImportFile delivered. The source "file" sets this apart from
    // restoreBackup, which makes the same call with "backup" and the id of a backup, so the two
    // kinds of id must not be mixed up.
    attach<BackupTaskResult>(RestApi::startDataImport(fileId, QStringLiteral("file"), kImportStartTimeoutMs),
                             std::move(callback), &backupTaskFromJson, ServerCall::Change,
                             [](const QString& code) { return int(restoreRefusal(code)); });
}

void BackupServiceDataSource::restoreBackup(int backupId, Callback<BackupTaskResult> callback)
{
    attach<BackupTaskResult>(RestApi::startDataImport(qint64(backupId), QStringLiteral("backup"),
                                                      kImportStartTimeoutMs),
                             std::move(callback),
                             [](const QJsonValue& value) {
                                 // Only the task id is passed on; result.id keeps its default
                                 // here, unlike after startFileImport.
                                 BackupTaskResult result;
                                 result.taskId = backupTaskFromJson(value).taskId;
                                 return result;
                             },
                             ServerCall::Change, [](const QString& code) { return int(restoreRefusal(code)); });
}

void BackupServiceDataSource::getTaskProgress(const QString& taskId, Callback<BackupTaskProgress> callback)
{
    attach<BackupTaskProgress>(RestApi::getTaskProgress(taskId), std::move(callback), &backupTaskProgressFromJson,
                               ServerCall::Read);
}

void BackupServiceDataSource::createBackup(const QString& description, Callback<BackupTaskResult> callback)
{
    // No refusal function is given, so a failure the server answered carries errorCode 0 and only
    // its message tells the reason.
    attach<BackupTaskResult>(RestApi::createBackup(description, true), std::move(callback), &backupTaskFromJson,
                             ServerCall::Change);
}

void BackupServiceDataSource::verifyPassword(const QString& password, Callback<UseCaseVoid> callback)
{
    // The answer lies in success or failure alone; there is no data to read.
    attach<UseCaseVoid>(RestApi::verifyPassword(password), std::move(callback),
                        [](const QJsonValue&) { return UseCaseVoid{}; }, ServerCall::Read);
}

// ---- Archives ---------------------------------------------------------------

void BackupServiceDataSource::startArchive(const ArchiveExportParams& params, Callback<ArchiveExportResult> callback)
{
    RestRequest* request = RestApi::startArchiveExport(params.password, params.includeVideos,
                                                       params.cleanupAfterSuccess, params.months, params.startDate,
                                                       params.endDate, params.cutoffDate, params.previewToken);
    // The start reply already carries the outcome fields that getArchiveProgress reads again
    // later, both through readArchiveOutcome.
    attach<ArchiveExportResult>(request, std::move(callback), &archiveExportFromJson, ServerCall::Change);
}

void BackupServiceDataSource::listArchiveHistory(int page, int limit, Callback<ArchiveHistoryData> callback)
{
    // The same shift from 0-based to 1-based pages as in listBackups.
    attach<ArchiveHistoryData>(RestApi::listArchiveExports(page + 1, limit), std::move(callback),
                               [page](const QJsonValue& data) { return archiveHistoryFromJson(data, page); },
                               ServerCall::Read);
}

void BackupServiceDataSource::previewArchive(int months, bool includeVideos, Callback<ArchivePreviewData> callback)
{
    attach<ArchivePreviewData>(RestApi::previewArchiveExport(months, includeVideos), std::move(callback),
                               &archivePreviewFromJson, ServerCall::Read);
}

void BackupServiceDataSource::getArchiveProgress(const QString& taskId, Callback<ArchiveTaskProgress> callback)
{
    attach<ArchiveTaskProgress>(RestApi::getArchiveExportProgress(taskId), std::move(callback),
                                &archiveProgressFromJson, ServerCall::Read);
}

// ---- Downloads ----------------------------------------------------------------

namespace {

using HeaderPairs = BackupServiceDataSource::HeaderPairs;
using Finisher = void (*)(const QString&, const HeaderPairs&, const QString&, const Callback<BackupDownloadResult>&);

// `storeText` names what was downloaded when this PC could not store it
// (a full disk, a folder that takes no files); its %1 is the reason.
void runDownload(RestRequest* request, const QString& partPath, const QString& targetPath,
                 BackupDataSource::ProgressCallback progress, Callback<BackupDownloadResult> callback,
                 Finisher finish, const QString& storeText)
{
    if (!request) {
        QFile::remove(partPath);
        report(callback, UseCaseResult<BackupDownloadResult>::fail(QString()));
        return;
    }
    auto done = std::make_shared<bool>(false);
    // Without a known total no percentage is told. The division is done in double, so a large byte
    // count cannot overflow when multiplied by 100: 50 of 200 bytes give 25.
    QObject::connect(request, &RestRequest::downloadProgress, request, [progress](qint64 received, qint64 total) {
        if (progress && total > 0)
            progress(int(double(received) * 100.0 / double(total)));
    });
    QObject::connect(request, &RestRequest::downloadFinished, request,
                     [request, done, targetPath, callback, finish](const QString& localFile,
                                                                  const RestRequest::TextPairs& headers) {
                         if (*done)
                             return;
                         *done = true;
                         // From here the finisher owns the file and the outcome: each of its paths
                         // has to call back exactly once, since done now blocks the failure
                         // handler.
                         finish(localFile, headers, targetPath, callback);
                         request->deleteLater();
                     });
    QObject::connect(request, &RestRequest::downloadFailed, request,
                     [request, done, partPath, callback, storeText](int code, const QString& message) {
                         if (*done)
                             return;
                         *done = true;
                         // A broken download leaves nothing behind; the target itself has not been
                         // touched yet.
                         QFile::remove(partPath);
                         // A failure with a success status: the headers came and
                         // the body broke off (closed, or cut by the client's own
                         // limits), so the code is their status.
                         const bool brokeOff = code >= 200 && code < 300;
                         // SaveFailed is this PC's own trouble, so it gets storeText with the
                         // reason in place of a sentence about the server. A body that breaks off
                         // after status 200 counts as AnswerLost, although a status did arrive.
                         report(callback, UseCaseResult<BackupDownloadResult>::fail(
                                              code == RestClient::SaveFailed
                                                  ? storeText.arg(message)
                                                  : serverOnlyFailureText(code, message, ServerCall::Read),
                                              brokeOff ? int(BackupNoAnswer::AnswerLost)
                                                       : failureCode(code, QString(), {})));
                         request->deleteLater();
                     });
}

}  // namespace

// The bytes go into targetPath with ".part" added, so the target name appears only once the
// content is verified. A leftover part file is removed first. Two downloads to the same target
// would share that file, so the caller must not run them together.
void BackupServiceDataSource::downloadBackup(const QString& backupId, const QString& targetPath,
                                             ProgressCallback progress, Callback<BackupDownloadResult> callback)
{
    const QString partPath = targetPath + QStringLiteral(".part");
    QFile::remove(partPath);
    runDownload(RestApi::downloadBackup(backupId, partPath), partPath, targetPath, std::move(progress),
                std::move(callback), &BackupServiceDataSource::finishBackupDownload,
                tr("The database backup could not be stored on this PC. %1"));
}

// Works through the same part file as downloadBackup, but ends in the archive's own finisher,
// which reads other headers and words its failures differently.
void BackupServiceDataSource::downloadArchive(const QString& taskId, const QString& targetPath,
                                              ProgressCallback progress, Callback<BackupDownloadResult> callback)
{
    const QString partPath = targetPath + QStringLiteral(".part");
    QFile::remove(partPath);
    runDownload(RestApi::downloadArchiveExport(taskId, partPath), partPath, targetPath, std::move(progress),
                std::move(callback), &BackupServiceDataSource::finishArchiveDownload,
                tr("The archive could not be stored on this PC. %1"));
}

// Checks run from cheap to costly: empty file, headers, size, digest, and only then the move to
// the target. Every failure removes the download before it is reported, so the callback finds no
// half-finished file.
void BackupServiceDataSource::finishBackupDownload(const QString& localFile, const HeaderPairs& headers,
                                                   const QString& targetPath,
                                                   const Callback<BackupDownloadResult>& callback)
{
    using Result = UseCaseResult<BackupDownloadResult>;
    const QFileInfo info(localFile);
    if (!info.exists() || info.size() <= 0) {
        QFile::remove(localFile);
        report(callback, Result::fail(tr("Downloaded database backup is empty.")));
        return;
    }
    // -1 stands for no usable size header. A value that is no number leaves it so, and the check
    // below refuses it.
    qint64 expectedSize = -1;
    QString digest;
    QString disposition;
    bool haveDisposition = false;
    for (const auto& header : headers) {
        // HTTP header names are case-insensitive, so they are compared that way.
        if (header.first.compare(QLatin1String("X-Backup-Size"), Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const qint64 size = header.second.trimmed().toLongLong(&ok);
            if (ok)
                expectedSize = size;
        } else if (header.first.compare(QLatin1String("X-Backup-SHA256"), Qt::CaseInsensitive) == 0) {
            digest = header.second.trimmed();
        } else if (!haveDisposition
                   && header.first.compare(QLatin1String("Content-Disposition"), Qt::CaseInsensitive) == 0) {
            // The first Content-Disposition counts, while a repeated size or digest header
            // overwrites the earlier one.
            disposition = header.second;
            haveDisposition = true;
        }
    }
    // The digest may come as "sha256:" and 64 hex digits; the seven characters of the prefix have
    // to go, since verifyDownloadedFile accepts exactly 64.
    if (digest.startsWith(QLatin1String("sha256:"), Qt::CaseInsensitive))
        digest.remove(0, 7);
    // A missing size or digest fails just like a wrong one: an unverifiable backup is not kept.
    // The size tests come first and spare the hashing when they already fail.
    if (expectedSize <= 0 || info.size() != expectedSize || !verifyDownloadedFile(localFile, expectedSize, digest)) {
        QFile::remove(localFile);
        report(callback, Result::fail(tr("Database backup verification failed; the incomplete file was discarded.")));
        return;
    }
    const QString placeError = placeDownloadedFile(localFile, targetPath,
                                                   tr("The selected backup target already exists."),
                                                   tr("Unable to save database backup to the selected directory."));
    if (!placeError.isEmpty()) {
        report(callback, Result::fail(placeError));
        return;
    }
    BackupDownloadResult result;
    result.filePath = targetPath;
    // The name the server gave, which may differ from the name in filePath; empty without the
    // header or when the name is refused.
    result.fileName = haveDisposition ? fileNameFromContentDisposition(disposition) : QString();
    report(callback, Result::ok(result));
}

// Needs no test of its own for an empty file, as verifyDownloadedFile refuses any size below 1.
// The digest header must hold the bare 64 hex digits here.
void BackupServiceDataSource::finishArchiveDownload(const QString& localFile, const HeaderPairs& headers,
                                                    const QString& targetPath,
                                                    const Callback<BackupDownloadResult>& callback)
{
    using Result = UseCaseResult<BackupDownloadResult>;
    qint64 expectedSize = -1;
    QString digest;
    for (const auto& header : headers) {
        // A text that is no number reads as 0, which the verification refuses like the missing
        // header's -1.
        if (header.first.compare(QLatin1String("X-Archive-Size"), Qt::CaseInsensitive) == 0)
            expectedSize = header.second.trimmed().toLongLong();
        else if (header.first.compare(QLatin1String("X-Archive-SHA256"), Qt::CaseInsensitive) == 0)
            digest = header.second.trimmed();
    }
    if (!verifyDownloadedFile(localFile, expectedSize, digest)) {
        QFile::remove(localFile);
        report(callback, Result::fail(tr("Archive verification failed. Please retry the download from archive history.")));
        return;
    }
    const QString placeError = placeDownloadedFile(localFile, targetPath,
                                                   tr("The selected archive target already exists."),
                                                   tr("Unable to save archive file to the selected directory."));
    if (!placeError.isEmpty()) {
        report(callback, Result::fail(placeError));
        return;
    }
    BackupDownloadResult result;
    result.filePath = targetPath;
    // Unlike for a backup, the name is the one chosen on this PC; the server's is not looked at.
    result.fileName = QFileInfo(targetPath).fileName();
    report(callback, Result::ok(result));
}

// Moves a verified download onto its target; an existing target is never
// replaced. On failure the download is removed and the matching text comes
// back; empty on success.
QString BackupServiceDataSource::placeDownloadedFile(const QString& localFile, const QString& targetPath,
                                                     const QString& existsText, const QString& renameText)
{
    if (QFileInfo::exists(targetPath)) {
        QFile::remove(localFile);
        return existsText;
    }
    // QFile::rename does not overwrite either, so a target that appears after the check above is
    // kept and the answer is renameText. The part file lies beside its target, so the move stays
    // within one folder.
    if (!QFile::rename(localFile, targetPath)) {
        QFile::remove(localFile);
        return renameText;
    }
    return QString();
}

// Both values must be given: a size of at least 1 and a digest of 64 characters, the hex form of
// the 32 bytes of SHA-256. The file is read only when its size already matches.
bool BackupServiceDataSource::verifyDownloadedFile(const QString& path, qint64 expectedSize,
                                                   const QString& expectedDigest)
{
    if (expectedSize <= 0 || expectedDigest.size() != 64)
        return false;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || info.size() != expectedSize)
        return false;
    const QString actual = computeFileSha256(path);
    // An empty result means the file could not be read and counts as a mismatch. Case is ignored
    // because toHex writes lower case and the header may not.
    return !actual.isEmpty() && actual.compare(expectedDigest, Qt::CaseInsensitive) == 0;
}

// An empty text is the only sign of failure; the digest of a partly read file is never returned.
// It works on nothing but its argument, so uploadImportFile can run it on a pool thread while
// downloads are verified through it too.
QString BackupServiceDataSource::computeFileSha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    while (!file.atEnd()) {
        const QByteArray block = file.read(kHashBlockBytes);
        // An empty block is either a read error or the end of the file; without the break a file
        // that delivers nothing more could keep the loop running.
        if (block.isEmpty()) {
            if (file.error() != QFileDevice::NoError)
                return QString();
            break;
        }
        hash.addData(block);
    }
    if (file.error() != QFileDevice::NoError)
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

// ---- Import upload ------------------------------------------------------------

namespace {

// Prefers messageCn, then message, then the caller's text, so a refused step always has something
// to show as long as the fallback is not empty.
QString uploadErrorText(const QJsonObject& reply, const QString& fallback)
{
    const QString chinese = reply.value(QStringLiteral("messageCn")).toString();
    if (!chinese.isEmpty())
        return chinese;
    const QString message = reply.value(QStringLiteral("message")).toString();
    return message.isEmpty() ? fallback : message;
}

// One upload, kept alive by the handlers that wait on it.
class ImportUploadState : public std::enable_shared_from_this<ImportUploadState>
{
public:
    QString filePath;
    // The lower-case hex digest of the whole file; set by uploadImportFile before createSession
    // sends it.
    QString sha256;
    QString sessionId;
    qint64 fileSize = 0;
    // Chosen by the server, between 1 and kMaxChunkBytes once createSession has checked it.
    qint64 chunkSize = 0;
    // What the server has acknowledged, not what was sent; also the offset of the next chunk.
    // Stays between 0 and fileSize.
    qint64 uploadedBytes = 0;
    BackupDataSource::ProgressCallback progressCallback;
    Callback<BackupUploadResult> completionCallback;
    // Set once, by complete or fail, before the completion callback runs; after that no further
    // outcome is reported.
    bool finished = false;

    // The steps run in this order, each started from the reply to the one before: createSession,
    // uploadNextChunk until uploadedBytes equals fileSize, then complete. fail can end the chain
    // at any step.
    void createSession();
    void uploadNextChunk();
    void complete();
    // errorCode says, for a transport failure, whether the request went out
    // (BackupNoAnswer).
    void fail(const QString& message, int errorCode = 0);

private:
    // Sends through a fresh request; `onReply` gets the reply object of a
    // transport success, a transport failure fails the upload.
    template <typename Send>
    void send(int timeoutMs, Send sendCall, std::function<void(const QJsonObject&)> onReply);
    void progress(int percent)
    {
        if (progressCallback)
            progressCallback(percent);
    }
};

template <typename Send>
void ImportUploadState::send(int timeoutMs, Send sendCall, std::function<void(const QJsonObject&)> onReply)
{
    RestRequest* request = RestBuilder::instance().createRequest();
    // A timeout of 0 leaves the request's own setting in place.
    if (timeoutMs > 0)
        request->setTimeout(timeoutMs);
    // The handlers hold the state and the state holds no request, so there is no ownership cycle:
    // once the last request and its handlers are gone, the state goes too. shared_from_this needs
    // the object to be owned by a shared_ptr already.
    auto self = shared_from_this();
    auto done = std::make_shared<bool>(false);
    QObject::connect(request, &RestRequest::success, request,
                     [request, done, self, onReply](const QJsonDocument& document) {
                         if (*done)
                             return;
                         *done = true;
                         // Release is only scheduled here, so the handler can go on to onReply,
                         // which often sends the next request.
                         request->deleteLater();
                         onReply(document.object());
                     });
    QObject::connect(request, &RestRequest::failed, request, [request, done, self](int code, const QString& message) {
        if (*done)
            return;
        *done = true;
        request->deleteLater();
        // Only transport failures come this way; a reply that reports a refusal goes to onReply,
        // which has to check it itself.
        self->fail(serverOnlyFailureText(code, message), failureCode(code, QString(), {}));
    });
    // Sent last, once both handlers are connected, so no outcome can be missed.
    sendCall(request);
}

// Announces name, size and digest, and takes the session id, chunk size and starting offset from
// the reply. When the server already holds part of the file, uploadedBytes is above 0 and the
// upload goes on from there.
void ImportUploadState::createSession()
{
    const QJsonObject body{{QStringLiteral("filename"), QFileInfo(filePath).fileName()},
                           {QStringLiteral("fileSize"), fileSize},
                           {QStringLiteral("sha256"), sha256}};
    auto self = shared_from_this();
    send(
        0,
        [body](RestRequest* request) { request->post(QStringLiteral("api/v1/files/import-uploads"), QJsonDocument(body)); },
        [self](const QJsonObject& reply) {
            if (!isApiSuccess(reply)) {
                self->fail(uploadErrorText(reply, QStringLiteral("创建上传会话失败")));
                return;
            }
            const QJsonObject data = reply.value(QStringLiteral("data")).toObject();
            self->sessionId = data.value(QStringLiteral("sessionId")).toString();
            self->chunkSize = backupReplyInt64(data.value(QStringLiteral("chunkSize")));
            self->uploadedBytes = backupReplyInt64(data.value(QStringLiteral("uploadedBytes")));
            // A chunk size of 0, which is also how a missing field reads, would send empty chunks
            // without end; an oversized one would have to fit in memory. An offset beyond fileSize
            // could never equal it, and that equality is what ends the upload.
            const bool valid = !self->sessionId.isEmpty() && self->chunkSize >= 1 && self->chunkSize <= kMaxChunkBytes
                               && self->uploadedBytes >= 0 && self->uploadedBytes <= self->fileSize;
            if (!valid) {
                self->fail(QStringLiteral("服务器返回了无效的上传会话"));
                return;
            }
            self->uploadNextChunk();
        });
}

// Sends one chunk and returns; the reply starts the next, so one chunk at a time is under way.
// With 250 bytes and a chunk size of 100, and each chunk acknowledged in full, the offsets are 0,
// 100 and 200 and the last chunk has 50 bytes.
void ImportUploadState::uploadNextChunk()
{
    if (finished)
        return;
    // Also true right after createSession when the server already has every byte; then no chunk is
    // sent.
    if (uploadedBytes == fileSize) {
        complete();
        return;
    }
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(uploadedBytes)) {
        fail(QStringLiteral("无法读取待导入文件：%1").arg(file.errorString()));
        return;
    }
    const qint64 length = qMin(chunkSize, fileSize - uploadedBytes);
    const QByteArray chunk = file.read(length);
    // Fewer bytes than the size noted at the start mean the file shrank or could not be read; a
    // short chunk would no longer fit the announced size and digest.
    if (chunk.size() < length) {
        fail(QStringLiteral("读取待导入文件分片失败"));
        return;
    }
    file.close();
    // The digest of this chunk alone; the one for the whole file went out with createSession.
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(chunk, QCryptographicHash::Sha256).toHex());
    // Kept by value, since the reply handler compares the acknowledged count with the offset this
    // chunk was sent at.
    const qint64 offset = uploadedBytes;
    // The session id comes from the server and is encoded so that a character such as "/" cannot
    // change the path.
    const QString path = QStringLiteral("api/v1/files/import-uploads/%1").arg(RestApi::percentEncoded(sessionId));
    auto self = shared_from_this();
    send(
        kUploadTransferTimeoutMs,
        [path, chunk, digest, offset](RestRequest* request) {
            request->setHeader(QStringLiteral("X-Chunk-SHA256"), digest);
            request->putBytes(path, chunk, {{QStringLiteral("offset"), QString::number(offset)}});
        },
        [self, offset](const QJsonObject& reply) {
            if (!isApiSuccess(reply)) {
                self->fail(uploadErrorText(reply, QStringLiteral("上传文件分片失败")));
                return;
            }
            const qint64 acknowledged =
                backupReplyInt64(reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("uploadedBytes")));
            // The count has to move forward, else the same bytes would be sent for ever. It need
            // not be offset plus chunk length: after offset 100, an answer of 150 makes the next
            // chunk start at 150, while 100 ends the upload.
            if (acknowledged <= offset || acknowledged > self->fileSize) {
                self->fail(QStringLiteral("服务器返回了无效的上传偏移"));
                return;
            }
            self->uploadedBytes = acknowledged;
            // Integer percent of the acknowledged bytes: 100 of 250 give 40. The last chunk gives
            // 100, and complete reports 100 once more when the server has confirmed the whole
            // file.
            if (self->fileSize > 0)
                self->progress(int(self->uploadedBytes * 100 / self->fileSize));
            self->uploadNextChunk();
        });
}

// Tells the server that all bytes are there; only its success reply yields the file id, so an
// upload whose chunks all arrived can still fail here.
void ImportUploadState::complete()
{
    const QString path =
        QStringLiteral("api/v1/files/import-uploads/%1/complete").arg(RestApi::percentEncoded(sessionId));
    auto self = shared_from_this();
    send(
        kUploadTransferTimeoutMs, [path](RestRequest* request) { request->post(path, emptyDocument()); },
        [self](const QJsonObject& reply) {
            if (!isApiSuccess(reply)) {
                self->fail(uploadErrorText(reply, QStringLiteral("完成文件上传失败")));
                return;
            }
            if (self->finished)
                return;
            // Set before the callbacks, so whatever they trigger finds the upload already ended.
            self->finished = true;
            self->progress(100);
            BackupUploadResult result;
            // This is the id that startFileImport takes.
            result.fileId = backupReplyInt64(reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("id")));
            report(self->completionCallback, UseCaseResult<BackupUploadResult>::ok(result));
        });
}

// The first ending wins; later calls are ignored, which keeps the completion callback to a single
// call. errorCode stays 0 for trouble with the local file and for refusals by the server.
void ImportUploadState::fail(const QString& message, int errorCode)
{
    if (finished)
        return;
    finished = true;
    report(completionCallback, UseCaseResult<BackupUploadResult>::fail(message, errorCode));
}

}  // namespace

// Runs the whole upload in the background. A folder, a missing file or an empty one is refused
// before anything is hashed or sent. The size noted here holds for the entire upload, in the
// announcement as in the chunk arithmetic.
void BackupServiceDataSource::uploadImportFile(const QString& filePath, ProgressCallback progress,
                                               Callback<BackupUploadResult> callback)
{
    const QFileInfo info(filePath);
    if (!info.exists() || !info.isFile() || info.size() <= 0) {
        report(callback, UseCaseResult<BackupUploadResult>::fail(QStringLiteral("待导入文件不存在或为空")));
        return;
    }
    // Has to be made as a shared_ptr, because the steps call shared_from_this. No one else keeps
    // it: the watcher's handler and then the request handlers hold it alive.
    auto state = std::make_shared<ImportUploadState>();
    state->filePath = filePath;
    state->fileSize = info.size();
    state->progressCallback = std::move(progress);
    state->completionCallback = std::move(callback);
    if (state->progressCallback)
        state->progressCallback(0);
    auto* watcher = new QFutureWatcher<QString>();
    // Connected before setFuture, so that a hash finished very quickly is not missed. The handler
    // runs in the watcher's thread, which keeps the requests and callbacks off the pool thread.
    QObject::connect(watcher, &QFutureWatcher<QString>::finished, watcher, [watcher, state]() {
        state->sha256 = watcher->result();
        // The watcher has no parent, so it must release itself.
        watcher->deleteLater();
        if (state->sha256.isEmpty())
            state->fail(QStringLiteral("计算待导入文件哈希失败"));
        else
            state->createSession();
    });
    // Hashing a large file takes long and would block the window, hence the pool thread. It gets
    // only the path, so the state is touched by one thread alone.
    watcher->setFuture(QtConcurrent::run(&BackupServiceDataSource::computeFileSha256, filePath));
}
