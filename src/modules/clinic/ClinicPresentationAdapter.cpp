/*
 * Forwards the view's calls on workspace, page, education and sync state to a coordinator it does
 * not own. The coordinator is held weakly and tested in each call, so calls made after its
 * destruction have no effect. No state is kept here.
 */
#include "modules/clinic/ClinicPresentationAdapter.h"

#include "modules/clinic/ClinicPresentationCoordinator.h"

// A null coordinator is accepted: nothing is connected and the calls do nothing.
ClinicPresentationAdapter::ClinicPresentationAdapter(ClinicPresentationCoordinator* coordinator, QObject* parent)
    : ClinicPresentationControl(parent), m_coordinator(coordinator)
{
    // Connecting signal to signal passes on changes the coordinator makes by itself, such as sync
    // ending on a change of patient.
    if (coordinator)
        connect(coordinator, &ClinicPresentationCoordinator::syncEnabledChanged, this,
                &ClinicPresentationControl::syncEnabledChanged);
}

void ClinicPresentationAdapter::setWorkspaceActive(bool active)
{
    if (m_coordinator)
        m_coordinator->setWorkspaceActive(active);
}

void ClinicPresentationAdapter::handleWorkspaceDeactivated()
{
    if (m_coordinator)
        m_coordinator->handleWorkspaceDeactivated();
}

void ClinicPresentationAdapter::setViewShown(bool shown)
{
    if (m_coordinator)
        m_coordinator->setViewShown(shown);
}

void ClinicPresentationAdapter::handleViewHidden()
{
    if (m_coordinator)
        m_coordinator->handleViewHidden();
}

void ClinicPresentationAdapter::handlePageChanged()
{
    if (m_coordinator)
        m_coordinator->handlePageChanged();
}

void ClinicPresentationAdapter::requestSync()
{
    if (m_coordinator)
        m_coordinator->requestSync();
}

void ClinicPresentationAdapter::handleEducationPresentationChanged(quint64 requestId, bool active, const QImage& image)
{
    if (m_coordinator)
        m_coordinator->handleEducationPresentationChanged(requestId, active, image);
}

void ClinicPresentationAdapter::setSyncEnabled(bool enabled)
{
    if (m_coordinator)
        m_coordinator->setSyncEnabled(enabled);
}

bool ClinicPresentationAdapter::isSyncEnabled() const
{
    // With the coordinator gone, sync is reported as off.
    return m_coordinator && m_coordinator->isSyncEnabled();
}
