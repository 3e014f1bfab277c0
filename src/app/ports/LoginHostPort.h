#pragma once

#include "app/SessionTypes.h"

#include <QString>

#include <functional>

// How other modules reach the login module.
class LoginHostPort
{
public:
    virtual ~LoginHostPort() = default;
    // Tries the remembered sign-in; the callback is called once with the
    // outcome, or never when the attempt could not start.
    virtual void tryAutoLogin(std::function<void(bool signedIn)> callback) = 0;
    // Drops the kept callback without calling it.
    virtual void cancelAutoLogin() = 0;
    virtual void showLoginWindow() = 0;
    virtual void hideLoginWindow() = 0;
    virtual void signOut() = 0;
    virtual void changeServerConfiguration(ComputerRole role, const QString& address, const QString& port) = 0;
};
