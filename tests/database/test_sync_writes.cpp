// The local-first writes of the synced stores on a real cache: the row and
// its registry row in one transaction, the failure texts the callback gets,
// the callback kept until the row's first push outcome, the soft and hard
// delete paths with their cascade, and the purge the engine calls.

#include "ClinicalFixture.h"

#include "app/AppSettings.h"
#include "sync/QuorDBSyncManager.h"

#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>
#include <optional>

using namespace clinicalfixture;
using quordb::QuorDBSyncManager;

namespace {

// Records what a write callback was told.
struct CallbackProbe
{
    // Zero means the callback has not run yet, which is how the tests tell a write that is still
    // waiting for its push from one that was already answered.
    int calls = 0;
    bool ok = false;
    QString message;

    // The returned lambda writes through a plain pointer to this probe, so the probe must live at
    // least as long as a push outcome can still reach the callback. The DAO is a singleton and may
    // keep the callback after createWithSync or updateWithSync has returned.
    PatientDao::SyncCallback callback()
    {
        return [this](bool success, const QString& text) {
            ++calls;
            ok = success;
            message = text;
        };
    }
};

// Tests read this counter before and after a call: a committed write, a delete or a purge moves it
// by exactly one, while a refused or empty operation leaves it unchanged.
quint64 changeGeneration()
{
    return QuorDBSyncManager::instance().localChangeGeneration();
}

// Emits the manager's own signal in place of the engine, so a test can decide the push outcome and
// its timing without a server. The tests check their probes right after the call, so they depend
// on the outcome being delivered before it returns.
void announcePush(const QString& table, const QString& id, bool success)
{
    emit QuorDBSyncManager::instance().entitySynced(table, id, success);
}

// Creates the parent folders first, because opening a file for writing does not create them. The 5
// is the byte length of "media", so a short write counts as a failure too.
bool writeFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("media") == 5;
}

}  // namespace

// Qt Test runs init() and cleanup() around each test function and around each row of its data
// table, so no case sees rows written by another one.
class TestSyncWrites : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void createStoresRowAndPendingCreateTogether();
    void createFailures_data();
    void createFailures();
    void updateOfUnpushedRowStaysCreate();
    void updateFailures_data();
    void updateFailures();
    void callbackWaitsForFirstPushOutcome();
    void laterWriteReplacesWaitingCallback();
    void deleteOfUnknownIdIsAlreadyDone();
    void deleteOfNeverPushedSubtreePurgesAtOnce();
    void deleteOfPushedRowSoftDeletesAndWaits();
    void deleteFailures_data();
    void deleteFailures();
    void purgeRemovesSubtreeAndAnnounces();

private:
    // Holds the folder of the open cache database. It has to outlive the connection, which is why
    // cleanup() resets it only after closing the database.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Builds a fresh migrated cache in a new temporary folder and then sets the registry context,
// without which creates are refused (the NoOwnerContext case). If a check fails here, Qt Test
// skips the test function itself.
void TestSyncWrites::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(cachefixture::openMigratedCache(m_dir->path()));
    setContext();
}

void TestSyncWrites::cleanup()
{
    // A failed QVERIFY returns from the test at once and can leave a transaction open that the
    // test began. It is rolled back here so that the close does not meet it.
    if (db().isInTransaction())
        db().rollbackTransaction();
    db().close();
    // The registry store is a singleton that survives the test object's cache, so the user context
    // has to be cleared by hand or it would carry over into the next test.
    SyncRegistryStore::instance().setContext(0, QString());
    // The media files written by writeFile() lie under the cache root, which is removed separately
    // from the temporary database folder.
    QDir(AppSettings::instance().cacheRootPath()).removeRecursively();
    m_dir.reset();
}

void TestSyncWrites::createStoresRowAndPendingCreateTogether()
{
    PatientDao& dao = PatientDao::instance();
    QSignalSpy saved(&dao, &quordb::QuorDBDaoBase::entitySaved);
    const quint64 generation = changeGeneration();
    CallbackProbe probe;
    PatientEntity p = patient(QStringLiteral("P-1"));
    // The id is empty before the call and filled after it: createWithSync assigns it on the
    // caller's entity, and the rest of the test finds the row through p.id().
    QVERIFY(p.id().isEmpty());

    QVERIFY(dao.createWithSync(p, probe.callback()));

    // The entity carries its new id, a UUID without braces.
    QVERIFY(!QUuid::fromString(p.id()).isNull());
    // QUuid::fromString accepts the form with braces as well, so the check above would not notice
    // them.
    QVERIFY(!p.id().contains(QLatin1Char('{')));
    QVERIFY(rowExists(QStringLiteral("patients"), p.id()));
    const SyncRegistryRecord row = registryRow(QStringLiteral("patients"), p.id());
    QCOMPARE(row.syncStatus, QStringLiteral("pending_create"));
    // No server id is known before the first push has been acknowledged; markSynced() sets one in
    // the tests that need a pushed row.
    QCOMPARE(row.remoteId, 0);
    QCOMPARE(row.ownerUid, kOwner);
    QCOMPARE(row.dataVersion, dataVersion());
    QCOMPARE(row.parentEntityType, QString());
    // A UUID in text form has 32 hex digits and 4 hyphens, 36 characters; with braces it would be
    // 38.
    QCOMPARE(row.operationId.size(), 36);
    // Announced after the commit; the callback waits for the push.
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved.first().first().toString(), p.id());
    // The row and its registry row are two inserts but one change: the generation moves by one for
    // the transaction, not once per table.
    QCOMPARE(changeGeneration(), generation + 1);
    QCOMPARE(probe.calls, 0);
    QVERIFY(dao.hasPendingSyncCallback(p.id()));

    // A child row records its parent in the registry.
    const QString exam = createExam(p.id());
    QVERIFY(!exam.isEmpty());
    const SyncRegistryRecord examRow = registryRow(QStringLiteral("exams"), exam);
    QCOMPARE(examRow.parentEntityType, QStringLiteral("patients"));
    QCOMPARE(examRow.parentLocalId, p.id());
}

// The values travel through the data table as int and are cast back for the switch in
// createFailures().
enum CreateCase {
    TransactionOpen,
    DeletedEntity,
    InvalidTime,
    ExamOfDeletedPatient,
    ExamOfPatientOfOtherContext,
    ItemOfExamOfDeletedPatient,
    IdOfSoftDeletedRow,
    IdOnlyInRegistry,
    NoOwnerContext,
    BeforeCommitRefuses,
};

// The text depends on the kind of refusal: the transaction could not start, the entity or one of
// its ancestors is unusable, the id is already taken, or the write itself failed and was undone.
// Callers see these texts, so a changed wording shows up here.
void TestSyncWrites::createFailures_data()
{
    QTest::addColumn<int>("scenario");
    QTest::addColumn<QString>("message");
    QTest::newRow("another transaction is open") << int(TransactionOpen)
                                                 << QStringLiteral("Failed to start local transaction");
    QTest::newRow("entity marked deleted") << int(DeletedEntity) << QStringLiteral("Invalid entity or deleted parent");
    QTest::newRow("unreadable time") << int(InvalidTime) << QStringLiteral("Invalid entity or deleted parent");
    QTest::newRow("exam of a soft-deleted patient")
        << int(ExamOfDeletedPatient) << QStringLiteral("Invalid entity or deleted parent");
    QTest::newRow("exam of a patient of another owner")
        << int(ExamOfPatientOfOtherContext) << QStringLiteral("Invalid entity or deleted parent");
    QTest::newRow("item of an exam whose patient is deleted")
        << int(ItemOfExamOfDeletedPatient) << QStringLiteral("Invalid entity or deleted parent");
    QTest::newRow("id of a soft-deleted row")
        << int(IdOfSoftDeletedRow) << QStringLiteral("Local entity identity already exists");
    QTest::newRow("id held by a registry row only")
        << int(IdOnlyInRegistry) << QStringLiteral("Local entity identity already exists");
    QTest::newRow("no user context") << int(NoOwnerContext) << QStringLiteral("Failed to save to local database");
    QTest::newRow("before-commit step refuses")
        << int(BeforeCommitRefuses) << QStringLiteral("Failed to save to local database");
}

// Builds a valid patient with an exam, lets the scenario spoil one thing, then tries a single
// create and checks that nothing of it remains. The new patient, exam and item are all valid by
// default, so the refusal can be put down to the scenario alone.
void TestSyncWrites::createFailures()
{
    QFETCH(int, scenario);
    QFETCH(QString, message);

    PatientDao& patients = PatientDao::instance();
    ExamDao& exams = ExamDao::instance();
    ExamItemDao& items = ExamItemDao::instance();
    const QString parent = createPatient(QStringLiteral("P-parent"));
    QVERIFY(!parent.isEmpty());
    const QString exam = createExam(parent);
    QVERIFY(!exam.isEmpty());

    PatientEntity newPatient = patient(QStringLiteral("P-new"));
    ExamEntity newExam;
    newExam.setPatientId(parent);
    newExam.setDevice(QStringLiteral("TS-1"));
    ExamItemEntity newItem;
    newItem.setExamId(exam);
    // Stays default-constructed except in BeforeCommitRefuses, so the other patient cases run with
    // no extra step before the commit.
    PatientDao::BeforeCommit beforeCommit;
    enum { Patient, Exam, Item } kind = Patient;

    switch (CreateCase(scenario)) {
    case TransactionOpen:
        // The create has to open a transaction of its own and must not join this one, since the
        // row and its registry row are committed together with nothing else.
        QVERIFY(db().beginTransaction());
        break;
    case DeletedEntity:
        newPatient.setIsDeleted(true);
        break;
    case InvalidTime:
        newPatient.setCreatedAt(QStringLiteral("yesterday"));
        break;
    case ExamOfDeletedPatient:
        // Plain SQL sets the flag on the patient row alone and goes around the cascade of
        // deleteWithSync, so the exam below it stays undeleted.
        QVERIFY(db().executeInTransaction(QStringLiteral("UPDATE patients SET is_deleted = 1 WHERE id = :id"),
                                          {{QStringLiteral("id"), parent}}));
        kind = Exam;
        break;
    case ExamOfPatientOfOtherContext:
        // Only the registry row changes owner and the patients row is untouched, so the parent
        // check has to consult the registry and not just the parent's own table.
        QVERIFY(setRegistry(QStringLiteral("patients"), parent, QStringLiteral("owner_uid = 8")));
        kind = Exam;
        break;
    case ItemOfExamOfDeletedPatient:
        // The item's direct parent, the exam, is still live; the deleted row is one level higher.
        // Looking at the exam's own flag would let this create through, so the check must climb to
        // the patient.
        QVERIFY(db().executeInTransaction(QStringLiteral("UPDATE patients SET is_deleted = 1 WHERE id = :id"),
                                          {{QStringLiteral("id"), parent}}));
        kind = Item;
        break;
    case IdOfSoftDeletedRow: {
        newPatient.setId(parent);
        // Both rows are marked as pushed first. A subtree that was never pushed is purged at once
        // on delete, and then the id would be free again instead of being held by a soft-deleted
        // row.
        QVERIFY(markSynced(QStringLiteral("exams"), exam, 5));
        QVERIFY(markSynced(QStringLiteral("patients"), parent, 4));
        QVERIFY(patients.deleteWithSync(parent));
        QCOMPARE(scalar(QStringLiteral("SELECT is_deleted FROM patients WHERE id = :id"),
                        {{QStringLiteral("id"), parent}})
                     .toInt(),
                 1);
        break;
    }
    case IdOnlyInRegistry:
        newPatient.setId(QStringLiteral("registry-only"));
        // There is no patients row with this id, and the registry row belongs to another owner and
        // data version. The id still counts as taken, so the identity check must not be narrowed
        // to the current context.
        QVERIFY(db().executeInTransaction(QStringLiteral(
            "INSERT INTO sync_registry (local_id, entity_type, sync_status, owner_uid, data_version) VALUES "
            "('registry-only', 'patients', 'synced', 99, 'other')")));
        break;
    case NoOwnerContext:
        SyncRegistryStore::instance().setContext(0, QString());
        break;
    case BeforeCommitRefuses:
        // The step returns false after the create has got as far as the commit; the unchanged row
        // counts below show that the patient and its registry row are both undone.
        beforeCommit = [] { return false; };
        break;
    }

    // Generation, spies and row counts are taken after the switch, because the preparation itself
    // writes rows, and the soft delete of IdOfSoftDeletedRow also moves the generation.
    const quint64 generation = changeGeneration();
    QSignalSpy patientSaved(&patients, &quordb::QuorDBDaoBase::entitySaved);
    QSignalSpy examSaved(&exams, &quordb::QuorDBDaoBase::entitySaved);
    QSignalSpy failed(&patients, &quordb::QuorDBDaoBase::operationFailed);
    CallbackProbe probe;
    const qint64 patientRows = cachefixture::rowCount(QStringLiteral("patients"));
    const qint64 registryRows = cachefixture::rowCount(QStringLiteral("sync_registry"));
    // Starts as true so that a case which never reached a create would fail the check below.
    bool created = true;
    switch (kind) {
    case Patient:
        created = patients.createWithSync(newPatient, probe.callback(), beforeCommit);
        break;
    case Exam:
        created = exams.createWithSync(newExam, probe.callback());
        break;
    case Item:
        created = items.createWithSync(newItem, probe.callback());
        break;
    }
    if (scenario == TransactionOpen) {
        // The caller's transaction is left as it was.
        QVERIFY(db().isInTransaction());
        QVERIFY(db().rollbackTransaction());
    }

    QVERIFY(!created);
    // A refused write answers before it returns, and only once. No push will follow for it, so a
    // callback kept waiting here would never be called.
    QCOMPARE(probe.calls, 1);
    QCOMPARE(probe.ok, false);
    QCOMPARE(probe.message, message);
    QCOMPARE(cachefixture::rowCount(QStringLiteral("patients")), patientRows);
    QCOMPARE(cachefixture::rowCount(QStringLiteral("sync_registry")), registryRows);
    QCOMPARE(cachefixture::rowCount(QStringLiteral("exam_items")), 0);
    QCOMPARE(patientSaved.size(), 0);
    QCOMPARE(examSaved.size(), 0);
    // The refusal reaches the caller through the callback and the return value; the
    // operationFailed signal of the patient DAO stays silent.
    QCOMPARE(failed.size(), 0);
    QCOMPARE(changeGeneration(), generation);
}

void TestSyncWrites::updateOfUnpushedRowStaysCreate()
{
    PatientDao& dao = PatientDao::instance();
    PatientEntity p = patient(QStringLiteral("P-1"));
    QVERIFY(dao.createWithSync(p));
    const SyncRegistryRecord created = registryRow(QStringLiteral("patients"), p.id());
    QSignalSpy updated(&dao, &quordb::QuorDBDaoBase::entityUpdated);

    // An old stamp is planted so that the check further down can tell whether updateWithSync
    // writes its own time or keeps the one the caller passed.
    p.setUpdatedAt(QStringLiteral("2020-01-01T00:00:00.000Z"));
    p.setNotes(QStringLiteral("second visit"));
    QVERIFY(dao.updateWithSync(p, {}));

    const SyncRegistryRecord row = registryRow(QStringLiteral("patients"), p.id());
    QCOMPARE(row.syncStatus, QStringLiteral("pending_create"));
    // The server has not accepted the create yet, so the edit joins that operation and keeps its
    // id. Only localRevision rises by one, which tells the edited row from the state before it.
    QCOMPARE(row.operationId, created.operationId);
    QCOMPARE(row.localRevision, created.localRevision + 1);
    QCOMPARE(updated.size(), 1);
    const PatientEntity stored = dao.findById(p.id());
    QCOMPARE(stored.notes(), QStringLiteral("second visit"));
    // The update moved updatedAt to now.
    QVERIFY(stored.updatedAt() != QStringLiteral("2020-01-01T00:00:00.000Z"));

    // A pushed row becomes a pending update under a new operation id.
    QVERIFY(markSynced(QStringLiteral("patients"), p.id(), 40));
    QVERIFY(dao.updateWithSync(p, {}));
    const SyncRegistryRecord pushed = registryRow(QStringLiteral("patients"), p.id());
    QCOMPARE(pushed.syncStatus, QStringLiteral("pending_update"));
    // The first operation ended with the acknowledgement that markSynced() stands in for, so the
    // next edit needs an id of its own to count as a separate request.
    QVERIFY(pushed.operationId != created.operationId);
}

enum UpdateCase {
    PendingDelete,
    PreviousPendingDelete,
    StoredRowMissing,
    StoredRowDeleted,
    ExamMovedToOtherPatient,
    RegistryRowMissing,
    UpdateInsideTransaction,
};

void TestSyncWrites::updateFailures_data()
{
    QTest::addColumn<int>("scenario");
    QTest::addColumn<QString>("message");
    // Five of the seven cases share this text: the caller learns that its copy is out of date, not
    // which check found it. A missing registry row is reported differently, as a failed update.
    const QString changed = QStringLiteral("Entity or parent has been deleted or changed");
    QTest::newRow("registry row pending_delete") << int(PendingDelete) << changed;
    QTest::newRow("previous status pending_delete") << int(PreviousPendingDelete) << changed;
    QTest::newRow("no stored row") << int(StoredRowMissing) << changed;
    QTest::newRow("stored row deleted") << int(StoredRowDeleted) << changed;
    QTest::newRow("exam moved to another patient") << int(ExamMovedToOtherPatient) << changed;
    QTest::newRow("no registry row") << int(RegistryRowMissing) << QStringLiteral("Failed to update local database");
    QTest::newRow("another transaction is open")
        << int(UpdateInsideTransaction) << QStringLiteral("Failed to start local transaction");
}

void TestSyncWrites::updateFailures()
{
    QFETCH(int, scenario);
    QFETCH(QString, message);

    const QString first = createPatient(QStringLiteral("P-1"));
    const QString second = createPatient(QStringLiteral("P-2"));
    const QString examId = createExam(first);
    QVERIFY(!examId.isEmpty());
    ExamDao& exams = ExamDao::instance();
    PatientDao& patients = PatientDao::instance();
    // Both entities are loaded before the scenario alters the database, so the update is attempted
    // with the copy a caller would still hold from earlier.
    PatientEntity p = patients.findById(first);
    ExamEntity exam = exams.findById(examId);
    bool examCase = false;

    switch (UpdateCase(scenario)) {
    case PendingDelete:
        QVERIFY(setRegistry(QStringLiteral("patients"), first, QStringLiteral("sync_status = 'pending_delete'")));
        break;
    case PreviousPendingDelete:
        // While a delete is being pushed the status reads 'syncing' and only previous_status still
        // tells that it is a delete. Checking sync_status alone would let an update revive the row
        // in the middle of that push.
        QVERIFY(setRegistry(QStringLiteral("patients"), first,
                            QStringLiteral("sync_status = 'syncing', previous_status = 'pending_delete'")));
        break;
    case StoredRowMissing:
        // This id has neither a stored row nor a registry row, yet the expected text is the one
        // for changed entities: the missing stored row decides before the registry is blamed.
        p.setId(QStringLiteral("no-such-patient"));
        break;
    case StoredRowDeleted:
        QVERIFY(db().executeInTransaction(QStringLiteral("UPDATE patients SET is_deleted = 1 WHERE id = :id"),
                                          {{QStringLiteral("id"), first}}));
        break;
    case ExamMovedToOtherPatient:
        // The second patient exists and is live, so the refusal comes from the change of parent
        // itself and not from an unusable target.
        exam.setPatientId(second);
        examCase = true;
        break;
    case RegistryRowMissing:
        QVERIFY(db().executeInTransaction(QStringLiteral("DELETE FROM sync_registry WHERE local_id = :id"),
                                          {{QStringLiteral("id"), first}}));
        break;
    case UpdateInsideTransaction:
        QVERIFY(db().beginTransaction());
        break;
    }

    // The whole patient row is kept as a map of its columns, so a change to any one of them, the
    // update time included, would fail the comparison below.
    const QVariantMap before = cachefixture::rowsByKey(QStringLiteral("patients"), QStringLiteral("id")).value(first);
    const SyncRegistryRecord rowBefore = registryRow(QStringLiteral("patients"), first);
    QSignalSpy updated(&patients, &quordb::QuorDBDaoBase::entityUpdated);
    QSignalSpy examUpdated(&exams, &quordb::QuorDBDaoBase::entityUpdated);
    const quint64 generation = changeGeneration();
    CallbackProbe probe;
    p.setNotes(QStringLiteral("changed"));
    const bool ok = examCase ? exams.updateWithSync(exam, probe.callback()) : patients.updateWithSync(p, probe.callback());
    // The test's own transaction ends here, before the stored state is read back and compared.
    if (scenario == UpdateInsideTransaction)
        QVERIFY(db().rollbackTransaction());

    QVERIFY(!ok);
    QCOMPARE(probe.calls, 1);
    QCOMPARE(probe.message, message);
    QCOMPARE(cachefixture::rowsByKey(QStringLiteral("patients"), QStringLiteral("id")).value(first), before);
    // In the RegistryRowMissing case there is no record before or after, so both sides compare the
    // same default revision.
    QCOMPARE(registryRow(QStringLiteral("patients"), first).localRevision, rowBefore.localRevision);
    QCOMPARE(exams.findById(examId).patientId(), first);
    QCOMPARE(updated.size() + examUpdated.size(), 0);
    QCOMPARE(changeGeneration(), generation);
}

void TestSyncWrites::callbackWaitsForFirstPushOutcome()
{
    PatientDao& dao = PatientDao::instance();
    CallbackProbe probe;
    PatientEntity p = patient(QStringLiteral("P-1"));
    QVERIFY(dao.createWithSync(p, probe.callback()));

    // Outcomes of other tables or rows are not this row's.
    announcePush(QStringLiteral("exams"), p.id(), true);
    announcePush(QStringLiteral("patients"), QStringLiteral("other"), true);
    QCOMPARE(probe.calls, 0);

    // The first attempt failed (the engine may retry later): told once.
    announcePush(QStringLiteral("patients"), p.id(), false);
    QCOMPARE(probe.calls, 1);
    QCOMPARE(probe.ok, false);
    QCOMPARE(probe.message, QStringLiteral("Sync failed"));
    // The callback is dropped with the first outcome even when that outcome is a failure, so the
    // success announced next finds nobody to tell.
    QVERIFY(!dao.hasPendingSyncCallback(p.id()));
    announcePush(QStringLiteral("patients"), p.id(), true);
    QCOMPARE(probe.calls, 1);
}

void TestSyncWrites::laterWriteReplacesWaitingCallback()
{
    PatientDao& dao = PatientDao::instance();
    CallbackProbe first;
    CallbackProbe second;
    PatientEntity p = patient(QStringLiteral("P-1"));
    QVERIFY(dao.createWithSync(p, first.callback()));
    p.setNotes(QStringLiteral("again"));
    QVERIFY(dao.updateWithSync(p, second.callback()));

    announcePush(QStringLiteral("patients"), p.id(), true);
    // One callback is kept for a row, and the update's replaces the create's. The first caller is
    // never told anything, neither success nor failure, so code that relies on its answer must not
    // write the same row again meanwhile.
    QCOMPARE(first.calls, 0);
    QCOMPARE(second.calls, 1);
    QCOMPARE(second.ok, true);
    QCOMPARE(second.message, QString());
}

void TestSyncWrites::deleteOfUnknownIdIsAlreadyDone()
{
    PatientDao& dao = PatientDao::instance();
    QSignalSpy deleted(&dao, &quordb::QuorDBDaoBase::entityDeleted);
    const quint64 generation = changeGeneration();
    CallbackProbe probe;
    // The wanted state already holds, so the call succeeds and answers at once. As no row changed,
    // no entityDeleted goes out and the generation stays put. An empty id is a different matter
    // and is refused, see deleteFailures().
    QVERIFY(dao.deleteWithSync(QStringLiteral("never-there"), probe.callback()));
    QCOMPARE(probe.calls, 1);
    QCOMPARE(probe.ok, true);
    QCOMPARE(probe.message, QString());
    QCOMPARE(deleted.size(), 0);
    QCOMPARE(changeGeneration(), generation);
}

void TestSyncWrites::deleteOfNeverPushedSubtreePurgesAtOnce()
{
    const QString root = AppSettings::instance().cacheRootPath();
    const QString patientId = createPatient(QStringLiteral("P-1"));
    const QString examId = createExam(patientId);
    // Media paths are stored relative to the cache root and begin with the exam id; the file on
    // disk is found by putting the root in front.
    const QString media = examId + QStringLiteral("/Image/a.jpg");
    QVERIFY(writeFile(root + QLatin1Char('/') + media));
    const QString itemId = createItem(examId, media);
    const QString favoriteId = createFavorite(examId);
    QVERIFY(!itemId.isEmpty() && !favoriteId.isEmpty());
    // Adds a row in a table that has no entity of its own in this test, so the loop below also
    // shows that the purge clears patient_visibility.
    QVERIFY(PatientDao::instance().upsertVisibility(patientId, 9, 3));

    PatientDao& dao = PatientDao::instance();
    QSignalSpy deleted(&dao, &quordb::QuorDBDaoBase::entityDeleted);
    const quint64 generation = changeGeneration();
    CallbackProbe probe;
    QVERIFY(dao.deleteWithSync(patientId, probe.callback()));

    // Answered before the call returned; nothing is left for the server.
    QCOMPARE(probe.calls, 1);
    QCOMPARE(probe.ok, true);
    QCOMPARE(deleted.size(), 1);
    // The whole subtree goes in one change: one signal from the patient DAO and one generation
    // step, however many child rows went with it.
    QCOMPARE(changeGeneration(), generation + 1);
    // An empty sync_registry means no delete will be sent for a subtree the server never saw. An
    // empty local_file_cleanup together with the missing file means the media were removed at once
    // and no work was left behind.
    for (const QString& table : {QStringLiteral("patients"), QStringLiteral("exams"), QStringLiteral("exam_items"),
                                 QStringLiteral("favorites"), QStringLiteral("patient_visibility"),
                                 QStringLiteral("sync_registry"), QStringLiteral("local_file_cleanup")})
        QVERIFY2(cachefixture::rowCount(table) == 0, qPrintable(table));
    QVERIFY(!QFileInfo::exists(root + QLatin1Char('/') + media));
}

void TestSyncWrites::deleteOfPushedRowSoftDeletesAndWaits()
{
    const QString root = AppSettings::instance().cacheRootPath();
    const QString patientId = createPatient(QStringLiteral("P-1"));
    const QString examId = createExam(patientId);
    const QString media = examId + QStringLiteral("/Image/a.jpg");
    QVERIFY(writeFile(root + QLatin1Char('/') + media));
    const QString itemId = createItem(examId, media);
    const QString favoriteId = createFavorite(examId);
    // Only the patient and the exam count as pushed, while the item and the favorite still wait
    // for their create. The pushed patient is what turns the delete into a soft one.
    QVERIFY(markSynced(QStringLiteral("patients"), patientId, 10));
    QVERIFY(markSynced(QStringLiteral("exams"), examId, 11));
    // The item's create is still pending: its work is dropped with the delete.

    PatientDao& dao = PatientDao::instance();
    QSignalSpy deleted(&dao, &quordb::QuorDBDaoBase::entityDeleted);
    CallbackProbe probe;
    QVERIFY(dao.deleteWithSync(patientId, probe.callback()));

    QCOMPARE(probe.calls, 0);
    QVERIFY(dao.hasPendingSyncCallback(patientId));
    QCOMPARE(deleted.size(), 1);
    const PatientEntity stored = dao.findById(patientId);
    QVERIFY(stored.isDeleted());
    // The soft-deleted row gives up its external id: "P-1" becomes "P-1_deleted_" with a further
    // ending, so this row no longer holds the plain value.
    QVERIFY(stored.externalId().startsWith(QStringLiteral("P-1_deleted_")));
    QCOMPARE(ExamDao::instance().findById(examId).isDeleted(), true);
    QCOMPARE(ExamItemDao::instance().findById(itemId).isDeleted(), true);
    QCOMPARE(FavoriteDao::instance().findById(favoriteId).isDeleted(), true);
    const SyncRegistryRecord row = registryRow(QStringLiteral("patients"), patientId);
    QCOMPARE(row.syncStatus, QStringLiteral("pending_delete"));
    // Four rows were registered and only the patient's is left. The one pending delete stands for
    // the whole subtree, and the children's own registry rows are gone, pending creates included.
    QCOMPARE(cachefixture::rowCount(QStringLiteral("sync_registry")), 1);
    // The media stay until the server confirmed the delete.
    QCOMPARE(cachefixture::rowCount(QStringLiteral("local_file_cleanup")), 0);
    QVERIFY(QFileInfo::exists(root + QLatin1Char('/') + media));

    // This only announces the outcome, which releases the callback. Rows and files are removed by
    // the purge handler, which purgeRemovesSubtreeAndAnnounces() calls directly.
    announcePush(QStringLiteral("patients"), patientId, true);
    QCOMPARE(probe.calls, 1);
    QCOMPARE(probe.ok, true);
}

enum DeleteCase { DeleteInsideTransaction, DeleteEmptyId, DeleteOfOtherOwnersPendingRow, DeleteWithoutRegistryRow };

void TestSyncWrites::deleteFailures_data()
{
    QTest::addColumn<int>("scenario");
    QTest::newRow("another transaction is open") << int(DeleteInsideTransaction);
    QTest::newRow("empty id") << int(DeleteEmptyId);
    QTest::newRow("pending row of another owner") << int(DeleteOfOtherOwnersPendingRow);
    QTest::newRow("row without registry row") << int(DeleteWithoutRegistryRow);
}

void TestSyncWrites::deleteFailures()
{
    QFETCH(int, scenario);
    PatientDao& dao = PatientDao::instance();
    QString id = createPatient(QStringLiteral("P-1"));
    switch (DeleteCase(scenario)) {
    case DeleteInsideTransaction:
        QVERIFY(db().beginTransaction());
        break;
    case DeleteEmptyId:
        // Unlike an id that is merely unknown, an empty one is treated as a caller's mistake and
        // fails.
        id.clear();
        break;
    case DeleteOfOtherOwnersPendingRow:
        // The row is still pending for user 8, so deleting it here would throw away work that user
        // has not pushed yet.
        QVERIFY(setRegistry(QStringLiteral("patients"), id, QStringLiteral("owner_uid = 8")));
        break;
    case DeleteWithoutRegistryRow:
        // The patient row itself exists, which sets this apart from an unknown id: without its
        // registry row the delete cannot be recorded, so it fails instead of reporting success.
        QVERIFY(db().executeInTransaction(QStringLiteral("DELETE FROM sync_registry")));
        break;
    }
    QSignalSpy deleted(&dao, &quordb::QuorDBDaoBase::entityDeleted);
    CallbackProbe probe;
    QVERIFY(!dao.deleteWithSync(id, probe.callback()));
    if (scenario == DeleteInsideTransaction)
        QVERIFY(db().rollbackTransaction());
    QCOMPARE(probe.calls, 1);
    QCOMPARE(probe.message, QStringLiteral("Failed to delete from local database"));
    QCOMPARE(deleted.size(), 0);
    QCOMPARE(cachefixture::rowCount(QStringLiteral("patients")), 1);
    // The count above would also be right for a soft-deleted row; this one shows that the row is
    // still live.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patients WHERE is_deleted = 0")), 1);
}

void TestSyncWrites::purgeRemovesSubtreeAndAnnounces()
{
    const QString root = AppSettings::instance().cacheRootPath();
    const QString patientId = createPatient(QStringLiteral("P-1"));
    const QString examId = createExam(patientId);
    const QString media = examId + QStringLiteral("/Video/v.mp4");
    QVERIFY(writeFile(root + QLatin1Char('/') + media));
    QVERIFY(!createItem(examId, media).isEmpty());
    QVERIFY(markSynced(QStringLiteral("patients"), patientId, 10));
    QVERIFY(markSynced(QStringLiteral("exams"), examId, 11));
    QVERIFY(PatientDao::instance().deleteWithSync(patientId));

    PatientDao& patients = PatientDao::instance();
    // The spy starts after the soft delete, which has already sent its own entityDeleted, so the
    // one signal counted below belongs to the purge.
    QSignalSpy deleted(&patients, &quordb::QuorDBDaoBase::entityDeleted);
    const quint64 generation = changeGeneration();
    // What the engine calls after the server confirmed the delete.
    QVERIFY(QuorDBSyncManager::instance().purgeHandler(QStringLiteral("patients"))(patientId));

    QCOMPARE(deleted.size(), 1);
    QCOMPARE(changeGeneration(), generation + 1);
    QVERIFY(!rowExists(QStringLiteral("patients"), patientId));
    QVERIFY(!rowExists(QStringLiteral("exams"), examId));
    QCOMPARE(cachefixture::rowCount(QStringLiteral("exam_items")), 0);
    QCOMPARE(cachefixture::rowCount(QStringLiteral("sync_registry")), 0);
    QVERIFY(!QFileInfo::exists(root + QLatin1Char('/') + media));
    QCOMPARE(cachefixture::rowCount(QStringLiteral("local_file_cleanup")), 0);
    // A purge while another transaction is open changes nothing.
    const QString other = createPatient(QStringLiteral("P-2"));
    QVERIFY(db().beginTransaction());
    // The purge needs its own transaction, like the writes, and returns false instead of joining
    // an open one.
    QVERIFY(!patients.purgeLocal(other));
    QVERIFY(db().rollbackTransaction());
    QVERIFY(rowExists(QStringLiteral("patients"), other));
}

// The class with Q_OBJECT is declared in this .cpp, so the generated moc code has to be included
// at its end, after the declaration.
TESSARA_TEST_MAIN(TestSyncWrites)
#include "test_sync_writes.moc"
