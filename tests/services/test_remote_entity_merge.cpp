// The merge of a record read from the server into the cache, on a real
// cache: new records, unchanged records, local work that wins, rows waiting
// for deletion, ids mapped to rows that are gone, parents that changed on the
// server, the hook, and the notification that waits for the caller's commit.

#include "database/ClinicalFixture.h"

#include "database/HospitalInfoDao.h"
#include "services/RemoteEntityMerge.h"

#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using namespace clinicalfixture;
using quordb::QuorDBTransactionGuard;

namespace {

// Serves both as the table name in queries and row counts and as the entity type in registry
// lookups. It is also the key of the table's entry in the change clock map.
const QString kPatients = QStringLiteral("patients");

// A patient as a pull builds it from the server's JSON: no local id.
PatientEntity fromServer(const QString& externalId, const QString& firstName)
{
    // The three timestamps are constants, so two calls with the same arguments give records that
    // differ in nothing. unchangedRecordIsOnlyStamped depends on that: a real clock here would
    // make the second merge look like a change.
    PatientEntity p = patient(externalId, firstName);
    p.setCreatedAt(QStringLiteral("2024-01-01T00:00:00.000Z"));
    p.setUpdatedAt(QStringLiteral("2024-01-02T00:00:00.000Z"));
    p.setLastActivityAt(QStringLiteral("2024-01-02T00:00:00.000Z"));
    return p;
}

// One merge in a transaction of its own, committed when it succeeded.
bool merge(PatientEntity& entity, qint64 remoteId, qint64 batch,
           const std::function<bool(PatientEntity&)>& hook = {})
{
    // When the merge refuses, the function returns with the guard still open, and the guard's
    // destructor rolls back whatever was written. The entity is taken by reference because the
    // merge fills in its local id, or the cached values when local work wins, and the tests read
    // them afterwards.
    QuorDBTransactionGuard guard;
    if (!quordb::applyRemoteEntity(PatientDao::instance(), guard, entity, remoteId, batch, hook))
        return false;
    return guard.commit();
}

qint64 batchOf(const QString& id)
{
    // count() returns the integer the query selects, so it can read a single column here as well
    // as a COUNT(*).
    return count(QStringLiteral("SELECT sync_batch_id FROM patients WHERE id = :id"), {{QStringLiteral("id"), id}});
}

}  // namespace

// Qt Test runs init and cleanup around every test function and around every data row, so each case
// starts from an empty, freshly migrated cache. Most tests first merge S-1 as server id 41 in
// batch 3 to get a synced row, then merge once more with one thing changed and compare row,
// registry, batch stamp and signals. The DAOs and the registry store are shared instances, so
// spies are created just before the step they watch.
class TestRemoteEntityMerge : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newRecordGetsLocalIdAndSyncedRegistryRow();
    void unchangedRecordIsOnlyStamped();
    void changedRecordOverwritesSyncedRow();
    void localWorkWins_data();
    void localWorkWins();
    void refusals_data();
    void refusals();
    void childFollowsItsNewParent();
    void hookRunsLastAndCanRefuse();
    void rolledBackMergeLeavesNothing();
    void hospitalInfoIsNeverStamped();

private:
    // Holds the directory the open database lives in, so it has to outlive the connection; cleanup
    // closes the database before it resets this pointer.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRemoteEntityMerge::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(cachefixture::openMigratedCache(m_dir->path()));
    setContext();
}

void TestRemoteEntityMerge::cleanup()
{
    // A failed QVERIFY returns from the test at once. In localWorkWins that can happen between
    // beginTransaction and commitTransaction, which would leave a transaction open on the shared
    // connection.
    if (db().isInTransaction())
        db().rollbackTransaction();
    db().close();
    // The registry store outlives the test object's cache, so its context is cleared here and init
    // sets it again for the next case.
    SyncRegistryStore::instance().setContext(0, QString());
    // Destroying the QTemporaryDir deletes the files, which is why it comes after the close: some
    // platforms refuse to delete a file that is still open.
    m_dir.reset();
}

void TestRemoteEntityMerge::newRecordGetsLocalIdAndSyncedRegistryRow()
{
    QSignalSpy saved(&PatientDao::instance(), &quordb::QuorDBDaoBase::entitySaved);
    PatientEntity incoming = fromServer(QStringLiteral("S-1"), QStringLiteral("Ann"));
    {
        // The guard is held here instead of going through merge(), because the test has to look at
        // the spy between the merge and the commit.
        QuorDBTransactionGuard guard;
        QVERIFY(quordb::applyRemoteEntity(PatientDao::instance(), guard, incoming, 41, 3));
        // Announced only once the caller's transaction has committed.
        QCOMPARE(saved.size(), 0);
        QVERIFY(guard.commit());
    }
    QCOMPARE(saved.size(), 1);
    // The record came in without a local id; the merge wrote the new one back into the caller's
    // entity, and the signal carries the same id as its first argument.
    QVERIFY(!incoming.id().isEmpty());
    QCOMPARE(saved.first().first().toString(), incoming.id());
    const SyncRegistryRecord row = registryRow(kPatients, incoming.id());
    // Nothing in the test registered this row. The merge itself created the registry entry that
    // ties server id 41 to the new local id, already in the synced state.
    QCOMPARE(row.syncStatus, QStringLiteral("synced"));
    QCOMPARE(row.remoteId, 41);
    QCOMPARE(row.ownerUid, kOwner);
    QCOMPARE(batchOf(incoming.id()), 3);
    QCOMPARE(PatientDao::instance().findById(incoming.id()).firstName(), QStringLiteral("Ann"));
}

void TestRemoteEntityMerge::unchangedRecordIsOnlyStamped()
{
    PatientEntity first = fromServer(QStringLiteral("S-1"), QStringLiteral("Ann"));
    QVERIFY(merge(first, 41, 3));
    QMap<QString, qint64> clocks;
    // The baseline is read after the first merge, whose insert may move the clock; only the second
    // merge is measured against it.
    QVERIFY(db().changeClockRevisions(clocks));

    // Created after the first merge, so the announcement of the initial insert is not counted.
    QSignalSpy saved(&PatientDao::instance(), &quordb::QuorDBDaoBase::entitySaved);
    QSignalSpy updated(&PatientDao::instance(), &quordb::QuorDBDaoBase::entityUpdated);
    PatientEntity again = fromServer(QStringLiteral("S-1"), QStringLiteral("Ann"));
    // Same server id and same content; only the batch differs, 4 instead of 3.
    QVERIFY(merge(again, 41, 4));
    // The second entity also started without a local id and receives that of the row already
    // stored, so no duplicate patient appears.
    QCOMPARE(again.id(), first.id());
    QCOMPARE(batchOf(first.id()), 4);
    QCOMPARE(saved.size() + updated.size(), 0);
    // Nothing but the batch stamp was written: the change clock stays.
    QMap<QString, qint64> after;
    QVERIFY(db().changeClockRevisions(after));
    QCOMPARE(after.value(kPatients), clocks.value(kPatients));
}

void TestRemoteEntityMerge::changedRecordOverwritesSyncedRow()
{
    PatientEntity first = fromServer(QStringLiteral("S-1"), QStringLiteral("Ann"));
    QVERIFY(merge(first, 41, 3));
    QSignalSpy updated(&PatientDao::instance(), &quordb::QuorDBDaoBase::entityUpdated);
    PatientEntity changed = fromServer(QStringLiteral("S-1"), QStringLiteral("Anna"));
    // Ann becomes Anna under the same server id 41. The row is in the synced state with no local
    // work on it, so the server's value replaces it in place and the local id stays.
    QVERIFY(merge(changed, 41, 0));
    QCOMPARE(changed.id(), first.id());
    QCOMPARE(PatientDao::instance().findById(first.id()).firstName(), QStringLiteral("Anna"));
    QCOMPARE(updated.size(), 1);
    // A batch id of 0 stamps nothing.
    QCOMPARE(batchOf(first.id()), 3);
}

// Each string is the SET list of an UPDATE that setRegistry applies to the patient's registry row.
// The last case leaves the status at synced and only fills request_payload, which shows that the
// status alone does not decide whether a row carries local work.
void TestRemoteEntityMerge::localWorkWins_data()
{
    QTest::addColumn<QString>("assignments");
    QTest::newRow("pending update") << "sync_status = 'pending_update'";
    QTest::newRow("in flight") << "sync_status = 'syncing', previous_status = 'pending_update'";
    QTest::newRow("error") << "sync_status = 'error'";
    QTest::newRow("online reserved") << "sync_status = 'online_reserved'";
    QTest::newRow("synced with a frozen request") << "request_payload = '{}'";
}

void TestRemoteEntityMerge::localWorkWins()
{
    QFETCH(QString, assignments);
    PatientEntity first = fromServer(QStringLiteral("S-1"), QStringLiteral("Ann"));
    QVERIFY(merge(first, 41, 3));
    PatientEntity local = PatientDao::instance().findById(first.id());
    local.setFirstName(QStringLiteral("Local"));
    QVERIFY(db().beginTransaction());
    // The local edit is stored first and the registry state is forced afterwards, so each data row
    // tests exactly the state it names, whatever the save left there.
    QVERIFY(PatientDao::instance().saveOrUpdate(local));
    QVERIFY(db().commitTransaction());
    QVERIFY(setRegistry(kPatients, first.id(), assignments));
    // Taken after setRegistry, so the later comparison is with the forced state and not with the
    // one from the first merge.
    const SyncRegistryRecord before = registryRow(kPatients, first.id());

    QSignalSpy updated(&PatientDao::instance(), &quordb::QuorDBDaoBase::entityUpdated);
    PatientEntity incoming = fromServer(QStringLiteral("S-1"), QStringLiteral("Server"));
    // Keeping the local row counts as success: the merge returns true and the transaction commits.
    // Compare refusals(), where the merge returns false.
    QVERIFY(merge(incoming, 41, 5));
    // The caller's entity now holds what the cache holds.
    QCOMPARE(incoming.firstName(), QStringLiteral("Local"));
    QCOMPARE(incoming.id(), first.id());
    QCOMPARE(PatientDao::instance().findById(first.id()).firstName(), QStringLiteral("Local"));
    // The batch stamp moves from 3 to 5 although the server's content was not taken over: the row
    // was seen in this batch, whoever won.
    QCOMPARE(batchOf(first.id()), 5);
    const SyncRegistryRecord after = registryRow(kPatients, first.id());
    QCOMPARE(after.syncStatus, before.syncStatus);
    QCOMPARE(after.requestPayload, before.requestPayload);
    QCOMPARE(updated.size(), 0);
}

// Travels through the data table as an int, a type QFETCH handles without registering a new
// metatype, and is cast back for the switch.
enum Refusal { PendingDelete, PreviousPendingDelete, MappedRowGone, LocalRowDeleted, ServerIdMismatch, NoTransaction,
               BadServerId, IncomingDeleted };

void TestRemoteEntityMerge::refusals_data()
{
    QTest::addColumn<int>("scenario");
    QTest::newRow("row waits for its deletion") << int(PendingDelete);
    QTest::newRow("deletion in flight") << int(PreviousPendingDelete);
    QTest::newRow("server id mapped to a row that is gone") << int(MappedRowGone);
    QTest::newRow("local row soft-deleted") << int(LocalRowDeleted);
    QTest::newRow("caller's id has another server id") << int(ServerIdMismatch);
    QTest::newRow("no open transaction") << int(NoTransaction);
    QTest::newRow("server id below 1") << int(BadServerId);
    QTest::newRow("incoming record marked deleted") << int(IncomingDeleted);
}

void TestRemoteEntityMerge::refusals()
{
    QFETCH(int, scenario);
    PatientEntity first = fromServer(QStringLiteral("S-1"), QStringLiteral("Ann"));
    // All scenarios start from the same synced row with server id 41 and batch 3. The switch then
    // breaks one condition, either in the stored rows or in the arguments of the second merge.
    QVERIFY(merge(first, 41, 3));
    PatientEntity incoming = fromServer(QStringLiteral("S-1"), QStringLiteral("Server"));
    qint64 remoteId = 41;
    switch (Refusal(scenario)) {
    case PendingDelete:
        QVERIFY(PatientDao::instance().deleteWithSync(first.id()));
        // Sets the soft-delete flag back to 0, so the registry is what still tells of the waiting
        // deletion. The flag on its own is covered by LocalRowDeleted.
        QVERIFY(db().executeInTransaction(QStringLiteral("UPDATE patients SET is_deleted = 0")));
        break;
    case PreviousPendingDelete:
        // The status syncing does not refuse by itself: with previous_status pending_update the
        // merge succeeds and keeps the local row, as localWorkWins shows. With pending_delete
        // behind it, the merge must fail.
        QVERIFY(setRegistry(kPatients, first.id(),
                            QStringLiteral("sync_status = 'syncing', previous_status = 'pending_delete'")));
        break;
    case MappedRowGone:
        // Deletes the patient with plain SQL and leaves the registry alone, so server id 41 still
        // points to a local id without a row. The merge must not insert the patient again under
        // that mapping.
        QVERIFY(db().executeInTransaction(QStringLiteral("DELETE FROM patients")));
        break;
    case LocalRowDeleted:
        QVERIFY(db().executeInTransaction(QStringLiteral("UPDATE patients SET is_deleted = 1")));
        break;
    case ServerIdMismatch:
        // The caller names a local id that is registered for server id 41 but passes 42, so the
        // two identities contradict each other.
        incoming.setId(first.id());
        remoteId = 42;
        break;
    case NoTransaction:
        break;
    case BadServerId:
        remoteId = 0;
        break;
    case IncomingDeleted:
        incoming.setIsDeleted(true);
        // Server id 43 has no registry entry yet, so this covers a deleted record arriving under
        // an id the cache has not seen.
        remoteId = 43;
        break;
    }
    // Taken after the switch, so the setup is part of the expected state. Whole rows are compared
    // by key, so a new batch stamp of 5 would show up just as a changed name would.
    const QMap<QString, QVariantMap> patientsBefore = cachefixture::rowsByKey(kPatients, QStringLiteral("id"));
    const QMap<QString, QVariantMap> registryBefore =
        cachefixture::rowsByKey(QStringLiteral("sync_registry"), QStringLiteral("local_id"));
    if (scenario == NoTransaction) {
        // The guard opens a transaction when constructed; the rollback ends it and leaves a guard
        // object without an open transaction, which the merge has to notice.
        QuorDBTransactionGuard inactive;
        inactive.rollback();
        QVERIFY(!quordb::applyRemoteEntity(PatientDao::instance(), inactive, incoming, remoteId, 5));
    } else {
        QVERIFY(!merge(incoming, remoteId, 5));
    }
    QCOMPARE(cachefixture::rowsByKey(kPatients, QStringLiteral("id")), patientsBefore);
    QCOMPARE(cachefixture::rowsByKey(QStringLiteral("sync_registry"), QStringLiteral("local_id")), registryBefore);
}

void TestRemoteEntityMerge::childFollowsItsNewParent()
{
    // An exam the server moved to another patient follows it here, unless
    // it carries local work; either way the row is merged, so a moved exam
    // never fails the page it arrives on.
    const QString patientA = createPatient(QStringLiteral("A"));
    const QString patientB = createPatient(QStringLiteral("B"));
    // Both parents are live and synced before an exam refers to them. The exam carries the
    // parent's local id, not its server id.
    QVERIFY(markSynced(kPatients, patientA, 1));
    QVERIFY(markSynced(kPatients, patientB, 2));
    ExamEntity exam;
    exam.setPatientId(patientA);
    exam.setDevice(QStringLiteral("TS-1"));
    exam.setExamDate(QStringLiteral("2024-05-01 10:00:00"));
    {
        QuorDBTransactionGuard guard;
        QVERIFY(quordb::applyRemoteEntity(ExamDao::instance(), guard, exam, 70, 1));
        QVERIFY(guard.commit());
    }
    // The registry keeps its own copy of the parent's local id. It has to move together with the
    // exam's patientId, so both are checked after the move.
    QCOMPARE(registryRow(QStringLiteral("exams"), exam.id()).parentLocalId, patientA);

    // Device and date repeat those of the first exam, which leaves the patient as the only
    // difference. A merge that ignored the parent when looking for changes would miss it.
    ExamEntity moved;
    moved.setPatientId(patientB);
    moved.setDevice(QStringLiteral("TS-1"));
    moved.setExamDate(QStringLiteral("2024-05-01 10:00:00"));
    {
        QuorDBTransactionGuard guard;
        QVERIFY(quordb::applyRemoteEntity(ExamDao::instance(), guard, moved, 70, 2));
        QVERIFY(guard.commit());
    }
    QCOMPARE(moved.id(), exam.id());
    QCOMPARE(ExamDao::instance().findById(exam.id()).patientId(), patientB);
    QCOMPARE(registryRow(QStringLiteral("exams"), exam.id()).parentLocalId, patientB);

    // With a local edit the local row, and its parent, stay.
    QVERIFY(db().executeInTransaction(
        QStringLiteral("UPDATE sync_registry SET sync_status = 'pending_update' WHERE local_id = :id"),
        {{QStringLiteral("id"), exam.id()}}));
    ExamEntity movedBack;
    movedBack.setPatientId(patientA);
    // The device differs as well as the patient, so the checks below would catch a merge that kept
    // the parent but still took over other fields.
    movedBack.setDevice(QStringLiteral("TS-2"));
    movedBack.setExamDate(QStringLiteral("2024-05-01 10:00:00"));
    {
        QuorDBTransactionGuard guard;
        QVERIFY(quordb::applyRemoteEntity(ExamDao::instance(), guard, movedBack, 70, 3));
        QVERIFY(guard.commit());
    }
    QCOMPARE(ExamDao::instance().findById(exam.id()).patientId(), patientB);
    QCOMPARE(ExamDao::instance().findById(exam.id()).device(), QStringLiteral("TS-1"));

    // A parent that is not live refuses the child at once.
    QVERIFY(db().executeInTransaction(QStringLiteral("UPDATE patients SET is_deleted = 1 WHERE id = :id"),
                                      {{QStringLiteral("id"), patientB}}));
    // Server id 71 is new, so the refusal does not come from an earlier mapping. The merge call
    // itself returns false, before any commit is tried.
    ExamEntity orphan;
    orphan.setPatientId(patientB);
    orphan.setDevice(QStringLiteral("TS-1"));
    orphan.setExamDate(QStringLiteral("2024-05-01 10:00:00"));
    QuorDBTransactionGuard second;
    QVERIFY(!quordb::applyRemoteEntity(ExamDao::instance(), second, orphan, 71, 2));
}

void TestRemoteEntityMerge::hookRunsLastAndCanRefuse()
{
    PatientEntity incoming = fromServer(QStringLiteral("S-1"), QStringLiteral("Ann"));
    QString seenId;
    bool rowWasThere = false;
    QVERIFY(merge(incoming, 41, 3, [&](PatientEntity& entity) {
        seenId = entity.id();
        // Runs inside the merge, with the transaction still open: row, registry entry and batch
        // stamp 3 must already be readable on this connection.
        rowWasThere = registryExists(kPatients, entity.id()) && batchOf(entity.id()) == 3;
        // The hook's result decides the merge, so a failed visibility write would undo the patient
        // too. On success both are committed together.
        return PatientDao::instance().upsertVisibility(entity.id(), 9, 3);
    }));
    QCOMPARE(seenId, incoming.id());
    QVERIFY(rowWasThere);
    QCOMPARE(cachefixture::rowCount(QStringLiteral("patient_visibility")), 1);

    QSignalSpy saved(&PatientDao::instance(), &quordb::QuorDBDaoBase::entitySaved);
    PatientEntity other = fromServer(QStringLiteral("S-2"), QStringLiteral("Bo"));
    // The row for S-2 is refused by the hook, so merge() leaves its guard uncommitted. The count
    // of 1 below is the patient of the first merge.
    QVERIFY(!merge(other, 42, 3, [](PatientEntity&) { return false; }));
    QCOMPARE(cachefixture::rowCount(kPatients), 1);
    // The announcement belongs to the transaction and is dropped with it.
    QCOMPARE(saved.size(), 0);
}

void TestRemoteEntityMerge::rolledBackMergeLeavesNothing()
{
    QSignalSpy saved(&PatientDao::instance(), &quordb::QuorDBDaoBase::entitySaved);
    {
        QuorDBTransactionGuard guard;
        PatientEntity incoming = fromServer(QStringLiteral("S-1"), QStringLiteral("Ann"));
        // The merge itself succeeds here, unlike in refusals(); what is tested is that this
        // success stays provisional until the caller commits.
        QVERIFY(quordb::applyRemoteEntity(PatientDao::instance(), guard, incoming, 41, 3));
        // The caller's unit fails later: the guard goes out of scope open.
    }
    QCOMPARE(cachefixture::rowCount(kPatients), 0);
    QCOMPARE(cachefixture::rowCount(QStringLiteral("sync_registry")), 0);
    QCOMPARE(saved.size(), 0);
}

void TestRemoteEntityMerge::hospitalInfoIsNeverStamped()
{
    // The table has no batch column: a stamp would fail the whole merge.
    HospitalInfoEntity info;
    info.setHospitalName(QStringLiteral("Clinic"));
    {
        QuorDBTransactionGuard guard;
        // Batch 5 is passed on purpose. A batch of 0 would skip the stamp for any table and prove
        // nothing here.
        QVERIFY(quordb::applyRemoteEntity(HospitalInfoDao::instance(), guard, info, 1, 5));
        QVERIFY(guard.commit());
    }
    QCOMPARE(HospitalInfoDao::instance().findById(info.id()).hospitalName(), QStringLiteral("Clinic"));
    QCOMPARE(registryRow(QStringLiteral("hospital_info"), info.id()).syncStatus, QStringLiteral("synced"));
}

TESSARA_TEST_MAIN(TestRemoteEntityMerge)
#include "test_remote_entity_merge.moc"
