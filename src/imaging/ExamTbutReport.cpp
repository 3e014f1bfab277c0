/*
 * Lays out two lists of TBUT items as a stack of fixed-size page widgets and exports them as a
 * PDF. The panel hands its data to the viewer, which sorts it, splits it and builds the pages. An
 * export request travels the other way: the first page signals the viewer, the viewer signals the
 * panel, and the panel asks for a path and calls the viewer's exportToPdf. That renders the pages
 * to images on the GUI thread and leaves the file to a pool thread. Events run in between, so
 * guarded pointers track the viewer, the first page and the progress dialog.
 */
#include "imaging/ExamTbutReport.h"

#include "app/FileChooser.h"
#include "app/PdfFileName.h"
#include "app/PdfSaveFile.h"
#include "app/ScreenMetrics.h"
#include "app/utils/UserLogManager.h"

#include <QApplication>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

// Scales a page widget up for print: 944 by 1334 becomes an image of 2950 by 4169 pixels.
constexpr double RenderScale = 3.125;
constexpr int ImageDotsPerMeter = 11811;
constexpr int PdfResolution = 300;
constexpr double FillRatio = 0.95;
constexpr double LeastScale = 0.85;
constexpr double VerticalPlacement = 0.9;
constexpr int DialogRemovalMs = 800;
constexpr double ScreenShare = 0.92;

const char* const ProgressBarStyle =
    "QProgressBar {   border: 1px solid #CCCCCC;   border-radius: 3px;   background-color: #F5F5F5;"
    "   text-align: center;   height: 20px;}QProgressBar::chunk {   background-color: #4a86e8;"
    "   border-radius: 3px;}";
const char* const ProgressLabelStyle = "QLabel {   font-size: 11pt;   color: #333333;   margin-bottom: 5px;}";

QString timeRangeText(const QList<ExamItemEntity>& newestFirst)
{
    // first() and last() below need at least one item.
    if (newestFirst.isEmpty())
        return QString();
    const QString first = formatTbutTimeText(newestFirst.first().tbutCreatedAt(), QString());
    const QString last = formatTbutTimeText(newestFirst.last().tbutCreatedAt(), QString());
    // The list runs newest to oldest, so the text does too. Items whose times format to the same
    // text give that text once instead of a range.
    return first == last ? first : first + QStringLiteral(" ~ ") + last;
}

}  // namespace

bool writeReportPdf(const QString& path, const QList<QImage>& images)
{
    // Through a save file: a full disk leaves no half report and keeps an
    // earlier file of that name.
    const bool saved = savePdfFile(path, [&images](QPdfWriter& writer) {
        // The resolution is set before painting begins and before the page is measured, because
        // paintRectPixels depends on it. A4 comes to about 2480 by 3508 pixels here.
        writer.setResolution(PdfResolution);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Portrait);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        QPainter painter;
        if (!painter.begin(&writer)) {
            qWarning() << "Failed to begin printing";
            return false;
        }
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
        bool pagesOk = true;
        for (int i = 0; i < images.size(); ++i) {
            // The writer opens with its first page ready, so only later images ask for a new one.
            // A failure is remembered and makes the result false, but the loop goes on.
            if (i > 0 && !writer.newPage())
                pagesOk = false;
            const QImage& image = images[i];
            // A null image has no density to divide by. Its page has already been started and
            // stays blank, so the images after it keep their page numbers.
            if (image.isNull()) {
                qWarning() << "Null image for page" << i;
                continue;
            }
            // Converts pixels to points through the density stored in the image, where 39.37 is
            // inches per metre. A rendered page of 2950 by 4169 pixels at 11811 dots per metre
            // comes to about 708 by 1001.
            const double w = image.width() * 72.0 / image.dotsPerMeterX() * 39.37;
            const double h = image.height() * 72.0 / image.dotsPerMeterY() * 39.37;
            // Fits the width first and turns to the height only when the result would be too tall.
            // For 708 by 1001 on 2480 by 3508, s is about 3.33 and the height about 3330, so the
            // width fit stands.
            double s = page.width() / w * FillRatio;
            if (s * h > page.height())
                s = page.height() / h * FillRatio;
            // Applied last, so this floor outranks both fits.
            if (s < LeastScale)
                s = LeastScale;
            // Drops the shift and scale of the page before, which would otherwise add up from page
            // to page.
            painter.resetTransform();
            // Centres the image across the page but takes only 90 % of the upper half of the free
            // height, so it sits a little above the middle.
            painter.translate((page.width() - s * w) * 0.5, (page.height() - s * h) * 0.5 * VerticalPlacement);
            painter.scale(s, s);
            painter.drawImage(QRectF(0, 0, w, h), image);
        }
        // end() stands first in the test so that the painter is closed even when a page has
        // failed.
        return painter.end() && pagesOk;
    });
    if (!saved)
        qWarning() << "Failed to write the report PDF";
    return saved;
}

ExamTbutReportViewer::ExamTbutReportViewer(QWidget* parent) : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(PageGap);
}

ExamTbutReportFirstPage* ExamTbutReportViewer::firstPage() const
{
    // Null until setReportData has run; after that the first entry is the page with the export
    // button.
    return m_pages.isEmpty() ? nullptr : qobject_cast<ExamTbutReportFirstPage*>(m_pages.first());
}

QList<QList<ExamItemEntity>> ExamTbutReportViewer::splitIntoPages(const QList<ExamItemEntity>& items)
{
    // The first page takes fewer rows than the rest: 70 items split into 25, 40 and 5. No items
    // give no chunks, and it is setReportData that still makes one page.
    QList<QList<ExamItemEntity>> chunks;
    if (items.isEmpty())
        return chunks;
    chunks.append(items.mid(0, FirstPageRows));
    for (qsizetype start = FirstPageRows; start < items.size(); start += NextPageRows)
        chunks.append(items.mid(start, NextPageRows));
    return chunks;
}

// Builds all pages afresh from the data. changeEvent passes the stored members back in, so the
// arguments may be the very members assigned here.
void ExamTbutReportViewer::setReportData(const QList<ExamItemEntity>& osItems, const QList<ExamItemEntity>& odItems,
                                         const PatientEntity& patient)
{
    m_osItems = osItems;
    m_odItems = odItems;
    m_patient = patient;
    for (ExamTbutReportPage* page : std::as_const(m_pages)) {
        m_layout->removeWidget(page);
        // Deletion waits for the event loop, so a page still handling an event is not destroyed
        // under its own call.
        page->deleteLater();
    }
    m_pages.clear();

    // Copies are sorted, and the members keep the order the caller gave.
    QList<ExamItemEntity> os = osItems;
    QList<ExamItemEntity> od = odItems;
    sortTbutItemsNewestFirst(os);
    sortTbutItemsNewestFirst(od);
    const QString osRange = timeRangeText(os);
    const QString odRange = timeRangeText(od);
    const QList<QList<ExamItemEntity>> osChunks = splitIntoPages(os);
    const QList<QList<ExamItemEntity>> odChunks = splitIntoPages(od);
    // The longer side sets the number of pages, and two empty lists still give a first page.
    const qsizetype pageCount = std::max<qsizetype>(1, std::max(osChunks.size(), odChunks.size()));
    for (qsizetype i = 0; i < pageCount; ++i) {
        // value() gives an empty list past the end. With 30 items on one side and 10 on the other,
        // the second page has 5 rows for the first side and none for the other.
        const QList<ExamItemEntity> osChunk = osChunks.value(i);
        const QList<ExamItemEntity> odChunk = odChunks.value(i);
        ExamTbutReportPage* page = nullptr;
        if (i == 0) {
            auto* first = new ExamTbutReportFirstPage(this);
            first->setTimeRangeTexts(osRange, odRange);
            connect(first, &ExamTbutReportFirstPage::signalExportToPdf, this,
                    &ExamTbutReportViewer::signalExportToPdf);
            page = first;
        } else {
            page = new ExamTbutReportNextPage(this);
        }
        page->setOsItems(osChunk);
        page->setOdItems(odChunk);
        page->setPatient(patient);
        page->setFixedSize(PageWidth, PageHeight);
        m_pages.append(page);
        m_layout->addWidget(page);
    }
    updateGeometry();
    adjustSize();
    // There is one gap fewer than there are pages: three pages need 3 * 1344 - 10 = 4022.
    setFixedSize(PageWidth, int(pageCount) * (PageHeight + PageGap) - PageGap);
}

void ExamTbutReportViewer::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Without the page check, a language change before any data arrived would build an empty
    // report.
    if (event->type() == QEvent::LanguageChange && !m_pages.isEmpty())
        setReportData(m_osItems, m_odItems, m_patient);
}

QImage ExamTbutReportViewer::renderPageToImage(int index)
{
    // A bad index gives a null image, which writeReportPdf turns into a blank page.
    if (index < 0 || index >= m_pages.size())
        return QImage();
    ExamTbutReportPage* page = m_pages[index];
    // A page that has not been shown may still lack its final style and layout. Both are settled
    // here so that the image shows the finished arrangement.
    page->ensurePolished();
    if (page->layout())
        page->layout()->activate();
    page->updateGeometry();
    page->adjustSize();
    page->update();
    page->repaint();
    for (QWidget* child : page->findChildren<QWidget*>()) {
        child->update();
        child->repaint();
    }
    QSize size = page->size();
    if (size.width() < 50 || size.height() < 50) {
        qWarning() << "Widget size is too small:" << size;
        page->resize(std::max(size.width(), 800), std::max(size.height(), 1000));
        size = page->size();
    }
    QImage image(int(std::lround(size.width() * RenderScale)), int(std::lround(size.height() * RenderScale)),
                 QImage::Format_ARGB32);
    // writeReportPdf works out the printed size from this density, so it must be set on the image
    // itself.
    image.setDotsPerMeterX(ImageDotsPerMeter);
    image.setDotsPerMeterY(ImageDotsPerMeter);
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is examined and returned.
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                               | QPainter::SmoothPixmapTransform);
        painter.scale(RenderScale, RenderScale);
        page->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    if (image.isNull() || image.width() <= 1 || image.height() <= 1) {
        qWarning() << "Generated null or tiny image for index" << index << "Widget size:" << page->size();
        // The fallback takes a screen grab, and only of a page that is visible.
        if (page->isVisible())
            return page->grab().toImage();
    }
    return image;
}

void ExamTbutReportViewer::exportToPdf(const QString& path)
{
    if (m_pages.isEmpty()) {
        qWarning() << "No pages to print";
        return;
    }
    const int pageCount = int(m_pages.size());
    QPointer<ExamTbutReportFirstPage> first = firstPage();
    // Hidden before rendering so that the button does not appear in the exported page, and shown
    // again when the export completes or is cancelled.
    if (first)
        first->setExportButtonVisible(false);

    QPointer<QProgressDialog> dialog = new QProgressDialog(this);
    dialog->setWindowTitle(tr("Generating PDF"));
    dialog->setLabelText(tr("Preparing document for export..."));
    dialog->setRange(0, pageCount);
    dialog->setMinimumDuration(500);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setFixedSize(350, 100);
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowCloseButtonHint);
    // With either of these on, reaching the maximum would reset or hide the dialog while the file
    // is still being written, and the closing message would go unseen.
    dialog->setAutoReset(false);
    dialog->setAutoClose(false);
    if (auto* bar = dialog->findChild<QProgressBar*>()) {
        bar->setTextVisible(true);
        bar->setAlignment(Qt::AlignCenter);
        bar->setStyleSheet(QString::fromLatin1(ProgressBarStyle));
    }
    if (auto* label = dialog->findChild<QLabel*>())
        label->setStyleSheet(QString::fromLatin1(ProgressLabelStyle));
    dialog->show();

    // Pending events run between the pages, so the viewer, its pages and
    // the dialog may all go away while the pages render.
    QPointer<ExamTbutReportViewer> self = this;
    QList<QImage> images;
    for (int i = 0; i < pageCount; ++i) {
        if (!self || !dialog)
            return;
        dialog->setValue(i);
        dialog->setLabelText(tr("Rendering page %1 of %2...").arg(i + 1).arg(pageCount));
        QCoreApplication::processEvents();
        // Checked before any member is touched, since m_pages is gone with the viewer.
        if (!self)
            return;
        // A cancelled export writes no file and does not emit printFinished.
        if (!dialog || dialog->wasCanceled()) {
            if (dialog)
                dialog->deleteLater();
            if (first)
                first->setExportButtonVisible(true);
            return;
        }
        // A handler may have rebuilt the report with fewer pages, so the index is checked against
        // the list as it is now, not against pageCount.
        if (i >= m_pages.size())
            break;
        ExamTbutReportPage* page = m_pages[i];
        page->updateGeometry();
        page->adjustSize();
        page->repaint();
        images.append(renderPageToImage(i));
    }
    if (!dialog)
        return;
    dialog->setValue(pageCount);
    QCoreApplication::processEvents();
    if (!self)
        return;

    auto* watcher = new QFutureWatcher<bool>;
    // The watcher has no parent and is its own connection context: the
    // completion runs even when the viewer is gone, and then only logs.
    connect(watcher, &QFutureWatcher<bool>::finished, watcher, [watcher, self, first, dialog]() {
        // The future has finished by now, so result() returns without blocking the GUI thread.
        const bool ok = watcher->result();
        auto& log = utils::UserLogManager::instance();
        if (log.isInitialized())
            log.writeLog(ok ? QStringLiteral("Exported report as PDF") : QStringLiteral("Failed to export report"),
                         !ok);
        if (dialog) {
            dialog->setLabelText(ok ? tr("PDF generation completed!") : tr("PDF generation failed!"));
            dialog->setValue(dialog->maximum());
            // Leaves the closing message readable for a moment. The dialog is the timer's context,
            // so nothing fires if it is destroyed earlier.
            QTimer::singleShot(DialogRemovalMs, dialog.data(), &QObject::deleteLater);
        }
        // Without a parent the watcher must free itself, and it does so later because this code
        // runs inside its own signal.
        watcher->deleteLater();
        if (first)
            first->setExportButtonVisible(true);
        if (self)
            emit self->printFinished();
    });
    // The future is set after the connection, so even a quick finish is caught. run() keeps its
    // own copies of the path and the image list, and the worker needs nothing from the widgets.
    watcher->setFuture(QtConcurrent::run(writeReportPdf, QString(path), images));
}

// A 1920 by 1080 area gives the full 944 by 755, while 1024 by 768 gives 942 by 706, 92 % of each
// side rounded down.
QSize ExamTbutReport::panelSizeFor(const QSize& available)
{
    return QSize(std::min(944, int(ScreenShare * available.width())),
                 std::min(755, int(ScreenShare * available.height())));
}

ExamTbutReport::ExamTbutReport(QWidget* parent) : QWidget(parent)
{
    resize(944, 755);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* rootView = new QWidget(this);
    rootView->setObjectName(QStringLiteral("rootView"));
    rootView->setAttribute(Qt::WA_StyledBackground, true);
    rootView->setStyleSheet(QStringLiteral(
        "#rootView { background-color: #F5F5F5; border-radius: 10px; border: 1px solid #cccccc; }"));
    outer->addWidget(rootView);
    auto* rootLayout = new QVBoxLayout(rootView);
    rootLayout->setSpacing(0);
    rootLayout->setContentsMargins(0, 0, 0, 0);

    auto* titleWidget = new QWidget(rootView);
    titleWidget->setObjectName(QStringLiteral("titleWidget"));
    titleWidget->setAttribute(Qt::WA_StyledBackground, true);
    titleWidget->setFixedHeight(40);
    titleWidget->setStyleSheet(QStringLiteral(
        "#titleWidget { background-color: #3185C7; border-top-left-radius: 10px; border-top-right-radius: 10px; }"));
    auto* titleLayout = new QHBoxLayout(titleWidget);
    titleLayout->setSpacing(10);
    titleLayout->setContentsMargins(12, 0, 0, 0);
    auto* logoLabel = new QLabel(titleWidget);
    logoLabel->setFixedSize(24, 24);
    logoLabel->setStyleSheet(QStringLiteral("border-image: url(:/images/icon_main_logo.png);"));
    titleLayout->addWidget(logoLabel);
    m_titleLabel = new QLabel(titleWidget);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setStyleSheet(QStringLiteral("color: white; font-size: 14px; font-weight: bold;"));
    titleLayout->addWidget(m_titleLabel);
    titleLayout->addStretch();
    m_btnClose = new QPushButton(titleWidget);
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    m_btnClose->setFixedSize(40, 38);
    m_btnClose->setIcon(QIcon(QStringLiteral(":/images/icon_main_close.png")));
    m_btnClose->setStyleSheet(QStringLiteral(
        "QPushButton { border: none; background: transparent; border-top-right-radius: 10px; }"
        "QPushButton:hover { background: rgba(0,0,0,0.3); }"));
    titleLayout->addWidget(m_btnClose);
    rootLayout->addWidget(titleWidget);

    auto* contentWidget = new QWidget(rootView);
    auto* contentLayout = new QVBoxLayout(contentWidget);
    contentLayout->setSpacing(0);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea = new QScrollArea(contentWidget);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setStyleSheet(QStringLiteral("QScrollArea { background: white; }"));
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps its own size instead of following the viewport, so setReportData has to
    // size it.
    m_scrollArea->setWidgetResizable(false);
    m_scrollContent = new QWidget;
    m_scrollContent->resize(939, 715);
    auto* scrollLayout = new QVBoxLayout(m_scrollContent);
    scrollLayout->setSpacing(0);
    scrollLayout->setContentsMargins(0, 0, 0, 0);
    m_viewer = new ExamTbutReportViewer(m_scrollContent);
    scrollLayout->addWidget(m_viewer);
    // The scroll area takes ownership of the content, which was made without a parent.
    m_scrollArea->setWidget(m_scrollContent);
    contentLayout->addWidget(m_scrollArea);
    rootLayout->addWidget(contentWidget, 1);

    // Replaces the size set at the top, so a small screen gets a smaller panel.
    setFixedSize(panelSizeFor(primaryAvailableScreenSize()));
    // Closing only hides the panel; its report stays and can be shown again.
    connect(m_btnClose, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_viewer, &ExamTbutReportViewer::signalExportToPdf, this, &ExamTbutReport::onExportToPdfRequested);
    m_saveFileDialog = [](QWidget* parentWidget, const QString& caption, const QString& filter) {
        return filechooser::savePdfFile(parentWidget, caption, QString(), filter);
    };
    retranslateUi();
}

void ExamTbutReport::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_titleLabel->setText(tr("TBUT Progression Report"));
}

void ExamTbutReport::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only the panel's own texts are renewed here. The viewer receives its own language event and
    // rebuilds its pages.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

void ExamTbutReport::setReportData(const QList<ExamItemEntity>& osItems, const QList<ExamItemEntity>& odItems,
                                   const PatientEntity& patient)
{
    m_patient = patient;
    m_viewer->setReportData(osItems, odItems, m_patient);
    // The viewer has just fixed its size, so its minimum is its full height. Passing that on to
    // the content makes every page reachable by scrolling, which is why the viewer must get its
    // data first.
    m_scrollContent->setMinimumSize(m_viewer->minimumSize());
    m_viewer->updateGeometry();
    m_viewer->adjustSize();
    m_scrollContent->updateGeometry();
    m_scrollContent->adjustSize();
    m_scrollArea->updateGeometry();
    m_scrollArea->repaint();
}

void ExamTbutReport::onExportToPdfRequested()
{
    // The panel may be destroyed while the user picks a file, so it is checked before m_viewer is
    // used. An empty path ends the request without an export.
    QPointer<ExamTbutReport> self = this;
    const QString path = m_saveFileDialog(this, tr("Save PDF"), tr("PDF files (*.pdf)"));
    if (!self || path.isEmpty())
        return;
    m_viewer->exportToPdf(pdfFileName(path));
}
