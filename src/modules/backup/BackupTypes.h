#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

// The values that pass between the backup module's data source, use cases,
// coordinator, store and dialogs. Plain value types; a default record has
// empty texts, zero numbers, false flags and invalid times, except where a
// field says otherwise.

// The server's automatic backup settings. The defaults are also what a
// failed load reports.
struct BackupSettingsData
{
    bool autoBackupEnabled = true;
    int fullBackupInterval = 168;
    int incrementalBackupInterval = 1;
    QString backupStoragePath;
};

// Why the server refused automatic backup settings, from the symbolic
// "errorCode" of its answer; carried as the failed save's errorCode. Unknown
// is any other refusal (its text is kept as a detail).
enum class BackupSettingsRefusal : int {
    Unknown = 0,
    FolderNotAbsolute,
    FolderServerOwn,
    FolderIsFile,
    FolderNotCreated,
    FolderNotWritable,
    FolderTooLong,
    IntervalInvalid,
};

// The refusal named by a settings answer's "errorCode".
BackupSettingsRefusal backupSettingsRefusal(const QString& errorCode);

// Why the server refused to start a restore or an import, from its answer's
// "errorCode"; carried as the failed start's errorCode.
enum class RestoreRefusal : int {
    Unknown = 0,
    BackupFileMissing,  // the backup's file is no longer where its record says
    IncrementalBackup,  // an incremental backup cannot be restored on its own
};

RestoreRefusal restoreRefusal(const QString& errorCode);

// The errorCode of any failed call of the backup data source that got no
// answer from the server. Negative, so it never meets a refusal's code.
enum class BackupNoAnswer : int {
    // The request cannot have reached the server: nothing was done.
    NotSent = -1,
    // The request was sent and its answer lost: the server may have done it.
    AnswerLost = -2,
};

struct BackupListItem
{
    int id = 0;
    QString filePath;
    QString description;
    qint64 fileSize = 0;
    QString sha256;
    bool fullBackup = false;
    QString status;
    QString message;  // why a failed backup failed
    QDateTime createdAt;
    QDateTime completedAt;
    int createdBy = 0;
};

// One page of server backups; `page` is the 0-based page that was asked for.
struct BackupListData
{
    QList<BackupListItem> items;
    int page = 0;
    int totalPages = 0;
    int total = 0;
};

// One archive export, prepared for display.
struct ArchiveHistoryItem
{
    QString taskId;
    QString timeText;
    QString rangeText;
    int months = 0;
    int examsArchived = 0;
    QString fileName;
    QString password;
    qint64 fileSize = 0;
    QString status;
};

struct ArchiveHistoryData
{
    QList<ArchiveHistoryItem> items;
    int page = 0;
    int totalPages = 0;
};

struct ArchivePreviewData
{
    int months = 0;
    QString startDate;
    QString endDate;
    QString cutoffDate;
    QString previewToken;
    int examCount = 0;
    int imageCount = 0;
    int videoCount = 0;
    qint64 estimatedSizeBytes = 0;
    QString suggestedFileName;
};

struct ArchiveExportParams
{
    QString password;
    bool includeVideos = true;
    bool cleanupAfterSuccess = true;
    QString startDate;
    QString endDate;
    QString cutoffDate;
    QString previewToken;
    QString archiveDirectory;  // local folder; never sent to the server
    int months = 3;
};

struct ArchiveExportResult
{
    QString taskId;
    QString status;
    QString message;
    QString filePath;
    QString fileName;
    qint64 fileSize = 0;
    int examsArchived = 0;
    int mediaArchived = 0;
    int patientsKept = 0;
    int filesDeleted = 0;
    QString password;  // filled in by the coordinator, never by the data source
};

struct ArchiveTaskProgress
{
    QString status;
    int progress = 0;
    QString message;
    QString fileName;
    qint64 fileSize = 0;
    int examsArchived = 0;
    int mediaArchived = 0;
    int patientsKept = 0;
    int filesDeleted = 0;
};

struct BackupTaskProgress
{
    QString status;
    int progress = 0;
    QString message;
    QString phase;
    QString messageCode;
    int adjustedRows = 0;
    bool targetCleared = false;
};

struct BackupTaskResult
{
    QString taskId;
    qint64 id = 0;
};

struct BackupUploadResult
{
    qint64 fileId = 0;
};

struct BackupDownloadResult
{
    QString filePath;
    QString fileName;
};

Q_DECLARE_METATYPE(BackupSettingsData)
Q_DECLARE_METATYPE(ArchivePreviewData)
Q_DECLARE_METATYPE(ArchiveExportParams)
Q_DECLARE_METATYPE(ArchiveExportResult)

// Registers the four records that travel in signals under their own names.
void registerBackupMetaTypes();
