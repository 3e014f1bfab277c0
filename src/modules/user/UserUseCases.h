#pragma once

#include "modules/user/UserDataSource.h"

#include <QObject>

// What the coordinator asks of the user administration; pages count from 0.
class UserUseCases
{
public:
    using PageCallback = UserDataSource::PageCallback;
    using VoidCallback = UserDataSource::VoidCallback;

    virtual ~UserUseCases() = default;
    virtual void fetchUsers(int page, int limit, const QString& keyword, PageCallback callback) = 0;
    virtual void addUser(const UserProfileRequest& request, VoidCallback callback) = 0;
    virtual void editUser(int id, const UserProfileRequest& request, VoidCallback callback) = 0;
    virtual void deleteUser(int id, VoidCallback callback) = 0;
    virtual void changePassword(const PasswordChangeRequest& request, VoidCallback callback) = 0;
};
