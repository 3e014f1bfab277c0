#pragma once

#include "app/UseCaseResult.h"
#include "modules/user/UserTypes.h"

#include <functional>

// The server side of the user administration. Every operation calls its
// callback exactly once.
class UserDataSource
{
public:
    using PageCallback = std::function<void(const UseCaseResult<UserListPage>&)>;
    using VoidCallback = std::function<void(const UseCaseVoidResult&)>;

    // Error code of a fetch whose answer was not used: it came after the
    // session or server changed, or the request ended without an answer.
    static constexpr int kReplyDropped = -1000;

    virtual ~UserDataSource() = default;
    // serverPage counts from 1.
    virtual void fetchUsers(int serverPage, int limit, const QString& keyword, PageCallback callback) = 0;
    virtual void addUser(const UserProfileRequest& request, VoidCallback callback) = 0;
    virtual void editUser(int id, const UserProfileRequest& request, VoidCallback callback) = 0;
    virtual void deleteUser(int id, VoidCallback callback) = 0;
    virtual void changePassword(const PasswordChangeRequest& request, VoidCallback callback) = 0;
};
