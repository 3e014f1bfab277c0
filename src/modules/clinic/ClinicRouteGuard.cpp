#include "ClinicRouteGuard.h"

#include "modules/clinic/CaptureStore.h"

ClinicRouteGuard::ClinicRouteGuard(CaptureStore* store, QObject* parent) : QObject(parent), m_store(store) {}

bool ClinicRouteGuard::keepsRecording(ClinicNavigationRequest request)
{
    return request == OpenExamList || request == EditFavorite || request == OpenTbutReport
           || request == OpenPrintReport || request == OpenDeviceSelector;
}

bool ClinicRouteGuard::shouldConfirmLeave(ClinicNavigationRequest request) const
{
    return shouldConfirmLeave(request, !keepsRecording(request));
}

bool ClinicRouteGuard::shouldConfirmLeave(ClinicNavigationRequest request, bool countRecording) const
{
    if (request == NoNavigation || m_currentPage != ClinicCapturePage || !m_store)
        return false;
    // These stay on the capture session's side: nothing is left behind.
    if (request == StartQuickCapture || request == OpenExamDescription || request == OpenExamAudio)
        return false;
    // A recording still running is the session's content too once the
    // request ends the session: its video comes to the session only when
    // the recording ends.
    const bool recording = countRecording && m_store->recordingActive();
    if (!m_store->sessionId().isEmpty() && m_store->launchKind() == int(CaptureLaunchKind::QuickCapture))
        return !m_store->pendingCaptures().isEmpty() || !m_store->pendingDescription().trimmed().isEmpty()
               || recording || m_store->recordingSaveInProgress();
    return m_store->hasUnsavedContent(countRecording);
}
