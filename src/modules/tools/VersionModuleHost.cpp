#include "modules/tools/VersionModuleHost.h"

VersionModuleHost::VersionModuleHost(QObject* parent)
    : QObject(parent)
{
}

VersionModuleHost::~VersionModuleHost() = default;
