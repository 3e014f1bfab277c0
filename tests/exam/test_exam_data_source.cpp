// The exam data source over the real exam service, the change observer and
// the focused pulls, on the engine's cache of the real local server.

#include "database/ClinicalFixture.h"

#include "modules/exam/ExamServiceDataSource.h"
#include "services/ExamService.h"
#include "sync/ClinicalChangeObserver.h"
#include "sync/ClinicalFocusedPulls.h"
#include "sync/ManualRefreshController.h"

#include "support/SignedInSession.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>

using namespace clinicalfixture;
using quordb::ClinicalFocusedPulls;
using quordb::FocusedPullScheduler;
using tessara::test::QuorServerProcess;
using tessara::test::call;
using tessara::test::dataOf;

namespace {

// The scheduler belongs to the process-wide ClinicalFocusedPulls instance, so targets registered
// by one test can still be known in the next. That is why a check on the number of targets
// compares with a count taken beforehand and not with zero.
FocusedPullScheduler& scheduler()
{
    return ClinicalFocusedPulls::instance().scheduler();
}

// The owner to pass is one of the source's pull owners (examsPullOwner or itemsPullOwner), not the
// object given to subscribeExamChanges, which is merely their parent.
QSet<QString> targetsOf(QObject* owner)
{
    return scheduler().ownerTargets(owner);
}

// Builds the key from the data source's own request key, so the tests look up the same target that
// the source registers, and a change of the key format needs no edit here.
QString examsTarget(const QString& patientId)
{
    return quordb::focusedPullTargetKey(ExamServiceDataSource::examsRequestKey(patientId));
}

QString itemsTarget(const QString& examId)
{
    return quordb::focusedPullTargetKey(ExamServiceDataSource::examItemsRequestKey(examId));
}

// Reports success at once, inside the call. It serves the tests that subscribe just to get pull
// owners and do not care about the refresh itself.
ExamDataSource::Refresh answeringRefresh()
{
    return [](std::function<void(bool)> done) { done(true); };
}

// Waits until a run of the target has succeeded after `finishedAfter`.
bool waitForSuccess(const QString& key, qint64 finishedAfter)
{
    return QTest::qWaitFor(
        [&] {
            // Looked up again on each poll, because the target may not exist yet when the wait
            // begins. A failed run leaves lastFinishedAt as it was, as
            // pullDuringManualRefreshFails checks, so a later value stands for a success.
            const auto target = scheduler().target(key);
            return target && !target->running && target->lastFinishedAt > finishedAfter;
        },
        15000);
}

}  // namespace

// The server and the sign-in are made once for the whole class, while the local cache is opened
// afresh before each test. A test can therefore rely on empty local tables, but not on an empty
// server or an empty scheduler.
class TestExamDataSource : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void patientOf600ExamsGives500AndTheTotal();
    void readsAndWritesGoThroughTheCache();
    void pullsWaitForTheFirstSubscription();
    void emptyPatientClearsTheExamsTarget();
    void secondExamReplacesTheFirst();
    void secondOwnerDropsTheFirstOwnersPulls();
    void subscriptionFollowsExamChanges();
    void pullDuringManualRefreshFails();

private:
    // Runs from initTestCase to cleanupTestCase, so records that a test creates on the server
    // outlast that test.
    QuorServerProcess m_server;
    // Asked of the server once after the sign-in and handed to openFreshCache before each test.
    QString m_dataVersion;
};

void TestExamDataSource::initTestCase()
{
    // Qt Test runs no test function when initTestCase fails, so a server that does not start gives
    // one failure here, with the server's own output in the message, instead of one per test.
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString() + QLatin1Char('\n') + m_server.output()));
    QVERIFY(!tessara::test::signInAsAdmin(m_server).isEmpty());
    GlobalConfig::instance().setCurrentUserAccount(
        tessara::test::signedInAccount(m_server.adminAccount(), QStringLiteral("admin"), 1));
    m_dataVersion = tessara::test::serverVersion().dataVersion;
    QVERIFY(!m_dataVersion.isEmpty());
}

void TestExamDataSource::cleanupTestCase()
{
    // The sync manager stops first, so that it is not still talking to the server while that shuts
    // down.
    quordb::QuorDBSyncManager::instance().stop();
    m_server.stop();
}

void TestExamDataSource::init()
{
    // Offscreen, the application never reports itself active.
    ClinicalFocusedPulls::instance().setApplicationActive(true);
    // A new cache per test keeps patient codes and row counts apart: the count of one pulled exam
    // in the last test would mean nothing with rows left over from an earlier one.
    QVERIFY(tessara::test::openFreshCache(m_server.baseUrl(), m_dataVersion));
}

void TestExamDataSource::cleanup()
{
    // Runs the event loop for a moment, so that work the test left queued is handled before the
    // sync manager stops.
    QTest::qWait(30);
    quordb::QuorDBSyncManager::instance().stop();
}

void TestExamDataSource::patientOf600ExamsGives500AndTheTotal()
{
    const QString patientId = createPatient(QStringLiteral("P-600"));
    QVERIFY(!patientId.isEmpty());
    for (int i = 0; i < 600; ++i)
        QVERIFY(!createExam(patientId).isEmpty());
    // A deleted exam does not count.
    const QString gone = createExam(patientId);
    // 601 exams were created and one is deleted again, so the expected total is 600. A count that
    // included deleted rows would give 601.
    QVERIFY(ExamService::instance().deleteExam(gone));

    ExamServiceDataSource source;
    int calls = 0;
    QList<ExamEntity> exams;
    int total = -1;
    // The lambda writes to locals by reference and the checks follow without a wait, so this load
    // has to answer before it returns.
    source.loadPatientExams(PatientDao::instance().findById(patientId), [&](const QList<ExamEntity>& list, int count) {
        ++calls;
        exams = list;
        total = count;
    });
    QCOMPARE(calls, 1);  // before the call returned
    // The list is cut at 500 while the total is counted apart from it: 600 exams give 500 entries
    // and a count of 600. A caller can tell from the difference that the list is incomplete.
    QCOMPARE(exams.size(), 500);
    QCOMPARE(total, 600);

    // A patient without an id must still be answered. The variables hold 500 exams and 600 from
    // the load above, so the empty list and the 0 also prove that the callback ran.
    source.loadPatientExams(PatientEntity(), [&](const QList<ExamEntity>& list, int count) {
        exams = list;
        total = count;
    });
    QVERIFY(exams.isEmpty());
    QCOMPARE(total, 0);
    // An empty patient id has to give no items, rather than the items of whichever patients exist.
    QVERIFY(source.loadPatientTbutItems(QString()).isEmpty());
}

void TestExamDataSource::readsAndWritesGoThroughTheCache()
{
    const QString patientId = createPatient(QStringLiteral("P-rw"));
    const PatientEntity patient = PatientDao::instance().findById(patientId);
    ExamServiceDataSource source;

    ExamEntity created;
    // `created` starts without an id, so a filled id right after the call shows that the callback
    // has run and that the exam was stored.
    source.createExam(patient, QStringLiteral("TS-1"), [&](const ExamEntity& exam) { created = exam; });
    QVERIFY(!created.id().isEmpty());
    // Reads the exam back through the source instead of trusting the entity handed to the
    // callback.
    QCOMPARE(source.findExam(created.id()).device(), QStringLiteral("TS-1"));
    QVERIFY(source.updateExamDescription(created.id(), QStringLiteral("MGD")));
    QCOMPARE(source.findExam(created.id()).diagnosis(), QStringLiteral("MGD"));
    // An update that matches no exam has to be reported as false, so that a caller does not take
    // it for saved.
    QVERIFY(!source.updateExamDescription(QStringLiteral("no-such-exam"), QStringLiteral("x")));

    // An audio conclusion from a file: stamped with the local time now.
    QTemporaryDir files;
    const QString wav = files.filePath(QStringLiteral("note.wav"));
    QFile file(wav);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("RIFF....WAVE");
    file.close();
    // One millisecond of slack, so that a stamp falling on the edge of the current millisecond is
    // not taken for one from before the call.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    ExamItemEntity audio;
    source.addExamAudio(created.id(), wav, [&](const ExamItemEntity& item) { audio = item; });
    QVERIFY(!audio.id().isEmpty());
    const QDateTime stamped = QDateTime::fromString(audio.createdAt(), Qt::ISODateWithMs);
    // The dot shows that the milliseconds are in the text itself: "10:11:12.345" has one,
    // "10:11:12" does not. Text without an offset is parsed as local time, which is what the next
    // check compares with.
    QVERIFY2(stamped.isValid() && audio.createdAt().contains(QLatin1Char('.')), qPrintable(audio.createdAt()));
    QVERIFY(stamped >= before && stamped <= QDateTime::currentDateTime());

    QList<ExamItemEntity> items;
    QList<ExamItemEntity> audios;
    source.loadExamItems(created.id(), [&](const QList<ExamItemEntity>& list) { items = list; });
    source.loadExamAudios(created.id(), [&](const QList<ExamItemEntity>& list) { audios = list; });
    // The audio is the sole item so far and must appear in both lists: loadExamItems does not
    // leave audios out, and loadExamAudios picks the same row.
    QCOMPARE(items.size(), 1);
    QCOMPARE(audios.size(), items.size());
    QCOMPARE(audios.first().id(), items.first().id());

    // A described item whose file already lies in the store.
    NewExamItem described;
    described.sourcePath = wav;
    described.itemLocalPath = created.id() + QStringLiteral("/Image/x.jpg");
    described.name = QStringLiteral("x.jpg");
    described.createdAt = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    described.imageMode = QStringLiteral("meibo");
    // Blanks and a capital on purpose. The stored source type must be trimmed and in lower case,
    // so " Imported " is read back as "imported".
    described.sourceType = QStringLiteral(" Imported ");
    described.dropoutGrade = 2;
    ExamItemEntity stored;
    source.addExamItem(created.id(), described, [&](const ExamItemEntity& item) { stored = item; });
    QVERIFY(!stored.id().isEmpty());
    QCOMPARE(stored.sourceType(), QStringLiteral("imported"));
    QCOMPARE(stored.imageMode(), QStringLiteral("meibo"));
    QCOMPARE(stored.dropoutGrade(), 2);
    // Everything else stays as in the accepted item, so the empty source path alone is the reason
    // for the refusal.
    described.sourcePath.clear();
    ExamItemEntity refused;
    // The preset id tells two cases apart: it stays "untouched" if the callback does not run, and
    // becomes empty if the refusal is answered with an empty entity.
    refused.setId(QStringLiteral("untouched"));
    source.addExamItem(created.id(), described, [&](const ExamItemEntity& item) { refused = item; });
    QVERIFY(refused.id().isEmpty());

    QVERIFY(source.deleteExamItem(stored.id()));
    QVERIFY(source.deleteExam(created.id()));
    // A missing exam is reported as an entity with an empty id, so callers test the id to learn
    // whether it was found.
    QVERIFY(source.findExam(created.id()).id().isEmpty());
}

// The pull owners come into being in subscribeExamChanges. A request made before that has nothing
// to register a target under and is dropped, even with true as its second argument.
void TestExamDataSource::pullsWaitForTheFirstSubscription()
{
    const QString patientId = createPatient(QStringLiteral("P-early"));
    const PatientEntity patient = PatientDao::instance().findById(patientId);
    ExamServiceDataSource source;
    const int before = scheduler().targetCount();
    source.requestPatientExamsPull(patient, true);
    source.requestExamItemsPull(QStringLiteral("exam-x"), true);
    QVERIFY(!source.examsPullOwner());
    QVERIFY(!source.itemsPullOwner());
    QVERIFY(!scheduler().target(examsTarget(patientId)));
    // The key check above covers the exams request. The unchanged count covers the items request
    // as well, whose key is not looked up here.
    QCOMPARE(scheduler().targetCount(), before);
}

void TestExamDataSource::emptyPatientClearsTheExamsTarget()
{
    const QString patientId = createPatient(QStringLiteral("P-clear"));
    ExamServiceDataSource source;
    QObject owner;
    source.subscribeExamChanges(&owner, answeringRefresh());
    QVERIFY(source.examsPullOwner());
    // As a child of the subscriber, the pull owner is destroyed along with it, so its pulls cannot
    // outlive the view that asked for them.
    QCOMPARE(source.examsPullOwner()->parent(), &owner);

    source.requestPatientExamsPull(PatientDao::instance().findById(patientId), false);
    QCOMPARE(targetsOf(source.examsPullOwner()), QSet<QString>{examsTarget(patientId)});
    // A patient without an id means that none is shown: the request registers no new target and
    // takes the old one away from the owner.
    source.requestPatientExamsPull(PatientEntity(), false);
    QVERIFY(targetsOf(source.examsPullOwner()).isEmpty());
}

void TestExamDataSource::secondExamReplacesTheFirst()
{
    ExamServiceDataSource source;
    QObject owner;
    source.subscribeExamChanges(&owner, answeringRefresh());
    source.requestExamItemsPull(QStringLiteral("exam-A"), false);
    source.requestExamItemsPull(QStringLiteral("exam-B"), false);
    // One pull owner follows one exam at a time. The request for exam-B takes the place of
    // exam-A's instead of adding to it, so the set holds a single key.
    QCOMPARE(targetsOf(source.itemsPullOwner()), QSet<QString>{itemsTarget(QStringLiteral("exam-B"))});
    // A's target stays known, without owners.
    const auto a = scheduler().target(itemsTarget(QStringLiteral("exam-A")));
    QVERIFY(a);
    QVERIFY(a->subscribers.isEmpty());
    // An empty exam id clears the target in the same way as an empty patient does for the exam
    // list.
    source.requestExamItemsPull(QString(), false);
    QVERIFY(targetsOf(source.itemsPullOwner()).isEmpty());
}

void TestExamDataSource::secondOwnerDropsTheFirstOwnersPulls()
{
    const QString patientId = createPatient(QStringLiteral("P-owner"));
    ExamServiceDataSource source;
    QObject first;
    source.subscribeExamChanges(&first, answeringRefresh());
    source.requestPatientExamsPull(PatientDao::instance().findById(patientId), false);
    source.requestExamItemsPull(QStringLiteral("exam-1"), false);
    // QPointer becomes null when its object is destroyed, which lets the test watch for the
    // deletion of the old pull owners without touching freed memory.
    const QPointer<QObject> oldExams = source.examsPullOwner();
    const QPointer<QObject> oldItems = source.itemsPullOwner();
    QVERIFY(!targetsOf(oldExams).isEmpty());
    QVERIFY(!targetsOf(oldItems).isEmpty());

    // The same owner again keeps its pull owners.
    source.subscribeExamChanges(&first, answeringRefresh());
    QCOMPARE(source.examsPullOwner(), oldExams.data());

    QObject second;
    source.subscribeExamChanges(&second, answeringRefresh());
    // The old owners lose their targets within the subscribe call, while the objects themselves
    // may go later in the event loop. Hence a plain check here and a polling one for the deletion.
    QVERIFY(targetsOf(oldExams).isEmpty());
    QVERIFY(targetsOf(oldItems).isEmpty());
    QTRY_VERIFY(!oldExams && !oldItems);
    QVERIFY(source.examsPullOwner() && source.examsPullOwner()->parent() == &second);
    // The new owners start empty: the patient and exam requested under the first subscriber are
    // not carried over and must be requested again.
    QVERIFY(targetsOf(source.examsPullOwner()).isEmpty());
    QVERIFY(targetsOf(source.itemsPullOwner()).isEmpty());
}

void TestExamDataSource::subscriptionFollowsExamChanges()
{
    const QString patientId = createPatient(QStringLiteral("P-watch"));
    ExamServiceDataSource source;
    // Held by pointer so that it can be destroyed halfway through the test while the source lives
    // on.
    auto owner = std::make_unique<QObject>();
    int refreshes = 0;
    source.subscribeExamChanges(owner.get(), [&](std::function<void(bool)> done) {
        ++refreshes;
        done(true);
    });
    // The subscription itself brings one refresh before any exam has changed, so the counts below
    // start from 1.
    QTRY_COMPARE(refreshes, 1);
    QVERIFY(!createExam(patientId).isEmpty());
    QTRY_COMPARE(refreshes, 2);
    // A new patient is not an exam change and must not refresh. That nothing happens cannot be
    // polled for, so a fixed wait gives a wrong refresh time to show up.
    QVERIFY(!createPatient(QStringLiteral("P-other")).isEmpty());
    QTest::qWait(50);
    QCOMPARE(refreshes, 2);
    // Destroying the owner has to end the subscription: the exam created next would otherwise
    // raise the count to 3.
    owner.reset();
    QVERIFY(!createExam(patientId).isEmpty());
    QTest::qWait(50);
    QCOMPARE(refreshes, 2);
}

void TestExamDataSource::pullDuringManualRefreshFails()
{
    // A patient with one exam on the server, known locally.
    const qint64 remotePatient =
        dataOf(call(RestApi::createPatient(QStringLiteral("P-srv"), QStringLiteral("Ann"), QStringLiteral("Lee"),
                                           QStringLiteral("F"), QStringLiteral("1980-01-01"), QString(),
                                           QUuid::createUuid().toString(QUuid::WithoutBraces))))
            .value(QStringLiteral("id"))
            .toInteger();
    QVERIFY(remotePatient > 0);
    QVERIFY(dataOf(call(RestApi::createPatientExam(remotePatient, QStringLiteral("Nimbrel"), QStringLiteral("srv"),
                                                   QUuid::createUuid().toString(QUuid::WithoutBraces), QString())))
                .value(QStringLiteral("id"))
                .toInteger()
            > 0);
    const QString patientId = createPatient(QStringLiteral("P-srv"));
    // Ties the local patient to the server's record. The pull needs this link to know whose exams
    // to read.
    QVERIFY(markSynced(QStringLiteral("patients"), patientId, remotePatient));
    const PatientEntity patient = PatientDao::instance().findById(patientId);

    ExamServiceDataSource source;
    QObject owner;
    source.subscribeExamChanges(&owner, answeringRefresh());
    const QString key = examsTarget(patientId);

    // Without a manual refresh the pull reads the server and succeeds.
    source.requestPatientExamsPull(patient, true);
    QVERIFY(waitForSuccess(key, -1));
    auto target = scheduler().target(key);
    QCOMPARE(target->failures, 0);
    // No exam was created locally for this patient, so the one row can only have come from the
    // server through the pull.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exams WHERE patient_id=:p"), {{"p", patientId}}), 1);

    // A manual refresh that holds at its patient step.
    const ManualRefreshSources saved = ManualRefreshController::sources();
    ManualRefreshSources held = saved;
    // Takes over the controller's callback when the refresh reaches its patient step. Until the
    // test calls it, the refresh stays unfinished.
    ManualRefreshSources::DetailCallback release;
    held.pullPatient = [&release](qint64, qint64, ManualRefreshSources::DetailCallback callback,
                                  ManualRefreshSources::IsCurrent) { release = std::move(callback); };
    ManualRefreshController::setSources(held);
    ManualRefreshController::setTiming({0, 30000});
    int refreshAnswers = 0;
    ManualRefreshController::instance().refreshExam(patientId, [&](bool) { ++refreshAnswers; });
    // Waits until the refresh really stands at its patient step. A pull requested earlier could
    // still run as if there were no manual refresh, and succeed.
    QVERIFY(QTest::qWaitFor([&] { return bool(release); }, 5000));

    const qint64 finished = target->lastFinishedAt;
    source.requestPatientExamsPull(patient, true);
    QVERIFY(QTest::qWaitFor(
        [&] {
            target = scheduler().target(key);
            return target && !target->running && target->failures > 0;
        },
        15000));
    QCOMPARE(target->failures, 1);  // Result::Failed
    // A failed run raises the failure count but does not move the finishing time, which is what
    // lets waitForSuccess tell the two apart.
    QCOMPARE(target->lastFinishedAt, finished);
    // The pull that gave way must not leave an exam list read marked as running.
    QVERIFY(!ExamService::instance().hasExamListRead());

    // std::exchange empties `release` before the callback runs, so it is called once and not kept.
    // The Failed answer lets the held refresh come to its end and report to its caller.
    std::exchange(release, {})(quordb::RemoteScanDetailResult::Failed);
    QTRY_COMPARE(refreshAnswers, 1);
    // The sources are shared by the whole process, and the replaced step refers to the local
    // `release`. They must be put back before this function returns, or a later refresh would
    // write to a variable that is gone.
    ManualRefreshController::setSources(saved);
    ManualRefreshController::setTiming({});
}

TESSARA_TEST_MAIN(TestExamDataSource)
#include "test_exam_data_source.moc"
