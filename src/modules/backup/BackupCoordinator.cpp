/*
 * Runs database export, import, restore and archiving as chains of asynchronous calls on
 * m_useCases, and reports their course by signals while list data goes into m_store. A job starts
 * with a request, polls its task with one-shot timers until the status is "completed" or "failed",
 * and for exports and archives then downloads the file. Export, import and archive each have a
 * busy flag that is set at the start, makes a second start return at once, and is cleared before
 * the finished signal. Callbacks hold the coordinator in a QPointer and test it first, because an
 * answer can arrive after the coordinator is gone.
 */
#include "modules/backup/BackupCoordinator.h"

#include "app/ShownNumbers.h"
#include "app/utils/RandomPassword.h"
#include "app/utils/UserLogManager.h"
#include "modules/backup/BackupStore.h"
#include "modules/backup/BackupUseCases.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryFile>
#include <QTimer>

#include <algorithm>

namespace {

// Also the pause between a finished backup task and the start of its download.
constexpr int kExportPollIntervalMs = 1000;
constexpr int kImportPollIntervalMs = 200;
constexpr int kArchivePollIntervalMs = 500;
constexpr int kArchivePageSize = 5;
// Used after a failed import poll instead of the 200 ms step, so an unreachable server is asked
// ten times less often.
constexpr int kImportReconnectIntervalMs = 2000;

// Prefers the reason carried by the result. The fallback is used only when that text is empty, so
// the user is not shown a blank message.
template <typename T>
QString errorOr(const UseCaseResult<T>& result, const QString& fallback)
{
    return result.errorMessage.isEmpty() ? fallback : result.errorMessage;
}

// The request went out and its answer was lost: the server may have done it.
template <typename T>
bool answerLost(const UseCaseResult<T>& result)
{
    // errorCode is a plain int that this file reads through several enums: BackupNoAnswer here,
    // BackupSettingsRefusal and RestoreRefusal further down. Which one applies depends on the
    // request that was made.
    return result.errorCode == int(BackupNoAnswer::AnswerLost);
}

// No answer came from the server, whether the request went out or not.
template <typename T>
bool noAnswer(const UseCaseResult<T>& result)
{
    // Requests that start something test answerLost alone, since an unsent request has started
    // nothing. Polls and downloads use this wider test, because their task or file already exists
    // at the server either way.
    return answerLost(result) || result.errorCode == int(BackupNoAnswer::NotSent);
}

// A sentence, and on a second line the reason when there is one.
QString withReason(const QString& sentence, const QString& reason)
{
    return reason.isEmpty() ? sentence : sentence + QLatin1Char('\n') + reason;
}

}  // namespace

// Either pointer may be null: the methods test what they need before using it. The store is needed
// only for the lists and the archive run, so export and import work without it.
BackupCoordinator::BackupCoordinator(BackupStore* store, BackupUseCases* useCases, QObject* parent)
    : FeatureCoordinatorBase(parent)
    , m_store(store)
    , m_useCases(useCases)
{
    // Language changes are delivered to the application object, so they are caught there by
    // eventFilter. Qt drops the filter by itself when this object is destroyed.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

// Does nothing until the log is initialized, so callers need no check of their own. The operation
// texts passed in are not translated, which keeps the log entries the same whatever language the
// program shows.
void BackupCoordinator::writeUserLog(const QString& operation, bool failed)
{
    utils::UserLogManager& log = utils::UserLogManager::instance();
    if (log.isInitialized())
        log.writeLog(operation, failed, QString());
}

// The first value of the list state is true while the request is out and goes back to false on
// success and failure alike. A failure leaves the list already in the store untouched.
void BackupCoordinator::loadBackupPage(int page, int pageSize)
{
    if (!m_useCases || !m_store)
        return;
    m_store->setListState({true, QString()});
    QPointer<BackupCoordinator> self(this);
    m_useCases->listBackups(page, pageSize, [self](const UseCaseResult<BackupListData>& result) {
        if (!self || !self->m_store)
            return;
        if (!result.success) {
            self->m_store->setListState({false, result.errorMessage});
            emit self->operationFailed(result.errorMessage);
            return;
        }
        // The list is stored before the state is cleared, so whoever reacts to the end of loading
        // already finds the new rows.
        self->m_store->setBackupList(result.value);
        self->m_store->setListState({false, QString()});
    });
}

// The common end of a failed export, also used before the busy flag has been set. The flag is
// cleared before the signals go out, so a handler of exportFinished may start the next export
// directly.
void BackupCoordinator::failExport(const QString& message)
{
    m_exportBusy = false;
    writeUserLog(QStringLiteral("Failed to export database"), true);
    emit exportMessageChanged(message);
    emit exportFinished(false);
}

// First step of the export: picks a free working name, asks the server to make the backup and
// passes on to pollExportProgress. A call during a running export is dropped without any signal.
void BackupCoordinator::exportDatabase(const QString& folder)
{
    if (m_exportBusy)
        return;
    if (!m_useCases) {
        failExport(tr("Backup failed!"));
        return;
    }

    // Taken once, so the file name and the name sent to the server carry the same moment: 14:07:09
    // ends the path with _140709.qrdb and the request's text with 14:07:09.
    const QDateTime now = QDateTime::currentDateTime();
    const QString firstPath = folder + QStringLiteral("/backup_") + now.toString(QStringLiteral("yyyyMMdd_HHmmss"))
        + QStringLiteral(".qrdb");
    // A name with a ".part" neighbour counts as taken too, so an unfinished file of that name is
    // not reused.
    const auto isFree = [](const QString& candidate) {
        return !QFileInfo::exists(candidate) && !QFileInfo::exists(candidate + QStringLiteral(".part"));
    };
    QString workingPath = firstPath;
    const QFileInfo firstInfo(firstPath);
    // Each try is built from the first base name, so the tries run _1, _2, _3 and the suffixes do
    // not pile up. completeBaseName cuts only the last extension, here ".qrdb".
    for (int n = 1; !isFree(workingPath); ++n)
        workingPath = firstInfo.dir().filePath(firstInfo.completeBaseName() + QStringLiteral("_%1.qrdb").arg(n));

    m_exportBusy = true;
    emit exportProgressChanged(0);
    emit exportMessageChanged(tr("Creating database backup..."));

    QPointer<BackupCoordinator> self(this);
    m_useCases->createBackup(now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                             [self, workingPath](const UseCaseResult<BackupTaskResult>& result) {
                                 if (!self)
                                     return;
                                 if (!result.success) {
                                     self->failExport(
                                         answerLost(result)
                                             ? tr("The server's answer was lost, so the backup may have been made all "
                                                  "the same. Look for it in the backups list before exporting again.")
                                             : errorOr(result, tr("Database export could not be started.")));
                                     return;
                                 }
                                 // Two ids travel on: the task id is for polling, while the backup
                                 // id, turned into text, is what the download asks for later.
                                 self->pollExportProgress(QString::number(result.value.id), workingPath,
                                                          result.value.taskId);
                             });
}

// Asks once and lets the answer decide what comes next, so two polls of one export never overlap.
// A single failed poll ends the export here, unlike the import, which keeps trying.
void BackupCoordinator::pollExportProgress(const QString& backupId, const QString& workingPath, const QString& taskId)
{
    if (!m_useCases) {
        failExport(tr("Backup failed!"));
        return;
    }
    QPointer<BackupCoordinator> self(this);
    m_useCases->getTaskProgress(taskId, [self, backupId, workingPath,
                                         taskId](const UseCaseResult<BackupTaskProgress>& result) {
        if (!self)
            return;
        if (!result.success) {
            // The task goes on at the server whatever became of this poll,
            // unless the server stopped or restarted meanwhile, which ends
            // it: the list tells which, so nothing is promised.
            self->failExport(noAnswer(result)
                                 ? tr("The connection to the server was lost while the backup was being made. Look "
                                      "in the backups list: once the server has made the backup, it is listed there. "
                                      "If the server was stopped or restarted meanwhile, the backup is listed as "
                                      "failed.")
                                 : errorOr(result, tr("Unable to query database export progress.")));
            return;
        }
        // Keeps the shown value within 0 to 100 whatever the server reports: 130 becomes 100 and
        // -5 becomes 0.
        emit self->exportProgressChanged(std::clamp(result.value.progress, 0, 100));
        const QString& status = result.value.status;
        if (status == QLatin1String("completed")) {
            // The server's note on a backup that did not go as set (packed
            // in another folder) is told with the success.
            const QString note = result.value.message.trimmed();
            // The coordinator is the timer's context object, so the pending call is dropped if it
            // is destroyed during the wait.
            QTimer::singleShot(kExportPollIntervalMs, self.data(), [self, backupId, workingPath, note] {
                if (self)
                    self->startExportDownload(backupId, workingPath, note);
            });
        } else if (status == QLatin1String("failed")) {
            self->failExport(result.value.message.isEmpty() ? tr("Database export failed on the server.")
                                                            : result.value.message);
        } else {
            // A status other than "completed" or "failed", even one not known here, counts as
            // still at work. There is no limit on the number of polls.
            QTimer::singleShot(kExportPollIntervalMs, self.data(), [self, backupId, workingPath, taskId] {
                if (self)
                    self->pollExportProgress(backupId, workingPath, taskId);
            });
        }
    });
}

// Fetches the finished backup under the working name; its final name is settled only in
// finishExportDownload. Making and downloading each report on the full scale, so the progress
// starts over when the download begins.
void BackupCoordinator::startExportDownload(const QString& backupId, const QString& workingPath,
                                            const QString& note)
{
    if (!m_useCases) {
        failExport(tr("Backup failed!"));
        return;
    }
    QPointer<BackupCoordinator> self(this);
    m_useCases->downloadBackup(
        backupId, workingPath,
        [self](int percent) {
            if (self)
                emit self->exportProgressChanged(percent);
        },
        [self, note](const UseCaseResult<BackupDownloadResult>& result) {
            if (!self)
                return;
            if (!result.success) {
                self->failExport(noAnswer(result)
                                     ? tr("The connection to the server was lost while the backup was being "
                                          "downloaded. The backup is kept on the server and shown in the backups "
                                          "list; export again to save a copy on this PC.")
                                     : errorOr(result, tr("Database export download failed.")));
                return;
            }
            self->finishExportDownload(result.value, note);
        });
}

// Moves the downloaded file from its working name to the name given by the server, in the same
// folder. A name already taken there gets a number, so an existing file is not replaced.
void BackupCoordinator::finishExportDownload(const BackupDownloadResult& result, const QString& note)
{
    // Without a name from the server the export counts as failed, and the downloaded file is
    // removed so that it does not stay behind under the working name.
    if (result.fileName.isEmpty()) {
        QFile::remove(result.filePath);
        failExport(tr("The server did not provide a valid backup file name."));
        return;
    }
    const QFileInfo downloaded(result.filePath);
    const QDir folder(downloaded.absolutePath());
    // Keeps only the last part of the server's name, so "a/b.qrdb" is saved as "b.qrdb" directly
    // in the chosen folder.
    const QString name = QFileInfo(result.fileName).fileName();
    QString finalPath = folder.absolutePath() + QLatin1Char('/') + name;
    // When the server's name equals the working name, the existing file is the download itself. It
    // is then neither numbered nor renamed.
    if (QFileInfo::exists(finalPath) && QFileInfo(finalPath) != downloaded) {
        // Puts the number before the extension: "x.qrdb" becomes "x_1.qrdb", then "x_2.qrdb". A
        // dot in first place does not start an extension, so ".qrdb" would become ".qrdb_1".
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        const QString base = dot > 0 ? name.left(dot) : name;
        const QString suffix = dot > 0 ? name.mid(dot) : QString();
        for (int n = 1; QFileInfo::exists(finalPath); ++n)
            finalPath = folder.absolutePath() + QLatin1Char('/') + base + QStringLiteral("_%1").arg(n) + suffix;
    }

    bool placed = true;
    // QFile::rename refuses to overwrite, so a file that appears under the final name after the
    // check above makes this fail instead of being lost.
    if (QFileInfo(finalPath) != downloaded)
        placed = QFile::rename(result.filePath, finalPath);
    // Looked up afresh after the rename, because the result on disk decides: a missing or empty
    // file is a failure even if the rename reported success.
    const QFileInfo finalInfo(finalPath);
    if (!placed || !finalInfo.exists() || finalInfo.size() <= 0) {
        failExport(tr("The exported database file could not be saved to the selected directory."));
        return;
    }
    m_exportBusy = false;
    writeUserLog(QStringLiteral("Exported database"), false);
    emit exportMessageChanged(
        withReason(tr("Backup completed successfully: %1").arg(QDir::toNativeSeparators(finalPath)), note));
    emit exportFinished(true);
}

// Keeps nothing here: the settings go straight to the listeners of backupSettingsLoaded.
// saveBackupSettings also calls this after a refusal.
void BackupCoordinator::loadBackupSettings()
{
    if (!m_useCases)
        return;
    QPointer<BackupCoordinator> self(this);
    m_useCases->loadBackupSettings([self](const UseCaseResult<BackupSettingsData>& result) {
        if (!self)
            return;
        if (result.success)
            emit self->backupSettingsLoaded(result.value);
        else
            emit self->operationFailed(errorOr(result, tr("Failed to load automatic backup settings.")));
    });
}

QString BackupCoordinator::normalizedStoragePath(const QString& path)
{
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty())
        return QString();
    // The server may write its path with Windows separators; here a back
    // slash is not a separator by itself, so it is turned into one first.
    QString slashed = trimmed;
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(slashed);
}

// Turns the server's refusal code into a sentence in the user's language. A code that matches no
// case leaves the switch just as Unknown does, and gets the general sentence with the server's own
// text below it. With no default label, compilers can warn when a new enumerator is not handled.
QString BackupCoordinator::settingsRefusalText(int refusal, const QString& serverText)
{
    switch (BackupSettingsRefusal(refusal)) {
    case BackupSettingsRefusal::FolderNotAbsolute:
        return tr("The backup folder must be a full path, starting at the root of a drive.");
    case BackupSettingsRefusal::FolderServerOwn:
        return tr("The backup folder cannot be one of the server's own folders (its media files folder, or the "
                  "folders it keeps for uploads, archives and a restore's work) or lie inside one. Choose another "
                  "folder.");
    case BackupSettingsRefusal::FolderIsFile:
        return tr("The backup folder is a file, not a folder. Choose another folder.");
    case BackupSettingsRefusal::FolderNotCreated:
        return tr("The backup folder cannot be created on the server. Choose another folder.");
    case BackupSettingsRefusal::FolderNotWritable:
        return tr("The server cannot write to the backup folder. Choose another folder.");
    case BackupSettingsRefusal::FolderTooLong:
        return tr("The backup folder path is too long. Choose a shorter one.");
    case BackupSettingsRefusal::IntervalInvalid:
        return tr("The backup interval must be a whole number of hours, 0 or more.");
    case BackupSettingsRefusal::Unknown:
        break;
    }
    return withReason(tr("Failed to save automatic backup settings."), serverText.trimmed());
}

// Saves and then reads the settings back. Success is logged only when what the server now holds
// matches what was sent, so an accepted request alone is not enough.
void BackupCoordinator::saveBackupSettings(const BackupSettingsData& settings)
{
    if (!m_useCases)
        return;
    QPointer<BackupCoordinator> self(this);
    m_useCases->saveBackupSettings(settings, [self, settings](const UseCaseResult<UseCaseVoid>& saved) {
        if (!self)
            return;
        if (!saved.success) {
            self->writeUserLog(QStringLiteral("Failed to change backup configuration"), true);
            emit self->operationFailed(settingsRefusalText(saved.errorCode, saved.errorMessage));
            // Sends the settings the server still holds to the listeners, so that refused values
            // do not stay on show as if they were in force.
            self->loadBackupSettings();
            return;
        }
        if (!self->m_useCases)
            return;
        self->m_useCases->loadBackupSettings([self, settings](const UseCaseResult<BackupSettingsData>& read) {
            if (!self)
                return;
            // The reference is valid only inside this callback. The condition below tests
            // read.success first, so the values of a failed read are not compared.
            const BackupSettingsData& stored = read.value;
            // Paths compare case-sensitively: on this platform two paths that
            // differ only in letter case name two different folders.
            const bool applied = read.success && stored.autoBackupEnabled == settings.autoBackupEnabled
                && stored.fullBackupInterval == settings.fullBackupInterval
                && stored.incrementalBackupInterval == settings.incrementalBackupInterval
                && normalizedStoragePath(stored.backupStoragePath)
                    == normalizedStoragePath(settings.backupStoragePath);
            if (applied) {
                self->writeUserLog(QStringLiteral("Changed backup configuration"), false);
                emit self->backupSettingsLoaded(stored);
                return;
            }
            // Reached when the second read failed and also when it worked but showed other values.
            // In the latter case the stored values are sent out after the error, so the listeners
            // see what really applies.
            self->writeUserLog(QStringLiteral("Failed to change backup configuration"), true);
            emit self->operationFailed(errorOr(read, tr("Failed to save automatic backup settings.")));
            if (read.success)
                emit self->backupSettingsLoaded(stored);
        });
    });
}

// Only starts the restore. The task id goes out with restoreProgressChanged and the course of the
// task is not polled here; there is no busy flag for it either.
void BackupCoordinator::restoreBackup(int backupId, const QString& fileName)
{
    if (!m_useCases) {
        writeUserLog(QStringLiteral("Failed to install database backup"), true);
        // With no use cases there is no task, so the signal carries an empty task id and true as
        // its last value; a restore that did start sends its id and false.
        emit restoreProgressChanged(fileName, QString(), true);
        return;
    }
    QPointer<BackupCoordinator> self(this);
    m_useCases->restoreBackup(backupId, [self, fileName](const UseCaseResult<BackupTaskResult>& result) {
        if (!self)
            return;
        if (result.success) {
            emit self->restoreProgressChanged(fileName, result.value.taskId, false);
            return;
        }
        self->writeUserLog(QStringLiteral("Failed to install database backup"), true);
        // One message, with the reason: no restore dialog follows to say
        // only that it failed.
        if (answerLost(result)) {
            emit self->operationFailed(tr("The server's answer was lost, so the restore may have started all the "
                                          "same. Wait a few minutes and check the patient data before restoring "
                                          "again."));
            return;
        }
        // A known refusal gets its translated sentence. For other codes the server's own text is
        // shown, which the import start keeps to the log.
        QString reason = startRefusalText(result.errorCode);
        if (reason.isEmpty())
            reason = result.errorMessage.trimmed();
        emit self->operationFailed(withReason(tr("Database restore could not be started."), reason));
    });
}

// Announces the restart at most once per import, and only if the server had accepted the task.
// Clearing the flag here makes a second call do nothing; failures before that point, such as a bad
// upload, need no restart.
void BackupCoordinator::notifyImportRestart(bool completed)
{
    if (!m_importTaskAccepted)
        return;
    m_importTaskAccepted = false;
    // After the handlers of the current step have returned.
    QPointer<BackupCoordinator> self(this);
    QTimer::singleShot(0, this, [self, completed] {
        if (self)
            emit self->importRequiresRestart(completed);
    });
}

// The common end of a failed import. It also asks for the restart notice, because a task that
// fails after being accepted may already have cleared business data, as targetCleared reports.
void BackupCoordinator::failImport(const QString& message)
{
    m_importBusy = false;
    emit importBusyChanged(false);
    writeUserLog(QStringLiteral("Failed to import database"), true);
    emit importMessageChanged(message);
    emit importFinished(false);
    notifyImportRestart(false);
}

// First steps of the import: uploads the file, starts the task with the uploaded file's id, then
// hands over to pollImportProgress. An empty path ends through failImport, so listeners still get
// importFinished.
void BackupCoordinator::importDatabase(const QString& filePath)
{
    if (m_importBusy)
        return;
    if (!m_useCases) {
        failImport(tr("Database restore failed!"));
        return;
    }
    if (filePath.isEmpty()) {
        failImport(tr("Please select a database backup file."));
        return;
    }
    m_importTaskAccepted = false;
    m_importBusy = true;
    // Forgets the progress of an earlier import. Otherwise a language change during the upload
    // would make eventFilter show that import's last message again.
    m_hasImportProgress = false;
    emit importBusyChanged(true);
    emit importProgressChanged(0);
    emit importMessageChanged(tr("Uploading and validating the database backup..."));

    QPointer<BackupCoordinator> self(this);
    m_useCases->uploadImportFile(
        filePath,
        [self](int percent) {
            if (!self)
                return;
            emit self->importProgressChanged(percent);
            emit self->importMessageChanged(tr("Uploading database backup %1%...").arg(percent));
        },
        [self](const UseCaseResult<BackupUploadResult>& uploaded) {
            if (!self)
                return;
            if (!uploaded.success) {
                qWarning().noquote() << "Database backup upload failed:" << uploaded.errorMessage;
                // The server's own text stays in the log; that it was not
                // reached is said in the program's words.
                self->failImport(withReason(tr("Database backup upload failed."),
                                            uploaded.errorCode == int(BackupNoAnswer::NotSent)
                                                ? uploaded.errorMessage
                                                : QString()));
                return;
            }
            emit self->importMessageChanged(tr("Validating the database backup..."));
            if (!self->m_useCases) {
                self->failImport(tr("Database restore failed!"));
                return;
            }
            self->m_useCases->startFileImport(uploaded.value.fileId,
                                              [self](const UseCaseResult<BackupTaskResult>& started) {
                                                  if (!self)
                                                      return;
                                                  // A success without a task id counts as a failure
                                                  // too, since there would be nothing to poll and the
                                                  // import would stay busy for good.
                                                  if (!started.success || started.value.taskId.isEmpty()) {
                                                      qWarning().noquote() << "Database import could not be started:"
                                                                           << started.errorMessage;
                                                      self->failImport(importStartFailureText(started));
                                                      return;
                                                  }
                                                  // Set before the first poll: from here on, success
                                                  // and failure both lead to the restart notice.
                                                  self->m_importTaskAccepted = true;
                                                  self->pollImportProgress(started.value.taskId);
                                              });
        });
}

// Returns an empty string for a code it does not know and leaves the choice to the caller:
// restoreBackup then shows the server's text, importStartFailureText mostly does not.
QString BackupCoordinator::startRefusalText(int refusal)
{
    switch (RestoreRefusal(refusal)) {
    case RestoreRefusal::BackupFileMissing:
        // A folder removed after a move, a file deleted by hand.
        return tr("The file of this backup is missing on the server (moved or deleted), so it cannot be restored.");
    case RestoreRefusal::IncrementalBackup:
        return tr("This file is an incremental backup; restore a full backup.");
    case RestoreRefusal::Unknown:
        break;
    }
    return QString();
}

// Called when the start failed or gave no task id. A successful result therefore means the id was
// missing, and no reason is added. A lost answer is told first, because the task may be running
// and a quick second import could meet it.
QString BackupCoordinator::importStartFailureText(const UseCaseResult<BackupTaskResult>& started)
{
    if (started.success)
        return tr("Database import could not be started.");
    if (answerLost(started))
        return tr("The server's answer was lost, so the import may have started all the same. Wait a few minutes "
                  "and check the patient data before importing again.");
    // The server's own text of a refusal the program does not know stays in
    // the log; that it was not reached is said in the program's words.
    QString reason = startRefusalText(started.errorCode);
    if (reason.isEmpty() && started.errorCode == int(BackupNoAnswer::NotSent))
        reason = started.errorMessage;
    return withReason(tr("Database import could not be started."), reason);
}

// A failed poll does not end the import: the busy flag stays set and the question is repeated
// after 2 seconds, as the task may still be running at the server. Only the statuses "completed"
// and "failed" end it.
void BackupCoordinator::pollImportProgress(const QString& taskId)
{
    if (!m_useCases) {
        failImport(tr("Database restore failed!"));
        return;
    }
    QPointer<BackupCoordinator> self(this);
    // The busy flag is tested again when the timer fires, so a poll still waiting when the import
    // ends does nothing.
    const auto pollAgainAfter = [self, taskId](int delayMs) {
        QTimer::singleShot(delayMs, self.data(), [self, taskId] {
            if (self && self->m_importBusy)
                self->pollImportProgress(taskId);
        });
    };
    m_useCases->getTaskProgress(taskId, [self, pollAgainAfter](const UseCaseResult<BackupTaskProgress>& result) {
        if (!self)
            return;
        if (!result.success) {
            emit self->importMessageChanged(tr("Import status is temporarily unavailable. Reconnecting..."));
            pollAgainAfter(kImportReconnectIntervalMs);
            return;
        }
        const BackupTaskProgress progress = result.value;
        // Kept whole so that eventFilter can build the same message again in another language
        // without asking the server.
        self->m_lastImportProgress = progress;
        self->m_hasImportProgress = true;
        emit self->importProgressChanged(progress.progress);
        if (progress.status == QLatin1String("running")) {
            emit self->importMessageChanged(importPhaseText(progress));
            pollAgainAfter(kImportPollIntervalMs);
        } else if (progress.status == QLatin1String("completed")) {
            // The flag is cleared before the signals, as in failImport, and the restart notice
            // comes last, so listeners have had the result before they are told to restart.
            self->m_importBusy = false;
            emit self->importBusyChanged(false);
            self->writeUserLog(QStringLiteral("Imported database"), false);
            emit self->importMessageChanged(importPhaseText(progress));
            emit self->importFinished(true);
            self->notifyImportRestart(true);
        } else if (progress.status == QLatin1String("failed")) {
            // The server's own text goes to the log only; the user gets the translated sentence
            // that importPhaseText picks from the message code.
            qWarning().noquote() << "Database import task failed:" << progress.message;
            self->failImport(importPhaseText(progress));
        } else {
            pollAgainAfter(kImportPollIntervalMs);
        }
    });
}

// Builds the sentence for a progress report from the report alone, which allows it to be repeated
// after a language change. A known message code decides first, then a final status, then the
// phase, and a general sentence is left for the rest.
QString BackupCoordinator::importPhaseText(const BackupTaskProgress& progress)
{
    const QString& code = progress.messageCode;
    const bool completed = progress.status == QLatin1String("completed");
    const bool failed = progress.status == QLatin1String("failed");
    QString text;
    // Codes are tested before the status, so a completed task with "import.recovered" keeps its
    // own sentence instead of the general success text.
    if (code == QLatin1String("import.precheck"))
        text = tr("Checking the backup file and disk space");
    else if (code == QLatin1String("import.extracting"))
        text = tr("Extracting the backup file");
    else if (code == QLatin1String("import.database"))
        text = tr("Restoring the database");
    else if (code == QLatin1String("import.upgrading"))
        text = tr("Updating the restored database");
    else if (code == QLatin1String("import.identity"))
        text = tr("Restoring installation settings");
    else if (code == QLatin1String("import.media"))
        text = tr("Restoring media files");
    else if (code == QLatin1String("import.timestamps"))
        text = tr("Updating patient timestamps");
    else if (code == QLatin1String("import.cleanup"))
        text = tr("Cleaning up backup records");
    else if (code == QLatin1String("migration.validating"))
        text = tr("Validating the legacy backup");
    else if (code == QLatin1String("migration.identifying"))
        text = tr("Identifying the legacy backup");
    else if (code == QLatin1String("migration.clearing"))
        text = tr("Clearing current business data");
    else if (code == QLatin1String("migration.importing"))
        text = tr("Migrating legacy data");
    else if (code == QLatin1String("import.failedArchive"))
        text = tr("Database import failed while reading the backup.");
    else if (code == QLatin1String("import.failedSpace"))
        text = tr("Database import failed because disk space is unavailable.");
    else if (code == QLatin1String("import.failedMigration"))
        text = tr("Legacy data migration failed.");
    else if (code == QLatin1String("import.recovered"))
        text = tr("Database import completed before the server restarted.");
    else if (code == QLatin1String("import.interrupted"))
        text = tr("Database import was interrupted by a server restart.");
    else if (completed)
        text = code == QLatin1String("migration.completed") || progress.adjustedRows > 0
            ? tr("Legacy data migration completed.")
            : tr("Database restored successfully!");
    else if (failed)
        text = tr("Database import failed. Check the data state before retrying.");
    else if (progress.phase == QLatin1String("validating"))
        text = tr("Validating the legacy backup");
    else if (progress.phase == QLatin1String("clearing"))
        text = tr("Clearing current business data");
    else if (progress.phase == QLatin1String("importing"))
        text = tr("Migrating legacy data");
    else
        text = tr("Importing the database backup");

    // Added to whatever sentence was chosen. A completed task with code "migration.completed" and
    // 3 adjusted rows reads "Legacy data migration completed. 3 irregular records skipped or
    // repaired; see server logs."
    if (completed && progress.adjustedRows > 0)
        text += QLatin1Char(' ')
            + tr("%1 irregular records skipped or repaired; see server logs.").arg(progress.adjustedRows);
    // Tells the user that the old data is gone, which the sentence about the failure alone may not
    // say.
    if (failed && progress.targetCleared)
        text += QLatin1Char(' ') + tr("Current business data was cleared; original data was not restored automatically.");
    // Only a running task shows a percentage, and not while it is validating or clearing. Passing
    // both strings to one arg call fills the two places in a single pass, so a percent sign inside
    // the text is not taken for a place marker.
    if (progress.status == QLatin1String("running") && progress.phase != QLatin1String("validating")
        && progress.phase != QLatin1String("clearing"))
        text = QStringLiteral("%1 (%2)").arg(text, ShownNumbers::percent(progress.progress));
    return text;
}

// Sees the events of the whole application, so it acts only on a language change of the
// application object. The last message is sent again in the new language, also after the import
// has ended, because the stored progress is kept until the next import. The event itself is passed
// on.
bool BackupCoordinator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange && m_hasImportProgress)
        emit importMessageChanged(importPhaseText(m_lastImportProgress));
    return FeatureCoordinatorBase::eventFilter(watched, event);
}

// The common end of a failed archive run, also for checks that fail before the busy flag is set.
// Clearing the flag first lets a handler of archiveFinished start again at once.
void BackupCoordinator::failArchive(const QString& message)
{
    m_archiveBusy = false;
    writeUserLog(QStringLiteral("Failed to archive historical database data"), true);
    emit archiveMessageChanged(message);
    emit archiveFinished(false);
}

// Fetches one page of the history into the store. On an error the page already stored stays as it
// is, and only operationFailed is sent.
void BackupCoordinator::loadArchivePage(int page)
{
    if (!m_useCases || !m_store)
        return;
    QPointer<BackupCoordinator> self(this);
    m_useCases->listArchiveHistory(page, kArchivePageSize, [self](const UseCaseResult<ArchiveHistoryData>& result) {
        if (!self || !self->m_store)
            return;
        if (result.success)
            self->m_store->setArchiveHistory(result.value);
        else
            emit self->operationFailed(result.errorMessage);
    });
}

// Only the answer to the latest request is reported. If 6 months are asked for and then 12, the
// answer for 6 is dropped whether it arrives first or last.
void BackupCoordinator::requestArchivePreview(int months)
{
    // Raised before the check below, so a request with an invalid number of months also makes an
    // earlier pending answer obsolete.
    const qint64 sequence = ++m_previewSequence;
    if (!m_useCases || months <= 0) {
        emit archivePreviewFailed(tr("Archive preview is unavailable."));
        return;
    }
    QPointer<BackupCoordinator> self(this);
    m_useCases->previewArchive(months, true, [self, sequence](const UseCaseResult<ArchivePreviewData>& result) {
        if (!self || self->m_previewSequence != sequence)
            return;
        if (result.success)
            emit self->archivePreviewReady(result.value);
        else
            emit self->archivePreviewFailed(errorOr(result, tr("Archive preview failed.")));
    });
}

// An empty password is answered here without asking the server. The answer always comes through
// archivePasswordVerified, with an empty text when the password was right.
void BackupCoordinator::verifyArchivePassword(const QString& password)
{
    if (!m_useCases || password.isEmpty()) {
        emit archivePasswordVerified(false, tr("Password is required."));
        return;
    }
    QPointer<BackupCoordinator> self(this);
    m_useCases->verifyPassword(password, [self](const UseCaseVoidResult& result) {
        if (!self)
            return;
        emit self->archivePasswordVerified(result.success, result.success ? QString() : result.errorMessage);
    });
}

const QString& BackupCoordinator::archivePasswordAlphabet()
{
    return utils::randomPasswordAlphabet();
}

QString BackupCoordinator::generateArchivePassword()
{
    return utils::randomPassword(16);
}

// Checks the target folder before anything is asked of the server, because the archive task can
// remove the data it archived and should not run when its file could not be saved here. The steps
// after that are polling and the download.
void BackupCoordinator::startArchive(const ArchiveExportParams& params)
{
    if (m_archiveBusy)
        return;
    if (!m_useCases || !m_store) {
        failArchive(tr("Archive failed!"));
        return;
    }
    if (params.archiveDirectory.isEmpty()) {
        failArchive(tr("Archive location is required."));
        return;
    }
    {
        // Tries a real write, since a folder can exist and still refuse new files.
        bool usable = QFileInfo(params.archiveDirectory).isDir();
        if (usable) {
            // Qt replaces the X characters with a unique ending, so no existing file is touched,
            // and deletes the file when probe leaves this block, before the request is sent.
            QTemporaryFile probe(QDir(params.archiveDirectory).filePath(QStringLiteral(".tessara_archive_XXXXXX")));
            // The flush matters because write may only fill a buffer; an error such as a full disk
            // can show up as late as this.
            usable = probe.open() && probe.write("x", 1) == 1 && probe.flush();
            probe.close();
        }
        if (!usable) {
            failArchive(tr("Cannot write to the selected archive directory: %1. Choose another location before "
                           "archiving.")
                            .arg(params.archiveDirectory));
            return;
        }
    }
    m_archiveBusy = true;
    // A copy, because the caller's parameters are const and an empty password is filled in below.
    ArchiveExportParams request = params;
    if (request.password.isEmpty())
        request.password = generateArchivePassword();
    emit archiveProgressChanged(0);
    emit archiveMessageChanged(tr("Creating archive package..."));

    QPointer<BackupCoordinator> self(this);
    m_useCases->startArchive(request, [self, request](const UseCaseResult<ArchiveExportResult>& started) {
        if (!self)
            return;
        if (!started.success || started.value.taskId.isEmpty()) {
            self->failArchive(answerLost(started)
                                  ? tr("The server's answer was lost, so the archive may have been started all the "
                                       "same. Look in the archive history before archiving again.")
                                  : errorOr(started, tr("Archive failed!")));
            return;
        }
        ArchiveExportResult result = started.value;
        // The password used is put into the result here so that it reaches archiveCompleted. For a
        // generated one, this is how the listeners learn it.
        result.password = request.password;
        self->pollArchiveProgress(result.taskId, request, result);
    });
}

// The request and the result are copied from one poll to the next inside the callbacks, so the run
// keeps no member besides the busy flag. As with the export, one failed poll ends the run here,
// though the task may go on at the server.
void BackupCoordinator::pollArchiveProgress(const QString& taskId, const ArchiveExportParams& request,
                                            const ArchiveExportResult& result)
{
    if (!m_useCases) {
        failArchive(tr("Archive failed!"));
        return;
    }
    QPointer<BackupCoordinator> self(this);
    m_useCases->getArchiveProgress(taskId, [self, taskId, request,
                                            result](const UseCaseResult<ArchiveTaskProgress>& answer) {
        if (!self)
            return;
        if (!answer.success) {
            // The task goes on at the server (and, when asked, removes what
            // it archived) whatever became of this poll, unless the server
            // stopped or restarted meanwhile, which ends it: the history
            // tells which, so nothing is promised.
            self->failArchive(noAnswer(answer)
                                  ? tr("The connection to the server was lost while the archive was being made. Look "
                                       "in the archive history: once the server has made the archive, it can be "
                                       "downloaded from there. If the server was stopped or restarted meanwhile, the "
                                       "archive was not made.")
                                  : errorOr(answer, tr("Archive progress failed.")));
            return;
        }
        const ArchiveTaskProgress& progress = answer.value;
        // Making the archive fills the first 85 percent of the bar and the download the rest. A
        // server value of 50 gives 50 * 85 / 100 = 42, rounded down.
        emit self->archiveProgressChanged(std::clamp(progress.progress, 0, 100) * 85 / 100);
        if (!progress.message.isEmpty())
            emit self->archiveMessageChanged(progress.message);
        if (progress.status == QLatin1String("failed")) {
            self->failArchive(progress.message.isEmpty() ? tr("Archive failed on the server.") : progress.message);
        } else if (progress.status == QLatin1String("completed")) {
            // The captured result is const inside this callback, so the figures of the finished
            // task are put into a copy. A file name from the start answer is kept when the last
            // report has none.
            ArchiveExportResult done = result;
            done.status = progress.status;
            if (!progress.fileName.isEmpty())
                done.fileName = progress.fileName;
            done.fileSize = progress.fileSize;
            done.examsArchived = progress.examsArchived;
            done.mediaArchived = progress.mediaArchived;
            done.patientsKept = progress.patientsKept;
            done.filesDeleted = progress.filesDeleted;
            // Only the last part of the name is used, which keeps the file directly in the chosen
            // folder. The stand-by name serves the path alone; done.fileName stays empty unless
            // the download supplies one.
            QString name = QFileInfo(done.fileName).fileName();
            if (name.isEmpty())
                name = QStringLiteral("archive.zip");
            self->startArchiveDownload(taskId, request.archiveDirectory + QLatin1Char('/') + name, done);
        } else {
            QTimer::singleShot(kArchivePollIntervalMs, self.data(), [self, taskId, request, result] {
                if (self)
                    self->pollArchiveProgress(taskId, request, result);
            });
        }
    });
}

// The last step of a new archive run and of retryArchiveDownload. Both set the busy flag before
// calling, and both ends of this method clear it.
void BackupCoordinator::startArchiveDownload(const QString& taskId, const QString& targetPath,
                                             const ArchiveExportResult& result)
{
    if (!m_useCases || !m_store) {
        failArchive(tr("Archive failed!"));
        return;
    }
    QPointer<BackupCoordinator> self(this);
    m_useCases->downloadArchive(
        taskId, targetPath,
        [self](int percent) {
            // Maps the download onto 85 to 99: half way gives 85 + 50 * 14 / 100 = 92. The value
            // 100 is sent only after the download has succeeded.
            if (self)
                emit self->archiveProgressChanged(85 + std::clamp(percent, 0, 100) * 14 / 100);
        },
        [self, result](const UseCaseResult<BackupDownloadResult>& downloaded) {
            if (!self)
                return;
            if (!downloaded.success) {
                // The archive exists at the server even though its download failed, so the history
                // is loaded again for the user to fetch it from there.
                self->loadArchivePage(0);
                self->failArchive(noAnswer(downloaded)
                                      ? tr("The connection to the server was lost while the archive was being "
                                           "downloaded. The archive is kept on the server: download it again from "
                                           "the archive history.")
                                      : errorOr(downloaded, tr("Archive download failed!")));
                return;
            }
            ArchiveExportResult done = result;
            // The path reported by the download is used, not targetPath, so the listeners get the
            // place where the file really is.
            done.filePath = downloaded.value.filePath;
            if (!downloaded.value.fileName.isEmpty())
                done.fileName = downloaded.value.fileName;
            self->writeUserLog(QStringLiteral("Archived historical database data"), false);
            emit self->archiveProgressChanged(100);
            emit self->archiveMessageChanged(tr("Archive completed successfully!"));
            // Sent while the run still counts as busy, so a start made from a handler of this
            // signal is ignored. From archiveFinished on, a new run is possible.
            emit self->archiveCompleted(done);
            self->m_archiveBusy = false;
            emit self->archiveFinished(true);
            self->loadArchivePage(0);
        });
}

// Downloads an archive the server has already made, without starting or polling a task. The result
// holds just the id, status and file name, so the counts and the password keep their defaults.
void BackupCoordinator::retryArchiveDownload(const QString& taskId, const QString& fileName, const QString& folder)
{
    if (m_archiveBusy)
        return;
    // The name must be equal to its own last part: "b.zip" passes, while "a/b.zip" is refused, so
    // the file cannot land outside the chosen folder.
    const bool complete = !taskId.isEmpty() && !fileName.isEmpty() && QFileInfo(fileName).fileName() == fileName
        && !folder.isEmpty();
    if (!complete) {
        failArchive(tr("Archive download information is incomplete."));
        return;
    }
    m_archiveBusy = true;
    ArchiveExportResult result;
    result.taskId = taskId;
    result.status = QStringLiteral("completed");
    result.fileName = fileName;
    // Starts where the download's share of the bar begins, so that startArchiveDownload goes on
    // from there without a jump.
    emit archiveProgressChanged(85);
    emit archiveMessageChanged(tr("Retrying archive download..."));
    startArchiveDownload(taskId, QDir(folder).filePath(fileName), result);
}
