/*
 * Translates events from the application's bus into calls on the favourites host. Subscriptions
 * last exactly as long as the bridge, while the host is held weakly, so events that arrive after
 * its destruction are ignored.
 */
#include "modules/favorite/FavoriteLegacyEventBridge.h"

#include "app/EventManager.h"
#include "modules/favorite/FavoriteModuleHost.h"

namespace {
const QString kAdd = QStringLiteral("EXAM_INFO_ADD_FAVORITE");
const QString kRemove = QStringLiteral("EXAM_INFO_REMOVE_FAVORITE");
const QString kReload = QStringLiteral("EVENT_FAVORITE_RELOAD");
const QString kShowMain = QStringLiteral("EVENT_SHOW_MAIN");
}  // namespace

FavoriteLegacyEventBridge::FavoriteLegacyEventBridge(FavoriteModuleHost* favorite, QObject* parent)
    : QObject(parent)
    , m_target(favorite)
{
    subscribeEvent(kAdd, this, &FavoriteLegacyEventBridge::onAddFavorite);
    subscribeEvent(kRemove, this, &FavoriteLegacyEventBridge::onRemoveFavorite);
    subscribeEvent(kReload, this, &FavoriteLegacyEventBridge::onReload);
    subscribeEvent(kShowMain, this, &FavoriteLegacyEventBridge::onReload);
}

// Mirrors the constructor pair by pair; a subscription added there needs its counterpart here, or
// the bus would keep a handler to a destroyed object.
FavoriteLegacyEventBridge::~FavoriteLegacyEventBridge()
{
    unsubscribeEvent(kAdd, this, &FavoriteLegacyEventBridge::onAddFavorite);
    unsubscribeEvent(kRemove, this, &FavoriteLegacyEventBridge::onRemoveFavorite);
    unsubscribeEvent(kReload, this, &FavoriteLegacyEventBridge::onReload);
    unsubscribeEvent(kShowMain, this, &FavoriteLegacyEventBridge::onReload);
}

// A payload that is not convertible to a map arrives at the host as an empty map; it is not
// filtered here.
void FavoriteLegacyEventBridge::onAddFavorite(const QString&, const QVariant& data)
{
    if (m_target)
        m_target->addFavorite(data.toMap());
}

void FavoriteLegacyEventBridge::onRemoveFavorite(const QString&, const QVariant& data)
{
    if (m_target)
        m_target->removeFavorite(data.toString());
}

// Serves two events and ignores their payload.
void FavoriteLegacyEventBridge::onReload(const QString&, const QVariant&)
{
    if (m_target)
        m_target->reloadFavorites();
}
