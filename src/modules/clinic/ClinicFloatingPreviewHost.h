#pragma once

#include "modules/clinic/ClinicRouteGuard.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

class CapturePageWidget;
class ExamPageWidget;

// Tells the patient education presentation over which widget of the
// current workspace page to lay its viewer: the capture page's live panel
// or the exam page's media viewer. It also records whether a presentation
// is shown. GUI thread only.
class ClinicFloatingPreviewHost : public QObject
{
    Q_OBJECT
public:
    explicit ClinicFloatingPreviewHost(QWidget* watchedView, QObject* parent = nullptr);

    void setPages(CapturePageWidget* capturePage, ExamPageWidget* examPage);
    void setFrameWidgets(QWidget* contentRow, QWidget* bottomStrip, QWidget* toolHost);
    void setCurrentPage(ClinicPage page) { m_currentPage = page; }
    ClinicPage currentPage() const { return m_currentPage; }
    void setPresentationActive(bool active) { m_presentationActive = active; }
    bool isPresentationActive() const { return m_presentationActive; }
    // Null when the page in question is missing.
    QWidget* presentationAnchorWidget() const;

signals:
    void geometryChanged();

private:
    QPointer<QWidget> m_watchedView;
    QPointer<QWidget> m_contentRow;
    QPointer<QWidget> m_bottomStrip;
    QPointer<QWidget> m_toolHost;
    QPointer<CapturePageWidget> m_capturePage;
    QPointer<ExamPageWidget> m_examPage;
    ClinicPage m_currentPage = ClinicCapturePage;
    bool m_presentationActive = false;
};
