#pragma once

#include "modules/user/UserTypes.h"

#include <QObject>

// Observable state of the user list: the page on screen and how it was asked for.
class UserStore : public QObject
{
    Q_OBJECT
public:
    explicit UserStore(QObject* parent = nullptr);

    void setUsers(const QList<UserListItem>& items, int total);
    // A page below 0 becomes 0, a limit of 0 or less becomes 10.
    void setPagination(int page, int limit, const QString& keyword);
    void setListState(bool loading, const QString& errorMessage);
    // Emits only on a change.
    void setProfileMode(int mode);

    QList<UserListItem> users() const { return m_users; }
    int total() const { return m_total; }
    int page() const { return m_page; }
    int limit() const { return m_limit; }
    QString keyword() const { return m_keyword; }
    bool loading() const { return m_loading; }
    QString errorMessage() const { return m_errorMessage; }
    int profileMode() const { return m_profileMode; }

signals:
    void usersChanged();
    void paginationChanged();
    void listStateChanged();
    void profileModeChanged();

private:
    QList<UserListItem> m_users;
    int m_total = 0;
    int m_page = 0;
    int m_limit = 10;
    QString m_keyword;
    bool m_loading = false;
    QString m_errorMessage;
    int m_profileMode = 0;
};
