#pragma once

#include <QString>

// Starts the legacy data migrator once per user profile, elevated, before
// the rest of the start-up, and remembers with the marker file
// ".migration_checked" that it has done so, whatever the outcome.
class LegacyDataMigrator
{
public:
    // Blocks until the migrator has ended.
    static void runIfNeeded();
    static bool clientDatabasesExist(const QString& appDataPath);
    static void writeMarker(const QString& appDataPath);

    static QString markerPath(const QString& appDataPath);
    static QString migratorPath();
    // The migrator's arguments: the target folder and the account, each one
    // argument however many blanks it holds.
    static QStringList migratorArguments(const QString& appDataPath, const QString& account);
    // The signed-in system account: USERNAME where set (Windows), else USER.
    static QString systemAccountName();
};
