// The exam coordinator over the real exam use cases, data source and cache,
// with the patient loads held back by the test where the order of late
// answers matters, the real user operation log and the real exam store.

#include "database/ClinicalFixture.h"

#include "app/AppSettings.h"
#include "app/GlobalConfig.h"
#include "app/utils/UserLogManager.h"
#include "modules/clinic/ExamStore.h"
#include "modules/exam/ExamCoordinator.h"
#include "modules/exam/ExamMediaFiles.h"
#include "modules/exam/ExamServiceDataSource.h"
#include "modules/exam/FavoriteDataSource.h"
#include "modules/exam/ServiceExamUseCases.h"
#include "sync/QuorDBSyncManager.h"

#include "support/MessageBoxScript.h"
#include "support/TestMain.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <memory>

using namespace clinicalfixture;

namespace {

using Records = QList<CommonExamListExamRecord>;

// Favorites source that finds nothing and refuses changes. fetchFavorites calls back with an empty
// list before it returns, so no test has to wait for it.
class NoFavorites : public FavoriteDataSource
{
public:
    FavoriteEntity findFavoriteByExam(const QString&) override { return FavoriteEntity(); }
    void fetchFavorites(std::function<void(const QList<FavoriteEntity>&)> callback) override { callback({}); }
    bool addFavorite(const QString&, const QString&, const QString&, const QString&) override { return false; }
    bool removeFavorite(const QString&) override { return false; }
};

// The real use cases; patient loads and remote refreshes are held until
// the test answers them, and the change handler is kept for the test.
class HeldUseCases : public ServiceExamUseCases
{
public:
    using ServiceExamUseCases::ServiceExamUseCases;

    // One held request. The result and the completion are kept apart because a load may answer
    // with records several times before it ends, and the tests check the state between the two.
    struct Load
    {
        QString patientId;
        RecordsCallback result;
        Completion completion;
    };

    // Does not reach the real use case: nothing is answered until a test calls the stored
    // callbacks.
    void loadPatientExams(const PatientEntity& patient, RecordsCallback result, Completion completion) override
    {
        ++calls;
        loads.append({patient.id(), std::move(result), std::move(completion)});
    }
    // Goes into the same list as loadPatientExams, so an index in `loads` gives the order of
    // requests of both kinds, and a remote refresh can be overtaken by a local load.
    void refreshPatientExams(const PatientEntity& patient, const QString&, RecordsCallback result,
                             Completion completion) override
    {
        ++calls;
        loads.append({patient.id(), std::move(result), std::move(completion)});
    }
    // The context object is ignored, so nothing here drops the handler when that object dies;
    // tests call it only while m_coordinator is alive.
    void subscribeExamChanges(QObject*, Refresh refresh) override { changeHandler = std::move(refresh); }
    // Counts first and then runs the real deletion, so `calls` rises even when the deletion fails.
    // The overrides below work the same way.
    void deleteExam(const QString& examId, VoidCallback result) override
    {
        ++calls;
        ServiceExamUseCases::deleteExam(examId, std::move(result));
    }
    void deleteExamItem(const QString& itemId, VoidCallback result) override
    {
        ++calls;
        ServiceExamUseCases::deleteExamItem(itemId, std::move(result));
    }
    void createExam(const PatientEntity& patient, const QString& device, ExamCallback result) override
    {
        ++calls;
        ServiceExamUseCases::createExam(patient, device, std::move(result));
    }
    void importExamMedia(const QString& examId, const QStringList& paths, ItemsCallback result,
                         const QString& sourceType) override
    {
        ++calls;
        ServiceExamUseCases::importExamMedia(examId, paths, std::move(result), sourceType);
    }

    // Requests that got as far as the use cases. Zero after an action means that the coordinator
    // turned it down by itself. Subscribing, exporting and loading the TBUT report are not
    // counted.
    int calls = 0;
    // In the order of the requests, and not emptied during a test. Tests that answer later take a
    // copy of the entry, since another append may move the elements.
    QList<Load> loads;
    Refresh changeHandler;
};

// Leaves the other fields at their defaults; a test that needs a path sets it afterwards.
CommonExamListMediaItem media(const QString& id)
{
    CommonExamListMediaItem item;
    item.itemId = id;
    item.displayName = id;
    return item;
}

// The media keep the order of mediaIds, which matters because the coordinator falls back to the
// first one. The device set here is what the import test expects on an imported item.
CommonExamListExamRecord record(const QString& examId, const QStringList& mediaIds = {})
{
    CommonExamListExamRecord r;
    r.examId = examId;
    r.device = QStringLiteral("TS-1");
    for (const QString& id : mediaIds)
        r.mediaItems.append(media(id));
    return r;
}

// Exists in memory only, with no row in the cache. Its creator is the account that init() signs
// in.
PatientEntity patientWithId(const QString& id)
{
    PatientEntity patient;
    patient.setId(id);
    patient.setCreatedById(kOwner);
    return patient;
}

// True only if the file opened and took all the bytes. The QFile closes on return, so the content
// is on disk before a test uses the path.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

// Qt Test runs the private slots in the order of declaration, with initTestCase() once at the
// start and init() and cleanup() around each test. Apart from m_logs, the members are rebuilt for
// each test, so no test depends on what another left in them.
class TestExamCoordinator : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openingAnotherPatientDropsTheEarlierAnswers();
    void secondAnswerOfALoadSelectsTheFirstMedia();
    void cacheChangeDuringAUserLoadIsRefused();
    void supersededRemoteReloadCompletesOnce();
    void remoteReloadWhoseExamIsGoneSelectsTheFirst();
    void reopeningTheCurrentExamKeepsItsMedia();
    void imageThenVideoLogsImportedVideo();
    void failedImportLogsAndTellsTheUser();
    void withoutWritePermissionNothingHappens();
    void deletingTheOnlyCheckedExamClearsTheSelection();
    void exportWithoutTargetDoesNothing();
    void failedExportLogsAndTellsTheUser();
    void tbutReportData();

private:
    // From the data source on, each object comes after those it is given pointers to. Destruction
    // in reverse order therefore never leaves one pointing at a dead object, and cleanup() follows
    // the same order.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_logs;
    std::unique_ptr<ExamServiceDataSource> m_source;
    std::unique_ptr<NoFavorites> m_favorites;
    std::unique_ptr<HeldUseCases> m_useCases;
    std::unique_ptr<ExamStore> m_store;
    std::unique_ptr<ExamCoordinator> m_coordinator;
    std::unique_ptr<QSignalSpy> m_logLines;
};

void TestExamCoordinator::initTestCase()
{
    // The log manager is a singleton set up once for the run, so its directory has to outlive the
    // single tests.
    m_logs = std::make_unique<QTemporaryDir>();
    QVERIFY(utils::UserLogManager::instance().initialize(m_logs->path(), 512000, 7));
}

// Builds the chain from the bottom up: cache, signed-in user, data source, use cases, store,
// coordinator. Each constructor gets raw pointers to objects that have to exist already.
void TestExamCoordinator::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY2(cachefixture::openMigratedCache(m_dir->path()), qPrintable(db().lastError()));
    setContext();
    UserAccount account;
    account.account = QStringLiteral("doc");
    // The account has the uid of the fixtures' owner, which gives the tests write permission
    // unless they sign in somebody else.
    account.uid = qint32(kOwner);
    GlobalConfig::instance().setCurrentUserAccount(account);
    // Set before the data source and the coordinator are built, so that both start out offline.
    quordb::QuorDBSyncManager::instance().setOnline(false);
    m_source = std::make_unique<ExamServiceDataSource>();
    m_favorites = std::make_unique<NoFavorites>();
    m_useCases = std::make_unique<HeldUseCases>(m_source.get(), m_favorites.get());
    m_store = std::make_unique<ExamStore>();
    m_coordinator = std::make_unique<ExamCoordinator>(m_store.get(), m_useCases.get());
    // Attached last, so that log lines written during the setup are not counted. Tests read
    // argument 1 of the signal, the text of the line.
    m_logLines = std::make_unique<QSignalSpy>(&utils::UserLogManager::instance(),
                                              &utils::UserLogManager::userLogWritten);
}

void TestExamCoordinator::cleanup()
{
    // Import and export work may still be running on the pool. It has to end before the objects
    // and the database it may use go away.
    examMediaPool()->waitForDone();
    m_logLines.reset();
    m_coordinator.reset();
    m_store.reset();
    m_useCases.reset();
    m_favorites.reset();
    m_source.reset();
    // GlobalConfig outlives the test, so a patient left there would still be the current one in
    // the next test.
    GlobalConfig::instance().setCurrentPatientInfo(PatientEntity());
    // Lets the event loop handle what is still queued while the database is open.
    QTest::qWait(20);
    // Closed before m_dir is reset, since that deletes the directory the cache was opened from.
    db().close();
    QDir(AppSettings::instance().cacheRootPath()).removeRecursively();
    m_dir.reset();
}

void TestExamCoordinator::openingAnotherPatientDropsTheEarlierAnswers()
{
    m_coordinator->openPatientExams(patientWithId(QStringLiteral("A")));
    m_coordinator->openPatientExams(patientWithId(QStringLiteral("B")));
    QCOMPARE(m_useCases->loads.size(), 2);
    // Copies, because the callbacks are called later and out of order.
    const HeldUseCases::Load a = m_useCases->loads.at(0);
    const HeldUseCases::Load b = m_useCases->loads.at(1);

    // The answer for A comes after B was opened. Neither its records nor its completion may touch
    // B's state: the list stays empty and B still counts as loading.
    a.result(UseCaseResult<Records>::ok({record(QStringLiteral("exam-a"), {QStringLiteral("a1")})}));
    a.completion();
    QCOMPARE(m_store->currentPatientId(), QStringLiteral("B"));
    QVERIFY(m_store->examRecords().isEmpty());
    QVERIFY(m_store->currentExamId().isEmpty());
    QVERIFY(m_store->examsState().loading);
    QVERIFY(m_coordinator->isPatientExamsLoading());

    // Records alone end the loading state in the store, while isPatientExamsLoading() stays true
    // until the completion, as more answers may follow.
    b.result(UseCaseResult<Records>::ok({record(QStringLiteral("exam-b"), {QStringLiteral("b1")})}));
    QCOMPARE(m_store->currentExamId(), QStringLiteral("exam-b"));
    QCOMPARE(m_store->currentMediaItem().itemId, QStringLiteral("b1"));
    QVERIFY(!m_store->examsState().loading);
    QVERIFY(m_coordinator->isPatientExamsLoading());
    b.completion();
    QVERIFY(!m_coordinator->isPatientExamsLoading());
}

void TestExamCoordinator::secondAnswerOfALoadSelectsTheFirstMedia()
{
    m_coordinator->openPatientExams(patientWithId(QStringLiteral("A")));
    const HeldUseCases::Load load = m_useCases->loads.first();
    // The first answer has exams without media: e1 becomes current, but there is nothing to show
    // yet.
    load.result(UseCaseResult<Records>::ok({record(QStringLiteral("e1")), record(QStringLiteral("e2"))}));
    QCOMPARE(m_store->currentExamId(), QStringLiteral("e1"));
    QVERIFY(m_store->currentMediaItem().itemId.isEmpty());

    // The same load answers again, now with media. Although e1 is already current, its first media
    // item m1 has to be picked, or the view would stay empty.
    load.result(UseCaseResult<Records>::ok(
        {record(QStringLiteral("e1"), {QStringLiteral("m1"), QStringLiteral("m2")}), record(QStringLiteral("e2"))}));
    QCOMPARE(m_store->currentExamId(), QStringLiteral("e1"));
    QCOMPARE(m_store->currentMediaItem().itemId, QStringLiteral("m1"));

    // A failed answer keeps the records and reports its text.
    load.result(UseCaseResult<Records>::fail(QStringLiteral("read failed")));
    QCOMPARE(m_store->examRecords().size(), 2);
    QCOMPARE(m_store->examsState().message, QStringLiteral("read failed"));
}

void TestExamCoordinator::cacheChangeDuringAUserLoadIsRefused()
{
    // Nothing but the setup has run so far, so the handler must have been subscribed while the
    // coordinator was built.
    QVERIFY(m_useCases->changeHandler);
    QList<bool> outcomes;
    const auto done = [&outcomes](bool ok) { outcomes << ok; };

    // No patient open: nothing to reload.
    m_useCases->changeHandler(done);
    QCOMPARE(outcomes, QList<bool>{true});
    QCOMPARE(m_useCases->calls, 0);

    m_coordinator->openPatientExams(patientWithId(QStringLiteral("A")));
    m_useCases->changeHandler(done);
    // While the user's own load is open the change is answered with false and no second load is
    // started, so the two cannot overwrite each other.
    QCOMPARE(outcomes, (QList<bool>{true, false}));
    QCOMPARE(m_useCases->loads.size(), 1);

    HeldUseCases::Load first = m_useCases->loads.first();
    first.result(UseCaseResult<Records>::ok(
        {record(QStringLiteral("e1"), {QStringLiteral("m1")}), record(QStringLiteral("e2"), {QStringLiteral("m2")})}));
    first.completion();
    // Moves the view away from the first exam. Otherwise keeping the selection could not be told
    // from falling back to e1 and m1.
    m_coordinator->openMediaItem(QStringLiteral("e2"), QStringLiteral("m2"));

    // Now the change reloads, keeping the exam and media in view.
    m_useCases->changeHandler(done);
    QCOMPARE(m_useCases->loads.size(), 2);
    const HeldUseCases::Load reload = m_useCases->loads.at(1);
    // e0 comes before e2 and m3 before m2, so a reload that picked the first entries would end at
    // e0 or m3 instead of e2 and m2.
    reload.result(UseCaseResult<Records>::ok({record(QStringLiteral("e0")),
                                              record(QStringLiteral("e2"), {QStringLiteral("m3"), QStringLiteral("m2")})}));
    // Old and new lists both have two records, so the size alone proves nothing; the first exam id
    // tells them apart.
    QCOMPARE(m_store->examRecords().size(), 2);
    QCOMPARE(m_store->examRecords().first().examId, QStringLiteral("e1"));  // nothing stored before completion
    reload.completion();
    QCOMPARE(outcomes, (QList<bool>{true, false, true}));
    QCOMPARE(m_store->examRecords().first().examId, QStringLiteral("e0"));
    QCOMPARE(m_store->currentExamId(), QStringLiteral("e2"));
    QCOMPARE(m_store->currentMediaItem().itemId, QStringLiteral("m2"));
}

void TestExamCoordinator::supersededRemoteReloadCompletesOnce()
{
    int finished = 0;
    // Held as load 0. Opening B next supersedes it before it has answered.
    m_coordinator->reloadCurrentPatientFromRemote(patientWithId(QStringLiteral("A")), [&finished] { ++finished; });
    m_coordinator->openPatientExams(patientWithId(QStringLiteral("B")));
    QCOMPARE(m_useCases->loads.size(), 2);
    const HeldUseCases::Load remote = m_useCases->loads.at(0);
    remote.result(UseCaseResult<Records>::ok({record(QStringLiteral("exam-a"))}));
    remote.completion();
    // The caller is told exactly once, even though its reload was overtaken; a caller waiting for
    // the end would otherwise hang or be told twice.
    QCOMPARE(finished, 1);
    QVERIFY(m_store->examRecords().isEmpty());
    QCOMPARE(m_store->currentPatientId(), QStringLiteral("B"));
    QVERIFY(m_coordinator->isPatientExamsLoading());

    // Without a patient the reload finishes at once.
    m_coordinator->reloadCurrentPatientFromRemote(PatientEntity(), [&finished] { ++finished; });
    // No request is needed here, so the callback runs before the call returns and the count goes
    // from 1 to 2.
    QCOMPARE(finished, 2);
}

void TestExamCoordinator::remoteReloadWhoseExamIsGoneSelectsTheFirst()
{
    m_coordinator->openPatientExams(patientWithId(QStringLiteral("A")));
    HeldUseCases::Load open = m_useCases->loads.first();
    open.result(UseCaseResult<Records>::ok(
        {record(QStringLiteral("e1"), {QStringLiteral("m1")}), record(QStringLiteral("gone"), {QStringLiteral("g1")})}));
    open.completion();
    // Selects the exam that the remote answer will lack.
    m_coordinator->openExam(QStringLiteral("gone"));
    QCOMPARE(m_store->currentMediaItem().itemId, QStringLiteral("g1"));

    int finished = 0;
    m_coordinator->reloadCurrentPatientFromRemote(patientWithId(QStringLiteral("A")), [&finished] { ++finished; });
    // The records stay on screen meanwhile.
    QCOMPARE(m_store->currentExamId(), QStringLiteral("gone"));
    const HeldUseCases::Load remote = m_useCases->loads.last();
    // Without "gone" the selection falls back to the first record, e1, and its first media item.
    // m1 is listed before m0, so it is the position that decides and not the id.
    remote.result(UseCaseResult<Records>::ok(
        {record(QStringLiteral("e1"), {QStringLiteral("m1"), QStringLiteral("m0")})}));
    remote.completion();
    QCOMPARE(m_store->currentExamId(), QStringLiteral("e1"));
    QCOMPARE(m_store->currentMediaItem().itemId, QStringLiteral("m1"));
    QCOMPARE(finished, 1);
    QVERIFY(!m_coordinator->isPatientExamsLoading());
}

void TestExamCoordinator::reopeningTheCurrentExamKeepsItsMedia()
{
    m_coordinator->openPatientExams(patientWithId(QStringLiteral("A")));
    // Only the result is answered. The exams can be opened although the load has not completed.
    m_useCases->loads.first().result(UseCaseResult<Records>::ok(
        {record(QStringLiteral("e1"), {QStringLiteral("m1"), QStringLiteral("m2")})}));
    m_coordinator->openMediaItem(QStringLiteral("e1"), QStringLiteral("m2"));
    // Opening the exam that is already current must not jump back to m1, the first item.
    m_coordinator->openExam(QStringLiteral("e1"));
    QCOMPARE(m_store->currentMediaItem().itemId, QStringLiteral("m2"));
    // With no media selected there is nothing to keep, so the same call now picks the first item.
    m_store->clearCurrentMediaItem();
    m_coordinator->openExam(QStringLiteral("e1"));
    QCOMPARE(m_store->currentMediaItem().itemId, QStringLiteral("m1"));
}

void TestExamCoordinator::imageThenVideoLogsImportedVideo()
{
    const QString patientId = createPatient(QStringLiteral("P-import"));
    const QString examId = createExam(patientId);
    // Uses a patient stored in the cache, with a real exam row, because the import runs through
    // the real use cases and data source.
    GlobalConfig::instance().setCurrentPatientInfo(PatientDao::instance().findById(patientId));
    m_coordinator->openPatientExams(GlobalConfig::instance().currentPatientInfo());
    m_useCases->loads.first().result(UseCaseResult<Records>::ok({record(examId, {QStringLiteral("old")})}));
    m_useCases->loads.first().completion();

    QTemporaryDir files;
    const QString image = files.path() + QStringLiteral("/eye.jpg");
    const QString video = files.path() + QStringLiteral("/clip.mp4");
    // The bytes are neither a real picture nor a real video, so the video flag checked below can
    // only come from the file name.
    QVERIFY(writeFile(image, "picture"));
    QVERIFY(writeFile(video, "video"));
    QSignalSpy busy(m_coordinator.get(), &ExamCoordinator::mediaIoBusyChanged);
    m_coordinator->importImagesToCurrentExam({image, video});
    // The import finishes through the event loop. One pair of signals, true and then false, covers
    // the whole batch and not each file.
    QTRY_COMPARE(busy.size(), 2);
    QCOMPARE(busy.at(0).at(0).toBool(), true);
    QCOMPARE(busy.at(1).at(0).toBool(), false);
    // Two files give a single log line, and it speaks of the video although the image came first
    // in the list.
    QCOMPARE(m_logLines->size(), 1);
    QVERIFY2(m_logLines->first().at(1).toString().endsWith(QStringLiteral("Imported video \u2014 Success")),
             qPrintable(m_logLines->first().at(1).toString()));
    const QList<CommonExamListMediaItem> shown = m_store->examRecords().first().mediaItems;
    // One old item and two imported ones make three. The video, last in the import list, stands at
    // the front and becomes the item in view.
    QCOMPARE(shown.size(), 3);
    QVERIFY(shown.at(0).isVideo);
    QCOMPARE(shown.at(0).device, QStringLiteral("TS-1"));
    QCOMPARE(m_store->currentMediaItem().itemId, shown.at(0).itemId);
    QVERIFY(m_store->currentMediaItem().isVideo);
}

void TestExamCoordinator::failedImportLogsAndTellsTheUser()
{
    const QString patientId = createPatient(QStringLiteral("P-import"));
    const QString examId = createExam(patientId);
    GlobalConfig::instance().setCurrentPatientInfo(PatientDao::instance().findById(patientId));
    // Enough to name the target of the import; no patient load is needed.
    m_store->setCurrentExamId(examId);
    tessara::test::MessageBoxScript boxes;
    boxes.answer(4);
    // The file does not exist, so the import itself fails. The .mp4 ending still makes the log
    // line say video.
    m_coordinator->importImagesToCurrentExam({QStringLiteral("/nowhere/clip.mp4")}, QStringLiteral("imported"));
    QTRY_COMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes().first().title, QStringLiteral("Import"));
    QCOMPARE(boxes.boxes().first().lines.first(), QStringLiteral("Failed to import media file"));
    QCOMPARE(m_logLines->size(), 1);
    QVERIFY(m_logLines->first().at(1).toString().endsWith(QStringLiteral("Failed to import video \u2014 Failed")));
}

void TestExamCoordinator::withoutWritePermissionNothingHappens()
{
    const QString patientId = createPatient(QStringLiteral("P-other"));
    const QString examId = createExam(patientId);
    const PatientEntity patient = PatientDao::instance().findById(patientId);
    GlobalConfig::instance().setCurrentPatientInfo(patient);
    UserAccount stranger;
    stranger.account = QStringLiteral("stranger");
    // Differs from the owner's uid by one, so the patient belongs to somebody else.
    stranger.uid = qint32(kOwner + 1);
    GlobalConfig::instance().setCurrentUserAccount(stranger);
    m_store->setCurrentPatientId(patientId);
    m_store->setExamRecords({record(examId, {QStringLiteral("m1")})});
    m_store->setCurrentExamId(examId);
    // Kept to show afterwards that the refused actions left the records as they were.
    const Records before = m_store->examRecords();
    QSignalSpy busy(m_coordinator.get(), &ExamCoordinator::mediaIoBusyChanged);

    m_coordinator->importImagesToCurrentExam({QStringLiteral("/tmp/a.jpg")});
    m_coordinator->deleteExam(examId);
    m_coordinator->deleteExamMediaItem(QStringLiteral("m1"));
    m_coordinator->addExamForPatient(patient, QStringLiteral("TS-1"));
    // Gives queued work time to show up; without the wait, a late log line or busy signal would be
    // missed.
    QTest::qWait(50);
    // No request reached the use cases: the refusal comes before them, without a log line or a
    // busy signal.
    QCOMPARE(m_useCases->calls, 0);
    QCOMPARE(m_logLines->size(), 0);
    QCOMPARE(busy.size(), 0);
    QCOMPARE(m_store->examRecords(), before);
    QVERIFY(!ExamDao::instance().findById(examId).isDeleted());

    // An administrator may.
    stranger.setRole(QStringLiteral("admin"));
    GlobalConfig::instance().setCurrentUserAccount(stranger);
    m_coordinator->deleteExam(examId);
    QCOMPARE(m_useCases->calls, 1);
    QVERIFY(m_store->examRecords().isEmpty());
    QCOMPARE(m_logLines->size(), 1);
    QVERIFY(m_logLines->first().at(1).toString().contains(
        QStringLiteral("Deleted examination [Examination ID: %1]").arg(examId)));
}

void TestExamCoordinator::deletingTheOnlyCheckedExamClearsTheSelection()
{
    const QString patientId = createPatient(QStringLiteral("P-delete"));
    const QString examId = createExam(patientId);
    GlobalConfig::instance().setCurrentPatientInfo(PatientDao::instance().findById(patientId));
    // The store is filled directly, without a load, with the exam current, its media shown and its
    // box checked. Deleting it has to undo all of these, or the store would point at an exam that
    // is gone.
    m_store->setExamRecords({record(examId, {QStringLiteral("m1")})});
    m_store->setCurrentExamId(examId);
    m_store->setCurrentMediaItem(media(QStringLiteral("m1")));
    m_coordinator->setExamChecked(examId, true);
    m_coordinator->deleteExam(examId);
    QVERIFY(m_store->currentExamId().isEmpty());
    QVERIFY(m_store->currentMediaItem().itemId.isEmpty());
    QVERIFY(m_store->checkedExamIds().isEmpty());
    // Passes for a row marked as deleted as well as for no row at all.
    QVERIFY(ExamDao::instance().findById(examId).isDeleted() || ExamDao::instance().findById(examId).id().isEmpty());
}

void TestExamCoordinator::exportWithoutTargetDoesNothing()
{
    QSignalSpy busy(m_coordinator.get(), &ExamCoordinator::mediaIoBusyChanged);
    // The empty target path ends the export before it starts: no busy signal and no log line.
    m_coordinator->exportMediaItem(media(QStringLiteral("m1")), QString(), true, QStringLiteral("Clinic"));
    QCOMPARE(busy.size(), 0);
    QCOMPARE(m_logLines->size(), 0);
}

void TestExamCoordinator::failedExportLogsAndTellsTheUser()
{
    tessara::test::MessageBoxScript boxes;
    boxes.answer(4);
    QSignalSpy busy(m_coordinator.get(), &ExamCoordinator::mediaIoBusyChanged);
    CommonExamListMediaItem item = media(QStringLiteral("m1"));
    // Names a file that was never created, so the export finds no source.
    item.localPath = QStringLiteral("e/Image/absent.jpg");
    m_coordinator->exportMediaItem(item, QDir::tempPath() + QStringLiteral("/never.jpg"), false, QString());
    QTRY_COMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes().first().title, QStringLiteral("Download"));
    QCOMPARE(boxes.boxes().first().lines.first(), QStringLiteral("Media file is unavailable"));
    // On and off again: a failed export has to release the busy state as well.
    QCOMPARE(busy.size(), 2);
    QVERIFY(m_logLines->first().at(1).toString().endsWith(QStringLiteral("Failed to export image \u2014 Failed")));
}

void TestExamCoordinator::tbutReportData()
{
    const QString patientId = createPatient(QStringLiteral("P-tbut"));
    const QString examId = createExam(patientId);
    // Runs parallel to tbuts: item 0 is OD with 12999, item 1 OS with 8001, item 2 OU with 5000
    // and item 3 OD with 1000.
    const QStringList oculi{QStringLiteral("OD"), QStringLiteral("OS"), QStringLiteral("OU"), QStringLiteral("OD")};
    const QList<qint64> tbuts{12999, 8001, 5000, 1000};
    for (int i = 0; i < oculi.size(); ++i) {
        ExamItemEntity item;
        item.setExamId(examId);
        item.setItemLocalPath(QStringLiteral("%1/Image/t%2.jpg").arg(examId).arg(i));
        item.setOculus(oculi.at(i));
        item.setTbut(tbuts.at(i));
        // The index becomes the last digit of the seconds, from 10:00:00 to 10:00:03, so the
        // creation times differ. This form holds for indexes up to 9.
        item.setCreatedAt(QStringLiteral("2024-05-01T10:00:0%1.000").arg(i));
        QVERIFY(ExamItemDao::instance().createWithSync(item));
    }
    bool ok = false;
    TbutReportViewData data;
    QString error;
    // The callback writes to locals that are checked right after the call, so the answer has to
    // come before the call returns. The patient carries little more than an id, which is enough to
    // find the stored items.
    m_coordinator->loadTbutReportData(patientWithId(patientId), [&](bool o, const TbutReportViewData& d,
                                                                    const QString& e) {
        ok = o;
        data = d;
        error = e;
    });
    QVERIFY2(ok, qPrintable(error));
    QCOMPARE(data.patient.id(), patientId);
    QCOMPARE(data.osItems.size(), 1);
    // The stored milliseconds: the report shows them by the TBUT rule.
    QCOMPARE(data.osItems.first().tbut(), qint64(8001));
    // Of the four items two are OD and one is OS; the OU item appears in neither list.
    QCOMPARE(data.odItems.size(), 2);
    QList<qint64> right{data.odItems.at(0).tbut(), data.odItems.at(1).tbut()};
    // Sorted because the test does not fix the order of the items within one eye.
    std::sort(right.begin(), right.end());
    QCOMPARE(right, (QList<qint64>{1000, 12999}));

    m_coordinator->loadTbutReportData(PatientEntity(), [&](bool o, const TbutReportViewData&, const QString& e) {
        ok = o;
        error = e;
    });
    // `ok` was still true from the first call, so false here also proves that the callback ran.
    QVERIFY(!ok);
    QCOMPARE(error, QStringLiteral("Patient is empty"));
}

TESSARA_TEST_MAIN(TestExamCoordinator)
#include "test_exam_coordinator.moc"
