// What a delete leaves behind: the cascade of registry rows, queued media
// paths and visibility rows below a patient or exam, and the sweep that
// deletes queued files only when nothing references them and only inside the
// cache root.

#include "ClinicalFixture.h"

#include "database/LocalFileCleanup.h"

#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

using namespace clinicalfixture;

namespace {

// Creates the missing parent folders first, so a data row can name a nested path such as
// caches/e1/Image/a.jpg. The result is true only when all five bytes of the text were written.
bool writeFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("media") == 5;
}

// Puts a path into the queue directly, without a cascade, so the sweep can be tested with paths
// that no exam item ever held. OR IGNORE lets a path that breaks a uniqueness rule pass without an
// error.
bool queue(const QString& path)
{
    return db().executeInTransaction(QStringLiteral("INSERT OR IGNORE INTO local_file_cleanup(path) VALUES (:path)"),
                                     {{QStringLiteral("path"), path}});
}

// Sorted by path, so a comparison with a literal list does not depend on the order in which the
// cascade queued the rows.
QStringList queued()
{
    QStringList paths;
    QSqlQuery query = db().executeQuery(QStringLiteral("SELECT path FROM local_file_cleanup ORDER BY path"));
    while (query.next())
        paths << query.value(0).toString();
    return paths;
}

// Runs the cascade in a transaction of its own and commits it.
bool cascade(const QString& table, const QString& id, bool hard, bool includeSelf)
{
    if (!db().beginTransaction())
        return false;
    // A failed cascade is rolled back here. Otherwise its transaction would stay open and the next
    // beginTransaction() of the same test would start from a half-done state.
    if (!ExamDao::cascadeDeleteChildren(table, id, hard, includeSelf)) {
        db().rollbackTransaction();
        return false;
    }
    return db().commitTransaction();
}

}  // namespace

class TestLocalFileCleanup : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function and around each data row of
    // sweep(), so every row starts with an empty queue and an empty root.
    void init();
    void cleanup();

    void hardCascadeOfExamQueuesEachPathOnce();
    void softCascadeQueuesNothing();
    void hardCascadeOfPatientReachesAllExamsAndVisibility();
    void cascadeNeedsTransaction();
    void sweep_data();
    void sweep();
    void rootThatDoesNotExistDeletesNothing();

private:
    // Owns the folder that holds the database, the root and the folder beside it. Resetting the
    // pointer removes them all from disk, so the database has to be closed before that.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;     // the cache root of the sweep
    QString m_outside;  // a folder beside it
};

void TestLocalFileCleanup::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(cachefixture::openMigratedCache(m_dir->path() + QStringLiteral("/db")));
    setContext();
    m_root = m_dir->path() + QStringLiteral("/caches");
    // The name starts with the root's own name. A containment test that compares only the leading
    // text would take caches-other/a.jpg for a path under caches.
    m_outside = m_dir->path() + QStringLiteral("/caches-other");
    QVERIFY(QDir().mkpath(m_root));
    QVERIFY(QDir().mkpath(m_outside));
}

// Also runs after a failed check, which leaves the test function early, so a transaction may still
// be open here. The order matters: roll back, close the database, clear the registry context that
// lives in a singleton, and only then delete the folder.
void TestLocalFileCleanup::cleanup()
{
    if (db().isInTransaction())
        db().rollbackTransaction();
    db().close();
    SyncRegistryStore::instance().setContext(0, QString());
    m_dir.reset();
}

// The three items of the exam carry six path fields: a.jpg, a-src.jpg, b.jpg, shared.jpg twice and
// one empty. Dropping the repeat and the empty one leaves the four paths expected in the queue.
void TestLocalFileCleanup::hardCascadeOfExamQueuesEachPathOnce()
{
    const QString patientId = createPatient(QStringLiteral("P-1"));
    const QString examId = createExam(patientId);
    const QString other = createExam(patientId);
    QVERIFY(!createItem(examId, QStringLiteral("e/Image/a.jpg"), QStringLiteral("e/Image/a-src.jpg")).isEmpty());
    QVERIFY(!createItem(examId, QStringLiteral("e/Image/b.jpg"), QStringLiteral("e/Image/shared.jpg")).isEmpty());
    // Shares a path with the item above; one empty path.
    QVERIFY(!createItem(examId, QStringLiteral("e/Image/shared.jpg"), QString()).isEmpty());
    QVERIFY(!createItem(other, QStringLiteral("o/Image/keep.jpg")).isEmpty());
    const QString favorite = createFavorite(examId);
    QVERIFY(!favorite.isEmpty());

    QVERIFY(cascade(QStringLiteral("exams"), examId, true, true));

    // The list is in the order of the query: a-src.jpg comes before a.jpg because '-' sorts before
    // '.'.
    QCOMPARE(queued(), (QStringList{QStringLiteral("e/Image/a-src.jpg"), QStringLiteral("e/Image/a.jpg"),
                                    QStringLiteral("e/Image/b.jpg"), QStringLiteral("e/Image/shared.jpg")}));
    // The registry rows of the items, the favourite and the exam itself are
    // gone; the other exam's subtree and the patient keep theirs.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sync_registry WHERE entity_type IN ('exam_items', 'favorites') "
                                  "AND local_id IN (SELECT id FROM exam_items WHERE exam_id = :e UNION SELECT id FROM "
                                  "favorites WHERE exam_id = :e)"),
                   {{QStringLiteral("e"), examId}}),
             0);
    QVERIFY(!registryExists(QStringLiteral("exams"), examId));
    QVERIFY(registryExists(QStringLiteral("exams"), other));
    QVERIFY(registryExists(QStringLiteral("patients"), patientId));
    // This count does not look into exam_items, so it holds whether or not the cascade removes the
    // item rows themselves. Four items were created, and only the one of the other exam may still
    // be registered.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sync_registry WHERE entity_type = 'exam_items'")), 1);
}

// A soft cascade that leaves out the patient itself. The registry rows below the patient go, but
// its own row, its visibility row and all media paths are left alone, since the entities can still
// be referenced.
void TestLocalFileCleanup::softCascadeQueuesNothing()
{
    const QString patientId = createPatient(QStringLiteral("P-1"));
    const QString examId = createExam(patientId);
    QVERIFY(!createItem(examId, QStringLiteral("e/Image/a.jpg"), QStringLiteral("e/Image/b.jpg")).isEmpty());
    QVERIFY(!createFavorite(examId).isEmpty());
    QVERIFY(PatientDao::instance().upsertVisibility(patientId, 9, 1));

    QVERIFY(cascade(QStringLiteral("patients"), patientId, false, false));

    QCOMPARE(queued(), QStringList());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sync_registry WHERE entity_type != 'patients'")), 0);
    QVERIFY(registryExists(QStringLiteral("patients"), patientId));
    QCOMPARE(cachefixture::rowCount(QStringLiteral("patient_visibility")), 1);
}

// Two levels down from the patient: each exam has one item, so one path from each must reach the
// queue. The second patient shares viewer number 9 with the first and shows that rows are picked
// by patient and not by that number.
void TestLocalFileCleanup::hardCascadeOfPatientReachesAllExamsAndVisibility()
{
    const QString patientId = createPatient(QStringLiteral("P-1"));
    const QString otherPatient = createPatient(QStringLiteral("P-2"));
    const QString first = createExam(patientId);
    const QString second = createExam(patientId);
    const QString foreign = createExam(otherPatient);
    QVERIFY(!createItem(first, QStringLiteral("1/Image/a.jpg")).isEmpty());
    QVERIFY(!createItem(second, QStringLiteral("2/Video/b.mp4")).isEmpty());
    QVERIFY(!createItem(foreign, QStringLiteral("3/Image/c.jpg")).isEmpty());
    QVERIFY(PatientDao::instance().upsertVisibility(patientId, 9, 1));
    QVERIFY(PatientDao::instance().upsertVisibility(patientId, 12, 1));
    QVERIFY(PatientDao::instance().upsertVisibility(otherPatient, 9, 1));

    QVERIFY(cascade(QStringLiteral("patients"), patientId, true, true));

    QCOMPARE(queued(), (QStringList{QStringLiteral("1/Image/a.jpg"), QStringLiteral("2/Video/b.mp4")}));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patient_visibility WHERE patient_id = :p"),
                   {{QStringLiteral("p"), patientId}}),
             0);
    // Three visibility rows were written, two of them for the deleted patient. The one left
    // belongs to the other patient.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patient_visibility")), 1);
    QVERIFY(!registryExists(QStringLiteral("patients"), patientId));
    QVERIFY(!registryExists(QStringLiteral("exams"), first));
    QVERIFY(!registryExists(QStringLiteral("exams"), second));
    QVERIFY(registryExists(QStringLiteral("exams"), foreign));
}

// Calls the cascade directly, because the helper cascade() would open the transaction whose
// absence is tested. The refusal must come before any change, so the patient's registry row is
// still there.
void TestLocalFileCleanup::cascadeNeedsTransaction()
{
    const QString patientId = createPatient(QStringLiteral("P-1"));
    QVERIFY(!ExamDao::cascadeDeleteChildren(QStringLiteral("patients"), patientId, true, true));
    QVERIFY(registryExists(QStringLiteral("patients"), patientId));
}

// The last two columns give three outcomes. False and false: the file is deleted, or was gone
// already, and the entry is done. True and false: the file is kept for its reference, but the
// entry is dropped. True and true: the path is refused and the entry stays.
void TestLocalFileCleanup::sweep_data()
{
    // How the queued path is written (%R the root, %O the folder beside it),
    // which file exists on disk (relative to the temporary folder; empty:
    // none), a symbolic link to make (link, target; relative to the temporary
    // folder), whether an exam item references the queued path, and what the
    // sweep must leave.
    QTest::addColumn<QString>("queuedPath");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("symlink");
    QTest::addColumn<bool>("referenced");
    QTest::addColumn<bool>("fileRemains");
    QTest::addColumn<bool>("staysQueued");

    const QStringList none;
    // A relative path counts from the cache root, so e1/Image/a.jpg means caches/e1/Image/a.jpg.
    QTest::newRow("relative path inside the root")
        << "e1/Image/a.jpg" << "caches/e1/Image/a.jpg" << none << false << false << false;
    QTest::newRow("absolute path inside the root")
        << "%R/e1/Image/a.jpg" << "caches/e1/Image/a.jpg" << none << false << false << false;
    QTest::newRow("still referenced by an exam item")
        << "e1/Image/a.jpg" << "caches/e1/Image/a.jpg" << none << true << true << false;
    QTest::newRow("file already gone") << "e1/Image/gone.jpg" << "" << none << false << false << false;
    QTest::newRow("absolute path outside the root")
        << "%O/a.jpg" << "caches-other/a.jpg" << none << false << true << true;
    QTest::newRow("sibling folder sharing the root's name as prefix")
        << "%R-other/a.jpg" << "caches-other/a.jpg" << none << false << true << true;
    QTest::newRow("dot-dot leaving the root")
        << "../caches-other/a.jpg" << "caches-other/a.jpg" << none << false << true << true;
    // Cleaned up, this path is e2/a.jpg and lies inside the root. It is refused all the same, so
    // the sweep must not simply normalise a path and carry on.
    QTest::newRow("dot-dot that ends inside the root")
        << "e1/../e2/a.jpg" << "caches/e2/a.jpg" << none << false << true << true;
    // No file is named here, so the fileRemains value is not checked. What counts is that the
    // entry stays and that the root still exists at the end of sweep().
    QTest::newRow("the root itself") << "%R" << "" << none << false << false << true;
    // The entry names a folder with a file two levels below it. The sweep must not delete a tree,
    // so the file survives.
    QTest::newRow("a folder") << "e1" << "caches/e1/Image/a.jpg" << none << false << true << true;
    QTest::newRow("symbolic link to a file outside")
        << "e1/link.jpg" << "caches-other/a.jpg" << QStringList{"caches/e1/link.jpg", "caches-other/a.jpg"} << false
        << true << true;
    // By its text the path is inside the root. Only resolving the linked folder shows that it
    // leads to caches-other/a.jpg.
    QTest::newRow("file below a linked folder that leads outside")
        << "linked/a.jpg" << "caches-other/a.jpg" << QStringList{"caches/linked", "caches-other"} << false << true
        << true;
#ifndef Q_OS_WIN
    // Names differ by case on this system: another folder, not the root.
    QTest::newRow("root written in another letter case")
        << "%U/e1/a.jpg" << "CACHES/e1/a.jpg" << none << false << true << true;
#endif
}

void TestLocalFileCleanup::sweep()
{
    QFETCH(QString, queuedPath);
    QFETCH(QString, file);
    QFETCH(QStringList, symlink);
    QFETCH(bool, referenced);
    QFETCH(bool, fileRemains);
    QFETCH(bool, staysQueued);

    const QString base = m_dir->path() + QLatin1Char('/');
    QString path = queuedPath;
    path.replace(QStringLiteral("%R"), m_root);
    path.replace(QStringLiteral("%O"), m_outside);
    path.replace(QStringLiteral("%U"), base + QStringLiteral("CACHES"));
    if (!file.isEmpty())
        QVERIFY(writeFile(base + file));
    // The list holds the link first and its target second, while QFile::link() takes the target
    // first, hence the swapped indexes. The link's parent folder is created as well, because the
    // file written above may lie in another folder.
    if (!symlink.isEmpty()) {
        QDir().mkpath(QFileInfo(base + symlink.at(0)).absolutePath());
        QVERIFY(QFile::link(base + symlink.at(1), base + symlink.at(0)));
    }
    // The item stores exactly the text that is queued below, so the sweep can match the two.
    if (referenced) {
        const QString examId = createExam(createPatient(QStringLiteral("P-1")));
        const QString itemId = createItem(examId, path);
        QVERIFY(!itemId.isEmpty());
        // A soft-deleted item still counts.
        QVERIFY(db().executeInTransaction(QStringLiteral("UPDATE exam_items SET is_deleted = 1")));
    }
    QVERIFY(queue(path));

    ExamDao::sweepLocalFileCleanup(m_root);

    if (!file.isEmpty())
        QCOMPARE(QFileInfo::exists(base + file), fileRemains);
    // Compared with the expanded text that was queued. A sweep that rewrote an entry it refuses
    // would fail here.
    QCOMPARE(queued().contains(path), staysQueued);
    // Nothing outside the root is ever touched.
    QVERIFY(QFileInfo(m_outside).isDir());
    QVERIFY(QFileInfo(m_root).isDir());
}

// With the root missing, an absent file proves nothing, so the entry has to stay. Compare the row
// "file already gone" of sweep_data(), where the root exists and the entry is dropped.
void TestLocalFileCleanup::rootThatDoesNotExistDeletesNothing()
{
    const QString root = m_dir->path() + QStringLiteral("/missing");
    QVERIFY(queue(root + QStringLiteral("/a.jpg")));
    ExamDao::sweepLocalFileCleanup(root);
    QCOMPARE(queued().size(), 1);
}

TESSARA_TEST_MAIN(TestLocalFileCleanup)
#include "test_local_file_cleanup.moc"
