#pragma once

#include "app/UseCaseResult.h"
#include "modules/backup/BackupTypes.h"

#include <functional>

// The backup module's way to the local server. No operation blocks: each
// starts its work and returns; the outcome arrives later on the GUI thread,
// through the callback given last, exactly once. An empty callback is
// allowed and then nothing is reported.
class BackupDataSource
{
public:
    template <typename T>
    using Callback = std::function<void(const UseCaseResult<T>&)>;
    using ProgressCallback = std::function<void(int percent)>;

    virtual ~BackupDataSource() = default;

    virtual void listBackups(int page, int limit, Callback<BackupListData> callback) = 0;
    virtual void loadBackupSettings(Callback<BackupSettingsData> callback) = 0;
    virtual void saveBackupSettings(const BackupSettingsData& settings, Callback<UseCaseVoid> callback) = 0;
    virtual void uploadImportFile(const QString& filePath, ProgressCallback progress,
                                  Callback<BackupUploadResult> callback) = 0;
    virtual void startFileImport(qint64 fileId, Callback<BackupTaskResult> callback) = 0;
    virtual void restoreBackup(int backupId, Callback<BackupTaskResult> callback) = 0;
    virtual void getTaskProgress(const QString& taskId, Callback<BackupTaskProgress> callback) = 0;
    virtual void createBackup(const QString& description, Callback<BackupTaskResult> callback) = 0;
    virtual void downloadBackup(const QString& backupId, const QString& targetPath, ProgressCallback progress,
                                Callback<BackupDownloadResult> callback) = 0;
    virtual void startArchive(const ArchiveExportParams& params, Callback<ArchiveExportResult> callback) = 0;
    virtual void downloadArchive(const QString& taskId, const QString& targetPath, ProgressCallback progress,
                                 Callback<BackupDownloadResult> callback) = 0;
    virtual void listArchiveHistory(int page, int limit, Callback<ArchiveHistoryData> callback) = 0;
    virtual void previewArchive(int months, bool includeVideos, Callback<ArchivePreviewData> callback) = 0;
    virtual void getArchiveProgress(const QString& taskId, Callback<ArchiveTaskProgress> callback) = 0;
    virtual void verifyPassword(const QString& password, Callback<UseCaseVoid> callback) = 0;
};
