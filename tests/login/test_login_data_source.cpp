// The login data source against the real QuorServer process: sign-in and
// renewal, the protected session cache, the lists of the login window and
// the server configuration. A scripted loopback server stands in where a
// reply must be malformed or never come.
#include "LoginTestSupport.h"

#include "app/AppSettings.h"
#include "app/GlobalConfig.h"
#include "modules/login/LoginServiceDataSource.h"
#include "network/RestBuilder.h"
#include "network/ScriptedHttpServer.h"
#include "platform/UserDataProtection.h"
#include "quor_server/ServerClient.h"
#include "support/QuorServerProcess.h"
#include "support/TestMain.h"
#include "usbproxy/UsbProxyService.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>

#include <memory>

using namespace tessara::test;

namespace {

// Holds what one asynchronous request reported. The call count is kept next to the result so that
// a test can tell no answer (0) from one answer (1) and from a callback that ran twice (2).
struct Outcome
{
    int calls = 0;
    LoginSessionResult result;
};

// The callback holds its own share of the outcome. A reply that comes after the test function has
// returned, for example after a failed check, still writes to a live object.
LoginSessionCallback recordInto(const std::shared_ptr<Outcome>& outcome)
{
    return [outcome](const LoginSessionResult& result) {
        ++outcome->calls;
        outcome->result = result;
    };
}

// Builds a complete login reply whose user id may be any JSON type, so that a row can send a
// number, a text or an object. The refresh token is "refresh-1" in every reply built here.
QByteArray sessionData(const QJsonValue& id, const QString& accessToken, const QString& role = "doctor")
{
    QJsonObject user{{"account", "doc"}, {"email", "doc@clinic.test"}, {"firstName", "Ada"},
                     {"lastName", "Lovelace"}, {"role", role}, {"status", "active"}};
    user.insert("id", id);
    QJsonObject data{{"refreshToken", "refresh-1"}, {"user", user},
                     {"org", QJsonObject{{"orgUid", "org-7"}, {"orgName", "Clinic"}}}};
    // A null token leaves the key out, while an empty one is sent as an empty text. sessionData(5,
    // QString()) and sessionData(5, "") are therefore two different replies.
    if (!accessToken.isNull())
        data.insert("accessToken", accessToken);
    // Compact output has no spaces and QJsonObject writes its keys sorted, so the text starts with
    // "code":200 and a comma. The "no code" row cuts out exactly these characters.
    return QJsonDocument(QJsonObject{{"code", 200}, {"data", data}}).toJson(QJsonDocument::Compact);
}

QString protectedText(const QString& secret)
{
    return platform::UserDataProtection::instance().protect(secret);
}

}  // namespace

// The requests are asynchronous: a test starts one, gets an Outcome at once and lets QTRY_COMPARE
// run the event loop until the callback has counted. The result may be read only after that wait,
// as before it the Outcome still holds its defaults.
class TestLoginDataSource : public QObject
{
    Q_OBJECT

private:
    // One server process serves all test functions, so accounts created in it stay until
    // cleanupTestCase. Tests that need malformed or missing replies start a ScriptedHttpServer of
    // their own.
    QuorServerProcess m_server;

    // Returns before the reply has arrived. If the source drops the request because another is
    // pending, the count stays at 0 for good.
    std::shared_ptr<Outcome> signIn(LoginServiceDataSource& source, const QString& account, const QString& password)
    {
        auto outcome = std::make_shared<Outcome>();
        source.signIn(account, password, recordInto(outcome));
        return outcome;
    }

    // The address goes in as host and port without a scheme, the form
    // unreachableServerGivesATransportCode passes directly. It ends up as the base URL of the
    // RestBuilder singleton, so it is not private to this source.
    void pointAt(LoginServiceDataSource& source, const QString& baseUrl) { source.setServerBaseUrl(addressOf(baseUrl)); }

private slots:
    void initTestCase()
    {
        // A failed check here makes Qt Test skip the test functions, so none of them has to check
        // that the server runs.
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        // Both accounts have the same known password. A refusal in the rows below thus comes from
        // what the row names, a wrong password or the inactive status, and not from an absent
        // account.
        QVERIFY(createServerUser(m_server, "doc-refused", "doctor-pass") > 0);
        QVERIFY(createServerUser(m_server, "doc-disabled", "doctor-pass", "inactive") > 0);
    }
    void cleanupTestCase() { m_server.stop(); }
    // Qt Test calls this before each test function and again before each data row. The settings,
    // GlobalConfig and RestBuilder are shared by the whole process, and tests that compare
    // complete lists count on finding nothing from an earlier test.
    void init() { resetLoginState(); }

    // Follows one session through its whole life: the reply, saving it, the stored text, and
    // loading it into a new data source whose token the real server must accept.
    void signInStoresTheSessionWithProtectedTokens()
    {
        LoginServiceDataSource source;
        pointAt(source, m_server.baseUrl());
        QCOMPARE(RestBuilder::instance().baseUrl(), m_server.baseUrl());

        auto outcome = signIn(source, m_server.adminAccount(), m_server.adminPassword());
        QTRY_COMPARE(outcome->calls, 1);
        QVERIFY2(outcome->result.success, qPrintable(outcome->result.errorMessage));
        const LoginSessionPayload payload = outcome->result.value;
        QVERIFY(payload.user.uid >= 1);
        QCOMPARE(payload.user.account, m_server.adminAccount());
        QCOMPARE(payload.user.role, QStringLiteral("admin"));
        QVERIFY(payload.user.isAdmin);
        QVERIFY(!payload.accessToken.isEmpty());
        QVERIFY(!payload.refreshToken.isEmpty());
        // The account enters the history with the successful reply, before anything is saved to
        // the cache.
        QCOMPARE(source.historyAccounts(), QStringList{m_server.adminAccount()});
        // A reply alone does not make the session current.
        QVERIFY(GlobalConfig::instance().accessToken().isEmpty());

        // Saving is the step that makes the session current: it fills GlobalConfig, gives
        // RestBuilder the token for later requests and writes the cache.
        source.saveLoginCache(payload);
        QCOMPARE(GlobalConfig::instance().accessToken(), payload.accessToken);
        QCOMPARE(GlobalConfig::instance().refreshToken(), payload.refreshToken);
        QCOMPARE(GlobalConfig::instance().currentUserAccount().uid, payload.user.uid);
        QCOMPARE(RestBuilder::instance().token(), payload.accessToken);

        // The raw text is searched as well as the single fields, so a token left in the clear
        // under an unexpected key would be found too.
        const QString text = storedLoginCacheText();
        QVERIFY(!text.contains(payload.accessToken));
        QVERIFY(!text.contains(payload.refreshToken));
        const QJsonObject cache = storedLoginCache();
        QCOMPARE(cache.value("schemaVersion").toInt(), 2);
        QCOMPARE(cache.value("account").toString(), m_server.adminAccount());
        QCOMPARE(cache.value("role").toString(), QStringLiteral("admin"));
        QCOMPARE(cache.value("uid").toInt(), payload.user.uid);
        // No administrator flag is stored. On loading, isAdmin comes from the role text, so the
        // two cannot disagree in the cache.
        QVERIFY(!cache.contains("admin"));
        QVERIFY(platform::UserDataProtection::isProtectedValue(cache.value("accessToken").toString()));
        QVERIFY(platform::UserDataProtection::isProtectedValue(cache.value("refreshToken").toString()));
        QCOMPARE(cache.value("org").toObject().value("orgName").toString(), payload.orgName);

        // The next start: nothing in memory, the session comes from the cache
        // and the server accepts its token.
        GlobalConfig::instance().setAccessToken(QString());
        GlobalConfig::instance().setRefreshToken(QString());
        GlobalConfig::instance().setCurrentUserAccount(UserAccount());
        // RestBuilder keeps its own copy of the token. If it were not emptied here, the comparison
        // after loading would pass on the old copy even if loading set nothing.
        RestBuilder::instance().setToken(QString());
        // A second data source makes sure that nothing the first one holds in its own members can
        // help.
        LoginServiceDataSource nextStart;
        nextStart.loadLoginCache();
        QCOMPARE(GlobalConfig::instance().accessToken(), payload.accessToken);
        QCOMPARE(nextStart.refreshToken(), payload.refreshToken);
        QCOMPARE(GlobalConfig::instance().currentUserAccount().account, m_server.adminAccount());
        QVERIFY(GlobalConfig::instance().currentUserAccount().isAdmin);
        QCOMPARE(RestBuilder::instance().token(), payload.accessToken);
        // A separate client sends the loaded token. Code 200 shows that it came through
        // protection, storage and loading in a form the server still accepts.
        ServerClient check(m_server.baseUrl());
        check.setToken(RestBuilder::instance().token());
        QCOMPARE(check.get("api/v1/auth/session").code(), 200);
    }

    void signInSendsAccountPasswordAndDeviceType()
    {
        ScriptedHttpServer scripted;
        QVERIFY(scripted.listen());
        scripted.setHandler([](const RecordedRequest&) { return ScriptedReply::json(200, sessionData(9, "tok")); });
        LoginServiceDataSource source;
        pointAt(source, scripted.baseUrl());

        // The spaces around the account show that nothing is trimmed, and the umlaut and the quote
        // in the password show that UTF-8 and JSON escaping bring the text over unchanged.
        auto outcome = signIn(source, QStringLiteral(" Doc "), QStringLiteral("p ä\"ss"));
        QTRY_COMPARE(outcome->calls, 1);
        QCOMPARE(scripted.requests().size(), 1);
        const RecordedRequest& request = scripted.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path(), QStringLiteral("/api/v1/auth/login"));
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        // The whole object is compared, so an additional field in the request fails the test just
        // as a missing one does.
        QCOMPARE(body, (QJsonObject{{"account", " Doc "}, {"password", "p ä\"ss"}, {"deviceType", "pc"}}));
        QVERIFY(outcome->result.success);
        // The history keeps the account exactly as typed.
        QCOMPARE(source.historyAccounts(), QStringList{" Doc "});
    }

    void repliesWithoutUsableSessionFail_data()
    {
        // The HTTP status is 200 in every row. What makes the reply unusable is its body alone.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("code");
        const QByteArray valid = sessionData(5, "tok");
        QByteArray noCode = valid;
        noCode.replace("\"code\":200,", "");
        // Code 0 marks a reply that was received but holds no usable session. A code the server
        // itself gives, such as 50001, is passed on unchanged.
        QTest::newRow("no code") << 200 << noCode << 0;
        QTest::newRow("not an object") << 200 << QByteArray("[1,2,3]") << 0;
        QTest::newRow("code 50001") << 200 << QByteArray(R"({"code":50001,"message":"boom"})") << 50001;
        QTest::newRow("no access token") << 200 << sessionData(5, QString()) << 0;
        QTest::newRow("empty access token") << 200 << sessionData(5, "") << 0;
        QTest::newRow("user id 0") << 200 << sessionData(0, "tok") << 0;
        QTest::newRow("negative user id") << 200 << sessionData(-4, "tok") << 0;
        // An object cannot be read as an id and becomes 0, so this row fails by the same rule as
        // "user id 0".
        QTest::newRow("user id object") << 200 << sessionData(QJsonObject{{"v", 5}}, "tok") << 0;
        QTest::newRow("no data") << 200 << QByteArray(R"({"code":200})") << 0;
    }

    void repliesWithoutUsableSessionFail()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, code);
        ScriptedHttpServer scripted;
        QVERIFY(scripted.listen());
        // The handler refers to status and body by reference. Both are declared before the server
        // and so outlive it.
        scripted.setHandler([&](const RecordedRequest&) { return ScriptedReply::json(status, body); });
        LoginServiceDataSource source;
        pointAt(source, scripted.baseUrl());

        auto outcome = signIn(source, "doc", "pw");
        QTRY_COMPARE(outcome->calls, 1);
        QVERIFY(!outcome->result.success);
        QCOMPARE(outcome->result.errorCode, code);
        QVERIFY(outcome->result.value.accessToken.isEmpty());
        // A failed sign-in must not leave its account in the history.
        QVERIFY(source.historyAccounts().isEmpty());

        // Renewal reads replies by the same rules.
        auto renewal = std::make_shared<Outcome>();
        // The renewal may start only now that the sign-in has been answered, because a source
        // drops a second request while one is pending.
        source.refreshSession("refresh-1", recordInto(renewal));
        QTRY_COMPARE(renewal->calls, 1);
        QVERIFY(!renewal->result.success);
        QCOMPARE(renewal->result.errorCode, code);
        // Gives the event loop time to deliver a second callback for the sign-in. Without the wait
        // the count would be compared before such a callback could run.
        QTest::qWait(50);
        QCOMPARE(outcome->calls, 1);
    }

    void userFieldsAreParsed_data()
    {
        // The id stays a QJsonValue up to the reply text, because the rows differ in its JSON
        // type: 42 and "42" must both give uid 42.
        QTest::addColumn<QJsonValue>("id");
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("uid");
        QTest::addColumn<bool>("admin");
        QTest::newRow("number") << QJsonValue(42) << "doctor" << 42 << false;
        QTest::newRow("numeric text") << QJsonValue("42") << "doctor" << 42 << false;
        // Ids that are no number give 0, the value that means no user. The parser reports no error
        // for them; turning uid 0 into a failure is left to the sign-in.
        QTest::newRow("object") << QJsonValue(QJsonObject{{"id", 42}}) << "doctor" << 0 << false;
        QTest::newRow("other text") << QJsonValue("forty-two") << "doctor" << 0 << false;
        // The id is 2^32 + 42, which does not fit into an int. The uid keeps the low 32 bits:
        // 4294967338 - 4294967296 = 42.
        QTest::newRow("low 32 bits") << QJsonValue(qint64(4294967296LL + 42)) << "doctor" << 42 << false;
        QTest::newRow("admin") << QJsonValue(7) << "admin" << 7 << true;
        // The role is compared with case, so "Admin" gives no administrator rights, while the role
        // text itself is kept as sent.
        QTest::newRow("Admin is not admin") << QJsonValue(7) << "Admin" << 7 << false;
    }

    void userFieldsAreParsed()
    {
        QFETCH(QJsonValue, id);
        QFETCH(QString, role);
        QFETCH(int, uid);
        QFETCH(bool, admin);
        // The reply goes through its JSON text and back, so the parser sees the values as they
        // come from the network. It is a static function and needs neither a server nor a data
        // source.
        const QJsonObject data = QJsonDocument::fromJson(sessionData(id, "tok", role)).object().value("data").toObject();
        const LoginSessionPayload payload = LoginServiceDataSource::parseLoginSessionPayload(data);
        QCOMPARE(payload.user.uid, uid);
        QCOMPARE(payload.user.isAdmin, admin);
        QCOMPARE(payload.user.role, role);
        QCOMPARE(payload.user.account, QStringLiteral("doc"));
        QCOMPARE(payload.user.email, QStringLiteral("doc@clinic.test"));
        QCOMPARE(payload.refreshToken, QStringLiteral("refresh-1"));
        QCOMPARE(payload.orgUid, QStringLiteral("org-7"));
        QCOMPARE(payload.orgName, QStringLiteral("Clinic"));
    }

    // The parser test calls the parser alone. This one shows that the check for a valid user id in
    // the sign-in also accepts an id sent as text.
    void numericTextIdSignsIn()
    {
        ScriptedHttpServer scripted;
        QVERIFY(scripted.listen());
        scripted.setHandler([](const RecordedRequest&) { return ScriptedReply::json(200, sessionData("42", "tok")); });
        LoginServiceDataSource source;
        pointAt(source, scripted.baseUrl());
        auto outcome = signIn(source, "doc", "pw");
        QTRY_COMPARE(outcome->calls, 1);
        QVERIFY(outcome->result.success);
        QCOMPARE(outcome->result.value.user.uid, 42);
    }

    // The server gives each reason for a refusal its own code, and the data source must hand it on
    // unchanged instead of a general failure.
    void refusedSignInsCarryTheServerCode_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("code");
        QTest::newRow("unknown account") << "nobody-here" << "whatever" << 40101;
        QTest::newRow("wrong password") << "doc-refused" << "not-the-password" << 40102;
        // The password is the right one here, so the refusal can come only from the account's
        // status.
        QTest::newRow("disabled account") << "doc-disabled" << "doctor-pass" << 40301;
    }

    void refusedSignInsCarryTheServerCode()
    {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(int, code);
        LoginServiceDataSource source;
        pointAt(source, m_server.baseUrl());
        auto outcome = signIn(source, account, password);
        QTRY_COMPARE(outcome->calls, 1);
        QVERIFY(!outcome->result.success);
        QCOMPARE(outcome->result.errorCode, code);
        QVERIFY(source.historyAccounts().isEmpty());
    }

    void unreachableServerGivesATransportCode()
    {
        LoginServiceDataSource source;
        // Nothing listens on this port, so no HTTP reply exists from which a code could be taken.
        source.setServerBaseUrl(QStringLiteral("127.0.0.1:%1").arg(closedLoopbackPort()));
        auto outcome = signIn(source, "doc", "pw");
        QTRY_COMPARE_WITH_TIMEOUT(outcome->calls, 1, 10000);
        QVERIFY(!outcome->result.success);
        // Codes 1 to 7 stand for failures of the transport. The range keeps them apart from 0, an
        // unusable reply, and from the server's own codes such as 401 or 40101. Which of them
        // comes depends on how the connection fails.
        QVERIFY2(outcome->result.errorCode >= 1 && outcome->result.errorCode <= 7,
                 qPrintable(QString::number(outcome->result.errorCode)));
    }

    void refreshRenewsTheSessionWithoutTouchingHistory()
    {
        LoginServiceDataSource source;
        pointAt(source, m_server.baseUrl());
        auto first = signIn(source, m_server.adminAccount(), m_server.adminPassword());
        QTRY_COMPARE(first->calls, 1);
        QVERIFY(first->result.success);
        // The sign-in has just added the account. It is removed so that the empty history further
        // down proves that the renewal adds nothing.
        AppSettings::instance().removeValue("user_history_accounts");

        auto renewal = std::make_shared<Outcome>();
        source.refreshSession(first->result.value.refreshToken, recordInto(renewal));
        QTRY_COMPARE(renewal->calls, 1);
        QVERIFY(renewal->result.success);
        QCOMPARE(renewal->result.value.user.uid, first->result.value.user.uid);
        QVERIFY(!renewal->result.value.accessToken.isEmpty());
        // Each renewal hands out a new refresh token. A caller must store the one from the reply,
        // as the old one cannot be used again.
        QVERIFY(renewal->result.value.refreshToken != first->result.value.refreshToken);
        QVERIFY(source.historyAccounts().isEmpty());

        // The used refresh token is refused from now on.
        auto again = std::make_shared<Outcome>();
        source.refreshSession(first->result.value.refreshToken, recordInto(again));
        QTRY_COMPARE(again->calls, 1);
        QVERIFY(!again->result.success);
        QCOMPARE(again->result.errorCode, 401);
    }

    // A data source carries one request at a time. The second is not queued and its callback is
    // never called, not even with a failure, so a caller must check hasPendingRequest instead of
    // waiting for an answer.
    void secondRequestWhilePendingIsDroppedAndRefreshTimesOut()
    {
        ScriptedHttpServer scripted;
        QVERIFY(scripted.listen());
        scripted.setHandler([](const RecordedRequest&) {
            ScriptedReply reply;
            // The server takes the request but sends not even a header, so only the client's own
            // time-out can end it.
            reply.mode = ScriptedReply::StallBeforeHeaders;
            return reply;
        });
        LoginServiceDataSource source;
        pointAt(source, scripted.baseUrl());

        QElapsedTimer timer;
        // The clock starts before the request, so the measured time can be slightly longer than
        // the time-out but not shorter.
        timer.start();
        auto renewal = std::make_shared<Outcome>();
        source.refreshSession("refresh-1", recordInto(renewal));
        // The request counts as pending as soon as refreshSession returns, before the event loop
        // has run. The sign-in in the next line depends on this.
        QVERIFY(source.hasPendingRequest());
        auto dropped = signIn(source, "doc", "pw");
        QTRY_COMPARE(scripted.requests().size(), 1);
        QCOMPARE(scripted.requests().first().path(), QStringLiteral("/api/v1/auth/refresh"));

        // The wait of 8000 ms is longer than the accepted maximum of 7000 ms, so a slightly late
        // time-out is reported with its measured value rather than as a missing callback.
        QTRY_COMPARE_WITH_TIMEOUT(renewal->calls, 1, 8000);
        const qint64 elapsed = timer.elapsed();
        // The lower limit rules out an immediate failure that only looks like a time-out. The
        // upper one stays well below RestBuilder's default of 10000 ms and so shows that the
        // renewal uses a shorter limit of its own.
        QVERIFY2(elapsed >= 2800 && elapsed < 7000, qPrintable(QString::number(elapsed)));
        QVERIFY(!renewal->result.success);
        QVERIFY2(renewal->result.errorCode >= 1 && renewal->result.errorCode <= 7,
                 qPrintable(QString::number(renewal->result.errorCode)));
        QVERIFY(!source.hasPendingRequest());
        // Leaves time for a late callback or a delayed second request. Both counts below would
        // otherwise be read too early to mean anything.
        QTest::qWait(100);
        QCOMPARE(dropped->calls, 0);
        QCOMPARE(scripted.requests().size(), 1);
        // The builder's own time-out is left as it was.
        QCOMPARE(RestBuilder::instance().defaultTimeout(), 10000);
    }

    void outdatedOrBrokenCachesAreCleared_data()
    {
        QTest::addColumn<QString>("text");
        const QString token = protectedText("access-1");
        const QString refresh = protectedText("refresh-1");
        // Builds a cache that is complete and usable apart from what the row changes, so that
        // clearing it can be put down to that one change. An undefined version leaves the key out.
        auto cacheWith = [&](const QJsonValue& version, const QString& access) {
            QJsonObject cache{{"account", "doc"}, {"uid", 5}, {"role", "doctor"},
                              {"accessToken", access}, {"refreshToken", refresh}};
            if (!version.isUndefined())
                cache.insert("schemaVersion", version);
            return QString::fromUtf8(QJsonDocument(cache).toJson(QJsonDocument::Compact));
        };
        QTest::newRow("schema 1") << cacheWith(1, token);
        // The version must be a JSON number. The text "2" does not count as version 2.
        QTest::newRow("schema as text") << cacheWith(QStringLiteral("2"), token);
        QTest::newRow("no schema") << cacheWith(QJsonValue(QJsonValue::Undefined), token);
        QTest::newRow("schema 2.5") << cacheWith(1.5, token);
        QTest::newRow("not JSON") << QStringLiteral("{account: doc");
        QTest::newRow("JSON array") << QStringLiteral("[2]");
        QString changed = token;
        // Replaces the last character but one and always by a different one: an "A" becomes "B",
        // anything else becomes "A". The length stays the same. Unprotected tokens are accepted on
        // loading, so this row also shows that a damaged protected value is not taken for a plain
        // token.
        changed[changed.size() - 2] = changed[changed.size() - 2] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        QTest::newRow("changed token") << cacheWith(2, changed);
    }

    void outdatedOrBrokenCachesAreCleared()
    {
        QFETCH(QString, text);
        // A session already held in memory goes with the cache.
        UserAccount held;
        held.account = "held";
        held.uid = 3;
        GlobalConfig::instance().setCurrentUserAccount(held);
        // The token is set in GlobalConfig and in RestBuilder, as a current session has it in
        // both. Clearing just one would leave requests going out with a session the program no
        // longer knows.
        GlobalConfig::instance().setAccessToken("held-access");
        GlobalConfig::instance().setRefreshToken("held-refresh");
        RestBuilder::instance().setToken("held-access");
        AppSettings::instance().setValue("user_login_cache", text);

        LoginServiceDataSource source;
        source.loadLoginCache();
        // The setting must be gone altogether. An empty text would still be a valid value.
        QVERIFY(!AppSettings::instance().value("user_login_cache").isValid());
        QCOMPARE(GlobalConfig::instance().currentUserAccount().uid, 0);
        QVERIFY(GlobalConfig::instance().currentUserAccount().account.isEmpty());
        QVERIFY(GlobalConfig::instance().accessToken().isEmpty());
        QVERIFY(source.refreshToken().isEmpty());
        QVERIFY(RestBuilder::instance().token().isEmpty());
    }

    // Version 2 is the lowest version accepted, not the only one: a cache of version 3 is loaded
    // and left as it is. Saving writes version 2, so the 3 still found at the end shows that
    // nothing was rewritten.
    void newerSchemaIsLoaded()
    {
        const QJsonObject cache{{"schemaVersion", 3},
                                {"account", "doc"},
                                {"email", "doc@clinic.test"},
                                {"firstName", "Ada"},
                                {"lastName", "Lovelace"},
                                {"role", "admin"},
                                {"uid", 12},
                                {"accessToken", protectedText("access-3")},
                                {"refreshToken", protectedText("refresh-3")},
                                {"org", QJsonObject{{"orgUid", "o"}, {"orgName", "Clinic"}}}};
        AppSettings::instance().setValue("user_login_cache",
                                         QString::fromUtf8(QJsonDocument(cache).toJson(QJsonDocument::Compact)));
        LoginServiceDataSource source;
        source.loadLoginCache();
        const UserAccount user = GlobalConfig::instance().currentUserAccount();
        QCOMPARE(user.uid, 12);
        QCOMPARE(user.account, QStringLiteral("doc"));
        QCOMPARE(user.lastName, QStringLiteral("Lovelace"));
        // The cache holds no flag for this, so it can come only from the role "admin".
        QVERIFY(user.isAdmin);
        QCOMPARE(GlobalConfig::instance().accessToken(), QStringLiteral("access-3"));
        QCOMPARE(source.refreshToken(), QStringLiteral("refresh-3"));
        QCOMPARE(GlobalConfig::instance().orgName(), QStringLiteral("Clinic"));
        QCOMPARE(RestBuilder::instance().token(), QStringLiteral("access-3"));
        // Loading does not rewrite a protected cache.
        QCOMPARE(storedLoginCache().value("schemaVersion").toInt(), 3);
    }

    // A cache with unprotected tokens still signs the user in, but loading it replaces the stored
    // text at once with a protected one. The tokens must keep their values through this.
    void plainTokensAreAcceptedOnceAndSavedProtected()
    {
        const QJsonObject cache{{"schemaVersion", 2},        {"account", "doc"},
                                {"role", "doctor"},          {"uid", 8},
                                {"accessToken", "plain-access-token"}, {"refreshToken", "plain-refresh-token"}};
        AppSettings::instance().setValue("user_login_cache",
                                         QString::fromUtf8(QJsonDocument(cache).toJson(QJsonDocument::Compact)));
        LoginServiceDataSource source;
        source.loadLoginCache();
        QCOMPARE(GlobalConfig::instance().accessToken(), QStringLiteral("plain-access-token"));
        QCOMPARE(source.refreshToken(), QStringLiteral("plain-refresh-token"));
        QCOMPARE(GlobalConfig::instance().currentUserAccount().uid, 8);

        // Nothing has been saved by the test itself since the plain text was stored, so the
        // protected form found here was written by loadLoginCache.
        const QString text = storedLoginCacheText();
        QVERIFY(!text.contains("plain-access-token"));
        QVERIFY(!text.contains("plain-refresh-token"));
        QVERIFY(platform::UserDataProtection::isProtectedValue(storedLoginCache().value("refreshToken").toString()));

        // Empties the copy in memory, so that the next data source has to get the token from the
        // rewritten cache.
        GlobalConfig::instance().setRefreshToken(QString());
        LoginServiceDataSource nextStart;
        nextStart.loadLoginCache();
        QCOMPARE(nextStart.refreshToken(), QStringLiteral("plain-refresh-token"));
    }

    void clearSessionForgetsEverything()
    {
        LoginServiceDataSource source;
        LoginSessionPayload payload;
        payload.user.account = "doc";
        payload.user.uid = 4;
        payload.accessToken = "a";
        payload.refreshToken = "r";
        payload.orgUid = "o";
        payload.orgName = "n";
        source.saveLoginCache(payload);
        // Without this check the ones after clearSession would also pass if saving had stored
        // nothing.
        QVERIFY(!storedLoginCacheText().isEmpty());

        source.clearSession();
        QVERIFY(!AppSettings::instance().value("user_login_cache").isValid());
        QCOMPARE(GlobalConfig::instance().currentUserAccount().uid, 0);
        QVERIFY(GlobalConfig::instance().accessToken().isEmpty());
        QVERIFY(GlobalConfig::instance().refreshToken().isEmpty());
        QVERIFY(GlobalConfig::instance().orgUid().isEmpty());
        QVERIFY(GlobalConfig::instance().orgName().isEmpty());
        QVERIFY(RestBuilder::instance().token().isEmpty());
    }

    // Accounts are compared with case, so "Doc" and "doc" are two entries. Adding one that is
    // already listed moves it: from doc, Doc the second "Doc" gives Doc, doc and not three
    // entries.
    void historyKeepsCaseAndMovesToFront()
    {
        LoginServiceDataSource source;
        source.addHistoryAccount("Doc");
        source.addHistoryAccount("doc");
        QCOMPARE(source.historyAccounts(), (QStringList{"doc", "Doc"}));
        source.addHistoryAccount("Doc");
        QCOMPARE(source.historyAccounts(), (QStringList{"Doc", "doc"}));
    }

    void serverConfigurationIsStoredAndApplied_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QStringList>("addresses");
        // The two URLs differ in their end: the base URL of RestBuilder has a closing slash, the
        // one given to the USB proxy has none.
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<QString>("proxyUrl");
        QTest::newRow("server role uses localhost")
            << int(ComputerRole::ServerComputer) << "10.0.0.5" << "1234" << QStringList{"localhost:1234"}
            << "http://localhost:1234/" << "http://localhost:1234";
        // The list also offers localhost:1234, which this row does not save, behind the saved
        // address. In the row above both are the same and appear once.
        QTest::newRow("client trimmed")
            << int(ComputerRole::ClientComputer) << "  192.168.1.20 " << "8080"
            << QStringList{"192.168.1.20:8080", "localhost:1234"} << "http://192.168.1.20:8080/"
            << "http://192.168.1.20:8080";
        QTest::newRow("port as given")
            << int(ComputerRole::ClientComputer) << "10.1.1.1" << " 80" << QStringList{"10.1.1.1: 80", "localhost:1234"}
            << "http://10.1.1.1: 80/" << "http://10.1.1.1: 80";
    }

    void serverConfigurationIsStoredAndApplied()
    {
        QFETCH(int, role);
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(QStringList, addresses);
        QFETCH(QString, baseUrl);
        QFETCH(QString, proxyUrl);
        LoginServiceDataSource source;
        // Saved twice: one entry, at the front.
        source.saveServerConfiguration(ComputerRole(role), address, port);
        source.saveServerConfiguration(ComputerRole(role), address, port);
        QCOMPARE(source.serverAddressList(), addresses);
        // The first entry of the list is the current address, which is why saving has to put its
        // entry at the front.
        QCOMPARE(source.currentServerAddress(), addresses.first());
        QCOMPARE(int(source.computerRole()), role);
        // The role is stored as text, the same text that computerRole reads back, and not as the
        // number of the enum.
        QCOMPARE(AppSettings::instance().value("user_computer_role").toString(),
                 computerRoleText(ComputerRole(role)));
        QCOMPARE(RestBuilder::instance().baseUrl(), baseUrl);
        QCOMPARE(UsbProxyService::instance().serverUrl(), proxyUrl);
    }

    // Only the exact text "server" makes this PC the server. Any other text, even "Server" with a
    // capital, falls back to the client role.
    void computerRoleReadsOnlyServerAsServer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("role");
        QTest::newRow("server") << "server" << int(ComputerRole::ServerComputer);
        QTest::newRow("client") << "client" << int(ComputerRole::ClientComputer);
        QTest::newRow("Server") << "Server" << int(ComputerRole::ClientComputer);
        QTest::newRow("other") << "workstation" << int(ComputerRole::ClientComputer);
    }

    void computerRoleReadsOnlyServerAsServer()
    {
        QFETCH(QString, text);
        QFETCH(int, role);
        // The text is written directly into the settings, because saving through the data source
        // could store only the texts it knows itself.
        AppSettings::instance().setValue("user_computer_role", text);
        LoginServiceDataSource source;
        QCOMPARE(int(source.computerRole()), role);
    }
};

// The test class is declared in this source file, so the output of moc has to be included after
// it. Without it the functions that Q_OBJECT declares would have no definition.
TESSARA_TEST_MAIN(TestLoginDataSource)
#include "test_login_data_source.moc"
