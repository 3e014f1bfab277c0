#pragma once

#include "database/QuorDBSyncDao.h"
#include "database/entities/HospitalInfoEntity.h"

// The store of the table hospital_info: the institution's report settings.
// Its current row is the first live row in rowid order. One instance per
// process.
class HospitalInfoDao : public quordb::QuorDBSyncDao<HospitalInfoEntity>
{
public:
    static HospitalInfoDao& instance();

    // Creates hospital_info when absent and adds remote_version to an
    // older table.
    bool createTable() override;

    // Resets `current`, then fills it from the current row when there is
    // one. True when the read ran (an empty id means "no row").
    bool findCurrent(HospitalInfoEntity& current);
    // Makes sure a current row exists (an empty one, never pushed). Joins
    // the open transaction, or runs in one of its own.
    bool ensureDefaultRow();

    void syncToRemote(HospitalInfoEntity& entity, quordb::QuorDBSyncOperation operation, qint64 pendingMediaId,
                      const QString& operationId, quordb::QuorDBSyncCompletion completion) override;

private:
    HospitalInfoDao();
};
