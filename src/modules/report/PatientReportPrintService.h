#pragma once

#include "modules/report/PatientReportPainter.h"

#include <QObject>
#include <QString>

class QPagedPaintDevice;
class QPrinter;
class QRectF;
class QWidget;

// Puts a laid-out patient report into a PDF file or on a printer chosen in
// the print dialog, page by page with the preview's page painter, and
// writes the outcome to the user operation log.
class PatientReportPrintService : public QObject
{
    Q_OBJECT
public:
    explicit PatientReportPrintService(QObject* parent = nullptr);

    // A4 portrait, no margins, 300 dpi; the path is used as given. False,
    // and no file left behind, unless the whole file was written.
    bool exportPdf(const QString& filePath, const PatientReportData& data, const ReportPageLayout& layout);
    // False when the print dialog is cancelled (not logged), goes away with
    // its parent, or printing fails. A page range chosen in the dialog
    // limits the pages printed.
    bool print(QWidget* parent, const PatientReportData& data, const ReportPageLayout& layout);

private:
    // The pages first..last of the layout, zero-based and inclusive.
    // Each page is painted into `target`, in device pixels.
    static bool paintPages(QPagedPaintDevice& device, const QRectF& target, const PatientReportData& data,
                           const ReportPageLayout& layout, qsizetype first, qsizetype last);
};
