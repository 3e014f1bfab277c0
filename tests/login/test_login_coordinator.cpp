// The login flows of the coordinator over the real data source and the real
// QuorServer process: messages per error code, the user-log lines, the busy
// state, the renewal at start and its outcomes. The sync gateway is scripted
// here, so each test decides when and how the cache step ends.
#include "LoginTestSupport.h"
#include "PortPoser.h"
#include "ScriptedSyncGateway.h"

#include "app/AppSettings.h"
#include "app/GlobalConfig.h"
#include "audio/VoiceControlManager.h"
#include "modules/login/LoginCoordinator.h"
#include "modules/login/LoginServiceDataSource.h"
#include "modules/login/LoginStore.h"
#include "modules/login/ServiceLoginUseCases.h"
#include "network/LocalServerManager.h"
#include "network/RestBuilder.h"
#include "network/ScriptedHttpServer.h"
#include "quor_server/ServerClient.h"
#include "support/QuorServerProcess.h"
#include "platform/FileOwnership.h"
#include "support/TestMain.h"

#include <QSignalSpy>

#include <memory>
#include <optional>

using namespace tessara::test;

namespace {

// The texts are written out here instead of being asked from the coordinator, so a change of its
// wording fails these tests.
const QString kConnection = QStringLiteral("Cannot connect to the server. Please check the network and try again.");
const QString kAccount = QStringLiteral("The account is incorrect. Please check the account and try again.");
const QString kPassword = QStringLiteral("The password is incorrect. Please check the password and try again.");
const QString kReplaced = QStringLiteral("This account has signed in on another device of the same type.");
const QString kDisabled = QStringLiteral("This account has been disabled. Please contact the administrator.");

// The code stays visible to the user: generic(50001) reads "Sign-in failed (error code 50001).
// Please try again later."
QString generic(int code)
{
    return QStringLiteral("Sign-in failed (error code %1). Please try again later.").arg(code);
}

// The login module's objects as the host builds them, over the test gateway.
struct LoginParts
{
    // Members are built in this order and destroyed in reverse. The coordinator holds pointers to
    // the store, the use cases and the gateway, and the use cases one to the data source, so each
    // must come after what it points to.
    LoginStore store;
    LoginServiceDataSource dataSource;
    ServiceLoginUseCases useCases{&dataSource};
    ScriptedSyncGateway gateway;
    LoginCoordinator coordinator{&store, &useCases, &gateway};

    // Stores the server as the current one, as the server settings do; the
    // coordinator points the REST client at the first stored address.
    void pointAt(const QString& baseUrl) { pointAtAddress(addressOf(baseUrl)); }
    void pointAtAddress(const QString& address)
    {
        const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
        useCases.saveServerConfiguration(ComputerRole::ClientComputer, address.left(colon), address.mid(colon + 1));
    }
};

}  // namespace

// One server process with two accounts serves all tests, while init() clears the session state of
// this process before each test and each data row. Sessions on the server are not cleared, so a
// test that needs a stored session makes its own with storeSessionOf().
class TestLoginCoordinator : public QObject
{
    Q_OBJECT

private:
    QuorServerProcess m_server;
    std::unique_ptr<UserLogRecorder> m_log;

    // Signs the account in with the data source alone and makes it the
    // stored session, as a sign-in of an earlier program run left it.
    LoginSessionPayload storeSessionOf(const QString& account, const QString& password)
    {
        // A separate data source does the sign-in, so no coordinator, gateway or log line takes
        // part. On a timeout or a refusal the payload comes back empty; callers therefore check
        // that its token is not empty before they go on.
        LoginServiceDataSource source;
        source.setServerBaseUrl(addressOf(m_server.baseUrl()));
        std::optional<LoginSessionResult> result;
        source.signIn(account, password, [&](const LoginSessionResult& r) { result = r; });
        if (!QTest::qWaitFor([&] { return result.has_value(); }, 10000) || !result->success)
            return {};
        source.saveLoginCache(result->value);
        return result->value;
    }

private slots:
    void initTestCase()
    {
        // The server has to run before the accounts can be created. "doc-off" is created inactive,
        // for the row that expects the message of a disabled account.
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        QVERIFY(createServerUser(m_server, "doc-coord", "doctor-pass") > 0);
        QVERIFY(createServerUser(m_server, "doc-off", "doctor-pass", "inactive") > 0);
        m_log = std::make_unique<UserLogRecorder>();
    }
    void cleanupTestCase() { m_server.stop(); }
    void init()
    {
        // The recorder lives as long as the whole test class, so its entries are emptied here;
        // otherwise the exact comparisons of log lines would also see those of earlier tests.
        resetLoginState();
        m_log->clear();
    }

    void failedSignInShowsTheMessageOfItsCode_data()
    {
        // Status and body are used by the "scripted" rows only; the other rows fill them with 0
        // and an empty array.
        QTest::addColumn<QString>("source");  // "server", "scripted" or "closed"
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown account") << "server" << "nobody" << "x" << 0 << QByteArray() << kAccount;
        QTest::newRow("wrong password") << "server" << "doc-coord" << "wrong" << 0 << QByteArray() << kPassword;
        QTest::newRow("disabled") << "server" << "doc-off" << "doctor-pass" << 0 << QByteArray() << kDisabled;
        QTest::newRow("unreachable") << "closed" << "doc" << "pw" << 0 << QByteArray() << kConnection;
        // The code in the body chooses the message, not the HTTP status: this 401 carries 40103
        // and reads as replaced, and the 500 of the next row carries 50001 and shows that number.
        QTest::newRow("taken over") << "scripted" << "doc" << "pw" << 401
                                    << QByteArray(R"({"code":40103,"message":"replaced"})") << kReplaced;
        QTest::newRow("other code") << "scripted" << "doc" << "pw" << 500
                                    << QByteArray(R"({"code":50001,"message":"internal"})") << generic(50001);
        // A reply with status 200 is still a failure when it has no code, is no JSON object or
        // brings no session. All three end as code 0, even the last, whose body says 200 but holds
        // only a user id.
        QTest::newRow("no code") << "scripted" << "doc" << "pw" << 200
                                 << QByteArray(R"({"message":"hello","data":{}})") << generic(0);
        QTest::newRow("not an object") << "scripted" << "doc" << "pw" << 200 << QByteArray("\"text\"") << generic(0);
        QTest::newRow("success without session") << "scripted" << "doc" << "pw" << 200
                                                 << QByteArray(R"({"code":200,"data":{"user":{"id":3}}})")
                                                 << generic(0);
    }

    void failedSignInShowsTheMessageOfItsCode()
    {
        QFETCH(QString, source);
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);

        // Declared before the parts, so it is destroyed after them and outlives the objects that
        // send requests to it.
        ScriptedHttpServer scripted;
        LoginParts parts;
        if (source == "server") {
            parts.pointAt(m_server.baseUrl());
        } else if (source == "closed") {
            parts.pointAtAddress(QStringLiteral("127.0.0.1:%1").arg(closedLoopbackPort()));
        } else {
            QVERIFY(scripted.listen());
            // The handler refers to the local status and body, which is fine as long as the server
            // does not outlive this function's variables; both are declared earlier than the
            // server.
            scripted.setHandler([&](const RecordedRequest&) { return ScriptedReply::json(status, body); });
            parts.pointAt(scripted.baseUrl());
        }
        // The spies are connected before the sign-in starts, so a signal sent during the call
        // itself is counted too.
        QSignalSpy failed(&parts.coordinator, &LoginCoordinator::signInFailed);
        QSignalSpy established(&parts.coordinator, &LoginCoordinator::sessionEstablished);

        parts.coordinator.signIn(account, password);
        // Busy is set inside signIn() itself: no event loop has run yet, so the reply cannot have
        // arrived.
        QVERIFY(parts.coordinator.isBusy());
        QVERIFY(parts.store.signInState().inProgress);
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
        // The same text must reach three places: the signal, the error of the store and the
        // message of its sign-in state.
        QCOMPARE(failed.first().first().toString(), message);
        QCOMPARE(parts.store.error(), message);
        QCOMPARE(parts.store.signInState().message, message);
        QVERIFY(!parts.store.signInState().inProgress);
        QVERIFY(!parts.coordinator.isBusy());
        // The log line names the account as it was typed, even one the server does not know, such
        // as "nobody".
        QCOMPARE(m_log->entriesFor("Failed to sign in"), QStringList{account + " Failed to sign in Failed"});
        // A refused sign-in ends before the cache step, so the gateway is not asked, nothing is
        // announced and no token stays behind.
        QCOMPARE(parts.gateway.fetches, 0);
        QCOMPARE(established.size(), 0);
        QVERIFY(GlobalConfig::instance().accessToken().isEmpty());
    }

    void messagesOfEveryCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // Codes 1 to 7 share the connection message. The rows for 0 and 8 check the values just
        // outside this range, which get the generic text with their number.
        for (int code = 1; code <= 7; ++code)
            QTest::addRow("transport %d", code) << code << kConnection;
        QTest::newRow("40101") << 40101 << kAccount;
        QTest::newRow("40102") << 40102 << kPassword;
        QTest::newRow("40103") << 40103 << kReplaced;
        QTest::newRow("40301") << 40301 << kDisabled;
        QTest::newRow("8") << 8 << generic(8);
        QTest::newRow("0") << 0 << generic(0);
        // The plain HTTP number 401 is not one of the account codes 40101 to 40103, so it gets the
        // generic text too.
        QTest::newRow("401") << 401 << generic(401);
    }

    void messagesOfEveryCode()
    {
        QFETCH(int, code);
        QFETCH(QString, message);
        QCOMPARE(LoginCoordinator::signInErrorMessage(code), message);
    }

    void pressingSignInTwiceStartsOneRequest()
    {
        ScriptedHttpServer scripted;
        QVERIFY(scripted.listen());
        // The reply never comes, which keeps the first sign-in running while the second one is
        // pressed. With a quick answer the second press could be a valid new sign-in.
        scripted.setHandler([](const RecordedRequest&) {
            ScriptedReply reply;
            reply.mode = ScriptedReply::StallBeforeHeaders;
            return reply;
        });
        LoginParts parts;
        parts.pointAt(scripted.baseUrl());
        parts.coordinator.signIn("doc", "pw");
        parts.coordinator.signIn("doc", "pw");
        QTRY_COMPARE(scripted.requests().size(), 1);
        // The first check passes as soon as one request is there. The wait gives a second request
        // time to arrive, so the count after it means something.
        QTest::qWait(150);
        QCOMPARE(scripted.requests().size(), 1);
        QVERIFY(parts.coordinator.isBusy());
    }

    void signInIsAnnouncedOnlyAfterTheGateway()
    {
        LoginParts parts;
        parts.pointAt(m_server.baseUrl());
        QSignalSpy established(&parts.coordinator, &LoginCoordinator::sessionEstablished);
        QSignalSpy history(&parts.store, &LoginStore::historyAccountsChanged);

        // The leading space is deliberate: the current account becomes "doc-coord", while the
        // history keeps " doc-coord" as it was typed.
        parts.coordinator.signIn(" doc-coord", "doctor-pass");
        // A kept fetch means that the server has accepted the sign-in and the coordinator now
        // waits for the cache. The checks below look at exactly this state, until finish() is
        // called.
        QTRY_COMPARE(parts.gateway.fetches, 1);
        // The session is current and kept; the form is idle while the cache opens.
        QVERIFY(!parts.coordinator.isBusy());
        QVERIFY(!parts.store.signInState().inProgress);
        QVERIFY(!GlobalConfig::instance().accessToken().isEmpty());
        QCOMPARE(GlobalConfig::instance().currentUserAccount().account, QStringLiteral("doc-coord"));
        QVERIFY(!storedLoginCacheText().isEmpty());
        QCOMPARE(parts.store.historyAccounts(), QStringList{" doc-coord"});
        QVERIFY(history.size() >= 1);
        // Neither the signal nor the log line may come yet, because the cache can still fail to
        // open and turn this sign-in into a failed one.
        QCOMPARE(established.size(), 0);
        QVERIFY(m_log->entriesFor("Signed in").isEmpty());

        // finish() calls the kept completion directly, so its effects can be checked at once,
        // without waiting for events.
        QVERIFY(parts.gateway.finish(true));
        QCOMPARE(established.size(), 1);
        QCOMPARE(m_log->entriesFor("Signed in"), QStringList{"doc-coord Signed in Success"});
        QVERIFY(VoiceControlManager::instance().isConfigured());
        QVERIFY(VoiceControlManager::instance().isEnabled());
        QCOMPARE(VoiceControlManager::instance().modelFolder(), VoiceControlManager::defaultModelFolder());
    }

    void aCacheThatCannotOpenEndsTheSignInVisibly()
    {
        LoginParts parts;
        parts.pointAt(m_server.baseUrl());
        QSignalSpy failed(&parts.coordinator, &LoginCoordinator::signInFailed);
        QSignalSpy established(&parts.coordinator, &LoginCoordinator::sessionEstablished);

        parts.coordinator.signIn("doc-coord", "doctor-pass");
        QTRY_COMPARE(parts.gateway.fetches, 1);
        // The server has accepted the account, but the cache step fails. The coordinator then has
        // to undo the sign-in: stop the gateway, drop the token and the stored session, and report
        // and log a failure.
        QVERIFY(parts.gateway.finish(false));

        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), LoginCoordinator::cacheUnavailableMessage());
        QCOMPARE(parts.store.error(), LoginCoordinator::cacheUnavailableMessage());
        QCOMPARE(established.size(), 0);
        QVERIFY(!parts.coordinator.isBusy());
        QCOMPARE(parts.gateway.stops, 1);
        QVERIFY(GlobalConfig::instance().accessToken().isEmpty());
        QVERIFY(storedLoginCacheText().isEmpty());
        QCOMPARE(m_log->entriesFor("Failed to sign in").size(), 1);
        QVERIFY(m_log->entriesFor("Signed in").isEmpty());

        // Nothing is left busy: the next sign-in runs.
        parts.coordinator.signIn("doc-coord", "doctor-pass");
        // The gateway counts over both sign-ins, so the second one shows as 2. If it does not
        // come, the store's error is printed as the reason.
        QTRY_VERIFY2(parts.gateway.fetches == 2, qPrintable(parts.store.error()));
        QVERIFY(parts.gateway.finish(true));
        QCOMPARE(established.size(), 1);
    }

    void renewalWithoutStoredSessionAnswersFalseAtOnce()
    {
        LoginParts parts;
        parts.pointAt(m_server.baseUrl());
        int calls = 0;
        // Starts as true, so the check for false passes only if the callback has really set it.
        // The counter shows that it was called exactly once, before restoreSession() returned.
        bool result = true;
        parts.coordinator.restoreSession([&](bool ok) {
            ++calls;
            result = ok;
        });
        QCOMPARE(calls, 1);
        QVERIFY(!result);
        QVERIFY(!parts.coordinator.isBusy());
        QCOMPARE(parts.gateway.fetches, 0);
    }

    void renewalOpensTheCacheAndKeepsBusyUntilThen()
    {
        // Made before the coordinator exists, so its sign-in is not seen by the spy or the gateway
        // below.
        const LoginSessionPayload stored = storeSessionOf("doc-coord", "doctor-pass");
        QVERIFY(!stored.refreshToken.isEmpty());
        LoginParts parts;
        parts.pointAt(m_server.baseUrl());
        QSignalSpy established(&parts.coordinator, &LoginCoordinator::sessionEstablished);
        std::optional<bool> result;
        parts.coordinator.restoreSession([&](bool ok) { result = ok; });
        QVERIFY(parts.coordinator.isBusy());

        QTRY_COMPARE(parts.gateway.fetches, 1);
        // Unlike a sign-in, whose form is idle again during the cache step, a renewal stays busy
        // until the gateway is done, and its callback waits as long.
        QVERIFY(parts.coordinator.isBusy());
        QVERIFY(!result.has_value());
        // The renewed tokens replace the stored ones.
        QVERIFY(GlobalConfig::instance().refreshToken() != stored.refreshToken);
        // The stored text must not contain the refresh token in readable form, so the new token
        // cannot be found by searching for it.
        QVERIFY(!storedLoginCacheText().contains(GlobalConfig::instance().refreshToken()));

        QVERIFY(parts.gateway.finish(true));
        QCOMPARE(result, std::optional<bool>(true));
        QCOMPARE(established.size(), 1);
        QVERIFY(!parts.coordinator.isBusy());
        QVERIFY(!parts.store.signInState().inProgress);
        // A renewal announces the session like a sign-in but writes no "Signed in" line, since the
        // user did not sign in by hand.
        QVERIFY(m_log->entriesFor("Signed in").isEmpty());
    }

    void renewalOutcomes_data()
    {
        QTest::addColumn<QString>("situation");
        // Tells whether the stored session and the refresh token are still there afterwards. Only
        // an unreachable server keeps them, because it has not refused anything and a later
        // renewal may succeed.
        QTest::addColumn<bool>("sessionKept");
        QTest::addColumn<int>("fetches");
        QTest::addColumn<int>("stops");
        QTest::addColumn<QString>("message");
        // The three outcomes differ in what they do: a takeover stops the sync and shows a
        // message, a refused token ends the session silently, and a server that is down opens the
        // cache without a message.
        QTest::newRow("taken over by another pc") << "taken over" << false << 0 << 1 << kReplaced;
        QTest::newRow("refused token") << "refused" << false << 0 << 0 << QString();
        QTest::newRow("server down") << "down" << true << 1 << 0 << QString();
    }

    void renewalOutcomes()
    {
        QFETCH(QString, situation);
        QFETCH(bool, sessionKept);
        QFETCH(int, fetches);
        QFETCH(int, stops);
        QFETCH(QString, message);

        const LoginSessionPayload stored = storeSessionOf("doc-coord", "doctor-pass");
        QVERIFY(!stored.refreshToken.isEmpty());
        LoginParts parts;
        parts.pointAt(m_server.baseUrl());
        if (situation == "taken over") {
            ServerClient other(m_server.baseUrl());
            // Signing the same account in again as "pc" takes the session over, so the renewal
            // meets code 40103 and its message.
            QCOMPARE(other.signIn("doc-coord", "doctor-pass", "pc").code(), 200);
        } else if (situation == "refused") {
            // The stored session ended on the server (its refresh token was used).
            ServerClient other(m_server.baseUrl());
            QCOMPARE(other.post("api/v1/auth/refresh", {{"refreshToken", stored.refreshToken}}).code(), 200);
        } else {
            // Saved after the real server's address, this one becomes the current one, as the
            // newest address comes first in the list.
            parts.pointAtAddress(QStringLiteral("127.0.0.1:%1").arg(closedLoopbackPort()));
        }
        QSignalSpy failed(&parts.coordinator, &LoginCoordinator::signInFailed);
        QSignalSpy established(&parts.coordinator, &LoginCoordinator::sessionEstablished);

        std::optional<bool> result;
        parts.coordinator.restoreSession([&](bool ok) { result = ok; });
        // With the server down the coordinator reports offline once and still opens the cache. It
        // stays busy until the test ends that fetch; without finish() the result would never come.
        if (situation == "down") {
            QTRY_COMPARE_WITH_TIMEOUT(parts.gateway.fetches, 1, 8000);
            QCOMPARE(parts.gateway.onlineCalls, QList<bool>{false});
            QVERIFY(parts.coordinator.isBusy());
            QVERIFY(parts.gateway.finish(true));
        }
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 8000);
        // False even for the server that is down and whose cache opened: the callback reports a
        // renewed session, not a usable cache, and sessionEstablished is not sent either.
        QCOMPARE(*result, false);
        QVERIFY(!parts.coordinator.isBusy());
        QVERIFY(!parts.store.signInState().inProgress);
        QCOMPARE(parts.gateway.fetches, fetches);
        QCOMPARE(parts.gateway.stops, stops);
        QCOMPARE(established.size(), 0);
        // A row without a message expects no signal at all, so a silent outcome must not send an
        // empty text.
        QCOMPARE(failed.size(), message.isEmpty() ? 0 : 1);
        QCOMPARE(parts.store.error(), message);
        QCOMPARE(!storedLoginCacheText().isEmpty(), sessionKept);
        QCOMPARE(!GlobalConfig::instance().refreshToken().isEmpty(), sessionKept);
        QVERIFY(m_log->entriesFor("Signed in").isEmpty());
    }

    // A server PC whose server port a program of another account holds:
    // the sign-in says so in plain words and is logged as failed, and the
    // renewal at start ends with the same words, keeps the stored session
    // for the clinic's own server and opens no cache. Neither reaches it.
    void programOfAnotherAccountOnTheServerPortGetsNoSignIn()
    {
        // The session comes from the real server, so it has to be stored before the role and the
        // server address change.
        const LoginSessionPayload stored = storeSessionOf("doc-coord", "doctor-pass");
        QVERIFY(!stored.refreshToken.isEmpty());
        const quint16 port = quint16(closedLoopbackPort());
        PortPoser poser(port);
        QVERIFY2(poser.start(), "runs as root only");
        AppSettings::instance().setComputerRole("server");
        LoginParts parts;
        // Set on the data source directly, because pointAtAddress() would save the role of a
        // client computer and this case needs the server role set above.
        parts.dataSource.setServerBaseUrl(QStringLiteral("localhost:%1").arg(port));
        const QString notice = localServerPortTakenNotice(platform::accountName(PortPoser::kAccount));
        QSignalSpy failed(&parts.coordinator, &LoginCoordinator::signInFailed);

        parts.coordinator.signIn("doc-coord", "doctor-pass");
        QTRY_COMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), notice);
        QCOMPARE(parts.store.error(), notice);
        QVERIFY(!parts.coordinator.isBusy());
        QCOMPARE(m_log->entriesFor("Failed to sign in"), QStringList{"doc-coord Failed to sign in Failed"});

        std::optional<bool> result;
        parts.coordinator.restoreSession([&](bool ok) { result = ok; });
        QTRY_VERIFY(result.has_value());
        AppSettings::instance().removeValue("user_computer_role");
        QCOMPARE(*result, false);
        // One signal from the sign-in and one from the renewal, both with the same notice.
        QCOMPARE(failed.size(), 2);
        QCOMPARE(parts.store.error(), notice);
        // In contrast to a server that is merely down, no cache is opened here, although the
        // stored session is kept in both cases.
        QCOMPARE(parts.gateway.fetches, 0);
        QVERIFY(!storedLoginCacheText().isEmpty());
        // An empty list shows that neither the password of the sign-in nor the refresh token of
        // the renewal was sent to the program on the port.
        QCOMPARE(poser.requests(), QStringList());
    }

    void renewalWhoseCacheCannotOpenEndsWithAMessage()
    {
        QVERIFY(!storeSessionOf("doc-coord", "doctor-pass").refreshToken.isEmpty());
        LoginParts parts;
        parts.pointAt(m_server.baseUrl());
        QSignalSpy failed(&parts.coordinator, &LoginCoordinator::signInFailed);
        std::optional<bool> result;
        parts.coordinator.restoreSession([&](bool ok) { result = ok; });
        QTRY_COMPARE(parts.gateway.fetches, 1);
        // The callback gets false and the user sees the same message as after a sign-in whose
        // cache fails; the renewed access token is dropped again.
        QVERIFY(parts.gateway.finish(false));
        QCOMPARE(result, std::optional<bool>(false));
        QVERIFY(!parts.coordinator.isBusy());
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toString(), LoginCoordinator::cacheUnavailableMessage());
        QVERIFY(GlobalConfig::instance().accessToken().isEmpty());
    }

    void signOutStopsSyncAndForgetsTheSession_data()
    {
        // Signing out does the same work in both rows; the flag decides only whether the user log
        // gets a line.
        QTest::addColumn<bool>("writeLog");
        QTest::newRow("sign-out command") << true;
        QTest::newRow("taken over") << false;
    }

    void signOutStopsSyncAndForgetsTheSession()
    {
        QFETCH(bool, writeLog);
        QVERIFY(!storeSessionOf("doc-coord", "doctor-pass").accessToken.isEmpty());
        LoginParts parts;
        QSignalSpy preferences(&parts.coordinator, &LoginCoordinator::preferencesChanged);
        // All effects are checked right after the call, so signing out on this computer must not
        // wait for an answer from a server.
        parts.coordinator.signOut(writeLog);
        QCOMPARE(parts.gateway.stops, 1);
        QVERIFY(GlobalConfig::instance().accessToken().isEmpty());
        QVERIFY(storedLoginCacheText().isEmpty());
        QCOMPARE(preferences.size(), 1);
        // The line still has to name "doc-coord", so the account must be known to the log before
        // the session is forgotten.
        QCOMPARE(m_log->entriesFor("Signed out"),
                 writeLog ? QStringList{"doc-coord Signed out Success"} : QStringList());
    }

    void changingTheServerConfigurationReloadsTheStore()
    {
        LoginParts parts;
        QSignalSpy settings(&parts.store, &LoginStore::serverSettingsChanged);
        QSignalSpy history(&parts.store, &LoginStore::historyAccountsChanged);
        parts.coordinator.changeServerConfiguration(ComputerRole::ClientComputer, "192.168.1.20", "8080");
        // Saving the same values again is not skipped: the store reloads and the log gets a line
        // each time, hence the counts of 2. The address itself is listed only once.
        parts.coordinator.changeServerConfiguration(ComputerRole::ClientComputer, "192.168.1.20", "8080");
        QCOMPARE(settings.size(), 2);
        QCOMPARE(history.size(), 2);
        QCOMPARE(parts.store.currentServerAddress(), QStringLiteral("192.168.1.20:8080"));
        // The saved address stands first. "localhost:1234" is there without the test adding it,
        // and init() had removed the stored list.
        QCOMPARE(parts.store.serverAddresses(), (QStringList{"192.168.1.20:8080", "localhost:1234"}));
        QCOMPARE(parts.store.computerRole(), ComputerRole::ClientComputer);
        QCOMPARE(RestBuilder::instance().baseUrl(), QStringLiteral("http://192.168.1.20:8080/"));
        QCOMPARE(m_log->entriesFor("Changed server configuration").size(), 2);

        LoginStore store;
        // Without use cases nothing can be saved, so the change is logged as failed instead of
        // using the null pointer.
        LoginCoordinator withoutUseCases(&store, nullptr, nullptr);
        withoutUseCases.changeServerConfiguration(ComputerRole::ServerComputer, "x", "1");
        QCOMPARE(m_log->entriesFor("Failed to change server configuration").size(), 1);
    }

    void useCasesWithoutDataSourceFailPlainly()
    {
        ServiceLoginUseCases useCases(nullptr);
        std::optional<LoginSessionResult> result;
        useCases.signIn("doc", "pw", [&](const LoginSessionResult& r) { result = r; });
        // No event loop runs in between, so the callback must have been called within signIn().
        // The getters have fallbacks as well: the client role, an empty list and an empty token.
        QVERIFY(result.has_value());
        QVERIFY(!result->success);
        QCOMPARE(result->errorMessage, QStringLiteral("Login data source unavailable"));
        QCOMPARE(result->errorCode, 0);
        QCOMPARE(useCases.computerRole(), ComputerRole::ClientComputer);
        QVERIFY(useCases.serverAddressList().isEmpty());
        QVERIFY(useCases.refreshToken().isEmpty());
    }
};

TESSARA_TEST_MAIN(TestLoginCoordinator)
#include "test_login_coordinator.moc"
