// Server health, online state and the data-version gate of the engine,
// against a scripted loopback server and a real cache; the generation switch
// with its quarantine copy on the real file system.

#include "SyncFixture.h"

#include "network/RestRequest.h"
#include "support/TestMain.h"

#include <QJsonArray>

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace synctest;
using tessara::test::ManualClock;

namespace {

// Requests are counted by exact path, so these must match what the engine asks for; otherwise the
// "not asked again" checks would compare the wrong count.
const QString kHealthPath = QStringLiteral("/api/v1/system/health");
const QString kDataVersionPath = QStringLiteral("/api/v1/system/data-version");

// The HTTP status and the code in the body agree, so the reply is a failure whichever of the two
// is read.
ScriptedReply unhealthy()
{
    return ScriptedReply::json(503, R"({"code":503,"message":"Database unavailable"})");
}

// Gives full paths sorted by name. The names start with a timestamp, and a name sorts before the
// same name with a suffix, so an earlier snapshot comes first. A missing quarantine directory
// gives an empty list.
QStringList quarantineFolders()
{
    // The path is taken from the cache that is open now, so a cache must have been opened before
    // this is called.
    const QString base = QFileInfo(db().databasePath()).absolutePath() + QStringLiteral("/quarantine");
    QStringList folders;
    for (const QString& name : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        folders.append(base + QLatin1Char('/') + name);
    return folders;
}

// A missing or unparsable manifest gives an empty object, so the callers fail on a compared value
// instead of needing a check of their own.
QJsonObject readManifest(const QString& folder)
{
    QFile file(folder + QStringLiteral("/quarantine_manifest.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Rows of a table in a database file other than the open cache.
qint64 countInFile(const QString& path, const QString& sql)
{
    // Stays -1 when the file can't be opened or the query fails, which keeps a failure apart from
    // a true count of 0.
    qint64 n = -1;
    {
        // A named connection leaves the default one alone. The inner block ends the lifetime of
        // the handle and the query before removeDatabase(), because Qt warns about a connection
        // that is still in use when removed.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("inspect"));
        other.setDatabaseName(path);
        // Read-only also means that a missing file is not created, so a wrong path shows up as -1
        // and not as an empty database.
        other.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (other.open()) {
            QSqlQuery query(other);
            if (query.exec(sql) && query.next())
                n = query.value(0).toLongLong();
        }
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("inspect"));
    return n;
}

}  // namespace

// Qt Test runs the private slots in turn, with init() and cleanup() around each test and each data
// row. The tests share the engine behind engine(), so whatever a test changes in it has to be put
// back there. Time comes from a manual clock, while replies need the real event loop: the tests
// move the clock to make something due and then wait with QTRY macros for its effect.
class TestHealthDataVersion : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void offlineAfterThreeFailedHealthChecks();
    void successfulRequestClearsHealthFailures();
    void dataVersionPollIntervals();
    void acceptedVersionTravelsWithEveryRequest();
    void emptyServerVersionOnlyCallsBack();
    void conflictReplyForcesPoll();
    void mismatchQuarantinesOldWorkAndSwitches();
    void quarantineFolderNames_data();
    void quarantineFolderNames();
    void switchWaitsForTasksInFlight();
    void failedSwitchRetriesNoSoonerThan3s();
    void freeSpaceBoundary_data();
    void freeSpaceBoundary();
    void resetsWithinOneMillisecondKeepBothSnapshots();
    void duplicateImportRecovery_data();
    void duplicateImportRecovery();
    void dataVersionReplyAfterStopIsIgnored();
    void waitingCallbacksAreDroppedByInitializeAndStop();

private:
    // A failed QVERIFY in a helper marks the test as failed but returns only from the helper, so
    // the calling test goes on. The same holds for accept().
    void openCache() { QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId)); }
    // Hands the engine a version as if the server had answered, and expects it to be accepted
    // within the call. That works for an empty cache with no recorded version, or when the version
    // equals the recorded one. Called right after openCache(), it comes before any real answer.
    void accept(const QString& version)
    {
        engine().checkDataVersion(version);
        QVERIFY(engine().isDataVersionVerified());
        QVERIFY(!engine().isWritesBlocked());
    }
    // The clock must move first, because the pass decides by the current time what is due. Replies
    // arrive later, so callers wait for the result.
    void advanceAndRun(qint64 ms)
    {
        m_clock->advanceMs(ms);
        engine().triggerProcess();
    }

    // Held by pointer so that each test gets a new clock at the same start time.
    std::unique_ptr<ManualClock> m_clock;
    BackgroundServer m_server;
    // Catches pushes once install() is called. With respond unset a push stays unanswered and
    // counts as in flight, which several tests use to hold back a switch.
    FakeHandlers m_fakes;
    // Keys the accepted and pending versions in AppSettings. A new id for each test keeps versions
    // recorded by an earlier one out of the way.
    QString m_serverId;
};

void TestHealthDataVersion::init()
{
    // The 250 ms are not zero, so the millisecond part of a quarantine folder name is really
    // tested.
    m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2026, 5, 4), QTime(9, 30, 15, 250)));
    m_server = BackgroundServer();
    QVERIFY(m_server.start());
    // The base URL is read only after start() has succeeded, and openCache() later gives the same
    // one to the engine.
    RestBuilder::instance().initialize(m_server.baseUrl());
    RestBuilder::instance().setToken(QStringLiteral("tok"));
    signIn(kUid);
    engine().setTiming(QuorDBSyncManager::Timing());
    engine().setVolumeSpaceProbe({});
    // A test that failed while the engine was offline would otherwise pass that state on to the
    // next one.
    engine().setOnline(true);
    m_serverId = newServerId();
}

void TestHealthDataVersion::cleanup()
{
    // The engine stops before the probe, the fake replies and the clock are taken away, so no pass
    // runs halfway through the teardown.
    engine().stop();
    // The probe of freeSpaceBoundary() refers to a local variable that is gone by now, so it must
    // not stay installed.
    engine().setVolumeSpaceProbe({});
    m_fakes.respond = nullptr;
    m_clock.reset();
}

void TestHealthDataVersion::offlineAfterThreeFailedHealthChecks()
{
    // Every call fails: no other answer can report the server online.
    bool down = true;
    // This handler answers all paths, the data-version poll included. Setting only m_server.health
    // would let that poll succeed and clear the failure count.
    m_server.server().setHandler([&down](const RecordedRequest&) {
        return down ? unhealthy() : ScriptedReply::json(200, R"({"code":200})");
    });
    QSignalSpy changes(&engine(), &QuorDBSyncManager::onlineStatusChanged);
    openCache();

    QTRY_COMPARE(engine().healthFailureCount(), 1);
    QVERIFY(engine().isOnline());
    // No second check within 5 s, however often a pass runs.
    engine().triggerProcess();
    // The clock stands at 4999 ms after the first check here, and the single millisecond added
    // below makes the next one due: the interval is exactly 5000 ms.
    advanceAndRun(4999);
    // Real time, not clock time: a request sent by mistake needs a moment to reach the server
    // before its absence means anything.
    QTest::qWait(200);
    QCOMPARE(m_server.countOf(kHealthPath), 1);
    advanceAndRun(1);
    QTRY_COMPARE(engine().healthFailureCount(), 2);
    QVERIFY(engine().isOnline());
    QVERIFY(changes.isEmpty());
    advanceAndRun(5000);
    // The third failure in a row crosses the limit. The two before it left the engine online and
    // sent no signal.
    QTRY_VERIFY(!engine().isOnline());
    QCOMPARE(engine().healthFailureCount(), 3);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toBool(), false);

    // Further failures while offline change nothing.
    for (int i = 0; i < 3; ++i) {
        // Waiting for the server to see each check keeps the rounds apart, so three separate
        // failures really happen.
        const int before = m_server.countOf(kHealthPath);
        advanceAndRun(5000);
        QTRY_COMPARE(m_server.countOf(kHealthPath), before + 1);
    }
    // The server counts a request before the engine has handled the reply, so the last failure
    // gets time to arrive.
    QTest::qWait(100);
    // Six checks have failed by now, but the count stops at 3 once the engine is offline.
    QCOMPARE(engine().healthFailureCount(), 3);
    QCOMPARE(changes.count(), 1);

    // One good answer brings it back.
    down = false;
    advanceAndRun(5000);
    QTRY_VERIFY(engine().isOnline());
    QCOMPARE(engine().healthFailureCount(), 0);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(1).at(0).toBool(), true);
}

void TestHealthDataVersion::successfulRequestClearsHealthFailures()
{
    // Only the health path fails; other paths still answer normally, which the patient request
    // below depends on.
    m_server.health = [](const RecordedRequest&) { return unhealthy(); };
    QSignalSpy changes(&engine(), &QuorDBSyncManager::onlineStatusChanged);
    openCache();
    // Accepted before the first pass: no data-version answer comes between.
    accept(QStringLiteral("v1"));
    QTRY_COMPARE(engine().healthFailureCount(), 1);
    advanceAndRun(5000);
    QTRY_COMPARE(engine().healthFailureCount(), 2);

    // An ordinary request, not sent by the engine. Its success still counts as proof that the
    // server can be reached.
    std::unique_ptr<RestRequest> request(RestBuilder::instance().createRequest());
    QSignalSpy done(request.get(), &RestRequest::success);
    request->get(QStringLiteral("/api/v1/patients"));
    QTRY_COMPARE(done.count(), 1);
    QCOMPARE(engine().healthFailureCount(), 0);
    QVERIFY(engine().isOnline());
    QVERIFY(changes.isEmpty());
    // The count starts again from nothing.
    advanceAndRun(5000);
    // Had the two earlier failures been kept, this would be the third and the engine would go
    // offline.
    QTRY_COMPARE(engine().healthFailureCount(), 1);
    QVERIFY(engine().isOnline());
}

void TestHealthDataVersion::dataVersionPollIntervals()
{
    QSignalSpy readiness(&engine(), &QuorDBSyncManager::remoteReadinessChanged);
    openCache();
    // Opening a cache does not verify it. Nothing has been asked yet, because the event loop has
    // not run.
    QVERIFY(!engine().isDataVersionVerified());
    // The first pass asks; an empty cache without a recorded version takes
    // the server's version as it is.
    QTRY_VERIFY(engine().isDataVersionVerified());
    QCOMPARE(m_server.countOf(kDataVersionPath), 1);
    QCOMPARE(AppSettings::instance().dataVersion(m_serverId), QStringLiteral("v1"));
    // The version was taken over directly, without a switch, so no target version is left waiting.
    QVERIFY(AppSettings::instance().pendingDataVersion(m_serverId).isEmpty());
    QVERIFY(!readiness.isEmpty());

    // Accepted: asked again after 30 s.
    advanceAndRun(29000);
    QTest::qWait(200);
    QCOMPARE(m_server.countOf(kDataVersionPath), 1);
    advanceAndRun(1000);
    QTRY_COMPARE(m_server.countOf(kDataVersionPath), 2);
    // The next wait counts from the answer, so let it arrive first.
    QTRY_VERIFY(!engine().isDataVersionRequestInFlight());

    // An unusable answer blocks writes; asked again after 5 s.
    m_server.dataVersion.clear();
    // The full 30 s apply once more, because the answer before this one was accepted.
    advanceAndRun(30000);
    QTRY_COMPARE(m_server.countOf(kDataVersionPath), 3);
    QTRY_VERIFY(engine().isWritesBlocked());
    QVERIFY(!engine().isDataVersionVerified());
    // An unusable answer stops reads from the server as well as writes.
    QVERIFY(!engine().remoteReadsAllowed());
    advanceAndRun(4000);
    QTest::qWait(200);
    QCOMPARE(m_server.countOf(kDataVersionPath), 3);
    m_server.dataVersion = QStringLiteral("v1");
    // 4 s and 1 s make the 5 s retry. The server's version was restored first, so that this poll
    // finds it.
    advanceAndRun(1000);
    QTRY_COMPARE(m_server.countOf(kDataVersionPath), 4);
    QTRY_VERIFY(engine().isDataVersionVerified());
    QVERIFY(!engine().isWritesBlocked());
    QVERIFY(engine().remoteReadsAllowed());
}

void TestHealthDataVersion::acceptedVersionTravelsWithEveryRequest()
{
    // Stands for a header left by an earlier session. openCache() has to remove it, since no
    // version has been accepted for this server yet.
    RestBuilder::instance().setHeader(QStringLiteral("X-Data-Version"), QStringLiteral("left over"));
    openCache();
    QVERIFY(!RestBuilder::instance().headers().contains(QStringLiteral("X-Data-Version")));
    accept(QStringLiteral("v7"));
    QCOMPARE(RestBuilder::instance().headers().value(QStringLiteral("X-Data-Version")), QStringLiteral("v7"));

    m_server.server().clearRequests();
    // Runs a health check, so that the loop below sees a request of the engine itself next to the
    // ordinary one.
    advanceAndRun(5000);
    QTRY_COMPARE(m_server.countOf(kHealthPath), 1);
    std::unique_ptr<RestRequest> request(RestBuilder::instance().createRequest());
    QSignalSpy done(request.get(), &RestRequest::success);
    request->get(QStringLiteral("/api/v1/patients"));
    QTRY_COMPARE(done.count(), 1);
    for (const RecordedRequest& seen : m_server.server().requests())
        QCOMPARE(seen.header("X-Data-Version"), QByteArray("v7"));

    // Without this removal the next session would send a version it never accepted.
    engine().stop();
    QVERIFY(!RestBuilder::instance().headers().contains(QStringLiteral("X-Data-Version")));
}

void TestHealthDataVersion::emptyServerVersionOnlyCallsBack()
{
    openCache();
    accept(QStringLiteral("v1"));
    QSignalSpy readiness(&engine(), &QuorDBSyncManager::remoteReadinessChanged);
    QList<bool> called;
    // The callback runs before the call returns, with true because v1 was accepted earlier. An
    // empty version passed in here changes nothing, whereas an unusable reply to a poll blocks
    // writes.
    engine().checkDataVersion(QString(), [&called](bool accepted) { called.append(accepted); });
    QCOMPARE(called, QList<bool>{true});
    QCOMPARE(readiness.count(), 1);
    QVERIFY(engine().isDataVersionVerified());
    QCOMPARE(AppSettings::instance().dataVersion(m_serverId), QStringLiteral("v1"));
}

void TestHealthDataVersion::conflictReplyForcesPoll()
{
    openCache();
    accept(QStringLiteral("v1"));
    // Lets the first pass reach the server before the baseline is taken, so that a later poll can
    // only come from the conflict.
    QTRY_COMPARE(m_server.countOf(kHealthPath), 1);
    const int polls = m_server.countOf(kDataVersionPath);
    // Applies to the patient request; the data-version path still answers with v1, which ends the
    // block further down.
    m_server.other = [](const RecordedRequest&) {
        return ScriptedReply::json(409, R"({"code":40901,"message":"DATA_VERSION_CONFLICT"})");
    };

    std::unique_ptr<RestRequest> request(RestBuilder::instance().createRequest());
    QSignalSpy failed(request.get(), &RestRequest::failed);
    bool blockedOnFailure = false;
    // The state is read while the signal is being sent. By the time the test goes on, the forced
    // poll may already have lifted the block.
    connect(request.get(), &RestRequest::failed, this,
            [&blockedOnFailure] { blockedOnFailure = engine().isWritesBlocked(); });
    request->get(QStringLiteral("/api/v1/patients"));
    QTRY_COMPARE(failed.count(), 1);
    // The reported code is the one in the body, 40901, not the HTTP status 409.
    QCOMPARE(failed.at(0).at(0).toInt(), 40901);
    QVERIFY(blockedOnFailure);
    // The next poll was 30 s away; the conflict asks at once.
    QTRY_COMPARE(m_server.countOf(kDataVersionPath), polls + 1);
    // The poll returned the recorded version, so writes resume without a switch.
    QTRY_VERIFY(!engine().isWritesBlocked());
    QVERIFY(engine().isDataVersionVerified());
}

void TestHealthDataVersion::mismatchQuarantinesOldWorkAndSwitches()
{
    openCache();
    accept(QStringLiteral("v1"));
    m_fakes.install();
    // Each push fails at once. Nothing stays in flight to delay the switch, yet p1 remains
    // unsynced and has to be saved by the snapshot.
    m_fakes.respond = [](const FakeHandlers::Push& push) {
        push.completion(false, QStringLiteral("Server busy"), true, {});
    };
    QVERIFY(addPatient(QStringLiteral("p1")));
    QTRY_COMPARE(m_fakes.pushes.size(), 1);
    const QString databasePath = db().databasePath();
    QCOMPARE(QFileInfo(databasePath).fileName(), QStringLiteral("tessara_v113.db"));
    QSignalSpy reset(&engine(), &QuorDBSyncManager::databaseReset);

    // The server's data were replaced meanwhile.
    m_server.dataVersion = QStringLiteral("v2");
    // Taken before the clock moves, and equal to the time of the poll: 09:30:15.250 plus 30 s
    // gives 09:30:45.250 local time, which the folder name and the manifest show in UTC.
    const QDateTime switchTime = m_clock->now().addMSecs(30000);
    advanceAndRun(30000);
    QTRY_COMPARE(reset.count(), 1);

    // The checks from here on do not wait: when databaseReset is sent, the new cache, the versions
    // and the header must already be in place.
    QVERIFY(!engine().isWritesBlocked());
    QVERIFY(engine().isCacheReady());
    QCOMPARE(AppSettings::instance().dataVersion(m_serverId), QStringLiteral("v2"));
    QVERIFY(AppSettings::instance().pendingDataVersion(m_serverId).isEmpty());
    QCOMPARE(RestBuilder::instance().headers().value(QStringLiteral("X-Data-Version")), QStringLiteral("v2"));
    QCOMPARE(registry().dataVersion(), QStringLiteral("v2"));
    // The new cache takes over the path of the old one, so an unchanged path does not mean
    // unchanged data.
    QCOMPARE(db().databasePath(), databasePath);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patients")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sync_registry")), 0);

    // The old files wait for review in the quarantine folder.
    const QStringList folders = quarantineFolders();
    QCOMPARE(folders.size(), 1);
    const QString folder = folders.first();
    // The name carries the version the data belonged to, v1, not the one switched to.
    QCOMPARE(QFileInfo(folder).fileName(),
             switchTime.toUTC().toString(QStringLiteral("yyyyMMdd_HHmmss_zzz")) + QStringLiteral("_v1"));
    const QJsonObject manifest = readManifest(folder);
    // QJsonObject returns its keys sorted, so the expected list is alphabetical. A key added to
    // the manifest has to be added here too.
    QCOMPARE(manifest.keys(), (QStringList{"account", "automaticReplay", "dataVersion", "files", "quarantineDirectory",
                                           "quarantinedAt", "serverId", "sourceDatabase", "status", "totalBytes",
                                           "uid"}));
    QCOMPARE(manifest.value("account").toString(), QStringLiteral("doctor"));
    // The default is true, so a missing key fails the check instead of passing as false.
    QCOMPARE(manifest.value("automaticReplay").toBool(true), false);
    QCOMPARE(manifest.value("dataVersion").toString(), QStringLiteral("v1"));
    QCOMPARE(manifest.value("quarantineDirectory").toString(), folder);
    QCOMPARE(manifest.value("quarantinedAt").toString(), switchTime.toUTC().toString(Qt::ISODateWithMs));
    QCOMPARE(manifest.value("serverId").toString(), m_serverId);
    QCOMPARE(manifest.value("sourceDatabase").toString(), databasePath);
    QCOMPARE(manifest.value("status").toString(), QStringLiteral("requires_review"));
    QCOMPARE(manifest.value("uid").toInteger(), kUid);
    qint64 total = 0;
    QStringList names;
    // The sizes are compared with the copied files on disk. The number of files is left open,
    // because SQLite may or may not have companion files next to the database.
    for (const QJsonValue& entry : manifest.value("files").toArray()) {
        const QString name = entry.toObject().value("name").toString();
        names.append(name);
        QCOMPARE(entry.toObject().value("bytes").toInteger(), QFileInfo(folder + QLatin1Char('/') + name).size());
        total += entry.toObject().value("bytes").toInteger();
    }
    // value(0) gives an empty string for an empty list, so a manifest without files fails here
    // instead of asserting.
    QCOMPARE(names.value(0), QStringLiteral("tessara_v113.db"));
    QCOMPARE(manifest.value("totalBytes").toInteger(), total);
    // The unsynced patient is in the copy.
    QCOMPARE(countInFile(folder + QStringLiteral("/tessara_v113.db"),
                         QStringLiteral("SELECT COUNT(*) FROM sync_registry WHERE local_id = 'p1' AND sync_status = "
                                        "'pending_create'")),
             1);
}

// The version is first cut to eight characters and then filtered. "../../evil" becomes "../../ev"
// and then "ev"; filtering first would give "evil". "a/b\c:d-e" loses its ninth character and then
// the separators, which leaves "abcd-". If nothing remains, the name ends in "unknown".
void TestHealthDataVersion::quarantineFolderNames_data()
{
    QTest::addColumn<QString>("recorded");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("none recorded") << "" << "_unknown";
    QTest::newRow("long version") << "0123456789abcdef" << "_01234567";
    QTest::newRow("path characters") << "../../evil" << "_ev";
    QTest::newRow("mixed") << "a/b\\c:d-e" << "_abcd-";
    QTest::newRow("nothing usable") << "版本一二三" << "_unknown";
}

void TestHealthDataVersion::quarantineFolderNames()
{
    QFETCH(QString, recorded);
    QFETCH(QString, suffix);
    // Everything below happens before the event loop runs, so no reply of
    // the scripted server takes part.
    openCache();
    AppSettings::instance().setDataVersion(recorded, m_serverId);
    // Both places are set by hand because accept() would need a version to accept, and one row has
    // none.
    registry().setContext(kUid, recorded);
    // This row of local work makes the difference: an empty cache without a recorded version would
    // simply take v9, with no quarantine.
    QVERIFY(addPatient(QStringLiteral("p1")));
    QSignalSpy reset(&engine(), &QuorDBSyncManager::databaseReset);
    QList<bool> called;
    engine().checkDataVersion(QStringLiteral("v9"), [&called](bool accepted) { called.append(accepted); });
    QCOMPARE(reset.count(), 1);
    QCOMPARE(called, QList<bool>{true});

    const QStringList folders = quarantineFolders();
    QCOMPARE(folders.size(), 1);
    QVERIFY2(folders.first().endsWith(suffix), qPrintable(folders.first()));
    // The folder must lie directly under quarantine, so separators in the recorded version neither
    // add a level nor leave the directory.
    QCOMPARE(QFileInfo(folders.first()).absolutePath(),
             QFileInfo(db().databasePath()).absolutePath() + QStringLiteral("/quarantine"));
    // The manifest keeps the version whole, not cut or filtered as in the name. The "?" default
    // tells a missing key from an empty version.
    QCOMPARE(readManifest(folders.first()).value("dataVersion").toString(QStringLiteral("?")), recorded);
}

void TestHealthDataVersion::switchWaitsForTasksInFlight()
{
    openCache();
    accept(QStringLiteral("v1"));
    m_fakes.install();
    QVERIFY(addPatient(QStringLiteral("p1")));
    // No reply is set in the fakes, so this push stays in flight until the test completes it.
    QTRY_COMPARE(m_fakes.pushes.size(), 1);
    QSignalSpy reset(&engine(), &QuorDBSyncManager::databaseReset);

    m_server.dataVersion = QStringLiteral("v2");
    QList<bool> called;
    engine().checkDataVersion(QStringLiteral("v2"), [&called](bool accepted) { called.append(accepted); });
    QVERIFY(engine().isWritesBlocked());
    // The target is stored as pending while the switch waits; it becomes the accepted version only
    // after the reset.
    QCOMPARE(AppSettings::instance().pendingDataVersion(m_serverId), QStringLiteral("v2"));
    // Blocked: new local work is not pushed into the other generation.
    QVERIFY(addPatient(QStringLiteral("p2")));
    engine().triggerProcess();
    QTest::qWait(200);
    QCOMPARE(m_fakes.pushes.size(), 1);
    QCOMPARE(reset.count(), 0);
    QVERIFY(called.isEmpty());

    // Once the push has ended the next pass switches.
    const FakeHandlers::Push push = m_fakes.pushes.first();
    // The acknowledgement is built from the push's own type, local id and operation id, with 11 as
    // the remote id. Ending the push removes the last obstacle to the switch.
    push.completion(true, QString(), false, remoteIdAck(push.type, push.localId, push.operationId, 11));
    QTRY_COMPARE(reset.count(), 1);
    QCOMPARE(called, QList<bool>{true});
    QCOMPARE(AppSettings::instance().dataVersion(m_serverId), QStringLiteral("v2"));
}

void TestHealthDataVersion::failedSwitchRetriesNoSoonerThan3s()
{
    openCache();
    accept(QStringLiteral("v1"));
    QVERIFY(addPatient(QStringLiteral("p1")));
    QSignalSpy reset(&engine(), &QuorDBSyncManager::databaseReset);
    m_server.dataVersion = QStringLiteral("v2");
    // A result of -1 makes the engine refuse the snapshot, and without a snapshot it must not drop
    // the old cache.
    engine().setVolumeSpaceProbe([](const QString&) { return qint64(-1); });

    QList<bool> first;
    // Nothing is in flight, so the attempt is made and fails within this call.
    engine().checkDataVersion(QStringLiteral("v2"), [&first](bool accepted) { first.append(accepted); });
    // The snapshot was refused: the old cache is open again and still
    // blocked, and the waiting caller heard of the failure.
    QCOMPARE(first, QList<bool>{false});
    QCOMPARE(reset.count(), 0);
    QVERIFY(engine().isCacheReady());
    QVERIFY(engine().isWritesBlocked());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patients WHERE id = 'p1'")), 1);
    // The old version stays accepted and the new one stays pending, which lets a later pass try
    // again.
    QCOMPARE(AppSettings::instance().dataVersion(m_serverId), QStringLiteral("v1"));
    QCOMPARE(AppSettings::instance().pendingDataVersion(m_serverId), QStringLiteral("v2"));
    QVERIFY(quarantineFolders().isEmpty());

    // A second attempt right away does nothing and keeps the caller waiting.
    engine().setVolumeSpaceProbe({});
    QList<bool> second;
    engine().checkDataVersion(QStringLiteral("v2"), [&second](bool accepted) { second.append(accepted); });
    // processTasks() runs the pass directly, so its result can be checked without the event loop.
    engine().processTasks();
    QVERIFY(second.isEmpty());
    QCOMPARE(reset.count(), 0);
    m_clock->advanceMs(2999);
    engine().processTasks();
    QVERIFY(second.isEmpty());

    // 2999 ms and 1 ms make the 3000 ms pause, counted from the failed attempt. The second caller
    // hears only now.
    m_clock->advanceMs(1);
    engine().processTasks();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(second, QList<bool>{true});
    QVERIFY(!engine().isWritesBlocked());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patients")), 0);
}

void TestHealthDataVersion::freeSpaceBoundary_data()
{
    QTest::addColumn<qint64>("shortBy");
    QTest::addColumn<bool>("switched");
    QTest::newRow("exactly enough") << qint64(0) << true;
    QTest::newRow("one byte short") << qint64(1) << false;
}

void TestHealthDataVersion::freeSpaceBoundary()
{
    QFETCH(qint64, shortBy);
    QFETCH(bool, switched);
    openCache();
    accept(QStringLiteral("v1"));
    QVERIFY(addPatient(QStringLiteral("p1")));
    QString inspected;
    // The sizes are added up when the engine asks, not beforehand, because the companion files can
    // grow, shrink or vanish when the database is closed. A missing file counts as 0 bytes.
    engine().setVolumeSpaceProbe([&inspected, shortBy](const QString& folder) {
        inspected = folder;
        qint64 total = 0;
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            total += QFileInfo(folder + QStringLiteral("/tessara_v113.db") + suffix).size();
        // The engine needs the size of the files plus 16 MiB, that is 16,777,216 bytes. Exactly
        // that much is enough, and one byte less is refused.
        return total + 16 * 1024 * 1024 - shortBy;
    });
    QSignalSpy reset(&engine(), &QuorDBSyncManager::databaseReset);
    const QString folder = QFileInfo(db().databasePath()).absolutePath();
    // The message is expected only in the failing row, since Qt Test also fails a test when an
    // expected message never comes.
    if (!switched)
        QTest::ignoreMessage(QtCriticalMsg, "resetDatabase: refusing to reset because quarantine snapshot failed");
    engine().checkDataVersion(QStringLiteral("v2"));

    QCOMPARE(inspected, folder);
    QCOMPARE(reset.count(), switched ? 1 : 0);
    QCOMPARE(quarantineFolders().size(), switched ? 1 : 0);
    QVERIFY(engine().isCacheReady());
    QCOMPARE(engine().isWritesBlocked(), !switched);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patients WHERE id = 'p1'")), switched ? 0 : 1);
}

void TestHealthDataVersion::resetsWithinOneMillisecondKeepBothSnapshots()
{
    openCache();
    accept(QStringLiteral("v1"));
    QVERIFY(addPatient(QStringLiteral("first")));
    QVERIFY(engine().resetDatabase());
    // resetDatabase() is called directly here, outside a version switch, so the test sets the
    // context again before adding new work.
    registry().setContext(kUid, QStringLiteral("v1"));
    QVERIFY(addPatient(QStringLiteral("second")));
    QVERIFY(engine().resetDatabase());

    const QStringList folders = quarantineFolders();
    QCOMPARE(folders.size(), 2);
    // The clock has not moved, so both snapshots would get the same name. The second one gets "_2"
    // and does not overwrite the first.
    QCOMPARE(folders.at(1), folders.at(0) + QStringLiteral("_2"));
    QCOMPARE(countInFile(folders.at(0) + QStringLiteral("/tessara_v113.db"),
                         QStringLiteral("SELECT COUNT(*) FROM patients WHERE id = 'first'")),
             1);
    QCOMPARE(countInFile(folders.at(1) + QStringLiteral("/tessara_v113.db"),
                         QStringLiteral("SELECT COUNT(*) FROM patients WHERE id = 'second'")),
             1);
}

void TestHealthDataVersion::duplicateImportRecovery_data()
{
    QTest::addColumn<QByteArray>("capabilities");
    QTest::addColumn<bool>("requeued");
    QTest::newRow("server accepts repeated imports") << QByteArray(R"(["mediaRepeatedImportsV1"])") << true;
    QTest::newRow("older server") << QByteArray(R"(["somethingElse"])") << false;
}

void TestHealthDataVersion::duplicateImportRecovery()
{
    QFETCH(QByteArray, capabilities);
    QFETCH(bool, requeued);
    // The capabilities are captured by value and inserted into the reply as raw JSON. Other paths
    // get an empty data object.
    m_server.other = [capabilities](const RecordedRequest& request) {
        if (request.path() == QLatin1String("/api/v1/system/version"))
            return ScriptedReply::json(200, R"({"code":200,"data":{"capabilities":)" + capabilities + "}}");
        return ScriptedReply::json(200, R"({"code":200,"data":{}})");
    };
    openCache();
    accept(QStringLiteral("v1"));
    m_fakes.install();
    QVERIFY(addPatient(QStringLiteral("P0")));
    // The patient and the exam count as synced, so the exam item is the only row left whose push
    // matters here.
    QVERIFY(markSynced(QStringLiteral("patients"), QStringLiteral("P0"), 100));
    QVERIFY(addExam(QStringLiteral("E0"), QStringLiteral("P0")));
    QVERIFY(markSynced(QStringLiteral("exams"), QStringLiteral("E0"), 200));
    QVERIFY(addExamItem(QStringLiteral("i1"), QStringLiteral("E0")));
    // The server refused the create: it had linked the uploaded file already.
    QVERIFY(setRegistry(QStringLiteral("exam_items"), QStringLiteral("i1"),
                        QStringLiteral("sync_status = 'error', previous_status = 'pending_create', pending_media_id = "
                                       "55, request_payload = '{\"id\":\"i1\"}', request_status = "
                                       "'pending_create', error_message = 'Conflict'")));

    QTRY_COMPARE(m_server.countOf(QStringLiteral("/api/v1/system/version")), 1);
    if (requeued) {
        QTRY_COMPARE(m_fakes.countFor(QStringLiteral("exam_items"), QStringLiteral("i1")), 1);
        const SyncRegistryRecord row = registry().entry(QStringLiteral("exam_items"), QStringLiteral("i1"));
        // The mark in the stored payload records that this recovery was tried for the row.
        QVERIFY(row.requestPayload.contains(QStringLiteral("duplicate_import_recovery_attempted")));
        // The upload already made is used again: the repeated create still carries media id 55.
        QCOMPARE(m_fakes.pushes.last().pendingMediaId, 55);
    } else {
        // Without the capability the row must stay in error. The wait gives a push sent by mistake
        // time to appear.
        QTest::qWait(300);
        QCOMPARE(registry().syncStatus(QStringLiteral("exam_items"), QStringLiteral("i1")), QStringLiteral("error"));
        QCOMPARE(m_fakes.countFor(QStringLiteral("exam_items"), QStringLiteral("i1")), 0);
    }
    // Not asked again within 30 s.
    advanceAndRun(29000);
    QTest::qWait(200);
    QCOMPARE(m_server.countOf(QStringLiteral("/api/v1/system/version")), 1);
}

void TestHealthDataVersion::dataVersionReplyAfterStopIsIgnored()
{
    openCache();
    m_server.dataVersion = QStringLiteral("v5");
    bool stopped = false;
    // The server answers only after the user signed out.
    m_server.server().setHandler([&](const RecordedRequest& request) {
        // The engine is stopped while its own request is being answered, so the reply is bound to
        // arrive after stop(). The flag makes this happen once.
        if (request.path() == kDataVersionPath && !stopped) {
            stopped = true;
            engine().stop();
        }
        return ScriptedReply::json(200, R"({"code":200,"data":{"dataVersion":"v5"}})");
    });
    QVERIFY(engine().requestDataVersion(true));
    QTRY_VERIFY(stopped);
    // Gives the late reply time to arrive, as the checks below prove nothing before that.
    QTest::qWait(200);
    QVERIFY(AppSettings::instance().dataVersion(m_serverId).isEmpty());
    QVERIFY(!RestBuilder::instance().headers().contains(QStringLiteral("X-Data-Version")));
    QVERIFY(!engine().isDataVersionVerified());
}

void TestHealthDataVersion::waitingCallbacksAreDroppedByInitializeAndStop()
{
    openCache();
    accept(QStringLiteral("v1"));
    m_fakes.install();
    QList<bool> called;
    // The word selects the branch and also appears in the patient id and in the expected warning.
    for (const char* word : {"initialize", "stop"}) {
        QVERIFY(addPatient(QStringLiteral("p-") + QLatin1String(word)));
        // Without a push in flight the switch would run inside checkDataVersion() and no callback
        // would be left waiting.
        QTRY_VERIFY(engine().inFlightCount() > 0);
        engine().checkDataVersion(QStringLiteral("v2"), [&called](bool accepted) { called.append(accepted); });
        QVERIFY(engine().isWritesBlocked());
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QStringLiteral("pending data-version callbacks dropped on %1: 1")
                                            .arg(QLatin1String(word))));
        if (QLatin1String(word) == QLatin1String("initialize")) {
            openCache();
            // Opening the cache again also ends the block and forgets the pushes in flight. The
            // recorded version is still v1, so it can be accepted again for the second round.
            QVERIFY(!engine().isWritesBlocked());
            QCOMPARE(engine().inFlightCount(), 0);
            accept(QStringLiteral("v1"));
        } else {
            engine().stop();
        }
    }
    QTest::qWait(200);
    // Dropped means not called at all, not even with false; the lambda refers to a local list, so
    // a later call would outlive it.
    QVERIFY(called.isEmpty());
}

TESSARA_TEST_MAIN(TestHealthDataVersion)
#include "test_health_data_version.moc"
