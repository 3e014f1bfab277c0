// The background scan's step machine on a real cache: the phase walk with
// scripted record-service pulls, resume after invalidation and restart,
// the mended page-count fault, and the remote checks of the id phases and
// the Deletions phase against a scripted loopback server.
#include "BackgroundScanFixture.h"
#include "SyncFixture.h"

#include "sync/BackgroundScanCoordinator.h"
#include "database/BackgroundScanStore.h"

#include "support/TestMain.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <optional>

using namespace synctest;
using quordb::BackgroundScanCoordinator;
using quordb::BackgroundScanPulls;
using quordb::BackgroundScanStepResult;
using quordb::RemoteScanDetailResult;
using quordb::RemoteScanPage;
using tessara::test::ManualClock;

namespace {

QByteArray envelope(const QJsonObject& data)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("code"), 200}, {QStringLiteral("data"), data}})
        .toJson(QJsonDocument::Compact);
}

ScriptedReply notFound(const char* message)
{
    return ScriptedReply::json(404, QByteArray(R"({"code":404,"message":")") + message + "\"}");
}

QList<qint64> range(qint64 from, qint64 count)
{
    QList<qint64> ids;
    for (qint64 i = 0; i < count; ++i)
        ids.append(from + i);
    return ids;
}

// What the scripted server and the scripted pulls hold: a small clinic.
struct FakeClinic
{
    QList<qint64> patients;             // listed on the patient pages, ascending
    QList<qint64> extraListed;          // only in the complete id list
    QMap<qint64, QList<qint64>> exams;  // patient -> exam ids
    QList<qint64> favorites;
    QList<qint64> templates;
    QSet<qint64> gonePatients;  // answered 404 on reads
    QSet<qint64> goneExams;
    QMap<qint64, QList<qint64>> media;  // exam -> media ids
    QSet<qint64> favoritedExams;
    qint64 patientTotalOverride = -2;  // -2: the real total
    bool pullsAnswerLater = false;

    QStringList calls;                   // "patients:2", "patient:7", "exams:5:1", ...
    QList<std::function<void()>> later;  // answers held back

    static RemoteScanPage pageOf(const QList<qint64>& all, int page, int limit, qint64 total = -2)
    {
        RemoteScanPage result;
        result.valid = true;
        result.total = total == -2 ? all.size() : total;
        result.totalPages = all.isEmpty() ? 0 : int((all.size() + limit - 1) / limit);
        result.ids = all.mid((page - 1) * limit, limit);
        return result;
    }

    void answer(std::function<void()> reply)
    {
        if (pullsAnswerLater)
            later.append(std::move(reply));
        else
            reply();
    }

    BackgroundScanPulls pulls()
    {
        BackgroundScanPulls p;
        p.pullHospitalInfo = [this](std::function<void(bool, const QString&)> done) {
            calls.append(QStringLiteral("hospital"));
            answer([done] { done(true, QStringLiteral("{\"hospitalName\":\"Eye clinic\"}")); });
        };
        p.applyServerHospitalInfo = [this](const QString& reply, std::function<void(bool)> done) {
            calls.append(QStringLiteral("apply:") + reply);
            answer([done] { done(true); });
        };
        p.pullPatientsPage = [this](int page, int limit, qint64, BackgroundScanPulls::PageCallback done) {
            calls.append(QStringLiteral("patients:%1").arg(page));
            const RemoteScanPage result = pageOf(patients, page, limit, patientTotalOverride);
            answer([done, result] { done(result); });
        };
        p.pullPatient = [this](qint64 id, qint64, BackgroundScanPulls::DetailCallback done) {
            calls.append(QStringLiteral("patient:%1").arg(id));
            const auto result =
                gonePatients.contains(id) ? RemoteScanDetailResult::NotFound : RemoteScanDetailResult::Applied;
            answer([done, result] { done(result); });
        };
        p.pullPatientExams = [this](qint64 patient, int page, int limit, qint64,
                                    BackgroundScanPulls::PageCallback done) {
            calls.append(QStringLiteral("exams:%1:%2").arg(patient).arg(page));
            const RemoteScanPage result = pageOf(exams.value(patient), page, limit);
            answer([done, result] { done(result); });
        };
        p.pullExam = [this](qint64 id, qint64, qint64, BackgroundScanPulls::DetailCallback done) {
            calls.append(QStringLiteral("exam:%1").arg(id));
            const auto result =
                goneExams.contains(id) ? RemoteScanDetailResult::NotFound : RemoteScanDetailResult::Applied;
            answer([done, result] { done(result); });
        };
        p.pullFavorites = [this](int page, int limit, qint64, BackgroundScanPulls::PageCallback done) {
            calls.append(QStringLiteral("favorites:%1").arg(page));
            const RemoteScanPage result = pageOf(favorites, page, limit);
            answer([done, result] { done(result); });
        };
        p.pullTemplates = [this](int page, int limit, qint64, BackgroundScanPulls::PageCallback done) {
            calls.append(QStringLiteral("templates:%1").arg(page));
            const RemoteScanPage result = pageOf(templates, page, limit);
            answer([done, result] { done(result); });
        };
        return p;
    }

    bool examListed(qint64 id) const
    {
        for (const QList<qint64>& list : exams) {
            if (list.contains(id))
                return true;
        }
        return false;
    }

    ScriptedReply serve(const RecordedRequest& request) const
    {
        const QString path = request.path();
        const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);  // api v1 ...
        if (path == QLatin1String("/api/v1/patients/ids")) {
            QJsonArray items;
            for (const qint64 id : patients + extraListed) {
                if (!gonePatients.contains(id))
                    items.append(QJsonObject{{QStringLiteral("id"), id}});
            }
            return ScriptedReply::json(
                200, envelope({{QStringLiteral("items"), items}, {QStringLiteral("total"), items.size()}}));
        }
        if (path == QLatin1String("/api/v1/exams/ids")) {
            QJsonArray ids;
            for (const QList<qint64>& list : exams) {
                for (const qint64 id : list) {
                    if (!goneExams.contains(id))
                        ids.append(id);
                }
            }
            return ScriptedReply::json(200, envelope({{QStringLiteral("ids"), ids}}));
        }
        if (path == QLatin1String("/api/v1/media")) {
            const qint64 exam = request.query().queryItemValue(QStringLiteral("examId")).toLongLong();
            if (goneExams.contains(exam) || !examListed(exam))
                return notFound("Exam not found");
            QJsonArray items;
            for (const qint64 id : media.value(exam))
                items.append(QJsonObject{{QStringLiteral("id"), id}});
            const QJsonObject pagination{{QStringLiteral("page"), 1},
                                         {QStringLiteral("limit"), qMax<qsizetype>(1, items.size())},
                                         {QStringLiteral("total"), items.size()},
                                         {QStringLiteral("totalPages"), items.isEmpty() ? 0 : 1}};
            return ScriptedReply::json(
                200, envelope({{QStringLiteral("items"), items}, {QStringLiteral("pagination"), pagination}}));
        }
        if (parts.size() == 6 && parts.at(2) == QLatin1String("favorites")) {
            const qint64 exam = parts.at(5).toLongLong();
            return ScriptedReply::json(200, envelope({{QStringLiteral("examId"), exam},
                                                      {QStringLiteral("isFavorited"), favoritedExams.contains(exam)}}));
        }
        if (parts.size() == 4 && parts.at(2) == QLatin1String("patients")) {
            const qint64 id = parts.at(3).toLongLong();
            return gonePatients.contains(id) || !(patients + extraListed).contains(id)
                       ? notFound("Patient not found")
                       : ScriptedReply::json(200, envelope({{QStringLiteral("id"), id}}));
        }
        if (parts.size() == 4 && parts.at(2) == QLatin1String("exams")) {
            const qint64 id = parts.at(3).toLongLong();
            return goneExams.contains(id) || !examListed(id)
                       ? notFound("Exam not found")
                       : ScriptedReply::json(200, envelope({{QStringLiteral("id"), id}}));
        }
        return ScriptedReply::json(200, R"({"code":200,"data":{}})");
    }
};

}  // namespace

class TestBackgroundScanCoordinator : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fullCycleWalksThePhasesInOrder();
    void completedCycleWaitsForTheRescanInterval();
    void stepWhileBusyOrWithoutScopeFails();
    void invalidatedPullWritesNothingAndIsRepeated();
    void hospitalReplyIsStoredBeforeItIsApplied();
    void failedPageDoesNotMoveTheState();
    void shiftedPageCountRestartsThePhase();
    void missingParentMovesToTheNextPatient();
    void examWithoutLocalParentIsSkipped();
    void goneRecordsArePurgedUnlessTheyChanged();
    void patientReadFailure_data();
    void patientReadFailure();
    void mediaAndFavouriteChecks();
    void goneItemOrFavouriteWithLocalWorkStays_data();
    void goneItemOrFavouriteWithLocalWorkStays();
    void parseIdSet_data();
    void parseIdSet();
    void newDataVersionStartsANewCycle();

private:
    std::optional<BackgroundScanStepResult> step(int timeoutMs = 5000)
    {
        std::optional<BackgroundScanStepResult> result;
        coordinator().runStep([&result](const BackgroundScanStepResult& r) { result = r; });
        if (!QTest::qWaitFor([&result] { return result.has_value(); }, timeoutMs))
            return std::nullopt;
        return result;
    }
    bool stepOk()
    {
        const auto result = step();
        return result && result->ok;
    }
    // Steps until the cycle completes; false after `limit` steps or a failure.
    bool runToComplete(int limit, QStringList* phases = nullptr)
    {
        for (int i = 0; i < limit; ++i) {
            if (phases) {
                const QString phase = backgroundScanPhaseText(storedState().phase);
                if (phases->isEmpty() || phases->last() != phase)
                    phases->append(phase);
            }
            const auto result = step();
            if (!result || !result->ok)
                return false;
            if (result->completed)
                return true;
        }
        return false;
    }
    bool stepUntil(BackgroundScanPhase phase, int page, int limit = 500)
    {
        for (int i = 0; i < limit; ++i) {
            const BackgroundScanState state = storedState();
            if (state.phase == phase && state.page == page)
                return true;
            if (!stepOk())
                return false;
        }
        return false;
    }
    static bool addSyncedPatient(const QString& id, qint64 remoteId)
    {
        return addPatient(id) && markSynced(QStringLiteral("patients"), id, remoteId);
    }
    static bool addSyncedExam(const QString& id, const QString& patient, qint64 remoteId)
    {
        return addExam(id, patient) && markSynced(QStringLiteral("exams"), id, remoteId);
    }
    static qint64 rows(const QString& table, const QString& id)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = :id").arg(table), {{QStringLiteral("id"), id}});
    }

    std::unique_ptr<ManualClock> m_clock;
    BackgroundServer m_server;
    FakeClinic m_clinic;
    QString m_serverId;
};

void TestBackgroundScanCoordinator::init()
{
    m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2026, 6, 1), QTime(8, 0)));
    m_clinic = FakeClinic();
    m_server = BackgroundServer();
    m_server.other = [this](const RecordedRequest& request) { return m_clinic.serve(request); };
    QVERIFY(m_server.start());
    RestBuilder::instance().initialize(m_server.baseUrl());
    RestBuilder::instance().setToken(QStringLiteral("tok"));
    signIn(kUid);
    engine().setOnline(true);
    m_serverId = newServerId();
    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId));
    engine().checkDataVersion(QStringLiteral("v1"));
    QVERIFY(engine().remoteReadsAllowed());
    // The test drives the steps itself: the engine's pass always finds a
    // focused pull running and leaves the scan alone.
    engine().setFocusedPullProbe([] { return QuorDBSyncManager::FocusedPullState{true, true, true}; });
    coordinator().setPulls(m_clinic.pulls());
}

void TestBackgroundScanCoordinator::cleanup()
{
    engine().stop();
    engine().setFocusedPullProbe({});
    coordinator().setPulls({});
    m_clock.reset();
}

void TestBackgroundScanCoordinator::fullCycleWalksThePhasesInOrder()
{
    m_clinic.patients = range(1, 150);
    for (qint64 p = 1; p <= 150; ++p)
        m_clinic.exams.insert(p, {1000 + p});
    m_clinic.exams[3] = range(2000, 130);  // two pages for one patient
    m_clinic.extraListed = {400};          // listed, but on no page: a detail pull
    m_clinic.favorites = range(1, 3);
    m_clinic.templates = range(1, 101);
    // A template an older pull delivered, and one not sent yet.
    QVERIFY(addTemplate(QStringLiteral("t-old")));
    QVERIFY(markSynced(QStringLiteral("templates"), QStringLiteral("t-old"), 900));
    QVERIFY(run(QStringLiteral("UPDATE templates SET sync_batch_id = 1 WHERE id = 't-old'")));
    QVERIFY(addTemplate(QStringLiteral("t-new")));

    QStringList phases;
    QVERIFY(runToComplete(2000, &phases));
    QCOMPARE(phases, (QStringList{"hospital", "patients", "patient_ids", "patient_details", "exams", "exam_ids",
                                  "exam_details", "favorites", "templates", "deletions"}));
    const BackgroundScanState done = storedState();
    QCOMPARE(done.phase, BackgroundScanPhase::Complete);
    QVERIFY(done.completedAt > 0);

    const QStringList& calls = m_clinic.calls;
    QCOMPARE(calls.count(QStringLiteral("hospital")), 1);
    QCOMPARE(calls.count(QStringLiteral("patients:1")), 1);
    QCOMPARE(calls.count(QStringLiteral("patients:2")), 1);
    QVERIFY(!calls.contains(QStringLiteral("patients:3")));
    // Only the patient no page delivered is read by its id.
    QCOMPARE(calls.filter(QStringLiteral("patient:")).size(), 1);
    QCOMPARE(calls.count(QStringLiteral("patient:400")), 1);
    // Every listed patient's exams once, patient 3 on two pages, in order.
    QCOMPARE(calls.count(QStringLiteral("exams:3:2")), 1);
    QCOMPARE(calls.count(QStringLiteral("exams:400:1")), 1);
    QVERIFY(calls.indexOf(QStringLiteral("exams:2:1")) < calls.indexOf(QStringLiteral("exams:3:1")));
    QVERIFY(calls.indexOf(QStringLiteral("exams:3:2")) < calls.indexOf(QStringLiteral("exams:4:1")));
    // Every listed exam once by its id.
    QCOMPARE(calls.filter(QRegularExpression(QStringLiteral("^exam:"))).size(), qsizetype(149 + 130));
    QCOMPARE(calls.count(QStringLiteral("exam:2129")), 1);
    QCOMPARE(calls.count(QStringLiteral("templates:2")), 1);
    // The clean-up after the last template page: this pull no longer
    // delivered t-old; t-new has not reached the server yet.
    QCOMPARE(rows(QStringLiteral("templates"), QStringLiteral("t-old")), 0);
    QCOMPARE(rows(QStringLiteral("templates"), QStringLiteral("t-new")), 1);
}

void TestBackgroundScanCoordinator::completedCycleWaitsForTheRescanInterval()
{
    QVERIFY(runToComplete(50));
    const BackgroundScanState done = storedState();
    m_clock->advanceMs(20000);
    const auto waiting = step();
    QVERIFY(waiting && waiting->ok && waiting->completed && !waiting->advanced);
    QCOMPARE(waiting->delayMs, qint32(done.completedAt + 60000 - m_clock->now().toMSecsSinceEpoch()));
    const qsizetype callsBefore = m_clinic.calls.size();
    QCOMPARE(storedState().cycleId, done.cycleId);
    // At completedAt + 60 s the next cycle starts at Hospital.
    m_clock->set(QDateTime::fromMSecsSinceEpoch(done.completedAt + 60000));
    QVERIFY(stepOk());
    QVERIFY(storedState().cycleId != done.cycleId);
    QCOMPARE(m_clinic.calls.size(), callsBefore + 1);
    QCOMPARE(m_clinic.calls.last(), QStringLiteral("hospital"));
}

void TestBackgroundScanCoordinator::stepWhileBusyOrWithoutScopeFails()
{
    m_clinic.pullsAnswerLater = true;
    std::optional<BackgroundScanStepResult> first;
    coordinator().runStep([&first](const BackgroundScanStepResult& r) { first = r; });
    QVERIFY(coordinator().isBusy());
    const quint64 generation = coordinator().generation();
    const auto second = step(100);
    QVERIFY(second && !second->ok);
    QVERIFY(coordinator().isBusy());
    QCOMPARE(coordinator().generation(), generation);
    m_clinic.later.takeFirst()();
    QVERIFY(first && first->ok && first->advanced);

    // Without a user who owns the registry nothing is read or written.
    const BackgroundScanState before = storedState();
    for (const qint32 uid : {0, kUid + 1}) {
        signIn(uid);
        const auto refused = step(100);
        QVERIFY(refused && !refused->ok);
        QVERIFY(!coordinator().isBusy());
    }
    QCOMPARE(storedState().updatedAt, before.updatedAt);
    QCOMPARE(m_clinic.later.size(), 0);
}

void TestBackgroundScanCoordinator::invalidatedPullWritesNothingAndIsRepeated()
{
    m_clinic.patients = range(1, 250);
    QVERIFY(stepOk());  // hospital reply stored
    QVERIFY(stepOk());  // applied
    QVERIFY(stepOk());  // patients page 1
    QCOMPARE(storedState().page, 2);
    m_clinic.pullsAnswerLater = true;
    bool called = false;
    coordinator().runStep([&called](const BackgroundScanStepResult&) { called = true; });
    QCOMPARE(m_clinic.later.size(), 1);
    const BackgroundScanState before = storedState();
    coordinator().invalidate();
    m_clinic.later.takeFirst()();
    QVERIFY(!called);
    QCOMPARE(storedState().updatedAt, before.updatedAt);
    // The next step resumes from the stored state: page 2 again.
    m_clinic.pullsAnswerLater = false;
    QVERIFY(stepOk());
    QCOMPARE(m_clinic.calls.count(QStringLiteral("patients:2")), 2);
    QCOMPARE(storedState().page, 3);
}

void TestBackgroundScanCoordinator::hospitalReplyIsStoredBeforeItIsApplied()
{
    QVERIFY(stepOk());
    const BackgroundScanState state = storedState();
    QCOMPARE(state.phase, BackgroundScanPhase::Hospital);
    QCOMPARE(state.payload, QStringLiteral("{\"hospitalName\":\"Eye clinic\"}"));
    // A restart between the two steps applies the stored reply.
    engine().stop();
    signIn(kUid);
    QVERIFY(engine().initializeServerCache(m_server.baseUrl(), m_serverId));
    engine().checkDataVersion(QStringLiteral("v1"));
    QVERIFY(stepOk());
    QCOMPARE(m_clinic.calls.count(QStringLiteral("hospital")), 1);
    QCOMPARE(m_clinic.calls.last(), QStringLiteral("apply:{\"hospitalName\":\"Eye clinic\"}"));
    QCOMPARE(storedState().phase, BackgroundScanPhase::Patients);
}

void TestBackgroundScanCoordinator::failedPageDoesNotMoveTheState()
{
    QVERIFY(stepOk());
    QVERIFY(stepOk());
    BackgroundScanPulls pulls = m_clinic.pulls();
    pulls.pullPatientsPage = [](int, int, qint64, BackgroundScanPulls::PageCallback done) { done(RemoteScanPage()); };
    coordinator().setPulls(pulls);
    const BackgroundScanState before = storedState();
    const auto failed = step();
    QVERIFY(failed && !failed->ok);
    QCOMPARE(storedState().updatedAt, before.updatedAt);
    // A page with totalPages -1 is the last one.
    pulls.pullPatientsPage = [](int, int, qint64, BackgroundScanPulls::PageCallback done) {
        RemoteScanPage page;
        page.valid = true;
        page.ids = {5, 6};
        done(page);
    };
    coordinator().setPulls(pulls);
    QVERIFY(stepOk());
    QCOMPARE(storedState().phase, BackgroundScanPhase::PatientIds);
}

void TestBackgroundScanCoordinator::shiftedPageCountRestartsThePhase()
{
    // Another client adds patients while the scan pages through them: the
    // last page's total no longer matches what the pages delivered.
    m_clinic.patients = range(1, 150);
    m_clinic.patientTotalOverride = 160;
    QVERIFY(stepUntil(BackgroundScanPhase::Patients, 2));
    const auto mismatch = step();
    QVERIFY(mismatch && !mismatch->ok);
    // Not stuck on the last page: the phase starts again at its first page.
    QCOMPARE(storedState().phase, BackgroundScanPhase::Patients);
    QCOMPARE(storedState().page, 1);
    m_clinic.patients = range(1, 160);
    m_clinic.patientTotalOverride = -2;
    QVERIFY(stepOk());
    QVERIFY(stepOk());
    QCOMPARE(storedState().phase, BackgroundScanPhase::PatientIds);
    QCOMPARE(m_clinic.calls.count(QStringLiteral("patients:1")), 2);
    bool ok = false;
    QCOMPARE(BackgroundScanStore::instance().countItems(storedState(), QStringLiteral("patient"), ok), qint64(160));
    QVERIFY(runToComplete(500));
}

void TestBackgroundScanCoordinator::missingParentMovesToTheNextPatient()
{
    m_clinic.patients = {10, 11, 12};
    m_clinic.exams = {{10, {100}}, {11, {110}}, {12, {120}}};
    // Patient 11 has no live local record: its exams are skipped and the
    // scan goes on with patient 12.
    BackgroundScanPulls pulls = m_clinic.pulls();
    const auto byPage = pulls.pullPatientExams;
    pulls.pullPatientExams = [byPage](qint64 patient, int page, int limit, qint64 batch,
                                      BackgroundScanPulls::PageCallback done) {
        if (patient == 11) {
            RemoteScanPage missing;
            missing.parentMissing = true;
            done(missing);
            return;
        }
        byPage(patient, page, limit, batch, done);
    };
    coordinator().setPulls(pulls);
    QVERIFY(stepUntil(BackgroundScanPhase::ExamIds, 1));
    bool ok = false;
    QCOMPARE(BackgroundScanStore::instance().countItems(storedState(), QStringLiteral("exam"), ok), qint64(2));
    QVERIFY(m_clinic.calls.contains(QStringLiteral("exams:12:1")));
    QVERIFY(!m_clinic.calls.contains(QStringLiteral("exams:11:2")));
}

void TestBackgroundScanCoordinator::examWithoutLocalParentIsSkipped()
{
    // The exam's patient has no live local row (the exam pull cannot store
    // it): the scan skips that exam instead of failing on it every pass.
    m_clinic.patients = {10};
    m_clinic.exams = {{10, {100, 101}}};
    BackgroundScanPulls pulls = m_clinic.pulls();
    const auto pullExam = pulls.pullExam;
    pulls.pullExam = [pullExam](qint64 id, qint64 patient, qint64 batch, BackgroundScanPulls::DetailCallback done) {
        if (id == 100)
            done(RemoteScanDetailResult::LocalParentMissing);
        else
            pullExam(id, patient, batch, done);
    };
    coordinator().setPulls(pulls);
    QVERIFY(stepUntil(BackgroundScanPhase::Favorites, 1));
    QCOMPARE(m_clinic.calls.count(QStringLiteral("exam:101")), 1);
    QVERIFY(runToComplete(50));
}

void TestBackgroundScanCoordinator::goneRecordsArePurgedUnlessTheyChanged()
{
    m_clinic.patients = {1, 2};
    m_clinic.exams = {{1, {11}}, {2, {21}}};
    QVERIFY(addSyncedPatient(QStringLiteral("p1"), 1));
    QVERIFY(addSyncedPatient(QStringLiteral("p2"), 2));
    QVERIFY(addSyncedPatient(QStringLiteral("p3"), 3));  // gone on the server
    QVERIFY(addSyncedPatient(QStringLiteral("p4"), 4));  // gone, edited locally since
    QVERIFY(addSyncedExam(QStringLiteral("e11"), QStringLiteral("p1"), 11));
    QVERIFY(addSyncedExam(QStringLiteral("e12"), QStringLiteral("p1"), 12));  // gone
    QVERIFY(addSyncedExam(QStringLiteral("e13"), QStringLiteral("p2"), 13));  // gone, with an unsent item
    QVERIFY(addExamItem(QStringLiteral("i13"), QStringLiteral("e13")));
    // Its push waits (a retry time far ahead): this is about what the scan
    // does with it.
    QVERIFY(setRegistry(QStringLiteral("exam_items"), QStringLiteral("i13"),
                        QStringLiteral("next_retry_at = '9999-12-31T00:00:00.000Z'")));
    QVERIFY(setRegistry(QStringLiteral("patients"), QStringLiteral("p4"),
                        QStringLiteral("sync_status = 'pending_update', local_revision = local_revision + 1")));

    QVERIFY(runToComplete(200));
    QCOMPARE(rows(QStringLiteral("patients"), QStringLiteral("p3")), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sync_registry WHERE local_id = 'p3'")), 0);
    QCOMPARE(rows(QStringLiteral("exams"), QStringLiteral("e12")), 0);
    QCOMPARE(rows(QStringLiteral("patients"), QStringLiteral("p1")), 1);
    QCOMPARE(rows(QStringLiteral("exams"), QStringLiteral("e11")), 1);
    // The edited patient and the exam with an item the server never saw
    // stay: purging them would lose that local work.
    QCOMPARE(rows(QStringLiteral("patients"), QStringLiteral("p4")), 1);
    QCOMPARE(rows(QStringLiteral("exams"), QStringLiteral("e13")), 1);
    QCOMPARE(rows(QStringLiteral("exam_items"), QStringLiteral("i13")), 1);
    QCOMPARE(storedState().phase, BackgroundScanPhase::Complete);
}

void TestBackgroundScanCoordinator::patientReadFailure_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("purged");
    QTest::newRow("404 not found, any case")
        << 404 << QByteArray(R"({"code":404,"message":"patient NOT found"})") << true;
    QTest::newRow("404 Chinese text") << 404 << QByteArray(R"({"code":404,"message":"患者不存在"})") << true;
    QTest::newRow("404 other text") << 404 << QByteArray(R"({"code":404,"message":"No such route"})") << false;
    QTest::newRow("500") << 500 << QByteArray(R"({"code":500,"message":"Patient not found"})") << false;
}

void TestBackgroundScanCoordinator::patientReadFailure()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, purged);
    QVERIFY(addSyncedPatient(QStringLiteral("p9"), 9));
    m_server.other = [&](const RecordedRequest& request) {
        if (request.path() == QLatin1String("/api/v1/patients/9"))
            return ScriptedReply::json(status, body);
        return m_clinic.serve(request);
    };
    QVERIFY(stepUntil(BackgroundScanPhase::Deletions, 1));
    const auto checked = step();
    QVERIFY(checked);
    QCOMPARE(checked->ok, purged);
    QCOMPARE(rows(QStringLiteral("patients"), QStringLiteral("p9")), purged ? 0 : 1);
    if (purged) {
        QCOMPARE(storedState().cursor, QStringLiteral("p9"));
        return;
    }
    // The cursor stays: the next step checks the same patient again.
    QCOMPARE(storedState().cursor, QString());
    const int before = m_server.countOf(QStringLiteral("/api/v1/patients/9"));
    QVERIFY(!stepOk());
    QCOMPARE(m_server.countOf(QStringLiteral("/api/v1/patients/9")), before + 1);
}

void TestBackgroundScanCoordinator::mediaAndFavouriteChecks()
{
    m_clinic.patients = {1};
    m_clinic.exams = {{1, {11, 12}}};
    m_clinic.media = {{11, {501}}};
    m_clinic.favoritedExams = {12};
    QVERIFY(addSyncedPatient(QStringLiteral("p1"), 1));
    QVERIFY(addSyncedExam(QStringLiteral("e11"), QStringLiteral("p1"), 11));
    QVERIFY(addSyncedExam(QStringLiteral("e12"), QStringLiteral("p1"), 12));
    const QList<std::pair<QString, qint64>> items{{"i1", 501}, {"i2", 502}, {"i3", 503}};
    for (const auto& [id, remote] : items) {
        QVERIFY(addExamItem(id, QStringLiteral("e11")));
        QVERIFY(markSynced(QStringLiteral("exam_items"), id, remote));
    }
    QVERIFY(addExamItem(QStringLiteral("i4"), QStringLiteral("e11")));  // not on the server yet
    QVERIFY(addFavorite(QStringLiteral("f11"), QStringLiteral("e11")));
    QVERIFY(markSynced(QStringLiteral("favorites"), QStringLiteral("f11"), 71));
    QVERIFY(addFavorite(QStringLiteral("f12"), QStringLiteral("e12")));
    QVERIFY(markSynced(QStringLiteral("favorites"), QStringLiteral("f12"), 72));
    // i3's registry row changes while the media check is in flight.
    m_server.other = [this](const RecordedRequest& request) {
        if (request.path() == QLatin1String("/api/v1/media"))
            setRegistry(QStringLiteral("exam_items"), QStringLiteral("i3"), QStringLiteral("synced_at = 'moved'"));
        return m_clinic.serve(request);
    };

    QVERIFY(runToComplete(100));
    QCOMPARE(rows(QStringLiteral("exam_items"), QStringLiteral("i1")), 1);
    QCOMPARE(rows(QStringLiteral("exam_items"), QStringLiteral("i2")), 0);
    QCOMPARE(rows(QStringLiteral("exam_items"), QStringLiteral("i3")), 1);
    QCOMPARE(rows(QStringLiteral("exam_items"), QStringLiteral("i4")), 1);
    QCOMPARE(rows(QStringLiteral("favorites"), QStringLiteral("f11")), 0);
    QCOMPARE(rows(QStringLiteral("favorites"), QStringLiteral("f12")), 1);
    // Every live exam got its media request, also e12 without known items.
    QCOMPARE(m_server.countOf(QStringLiteral("/api/v1/media")), 2);

    // An incomplete media list fails the step and purges nothing.
    m_server.other = [this](const RecordedRequest& request) {
        if (request.path() == QLatin1String("/api/v1/media"))
            return ScriptedReply::json(
                200, envelope({{QStringLiteral("items"), QJsonArray{}},
                               {QStringLiteral("pagination"),
                                QJsonObject{{QStringLiteral("page"), 2}, {QStringLiteral("limit"), 100},
                                            {QStringLiteral("total"), 0}, {QStringLiteral("totalPages"), 2}}}}));
        return m_clinic.serve(request);
    };
    m_clock->advanceMs(60000);
    QVERIFY(stepUntil(BackgroundScanPhase::Deletions, 3));
    QVERIFY(!stepOk());
    QCOMPARE(rows(QStringLiteral("exam_items"), QStringLiteral("i1")), 1);
    QCOMPARE(storedState().page, 3);
    QCOMPARE(storedState().cursor, QString());

    // A favourite check without "isFavorited" fails the step.
    m_server.other = [this](const RecordedRequest& request) {
        if (request.path().startsWith(QLatin1String("/api/v1/favorites/check")))
            return ScriptedReply::json(200, envelope({{QStringLiteral("examId"), 12}}));
        return m_clinic.serve(request);
    };
    QVERIFY(stepUntil(BackgroundScanPhase::Deletions, 4));
    QVERIFY(!stepOk());
    QCOMPARE(rows(QStringLiteral("favorites"), QStringLiteral("f12")), 1);
}

void TestBackgroundScanCoordinator::goneItemOrFavouriteWithLocalWorkStays_data()
{
    // Which record carries local work the server has not had, and what it
    // is. Its retry time lies far ahead, so the push pass leaves it alone
    // while the scan looks at it.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("work");
    const QString later = QStringLiteral(", next_retry_at = '9999-12-31T00:00:00.000Z'");
    QTest::newRow("item edited") << "exam_items"
                                 << "sync_status = 'pending_update', local_revision = local_revision + 1" + later;
    QTest::newRow("item being pushed")
        << "exam_items"
        << "sync_status = 'syncing', previous_status = 'pending_update', request_status = 'pending_update', "
           "request_payload = '{}', local_revision = local_revision + 1" + later;
    QTest::newRow("item in error") << "exam_items"
                                   << "sync_status = 'error', previous_status = 'pending_update', "
                                      "local_revision = local_revision + 1" + later;
    QTest::newRow("favourite edited") << "favorites"
                                      << "sync_status = 'pending_update', local_revision = local_revision + 1" + later;
    QTest::newRow("favourite being pushed")
        << "favorites"
        << "sync_status = 'syncing', previous_status = 'pending_update', request_status = 'pending_update', "
           "request_payload = '{}', local_revision = local_revision + 1" + later;
}

void TestBackgroundScanCoordinator::goneItemOrFavouriteWithLocalWorkStays()
{
    QFETCH(QString, table);
    QFETCH(QString, work);
    // The server still has both exams, but none of the local items and
    // neither favourite.
    m_clinic.patients = {1};
    m_clinic.exams = {{1, {11, 12}}};
    QVERIFY(addSyncedPatient(QStringLiteral("p1"), 1));
    QVERIFY(addSyncedExam(QStringLiteral("e11"), QStringLiteral("p1"), 11));
    QVERIFY(addSyncedExam(QStringLiteral("e12"), QStringLiteral("p1"), 12));
    QVERIFY(addExamItem(QStringLiteral("iw"), QStringLiteral("e11")));
    QVERIFY(markSynced(QStringLiteral("exam_items"), QStringLiteral("iw"), 601));
    QVERIFY(addExamItem(QStringLiteral("ix"), QStringLiteral("e11")));
    QVERIFY(markSynced(QStringLiteral("exam_items"), QStringLiteral("ix"), 602));
    QVERIFY(addFavorite(QStringLiteral("fw"), QStringLiteral("e11")));
    QVERIFY(markSynced(QStringLiteral("favorites"), QStringLiteral("fw"), 81));
    QVERIFY(addFavorite(QStringLiteral("fx"), QStringLiteral("e12")));
    QVERIFY(markSynced(QStringLiteral("favorites"), QStringLiteral("fx"), 82));
    const QString kept = table == QLatin1String("exam_items") ? QStringLiteral("iw") : QStringLiteral("fw");
    QVERIFY(setRegistry(table, kept, work));

    QVERIFY(runToComplete(100));
    // The record with local work stays with its registry row as it was; the
    // synced ones the server no longer has are gone.
    QCOMPARE(rows(table, kept), 1);
    QVERIFY(registry().entry(table, kept).syncStatus != QLatin1String("synced"));
    QCOMPARE(rows(QStringLiteral("exam_items"), QStringLiteral("ix")), 0);
    QCOMPARE(rows(QStringLiteral("favorites"), QStringLiteral("fx")), 0);
    QCOMPARE(rows(QStringLiteral("exam_items"), QStringLiteral("iw")), kept == QLatin1String("iw") ? 1 : 0);
    QCOMPARE(rows(QStringLiteral("favorites"), QStringLiteral("fw")), kept == QLatin1String("fw") ? 1 : 0);
    QCOMPARE(storedState().phase, BackgroundScanPhase::Complete);
}

void TestBackgroundScanCoordinator::parseIdSet_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("size");
    QTest::newRow("exam ids") << "exam_ids" << QByteArray(R"({"ids":[3,1,2]})") << true << 3;
    QTest::newRow("exam ids empty") << "exam_ids" << QByteArray(R"({"ids":[]})") << true << 0;
    QTest::newRow("exam id as text") << "exam_ids" << QByteArray(R"({"ids":[1,"2"]})") << false << 0;
    QTest::newRow("exam id 0") << "exam_ids" << QByteArray(R"({"ids":[0]})") << false << 0;
    QTest::newRow("exam id twice") << "exam_ids" << QByteArray(R"({"ids":[4,4]})") << false << 0;
    QTest::newRow("exam id fraction") << "exam_ids" << QByteArray(R"({"ids":[1.5]})") << false << 0;
    QTest::newRow("no list") << "exam_ids" << QByteArray(R"({"items":[1]})") << false << 0;
    QTest::newRow("patient ids") << "patient_ids" << QByteArray(R"({"items":[{"id":1},{"id":9}],"total":2})") << true
                                 << 2;
    QTest::newRow("patient total differs") << "patient_ids" << QByteArray(R"({"items":[{"id":1}],"total":2})")
                                           << false << 0;
    QTest::newRow("patient total absent") << "patient_ids" << QByteArray(R"({"items":[{"id":1}]})") << false << 0;
    const QByteArray items = R"("items":[{"id":5},{"id":6}])";
    QTest::newRow("media complete") << "media"
                                    << "{" + items + R"(,"pagination":{"page":1,"limit":2,"total":2,"totalPages":1}})"
                                    << true << 2;
    QTest::newRow("media page 2") << "media"
                                  << "{" + items + R"(,"pagination":{"page":2,"limit":2,"total":2,"totalPages":1}})"
                                  << false << 0;
    QTest::newRow("media two pages") << "media"
                                     << "{" + items + R"(,"pagination":{"page":1,"limit":2,"total":2,"totalPages":2}})"
                                     << false << 0;
    QTest::newRow("media limit too small")
        << "media" << "{" + items + R"(,"pagination":{"page":1,"limit":1,"total":2,"totalPages":1}})" << false << 0;
    QTest::newRow("media no pagination") << "media" << "{" + items + "}" << false << 0;
    QTest::newRow("media empty") << "media"
                                 << QByteArray(R"({"items":[],"pagination":{"page":1,"limit":1,"total":0,"totalPages":0}})")
                                 << true << 0;
}

void TestBackgroundScanCoordinator::parseIdSet()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, data);
    QFETCH(bool, ok);
    QFETCH(int, size);
    QSet<qint64> set;
    QCOMPARE(BackgroundScanCoordinator::parseIdSet(QJsonDocument::fromJson(data).object(), kind, set), ok);
    if (ok)
        QCOMPARE(set.size(), size);
}

void TestBackgroundScanCoordinator::newDataVersionStartsANewCycle()
{
    m_clinic.patients = range(1, 5);
    QVERIFY(stepOk());
    QVERIFY(stepOk());
    const QString cycle = storedState().cycleId;
    SyncRegistryStore::instance().setContext(kUid, QStringLiteral("v2"));
    QVERIFY(stepOk());
    QVERIFY(storedState().cycleId != cycle);
    QCOMPARE(storedState().phase, BackgroundScanPhase::Hospital);
}

TESSARA_TEST_MAIN(TestBackgroundScanCoordinator)
#include "test_background_scan_coordinator.moc"
