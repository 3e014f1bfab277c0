#pragma once

#include "modules/backup/BackupDataSource.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QString>

// BackupDataSource over the local server's REST API. Holds no state: each
// call keeps what it needs alive by itself until its callback has run.
//
// Every operation calls its callback exactly once. None of them writes to
// the local cache, so a reply is never dropped because the database
// generation, the user or the server changed while it was on its way: an
// import or a restore sets a new data version on purpose, and its progress
// polls must still be answered.
class BackupServiceDataSource : public BackupDataSource
{
    Q_DECLARE_TR_FUNCTIONS(BackupServiceDataSource)

public:
    using HeaderPairs = QList<QPair<QString, QString>>;

    void listBackups(int page, int limit, Callback<BackupListData> callback) override;
    void loadBackupSettings(Callback<BackupSettingsData> callback) override;
    void saveBackupSettings(const BackupSettingsData& settings, Callback<UseCaseVoid> callback) override;
    void uploadImportFile(const QString& filePath, ProgressCallback progress,
                          Callback<BackupUploadResult> callback) override;
    void startFileImport(qint64 fileId, Callback<BackupTaskResult> callback) override;
    void restoreBackup(int backupId, Callback<BackupTaskResult> callback) override;
    void getTaskProgress(const QString& taskId, Callback<BackupTaskProgress> callback) override;
    void createBackup(const QString& description, Callback<BackupTaskResult> callback) override;
    void downloadBackup(const QString& backupId, const QString& targetPath, ProgressCallback progress,
                        Callback<BackupDownloadResult> callback) override;
    void startArchive(const ArchiveExportParams& params, Callback<ArchiveExportResult> callback) override;
    void downloadArchive(const QString& taskId, const QString& targetPath, ProgressCallback progress,
                         Callback<BackupDownloadResult> callback) override;
    void listArchiveHistory(int page, int limit, Callback<ArchiveHistoryData> callback) override;
    void previewArchive(int months, bool includeVideos, Callback<ArchivePreviewData> callback) override;
    void getArchiveProgress(const QString& taskId, Callback<ArchiveTaskProgress> callback) override;
    void verifyPassword(const QString& password, Callback<UseCaseVoid> callback) override;

    // The display text of an archived date range.
    static QString archiveRangeText(const QString& startDate, const QString& endDate, int months);
    // True when the file is a regular file of exactly that size whose SHA-256
    // (lower-case hex) equals the 64-character digest, ignoring case.
    static bool verifyDownloadedFile(const QString& path, qint64 expectedSize, const QString& expectedDigest);
    static QString placeDownloadedFile(const QString& localFile, const QString& targetPath, const QString& existsText,
                                       const QString& renameText);
    // The file name of a Content-Disposition value, read as RFC 6266 reads
    // it ("filename*" before "filename", quoted or token values), reduced to
    // one safe file-name component: empty when there is none, or when the
    // name is ".", "..", or holds a path separator or a control character.
    static QString fileNameFromContentDisposition(const QString& value);
    // Lower-case hex SHA-256 of the file read in 8 MiB blocks; empty when it
    // cannot be read.
    static QString computeFileSha256(const QString& path);

    // The completion steps of the two downloads (local file = the part file).
    static void finishBackupDownload(const QString& localFile, const HeaderPairs& headers, const QString& targetPath,
                                     const Callback<BackupDownloadResult>& callback);
    static void finishArchiveDownload(const QString& localFile, const HeaderPairs& headers,
                                      const QString& targetPath, const Callback<BackupDownloadResult>& callback);
};
