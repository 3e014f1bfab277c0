/*
 * Records calls to the backup use cases and leaves them unanswered, so a test decides the order,
 * the moment and the outcome of the answers. A call appends a Pending entry to the list of its
 * operation; the test reads the arguments there and invokes the stored callback or progress
 * function. Entries are not removed here, so a list's size is the number of calls so far and its
 * index is the order of the calls.
 */
#pragma once

#include "modules/backup/BackupUseCases.h"

#include <QList>
#include <QStringList>

namespace tessara::test {

// Use cases that answer nothing by themselves: each call is recorded with its
// callbacks, and the test answers it when and how it wants.
class ScriptedBackupUseCases : public BackupUseCases
{
public:
    // Arguments are kept as text in the order of the call, so one type serves operations with
    // different parameters: a page of 0 and a limit of 20 become "0" and "20". The progress
    // function is empty for operations that take none, so test it before calling it.
    template <typename T>
    struct Pending
    {
        QStringList args;
        ProgressCallback progress;
        Callback<T> callback;
    };

    QList<Pending<BackupListData>> lists;
    QList<Pending<BackupSettingsData>> settingsLoads;
    QList<Pending<UseCaseVoid>> settingsSaves;
    // Runs parallel to settingsSaves: the settings at an index belong to the callback at the same
    // index, whose own args stay empty.
    QList<BackupSettingsData> savedSettings;
    QList<Pending<BackupUploadResult>> uploads;
    QList<Pending<BackupTaskResult>> fileImports;
    QList<Pending<BackupTaskResult>> restores;
    QList<Pending<BackupTaskProgress>> taskPolls;
    QList<Pending<BackupTaskResult>> creates;
    QList<Pending<BackupDownloadResult>> backupDownloads;
    QList<Pending<ArchiveExportResult>> archiveStarts;
    // Parallel to archiveStarts in the same way, because the parameters are a structure and are
    // kept whole instead of as text.
    QList<ArchiveExportParams> archiveParams;
    QList<Pending<BackupDownloadResult>> archiveDownloads;
    QList<Pending<ArchiveHistoryData>> historyPages;
    QList<Pending<ArchivePreviewData>> previews;
    QList<Pending<ArchiveTaskProgress>> archivePolls;
    QList<Pending<UseCaseVoid>> passwordChecks;

    void listBackups(int page, int limit, Callback<BackupListData> callback) override
    {
        lists.append({{QString::number(page), QString::number(limit)}, {}, callback});
    }
    void loadBackupSettings(Callback<BackupSettingsData> callback) override { settingsLoads.append({{}, {}, callback}); }
    void saveBackupSettings(const BackupSettingsData& settings, Callback<UseCaseVoid> callback) override
    {
        // Both lists must grow together in this call, or later indexes would pair settings with
        // the wrong callback.
        savedSettings.append(settings);
        settingsSaves.append({{}, {}, callback});
    }
    void uploadImportFile(const QString& filePath, ProgressCallback progress,
                          Callback<BackupUploadResult> callback) override
    {
        uploads.append({{filePath}, progress, callback});
    }
    void startFileImport(qint64 fileId, Callback<BackupTaskResult> callback) override
    {
        fileImports.append({{QString::number(fileId)}, {}, callback});
    }
    void restoreBackup(int backupId, Callback<BackupTaskResult> callback) override
    {
        restores.append({{QString::number(backupId)}, {}, callback});
    }
    void getTaskProgress(const QString& taskId, Callback<BackupTaskProgress> callback) override
    {
        taskPolls.append({{taskId}, {}, callback});
    }
    void createBackup(const QString& description, Callback<BackupTaskResult> callback) override
    {
        creates.append({{description}, {}, callback});
    }
    void downloadBackup(const QString& backupId, const QString& targetPath, ProgressCallback progress,
                        Callback<BackupDownloadResult> callback) override
    {
        backupDownloads.append({{backupId, targetPath}, progress, callback});
    }
    void startArchive(const ArchiveExportParams& params, Callback<ArchiveExportResult> callback) override
    {
        archiveParams.append(params);
        archiveStarts.append({{}, {}, callback});
    }
    void downloadArchive(const QString& taskId, const QString& targetPath, ProgressCallback progress,
                         Callback<BackupDownloadResult> callback) override
    {
        archiveDownloads.append({{taskId, targetPath}, progress, callback});
    }
    void listArchiveHistory(int page, int limit, Callback<ArchiveHistoryData> callback) override
    {
        historyPages.append({{QString::number(page), QString::number(limit)}, {}, callback});
    }
    void previewArchive(int months, bool includeVideos, Callback<ArchivePreviewData> callback) override
    {
        // The flag is stored as the word "true" or "false", after the number of months.
        previews.append({{QString::number(months), includeVideos ? "true" : "false"}, {}, callback});
    }
    void getArchiveProgress(const QString& taskId, Callback<ArchiveTaskProgress> callback) override
    {
        archivePolls.append({{taskId}, {}, callback});
    }
    void verifyPassword(const QString& password, Callback<UseCaseVoid> callback) override
    {
        passwordChecks.append({{password}, {}, callback});
    }
};

}  // namespace tessara::test
