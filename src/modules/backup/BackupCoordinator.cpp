#include "modules/backup/BackupCoordinator.h"

#include "app/utils/UserLogManager.h"
#include "modules/backup/BackupStore.h"
#include "modules/backup/BackupUseCases.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kExportPollIntervalMs = 1000;

template <typename T>
QString errorOr(const UseCaseResult<T>& result, const QString& fallback)
{
    return result.errorMessage.isEmpty() ? fallback : result.errorMessage;
}

}  // namespace

BackupCoordinator::BackupCoordinator(BackupStore* store, BackupUseCases* useCases, QObject* parent)
    : FeatureCoordinatorBase(parent)
    , m_store(store)
    , m_useCases(useCases)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

void BackupCoordinator::writeUserLog(const QString& operation, bool failed)
{
    utils::UserLogManager& log = utils::UserLogManager::instance();
    if (log.isInitialized())
        log.writeLog(operation, failed, QString());
}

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
        self->m_store->setBackupList(result.value);
        self->m_store->setListState({false, QString()});
    });
}

void BackupCoordinator::failExport(const QString& message)
{
    m_exportBusy = false;
    writeUserLog(QStringLiteral("Failed to export database"), true);
    emit exportMessageChanged(message);
    emit exportFinished(false);
}

void BackupCoordinator::exportDatabase(const QString& folder)
{
    if (m_exportBusy)
        return;
    if (!m_useCases) {
        failExport(tr("Backup failed!"));
        return;
    }

    const QDateTime now = QDateTime::currentDateTime();
    const QString firstPath = folder + QStringLiteral("/backup_") + now.toString(QStringLiteral("yyyyMMdd_HHmmss"))
        + QStringLiteral(".qrdb");
    const auto isFree = [](const QString& candidate) {
        return !QFileInfo::exists(candidate) && !QFileInfo::exists(candidate + QStringLiteral(".part"));
    };
    QString workingPath = firstPath;
    const QFileInfo firstInfo(firstPath);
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
                                     self->failExport(errorOr(result, tr("Database export could not be started.")));
                                     return;
                                 }
                                 self->pollExportProgress(QString::number(result.value.id), workingPath,
                                                          result.value.taskId);
                             });
}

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
            self->failExport(errorOr(result, tr("Unable to query database export progress.")));
            return;
        }
        emit self->exportProgressChanged(std::clamp(result.value.progress, 0, 100));
        const QString& status = result.value.status;
        if (status == QLatin1String("completed")) {
            QTimer::singleShot(kExportPollIntervalMs, self.data(), [self, backupId, workingPath] {
                if (self)
                    self->startExportDownload(backupId, workingPath);
            });
        } else if (status == QLatin1String("failed")) {
            self->failExport(result.value.message.isEmpty() ? tr("Database export failed on the server.")
                                                            : result.value.message);
        } else {
            QTimer::singleShot(kExportPollIntervalMs, self.data(), [self, backupId, workingPath, taskId] {
                if (self)
                    self->pollExportProgress(backupId, workingPath, taskId);
            });
        }
    });
}

void BackupCoordinator::startExportDownload(const QString& backupId, const QString& workingPath)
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
        [self](const UseCaseResult<BackupDownloadResult>& result) {
            if (!self)
                return;
            if (!result.success) {
                self->failExport(errorOr(result, tr("Database export download failed.")));
                return;
            }
            self->finishExportDownload(result.value);
        });
}

void BackupCoordinator::finishExportDownload(const BackupDownloadResult& result)
{
    if (result.fileName.isEmpty()) {
        QFile::remove(result.filePath);
        failExport(tr("The server did not provide a valid backup file name."));
        return;
    }
    const QFileInfo downloaded(result.filePath);
    const QDir folder(downloaded.absolutePath());
    const QString name = QFileInfo(result.fileName).fileName();
    QString finalPath = folder.absolutePath() + QLatin1Char('/') + name;
    if (QFileInfo::exists(finalPath) && QFileInfo(finalPath) != downloaded) {
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        const QString base = dot > 0 ? name.left(dot) : name;
        const QString suffix = dot > 0 ? name.mid(dot) : QString();
        for (int n = 1; QFileInfo::exists(finalPath); ++n)
            finalPath = folder.absolutePath() + QLatin1Char('/') + base + QStringLiteral("_%1").arg(n) + suffix;
    }

    bool placed = true;
    if (QFileInfo(finalPath) != downloaded)
        placed = QFile::rename(result.filePath, finalPath);
    const QFileInfo finalInfo(finalPath);
    if (!placed || !finalInfo.exists() || finalInfo.size() <= 0) {
        failExport(tr("The exported database file could not be saved to the selected directory."));
        return;
    }
    m_exportBusy = false;
    writeUserLog(QStringLiteral("Exported database"), false);
    emit exportMessageChanged(tr("Backup completed successfully!"));
    emit exportFinished(true);
}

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
            emit self->operationFailed(errorOr(saved, tr("Failed to save automatic backup settings.")));
            self->loadBackupSettings();
            return;
        }
        if (!self->m_useCases)
            return;
        self->m_useCases->loadBackupSettings([self, settings](const UseCaseResult<BackupSettingsData>& read) {
            if (!self)
                return;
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
            self->writeUserLog(QStringLiteral("Failed to change backup configuration"), true);
            emit self->operationFailed(errorOr(read, tr("Failed to save automatic backup settings.")));
            if (read.success)
                emit self->backupSettingsLoaded(stored);
        });
    });
}
