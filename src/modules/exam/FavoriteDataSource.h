#pragma once

#include "database/entities/FavoriteEntity.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// The single-favourite operations with which the exam module marks and
// unmarks the exam on screen.
class FavoriteDataSource
{
public:
    virtual ~FavoriteDataSource() = default;

    // The signed-in user's live favourite of the exam from the local cache;
    // an entity with an empty id when there is none or the id is empty.
    virtual FavoriteEntity findFavoriteByExam(const QString& examId) = 0;
    // Reads the favourites from the server into the cache; the callback gets
    // the signed-in user's local favourites afterwards (also when the server
    // could not be read), now or later. An empty callback is not called.
    virtual void fetchFavorites(std::function<void(const QList<FavoriteEntity>& favorites)> callback) = 0;
    virtual bool addFavorite(const QString& examId, const QString& patientId, const QString& title,
                             const QString& description) = 0;
    virtual bool removeFavorite(const QString& examId) = 0;
};

Q_DECLARE_INTERFACE(FavoriteDataSource, "FavoriteDataSource")
