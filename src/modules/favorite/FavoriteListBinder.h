#pragma once

#include "app/UiBinderBase.h"

#include <QPointer>

class FavoriteCoordinator;
class FavoriteStore;
class FavoriteWidget;

// Pushes the favourites store into the window and turns the window's
// search (Return in the search field) into a local load.
class FavoriteListBinder : public UiBinderBase
{
    Q_OBJECT
public:
    FavoriteListBinder(FavoriteWidget* window, FavoriteStore* store, FavoriteCoordinator* coordinator,
                       QObject* parent = nullptr);

    void bind() override;
    void unbind() override;
    void applyFavorites();

private:
    QPointer<FavoriteWidget> m_window;
    QPointer<FavoriteStore> m_store;
    QPointer<FavoriteCoordinator> m_coordinator;
};
