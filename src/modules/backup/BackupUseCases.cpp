/*
 * Hands each backup operation to the data source given at construction and keeps nothing between
 * calls. Pages, ids and paths go through as given, without checks, and callbacks are moved along,
 * so what they captured is not copied again here. The answer goes from the data source straight to
 * the caller's callback, not back through this class. The pointer test catches null only, so the
 * data source has to outlive the last call made here.
 */
#include "modules/backup/BackupUseCases.h"

#include <utility>

// The parent owns this object but not the data source, which whoever created it must delete.
ServiceBackupUseCases::ServiceBackupUseCases(BackupDataSource* dataSource, QObject* parent)
    : BackupUseCases(parent)
    , m_dataSource(dataSource)
{
}

void ServiceBackupUseCases::listBackups(int page, int limit, Callback<BackupListData> callback)
{
    if (m_dataSource)
        m_dataSource->listBackups(page, limit, std::move(callback));
}

void ServiceBackupUseCases::loadBackupSettings(Callback<BackupSettingsData> callback)
{
    if (m_dataSource)
        m_dataSource->loadBackupSettings(std::move(callback));
}

void ServiceBackupUseCases::saveBackupSettings(const BackupSettingsData& settings, Callback<UseCaseVoid> callback)
{
    if (m_dataSource)
        m_dataSource->saveBackupSettings(settings, std::move(callback));
}

void ServiceBackupUseCases::uploadImportFile(const QString& filePath, ProgressCallback progress,
                                             Callback<BackupUploadResult> callback)
{
    if (m_dataSource)
        m_dataSource->uploadImportFile(filePath, std::move(progress), std::move(callback));
}

// Takes the fileId that BackupUploadResult carries, so the upload's answer has to be in before
// this call.
void ServiceBackupUseCases::startFileImport(qint64 fileId, Callback<BackupTaskResult> callback)
{
    if (m_dataSource)
        m_dataSource->startFileImport(fileId, std::move(callback));
}

void ServiceBackupUseCases::restoreBackup(int backupId, Callback<BackupTaskResult> callback)
{
    if (m_dataSource)
        m_dataSource->restoreBackup(backupId, std::move(callback));
}

// Asks once; following a task to its end means calling again from outside.
void ServiceBackupUseCases::getTaskProgress(const QString& taskId, Callback<BackupTaskProgress> callback)
{
    if (m_dataSource)
        m_dataSource->getTaskProgress(taskId, std::move(callback));
}

void ServiceBackupUseCases::createBackup(const QString& description, Callback<BackupTaskResult> callback)
{
    if (m_dataSource)
        m_dataSource->createBackup(description, std::move(callback));
}

// The id is text here, while restoreBackup and BackupListItem use a number.
void ServiceBackupUseCases::downloadBackup(const QString& backupId, const QString& targetPath,
                                           ProgressCallback progress, Callback<BackupDownloadResult> callback)
{
    if (m_dataSource)
        m_dataSource->downloadBackup(backupId, targetPath, std::move(progress), std::move(callback));
}

// The parameters are passed on whole, archiveDirectory included; keeping that folder from the
// server is left to the layer below.
void ServiceBackupUseCases::startArchive(const ArchiveExportParams& params, Callback<ArchiveExportResult> callback)
{
    if (m_dataSource)
        m_dataSource->startArchive(params, std::move(callback));
}

void ServiceBackupUseCases::downloadArchive(const QString& taskId, const QString& targetPath,
                                            ProgressCallback progress, Callback<BackupDownloadResult> callback)
{
    if (m_dataSource)
        m_dataSource->downloadArchive(taskId, targetPath, std::move(progress), std::move(callback));
}

void ServiceBackupUseCases::listArchiveHistory(int page, int limit, Callback<ArchiveHistoryData> callback)
{
    if (m_dataSource)
        m_dataSource->listArchiveHistory(page, limit, std::move(callback));
}

// The answer's dates and previewToken have fields of the same names in ArchiveExportParams;
// copying them over is the caller's task.
void ServiceBackupUseCases::previewArchive(int months, bool includeVideos, Callback<ArchivePreviewData> callback)
{
    if (m_dataSource)
        m_dataSource->previewArchive(months, includeVideos, std::move(callback));
}

void ServiceBackupUseCases::getArchiveProgress(const QString& taskId, Callback<ArchiveTaskProgress> callback)
{
    if (m_dataSource)
        m_dataSource->getArchiveProgress(taskId, std::move(callback));
}

void ServiceBackupUseCases::verifyPassword(const QString& password, Callback<UseCaseVoid> callback)
{
    if (m_dataSource)
        m_dataSource->verifyPassword(password, std::move(callback));
}
