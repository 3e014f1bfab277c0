#include "modules/tools/VersionCheckService.h"

#include "modules/tools/VersionModuleHost.h"

VersionCheckService::VersionCheckService(QObject* parent)
    : QObject(parent)
{
}

VersionCheckService::~VersionCheckService() = default;

void VersionCheckService::setModuleHost(VersionModuleHost* host)
{
    m_host = host;
}
