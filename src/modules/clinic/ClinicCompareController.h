#pragma once

#include "exam_views/CommonExamListRecords.h"
#include "exam_views/ExamCompareLayoutMode.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class CapturePageWidget;
class ClinicMediaToolHost;
class ClinicRouteGuard;
class ExamMediaSession;
class ExamPageWidget;
struct ClinicNavSyncInput;

// Runs the side-by-side compare mode of the workspace: decides whether
// enough media are checked in the list of the current page, hands them to the
// capture page or the exam media session, keeps the tool bar's compare
// buttons in step and runs the workspace sync after every change. All
// collaborators are optional. GUI thread only.
class ClinicCompareController : public QObject
{
    Q_OBJECT
public:
    ClinicCompareController(ClinicRouteGuard* routeGuard, CapturePageWidget* capturePage, ExamPageWidget* examPage,
                            ExamMediaSession* mediaSession, ClinicMediaToolHost* toolHost,
                            QObject* parent = nullptr);

    void setSyncCallback(std::function<void()> callback);
    void attach();
    void exitOnMediaActivated();
    void fillNavSyncInput(ClinicNavSyncInput& input) const;

    bool isActive() const { return m_active; }
    bool isEntered() const { return m_entered; }
    bool activeItemIsImage() const { return m_activeItemIsImage; }
    bool activeItemIsVideo() const { return m_activeItemIsVideo; }
    ExamCompareLayoutMode layout() const { return m_layout; }

    // The checked media of the current page, cut to the layout's cells.
    QList<CommonExamListMediaItem> compareCandidates(ExamCompareLayoutMode layout) const;

signals:
    void compareModeEntered(const QList<CommonExamListMediaItem>& items, ExamCompareLayoutMode layout);
    void compareModeExited();
    void compareSyncChanged(bool on);

public slots:
    void enterCompareMode(ExamCompareLayoutMode layout);
    void exitCompareMode();

private:
    bool onCapturePage() const;
    void clearFlags();
    void runSync();
    void onCompareToolsToggled(bool on);
    void onCompareLayoutRequested(ExamCompareLayoutMode layout);
    void onCompareSyncToggled(bool on);
    void onActiveMediaChanged(const CommonExamListMediaItem& item);
    void collapseToActiveItem();
    void showMediaInList(const QString& mediaId);
    void applyDrawingToolOnCapturePage();

    QPointer<ClinicRouteGuard> m_routeGuard;
    QPointer<CapturePageWidget> m_capturePage;
    QPointer<ExamPageWidget> m_examPage;
    QPointer<ExamMediaSession> m_mediaSession;
    bool m_enteringSession = false;
    QPointer<ClinicMediaToolHost> m_toolHost;
    std::function<void()> m_syncCallback;
    bool m_active = false;
    bool m_entered = false;
    bool m_activeItemIsImage = false;
    bool m_activeItemIsVideo = false;
    ExamCompareLayoutMode m_layout = OneByOne;
};
