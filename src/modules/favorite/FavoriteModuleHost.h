#pragma once

#include "database/entities/FavoriteEntity.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <memory>

class FavoriteCoordinator;
class FavoriteListBinder;
class FavoriteListServiceDataSource;
class FavoriteStore;
class FavoriteWidget;
class ServiceFavoriteUseCases;

// The "EXAM_OPEN_FAVORITE" payload of a favourite: the exam's local and
// server ids and those of its patient (0 for a record the server has not
// got; an empty patient id for an exam not in the cache).
QVariantMap buildFavoriteOpenPayload(const FavoriteEntity& favorite);

// The favourites module: builds and owns its store, data source, use cases
// and coordinator, runs the favourites window, posts the opening of a
// favourite's exam and tells the user about failed loads and mutations.
class FavoriteModuleHost : public QObject
{
    Q_OBJECT
public:
    explicit FavoriteModuleHost(QObject* parent = nullptr);
    ~FavoriteModuleHost() override;

    // Runs the window modally; returns when it closed. Raises it when open.
    void openFavoriteList();
    void addFavorite(const QVariantMap& payload);
    void removeFavorite(const QString& examId);
    void reloadFavorites();
    void postOpenFavorite(const FavoriteEntity& favorite);

    FavoriteStore* store() const { return m_store; }
    FavoriteCoordinator* coordinator() const { return m_coordinator; }
    FavoriteWidget* window() const;
    FavoriteListBinder* binder() const { return m_binder.get(); }

private:
    void onFavoriteMutationCompleted();
    void onFavoriteOperationFailed(const QString& message);

    FavoriteStore* m_store = nullptr;
    std::unique_ptr<FavoriteListServiceDataSource> m_dataSource;
    ServiceFavoriteUseCases* m_useCases = nullptr;
    FavoriteCoordinator* m_coordinator = nullptr;
    std::unique_ptr<FavoriteListBinder> m_binder;
    QPointer<FavoriteWidget> m_window;
    // Set when a load has just ended with an error; the failure signal
    // that follows is then a load's, not a mutation's.
    bool m_loadFailed = false;
};
