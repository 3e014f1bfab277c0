#pragma once

// How other modules reach the user administration module.
class UserHostPort
{
public:
    virtual ~UserHostPort() = default;
    // Opens (or raises) the user management window for administrators.
    virtual void openUserManagement() = 0;
    virtual void openAccountSettings() = 0;
};
