// The two ends of a quick capture over the real capture store, coordinator
// and use cases on a migrated cache: starting through the gate, saving
// without content, the quick-capture bar and the save-choice dialog.
#include "database/ClinicalFixture.h"

#include "app/GlobalConfig.h"
#include "modules/capture/CaptureCoordinator.h"
#include "modules/capture/CaptureSaveChoiceDialog.h"
#include "modules/capture/CaptureServiceDataSource.h"
#include "modules/capture/ServiceCaptureUseCases.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicEditableLabel.h"
#include "modules/clinic/ClinicPatientHeaderController.h"
#include "modules/clinic/ClinicQuickCaptureFlow.h"

#include "support/MessageBoxScript.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace clinicalfixture;

namespace {

// What the workspace's hooks were asked to do.
struct HookLog
{
    // Counts passes through the hook, including passes that start no session: a start held by the
    // gate raises it to 1, and the continuation raises it to 2.
    int afterStart = 0;
    int clearPending = 0;
    int showCapturePage = 0;
    int activate = 0;
    int closePopups = 0;
    // Requests are kept as int in call order, so a test can compare the whole list and also see
    // that the gate was not asked at all.
    QList<int> gateRequests;
    // This field and gateAllows are inputs: a test sets them before acting, and the hooks hand
    // them back to the flow as answers.
    bool capturePageLive = false;
    bool gateAllows = true;
    // Filled only when the gate refuses. A test calls it later to play the moment at which the
    // held navigation may go on.
    std::function<void()> heldContinuation;
};

}  // namespace

class TestClinicQuickCaptureFlow : public QObject
{
    Q_OBJECT
private slots:
    // Builds the objects from the bottom up, because each one takes raw pointers to those made
    // before it: cache, store, data source, use cases, coordinator, widgets and last the flow. The
    // cache must be open before anything uses the database, so the test stops here if it can't be
    // opened.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(openOwnedCache(m_dir->path()));
        m_store = std::make_unique<CaptureStore>();
        m_source = std::make_unique<CaptureServiceDataSource>();
        m_useCases = std::make_unique<ServiceCaptureUseCases>(m_source.get());
        m_coordinator = std::make_unique<CaptureCoordinator>(m_store.get(), m_useCases.get());
        m_view = std::make_unique<QWidget>();
        // The struct holds raw pointers to widgets of the previous test's view, which cleanup()
        // deleted, so it is emptied before new ones go in.
        m_widgets = ClinicPatientHeaderWidgets();
        // Only the name widget and its label are filled in. The other members keep their defaults,
        // so the header works here with just the part the tests read.
        m_widgets.nameWidget = new QWidget(m_view.get());
        m_widgets.labelName = new ClinicEditableLabel(m_widgets.nameWidget);
        m_header = new ClinicPatientHeaderController(m_widgets, m_store.get(), nullptr, m_view.get());
        m_existing = new QPushButton(m_view.get());
        m_new = new QPushButton(m_view.get());
        m_discard = new QPushButton(m_view.get());
        ClinicQuickCaptureFlow::Parts parts;
        parts.parentWidget = m_view.get();
        parts.captureStore = m_store.get();
        parts.captureCoordinator = m_coordinator.get();
        parts.headerController = m_header;
        parts.saveToExistingButton = m_existing;
        parts.saveToNewButton = m_new;
        parts.discardButton = m_discard;
        m_flow = std::make_unique<ClinicQuickCaptureFlow>(parts);
        // The log is emptied before the hooks are set, so every count in a test starts at 0 and
        // the gate starts out open.
        m_log = HookLog();
        ClinicQuickCaptureFlow::Hooks hooks;
        hooks.afterStart = [this] { ++m_log.afterStart; };
        hooks.clearPendingNavigation = [this] { ++m_log.clearPending; };
        hooks.showCapturePage = [this] { ++m_log.showCapturePage; };
        hooks.activateWorkspace = [this] { ++m_log.activate; };
        hooks.returnCapturePageToLive = [this] { return m_log.capturePageLive; };
        // Notes each request before answering. With gateAllows false it keeps the continuation and
        // returns false, so the flow has to stop there and the test decides when to go on.
        hooks.navigationGate = [this](ClinicNavigationRequest request, std::function<void()> continuation) {
            m_log.gateRequests.append(int(request));
            if (!m_log.gateAllows)
                m_log.heldContinuation = continuation;
            return m_log.gateAllows;
        };
        hooks.closePopups = [this] { ++m_log.closePopups; };
        m_flow->setHooks(hooks);
        // The bar buttons do nothing until this call; the tests that click m_new, m_existing and
        // m_discard depend on it.
        m_flow->connectButtons();
        m_view->show();
    }

    // Takes the objects down against the order of init(). The flow goes first because it holds raw
    // pointers to the view's widgets, the store and the coordinator. The cache is closed only
    // after its users are gone, and the directory goes last so that no database file in it is
    // still open.
    void cleanup()
    {
        m_flow.reset();
        m_view.reset();
        m_coordinator.reset();
        m_useCases.reset();
        m_source.reset();
        m_store.reset();
        closeOwnedCache();
        m_dir.reset();
    }

    void startWhileACaptureIsShownOnlyReturnsToLive()
    {
        // The session is started on the coordinator, past the flow, so the hook counters are still
        // 0 when the flow is asked.
        m_coordinator->startQuickCapture();
        const QString session = m_store->sessionId();
        QVERIFY(!session.isEmpty());
        m_log.capturePageLive = true;
        m_flow->startQuickCapture();
        QCOMPARE(m_log.activate, 1);
        // The same session id proves that the running capture was kept and not replaced by a new
        // one. The gate, the page switch and afterStart stay untouched as well.
        QCOMPARE(m_store->sessionId(), session);
        QVERIFY(m_log.gateRequests.isEmpty());
        QCOMPARE(m_log.showCapturePage, 0);
        QCOMPARE(m_log.afterStart, 0);
    }

    void startClearsThePatientAndStartsASession()
    {
        PatientEntity patient = clinicalfixture::patient(QStringLiteral("QC-1"), QStringLiteral("Ann"),
                                                         QStringLiteral("Lee"));
        patient.setId(QStringLiteral("p-qc"));
        // A patient is shown first, and both id and label are checked, so the empty values after
        // the start show a real change.
        m_header->setPatient(patient);
        QCOMPARE(m_header->currentPatientId(), QStringLiteral("p-qc"));
        QCOMPARE(m_widgets.labelName->text(), QStringLiteral("Ann Lee"));
        m_flow->startQuickCapture();
        QCOMPARE(m_log.gateRequests, QList<int>{int(StartQuickCapture)});
        QCOMPARE(m_header->currentPatientId(), QString());
        QCOMPARE(m_widgets.labelName->text(), QString());
        QCOMPARE(m_log.showCapturePage, 1);
        QCOMPARE(m_store->launchKind(), int(CaptureLaunchKind::QuickCapture));
        QVERIFY(!m_store->sessionId().isEmpty());
        QCOMPARE(m_log.afterStart, 1);
    }

    void aHeldStartRunsWhenTheGateContinues()
    {
        m_log.gateAllows = false;
        m_flow->startQuickCapture();
        // Nothing may start while the gate holds the request, yet afterStart has already run once
        // for this pass.
        QVERIFY(m_store->sessionId().isEmpty());
        QCOMPARE(m_log.afterStart, 1);
        QVERIFY(m_log.heldContinuation);
        // The gate is opened before the continuation runs, so the start gets through even if it
        // asks the gate again.
        m_log.gateAllows = true;
        m_log.heldContinuation();
        QVERIFY(!m_store->sessionId().isEmpty());
        QCOMPARE(m_log.afterStart, 2);
    }

    void saveWithOnlyADescription_data()
    {
        QTest::addColumn<bool>("newPatient");
        QTest::newRow("new patient") << true;
        QTest::newRow("existing patient") << false;
    }

    // A description alone doesn't count as capture content. Both save buttons must end in the same
    // single notice and drop the pending navigation.
    void saveWithOnlyADescription()
    {
        QFETCH(bool, newPatient);
        m_coordinator->startQuickCapture();
        m_store->setPendingDescription(QStringLiteral("dry eye"));
        // The script has to exist before the click, because the message box opens during it and
        // would otherwise wait for a user.
        tessara::test::MessageBoxScript boxes;
        boxes.answer(4);
        (newPatient ? m_new : m_existing)->click();
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().at(0).title, QStringLiteral("Info"));
        QCOMPARE(boxes.boxes().at(0).lines, QStringList{QStringLiteral("No capture content to save.")});
        QCOMPARE(m_log.clearPending, 1);
    }

    void discardFromTheBar()
    {
        m_coordinator->startQuickCapture();
        QSignalSpy discarded(m_coordinator.get(), &CaptureCoordinator::captureDiscarded);
        m_discard->click();
        QCOMPARE(m_log.closePopups, 1);
        QCOMPARE(m_log.clearPending, 1);
        // The discard may be reported after the click has returned, so the signal is awaited for
        // up to 5 seconds before the session is checked.
        QTRY_COMPARE_WITH_TIMEOUT(discarded.count(), 1, 5000);
        QVERIFY(m_store->sessionId().isEmpty());
    }

    void saveChoice_data()
    {
        // Apart from "cancel", the value is the object name of the radio button that saveChoice()
        // looks up, so it must match the dialog's own names.
        QTest::addColumn<QString>("choice");
        // Expected number of clearPendingNavigation calls: 0 where the navigation waiting behind
        // the dialog must survive, 1 where it is dropped.
        QTest::addColumn<int>("clearPending");
        QTest::addColumn<bool>("discarded");
        QTest::newRow("discard keeps the navigation") << "discard" << 0 << true;
        QTest::newRow("cancel drops it") << "cancel" << 1 << false;
        QTest::newRow("save as new drops it") << "saveToNewPatient" << 1 << false;
        QTest::newRow("save to existing drops it") << "pickFromPatients" << 1 << false;
    }

    void saveChoice()
    {
        QFETCH(QString, choice);
        QFETCH(int, clearPending);
        QFETCH(bool, discarded);
        m_coordinator->startQuickCapture();
        CaptureEntity capture;
        capture.setId(QStringLiteral("cap-1"));
        capture.setFilePath(QStringLiteral("clinic/capture/x/images/a.jpg"));
        m_store->addPendingCapture(capture);
        QSignalSpy discards(m_coordinator.get(), &CaptureCoordinator::captureDiscarded);
        bool answered = false;
        // showSaveChoice() returns only when the dialog is closed, so the answer is queued
        // beforehand and runs in the dialog's own event loop.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<CaptureSaveChoiceDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Set only once the dialog was found. If it never opened, the flag stays false and the
            // check after showSaveChoice() fails, so a row can't pass without an answer.
            answered = true;
            if (choice == QLatin1String("cancel")) {
                dialog->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
                return;
            }
            dialog->findChild<QRadioButton*>(choice)->click();
            dialog->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
        });
        m_flow->showSaveChoice();
        QVERIFY(answered);
        QCOMPARE(m_log.clearPending, clearPending);
        // Only the discard is awaited. For the other choices the count is read at once, when the
        // dialog has closed.
        if (discarded)
            QTRY_COMPARE_WITH_TIMEOUT(discards.count(), 1, 5000);
        else
            QCOMPARE(discards.count(), 0);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CaptureStore> m_store;
    std::unique_ptr<CaptureServiceDataSource> m_source;
    std::unique_ptr<ServiceCaptureUseCases> m_useCases;
    std::unique_ptr<CaptureCoordinator> m_coordinator;
    std::unique_ptr<QWidget> m_view;
    // The widgets named here and the three buttons below are children of m_view and die with it,
    // so they are held as plain pointers and not deleted here.
    ClinicPatientHeaderWidgets m_widgets;
    ClinicPatientHeaderController* m_header = nullptr;
    QPushButton* m_existing = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_discard = nullptr;
    std::unique_ptr<ClinicQuickCaptureFlow> m_flow;
    HookLog m_log;
};

TESSARA_TEST_MAIN(TestClinicQuickCaptureFlow)
#include "test_clinic_quick_capture_flow.moc"
