/*
 * Keeps the favourites window in step with the store and turns its search signal into a load. Rows
 * travel from store to window, and search text goes from window to coordinator.
 */
#include "modules/favorite/FavoriteListBinder.h"

#include "modules/favorite/FavoriteCoordinator.h"
#include "modules/favorite/FavoriteStore.h"
#include "modules/favorite/FavoriteWidget.h"

FavoriteListBinder::FavoriteListBinder(FavoriteWidget* window, FavoriteStore* store, FavoriteCoordinator* coordinator,
                                       QObject* parent)
    : UiBinderBase(parent)
    , m_window(window)
    , m_store(store)
    , m_coordinator(coordinator)
{
}

void FavoriteListBinder::bind()
{
    if (m_bound || !m_window || !m_store || !m_coordinator)
        return;
    connect(m_store, &FavoriteStore::favoritesChanged, this, &FavoriteListBinder::applyFavorites);
    connect(m_store, &FavoriteStore::listStateChanged, this, &FavoriteListBinder::applyFavorites);
    // Searches read the local list, as the load is not forced.
    connect(m_window, &FavoriteWidget::onFavoriteSearch, this, [this]() {
        if (m_window && m_coordinator)
            m_coordinator->loadFavorites(false, m_window->searchText());
    });
    // Shows what the store already holds, since no signal will come for it.
    applyFavorites();
    m_bound = true;
}

void FavoriteListBinder::unbind()
{
    if (!m_bound)
        return;
    // Also removes the search lambda, because it was connected with this binder as its context.
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_bound = false;
}

void FavoriteListBinder::applyFavorites()
{
    if (m_window && m_store)
        m_window->setFavorites(m_store->favorites());
}
