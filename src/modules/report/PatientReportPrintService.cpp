#include "modules/report/PatientReportPrintService.h"

#include "app/utils/UserLogManager.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

void writeUserLog(const QString& action, bool failed)
{
    utils::UserLogManager& log = utils::UserLogManager::instance();
    if (log.isInitialized())
        log.writeLog(action, failed, QString());
}

void setUpA4(QPrinter& printer)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    printer.setColorMode(QPrinter::Color);
}

}  // namespace

PatientReportPrintService::PatientReportPrintService(QObject* parent)
    : QObject(parent)
{
}

bool PatientReportPrintService::paintPages(QPrinter& printer, const PatientReportData& data,
                                           const ReportPageLayout& layout)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (qsizetype i = 0; i < layout.pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        const QRectF target = printer.pageRect(QPrinter::DevicePixel);
        PatientReportPainter::paintPage(&painter, data, layout.pageSize, layout.pages.at(i), target);
    }
    return painter.end();
}

bool PatientReportPrintService::exportPdf(const QString& filePath, const PatientReportData& data,
                                          const ReportPageLayout& layout)
{
    if (filePath.isEmpty())
        return false;
    const QString failed = QStringLiteral("Failed to export report");
    if (layout.pages.isEmpty()) {
        writeUserLog(failed, true);
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(filePath);
    setUpA4(printer);
    printer.setResolution(300);
    if (!paintPages(printer, data, layout)) {
        writeUserLog(failed, true);
        return false;
    }
    writeUserLog(QStringLiteral("Exported report as PDF"), false);
    return true;
}

bool PatientReportPrintService::print(QWidget* parent, const PatientReportData& data, const ReportPageLayout& layout)
{
    const QString failed = QStringLiteral("Failed to print report");
    if (layout.pages.isEmpty()) {
        writeUserLog(failed, true);
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    setUpA4(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Every page is printed; a page range chosen in the dialog is not
    // applied.
    if (!paintPages(printer, data, layout)) {
        writeUserLog(failed, true);
        return false;
    }
    writeUserLog(QStringLiteral("Printed report"), false);
    return true;
}
