#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class FavoriteModuleHost;

// The favourites module's listeners on the event bus: "EXAM_INFO_ADD_FAVORITE"
// and "EXAM_INFO_REMOVE_FAVORITE" add and remove, "EVENT_FAVORITE_RELOAD" and
// "EVENT_SHOW_MAIN" force a reload with an empty keyword.
class FavoriteLegacyEventBridge : public QObject
{
    Q_OBJECT
public:
    FavoriteLegacyEventBridge(FavoriteModuleHost* favorite, QObject* parent = nullptr);
    ~FavoriteLegacyEventBridge() override;

    FavoriteModuleHost* target() const { return m_target; }

    void onAddFavorite(const QString& event, const QVariant& data);
    void onRemoveFavorite(const QString& event, const QVariant& data);
    void onReload(const QString& event, const QVariant& data);

private:
    QPointer<FavoriteModuleHost> m_target;
};
