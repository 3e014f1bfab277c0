// The patient module through its host, with the real composition root, a
// real per-server cache, the real sync engine and the stand-in server: the
// title menu opens the real list; a patient added while the server is away
// is listed at once and reaches the server once it is back; a patient added
// by another client shows after a refresh; one Save click creates once; the
// error box, the duplicate question, editing, the session copy of the open
// patient, row opening in its two modes and saving a capture made without a
// patient.
#include "app/AppDialog.h"
#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/EditConflictDialog.h"
#include "app/EventManager.h"
#include "app/GlobalConfig.h"
#include "app/ModuleRoot.h"
#include "app/ports/ToolTipsActionType.h"
#include "app/utils/UserLogManager.h"
#include "database/PatientDao.h"
#include "app/ports/MainHostPort.h"
#include "database/entities/CaptureEntity.h"
#include "devices/DeviceBindingLink.h"
#include "modules/capture/CaptureCoordinator.h"
#include "modules/capture/CaptureSaveChoiceDialog.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicPatientHeaderController.h"
#include "modules/clinic/ClinicRouteGuard.h"
#include "modules/clinic/ClinicView.h"
#include "modules/clinic/ExamStore.h"
#include "modules/main/TitleMenu.h"
#include "modules/patient/BirthDateEdit.h"
#include "modules/patient/LayeredPatientListDialog.h"
#include "modules/patient/LayeredPatientProfileDialog.h"
#include "modules/patient/PatientModuleHost.h"
#include "modules/patient/PatientStore.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "services/CaptureService.h"
#include "services/ExamService.h"
#include "services/PatientService.h"
#include "sync/QuorDBSyncManager.h"
#include "database/SyncRegistryStore.h"

#include "support/MessageBoxScript.h"
#include "support/ModalWatch.h"
#include "support/QuorServerProcess.h"
#include "support/SignedInSession.h"
#include "support/StoredPatient.h"
#include "support/TestMain.h"

#include "DialogParts.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QTranslator>
#include <QUuid>

#include <memory>

using quordb::QuorDBSyncManager;
using tessara::test::MessageBoxScript;
using tessara::test::QuorServerProcess;
using tessara::test::call;
using tessara::test::dataOf;
using tessara::test::openServerCache;
using tessara::test::ServerVersion;
using tessara::test::serverVersion;
using tessara::test::signInAsAdmin;
using tessara::test::signedInAccount;

namespace {

// A unique patient ID for each test, so tests do not see each other's rows.
QString uniqueId(const char* prefix)
{
    // The Id128 form is 32 hex digits without braces or dashes, and the first eight are kept, as
    // in "DUP-3fa94c1e". The result also serves as a search keyword that finds just this test's
    // patient.
    return QString::fromLatin1(prefix) + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128).left(8);
}

// Looks the external ID up in column 0 of the loaded page only. The result is -1 for a null list
// as well as for an absent row, so a test can poll it with host()->listDialog() while the dialog
// comes and goes.
int rowOf(LayeredPatientListDialog* list, const QString& externalId)
{
    if (!list)
        return -1;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        if (list->model()->item(row, 0)->text() == externalId)
            return row;
    }
    return -1;
}

// Fills what a new patient needs, but does not save. The birth date is given as year, month and
// day digits: "19850203" is stored as 1985-02-03.
void fillForm(LayeredPatientProfileDialog* form, const QString& externalId, const QString& first,
              const QString& last, const QString& birthDigits)
{
    part<QLineEdit>(form, "idLineEdit")->setText(externalId);
    part<QLineEdit>(form, "firstNameLineEdit")->setText(first);
    part<QLineEdit>(form, "lastNameLineEdit")->setText(last);
    auto* birth = part<BirthDateEdit>(form, "birthDateLineEdit");
    // The date is cleared first because the digits are then typed as key presses through the
    // widget's own input handling, and would otherwise meet whatever it already shows.
    birth->clearDate();
    QTest::keyClicks(birth, birthDigits);
    // Index 1 is the entry stored as "female"; addedOfflineIsListedAtOnceAndReachesTheServer
    // checks that value after saving.
    part<QComboBox>(form, "genderComboBox")->setCurrentIndex(1);
}

// No camera is bound: the capture page asks for a binding instead of
// opening a stream, for the life of the object.
struct NoBoundCamera : DeviceBindingLink
{
    // Registers itself as the link for as long as it lives, and the destructor registers null.
    // Keep one at a time, and let it outlive the capture page that asks it.
    NoBoundCamera() { DeviceBindingLink::registerLink(this); }
    ~NoBoundCamera() override { DeviceBindingLink::registerLink(nullptr); }
    bool needsNmbBinding() const override { return true; }
};

}  // namespace

class TestPatientModuleHost : public QObject
{
    Q_OBJECT

    QuorServerProcess m_server;
    // Holds the modules all tests share. It is built once in initTestCase, after the cache is
    // open, and reset in cleanupTestCase before the engine and the server stop.
    std::unique_ptr<ModuleRoot> m_root;

    // Null if the port is not a PatientModuleHost; initTestCase checks that once, and the tests
    // then use the result directly. Ask it for its dialogs again after each step, since a closed
    // dialog is reported as null.
    PatientModuleHost* host() { return dynamic_cast<PatientModuleHost*>(m_root->patientHostPort()); }

    // Needed after each start of the server, not just the first: whoever restarts it signs in
    // again before going on.
    bool signIn() { return !signInAsAdmin(m_server).isEmpty(); }

    // A patient written straight into the cache by the patient service.
    PatientEntity storedPatient(const QString& externalId, const QString& first, const QString& last)
    {
        PatientEntity patient;
        patient.setExternalId(externalId);
        patient.setFirstName(first);
        patient.setLastName(last);
        patient.setGender(QStringLiteral("female"));
        // Other tests rely on this date and gender. duplicateQuestion types 19850714 to match it,
        // and valuesSavedElsewhereAreAskedAboutOnSave sends the same two values to the server so
        // that they do not count as changed.
        patient.setBirthDate(QStringLiteral("1985-07-14"));
        return tessara::test::storedPatient(patient);
    }

    // Opens the list for a keyword and waits for its page.
    LayeredPatientListDialog* openList(const QString& keyword)
    {
        // Returns at once because of the modal runner set in initTestCase. With really modal
        // dialogs this call would block until the list is closed, so modalListOpensAgainAfterAnAdd
        // does not use this helper.
        host()->showPatientList(keyword);
        LayeredPatientListDialog* list = host()->listDialog();
        // The page arrives after the dialog, so rows must not be read before loading ends. Running
        // out of time gives a warning only; the list is still returned and the caller's own checks
        // decide.
        if (list && !QTest::qWaitFor([list] { return !list->isLoading(); }, 10000))
            qWarning("list still loading");
        return list;
    }

    // The patient found in the list, opened in the profile form, renamed and
    // saved; the form closes once the save is through.
    void renameThroughProfile(const PatientEntity& patient, const QString& firstName)
    {
        // Listing the patient first puts it on the loaded page, from which editPatient can open
        // the form.
        openList(patient.externalId());
        host()->editPatient(patient.id());
        // A failing QTRY_VERIFY returns from this helper, not from the test that called it; the
        // test is marked as failed but runs on.
        QTRY_VERIFY(host()->profileDialog());
        part<QLineEdit>(host()->profileDialog(), "firstNameLineEdit")->setText(firstName);
        part<QPushButton>(host()->profileDialog(), "saveButton")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!host()->profileDialog(), 15000);
    }

    // Opens a row as a user does: a click, then a double click at the same spot. The row must be
    // listed, because for -1 the index is invalid and its rectangle empty.
    void openRow(LayeredPatientListDialog* list, int row)
    {
        auto* table = part<QTableView>(list, "tableView");
        const QRect cell = table->visualRect(table->model()->index(row, 1));
        // Mouse events of a table go to its viewport, and visualRect gives the cell in viewport
        // coordinates. Sent to the table itself they would miss the rows.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

private slots:
    void initTestCase()
    {
        // The order of this setup matters: the server must run before the sign-in, and its
        // version, which openServerCache needs, must be read before the cache is opened.
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        QVERIFY(signIn());
        GlobalConfig::instance().setCurrentUserAccount(
            signedInAccount(m_server.adminAccount(), QStringLiteral("admin"), 1));

        const ServerVersion version = serverVersion();
        QVERIFY(!version.serverId.isEmpty());
        QVERIFY(openServerCache(m_server.baseUrl(), version));
        QuorDBSyncManager::instance().setOnline(true);

        // Built last, when the account, the cache and the engine are in place, so that the modules
        // start up inside a signed-in session.
        m_root = std::make_unique<ModuleRoot>();
        m_root->initialize();
        // The modules may point the client at the configured server; this
        // test talks to its own stand-in.
        QVERIFY(signIn());
        // The tests dereference host() without a check, so a wrong port type has to stop the run
        // here.
        QVERIFY(host());
        // The main window is there, as after a sign-in: a patient opened
        // from the list is shown (and made current) by its workspace.
        EventManager::instance().postEvent(QStringLiteral("EVENT_SHOW_MAIN"));
        // Lets work queued by the event run before the main window's port is looked up.
        QCoreApplication::processEvents();
        QVERIFY(m_root->mainHostPort());
        // Shows dialogs without an event loop of their own, so that a test can go on and press
        // their buttons. The 0 comes back at once, while the dialog is still open, and says
        // nothing about how it ends. modalListOpensAgainAfterAnAdd takes this runner out for its
        // own run and puts it back.
        host()->setModalRunner([](AppDialog* dialog) {
            dialog->show();
            return 0;
        });
    }

    void cleanupTestCase()
    {
        // The modules go first, then the engine, then the server, so that neither the modules nor
        // the engine are still at work when the server stops.
        m_root.reset();
        QuorDBSyncManager::instance().stop();
        m_server.stop();
    }

    void cleanup()
    {
        // A watch whose dialog never came would otherwise act on a dialog of the next test.
        tessara::test::dropModalWatches();
        // Closes the dialogs a test left open, also after a failure halfway. Top-level widgets
        // that are not an AppDialog stay, among them the main window, which the tests share. The
        // list is a copy, so closing a dialog does not disturb the loop.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<AppDialog*>(widget))
                widget->close();
        }
        // Deferred deletes normally wait for an event loop, so they are carried out here;
        // otherwise the closed dialogs would live on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Several tests check that no patient was made current, or wait for one to become current,
        // and need to start from an empty one.
        GlobalConfig::instance().setCurrentPatientInfo(PatientEntity());
        // A test that stops the server may fail before it starts it again. The next test gets a
        // running server with a valid sign-in either way.
        if (!m_server.isRunning()) {
            QVERIFY(m_server.start());
            QVERIFY(signIn());
        }
        QuorDBSyncManager::instance().setOnline(true);
    }

    void titleMenuOpensTheList()
    {
        // Created before the first action so that it catches message boxes from the start;
        // unexpected() at the end shows that none came up unasked.
        MessageBoxScript boxes;
        dispatchTitleMenuAction(ToolTipsActionType::PatientList);
        LayeredPatientListDialog* list = host()->listDialog();
        QVERIFY(list);
        QVERIFY(list->isVisible());
        QCOMPARE(list->windowTitle(), QString("Patient List"));
        QCOMPARE(host()->listMode(), PatientListMode::Browse);
        part<QPushButton>(list, "closeButton")->click();
        QTRY_VERIFY(!host()->listDialog());
        // The binder has to go together with the dialog it fills.
        QVERIFY(!host()->listBinder());

        dispatchTitleMenuAction(ToolTipsActionType::NewPatient);
        QVERIFY(host()->profileDialog());
        QCOMPARE(host()->profileMode(), PatientProfileMode::Add);
        QCOMPARE(part<QLabel>(host()->profileDialog(), "titleLabel")->text(), QString("Add patient"));
        QCOMPARE(boxes.unexpected(), 0);
    }

    void addedOfflineIsListedAtOnceAndReachesTheServer()
    {
        MessageBoxScript boxes;
        QuorDBSyncManager& engine = QuorDBSyncManager::instance();
        // The server is really stopped and the engine is told so as well, both before the list
        // opens. What the list shows from here on can come from the cache only.
        m_server.stop();
        engine.setOnline(false);

        LayeredPatientListDialog* list = openList(QString());
        QVERIFY(list);
        part<QPushButton>(list, "addButton")->click();
        LayeredPatientProfileDialog* form = host()->profileDialog();
        QVERIFY(form);
        const QString externalId = uniqueId("OFF");
        fillForm(form, externalId, "Ida", "Offline", "19850203");
        part<QPushButton>(form, "saveButton")->click();
        QTRY_VERIFY(!host()->profileDialog());
        // The main window tells that the server went away; nothing else asks.
        for (const MessageBoxScript::Box& box : boxes.boxes())
            QCOMPARE(box.title, QString("Server disconnected"));

        // Created from the plain add form: both dialogs close and the new
        // patient is opened in the workspace.
        QTRY_VERIFY(!host()->listDialog());
        // A copy taken now: its id is the local one, under which the sync registry is asked until
        // the end of the test.
        const PatientEntity current = GlobalConfig::instance().currentPatientInfo();
        QCOMPARE(current.externalId(), externalId);
        QCOMPARE(current.birthDate(), QString("1985-02-03"));
        QCOMPARE(current.gender(), QString("female"));
        // The patient is stored here and still waits to be created on the server.
        QCOMPARE(SyncRegistryStore::instance().entry(QStringLiteral("patients"), current.id()).syncStatus,
                 QStringLiteral("pending_create"));

        // Listed at once, from the cache, with the server still away.
        list = openList(QString());
        QVERIFY(rowOf(list, externalId) >= 0);

        // The server comes back: the engine sends it.
        QVERIFY(m_server.start());
        // The restarted server needs a new sign-in first. The engine is set online and triggered
        // after it, so that its first request already carries a valid session.
        QVERIFY(signIn());
        engine.setOnline(true);
        engine.triggerProcess();
        // Sending runs in the background, so the registry is polled for up to 30 seconds until the
        // entry moves from pending_create to synced.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return SyncRegistryStore::instance().entry(QStringLiteral("patients"), current.id()).syncStatus
                       == QLatin1String("synced");
            },
            30000));
        // The registry holds only this side's view, so the server is asked too. Exactly one hit
        // also shows that the patient was not sent twice.
        const QJsonArray items = dataOf(call(RestApi::searchPatients(1, 100, externalId)))
                                     .value(QStringLiteral("items"))
                                     .toArray();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.first().toObject().value(QStringLiteral("lastName")).toString(), QString("Offline"));
    }

    void addedByAnotherClientShowsAfterRefresh()
    {
        MessageBoxScript boxes;
        LayeredPatientListDialog* list = openList(QString());
        QVERIFY(list);
        const QString externalId = uniqueId("ELSE");
        // Goes straight to the server and past the patient service, as another client would, so
        // this cache knows nothing of the new patient.
        const QJsonObject created = call(RestApi::createPatient(externalId, "Other", "Client", "male", "1970-01-02",
                                                                QString(), QUuid::createUuid().toString()));
        QVERIFY2(dataOf(created).value(QStringLiteral("id")).toInteger() > 0, qPrintable(QJsonDocument(created).toJson()));
        // The patient must still be missing here, or the refresh below would prove nothing.
        QCOMPARE(rowOf(list, externalId), -1);

        part<QPushButton>(list, "refreshButton")->click();
        // Each round asks the host for its list again and does not rely on the earlier pointer.
        // The refresh fetches from the server first, so the row shows up some time after the
        // click.
        QVERIFY(QTest::qWaitFor([&] { return rowOf(host()->listDialog(), externalId) >= 0; }, 20000));
        const int row = rowOf(host()->listDialog(), externalId);
        // Column 1 joins first and last name, and column 2 shows a label for the stored gender:
        // "male" appears as "Male".
        QCOMPARE(host()->listDialog()->model()->item(row, 1)->text(), QString("Other Client"));
        QCOMPARE(host()->listDialog()->model()->item(row, 2)->text(), QString("Male"));
        QCOMPARE(boxes.unexpected(), 0);
    }

    void oneSaveClickCreatesOnce()
    {
        MessageBoxScript boxes;
        host()->showAddPatient();
        LayeredPatientProfileDialog* form = host()->profileDialog();
        QVERIFY(form);
        const QString externalId = uniqueId("ONCE");
        fillForm(form, externalId, "Una", "Once", "19900101");
        auto* save = part<QPushButton>(form, "saveButton");
        // The second click follows directly, as with an impatient user, and must not start a
        // second save.
        QTest::mouseClick(save, Qt::LeftButton);
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!host()->profileDialog(), 15000);
        // Leaves time for a message box from a second save, such as a duplicate question, to turn
        // up before the boxes are counted.
        QTest::qWait(200);
        QCOMPARE(boxes.unexpected(), 0);
        QCOMPARE(PatientService::instance().findByExternalId(externalId).externalId(), externalId);
        // A wrongly queued second create would be sent now, so the single hit on the server
        // afterwards covers that case too.
        QuorDBSyncManager::instance().triggerProcess();
        QTest::qWait(500);
        const QJsonArray items = dataOf(call(RestApi::searchPatients(1, 100, externalId)))
                                     .value(QStringLiteral("items"))
                                     .toArray();
        QCOMPARE(items.size(), 1);
    }

    void refusedPatientKeepsTheFormOpen()
    {
        MessageBoxScript boxes;
        // Answers the coming box with its accept button. The answer has to be set before the click
        // that raises the box, since the checks follow without a wait.
        boxes.answer(CommonMessageBox::AcceptButton);
        host()->showAddPatient();
        LayeredPatientProfileDialog* form = host()->profileDialog();
        // Three spaces are not an empty string, yet the ID is reported as missing: an external ID
        // of blanks counts as none.
        fillForm(form, "   ", "No", "Id", "19900101");
        part<QPushButton>(form, "saveButton")->click();
        // Checked without waiting, because the form is refused within the click itself.
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().title, QString("Error"));
        QVERIFY(boxes.boxes().first().lines.contains("Patient external ID is required"));
        QVERIFY(host()->profileDialog());
        QVERIFY(form->isVisible());
        // Save must be usable again, so that the entry can be corrected and sent from the same
        // form.
        QVERIFY(part<QPushButton>(form, "saveButton")->isEnabled());
        QCOMPARE(host()->profileMode(), PatientProfileMode::Add);
    }

    void duplicateQuestion_data()
    {
        // Holds the button that answers the question. 0 is neither of the two buttons and stands
        // for a box closed without a choice; kLeaveOpen gives no answer, so the box is still open
        // when the return home comes.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("backToMain");
        QTest::newRow("view record") << int(CommonMessageBox::RejectButton) << false;
        QTest::newRow("create new patient") << int(CommonMessageBox::AcceptButton) << false;
        QTest::newRow("closed") << 0 << false;
        QTest::newRow("back to the home screen: the form goes") << MessageBoxScript::kLeaveOpen << true;
    }

    void duplicateQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, backToMain);
        // The last name is unique to each data row, so patients from earlier rows, who share first
        // name and birth date, cannot match as duplicates.
        const QString last = uniqueId("Twin");
        const PatientEntity first = storedPatient(uniqueId("DUP"), "Ada", last);
        QVERIFY(!first.id().isEmpty());

        MessageBoxScript boxes;
        // The event is posted while the question is open, so the form has to close with its
        // question unanswered.
        if (backToMain)
            boxes.leaveOpen([](CommonMessageBox*) { EventManager::instance().postEvent("EVENT_BACKTO_MAIN"); });
        else
            boxes.answer(answer);
        host()->showAddPatient();
        LayeredPatientProfileDialog* form = host()->profileDialog();
        const QString secondId = uniqueId("DUP");
        // The external ID differs, so the match comes from the person's data. " Ada " with blanks
        // around it still matches the stored "Ada", and 19850714 is the date storedPatient writes.
        fillForm(form, secondId, " Ada ", last, "19850714");
        part<QPushButton>(form, "saveButton")->click();
        QTRY_COMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().title, QString("Duplicate"));
        QVERIFY(boxes.boxes().first().buttons.contains("Create new patient"));
        QVERIFY(boxes.boxes().first().buttons.contains("View record"));

        // View record sits on the reject button: the form closes unsaved and the list opens with
        // the patient that was already there.
        if (answer == CommonMessageBox::RejectButton) {
            QTRY_VERIFY(!host()->profileDialog());
            LayeredPatientListDialog* list = host()->listDialog();
            QVERIFY(list);
            QCOMPARE(list->model()->rowCount(), 1);
            QCOMPARE(list->model()->item(0, 0)->text(), first.externalId());
            QCOMPARE(list->currentPage(), 0);
            QCOMPARE(list->totalCount(), 1);
            // The search field names a keyword the list's search finds
            // again: a new search with it still lists the duplicate.
            auto* search = part<QLineEdit>(list, "searchLineEdit");
            QCOMPARE(search->text(), last);
            QTest::keyClick(search, Qt::Key_Return);
            QTRY_VERIFY(!list->isLoading());
            QCOMPARE(list->model()->rowCount(), 1);
            QCOMPARE(list->model()->item(0, 0)->text(), first.externalId());
            part<QPushButton>(list, "refreshButton")->click();
            QTRY_VERIFY_WITH_TIMEOUT(!list->isLoading(), 15000);
            QCOMPARE(list->model()->rowCount(), 1);
            QCOMPARE(list->model()->item(0, 0)->text(), first.externalId());
            QVERIFY(PatientService::instance().findByExternalId(secondId).id().isEmpty());
        } else if (answer == CommonMessageBox::AcceptButton) {
            // Create new patient saves despite the match, so afterwards two patients share name
            // and birth date under different external IDs.
            QTRY_VERIFY_WITH_TIMEOUT(!host()->profileDialog(), 15000);
            QCOMPARE(PatientService::instance().findByExternalId(secondId).externalId(), secondId);
        } else if (backToMain) {
            // The return home ends the session's screen: the form goes with
            // the question, and nothing is written.
            QTRY_VERIFY(!host()->profileDialog());
            QVERIFY(!host()->listDialog());
            QVERIFY(PatientService::instance().findByExternalId(secondId).id().isEmpty());
        } else {
            // Declined: nothing is written, the form stays for another try.
            QTest::qWait(100);
            // Checked after a fixed wait and not with QTRY_VERIFY, which would pass at once on a
            // form that is just about to close.
            QVERIFY(host()->profileDialog());
            QVERIFY(part<QPushButton>(form, "saveButton")->isEnabled());
            QVERIFY(!host()->listDialog());
            QVERIFY(PatientService::instance().findByExternalId(secondId).id().isEmpty());
        }
    }

    // The idle return home ends the session's screen: the list and a form
    // whose Save was not pressed close, storing nothing.
    void dialogsCloseAtTheReturnHome()
    {
        MessageBoxScript boxes;
        const PatientEntity listed = storedPatient(uniqueId("END"), "Enda", "Listed");
        // Closing may delete the dialogs while the test still refers to them. A QPointer turns
        // null then, and the checks below accept a deleted dialog as well as a hidden one.
        QPointer<LayeredPatientListDialog> list = openList(listed.externalId());
        QVERIFY(list);
        host()->editPatient(listed.id());
        QTRY_VERIFY(host()->profileDialog());
        QPointer<LayeredPatientProfileDialog> form = host()->profileDialog();
        // An edit that is typed but not saved. It gives the form something to lose, and the last
        // check looks for it in the cache.
        part<QTextEdit>(form, "commentTextEdit")->setPlainText(QStringLiteral("not saved"));
        EventManager::instance().postEvent(QStringLiteral("EVENT_BACKTO_MAIN"));
        QTRY_VERIFY(!host()->profileDialog() && !host()->listDialog());
        QTRY_VERIFY(!form || !form->isVisible());
        QTRY_VERIFY(!list || !list->isVisible());
        // Read through the DAO, so the comparison is with the stored row and not with a copy held
        // by a dialog or the store.
        QCOMPARE(PatientDao::instance().findById(listed.id()).notes(), listed.notes());
        QCOMPARE(boxes.unexpected(), 0);
    }

    void editPatientOpensTheForm()
    {
        MessageBoxScript boxes;
        // An empty id is ignored: no form opens, and no message appears either, since the one box
        // counted at the end belongs to the unknown patient.
        host()->editPatient(QString());
        QVERIFY(!host()->profileDialog());

        const PatientEntity listed = storedPatient(uniqueId("EDIT"), "Eda", "Listed");
        LayeredPatientListDialog* list = openList(listed.externalId());
        QVERIFY(rowOf(list, listed.externalId()) >= 0);
        host()->editPatient(listed.id());
        // No wait is needed, because the patient is on the loaded page and the form opens within
        // the call. The unlisted patient further down has to be read first and is waited for.
        QVERIFY(host()->profileDialog());
        QCOMPARE(host()->profileMode(), PatientProfileMode::Edit);
        QCOMPARE(part<QLabel>(host()->profileDialog(), "titleLabel")->text(), QString("Edit patient"));
        QCOMPARE(part<QLineEdit>(host()->profileDialog(), "idLineEdit")->text(), listed.externalId());
        host()->profileDialog()->close();
        QTRY_VERIFY(!host()->profileDialog());

        // Not on the page: opens once it has been read.
        const PatientEntity other = storedPatient(uniqueId("EDIT"), "Otto", "Unlisted");
        host()->editPatient(other.id());
        QTRY_VERIFY(host()->profileDialog());
        QCOMPARE(part<QLineEdit>(host()->profileDialog(), "firstNameLineEdit")->text(), QString("Otto"));
        host()->profileDialog()->close();

        // Unreadable: the read failure is shown and the id stays pending.
        boxes.answer(CommonMessageBox::AcceptButton);
        host()->editPatient(QStringLiteral("no-such-patient"));
        QTRY_COMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().title, QString("Error"));
        QVERIFY(boxes.boxes().first().lines.contains("Patient not found"));
        // A failed read does not clear the pending id, although no form opened for it.
        QCOMPARE(host()->pendingEditId(), QString("no-such-patient"));
        QVERIFY(!host()->profileDialog());
    }

    void updateOfTheOpenPatientReplacesTheSessionCopy()
    {
        MessageBoxScript boxes;
        const PatientEntity open = storedPatient(uniqueId("OPEN"), "Olga", "Open");
        const PatientEntity other = storedPatient(uniqueId("OTHER"), "Olaf", "Other");
        GlobalConfig::instance().setCurrentPatientInfo(open);
        // Created after the current patient was set, so that this first change is not counted.
        QSignalSpy announced(&GlobalConfig::instance(), &GlobalConfig::currentPatientInfoChanged);

        // Saving a patient who is not the open one must leave the session copy alone and announce
        // nothing.
        renameThroughProfile(other, QStringLiteral("Olafur"));
        QCOMPARE(announced.count(), 0);
        QCOMPARE(GlobalConfig::instance().currentPatientInfo().firstName(), QString("Olga"));

        // The saved patient is the open one this time: the session copy takes the new name under
        // the same id, and one save is announced once.
        renameThroughProfile(open, QStringLiteral("Olga Maria"));
        QCOMPARE(announced.count(), 1);
        QCOMPARE(GlobalConfig::instance().currentPatientInfo().firstName(), QString("Olga Maria"));
        QCOMPARE(GlobalConfig::instance().currentPatientInfo().id(), open.id());
        QCOMPARE(boxes.unexpected(), 0);
    }

    // Another workstation saves the patient while the form is open here; its
    // save reaches this cache (the search pull of the list). Saving the form
    // then shows what the other one changed and saves what is chosen; a
    // value nobody else changed is not asked about.
    void valuesSavedElsewhereAreAskedAboutOnSave_data()
    {
        // The two choices are object names of radio buttons in the conflict dialog, which the test
        // clicks by name. The two kept values are what must then be stored.
        QTest::addColumn<QString>("noteChoice");
        QTest::addColumn<QString>("nameChoice");
        QTest::addColumn<QString>("keptNote");
        QTest::addColumn<QString>("keptLastName");
        QTest::newRow("keep both notes, take their name")
            << "keepBoth" << "takeTheirs" << "lenses\nnight drops\nlenses\nday drops" << "Elsewhere";
        // With "keepMine" twice the other workstation's values disappear again, on the server too.
        // In the row above, keepBoth joins the two whole notes, theirs first, and does not merge
        // lines; that is why "lenses" appears twice there.
        QTest::newRow("keep mine") << "keepMine" << "keepMine" << "lenses\nday drops" << "Here";
    }

    void valuesSavedElsewhereAreAskedAboutOnSave()
    {
        QFETCH(QString, noteChoice);
        QFETCH(QString, nameChoice);
        QFETCH(QString, keptNote);
        QFETCH(QString, keptLastName);
        PatientEntity patient = storedPatient(uniqueId("TWO"), "Tove", "Here");
        // The common starting point of both edits. It is saved before the form opens, so the form
        // and the other workstation both begin with "lenses".
        patient.setNotes(QStringLiteral("lenses"));
        bool saved = false;
        PatientService::instance().updatePatient(patient, [&saved](bool ok, const QString&, const PatientEntity&) {
            saved = ok;
        });
        QTRY_VERIFY(saved);
        // The local id means nothing to the server. The other workstation's save needs the
        // server's own id, which the registry holds once the patient has been created there.
        const qint64 remoteId = SyncRegistryStore::instance().entry(QStringLiteral("patients"), patient.id()).remoteId;
        QVERIFY(remoteId > 0);
        openList(patient.externalId());
        host()->editPatient(patient.id());
        QTRY_VERIFY(host()->profileDialog());
        QPointer<LayeredPatientProfileDialog> form = host()->profileDialog();
        // These edits stay in the open form while the other save arrives. The note will differ on
        // both sides, while the first name is changed here only.
        part<QTextEdit>(form, "commentTextEdit")->setPlainText(QStringLiteral("lenses\nday drops"));
        part<QLineEdit>(form, "firstNameLineEdit")->setText(QStringLiteral("Tova"));

        // The other workstation's save, and this cache's pull of it.
        QVERIFY(!dataOf(call(RestApi::updatePatient(remoteId, patient.externalId(), "Tove", "Elsewhere", "female",
                                                    "1985-07-14", "lenses\nnight drops", false)))
                     .isEmpty());
        bool pulled = false;
        // Brings the other save into this cache. The form still shows the values it was opened
        // with, which is what makes the coming save a conflict.
        PatientService::instance().searchRemote(0, 10, patient.externalId(), [&pulled](bool ok) { pulled = ok; });
        QTRY_VERIFY(pulled);
        // Confirms that the other version is in the cache before Save is pressed; without it there
        // would be nothing to ask about.
        QCOMPARE(PatientDao::instance().findById(patient.id()).notes(), QString("lenses\nnight drops"));

        QStringList asked;
        // The watch has to be set before the click on Save, because the conflict dialog is modal
        // and is answered from within that click.
        tessara::test::whenModal<EditConflictDialog>([&](EditConflictDialog* dialog) {
            // The direct children are one group for each value in question, named after its field.
            // A deeper search would also pick up the radio buttons inside the groups.
            for (QWidget* group : dialog->findChild<QWidget*>("conflictList")->findChildren<QWidget*>(
                     QString(), Qt::FindDirectChildrenOnly))
                asked << group->objectName();
            dialog->findChild<QWidget*>("notes")->findChild<QRadioButton*>(noteChoice)->click();
            dialog->findChild<QWidget*>("lastName")->findChild<QRadioButton*>(nameChoice)->click();
            dialog->saveButton()->click();
        });
        part<QPushButton>(form, "saveButton")->click();
        // The last name is asked about although nobody edited it here, since the form holds "Here"
        // and the cache now "Elsewhere". The first name was changed in this form alone and is
        // saved as "Tova" without a question.
        QCOMPARE(asked, (QStringList{"lastName", "notes"}));
        QTRY_VERIFY_WITH_TIMEOUT(!host()->profileDialog(), 15000);
        const PatientEntity stored = PatientDao::instance().findById(patient.id());
        QCOMPARE(stored.notes(), keptNote);
        QCOMPARE(stored.lastName(), keptLastName);
        QCOMPARE(stored.firstName(), QString("Tova"));
        // The cache has the result when the form closes, while the server receives it later, so
        // this check waits.
        QTRY_COMPARE_WITH_TIMEOUT(dataOf(call(RestApi::getPatient(remoteId))).value("notes").toString(), keptNote,
                                  15000);
    }

    void deleteFromTheList()
    {
        MessageBoxScript boxes;
        const PatientEntity doomed = storedPatient(uniqueId("DEL"), "Dora", "Deleted");
        LayeredPatientListDialog* list = openList(doomed.externalId());
        const int row = rowOf(list, doomed.externalId());
        QVERIFY(row >= 0);
        auto* table = part<QTableView>(list, "tableView");
        // Delete works on the table's current row, so the row is chosen before the button is
        // pressed.
        table->setCurrentIndex(table->model()->index(row, 0));
        boxes.answer(CommonMessageBox::RejectButton);  // "Delete"
        part<QPushButton>(list, "deleteButton")->click();
        QTRY_COMPARE(rowOf(host()->listDialog(), doomed.externalId()), -1);
        // Both outcomes count as deleted: the row may still be there and marked, or already be
        // gone from the cache.
        QVERIFY(PatientDao::instance().findById(doomed.id()).isDeleted()
                || PatientDao::instance().findById(doomed.id()).id().isEmpty());
    }

    void rowOpeningFollowsTheListMode()
    {
        MessageBoxScript boxes;
        boxes.answer(CommonMessageBox::AcceptButton);
        const PatientEntity patient = storedPatient(uniqueId("PICK"), "Pia", "Picked");

        // Chosen for a capture without content: nothing is opened.
        host()->showPatientListForCapture({{"captureId", "session-empty"}, {"hasContent", false}});
        // The same list dialog serves both uses; the mode decides whether opening a row views the
        // patient or saves the capture to them.
        QCOMPARE(host()->listMode(), PatientListMode::PickForCapture);
        LayeredPatientListDialog* list = host()->listDialog();
        QTRY_VERIFY(!list->isLoading());
        list->setSearchText(patient.externalId());
        QTest::keyClick(part<QLineEdit>(list, "searchLineEdit"), Qt::Key_Return);
        QTRY_VERIFY(rowOf(host()->listDialog(), patient.externalId()) >= 0);
        // Opening a row here would save the capture, but the context says that there is no
        // content, so a message comes up in place of the patient.
        openRow(host()->listDialog(), rowOf(host()->listDialog(), patient.externalId()));
        QTRY_COMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().first().title, QString("Patient"));
        QVERIFY(boxes.boxes().first().lines.contains("No capture content to save."));
        QVERIFY(GlobalConfig::instance().currentPatientInfo().id().isEmpty());
        QVERIFY(!host()->listDialog());
        // The mode falls back to Browse even though nothing was saved; a later list would
        // otherwise treat its rows as capture targets.
        QCOMPARE(host()->listMode(), PatientListMode::Browse);

        // Closed by its close button: the next list views the patient.
        host()->showPatientListForCapture({{"captureId", "session-empty"}, {"hasContent", false}});
        part<QPushButton>(host()->listDialog(), "closeButton")->click();
        QTRY_VERIFY(!host()->listDialog());
        // Leaving by the close button must reset the mode too. The patient opened next is simply
        // viewed, and the box count stays at 1.
        QCOMPARE(host()->listMode(), PatientListMode::Browse);
        list = openList(patient.externalId());
        openRow(list, rowOf(list, patient.externalId()));
        QTRY_COMPARE(GlobalConfig::instance().currentPatientInfo().id(), patient.id());
        QCOMPARE(boxes.boxes().size(), 1);
    }

    // The user log is read as an audit trail in one language: the entry of
    // a viewed patient is written as is, whatever language the screen uses.
    void viewedPatientIsLoggedUntranslated()
    {
        // Translates a single text in a single context and returns a null string for the rest, so
        // that other texts stay as they are.
        class Chinese : public QTranslator
        {
        public:
            QString translate(const char* context, const char* source, const char* = nullptr,
                              int = -1) const override
            {
                return QByteArray(source) == "Viewed patient" && QByteArray(context) == "PatientModuleHost"
                    ? QStringLiteral("已查看患者")
                    : QString();
            }
            // A QTranslator without a loaded file counts as empty, and installTranslator returns
            // false for an empty one. This override makes the installation below succeed.
            bool isEmpty() const override { return false; }
        } chinese;
        utils::UserLogManager& log = utils::UserLogManager::instance();
        // The log is shared by the whole process and may already have been started, so it is
        // initialized only when needed.
        if (!log.isInitialized())
            QVERIFY(log.initialize(QDir::homePath() + "/logs", 1 << 20, 30));
        MessageBoxScript boxes;
        const PatientEntity patient = storedPatient(uniqueId("LOG"), "Lou", "Logged");
        LayeredPatientListDialog* list = openList(patient.externalId());
        QVERIFY(rowOf(list, patient.externalId()) >= 0);
        // Installed before the row is opened and removed once the patient is current, so the log
        // entry is written while the translation is active.
        QVERIFY(QCoreApplication::installTranslator(&chinese));
        QSignalSpy logged(&log, &utils::UserLogManager::userLogWritten);
        openRow(list, rowOf(list, patient.externalId()));
        QTRY_COMPARE(GlobalConfig::instance().currentPatientInfo().id(), patient.id());
        QCoreApplication::removeTranslator(&chinese);
        QStringList lines;
        // Argument 1 of the signal is the written line. All lines are collected, because other
        // entries may be logged at the same time.
        for (const QList<QVariant>& entry : logged)
            lines << entry.at(1).toString();
        // Exactly one entry must carry the source text, and the check after it makes sure that no
        // other line has the translated one.
        const QStringList viewed = lines.filter("Viewed patient");
        QVERIFY2(viewed.size() == 1 && viewed.first().endsWith("] Viewed patient \u2014 Success"),
                 qPrintable(lines.join('\n')));
        QVERIFY2(lines.filter(QStringLiteral("已查看患者")).isEmpty(), qPrintable(lines.join('\n')));
        QCOMPARE(boxes.unexpected(), 0);
    }

    void captureIsSavedToThePickedPatient()
    {
        MessageBoxScript boxes;
        const PatientEntity patient = storedPatient(uniqueId("CAP"), "Cara", "Capture");
        const QString session = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // The folder has to follow this layout. The entity stores its path relative to the temp
        // folder, as "clinic/capture/<session>/shot.jpg", and the session id is both the folder
        // name and the capture id.
        const QString folder = AppSettings::instance().tempPath() + "/clinic/capture/" + session;
        QVERIFY(QDir().mkpath(folder));
        QFile shot(folder + "/shot.jpg");
        QVERIFY(shot.open(QIODevice::WriteOnly));
        shot.write(QByteArray("not really a picture, but bytes to copy"));
        shot.close();
        CaptureEntity capture;
        capture.setFilePath("clinic/capture/" + session + "/shot.jpg");
        capture.setCaptureId(session);
        capture.setOculus("OD");
        QVERIFY(CaptureService::instance().saveCapture(capture));

        // The context names the capture by its session id and says that there is content. With
        // hasContent false, as in rowOpeningFollowsTheListMode, nothing would be saved.
        host()->showPatientListForCapture({{"captureId", session}, {"hasContent", true}, {"description", "both lids"}});
        LayeredPatientListDialog* list = host()->listDialog();
        QTRY_VERIFY(!list->isLoading());
        list->setSearchText(patient.externalId());
        QTest::keyClick(part<QLineEdit>(list, "searchLineEdit"), Qt::Key_Return);
        QTRY_VERIFY(rowOf(host()->listDialog(), patient.externalId()) >= 0);
        openRow(host()->listDialog(), rowOf(host()->listDialog(), patient.externalId()));

        QTRY_COMPARE_WITH_TIMEOUT(GlobalConfig::instance().currentPatientInfo().id(), patient.id(), 10000);
        // A failed save would report itself in a message box, so its text becomes the failure
        // message. The inner test for an empty list is needed because the message may be built
        // even when the check holds, and first() requires an element.
        QVERIFY2(boxes.boxes().isEmpty(), qPrintable(boxes.boxes().isEmpty() ? QString() : boxes.boxes().first().lines.join(' ')));
        // The exam id is derived from the session id, so the exam can be found without asking the
        // host for it.
        const QString examId = ExamService::captureExamId(session);
        QList<ExamItemEntity> items;
        QVERIFY(ExamService::instance().listExamItems(examId, items));
        QCOMPARE(items.size(), 1);
        // The temporary folder is removed once its picture has been stored with the exam.
        QVERIFY(!QFileInfo::exists(folder));
        // The context stays for a retry until the next capture replaces it.
        QCOMPARE(host()->captureContext().value("captureId").toString(), session);
    }

    // The whole hand-back from a capture without patient: a still taken, the
    // examiner saves it to a patient picked in the list, and the workspace
    // opens that patient on the new exam without asking about the capture
    // again.
    void quickCaptureSavedToAPickedPatientOpensItWithoutAskingAgain()
    {
        MessageBoxScript boxes;
        boxes.answer(CommonMessageBox::RejectButton);  // bind the camera later
        // Declared before the goHome guard, and therefore destroyed after it: the link stays
        // registered until the capture page is closed.
        NoBoundCamera camera;
        const PatientEntity patient = storedPatient(uniqueId("QCK"), "Quinn", "Quick");
        MainHostPort* main = m_root->mainHostPort();
        main->startQuickCapture();
        // The view can be deleted when the page changes. The QPointer shows later that the patient
        // was opened while this view stayed alive.
        QPointer<ClinicView> clinic = main->clinicView();
        QVERIFY(clinic);
        // Runs at the end and also when a check fails halfway, so the next test does not start in
        // the workspace. The watches are dropped before goHome() because the save-choice watch
        // refers to the local variable choices, which no longer exists at that point.
        auto goHome = qScopeGuard([main] {
            tessara::test::dropModalWatches();
            main->goHome();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        const ClinicWorkspaceParts& parts = clinic->workspaceParts();
        // The capture session starts some time after startQuickCapture(), and the picture's folder
        // is named after it.
        QTRY_VERIFY(!parts.captureStore->sessionId().isEmpty());
        const QString session = parts.captureStore->sessionId();
        const QString image = AppSettings::instance().tempPath() + "/clinic/capture/" + session + "/images/still.jpg";
        QVERIFY(QDir().mkpath(QFileInfo(image).absolutePath()));
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(Qt::darkGray);
        QVERIFY(picture.save(image));
        // A picture drawn by the test takes the place of a camera still; from here on it is
        // handled as a captured image and counts as pending.
        parts.captureCoordinator->addCapturedImage(image, "OD", "U");
        QTRY_COMPARE(parts.captureStore->pendingCaptures().size(), 1);

        int choices = 0;
        // Not expected to run: it counts the question whether to save the capture and rejects it,
        // so a wrongly asked question shows up as a count of 1 and does not block the test.
        tessara::test::whenModal<CaptureSaveChoiceDialog>([&choices](CaptureSaveChoiceDialog* dialog) {
            ++choices;
            dialog->reject();
        });
        clinic->form().btnQuickSaveExisting->click();
        LayeredPatientListDialog* list = host()->listDialog();
        QVERIFY(list);
        QTRY_VERIFY(!list->isLoading());
        list->setSearchText(patient.externalId());
        QTest::keyClick(part<QLineEdit>(list, "searchLineEdit"), Qt::Key_Return);
        QTRY_VERIFY(rowOf(host()->listDialog(), patient.externalId()) >= 0);
        openRow(host()->listDialog(), rowOf(host()->listDialog(), patient.externalId()));

        // The header showing the patient means that the workspace has opened them, so the checks
        // up to the exam id need no wait of their own.
        QTRY_COMPARE_WITH_TIMEOUT(parts.patientHeader->currentPatient().id(), patient.id(), 10000);
        QVERIFY(clinic);
        QCOMPARE(choices, 0);
        // The capture session must be finished by the time the patient opens. A session still
        // holding a picture is what would bring the question up again.
        QVERIFY(parts.captureStore->sessionId().isEmpty());
        QCOMPARE(parts.routeGuard->currentPage(), ClinicExamPage);
        QCOMPARE(GlobalConfig::instance().currentPatientInfo().id(), patient.id());
        const QString examId = ExamService::captureExamId(session);
        // The exam opened is the one the capture was saved to, found by the id derived from its
        // session. It is loaded after the page change, hence the wait.
        QTRY_COMPARE_WITH_TIMEOUT(parts.examStore->currentExamId(), examId, 10000);
        QList<ExamItemEntity> items;
        QVERIFY(ExamService::instance().listExamItems(examId, items));
        QCOMPARE(items.size(), 1);
        QCOMPARE(boxes.unexpected(), 0);
    }

    void captureWithoutSessionIsNotSaved()
    {
        MessageBoxScript boxes;
        boxes.answer(CommonMessageBox::AcceptButton);
        // Added from the capture-save form: the workspace opens only after
        // the capture was saved, and a context without a session id saves
        // nothing.
        host()->showAddPatientForCapture({{"captureId", QString()}, {"hasContent", true}});
        QCOMPARE(host()->profileMode(), PatientProfileMode::AddForCapture);
        LayeredPatientProfileDialog* form = host()->profileDialog();
        const QString externalId = uniqueId("CAPX");
        // The last name is unique so that no duplicate question comes up; the single box counted
        // below has to be the failed save.
        fillForm(form, externalId, "Cato", uniqueId("Nothing"), "19800101");
        part<QPushButton>(form, "saveButton")->click();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 1, 15000);
        QCOMPARE(boxes.boxes().first().title, QString("Patient"));
        QVERIFY(boxes.boxes().first().lines.contains("Failed to save capture to patient."));
        QVERIFY(!host()->profileDialog());
        // The patient was created before the capture was tried, and stays stored although that
        // step failed. It is not made the current patient, so the workspace does not open.
        QCOMPARE(PatientService::instance().findByExternalId(externalId).externalId(), externalId);
        QVERIFY(GlobalConfig::instance().currentPatientInfo().id().isEmpty());
    }

    // The folder of a saved session goes; an id never reaches outside the
    // capture root, and a linked folder is left alone.
    // With the dialogs really modal (each in its own event loop): a patient
    // added from the list opens in the workspace, and the list opens again.
    void modalListOpensAgainAfterAnAdd()
    {
        MessageBoxScript boxes;
        // An empty runner puts back the host's own way of showing dialogs, so showPatientList()
        // now returns only after the list has closed.
        host()->setModalRunner({});
        const QString externalId = uniqueId("MODAL");
        bool formSeen = false;
        // Queued before the blocking call further down; it runs inside the list's event loop, when
        // the dialog exists. The variables captured by reference are still alive then, because
        // this function has not returned.
        QTimer::singleShot(0, [&] {
            QPointer<LayeredPatientListDialog> list = host()->listDialog();
            // Add is enabled once the first page has loaded.
            if (!list || !QTest::qWaitFor([&] { return list && !list->isLoading(); }, 10000))
                return;
            // Queued before the click on Add for the same reason: the click blocks while the form
            // is open, so the form has to be filled in from within its own event loop.
            QTimer::singleShot(0, [&] {
                LayeredPatientProfileDialog* form = host()->profileDialog();
                formSeen = form && form->isVisible();
                if (!form)
                    return;
                fillForm(form, externalId, "Mo", "Dal", "19700101");
                part<QPushButton>(form, "saveButton")->click();
            });
            part<QPushButton>(list, "addButton")->click();
        });
        // Returns once both dialogs have closed.
        QTimer watchdog;
        // If a dialog stays open, the blocked call would never return. After 15 seconds all
        // dialogs are closed, and since a single-shot timer is inactive once it has fired,
        // isActive() tells a normal end from a forced one.
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (qobject_cast<AppDialog*>(widget))
                    widget->close();
            }
        });
        watchdog.start(15000);
        host()->showPatientList(QString());
        // Still active, so saving the form closed both dialogs without the watchdog's help.
        QVERIFY(watchdog.isActive());
        QVERIFY(formSeen);
        QCOMPARE(GlobalConfig::instance().currentPatientInfo().externalId(), externalId);

        bool listSeen = false;
        QTimer::singleShot(0, [&] {
            LayeredPatientListDialog* list = host()->listDialog();
            listSeen = list && list->isVisible();
            if (list)
                list->close();
        });
        // The list blocks again, and the timer queued above closes it from the inside. The
        // watchdog was not restarted, so its 15 seconds cover both openings.
        host()->showPatientList(QString());
        QVERIFY(watchdog.isActive());
        QVERIFY(listSeen);
        // Back to the runner from initTestCase, which other tests need to get control back while a
        // dialog is open.
        host()->setModalRunner([](AppDialog* dialog) {
            dialog->show();
            return 0;
        });
        QCOMPARE(boxes.unexpected(), 0);
    }
};

TESSARA_TEST_MAIN(TestPatientModuleHost)
#include "test_patient_module_host.moc"
