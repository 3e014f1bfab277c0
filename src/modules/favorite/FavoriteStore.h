#pragma once

#include "database/entities/FavoriteEntity.h"

#include <QList>
#include <QObject>
#include <QString>

struct FavoriteListState
{
    bool loading = false;
    QString errorMessage;
};

// What the favourites module shows: the list of the last successful load,
// the keyword of the last load started and the state of the running load.
class FavoriteStore : public QObject
{
    Q_OBJECT
public:
    explicit FavoriteStore(QObject* parent = nullptr);

    const QList<FavoriteEntity>& favorites() const { return m_favorites; }
    const QString& searchKeyword() const { return m_searchKeyword; }
    bool isLoading() const { return m_loading; }
    const QString& errorMessage() const { return m_errorMessage; }

    // Always emits favoritesChanged.
    void setFavorites(const QList<FavoriteEntity>& favorites);
    // Emits searchKeywordChanged only for a different text.
    void setSearchKeyword(const QString& keyword);
    // Always emits listStateChanged.
    void setListState(const FavoriteListState& state);

signals:
    void favoritesChanged();
    void searchKeywordChanged();
    void listStateChanged();

private:
    QList<FavoriteEntity> m_favorites;
    QString m_searchKeyword;
    bool m_loading = false;
    QString m_errorMessage;
};
