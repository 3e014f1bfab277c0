#include "data_migrator/SilentMigration.h"

#include "data_migrator/AccessGrant.h"
#include "data_migrator/MigrationFolders.h"
#include "data_migrator/MigrationLog.h"
#include "data_migrator/MigrationSteps.h"
#include "data_migrator/MigratorOptions.h"

#include <QDir>

namespace migrator {

bool runMigrationSilent(const MigratorOptions& options)
{
    const QString targetRoot = targetRootPath(options.target);
    // A root that cannot be used safely gets no log either.
    QString refusal;
    if (!prepareTargetRoot(targetRoot, &refusal)) {
        reportRefusedTarget(targetRoot, refusal);
        return true;
    }
    MigrationLog log(migrationLogPath(targetRoot), options.silent);
    for (const QString& note : removeLeftoverStaging(targetRoot))
        appendMigrationLog(log, note);

    if (targetHasDatabases(targetRoot)) {
        appendMigrationLog(log, QStringLiteral("Skip migration: target already contains database files."));
        return false;
    }
    const QString account = runAccount(options.account);
    const QString source = chooseLegacySource(log, targetRoot, account);
    if (source.isEmpty())
        return false;
    appendMigrationLog(log, selectedSourceText(source));

    int files = 0;
    qint64 bytes = 0;
    CopyReport report;
    const bool copied = copyIntoTargetRoot(source, targetRoot, files, bytes, {}, &report);
    logCopyResult(log, copied, files, report);
    if (!copied)
        return true;
    logAccessGrant(log, targetRoot, account);
    appendMigrationLog(log, QStringLiteral("Migration completed."));
    return false;
}

}  // namespace migrator
