/*
 * Passes user operations on to the data source and translates the page number on the way. Without
 * a data source, an operation answers its callback at once with a failed result, so the caller
 * still gets an answer. That answer arrives before the call returns, so callers must have their
 * own state ready before they call.
 */
#include "modules/user/ServiceUserUseCases.h"

ServiceUserUseCases::ServiceUserUseCases(UserDataSource* dataSource, QObject* parent)
    : QObject(parent)
    , m_dataSource(dataSource)
{
}

QString ServiceUserUseCases::unavailable() const
{
    return tr("User data source unavailable");
}

void ServiceUserUseCases::fetchUsers(int page, int limit, const QString& keyword, PageCallback callback)
{
    if (!m_dataSource) {
        callback(UseCaseResult<UserListPage>::fail(unavailable()));
        return;
    }
    // The program counts pages from 0 and the server from 1: page 0 is asked for as 1, page 4 as
    // 5.
    m_dataSource->fetchUsers(page + 1, limit, keyword, std::move(callback));
}

void ServiceUserUseCases::addUser(const UserProfileRequest& request, VoidCallback callback)
{
    if (!m_dataSource) {
        callback(UseCaseVoidResult::fail(unavailable()));
        return;
    }
    m_dataSource->addUser(request, std::move(callback));
}

void ServiceUserUseCases::editUser(int id, const UserProfileRequest& request, VoidCallback callback)
{
    if (!m_dataSource) {
        callback(UseCaseVoidResult::fail(unavailable()));
        return;
    }
    m_dataSource->editUser(id, request, std::move(callback));
}

void ServiceUserUseCases::deleteUser(int id, VoidCallback callback)
{
    if (!m_dataSource) {
        callback(UseCaseVoidResult::fail(unavailable()));
        return;
    }
    m_dataSource->deleteUser(id, std::move(callback));
}

void ServiceUserUseCases::changePassword(const PasswordChangeRequest& request, VoidCallback callback)
{
    if (!m_dataSource) {
        callback(UseCaseVoidResult::fail(unavailable()));
        return;
    }
    m_dataSource->changePassword(request, std::move(callback));
}
