#pragma once

#include "services/RemoteEntityMerge.h"
#include "sync/RemoteScanTypes.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>

class RestRequest;

namespace quordb {

// Reads one server list reply into a page, strictly: the pagination must
// echo the requested page and limit; "total" and "totalPages" (either may
// be derived from the other) must agree with each other and with the
// number of items (every page before the last full, the last one holding
// the rest, a page past the end empty); every item must be an object with
// an "id" (number or numeric text) of 1 or more, not repeated on the page.
// Anything else gives the empty page. Callers test the reply with
// isApiSuccess first.
RemoteScanPage parseRemotePage(const QJsonObject& reply, int page, int limit);

// One page of a record service's full read, as checked by checkFullReadPage.
struct FullReadPage
{
    bool ok = false;
    QJsonArray items;
    qint64 total = -1;
    qint64 totalPages = -1;
};

// Checks one page of a full read strictly: a successful reply whose
// pagination echoes the requested page and limit, whose "total" (0 or more,
// and the one of the earlier pages unless `expectedTotal` is -1) and
// "totalPages" agree, and whose items are as many as that page must hold.
// The items themselves are the caller's to check.
FullReadPage checkFullReadPage(const QJsonObject& reply, int page, qint64 limit, qint64 expectedTotal);

// A snapshot of the session taken when a remote read starts; its reply may
// be applied only while nothing of it changed.
struct PullContext
{
    qint32 uid = 0;
    bool isAdmin = false;
    quint64 localChangeGeneration = 0;
    quint64 databaseGeneration = 0;
    QString baseUrl;
    QString token;
    std::shared_ptr<RestRequest> request;
    // Whether the caller still wants the result; may be empty.
    std::function<bool()> stillWanted;

    // The current session, with no request yet.
    static PullContext capture(std::function<bool()> stillWanted = {});

    // True only while the caller still wants the result, the request's own
    // context is valid, remote reads are allowed (cache ready, online, data
    // version confirmed, no reset pending), no local write or acknowledgement
    // committed since the start, the database was not closed, the same user
    // is signed in with the same rights, and base URL and token are unchanged.
    bool isCurrent() const;
    // Tests 4 to 7 of isCurrent alone: no local write or acknowledgement,
    // no database close, same user and rights, same base URL and token.
    bool isSameSession() const;
};

// Takes ownership of a request made by a RestApi builder; the request is
// deleted later (never inside its own signal) once the last owner lets go.
std::shared_ptr<RestRequest> adoptRequest(RestRequest* request);

// Merges one row the server sent into its local table inside the caller's
// open transaction, never overwriting local work the server has not
// confirmed (see applyRemoteEntity, also for `parentKnownLive`). False: the
// caller rolls back.
template <typename T>
bool applyPulledRow(QuorDBSyncDao<T>& dao, QuorDBTransactionGuard& guard, T& entity, qint64 remoteId,
                    qint64 batchId, const std::function<bool(T&)>& hook = {}, bool parentKnownLive = false)
{
    return applyRemoteEntity(dao, guard, entity, remoteId, batchId, hook, parentKnownLive);
}

}  // namespace quordb
