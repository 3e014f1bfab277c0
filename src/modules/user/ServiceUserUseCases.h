/*
 * Declares the use cases as a thin layer over a data source, with the same callback style on both
 * sides. A call either reaches the data source or fails through its callback.
 */
#pragma once

#include "modules/user/UserUseCases.h"

#include <QObject>

// Forwards to the data source (not owned); the server counts pages from 1.
class ServiceUserUseCases : public QObject, public UserUseCases
{
    Q_OBJECT
public:
    explicit ServiceUserUseCases(UserDataSource* dataSource, QObject* parent = nullptr);

    void fetchUsers(int page, int limit, const QString& keyword, PageCallback callback) override;
    void addUser(const UserProfileRequest& request, VoidCallback callback) override;
    void editUser(int id, const UserProfileRequest& request, VoidCallback callback) override;
    void deleteUser(int id, VoidCallback callback) override;
    void changePassword(const PasswordChangeRequest& request, VoidCallback callback) override;

private:
    QString unavailable() const;

    // A plain pointer that is not cleared when its target dies, so the data source must outlive
    // this object. Null is allowed and makes the operations fail.
    UserDataSource* m_dataSource = nullptr;
};
