#pragma once

#include "app/FeatureCoordinatorBase.h"
#include "app/UseCaseResult.h"
#include "modules/backup/BackupTypes.h"

#include <QString>

class BackupStore;
class BackupUseCases;

// Every action of the Database Manager on the server's backups goes through
// here. It calls the use cases, writes the store and the user operation log
// and tells the UI only through its signals; it never shows a dialog.
class BackupCoordinator : public FeatureCoordinatorBase
{
    Q_OBJECT

public:
    BackupCoordinator(BackupStore* store, BackupUseCases* useCases, QObject* parent = nullptr);

    void loadBackupPage(int page, int pageSize);
    // Makes a new full backup on the server and downloads it into the folder.
    // Ignored while an export runs, since two exports would share one
    // working file.
    void exportDatabase(const QString& folder);
    void loadBackupSettings();
    void saveBackupSettings(const BackupSettingsData& settings);

    // Asks the server to restore one of its backups; the task id goes out in
    // restoreProgressChanged, and the restore progress dialog follows it. A
    // start the server refused (or whose answer was lost) is told once,
    // through operationFailed with the reason, and no dialog follows.
    void restoreBackup(int backupId, const QString& fileName);
    // Uploads a local backup file, starts the server's import and follows it
    // to its end. Ignored while an import runs.
    void importDatabase(const QString& filePath);

    // The user text of one import progress, in the current language.
    static QString importPhaseText(const BackupTaskProgress& progress);

    // An import (upload or server task) runs.
    bool importBusy() const { return m_importBusy; }

    // Re-emits the last import text when the language changes.
    bool eventFilter(QObject* watched, QEvent* event) override;

    void loadArchivePage(int page);
    // Only the answer to the newest request is delivered.
    void requestArchivePreview(int months);
    void verifyArchivePassword(const QString& password);
    // Archives old exams on the server and downloads the archive into the
    // request's folder. Ignored while an archive runs.
    void startArchive(const ArchiveExportParams& params);
    // Downloads a finished archive of the history again. Ignored while an
    // archive runs.
    void retryArchiveDownload(const QString& taskId, const QString& fileName, const QString& folder);

    // 16 characters drawn uniformly from the 62-character archive alphabet
    // with the system's secure generator.
    static QString generateArchivePassword();
    static const QString& archivePasswordAlphabet();

    // Trimmed, cleaned and written with forward slashes; empty stays empty.
    static QString normalizedStoragePath(const QString& path);
    // What the window tells of refused automatic backup settings: its own
    // words for a refusal it knows, else its general text with the
    // server's as a detail.
    static QString settingsRefusalText(int refusal, const QString& serverText);
    // The program's words for a refused restore or import start (a
    // RestoreRefusal); empty for a refusal it does not know.
    static QString startRefusalText(int refusal);

signals:
    void importProgressChanged(int percent);
    void importMessageChanged(const QString& message);
    void importFinished(bool success);
    void importRequiresRestart(bool completed);
    void importBusyChanged(bool busy);
    void exportProgressChanged(int percent);
    void exportMessageChanged(const QString& message);
    void exportFinished(bool success);
    void restoreProgressChanged(const QString& fileName, const QString& taskId, bool failedToStart);
    void backupSettingsLoaded(const BackupSettingsData& settings);
    void archiveProgressChanged(int percent);
    void archiveMessageChanged(const QString& message);
    void archiveFinished(bool success);
    void archivePreviewReady(const ArchivePreviewData& preview);
    void archivePreviewFailed(const QString& message);
    void archivePasswordVerified(bool valid, const QString& message);
    void archiveCompleted(const ArchiveExportResult& result);
    void operationFailed(const QString& message);

private:
    void pollExportProgress(const QString& backupId, const QString& workingPath, const QString& taskId);
    // note: the server's note on the finished backup, told after the success.
    void startExportDownload(const QString& backupId, const QString& workingPath, const QString& note);
    void finishExportDownload(const BackupDownloadResult& result, const QString& note);
    void failExport(const QString& message);
    void pollImportProgress(const QString& taskId);
    void failImport(const QString& message);
    static QString importStartFailureText(const UseCaseResult<BackupTaskResult>& started);
    void notifyImportRestart(bool completed);
    void pollArchiveProgress(const QString& taskId, const ArchiveExportParams& request,
                             const ArchiveExportResult& result);
    void startArchiveDownload(const QString& taskId, const QString& targetPath, const ArchiveExportResult& result);
    void failArchive(const QString& message);
    void writeUserLog(const QString& operation, bool failed);

    BackupStore* m_store = nullptr;         // not owned
    BackupUseCases* m_useCases = nullptr;   // not owned
    qint64 m_previewSequence = 0;
    bool m_archiveBusy = false;
    bool m_importTaskAccepted = false;
    bool m_importBusy = false;
    BackupTaskProgress m_lastImportProgress;
    bool m_hasImportProgress = false;
    bool m_exportBusy = false;
};
