#pragma once

#include "database/QuorDBSyncDao.h"
#include "database/entities/TemplateEntity.h"

// The store of the table templates: the users' diagnosis templates. One
// instance per process.
class TemplateDao : public quordb::QuorDBSyncDao<TemplateEntity>
{
public:
    static TemplateDao& instance();

    // Creates templates and its index when absent; both statements run,
    // true when both did.
    bool createTable() override;

    void syncToRemote(TemplateEntity& entity, quordb::QuorDBSyncOperation operation, qint64 pendingMediaId,
                      const QString& operationId, quordb::QuorDBSyncCompletion completion) override;

private:
    TemplateDao();
};
