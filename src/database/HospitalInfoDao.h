#pragma once

#include "database/QuorDBSyncDao.h"
#include "database/entities/HospitalInfoEntity.h"

// Whether a registry status still holds local work the server has not
// confirmed: "pending_create", "pending_update", "pending_delete",
// "syncing", "online_reserved" or "error".
bool isUnsyncedStatus(const QString& status);

// The store of the table hospital_info: the institution's report settings.
// Its current row is the first live row in rowid order. One instance per
// process.
//
// Every write goes through saveLocal, for edits made here (registered as
// pending and pushed) and for data from the server (stored as synced, and
// never over a row that still has unsent local work).
//
// The push sends the settings with one PUT. When the row names a logo file
// of this PC but has no storage path on the server yet, the file is uploaded
// first; its storage path goes into the frozen request (and into the row,
// unless the row was edited meanwhile), so a retry after a failed PUT does
// not upload again. Deletions are never sent.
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
    bool ensureCurrentRow() { return ensureDefaultRow(); }
    // Writes the nine settings of `entity` into the current row (a new row
    // when there is none). A local edit moves updated_at, registers the row
    // as pending and wakes the sync engine; server data (localChange false)
    // also takes remoteVersion, is stored as synced, and is ignored (true)
    // while the row has unsent local work. Opens its own transaction.
    bool saveLocal(const HospitalInfoEntity& entity, bool localChange);

    void syncToRemote(HospitalInfoEntity& entity, quordb::QuorDBSyncOperation operation, qint64 pendingMediaId,
                      const QString& operationId, quordb::QuorDBSyncCompletion completion) override;
    // Sends the settings, or first the logo when it has no storage path yet.
    void updateHospitalInfoToRemote(const HospitalInfoEntity& entity, const QString& operationId,
                                    quordb::QuorDBSyncCompletion completion);
    // Uploads the logo file, records its storage path, then sends the
    // settings.
    void uploadLogo(const HospitalInfoEntity& entity, const QString& operationId,
                    quordb::QuorDBSyncCompletion completion);

private:
    HospitalInfoDao();

    // The logo's storage path written into the frozen request, and into the
    // row unless it was edited meanwhile; false rolls everything back.
    bool persistUploadedLogo(const HospitalInfoEntity& updated, const QString& operationId, bool* rowWritten);
};
