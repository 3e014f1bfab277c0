/*
 * Holds pointers to the workspace pages and frame widgets and picks the anchor widget from them by
 * the current page.
 */
#include "modules/clinic/ClinicFloatingPreviewHost.h"

#include "exam_views/ExamPageWidget.h"
#include "modules/capture/CapturePageWidget.h"

ClinicFloatingPreviewHost::ClinicFloatingPreviewHost(QWidget* watchedView, QObject* parent)
    : QObject(parent)
    , m_watchedView(watchedView)
{
}

void ClinicFloatingPreviewHost::setPages(CapturePageWidget* capturePage, ExamPageWidget* examPage)
{
    m_capturePage = capturePage;
    m_examPage = examPage;
}

void ClinicFloatingPreviewHost::setFrameWidgets(QWidget* contentRow, QWidget* bottomStrip, QWidget* toolHost)
{
    m_contentRow = contentRow;
    m_bottomStrip = bottomStrip;
    m_toolHost = toolHost;
}

// The pointers are guarded, so a page destroyed meanwhile gives null. Every page other than the
// capture page is answered with the exam page's viewer.
QWidget* ClinicFloatingPreviewHost::presentationAnchorWidget() const
{
    if (m_currentPage == ClinicCapturePage)
        return m_capturePage ? m_capturePage->livePanelWidget() : nullptr;
    return m_examPage ? m_examPage->mediaViewerWidget() : nullptr;
}
