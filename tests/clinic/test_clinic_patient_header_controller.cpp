// The workspace header over the real composition root (the patient module
// behind the edit and share buttons), a real migrated cache and the real
// exam coordinator and use cases for the TBUT data.

#include "database/ClinicalFixture.h"

#include "app/AppDialog.h"
#include "app/AppSettings.h"
#include "app/GlobalConfig.h"
#include "app/ModuleRoot.h"
#include "database/ExamItemDao.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicEditableLabel.h"
#include "modules/clinic/ClinicPatientHeaderController.h"
#include "modules/clinic/ExamStore.h"
#include "modules/exam/ExamCoordinator.h"
#include "modules/exam/ExamServiceDataSource.h"
#include "modules/exam/FavoriteDataSource.h"
#include "modules/exam/ServiceExamUseCases.h"
#include "modules/patient/PatientModuleHost.h"
#include "sync/QuorDBSyncManager.h"

#include "support/ManualClock.h"
#include "support/MessageBoxScript.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace clinicalfixture;

namespace {

// Stands in for the favourites service: it finds nothing, refuses changes and calls back with an
// empty list before fetchFavorites returns, so it adds no waiting to the tests.
class NoFavorites : public FavoriteDataSource
{
public:
    FavoriteEntity findFavoriteByExam(const QString&) override { return FavoriteEntity(); }
    void fetchFavorites(std::function<void(const QList<FavoriteEntity>&)> callback) override { callback({}); }
    bool addFavorite(const QString&, const QString&, const QString&, const QString&) override { return false; }
    bool removeFavorite(const QString&) override { return false; }
};

// Reads the patient back from the cache, so a check sees what was saved and not an entity held by
// the test.
PatientEntity storedPatient(const QString& id)
{
    return PatientDao::instance().findById(id);
}

}  // namespace

class TestClinicPatientHeaderController : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void headerPageFollowsQuickCapture();
    void setPatientFillsTheHeader();
    void editAndShareNeedAPatient();
    void ageAndGenderTexts_data();
    void ageAndGenderTexts();
    void sessionStateChangeOfTheSamePatientRefills();
    void tbutAvailability();

private:
    // Gives null if the port is not a PatientModuleHost. initTestCase checks this once, and the
    // later calls rely on it.
    PatientModuleHost* patients() const { return dynamic_cast<PatientModuleHost*>(m_root->patientHostPort()); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ModuleRoot> m_root;
    std::unique_ptr<ExamServiceDataSource> m_source;
    std::unique_ptr<NoFavorites> m_favorites;
    std::unique_ptr<ServiceExamUseCases> m_useCases;
    std::unique_ptr<ExamStore> m_examStore;
    std::unique_ptr<ExamCoordinator> m_coordinator;
    std::unique_ptr<CaptureStore> m_captureStore;
    std::unique_ptr<QWidget> m_header;
    ClinicPatientHeaderWidgets m_widgets;
    // Not owned through this pointer. init() creates a new controller for each test, so a pointer
    // kept from an earlier test must not be used.
    ClinicPatientHeaderController* m_controller = nullptr;
};

void TestClinicPatientHeaderController::initTestCase()
{
    // The directory comes first because the cache file is created inside it, and the cache is
    // opened before the module root is built on top of it.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY2(cachefixture::openMigratedCache(m_dir->path()), qPrintable(db().lastError()));
    setContext();
    UserAccount account;
    account.account = QStringLiteral("doc");
    // Makes this user the owner in the tests. A patient whose creator is kOwner + 1 then counts as
    // someone else's.
    account.uid = qint32(kOwner);
    GlobalConfig::instance().setCurrentUserAccount(account);
    quordb::QuorDBSyncManager::instance().setOnline(false);
    m_root = std::make_unique<ModuleRoot>();
    m_root->initialize();
    QVERIFY(patients());
    // Shows the dialog and returns at once instead of running a modal loop. A click on the edit
    // button would otherwise block the test, which has to go on and look for the open dialog.
    patients()->setModalRunner([](AppDialog* dialog) {
        dialog->show();
        return 0;
    });
}

// Takes things down in reverse order: the modules first, then the database, and the directory
// last. Its destructor deletes the files, which can fail on some platforms while the database is
// still open.
void TestClinicPatientHeaderController::cleanupTestCase()
{
    m_root.reset();
    db().close();
    m_dir.reset();
}

// Runs before each test function and each data row, so a test starts with a new header, controller
// and stores. The cache and the module root are shared, which is why the tests create patients
// under different numbers.
void TestClinicPatientHeaderController::init()
{
    m_source = std::make_unique<ExamServiceDataSource>();
    m_favorites = std::make_unique<NoFavorites>();
    // Takes plain pointers to the two sources, so these are created earlier and released later
    // than the use cases.
    m_useCases = std::make_unique<ServiceExamUseCases>(m_source.get(), m_favorites.get());
    m_examStore = std::make_unique<ExamStore>();
    m_coordinator = std::make_unique<ExamCoordinator>(m_examStore.get(), m_useCases.get());
    m_captureStore = std::make_unique<CaptureStore>();

    m_header = std::make_unique<QWidget>();
    m_widgets = ClinicPatientHeaderWidgets();
    m_widgets.patientInfoStack = new QStackedWidget(m_header.get());
    // The pages are created without a parent; addWidget hands them to the stack, which then owns
    // them.
    m_widgets.unassignedPatientPage = new QWidget;
    m_widgets.assignedPatientPage = new QWidget;
    m_widgets.patientInfoStack->addWidget(m_widgets.assignedPatientPage);
    m_widgets.patientInfoStack->addWidget(m_widgets.unassignedPatientPage);
    // A stacked widget shows the first page added, here the patient page. Starting from the other
    // page means the first check in headerPageFollowsQuickCapture can pass only if attach()
    // switches the page.
    m_widgets.patientInfoStack->setCurrentWidget(m_widgets.unassignedPatientPage);
    QWidget* page = m_widgets.assignedPatientPage;
    m_widgets.nameWidget = new QWidget(page);
    m_widgets.labelName = new ClinicEditableLabel(m_widgets.nameWidget);
    m_widgets.labelAge = new QLabel(page);
    m_widgets.labelGender = new QLabel(page);
    m_widgets.labelId = new QLabel(page);
    m_widgets.btnShared = new QPushButton(page);
    m_widgets.btnEditPatient = new QPushButton(page);
    m_widgets.btnEducation = new QPushButton(page);
    m_controller = new ClinicPatientHeaderController(m_widgets, m_captureStore.get(), m_coordinator.get(),
                                                     m_header.get());
    // isVisible() is true only when the parents are shown too, so the visibility checks on the
    // share and education buttons would fail with a hidden header.
    m_header->show();
}

// The header goes before the coordinator and the capture store, because its controller was given
// pointers to both.
void TestClinicPatientHeaderController::cleanup()
{
    if (LayeredPatientProfileDialog* dialog = patients()->profileDialog())
        reinterpret_cast<QWidget*>(dialog)->close();
    // Deletions requested with deleteLater() normally wait for an event loop. This carries them
    // out now, while the objects of the test still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_header.reset();
    m_coordinator.reset();
    m_examStore.reset();
    m_useCases.reset();
    m_favorites.reset();
    m_source.reset();
    m_captureStore.reset();
    // The session patient lives in a singleton, so one left behind would reach the next test.
    GlobalConfig::instance().setCurrentPatientInfo(PatientEntity());
}

void TestClinicPatientHeaderController::headerPageFollowsQuickCapture()
{
    QStackedWidget* stack = m_widgets.patientInfoStack;
    m_controller->attach();
    // No session: the patient page.
    QCOMPARE(stack->currentWidget(), m_widgets.assignedPatientPage);

    // A default launch context names no patient, which makes this a quick capture. The page is
    // checked after the explicit update call.
    m_captureStore->startSession(CaptureLaunchContext(), QStringLiteral("capture-1"));
    m_controller->updateHeaderPage();
    QCOMPARE(stack->currentWidget(), m_widgets.unassignedPatientPage);

    // setPatient switches the page by itself, with no call to updateHeaderPage(). The capture
    // session is still running, so a known patient outweighs the quick capture.
    m_controller->setPatient(storedPatient(createPatient(QStringLiteral("HDR-1"))));
    QCOMPARE(stack->currentWidget(), m_widgets.assignedPatientPage);

    m_controller->setPatient(PatientEntity());
    QCOMPARE(stack->currentWidget(), m_widgets.unassignedPatientPage);
    // Ends the quick capture while the header still has no patient, so the return to the patient
    // page comes from the launch context alone.
    m_captureStore->clearLaunchContext();
    m_controller->updateHeaderPage();
    QCOMPARE(stack->currentWidget(), m_widgets.assignedPatientPage);

    // A session for a patient is never a quick capture.
    CaptureLaunchContext forPatient;
    // The header has no patient at this point either, so it is the launch kind that keeps the
    // patient page.
    forPatient.kind = CaptureLaunchKind::PatientLiveStream;
    m_captureStore->startSession(forPatient, QStringLiteral("capture-2"));
    m_controller->updateHeaderPage();
    QCOMPARE(stack->currentWidget(), m_widgets.assignedPatientPage);
}

void TestClinicPatientHeaderController::setPatientFillsTheHeader()
{
    m_controller->attach();
    PatientEntity patient = clinicalfixture::patient(QStringLiteral("HDR-2"), QStringLiteral("Ann"),
                                                     QStringLiteral("Lee"));
    patient.setGender(QStringLiteral("female"));
    const QDate today = QDate::currentDate();
    // The fortieth birthday is tomorrow, so the age is still 39. If today were 2025-06-14, the
    // birth date would be 1985-06-15; subtracting the years alone would give 40.
    patient.setBirthDate(today.addYears(-40).addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
    QVERIFY(PatientDao::instance().createWithSync(patient));
    m_controller->setPatient(patient);
    QCOMPARE(m_widgets.labelName->text(), QStringLiteral("Ann Lee"));
    QVERIFY(!m_widgets.labelName->isEditable());
    QCOMPARE(m_widgets.labelAge->text(), QStringLiteral("39"));
    QCOMPARE(m_widgets.labelGender->text(), QStringLiteral("Female"));
    QCOMPARE(m_widgets.labelId->text(), QStringLiteral("HDR-2"));
    QVERIFY(m_widgets.btnEditPatient->isEnabled());
    QVERIFY(m_widgets.btnShared->isVisible());
    QVERIFY(m_widgets.btnShared->isEnabled());
    QVERIFY(m_widgets.btnEducation->isVisible());
    QCOMPARE(m_controller->currentPatient().id(), patient.id());

    // Another user's patient: readable, not changeable.
    patient.setCreatedById(kOwner + 1);
    patient.setGender(QStringLiteral("other"));
    // Without a first name the text is expected to be the last name alone, with no blank in front.
    patient.setFirstName(QString());
    // A date that cannot be read leaves the age empty rather than showing 0.
    patient.setBirthDate(QStringLiteral("not a date"));
    m_controller->setPatient(patient);
    QCOMPARE(m_widgets.labelName->text(), QStringLiteral("Lee"));
    QCOMPARE(m_widgets.labelAge->text(), QString());
    QCOMPARE(m_widgets.labelGender->text(), QStringLiteral("Not Specified"));
    QVERIFY(!m_widgets.btnEditPatient->isEnabled());
    QVERIFY(!m_widgets.btnShared->isEnabled());

    // Shared with this user by another: the share-from icon in full colour
    // on the disabled button.
    patient.setIsShared(true);
    m_controller->setPatient(patient);
    QVERIFY(m_widgets.btnShared->isVisible());
    QVERIFY(!m_widgets.btnShared->isEnabled());
    const QImage shareFrom =
        QIcon(QStringLiteral(":/images/icon_share_from.png")).pixmap(QSize(24, 24)).toImage();
    // Guards the comparisons below: if the resource were missing, two null images would be equal
    // and the check would pass without an icon.
    QVERIFY(!shareFrom.isNull());
    const QIcon shown = m_widgets.btnShared->icon();
    // Qt derives a greyed picture for the disabled state when an icon has none of its own.
    // Equality with the plain image shows that the disabled state does not use such a picture.
    QCOMPARE(shown.pixmap(QSize(24, 24), QIcon::Disabled).toImage(), shareFrom);
    QCOMPARE(shown.pixmap(QSize(24, 24), QIcon::Normal).toImage(), shareFrom);

    // With no session running the patient page stays in front, so the two buttons are invisible
    // because they are hidden themselves and not because their page is.
    m_controller->setPatient(PatientEntity());
    QVERIFY(!m_widgets.btnShared->isVisible());
    QVERIFY(!m_widgets.btnEducation->isVisible());
    QVERIFY(!m_widgets.btnEditPatient->isEnabled());
}

void TestClinicPatientHeaderController::ageAndGenderTexts_data()
{
    QTest::addColumn<QString>("birthDate");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("gender");
    QTest::addColumn<QString>("genderText");
    // The year difference is 25, but the birthday is still a day away, so one year is taken off
    // and 24 remains.
    QTest::newRow("day before the birthday") << "2000-06-15" << QDate(2025, 6, 14) << "24" << "male" << "Male";
    // On the birthday itself the year already counts: 25. The gender in capitals is not
    // recognised, while the next row accepts a capital first letter.
    QTest::newRow("on the birthday") << "2000-06-15" << QDate(2025, 6, 15) << "25" << "MALE" << "Not Specified";
    QTest::newRow("day after the birthday") << "2000-06-15" << QDate(2025, 6, 16) << "25" << "Female" << "Female";
    QTest::newRow("a year and a day after") << "2000-06-15" << QDate(2026, 6, 16) << "26" << "female" << "Female";
    // This order of day, month and year is not accepted, so the age stays empty even though a
    // person could read the date.
    QTest::newRow("day first with dots") << "15.06.2000" << QDate(2025, 6, 16) << "" << "" << "Not Specified";
}

void TestClinicPatientHeaderController::ageAndGenderTexts()
{
    QFETCH(QString, birthDate);
    QFETCH(QDate, today);
    QFETCH(QString, age);
    QFETCH(QString, gender);
    QFETCH(QString, genderText);
    // Has to exist before setPatient, which works out the age from the current day. With the day
    // fixed by the row, the expected ages do not change as time passes.
    tessara::test::ManualClock clock(QDateTime(today, QTime(12, 0)));
    PatientEntity patient;
    patient.setId(QStringLiteral("p-age"));
    patient.setLastName(QStringLiteral("Lee"));
    patient.setBirthDate(birthDate);
    patient.setGender(gender);
    m_controller->setPatient(patient);
    QCOMPARE(m_widgets.labelAge->text(), age);
    QCOMPARE(m_widgets.labelGender->text(), genderText);
    QCOMPARE(m_widgets.labelName->text(), QStringLiteral("Lee"));
}

void TestClinicPatientHeaderController::editAndShareNeedAPatient()
{
    tessara::test::MessageBoxScript boxes;
    m_controller->attach();
    const QString id = createPatient(QStringLiteral("HDR-3"));
    QVERIFY(!storedPatient(id).isShared());

    // Without a patient the buttons reach nothing, even when enabled.
    m_widgets.btnEditPatient->setEnabled(true);
    m_widgets.btnShared->setEnabled(true);
    m_widgets.btnShared->show();
    m_widgets.btnEditPatient->click();
    m_widgets.btnShared->click();
    // Leaves time for a delayed action to show up. Checking at once could miss a dialog or a share
    // that arrives through the event loop.
    QTest::qWait(50);
    QVERIFY(!patients()->profileDialog());
    QVERIFY(!storedPatient(id).isShared());
    QVERIFY(boxes.boxes().isEmpty());

    m_controller->setPatient(storedPatient(id));
    m_widgets.btnShared->click();
    // Sharing may finish after the click returns, so the stored patient is read repeatedly until
    // the flag appears or the time limit is reached.
    QTRY_VERIFY(storedPatient(id).isShared());
    m_widgets.btnEditPatient->click();
    QTRY_VERIFY(patients()->profileDialog());
}

void TestClinicPatientHeaderController::sessionStateChangeOfTheSamePatientRefills()
{
    m_controller->attach();
    PatientEntity patient = storedPatient(createPatient(QStringLiteral("HDR-4")));
    m_controller->setPatient(patient);
    QCOMPARE(m_widgets.labelName->text(), QStringLiteral("Ann Lee"));

    // The new name is set on this copy alone and not saved, so the text Anna Lee can only come
    // from the session patient passed on the next line.
    patient.setFirstName(QStringLiteral("Anna"));
    GlobalConfig::instance().setCurrentPatientInfo(patient);
    QCOMPARE(m_widgets.labelName->text(), QStringLiteral("Anna Lee"));

    PatientEntity other = storedPatient(createPatient(QStringLiteral("HDR-5"), QStringLiteral("Otto")));
    // A session patient with another id must not take over the header. Both the text and the
    // current patient are checked, as one could change without the other.
    GlobalConfig::instance().setCurrentPatientInfo(other);
    QCOMPARE(m_widgets.labelName->text(), QStringLiteral("Anna Lee"));
    QCOMPARE(m_controller->currentPatient().id(), patient.id());

    // A cleared session patient does not empty the header either.
    GlobalConfig::instance().setCurrentPatientInfo(PatientEntity());
    QCOMPARE(m_controller->currentPatient().id(), patient.id());
}

void TestClinicPatientHeaderController::tbutAvailability()
{
    m_controller->attach();
    // Counts the sync requests, which tell the steps of a refresh apart: one when there is no
    // patient, two when data has to be loaded.
    QSignalSpy syncs(m_controller, &ClinicPatientHeaderController::workspaceSyncRequested);

    // No patient: cleared, one sync, no load.
    m_controller->refreshTbutAvailability();
    QCOMPARE(syncs.count(), 1);
    QVERIFY(!m_controller->hasTbutProgression());

    // A patient without TBUT data: two syncs, still off.
    const QString bare = createPatient(QStringLiteral("HDR-6"));
    m_controller->setPatient(storedPatient(bare));
    // Drops whatever setPatient may have emitted, so the count covers the refresh alone.
    syncs.clear();
    m_controller->refreshTbutAvailability();
    // The wait is on the count and not on the flag. The flag is off before the answer as well, so
    // checking it alone would pass before the load is done.
    QTRY_COMPARE(syncs.count(), 2);
    QVERIFY(!m_controller->hasTbutProgression());

    // A patient with a measured TBUT item: on after the answer.
    const QString measured = createPatient(QStringLiteral("HDR-7"));
    const QString exam = createExam(measured);
    const QString itemId = createItem(exam, QStringLiteral("tbut.mp4"));
    // The item is read back first so that update() writes a complete record with just the
    // measurement fields changed.
    ExamItemEntity item = ExamItemDao::instance().findById(itemId);
    item.setOculus(QStringLiteral("OD"));
    item.setTbut(5200);
    item.setTbutCreatedAt(QStringLiteral("2024-05-01 10:00:00"));
    QVERIFY(ExamItemDao::instance().update(item));
    m_controller->setPatient(storedPatient(measured));
    syncs.clear();
    m_controller->refreshTbutAvailability();
    QTRY_COMPARE(syncs.count(), 2);
    QVERIFY(m_controller->hasTbutProgression());

    // Each refresh starts from off: the patient's data is gone.
    item.setTbut(0);
    QVERIFY(ExamItemDao::instance().update(item));
    syncs.clear();
    m_controller->refreshTbutAvailability();
    QTRY_COMPARE(syncs.count(), 2);
    QVERIFY(!m_controller->hasTbutProgression());
}

TESSARA_TEST_MAIN(TestClinicPatientHeaderController)

#include "test_clinic_patient_header_controller.moc"
