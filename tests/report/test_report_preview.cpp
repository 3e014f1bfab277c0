// The patient report preview dialog with its pages, the print and PDF
// service (PDFs read back with poppler's pdfinfo and pdftotext, printing
// through Qt's own print dialog to its print-to-file printer) and the
// report settings dialog with its live sample page, offscreen.

#include "app/AppSettings.h"
#include "app/CommonLineEdit.h"
#include "app/CommonMessageBox.h"
#include "app/GlobalConfig.h"
#include "app/utils/UserLogManager.h"
#include "modules/report/PatientReportPainter.h"
#include "modules/report/PatientReportPreviewDialog.h"
#include "modules/report/PatientReportPreviewPage.h"
#include "modules/report/PatientReportPrintService.h"
#include "modules/report/ReportSettingView.h"

#include "support/LogCapture.h"
#include "support/MessageBoxScript.h"
#include "support/ModalWatch.h"
#include "support/SaveDialogDriver.h"
#include "support/SmallDisk.h"
#include "support/TestMain.h"

#include <QGuiApplication>
#include <QScreen>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>

#include <sys/resource.h>

using tessara::test::MessageBoxScript;
using tessara::test::dropModalWatches;
using tessara::test::whenModal;

namespace {

// Hands back the tool's standard output as text, or a null string when the program can't be
// started or isn't finished within 20 seconds. The exit code isn't looked at; callers match the
// text instead, so a tool that isn't installed shows up as a failed match with an empty message.
QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Only the name and the headline are filled in. Tests rely on the other fields starting empty, for
// example the telephone number that is changed and then cleared again.
HospitalInfoEntity clinic(const QString& name = QStringLiteral("LAKESIDE EYE CLINIC"))
{
    HospitalInfoEntity info;
    info.setHospitalName(name);
    info.setHeadline(QStringLiteral("Dry Eye Report"));
    return info;
}

// A report whose exam description fills `pages` pages.
PatientReportData reportOfPages(int pages)
{
    PatientEntity patient;
    patient.setFirstName(QStringLiteral("Ann"));
    patient.setLastName(QStringLiteral("Lee"));
    QStringList lines;
    // The text grows by one finding per round and is laid out anew each time, so the report
    // returned is the shortest one with exactly the wanted number of pages. The findings are
    // numbered, which makes the text of each page different from the others.
    for (int n = 1; n < 2000; ++n) {
        lines << QStringLiteral("Finding %1: meibomian gland dropout noted in the lower lid.").arg(n);
        const PatientReportData data = buildPatientReportData(
            clinic(), patient, QStringLiteral("2026-03-02 10:00:00"), QStringLiteral("Dr Wu"),
            {buildSampleExamRecord(QStringLiteral("Pellix"), lines.join(QLatin1Char('\n')))}, QImage());
        const int count = int(PatientReportPainter::layoutReport(data).pages.size());
        if (count == pages)
            return data;
        // The page count has jumped past the wanted one, and more lines can't bring it back. The
        // caller then gets a report without exams, the same as when 1999 findings are still too
        // few.
        if (count > pages)
            break;
    }
    return PatientReportData();
}

// The log is flushed first, so that entries still held in memory are in the file before it is
// read. A file that can't be opened reads as empty text.
QString userLogText()
{
    utils::UserLogManager::instance().flush();
    QFile file(utils::UserLogManager::instance().currentFile());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Counts over the whole log, which is set up once and keeps growing from test to test. The number
// alone therefore means little: a test takes it before the action and expects the same number, or
// one more, afterwards.
int userLogCount(const QString& text)
{
    return int(userLogText().count(text));
}

// The file name field of Qt's own print dialog (its print-to-file printer).
QLineEdit* printFileField(QPrintDialog* dialog)
{
    // The field is looked up by the object name Qt gives it inside its dialog, so the result is
    // null where the dialog has no such field. Callers check for that before they use it.
    return dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
}

// DrawChildren is passed without DrawWindowBackground, so the widget's own background isn't filled
// in. Every pixel the widget doesn't paint itself keeps the given colour, which lets a test tell
// "painted nothing" from "painted white".
QImage render(QWidget* widget, const QColor& background)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(background);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

}  // namespace

// The tests share process-wide state: the user log, the hospital record in GlobalConfig and the
// logo folder from AppSettings. The log is opened once for the whole run, while the record and the
// folder are reset before each test, so no test may count on what an earlier one left there.
// Dialogs that block are answered by handlers registered before the click that opens them.
class TestReportPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_logDir.isValid());
        QVERIFY(utils::UserLogManager::instance().initialize(m_logDir.path(), 1 << 20, 30));
        // Tries the page search once before the tests depend on it. A search that finds nothing
        // returns a report without exams, so one exam here means that a three page report exists
        // with the fonts of this machine.
        QVERIFY(reportOfPages(3).exams.size() == 1);
    }
    void init()
    {
        // Runs before every test and data row. Without it, a record or logo set by one test would
        // be loaded by the next settings dialog.
        GlobalConfig::instance().setHospitalInfo(HospitalInfoEntity());
        // The folder is emptied and made again, because the logo tests save pictures straight into
        // it and QImage::save creates no folders.
        QDir(AppSettings::instance().reportLogoFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(AppSettings::instance().reportLogoFolder()));
    }
    // Qt Test calls this after failed tests too, so a test that returned early, before its dialog
    // opened, doesn't leave its handler waiting for a dialog of the next one.
    void cleanup() { dropModalWatches(); }

    void pdfWithAnEmptyPathIsRefusedSilently();
    void layoutWithoutPagesFails();
    void threePageReportGivesThreeA4PortraitPages();
    void pdfIntoAnUnwritableFolderFails();
    void pdfIntoATargetRefusingWritesFails_data();
    void pdfIntoATargetRefusingWritesFails();
    void cancelledPrintDialogPrintsNothing();
    void printedPagesFollowTheChosenRange_data();
    void printedPagesFollowTheChosenRange();
    void printAcceptedToFileIsLoggedAndAnnounced();
    void rangeStartingAfterTheLastPagePrintsNothing();
    void previewFitsTheScreen();
    void pagesFillTheViewportWidth();
    void pageHeightFollowsThePageSize_data();
    void pageHeightFollowsThePageSize();
    void zeroViewportWidthSkipsTheFit();
    void pageOutsideTheLayoutPaintsNothing();
    void saveAsPdfNamesTheFile_data();
    void saveAsPdfNamesTheFile();
    void saveDialogAsksAboutTheFileWritten_data();
    void saveDialogAsksAboutTheFileWritten();
    void cancelledSaveDoesNothing();
    void failedSaveIsShownOverThePreview();
    void saveOntoAFullDiskKeepsTheEarlierReport_data();
    void saveOntoAFullDiskKeepsTheEarlierReport();

    void openAndCloseWithoutEditEmitsNothing();
    void longStoredTextIsNotCutByOpening();
    void changeUndoneStillSavesOnce();
    void fieldsKeepAHundredCharacters_data();
    void fieldsKeepAHundredCharacters();
    void deletingTheLogoRemovesItsFileAtOnce();
    void deletingALogoOutsideTheFolderKeepsTheFile_data();
    void deletingALogoOutsideTheFolderKeepsTheFile();
    void logoOfTheSameNameReplacesTheStoredFile();
    void loadWhileDirtyKeepsTheEdits();
    void printPreviewSavesOnceThenShowsTheEdits();
    void embeddedPageIsNarrowerThanTheViewport_data();
    void embeddedPageIsNarrowerThanTheViewport();

private:
    // A member rather than a local of initTestCase, because a QTemporaryDir deletes its folder
    // when it is destroyed and the log in it is read until the last test.
    QTemporaryDir m_logDir;
};

void TestReportPreview::pdfWithAnEmptyPathIsRefusedSilently()
{
    const PatientReportData data = reportOfPages(1);
    PatientReportPrintService service;
    const QString before = userLogText();
    QVERIFY(!service.exportPdf(QString(), data, PatientReportPainter::layoutReport(data)));
    // The whole log is compared, not a count of one message, so neither a success nor a failure
    // entry may appear. This differs from a layout without pages, which is refused with an entry.
    QCOMPARE(userLogText(), before);
}

void TestReportPreview::layoutWithoutPagesFails()
{
    PatientReportPrintService service;
    ReportPageLayout empty;
    // The page size is a valid one, so that the missing pages are the only thing wrong with the
    // layout.
    empty.pageSize = QSizeF(PatientReportPainter::PageWidth, PatientReportPainter::PageHeight);
    QTemporaryDir dir;
    const int exportFailures = userLogCount(QStringLiteral("Failed to export report"));
    QVERIFY(!service.exportPdf(dir.filePath(QStringLiteral("none.pdf")), PatientReportData(), empty));
    QCOMPARE(userLogCount(QStringLiteral("Failed to export report")), exportFailures + 1);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("none.pdf"))));

    const int printFailures = userLogCount(QStringLiteral("Failed to print report"));
    // No handler for a print dialog is registered here. The refusal has to come before the dialog
    // opens, as a dialog would wait for an answer that nobody gives.
    QVERIFY(!service.print(nullptr, PatientReportData(), empty));
    QCOMPARE(userLogCount(QStringLiteral("Failed to print report")), printFailures + 1);
}

void TestReportPreview::threePageReportGivesThreeA4PortraitPages()
{
    const PatientReportData data = reportOfPages(3);
    const ReportPageLayout layout = PatientReportPainter::layoutReport(data);
    QCOMPARE(layout.pages.size(), 3);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("three.pdf"));
    PatientReportPrintService service;
    const int exported = userLogCount(QStringLiteral("Exported report as PDF"));
    QVERIFY(service.exportPdf(path, data, layout));
    QCOMPARE(userLogCount(QStringLiteral("Exported report as PDF")), exported + 1);

    // Without a page range pdfinfo prints a single size for the document. With -f and -l it prints
    // one line per page, numbered, which is the form the expression below matches.
    const QString info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                             QStringLiteral("-l"), QStringLiteral("3"), path});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b"))), qPrintable(info));
    const QRegularExpression size(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    int pages = 0;
    for (auto it = size.globalMatch(info); it.hasNext(); ++pages) {
        const QRegularExpressionMatch match = it.next();
        // A4 is 210 × 297 mm, which at 72 points to the inch is 595.28 × 841.89 points. Width is
        // compared first, so a landscape page fails, and the tolerance of one point allows for
        // sizes rounded to whole points.
        QVERIFY2(qAbs(match.captured(1).toDouble() - 595.28) < 1.0, qPrintable(info));
        QVERIFY2(qAbs(match.captured(2).toDouble() - 841.89) < 1.0, qPrintable(info));
    }
    // The loop checks nothing when the expression matches nothing, so the number of matches is
    // checked as well.
    QCOMPARE(pages, 3);
    // Reads page 3 alone; the final "-" sends the text to standard output, where runTool picks it
    // up. The clinic and the doctor must be found on the last page too, not just on the first.
    const QString last = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("3"),
                                                               QStringLiteral("-l"), QStringLiteral("3"), path,
                                                               QStringLiteral("-")});
    QVERIFY2(last.contains(QStringLiteral("LAKESIDE EYE CLINIC")), qPrintable(last));
    QVERIFY2(last.contains(QStringLiteral("Doctor: Dr Wu")), qPrintable(last));
}

void TestReportPreview::pdfIntoAnUnwritableFolderFails()
{
    // Root may write anywhere; a folder below a regular file exists for
    // nobody.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plain-file"));
    QFile plain(file);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const PatientReportData data = reportOfPages(1);
    PatientReportPrintService service;
    const int failures = userLogCount(QStringLiteral("Failed to export report"));
    // The parent of the target is below a regular file, so the folder can't be created and the
    // file can't be opened, whatever rights the user has.
    QVERIFY(!service.exportPdf(file + QStringLiteral("/sub/report.pdf"), data, PatientReportPainter::layoutReport(data)));
    QCOMPARE(userLogCount(QStringLiteral("Failed to export report")), failures + 1);
}

void TestReportPreview::pdfIntoATargetRefusingWritesFails_data()
{
    QTest::addColumn<bool>("device");
    // The PDF engine reports no write errors; neither a device that takes
    // nothing nor a file that stops growing halfway is an exported report.
    QTest::newRow("device that is always full") << true;
    QTest::newRow("file cut off halfway") << false;
}

// One row writes to a device, the other to a file in a process whose file size is limited. Both
// expect the same three things: a false result, one failure entry and no success entry. They
// differ in what stays behind, as the device must survive and the partial file must not.
void TestReportPreview::pdfIntoATargetRefusingWritesFails()
{
    QFETCH(bool, device);
    const PatientReportData data = reportOfPages(3);
    const ReportPageLayout layout = PatientReportPainter::layoutReport(data);
    PatientReportPrintService service;
    QTemporaryDir dir;
    QString target = QStringLiteral("/dev/full");
    qint64 limit = 0;
    if (!device) {
        const QString whole = dir.filePath(QStringLiteral("whole.pdf"));
        QVERIFY(service.exportPdf(whole, data, layout));
        // Half the size of the same report written in full, so the second export is sure to run
        // into the limit. The check against 4096 makes certain that a fair part of the file can be
        // written before that happens.
        limit = QFileInfo(whole).size() / 2;
        QVERIFY(limit > 4096);
        target = dir.filePath(QStringLiteral("cut.pdf"));
    }
    const int exported = userLogCount(QStringLiteral("Exported report as PDF"));
    const int failures = userLogCount(QStringLiteral("Failed to export report"));
    bool result = true;
    if (device) {
        result = service.exportPdf(target, data, layout);
    } else {
        // Writes beyond the limit fail in this process, as on a full disk.
        rlimit saved{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // A write beyond the size limit raises SIGXFSZ, whose default action ends the process.
        // With the signal ignored, the write returns an error instead, and that is the case the
        // export has to notice.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit cut = saved;
        // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise
        // the soft one again afterwards without special rights.
        cut.rlim_cur = rlim_t(limit);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &cut), 0);
        // The result is kept and checked later. A failing QVERIFY returns from the function at
        // once, which here would leave the limit in force for every file the remaining tests
        // write.
        result = service.exportPdf(target, data, layout);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        // The handler comes back after the limit is lifted, so there is no moment in which a long
        // write could end the process.
        std::signal(SIGXFSZ, previousHandler);
    }
    QVERIFY(!result);
    QCOMPARE(userLogCount(QStringLiteral("Exported report as PDF")), exported);
    QCOMPARE(userLogCount(QStringLiteral("Failed to export report")), failures + 1);
    if (device)
        QVERIFY(QFileInfo(target).exists());  // the device itself stays
    else
        QVERIFY2(!QFileInfo::exists(target), "an incomplete report was left behind");
}

void TestReportPreview::cancelledPrintDialogPrintsNothing()
{
    PatientReportPreviewDialog preview(reportOfPages(2));
    QSignalSpy printed(&preview, &PatientReportPreviewDialog::printed);
    const QString before = userLogText();
    bool dialogShown = false;
    // Registered before the click, because the click doesn't return until the dialog is closed.
    // The handler rejects the dialog from inside that call.
    whenModal<QPrintDialog>([&dialogShown](QPrintDialog* dialog) {
        dialogShown = true;
        dialog->reject();
    });
    preview.printButton()->click();
    // Without this, a button that opens no dialog would pass as well, since nothing is printed
    // then either.
    QVERIFY(dialogShown);
    QCOMPARE(printed.count(), 0);
    QCOMPARE(userLogText(), before);
}

void TestReportPreview::printAcceptedToFileIsLoggedAndAnnounced()
{
    PatientReportPreviewDialog preview(reportOfPages(2));
    QSignalSpy printed(&preview, &PatientReportPreviewDialog::printed);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    bool fieldFound = false;
    // The handler only records what it finds. A failing QVERIFY inside the lambda would return
    // from the lambda alone, leaving the dialog open, so the checks follow after the click.
    whenModal<QPrintDialog>([&](QPrintDialog* dialog) {
        QLineEdit* field = printFileField(dialog);
        // The field must be there and be enabled, as typing a path into a disabled one would say
        // nothing about where the dialog prints.
        fieldFound = field && field->isEnabled();
        if (field)
            field->setText(path);
        dialog->accept();
    });
    const int logged = userLogCount(QStringLiteral("Printed report"));
    preview.printButton()->click();
    QVERIFY(fieldFound);
    // The preview's signal and the log entry must each come exactly once, and the file read back
    // must have both pages.
    QCOMPARE(printed.count(), 1);
    QCOMPARE(userLogCount(QStringLiteral("Printed report")), logged + 1);
    const QString info = runTool(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b"))), qPrintable(info));
}

void TestReportPreview::printedPagesFollowTheChosenRange_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("firstPrinted");
    // A start of 0 means that the dialog's range is left alone. The last two columns are the
    // number of pages expected and the report page that comes out first.
    QTest::newRow("all pages") << 0 << 0 << 3 << 1;
    QTest::newRow("pages 2 to 3") << 2 << 3 << 2 << 2;
    QTest::newRow("page 2 only") << 2 << 2 << 1 << 2;
    // The end is cut to the report: of pages 3 to 7 in a report of 3, only page 3 exists, so one
    // page is printed.
    QTest::newRow("from the last page beyond the end") << 3 << 7 << 1 << 3;
}

// The same report is exported whole as a reference and printed through the dialog into a second
// file. Comparing the text of a printed page with that of the reference page shows which page was
// printed, and not just how many.
void TestReportPreview::printedPagesFollowTheChosenRange()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, pages);
    QFETCH(int, firstPrinted);
    const PatientReportData data = reportOfPages(3);
    const ReportPageLayout layout = PatientReportPainter::layoutReport(data);
    QCOMPARE(layout.pages.size(), 3);
    QTemporaryDir dir;
    const QString reference = dir.filePath(QStringLiteral("reference.pdf"));
    PatientReportPrintService service;
    QVERIFY(service.exportPdf(reference, data, layout));
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    // Already true for the row that chooses no range, as the handler doesn't touch it then. In the
    // other rows it becomes true only if the dialog's range fields are found and enabled.
    bool rangeSet = from == 0;
    whenModal<QPrintDialog>([&](QPrintDialog* dialog) {
        if (QLineEdit* field = printFileField(dialog))
            field->setText(path);
        if (from > 0) {
            auto* range = dialog->findChild<QRadioButton*>(QStringLiteral("printRange"));
            auto* first = dialog->findChild<QSpinBox*>(QStringLiteral("from"));
            auto* last = dialog->findChild<QSpinBox*>(QStringLiteral("to"));
            rangeSet = range && first && last && range->isEnabled();
            if (rangeSet) {
                range->setChecked(true);
                // The end is set before the start, so that the start isn't raised above an end
                // that is still to be changed.
                last->setValue(to);
                first->setValue(from);
            }
        }
        dialog->accept();
    });
    QVERIFY(service.print(nullptr, data, layout));
    QVERIFY(rangeSet);
    const QString info = runTool(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(pages))), qPrintable(info));
    // The first printed page is that page of the report.
    auto pageText = [](const QString& file, int page) {
        const QString number = QString::number(page);
        return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), number, QStringLiteral("-l"), number, file,
                                                     QStringLiteral("-")});
    };
    const QString printed = pageText(path, 1);
    // runTool returns empty text when it fails, and two empty texts would compare as equal. The
    // printed page must therefore have text before it is compared.
    QVERIFY(!printed.trimmed().isEmpty());
    QCOMPARE(printed, pageText(reference, firstPrinted));
}

// Pages 4 to 5 of a report of 3: nothing to print, and the user is told.
void TestReportPreview::rangeStartingAfterTheLastPagePrintsNothing()
{
    const PatientReportData data = reportOfPages(3);
    const ReportPageLayout layout = PatientReportPainter::layoutReport(data);
    QCOMPARE(layout.pages.size(), 3);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    bool rangeSet = false;
    whenModal<QPrintDialog>([&](QPrintDialog* dialog) {
        if (QLineEdit* field = printFileField(dialog))
            field->setText(path);
        auto* range = dialog->findChild<QRadioButton*>(QStringLiteral("printRange"));
        auto* first = dialog->findChild<QSpinBox*>(QStringLiteral("from"));
        auto* last = dialog->findChild<QSpinBox*>(QStringLiteral("to"));
        rangeSet = range && first && last && range->isEnabled();
        if (rangeSet) {
            range->setChecked(true);
            // Both values lie past the three pages, so cutting the end to the report leaves 4 to
            // 3, a range without pages. In the row for pages 3 to 7 of the range test, one page is
            // left.
            last->setValue(5);
            first->setValue(4);
        }
        dialog->accept();
    });
    MessageBoxScript boxes;
    // The answer is prepared before print is called, because the warning appears during that call.
    boxes.answer(CommonMessageBox::AcceptButton);
    PatientReportPrintService service;
    const QString before = userLogText();
    QVERIFY(!service.print(nullptr, data, layout));
    QVERIFY(rangeSet);
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(boxes.boxes().size(), qsizetype(1));
    QCOMPARE(boxes.boxes().first().kind, int(CommonMessageBox::Warning));
    QCOMPARE(boxes.boxes().first().lines.join(QLatin1Char(' ')),
             QStringLiteral("The chosen pages start after the last page of the report (page 3). Nothing was printed."));
    // Only the part of the log added since the snapshot is searched, as earlier tests have printed
    // reports and left the same words in it.
    QVERIFY(!userLogText().mid(before.size()).contains(QStringLiteral("Printed report")));
}

// On a screen lower than its 800 × 900 (as this test's offscreen screen is),
// the preview opens within the screen, so that its title bar with Print and
// Save is on the screen.
void TestReportPreview::previewFitsTheScreen()
{
    PatientReportPreviewDialog preview(reportOfPages(2));
    // The preview is never shown here, so what is compared is the size it gets when it is made.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    QVERIFY2(preview.width() <= screen.width() && preview.height() <= screen.height(),
             qPrintable(QStringLiteral("%1 x %2 on %3 x %4")
                            .arg(preview.width())
                            .arg(preview.height())
                            .arg(screen.width())
                            .arg(screen.height())));
}

void TestReportPreview::pagesFillTheViewportWidth()
{
    PatientReportPreviewDialog preview(reportOfPages(2));
    preview.scrollArea()->setFixedWidth(400);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    // The viewport is as wide as the scroll area, so neither a frame nor a vertical scroll bar
    // takes width from the pages.
    QTRY_COMPARE(preview.scrollArea()->viewport()->width(), 400);
    QCOMPARE(preview.pages().size(), 2);
    // The pages are resized as events are handled, hence the repeated comparison. Their height
    // follows from the A4 ratio: 400 × 841.89 / 595.28 is 565.7, rounded to 566.
    for (PatientReportPreviewPage* page : preview.pages())
        QTRY_COMPARE(page->size(), QSize(400, 566));
}

void TestReportPreview::pageHeightFollowsThePageSize_data()
{
    QTest::addColumn<QSizeF>("pageSize");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("A4 at 400") << QSizeF(595.28, 841.89) << 400 << 566;
    // 1000 × 841.89 / 595.28 is 1414.3, which rounds down to 1414.
    QTest::newRow("A4 at 1000") << QSizeF(595.28, 841.89) << 1000 << 1414;
    // A default QSizeF is invalid, with both sides at -1, and can't give a ratio. The expected
    // height is 1415, one more than in the A4 row, so this case doesn't get its height by the same
    // sum.
    QTest::newRow("invalid at 1000") << QSizeF() << 1000 << 1415;
    // The height never falls below 1, even for a width of 0.
    QTest::newRow("invalid at 0") << QSizeF() << 0 << 1;
}

// Checks the height that a page reports for a width and then what the fit makes of it. The fit
// sets the minimum and maximum height to the same value, so a layout can't stretch the page out of
// proportion.
void TestReportPreview::pageHeightFollowsThePageSize()
{
    QFETCH(QSizeF, pageSize);
    QFETCH(int, width);
    QFETCH(int, height);
    const PatientReportData data = reportOfPages(1);
    ReportPageLayout layout = PatientReportPainter::layoutReport(data);
    layout.pageSize = pageSize;
    QWidget parent;
    PatientReportPreviewPage page(data, layout, 0, &parent);
    QCOMPARE(page.heightForWidth(width), height);
    fitReportPageToWidth(&page, width);
    // The width is kept at 1 or more as well: the row with width 0 ends as a page of 1 × 1.
    QCOMPARE(page.size(), QSize(qMax(width, 1), height));
    QCOMPARE(page.minimumHeight(), height);
    QCOMPARE(page.maximumHeight(), height);
}

void TestReportPreview::zeroViewportWidthSkipsTheFit()
{
    PatientReportPreviewDialog preview(reportOfPages(1));
    QCOMPARE(preview.pages().size(), 1);
    PatientReportPreviewPage* page = preview.pages().first();
    // Made at the rounded page width with the height for it.
    QCOMPARE(page->minimumHeight(), page->heightForWidth(595));
    QCOMPARE(page->maximumHeight(), page->heightForWidth(595));
    preview.scrollArea()->setFixedWidth(0);
    // Lets pending layout and resize events run, so that the viewport really is 0 wide before the
    // fit is called directly.
    QCoreApplication::processEvents();
    QCOMPARE(preview.scrollArea()->viewport()->width(), 0);
    const QSize before = page->size();
    preview.fitPagesToViewport();
    // A fit at width 0 would have made the page 1 px wide and 1 px high.
    QCOMPARE(page->size(), before);
    QCOMPARE(page->minimumHeight(), page->heightForWidth(595));
}

void TestReportPreview::pageOutsideTheLayoutPaintsNothing()
{
    const PatientReportData data = reportOfPages(1);
    const ReportPageLayout layout = PatientReportPainter::layoutReport(data);
    QWidget parent;
    // The report has one page, so 0 is the only valid index. Tried are the one before it, the one
    // just past the end and one far beyond.
    for (int index : {-1, 1, 7}) {
        PatientReportPreviewPage page(data, layout, index, &parent);
        fitReportPageToWidth(&page, 100);
        const QImage image = render(&page, Qt::magenta);
        // At a width of 100 the page is 141 high, so this point is about its middle and the next
        // one is in the corner. Neither may have been painted over.
        QCOMPARE(image.pixelColor(50, 70), QColor(Qt::magenta));
        QCOMPARE(image.pixelColor(1, 1), QColor(Qt::magenta));
    }
    // The counterpart: a valid page paints its corner white. Without it, the checks above would
    // also pass if render drew nothing at all.
    PatientReportPreviewPage shown(data, layout, 0, &parent);
    fitReportPageToWidth(&shown, 100);
    QCOMPARE(render(&shown, Qt::magenta).pixelColor(1, 1), QColor(Qt::white));
}

void TestReportPreview::saveAsPdfNamesTheFile_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    // The ending is added unless the name already has it, in capitals or not. Another ending isn't
    // replaced but kept in front: "report.txt" becomes "report.txt.pdf".
    QTest::newRow("no extension") << "report" << "report.pdf";
    QTest::newRow("capital extension") << "Report.PDF" << "Report.PDF";
    QTest::newRow("other extension") << "report.txt" << "report.txt.pdf";
}

void TestReportPreview::saveAsPdfNamesTheFile()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QTemporaryDir dir;
    PatientReportPreviewDialog preview(reportOfPages(1));
    QString caption;
    QString filter;
    // Takes the place of the real file dialog. It gives a path only if the preview passes itself
    // as the parent; with any other parent the empty answer counts as cancelled, no file is
    // written and the listing below fails.
    preview.setSaveFileDialog([&](QWidget* parent, const QString& c, const QString& f) {
        caption = c;
        filter = f;
        return parent == &preview ? dir.filePath(chosen) : QString();
    });
    MessageBoxScript boxes;
    preview.savePdfButton()->click();
    QCOMPARE(caption, QStringLiteral("Save PDF"));
    QCOMPARE(filter, QStringLiteral("PDF files (*.pdf)"));
    // The folder must hold this one file and nothing else, so nothing was also written under the
    // name as it was typed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
    QVERIFY(boxes.boxes().isEmpty());
}

void TestReportPreview::saveDialogAsksAboutTheFileWritten_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("replace");  // the answer to the question
    // In each row the typed name differs from the file that exists. Asking about the typed name
    // alone would find no such file and would replace the earlier report without a question.
    QTest::newRow("no extension, kept") << "report" << "report.pdf" << false;
    QTest::newRow("no extension, replaced") << "report" << "report.pdf" << true;
    QTest::newRow("other extension, kept") << "report.v2" << "report.v2.pdf" << false;
    QTest::newRow("other extension, replaced") << "report.v2" << "report.v2.pdf" << true;
}

// Through the real save dialog: a name typed without ".pdf" where a report
// of that name with ".pdf" exists is asked about, and the answer holds.
void TestReportPreview::saveDialogAsksAboutTheFileWritten()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, replace);
    QTemporaryDir dir;
    const QString target = dir.filePath(written);
    // Plain text that can't be mistaken for a PDF, so the content alone shows afterwards whether
    // the file was replaced.
    const QByteArray earlier("the report saved last week");
    {
        // The inner block closes the file, which writes its buffer out before the dialog looks at
        // the folder.
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(earlier), qint64(earlier.size()));
    }
    PatientReportPreviewDialog preview(reportOfPages(1));
    tessara::test::SaveDialogDriver driver;
    driver.typeAndSave(dir.filePath(typed), replace ? QMessageBox::Yes : QMessageBox::No);
    preview.savePdfButton()->click();
    QVERIFY(driver.opened);
    // The question has to name the file with its ".pdf" ending, which is the one at stake, not the
    // name that was typed.
    QCOMPARE(driver.question, QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(written));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A replaced file begins with the PDF signature. After a refusal, every byte must be as
    // before.
    const QByteArray now = file.readAll();
    if (replace)
        QVERIFY2(now.startsWith("%PDF"), now.left(40).constData());
    else
        QCOMPARE(now, earlier);
}

void TestReportPreview::cancelledSaveDoesNothing()
{
    PatientReportPreviewDialog preview(reportOfPages(1));
    int asked = 0;
    preview.setSaveFileDialog([&asked](QWidget*, const QString&, const QString&) {
        ++asked;
        // An empty path stands for a cancelled dialog. The preview has to stop there, before it
        // adds ".pdf" or calls the export, so there is no message box and no new log entry.
        return QString();
    });
    MessageBoxScript boxes;
    const QString before = userLogText();
    preview.savePdfButton()->click();
    QCOMPARE(asked, 1);
    QCOMPARE(userLogText(), before);
    QVERIFY(boxes.boxes().isEmpty());
}

void TestReportPreview::failedSaveIsShownOverThePreview()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plain-file"));
    QFile plain(file);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    PatientReportPreviewDialog preview(reportOfPages(1));
    // The folder of this path lies below a regular file, so the export fails for any user. The
    // name has no ending, which sends it through the same completion as a normal save.
    preview.setSaveFileDialog(
        [&file](QWidget*, const QString&, const QString&) { return file + QStringLiteral("/sub/report"); });
    MessageBoxScript boxes;
    boxes.answer(CommonMessageBox::AcceptButton);
    const int failures = userLogCount(QStringLiteral("Failed to export report"));
    preview.savePdfButton()->click();
    QCOMPARE(boxes.boxes().size(), qsizetype(1));
    QCOMPARE(boxes.boxes().first().kind, int(CommonMessageBox::Warning));
    QVERIFY(boxes.boxes().first().lines.contains(QStringLiteral("Failed to export report")));
    QCOMPARE(userLogCount(QStringLiteral("Failed to export report")), failures + 1);
}

// A report saved again under the same name while the disk fills up: the
// examiner is told, the report saved before stays whole, nothing half
// written is left, and the same save works once there is room again. The
// room runs out in the middle of the report, or only for its last part,
// which the file's write buffer holds until the end.
void TestReportPreview::saveOntoAFullDiskKeepsTheEarlierReport_data()
{
    QTest::addColumn<bool>("roomForAllButTheEnd");
    QTest::newRow("room for half of it") << false;
    QTest::newRow("room for all but its end") << true;
}

void TestReportPreview::saveOntoAFullDiskKeepsTheEarlierReport()
{
    QFETCH(bool, roomForAllButTheEnd);
    // One page before and three after, so that the two reports differ in size and page count and
    // can't be confused at the end.
    const PatientReportData earlierData = reportOfPages(1);
    const PatientReportData laterData = reportOfPages(3);
    PatientReportPrintService service;
    QTemporaryDir scratch;
    const QString measure = scratch.filePath(QStringLiteral("later.pdf"));
    // A first export to an ordinary folder measures how many bytes the later report takes. The
    // size of the small disk and the room left on it are both worked out from this.
    QVERIFY(service.exportPdf(measure, laterData, PatientReportPainter::layoutReport(laterData)));
    const qint64 laterSize = QFileInfo(measure).size();

    tessara::test::SmallDisk disk(4 * laterSize + 1024 * 1024);
    QVERIFY2(disk.isMounted(), qPrintable(disk.errorString()));
    const QString target = disk.path() + QStringLiteral("/report.pdf");
    // Written while the disk still has plenty of room. It has to come before the filling, as it is
    // the file that the failed save must leave alone.
    QVERIFY(service.exportPdf(target, earlierData, PatientReportPainter::layoutReport(earlierData)));
    QFile earlierFile(target);
    QVERIFY(earlierFile.open(QIODevice::ReadOnly));
    const QByteArray earlier = earlierFile.readAll();
    earlierFile.close();
    // The disk keeps up to a page (4 kB) more than asked for. With 8 kB
    // less room than the report needs, the first 16 kB the file's buffer
    // writes out fit, and its last part, held to the end, does not.
    QVERIFY2(laterSize >= 16384 + 8192 && laterSize < 2 * 16384, qPrintable(QString::number(laterSize)));
    QVERIFY(disk.fill(roomForAllButTheEnd ? laterSize - 8192 : laterSize / 2));
    QVERIFY(disk.freeBytes() < laterSize);

    PatientReportPreviewDialog preview(laterData);
    preview.setSaveFileDialog([&disk](QWidget*, const QString&, const QString&) {
        return disk.path() + QStringLiteral("/report");
    });
    MessageBoxScript boxes;
    boxes.answer(CommonMessageBox::AcceptButton);
    preview.savePdfButton()->click();
    QCOMPARE(boxes.boxes().size(), qsizetype(1));
    QCOMPARE(boxes.boxes().first().kind, int(CommonMessageBox::Warning));
    QVERIFY(boxes.boxes().first().lines.contains(QStringLiteral("Failed to export report")));
    // The file was closed after the first reading and is opened again by name, so this reads
    // whatever is now stored under that name.
    QVERIFY(earlierFile.open(QIODevice::ReadOnly));
    QVERIFY2(earlierFile.readAll() == earlier, "the report saved before was damaged");
    earlierFile.close();
    // Hidden files are listed too, so a temporary file with a leading dot would be noticed. The
    // filler that takes up the room is the only other file expected.
    const QStringList left = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QCOMPARE(left, QStringList({QStringLiteral(".filler"), QStringLiteral("report.pdf")}));

    // Frees the room again and saves from the same preview, so a failed save must not leave the
    // dialog unable to save. The count of boxes stays at 1, which means that no second warning
    // came.
    QVERIFY(disk.release());
    preview.savePdfButton()->click();
    QCOMPARE(boxes.boxes().size(), qsizetype(1));
    QVERIFY(QFileInfo(target).size() != earlier.size());
    const QString info = runTool(QStringLiteral("pdfinfo"), {target});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b"))), qPrintable(info));
}

void TestReportPreview::openAndCloseWithoutEditEmitsNothing()
{
    GlobalConfig::instance().setHospitalInfo(clinic());
    ReportSettingView view;
    view.loadSettings();
    QSignalSpy saved(&view, &ReportSettingView::signalSaveSettings);
    QCOMPARE(view.nameLineEdit()->text(), QStringLiteral("LAKESIDE EYE CLINIC"));
    // The timer can only fire once exec has started its event loop, so the key reaches a dialog
    // that is open. Escape rejects it.
    QTimer::singleShot(0, &view, [&view]() { QTest::keyClick(&view, Qt::Key_Escape); });
    view.exec();
    QCOMPARE(saved.count(), 0);
    QVERIFY(!view.isDirty());
}

void TestReportPreview::longStoredTextIsNotCutByOpening()
{
    HospitalInfoEntity info = clinic();
    info.setAddress1(QString(120, QLatin1Char('a')));
    GlobalConfig::instance().setHospitalInfo(info);
    ReportSettingView view;
    view.loadSettings();
    QSignalSpy saved(&view, &ReportSettingView::signalSaveSettings);
    // The field holds 100 characters and shows the first part of the 120 stored. That cut must not
    // count as an edit: closing saves nothing, and the record still has the full text because this
    // field was never changed by the user.
    QCOMPARE(view.address1LineEdit()->text().size(), 100);
    view.done(QDialog::Rejected);
    QCOMPARE(saved.count(), 0);
    QCOMPARE(view.editedSettings().address1().size(), 120);
}

void TestReportPreview::changeUndoneStillSavesOnce()
{
    GlobalConfig::instance().setHospitalInfo(clinic());
    ReportSettingView view;
    view.loadSettings();
    QSignalSpy saved(&view, &ReportSettingView::signalSaveSettings);
    // The text goes from empty to "555" and back. Being edited is what counts, not a difference
    // from the stored record, so the dialog still saves.
    view.telLineEdit()->setText(QStringLiteral("555"));
    view.telLineEdit()->setText(QString());
    view.close();
    // The dialog is ended twice, by close and then by done, yet the signal may come only once.
    view.done(QDialog::Accepted);
    QCOMPARE(saved.count(), 1);
    const HospitalInfoEntity sent = saved.first().first().value<HospitalInfoEntity>();
    QCOMPARE(sent.tel(), QString());
    QCOMPARE(sent.hospitalName(), QStringLiteral("LAKESIDE EYE CLINIC"));
}

void TestReportPreview::fieldsKeepAHundredCharacters_data()
{
    QTest::addColumn<int>("field");
    const QStringList names{"name", "address 1", "address 2", "tel", "website", "email", "headline"};
    // The row number is an index into the list of edit fields and the list of getters in the test
    // below. All three lists must keep the same order, or a field would be checked against another
    // one's value.
    for (int i = 0; i < names.size(); ++i)
        QTest::newRow(qPrintable(names.at(i))) << i;
}

void TestReportPreview::fieldsKeepAHundredCharacters()
{
    QFETCH(int, field);
    ReportSettingView view;
    view.loadSettings();
    const QList<CommonLineEdit*> edits{view.nameLineEdit(),    view.address1LineEdit(), view.address2LineEdit(),
                                       view.telLineEdit(),     view.websiteLineEdit(),  view.emailLineEdit(),
                                       view.headlineLineEdit()};
    const QList<std::function<QString(const HospitalInfoEntity&)>> values{
        &HospitalInfoEntity::hospitalName, &HospitalInfoEntity::address1, &HospitalInfoEntity::address2,
        &HospitalInfoEntity::tel,          &HospitalInfoEntity::website,  &HospitalInfoEntity::email,
        &HospitalInfoEntity::headline};
    // One character more than the limit, sent as key presses the way a user types. The 101st must
    // be dropped in the field and in the record built from it.
    const QString typed = QString(101, QLatin1Char('x'));
    QTest::keyClicks(edits.at(field), typed);
    QCOMPARE(edits.at(field)->text(), typed.left(100));
    QCOMPARE(values.at(field)(view.editedSettings()), typed.left(100));
}

void TestReportPreview::deletingTheLogoRemovesItsFileAtOnce()
{
    const QString folder = AppSettings::instance().reportLogoFolder();
    const QString stored = QDir(folder).filePath(QStringLiteral("clinic.png"));
    QImage image(6, 6, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(stored, "PNG"));
    HospitalInfoEntity info = clinic();
    // A bare file name is looked up in the logo folder, so the view must report the full path of
    // the picture saved above.
    info.setLogoPath(QStringLiteral("clinic.png"));
    // A second reference to the logo besides the file name. Deleting has to clear both, as the
    // last two checks show.
    info.setLogo(QStringLiteral("server-ref"));
    GlobalConfig::instance().setHospitalInfo(info);
    ReportSettingView view;
    view.loadSettings();
    QCOMPARE(view.logoFile(), stored);
    // The dialog isn't shown in this test, so isVisible would be false in any case. isHidden tells
    // whether the button itself was hidden.
    QVERIFY(!view.deleteLogoButton()->isHidden());
    QSignalSpy saved(&view, &ReportSettingView::signalSaveSettings);
    view.deleteLogoButton()->click();
    // The file goes at the click, while the record is sent only when the dialog ends. Ending it as
    // rejected makes no difference: the change is still saved.
    QVERIFY(!QFile::exists(stored));
    QVERIFY(view.deleteLogoButton()->isHidden());
    QCOMPARE(saved.count(), 0);
    view.done(QDialog::Rejected);
    QCOMPARE(saved.count(), 1);
    const HospitalInfoEntity sent = saved.first().first().value<HospitalInfoEntity>();
    QCOMPARE(sent.logoPath(), QString());
    QCOMPARE(sent.logo(), QString());
}

void TestReportPreview::deletingALogoOutsideTheFolderKeepsTheFile_data()
{
    QTest::addColumn<bool>("absolute");
    QTest::newRow("configured absolute path") << true;
    QTest::newRow("legacy temp folder") << false;
}

void TestReportPreview::deletingALogoOutsideTheFolderKeepsTheFile()
{
    QFETCH(bool, absolute);
    // The file "elsewhere.png" is never created in here, so the link made below leads nowhere,
    // though its name is taken in the logo folder.
    QTemporaryDir pictures;
    const QString folder = AppSettings::instance().reportLogoFolder();
    const QString tempFolder = AppSettings::instance().tempPath();
    // A test can't count on the temp folder being there, and saving the picture wouldn't create
    // it.
    QVERIFY(QDir().mkpath(tempFolder));
    const QString own = absolute ? QDir(pictures.path()).filePath(QStringLiteral("own.png"))
                                 : QDir(tempFolder).filePath(QStringLiteral("own.png"));
    QImage image(6, 6, QImage::Format_RGB32);
    image.fill(Qt::green);
    QVERIFY(image.save(own, "PNG"));
    // A link of that name in the logo folder: the store refuses to copy
    // over it and hands out the found file itself.
    QVERIFY(QFile::link(QDir(pictures.path()).filePath(QStringLiteral("elsewhere.png")),
                        QDir(folder).filePath(QStringLiteral("own.png"))));
    HospitalInfoEntity info = clinic();
    info.setLogoPath(absolute ? own : QStringLiteral("own.png"));
    GlobalConfig::instance().setHospitalInfo(info);
    ReportSettingView view;
    view.loadSettings();
    QCOMPARE(view.logoFile(), own);
    QSignalSpy saved(&view, &ReportSettingView::signalSaveSettings);
    view.deleteLogoButton()->click();
    // The view lets go of the logo and saves an empty path, but the file stays, because it lies
    // outside the logo folder. Only files inside that folder are removed with the logo.
    QVERIFY(QFile::exists(own));
    QVERIFY(view.logoFile().isEmpty());
    view.done(QDialog::Rejected);
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.first().first().value<HospitalInfoEntity>().logoPath(), QString());
    // The temp folder isn't cleared between tests, so the picture of the second row is removed by
    // hand.
    QFile::remove(own);
}

void TestReportPreview::logoOfTheSameNameReplacesTheStoredFile()
{
    const QString folder = AppSettings::instance().reportLogoFolder();
    const QString stored = QDir(folder).filePath(QStringLiteral("logo.png"));
    // Stored and chosen picture have the same name and size and differ only in colour, so one
    // pixel shows which of them the folder holds afterwards.
    QImage red(6, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(stored, "PNG"));
    HospitalInfoEntity info = clinic();
    info.setLogoPath(QStringLiteral("logo.png"));
    GlobalConfig::instance().setHospitalInfo(info);

    QTemporaryDir pictures;
    const QString chosen = QDir(pictures.path()).filePath(QStringLiteral("logo.png"));
    QImage blue(6, 6, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QVERIFY(blue.save(chosen, "PNG"));
    ReportSettingView view;
    view.loadSettings();
    QString caption;
    view.setOpenFileDialog([&](QWidget*, const QString& c, const QString&) {
        caption = c;
        return chosen;
    });
    view.logoButton()->click();
    QCOMPARE(caption, QStringLiteral("Select Logo"));
    // The view points to the copy in the logo folder and not to the chosen file, and the record
    // keeps the bare name. The copy takes the old name instead of getting a new one beside it.
    QCOMPARE(view.logoFile(), stored);
    QCOMPARE(QImage(stored).pixelColor(0, 0), QColor(Qt::blue));
    QVERIFY(view.isDirty());
    QCOMPARE(view.editedSettings().logoPath(), QStringLiteral("logo.png"));

    // A cancelled choice changes nothing.
    view.setOpenFileDialog([](QWidget*, const QString&, const QString&) { return QString(); });
    view.logoButton()->click();
    QCOMPARE(view.logoFile(), stored);
}

void TestReportPreview::loadWhileDirtyKeepsTheEdits()
{
    GlobalConfig::instance().setHospitalInfo(clinic());
    ReportSettingView view;
    view.loadSettings();
    // The first load's own preview comes a moment later; the page to keep
    // is the one it shows.
    QTest::qWait(80);
    // From here on the view counts as edited, which is what makes it ignore the second load.
    view.nameLineEdit()->setText(QStringLiteral("Edited name"));
    view.emailLineEdit()->setText(QStringLiteral("desk@example.org"));
    // Guarded: a page deleted and remade may come back at the same address.
    const QPointer<PatientReportPreviewPage> page = view.previewPage();
    QVERIFY(page);
    // A newer record arrives from elsewhere: it is announced, and ignored.
    GlobalConfig::instance().setHospitalInfo(clinic(QStringLiteral("Server name")));
    view.loadSettings();
    // Waits as long as after the first load, so that a preview remade by mistake would have had
    // time to appear.
    QTest::qWait(80);
    QCOMPARE(view.nameLineEdit()->text(), QStringLiteral("Edited name"));
    QCOMPARE(view.editedSettings().hospitalName(), QStringLiteral("Edited name"));
    QCOMPARE(view.editedSettings().email(), QStringLiteral("desk@example.org"));
    QVERIFY2(page, "the ignored load remade the preview");
    QVERIFY(view.previewPage() == page.data());
}

void TestReportPreview::printPreviewSavesOnceThenShowsTheEdits()
{
    GlobalConfig::instance().setHospitalInfo(clinic());
    auto* view = new ReportSettingView;
    view->loadSettings();
    QSignalSpy saved(view, &ReportSettingView::signalSaveSettings);
    QString previewName;
    // These starting values can't pass the checks below, so a preview that never opens isn't taken
    // for a good result.
    int savesWhenShown = -1;
    bool settingsVisibleWhenShown = true;
    // Reads the state at the moment the preview is open: by then the settings must have been saved
    // once and their dialog must be gone. Rejecting the preview lets the test go on.
    whenModal<PatientReportPreviewDialog>([&](PatientReportPreviewDialog* preview) {
        previewName = preview->reportData().hospitalInfo.hospitalName();
        savesWhenShown = int(saved.count());
        settingsVisibleWhenShown = view->isVisible();
        preview->reject();
    });
    // Runs inside exec, as the edit and the click need the settings dialog to be open. The click
    // ends that dialog, which is why exec returns without another answer.
    QTimer::singleShot(0, view, [view]() {
        view->nameLineEdit()->setText(QStringLiteral("Preview Clinic"));
        view->previewButton()->click();
    });
    view->exec();
    QCOMPARE(saved.count(), 1);
    // The preview opens only after the settings dialog has ended, so events must be handled until
    // its handler has stored the name.
    QTRY_COMPARE(previewName, QStringLiteral("Preview Clinic"));
    QCOMPARE(savesWhenShown, 1);
    QVERIFY(!settingsVisibleWhenShown);
    view->close();
    // Ending the dialog again must not send the same edits a second time.
    view->done(QDialog::Rejected);
    QCOMPARE(saved.count(), 1);
    delete view;
}

void TestReportPreview::embeddedPageIsNarrowerThanTheViewport_data()
{
    QTest::addColumn<int>("viewport");
    QTest::addColumn<int>("page");
    // The page is 8 pixels narrower than the viewport: 500 gives 492. For 5 that would be -3, so
    // the width stops at 1.
    QTest::newRow("wide") << 500 << 492;
    QTest::newRow("narrow") << 5 << 1;
}

void TestReportPreview::embeddedPageIsNarrowerThanTheViewport()
{
    QFETCH(int, viewport);
    QFETCH(int, page);
    ReportSettingView view;
    view.scrollArea()->setFixedWidth(viewport);
    view.loadSettings();
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The page is made a moment after loading and not within loadSettings, so the pointer may
    // still be null at first. Its width is compared only once it exists and the viewport has its
    // final size.
    QTRY_VERIFY(view.previewPage());
    QTRY_COMPARE(view.scrollArea()->viewport()->width(), viewport);
    QTRY_COMPARE(view.previewPage()->width(), page);
    QCOMPARE(view.previewPage()->height(), view.previewPage()->heightForWidth(page));
    view.done(QDialog::Rejected);
}

// The test class is declared in a .cpp file, so the code moc generates for it has to be included
// here, after the class, for its slots to be found and run.
TESSARA_TEST_MAIN(TestReportPreview)
#include "test_report_preview.moc"
