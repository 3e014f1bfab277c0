#pragma once

#include "modules/report/PatientReportPainter.h"

#include <QWidget>

// Fixes a page widget's height to its height for the width (at least 1)
// and resizes it to that width.
void fitReportPageToWidth(QWidget* page, int width);

// One page of a laid-out patient report, painted scaled to the widget's
// width; its height follows the page's proportion.
class PatientReportPreviewPage : public QWidget
{
public:
    PatientReportPreviewPage(const PatientReportData& data, const ReportPageLayout& layout, int pageIndex,
                             QWidget* parent);
    ~PatientReportPreviewPage() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

    int pageIndex() const { return m_pageIndex; }
    // The layout's page size, or 595 x 842 when that is not valid.
    QSizeF effectivePageSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fixHeight(int height);

    PatientReportData m_data;
    ReportPageLayout m_layout;
    int m_pageIndex = 0;
};
