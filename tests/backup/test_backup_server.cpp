// The backup module's data source against the real local server: settings,
// backups and their verified download, restore, the chunked import upload
// and its resumption after a restart, data import across a restart, and
// archive exports that are encrypted with their password.

#include "modules/backup/BackupServiceDataSource.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "support/QuorServerProcess.h"
#include "support/RawHttp.h"
#include "support/TestMain.h"

#include "BackupTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>
#include <QTest>
#include <QUuid>

#include <sqlite3.h>
#include <zip.h>

using namespace tessara::test;

namespace {

// Takes ownership of the raw request, spins the event loop until one of its two signals arrives,
// and folds the outcomes into a single JSON object. A success gives the server's document as it
// came, a failure gives {"failed": code, "message": text}, and a timeout gives an empty object.
// The lambdas capture locals by reference, which holds because the request is destroyed when this
// function returns, so no signal can reach them later.
QJsonObject callServer(RestRequest* raw, int timeoutMs = 15000)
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
    if (!QTest::qWaitFor([&] { return done; }, timeoutMs))
        qWarning() << "no reply within" << timeoutMs << "ms";
    return reply;
}

// A missing or non-object "data" becomes an empty object, so lookups chained onto it end in 0 or
// an empty string. That is why callers test ids with "> 0" and tokens with isEmpty() and need no
// separate error path.
QJsonObject dataOf(const QJsonObject& reply)
{
    return reply.value("data").toObject();
}

// Signs in and leaves the new token in the process-wide RestBuilder, so what follows, m_source
// included, speaks as this account until the token is replaced. The old token is cleared before
// the login call. A refused login stores and returns an empty string.
QString signIn(const QuorServerProcess& server, const QString& account, const QString& password)
{
    if (!RestBuilder::instance().initialize(server.baseUrl()))
        return QString();
    RestBuilder::instance().setToken(QString());
    const QString token = dataOf(callServer(RestApi::login(account, password))).value("accessToken").toString();
    RestBuilder::instance().setToken(token);
    return token;
}

// Points the client at the (restarted) server with the same sign-in.
void reconnect(const QuorServerProcess& server, const QString& token)
{
    // The base URL is asked for again on each call, so an address that changed with the server's
    // restart is picked up.
    RestBuilder::instance().initialize(server.baseUrl());
    RestBuilder::instance().setToken(token);
}

// Returns the new record's id, or 0 when the call failed or timed out, because dataOf() then
// yields an empty object. Each call passes a fresh UUID, so two calls do not share one.
qint64 createPatient(const QString& externalId)
{
    return dataOf(callServer(RestApi::createPatient(externalId, "Test", "Patient", "female", "1990-02-03", "",
                                                    QUuid::createUuid().toString(QUuid::WithoutBraces))))
        .value("id")
        .toInteger();
}

// The reply's code, or the HTTP status of a refused call.
int statusOf(const QJsonObject& reply)
{
    // Relies on callServer() adding the "failed" key for refused calls. A reply with neither key,
    // as after a timeout, gives 0, which matches no expected status.
    return reply.contains("failed") ? reply.value("failed").toInt() : reply.value("code").toInt();
}

// Anything other than code 200 counts as absent: a refused call has no "code" key and reads as 0,
// and so does a call that got no reply.
bool patientExists(qint64 id)
{
    const QJsonObject reply = callServer(RestApi::getPatient(id));
    return reply.value("code").toInt() == 200;
}

// Polls a task until it is no longer running.
BackupTaskProgress followTask(BackupDataSource& source, const QString& taskId, int timeoutMs = 30000)
{
    // Holds the latest successful answer. On timeout it is returned as it stands, either still
    // "running" or default-made if no poll succeeded, so callers must compare the status with the
    // one they expect.
    BackupTaskProgress last;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        Answer<BackupTaskProgress> answer;
        source.getTaskProgress(taskId, answer.callback());
        // An unsuccessful poll is not an error here: the loop simply asks again until the time is
        // up, which also carries it over a server that is briefly not answering.
        if (answer.wait() && answer.result().success) {
            last = answer.result().value;
            if (last.status != QLatin1String("running"))
                return last;
        }
        QTest::qWait(50);
    }
    return last;
}

// The names of the entries of a ZIP file, each read with the password;
// false when an entry cannot be read.
bool readZip(const QString& path, const QByteArray& password, QStringList* names)
{
    // Walks the entries in index order and stops at the first that cannot be opened or read to its
    // end. A name is added before its entry is opened, so after a failure the list still holds the
    // name of the entry that failed.
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return false;
    bool ok = true;
    for (zip_int64_t i = 0; ok && i < zip_get_num_entries(archive, 0); ++i) {
        names->append(QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), 0)));
        // A null password, as from QByteArray(), selects the plain open, which libzip refuses for
        // an encrypted entry. An empty but non-null password would still take the encrypted
        // branch.
        zip_file_t* entry = password.isNull() ? zip_fopen_index(archive, zip_uint64_t(i), 0)
                                              : zip_fopen_index_encrypted(archive, zip_uint64_t(i), 0, password.constData());
        if (!entry) {
            ok = false;
            break;
        }
        char buffer[4096];
        zip_int64_t read = 0;
        // The content is thrown away, but reading to the end matters: libzip checks an entry's
        // data as it is read, so damage or a wrong key can show up after a successful open.
        // zip_fread gives 0 at the end and -1 on error, which is why only 0 counts as success
        // below.
        while ((read = zip_fread(entry, buffer, sizeof buffer)) > 0) {
        }
        ok = read == 0;
        zip_fclose(entry);
    }
    // The archive was opened just for reading, so it is dropped without writing anything back.
    zip_discard(archive);
    return ok;
}

// Writes a ZIP file of the given entries (name, content).
bool writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries)
{
    // Tests write several archives to the same path, one per data row, so the former one is
    // removed first.
    QFile::remove(path);
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto& entry : entries) {
        // The final 0 tells libzip that it does not own the buffer. It keeps a pointer and reads
        // the bytes in zip_close(), so the caller's entries must stay alive and unchanged until
        // then; passing them by const reference for the whole call guarantees that.
        zip_source_t* source = zip_source_buffer(archive, entry.second.constData(), zip_uint64_t(entry.second.size()), 0);
        // Names go in exactly as given, "../" and leading slashes included, which the tests with
        // climbing entries depend on. A name that occurs twice makes zip_file_add fail, since no
        // overwrite flag is passed.
        if (!source || zip_file_add(archive, entry.first.toUtf8().constData(), source, 0) < 0) {
            // A successful zip_file_add takes over the source; after a failure it still belongs to
            // this function and must be freed here. Freeing a null source does nothing, so one
            // branch serves both failures.
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    // Compression and writing happen in this call, so its result decides whether the file exists
    // with the entries in it.
    return zip_close(archive) == 0;
}

// Writes one entry of a ZIP file to the target.
bool extractZipEntry(const QString& zipPath, const char* name, const QString& target)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return false;
    zip_file_t* entry = zip_fopen(archive, name, 0);
    QFile out(target);
    // The target is opened only if the entry was found, so a missing entry neither creates nor
    // truncates the file.
    bool ok = entry && out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    char buffer[65536];
    zip_int64_t read = 0;
    while (ok && (read = zip_fread(entry, buffer, sizeof buffer)) > 0)
        ok = out.write(buffer, read) == read;
    // The loop ends at the end of the entry (read is 0), on a read error (read is -1) or on a
    // short write (ok is false). Only the first is a success.
    ok = ok && read == 0;
    if (entry)
        zip_fclose(entry);
    zip_discard(archive);
    return ok;
}

}  // namespace

// Qt Test runs the slots in the order they are declared, and they share one server, one sign-in
// and one temporary folder, so order is part of the design. The settings test chooses the backup
// folder that the next test looks for, and the backup downloaded there is imported again by
// importOfDownloadedBackup(). A slot that is moved or run alone may lack what an earlier one left
// behind.
class TestBackupServer : public QObject
{
    Q_OBJECT

    QuorServerProcess m_server;
    // The object under test. Set-up and cross-checks mostly go through RestApi instead, yet both
    // depend on the token in RestBuilder, as administratorsOnly() shows by switching accounts.
    BackupServiceDataSource m_source;
    QTemporaryDir m_dir;
    // The administrator's token from initTestCase(). It is handed to reconnect() after each
    // restart, so these tests also need the server to accept a token issued before it was stopped.
    QString m_token;

    // Creates a backup and waits for its task to complete. The answer carries two ids: taskId is
    // what followTask() polls, while id names the backup record and is what is returned. It is
    // text because downloadBackup() takes text; restore callers turn it back with toInt(). An
    // empty string stands for a failure at any stage.
    QString makeBackup()
    {
        Answer<BackupTaskResult> created;
        m_source.createBackup(QStringLiteral("before"), created.callback());
        if (!created.wait() || !created.result().success)
            return QString();
        const BackupTaskProgress done = followTask(m_source, created.result().value.taskId);
        if (done.status != QLatin1String("completed"))
            return QString();
        return QString::number(created.result().value.id);
    }

    // Uploads a file, imports it and follows the task to its end.
    BackupTaskProgress importFile(const QString& path)
    {
        Answer<BackupUploadResult> uploaded;
        m_source.uploadImportFile(path, {}, uploaded.callback());
        if (!uploaded.wait(30000) || !uploaded.result().success) {
            qWarning() << "upload failed:" << uploaded.result().errorMessage;
            // A default-made progress stands for "never got as far as a task". Callers then fail
            // on their status comparison, and the warning above says which stage it was.
            return {};
        }
        Answer<BackupTaskResult> started;
        m_source.startFileImport(uploaded.result().value.fileId, started.callback());
        if (!started.wait() || !started.result().success) {
            qWarning() << "import not started:" << started.result().errorMessage;
            return {};
        }
        return followTask(m_source, started.result().value.taskId);
    }

    // Imports the file: the task fails with the row's "code" before
    // anything is cleared, and a patient made before is still there.
    void importIsRefusedKeepingData(const QString& path)
    {
        // The first 12 hex digits of a fresh UUID make the external id, so repeated data rows do
        // not use the same one.
        const qint64 patient = createPatient("P-" + QUuid::createUuid().toString(QUuid::Id128).left(12));
        QVERIFY(patient > 0);
        const BackupTaskProgress done = importFile(path);
        QCOMPARE(done.status, QStringLiteral("failed"));
        // QTEST compares with the "code" column of the current data row, so this helper can only
        // be called from a test whose _data function adds that column.
        QTEST(done.messageCode, "code");
        QVERIFY(!done.targetCleared);
        // The flag is the server's own statement; looking the patient up checks independently that
        // the data is still there.
        QVERIFY(patientExists(patient));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_server.setConfigValue("backup", "task_step_ms", "300");
        // The progress percentages expected by the two chunked upload tests are worked out from
        // this chunk size, so a change here means working them out again. Both values are set
        // before the server starts.
        m_server.setConfigValue("backup", "upload_chunk_bytes", "65536");
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        m_token = signIn(m_server, m_server.adminAccount(), m_server.adminPassword());
        QVERIFY(!m_token.isEmpty());
    }

    void settingsSurviveRestart()
    {
        Answer<UseCaseVoid> saved;
        // The path is sent with spaces at both ends on purpose. The comparison after the restart
        // expects it without them, so trimming is checked along with storage.
        m_source.saveBackupSettings({false, 24, 2, "  " + m_server.folder() + "/kept-backups "}, saved.callback());
        QVERIFY(saved.wait());
        QVERIFY2(saved.result().success, qPrintable(saved.result().errorMessage));
        // Stopping the server before loading means the values must come from what it stored and
        // not from its memory.
        m_server.stop();
        QVERIFY(m_server.start());
        reconnect(m_server, m_token);
        Answer<BackupSettingsData> loaded;
        m_source.loadBackupSettings(loaded.callback());
        QVERIFY(loaded.wait());
        QVERIFY2(loaded.result().success, qPrintable(loaded.result().errorMessage));
        QCOMPARE(loaded.result().value.autoBackupEnabled, false);
        QCOMPARE(loaded.result().value.fullBackupInterval, 24);
        QCOMPARE(loaded.result().value.incrementalBackupInterval, 2);
        QCOMPARE(loaded.result().value.backupStoragePath, m_server.folder() + "/kept-backups");
        // A folder in the server's files folder is refused.
        Answer<UseCaseVoid> escaped;
        // The other values are acceptable ones like those saved above, so the folder is what gets
        // this refused. data/storage/files is where the server keeps uploaded files;
        // importedFileRecordsStayInTheFilesFolder() uses the same path as its files root.
        m_source.saveBackupSettings({true, 24, 2, m_server.folder() + "/data/storage/files/bk"}, escaped.callback());
        QVERIFY(escaped.wait());
        QVERIFY(!escaped.result().success);
    }

    void backupListedAndDownloadedVerified()
    {
        const QString id = makeBackup();
        QVERIFY(!id.isEmpty());
        // Ties the backup to the folder saved by settingsSurviveRestart(), which therefore has to
        // run first.
        QVERIFY(QFileInfo(m_server.folder() + "/kept-backups").isDir());
        Answer<BackupListData> list;
        m_source.listBackups(0, 5, list.callback());
        QVERIFY(list.wait());
        QVERIFY(list.result().success);
        QCOMPARE(list.result().value.page, 0);
        QVERIFY(list.result().value.total >= 1);
        // Holds as long as at most five backups exist here, five being the page size asked for.
        QCOMPARE(list.result().value.totalPages, 1);
        // The first item must be the backup just made, so the list is expected newest first.
        // downloadsAreStreamed() relies on the same order.
        const BackupListItem item = list.result().value.items.first();
        QCOMPARE(QString::number(item.id), id);
        QCOMPARE(item.status, QStringLiteral("completed"));
        QVERIFY(item.fileSize > 0);

        // This file outlives the test: importOfDownloadedBackup() uploads it later, so its name
        // and content must be left alone by the tests in between.
        const QString target = m_dir.filePath("server-backup.qrdb");
        Answer<BackupDownloadResult> downloaded;
        QList<int> progress;
        m_source.downloadBackup(id, target, [&progress](int p) { progress.append(p); }, downloaded.callback());
        QVERIFY(downloaded.wait());
        QVERIFY2(downloaded.result().success, qPrintable(downloaded.result().errorMessage));
        // Hashes the file on disk and compares it with the checksum from the list, so the listed
        // value and the received bytes have to agree.
        QCOMPARE(QString::fromLatin1(fileSha256Hex(target)), item.sha256);
        QVERIFY(downloaded.result().value.fileName.endsWith(".qrdb"));
        // The reported name must be a bare file name with no folder in front of it.
        QVERIFY(!downloaded.result().value.fileName.contains('/'));
        // No partial file may be left beside the finished one.
        QVERIFY(!QFileInfo::exists(target + ".part"));
        QVERIFY(!progress.isEmpty());

        // A second download onto the same target leaves it as it is.
        const QByteArray before = readFile(target);
        Answer<BackupDownloadResult> again;
        m_source.downloadBackup(id, target, {}, again.callback());
        QVERIFY(again.wait());
        QVERIFY(!again.result().success);
        QCOMPARE(readFile(target), before);
    }

    void verifyPasswordOfSignedInUser()
    {
        Answer<UseCaseVoid> right;
        m_source.verifyPassword(m_server.adminPassword(), right.callback());
        QVERIFY(right.wait());
        QVERIFY2(right.result().success, qPrintable(right.result().errorMessage));
        Answer<UseCaseVoid> wrong;
        m_source.verifyPassword(QStringLiteral("not-the-password"), wrong.callback());
        QVERIFY(wrong.wait());
        QVERIFY(!wrong.result().success);
    }

    void administratorsOnly()
    {
        const QString password = QStringLiteral("doctor-pass-1");
        QVERIFY(dataOf(callServer(RestApi::createUser("doctor1", "Dana", "Doc", password, false))).contains("id"));
        // From here m_source speaks as doctor1, because signIn() replaced the shared token. Both
        // calls below must be refused for this account, though the same calls work for the
        // administrator in other tests.
        const QString doctor = signIn(m_server, "doctor1", password);
        QVERIFY(!doctor.isEmpty());
        Answer<BackupListData> list;
        m_source.listBackups(0, 5, list.callback());
        QVERIFY(list.wait());
        QVERIFY(!list.result().success);
        Answer<BackupTaskProgress> task;
        m_source.getTaskProgress("1", task.callback());
        QVERIFY(task.wait());
        QVERIFY(!task.result().success);
        // Puts the administrator's token back; the slots that follow create backups and need it.
        reconnect(m_server, m_token);
    }

    void restoreRemovesLaterPatient()
    {
        // The order is the test: one patient before the backup and one after it, so a restore must
        // keep the first and drop the second.
        const qint64 kept = createPatient("P-kept");
        QVERIFY(kept > 0);
        const QString backupId = makeBackup();
        QVERIFY(!backupId.isEmpty());
        const qint64 later = createPatient("P-later");
        QVERIFY(later > 0);
        // Read after the last patient is created, so that creating it cannot account for the
        // difference checked at the end. What lies between the two readings is the restore.
        const QString versionBefore = dataOf(callServer(RestApi::getDataVersion())).value("dataVersion").toString();

        Answer<BackupTaskResult> started;
        m_source.restoreBackup(backupId.toInt(), started.callback());
        QVERIFY(started.wait());
        QVERIFY2(started.result().success, qPrintable(started.result().errorMessage));
        const BackupTaskProgress done = followTask(m_source, started.result().value.taskId);
        QCOMPARE(done.status, QStringLiteral("completed"));
        QCOMPARE(done.progress, 100);
        // The counterpart of the refused imports, which must report false here: this restore did
        // replace the data.
        QVERIFY(done.targetCleared);
        QVERIFY(patientExists(kept));
        QVERIFY(!patientExists(later));
        QVERIFY(dataOf(callServer(RestApi::getDataVersion())).value("dataVersion").toString() != versionBefore);
    }

    void uploadInChunksThenImport()
    {
        // 200 000 bytes in chunks of 65 536: four chunks.
        QByteArray content;
        // The pattern repeats every 23 bytes, which does not divide 65 536 (the remainder is 9).
        // The chunks therefore start at different letters, and chunks stored in the wrong order
        // would change the checksum.
        for (int i = 0; i < 200000; ++i)
            content.append(char('a' + i % 23));
        const QString file = m_dir.filePath("import-source.bin");
        QVERIFY(writeFile(file, content));
        Answer<BackupUploadResult> uploaded;
        QList<int> progress;
        m_source.uploadImportFile(file, [&progress](int p) { progress.append(p); }, uploaded.callback());
        QVERIFY(uploaded.wait(30000));
        QVERIFY2(uploaded.result().success, qPrintable(uploaded.result().errorMessage));
        // One 0 at the start, one value per acknowledged chunk, rounded down, and a closing 100.
        // 65 536 of 200 000 is 32.8 and gives 32, 131 072 gives 65, 196 608 gives 98, and the
        // short last chunk reaches 100.
        QCOMPARE(progress, (QList<int>{0, 32, 65, 98, 100, 100}));
        const qint64 fileId = uploaded.result().value.fileId;
        QVERIFY(fileId > 0);
        // Looks at the server's own copy on disk, which is possible because it runs on this
        // machine. The name is built from the file id and ends in .qrdb although the source was a
        // .bin file.
        const QString serverCopy = m_server.folder() + QStringLiteral("/data/import_uploads/import_%1.qrdb").arg(fileId);
        QCOMPARE(fileSha256Hex(serverCopy), sha256Hex(content));

        // Not a backup: the import task fails while reading it, and the data stays.
        const qint64 patient = createPatient("P-stays");
        Answer<BackupTaskResult> started;
        m_source.startFileImport(fileId, started.callback());
        QVERIFY(started.wait());
        // Starting succeeds even though the content is no backup: the file is examined inside the
        // task, so the refusal appears in its final status and not in this answer.
        QVERIFY(started.result().success);
        const BackupTaskProgress done = followTask(m_source, started.result().value.taskId);
        QCOMPARE(done.status, QStringLiteral("failed"));
        QCOMPARE(done.messageCode, QStringLiteral("import.failedArchive"));
        QVERIFY(!done.targetCleared);
        QVERIFY(patientExists(patient));
    }

    // A backup file from elsewhere, or an older installation's data folder,
    // whose entries climb out of the folders they are unpacked into is
    // refused before anything is replaced. "NAME" stands for a file name of
    // the row's own, so that nothing left by another run is taken for it.
    void importRefusesClimbingEntries_data()
    {
        // The database's entry name picks the layout the server takes the file for, and with it
        // the error code: database.sqlite ends in import.failedArchive, the older layouts in
        // import.failedMigration.
        QTest::addColumn<QString>("database");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("code");
        QTest::newRow("dot dot") << "database.sqlite" << QStringList{"files/../../../NAME"} << "import.failedArchive";
        QTest::newRow("absolute") << "database.sqlite" << QStringList{"/tmp/NAME"} << "import.failedArchive";
        QTest::newRow("unknown top folder") << "database.sqlite" << QStringList{"NAME"} << "import.failedArchive";
        // After the database's name and "-": the older server's and
        // clients' layouts; the first entry makes the folder the second
        // climbs from.
        for (const QString& database : {QStringLiteral("storage/tessara.db"), QStringLiteral("data/ostrel.db"),
                                        QStringLiteral("OstrelDatabase/ostrel.db")}) {
            // For storage/tessara.db the second entry is storage/tessara.db-/../../../../../NAME.
            // The first two ".." lead back to the folder the archive is unpacked into, and the
            // other three climb above it. It begins with the database's name and "-", just as a
            // genuine side file such as tessara.db-wal does, so a test on that prefix alone would
            // let it through.
            QTest::newRow(qPrintable("after " + database))
                << database << QStringList{database + "-/x", database + "-/../../../../../NAME"}
                << "import.failedMigration";
            // This name climbs nowhere, but it is no side file the import knows. It must end the
            // import instead of being skipped or unpacked.
            QTest::newRow(qPrintable("other side file of " + database))
                << database << QStringList{database + "-evil"} << "import.failedMigration";
        }
        QTest::newRow("legacy dot dot") << "storage/tessara.db" << QStringList{"storage/../../../NAME"}
                                        << "import.failedMigration";
    }

    void importRefusesClimbingEntries()
    {
        QFETCH(QString, database);
        QFETCH(QStringList, entries);
        const QString name = "escaped-" + QUuid::createUuid().toString(QUuid::Id128) + ".txt";
        // The database entry is plain text, and the "not SQLite" rows further down show that this
        // alone already ends in the same codes. So the code does not tell which check refused the
        // file; the search for NAME below is what shows that nothing was unpacked.
        QList<QPair<QString, QByteArray>> contents{{database, "not really a database"}};
        // NAME is replaced with the random name in each entry. Entries without it, such as the
        // "-evil" one, go in unchanged, and for them the search below finds nothing by design.
        for (const QString& entry : std::as_const(entries))
            contents.append({QString(entry).replace("NAME", name), "should never land"});
        const QString crafted = m_dir.filePath("crafted.qrdb");
        QVERIFY(writeZip(crafted, contents));

        importIsRefusedKeepingData(crafted);
        // A failed QVERIFY inside the helper returns from the helper only, so the failure has to
        // be looked up here to stop this row as well.
        if (QTest::currentTestFailed())
            return;
        // Where the climbing entries would land: the storage root, the
        // server's folder and the folder above it.
        const QString folder = m_server.folder();
        for (const QString& place : {folder + "/data", folder, QFileInfo(folder).absolutePath(), QStringLiteral("/tmp")})
            QVERIFY2(!QFileInfo::exists(place + '/' + name), qPrintable(place));
        // Searches the whole server folder by name as well, for a file that landed somewhere other
        // than the places listed above.
        QDirIterator it(folder, {name}, QDir::Files, QDirIterator::Subdirectories);
        QVERIFY(!it.hasNext());
    }

    // A file that is not the clinic's database clears nothing: the import
    // fails while validating it.
    void importRefusesForeignDatabases_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("schema");  // empty: not SQLite at all
        QTest::addColumn<QString>("code");
        // The four tables together are the starting point for the "no files table" row, which
        // takes one away. Three of the four must not be enough for the file to pass as the
        // clinic's database.
        const QByteArray clinic = "CREATE TABLE patients (id INTEGER PRIMARY KEY); CREATE TABLE exams (id INTEGER);"
                                  "CREATE TABLE media (id INTEGER); CREATE TABLE files (id INTEGER);";
        QTest::newRow("not SQLite") << "database.sqlite" << QByteArray() << "import.failedArchive";
        QTest::newRow("one unrelated table") << "database.sqlite" << QByteArray("CREATE TABLE notes (t TEXT);")
                                             << "import.failedArchive";
        // QByteArray::replace() changes the object it is called on, so it works on a copy and
        // leaves the constant alone.
        QTest::newRow("no files table") << "database.sqlite"
                                        << QByteArray(clinic).replace("CREATE TABLE files (id INTEGER);", "")
                                        << "import.failedArchive";
        QTest::newRow("older server, unrelated table") << "storage/tessara.db" << QByteArray("CREATE TABLE notes (t TEXT);")
                                                       << "import.failedMigration";
        QTest::newRow("older client, not SQLite") << "data/ostrel.db" << QByteArray() << "import.failedMigration";
    }

    void importRefusesForeignDatabases()
    {
        QFETCH(QString, entry);
        QFETCH(QByteArray, schema);
        const QString file = m_dir.filePath("foreign.db");
        // The rows share this path, and sqlite3_open would open whatever is there. The first row
        // leaves plain text behind, on which the next row's CREATE TABLE would fail, and a
        // left-over notes table would make a later row's CREATE TABLE fail too.
        QFile::remove(file);
        if (schema.isEmpty()) {
            // The text begins with the 15 visible characters of SQLite's file header, but the 16th
            // byte is a space where the real header has a zero. A check that compares just the
            // visible part would take it for a database.
            QVERIFY(writeFile(file, "SQLite format 3 is what this is not"));
        } else {
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
            QCOMPARE(sqlite3_exec(db, schema.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        const QString packed = m_dir.filePath("foreign.zip");
        QVERIFY(writeZip(packed, {{entry, readFile(file)}}));
        importIsRefusedKeepingData(packed);
    }

    // The side files of an older installation's database are its data: a
    // patient that is only in the write-ahead log arrives.
    void legacyImportTakesTheWriteAheadLog()
    {
        const QString folder = m_dir.filePath("wal-legacy");
        QVERIFY(QDir().mkpath(folder));
        const QString live = folder + "/live.db";
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(live).constData(), &db), SQLITE_OK);
        // Write-ahead logging puts commits into live.db-wal, and wal_autocheckpoint=0 keeps SQLite
        // from moving them into the main file by itself. Without that setting, whether the patient
        // is in the log would depend on the log's size.
        const char* statements =
            "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
            "CREATE TABLE patient (id INTEGER PRIMARY KEY, patient_no TEXT, name TEXT, sex TEXT, birthday TEXT,"
            " create_time TEXT);"
            "CREATE TABLE exam (id INTEGER PRIMARY KEY, patient_id INTEGER, device_name TEXT, diagnosis TEXT,"
            " exam_time TEXT);"
            "INSERT INTO patient VALUES (4711, 'WAL-4711', 'Wal Patient', 'female', '1980-01-01', '2020-01-01');";
        QCOMPARE(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK);
        // Copied while the database is open: the rows are in the log only.
        const QByteArray main = readFile(live);
        const QByteArray wal = readFile(live + "-wal");
        // Closing the last connection makes SQLite fold the log into the main file and delete it,
        // so both copies have to be taken before this line.
        sqlite3_close(db);
        // Guards the premise: with an empty log the import could not show that it reads one.
        QVERIFY(!wal.isEmpty());
        const QString packed = m_dir.filePath("wal-legacy.zip");
        // SQLite finds a log by the database's name plus "-wal", so the two entries must keep
        // matching names. The shared-memory file is left out because SQLite can rebuild it from
        // the log.
        QVERIFY(writeZip(packed, {{"data/ostrel.db", main}, {"data/ostrel.db-wal", wal}}));

        const BackupTaskProgress done = importFile(packed);
        QCOMPARE(done.status, QStringLiteral("completed"));
        QCOMPARE(done.messageCode, QStringLiteral("migration.completed"));
        // The old row id is expected to survive the import, so the patient is looked up under
        // 4711, and the old patient_no has to arrive as externalId.
        const QJsonObject patient = dataOf(callServer(RestApi::getPatient(4711)));
        QCOMPARE(patient.value("externalId").toString(), QStringLiteral("WAL-4711"));
    }

    void uploadResumesAfterRestart()
    {
        QByteArray content;
        for (int i = 0; i < 300000; ++i)
            content.append(char('A' + i % 17));
        const QString file = m_dir.filePath("resumed.bin");
        QVERIFY(writeFile(file, content));
        Answer<BackupUploadResult> first;
        QList<int> firstProgress;
        bool stopped = false;
        m_source.uploadImportFile(
            file,
            [&](int p) {
                firstProgress.append(p);
                // Progress 0 is reported before anything is acknowledged, so the first value above
                // 0 means that one chunk has been accepted. The flag keeps later progress calls
                // from stopping the server again.
                if (p > 0 && !stopped) {
                    stopped = true;
                    m_server.stop();  // the server goes away after the first acknowledged chunk
                }
            },
            first.callback());
        QVERIFY(first.wait(30000));
        // The upload has to report the lost server as a failure and must not claim success for a
        // part of the file.
        QVERIFY(!first.result().success);
        QVERIFY(stopped);
        QVERIFY(m_server.start());
        reconnect(m_server, m_token);

        Answer<BackupUploadResult> second;
        QList<int> progress;
        // The test passes on nothing from the first attempt except the same file, so finding the
        // chunk already held is up to the data source and the server.
        m_source.uploadImportFile(file, [&progress](int p) { progress.append(p); }, second.callback());
        QVERIFY(second.wait(30000));
        QVERIFY2(second.result().success, qPrintable(second.result().errorMessage));
        // 300 000 bytes are five chunks; the first was held, so four follow.
        QCOMPARE(progress, (QList<int>{0, 43, 65, 87, 100, 100}));
        const QString serverCopy =
            m_server.folder() + QStringLiteral("/data/import_uploads/import_%1.qrdb").arg(second.result().value.fileId);
        // The checksum covers the chunk kept across the restart and the four sent after it, so it
        // also shows that they were joined in the right order.
        QCOMPARE(fileSha256Hex(serverCopy), sha256Hex(content));
    }

    void importFollowedAcrossRestart_data()
    {
        QTest::addColumn<QString>("stopAt");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("laterPatientKept");
        // At import.media the data has already been replaced, so the restarted server must finish
        // the job: the task ends as completed and the later patient is gone. At import.extracting
        // nothing has been replaced yet, so the task is given up and the patient stays.
        QTest::newRow("after the data") << "import.media" << "completed" << "import.recovered" << false;
        QTest::newRow("before the data") << "import.extracting" << "failed" << "import.interrupted" << true;
    }

    void importFollowedAcrossRestart()
    {
        QFETCH(QString, stopAt);
        const QString backupId = makeBackup();
        QVERIFY(!backupId.isEmpty());
        // Made after the backup, so whether this patient still exists tells whether the backup's
        // data has taken over.
        const qint64 later = createPatient("P-" + QUuid::createUuid().toString(QUuid::Id128).left(12));
        QVERIFY(later > 0);
        Answer<BackupTaskResult> started;
        m_source.restoreBackup(backupId.toInt(), started.callback());
        QVERIFY(started.wait());
        QVERIFY(started.result().success);
        const QString taskId = started.result().value.taskId;
        // Asks until the task reports exactly the step named in the row. The step has to be seen
        // while it lasts: if the polls miss it, the wait runs out after 20 seconds and the test
        // fails.
        QVERIFY(QTest::qWaitFor(
            [&] {
                Answer<BackupTaskProgress> answer;
                m_source.getTaskProgress(taskId, answer.callback());
                return answer.wait() && answer.result().value.messageCode == stopAt;
            },
            20000));
        m_server.stop();
        QVERIFY(m_server.start());
        reconnect(m_server, m_token);
        // The task id from before the restart must still be known afterwards, so the server has to
        // keep the state of its tasks outside its memory.
        const BackupTaskProgress done = followTask(m_source, taskId);
        QTEST(done.status, "status");
        QTEST(done.messageCode, "code");
        QTEST(patientExists(later), "laterPatientKept");
    }

    // The backup downloaded earlier goes back up as a file and is imported:
    // what was made after it is gone.
    void importOfDownloadedBackup()
    {
        const QString file = m_dir.filePath("server-backup.qrdb");
        // The file comes from backupListedAndDownloadedVerified(). This check makes a missing
        // earlier run show up here and not as a failed upload.
        QVERIFY(QFileInfo(file).size() > 0);
        const qint64 later = createPatient("P-" + QUuid::createUuid().toString(QUuid::Id128).left(12));
        Answer<BackupUploadResult> uploaded;
        m_source.uploadImportFile(file, {}, uploaded.callback());
        QVERIFY(uploaded.wait(30000));
        QVERIFY2(uploaded.result().success, qPrintable(uploaded.result().errorMessage));
        Answer<BackupTaskResult> started;
        m_source.startFileImport(uploaded.result().value.fileId, started.callback());
        QVERIFY(started.wait());
        QVERIFY(started.result().success);
        const BackupTaskProgress done = followTask(m_source, started.result().value.taskId);
        QCOMPARE(done.status, QStringLiteral("completed"));
        QVERIFY(!patientExists(later));
    }

    // An imported database's file records are served only inside the files
    // folder, and a stored name cannot break the download's headers.
    void importedFileRecordsStayInTheFilesFolder()
    {
        // Lies in the test's own temporary folder, outside the server's, so the server has no
        // reason to hand it out.
        const QString secret = m_dir.filePath("outside-secret.txt");
        QVERIFY(writeFile(secret, "not for the clinic"));
        const QString image = m_dir.filePath("plain.jpg");
        QVERIFY(writeFile(image, "jpeg"));
        // The same picture is uploaded twice, each time with its own UUID, to get two file
        // records: one will point outside the files folder, the other at a name containing a
        // quote.
        const qint64 climbing = dataOf(callServer(RestApi::uploadFile(image, QUuid::createUuid().toString()))).value("id").toInteger();
        const qint64 quoted = dataOf(callServer(RestApi::uploadFile(image, QUuid::createUuid().toString()))).value("id").toInteger();
        QVERIFY(climbing > 0 && quoted > 0);
        const QString backupId = makeBackup();
        QVERIFY(!backupId.isEmpty());
        const QString downloaded = m_dir.filePath("records.qrdb");
        // A download refuses a target that already exists, as backupListedAndDownloadedVerified()
        // checks, so the path is cleared first.
        QFile::remove(downloaded);
        Answer<BackupDownloadResult> fetched;
        m_source.downloadBackup(backupId, downloaded, {}, fetched.callback());
        QVERIFY(fetched.wait());
        QVERIFY2(fetched.result().success, qPrintable(fetched.result().errorMessage));

        // The backup's database, its file records rewritten.
        const QString database = m_dir.filePath("records.sqlite");
        QVERIFY(extractZipEntry(downloaded, "database.sqlite", database));
        const QString filesRoot = m_server.folder() + "/data/storage/files";
        const QString climb = QDir(filesRoot).relativeFilePath(secret);
        // Guards the premise: the computed path has to climb out of the files folder, otherwise
        // the 404 below would prove nothing.
        QVERIFY(climb.startsWith("../"));
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(database).constData(), &db), SQLITE_OK);
        const QByteArray update = QStringLiteral("UPDATE files SET relative_path = '%1' WHERE id = %2;"
                                                 "UPDATE files SET relative_path = 'odd/a\"b.txt' WHERE id = %3;")
                                      .arg(climb).arg(climbing).arg(quoted).toUtf8();
        QCOMPARE(sqlite3_exec(db, update.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        const QString crafted = m_dir.filePath("records-crafted.qrdb");
        // The archive holds the altered database and the one file that the quoted record names.
        // The file behind the climbing record is not packed; that record points at the real one on
        // this machine.
        QVERIFY(writeZip(crafted, {{"database.sqlite", readFile(database)}, {"files/odd/a\"b.txt", "odd"}}));
        // The import is expected to complete with the climbing record in the database, so it is
        // the later request for the file that must be turned down.
        QCOMPARE(importFile(crafted).status, QStringLiteral("completed"));

        // The request is written by hand so that no client library tidies the path on the way.
        // Slashes stay as they are, while dots are encoded as well: "../" is sent as "%2E%2E/" and
        // the quote as "%22", and the server gets the climbing path in full.
        const auto get = [this](const QString& relative) {
            return rawHttp(m_server.port(), "GET /storage/" + QUrl::toPercentEncoding(relative, "/", ".") +
                                                " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
                                                m_token.toLatin1() + "\r\nConnection: close\r\n\r\n");
        };
        const RawHttpAnswer outside = get(climb);
        QCOMPARE(outside.status, 404);
        QVERIFY(!outside.body.contains("not for the clinic"));
        const RawHttpAnswer odd = get("odd/a\"b.txt");
        QCOMPARE(odd.status, 200);
        QCOMPARE(odd.body, QByteArray("odd"));
        // A quote left in place would end the file name early inside the header, so a"b.txt must
        // be offered as a_b.txt.
        QCOMPARE(odd.header("Content-Disposition"), QByteArray("attachment; filename=\"a_b.txt\""));
    }

    void archiveOpensWithItsPasswordOnly()
    {
        const qint64 patient = createPatient("P-archive");
        QVERIFY(patient > 0);
        // Three years back lies well beyond the 12 months asked for below, while the second exam
        // is dated today. One falls into the archive's range and the other does not.
        const QString old = QDate::currentDate().addYears(-3).toString(Qt::ISODate);
        const qint64 exam = dataOf(callServer(RestApi::createPatientExam(patient, "camera", "dry eye",
                                                                         QUuid::createUuid().toString(), old)))
                                .value("id")
                                .toInteger();
        QVERIFY(exam > 0);
        const qint64 recent = dataOf(callServer(RestApi::createPatientExam(patient, "camera", "fine",
                                                                           QUuid::createUuid().toString(),
                                                                           QDate::currentDate().toString(Qt::ISODate))))
                                  .value("id")
                                  .toInteger();
        QVERIFY(recent > 0);
        const QString image = m_dir.filePath("lid.jpg");
        QVERIFY(writeFile(image, QByteArray("\xFF\xD8\xFF\xE0 fake jpeg bytes", 21)));
        const qint64 fileId =
            dataOf(callServer(RestApi::uploadFile(image, QUuid::createUuid().toString()))).value("id").toInteger();
        QVERIFY(fileId > 0);
        // Attaches the picture to the old exam, which is what makes the preview's image count 1.
        QVERIFY(dataOf(callServer(RestApi::createMedia(exam, fileId, "lid.jpg", "up", "od", "", 0, "2020-01-01 10:00:00",
                                                       "IR", 0, false, 0, "", QUuid::createUuid().toString(), 0, 0,
                                                       0, "captured")))
                    .contains("id"));

        Answer<ArchivePreviewData> preview;
        m_source.previewArchive(12, true, preview.callback());
        QVERIFY(preview.wait());
        QVERIFY2(preview.result().success, qPrintable(preview.result().errorMessage));
        // Exact counts hold only while no other exam on the server is older than 12 months, so an
        // earlier test that adds one would change them.
        QCOMPARE(preview.result().value.examCount, 1);
        QCOMPARE(preview.result().value.imageCount, 1);
        QCOMPARE(preview.result().value.startDate, old);
        QVERIFY(!preview.result().value.previewToken.isEmpty());

        ArchiveExportParams params;
        params.password = QStringLiteral("archive-secret");
        params.months = preview.result().value.months;
        params.cutoffDate = preview.result().value.cutoffDate;
        params.previewToken = preview.result().value.previewToken;
        params.startDate = preview.result().value.startDate;
        params.endDate = preview.result().value.endDate;
        // Differs from the real parameters in its token alone, so the refusal must come from the
        // token. It is tried before the real export, while the exam is still there to be archived.
        ArchiveExportParams forged = params;
        forged.previewToken = QStringLiteral("not-a-token");
        Answer<ArchiveExportResult> refused;
        m_source.startArchive(forged, refused.callback());
        QVERIFY(refused.wait());
        QVERIFY(!refused.result().success);

        Answer<ArchiveExportResult> started;
        m_source.startArchive(params, started.callback());
        QVERIFY(started.wait());
        QVERIFY2(started.result().success, qPrintable(started.result().errorMessage));
        const QString taskId = started.result().value.taskId;
        ArchiveTaskProgress progress;
        QVERIFY(QTest::qWaitFor(
            [&] {
                Answer<ArchiveTaskProgress> answer;
                m_source.getArchiveProgress(taskId, answer.callback());
                if (!answer.wait())
                    return false;
                // Keeps the last answer for the checks after the wait. Any status except "running"
                // ends the wait, so a failed task is reported at once and not after 20 seconds.
                progress = answer.result().value;
                return progress.status != QLatin1String("running");
            },
            20000));
        QCOMPARE(progress.status, QStringLiteral("completed"));
        QCOMPARE(progress.examsArchived, 1);
        QCOMPARE(progress.mediaArchived, 1);

        Answer<ArchiveHistoryData> history;
        m_source.listArchiveHistory(0, 10, history.callback());
        QVERIFY(history.wait());
        QVERIFY(history.result().success);
        QCOMPARE(history.result().value.items.first().taskId, taskId);
        QCOMPARE(history.result().value.items.first().password, params.password);
        QCOMPARE(history.result().value.items.first().rangeText,
                 QStringLiteral("12 months: %1 - %2").arg(params.startDate, params.endDate));

        const QString target = m_dir.filePath("archive.zip");
        Answer<BackupDownloadResult> downloaded;
        m_source.downloadArchive(taskId, target, {}, downloaded.callback());
        QVERIFY(downloaded.wait());
        QVERIFY2(downloaded.result().success, qPrintable(downloaded.result().errorMessage));
        // The server's own file is called archive_ plus the task id, as the path in
        // downloadsAreStreamed() shows, so the name expected here is that of the chosen target.
        QCOMPARE(downloaded.result().value.fileName, QStringLiteral("archive.zip"));
        QStringList names;
        QVERIFY(readZip(target, "archive-secret", &names));
        QVERIFY(names.contains("index.html"));
        // The index page and one further entry, in line with the single media item that was
        // archived.
        QCOMPARE(names.size(), 2);
        QStringList ignored;
        QVERIFY(!readZip(target, "wrong-password", &ignored));
        // The null password makes readZip() open the entries without one, so this covers a reader
        // who gives no password at all, next to the wrong one above.
        QVERIFY(!readZip(target, QByteArray(), &ignored));

        // The archived exam has left the server; the recent one stays.
        QCOMPARE(statusOf(callServer(RestApi::getExam(exam))), 404);
        QCOMPARE(statusOf(callServer(RestApi::getExam(recent))), 200);
    }

    // Backups and archives go out as they are read: the server's memory
    // does not grow with them. The files are made far larger (sparse) after
    // the server wrote them; what matters is what the server holds.
    void downloadsAreStreamed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("backup") << "backup";
        QTest::newRow("archive") << "archive";
    }

    void downloadsAreStreamed()
    {
        QFETCH(QString, kind);
        QString path;
        QByteArray route;
        QByteArray sizeHeader;
        if (kind == "backup") {
            const QString id = makeBackup();
            QVERIFY(!id.isEmpty());
            Answer<BackupListData> list;
            m_source.listBackups(0, 5, list.callback());
            QVERIFY(list.wait());
            QCOMPARE(QString::number(list.result().value.items.first().id), id);
            // The server reports where the backup lies on its disk; the test can change that file
            // directly because both run on the same machine.
            path = list.result().value.items.first().filePath;
            route = "/api/v1/admin/system/backups/" + id.toLatin1() + "/download";
            sizeHeader = "X-Backup-Size";
        } else {
            Answer<ArchivePreviewData> preview;
            m_source.previewArchive(1, true, preview.callback());
            QVERIFY(preview.wait());
            QVERIFY2(preview.result().success, qPrintable(preview.result().errorMessage));
            ArchiveExportParams params;
            params.password = QStringLiteral("streamed");
            // Unlike the archive test above, this export must not remove exams from the server;
            // here only the file matters.
            params.cleanupAfterSuccess = false;
            params.months = preview.result().value.months;
            params.cutoffDate = preview.result().value.cutoffDate;
            params.previewToken = preview.result().value.previewToken;
            params.startDate = preview.result().value.startDate;
            params.endDate = preview.result().value.endDate;
            Answer<ArchiveExportResult> started;
            m_source.startArchive(params, started.callback());
            QVERIFY(started.wait());
            QVERIFY2(started.result().success, qPrintable(started.result().errorMessage));
            const QString taskId = started.result().value.taskId;
            QVERIFY(QTest::qWaitFor(
                [&] {
                    Answer<ArchiveTaskProgress> answer;
                    m_source.getArchiveProgress(taskId, answer.callback());
                    // Waits for "completed" and nothing else, so a task that fails shows up as a
                    // timeout after 20 seconds.
                    return answer.wait() && answer.result().value.status == QLatin1String("completed");
                },
                20000));
            path = m_server.folder() + "/data/archives/archive_" + taskId + ".zip";
            route = "/api/v1/admin/system/archive-export/" + taskId.toLatin1() + "/download";
            sizeHeader = "X-Archive-Size";
        }
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
        const qint64 size = 300LL * 1024 * 1024;
        // Grows the finished file to 314 572 800 bytes. This is done once the task has completed,
        // so the server is no longer writing it. The added part reads as zeros and takes up little
        // disk space where the file system supports sparse files.
        QVERIFY(QFile::resize(path, size));

        qint64 growth = 0;
        const RawHttpAnswer answer = measuredDownload(m_server.port(), route, m_token, m_server.processId(), &growth);
        QCOMPARE(answer.status, 200);
        // Length header, counted body bytes and the route's own size header must all match the
        // enlarged file, so the server has to take the size from the file at download time and not
        // from what it noted when writing it.
        QCOMPARE(answer.contentLength(), size);
        QCOMPARE(answer.bodyBytes, size);
        QCOMPARE(answer.header(sizeHeader), QByteArray::number(size));
        QVERIFY(answer.header("Content-Disposition").startsWith("attachment; filename="));
        // Reading the file into memory whole would add about 300 MiB. The limit of 48 MiB leaves
        // room for buffers and ordinary fluctuation, yet stays far below that.
        QVERIFY2(growth >= 0 && growth < 48LL * 1024 * 1024, qPrintable(QString::number(growth)));
        // Removes the enlarged file so that the next row and the rest of the run do not carry it
        // along.
        QFile::remove(path);
    }

    void cleanupTestCase()
    {
        m_server.stop();
    }
};

TESSARA_TEST_MAIN(TestBackupServer)
#include "test_backup_server.moc"
