#include "modules/backup/DatabaseBackupModuleHost.h"

#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
#include "modules/backup/BackupCoordinator.h"
#include "modules/backup/BackupFileDialogs.h"
#include "modules/backup/BackupServiceDataSource.h"
#include "modules/backup/BackupStore.h"
#include "modules/backup/BackupUseCases.h"
#include "modules/backup/BackupVolume.h"
#include "modules/backup/DatabaseManagerBinder.h"
#include "modules/backup/DatabaseManagerWidget.h"
#include "modules/backup/ServerMigrateWidget.h"
#include "network/LocalServerManager.h"

#include <QFileInfo>
#include <QLocale>

namespace {

const QString kShowMainEvent = QStringLiteral("EVENT_SHOW_MAIN");
const QString kQuitEvent = QStringLiteral("EVENT_QUIT_APP");

QString dataSize(qint64 bytes)
{
    return QLocale::system().formattedDataSize(bytes, 2, QLocale::DataSizeIecFormat);
}

}  // namespace

DatabaseBackupModuleHost::DatabaseBackupModuleHost(QObject* parent)
    : QObject(parent)
{
    registerBackupMetaTypes();
    m_store = new BackupStore(this);
    m_dataSource = new BackupServiceDataSource;
    m_useCases = new ServiceBackupUseCases(m_dataSource, this);
    m_coordinator = new BackupCoordinator(m_store, m_useCases, this);

    connect(m_coordinator, &BackupCoordinator::importRequiresRestart, this,
            &DatabaseBackupModuleHost::onImportRequiresRestart);
    connect(m_coordinator, &BackupCoordinator::importBusyChanged, this, [this](bool busy) {
        if (m_databaseManager)
            m_databaseManager->setImportBusy(busy || m_legacyImportRunning);
    });
    connect(m_coordinator, &BackupCoordinator::importMessageChanged, this,
            &DatabaseBackupModuleHost::onImportMessageChanged);
    connect(m_coordinator, &BackupCoordinator::importFinished, this, &DatabaseBackupModuleHost::onImportFinished);

    EventListener listener;
    listener.id = showMainListenerId();
    listener.receiver = this;
    listener.handler = [this](const QString& name, const QVariant& data) { onShowMain(name, data); };
    listener.guard = this;
    listener.guarded = true;
    EventManager::instance().registerListener(kShowMainEvent, listener);
}

DatabaseBackupModuleHost::~DatabaseBackupModuleHost()
{
    EventListener listener;
    listener.id = showMainListenerId();
    listener.receiver = this;
    EventManager::instance().removeListener(kShowMainEvent, listener);
    if (m_databaseManagerBinder) {
        m_databaseManagerBinder->unbind();
        delete m_databaseManagerBinder;
        m_databaseManagerBinder = nullptr;
    }
    // The coordinator and use cases hold the data source; they go first.
    delete m_coordinator;
    m_coordinator = nullptr;
    delete m_useCases;
    m_useCases = nullptr;
    delete m_dataSource;
    m_dataSource = nullptr;
}

QString DatabaseBackupModuleHost::showMainListenerId() const
{
    return eventbus_detail::listenerId<decltype(&DatabaseBackupModuleHost::onShowMain)>(this);
}

void DatabaseBackupModuleHost::openDatabaseManager()
{
    if (m_databaseManager) {
        m_databaseManager->raise();
        m_databaseManager->activateWindow();
        return;
    }
    auto* dialog = new DatabaseManagerWidget;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_databaseManager = dialog;
    if (m_databaseManagerBinder) {
        m_databaseManagerBinder->unbind();
        delete m_databaseManagerBinder;
    }
    m_databaseManagerBinder = new DatabaseManagerBinder(dialog, m_store, m_coordinator, this);
    m_databaseManagerBinder->bind();

    connect(dialog, &DatabaseManagerWidget::signalImportDatabase, this, &DatabaseBackupModuleHost::onImportRequested);
    connect(dialog, &DatabaseManagerWidget::signalExportDatabase, this, &DatabaseBackupModuleHost::onExportRequested);
    connect(dialog, &QDialog::finished, this, [this](int) {
        if (m_databaseManagerBinder) {
            m_databaseManagerBinder->unbind();
            delete m_databaseManagerBinder;
            m_databaseManagerBinder = nullptr;
        }
        m_databaseManager = nullptr;
    });

    m_coordinator->loadBackupPage(0, DatabaseManagerBinder::kBackupPageSize);
    m_coordinator->loadArchivePage(0);
    dialog->setImportBusy(m_legacyImportRunning || m_coordinator->importBusy());
    QPointer<DatabaseManagerWidget> guard(dialog);
    if (guard)
        guard->exec();
}

void DatabaseBackupModuleHost::onExportRequested()
{
    const QString folder = backupdialogs::chooseFolder(nullptr, tr("Select Export Directory"),
                                                       AppSettings::instance().backupPath());
    if (folder.isEmpty() || !m_coordinator)
        return;
    AppSettings::instance().ensureDirectory(folder);
    m_coordinator->exportDatabase(folder);
}

void DatabaseBackupModuleHost::onImportRequested()
{
    if (m_legacyImportRunning || (m_coordinator && m_coordinator->importBusy()))
        return;
    const QString file = backupdialogs::chooseFile(nullptr, tr("Select Import File"), QString(),
                                                   tr("Backup Files (*.zip *.qrdb);;All Files (*.*)"));
    if (file.isEmpty() || !m_coordinator)
        return;

    const QFileInfo info(file);
    const qint64 size = info.isFile() ? info.size() : 0;
    const qint64 required = 3 * size;
    const BackupVolumeInfo volume = backupvolume::query(AppSettings::instance().databasePath());
    const qint64 available = volume.valid ? volume.bytesAvailable : 0;
    const bool passes =
        info.isFile() && size > 0 && volume.valid && volume.ready && !volume.readOnly && available >= required;
    if (!passes) {
        CommonMessageBox::warning(nullptr, tr("Import Database"),
                                  tr("Import pre-check failed. The backup must be a non-empty file and the database "
                                     "directory must be writable with at least %1 free (%2 available).")
                                      .arg(dataSize(required), dataSize(available)),
                                  tr("OK"));
        return;
    }
    QPointer<DatabaseBackupModuleHost> self(this);
    const int answer = CommonMessageBox::question(
        nullptr, tr("Import Database"),
        tr("Capacity check passed: %1 available, approximately %2 required. The imported data will overwrite the "
           "existing database. Continue?")
            .arg(dataSize(available), dataSize(required)),
        tr("Yes"), tr("Cancel"));
    if (!self || answer != CommonMessageBox::AcceptButton || !m_coordinator)
        return;
    m_importMessage.clear();
    m_migrationResultText.clear();
    m_coordinator->importDatabase(file);
}

void DatabaseBackupModuleHost::onImportRequiresRestart(bool ok)
{
    const QString prefix = m_migrationResultText;
    m_migrationResultText.clear();
    if (m_migrationDialog && !prefix.isEmpty())
        m_migrationDialog->setMessage(prefix + QLatin1Char('\n') + tr("Restarting QuorServer..."));
    const LocalServerRestartResult code = restartLocalServer(QString());
    const QString lead = prefix.isEmpty() ? QString() : prefix + QLatin1Char('\n');
    if (code != LocalServerRestarted) {
        const QString text =
            lead + (code == LocalServerRestartSkipped
                        ? tr("This workstation is not installed as the server, so QuorServer was not started here. "
                             "Restart QuorServer on the server machine before signing in again, otherwise sign-in "
                             "will keep failing.")
                        : tr("QuorServer could not be restarted and cannot serve requests. Restart it manually "
                             "before signing in again, otherwise sign-in will keep failing."));
        CommonMessageBox::warning(nullptr, tr("Restart QuorServer"), text, tr("OK"));
        EventManager::instance().postEvent(kQuitEvent, QVariant(false));
        return;
    }
    const QString text = lead + (ok ? tr("Database restored successfully! Do you want to restart Tessara?")
                                    : tr("The database import did not complete, and QuorServer has been restarted. "
                                         "Do you want to restart Tessara?"));
    CommonMessageBox::information(nullptr, tr("Restart Tessara"), text, tr("Yes"));
    EventManager::instance().postEvent(kQuitEvent, QVariant(false));
}

// No legacy import can be pending until the migration of older
// installations is built.
void DatabaseBackupModuleHost::onShowMain(const QString& eventName, const QVariant& data)
{
    Q_UNUSED(eventName);
    Q_UNUSED(data);
}

void DatabaseBackupModuleHost::onImportMessageChanged(const QString& message)
{
    Q_UNUSED(message);
}

void DatabaseBackupModuleHost::onImportFinished(bool success)
{
    Q_UNUSED(success);
}
