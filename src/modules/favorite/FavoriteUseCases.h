#pragma once

#include "app/UseCaseResult.h"
#include "database/entities/FavoriteEntity.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// One answer of a favourites list read.
struct FavoriteListPage
{
    QList<FavoriteEntity> items;
};

// The favourite operations the coordinator calls. List reads and writes may
// call back before they return; the remote page read calls back later.
class FavoriteUseCases : public QObject
{
    Q_OBJECT
public:
    using ListCallback = std::function<void(UseCaseResult<FavoriteListPage> result)>;
    using VoidCallback = std::function<void(UseCaseResult<UseCaseVoid> result)>;
    using Completion = std::function<void(bool ok)>;
    using ChangeHandler = std::function<void(Completion completion)>;

    explicit FavoriteUseCases(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    virtual void fetchRemoteFavorites(const QString& keyword, ListCallback callback) = 0;
    virtual void listLocalFavorites(const QString& keyword, ListCallback callback) = 0;
    virtual void subscribeFavoriteChanges(QObject* owner, ChangeHandler handler) = 0;
    virtual bool requestFavoritePull(QObject* owner, bool force) = 0;
    virtual void addFavorite(const QString& examId, const QString& patientId, const QString& title,
                             const QString& description, VoidCallback callback) = 0;
    virtual void removeFavorite(const QString& examId, VoidCallback callback) = 0;
    virtual void updateFavoriteDescription(const QString& favoriteId, const QString& description,
                                           VoidCallback callback) = 0;
};
