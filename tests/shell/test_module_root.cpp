#include "app/EventManager.h"
#include "app/FeatureCoordinatorBase.h"
#include "app/ModuleRoot.h"
#include "app/UseCaseResult.h"
#include "app/WindowActivation.h"
#include "app/ports/LoginHostPort.h"
#include "app/ports/MainHostPort.h"
#include "app/ports/PatientHostPort.h"
#include "app/ports/PatientScreenHostPort.h"
#include "app/ports/ToolsHostPort.h"
#include "app/ports/UserHostPort.h"
#include "database/entities/ExamEntity.h"
#include "devices/DeviceBindingLink.h"
#include "modules/binding/DeviceBindingRuntimeService.h"
#include "modules/login/LoginLegacyEventBridge.h"
#include "modules/login/LoginModuleHost.h"
#include "modules/login/LoginWidget.h"
#include "modules/main/MainLegacyEventBridge.h"
#include "modules/main/MainModuleHost.h"
#include "modules/main/MainView.h"
#include "modules/patient/PatientModuleHost.h"
#include "modules/patient_screen/PatientScreenModuleHost.h"
#include "modules/tools/ToolsModuleHost.h"
#include "modules/user/UserModuleHost.h"
#include "support/EventRecorder.h"
#include "support/MessageBoxScript.h"
#include "support/TestMain.h"

#include <QMetaType>
#include <QPointer>
#include <QSignalSpy>

#include <memory>

using tessara::test::EventRecorder;

namespace {
// Stands in for a login host and notes the name of each call in order, so a test can compare the
// whole list and also catch extra calls.
class RecordingLoginPort : public LoginHostPort
{
public:
    QStringList calls;
    // The completion is dropped without being run, so code that waits for it would get no answer
    // from this port.
    void tryAutoLogin(std::function<void(bool)>) override { calls << "try"; }
    void cancelAutoLogin() override { calls << "cancel"; }
    void showLoginWindow() override { calls << "show"; }
    void hideLoginWindow() override { calls << "hide"; }
    void signOut() override { calls << "signOut"; }
    void changeServerConfiguration(ComputerRole, const QString&, const QString&) override { calls << "server"; }
};

// Main-window counterpart of the recording login port. Only openExamInClinic() notes its arguments
// as well; the other calls leave just a fixed word.
class RecordingMainPort : public MainHostPort
{
public:
    QStringList calls;
    void showMainWindow() override { calls << "show"; }
    void hideMainWindow() override { calls << "hide"; }
    void goHome() override { calls << "home"; }
    void openExamInClinic(const QString& localExamId, qint64 remoteExamId, const QString& localPatientId,
                          qint64 remotePatientId) override
    {
        // Empty ids leave nothing between the blanks: "", 7, "" and 0 give "open  7  0", with two
        // blanks before each number.
        calls << QStringLiteral("open %1 %2 %3 %4").arg(localExamId).arg(remoteExamId).arg(localPatientId).arg(remotePatientId);
    }
    void allowMainViewClose() override { calls << "allowClose"; }
    void showClinicWorkspace() override { calls << "workspace"; }
    void openPatientInClinic(const PatientEntity&, const QString&) override { calls << "patient"; }
    void startQuickCapture() override { calls << "quick"; }
    void showMinimized() override { calls << "minimize"; }
    void prepareForQuit() override { calls << "prepareQuit"; }
    void finishRecording() override { calls << "finishRecording"; }
    void closeWorkspacePopups() override { calls << "closePopups"; }
    // There is no clinic view behind this port, so a caller has to cope with null.
    ClinicView* clinicView() const override { return nullptr; }
};

// Searches the application's top-level widgets instead of asking a host, so a second or left-over
// window is found too. Hidden windows count as long as the object has not been deleted.
QList<LoginWidget*> loginWindows()
{
    QList<LoginWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* login = qobject_cast<LoginWidget*>(widget))
            found << login;
    }
    return found;
}

// The QObject of a host behind a port handed out by the root.
template <typename Port>
QObject* hostObject(Port* port)
{
    // A cross-cast from the port base to the QObject base of the same object. It needs the
    // run-time type, because the two bases are unrelated, and it gives null for a null port.
    return dynamic_cast<QObject*>(port);
}

// Runs queued event-bus deliveries.
void deliverEvents()
{
    // The second round delivers events that handlers posted during the first.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}
}  // namespace

class TestModuleRoot : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test and data row, so events still queued do not reach the objects of the
    // next test.
    void cleanup()
    {
        deliverEvents();
        // processEvents() does not carry out deleteLater() here, so deferred deletions are forced.
        // A login window still waiting for deletion would otherwise be counted by loginWindows()
        // in the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void initializeMakesTheRootCurrentAndOffersEveryPort()
    {
        QCOMPARE(ModuleRoot::instance(), nullptr);
        {
            // The inner block ends the root's life before the last check, which expects its
            // destructor to clear the current instance.
            ModuleRoot root;
            QCOMPARE(ModuleRoot::instance(), nullptr);  // construction alone does not
            QCOMPARE(root.loginHostPort(), nullptr);
            root.initialize();
            QCOMPARE(ModuleRoot::instance(), &root);

            // Each port points at its host's port base, not its QObject base.
            QVERIFY(dynamic_cast<LoginModuleHost*>(root.loginHostPort()));
            QVERIFY(dynamic_cast<MainModuleHost*>(root.mainHostPort()));
            QVERIFY(dynamic_cast<PatientModuleHost*>(root.patientHostPort()));
            QVERIFY(dynamic_cast<UserModuleHost*>(root.userHostPort()));
            QVERIFY(dynamic_cast<ToolsModuleHost*>(root.toolsHostPort()));
            QVERIFY(dynamic_cast<PatientScreenModuleHost*>(root.patientScreenHostPort()));
            auto* login = dynamic_cast<LoginModuleHost*>(root.loginHostPort());
            QCOMPARE(static_cast<LoginHostPort*>(login), root.loginHostPort());
            // The host has two bases at different addresses. Passing the pointer through void*
            // from one to the other would give a wrong object, so the conversion has to be a real
            // cast.
            QVERIFY(static_cast<void*>(root.loginHostPort()) != static_cast<void*>(static_cast<QObject*>(login)));
            // Hosts have no parent: the root owns them.
            QCOMPARE(hostObject(root.mainHostPort())->parent(), nullptr);
            // The device links read this PC's bindings from the runtime
            // service, not from the empty default link.
            QCOMPARE(DeviceBindingLink::current(), &DeviceBindingRuntimeService::instance());
        }
        QCOMPARE(ModuleRoot::instance(), nullptr);
    }

    void initializeRegistersTheSessionPatientAndExamViewTypes()
    {
        ModuleRoot root;
        root.initialize();
        // The lookups go by name because an unregistered name yields an invalid type, which makes
        // a missing registration visible at run time.
        const QMetaType account = QMetaType::fromName("UserAccount");
        const QMetaType patient = QMetaType::fromName("PatientEntity");
        const QMetaType patients = QMetaType::fromName("QList<PatientEntity>");
        QVERIFY(account.isValid());
        QVERIFY(patient.isValid());
        QVERIFY(patients.isValid());
        // The exam view types travel through queued connections too.
        const QMetaType media = QMetaType::fromName("CommonExamListMediaItem");
        QVERIFY(media.isValid());
        // QVector is another name for QList in Qt 6, so both spellings must lead to one type. Two
        // unknown names would also compare equal, as both are invalid; the validity check that
        // follows rules this out.
        QCOMPARE(QMetaType::fromName("QVector<CommonExamListMediaItem>"),
                 QMetaType::fromName("QList<CommonExamListMediaItem>"));
        QVERIFY(QMetaType::fromName("QVector<CommonExamListMediaItem>").isValid());
        QVERIFY(QMetaType::fromName("ExamCompareLayoutMode").isValid());
        // A second initialisation keeps the same registrations.
        root.initialize();
        // The ids are compared with those from before the second call: a changed id would mean
        // that the type had been registered anew.
        QCOMPARE(QMetaType::fromName("CommonExamListMediaItem").id(), media.id());
        QCOMPARE(QMetaType::fromName("UserAccount").id(), account.id());
        QCOMPARE(QMetaType::fromName("QList<PatientEntity>").id(), patients.id());
        // The registrations make the types usable in QVariant.
        UserAccount user;
        user.account = QStringLiteral("doc");
        QCOMPARE(QVariant::fromValue(user).value<UserAccount>().account, QStringLiteral("doc"));
    }

    void secondInitializeReplacesEveryObject()
    {
        ModuleRoot root;
        root.initialize();
        // QPointer is used because these hosts are expected to die in the next call; a plain
        // pointer could not show that.
        QList<QPointer<QObject>> oldHosts = {
            hostObject(root.loginHostPort()), hostObject(root.patientHostPort()), hostObject(root.mainHostPort()),
            hostObject(root.userHostPort()),  hostObject(root.toolsHostPort()),   hostObject(root.patientScreenHostPort()),
        };
        // The old hosts must be deleted inside this call, since no event loop runs before they are
        // checked.
        root.initialize();
        for (const QPointer<QObject>& old : oldHosts)
            QVERIFY2(old.isNull(), "an old host survived the second initialisation");
        QVERIFY(root.loginHostPort());
        QCOMPARE(ModuleRoot::instance(), &root);

        // Only the new login bridge is listening, and it reaches the new host:
        // a bridge left over would call a deleted host.
        EventManager::instance().postEvent(QStringLiteral("EVENT_SHOW_LOGIN"), true);
        deliverEvents();
        // Exactly one window also shows that the event was not answered twice.
        QCOMPARE(loginWindows().size(), 1);
        QVERIFY(loginWindows().first()->isVisible());
        QCOMPARE(static_cast<LoginModuleHost*>(dynamic_cast<LoginModuleHost*>(root.loginHostPort()))->loginWindow(),
                 loginWindows().first());
    }

    void destroyingARootThatIsNotCurrentLeavesTheCurrentOne()
    {
        auto first = std::make_unique<ModuleRoot>();
        first->initialize();
        ModuleRoot second;
        second.initialize();
        QCOMPARE(ModuleRoot::instance(), &second);
        // The older root dies while the newer one is current. Its destructor may clear the current
        // instance only if that is itself, otherwise the second root would be lost to callers.
        first.reset();
        QCOMPARE(ModuleRoot::instance(), &second);
    }

    void destructionDeletesHostsInReverseOrderAndSilencesTheBridges()
    {
        // Declared outside the block, because the destroyed handlers still append to it while the
        // root is being torn down.
        QStringList order;
        {
            ModuleRoot root;
            root.initialize();
            const QList<std::pair<QString, QObject*>> hosts = {
                {"login", hostObject(root.loginHostPort())},     {"patient", hostObject(root.patientHostPort())},
                {"main", hostObject(root.mainHostPort())},       {"user", hostObject(root.userHostPort())},
                {"tools", hostObject(root.toolsHostPort())},     {"screen", hostObject(root.patientScreenHostPort())},
            };
            for (const auto& [name, host] : hosts) {
                // The copy is needed: the list of names is destroyed before the root, so a
                // reference would dangle when the handler runs. A structured binding also cannot
                // be captured directly in C++17.
                const QString label = name;
                connect(host, &QObject::destroyed, this, [&order, label]() { order << label; });
            }
        }
        // This is the exact reverse of the list above, so a host can rely during its destruction
        // on those listed before it.
        QCOMPARE(order, (QStringList{"screen", "tools", "user", "main", "patient", "login"}));
        // The bridges are gone with their hosts: nothing answers the events.
        EventManager::instance().postEvent(QStringLiteral("EVENT_SHOW_LOGIN"), true);
        EventManager::instance().postEvent(QStringLiteral("EVENT_SHOW_MAIN"));
        deliverEvents();
        QVERIFY(loginWindows().isEmpty());
    }

    // The payload is judged as QVariant::toBool() does: an empty variant and the text "0" are
    // false, the number 1 and the text "true" are true. An event without payload therefore hides
    // the window.
    void loginBridgeShowsOrHidesByPayload_data()
    {
        QTest::addColumn<QVariant>("payload");
        QTest::addColumn<QString>("call");
        QTest::newRow("true") << QVariant(true) << "show";
        QTest::newRow("false") << QVariant(false) << "hide";
        QTest::newRow("empty") << QVariant() << "hide";
        QTest::newRow("one") << QVariant(1) << "show";
        QTest::newRow("text true") << QVariant(QStringLiteral("true")) << "show";
        QTest::newRow("text 0") << QVariant(QStringLiteral("0")) << "hide";
    }
    void loginBridgeShowsOrHidesByPayload()
    {
        QFETCH(QVariant, payload);
        QFETCH(QString, call);
        // The port is declared outside the block so that it outlives the bridge, which calls it
        // through a plain pointer, and can still be inspected afterwards.
        RecordingLoginPort port;
        {
            LoginLegacyEventBridge bridge(&port);
            EventManager::instance().postEvent(QStringLiteral("EVENT_SHOW_LOGIN"), payload);
            deliverEvents();
            QCOMPARE(port.calls, QStringList{call});
        }
        // Gone bridges neither listen nor call the port.
        EventManager::instance().postEvent(QStringLiteral("EVENT_SHOW_LOGIN"), payload);
        deliverEvents();
        QCOMPARE(port.calls, QStringList{call});
    }

    void bridgesWithoutPortDoNothing()
    {
        // A null port is allowed for both bridges: they may receive events but must not call
        // anything.
        LoginLegacyEventBridge login(nullptr);
        MainLegacyEventBridge main(nullptr);
        // Without the recorder the test could not tell a skipped port from an event that was never
        // delivered.
        EventRecorder recorder(QStringLiteral("EVENT_SHOW_LOGIN"));
        for (const char* name : {"EVENT_SHOW_LOGIN", "EVENT_SHOW_MAIN", "EVENT_HIDE_MAIN", "EVENT_BACKTO_MAIN",
                                 "EXAM_OPEN_FAVORITE"})
            EventManager::instance().postEvent(QString::fromLatin1(name), true);
        deliverEvents();
        QCOMPARE(recorder.count(), 1);  // delivered, and the null port was skipped
        QVERIFY(loginWindows().isEmpty());
    }

    void mainBridgeTurnsEventsIntoPortCalls_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QVariant>("payload");
        QTest::addColumn<QString>("call");
        QVariantMap favourite;
        favourite.insert("localExamId", "exam-uuid");
        // Larger than 32 bits can hold, so an id narrowed to int on the way would change the
        // recorded text.
        favourite.insert("remoteExamId", qint64(9000000000));
        favourite.insert("localPatientId", "patient-uuid");
        favourite.insert("remotePatientId", 42);
        QVariantMap partial;
        partial.insert("remoteExamId", 7);
        QTest::newRow("show") << "EVENT_SHOW_MAIN" << QVariant() << "show";
        // Unlike the login bridge, the event name picks the call here: this row hides although its
        // payload is true.
        QTest::newRow("hide") << "EVENT_HIDE_MAIN" << QVariant(true) << "hide";
        QTest::newRow("back") << "EVENT_BACKTO_MAIN" << QVariant() << "home";
        QTest::newRow("favourite") << "EXAM_OPEN_FAVORITE" << QVariant(favourite)
                                   << "open exam-uuid 9000000000 patient-uuid 42";
        // Missing keys become an empty text or 0 and the call is still made. A payload that is no
        // map acts like an empty map, as the next row shows.
        QTest::newRow("favourite missing keys") << "EXAM_OPEN_FAVORITE" << QVariant(partial) << "open  7  0";
        QTest::newRow("favourite not a map") << "EXAM_OPEN_FAVORITE" << QVariant(QStringLiteral("x"))
                                             << "open  0  0";
    }
    void mainBridgeTurnsEventsIntoPortCalls()
    {
        QFETCH(QString, event);
        QFETCH(QVariant, payload);
        QFETCH(QString, call);
        RecordingMainPort port;
        {
            MainLegacyEventBridge bridge(&port);
            EventManager::instance().postEvent(event, payload);
            deliverEvents();
            QCOMPARE(port.calls, QStringList{call});
        }
        // The bridge is gone, so the same event must leave the recorded list as it was.
        EventManager::instance().postEvent(event, payload);
        deliverEvents();
        QCOMPARE(port.calls, QStringList{call});
    }

    void leastLoginHostEndsTheAutomaticSignInAtOnce()
    {
        LoginModuleHost host;
        int calls = 0;
        // Starts as true, so that false can only have come from the completion.
        bool result = true;
        // The completion runs before tryAutoLogin() returns, so a caller must be ready for it
        // within the call itself. A failed check inside the lambda leaves only the lambda, but the
        // test is still marked as failed.
        host.tryAutoLogin([&](bool signedIn) {
            ++calls;
            result = signedIn;
            QVERIFY(!host.isAutoLoginPending());  // cleared before the completion runs
        });
        QCOMPARE(calls, 1);
        QCOMPARE(result, false);
        QVERIFY(!host.isAutoLoginPending());
        // Cancelling after the end must not run the completion a second time.
        host.cancelAutoLogin();
        QCOMPARE(calls, 1);
    }

    void leastLoginHostShowsAndHidesItsPlaceholderWindow()
    {
        LoginModuleHost host;
        // The window is made on the first showLoginWindow(), so null is a normal answer before
        // that.
        QCOMPARE(host.loginWindow(), nullptr);
        host.showLoginWindow();
        QPointer<LoginWidget> window = host.loginWindow();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(windowRoleOf(window), 1);
        QVERIFY(isActivationCandidate(window));
        host.showLoginWindow();
        QCOMPARE(host.loginWindow(), window.data());  // reused, not a second one
        QCOMPARE(loginWindows().size(), 1);

        host.hideLoginWindow();
        // The host lets go of the window at once, but the object lives on, hidden, until its
        // deferred deletion is carried out. That is why the old pointer can still be asked for its
        // visibility.
        QCOMPARE(host.loginWindow(), nullptr);
        QVERIFY(!window->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
        host.hideLoginWindow();  // nothing left to hide
    }

    void closingTheLoginWindowEndsTheProgram()
    {
        LoginModuleHost host;
        EventRecorder quit(QStringLiteral("EVENT_QUIT_APP"));
        host.showLoginWindow();
        // close() acts like the user's close button; true means the window accepted it. The quit
        // event goes through the bus and is seen only after delivery.
        QVERIFY(host.loginWindow()->close());
        deliverEvents();
        QCOMPARE(quit.count(), 1);
        // Hiding by the program is no close by the user.
        host.showLoginWindow();
        host.hideLoginWindow();
        deliverEvents();
        // The count stays at 1 from the first close, so hideLoginWindow() has posted no quit
        // event.
        QCOMPARE(quit.count(), 1);
    }

    void mainHostClosesItsViewWithoutAskingOnlyWhenAllowed()
    {
        MainModuleHost host;
        host.allowMainViewClose();  // no view yet: nothing happens
        QCOMPARE(host.mainView(), nullptr);

        EventRecorder quit(QStringLiteral("EVENT_QUIT_APP"));
        // The script stands ready before the first close, so the question box is answered instead
        // of blocking the test.
        tessara::test::MessageBoxScript boxes;
        boxes.answer(8);
        // The permission given earlier found no view and is not kept: the view made here still
        // asks when it is closed.
        host.showMainWindow();
        MainView* view = host.mainView();
        QVERIFY(view && view->isVisible());
        QCOMPARE(windowRoleOf(view), 2);
        // Without the flag a close asks first; Cancel keeps the view and the program.
        QVERIFY(!view->close());
        QVERIFY(view->isVisible());
        deliverEvents();
        QCOMPARE(quit.count(), 0);
        QCOMPARE(boxes.boxes().last().title, QStringLiteral("Exit"));

        // Remembering the number of boxes so far lets the check below prove that the permitted
        // close asked nothing.
        const qsizetype asked = boxes.boxes().size();
        host.allowMainViewClose();
        QVERIFY(view->close());
        QVERIFY(!view->isVisible());
        deliverEvents();
        // A permitted close posts no quit event either; whoever allowed it stays in charge of
        // ending the program.
        QCOMPARE(quit.count(), 0);
        QCOMPARE(boxes.boxes().size(), asked);
        // Hiding has to cope with a view that is already closed.
        host.hideMainWindow();
    }

    void coordinatorIsActiveBetweenStartAndStop()
    {
        FeatureCoordinatorBase coordinator;
        QVERIFY(!coordinator.isActive());
        coordinator.start();
        // Starts are not counted: after two of them a single stop() makes the coordinator
        // inactive, and a further stop() changes nothing.
        coordinator.start();
        QVERIFY(coordinator.isActive());
        coordinator.stop();
        QVERIFY(!coordinator.isActive());
        coordinator.stop();
        QVERIFY(!coordinator.isActive());
    }

    void failureResultCarriesADefaultValue()
    {
        const auto failed = UseCaseResult<ExamEntity>::fail(QStringLiteral("No exam selected"));
        QVERIFY(!failed.success);
        QCOMPARE(failed.errorMessage, QStringLiteral("No exam selected"));
        // The code is 0 here although the call failed, and a success below has 0 as well. Callers
        // must test success, not the error code.
        QCOMPARE(failed.errorCode, 0);
        // The value of a failure is a default-made entity with an empty id, so reading it is
        // possible but tells nothing.
        QVERIFY(failed.value.id().isEmpty());
        QCOMPARE(failed.value.parent(), nullptr);

        ExamEntity exam;
        exam.setId(QStringLiteral("e-1"));
        const auto ok = UseCaseResult<ExamEntity>::ok(exam);
        QVERIFY(ok.success);
        QCOMPARE(ok.value.id(), QStringLiteral("e-1"));
        QVERIFY(ok.errorMessage.isEmpty());
        QCOMPARE(ok.errorCode, 0);
        // The code is an optional second argument; a result without a value carries it just the
        // same.
        const auto none = UseCaseVoidResult::fail(QStringLiteral("x"), 40901);
        QCOMPARE(none.errorCode, 40901);
    }
};

// The .moc file included next holds the meta-object code for the Q_OBJECT class in this .cpp;
// through it Qt Test finds the private slots.
TESSARA_TEST_MAIN(TestModuleRoot)
#include "test_module_root.moc"
