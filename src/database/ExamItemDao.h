#pragma once

#include "database/QuorDBSyncDao.h"
#include "database/entities/ExamItemEntity.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

// Whether the server's reply names the capability: the reply's "data"
// object (or the reply object itself when "data" is no object) holds an
// array "capabilities" with an element equal to `name` (exact, case-
// sensitive). False for a reply that is no object and for a blank name.
bool hasServerCapability(const QJsonDocument& reply, const QString& name);

// The store of the table exam_items: the media files of exams. One instance
// per process.
//
// Pushing a new item is a chain of server calls: (once per server) the
// check that the server keeps the items' source type, for a result of
// render version 1 the upload of its render source image, the upload of the
// media file, and the bind of the uploaded file to the server's exam as a
// media record. The uploaded file's id is kept in the registry row
// (pending_media_id) between upload and bind, so an interrupted push binds
// the same file instead of uploading it again.
class ExamItemDao : public quordb::QuorDBSyncDao<ExamItemEntity>
{
public:
    // Told whether the server keeps source types; retryable as a failed push.
    using CapabilityCallback = std::function<void(bool supported, const QString& message, bool retryable)>;
    // Runs `action` after `delayMs` milliseconds on the GUI thread; replaced
    // by tests that must not wait for the sequence-number retries.
    using RetryScheduler = std::function<void(int delayMs, std::function<void()> action)>;

    static ExamItemDao& instance();

    // Creates exam_items (its exam_id cascades exam deletes) with its
    // indexes when absent and adds the columns an older table lacks. Every
    // step runs; true when all that ran succeeded.
    bool createTable() override;

    // Inside every write of an item: the last activity of the exam's patient
    // moves to the item's creation time (create) or to now (update, delete).
    // False for a missing or deleted exam or patient.
    bool recordParentActivity(const ExamItemEntity& entity, bool useEntityTime) override;
    bool recordParentActivity(const ExamItemEntity& entity) override { return recordParentActivity(entity, false); }

    QString parentEntityType() const override { return QStringLiteral("exams"); }
    QString parentLocalId(const ExamItemEntity& entity) const override { return entity.examId(); }

    // The live item with this id; an entity with an empty id when none.
    ExamItemEntity findActiveById(const QString& id);
    // The live items of the exam, newest first. False (empty list) for an
    // empty exam id or a failed query.
    bool findByExam(const QString& examId, QList<ExamItemEntity>& items);

    // Push of one item row.
    void syncToRemote(ExamItemEntity& entity, quordb::QuorDBSyncOperation operation, qint64 pendingMediaId,
                      const QString& operationId, quordb::QuorDBSyncCompletion completion) override;

    // Asks the server (once per base URL) whether it keeps the source type
    // of media ("mediaSourceTypeV1").
    void checkMediaSourceTypeCapability(CapabilityCallback callback);

    // The steps of a create.
    void uploadMeiboRenderSource(const ExamItemEntity& entity, quordb::QuorDBSyncOperation operation,
                                 qint64 pendingMediaId, const QString& operationId,
                                 quordb::QuorDBSyncCompletion completion);
    void uploadExamMediaToRemote(const ExamItemEntity& entity, const QString& operationId,
                                 quordb::QuorDBSyncCompletion completion);
    void bindExamItemToExam(const ExamItemEntity& entity, qint64 fileId, const QString& storagePath,
                            const QString& operationId, quordb::QuorDBSyncCompletion completion, int retry);
    // Inside the engine's acknowledgement transaction of a bound item:
    // records the media record's id, forgets the pending file and takes the
    // server's file data (and, unless the row was edited since the payload
    // was frozen, its render data and creation time) into the row. Sets
    // `changed` when the stored row changed. False rolls the acknowledgement
    // back.
    bool applyUploadedMedia(const ExamItemEntity& entity, qint64 fileId, const QString& storagePath,
                            const QString& operationId, qint64 mediaId, const QJsonObject& data,
                            const std::shared_ptr<bool>& changed);

    // Test seam: how the sequence-number conflict retries wait (a
    // single-shot timer owned by the DAO by default). An empty scheduler
    // restores the default.
    void setRetryScheduler(RetryScheduler scheduler);

    // The capability state, readable for diagnostics and tests.
    QString capabilityBaseUrl() const { return m_capabilityBaseUrl; }
    bool mediaSourceTypeSupported() const { return m_mediaSourceTypeSupported; }

private:
    ExamItemDao();

    void sendUpdateOrDelete(const ExamItemEntity& entity, quordb::QuorDBSyncOperation operation,
                            const QString& operationId, quordb::QuorDBSyncCompletion completion);
    void scheduleRetry(int delayMs, std::function<void()> action);

    // The base URL for which the server confirmed "mediaSourceTypeV1".
    QString m_capabilityBaseUrl;
    bool m_mediaSourceTypeSupported = false;
    RetryScheduler m_retryScheduler;
};
