#pragma once

#include "network/ScriptedHttpServer.h"
#include "support/SignedInServers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUrlQuery>

#include <functional>

// What the record service tests stand on: the real local server signed in
// as its administrator, a scripted loopback server for the pages and faults
// a test must shape, the server's pages in their JSON form and a waiter for
// a service's done callback.
namespace servicefixture {

using tessara::test::RecordedRequest;
using tessara::test::ScriptedReply;

inline ScriptedReply healthy()
{
    return ScriptedReply::json(200, R"({"code":200,"data":{"status":"healthy"}})");
}

// A scripted server handler that answers the requests `matches` picks with
// `reply` and every other request (the health checks) as healthy.
inline tessara::test::ScriptedHttpServer::Handler answerOnly(std::function<bool(const RecordedRequest&)> matches,
                                                             tessara::test::ScriptedHttpServer::Handler reply)
{
    return [matches, reply](const RecordedRequest& request) { return matches(request) ? reply(request) : healthy(); };
}

// One page of a server list, as the server answers it.
inline QByteArray pageBody(const QJsonArray& items, int page, int limit, qint64 total, qint64 totalPages)
{
    const QJsonObject pagination{{QStringLiteral("page"), page},
                                 {QStringLiteral("limit"), limit},
                                 {QStringLiteral("total"), total},
                                 {QStringLiteral("totalPages"), totalPages}};
    const QJsonObject body{{QStringLiteral("code"), 200},
                           {QStringLiteral("data"),
                            QJsonObject{{QStringLiteral("items"), items}, {QStringLiteral("pagination"), pagination}}}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

inline QByteArray pageBody(const QJsonArray& items, int page, int limit, qint64 total)
{
    return pageBody(items, page, limit, total, (total + limit - 1) / limit);
}

// A page whose figures are given, consistent or not.
inline ScriptedReply pageReply(int page, int limit, qint64 total, qint64 totalPages, const QJsonArray& items)
{
    return ScriptedReply::json(200, pageBody(items, page, limit, total, totalPages));
}

// The page the request asks for ("page" and "limit") out of `total` items;
// item i made by `itemAt(i)`.
inline ScriptedReply requestedPage(const RecordedRequest& request, int total,
                                   const std::function<QJsonObject(int)>& itemAt)
{
    const int page = request.query().queryItemValue(QStringLiteral("page")).toInt();
    const int limit = request.query().queryItemValue(QStringLiteral("limit")).toInt();
    QJsonArray items;
    for (int i = (page - 1) * limit; i < qMin(total, page * limit); ++i)
        items.append(itemAt(i));
    return ScriptedReply::json(200, pageBody(items, page, limit, total));
}

inline ScriptedReply requestedPage(const RecordedRequest& request, const QJsonArray& all)
{
    return requestedPage(request, int(all.size()), [&all](int i) { return all.at(i).toObject(); });
}

// Counts the answers of a service's done callback.
struct Done
{
    int calls = 0;
    bool ok = false;
    std::function<void(bool)> callback()
    {
        return [this](bool result) {
            ++calls;
            ok = result;
        };
    }
    bool wait() { return QTest::qWaitFor([this] { return calls > 0; }, 15000); }
};

}  // namespace servicefixture

// The two servers of a service test (SignedInServers) with the engine's
// cache. A test class derives from it next to QObject and calls the steps
// from its own initTestCase, cleanupTestCase and cleanup.
class ServiceTestBed : protected tessara::test::SignedInServers
{
protected:
    // initTestCase: both servers up, signed in at the real one; the session
    // token and the server's data version kept.
    void startServers()
    {
        SignedInServers::startServers();
        if (QTest::currentTestFailed())
            return;
        m_dataVersion = tessara::test::serverVersion().dataVersion;
        QVERIFY(!m_dataVersion.isEmpty());
    }

    // cleanupTestCase.
    void stopServers()
    {
        quordb::QuorDBSyncManager::instance().stop();
        RestBuilder::instance().setToken(QString());
        m_server.stop();
    }

    // cleanup: answers still in flight land, then the engine stops and the
    // session token is back for the next test.
    void endTest(int settleMs = 30)
    {
        QTest::qWait(settleMs);
        quordb::QuorDBSyncManager::instance().stop();
        RestBuilder::instance().setToken(m_token);
    }

    void useScripted() { useServer(m_scripted.baseUrl()); }
    void useStandIn() { useServer(m_server.baseUrl()); }

    QString m_dataVersion;
};
