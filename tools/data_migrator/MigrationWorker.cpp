#include "data_migrator/MigrationWorker.h"

#include "data_migrator/AccessGrant.h"
#include "data_migrator/MigrationLog.h"
#include "data_migrator/MigrationSteps.h"

namespace migrator {

void MigrationWorker::runMigration(const QString& sourcePath, const QString& targetPath,
                                   const QString& accountName, const QString& logFilePath, bool silent)
{
    MigrationLog log(logFilePath, silent);
    appendMigrationLog(log, selectedSourceText(sourcePath));

    ScanTotals totals;
    if (!scanSourceTree(sourcePath, totals)) {
        appendMigrationLog(log, QStringLiteral("Migration failed while scanning source directory."));
        emit finished(false, 0);
        return;
    }

    int files = 0;
    qint64 bytes = 0;
    const qint64 totalBytes = totals.totalBytes;
    CopyReport report;
    const bool copied = copyIntoTargetRoot(
        sourcePath, targetPath, files, bytes,
        [this, totalBytes](qint64 copiedBytes, const QString& fileName) {
            emit progressUpdated(copiedBytes, totalBytes, fileName);
        },
        &report);
    if (!copied) {
        logCopyResult(log, false, files, report);
        emit finished(false, files);
        return;
    }
    if (totalBytes > 0)
        emit progressUpdated(totalBytes, totalBytes, QString());
    logCopyResult(log, true, files, report);
    logAccessGrant(log, targetPath, accountName);
    appendMigrationLog(log, QStringLiteral("Migration completed."));
    emit finished(true, files);
}

}  // namespace migrator
