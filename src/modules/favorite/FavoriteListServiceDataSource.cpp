/*
 * Adapts the favourites record service and the sync layer to the callback interface that the
 * favourites window's use cases call. Reads and writes go to the service singleton, and its bool
 * or list answers are wrapped into UseCaseResult before they reach the caller. Change
 * subscriptions and focused pulls name the same table, so both concern the same records. A write
 * passes its result through one shared helper, which gives all of them the same failure text.
 */
#include "modules/favorite/FavoriteListServiceDataSource.h"

#include "services/FavoriteService.h"
#include "sync/ClinicalChangeObserver.h"
#include "sync/ClinicalFocusedPulls.h"

#include <utility>

namespace {

const QString kTable = QStringLiteral("favorites");

void answerWrite(bool ok, const FavoriteListDataSource::VoidCallback& callback)
{
    // The write has already run by the time this is tested, so a missing callback loses the answer
    // but not the write.
    if (!callback)
        return;
    if (ok)
        callback(UseCaseResult<UseCaseVoid>::ok(UseCaseVoid{}));
    else
        callback(UseCaseResult<UseCaseVoid>::fail(
            QCoreApplication::translate("FavoriteCoordinator", "Favorite operation is unavailable")));
}

}  // namespace

void FavoriteListServiceDataSource::fetchRemoteFavorites(const QString& keyword, ListCallback callback)
{
    // The service hands over a list and no status, so this path has no failure answer: an empty
    // list also arrives as a success.
    FavoriteService::instance().loadFavorites(
        keyword, [callback = std::move(callback)](const QList<FavoriteEntity>& favorites) {
            if (callback)
                callback(UseCaseResult<QList<FavoriteEntity>>::ok(favorites));
        });
}

void FavoriteListServiceDataSource::loadLocalFavorites(const QString& keyword, ListCallback callback)
{
    QList<FavoriteEntity> favorites;
    // The result of the read is kept apart from the list, so a failed read is not mistaken for a
    // user without favourites.
    const bool ok = FavoriteService::instance().listFavorites(keyword, favorites);
    if (!callback)
        return;
    if (ok)
        callback(UseCaseResult<QList<FavoriteEntity>>::ok(favorites));
    else
        callback(UseCaseResult<QList<FavoriteEntity>>::fail(tr("Failed to read favorites")));
}

void FavoriteListServiceDataSource::subscribeChanges(QObject* owner, ChangeHandler handler)
{
    if (!owner || !handler)
        return;
    quordb::ClinicalChangeObserver::subscribe(owner, {kTable}, std::move(handler));
}

bool FavoriteListServiceDataSource::requestPull(QObject* owner, bool urgent)
{
    if (!owner)
        return false;
    quordb::requestFocusedPull(
        owner, kTable, {kTable},
        [](std::function<void(bool ok)> completion) {
            // The completion goes on to the service untouched, so the pull counts as finished when
            // the refresh reports back, not when this lambda returns.
            FavoriteService::instance().refreshFavorites(std::move(completion));
        },
        urgent);
    // True means that the request was handed over; it says nothing about how the pull ends.
    return true;
}

void FavoriteListServiceDataSource::addFavorite(const QString& examId, const QString& patientId, const QString& title,
                                                const QString& description, VoidCallback callback)
{
    answerWrite(FavoriteService::instance().addFavorite(examId, patientId, title, description), callback);
}

void FavoriteListServiceDataSource::removeFavorite(const QString& examId, VoidCallback callback)
{
    answerWrite(FavoriteService::instance().removeFavorite(examId, true), callback);
}

void FavoriteListServiceDataSource::updateFavorite(const QString& favoriteId, const QString& description,
                                                   VoidCallback callback)
{
    answerWrite(FavoriteService::instance().updateFavorite(favoriteId, description), callback);
}
