// The post-sign-in gateway with the real sync engine and the real
// QuorServer process: server context, per-server cache, data version, the
// server id aliases, retired fetches and a cache that cannot be opened.
#include "LoginTestSupport.h"

#include "app/AppSettings.h"
#include "app/GlobalConfig.h"
#include "database/QuorDBManager.h"
#include "modules/login/DefaultLoginSyncGateway.h"
#include "modules/login/LoginServiceDataSource.h"
#include "network/RestBuilder.h"
#include "network/ScriptedHttpServer.h"
#include "quor_server/ServerClient.h"
#include "support/QuorServerProcess.h"
#include "support/TestMain.h"
#include "sync/QuorDBSyncManager.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUuid>

#include <optional>

using namespace tessara::test;
using quordb::QuorDBSyncManager;

namespace {

const QString kAliasId = QStringLiteral("1b4e28ba-2fa1-11d2-883f-0016d3cca427");

struct Outcome
{
    int calls = 0;
    bool ok = false;
};

LoginSyncGateway::Completion recordInto(Outcome* outcome)
{
    return [outcome](bool ok) {
        ++outcome->calls;
        outcome->ok = ok;
    };
}

}  // namespace

class TestLoginSyncGateway : public QObject
{
    Q_OBJECT

private:
    QuorServerProcess m_server;
    std::unique_ptr<UserLogRecorder> m_log;
    QString m_serverId;
    QString m_dataVersion;

    // Signs the administrator in as the sign-in does before the gateway runs.
    bool signIn(const QString& baseUrl)
    {
        LoginServiceDataSource source;
        source.setServerBaseUrl(addressOf(baseUrl));
        std::optional<LoginSessionResult> result;
        source.signIn(m_server.adminAccount(), m_server.adminPassword(),
                      [&](const LoginSessionResult& r) { result = r; });
        if (!QTest::qWaitFor([&] { return result.has_value(); }, 10000) || !result->success)
            return false;
        source.saveLoginCache(result->value);
        return true;
    }

    QString openCachePath() const { return quordb::QuorDBManager::instance().databasePath(); }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
        ServerClient admin(m_server.baseUrl());
        QCOMPARE(admin.signIn(m_server.adminAccount(), m_server.adminPassword(), "admin-tools").code(), 200);
        const HttpResult context = admin.get("api/v1/system/data-version");
        m_serverId = normalizeServerId(context.data().value("serverId").toString());
        m_dataVersion = context.data().value("dataVersion").toString();
        QVERIFY(!m_serverId.isEmpty());
        QVERIFY(!m_dataVersion.isEmpty());
        m_log = std::make_unique<UserLogRecorder>();
    }

    void cleanupTestCase()
    {
        QuorDBSyncManager::instance().stop();
        m_server.stop();
    }

    void init()
    {
        QuorDBSyncManager::instance().stop();
        QuorDBSyncManager::instance().setOnline(true);
        resetLoginState();
        m_log->clear();
        QDir(AppSettings::instance().clientDatabaseFolder()).removeRecursively();
        QFile::remove(AppSettings::instance().clientDatabaseFolder());
    }

    void onlineSignInOpensTheCacheOfTheServerId()
    {
        QVERIFY(signIn(m_server.baseUrl()));
        DefaultLoginSyncGateway gateway;
        Outcome outcome;
        gateway.fetchServerContext(recordInto(&outcome));
        QCOMPARE(outcome.calls, 0);  // it waits for the server's answer
        QTRY_COMPARE_WITH_TIMEOUT(outcome.calls, 1, 10000);
        QVERIFY(outcome.ok);

        QuorDBSyncManager& manager = QuorDBSyncManager::instance();
        QVERIFY(manager.isCacheReady());
        QCOMPARE(manager.serverId(), m_serverId);
        QCOMPARE(manager.serverUrl(), m_server.baseUrl());
        QVERIFY(manager.isCanonicalCacheFolder());
        QVERIFY2(openCachePath().contains(m_serverId), qPrintable(openCachePath()));
        QVERIFY(manager.isDataVersionVerified());
        QCOMPARE(AppSettings::instance().dataVersion(m_serverId), m_dataVersion);
        QCOMPARE(RestBuilder::instance().headers().value("X-Data-Version"), m_dataVersion);
        // The address remembers its server, for the next offline start.
        QCOMPARE(AppSettings::instance().serverIdAliases(m_server.baseUrl()), m_serverId);
        QCOMPARE(m_log->entriesFor("Completed data synchronization").size(), 1);

        gateway.stopSync();
        QVERIFY(!manager.isCacheReady());
        QVERIFY(!quordb::QuorDBManager::instance().isOpen());
    }

    void offlineOpensTheCacheRememberedForTheAddress()
    {
        AppSettings::instance().setServerIdAliases(m_server.baseUrl(), kAliasId);
        QVERIFY(signIn(m_server.baseUrl()));
        QuorDBSyncManager::instance().setOnline(false);
        DefaultLoginSyncGateway gateway;
        Outcome outcome;
        gateway.fetchServerContext(recordInto(&outcome));
        // Nothing to wait for: no server call is made.
        QCOMPARE(outcome.calls, 1);
        QVERIFY(outcome.ok);
        QCOMPARE(QuorDBSyncManager::instance().serverId(), kAliasId);
        QVERIFY(openCachePath().contains(kAliasId));
        QVERIFY(!QuorDBSyncManager::instance().isDataVersionVerified());
    }

    void unusableServerContextFallsBackToTheAlias_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("cacheId");
        QTest::addColumn<bool>("versionChecked");
        const QByteArray stranger = QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1();
        QTest::newRow("version as number") << 200 << QByteArray(R"({"code":200,"data":{"dataVersion":7,"serverId":")")
                                                          + stranger + "\"}}"
                                          << QString::fromLatin1(stranger) << false;
        QTest::newRow("id not a uuid") << 200 << QByteArray(R"({"code":200,"data":{"dataVersion":"v9","serverId":"abc"}})")
                                       << kAliasId << true;
        QTest::newRow("no code") << 200 << QByteArray(R"({"data":{"dataVersion":"v9","serverId":")") + stranger + "\"}}"
                                 << kAliasId << false;
        QTest::newRow("server error") << 500 << QByteArray(R"({"code":50000,"message":"down"})") << kAliasId << false;
    }

    void unusableServerContextFallsBackToTheAlias()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, cacheId);
        QFETCH(bool, versionChecked);
        ScriptedHttpServer scripted;
        QVERIFY(scripted.listen());
        scripted.setHandler([&](const RecordedRequest&) { return ScriptedReply::json(status, body); });
        RestBuilder::instance().initialize(scripted.baseUrl());
        GlobalConfig::instance().setCurrentUserAccount([] {
            UserAccount user;
            user.account = "doc";
            user.uid = 5;
            return user;
        }());
        AppSettings::instance().setServerIdAliases(scripted.baseUrl(), kAliasId);

        DefaultLoginSyncGateway gateway;
        Outcome outcome;
        gateway.fetchServerContext(recordInto(&outcome));
        QTRY_COMPARE_WITH_TIMEOUT(outcome.calls, 1, 10000);
        QVERIFY(outcome.ok);
        QCOMPARE(scripted.requests().first().path(), QStringLiteral("/api/v1/system/data-version"));
        QCOMPARE(QuorDBSyncManager::instance().serverId(), cacheId);
        // Only the id of a usable reply is remembered; a version is checked
        // only when the reply gave one as text.
        QCOMPARE(AppSettings::instance().serverIdAliases(scripted.baseUrl()), cacheId);
        QCOMPARE(QuorDBSyncManager::instance().isDataVersionVerified(), versionChecked);
        gateway.stopSync();
    }

    void stoppedOrNewerFetchRetiresTheAnswer()
    {
        QVERIFY(signIn(m_server.baseUrl()));
        DefaultLoginSyncGateway gateway;
        Outcome stopped;
        gateway.fetchServerContext(recordInto(&stopped));
        gateway.stopSync();
        Outcome older;
        Outcome newer;
        gateway.fetchServerContext(recordInto(&older));
        gateway.fetchServerContext(recordInto(&newer));
        QTRY_COMPARE_WITH_TIMEOUT(newer.calls, 1, 10000);
        QVERIFY(newer.ok);
        QTest::qWait(300);
        QCOMPARE(stopped.calls, 0);
        QCOMPARE(older.calls, 0);
        QCOMPARE(m_log->entriesFor("Completed data synchronization").size(), 1);
        gateway.stopSync();
    }

    void aGatewayGoneBeforeTheAnswerChangesNothing()
    {
        QVERIFY(signIn(m_server.baseUrl()));
        Outcome outcome;
        {
            DefaultLoginSyncGateway gateway;
            gateway.fetchServerContext(recordInto(&outcome));
        }
        QTest::qWait(500);
        QCOMPARE(outcome.calls, 0);
        QVERIFY(!QuorDBSyncManager::instance().isCacheReady());
    }

    void aCacheThatCannotBeOpenedIsReported()
    {
        QVERIFY(signIn(m_server.baseUrl()));
        // A file where the cache folders belong.
        const QString folder = AppSettings::instance().clientDatabaseFolder();
        QDir().mkpath(QFileInfo(folder).absolutePath());
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("not a folder");
        blocker.close();

        DefaultLoginSyncGateway gateway;
        Outcome outcome;
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^server cache initialization failed"));
        gateway.fetchServerContext(recordInto(&outcome));
        QTRY_COMPARE_WITH_TIMEOUT(outcome.calls, 1, 10000);
        QVERIFY(!outcome.ok);
        QVERIFY(!QuorDBSyncManager::instance().isCacheReady());
        QCOMPARE(m_log->entriesFor("Failed to synchronize data").size(), 1);
        QVERIFY(m_log->entriesFor("Completed data synchronization").isEmpty());
        QFile::remove(folder);
    }

    void aFailedDataVersionSwitchIsReportedAsAFailure()
    {
        QVERIFY(signIn(m_server.baseUrl()));
        // The cache was filled under another data version of this server,
        // and there is no room for the quarantine copy the switch needs.
        AppSettings::instance().setDataVersion(QStringLiteral("an-older-version"), m_serverId);
        QuorDBSyncManager& manager = QuorDBSyncManager::instance();
        manager.setVolumeSpaceProbe([](const QString&) { return qint64(0); });

        DefaultLoginSyncGateway gateway;
        Outcome outcome;
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression("^data-version quarantine has insufficient writable space"));
        QTest::ignoreMessage(QtCriticalMsg, "resetDatabase: refusing to reset because quarantine snapshot failed");
        QTest::ignoreMessage(QtCriticalMsg, "server data version switch failed");
        gateway.fetchServerContext(recordInto(&outcome));
        QTRY_COMPARE_WITH_TIMEOUT(outcome.calls, 1, 10000);
        manager.setVolumeSpaceProbe({});

        // Writes stay blocked under the old version: the sign-in hears of a
        // failure, and the user log says so.
        QVERIFY(!outcome.ok);
        QVERIFY(manager.isWritesBlocked());
        QCOMPARE(AppSettings::instance().dataVersion(m_serverId), QStringLiteral("an-older-version"));
        QCOMPARE(AppSettings::instance().pendingDataVersion(m_serverId), m_dataVersion);
        QCOMPARE(m_log->entriesFor("Failed to synchronize data").size(), 1);
        QVERIFY(m_log->entriesFor("Completed data synchronization").isEmpty());

        gateway.stopSync();
        AppSettings::instance().setDataVersion(m_dataVersion, m_serverId);
        AppSettings::instance().clearPendingDataVersion(m_serverId);
    }
};

TESSARA_TEST_MAIN(TestLoginSyncGateway)
#include "test_login_sync_gateway.moc"
