/*
 * Exercises the generic DAO layer on a temporary database. The first group of tests covers saving,
 * finding and removing, with the transaction each call opens or expects and the signals it sends.
 * The second group uses a recording DAO in place of a real push and calls the handlers it has
 * registered with the sync engine, so the path from engine to DAO is tested without a network. The
 * database, the registry and the engine are shared singletons, so every test gets a new database
 * file and a registry context that is cleared afterwards.
 */
#include "TestTables.h"

#include "database/QuorDBSyncDao.h"
#include "sync/QuorDBSyncManager.h"
#include "database/SyncRegistryStore.h"

#include "support/TestMain.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

using quordb::QuorDBManager;
using quordb::QuorDBSyncCompletion;
using quordb::QuorDBSyncManager;
using quordb::QuorDBSyncOperation;

namespace {

QuorDBManager& db()
{
    return QuorDBManager::instance();
}

// Returns the first column of the first row. Without a row the result is an invalid QVariant,
// which converts to 0 or an empty string, so a row that is absent cannot be told from a stored 0.
QVariant scalar(const QString& sql, const QVariantMap& params = {})
{
    QSqlQuery query = db().executeQuery(sql, params);
    return query.next() ? query.value(0) : QVariant();
}

qint64 count(const QString& sql)
{
    return scalar(sql).toLongLong();
}

// A DAO whose column map holds nothing but the key.
class KeyOnlyExamDao : public testtables::ExamDao
{
public:
    // Leaves an update without a single column to set, since the key only serves to find the row.
    QVariantMap entityToMap(const ExamEntity& entity) const override { return {{QStringLiteral("id"), entity.id()}}; }
};

// A synchronised favourites DAO that records what the engine hands it.
class RecordingFavoriteSyncDao : public quordb::QuorDBSyncDao<FavoriteEntity>
{
public:
    // One recorded call. The entity is copied, because the DAO receives it by reference and the
    // tests look at it after the call has returned.
    struct Push
    {
        FavoriteEntity entity;
        QuorDBSyncOperation operation;
        qint64 pendingMediaId;
        QString operationId;
    };

    // Nothing to create here: init has already made the favourites table through
    // testtables::createAll.
    bool createTable() override { return true; }
    // Records the call and completes it at once with success, so a test can look at both the push
    // and the completion as soon as the handler returns.
    void syncToRemote(FavoriteEntity& entity, QuorDBSyncOperation operation, qint64 pendingMediaId,
                      const QString& operationId, QuorDBSyncCompletion completion) override
    {
        pushes.append({entity, operation, pendingMediaId, operationId});
        if (completion)
            completion(true, QString(), false, {});
    }
    using QuorDBSyncDao<FavoriteEntity>::holdSyncCallback;

    QList<Push> pushes;
};

// The defaults are the opposite of what a final failure reports. A test that expects success false
// and retryable false therefore passes only if the completion really wrote them, and calls shows
// whether it ran once, twice or not at all.
struct CompletionResult
{
    int calls = 0;
    bool success = true;
    QString message;
    bool retryable = true;
};

// The returned function holds a reference, so the result has to outlive every copy of it.
QuorDBSyncCompletion recordingCompletion(CompletionResult& result)
{
    return [&result](bool success, const QString& message, bool retryable, const quordb::QuorDBSyncAcknowledgement&) {
        ++result.calls;
        result.success = success;
        result.message = message;
        result.retryable = retryable;
    };
}

}  // namespace

// The tests fall into two groups, plain DAOs from testtables first and the synchronised DAO after
// them. QtTest runs init and cleanup around each function and each data row.
class TestGenericDao : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveInsertsThenUpdates();
    void saveOrUpdateNeedsTransaction();
    void saveBatchIsAllOrNothing();
    void saveBatchRefusedInsideTransaction();
    void findByIdAndFindAll();
    void extraColumnsFillWithoutWarning();
    void cascadeReachesItemsAndFavorites_data();
    void cascadeReachesItemsAndFavorites();
    void removeRefusedInsideTransaction();
    void removeByIdJoinsCallerTransaction();
    void keyOnlyMapCannotUpdate();
    void tableNameComesFromEntity();

    void syncDaoKeepsCallbackUntilFirstOutcome();
    void syncDaoPushReplaysFrozenPayload();
    void syncDaoPushOfMissingEntity_data();
    void syncDaoPushOfMissingEntity();
    void syncDaoPayloadAndPurgeHandlers();

private:
    // Patient p1 with exam e1 holding items i1, i2 (i2 already deleted) and
    // favourite f1; exam e2 of the same patient with item i3.
    void seedTree();

    // Held by pointer so that each test can have a new directory; destroying the object deletes
    // the directory with the database file in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestGenericDao::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(db().initialize(QStringLiteral("dao.db"), m_dir->path()));
    QVERIFY(testtables::createAll());
    QVERIFY(SyncRegistryStore::instance().createTables());
    // The registry is a singleton, so the user and version set here would outlast the test if
    // cleanup did not reset them.
    SyncRegistryStore::instance().setContext(7, QStringLiteral("v1"));
}

void TestGenericDao::cleanup()
{
    // A failed check returns from the test at once and can leave its transaction open, so it is
    // rolled back before the database is closed.
    if (db().isInTransaction())
        db().rollbackTransaction();
    SyncRegistryStore::instance().setContext(0, QString());
    db().close();
    // Comes after the close, because the open database file lies in this directory.
    m_dir.reset();
}

void TestGenericDao::seedTree()
{
    // Parents come before children, since the database refuses a row whose parent does not exist.
    // The text 'old' in updated_at is a marker: a row that still has it later was not touched.
    const QStringList statements{
        QStringLiteral("INSERT INTO patients (id, updated_at) VALUES ('p1', 'old')"),
        QStringLiteral("INSERT INTO exams (id, patient_id, updated_at) VALUES ('e1', 'p1', 'old'), ('e2', 'p1', 'old')"),
        QStringLiteral("INSERT INTO exam_items (id, exam_id, updated_at, is_deleted) VALUES ('i1', 'e1', 'old', 0), "
                       "('i2', 'e1', 'old', 1), ('i3', 'e2', 'old', 0)"),
        QStringLiteral("INSERT INTO favorites (id, exam_id, updated_at) VALUES ('f1', 'e1', 'old')"),
    };
    for (const QString& statement : statements)
        QVERIFY(db().execute(statement));
}

// Follows one exam through insert, soft delete and a second save, then tries a save that the
// database refuses. The signal counts run on through the whole test, so each check covers
// everything up to that point.
void TestGenericDao::saveInsertsThenUpdates()
{
    seedTree();
    testtables::ExamDao dao;
    QSignalSpy saved(&dao, &quordb::QuorDBDaoBase::entitySaved);
    QSignalSpy failed(&dao, &quordb::QuorDBDaoBase::operationFailed);

    ExamEntity exam;
    // Watches the entity itself: the count must still be 1 after the second save, which shows that
    // the id is given once and then kept.
    QSignalSpy idChanged(&exam, &quordb::QuorDBEntity::idChanged);
    exam.setPatientId(QStringLiteral("p1"));
    exam.setDevice(QStringLiteral("K5"));
    exam.setDiagnosis(QStringLiteral("dry eye"));
    QVERIFY(dao.save(exam));

    const QString id = exam.id();
    // A UUID without braces has 36 characters, with them 38.
    QCOMPARE(id.size(), 36);
    QVERIFY(!id.contains(QLatin1Char('{')));
    QVERIFY(!QUuid::fromString(id).isNull());
    QCOMPARE(idChanged.count(), 1);
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.at(0).at(0).toString(), id);

    const QVariantMap key{{QStringLiteral("id"), id}};
    QSqlQuery row = db().executeQuery(QStringLiteral("SELECT * FROM exams WHERE id = :id"), key);
    QVERIFY(row.next());
    QCOMPARE(row.value(QStringLiteral("patient_id")).toString(), QStringLiteral("p1"));
    QCOMPARE(row.value(QStringLiteral("device")).toString(), QStringLiteral("K5"));
    QCOMPARE(row.value(QStringLiteral("diagnosis")).toString(), QStringLiteral("dry eye"));
    QCOMPARE(row.value(QStringLiteral("created_at")).toString(), exam.createdAt());
    // Without a date of its own the exam stores its creation time.
    QCOMPARE(row.value(QStringLiteral("exam_date")).toString(), exam.createdAt());
    QCOMPARE(row.value(QStringLiteral("is_deleted")).toInt(), 0);
    QCOMPARE(row.value(QStringLiteral("sync_batch_id")).toInt(), 0);
    // Ends the read before the statements below change the same row.
    row.finish();

    // A soft-deleted row still counts as existing: the next save updates it.
    QVERIFY(dao.remove(id, false));
    exam.setDiagnosis(QStringLiteral("blepharitis"));
    QVERIFY(dao.save(exam));
    // Two exams come from seedTree and one from the first save; a second insert would make four.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exams")), 3);
    QCOMPARE(scalar(QStringLiteral("SELECT diagnosis FROM exams WHERE id = :id"), key).toString(),
             QStringLiteral("blepharitis"));
    // The soft delete changed only the stored row, while the entity in memory still says not
    // deleted. Saving it writes that 0 back, so a save also restores a deleted row.
    QCOMPARE(scalar(QStringLiteral("SELECT is_deleted FROM exams WHERE id = :id"), key).toInt(), 0);
    QCOMPARE(saved.count(), 2);
    QCOMPARE(idChanged.count(), 1);
    QCOMPARE(failed.count(), 0);

    // A write the database refuses (the patient does not exist) is reported.
    ExamEntity orphan;
    orphan.setPatientId(QStringLiteral("nobody"));
    // The insert fails on the foreign key, but the id was generated before the write, which is why
    // the entity keeps one although no row has it.
    QVERIFY(!dao.save(orphan));
    QVERIFY(!orphan.id().isEmpty());  // the new id stays
    QCOMPARE(failed.count(), 1);
    // Only the start is compared, because the rest of the message is the database's own text.
    QVERIFY(failed.at(0).at(0).toString().startsWith(QStringLiteral("保存实体失败: 查询执行失败: ")));
    QCOMPARE(saved.count(), 2);
}

// saveOrUpdate opens no transaction itself. It writes as part of the caller's and refuses to run
// without one.
void TestGenericDao::saveOrUpdateNeedsTransaction()
{
    testtables::PatientDao dao;
    QSignalSpy saved(&dao, &quordb::QuorDBDaoBase::entitySaved);
    PatientEntity patient;
    patient.setFirstName(QStringLiteral("Ada"));
    QVERIFY(!dao.saveOrUpdate(patient));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patients")), 0);

    QVERIFY(db().beginTransaction());
    // This first call gives the patient an id, so the next one finds the row and updates it. Hence
    // one row at the end, with the later name.
    QVERIFY(dao.saveOrUpdate(patient));
    patient.setFirstName(QStringLiteral("Ada B."));
    QVERIFY(dao.saveOrUpdate(patient));
    QVERIFY(db().commitTransaction());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patients")), 1);
    QCOMPARE(scalar(QStringLiteral("SELECT first_name FROM patients")).toString(), QStringLiteral("Ada B."));
    // No entitySaved comes from this method, not even after the commit, so a caller must not wait
    // for it.
    QCOMPARE(saved.count(), 0);
}

// A batch is written in a transaction of its own. One bad entity undoes the whole batch, and the
// signals come only when all of it has been saved.
void TestGenericDao::saveBatchIsAllOrNothing()
{
    testtables::PatientDao dao;
    QSignalSpy saved(&dao, &quordb::QuorDBDaoBase::entitySaved);

    QList<PatientEntity> batch(3);
    batch[0].setFirstName(QStringLiteral("one"));
    // The invalid entity stands in the middle, so a valid one comes before it and must not be left
    // behind in the table.
    batch[1].setCreatedAt(QStringLiteral("not a time"));  // invalid
    batch[2].setFirstName(QStringLiteral("three"));
    QCOMPARE(dao.saveBatch(batch), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patients")), 0);
    QCOMPARE(saved.count(), 0);
    // The failed batch must also end its transaction, or the next call that begins one would be
    // refused.
    QVERIFY(!db().isInTransaction());

    batch[1].setCreatedAt(quordb::currentTimestamp());
    QCOMPARE(dao.saveBatch(batch), 3);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patients")), 3);
    QCOMPARE(saved.count(), 3);
    // One signal for each entity, in the order of the batch.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(saved.at(i).at(0).toString(), batch.at(i).id());

    QList<PatientEntity> empty;
    // An empty batch returns 0 just as a failed one does, so the return value alone does not show
    // a failure.
    QCOMPARE(dao.saveBatch(empty), 0);
}

// saveBatch begins a transaction itself and cannot do so inside another one.
void TestGenericDao::saveBatchRefusedInsideTransaction()
{
    testtables::PatientDao dao;
    QSignalSpy failed(&dao, &quordb::QuorDBDaoBase::operationFailed);
    QList<PatientEntity> batch(1);
    QVERIFY(db().beginTransaction());
    QCOMPARE(dao.saveBatch(batch), 0);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("开始事务失败"));
    // The refusal must leave the caller's transaction open, since the caller still has to commit
    // it or roll it back.
    QVERIFY(db().isInTransaction());
    QVERIFY(db().rollbackTransaction());

    db().close();
    // With the connection closed the failure has another message, so the connection is checked
    // before a transaction is tried.
    QCOMPARE(dao.saveBatch(batch), 0);
    QCOMPARE(failed.last().at(0).toString(), QStringLiteral("数据库连接无效"));
}

// The two lookups treat soft-deleted rows differently: findById returns them, while findAll leaves
// them out unless it is asked for them.
void TestGenericDao::findByIdAndFindAll()
{
    seedTree();
    testtables::ExamItemDao dao;
    QSignalSpy failed(&dao, &quordb::QuorDBDaoBase::operationFailed);

    const ExamItemEntity deleted = dao.findById(QStringLiteral("i2"));
    QCOMPARE(deleted.id(), QStringLiteral("i2"));
    QVERIFY(deleted.isDeleted());
    QCOMPARE(deleted.examId(), QStringLiteral("e1"));

    // An unknown id is an ordinary result and gives an empty entity without a signal. An empty id,
    // tried below, counts as a wrong call and sends operationFailed, although it returns the same
    // empty entity.
    QVERIFY(dao.findById(QStringLiteral("missing")).id().isEmpty());
    QCOMPARE(failed.count(), 0);
    QVERIFY(dao.findById(QString()).id().isEmpty());
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("ID不能为空"));

    QStringList live;
    for (const ExamItemEntity& item : dao.findAll(false))
        live << item.id();
    // The expected order is made here; findAll is not held to any order.
    live.sort();
    QCOMPARE(live, (QStringList{QStringLiteral("i1"), QStringLiteral("i3")}));
    QCOMPARE(dao.findAll(true).size(), 3);
}

void TestGenericDao::extraColumnsFillWithoutWarning()
{
    QVERIFY(db().execute(
        QStringLiteral("INSERT INTO patients (id, first_name, is_shared, created_by_id, sync_batch_id, created_at, "
                       "updated_at) VALUES ('p9', 'Lin', 1, 4294967296, 12, '2024-03-05T14:07:09.250+08:00', "
                       "'2024-03-05T14:07:09.250+08:00')")));
    // Switched on after the insert, so from here a warning with any text fails the test, which
    // covers the filling of the entity from the row.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    testtables::PatientDao dao;
    const PatientEntity patient = dao.findById(QStringLiteral("p9"));
    QCOMPARE(patient.firstName(), QStringLiteral("Lin"));
    QVERIFY(patient.isShared());
    // The value is 2 to the power of 32, one more than 32 unsigned bits can hold. Cut down to 32
    // bits it would come back as 0.
    QCOMPARE(patient.createdById(), Q_INT64_C(4294967296));
    // Copying the stored row in does not move updatedAt.
    QCOMPARE(patient.updatedAt(), QStringLiteral("2024-03-05T14:07:09.250+08:00"));
}

void TestGenericDao::cascadeReachesItemsAndFavorites_data()
{
    QTest::addColumn<bool>("hard");
    QTest::newRow("soft") << false;
    QTest::newRow("hard") << true;
}

// Removes the patient and expects the removal to reach two levels further down, to the exams and
// then to their items and favourites. The exam DAO is never called here, but it has to exist
// before the removal, because the patient's own relations end at the exams.
void TestGenericDao::cascadeReachesItemsAndFavorites()
{
    QFETCH(bool, hard);
    seedTree();
    testtables::ExamDao examDao;  // publishes the exam's relations
    testtables::PatientDao patientDao;
    QSignalSpy deleted(&patientDao, &quordb::QuorDBDaoBase::entityDeleted);

    QVERIFY2(patientDao.remove(QStringLiteral("p1"), hard), qPrintable(db().lastError()));
    // One signal for the patient, although seven rows are affected: one patient, two exams, three
    // items and one favourite.
    QCOMPARE(deleted.count(), 1);
    if (hard) {
        for (const char* table : {"patients", "exams", "exam_items", "favorites"})
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0);
        return;
    }
    for (const char* table : {"patients", "exams", "exam_items", "favorites"}) {
        const QString name = QLatin1String(table);
        // Compares the deleted rows with all rows, so the check holds for each table whatever its
        // number of rows.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE is_deleted = 1").arg(name)),
                 count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(name)));
        // Every touched row, the already deleted i2 included, got a new time.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE updated_at = 'old'").arg(name)), 0);
    }
    // A soft removal keeps the rows. Without this check, emptied tables would satisfy the
    // comparisons above with 0 equal to 0.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exam_items")), 3);
}

// remove begins its own transaction, so it is refused inside another one. Called outside, it
// either removes the exam with everything below it or leaves it all in place.
void TestGenericDao::removeRefusedInsideTransaction()
{
    seedTree();
    testtables::ExamDao dao;
    QSignalSpy failed(&dao, &quordb::QuorDBDaoBase::operationFailed);
    QSignalSpy deleted(&dao, &quordb::QuorDBDaoBase::entityDeleted);
    QVERIFY(db().beginTransaction());
    QVERIFY(!dao.remove(QStringLiteral("e1"), true));
    // Committed and not rolled back: had the refused call written anything, the commit would keep
    // it and the count below would show it.
    QVERIFY(db().commitTransaction());
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("开始事务失败"));
    QCOMPARE(deleted.count(), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exam_items")), 3);

    // A failing cascade rolls back the whole removal.
    QVERIFY(db().execute(QStringLiteral("CREATE TRIGGER no_favorite_delete BEFORE DELETE ON favorites BEGIN "
                                        "SELECT RAISE(ABORT, 'kept'); END")));
    // The trigger stops the cascade at the favourite f1. Whatever was deleted before that point
    // has to come back, so all three items and both exams are still there.
    QVERIFY(!dao.remove(QStringLiteral("e1"), true));
    QVERIFY(failed.last().at(0).toString().startsWith(QStringLiteral("删除实体失败: ")));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exam_items")), 3);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exams")), 2);
    QVERIFY(!db().isInTransaction());
}

// The counterpart of remove for callers that already have a transaction: it writes inside that one
// and leaves the commit or the rollback to them.
void TestGenericDao::removeByIdJoinsCallerTransaction()
{
    seedTree();
    testtables::ExamDao dao;
    QVERIFY(!dao.removeById(QStringLiteral("e1"), true));  // no transaction: nothing written
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exams")), 2);

    QVERIFY(db().beginTransaction());
    QVERIFY(dao.removeById(QStringLiteral("e1"), true));
    // Exam e1 takes i1 and i2 with it, the soft-deleted i2 included, which leaves i3 of exam e2.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exam_items")), 1);
    // The rollback brings the items back, which shows that removeById did not commit anything
    // itself.
    QVERIFY(db().rollbackTransaction());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exam_items")), 3);
}

void TestGenericDao::keyOnlyMapCannotUpdate()
{
    KeyOnlyExamDao dao;
    // Without a column besides the key there is nothing to set, and the empty string stands for
    // "no statement".
    QVERIFY(dao.buildUpdateSql({{QStringLiteral("id"), QStringLiteral("x")}}).isEmpty());
    QSignalSpy failed(&dao, &quordb::QuorDBDaoBase::operationFailed);
    QSignalSpy updated(&dao, &quordb::QuorDBDaoBase::entityUpdated);
    ExamEntity exam;
    exam.setId(QStringLiteral("e1"));
    // The empty statement is caught before it reaches the database: update returns false, sends
    // its own message and no entityUpdated.
    QVERIFY(!dao.update(exam));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("无法构建更新SQL语句"));
    QCOMPARE(updated.count(), 0);

    testtables::FavoriteDao favorites;
    // The columns come in alphabetical order because a QVariantMap is sorted by its keys. The
    // placeholders follow the same order, so the text can be compared as a whole.
    const QString insert = favorites.buildInsertSql(FavoriteEntity().toVariantMap());
    QCOMPARE(insert, QStringLiteral("INSERT INTO favorites (create_by_id, created_at, description, exam_id, id, "
                                    "is_deleted, title, updated_at) VALUES (:create_by_id, :created_at, "
                                    ":description, :exam_id, :id, :is_deleted, :title, :updated_at)"));
}

// Neither DAO is given a table name here; it follows from the entity type, for the plain and the
// synchronised DAO alike.
void TestGenericDao::tableNameComesFromEntity()
{
    testtables::ExamItemDao items;
    QCOMPARE(items.tableName(), QStringLiteral("exam_items"));
    RecordingFavoriteSyncDao favorites;
    QCOMPARE(favorites.tableName(), QStringLiteral("favorites"));
}

// A held callback belongs to one table and one row, and it is used up by the first outcome
// reported for that row, whether good or bad.
void TestGenericDao::syncDaoKeepsCallbackUntilFirstOutcome()
{
    RecordingFavoriteSyncDao dao;
    QStringList calls;
    // Makes callbacks that write "name:ok:message" or "name:fail:message" into one list, so that a
    // single comparison covers who was called, in which order and with what.
    const auto recorder = [&calls](const QString& name) {
        return [&calls, name](bool ok, const QString& message) {
            calls << QStringLiteral("%1:%2:%3").arg(name, ok ? QStringLiteral("ok") : QStringLiteral("fail"), message);
        };
    };
    // The second callback for f1 takes the place of this one. The name "replaced" must not appear
    // in the list, so the earlier callback is dropped without being called.
    dao.holdSyncCallback(QStringLiteral("f1"), recorder(QStringLiteral("replaced")));
    dao.holdSyncCallback(QStringLiteral("f1"), recorder(QStringLiteral("first")));
    dao.holdSyncCallback(QStringLiteral("f2"), recorder(QStringLiteral("second")));
    QVERIFY(dao.hasPendingSyncCallback(QStringLiteral("f1")));

    // The engine's signal is sent by hand. The list is checked directly afterwards, so the DAO has
    // to react within the emit itself.
    QuorDBSyncManager& engine = QuorDBSyncManager::instance();
    emit engine.entitySynced(QStringLiteral("exams"), QStringLiteral("f1"), true);      // other table
    emit engine.entitySynced(QStringLiteral("favorites"), QStringLiteral("f3"), true);  // other row
    QVERIFY(calls.isEmpty());

    // This failure uses up the callback of f1, so the success sent next for the same row finds
    // none. The signal carries no text, so the DAO supplies "Sync failed" for a failure and an
    // empty message for a success.
    emit engine.entitySynced(QStringLiteral("favorites"), QStringLiteral("f1"), false);
    emit engine.entitySynced(QStringLiteral("favorites"), QStringLiteral("f1"), true);
    emit engine.entitySynced(QStringLiteral("favorites"), QStringLiteral("f2"), true);
    QCOMPARE(calls, (QStringList{QStringLiteral("first:fail:Sync failed"), QStringLiteral("second:ok:")}));
    QVERIFY(!dao.hasPendingSyncCallback(QStringLiteral("f1")));
}

// Once a request payload is frozen, a push must send that and not the current row, so that a
// repeated request has the same content even if the user has changed the row since.
void TestGenericDao::syncDaoPushReplaysFrozenPayload()
{
    seedTree();
    RecordingFavoriteSyncDao dao;
    FavoriteEntity favorite;
    favorite.setExamId(QStringLiteral("e1"));
    favorite.setTitle(QStringLiteral("live title"));
    QVERIFY(dao.save(favorite));

    SyncRegistryStore& registry = SyncRegistryStore::instance();
    // The registration is part of the caller's transaction, as it is when a row and its registry
    // entry are written together.
    QVERIFY(db().beginTransaction());
    QVERIFY(registry.registerPendingCreate(QStringLiteral("favorites"), favorite.id(), QStringLiteral("exams"),
                                           QStringLiteral("e1"), true));
    QVERIFY(db().commitTransaction());
    // Built from the complete column map with only the title changed, so the entity read back from
    // it still has its exam id, and the title alone shows which source was used.
    QJsonObject frozen = QJsonObject::fromVariantMap(favorite.toVariantMap());
    frozen.insert(QStringLiteral("title"), QStringLiteral("frozen title"));
    QVERIFY(registry.freezeRequestPayload(QStringLiteral("favorites"), favorite.id(),
                                          QString::fromUtf8(QJsonDocument(frozen).toJson(QJsonDocument::Compact))));

    CompletionResult result;
    // The handler is found by table name and leads to the DAO above, which therefore has to be
    // alive when it is called.
    const auto handler = QuorDBSyncManager::instance().syncHandler(QStringLiteral("favorites"));
    QVERIFY(handler);
    // The numbers and the operation id are arbitrary. They only have to arrive in syncToRemote
    // unchanged.
    handler(favorite.id(), QuorDBSyncOperation::Update, 42, QStringLiteral("op-1"), recordingCompletion(result));
    QCOMPARE(dao.pushes.size(), 1);
    QCOMPARE(dao.pushes.at(0).entity.title(), QStringLiteral("frozen title"));
    QCOMPARE(dao.pushes.at(0).entity.examId(), QStringLiteral("e1"));
    QCOMPARE(dao.pushes.at(0).operation, QuorDBSyncOperation::Update);
    QCOMPARE(dao.pushes.at(0).pendingMediaId, 42);
    QCOMPARE(dao.pushes.at(0).operationId, QStringLiteral("op-1"));
    QCOMPARE(result.calls, 1);
    QVERIFY(result.success);
}

// A delete is pushed even without a local row, because the row can be gone here while the server
// still has its record. A create or an update has no content to send in that case.
void TestGenericDao::syncDaoPushOfMissingEntity_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("pushed");
    QTest::newRow("create") << int(QuorDBSyncOperation::Create) << false;
    QTest::newRow("update") << int(QuorDBSyncOperation::Update) << false;
    QTest::newRow("delete") << int(QuorDBSyncOperation::Delete) << true;
}

void TestGenericDao::syncDaoPushOfMissingEntity()
{
    QFETCH(int, operation);
    QFETCH(bool, pushed);
    RecordingFavoriteSyncDao dao;
    CompletionResult result;
    QuorDBSyncManager::instance().syncHandler(QStringLiteral("favorites"))(
        QStringLiteral("gone"), QuorDBSyncOperation(operation), 0, QStringLiteral("op"), recordingCompletion(result));
    // The completion has to run exactly once on both paths: through the recording DAO when the
    // push is made, and directly from the handler when it is not.
    QCOMPARE(dao.pushes.size(), pushed ? 1 : 0);
    QCOMPARE(result.calls, 1);
    if (!pushed) {
        QVERIFY(!result.success);
        QCOMPARE(result.message, QStringLiteral("Entity not found"));
        // Trying again would not bring the row back, so the engine must not repeat the operation.
        QVERIFY(!result.retryable);
    }
}

// Covers the two other handlers that the DAO registers: one turns a row into the request payload,
// the other removes a row for good.
void TestGenericDao::syncDaoPayloadAndPurgeHandlers()
{
    seedTree();
    RecordingFavoriteSyncDao dao;
    QSignalSpy deleted(&dao, &quordb::QuorDBDaoBase::entityDeleted);
    QuorDBSyncManager& engine = QuorDBSyncManager::instance();

    const QString payload = engine.payloadBuilder(QStringLiteral("favorites"))(QStringLiteral("f1"));
    const QJsonObject object = QJsonDocument::fromJson(payload.toUtf8()).object();
    QCOMPARE(object.value(QStringLiteral("id")).toString(), QStringLiteral("f1"));
    QCOMPARE(object.value(QStringLiteral("exam_id")).toString(), QStringLiteral("e1"));
    // The payload is compact JSON on one line; the indented form of QJsonDocument would contain
    // line breaks.
    QVERIFY(!payload.contains(QLatin1Char('\n')));
    // A row that does not exist gives an empty string and not an empty JSON object.
    QVERIFY(engine.payloadBuilder(QStringLiteral("favorites"))(QStringLiteral("gone")).isEmpty());

    // The registry row is inserted directly, so the purge meets a delete that is still pending
    // without a push having to run first.
    QVERIFY(db().execute(QStringLiteral(
        "INSERT INTO sync_registry (local_id, entity_type, sync_status) VALUES ('f1', 'favorites', 'pending_delete')")));
    // Purging removes the favourite and its registry row together. If the registry row stayed, a
    // pending delete would remain for a row that no longer exists.
    QVERIFY(engine.purgeHandler(QStringLiteral("favorites"))(QStringLiteral("f1")));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM favorites")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sync_registry")), 0);
    QCOMPARE(deleted.count(), 1);
}

TESSARA_TEST_MAIN(TestGenericDao)
#include "test_generic_dao.moc"
