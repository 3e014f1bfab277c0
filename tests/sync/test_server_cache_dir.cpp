// Per-server cache folders on a real file system, and the identity lookups
// through a real registry table.

#include "sync/ServerCacheDir.h"
#include "sync/SyncIdentityResolver.h"

#include "SyncFixture.h"

#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace quordb;
using synctest::db;
using synctest::run;

namespace {

// legacy() below spells out the folder name this address yields, host and port joined by a dash,
// so the two have to change together.
const QString kUrl = QStringLiteral("http://127.0.0.1:1234/");
// The same id in two spellings: tests pass kId with braces and capitals and expect folders named
// after kNormalId, so every such call also checks the normalisation.
const QString kId = QStringLiteral("{3F2504E0-4F89-11D3-9A0C-0305E82C3301}");
const QString kNormalId = QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301");

// QFile::open does not create missing folders, so the parents are made first. The result is false
// when the file cannot be opened or when fewer bytes than given were written.
bool writeFile(const QString& path, const QByteArray& bytes = "db")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

class TestServerCacheDir : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void legacyFolderName_data();
    void legacyFolderName();
    void resolve_data();
    void resolve();
    void rollbackMovesTheFolderBack();
    void rollbackRefusedWhenLegacyReappeared();
    void identityLookups();

private:
    // init() does not create this folder. It appears with the first writeFile() or when
    // resolveServerCacheDir() makes the chosen directory, as the rows without existing files show.
    QString root() const { return m_root->path() + QStringLiteral("/database"); }
    QString legacy() const { return root() + QStringLiteral("/127.0.0.1-1234"); }
    QString canonical() const { return root() + QStringLiteral("/servers/") + kNormalId; }

    std::unique_ptr<QTemporaryDir> m_root;
};

// Qt Test calls init() before every test function and every data row. Replacing m_root deletes the
// previous temporary folder, so a folder moved in one row cannot influence the next.
void TestServerCacheDir::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
}

void TestServerCacheDir::legacyFolderName_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");
    QTest::newRow("base URL") << "http://127.0.0.1:1234/" << "127.0.0.1-1234";
    QTest::newRow("https") << "https://clinic-server:8443" << "clinic-server-8443";
    QTest::newRow("typed address") << "localhost:1234" << "localhost-1234";
    // The scheme and the trailing slash disappear, the port colon becomes a dash and inner slashes
    // become underscores: host:1234/api/v1/ gives host-1234_api_v1.
    QTest::newRow("path in address") << "http://host:1234/api/v1/" << "host-1234_api_v1";
    // The dots stay, but without separators between them ".._.._etc" is one ordinary name and no
    // longer a way up. A bare ".." would still mean the parent folder, so the next row expects the
    // fallback name.
    QTest::newRow("climbing out") << "http://../../etc" << ".._.._etc";
    QTest::newRow("parent only") << ".." << "default";
    QTest::newRow("nothing") << "" << "default";
    QTest::newRow("back slashes and spaces") << "http://a\\b c:1" << "a_b_c-1";
    QTest::newRow("absolute path") << "/tmp/x" << "tmp_x";
}

void TestServerCacheDir::legacyFolderName()
{
    QFETCH(QString, url);
    QFETCH(QString, name);
    const QString folder = legacyCacheDirForServer(root(), url);
    QCOMPARE(folder, root() + QLatin1Char('/') + name);
    // Always exactly one plain segment inside the root.
    QCOMPARE(QFileInfo(QDir::cleanPath(folder)).absolutePath(), root());
}

void TestServerCacheDir::resolve_data()
{
    QTest::addColumn<QString>("serverId");
    QTest::addColumn<QStringList>("existing");  // files made before, relative to the root
    QTest::addColumn<QString>("chosen");        // "legacy", "canonical" or ""
    // The three flags are independent of the chosen folder: legacyRetained is expected both when
    // canonical wins over an old database and when legacy stays in use.
    QTest::addColumn<bool>("canonicalUsed");
    QTest::addColumn<bool>("migrated");
    QTest::addColumn<bool>("retained");
    QTest::addColumn<QString>("message");

    // This text normalises to an empty id. Without an id there is no canonical folder to name, so
    // the address-based folder is used and no message is given.
    QTest::newRow("no server id") << "not-a-uuid" << QStringList{} << "legacy" << false << false << false << "";
    QTest::newRow("first sign-in") << kId << QStringList{} << "canonical" << true << false << false << "";
    QTest::newRow("legacy only: moved")
        << kId << QStringList{"127.0.0.1-1234/tessara_v113.db"} << "canonical" << true << true << false << "";
    // With a database on both sides nothing is moved or merged. The canonical one is used and the
    // old one stays on disk, reported through legacyRetained.
    QTest::newRow("both with a database")
        << kId << QStringList{"127.0.0.1-1234/tessara_v113.db", "servers/" + kNormalId + "/tessara_v113.db"}
        << "canonical" << true << false << true << "";
    // The canonical folder exists but holds just notes.txt. What counts is a database inside it,
    // not the folder, otherwise the user would start with an empty cache beside a full one.
    QTest::newRow("only legacy holds a database")
        << kId << QStringList{"127.0.0.1-1234/tessara_v113.db", "servers/" + kNormalId + "/notes.txt"} << "legacy"
        << false << false << true << "canonical 目录缺少数据库，保留并继续使用旧缓存";
    QTest::newRow("canonical only")
        << kNormalId << QStringList{"servers/" + kNormalId + "/tessara_v113.db"} << "canonical" << true << false
        << false << "";
}

void TestServerCacheDir::resolve()
{
    QFETCH(QString, serverId);
    QFETCH(QStringList, existing);
    QFETCH(QString, chosen);
    QFETCH(bool, canonicalUsed);
    QFETCH(bool, migrated);
    QFETCH(bool, retained);
    QFETCH(QString, message);
    // Each file contains its own relative path, so a later read can tell where a moved file came
    // from.
    for (const QString& file : existing)
        QVERIFY(writeFile(root() + QLatin1Char('/') + file, file.toUtf8()));

    const ServerCacheDirResolution r = resolveServerCacheDir(root(), kUrl, serverId);
    const QString expected = chosen == QLatin1String("legacy") ? legacy() : canonical();
    QCOMPARE(r.directory, expected);
    QVERIFY(QFileInfo(r.directory).isDir());
    QCOMPARE(r.legacyDirectory, legacy());
    QCOMPARE(r.usesCanonicalDirectory, canonicalUsed);
    QCOMPARE(r.migratedFromLegacy, migrated);
    QCOMPARE(r.legacyRetained, retained);
    QCOMPARE(r.message, message);
    // Without a usable id even the parent folder "servers" must not be created.
    if (normalizeServerId(serverId).isEmpty()) {
        QVERIFY(r.canonicalDirectory.isEmpty());
        QVERIFY(!QFileInfo::exists(root() + QStringLiteral("/servers")));
    } else {
        QCOMPARE(r.serverId, kNormalId);
        QCOMPARE(r.canonicalDirectory, canonical());
    }
    if (migrated) {
        // The legacy database moved with its folder.
        QVERIFY(!QFileInfo::exists(legacy()));
        // The content still names the old path, which proves this is the legacy file itself and
        // not a new database created under the same name.
        QFile moved(canonical() + QStringLiteral("/tessara_v113.db"));
        QVERIFY(moved.open(QIODevice::ReadOnly));
        QCOMPARE(moved.readAll(), QByteArray("127.0.0.1-1234/tessara_v113.db"));
    }
    // Nothing is ever deleted here.
    for (const QString& file : existing) {
        if (!migrated)
            QVERIFY(QFileInfo::exists(root() + QLatin1Char('/') + file));
    }
}

void TestServerCacheDir::rollbackMovesTheFolderBack()
{
    QVERIFY(writeFile(legacy() + QStringLiteral("/tessara_v113.db")));
    const ServerCacheDirResolution r = resolveServerCacheDir(root(), kUrl, kId);
    QVERIFY(r.migratedFromLegacy);
    // The preset text shows that a successful rollback leaves the caller's message alone.
    QString message = QStringLiteral("untouched");
    QVERIFY(rollbackCacheDirMigration(r, &message));
    QCOMPARE(message, QStringLiteral("untouched"));
    QVERIFY(QFileInfo::exists(legacy() + QStringLiteral("/tessara_v113.db")));
    QVERIFY(!QFileInfo::exists(canonical()));

    // Nothing to undo for a resolution that moved nothing.
    ServerCacheDirResolution unmoved = r;
    // By now the canonical folder is gone, so this call would have nothing to move. It must return
    // true on the flag alone, and without a message pointer.
    unmoved.migratedFromLegacy = false;
    QVERIFY(rollbackCacheDirMigration(unmoved));
}

void TestServerCacheDir::rollbackRefusedWhenLegacyReappeared()
{
    QVERIFY(writeFile(legacy() + QStringLiteral("/tessara_v113.db")));
    const ServerCacheDirResolution r = resolveServerCacheDir(root(), kUrl, kId);
    QVERIFY(r.migratedFromLegacy);
    // An empty folder is enough to refuse the rollback. The moved database then has to remain in
    // the canonical folder, which the last check confirms.
    QVERIFY(QDir().mkpath(legacy()));
    QString message;
    QVERIFY(!rollbackCacheDirMigration(r, &message));
    QCOMPARE(message, QStringLiteral("旧目录已重新出现，无法回滚迁移: %1").arg(legacy()));
    QVERIFY(QFileInfo::exists(canonical() + QStringLiteral("/tessara_v113.db")));
}

void TestServerCacheDir::identityLookups()
{
    const SyncIdentityResolver& resolver = SyncIdentityResolver::instance();
    QCOMPARE(&resolver, &SyncIdentityResolver::instance());
    QVERIFY(db().initialize(QStringLiteral("ids.db"), m_root->path()));
    QVERIFY(SyncRegistryStore::instance().createTables());
    // Remote id 41 is used by a patient and an exam on purpose: a lookup that ignored the entity
    // type could return the wrong record. p2 is not on the server yet and has remote id 0.
    QVERIFY(run(QStringLiteral("INSERT INTO sync_registry (local_id, entity_type, remote_id, sync_status) VALUES "
                               "('p1', 'patients', 41, 'synced'), ('e1', 'exams', 41, 'synced'), "
                               "('p2', 'patients', 0, 'pending_create')")));
    QCOMPARE(resolver.localIdForRemoteId(QStringLiteral("patients"), 41), QStringLiteral("p1"));
    QCOMPARE(resolver.localIdForRemoteId(QStringLiteral("exams"), 41), QStringLiteral("e1"));
    QCOMPARE(resolver.localIdForRemoteId(QStringLiteral("patients"), 42), QString());
    QCOMPARE(resolver.remoteIdForLocalId(QStringLiteral("patients"), QStringLiteral("p1")), 41);
    // A record still waiting for its create gives 0, the same answer as an unknown record or an
    // empty argument, so callers cannot tell these cases apart by the number.
    QCOMPARE(resolver.remoteIdForLocalId(QStringLiteral("patients"), QStringLiteral("p2")), 0);
    QCOMPARE(resolver.remoteIdForLocalId(QStringLiteral("exams"), QStringLiteral("p1")), 0);
    QCOMPARE(resolver.remoteIdForLocalId(QString(), QStringLiteral("p1")), 0);
    QCOMPARE(resolver.remoteIdForLocalId(QStringLiteral("patients"), QString()), 0);
    // The database file lies inside m_root, so it is closed before that folder is removed.
    db().close();
}

TESSARA_TEST_MAIN(TestServerCacheDir)
#include "test_server_cache_dir.moc"
