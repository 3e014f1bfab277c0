#pragma once

#include "app/ports/ToolTipsActionType.h"

// How other modules reach the tools module: the feature windows of the
// title-bar menus, the dashboard's network settings and the driver setup.
class ToolsHostPort
{
public:
    virtual ~ToolsHostPort() = default;
    // Opens the tool of a menu action; actions that are not tools open nothing.
    virtual void openTool(ToolTipsActionType action) = 0;
    // The PC's network (IP) settings.
    virtual void openNetworkSettings() = 0;
};
