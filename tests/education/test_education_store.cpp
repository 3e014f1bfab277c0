/*
 * Runs EducationMaterialStore against a test cloud and local servers, and checks what it returns,
 * what it requests and what it leaves in the cache folder. The server processes start once and are
 * shared by the tests, so before each test init() empties the folder, resets the cloud's switches
 * and counters, and selects a local server. The helpers load(), cover() and content() turn the
 * store's callbacks into blocking calls by running the event loop. A test sets the cloud's
 * behaviour through control() before the request it should affect and reads the counters from
 * control() afterwards.
 */
#include "modules/education/EducationMaterialStore.h"

#include "modules/education/EducationContainer.h"

#include "EducationStandIns.h"
#include "support/ScriptedHttpServer.h"
#include "support/SignedInSession.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTest>

using namespace tessara::test;

namespace {

// One hundred equal bytes, not an image: the store has to hand cover bytes on and cache them
// without decoding them.
const QByteArray kCover(100, 'c');
// Opens like a PDF but holds no real document; 10 + 5000 = 5010 bytes, long enough for a test to
// damage byte 100 of its packed form.
const QByteArray kContent = QByteArray("%PDF-deck ") + QByteArray(5000, 'd');

// The default update time has a space and a colon on purpose, because it becomes part of the cache
// file names, where it must read 2024-05-01_10-20.
QJsonObject entry(const QString& id, const QString& updateTime = QStringLiteral("2024-05-01 10:20"))
{
    // No file sizes or addresses are given here. A test that needs a declared size, such as
    // coverFileSize, inserts it into the returned object.
    return QJsonObject{{"materialId", id}, {"name", "Deck " + id}, {"contentType", "pdf"},
                       {"createTime", "2024-01-01"}, {"updateTime", updateTime}};
}

// Returns what the callback reported. If none comes within 15 seconds it logs a warning and
// returns the starting value Unsupported, so look for the warning when that value is unexpected.
EducationCatalogLoadResult load(EducationMaterialStore& store)
{
    bool done = false;
    EducationCatalogLoadResult result = EducationCatalogLoadResult::Unsupported;
    store.loadCatalog([&](EducationCatalogLoadResult r) {
        result = r;
        done = true;
    });
    // Waiting this way runs the event loop, which network replies need in order to arrive. A
    // callback that was already called inside loadCatalog() ends the wait at once.
    if (!QTest::qWaitFor([&] { return done; }, 15000))
        qWarning("no catalog result");
    return result;
}

// The cover callback has no success flag: refused, oversized and unknown covers all come back as
// empty bytes, so tests tell them apart by the cloud's request counters and the cached files.
QByteArray cover(EducationMaterialStore& store, const QString& id)
{
    bool done = false;
    QByteArray bytes;
    store.loadCover(id, [&](const QByteArray& b) {
        bytes = b;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 15000))
        qWarning("no cover answer");
    return bytes;
}

QPair<bool, QByteArray> content(EducationMaterialStore& store, const QString& id)
{
    bool done = false;
    // The "unset" bytes separate no answer at all from a reported failure, which must come with
    // empty bytes.
    QPair<bool, QByteArray> answer{false, QByteArray("unset")};
    store.loadContent(id, [&](bool ok, const QByteArray& b) {
        answer = {ok, b};
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 15000))
        qWarning("no content answer");
    return answer;
}

QString cacheFolder() { return educationFolder() + QStringLiteral("/materials"); }

// Sorted by name, so tests can compare the whole folder with a fixed list and notice any file too
// many.
QStringList cacheFiles() { return QDir(cacheFolder()).entryList(QDir::Files, QDir::Name); }

// Writes a catalog snapshot with one material that has no cover or content address. Call it before
// constructing the store, which reads the snapshot while it is being built.
void writeSnapshotOf(const QString& id)
{
    EducationMaterial m;
    m.materialId = id;
    m.createTime = QStringLiteral("2023-01-01");
    QVERIFY(writeCatalogSnapshot(cacheFolder(), {m}));
}

}  // namespace

// Each test builds its own store, so nothing held in memory carries over from one test to the
// next; only the server processes and their sign-in tokens do.
class TestEducationStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void snapshotMakesTheCatalogAvailableBeforeAnyRequest();
    void localCatalogCoverAndContent();
    void cloudRouteWhenTheLocalServerLacksTheCatalog();
    void cloudRefusesTokensTwice_data();
    void cloudRefusesTokensTwice();
    void noCredentialForTheCloudRoute_data();
    void noCredentialForTheCloudRoute();
    void expiredCoverAddressReloadsTheCatalogOnce();
    void refusedConnection_data();
    void refusedConnection();
    void localRefusalEmptiesTheCatalogDespiteASnapshot();
    void bodyCode500ReadsTheSnapshot();
    void contentRefusedTwiceRefreshesOnce();
    void oversizedCoverIsNeitherCachedNorDelivered();
    void pruneRemovesOldVersionsAndForeignFiles();
    void damagedCachedContentIsReplaced();
    void serverIdsStayInsideTheCacheFolder();
    void failingContentNeverDeletesOutsideTheCache();
    void mergeContentUrlKeepsOneAddress();

private:
    void useLocal(bool catalogMissing = false);
    void setCatalog(const QList<QJsonObject>& entries, const QByteArray& coverBytes = kCover);

    CloudServerProcess m_cloud;
    QuorServerProcess m_local;
    QuorServerProcess m_older;  // answers the catalog 404
    // Each token belongs to the server it was signed in on, and useLocal() passes the two
    // together.
    QString m_localToken;
    QString m_olderToken;
};

// The order matters: the cloud has to run before its origin can be set and passed to the local
// servers, those are configured before they start, and signing in needs them running. A failure
// here makes Qt Test skip all the tests.
void TestEducationStore::initTestCase()
{
    QVERIFY(CloudServerProcess::trustCertificate());
    QVERIFY2(m_cloud.start(), qPrintable(m_cloud.errorString()));
    QVERIFY(setEducationCloudUrl(m_cloud.origin()));
    configureEducation(m_local, m_cloud);
    // The extra argument makes this server answer the catalog with 404, which sends the store to
    // the cloud directly.
    configureEducation(m_older, m_cloud, true);
    QVERIFY2(m_local.start(), qPrintable(m_local.errorString()));
    QVERIFY2(m_older.start(), qPrintable(m_older.errorString()));
    m_localToken = signInAsAdmin(m_local);
    m_olderToken = signInAsAdmin(m_older);
    QVERIFY(!m_localToken.isEmpty() && !m_olderToken.isEmpty());
}

// Runs before each test and also before each data row, so the rows of one test start from an empty
// cache too.
void TestEducationStore::init()
{
    clearEducationFolder();
    // Restores the switches that tests change, such as refuseTokens and urlLifetime; without this,
    // expired addresses from one test would break the next. An empty reply counts as a failed
    // control request.
    QVERIFY(!m_cloud.control({{"refuseTokens", 0}, {"urlLifetime", 3600}, {"bodyCode", 200}, {"redirectTo", ""},
                              {"resetCounters", true}})
                 .isEmpty());
    setCatalog({entry(QStringLiteral("m-deck"))});
    useLocal();
}

// With true it selects the server without a catalog. Call it before load(). A failed QVERIFY in a
// helper like this marks the test as failed but returns only from the helper.
void TestEducationStore::useLocal(bool catalogMissing)
{
    QVERIFY(catalogMissing ? useServer(m_older.baseUrl(), m_olderToken) : useServer(m_local.baseUrl(), m_localToken));
}

// Replaces the cloud's whole catalog. Files are numbered in entry order, cover1.png and
// content1.pdf first, so an id such as "../evil" never becomes part of a file name on the cloud's
// side.
void TestEducationStore::setCatalog(const QList<QJsonObject>& entries, const QByteArray& coverBytes)
{
    m_cloud.clearMaterials();
    int n = 0;
    for (const QJsonObject& e : entries) {
        ++n;
        m_cloud.addMaterial(e, QStringLiteral("cover%1.png").arg(n), coverBytes, QStringLiteral("content%1.pdf").arg(n),
                            kContent);
    }
}

void TestEducationStore::snapshotMakesTheCatalogAvailableBeforeAnyRequest()
{
    writeSnapshotOf(QStringLiteral("m-deck"));
    EducationMaterialStore store;
    QVERIFY(store.isCatalogAvailable());
    QCOMPARE(store.materials().size(), 1);
    QVERIFY(!hasCoverUrl(store.materials().at(0)));
    // Called without the cover() helper, because the point is that the callback runs inside
    // loadCover(); a helper that runs the event loop would hide a late answer.
    bool called = false;
    QByteArray bytes("unset");
    store.loadCover(QStringLiteral("m-deck"), [&](const QByteArray& b) {
        called = true;
        bytes = b;
    });
    QVERIFY2(called, "an uncached cover without address answers before loadCover returns");
    QVERIFY(bytes.isEmpty());
}

void TestEducationStore::localCatalogCoverAndContent()
{
    EducationMaterialStore store;
    QVERIFY(!store.isCatalogAvailable());
    QCOMPARE(load(store), EducationCatalogLoadResult::Loaded);
    QVERIFY(store.isCatalogAvailable());
    QCOMPARE(store.materials().size(), 1);
    QVERIFY(hasCoverUrl(store.materials().at(0)));
    QVERIFY(hasContentUrl(store.materials().at(0)));
    // A successful load also writes the snapshot, which the second store below depends on.
    QVERIFY(QFileInfo::exists(catalogSnapshotPath(cacheFolder())));

    QCOMPARE(cover(store, QStringLiteral("m-deck")), kCover);
    // The name is id, update time and kind joined by underscores, with the time's space turned
    // into "_" and its colon into "-".
    const QString coverFile = QStringLiteral("m-deck_2024-05-01_10-20_cover");
    QVERIFY(cacheFiles().contains(coverFile));
    // The file on disk is 36 bytes longer than the cover, here 100 + 36 = 136, so it is not the
    // bare cover.
    QCOMPARE(QFileInfo(cacheFolder() + "/" + coverFile).size(), qint64(kCover.size() + 36));
    QCOMPARE(cover(store, QStringLiteral("m-deck")), kCover);
    // Two covers were asked for but one file was requested: the second came from the cache.
    QCOMPARE(m_cloud.control().value("fileRequests").toInt(), 1);

    const auto [ok, bytes] = content(store, QStringLiteral("m-deck"));
    QVERIFY(ok);
    QCOMPARE(bytes, kContent);
    // A content download always fetches a fresh address from the cloud.
    QCOMPARE(m_cloud.control().value("materialRequests").toInt(), 1);
    QCOMPARE(store.contentFilePath(store.findMaterial("m-deck")),
             cacheFolder() + QStringLiteral("/m-deck_2024-05-01_10-20_content"));

    // A new store serves both from the cache.
    EducationMaterialStore again;
    // This store never loads the catalog. The snapshot gives it the id and update time, and those
    // are enough to name the cached files.
    QCOMPARE(cover(again, QStringLiteral("m-deck")), kCover);
    QCOMPARE(content(again, QStringLiteral("m-deck")).second, kContent);
    // One cover and one content download by the first store make two; the second store added none.
    QCOMPARE(m_cloud.control().value("fileRequests").toInt(), 2);
    QCOMPARE(cover(again, QStringLiteral("unknown")), QByteArray());
}

void TestEducationStore::cloudRouteWhenTheLocalServerLacksTheCatalog()
{
    useLocal(true);
    EducationMaterialStore store;
    QCOMPARE(load(store), EducationCatalogLoadResult::Loaded);
    QCOMPARE(store.materials().size(), 1);
    QVERIFY(hasCoverUrl(store.materials().at(0)));
    QVERIFY2(!hasContentUrl(store.materials().at(0)), "cloud loads keep cover addresses only");
    QCOMPARE(cover(store, QStringLiteral("m-deck")), kCover);
    // The load left no content address, so the store has to ask the cloud for one before it can
    // download.
    const auto [ok, bytes] = content(store, QStringLiteral("m-deck"));
    QVERIFY(ok);
    QCOMPARE(bytes, kContent);
}

// The enum values travel as int, which QFETCH can read without a metatype for the enum.
// refusedConnection() uses the same rows.
void TestEducationStore::cloudRefusesTokensTwice_data()
{
    QTest::addColumn<bool>("snapshot");
    QTest::addColumn<int>("expected");
    QTest::newRow("with snapshot") << true << int(EducationCatalogLoadResult::CachedAfterFailure);
    QTest::newRow("without snapshot") << false << int(EducationCatalogLoadResult::Failed);
}

void TestEducationStore::cloudRefusesTokensTwice()
{
    QFETCH(bool, snapshot);
    QFETCH(int, expected);
    if (snapshot)
        writeSnapshotOf(QStringLiteral("old"));
    useLocal(true);
    // The cloud refuses two tokens: the first request gets a 401, the store fetches a new
    // credential and tries again, and after the second refusal it falls back to the snapshot or
    // fails.
    QVERIFY(!m_cloud.control({{"refuseTokens", 2}}).isEmpty());
    EducationMaterialStore store;
    QCOMPARE(int(load(store)), expected);
    QCOMPARE(store.isCatalogAvailable(), snapshot);
    QCOMPARE(store.materials().size(), snapshot ? 1 : 0);
    // Exactly one more credential and request after the first 401.
    QCOMPARE(m_cloud.control().value("materialRequests").toInt(), 2);
}

void TestEducationStore::noCredentialForTheCloudRoute_data()
{
    QTest::addColumn<bool>("snapshot");
    QTest::addColumn<int>("expected");
    QTest::newRow("with snapshot") << true << int(EducationCatalogLoadResult::CachedUnsupported);
    QTest::newRow("without snapshot") << false << int(EducationCatalogLoadResult::Unsupported);
}

void TestEducationStore::noCredentialForTheCloudRoute()
{
    // An older server: no catalog, and no token to give either.
    QFETCH(bool, snapshot);
    QFETCH(int, expected);
    if (snapshot)
        writeSnapshotOf(QStringLiteral("old"));
    // Declared before the store, so it outlives it. Its handler answers every path with 404, the
    // token request included.
    ScriptedHttpServer local;
    QVERIFY(local.listen());
    local.setHandler([](const RecordedRequest&) { return ScriptedReply::json(404, R"({"code":404})"); });
    QVERIFY(useServer(local.baseUrl(), QStringLiteral("t")));
    EducationMaterialStore store;
    QCOMPARE(int(load(store)), expected);
    QCOMPARE(store.isCatalogAvailable(), snapshot);
    // The catalog request comes first and the token request second; without a token the cloud must
    // not be asked at all, as the last check shows.
    QCOMPARE(local.requests().size(), 2);
    QCOMPARE(local.requests().at(1).path(), QStringLiteral("/api/v1/org/edu-token"));
    QCOMPARE(m_cloud.control().value("materialRequests").toInt(), 0);
}

void TestEducationStore::expiredCoverAddressReloadsTheCatalogOnce()
{
    // Through the cloud route, whose addresses the switch makes expired.
    useLocal(true);
    // A negative lifetime yields addresses that have expired when they are signed. The catalog
    // itself still loads; only downloads from those addresses are refused.
    QVERIFY(!m_cloud.control({{"urlLifetime", -10}}).isEmpty());
    EducationMaterialStore store;
    QCOMPARE(load(store), EducationCatalogLoadResult::Loaded);
    // The reload that the refused cover asks for brings fresh addresses.
    QVERIFY(!m_cloud.control({{"urlLifetime", 3600}}).isEmpty());
    QCOMPARE(cover(store, QStringLiteral("m-deck")), kCover);
    // The refused download and the successful one after the reload.
    QCOMPARE(m_cloud.control().value("fileRequests").toInt(), 2);
    QVERIFY(cacheFiles().contains(QStringLiteral("m-deck_2024-05-01_10-20_cover")));

    // Still expired after the reload: one reload, one more try, then empty.
    setCatalog({entry(QStringLiteral("m-deck"), QStringLiteral("2024-07-01"))});
    // The new update time changes the cache file name, so the cover cached above cannot answer
    // this request. The counters restart so that the check below counts this attempt alone.
    QVERIFY(!m_cloud.control({{"urlLifetime", -10}, {"resetCounters", true}}).isEmpty());
    QCOMPARE(load(store), EducationCatalogLoadResult::Loaded);
    QCOMPARE(cover(store, QStringLiteral("m-deck")), QByteArray());
    QCOMPARE(m_cloud.control().value("fileRequests").toInt(), 2);
}

void TestEducationStore::refusedConnection_data() { cloudRefusesTokensTwice_data(); }

void TestEducationStore::refusedConnection()
{
    QFETCH(bool, snapshot);
    QFETCH(int, expected);
    if (snapshot)
        writeSnapshotOf(QStringLiteral("old"));
    // Nothing listens on this port. An unreachable server ends as refused tokens do: with the
    // snapshot if there is one, otherwise with Failed.
    QVERIFY(useServer(QStringLiteral("http://127.0.0.1:%1/").arg(closedLoopbackPort()), m_localToken));
    EducationMaterialStore store;
    QCOMPARE(int(load(store)), expected);
    QCOMPARE(store.isCatalogAvailable(), snapshot);
    if (snapshot)
        QCOMPARE(store.materials().at(0).materialId, QStringLiteral("old"));
}

// A 403 differs from a server error or a broken connection: the store must drop even the materials
// it had read from the snapshot, so a user who is refused no longer sees them.
void TestEducationStore::localRefusalEmptiesTheCatalogDespiteASnapshot()
{
    writeSnapshotOf(QStringLiteral("old"));
    ScriptedHttpServer local;
    QVERIFY(local.listen());
    local.setHandler([](const RecordedRequest&) { return ScriptedReply::json(403, R"({"code":403})"); });
    QVERIFY(useServer(local.baseUrl(), QStringLiteral("t")));
    EducationMaterialStore store;
    QVERIFY(store.isCatalogAvailable());
    QCOMPARE(load(store), EducationCatalogLoadResult::Failed);
    QVERIFY(!store.isCatalogAvailable());
    QVERIFY(store.materials().isEmpty());
    QVERIFY2(QFileInfo::exists(catalogSnapshotPath(cacheFolder())), "the snapshot itself stays");
}

// The HTTP status is 200 and only the code in the body reports the error. The store has to judge
// by that code and ignore the data beside it, so the material "fresh" must not appear.
void TestEducationStore::bodyCode500ReadsTheSnapshot()
{
    writeSnapshotOf(QStringLiteral("old"));
    ScriptedHttpServer local;
    QVERIFY(local.listen());
    local.setHandler([](const RecordedRequest&) {
        return ScriptedReply::json(200, R"({"code":500,"data":[{"materialId":"fresh"}]})");
    });
    QVERIFY(useServer(local.baseUrl(), QStringLiteral("t")));
    EducationMaterialStore store;
    QCOMPARE(load(store), EducationCatalogLoadResult::CachedAfterFailure);
    QCOMPARE(store.materials().size(), 1);
    QCOMPARE(store.materials().at(0).materialId, QStringLiteral("old"));
}

void TestEducationStore::contentRefusedTwiceRefreshesOnce()
{
    // Every address the cloud signs is already expired.
    QVERIFY(!m_cloud.control({{"urlLifetime", -10}}).isEmpty());
    EducationMaterialStore store;
    QCOMPARE(load(store), EducationCatalogLoadResult::Loaded);
    // Clears the request made by load(), so the counts below belong to content() alone.
    QVERIFY(!m_cloud.control({{"resetCounters", true}}).isEmpty());
    const auto [ok, bytes] = content(store, QStringLiteral("m-deck"));
    QVERIFY(!ok);
    QVERIFY(bytes.isEmpty());
    const QJsonObject counters = m_cloud.control();
    // The address before the first download and one refresh after its 403.
    QCOMPARE(counters.value("materialRequests").toInt(), 2);
    QCOMPARE(counters.value("fileRequests").toInt(), 2);
    QVERIFY(!cacheFiles().contains(QStringLiteral("m-deck_2024-05-01_10-20_content")));
}

void TestEducationStore::oversizedCoverIsNeitherCachedNorDelivered()
{
    QJsonObject declared = entry(QStringLiteral("big"));
    declared.insert("coverFileSize", 4096);
    // The cover is served with 5000 bytes although the catalog declares 4096.
    setCatalog({declared}, QByteArray(5000, 'x'));
    EducationMaterialStore store;
    QCOMPARE(load(store), EducationCatalogLoadResult::Loaded);
    QCOMPARE(store.materials().at(0).coverFileSize, qint64(4096));
    QCOMPARE(cover(store, QStringLiteral("big")), QByteArray());
    // One request and no second try: a cover that is too large is not handled like an expired
    // address.
    QCOMPARE(m_cloud.control().value("fileRequests").toInt(), 1);
    QCOMPARE(cacheFiles(), QStringList{"catalog-snapshot.json"});
}

void TestEducationStore::pruneRemovesOldVersionsAndForeignFiles()
{
    EducationMaterialStore store;
    QCOMPARE(load(store), EducationCatalogLoadResult::Loaded);
    QCOMPARE(cover(store, QStringLiteral("m-deck")), kCover);
    // Puts the content of the old version beside its cover, so the next load has both kinds of
    // outdated file to remove.
    QVERIFY(content(store, QStringLiteral("m-deck")).first);
    QFile foreign(cacheFolder() + QStringLiteral("/notes.txt"));
    QVERIFY(foreign.open(QIODevice::WriteOnly));
    foreign.write("foreign");
    foreign.close();
    // A file of the right name but the wrong size goes too.
    QFile wrong(cacheFolder() + QStringLiteral("/m-deck_2024-06-01_content"));
    QVERIFY(wrong.open(QIODevice::WriteOnly));
    // A valid container under the name the next version will use, but with 5 bytes in it instead
    // of 5010. The name alone must not save it.
    wrong.write(packEducationContainer("short"));
    wrong.close();

    setCatalog({entry(QStringLiteral("m-deck"), QStringLiteral("2024-06-01"))});
    QCOMPARE(load(store), EducationCatalogLoadResult::Loaded);
    // Pruning happens as part of the load, before any new download, so only the snapshot is left
    // here.
    QCOMPARE(cacheFiles(), QStringList{"catalog-snapshot.json"});
    QCOMPARE(cover(store, QStringLiteral("m-deck")), kCover);
    QCOMPARE(cacheFiles(), (QStringList{"catalog-snapshot.json", "m-deck_2024-06-01_cover"}));
    // Nothing changed: the cached cover survives the next load.
    QCOMPARE(load(store), EducationCatalogLoadResult::Loaded);
    QCOMPARE(cacheFiles(), (QStringList{"catalog-snapshot.json", "m-deck_2024-06-01_cover"}));
}

void TestEducationStore::damagedCachedContentIsReplaced()
{
    EducationMaterialStore store;
    QCOMPARE(load(store), EducationCatalogLoadResult::Loaded);
    // The path contains the update time, so the catalog must be loaded before it can be asked for.
    const QString path = store.contentFilePath(store.findMaterial("m-deck"));
    QVERIFY(!path.isEmpty());
    QByteArray damaged = packEducationContainer(kContent);
    // Flips one bit and leaves the length alone, so a size check cannot notice it; the store has
    // to find the damage when it unpacks the file.
    damaged[100] = char(damaged.at(100) ^ 1);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();
    const auto [ok, bytes] = content(store, QStringLiteral("m-deck"));
    QVERIFY(ok);
    QCOMPARE(bytes, kContent);
    QCOMPARE(unpackEducationContainer(readAll(path)), kContent);
}

void TestEducationStore::serverIdsStayInsideTheCacheFolder()
{
    // Dots and slashes could lead out of the folder, and "_" separates the parts of a file name.
    // They are escaped as %2E, %2F and %5F, so x_y is stored as x%5Fy.
    setCatalog({entry(QStringLiteral("../evil")), entry(QStringLiteral("a/b")), entry(QStringLiteral("x_y"))});
    EducationMaterialStore store;
    QCOMPARE(load(store), EducationCatalogLoadResult::Loaded);
    QCOMPARE(store.materials().size(), 3);
    for (const QString& id : {QStringLiteral("../evil"), QStringLiteral("a/b"), QStringLiteral("x_y")})
        QCOMPARE(cover(store, id), kCover);
    QCOMPARE(cacheFiles(), (QStringList{"%2E%2E%2Fevil_2024-05-01_10-20_cover", "a%2Fb_2024-05-01_10-20_cover",
                                        "catalog-snapshot.json", "x%5Fy_2024-05-01_10-20_cover"}));
    QCOMPARE(QDir(educationFolder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{"materials"});
    // An id with "_" keeps its files across loads.
    QCOMPARE(load(store), EducationCatalogLoadResult::Loaded);
    QVERIFY(cacheFiles().contains(QStringLiteral("x%5Fy_2024-05-01_10-20_cover")));
    QCOMPARE(cover(store, QStringLiteral("x_y")), kCover);
    // Three covers, three downloads: the second load pruned none of them, and the last cover() was
    // answered from the cache.
    QCOMPARE(m_cloud.control().value("fileRequests").toInt(), 3);
}

void TestEducationStore::failingContentNeverDeletesOutsideTheCache()
{
    // The file that the raw id "../evil" would name, one folder up.
    const QString outside = educationFolder() + QStringLiteral("/evil_2024-05-01_10-20_content");
    // The folder may not exist, as init() clears it and no store has been built yet.
    QVERIFY(QDir().mkpath(educationFolder()));
    QFile file(outside);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not yours");
    file.close();
    setCatalog({entry(QStringLiteral("../evil"))});
    // Expired addresses make the download fail, so that whatever the store removes after a failure
    // is put to the test with this id.
    QVERIFY(!m_cloud.control({{"urlLifetime", -10}}).isEmpty());
    EducationMaterialStore store;
    QCOMPARE(load(store), EducationCatalogLoadResult::Loaded);
    QVERIFY(!content(store, QStringLiteral("../evil")).first);
    QVERIFY(QFileInfo::exists(outside));
    QCOMPARE(readAll(outside), QByteArray("not yours"));
}

void TestEducationStore::mergeContentUrlKeepsOneAddress()
{
    setCatalog({entry(QStringLiteral("one")), entry(QStringLiteral("two"))});
    EducationMaterialStore store;
    QCOMPARE(load(store), EducationCatalogLoadResult::Loaded);
    QVERIFY(hasContentUrl(store.findMaterial("one")) && hasContentUrl(store.findMaterial("two")));
    EducationMaterial fresh;
    fresh.materialId = QStringLiteral("two");
    fresh.contentUrl = QStringLiteral("https://127.0.0.1/fresh");
    fresh.contentUrlExpiresAt = QStringLiteral("later");
    EducationMaterial blank;
    blank.materialId = QStringLiteral("one");
    // An address of blanks only counts as no address.
    blank.contentUrl = QStringLiteral("  ");
    // A merge fails if the wanted id is not in the list or has no usable address there, and a
    // failed merge leaves the stored addresses as they were.
    QVERIFY(!store.mergeContentUrl({blank}, QStringLiteral("one")));
    QVERIFY(!store.mergeContentUrl({fresh}, QStringLiteral("missing")));
    QVERIFY(hasContentUrl(store.findMaterial("one")));
    QVERIFY(store.mergeContentUrl({blank, fresh}, QStringLiteral("two")));
    // A successful merge also clears the content address of the other material, so one address at
    // most is held.
    QVERIFY(!hasContentUrl(store.findMaterial("one")));
    QCOMPARE(store.findMaterial("two").contentUrl, fresh.contentUrl);
    QCOMPARE(store.findMaterial("two").contentUrlExpiresAt, QStringLiteral("later"));
    // Only the address and its expiry are taken over: fresh has no name, yet the stored one stays.
    QCOMPARE(store.findMaterial("two").name, QStringLiteral("Deck two"));
}

TESSARA_TEST_MAIN(TestEducationStore)
#include "test_education_store.moc"
