/*
 * Keeps four replaceable hooks in one process-wide state, through which lower code asks for
 * generations and reports health without knowing who installed them. Setters overwrite the earlier
 * hook, and an empty function removes it; without a hook a generation reads as 0 and a report does
 * nothing.
 */
#include "network/RequestSessionContext.h"

namespace {

struct ContextState
{
    RequestSessionContext::Generation databaseGeneration;
    RequestSessionContext::Generation onlineEpoch;
    std::function<void()> answered;
    std::function<void()> unreachable;
};

ContextState& state()
{
    // Built at the first use, so a setter works however early it is called.
    static ContextState s;
    return s;
}

}  // namespace

void RequestSessionContext::setDatabaseGenerationSource(Generation source)
{
    state().databaseGeneration = std::move(source);
}

void RequestSessionContext::setOnlineEpochSource(Generation source)
{
    state().onlineEpoch = std::move(source);
}

void RequestSessionContext::setHealthReports(std::function<void()> answered, std::function<void()> unreachable)
{
    state().answered = std::move(answered);
    state().unreachable = std::move(unreachable);
}

quint64 RequestSessionContext::databaseGeneration()
{
    const Generation& source = state().databaseGeneration;
    return source ? source() : 0;
}

quint64 RequestSessionContext::onlineEpoch()
{
    const Generation& source = state().onlineEpoch;
    return source ? source() : 0;
}

void RequestSessionContext::reportServerAnswered()
{
    // A copy: the report may replace the hooks (an engine going away).
    const std::function<void()> report = state().answered;
    if (report)
        report();
}

void RequestSessionContext::reportServerUnreachable()
{
    // Copied for the same reason as in reportServerAnswered(): the running function must outlive
    // its replacement.
    const std::function<void()> report = state().unreachable;
    if (report)
        report();
}
