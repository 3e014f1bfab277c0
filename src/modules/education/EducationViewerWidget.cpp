/*
 * Shows one of three things in a single layout: a page label, a photo page widget or a video.
 * Documents and image lists become a page sequence in rebuildPages; goToPage then picks a
 * position, shows what the cache holds and has scheduleRenders start pool jobs, whose images
 * return through onPageRendered. The cache and the pending set are keyed by position in the
 * sequence, so cancelRenders has to empty both whenever the sequence or the render size changes.
 * While busy is set or a video is showing, paging and rendering stand still.
 */
#include "modules/education/EducationViewerWidget.h"

#include "imaging/RatioPixmapLabel.h"
#include "modules/education/EducationCoverPage.h"
#include "modules/education/EducationPdfDocument.h"

#include <QAudioOutput>
#include <QFutureWatcher>
#include <QKeyEvent>
#include <QLabel>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

// Rounds up to a whole pixel, limits the value and then steps it up to a multiple of step. With
// 1920, 3840 and 256, a width of 2000.4 becomes 2001 and then 2048. The limits are returned
// untouched, since 1920 is not a multiple of 256 and would otherwise become 2048.
int quantise(double pixels, int low, int high, int step)
{
    int value = std::clamp(int(std::ceil(pixels)), low, high);
    if (value != low && value != high)
        value = std::min(high, (value + step - 1) / step * step);
    return value;
}

}  // namespace

EducationViewerWidget::EducationViewerWidget(QWidget* parent)
    : QWidget(parent), cancelFlag(std::make_shared<std::atomic_bool>(false))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("EducationViewerWidget"));
    resize(960, 640);
    setStyleSheet(QStringLiteral("#EducationViewerWidget{\n\tbackground: #000000;\n}"));
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::StrongFocus);

    rootLayout = new QVBoxLayout(this);
    rootLayout->setObjectName(QStringLiteral("rootLayout"));
    rootLayout->setSpacing(0);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    pageLabel = new AspectRatioPixmapLabel(this);
    pageLabel->setObjectName(QStringLiteral("pageLabel"));
    pageLabel->setScaledContents(false);
    pageLabel->setAlignment(Qt::AlignCenter);
    pageLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    pageLabel->setMinimumSize(400, 240);
    pageLabel->setStyleSheet(QStringLiteral("background: transparent;\nborder: none;"));
    rootLayout->addWidget(pageLabel);

    videoWidget = new QVideoWidget(this);
    videoWidget->hide();
    rootLayout->addWidget(videoWidget);
    photoPageWidget = new EducationPhotoPageWidget(this);
    photoPageWidget->hide();
    rootLayout->addWidget(photoPageWidget);
    statusLabel = new QLabel(this);
    statusLabel->setAlignment(Qt::AlignCenter);
    statusLabel->setStyleSheet(QStringLiteral("color: white; background: transparent; border: none;"));
    statusLabel->hide();
    rootLayout->addWidget(statusLabel);

    resizeTimer = new QTimer(this);
    resizeTimer->setSingleShot(true);
    resizeTimer->setInterval(120);
    connect(resizeTimer, &QTimer::timeout, this, &EducationViewerWidget::onResizeSettled);
    renderSize = computeRenderSize();
}

EducationViewerWidget::~EducationViewerWidget()
{
    cancelRenders();
    stopVideo();
}

QList<int> EducationViewerWidget::cachedPages() const
{
    QList<int> keys = pageCache.keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Asks for the explicit hidden state, because isVisible would also be false while the viewer
// itself is not on screen.
bool EducationViewerWidget::isShowingVideo() const { return !videoWidget->isHidden(); }

void EducationViewerWidget::showDocument(const EducationPreparedDocument& document)
{
    stopVideo();
    // Compared before content is overwritten. Equal bytes mean the same deck, perhaps with other
    // photos or names, so the reader stays on the corresponding page.
    const bool keepPage = document.content == content;
    content = document.content;
    pageCount = document.pageCount;
    coverOnFirstPage = document.includePhotos;
    photoPagesEnabled = document.includePhotos;
    logo = document.logo;
    patientName = document.patientName;
    examDate = document.examDate;
    photoPages = document.photoPages;
    images.clear();
    rebuildPages(keepPage);
}

void EducationViewerWidget::showImages(const QList<QImage>& list)
{
    stopVideo();
    images = list;
    content.clear();
    pageCount = int(list.size());
    coverOnFirstPage = false;
    photoPagesEnabled = false;
    logo = QImage();
    patientName.clear();
    examDate.clear();
    photoPages.clear();
    rebuildPages(false);
}

void EducationViewerWidget::showVideo(QIODevice* device, const QString& fileName)
{
    // Releases the previous video and leaves busy set, so no page render can start behind the new
    // one.
    clear();
    // The viewer takes ownership of the device; stopVideo closes and deletes it.
    if (device && device->parent() != this)
        device->setParent(this);
    videoDevice = device;
    pageLabel->hide();
    photoPageWidget->hide();
    videoWidget->show();
    if (!player) {
        player = new QMediaPlayer(this);
        audioOutput = new QAudioOutput(this);
        player->setAudioOutput(audioOutput);
        player->setVideoOutput(videoWidget);
    }
    const QUrl url(QStringLiteral("file:%1").arg(fileName.isEmpty() ? QStringLiteral("video.mp4") : fileName));
    player->setSourceDevice(device, url);
    player->play();
}

// Content, sequence and position are kept, so a following showDocument with the same content can
// return to the page that was open.
void EducationViewerWidget::showPreparing()
{
    cancelRenders();
    busy = true;
    showPageImage(QImage());
}

void EducationViewerWidget::clear()
{
    cancelRenders();
    busy = true;
    stopVideo();
    images.clear();
    content.clear();
    photoPages.clear();
    logo = QImage();
    patientName.clear();
    examDate.clear();
    pages.clear();
    pageCount = 0;
    showPageImage(QImage());
    pageLabel->clear();
    // showPageImage has just turned on the preparing text, which an empty viewer must not show.
    statusLabel->hide();
}

void EducationViewerWidget::rebuildPages(bool keepPage)
{
    const EducationPageSequence newPages =
        buildEducationPageSequence(pageCount, int(photoPages.size()), photoPagesEnabled);
    // Needs the old sequence together with the old position, so it has to run before pages is
    // replaced.
    const int target = keepPage ? mapEducationPagePosition(pages, currentPage, newPages) : 0;
    pages = newPages;
    renderSize = computeRenderSize();
    cancelRenders();
    busy = false;
    // goToPage returns early while the video widget counts as shown, so it is hidden first.
    videoWidget->hide();
    goToPage(target);
}

void EducationViewerWidget::goToPage(int index)
{
    if (busy || isShowingVideo())
        return;
    if (pages.isEmpty()) {
        showPageImage(QImage());
        return;
    }
    currentPage = std::clamp(index, 0, int(pages.size()) - 1);
    // Keeps the current page and its direct neighbours: at position 5 these are 4, 5 and 6.
    for (auto it = pageCache.begin(); it != pageCache.end();) {
        if (std::abs(it.key() - currentPage) > 1)
            it = pageCache.erase(it);
        else
            ++it;
    }
    const EducationPageRef ref = pages.at(currentPage);
    // Pages of an image list need no rendering and go straight into the cache. A cover is left to
    // the pool because it still has to be composed.
    if (!ref.isPhotoPage() && content.isEmpty() && !(coverOnFirstPage && ref.templatePage == 0))
        pageCache.insert(currentPage, images.value(ref.templatePage));
    // A page not yet cached gives a null image, which shows the preparing text until its render
    // arrives.
    showPageImage(pageCache.value(currentPage));
    scheduleRenders();
}

void EducationViewerWidget::scheduleRenders()
{
    if (busy || isShowingVideo())
        return;
    // The visible page comes first, then the next, then the previous, with at most two jobs
    // pending. At position 3 with an empty cache, 3 and 4 start, and 2 follows when onPageRendered
    // calls here again.
    for (const int index : {currentPage, currentPage + 1, currentPage - 1}) {
        if (pendingPages.size() >= 2)
            break;
        if (index < 0 || index >= pages.size() || pageCache.contains(index) || pendingPages.contains(index))
            continue;
        EducationPageRenderJob job;
        job.page = pages.at(index);
        if (job.page.isPhotoPage())
            job.group = photoPages.value(job.page.photoPage);
        else if (content.isEmpty())
            job.image = images.value(job.page.templatePage);
        job.composeCover = coverOnFirstPage && job.page.templatePage == 0;
        job.logo = logo;
        job.patientName = patientName;
        job.examDate = examDate;
        job.captions = educationPhotoPageCaptions();
        job.content = content;
        job.renderSize = renderSize;
        job.cancelFlag = cancelFlag;

        auto* watcher = new QFutureWatcher<QImage>(this);
        // Marked before the job starts, so that a further call does not render the same page
        // twice.
        pendingPages.insert(index);
        const quint64 renderGeneration = generation;
        connect(watcher, &QFutureWatcher<QImage>::finished, this,
                [this, watcher, renderGeneration, index] { onPageRendered(watcher, renderGeneration, index); });
        watcher->setFuture(QtConcurrent::run(educationThreadPool(), &EducationViewerWidget::renderPage, job));
    }
}

QImage EducationViewerWidget::renderPage(const EducationPageRenderJob& job)
{
    // A cancelled job returns a null image. cancelRenders sets the flag and raises the generation
    // together, so that null is dropped and not taken for a failure.
    const auto cancelled = [&job] { return job.cancelFlag && job.cancelFlag->load(); };
    if (cancelled())
        return QImage();
    QImage result = job.image;
    if (!job.content.isEmpty()) {
        EducationPdfDocument* document = educationPdfDocumentForThread(job.content);
        if (!document || cancelled())
            return QImage();
        if (job.page.isPhotoPage()) {
            const QImage background =
                document->renderPage(photoPageTemplateIndex(job.group.kind), job.renderSize);
            return renderEducationPhotoPage(job.group, job.captions, job.renderSize, job.cancelFlag, background);
        }
        result = document->renderPage(job.page.templatePage, job.renderSize);
    }
    if (cancelled())
        return QImage();
    if (job.composeCover)
        return EducationCoverPage::compose(result, job.logo, job.patientName, job.examDate);
    return result;
}

void EducationViewerWidget::onPageRendered(QFutureWatcher<QImage>* watcher, quint64 renderGeneration, int index)
{
    const QImage image = watcher->future().resultCount() > 0 ? watcher->result() : QImage();
    watcher->deleteLater();
    // Checked before pendingPages is touched: the same index may already belong to a newer job,
    // whose mark must stay.
    if (renderGeneration != generation)
        return;
    pendingPages.remove(index);
    // The reader has moved on. The image is dropped, but the freed slot is used for pages near the
    // current one.
    if (std::abs(index - currentPage) > 1) {
        scheduleRenders();
        return;
    }
    // With a current generation, a null image is a real failure. Setting busy stops further paging
    // until new content is shown.
    if (image.isNull()) {
        cancelRenders();
        busy = true;
        showPageImage(QImage());
        emit failed(tr("Unable to display the selected content. Please open Patient Education again."));
        return;
    }
    pageCache.insert(index, image);
    if (index == currentPage)
        showPageImage(image);
    scheduleRenders();
}

void EducationViewerWidget::cancelRenders()
{
    ++generation;
    cancelFlag->exchange(true);
    // Running jobs keep the old flag, now true, through their own pointer. Jobs started later need
    // one that is still false.
    cancelFlag = std::make_shared<std::atomic_bool>(false);
    pendingPages.clear();
    pageCache.clear();
}

void EducationViewerWidget::showPageImage(const QImage& image)
{
    // The position decides which widget shows the image, so currentPage must be up to date before
    // this is called.
    const bool onPhotoPage = !image.isNull() && currentPage >= 0 && currentPage < pages.size()
                             && pages.at(currentPage).isPhotoPage();
    photoPageWidget->setImage(onPhotoPage ? image : QImage());
    photoPageWidget->setVisible(onPhotoPage);
    pageLabel->setVisible(!image.isNull() && !onPhotoPage);
    pageLabel->setSourcePixmap(onPhotoPage || image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    pageLabel->updateScaledPixmap();
    statusLabel->setText(tr("Preparing Patient Education..."));
    statusLabel->setVisible(image.isNull());
    emit pageChanged(image);
}

QSize EducationViewerWidget::computeRenderSize(const QSize& contentsSize, qreal devicePixelRatio)
{
    if (contentsSize.isEmpty())
        return QSize(1920, 1080);
    // A contents area of 1400 x 800 at a ratio of 1.5 needs 2100 x 1200 pixels and is rendered at
    // 2304 x 1296.
    const double ratio = std::max<double>(1.0, devicePixelRatio);
    return QSize(quantise(contentsSize.width() * ratio, 1920, 3840, 256),
                 quantise(contentsSize.height() * ratio, 1080, 2160, 144));
}

QSize EducationViewerWidget::computeRenderSize() const
{
    return computeRenderSize(contentsRect().size(), devicePixelRatioF());
}

void EducationViewerWidget::noteSizeChange()
{
    // Each call restarts the timer, so a drag leads to one render after it settles. Changes that
    // stay within the same size step start nothing.
    if (computeRenderSize() != renderSize)
        resizeTimer->start();
}

void EducationViewerWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    noteSizeChange();
}

bool EducationViewerWidget::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // Another screen can have another pixel ratio, which changes the render size without a resize
    // event.
    if (event->type() == QEvent::ScreenChangeInternal)
        noteSizeChange();
    return handled;
}

void EducationViewerWidget::onResizeSettled()
{
    const QSize size = computeRenderSize();
    if (size == renderSize)
        return;
    renderSize = size;
    // The new size is already stored for later jobs. Plain image lists are not rendered to size,
    // so they have nothing to redo.
    if (busy || isShowingVideo() || pages.isEmpty() || (content.isEmpty() && !photoPagesEnabled))
        return;
    // The page on screen stays until its re-render arrives.
    cancelRenders();
    // Called directly and not through goToPage, which would find the cache empty and replace the
    // page with the preparing text.
    scheduleRenders();
}

void EducationViewerWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        emit closed();
        return;
    }
    if (!isShowingVideo()) {
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            // goToPage limits the index, so paging stops at the first and last page and does not
            // wrap round.
            goToPage(currentPage - 1);
            return;
        case Qt::Key_Right:
        case Qt::Key_Down:
            goToPage(currentPage + 1);
            return;
        default:
            break;
        }
    }
    QWidget::keyPressEvent(event);
}

void EducationViewerWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange || isShowingVideo())
        return;
    // The status text is set anew by showPageImage. Otherwise the pages are rendered again, since
    // the photo page captions are drawn into their images.
    if (busy)
        showPageImage(QImage());
    else
        rebuildPages(true);
}

void EducationViewerWidget::stopVideo()
{
    // The player is stopped and loses its source before the device is closed, because it reads
    // from that device until then.
    if (player) {
        player->stop();
        player->setSource(QUrl());
    }
    if (videoDevice) {
        videoDevice->close();
        videoDevice->deleteLater();
    }
    videoDevice = nullptr;
    if (videoWidget)
        videoWidget->hide();
}
