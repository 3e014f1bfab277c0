// The scan's own server requests: the complete id lists of patients and
// exams, and the checks of the Deletions phase. A local record is purged only
// when the server confirms its absence and its registry row has not changed
// since the check began.
#include "sync/BackgroundScanCoordinator.h"

#include "database/QuorDBManager.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"
#include "database/SyncRegistryStore.h"
#include "database/SyncServerReplies.h"
#include "sync/UnsyncedWork.h"

#include <QJsonArray>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <memory>

namespace quordb {

namespace {

using StepCallback = BackgroundScanCoordinator::StepCallback;

// The step callback, shared by the success and failure handlers of one
// request: whichever runs first takes it.
using CallbackHolder = std::shared_ptr<StepCallback>;

StepCallback take(const CallbackHolder& holder)
{
    return std::exchange(*holder, StepCallback());
}

// A registry row is unchanged when it still carries the server id, revision,
// operation and sync time it had when the check began.
bool unchanged(const SyncRegistryRecord& snapshot)
{
    if (snapshot.localId.isEmpty() || snapshot.remoteId <= 0)
        return false;
    const SyncRegistryRecord now = SyncRegistryStore::instance().entry(snapshot.entityType, snapshot.localId);
    return now.remoteId == snapshot.remoteId && now.localRevision == snapshot.localRevision
           && now.operationId == snapshot.operationId && now.syncedAt == snapshot.syncedAt;
}

// GET `path` with the scan's time-out; the handlers run with the request,
// which they release.
RestRequest* startGet(QObject* context, const QString& path,
                      std::function<void(RestRequest*, const QJsonDocument&)> onSuccess,
                      std::function<void(RestRequest*, int, const QString&)> onFailure)
{
    RestRequest* request = RestBuilder::instance().createRequest(context);
    request->setTimeout(BackgroundScanCoordinator::kRequestTimeoutMs);
    QObject::connect(request, &RestRequest::success, context, [request, onSuccess](const QJsonDocument& document) {
        request->deleteLater();
        onSuccess(request, document);
    });
    QObject::connect(request, &RestRequest::failed, context, [request, onFailure](int code, const QString& message) {
        request->deleteLater();
        onFailure(request, code, message);
    });
    request->get(path);
    return request;
}

QJsonObject dataOf(const QJsonDocument& document)
{
    return document.object().value(QStringLiteral("data")).toObject();
}

}  // namespace

bool BackgroundScanCoordinator::parseIdSet(const QJsonObject& data, const QString& kind, QSet<qint64>& set)
{
    const bool examIds = kind == QLatin1String("exam_ids");
    const QJsonValue listValue = data.value(examIds ? QStringLiteral("ids") : QStringLiteral("items"));
    if (!listValue.isArray())
        return false;
    const QJsonArray list = listValue.toArray();
    const qint64 size = list.size();
    const auto integer = [](const QJsonValue& value) { return value.isDouble() ? value.toInteger(-1) : qint64(-1); };
    if (kind == QLatin1String("media")) {
        const QJsonObject pagination = data.value(QStringLiteral("pagination")).toObject();
        const qint64 page = integer(pagination.value(QStringLiteral("page")));
        const qint64 total = integer(pagination.value(QStringLiteral("total")));
        const qint64 limit = integer(pagination.value(QStringLiteral("limit")));
        const qint64 totalPages = integer(pagination.value(QStringLiteral("totalPages")));
        if (page != 1 || total != size || limit < size || totalPages < 0 || totalPages > 1)
            return false;
    } else if (!examIds) {
        if (integer(data.value(QStringLiteral("total"))) != size)
            return false;
    }
    for (const QJsonValue& element : list) {
        const QJsonValue idValue = examIds ? element : element.toObject().value(QStringLiteral("id"));
        if (!idValue.isDouble())
            return false;
        const double number = idValue.toDouble();
        const qint64 id = idValue.toInteger(0);
        // A whole number of at least 1, not seen before.
        if (id < 1 || double(id) != number || set.contains(id))
            return false;
        set.insert(id);
    }
    return true;
}

void BackgroundScanCoordinator::fetchIdSet(const QString& kind, const QString& path, BackgroundScanPhase nextPhase,
                                           bool resetApplied, const QString& scope, quint64 generation,
                                           const BackgroundScanState& state, const StepCallback& callback)
{
    const CallbackHolder holder = std::make_shared<StepCallback>(callback);
    const QPointer<BackgroundScanCoordinator> self(this);
    startGet(
        this, path,
        [=](RestRequest* request, const QJsonDocument& document) {
            const StepCallback cb = take(holder);
            if (!self || !cb)
                return;
            QSet<qint64> set;
            // replaceCanonicalSet compares the stored state inside its
            // transaction.
            bool ok = request->isContextValid() && self->isStepCurrent(scope, generation)
                      && isApiSuccess(document.object()) && parseIdSet(dataOf(document), kind, set);
            if (ok) {
                QList<qint64> ids(set.cbegin(), set.cend());
                std::sort(ids.begin(), ids.end());
                ok = BackgroundScanStore::instance().replaceCanonicalSet(
                    state, kind == QLatin1String("patient_ids") ? QStringLiteral("patient") : QStringLiteral("exam"),
                    ids, nextPhase, resetApplied);
            }
            self->completeStep(scope, generation, state, cb, ok);
        },
        [=](RestRequest*, int, const QString&) {
            const StepCallback cb = take(holder);
            if (self && cb)
                self->finishStep(generation, cb, BackgroundScanStepResult{});
        });
}

void BackgroundScanCoordinator::verifyRecordGone(const QString& kind, const BackgroundScanCandidate& candidate,
                                                 const QString& scope, quint64 generation,
                                                 const BackgroundScanState& state, const StepCallback& callback)
{
    const QString table = kind == QLatin1String("patient") ? QStringLiteral("patients") : QStringLiteral("exams");
    const SyncRegistryRecord snapshot = SyncRegistryStore::instance().entry(table, candidate.localId);
    if (candidate.remoteId != snapshot.remoteId) {
        // The row changed between the query and now: move past it.
        const bool written = advance(state, BackgroundScanPhase::Deletions, state.page, candidate.localId);
        completeStep(scope, generation, state, callback, written);
        return;
    }
    const CallbackHolder holder = std::make_shared<StepCallback>(callback);
    const QPointer<BackgroundScanCoordinator> self(this);
    // "exists" when `exists`, otherwise a failure with code and message.
    const auto evaluate = [=](bool exists, int code, const QString& message) {
        const StepCallback cb = take(holder);
        if (!self || !cb)
            return;
        // Moving the cursor compares the stored state itself; only a purge
        // needs it read first.
        if (!self->isStepCurrent(scope, generation)) {
            self->finishStep(generation, cb, BackgroundScanStepResult{});
            return;
        }
        if (exists) {
            self->completeStep(scope, generation, state, cb,
                               advance(state, BackgroundScanPhase::Deletions, state.page, candidate.localId));
            return;
        }
        if (!isRemoteNotFound(table, code, message) || !unchanged(snapshot)
            || !self->isStepCurrent(scope, generation, &state)) {
            // Another error, a row that changed since the check began, or a
            // step overtaken meanwhile: the same record is checked again
            // next step.
            self->finishStep(generation, cb, BackgroundScanStepResult{});
            return;
        }
        // Gone on the server. A record that carries local work, or has
        // records below it the server never saw, stays: purging it would
        // lose that work.
        bool failed = false;
        const bool keep = hasUnsyncedWork(table, candidate.localId, failed);
        if (failed || (!keep && !self->purgeLocal(table, candidate.localId))) {
            self->finishStep(generation, cb, BackgroundScanStepResult{});
            return;
        }
        if (!keep)
            self->notifyEntitySynced(table, candidate.localId);
        self->completeStep(scope, generation, state, cb,
                           advance(state, BackgroundScanPhase::Deletions, state.page, candidate.localId));
    };
    startGet(
        this, QStringLiteral("/api/v1/%1/%2").arg(table).arg(candidate.remoteId),
        [evaluate](RestRequest* request, const QJsonDocument& document) {
            const QJsonObject object = document.object();
            if (request->isContextValid() && isApiSuccess(object))
                evaluate(true, 0, QString());
            else
                evaluate(false, object.value(QStringLiteral("code")).toInt(0), readResponseMessage(object, QString()));
        },
        [evaluate](RestRequest*, int code, const QString& message) { evaluate(false, code, message); });
}

void BackgroundScanCoordinator::checkExamMedia(const BackgroundScanCandidate& candidate, const QString& scope,
                                               quint64 generation, const BackgroundScanState& state,
                                               const StepCallback& callback)
{
    // The candidate's server id was read from the registry by this very step
    // (nextExamMediaCheck), so it is the exam's current one.
    //
    // The exam's live items that the server knows, with the parts of their
    // registry rows that tell a later change (see unchanged()) as they are
    // now. The walk starts at the exam's items (CROSS JOIN): SQLite would
    // otherwise go through every registry row of the type.
    quordb::KeptQuery query = QuorDBManager::instance().executeKeptQuery(
        QStringLiteral("SELECT i.id, sr.remote_id, sr.local_revision, sr.operation_id, sr.synced_at FROM exam_items i "
                       "CROSS JOIN sync_registry sr ON sr.local_id = i.id AND sr.entity_type = 'exam_items' WHERE "
                       "i.exam_id = :exam AND i.is_deleted = 0 AND sr.remote_id > 0 ORDER BY i.id"),
        {{QStringLiteral("exam"), candidate.localId}});
    if (!query.isActive() || query.lastError().isValid()) {
        finishStep(generation, callback, BackgroundScanStepResult{});
        return;
    }
    QList<SyncRegistryRecord> items;
    while (query.next()) {
        SyncRegistryRecord item;
        item.entityType = QStringLiteral("exam_items");
        item.localId = query.value(0).toString();
        item.remoteId = query.value(1).toLongLong();
        item.localRevision = query.value(2).toLongLong();
        item.operationId = query.value(3).toString();
        item.syncedAt = query.value(4).toString();
        items.append(item);
    }
    if (query.lastError().isValid()) {
        finishStep(generation, callback, BackgroundScanStepResult{});
        return;
    }

    const CallbackHolder holder = std::make_shared<StepCallback>(callback);
    const QPointer<BackgroundScanCoordinator> self(this);
    startGet(
        this, QStringLiteral("/api/v1/media?examId=%1").arg(candidate.remoteId),
        [=](RestRequest* request, const QJsonDocument& document) {
            const StepCallback cb = take(holder);
            if (!self || !cb)
                return;
            QSet<qint64> media;
            if (!request->isContextValid() || !self->isStepCurrent(scope, generation)
                || !isApiSuccess(document.object()) || !parseIdSet(dataOf(document), QStringLiteral("media"), media)) {
                self->finishStep(generation, cb, BackgroundScanStepResult{});
                return;
            }
            // Moving the cursor compares the stored state itself; the state
            // is read first only when something is to be purged.
            bool stateChecked = false;
            for (const SyncRegistryRecord& item : items) {
                if (media.contains(item.remoteId) || !unchanged(item))
                    continue;
                // An item with an edit or a delete the server has not had
                // yet stays: its push settles it.
                bool failed = false;
                const bool keep = hasUnsyncedWork(QStringLiteral("exam_items"), item.localId, failed);
                if (failed) {
                    self->finishStep(generation, cb, BackgroundScanStepResult{});
                    return;
                }
                if (keep)
                    continue;
                if (!stateChecked && !self->isStepCurrent(scope, generation, &state)) {
                    self->finishStep(generation, cb, BackgroundScanStepResult{});
                    return;
                }
                stateChecked = true;
                if (!self->purgeLocal(QStringLiteral("exam_items"), item.localId)) {
                    self->finishStep(generation, cb, BackgroundScanStepResult{});
                    return;
                }
                self->notifyEntitySynced(QStringLiteral("exam_items"), item.localId);
            }
            self->completeStep(scope, generation, state, cb,
                               advance(state, BackgroundScanPhase::Deletions, 3, candidate.localId));
        },
        [=](RestRequest* request, int code, const QString& message) {
            const StepCallback cb = take(holder);
            if (!self || !cb)
                return;
            // The exam itself is gone on the server (it was kept locally for
            // its unsent work, or went after the exam check): there is no
            // media list to compare, and asking again would fail the same
            // way and hold the scan at this exam for ever.
            if (request->isContextValid() && isRemoteNotFound(QStringLiteral("exams"), code, message)
                && self->isStepCurrent(scope, generation)) {
                self->completeStep(scope, generation, state, cb,
                                   advance(state, BackgroundScanPhase::Deletions, 3, candidate.localId));
                return;
            }
            self->finishStep(generation, cb, BackgroundScanStepResult{});
        });
}

void BackgroundScanCoordinator::checkFavorite(const BackgroundScanCandidate& candidate, const QString& scope,
                                              quint64 generation, const BackgroundScanState& state,
                                              const StepCallback& callback)
{
    const SyncRegistryRecord snapshot = SyncRegistryStore::instance().entry(QStringLiteral("favorites"),
                                                                            candidate.localId);
    const CallbackHolder holder = std::make_shared<StepCallback>(callback);
    const QPointer<BackgroundScanCoordinator> self(this);
    startGet(
        this, QStringLiteral("/api/v1/favorites/check/exam/%1").arg(candidate.parentRemoteId),
        [=](RestRequest* request, const QJsonDocument& document) {
            const StepCallback cb = take(holder);
            if (!self || !cb)
                return;
            const QJsonValue favorited = dataOf(document).value(QStringLiteral("isFavorited"));
            if (!request->isContextValid() || !self->isStepCurrent(scope, generation)
                || !isApiSuccess(document.object()) || !favorited.isBool()) {
                self->finishStep(generation, cb, BackgroundScanStepResult{});
                return;
            }
            if (!favorited.toBool() && unchanged(snapshot)) {
                // A favourite with an edit or a delete the server has not
                // had yet stays: its push settles it. Only a purge needs the
                // stored state read first; moving the cursor compares it
                // itself.
                bool failed = false;
                const bool keep = hasUnsyncedWork(QStringLiteral("favorites"), candidate.localId, failed);
                if (failed
                    || (!keep
                        && (!self->isStepCurrent(scope, generation, &state)
                            || !self->purgeLocal(QStringLiteral("favorites"), candidate.localId)))) {
                    self->finishStep(generation, cb, BackgroundScanStepResult{});
                    return;
                }
                if (!keep)
                    self->notifyEntitySynced(QStringLiteral("favorites"), candidate.localId);
            }
            self->completeStep(scope, generation, state, cb,
                               advance(state, BackgroundScanPhase::Deletions, 4, candidate.localId));
        },
        [=](RestRequest*, int, const QString&) {
            const StepCallback cb = take(holder);
            if (self && cb)
                self->finishStep(generation, cb, BackgroundScanStepResult{});
        });
}

}  // namespace quordb
