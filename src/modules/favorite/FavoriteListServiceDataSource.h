#pragma once

#include "modules/favorite/FavoriteListDataSource.h"

#include <QCoreApplication>

// The favourites window's data source over the favourites record service,
// the change observer and the focused pulls. Keeps nothing.
class FavoriteListServiceDataSource : public FavoriteListDataSource
{
    Q_DECLARE_TR_FUNCTIONS(FavoriteListServiceDataSource)
public:
    void fetchRemoteFavorites(const QString& keyword, ListCallback callback) override;
    void loadLocalFavorites(const QString& keyword, ListCallback callback) override;
    void subscribeChanges(QObject* owner, ChangeHandler handler) override;
    bool requestPull(QObject* owner, bool urgent) override;
    void addFavorite(const QString& examId, const QString& patientId, const QString& title,
                     const QString& description, VoidCallback callback) override;
    void removeFavorite(const QString& examId, VoidCallback callback) override;
    void updateFavorite(const QString& favoriteId, const QString& description, VoidCallback callback) override;
};
