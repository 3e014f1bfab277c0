#include "platform/DisplayConfig.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

DisplayConfigQuery& replacement()
{
    static DisplayConfigQuery query;
    return query;
}

DisplayConfig screensConfig()
{
    DisplayConfig config;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return config;
    const QList<QScreen*> screens = QGuiApplication::screens();
    config.ok = true;
    QList<QRect> areas;
    for (QScreen* screen : screens) {
        if (!screen)
            continue;
        config.targets.append(DisplayTarget{screen->name(), QString(), screen->model()});
        areas.append(screen->geometry());
    }
    config.activeTargetCount = int(config.targets.size());
    bool overlap = false;
    for (qsizetype i = 0; i < areas.size() && !overlap; ++i) {
        for (qsizetype j = i + 1; j < areas.size() && !overlap; ++j)
            overlap = areas.at(i).intersects(areas.at(j));
    }
    config.extendMode = !overlap;
    return config;
}

}  // namespace

DisplayConfig queryDisplayConfig()
{
    if (replacement())
        return replacement()();
    return screensConfig();
}

void setDisplayConfigQuery(DisplayConfigQuery query)
{
    replacement() = std::move(query);
}
