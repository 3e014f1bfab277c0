/*
 * Wires one window to the coordinator and the store by signal connections and keeps no data of its
 * own. bind makes the connections first and only then fills the window from the store and asks for
 * the backup settings, so an answer to that request finds its listener in place. Requests travel
 * from the window to the coordinator; results come back either straight to the window's slots or,
 * for the two lists, as a change signal of the store that makes the binder read the list anew. The
 * three partners are held weakly, so each method first checks that those it needs still exist.
 */
#include "modules/backup/DatabaseManagerBinder.h"

#include "modules/backup/BackupCoordinator.h"
#include "modules/backup/BackupStore.h"
#include "modules/backup/DatabaseManagerWidget.h"

DatabaseManagerBinder::DatabaseManagerBinder(DatabaseManagerWidget* dialog, BackupStore* store,
                                             BackupCoordinator* coordinator, QObject* parent)
    : QObject(parent)
    , m_dialog(dialog)
    , m_store(store)
    , m_coordinator(coordinator)
{
}

DatabaseManagerBinder::~DatabaseManagerBinder() = default;

void DatabaseManagerBinder::bind()
{
    // All three partners are needed; with one of them gone nothing is connected at all, rather
    // than a part of it.
    if (!m_dialog || !m_store || !m_coordinator)
        return;
    DatabaseManagerWidget* dialog = m_dialog;
    BackupStore* store = m_store;
    BackupCoordinator* coordinator = m_coordinator;

    // The store only says that a list changed. The refresh methods fetch the list and pass it on,
    // which lets bind use them for the first fill too. A second bind would double these
    // connections, as none of them is marked unique.
    connect(store, &BackupStore::backupListChanged, this, &DatabaseManagerBinder::refreshBackupList);
    connect(store, &BackupStore::archiveHistoryChanged, this, &DatabaseManagerBinder::refreshArchiveHistory);
    connect(coordinator, &BackupCoordinator::importProgressChanged, dialog,
            &DatabaseManagerWidget::updateImportProgress);
    connect(coordinator, &BackupCoordinator::importMessageChanged, dialog, &DatabaseManagerWidget::showImportMessage);
    connect(coordinator, &BackupCoordinator::importFinished, dialog, &DatabaseManagerWidget::showImportSuccess);
    connect(coordinator, &BackupCoordinator::exportProgressChanged, dialog,
            &DatabaseManagerWidget::updateExportProgress);
    connect(coordinator, &BackupCoordinator::exportMessageChanged, dialog, &DatabaseManagerWidget::showExportMessage);
    connect(coordinator, &BackupCoordinator::exportFinished, dialog, &DatabaseManagerWidget::showExportSuccess);
    connect(coordinator, &BackupCoordinator::restoreProgressChanged, dialog,
            &DatabaseManagerWidget::showRestoreProgress);
    connect(coordinator, &BackupCoordinator::operationFailed, dialog, &DatabaseManagerWidget::showOperationError);
    connect(coordinator, &BackupCoordinator::backupSettingsLoaded, dialog,
            &DatabaseManagerWidget::applyBackupSettings);
    connect(coordinator, &BackupCoordinator::archivePreviewReady, dialog,
            &DatabaseManagerWidget::updateArchivePreview);
    connect(coordinator, &BackupCoordinator::archivePreviewFailed, dialog,
            &DatabaseManagerWidget::showArchivePreviewError);
    connect(coordinator, &BackupCoordinator::archiveProgressChanged, dialog,
            &DatabaseManagerWidget::updateArchiveProgress);
    connect(coordinator, &BackupCoordinator::archiveMessageChanged, dialog,
            &DatabaseManagerWidget::showArchiveMessage);
    connect(coordinator, &BackupCoordinator::archiveFinished, dialog, &DatabaseManagerWidget::showArchiveFinished);
    connect(coordinator, &BackupCoordinator::archiveCompleted, dialog,
            &DatabaseManagerWidget::showArchiveCompleted);
    connect(coordinator, &BackupCoordinator::archivePasswordVerified, dialog,
            &DatabaseManagerWidget::showArchivePasswordVerification);
    // The window knows only page numbers, so the page size is added here. The context is the
    // coordinator while the function object uses the binder, so destroying the binder does not cut
    // this connection; unbind has to do it before.
    connect(dialog, &DatabaseManagerWidget::backupPageRequested, coordinator, [this](int page) {
        if (m_coordinator)
            m_coordinator->loadBackupPage(page, kBackupPageSize);
    });
    // A finished export is a new backup on the server: the list shows it.
    connect(coordinator, &BackupCoordinator::exportFinished, this, [this](bool ok) {
        // Page 0 is loaded whatever page is shown, so after an export the user is taken back to
        // the first page. A failed export leaves the list as it is.
        if (ok && m_coordinator)
            m_coordinator->loadBackupPage(0, kBackupPageSize);
    });
    connect(dialog, &DatabaseManagerWidget::restoreBackupRequested, coordinator, &BackupCoordinator::restoreBackup);
    connect(dialog, &DatabaseManagerWidget::backupSettingsChanged, coordinator,
            &BackupCoordinator::saveBackupSettings);
    connect(dialog, &DatabaseManagerWidget::archivePageRequested, coordinator, &BackupCoordinator::loadArchivePage);
    connect(dialog, &DatabaseManagerWidget::archivePreviewRequested, coordinator,
            &BackupCoordinator::requestArchivePreview);
    connect(dialog, &DatabaseManagerWidget::verifyArchivePasswordRequested, coordinator,
            &BackupCoordinator::verifyArchivePassword);
    connect(dialog, &DatabaseManagerWidget::startArchiveRequested, coordinator, &BackupCoordinator::startArchive);
    connect(dialog, &DatabaseManagerWidget::retryArchiveDownloadRequested, coordinator,
            &BackupCoordinator::retryArchiveDownload);

    // Shows what the store holds at this moment; later changes arrive through the two store
    // signals.
    refreshBackupList();
    refreshArchiveHistory();
    // The window keeps its automatic backup controls disabled until this answer reaches
    // applyBackupSettings.
    coordinator->loadBackupSettings();
}

void DatabaseManagerBinder::unbind()
{
    // The same test as in bind: once a partner is destroyed, Qt has dropped the connections in
    // which it was sender or receiver.
    if (!m_dialog || !m_store || !m_coordinator)
        return;
    // The null arguments are wildcards: one call drops all connections between this pair, whatever
    // signals and slots they use.
    disconnect(m_store, nullptr, this, nullptr);
    disconnect(m_coordinator, nullptr, m_dialog, nullptr);
    // The page request's function object has the coordinator as context.
    disconnect(m_dialog, nullptr, m_coordinator, nullptr);
    disconnect(m_dialog, nullptr, this, nullptr);
}

void DatabaseManagerBinder::refreshBackupList()
{
    // A store signal may still come after the window was closed and deleted; the weak pointer is
    // null then and the list is not passed on.
    if (m_dialog && m_store)
        m_dialog->setBackupList(m_store->backupList());
}

void DatabaseManagerBinder::refreshArchiveHistory()
{
    if (m_dialog && m_store)
        m_dialog->setArchiveHistory(m_store->archiveHistory());
}
