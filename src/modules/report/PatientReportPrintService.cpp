#include "modules/report/PatientReportPrintService.h"

#include "app/CommonMessageBox.h"
#include "app/PdfSaveFile.h"
#include "app/utils/UserLogManager.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPointer>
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

bool PatientReportPrintService::paintPages(QPagedPaintDevice& device, const QRectF& target,
                                           const PatientReportData& data, const ReportPageLayout& layout,
                                           qsizetype first, qsizetype last)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    bool pagesOk = true;
    for (qsizetype i = first; i <= last; ++i) {
        if (i > first && !device.newPage())
            pagesOk = false;
        PatientReportPainter::paintPage(&painter, data, layout.pageSize, layout.pages.at(i), target);
    }
    return painter.end() && pagesOk;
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
    // Through a save file: a full disk, or a target that takes no data,
    // leaves no half report and keeps an earlier file of that name.
    const bool saved = savePdfFile(filePath, [&data, &layout](QPdfWriter& writer) {
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Portrait);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        writer.setResolution(300);
        const QRectF target = writer.pageLayout().paintRectPixels(writer.resolution());
        return paintPages(writer, target, data, layout, 0, layout.pages.size() - 1);
    });
    if (!saved) {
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
    // On the heap: the parent may be deleted while the dialog's own loop
    // runs (the window closing for the return home), and takes the dialog
    // with it. Nothing of the parent is touched after that.
    const QPointer<QPrintDialog> dialog = new QPrintDialog(&printer, parent);
    dialog->setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, true);
    const int result = dialog->exec();
    if (!dialog)
        return false;
    delete dialog.data();
    if (result != QDialog::Accepted)
        return false;
    // A range from the dialog's "Pages from ... to" is the caller's to
    // honour: the printer takes whatever is painted.
    qsizetype first = 0;
    qsizetype last = layout.pages.size() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        // A range that starts after the last page holds nothing to print;
        // one that only ends after it prints the pages there are.
        if (printer.fromPage() - 1 > last) {
            CommonMessageBox::warning(parent, tr("Print"),
                                      tr("The chosen pages start after the last page of the report (page %1). "
                                         "Nothing was printed.")
                                          .arg(layout.pages.size()));
            return false;
        }
        first = printer.fromPage() - 1;
        last = qBound<qsizetype>(first, printer.toPage() > 0 ? printer.toPage() - 1 : last, last);
    }
    if (!paintPages(printer, printer.pageRect(QPrinter::DevicePixel), data, layout, first, last)) {
        writeUserLog(failed, true);
        return false;
    }
    writeUserLog(QStringLiteral("Printed report"), false);
    return true;
}
