// The patient module's logic over the real patient service and a real cache
// (offline, so every write is local first): list loads and their overlap,
// table-change refreshes, create with validation and the duplicate
// question, update, delete and sharing with their permission checks, and
// the user operation log lines.

#include "database/ClinicalFixture.h"

#include "app/GlobalConfig.h"
#include "app/utils/UserLogManager.h"
#include "modules/patient/LayeredPatientListDialog.h"
#include "modules/patient/PatientCoordinator.h"
#include "modules/patient/PatientListBinder.h"
#include "modules/patient/PatientServiceDataSource.h"
#include "modules/patient/PatientStore.h"
#include "modules/patient/PatientValidator.h"
#include "modules/patient/ServicePatientUseCases.h"
#include "sync/ManualRefreshController.h"
#include "sync/QuorDBSyncManager.h"

#include "support/TestMain.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace clinicalfixture;
using quordb::QuorDBSyncManager;

namespace {

// The tests act as kUser, and kOther stands for a colleague. A patient created by kOther is hidden
// from kUser until a visibility row is written for kUser, which several tests do with
// upsertVisibility().
constexpr qint32 kUser = 5;
constexpr qint32 kOther = 9;

// Replaces the account held by the GlobalConfig singleton, so the sign-in lasts until the next
// call. init() signs kUser in as a doctor before each test. A test that needs an administrator
// calls this again with the same uid, so that the role alone changes.
void signIn(qint32 uid, bool admin)
{
    UserAccount account;
    account.account = QStringLiteral("user%1").arg(uid);
    account.uid = uid;
    account.setRole(admin ? QStringLiteral("admin") : QStringLiteral("doctor"));
    GlobalConfig::instance().setCurrentUserAccount(account);
}

// Two inputs made with the default first name share their names, gender and birth date, so they
// count as duplicates of each other even with different external ids. A test that must not meet
// the duplicate question has to pass another first name or use names that differ from the stored
// ones.
PatientEntity input(const QString& externalId, const QString& firstName = QStringLiteral("Ada"))
{
    PatientEntity p;
    p.setExternalId(externalId);
    p.setFirstName(firstName);
    p.setLastName(QStringLiteral("Lind"));
    p.setGender(QStringLiteral("female"));
    p.setBirthDate(QStringLiteral("1980-04-05"));
    return p;
}

// Writes through the DAO and so goes round the coordinator: no validation, no permission check, no
// duplicate question and no operation log line. That lets a test plant patients of another user or
// several with the same name. Returns the id of the new row, or an empty string when the write
// failed. The default activity time is fixed and old, so a later change of it can be seen.
QString stored(const QString& externalId, qint64 createdById, const QString& firstName = QStringLiteral("Ada"),
               const QString& activity = QStringLiteral("2024-01-01T00:00:00.000Z"))
{
    PatientEntity p = input(externalId, firstName);
    p.setCreatedById(createdById);
    p.setLastActivityAt(activity);
    return PatientDao::instance().createWithSync(p) ? p.id() : QString();
}

// The real use cases, telling when a refresh has answered.
class AnswerCountingUseCases : public ServicePatientUseCases
{
public:
    using ServicePatientUseCases::ServicePatientUseCases;
    // Counts refresh answers that arrived from the base class, including those the coordinator
    // then drops. Without it a test could not tell a dropped answer from one still on its way.
    int refreshAnswers = 0;

    void refreshPatientPage(int page, int pageSize, const QString& keyword, ListCallback callback) override
    {
        // The wrapper captures this, so the object has to outlive the refresh. The overlap test
        // ensures that by waiting for the count before its local instance goes out of scope.
        ServicePatientUseCases::refreshPatientPage(page, pageSize, keyword,
                                                   [this, callback](const UseCaseResult<PatientListResult>& r) {
                                                       // Counted first, then handed on in the same call. A
                                                       // wait in the event loop that sees the count has
                                                       // therefore also seen the coordinator's handling of
                                                       // the answer finished.
                                                       ++refreshAnswers;
                                                       callback(r);
                                                   });
    }
};

}  // namespace

// Each test gets a newly migrated cache and its own chain of store, data source, use cases,
// validator and coordinator, linked by raw pointers. The fixture owns all of them, so the order in
// which they are built and released matters. The log manager, sync manager, registry and
// GlobalConfig are singletons that live on between tests, and init() puts back the state the tests
// rely on.
class TestPatientCoordinator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadClampsAndShowsLoading();
    void overlappingLoadsApplyOnlyTheNewest();
    void refreshWhoseLocalReadFailedReportsFailure();
    void tableChangeRefreshesTheStoredPage();
    void createValidatesWithTrimmedExternalId();
    void createExistingExternalIdFails();
    void duplicateAsksThenForceCreates();
    void duplicatesAreOnlyPatientsTheUserMaySee();
    void updateChecksPermissionAndLogs();
    void deleteChecksPermissionOfPatientOffPage();
    void deleteReloadsPreviousPageWhenEmpty();
    void shareChecksPermissionOfPatientOffPage();
    void selectPatientReadsWhenNotListed();
    void binderForwardsPagesOnce();
    void pageChangeTellsTheTableOnce_data();
    void pageChangeTellsTheTableOnce();
    void useCasesWithoutDataSourceFail();
    void dataSourcePagePulls();
    void pagePullWaitsOnlyForAPatientListRefresh_data();
    void pagePullWaitsOnlyForAPatientListRefresh();
    void committedChangeReloadsTheListedPage();
    void dataSourceShareOfMissingPatient();

private:
    QStringList logLines() const { return m_lines; }
    // Operation log lines of the running test, added by the connection made in initTestCase() and
    // cleared by init(). Each line has more in front of the message, which is why the checks use
    // endsWith().
    QStringList m_lines;
    // Belongs to the test object and not to a single test, because the log manager is initialized
    // once and keeps writing here throughout the run.
    QTemporaryDir m_logDir;
    // Directory of the current test's cache. It is replaced for each test, so no patient row is
    // carried over.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PatientStore> m_store;
    std::unique_ptr<PatientServiceDataSource> m_source;
    std::unique_ptr<ServicePatientUseCases> m_useCases;
    std::unique_ptr<PatientValidator> m_validator;
    std::unique_ptr<PatientCoordinator> m_coordinator;
    // The handler subscribed to table changes, caught by the subscriber that init() installs.
    // Calling it plays the part of a table change, and the completion passed to it reports whether
    // the refresh was done.
    PatientDataSource::ChangeHandler m_changeHandler;
};

// Runs once before all tests. The log connection is made here and not in init(), since connecting
// again for each test would add every log line several times.
void TestPatientCoordinator::initTestCase()
{
    QVERIFY(utils::UserLogManager::instance().initialize(m_logDir.path(), 1 << 20, 7));
    connect(&utils::UserLogManager::instance(), &utils::UserLogManager::userLogWritten, this,
            [this](const QString&, const QString& line) { m_lines << line; });
}

void TestPatientCoordinator::init()
{
    // The new directory has to exist before the cache is opened in it. If the cache cannot be
    // opened or migrated, the check ends init() with the database's own error text.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY2(cachefixture::openMigratedCache(m_dir->path()), qPrintable(db().lastError()));
    // The registry is given the same user that is signed in below, so that local rows and
    // visibility are looked up for kUser.
    SyncRegistryStore::instance().setContext(kUser, dataVersion());
    // The sync manager is a singleton and one test switches it online for a moment, so the offline
    // state is set anew for each test.
    QuorDBSyncManager::instance().setOnline(false);
    signIn(kUser, false);
    m_lines.clear();
    m_store = std::make_unique<PatientStore>();
    m_source = std::make_unique<PatientServiceDataSource>();
    // Table changes are delivered by the test; focused pulls are not run.
    m_source->setChangeSubscriber(
        [this](QObject*, const QStringList&, PatientDataSource::ChangeHandler handler) { m_changeHandler = handler; });
    m_source->setFocusedPullRequest({});
    m_useCases = std::make_unique<ServicePatientUseCases>(m_source.get());
    // The validator gets its "today" from this function, not from the system clock. With 15 June
    // 2024 as today, a birth date of 2024-06-16 is one day in the future whenever the test runs.
    m_validator = std::make_unique<PatientValidator>([] { return QDate(2024, 6, 15); });
    // Built last, after the change subscriber was replaced, so that the subscription made while
    // the chain is put together ends up in m_changeHandler and not with the real change watcher.
    m_coordinator = std::make_unique<PatientCoordinator>(m_store.get(), m_useCases.get(), m_validator.get());
}

void TestPatientCoordinator::cleanup()
{
    // Released in the reverse order of building, since the coordinator points to the use cases and
    // the store, and the use cases point to the source. The validator may stay: init() replaces it
    // when no coordinator refers to it any more.
    m_coordinator.reset();
    m_useCases.reset();
    m_source.reset();
    m_store.reset();
    // The handler came from the coordinator that has just been destroyed, so it must not be left
    // where a later test could call it.
    m_changeHandler = {};
    // Lets the event loop run briefly while the database is still open, so that work already
    // queued is delivered before the cache is closed under it.
    QTest::qWait(20);
    // The database is closed before m_dir is reset, because resetting the QTemporaryDir removes
    // the cache file from disk.
    db().close();
    SyncRegistryStore::instance().setContext(0, QString());
    m_dir.reset();
}

void TestPatientCoordinator::loadClampsAndShowsLoading()
{
    QList<bool> loadingSeen;
    // Notes the loading flag at each change of the list state. The sequence shows both the order
    // and the number of notifications, which a look at the final state could not.
    connect(m_store.get(), &PatientStore::listStateChanged, this,
            [&] { loadingSeen << m_store->listState().loading; });
    const QString own = stored("OWN-1", kUser);
    // Both numbers are out of range: page -3 becomes 0, and page size 0 becomes the default of 10.
    m_coordinator->loadPatients(-3, 0, QString(), false);
    QCOMPARE(m_store->page(), 0);
    QCOMPARE(m_store->pageSize(), 10);
    // A plain load answers before loadPatients() returns, so both notifications have been seen by
    // now: true when it starts and false when the rows are in.
    QCOMPARE(loadingSeen, (QList<bool>{true, false}));
    QCOMPARE(idsOf(m_store->patients()), QStringList{own});
    QCOMPARE(m_store->totalCount(), 1);
}

void TestPatientCoordinator::overlappingLoadsApplyOnlyTheNewest()
{
    stored("A-1", kUser, "Anna");
    const QString bert = stored("B-1", kUser, "Bert");
    // The fixture's own use cases do not count answers, so this test puts a second set and a
    // second coordinator on the same source and store. m_coordinator stays idle here.
    AnswerCountingUseCases useCases(m_source.get());
    PatientCoordinator coordinator(m_store.get(), &useCases, m_validator.get());
    coordinator.loadPatients(0, 10, QString(), false);  // the list is open
    // A refresh goes to the manual refresh and answers later; a plain load
    // answers at once. The refresh's answer comes last and is dropped.
    coordinator.loadPatients(0, 10, QStringLiteral("Anna"), true);
    coordinator.loadPatients(0, 10, QStringLiteral("Bert"), false);
    // Still zero, so the Anna refresh is really outstanding while the Bert load has already
    // finished. If it had answered earlier, the test would not cover the late answer.
    QCOMPARE(useCases.refreshAnswers, 0);
    QCOMPARE(idsOf(m_store->patients()), QStringList{bert});
    // Waits until the late answer has been delivered. The checks after it mean something only
    // then, since before it the store would hold Bert in any case.
    QVERIFY(QTest::qWaitFor([&] { return useCases.refreshAnswers == 1; }, 5000));
    QCOMPARE(idsOf(m_store->patients()), QStringList{bert});
    QCOMPARE(m_store->keyword(), QStringLiteral("Bert"));
    // The newer load had already ended the loading state, and the dropped answer must not switch
    // it on again.
    QVERIFY(!m_store->listState().loading);
}

void TestPatientCoordinator::refreshWhoseLocalReadFailedReportsFailure()
{
    const QString own = stored("OWN-1", kUser);
    // Although this asks for a refresh, nothing has been loaded yet, so it is answered at once
    // from the local cache. That is why the rows can be compared without waiting. The next refresh
    // takes the slower way through the manual refresh.
    m_coordinator->loadPatients(0, 10, QString(), true);  // first opening
    QCOMPARE(idsOf(m_store->patients()), QStringList{own});
    QVERIFY(db().beginTransaction());  // the local page cannot be read now
    m_coordinator->loadPatients(0, 10, QString(), true);
    // The second refresh answers later through the event loop, so the end of the loading state is
    // the sign that its failure has arrived.
    QVERIFY(QTest::qWaitFor([&] { return !m_store->listState().loading; }, 5000));
    // Rolled back before the comparisons, so that a failing one does not leave the transaction
    // open for cleanup() and the tests after it.
    QVERIFY(db().rollbackTransaction());
    QCOMPARE(m_store->listState().errorMessage, QStringLiteral("Patient data source is unavailable"));
    QCOMPARE(idsOf(m_store->patients()), QStringList{own});  // the old rows stay
}

void TestPatientCoordinator::tableChangeRefreshesTheStoredPage()
{
    // Shows that building the chain in init() was enough to subscribe; no page has to be loaded
    // first.
    QVERIFY(m_changeHandler);
    QList<bool> answers;
    // Plays one table change and records its answer. The answers list grows over the whole test,
    // so each comparison below also contains the earlier answers.
    const auto change = [&] { m_changeHandler([&answers](bool ok) { answers << ok; }); };
    change();  // nothing loaded yet
    // With no page loaded there is nothing to read again, and that counts as success, not as a
    // refusal.
    QCOMPARE(answers, QList<bool>{true});

    m_coordinator->loadPatients(0, 10, QString(), false);
    // Written behind the coordinator's back after the page was loaded empty. The patient reaches
    // the store through the change refresh, which reads the same page, size and keyword again.
    const QString added = stored("NEW-1", kUser);
    change();
    QCOMPARE(answers, (QList<bool>{true, true}));
    QCOMPARE(idsOf(m_store->patients()), QStringList{added});

    // While a user's load runs (a refresh waits for the server), a change
    // refresh is refused.
    m_coordinator->loadPatients(0, 10, QString(), true);
    change();
    // The new answer is false, which tells the caller that this change has not been taken into the
    // list. The user's load goes on undisturbed.
    QCOMPARE(answers, (QList<bool>{true, true, false}));
    // The refresh has to finish inside the test, since cleanup() destroys the coordinator it will
    // answer to.
    QVERIFY(QTest::qWaitFor([&] { return !m_store->listState().loading; }, 5000));
}

void TestPatientCoordinator::createValidatesWithTrimmedExternalId()
{
    QSignalSpy created(m_coordinator.get(), &PatientCoordinator::patientCreated);
    QSignalSpy failed(m_coordinator.get(), &PatientCoordinator::patientOperationFailed);
    // The blanks around the id are part of the test: the id is trimmed before it is checked and
    // stored, so "  P-9  " is stored as "P-9".
    m_coordinator->createPatient(input(QStringLiteral("  P-9  ")));
    // Offline, the create has finished when createPatient() returns, so the signal can be counted
    // without waiting.
    QCOMPARE(created.count(), 1);
    const PatientEntity patient = created.first().first().value<PatientEntity>();
    // Read back from the database, because the entity in the signal alone would not prove what was
    // written.
    QCOMPARE(PatientDao::instance().findById(patient.id()).externalId(), QStringLiteral("P-9"));
    // No page was loaded in this test, yet the new patient stands first in the store and is
    // included in the total.
    QCOMPARE(m_store->patients().first().id(), patient.id());
    QCOMPARE(m_store->totalCount(), 1);
    QVERIFY(m_lines.last().endsWith(QStringLiteral("Created patient \u2014 Success")));

    // The same id with other blanks is the same id.
    m_coordinator->createPatient(input(QStringLiteral("P-9 "), QStringLiteral("Bo")));
    // The second input is named Bo, so the refusal comes from the external id and cannot be mixed
    // up with the duplicate question about equal names.
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toString(), QStringLiteral("Patient external ID already exists"));

    PatientEntity invalid = input(QStringLiteral("P-10"));
    invalid.setBirthDate(QStringLiteral("2024-06-16"));  // after the injected today
    m_coordinator->createPatient(invalid);
    QCOMPARE(failed.last().first().toString(), QStringLiteral("Patient birth date is invalid"));
    // An input refused by validation is logged as a failed create too, not just a write that went
    // wrong.
    QVERIFY(m_lines.last().endsWith(QStringLiteral("Failed to create patient \u2014 Failed")));
}

void TestPatientCoordinator::createExistingExternalIdFails()
{
    // This patient has no visibility row for kUser, and its external id still blocks the create.
    // Unlike the duplicate question, the uniqueness of the id is not limited to patients the user
    // may see.
    stored("P-1", kOther, "Someone");
    QSignalSpy failed(m_coordinator.get(), &PatientCoordinator::patientOperationFailed);
    QSignalSpy duplicates(m_coordinator.get(), &PatientCoordinator::duplicatePatientsDetected);
    m_coordinator->createPatient(input(QStringLiteral("P-1")));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toString(), QStringLiteral("Patient external ID already exists"));
    // The id check decides first and ends the create, so the user is not asked about duplicates as
    // well.
    QCOMPARE(duplicates.count(), 0);
    // Says that there is exactly one log line. value(0) yields an empty string for an empty list,
    // so with no line at all the comparison fails cleanly instead of reading past the end.
    QCOMPARE(m_lines, QStringList{m_lines.value(0)});
    QVERIFY(m_lines.value(0).endsWith(QStringLiteral("Failed to create patient \u2014 Failed")));
}

void TestPatientCoordinator::duplicateAsksThenForceCreates()
{
    const QString first = stored("D-1", kUser);
    QSignalSpy duplicates(m_coordinator.get(), &PatientCoordinator::duplicatePatientsDetected);
    QSignalSpy created(m_coordinator.get(), &PatientCoordinator::patientCreated);
    // A free external id gets past the uniqueness check, which leaves the equal names and birth
    // date to raise the question.
    PatientEntity again = input(QStringLiteral("D-2"));
    again.setFirstName(QStringLiteral("  Ada "));  // same names after trimming
    m_coordinator->createPatient(again);
    QCOMPARE(duplicates.count(), 1);
    // The first argument of the signal is the list of patients already stored, and the second is
    // the one waiting to be created, so a dialog can show both.
    QCOMPARE(idsOf(duplicates.first().at(0).value<QList<PatientEntity>>()), QStringList{first});
    QCOMPARE(duplicates.first().at(1).value<PatientEntity>().externalId(), QStringLiteral("D-2"));
    QCOMPARE(created.count(), 0);
    // The question is asked before anything is written: there is still one row and no log line. If
    // the user says no, there is nothing to undo.
    QCOMPARE(cachefixture::rowCount(QStringLiteral("patients")), 1);
    QVERIFY(m_lines.isEmpty());

    // The user's "create anyway": the same input with the second argument set skips the duplicate
    // question. The external id D-2 is still free, as the first attempt wrote nothing.
    m_coordinator->createPatient(again, true);
    QCOMPARE(created.count(), 1);
    QCOMPARE(cachefixture::rowCount(QStringLiteral("patients")), 2);
}

void TestPatientCoordinator::duplicatesAreOnlyPatientsTheUserMaySee()
{
    // Both patients match the input below in names and birth date and belong to kOther. The sole
    // difference is the visibility row that the second one gets.
    const QString hidden = stored("H-1", kOther);
    const QString shown = stored("S-1", kOther);
    QVERIFY(PatientDao::instance().upsertVisibility(shown, kUser, 1));
    QSignalSpy duplicates(m_coordinator.get(), &PatientCoordinator::duplicatePatientsDetected);
    m_coordinator->createPatient(input(QStringLiteral("N-1")));
    QCOMPARE(duplicates.count(), 1);
    // Just the visible patient is offered. Naming the hidden one would tell kUser about a patient
    // that the list does not show.
    QCOMPARE(idsOf(duplicates.first().at(0).value<QList<PatientEntity>>()), QStringList{shown});

    // With nobody visible there is nothing to show, and the create goes on.
    QVERIFY(PatientDao::instance().applyVisibilityBatch(kUser, 2));
    QSignalSpy created(m_coordinator.get(), &PatientCoordinator::patientCreated);
    // The same external id can be used again because the first attempt stopped at the question and
    // stored nothing.
    m_coordinator->createPatient(input(QStringLiteral("N-1")));
    QCOMPARE(duplicates.count(), 1);
    QCOMPARE(created.count(), 1);
    Q_UNUSED(hidden);
}

void TestPatientCoordinator::updateChecksPermissionAndLogs()
{
    // Created by kOther and not by the signed-in doctor, so kUser may not change it.
    const QString other = stored("O-1", kOther);
    QSignalSpy failed(m_coordinator.get(), &PatientCoordinator::patientOperationFailed);
    QSignalSpy updated(m_coordinator.get(), &PatientCoordinator::patientUpdated);
    // The DAO reads a row whoever is signed in, so the test can prepare an edit that the user
    // could not have started. The refusal has to come from the coordinator.
    PatientEntity change = PatientDao::instance().findById(other);
    change.setNotes(QStringLiteral("mine now"));
    m_coordinator->updatePatient(change);
    QCOMPARE(failed.last().first().toString(), QStringLiteral("Patient operation is unavailable"));
    QVERIFY(m_lines.last().endsWith(QStringLiteral("Failed to update patient information \u2014 Failed")));

    const QString own = stored("U-1", kUser);
    PatientEntity edit = PatientDao::instance().findById(own);
    // An update trims the external id as a create does: " U-2 " is stored as "U-2".
    edit.setExternalId(QStringLiteral(" U-2 "));
    m_coordinator->updatePatient(edit);
    QCOMPARE(updated.count(), 1);
    QCOMPARE(PatientDao::instance().findById(own).externalId(), QStringLiteral("U-2"));
    QVERIFY(m_lines.last().endsWith(QStringLiteral("Updated patient information \u2014 Success")));

    // To another patient's external id: refused by the validator.
    edit.setExternalId(QStringLiteral("O-1"));
    m_coordinator->updatePatient(edit);
    // O-1 belongs to the other user's patient, so an update meets the same uniqueness rule as a
    // create, whatever the user may see.
    QCOMPARE(failed.last().first().toString(), QStringLiteral("Patient external ID already exists"));
}

void TestPatientCoordinator::deleteChecksPermissionOfPatientOffPage()
{
    const QString other = stored("O-1", kOther);
    // Makes the patient visible to kUser. Being allowed to see a patient does not include being
    // allowed to delete it, so the refusal below is about the creator and not about visibility.
    QVERIFY(PatientDao::instance().upsertVisibility(other, kUser, 1));
    const QString own = stored("M-1", kUser);
    QSignalSpy failed(m_coordinator.get(), &PatientCoordinator::patientOperationFailed);
    QSignalSpy deleted(m_coordinator.get(), &PatientCoordinator::patientDeleted);
    // No page is loaded: neither patient is listed.
    m_coordinator->deletePatient(other);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toString(), QStringLiteral("Patient operation is unavailable"));
    // The refusal must come before the write, so the stored row is read again to see that it was
    // not marked as deleted.
    QVERIFY(!PatientDao::instance().findById(other).isDeleted());
    QVERIFY(m_lines.last().endsWith(
        QStringLiteral("Failed to delete patient [Patient ID: %1] \u2014 Failed").arg(other)));

    // The user's own patient can be deleted without being listed: the coordinator has to find out
    // the creator by reading the patient, not from the loaded page.
    m_coordinator->deletePatient(own);
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(deleted.first().first().toString(), own);
    QVERIFY(m_lines.last().endsWith(QStringLiteral("Deleted patient [Patient ID: %1] \u2014 Success").arg(own)));

    // An id nobody stores: the read's failure, logged as a failed delete.
    m_coordinator->deletePatient(QStringLiteral("missing"));
    QCOMPARE(failed.last().first().toString(), QStringLiteral("Patient not found"));
    QVERIFY(m_lines.last().endsWith(
        QStringLiteral("Failed to delete patient [Patient ID: missing] \u2014 Failed")));

    // An administrator may delete the other user's patient.
    signIn(kUser, true);
    m_coordinator->deletePatient(other);
    // The spy counts over the whole test: the user's own patient first, and now the other one. The
    // uid is the same as in the refusal above, so the administrator role made the difference.
    QCOMPARE(deleted.count(), 2);
}

void TestPatientCoordinator::deleteReloadsPreviousPageWhenEmpty()
{
    // Stores R-00 to R-20, each with its own second in the activity time, so the order of the list
    // is fixed. With ten rows a page, 21 patients fill pages 0 and 1 and leave one on page 2.
    for (int i = 0; i < 21; ++i)
        QVERIFY(!stored(QStringLiteral("R-%1").arg(i, 2, 10, QLatin1Char('0')), kUser, "Ada",
                        QStringLiteral("2024-01-01T00:00:%1.000Z").arg(i, 2, 10, QLatin1Char('0')))
                     .isEmpty());
    m_coordinator->loadPatients(2, 10, QString(), false);
    QCOMPARE(m_store->patients().size(), 1);
    // Deletes the single patient of page 2. The 20 left fill two pages, so page 2 no longer exists
    // and the coordinator has to go back to page 1 instead of showing an empty list.
    m_coordinator->deletePatient(m_store->patients().first().id());
    QCOMPARE(m_store->page(), 1);
    QCOMPARE(m_store->patients().size(), 10);
    QCOMPARE(m_store->totalCount(), 20);
}

void TestPatientCoordinator::shareChecksPermissionOfPatientOffPage()
{
    const QString other = stored("O-1", kOther);
    const QString own = stored("M-1", kUser);
    QSignalSpy failed(m_coordinator.get(), &PatientCoordinator::patientOperationFailed);
    QSignalSpy toggled(m_coordinator.get(), &PatientCoordinator::patientShareToggled);
    m_coordinator->toggleShare(other);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toString(), QStringLiteral("Patient operation is unavailable"));
    // A refused share writes no log line, in contrast to a refused update or delete, which are
    // logged as failed.
    QVERIFY(m_lines.isEmpty());
    QVERIFY(!PatientDao::instance().findById(other).isShared());

    // Taken before sharing, since sharing also moves the time of the last activity. stored() set
    // it to the start of 2024, so a new time is sure to differ.
    const QString before = PatientDao::instance().findById(own).lastActivityAt();
    m_coordinator->toggleShare(own);
    QCOMPARE(toggled.count(), 1);
    // The signal carries the patient as it is after the change. The row is read as well, to show
    // that the two agree.
    const PatientEntity shared = toggled.first().first().value<PatientEntity>();
    QVERIFY(shared.isShared());
    QVERIFY(PatientDao::instance().findById(own).isShared());
    QVERIFY(shared.lastActivityAt() != before);
    QVERIFY(m_lines.last().endsWith(QStringLiteral("Shared examination \u2014 Success")));
    // The same call switches sharing off again, and the log text follows the new state, not the
    // name of the action.
    m_coordinator->toggleShare(own);
    QVERIFY(m_lines.last().endsWith(QStringLiteral("Stopped sharing examination \u2014 Success")));
}

void TestPatientCoordinator::selectPatientReadsWhenNotListed()
{
    const QString own = stored("M-1", kUser);
    QSignalSpy selected(m_store.get(), &PatientStore::selectedPatientChanged);
    QSignalSpy failed(m_coordinator.get(), &PatientCoordinator::patientOperationFailed);
    // The list is empty, so the patient has to be read from the cache before it can be selected.
    m_coordinator->selectPatient(own);
    QCOMPARE(m_store->selectedPatient().id(), own);
    // One notification for one selection, even though the patient had to be fetched first.
    QCOMPARE(selected.count(), 1);
    m_coordinator->selectPatient(QStringLiteral("missing"));
    QCOMPARE(failed.count(), 1);
    // Selecting an id that is not stored is reported as a failure with the text of the read.
    QCOMPARE(failed.first().first().toString(), QStringLiteral("Patient not found"));
}

void TestPatientCoordinator::binderForwardsPagesOnce()
{
    // Twelve patients give a full page 0 and two rows on page 1, so the size of the dialog's list
    // shows which page arrived.
    for (int i = 0; i < 12; ++i)
        QVERIFY(!stored(QStringLiteral("B-%1").arg(i), kUser).isEmpty());
    auto* dialog = new LayeredPatientListDialog;
    PatientListBinder binder(dialog, m_store.get(), m_coordinator.get());
    binder.bind();
    // Binding twice must not connect twice. Otherwise the single request below would load twice
    // and give four state changes instead of two.
    binder.bind();
    QSignalSpy states(m_store.get(), &PatientStore::listStateChanged);
    // Emits the dialog's signal directly, which tests the binder's connections without the paging
    // buttons.
    emit dialog->pageRequested(1, 10, QString());
    QCOMPARE(m_store->page(), 1);
    QCOMPARE(states.count(), 2);  // one load: loading, then loaded
    QCOMPARE(dialog->patients().size(), 2);
    QCOMPARE(dialog->totalCount(), 12);
    QCOMPARE(dialog->currentPage(), 1);
    binder.unbind();
    // After unbind() a request from the dialog goes nowhere, so the store stays on page 1.
    emit dialog->pageRequested(0, 10, QString());
    QCOMPARE(m_store->page(), 1);
    delete dialog;
}

// Each row names the control used, the page shown before and the page wanted. The targets are
// pages 1 and 2, both full, so the test can expect ten rows each time.
void TestPatientCoordinator::pageChangeTellsTheTableOnce_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("next") << "nextPageButton" << 0 << 1;
    QTest::newRow("previous") << "prevPageButton" << 2 << 1;
    QTest::newRow("page selector") << "pageComboBox" << 0 << 2;
}

void TestPatientCoordinator::pageChangeTellsTheTableOnce()
{
    QFETCH(QString, control);
    QFETCH(int, from);
    QFETCH(int, to);
    // Four pages, the last one short; newest activity first.
    for (int i = 0; i < 35; ++i) {
        // The time falls as the number rises: T-00 gets 08:35 and T-34 gets 08:01. Sorted by
        // newest activity first, the patients therefore come out in the order of their numbers,
        // and page 1 is T-10 to T-19.
        const QString activity = QDateTime(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC)
                                     .addSecs(qint64(35 - i) * 60)
                                     .toString(Qt::ISODateWithMs);
        QVERIFY(!stored(QStringLiteral("T-%1").arg(i, 2, 10, QLatin1Char('0')), kUser, QStringLiteral("Ada"), activity)
                     .isEmpty());
    }
    auto* dialog = new LayeredPatientListDialog;
    PatientListBinder binder(dialog, m_store.get(), m_coordinator.get());
    binder.bind();
    // Shows the starting page through the coordinator, and the binder passes it to the dialog. The
    // counters are connected after this, so they see the page change alone.
    m_coordinator->loadPatients(from, dialog->pageSize(), QString(), false);
    QCOMPARE(dialog->currentPage(), from);

    // Everything the table's model tells its view: rows taken down or put
    // up, cells changed.
    int notices = 0;
    QAbstractItemModel* rows = dialog->model();
    const auto notice = [&notices] { ++notices; };
    // All five signals share one counter, so it does not matter by which of them the model reports
    // the new page, just how often it reports.
    connect(rows, &QAbstractItemModel::rowsInserted, dialog, notice);
    connect(rows, &QAbstractItemModel::rowsRemoved, dialog, notice);
    connect(rows, &QAbstractItemModel::dataChanged, dialog, notice);
    connect(rows, &QAbstractItemModel::modelReset, dialog, notice);
    connect(rows, &QAbstractItemModel::layoutChanged, dialog, notice);
    QSignalSpy states(m_store.get(), &PatientStore::listStateChanged);

    // The page selector is changed by its index, the buttons by a real mouse click. Both ways must
    // end in the same single load.
    if (control == QLatin1String("pageComboBox"))
        dialog->findChild<QComboBox*>(control)->setCurrentIndex(to);
    else
        QTest::mouseClick(dialog->findChild<QPushButton*>(control), Qt::LeftButton);

    // One load (loading, then loaded), and the new page told to the table
    // once, with its rows in the list's order.
    QCOMPARE(states.count(), 2);
    QCOMPARE(dialog->currentPage(), to);
    // Clearing the table and filling it again would give at least two notices, one for removed
    // rows and one for inserted ones. Replacing the contents in one step keeps the view from
    // working through a state in between.
    QCOMPARE(notices, 1);
    QStringList expected;
    for (int i = to * 10; i < to * 10 + 10; ++i)
        expected << QStringLiteral("T-%1").arg(i, 2, 10, QLatin1Char('0'));
    QStringList shown;
    for (int row = 0; row < rows->rowCount(); ++row)
        shown << rows->index(row, 0).data().toString();
    QCOMPARE(shown, expected);
    QStringList listed;
    // The dialog's patient list must have the same order as the table's rows; otherwise a row
    // would show one patient and stand for another.
    for (const PatientEntity& patient : dialog->patients())
        listed << patient.externalId();
    QCOMPARE(listed, expected);
    delete dialog;
}

void TestPatientCoordinator::useCasesWithoutDataSourceFail()
{
    ServicePatientUseCases bare(nullptr);
    QString error;
    // Without a data source the callback is still called, and at once, so a caller waiting for an
    // answer does not hang. A failed check inside the lambda leaves just the lambda; the error
    // text then stays empty and the comparison after it fails.
    bare.deletePatient(QStringLiteral("x"), [&](const UseCaseVoidResult& result) {
        QVERIFY(!result.success);
        error = result.errorMessage;
    });
    QCOMPARE(error, QStringLiteral("Patient data source is unavailable"));
    // The two lookups have no way to report an error, so they answer with an empty entity and an
    // empty list.
    QCOMPARE(bare.findByExternalId(QStringLiteral("x")).id(), QString());
    QVERIFY(bare.findDuplicates("a", "b", "c").isEmpty());
}

void TestPatientCoordinator::dataSourcePagePulls()
{
    // A source of its own, because the fixture's source was given an empty pull request and would
    // show none of the pulls.
    PatientServiceDataSource source;
    QStringList keys;
    source.setChangeSubscriber([](QObject*, const QStringList&, PatientDataSource::ChangeHandler) {});
    // Records the request and never runs the work handed over. The test is about when a pull is
    // asked for and under which key.
    source.setFocusedPullRequest([&keys](QObject*, const QString& key, const QStringList& tables,
                                         std::function<void(PatientDataSource::Completion)>, bool immediate) {
        QCOMPARE(tables, QStringList{QStringLiteral("patients")});
        QVERIFY(!immediate);
        keys << key;
    });
    QObject owner;
    source.subscribeChanges(&owner, {});
    int answers = 0;
    const auto count = [&answers](bool, const QList<PatientEntity>&, int) { ++answers; };
    // The same page is asked for twice and gives two requests with the same key. The source does
    // not hold back the repeat.
    source.loadPatientPage(0, 10, QString(), count);
    source.loadPatientPage(0, 10, QString(), count);
    source.loadPatientPage(-1, 10, QString(), count);  // read locally, no pull
    source.loadPatientPage(0, 0, QString(), count);
    // All four loads were answered before the call returned, including the two with an unusable
    // page or size.
    QCOMPARE(answers, 4);
    // The key is a JSON array of table, page, page size and keyword, so requests for the same page
    // can be recognised by equal text. Page -1 and page size 0 left no key.
    QCOMPARE(keys, (QStringList{R"(["patients",0,10,""])", R"(["patients",0,10,""])"}));
    QVERIFY(source.isPageLoaded());

    // Another owner: the next refresh reads like a first opening (at once).
    QObject other;
    // Subscribing for a new owner clears the loaded mark that the first owner's loads had set, so
    // a newly opened list does not wait for a manual refresh.
    source.subscribeChanges(&other, {});
    QVERIFY(!source.isPageLoaded());
    bool answered = false;
    source.refreshPatientPage(0, 10, QString(), [&answered](bool ok, const QList<PatientEntity>&, int) {
        answered = ok;
    });
    QVERIFY(answered);
    QVERIFY(source.isPageLoaded());
}

void TestPatientCoordinator::pagePullWaitsOnlyForAPatientListRefresh_data()
{
    QTest::addColumn<bool>("examRefresh");
    QTest::addColumn<bool>("listRefresh");
    QTest::addColumn<bool>("skipped");
    QTest::newRow("patient list refresh running") << false << true << true;
    QTest::newRow("one patient's exams refreshing") << true << false << false;
}

void TestPatientCoordinator::pagePullWaitsOnlyForAPatientListRefresh()
{
    // A manual refresh of the patient list reads the pages the pull would
    // read, so the pull steps aside; a refresh of one patient's exams reads
    // no list page and holds nothing up.
    QFETCH(bool, examRefresh);
    QFETCH(bool, listRefresh);
    QFETCH(bool, skipped);
    PatientServiceDataSource source;
    // Takes the work that the source wants to run as a pull, so the test can start it at a chosen
    // moment, after a refresh has begun.
    std::function<void(PatientDataSource::Completion)> pull;
    source.setChangeSubscriber([](QObject*, const QStringList&, PatientDataSource::ChangeHandler) {});
    source.setFocusedPullRequest([&pull](QObject*, const QString&, const QStringList&,
                                         std::function<void(PatientDataSource::Completion)> work,
                                         bool) { pull = std::move(work); });
    QObject owner;
    source.subscribeChanges(&owner, {});
    // The load is needed just for its side effect of handing over the pull; its rows are ignored.
    source.loadPatientPage(0, 10, QString(), [](bool, const QList<PatientEntity>&, int) {});
    QVERIFY(pull);

    // Shared with the callbacks, which may answer after a failed check.
    const auto refreshesAnswered = std::make_shared<int>(0);
    const auto answered = [refreshesAnswered](bool) { ++*refreshesAnswered; };
    if (examRefresh)
        ManualRefreshController::instance().refreshExam(QStringLiteral("no-such-patient"), answered);
    if (listRefresh)
        ManualRefreshController::instance().refreshPatients(0, 10, QString(), answered);

    // Online, a pull that goes ahead asks the server (which this test has
    // not) and does not answer at once; one that steps aside answers false
    // at once.
    QuorDBSyncManager::instance().setOnline(true);
    // Kept in shared memory because a pull that goes ahead may answer after this function has
    // returned.
    const auto answers = std::make_shared<QList<bool>>();
    pull([answers](bool ok) { answers->append(ok); });
    // Set back immediately, before any check that could return early and leave the singleton
    // online for the following tests.
    QuorDBSyncManager::instance().setOnline(false);
    // A copy made before the event loop runs again. An answer that comes later is added to the
    // shared list but does not change what counts as answered at once.
    const QList<bool> atOnce = *answers;
    // The refresh must have ended before the next test, since the refresh controller is shared and
    // a running refresh would influence that test's pull.
    QTRY_COMPARE_WITH_TIMEOUT(*refreshesAnswered, 1, 10000);
    QCOMPARE(atOnce, skipped ? QList<bool>{false} : QList<bool>{});
}

void TestPatientCoordinator::committedChangeReloadsTheListedPage()
{
    // The real change subscription: after a commit moved the patients
    // change clock, the coordinator reads its page again.
    PatientServiceDataSource source;
    // The change subscriber is left as it is, in contrast to init(), since it is what this test is
    // about. Just the pull is switched off.
    source.setFocusedPullRequest({});
    ServicePatientUseCases useCases(&source);
    PatientStore store;
    PatientCoordinator coordinator(&store, &useCases, m_validator.get());
    coordinator.loadPatients(0, 10, QString(), false);
    QCOMPARE(store.patients().size(), 0);
    // Nobody calls a handler here: the commit alone has to lead to the reload, which is why the
    // test waits.
    const QString added = stored("W-1", kUser);
    QVERIFY(QTest::qWaitFor([&] { return store.patients().size() == 1; }, 5000));
    QCOMPARE(store.patients().first().id(), added);
    // A visibility change alone counts too: another's patient appears.
    const QString other = stored("W-2", kOther);
    QVERIFY(QTest::qWaitFor([&] { return store.totalCount() == 1; }, 5000));
    QVERIFY(PatientDao::instance().upsertVisibility(other, kUser, 1));
    // The total is now two: the user's own W-1 and W-2, which became visible without any change to
    // its patient row.
    QVERIFY(QTest::qWaitFor([&] { return store.totalCount() == 2; }, 5000));
}

void TestPatientCoordinator::dataSourceShareOfMissingPatient()
{
    // Starts as true so that the test also fails if the callback is never called.
    bool ok = true;
    QString error;
    // Calls the source directly, so no permission check of the coordinator comes first and the
    // error text is the source's own.
    m_source->toggleShare(QStringLiteral("missing"), [&](bool done, const QString& text, const PatientEntity&) {
        ok = done;
        error = text;
    });
    QVERIFY(!ok);
    QCOMPARE(error, QStringLiteral("Patient not found"));
}

TESSARA_TEST_MAIN(TestPatientCoordinator)
#include "test_patient_coordinator.moc"
