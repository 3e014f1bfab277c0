// The template store on a real cache: the per-user code check, the local
// page, the push against the real local server with the repair of a
// refused code, and the clean-up after a complete pull.

#include "CacheServerTestBed.h"
#include "RecordsServerFixture.h"

#include "database/PullReconciliation.h"
#include "database/TemplateDao.h"
#include "network/ScriptedHttpServer.h"
#include "support/ServerIdSeed.h"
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

const QString kTemplates = QStringLiteral("templates");

// Returns the new id, or an empty string when the create failed, so callers test the result with
// isEmpty(). The owner goes into the template's created_by value only; the registry row is written
// under whatever context is set at the time.
QString addTemplate(const QString& code, qint64 owner = kOwner, const QString& type = QStringLiteral("MGD"),
                    const QString& description = QStringLiteral("text"))
{
    TemplateEntity t;
    t.setType(type);
    t.setCode(code);
    t.setDescription(description);
    t.setCreatedBy(owner);
    return TemplateDao::instance().createWithSync(t) ? t.id() : QString();
}

// Writes the batch number directly, as if a pull with that number had delivered the row. Rows that
// never get a stamp stand for templates no pull has brought yet.
bool stampBatch(const QString& id, qint64 batch)
{
    return db().executeInTransaction(QStringLiteral("UPDATE templates SET sync_batch_id = :b WHERE id = :id"),
                                     {{"b", batch}, {"id", id}});
}

// Reads the stored row, soft-deleted ones included, so tests can also check that the code of a
// deleted template was left alone.
QString codeOf(const QString& id)
{
    return TemplateDao::instance().findById(id).code();
}

}  // namespace

// The servers start once for the whole class while the cache is opened anew for each test. What a
// test leaves on the real server is therefore still there for the next one, and the tests that
// push use codes of their own, such as "RT-1", "BIG-" with the id, or "ABC".
class TestTemplateStore : public QObject, private CacheServerTestBed
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void codeExists_data();
    void codeExists();
    void searchPageOrdersAndFilters();
    void searchPageRefusesBadPages_data();
    void searchPageRefusesBadPages();
    void createForCurrentUserStampsOwner();
    void pushesReachTheServer();
    void serverIdsBeyond32Bits_data();
    void serverIdsBeyond32Bits();
    void refusedCodeIsBumpedAndQueuedAgain_data();
    void refusedCodeIsBumpedAndQueuedAgain();
    void codeRepairGivesUpAfterFiftyCandidates();
    void codeRepairLeavesMovedOnRowsAlone();
    void conflictOnDeleteIsPermanent();
    void deleteOfTemplateTheServerLostIsDone();
    void failures_data();
    void failures();
    void purgeRemovesOnlySyncedRowsOfOlderPulls();
    void purgeRefusals();
};

void TestTemplateStore::initTestCase()
{
    startServers();
    // The pushes run as a signed-in user, so without a valid uid the later tests would fail for a
    // reason that has nothing to do with templates.
    QVERIFY(signedInUid() > 0);
}

void TestTemplateStore::cleanupTestCase()
{
    stopServers();
}

void TestTemplateStore::init()
{
    openCache();
    // Each test starts as kOwner. createForCurrentUserStampsOwner() switches to another user, so
    // this has to be set again before every test.
    setSignedInUser(kOwner);
}

void TestTemplateStore::cleanup()
{
    closeCache();
    // The account sits in a singleton and would otherwise outlive the test that set it.
    GlobalConfig::instance().setCurrentUserAccount(UserAccount());
}

void TestTemplateStore::codeExists_data()
{
    QTest::addColumn<QString>("exclude");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("exists");
    QTest::newRow("padded code") << QString() << "  A1 " << true;
    QTest::newRow("other type, same code") << QString() << "B2" << true;
    // "first" is only a marker: the real id exists once the test has created the row, and
    // codeExists() puts it in. A1 is held by that one row, so leaving it out makes the code free,
    // as it must be when a template is saved under its own code.
    QTest::newRow("excluded row") << "first" << "A1" << false;
    QTest::newRow("letter case matters") << QString() << "a1" << false;
    QTest::newRow("soft-deleted") << QString() << "GONE" << false;
    QTest::newRow("another user's") << QString() << "THEIRS" << false;
    QTest::newRow("blank") << QString() << "   " << false;
}

void TestTemplateStore::codeExists()
{
    QFETCH(QString, exclude);
    QFETCH(QString, code);
    QFETCH(bool, exists);
    const QString first = addTemplate(QStringLiteral("A1"));
    QVERIFY(!addTemplate(QStringLiteral("B2"), kOwner, QStringLiteral("Other")).isEmpty());
    QVERIFY(!addTemplate(QStringLiteral("THEIRS"), 8).isEmpty());
    const QString gone = addTemplate(QStringLiteral("GONE"));
    // Marked as pushed so that the delete keeps a soft-deleted row; a template that was never
    // pushed would disappear, and the GONE case would prove nothing.
    QVERIFY(markSynced(kTemplates, gone, 3));
    QVERIFY(TemplateDao::instance().deleteWithSync(gone));
    // The id is padded with blanks on purpose. The expected result holds only if the excluded id
    // is trimmed like the code.
    if (exclude == QLatin1String("first"))
        exclude = QStringLiteral(" ") + first + QStringLiteral(" ");
    // The type argument has no influence: B2 was created under another type and is still found.
    // Codes are unique per user, not per type.
    QCOMPARE(TemplateDao::instance().codeExists(exclude, QStringLiteral("ignored"), code), exists);
}

void TestTemplateStore::searchPageOrdersAndFilters()
{
    QVERIFY(!addTemplate(QStringLiteral("C"), kOwner, QStringLiteral("t"), QStringLiteral("dose 50% less")).isEmpty());
    QVERIFY(!addTemplate(QStringLiteral("A"), kOwner, QStringLiteral("t50"), QStringLiteral("x")).isEmpty());
    QVERIFY(!addTemplate(QStringLiteral("B"), kOwner, QStringLiteral("t"), QStringLiteral("x")).isEmpty());
    // The template of user 8 must be missing from every result. Its code contains 50, so it would
    // also spoil the filter check at the end if the owner were not applied there.
    QVERIFY(!addTemplate(QStringLiteral("D50"), 8).isEmpty());
    // Created one after the other: C, A, B.
    QVERIFY(db().executeInTransaction(QStringLiteral(
        "UPDATE templates SET created_at = CASE code WHEN 'C' THEN '2024-01-01T00:00:00.000+00:00' WHEN 'A' THEN "
        "'2024-01-02T00:00:00.000+00:00' ELSE '2024-01-03T00:00:00.000+00:00' END")));
    QList<TemplateEntity> rows;
    // Starts at a value no search can return, so a call that left it unset would be noticed.
    int total = -1;
    // Captures rows by reference, so each call lists the codes of the latest page.
    const auto codes = [&rows] {
        QStringList list;
        for (const TemplateEntity& t : std::as_const(rows))
            list << t.code();
        return list;
    };
    // Column and direction are given in mixed case to show that neither depends on letter case.
    QVERIFY(TemplateDao::instance().searchPage(0, 10, QStringLiteral("CODE"), QStringLiteral("Asc"), QString(), rows,
                                               total));
    QCOMPARE(codes(), (QStringList{"A", "B", "C"}));
    QCOMPARE(total, 3);
    QVERIFY(TemplateDao::instance().searchPage(0, 2, QStringLiteral("code"), QStringLiteral("descending"), QString(),
                                               rows, total));
    // Page size 2 cuts off A, while total still says 3: it counts all matches and lets a caller
    // work out the number of pages.
    QCOMPARE(codes(), (QStringList{"C", "B"}));
    QCOMPARE(total, 3);
    // A name outside the list sorts by creation, newest first by default;
    // nothing of it reaches the statement.
    QVERIFY(TemplateDao::instance().searchPage(0, 10, QStringLiteral("code; DROP TABLE templates"), QString(),
                                               QString(), rows, total));
    // The creation times set above run C, A, B, so newest first gives B, A, C. This differs from
    // either order by code, which shows that the fallback was really used.
    QCOMPARE(codes(), (QStringList{"B", "A", "C"}));
    // "50%" matches every text that contains 50; the count covers all
    // matches, not only the page.
    QVERIFY(TemplateDao::instance().searchPage(0, 1, QStringLiteral("code"), QStringLiteral("asc"),
                                               QStringLiteral("50%"), rows, total));
    // A matches through its type "t50" and C through "dose 50% less". As "t50" holds no percent
    // sign, the sign is not taken literally. With page size 1 only A is listed, while the total is
    // 2.
    QCOMPARE(codes(), (QStringList{"A"}));
    QCOMPARE(total, 2);
}

void TestTemplateStore::searchPageRefusesBadPages_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("size");
    // Pages count from zero, so -1 is the first page number out of range.
    QTest::newRow("negative page") << -1 << 10;
    QTest::newRow("empty page size") << 0 << 0;
}

void TestTemplateStore::searchPageRefusesBadPages()
{
    QFETCH(int, page);
    QFETCH(int, size);
    QVERIFY(!addTemplate(QStringLiteral("A")).isEmpty());
    // The list and the total are filled beforehand, so the checks below show that a refused call
    // clears both and does not leave the caller with an earlier result.
    QList<TemplateEntity> rows{TemplateEntity()};
    int total = 5;
    QVERIFY(!TemplateDao::instance().searchPage(page, size, QStringLiteral("id"), QStringLiteral("asc"), QString(),
                                                rows, total));
    QVERIFY(rows.isEmpty());
    QCOMPARE(total, 0);
}

void TestTemplateStore::createForCurrentUserStampsOwner()
{
    setSignedInUser(12);
    TemplateEntity t;
    t.setCode(QStringLiteral("OWN"));
    // A foreign owner is set on purpose; createForCurrentUser() replaces it with the signed-in
    // user, 12, both in the caller's entity and in the stored row.
    t.setCreatedBy(99);
    QVERIFY(TemplateDao::instance().createForCurrentUser(t));
    QVERIFY(!t.id().isEmpty());
    QCOMPARE(t.createdBy(), 12);
    QCOMPARE(TemplateDao::instance().findById(t.id()).createdBy(), 12);
    QCOMPARE(registryRow(kTemplates, t.id()).syncStatus, QStringLiteral("pending_create"));
}

void TestTemplateStore::pushesReachTheServer()
{
    const QString id = addTemplate(QStringLiteral("RT-1"), kOwner, QStringLiteral("Dry"), QStringLiteral("first"));
    const PushOutcome created = push(kTemplates, id, QuorDBSyncOperation::Create);
    QVERIFY2(created.success, qPrintable(created.message));
    // A create brings back something to store, the id the server gave the template. acknowledge()
    // writes it to the registry as remoteId, and the update and delete below depend on it.
    QVERIFY(created.acknowledgement.apply);
    QVERIFY(acknowledge(kTemplates, id, created));
    const qint64 serverId = registryRow(kTemplates, id).remoteId;
    QVERIFY(serverId > 0);
    // Asks the real server for its own list and goes around the cache, so the checks see what the
    // push delivered and not what the client believes.
    const auto onServer = [] {
        return call(RestApi::listTemplates(1, 10, QString(), QString(), QStringLiteral("RT-")))
            .data()
            .value("items")
            .toArray();
    };
    QCOMPARE(onServer().size(), 1);
    QCOMPARE(onServer().at(0).toObject().value("diagnosistemp").toString(), QStringLiteral("first"));

    TemplateEntity t = TemplateDao::instance().findById(id);
    t.setDescription(QStringLiteral("second"));
    QVERIFY(TemplateDao::instance().updateWithSync(t));
    const PushOutcome updated = push(kTemplates, id, QuorDBSyncOperation::Update);
    QVERIFY2(updated.success, qPrintable(updated.message));
    // An update returns nothing that has to be written into the registry, since the server id is
    // already known. The outcome is still acknowledged so that the operation is closed before the
    // delete follows.
    QVERIFY(!updated.acknowledgement.apply);
    QVERIFY(acknowledge(kTemplates, id, updated));
    QCOMPARE(onServer().at(0).toObject().value("diagnosistemp").toString(), QStringLiteral("second"));
    // The same server id as after the create: the push changed the existing template and did not
    // add a second one.
    QCOMPARE(onServer().at(0).toObject().value("id").toInteger(), serverId);

    QVERIFY(TemplateDao::instance().deleteWithSync(id));
    const PushOutcome deleted = push(kTemplates, id, QuorDBSyncOperation::Delete);
    QVERIFY2(deleted.success, qPrintable(deleted.message));
    QCOMPARE(onServer().size(), 0);
}

void TestTemplateStore::serverIdsBeyond32Bits_data()
{
    QTest::addColumn<qint64>("serverId");
    QTest::newRow("above 2^31") << (qint64(1) << 31) + 9;
    // The two values break in different ways when cut to 32 bits. 2^31 + 9 turns negative as a
    // signed number, while 2^32 + 9 becomes 9, a small id that could well belong to another
    // template.
    QTest::newRow("above 2^32") << (qint64(1) << 32) + 9;
}

void TestTemplateStore::serverIdsBeyond32Bits()
{
    QFETCH(qint64, serverId);
    // Makes the server hand out this id for the next template, so the large number passes through
    // the real create reply and is not just planted in the registry.
    QVERIFY(tessara::test::seedNextServerId(m_server, QStringLiteral("templates"), serverId));
    const QString code = QStringLiteral("BIG-") + QString::number(serverId);
    const QString id = addTemplate(code, kOwner, QStringLiteral("Dry"), QStringLiteral("first"));
    const PushOutcome created = push(kTemplates, id, QuorDBSyncOperation::Create);
    QVERIFY2(created.success, qPrintable(created.message));
    QVERIFY(acknowledge(kTemplates, id, created));
    QCOMPARE(registryRow(kTemplates, id).remoteId, serverId);
    const auto onServer = [&code] {
        return call(RestApi::listTemplates(1, 10, QString(), QString(), code)).data().value("items").toArray();
    };

    // The update and the delete reach that template, not one whose id is
    // the lower 32 bits of it.
    TemplateEntity t = TemplateDao::instance().findById(id);
    t.setDescription(QStringLiteral("second"));
    QVERIFY(TemplateDao::instance().updateWithSync(t));
    const PushOutcome updated = push(kTemplates, id, QuorDBSyncOperation::Update);
    QVERIFY2(updated.success, qPrintable(updated.message));
    QVERIFY(acknowledge(kTemplates, id, updated));
    QCOMPARE(onServer().size(), 1);
    QCOMPARE(onServer().at(0).toObject().value("id").toInteger(), serverId);
    QCOMPARE(onServer().at(0).toObject().value("diagnosistemp").toString(), QStringLiteral("second"));

    QVERIFY(TemplateDao::instance().deleteWithSync(id));
    const PushOutcome deleted = push(kTemplates, id, QuorDBSyncOperation::Delete);
    QVERIFY2(deleted.success, qPrintable(deleted.message));
    QCOMPARE(onServer().size(), 0);
}

void TestTemplateStore::refusedCodeIsBumpedAndQueuedAgain_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("takenLocally");
    QTest::addColumn<QString>("repaired");
    // The suffix starts at 2, the lowest number tried, and goes up until a code is free in the
    // cache as well.
    QTest::newRow("first free suffix") << "ABC" << QStringList{} << "ABC_2";
    QTest::newRow("next after a local one") << "ABD" << QStringList{"ABD_2"} << "ABD_3";
    // The code already fills the 20 characters, so it is cut to 18 letters, A to R, and "_2"
    // brings it back to exactly 20. Adding the suffix without the cut would give 22.
    QTest::newRow("kept within 20 characters")
        << "ABCDEFGHIJKLMNOPQRST" << QStringList{} << "ABCDEFGHIJKLMNOPQR_2";
}

void TestTemplateStore::refusedCodeIsBumpedAndQueuedAgain()
{
    QFETCH(QString, code);
    QFETCH(QStringList, takenLocally);
    QFETCH(QString, repaired);
    // The server already has the code for this user.
    QVERIFY(call(RestApi::createTemplate(QStringLiteral("MGD"), code, QStringLiteral("server's"))).ok);
    for (const QString& taken : std::as_const(takenLocally))
        QVERIFY(!addTemplate(taken).isEmpty());
    const QString id = addTemplate(code);
    QSignalSpy updated(&TemplateDao::instance(), &quordb::QuorDBDaoBase::entityUpdated);
    // Kept to compare the operation id later, after the repair has replaced it.
    const SyncRegistryRecord before = registryRow(kTemplates, id);

    const PushOutcome outcome = push(kTemplates, id, QuorDBSyncOperation::Create);
    QVERIFY(!outcome.success);
    // The push fails, yet it counts as worth repeating, because the repair has already changed the
    // row. The code stored below is the new one before anything is sent a second time.
    QVERIFY(outcome.retryable);
    QVERIFY2(outcome.message.contains(QStringLiteral("Diagnostic code already exists"), Qt::CaseInsensitive),
             qPrintable(outcome.message));
    QCOMPARE(codeOf(id), repaired);
    QVERIFY(repaired.size() <= TemplateDao::kCodeMaxLength);
    QCOMPARE(updated.size(), 1);
    const SyncRegistryRecord after = registryRow(kTemplates, id);
    QCOMPARE(after.syncStatus, QStringLiteral("pending_create"));
    // The request now has different content, so it needs a new operation id. The frozen payload
    // still held the refused code and is emptied; if it stayed, the next push would send the old
    // code again.
    QVERIFY(after.operationId != before.operationId);
    QVERIFY(after.requestPayload.isEmpty());

    // The next push sends the new code and is taken.
    const PushOutcome again = push(kTemplates, id, QuorDBSyncOperation::Create);
    QVERIFY2(again.success, qPrintable(again.message));
}

void TestTemplateStore::codeRepairGivesUpAfterFiftyCandidates()
{
    // X_2 to X_50 are taken: the fiftieth candidate, X_51, is still tried.
    for (int n = 2; n <= 50; ++n)
        QVERIFY(!addTemplate(QStringLiteral("X_%1").arg(n)).isEmpty());
    const QString id = addTemplate(QStringLiteral("X"));
    QVERIFY(registryRow(kTemplates, id).localId == id);
    // The repair acts only on a row that still holds a frozen request, the sign that the refused
    // push belongs to the current operation. Without this line it would decline, as the last case
    // of codeRepairLeavesMovedOnRowsAlone() shows.
    QVERIFY(SyncRegistryStore::instance().freezeRequestPayload(kTemplates, id, QStringLiteral("{}")));
    QVERIFY(TemplateDao::instance().resolveCodeConflict(TemplateDao::instance().findById(id)));
    QCOMPARE(codeOf(id), QStringLiteral("X_51"));

    // With X_51 taken as well, fifty candidates are used up: nothing changes.
    const QString other = addTemplate(QStringLiteral("X"));
    QVERIFY(SyncRegistryStore::instance().freezeRequestPayload(kTemplates, other, QStringLiteral("{}")));
    const SyncRegistryRecord before = registryRow(kTemplates, other);
    QVERIFY(!TemplateDao::instance().resolveCodeConflict(TemplateDao::instance().findById(other)));
    QCOMPARE(codeOf(other), QStringLiteral("X"));
    // A repair that gives up leaves the operation id as it was, along with the code.
    QCOMPARE(registryRow(kTemplates, other).operationId, before.operationId);
}

void TestTemplateStore::codeRepairLeavesMovedOnRowsAlone()
{
    // Soft-deleted meanwhile.
    const QString deleted = addTemplate(QStringLiteral("DEL"));
    QVERIFY(markSynced(kTemplates, deleted, 9));
    // The entity is read before the delete, as the copy that went out with the push. The repair
    // must judge by the row as it is stored now and not by this older copy.
    const TemplateEntity sent = TemplateDao::instance().findById(deleted);
    QVERIFY(TemplateDao::instance().deleteWithSync(deleted));
    QVERIFY(!TemplateDao::instance().resolveCodeConflict(sent));
    QCOMPARE(codeOf(deleted), QStringLiteral("DEL"));

    // A new operation meanwhile (no frozen request under the old one).
    const QString moved = addTemplate(QStringLiteral("MOV"));
    // This template is live and its code could be changed, but it has no frozen request. The
    // refusal then concerns an earlier operation, and renaming the row would alter something the
    // server never rejected.
    QVERIFY(!TemplateDao::instance().resolveCodeConflict(TemplateDao::instance().findById(moved)));
    QCOMPARE(codeOf(moved), QStringLiteral("MOV"));
}

void TestTemplateStore::conflictOnDeleteIsPermanent()
{
    const QString id = addTemplate(QStringLiteral("KEEP"));
    QVERIFY(markSynced(kTemplates, id, 12));
    QVERIFY(TemplateDao::instance().deleteWithSync(id));
    useServer(m_scripted.baseUrl());
    m_scripted.setHandler([](const RecordedRequest&) {
        // The status and text are those that start a repair on create, here in capitals. On a
        // delete there is no code to repair, so the same answer ends the operation for good.
        return ScriptedReply::json(409, R"({"code":409,"messageEn":"DIAGNOSTIC CODE ALREADY EXISTS"})");
    });
    const PushOutcome outcome = push(kTemplates, id, QuorDBSyncOperation::Delete);
    QVERIFY(!outcome.success);
    QVERIFY(!outcome.retryable);
    QCOMPARE(codeOf(id), QStringLiteral("KEEP"));
    QCOMPARE(m_scripted.requests().size(), 1);
    QCOMPARE(m_scripted.requests().at(0).method, QByteArray("DELETE"));
    // The 12 is the server id given to markSynced() above; the delete is addressed by that id and
    // not by the local one.
    QCOMPARE(m_scripted.requests().at(0).path(), QStringLiteral("/api/v1/templates/12"));
}

void TestTemplateStore::deleteOfTemplateTheServerLostIsDone()
{
    const QString id = addTemplate(QStringLiteral("LOST"));
    // The server no longer knows this id.
    QVERIFY(markSynced(kTemplates, id, 999999));
    QVERIFY(TemplateDao::instance().deleteWithSync(id));
    const PushOutcome outcome = push(kTemplates, id, QuorDBSyncOperation::Delete);
    // The template is gone on the server, which is what the delete wanted, so the push reports
    // success and the local row need not wait for ever.
    QVERIFY2(outcome.success, qPrintable(outcome.message));
    QCOMPARE(outcome.calls, 1);
}

void TestTemplateStore::failures_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("retryable");
    // The HTTP status is 200 and only the code in the body says 400, so the body has to be read
    // before a reply counts as accepted.
    QTest::newRow("refused in the envelope") << 200 << QByteArray(R"({"code":400,"messageEn":"Bad"})") << false;
    QTest::newRow("other conflict") << 409 << QByteArray(R"({"code":409,"messageEn":"Busy"})") << false;
    QTest::newRow("server failure") << 503 << QByteArray(R"({"code":503,"message":"busy"})") << true;
    // A plain "Not found" is not taken as proof that the template is gone. It may only mean that
    // the address is wrong, so it stays a failure, unlike the reply in
    // deleteOfTemplateTheServerLostIsDone().
    QTest::newRow("unknown route on delete") << 404 << QByteArray(R"({"code":404,"message":"Not found"})") << false;
}

// All rows use a delete, for which a code repair is never an option, so the outcome depends on the
// reply alone.
void TestTemplateStore::failures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, retryable);
    const QString id = addTemplate(QStringLiteral("F1"));
    QVERIFY(markSynced(kTemplates, id, 4));
    QVERIFY(TemplateDao::instance().deleteWithSync(id));
    useServer(m_scripted.baseUrl());
    m_scripted.setHandler([status, body](const RecordedRequest&) { return ScriptedReply::json(status, body); });
    const PushOutcome outcome = push(kTemplates, id, QuorDBSyncOperation::Delete);
    QVERIFY(outcome.done);
    QVERIFY(!outcome.success);
    QCOMPARE(outcome.retryable, retryable);
}

void TestTemplateStore::purgeRemovesOnlySyncedRowsOfOlderPulls()
{
    constexpr qint64 kBatch = 1000;
    const QString older = addTemplate(QStringLiteral("OLD"));
    QVERIFY(markSynced(kTemplates, older, 1) && stampBatch(older, 400));
    const QString neverPulled = addTemplate(QStringLiteral("ACKED"));
    // Synced but without a batch stamp. A complete pull that does not contain the row counts
    // against it just like an older stamp, so it is removed along with OLD.
    QVERIFY(markSynced(kTemplates, neverPulled, 2));
    const QString offline = addTemplate(QStringLiteral("OFFLINE"));
    const QString pendingUpdate = addTemplate(QStringLiteral("EDITED"));
    QVERIFY(markSynced(kTemplates, pendingUpdate, 3) && stampBatch(pendingUpdate, 400));
    QVERIFY(setRegistry(kTemplates, pendingUpdate, QStringLiteral("sync_status = 'pending_update'")));
    const QString inFlight = addTemplate(QStringLiteral("FLYING"));
    QVERIFY(markSynced(kTemplates, inFlight, 4) && stampBatch(inFlight, 400));
    // The status still reads synced, but a frozen request means that a push is under way. The row
    // has to stay until its outcome is known.
    QVERIFY(setRegistry(kTemplates, inFlight, QStringLiteral("request_payload = '{}'")));
    const QString foreign = addTemplate(QStringLiteral("THEIRS"), 8);
    QVERIFY(markSynced(kTemplates, foreign, 5) && stampBatch(foreign, 400));
    const QString current = addTemplate(QStringLiteral("CURRENT"));
    QVERIFY(markSynced(kTemplates, current, 6) && stampBatch(current, kBatch));
    // Delivered by a pull that started after this one and finished first.
    const QString newer = addTemplate(QStringLiteral("NEWER"));
    // The stamp 1001 is higher than this pull's 1000, so the row is newer than what this pull
    // knew. Comparing for "not equal" instead of "lower" would delete it.
    QVERIFY(markSynced(kTemplates, newer, 7) && stampBatch(newer, kBatch + 1));

    QSignalSpy deleted(&TemplateDao::instance(), &quordb::QuorDBDaoBase::entityDeleted);
    // With 0 as owner the purge still spares the template of user 8 and leaves nothing over for
    // the call with kOwner further down.
    QVERIFY(TemplateDao::instance().purgeMissingFromPull(kBatch, 0));
    // One signal for each removed row, OLD and ACKED.
    QCOMPARE(deleted.size(), 2);
    for (const QString& gone : {older, neverPulled}) {
        QVERIFY(!rowExists(kTemplates, gone));
        // The registry row must go with the template; left behind, it would keep the id taken.
        QVERIFY(!registryExists(kTemplates, gone));
    }
    for (const QString& kept : {offline, pendingUpdate, inFlight, foreign, current, newer})
        QVERIFY2(rowExists(kTemplates, kept) && registryExists(kTemplates, kept), qPrintable(codeOf(kept)));

    // Nothing left to remove is still a success.
    QVERIFY(TemplateDao::instance().purgeMissingFromPull(kBatch, kOwner));
    QCOMPARE(deleted.size(), 2);
}

void TestTemplateStore::purgeRefusals()
{
    const QString older = addTemplate(QStringLiteral("OLD"));
    // Synced and without a stamp, so a valid purge would remove this row, as it does with ACKED
    // above. That the row is still there therefore shows that the calls below were refused.
    QVERIFY(markSynced(kTemplates, older, 1));
    QVERIFY(!TemplateDao::instance().purgeMissingFromPull(0, kOwner));
    SyncRegistryStore::instance().setContext(0, QString());
    // With the context cleared, an owner of 0 leaves no user to purge for. The call fails instead
    // of reaching into the templates of everyone.
    QVERIFY(!TemplateDao::instance().purgeMissingFromPull(5, 0));
    QVERIFY(rowExists(kTemplates, older));
    // The shared helper is called directly, first with a table that is not the DAO's own and then
    // with a column and value to narrow the purge. Both calls must return false and leave the row
    // in place.
    QVERIFY(!quordb::purgeRowsMissingFromPull(TemplateDao::instance(), 5, QStringLiteral("favorites")));
    QVERIFY(!quordb::purgeRowsMissingFromPull(TemplateDao::instance(), 5, kTemplates, QStringLiteral("owner"),
                                              QStringLiteral("7")));
    QVERIFY(rowExists(kTemplates, older));
}

TESSARA_TEST_MAIN(TestTemplateStore)
#include "test_template_store.moc"
