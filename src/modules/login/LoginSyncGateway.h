#pragma once

#include <functional>

// What happens between a successful sign-in (or renewal) and the session
// being usable: the server's context is read and the per-server cache is
// opened and started.
class LoginSyncGateway
{
public:
    // ok false: the cache could not be opened, or it could not be moved to
    // the server's new data version. A fetch that a newer fetch or
    // stopSync() retired reports nothing.
    using Completion = std::function<void(bool ok)>;

    virtual ~LoginSyncGateway() = default;

    virtual void fetchServerContext(Completion done) = 0;
    // Ends synchronisation and retires every running fetch.
    virtual void stopSync() = 0;
    virtual void setOnline(bool online) = 0;
};
