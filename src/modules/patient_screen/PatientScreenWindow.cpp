/*
 * Drives the output on the patient's display: a stack of pages fed by snapshots, and a separate
 * window that confirms a display test. render() compares each snapshot with the last one and
 * either updates the views in place or drops to the waiting page, clears them and fills the new
 * page. Where the window sits is a separate matter: the watcher names the target screen, and
 * moveToTarget() follows it. Resize, state and screen events are gathered into one deferred
 * relayout, which corrects the geometry, the layouts and the hand-placed grade panel.
 */
#include "modules/patient_screen/PatientScreenWindow.h"

#include "exam_views/ExamCompareViewer.h"
#include "exam_views/ExamImageViewer.h"
#include "exam_views/ExamVideoViewer.h"
#include "imaging/EyelidGradePanel.h"
#include "imaging/RatioPixmapLabel.h"
#include "modules/capture/CaptureMediaDecoration.h"
#include "modules/patient_screen/PatientScreenDisplayWatcher.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Shared by both windows and called from their constructors, before the first show, because
// setWindowFlags() hides a widget that is already visible. Qt::Window makes it a top-level window
// even when it has a parent. The flag, the attribute and the focus policy together keep the
// examiner's window active when this one appears.
void makePatientScreenWindow(QWidget* window)
{
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setFocusPolicy(Qt::NoFocus);
    window->setProperty(kApplicationWindowRoleProperty, patientScreenWindowRole);
}

QLabel* centredLabel(const QString& text, const char* style, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QLatin1String(style));
    return label;
}

QVBoxLayout* flatLayout(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// Given null, QWindow falls back to the primary screen, so a hidden window does not stay bound to
// the patient's display. There is no handle until the native window has been created.
void releaseScreen(QWidget* window)
{
    if (QWindow* handle = window->windowHandle())
        handle->setScreen(nullptr);
}

}  // namespace

PatientScreenWindow::PatientScreenWindow(PatientScreenDisplayWatcher* watcher, QWidget* parent)
    : QWidget(parent)
    , m_watcher(watcher)
{
    makePatientScreenWindow(this);
    setStyleSheet(QStringLiteral("background-color: #000000;"));
    m_stack = new QStackedWidget(this);
    flatLayout(this)->addWidget(m_stack);

    // The pages are created without a parent; addWidget() on the stack below takes them over.
    auto* waiting = new QWidget;
    waiting->setStyleSheet(QStringLiteral("background-color: #000000;"));
    QVBoxLayout* column = flatLayout(waiting);
    column->addStretch();
    column->addWidget(centredLabel(
        tr("Tessara"), "color: #FFFFFF; font-size: 36px; font-weight: bold; background: transparent;", waiting));
    column->addWidget(centredLabel(tr("Patient Screen"), "color: #AAAAAA; font-size: 20px; background: transparent;",
                                   waiting));
    column->addWidget(centredLabel(tr("Please wait…"), "color: #666666; font-size: 16px; background: transparent;",
                                   waiting));
    column->addStretch();

    m_imagePage = new QWidget;
    m_imagePage->setStyleSheet(QStringLiteral("background-color: #000000;"));
    m_imageViewer = new ExamImageViewer(m_imagePage);
    m_imageViewer->setMirrorMode(true);
    m_imageViewer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    flatLayout(m_imagePage)->addWidget(m_imageViewer, 1);
    // The panel floats over the viewer and is in no layout, so placeGradePanel() has to position
    // it. The event filter on the page calls that on every resize.
    m_gradePanel = new EyelidGradePanel(m_imagePage);
    m_gradePanel->setReadOnly(true);
    m_gradePanel->setCollapsible(false);
    m_gradePanel->setCardsExpanded(true);
    m_gradePanel->setEnabled(false);
    m_gradePanel->hide();
    m_imagePage->installEventFilter(this);

    auto* videoPage = new QWidget;
    m_videoViewer = new ExamVideoViewer(videoPage);
    // Mouse input passes through the viewer, so the patient's side cannot operate the video by
    // pointer.
    m_videoViewer->setAttribute(Qt::WA_TransparentForMouseEvents);
    flatLayout(videoPage)->addWidget(m_videoViewer);

    auto* comparePage = new QWidget;
    m_compareViewer = new ExamCompareViewer(comparePage);
    m_compareViewer->setMirrorMode(true);
    flatLayout(comparePage)->addWidget(m_compareViewer);

    auto* educationPage = new QWidget;
    educationPage->setStyleSheet(QStringLiteral("background-color: #000000;"));
    m_educationLabel = new AspectRatioPixmapLabel(educationPage);
    m_educationLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_educationLabel->setScaledContents(false);
    m_educationLabel->setAlignment(Qt::AlignCenter);
    m_educationLabel->setMinimumSize(0, 0);
    m_educationLabel->setStyleSheet(QStringLiteral("background: transparent;"));
    flatLayout(educationPage)->addWidget(m_educationLabel);

    // The order must match the Page enum, since setPage() uses its values as stack indices:
    // waiting is 0, education is 4.
    m_stack->addWidget(waiting);
    m_stack->addWidget(m_imagePage);
    m_stack->addWidget(videoPage);
    m_stack->addWidget(comparePage);
    m_stack->addWidget(educationPage);

    // Must exist before setPage(), which detaches it and also uses the compare viewer and the
    // grade panel.
    m_decoration = new CaptureMediaDecoration(m_stack);
    setPage(WaitingPage);
    // The watcher may be null; the window then has no target, and showOnTarget() hides it.
    if (m_watcher)
        connect(m_watcher, &PatientScreenDisplayWatcher::targetScreenChanged, this, [this] { moveToTarget(); });
}

PatientScreenWindow::~PatientScreenWindow() = default;

int PatientScreenWindow::currentPage() const
{
    return m_stack->currentIndex();
}

// Hidden first, then cut off from its target, so the decoration keeps no callback into a viewer
// that is leaving the screen.
void PatientScreenWindow::detachDecoration()
{
    m_decoration->setShown(false);
    m_decoration->attachTarget(nullptr, {});
}

// Compare views are synced only while their page is current: sync goes off before the switch and
// on again after it. Since every call detaches the decoration, render() must attach it after
// setPage(), not before.
void PatientScreenWindow::setPage(int index)
{
    m_compareViewer->setSyncViews(false);
    detachDecoration();
    m_stack->setCurrentIndex(index);
    if (index == ComparePage)
        m_compareViewer->setSyncViews(true);
    if (index != ImagePage)
        m_gradePanel->hide();
}

// Sets only what differs. A needless setGeometry() could raise resize events, which schedule a
// relayout, which comes back here; the comparisons let that cycle settle. The screen is set before
// the geometry, which is in desktop coordinates and places the window on that screen.
void PatientScreenWindow::moveToTarget()
{
    QScreen* screen = m_watcher ? m_watcher->targetScreen() : nullptr;
    if (!screen)
        return;
    if (this->screen() != screen)
        setScreen(screen);
    if (geometry() != screen->geometry())
        setGeometry(screen->geometry());
}

void PatientScreenWindow::showOnTarget()
{
    QScreen* screen = m_watcher ? m_watcher->targetScreen() : nullptr;
    if (screen) {
        // Already shown as wanted, so repeated calls do not go through showFullScreen() again and
        // disturb the picture.
        if (m_shown && isVisible() && isFullScreen() && this->screen() == screen && geometry() == screen->geometry())
            return;
        m_shown = true;
        moveToTarget();
        showFullScreen();
        scheduleRelayout();
        return;
    }
    hideOutput();
}

// Takes the window off the display but keeps the page, the view contents and the last snapshot;
// clearContent() is what drops those.
void PatientScreenWindow::hideOutput()
{
    m_shown = false;
    detachDecoration();
    m_compareViewer->setSyncViews(false);
    hide();
    releaseScreen(this);
}

void PatientScreenWindow::clearViews()
{
    m_imageViewer->clear();
    m_videoViewer->clear();
    m_compareViewer->clear();
    m_educationLabel->setSourcePixmap(QPixmap());
}

void PatientScreenWindow::clearContent()
{
    // Forgetting the last snapshot makes the next render() build its page from scratch, even for
    // the same kind and epoch.
    m_last.reset();
    setPage(WaitingPage);
    clearViews();
}

// A scene is a kind together with an epoch. With Image in epoch 5 followed by Image in epoch 5,
// the viewer is updated in place; epoch 6 or a change to Video goes through the waiting page with
// cleared views. Idle is never updated in place: its views are cleared each time, and the page
// stays on waiting.
void PatientScreenWindow::render(const PresentationSnapshot& s)
{
    const bool sameScene = m_last && m_last->kind == s.kind && m_last->epoch == s.epoch;
    const bool inPlace = sameScene && s.kind != quint32(PresentationKind::Idle);
    const bool pageChange = !sameScene;
    if (!inPlace) {
        m_last.reset();
        if (pageChange)
            setPage(WaitingPage);
        clearViews();
    }
    switch (PresentationKind(s.kind)) {
    case PresentationKind::Education:
        // m_last is empty after a scene change, so the picture is set then; within a scene it is
        // converted again only when its id or revision changes.
        if (!m_last || m_last->educationId != s.educationId || m_last->educationRevision != s.educationRevision)
            m_educationLabel->setSourcePixmap(QPixmap::fromImage(s.educationImage));
        if (pageChange)
            setPage(EducationPage);
        break;
    case PresentationKind::Compare:
        // The views are filled while the waiting page still covers them, and the page is switched
        // afterwards, so the patient does not see an empty grid.
        m_compareViewer->applyPresentation(toComparePresentation(s));
        if (pageChange)
            setPage(ComparePage);
        break;
    case PresentationKind::Image:
    case PresentationKind::Video: {
        // Needs a non-empty list; PresentationSnapshot::isValid() demands exactly one item for
        // these two kinds.
        const PresentationItem& item = s.items.first();
        const bool sameMedia = m_last && !m_last->items.isEmpty() && m_last->items.first().key == item.key
            && m_last->items.first().revision == item.revision;
        const bool video = PresentationKind(s.kind) == PresentationKind::Video;
        if (video) {
            // Another video, or a new revision of the same one, is loaded with the decoration
            // detached, so the old overlay is not drawn on the new media.
            if (!sameMedia)
                m_decoration->attachTarget(nullptr, {});
            m_videoViewer->applyPresentationState(toMediaPresentationState(item));
        } else {
            m_imageViewer->applyPresentationState(toMediaPresentationState(item));
        }
        if (pageChange)
            setPage(video ? VideoPage : ImagePage);
        if (video) {
            // Attached on each video render, and after setPage(), which would undo it. The lambda
            // captures the viewer alone, not the window.
            ExamVideoViewer* viewer = m_videoViewer;
            m_decoration->attachTarget(viewer,
                                       [viewer](const QImage& picture) { return viewer->setPreviewOverlay(picture); });
        }
        m_decoration->setOculus(item.eye);
        m_decoration->setEyelid(item.eyelid);
        // State 2 is the one for which validItem() demands an image or a media path, so the
        // decoration does not show without media.
        m_decoration->setShown(item.state == 2);
        m_gradePanel->setEyelid(item.eyelid);
        if (!video && item.gradePanelVisible) {
            m_gradePanel->setReadOnly(true);
            m_gradePanel->setCollapsible(false);
            m_gradePanel->setCardsExpanded(true);
            m_gradePanel->setSelectedGrade(item.grade);
            m_gradePanel->setEnabled(false);
            // Shown before it is placed, because placeGradePanel() returns early for a hidden
            // panel; raised last so that it lies above the viewer.
            m_gradePanel->show();
            placeGradePanel();
            m_gradePanel->raise();
        } else {
            m_gradePanel->hide();
        }
        break;
    }
    default:
        break;
    }
    // Stored last, since the comparisons above need the previous snapshot.
    m_last = s;
}

// Puts the panel at the bottom of the page with a margin of 12 on the left, right and bottom. On a
// page of 800 by 600 with a preferred height of 180, it gets x 12, y 408, width 776 and height
// 180. On a page 100 high the room is 76, so the height is cut to 76. Pages under 25 wide or high
// leave no room, and the panel is not moved.
void PatientScreenWindow::placeGradePanel()
{
    if (!m_gradePanel || !m_gradePanel->isVisibleTo(m_imagePage) || m_imagePage->width() < 25)
        return;
    const int pageHeight = m_imagePage->height();
    const int room = pageHeight < 25 ? 0 : pageHeight - 24;
    const int height = qMin(qMax(m_gradePanel->minimumHeight(), m_gradePanel->sizeHint().height()), room);
    if (height <= 0)
        return;
    // The panel's own fixed height gives way on a short page.
    if (m_gradePanel->minimumHeight() > height)
        m_gradePanel->setMinimumHeight(height);
    m_gradePanel->setGeometry(12, pageHeight - height - 12, m_imagePage->width() - 24, height);
}

// Several events in one go lead to a single relayout on the next pass of the event loop. With this
// window as the timer's context, the call is dropped if the window is destroyed first.
void PatientScreenWindow::scheduleRelayout()
{
    if (m_relayoutPending)
        return;
    m_relayoutPending = true;
    QTimer::singleShot(0, this, &PatientScreenWindow::relayout);
}

void PatientScreenWindow::relayout()
{
    // Cleared first, so that a resize caused by moveToTarget() below can schedule a further pass.
    m_relayoutPending = false;
    ++m_relayoutCount;
    if (!isVisible())
        return;
    if (m_shown)
        moveToTarget();
    // From the outside in: window, stack, current page. Each layout needs the size its parent has
    // just been given.
    for (QWidget* widget : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_stack), m_stack->currentWidget()}) {
        if (widget && widget->layout()) {
            widget->layout()->invalidate();
            widget->layout()->activate();
        }
    }
    placeGradePanel();
}

bool PatientScreenWindow::event(QEvent* event)
{
    // The base class handles the event first; the relayout only follows up and does not change the
    // result.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange
        || event->type() == QEvent::ScreenChangeInternal)
        scheduleRelayout();
    return handled;
}

bool PatientScreenWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Returning the base result leaves the event to the page, which still has to resize its own
    // layout.
    if (watched == m_imagePage && event->type() == QEvent::Resize)
        placeGradePanel();
    return QWidget::eventFilter(watched, event);
}

void PatientScreenWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    moveToTarget();
    placeGradePanel();
    scheduleRelayout();
}

PatientScreenTestWindow::PatientScreenTestWindow(QWidget* parent)
    : QWidget(parent)
{
    makePatientScreenWindow(this);
    setStyleSheet(QStringLiteral("background-color: #0B1724;"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(48, 48, 48, 48);
    layout->setSpacing(12);
    layout->addStretch();
    auto* logo = new QLabel(this);
    logo->setAlignment(Qt::AlignCenter);
    logo->setPixmap(QPixmap(QStringLiteral(":/images/icon_main_logo.png"))
                        .scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    layout->addWidget(logo, 0, Qt::AlignCenter);
    layout->addWidget(centredLabel(tr("Patient Screen"),
                                   "color: #FFFFFF; font-size: 34px; font-weight: 600; background: transparent;", this));
    layout->addWidget(centredLabel(tr("Test Successful"),
                                   "color: #4ED79A; font-size: 24px; font-weight: 600; background: transparent;", this));
    QLabel* ready = centredLabel(tr("This monitor is ready for patient presentation."),
                                 "color: #D5DEE8; font-size: 18px; background: transparent;", this);
    ready->setWordWrap(true);
    layout->addWidget(ready);
    layout->addStretch();
}

// Does nothing without a screen. The window holds no timer, so the caller ends the test through
// hideTest().
void PatientScreenTestWindow::showOn(QScreen* screen)
{
    if (!screen)
        return;
    setScreen(screen);
    setGeometry(screen->geometry());
    showFullScreen();
    raise();
}

void PatientScreenTestWindow::hideTest()
{
    hide();
    releaseScreen(this);
}
