#pragma once

#include "modules/login/LoginSyncGateway.h"

#include <QList>

// A sync gateway whose outcome the test decides: each fetch is kept until
// the test finishes it, so a test can look at the state in between.
class ScriptedSyncGateway : public LoginSyncGateway
{
public:
    void fetchServerContext(Completion done) override
    {
        ++fetches;
        pending = std::move(done);
    }
    void stopSync() override
    {
        ++stops;
        pending = nullptr;
    }
    void setOnline(bool online) override { onlineCalls.append(online); }

    // Ends the kept fetch with the outcome; false when none is kept.
    bool finish(bool ok)
    {
        if (!pending)
            return false;
        Completion done = std::move(pending);
        pending = nullptr;
        done(ok);
        return true;
    }

    int fetches = 0;
    int stops = 0;
    QList<bool> onlineCalls;
    Completion pending;
};
