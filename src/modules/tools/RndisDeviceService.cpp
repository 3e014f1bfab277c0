#include "modules/tools/RndisDeviceService.h"

RndisDeviceService::RndisDeviceService(QObject* parent)
    : QObject(parent)
{
}

RndisDeviceService::~RndisDeviceService() = default;
