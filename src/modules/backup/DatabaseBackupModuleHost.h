#pragma once

#include "modules/backup/DatabaseManagerWidget.h"
#include "modules/backup/LegacyDirectoryImport.h"
#include "modules/backup/ServerMigrateWidget.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

class BackupCoordinator;
class BackupServiceDataSource;
class BackupStore;
class DatabaseManagerBinder;
class ServiceBackupUseCases;

// The root of the backup module, built once by the tools module. It owns the
// module's store, data source, use cases and coordinator, opens the one
// Database Manager window (tools action 9), answers its Export and Import
// buttons, and restarts the local server and ends the program after an
// accepted import.
class DatabaseBackupModuleHost : public QObject
{
    Q_OBJECT

public:
    explicit DatabaseBackupModuleHost(QObject* parent = nullptr);
    ~DatabaseBackupModuleHost() override;

    // Runs the window modally; a second call while it is open raises it.
    void openDatabaseManager();

    void onExportRequested();
    void onImportRequested();
    void onImportRequiresRestart(bool ok);
    void onShowMain(const QString& eventName, const QVariant& data);

    // Discovery of old data; tests put a runner in place of the real
    // search (it runs on the worker thread). Null brings the search back.
    using DiscoveryRunner =
        std::function<LegacyDirectoryImport::Discovery(const QStringList& roots, const QString& currentDatabase)>;
    static void setDiscoveryRunner(DiscoveryRunner runner);

    // True for a loopback host: "localhost", 127.0.0.0/8 or ::1.
    static bool isLoopbackServer(const QString& baseUrl);

    BackupCoordinator* coordinator() const { return m_coordinator; }
    BackupStore* store() const { return m_store; }
    DatabaseManagerWidget* databaseManager() const { return m_databaseManager; }
    DatabaseManagerBinder* databaseManagerBinder() const { return m_databaseManagerBinder; }
    ServerMigrateWidget* migrationDialog() const { return m_migrationDialog; }
    QString importMessage() const { return m_importMessage; }
    QString migrationResultText() const { return m_migrationResultText; }
    bool legacyImportRunning() const { return m_legacyImportRunning; }
    bool legacyDiscoveryRunning() const { return m_legacyDiscoveryRunning; }
    QString pendingLegacyPackage() const { return m_pendingLegacyPackage; }

private:
    void onImportMessageChanged(const QString& message);
    void onImportFinished(bool success);
    void checkLegacyData();
    void onLegacyDiscoveryFinished(const QString& capturedBaseUrl);
    void offerLegacyMigration(const LegacyDirectoryImport::Candidate& candidate);
    void onLegacyPackageFinished(const LegacyDirectoryImport::Candidate& candidate);
    void showPackingProgress(int percent);
    void showMigrationResult(bool ok);
    bool legacyImportPending() const;
    QString showMainListenerId() const;

    BackupStore* m_store = nullptr;
    BackupServiceDataSource* m_dataSource = nullptr;
    ServiceBackupUseCases* m_useCases = nullptr;
    BackupCoordinator* m_coordinator = nullptr;
    DatabaseManagerBinder* m_databaseManagerBinder = nullptr;
    QPointer<DatabaseManagerWidget> m_databaseManager;
    QPointer<ServerMigrateWidget> m_migrationDialog;
    bool m_legacyImportRunning = false;
    bool m_legacyDiscoveryRunning = false;
    QString m_importMessage;
    QString m_migrationResultText;
    LegacyDirectoryImport::Candidate m_pendingLegacyCandidate;
    QString m_pendingLegacyPackage;
    QFutureWatcher<LegacyDirectoryImport::Discovery>* m_discoveryWatcher = nullptr;
    QFutureWatcher<LegacyDirectoryImport::Package>* m_packageWatcher = nullptr;
};
