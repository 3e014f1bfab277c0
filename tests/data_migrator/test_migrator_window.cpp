// Window mode: the size texts, the progress window, the worker on its own
// and the whole window-mode run on temporary trees (offscreen).

#include "support/TestMain.h"

#include "MigratorTestTree.h"
#include "data_migrator/GuiMigration.h"
#include "data_migrator/MigrationProgressWindow.h"
#include "data_migrator/MigrationSteps.h"
#include "data_migrator/MigrationWorker.h"
#include "data_migrator/MigratorEnvironment.h"
#include "data_migrator/MigratorOptions.h"
#include "data_migrator/ProgressWindowFeed.h"
#include "platform/ChildProcesses.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace migrator;
using namespace migratortest;

using ProgressCalls = QList<QPair<qint64, qint64>>;
Q_DECLARE_METATYPE(ProgressCalls)

namespace {

QString labelText(QWidget* window)
{
    auto* label = window->findChild<QLabel*>("progressLabel");
    return label ? label->text() : QString();
}

int barValue(QWidget* window)
{
    auto* bar = window->findChild<QProgressBar*>("progressBar");
    return bar ? bar->value() : -1;
}

// Watches every event of the application for the progress window: what it
// showed when it closed, and whether a close by hand was refused.
class WindowWatcher : public QObject {
public:
    bool shown = false;
    bool closeByHandAccepted = true;
    bool visibleAfterCloseByHand = false;
    int finalBarValue = -1;
    QString finalLabel;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<MigrationProgressWindow*>(watched);
        if (!window)
            return false;
        if (event->type() == QEvent::Show && !shown) {
            shown = true;
            // The user closes the window at once, while the worker copies.
            closeByHandAccepted = window->close();
            visibleAfterCloseByHand = window->isVisible();
        } else if (event->type() == QEvent::Close && !window->isMigrationRunning()) {
            finalBarValue = barValue(window);
            finalLabel = labelText(window);
        }
        return false;
    }
};

// A window-mode run with the window's side in this process, at the other
// end of the channel, as the window process has it: the run's messages
// reach the window through this event loop. Returns the exit code once the
// window's side has seen the channel end.
int runWithWindow(const MigratorOptions& options)
{
    platform::MessageChannel run;
    platform::MessageChannel window;
    if (!platform::MessageChannel::makePair(run, window))
        return -1;
    ProgressWindowFeed feed(std::move(window));
    const int code = runMigrationGui(options, run);
    run.close();  // as the program does once the run is over
    if (!QTest::qWaitFor([&feed] { return feed.hasEnded(); }, 5000))
        return -2;
    return code;
}

}  // namespace

class TestMigratorWindow : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_profiles;
    QString m_target;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_profiles = m_dir->filePath("profiles");
        m_target = m_dir->filePath("target");
        QVERIFY(QDir().mkpath(m_profiles));
        setProfilesRoot(m_profiles);
    }

    void cleanup()
    {
        setProfilesRoot(QString());
        m_dir.reset();
        QCOMPARE(QApplication::topLevelWidgets().size(), 0);
    }

    void formatsSizes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0 B";
        QTest::newRow("1023 B") << qint64(1023) << "1023 B";
        QTest::newRow("1 KiB") << qint64(1024) << "1.0 KB";
        QTest::newRow("1.5 KiB") << qint64(1536) << "1.5 KB";
        QTest::newRow("just below 1 MiB") << qint64(1048575) << "1024.0 KB";
        QTest::newRow("1 MiB") << qint64(1048576) << "1.0 MB";
        QTest::newRow("1 GiB") << qint64(1073741824) << "1.0 GB";
        QTest::newRow("5 GiB") << qint64(5368709120) << "5.0 GB";
        QTest::newRow("beyond 32 bits") << qint64(3) * 1024 * 1073741824 << "3072.0 GB";
    }

    void formatsSizes()
    {
        QFETCH(qint64, bytes);
        QTEST(formatSize(bytes), "text");
    }

    void windowIsAFixedTopmostCardThatStartsAtNothingMigrated()
    {
        MigrationProgressWindow window;
        QCOMPARE(window.windowTitle(), QString("Tessara"));
        QCOMPARE(window.size(), QSize(460, 220));
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window.testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(window.findChild<QLabel*>("titleLabel")->text(), QString("Tessara 数据迁移"));
        QCOMPARE(window.findChild<QLabel*>("messageLabel")->text(), QString("正在迁移历史数据，请稍候，期间请勿关闭程序。"));
        QCOMPARE(labelText(&window), QString("已迁移 0%（0 B / 0 B）"));
        auto* bar = window.findChild<QProgressBar*>("progressBar");
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 100);
        QCOMPARE(bar->value(), 0);
        // The logo comes from the compiled-in resources.
        const QPixmap logo = window.findChild<QLabel*>("logoLabel")->pixmap();
        QVERIFY(!logo.isNull());
        QCOMPARE(logo.height(), 28);
        QCOMPARE(QPixmap(":/migrator/icon_main_logo.png").size(), QSize(32, 32));
        QCOMPARE(QPixmap(":/migrator/icon_main_logo@2x.png").size(), QSize(64, 64));
        window.setAttribute(Qt::WA_DeleteOnClose, false);
    }

    void showsProgress_data()
    {
        QTest::addColumn<ProgressCalls>("calls");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("label");
        QTest::newRow("one of three bytes") << ProgressCalls{{1, 3}} << 33 << "已迁移 33%（1 B / 3 B）";
        QTest::newRow("half of 3 KiB") << ProgressCalls{{1536, 3072}} << 50 << "已迁移 50%（1.5 KB / 3.0 KB）";
        QTest::newRow("complete") << ProgressCalls{{1024, 2048}, {2048, 2048}} << 100 << "已迁移 100%（2.0 KB / 2.0 KB）";
        QTest::newRow("zero total without an earlier one") << ProgressCalls{{0, 0}} << 100 << "已迁移 100%（0 B / 0 B）";
        QTest::newRow("zero total after positive ones")
            << ProgressCalls{{512, 4096}, {1024, 0}} << 25 << "已迁移 25%（1.0 KB / 4.0 KB）";
        QTest::newRow("large sizes stay in 64 bits")
            << ProgressCalls{{qint64(3) * 1073741824, qint64(6) * 1073741824}} << 50 << "已迁移 50%（3.0 GB / 6.0 GB）";
    }

    void showsProgress()
    {
        QFETCH(ProgressCalls, calls);
        MigrationProgressWindow window;
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        for (const auto& [copied, total] : calls)
            window.updateProgress(copied, total, "ignored.db");
        QTEST(barValue(&window), "percent");
        QTEST(labelText(&window), "label");
    }

    void refusesToCloseWhileRunning()
    {
        QPointer<MigrationProgressWindow> window = new MigrationProgressWindow;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->setMigrationRunning(true);
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());

        window->setMigrationRunning(false);
        QVERIFY(window->close());
        QTRY_VERIFY(window.isNull());  // deleted on close
    }

    void workerReportsProgressAndResult()
    {
        const QString source = makeLegacyProfile(m_profiles, "alice", at(1));
        QVERIFY(writeFile(m_dir->filePath("elsewhere/od.png"), "on another disk"));
        QVERIFY(QFile::link(m_dir->filePath("elsewhere"), source + "/QuorClient/images"));
        ScanTotals totals;
        QVERIFY(scanSourceTree(source, totals));
        QVERIFY(totals.totalBytes > 0);

        MigrationWorker worker;
        QSignalSpy progress(&worker, &MigrationWorker::progressUpdated);
        QSignalSpy finished(&worker, &MigrationWorker::finished);
        QVERIFY(QDir().mkpath(m_target));
        worker.runMigration(source, m_target, QString(), migrationLogPath(m_target), true);

        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0), (QVariantList{true, totals.fileCount}));
        // One report per file and a closing one at the full total.
        QCOMPARE(progress.size(), totals.fileCount + 1);
        qint64 previous = 0;
        for (const QVariantList& report : progress) {
            QCOMPARE(report.at(1).toLongLong(), totals.totalBytes);
            QVERIFY(report.at(0).toLongLong() >= previous);
            previous = report.at(0).toLongLong();
        }
        QCOMPARE(progress.last(), (QVariantList{totals.totalBytes, totals.totalBytes, QString()}));
        QCOMPARE(readTree(m_target, {"migration.log"}), readTree(source));
        QCOMPARE(logTexts(m_target), (QStringList{selectedSourceLine(source),
                                                  QString("Copied %1 files.").arg(totals.fileCount),
                                                  "Skipped symbolic link: " + source + "/QuorClient/images -> " +
                                                      m_dir->filePath("elsewhere"),
                                                  "Skipped 1 symbolic links.",
                                                  "Skip icacls: account name not provided.", "Migration completed."}));
    }

    void workerFailures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("failureText");
        QTest::newRow("missing source") << "missing" << "Migration failed while scanning source directory.";
        QTest::newRow("copy fails") << "too deep" << "Migration failed while copying files.";
    }

    void workerFailures()
    {
        QFETCH(QString, kind);
        QFETCH(QString, failureText);
        QString source = m_dir->filePath("gone");
        QString target = m_target;
        if (kind == "too deep") {
            source = makeLegacyProfile(m_profiles, "alice", at(1));
            QVERIFY(addTooDeepBranch(source));
            target = longTargetRoot(m_dir->path());
        }
        QVERIFY(QDir().mkpath(target));
        MigrationWorker worker;
        QSignalSpy finished(&worker, &MigrationWorker::finished);
        worker.runMigration(source, target, "carol", migrationLogPath(target), true);

        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        const QStringList log = logTexts(target);
        // A failed copy says what stopped it before the fixed line.
        if (kind == "too deep")
            QVERIFY2(isTooDeepFailureLog(log, source, target), qPrintable(log.join('\n')));
        else
            QCOMPARE(log, (QStringList{selectedSourceLine(source, "an unknown account"), failureText}));
        QVERIFY(!targetHasDatabases(target));
    }

    void workerWithEmptySourceSendsNoProgress()
    {
        const QString source = m_dir->filePath("empty-source");
        QVERIFY(QDir().mkpath(source + "/QuorClient/database"));
        MigrationWorker worker;
        QSignalSpy progress(&worker, &MigrationWorker::progressUpdated);
        QSignalSpy finished(&worker, &MigrationWorker::finished);
        worker.runMigration(source, m_target, QString(), migrationLogPath(m_target), true);
        QCOMPARE(progress.size(), 0);
        QCOMPARE(finished.at(0), (QVariantList{true, 0}));
    }

    void windowRunCopiesAndEndsWithWorkerResult()
    {
        makeLegacyProfile(m_profiles, "alice", at(10));
        const QString bob = makeLegacyProfile(m_profiles, "bob", at(20));
        QVERIFY(writeFile(bob + "/QuorClient/images/big.bin", QByteArray(3 * 1048576, 'b')));
        ScanTotals totals;
        QVERIFY(scanSourceTree(bob, totals));

        WindowWatcher watcher;
        qApp->installEventFilter(&watcher);
        MigratorOptions options;
        options.target = m_target;
        const int code = runWithWindow(options);
        qApp->removeEventFilter(&watcher);

        QCOMPARE(code, 0);
        QVERIFY(watcher.shown);
        // Closing by hand during the copy was refused; the run went on.
        QVERIFY(!watcher.closeByHandAccepted);
        QVERIFY(watcher.visibleAfterCloseByHand);
        QCOMPARE(watcher.finalBarValue, 100);
        const QString size = formatSize(totals.totalBytes);
        QCOMPARE(watcher.finalLabel, QString("已迁移 100%（%1 / %1）").arg(size));
        QCOMPARE(readTree(m_target, {"migration.log"}), readTree(bob));
        QCOMPARE(logTexts(m_target).last(), QString("Migration completed."));
    }

    void windowRunFailureEndsWithOne()
    {
        const QString alice = makeLegacyProfile(m_profiles, "alice", at(10));
        QVERIFY(addTooDeepBranch(alice));
        WindowWatcher watcher;
        qApp->installEventFilter(&watcher);
        MigratorOptions options;
        options.target = longTargetRoot(m_dir->path());
        const int code = runWithWindow(options);
        qApp->removeEventFilter(&watcher);

        QCOMPARE(code, 1);
        QVERIFY(watcher.shown);
        QVERIFY(!targetHasDatabases(options.target));
        QCOMPARE(logTexts(options.target).last(), QString("Migration failed while copying files."));
    }

    void windowRunSkipsWithoutWindow_data()
    {
        QTest::addColumn<bool>("populatedTarget");
        QTest::addColumn<QString>("text");
        QTest::newRow("populated target") << true << "Skip migration: target already contains database files.";
        QTest::newRow("no source") << false << "Skip migration: no valid legacy source found.";
    }

    void windowRunSkipsWithoutWindow()
    {
        QFETCH(bool, populatedTarget);
        QFETCH(QString, text);
        if (populatedTarget) {
            makeLegacyProfile(m_profiles, "alice", at(10));
            QVERIFY(writeFile(targetDatabaseFolder(m_target) + "/main.db", "mine"));
        }
        WindowWatcher watcher;
        qApp->installEventFilter(&watcher);
        MigratorOptions options;
        options.target = m_target;
        options.account = "carol";
        const int code = runWithWindow(options);
        qApp->removeEventFilter(&watcher);

        QCOMPARE(code, 0);
        QVERIFY(!watcher.shown);
        QCOMPARE(logTexts(m_target), QStringList{text});
    }
};

TESSARA_TEST_MAIN(TestMigratorWindow)
#include "test_migrator_window.moc"
