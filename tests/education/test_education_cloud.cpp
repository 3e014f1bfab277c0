/*
 * Runs the two steps of the education cloud client, fetching a token into the credential file and
 * listing the materials with it, against servers the tests control. The scripted local server
 * answers the token request and the scripted cloud answers the list; both hand out a reply member
 * that a test sets before it calls the client. refresh() and fetch() turn the callbacks into
 * return values by running the event loop. Before each test the credential folder and the recorded
 * requests are cleared, so request counts start at zero. The last test uses server processes
 * instead and then restores the cloud URL.
 */
#include "modules/education/EducationCloudApi.h"

#include "EducationStandIns.h"
#include "support/ScriptedHttpServer.h"
#include "support/SignedInSession.h"
#include "support/TestMain.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTest>

using namespace tessara::test;

namespace {

// The defaults match no expected answer: without a callback, called stays false and code stays
// -999, so a timeout can't be taken for a refusal such as 401.
struct FetchResult
{
    bool called = false;
    bool ok = false;
    QList<EducationMaterial> materials;
    int code = -999;
};

FetchResult fetch(EducationCloudApi& api, const QString& token)
{
    FetchResult result;
    api.fetchMaterials(token, [&](bool ok, const QList<EducationMaterial>& list, int code) {
        result.called = true;
        result.ok = ok;
        result.materials = list;
        result.code = code;
    });
    (void)QTest::qWaitFor([&] { return result.called; }, 10000);
    return result;
}

// 0 false, 1 true, -1 no answer.
int refresh()
{
    // Must not be null: without a context the refresh answers false at once and sends no request.
    QObject context;
    int answer = -1;
    refreshEducationCredential(&context, [&](bool ok) { answer = ok ? 1 : 0; });
    (void)QTest::qWaitFor([&] { return answer != -1; }, 10000);
    return answer;
}

}  // namespace

class TestEducationCloud : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void refusedTokenAnswersKeepTheFile_data();
    void refusedTokenAnswersKeepTheFile();
    void tokenWithoutExpiryAndOrgWritesEmptyTexts();
    void credentialIsReplacedWholeAndOwnerOnly();
    void refreshWithoutContextAnswersFalseAtOnce();
    void cloudAnswers_data();
    void cloudAnswers();
    void destroyedClientCallsBackNothing();
    void realStandInsTokenThenList();

private:
    ScriptedHttpServer m_local;
    ScriptedHttpServer m_cloud;
    // Copied out by the handlers when a request arrives, not when they are installed, so a test
    // sets it before the call that sends the request. init() leaves it alone, so a reply stays in
    // force until the next test replaces it.
    ScriptedReply m_localReply;
    ScriptedReply m_cloudReply;
};

void TestEducationCloud::initTestCase()
{
    QVERIFY(m_local.listen());
    QVERIFY(m_cloud.listen());
    m_local.setHandler([this](const RecordedRequest&) { return m_localReply; });
    m_cloud.setHandler([this](const RecordedRequest&) { return m_cloudReply; });
    // Written once for the whole run; a test that points the setting elsewhere has to put this
    // origin back.
    QVERIFY(setEducationCloudUrl(m_cloud.origin()));
}

void TestEducationCloud::init()
{
    clearEducationFolder();
    QVERIFY(useServer(m_local.baseUrl(), QStringLiteral("session-token")));
    // Cleared after useServer(), so that the counts checked in a test cover what the test itself
    // sent.
    m_local.clearRequests();
    m_cloud.clearRequests();
}

// Each row is an answer that must not yield a new token. The first carries 201, an accepted code,
// so the blank token alone is the reason; "no code" has a usable token, so there the missing code
// is. The text "200" shows that the code must be a JSON number, and "code 500" that a good HTTP
// status doesn't outweigh the code in the body.
void TestEducationCloud::refusedTokenAnswersKeepTheFile_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("code 201, blank token")
        << 200 << QByteArray(R"({"code":201,"data":{"token":"   ","expireAt":"e","orgUid":"o"}})");
    QTest::newRow("no code") << 200 << QByteArray(R"({"data":{"token":"fresh","expireAt":"e","orgUid":"o"}})");
    QTest::newRow("code 500") << 200 << QByteArray(R"({"code":500,"data":{"token":"fresh"}})");
    QTest::newRow("HTTP 500") << 500 << QByteArray(R"({"code":500})");
    QTest::newRow("code as text") << 200 << QByteArray(R"({"code":"200","data":{"token":"fresh"}})");
}

void TestEducationCloud::refusedTokenAnswersKeepTheFile()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    // There must be a credential to lose: the later comparison of the raw bytes would also notice
    // a rewrite that changed nothing but the formatting.
    QVERIFY(writeEducationCredential({QStringLiteral("old"), QStringLiteral("x"), QStringLiteral("y")}));
    const QByteArray before = readAll(educationCredentialPath());
    m_localReply = ScriptedReply::json(status, body);
    QCOMPARE(refresh(), 0);
    QCOMPARE(readAll(educationCredentialPath()), before);
    // A single request shows that a refused answer isn't asked for again before the callback runs.
    QCOMPARE(m_local.requests().size(), 1);
    QCOMPARE(m_local.requests().at(0).path(), QStringLiteral("/api/v1/org/edu-token"));
}

// A token with text in it is stored as it came, spaces included, whereas one of spaces alone is
// refused. Absent expireAt and orgUid become empty texts, so the file keeps its three keys;
// expireAt of the answer is expiresAt in the file.
void TestEducationCloud::tokenWithoutExpiryAndOrgWritesEmptyTexts()
{
    m_localReply = ScriptedReply::json(200, R"({"code":200,"data":{"token":" tok "}})");
    QCOMPARE(refresh(), 1);
    const QJsonObject stored = QJsonDocument::fromJson(readAll(educationCredentialPath())).object();
    QCOMPARE(stored, (QJsonObject{{"token", " tok "}, {"expiresAt", ""}, {"orgUid", ""}}));
    const EducationCredential read = readEducationCredential();
    QCOMPARE(read.token, QStringLiteral(" tok "));
    QVERIFY(read.expiresAt.isEmpty() && read.orgUid.isEmpty());
    const QFileDevice::Permissions permissions = QFile::permissions(educationCredentialPath());
    QVERIFY(permissions.testFlag(QFileDevice::ReadOwner) && permissions.testFlag(QFileDevice::WriteOwner));
    // Masks out the group and other bits, because Qt may also report the flags of the current
    // user, which would upset a comparison of the whole value.
    QCOMPARE(permissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                            | QFileDevice::WriteOther),
             QFileDevice::Permissions());
}

void TestEducationCloud::credentialIsReplacedWholeAndOwnerOnly()
{
    // An older credential readable by others: the new one replaces it as a
    // whole (a reader of the old file still sees all of it) and is owner-only.
    QVERIFY(writeEducationCredential({QStringLiteral("old"), QString(), QString()}));
    QVERIFY(QFile::setPermissions(educationCredentialPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                 | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // Opened before the refresh and read after it: the old token can still be read here if the new
    // credential came as a new file in place of the old, not as a write into the same one.
    QFile before(educationCredentialPath());
    QVERIFY(before.open(QIODevice::ReadOnly));
    // Code 201 is a success for the token, unlike for the material list, where it is a failure.
    m_localReply = ScriptedReply::json(200, R"({"code":201,"data":{"token":"new","expireAt":"e","orgUid":"o"}})");
    QCOMPARE(refresh(), 1);
    QCOMPARE(QJsonDocument::fromJson(before.readAll()).object().value("token").toString(), QStringLiteral("old"));
    QCOMPARE(readEducationCredential().token, QStringLiteral("new"));
    QCOMPARE(readEducationCredential().expiresAt, QStringLiteral("e"));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther;
    QCOMPARE(QFile::permissions(educationCredentialPath()) & others, QFileDevice::Permissions());
    // The exact list also shows that no temporary file stays behind beside the credential.
    QCOMPARE(QDir(educationFolder()).entryList(QDir::Files), QStringList{"credential"});
}

void TestEducationCloud::refreshWithoutContextAnswersFalseAtOnce()
{
    int answer = -1;
    refreshEducationCredential(nullptr, [&](bool ok) { answer = ok ? 1 : 0; });
    // Checked without running the event loop, so the callback has to run inside the call itself.
    QCOMPARE(answer, 0);
    QCOMPARE(m_local.requests().size(), 0);
}

// For the list a missing code counts as 200 and missing data as an empty list. Any other code
// tested is a failure that is passed on with no materials: 201 with one material gives false, 201
// and a count of 0. A 401 looks the same to the caller whether it comes as the HTTP status or in
// the body alone.
void TestEducationCloud::cloudAnswers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("count");
    QTest::newRow("data without code") << 200 << QByteArray(R"({"data":[{"materialId":"a"},{"materialId":"b"}]})")
                                       << true << 200 << 2;
    QTest::newRow("code 200 without data") << 200 << QByteArray(R"({"code":200})") << true << 200 << 0;
    QTest::newRow("code 201") << 200 << QByteArray(R"({"code":201,"data":[{"materialId":"a"}]})") << false << 201
                              << 0;
    QTest::newRow("body code 401") << 200 << QByteArray(R"({"code":401})") << false << 401 << 0;
    QTest::newRow("HTTP 401") << 401 << QByteArray(R"({"code":401})") << false << 401 << 0;
}

void TestEducationCloud::cloudAnswers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(int, code);
    QFETCH(int, count);
    m_cloudReply = ScriptedReply::json(status, body);
    EducationCloudApi api;
    const FetchResult result = fetch(api, QStringLiteral("client-token"));
    QVERIFY(result.called);
    QCOMPARE(result.ok, ok);
    QCOMPARE(result.code, code);
    QCOMPARE(result.materials.size(), count);
    // Holds for the 401 rows too: the client reports the refusal and doesn't repeat the request.
    QCOMPARE(m_cloud.requests().size(), 1);
    const RecordedRequest& request = m_cloud.requests().at(0);
    QCOMPARE(request.path(), QStringLiteral("/api/lic/client/edu-materials"));
    // The token travels in a header of its own, and the session that init() set up for the local
    // server must not show up at the cloud.
    QCOMPARE(request.header("X-Client-Token"), QByteArray("client-token"));
    QVERIFY(!request.hasHeader("Authorization"));
}

void TestEducationCloud::destroyedClientCallsBackNothing()
{
    m_cloudReply = ScriptedReply::json(200, R"({"code":200,"data":[]})");
    bool called = false;
    {
        EducationCloudApi api;
        api.fetchMaterials(QStringLiteral("t"), [&](bool, const QList<EducationMaterial>&, int) { called = true; });
        // The request must have reached the cloud before the block ends and destroys the client;
        // otherwise the test would pass merely because nothing had been sent.
        QVERIFY(QTest::qWaitFor([&] { return !m_cloud.requests().isEmpty(); }, 10000));
    }
    // Gives a late reply time to be delivered. The flag lives outside the block, so a callback
    // that still came would be seen.
    QTest::qWait(200);
    QVERIFY(!called);
}

void TestEducationCloud::realStandInsTokenThenList()
{
    QVERIFY(CloudServerProcess::trustCertificate());
    CloudServerProcess cloud;
    cloud.addMaterial(QJsonObject{{"materialId", "m1"}, {"name", "Deck"}, {"contentType", "pdf"},
                                  {"createTime", "2024-01-01"}, {"updateTime", "2024-01-02"}},
                      QStringLiteral("m1.png"), QByteArray("cover"), QStringLiteral("m1.pdf"), QByteArray("content"));
    // The cloud starts first, because configureEducation() copies its origin, secret and folder
    // into the settings of the local server, which are in place before that one starts.
    QVERIFY2(cloud.start(), qPrintable(cloud.errorString()));
    QuorServerProcess server;
    configureEducation(server, cloud);
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QVERIFY(!signInAsAdmin(server).isEmpty());
    QVERIFY(setEducationCloudUrl(cloud.origin()));

    QCOMPARE(refresh(), 1);
    const EducationCredential credential = readEducationCredential();
    QVERIFY(!credential.token.isEmpty());
    QVERIFY(!credential.expiresAt.isEmpty());
    QVERIFY(!credential.orgUid.isEmpty());

    EducationCloudApi api;
    FetchResult result = fetch(api, credential.token);
    QVERIFY(result.ok);
    QCOMPARE(result.materials.size(), 1);
    // Seven is the length of "content". The JSON given to addMaterial() names no size, so the
    // value has to come from the file.
    QCOMPARE(result.materials.at(0).contentFileSize, qint64(7));
    QVERIFY(result.materials.at(0).contentUrl.startsWith(cloud.origin() + QStringLiteral("/files/m1.pdf?")));
    QVERIFY(!result.materials.at(0).coverUrlExpiresAt.isEmpty());

    // A token the cloud did not get from the local server is refused.
    result = fetch(api, QStringLiteral("forged.1.abc"));
    QCOMPARE(result.ok, false);
    QCOMPARE(result.code, 401);
    // The setting outlives this function while the cloud process does not, so the scripted cloud
    // is put back.
    QVERIFY(setEducationCloudUrl(m_cloud.origin()));
}

TESSARA_TEST_MAIN(TestEducationCloud)
#include "test_education_cloud.moc"
