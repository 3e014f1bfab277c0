#pragma once

#include "app/GlobalConfig.h"
#include "database/QuorDBManager.h"
#include "network/RestBuilder.h"
#include "sync/QuorDBSyncManager.h"

#include <QString>

namespace quordb {

// What a remote read of a record service records when it starts: an answer
// is applied only while all of it is unchanged and remote reads are still
// allowed. Every committed local write of a synced record and every
// acknowledged push move the remote-read epoch, so they end reads begun
// before them; a sign-out, another user, another server or a closed cache
// end them too.
struct RemoteReadContext
{
    quint64 epoch = 0;
    quint64 generation = 0;
    qint64 uid = 0;
    bool admin = false;
    QString baseUrl;
    QString token;

    static RemoteReadContext capture()
    {
        RemoteReadContext context;
        const UserAccount user = GlobalConfig::instance().currentUserAccount();
        context.epoch = QuorDBSyncManager::instance().remoteReadsEpoch();
        context.generation = QuorDBManager::instance().databaseGeneration();
        context.uid = user.uid;
        context.admin = user.isAdmin;
        context.baseUrl = RestBuilder::instance().baseUrl();
        context.token = RestBuilder::instance().token();
        return context;
    }

    bool isCurrent() const
    {
        const UserAccount user = GlobalConfig::instance().currentUserAccount();
        return QuorDBSyncManager::instance().remoteReadsAllowed()
               && QuorDBSyncManager::instance().remoteReadsEpoch() == epoch
               && QuorDBManager::instance().databaseGeneration() == generation && user.uid == uid
               && user.isAdmin == admin && RestBuilder::instance().baseUrl() == baseUrl
               && RestBuilder::instance().token() == token;
    }
};

}  // namespace quordb
