#pragma once

#include "modules/favorite/FavoriteUseCases.h"

class FavoriteListDataSource;

// The favourite use cases over a list data source (not owned, may be
// null): each call goes to the data source's operation of the same place,
// lists wrapped in a FavoriteListPage. Without a data source every call
// fails at once, the change handler is dropped and no pull is requested.
class ServiceFavoriteUseCases : public FavoriteUseCases
{
    Q_OBJECT
public:
    explicit ServiceFavoriteUseCases(FavoriteListDataSource* dataSource, QObject* parent = nullptr);

    void fetchRemoteFavorites(const QString& keyword, ListCallback callback) override;
    void listLocalFavorites(const QString& keyword, ListCallback callback) override;
    void subscribeFavoriteChanges(QObject* owner, ChangeHandler handler) override;
    bool requestFavoritePull(QObject* owner, bool force) override;
    void addFavorite(const QString& examId, const QString& patientId, const QString& title,
                     const QString& description, VoidCallback callback) override;
    void removeFavorite(const QString& examId, VoidCallback callback) override;
    void updateFavoriteDescription(const QString& favoriteId, const QString& description,
                                   VoidCallback callback) override;

private:
    FavoriteListDataSource* m_dataSource = nullptr;
};
