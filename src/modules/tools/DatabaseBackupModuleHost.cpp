#include "modules/tools/DatabaseBackupModuleHost.h"

#include "modules/tools/ToolUnavailable.h"

#include <QCoreApplication>

DatabaseBackupModuleHost::DatabaseBackupModuleHost(QObject* parent)
    : QObject(parent)
{
}

DatabaseBackupModuleHost::~DatabaseBackupModuleHost() = default;

void DatabaseBackupModuleHost::openDatabaseManager()
{
    showToolUnavailable(QCoreApplication::translate("ToolsModuleHost", "Database Management"));
}
