/*
 * Runs the database manager dialog, import and export, and the migration of an old installation's
 * data. It creates the store, data source, use cases and coordinator, and answers the
 * coordinator's signals. Two paths lead to importDatabase: a file the user picks, and a package
 * made from an old directory, which is found and packed on worker threads after the show-main
 * event. The two legacy flags, the coordinator's busy state and m_migrationDialog keep these paths
 * apart. Message boxes run their own event loop, so state is checked again after them.
 */
#include "modules/backup/DatabaseBackupModuleHost.h"

#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
#include "app/ShownNumbers.h"
#include "modules/backup/BackupCoordinator.h"
#include "modules/backup/BackupFileDialogs.h"
#include "modules/backup/BackupServiceDataSource.h"
#include "modules/backup/BackupStore.h"
#include "modules/backup/BackupUseCases.h"
#include "modules/backup/BackupVolume.h"
#include "modules/backup/DatabaseBackupProgress.h"
#include "modules/backup/DatabaseManagerBinder.h"
#include "modules/backup/DatabaseManagerWidget.h"
#include "modules/backup/ServerMigrateWidget.h"
#include "app/GlobalConfig.h"
#include "network/LocalServerManager.h"
#include "network/RestBuilder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QLocale>
#include <QMutex>
#include <QTimer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QString kShowMainEvent = QStringLiteral("EVENT_SHOW_MAIN");
const QString kQuitEvent = QStringLiteral("EVENT_QUIT_APP");

const QString kMigratedKey = QStringLiteral("user_database_migrated");

// A static inside a function is built on first use and its construction is thread-safe, so the
// order of static objects across files does not matter.
QMutex& runnerMutex()
{
    static QMutex mutex;
    return mutex;
}

DatabaseBackupModuleHost::DiscoveryRunner& installedRunner()
{
    static DatabaseBackupModuleHost::DiscoveryRunner runner;
    return runner;
}

LegacyDirectoryImport::Discovery runDiscovery(const QStringList& roots, const QString& current)
{
    // This runs on a worker thread and may scan for long. Working on a copy keeps the lock short
    // and lets setDiscoveryRunner go on meanwhile.
    DatabaseBackupModuleHost::DiscoveryRunner runner;
    {
        QMutexLocker lock(&runnerMutex());
        runner = installedRunner();
    }
    return runner ? runner(roots, current) : LegacyDirectoryImport::discover(roots, current);
}

bool signedInAdministrator()
{
    return GlobalConfig::instance().currentUserAccount().isAdmin;
}

// Uses binary units with two decimals: 1536 bytes give 1.50 KiB, with the decimal sign of the
// chosen locale.
QString dataSize(qint64 bytes)
{
    return ShownNumbers::locale().formattedDataSize(bytes, 2, QLocale::DataSizeIecFormat);
}

}  // namespace

DatabaseBackupModuleHost::DatabaseBackupModuleHost(QObject* parent)
    : QObject(parent)
{
    // Registered before the objects below exist, so no signal can carry one of these records too
    // early.
    registerBackupMetaTypes();
    m_store = new BackupStore(this);
    // The only one of the four created without a parent, which is why the destructor has to delete
    // it itself.
    m_dataSource = new BackupServiceDataSource;
    m_useCases = new ServiceBackupUseCases(m_dataSource, this);
    m_coordinator = new BackupCoordinator(m_store, m_useCases, this);

    connect(m_coordinator, &BackupCoordinator::importRequiresRestart, this,
            &DatabaseBackupModuleHost::onImportRequiresRestart);
    connect(m_coordinator, &BackupCoordinator::importBusyChanged, this, [this](bool busy) {
        // The coordinator knows nothing of the packing of old data. Without the second flag, its
        // change to idle would show the dialog as free while packing still runs.
        if (m_databaseManager)
            m_databaseManager->setImportBusy(busy || m_legacyImportRunning);
    });
    connect(m_coordinator, &BackupCoordinator::importMessageChanged, this,
            &DatabaseBackupModuleHost::onImportMessageChanged);
    connect(m_coordinator, &BackupCoordinator::importFinished, this, &DatabaseBackupModuleHost::onImportFinished);

    EventListener listener;
    // The destructor builds the same id and receiver again to remove this listener, so both places
    // must stay in step.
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
    // The binder was given the store and the coordinator, so it is unbound and deleted while both
    // still exist.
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
    // One dialog at a time: a second request brings the open one to the front instead of binding
    // another to the same store.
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
    // The dialog still exists when it emits finished, so the binder can let go of it here, before
    // deletion on close takes effect.
    connect(dialog, &QDialog::finished, this, [this](int) {
        if (m_databaseManagerBinder) {
            m_databaseManagerBinder->unbind();
            delete m_databaseManagerBinder;
            m_databaseManagerBinder = nullptr;
        }
        m_databaseManager = nullptr;
    });

    // Both first pages are asked for after bind, so the store's change signals meet a bound
    // dialog, and before exec, which does not return until the dialog closes.
    m_coordinator->loadBackupPage(0, DatabaseManagerBinder::kBackupPageSize);
    m_coordinator->loadArchivePage(0);
    // The busy signal tells only of later changes, so the present state is set by hand.
    dialog->setImportBusy(m_legacyImportRunning || m_coordinator->importBusy());
    QPointer<DatabaseManagerWidget> guard(dialog);
    if (guard)
        guard->exec();
}

void DatabaseBackupModuleHost::onExportRequested()
{
    const QString folder = backupdialogs::chooseFolder(nullptr, tr("Select Export Directory"),
                                                       AppSettings::instance().backupPath());
    // An empty folder means the choice was cancelled.
    if (folder.isEmpty() || !m_coordinator)
        return;
    AppSettings::instance().ensureDirectory(folder);
    m_coordinator->exportDatabase(folder);
}

void DatabaseBackupModuleHost::onImportRequested()
{
    if (m_legacyImportRunning || (m_coordinator && m_coordinator->importBusy()))
        return;
    // A non-empty notice is the reason for refusing. It is asked for before the file dialog, so
    // the user does not pick a file in vain.
    const QString refusal = otherAccountServerNotice();
    if (!refusal.isEmpty()) {
        CommonMessageBox::warning(nullptr, tr("Import Database"), refusal, tr("OK"));
        return;
    }
    const QString file = backupdialogs::chooseFile(nullptr, tr("Select Import File"), QString(),
                                                   tr("Backup Files (*.zip *.qrdb);;All Files (*.*)"));
    if (file.isEmpty() || !m_coordinator)
        return;

    QString question;
    if (DatabaseManagerWidget::databaseIsOnThisPc()) {
        const QFileInfo info(file);
        // A missing file or a folder counts as 0 bytes. The test for size > 0 below then refuses
        // it, since 0 available >= 0 required would otherwise pass.
        const qint64 size = info.isFile() ? info.size() : 0;
        // Three times the file size must be free: a 2 GiB backup needs 6 GiB, so 5 GiB available
        // is refused and exactly 6 GiB passes.
        const qint64 required = 3 * size;
        // The database folder need not exist yet, as the built-in query falls back to its nearest
        // existing parent.
        const BackupVolumeInfo volume = backupvolume::query(AppSettings::instance().databasePath());
        const qint64 available = volume.valid ? volume.bytesAvailable : 0;
        const bool passes =
            info.isFile() && size > 0 && volume.valid && volume.ready && !volume.readOnly && available >= required;
        if (!passes) {
            CommonMessageBox::warning(nullptr, tr("Import Database"),
                                      tr("Import pre-check failed. The backup must be a non-empty file and the "
                                         "database directory must be writable with at least %1 free (%2 "
                                         "available).")
                                          .arg(dataSize(required), dataSize(available)),
                                      tr("OK"));
            return;
        }
        question = tr("Capacity check passed: %1 available, approximately %2 required. The imported data will "
                      "overwrite the existing database. Continue?")
                       .arg(dataSize(available), dataSize(required));
    } else {
        // A client PC cannot see the disk of the server PC, which checks its
        // own room and refuses an import that does not fit.
        question = tr("The imported data will overwrite the existing database. Continue?");
    }
    // The host can be destroyed while the question is open. The guard is therefore tested first,
    // before m_coordinator is read through this.
    QPointer<DatabaseBackupModuleHost> self(this);
    const int answer = CommonMessageBox::question(nullptr, tr("Import Database"), question, tr("Yes"), tr("Cancel"));
    if (!self || answer != CommonMessageBox::AcceptButton || !m_coordinator)
        return;
    // Texts left by an earlier migration would otherwise appear in front of this import's restart
    // message.
    m_importMessage.clear();
    m_migrationResultText.clear();
    m_coordinator->importDatabase(file);
}

void DatabaseBackupModuleHost::onImportRequiresRestart(bool ok)
{
    // Filled only by showMigrationResult, so it is empty for an import of a file the user picked.
    // It is taken and cleared at once, so it is shown for one restart only.
    const QString prefix = m_migrationResultText;
    m_migrationResultText.clear();
    if (m_migrationDialog && !prefix.isEmpty())
        m_migrationDialog->setMessage(prefix + QLatin1Char('\n') + tr("Restarting QuorServer..."));
    const LocalServerRestartResult code = restartLocalServer(QString());
    const QString lead = prefix.isEmpty() ? QString() : prefix + QLatin1Char('\n');
    // A skipped restart and a failed one differ only in the advice given. Both end in the quit
    // event, posted after the box is closed.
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
    // The import's outcome changes the wording only; the quit event follows in both cases.
    const QString text = lead + (ok ? tr("Database restored successfully! Do you want to restart Tessara?")
                                    : tr("The database import did not complete, and QuorServer has been restarted. "
                                         "Do you want to restart Tessara?"));
    CommonMessageBox::information(nullptr, tr("Restart Tessara"), text, tr("Yes"));
    EventManager::instance().postEvent(kQuitEvent, QVariant(false));
}

// Takes effect for the next discovery, as one already running holds its own copy. An empty runner
// brings back LegacyDirectoryImport::discover.
void DatabaseBackupModuleHost::setDiscoveryRunner(DiscoveryRunner runner)
{
    QMutexLocker lock(&runnerMutex());
    installedRunner() = std::move(runner);
}

bool DatabaseBackupModuleHost::isLoopbackServer(const QString& baseUrl)
{
    // Only this PC's own server may have its business data replaced by
    // this PC's old data: a host that merely contains "localhost" is
    // somebody else's.
    const QUrl url(baseUrl.trimmed());
    if (!url.isValid())
        return false;
    // The base URL needs its scheme: "localhost:8080" alone is read as scheme "localhost" with an
    // empty host, and is refused below.
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    // Names are not resolved, so any host name other than localhost ends here, even one that leads
    // to this PC.
    if (!address.setAddress(host))
        return false;
    if (address.protocol() == QAbstractSocket::IPv4Protocol)
        return (address.toIPv4Address() >> 24) == 127;
    return address == QHostAddress::LocalHostIPv6;
}

void DatabaseBackupModuleHost::onShowMain(const QString& eventName, const QVariant& data)
{
    Q_UNUSED(eventName);
    Q_UNUSED(data);
    // Lets the event's other listeners finish before the check, which can go on to open dialogs.
    // With this as context, the call is dropped if the host is gone by then.
    QTimer::singleShot(0, this, &DatabaseBackupModuleHost::checkLegacyData);
}

void DatabaseBackupModuleHost::checkLegacyData()
{
    // The event may come repeatedly; these tests make a repeat harmless while a discovery, packing
    // or an import is under way.
    if (m_legacyDiscoveryRunning || m_legacyImportRunning || (m_coordinator && m_coordinator->importBusy()))
        return;
    if (m_migrationDialog)
        return;
    if (!signedInAdministrator())
        return;
    const QString baseUrl = RestBuilder::instance().baseUrl();
    if (!isLoopbackServer(baseUrl))
        return;
    // The user has not asked for anything here, so the notice that stops a manual import is only
    // logged.
    if (!otherAccountServerNotice().isEmpty()) {
        qInfo().noquote() << "Old data are not looked for: the local server is not this account's";
        return;
    }
    AppSettings& settings = AppSettings::instance();
    const bool migrated = settings.value(kMigratedKey, false).toBool();
    const QStringList handled = settings.value(LegacyDirectoryImport::handledPathsKey(), QStringList()).toStringList();
    // Spares the disk search when the settings already record a migration; single candidates are
    // tested later by isOfferable.
    if (LegacyDirectoryImport::isMigrationRecorded(migrated, handled))
        return;
    const QString current = settings.databasePath();
    const QStringList roots = LegacyDirectoryImport::defaultRoots();
    // Set before the work starts, so another show-main event cannot start a second discovery.
    m_legacyDiscoveryRunning = true;
    m_discoveryWatcher = new QFutureWatcher<LegacyDirectoryImport::Discovery>(this);
    // Connected before setFuture, so even a discovery that ends at once is noticed. The base URL
    // is captured by value, to be compared with the one in use at the end.
    connect(m_discoveryWatcher, &QFutureWatcherBase::finished, this,
            [this, baseUrl] { onLegacyDiscoveryFinished(baseUrl); });
    m_discoveryWatcher->setFuture(QtConcurrent::run(runDiscovery, roots, current));
}

void DatabaseBackupModuleHost::onLegacyDiscoveryFinished(const QString& capturedBaseUrl)
{
    // The member is cleared first, and the watcher is deleted later because this code runs inside
    // its own finished signal. The result is ready, so reading it does not block.
    QFutureWatcher<LegacyDirectoryImport::Discovery>* watcher = m_discoveryWatcher;
    m_discoveryWatcher = nullptr;
    const LegacyDirectoryImport::Discovery discovery = watcher->result();
    watcher->deleteLater();
    QPointer<DatabaseBackupModuleHost> self(this);
    // The search took time, in which the user may have changed server, signed out or begun an
    // import. An offer then would aim old data at the wrong server or collide with that import, so
    // the result is dropped.
    if (RestBuilder::instance().baseUrl() == capturedBaseUrl && signedInAdministrator() && !m_legacyImportRunning
        && !(m_coordinator && m_coordinator->importBusy()) && !m_migrationDialog) {
        AppSettings& settings = AppSettings::instance();
        const bool migrated = settings.value(kMigratedKey, false).toBool();
        const QStringList handled =
            settings.value(LegacyDirectoryImport::handledPathsKey(), QStringList()).toStringList();
        for (const LegacyDirectoryImport::Candidate& candidate : discovery.candidates) {
            if (LegacyDirectoryImport::isOfferable(migrated, handled, candidate)) {
                offerLegacyMigration(candidate);
                // Only the first offerable candidate is put forward, whatever the answer. A
                // refusal records nothing, so the same directory can be offered at a later check.
                break;
            }
        }
    }
    // Cleared only after the offer, whose open question still handles events; until then a
    // repeated show-main event starts nothing. The host may have been destroyed during that
    // question, hence the guard.
    if (self)
        m_legacyDiscoveryRunning = false;
}

void DatabaseBackupModuleHost::offerLegacyMigration(const LegacyDirectoryImport::Candidate& candidate)
{
    QPointer<DatabaseBackupModuleHost> self(this);
    const int answer = CommonMessageBox::question(
        nullptr, tr("Old version data migration"),
        tr("The old data in %1 will be migrated into %2. Migration clears current business data and imports the "
           "old data; the original directory is kept unchanged. Close the old Tessara / QuorServer before "
           "starting. Continue?")
            .arg(candidate.sourceDirectory, RestBuilder::instance().baseUrl()),
        tr("Yes"), tr("Cancel"));
    if (!self || answer != CommonMessageBox::AcceptButton)
        return;
    m_importMessage.clear();
    m_migrationResultText.clear();
    auto* dialog = new ServerMigrateWidget;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_migrationDialog = dialog;
    // OK stays disabled until showMigrationResult has an outcome to show.
    dialog->setOkEnabled(false);
    dialog->setMessage(tr("Tessara is migrating the old database to newest version..."));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    // Covers the packing stage only; after it, the coordinator's busy state takes over.
    m_legacyImportRunning = true;

    m_packageWatcher = new QFutureWatcher<LegacyDirectoryImport::Package>(this);
    // The candidate is captured by value, since the reference points into the discovery result,
    // which is gone once the caller returns.
    connect(m_packageWatcher, &QFutureWatcherBase::finished, this,
            [this, candidate] { onLegacyPackageFinished(candidate); });
    const QString temp = AppSettings::instance().tempPath();
    // Called on the worker thread, where the host must not be touched. The guard is therefore
    // tested in the queued call on the application's thread, and packing does not wait for the
    // display.
    LegacyDirectoryImport::PackProgress progress = [self](int percent) {
        QMetaObject::invokeMethod(
            qApp,
            [self, percent] {
                if (self)
                    self->showPackingProgress(percent);
            },
            Qt::QueuedConnection);
    };
    m_packageWatcher->setFuture(QtConcurrent::run(
        [candidate, temp, progress] { return LegacyDirectoryImport::buildPackage(candidate, temp, progress); }));
}

void DatabaseBackupModuleHost::showPackingProgress(int percent)
{
    // Only numbered places are replaced, so the second percent sign stays as text: 40 is shown as
    // 40%.
    if (m_migrationDialog)
        m_migrationDialog->setMessage(tr("Tessara is packing the old database %1%...").arg(percent));
}

void DatabaseBackupModuleHost::onLegacyPackageFinished(const LegacyDirectoryImport::Candidate& candidate)
{
    QFutureWatcher<LegacyDirectoryImport::Package>* watcher = m_packageWatcher;
    m_packageWatcher = nullptr;
    const LegacyDirectoryImport::Package package = watcher->result();
    watcher->deleteLater();
    m_legacyImportRunning = false;
    // A failed packing can leave a file behind, which is removed here. No import starts and
    // nothing is marked pending, so the result is shown directly.
    if (!package.error.isEmpty()) {
        if (!package.zipPath.isEmpty())
            QFile::remove(package.zipPath);
        m_importMessage = package.error;
        showMigrationResult(false);
        return;
    }
    // Both are set before importDatabase, because the slots for messages and the finish recognise
    // a migration by them, and a signal may arrive during the call.
    m_pendingLegacyCandidate = candidate;
    m_pendingLegacyPackage = package.zipPath;
    if (m_coordinator)
        m_coordinator->importDatabase(package.zipPath);
}

// The candidate serves as the marker of a migration. onImportFinished resets it after each import,
// so a later import of a picked file is not taken for one.
bool DatabaseBackupModuleHost::legacyImportPending() const
{
    return !m_pendingLegacyCandidate.databasePath.isEmpty() && m_pendingLegacyCandidate.error.isEmpty();
}

void DatabaseBackupModuleHost::onImportMessageChanged(const QString& message)
{
    if (!legacyImportPending() || !m_migrationDialog)
        return;
    // The latest message is kept, as showMigrationResult prefers it to its general texts.
    m_importMessage = message;
    m_migrationDialog->setMessage(message);
}

void DatabaseBackupModuleHost::onImportFinished(bool success)
{
    if (legacyImportPending()) {
        // The migration is recorded on success only, so a failed one can be offered again.
        if (success) {
            AppSettings& settings = AppSettings::instance();
            const bool w1 = settings.setValue(kMigratedKey, true);
            QStringList handled =
                settings.value(LegacyDirectoryImport::handledPathsKey(), QStringList()).toStringList();
            const QString key = LegacyDirectoryImport::handledKey(m_pendingLegacyCandidate);
            bool w2 = true;
            // Keys that differ only in case count as the same entry, and the list is not written
            // again for them.
            if (!handled.contains(key, Qt::CaseInsensitive)) {
                handled.append(key);
                w2 = settings.setValue(LegacyDirectoryImport::handledPathsKey(), handled);
            }
            // Added before showMigrationResult runs, so the note becomes part of the text shown
            // and of the later restart message.
            if (!w1 || !w2)
                m_importMessage +=
                    QLatin1Char('\n') + tr("Import completed, but its local migration record could not be saved.");
        }
        showMigrationResult(success);
    }
    // Only a package built here is remembered in this member, so a file the user picked is not
    // deleted. It goes whether the import succeeded or failed.
    if (!m_pendingLegacyPackage.isEmpty())
        QFile::remove(m_pendingLegacyPackage);
    m_pendingLegacyPackage.clear();
    m_pendingLegacyCandidate = LegacyDirectoryImport::Candidate();
}

void DatabaseBackupModuleHost::showMigrationResult(bool ok)
{
    if (!m_migrationDialog)
        return;
    // The last import message wins; without one, ok chooses between the two general texts.
    const QString text = !m_importMessage.isEmpty() ? m_importMessage
                         : ok                       ? tr("Database restored successfully!")
                                                    : tr("Data migration failed. Please try again later.");
    // Kept for onImportRequiresRestart, which puts it before its own message. With the dialog
    // already gone nothing is stored, and the restart message stands alone.
    m_migrationResultText = text;
    m_migrationDialog->setMessage(text);
    m_migrationDialog->setOkEnabled(true);
}
