#pragma once

#include <QList>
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
// no two screen geometries overlap (mirrored outputs share one area).
DisplayConfig queryDisplayConfig();

// Replaces the query (tests, another desktop); an empty function restores
// the built-in one.
using DisplayConfigQuery = std::function<DisplayConfig()>;
void setDisplayConfigQuery(DisplayConfigQuery query);
