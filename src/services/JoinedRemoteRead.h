#pragma once

#include "app/GlobalConfig.h"
#include "database/RemotePushReply.h"
#include "database/SyncBatchIds.h"
#include "network/RestRequest.h"
#include "services/RemoteReadContext.h"
#include "sync/QuorDBSyncManager.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>
#include <utility>

namespace quordb {

// What every joined read holds: the context it started under and the
// callers waiting for its outcome.
struct JoinedReadState
{
    RemoteReadContext context;
    QList<std::function<void(bool ok)>> waiters;
};

// The one remote read of a record service that runs at a time. A caller that
// asks for a read while a current one runs joins it and gets its outcome; a
// read whose context went stale (see RemoteReadContext) is ended with false
// first, so no answer of it is applied after a sign-out, a switch of user or
// server, or a local write. `Read` derives from JoinedReadState and adds what
// its pages need. GUI thread only.
// What a paged full read of the server's records adds: the batch its rows are
// stamped with, its page size, the total the server announced and the server
// ids seen so far.
struct PagedReadState : JoinedReadState
{
    qint64 batchId = 0;
    int pageSize = 0;
    qint64 total = -1;
    QSet<qint64> seenIds;
};

template <typename Read>
class JoinedRemoteRead
{
public:
    using Ptr = std::shared_ptr<Read>;
    using Waiter = std::function<void(bool ok)>;

    // A read may start only for a signed-in user while remote reads are
    // allowed.
    static bool mayStart()
    {
        return GlobalConfig::instance().currentUserAccount().uid != 0
               && QuorDBSyncManager::instance().remoteReadsAllowed();
    }

    // The batch id the rows of a read are stamped with: the given one, or
    // for 0 or less a new id of the one rising source (never below an id
    // handed out before, whatever the clock does).
    static qint64 batchIdFor(qint64 batchTimeMs) { return batchTimeMs > 0 ? batchTimeMs : nextSyncBatchId(); }

    bool isRunning() const { return bool(m_running); }
    const Ptr& running() const { return m_running; }

    // The read is the running one and its context still holds.
    bool isCurrent(const Ptr& read) const { return read && read == m_running && read->context.isCurrent(); }

    // Ends the read (once) and answers all its waiters. Taken by value: the
    // caller may pass the running read itself, which this resets.
    void finish(Ptr read, bool ok)
    {
        if (!read)
            return;
        if (read == m_running)
            m_running.reset();
        const QList<Waiter> waiters = std::exchange(read->waiters, {});
        for (const Waiter& waiter : waiters) {
            if (waiter)
                waiter(ok);
        }
    }

    // Adds the waiter to the running read when it is current (true). A stale
    // running read is ended with false; the caller then starts its own.
    bool join(Waiter& waiter)
    {
        if (!m_running)
            return false;
        if (isCurrent(m_running)) {
            m_running->waiters.append(std::move(waiter));
            return true;
        }
        finish(m_running, false);
        return false;
    }

    // A new running read under the present context, with its first waiter.
    Ptr start(Waiter waiter)
    {
        auto read = std::make_shared<Read>();
        read->context = RemoteReadContext::capture();
        read->waiters.append(std::move(waiter));
        m_running = read;
        return read;
    }

    // Starts a paged full read from its first page, or joins the current one.
    // The new read, or null when the waiter joined the running read or was
    // answered false: a first page other than 1, a page size outside
    // 1..maxPageSize, or no read allowed now. `Read` is a PagedReadState.
    Ptr startPaged(int firstPage, int pageSize, int maxPageSize, Waiter waiter, qint64 batchTimeMs)
    {
        if (firstPage != 1 || pageSize < 1 || pageSize > maxPageSize || !mayStart()) {
            if (waiter)
                waiter(false);
            return nullptr;
        }
        if (join(waiter))
            return nullptr;
        const Ptr read = start(std::move(waiter));
        read->batchId = batchIdFor(batchTimeMs);
        read->pageSize = pageSize;
        return read;
    }

    // Whether page `page` of the read may be asked for; otherwise the read
    // is ended with false.
    bool mayRequestPage(const Ptr& read, int page, int maxPageSize)
    {
        if (isCurrent(read) && page >= 1 && read->pageSize >= 1 && read->pageSize <= maxPageSize)
            return true;
        finish(read, false);
        return false;
    }

    // Wires the one answer of a request of the read. A failure or a stale
    // answer (RestRequest::isContextValid) ends the read with false; a fresh
    // answer goes to onReply. The request is deleted after its answer, and
    // nothing runs once the owner (which holds this object) is gone.
    void connectAnswer(RestRequest* request, QObject* owner, const Ptr& read,
                       std::function<void(const QJsonDocument& reply)> onReply)
    {
        QPointer<RestRequest> sending(request);
        connectRequestAnswers(
            request, owner,
            [this, sending, read, onReply](const QJsonDocument& reply) {
                if (!sending || !sending->isContextValid()) {
                    finish(read, false);
                    return;
                }
                onReply(reply);
            },
            [this, read](int, const QString&) { finish(read, false); });
    }

private:
    Ptr m_running;
};

}  // namespace quordb
