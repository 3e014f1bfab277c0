#pragma once

#include "modules/user/UserDataSource.h"

#include <QJsonDocument>

// The user administration over the server's REST calls. Keeps no state.
class UserServiceDataSource : public UserDataSource
{
public:
    void fetchUsers(int serverPage, int limit, const QString& keyword, PageCallback callback) override;
    void addUser(const UserProfileRequest& request, VoidCallback callback) override;
    void editUser(int id, const UserProfileRequest& request, VoidCallback callback) override;
    void deleteUser(int id, VoidCallback callback) override;
    void changePassword(const PasswordChangeRequest& request, VoidCallback callback) override;

    // Reads one list reply; page is the 0-based page that was asked for. An
    // unsuccessful reply gives an empty page with total 0.
    static UserListPage parseUserList(const QJsonDocument& reply, int page);
};
