/*
 * Keeps a local cache of exam bookmarks, serving reads and writes from it and filling it from the
 * server. A full read is a chain: startFavoritesRead requests page 1, checkReadPage validates the
 * reply, resolvePageExams maps server exams to local ids, and completePage stores the page and
 * requests the next. The chain's progress lives in a shared FavoriteRead, and its steps ask m_read
 * whether that read is still current, because replies and exam lookups can answer late.
 * pullFavorites handles a single page outside that chain, sharing the exam check and the item
 * writer but not the resolver.
 */
#include "services/FavoriteService.h"

#include "app/GlobalConfig.h"
#include "database/ExamDao.h"
#include "database/FavoriteDao.h"
#include "database/PatientDao.h"
#include "database/QuorDBTransactionGuard.h"
#include "database/RemotePushReply.h"
#include "services/ExamService.h"
#include "network/RestApi.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"
#include "services/RemoteEntityMerge.h"
#include "services/RemotePage.h"
#include "services/RemoteReadContext.h"
#include "database/SyncRegistryStore.h"
#include "sync/BackgroundScanAnswers.h"

#include <QDebug>
#include <QJsonObject>
#include <QPointer>

#include <limits>

using quordb::QuorDBSyncManager;
using quordb::QuorDBTransactionGuard;
using quordb::RemoteReadContext;
using quordb::RemoteScanPage;

namespace {

// A user with 120 favourites takes pages of 50, 50 and 20 in loadFavorites, but 100 and 20 in
// refreshFavorites.
constexpr int kLoadPageSize = 50;
constexpr int kRefreshPageSize = 100;
constexpr int kMaxPageSize = 100;

// Going through QVariant also reads an id sent as text, such as "42". A missing or unreadable
// value becomes 0, which is why callers test for ids below 1.
qint64 idOf(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toVariant().toLongLong();
}

// The checks every server favourite of a page must pass, against the ids
// seen so far (which it extends).
bool acceptItem(const QJsonValue& value, qint64 uid, QSet<qint64>& seenIds, QSet<qint64>& seenExamIds)
{
    if (!value.isObject())
        return false;
    const QJsonObject item = value.toObject();
    const qint64 id = idOf(item, "id");
    const qint64 examId = idOf(item, "resourceId");
    if (id < 1 || examId < 1 || idOf(item, "patientId") < 1)
        return false;
    if (item.value(QStringLiteral("resourceType")).toString() != QLatin1String("exam"))
        return false;
    // A missing flag counts as not deleted.
    if (item.value(QStringLiteral("isDeleted")).toBool(false))
        return false;
    // The owner is optional in the reply, but when it is present it must be the user the read was
    // started for.
    if (item.contains(QStringLiteral("userId")) && idOf(item, "userId") != uid)
        return false;
    // Both ids must be new. After favourite 7 for exam 40, favourite 8 for exam 40 is refused too,
    // as a user has one live favourite per exam.
    if (seenIds.contains(id) || seenExamIds.contains(examId))
        return false;
    seenIds.insert(id);
    seenExamIds.insert(examId);
    return true;
}

// The exam of a server favourite as the cache holds it: live, with a live
// patient, both known to the registry under the server's ids.
bool examMatches(const QString& localExamId, qint64 examServerId, qint64 patientServerId)
{
    // An empty id is how a failed lookup arrives here, so callers need no test of their own.
    if (localExamId.isEmpty())
        return false;
    const ExamEntity exam = ExamDao::instance().findById(localExamId);
    if (exam.id().isEmpty() || exam.isDeleted())
        return false;
    const PatientEntity patient = PatientDao::instance().findById(exam.patientId());
    if (patient.id().isEmpty() || patient.isDeleted())
        return false;
    SyncRegistryStore& registry = SyncRegistryStore::instance();
    // Comparing both ids refuses an exam that is live locally but sits under another patient than
    // the one the server names.
    return registry.remoteIdForLocal(QStringLiteral("exams"), localExamId) == examServerId
           && registry.remoteIdForLocal(QStringLiteral("patients"), patient.id()) == patientServerId;
}

}  // namespace

// Adds the exam ids to the paged state, so that duplicates are found across pages as well as
// within one. completePage updates it after a page has been committed.
struct FavoriteService::FavoriteRead : quordb::PagedReadState
{
    QSet<qint64> seenExamIds;
};

FavoriteService& FavoriteService::instance()
{
    static FavoriteService service;
    return service;
}

FavoriteService::FavoriteService()
    : QObject(nullptr)
    , m_dao(FavoriteDao::instance())
{
    // The default resolver looks up ExamService when it is called, so constructing this service
    // does not touch the other one. setExamResolver can replace it.
    m_examResolver = [](qint64 examServerId, qint64 patientServerId, std::function<void(const QString&)> answer) {
        ExamService::instance().resolveLocalExamId(examServerId, patientServerId,
                                                   [answer](const QString& localId) { answer(localId); });
    };
}

// ---------------------------------------------------------------------------
// Local writes and reads

bool FavoriteService::addFavorite(const QString& examId, const QString& patientId, const QString& title,
                                  const QString& description)
{
    // An empty id skips the query and yields an entity with an empty id, so "not given" and "not
    // found" end in the same refusal.
    const ExamEntity exam = examId.isEmpty() ? ExamEntity() : ExamDao::instance().findById(examId);
    if (exam.id().isEmpty() || exam.isDeleted() || exam.patientId() != patientId) {
        qInfo().noquote() << "exam not found" << examId;
        return false;
    }
    const PatientEntity patient = patientId.isEmpty() ? PatientEntity() : PatientDao::instance().findById(patientId);
    if (patient.id().isEmpty() || patient.isDeleted()) {
        qInfo().noquote() << "patient not found" << patientId;
        return false;
    }
    FavoriteEntity favourite;
    favourite.setExamId(examId);
    favourite.setTitle(title);
    favourite.setDescription(description);
    favourite.setCreateById(GlobalConfig::instance().currentUserAccount().uid);
    if (!m_dao.createWithSync(favourite))
        return false;
    // Emitted after the write has succeeded, so a listener that reads the list again finds the new
    // state.
    emit favoriteChanged(examId);
    return true;
}

bool FavoriteService::removeFavorite(const QString& examId, bool sync)
{
    if (examId.isEmpty())
        return false;
    bool ok = false;
    // The ok flag separates a failed query from an absent row. The first returns false; the second
    // returns true without a signal, since nothing changed.
    const FavoriteEntity favourite = m_dao.findByExamAndOwner(examId, &ok);
    if (!ok)
        return false;
    if (favourite.id().isEmpty())
        return true;
    const bool removed = sync ? m_dao.deleteWithSync(favourite.id()) : m_dao.purgeLocal(favourite.id());
    if (removed)
        emit favoriteChanged(examId);
    return removed;
}

bool FavoriteService::updateFavorite(const QString& favoriteId, const QString& description)
{
    // The whole entity is loaded and written back with one field changed, so title, exam and owner
    // keep their stored values.
    FavoriteEntity favourite = favoriteId.isEmpty() ? FavoriteEntity() : m_dao.findById(favoriteId);
    if (favourite.id().isEmpty() || favourite.isDeleted()
        || favourite.createById() != GlobalConfig::instance().currentUserAccount().uid)
        return false;
    favourite.setDescription(description);
    if (!m_dao.updateWithSync(favourite))
        return false;
    emit favoriteChanged(favourite.examId());
    return true;
}

bool FavoriteService::listFavorites(const QString& searchText, QList<FavoriteEntity>& favourites)
{
    const qint64 uid = GlobalConfig::instance().currentUserAccount().uid;
    // A uid of 0 means no signed-in user. The caller's list is left untouched in that case.
    if (uid == 0)
        return false;
    return m_dao.findByOwner(uid, searchText, favourites);
}

void FavoriteService::loadFavorites(const QString& searchText, ListCallback callback)
{
    QPointer<FavoriteService> self(this);
    // The result of the read is ignored on purpose of the contract: the cache is listed even when
    // the server could not be reached. If the service is gone or the listing fails, the callback
    // still runs, with an empty list.
    startFavoritesRead(1, kLoadPageSize, [self, searchText, callback](bool) {
        QList<FavoriteEntity> favourites;
        if (self && !self->listFavorites(searchText, favourites))
            favourites.clear();
        if (callback)
            callback(favourites);
    });
}

void FavoriteService::refreshFavorites(DoneCallback callback)
{
    startFavoritesRead(1, kRefreshPageSize, std::move(callback));
}

// ---------------------------------------------------------------------------
// Full read

void FavoriteService::startFavoritesRead(int firstPage, int pageSize, DoneCallback callback, qint64 batchTimeMs)
{
    // A null result means there is no new read to drive from here, so no request is sent. The
    // request begins at page 1; firstPage goes to startPaged alone.
    if (const ReadPtr read = m_read.startPaged(firstPage, pageSize, kMaxPageSize, std::move(callback), batchTimeMs))
        requestFavoritesPage(read, 1);
}

void FavoriteService::requestFavoritesPage(const ReadPtr& read, int page)
{
    if (!m_read.mayRequestPage(read, page, kMaxPageSize))
        return;
    // The page number travels with the handler, so the reply is checked against the page that was
    // asked for. The captured pointer keeps the read's state alive until then.
    m_read.connectAnswer(RestApi::listFavorites(page, read->pageSize), this, read,
                         [this, read, page](const QJsonDocument& reply) { checkReadPage(read, page, reply); });
}

void FavoriteService::checkReadPage(const ReadPtr& read, int page, const QJsonDocument& document)
{
    if (!m_read.isCurrent(read)) {
        m_read.finish(read, false);
        return;
    }
    const quordb::FullReadPage checked =
        quordb::checkFullReadPage(document.object(), page, read->pageSize, read->total);
    const QJsonArray items = checked.items;
    const qint64 total = checked.total;
    const qint64 totalPages = checked.totalPages;
    if (!checked.ok) {
        qInfo().noquote() << "FavoriteService: favourite page" << page << "refused";
        m_read.finish(read, false);
        return;
    }
    // Work on copies: if this page is refused at its tenth item, the read's own sets still
    // describe just the pages already applied.
    QSet<qint64> seenIds = read->seenIds;
    QSet<qint64> seenExamIds = read->seenExamIds;
    for (const QJsonValue& item : items) {
        if (!acceptItem(item, read->context.uid, seenIds, seenExamIds)) {
            qInfo().noquote() << "FavoriteService: favourite item refused on page" << page;
            m_read.finish(read, false);
            return;
        }
    }
    // Resolving may wait for the network, so the handler holds the page's data by value and tests
    // whether the service still exists.
    QPointer<FavoriteService> self(this);
    resolvePageExams(read, items, 0, {},
                     [self, read, page, items, total, totalPages, seenIds, seenExamIds](bool ok,
                                                                                         const QStringList& ids) {
                         if (!self)
                             return;
                         if (!ok) {
                             self->m_read.finish(read, false);
                             return;
                         }
                         self->completePage(read, page, items, ids, total, totalPages, seenIds, seenExamIds);
                     });
}

// Walks the items one at a time, calling itself with index + 1, so localIds stays in item order.
// With exams 40, 41 and 42 where only 41 is unknown, 40 continues at once, 41 waits for the
// resolver, and index 3 reports success with three ids. An empty page succeeds immediately with no
// ids.
void FavoriteService::resolvePageExams(const ReadPtr& read, const QJsonArray& items, int index, QStringList localIds,
                                       std::function<void(bool, const QStringList&)> next)
{
    if (!m_read.isCurrent(read)) {
        next(false, {});
        return;
    }
    if (index >= items.size()) {
        next(true, localIds);
        return;
    }
    const QJsonObject item = items.at(index).toObject();
    const qint64 examServerId = idOf(item, "resourceId");
    const qint64 patientServerId = idOf(item, "patientId");
    QPointer<FavoriteService> self(this);
    auto withLocalId = [self, read, items, index, localIds, next, examServerId,
                        patientServerId](const QString& localExamId) mutable {
        // Tested after the lookup because the read may have ended during a fetch. Ids already
        // known pass the same check, so a stale mapping fails the page.
        if (!self || !self->m_read.isCurrent(read) || !examMatches(localExamId, examServerId, patientServerId)) {
            next(false, {});
            return;
        }
        localIds.append(localExamId);
        self->resolvePageExams(read, items, index + 1, localIds, next);
    };
    const QString known = SyncRegistryStore::instance().localIdForRemote(QStringLiteral("exams"), examServerId);
    // Without a resolver an unknown exam goes on with an empty id, which examMatches refuses,
    // failing the page.
    if (!known.isEmpty() || !m_examResolver) {
        withLocalId(known);
        return;
    }
    m_examResolver(examServerId, patientServerId, withLocalId);
}

void FavoriteService::completePage(const ReadPtr& read, int page, const QJsonArray& items,
                                   const QStringList& localIds, qint64 total, qint64 totalPages,
                                   const QSet<qint64>& seenIds, const QSet<qint64>& seenExamIds)
{
    // The second currency test covers a read that ends while the page is being written: the
    // committed rows stay, but no further page is requested.
    if (!m_read.isCurrent(read) || !applyFavoritesPage(read, items, localIds) || !m_read.isCurrent(read)) {
        m_read.finish(read, false);
        return;
    }
    // Progress is recorded after the commit, so these sets count applied favourites.
    read->seenIds = seenIds;
    read->seenExamIds = seenExamIds;
    read->total = total;
    if (page >= totalPages) {
        // Reaching the last page is not enough. With a total of 120, the read succeeds if 120
        // distinct ids were gathered and fails with 119.
        m_read.finish(read, read->seenIds.size() == total);
        return;
    }
    // Adding 1 to the largest int would overflow, which is undefined behaviour in C++.
    if (page == std::numeric_limits<int>::max()) {
        m_read.finish(read, false);
        return;
    }
    requestFavoritesPage(read, page + 1);
}

bool FavoriteService::applyFavoritesPage(const ReadPtr& read, const QJsonArray& items,
                                         const QStringList& localExamIds)
{
    // Items and local ids are paired by position, so unequal lengths would attach favourites to
    // the wrong exams or read past the end.
    if (!m_read.isCurrent(read) || items.size() != localExamIds.size())
        return false;
    QuorDBTransactionGuard guard;
    if (!guard.isActive())
        return false;
    for (int i = 0; i < items.size(); ++i) {
        // One failing item leaves the function before commit, so the items written ahead of it are
        // not kept either.
        if (!m_read.isCurrent(read) || localExamIds.at(i).isEmpty()
            || !applyRemoteFavorite(items.at(i).toObject(), localExamIds.at(i), read->context.uid, read->batchId,
                                    guard))
            return false;
    }
    return guard.commit();
}

// Writes one item inside the caller's transaction and leaves the commit to the caller, which lets
// both the full read and the scan use it. The owner comes from the read's context, and the
// server's exam id is replaced by the local one.
bool FavoriteService::applyRemoteFavorite(const QJsonObject& item, const QString& localExamId, qint64 uid,
                                          qint64 batchId, QuorDBTransactionGuard& guard)
{
    const qint64 remoteId = idOf(item, "id");
    if (!guard.isActive() || localExamId.isEmpty() || uid < 1 || batchId < 1 || remoteId < 1)
        return false;
    FavoriteEntity favourite;
    favourite.setTitle(item.value(QStringLiteral("title")).toString());
    favourite.setExamId(localExamId);
    favourite.setDescription(item.value(QStringLiteral("description")).toString());
    favourite.setCreatedAt(item.value(QStringLiteral("createdAt")).toString());
    favourite.setUpdatedAt(item.value(QStringLiteral("updatedAt")).toString());
    favourite.setCreateById(uid);
    favourite.setIsDeleted(false);
    return quordb::applyRemoteEntity(m_dao, guard, favourite, remoteId, batchId);
}

// ---------------------------------------------------------------------------
// Background scan pages

void FavoriteService::pullFavorites(int page, int limit, qint64 batchId, ScanPageCallback callback)
{
    // Failures are reported as a default-constructed page, so the scan gets an answer on refusal
    // as well as on success.
    const auto answer = [callback](const RemoteScanPage& result) {
        if (callback)
            callback(result);
    };
    // Captured before the request is sent, so that the reply can be compared with the state in
    // which it was asked for.
    const RemoteReadContext context = RemoteReadContext::capture();
    if (page < 1 || limit < 1 || limit > kMaxPageSize || batchId < 1 || context.uid == 0
        || !QuorDBSyncManager::instance().remoteReadsAllowed()) {
        answer(RemoteScanPage());
        return;
    }
    RestRequest* request = RestApi::listFavorites(page, limit);
    QPointer<RestRequest> sending(request);
    QPointer<FavoriteService> self(this);
    quordb::connectRequestAnswers(request, this,
            [self, sending, context, page, limit, batchId, answer, callback](const QJsonDocument& document) {
                // The request may already be destroyed when the handler runs; its context can then
                // not be asked, and the reply is refused.
                const bool contextValid = sending && sending->isContextValid();
                if (!self || !contextValid || !context.isCurrent()) {
                    answer(RemoteScanPage());
                    return;
                }
                const QJsonObject reply = document.object();
                const RemoteScanPage parsed =
                    isApiSuccess(reply) ? quordb::parseRemotePage(reply, page, limit) : RemoteScanPage();
                if (!parsed.valid) {
                    answer(RemoteScanPage());
                    return;
                }
                // Every item must name an exam the cache already has; none
                // is fetched here.
                QStringList localIds;
                // Covers this page alone; no state is carried from one scanned page to the next.
                QSet<qint64> seenExamIds;
                for (const QJsonValue& value : parsed.items) {
                    const QJsonObject item = value.toObject();
                    const qint64 examServerId = idOf(item, "resourceId");
                    const qint64 patientServerId = idOf(item, "patientId");
                    const bool good =
                        examServerId >= 1 && patientServerId >= 1
                        && item.value(QStringLiteral("resourceType")).toString() == QLatin1String("exam")
                        && !item.value(QStringLiteral("isDeleted")).toBool(false)
                        && (!item.contains(QStringLiteral("userId")) || idOf(item, "userId") == context.uid)
                        && !seenExamIds.contains(examServerId);
                    const QString localId =
                        good ? SyncRegistryStore::instance().localIdForRemote(QStringLiteral("exams"), examServerId)
                             : QString();
                    // The whole page is checked before the transaction opens, so a bad last item
                    // is refused before anything is written.
                    if (!good || !examMatches(localId, examServerId, patientServerId)) {
                        answer(RemoteScanPage());
                        return;
                    }
                    seenExamIds.insert(examServerId);
                    localIds.append(localId);
                }
                bool committed = false;
                {
                    // The inner block ends the guard's life before the answer is given, so the
                    // callback does not run inside this transaction.
                    QuorDBTransactionGuard guard;
                    committed = guard.isActive();
                    // The flag in the loop condition stops at the first failed item. An empty page
                    // skips the loop and commits just the scan's record.
                    for (int i = 0; committed && i < parsed.items.size(); ++i)
                        committed = self->applyRemoteFavorite(parsed.items.at(i).toObject(), localIds.at(i),
                                                              context.uid, batchId, guard);
                    // The background scan's record of the page commits with it.
                    if (committed)
                        quordb::recordScanPageInTransaction(callback, parsed);
                    committed = committed && guard.commit();
                }
                // If the epoch moved during the write, the page is reported as failed although its
                // rows are already committed.
                const bool stillCurrent =
                    QuorDBSyncManager::instance().remoteReadsEpoch() == context.epoch;
                answer(committed && stillCurrent ? parsed : RemoteScanPage());
            },
            [answer](int, const QString&) { answer(RemoteScanPage()); });
}
