#include "modules/clinic/CaptureLightCoordinator.h"

#include "modules/clinic/ClinicMediaToolHost.h"

CaptureLightCoordinator::CaptureLightCoordinator(ClinicMediaToolHost* host, QObject* parent)
    : QObject(parent)
    , m_host(host)
{
}

void CaptureLightCoordinator::requestIlluminationMode(int index)
{
    if (!m_host || index < 0 || index > 2)
        return;
    m_mode = index;
    m_host->setDiffusionModeIndex(index);
}
