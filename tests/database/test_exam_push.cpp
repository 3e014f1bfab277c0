// The exam and exam item pushes against the real local server: the exam's
// create, update and delete, and the chain of an item's create (capability
// check, render source, upload, bind, acknowledgement) with the faults the
// server can answer with. The tests play the engine's part (see
// ExamPushFixture.h).

#include "ExamPushFixture.h"

#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

using namespace exampush;
using tessara::test::QuorServerProcess;

namespace {

// Names the entity type throughout the test: it selects the registry row as well as the sync
// handler. The trigger in renderSourceIdentityNotStoredIsRetryable spells 'exam_items' out in its
// SQL, so a change to kItems has to be made there too.
const QString kExams = QStringLiteral("exams");
const QString kItems = QStringLiteral("exam_items");

// Stores a new item with a full set of values and returns its id, or an empty string when
// createWithSync() fails. The file is a path relative to the cache root. The name sent to the
// server is its last part, so "<exam>/Image/left-upper.jpg" becomes "left-upper.jpg".
// itemIsUploadedBoundAndSynced compares the server's record with the literals set here, so the two
// have to change together.
QString createMediaItem(const QString& examId, const QString& file, const QString& sourceType = QStringLiteral("captured"))
{
    ExamItemEntity item;
    item.setExamId(examId);
    item.setItemLocalPath(file);
    item.setName(QFileInfo(file).fileName());
    item.setEyelid(QStringLiteral("U"));
    item.setOculus(QStringLiteral("OS"));
    item.setTbutCreatedAt(QStringLiteral("2024-05-01T10:20:31.000+08:00"));
    item.setTbut(7);
    item.setDropoutGrade(2);
    item.setImageMode(QStringLiteral("IR"));
    item.setSourceType(sourceType);
    item.setEstimatedDropoutPercent(35);
    return ExamItemDao::instance().createWithSync(item) ? item.id() : QString();
}

}  // namespace

// Qt Test runs init() and cleanup() around every test function and around every row of a
// data-driven one, so a test starts with an empty local cache. The servers outlive the tests, and
// what one test creates there is still present for the next. For this reason tests sharing a
// server use different patient numbers, and the exact counts they check are taken below their own
// patient or exam.
class TestExamPush : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void examCreateSendsOperationIdAndStoresServerId();
    void examRefusals_data();
    void examRefusals();
    void examReplyAfterOperationReplacedIsSuperseded();
    void itemIsUploadedBoundAndSynced();
    void itemWithoutCapabilityStaysPending();
    void sequenceConflictIsRetriedAndRestartBindsRecordedFile();
    void otherSourceTypeLeavesOneServerRecord();
    void renderSourceIsUploadedFirst();
    void renderSourceIdentityNotStoredIsRetryable();
    void itemUpdateSendsGradeUnlessRendered_data();
    void itemUpdateSendsGradeUnlessRendered();
    void itemDeleteOutcomes_data();
    void itemDeleteOutcomes();
    void fileOutsideCacheRootIsNeverUploaded();
    void repliesReachTheInfoLogWithoutClinicalText();

private:
    bool startExtra(QuorServerProcess& server, const QString& key, const QString& value,
                    const QString& key2 = QString(), const QString& value2 = QString());
    bool switchTo(QuorServerProcess& server);

    // Started once in initTestCase(); init() points the client back to it before each test.
    QuorServerProcess m_server;
    // Kept from the single sign-in to m_server, so that init() can return to that server without
    // signing in again.
    QString m_token;
    // Holds the test's cache database. It has to live until the database is closed, since its
    // destructor removes the directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The three servers from here on are started by the test that needs them, because their media
    // settings differ from those of m_server. This one does not report the source type capability.
    QuorServerProcess m_plain;
    // Answers the first four binds of an exam with a sequence conflict.
    QuorServerProcess m_conflicts;
    // Reports the source type capability but does not keep the source type it is sent.
    QuorServerProcess m_lying;
};

void TestExamPush::initTestCase()
{
    // A failure here makes Qt Test skip all test functions, so the server's own output is put into
    // the message; otherwise the reason for a failed start would be lost.
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString() + QLatin1Char('\n') + m_server.output()));
    m_token = signIn(m_server);
    QVERIFY(!m_token.isEmpty());
}

void TestExamPush::cleanupTestCase()
{
    // Takes the token out of the shared request builder before the servers that issued tokens go
    // away.
    RestBuilder::instance().setToken(QString());
    m_server.stop();
    m_plain.stop();
    m_conflicts.stop();
    m_lying.stop();
}

// The order matters: the directory comes first because the database is opened in it, then the
// registry context, then the server. The last step also undoes switchTo(), which leaves the client
// signed in to another server.
void TestExamPush::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(cachefixture::openMigratedCache(m_dir->path()));
    setContext();
    QVERIFY(useServer(m_server.baseUrl(), m_token));
}

void TestExamPush::cleanup()
{
    // The sequence conflict test installs a scheduler that holds a reference to one of its local
    // variables. Left in place, it would write to a dead list as soon as a later test's bind was
    // retried.
    ExamItemDao::instance().setRetryScheduler({});
    // Closed before m_dir is reset, because the database file lies in that directory and some
    // platforms refuse to delete an open file.
    db().close();
    SyncRegistryStore::instance().setContext(0, QString());
    m_dir.reset();
}

// Starts a server with one or two settings of its "media" section, or reports success at once if
// it is already running. In that case the settings passed are ignored, so a QuorServerProcess
// member serves one configuration for the whole run, and another configuration needs another
// member.
bool TestExamPush::startExtra(QuorServerProcess& server, const QString& key, const QString& value,
                              const QString& key2, const QString& value2)
{
    if (server.isRunning())
        return true;
    // Set before start(), while the process does not exist yet.
    server.setConfigValue(QStringLiteral("media"), key, value);
    if (!key2.isEmpty())
        server.setConfigValue(QStringLiteral("media"), key2, value2);
    if (!server.start()) {
        // QVERIFY cannot be used here: on failure it expands to a plain return, which a function
        // returning bool does not accept. The reason is logged, and the caller's QVERIFY fails on
        // the false.
        qWarning() << server.errorString() << server.output();
        return false;
    }
    return true;
}

// Signs in to the given server and tells whether a token came back. The token is not kept, because
// init() restores m_server and m_token for the next test.
bool TestExamPush::switchTo(QuorServerProcess& server)
{
    return !signIn(server).isEmpty();
}

void TestExamPush::examCreateSendsOperationIdAndStoresServerId()
{
    const QString patientId = serverPatient(QStringLiteral("E-1"));
    QVERIFY(!patientId.isEmpty());
    ExamEntity exam;
    exam.setPatientId(patientId);
    exam.setDevice(QStringLiteral("TS-1"));
    exam.setDiagnosis(QStringLiteral("MGD"));
    QVERIFY(ExamDao::instance().createWithSync(exam));
    QVERIFY(freeze(kExams, exam.id()));
    // Read after the freeze and before the push, since the test needs the same id again for the
    // repeated create further down.
    const QString operationId = registryRow(kExams, exam.id()).operationId;
    QVERIFY(!operationId.isEmpty());

    const PushOutcome created = push(kExams, exam.id(), QuorDBSyncOperation::Create);
    QVERIFY2(created.success, qPrintable(created.message));
    // Counts how often the handler reported back, not the requests it made. More than one report
    // for one operation would let the engine settle the row twice.
    QCOMPARE(created.calls, 1);
    QVERIFY(created.acknowledgement.apply);
    // push() delivers the outcome and this step applies it to the registry, so the server id and
    // the "synced" status are checked after it.
    QVERIFY(acknowledge(kExams, exam.id(), created));
    const SyncRegistryRecord row = registryRow(kExams, exam.id());
    QVERIFY(row.remoteId > 0);
    QCOMPARE(row.syncStatus, QStringLiteral("synced"));

    const qint64 patientRemote = registryRow(QStringLiteral("patients"), patientId).remoteId;
    const QJsonObject listed = call(RestApi::listPatientExams(patientRemote, 1, 50));
    const QJsonArray exams = listed.value(QStringLiteral("data")).toObject().value(QStringLiteral("items")).toArray();
    // Exactly one is a fair expectation because the patient was made for this test.
    QCOMPARE(exams.size(), 1);
    const QJsonObject server = exams.at(0).toObject();
    QCOMPARE(server.value(QStringLiteral("id")).toInteger(), row.remoteId);
    QCOMPARE(server.value(QStringLiteral("device")).toString(), QStringLiteral("TS-1"));
    // Without an exam date the creation time was sent.
    QVERIFY(!server.value(QStringLiteral("examDate")).toString().isEmpty());

    // The create carried the operation id: sent again with it, the server
    // answers with the same exam instead of making a second one.
    const QJsonObject repeated = call(RestApi::createPatientExam(patientRemote, QStringLiteral("TS-1"),
                                                                 QStringLiteral("MGD"), operationId, QString()));
    QCOMPARE(repeated.value(QStringLiteral("data")).toObject().value(QStringLiteral("id")).toInteger(), row.remoteId);
    const QJsonObject relisted = call(RestApi::listPatientExams(patientRemote, 1, 50));
    QCOMPARE(relisted.value(QStringLiteral("data")).toObject().value(QStringLiteral("items")).toArray().size(), 1);
}

// The operation column holds the numeric value that examRefusals() casts to QuorDBSyncOperation: 3
// takes the delete path there and 2 the update path.
void TestExamPush::examRefusals_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("success");
    QTest::addColumn<bool>("retryable");
    QTest::addColumn<QString>("message");
    // The server no longer has the exam: a delete is done, an update is
    // refused for good.
    QTest::newRow("delete of a missing exam") << 3 << true << false << QString();
    QTest::newRow("update of a missing exam") << 2 << false << false << QStringLiteral("Exam not found");
}

void TestExamPush::examRefusals()
{
    QFETCH(int, operation);
    QFETCH(bool, success);
    QFETCH(bool, retryable);
    QFETCH(QString, message);
    // The operation is part of the patient number because both rows run against the same server:
    // they use "E-2-3" and "E-2-2".
    const QString patientId = serverPatient(QStringLiteral("E-2-%1").arg(operation));
    const QString examId = createExam(patientId);
    QVERIFY(!examId.isEmpty());
    // Marks the exam as synced under a server id that the server has no exam for. Locally it looks
    // like a known exam, so the change below leads to a request, and the server answers that it is
    // missing.
    QVERIFY(markSynced(kExams, examId, 987654));
    if (operation == 3) {
        QVERIFY(ExamDao::instance().deleteWithSync(examId));
    } else {
        ExamEntity exam = ExamDao::instance().findById(examId);
        exam.setDiagnosis(QStringLiteral("changed"));
        QVERIFY(ExamDao::instance().updateWithSync(exam));
    }
    const PushOutcome outcome = push(kExams, examId, QuorDBSyncOperation(operation));
    QCOMPARE(outcome.calls, 1);
    QCOMPARE(outcome.success, success);
    QCOMPARE(outcome.retryable, retryable);
    // Looks for part of the text, ignoring case. A null expected message is contained in any
    // string, so the delete row accepts whatever message comes with the success.
    QVERIFY2(outcome.message.contains(message, Qt::CaseInsensitive), qPrintable(outcome.message));
}

// Calls the sync handler directly instead of using push(), because the registry context has to
// change between sending the request and receiving its reply. The late reply must then be reported
// as a final failure and must not write a server id to the row.
void TestExamPush::examReplyAfterOperationReplacedIsSuperseded()
{
    const QString patientId = serverPatient(QStringLiteral("E-3"));
    const QString examId = createExam(patientId);
    QVERIFY(freeze(kExams, examId));
    // Puts the row into the state it has while a request is out, which the direct handler call
    // does not get from push().
    SyncRegistryStore::instance().markSyncing(kExams, examId);
    const SyncRegistryRecord row = registryRow(kExams, examId);
    // Shared with the callback, so that a reply arriving after the wait below has timed out and
    // the test has returned still writes to a live object.
    auto outcome = std::make_shared<PushOutcome>();
    QuorDBSyncManager::instance().syncHandler(kExams)(
        examId, QuorDBSyncOperation::Create, 0, row.operationId,
        [outcome](bool success, const QString& message, bool retryable, const QuorDBSyncAcknowledgement& ack) {
            ++outcome->calls;
            outcome->done = true;
            outcome->success = success;
            outcome->message = message;
            outcome->retryable = retryable;
            outcome->acknowledgement = ack;
        });
    // The cache changes hands while the request is out.
    SyncRegistryStore::instance().setContext(kOwner, QStringLiteral("v2"));
    // The wait runs the event loop, which is what lets the reply arrive at all. The context change
    // above comes before it and therefore ahead of the reply.
    QVERIFY(QTest::qWaitFor([outcome] { return outcome->done; }, 20000));
    // Back to the context the row was created under, so that the registry lookup at the end reads
    // the original row.
    setContext();
    QCOMPARE(outcome->success, false);
    QCOMPARE(outcome->message, QStringLiteral("Request superseded"));
    QCOMPARE(outcome->retryable, false);
    QCOMPARE(registryRow(kExams, examId).remoteId, 0);
}

// Follows one item through the whole chain and checks the state at both stops: after the push the
// uploaded file's id waits in pendingMediaId, and after the acknowledgement it has moved to the
// item's remoteFileId while pendingMediaId is back to 0.
void TestExamPush::itemIsUploadedBoundAndSynced()
{
    const QString examId = pushedExam(serverPatient(QStringLiteral("I-1")));
    QVERIFY(!examId.isEmpty());
    const QString file = cacheFile(examId + QStringLiteral("/Image/left-upper.jpg"), 20000);
    const QString itemId = createMediaItem(examId, file);
    QVERIFY(!itemId.isEmpty());

    const PushOutcome created = push(kItems, itemId, QuorDBSyncOperation::Create);
    QVERIFY2(created.success, qPrintable(created.message));
    QCOMPARE(created.calls, 1);
    // Has to be read before acknowledge(), which clears the column; the checks on the server's
    // record and on the stored item need the value.
    const qint64 fileId = registryRow(kItems, itemId).pendingMediaId;
    QVERIFY(fileId > 0);
    // The DAO remembers which server confirmed the capability by its base URL, so an answer from
    // one server does not count for another.
    QCOMPARE(ExamItemDao::instance().capabilityBaseUrl(), m_server.baseUrl());

    // Created after the push, so the single signal expected at the end is the one from the
    // acknowledgement.
    QSignalSpy updated(&ExamItemDao::instance(), &quordb::QuorDBDaoBase::entityUpdated);
    QVERIFY(acknowledge(kItems, itemId, created));
    const SyncRegistryRecord row = registryRow(kItems, itemId);
    QCOMPARE(row.syncStatus, QStringLiteral("synced"));
    QVERIFY(row.remoteId > 0);
    QCOMPARE(row.pendingMediaId, 0);

    const QJsonArray media = serverMedia(registryRow(kExams, examId).remoteId);
    QCOMPARE(media.size(), 1);
    const QJsonObject record = media.at(0).toObject();
    QCOMPARE(record.value(QStringLiteral("id")).toInteger(), row.remoteId);
    QCOMPARE(record.value(QStringLiteral("fileId")).toInteger(), fileId);
    // The body mapped the item's values the server's way.
    QCOMPARE(record.value(QStringLiteral("direction")).toString(), QStringLiteral("up"));
    // The other mappings from createMediaItem(): eyelid "U" arrives as "up", "OS" as "os", image
    // mode "IR" as "meibo", and dropout grade 2 as degree 2.
    QCOMPARE(record.value(QStringLiteral("oculus")).toString(), QStringLiteral("os"));
    QCOMPARE(record.value(QStringLiteral("imageMode")).toString(), QStringLiteral("meibo"));
    QCOMPARE(record.value(QStringLiteral("sourceType")).toString(), QStringLiteral("captured"));
    QCOMPARE(record.value(QStringLiteral("degree")).toInt(), 2);
    QCOMPARE(record.value(QStringLiteral("tbutDuration")).toInt(), 7);
    QCOMPARE(record.value(QStringLiteral("estimatedDropoutPercent")).toInt(), 35);
    QCOMPARE(record.value(QStringLiteral("name")).toString(), QStringLiteral("left-upper.jpg"));

    const ExamItemEntity stored = ExamItemDao::instance().findById(itemId);
    QCOMPARE(stored.remoteFileId(), fileId);
    // The item's URL is the storage path as the server has it, so both sides name the same file.
    QCOMPARE(stored.itemUrl(), record.value(QStringLiteral("storagePath")).toString());
    QVERIFY(!stored.itemUrl().isEmpty());
    QCOMPARE(updated.size(), 1);
}

void TestExamPush::itemWithoutCapabilityStaysPending()
{
    QVERIFY(startExtra(m_plain, QStringLiteral("source_type_capability"), QStringLiteral("false")));
    QVERIFY(switchTo(m_plain));
    const QString examId = pushedExam(serverPatient(QStringLiteral("P-1")));
    QVERIFY(!examId.isEmpty());
    const QString itemId = createMediaItem(examId, cacheFile(examId + QStringLiteral("/Image/a.jpg")));

    const PushOutcome outcome = push(kItems, itemId, QuorDBSyncOperation::Create);
    QCOMPARE(outcome.calls, 1);
    QCOMPARE(outcome.success, false);
    // The engine retries exactly this text without counting it.
    QCOMPARE(outcome.message, QStringLiteral("media source capability unavailable"));
    QCOMPARE(outcome.retryable, true);
    // Nothing was uploaded or bound.
    QCOMPARE(registryRow(kItems, itemId).pendingMediaId, 0);
    QCOMPARE(serverMedia(registryRow(kExams, examId).remoteId).size(), 0);
    // A server that lacks the capability must not be remembered as having it; otherwise the next
    // item would go past the check.
    QVERIFY(ExamItemDao::instance().capabilityBaseUrl() != m_plain.baseUrl());
}

// Checks the two halves of conflict handling. Within one push the bind is repeated with growing
// delays until the attempts run out. In a later push the file recorded in pendingMediaId is bound
// without being uploaded again.
void TestExamPush::sequenceConflictIsRetriedAndRestartBindsRecordedFile()
{
    // Every exam's first four binds are answered with the conflict.
    QVERIFY(startExtra(m_conflicts, QStringLiteral("sequence_conflicts"), QStringLiteral("4")));
    QVERIFY(switchTo(m_conflicts));
    QList<int> delays;
    // Records the delay asked for and runs the action on the next turn of the event loop, so the
    // test sees the real steps without waiting 200 + 400 + 600 = 1200 ms. The reference to delays
    // is valid until cleanup() removes the scheduler.
    ExamItemDao::instance().setRetryScheduler([&delays](int delay, std::function<void()> action) {
        delays.append(delay);
        QTimer::singleShot(0, std::move(action));
    });
    const QString examId = pushedExam(serverPatient(QStringLiteral("S-1")));
    QVERIFY(!examId.isEmpty());
    const QString file = cacheFile(examId + QStringLiteral("/Image/seq.jpg"));
    const QString itemId = createMediaItem(examId, file);

    const PushOutcome first = push(kItems, itemId, QuorDBSyncOperation::Create);
    QCOMPARE(first.calls, 1);
    // Three delays mean four binds: the first one, then one after each delay. That uses up the
    // four conflicts the server was set to give, so the fifth bind, made by the second push, goes
    // through.
    QCOMPARE(delays, (QList<int>{200, 400, 600}));
    // The fourth conflicting answer is final; the uploaded file is kept.
    QCOMPARE(first.success, false);
    QCOMPARE(first.retryable, false);
    QVERIFY2(first.message.contains(QLatin1String("sequence_number")), qPrintable(first.message));
    const qint64 fileId = registryRow(kItems, itemId).pendingMediaId;
    QVERIFY(fileId > 0);

    // The program stops here and starts again; the row is handed out once
    // more. Its file is gone from disk, so only a bind of the recorded file
    // can succeed.
    db().close();
    QVERIFY(cachefixture::openMigratedCache(m_dir->path()));
    QCOMPARE(registryRow(kItems, itemId).pendingMediaId, fileId);
    // The final failure took the row out of the queue. Setting it back to pending_create makes the
    // push below a create again, while pendingMediaId keeps the uploaded file.
    QVERIFY(setRegistry(kItems, itemId, QStringLiteral("sync_status = 'pending_create', previous_status = ''")));
    QVERIFY(QFile::remove(AppSettings::instance().cacheRootPath() + QLatin1Char('/') + file));
    // The scheduler is still installed and appends to this same list, so emptying it lets the
    // later check show that the second push needed no retry.
    delays.clear();

    const PushOutcome again = push(kItems, itemId, QuorDBSyncOperation::Create);
    QVERIFY2(again.success, qPrintable(again.message));
    QVERIFY(delays.isEmpty());
    QVERIFY(acknowledge(kItems, itemId, again));
    const SyncRegistryRecord row = registryRow(kItems, itemId);
    QCOMPARE(row.syncStatus, QStringLiteral("synced"));
    QCOMPARE(row.pendingMediaId, 0);
    const QJsonArray media = serverMedia(registryRow(kExams, examId).remoteId);
    QCOMPARE(media.size(), 1);
    // The same file id as before the restart shows that the first upload was bound and no second
    // one took its place.
    QCOMPARE(media.at(0).toObject().value(QStringLiteral("fileId")).toInteger(), fileId);
    // No storage path was kept from an upload: the bind reply's is taken.
    const ExamItemEntity stored = ExamItemDao::instance().findById(itemId);
    QCOMPARE(stored.itemUrl(), media.at(0).toObject().value(QStringLiteral("storagePath")).toString());
    QCOMPARE(stored.remoteFileId(), fileId);
}

void TestExamPush::otherSourceTypeLeavesOneServerRecord()
{
    // A server that reports the capability but records every source type
    // as "unknown".
    QVERIFY(startExtra(m_lying, QStringLiteral("source_type_capability"), QStringLiteral("true"),
                       QStringLiteral("keep_source_type"), QStringLiteral("false")));
    QVERIFY(switchTo(m_lying));
    const QString examId = pushedExam(serverPatient(QStringLiteral("L-1")));
    QVERIFY(!examId.isEmpty());
    const QString itemId = createMediaItem(examId, cacheFile(examId + QStringLiteral("/Image/l.jpg")));
    const qint64 examRemote = registryRow(kExams, examId).remoteId;

    const PushOutcome first = push(kItems, itemId, QuorDBSyncOperation::Create);
    QCOMPARE(first.success, false);
    // The bind itself went through, as the one server record below shows. The push fails because
    // the source type in the reply is not the one sent.
    QCOMPARE(first.message, QStringLiteral("server does not support media source type"));
    QCOMPARE(first.retryable, true);
    const QJsonArray afterFirst = serverMedia(examRemote);
    QCOMPARE(afterFirst.size(), 1);
    // Kept to compare after the second push: an equal count alone would not show that it is still
    // the same record.
    const qint64 recordId = afterFirst.at(0).toObject().value(QStringLiteral("id")).toInteger();
    const qint64 fileId = registryRow(kItems, itemId).pendingMediaId;
    QVERIFY(fileId > 0);

    // The engine tries the row again under the same operation: the server
    // answers with the record it made, and makes no second one.
    QVERIFY(setRegistry(kItems, itemId, QStringLiteral("sync_status = 'pending_create'")));
    const PushOutcome second = push(kItems, itemId, QuorDBSyncOperation::Create);
    QCOMPARE(second.success, false);
    QCOMPARE(second.retryable, true);
    const QJsonArray afterSecond = serverMedia(examRemote);
    QCOMPARE(afterSecond.size(), 1);
    QCOMPARE(afterSecond.at(0).toObject().value(QStringLiteral("id")).toInteger(), recordId);
    QCOMPARE(registryRow(kItems, itemId).pendingMediaId, fileId);
    // The row takes no server id although the server has a record, because the push did not
    // succeed. The file id is kept, so the second try had no need to upload again.
    QCOMPARE(registryRow(kItems, itemId).remoteId, 0);
}

// A rendered result has two files, the image and the source it was rendered from. The source is
// uploaded first because its file id has to be in the request that binds the image.
void TestExamPush::renderSourceIsUploadedFirst()
{
    const QString examId = pushedExam(serverPatient(QStringLiteral("R-1")));
    QVERIFY(!examId.isEmpty());
    ExamItemEntity result;
    result.setExamId(examId);
    result.setItemLocalPath(cacheFile(examId + QStringLiteral("/Image/result.png"), 5000, 'r'));
    result.setRenderSourceLocalPath(cacheFile(examId + QStringLiteral("/Image/result-source.png"), 6000, 's'));
    result.setName(QStringLiteral("result.png"));
    result.setIsMeiboResult(true);
    result.setResultRenderVersion(1);
    result.setDropoutGrade(3);
    result.setSourceType(QStringLiteral("captured"));
    QVERIFY(ExamItemDao::instance().createWithSync(result));

    const PushOutcome created = push(kItems, result.id(), QuorDBSyncOperation::Create);
    QVERIFY2(created.success, qPrintable(created.message));
    // The frozen payload and the row remember the render source.
    const QJsonObject payload =
        QJsonDocument::fromJson(registryRow(kItems, result.id()).requestPayload.toUtf8()).object();
    const qint64 sourceFile = payload.value(QStringLiteral("render_source_file_id")).toInteger();
    QVERIFY(sourceFile > 0);
    QCOMPARE(ExamItemDao::instance().findById(result.id()).renderSourceFileId(), sourceFile);
    // Two uploads give two ids. This is compared before acknowledge(), which sets pendingMediaId
    // to 0; after that the check would pass for any source id above 0.
    QVERIFY(sourceFile != registryRow(kItems, result.id()).pendingMediaId);

    QVERIFY(acknowledge(kItems, result.id(), created));
    const QJsonArray media = serverMedia(registryRow(kExams, examId).remoteId);
    QCOMPARE(media.size(), 1);
    const QJsonObject record = media.at(0).toObject();
    QCOMPARE(record.value(QStringLiteral("resultRenderVersion")).toInt(), 1);
    QCOMPARE(record.value(QStringLiteral("renderSourceFileId")).toInteger(), sourceFile);
    const ExamItemEntity stored = ExamItemDao::instance().findById(result.id());
    QCOMPARE(stored.resultRenderVersion(), 1);
    QCOMPARE(stored.renderSourceFileId(), sourceFile);
    // The local path stays on the item after the upload; the server's file id is added beside it
    // and does not replace it.
    QVERIFY(!stored.renderSourceLocalPath().isEmpty());
}

// The render source's file id must be stored before the chain goes on, since a later try would
// otherwise not know about the uploaded source. The test makes that write fail and expects a
// retryable failure that leaves nothing half recorded.
void TestExamPush::renderSourceIdentityNotStoredIsRetryable()
{
    const QString examId = pushedExam(serverPatient(QStringLiteral("R-2")));
    QVERIFY(!examId.isEmpty());
    ExamItemEntity result;
    result.setExamId(examId);
    result.setItemLocalPath(cacheFile(examId + QStringLiteral("/Image/r2.png")));
    result.setRenderSourceLocalPath(cacheFile(examId + QStringLiteral("/Image/r2-source.png"), 3000, 'q'));
    result.setIsMeiboResult(true);
    result.setResultRenderVersion(1);
    result.setSourceType(QStringLiteral("captured"));
    QVERIFY(ExamItemDao::instance().createWithSync(result));
    // Frozen here, before the trigger exists, because freezing itself has to write
    // request_payload. The copy taken next is the reference for the check that the payload did not
    // change.
    QVERIFY(freeze(kItems, result.id()));
    const QString frozen = registryRow(kItems, result.id()).requestPayload;
    // The frozen request cannot be rewritten any more.
    QVERIFY(db().execute(QStringLiteral(
        "CREATE TRIGGER refuse_payload BEFORE UPDATE OF request_payload ON sync_registry "
        "WHEN NEW.entity_type = 'exam_items' BEGIN SELECT RAISE(ABORT, 'refused'); END")));

    const PushOutcome outcome = push(kItems, result.id(), QuorDBSyncOperation::Create);
    QCOMPARE(outcome.calls, 1);
    QCOMPARE(outcome.success, false);
    QCOMPARE(outcome.retryable, true);
    QCOMPARE(outcome.message, QStringLiteral("Failed to persist meibo render source identity"));
    // The chain stopped: no media upload, no bind, the row untouched.
    QCOMPARE(registryRow(kItems, result.id()).pendingMediaId, 0);
    QCOMPARE(registryRow(kItems, result.id()).requestPayload, frozen);
    QCOMPARE(ExamItemDao::instance().findById(result.id()).renderSourceFileId(), 0);
    QCOMPARE(serverMedia(registryRow(kExams, examId).remoteId).size(), 0);
}

// Both rows create the item with grade 2 and then change it to 4 locally, so a degree of 4 means
// the new grade was sent and 2 means it was held back.
void TestExamPush::itemUpdateSendsGradeUnlessRendered_data()
{
    QTest::addColumn<int>("renderVersion");
    QTest::addColumn<int>("expectedDegree");
    QTest::newRow("plain image") << 0 << 4;
    // A rendered result's grade is part of its image: never sent alone.
    QTest::newRow("rendered result") << 2 << 2;
}

void TestExamPush::itemUpdateSendsGradeUnlessRendered()
{
    QFETCH(int, renderVersion);
    QFETCH(int, expectedDegree);
    const QString examId = pushedExam(serverPatient(QStringLiteral("U-%1").arg(renderVersion)));
    QVERIFY(!examId.isEmpty());
    ExamItemEntity item;
    item.setExamId(examId);
    item.setItemLocalPath(cacheFile(examId + QStringLiteral("/Image/u.png")));
    // A version above 0 makes the item a rendered result: the row with 0 is a plain image, the one
    // with 2 a result.
    item.setIsMeiboResult(renderVersion > 0);
    item.setResultRenderVersion(renderVersion);
    item.setDropoutGrade(2);
    item.setOculus(QStringLiteral("OS"));
    item.setSourceType(QStringLiteral("imported"));
    QVERIFY(ExamItemDao::instance().createWithSync(item));
    const PushOutcome created = push(kItems, item.id(), QuorDBSyncOperation::Create);
    QVERIFY2(created.success, qPrintable(created.message));
    QVERIFY(acknowledge(kItems, item.id(), created));

    // Loaded again because the acknowledgement wrote the server's file id and URL to the stored
    // item, and the local object from before the push does not have them.
    item = ExamItemDao::instance().findById(item.id());
    item.setDropoutGrade(4);
    item.setOculus(QStringLiteral("OD"));
    QVERIFY(ExamItemDao::instance().updateWithSync(item));
    const PushOutcome updated = push(kItems, item.id(), QuorDBSyncOperation::Update);
    QVERIFY2(updated.success, qPrintable(updated.message));
    QVERIFY(acknowledge(kItems, item.id(), updated));
    const QJsonObject record = serverMedia(registryRow(kExams, examId).remoteId).at(0).toObject();
    // The eye is changed together with the grade to show that the update reached the server.
    // Without it, an unchanged degree in the rendered row could also mean that nothing was sent.
    QCOMPARE(record.value(QStringLiteral("oculus")).toString(), QStringLiteral("od"));
    QCOMPARE(record.value(QStringLiteral("degree")).toInt(), expectedDegree);
    QCOMPARE(registryRow(kItems, item.id()).syncStatus, QStringLiteral("synced"));
}

void TestExamPush::itemDeleteOutcomes_data()
{
    QTest::addColumn<bool>("examOnServer");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("message");
    QTest::newRow("server no longer has the record") << true << true << QString();
    QTest::newRow("exam unknown to the server") << false << false << QStringLiteral("remote exam id is 0");
}

void TestExamPush::itemDeleteOutcomes()
{
    QFETCH(bool, examOnServer);
    QFETCH(bool, success);
    QFETCH(QString, message);
    // A bool is formatted as a number here, so the rows use the patients "D-1" and "D-0".
    const QString patientId = serverPatient(QStringLiteral("D-%1").arg(examOnServer));
    // pushedExam() gives the exam a server id, while createExam() leaves it local with the id 0.
    // An item is addressed below its exam, so in the second case the delete cannot be sent and
    // ends as a final failure.
    const QString examId = examOnServer ? pushedExam(patientId) : createExam(patientId);
    QVERIFY(!examId.isEmpty());
    const QString itemId = createMediaItem(examId, cacheFile(examId + QStringLiteral("/Image/d.jpg")));
    // Gives the item a server id that the server has no record for. With a known exam the server
    // reports it missing, and the delete counts as done because the goal is already reached.
    QVERIFY(markSynced(kItems, itemId, 987654));
    QVERIFY(ExamItemDao::instance().deleteWithSync(itemId));

    const PushOutcome outcome = push(kItems, itemId, QuorDBSyncOperation::Delete);
    QCOMPARE(outcome.calls, 1);
    QCOMPARE(outcome.success, success);
    QCOMPARE(outcome.message, message);
    QCOMPARE(outcome.retryable, false);
}

// The file exists and can be read, so the refusal can come from the path check alone and not from
// a failed open. It is final, because trying again would not change where the path leads.
void TestExamPush::fileOutsideCacheRootIsNeverUploaded()
{
    const QString examId = pushedExam(serverPatient(QStringLiteral("O-1")));
    QVERIFY(!examId.isEmpty());
    // A real file beside the cache root, named through "..".
    QVERIFY(!cacheFile(examId + QStringLiteral("/Image/inside.jpg")).isEmpty());
    const QString outside = AppSettings::instance().cacheRootPath() + QStringLiteral("/../outside.jpg");
    {
        QFile file(outside);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(100, 'o'));
    }
    const QString itemId = createMediaItem(examId, QStringLiteral("../outside.jpg"));
    QVERIFY(!itemId.isEmpty());

    const PushOutcome outcome = push(kItems, itemId, QuorDBSyncOperation::Create);
    QCOMPARE(outcome.calls, 1);
    QCOMPARE(outcome.success, false);
    QCOMPARE(outcome.retryable, false);
    QCOMPARE(outcome.message, QStringLiteral("media file is not below the cache root"));
    QCOMPARE(registryRow(kItems, itemId).pendingMediaId, 0);
    QCOMPARE(serverMedia(registryRow(kExams, examId).remoteId).size(), 0);
    QFile::remove(outside);
}

// Sends a create and an update for an exam and for an item, then searches the captured log by
// level. The diagnosis and the media name are unusual texts, so a hit can only come from this
// test's data.
void TestExamPush::repliesReachTheInfoLogWithoutClinicalText()
{
    // The server echoes the diagnosis and the media name in its replies; the
    // information log keeps only codes, ids and messages.
    const QString diagnosis = QStringLiteral("Dx-7f3a obstructive meibomian gland dysfunction");
    const QString mediaName = QStringLiteral("media-91c2-left-upper.jpg");
    const QString patientId = serverPatient(QStringLiteral("L-1"));
    QVERIFY(!patientId.isEmpty());

    // Capturing starts after the patient was made, so the log holds the exam and item traffic the
    // checks are about.
    tessara::test::LogCapture log;
    ExamEntity exam;
    exam.setPatientId(patientId);
    exam.setDevice(QStringLiteral("TS-1"));
    exam.setDiagnosis(diagnosis);
    QVERIFY(ExamDao::instance().createWithSync(exam));
    const PushOutcome created = push(kExams, exam.id(), QuorDBSyncOperation::Create);
    QVERIFY2(created.success, qPrintable(created.message));
    QVERIFY(acknowledge(kExams, exam.id(), created));
    exam = ExamDao::instance().findById(exam.id());
    // The new text still contains the original diagnosis, so one search string finds both the
    // create's and the update's.
    exam.setDiagnosis(diagnosis + QStringLiteral(" (revised)"));
    QVERIFY(ExamDao::instance().updateWithSync(exam));
    const PushOutcome updated = push(kExams, exam.id(), QuorDBSyncOperation::Update);
    QVERIFY2(updated.success, qPrintable(updated.message));
    QVERIFY(acknowledge(kExams, exam.id(), updated));

    const QString itemId = createMediaItem(exam.id(), cacheFile(exam.id() + QStringLiteral("/Image/") + mediaName));
    QVERIFY(!itemId.isEmpty());
    const PushOutcome uploaded = push(kItems, itemId, QuorDBSyncOperation::Create);
    QVERIFY2(uploaded.success, qPrintable(uploaded.message));
    QVERIFY(acknowledge(kItems, itemId, uploaded));
    ExamItemEntity item = ExamItemDao::instance().findById(itemId);
    item.setDropoutGrade(3);
    QVERIFY(ExamItemDao::instance().updateWithSync(item));
    const PushOutcome itemUpdated = push(kItems, itemId, QuorDBSyncOperation::Update);
    QVERIFY2(itemUpdated.success, qPrintable(itemUpdated.message));

    // The replies were logged, with their code and the server's ids.
    const qint64 examRemote = registryRow(kExams, exam.id()).remoteId;
    const qint64 itemRemote = registryRow(kItems, itemId).remoteId;
    // Compares the complete line and not just the number of hits, so text appended to the message
    // would fail the check. The checks after it count the lines that contain the expected part.
    QCOMPARE(log.containing(QtInfoMsg, QStringLiteral("syncToRemote success code 201 exams %1 server id %2 Created")
                                           .arg(exam.id())
                                           .arg(examRemote)),
             QStringList{QStringLiteral("syncToRemote success code 201 exams %1 server id %2 Created")
                             .arg(exam.id())
                             .arg(examRemote)});
    QCOMPARE(log.containing(QtInfoMsg, QStringLiteral("syncToRemote success code 200 exams %1 server id %2 OK")
                                           .arg(exam.id())
                                           .arg(examRemote))
                 .size(),
             1);
    QCOMPARE(log.containing(QtInfoMsg, QStringLiteral("uploadExamMediaToRemote success code 201 exam_items ") + itemId)
                 .size(),
             1);
    QCOMPARE(log.containing(QtInfoMsg, QStringLiteral("bindMediaToExam success code 201 exam_items %1 server id %2")
                                           .arg(itemId)
                                           .arg(itemRemote))
                 .size(),
             1);
    QCOMPARE(log.containing(QtInfoMsg, QStringLiteral("syncToRemote success code 200 exam_items %1 server id %2 OK")
                                           .arg(itemId)
                                           .arg(itemRemote))
                 .size(),
             1);
    // The bodies, clinical fields included, are there for debugging only.
    QVERIFY(!log.containing(QtDebugMsg, diagnosis).isEmpty());
    QVERIFY(!log.containing(QtDebugMsg, mediaName).isEmpty());
    for (const QtMsgType level : {QtInfoMsg, QtWarningMsg, QtCriticalMsg}) {
        QVERIFY2(log.containing(level, diagnosis).isEmpty(), qPrintable(log.containing(level, diagnosis).join('\n')));
        QVERIFY2(log.containing(level, mediaName).isEmpty(), qPrintable(log.containing(level, mediaName).join('\n')));
    }
}

// The class with Q_OBJECT is declared in a .cpp file, so the generated moc code has to be included
// at the end of it; without that the class's meta-object is undefined and the program does not
// link.
TESSARA_TEST_MAIN(TestExamPush)
#include "test_exam_push.moc"
