#include "data_migrator/SilentMigration.h"

#include "data_migrator/AccessGrant.h"
#include "data_migrator/MigrationLog.h"
#include "data_migrator/MigrationSteps.h"
#include "data_migrator/MigratorOptions.h"

#include <QDir>

namespace migrator {

bool runMigrationSilent(const MigratorOptions& options)
{
    const QString targetRoot = targetRootPath(options.target);
    // A root that cannot be used safely gets no log either.
    if (!prepareTargetRoot(targetRoot))
        return true;
    MigrationLog log(migrationLogPath(targetRoot), options.silent);

    if (targetHasDatabases(targetRoot)) {
        appendMigrationLog(log, QStringLiteral("Skip migration: target already contains database files."));
        return false;
    }
    const QString source = findLegacySource(targetRoot, options.account);
    if (source.isEmpty()) {
        appendMigrationLog(log, QStringLiteral("Skip migration: no valid legacy source found."));
        return false;
    }
    appendMigrationLog(log, QStringLiteral("Selected source: %1").arg(source));

    int files = 0;
    qint64 bytes = 0;
    if (!copyIntoTargetRoot(source, targetRoot, files, bytes)) {
        appendMigrationLog(log, QStringLiteral("Migration failed while copying files."));
        return true;
    }
    appendMigrationLog(log, QStringLiteral("Copied %1 files.").arg(files));
    logAccessGrant(log, targetRoot, options.account);
    appendMigrationLog(log, QStringLiteral("Migration completed."));
    return false;
}

}  // namespace migrator
