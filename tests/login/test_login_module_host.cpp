// The login module host end to end: the real coordinator, data source, sync
// gateway and sync engine against the real QuorServer process. A second
// client runs as a child process (this test program started with
// --second-client), because two clients in one process would share the
// session singletons.
#include "LoginTestSupport.h"

#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
#include "app/GlobalConfig.h"
#include "database/QuorDBManager.h"
#include "modules/login/LoginCoordinator.h"
#include "modules/login/LoginLegacyEventBridge.h"
#include "modules/login/LoginModuleHost.h"
#include "modules/login/LoginStore.h"
#include "modules/login/LoginWidget.h"
#include "network/RestBuilder.h"
#include "network/ScriptedHttpServer.h"
#include "quor_server/ServerClient.h"
#include "support/MessageBoxScript.h"
#include "support/QuorServerProcess.h"
#include "support/TestProfile.h"
#include "sync/QuorDBSyncManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <optional>

using namespace tessara::test;
using quordb::QuorDBSyncManager;

namespace {

constexpr int kPollMs = 250;
const QString kTakenOver = QStringLiteral("This account has signed in on another device of the same type.");
const QStringList kLoginEvents = {"EVENT_SHOW_MAIN", "EVENT_HIDE_MAIN", "EVENT_QUIT_APP"};

// The second client: a login module of its own, in its own profile, that
// signs in once and ends. The password comes through the environment.
int runSecondClient(const QString& baseUrl, const QString& account)
{
    const QUrl url(baseUrl);
    LoginModuleHost host;
    host.changeServerConfiguration(ComputerRole::ClientComputer, url.host(), QString::number(url.port()));
    QEventLoop loop;
    bool established = false;
    QObject::connect(host.coordinator(), &LoginCoordinator::sessionEstablished, &loop, [&] {
        established = true;
        loop.quit();
    });
    QObject::connect(host.coordinator(), &LoginCoordinator::signInFailed, &loop, [&] { loop.quit(); });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    host.coordinator()->signIn(account, qEnvironmentVariable("LOGIN_TEST_PASSWORD"));
    loop.exec();
    QuorDBSyncManager::instance().stop();
    return established ? 0 : 1;
}

}  // namespace

class TestLoginModuleHost : public QObject
{
    Q_OBJECT

private:
    QuorServerProcess m_server;
    std::unique_ptr<UserLogRecorder> m_log;

    std::unique_ptr<LoginModuleHost> newHost()
    {
        auto host = std::make_unique<LoginModuleHost>();
        host->setSessionPollInterval(kPollMs);
        return host;
    }

    void pointAt(LoginModuleHost& host, const QString& baseUrl)
    {
        const QUrl url(baseUrl);
        host.changeServerConfiguration(ComputerRole::ClientComputer, url.host(), QString::number(url.port()));
    }

    bool signInWith(LoginModuleHost& host, const QString& account, const QString& password)
    {
        QSignalSpy established(host.coordinator(), &LoginCoordinator::sessionEstablished);
        host.coordinator()->signIn(account, password);
        return established.wait(15000);
    }

    // The end of a program run: the host goes and the process singletons
    // forget the session; the settings file stays.
    void endProgramRun(std::unique_ptr<LoginModuleHost>& host)
    {
        host.reset();
        QuorDBSyncManager::instance().stop();
        GlobalConfig::instance().setCurrentUserAccount(UserAccount());
        GlobalConfig::instance().setAccessToken(QString());
        GlobalConfig::instance().setRefreshToken(QString());
        RestBuilder::instance().setToken(QString());
        // Events the old run posted are delivered before the next run starts.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    int runSecondClientProcess(const QString& account, const QString& password)
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LOGIN_TEST_PASSWORD", password);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {"--second-client", m_server.baseUrl(), account});
        if (!child.waitForStarted(5000))
            return -1;
        // The first client keeps its event loop running meanwhile.
        if (!QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, 30000)) {
            child.kill();
            child.waitForFinished(3000);
            return -2;
        }
        return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -3;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        QVERIFY(createServerUser(m_server, "doc-host", "doctor-pass") > 0);
        QVERIFY(createServerUser(m_server, "doc-twice", "doctor-pass") > 0);
        QVERIFY(createServerUser(m_server, "doc-restart", "doctor-pass") > 0);
        m_log = std::make_unique<UserLogRecorder>();
    }

    void cleanupTestCase()
    {
        QuorDBSyncManager::instance().stop();
        m_server.stop();
    }

    void init()
    {
        QuorDBSyncManager::instance().stop();
        QuorDBSyncManager::instance().setOnline(true);
        resetLoginState();
        m_log->clear();
    }

    void cleanup() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void automaticSignInWithoutStoredSessionEndsAtOnce()
    {
        auto host = newHost();
        std::optional<bool> result;
        host->tryAutoLogin([&](bool ok) { result = ok; });
        QCOMPARE(result, std::optional<bool>(false));
        QVERIFY(!host->isAutoLoginPending());
        QVERIFY(!QuorDBSyncManager::instance().isCacheReady());
    }

    void signInOpensTheServerCacheAndShowsMain()
    {
        EventRecorder events(kLoginEvents);
        auto host = newHost();
        pointAt(*host, m_server.baseUrl());
        host->showLoginWindow();
        QVERIFY(host->loginWindow()->isVisible());

        QVERIFY(signInWith(*host, "doc-host", "doctor-pass"));
        QTRY_COMPARE(events.count("EVENT_SHOW_MAIN"), 1);
        QCOMPARE(host->loginWindow(), nullptr);
        QVERIFY(host->isSignedIn());

        ServerClient admin(m_server.baseUrl());
        QCOMPARE(admin.signIn(m_server.adminAccount(), m_server.adminPassword(), "admin-tools").code(), 200);
        const QString serverId = normalizeServerId(admin.get("api/v1/system/data-version").data().value("serverId").toString());
        QuorDBSyncManager& manager = QuorDBSyncManager::instance();
        QVERIFY(manager.isCacheReady());
        QCOMPARE(manager.serverId(), serverId);
        QVERIFY(quordb::QuorDBManager::instance().databasePath().contains(serverId));
        QVERIFY(manager.isDataVersionVerified());
        QCOMPARE(m_log->entriesFor("Signed in"), QStringList{"doc-host Signed in Success"});
        QCOMPARE(m_log->entriesFor("Completed data synchronization").size(), 1);

        // The session is checked at once and then on every tick.
        QTRY_VERIFY(!host->isSessionCheckOutstanding());
        QVERIFY(host->isPollEnabled());

        host->signOut();
        QVERIFY(!host->isSignedIn());
        QVERIFY(!manager.isCacheReady());
        QVERIFY(host->loginWindow() && host->loginWindow()->isVisible());
        QVERIFY(storedLoginCacheText().isEmpty());
        QCOMPARE(m_log->entriesFor("Signed out").size(), 1);
    }

    void aSecondClientTakesTheSessionOver()
    {
        EventRecorder events(kLoginEvents);
        MessageBoxScript boxes;
        boxes.answer(CommonMessageBox::AcceptButton);
        auto host = newHost();
        pointAt(*host, m_server.baseUrl());
        QVERIFY(signInWith(*host, "doc-twice", "doctor-pass"));
        QTRY_COMPARE(events.count("EVENT_SHOW_MAIN"), 1);
        QVERIFY(QuorDBSyncManager::instance().isCacheReady());

        QCOMPARE(runSecondClientProcess("doc-twice", "doctor-pass"), 0);
        QElapsedTimer sinceTakeOver;
        sinceTakeOver.start();

        // Within one session check the first client hears of it.
        QTRY_VERIFY_WITH_TIMEOUT(!host->isSignedIn(), kPollMs + 3000);
        QVERIFY2(sinceTakeOver.elapsed() < kPollMs + 3000, qPrintable(QString::number(sinceTakeOver.elapsed())));
        QTRY_COMPARE(boxes.boxes().size(), 1);
        const MessageBoxScript::Box box = boxes.boxes().first();
        QCOMPARE(box.kind, int(CommonMessageBox::Warning));
        QCOMPARE(box.title, QStringLiteral("Signed out"));
        QVERIFY(box.lines.contains(kTakenOver));
        QTRY_COMPARE(events.count("EVENT_HIDE_MAIN"), 1);
        QVERIFY(host->loginWindow() && host->loginWindow()->isVisible());

        // The cache is closed cleanly and the session forgotten.
        QVERIFY(!QuorDBSyncManager::instance().isCacheReady());
        QVERIFY(!quordb::QuorDBManager::instance().isOpen());
        QVERIFY(storedLoginCacheText().isEmpty());
        QVERIFY(GlobalConfig::instance().accessToken().isEmpty());
        // A take-over writes no "Signed out" entry, and nothing repeats.
        QVERIFY(m_log->entriesFor("Signed out").isEmpty());
        QTest::qWait(4 * kPollMs);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(events.count("EVENT_HIDE_MAIN"), 1);
        QVERIFY(!host->isSessionCheckOutstanding());
        QCOMPARE(boxes.unexpected(), 0);
    }

    void twoTakeOverRepliesSignOutOnce()
    {
        EventRecorder events(kLoginEvents);
        MessageBoxScript boxes;
        boxes.answer(CommonMessageBox::AcceptButton);
        auto host = newHost();
        pointAt(*host, m_server.baseUrl());
        QVERIFY(signInWith(*host, "doc-host", "doctor-pass"));
        emit RestBuilder::instance().sessionReplaced(QStringLiteral("replaced"));
        emit RestBuilder::instance().sessionReplaced(QStringLiteral("replaced"));
        QTRY_COMPARE(events.count("EVENT_HIDE_MAIN"), 1);
        QTest::qWait(100);
        QCOMPARE(events.count("EVENT_HIDE_MAIN"), 1);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.unexpected(), 0);
    }

    void restartRenewsTheStoredSession()
    {
        auto host = newHost();
        pointAt(*host, m_server.baseUrl());
        QVERIFY(signInWith(*host, "doc-restart", "doctor-pass"));
        const QString firstRefresh = GlobalConfig::instance().refreshToken();
        endProgramRun(host);
        QVERIFY(!storedLoginCacheText().isEmpty());

        EventRecorder events(kLoginEvents);
        auto restarted = newHost();
        // Building the host restored the session from the cache.
        QCOMPARE(GlobalConfig::instance().refreshToken(), firstRefresh);
        QCOMPARE(GlobalConfig::instance().currentUserAccount().account, QStringLiteral("doc-restart"));
        std::optional<bool> result;
        restarted->tryAutoLogin([&](bool ok) { result = ok; });
        QVERIFY(restarted->isAutoLoginPending());
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 15000);
        QCOMPARE(*result, true);
        QVERIFY(restarted->isSignedIn());
        QVERIFY(QuorDBSyncManager::instance().isCacheReady());
        QVERIFY(GlobalConfig::instance().refreshToken() != firstRefresh);
        // Application shows the windows after an automatic sign-in.
        QTest::qWait(50);
        QCOMPARE(events.count("EVENT_SHOW_MAIN"), 0);
        QVERIFY(m_log->entriesFor("Signed in").size() == 1);  // only the first, interactive one
    }

    void revokedSessionLeadsToTheLoginWindow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        QTest::newRow("taken over") << "taken over" << kTakenOver;
        QTest::newRow("session ended") << "ended" << QString();
    }

    void revokedSessionLeadsToTheLoginWindow()
    {
        QFETCH(QString, how);
        QFETCH(QString, message);
        auto host = newHost();
        pointAt(*host, m_server.baseUrl());
        QVERIFY(signInWith(*host, "doc-restart", "doctor-pass"));
        const QString refresh = GlobalConfig::instance().refreshToken();
        endProgramRun(host);

        ServerClient other(m_server.baseUrl());
        if (how == "taken over")
            QCOMPARE(other.signIn("doc-restart", "doctor-pass", "pc").code(), 200);
        else
            QCOMPARE(other.post("api/v1/auth/refresh", {{"refreshToken", refresh}}).code(), 200);

        MessageBoxScript boxes;
        if (!message.isEmpty())
            boxes.answer(CommonMessageBox::AcceptButton);
        auto restarted = newHost();
        LoginLegacyEventBridge bridge(restarted.get());
        std::optional<bool> result;
        restarted->tryAutoLogin([&](bool ok) { result = ok; });
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 15000);
        QCOMPARE(*result, false);
        QVERIFY(storedLoginCacheText().isEmpty());
        QVERIFY(!QuorDBSyncManager::instance().isCacheReady());
        QCOMPARE(boxes.boxes().size(), 0);  // nothing is shown before the window

        // What the start-up does when no sign-in was restored.
        EventManager::instance().postEvent("EVENT_SHOW_LOGIN", true);
        QTRY_VERIFY(restarted->loginWindow() && restarted->loginWindow()->isVisible());
        if (message.isEmpty()) {
            QTest::qWait(100);
            QCOMPARE(boxes.boxes().size(), 0);
        } else {
            QTRY_COMPARE(boxes.boxes().size(), 1);
            QCOMPARE(boxes.boxes().first().kind, int(CommonMessageBox::Error));
            QCOMPARE(boxes.boxes().first().title, QStringLiteral("Error"));
            QVERIFY(boxes.boxes().first().lines.contains(message));
            // Shown once only.
            restarted->showLoginWindow();
            QTest::qWait(100);
            QCOMPARE(boxes.boxes().size(), 1);
        }
        QCOMPARE(boxes.unexpected(), 0);
    }

    void renewalFinishedAfterCancelShowsMain()
    {
        auto host = newHost();
        pointAt(*host, m_server.baseUrl());
        QVERIFY(signInWith(*host, "doc-restart", "doctor-pass"));
        endProgramRun(host);

        EventRecorder events(kLoginEvents);
        auto restarted = newHost();
        restarted->showLoginWindow();
        int calls = 0;
        restarted->tryAutoLogin([&](bool) { ++calls; });
        restarted->cancelAutoLogin();
        QVERIFY(!restarted->isAutoLoginPending());
        QTRY_COMPARE_WITH_TIMEOUT(events.count("EVENT_SHOW_MAIN"), 1, 15000);
        QCOMPARE(restarted->loginWindow(), nullptr);
        QCOMPARE(calls, 0);
    }

    void closingTheLoginWindowQuitsEvenDuringAutomaticSignIn()
    {
        auto host = newHost();
        pointAt(*host, m_server.baseUrl());
        QVERIFY(signInWith(*host, "doc-restart", "doctor-pass"));
        endProgramRun(host);

        EventRecorder events(kLoginEvents);
        auto restarted = newHost();
        restarted->tryAutoLogin([](bool) {});
        QVERIFY(restarted->isAutoLoginPending());
        restarted->showLoginWindow();
        QVERIFY(restarted->loginWindow()->close());
        QTRY_COMPARE(events.count("EVENT_QUIT_APP"), 1);
        QVERIFY(!restarted->isSignedIn());
    }

    void aServerWithoutSessionCheckIsAskedOnce()
    {
        ScriptedHttpServer scripted;
        QVERIFY(scripted.listen());
        const QByteArray session = R"({"code":200,"data":{"accessToken":"a","refreshToken":"r",)"
                                   R"("user":{"id":9,"account":"doc","role":"doctor"},"org":{}}})";
        scripted.setHandler([&](const RecordedRequest& request) {
            if (request.path() == "/api/v1/auth/login")
                return ScriptedReply::json(200, session);
            if (request.path() == "/api/v1/system/data-version")
                return ScriptedReply::json(200, R"({"code":200,"data":{"dataVersion":"v1","serverId":"x"}})");
            if (request.path() == "/api/v1/auth/session")
                return ScriptedReply::json(404, R"({"code":404,"message":"no such route"})");
            return ScriptedReply::json(200, R"({"code":200,"data":{}})");
        });
        auto host = newHost();
        pointAt(*host, scripted.baseUrl());
        QVERIFY(signInWith(*host, "doc", "pw"));
        auto sessionChecks = [&] {
            int count = 0;
            for (const RecordedRequest& request : scripted.requests())
                count += request.path() == "/api/v1/auth/session" ? 1 : 0;
            return count;
        };
        QTRY_COMPARE(sessionChecks(), 1);
        QTRY_VERIFY(!host->isPollEnabled());
        QTest::qWait(4 * kPollMs);
        QCOMPARE(sessionChecks(), 1);
        host->signOut();
    }

    void aCacheThatCannotOpenShowsAnErrorAndFreesTheForm()
    {
        const QString folder = AppSettings::instance().clientDatabaseFolder();
        QDir(folder).removeRecursively();
        QDir().mkpath(QFileInfo(folder).absolutePath());
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        EventRecorder events(kLoginEvents);
        MessageBoxScript boxes;
        boxes.answer(CommonMessageBox::AcceptButton);
        auto host = newHost();
        pointAt(*host, m_server.baseUrl());
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^server cache initialization failed"));
        host->coordinator()->signIn("doc-host", "doctor-pass");
        QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 1, 15000);
        QCOMPARE(boxes.boxes().first().title, QStringLiteral("Error"));
        QVERIFY(boxes.boxes().first().lines.contains(LoginCoordinator::cacheUnavailableMessage()));
        QVERIFY(!host->coordinator()->isBusy());
        QVERIFY(!host->store()->signInState().inProgress);
        QVERIFY(!host->isSignedIn());
        QCOMPARE(events.count("EVENT_SHOW_MAIN"), 0);
        QFile::remove(folder);
    }
};

int main(int argc, char** argv)
{
    tessara::test::isolateProfile();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    if (argc >= 4 && QByteArray(argv[1]) == "--second-client")
        return runSecondClient(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestLoginModuleHost tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_login_module_host.moc"
