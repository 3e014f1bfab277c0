#pragma once

#include "modules/report/PatientReportPainter.h"

#include <QObject>
#include <QString>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

// Puts a laid-out patient report into a PDF file or on a printer chosen in
// the print dialog, page by page with the preview's page painter, and
// writes the outcome to the user operation log.
class PatientReportPrintService : public QObject
{
    Q_OBJECT
public:
    explicit PatientReportPrintService(QObject* parent = nullptr);

    // A4 portrait, no margins, 300 dpi; the path is used as given.
    bool exportPdf(const QString& filePath, const PatientReportData& data, const ReportPageLayout& layout);
    // False when the print dialog is cancelled (not logged) or printing fails.
    bool print(QWidget* parent, const PatientReportData& data, const ReportPageLayout& layout);

private:
    static bool paintPages(QPrinter& printer, const PatientReportData& data, const ReportPageLayout& layout);
};
