/*
 * Runs the capture DAO against a real, freshly migrated cache database and checks what each
 * operation accepts, refuses and writes. init() opens a new database in a temporary directory,
 * sets the sync context and seeds patients, exams and captures; cleanup() undoes this, so no rows
 * pass from one test or data row to the next. The tests act through the DAO singleton and then
 * look at the result in several ways: entities read back, plain SQL through column(), emitted
 * signals, and the sync registry. Refusals matter as much as successes here, so many checks show
 * that a refused call left the stored rows as they were.
 */
#include "CacheFixture.h"

#include "database/CaptureDao.h"
#include "sync/QuorDBSyncManager.h"
#include "database/SyncRegistryStore.h"

#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using namespace cachefixture;

namespace {

// A fixed past time that makeCapture() puts in updated_at. Reading it back later shows that a
// write did not re-stamp the row; any other value shows that it did.
const QString kOld = QStringLiteral("2020-01-01T00:00:00.000Z");

CaptureDao& dao()
{
    return CaptureDao::instance();
}

// Builds the entity in memory; nothing is stored until insertCapture(). The id is left unset, so
// callers read capture.id() after the insert, which assigns it. The generated part of the file
// path keeps two captures of one session from sharing a path.
CaptureEntity makeCapture(const QString& session, const QString& exam = QString(), const QString& parent = QString())
{
    CaptureEntity capture;
    capture.setFilePath(QStringLiteral("clinic/capture/") + quordb::generateEntityId() + QStringLiteral(".jpg"));
    capture.setCaptureId(session);
    capture.setExamId(exam);
    capture.setParentCaptureId(parent);
    capture.setOculus(QStringLiteral("OD"));
    capture.setUpdatedAt(kOld);
    return capture;
}

// Reads one value of one row straight from the table, bypassing the DAO. SQL cannot bind table and
// column names, so these are pasted into the text and must be plain literals; the id itself is
// bound. The key defaults to id, but rows of capture_sessions are looked up by capture_id, so
// those calls pass the fourth argument.
QVariant column(const QString& table, const QString& id, const QString& name, const QString& key = QStringLiteral("id"))
{
    return scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :id").arg(name, table, key), {{QStringLiteral("id"), id}});
}

}  // namespace

// Qt Test finds the private slots by name: init() and cleanup() run around each test function, and
// around each data row where a matching _data slot supplies rows.
class TestCaptureDao : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void insertGuards_data();
    void insertGuards();
    void attachFindAndClose();
    void attachRefusesSessionSplitAcrossExams();
    void updateKeepsBinding_data();
    void updateKeepsBinding();
    void sessionDiagnosis();
    void discardSessionWithoutRow();
    void recursiveRemove_data();
    void recursiveRemove();
    void writesRefusedInsideOpenTransaction();

private:
    // Holds the database file, so it must outlive the open database connection.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Patient p1 with live exams e1 and e2, deleted exam eDel; deleted patient
// pDel with live exam eOfDel; exam eX whose registry row belongs to another
// user's unsynced work. Captures: c-src (live), c-meibo (an analysis result)
// and c-gone (deleted) in session s0; exam item i1 of e1.
void TestCaptureDao::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(openMigratedCache(m_dir->path()));
    // User 7 with data version v1 matches the owner and version of the registry rows seeded as
    // synced below. The DAO's decision about whose exam it is depends on this context, so it has
    // to be set before a test calls the DAO.
    SyncRegistryStore::instance().setContext(7, QStringLiteral("v1"));
    const QString now = quordb::currentTimestamp();
    QStringList seed;
    // These lambdas just queue SQL text; runAll() executes the list at the end. Patients are
    // queued before their exams because exams refer to patients by foreign key. The first arg()
    // call fills %1 and %2 in one pass, and the next one fills the lowest marker left, %3.
    const auto patient = [&](const QString& id, int deleted) {
        seed << QStringLiteral("INSERT INTO patients (id, external_id, first_name, last_name, gender, birth_date, "
                               "created_by, created_by_id, created_at, updated_at, is_deleted) VALUES ('%1', '%1', "
                               "'f', 'l', 'F', '1970-01-01', 'doc', 7, '%2', '%2', %3)")
                    .arg(id, now)
                    .arg(deleted);
    };
    const auto exam = [&](const QString& id, const QString& patientId, int deleted) {
        // The diagnosis starts as empty text, so a test can tell whether attaching a session
        // copied a diagnosis into the exam.
        seed << QStringLiteral("INSERT INTO exams (id, patient_id, device, diagnosis, created_at, updated_at, "
                               "is_deleted, exam_date) VALUES ('%1', '%2', 'M1', '', '%3', '%3', %4, '%3')")
                    .arg(id, patientId, now)
                    .arg(deleted);
    };
    const auto registry = [&](const QString& type, const QString& id, int remote, const QString& status, int owner) {
        seed << QStringLiteral("INSERT INTO sync_registry (local_id, entity_type, remote_id, sync_status, owner_uid, "
                               "data_version) VALUES ('%1', '%2', %3, '%4', %5, 'v1')")
                    .arg(id, type)
                    .arg(remote)
                    .arg(status)
                    .arg(owner);
    };
    patient(QStringLiteral("p1"), 0);
    patient(QStringLiteral("pDel"), 1);
    exam(QStringLiteral("e1"), QStringLiteral("p1"), 0);
    exam(QStringLiteral("e2"), QStringLiteral("p1"), 0);
    exam(QStringLiteral("eDel"), QStringLiteral("p1"), 1);
    exam(QStringLiteral("eOfDel"), QStringLiteral("pDel"), 0);
    exam(QStringLiteral("eX"), QStringLiteral("p1"), 0);
    registry(QStringLiteral("patients"), QStringLiteral("p1"), 1, QStringLiteral("synced"), 7);
    registry(QStringLiteral("patients"), QStringLiteral("pDel"), 2, QStringLiteral("synced"), 7);
    registry(QStringLiteral("exams"), QStringLiteral("e1"), 11, QStringLiteral("synced"), 7);
    registry(QStringLiteral("exams"), QStringLiteral("e2"), 12, QStringLiteral("synced"), 7);
    registry(QStringLiteral("exams"), QStringLiteral("eDel"), 13, QStringLiteral("synced"), 7);
    registry(QStringLiteral("exams"), QStringLiteral("eOfDel"), 14, QStringLiteral("synced"), 7);
    registry(QStringLiteral("exams"), QStringLiteral("eX"), 0, QStringLiteral("pending_create"), 8);
    // These captures have no capture_sessions row, which is why a test can expect that table to
    // start out empty.
    seed << QStringLiteral("INSERT INTO captures (id, file_path, capture_id, is_meibo_result, is_deleted, created_at, "
                           "updated_at) VALUES ('c-src', 'a.jpg', 's0', 0, 0, '%1', '%1'), ('c-meibo', 'b.jpg', 's0', 1, "
                           "0, '%1', '%1'), ('c-gone', 'c.jpg', 's0', 0, 1, '%1', '%1')")
                .arg(now);
    seed << QStringLiteral("INSERT INTO exam_items (id, exam_id, created_at, updated_at) VALUES ('i1', 'e1', '%1', "
                           "'%1')")
                .arg(now);
    QVERIFY(runAll(seed));
}

// The database and the registry are singletons that live on between tests, so both are reset by
// hand. Closing comes before the directory is removed, because some platforms cannot delete a file
// that is still open.
void TestCaptureDao::cleanup()
{
    db().close();
    SyncRegistryStore::instance().setContext(0, QString());
    m_dir.reset();
}

// Each refused row departs from an acceptable capture in a single respect, so a wrong result
// points at one guard. An empty examId, id or parentId means that the capture has none.
void TestCaptureDao::insertGuards_data()
{
    QTest::addColumn<QString>("filePath");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<bool>("closedSession");
    QTest::addColumn<QString>("examId");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("parentId");
    QTest::addColumn<bool>("accepted");

    const QString path = QStringLiteral("clinic/capture/x.jpg");
    QTest::newRow("new session, no exam") << path << false << false << QString() << QString() << QString() << true;
    QTest::newRow("live exam") << path << false << false << QStringLiteral("e1") << QString() << QString() << true;
    QTest::newRow("empty file path") << QString() << false << false << QString() << QString() << QString() << false;
    QTest::newRow("marked deleted") << path << true << false << QString() << QString() << QString() << false;
    QTest::newRow("closed session") << path << false << true << QString() << QString() << QString() << false;
    QTest::newRow("deleted exam") << path << false << false << QStringLiteral("eDel") << QString() << QString()
                                  << false;
    QTest::newRow("exam of deleted patient")
        << path << false << false << QStringLiteral("eOfDel") << QString() << QString() << false;
    QTest::newRow("exam of another context")
        << path << false << false << QStringLiteral("eX") << QString() << QString() << false;
    QTest::newRow("unknown exam") << path << false << false << QStringLiteral("e404") << QString() << QString()
                                  << false;
    // The id has to be chosen in advance here, since a generated one would not be known in time to
    // be used as the parent too.
    QTest::newRow("own id as parent") << path << false << false << QString() << QStringLiteral("c-self")
                                      << QStringLiteral("c-self") << false;
    QTest::newRow("analysis result as parent")
        << path << false << false << QString() << QString() << QStringLiteral("c-meibo") << false;
    QTest::newRow("deleted parent") << path << false << false << QString() << QString() << QStringLiteral("c-gone")
                                    << false;
    QTest::newRow("live capture as parent")
        << path << false << false << QString() << QString() << QStringLiteral("c-src") << true;
    // A parent may also be found in exam_items: saving a session moves its captures there under
    // the same id, as attachFindAndClose() plays through, and derived captures may still refer to
    // them.
    QTest::newRow("exam item as parent") << path << false << false << QString() << QString() << QStringLiteral("i1")
                                         << true;
    // c-src is already stored in session s0. The insert must fail rather than replace that row.
    QTest::newRow("existing id") << path << false << false << QString() << QStringLiteral("c-src") << QString()
                                 << false;
}

void TestCaptureDao::insertGuards()
{
    QFETCH(QString, filePath);
    QFETCH(bool, deleted);
    QFETCH(bool, closedSession);
    QFETCH(QString, examId);
    QFETCH(QString, id);
    QFETCH(QString, parentId);
    QFETCH(bool, accepted);

    const QString session = QStringLiteral("s-new");
    // The session is closed before it has any capture, so the refusal comes from the session's
    // state and not from captures stored earlier.
    if (closedSession)
        QVERIFY(dao().markSessionClosed(session));
    CaptureEntity capture;
    capture.setFilePath(filePath);
    capture.setIsDeleted(deleted);
    capture.setCaptureId(session);
    capture.setExamId(examId);
    capture.setParentCaptureId(parentId);
    // An id is set only if the row gives one, and before the idChanged spy exists. The accepted
    // rows all leave it empty, so the one idChanged counted below is the DAO assigning a generated
    // id.
    if (!id.isEmpty())
        capture.setId(id);

    const qint64 before = rowCount(QStringLiteral("captures"));
    QSignalSpy saved(&dao(), &quordb::QuorDBDaoBase::entitySaved);
    QSignalSpy idChanged(&capture, &quordb::QuorDBEntity::idChanged);
    QCOMPARE(dao().insertCapture(capture), accepted);
    // Checked for both outcomes: a refused insert must also end its transaction, because the DAO
    // refuses writes while one is open and every later write would then fail.
    QVERIFY(!db().isInTransaction());
    if (!accepted) {
        // The seed stores three captures, so the count stays at 3 after a refusal and becomes 4
        // after an accepted insert.
        QCOMPARE(rowCount(QStringLiteral("captures")), before);
        QCOMPARE(saved.size(), 0);
        return;
    }
    QCOMPARE(rowCount(QStringLiteral("captures")), before + 1);
    QVERIFY(!capture.id().isEmpty());
    QCOMPARE(idChanged.size(), 1);
    QCOMPARE(saved.size(), 1);
    // The signal's first argument is the id, and it must be the one the caller's entity now
    // carries.
    QCOMPARE(saved.first().first().toString(), capture.id());
    const CaptureEntity stored = dao().findById(capture.id());
    QCOMPARE(stored.filePath(), filePath);
    QCOMPARE(stored.examId(), examId);
    QCOMPARE(stored.parentCaptureId(), parentId);
}

// Takes one session through its whole life: diagnosis, two captures, attaching to e1, a close that
// is too early, the move into exam items, the real close, and a repeated save. Each stage builds
// on the state left by the one before, so the steps cannot be reordered.
void TestCaptureDao::attachFindAndClose()
{
    const QString session = QStringLiteral("s1");
    // Stored before the session has captures. Attaching later copies this text into the exam.
    QVERIFY(dao().setSessionDiagnosis(session, QStringLiteral("dry eye")));
    CaptureEntity first = makeCapture(session);
    CaptureEntity second = makeCapture(session);
    QVERIFY(dao().insertCapture(first));
    QVERIFY(dao().insertCapture(second));
    const QString activityBefore = column(QStringLiteral("patients"), QStringLiteral("p1"),
                                          QStringLiteral("last_activity_at")).toString();

    quordb::QuorDBSyncManager& engine = quordb::QuorDBSyncManager::instance();
    // The engine outlives a single test, so its generation is compared with the value read here
    // instead of a fixed number.
    const quint64 generation = engine.remoteReadGeneration();
    QSignalSpy invalidated(&engine, &quordb::QuorDBSyncManager::remoteReadsInvalidated);
    QVERIFY(dao().attachSessionToExam(session, QStringLiteral("e1")));
    // One attach touches captures, the exam and the patient, yet it must invalidate remote reads
    // exactly once, after which an older remote read can be told apart by its generation.
    QCOMPARE(engine.remoteReadGeneration(), generation + 1);
    QCOMPARE(invalidated.size(), 1);

    // The session's diagnosis went into the exam as a local change.
    QCOMPARE(column(QStringLiteral("exams"), QStringLiteral("e1"), QStringLiteral("diagnosis")).toString(),
             QStringLiteral("dry eye"));
    QCOMPARE(SyncRegistryStore::instance().syncStatus(QStringLiteral("exams"), QStringLiteral("e1")),
             QStringLiteral("pending_update"));
    QVERIFY(column(QStringLiteral("patients"), QStringLiteral("p1"), QStringLiteral("last_activity_at")).toString()
            != activityBefore);
    QCOMPARE(column(QStringLiteral("captures"), first.id(), QStringLiteral("exam_id")).toString(),
             QStringLiteral("e1"));
    // The session keeps its own copy of the diagnosis and stays open after the attach; closing is
    // a separate step.
    QCOMPARE(column(QStringLiteral("capture_sessions"), session, QStringLiteral("diagnosis"),
                    QStringLiteral("capture_id"))
                 .toString(),
             QStringLiteral("dry eye"));
    QVERIFY(dao().isSessionOpen(session));

    // ok tells a failed query from an empty result, since both could give an empty list.
    bool ok = false;
    QStringList attached;
    for (const CaptureEntity& capture : dao().findAttachedCaptures(&ok))
        attached << capture.id();
    QVERIFY(ok);
    // Both lists are sorted because generated ids have no useful order and the test makes no claim
    // about the order of the result. The seeded captures of s0 must not appear, as they belong to
    // no exam.
    attached.sort();
    QStringList expected{first.id(), second.id()};
    expected.sort();
    QCOMPARE(attached, expected);

    // Still live captures: the session cannot close yet.
    QVERIFY(!dao().closeSessionAfterSave(session, QStringLiteral("e1")));
    QVERIFY(dao().isSessionOpen(session));

    // The capture service moves each capture into an exam item of its id.
    QVERIFY(runAll({QStringLiteral("INSERT INTO exam_items (id, exam_id, created_at, updated_at) VALUES ('%1', 'e1', "
                                   "'t', 't'), ('%2', 'e1', 't', 't')")
                        .arg(first.id(), second.id()),
                    QStringLiteral("UPDATE captures SET is_deleted = 1 WHERE capture_id = 's1'")}));
    // The same call that failed above now succeeds, since no live capture is left in the session.
    QVERIFY(dao().closeSessionAfterSave(session, QStringLiteral("e1")));
    QVERIFY(!dao().isSessionOpen(session));

    // A repeated save into the same exam succeeds without writing; another
    // exam is refused.
    const QString sessionStamp = column(QStringLiteral("capture_sessions"), session, QStringLiteral("updated_at"),
                                        QStringLiteral("capture_id"))
                                     .toString();
    // Both stamps are read after the close. Finding them unchanged after the next attach shows
    // that it wrote to neither row.
    const QString examStamp = column(QStringLiteral("exams"), QStringLiteral("e1"), QStringLiteral("updated_at")).toString();
    QVERIFY(dao().attachSessionToExam(session, QStringLiteral("e1")));
    QCOMPARE(column(QStringLiteral("capture_sessions"), session, QStringLiteral("updated_at"),
                    QStringLiteral("capture_id"))
                 .toString(),
             sessionStamp);
    QCOMPARE(column(QStringLiteral("exams"), QStringLiteral("e1"), QStringLiteral("updated_at")).toString(), examStamp);
    // e2 is live and belongs to the same user, so the refusal comes from the session having been
    // saved into e1 and not from the state of e2.
    QVERIFY(!dao().attachSessionToExam(session, QStringLiteral("e2")));
}

// One capture is already bound to e2 and the other to no exam. Attaching to e1 must refuse the
// session as a whole: the loose capture stays unbound, and e1 keeps its empty diagnosis and its
// synced status.
void TestCaptureDao::attachRefusesSessionSplitAcrossExams()
{
    const QString session = QStringLiteral("s2");
    QVERIFY(dao().setSessionDiagnosis(session, QStringLiteral("other")));
    CaptureEntity bound = makeCapture(session, QStringLiteral("e2"));
    CaptureEntity loose = makeCapture(session);
    QVERIFY(dao().insertCapture(bound));
    QVERIFY(dao().insertCapture(loose));

    QVERIFY(!dao().attachSessionToExam(session, QStringLiteral("e1")));
    // An empty and a null QString compare equal, so this accepts both empty text and NULL as "no
    // exam".
    QCOMPARE(column(QStringLiteral("captures"), loose.id(), QStringLiteral("exam_id")).toString(), QString(""));
    QCOMPARE(column(QStringLiteral("exams"), QStringLiteral("e1"), QStringLiteral("diagnosis")).toString(), QString(""));
    QCOMPARE(SyncRegistryStore::instance().syncStatus(QStringLiteral("exams"), QStringLiteral("e1")),
             QStringLiteral("synced"));
    QVERIFY(!dao().attachSessionToExam(session, QStringLiteral("eDel")));
    QVERIFY(!dao().attachSessionToExam(QString(), QStringLiteral("e1")));
}

// The field name selects the setter the test calls before updating. "grade" matches none of them,
// so in that row the grade is the only change.
void TestCaptureDao::updateKeepsBinding_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("other session") << QStringLiteral("session") << false;
    QTest::newRow("other exam") << QStringLiteral("exam") << false;
    QTest::newRow("other parent") << QStringLiteral("parent") << false;
    QTest::newRow("marked deleted") << QStringLiteral("deleted") << false;
    QTest::newRow("grading") << QStringLiteral("grade") << true;
}

void TestCaptureDao::updateKeepsBinding()
{
    QFETCH(QString, field);
    QFETCH(bool, accepted);

    CaptureEntity capture = makeCapture(QStringLiteral("s3"), QStringLiteral("e1"));
    QVERIFY(dao().insertCapture(capture));
    if (field == QLatin1String("session"))
        capture.setCaptureId(QStringLiteral("s4"));
    else if (field == QLatin1String("exam"))
        capture.setExamId(QStringLiteral("e2"));
    else if (field == QLatin1String("parent"))
        capture.setParentCaptureId(QStringLiteral("c-src"));
    else if (field == QLatin1String("deleted"))
        capture.setIsDeleted(true);
    // The grade changes in every row, also in those that try to alter the binding. A refused
    // update must therefore drop the valid change as well, not store half of the entity.
    capture.setDropoutGrade(3);

    QSignalSpy updated(&dao(), &quordb::QuorDBDaoBase::entityUpdated);
    QCOMPARE(dao().updateCapture(capture), accepted);
    const CaptureEntity stored = dao().findById(capture.id());
    // A capture that was never graded reads back as -1, so refused rows expect -1 and the accepted
    // one 3.
    QCOMPARE(stored.dropoutGrade(), accepted ? 3 : -1);
    QCOMPARE(updated.size(), accepted ? 1 : 0);
    // An accepted update re-stamps the row, while a refused one leaves kOld in place.
    QCOMPARE(stored.updatedAt() != kOld, accepted);
    QCOMPARE(stored.captureId(), QStringLiteral("s3"));
    QCOMPARE(stored.examId(), QStringLiteral("e1"));
}

void TestCaptureDao::sessionDiagnosis()
{
    // Nothing to store for a session without row and an empty text.
    QVERIFY(dao().setSessionDiagnosis(QStringLiteral("s5"), QString()));
    QCOMPARE(rowCount(QStringLiteral("capture_sessions")), 0);

    QVERIFY(dao().setSessionDiagnosis(QStringLiteral("s5"), QStringLiteral("first")));
    // The second text replaces the first while the session is open. Closing then freezes it, so
    // "third" is refused and "second" remains.
    QVERIFY(dao().setSessionDiagnosis(QStringLiteral("s5"), QStringLiteral("second")));
    QVERIFY(dao().markSessionClosed(QStringLiteral("s5")));
    QVERIFY(!dao().setSessionDiagnosis(QStringLiteral("s5"), QStringLiteral("third")));
    QCOMPARE(column(QStringLiteral("capture_sessions"), QStringLiteral("s5"), QStringLiteral("diagnosis"),
                    QStringLiteral("capture_id"))
                 .toString(),
             QStringLiteral("second"));
    QVERIFY(!dao().setSessionDiagnosis(QString(), QStringLiteral("x")));
}

// No diagnosis is set here, so setSessionDiagnosis() has not made a session row. After the discard
// there must still be a capture_sessions row, marked deleted and with an empty diagnosis, and the
// session must count as closed.
void TestCaptureDao::discardSessionWithoutRow()
{
    CaptureEntity first = makeCapture(QStringLiteral("s6"));
    CaptureEntity second = makeCapture(QStringLiteral("s6"));
    QVERIFY(dao().insertCapture(first));
    QVERIFY(dao().insertCapture(second));

    QVERIFY(dao().discardSession(QStringLiteral("s6")));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM captures WHERE capture_id = 's6' AND is_deleted = 1")).toInt(),
             2);
    QCOMPARE(column(QStringLiteral("capture_sessions"), QStringLiteral("s6"), QStringLiteral("is_deleted"),
                    QStringLiteral("capture_id"))
                 .toInt(),
             1);
    QCOMPARE(column(QStringLiteral("capture_sessions"), QStringLiteral("s6"), QStringLiteral("diagnosis"),
                    QStringLiteral("capture_id"))
                 .toString(),
             QString(""));
    QVERIFY(!dao().isSessionOpen(QStringLiteral("s6")));
}

void TestCaptureDao::recursiveRemove_data()
{
    QTest::addColumn<bool>("hard");
    QTest::newRow("soft") << false;
    QTest::newRow("hard") << true;
}

void TestCaptureDao::recursiveRemove()
{
    QFETCH(bool, hard);

    // Three generations below g1, and a capture of the same session that
    // does not derive from it.
    CaptureEntity g1 = makeCapture(QStringLiteral("s7"));
    QVERIFY(dao().insertCapture(g1));
    CaptureEntity g2 = makeCapture(QStringLiteral("s7"), QString(), g1.id());
    QVERIFY(dao().insertCapture(g2));
    CaptureEntity g3 = makeCapture(QStringLiteral("s7"), QString(), g2.id());
    QVERIFY(dao().insertCapture(g3));
    CaptureEntity other = makeCapture(QStringLiteral("s7"));
    QVERIFY(dao().insertCapture(other));

    // Four captures exist and three of them go, but the signal is sent once, with the id that was
    // passed to remove(). A listener has to work out the descendants itself.
    QSignalSpy deleted(&dao(), &quordb::QuorDBDaoBase::entityDeleted);
    QVERIFY(dao().remove(g1.id(), hard));
    QCOMPARE(deleted.size(), 1);
    QCOMPARE(deleted.first().first().toString(), g1.id());
    // findById() also returns rows marked deleted, and gives an entity with an empty id if the row
    // is missing. This is how the two kinds of removal are told apart. A soft removal leaves
    // updated_at alone, so kOld must still be there.
    for (const QString& id : {g1.id(), g2.id(), g3.id()}) {
        if (hard) {
            QVERIFY(dao().findById(id).id().isEmpty());
        } else {
            const CaptureEntity stored = dao().findById(id);
            QVERIFY(stored.isDeleted());
            QCOMPARE(stored.updatedAt(), kOld);
        }
    }
    QVERIFY(!dao().findById(other.id()).isDeleted());
    // Needed beside the check above, which does not by itself prove that the row still exists.
    QVERIFY(!dao().findById(other.id()).id().isEmpty());
}

// The DAO's writes manage their own transaction and do not join one the caller has open. Each call
// must return false and leave the caller's transaction as it was: still open, and still possible
// to roll back.
void TestCaptureDao::writesRefusedInsideOpenTransaction()
{
    CaptureEntity capture = makeCapture(QStringLiteral("s8"));
    QVERIFY(dao().insertCapture(capture));
    QVERIFY(db().beginTransaction());
    CaptureEntity another = makeCapture(QStringLiteral("s8"));
    QVERIFY(!dao().insertCapture(another));
    QVERIFY(!dao().discardSession(QStringLiteral("s8")));
    QVERIFY(!dao().remove(capture.id(), true));
    QVERIFY(!dao().attachSessionToExam(QStringLiteral("s8"), QStringLiteral("e1")));
    QVERIFY(db().isInTransaction());
    QVERIFY(db().rollbackTransaction());
    // The first capture was stored before the transaction began, so it survives the rollback; the
    // refused one was not added. Hence one live row.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM captures WHERE capture_id = 's8' AND is_deleted = 0")).toInt(),
             1);
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included at the
// end of the same file for the test to link.
TESSARA_TEST_MAIN(TestCaptureDao)
#include "test_capture_dao.moc"
