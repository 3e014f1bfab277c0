// The backup use cases, the store and the coordinator's backup list, export
// and automatic backup settings, driven through scripted use cases so every
// step and its timing is under the test's control.

#include "app/utils/UserLogManager.h"
#include "modules/backup/BackupCoordinator.h"
#include "modules/backup/BackupStore.h"
#include "modules/backup/BackupUseCases.h"
#include "support/ShippedTranslations.h"
#include "support/TestMain.h"

#include "BackupTestSupport.h"
#include "ScriptedBackupUseCases.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QHash>
#include <QSet>
#include <QTest>
#include <QTranslator>

#include <QElapsedTimer>
#include <QMetaMethod>

#include <memory>

using namespace tessara::test;

namespace {

// A data source that answers every call at once, with a value that shows
// which call it was and what it was given.
class EchoDataSource : public BackupDataSource
{
public:
    // One line is appended per call, before the callback runs, so the list holds the calls in the
    // order in which they reached the data source. The arguments are written into the line, which
    // lets a test check a call and what it was given with one string comparison.
    QStringList calls;

    // Both arguments travel back in the answer, the page in page and the limit in total. A request
    // for page 2 with limit 5 is therefore noted as "list 2 5", and swapped arguments would show
    // up as "list 5 2".
    void listBackups(int page, int limit, Callback<BackupListData> callback) override
    {
        calls << QStringLiteral("listBackups %1 %2").arg(page).arg(limit);
        BackupListData data;
        data.page = page;
        data.total = limit;
        callback(UseCaseResult<BackupListData>::ok(data));
    }
    // Answers with a failure, so that forwarding is also checked for a result that carries an
    // error text and no data.
    void loadBackupSettings(Callback<BackupSettingsData> callback) override
    {
        calls << QStringLiteral("loadBackupSettings");
        callback(UseCaseResult<BackupSettingsData>::fail(QStringLiteral("settings down")));
    }
    void saveBackupSettings(const BackupSettingsData& settings, Callback<UseCaseVoid> callback) override
    {
        calls << QStringLiteral("saveBackupSettings ") + settings.backupStoragePath;
        callback(UseCaseVoidResult::ok({}));
    }
    void uploadImportFile(const QString& filePath, ProgressCallback progress,
                          Callback<BackupUploadResult> callback) override
    {
        calls << QStringLiteral("uploadImportFile ") + filePath;
        // Progress is reported before the result, and both callbacks run inside the call. The
        // answers must therefore hold "upload 37%" directly before the file id.
        progress(37);
        // The id is larger than a 32-bit integer can hold (at most 4294967295 unsigned). If a step
        // on the way narrowed it, the noted number would no longer be 5000000000.
        callback(UseCaseResult<BackupUploadResult>::ok({5000000000LL}));
    }
    void startFileImport(qint64 fileId, Callback<BackupTaskResult> callback) override
    {
        calls << QStringLiteral("startFileImport %1").arg(fileId);
        callback(UseCaseResult<BackupTaskResult>::ok({QStringLiteral("import-task"), fileId}));
    }
    void restoreBackup(int backupId, Callback<BackupTaskResult> callback) override
    {
        calls << QStringLiteral("restoreBackup %1").arg(backupId);
        callback(UseCaseResult<BackupTaskResult>::ok({QStringLiteral("restore-task"), backupId}));
    }
    // Returns the task id as the status. The caller reads the status back, so one string shows
    // both that the right id went in and that the answer came out.
    void getTaskProgress(const QString& taskId, Callback<BackupTaskProgress> callback) override
    {
        calls << QStringLiteral("getTaskProgress ") + taskId;
        BackupTaskProgress progress;
        progress.status = taskId;
        callback(UseCaseResult<BackupTaskProgress>::ok(progress));
    }
    // The description comes back as the task id next to the fixed id 7, so "desc" must be noted as
    // "desc 7".
    void createBackup(const QString& description, Callback<BackupTaskResult> callback) override
    {
        calls << QStringLiteral("createBackup ") + description;
        callback(UseCaseResult<BackupTaskResult>::ok({description, 7}));
    }
    void downloadBackup(const QString& backupId, const QString& targetPath, ProgressCallback progress,
                        Callback<BackupDownloadResult> callback) override
    {
        calls << QStringLiteral("downloadBackup %1 %2").arg(backupId, targetPath);
        progress(12);
        // The target path fills the first member and the backup id the second. The caller notes
        // fileName followed by filePath, so id "7" and path "/t" give "7/t".
        callback(UseCaseResult<BackupDownloadResult>::ok({targetPath, backupId}));
    }
    void startArchive(const ArchiveExportParams& params, Callback<ArchiveExportResult> callback) override
    {
        // Two fields of the parameters are followed on different ways: the password goes into the
        // call line, the preview token comes back as the task id. That shows the structure arrives
        // with its fields intact.
        calls << QStringLiteral("startArchive ") + params.password;
        ArchiveExportResult result;
        result.taskId = params.previewToken;
        callback(UseCaseResult<ArchiveExportResult>::ok(result));
    }
    void downloadArchive(const QString& taskId, const QString& targetPath, ProgressCallback progress,
                         Callback<BackupDownloadResult> callback) override
    {
        calls << QStringLiteral("downloadArchive %1 %2").arg(taskId, targetPath);
        progress(50);
        callback(UseCaseResult<BackupDownloadResult>::ok({targetPath, taskId}));
    }
    // The limit returns as totalPages, so that page 1 with limit 10 is noted as "history 1 10".
    void listArchiveHistory(int page, int limit, Callback<ArchiveHistoryData> callback) override
    {
        calls << QStringLiteral("listArchiveHistory %1 %2").arg(page).arg(limit);
        ArchiveHistoryData data;
        data.page = page;
        data.totalPages = limit;
        callback(UseCaseResult<ArchiveHistoryData>::ok(data));
    }
    void previewArchive(int months, bool includeVideos, Callback<ArchivePreviewData> callback) override
    {
        // A bool passed to arg() is written as a number, which is why the expected line for six
        // months with videos reads "previewArchive 6 1" and not "true".
        calls << QStringLiteral("previewArchive %1 %2").arg(months).arg(includeVideos);
        ArchivePreviewData data;
        data.months = months;
        callback(UseCaseResult<ArchivePreviewData>::ok(data));
    }
    void getArchiveProgress(const QString& taskId, Callback<ArchiveTaskProgress> callback) override
    {
        calls << QStringLiteral("getArchiveProgress ") + taskId;
        ArchiveTaskProgress progress;
        progress.status = taskId;
        callback(UseCaseResult<ArchiveTaskProgress>::ok(progress));
    }
    void verifyPassword(const QString& password, Callback<UseCaseVoid> callback) override
    {
        calls << QStringLiteral("verifyPassword ") + password;
        // Fails with the password as the error text, so the noted answer "secret" proves both the
        // argument and the forwarding of a failed result without data.
        callback(UseCaseVoidResult::fail(password));
    }
};

// Runs every operation of the use cases once; answers lists what reached the
// result and progress callbacks.
void callEveryOperation(BackupUseCases& useCases, QStringList* answers)
{
    // The lambda copies only the pointer and is itself copied into the callbacks, so the list
    // behind the pointer must outlive every callback that may still run. Both callers keep it as a
    // local next to the use cases.
    auto note = [answers](const QString& what) { answers->append(what); };
    useCases.listBackups(2, 5, [note](const UseCaseResult<BackupListData>& r) {
        note(QStringLiteral("list %1 %2").arg(r.value.page).arg(r.value.total));
    });
    useCases.loadBackupSettings([note](const UseCaseResult<BackupSettingsData>& r) { note(r.errorMessage); });
    // Of the four values the path "p" is the one EchoDataSource writes into its call line. The
    // success flag is noted as a number, giving "saved 1".
    useCases.saveBackupSettings({false, 3, 4, QStringLiteral("p")},
                                [note](const UseCaseVoidResult& r) { note(QStringLiteral("saved %1").arg(r.success)); });
    useCases.uploadImportFile(
        QStringLiteral("/f.qrdb"), [note](int p) { note(QStringLiteral("upload %1%").arg(p)); },
        [note](const UseCaseResult<BackupUploadResult>& r) { note(QString::number(r.value.fileId)); });
    useCases.startFileImport(5000000000LL, [note](const UseCaseResult<BackupTaskResult>& r) { note(r.value.taskId); });
    useCases.restoreBackup(9, [note](const UseCaseResult<BackupTaskResult>& r) { note(r.value.taskId); });
    useCases.getTaskProgress(QStringLiteral("t1"),
                             [note](const UseCaseResult<BackupTaskProgress>& r) { note(r.value.status); });
    useCases.createBackup(QStringLiteral("desc"), [note](const UseCaseResult<BackupTaskResult>& r) {
        note(QStringLiteral("%1 %2").arg(r.value.taskId).arg(r.value.id));
    });
    useCases.downloadBackup(
        QStringLiteral("7"), QStringLiteral("/t"), [note](int p) { note(QStringLiteral("dl %1%").arg(p)); },
        [note](const UseCaseResult<BackupDownloadResult>& r) { note(r.value.fileName + r.value.filePath); });
    // Password and token differ so that they can't be mistaken for each other: "pw" must turn up
    // in the recorded call and "tok" in the noted task id.
    ArchiveExportParams params;
    params.password = QStringLiteral("pw");
    params.previewToken = QStringLiteral("tok");
    useCases.startArchive(params, [note](const UseCaseResult<ArchiveExportResult>& r) { note(r.value.taskId); });
    useCases.downloadArchive(
        QStringLiteral("a1"), QStringLiteral("/z"), [note](int p) { note(QStringLiteral("adl %1%").arg(p)); },
        [note](const UseCaseResult<BackupDownloadResult>& r) { note(r.value.fileName + r.value.filePath); });
    useCases.listArchiveHistory(1, 10, [note](const UseCaseResult<ArchiveHistoryData>& r) {
        note(QStringLiteral("history %1 %2").arg(r.value.page).arg(r.value.totalPages));
    });
    useCases.previewArchive(6, true, [note](const UseCaseResult<ArchivePreviewData>& r) {
        note(QStringLiteral("preview %1").arg(r.value.months));
    });
    useCases.getArchiveProgress(QStringLiteral("a2"),
                                [note](const UseCaseResult<ArchiveTaskProgress>& r) { note(r.value.status); });
    useCases.verifyPassword(QStringLiteral("secret"), [note](const UseCaseVoidResult& r) { note(r.errorMessage); });
}

// Builds a page with a single item. Tests recognise a page by the item's id and the page number;
// totalPages 3 and total 11 are fixed values that differ from the defaults of an empty store.
BackupListData pageWith(int id, int page)
{
    BackupListData data;
    BackupListItem item;
    item.id = id;
    data.items << item;
    data.page = page;
    data.totalPages = 3;
    data.total = 11;
    return data;
}

// Fills the fields that most poll answers need. Message code, phase, repaired row count and the
// cleared flag keep their defaults, and a test that depends on one of them sets it on the returned
// value.
BackupTaskProgress progressOf(const QString& status, int progress, const QString& message = QString())
{
    BackupTaskProgress value;
    value.status = status;
    value.progress = progress;
    value.message = message;
    return value;
}


// Records the import signals as "name value" lines.
void recordImport(BackupCoordinator& coordinator, QStringList* order)
{
    // All five signals write into the same list, because the order between different signals
    // matters and separate spies would not show it. The coordinator is also the context object, so
    // the connections end with it; the list must live as long as signals can come. Flags are
    // written as 0 or 1, for example "busy 1".
    QObject::connect(&coordinator, &BackupCoordinator::importProgressChanged, &coordinator,
                     [order](int p) { order->append(QStringLiteral("progress %1").arg(p)); });
    QObject::connect(&coordinator, &BackupCoordinator::importMessageChanged, &coordinator,
                     [order](const QString& m) { order->append(QStringLiteral("message ") + m); });
    QObject::connect(&coordinator, &BackupCoordinator::importFinished, &coordinator,
                     [order](bool ok) { order->append(QStringLiteral("finished %1").arg(ok)); });
    QObject::connect(&coordinator, &BackupCoordinator::importRequiresRestart, &coordinator,
                     [order](bool ok) { order->append(QStringLiteral("restart %1").arg(ok)); });
    QObject::connect(&coordinator, &BackupCoordinator::importBusyChanged, &coordinator,
                     [order](bool busy) { order->append(QStringLiteral("busy %1").arg(busy)); });
}

// A "language" that writes the coordinator's texts in capitals.
class UpperCaseTranslator : public QTranslator
{
public:
    // No translation file is loaded, so the base class would report the translator as empty. For
    // an empty translator installTranslator() returns false and sends no language change event,
    // and languageChangeReemitsLastText depends on both.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        // A null string tells Qt that this translator has no text for the context, and the lookup
        // goes on to other translators and finally to the source text. Texts of other contexts
        // stay as they are.
        if (qstrcmp(context, "BackupCoordinator") != 0)
            return QString();
        // Capitals are a change that can be predicted without a translation file. Digits, percent
        // signs and place markers such as %1 have no capital form, so numbers are still filled in
        // after the translation.
        return QString::fromUtf8(source).toUpper();
    }
};

}  // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot named with the
// ending _data supplies the rows for the slot of the same name. Each slot builds its own store,
// use cases and coordinator as far as it needs them. The user log manager is shared by all of
// them, and its folder m_logs is a member so that it exists until the last slot is done.
class TestBackupCoordinator : public QObject
{
    Q_OBJECT

    QTemporaryDir m_logs;

private slots:
    // Runs once before the other slots, and a failed check here keeps them from running. The meta
    // types must be registered because signal spies store arguments as QVariant, and later slots
    // read structures such as BackupSettingsData back out. The log manager is a singleton, so one
    // setup serves every slot that spies on userLogWritten.
    void initTestCase()
    {
        registerBackupMetaTypes();
        QVERIFY(m_logs.isValid());
        QVERIFY(utils::UserLogManager::instance().initialize(m_logs.path(), 512000, 7));
    }

    void useCasesForwardEveryOperation()
    {
        EchoDataSource source;
        ServiceBackupUseCases useCases(&source, nullptr);
        QStringList answers;
        callEveryOperation(useCases, &answers);
        // Fifteen operations must give fifteen call lines in the order in which callEveryOperation
        // makes them. The answers below number eighteen, because the upload and the two downloads
        // each report one progress value in addition to their result.
        QCOMPARE(source.calls,
                 (QStringList{"listBackups 2 5", "loadBackupSettings", "saveBackupSettings p",
                              "uploadImportFile /f.qrdb", "startFileImport 5000000000", "restoreBackup 9",
                              "getTaskProgress t1", "createBackup desc", "downloadBackup 7 /t", "startArchive pw",
                              "downloadArchive a1 /z", "listArchiveHistory 1 10", "previewArchive 6 1",
                              "getArchiveProgress a2", "verifyPassword secret"}));
        QCOMPARE(answers, (QStringList{"list 2 5", "settings down", "saved 1", "upload 37%", "5000000000",
                                       "import-task", "restore-task", "t1", "desc 7", "dl 12%", "7/t", "tok",
                                       "adl 50%", "a1/z", "history 1 10", "preview 6", "a2", "secret"}));
    }

    // With no data source an operation is dropped without any answer: neither a result nor a
    // failure nor progress comes back. Whoever waits for a callback in that state gets none.
    void useCasesWithoutDataSourceCallNothing()
    {
        ServiceBackupUseCases useCases(nullptr, nullptr);
        QStringList answers;
        callEveryOperation(useCases, &answers);
        // Lets queued events run first, so that an answer posted for later would also be caught
        // and not just one given inside the call.
        QCoreApplication::processEvents();
        QVERIFY(answers.isEmpty());
    }

    void storeStartsEmptyAndSignals()
    {
        BackupStore store;
        QVERIFY(store.backupList().items.isEmpty());
        QCOMPARE(store.backupList().page + store.backupList().totalPages + store.backupList().total, 0);
        QVERIFY(store.archiveHistory().items.isEmpty());
        QCOMPARE(store.archiveHistory().page + store.archiveHistory().totalPages, 0);

        QSignalSpy listChanged(&store, &BackupStore::backupListChanged);
        QSignalSpy stateChanged(&store, &BackupStore::listStateChanged);
        QSignalSpy historyChanged(&store, &BackupStore::archiveHistoryChanged);
        // The same page is set twice and must signal twice. The list setter doesn't compare with
        // the old content, unlike setListState further down, so a reload with equal data still
        // reaches the listeners.
        store.setBackupList(pageWith(4, 1));
        store.setBackupList(pageWith(4, 1));
        QCOMPARE(listChanged.count(), 2);
        QCOMPARE(store.backupList().items.value(0).id, 4);
        QCOMPARE(store.backupList().total, 11);
        // An empty history equals what the store already holds, and it is announced all the same.
        store.setArchiveHistory({});
        QCOMPARE(historyChanged.count(), 1);

        // This equals the initial state, not loading and no error, so no signal may follow. The
        // next two calls set the same new state and count as one change.
        store.setListState({false, QString()});
        QCOMPARE(stateChanged.count(), 0);
        store.setListState({true, QStringLiteral("x")});
        store.setListState({true, QStringLiteral("x")});
        QCOMPARE(stateChanged.count(), 1);
        // Only the letter case of the error text differs from the stored one. The comparison is
        // exact, so this is a second change.
        store.setListState({true, QStringLiteral("X")});
        QCOMPARE(stateChanged.count(), 2);
    }

    // The empty row shows that a missing error text is passed on as it is. The list does not put a
    // sentence of its own in its place, unlike the loading of the automatic backup settings.
    void failedPageKeepsOldPage_data()
    {
        QTest::addColumn<QString>("error");
        QTest::newRow("with text") << QStringLiteral("server down");
        QTest::newRow("empty text") << QString();
    }
    void failedPageKeepsOldPage()
    {
        QFETCH(QString, error);
        BackupStore store;
        ScriptedBackupUseCases useCases;
        BackupCoordinator coordinator(&store, &useCases);
        QSignalSpy failed(&coordinator, &BackupCoordinator::operationFailed);
        QSignalSpy stateChanged(&store, &BackupStore::listStateChanged);

        // The first page has to load well, since otherwise there would be no old page that the
        // failure could destroy. The store is marked as loading at once, before the answer comes.
        coordinator.loadBackupPage(1, 5);
        QCOMPARE(useCases.lists.size(), 1);
        QCOMPARE(useCases.lists[0].args, (QStringList{"1", "5"}));
        QVERIFY(store.listState().loading);
        useCases.lists[0].callback(UseCaseResult<BackupListData>::ok(pageWith(21, 1)));
        QCOMPARE(store.backupList().items.value(0).id, 21);
        QVERIFY(!store.listState().loading);

        // Page 2 is asked for and refused. The store must still hold item 21 and page 1, because
        // the page number changes with the data and not with the request.
        coordinator.loadBackupPage(2, 5);
        useCases.lists[1].callback(UseCaseResult<BackupListData>::fail(error));
        QCOMPARE(store.backupList().items.value(0).id, 21);
        QCOMPARE(store.backupList().page, 1);
        QVERIFY(!store.listState().loading);
        // The error is kept in the store's list state as well as sent with operationFailed, so a
        // view that only watches the store sees it too.
        QCOMPARE(store.listState().errorMessage, error);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed[0][0].toString(), error);
        // loading on, off, on, off (with the error)
        QCOMPARE(stateChanged.count(), 4);
    }

    // Each row names the files that already exist as endings behind "backup_" and the time stamp.
    // A working name counts as free only if neither the file nor its ".part" file exists. In the
    // last row the plain name is blocked by the file, "_1" by its part file, and so "_2" must be
    // chosen.
    void exportWorkingFileIsFree_data()
    {
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("expectedSuffix");
        QTest::newRow("free") << QStringList{} << QString(".qrdb");
        QTest::newRow("file taken") << QStringList{".qrdb"} << QString("_1.qrdb");
        QTest::newRow("part taken") << QStringList{".qrdb.part"} << QString("_1.qrdb");
        QTest::newRow("first two taken") << QStringList{".qrdb", "_1.qrdb.part"} << QString("_2.qrdb");
    }
    void exportWorkingFileIsFree()
    {
        QFETCH(QStringList, taken);
        QFETCH(QString, expectedSuffix);
        // The name holds the current second; try again when the second
        // turned over between making the taken files and the call.
        for (int attempt = 0; attempt < 5; ++attempt) {
            // Every attempt gets a new folder. Files left from an attempt with an older time stamp
            // can't influence the next one.
            QTemporaryDir dir;
            QVERIFY(dir.isValid());
            // Must be taken before the export starts, because the blocking files need the name
            // that the coordinator is about to choose.
            const QString stamp = QDateTime::currentDateTime().toString("yyyyMMdd_HHmmss");
            for (const QString& suffix : taken)
                QVERIFY(writeFile(dir.filePath("backup_" + stamp + suffix), "x"));
            ScriptedBackupUseCases useCases;
            BackupStore store;
            BackupCoordinator coordinator(&store, &useCases);
            QSignalSpy progress(&coordinator, &BackupCoordinator::exportProgressChanged);
            QSignalSpy message(&coordinator, &BackupCoordinator::exportMessageChanged);
            coordinator.exportDatabase(dir.path());
            QCOMPARE(useCases.creates.size(), 1);
            // The description sent with the create request holds the time of the export down to
            // the second. Turned into the stamp format, it tells whether the coordinator still
            // worked in the same second, for example "2030-01-02 03:04:05" becomes
            // "20300102_030405".
            const QDateTime described = QDateTime::fromString(useCases.creates[0].args[0], "yyyy-MM-dd HH:mm:ss");
            QVERIFY(described.isValid());
            if (described.toString("yyyyMMdd_HHmmss") != stamp)
                continue;
            QCOMPARE(progress.count(), 1);
            QCOMPARE(progress[0][0].toInt(), 0);
            QCOMPARE(message.count(), 1);
            QCOMPARE(message[0][0].toString(), QStringLiteral("Creating database backup..."));

            // The id lies beyond the 32-bit range and must appear unchanged as text in the
            // download request below.
            useCases.creates[0].callback(UseCaseResult<BackupTaskResult>::ok({"task-1", 5000000001LL}));
            QCOMPARE(useCases.taskPolls.size(), 1);
            useCases.taskPolls[0].callback(UseCaseResult<BackupTaskProgress>::ok(progressOf("completed", 100)));
            // A completed task does not start the download inside the poll's callback but a little
            // later, so the event loop has to run here.
            QVERIFY(QTest::qWaitFor([&] { return useCases.backupDownloads.size() == 1; }, 3000));
            QCOMPARE(useCases.backupDownloads[0].args[0], QStringLiteral("5000000001"));
            QCOMPARE(useCases.backupDownloads[0].args[1], dir.filePath("backup_" + stamp + expectedSuffix));
            return;
        }
        QFAIL("the clock's second kept turning over");
    }

    // Follows one export through its polls. The first poll goes out as soon as the create request
    // is answered, and each further one waits for the previous answer plus a delay, so polls don't
    // overlap.
    void exportProgressClampedAndPolledEverySecond()
    {
        QTemporaryDir dir;
        ScriptedBackupUseCases useCases;
        BackupStore store;
        BackupCoordinator coordinator(&store, &useCases);
        QSignalSpy progress(&coordinator, &BackupCoordinator::exportProgressChanged);
        QSignalSpy finished(&coordinator, &BackupCoordinator::exportFinished);
        coordinator.exportDatabase(dir.path());
        useCases.creates[0].callback(UseCaseResult<BackupTaskResult>::ok({"task-9", 3}));
        QCOMPARE(useCases.taskPolls.size(), 1);
        QCOMPARE(useCases.taskPolls[0].args[0], QStringLiteral("task-9"));

        // Started before the answer is given, because the delay to the next poll begins inside
        // that callback. The lower limit of 800 ms leaves room for timer tolerance around one
        // second, and the 3000 ms above only bound the wait.
        QElapsedTimer clock;
        clock.start();
        useCases.taskPolls[0].callback(UseCaseResult<BackupTaskProgress>::ok(progressOf("running", 130)));
        QVERIFY(QTest::qWaitFor([&] { return useCases.taskPolls.size() == 2; }, 3000));
        QVERIFY2(clock.elapsed() >= 800, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(useCases.taskPolls[1].args[0], QStringLiteral("task-9"));
        useCases.taskPolls[1].callback(UseCaseResult<BackupTaskProgress>::ok(progressOf("pending", -5)));
        QVERIFY(QTest::qWaitFor([&] { return useCases.taskPolls.size() == 3; }, 3000));
        useCases.taskPolls[2].callback(UseCaseResult<BackupTaskProgress>::ok(progressOf("completed", 100)));
        // Directly after the completed answer no download may have been requested yet; it follows
        // from the event loop.
        QCOMPARE(useCases.backupDownloads.size(), 0);
        QVERIFY(QTest::qWaitFor([&] { return useCases.backupDownloads.size() == 1; }, 3000));
        useCases.backupDownloads[0].progress(150);
        QList<int> shown;
        for (const QVariantList& args : progress)
            shown << args[0].toInt();
        // The 0 comes from the start. The polled 130 is cut to 100, the polled -5 is raised to 0,
        // and the completed task gives 100. The limits apply to the polled values; the download's
        // 150 is handed on as reported.
        QCOMPARE(shown, (QList<int>{0, 100, 0, 100, 150}));
        // The download has reported progress but no result, and the export ends with the result
        // only.
        QCOMPARE(finished.count(), 0);
    }

    // The step column selects where the chain breaks. A row with an empty error expects the
    // coordinator's own sentence for that step, and a row with a text expects that text unchanged.
    void exportFailures_data()
    {
        QTest::addColumn<int>("step");  // 0 create, 1 poll request, 2 server failure, 3 download
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("expected");
        QTest::newRow("create with text") << 0 << "no space" << "no space";
        QTest::newRow("create") << 0 << "" << "Database export could not be started.";
        QTest::newRow("poll") << 1 << "" << "Unable to query database export progress.";
        QTest::newRow("server with message") << 2 << "disk full" << "disk full";
        QTest::newRow("server") << 2 << "" << "Database export failed on the server.";
        QTest::newRow("download") << 3 << "" << "Database export download failed.";
    }
    void exportFailures()
    {
        QFETCH(int, step);
        QFETCH(QString, error);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        ScriptedBackupUseCases useCases;
        BackupStore store;
        BackupCoordinator coordinator(&store, &useCases);
        QSignalSpy message(&coordinator, &BackupCoordinator::exportMessageChanged);
        QSignalSpy finished(&coordinator, &BackupCoordinator::exportFinished);
        // The log manager outlives the slots, so the spy is made here to count only the entries of
        // this export.
        QSignalSpy logged(&utils::UserLogManager::instance(), &utils::UserLogManager::userLogWritten);
        coordinator.exportDatabase(dir.path());
        if (step == 0) {
            useCases.creates[0].callback(UseCaseResult<BackupTaskResult>::fail(error));
        } else {
            // Steps 1 to 3 need an accepted create request first. Step 1 fails the poll request
            // itself, while step 2 is a poll that succeeds and reports a failed task, with the
            // error in the progress message.
            useCases.creates[0].callback(UseCaseResult<BackupTaskResult>::ok({"t", 1}));
            if (step == 1)
                useCases.taskPolls[0].callback(UseCaseResult<BackupTaskProgress>::fail(error));
            else if (step == 2)
                useCases.taskPolls[0].callback(UseCaseResult<BackupTaskProgress>::ok(progressOf("failed", 40, error)));
            else {
                useCases.taskPolls[0].callback(UseCaseResult<BackupTaskProgress>::ok(progressOf("completed", 100)));
                // The download request follows the completed poll after a delay, so it has to be
                // awaited before it can be failed.
                QVERIFY(QTest::qWaitFor([&] { return useCases.backupDownloads.size() == 1; }, 3000));
                useCases.backupDownloads[0].callback(UseCaseResult<BackupDownloadResult>::fail(error));
            }
        }
        // The last message is compared, since the text from the start of the export comes before
        // it.
        QCOMPARE(message.last()[0].toString(), expected);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished[0][0].toBool(), false);
        QCOMPARE(logged.count(), 1);
        QVERIFY(logged[0][1].toString().contains("Failed to export database"));
        // The failed export no longer blocks the next one.
        coordinator.exportDatabase(dir.path());
        QCOMPARE(useCases.creates.size(), 2);
    }

    // Without use cases the export still ends properly: one message and one finished signal with
    // false, given inside the call. A listener that waits for the end is not left waiting.
    void exportWithoutUseCasesFails()
    {
        QTemporaryDir dir;
        BackupStore store;
        BackupCoordinator coordinator(&store, nullptr);
        QSignalSpy message(&coordinator, &BackupCoordinator::exportMessageChanged);
        QSignalSpy finished(&coordinator, &BackupCoordinator::exportFinished);
        coordinator.exportDatabase(dir.path());
        QCOMPARE(message.count(), 1);
        QCOMPARE(message[0][0].toString(), QStringLiteral("Backup failed!"));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished[0][0].toBool(), false);
    }

    // Two exports begun in the same second would share one working file.
    void secondExportWhileOneRunsIsIgnored()
    {
        QTemporaryDir dir;
        ScriptedBackupUseCases useCases;
        BackupStore store;
        BackupCoordinator coordinator(&store, &useCases);
        QSignalSpy progress(&coordinator, &BackupCoordinator::exportProgressChanged);
        QSignalSpy message(&coordinator, &BackupCoordinator::exportMessageChanged);
        QSignalSpy finished(&coordinator, &BackupCoordinator::exportFinished);
        coordinator.exportDatabase(dir.path());
        coordinator.exportDatabase(dir.path());
        // The second call must leave no trace at all. One create request, one progress value and
        // one message belong to the first export.
        QCOMPARE(useCases.creates.size(), 1);
        QCOMPARE(progress.count(), 1);
        QCOMPARE(message.count(), 1);
        // A finished signal for the ignored call would look to listeners like the end of the
        // export that is still running.
        QCOMPARE(finished.count(), 0);
    }

    // The server's note on the finished backup (packed elsewhere than set)
    // comes after the success sentence.
    void exportLandsUnderServerName_data()
    {
        QTest::addColumn<QString>("serverName");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("note");
        QTest::newRow("plain") << "quor_full_1.qrdb" << QStringList{} << "quor_full_1.qrdb" << "";
        QTest::newRow("taken") << "quor_full_1.qrdb" << QStringList{"quor_full_1.qrdb"} << "quor_full_1_1.qrdb" << "";
        // The counter goes before the last suffix and rises until a name is free: "quor.full.qrdb"
        // and "quor.full_1.qrdb" exist, so "quor.full_2.qrdb" is used. The earlier dot belongs to
        // the base name.
        QTest::newRow("taken twice") << "quor.full.qrdb" << QStringList{"quor.full.qrdb", "quor.full_1.qrdb"}
                                     << "quor.full_2.qrdb" << "";
        // A name without a suffix gets the counter at its end.
        QTest::newRow("no suffix taken") << "dump" << QStringList{"dump"} << "dump_1" << "";
        // Only the last part of the server's name counts. The backup stays in the folder the user
        // chose, whatever path the name contains.
        QTest::newRow("folder parts dropped") << "../../etc/sub/quor.qrdb" << QStringList{} << "quor.qrdb" << "";
        QTest::newRow("server's note") << "quor.qrdb" << QStringList{} << "quor.qrdb"
                                       << "Packed in the default backup folder /srv/backups: /x is a file";
    }
    void exportLandsUnderServerName()
    {
        QFETCH(QString, serverName);
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        QFETCH(QString, note);
        QTemporaryDir dir;
        // The files get the content "old", so the loop at the end can tell that none of them was
        // overwritten.
        for (const QString& name : existing)
            QVERIFY(writeFile(dir.filePath(name), "old"));
        ScriptedBackupUseCases useCases;
        BackupStore store;
        BackupCoordinator coordinator(&store, &useCases);
        QSignalSpy message(&coordinator, &BackupCoordinator::exportMessageChanged);
        QSignalSpy finished(&coordinator, &BackupCoordinator::exportFinished);
        QSignalSpy logged(&utils::UserLogManager::instance(), &utils::UserLogManager::userLogWritten);
        coordinator.exportDatabase(dir.path());
        useCases.creates[0].callback(UseCaseResult<BackupTaskResult>::ok({"t", 1}));
        useCases.taskPolls[0].callback(UseCaseResult<BackupTaskProgress>::ok(progressOf("completed", 100, note)));
        QVERIFY(QTest::qWaitFor([&] { return useCases.backupDownloads.size() == 1; }, 3000));
        // The download goes into a working file whose name the coordinator chose itself, because
        // the server's name is known only from the download result.
        const QString working = useCases.backupDownloads[0].args[1];
        // The scripted use cases write no file. The test has to put the content there before it
        // reports the download as done, or the coordinator would have nothing to rename.
        QVERIFY(writeFile(working, "backup bytes"));
        useCases.backupDownloads[0].callback(UseCaseResult<BackupDownloadResult>::ok({working, serverName}));

        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished[0][0].toBool(), true);
        // The path in the message uses the separators of the platform, so the expected text has to
        // be converted in the same way.
        const QString success = "Backup completed successfully: " + QDir::toNativeSeparators(dir.filePath(expected));
        QCOMPARE(message.last()[0].toString(), note.isEmpty() ? success : success + "\n" + note);
        // The content must be found under the final name and the working file must be gone, so the
        // file was moved and not copied.
        QCOMPARE(readFile(dir.filePath(expected)), QByteArray("backup bytes"));
        QVERIFY(!QFileInfo::exists(working));
        for (const QString& name : existing)
            QCOMPARE(readFile(dir.filePath(name)), QByteArray("old"));
        // One export writes one entry in the user log. The texts for success and failure are told
        // apart by their wording.
        QCOMPARE(logged.count(), 1);
        QVERIFY(logged[0][1].toString().contains("Exported database"));
        QVERIFY(!logged[0][1].toString().contains("Failed"));
    }

    // A download that worked but came without a file name counts as a failed export. There is no
    // name to file the backup under, so the working file is removed.
    void exportWithoutServerNameDeletesFile()
    {
        QTemporaryDir dir;
        ScriptedBackupUseCases useCases;
        BackupStore store;
        BackupCoordinator coordinator(&store, &useCases);
        QSignalSpy message(&coordinator, &BackupCoordinator::exportMessageChanged);
        QSignalSpy finished(&coordinator, &BackupCoordinator::exportFinished);
        coordinator.exportDatabase(dir.path());
        useCases.creates[0].callback(UseCaseResult<BackupTaskResult>::ok({"t", 1}));
        useCases.taskPolls[0].callback(UseCaseResult<BackupTaskProgress>::ok(progressOf("completed", 100)));
        QVERIFY(QTest::qWaitFor([&] { return useCases.backupDownloads.size() == 1; }, 3000));
        const QString working = useCases.backupDownloads[0].args[1];
        QVERIFY(writeFile(working, "backup bytes"));
        useCases.backupDownloads[0].callback(UseCaseResult<BackupDownloadResult>::ok({working, QString()}));
        QVERIFY(!QFileInfo::exists(working));
        // Checks the whole folder and not just the working path, so that no other file may remain
        // either.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 0);
        QCOMPARE(message.last()[0].toString(),
                 QStringLiteral("The server did not provide a valid backup file name."));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished[0][0].toBool(), false);
    }

    void exportStepsStopWhenCoordinatorGone()
    {
        QTemporaryDir dir;
        ScriptedBackupUseCases useCases;
        BackupStore store;
        // Held by a pointer so that it can be destroyed in the middle of an export, while the
        // store and the use cases live on.
        auto coordinator = std::make_unique<BackupCoordinator>(&store, &useCases);
        coordinator->exportDatabase(dir.path());
        useCases.creates[0].callback(UseCaseResult<BackupTaskResult>::ok({"t", 1}));
        // The running answer arms the delay for the next poll. That pending step is what must not
        // fire after the coordinator is gone.
        useCases.taskPolls[0].callback(UseCaseResult<BackupTaskProgress>::ok(progressOf("running", 10)));
        coordinator.reset();
        // Longer than the delay of about one second between polls, so a surviving step would have
        // added a second poll by now.
        QTest::qWait(1300);
        QCOMPARE(useCases.taskPolls.size(), 1);
    }

    // Rows cover one rule each. White space at the ends goes first, so three blanks become an
    // empty path. Back slashes turn into slashes on every platform, a trailing separator is
    // dropped, and "." and ".." are resolved: "/srv/./x/../backups" loses "x" and becomes
    // "/srv/backups".
    void normalizedStoragePath_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "   " << "";
        QTest::newRow("trimmed") << "  /srv/backups " << "/srv/backups";
        QTest::newRow("back slashes") << "D:\\data\\backups\\" << "D:/data/backups";
        QTest::newRow("trailing") << "/srv/backups/" << "/srv/backups";
        QTest::newRow("dots") << "/srv/./x/../backups" << "/srv/backups";
    }
    void normalizedStoragePath()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(BackupCoordinator::normalizedStoragePath(input), expected);
    }

    // Requested are "/srv/backups" and an interval of 24; each row is what the server returns
    // afterwards. Different spellings of one path count as applied, because normalizing makes them
    // equal. Another letter case or another interval means that the settings were not taken over.
    void saveReadBack_data()
    {
        QTest::addColumn<QString>("storedPath");
        QTest::addColumn<int>("storedInterval");
        QTest::addColumn<bool>("applied");
        QTest::newRow("same") << "/srv/backups" << 24 << true;
        QTest::newRow("back slashes") << "\\srv\\backups" << 24 << true;
        QTest::newRow("trailing separator") << "/srv/backups/" << 24 << true;
        QTest::newRow("other letter case") << "/srv/Backups" << 24 << false;
        QTest::newRow("other interval") << "/srv/backups" << 12 << false;
    }
    // A save that the server accepts is not believed at once. The coordinator loads the settings
    // again and compares them with what was requested, and only this comparison decides between
    // success and failure.
    void saveReadBack()
    {
        QFETCH(QString, storedPath);
        QFETCH(int, storedInterval);
        QFETCH(bool, applied);
        ScriptedBackupUseCases useCases;
        BackupStore store;
        BackupCoordinator coordinator(&store, &useCases);
        QSignalSpy loaded(&coordinator, &BackupCoordinator::backupSettingsLoaded);
        QSignalSpy failed(&coordinator, &BackupCoordinator::operationFailed);
        QSignalSpy logged(&utils::UserLogManager::instance(), &utils::UserLogManager::userLogWritten);
        const BackupSettingsData requested{false, 24, 2, QStringLiteral("/srv/backups")};
        coordinator.saveBackupSettings(requested);
        QCOMPARE(useCases.savedSettings.size(), 1);
        QCOMPARE(useCases.savedSettings[0].backupStoragePath, requested.backupStoragePath);
        useCases.settingsSaves[0].callback(UseCaseVoidResult::ok({}));
        // The accepted save must have triggered the load by itself; the test does not call
        // loadBackupSettings.
        QCOMPARE(useCases.settingsLoads.size(), 1);
        const BackupSettingsData stored{false, storedInterval, 2, storedPath};
        useCases.settingsLoads[0].callback(UseCaseResult<BackupSettingsData>::ok(stored));

        QCOMPARE(loaded.count(), 1);
        // The loaded signal carries the path as the server stored it, for example still with back
        // slashes. Normalizing serves the comparison alone. The signal also comes when the
        // settings were not applied, so a view can show what is really in force.
        QCOMPARE(loaded[0][0].value<BackupSettingsData>().backupStoragePath, storedPath);
        QCOMPARE(failed.count(), applied ? 0 : 1);
        if (!applied)
            QCOMPARE(failed[0][0].toString(), QStringLiteral("Failed to save automatic backup settings."));
        // The entry is written once the settings have been read back, and there is one entry
        // whichever way the comparison ends.
        QCOMPARE(logged.count(), 1);
        QCOMPARE(logged[0][1].toString().contains("Failed to change backup configuration"), !applied);
        QCOMPARE(logged[0][1].toString().contains("Changed backup configuration"), applied);
    }

    // If the settings can't be read back, nobody knows what was stored. The user then gets the
    // error of the reading and not the sentence about a failed save, and no settings are announced
    // as loaded.
    void failedReadBackGivesReadError()
    {
        ScriptedBackupUseCases useCases;
        BackupStore store;
        BackupCoordinator coordinator(&store, &useCases);
        QSignalSpy loaded(&coordinator, &BackupCoordinator::backupSettingsLoaded);
        QSignalSpy failed(&coordinator, &BackupCoordinator::operationFailed);
        coordinator.saveBackupSettings({true, 168, 1, QString()});
        useCases.settingsSaves[0].callback(UseCaseVoidResult::ok({}));
        useCases.settingsLoads[0].callback(UseCaseResult<BackupSettingsData>::fail("read refused"));
        QCOMPARE(loaded.count(), 0);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed[0][0].toString(), QStringLiteral("read refused"));
    }

    void failedSaveShowsErrorThenServerSettings()
    {
        ScriptedBackupUseCases useCases;
        BackupStore store;
        BackupCoordinator coordinator(&store, &useCases);
        // One shared list, since the order of the two signals is the point here: the failure must
        // come first, then the settings that bring the view back to the server's values.
        QStringList order;
        connect(&coordinator, &BackupCoordinator::operationFailed, this,
                [&](const QString& text) { order << "failed " + text; });
        connect(&coordinator, &BackupCoordinator::backupSettingsLoaded, this,
                [&](const BackupSettingsData& s) { order << "loaded " + s.backupStoragePath; });
        coordinator.saveBackupSettings({true, 168, 1, "/new"});
        // The error text is empty, so the coordinator's own sentence has to appear. The server's
        // settings are requested even though the save failed.
        useCases.settingsSaves[0].callback(UseCaseVoidResult::fail(QString()));
        QCOMPARE(useCases.settingsLoads.size(), 1);
        useCases.settingsLoads[0].callback(UseCaseResult<BackupSettingsData>::ok({true, 168, 1, "/old"}));
        QCOMPARE(order, (QStringList{"failed Failed to save automatic backup settings.", "loaded /old"}));

        // A plain load that fails has a sentence of its own, which differs from the one for
        // saving.
        coordinator.loadBackupSettings();
        useCases.settingsLoads[1].callback(UseCaseResult<BackupSettingsData>::fail(QString()));
        QCOMPARE(order.last(), QStringLiteral("failed Failed to load automatic backup settings."));
    }


    // Status, message code, phase, number of repaired rows and the cleared flag together choose
    // the sentence. The rows show which of them wins and when the percentage is added.
    void importPhaseText_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<int>("progress");
        QTest::addColumn<int>("adjusted");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<QString>("expected");
        QTest::newRow("media") << "running" << "import.media" << "importing" << 40 << 0 << false
                               << "Restoring media files (40%)";
        // Clearing has no percentage in its text, although the task reports 55. The same holds for
        // validating below, which is recognised by its phase alone because the code is empty.
        QTest::newRow("clearing") << "running" << "migration.clearing" << "clearing" << 55 << 0 << false
                                  << "Clearing current business data";
        QTest::newRow("validating phase") << "running" << "" << "validating" << 5 << 0 << false
                                          << "Validating the legacy backup";
        // A code that is not known falls back to the general sentence while the task runs, with
        // the percentage in brackets.
        QTest::newRow("unknown code running") << "running" << "import.other" << "" << 7 << 0 << false
                                              << "Importing the database backup (7%)";
        // Neither code nor phase is set, yet the result reads as a migration because rows were
        // repaired. With no repaired rows it takes the code "migration.completed", and without
        // either the task counts as a plain restore.
        QTest::newRow("migrated with repairs") << "completed" << "" << "" << 100 << 3 << false
                                               << "Legacy data migration completed. 3 irregular records skipped or "
                                                  "repaired; see server logs.";
        QTest::newRow("migrated") << "completed" << "migration.completed" << "" << 100 << 0 << false
                                  << "Legacy data migration completed.";
        QTest::newRow("restored") << "completed" << "" << "" << 100 << 0 << false << "Database restored successfully!";
        // The cleared flag adds the sentence that tells the user their data is gone. The code
        // selects the cause, here the missing disk space.
        QTest::newRow("no space, cleared") << "failed" << "import.failedSpace" << "importing" << 30 << 0 << true
                                           << "Database import failed because disk space is unavailable. Current "
                                              "business data was cleared; original data was not restored "
                                              "automatically.";
        QTest::newRow("failed") << "failed" << "" << "" << 30 << 0 << false
                                << "Database import failed. Check the data state before retrying.";
        // Codes are compared with their letter case, so this one is unknown and the general
        // sentence is used. The pending status shows no percentage, although the progress is 1.
        QTest::newRow("code case differs") << "pending" << "IMPORT.MEDIA" << "" << 1 << 0 << false
                                           << "Importing the database backup";
    }
    void importPhaseText()
    {
        QFETCH(QString, status);
        QFETCH(QString, code);
        QFETCH(QString, phase);
        QFETCH(int, progress);
        QFETCH(int, adjusted);
        QFETCH(bool, cleared);
        QFETCH(QString, expected);
        BackupTaskProgress value = progressOf(status, progress);
        value.messageCode = code;
        value.phase = phase;
        value.adjustedRows = adjusted;
        value.targetCleared = cleared;
        // The function is static and depends on its argument and the current language alone, so no
        // coordinator is needed.
        QCOMPARE(BackupCoordinator::importPhaseText(value), expected);
    }

    // A restore's progress reads its percentage as the shown language
    // writes one (the sign after a space where its typography puts one).
    void importPercentInTheShownLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("percent");
        // U+00A0 is the no-break space and U+202F the narrow no-break space. They look like
        // ordinary blanks in a message but compare as different characters, so they are written as
        // escapes.
        const QHash<QString, QString> forty = {
            {"en_US", "40%"},           {"de_DE", "40\u00a0%"}, {"es_ES", "40\u00a0%"}, {"fr_FR", "40\u202f%"},
            {"pt_PT", "40%"},           {"ru_RU", "40\u00a0%"}, {"zh_CN", "40%"},
        };
        // The rows come from the list of shipped languages and not from the table above. A
        // language that is added without an expected percentage stops here with its name.
        for (const QString& locale : tessara::test::shippedLocales()) {
            QVERIFY2(forty.contains(locale), qPrintable(locale));
            QTest::newRow(qPrintable(locale)) << locale << forty.value(locale);
        }
    }
    void importPercentInTheShownLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, percent);
        TESSARA_INSTALL_ROW_TRANSLATION(translation, locale);
        BackupTaskProgress value = progressOf("running", 40);
        value.messageCode = "import.media";
        value.phase = "importing";
        // The translated phase is looked up with the same context and source text as in the
        // coordinator, so the test needs no copy of each translation.
        const QString phase = QCoreApplication::translate("BackupCoordinator", "Restoring media files");
        // Makes sure that the translation is in force. Without this check a language that failed
        // to load would compare English with English. English itself is exempt, as its text equals
        // the source.
        QVERIFY(locale == QLatin1String("en_US") || phase != QLatin1String("Restoring media files"));
        QCOMPARE(BackupCoordinator::importPhaseText(value), phase + QStringLiteral(" (") + percent + QLatin1Char(')'));
    }

    // An empty path ends the import before it starts: busy is reported as false, then the message
    // and the finished signal follow, and nothing is uploaded.
    void importEmptyPathEndsAtOnce()
    {
        ScriptedBackupUseCases useCases;
        BackupStore store;
        BackupCoordinator coordinator(&store, &useCases);
        QStringList order;
        recordImport(coordinator, &order);
        coordinator.importDatabase(QString());
        // Gives a delayed signal time to arrive. The list must still end with "finished 0", so no
        // restart notice follows an import that never ran.
        QTest::qWait(20);
        QCOMPARE(order, (QStringList{"busy 0", "message Please select a database backup file.", "finished 0"}));
        QVERIFY(useCases.uploads.isEmpty());
    }

    void importFailedTaskGivesRestartNoticeLater()
    {
        ScriptedBackupUseCases useCases;
        BackupStore store;
        BackupCoordinator coordinator(&store, &useCases);
        QStringList order;
        recordImport(coordinator, &order);
        coordinator.importDatabase("/tmp/x.qrdb");
        // An import is already running, so this call is ignored, and the list of uploads stays at
        // one.
        coordinator.importDatabase("/tmp/y.qrdb");
        QCOMPARE(useCases.uploads.size(), 1);
        // One progress value gives two lines in the list, the number and a message with the
        // percentage.
        useCases.uploads[0].progress(37);
        useCases.uploads[0].callback(UseCaseResult<BackupUploadResult>::ok({6000000000LL}));
        // The id from the upload leads to the import start. It exceeds 32 bits and must arrive in
        // full. value(0) returns an empty entry if no call was made, so the comparison fails
        // instead of reading past the end.
        QCOMPARE(useCases.fileImports.value(0).args, QStringList{"6000000000"});
        useCases.fileImports[0].callback(UseCaseResult<BackupTaskResult>::ok({"imp-1", 0}));
        QCOMPARE(useCases.taskPolls.value(0).args, QStringList{"imp-1"});
        // The task fails after the current data was cleared. This is the case in which the user
        // needs the restart notice although the import did not work.
        BackupTaskProgress failed = progressOf("failed", 30);
        failed.messageCode = "import.failedSpace";
        failed.targetCleared = true;
        useCases.taskPolls[0].callback(UseCaseResult<BackupTaskProgress>::ok(failed));
        // Inside the poll's callback the finished signal is the last one. The restart notice is
        // not part of that chain and appears only after the event loop has run.
        QCOMPARE(order.last(), QStringLiteral("finished 0"));
        QTest::qWait(0);
        QCoreApplication::processEvents();
        // Busy ends before the final message and the finished signal, so a listener to finished
        // already finds the coordinator idle. The restart notice carries 0 because the task
        // failed.
        QCOMPARE(order,
                 (QStringList{"busy 1", "progress 0", "message Uploading and validating the database backup...",
                              "progress 37", "message Uploading database backup 37%...",
                              "message Validating the database backup...", "progress 30", "busy 0",
                              "message " + BackupCoordinator::importPhaseText(failed), "finished 0", "restart 0"}));
    }

    // When the upload fails, no import task has touched the data, so there is nothing to restart
    // for. The reason goes to the developer log, and the user reads the general sentence.
    void importUploadFailureHasNoRestartNotice()
    {
        ScriptedBackupUseCases useCases;
        BackupStore store;
        BackupCoordinator coordinator(&store, &useCases);
        QStringList order;
        recordImport(coordinator, &order);
        coordinator.importDatabase("/tmp/x.qrdb");
        // Must be announced before the warning is written. Qt Test also fails the slot if the
        // warning does not come, so this line checks the log text as well.
        QTest::ignoreMessage(QtWarningMsg, "Database backup upload failed: checksum mismatch");
        useCases.uploads[0].callback(UseCaseResult<BackupUploadResult>::fail("checksum mismatch"));
        QTest::qWait(20);
        // Skips the three lines that belong to the start: busy 1, progress 0 and the message about
        // uploading.
        QCOMPARE(order.mid(3), (QStringList{"busy 0", "message Database backup upload failed.", "finished 0"}));
        // Not busy any more: the next import starts.
        coordinator.importDatabase("/tmp/x.qrdb");
        QCOMPARE(useCases.uploads.size(), 2);
    }

    // A failed poll says nothing about the import itself, which may still run on the server. The
    // coordinator therefore shows a notice and asks again, where the export would end with a
    // failure.
    void importPollsAgainAfterFailedPoll()
    {
        ScriptedBackupUseCases useCases;
        BackupStore store;
        BackupCoordinator coordinator(&store, &useCases);
        QStringList order;
        recordImport(coordinator, &order);
        coordinator.importDatabase("/tmp/x.qrdb");
        useCases.uploads[0].callback(UseCaseResult<BackupUploadResult>::ok({1}));
        useCases.fileImports[0].callback(UseCaseResult<BackupTaskResult>::ok({"imp", 0}));
        QElapsedTimer clock;
        clock.start();
        useCases.taskPolls[0].callback(UseCaseResult<BackupTaskProgress>::fail("connection refused"));
        QCOMPARE(order.last(), QStringLiteral("message Import status is temporarily unavailable. Reconnecting..."));
        QVERIFY(QTest::qWaitFor([&] { return useCases.taskPolls.size() == 2; }, 4000));
        // After a failed poll the pause is longer, at least 1500 ms. After an answered one the
        // next poll comes in less than that, as the second measurement checks.
        QVERIFY2(clock.elapsed() >= 1500, qPrintable(QString::number(clock.elapsed())));
        clock.restart();
        useCases.taskPolls[1].callback(UseCaseResult<BackupTaskProgress>::ok(progressOf("queued", 0)));
        QVERIFY(QTest::qWaitFor([&] { return useCases.taskPolls.size() == 3; }, 2000));
        QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
        // The notice about reconnecting was the last line before. The last line is now something
        // other than a message, so the answered poll has been recorded after it.
        QVERIFY(!order.last().startsWith("message"));
    }

    // A restore that cannot start is told once, with the reason: the
    // program's sentence, then its own words for a refusal it knows, else
    // the text it got; no restore dialog follows. One whose answer was lost
    // says it may run all the same.
    void restoreStarts_data()
    {
        // An empty expectedFailure marks a row in which the restore dialog is expected; any other
        // row expects exactly that text in operationFailed and no dialog.
        QTest::addColumn<bool>("withUseCases");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("errorMessage");
        QTest::addColumn<int>("errorCode");
        QTest::addColumn<QString>("expectedFailure");
        const QString sentence = QStringLiteral("Database restore could not be started.");
        // Without use cases no failure is reported. The dialog signal comes with an empty task id
        // and its last argument set to true.
        QTest::newRow("no use cases") << false << false << QString() << 0 << QString();
        QTest::newRow("started") << true << true << QString() << 0 << QString();
        QTest::newRow("refused") << true << false << QString() << 0 << sentence;
        // Code 0 stands for a refusal the program doesn't know, so the text it received is the
        // best reason available and becomes the second line.
        QTest::newRow("refused with a text") << true << false << "Import source not found" << 0
                                             << sentence + "\nImport source not found";
        // For a known code the server's English text is replaced by the program's own words, which
        // can be translated.
        QTest::newRow("backup file missing")
            << true << false << "The backup file b.qrdb is missing" << int(RestoreRefusal::BackupFileMissing)
            << sentence + "\nThe file of this backup is missing on the server (moved or deleted), so it cannot be "
                          "restored.";
        QTest::newRow("incremental backup")
            << true << false << "This file is an incremental backup: ..." << int(RestoreRefusal::IncrementalBackup)
            << sentence + "\nThis file is an incremental backup; restore a full backup.";
        // The usual first sentence is missing on purpose: it would claim that the restore did not
        // start, and nobody knows that after a lost answer.
        QTest::newRow("answer lost")
            << true << false << "lost" << int(BackupNoAnswer::AnswerLost)
            << "The server's answer was lost, so the restore may have started all the same. Wait a few minutes and "
               "check the patient data before restoring again.";
    }
    void restoreStarts()
    {
        QFETCH(bool, withUseCases);
        QFETCH(bool, succeeds);
        QFETCH(QString, errorMessage);
        QFETCH(int, errorCode);
        QFETCH(QString, expectedFailure);
        ScriptedBackupUseCases useCases;
        BackupStore store;
        BackupCoordinator coordinator(&store, withUseCases ? &useCases : nullptr);
        QSignalSpy progress(&coordinator, &BackupCoordinator::restoreProgressChanged);
        QSignalSpy failed(&coordinator, &BackupCoordinator::operationFailed);
        coordinator.restoreBackup(12, "quor_12.qrdb");
        if (withUseCases) {
            QCOMPARE(useCases.restores.value(0).args, QStringList{"12"});
            useCases.restores[0].callback(succeeds ? UseCaseResult<BackupTaskResult>::ok({"rst-1", 12})
                                                   : UseCaseResult<BackupTaskResult>::fail(errorMessage, errorCode));
        }
        QCOMPARE(failed.count(), expectedFailure.isEmpty() ? 0 : 1);
        if (!expectedFailure.isEmpty()) {
            QCOMPARE(failed[0][0].toString(), expectedFailure);
            // The progress signal is what opens the restore dialog, so it must not come along with
            // a failure.
            QCOMPARE(progress.count(), 0);
            return;
        }
        // The signal carries the file name, the task id to follow and a flag that is false for a
        // restore that has started.
        QCOMPARE(progress.count(), 1);
        QCOMPARE(progress[0][0].toString(), QStringLiteral("quor_12.qrdb"));
        QCOMPARE(progress[0][1].toString(), succeeds ? QStringLiteral("rst-1") : QString());
        QCOMPARE(progress[0][2].toBool(), !succeeds);
    }

    // An upload or import start that fails: the program's sentence, and a
    // second line in its own words where it knows why; the server's own
    // text of another refusal stays in the developer log.
    void importStartFailures_data()
    {
        // The step decides which request fails. Unlike a restore, an import does not show the text
        // of an unknown refusal; compare "checksum mismatch" with its expected sentence.
        QTest::addColumn<QString>("step");  // "upload", "start"
        QTest::addColumn<QString>("errorMessage");
        QTest::addColumn<int>("errorCode");
        QTest::addColumn<QString>("shown");
        const QString unreachable = QStringLiteral(
            "The server is not reachable. Nothing was saved; try again once the server connection is restored.");
        QTest::newRow("upload refused by the server") << "upload" << "checksum mismatch" << 0
                                                      << "Database backup upload failed.";
        // The request was never sent, so the text that comes with it is the program's own and is
        // shown as the second line.
        QTest::newRow("upload without the server") << "upload" << unreachable << int(BackupNoAnswer::NotSent)
                                                   << "Database backup upload failed.\n" + unreachable;
        QTest::newRow("start refused, reason unknown") << "start" << "An import is already running" << 0
                                                       << "Database import could not be started.";
        // The code is known here, so the reason is given in the program's words, the same ones a
        // restore uses.
        QTest::newRow("start of an incremental backup")
            << "start" << "This file is an incremental backup: ..." << int(RestoreRefusal::IncrementalBackup)
            << "Database import could not be started.\nThis file is an incremental backup; restore a full backup.";
        QTest::newRow("start without the server") << "start" << unreachable << int(BackupNoAnswer::NotSent)
                                                  << "Database import could not be started.\n" + unreachable;
        // As with a restore, the sentence about a failed start is left out, because the import may
        // be running.
        QTest::newRow("start whose answer was lost")
            << "start" << "broke off" << int(BackupNoAnswer::AnswerLost)
            << "The server's answer was lost, so the import may have started all the same. Wait a few minutes and "
               "check the patient data before importing again.";
    }
    void importStartFailures()
    {
        QFETCH(QString, step);
        QFETCH(QString, errorMessage);
        QFETCH(int, errorCode);
        QFETCH(QString, shown);
        ScriptedBackupUseCases useCases;
        BackupStore store;
        BackupCoordinator coordinator(&store, &useCases);
        QStringList order;
        recordImport(coordinator, &order);
        coordinator.importDatabase("/tmp/x.qrdb");
        if (step == "upload") {
            // The full reason must reach the developer log in every row, including those in which
            // the user doesn't see it.
            QTest::ignoreMessage(QtWarningMsg, qPrintable("Database backup upload failed: " + errorMessage));
            useCases.uploads[0].callback(UseCaseResult<BackupUploadResult>::fail(errorMessage, errorCode));
        } else {
            useCases.uploads[0].callback(UseCaseResult<BackupUploadResult>::ok({4}));
            QTest::ignoreMessage(QtWarningMsg, qPrintable("Database import could not be started: " + errorMessage));
            useCases.fileImports[0].callback(UseCaseResult<BackupTaskResult>::fail(errorMessage, errorCode));
        }
        // Only the end is compared, because a failed start has more lines before it than a failed
        // upload.
        QCOMPARE(order.mid(order.size() - 3), (QStringList{"busy 0", "message " + shown, "finished 0"}));
    }

    void languageChangeReemitsLastText()
    {
        ScriptedBackupUseCases useCases;
        BackupStore store;
        BackupCoordinator coordinator(&store, &useCases);
        QSignalSpy message(&coordinator, &BackupCoordinator::importMessageChanged);
        coordinator.importDatabase("/tmp/x.qrdb");
        useCases.uploads[0].callback(UseCaseResult<BackupUploadResult>::ok({1}));
        useCases.fileImports[0].callback(UseCaseResult<BackupTaskResult>::ok({"imp", 0}));
        BackupTaskProgress running = progressOf("running", 40);
        running.messageCode = "import.media";
        running.phase = "importing";
        // A running answer leaves the coordinator with a current text that contains a phase and a
        // number. This is the text that must change with the language.
        useCases.taskPolls[0].callback(UseCaseResult<BackupTaskProgress>::ok(running));
        QCOMPARE(message.last()[0].toString(), QStringLiteral("Restoring media files (40%)"));
        const int before = message.count();
        UpperCaseTranslator translator;
        // Installing sends the language change event directly, not through the event queue, so the
        // new message can be counted on the next line.
        QVERIFY(QCoreApplication::installTranslator(&translator));
        QCOMPARE(message.count(), before + 1);
        // The wording is new and the 40 is still the last reported progress. No further poll was
        // answered in between.
        QCOMPARE(message.last()[0].toString(), QStringLiteral("RESTORING MEDIA FILES (40%)"));
        // The translator is a local object and the application is shared by all slots. Without the
        // removal the texts in later slots could come out in capitals.
        QCoreApplication::removeTranslator(&translator);
    }


    void archiveRunMapsProgress_data()
    {
        // An empty password asks the coordinator to generate one; a given password must be sent
        // unchanged.
        QTest::addColumn<QString>("password");
        QTest::newRow("given password") << "Given-Pass";
        QTest::newRow("generated password") << "";
    }
    void archiveRunMapsProgress()
    {
        QFETCH(QString, password);
        QTemporaryDir dir;
        ScriptedBackupUseCases useCases;
        BackupStore store;
        BackupCoordinator coordinator(&store, &useCases);
        QSignalSpy progress(&coordinator, &BackupCoordinator::archiveProgressChanged);
        QSignalSpy message(&coordinator, &BackupCoordinator::archiveMessageChanged);
        QSignalSpy completed(&coordinator, &BackupCoordinator::archiveCompleted);
        QSignalSpy finished(&coordinator, &BackupCoordinator::archiveFinished);
        ArchiveExportParams params;
        params.password = password;
        params.archiveDirectory = dir.path();
        coordinator.startArchive(params);
        QCOMPARE(useCases.archiveStarts.size(), 1);
        const QString sent = useCases.archiveParams[0].password;
        // The generated password is random, so length and character set are checked here. How
        // evenly it is drawn is checked in archivePasswordsFavourNoCharacter.
        if (password.isEmpty()) {
            QCOMPARE(sent.size(), 16);
            for (const QChar c : sent)
                QVERIFY(BackupCoordinator::archivePasswordAlphabet().contains(c));
        } else {
            QCOMPARE(sent, password);
        }
        QCOMPARE(message.value(0).value(0).toString(), QStringLiteral("Creating archive package..."));
        // The folder test leaves nothing behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);

        ArchiveExportResult started;
        started.taskId = "arc-1";
        // The folder part has to be cut off for the local file, which becomes "name.zip" in the
        // chosen folder. The result below still carries the server's full name.
        started.fileName = "old/name.zip";
        useCases.archiveStarts[0].callback(UseCaseResult<ArchiveExportResult>::ok(started));
        ArchiveTaskProgress running;
        running.status = "running";
        running.progress = 50;
        // The message of a running archive task is shown as the server wrote it.
        running.message = "Packing exams";
        useCases.archivePolls[0].callback(UseCaseResult<ArchiveTaskProgress>::ok(running));
        QCOMPARE(message.last()[0].toString(), QStringLiteral("Packing exams"));
        QVERIFY(QTest::qWaitFor([&] { return useCases.archivePolls.size() == 2; }, 2000));
        ArchiveTaskProgress done;
        done.status = "completed";
        done.progress = 100;
        done.examsArchived = 4;
        useCases.archivePolls[1].callback(UseCaseResult<ArchiveTaskProgress>::ok(done));
        // The archive download is requested inside the callback of the completed poll, while the
        // database export waits for the event loop first.
        QCOMPARE(useCases.archiveDownloads.size(), 1);
        QCOMPARE(useCases.archiveDownloads[0].args,
                 (QStringList{"arc-1", dir.path() + "/name.zip"}));
        useCases.archiveDownloads[0].progress(50);
        useCases.archiveDownloads[0].progress(100);
        // The empty file name does no harm here, because the archive's name came with the start
        // answer. A database export would fail in this situation.
        useCases.archiveDownloads[0].callback(
            UseCaseResult<BackupDownloadResult>::ok({dir.path() + "/name.zip", QString()}));
        QList<int> shown;
        for (const QVariantList& args : progress)
            shown << args[0].toInt();
        // One bar covers both parts. Packing fills 0 to 85, so the server's 50 is half of 85,
        // shown as 42. The download runs from 85 to 99, so its 50 gives 92 and its 100 gives 99.
        // The 100 is kept for the finished file.
        QCOMPARE(shown, (QList<int>{0, 42, 85, 92, 99, 100}));
        QCOMPARE(completed.count(), 1);
        const auto result = completed[0][0].value<ArchiveExportResult>();
        // The result hands back the password that was sent. For a generated password this is how
        // the user learns it, and without it the archive could not be opened.
        QCOMPARE(result.password, sent);
        // The count comes from the last poll, not from the start answer, so the coordinator has to
        // merge the two into one result.
        QCOMPARE(result.examsArchived, 4);
        QCOMPARE(result.fileName, QStringLiteral("old/name.zip"));
        QCOMPARE(result.filePath, dir.path() + "/name.zip");
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished[0][0].toBool(), true);
        // The new archive belongs in the history, so the first page, number 0 with five entries,
        // is loaded again after the run.
        QCOMPARE(useCases.historyPages.value(0).args, (QStringList{"0", "5"}));
    }

    // The start answer has no file name, so there is nothing to derive the local name from, and
    // "archive.zip" is used in the chosen folder.
    void archiveWithoutServerNameSavesArchiveZip()
    {
        QTemporaryDir dir;
        ScriptedBackupUseCases useCases;
        BackupStore store;
        BackupCoordinator coordinator(&store, &useCases);
        ArchiveExportParams params;
        params.archiveDirectory = dir.path();
        coordinator.startArchive(params);
        ArchiveExportResult started;
        started.taskId = "arc-2";
        useCases.archiveStarts[0].callback(UseCaseResult<ArchiveExportResult>::ok(started));
        ArchiveTaskProgress done;
        done.status = "completed";
        useCases.archivePolls[0].callback(UseCaseResult<ArchiveTaskProgress>::ok(done));
        QCOMPARE(useCases.archiveDownloads.value(0).args.value(1), dir.path() + "/archive.zip");
    }

    void archivePasswordsFavourNoCharacter()
    {
        const QString& alphabet = BackupCoordinator::archivePasswordAlphabet();
        QCOMPARE(alphabet.size(), 62);
        // A set drops duplicates, so a size of 62 shows that no character is listed twice. A
        // double entry would be drawn twice as often.
        QCOMPARE(QSet<QChar>(alphabet.begin(), alphabet.end()).size(), 62);
        QHash<QChar, int> counts;
        const int passwords = 4000;
        for (int i = 0; i < passwords; ++i) {
            const QString password = BackupCoordinator::generateArchivePassword();
            QCOMPARE(password.size(), 16);
            for (const QChar c : password)
                ++counts[c];
        }
        QCOMPARE(counts.size(), 62);
        // 4000 passwords of 16 characters give 64000 draws over 62 characters. The allowed 20
        // percent is about 206, more than six deviations, so an even choice practically never
        // fails. Taking a random byte modulo 62 would give the first eight characters 5 chances in
        // 256, about 1250 draws each, above the limit of about 1239.
        const double expected = passwords * 16.0 / 62.0;  // about 1032, deviation about 32
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            QVERIFY2(alphabet.contains(it.key()), qPrintable(QString(it.key())));
            QVERIFY2(it.value() > expected * 0.8 && it.value() < expected * 1.2,
                     qPrintable(QStringLiteral("%1: %2").arg(it.key()).arg(it.value())));
        }
    }

    // A user can change the number of months faster than the server answers. Each request outdates
    // the ones before it, and answers to outdated requests are dropped whether they succeed or
    // fail.
    void onlyNewestPreviewDelivered()
    {
        ScriptedBackupUseCases useCases;
        BackupStore store;
        BackupCoordinator coordinator(&store, &useCases);
        QSignalSpy ready(&coordinator, &BackupCoordinator::archivePreviewReady);
        QSignalSpy failed(&coordinator, &BackupCoordinator::archivePreviewFailed);
        coordinator.requestArchivePreview(3);
        coordinator.requestArchivePreview(6);
        QCOMPARE(useCases.previews.size(), 2);
        // The coordinator takes only the months; it asks for the preview with videos included by
        // itself.
        QCOMPARE(useCases.previews[1].args, (QStringList{"6", "true"}));
        ArchivePreviewData first;
        first.months = 3;
        ArchivePreviewData second;
        second.months = 6;
        // The answer to the older request arrives while the newer one is still open. Delivering it
        // would show three months next to a choice of six.
        useCases.previews[0].callback(UseCaseResult<ArchivePreviewData>::ok(first));
        QCOMPARE(ready.count(), 0);
        useCases.previews[1].callback(UseCaseResult<ArchivePreviewData>::ok(second));
        QCOMPARE(ready.count(), 1);
        QCOMPARE(ready[0][0].value<ArchivePreviewData>().months, 6);

        coordinator.requestArchivePreview(9);
        // Zero months is refused without asking the server, so the number of requests stays at
        // three. The call still counts as the newest request, and the late failure for nine months
        // is therefore ignored.
        coordinator.requestArchivePreview(0);
        QCOMPARE(useCases.previews.size(), 3);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed[0][0].toString(), QStringLiteral("Archive preview is unavailable."));
        useCases.previews[2].callback(UseCaseResult<ArchivePreviewData>::fail("late"));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(ready.count(), 1);
    }

    void accountPasswordCheck()
    {
        ScriptedBackupUseCases useCases;
        BackupStore store;
        BackupCoordinator coordinator(&store, &useCases);
        QSignalSpy verified(&coordinator, &BackupCoordinator::archivePasswordVerified);
        // An empty password is answered by the coordinator itself and no request is sent. The
        // first check at the server is therefore the one for "wrong".
        coordinator.verifyArchivePassword(QString());
        QCOMPARE(useCases.passwordChecks.size(), 0);
        coordinator.verifyArchivePassword("wrong");
        useCases.passwordChecks[0].callback(UseCaseVoidResult::fail("Invalid password"));
        coordinator.verifyArchivePassword("right");
        useCases.passwordChecks[1].callback(UseCaseVoidResult::ok({}));
        // Every call gets one answer through the same signal. On success the text is empty, on
        // failure it holds the reason, here the server's own words.
        QCOMPARE(verified.count(), 3);
        QCOMPARE(verified[0], (QVariantList{false, QStringLiteral("Password is required.")}));
        QCOMPARE(verified[1], (QVariantList{false, QStringLiteral("Invalid password")}));
        QCOMPARE(verified[2], (QVariantList{true, QString()}));
    }

    // The paths are relative to the slot's temporary folder, in which "plain-file" is a regular
    // file. The first row also shows that a missing folder is not created.
    void unusableArchiveFolder_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("missing") << "missing/folder";
        QTest::newRow("below a regular file") << "plain-file/sub";
        QTest::newRow("a regular file") << "plain-file";
    }
    void unusableArchiveFolder()
    {
        QFETCH(QString, relative);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("plain-file"), "x"));
        ScriptedBackupUseCases useCases;
        BackupStore store;
        BackupCoordinator coordinator(&store, &useCases);
        QSignalSpy message(&coordinator, &BackupCoordinator::archiveMessageChanged);
        QSignalSpy finished(&coordinator, &BackupCoordinator::archiveFinished);
        ArchiveExportParams params;
        params.archiveDirectory = dir.filePath(relative);
        coordinator.startArchive(params);
        // The folder is tested before anything is sent. Otherwise the server could pack an archive
        // that can't be stored afterwards.
        QCOMPARE(useCases.archiveStarts.size(), 0);
        QCOMPARE(message.count(), 1);
        QCOMPARE(message[0][0].toString(),
                 QStringLiteral("Cannot write to the selected archive directory: %1. Choose another location before "
                                "archiving.")
                     .arg(params.archiveDirectory));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished[0][0].toBool(), false);
        // Not left busy: a start into a usable folder goes ahead.
        params.archiveDirectory = dir.path();
        coordinator.startArchive(params);
        QCOMPARE(useCases.archiveStarts.size(), 1);
    }

    // Shows the order of the checks. With empty parameters and working use cases the missing
    // folder is reported; without use cases the general failure comes first, though the folder is
    // missing there too.
    void archiveStartChecks()
    {
        ScriptedBackupUseCases useCases;
        BackupStore store;
        BackupCoordinator coordinator(&store, &useCases);
        QSignalSpy message(&coordinator, &BackupCoordinator::archiveMessageChanged);
        coordinator.startArchive({});
        QCOMPARE(message.last()[0].toString(), QStringLiteral("Archive location is required."));
        BackupCoordinator without(&store, nullptr);
        QSignalSpy withoutMessage(&without, &BackupCoordinator::archiveMessageChanged);
        without.startArchive({});
        QCOMPARE(withoutMessage.last()[0].toString(), QStringLiteral("Archive failed!"));
    }

    // Each row spoils one of the three values. A file name with a folder part is refused here,
    // while startArchive cuts such a name down to its last part.
    void retryNeedsCompleteValues_data()
    {
        QTest::addColumn<QString>("taskId");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("folder");
        QTest::newRow("folder part") << "arc" << "sub/a.zip" << "/tmp";
        QTest::newRow("climbing") << "arc" << "../a.zip" << "/tmp";
        QTest::newRow("no task") << "" << "a.zip" << "/tmp";
        QTest::newRow("no name") << "arc" << "" << "/tmp";
        QTest::newRow("no folder") << "arc" << "a.zip" << "";
    }
    void retryNeedsCompleteValues()
    {
        QFETCH(QString, taskId);
        QFETCH(QString, fileName);
        QFETCH(QString, folder);
        ScriptedBackupUseCases useCases;
        BackupStore store;
        BackupCoordinator coordinator(&store, &useCases);
        QSignalSpy message(&coordinator, &BackupCoordinator::archiveMessageChanged);
        QSignalSpy finished(&coordinator, &BackupCoordinator::archiveFinished);
        coordinator.retryArchiveDownload(taskId, fileName, folder);
        QCOMPARE(useCases.archiveDownloads.size(), 0);
        QCOMPARE(message.count(), 1);
        QCOMPARE(message[0][0].toString(), QStringLiteral("Archive download information is incomplete."));
        // The refusal also ends with a finished signal, so a caller can treat it like any other
        // end of a download.
        QCOMPARE(finished.count(), 1);
    }

    void retryDownloadsAgainAndIgnoresCallsWhileBusy()
    {
        QTemporaryDir dir;
        ScriptedBackupUseCases useCases;
        BackupStore store;
        BackupCoordinator coordinator(&store, &useCases);
        QSignalSpy progress(&coordinator, &BackupCoordinator::archiveProgressChanged);
        QSignalSpy message(&coordinator, &BackupCoordinator::archiveMessageChanged);
        QSignalSpy completed(&coordinator, &BackupCoordinator::archiveCompleted);
        QSignalSpy finished(&coordinator, &BackupCoordinator::archiveFinished);
        coordinator.retryArchiveDownload("arc-7", "a.zip", dir.path());
        QCOMPARE(useCases.archiveDownloads.size(), 1);
        QCOMPARE(useCases.archiveDownloads[0].args, (QStringList{"arc-7", QDir(dir.path()).filePath("a.zip")}));
        // The archive is already packed, so the bar starts at 85, the point at which the download
        // begins in a full run.
        QCOMPARE(progress.value(0).value(0).toInt(), 85);
        QCOMPARE(message.value(0).value(0).toString(), QStringLiteral("Retrying archive download..."));
        // The counts are taken after the first retry has begun, so any signal from the two
        // following calls would show as a difference.
        const int progressBefore = progress.count();
        const int messagesBefore = message.count();
        coordinator.retryArchiveDownload("arc-8", "b.zip", dir.path());
        ArchiveExportParams params;
        params.archiveDirectory = dir.path();
        // Retry and full run share one busy state. A new archive can't start while a repeated
        // download is under way, and the ignored call gives no signal.
        coordinator.startArchive(params);
        QCOMPARE(progress.count(), progressBefore);
        QCOMPARE(message.count(), messagesBefore);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(useCases.archiveStarts.size(), 0);
        QCOMPARE(useCases.archiveDownloads.size(), 1);

        useCases.archiveDownloads[0].callback(
            UseCaseResult<BackupDownloadResult>::ok({QDir(dir.path()).filePath("a.zip"), "a.zip"}));
        QCOMPARE(completed.count(), 1);
        const auto result = completed[0][0].value<ArchiveExportResult>();
        // A retry knows the task, the file name and the folder, but neither the password nor the
        // counts of the original run. These stay empty or zero in the result.
        QVERIFY(result.password.isEmpty());
        QCOMPARE(result.examsArchived + result.mediaArchived + result.patientsKept + result.filesDeleted, 0);
        QCOMPARE(result.status, QStringLiteral("completed"));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished[0][0].toBool(), true);
    }

    // Three failures in a row on one coordinator. Each run can begin only if the one before has
    // cleared the busy state, so the indexes into the scripted calls also prove that.
    void archiveFailures()
    {
        QTemporaryDir dir;
        ScriptedBackupUseCases useCases;
        BackupStore store;
        BackupCoordinator coordinator(&store, &useCases);
        QSignalSpy message(&coordinator, &BackupCoordinator::archiveMessageChanged);
        QSignalSpy finished(&coordinator, &BackupCoordinator::archiveFinished);
        ArchiveExportParams params;
        params.archiveDirectory = dir.path();
        coordinator.startArchive(params);
        ArchiveExportResult started;
        started.taskId = "arc";
        useCases.archiveStarts[0].callback(UseCaseResult<ArchiveExportResult>::ok(started));
        ArchiveTaskProgress failedOnServer;
        failedOnServer.status = "failed";
        // The failed task gives no message, so the coordinator's own sentence is used. No download
        // is requested, which is why the second run finds its download at index 0.
        useCases.archivePolls[0].callback(UseCaseResult<ArchiveTaskProgress>::ok(failedOnServer));
        QCOMPARE(message.last()[0].toString(), QStringLiteral("Archive failed on the server."));
        QCOMPARE(finished.count(), 1);

        coordinator.startArchive(params);
        useCases.archiveStarts[1].callback(UseCaseResult<ArchiveExportResult>::ok(started));
        ArchiveTaskProgress done;
        done.status = "completed";
        useCases.archivePolls[1].callback(UseCaseResult<ArchiveTaskProgress>::ok(done));
        useCases.archiveDownloads[0].callback(UseCaseResult<BackupDownloadResult>::fail(QString()));
        QCOMPARE(message.last()[0].toString(), QStringLiteral("Archive download failed!"));
        QCOMPARE(finished.count(), 2);
        QCOMPARE(finished[1][0].toBool(), false);
        QCOMPARE(useCases.historyPages.size(), 1);

        coordinator.startArchive(params);
        // The server accepts the start but names no task. Without an id there is nothing to poll,
        // so the run ends as failed.
        useCases.archiveStarts[2].callback(UseCaseResult<ArchiveExportResult>::ok(ArchiveExportResult{}));
        QCOMPARE(message.last()[0].toString(), QStringLiteral("Archive failed!"));
        QCOMPARE(finished.count(), 3);
    }


    void archiveHistoryPage()
    {
        ScriptedBackupUseCases useCases;
        BackupStore store;
        BackupCoordinator coordinator(&store, &useCases);
        QSignalSpy failed(&coordinator, &BackupCoordinator::operationFailed);
        coordinator.loadArchivePage(2);
        // The caller gives just the page; the page size of five comes from the coordinator.
        QCOMPARE(useCases.historyPages.value(0).args, (QStringList{"2", "5"}));
        ArchiveHistoryData page;
        page.page = 2;
        page.items << ArchiveHistoryItem{};
        page.items[0].taskId = "arc-h";
        useCases.historyPages[0].callback(UseCaseResult<ArchiveHistoryData>::ok(page));
        QCOMPARE(store.archiveHistory().items.value(0).taskId, QStringLiteral("arc-h"));
        coordinator.loadArchivePage(3);
        useCases.historyPages[1].callback(UseCaseResult<ArchiveHistoryData>::fail(QString()));
        QCOMPARE(failed.count(), 1);
        // The empty error text is passed on unchanged, as with the backup list, and the store
        // keeps page 2 instead of switching to the page that failed.
        QCOMPARE(failed[0][0].toString(), QString());
        QCOMPARE(store.archiveHistory().page, 2);
    }

    // Fixes names, argument types and declaration order of the coordinator's signals. Adding,
    // removing or moving a signal makes this slot fail, and the list then has to be changed along
    // with the class.
    void signalsInOrder()
    {
        const QStringList expected{"importProgressChanged(int)",
                                   "importMessageChanged(QString)",
                                   "importFinished(bool)",
                                   "importRequiresRestart(bool)",
                                   "importBusyChanged(bool)",
                                   "exportProgressChanged(int)",
                                   "exportMessageChanged(QString)",
                                   "exportFinished(bool)",
                                   "restoreProgressChanged(QString,QString,bool)",
                                   "backupSettingsLoaded(BackupSettingsData)",
                                   "archiveProgressChanged(int)",
                                   "archiveMessageChanged(QString)",
                                   "archiveFinished(bool)",
                                   "archivePreviewReady(ArchivePreviewData)",
                                   "archivePreviewFailed(QString)",
                                   "archivePasswordVerified(bool,QString)",
                                   "archiveCompleted(ArchiveExportResult)",
                                   "operationFailed(QString)"};
        QStringList found;
        const QMetaObject& meta = BackupCoordinator::staticMetaObject;
        // Starting at methodOffset() leaves out the signals inherited from QObject. Slots and
        // invokable methods are in the same table and are skipped by the type check.
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            if (meta.method(i).methodType() == QMetaMethod::Signal)
                found << QString::fromLatin1(meta.method(i).methodSignature());
        }
        QCOMPARE(found, expected);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the .moc include below is needed and has
// to come after the class.
TESSARA_TEST_MAIN(TestBackupCoordinator)
#include "test_backup_coordinator.moc"
