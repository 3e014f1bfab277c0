// The main window in a signed-in session against the stand-in server: the
// sign-in opens it, losing the server shows the offline state and its notice
// without any user action, and signing out returns to the login window.
#include "app/EventManager.h"
#include "app/GlobalConfig.h"
#include "app/ModuleRoot.h"
#include "modules/login/LoginCoordinator.h"
#include "modules/login/LoginModuleHost.h"
#include "modules/login/LoginWidget.h"
#include "modules/main/MainModuleHost.h"
#include "modules/main/MainTitleWidget.h"
#include "modules/main/MainView.h"
#include "support/MessageBoxScript.h"
#include "support/QuorServerProcess.h"
#include "support/TestMain.h"
#include "sync/QuorDBSyncManager.h"
#include "LoginTestSupport.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QUrl>

using quordb::QuorDBSyncManager;
using namespace tessara::test;

// One server process serves the class: initTestCase starts it and creates the account, and the
// test stops it halfway. A further test that needs the server would therefore have to start it
// again.
class TestMainAgainstServer : public QObject
{
    Q_OBJECT

    QuorServerProcess m_server;

    static bool loginWindowShown()
    {
        // A hidden LoginWidget does not count, so the answer is the same whether the login window
        // was hidden or destroyed.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<LoginWidget*>(widget) && widget->isVisible())
                return true;
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        QVERIFY(createServerUser(m_server, "doc-main", "doctor-pass") > 0);
        resetLoginState();
        QuorDBSyncManager::Timing timing;
        // The other timings keep their defaults. The short health interval lets the loss of the
        // server be noticed well within the wait in the test.
        timing.healthIntervalMs = 200;
        QuorDBSyncManager::instance().setTiming(timing);
        QuorDBSyncManager::instance().setOnline(true);
    }

    void cleanupTestCase()
    {
        QuorDBSyncManager::instance().stop();
        m_server.stop();
    }

    void signInOpensTheMainWindowAndLosingTheServerShowsOffline()
    {
        // Declared before root and so destroyed after it: if a check returns early, the script
        // still exists while the modules are torn down.
        MessageBoxScript boxes;
        auto root = std::make_unique<ModuleRoot>();
        root->initialize();
        auto* login = dynamic_cast<LoginModuleHost*>(root->loginHostPort());
        auto* main = dynamic_cast<MainModuleHost*>(root->mainHostPort());
        QVERIFY(login && main);
        const QUrl url(m_server.baseUrl());
        login->changeServerConfiguration(ComputerRole::ClientComputer, url.host(), QString::number(url.port()));
        login->showLoginWindow();

        // The spy must exist before signIn, since it records only signals emitted after its
        // construction.
        QSignalSpy established(login->coordinator(), &LoginCoordinator::sessionEstablished);
        login->coordinator()->signIn(QStringLiteral("doc-main"), QStringLiteral("doctor-pass"));
        QVERIFY(established.wait(15000));
        QTRY_VERIFY(main->mainView() && main->mainView()->isVisible());
        QVERIFY(!loginWindowShown());
        QCOMPARE(main->mainView()->currentPage(), 1);
        auto* profile = main->mainView()->titleBar()->findChild<QPushButton*>(QStringLiteral("btnUserProfile"));
        QVERIFY(QuorDBSyncManager::instance().isOnline());
        QVERIFY(profile->isEnabled());

        // The server goes away: the bar turns offline by itself.
        boxes.answer(4);
        // The answer is queued before the server stops, because the notice can come up during the
        // polling below, where the test has no chance to react.
        m_server.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!QuorDBSyncManager::instance().isOnline(), 30000);
        // Exactly one box in total, so the sign-in raised none and the outage is announced once,
        // not at each failed health check.
        QTRY_COMPARE(boxes.boxes().size(), qsizetype(1));
        QCOMPARE(boxes.boxes().first().title, QStringLiteral("Server disconnected"));
        QVERIFY(!profile->isEnabled());

        // Signing out from the bar ends at the login window.
        boxes.answer(4);
        main->mainView()->titleBar()->findChild<QPushButton*>(QStringLiteral("btnQuitLogin"))->click();
        // The view is asked for anew at each poll because the host drops it. The host itself
        // belongs to root, so main must not be used after root.reset().
        QTRY_VERIFY(main->mainView() == nullptr);
        QTRY_VERIFY(loginWindowShown());
        QCOMPARE(boxes.boxes().last().title, QStringLiteral("Logout"));
        root.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TESSARA_TEST_MAIN(TestMainAgainstServer)
#include "test_main_against_server.moc"
