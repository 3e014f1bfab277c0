#include "modules/tools/FavoriteLegacyEventBridge.h"

#include "modules/tools/FavoriteModuleHost.h"

FavoriteLegacyEventBridge::FavoriteLegacyEventBridge(FavoriteModuleHost* favorite, QObject* parent)
    : QObject(parent)
    , m_target(favorite)
{
}

FavoriteLegacyEventBridge::~FavoriteLegacyEventBridge() = default;
