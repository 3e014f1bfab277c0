/*
 * Holds the module's list, keyword and load state, and signals after each value is stored so that
 * listeners read the new one.
 */
#include "modules/favorite/FavoriteStore.h"

FavoriteStore::FavoriteStore(QObject* parent)
    : QObject(parent)
{
}

void FavoriteStore::setFavorites(const QList<FavoriteEntity>& favorites)
{
    m_favorites = favorites;
    emit favoritesChanged();
}

void FavoriteStore::setSearchKeyword(const QString& keyword)
{
    if (m_searchKeyword == keyword)
        return;
    m_searchKeyword = keyword;
    emit searchKeywordChanged();
}

void FavoriteStore::setListState(const FavoriteListState& state)
{
    m_loading = state.loading;
    m_errorMessage = state.errorMessage;
    // One signal after both fields are set, so a listener never sees the new loading flag beside
    // the old error text.
    emit listStateChanged();
}
