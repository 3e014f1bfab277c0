/*
 * Asks the running application to bring itself to the front and checks which window answers. A
 * request either raises a window at once or, when none qualifies, schedules one retry; the tests
 * follow this through the pending flag, the active window and the captured log. The socket tests
 * take the longer path, from a message to the single-instance server to the same activation. The
 * application and that server are shared by all tests, so cleanup waits out a retry, hides the
 * windows and releases the server.
 */
#include "ApplicationTestMain.h"
#include "support/LogCapture.h"

#include "app/WindowActivation.h"
#include "app/utils/SharedMemoryManager.h"

#include <QDialog>
#include <QLocalSocket>
#include <QTimer>
#include <QUuid>
#include <QWidget>

#include <memory>

using tessara::test::LogCapture;

namespace {
// A top-level window of one role, with a class name of its own in the log.
class RoleWindow : public QWidget
{
    Q_OBJECT
public:
    RoleWindow(int role, const QString& title)
    {
        // Role 0 leaves the property unset, which makes a window the application knows nothing
        // about.
        if (role)
            setProperty(kApplicationWindowRoleProperty, role);
        setWindowTitle(title);
        resize(300, 200);
    }
};

// Has Q_OBJECT only to get a class name of its own: without it the meta-object, and so the
// expected log line, would say QDialog.
class ModalDialog : public QDialog
{
    Q_OBJECT
};

// Acts as a second program instance: connects, sends the bare word without a line end, and closes
// once the bytes are written.
void sendActivate(const QString& serverName)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    QVERIFY(socket.waitForConnected(1000));
    socket.write("activate");
    QVERIFY(socket.waitForBytesWritten(1000));
    socket.disconnectFromServer();
}
}  // namespace

class TestApplicationActivation : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Let a scheduled retry run out before the next case.
        QTRY_VERIFY(!testApp()->isActivationRetryPending());
        QTest::qWait(Application::kActivationRetryMs + 50);
        // A window still visible would be a possible target for the next test's request.
        for (QWidget* widget : QApplication::topLevelWidgets())
            widget->hide();
        utils::SharedMemoryManager::instance().release();
    }

    void raisesTheRightWindow_data()
    {
        QTest::addColumn<QList<int>>("shown");  // roles of visible windows; -1 a modal dialog
        QTest::addColumn<int>("expected");      // index into shown
        // Roles here are 1 for login, 2 for the main view and 3 for the patient screen. A modal
        // dialog wins over the main view, the main view over login, and login over windows of role
        // 0 or 3. So {1, 3, 2} expects index 2, the main view.
        QTest::newRow("modal dialog over main view") << QList<int>{2, 1, -1} << 2;
        QTest::newRow("main view over login") << QList<int>{1, 3, 2} << 2;
        QTest::newRow("login window alone") << QList<int>{1} << 0;
        QTest::newRow("login before an unknown window") << QList<int>{0, 3, 1} << 2;
    }
    void raisesTheRightWindow()
    {
        QFETCH(QList<int>, shown);
        QFETCH(int, expected);
        std::vector<std::unique_ptr<QWidget>> windows;
        for (int role : shown) {
            if (role < 0) {
                auto dialog = std::make_unique<ModalDialog>();
                // Set before show(), because Qt does not apply a new modality to a window that is
                // already visible.
                dialog->setWindowModality(Qt::ApplicationModal);
                dialog->setWindowTitle(QStringLiteral("Question"));
                windows.push_back(std::move(dialog));
            } else {
                windows.push_back(std::make_unique<RoleWindow>(role, QStringLiteral("role %1").arg(role)));
            }
            windows.back()->show();
        }
        for (const auto& window : windows)
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Something else has the focus first.
        RoleWindow other(0, QStringLiteral("other"));
        other.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
        LogCapture log;
        testApp()->activateMainWindow();
        QWidget* target = windows.at(expected).get();
        // The window system hands over the focus later than the call returns, so the check is
        // repeated until it holds.
        QTRY_COMPARE(QApplication::activeWindow(), target);
        QVERIFY(!testApp()->isActivationRetryPending());
        QCOMPARE(log.count(QStringLiteral("Activated current application window: %1 %2")
                               .arg(QString::fromLatin1(target->metaObject()->className()), target->windowTitle())),
                 1);
    }

    void minimisedMainViewIsRestoredToItsState_data()
    {
        QTest::addColumn<int>("before");  // the window state before it was minimised
        QTest::newRow("normal") << int(Qt::WindowNoState);
        QTest::newRow("maximised") << int(Qt::WindowMaximized);
        QTest::newRow("full screen") << int(Qt::WindowFullScreen);
    }
    void minimisedMainViewIsRestoredToItsState()
    {
        QFETCH(int, before);
        RoleWindow main(2, QStringLiteral("Tessara"));
        // The state is set before the window is minimised, so the activation has to bring back
        // this state and not merely a normal window.
        main.setWindowState(Qt::WindowStates(before));
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        main.showMinimized();
        QTRY_VERIFY(main.isMinimized());
        testApp()->activateMainWindow();
        QTRY_VERIFY(!main.isMinimized());
        QTRY_COMPARE(QApplication::activeWindow(), &main);
        // The mask drops unrelated bits: a restored maximised window that is active has 2 + 8 =
        // 10, and 10 & (2 | 4) gives 2, the value of Qt::WindowMaximized.
        QCOMPARE(int(main.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)), before);
    }

    // A visible patient screen counts as no target at all: the request goes into the retry, finds
    // nothing again and is given up with one log line.
    void patientScreenIsNeverRaised()
    {
        RoleWindow screen(3, QStringLiteral("Patient screen"));
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        LogCapture log;
        testApp()->activateMainWindow();
        QVERIFY(testApp()->isActivationRetryPending());
        QTRY_COMPARE(log.count("Activation request ignored: no visible application window target"), 1);
        QVERIFY(!testApp()->isActivationRetryPending());
        QCOMPARE(log.count("Activated current application window"), 0);
    }

    void requestsDuringAPendingRetryScheduleOneRetry()
    {
        LogCapture log;
        testApp()->activateMainWindow();
        testApp()->activateMainWindow();
        QTest::qWait(50);
        testApp()->activateMainWindow();
        // Three retry periods leave time for further retries to log their own lines, had each of
        // the three requests scheduled one.
        QTest::qWait(Application::kActivationRetryMs * 3);
        QCOMPARE(log.count("Activation request ignored: no visible application window target"), 1);
    }

    void retryFindsAWindowShownMeanwhile()
    {
        RoleWindow login(1, QStringLiteral("Sign in"));
        LogCapture log;
        testApp()->activateMainWindow();
        QVERIFY(testApp()->isActivationRetryPending());
        // The window appears while the retry is pending. Passing it as the timer's context drops
        // the call if the window is destroyed first.
        QTimer::singleShot(50, &login, [&login]() { login.show(); });
        QTRY_COMPARE(log.count("Activated current application window after retry: RoleWindow Sign in"), 1);
        QCOMPARE(log.count("Activation request ignored"), 0);
        QCOMPARE(QApplication::activeWindow(), &login);
    }

    void activationMessageReachesTheApplicationOnce()
    {
        // A random name keeps the test away from a running program and from other test runs on the
        // same machine.
        const QString name = QStringLiteral("Tessara_Instance_") + QUuid::createUuid().toString(QUuid::Id128);
        utils::SharedMemoryManager::instance().setServerName(name);
        QVERIFY(testApp()->ensureSingleInstance());
        // Becoming primary again connects again; the connection stays single.
        utils::SharedMemoryManager::instance().release();
        QVERIFY(testApp()->ensureSingleInstance());

        RoleWindow login(1, QStringLiteral("Sign in"));
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        LogCapture log;
        sendActivate(name);
        QTRY_COMPARE(log.count("Activated current application window: RoleWindow Sign in"), 1);
        // Gives a second activation, from a doubled connection, time to show up before the count.
        QTest::qWait(100);
        QCOMPARE(log.count("Activated current application window"), 1);
    }

    void otherMessagesActivateNothing()
    {
        const QString name = QStringLiteral("Tessara_Instance_") + QUuid::createUuid().toString(QUuid::Id128);
        utils::SharedMemoryManager::instance().setServerName(name);
        QVERIFY(testApp()->ensureSingleInstance());
        RoleWindow login(1, QStringLiteral("Sign in"));
        login.show();
        LogCapture log;
        // Both messages are near misses, one with a line end and one in capitals: only the exact
        // bytes "activate" count.
        for (const QByteArray& message : {QByteArray("activate\n"), QByteArray("ACTIVATE")}) {
            QLocalSocket socket;
            socket.connectToServer(name);
            QVERIFY(socket.waitForConnected(1000));
            socket.write(message);
            QVERIFY(socket.waitForBytesWritten(1000));
            // The test does not close the socket itself, so the unconnected state means that the
            // server has dealt with the connection and ended it.
            QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        }
        QTest::qWait(100);
        QCOMPARE(log.count("Activated current application window"), 0);
    }
};

TESSARA_APPLICATION_TEST_MAIN(TestApplicationActivation)
#include "test_application_activation.moc"
