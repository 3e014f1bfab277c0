#pragma once

// A session on the real local server for the tests that sign in and open a
// per-server cache the way the login does: direct server calls that wait for
// their answer, signing in as a user, and opening the engine's cache for the
// signed-in user.
//
// Header only: the support library does not link the network and sync
// libraries, and every test that includes this already links them.

#include "app/AppSettings.h"
#include "app/GlobalConfig.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "sync/QuorDBSyncManager.h"

#include "support/QuorServerProcess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUuid>

#include <memory>

namespace tessara::test {

// The reply body of one server call made directly; empty when the call
// failed (its code in `failureCode`) or did not answer in time.
inline QJsonObject call(RestRequest* raw, int* failureCode = nullptr, int timeoutMs = 15000)
{
    std::unique_ptr<RestRequest> request(raw);
    QJsonObject reply;
    bool done = false;
    QObject::connect(request.get(), &RestRequest::success, [&](const QJsonDocument& document) {
        reply = document.object();
        done = true;
    });
    QObject::connect(request.get(), &RestRequest::failed, [&](int code, const QString&) {
        if (failureCode)
            *failureCode = code;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, timeoutMs))
        qWarning() << "no reply within" << timeoutMs << "ms";
    return reply;
}

inline QJsonObject dataOf(const QJsonObject& reply)
{
    return reply.value(QStringLiteral("data")).toObject();
}

// Points the REST configuration at a server, with this session token.
inline bool useServer(const QString& baseUrl, const QString& token)
{
    if (!RestBuilder::instance().initialize(baseUrl))
        return false;
    RestBuilder::instance().setToken(token);
    return true;
}

// Points the REST configuration at the server and signs in as this user
// (no token on the login itself). The new token, set for the calls that
// follow; empty on failure.
inline QString signIn(const QuorServerProcess& server, const QString& account, const QString& password)
{
    if (!useServer(server.baseUrl(), QString()))
        return QString();
    const QString token = dataOf(call(RestApi::login(account, password))).value(QStringLiteral("accessToken")).toString();
    RestBuilder::instance().setToken(token);
    return token;
}

inline QString signInAsAdmin(const QuorServerProcess& server)
{
    return signIn(server, server.adminAccount(), server.adminPassword());
}

// Creates an ordinary user through the signed-in administrator, then signs
// in as that user. The user's token, empty on failure.
inline QString createUserAndSignIn(const QuorServerProcess& server, const QString& account, const QString& password)
{
    const QJsonObject created =
        call(RestApi::createUser(account, QStringLiteral("Dana"), QStringLiteral("Doc"), password, false));
    if (dataOf(created).isEmpty()) {
        qWarning() << "user not created:" << QJsonDocument(created).toJson().constData();
        return QString();
    }
    return signIn(server, account, password);
}

// The account of the signed-in user with the server's id for it (from the
// profile; `fallbackUid` when the profile gives none).
inline UserAccount signedInAccount(const QString& account, const QString& role, qint64 fallbackUid = 0)
{
    UserAccount user;
    user.account = account;
    user.uid = qint32(dataOf(call(RestApi::getUserProfile())).value(QStringLiteral("id")).toInteger(fallbackUid));
    user.setRole(role);
    return user;
}

// Makes this the signed-in user the services see (the role only if given).
inline void setCurrentUser(const QString& account, qint64 uid, const QString& role = QString())
{
    UserAccount user;
    user.account = account;
    user.uid = qint32(uid);
    if (!role.isEmpty())
        user.setRole(role);
    GlobalConfig::instance().setCurrentUserAccount(user);
}

// The server's data version and server id, as the login reads them.
struct ServerVersion
{
    QString dataVersion;
    QString serverId;
    bool isValid() const { return !dataVersion.isEmpty() && !serverId.isEmpty(); }
};

inline ServerVersion serverVersion()
{
    const QJsonObject version = dataOf(call(RestApi::getDataVersion()));
    return {version.value(QStringLiteral("dataVersion")).toString(),
            version.value(QStringLiteral("serverId")).toString()};
}

// What the login does once signed in: the data version and server id go to
// the settings, then the engine opens that server's cache.
inline bool openServerCache(const QString& baseUrl, const ServerVersion& version)
{
    AppSettings::instance().setDataVersion(version.dataVersion, version.serverId);
    return quordb::QuorDBSyncManager::instance().initializeServerCache(baseUrl, version.serverId);
}

// A cache of its own for one test: a new server id under the data version,
// the engine online and the data version checked. True once the engine
// allows remote reads.
inline bool openFreshCache(const QString& baseUrl, const QString& dataVersion)
{
    const QString serverId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    AppSettings::instance().setDataVersion(dataVersion, serverId);
    quordb::QuorDBSyncManager& engine = quordb::QuorDBSyncManager::instance();
    engine.setOnline(true);
    if (!engine.initializeServerCache(baseUrl, serverId))
        return false;
    engine.checkDataVersion(dataVersion);
    return engine.remoteReadsAllowed();
}

}  // namespace tessara::test
