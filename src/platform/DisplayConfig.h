#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <functional>

// The display configuration as the desktop reports it: the active outputs,
// whether the desktop is extended across them, and their names.
struct DisplayTarget
{
    // The name Qt reports as QScreen::name.
    QString deviceName;
    // A stable path of the monitor, when the desktop tells one.
    QString devicePath;
    QString friendlyName;
};

struct DisplayConfig
{
    bool ok = false;
    bool extendMode = false;
    // Distinct active monitors (two outputs of one monitor count once).
    int activeTargetCount = 0;
    QList<DisplayTarget> targets;
};

// On this platform: one target per Qt screen (its name, no device path, its
// model as friendly name), as many targets as screens, and extend mode when
// no two screens of one desktop overlap (mirrored outputs share one area).
// Separate X screens are desktops of their own, each starting at 0,0: they
// overlap nothing.
DisplayConfig queryDisplayConfig();

// One screen as the query sees it: the desktop it belongs to (screens of one
// desktop are each other's virtual siblings) and its area on that desktop.
struct DisplayScreen
{
    QString name;
    QString model;
    int desktop = 0;
    QRect geometry;
};
DisplayConfig displayConfigOf(const QList<DisplayScreen>& screens);

// Replaces the query (tests, another desktop); an empty function restores
// the built-in one.
using DisplayConfigQuery = std::function<DisplayConfig()>;
void setDisplayConfigQuery(DisplayConfigQuery query);
