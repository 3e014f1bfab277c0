#include "modules/network/NetworkModuleHost.h"

NetworkModuleHost::NetworkModuleHost(QObject* parent)
    : QObject(parent)
{
}

NetworkModuleHost::~NetworkModuleHost() = default;
