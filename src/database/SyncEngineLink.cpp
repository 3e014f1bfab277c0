/*
 * Keeps the table stores' sync callbacks in one shared state and passes them to whichever engine
 * is installed. Registrations are stored even while there is no engine, and installing one replays
 * them, so either side may start first. Change announcements and wake-ups go straight to the
 * engine and do nothing without one.
 */
#include "database/SyncEngineLink.h"

#include <QMap>

namespace quordb {

namespace {

struct Registration
{
    QuorDBSyncPushHandler push;
    QuorDBSyncPayloadBuilder payload;
    QuorDBSyncPurgeHandler purge;
};

struct LinkState
{
    SyncEngineLink* engine = nullptr;
    // The latest registration of every table, replayed to an engine that
    // installs itself later (a replaced engine in tests included).
    QMap<QString, Registration> registrations;
};

LinkState& state()
{
    static LinkState s;
    return s;
}

}  // namespace

void SyncEngineLink::install(SyncEngineLink* engine)
{
    LinkState& s = state();
    s.engine = engine;
    if (!engine)
        return;
    for (auto it = s.registrations.cbegin(); it != s.registrations.cend(); ++it)
        engine->registerSyncHandler(it.key(), it->push, it->payload, it->purge);
}

void SyncEngineLink::uninstall(SyncEngineLink* engine)
{
    LinkState& s = state();
    // An old engine destroyed after its replacement was installed must not disconnect the new one.
    if (s.engine == engine)
        s.engine = nullptr;
}

void SyncEngineLink::registerHandlers(const QString& tableName, QuorDBSyncPushHandler push,
                                      QuorDBSyncPayloadBuilder payload, QuorDBSyncPurgeHandler purge)
{
    LinkState& s = state();
    // Copied here, because the originals are moved into the engine below. Registering a table
    // again replaces its entry.
    s.registrations.insert(tableName, {push, payload, purge});
    if (s.engine)
        s.engine->registerSyncHandler(tableName, std::move(push), std::move(payload), std::move(purge));
}

void SyncEngineLink::announceLocalChange()
{
    if (SyncEngineLink* engine = state().engine)
        engine->invalidateRemoteReads();
}

void SyncEngineLink::wakeEngine()
{
    if (SyncEngineLink* engine = state().engine)
        engine->wakeForLocalChange();
}

SyncOutcomes& SyncOutcomes::instance()
{
    static SyncOutcomes outcomes;
    return outcomes;
}

}  // namespace quordb
