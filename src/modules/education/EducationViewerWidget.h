#pragma once

#include "modules/education/EducationPhotoPage.h"
#include "modules/education/EducationPreparedDocument.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>
#include <QWidget>

#include <atomic>
#include <memory>

class AspectRatioPixmapLabel;
class QAudioOutput;
class QIODevice;
class QLabel;
class QMediaPlayer;
class QTimer;
class QVBoxLayout;
class QVideoWidget;
template <typename T>
class QFutureWatcher;

// What one page render task gets: copies only, so it may outlive the viewer.
struct EducationPageRenderJob
{
    EducationPageRef page;
    EducationPhotoPageGroup group;
    QImage image;
    bool composeCover = false;
    QImage logo;
    QString patientName;
    QString examDate;
    EducationPhotoPageCaptions captions;
    QByteArray content;
    QSize renderSize;
    std::shared_ptr<std::atomic_bool> cancelFlag;
};

// The presentation viewer laid over the clinic view: pages through a
// prepared document (PDF pages, the cover on the first page of a deck with
// photos, the photo pages), a list of images, or plays a video from a
// content container. Pages are rendered on the education pool at the
// widget's size in device pixels; the current page and its two neighbours
// are kept. Every displayed page is announced by pageChanged.
class EducationViewerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit EducationViewerWidget(QWidget* parent = nullptr);
    ~EducationViewerWidget() override;

    void showDocument(const EducationPreparedDocument& document);
    void showImages(const QList<QImage>& images);
    // Plays the media data of the device; `fileName` only names the format.
    void showVideo(QIODevice* device, const QString& fileName);
    void showPreparing();
    void clear();

    // 1920..3840 x 1080..2160 device pixels in steps of 256 x 144.
    static QSize computeRenderSize(const QSize& contentsSize, qreal devicePixelRatio);
    static QImage renderPage(const EducationPageRenderJob& job);

    // For the tests and the coordinator.
    int currentPageIndex() const { return currentPage; }
    EducationPageSequence pageSequence() const { return pages; }
    QList<int> cachedPages() const;
    QSize currentRenderSize() const { return renderSize; }
    bool isBusy() const { return busy; }
    bool isShowingVideo() const;
    QMediaPlayer* mediaPlayer() const { return player; }

signals:
    void closed();
    void pageChanged(const QImage& image);
    void failed(const QString& message);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void goToPage(int index);
    void rebuildPages(bool keepPage);
    void showPageImage(const QImage& image);
    void scheduleRenders();
    void cancelRenders();
    QSize computeRenderSize() const;
    void onResizeSettled();
    void onPageRendered(QFutureWatcher<QImage>* watcher, quint64 renderGeneration, int index);
    void stopVideo();
    void noteSizeChange();

    QVBoxLayout* rootLayout = nullptr;
    AspectRatioPixmapLabel* pageLabel = nullptr;
    QList<QImage> images;
    QByteArray content;
    int pageCount = 0;
    QImage logo;
    QString patientName;
    QString examDate;
    QList<EducationPhotoPageGroup> photoPages;
    EducationPageSequence pages;
    QHash<int, QImage> pageCache;
    QSet<int> pendingPages;
    std::shared_ptr<std::atomic_bool> cancelFlag;
    quint64 generation = 0;
    QSize renderSize;
    bool coverOnFirstPage = false;
    bool photoPagesEnabled = false;
    bool busy = false;
    int currentPage = 0;
    EducationPhotoPageWidget* photoPageWidget = nullptr;
    QLabel* statusLabel = nullptr;
    QVideoWidget* videoWidget = nullptr;
    QMediaPlayer* player = nullptr;
    QAudioOutput* audioOutput = nullptr;
    QTimer* resizeTimer = nullptr;
    QPointer<QIODevice> videoDevice;
};
