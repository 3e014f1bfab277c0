#include "data_migrator/GuiMigration.h"

#include "data_migrator/MigrationFolders.h"
#include "data_migrator/MigrationLog.h"
#include "data_migrator/MigrationSteps.h"
#include "data_migrator/MigrationWorker.h"
#include "data_migrator/MigratorOptions.h"
#include "data_migrator/ProgressWindowFeed.h"
#include "platform/ChildProcesses.h"

#include <QCoreApplication>
#include <QThread>

namespace migrator {

int runMigrationGui(const MigratorOptions& options, platform::MessageChannel& window)
{
    const QString targetRoot = targetRootPath(options.target);
    // A root that cannot be used safely gets no log either.
    QString refusal;
    if (!prepareTargetRoot(targetRoot, &refusal)) {
        reportRefusedTarget(targetRoot, refusal);
        return 1;
    }
    const QString logFilePath = migrationLogPath(targetRoot);
    MigrationLog log(logFilePath, false);
    for (const QString& note : removeLeftoverStaging(targetRoot))
        appendMigrationLog(log, note);

    if (targetHasDatabases(targetRoot)) {
        appendMigrationLog(log, QStringLiteral("Skip migration: target already contains database files."));
        return 0;
    }
    const QString account = runAccount(options.account);
    const QString source = chooseLegacySource(log, targetRoot, account);
    if (source.isEmpty())
        return 0;

    // A window that is slow to take its messages misses some progress
    // rather than hold up the copy; the next one brings it up to date.
    window.send(windowShowMessage());

    auto* thread = new QThread;
    auto* worker = new MigrationWorker;
    worker->moveToThread(thread);

    QObject::connect(thread, &QThread::started, worker, [=] {
        worker->runMigration(source, targetRoot, account, logFilePath, false);
    });
    QObject::connect(
        worker, &MigrationWorker::progressUpdated, qApp,
        [&window](qint64 copiedBytes, qint64 totalBytes, const QString&) {
            window.send(windowProgressMessage(copiedBytes, totalBytes));
        },
        Qt::QueuedConnection);
    QObject::connect(
        worker, &MigrationWorker::finished, qApp,
        [thread](bool success, int) {
            thread->quit();
            QCoreApplication::exit(success ? 0 : 1);
        },
        Qt::QueuedConnection);

    thread->start(QThread::InheritPriority);
    const int code = QCoreApplication::exec();

    // The worker has finished by now (only its handler ends the loop); wait
    // for its thread before the objects go.
    thread->quit();
    thread->wait();
    delete worker;
    delete thread;
    // The window closes once its channel ends.
    window.close();
    return code;
}

}  // namespace migrator
