#include "ClinicRouteGuard.h"

#include "modules/clinic/CaptureStore.h"

ClinicRouteGuard::ClinicRouteGuard(CaptureStore* store, QObject* parent) : QObject(parent), m_store(store) {}

bool ClinicRouteGuard::shouldConfirmLeave(ClinicNavigationRequest request) const
{
    if (request == NoNavigation || m_currentPage != ClinicCapturePage || !m_store)
        return false;
    // These stay on the capture session's side: nothing is left behind.
    if (request == StartQuickCapture || request == OpenExamDescription || request == OpenExamAudio)
        return false;
    // A recording still running is the session's content too: its video
    // comes to the session only when it ends.
    if (!m_store->sessionId().isEmpty() && m_store->launchKind() == int(CaptureLaunchKind::QuickCapture))
        return !m_store->pendingCaptures().isEmpty() || !m_store->pendingDescription().trimmed().isEmpty()
               || m_store->recordingActive() || m_store->recordingSaveInProgress();
    return m_store->hasUnsavedContent();
}
