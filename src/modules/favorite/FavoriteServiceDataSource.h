#pragma once

#include "modules/exam/FavoriteDataSource.h"

#include <QObject>

class FavoriteService;

// The exam module's favourite data source over the favourites record
// service; the favourite of an exam is read straight from the local cache.
class FavoriteServiceDataSource : public QObject, public FavoriteDataSource
{
    Q_OBJECT
    Q_INTERFACES(FavoriteDataSource)
public:
    explicit FavoriteServiceDataSource(QObject* parent = nullptr);

    FavoriteEntity findFavoriteByExam(const QString& examId) override;
    void fetchFavorites(std::function<void(const QList<FavoriteEntity>& favorites)> callback) override;
    bool addFavorite(const QString& examId, const QString& patientId, const QString& title,
                     const QString& description) override;
    bool removeFavorite(const QString& examId) override;

private:
    FavoriteService* m_service = nullptr;
};
