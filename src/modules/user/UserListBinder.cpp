/*
 * Keeps the list dialog in step with the store. A page or search change in the dialog goes
 * straight to the coordinator, which fills the store; the store's signals then run refresh(),
 * which writes rows and page back. This does not loop, because the dialog's setters block the page
 * box's signals.
 */
#include "modules/user/UserListBinder.h"

#include "modules/user/UserCoordinator.h"
#include "modules/user/UserManagementWidget.h"
#include "modules/user/UserStore.h"

UserListBinder::UserListBinder(UserManagementWidget* widget, UserStore* store, UserCoordinator* coordinator,
                               QObject* parent)
    : UiBinderBase(parent)
    , m_widget(widget)
    , m_store(store)
    , m_coordinator(coordinator)
{
}

void UserListBinder::bind()
{
    if (m_bound || !m_widget || !m_store || !m_coordinator)
        return;
    connect(m_store, &UserStore::usersChanged, this, &UserListBinder::refresh);
    connect(m_store, &UserStore::paginationChanged, this, &UserListBinder::refresh);
    connect(m_store, &UserStore::listStateChanged, this, &UserListBinder::refresh);
    connect(m_widget, &UserManagementWidget::onPageChanged, m_coordinator, &UserCoordinator::loadUsers);
    // The signals report later changes only, so what the store already holds is shown once here.
    refresh();
    m_bound = true;
}

void UserListBinder::unbind()
{
    if (!m_bound)
        return;
    if (m_widget) {
        disconnect(m_widget, nullptr, this, nullptr);
        // The page signal is connected to the coordinator itself, so cutting the connections to
        // this object would leave it in place.
        if (m_coordinator)
            disconnect(m_widget, nullptr, m_coordinator, nullptr);
    }
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_bound = false;
}

void UserListBinder::refresh()
{
    if (!m_widget || !m_store)
        return;
    // Rows come first: they rebuild the page box, and setCurrentPage() can select only an entry
    // that exists there.
    m_widget->setUsers(m_store->users(), m_store->total());
    m_widget->setCurrentPage(m_store->page());
}
