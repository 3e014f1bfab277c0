// The background scan with the real record-service pulls against the real
// local server program holding a small clinic seeded through its REST API:
// an empty cache fills phase by phase to Complete, a client stopped in the
// middle of a phase resumes without reading finished pages again, and
// records deleted on the server are removed locally unless they carry local
// work the server never saw.
#include "ClinicSeeder.h"
#include "BackgroundScanFixture.h"
#include "SyncFixture.h"

#include "services/ServicePulls.h"
#include "sync/BackgroundScanCoordinator.h"
#include "database/BackgroundScanStore.h"
#include "sync/ManualRefreshController.h"

#include "support/QuorServerProcess.h"
#include "support/TestMain.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace synctest;
using quordb::BackgroundScanCoordinator;
using quordb::BackgroundScanPulls;
using quordb::BackgroundScanStepResult;
using tessara::test::ManualClock;
using tessara::test::QuorServerProcess;

namespace {

// The child runs only when started by the parent with these variables.
const char* const kChildVariable = "TESSARA_SCAN_CHILD";
const char* const kChildStopped = "SCAN-CHILD-STOPPED";

bool isChild()
{
    return !qEnvironmentVariableIsEmpty(kChildVariable);
}

clinicseed::Reply await(RestRequest* request)
{
    clinicseed::Reply result;
    clinicseed::runAll(1, [request](int) { return request; },
                       [&result](int, const clinicseed::Reply& reply) { result = reply; });
    return result;
}

}  // namespace

class TestBackgroundScanEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void scanChild();
    void initTestCase();
    void cleanupTestCase();
    void emptyCacheFillsToCompleteAndResumes();
    void serverDeletionsRemoveOnlyRecordsWithoutLocalWork();
    void manualRefreshFollowsTheServer();
    void pagesCommitTogetherWithTheirRecord();

private:
    void openCache()
    {
        signIn(m_uid, m_server.adminAccount());
        QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId));
        engine().checkDataVersion(m_dataVersion);
        QVERIFY(engine().remoteReadsAllowed());
    }
    // The installed pulls, each call recorded ("patients:2", "exams:17:1").
    void recordPulls()
    {
        installServicePulls();
        BackgroundScanPulls real = coordinator().pulls();
        BackgroundScanPulls recorded = real;
        recorded.pullPatientsPage = [this, real](int page, int limit, qint64 batch, BackgroundScanPulls::PageCallback done) {
            m_calls.append(QStringLiteral("patients:%1").arg(page));
            real.pullPatientsPage(page, limit, batch, done);
        };
        recorded.pullPatientExams = [this, real](qint64 patient, int page, int limit, qint64 batch,
                                                 BackgroundScanPulls::PageCallback done) {
            m_calls.append(QStringLiteral("exams:%1:%2").arg(patient).arg(page));
            real.pullPatientExams(patient, page, limit, batch, done);
        };
        recorded.pullExam = [this, real](qint64 id, qint64 patient, qint64 batch, BackgroundScanPulls::DetailCallback done) {
            m_calls.append(QStringLiteral("exam:%1").arg(id));
            real.pullExam(id, patient, batch, done);
        };
        recorded.pullTemplates = [this, real](int page, int limit, qint64 batch, BackgroundScanPulls::PageCallback done) {
            m_calls.append(QStringLiteral("templates:%1").arg(page));
            real.pullTemplates(page, limit, batch, done);
        };
        coordinator().setPulls(recorded);
    }
    std::optional<BackgroundScanStepResult> step()
    {
        std::optional<BackgroundScanStepResult> result;
        coordinator().runStep([&result](const BackgroundScanStepResult& r) { result = r; });
        if (!QTest::qWaitFor([&result] { return result.has_value(); }, 30000))
            return std::nullopt;
        return result;
    }
    // Steps while `more` holds; every step must succeed.
    bool stepWhile(const std::function<bool(const BackgroundScanState&)>& more, int limit, QStringList* phases)
    {
        for (int i = 0; i < limit; ++i) {
            const BackgroundScanState state = storedState();
            if (!more(state))
                return true;
            const QString phase = backgroundScanPhaseText(state.phase);
            if (phases && (phases->isEmpty() || phases->last() != phase))
                phases->append(phase);
            const auto result = step();
            if (!result || !result->ok) {
                qWarning() << "scan step failed in" << phase << "page" << state.page;
                return false;
            }
        }
        return false;
    }
    static qint64 rows(const QString& sql) { return count(sql); }

    std::unique_ptr<ManualClock> m_clock;
    QuorServerProcess m_server;
    clinicseed::Clinic m_clinic;
    qint32 m_uid = 0;
    QString m_dataVersion;
    QString m_serverId;
    QStringList m_calls;
};

void TestBackgroundScanEndToEnd::scanChild()
{
    if (!isChild())
        QSKIP("runs only as the child process of emptyCacheFillsToCompleteAndResumes");
    // The parent's data folder: the same cache folder and settings file.
    qputenv("XDG_DATA_HOME", qgetenv("TESSARA_SCAN_DATA_HOME"));
    RestBuilder::instance().initialize(qEnvironmentVariable("TESSARA_SCAN_BASE_URL"));
    RestBuilder::instance().setToken(qEnvironmentVariable("TESSARA_SCAN_TOKEN"));
    m_uid = qEnvironmentVariableIntValue("TESSARA_SCAN_UID");
    m_dataVersion = qEnvironmentVariable("TESSARA_SCAN_DATA_VERSION");
    m_serverId = qEnvironmentVariable("TESSARA_SCAN_SERVER_ID");
    signIn(m_uid, QStringLiteral("Admin"));
    QVERIFY(engine().initializeServerCache(RestBuilder::instance().baseUrl(), m_serverId));
    engine().checkDataVersion(m_dataVersion);
    QVERIFY(engine().remoteReadsAllowed());
    engine().setFocusedPullProbe([] { return QuorDBSyncManager::FocusedPullState{true, true, true}; });
    installServicePulls();
    QVERIFY(stepWhile([](const BackgroundScanState& s) {
        return !(s.phase == BackgroundScanPhase::Patients && s.page == 3);
    }, 20, nullptr));
    std::printf("%s\n", kChildStopped);
    std::fflush(stdout);
    // Gone without closing anything, as after a crash or a power cut.
    std::_Exit(0);
}

void TestBackgroundScanEndToEnd::initTestCase()
{
    if (isChild())
        return;
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    RestBuilder& builder = RestBuilder::instance();
    builder.initialize(m_server.baseUrl());
    const clinicseed::Reply login = await(RestApi::login(m_server.adminAccount(), m_server.adminPassword()));
    QVERIFY(login.ok);
    builder.setToken(login.data.value(QStringLiteral("accessToken")).toString());
    m_uid = login.data.value(QStringLiteral("user")).toObject().value(QStringLiteral("id")).toInt();
    signIn(m_uid, m_server.adminAccount());
    const clinicseed::Reply version = await(RestApi::getDataVersion());
    QVERIFY(version.ok);
    m_dataVersion = version.data.value(QStringLiteral("dataVersion")).toString();
    m_serverId = version.data.value(QStringLiteral("serverId")).toString();

    clinicseed::Shape shape;
    shape.patients = 300;
    shape.examsPerPatient = 1;
    shape.mediaExams = 10;
    shape.mediaPerExam = 2;
    shape.favorites = 20;
    shape.templates = 120;
    QVERIFY(clinicseed::seed(shape, m_clinic));
    QVERIFY(await(RestApi::updateHospitalInfo(QStringLiteral("Report"), QStringLiteral("Main street 1"), QString(),
                                              QString(), QString(), QString(), QStringLiteral("Eye clinic"), QString()))
                .ok);

    // Time of the scan's own bookkeeping (the rescan interval) moves by hand.
    m_clock = std::make_unique<ManualClock>(QDateTime::currentDateTime());
    engine().setOnline(true);
    openCache();
    // The test drives the steps itself: the engine's pass always finds a
    // focused pull running and leaves the scan alone.
    engine().setFocusedPullProbe([] { return QuorDBSyncManager::FocusedPullState{true, true, true}; });
    recordPulls();
}

void TestBackgroundScanEndToEnd::cleanupTestCase()
{
    if (isChild())
        return;
    engine().stop();
    engine().setFocusedPullProbe({});
    coordinator().setPulls({});
    m_clock.reset();
    m_server.stop();
}

void TestBackgroundScanEndToEnd::emptyCacheFillsToCompleteAndResumes()
{
    if (isChild())
        QSKIP("parent only");
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM patients")), 0);
    // Another client process scans into the patient pages and dies after
    // page 2 of 3.
    engine().stop();
    QTemporaryDir childTemp;
    QVERIFY(childTemp.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("TESSARA_SCAN_DATA_HOME"), qEnvironmentVariable("XDG_DATA_HOME"));
    environment.insert(QStringLiteral("TESSARA_SCAN_BASE_URL"), m_server.baseUrl());
    environment.insert(QStringLiteral("TESSARA_SCAN_TOKEN"), RestBuilder::instance().token());
    environment.insert(QStringLiteral("TESSARA_SCAN_UID"), QString::number(m_uid));
    environment.insert(QStringLiteral("TESSARA_SCAN_SERVER_ID"), m_serverId);
    environment.insert(QStringLiteral("TESSARA_SCAN_DATA_VERSION"), m_dataVersion);
    environment.insert(QStringLiteral("TMPDIR"), childTemp.path());
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("scanChild")});
    QVERIFY(child.waitForFinished(120000));
    const QByteArray output = child.readAllStandardOutput();
    QVERIFY2(output.contains(kChildStopped), output.right(2000).constData());

    openCache();
    QCOMPARE(storedState().phase, BackgroundScanPhase::Patients);
    QCOMPARE(storedState().page, 3);
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM patients")), qint64(200));
    QStringList phases{"hospital"};

    // Into the exam pages: stop again after the 100th patient's exams.
    const qint64 hundredth = m_clinic.patients.at(99);
    QVERIFY(stepWhile([hundredth](const BackgroundScanState& s) {
        return !(s.phase == BackgroundScanPhase::Exams && s.parentRemoteId >= hundredth);
    }, 500, &phases));
    engine().stop();
    openCache();
    QVERIFY(stepWhile([](const BackgroundScanState& s) { return s.phase != BackgroundScanPhase::Complete; }, 2000,
                      &phases));

    // Each phase once and in order; a phase resumed after a restart goes on.
    QCOMPARE(phases, (QStringList{"hospital", "patients", "patient_ids", "patient_details", "exams", "exam_ids",
                                  "exam_details", "favorites", "templates", "deletions"}));

    // Finished pages were not read again after the restarts: the pages the
    // other process read are not read here.
    QCOMPARE(m_calls.count(QStringLiteral("patients:1")), 0);
    QCOMPARE(m_calls.count(QStringLiteral("patients:2")), 0);
    QCOMPARE(m_calls.count(QStringLiteral("patients:3")), 1);
    for (const qint64 patient : std::as_const(m_clinic.patients))
        QCOMPARE(m_calls.count(QStringLiteral("exams:%1:1").arg(patient)), 1);
    QCOMPARE(m_calls.count(QStringLiteral("templates:2")), 1);

    // The cache holds the clinic.
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM patients WHERE is_deleted = 0")), qint64(300));
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM exams WHERE is_deleted = 0")), qint64(300));
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM exam_items WHERE is_deleted = 0")), qint64(20));
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM favorites WHERE is_deleted = 0")), qint64(20));
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM templates WHERE is_deleted = 0")), qint64(120));
    QCOMPARE(scalar(QStringLiteral("SELECT hospital_name FROM hospital_info WHERE is_deleted = 0")).toString(),
             QStringLiteral("Eye clinic"));
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM sync_registry WHERE sync_status = 'synced' AND remote_id > 0 "
                                 "AND entity_type IN ('patients','exams')")),
             qint64(600));
}

void TestBackgroundScanEndToEnd::serverDeletionsRemoveOnlyRecordsWithoutLocalWork()
{
    if (isChild())
        QSKIP("parent only");
    QCOMPARE(storedState().phase, BackgroundScanPhase::Complete);
    const qint64 gonePatient = m_clinic.patients.last();
    const qint64 keptExam = m_clinic.exams.at(50);
    const QString gonePatientLocal = SyncRegistryStore::instance().localIdForRemote(QStringLiteral("patients"), gonePatient);
    const QString keptExamLocal = SyncRegistryStore::instance().localIdForRemote(QStringLiteral("exams"), keptExam);
    QVERIFY(!gonePatientLocal.isEmpty() && !keptExamLocal.isEmpty());
    // A local item under the exam that the server has not seen (parked so
    // the push pass leaves it alone).
    QVERIFY(addExamItem(QStringLiteral("local-item"), keptExamLocal));
    QVERIFY(setRegistry(QStringLiteral("exam_items"), QStringLiteral("local-item"), QStringLiteral("sync_status = 'error'")));

    QVERIFY(await(RestApi::deletePatient(qint32(gonePatient))).ok);
    QVERIFY(await(RestApi::deleteExam(keptExam)).ok);

    // The next cycle, after the rescan interval.
    m_clock->advanceMs(BackgroundScanCoordinator::kRescanIntervalMs + 1);
    const QString cycle = storedState().cycleId;
    QVERIFY(stepWhile([&cycle](const BackgroundScanState& s) {
        return s.cycleId == cycle || s.phase != BackgroundScanPhase::Complete;
    }, 3000, nullptr));
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM patients WHERE id = '%1'").arg(gonePatientLocal)), 0);
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM sync_registry WHERE local_id = '%1'").arg(gonePatientLocal)), 0);
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM patients WHERE is_deleted = 0")), qint64(299));
    // Kept with its unsent item.
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM exams WHERE id = '%1'").arg(keptExamLocal)), 1);
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM exam_items WHERE id = 'local-item'")), 1);
}

void TestBackgroundScanEndToEnd::manualRefreshFollowsTheServer()
{
    if (isChild())
        QSKIP("parent only");
    // The first exam has two media; one is deleted on the server and the
    // patient is renamed there.
    const qint64 exam = m_clinic.exams.at(0);
    const qint64 patient = m_clinic.examPatient.value(exam);
    SyncRegistryStore& registry = SyncRegistryStore::instance();
    const QString examLocal = registry.localIdForRemote(QStringLiteral("exams"), exam);
    const QString patientLocal = registry.localIdForRemote(QStringLiteral("patients"), patient);
    QVERIFY(!examLocal.isEmpty() && !patientLocal.isEmpty());
    const QString items = QStringLiteral("SELECT COUNT(*) FROM exam_items WHERE exam_id = '%1' AND is_deleted = 0").arg(examLocal);
    QCOMPARE(rows(items), qint64(2));
    QVERIFY(await(RestApi::deleteMedia(m_clinic.media.at(0))).ok);
    QVERIFY(await(RestApi::updatePatient(qint32(patient), QStringLiteral("seed-00000"), QStringLiteral("Grace"),
                                         QStringLiteral("Hopper"), QStringLiteral("female"),
                                         QStringLiteral("1990-02-03"), QString(), false))
                .ok);

    std::optional<bool> examResult;
    ManualRefreshController::instance().refreshExam(patientLocal, [&examResult](bool ok) { examResult = ok; });
    QTRY_VERIFY_WITH_TIMEOUT(examResult.has_value(), 30000);
    QVERIFY(*examResult);
    QCOMPARE(rows(items), qint64(1));
    QCOMPARE(scalar(QStringLiteral("SELECT first_name FROM patients WHERE id = '%1'").arg(patientLocal)).toString(),
             QStringLiteral("Grace"));

    std::optional<bool> listResult;
    ManualRefreshController::instance().refreshPatients(0, 20, QString(), [&listResult](bool ok) { listResult = ok; });
    QTRY_VERIFY_WITH_TIMEOUT(listResult.has_value(), 30000);
    QVERIFY(*listResult);
}

void TestBackgroundScanEndToEnd::pagesCommitTogetherWithTheirRecord()
{
    if (isChild())
        QSKIP("parent only");
    // A new cycle over the filled cache, after the rescan interval.
    QCOMPARE(storedState().phase, BackgroundScanPhase::Complete);
    m_clock->advanceMs(BackgroundScanCoordinator::kRescanIntervalMs + 1);
    QSignalSpy commits(&db(), &QuorDBManager::transactionCommitted);
    // Where the scan stands: its stored position and the next exam it will
    // fetch.
    const auto position = [] {
        const BackgroundScanState state = storedState();
        BackgroundScanCandidate next;
        BackgroundScanStore::instance().nextDetail(state, QStringLiteral("exam"), next);
        return QStringLiteral("%1/%2/%3/%4/%5")
            .arg(backgroundScanPhaseText(state.phase))
            .arg(state.page)
            .arg(state.parentRemoteId)
            .arg(next.remoteId)
            .arg(state.payload);
    };
    // A step that stores what its pull read commits that and the scan's
    // record of it (the page's ids and the next position, or the exam marked
    // fetched) in one transaction; resuming the stored state commits
    // nothing.
    const auto checkOneStep = [&](BackgroundScanPhase phase, const char* what, bool pastFirst = true) {
        QVERIFY2(stepWhile([phase](const BackgroundScanState& s) { return s.phase != phase; }, 3000, nullptr), what);
        // Past the phase's first step, which also replaces what the cycle
        // recorded of the kind (a kind of one page has only that step).
        if (pastFirst) {
            QVERIFY2(step().value_or(BackgroundScanStepResult{}).ok, what);
            QCOMPARE(storedState().phase, phase);
        }
        const QString before = position();
        commits.clear();
        const std::optional<BackgroundScanStepResult> result = step();
        QVERIFY2(result && result->ok && result->advanced, what);
        QVERIFY2(position() != before, what);
        QVERIFY2(commits.count() == 1, qPrintable(QStringLiteral("%1: %2 commits").arg(what).arg(commits.count())));
    };
    checkOneStep(BackgroundScanPhase::Patients, "a page of patients");
    checkOneStep(BackgroundScanPhase::Exams, "a patient's page of exams");
    checkOneStep(BackgroundScanPhase::ExamDetails, "an exam with its media");
    checkOneStep(BackgroundScanPhase::Favorites, "the page of favourites", false);
    checkOneStep(BackgroundScanPhase::Templates, "the last page of templates");
}

TESSARA_TEST_MAIN(TestBackgroundScanEndToEnd)
#include "test_background_scan_end_to_end.moc"
