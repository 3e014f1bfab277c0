/*
 * Builds four stacked pages and switches between them so that one kind of media shows at a time.
 * showMediaItem, showEmpty and showCompare run their switch through transition, which turns the
 * label decorations off first and lets updateDecoration turn on the ones that fit the page that
 * ended up on top. The grade panel floats over the image page outside its layout, so
 * positionGradePanel places it by hand when that page resizes or the panel changes shape. Grades
 * picked in the panel reach the image viewer first and then leave as a signal.
 */
#include "exam_views/ExamMediaViewer.h"

#include "exam_views/ExamCompareViewer.h"
#include "exam_views/ExamImageViewer.h"
#include "exam_views/ExamVideoViewer.h"
#include "exam_views/ExamViewerServices.h"
#include "imaging/EyelidGradePanel.h"

#include <QEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QVBoxLayout* flatLayout(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

}  // namespace

ExamMediaViewer::ExamMediaViewer(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);
    setStyleSheet(QStringLiteral("background-color: #000000;"));

    m_emptyPage = new QWidget;
    m_emptyPage->setStyleSheet(QStringLiteral("background-color: #000000;"));
    m_emptyLabel = new QLabel(tr("No images available"), m_emptyPage);
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setStyleSheet(QStringLiteral("color: #FFFFFF; font-size: 18px;"));
    flatLayout(m_emptyPage)->addWidget(m_emptyLabel);

    m_imagePage = new QWidget;
    m_imagePage->setStyleSheet(QStringLiteral("background-color: #000000;"));
    QVBoxLayout* imageLayout = flatLayout(m_imagePage);
    imageLayout->setSpacing(0);
    m_imageViewer = new ExamImageViewer(m_imagePage);
    imageLayout->addWidget(m_imageViewer, 1);
    m_gradePanel = new EyelidGradePanel(m_imagePage);
    m_gradePanel->hide();
    m_imagePage->installEventFilter(this);
    m_imageViewer->keepOverlaysAbove(m_gradePanel);
    // The image viewer takes the grade before the signal goes out, so listeners run with the still
    // already updated.
    connect(m_gradePanel, &EyelidGradePanel::gradeSelected, this, [this](int grade) {
        m_imageViewer->setGrade(grade);
        emit gradeSelected(grade);
    });
    connect(m_gradePanel, &EyelidGradePanel::saveAnalysisRequested, this, &ExamMediaViewer::saveAnalysisRequested);
    connect(m_gradePanel, &EyelidGradePanel::cardsExpandedChanged, this, [this] { positionGradePanel(); });

    m_videoPage = new QWidget;
    m_videoViewer = new ExamVideoViewer(m_videoPage);
    flatLayout(m_videoPage)->addWidget(m_videoViewer);

    m_comparePage = new QWidget;
    m_compareViewer = new ExamCompareViewer(m_comparePage);
    flatLayout(m_comparePage)->addWidget(m_compareViewer);

    // The order must match the Page enum, because currentPage returns the bare stack index.
    m_stack->addWidget(m_emptyPage);
    m_stack->addWidget(m_imagePage);
    m_stack->addWidget(m_videoPage);
    m_stack->addWidget(m_comparePage);

    // Must exist before showEmpty, which reaches it through transition and updateDecoration.
    m_decoration = ExamViewerServices::createDecoration(m_stack);
    m_decoration->setActive(false);
    showEmpty();
}

// Clears the viewers while the pages and the decoration still exist; after this body m_decoration
// is destroyed first, and QWidget deletes the child pages later.
ExamMediaViewer::~ExamMediaViewer()
{
    showEmpty();
}

int ExamMediaViewer::currentPage() const
{
    return m_stack->currentIndex();
}

// Runs a page switch with the decorations held off. The previous flag is restored rather than set
// to false, so a transition nested in another one does not turn the decorations back on before the
// outer switch is done.
template <typename Switch>
void ExamMediaViewer::transition(Switch&& change)
{
    const bool before = m_transitioning;
    m_transitioning = true;
    updateDecoration();
    change();
    m_transitioning = before;
    updateDecoration();
}

// An item without an id counts as no item and shows the empty page.
void ExamMediaViewer::showMediaItem(const CommonExamListMediaItem& item)
{
    if (item.itemId.isEmpty()) {
        showEmpty();
        return;
    }
    transition([&] {
        if (item.isVideo) {
            m_gradePanel->hide();
            m_imageViewer->clear();
            m_compareViewer->clear();
            m_stack->setCurrentWidget(m_videoPage);
            m_videoViewer->showMediaItem(item);
        } else {
            // The grade panel is left as it is here; only the switches away from stills hide it.
            m_videoViewer->clear();
            m_compareViewer->clear();
            m_stack->setCurrentWidget(m_imagePage);
            m_imageViewer->showMediaItem(item);
        }
        // Set inside the transition, so the new labels are in place before the decoration becomes
        // active again.
        m_decoration->setOculus(item.oculus);
        m_decoration->setEyelid(item.eyelid);
    });
}

void ExamMediaViewer::showEmpty()
{
    transition([&] {
        m_gradePanel->hide();
        m_imageViewer->clear();
        m_compareViewer->clear();
        m_videoViewer->clear();
        m_stack->setCurrentWidget(m_emptyPage);
        m_decoration->setOculus(QString());
        m_decoration->setEyelid(QString());
    });
}

void ExamMediaViewer::showCompare(const QList<CommonExamListMediaItem>& items, ExamCompareLayoutMode mode)
{
    transition([&] {
        m_gradePanel->hide();
        m_imageViewer->clear();
        m_videoViewer->clear();
        m_compareViewer->setLayoutMode(mode);
        m_compareViewer->setMediaItems(items);
        m_stack->setCurrentWidget(m_comparePage);
        m_decoration->refreshGeometry();
        if (m_gradePanel->isVisible())
            m_gradePanel->raise();
    });
}

// On the compare page the labels belong to the active cell, and the shared decoration and the
// grade panel stay untouched. On the other pages the grade panel also follows the eyelid.
void ExamMediaViewer::setDecorationLabels(const QString& oculus, const QString& eyelid)
{
    if (m_stack->currentWidget() == m_comparePage) {
        m_compareViewer->setActiveCellLabels(oculus, eyelid);
        return;
    }
    m_decoration->setOculus(oculus);
    m_decoration->setEyelid(eyelid);
    m_gradePanel->setEyelid(eyelid);
    updateDecoration();
}

// Hides the pages without clearing them: the current page and its media stay loaded, and
// uncovering brings back the decoration that fits that page.
void ExamMediaViewer::setCovered(bool covered)
{
    m_covered = covered;
    updateDecoration();
    m_stack->setVisible(!covered);
    m_decoration->setSuppressed(covered);
}

// Derives the decoration state from the visible page and the two flags, so it can be called at any
// time. The compare grid draws its own labels, which is why the shared decoration is active on the
// image and video pages only. On the video page the labels picture goes to the player through
// setPreviewOverlay; elsewhere that target is taken away.
void ExamMediaViewer::updateDecoration()
{
    const bool active = !m_transitioning && !m_covered;
    QWidget* page = m_stack->currentWidget();
    if (page == m_videoPage) {
        ExamVideoViewer* video = m_videoViewer;
        m_decoration->setVideoTarget(video, [video](const QImage& picture) { return video->setPreviewOverlay(picture); });
    } else {
        m_decoration->setVideoTarget(nullptr, {});
    }
    m_compareViewer->setDecorationsVisible(active && page == m_comparePage);
    if (!active) {
        m_decoration->setActive(false);
        return;
    }
    m_decoration->setActive(page == m_imagePage || page == m_videoPage);
}

// Keeps a 12 px margin on each side of the image page and anchors the panel to the bottom. A page
// too small to leave at least one pixel keeps the old geometry.
void ExamMediaViewer::positionGradePanel()
{
    if (!m_gradePanel)
        return;
    const int w = m_imagePage->width();
    const int h = m_imagePage->height();
    const int availableWidth = qMax(0, w - 24);
    const int availableHeight = qMax(0, h - 24);
    const QSize hint = m_gradePanel->sizeHint();
    if (m_gradePanel->isCollapsed()) {
        const int width = qMin(hint.width(), availableWidth);
        const int height = qMin(hint.height(), availableHeight);
        if (width < 1 || height < 1)
            return;
        // The collapsed panel sits at the height of the middle of a 132 px band, where the
        // expanded panel would be. On a page 600 high, y is 600 - 12 - 132 + 46 = 502, so a 40 px
        // strip is centred in the band from 456 to 588.
        const int expanded = qMin(availableHeight, 132);
        const int collapsed = qMin(availableHeight, 40);
        placeGradePanel(QRect(12, h - 12 - expanded + (expanded - collapsed) / 2, width, height));
        return;
    }
    const int width = availableWidth;
    // Expanded, the panel takes the full width and the larger of its hint and minimum height. With
    // 132 px on an 800 x 600 page it lands at 12, 456 with a size of 776 x 132.
    const int height = qMin(qMax(hint.height(), m_gradePanel->minimumHeight()), availableHeight);
    if (width < 1 || height < 1)
        return;
    placeGradePanel(QRect(12, h - 12 - height, width, height));
}

void ExamMediaViewer::placeGradePanel(const QRect& geometry)
{
    // The panel keeps its own fixed height; on a page too short for it the
    // placement wins, so its lower bound gives way.
    const QSize minimum = m_gradePanel->minimumSize();
    // QWidget::setGeometry does not go below the minimum size. With a minimum height of 132 and
    // only 76 available, the minimum drops to 76 first.
    if (minimum.width() > geometry.width() || minimum.height() > geometry.height())
        m_gradePanel->setMinimumSize(qMin(minimum.width(), geometry.width()), qMin(minimum.height(), geometry.height()));
    m_gradePanel->setGeometry(geometry);
}

void ExamMediaViewer::setGrade(int grade)
{
    m_gradePanel->setSelectedGrade(grade);
    m_imageViewer->setGrade(grade);
}

// A request to show the panel while another page is visible hides it and is not remembered, so it
// has to be repeated once the image page is up.
void ExamMediaViewer::setGradePanelVisible(bool visible)
{
    if (visible && m_stack->currentWidget() == m_imagePage) {
        positionGradePanel();
        m_gradePanel->show();
        m_gradePanel->raise();
    } else {
        m_gradePanel->hide();
    }
}

void ExamMediaViewer::setGradePanelEnabled(bool enabled)
{
    m_gradePanel->setEnabled(enabled);
}

// Only a read-only panel can be collapsed. Either change can alter its size, so a visible panel is
// placed again; a hidden one is placed when setGradePanelVisible shows it.
void ExamMediaViewer::setGradePanelReadOnly(bool readOnly)
{
    m_gradePanel->setReadOnly(readOnly);
    m_gradePanel->setCollapsible(readOnly);
    if (m_gradePanel->isVisible())
        positionGradePanel();
}

void ExamMediaViewer::setGradeCardsExpanded(bool expanded)
{
    m_gradePanel->setCardsExpanded(expanded);
    if (m_gradePanel->isVisible())
        positionGradePanel();
}

void ExamMediaViewer::setGradeSaveAllowed(bool allowed)
{
    m_gradePanel->setSaveAllowed(allowed);
}

void ExamMediaViewer::setGradeStatusText(const QString& text)
{
    m_gradePanel->setStatusText(text);
}

bool ExamMediaViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_imagePage && event->type() == QEvent::Resize)
        positionGradePanel();
    return QWidget::eventFilter(watched, event);
}

void ExamMediaViewer::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_emptyLabel->setText(tr("No images available"));
}

void ExamMediaViewer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_decoration->refreshGeometry();
    if (m_gradePanel->isVisible())
        m_gradePanel->raise();
}
