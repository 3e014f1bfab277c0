/*
 * Builds a frameless window that shows a report as a column of page widgets and hands the same
 * data and layout to the print service for printing or PDF export. The layout is computed once, on
 * construction, so preview, paper and file share the same page breaks. Resizing only rescales the
 * page widgets: the dialog's resize and show events and the viewport's own resize all lead to
 * fitPagesToViewport. Saving and printing run nested dialogs during which this window can be
 * deleted, so both slots check a QPointer before touching members again.
 */
#include "modules/report/PatientReportPreviewDialog.h"

#include "app/PdfFileName.h"

#include "app/CommonMessageBox.h"
#include "app/FileChooser.h"
#include "app/ScreenMetrics.h"
#include "modules/report/PatientReportPreviewPage.h"
#include "modules/report/PatientReportPrintService.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

PatientReportPreviewDialog::PatientReportPreviewDialog(const PatientReportData& data, QWidget* parent)
    : CommonWidget<QDialog>(parent)
    , m_data(data)
    , m_layout(PatientReportPainter::layoutReport(m_data))
    , m_printService(new PatientReportPrintService(this))
{
    setWindowTitle(tr("Report Preview"));
    // 800 × 900, but within the screen: on a 768-pixel screen the title bar
    // with Print and Save would otherwise lie above its top.
    resize(clampToScreen(QSize(800, 900)));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* rootView = new QWidget(this);
    rootView->setObjectName(QStringLiteral("rootView"));
    rootView->setAttribute(Qt::WA_StyledBackground);
    // The #rootView selector keeps the border and radius on this widget; a rule without it would
    // also reach the child widgets.
    rootView->setStyleSheet(
        QStringLiteral("#rootView{  background: white;  border-radius: 10px;  border: 1px solid #cccccc;}"));
    outer->addWidget(rootView);
    auto* rootLayout = new QVBoxLayout(rootView);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);

    auto* titleBar = new QWidget(rootView);
    titleBar->setFixedHeight(40);
    auto* titleLayout = new QHBoxLayout(titleBar);
    titleLayout->setContentsMargins(10, 0, 0, 0);
    titleLayout->setSpacing(0);
    auto* title = new QLabel(tr("Report Preview"), titleBar);
    title->setStyleSheet(QStringLiteral("font-size: 14px; color: #000000;"));
    m_closeButton = new QPushButton(titleBar);
    m_closeButton->setFixedSize(39, 39);
    m_closeButton->setStyleSheet(QStringLiteral(
        "QPushButton { background: transparent; border: none; border-top-right-radius: 10px;"
        " image: url(:/images/icon_report_setting_close.png); }"
        "QPushButton:hover { background: rgba(0, 0, 0, 77); }"));
    titleLayout->addWidget(title);
    titleLayout->addStretch(1);
    titleLayout->addWidget(m_closeButton);
    rootLayout->addWidget(titleBar);

    auto* toolBar = new QWidget(rootView);
    toolBar->setObjectName(QStringLiteral("toolButtonWidget"));
    toolBar->setAttribute(Qt::WA_StyledBackground);
    toolBar->setFixedHeight(40);
    // Here the QPushButton rule is meant to reach the children: it styles Print and Save as PDF,
    // which have no style sheet of their own.
    toolBar->setStyleSheet(QStringLiteral("#toolButtonWidget{  background: #3185C7;}QPushButton {  background: "
                                          "transparent;  border: none;  font-size: 14px;  color: #FFFFFF;}"));
    auto* toolLayout = new QHBoxLayout(toolBar);
    toolLayout->setContentsMargins(20, 0, 0, 0);
    toolLayout->setSpacing(20);
    m_printButton = new QPushButton(tr("Print"), toolBar);
    m_printButton->setMinimumHeight(40);
    m_savePdfButton = new QPushButton(tr("Save as PDF"), toolBar);
    m_savePdfButton->setMinimumHeight(40);
    toolLayout->addWidget(m_printButton);
    toolLayout->addWidget(m_savePdfButton);
    toolLayout->addStretch(1);
    rootLayout->addWidget(toolBar);

    m_scrollArea = new QScrollArea(rootView);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setStyleSheet(QStringLiteral("#scrollArea{  border: none;  background: transparent;}"));
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Without a vertical bar the viewport width does not depend on the height of the pages. A bar
    // that came and went would change the width, and with it each page height, while the pages are
    // being fitted. The wheel still scrolls.
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget below makes the scroll area its owner; the pages
    // are children of content and go with it.
    auto* content = new QWidget;
    m_pageColumn = new QVBoxLayout(content);
    m_pageColumn->setContentsMargins(0, 12, 0, 12);
    m_pageColumn->setSpacing(16);
    m_pageColumn->setAlignment(Qt::AlignTop);
    for (int i = 0; i < m_layout.pages.size(); ++i) {
        // Each page widget keeps its own copy of data and layout and picks its page by index, so
        // the order in m_pages is the page order.
        auto* page = new PatientReportPreviewPage(m_data, m_layout, i, content);
        m_pages.append(page);
        m_pageColumn->addWidget(page);
    }
    m_pageColumn->addStretch(1);
    m_scrollArea->setWidget(content);
    // The viewport can change width without the dialog being resized, for example when the inner
    // layout is first applied, so its resize events are watched as well.
    m_scrollArea->viewport()->installEventFilter(this);
    rootLayout->addWidget(m_scrollArea, 1);

    // Runs on the first turn of the event loop, when the constructor has finished. With this as
    // context object the call is dropped if the dialog is destroyed before then.
    QTimer::singleShot(0, this, [this]() { fitPagesToViewport(); });
    connect(m_savePdfButton, &QPushButton::clicked, this, &PatientReportPreviewDialog::onSavePdf);
    connect(m_printButton, &QPushButton::clicked, this, &PatientReportPreviewDialog::onPrint);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);

    // Default file chooser, with an empty string as its third argument; setSaveFileDialog can
    // replace it at any time before Save is clicked.
    m_saveFileDialog = [](QWidget* parentWidget, const QString& caption, const QString& filter) {
        return filechooser::savePdfFile(parentWidget, caption, QString(), filter);
    };

    setMovable(true);
    addWindowFlag(Qt::FramelessWindowHint);
    // The agent can be null, in which case the window simply stays without rounded corners and
    // shadow.
    if (RoundedWindow::RoundedWindowAgent* agent = roundedWindowAgent()) {
        agent->setCornerStyle(1);
        agent->setCornerRadius(10);
        agent->setRoundedCorners(15);
        agent->setShadowMode(1);
        agent->setShadowSize(30);
        agent->setShadowColor(QColor(0, 0, 0, 100));
    }
}

PatientReportPreviewDialog::~PatientReportPreviewDialog() = default;

// Gives each page the full viewport width and the height that follows from it. Cheap to call
// repeatedly: when the height is already right, the size constraints are left alone. A width of
// zero or less means there is no usable viewport yet, and the pages keep their size until a later
// call.
void PatientReportPreviewDialog::fitPagesToViewport()
{
    if (!m_scrollArea)
        return;
    const int width = m_scrollArea->viewport()->width();
    if (width <= 0)
        return;
    for (PatientReportPreviewPage* page : std::as_const(m_pages)) {
        if (page)
            fitReportPageToWidth(page, width);
    }
}

bool PatientReportPreviewDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (m_scrollArea && watched == m_scrollArea->viewport() && event->type() == QEvent::Resize)
        fitPagesToViewport();
    // The event is passed on, not consumed, so the viewport still handles its own resize.
    return CommonWidget<QDialog>::eventFilter(watched, event);
}

void PatientReportPreviewDialog::resizeEvent(QResizeEvent* event)
{
    CommonWidget<QDialog>::resizeEvent(event);
    fitPagesToViewport();
}

void PatientReportPreviewDialog::showEvent(QShowEvent* event)
{
    CommonWidget<QDialog>::showEvent(event);
    // Fitted one event loop turn later, so that the width is read after the layout work caused by
    // showing the window.
    QTimer::singleShot(0, this, [this]() { fitPagesToViewport(); });
}

void PatientReportPreviewDialog::onSavePdf()
{
    // The file chooser may run its own event loop, in which this dialog can be closed and deleted.
    const QPointer<PatientReportPreviewDialog> self(this);
    const QString chosen = m_saveFileDialog ? m_saveFileDialog(this, tr("Save PDF"), tr("PDF files (*.pdf)"))
                                            : QString();
    // self must be tested before m_printService is read below, since that member is gone with the
    // dialog. An empty name means the user cancelled, which is no error and shows no message.
    if (!self || chosen.isEmpty())
        return;
    // exportPdf uses the path exactly as given, so the name has to pass through pdfFileName first.
    if (m_printService->exportPdf(pdfFileName(chosen), m_data, m_layout))
        return;
    // A report the user believes saved must not silently be missing.
    CommonMessageBox::warning(this, tr("Save PDF"), tr("Failed to export report"));
}

void PatientReportPreviewDialog::onPrint()
{
    const QPointer<PatientReportPreviewDialog> self(this);
    // print returns false both for a cancelled dialog and for a failure, so printed() is emitted
    // only once the pages were painted to the printer. The service is a child of this dialog,
    // hence the check of self before emitting.
    const bool sent = m_printService->print(this, m_data, m_layout);
    if (self && sent)
        emit printed();
}
