/*
 * Serves the exam module's favourite calls by passing lists and writes to the favourites service,
 * while the lookup for a single exam goes directly to the DAO. Results are handed back as plain
 * values, without the UseCaseResult wrapping.
 */
#include "modules/favorite/FavoriteServiceDataSource.h"

#include "database/FavoriteDao.h"
#include "services/FavoriteService.h"

#include <utility>

FavoriteServiceDataSource::FavoriteServiceDataSource(QObject* parent)
    : QObject(parent)
    , m_service(&FavoriteService::instance())
{
}

FavoriteEntity FavoriteServiceDataSource::findFavoriteByExam(const QString& examId)
{
    // Without an exam id there is nothing to look up, so the caller gets a default entity and the
    // DAO is not asked.
    if (examId.isEmpty())
        return FavoriteEntity();
    return FavoriteDao::instance().findByExamAndOwner(examId);
}

void FavoriteServiceDataSource::fetchFavorites(std::function<void(const QList<FavoriteEntity>& favorites)> callback)
{
    m_service->loadFavorites(QString(), [callback = std::move(callback)](const QList<FavoriteEntity>& favorites) {
        // Tested when the list arrives, so a caller that passes no callback still gets the load
        // started.
        if (callback)
            callback(favorites);
    });
}

bool FavoriteServiceDataSource::addFavorite(const QString& examId, const QString& patientId, const QString& title,
                                            const QString& description)
{
    return m_service->addFavorite(examId, patientId, title, description);
}

bool FavoriteServiceDataSource::removeFavorite(const QString& examId)
{
    return m_service->removeFavorite(examId, true);
}
