#pragma once

#include "app/UseCaseResult.h"
#include "database/entities/FavoriteEntity.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// The favourites window's access to the signed-in user's favourites: list,
// search, refresh from the server, edit the description and remove.
// loadLocalFavorites and the writes call back once before they return (an
// empty callback is not called); fetchRemoteFavorites calls back once, now
// or after the server pull.
class FavoriteListDataSource
{
public:
    using ListCallback = std::function<void(UseCaseResult<QList<FavoriteEntity>> result)>;
    using VoidCallback = std::function<void(UseCaseResult<UseCaseVoid> result)>;
    using Completion = std::function<void(bool ok)>;
    using ChangeHandler = std::function<void(Completion completion)>;

    virtual ~FavoriteListDataSource() = default;

    virtual void fetchRemoteFavorites(const QString& keyword, ListCallback callback) = 0;
    virtual void loadLocalFavorites(const QString& keyword, ListCallback callback) = 0;
    virtual void subscribeChanges(QObject* owner, ChangeHandler handler) = 0;
    virtual bool requestPull(QObject* owner, bool urgent) = 0;
    virtual void addFavorite(const QString& examId, const QString& patientId, const QString& title,
                             const QString& description, VoidCallback callback) = 0;
    virtual void removeFavorite(const QString& examId, VoidCallback callback) = 0;
    virtual void updateFavorite(const QString& favoriteId, const QString& description, VoidCallback callback) = 0;
};
