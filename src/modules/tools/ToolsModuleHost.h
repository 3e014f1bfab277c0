#pragma once

#include "app/ports/ToolsHostPort.h"

#include <QObject>

// The tools module as the rest of the program reaches it. This is the least
// host the composition root needs until the tools module proper replaces it
// with its tool windows.
class ToolsModuleHost : public QObject, public ToolsHostPort
{
    Q_OBJECT
public:
    explicit ToolsModuleHost(QObject* parent = nullptr);
    ~ToolsModuleHost() override;
};
