/*
 * Puts an abstract class between the backup coordinator and the data source, with one
 * implementation that forwards. Long work is split over several calls: createBackup, restoreBackup
 * and startFileImport answer with a BackupTaskResult, whose taskId getTaskProgress can follow. An
 * archive has its own chain, in which the taskId from startArchive serves getArchiveProgress and
 * downloadArchive. Results travel through callbacks rather than signals, and QObject serves here
 * for ownership by a parent.
 */
#pragma once

#include "modules/backup/BackupDataSource.h"

#include <QObject>

// What the backup coordinator may ask of the server: every backup, restore,
// import, archive and password operation, each answered once through its
// result callback (progress callbacks any number of times before it).
class BackupUseCases : public QObject
{
public:
    // Both callback types are the data source's own, so a callback passes through this layer
    // without being wrapped or converted.
    template <typename T>
    using Callback = BackupDataSource::Callback<T>;
    using ProgressCallback = BackupDataSource::ProgressCallback;

    using QObject::QObject;
    // Virtual, so deleting through a BackupUseCases pointer also runs the destructor of the
    // implementation.
    ~BackupUseCases() override = default;

    // Pages count from 0, as BackupListData says: with a limit of 20, page 1 asks for the 21st to
    // the 40th backup.
    virtual void listBackups(int page, int limit, Callback<BackupListData> callback) = 0;
    virtual void loadBackupSettings(Callback<BackupSettingsData> callback) = 0;
    virtual void saveBackupSettings(const BackupSettingsData& settings, Callback<UseCaseVoid> callback) = 0;
    // Import of a local file takes two steps: this upload gives a fileId, and startFileImport then
    // starts the task with it.
    virtual void uploadImportFile(const QString& filePath, ProgressCallback progress,
                                  Callback<BackupUploadResult> callback) = 0;
    virtual void startFileImport(qint64 fileId, Callback<BackupTaskResult> callback) = 0;
    virtual void restoreBackup(int backupId, Callback<BackupTaskResult> callback) = 0;
    virtual void getTaskProgress(const QString& taskId, Callback<BackupTaskProgress> callback) = 0;
    virtual void createBackup(const QString& description, Callback<BackupTaskResult> callback) = 0;
    virtual void downloadBackup(const QString& backupId, const QString& targetPath, ProgressCallback progress,
                                Callback<BackupDownloadResult> callback) = 0;
    // The answer reports a started or finished export by its status; the archive file itself is
    // fetched by downloadArchive.
    virtual void startArchive(const ArchiveExportParams& params, Callback<ArchiveExportResult> callback) = 0;
    virtual void downloadArchive(const QString& taskId, const QString& targetPath, ProgressCallback progress,
                                 Callback<BackupDownloadResult> callback) = 0;
    virtual void listArchiveHistory(int page, int limit, Callback<ArchiveHistoryData> callback) = 0;
    // Takes only the months and the video choice; the dates and the token come back in the answer.
    virtual void previewArchive(int months, bool includeVideos, Callback<ArchivePreviewData> callback) = 0;
    virtual void getArchiveProgress(const QString& taskId, Callback<ArchiveTaskProgress> callback) = 0;
    virtual void verifyPassword(const QString& password, Callback<UseCaseVoid> callback) = 0;
};

// Passes every operation on to a data source unchanged. Without a data source
// nothing is called, not even the callbacks.
class ServiceBackupUseCases : public BackupUseCases
{
public:
    // The data source must stay alive as long as calls are made; null is accepted.
    explicit ServiceBackupUseCases(BackupDataSource* dataSource, QObject* parent = nullptr);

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

private:
    // Set once by the constructor and not changed afterwards.
    BackupDataSource* m_dataSource = nullptr;  // not owned
};
