#pragma once

// How other modules reach the tools module (the feature windows of the
// title-bar menus). Its operations come with the tools module.
class ToolsHostPort
{
public:
    virtual ~ToolsHostPort() = default;
};
