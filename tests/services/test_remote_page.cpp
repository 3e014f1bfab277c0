// The shared rules of server pages and pulled rows: the strict page parser,
// and the merge of a pulled row that never overwrites local work the server
// has not confirmed. Real migrated cache.

#include "database/ClinicalFixture.h"

#include "services/RemotePage.h"
#include "sync/QuorDBSyncManager.h"

#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using namespace clinicalfixture;
using quordb::QuorDBTransactionGuard;

namespace {

// Gives count objects with consecutive ids: first 1 and count 3 gives 1, 2, 3. The ids never
// repeat, so pages built this way fail only for the reason their data row names.
QJsonArray itemsWithIds(qint64 first, int count)
{
    QJsonArray items;
    for (int i = 0; i < count; ++i)
        items.append(QJsonObject{{QStringLiteral("id"), first + i}});
    return items;
}

// Builds a successful reply with the counts in a pagination object inside data. The parser also
// accepts a total placed directly in data, which parse_data covers with its empty reply.
QJsonObject pageReply(const QJsonArray& items, const QJsonObject& pagination)
{
    return QJsonObject{{QStringLiteral("code"), 200},
                       {QStringLiteral("data"),
                        QJsonObject{{QStringLiteral("items"), items}, {QStringLiteral("pagination"), pagination}}}};
}

// The timestamps are constants, so two exams with the same patient and diagnosis are equal.
// identicalRowRaisesNoNotification needs that. No local id is set; the merge supplies it.
ExamEntity serverExam(const QString& patientId, const QString& diagnosis)
{
    ExamEntity exam;
    exam.setPatientId(patientId);
    exam.setDevice(QStringLiteral("TS-1"));
    exam.setDiagnosis(diagnosis);
    exam.setCreatedAt(QStringLiteral("2024-05-01T10:00:00.000Z"));
    exam.setUpdatedAt(QStringLiteral("2024-05-01T10:00:00.000Z"));
    exam.setExamDate(QStringLiteral("2024-05-01T10:00:00.000Z"));
    return exam;
}

}  // namespace

// Two groups of tests share one fixture. The parse tests work on JSON alone, while the others
// merge exams below one synced patient that init creates afresh for each case. Those that need an
// existing row get it from syncedExam, then call applyPulledRow again with the same server id and
// check what became of row, registry, batch stamp and signals.
class TestRemotePage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void parse_data();
    void parse();
    void parseKeepsItemsAndIds();

    void newRowIsStoredSyncedAndAnnouncedAfterCommit();
    void pendingUpdateKeepsLocalRowAndStampsBatch();
    void pendingDeleteRefuses_data();
    void pendingDeleteRefuses();
    void mappingToVanishedRowRefuses();
    void identicalRowRaisesNoNotification();
    void rolledBackApplyRaisesNothing();

private:
    QString syncedExam(qint64 remoteId, const QString& diagnosis);

    // The database file lies in this directory, so cleanup closes the connection before letting it
    // go.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Local id of the patient that owns every exam here. It is new for each case, because the
    // cache is.
    QString m_patientId;
};

void TestRemotePage::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(cachefixture::openMigratedCache(m_dir->path()));
    setContext();
    m_patientId = createPatient(QStringLiteral("R-1"));
    // Server id 300 lies apart from the exam ids 41 to 47 used below, so a mix-up between the two
    // would be visible.
    QVERIFY(markSynced(QStringLiteral("patients"), m_patientId, 300));
}

void TestRemotePage::cleanup()
{
    // The guards are locals of the test functions and have ended their transactions by the time
    // this runs, also when a check failed early.
    db().close();
    SyncRegistryStore::instance().setContext(0, QString());
    m_dir.reset();
}

// The rows marked invalid expect -1 for both counts, so a rejected page cannot be mistaken for an
// empty one, whose total is 0.
void TestRemotePage::parse_data()
{
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("totalPages");

    const QJsonObject empty{{"code", 200}, {"data", QJsonObject{{"items", QJsonArray()}, {"total", 0}}}};
    // The reply is the same one that passes two rows further down with page 1 and limit 100; only
    // the requested page or limit makes these two fail.
    QTest::newRow("page 0") << empty << 0 << 100 << false << qint64(-1) << -1;
    QTest::newRow("limit 0") << empty << 1 << 0 << false << qint64(-1) << -1;
    QTest::newRow("no rows, plain total") << empty << 1 << 100 << true << qint64(0) << 0;
    QTest::newRow("data no object") << QJsonObject{{"code", 200}, {"data", QJsonArray()}} << 1 << 100 << false
                                    << qint64(-1) << -1;
    QTest::newRow("items no array") << QJsonObject{{"data", QJsonObject{{"items", QJsonObject()}, {"total", 0}}}}
                                    << 1 << 100 << false << qint64(-1) << -1;
    // With 150 rows and a limit of 100, page 2 must hold 150 - 100 = 50 items, and the total gives
    // 2 pages.
    QTest::newRow("last page full count") << pageReply(itemsWithIds(1, 50), {{"page", 2}, {"limit", 100}, {"total", 150}})
                                          << 2 << 100 << true << qint64(150) << 2;
    // 49 items where the total calls for 50: the whole page is rejected instead of passing on an
    // incomplete list.
    QTest::newRow("last page one short") << pageReply(itemsWithIds(1, 49), {{"page", 2}, {"limit", 100}, {"total", 150}})
                                         << 2 << 100 << false << qint64(-1) << -1;
    // Without a total, the parser reports the smallest one that fits: two full pages and at least
    // one row on the third, 2 * 10 + 1 = 21.
    QTest::newRow("pages only, first page") << pageReply(itemsWithIds(1, 10), {{"page", 1}, {"limit", 10}, {"totalPages", 3}})
                                            << 1 << 10 << true << qint64(21) << 3;
    // Page 1 of 3 is not the last, so it must be full; 9 of 10 items is an error even though no
    // total is given.
    QTest::newRow("pages only, too few") << pageReply(itemsWithIds(1, 9), {{"page", 1}, {"limit", 10}, {"totalPages", 3}})
                                         << 1 << 10 << false << qint64(-1) << -1;
    // On the last page the total is exact: two full pages before it and 4 items on it, 2 * 10 + 4
    // = 24.
    QTest::newRow("pages only, last page") << pageReply(itemsWithIds(1, 4), {{"page", 3}, {"limit", 10}, {"totalPages", 3}})
                                           << 3 << 10 << true << qint64(24) << 3;
    // The content would be a good page 1, but page 2 was asked for. Accepting it would merge the
    // same rows twice and miss others.
    QTest::newRow("wrong page echoed") << pageReply(itemsWithIds(1, 10), {{"page", 1}, {"limit", 10}, {"total", 30}})
                                       << 2 << 10 << false << qint64(-1) << -1;
    QTest::newRow("wrong limit echoed") << pageReply(itemsWithIds(1, 10), {{"page", 1}, {"limit", 20}, {"total", 30}})
                                        << 1 << 10 << false << qint64(-1) << -1;
    // 30 rows at 10 per page make 3 pages, so a claim of 4 contradicts the total.
    QTest::newRow("contradicting pages") << pageReply(itemsWithIds(1, 10), {{"page", 1}, {"limit", 10}, {"total", 30}, {"totalPages", 4}})
                                         << 1 << 10 << false << qint64(-1) << -1;
    QTest::newRow("no counts") << pageReply(itemsWithIds(1, 10), {{"page", 1}, {"limit", 10}}) << 1 << 10 << false
                               << qint64(-1) << -1;
    // Page 4 would start after row 30, so no items are expected and the empty page is valid. The
    // same page with one item, in the next row, is not.
    QTest::newRow("past the end is empty") << pageReply(QJsonArray(), {{"page", 4}, {"limit", 10}, {"total", 30}})
                                           << 4 << 10 << true << qint64(30) << 3;
    QTest::newRow("past the end with rows") << pageReply(itemsWithIds(1, 1), {{"page", 4}, {"limit", 10}, {"total", 30}})
                                            << 4 << 10 << false << qint64(-1) << -1;
    // An id sent as decimal text counts as a number.
    QTest::newRow("numeric text id") << pageReply(QJsonArray{QJsonObject{{"id", "7"}}}, {{"page", 1}, {"limit", 10}, {"total", 1}})
                                     << 1 << 10 << true << qint64(1) << 1;
    // The total of 2 matches the two items, so the repeated id is the only thing wrong.
    QTest::newRow("repeated id") << pageReply(QJsonArray{QJsonObject{{"id", 7}}, QJsonObject{{"id", 7}}},
                                              {{"page", 1}, {"limit", 10}, {"total", 2}})
                                 << 1 << 10 << false << qint64(-1) << -1;
    // Ids start at 1, the same lower bound the merge sets for a server id.
    QTest::newRow("id 0") << pageReply(QJsonArray{QJsonObject{{"id", 0}}}, {{"page", 1}, {"limit", 10}, {"total", 1}})
                          << 1 << 10 << false << qint64(-1) << -1;
    QTest::newRow("item no object") << pageReply(QJsonArray{7}, {{"page", 1}, {"limit", 10}, {"total", 1}}) << 1 << 10
                                    << false << qint64(-1) << -1;
}

void TestRemotePage::parse()
{
    QFETCH(QJsonObject, reply);
    QFETCH(int, page);
    QFETCH(int, limit);
    QFETCH(bool, valid);
    QFETCH(qint64, total);
    QFETCH(int, totalPages);
    const quordb::RemoteScanPage parsed = quordb::parseRemotePage(reply, page, limit);
    QCOMPARE(parsed.valid, valid);
    QCOMPARE(parsed.total, total);
    QCOMPARE(int(parsed.totalPages), totalPages);
    // This flag stays false for rejected replies too: a malformed page is not reported as a
    // missing parent.
    QVERIFY(!parsed.parentMissing);
    // A rejected page carries no items or ids, even when some of its items were well formed, so a
    // caller cannot work with half a page.
    if (!valid) {
        QVERIFY(parsed.items.isEmpty());
        QVERIFY(parsed.ids.isEmpty());
    }
}

void TestRemotePage::parseKeepsItemsAndIds()
{
    // The ids are unsorted and one is text. The result has to keep the order 9, 4, 12 and give "4"
    // as a number in ids, while items stays exactly as received.
    const QJsonArray items{QJsonObject{{"id", 9}, {"name", "a"}}, QJsonObject{{"id", "4"}}, QJsonObject{{"id", 12}}};
    const quordb::RemoteScanPage parsed =
        quordb::parseRemotePage(pageReply(items, {{"page", 1}, {"limit", 3}, {"total", 3}}), 1, 3);
    QVERIFY(parsed.valid);
    QCOMPARE(parsed.items, items);
    QCOMPARE(parsed.ids, (QList<qint64>{9, 4, 12}));
}

QString TestRemotePage::syncedExam(qint64 remoteId, const QString& diagnosis)
{
    ExamEntity exam = serverExam(m_patientId, diagnosis);
    QuorDBTransactionGuard guard;
    // The commit is reached only when the merge succeeded; otherwise the guard rolls back on
    // return and the empty string tells the caller. The batch of 0 leaves the row unstamped, so a
    // stamp found later comes from the test's own merge.
    if (!quordb::applyPulledRow(ExamDao::instance(), guard, exam, remoteId, 0) || !guard.commit())
        return QString();
    return exam.id();
}

void TestRemotePage::newRowIsStoredSyncedAndAnnouncedAfterCommit()
{
    QSignalSpy saved(&ExamDao::instance(), &quordb::QuorDBDaoBase::entitySaved);
    // Watched along with the save signal, because a commit that writes pulled rows could otherwise
    // be taken for a change that has to start a sync.
    QSignalSpy invalidated(&quordb::QuorDBSyncManager::instance(), &quordb::QuorDBSyncManager::remoteReadsInvalidated);
    ExamEntity exam = serverExam(m_patientId, QStringLiteral("server"));
    QuorDBTransactionGuard guard;
    QVERIFY(quordb::applyPulledRow(ExamDao::instance(), guard, exam, 41, 8));
    QVERIFY(!exam.id().isEmpty());
    // The merge has returned true, but listeners must not read a row that could still be rolled
    // back.
    QCOMPARE(saved.count(), 0);
    QVERIFY(guard.commit());
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.at(0).at(0).toString(), exam.id());
    const SyncRegistryRecord row = registryRow(QStringLiteral("exams"), exam.id());
    QCOMPARE(row.syncStatus, QStringLiteral("synced"));
    QCOMPARE(row.remoteId, 41);
    // The registry entry also records the owning patient, taken from the exam's patientId.
    QCOMPARE(row.parentLocalId, m_patientId);
    QCOMPARE(count(QStringLiteral("SELECT sync_batch_id FROM exams WHERE id = :id"), {{"id", exam.id()}}), 8);
    // Pulled rows never wake the engine.
    QCOMPARE(invalidated.count(), 0);
}

void TestRemotePage::pendingUpdateKeepsLocalRowAndStampsBatch()
{
    const QString id = syncedExam(42, QStringLiteral("server"));
    ExamEntity local = ExamDao::instance().findById(id);
    local.setDiagnosis(QStringLiteral("local edit"));
    // Unlike the tests that set the registry by SQL, this goes through the normal edit path, which
    // stores the exam and marks it pending_update in one call.
    QVERIFY(ExamDao::instance().updateWithSync(local));
    QCOMPARE(registryRow(QStringLiteral("exams"), id).syncStatus, QStringLiteral("pending_update"));

    ExamEntity incoming = serverExam(m_patientId, QStringLiteral("newer on server"));
    QuorDBTransactionGuard guard;
    // Returns true although the server's diagnosis is not taken: a waiting local edit must not
    // fail the page it is part of.
    QVERIFY(quordb::applyPulledRow(ExamDao::instance(), guard, incoming, 42, 9));
    QVERIFY(guard.commit());
    // The caller's object is overwritten with the cached row, so code that goes on using it after
    // the merge sees the values that are really stored.
    QCOMPARE(incoming.diagnosis(), QStringLiteral("local edit"));
    QCOMPARE(ExamDao::instance().findById(id).diagnosis(), QStringLiteral("local edit"));
    // The edit is still waiting for upload; had the merge set the row to synced, it would never be
    // sent.
    QCOMPARE(registryRow(QStringLiteral("exams"), id).syncStatus, QStringLiteral("pending_update"));
    QCOMPARE(count(QStringLiteral("SELECT sync_batch_id FROM exams WHERE id = :id"), {{"id", id}}), 9);
}

// Both forms of an unfinished deletion: still queued, or being sent, where the status is syncing
// and only previous_status tells that it is a deletion.
void TestRemotePage::pendingDeleteRefuses_data()
{
    QTest::addColumn<QString>("assignments");
    QTest::newRow("pending delete") << QStringLiteral("sync_status = 'pending_delete'");
    QTest::newRow("delete in flight") << QStringLiteral("sync_status = 'syncing', previous_status = 'pending_delete'");
}

void TestRemotePage::pendingDeleteRefuses()
{
    QFETCH(QString, assignments);
    const QString id = syncedExam(43, QStringLiteral("server"));
    // Only the registry changes; the exam row itself is still there and not marked deleted, so the
    // refusal has to come from the registry state.
    QVERIFY(setRegistry(QStringLiteral("exams"), id, assignments));
    ExamEntity incoming = serverExam(m_patientId, QStringLiteral("server again"));
    QuorDBTransactionGuard guard;
    // Refused, where a pending update would be kept and reported as success. The guard is not
    // committed and rolls back when the test ends.
    QVERIFY(!quordb::applyPulledRow(ExamDao::instance(), guard, incoming, 43, 0));
}

void TestRemotePage::mappingToVanishedRowRefuses()
{
    const QString id = syncedExam(44, QStringLiteral("server"));
    // Removes the exam but not its registry entry, so server id 44 still maps to a local id that
    // no longer has a row.
    QVERIFY(db().executeInTransaction(QStringLiteral("DELETE FROM exams WHERE id = :id"), {{"id", id}}));
    ExamEntity incoming = serverExam(m_patientId, QStringLiteral("server"));
    QuorDBTransactionGuard guard;
    QVERIFY(!quordb::applyPulledRow(ExamDao::instance(), guard, incoming, 44, 0));
    // Ends the transaction before the check, so rowExists sees the state that lasts and not one
    // from inside the refused merge.
    guard.rollback();
    QVERIFY(!rowExists(QStringLiteral("exams"), id));
}

void TestRemotePage::identicalRowRaisesNoNotification()
{
    const QString id = syncedExam(45, QStringLiteral("server"));
    // Both spies start after syncedExam, whose insert was announced as a save.
    QSignalSpy saved(&ExamDao::instance(), &quordb::QuorDBDaoBase::entitySaved);
    QSignalSpy updated(&ExamDao::instance(), &quordb::QuorDBDaoBase::entityUpdated);
    ExamEntity incoming = serverExam(m_patientId, QStringLiteral("server"));
    QuorDBTransactionGuard guard;
    QVERIFY(quordb::applyPulledRow(ExamDao::instance(), guard, incoming, 45, 11));
    QVERIFY(guard.commit());
    QCOMPARE(saved.count() + updated.count(), 0);
    QCOMPARE(registryRow(QStringLiteral("exams"), id).syncStatus, QStringLiteral("synced"));
    // The stamp went from unset to 11 without a signal: listeners are told about content, not
    // about bookkeeping.
    QCOMPARE(count(QStringLiteral("SELECT sync_batch_id FROM exams WHERE id = :id"), {{"id", id}}), 11);

    // A real change is announced as an update.
    ExamEntity changed = serverExam(m_patientId, QStringLiteral("changed"));
    // The first guard is spent once committed, so the second merge needs a transaction of its own.
    QuorDBTransactionGuard second;
    QVERIFY(quordb::applyPulledRow(ExamDao::instance(), second, changed, 45, 12));
    QVERIFY(second.commit());
    // The spy has been running since before the identical merge, so a count of 1 belongs to this
    // change alone.
    QCOMPARE(updated.count(), 1);
    QCOMPARE(changed.id(), id);
}

void TestRemotePage::rolledBackApplyRaisesNothing()
{
    QSignalSpy saved(&ExamDao::instance(), &quordb::QuorDBDaoBase::entitySaved);
    {
        QuorDBTransactionGuard guard;
        ExamEntity first = serverExam(m_patientId, QStringLiteral("one"));
        ExamEntity second = serverExam(m_patientId, QStringLiteral("two"));
        QVERIFY(quordb::applyPulledRow(ExamDao::instance(), guard, first, 46, 0));
        // Two rows in one transaction: both merges succeed, and both announcements wait for the
        // same commit, which does not come.
        QVERIFY(quordb::applyPulledRow(ExamDao::instance(), guard, second, 47, 0));
        // Leaving the scope uncommitted rolls both back.
    }
    QCOMPARE(saved.count(), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exams")), 0);
    // Limited to exams because the patient from init has a registry entry of its own, which must
    // survive this rollback.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sync_registry WHERE entity_type = 'exams'")), 0);
}

TESSARA_TEST_MAIN(TestRemotePage)
#include "test_remote_page.moc"
