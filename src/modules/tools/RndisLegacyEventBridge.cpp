#include "modules/tools/RndisLegacyEventBridge.h"

#include "modules/tools/RndisDeviceService.h"

RndisLegacyEventBridge::RndisLegacyEventBridge(RndisDeviceService* service, QObject* parent)
    : QObject(parent)
    , m_target(service)
{
}

RndisLegacyEventBridge::~RndisLegacyEventBridge() = default;
