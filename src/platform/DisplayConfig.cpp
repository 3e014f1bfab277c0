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
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return DisplayConfig();
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Screens of one desktop list each other as virtual siblings; a screen
    // outside every earlier one's siblings starts a desktop of its own.
    QList<QList<QScreen*>> desktops;
    QList<DisplayScreen> described;
    for (QScreen* screen : screens) {
        if (!screen)
            continue;
        int desktop = -1;
        for (qsizetype i = 0; i < desktops.size() && desktop < 0; ++i) {
            if (desktops.at(i).contains(screen))
                desktop = int(i);
        }
        if (desktop < 0) {
            desktop = int(desktops.size());
            desktops.append(screen->virtualSiblings());
        }
        described.append(DisplayScreen{screen->name(), screen->model(), desktop, screen->geometry()});
    }
    return displayConfigOf(described);
}

}  // namespace

DisplayConfig queryDisplayConfig()
{
    if (replacement())
        return replacement()();
    return screensConfig();
}

DisplayConfig displayConfigOf(const QList<DisplayScreen>& screens)
{
    DisplayConfig config;
    config.ok = true;
    for (const DisplayScreen& screen : screens)
        config.targets.append(DisplayTarget{screen.name, QString(), screen.model});
    config.activeTargetCount = int(config.targets.size());
    bool overlap = false;
    for (qsizetype i = 0; i < screens.size() && !overlap; ++i) {
        for (qsizetype j = i + 1; j < screens.size() && !overlap; ++j)
            overlap = screens.at(i).desktop == screens.at(j).desktop
                      && screens.at(i).geometry.intersects(screens.at(j).geometry);
    }
    config.extendMode = !overlap;
    return config;
}

void setDisplayConfigQuery(DisplayConfigQuery query)
{
    replacement() = std::move(query);
}
