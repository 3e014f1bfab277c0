// The local side of the exam and exam item stores: their queries, the write
// hooks that move the patient's last activity, the normalised source type
// and the reading of the server's capability list.

#include "ClinicalFixture.h"

#include "database/entities/ExamItemSourceType.h"
#include "database/QuorDBTransactionGuard.h"
#include "sync/QuorDBSyncManager.h"

#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <memory>

using namespace clinicalfixture;

namespace {

// Older than the other times the tests give to exams and items, so an activity set to it shows
// clearly whether a later write moved it.
const QString kLongAgo = QStringLiteral("2020-01-01T00:00:00.000Z");

// Goes through the store, so the write hooks run as they do for a real exam. The id is read from
// the entity after the create, and a failed create gives an empty string, which callers test with
// isEmpty().
QString examAt(const QString& patientId, const QString& createdAt)
{
    ExamEntity exam;
    exam.setPatientId(patientId);
    exam.setDevice(QStringLiteral("TS-1"));
    exam.setCreatedAt(createdAt);
    exam.setUpdatedAt(createdAt);
    return ExamDao::instance().createWithSync(exam) ? exam.id() : QString();
}

// Without createdAt the entity keeps whatever times it would otherwise get; with it, both times
// are set to the same value. A failed create gives an empty string, as in examAt().
QString itemWith(const QString& examId, qint64 tbut, const QString& createdAt = QString())
{
    ExamItemEntity item;
    item.setExamId(examId);
    // Only text: no file is written here, and all items made for one exam get the same path.
    item.setItemLocalPath(examId + QStringLiteral("/Image/x.jpg"));
    item.setTbut(tbut);
    if (!createdAt.isEmpty()) {
        item.setCreatedAt(createdAt);
        item.setUpdatedAt(createdAt);
    }
    return ExamItemDao::instance().createWithSync(item) ? item.id() : QString();
}

// Returns the stored text rather than a parsed time, so tests can compare it character by
// character with the string they wrote.
QString lastActivity(const QString& patientId)
{
    return scalar(QStringLiteral("SELECT last_activity_at FROM patients WHERE id = :id"),
                  {{QStringLiteral("id"), patientId}})
        .toString();
}

// Writes the column with direct SQL instead of saving the patient through a store, so a test can
// put the activity back to a known value between two writes.
bool setLastActivity(const QString& patientId, const QString& time)
{
    return db().executeInTransaction(QStringLiteral("UPDATE patients SET last_activity_at = :t WHERE id = :id"),
                                     {{QStringLiteral("t"), time}, {QStringLiteral("id"), patientId}});
}

}  // namespace

// Qt Test runs init() before and cleanup() after each test function, and again for each row of a
// _data() function, so every row starts with a new database and one patient. No test may rely on
// rows left by another.
class TestExamStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pageOfPatientExams();
    void pageRefusesBadArguments_data();
    void pageRefusesBadArguments();
    void tbutItemsLeaveOutZeroAndDeletedExams();
    void examWriteMovesActivityToNow();
    void examOfDeletedPatientCannotBeDeleted();
    void itemCreateMovesActivityToItsOwnTime();
    void itemsOfExamNewestFirst();
    void sourceTypeNormalised_data();
    void sourceTypeNormalised();
    void serverCapability_data();
    void serverCapability();
    void boundMediaAcknowledgement_data();
    void boundMediaAcknowledgement();

private:
    // Holds the database files, so it has to outlive the open connection; cleanup() closes the
    // database before resetting it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Id of the patient made anew by init(); the tests hang their exams on it.
    QString m_patient;
};

// The order matters: the directory must exist before the database is opened in it, and the tables
// must be there before the patient is written.
void TestExamStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(cachefixture::openMigratedCache(m_dir->path()));
    setContext();
    m_patient = createPatient(QStringLiteral("X-1"));
    QVERIFY(!m_patient.isEmpty());
}

// The database and the registry store are reached through shared instances that outlive a test, so
// both are put back here. Closing comes first because an open file can block removal of the
// directory on some platforms.
void TestExamStore::cleanup()
{
    db().close();
    SyncRegistryStore::instance().setContext(0, QString());
    m_dir.reset();
}

void TestExamStore::pageOfPatientExams()
{
    const QString oldest = examAt(m_patient, QStringLiteral("2024-01-01T10:00:00.000+08:00"));
    const QString middle = examAt(m_patient, QStringLiteral("2024-02-01T10:00:00.000+08:00"));
    const QString newest = examAt(m_patient, QStringLiteral("2024-03-01T10:00:00.000+08:00"));
    // The exam to be deleted is the newest of this patient, so if it were still listed it would
    // head the first page and raise the total to 4.
    const QString deleted = examAt(m_patient, QStringLiteral("2024-04-01T10:00:00.000+08:00"));
    QVERIFY(ExamDao::instance().deleteWithSync(deleted));
    // An exam of another patient is not listed.
    QVERIFY(!examAt(createPatient(QStringLiteral("X-2")), QStringLiteral("2024-05-01T10:00:00.000+08:00")).isEmpty());

    QList<ExamEntity> exams;
    // No real count is negative, so a correct total shows that the call wrote it.
    int total = -1;
    QVERIFY(ExamDao::instance().findPageByPatient(m_patient, 0, 2, exams, total));
    // The total covers all live exams of the patient, not just the two on this page.
    QCOMPARE(total, 3);
    QCOMPARE(exams.size(), 2);
    QCOMPARE(exams.at(0).id(), newest);
    QCOMPARE(exams.at(1).id(), middle);
    // The offset counts rows, not pages.
    QVERIFY(ExamDao::instance().findPageByPatient(m_patient, 2, 2, exams, total));
    // Offset 2 skips two of three rows and leaves one. Taken as a page number it would skip 2 * 2
    // = 4 rows, and the page would be empty.
    QCOMPARE(exams.size(), 1);
    QCOMPARE(exams.at(0).id(), oldest);
    QCOMPARE(total, 3);
}

// Each row spoils one argument and keeps the other two valid, so a refusal can be put down to that
// argument alone.
void TestExamStore::pageRefusesBadArguments_data()
{
    QTest::addColumn<bool>("emptyPatient");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("pageSize");
    QTest::newRow("page size 0") << false << 0 << 0;
    QTest::newRow("negative offset") << false << -1 << 10;
    QTest::newRow("no patient") << true << 0 << 10;
}

void TestExamStore::pageRefusesBadArguments()
{
    QFETCH(bool, emptyPatient);
    QFETCH(int, offset);
    QFETCH(int, pageSize);
    // With an exam present, an empty result cannot come merely from the patient having none.
    QVERIFY(!examAt(m_patient, QStringLiteral("2024-01-01T10:00:00.000+08:00")).isEmpty());
    // The list starts with one entity and the total at 9, so the checks below prove that a refused
    // call clears its outputs instead of leaving old values in them.
    QList<ExamEntity> exams{ExamEntity()};
    int total = 9;
    QVERIFY(!ExamDao::instance().findPageByPatient(emptyPatient ? QString() : m_patient, offset, pageSize, exams,
                                                   total));
    QVERIFY(exams.isEmpty());
    QCOMPARE(total, 0);
}

// Of four items only the one with 8 may be listed: one has the value 0, one (5) belongs to a
// deleted exam, and one (6) is deleted itself.
void TestExamStore::tbutItemsLeaveOutZeroAndDeletedExams()
{
    const QString live = createExam(m_patient);
    const QString gone = createExam(m_patient);
    const QString measured = itemWith(live, 8);
    QVERIFY(!measured.isEmpty());
    QVERIFY(!itemWith(live, 0).isEmpty());
    QVERIFY(!itemWith(gone, 5).isEmpty());
    const QString deletedItem = itemWith(live, 6);
    QVERIFY(ExamItemDao::instance().deleteWithSync(deletedItem));
    // Soft-deleted (as when the server still has it): its items stay in
    // the table but are not listed.
    QVERIFY(markSynced(QStringLiteral("exams"), gone, 77));
    QVERIFY(ExamDao::instance().deleteWithSync(gone));
    // Guards the premise of the test: if the exam row were gone, the result would not show that
    // the query leaves out exams marked as deleted.
    QVERIFY(rowExists(QStringLiteral("exams"), gone));

    const QList<ExamItemEntity> items = ExamDao::instance().findTbutItemsByPatient(m_patient);
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.at(0).id(), measured);
    QCOMPARE(items.at(0).tbut(), 8);
    QCOMPARE(items.at(0).examId(), live);
    QVERIFY(ExamDao::instance().findTbutItemsByPatient(QStringLiteral("nobody")).isEmpty());
}

void TestExamStore::examWriteMovesActivityToNow()
{
    QVERIFY(setLastActivity(m_patient, kLongAgo));
    // The exam's own time lies in the past; the activity still becomes now.
    const QString examId = examAt(m_patient, QStringLiteral("2021-01-01T10:00:00.000+08:00"));
    QVERIFY(!examId.isEmpty());
    const QDateTime touched = QDateTime::fromString(lastActivity(m_patient), Qt::ISODateWithMs);
    QVERIFY(touched.isValid());
    // The window of 60 seconds allows for a slow run. secsTo() compares points in time, so the
    // zone in which the activity was stored does not matter.
    QVERIFY(qAbs(touched.secsTo(QDateTime::currentDateTime())) < 60);

    // Set back again, because the create above has already moved the activity; otherwise the
    // effect of the update could not be seen.
    QVERIFY(setLastActivity(m_patient, kLongAgo));
    ExamEntity exam = ExamDao::instance().findById(examId);
    exam.setDiagnosis(QStringLiteral("changed"));
    QVERIFY(ExamDao::instance().updateWithSync(exam));
    QVERIFY(lastActivity(m_patient) != kLongAgo);
}

void TestExamStore::examOfDeletedPatientCannotBeDeleted()
{
    const QString examId = createExam(m_patient);
    // The flag is set with direct SQL, so only the patient row changes and the exam itself is
    // still live when its deletion is tried.
    QVERIFY(db().executeInTransaction(QStringLiteral("UPDATE patients SET is_deleted = 1 WHERE id = :id"),
                                      {{QStringLiteral("id"), m_patient}}));
    QString message;
    // The message is read right after the call, so this relies on the callback having run before
    // deleteWithSync() returns. The lambda holds a reference to a local variable and must not be
    // called later.
    QVERIFY(!ExamDao::instance().deleteWithSync(examId, [&message](bool, const QString& text) { message = text; }));
    QCOMPARE(message, QStringLiteral("Failed to delete from local database"));
    QVERIFY(rowExists(QStringLiteral("exams"), examId));
}

void TestExamStore::itemCreateMovesActivityToItsOwnTime()
{
    const QString examId = createExam(m_patient);
    // Must follow createExam(), which moves the activity to now. Left there, it would be later
    // than the 2023 item, and the item would not move it.
    QVERIFY(setLastActivity(m_patient, kLongAgo));
    const QString itemTime = QStringLiteral("2023-06-01T08:00:00.000+00:00");
    // 2023 is later than the 2020 baseline, so the activity advances to the item's time, not to
    // the current time as it does for an exam. The 2022 item below is then earlier than 2023 and
    // changes nothing.
    QVERIFY(!itemWith(examId, 0, itemTime).isEmpty());
    QCOMPARE(lastActivity(m_patient), itemTime);
    // An earlier item leaves the later activity alone.
    QVERIFY(!itemWith(examId, 0, QStringLiteral("2022-01-01T08:00:00.000+00:00")).isEmpty());
    QCOMPARE(lastActivity(m_patient), itemTime);
}

void TestExamStore::itemsOfExamNewestFirst()
{
    const QString examId = createExam(m_patient);
    const QString first = itemWith(examId, 0, QStringLiteral("2024-01-01T08:00:00.000+00:00"));
    const QString second = itemWith(examId, 0, QStringLiteral("2024-01-02T08:00:00.000+00:00"));
    // The deleted item has the latest time, so it would come first if the list did not leave it
    // out.
    const QString deleted = itemWith(examId, 0, QStringLiteral("2024-01-03T08:00:00.000+00:00"));
    QVERIFY(markSynced(QStringLiteral("exam_items"), deleted, 5));
    QVERIFY(ExamItemDao::instance().deleteWithSync(deleted));

    QList<ExamItemEntity> items;
    QVERIFY(ExamItemDao::instance().findByExam(examId, items));
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.at(0).id(), second);
    QCOMPARE(items.at(1).id(), first);
    // A deleted item is reported as an entity with an empty id.
    QVERIFY(ExamItemDao::instance().findActiveById(deleted).id().isEmpty());
    QCOMPARE(ExamItemDao::instance().findActiveById(first).id(), first);

    // The list still holds two items here, so the next check shows that a refused call empties it.
    // An exam without items differs: the call succeeds and the list is empty.
    QVERIFY(!ExamItemDao::instance().findByExam(QString(), items));
    QVERIFY(items.isEmpty());
    QVERIFY(ExamItemDao::instance().findByExam(createExam(m_patient), items));
    QVERIFY(items.isEmpty());
}

// Letter case and surrounding white space, tabs included, are ignored, but the whole word must
// match: "capture" is not accepted for "captured". Everything else here, empty text too, becomes
// "unknown".
void TestExamStore::sourceTypeNormalised_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("captured") << QStringLiteral("captured") << QStringLiteral("captured");
    QTest::newRow("any case, spaces") << QStringLiteral("  CaPtUrEd \t") << QStringLiteral("captured");
    QTest::newRow("imported") << QStringLiteral(" IMPORTED") << QStringLiteral("imported");
    QTest::newRow("empty") << QString() << QStringLiteral("unknown");
    QTest::newRow("white space") << QStringLiteral("   ") << QStringLiteral("unknown");
    QTest::newRow("shortened") << QStringLiteral("capture") << QStringLiteral("unknown");
    QTest::newRow("other word") << QStringLiteral("scanned") << QStringLiteral("unknown");
}

void TestExamStore::sourceTypeNormalised()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(normalizeExamItemSourceType(text), expected);
}

// The list may stand inside "data" or at the top level. Unlike the source type, names are compared
// with their letter case.
void TestExamStore::serverCapability_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("expected");
    QTest::newRow("inside data") << QByteArray(R"({"code":200,"data":{"capabilities":["a","mediaSourceTypeV1"]}})")
                                 << QStringLiteral("mediaSourceTypeV1") << true;
    QTest::newRow("at the top") << QByteArray(R"({"code":200,"capabilities":["mediaSourceTypeV1"]})")
                                << QStringLiteral("mediaSourceTypeV1") << true;
    QTest::newRow("other letter case") << QByteArray(R"({"data":{"capabilities":["mediasourcetypev1"]}})")
                                       << QStringLiteral("mediaSourceTypeV1") << false;
    QTest::newRow("missing") << QByteArray(R"({"data":{"capabilities":["mediaRepeatedImportsV1"]}})")
                             << QStringLiteral("mediaSourceTypeV1") << false;
    // A plain string equal to the name does not count as a list holding it.
    QTest::newRow("not an array") << QByteArray(R"({"data":{"capabilities":"mediaSourceTypeV1"}})")
                                  << QStringLiteral("mediaSourceTypeV1") << false;
    // The list does contain this very name, a single space, so the false result shows that a blank
    // name is refused before or regardless of any match.
    QTest::newRow("blank name") << QByteArray(R"({"data":{"capabilities":[" "]}})") << QStringLiteral(" ") << false;
    QTest::newRow("not an object") << QByteArray(R"(["mediaSourceTypeV1"])") << QStringLiteral("mediaSourceTypeV1")
                                   << false;
}

void TestExamStore::serverCapability()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, name);
    QFETCH(bool, expected);
    QCOMPARE(hasServerCapability(QJsonDocument::fromJson(reply), name), expected);
}

// Each row starts from an item with render source file 12, pending media 31 and the upload path
// /upload/path.png. The expected columns tell which of these the server's reply replaces.
void TestExamStore::boundMediaAcknowledgement_data()
{
    QTest::addColumn<int>("renderVersion");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("editedAfterFreeze");
    QTest::addColumn<int>("expectedVersion");
    QTest::addColumn<qint64>("expectedSourceFile");
    QTest::addColumn<bool>("sourceQueued");
    QTest::addColumn<QString>("expectedUrl");
    QTest::addColumn<qint64>("expectedFile");
    // The reply confirms version 1 and names its own files, so 55 replaces 12, 9 replaces 31, and
    // the storage path replaces the upload path.
    QTest::newRow("render source kept")
        << 1 << QByteArray(R"({"resultRenderVersion":1,"renderSourceFileId":55,"storagePath":"/s/a.png","fileId":9})")
        << false << 1 << qint64(55) << false << QStringLiteral("/s/a.png") << qint64(9);
    // Version 1 was sent and 0 came back: the version and source id drop to 0 and the local source
    // file is queued for removal. The reply names no stored file, so the upload path and media id
    // 31 are used.
    QTest::newRow("render source dropped by the server")
        << 1 << QByteArray(R"({"resultRenderVersion":0,"renderSourceFileId":0})") << false << 0 << qint64(0) << true
        << QStringLiteral("/upload/path.png") << qint64(31);
    // Once version 2 is confirmed the item keeps no render source: the id goes from 12 to 0 and
    // the local path is cleared, yet the file is not queued for removal.
    QTest::newRow("version 2 confirmed") << 2 << QByteArray(R"({"resultRenderVersion":2})") << false << 2 << qint64(0)
                                         << false << QStringLiteral("/upload/path.png") << qint64(31);
    // An empty reply confirms nothing, so the version falls to 0, but source id 12 and its local
    // path stay.
    QTest::newRow("version 2 not confirmed") << 2 << QByteArray(R"({})") << false << 0 << qint64(12) << false
                                             << QStringLiteral("/upload/path.png") << qint64(31);
    // Edited while the bind was out: the server's ids and file data are
    // taken, the local render data and creation time stay.
    QTest::newRow("edited meanwhile")
        << 1 << QByteArray(R"({"resultRenderVersion":0,"storagePath":"/s/b.png","createdAt":"2030-01-01T00:00:00.000Z"})")
        << true << 1 << qint64(12) << false << QStringLiteral("/s/b.png") << qint64(31);
}

// Plays a media bind from start to end: create the item, freeze its payload, perhaps edit it, then
// apply the server's reply and read back the item, its registry row and the cleanup queue.
void TestExamStore::boundMediaAcknowledgement()
{
    QFETCH(int, renderVersion);
    QFETCH(QByteArray, reply);
    QFETCH(bool, editedAfterFreeze);
    QFETCH(int, expectedVersion);
    QFETCH(qint64, expectedSourceFile);
    QFETCH(bool, sourceQueued);
    QFETCH(QString, expectedUrl);
    QFETCH(qint64, expectedFile);

    const QString examId = createExam(m_patient);
    ExamItemEntity item;
    item.setExamId(examId);
    item.setItemLocalPath(examId + QStringLiteral("/Image/r.png"));
    item.setRenderSourceLocalPath(examId + QStringLiteral("/Image/r-source.png"));
    item.setRenderSourceFileId(12);
    item.setIsMeiboResult(true);
    item.setResultRenderVersion(renderVersion);
    QVERIFY(ExamItemDao::instance().createWithSync(item));
    const QString payload = quordb::QuorDBSyncManager::instance().payloadBuilder(QStringLiteral("exam_items"))(item.id());
    QVERIFY(SyncRegistryStore::instance().freezeRequestPayload(QStringLiteral("exam_items"), item.id(), payload));
    // Read after the freeze, so it is the id the registry holds for this frozen request; the
    // acknowledgement has to present it.
    const QString operationId = registryRow(QStringLiteral("exam_items"), item.id()).operationId;
    // Puts the registry in the state of a finished upload: 31 is the same media id that is passed
    // to applyUploadedMedia() below.
    QVERIFY(setRegistry(QStringLiteral("exam_items"), item.id(), QStringLiteral("pending_media_id = 31")));
    const QString createdAt = item.createdAt();
    if (editedAfterFreeze) {
        // The edit is made on a separately loaded copy and after the freeze, so the stored row
        // moves on while item and the frozen payload keep the earlier state.
        ExamItemEntity edited = ExamItemDao::instance().findById(item.id());
        edited.setOculus(QStringLiteral("OD"));
        QVERIFY(ExamItemDao::instance().updateWithSync(edited));
    }

    // Starts as false, so a true value afterwards can only have been set through the call.
    auto changed = std::make_shared<bool>(false);
    {
        // The acknowledgement runs inside a transaction held by the caller. The block ends the
        // guard's life before the results are read and before a second guard is opened below.
        quordb::QuorDBTransactionGuard guard;
        QVERIFY(guard.isActive());
        QVERIFY(ExamItemDao::instance().applyUploadedMedia(item, 31, QStringLiteral("/upload/path.png"), operationId,
                                                           701, QJsonDocument::fromJson(reply).object(), changed));
        QVERIFY(guard.commit());
    }
    QVERIFY(*changed);
    const SyncRegistryRecord row = registryRow(QStringLiteral("exam_items"), item.id());
    QCOMPARE(row.remoteId, 701);
    // The pending id 31 is used up by the acknowledgement and returns to 0.
    QCOMPARE(row.pendingMediaId, 0);
    const ExamItemEntity stored = ExamItemDao::instance().findById(item.id());
    QCOMPARE(stored.resultRenderVersion(), expectedVersion);
    QCOMPARE(stored.renderSourceFileId(), expectedSourceFile);
    QCOMPARE(stored.itemUrl(), expectedUrl);
    QCOMPARE(stored.remoteFileId(), expectedFile);
    // The creation time must not change even in the row whose reply carries one from 2030.
    QCOMPARE(stored.createdAt(), createdAt);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM local_file_cleanup WHERE path = :p"),
                   {{QStringLiteral("p"), item.renderSourceLocalPath()}}),
             sourceQueued ? 1 : 0);
    // The local source path is cleared in two cases: when the file was queued for removal, or when
    // version 2 was confirmed. In the other rows it must remain.
    QCOMPARE(stored.renderSourceLocalPath().isEmpty(), sourceQueued || expectedVersion == 2);

    // A second acknowledgement of the same operation finds nothing to do.
    quordb::QuorDBTransactionGuard again;
    QVERIFY(again.isActive());
    // By now the pending media id is 0, and the operation id given is not the one read above; the
    // call must return false. This guard is never committed.
    QVERIFY(!ExamItemDao::instance().applyUploadedMedia(item, 31, QString(), QStringLiteral("other-operation"), 701,
                                                        QJsonObject(), changed));
}

// The class with Q_OBJECT is declared in a source file, not a header, so the moc output has to be
// included after it for the test slots to be found.
TESSARA_TEST_MAIN(TestExamStore)
#include "test_exam_store.moc"
