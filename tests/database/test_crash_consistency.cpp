#include "TestTables.h"

#include "database/QuorDBManager.h"
#include "database/QuorDBTransactionGuard.h"
#include "database/SyncRegistryStore.h"

#include "support/TestMain.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

using quordb::QuorDBManager;
using quordb::QuorDBTransactionGuard;

namespace {

// The child runs only when started by the parent with this variable set to
// the database folder.
const char* const kChildFolderVariable = "TESSARA_CRASH_CHILD_FOLDER";
const char* const kReadyLine = "CRASH-CHILD-READY";
constexpr int kCommittedPatients = 3;
constexpr int kOpenPatients = 200;

QuorDBManager& db()
{
    return QuorDBManager::instance();
}

qint64 count(const QString& sql)
{
    QSqlQuery query = db().executeQuery(sql);
    return query.next() ? query.value(0).toLongLong() : -1;
}

// One record and its registry row, written together as the table stores do.
bool writePatientWithRegistry(testtables::PatientDao& dao, const QString& name)
{
    PatientEntity patient;
    patient.setFirstName(name);
    patient.setNotes(QString(2000, QLatin1Char('n')));  // enough pages to reach the log
    return dao.saveOrUpdate(patient)
           && SyncRegistryStore::instance().registerPendingCreate(QStringLiteral("patients"), patient.id(), QString(),
                                                                  QString(), true);
}

}  // namespace

class TestCrashConsistency : public QObject
{
    Q_OBJECT

private slots:
    void crashChild();
    void killedMidTransactionLeavesFileConsistent();
};

void TestCrashConsistency::crashChild()
{
    const QString folder = qEnvironmentVariable(kChildFolderVariable);
    if (folder.isEmpty())
        QSKIP("runs only as the child process of killedMidTransactionLeavesFileConsistent");

    QVERIFY(db().initialize(QStringLiteral("crash.db"), folder));
    QVERIFY(testtables::createAll());
    QVERIFY(SyncRegistryStore::instance().createTables());
    SyncRegistryStore::instance().setContext(7, QStringLiteral("v1"));
    testtables::PatientDao dao;

    for (int i = 0; i < kCommittedPatients; ++i) {
        QuorDBTransactionGuard guard;
        QVERIFY(guard.isActive());
        QVERIFY(writePatientWithRegistry(dao, QStringLiteral("committed")));
        QVERIFY(guard.commit());
    }

    // The open transaction: many records with their registry rows, then a
    // record without its registry row yet; the process dies before the
    // second write of that pair. A tiny page cache makes SQLite spill the
    // uncommitted pages into the write-ahead log before the end.
    QVERIFY(db().execute(QStringLiteral("PRAGMA cache_size = 10")));
    QuorDBTransactionGuard guard;
    QVERIFY(guard.isActive());
    for (int i = 0; i < kOpenPatients; ++i)
        QVERIFY(writePatientWithRegistry(dao, QStringLiteral("uncommitted")));
    PatientEntity half;
    half.setFirstName(QStringLiteral("uncommitted"));
    QVERIFY(dao.saveOrUpdate(half));

    std::printf("%s\n", kReadyLine);
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);  // killed here by the parent
}

void TestCrashConsistency::killedMidTransactionLeavesFileConsistent()
{
    if (!qEnvironmentVariableIsEmpty(kChildFolderVariable))
        QSKIP("parent only");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildFolderVariable), dir.path());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("crashChild")});
    QVERIFY2(child.waitForStarted(10000), qPrintable(child.errorString()));

    QByteArray output;
    QDeadlineTimer deadline(60000);
    while (!output.contains(kReadyLine) && !deadline.hasExpired() && child.state() == QProcess::Running) {
        child.waitForReadyRead(500);
        output += child.readAllStandardOutput();
    }
    QVERIFY2(output.contains(kReadyLine), output.constData());

    child.kill();  // SIGKILL: no destructor, no rollback, no checkpoint
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QVERIFY(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("crash.db-wal"))));

    QVERIFY(db().initialize(QStringLiteral("crash.db"), dir.path()));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM pragma_integrity_check WHERE integrity_check != 'ok'")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM pragma_foreign_key_check")), 0);

    // The committed work is there, the open transaction's is not.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patients WHERE first_name = 'committed'")),
             kCommittedPatients);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patients WHERE first_name = 'uncommitted'")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sync_registry")), kCommittedPatients);

    // The registry agrees with the table, both ways.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sync_registry r WHERE NOT EXISTS (SELECT 1 FROM patients p "
                                  "WHERE p.id = r.local_id)")),
             0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM patients p WHERE NOT EXISTS (SELECT 1 FROM sync_registry r "
                                  "WHERE r.entity_type = 'patients' AND r.local_id = p.id)")),
             0);
    SyncRegistryStore::instance().setContext(7, QStringLiteral("v1"));
    QCOMPARE(SyncRegistryStore::instance().pendingBatch(QStringLiteral("patients"), true, true).size(),
             kCommittedPatients);

    // The file takes new work as usual.
    testtables::PatientDao dao;
    QuorDBTransactionGuard guard;
    QVERIFY(guard.isActive());
    QVERIFY(writePatientWithRegistry(dao, QStringLiteral("after")));
    QVERIFY(guard.commit());
    SyncRegistryStore::instance().setContext(0, QString());
    db().close();
}

TESSARA_TEST_MAIN(TestCrashConsistency)
#include "test_crash_consistency.moc"
