/*
 * Runs the chain from a signed-in session to an opened server cache: fetchServerContext asks for
 * the server's id and data version, initializeCacheAndSync opens the cache and has the version
 * checked, and the completion hears true or false. Offline, refused and failed requests go on
 * along the same path with an empty id and version. The later steps are static and carry the
 * shared counter and their own generation with them, so they need no living gateway. An answer
 * whose generation is no longer current ends without calling the completion.
 */
#include "modules/login/DefaultLoginSyncGateway.h"

#include "app/AppSettings.h"
#include "app/utils/UserLogManager.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"
#include "sync/QuorDBSyncManager.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace {

// Does nothing while the user log is not initialized, so the callers need not check that.
void writeUserLog(const QString& operation, bool failed)
{
    utils::UserLogManager& log = utils::UserLogManager::instance();
    if (log.isInitialized())
        log.writeLog(operation, failed);
}

// Values are not converted: a missing key, a null or a number gives an empty text, so {"serverId":
// 5} reads as no id at all.
QString textOf(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

}  // namespace

DefaultLoginSyncGateway::DefaultLoginSyncGateway()
    : m_generation(std::make_shared<std::atomic<quint64>>(0))
{
}

// Raising the counter is enough, because pending closures hold their own share of it: it outlives
// the gateway, and their comparison stays valid.
DefaultLoginSyncGateway::~DefaultLoginSyncGateway()
{
    // Answers still on their way belong to no one any more.
    m_generation->fetch_add(1);
}

void DefaultLoginSyncGateway::fetchServerContext(Completion done)
{
    // fetch_add returns the old value, hence the + 1: a counter at 4 goes to 5 and this fetch is
    // generation 5, so a pending fetch 4 no longer matches.
    const quint64 generation = m_generation->fetch_add(1) + 1;
    const Counter counter = m_generation;
    // Read once and carried along, so that a base URL changed while the request is under way does
    // not lead the answer to another server's cache.
    const QString serverKey = RestBuilder::instance().baseUrl();

    quordb::QuorDBSyncManager& manager = quordb::QuorDBSyncManager::instance();
    // Offline no request is sent. If the cache then fails to open, the completion runs before this
    // method returns.
    if (!manager.isOnline()) {
        initializeCacheAndSync(serverKey, QString(), QString(), counter, generation, done);
        return;
    }

    RestRequest* request = RestApi::getDataVersion();
    const QPointer<quordb::QuorDBSyncManager> guard(&manager);
    // The request is released even when its answer is outdated, and by deleteLater, because it is
    // still emitting the signal at that moment. The guard turns null if the sync manager is
    // destroyed first.
    QObject::connect(request, &RestRequest::success, request,
                     [request, guard, serverKey, counter, generation, done](const QJsonDocument& document) {
                         request->deleteLater();
                         if (guard && counter->load() == generation)
                             onServerContextReply(document, serverKey, counter, generation, done);
                     });
    QObject::connect(request, &RestRequest::failed, request,
                     [request, guard, serverKey, counter, generation, done](int, const QString& message) {
                         request->deleteLater();
                         if (guard && counter->load() == generation)
                             onServerContextError(message, serverKey, counter, generation, done);
                     });
}

void DefaultLoginSyncGateway::onServerContextReply(const QJsonDocument& document, const QString& serverKey,
                                                   const Counter& counter, quint64 generation, const Completion& done)
{
    const QJsonObject reply = document.object();
    // A document that is not an object becomes an empty one and ends here too. A refusal does not
    // end the chain: the cache is still opened, without a new id or version.
    if (!reply.contains(QLatin1String("code")) || !isApiSuccess(reply)) {
        qWarning().noquote() << "server context request failed:" << textOf(reply, "message");
        initializeCacheAndSync(serverKey, QString(), QString(), counter, generation, done);
        return;
    }
    const QJsonObject data = reply.value(QLatin1String("data")).toObject();
    initializeCacheAndSync(serverKey, textOf(data, "serverId"), textOf(data, "dataVersion"), counter, generation, done);
}

void DefaultLoginSyncGateway::onServerContextError(const QString& message, const QString& serverKey,
                                                   const Counter& counter, quint64 generation, const Completion& done)
{
    qWarning().noquote() << "server context network error:" << message;
    initializeCacheAndSync(serverKey, QString(), QString(), counter, generation, done);
}

void DefaultLoginSyncGateway::initializeCacheAndSync(const QString& serverKey, const QString& serverId,
                                                     const QString& dataVersion, const Counter& counter,
                                                     quint64 generation, const Completion& done)
{
    AppSettings& settings = AppSettings::instance();
    const QString normalizedId = normalizeServerId(serverId);
    // An id from the server wins; otherwise the one remembered for this address is used. After an
    // online sign-in has stored "A" for the address, a later offline start opens the cache with
    // "A" again.
    const QString cacheId = normalizedId.isEmpty() ? settings.serverIdAliases(serverKey) : normalizedId;

    quordb::QuorDBSyncManager& manager = quordb::QuorDBSyncManager::instance();
    if (!manager.initializeServerCache(serverKey, cacheId)) {
        qCritical().noquote() << "server cache initialization failed" << serverKey << cacheId;
        writeUserLog(QStringLiteral("Failed to synchronize data"), true);
        // The sign-in hears of it, so that it can tell the user and end.
        if (done)
            done(false);
        return;
    }
    // Only an id that came with this answer is remembered, and only once the cache has opened in
    // its canonical folder. An id read from the settings is not written back.
    if (!normalizedId.isEmpty() && manager.isCanonicalCacheFolder())
        settings.setServerIdAliases(serverKey, normalizedId);

    // The answer can come later, so the generation is compared once more; a retired check neither
    // writes to the log nor calls the completion.
    manager.checkDataVersion(dataVersion, [counter, generation, done](bool accepted) {
        if (counter->load() != generation)
            return;
        if (!accepted) {
            // The switch to the server's new data version failed (too little
            // free space for the quarantine copy, for example): the cache
            // stays blocked, and the sign-in fails as with an unopened cache.
            qCritical().noquote() << "server data version switch failed";
            writeUserLog(QStringLiteral("Failed to synchronize data"), true);
            if (done)
                done(false);
            return;
        }
        writeUserLog(QStringLiteral("Completed data synchronization"), false);
        if (done)
            done(true);
    });
}

void DefaultLoginSyncGateway::stopSync()
{
    // The counter goes up before the engine stops, so an answer arriving during the stop already
    // counts as outdated.
    m_generation->fetch_add(1);
    quordb::QuorDBSyncManager::instance().stop();
}

// fetchServerContext reads this state when it starts, so it has to be set before the fetch it is
// meant for.
void DefaultLoginSyncGateway::setOnline(bool online)
{
    quordb::QuorDBSyncManager::instance().setOnline(online);
}
