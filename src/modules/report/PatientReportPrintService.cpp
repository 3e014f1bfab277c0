#include "modules/report/PatientReportPrintService.h"

#include "app/utils/UserLogManager.h"

#include <QFile>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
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

// A PDF file is whole when it ends with its end-of-file marker (a
// trailing line break or two may follow).
bool isCompletePdf(const QString& filePath)
{
    QFile file(filePath);
    if (!QFileInfo(filePath).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size < 16 || !file.read(5).startsWith("%PDF-"))
        return false;
    if (!file.seek(size - 16))
        return false;
    return file.read(16).contains("%%EOF");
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
                                           const ReportPageLayout& layout, qsizetype first, qsizetype last)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (qsizetype i = first; i <= last; ++i) {
        if (i > first)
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
    // The PDF engine reports no write errors: a full disk, or a target that
    // takes no data, still ends the painter without a complaint. Only a
    // complete file counts as exported; an incomplete one is removed.
    if (!paintPages(printer, data, layout, 0, layout.pages.size() - 1) || !isCompletePdf(filePath)) {
        if (QFileInfo(filePath).isFile())
            QFile::remove(filePath);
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
        first = qMin<qsizetype>(printer.fromPage() - 1, last);
        last = qBound<qsizetype>(first, printer.toPage() > 0 ? printer.toPage() - 1 : last, last);
    }
    if (!paintPages(printer, data, layout, first, last)) {
        writeUserLog(failed, true);
        return false;
    }
    writeUserLog(QStringLiteral("Printed report"), false);
    return true;
}
