#pragma once

#include "database/QuorDBDao.h"
#include "database/entities/SystemOperationEntity.h"

// The store of the table system_operation, a local log of system
// operations. Never synchronised. One instance per process.
class SystemOperationDao : public quordb::QuorDBDao<SystemOperationEntity>
{
public:
    static SystemOperationDao& instance();

    bool createTable() override;
    // Deletes the rows created more than seven days before now
    // (utils::Clock). A failing delete only leaves the rows in place.
    void purgeBefore();

private:
    SystemOperationDao();
};
