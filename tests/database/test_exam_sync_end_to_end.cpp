// A patient with an exam and a captured image, written while the server is
// away, reach the server through the sync engine's own passes: the real
// engine over a real per-server cache and the real local server, nothing
// played by the test.

#include "ExamPushFixture.h"

#include "app/GlobalConfig.h"

#include "support/TestMain.h"

#include <QSignalSpy>

using namespace exampush;
using tessara::test::QuorServerProcess;
using tessara::test::ServerVersion;
using tessara::test::openServerCache;
using tessara::test::serverVersion;
using tessara::test::signedInAccount;

namespace {

// Asks the registry again on every call, so it can serve as the condition of a polling wait.
QString statusOf(const QString& table, const QString& id)
{
    return SyncRegistryStore::instance().entry(table, id).syncStatus;
}

}  // namespace

// One server process serves the whole run: initTestCase starts it and cleanupTestCase stops it.
class TestExamSyncEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void examAndImageWrittenOfflineReachServer();

private:
    QuorServerProcess m_server;
};

void TestExamSyncEndToEnd::initTestCase()
{
    // The server's own output joins the failure text, so a start that fails can be understood from
    // the test log.
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString() + QLatin1Char('\n') + m_server.output()));
    QVERIFY(!signIn(m_server).isEmpty());
    GlobalConfig::instance().setCurrentUserAccount(signedInAccount(m_server.adminAccount(), QStringLiteral("admin"), 1));
}

void TestExamSyncEndToEnd::cleanupTestCase()
{
    // The engine stops first, while the token and the server it works with are still there.
    QuorDBSyncManager::instance().stop();
    RestBuilder::instance().setToken(QString());
    m_server.stop();
}

void TestExamSyncEndToEnd::examAndImageWrittenOfflineReachServer()
{
    const ServerVersion version = serverVersion();
    QVERIFY(version.isValid());
    QVERIFY(openServerCache(m_server.baseUrl(), version));
    QuorDBSyncManager& engine = QuorDBSyncManager::instance();
    QVERIFY(engine.isCacheReady());

    // Has to come before the first write: the pending_create check below holds only if no pass
    // pushes the rows in between.
    engine.setOnline(false);
    PatientEntity patient = clinicalfixture::patient(QStringLiteral("EX-E2E"));
    QVERIFY(PatientDao::instance().createWithSync(patient));
    // The ids chain downwards: the exam takes the patient's id, and the item takes the exam's id
    // both as its parent and in its file path.
    const QString examId = createExam(patient.id());
    QVERIFY(!examId.isEmpty());
    ExamItemEntity item;
    item.setExamId(examId);
    item.setItemLocalPath(cacheFile(examId + QStringLiteral("/Image/e2e.jpg"), 9000));
    item.setName(QStringLiteral("e2e.jpg"));
    item.setSourceType(QStringLiteral("captured"));
    item.setOculus(QStringLiteral("OD"));
    QVERIFY(ExamItemDao::instance().createWithSync(item));
    QCOMPARE(statusOf(QStringLiteral("exam_items"), item.id()), QStringLiteral("pending_create"));

    engine.setOnline(true);
    engine.triggerProcess();
    // qWaitFor keeps the event loop running while it polls, which the engine's network replies
    // need. It ends at "synced" or after 60 seconds, and on a timeout the message shows the last
    // status and the registry's error.
    QVERIFY2(QTest::qWaitFor([&] { return statusOf(QStringLiteral("exam_items"), item.id()) == QLatin1String("synced"); },
                             60000),
             qPrintable(statusOf(QStringLiteral("exam_items"), item.id()) + QLatin1Char(' ')
                        + SyncRegistryStore::instance().entry(QStringLiteral("exam_items"), item.id()).errorMessage));
    // Checked without another wait: the item cannot be done before the exam it belongs to.
    QCOMPARE(statusOf(QStringLiteral("exams"), examId), QStringLiteral("synced"));

    const SyncRegistryRecord examRow = SyncRegistryStore::instance().entry(QStringLiteral("exams"), examId);
    const SyncRegistryRecord itemRow = SyncRegistryStore::instance().entry(QStringLiteral("exam_items"), item.id());
    QVERIFY(examRow.remoteId > 0);
    QVERIFY(itemRow.remoteId > 0);
    // A synced item must not hold a pending media id any more.
    QCOMPARE(itemRow.pendingMediaId, 0);
    const QJsonArray media = serverMedia(examRow.remoteId);
    QCOMPARE(media.size(), 1);
    const QJsonObject record = media.at(0).toObject();
    // Two server ids are in play: the media record's own id is the registry's remoteId, while its
    // fileId is kept on the item entity.
    QCOMPARE(record.value(QStringLiteral("id")).toInteger(), itemRow.remoteId);
    QCOMPARE(record.value(QStringLiteral("oculus")).toString(), QStringLiteral("od"));
    // The item is read again from the cache, because the local copy dates from before the push and
    // does not know the file id.
    QCOMPARE(ExamItemDao::instance().findById(item.id()).remoteFileId(),
             record.value(QStringLiteral("fileId")).toInteger());
}

TESSARA_TEST_MAIN(TestExamSyncEndToEnd)
#include "test_exam_sync_end_to_end.moc"
