#include "data_migrator/GuiMigration.h"

#include "data_migrator/MigrationFolders.h"
#include "data_migrator/MigrationLog.h"
#include "data_migrator/MigrationProgressWindow.h"
#include "data_migrator/MigrationSteps.h"
#include "data_migrator/MigrationWorker.h"
#include "data_migrator/MigratorOptions.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QThread>

namespace migrator {

int runMigrationGui(const MigratorOptions& options)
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

    // The finished handler ends the loop itself; the window refuses to close
    // while the worker runs, so no window close may end it either.
    const bool quitOnLastWindowClosed = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);

    QPointer<MigrationProgressWindow> window = new MigrationProgressWindow;
    window->setMigrationRunning(true);
    window->show();

    auto* thread = new QThread;
    auto* worker = new MigrationWorker;
    worker->moveToThread(thread);

    QObject::connect(thread, &QThread::started, worker, [=] {
        worker->runMigration(source, targetRoot, account, logFilePath, false);
    });
    QObject::connect(worker, &MigrationWorker::progressUpdated, window.data(),
                     &MigrationProgressWindow::updateProgress, Qt::QueuedConnection);
    QObject::connect(
        worker, &MigrationWorker::finished, qApp,
        [thread, window](bool success, int) {
            thread->quit();
            if (window) {
                window->setMigrationRunning(false);
                window->close();
            }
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
    delete window.data();
    QApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed);
    return code;
}

}  // namespace migrator
