#pragma once

#include "app/WindowActivation.h"
#include "modules/patient_screen/PresentationSnapshot.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class AspectRatioPixmapLabel;
class CaptureMediaDecoration;
class EyelidGradePanel;
class ExamCompareViewer;
class ExamImageViewer;
class ExamVideoViewer;
class PatientScreenDisplayWatcher;
class QScreen;
class QStackedWidget;

// The role of the patient screen windows (kApplicationWindowRoleProperty):
// the shell never activates them nor takes them for the main window.
inline constexpr int patientScreenWindowRole = 3;

// The frameless full-screen window on the patient's display: a waiting
// page, or a mirror of what the examiner presents (a still, a video, the
// compare grid, an education page). It never takes the focus.
class PatientScreenWindow : public QWidget
{
    Q_OBJECT
public:
    enum Page { WaitingPage = 0, ImagePage = 1, VideoPage = 2, ComparePage = 3, EducationPage = 4 };

    explicit PatientScreenWindow(PatientScreenDisplayWatcher* watcher, QWidget* parent = nullptr);
    ~PatientScreenWindow() override;

    void showOnTarget();
    void hideOutput();
    void clearContent();
    void render(const PresentationSnapshot& snapshot);

    int currentPage() const;
    ExamImageViewer* imageViewer() const { return m_imageViewer; }
    ExamVideoViewer* videoViewer() const { return m_videoViewer; }
    ExamCompareViewer* compareViewer() const { return m_compareViewer; }
    EyelidGradePanel* gradePanel() const { return m_gradePanel; }
    AspectRatioPixmapLabel* educationLabel() const { return m_educationLabel; }
    QWidget* imagePage() const { return m_imagePage; }
    bool hasLastSnapshot() const { return m_last.has_value(); }
    int relayoutCount() const { return m_relayoutCount; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setPage(int index);
    void moveToTarget();
    void placeGradePanel();
    void scheduleRelayout();
    void relayout();
    void detachDecoration();
    void clearViews();

    QPointer<PatientScreenDisplayWatcher> m_watcher;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_imagePage = nullptr;
    ExamImageViewer* m_imageViewer = nullptr;
    EyelidGradePanel* m_gradePanel = nullptr;
    ExamVideoViewer* m_videoViewer = nullptr;
    ExamCompareViewer* m_compareViewer = nullptr;
    AspectRatioPixmapLabel* m_educationLabel = nullptr;
    CaptureMediaDecoration* m_decoration = nullptr;
    std::optional<PresentationSnapshot> m_last;
    bool m_shown = false;
    bool m_relayoutPending = false;
    int m_relayoutCount = 0;
};

// Confirms for a few seconds that a chosen display works.
class PatientScreenTestWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PatientScreenTestWindow(QWidget* parent = nullptr);

    void showOn(QScreen* screen);
    void hideTest();
};
