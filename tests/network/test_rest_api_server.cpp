// The call catalogue against the real local server program: one round trip
// per record kind (create, read, page, update, delete), a media upload bound
// to an exam and its download, the account calls and the system calls.

#include "network/RestApi.h"

#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"
#include "support/QuorServerProcess.h"
#include "support/TestMain.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

using tessara::test::QuorServerProcess;

namespace {

// What one call ended in.
struct Outcome
{
    // Stays false on a timeout. Tests that expect a refusal check it before !succeeded, so a
    // silent server can't pass for a server that said no.
    bool replied = false;    // an outcome arrived in time
    bool succeeded = false;  // HTTP success and an envelope code of 200 or 201
    int code = 0;            // failure code (server code, HTTP status or network error)
    QString message;
    QJsonObject object;      // the reply envelope
    QString savedFile;       // downloads

    // A missing data member, or one that is an array, gives an empty object here, so chained
    // lookups fall back to empty text or 0 instead of failing.
    QJsonObject data() const { return object.value(QStringLiteral("data")).toObject(); }
    // Gives 0 when the reply has no numeric id, which is why callers test for id > 0 before using
    // it.
    qint64 id() const { return data().value(QStringLiteral("id")).toInteger(); }
    QString describe() const
    {
        // The two texts go into one arg() call, which replaces both markers in a single pass. With
        // chained calls, a "%3" inside the server's message would be taken for a marker.
        return QStringLiteral("code %1: %2 %3")
            .arg(code)
            .arg(message, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    }
};

// Waits for the outcome of a builder's request and releases it.
Outcome await(RestRequest* raw)
{
    // Takes ownership, so the caller must not keep the pointer. The lambdas below hold a reference
    // to the local outcome, and their connections end when the request is destroyed on return.
    std::unique_ptr<RestRequest> request(raw);
    Outcome outcome;
    // This signal alone doesn't mean the call worked: the envelope may still carry an error code,
    // so isApiSuccess decides. In that case message stays empty and the reason is found in object,
    // which describe() prints as well.
    QObject::connect(request.get(), &RestRequest::success, [&outcome](const QJsonDocument& document) {
        outcome.replied = true;
        outcome.object = document.object();
        outcome.succeeded = isApiSuccess(outcome.object);
        if (!outcome.succeeded)
            outcome.code = outcome.object.value(QStringLiteral("code")).toInt();
    });
    // No envelope is stored on this path, so data() is empty and id() is 0; code and message hold
    // what is known.
    QObject::connect(request.get(), &RestRequest::failed, [&outcome](int code, const QString& message) {
        outcome.replied = true;
        outcome.code = code;
        outcome.message = message;
    });
    // A finished download brings no envelope, so arriving here is itself the success and object
    // stays empty.
    QObject::connect(request.get(), &RestRequest::downloadFinished,
                     [&outcome](const QString& file, const RestRequest::TextPairs&) {
                         outcome.replied = true;
                         outcome.succeeded = true;
                         outcome.savedFile = file;
                     });
    QObject::connect(request.get(), &RestRequest::downloadFailed, [&outcome](int code, const QString& message) {
        outcome.replied = true;
        outcome.code = code;
        outcome.message = message;
    });
    // qWaitFor runs the event loop that network replies need, and returns as soon as one handler
    // sets replied. On a timeout replied and succeeded both stay false and code stays 0, so this
    // message is what tells it apart from a server error.
    if (!QTest::qWaitFor([&outcome] { return outcome.replied; }, 15000))
        outcome.message = QStringLiteral("no outcome within 15 s");
    return outcome;
}

// Keeps the order of the page. A failed call also yields an empty list, so the tests that expect
// an empty list run EXPECT_OK on the outcome first.
QList<qint64> itemIds(const Outcome& outcome)
{
    QList<qint64> ids;
    const QJsonArray items = outcome.data().value(QStringLiteral("items")).toArray();
    for (const QJsonValue& item : items)
        ids.append(item.toObject().value(QStringLiteral("id")).toInteger());
    return ids;
}

// A fresh id marks a create as a new operation; sending an earlier one again returns the earlier
// record, as repeatedCreateWithOneOperationIdMakesOneRecord shows.
QString newOperationId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

}  // namespace

// QVERIFY2 returns from the enclosing function on failure, so this fits functions returning void.
// createPatient and createExam return a value and therefore check succeeded by hand.
#define EXPECT_OK(outcome) QVERIFY2((outcome).succeeded, qPrintable((outcome).describe()))

// Qt Test runs the private slots in the order of their declaration, with initTestCase first and
// cleanupTestCase last. The tests share one server, its records and the token held by the
// RestBuilder singleton, so patients get a different external id in each test, and a test that
// changes the token must leave a working administrator token behind.
class TestRestApiServer : public QObject
{
    Q_OBJECT
private slots:
    // If a check in here fails, Qt Test skips the test functions, so they can rely on a running
    // server and a signed-in administrator.
    void initTestCase();
    void cleanupTestCase();

    void sessionCalls();
    void patientRoundTrip();
    void repeatedCreateWithOneOperationIdMakesOneRecord();
    void examRoundTrip();
    void mediaUploadBindAndDownload();
    void favoriteRoundTrip();
    void templateRoundTrip();
    void hospitalInfoRoundTrip();
    void userRoundTrip();
    void systemCalls();

private:
    // The two helpers stand outside the slots section so that Qt Test doesn't run them as tests.
    // Both return 0 on failure after logging the reason, and the calling test has to check for it.
    qint64 createPatient(const QString& externalId);
    qint64 createExam(qint64 patientId);

    QuorServerProcess m_server;
    // Holds the file to upload and the downloaded copy; the directory and its contents are removed
    // when the test object is destroyed.
    QTemporaryDir m_dir;
    // Set at sign-in and replaced by sessionCalls after its refresh, so it holds the token from
    // the latest reply.
    QString m_refreshToken;
};

void TestRestApiServer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The server must be up before baseUrl(), adminAccount() and adminPassword() are used below.
    // Its own output is added to the failure text because a failed start leaves nothing else to
    // inspect.
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString() + QLatin1Char('\n') + m_server.output()));
    RestBuilder& builder = RestBuilder::instance();
    QVERIFY(builder.initialize(m_server.baseUrl()));
    // The builder is a singleton, so the token is cleared to make the sign-in start without one.
    builder.setToken(QString());

    const Outcome signedIn = await(RestApi::login(m_server.adminAccount(), m_server.adminPassword()));
    EXPECT_OK(signedIn);
    const QString token = signedIn.data().value(QStringLiteral("accessToken")).toString();
    m_refreshToken = signedIn.data().value(QStringLiteral("refreshToken")).toString();
    QVERIFY(!token.isEmpty());
    QVERIFY(!m_refreshToken.isEmpty());
    // From here on the calls run as the administrator. The token is set after both checks, so an
    // empty one doesn't reach the tests.
    builder.setToken(token);
}

void TestRestApiServer::cleanupTestCase()
{
    // The builder outlives this object, and the token belongs to a server that is about to stop.
    RestBuilder::instance().setToken(QString());
    m_server.stop();
}

// Apart from the external id the patients made here are identical, so a test that needs to find
// one by name has to rename it first.
qint64 TestRestApiServer::createPatient(const QString& externalId)
{
    const Outcome created = await(
        RestApi::createPatient(externalId, "Ada", "Lovelace", "female", "1990-02-03", "", newOperationId()));
    if (!created.succeeded) {
        qWarning() << "createPatient failed:" << created.describe();
        return 0;
    }
    return created.id();
}

// The patient must exist already. The device "TS-1" is fixed, and examRoundTrip reads it back and
// later changes it.
qint64 TestRestApiServer::createExam(qint64 patientId)
{
    const Outcome created =
        await(RestApi::createPatientExam(patientId, "TS-1", "MGD", newOperationId(), "2024-05-01 10:00:00"));
    if (!created.succeeded) {
        qWarning() << "createPatientExam failed:" << created.describe();
        return 0;
    }
    return created.id();
}

void TestRestApiServer::sessionCalls()
{
    const Outcome session = await(RestApi::getSession());
    EXPECT_OK(session);
    const Outcome profile = await(RestApi::getUserProfile());
    EXPECT_OK(profile);
    QCOMPARE(profile.data().value(QStringLiteral("account")).toString(), m_server.adminAccount());

    const Outcome verified = await(RestApi::verifyPassword(m_server.adminPassword()));
    EXPECT_OK(verified);
    // Adding a character to the real password guarantees a wrong one, whatever the server process
    // was given.
    const Outcome wrong = await(RestApi::verifyPassword(m_server.adminPassword() + QStringLiteral("x")));
    QVERIFY(wrong.replied);
    QVERIFY(!wrong.succeeded);

    // A refreshed session's access token works for further calls.
    const Outcome refreshed = await(RestApi::refreshSession(m_refreshToken));
    EXPECT_OK(refreshed);
    const QString token = refreshed.data().value(QStringLiteral("accessToken")).toString();
    QVERIFY(!token.isEmpty());
    m_refreshToken = refreshed.data().value(QStringLiteral("refreshToken")).toString();
    // The new token must be in place before the next call, otherwise getSession would prove only
    // that the old one still works. The tests after this one run on it too.
    RestBuilder::instance().setToken(token);
    EXPECT_OK(await(RestApi::getSession()));
}

void TestRestApiServer::patientRoundTrip()
{
    const qint64 id = createPatient(QStringLiteral("P-round"));
    QVERIFY(id > 0);

    const Outcome read = await(RestApi::getPatient(qint32(id)));
    EXPECT_OK(read);
    QCOMPARE(read.data().value(QStringLiteral("externalId")).toString(), QStringLiteral("P-round"));
    QCOMPARE(read.data().value(QStringLiteral("lastName")).toString(), QStringLiteral("Lovelace"));

    const Outcome page = await(RestApi::listPatients(1, 100));
    EXPECT_OK(page);
    // Tests for membership rather than an exact list, so other patients on the page don't matter.
    QVERIFY(itemIds(page).contains(id));

    // Empty texts of an update leave the stored values alone.
    const Outcome updated =
        await(RestApi::updatePatient(qint32(id), "P-round", "Augusta", "", "", "", "moved", true));
    EXPECT_OK(updated);
    // Reads the record again instead of trusting the update's own reply, so the checks see what
    // was stored. The last name was sent as "" and must still be "Lovelace".
    const Outcome reread = await(RestApi::getPatient(qint32(id)));
    EXPECT_OK(reread);
    QCOMPARE(reread.data().value(QStringLiteral("firstName")).toString(), QStringLiteral("Augusta"));
    QCOMPARE(reread.data().value(QStringLiteral("lastName")).toString(), QStringLiteral("Lovelace"));
    QCOMPARE(reread.data().value(QStringLiteral("notes")).toString(), QStringLiteral("moved"));
    QCOMPARE(reread.data().value(QStringLiteral("isShared")).toBool(), true);

    // The search text travels encoded: "+" and "&" are part of it.
    const qint64 other = createPatient(QStringLiteral("P+1&2"));
    QVERIFY(other > 0);
    const Outcome found = await(RestApi::searchPatients(1, 20, "P+1&2"));
    EXPECT_OK(found);
    // In a query string a bare "+" is commonly read as a space, so an unencoded search would look
    // for "P 1&2" and miss this patient.
    QCOMPARE(itemIds(found), QList<qint64>{other});
    const Outcome byName = await(RestApi::searchPatients(1, 20, "Augusta"));
    EXPECT_OK(byName);
    // Exactly one match is expected: the first patient was renamed to "Augusta", while the second
    // still has the "Ada" given by createPatient.
    QCOMPARE(itemIds(byName), QList<qint64>{id});

    EXPECT_OK(await(RestApi::deletePatient(qint32(id))));
    const Outcome gone = await(RestApi::getPatient(qint32(id)));
    // The read must be answered and refused; without this check a timeout would look like a
    // deleted patient.
    QVERIFY(gone.replied);
    QVERIFY(!gone.succeeded);
    QVERIFY(!itemIds(await(RestApi::listPatients(1, 100))).contains(id));
}

void TestRestApiServer::repeatedCreateWithOneOperationIdMakesOneRecord()
{
    // The second send carries the same id with spaces around it: the builder
    // trims it, so the server sees the same operation and answers the first
    // result again.
    const QString operationId = newOperationId();
    const Outcome first =
        await(RestApi::createPatient("P-once", "Ada", "King", "female", "1990-02-03", "", operationId));
    EXPECT_OK(first);
    const Outcome again = await(RestApi::createPatient("P-once", "Ada", "King", "female", "1990-02-03", "",
                                                       QStringLiteral("  ") + operationId + QStringLiteral(" ")));
    EXPECT_OK(again);
    // Equal ids show that the second call returned the first record. Two separate creates would
    // give two different ids even though the fields match.
    QCOMPARE(again.id(), first.id());
}

void TestRestApiServer::examRoundTrip()
{
    const qint64 patientId = createPatient(QStringLiteral("P-exam"));
    QVERIFY(patientId > 0);
    const qint64 examId = createExam(patientId);
    QVERIFY(examId > 0);

    const Outcome read = await(RestApi::getExam(examId));
    EXPECT_OK(read);
    QCOMPARE(read.data().value(QStringLiteral("patientId")).toInteger(), patientId);
    QCOMPARE(read.data().value(QStringLiteral("device")).toString(), QStringLiteral("TS-1"));

    const Outcome page = await(RestApi::listPatientExams(patientId, 1, 20));
    EXPECT_OK(page);
    // The list can be compared exactly because the patient was created for this test and has one
    // exam.
    QCOMPARE(itemIds(page), QList<qint64>{examId});

    EXPECT_OK(await(RestApi::updateExam(examId, "TS-2", "dry eye", "2024-05-02 09:00:00")));
    const Outcome reread = await(RestApi::getExam(examId));
    EXPECT_OK(reread);
    QCOMPARE(reread.data().value(QStringLiteral("device")).toString(), QStringLiteral("TS-2"));
    QCOMPARE(reread.data().value(QStringLiteral("diagnosis")).toString(), QStringLiteral("dry eye"));

    EXPECT_OK(await(RestApi::deleteExam(examId)));
    const Outcome gone = await(RestApi::getExam(examId));
    QVERIFY(gone.replied);
    QVERIFY(!gone.succeeded);
    // The patient still exists, so listing must succeed with no items; a refusal here would be a
    // failure, unlike for the deleted exam.
    const Outcome empty = await(RestApi::listPatientExams(patientId, 1, 20));
    EXPECT_OK(empty);
    QVERIFY(itemIds(empty).isEmpty());
}

void TestRestApiServer::mediaUploadBindAndDownload()
{
    const qint64 patientId = createPatient(QStringLiteral("P-media"));
    QVERIFY(patientId > 0);
    const qint64 examId = createExam(patientId);
    QVERIFY(examId > 0);

    // The space and "#" are deliberate test input: in a URL an unencoded "#" starts the fragment
    // and would cut off what follows.
    const QString local = m_dir.filePath(QStringLiteral("lid #1.jpg"));
    // The length is given because the text contains a zero byte; without it the array would stop
    // after 17 bytes. The 21 are 4 leading bytes, 13 of text with its spaces, 3 trailing bytes and
    // the literal's closing zero.
    const QByteArray bytes = QByteArray("\xFF\xD8\xFF\xE0 image bytes \x00\x01\x02", 21);
    {
        // The inner block ends the file's life before the upload. Its destructor closes it and
        // writes out buffered bytes, which the upload could otherwise miss.
        QFile file(local);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const Outcome uploaded = await(RestApi::uploadFile(local, newOperationId()));
    EXPECT_OK(uploaded);
    const qint64 fileId = uploaded.id();
    const QString storagePath = uploaded.data().value(QStringLiteral("storagePath")).toString();
    QVERIFY(fileId > 0);
    QVERIFY(!storagePath.isEmpty());

    // Binding needs both ids: the exam made above and the file just uploaded. The upload alone
    // doesn't attach anything to the exam.
    const Outcome created = await(RestApi::createMedia(examId, fileId, "lid.jpg", "up", "od", "2024-05-01 10:20:30",
                                                       12, "2024-05-01 10:20:30", "IR", 3, false, 0, "",
                                                       newOperationId(), 40, 0, 0, "captured"));
    EXPECT_OK(created);
    const qint64 mediaId = created.id();
    QVERIFY(mediaId > 0);

    // The exam now lists the media, bound to the uploaded file.
    const Outcome exam = await(RestApi::getExam(examId));
    EXPECT_OK(exam);
    const QJsonArray images = exam.data().value(QStringLiteral("images")).toArray();
    // The count is checked before first(), which on an empty array would give an undefined value
    // and show up as a misleading id mismatch.
    QCOMPARE(images.size(), 1);
    const QJsonObject media = images.first().toObject();
    QCOMPARE(media.value(QStringLiteral("id")).toInteger(), mediaId);
    QCOMPARE(media.value(QStringLiteral("fileId")).toInteger(), fileId);
    // The call passed "IR" and the record reads "meibo", so the mode is translated on the way.
    // This check pins the translated name.
    QCOMPARE(media.value(QStringLiteral("imageMode")).toString(), QStringLiteral("meibo"));
    QCOMPARE(media.value(QStringLiteral("degree")).toInt(), 3);
    // No argument of createMedia above carries this text; it is what a record shows until
    // updateMedia sets an orientation.
    QCOMPARE(media.value(QStringLiteral("captureOrientation")).toString(), QStringLiteral("unknown"));

    EXPECT_OK(await(RestApi::updateMedia(mediaId, "os", "down", "", 0, 1, false, 0, "portrait", 0)));
    const Outcome reread = await(RestApi::getExam(examId));
    EXPECT_OK(reread);
    const QJsonObject changed = reread.data().value(QStringLiteral("images")).toArray().first().toObject();
    QCOMPARE(changed.value(QStringLiteral("oculus")).toString(), QStringLiteral("os"));
    QCOMPARE(changed.value(QStringLiteral("degree")).toInt(), 1);
    QCOMPARE(changed.value(QStringLiteral("captureOrientation")).toString(), QStringLiteral("portrait"));
    // The update changes the details from "od" and degree 3 to "os" and degree 1, but must leave
    // the link to the uploaded file as it was.
    QCOMPARE(changed.value(QStringLiteral("fileId")).toInteger(), fileId);

    // The stored file comes back byte for byte through its storage path.
    const QString target = m_dir.filePath(QStringLiteral("downloaded.jpg"));
    const Outcome downloaded = await(RestApi::downloadStorageFile(storagePath, target));
    QVERIFY2(downloaded.succeeded, qPrintable(downloaded.describe()));
    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // QByteArray compares by length and content, so the zero bytes inside the data are covered as
    // well.
    QCOMPARE(saved.readAll(), bytes);

    EXPECT_OK(await(RestApi::deleteMedia(mediaId)));
    const Outcome after = await(RestApi::getExam(examId));
    EXPECT_OK(after);
    // Deleting the media must empty the exam's list while the exam itself stays readable. It comes
    // after the download, which needs the stored file.
    QVERIFY(after.data().value(QStringLiteral("images")).toArray().isEmpty());
}

void TestRestApiServer::favoriteRoundTrip()
{
    const qint64 patientId = createPatient(QStringLiteral("P-fav"));
    QVERIFY(patientId > 0);
    const qint64 examId = createExam(patientId);
    QVERIFY(examId > 0);

    const Outcome added = await(RestApi::addFavorite(examId, "Case", "first", newOperationId()));
    EXPECT_OK(added);
    const qint64 favoriteId = added.id();
    QVERIFY(favoriteId > 0);

    const Outcome page = await(RestApi::listFavorites(1, 100));
    EXPECT_OK(page);
    QVERIFY(itemIds(page).contains(favoriteId));

    const Outcome updated = await(RestApi::updateFavoriteDescription(favoriteId, "second"));
    EXPECT_OK(updated);
    QCOMPARE(updated.data().value(QStringLiteral("description")).toString(), QStringLiteral("second"));

    // Removal goes by the exam's id, not the favourite's, so the check below looks for favoriteId
    // to see that the right entry went away.
    EXPECT_OK(await(RestApi::removeFavoriteByExam(examId)));
    const Outcome after = await(RestApi::listFavorites(1, 100));
    EXPECT_OK(after);
    QVERIFY(!itemIds(after).contains(favoriteId));
}

void TestRestApiServer::templateRoundTrip()
{
    const Outcome created = await(RestApi::createTemplate("dry", "D-77", "Dry eye & MGD"));
    EXPECT_OK(created);
    const qint64 id = created.id();
    QVERIFY(id > 0);

    // The keyword contains "&", which would end the query parameter if sent unencoded and leave
    // just "Dry eye " to search for.
    const Outcome page = await(RestApi::listTemplates(1, 20, "", "", "Dry eye & MGD"));
    EXPECT_OK(page);
    QCOMPARE(itemIds(page), QList<qint64>{id});

    const Outcome updated = await(RestApi::updateTemplate(qint32(id), "dry", "D-78", "Evaporative"));
    EXPECT_OK(updated);
    QCOMPARE(updated.data().value(QStringLiteral("diagCode")).toString(), QStringLiteral("D-78"));
    // The search uses a word that exists since the update, so a match shows that the new text is
    // both stored and searchable.
    const Outcome byKeyword = await(RestApi::listTemplates(1, 20, "", "", "Evaporative"));
    EXPECT_OK(byKeyword);
    QCOMPARE(itemIds(byKeyword), QList<qint64>{id});

    EXPECT_OK(await(RestApi::deleteTemplate(qint32(id))));
    const Outcome after = await(RestApi::listTemplates(1, 20, "", "", "Evaporative"));
    EXPECT_OK(after);
    QVERIFY(itemIds(after).isEmpty());
}

void TestRestApiServer::hospitalInfoRoundTrip()
{
    // Reading must succeed before anything was saved by this test. There is no create or delete
    // for this record, so the round trip is read, update, read.
    EXPECT_OK(await(RestApi::getHospitalInfo()));
    EXPECT_OK(await(RestApi::updateHospitalInfo("Eye Report", "Road 1", "", "desk@clinic.test", "123", "",
                                                "Clinic", "")));
    const Outcome read = await(RestApi::getHospitalInfo());
    EXPECT_OK(read);
    QCOMPARE(read.data().value(QStringLiteral("report_title")).toString(), QStringLiteral("Eye Report"));
    QCOMPARE(read.data().value(QStringLiteral("hospital_name")).toString(), QStringLiteral("Clinic"));
    QCOMPARE(read.data().value(QStringLiteral("hospital_email")).toString(), QStringLiteral("desk@clinic.test"));
}

void TestRestApiServer::userRoundTrip()
{
    const Outcome created = await(RestApi::createUser("doc.one", "Doc", "One", "Doc-pass-1", false));
    EXPECT_OK(created);
    const qint64 id = created.id();
    QVERIFY(id > 0);
    // The last argument of createUser decides the role: false gives "doctor" here, and true in the
    // update below gives "admin".
    QCOMPARE(created.data().value(QStringLiteral("role")).toString(), QStringLiteral("doctor"));

    const Outcome page = await(RestApi::listUsers(1, 20, "doc.one"));
    EXPECT_OK(page);
    QCOMPARE(itemIds(page), QList<qint64>{id});

    // No password in the update: the old one still signs in.
    const Outcome updated = await(RestApi::updateUser(quint32(id), "doc.one", "", "Doctor", "One", true));
    EXPECT_OK(updated);
    QCOMPARE(updated.data().value(QStringLiteral("role")).toString(), QStringLiteral("admin"));
    QCOMPARE(updated.data().value(QStringLiteral("firstName")).toString(), QStringLiteral("Doctor"));
    // Kept so that the administrator's token can be put back after signing in as another user,
    // whatever the sign-in does to the builder's token.
    const QString adminToken = RestBuilder::instance().token();
    const Outcome signedIn = await(RestApi::login("doc.one", "Doc-pass-1"));
    EXPECT_OK(signedIn);
    // Must come before deleteUser, so that the account is removed by the administrator and not by
    // its own session, and so that systemCalls runs as the administrator.
    RestBuilder::instance().setToken(adminToken);

    EXPECT_OK(await(RestApi::deleteUser(quint32(id))));
    const Outcome after = await(RestApi::listUsers(1, 20, "doc.one"));
    EXPECT_OK(after);
    QVERIFY(itemIds(after).isEmpty());
}

void TestRestApiServer::systemCalls()
{
    EXPECT_OK(await(RestApi::getSystemHealth()));
    EXPECT_OK(await(RestApi::getSystemVersion()));
    const Outcome dataVersion = await(RestApi::getDataVersion());
    EXPECT_OK(dataVersion);
    // Checks that the field is present and not its value, since that depends on what the server
    // holds at this point.
    QVERIFY(dataVersion.data().contains(QStringLiteral("dataVersion")));

    // The path is sent with two spaces before it and one after, and must be stored without them,
    // as the last check of this test shows.
    EXPECT_OK(await(RestApi::updateSystemConfigs(true, 24, 1, "  " + m_server.folder() + "/backups ")));
    const Outcome configs = await(RestApi::getSystemConfigs());
    EXPECT_OK(configs);
    QMap<QString, QString> stored;
    // For this call data is an array of key and value entries, so it is read from the envelope
    // directly; Outcome::data() would turn it into an empty object.
    const QJsonArray entries = configs.object.value(QStringLiteral("data")).toArray();
    for (const QJsonValue& entry : entries)
        stored.insert(entry.toObject().value(QStringLiteral("key")).toString(),
                      entry.toObject().value(QStringLiteral("value")).toString());
    // The settings come back as text even though they were passed as a bool and numbers. A JSON
    // true would become an empty string in the map and fail here.
    QCOMPARE(stored.value(QStringLiteral("auto_backup_enabled")), QStringLiteral("true"));
    QCOMPARE(stored.value(QStringLiteral("full_backup_interval")), QStringLiteral("24"));
    QCOMPARE(stored.value(QStringLiteral("incremental_backup_interval")), QStringLiteral("1"));
    QCOMPARE(stored.value(QStringLiteral("backup_storage_path")), m_server.folder() + "/backups");
}

// The class has Q_OBJECT but is defined in a .cpp file, so the moc output has to be included
// below, after the class definition, or its meta-object code would be missing at link time.
TESSARA_TEST_MAIN(TestRestApiServer)
#include "test_rest_api_server.moc"
