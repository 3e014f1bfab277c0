/*
 * Keeps a page widget in the proportions of the report page and paints that page into its whole
 * area. The width comes from outside, and the height is always derived from it through
 * heightForWidth and then pinned as both minimum and maximum, so a layout cannot stretch the page.
 */
#include "modules/report/PatientReportPreviewPage.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

void fitReportPageToWidth(QWidget* page, int width)
{
    if (!page)
        return;
    const int w = std::max(width, 1);
    const int h = page->heightForWidth(w);
    // Both limits are compared so that an unchanged height triggers no new layout pass.
    if (h != page->minimumHeight() || h != page->maximumHeight()) {
        page->setMinimumHeight(h);
        page->setMaximumHeight(h);
        page->updateGeometry();
    }
    // Comes after the limits, because resize is clamped to the minimum and maximum height then in
    // force.
    page->resize(w, h);
}

PatientReportPreviewPage::PatientReportPreviewPage(const PatientReportData& data, const ReportPageLayout& layout,
                                                   int pageIndex, QWidget* parent)
    : QWidget(parent)
    , m_data(data)
    , m_layout(layout)
    , m_pageIndex(pageIndex)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(1);
    setMaximumWidth(QWIDGETSIZE_MAX);
    const int w = std::max(qRound(effectivePageSize().width()), 1);
    fixHeight(heightForWidth(w));
    resize(w, heightForWidth(w));
    setAutoFillBackground(false);
}

PatientReportPreviewPage::~PatientReportPreviewPage() = default;

QSizeF PatientReportPreviewPage::effectivePageSize() const
{
    const QSizeF size = m_layout.pageSize;
    if (size.isValid() && size.width() > 0 && size.height() > 0)
        return size;
    return QSizeF(595, 842);
}

int PatientReportPreviewPage::heightForWidth(int width) const
{
    const QSizeF page = effectivePageSize();
    // With a 595 x 842 page and width 800 this is 842 * 800 / 595 = 1132.1, so 1132. Width and
    // result are both held to at least 1, so a zero or negative width is harmless.
    return std::max(qRound(page.height() * std::max(width, 1) / page.width()), 1);
}

QSize PatientReportPreviewPage::sizeHint() const
{
    const int w = qRound(effectivePageSize().width());
    return QSize(w, heightForWidth(w));
}

QSize PatientReportPreviewPage::minimumSizeHint() const
{
    return QSize(1, heightForWidth(1));
}

void PatientReportPreviewPage::fixHeight(int height)
{
    if (height != minimumHeight() || height != maximumHeight()) {
        setMinimumHeight(height);
        setMaximumHeight(height);
        updateGeometry();
    }
}

void PatientReportPreviewPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Pinning the height can cause another resize event. That one has the same width, so fixHeight
    // finds nothing to change and the chain ends.
    fixHeight(heightForWidth(event->size().width()));
}

void PatientReportPreviewPage::paintEvent(QPaintEvent*)
{
    // An index outside the layout leaves the widget blank.
    if (m_pageIndex < 0 || m_pageIndex >= m_layout.pages.size())
        return;
    QPainter painter(this);
    PatientReportPainter::paintPage(&painter, m_data, m_layout.pageSize, m_layout.pages.at(m_pageIndex),
                                    QRectF(rect()));
}
