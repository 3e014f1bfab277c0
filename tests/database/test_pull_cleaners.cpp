// The clean-ups at the end of a complete pull must not undo each other when
// two pulls overlap: each settles only the rows an older pull stamped, and
// leaves alone what a newer pull (one that started later and may finish
// first) has delivered. Shown here on the patient visibility settlement.

#include "ClinicalFixture.h"

#include "support/TestMain.h"

#include <QTemporaryDir>

using namespace clinicalfixture;

namespace {

int visible(const QString& patientId, qint64 owner = kOwner)
{
    return scalar(QStringLiteral("SELECT visible FROM patient_visibility WHERE owner_uid = :o AND patient_id = :p"),
                  {{"o", owner}, {"p", patientId}})
        .toInt();
}

}  // namespace

class TestPullCleaners : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void visibilitySettlesOnlyOlderPulls();
    void latePullDoesNotHideWhatANewerPullDelivered();
    void visibilityRefusals();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPullCleaners::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(cachefixture::openMigratedCache(m_dir->path()));
    setContext();
}

void TestPullCleaners::cleanup()
{
    db().close();
    SyncRegistryStore::instance().setContext(0, QString());
    m_dir.reset();
}

void TestPullCleaners::visibilitySettlesOnlyOlderPulls()
{
    PatientDao& dao = PatientDao::instance();
    const QString older = createPatient(QStringLiteral("V-1"));
    const QString current = createPatient(QStringLiteral("V-2"));
    const QString newer = createPatient(QStringLiteral("V-3"));
    const QString otherOwner = createPatient(QStringLiteral("V-4"));
    QVERIFY(dao.upsertVisibility(older, kOwner, 5));
    QVERIFY(dao.upsertVisibility(current, kOwner, 10));
    QVERIFY(dao.upsertVisibility(newer, kOwner, 12));
    QVERIFY(dao.upsertVisibility(otherOwner, 8, 3));

    QVERIFY(dao.applyVisibilityBatch(kOwner, 10));
    QCOMPARE(visible(older), 0);
    QCOMPARE(visible(current), 1);
    QCOMPARE(visible(newer), 1);
    QCOMPARE(visible(otherOwner, 8), 1);
}

void TestPullCleaners::latePullDoesNotHideWhatANewerPullDelivered()
{
    PatientDao& dao = PatientDao::instance();
    const QString first = createPatient(QStringLiteral("L-1"));
    const QString second = createPatient(QStringLiteral("L-2"));
    // Pull 20 sees only the first patient; pull 21 starts later, sees both
    // and settles first.
    QVERIFY(dao.upsertVisibility(first, kOwner, 20));
    QVERIFY(dao.upsertVisibility(first, kOwner, 21));
    QVERIFY(dao.upsertVisibility(second, kOwner, 21));
    QVERIFY(dao.applyVisibilityBatch(kOwner, 21));
    // The older pull finishes late: it hides nothing the newer one delivered.
    QVERIFY(dao.applyVisibilityBatch(kOwner, 20));
    QCOMPARE(visible(first), 1);
    QCOMPARE(visible(second), 1);
    // A still newer pull that no longer sees the second patient hides it.
    QVERIFY(dao.upsertVisibility(first, kOwner, 22));
    QVERIFY(dao.applyVisibilityBatch(kOwner, 22));
    QCOMPARE(visible(first), 1);
    QCOMPARE(visible(second), 0);
}

void TestPullCleaners::visibilityRefusals()
{
    PatientDao& dao = PatientDao::instance();
    const QString id = createPatient(QStringLiteral("R-1"));
    QVERIFY(dao.upsertVisibility(id, kOwner, 4));
    // An administrator sees every patient: nothing is stored or settled.
    QVERIFY(dao.applyVisibilityBatch(0, 9));
    QVERIFY(!dao.applyVisibilityBatch(kOwner, 0));
    QVERIFY(!dao.applyVisibilityBatch(-1, 9));
    QCOMPARE(visible(id), 1);
}

TESSARA_TEST_MAIN(TestPullCleaners)
#include "test_pull_cleaners.moc"
