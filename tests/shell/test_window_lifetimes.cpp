// Windows that an event deletes while a dialog or message box of their own
// runs its event loop: a sign-in that finishes while the login window's
// server settings, its connection result or its local server start is
// under way, and a take-over by another device while the main window asks
// whether to exit, whether to leave unsaved work, or shows a tutorial or the
// network settings, or runs a tile's patient form. The window must be gone
// afterwards, and the code that ran the dialog must not touch it again: the
// windows' sources are built into this test with AddressSanitizer, which
// ends the test on any access to freed memory; freed memory is also
// overwritten, so that a use of it in a library's code crashes.
#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
#include "app/ModuleRoot.h"
#include "modules/login/LoginCoordinator.h"
#include "modules/login/LoginModuleHost.h"
#include "modules/login/LoginWidget.h"
#include "modules/login/ServerSettingWidget.h"
#include "modules/clinic/ClinicView.h"
#include "support/FakeClinicWorkspace.h"
#include "modules/main/MainModuleHost.h"
#include "modules/network/NetworkIpSettingsDialog.h"
#include "modules/main/MainStore.h"
#include "modules/main/MainView.h"
#include "modules/patient/LayeredPatientProfileDialog.h"
#include "modules/update/TutorialVideoCard.h"
#include "modules/update/TutorialVideoPlayerDialog.h"
#include "database/entities/PatientEntity.h"
#include "network/RestBuilder.h"
#include "database/CacheFixture.h"
#include "support/EventRecorder.h"
#include "support/MessageBoxScript.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestMain.h"
#include "sync/QuorDBSyncManager.h"

#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using tessara::test::MessageBoxScript;
using tessara::test::RecordedRequest;
using tessara::test::ScriptedHttpServer;
using tessara::test::ScriptedReply;

namespace {

// Polls on the owner until the condition holds, then runs the action once.
void when(QObject* owner, std::function<bool()> condition, std::function<void()> action)
{
    auto* poll = new QTimer(owner);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, owner, [poll, condition, action]() {
        if (!condition())
            return;
        poll->stop();
        poll->deleteLater();
        action();
    });
    poll->start();
}

// A port on 127.0.0.1 that nothing listens on.
quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

void deliverEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

}  // namespace

class TestWindowLifetimes : public QObject
{
    Q_OBJECT

    std::unique_ptr<ModuleRoot> m_root;
    // The template module reads the signed-in user's templates from the
    // cache when the main window shows.
    QTemporaryDir m_cacheDir;

    LoginModuleHost* login() const { return dynamic_cast<LoginModuleHost*>(m_root->loginHostPort()); }
    MainModuleHost* main() const { return dynamic_cast<MainModuleHost*>(m_root->mainHostPort()); }

    // A sign-in that was sent earlier finishes now: the session is
    // established, the login window is hidden and deleted, the main window
    // is asked for.
    void finishSignIn() { emit login()->coordinator()->sessionEstablished(); }

    // Another device takes the session over: the main window is hidden and
    // deleted, the login window comes back with the "Signed out" notice.
    void takeOver() { emit RestBuilder::instance().sessionReplaced(QStringLiteral("taken over")); }

    // Scripts the boxes of a take-over during a question: while the question
    // is open the session is taken over; the question is answered Yes once
    // `gone` has been deleted with its window, then the "Signed out" notice
    // is accepted.
    template <typename T>
    void takeOverDuringQuestion(MessageBoxScript& boxes, const QPointer<T>& gone)
    {
        boxes
            .leaveOpen([this, &gone](CommonMessageBox* box) {
                takeOver();
                when(box, [&gone]() { return gone.isNull(); }, [box]() { box->done(CommonMessageBox::AcceptButton); });
            })
            .answer(CommonMessageBox::AcceptButton);
    }

    // Signs in and returns the main window on its home page.
    MainView* signedInMainWindow()
    {
        finishSignIn();
        deliverEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainView* view = main()->mainView();
        if (view)
            view->show();
        return view;
    }

private slots:
    void init()
    {
        QVERIFY(cachefixture::openMigratedCache(m_cacheDir.path()));
        quordb::QuorDBSyncManager::instance().setOnline(true);
        m_root = std::make_unique<ModuleRoot>();
        m_root->initialize();
        // Session checks go to a loopback port that does not answer.
        login()->changeServerConfiguration(ComputerRole::ClientComputer, QStringLiteral("127.0.0.1"),
                                           QString::number(closedPort()));
    }

    void cleanup()
    {
        if (main())
            main()->hideMainWindow();
        m_root.reset();
        deliverEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppSettings::instance().removeValue("user_computer_role");
    }

    // ---- The login window -------------------------------------------------------------------

    void signInFinishingDuringTheServerDialog()
    {
        tessara::test::EventRecorder showMain(QStringLiteral("EVENT_SHOW_MAIN"));
        login()->showLoginWindow();
        QPointer<LoginWidget> window = login()->loginWindow();
        QVERIFY(window);
        QPointer<ServerSettingWidget> dialog;
        when(
            this, [&]() { return window && window->serverDialog() && window->serverDialog()->isVisible(); },
            [&]() {
                dialog = window->serverDialog();
                finishSignIn();
            });
        window->form().serverButton->click();  // returns once the dialog has gone with its window
        QVERIFY(!window);
        QVERIFY(!dialog);
        QCOMPARE(login()->loginWindow(), nullptr);
        QVERIFY(login()->isSignedIn());
        deliverEvents();
        QCOMPARE(showMain.count(), 1);
    }

    void signInFinishingDuringTheConnectionResult()
    {
        // A clinic server's health answer makes the test a success.
        ScriptedHttpServer listener;
        listener.setHandler([](const RecordedRequest&) {
            return ScriptedReply::json(200, R"({"code":200,"data":{"status":"healthy"}})");
        });
        QVERIFY(listener.listen());
        login()->showLoginWindow();
        QPointer<LoginWidget> window = login()->loginWindow();
        QVERIFY(window);
        MessageBoxScript boxes;
        boxes.leaveOpen([&](CommonMessageBox* box) {
            // "Server connection succeeded." is up when the sign-in finishes;
            // the user answers it once the window has gone.
            finishSignIn();
            when(box, [&]() { return window.isNull(); }, [box]() { box->done(CommonMessageBox::AcceptButton); });
        });
        when(
            this, [&]() { return window && window->serverDialog() && window->serverDialog()->isVisible(); },
            [&]() {
                ServerSettingWidget* dialog = window->serverDialog();
                dialog->form().lineServerAddress->setText(QStringLiteral("127.0.0.1"));
                dialog->form().portLineEdit->setText(QString::number(listener.port()));
                dialog->form().btnConnect->click();
            });
        window->form().serverButton->click();
        QVERIFY(!window);
        QCOMPARE(boxes.boxes().size(), qsizetype(1));
        QCOMPARE(boxes.boxes().first().lines.join(' '), QStringLiteral("Server connection succeeded."));
        QCOMPARE(boxes.unexpected(), 0);
        QVERIFY(login()->isSignedIn());
        // The tested address was saved before the box.
        QCOMPARE(AppSettings::instance().serverAddressList().value(0),
                 QStringLiteral("127.0.0.1:%1").arg(listener.port()));
    }

    // The sign-in finishes while the connection test waits for the tested
    // server's health answer, which never comes: the window goes with its
    // request, and neither the answer's time-out nor a result box touches it.
    void signInFinishingDuringTheHealthCheck()
    {
        ScriptedHttpServer listener;
        listener.setHandler([](const RecordedRequest&) {
            ScriptedReply reply;
            reply.mode = ScriptedReply::StallBeforeHeaders;
            return reply;
        });
        QVERIFY(listener.listen());
        const QStringList addressesBefore = AppSettings::instance().serverAddressList();
        login()->showLoginWindow();
        QPointer<LoginWidget> window = login()->loginWindow();
        QVERIFY(window);
        MessageBoxScript boxes;
        when(
            this, [&]() { return window && window->serverDialog() && window->serverDialog()->isVisible(); },
            [&]() {
                ServerSettingWidget* dialog = window->serverDialog();
                dialog->form().lineServerAddress->setText(QStringLiteral("127.0.0.1"));
                dialog->form().portLineEdit->setText(QString::number(listener.port()));
                dialog->form().btnConnect->click();
                when(this, [&]() { return !listener.requests().isEmpty(); }, [this]() { finishSignIn(); });
            });
        window->form().serverButton->click();
        QVERIFY(!window);
        QCOMPARE(listener.requests().size(), qsizetype(1));
        QCOMPARE(listener.requests().first().path(), QStringLiteral("/api/v1/system/health"));
        // Past the health check's time-out.
        QTest::qWait(6500);
        QCOMPARE(boxes.boxes().size(), qsizetype(0));
        QCOMPARE(boxes.unexpected(), 0);
        QVERIFY(login()->isSignedIn());
        QCOMPARE(AppSettings::instance().serverAddressList(), addressesBefore);
    }

    void signInFinishingDuringTheLocalServerStart_data()
    {
        QTest::addColumn<bool>("started");
        QTest::newRow("server started") << true;
        QTest::newRow("server not started") << false;
    }
    void signInFinishingDuringTheLocalServerStart()
    {
        QFETCH(bool, started);
        login()->showLoginWindow();
        QPointer<LoginWidget> window = login()->loginWindow();
        QVERIFY(window);
        // The start waits for the server in event loops of its own; the
        // sign-in finishes in one of them.
        window->localServerStarter = [&window, started, this]() {
            QTimer::singleShot(0, this, [this]() { finishSignIn(); });
            QEventLoop wait;
            when(&wait, [&window]() { return window.isNull(); }, [&wait]() { wait.quit(); });
            QTimer::singleShot(5000, &wait, &QEventLoop::quit);
            wait.exec();
            return started;
        };
        MessageBoxScript boxes;
        when(
            this, [&]() { return window && window->serverDialog() && window->serverDialog()->isVisible(); },
            [&]() {
                ServerSettingWidget* dialog = window->serverDialog();
                dialog->form().comboComputerRole->setCurrentIndex(0);
                dialog->form().btnConnect->click();
            });
        window->form().serverButton->click();
        QVERIFY(!window);
        // Nothing was told about a window that is gone.
        QCOMPARE(boxes.boxes().size(), qsizetype(0));
        QCOMPARE(boxes.unexpected(), 0);
    }

    void signInFinishingDuringANoticeOfTheForm_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("forgot password link") << "link";
        QTest::newRow("return with a short password") << "return";
    }
    void signInFinishingDuringANoticeOfTheForm()
    {
        QFETCH(QString, trigger);
        login()->showLoginWindow();
        QPointer<LoginWidget> window = login()->loginWindow();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window.data()));
        window->form().accountEdit->setText(QStringLiteral("doc"));
        window->form().passwordEdit->setText(QStringLiteral("12345"));
        MessageBoxScript boxes;
        boxes.leaveOpen([&](CommonMessageBox* box) {
            // The sign-in sent before finishes while the notice is up.
            finishSignIn();
            when(box, [&]() { return window.isNull(); }, [box]() { box->done(CommonMessageBox::AcceptButton); });
        });
        if (trigger == QLatin1String("link")) {
            QLabel* link = window->form().forgotPasswordLabel;
            QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        } else {
            QTest::keyClick(window->form().passwordEdit, Qt::Key_Return);
        }
        QTRY_VERIFY(!window);
        QCOMPARE(boxes.boxes().size(), qsizetype(1));
        QCOMPARE(boxes.unexpected(), 0);
    }

    // ---- The main window --------------------------------------------------------------------

    void takeOverDuringTheExitQuestion()
    {
        QPointer<MainView> view = signedInMainWindow();
        QVERIFY(view);
        tessara::test::EventRecorder quit(QStringLiteral("EVENT_QUIT_APP"));
        MessageBoxScript boxes;
        takeOverDuringQuestion(boxes, view);
        view->close();
        QVERIFY(!view);
        QCOMPARE(boxes.boxes().size(), qsizetype(2));
        QCOMPARE(boxes.boxes().at(0).title, QStringLiteral("Exit"));
        QCOMPARE(boxes.boxes().at(1).title, QStringLiteral("Signed out"));
        QCOMPARE(boxes.unexpected(), 0);
        QVERIFY(login()->loginWindow());
        // The user's Yes still ends the program.
        deliverEvents();
        QCOMPARE(quit.count(), 1);
    }

    void takeOverDuringATitleBarQuestion_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::newRow("exit") << "btnClose" << "Exit";
        QTest::newRow("sign out") << "btnQuitLogin" << "Logout";
    }
    void takeOverDuringATitleBarQuestion()
    {
        QFETCH(QString, button);
        QFETCH(QString, title);
        QPointer<MainView> view = signedInMainWindow();
        QVERIFY(view);
        QVERIFY(QTest::qWaitForWindowExposed(view.data()));
        auto* pressed = view->findChild<QPushButton*>(button);
        QVERIFY(pressed);
        MessageBoxScript boxes;
        takeOverDuringQuestion(boxes, view);
        QTest::mouseClick(pressed, Qt::LeftButton);
        QTRY_VERIFY(!view);
        deliverEvents();
        QCOMPARE(boxes.boxes().size(), qsizetype(2));
        QCOMPARE(boxes.boxes().at(0).title, title);
        QCOMPARE(boxes.unexpected(), 0);
        QVERIFY(login()->loginWindow());
    }

    void takeOverDuringTheUnsavedWorkQuestion()
    {
        QPointer<MainView> view = signedInMainWindow();
        QVERIFY(view);
        PatientEntity patient;
        patient.setId(QStringLiteral("p-1"));
        tessara::test::FakeClinicWorkspace::install();
        const std::unique_ptr<int, void (*)(int*)> restore(new int(0), [](int* p) {
            tessara::test::FakeClinicWorkspace::uninstall();
            delete p;
        });
        main()->openPatientInClinic(patient, QString());
        QPointer<ClinicView> clinic = view->clinicView();
        QVERIFY(clinic);
        tessara::test::FakeClinicWorkspace(clinic).captureBinder->unsaved = true;
        MessageBoxScript boxes;
        takeOverDuringQuestion(boxes, clinic);
        EventManager::instance().postEvent(QStringLiteral("EVENT_BACKTO_MAIN"));
        QTRY_COMPARE(boxes.boxes().size(), qsizetype(2));
        QCOMPARE(boxes.boxes().at(0).title, QStringLiteral("Unsaved Meibomian Gland Analysis"));
        QVERIFY(!view);
        // There was nothing left to leave: no home page for a window that
        // is gone.
        QCOMPARE(main()->store()->shellPage(), 0);
        QVERIFY(!main()->store()->mainWindowVisible());
    }

    void takeOverDuringATutorial()
    {
        QPointer<MainView> view = signedInMainWindow();
        QVERIFY(view);
        TutorialVideoCard* card = view->findChild<TutorialVideoCard*>();
        QVERIFY(card);
        MessageBoxScript boxes;
        boxes.answer(CommonMessageBox::AcceptButton);  // "Signed out"
        QPointer<TutorialVideoPlayerDialog> player;
        when(
            this,
            [&]() {
                player = view ? view->findChild<TutorialVideoPlayerDialog*>() : nullptr;
                return player && player->isVisible();
            },
            [&]() { takeOver(); });
        emit card->clicked();  // the player runs until the window goes
        QVERIFY(!view);
        QVERIFY(!player);
        QCOMPARE(boxes.unexpected(), 0);
    }

    void takeOverWhileATilesDialogRuns()
    {
        QPointer<MainView> view = signedInMainWindow();
        QVERIFY(view);
        QVERIFY(QTest::qWaitForWindowExposed(view.data()));
        auto* tile = view->findChild<QWidget*>(QStringLiteral("newPatientWidget"));
        QVERIFY(tile);
        MessageBoxScript boxes;
        boxes.answer(CommonMessageBox::AcceptButton);  // "Signed out"
        QPointer<LayeredPatientProfileDialog> form;
        bool formOutlivedTheWindow = false;
        QObject scope;  // ends the polls below with this test
        when(
            this,
            [&]() {
                for (QWidget* widget : QApplication::topLevelWidgets()) {
                    if (auto* dialog = qobject_cast<LayeredPatientProfileDialog*>(widget); dialog && dialog->isVisible())
                        form = dialog;
                }
                return !form.isNull();
            },
            [&]() {
                takeOver();
                // The take-over closes the form itself; one still open once
                // the main window has gone is closed here so that the press
                // returns, and the test fails.
                when(&scope, [&]() { return view.isNull(); }, [&]() {
                    if (form && form->isVisible()) {
                        formOutlivedTheWindow = true;
                        form->closeDialog();
                    }
                });
            });
        // The press opens the patient form, modally, from inside the tile's
        // own mouse event.
        QTest::mousePress(tile, Qt::LeftButton);
        QTRY_VERIFY(!view);
        QVERIFY(!formOutlivedTheWindow);
        QVERIFY(!form || !form->isVisible());
        QCOMPARE(boxes.unexpected(), 0);
    }

    void takeOverDuringTheNetworkSettings()
    {
        AppSettings::instance().setComputerRole(QStringLiteral("server"));
        QPointer<MainView> view = signedInMainWindow();
        QVERIFY(view);
        QVERIFY(QTest::qWaitForWindowExposed(view.data()));
        auto* serverIcon = view->findChild<QLabel*>(QStringLiteral("labelServerIcon"));
        QVERIFY(serverIcon);
        MessageBoxScript boxes;
        boxes.answer(CommonMessageBox::AcceptButton);
        // The session is taken over while the IP settings dialog runs its
        // own loop; the user closes it once the main window has gone.
        int dialogs = 0;
        setNetworkIpSettingsDialogRunner([&](NetworkIpSettingsDialog* dialog) {
            ++dialogs;
            takeOver();
            when(dialog, [&view]() { return view.isNull(); }, [dialog]() { dialog->reject(); });
            dialog->exec();
        });
        // On the server PC a press on the server address opens the settings.
        QTest::mousePress(serverIcon, Qt::LeftButton);
        setNetworkIpSettingsDialogRunner({});
        QVERIFY(!view);
        QCOMPARE(dialogs, 1);
        QCOMPARE(boxes.boxes().size(), qsizetype(1));
        QCOMPARE(boxes.unexpected(), 0);
    }
};

TESSARA_TEST_MAIN(TestWindowLifetimes)
#include "test_window_lifetimes.moc"
