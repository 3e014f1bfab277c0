#pragma once

#include "app/FeatureCoordinatorBase.h"

#include <QPointer>
#include <QString>

#include <functional>

class FavoriteStore;
class FavoriteUseCases;

// Loads the favourites into the store and runs the mutations. Loads are
// numbered: only the answer of the newest one is applied, and while it is
// awaited (busy) a further load is ignored. A change of the favourites
// table re-reads the local list with the stored keyword once a load has
// ever run.
class FavoriteCoordinator : public FeatureCoordinatorBase
{
    Q_OBJECT
public:
    FavoriteCoordinator(FavoriteStore* store, FavoriteUseCases* useCases, QObject* parent = nullptr);

    void loadFavorites(bool force, const QString& keyword);
    // A forced load with an empty keyword.
    void reloadFavorites();
    // A load with the stored keyword.
    void refreshFavorites(bool force);
    void addFavorite(const QString& title, const QString& description, const QString& examId,
                     const QString& patientId);
    void removeFavorite(const QString& examId);
    void updateFavoriteDescription(const QString& favoriteId, const QString& description);
    bool isBusy() const { return m_busy; }

    void onFavoritesChanged(std::function<void(bool ok)> done);

signals:
    void favoriteMutationCompleted();
    void favoriteOperationFailed(const QString& message);

private:
    bool checkUseCases();

    QPointer<FavoriteStore> m_store;
    QPointer<FavoriteUseCases> m_useCases;
    qint64 m_requestSequence = 0;
    bool m_listRequested = false;
    bool m_busy = false;
};
