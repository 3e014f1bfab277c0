// The favourite store on a real cache: one live favourite per user and exam,
// the owner queries, and the push handler against the real local server
// (and a scripted loopback server where the exact request or a fault is
// looked at).

#include "CacheServerTestBed.h"
#include "RecordsServerFixture.h"

#include "network/ScriptedHttpServer.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace clinicalfixture;
using namespace recordsfixture;
using tessara::test::QuorServerProcess;
using tessara::test::RecordedRequest;
using tessara::test::ScriptedHttpServer;
using tessara::test::ScriptedReply;

namespace {

const QString kFavorites = QStringLiteral("favorites");

// Leaves the id unset; the tests read it from the entity after createWithSync.
FavoriteEntity favourite(const QString& examId, qint64 owner, const QString& title = QStringLiteral("T"),
                         const QString& description = QString())
{
    FavoriteEntity f;
    f.setExamId(examId);
    f.setTitle(title);
    f.setDescription(description);
    f.setCreateById(owner);
    return f;
}

// Sorted, so that a comparison does not depend on the order in which the query returns its rows.
QStringList titlesOf(const QList<FavoriteEntity>& list)
{
    QStringList titles;
    for (const FavoriteEntity& f : list)
        titles << f.title();
    titles.sort();
    return titles;
}

}  // namespace

// The test bed is a private base, so its helpers are called like own methods. The usual sequence
// is a DAO write, which leaves a pending registry row, then push, which runs the handler for that
// row, then acknowledge, which enters the outcome in the registry. Only after that do the tests
// read a new remoteId.
class TestFavoriteStore : public QObject, private CacheServerTestBed
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void oneLiveFavouritePerUserAndExam();
    void findByExamAndOwnerSeesOnlyTheSignedInUser();
    void findByOwner_data();
    void findByOwner();
    void pushesReachTheServer();
    void resentCreateIsRecognisedByItsOperationId();
    void requestsAreTheServersForm();
    void deleteOfFavouriteTheServerLostIsDone_data();
    void deleteOfFavouriteTheServerLostIsDone();
    void failures_data();
    void failures();
    void deletedRowIsNotCreated();
    void replyToAnOldOperationIsSuperseded();
};

void TestFavoriteStore::initTestCase()
{
    startServers();
    // A failure here skips every test, since none of the server checks mean anything without a
    // signed-in user.
    QVERIFY(signedInUid() > 0);
}

void TestFavoriteStore::cleanupTestCase()
{
    stopServers();
}

// Runs before each test function and each data row, so every case starts on a newly opened cache.
// The signed-in user matters because findByExamAndOwner takes no owner argument; the tests count
// rows of owner 7 as that user's.
void TestFavoriteStore::init()
{
    openCache();
    setSignedInUser(kOwner);
}

// The account is global state, so it is emptied here and does not carry over into the next case.
void TestFavoriteStore::cleanup()
{
    closeCache();
    GlobalConfig::instance().setCurrentUserAccount(UserAccount());
}

void TestFavoriteStore::oneLiveFavouritePerUserAndExam()
{
    const QString exam = createExam(createPatient(QStringLiteral("F-1")));
    QVERIFY(!exam.isEmpty());
    FavoriteDao& dao = FavoriteDao::instance();
    FavoriteEntity first = favourite(exam, 7);
    QVERIFY(dao.createWithSync(first));

    FavoriteEntity second = favourite(exam, 7, QStringLiteral("again"));
    QString message;
    // The message is compared right after the call, so the callback of a refused create has to run
    // before createWithSync returns.
    QVERIFY(!dao.createWithSync(second, [&message](bool, const QString& text) { message = text; }));
    QCOMPARE(message, QStringLiteral("Failed to save to local database"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM favorites WHERE exam_id = :e"), {{"e", exam}}), 1);
    // The refusal covers both writes: neither a favourite nor a registry row may remain, or the
    // engine would have a create to push without a row behind it.
    QVERIFY(!registryExists(kFavorites, second.id()));

    // Another user's favourite of the same exam is independent.
    FavoriteEntity other = favourite(exam, 8);
    QVERIFY(dao.createWithSync(other));

    // Once the server has it, a delete keeps the row soft-deleted until the
    // server confirms; the soft-deleted row no longer holds the place.
    QVERIFY(markSynced(kFavorites, first.id(), 41));
    // From here the pair of user 7 and this exam has a soft-deleted row waiting for the server.
    // The create of the third favourite below must still succeed, which gives two rows for the
    // pair, of which one is live.
    QVERIFY(dao.deleteWithSync(first.id()));
    QVERIFY(rowExists(kFavorites, first.id()));
    QCOMPARE(registryRow(kFavorites, first.id()).syncStatus, QStringLiteral("pending_delete"));
    FavoriteEntity third = favourite(exam, 7, QStringLiteral("new"));
    QVERIFY(dao.createWithSync(third));
}

void TestFavoriteStore::findByExamAndOwnerSeesOnlyTheSignedInUser()
{
    const QString patient = createPatient(QStringLiteral("F-2"));
    const QString exam = createExam(patient);
    const QString otherExam = createExam(patient);
    // The other user's row is written first, so a lookup that ignored the owner would find it and
    // fail the next check.
    FavoriteEntity foreign = favourite(exam, 8, QStringLiteral("theirs"));
    QVERIFY(FavoriteDao::instance().createWithSync(foreign));

    bool ok = false;
    // An empty entity alone is ambiguous: with ok true it means no such favourite, with ok false
    // the query could not be run.
    QVERIFY(FavoriteDao::instance().findByExamAndOwner(exam, &ok).id().isEmpty());
    QVERIFY(ok);
    FavoriteEntity mine = favourite(exam, 7, QStringLiteral("mine"));
    QVERIFY(FavoriteDao::instance().createWithSync(mine));
    const FavoriteEntity found = FavoriteDao::instance().findByExamAndOwner(exam, &ok);
    QVERIFY(ok);
    QCOMPARE(found.id(), mine.id());
    QCOMPARE(found.title(), QStringLiteral("mine"));
    // Reset, so that the check after the call proves that the lookup sets the flag itself and does
    // not leave an old true standing.
    ok = false;
    QVERIFY(FavoriteDao::instance().findByExamAndOwner(otherExam, &ok).id().isEmpty());
    QVERIFY(ok);

    // With the database closed the result is the same empty entity as for no match, and only the
    // flag tells the two apart.
    db().close();
    QVERIFY(FavoriteDao::instance().findByExamAndOwner(exam, &ok).id().isEmpty());
    QVERIFY(!ok);
}

// The expected titles are written in sorted order, upper case before lower case, because titlesOf
// sorts what was found.
void TestFavoriteStore::findByOwner_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("no filter") << QString() << QStringList{"ABC in title", "plain", "sale 50%"};
    // Two rows match by different columns: "ABC in title" by its title, and "plain" by its
    // description "about abc".
    QTest::newRow("any ASCII case") << "abc" << QStringList{"ABC in title", "plain"};
    // Percent signs in the search text act as wildcards. "5%%" finds "sale 50%" because a 5
    // followed by anything matches; taken literally it would find nothing, as the title has a 0
    // after the 5.
    QTest::newRow("percent is a wildcard") << "5%%" << QStringList{"sale 50%"};
    QTest::newRow("no match") << "zzz" << QStringList{};
}

void TestFavoriteStore::findByOwner()
{
    QFETCH(QString, search);
    QFETCH(QStringList, titles);
    const QString patient = createPatient(QStringLiteral("F-3"));
    // Every favourite gets an exam of its own, since one user can hold only one live favourite per
    // exam. Returns the new id, or an empty string when the create was refused.
    const auto add = [&](qint64 owner, const QString& title, const QString& description) {
        FavoriteEntity f = favourite(createExam(patient), owner, title, description);
        return FavoriteDao::instance().createWithSync(f) ? f.id() : QString();
    };
    QVERIFY(!add(7, QStringLiteral("ABC in title"), QString()).isEmpty());
    QVERIFY(!add(7, QStringLiteral("plain"), QStringLiteral("about abc")).isEmpty());
    QVERIFY(!add(7, QStringLiteral("sale 50%"), QString()).isEmpty());
    // This row and the deleted one below both contain "abc", so they would turn up in the "no
    // filter" and "abc" cases if the owner or the deleted flag were ignored.
    QVERIFY(!add(8, QStringLiteral("abc of another user"), QString()).isEmpty());
    const QString gone = add(7, QStringLiteral("abc deleted"), QString());
    // The row is marked as known to the server first, so that the delete leaves it soft-deleted in
    // the table instead of removing it. Only then does the query have a deleted row to leave out.
    QVERIFY(markSynced(kFavorites, gone, 99));
    QVERIFY(FavoriteDao::instance().deleteWithSync(gone));

    QList<FavoriteEntity> found;
    QVERIFY(FavoriteDao::instance().findByOwner(7, search, found));
    QCOMPARE(titlesOf(found), titles);

    // The list still holds the rows of the first query, so the last check shows that a failed
    // query empties it rather than handing back old results.
    db().close();
    QVERIFY(!FavoriteDao::instance().findByOwner(7, search, found));
    QVERIFY(found.isEmpty());
}

// Takes one favourite through create, update and delete on the real server, and reads the server's
// list after each step to see what arrived.
void TestFavoriteStore::pushesReachTheServer()
{
    // The exam must be on the server first, because the favourite refers to it by the exam's
    // server id and not by the local one.
    const SyncedExam exam = syncedExam(QStringLiteral("FP-1"));
    QVERIFY(!exam.examId.isEmpty());
    FavoriteEntity f = favourite(exam.examId, 7, QStringLiteral("Bookmark"), QStringLiteral("first"));
    QVERIFY(FavoriteDao::instance().createWithSync(f));

    const PushOutcome created = push(kFavorites, f.id(), QuorDBSyncOperation::Create);
    QVERIFY2(created.success, qPrintable(created.message));
    QCOMPARE(created.calls, 1);
    // Needed before the next line: the server's id for the favourite reaches the registry through
    // the acknowledgement.
    QVERIFY(acknowledge(kFavorites, f.id(), created));
    const qint64 serverId = registryRow(kFavorites, f.id()).remoteId;
    QVERIFY(serverId > 0);
    Reply state = call(RestApi::listFavorites(1, 10));
    // Exact totals rely on a list that was empty before, so a test that creates a favourite on the
    // real server has to remove it again at its end.
    QCOMPARE(state.data().value("pagination").toObject().value("total").toInt(), 1);
    QJsonObject onServer = state.data().value("items").toArray().at(0).toObject();
    QCOMPARE(onServer.value("id").toInteger(), serverId);
    QCOMPARE(onServer.value("resourceId").toInteger(), exam.examServerId);
    QCOMPARE(onServer.value("title").toString(), QStringLiteral("Bookmark"));
    QCOMPARE(onServer.value("description").toString(), QStringLiteral("first"));

    // An update sends the description only.
    f = FavoriteDao::instance().findById(f.id());
    f.setTitle(QStringLiteral("renamed here"));
    f.setDescription(QStringLiteral("second"));
    QVERIFY(FavoriteDao::instance().updateWithSync(f));
    const PushOutcome updated = push(kFavorites, f.id(), QuorDBSyncOperation::Update);
    QVERIFY2(updated.success, qPrintable(updated.message));
    // An update brings back nothing to store locally, unlike the create with its new id.
    QVERIFY(!updated.acknowledgement.apply);
    QVERIFY(acknowledge(kFavorites, f.id(), updated));
    onServer = call(RestApi::listFavorites(1, 10)).data().value("items").toArray().at(0).toObject();
    QCOMPARE(onServer.value("description").toString(), QStringLiteral("second"));
    // The local title is now "renamed here", yet the server keeps the title from the create, which
    // shows that the update left it out.
    QCOMPARE(onServer.value("title").toString(), QStringLiteral("Bookmark"));

    // The delete names the exam; the server then lists nothing.
    QVERIFY(FavoriteDao::instance().deleteWithSync(f.id()));
    const PushOutcome deleted = push(kFavorites, f.id(), QuorDBSyncOperation::Delete);
    QVERIFY2(deleted.success, qPrintable(deleted.message));
    QCOMPARE(call(RestApi::listFavorites(1, 10)).data().value("pagination").toObject().value("total").toInt(), 0);
}

void TestFavoriteStore::resentCreateIsRecognisedByItsOperationId()
{
    const SyncedExam exam = syncedExam(QStringLiteral("FR-1"));
    QVERIFY(!exam.examId.isEmpty());
    FavoriteEntity f = favourite(exam.examId, 7, QStringLiteral("Once"));
    QVERIFY(FavoriteDao::instance().createWithSync(f));
    // This outcome is not acknowledged, so the registry row does not take the server id from it.
    // That stands for an answer that never arrived.
    const PushOutcome first = push(kFavorites, f.id(), QuorDBSyncOperation::Create);
    QVERIFY(first.success);
    // The answer was lost: the engine sends the same frozen request again,
    // under the same operation id, and the server answers as the first time.
    QVERIFY(setRegistry(kFavorites, f.id(), QStringLiteral("sync_status = 'pending_create'")));
    const PushOutcome again = push(kFavorites, f.id(), QuorDBSyncOperation::Create);
    QVERIFY2(again.success, qPrintable(again.message));
    QVERIFY(acknowledge(kFavorites, f.id(), again));
    // A total of 1 after two creates means the server did not make a second favourite. The id it
    // lists must also be the one that the second answer brought into the registry.
    const Reply listed = call(RestApi::listFavorites(1, 10));
    QCOMPARE(listed.data().value("pagination").toObject().value("total").toInt(), 1);
    QCOMPARE(listed.data().value("items").toArray().at(0).toObject().value("id").toInteger(),
             registryRow(kFavorites, f.id()).remoteId);
    // The remove names the exam and clears it again.
    QVERIFY(FavoriteDao::instance().deleteWithSync(f.id()));
    QVERIFY(push(kFavorites, f.id(), QuorDBSyncOperation::Delete).success);
    QCOMPARE(call(RestApi::listFavorites(1, 10)).data().value("pagination").toObject().value("total").toInt(), 0);
}

// Looks at the exact requests for create, update and delete. Two ids are kept apart by their
// values: 321 is the exam's server id, set by hand, and 55 is the favourite's, taken from the
// scripted answer to the POST.
void TestFavoriteStore::requestsAreTheServersForm()
{
    const QString exam = createExam(createPatient(QStringLiteral("FS-1")));
    QVERIFY(markSynced(QStringLiteral("exams"), exam, 321));
    FavoriteEntity f = favourite(exam, 7, QStringLiteral("Title"), QStringLiteral("Text"));
    QVERIFY(FavoriteDao::instance().createWithSync(f));
    useServer(m_scripted.baseUrl());
    // The HTTP status is 200 in both cases; the 201 for a created record stands inside the JSON
    // envelope.
    m_scripted.setHandler([](const RecordedRequest& request) {
        if (request.method == "POST")
            return ScriptedReply::json(200, R"({"code":201,"data":{"id":55}})");
        return ScriptedReply::json(200, R"({"code":200,"data":{}})");
    });

    // Read before the push, so the header is compared with the id that the pending create was
    // registered under.
    const QString operationId = registryRow(kFavorites, f.id()).operationId;
    const PushOutcome created = push(kFavorites, f.id(), QuorDBSyncOperation::Create);
    QVERIFY(created.success);
    QVERIFY(acknowledge(kFavorites, f.id(), created));
    QCOMPARE(registryRow(kFavorites, f.id()).remoteId, 55);

    // Loaded again, so the update starts from the stored row as the acknowledged create left it.
    f = FavoriteDao::instance().findById(f.id());
    f.setDescription(QStringLiteral("New text"));
    QVERIFY(FavoriteDao::instance().updateWithSync(f));
    QVERIFY(push(kFavorites, f.id(), QuorDBSyncOperation::Update).success);
    QVERIFY(FavoriteDao::instance().deleteWithSync(f.id()));
    QVERIFY(push(kFavorites, f.id(), QuorDBSyncOperation::Delete).success);

    const QList<RecordedRequest> requests = m_scripted.requests();
    // One request for each push: no lookup goes ahead of the update or the delete.
    QCOMPARE(requests.size(), 3);
    QCOMPARE(requests.at(0).method, QByteArray("POST"));
    QCOMPARE(requests.at(0).path(), QStringLiteral("/api/v1/favorites"));
    QCOMPARE(requests.at(0).header("X-Tessara-Operation-Id"), operationId.toUtf8());
    const QJsonObject body = QJsonDocument::fromJson(requests.at(0).body).object();
    QCOMPARE(body, (QJsonObject{{"resourceType", "exam"}, {"resourceId", 321}, {"title", "Title"},
                                {"description", "Text"}}));
    // The server id must travel as a JSON number, not as the string "321".
    QVERIFY(body.value("resourceId").isDouble());
    QCOMPARE(requests.at(1).method, QByteArray("PUT"));
    QCOMPARE(requests.at(1).path(), QStringLiteral("/api/v1/favorites/55"));
    QCOMPARE(QJsonDocument::fromJson(requests.at(1).body).object(), (QJsonObject{{"description", "New text"}}));
    // The operation id goes out with the create, where a repeat could make a second record. The
    // update does not carry it.
    QVERIFY(!requests.at(1).hasHeader("X-Tessara-Operation-Id"));
    QCOMPARE(requests.at(2).method, QByteArray("DELETE"));
    // The exam's server id, not the favourite's.
    QCOMPARE(requests.at(2).path(), QStringLiteral("/api/v1/favorites/resource/exam/321"));
}

void TestFavoriteStore::deleteOfFavouriteTheServerLostIsDone_data()
{
    QTest::addColumn<bool>("examGone");
    QTest::newRow("favourite gone, exam there") << false;
    QTest::newRow("exam gone with its favourites") << true;
}

// A delete aims at the favourite being absent, so a server that no longer has it, or no longer has
// the exam, must count as success. Treated as a failure, the row would stay pending although there
// is nothing left to remove.
void TestFavoriteStore::deleteOfFavouriteTheServerLostIsDone()
{
    QFETCH(bool, examGone);
    // The flag becomes part of the patient's code, "FL-0" or "FL-1", so the two data rows use
    // different patients on the shared server.
    const SyncedExam exam = syncedExam(QStringLiteral("FL-%1").arg(examGone));
    QVERIFY(!exam.examId.isEmpty());
    FavoriteEntity f = favourite(exam.examId, 7);
    QVERIFY(FavoriteDao::instance().createWithSync(f));
    // The server once had it (under an id it no longer knows).
    QVERIFY(markSynced(kFavorites, f.id(), 987654));
    // The exam is removed on the server only. The local exam and its server id stay, so the delete
    // request can still name it.
    if (examGone)
        QVERIFY(call(RestApi::deleteExam(exam.examServerId)).ok);
    QVERIFY(FavoriteDao::instance().deleteWithSync(f.id()));
    const PushOutcome deleted = push(kFavorites, f.id(), QuorDBSyncOperation::Delete);
    QVERIFY2(deleted.success, qPrintable(deleted.message));
    QCOMPARE(deleted.calls, 1);
}

// Two things decide the outcome: the HTTP status and the code in the envelope. A 200 that carries
// code 400, or no code at all, is a failure. Of these cases only 503 and 401 may be tried again,
// since a busy server or a lapsed session can recover while a refused request would be refused
// again.
void TestFavoriteStore::failures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("retryable");
    QTest::newRow("refused in the envelope")
        << 200 << QByteArray(R"({"code":400,"messageEn":"Bad favourite"})") << "Bad favourite" << false;
    // With no text in the reply the message stays empty, and no wording of the client's own takes
    // its place.
    QTest::newRow("no code, no text") << 200 << QByteArray(R"({"data":{}})") << "" << false;
    QTest::newRow("server failure") << 503 << QByteArray(R"({"code":503,"message":"busy"})") << "busy" << true;
    QTest::newRow("session lapsed: tried again") << 401 << QByteArray(R"({"code":401,"message":"Unauthorized"})")
                                                 << "Unauthorized" << true;
    QTest::newRow("unknown route") << 404 << QByteArray(R"({"code":404,"message":"Not found"})") << "Not found"
                                   << false;
}

void TestFavoriteStore::failures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(bool, retryable);
    const QString exam = createExam(createPatient(QStringLiteral("FF-1")));
    // The exam gets a server id, so that the create has a resourceId to send and really reaches
    // the scripted server.
    QVERIFY(markSynced(QStringLiteral("exams"), exam, 5));
    FavoriteEntity f = favourite(exam, 7);
    QVERIFY(FavoriteDao::instance().createWithSync(f));
    useServer(m_scripted.baseUrl());
    // Status and body are captured by value, so the handler keeps its own copies and does not
    // depend on the locals of this test.
    m_scripted.setHandler([status, body](const RecordedRequest&) { return ScriptedReply::json(status, body); });

    const PushOutcome outcome = push(kFavorites, f.id(), QuorDBSyncOperation::Create);
    QVERIFY(outcome.done);
    QCOMPARE(outcome.calls, 1);
    QVERIFY(!outcome.success);
    QCOMPARE(outcome.message, message);
    QCOMPARE(outcome.retryable, retryable);
}

void TestFavoriteStore::deletedRowIsNotCreated()
{
    const QString exam = createExam(createPatient(QStringLiteral("FD-1")));
    FavoriteEntity f = favourite(exam, 7);
    QVERIFY(FavoriteDao::instance().createWithSync(f));
    // Written by SQL past the DAO, so the registry still holds the pending create while the row
    // itself is already deleted. Through deleteWithSync the registry would have been changed too.
    QVERIFY(db().executeInTransaction(QStringLiteral("UPDATE favorites SET is_deleted = 1 WHERE id = :id"),
                                      {{"id", f.id()}}));
    useServer(m_scripted.baseUrl());
    const PushOutcome outcome = push(kFavorites, f.id(), QuorDBSyncOperation::Create);
    // Success without a request: there is nothing to create on the server, and a failure would
    // keep the operation alive for no purpose.
    QVERIFY(outcome.success);
    QVERIFY(m_scripted.requests().isEmpty());
}

void TestFavoriteStore::replyToAnOldOperationIsSuperseded()
{
    const QString exam = createExam(createPatient(QStringLiteral("FO-1")));
    QVERIFY(markSynced(QStringLiteral("exams"), exam, 6));
    FavoriteEntity f = favourite(exam, 7);
    QVERIFY(FavoriteDao::instance().createWithSync(f));
    useServer(m_scripted.baseUrl());
    // A copy of the id, which the handler below captures by value.
    const QString id = f.id();
    m_scripted.setHandler([id](const RecordedRequest&) {
        // The row moves on to another operation while the request is out.
        SyncRegistryStore::instance().resetRequestState(SyncRegistryStore::instance().entry(kFavorites, id));
        return ScriptedReply::json(200, R"({"code":201,"data":{"id":77}})");
    });
    // The scripted handler runs while this push waits for its reply, so the registry row belongs
    // to a new operation by the time the 201 is read.
    const PushOutcome outcome = push(kFavorites, id, QuorDBSyncOperation::Create);
    // The reply is a good one in itself, but it answers the old operation. Its id 77 must not
    // enter the registry, so remoteId stays 0, and the old request is not offered for a retry
    // because the new operation takes its place.
    QVERIFY(!outcome.success);
    QCOMPARE(outcome.message, QStringLiteral("Request superseded"));
    QVERIFY(!outcome.retryable);
    QCOMPARE(registryRow(kFavorites, id).remoteId, 0);
}

TESSARA_TEST_MAIN(TestFavoriteStore)
#include "test_favorite_store.moc"
