// The backup coordinator against the real local server through the real data
// source: backup page, export, settings read-back, restore, and the import
// of an exported file, also while the server is away for a while.

#include "app/utils/UserLogManager.h"
#include "app/CommonMessageBox.h"
#include "modules/backup/BackupCoordinator.h"
#include "modules/backup/BackupFileDialogs.h"
#include "modules/backup/BackupVolume.h"
#include "modules/backup/DatabaseBackupProgress.h"
#include "modules/backup/DatabaseManagerBinder.h"
#include "modules/backup/DatabaseManagerWidget.h"
#include "modules/backup/BackupServiceDataSource.h"
#include "modules/backup/BackupStore.h"
#include "modules/backup/BackupUseCases.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "support/EventRecorder.h"
#include "support/MessageBoxScript.h"
#include "support/QuorServerProcess.h"
#include "support/SmallDisk.h"
#include "support/TestMain.h"

#include "BackupTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <QUuid>

#include <zip.h>

using namespace tessara::test;

namespace {

// Signs in to the running server as its administrator and installs the access token in the shared
// RestBuilder. An empty string means that the builder could not be set up, the login failed, no
// reply came within 15 seconds, or the reply carried no token, so the caller needs only one check.
QString signIn(const QuorServerProcess& server)
{
    if (!RestBuilder::instance().initialize(server.baseUrl()))
        return QString();
    // Clears a token left by an earlier sign-in, so that the login request is built without it.
    RestBuilder::instance().setToken(QString());
    std::unique_ptr<RestRequest> request(RestApi::login(server.adminAccount(), server.adminPassword()));
    QString token;
    bool done = false;
    QObject::connect(request.get(), &RestRequest::success, [&](const QJsonDocument& document) {
        token = document.object().value("data").toObject().value("accessToken").toString();
        done = true;
    });
    // A refused login also ends the wait; the token is then still empty and the caller learns of
    // it at once instead of after 15 seconds.
    QObject::connect(request.get(), &RestRequest::failed, [&](int, const QString&) { done = true; });
    if (!QTest::qWaitFor([&] { return done; }, 15000))
        return QString();
    RestBuilder::instance().setToken(token);
    return token;
}


// Sends one request and waits for its reply in a local event loop. It takes ownership of raw and
// deletes it on return. A refusal comes back as an object with the keys failed and message, and a
// timeout as an empty object; neither has a data key, so idOf() turns both into 0.
QJsonObject callServer(RestRequest* raw)
{
    std::unique_ptr<RestRequest> request(raw);
    QJsonObject reply;
    bool done = false;
    QObject::connect(request.get(), &RestRequest::success, [&](const QJsonDocument& document) {
        reply = document.object();
        done = true;
    });
    QObject::connect(request.get(), &RestRequest::failed, [&](int code, const QString& message) {
        reply = QJsonObject{{"failed", code}, {"message", message}};
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 15000))
        qWarning() << "no reply";
    return reply;
}

// Reads data.id from a reply of callServer(). A missing object or key gives 0, which is why
// callers test for a value above 0.
qint64 idOf(const QJsonObject& reply)
{
    return reply.value("data").toObject().value("id").toInteger();
}

// True when every entry of the ZIP file reads with the password.
bool zipOpensWith(const QString& path, const QByteArray& password)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return false;
    // An archive without entries counts as not readable, so an empty ZIP cannot pass for a good
    // one.
    bool ok = zip_get_num_entries(archive, 0) > 0;
    for (zip_int64_t i = 0; ok && i < zip_get_num_entries(archive, 0); ++i) {
        // A wrong password may be noticed here or only while the data is read, so a null entry and
        // a read error both lead to false.
        zip_file_t* entry = zip_fopen_index_encrypted(archive, zip_uint64_t(i), 0, password.constData());
        if (!entry) {
            ok = false;
            break;
        }
        char buffer[4096];
        zip_int64_t read = 0;
        // Reads to the end only to have the content decrypted and checked; the bytes are dropped.
        // zip_fread gives 0 at the end of the entry and a negative number on an error, hence the
        // test for exactly 0 after the loop.
        while ((read = zip_fread(entry, buffer, sizeof buffer)) > 0) {
        }
        ok = read == 0;
        zip_fclose(entry);
    }
    // The archive was only read, so it is discarded rather than closed with a write. This also
    // frees it after the early break.
    zip_discard(archive);
    return ok;
}

// One Database Manager window bound to a coordinator on the real data source.
struct BoundWindow
{
    // The order of these members matters: the coordinator is built with the address of the store,
    // and the binder with the addresses of the other three. Members are destroyed in reverse
    // order, so the binder goes first, while everything it points to still exists.
    BackupStore store;
    BackupCoordinator coordinator;
    DatabaseManagerWidget widget;
    DatabaseManagerBinder binder;

    explicit BoundWindow(BackupUseCases* useCases)
        : coordinator(&store, useCases)
        , binder(&widget, &store, &coordinator)
    {
        binder.bind();
        widget.show();
    }
    // Unbinds while all members are still alive, as they are destroyed only after this body has
    // run.
    ~BoundWindow() { binder.unbind(); }

    // The row of the backup list whose file name is name; -1 when none.
    int rowOf(const QString& name) const
    {
        const QStandardItemModel* model = widget.backupModel();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->item(row, 0)->text() == name)
                return row;
        return -1;
    }
    // The restore button is a widget set on column 4 of the row. The result is null when the table
    // is not found or the cell holds no such button, and also for row -1 from rowOf(), since that
    // makes an invalid index.
    QPushButton* restoreButton(int row) const
    {
        auto* table = widget.findChild<QTableView*>(QStringLiteral("tableView"));
        return table ? qobject_cast<QPushButton*>(table->indexWidget(widget.backupModel()->index(row, 4))) : nullptr;
    }
};

// Ends the next restore progress dialog once it shows its result, and keeps
// that result's text.
class RestoreDialogWatch : public QObject
{
public:
    RestoreDialogWatch()
    {
        // Polls the top-level windows instead of waiting for a call to return. Timer events are
        // also delivered in a nested event loop, so the dialog is found and ended even if the
        // click that opened it returns only after the dialog closes.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<DatabaseBackupProgress*>(widget);
                if (!dialog || !dialog->isVisible())
                    continue;
                // Page 1 is the one that shows the result. The text is kept before the click, and
                // the check for an empty result makes the watch act on the first dialog only,
                // although the timer goes on firing every 20 ms.
                if (dialog->pages()->currentIndex() == 1 && result.isEmpty()) {
                    result = dialog->resultLabel()->text();
                    dialog->okButton()->click();
                }
            }
        });
        m_timer.start(20);
    }
    QString result;

private:
    QTimer m_timer;
};

}  // namespace

// Qt Test runs the private slots in the order of their declaration, and these tests build on each
// other: exportLandsUnderServerName() sets m_exported for the imports and the full disk test, and
// archiveRunWithGeneratedPassword() sets m_archive for the archive test on a full disk. All share
// one server, its data and one store, so moving a test changes what the later ones find.
class TestBackupCoordinatorServer : public QObject
{
    Q_OBJECT

    QuorServerProcess m_server;
    BackupServiceDataSource m_source;
    // Built from the address of m_source, so it must stay declared after it.
    ServiceBackupUseCases m_useCases{&m_source, nullptr};
    BackupStore m_store;
    QTemporaryDir m_dir;
    QTemporaryDir m_logs;
    QString m_token;
    // Path of the first exported backup; empty when that export failed, which the tests that need
    // the file check first.
    QString m_exported;
    // Result of the archive run, stored only at the very end of that test. If the run fails
    // halfway, taskId stays empty and the test that needs it stops at its first check.
    ArchiveExportResult m_archive;

    // Names of the files directly in the folder, sorted by name. Hidden files are included so that
    // a leftover part file would show even if its name began with a dot; subfolders are left out.
    static QStringList filesOn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Exports one backup into a new folder below m_dir; the file's path.
    QString exportOnce(BackupCoordinator& coordinator, const QString& folderName)
    {
        const QString folder = m_dir.filePath(folderName);
        if (!QDir().mkpath(folder))
            return QString();
        // The spy is made before the export starts, so that the signal cannot be missed.
        QSignalSpy finished(&coordinator, &BackupCoordinator::exportFinished);
        coordinator.exportDatabase(folder);
        if (!finished.wait(60000) || !finished[0][0].toBool())
            return QString();
        const QStringList files = QDir(folder).entryList(QDir::Files);
        return files.size() == 1 ? QDir(folder).filePath(files[0]) : QString();
    }

private slots:
    void initTestCase()
    {
        // The signal spies store arguments of the backup types as QVariant, which needs these
        // types to be registered before the first spy is made.
        registerBackupMetaTypes();
        QVERIFY(m_dir.isValid());
        QVERIFY(m_logs.isValid());
        // The log must be ready before the first export, since the first test waits for an entry
        // written through this manager.
        QVERIFY(utils::UserLogManager::instance().initialize(m_logs.path(), 512000, 7));
        // Both values are set before the first start(). Later tests stop and start the same server
        // object without setting them again.
        m_server.setConfigValue("backup", "task_step_ms", "300");
        m_server.setConfigValue("backup", "upload_chunk_bytes", "65536");
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        m_token = signIn(m_server);
        QVERIFY(!m_token.isEmpty());
    }

    void exportLandsUnderServerName()
    {
        BackupCoordinator coordinator(&m_store, &m_useCases);
        QSignalSpy progress(&coordinator, &BackupCoordinator::exportProgressChanged);
        QSignalSpy message(&coordinator, &BackupCoordinator::exportMessageChanged);
        QSignalSpy logged(&utils::UserLogManager::instance(), &utils::UserLogManager::userLogWritten);
        m_exported = exportOnce(coordinator, "export");
        QVERIFY(!m_exported.isEmpty());
        const QFileInfo file(m_exported);
        QVERIFY(file.size() > 0);
        // Saved under the name the server gave its backup.
        QSignalSpy listed(&m_store, &BackupStore::backupListChanged);
        // The name in the export folder is compared with the file names in the server's own list,
        // not with a pattern, so the test holds whatever naming the server uses.
        coordinator.loadBackupPage(0, 5);
        QVERIFY(listed.wait(15000));
        QStringList serverNames;
        for (const BackupListItem& item : m_store.backupList().items)
            serverNames << QFileInfo(item.filePath).fileName();
        QVERIFY2(serverNames.contains(file.fileName()), qPrintable(file.fileName() + " / " + serverNames.join(',')));
        QCOMPARE(message.last()[0].toString(), "Backup completed successfully: " + QDir::toNativeSeparators(m_exported));
        for (const QVariantList& args : progress)
            QVERIFY(args[0].toInt() >= 0 && args[0].toInt() <= 100);
        QVERIFY(logged.count() >= 1);
        QVERIFY(logged.last()[1].toString().contains("Exported database"));

        // The same server name again: saved beside the first with "_1".
        const QString folder = file.absolutePath();
        // A new spy, so that finished[0] below belongs to this second export; the first one was
        // counted by the spy inside exportOnce().
        QSignalSpy finished(&coordinator, &BackupCoordinator::exportFinished);
        // The copy lies in m_dir itself, outside the export folder, so it does not disturb the
        // count of two files. Its digest is compared below to show that the second export left the
        // first file as it was.
        QVERIFY(QFile::copy(m_exported, m_dir.filePath("keep.qrdb")));
        coordinator.exportDatabase(folder);
        QVERIFY(finished.wait(60000));
        QVERIFY(finished[0][0].toBool());
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
        QCOMPARE(fileSha256Hex(m_exported), fileSha256Hex(m_dir.filePath("keep.qrdb")));
    }

    void settingsReadBackWithTrailingSeparator()
    {
        BackupCoordinator coordinator(&m_store, &m_useCases);
        QSignalSpy loaded(&coordinator, &BackupCoordinator::backupSettingsLoaded);
        QSignalSpy failed(&coordinator, &BackupCoordinator::operationFailed);
        const QString kept = m_server.folder() + "/kept-backups";
        // The path is sent with a separator at its end, and the settings the coordinator reports
        // after saving are compared with the path without it: kept-backups/ must come back as
        // kept-backups.
        coordinator.saveBackupSettings({false, 24, 2, kept + "/"});
        QVERIFY(loaded.wait(15000));
        QCOMPARE(failed.count(), 0);
        QCOMPARE(BackupCoordinator::normalizedStoragePath(
                     loaded[0][0].value<BackupSettingsData>().backupStoragePath),
                 kept);
        // A refused folder: the error, then what the server still holds.
        QStringList order;
        // Both handlers write to one list, since two separate spies would show that each signal
        // came but not which came first. The error has to be told before the settings are loaded
        // again.
        connect(&coordinator, &BackupCoordinator::operationFailed, this, [&](const QString&) { order << "failed"; });
        connect(&coordinator, &BackupCoordinator::backupSettingsLoaded, this,
                [&](const BackupSettingsData& s) { order << "loaded " + s.backupStoragePath; });
        coordinator.saveBackupSettings({true, 24, 2, QStringLiteral("../../outside")});
        QVERIFY(QTest::qWaitFor([&] { return order.size() == 2; }, 15000));
        // Here the path is compared as it arrived, without normalizing, so it must already be free
        // of the trailing separator. The refused save must have changed nothing, so the folder
        // saved first is still reported.
        QCOMPARE(order, (QStringList{"failed", "loaded " + kept}));
    }

    void pageAndRestoreCarryServerValues()
    {
        BackupCoordinator coordinator(&m_store, &m_useCases);
        QSignalSpy listChanged(&m_store, &BackupStore::backupListChanged);
        coordinator.loadBackupPage(0, 5);
        QVERIFY(listChanged.wait(15000));
        const BackupListData page = m_store.backupList();
        QVERIFY(!page.items.isEmpty());
        QVERIFY(!m_store.listState().loading);
        QSignalSpy restore(&coordinator, &BackupCoordinator::restoreProgressChanged);
        // The second argument is only the name to show: it must come back unchanged as the first
        // argument of the progress signal, while the task id in the second argument comes from the
        // server.
        coordinator.restoreBackup(page.items[0].id, "chosen.qrdb");
        QVERIFY(restore.wait(15000));
        QCOMPARE(restore[0][0].toString(), QStringLiteral("chosen.qrdb"));
        QVERIFY(!restore[0][1].toString().isEmpty());
        QCOMPARE(restore[0][2].toBool(), false);
        // Let the restore end before the next step uses the server.
        const QString taskId = restore[0][1].toString();
        // Asks again with a fresh Answer until the task is no longer running. A question without a
        // reply counts as still running. Any other status ends the wait, as this step is only
        // about the server being free again.
        QVERIFY(QTest::qWaitFor(
            [&] {
                Answer<BackupTaskProgress> answer;
                m_source.getTaskProgress(taskId, answer.callback());
                return answer.wait() && answer.result().value.status != QLatin1String("running");
            },
            30000));
    }

    void importOfExportedFile()
    {
        QVERIFY(!m_exported.isEmpty());
        BackupCoordinator coordinator(&m_store, &m_useCases);
        // One list for all five signals, because the test checks their order across signals. The
        // bool arguments are written as 1 or 0, so a successful end reads finished 1.
        QStringList order;
        connect(&coordinator, &BackupCoordinator::importProgressChanged, this,
                [&](int p) { order << QStringLiteral("progress %1").arg(p); });
        connect(&coordinator, &BackupCoordinator::importMessageChanged, this,
                [&](const QString& m) { order << "message " + m; });
        connect(&coordinator, &BackupCoordinator::importBusyChanged, this,
                [&](bool b) { order << QStringLiteral("busy %1").arg(b); });
        connect(&coordinator, &BackupCoordinator::importFinished, this,
                [&](bool ok) { order << QStringLiteral("finished %1").arg(ok); });
        connect(&coordinator, &BackupCoordinator::importRequiresRestart, this,
                [&](bool ok) { order << QStringLiteral("restart %1").arg(ok); });
        QSignalSpy finished(&coordinator, &BackupCoordinator::importFinished);
        coordinator.importDatabase(m_exported);
        coordinator.importDatabase(m_exported);  // ignored while the first runs
        // Waits for either outcome. A failed import ends the wait at finished 0, and the checks
        // below then show what happened without waiting for the full 60 seconds.
        QVERIFY(QTest::qWaitFor([&] { return order.contains("restart 1") || order.contains("finished 0"); }, 60000));
        QCOMPARE(finished.count(), 1);
        // The coordinator turns busy before it reports anything else, and the progress is set to 0
        // before the first message.
        QCOMPARE(order.mid(0, 3),
                 (QStringList{"busy 1", "progress 0", "message Uploading and validating the database backup..."}));
        QVERIFY(order.filter(QRegularExpression("^message Uploading database backup \\d+%\\.\\.\\.$")).size() >= 1);
        QVERIFY(order.contains("message Validating the database backup..."));
        // Busy is cleared before the end is announced, so whoever handles importFinished finds the
        // coordinator idle. The request for a restart comes last, after the success has been told.
        QCOMPARE(order.mid(order.size() - 4),
                 (QStringList{"busy 0", "message Database restored successfully!", "finished 1", "restart 1"}));
        // The second importDatabase() call must leave no trace: a second run would have added
        // another busy 1.
        QCOMPARE(order.count("busy 1"), 1);
    }

    void importFollowedWhileServerAway()
    {
        QVERIFY(!m_exported.isEmpty());
        BackupCoordinator coordinator(&m_store, &m_useCases);
        // The times at which the reconnect message was shown, in milliseconds since the clock
        // started; the gaps between them are checked below.
        QList<qint64> reconnecting;
        QElapsedTimer clock;
        clock.start();
        bool sawPhase = false;
        connect(&coordinator, &BackupCoordinator::importMessageChanged, this, [&](const QString& m) {
            if (m == QStringLiteral("Import status is temporarily unavailable. Reconnecting..."))
                reconnecting << clock.elapsed();
            else if (m.startsWith("Restoring"))
                sawPhase = true;
        });
        QSignalSpy finished(&coordinator, &BackupCoordinator::importFinished);
        QSignalSpy busy(&coordinator, &BackupCoordinator::importBusyChanged);
        coordinator.importDatabase(m_exported);
        // The server is stopped only once a message about restoring was seen. The upload is over
        // by then, and the outage falls into the time in which the coordinator merely follows the
        // task.
        QVERIFY(QTest::qWaitFor([&] { return sawPhase; }, 60000));
        m_server.stop();
        QVERIFY(QTest::qWaitFor([&] { return reconnecting.size() >= 3; }, 15000));
        // The attempts must be spaced out, not made in a tight loop. Messages at 3000, 5000 and
        // 7000 ms pass with gaps of 2000; messages at 3000 and 4000 would fail with a gap of 1000.
        for (int i = 1; i < reconnecting.size(); ++i)
            QVERIFY2(reconnecting[i] - reconnecting[i - 1] >= 1500, qPrintable(QString::number(reconnecting[i])));
        // Losing the connection is not the end of the import: nothing may be reported as finished
        // while the server is away.
        QCOMPARE(finished.count(), 0);
        QVERIFY(m_server.start());
        // The address is read from the server again after its restart. The token from the first
        // sign-in is reused, so the test relies on the server still accepting it.
        RestBuilder::instance().initialize(m_server.baseUrl());
        RestBuilder::instance().setToken(m_token);
        // wait() sees only signals that come after it is called. The count covers an end that was
        // reported before that.
        QVERIFY(finished.wait(60000) || finished.count() == 1);
        QCOMPARE(busy.last()[0].toBool(), false);
    }

    void archiveRunWithGeneratedPassword()
    {
        // The patient code must not clash with an existing one: Id128 gives the UUID as plain hex
        // digits, and the first eight of them are added to the prefix.
        const qint64 patient = idOf(callServer(RestApi::createPatient(
            "P-arch-" + QUuid::createUuid().toString(QUuid::Id128).left(8), "Test", "Patient", "female",
            "1990-02-03", "", QUuid::createUuid().toString(QUuid::WithoutBraces))));
        QVERIFY(patient > 0);
        // Three years is well beyond the 12 months asked for in the preview below, so this exam
        // has to be among those the archive takes.
        const QString old = QDate::currentDate().addYears(-3).toString(Qt::ISODate);
        QVERIFY(idOf(callServer(RestApi::createPatientExam(patient, "camera", "dry eye", QUuid::createUuid().toString(),
                                                           old)))
                > 0);

        BackupCoordinator coordinator(&m_store, &m_useCases);
        QSignalSpy verified(&coordinator, &BackupCoordinator::archivePasswordVerified);
        coordinator.verifyArchivePassword(m_server.adminPassword());
        QVERIFY(verified.wait(15000));
        QCOMPARE(verified[0][0].toBool(), true);

        QSignalSpy preview(&coordinator, &BackupCoordinator::archivePreviewReady);
        coordinator.requestArchivePreview(12);
        QVERIFY(preview.wait(15000));
        const auto previewed = preview[0][0].value<ArchivePreviewData>();
        QVERIFY(previewed.examCount >= 1);

        const QString folder = m_dir.filePath("archives");
        QVERIFY(QDir().mkpath(folder));
        // The range, the cutoff date and the token are taken over from the preview rather than
        // worked out again, so the run asks for just what the preview has shown.
        ArchiveExportParams params;
        params.months = previewed.months;
        params.cutoffDate = previewed.cutoffDate;
        params.previewToken = previewed.previewToken;
        params.startDate = previewed.startDate;
        params.endDate = previewed.endDate;
        params.archiveDirectory = folder;
        QSignalSpy progress(&coordinator, &BackupCoordinator::archiveProgressChanged);
        QSignalSpy completed(&coordinator, &BackupCoordinator::archiveCompleted);
        QSignalSpy finished(&coordinator, &BackupCoordinator::archiveFinished);
        QSignalSpy history(&m_store, &BackupStore::archiveHistoryChanged);
        coordinator.startArchive(params);
        QVERIFY(finished.wait(30000));
        QVERIFY(finished[0][0].toBool());
        QCOMPARE(progress.last()[0].toInt(), 100);
        // value(0) gives an empty result instead of an index error when the signal did not come;
        // the check of the password length then fails in an orderly way.
        const auto result = completed.value(0).value(0).value<ArchiveExportResult>();
        QCOMPARE(result.password.size(), 16);
        QVERIFY(QFileInfo(result.filePath).absolutePath() == QFileInfo(folder).absoluteFilePath());
        QVERIFY(zipOpensWith(result.filePath, result.password.toUtf8()));
        // The counterpart to the check above: a ZIP without encryption would open with any
        // password, so only this refusal shows that the password is needed.
        QVERIFY(!zipOpensWith(result.filePath, "wrong-password"));
        // The history may have been reloaded before this line is reached, and wait() would not see
        // that; the count does.
        QVERIFY(history.wait(15000) || history.count() > 0);
        QCOMPARE(m_store.archiveHistory().items.value(0).taskId, result.taskId);

        // Downloaded again from the history into another folder.
        const QString again = m_dir.filePath("again");
        QVERIFY(QDir().mkpath(again));
        QSignalSpy retried(&coordinator, &BackupCoordinator::archiveFinished);
        coordinator.retryArchiveDownload(result.taskId, QFileInfo(result.filePath).fileName(), again);
        QVERIFY(retried.wait(30000));
        QVERIFY(retried[0][0].toBool());
        QCOMPARE(fileSha256Hex(QDir(again).filePath(QFileInfo(result.filePath).fileName())),
                 fileSha256Hex(result.filePath));
        m_archive = result;
    }

    // A backup downloaded onto a full disk: the Database Manager is told
    // that the backup could not be stored, the backup saved there before
    // stays whole, no part file is left, and the export works again once
    // there is room.
    void exportOntoAFullDiskSaysSoAndRecovers()
    {
        QVERIFY(!m_exported.isEmpty());
        // Room for the export made before the disk is filled and for the one after it is emptied,
        // with some to spare. A backup of 2 MiB gives a disk of 9 MiB.
        SmallDisk disk(4 * QFileInfo(m_exported).size() + 1024 * 1024);
        QVERIFY2(disk.isMounted(), qPrintable(disk.errorString()));
        BackupCoordinator coordinator(&m_store, &m_useCases);
        QSignalSpy finished(&coordinator, &BackupCoordinator::exportFinished);
        QSignalSpy message(&coordinator, &BackupCoordinator::exportMessageChanged);
        coordinator.exportDatabase(disk.path());
        QVERIFY(finished.wait(60000));
        QVERIFY(finished.last()[0].toBool());
        const QStringList before = filesOn(disk.path());
        // This one file is the earlier backup; its digest is taken now and compared after both
        // later exports.
        QCOMPARE(before.size(), 1);
        const QString earlier = QDir(disk.path()).filePath(before.first());
        const QByteArray earlierDigest = fileSha256Hex(earlier);

        QVERIFY(disk.fill());
        coordinator.exportDatabase(disk.path());
        QVERIFY(finished.wait(60000));
        QVERIFY(!finished.last()[0].toBool());
        const QString shown = message.last()[0].toString();
        QVERIFY2(shown.contains(QStringLiteral("database backup could not be stored")), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("No space left on device")), qPrintable(shown));
        // The exact list, hidden files included: the file that fills the disk and the earlier
        // backup. A part file left by the failed download would be a third name.
        QCOMPARE(filesOn(disk.path()), QStringList({QStringLiteral(".filler"), before.first()}));
        QCOMPARE(fileSha256Hex(earlier), earlierDigest);

        QVERIFY(disk.release());
        coordinator.exportDatabase(disk.path());
        QVERIFY(finished.wait(60000));
        QVERIFY2(finished.last()[0].toBool(), qPrintable(message.last()[0].toString()));
        // The filler is gone after release(), so the two files are the earlier backup and the new
        // one.
        QCOMPARE(filesOn(disk.path()).size(), 2);
        QCOMPARE(fileSha256Hex(earlier), earlierDigest);
    }

    // With automatic backups off, their folder turned into a file (its
    // button is off while the switch is off, so it cannot be changed): an
    // export into a good folder still completes, the server packing it in
    // its default folder and saying so in the finished task.
    void exportWhileTheAutomaticFolderIsAFile()
    {
        BackupCoordinator coordinator(&m_store, &m_useCases);
        QSignalSpy loaded(&coordinator, &BackupCoordinator::backupSettingsLoaded);
        const QString automatic = m_server.folder() + "/automatic-backups";
        QVERIFY(QDir().mkpath(automatic));
        coordinator.saveBackupSettings({false, 24, 2, automatic});
        QVERIFY(loaded.wait(15000));
        QCOMPARE(BackupCoordinator::normalizedStoragePath(loaded.last()[0].value<BackupSettingsData>().backupStoragePath),
                 automatic);
        // The folder has to exist when the setting is saved and is replaced only afterwards,
        // because the server refuses a path that is already a file.
        QVERIFY(QDir(automatic).removeRecursively());
        QVERIFY(writeFile(automatic, "x"));

        QSignalSpy message(&coordinator, &BackupCoordinator::exportMessageChanged);
        const QString exported = exportOnce(coordinator, "export-folder-is-file");
        QVERIFY2(!exported.isEmpty(), qPrintable(message.isEmpty() ? QString() : message.last()[0].toString()));
        QVERIFY(QFileInfo(exported).size() > 0);
        // The server must go round the file, not remove it to make the folder.
        QVERIFY(QFileInfo(automatic).isFile());
        // The window says so after its success sentence.
        const QStringList told = message.last()[0].toString().split('\n');
        // Exactly two lines: the usual success sentence, then the server's remark on the folder it
        // used and why.
        QCOMPARE(told.size(), 2);
        QCOMPARE(told[0], "Backup completed successfully: " + QDir::toNativeSeparators(exported));
        QVERIFY2(told[1].startsWith("Packed in the default backup folder ") &&
                     told[1].contains("The backup folder " + automatic + " is a file"),
                 qPrintable(told[1]));

        // The task of such a backup names the folder it went to and why.
        BackupTaskResult started;
        bool startedOk = false;
        m_useCases.createBackup("folder is a file", [&](const UseCaseResult<BackupTaskResult>& r) {
            startedOk = r.success;
            started = r.value;
        });
        QVERIFY(QTest::qWaitFor([&] { return !started.taskId.isEmpty() || startedOk; }, 15000));
        BackupTaskProgress last;
        QVERIFY(QTest::qWaitFor(
            [&] {
                bool answered = false;
                m_useCases.getTaskProgress(started.taskId, [&](const UseCaseResult<BackupTaskProgress>& r) {
                    last = r.value;
                    answered = true;
                });
                if (!QTest::qWaitFor([&] { return answered; }, 5000))
                    return false;
                // A failed task ends the wait too, so that the comparison below reports the status
                // at once instead of running into the timeout.
                return last.status == "completed" || last.status == "failed";
            },
            60000));
        QCOMPARE(last.status, QStringLiteral("completed"));
        QVERIFY2(last.message.startsWith("Packed in the default backup folder "), qPrintable(last.message));
        QVERIFY2(last.message.contains("The backup folder " + automatic + " is a file"), qPrintable(last.message));
        // Frees the configured path again, so that the tests after this one do not meet a file
        // there.
        QVERIFY(QFile::remove(automatic));
    }

    // The same for an archive downloaded again from the history onto a
    // full disk, beside an archive stored there before.
    void archiveOntoAFullDiskSaysSoAndRecovers()
    {
        QVERIFY(!m_archive.taskId.isEmpty());
        const QString name = QFileInfo(m_archive.filePath).fileName();
        SmallDisk disk(4 * QFileInfo(m_archive.filePath).size() + 1024 * 1024);
        QVERIFY2(disk.isMounted(), qPrintable(disk.errorString()));
        // The earlier archive lies at the top of the disk and the download goes into a subfolder,
        // so both can have the same name and the new file needs no suffix.
        const QString earlier = QDir(disk.path()).filePath(name);
        QVERIFY(QFile::copy(m_archive.filePath, earlier));
        const QString again = QDir(disk.path()).filePath(QStringLiteral("again"));
        QVERIFY(QDir().mkpath(again));

        BackupCoordinator coordinator(&m_store, &m_useCases);
        QSignalSpy finished(&coordinator, &BackupCoordinator::archiveFinished);
        QSignalSpy message(&coordinator, &BackupCoordinator::archiveMessageChanged);
        QVERIFY(disk.fill());
        coordinator.retryArchiveDownload(m_archive.taskId, name, again);
        QVERIFY(finished.wait(30000));
        QVERIFY(!finished.last()[0].toBool());
        const QString shown = message.last()[0].toString();
        QVERIFY2(shown.contains(QStringLiteral("archive could not be stored")), qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("No space left on device")), qPrintable(shown));
        // No part file may stay in the target folder. The next check covers the top of the disk,
        // where the subfolder itself is not listed because filesOn() names files only.
        QCOMPARE(filesOn(again), QStringList());
        QCOMPARE(filesOn(disk.path()), QStringList({QStringLiteral(".filler"), name}));
        QCOMPARE(fileSha256Hex(earlier), fileSha256Hex(m_archive.filePath));

        QVERIFY(disk.release());
        coordinator.retryArchiveDownload(m_archive.taskId, name, again);
        QVERIFY(finished.wait(30000));
        QVERIFY2(finished.last()[0].toBool(), qPrintable(message.last()[0].toString()));
        QCOMPARE(fileSha256Hex(QDir(again).filePath(name)), fileSha256Hex(m_archive.filePath));
        QCOMPARE(fileSha256Hex(earlier), fileSha256Hex(m_archive.filePath));
    }

    // A backup folder the server refuses: the window tells why in its own
    // words, not in the server's, and shows the setting the server kept.
    void refusedBackupFolderInTheWindowsWords_data()
    {
        QTest::addColumn<QString>("folder");  // FOLDER: the server's folder
        QTest::addColumn<QString>("shown");
        const QString own = "The backup folder cannot be one of the server's own folders (its media files folder, "
                            "or the folders it keeps for uploads, archives and a restore's work) or lie inside one. "
                            "Choose another folder.";
        QTest::newRow("inside the server's files") << "FOLDER/data/storage/files/bk" << own;
        // This path is not inside the files folder, its name merely begins in the same way; it
        // must still be refused with the same sentence.
        QTest::newRow("where a restore's media wait") << "FOLDER/data/storage/files.incoming" << own;
        QTest::newRow("a file") << "FOLDER/refused-file"
                                << "The backup folder is a file, not a folder. Choose another folder.";
        QTest::newRow("below a file") << "FOLDER/refused-file/bk"
                                      << "The backup folder cannot be created on the server. Choose another folder.";
    }
    void refusedBackupFolderInTheWindowsWords()
    {
        QFETCH(QString, folder);
        QFETCH(QString, shown);
        QVERIFY(writeFile(m_server.folder() + "/refused-file", "x"));
        // The rows hold a placeholder for the server's folder. With a server folder of /srv/q, the
        // row for a file becomes /srv/q/refused-file, the path written just above.
        folder.replace("FOLDER", m_server.folder());
        BoundWindow window(&m_useCases);
        auto* box = window.widget.findChild<QCheckBox*>(QStringLiteral("isAutoBackupCheckbox"));
        // A click on a disabled button does nothing in Qt, so the test waits until the checkbox
        // can be used.
        QVERIFY(QTest::qWaitFor([&] { return box->isEnabled(); }, 15000));
        QSignalSpy loaded(&window.coordinator, &BackupCoordinator::backupSettingsLoaded);
        // An earlier test saved the settings with automatic backups off, and the folder button is
        // off with them. Switching them on loads the settings once more, and that has to be over
        // before the count below is taken.
        if (!box->isChecked()) {
            box->click();
            QVERIFY(loaded.wait(15000));
        }
        // Only a load after this point can be the answer to the refused folder.
        const int before = loaded.count();
        MessageBoxScript script;
        // The answer is queued before the click, as the box may hold up the code that opened it
        // until someone answers.
        script.answer(CommonMessageBox::AcceptButton);
        backupdialogs::setFolderChooser([folder](QWidget*, const QString&, const QString&) { return folder; });
        window.widget.findChild<QPushButton*>(QStringLiteral("btnChoseBackupDir"))->click();
        QVERIFY(QTest::qWaitFor([&] { return script.boxes().size() == 1; }, 15000));
        backupdialogs::setFolderChooser({});
        const MessageBoxScript::Box told = script.boxes().last();
        QCOMPARE(told.title, QStringLiteral("Database Manager"));
        QVERIFY2(told.lines.join(' ') == shown, qPrintable(told.lines.join('|')));
        QVERIFY(QTest::qWaitFor([&] { return loaded.count() > before; }, 15000));
        QVERIFY(loaded.last()[0].value<BackupSettingsData>().backupStoragePath != folder);
    }

    void unknownSettingsRefusalKeepsTheServersText()
    {
        // For a code without a sentence of its own, the server's text follows on a second line.
        // With no text the sentence stands alone, without a line break at its end.
        QCOMPARE(BackupCoordinator::settingsRefusalText(0, "The disk is on fire"),
                 QStringLiteral("Failed to save automatic backup settings.\nThe disk is on fire"));
        QCOMPARE(BackupCoordinator::settingsRefusalText(0, QString()),
                 QStringLiteral("Failed to save automatic backup settings."));
    }

    // A restore that fails leaves the window ready: the next restore of a
    // good backup reaches the server and completes. The failed one is a
    // backup whose file is gone on the server (refused at once, the window
    // saying so in its own words), or one the server does not hold (the
    // server's text). Either is told in one box, with the reason; no restore
    // dialog follows to say only that it failed.
    void failedRestoreLeavesTheWindowReady_data()
    {
        QTest::addColumn<bool>("refusedAtStart");
        QTest::addColumn<QString>("told");  // the Database Manager's box
        QTest::newRow("backup file missing")
            << false
            << "Database restore could not be started.\nThe file of this backup is missing on the server (moved or "
               "deleted), so it cannot be restored.";
        QTest::newRow("start refused") << true << "Database restore could not be started.\nImport source not found";
    }
    void failedRestoreLeavesTheWindowReady()
    {
        QFETCH(bool, refusedAtStart);
        // Two completed backups; the file of the older one is then removed.
        for (int i = 0; i < 2; ++i) {
            Answer<BackupTaskResult> created;
            m_source.createBackup(QStringLiteral("restore %1").arg(i), created.callback());
            QVERIFY(created.wait());
            QVERIFY2(created.result().success, qPrintable(created.result().errorMessage));
            QVERIFY(QTest::qWaitFor(
                [&] {
                    Answer<BackupTaskProgress> progress;
                    m_source.getTaskProgress(created.result().value.taskId, progress.callback());
                    return progress.wait() && progress.result().value.status == QLatin1String("completed");
                },
                30000));
        }
        Answer<BackupListData> list;
        m_source.listBackups(0, 5, list.callback());
        QVERIFY(list.wait());
        QVERIFY(list.result().value.items.size() >= 2);
        const BackupListItem good = list.result().value.items[0];
        const BackupListItem broken = list.result().value.items[1];
        // The server runs on this machine, so the path it lists can be deleted directly; its entry
        // in the list remains.
        if (!refusedAtStart)
            QVERIFY(QFile::remove(broken.filePath));

        BoundWindow window(&m_useCases);
        window.coordinator.loadBackupPage(0, DatabaseManagerBinder::kBackupPageSize);
        QVERIFY(QTest::qWaitFor([&] { return window.rowOf(QFileInfo(good.filePath).fileName()) >= 0; }, 15000));
        // Replaces the query for free disk space by a fixed answer of 2 to the power of 40 bytes,
        // which is 1 TiB, so the result does not depend on the disk of the machine running the
        // test. The cast is needed because a plain int cannot be shifted that far.
        backupvolume::setQuery([](const QString&) {
            BackupVolumeInfo info;
            info.valid = info.ready = true;
            info.bytesAvailable = qint64(1) << 40;
            return info;
        });
        MessageBoxScript script;
        // More answers than the few boxes expected here, so that an unexpected one is answered and
        // shows up in the comparison instead of blocking the test.
        for (int i = 0; i < 8; ++i)
            script.answer(CommonMessageBox::AcceptButton);
        EventRecorder quit("EVENT_QUIT_APP");
        QSignalSpy restores(&window.coordinator, &BackupCoordinator::restoreProgressChanged);

        {
            RestoreDialogWatch watch;
            QFETCH(QString, told);
            // The question before the restore, when asked from its row.
            const qsizetype asked = refusedAtStart ? 0 : 1;
            if (refusedAtStart)
                emit window.widget.restoreBackupRequested(broken.id + 100000, QString());
            else
                window.restoreButton(window.rowOf(QFileInfo(broken.filePath).fileName()))->click();
            QVERIFY(QTest::qWaitFor([&] { return script.boxes().size() > asked; }, 30000));
            QTest::qWait(300);  // room for a restore dialog, which must not come
            QStringList shown;
            for (qsizetype i = asked; i < script.boxes().size(); ++i)
                shown << script.boxes()[i].lines.join('\n');
            QCOMPARE(shown, QStringList{told});
            QCOMPARE(watch.result, QString());
            // A restore that did not start must not report progress either; the same spy is used
            // again for the good backup.
            QCOMPARE(restores.count(), 0);
        }
        // Waits until no modal window is left, as that would keep the next click from its button.
        QVERIFY(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr; }, 10000));
        const qsizetype boxesBefore = script.boxes().size();
        {
            // A new watch for the second restore; the one above ended with its block, so the two
            // cannot both click the same dialog.
            RestoreDialogWatch watch;
            // The button is looked up again by file name, which also shows that the row is still
            // there and usable after the failure.
            QPushButton* button = window.restoreButton(window.rowOf(QFileInfo(good.filePath).fileName()));
            QVERIFY(button && button->isEnabled());
            button->click();
            QVERIFY(QTest::qWaitFor([&] { return !watch.result.isEmpty(); }, 60000));
            QStringList shown;
            for (qsizetype i = boxesBefore; i < script.boxes().size(); ++i)
                shown << script.boxes()[i].lines.join(' ');
            QVERIFY2(watch.result == QStringLiteral("Backup restoration completed successfully."),
                     qPrintable(watch.result + " | " + shown.join(" | ")));
        }
        // The spy has listened since before the failed restore, so one signal in all means that it
        // came from the good backup.
        QCOMPARE(restores.count(), 1);
        QVERIFY(!restores[0][1].toString().isEmpty());
        QCOMPARE(restores[0][2].toBool(), false);
        // Gives the real query for disk space back to whatever runs next.
        backupvolume::setQuery({});
    }

    // With the server stopped, an export and a restore say at once, in the
    // program's words, that the server is not reachable and nothing was
    // saved (neither is kept to be sent later), not "Connection refused".
    void serverOnlyWorkWhileTheServerIsAway()
    {
        const QString sentence =
            "The server is not reachable. Nothing was saved; try again once the server connection is restored.";
        m_server.stop();
        BackupCoordinator coordinator(&m_store, &m_useCases);
        QSignalSpy finished(&coordinator, &BackupCoordinator::exportFinished);
        QSignalSpy message(&coordinator, &BackupCoordinator::exportMessageChanged);
        const QString folder = m_dir.filePath("export-server-away");
        QVERIFY(QDir().mkpath(folder));
        QElapsedTimer clock;
        clock.start();
        coordinator.exportDatabase(folder);
        QVERIFY(finished.wait(10000));
        // The refusal must come quickly, not after a long network timeout; the bound is kept well
        // below the 10 seconds of the wait.
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(!finished.last()[0].toBool());
        QCOMPARE(message.last()[0].toString(), sentence);
        // Nothing may be left in the folder, not even a hidden part file.
        QCOMPARE(filesOn(folder), QStringList());

        bool answered = false;
        UseCaseResult<BackupTaskResult> read;
        // Any id will do, as the server is stopped and cannot look it up. The use case is called
        // directly here, and its error must be the same sentence the export showed.
        m_useCases.restoreBackup(1, [&](const UseCaseResult<BackupTaskResult>& r) {
            read = r;
            answered = true;
        });
        QVERIFY(QTest::qWaitFor([&] { return answered; }, 10000));
        QVERIFY(!read.success);
        QCOMPARE(read.errorMessage, sentence);

        // Brings the server back and points the shared builder at it, so that this test leaves
        // things as it found them.
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        RestBuilder::instance().initialize(m_server.baseUrl());
        RestBuilder::instance().setToken(m_token);
    }

    void cleanupTestCase() { m_server.stop(); }
};

// The test class is declared in a .cpp file, so the code moc generates for it has to be included
// below; without it the Q_OBJECT class would not link.
TESSARA_TEST_MAIN(TestBackupCoordinatorServer)
#include "test_backup_coordinator_server.moc"
