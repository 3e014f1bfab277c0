// The login window, its binder and the server settings dialog, offscreen,
// against loopback listeners and the QuorServer stand-in.
#include "LoginTestSupport.h"
#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/GlobalConfig.h"
#include "database/QuorDBManager.h"
#include "modules/login/LoginCoordinator.h"
#include "modules/login/LoginDropList.h"
#include "modules/login/LoginModuleHost.h"
#include "modules/login/LoginStore.h"
#include "modules/login/LoginUiBinder.h"
#include "modules/login/LoginWidget.h"
#include "modules/login/ServerSettingWidget.h"
#include "network/NetworkChecker.h"
#include "support/CloudServerProcess.h"
#include "support/MessageBoxScript.h"
#include "support/QuorServerProcess.h"
#include "support/RenderedContrast.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestMain.h"
#include "sync/QuorDBSyncManager.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QLineEdit>
#include <QLabel>
#include <QListView>
#include <QStringListModel>
#include <QStandardItemModel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

using namespace tessara::test;
using quordb::QuorDBSyncManager;

namespace {
// EventRecorder takes these names in signingInThroughTheWindowShowsMain, which counts
// EVENT_SHOW_MAIN: none after a wrong password, one after the right one.
const QStringList kLoginEvents = {"EVENT_SHOW_MAIN", "EVENT_HIDE_MAIN", "EVENT_QUIT_APP"};
// Compared with the lines of a message box joined by a newline, so the line breaks count as much
// as the words. Both connection-test functions and the failing row of the server role expect this
// same text.
const QString kServerFailure = QString::fromUtf8(
    "Server connection failed.\nPlease check:\n\u2022 Server computer is powered on\n"
    "\u2022 Network connection is available\n\u2022 Server address is correct\nPlease try again.");

// Reads the state from the colour in the button's style sheet. The match is textual, so even the
// spaces inside rgba() must agree with the window's own style. This is not the opposite of
// isUnreachableStyle: a button with neither colour fails both.
bool isReachableStyle(const LoginWidget& window)
{
    return window.form().serverButton->styleSheet().contains("rgba(115, 191, 107, 1)");
}
bool isUnreachableStyle(const LoginWidget& window)
{
    return window.form().serverButton->styleSheet().contains("rgb(1, 13, 23)");
}

// A port on 127.0.0.1 that nothing listens on.
quint16 closedPort()
{
    QTcpServer probe;
    // Port 0 lets the system pick a free port, which avoids a fixed number that may be taken on
    // the test machine.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    // Closing the probe gives the port back, so a connection to it is refused. That lasts only
    // until another socket claims the number, so the caller asks for it right where it fills in
    // the port field.
    probe.close();
    return port;
}

}  // namespace

// One server process serves the whole class, while the tests build their own window or module
// host. The settings and the sync manager are singletons that outlive a test, so init() puts them
// back to a known state before each one.
class TestLoginWidget : public QObject
{
    Q_OBJECT

    QuorServerProcess m_server;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        // The account that signingInThroughTheWindowShowsMain signs in with. Its name and password
        // must stay the same as the literals there.
        QVERIFY(createServerUser(m_server, "doc-window", "doctor-pass") > 0);
    }

    void cleanupTestCase()
    {
        // The sync manager lives as long as the process, so it is stopped first, while the server
        // is still there.
        QuorDBSyncManager::instance().stop();
        m_server.stop();
    }

    void init()
    {
        // Qt Test runs init() before each test function and before each data row, so what a
        // sign-in left running does not reach the next case.
        QuorDBSyncManager::instance().stop();
        QuorDBSyncManager::instance().setOnline(true);
        resetLoginState();
    }

    // Objects released with deleteLater() wait for an event loop to remove them, and none runs
    // between two tests. Sending the pending deletions here, with a null receiver for all objects,
    // removes the windows and lists of one test before the next starts.
    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void signInChecksLengths_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");  // empty: the sign-in is sent
        // Thirty characters is the longest accepted text. One more letter makes the 31 of the
        // refused rows, so the rows stand on both sides of the limit.
        const QString a30(30, 'a');
        QTest::newRow("empty account") << "" << "secret1" << "Please input account.";
        QTest::newRow("spaces only") << "    " << "secret1" << "Please input account.";
        QTest::newRow("account 31") << (a30 + "b") << "secret1" << "Account cannot exceed 30 characters.";
        QTest::newRow("empty password") << "doc" << "" << "Please input password.";
        QTest::newRow("password 5") << "doc" << "12345" << "Password must be at least 6 characters.";
        QTest::newRow("password 31") << "doc" << (a30 + "x") << "Password cannot exceed 30 characters.";
        QTest::newRow("password 6") << "doc" << "123456" << "";
        // The account has 34 characters as typed and 30 once trimmed, so it passes only if the
        // length is taken after trimming. The password is 1 + 28 + 1 = 30 characters with its
        // spaces, which is still within the limit when they count.
        QTest::newRow("account 30 trimmed") << ("  " + a30 + "  ") << (" " + QString(28, 'p') + " ") << "";
    }

    void signInChecksLengths()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, message);
        LoginWidget window;
        // The fields' own limit would cut over-long text: the rule is checked
        // on what reaches the check.
        window.form().accountEdit->setMaxLength(100);
        window.form().passwordEdit->setMaxLength(100);
        window.form().accountEdit->setText(account);
        window.form().passwordEdit->setText(password);
        QSignalSpy sent(&window, &LoginWidget::signIn);
        MessageBoxScript boxes;
        // An answer is queued only for the rows that expect a box. In the valid rows a box would
        // then show up in the checks on boxes() and unexpected().
        if (!message.isEmpty())
            boxes.answer(CommonMessageBox::AcceptButton);
        // The script has to be ready before the click, because the box is opened and answered
        // while the click is still being handled. That is why the checks below need no waiting.
        QTest::mouseClick(window.form().signInButton, Qt::LeftButton);
        if (message.isEmpty()) {
            QCOMPARE(boxes.boxes().size(), 0);
            QCOMPARE(sent.size(), 1);
            QCOMPARE(sent.at(0).at(0).toString(), account.trimmed());
            QCOMPARE(sent.at(0).at(1).toString(), password);  // typed spaces are kept
        } else {
            QCOMPARE(sent.size(), 0);
            QCOMPARE(boxes.boxes().size(), 1);
            QCOMPARE(boxes.boxes().at(0).title, QString("Error"));
            QVERIFY2(boxes.boxes().at(0).lines.contains(message), qPrintable(boxes.boxes().at(0).lines.join('|')));
            // A refused sign-in leaves the field as typed: the row with four spaces still holds
            // four spaces, not an empty text.
            QCOMPARE(window.form().accountEdit->text(), account);
        }
        QCOMPARE(boxes.unexpected(), 0);
    }

    void returnSignsInOnlyFromThePasswordField()
    {
        LoginWidget window;
        window.form().accountEdit->setText("doc");
        window.form().passwordEdit->setText("secret1");
        QSignalSpy sent(&window, &LoginWidget::signIn);
        QTest::keyClick(window.form().accountEdit, Qt::Key_Return);
        // Gives a sign-in that was queued rather than sent directly the chance to arrive, so that
        // the zero below means something.
        QCoreApplication::processEvents();
        QCOMPARE(sent.size(), 0);
        QTest::keyClick(window.form().passwordEdit, Qt::Key_Return);
        QTRY_COMPARE(sent.size(), 1);
        QCoreApplication::processEvents();
        // A second look after another round of events: one Return must not sign in twice, for
        // example once through the field and once through a default button.
        QCOMPARE(sent.size(), 1);
    }

    void reachabilityFollowsTheListener()
    {
        QTcpServer listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
        const QString port = QString::number(listener.serverPort());
        LoginWidget window;
        // The probe gives up after one second, well inside the three seconds the waits below
        // allow, so a silent address still produces a result in time.
        window.checker()->setProbeTimeout(1000);
        // The spy is connected before the address is set, so a quick result cannot slip by before
        // wait() starts.
        QSignalSpy results(&window, &LoginWidget::serverReachabilityChanged);
        window.setServerAddress("127.0.0.1", port);
        QVERIFY(results.wait(3000));
        QCOMPARE(results.last().at(0).toBool(), true);
        QVERIFY(isReachableStyle(window));

        // Unchanged address: no new probe.
        window.setServerAddress("127.0.0.1", port);
        QVERIFY(!results.wait(300));

        listener.close();
        // Setting the same host and port again would start no probe, so the port goes through an
        // empty text first. An empty port is itself reported as unreachable.
        window.setServerAddress("127.0.0.1", QString());  // changed port text
        QVERIFY(results.wait(3000));
        QCOMPARE(results.last().at(0).toBool(), false);
        // The port differs from the empty one just set, so this probes again, now against the
        // closed listener.
        window.setServerAddress("127.0.0.1", port);
        QVERIFY(results.wait(3000));
        QCOMPARE(results.last().at(0).toBool(), false);
        QVERIFY(isUnreachableStyle(window));

        // The listener returns on the same port number, so only the host text changes in the next
        // call.
        QVERIFY(listener.listen(QHostAddress::LocalHost, port.toUShort()));
        // The host is written differently to count as a new address, although it leads to the same
        // machine and port.
        window.setServerAddress("localhost", port);
        QVERIFY(results.wait(3000));
        QCOMPARE(results.last().at(0).toBool(), true);
    }

    void aPortOutsideTheTcpRangeIsNotReachable()
    {
        // 65536 + p would wrap round to p if the text were cast.
        QTcpServer listener;
        // The listener has to be open: it is what a wrapped port number would reach, turning the
        // expected false into true.
        QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
        LoginWidget window;
        QSignalSpy results(&window, &LoginWidget::serverReachabilityChanged);
        // With a listener on port 50000 the text is 115536, and a cast to 16 bits would give 50000
        // again.
        window.setServerAddress("127.0.0.1", QString::number(65536 + listener.serverPort()));
        QVERIFY(results.wait(4000));
        QCOMPARE(results.last().at(0).toBool(), false);
    }

    // The close cross reads on the window's blue: at least the 3:1 contrast
    // a control's graphic needs.
    void closeCrossReadsOnTheBlue()
    {
        LoginWidget window;
        window.show();
        // The picture below is taken from the shown window, so the test waits until the window is
        // on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPushButton* close = window.form().btnClose;
        QVERIFY(close && close->isVisible());
        const QImage image = window.grab().toImage();
        const QRect area(close->mapTo(&window, QPoint(0, 0)), close->size());
        // The button's area is widened by two pixels on each side, so the sample also takes in
        // some of the window's background around it.
        const double contrast = tessara::test::textContrast(image, area.adjusted(-2, -2, 2, 2));
        QVERIFY2(contrast >= 3.0, qPrintable(QStringLiteral("contrast %1").arg(contrast)));
    }

    void historyDropDownFillsAndPicks()
    {
        LoginWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.form().btnAccountHis->click();  // empty history still opens
        QVERIFY(window.dropList());
        QCOMPARE(window.dropList()->listView()->model()->rowCount(), 0);
        window.form().btnAccountHis->click();  // second click closes
        QVERIFY(!window.dropList());

        // Setting the history also puts its first entry into the account field, which is why
        // "recent" appears without a pick.
        window.setHistoryAccounts({"recent", "older", "oldest"});
        QCOMPARE(window.form().accountEdit->text(), QString("recent"));
        // The password is filled in so that the pick below can be seen to clear it: it belonged to
        // the account that was in the field before.
        window.form().passwordEdit->setText("typed-pass");
        window.form().btnAccountHis->click();
        // A QPointer turns null when its object is deleted, so the end of the list can be checked
        // below without touching freed memory.
        QPointer<LoginDropList> list = window.dropList();
        QVERIFY(list);
        // The list is found by its name, as the shell's tools find it.
        auto* view = list->findChild<QListView*>(QStringLiteral("dropdownList"));
        QVERIFY(view);
        QVERIFY(qobject_cast<QStringListModel*>(view->model()));
        QCOMPARE(view->model()->rowCount(), 3);
        QCOMPARE(view->model()->index(1, 0).data().toString(), QString("older"));
        QCOMPARE(list->width(), window.form().accountWidget->width());
        // visualRect() answers in the coordinates of the viewport, so the click goes to the
        // viewport and not to the view. Row 1 is chosen because row 0 is already in the field and
        // picking it would change nothing.
        const QRect itemRect = view->visualRect(view->model()->index(1, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, itemRect.center());
        QCOMPARE(window.form().accountEdit->text(), QString("older"));
        QVERIFY(window.form().passwordEdit->text().isEmpty());
        QVERIFY(!window.dropList());
        // The window forgets the list at once, but the object itself may go only when the event
        // loop runs, hence the retrying check.
        QTRY_VERIFY(list.isNull());
    }

    void windowOpensAtItsDesignedSizeWithTheClientVersion()
    {
        LoginModuleHost host;
        host.showLoginWindow();
        LoginWidget* window = host.loginWindow();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The size is checked after the window is exposed, so what counts is the size it really
        // opened with, not just the one it was given.
        QCOMPARE(window->size(), QSize(795, 463));
        // Centred on the screen at that size.
        const QPoint offset = window->geometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center();
        // The centre of a rectangle is rounded to whole pixels, so a small offset is allowed. The
        // two distances are added: an offset of 1,-1 gives 2 and passes, 2,1 gives 3 and fails.
        QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QString("%1,%2").arg(offset.x()).arg(offset.y())));
        // The literal fixes the text as the user sees it, and the next check ties it to
        // GlobalConfig. When the client version or build date changes, this literal has to change
        // with it.
        QCOMPARE(window->form().labelVersion->text(), QString("Version: 2.1.0.22 20261005"));
        QCOMPARE(window->form().labelVersion->text(),
                 QString("Version: %1 %2").arg(GlobalConfig::clientVersion(), GlobalConfig::clientBuildDate()));
    }

    void forgotPasswordNotice_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // An account of spaces counts as no account, just as it does when signing in.
        QTest::newRow("no account") << "  " << "Error" << "Please input account.";
        QTest::newRow("account") << "doc" << "Forgot Password"
                                 << "This account does not support self-service password reset. Please contact "
                                    "your system administrator for assistance.";
    }

    void forgotPasswordNotice()
    {
        QFETCH(QString, account);
        QFETCH(QString, title);
        QFETCH(QString, text);
        LoginWidget window;
        window.form().accountEdit->setText(account);
        MessageBoxScript boxes;
        boxes.answer(CommonMessageBox::AcceptButton);
        // The link's target plays no part in the notice, so an arbitrary text stands in for it.
        // The signal is emitted directly, which spares the test from finding the link's place in
        // the label.
        emit window.form().forgotPasswordLabel->linkActivated("anything");
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().at(0).title, title);
        // The box holds its text as separate lines. Joining them with a space makes the check
        // independent of where the text is broken.
        QCOMPARE(boxes.boxes().at(0).lines.join(' '), text);
    }

    void defaultPasswordHintComesFromTheInstallation()
    {
        const QString path = AppSettings::instance().programSettingsFilePath();
        QByteArray saved;
        // Remembered apart from the content, so that an empty file and no file at all can be told
        // apart when restoring.
        const bool existed = QFile::exists(path);
        if (existed) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            saved = file.readAll();
        }
        // The guard runs on each way out of the function. That matters because a failing QVERIFY
        // returns at once and would otherwise leave the test's password in the installation's
        // settings.
        auto restore = qScopeGuard([&]() {
            QFile::remove(path);
            if (existed) {
                QFile file(path);
                if (file.open(QIODevice::WriteOnly))
                    file.write(saved);
            }
        });
        {
            // The block ends the life of this QSettings object, and sync() writes the file, before
            // the window below reads it.
            QSettings settings(path, QSettings::IniFormat);
            settings.remove("login/defaultPassword");
            settings.sync();
        }
        {
            LoginWidget window;
            // isHidden() is used because the window is never shown: isVisible() would be false for
            // a button that is merely waiting for its window, in both halves of this test.
            QVERIFY(window.form().btnShowDefaultPassword->isHidden());
            QVERIFY(window.defaultPasswordHint().isEmpty());
        }
        {
            QSettings settings(path, QSettings::IniFormat);
            settings.setValue("login/defaultPassword", "24681357");
            settings.sync();
        }
        // The hint is checked on a second window, built after the value was written to the file.
        LoginWidget window;
        QVERIFY(!window.form().btnShowDefaultPassword->isHidden());
        QCOMPARE(window.defaultPasswordHint(), QString("Default password: 24681357"));
    }

    void signingInThroughTheWindowShowsMain()
    {
        EventRecorder events(kLoginEvents);
        LoginModuleHost host;
        const QUrl url(m_server.baseUrl());
        // Points the login at the test server before the window exists, so the window has to take
        // the address from the store.
        host.changeServerConfiguration(ComputerRole::ClientComputer, url.host(), QString::number(url.port()));
        host.showLoginWindow();
        LoginWidget* window = host.loginWindow();
        QVERIFY(window);
        // The store's address reached the window through the binder.
        QCOMPARE(window->currentHost(), url.host());
        QCOMPARE(window->currentPort(), QString::number(url.port()));

        // A wrong password: the coordinator's message, no main window.
        {
            // The script lives only in this block, so its answer covers the refused sign-in and
            // not the successful one below.
            MessageBoxScript boxes;
            boxes.answer(CommonMessageBox::AcceptButton);
            window->form().accountEdit->setText("doc-window");
            window->form().passwordEdit->setText("wrong-pass");
            QSignalSpy failed(host.coordinator(), &LoginCoordinator::signInFailed);
            QTest::mouseClick(window->form().signInButton, Qt::LeftButton);
            // The password is judged by the server process, so the wait is long enough for a slow
            // machine; it ends as soon as the signal arrives.
            QVERIFY(failed.wait(15000));
            // The signal and the box need not come in a fixed order, so the box gets some time of
            // its own.
            QTRY_COMPARE(boxes.boxes().size(), 1);
            QCOMPARE(boxes.boxes().at(0).lines.join(' '),
                     QString("The password is incorrect. Please check the password and try again."));
            QCOMPARE(events.count("EVENT_SHOW_MAIN"), 0);
        }

        // Only the password is replaced: the account typed for the failed attempt must still be in
        // the field.
        window->form().passwordEdit->setText("doctor-pass");
        QTest::mouseClick(window->form().signInButton, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(events.count("EVENT_SHOW_MAIN"), 1, 15000);
        QVERIFY(host.isSignedIn());
        // The account that has just signed in stands first in the saved history.
        QCOMPARE(AppSettings::instance().historyAccounts().value(0), QString("doc-window"));
    }

    void binderRendersTheStoreAndUnbinds()
    {
        LoginModuleHost host;
        host.showLoginWindow();
        LoginWidget* window = host.loginWindow();
        QVERIFY(window);
        AppSettings::instance().setHistoryAccounts({"newest", "older"});
        // The history was written to the settings and not to the store, so the window sees it only
        // once the coordinator reads the settings again.
        host.coordinator()->reloadSettings();
        QCOMPARE(window->form().accountEdit->text(), QString("newest"));
        window->form().accountEdit->setText("typed");
        // Only the server address changes here, yet the render it triggers also rewrites the
        // account field, so "typed" gives way to the newest account.
        host.changeServerConfiguration(ComputerRole::ClientComputer, "127.0.0.1", "4999");
        QCOMPARE(window->currentHost(), QString("127.0.0.1"));
        QCOMPARE(window->currentPort(), QString("4999"));
        QCOMPARE(window->form().accountEdit->text(), QString("newest"));  // every render

        // A binder of its own on a window the host does not bind: bound, the
        // store's changes reach the window and the window's requests reach
        // the coordinator; unbound, neither does.
        LoginWidget own;
        LoginUiBinder binder(&own, host.store(), host.coordinator());
        binder.bind();
        QVERIFY(binder.isBound());
        // Binding renders the store's present state at once, without waiting for the next change.
        QCOMPARE(own.form().accountEdit->text(), QString("newest"));
        host.store()->setHistoryAccounts({"second", "newest"});
        QCOMPARE(own.form().accountEdit->text(), QString("second"));
        QSignalSpy settings(host.store(), &LoginStore::serverSettingsChanged);
        emit own.saveServerInfoRequested(ComputerRole::ClientComputer, "127.0.0.1", "4998");
        // This count of one is also the baseline for the part after unbind(), where it must not
        // grow.
        QCOMPARE(settings.size(), 1);
        QCOMPARE(own.currentPort(), QString("4998"));
        // The window does not restyle its button on its own signal. The colour changes only
        // through the binder, which is why the same signal after unbind() leaves it as it was.
        emit own.serverReachabilityChanged(true);
        QVERIFY(isReachableStyle(own));

        binder.unbind();
        QVERIFY(!binder.isBound());
        binder.unbind();  // idempotent
        // The text marks the field: if a render still reached this window, it would be replaced by
        // "third".
        own.form().accountEdit->setText("typed");
        host.store()->setHistoryAccounts({"third"});
        QCOMPARE(own.form().accountEdit->text(), QString("typed"));
        emit own.saveServerInfoRequested(ComputerRole::ClientComputer, "127.0.0.1", "4997");
        QCOMPARE(settings.size(), 1);
        // The store must still hold port 4998 from the bound half. Port 4997 was asked for after
        // unbinding and must not arrive.
        QCOMPARE(host.store()->serverAddresses().value(0), QString("127.0.0.1:4998"));
        QCOMPARE(own.currentPort(), QString("4998"));
        emit own.signIn("typed", "typed-pass");
        QVERIFY(!host.store()->signInState().inProgress);
        emit own.serverReachabilityChanged(false);
        // The button keeps the reachable colour from before, although the signal has just said the
        // opposite.
        QVERIFY(isReachableStyle(own));
        // The host's own window is still bound to the same store.
        QCOMPARE(window->form().accountEdit->text(), QString("third"));
    }

    void settingsDialogFields_data()
    {
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("historyRows");
        // The local host is shown as an empty address field, while its port and its history row
        // stay.
        QTest::newRow("localhost") << QStringList{"localhost:1234"} << "" << "1234" << 1;
        QTest::newRow("LAN with port") << QStringList{"192.168.1.20:8080"} << "192.168.1.20" << "8080" << 1;
        // An entry without a port gets the default 1234, the same port that the empty list shows.
        QTest::newRow("LAN without port") << QStringList{"192.168.1.20"} << "192.168.1.20" << "1234" << 1;
        QTest::newRow("duplicate host") << QStringList{"10.0.0.5:9000", "10.0.0.6:1", "10.0.0.5:7000"}
                                        << "10.0.0.5" << "9000" << 2;
        QTest::newRow("empty list") << QStringList{} << "" << "1234" << 0;
    }

    void settingsDialogFields()
    {
        QFETCH(QStringList, addresses);
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(int, historyRows);
        ServerSettingWidget dialog;
        // Index 1 is the client role and index 0 the server role, both here and in the combo box.
        dialog.setServerSettings(1, addresses);
        QCOMPARE(dialog.form().comboComputerRole->currentIndex(), 1);
        QCOMPARE(dialog.form().lineServerAddress->text(), address);
        QCOMPARE(dialog.form().portLineEdit->text(), port);
        QCOMPARE(dialog.model()->rowCount(), historyRows);
        QVERIFY(!dialog.form().lineServerAddress->isReadOnly());
        QCOMPARE(dialog.form().labelRoleHint->text(), QString("Input the server computer IP address below."));
    }

    void settingsDialogRoleSwitchAndChoice()
    {
        ServerSettingWidget dialog;
        dialog.setServerSettings(1, {"10.0.0.5:9000", "10.0.0.7:", "10.0.0.8:8088"});
        // The port is emptied first, so that the 1234 expected below must come from the role
        // switch.
        dialog.form().portLineEdit->clear();
        dialog.form().comboComputerRole->setCurrentIndex(0);
        const QString ip = AppSettings::instance().localIpv4Address();
        // The server role shows this computer's own address, or an em dash if it has none. The
        // expected text is worked out the same way, so the test also passes on a machine without a
        // network.
        QCOMPARE(dialog.form().lineServerAddress->text(), ip.isEmpty() ? QString(QChar(0x2014)) : ip);
        QVERIFY(dialog.form().lineServerAddress->isReadOnly());
        QVERIFY(!dialog.form().btnServerAddressDropdown->isEnabled());
        QCOMPARE(dialog.form().portLineEdit->text(), QString("1234"));
        QCOMPARE(dialog.form().labelRoleHint->text(), QString("This computer stores the main Tessara database."));
        dialog.onServerAddressChosen("10.0.0.8");  // ignored for the server role
        QCOMPARE(dialog.form().portLineEdit->text(), QString("1234"));

        dialog.form().comboComputerRole->setCurrentIndex(1);
        // Going back to the client role brings back the first recorded address and its port, not
        // the values the server role had shown.
        QCOMPARE(dialog.form().lineServerAddress->text(), QString("10.0.0.5"));
        QCOMPARE(dialog.form().portLineEdit->text(), QString("9000"));
        QVERIFY(dialog.form().btnServerAddressDropdown->isEnabled());
        dialog.onServerAddressChosen("10.0.0.8");
        QCOMPARE(dialog.form().lineServerAddress->text(), QString("10.0.0.8"));
        QCOMPARE(dialog.form().portLineEdit->text(), QString("8088"));
        dialog.onServerAddressChosen("10.0.0.7");  // recorded port empty: port stays
        QCOMPARE(dialog.form().lineServerAddress->text(), QString("10.0.0.7"));
        QCOMPARE(dialog.form().portLineEdit->text(), QString("8088"));

        QSignalSpy tests(&dialog, &ServerSettingWidget::signalConnectionTest);
        // Spaces are put into both fields because they are treated differently: the address is
        // sent trimmed, the port exactly as typed.
        dialog.form().lineServerAddress->setText("  10.0.0.9 ");
        dialog.form().portLineEdit->setText(" 77 ");
        dialog.form().btnConnect->click();
        QCOMPARE(tests.size(), 1);
        QCOMPARE(tests.at(0).at(0).value<ComputerRole>(), ComputerRole::ClientComputer);
        QCOMPARE(tests.at(0).at(1).toString(), QString("10.0.0.9"));
        QCOMPARE(tests.at(0).at(2).toString(), QString(" 77 "));
    }

    // Typing into the address field opens no list over the port field: the
    // next field can be clicked and typed into. The drop-down button still
    // shows the whole history under the address field.
    void typedAddressLeavesThePortFieldFree()
    {
        ServerSettingWidget dialog;
        // All four addresses begin with "1", so the single character typed below would have plenty
        // to complete.
        dialog.setServerSettings(1, {"10.0.0.5:9000", "10.0.0.6:9001", "10.0.0.7:9002", "10.0.0.8:9003"});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QLineEdit* address = dialog.form().lineServerAddress;
        QLineEdit* port = dialog.form().portLineEdit;
        address->clear();
        address->setFocus();
        QTest::keyClicks(address, "1");
        // A completion list may open a moment after the key, so the test waits before it claims
        // that none did.
        QTest::qWait(50);
        QVERIFY(!dialog.completer()->popup()->isVisible());
        QTest::mouseClick(port, Qt::LeftButton);
        QTRY_VERIFY(port->hasFocus());
        port->clear();
        QTest::keyClicks(port, "8080");
        // Both texts are checked to show that each key went to the field it was meant for.
        QCOMPARE(address->text(), QString("1"));
        QCOMPARE(port->text(), QString("8080"));

        dialog.form().btnServerAddressDropdown->click();
        QTRY_VERIFY(dialog.completer()->popup()->isVisible());
        QCOMPARE(dialog.completer()->completionCount(), 4);
        const QModelIndex third = dialog.completer()->popup()->model()->index(2, 0);
        QTest::mouseClick(dialog.completer()->popup()->viewport(), Qt::LeftButton, {},
                          dialog.completer()->popup()->visualRect(third).center());
        QTRY_VERIFY(!dialog.completer()->popup()->isVisible());
        QCOMPARE(address->text(), QString("10.0.0.7"));
        QCOMPARE(port->text(), QString("9002"));
    }

    void connectSavesRoleAddressAndPort()
    {
        const QString port = QString::number(m_server.port());
        LoginModuleHost host;
        host.showLoginWindow();
        LoginWidget* window = host.loginWindow();
        QVERIFY(window);
        // init() cleared the saved login state, so the window starts from the defaults.
        QCOMPARE(window->currentHost(), QString("localhost"));  // empty list
        QCOMPARE(window->currentPort(), QString("1234"));

        MessageBoxScript boxes;
        // The success box comes once the dialog has closed: closing the box
        // is not what closes the dialog.
        bool dialogShownUnderSuccess = true;
        // The answers are used in the order they are queued: the first box belongs to the failed
        // test, the second to the successful one.
        boxes.answer(CommonMessageBox::AcceptButton)   // failure
            .leaveOpen([&](CommonMessageBox* box) {     // success
                // Taken while the success box is still open, the only moment at which the order of
                // closing can be seen.
                dialogShownUnderSuccess = window->serverDialog() && window->serverDialog()->isVisible();
                // The click is put off with a zero timer, so this callback has returned before the
                // box closes.
                QTimer::singleShot(0, box, [box]() { box->findChild<QPushButton*>("btnOk")->click(); });
            });
        bool stayedOpenAfterFailure = false;
        // Set up before the button is clicked, because that click does not return until the dialog
        // has closed.
        whenDialogOpen(*window, [&](ServerSettingWidget* dialog) {
            dialog->form().lineServerAddress->setText("127.0.0.1");
            dialog->form().portLineEdit->setText(QString::number(closedPort()));
            dialog->form().btnConnect->click();
            // The disabled button shows that a test is running. The direct call that follows goes
            // round the button, and since only one failure box is counted, it has started no
            // second test.
            QVERIFY(!dialog->form().btnConnect->isEnabled());
            dialog->onConnectionTest();  // ignored while one is pending
            // The rest runs from a zero timer, so the event loop is free again to carry the
            // pending connection test while this part waits for its result.
            QTimer::singleShot(0, dialog, [&, dialog]() {
                QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 1, 5000);
                stayedOpenAfterFailure = dialog->isVisible() && dialog->form().btnConnect->isEnabled();
                // Only the port changes for the second attempt, now to the real server, so success
                // can be put down to the server's answer.
                dialog->form().portLineEdit->setText(port);
                dialog->form().btnConnect->click();
            });
        });
        QSignalSpy results(window, &LoginWidget::serverReachabilityChanged);
        window->form().serverButton->click();  // returns when the dialog closed
        QVERIFY(stayedOpenAfterFailure);
        QVERIFY(!dialogShownUnderSuccess);
        // The store refresh after saving brings the tested address back: no
        // second probe.
        const qsizetype afterTests = results.size();
        QVERIFY(!results.wait(400));
        QCOMPARE(results.size(), afterTests);
        QCOMPARE(boxes.boxes().size(), 2);
        QCOMPARE(boxes.boxes().at(0).lines.join('\n'), kServerFailure);
        QCOMPARE(boxes.boxes().at(1).lines.join(' '), QString("Server connection succeeded."));
        QVERIFY(!window->serverDialog());
        QCOMPARE(AppSettings::instance().computerRole(), QString("client"));
        // Only the tested address that succeeded is stored; the closed port of the first attempt
        // must not come first in the list.
        QCOMPARE(AppSettings::instance().serverAddressList().value(0), "127.0.0.1:" + port);
        QCOMPARE(window->currentHost(), QString("127.0.0.1"));
        QCOMPARE(window->currentPort(), port);
        QVERIFY(isReachableStyle(*window));
    }

    // Anything that accepts a connection passes the TCP probe; only a clinic
    // server's health answer makes the test a success. Anything else gives
    // the failure box over the dialog, which stays open, and nothing is
    // saved or changed in the window.
    void aListenerThatIsNoClinicServerFailsTheTest_data()
    {
        QTest::addColumn<QString>("listener");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // Status and body are used only by the "http" rows; the two other listeners do not read
        // them, so they are left empty.
        QTest::newRow("plain TCP listener, no answer") << "tcp" << 0 << QByteArray();
        QTest::newRow("cloud stand-in's HTTPS port") << "cloud" << 0 << QByteArray();
        QTest::newRow("web page") << "http" << 200 << QByteArray("<html><body>It works</body></html>");
        QTest::newRow("other JSON") << "http" << 200 << QByteArray(R"({"status":"ok"})");
        // The code is right but the status is not "healthy". Together with the next row, where it
        // is the other way round, this shows that both parts of the answer must fit.
        QTest::newRow("server not healthy") << "http" << 200
                                            << QByteArray(R"({"code":200,"data":{"status":"starting"}})");
        QTest::newRow("code of another service") << "http" << 200
                                                 << QByteArray(R"({"code":0,"data":{"status":"healthy"}})");
        QTest::newRow("not found") << "http" << 404 << QByteArray(R"({"code":404,"message":"no such path"})");
    }
    void aListenerThatIsNoClinicServerFailsTheTest()
    {
        QFETCH(QString, listener);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        const bool plainTcp = listener == "tcp";
        QTcpServer plain;
        ScriptedHttpServer http;
        CloudServerProcess cloud;
        int port = 0;
        if (plainTcp) {
            QVERIFY(plain.listen(QHostAddress::LocalHost, 0));
            port = plain.serverPort();
        } else if (listener == "cloud") {
            QVERIFY2(cloud.start(), qPrintable(cloud.errorString()));
            port = QUrl(cloud.origin()).port();
            QVERIFY(port > 0);
        } else {
            http.setHandler([status, body](const RecordedRequest&) {
                ScriptedReply reply = ScriptedReply::json(status, body);
                // A body that starts with "<" is sent as HTML in place of the JSON type, so the
                // web page row looks like a real web server.
                if (body.startsWith('<'))
                    reply.headers = {qMakePair(QByteArray("Content-Type"), QByteArray("text/html"))};
                return reply;
            });
            QVERIFY(http.listen());
            port = http.port();
        }
        LoginModuleHost host;
        host.showLoginWindow();
        LoginWidget* window = host.loginWindow();
        QVERIFY(window);
        // The state is recorded first and compared at the end, so the test depends on no
        // particular defaults.
        const QStringList addressesBefore = AppSettings::instance().serverAddressList();
        const QString roleBefore = AppSettings::instance().computerRole();
        const QString hostBefore = window->currentHost();
        const QString portBefore = window->currentPort();
        QSignalSpy saves(window, &LoginWidget::saveServerInfoRequested);
        MessageBoxScript boxes;
        boxes.answer(CommonMessageBox::AcceptButton);
        bool stayedOpen = false;
        whenDialogOpen(*window, [&](ServerSettingWidget* dialog) {
            dialog->form().lineServerAddress->setText("127.0.0.1");
            dialog->form().portLineEdit->setText(QString::number(port));
            dialog->form().btnConnect->click();
            QTimer::singleShot(0, dialog, [&, dialog]() {
                // The plain listener accepts the connection and then says nothing, so its row ends
                // only when the client gives up. The long limit leaves room for that.
                QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 1, 15000);
                stayedOpen = dialog->isVisible() && dialog->form().btnConnect->isEnabled();
                // A failed test leaves the dialog open, so the test has to close it, or the click
                // on the server button would never return.
                dialog->close();
            });
        });
        window->form().serverButton->click();  // returns when the dialog closed

        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().at(0).lines.join('\n'), kServerFailure);
        QVERIFY(stayedOpen);
        QCOMPARE(saves.size(), 0);
        QCOMPARE(AppSettings::instance().serverAddressList(), addressesBefore);
        QCOMPARE(AppSettings::instance().computerRole(), roleBefore);
        QCOMPARE(window->currentHost(), hostBefore);
        QCOMPARE(window->currentPort(), portBefore);
        // Proves that the refusal came from the answer: the client really asked, and at the health
        // path. The other two listeners record no requests to look at.
        if (listener == "http") {
            QVERIFY(!http.requests().isEmpty());
            QCOMPARE(http.requests().constLast().path(), QString("/api/v1/system/health"));
        }
    }

    void serverRoleStartsTheLocalServer_data()
    {
        QTest::addColumn<bool>("starts");
        QTest::newRow("starts") << true;
        QTest::newRow("cannot start") << false;
    }

    void serverRoleStartsTheLocalServer()
    {
        QFETCH(bool, starts);
        const QString port = QString::number(m_server.port());  // the "local server" on localhost
        LoginModuleHost host;
        host.showLoginWindow();
        LoginWidget* window = host.loginWindow();
        int starterCalls = 0;
        // The window calls this function to start the server, so the test decides the outcome and
        // counts the calls without launching a process.
        window->localServerStarter = [&]() {
            ++starterCalls;
            return starts;
        };
        const QString roleBefore = AppSettings::instance().computerRole();
        QSignalSpy probes(window, &LoginWidget::serverReachabilityChanged);
        // The result does not matter here. The probe only has to be over, so that clear() leaves
        // an empty list and the later count holds nothing from the first render.
        probes.wait(4000);  // the first render's probe of localhost:1234
        probes.clear();
        MessageBoxScript boxes;
        boxes.answer(CommonMessageBox::AcceptButton);
        whenDialogOpen(*window, [&](ServerSettingWidget* dialog) {
            dialog->form().comboComputerRole->setCurrentIndex(0);
            dialog->form().portLineEdit->setText(port);
            dialog->form().btnConnect->click();
            // Only the failing row needs this: after a success the dialog closes by itself.
            if (!starts) {
                QTimer::singleShot(0, dialog, [&boxes, dialog]() {
                    QTRY_COMPARE(boxes.boxes().size(), 1);
                    dialog->close();
                });
            }
        });
        window->form().serverButton->click();
        QCOMPARE(starterCalls, 1);
        QCOMPARE(boxes.boxes().size(), 1);
        if (starts) {
            QCOMPARE(boxes.boxes().at(0).lines.join(' '), QString("Server connection succeeded."));
            QCOMPARE(AppSettings::instance().computerRole(), QString("server"));
            // A computer in the server role talks to its own server, so the window's host is
            // localhost and not the address shown in the dialog.
            QCOMPARE(window->currentHost(), QString("localhost"));
        } else {
            QCOMPARE(boxes.boxes().at(0).lines.join('\n'), kServerFailure);
            // A server that could not be started must not leave the new role behind in the
            // settings.
            QCOMPARE(AppSettings::instance().computerRole(), roleBefore);
            QCOMPARE(probes.size(), 1);  // answered at once, without a probe
        }
    }
};

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// after it, at the end of the file.
TESSARA_TEST_MAIN(TestLoginWidget)
#include "test_login_widget.moc"
