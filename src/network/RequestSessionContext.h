#pragma once

#include <QtGlobal>

#include <functional>

// What a server call needs of the layers above it: the generations that make
// a reply stale (the local cache's, which rises at every close, and the sync
// engine's online epoch) and where to report what the server's answers say
// of its health. The cache's manager and the sync engine install their parts
// when they are built; before that the generations are 0, as theirs start,
// and reports concern nobody.
//
// GUI thread only.
class RequestSessionContext
{
public:
    using Generation = std::function<quint64()>;

    static void setDatabaseGenerationSource(Generation source);
    static void setOnlineEpochSource(Generation source);
    // `answered` is called after a successful reply, `unreachable` after a
    // transport failure, each only for calls whose context is still current.
    static void setHealthReports(std::function<void()> answered, std::function<void()> unreachable);

    static quint64 databaseGeneration();
    static quint64 onlineEpoch();
    static void reportServerAnswered();
    static void reportServerUnreachable();
};
