#include "modules/user/UserStore.h"

UserStore::UserStore(QObject* parent)
    : QObject(parent)
{
}

void UserStore::setUsers(const QList<UserListItem>& items, int total)
{
    m_users = items;
    m_total = total;
    emit usersChanged();
}

void UserStore::setPagination(int page, int limit, const QString& keyword)
{
    m_page = page < 0 ? 0 : page;
    m_limit = limit <= 0 ? 10 : limit;
    m_keyword = keyword;
    emit paginationChanged();
}

void UserStore::setListState(bool loading, const QString& errorMessage)
{
    m_loading = loading;
    m_errorMessage = errorMessage;
    emit listStateChanged();
}

void UserStore::setProfileMode(int mode)
{
    if (m_profileMode == mode)
        return;
    m_profileMode = mode;
    emit profileModeChanged();
}
