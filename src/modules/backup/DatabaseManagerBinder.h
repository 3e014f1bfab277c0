#pragma once

#include <QObject>
#include <QPointer>

class BackupCoordinator;
class BackupStore;
class DatabaseManagerWidget;

// Joins one Database Manager window to the backup module: the window's
// requests go to the coordinator, the coordinator's reports and the store's
// lists come back to the window. bind once per window; unbind before the
// binder goes (its destructor does not).
class DatabaseManagerBinder : public QObject
{
public:
    DatabaseManagerBinder(DatabaseManagerWidget* dialog, BackupStore* store, BackupCoordinator* coordinator,
                          QObject* parent = nullptr);
    ~DatabaseManagerBinder() override;

    void bind();
    void unbind();
    void refreshBackupList();
    void refreshArchiveHistory();

    static constexpr int kBackupPageSize = 5;

private:
    QPointer<DatabaseManagerWidget> m_dialog;
    QPointer<BackupStore> m_store;
    QPointer<BackupCoordinator> m_coordinator;
};
