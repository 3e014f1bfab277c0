/*
 * Changes the dropout grade of a stored result on the server first and then in the local database.
 * updateExamItemGrade checks the item and freezes its state in a GradeContext, which is copied
 * into the reply handlers so that it outlives the call. A version 2 result needs one request,
 * while a version 1 result uploads its image and then sends the grade with the new file id. Each
 * successful reply is tested against the frozen state before the next step. Both routes end in
 * applyRemoteItemUpdate, which repeats the test inside a transaction and writes the row.
 */
#include "services/ExamItemGradeUpdate.h"

#include "app/AppSettings.h"
#include "database/ExamDao.h"
#include "database/ExamItemDao.h"
#include "database/HospitalInfoDao.h"
#include "database/PatientDao.h"
#include "database/QuorDBManager.h"
#include "database/QuorDBTransactionGuard.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"
#include "services/CaptureService.h"
#include "services/MediaCopyBatch.h"
#include "sync/QuorDBSyncManager.h"
#include "database/SyncRegistryStore.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QPointer>
#include <QUuid>

#include <memory>

using quordb::QuorDBSyncManager;
using quordb::QuorDBTransactionGuard;

namespace {

// The parent of a result is looked up under this same name, so it is an exam item too.
const QString kItems = QStringLiteral("exam_items");

SyncRegistryStore& registry()
{
    return SyncRegistryStore::instance();
}

// What the operation took at its start; carried through both replies.
struct GradeContext
{
    QString itemId;
    // All properties of the item as read at the start; isCurrent compares against it, and it later
    // serves as the `expected` map of applyRemoteItemUpdate.
    QVariantMap snapshot;
    ExamItemEntity item;
    // Value of the sync manager's local change counter at the start; a different value later means
    // that a local write came in between.
    quint64 generation = 0;
    QString baseUrl;
    qint64 ownerUid = 0;
    QString dataVersion;
    qint64 remoteId = 0;
    // 0 when the item has no parent.
    qint64 parentRemoteId = 0;
    int grade = 0;
    QString renderSourcePath;
    ExamItemGradeUpdate::Callback callback;

    // No local write has committed, nothing of the server or the registry
    // context changed and the item is exactly as it was.
    bool isCurrent() const
    {
        // Comparing the whole property map catches an edit of any property in it, not just of the
        // grade. The item is read from the store again on every call, so the test has to run anew
        // for each reply.
        return registry().ownerUid() == ownerUid && registry().dataVersion() == dataVersion
               && RestBuilder::instance().baseUrl() == baseUrl
               && QuorDBSyncManager::instance().localChangeGeneration() == generation
               && ExamItemDao::instance().findById(itemId).toVariantMap() == snapshot;
    }
    // Ends the operation for the caller. Every path through the handlers must reach it once, and
    // an empty callback is allowed.
    void finish(bool ok) const
    {
        if (callback)
            callback(ok);
    }
};

// Connects both outcomes of a request to one handler each and releases the
// request after the first of them.
template <typename OnSuccess, typename OnFailure>
void whenAnswered(RestRequest* request, OnSuccess onSuccess, OnFailure onFailure)
{
    // Turns null when the request is destroyed elsewhere, so the handlers never touch a dangling
    // pointer.
    QPointer<RestRequest> sending(request);
    // Shared because each lambda holds its own copy of what it captures; a plain bool would let a
    // success followed by a failure run both handlers.
    auto answered = std::make_shared<bool>(false);
    QObject::connect(request, &RestRequest::success, request, [sending, answered, onSuccess](const QJsonDocument& reply) {
        if (*answered)
            return;
        *answered = true;
        // Deletion is deferred because the request is still emitting the signal that runs this
        // lambda; deleting it here would destroy both while in use.
        if (sending)
            sending->deleteLater();
        onSuccess(reply.object());
    });
    QObject::connect(request, &RestRequest::failed, request, [sending, answered, onFailure](int, const QString&) {
        if (*answered)
            return;
        *answered = true;
        if (sending)
            sending->deleteLater();
        onFailure();
    });
}

// `fileId` is the id of the uploaded image for version 1, and 0 for version 2, where no file was
// sent.
RestRequest* sendGrade(const GradeContext& context, qint64 fileId)
{
    // Only the grade of a result: eye and lid are sent empty, no TBUT time,
    // no orientation.
    return RestApi::updateMedia(context.remoteId, QString(), QString(), QString(), 0, context.grade, true,
                                context.parentRemoteId, QString(), fileId);
}

// Version 2: the grade alone.
void onVersion2Updated(const GradeContext& context, const QJsonObject& reply)
{
    // Even a reply that reports success is dropped once the context is out of date, and the local
    // row then stays as it was.
    if (!context.isCurrent() || !isApiSuccess(reply)) {
        context.finish(false);
        return;
    }
    ExamItemEntity item = context.item;
    item.setDropoutGrade(context.grade);
    const QString updatedAt = reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("updatedAt")).toString();
    // Without a time in the reply the item keeps the one it had.
    if (!updatedAt.isEmpty())
        item.setUpdatedAt(updatedAt);
    // The empty last argument means that no file is replaced, so none is queued for deletion.
    context.finish(
        ExamItemGradeUpdate::applyRemoteItemUpdate(item, context.snapshot, context.remoteId, updatedAt, QString()));
}

// Version 1: the server holds the new image and the grade; the image moves
// into a folder of its own beside the old one.
void onVersion1Updated(const GradeContext& context, const QJsonObject& upload, const QJsonObject& reply)
{
    if (!context.isCurrent() || !isApiSuccess(reply)) {
        context.finish(false);
        return;
    }
    // `upload` is the data object of the first reply and `reply` is the whole second one, which is
    // why only the latter is unpacked through "data" below.
    const qint64 fileId = upload.value(QStringLiteral("id")).toInteger();
    const QString previousPath = context.item.itemLocalPath();
    const QFileInfo previous(previousPath);
    // QFileInfo::path() gives "." for a bare file name. With file id 42, "e1/image/a.png" becomes
    // "e1/image/grade-42/a.png" and "a.png" becomes "grade-42/a.png". The old image is not
    // overwritten, so it stays usable if a later step fails.
    const QString folder = previous.path() == QLatin1String(".") ? QString() : previous.path() + QLatin1Char('/');
    const QString newPath = folder + QStringLiteral("grade-") + QString::number(fileId) + QLatin1Char('/')
                            + previous.fileName();

    MediaCopyBatch batch(QDir(AppSettings::instance().cacheRootPath()).absolutePath());
    if (!CaptureService::importMediaFile(batch, context.renderSourcePath, newPath)) {
        context.finish(false);
        return;
    }
    ExamItemEntity item = context.item;
    item.setItemLocalPath(newPath);
    item.setDropoutGrade(context.grade);
    item.setRemoteFileId(fileId);
    item.setItemUrl(upload.value(QStringLiteral("storagePath")).toString());
    const QString updatedAt = reply.value(QStringLiteral("data")).toObject().value(QStringLiteral("updatedAt")).toString();
    if (!updatedAt.isEmpty())
        item.setUpdatedAt(updatedAt);
    if (!ExamItemGradeUpdate::applyRemoteItemUpdate(item, context.snapshot, context.remoteId, updatedAt,
                                                    previousPath)) {
        // The batch removes the new copy.
        context.finish(false);
        return;
    }
    // The copy is kept only once the database row names it. Committing the batch earlier would
    // leave a stray file behind when the transaction is refused.
    batch.commit();
    // Has to follow the transaction, because that is where the old path was queued.
    ExamDao::sweepLocalFileCleanup(AppSettings::instance().cacheRootPath());
    context.finish(true);
}

// Middle step of version 1: takes the file id from the upload reply and sends it with the grade.
void onRenderUploaded(const GradeContext& context, const QJsonObject& reply)
{
    if (!context.isCurrent() || !isApiSuccess(reply)) {
        context.finish(false);
        return;
    }
    const QJsonObject data = reply.value(QStringLiteral("data")).toObject();
    const qint64 fileId = data.value(QStringLiteral("id")).toInteger();
    // toInteger() gives 0 for a missing or non-numeric id, and 0 would tell sendGrade that there
    // is no file.
    if (fileId <= 0) {
        context.finish(false);
        return;
    }
    whenAnswered(
        sendGrade(context, fileId),
        [context, data](const QJsonObject& updated) { onVersion1Updated(context, data, updated); },
        [context] { context.finish(false); });
}

}  // namespace

void ExamItemGradeUpdate::updateExamItemGrade(const QString& itemId, const QString& renderSourcePath, uint grade,
                                              Callback callback)
{
    // Holds the callback by reference, so it is of use only until the callback is moved into the
    // context; after that, context.finish takes over.
    const auto refuse = [&callback] {
        if (callback)
            callback(false);
    };
    const ExamItemEntity item = itemId.isEmpty() ? ExamItemEntity() : ExamItemDao::instance().findById(itemId);
    const qint64 remoteId = item.id().isEmpty() ? 0 : registry().remoteIdForLocal(kItems, item.id());
    const int version = item.resultRenderVersion();
    // An unknown item has remote id 0 and is refused here as well. Grades 0 to 4 pass; since
    // `grade` is unsigned, a caller's -1 arrives as 4294967295 and fails the upper bound.
    if (item.id().isEmpty() || item.isDeleted() || remoteId <= 0 || !item.isMeiboResult()
        || (version != 1 && version != 2) || grade > 4) {
        refuse();
        return;
    }

    // Filled before any request is sent, so that changes made while waiting show up as
    // differences.
    GradeContext context;
    context.itemId = item.id();
    context.snapshot = item.toVariantMap();
    context.item = item;
    context.generation = QuorDBSyncManager::instance().localChangeGeneration();
    context.baseUrl = RestBuilder::instance().baseUrl();
    context.ownerUid = registry().ownerUid();
    context.dataVersion = registry().dataVersion();
    context.remoteId = remoteId;
    context.parentRemoteId =
        item.parentItemId().isEmpty() ? 0 : registry().remoteIdForLocal(kItems, item.parentItemId());
    context.grade = int(grade);
    context.renderSourcePath = renderSourcePath;
    context.callback = std::move(callback);

    // Local work the server has not seen must go first, through the sync
    // engine.
    if (isUnsyncedStatus(registry().entry(kItems, item.id()).syncStatus)) {
        context.finish(false);
        return;
    }

    // A version 1 result is an image with the grade rendered into it, so it needs a known render
    // source and an existing new file.
    if (version == 1) {
        const QFileInfo source(renderSourcePath);
        if (item.renderSourceFileId() < 1 || renderSourcePath.isEmpty() || !source.isFile()) {
            context.finish(false);
            return;
        }
        whenAnswered(
            RestApi::uploadFile(renderSourcePath, QUuid::createUuid().toString(QUuid::WithoutBraces)),
            [context](const QJsonObject& reply) { onRenderUploaded(context, reply); },
            [context] { context.finish(false); });
        return;
    }

    // Version 2 sends no image, so a given path is refused rather than silently ignored.
    if (!renderSourcePath.isEmpty()) {
        context.finish(false);
        return;
    }
    whenAnswered(
        sendGrade(context, 0), [context](const QJsonObject& reply) { onVersion2Updated(context, reply); },
        [context] { context.finish(false); });
}

bool ExamItemGradeUpdate::applyRemoteItemUpdate(const ExamItemEntity& item, const QVariantMap& expected,
                                                qint64 expectedRemoteId, const QString& activityTime,
                                                const QString& previousLocalPath)
{
    // Opened before the reads below, so that the checks and the writes belong to one transaction.
    QuorDBTransactionGuard guard;
    if (!guard.isActive())
        return false;
    ExamItemDao& items = ExamItemDao::instance();
    const SyncRegistryRecord row = registry().entry(kItems, item.id());
    const ExamItemEntity stored = item.id().isEmpty() ? ExamItemEntity() : items.findById(item.id());
    const ExamEntity exam = stored.examId().isEmpty() ? ExamEntity() : ExamDao::instance().findById(stored.examId());
    // Any mismatch means that the confirmed change no longer fits the stored row: the item was
    // edited, its exam is gone, or the registry row is unsynced, deleted remotely or from another
    // context.
    if (exam.id().isEmpty() || exam.isDeleted() || stored.id().isEmpty() || stored.toVariantMap() != expected
        || row.remoteId != expectedRemoteId || row.syncStatus != QLatin1String("synced") || row.remoteDeleteConfirmed
        || !registry().isInCurrentContext(kItems, item.id(), true)) {
        guard.rollback();
        return false;
    }
    ExamItemEntity toSave = item;
    // The patient is touched only if the item was saved; a failure of either undoes both.
    bool ok = items.saveOrUpdate(toSave) && PatientDao::instance().touchLastActivity(exam.patientId(), activityTime);
    // Queued in the same transaction, so the old file is marked for deletion exactly when the row
    // stops naming it. OR IGNORE keeps a path that is already queued from counting as an error.
    if (ok && !previousLocalPath.isEmpty() && previousLocalPath != item.itemLocalPath()) {
        ok = quordb::QuorDBManager::instance().executeStatement(
            QStringLiteral("INSERT OR IGNORE INTO local_file_cleanup(path) VALUES (:path)"),
            {{QStringLiteral("path"), previousLocalPath}});
    }
    if (!ok || !guard.commit()) {
        guard.rollback();
        return false;
    }
    // Done after the commit, so that whoever reacts to the signal reads the new row.
    QuorDBSyncManager::instance().invalidateRemoteReads();
    emit items.entityUpdated(item.id());
    return true;
}
