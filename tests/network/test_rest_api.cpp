/*
 * Pins down what the RestApi builders put on the wire and how its pure helpers shape their values.
 * Before each test or data row, init() starts a fresh ScriptedHttpServer and points the shared
 * RestBuilder at it, so a row finds exactly its own request recorded there. The big builder table
 * runs real calls over loopback and compares method, target, body and headers, while the media,
 * operation id and path tables call static helpers without any network. Two further tests use a
 * second server to show what a request to a foreign address takes along from the session. Expected
 * times rely on the time zone set once in initTestCase().
 */
#include "network/RestApi.h"

#include "ScriptedHttpServer.h"
#include "app/GlobalConfig.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "support/TestMain.h"

#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <ctime>
#include <functional>
#include <memory>

using tessara::test::RecordedRequest;
using tessara::test::ScriptedHttpServer;
using tessara::test::ScriptedReply;

using BuilderCall = std::function<RestRequest*()>;
// QTest keeps table cells as meta types, so a function type needs this declaration before it can
// be a column.
Q_DECLARE_METATYPE(BuilderCall)

namespace {

// Inputs of RestApi::buildMediaBody, with values that send every key that a
// row does not change on purpose.
struct MediaInput
{
    // Ids are 64-bit throughout; some rows use values above 4294967295 to catch a cut to 32 bits.
    qint64 examId = 11;
    qint64 fileId = 22;
    QString name = QStringLiteral("lid.jpg");
    QString direction = QStringLiteral("up");
    QString oculus = QStringLiteral("od");
    // Empty by default, which keeps both TBUT keys out of the body until a row sets a time;
    // tbutDuration alone does not bring them in.
    QString tbutRecordTime;
    qint64 tbutDuration = 9;
    QString creationTime = QStringLiteral("2024-05-01 10:20:30");
    QString imageMode = QStringLiteral("meibo");
    // Sent only from 0 to 4.
    qint32 degree = 2;
    bool isMeiboResult = false;
    // 0 stands for "no parent" and leaves the key out; renderSourceFileId and resultRenderVersion
    // below follow the same rule.
    qint64 parentMediaId = 0;
    QString captureOrientation;
    // Sent only from 0 to 100.
    qint32 estimatedDropoutPercent = 40;
    qint64 renderSourceFileId = 0;
    qint32 resultRenderVersion = 0;
    QString sourceType = QStringLiteral("captured");

    // Hands the fields over by position. Many neighbours share a type, so two swapped arguments
    // would still compile; keep this order in step with the signature of buildMediaBody().
    QJsonObject body() const
    {
        return RestApi::buildMediaBody(examId, fileId, name, direction, oculus, tbutRecordTime, tbutDuration,
                                       creationTime, imageMode, degree, isMeiboResult, parentMediaId,
                                       captureOrientation, estimatedDropoutPercent, renderSourceFileId,
                                       resultRenderVersion, sourceType);
    }
};

// Inputs of RestApi::buildMediaUpdateBody. The defaults differ from those of MediaInput (os, down,
// 7, 1, true), and the time, parent, orientation and file id start out empty or 0, so their keys
// are absent until a row asks for them.
struct MediaUpdateInput
{
    QString oculus = QStringLiteral("os");
    QString direction = QStringLiteral("down");
    QString tbutRecordTime;
    qint64 tbutDuration = 7;
    qint32 degree = 1;
    bool isMeiboResult = true;
    qint64 parentMediaId = 0;
    QString captureOrientation;
    qint64 fileId = 0;

    // Also positional: oculus comes before direction here, while buildMediaBody() takes direction
    // first. Both are strings, so the compiler would not notice a mix-up.
    QJsonObject body() const
    {
        return RestApi::buildMediaUpdateBody(oculus, direction, tbutRecordTime, tbutDuration, degree, isMeiboResult,
                                             parentMediaId, captureOrientation, fileId);
    }
};

using MediaEdit = std::function<void(MediaInput&)>;
using MediaUpdateEdit = std::function<void(MediaUpdateInput&)>;

// Parses the expected body of a table row. It ends the whole run with qFatal on a typing error,
// because an unreadable text would otherwise become an empty object, which the builder table reads
// as "no body expected".
QJsonObject json(const char* text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad expected JSON in the test table: %s", text);
    return document.object();
}

// QJsonObject keeps its keys sorted, so two objects with equal content give the same text whatever
// order they were written in, and a failed comparison prints both bodies in readable form.
QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Replaces the whole current account in the global configuration by one in which only the uid is
// filled in.
void signIn(qint32 uid)
{
    UserAccount account;
    account.uid = uid;
    GlobalConfig::instance().setCurrentUserAccount(account);
}

}  // namespace

// Must stand outside the unnamed namespace, since the macro specialises a Qt template at global
// scope.
Q_DECLARE_METATYPE(MediaEdit)
Q_DECLARE_METATYPE(MediaUpdateEdit)

class TestRestApi : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // QTest pairs a slot with its table by name: builders_data() fills the rows once, then
    // builders() runs for each row with its own init() and cleanup(). Renaming one of a pair means
    // renaming both.
    void builders_data();
    void builders();
    void uploadFileSendsOneFilePart_data();
    void uploadFileSendsOneFilePart();
    void getFromUrlLeavesTheSessionBehind();
    void downloadFromUrlUsesABareRequest();

    void operationIdHeaders_data();
    void operationIdHeaders();
    void mediaBody_data();
    void mediaBody();
    void mediaUpdateBody_data();
    void mediaUpdateBody();
    void mediaUpdateBodyLeavesOutCreateOnlyKeys();
    void normalizeStoragePath_data();
    void normalizeStoragePath();

private:
    // Needs the directory made in initTestCase().
    QString savePath(const QString& name) const { return m_dir->filePath(name); }

    // One directory for the whole run, removed with its contents when the test object goes. Tests
    // share it, so their file names should stay distinct.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Owned by hand: made in init(), deleted in cleanup(). Requests held in a test's local
    // unique_ptr are destroyed when the test function returns, and so before their server.
    ScriptedHttpServer* m_server = nullptr;
};

void TestRestApi::initTestCase()
{
    // A fixed local zone (UTC+8, no daylight saving), so the texts of local
    // times are known in advance.
    qputenv("TZ", "TST-8");
    // In this POSIX notation the sign is reversed: TST-8 lies eight hours ahead of UTC, so
    // 10:20:30 local is 02:20:30Z. The call makes the C library take up the changed variable.
    tzset();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Runs before every test function and every data row. RestBuilder and GlobalConfig are singletons
// that outlive a test, so each setting a test may have changed is put back here.
void TestRestApi::init()
{
    m_server = new ScriptedHttpServer;
    QVERIFY(m_server->listen());
    // Any request gets the same successful answer, whatever its path. The download rows later look
    // for these very bytes in the saved file.
    m_server->setHandler([](const RecordedRequest&) { return ScriptedReply::json(200, R"({"code":200,"data":{}})"); });
    RestBuilder& builder = RestBuilder::instance();
    QVERIFY(builder.initialize(m_server->origin()));
    builder.setToken(QStringLiteral("session-token"));
    // keys() returns a list of its own, so removing headers inside the loop does not disturb the
    // iteration. Without this, the X-Data-Version header set by one test would turn up in the
    // requests of later ones.
    for (const QString& name : builder.headers().keys())
        builder.removeHeader(name);
    // Two tests lower this to 4321 and rely on the next init() to restore it.
    builder.setDefaultTimeout(10000);
    signIn(5);
}

void TestRestApi::cleanup()
{
    delete m_server;
    m_server = nullptr;
}

// Every builder against the recording server: method, path with query
// exactly as sent, JSON body, operation id header, bearer token, context
// check, and an outcome that reaches signals connected after the builder
// returned.
void TestRestApi::builders_data()
{
    // Holds the call rather than its result, because the table is filled before init() has started
    // the server for the row. The builder must run only inside builders().
    QTest::addColumn<BuilderCall>("call");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QJsonObject>("body");         // empty: the request has no body
    QTest::addColumn<QByteArray>("operationId");   // empty: no header
    QTest::addColumn<bool>("download");

    // The trailing defaults describe the commonest row: no body, no operation id header, not a
    // download. A row that has to set only the last one passes {} for the two before it.
    const auto row = [](const char* name, BuilderCall call, const char* method, const char* target,
                        const QJsonObject& body = {}, const QByteArray& operationId = {}, bool download = false) {
        QTest::newRow(name) << call << QByteArray(method) << QByteArray(target) << body << operationId << download;
    };

    // Patients.
    row("createPatient", [] {
        // The blanks around the operation id are trimmed before it goes into the header, so " op-1
        // " arrives as "op-1". It does not appear in the JSON body.
        return RestApi::createPatient("E-1", "Ada", "Lovelace", "female", "1990-02-03", "dry eye", " op-1 ");
    }, "POST", "/api/v1/patients",
        json(R"({"externalId":"E-1","firstName":"Ada","lastName":"Lovelace","gender":"female",
                 "birthDate":"1990-02-03","notes":"dry eye"})"), "op-1");
    // Blanks alone trim to nothing, and then the header is missing altogether. The six empty texts
    // are still sent: creating leaves out nothing.
    row("createPatient blank operation id", [] {
        return RestApi::createPatient("", "", "", "", "", "", "   \t");
    }, "POST", "/api/v1/patients",
        json(R"({"externalId":"","firstName":"","lastName":"","gender":"","birthDate":"","notes":""})"));
    row("updatePatient", [] {
        return RestApi::updatePatient(7, "E-7", "Ada", "King", "female", "1990-02-03", "n", true);
    }, "PUT", "/api/v1/patients/7",
        json(R"({"externalId":"E-7","firstName":"Ada","lastName":"King","gender":"female",
                 "birthDate":"1990-02-03","notes":"n","isShared":true})"));
    // Unlike on creation, empty texts are dropped here. externalId is the exception and goes out
    // as "", as does the flag even when it is false.
    row("updatePatient empty texts left out", [] {
        return RestApi::updatePatient(7, "", "", "", "", "", "", false);
    }, "PUT", "/api/v1/patients/7", json(R"({"externalId":"","isShared":false})"));
    row("deletePatient", [] { return RestApi::deletePatient(7); }, "DELETE", "/api/v1/patients/7");
    // Ids are not range-checked before sending, so -3 lands in the path as it is.
    row("getPatient unchecked id", [] { return RestApi::getPatient(-3); }, "GET", "/api/v1/patients/-3");
    // The arguments are page, then limit, but the query comes out in alphabetical order of its
    // keys. The target is compared as raw text, so that order counts.
    row("listPatients", [] { return RestApi::listPatients(2, 50); }, "GET", "/api/v1/patients?limit=50&page=2");
    // An empty search keeps its key, with nothing after the equals sign. The sort key and
    // direction are fixed by the builder.
    row("searchPatients empty search", [] { return RestApi::searchPatients(1, 20, ""); }, "GET",
        "/api/v1/patients?limit=20&page=1&search=&sortBy=lastActivityAt&sortOrder=desc");
    // Each character with a meaning of its own in a query is escaped: blank to %20, plus to %2B,
    // ampersand to %26, equals to %3D, hash to %23. The per cent sign becomes %25, so the typed
    // text "%41" travels as "%2541" and is not read back as the letter A.
    row("searchPatients text encoded", [] { return RestApi::searchPatients(1, 20, "Li Na+1&x=%41#"); }, "GET",
        "/api/v1/patients?limit=20&page=1&search=Li%20Na%2B1%26x%3D%2541%23&sortBy=lastActivityAt&sortOrder=desc");

    // Exams.
    row("createPatientExam", [] {
        // The operation id is the fourth argument and the exam date the fifth, both plain text.
        // The id 9000000000 does not fit into 32 bits and has to reach the path whole.
        return RestApi::createPatientExam(9000000000LL, "TS-1", "MGD", "op-2 ", "2024-05-01 10:00:00");
    }, "POST", "/api/v1/patients/9000000000/exams",
        json(R"({"device":"TS-1","diagnosis":"MGD","examDate":"2024-05-01 10:00:00"})"), "op-2");
    row("listPatientExams", [] { return RestApi::listPatientExams(9000000000LL, 3, 10); }, "GET",
        "/api/v1/patients/9000000000/exams?limit=10&page=3");
    row("getExam", [] { return RestApi::getExam(123456789012LL); }, "GET", "/api/v1/exams/123456789012");
    // The empty diagnosis is sent, whereas updatePatient drops empty texts. An update through this
    // call therefore carries all three fields each time.
    row("updateExam", [] { return RestApi::updateExam(5, "TS-2", "", "2024-05-02"); }, "PUT", "/api/v1/exams/5",
        json(R"({"device":"TS-2","diagnosis":"","examDate":"2024-05-02"})"));
    row("deleteExam", [] { return RestApi::deleteExam(5); }, "DELETE", "/api/v1/exams/5");

    // Exam media and stored files.
    row("createMedia", [] {
        // The same local time leaves in two forms: createdAt keeps its offset
        // (10:20:30.000+08:00), while tbutRectime is turned into UTC (02:20:30.000Z). " IR " is
        // trimmed, lowered and sent as "meibo", " Imported " becomes "imported", and the empty
        // orientation turns into "unknown". Degree 0 and dropout 100 sit on the edges of their
        // ranges and are still sent.
        return RestApi::createMedia(8000000001LL, 8000000002LL, "lid.jpg", "down", "os", "2024-05-01 10:20:30",
                                    12, "2024-05-01 10:20:30", " IR ", 0, true, 31, "", "op-3", 100, 41, 2,
                                    " Imported ");
    }, "POST", "/api/v1/media",
        json(R"({"examId":8000000001,"fileId":8000000002,"name":"lid.jpg","direction":"down","oculus":"os",
                 "description":"","createdAt":"2024-05-01T10:20:30.000+08:00","imageMode":"meibo",
                 "sourceType":"imported","captureOrientation":"unknown","degree":0,
                 "tbutRectime":"2024-05-01T02:20:30.000Z","tbutDuration":12,"isMeiboResult":true,
                 "parentMediaId":31,"estimatedDropoutPercent":100,"renderSourceFileId":41,
                 "resultRenderVersion":2})"), "op-3");
    // The time carries its own offset, so the local zone plays no part: 10:20:30.500 at +02:00 is
    // 08:20:30.500Z.
    row("updateMedia", [] {
        return RestApi::updateMedia(77, "od", "up", "2024-05-01T10:20:30.500+02:00", 15, 4, false, 30, "portrait",
                                    90);
    }, "PUT", "/api/v1/media/77",
        json(R"({"oculus":"od","direction":"up","tbutRectime":"2024-05-01T08:20:30.500Z","tbutDuration":15,
                 "degree":4,"isMeiboResult":false,"parentMediaId":30,"captureOrientation":"portrait",
                 "fileId":90})"));
    // Shows the smallest update body. Degree -1, parent 0, file id 0, the empty orientation and
    // the empty time are all left out, and the duration of 15 goes with the time. The two empty
    // texts and the flag stay.
    row("updateMedia file id 0", [] { return RestApi::updateMedia(77, "", "", "", 15, -1, true, 0, "", 0); },
        "PUT", "/api/v1/media/77", json(R"({"oculus":"","direction":"","isMeiboResult":true})"));
    row("deleteMedia", [] { return RestApi::deleteMedia(77); }, "DELETE", "/api/v1/media/77");
    // The reference is first normalised: back slashes turn into slashes and "storage/files/"
    // shrinks to "storage/". Then each part of the path is escaped while the slashes between parts
    // remain, so "lid 1#b?.jpg" becomes "lid%201%23b%3F.jpg". An unescaped # or ? would end the
    // path early.
    row("downloadStorageFile", [this] {
        return RestApi::downloadStorageFile("\\storage\\files\\2024\\05\\lid 1#b?.jpg", savePath("stored.bin"));
    }, "GET", "/storage/2024/05/lid%201%23b%3F.jpg", {}, {}, true);

    // Favourites.
    row("addFavorite", [] { return RestApi::addFavorite(12, "Case", "Note", "op-4"); }, "POST", "/api/v1/favorites",
        json(R"({"resourceType":"exam","resourceId":12,"title":"Case","description":"Note"})"), "op-4");
    // The resource type is not an argument; the builder always asks for favourites of exams.
    row("listFavorites", [] { return RestApi::listFavorites(1, 30); }, "GET",
        "/api/v1/favorites?limit=30&page=1&resourceType=exam");
    row("updateFavoriteDescription", [] { return RestApi::updateFavoriteDescription(44, "New"); }, "PUT",
        "/api/v1/favorites/44", json(R"({"description":"New"})"));
    // The number is an exam id, not the id of the favourite itself that updateFavoriteDescription
    // takes.
    row("removeFavoriteByExam", [] { return RestApi::removeFavoriteByExam(12); }, "DELETE",
        "/api/v1/favorites/resource/exam/12");

    // Diagnosis templates.
    row("createTemplate", [] { return RestApi::createTemplate("dry", "D1", "Dry eye"); }, "POST", "/api/v1/templates",
        json(R"({"diagnosticType":"dry","diagCode":"D1","diagnosistemp":"Dry eye"})"));
    // Empty texts are sent as they are, so this call overwrites all three fields.
    row("updateTemplate", [] { return RestApi::updateTemplate(3, "", "", ""); }, "PUT", "/api/v1/templates/3",
        json(R"({"diagnosticType":"","diagCode":"","diagnosistemp":""})"));
    row("deleteTemplate", [] { return RestApi::deleteTemplate(3); }, "DELETE", "/api/v1/templates/3");
    // Empty filters keep their keys too. The query is again in alphabetical order, although the
    // keyword is the last argument.
    row("listTemplates empty texts", [] { return RestApi::listTemplates(1, 20, "", "", ""); }, "GET",
        "/api/v1/templates?keyword=&limit=20&orderBy=&page=1&sortOrder=");
    row("listTemplates", [] { return RestApi::listTemplates(2, 10, "diagCode", "asc", "dry eye"); }, "GET",
        "/api/v1/templates?keyword=dry%20eye&limit=10&orderBy=diagCode&page=2&sortOrder=asc");

    // Hospital information.
    row("getHospitalInfo", [] { return RestApi::getHospitalInfo(); }, "GET", "/api/v1/system/hospital-info");
    // Eight texts in a row, with the hospital name only in seventh place, between website and
    // logo. The body is spelled out in full so that a shifted argument shows.
    row("updateHospitalInfo", [] {
        return RestApi::updateHospitalInfo("Report", "Road 1", "", "a@b.c", "123", "", "Clinic", "storage/logo.png");
    }, "PUT", "/api/v1/system/hospital-info",
        json(R"({"report_title":"Report","hospital_addr1":"Road 1","hospital_addr2":"","hospital_email":"a@b.c",
                 "hospital_phone":"123","hospital_website":"","hospital_name":"Clinic",
                 "hospital_logo":"storage/logo.png"})"));

    // Sign-in, session and own account.
    row("login", [] { return RestApi::login("doc", "secret"); }, "POST", "/api/v1/auth/login",
        json(R"({"account":"doc","password":"secret","deviceType":"pc"})"));
    row("refreshSession", [] { return RestApi::refreshSession("rt-1"); }, "POST", "/api/v1/auth/refresh",
        json(R"({"refreshToken":"rt-1"})"));
    row("getSession", [] { return RestApi::getSession(); }, "GET", "/api/v1/auth/session");
    row("getUserProfile", [] { return RestApi::getUserProfile(); }, "GET", "/api/v1/users/profile");
    // The new password and its confirmation differ on purpose: the builder passes both on and does
    // not compare them.
    row("changePassword", [] { return RestApi::changePassword("old", "new", "new2"); }, "PUT",
        "/api/v1/users/password", json(R"({"currentPassword":"old","newPassword":"new","confirmPassword":"new2"})"));
    row("verifyPassword", [] { return RestApi::verifyPassword("pw"); }, "POST", "/api/v1/users/me/verify-password",
        json(R"({"password":"pw"})"));

    // User administration.
    row("listUsers", [] { return RestApi::listUsers(1, 20, ""); }, "GET", "/api/v1/admin/users?keyword=&limit=20&page=1");
    // The flag picks the role, false for "doctor" and true for "admin". A new user is always sent
    // as "active".
    row("createUser doctor", [] { return RestApi::createUser("doc", "Ada", "King", "pw", false); }, "POST",
        "/api/v1/admin/users",
        json(R"({"account":"doc","firstName":"Ada","lastName":"King","password":"pw","role":"doctor",
                 "status":"active"})"));
    row("createUser admin", [] { return RestApi::createUser("", "", "", "", true); }, "POST", "/api/v1/admin/users",
        json(R"({"account":"","firstName":"","lastName":"","password":"","role":"admin","status":"active"})"));
    // User ids are unsigned: 4000000000 is above 2147483647 and would turn negative in a signed
    // 32-bit number. An empty password leaves the key out instead of sending "".
    row("updateUser empty password", [] { return RestApi::updateUser(4000000000u, "doc", "", "Ada", "King", true); },
        "PUT", "/api/v1/admin/users/4000000000",
        json(R"({"account":"doc","firstName":"Ada","lastName":"King","role":"admin","status":"active"})"));
    row("updateUser with password", [] { return RestApi::updateUser(9, "doc", "pw2", "", "", false); }, "PUT",
        "/api/v1/admin/users/9",
        json(R"({"account":"doc","firstName":"","lastName":"","role":"doctor","status":"active","password":"pw2"})"));
    // The optional last argument takes the place of the default status "active". A caller that
    // edits an inactive user has to pass it, or the request sets the user active.
    row("updateUser keeps a given status",
        [] { return RestApi::updateUser(9, "doc", "", "Ada", "King", false, "inactive"); }, "PUT",
        "/api/v1/admin/users/9",
        json(R"({"account":"doc","firstName":"Ada","lastName":"King","role":"doctor","status":"inactive"})"));
    row("deleteUser", [] { return RestApi::deleteUser(4000000000u); }, "DELETE", "/api/v1/admin/users/4000000000");

    // System information and settings.
    row("getSystemVersion", [] { return RestApi::getSystemVersion(); }, "GET", "/api/v1/system/version");
    row("getSystemHealth", [] { return RestApi::getSystemHealth(); }, "GET", "/api/v1/system/health");
    row("getDataVersion", [] { return RestApi::getDataVersion(); }, "GET", "/api/v1/system/data-version");
    row("getSystemConfigs", [] { return RestApi::getSystemConfigs(); }, "GET", "/api/v1/admin/system/configs");
    // Settings travel as a list of key and value pairs in which each value is text: true becomes
    // "true" and 24 becomes "24". The path is trimmed. Array order matters in the comparison,
    // unlike the order of object keys.
    row("updateSystemConfigs", [] { return RestApi::updateSystemConfigs(true, 24, 1, "  /data/backups \t"); }, "PUT",
        "/api/v1/admin/system/configs",
        json(R"({"configs":[{"key":"auto_backup_enabled","value":"true"},{"key":"full_backup_interval","value":"24"},
                 {"key":"incremental_backup_interval","value":"1"},
                 {"key":"backup_storage_path","value":"/data/backups"}]})"));
    // Intervals are not range-checked, so 0 and -1 go out as "0" and "-1". The empty path is sent
    // as well.
    row("updateSystemConfigs off", [] { return RestApi::updateSystemConfigs(false, 0, -1, ""); }, "PUT",
        "/api/v1/admin/system/configs",
        json(R"({"configs":[{"key":"auto_backup_enabled","value":"false"},{"key":"full_backup_interval","value":"0"},
                 {"key":"incremental_backup_interval","value":"-1"},{"key":"backup_storage_path","value":""}]})"));

    // Backups, archive exports, data import and tasks.
    row("createBackup", [] { return RestApi::createBackup("nightly", true); }, "POST", "/api/v1/admin/system/backup",
        json(R"({"description":"nightly","fullBackup":true})"));
    row("listBackups", [] { return RestApi::listBackups(2, 5); }, "GET", "/api/v1/admin/system/backups?limit=5&page=2");
    // Here the slashes are escaped too, in contrast to storage paths. The id stays one path
    // segment, so its ".." cannot climb to another address.
    row("downloadBackup id encoded", [this] {
        return RestApi::downloadBackup("bk 1/../x", savePath("backup.bin"));
    }, "GET", "/api/v1/admin/system/backups/bk%201%2F..%2Fx/download", {}, {}, true);
    // The preview sends months even when it is 0; startArchiveExport in the next row leaves it
    // out.
    row("previewArchiveExport months 0", [] { return RestApi::previewArchiveExport(0, false); }, "POST",
        "/api/v1/admin/system/archive-export/preview", json(R"({"months":0,"includeVideos":false})"));
    // Months 0 and the empty start and end dates are dropped, while cutoff date, preview token and
    // password are sent even when empty.
    row("startArchiveExport minimal", [] { return RestApi::startArchiveExport("", true, false, 0, "", "", "", ""); },
        "POST", "/api/v1/admin/system/archive-export",
        json(R"({"cutoffDate":"","previewToken":"","password":"","includeVideos":true,
                 "cleanupAfterSuccess":false})"));
    // The password comes first among the arguments and the preview token last. All three optional
    // keys now appear.
    row("startArchiveExport full", [] {
        return RestApi::startArchiveExport("pw", false, true, 6, "2024-01-01", "2024-06-30", "2024-07-01", "tok");
    }, "POST", "/api/v1/admin/system/archive-export",
        json(R"({"cutoffDate":"2024-07-01","previewToken":"tok","password":"pw","includeVideos":false,
                 "cleanupAfterSuccess":true,"months":6,"startDate":"2024-01-01","endDate":"2024-06-30"})"));
    row("listArchiveExports", [] { return RestApi::listArchiveExports(1, 10); }, "GET",
        "/api/v1/admin/system/archive-exports?limit=10&page=1");
    row("getArchiveExportProgress id encoded", [] { return RestApi::getArchiveExportProgress("exp#1?x"); }, "GET",
        "/api/v1/admin/system/archive-export/exp%231%3Fx/progress");
    row("downloadArchiveExport id encoded", [this] {
        return RestApi::downloadArchiveExport("e/1", savePath("export.zip"));
    }, "GET", "/api/v1/admin/system/archive-export/e%2F1/download", {}, {}, true);
    // The import is always sent as not incremental; only the id and the type of the source come
    // from the caller.
    row("startDataImport", [] { return RestApi::startDataImport(88, "legacy"); }, "POST",
        "/api/v1/admin/system/data-import", json(R"({"isIncremental":false,"sourceType":"legacy","sourceId":88})"));
    row("getTaskProgress id encoded", [] { return RestApi::getTaskProgress("t 1&2"); }, "GET",
        "/api/v1/admin/system/tasks/t%201%262/progress");
    // An empty id is not refused: it leaves two slashes side by side in the path, and the request
    // is still sent.
    row("getTaskProgress empty id", [] { return RestApi::getTaskProgress(""); }, "GET",
        "/api/v1/admin/system/tasks//progress");

    // Device bindings.
    row("bindDevice", [] { return RestApi::bindDevice("user", "42", "M1", "DEV1", "wifi", "SN1"); }, "POST",
        "/api/v1/devices/bind",
        json(R"({"ownerType":"user","ownerId":"42","model":"M1","deviceId":"DEV1","connType":"wifi",
                 "serialNumber":"SN1"})"));
    // Without a serial number the device id takes its place, so "DEV1" appears twice. The empty
    // connection type leaves its key out.
    row("bindDevice serial from device id", [] { return RestApi::bindDevice("user", "42", "M1", "DEV1", "", ""); },
        "POST", "/api/v1/devices/bind",
        json(R"({"ownerType":"user","ownerId":"42","model":"M1","deviceId":"DEV1","serialNumber":"DEV1"})"));
    // With the device id empty as well there is nothing to fall back on, and serialNumber is
    // missing. The model and device id keys stay, both empty.
    row("bindDevice no serial at all", [] { return RestApi::bindDevice("user", "42", "", "", "", ""); }, "POST",
        "/api/v1/devices/bind", json(R"({"ownerType":"user","ownerId":"42","model":"","deviceId":""})"));
    // Unlike when binding, an empty model and an empty device id are left out, which leaves only
    // the owner.
    row("unbindDevice owner only", [] { return RestApi::unbindDevice("user", "42", "", ""); }, "POST",
        "/api/v1/devices/unbind", json(R"({"ownerType":"user","ownerId":"42"})"));
    row("unbindDevice", [] { return RestApi::unbindDevice("user", "42", "M1", "DEV1"); }, "POST",
        "/api/v1/devices/unbind", json(R"({"ownerType":"user","ownerId":"42","model":"M1","deviceId":"DEV1"})"));
    row("reportDeviceConnected", [] { return RestApi::reportDeviceConnected("user", "42", "DEV1", ""); }, "POST",
        "/api/v1/devices/binding/connected", json(R"({"ownerType":"user","ownerId":"42","deviceId":"DEV1"})"));
    row("reportDeviceConnected with type", [] { return RestApi::reportDeviceConnected("user", "42", "D", "usb"); },
        "POST", "/api/v1/devices/binding/connected",
        json(R"({"ownerType":"user","ownerId":"42","deviceId":"D","connType":"usb"})"));
    // This query keeps the order ownerType, ownerId, which is not alphabetical as in the paged
    // lists above. Both values are escaped, so an ampersand in an id cannot start a new parameter.
    row("listBindableDevices encoded", [] { return RestApi::listBindableDevices("org unit", "a b&c"); }, "GET",
        "/api/v1/devices/bindable?ownerType=org%20unit&ownerId=a%20b%26c");
    row("listDeviceBindings encoded", [] { return RestApi::listDeviceBindings("user&x=1", "a b&c"); }, "GET",
        "/api/v1/devices/bindings?ownerType=user%26x%3D1&ownerId=a%20b%26c");
    // The ids are joined with commas first and escaped afterwards: A1 and B2 give "A1,B2" and then
    // "A1%2CB2". The owner "%2" becomes "%252", which shows that text resembling an escape is not
    // taken for one.
    row("getDeviceBindingStatus", [] { return RestApi::getDeviceBindingStatus("user", "%2", {"A1", "B2"}); }, "GET",
        "/api/v1/devices/binding-status?ownerType=user&ownerId=%252&deviceIds=A1%2CB2");
    // An empty list still sends the deviceIds key, without a value.
    row("getDeviceBindingStatus no devices", [] { return RestApi::getDeviceBindingStatus("user", "42", {}); }, "GET",
        "/api/v1/devices/binding-status?ownerType=user&ownerId=42&deviceIds=");

    // Patient education.
    row("getEduCatalog", [] { return RestApi::getEduCatalog(); }, "GET", "/api/v1/org/edu-catalog");
    row("getEduToken", [] { return RestApi::getEduToken(); }, "GET", "/api/v1/org/edu-token");
}

void TestRestApi::builders()
{
    QFETCH(BuilderCall, call);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(QJsonObject, body);
    QFETCH(QByteArray, operationId);
    QFETCH(bool, download);

    // The test takes over ownership of the request, so it is deleted at the end of the row even if
    // a check fails before that.
    std::unique_ptr<RestRequest> request(call());
    QVERIFY(request);
    // Connected only now: the call is already on its way.
    QSignalSpy succeeded(request.get(), &RestRequest::success);
    QSignalSpy downloaded(request.get(), &RestRequest::downloadFinished);
    QSignalSpy failed(request.get(), &RestRequest::failed);
    QSignalSpy downloadFailed(request.get(), &RestRequest::downloadFailed);
    // Waits for any of the four outcomes, so a failed call ends the wait at once instead of
    // running into the time limit. The next line then tells whether it was the right one.
    QTRY_COMPARE(succeeded.count() + downloaded.count() + failed.count() + downloadFailed.count(), 1);
    QCOMPARE(download ? downloaded.count() : succeeded.count(), 1);

    // Exactly one recorded request also rules out a silent repeat or an extra call.
    QCOMPARE(m_server->requests().size(), 1);
    const RecordedRequest& sent = m_server->requests().first();
    QCOMPARE(sent.method, method);
    QCOMPARE(sent.target, target);
    // A row without a body demands that no bytes were sent at all; an empty object "{}" would fail
    // here.
    if (body.isEmpty()) {
        QVERIFY2(sent.body.isEmpty(), sent.body.constData());
    } else {
        QCOMPARE(sent.header("Content-Type"), QByteArray("application/json"));
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(sent.body, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QVERIFY(document.isObject());
        QCOMPARE(compact(document.object()), compact(body));
    }
    // Presence is checked apart from the value, because a header sent with an empty value would
    // pass the comparison below.
    QCOMPARE(sent.hasHeader(RestApi::OperationIdHeader), !operationId.isEmpty());
    QCOMPARE(sent.header(RestApi::OperationIdHeader), operationId);
    QCOMPARE(sent.header("Authorization"), QByteArray("Bearer session-token"));

    // Downloads take no part in the health bookkeeping; every other call does.
    QCOMPARE(request->contextCheck(), !download);
    // Holds for downloads as well, although they do not ask for the check.
    QVERIFY(request->isContextValid());
    if (download) {
        const QString file = downloaded.first().at(0).toString();
        QFile saved(file);
        QVERIFY2(saved.open(QIODevice::ReadOnly), qPrintable(file));
        // A download stores the reply untouched: even a JSON envelope goes into the file as it
        // came and is not unpacked.
        QCOMPARE(saved.readAll(), QByteArray(R"({"code":200,"data":{}})"));
    }
}

void TestRestApi::uploadFileSendsOneFilePart_data()
{
    QTest::addColumn<QString>("operationId");
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("trimmed id") << " op-9\n" << QByteArray("op-9");
    QTest::newRow("blank id") << "  " << QByteArray();
}

// Sends a small file and looks into the raw multipart body. The operation id travels as a header,
// just as with the JSON calls, and a blank one leaves the header out.
void TestRestApi::uploadFileSendsOneFilePart()
{
    QFETCH(QString, operationId);
    QFETCH(QByteArray, header);
    const QString path = savePath(QStringLiteral("scan.jpg"));
    {
        // The inner block closes the file, so its bytes are on disk before the upload reads it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The length is given because the data holds a zero byte: ten letters plus two bytes make
        // 12, while a plain C string would end after ten.
        file.write("JPEG-BYTES\x00\x01", 12);
    }

    std::unique_ptr<RestRequest> request(RestApi::uploadFile(path, operationId));
    QSignalSpy finished(request.get(), &RestRequest::uploadFinished);
    QSignalSpy succeeded(request.get(), &RestRequest::success);
    QTRY_COMPARE(finished.count(), 1);
    // Checked without a further wait: an upload reports both signals, and success must have been
    // sent by the time the wait above ends.
    QCOMPARE(succeeded.count(), 1);

    QCOMPARE(m_server->requests().size(), 1);
    const RecordedRequest& sent = m_server->requests().first();
    QCOMPARE(sent.method, QByteArray("POST"));
    QCOMPARE(sent.target, QByteArray("/api/v1/files/upload"));
    QVERIFY(sent.header("Content-Type").startsWith("multipart/form-data"));
    // One such header in the whole body means one part, the file, with no form fields beside it.
    QCOMPARE(sent.body.count("Content-Disposition"), 1);
    QVERIFY(sent.body.contains("name=\"file\""));
    QVERIFY(sent.body.contains("filename=\"scan.jpg\""));
    QVERIFY(sent.body.contains(QByteArray("JPEG-BYTES\x00\x01", 12)));
    QCOMPARE(sent.header(RestApi::OperationIdHeader), header);
    QCOMPARE(sent.hasHeader(RestApi::OperationIdHeader), !header.isEmpty());
    QCOMPARE(sent.header("Authorization"), QByteArray("Bearer session-token"));
    QVERIFY(request->contextCheck());
}

// A GET to another address takes over the common headers and the default timeout from RestBuilder
// but neither the token nor the context check. Header and timeout get unusual values first, so
// that finding them in the request proves they were copied.
void TestRestApi::getFromUrlLeavesTheSessionBehind()
{
    ScriptedHttpServer other;
    QVERIFY(other.listen());
    RestBuilder::instance().setHeader(QStringLiteral("X-Data-Version"), QStringLiteral("3"));
    RestBuilder::instance().setDefaultTimeout(4321);

    std::unique_ptr<RestRequest> request(RestApi::getFromUrl(other.baseUrl(), QStringLiteral("updates/version.json")));
    QSignalSpy succeeded(request.get(), &RestRequest::success);
    QTRY_COMPARE(succeeded.count(), 1);

    // Shows that the call went to the given address and not to the one RestBuilder was initialised
    // with.
    QVERIFY(m_server->requests().isEmpty());
    QCOMPARE(other.requests().size(), 1);
    const RecordedRequest& sent = other.requests().first();
    QCOMPARE(sent.method, QByteArray("GET"));
    QCOMPARE(sent.target, QByteArray("/updates/version.json"));
    QVERIFY(!sent.hasHeader("Authorization"));
    QCOMPARE(sent.header("X-Data-Version"), QByteArray("3"));
    QCOMPARE(request->client()->timeout(), 4321);
    QVERIFY(!request->contextCheck());
    // In the builder table even the downloads, which skip the check, still have a valid context;
    // this request has none.
    QVERIFY(!request->isContextValid());
}

// Goes one step further than getFromUrl: no token, no common headers and not even the configured
// timeout. The header and timeout set below must therefore not show up in the request.
void TestRestApi::downloadFromUrlUsesABareRequest()
{
    ScriptedHttpServer other;
    QVERIFY(other.listen());
    other.setHandler([](const RecordedRequest&) {
        ScriptedReply reply;
        reply.body = "installer bytes";
        return reply;
    });
    RestBuilder::instance().setHeader(QStringLiteral("X-Data-Version"), QStringLiteral("3"));
    RestBuilder::instance().setDefaultTimeout(4321);
    const QString target = savePath(QStringLiteral("setup.bin"));

    std::unique_ptr<RestRequest> request(
        RestApi::downloadFromUrl(other.origin(), QStringLiteral("/files/setup.bin"), target));
    // With a parent, the request would have a second owner besides the unique_ptr.
    QVERIFY(!request->parent());
    QSignalSpy finished(request.get(), &RestRequest::downloadFinished);
    QTRY_COMPARE(finished.count(), 1);

    QVERIFY(m_server->requests().isEmpty());
    QCOMPARE(other.requests().size(), 1);
    const RecordedRequest& sent = other.requests().first();
    QCOMPARE(sent.method, QByteArray("GET"));
    QCOMPARE(sent.target, QByteArray("/files/setup.bin"));
    QVERIFY(!sent.hasHeader("Authorization"));
    QVERIFY(!sent.hasHeader("X-Data-Version"));
    // Compared with a newly made client instead of a number, so the test keeps holding if that
    // default changes.
    QCOMPARE(request->client()->timeout(), RestClient().timeout());
    QVERIFY(!request->contextCheck());
    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("installer bytes"));
}

// Blanks, tabs and line ends are cut from both ends only; " a b " keeps its inner blank. What is
// empty after that counts as no id.
void TestRestApi::operationIdHeaders_data()
{
    QTest::addColumn<QString>("operationId");
    QTest::addColumn<QString>("expected");  // empty: no header
    QTest::newRow("plain") << "3f2a-11" << "3f2a-11";
    QTest::newRow("spaces around") << "  3f2a-11 \t\n" << "3f2a-11";
    QTest::newRow("inner space kept") << " a b " << "a b";
    QTest::newRow("only spaces") << "   " << "";
    QTest::newRow("empty") << "" << "";
}

void TestRestApi::operationIdHeaders()
{
    QFETCH(QString, operationId);
    QFETCH(QString, expected);
    // An empty map, not a map with an empty value, is what keeps the header out of a request.
    const QMap<QString, QString> headers = RestApi::operationIdHeaders(operationId);
    if (expected.isEmpty()) {
        QVERIFY(headers.isEmpty());
    } else {
        QCOMPARE(headers.size(), 1);
        // The name is spelled out here, while the other tests use RestApi::OperationIdHeader; this
        // line is what holds the text of the header in place.
        QCOMPARE(headers.value(QStringLiteral("X-Tessara-Operation-Id")), expected);
    }
}

// Each row changes one field of a default MediaInput and looks at one key of the resulting body.
// Rows come in groups, one for each rule, with the values on both sides of a limit.
void TestRestApi::mediaBody_data()
{
    QTest::addColumn<MediaEdit>("edit");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("expected");  // Undefined: the key is left out

    // Undefined is a value of its own in Qt's JSON types, distinct from null and "", so "left out"
    // cannot be mixed up with "sent empty".
    const QJsonValue absent(QJsonValue::Undefined);
    const auto row = [](const char* name, MediaEdit edit, const char* key, const QJsonValue& expected) {
        QTest::newRow(name) << edit << QString::fromLatin1(key) << expected;
    };

    // Trimmed and lowered, only "ir" and "meibo" count, and both are sent as "meibo". The match is
    // exact: "irx" gives "" like any other text, yet the key stays.
    row("image mode IR in capitals with spaces", [](MediaInput& m) { m.imageMode = "  IR "; }, "imageMode", "meibo");
    row("image mode Meibo", [](MediaInput& m) { m.imageMode = "Meibo"; }, "imageMode", "meibo");
    row("image mode colour", [](MediaInput& m) { m.imageMode = "color"; }, "imageMode", "");
    row("image mode infrared", [](MediaInput& m) { m.imageMode = "irx"; }, "imageMode", "");
    row("image mode empty", [](MediaInput& m) { m.imageMode = ""; }, "imageMode", "");

    // Both ends of the range 0 to 4 are sent; one step beyond either end drops the key rather than
    // clamping the value.
    row("degree 0 sent", [](MediaInput& m) { m.degree = 0; }, "degree", 0);
    row("degree 4 sent", [](MediaInput& m) { m.degree = 4; }, "degree", 4);
    row("degree 5 left out", [](MediaInput& m) { m.degree = 5; }, "degree", absent);
    row("degree -1 left out", [](MediaInput& m) { m.degree = -1; }, "degree", absent);

    // The same pattern for the range 0 to 100. Since 0 is a real value here, -1 has to be used for
    // "not known".
    row("dropout 0 sent", [](MediaInput& m) { m.estimatedDropoutPercent = 0; }, "estimatedDropoutPercent", 0);
    row("dropout 100 sent", [](MediaInput& m) { m.estimatedDropoutPercent = 100; }, "estimatedDropoutPercent", 100);
    row("dropout 101 left out", [](MediaInput& m) { m.estimatedDropoutPercent = 101; }, "estimatedDropoutPercent",
        absent);
    row("dropout -1 left out", [](MediaInput& m) { m.estimatedDropoutPercent = -1; }, "estimatedDropoutPercent",
        absent);

    // The time decides over both keys: without it even the default duration of 9 is dropped.
    row("no TBUT time: no record time", [](MediaInput& m) { m.tbutRecordTime = ""; }, "tbutRectime", absent);
    row("no TBUT time: no duration", [](MediaInput& m) { m.tbutRecordTime = ""; }, "tbutDuration", absent);
    // A time without an offset is read as local: 10:20:30 less eight hours is 02:20:30Z.
    row("TBUT local time in UTC", [](MediaInput& m) { m.tbutRecordTime = "2024-05-01 10:20:30"; }, "tbutRectime",
        "2024-05-01T02:20:30.000Z");
    // With an offset of -03:00, three hours are added: 10:20:30.250 becomes 13:20:30.250Z.
    // Milliseconds survive.
    row("TBUT time with offset in UTC", [](MediaInput& m) { m.tbutRecordTime = "2024-05-01T10:20:30.250-03:00"; },
        "tbutRectime", "2024-05-01T13:20:30.250Z");
    row("TBUT duration with a time", [](MediaInput& m) { m.tbutRecordTime = "2024-05-01 10:20:30"; },
        "tbutDuration", 9);
    // A text that is not empty but cannot be read as a time still counts as given: the key goes
    // out as "", and the duration is sent with it.
    row("TBUT unreadable time", [](MediaInput& m) { m.tbutRecordTime = "soon"; }, "tbutRectime", "");
    row("TBUT unreadable time keeps duration", [](MediaInput& m) { m.tbutRecordTime = "soon"; }, "tbutDuration", 9);

    // Unlike the TBUT time, createdAt is not moved to UTC. It gets milliseconds and an offset, and
    // the clock reading stays the same.
    row("createdAt local keeps PC offset", [](MediaInput& m) { m.creationTime = "2024-05-01 10:20:30"; }, "createdAt",
        "2024-05-01T10:20:30.000+08:00");
    row("createdAt keeps its own offset", [](MediaInput& m) { m.creationTime = "2024-05-01T10:20:30.250-03:00"; },
        "createdAt", "2024-05-01T10:20:30.250-03:00");
    row("createdAt UTC", [](MediaInput& m) { m.creationTime = "2024-05-01T10:20:30Z"; }, "createdAt",
        "2024-05-01T10:20:30.000Z");
    // Here an unreadable text passes through unchanged, where the TBUT time would become "".
    row("createdAt unreadable unchanged", [](MediaInput& m) { m.creationTime = "yesterday 5pm"; }, "createdAt",
        "yesterday 5pm");
    row("createdAt empty unchanged", [](MediaInput& m) { m.creationTime = ""; }, "createdAt", "");

    row("orientation empty", [](MediaInput& m) { m.captureOrientation = ""; }, "captureOrientation", "unknown");
    row("orientation given", [](MediaInput& m) { m.captureOrientation = "landscape"; }, "captureOrientation",
        "landscape");
    // Three results are possible: "imported" and "captured", found after trimming and lowering,
    // and "unknown" for everything else, empty text included.
    row("source type imported", [](MediaInput& m) { m.sourceType = " IMPORTED "; }, "sourceType", "imported");
    row("source type captured", [](MediaInput& m) { m.sourceType = "Captured"; }, "sourceType", "captured");
    row("source type other", [](MediaInput& m) { m.sourceType = "camera"; }, "sourceType", "unknown");
    row("source type empty", [](MediaInput& m) { m.sourceType = ""; }, "sourceType", "unknown");

    // For these three fields 0 means "none" and removes the key.
    row("parent 0 left out", [](MediaInput& m) { m.parentMediaId = 0; }, "parentMediaId", absent);
    row("parent sent", [](MediaInput& m) { m.parentMediaId = 9000000001LL; }, "parentMediaId", 9000000001LL);
    row("render source 0 left out", [](MediaInput& m) { m.renderSourceFileId = 0; }, "renderSourceFileId", absent);
    row("render source sent", [](MediaInput& m) { m.renderSourceFileId = 5; }, "renderSourceFileId", 5);
    row("render version 0 left out", [](MediaInput& m) { m.resultRenderVersion = 0; }, "resultRenderVersion", absent);
    row("render version sent", [](MediaInput& m) { m.resultRenderVersion = 3; }, "resultRenderVersion", 3);

    // There is no input for the description; the key is sent as "" whatever the other fields hold.
    row("description always empty", [](MediaInput&) {}, "description", "");
    row("result flag", [](MediaInput& m) { m.isMeiboResult = true; }, "isMeiboResult", true);
    row("exam id 64-bit", [](MediaInput& m) { m.examId = 8000000001LL; }, "examId", 8000000001LL);
    // A file id of 0 is sent on creation, while an update drops it.
    row("file id 0 still sent", [](MediaInput& m) { m.fileId = 0; }, "fileId", 0);
    row("empty name still sent", [](MediaInput& m) { m.name = ""; }, "name", "");
    row("empty oculus still sent", [](MediaInput& m) { m.oculus = ""; }, "oculus", "");
}

// Starts from fresh defaults, so an edit cannot carry over into the next row.
void TestRestApi::mediaBody()
{
    QFETCH(MediaEdit, edit);
    QFETCH(QString, key);
    QFETCH(QJsonValue, expected);
    MediaInput input;
    edit(input);
    const QJsonObject body = input.body();
    if (expected.isUndefined()) {
        QVERIFY2(!body.contains(key), compact(body).constData());
    } else {
        QVERIFY2(body.contains(key), compact(body).constData());
        // QJsonValue compares type and value together, so the number 0 and the text "0" would
        // differ.
        QCOMPARE(body.value(key), expected);
    }
}

void TestRestApi::mediaUpdateBody_data()
{
    QTest::addColumn<MediaUpdateEdit>("edit");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("expected");  // Undefined: the key is left out

    const QJsonValue absent(QJsonValue::Undefined);
    const auto row = [](const char* name, MediaUpdateEdit edit, const char* key, const QJsonValue& expected) {
        QTest::newRow(name) << edit << QString::fromLatin1(key) << expected;
    };

    // Update rows mostly use ISO texts: 10:20:30.123 at +02:00 is 08:20:30.123Z.
    row("TBUT ISO with ms and offset", [](MediaUpdateInput& m) { m.tbutRecordTime = "2024-05-01T10:20:30.123+02:00"; },
        "tbutRectime", "2024-05-01T08:20:30.123Z");
    // Missing milliseconds are filled in as .000, so the sent form always has the same width.
    row("TBUT ISO without ms", [](MediaUpdateInput& m) { m.tbutRecordTime = "2024-05-01T10:20:30Z"; }, "tbutRectime",
        "2024-05-01T10:20:30.000Z");
    // No Z and no offset: the text counts as local time and moves back by eight hours.
    row("TBUT ISO local", [](MediaUpdateInput& m) { m.tbutRecordTime = "2024-05-01T10:20:30.000"; }, "tbutRectime",
        "2024-05-01T02:20:30.000Z");
    row("TBUT unreadable", [](MediaUpdateInput& m) { m.tbutRecordTime = "not a time"; }, "tbutRectime", "");
    row("TBUT duration with a time", [](MediaUpdateInput& m) { m.tbutRecordTime = "2024-05-01T10:20:30Z"; },
        "tbutDuration", 7);
    row("no TBUT time: no record time", [](MediaUpdateInput& m) { m.tbutRecordTime = ""; }, "tbutRectime", absent);
    row("no TBUT time: no duration", [](MediaUpdateInput& m) { m.tbutRecordTime = ""; }, "tbutDuration", absent);
    row("degree 0 sent", [](MediaUpdateInput& m) { m.degree = 0; }, "degree", 0);
    row("degree 5 left out", [](MediaUpdateInput& m) { m.degree = 5; }, "degree", absent);
    row("degree -1 left out", [](MediaUpdateInput& m) { m.degree = -1; }, "degree", absent);
    // An empty orientation is left out of an update, while on creation it is sent as "unknown".
    row("orientation empty left out", [](MediaUpdateInput& m) { m.captureOrientation = ""; }, "captureOrientation",
        absent);
    row("orientation given", [](MediaUpdateInput& m) { m.captureOrientation = "portrait"; }, "captureOrientation",
        "portrait");
    // 0 leaves the key out, so an update without a new file does not send file id 0.
    row("file id 0 left out", [](MediaUpdateInput& m) { m.fileId = 0; }, "fileId", absent);
    row("file id sent", [](MediaUpdateInput& m) { m.fileId = 8000000003LL; }, "fileId", 8000000003LL);
    row("parent 0 left out", [](MediaUpdateInput& m) { m.parentMediaId = 0; }, "parentMediaId", absent);
    row("parent sent", [](MediaUpdateInput& m) { m.parentMediaId = 6; }, "parentMediaId", 6);
    row("empty oculus still sent", [](MediaUpdateInput& m) { m.oculus = ""; }, "oculus", "");
    row("empty direction still sent", [](MediaUpdateInput& m) { m.direction = ""; }, "direction", "");
    // The flag has no "not given" state: each update sends it, so a caller has to pass the current
    // value even when it changes something else.
    row("result flag false still sent", [](MediaUpdateInput& m) { m.isMeiboResult = false; }, "isMeiboResult", false);
}

// Works as mediaBody() does, on the update inputs.
void TestRestApi::mediaUpdateBody()
{
    QFETCH(MediaUpdateEdit, edit);
    QFETCH(QString, key);
    QFETCH(QJsonValue, expected);
    MediaUpdateInput input;
    edit(input);
    const QJsonObject body = input.body();
    if (expected.isUndefined()) {
        QVERIFY2(!body.contains(key), compact(body).constData());
    } else {
        QVERIFY2(body.contains(key), compact(body).constData());
        QCOMPARE(body.value(key), expected);
    }
}

// Fills in the four inputs that are empty or 0 by default, so that each optional key is present.
// The full key list then shows that nothing from the create body slips into an update.
void TestRestApi::mediaUpdateBodyLeavesOutCreateOnlyKeys()
{
    MediaUpdateInput input;
    input.tbutRecordTime = QStringLiteral("2024-05-01T10:20:30Z");
    input.parentMediaId = 4;
    input.captureOrientation = QStringLiteral("portrait");
    input.fileId = 5;
    const QJsonObject body = input.body();
    // keys() returns the names sorted, so the expected list has to be alphabetical too. The
    // duration appears because a time was set.
    QCOMPARE(body.keys(), (QStringList{"captureOrientation", "degree", "direction", "fileId", "isMeiboResult", "oculus",
                                       "parentMediaId", "tbutDuration", "tbutRectime"}));
    // Repeats the check key by key, so that a failure names the key at fault.
    for (const char* key : {"examId", "name", "description", "createdAt", "imageMode", "sourceType",
                            "estimatedDropoutPercent", "renderSourceFileId", "resultRenderVersion"})
        QVERIFY2(!body.contains(QLatin1String(key)), key);
}

// Any accepted spelling of a reference ends up as "storage/" plus a relative path. Text up to and
// including the first "storage/files/" is cut off; otherwise leading slashes go and the prefix is
// added where it is missing.
void TestRestApi::normalizeStoragePath_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("expected");
    QTest::newRow("absolute files path") << "/storage/files/2024/05/a.jpg" << "storage/2024/05/a.jpg";
    QTest::newRow("files path after a folder") << "media/storage/files/2024/05/a.jpg" << "storage/2024/05/a.jpg";
    // The prefix is recognised in any case and written back in lower case, so it is not added
    // twice.
    QTest::newRow("storage prefix any case") << "Storage/b.png" << "storage/b.png";
    QTest::newRow("bare name") << "c.png" << "storage/c.png";
    // The files path only counts at the start or after a slash. "mystorage/files/" has neither
    // before it, so the whole text is kept behind a new prefix.
    QTest::newRow("files path inside a word") << "mystorage/files/d.png" << "storage/mystorage/files/d.png";
    // Nothing in gives the bare prefix, not an empty text.
    QTest::newRow("empty") << "" << "storage/";
    QTest::newRow("back slashes and spaces") << "  \\storage\\files\\x.png \t" << "storage/x.png";
    QTest::newRow("files prefix in capitals") << "STORAGE/FILES/y.png" << "storage/y.png";
    QTest::newRow("many leading slashes") << "///c.png" << "storage/c.png";
    // Without the closing slash this is not the files path but an ordinary name below "storage/",
    // and it stays as it is.
    QTest::newRow("storage without files") << "storage/files" << "storage/files";
    // Cutting happens once: what follows the first match is "storage/files/e.png", and it gets the
    // prefix in front without being looked at again.
    QTest::newRow("first files prefix wins") << "x/storage/files/storage/files/e.png" << "storage/storage/files/e.png";
}

void TestRestApi::normalizeStoragePath()
{
    QFETCH(QString, reference);
    QFETCH(QString, expected);
    QCOMPARE(RestApi::normalizeStoragePath(reference), expected);
}

TESSARA_TEST_MAIN(TestRestApi)
#include "test_rest_api.moc"
