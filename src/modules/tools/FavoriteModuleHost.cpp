#include "modules/tools/FavoriteModuleHost.h"

#include "modules/tools/ToolUnavailable.h"

#include <QCoreApplication>

FavoriteModuleHost::FavoriteModuleHost(QObject* parent)
    : QObject(parent)
{
}

FavoriteModuleHost::~FavoriteModuleHost() = default;

void FavoriteModuleHost::openFavoriteList()
{
    showToolUnavailable(QCoreApplication::translate("ToolsModuleHost", "Favorites"));
}
