#pragma once

#include "database/QuorDBSyncDao.h"
#include "database/entities/TemplateEntity.h"

#include <QList>

// Whether a refused template push says that the user already has the
// diagnostic code: status 409 with "Diagnostic code already exists" (any
// letter case) or "诊断代码已存在" in the message.
bool isTemplateCodeConflict(int status, const QString& message);

// The store of the table templates: the users' diagnosis templates. One
// instance per process.
//
// Codes are unique per user only by convention: codeExists lets the editor
// refuse a duplicate, and a push the server refuses because the code exists
// renames the local code ("ABC" becomes "ABC_2", at most 20 characters) and
// queues the row again.
class TemplateDao : public quordb::QuorDBSyncDao<TemplateEntity>
{
public:
    static constexpr int kCodeMaxLength = 20;
    static constexpr int kCodeRepairAttempts = 50;

    static TemplateDao& instance();

    // Creates templates and its index when absent; both statements run,
    // true when both did.
    bool createTable() override;

    // The signed-in user becomes the owner; then createWithSync.
    bool createForCurrentUser(TemplateEntity& entity);
    // Whether a live template of the signed-in user other than `excludeId`
    // has the trimmed code (compared exactly). The type takes no part; a
    // blank code or a failed query answers false.
    bool codeExists(const QString& excludeId, const QString& type, const QString& code);
    bool countCodeConflicts(const QString& excludeId, const QString& type, const QString& code)
    {
        return codeExists(excludeId, type, code);
    }
    // One page (from 0) of the signed-in user's live templates and the count
    // of all that match. The sort field is used when it names a column of
    // the list (any letter case), else created_at; "asc" in any letter case
    // sorts ascending, anything else descending. The keyword matches type,
    // code and description with LIKE. False for a negative page or a page
    // size below 1 (empty list, total 0), or when a query fails (a failed
    // count keeps the rows read).
    bool searchPage(int page, int pageSize, const QString& sortField, const QString& sortOrder,
                    const QString& keyword, QList<TemplateEntity>& rows, int& total);

    // After a complete pull of the owner's templates (owner below 1: the
    // registry's current owner): removes the owner's synced templates that
    // an older pull than `batchId` delivered last and this one did not.
    bool purgeMissingFromPull(qint64 batchId, qint64 ownerUid);

    void syncToRemote(TemplateEntity& entity, quordb::QuorDBSyncOperation operation, qint64 pendingMediaId,
                      const QString& operationId, quordb::QuorDBSyncCompletion completion) override;
    // A code conflict on a create or update: repairs the code and answers
    // the completion (retryable when repaired). False when not such a case.
    bool handlePushConflict(const TemplateEntity& entity, quordb::QuorDBSyncOperation operation, int status,
                            const QString& message, const quordb::QuorDBSyncCompletion& completion);
    // Gives the stored template the first free bumped code and puts its
    // registry row back to pending under a new operation id, provided the
    // row still carries the operation it carried when this started. False,
    // with nothing changed, when it cannot.
    bool resolveCodeConflict(const TemplateEntity& entity);

private:
    TemplateDao();
};
