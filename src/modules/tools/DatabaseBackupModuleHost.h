#pragma once

#include <QObject>

// The backup and database management module.
// Its window is not part of this build yet: opening it says so.
class DatabaseBackupModuleHost : public QObject
{
    Q_OBJECT
public:
    explicit DatabaseBackupModuleHost(QObject* parent = nullptr);
    ~DatabaseBackupModuleHost() override;

    void openDatabaseManager();
};
