// The engine, the registry and the real local server program together: a
// backlog written while the server is down arrives once it is back, and a
// client killed in the middle of pushing loses and duplicates nothing.
//
// The patients are pushed by a handler of this test (the frozen payload sent
// with RestApi::createPatient and the row's operation id, acknowledged with
// the server's id), so that only the engine's own behaviour is under test.

#include "SyncFixture.h"

#include "network/RestApi.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"
#include "database/ClinicalSchema.h"
#include "database/PatientDao.h"
#include "database/SyncRegistryRecord.h"

#include "support/QuorServerProcess.h"
#include "support/ScopedTimeZone.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>


#include <cstdio>
#include <time.h>

using namespace synctest;
using tessara::test::QuorServerProcess;

namespace {

// The child runs only when started by the parent with these variables.
const char* const kChildVariable = "TESSARA_SYNC_CHILD";
// The child prints these two lines and the parent searches the captured output for them, so they
// must not occur in any other output of the child.
const char* const kReadyLine = "SYNC-CHILD-READY";
const char* const kDoneLine = "SYNC-CHILD-DONE";
// Large enough to need ten transactions in writePatients() and at least ten pages in
// serverPatients(), so batching and paging are both exercised.
constexpr int kBacklogRows = 1000;
// The parent kills the first child at 400 / 3 = 133 synced rows, which leaves well over half of
// the work for the second run.
constexpr int kCrashRows = 400;

// Short intervals keep the waits in these tests realistic: noticing a stopped server has to fit
// into 10 seconds, and a retry pass must come round many times within each timeout.
QuorDBSyncManager::Timing fastTiming()
{
    QuorDBSyncManager::Timing timing;
    timing.firstPassDelayMs = 20;
    timing.maxPassDelayMs = 200;
    timing.healthIntervalMs = 200;
    timing.dataVersionRetryMs = 500;
    return timing;
}

// Waits for the outcome of a started request and releases it.
struct Reply
{
    // The defaults describe a request that has not been answered. code is set by a failure, or to
    // -1 when nothing came in time, so a server that answers with a refusal leaves ok false and
    // code 0.
    bool ok = false;
    int code = 0;
    QJsonObject object;
    QJsonObject data() const { return object.value(QStringLiteral("data")).toObject(); }
};

// Takes ownership of the request and runs the event loop until one of its two signals arrives, for
// at most 15 seconds. Callers can therefore write requests in sequence, but timers and engine work
// may run during the wait.
Reply await(RestRequest* raw)
{
    std::unique_ptr<RestRequest> request(raw);
    Reply reply;
    bool ended = false;
    QObject::connect(request.get(), &RestRequest::success, [&](const QJsonDocument& document) {
        ended = true;
        reply.object = document.object();
        // The success signal alone is not enough: the body carries its own verdict, and ok follows
        // that.
        reply.ok = isApiSuccess(reply.object);
    });
    QObject::connect(request.get(), &RestRequest::failed, [&](int code, const QString&) {
        ended = true;
        reply.code = code;
    });
    if (!QTest::qWaitFor([&ended] { return ended; }, 15000))
        reply.code = -1;
    return reply;
}

// The patient push of this test.
void installPatientPush()
{
    // Runs once per row the engine wants to send. It must call completion exactly once on every
    // path, either directly for a refused operation or later from one of the two signals.
    const auto push = [](const QString& localId, QuorDBSyncOperation operation, qint64, const QString& operationId,
                         QuorDBSyncCompletion completion) {
        if (operation != QuorDBSyncOperation::Create) {
            completion(false, QStringLiteral("only creates are pushed here"), false, {});
            return;
        }
        // The body comes from the payload stored in the registry, not from the patients row, so a
        // repeated push sends the same content under the same operation id even if the row was
        // edited in between.
        const QJsonObject body =
            QJsonDocument::fromJson(registry().entry(QStringLiteral("patients"), localId).requestPayload.toUtf8())
                .object();
        // Captures body by reference, so it may be used only while this call runs and not inside
        // the signal handlers below.
        const auto text = [&body](const char* key) { return body.value(QLatin1String(key)).toString(); };
        RestRequest* request = RestApi::createPatient(text("externalId"), text("firstName"), text("lastName"),
                                                      text("gender"), text("birthDate"), text("notes"), operationId);
        // The answer arrives after this call has returned. Capturing by value copies localId,
        // operationId and completion, whose originals may be gone by then. With the request as
        // context, the connection ends when the request is destroyed.
        QObject::connect(request, &RestRequest::success, request, [=](const QJsonDocument& document) {
            request->deleteLater();
            const QJsonObject reply = document.object();
            const qint64 remoteId =
                reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("id")).toInteger();
            QuorDBSyncAcknowledgement ack;
            // The handler does not write the server id itself. It hands over a function for the
            // engine to run, and the operation id goes along so that the registry can match the
            // answer to the operation it belongs to.
            ack.apply = [=] {
                return registry().setRemoteId(QStringLiteral("patients"), localId, operationId, remoteId);
            };
            completion(isApiSuccess(reply), readResponseMessage(reply, QString()), true, ack);
        });
        QObject::connect(request, &RestRequest::failed, request, [=](int code, const QString& message) {
            request->deleteLater();
            // Codes 0 to 7 and 500 upward set the third argument to true, so 503 gives true while
            // 404 gives false. The message is passed on in both cases.
            completion(false, message, (code >= 0 && code <= 7) || code >= 500, {});
        });
    };
    // Builds the text that push later reads back from the registry. The keys here and those given
    // to text() above must stay the same, because a missing key silently becomes an empty string.
    const auto payload = [](const QString& localId) {
        QSqlQuery row = db().executeQuery(
            QStringLiteral("SELECT external_id, first_name, last_name, gender, birth_date, notes FROM patients WHERE "
                           "id = :id"),
            {{QStringLiteral("id"), localId}});
        // The patient no longer exists, so there is nothing to send and the payload is empty.
        if (!row.next())
            return QString();
        const QJsonObject body{{QStringLiteral("externalId"), row.value(0).toString()},
                               {QStringLiteral("firstName"), row.value(1).toString()},
                               {QStringLiteral("lastName"), row.value(2).toString()},
                               {QStringLiteral("gender"), row.value(3).toString()},
                               {QStringLiteral("birthDate"), row.value(4).toString()},
                               {QStringLiteral("notes"), row.value(5).toString()}};
        return QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
    };
    engine().registerSyncHandler(QStringLiteral("patients"), push, payload, {});
}

// `rows` patients "<prefix>-0000" ..., a hundred per transaction.
bool writePatients(const QString& prefix, int rows)
{
    // A patient and its registry entry are written in the same transaction, so a process killed
    // here cannot leave a patient that the engine never hears of. On an error the function returns
    // before commit(), while earlier batches remain.
    for (int start = 0; start < rows; start += 100) {
        quordb::QuorDBTransactionGuard guard;
        if (!guard.isActive())
            return false;
        for (int i = start; i < qMin(rows, start + 100); ++i) {
            // The local id is new on every call, so it cannot link the two sides. The checks match
            // local and server rows by external id instead, which is numbered with four digits:
            // row 7 of "crash" becomes "crash-0007".
            const QString id = quordb::generateEntityId();
            if (!db().executeStatement(
                    QStringLiteral("INSERT INTO patients (id, external_id, first_name, last_name, gender, birth_date, "
                                   "notes, created_by, created_by_id, created_at, updated_at, last_activity_at) VALUES "
                                   "(:id, :x, 'Ada', 'Lovelace', 'female', '1990-02-03', '', 'Admin', 1, :t, :t, :t)"),
                    {{QStringLiteral("id"), id},
                     {QStringLiteral("x"), QStringLiteral("%1-%2").arg(prefix).arg(i, 4, 10, QLatin1Char('0'))},
                     {QStringLiteral("t"), quordb::currentTimestamp()}})
                || !registry().registerPendingCreate(QStringLiteral("patients"), id, QString(), QString(), true))
                return false;
        }
        if (!guard.commit())
            return false;
    }
    return true;
}

// externalId -> server id of every patient the server lists.
QMap<QString, qint64> serverPatients(int* duplicates)
{
    // A page that fails returns an empty map instead of a partial one, so the row count in
    // verifyAllArrivedOnce() fails rather than passing on half a list.
    QMap<QString, qint64> ids;
    *duplicates = 0;
    for (int page = 1;; ++page) {
        const Reply reply = await(RestApi::listPatients(page, 100));
        if (!reply.ok)
            return {};
        const QJsonArray items = reply.data().value(QStringLiteral("items")).toArray();
        for (const QJsonValue& item : items) {
            const QString externalId = item.toObject().value(QStringLiteral("externalId")).toString();
            // Inserting an existing key into a QMap replaces its value, so a patient stored twice
            // would vanish from the result. It is counted before the insert for that reason.
            if (ids.contains(externalId))
                ++*duplicates;
            ids.insert(externalId, item.toObject().value(QStringLiteral("id")).toInteger());
        }
        const QJsonObject pagination = reply.data().value(QStringLiteral("pagination")).toObject();
        // With 1000 patients at 100 per page the loop ends after page 10. An empty list, or a
        // reply without pagination, reads as 0 total pages and ends after page 1.
        if (page >= pagination.value(QStringLiteral("totalPages")).toInt())
            return ids;
    }
}

// (externalId -> remote id, sync status) of the local patients with the prefix.
QMap<QString, QPair<qint64, QString>> localPatients(const QString& prefix)
{
    // The inner join leaves out a patient that has no registry entry. Such a row shows up as a
    // wrong size in verifyAllArrivedOnce().
    QMap<QString, QPair<qint64, QString>> rows;
    QSqlQuery query = db().executeQuery(
        QStringLiteral("SELECT p.external_id, r.remote_id, r.sync_status FROM patients p JOIN sync_registry r ON "
                       "r.entity_type = 'patients' AND r.local_id = p.id WHERE p.external_id LIKE :prefix"),
        {{QStringLiteral("prefix"), prefix + QStringLiteral("-%")}});
    while (query.next())
        rows.insert(query.value(0).toString(), {query.value(1).toLongLong(), query.value(2).toString()});
    return rows;
}

qint64 syncedCount(const QString& prefix)
{
    // The dash belongs to the pattern: "back-%" finds "back-1" but not "backlog-0001", so the
    // prefixes of different tests do not mix.
    return count(QStringLiteral("SELECT COUNT(*) FROM patients p JOIN sync_registry r ON r.entity_type = 'patients' "
                                "AND r.local_id = p.id WHERE p.external_id LIKE :prefix AND r.sync_status = 'synced'"),
                 {{QStringLiteral("prefix"), prefix + QStringLiteral("-%")}});
}

// Every local row is synced under the id the server holds for it, and the
// server holds each exactly once.
void verifyAllArrivedOnce(const QString& prefix, int rows)
{
    // A failed QCOMPARE returns from this helper only and marks the running test as failed. The
    // caller continues with its next line, so nothing after the call may depend on the checks
    // having passed.
    int duplicates = -1;
    const QMap<QString, qint64> remote = serverPatients(&duplicates);
    QCOMPARE(duplicates, 0);
    // Counts by prefix because the server list is not limited to the rows of this test.
    int onServer = 0;
    for (auto it = remote.cbegin(); it != remote.cend(); ++it)
        onServer += it.key().startsWith(prefix + QLatin1Char('-')) ? 1 : 0;
    QCOMPARE(onServer, rows);
    const QMap<QString, QPair<qint64, QString>> local = localPatients(prefix);
    QCOMPARE(local.size(), rows);
    for (auto it = local.cbegin(); it != local.cend(); ++it) {
        QCOMPARE(it.value().second, QStringLiteral("synced"));
        // Comparing ids, not just counts, catches a local row that was acknowledged with the
        // server id of another patient.
        QCOMPARE(it.value().first, remote.value(it.key()));
    }
}

// What a login yields. The parent also hands these values to its child through the environment, so
// the child needs no login of its own.
struct Session
{
    QString token;
    qint32 uid = 0;
    QString dataVersion;
    QString serverId;
};

bool signInTo(const QuorServerProcess& server, Session& session)
{
    RestBuilder& builder = RestBuilder::instance();
    builder.initialize(server.baseUrl());
    // A token left from an earlier test belongs to another server run, so it is cleared before the
    // login. The new one must be set before the data version is requested below.
    builder.setToken(QString());
    const Reply login = await(RestApi::login(server.adminAccount(), server.adminPassword()));
    if (!login.ok)
        return false;
    session.token = login.data().value(QStringLiteral("accessToken")).toString();
    session.uid = login.data().value(QStringLiteral("user")).toObject().value(QStringLiteral("id")).toInt();
    builder.setToken(session.token);
    signIn(session.uid, server.adminAccount());
    const Reply version = await(RestApi::getDataVersion());
    session.dataVersion = version.data().value(QStringLiteral("dataVersion")).toString();
    session.serverId = version.data().value(QStringLiteral("serverId")).toString();
    // On false the session may be partly filled, so callers stop there instead of using it.
    return version.ok && !session.token.isEmpty() && !session.dataVersion.isEmpty();
}

}  // namespace

// The same program plays both roles. In a normal run pushChild skips itself, and with the child
// variable set the other tests skip themselves, so a child can never start further children.
class TestSyncEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void pushChild();
    void backlogWrittenOfflineArrivesOnce();
    void killedMidPushLosesAndDuplicatesNothing();
    void workBroughtBackFromAnOlderCacheArrivesInItsTime();
};

void TestSyncEndToEnd::pushChild()
{
    if (qEnvironmentVariableIsEmpty(kChildVariable))
        QSKIP("runs only as the child process of killedMidPushLosesAndDuplicatesNothing");
    // The parent's data folder: the same cache folder and settings file.
    qputenv("XDG_DATA_HOME", qgetenv("TESSARA_SYNC_DATA_HOME"));
    // Address, token and user come from the parent, which has already signed in. Both processes
    // therefore act as the same user on the same server.
    RestBuilder::instance().initialize(qEnvironmentVariable("TESSARA_SYNC_BASE_URL"));
    RestBuilder::instance().setToken(qEnvironmentVariable("TESSARA_SYNC_TOKEN"));
    signIn(qEnvironmentVariableIntValue("TESSARA_SYNC_UID"), QStringLiteral("Admin"));
    engine().setTiming(fastTiming());
    QVERIFY(engine().initializeServerCache(RestBuilder::instance().baseUrl(),
                                           qEnvironmentVariable("TESSARA_SYNC_SERVER_ID")));
    installPatientPush();
    engine().checkDataVersion(qEnvironmentVariable("TESSARA_SYNC_DATA_VERSION"));
    QVERIFY(engine().isDataVersionVerified());
    // The second child finds the rows of the first and only has to finish them. Writing again
    // would leave 800 rows and hide a loss behind new ones.
    if (count(QStringLiteral("SELECT COUNT(*) FROM patients WHERE external_id LIKE 'crash-%'")) == 0)
        QVERIFY(writePatients(QStringLiteral("crash"), kCrashRows));
    // Printed once all rows are committed, so the parent knows that a kill after this line hits
    // the pushing and not the writing. Output to a pipe is buffered, and without the flush a
    // killed process would lose it.
    std::printf("%s\n", kReadyLine);
    std::fflush(stdout);

    // Shorter than the 90 seconds the parent allows, so a stuck child reports its own failed
    // comparison before the parent ends it.
    QDeadlineTimer deadline(60000);
    qint64 synced = -1;
    while (synced < kCrashRows && !deadline.hasExpired()) {
        // The wait also drives the pushes, because it runs the event loop in which the engine's
        // timers and network answers are handled.
        QTest::qWait(50);
        synced = syncedCount(QStringLiteral("crash"));
        // The parent reads this format: the word, one space, the number and a line break. A change
        // here needs the same change in runChild.
        std::printf("SYNCED %lld\n", static_cast<long long>(synced));
        std::fflush(stdout);
    }
    QCOMPARE(synced, qint64(kCrashRows));
    engine().stop();
    std::printf("%s\n", kDoneLine);
    std::fflush(stdout);
}

void TestSyncEndToEnd::backlogWrittenOfflineArrivesOnce()
{
    if (!qEnvironmentVariableIsEmpty(kChildVariable))
        QSKIP("parent only");
    QuorServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    Session session;
    QVERIFY(signInTo(server, session));
    engine().setTiming(fastTiming());
    engine().setOnline(true);
    QVERIFY(engine().initializeServerCache(server.baseUrl(), session.serverId));
    QVERIFY(engine().usesCanonicalDirectory());
    installPatientPush();
    engine().checkDataVersion(session.dataVersion);
    QVERIFY(engine().isDataVersionVerified());

    // The server goes away; the engine notices.
    server.stop();
    // The rows must be written after the engine knows it is offline. Otherwise the first pushes
    // could still be tried and would count as failed attempts.
    QTRY_VERIFY_WITH_TIMEOUT(!engine().isOnline(), 10000);
    QVERIFY(writePatients(QStringLiteral("backlog"), kBacklogRows));
    engine().triggerProcess();
    QTest::qWait(500);
    QCOMPARE(syncedCount(QStringLiteral("backlog")), 0);
    // Being offline must not use up attempts. Even after an explicit triggerProcess() no entry may
    // have a raised retry count, or rows would wait longer than needed once the server returns.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sync_registry WHERE retry_count > 0")), 0);

    // Back, at another address: every row arrives.
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    // Only the REST client is given the new address. The cache stays open as it is, because its
    // canonical folder is named after the server id and not after the address.
    RestBuilder::instance().initialize(server.baseUrl());
    QElapsedTimer clock;
    clock.start();
    // The engine has to find the server again by itself: nothing here sets it online or triggers a
    // pass.
    QTRY_VERIFY_WITH_TIMEOUT(syncedCount(QStringLiteral("backlog")) == kBacklogRows, 90000);
    qInfo() << kBacklogRows << "rows pushed in" << clock.elapsed() << "ms";
    QVERIFY(engine().isOnline());
    verifyAllArrivedOnce(QStringLiteral("backlog"), kBacklogRows);
    engine().stop();
}

void TestSyncEndToEnd::killedMidPushLosesAndDuplicatesNothing()
{
    if (!qEnvironmentVariableIsEmpty(kChildVariable))
        QSKIP("parent only");
    QuorServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    Session session;
    QVERIFY(signInTo(server, session));
    QTemporaryDir childTemp;
    QVERIFY(childTemp.isValid());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    // The folder travels under a separate name, and pushChild copies it into XDG_DATA_HOME before
    // it uses settings or the cache. That way both children and the parent work on the same
    // database file.
    environment.insert(QStringLiteral("TESSARA_SYNC_DATA_HOME"), qEnvironmentVariable("XDG_DATA_HOME"));
    environment.insert(QStringLiteral("TESSARA_SYNC_BASE_URL"), server.baseUrl());
    environment.insert(QStringLiteral("TESSARA_SYNC_TOKEN"), session.token);
    environment.insert(QStringLiteral("TESSARA_SYNC_UID"), QString::number(session.uid));
    environment.insert(QStringLiteral("TESSARA_SYNC_SERVER_ID"), session.serverId);
    environment.insert(QStringLiteral("TESSARA_SYNC_DATA_VERSION"), session.dataVersion);
    // The killed child cannot remove its own temporary profile.
    environment.insert(QStringLiteral("TMPDIR"), childTemp.path());

    // Runs this program again with just the pushChild test. A positive killAtSynced ends it at
    // that many synced rows, while 0 lets it finish. The result is true only if the child ended in
    // the way that was asked for.
    const auto runChild = [&](int killAtSynced, QByteArray* output) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("pushChild")});
        if (!child.waitForStarted(10000))
            return false;
        QDeadlineTimer deadline(90000);
        bool killed = false;
        while (child.state() == QProcess::Running && !deadline.hasExpired()) {
            // Waits in short steps so that the count is checked about as often as the child prints
            // it. Output is appended, so a line that arrives in two pieces is whole after the next
            // read.
            child.waitForReadyRead(200);
            *output += child.readAllStandardOutput();
            if (killAtSynced > 0) {
                // Looks at the newest count and requires its line break, since a cut-off "SYNCED
                // 1" could be the start of 140. For "SYNCED 140" the digits begin 7 characters
                // after the start, and 140 >= 133 triggers the kill.
                const qsizetype at = output->lastIndexOf("SYNCED ");
                const qsizetype end = output->indexOf('\n', at);
                if (at >= 0 && end > at && output->mid(at + 7, end - at - 7).toInt() >= killAtSynced) {
                    child.kill();  // SIGKILL: no destructor, no rollback, no reply handled
                    killed = true;
                    break;
                }
            }
        }
        // Reached when the deadline has passed. killed stays false here, so both modes report
        // failure: the first for lack of a planned kill, the second because the exit is not a
        // normal one.
        if (child.state() == QProcess::Running)
            child.kill();
        child.waitForFinished(10000);
        *output += child.readAllStandardOutput();
        return killAtSynced > 0 ? killed && child.exitStatus() == QProcess::CrashExit
                                : child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    };

    QByteArray first;
    // On failure the last 2000 bytes of the child's output become the message, as that is where
    // its own failed check appears.
    QVERIFY2(runChild(kCrashRows / 3, &first), first.right(2000).constData());
    QVERIFY(first.contains(kReadyLine));
    QVERIFY(!first.contains(kDoneLine));

    // What the killed client left behind.
    const QString cacheFile = AppSettings::instance().clientDatabaseFolder() + QStringLiteral("/servers/") +
                              normalizeServerId(session.serverId) + QStringLiteral("/tessara_v113.db");
    // The parent opens the file directly instead of through the engine, so looking at it starts no
    // push and repairs no entry.
    QVERIFY(db().initialize(QStringLiteral("tessara_v113.db"), QFileInfo(cacheFile).absolutePath()));
    // These rows were being pushed when the process died. The server may or may not have stored
    // them, and the client cannot know. Sending them again with the same operation id is what has
    // to prevent duplicates. The number depends on the moment of the kill, so it is logged and not
    // compared.
    const qint64 interrupted =
        count(QStringLiteral("SELECT COUNT(*) FROM sync_registry WHERE sync_status = 'syncing'"));
    const qint64 syncedBefore = syncedCount(QStringLiteral("crash"));
    qInfo() << "killed with" << syncedBefore << "rows synced and" << interrupted << "in flight";
    // If everything had been synced already, the second run would prove nothing.
    QVERIFY(syncedBefore < kCrashRows);
    // Closed before the second child starts, so the two processes do not hold the same database
    // open.
    db().close();

    QByteArray second;
    QVERIFY2(runChild(0, &second), second.right(2000).constData());
    QVERIFY(second.contains(kDoneLine));

    QVERIFY(db().initialize(QStringLiteral("tessara_v113.db"), QFileInfo(cacheFile).absolutePath()));
    // Local rows are read from the child's database and server rows through the parent's own
    // sign-in, which is still valid because the server kept running.
    verifyAllArrivedOnce(QStringLiteral("crash"), kCrashRows);
    db().close();
}

// A cache an older program wrote (schema version 11, the clinical tables
// without the later constraints) whose rows the current layout refuses: it
// is set aside and the records with unsent work come back into a fresh one.
// They must be listed and pushed as records written by this program are.
void TestSyncEndToEnd::workBroughtBackFromAnOlderCacheArrivesInItsTime()
{
    if (!qEnvironmentVariableIsEmpty(kChildVariable))
        QSKIP("parent only");
    // Eight hours east of UTC: the older program wrote retry times in local
    // time without an offset.
    const tessara::test::ScopedTimeZone zone("TST-8");
    QuorServerProcess server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    Session session;
    QVERIFY(signInTo(server, session));

    const QString folder = AppSettings::instance().clientDatabaseFolder() + QStringLiteral("/servers/") +
                           normalizeServerId(session.serverId);
    QVERIFY(db().initialize(QStringLiteral("tessara_v113.db"), folder));
    // All migrations are registered but run only up to version 11, so the file looks like one that
    // later steps have never touched.
    for (const quordb::SchemaMigration& migration : quordb::buildMigrationList())
        QVERIFY(db().addMigration(migration.version, migration.apply, migration.description));
    QVERIFY(db().runMigrations(11));
    for (const QString& table : {QStringLiteral("patient_visibility"), QStringLiteral("patients")}) {
        // CREATE TABLE AS copies columns and rows but no primary key, unique rule, check or
        // default. That is what lets two patients named back-1 into the table below.
        QVERIFY(db().execute(QStringLiteral("CREATE TABLE old_%1 AS SELECT * FROM %1").arg(table)));
        QVERIFY(db().execute(QStringLiteral("DROP TABLE %1").arg(table)));
        QVERIFY(db().execute(QStringLiteral("ALTER TABLE old_%1 RENAME TO %1").arg(table)));
    }
    // Ada (back-1), active now, whose create failed once and is due again
    // since a minute; Bea (back-0), made offline in 2020; and a copy of
    // back-1 the server already has, which the rebuild refuses.
    const QString now = quordb::currentTimestamp();
    // With the defaults gone, a column left out here would be NULL, so flags and batch number are
    // written out. The one value :t fills created, updated and last activity.
    const QString patient = QStringLiteral(
        "INSERT INTO patients (id, external_id, first_name, last_name, gender, birth_date, created_by, created_by_id, "
        "created_at, updated_at, last_activity_at, notes, is_deleted, is_shared, sync_batch_id) VALUES (:id, :x, :n, "
        "'Lee', 'female', '1990-01-02', 'Admin', :uid, :t, :t, :t, '', 0, 0, 0)");
    // p2 gets no registry entry below, so it counts as having no unsent work, while p1 and p3 do.
    const QList<QStringList> rows{{"p1", "back-1", "Ada", now},
                                  {"p2", "back-1", "Bo", now},
                                  {"p3", "back-0", "Bea", "2020-06-01T09:00:00Z"}};
    for (const QStringList& row : rows) {
        QVERIFY(run(patient, {{QStringLiteral("id"), row.at(0)},
                              {QStringLiteral("x"), row.at(1)},
                              {QStringLiteral("n"), row.at(2)},
                              {QStringLiteral("uid"), session.uid},
                              {QStringLiteral("t"), row.at(3)}}));
    }
    // Qt writes a local time in this format without an offset. If it is 10:00 here, the text says
    // 09:59. Read as UTC that would be 17:59 local time, almost eight hours ahead instead of a
    // minute ago.
    const QString dueLocal = QDateTime::currentDateTime().addSecs(-60).toString(Qt::ISODate);
    // p1 carries one failed attempt and a due time, p3 neither. Together they cover both an entry
    // held back by its retry time and one that is free to go.
    QVERIFY(run(QStringLiteral("INSERT INTO sync_registry (local_id, entity_type, sync_status, owner_uid, "
                               "data_version, retry_count, next_retry_at) VALUES ('p1', 'patients', 'pending_create', "
                               ":uid, :v, 1, :due), ('p3', 'patients', 'pending_create', :uid, :v, 0, '')"),
                {{QStringLiteral("uid"), session.uid},
                 {QStringLiteral("v"), session.dataVersion},
                 {QStringLiteral("due"), dueLocal}}));
    db().close();
    // The stored data version equals the one passed to checkDataVersion() below, so the rebuild in
    // this test comes from the table layout and not from a changed server version.
    AppSettings::instance().setDataVersion(session.dataVersion, session.serverId);

    engine().setTiming(fastTiming());
    engine().setOnline(true);
    QVERIFY(engine().initializeServerCache(server.baseUrl(), session.serverId));
    installPatientPush();
    engine().checkDataVersion(session.dataVersion);
    QVERIFY(engine().isDataVersionVerified());
    // Three patients went in and two came out: p1 and p3 were carried over for their unsent work,
    // and the second back-1 was left behind.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patients")), 2);

    // The patient list shows the one active now before the one of 2020.
    bool ok = false;
    QStringList order;
    for (const PatientEntity& entity : PatientDao::instance().searchPage(0, 20, QString(), 0, &ok))
        order << entity.externalId();
    QVERIFY(ok);
    // back-1 was active today and back-0 in 2020, so the original activity times must survive the
    // rebuild. Stamping both with the time of the rebuild would lose this order. The extra
    // parentheses keep the macro from splitting the list at its comma.
    QCOMPARE(order, (QStringList{QStringLiteral("back-1"), QStringLiteral("back-0")}));

    // Both reach the server at once, the one due a minute ago too, not
    // eight hours late.
    QTRY_COMPARE_WITH_TIMEOUT(syncedCount(QStringLiteral("back")), qint64(2), 15000);
    // The ids must match as well: Ada's back-1 has to carry the id the server gave it, and neither
    // record may have been created twice during the rebuild and push.
    verifyAllArrivedOnce(QStringLiteral("back"), 2);
    engine().stop();
}

TESSARA_TEST_MAIN(TestSyncEndToEnd)
#include "test_sync_end_to_end.moc"
