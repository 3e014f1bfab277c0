#pragma once

#include <QObject>
#include <QPointer>

class FavoriteModuleHost;

// The favourites module's listeners on the event bus; they come with the
// favourites module, which this bridge then forwards to.
class FavoriteLegacyEventBridge : public QObject
{
    Q_OBJECT
public:
    FavoriteLegacyEventBridge(FavoriteModuleHost* favorite, QObject* parent = nullptr);
    ~FavoriteLegacyEventBridge() override;

    FavoriteModuleHost* target() const { return m_target; }

private:
    QPointer<FavoriteModuleHost> m_target;
};
