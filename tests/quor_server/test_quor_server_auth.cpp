// Sign-in, tokens, sessions per device type, user administration and the
// data version of the real QuorServer process.
#include "ServerClient.h"
#include "support/QuorServerProcess.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QUuid>

using tessara::test::QuorServerProcess;

// One server process serves the whole class, and Qt Test runs the slots in the order they are
// declared. Accounts and settings made by one test therefore stay for the later ones, which is why
// the tests use account names of their own. HttpResult carries two numbers: status is the HTTP
// status, code() the "code" field of the JSON body, which can be finer, as in 401 with 40102.
class TestQuorServerAuth : public QObject
{
    Q_OBJECT

private:
    QuorServerProcess m_server;

    // A new sign-in with the same device type ends the earlier session, so a client from here
    // stops working at the next admin() call, including the one inside createUser(). Create the
    // users first, then take the client. The type "admin-tools" keeps these sessions apart from
    // the "pc" ones. A failed sign-in is just logged; the caller's first check then fails for want
    // of a token.
    ServerClient admin()
    {
        ServerClient client(m_server.baseUrl());
        const HttpResult result = client.signIn(m_server.adminAccount(), m_server.adminPassword(), "admin-tools");
        if (result.code() != 200)
            qWarning() << "admin sign-in failed" << result.body;
        return client;
    }

    // Gives 0 when the server does not answer 201, so callers test for an id above 0. An account
    // name that is taken is refused with 409 and gives 0 too: a name can be used for one creation
    // per server run.
    qint64 createUser(const QString& account, const QString& password, const QString& role)
    {
        ServerClient client = admin();
        const HttpResult created = client.post("api/v1/admin/users", {{"account", account},
                                                                      {"firstName", "First"},
                                                                      {"lastName", "Last"},
                                                                      {"password", password},
                                                                      {"role", role},
                                                                      {"status", "active"}});
        return created.code() == 201 ? created.id() : 0;
    }

private slots:
    // When this check fails, Qt Test skips the test functions, so they need not ask whether the
    // server is up.
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    }

    void healthAnswersWithoutToken()
    {
        // This client never signs in, so the request carries no Authorization header.
        ServerClient client(m_server.baseUrl());
        const HttpResult health = client.get("api/v1/system/health");
        QCOMPARE(health.status, 200);
        QCOMPARE(health.code(), 200);
        QCOMPARE(health.data().value("status").toString(), QString("healthy"));
    }

    void signInGivesTokensUserAndOrganisation()
    {
        ServerClient client(m_server.baseUrl());
        // No device type is given, so the default "pc" is sent; the session answer below must name
        // the same one.
        const HttpResult result = client.signIn(m_server.adminAccount(), m_server.adminPassword());
        QCOMPARE(result.status, 200);
        QCOMPARE(result.code(), 200);
        const QJsonObject data = result.data();
        QVERIFY(!data.value("accessToken").toString().isEmpty());
        QVERIFY(!data.value("refreshToken").toString().isEmpty());
        QVERIFY(data.value("accessToken") != data.value("refreshToken"));
        const QJsonObject user = data.value("user").toObject();
        QCOMPARE(user.value("account").toString(), m_server.adminAccount());
        QCOMPARE(user.value("role").toString(), QString("admin"));
        QVERIFY(user.value("id").toInteger() >= 1);
        QVERIFY(!data.value("org").toObject().value("orgUid").toString().isEmpty());
        QVERIFY(data.value("org").toObject().contains("orgName"));

        // signIn() has stored the access token, so this call shows that the server accepts the
        // token it has just issued.
        const HttpResult session = client.get("api/v1/auth/session");
        QCOMPARE(session.code(), 200);
        QCOMPARE(session.data().value("deviceType").toString(), QString("pc"));
    }

    // One organisation id in every answer: the education token names the
    // clinic as the sign-in does. Without a catalog folder the catalog is
    // still not offered (the client then asks the cloud).
    void educationTokenNamesTheSignInOrganisation()
    {
        // The secret is set before the start, so this test runs a process of its own and leaves
        // the shared one alone.
        QuorServerProcess server;
        server.setConfigValue("edu", "secret", "shared-with-the-cloud");
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        ServerClient client(server.baseUrl());
        const HttpResult signedIn = client.signIn(server.adminAccount(), server.adminPassword());
        const QString orgUid = signedIn.data().value("org").toObject().value("orgUid").toString();
        QVERIFY(!orgUid.isEmpty());
        const HttpResult token = client.get("api/v1/org/edu-token");
        QCOMPARE(token.code(), 200);
        QCOMPARE(token.data().value("orgUid").toString(), orgUid);
        // The token has to begin with the organisation id and a dot: for an id "abc" it starts
        // with "abc.".
        QVERIFY(token.data().value("token").toString().startsWith(orgUid + "."));
        QCOMPARE(client.get("api/v1/org/edu-catalog").status, 404);
        server.stop();
    }

    // Each row pairs a raw body with the HTTP status and the body code it must give. Wrong
    // credentials share status 401 and differ in the code, 40101 for an unknown account and 40102
    // for a wrong password; requests that are not well formed get 400 in both.
    void signInRefusals_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("code");
        QTest::newRow("unknown account") << QByteArray(R"({"account":"nobody","password":"whatever","deviceType":"pc"})")
                                         << 401 << 40101;
        // Relies on the built-in administrator being called "Admin"; under another name this row
        // would get 40101 like the one above.
        QTest::newRow("wrong password") << QByteArray(R"({"account":"Admin","password":"wrong-one","deviceType":"pc"})")
                                        << 401 << 40102;
        QTest::newRow("missing password") << QByteArray(R"({"account":"Admin","deviceType":"pc"})") << 400 << 400;
        QTest::newRow("account not a string") << QByteArray(R"({"account":42,"password":"x"})") << 400 << 400;
        QTest::newRow("malformed json") << QByteArray(R"({"account":"Admin",)") << 400 << 400;
        QTest::newRow("array body") << QByteArray(R"(["Admin"])") << 400 << 400;
        QTest::newRow("empty body") << QByteArray() << 400 << 400;
        QTest::newRow("bad device type") << QByteArray(R"({"account":"Admin","password":"x","deviceType":"a b"})")
                                         << 400 << 400;
    }

    void signInRefusals()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(int, code);
        ServerClient client(m_server.baseUrl());
        // Uses send() because post() can only produce a valid JSON object, while several rows need
        // broken JSON, an array or no body at all.
        const HttpResult result = client.send("POST", "api/v1/auth/login", body);
        QCOMPARE(result.status, status);
        QCOMPARE(result.code(), code);
        QVERIFY(!result.messageEn().isEmpty());
        QVERIFY(!result.data().contains("accessToken"));
    }

    // Follows one account through deactivation: a session is opened while it is active, the status
    // is changed, and then a new sign-in, the old session and a later edit are checked against the
    // new status.
    void inactiveAccountIsRefused()
    {
        const qint64 id = createUser("doc-inactive", "doctor-pass", "doctor");
        QVERIFY(id > 0);
        ServerClient doctor(m_server.baseUrl());
        // This session has to exist before the account is deactivated; it is the one tried again
        // after the refusal below.
        QCOMPARE(doctor.signIn("doc-inactive", "doctor-pass").code(), 200);

        ServerClient client = admin();
        const QString path = QString("api/v1/admin/users/%1").arg(id);
        // Leaves out the password and the status. The edits below are accepted without a password,
        // and each adds the one field it is about.
        const QJsonObject body{{"account", "doc-inactive"}, {"firstName", "First"}, {"lastName", "Last"},
                               {"role", "doctor"}};
        // Only the two words the clients read are statuses.
        QJsonObject unknown = body;
        unknown.insert("status", "disabled");
        QCOMPARE(client.put(path, unknown).code(), 400);

        QJsonObject inactive = body;
        inactive.insert("status", "inactive");
        const HttpResult deactivated = client.put(path, inactive);
        QCOMPARE(deactivated.code(), 200);
        QCOMPARE(deactivated.data().value("status").toString(), QString("inactive"));
        // The change is read back through the list as well, so the answer to the edit is not the
        // sole evidence that it was stored. The keyword is the full account name, which gives
        // exactly one row.
        const QJsonArray listed = client.get("api/v1/admin/users?page=1&limit=10&keyword=doc-inactive").items();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().toObject().value("status").toString(), QString("inactive"));

        ServerClient again(m_server.baseUrl());
        // The password is right, so the refusal comes from the status: 403 with 40301, not the 401
        // of wrong credentials.
        const HttpResult refused = again.signIn("doc-inactive", "doctor-pass");
        QCOMPARE(refused.status, 403);
        QCOMPARE(refused.code(), 40301);
        // The session opened before is no longer served either.
        const HttpResult old = doctor.get("api/v1/patients");
        // Either answer will do: the session may have been ended (401), or it may be refused
        // because of its account (40301).
        QVERIFY(old.code() == 401 || old.code() == 40301);

        // An edit that does not name the status keeps it.
        QJsonObject renamed = body;
        renamed.insert("firstName", "Renamed");
        const HttpResult edited = client.put(path, renamed);
        QCOMPARE(edited.code(), 200);
        QCOMPARE(edited.data().value("status").toString(), QString("inactive"));
        // Reading "inactive" in the answer is not enough; the sign-in must still be refused after
        // the edit. The client can be used again because its first attempt stored no token.
        QCOMPARE(again.signIn("doc-inactive", "doctor-pass").code(), 40301);
    }

    // The rows hold the complete header value. The empty one stands for sending no header, which
    // the test handles by leaving the list empty.
    void tokenIsCheckedOnEveryCall_data()
    {
        QTest::addColumn<QByteArray>("authorization");
        QTest::newRow("no header") << QByteArray();
        QTest::newRow("unknown token") << QByteArray("Bearer not-a-token");
        QTest::newRow("basic scheme") << QByteArray("Basic QWRtaW46eA==");
        QTest::newRow("bearer without token") << QByteArray("Bearer ");
    }

    // Runs ten read paths and one write for each row, so a route that forgets the token check
    // shows up here. A new route that needs a token should be added to the list.
    void tokenIsCheckedOnEveryCall()
    {
        QFETCH(QByteArray, authorization);
        // The storage path names a missing file and must still give 401, not 404: the token is
        // judged before the file is looked up.
        const QStringList paths = {"api/v1/patients", "api/v1/system/version", "api/v1/system/data-version",
                                   "api/v1/auth/session", "api/v1/users/profile", "api/v1/templates",
                                   "api/v1/system/hospital-info", "api/v1/favorites", "api/v1/exams/ids",
                                   "storage/2024/01/missing.jpg"};
        ServerClient client(m_server.baseUrl());
        // The header is passed with the call, not through setToken(), which would put "Bearer "
        // before the value and could not send the basic scheme.
        ServerClient::Headers headers;
        if (!authorization.isEmpty())
            headers.append({"Authorization", authorization});
        for (const QString& path : paths) {
            const HttpResult result = client.get(path, headers);
            // The code must be the plain 401, not 40101 or 40103, which stand for a failed sign-in
            // and a replaced session. The message names the path, as a row covers many.
            QVERIFY2(result.status == 401 && result.code() == 401, qPrintable(path + ": " + result.body));
        }
        // Carries a JSON body, so that the missing or bad token is what gets this call refused.
        const HttpResult write = client.send("POST", "api/v1/patients", R"({"externalId":"X"})", "application/json", headers);
        QCOMPARE(write.code(), 401);
    }

    // An account holds one session per device type. The order here is pc, phone, pc: the phone
    // sign-in must leave the first pc session alone, and the second pc sign-in must end it.
    void secondSignInOfSameDeviceTypeReplacesSession()
    {
        QVERIFY(createUser("doc-twice", "doctor-pass", "doctor") > 0);
        ServerClient first(m_server.baseUrl());
        const HttpResult firstSignIn = first.signIn("doc-twice", "doctor-pass", "pc");
        QCOMPARE(firstSignIn.code(), 200);
        // Kept by hand, because the client stores the access token alone and the renewal below
        // needs this one.
        const QString firstRefresh = firstSignIn.data().value("refreshToken").toString();
        ServerClient phone(m_server.baseUrl());
        QCOMPARE(phone.signIn("doc-twice", "doctor-pass", "phone").code(), 200);
        // Shows that the first pc session outlived the phone sign-in, so its end below can come
        // only from the second pc sign-in.
        QCOMPARE(first.get("api/v1/auth/session").code(), 200);

        ServerClient second(m_server.baseUrl());
        QCOMPARE(second.signIn("doc-twice", "doctor-pass", "pc").code(), 200);

        // The replaced pc session hears why on every call and on renewal.
        for (const QString& path : {QString("api/v1/auth/session"), QString("api/v1/patients")}) {
            const HttpResult replaced = first.get(path);
            QCOMPARE(replaced.status, 401);
            // 40103 tells a replaced session from an unknown token, which gets 401, so a client
            // can tell the user that the account was signed in elsewhere.
            QCOMPARE(replaced.code(), 40103);
            QVERIFY(!replaced.messageEn().isEmpty());
        }
        // A client without an access token, so the answer rests on the refresh token alone. It
        // must be 40103 here too; otherwise the replaced device could renew its way back in.
        ServerClient anonymous(m_server.baseUrl());
        const HttpResult renewal = anonymous.post("api/v1/auth/refresh", {{"refreshToken", firstRefresh}});
        QCOMPARE(renewal.code(), 40103);
        // Another device type and the new session are untouched.
        QCOMPARE(phone.get("api/v1/auth/session").code(), 200);
        QCOMPARE(second.get("api/v1/auth/session").code(), 200);
    }

    // A renewal gives a new access token and uses up both old ones. The device type "refresh-test"
    // gives this test a session of its own, so no other administrator sign-in in this class can
    // replace it midway.
    void refreshRenewsTokensOnce()
    {
        ServerClient client(m_server.baseUrl());
        const HttpResult signIn = client.signIn(m_server.adminAccount(), m_server.adminPassword(), "refresh-test");
        // Copied now, because setToken() below overwrites the client's token and the old one is
        // needed for the comparison.
        const QString oldAccess = client.token();
        const QString oldRefresh = signIn.data().value("refreshToken").toString();

        ServerClient anonymous(m_server.baseUrl());
        const HttpResult renewed = anonymous.post("api/v1/auth/refresh", {{"refreshToken", oldRefresh}});
        QCOMPARE(renewed.code(), 200);
        const QString newAccess = renewed.data().value("accessToken").toString();
        QVERIFY(!newAccess.isEmpty() && newAccess != oldAccess);
        QCOMPARE(renewed.data().value("user").toObject().value("account").toString(), m_server.adminAccount());

        // The renewal went through the other client, so this one still sends the old token.
        QCOMPARE(client.get("api/v1/auth/session").code(), 401);  // the old access token is gone
        client.setToken(newAccess);
        QCOMPARE(client.get("api/v1/auth/session").code(), 200);
        // The same refresh token that gave 200 above is now refused. A used or made-up token is a
        // failed authentication (401), while a body without the field is a bad request (400).
        QCOMPARE(anonymous.post("api/v1/auth/refresh", {{"refreshToken", oldRefresh}}).code(), 401);
        QCOMPARE(anonymous.post("api/v1/auth/refresh", {{"refreshToken", "garbage"}}).code(), 401);
        QCOMPARE(anonymous.post("api/v1/auth/refresh", QJsonObject()).code(), 400);
    }

    // These calls carry a valid token, so the answer must be 403 and not 401: the caller is known
    // but has the wrong role.
    void administrationNeedsAdministrator()
    {
        QVERIFY(createUser("doc-plain", "doctor-pass", "doctor") > 0);
        ServerClient doctor(m_server.baseUrl());
        QCOMPARE(doctor.signIn("doc-plain", "doctor-pass").code(), 200);
        QCOMPARE(doctor.get("api/v1/admin/users").code(), 403);
        QCOMPARE(doctor.get("api/v1/admin/system/configs").code(), 403);
        // The body lacks nearly every field and still gets 403, so the role is judged before the
        // input.
        QCOMPARE(doctor.post("api/v1/admin/users", {{"account", "x"}}).code(), 403);
        // The same session reads its own profile, which shows that the refusals above came from
        // the role and not from a dead session.
        QCOMPARE(doctor.get("api/v1/users/profile").data().value("account").toString(), QString("doc-plain"));
    }

    // Takes one account through its whole life: created, found, promoted, given new passwords,
    // deleted. The steps build on each other, as the password valid at each point is the one set
    // just before: first-pass, second-pass, then third-pass.
    void userAdministrationRoundTrip()
    {
        ServerClient client = admin();
        const HttpResult created = client.post("api/v1/admin/users", {{"account", "round.trip"},
                                                                      {"firstName", "Ann"},
                                                                      {"lastName", "Lee"},
                                                                      {"password", "first-pass"},
                                                                      {"role", "doctor"},
                                                                      {"status", "active"}});
        QCOMPARE(created.status, 201);
        const qint64 id = created.id();
        QVERIFY(id > 0);
        // The name differs from the existing "round.trip" in case alone and must count as taken,
        // so account names are unique without regard to case.
        QCOMPARE(client.post("api/v1/admin/users", {{"account", "ROUND.trip"},
                                                    {"firstName", "A"},
                                                    {"lastName", "B"},
                                                    {"password", "first-pass"},
                                                    {"role", "doctor"}})
                     .code(),
                 409);
        // "12345" has five characters, which is too short; the other fields are in order, so the
        // password is the reason.
        QCOMPARE(client.post("api/v1/admin/users", {{"account", "short.pass"},
                                                    {"firstName", "A"},
                                                    {"lastName", "B"},
                                                    {"password", "12345"},
                                                    {"role", "doctor"}})
                     .code(),
                 400);
        // Here the role is the reason: "root" is neither "admin" nor "doctor", the two roles that
        // the accepted calls in this class use.
        QCOMPARE(client.post("api/v1/admin/users", {{"account", "bad.role"},
                                                    {"firstName", "A"},
                                                    {"lastName", "B"},
                                                    {"password", "123456"},
                                                    {"role", "root"}})
                     .code(),
                 400);

        const HttpResult page = client.get("api/v1/admin/users?page=1&limit=10&keyword=round");
        QCOMPARE(page.code(), 200);
        QCOMPARE(page.items().size(), 1);
        QCOMPARE(page.items().at(0).toObject().value("account").toString(), QString("round.trip"));
        // The total counts the matches over all pages and the items those on this page; with one
        // match and a limit of 10 both are 1.
        QCOMPARE(page.pagination().value("total").toInt(), 1);

        // An administrator sets a new password without giving the current one, unlike the user's
        // own change further down.
        const HttpResult promoted = client.put(QString("api/v1/admin/users/%1").arg(id), {{"account", "round.trip"},
                                                                                          {"firstName", "Ann"},
                                                                                          {"lastName", "Lee-Smith"},
                                                                                          {"password", "second-pass"},
                                                                                          {"role", "admin"},
                                                                                          {"status", "active"}});
        QCOMPARE(promoted.code(), 200);
        QCOMPARE(promoted.data().value("role").toString(), QString("admin"));
        ServerClient user(m_server.baseUrl());
        // 40102 and not 40101: the account is still found, but its old password no longer works.
        QCOMPARE(user.signIn("round.trip", "first-pass").code(), 40102);
        QCOMPARE(user.signIn("round.trip", "second-pass").code(), 200);

        // The own password: wrong current one, mismatch, then a real change.
        QCOMPARE(user.put("api/v1/users/password", {{"currentPassword", "nope"},
                                                    {"newPassword", "third-pass"},
                                                    {"confirmPassword", "third-pass"}})
                     .code(),
                 40102);
        // The current password is right this time, so the 400 comes from the two new ones being
        // different. The change after it still gives "second-pass" as current, so a refused
        // attempt must not have changed anything.
        QCOMPARE(user.put("api/v1/users/password", {{"currentPassword", "second-pass"},
                                                    {"newPassword", "third-pass"},
                                                    {"confirmPassword", "other"}})
                     .code(),
                 400);
        QCOMPARE(user.put("api/v1/users/password", {{"currentPassword", "second-pass"},
                                                    {"newPassword", "third-pass"},
                                                    {"confirmPassword", "third-pass"}})
                     .code(),
                 200);
        // Sent with the token from before the change, so changing the own password must not end
        // the session that did it.
        QCOMPARE(user.post("api/v1/users/me/verify-password", {{"password", "third-pass"}}).code(), 200);
        QCOMPARE(user.post("api/v1/users/me/verify-password", {{"password", "second-pass"}}).code(), 40102);

        // The second call must give 404, as the account is gone after the first. The deletion also
        // ends the open session (401), and a sign-in with the last valid password is answered as
        // for an unknown account (40101).
        QCOMPARE(client.remove(QString("api/v1/admin/users/%1").arg(id)).code(), 200);
        QCOMPARE(client.remove(QString("api/v1/admin/users/%1").arg(id)).code(), 404);
        QCOMPARE(user.get("api/v1/auth/session").code(), 401);
        QCOMPARE(ServerClient(m_server.baseUrl()).signIn("round.trip", "third-pass").code(), 40101);
    }

    // The server must keep at least one administrator. Both ways of losing the last one are tried,
    // deleting the account and changing its role, and both must end in a conflict (409).
    void lastAdministratorCannotBeRemoved()
    {
        ServerClient client = admin();
        const qint64 adminId = client.get("api/v1/users/profile").id();
        // Other administrators may exist from earlier tests; demote them so
        // that the built-in one is the last.
        const HttpResult page = client.get("api/v1/admin/users?page=1&limit=100");
        // Deletes the other administrators found among the first 100 users, so a later test cannot
        // count on an administrator account made earlier. The loop walks the list fetched before,
        // which the deletions do not change. The own id is left out, as this client's session
        // depends on it.
        for (const QJsonValue& value : page.items()) {
            const QJsonObject user = value.toObject();
            if (user.value("id").toInteger() != adminId && user.value("role").toString() == "admin")
                QCOMPARE(client.remove(QString("api/v1/admin/users/%1").arg(user.value("id").toInteger())).code(), 200);
        }
        QCOMPARE(client.remove(QString("api/v1/admin/users/%1").arg(adminId)).code(), 409);
        const HttpResult demoted = client.put(QString("api/v1/admin/users/%1").arg(adminId), {{"account", "Admin"},
                                                                                              {"firstName", ""},
                                                                                              {"lastName", ""},
                                                                                              {"role", "doctor"},
                                                                                              {"status", "active"}});
        QCOMPARE(demoted.code(), 409);
        // A refused change must leave nothing behind: the account is read again and still has its
        // role.
        QCOMPARE(client.get("api/v1/users/profile").data().value("role").toString(), QString("admin"));
    }

    // A client can send the data version it works with in X-Data-Version. The test sends the
    // current one, then another, and checks which calls are refused.
    void dataVersionAndServerId()
    {
        ServerClient client = admin();
        const HttpResult version = client.get("api/v1/system/data-version");
        QCOMPARE(version.code(), 200);
        const QString dataVersion = version.data().value("dataVersion").toString();
        const QString serverId = version.data().value("serverId").toString();
        QVERIFY(!dataVersion.isEmpty());
        // QUuid::fromString gives a null id for text it cannot read, so this accepts neither
        // malformed text nor an all-zero id.
        QVERIFY(!QUuid::fromString(serverId).isNull());

        // Calls that carry the current version pass; another version is a
        // conflict, reads and writes alike; the version call itself answers.
        client.setHeader("X-Data-Version", dataVersion.toUtf8());
        QCOMPARE(client.get("api/v1/patients").code(), 200);
        // Same name as before, so setHeader() replaces the value and the requests below carry this
        // version alone.
        client.setHeader("X-Data-Version", "some-older-version");
        const HttpResult conflict = client.get("api/v1/patients");
        QCOMPARE(conflict.status, 409);
        QCOMPARE(conflict.code(), 40901);
        // The write must be stopped as well: a client with an outdated view of the data could
        // otherwise store changes based on it.
        QCOMPARE(client.post("api/v1/templates", {{"diagnosticType", "t"}, {"diagCode", "DV"}, {"diagnosistemp", "x"}})
                     .code(),
                 40901);
        // Still sent with the wrong version. If this call were refused too, a client that had
        // fallen behind could not learn the current version.
        QCOMPARE(client.get("api/v1/system/data-version").data().value("dataVersion").toString(), dataVersion);
        QCOMPARE(client.get("api/v1/system/health").code(), 200);
    }

    // Looks for two names in the list and does not compare the whole, so the server can announce
    // further capabilities without breaking this test.
    void versionAnnouncesCapabilities()
    {
        ServerClient client = admin();
        const HttpResult version = client.get("api/v1/system/version");
        QCOMPARE(version.code(), 200);
        const QJsonArray capabilities = version.data().value("capabilities").toArray();
        QVERIFY(capabilities.contains(QJsonValue("mediaSourceTypeV1")));
        QVERIFY(capabilities.contains(QJsonValue("mediaRepeatedImportsV1")));
    }

    // Writes three settings, reads them back, then tries values that must be refused. The settings
    // stay changed on the shared server; a test added after this one would meet them.
    void systemConfigsRoundTrip()
    {
        ServerClient client = admin();
        const HttpResult before = client.get("api/v1/admin/system/configs");
        QCOMPARE(before.code(), 200);
        // Read from json directly, because "data" is an array in this answer and data() would turn
        // it into an empty object. Adding a setting to the server changes the expected 4.
        QCOMPARE(before.json.value("data").toArray().size(), 4);
        // Values travel as strings, also the switch and the number. The path is sent with spaces
        // around it and a slash at its end and must be stored without them: "  F/backups/  " comes
        // back as "F/backups".
        const QJsonArray changes = {QJsonObject{{"key", "auto_backup_enabled"}, {"value", "true"}},
                                    QJsonObject{{"key", "full_backup_interval"}, {"value", "24"}},
                                    QJsonObject{{"key", "backup_storage_path"},
                                                {"value", "  " + m_server.folder() + "/backups/  "}}};
        QCOMPARE(client.put("api/v1/admin/system/configs", {{"configs", changes}}).code(), 200);
        // Collected by key, so the check does not depend on the order in which the server lists
        // the settings.
        QMap<QString, QString> values;
        for (const QJsonValue& entry : client.get("api/v1/admin/system/configs").json.value("data").toArray())
            values.insert(entry.toObject().value("key").toString(), entry.toObject().value("value").toString());
        QCOMPARE(values.value("auto_backup_enabled"), QString("true"));
        QCOMPARE(values.value("full_backup_interval"), QString("24"));
        QCOMPARE(values.value("backup_storage_path"), m_server.folder() + "/backups");
        // Backups are written into that folder: a full path, none of the
        // server's own folders.
        for (const QString& refused : {QString("../elsewhere"), QString("backups"), m_server.folder() + "/data/storage/files"}) {
            // The first two values are relative paths; the third is a full path but lies in the
            // server's own storage. The accepted path above is under the same parent folder, so it
            // is the storage folder that is refused, not everything beside it.
            const QJsonArray escape = {QJsonObject{{"key", "backup_storage_path"}, {"value", refused}}};
            QCOMPARE(client.put("api/v1/admin/system/configs", {{"configs", escape}}).code(), 400);
        }
        // The key is known but "soon" is not a number, while "24" was accepted above. The next
        // case turns it round: a plain value under an unknown key, which must be refused and not
        // quietly stored.
        const QJsonArray bad = {QJsonObject{{"key", "full_backup_interval"}, {"value", "soon"}}};
        QCOMPARE(client.put("api/v1/admin/system/configs", {{"configs", bad}}).code(), 400);
        const QJsonArray unknown = {QJsonObject{{"key", "rm_rf"}, {"value", "1"}}};
        QCOMPARE(client.put("api/v1/admin/system/configs", {{"configs", unknown}}).code(), 400);
    }

    void cleanupTestCase()
    {
        // Stopped before the output is searched, so that what the server prints while ending is
        // covered too.
        m_server.stop();
        // The password was sent in many sign-ins during the run; the server must not have printed
        // it in any of them. Kept in the last slot so that the output of the whole run is checked.
        QVERIFY(!m_server.output().contains(m_server.adminPassword().toUtf8()));
    }
};

TESSARA_TEST_MAIN(TestQuorServerAuth)
#include "test_quor_server_auth.moc"
