/*
 * Exercises the TBUT report from stored exam items through per-eye view data, sorted tables and
 * charts, and paging in the viewer, to the PDF on disk. Helpers at the top build items with known
 * times and values and read finished PDFs back with the command-line tools pdfinfo and pdftoppm,
 * so the PDF checks need both tools. Tests that expect an export to end wait for the viewer's
 * printFinished signal or for a user log line, because the file is written in the background. Log
 * lines reach m_logLines through one connection made in initTestCase, and init empties the list
 * before each test or data row, so a count of lines refers to the current run alone.
 */
#include "app/utils/UserLogManager.h"
#include "imaging/ExamTbutReport.h"
#include "app/PdfFileName.h"
#include "support/SaveDialogDriver.h"
#include "support/ShippedTranslations.h"
#include "support/SmallDisk.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The value is in milliseconds. The time is stored as text, in the same form the tables and range
// labels are expected to show, so a test can compare cell text with tbutCreatedAt() directly.
ExamItemEntity tbutItem(const QString& oculus, qint64 tbut, const QDateTime& at)
{
    ExamItemEntity item;
    item.setOculus(oculus);
    item.setTbut(tbut);
    item.setTbutCreatedAt(at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return item;
}

// `count` items one day apart from 2026-01-01, TBUT i % 20 seconds (stored
// in milliseconds).
QList<ExamItemEntity> series(int count, const QString& oculus = QStringLiteral("OS"))
{
    // With count 30 the first 15 items are reversed: index 0 holds January 15, index 14 holds
    // January 1, and index 7 stays January 8. A count of 0 gives an empty list, and counts below 4
    // stay in time order because a reversal of one item changes nothing.
    QList<ExamItemEntity> items;
    const QDateTime start(QDate(2026, 1, 1), QTime(8, 0));
    for (int i = 0; i < count; ++i)
        items.append(tbutItem(oculus, (i % 20) * 1000, start.addDays(i)));
    // Stored order is not time order.
    std::reverse(items.begin(), items.begin() + count / 2);
    return items;
}

// A tool that can't start, runs past 60 seconds or exits with an error yields a "<... failed:
// ...>" text instead of its output. Callers that search the result then fail their check and print
// that text, which carries the tool's own error message.
QString runTool(const QString& tool, const QStringList& args)
{
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(tool, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The first page of `pdf` as an image at `dpi`, read back with pdftoppm.
QImage pdfPageImage(const QString& pdf, int dpi, const QString& folder)
{
    // With -singlefile pdftoppm adds no page number to the name, so the output is exactly
    // "page.png". A second call in the same folder overwrites it. If no such file is there, the
    // returned image is null.
    const QString prefix = QDir(folder).filePath(QStringLiteral("page"));
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

// Bounding box of the pixels that are not (near) white.
QRect inkBox(const QImage& image)
{
    // The box starts as a null rectangle, and uniting it with a 1 x 1 pixel gives just that pixel.
    // An image without ink therefore returns a null box, which isEmpty() reports as empty.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // One dark channel is enough, so pure red (255, 0, 0) counts as ink while a light grey
            // of 210 does not.
            if (c.red() < 200 || c.green() < 200 || c.blue() < 200)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Tells whether at least one clearly red pixel lies in the area; the tests use it to find the
// export button. The area must lie inside the image, because pixels are read without a bounds
// check.
bool hasRed(const QImage& image, const QRect& area)
{
    // QRect::bottom() and right() are the last row and column inside the rectangle, hence <= in
    // both loops.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                return true;
        }
    }
    return false;
}

}  // namespace

// Qt Test calls the private slots by itself: initTestCase once at the start, init before each test
// function and data row, and a slot ending in _data to supply the rows for the test of the same
// name.
class TbutReportTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_logDir;
    QStringList m_logLines;

private slots:
    void initTestCase()
    {
        // The log has to be running before the first export, as several tests judge the outcome by
        // the line written there. The folder is a temporary one owned by the test object, so it
        // lasts for the whole run.
        QVERIFY(utils::UserLogManager::instance().initialize(m_logDir.path(), 512000, 7));
        // Passing this as the context ties the connection to the test object and runs the lambda
        // in its thread, so a line logged from a worker thread would arrive through the event loop
        // and not touch the list concurrently.
        connect(&utils::UserLogManager::instance(), &utils::UserLogManager::userLogWritten, this,
                [this](const QString&, const QString& line) { m_logLines.append(line); });
    }
    void init() { m_logLines.clear(); }

    void splitsTheStoredReadingsPerEye()
    {
        PatientEntity patient;
        patient.setLastName(QStringLiteral("Lin"));
        const QDateTime t(QDate(2026, 1, 1), QTime(9, 0));
        // The eye code is matched exactly: the "od" item ends up in neither list, leaving two OS
        // items and one OD item. Values pass through in milliseconds without rounding or capping,
        // as 1999 and 40000 show.
        const TbutReportViewData data = buildTbutReportViewData(
            patient, {tbutItem(QStringLiteral("OS"), 1999, t), tbutItem(QStringLiteral("OD"), 999, t),
                      tbutItem(QStringLiteral("od"), 5000, t), tbutItem(QStringLiteral("OS"), 40000, t)});
        QCOMPARE(data.patient.lastName(), QStringLiteral("Lin"));
        QCOMPARE(data.osItems.size(), 2);
        QCOMPARE(data.osItems[0].tbut(), 1999);
        QCOMPARE(data.osItems[1].tbut(), 40000);
        QCOMPARE(data.odItems.size(), 1);
        QCOMPARE(data.odItems[0].tbut(), 999);
    }

    // The table and the chart show a reading as the tool bar and the
    // patient report do: seconds with one decimal, in the shown language.
    void readingsShowOneDecimal_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shortText");
        QTest::addColumn<QString>("longText");
        QTest::newRow("English") << QString() << QStringLiteral("9.6") << QStringLiteral("10.4");
        QTest::newRow("German") << QStringLiteral("de_DE") << QStringLiteral("9,6") << QStringLiteral("10,4");
        QTest::newRow("Chinese") << QStringLiteral("zh_CN") << QStringLiteral("9.6") << QStringLiteral("10.4");
    }

    void readingsShowOneDecimal()
    {
        QFETCH(QString, locale);
        QFETCH(QString, shortText);
        QFETCH(QString, longText);
        // Declared before the page so that it is destroyed after it: the translation stays
        // installed while the page builds and shows its texts. The English row leaves it null and
        // uses the source texts.
        std::unique_ptr<tessara::test::ShippedTranslation> translation;
        if (!locale.isEmpty()) {
            translation = std::make_unique<tessara::test::ShippedTranslation>(locale);
            QVERIFY2(translation->loaded(), qPrintable(translation->path()));
        }
        const QDateTime t(QDate(2026, 1, 1), QTime(9, 0));
        const TbutReportViewData data = buildTbutReportViewData(
            PatientEntity(), {tbutItem(QStringLiteral("OD"), 9600, t), tbutItem(QStringLiteral("OD"), 10400, t.addDays(1))});
        ExamTbutReportFirstPage page;
        // The table and the chart run in opposite directions. Row 0 holds the newest reading,
        // 10.4, while point 0 holds the oldest, 9.6. The chart keeps the fraction too: 9600 ms
        // becomes 9.6 and not 9.
        page.setOdItems(data.odItems);
        QStandardItemModel* model = page.odModel();
        QCOMPARE(model->rowCount(), 2);
        // Newest first.
        QCOMPARE(model->item(0, 2)->text(), longText);
        QCOMPARE(model->item(1, 2)->text(), shortText);
        QCOMPARE(page.odSeries()->count(), 2);
        QCOMPARE(page.odSeries()->at(0).y(), 9.6);
        QCOMPARE(page.odSeries()->at(1).y(), 10.4);
    }

    void firstPageChartsNewest25()
    {
        ExamTbutReportFirstPage page;
        QList<ExamItemEntity> items = series(30);
        // Index 7 is January 8, the eighth oldest of 30. The chart drops the five oldest, so this
        // reading is still plotted, as point 2.
        items[7].setTbut(40'000);  // 2026-01-01 + (14 - 7) ... a value above the chart's top
        page.setOsItems(items);
        page.setOdItems({});
        QLineSeries* chart = page.osSeries();
        QCOMPARE(chart->count(), 25);
        QCOMPARE(page.odSeries()->count(), 0);
        QCOMPARE(page.odModel()->rowCount(), 0);
        // The expected order comes from a sorted copy, while the page was given the unsorted list
        // and has to sort for itself.
        QList<ExamItemEntity> oldestFirst = items;
        sortTbutItemsOldestFirst(oldestFirst);
        for (int i = 0; i < 25; ++i) {
            QCOMPARE(chart->at(i).x(), double(i));
            // Chart point i is item i + 5 of the 30, counted from the oldest. Readings above 16
            // seconds are drawn at 16, so the 17, 18 and 19 second items land there as well as the
            // 40 second one. Integer division loses nothing here because the test values are whole
            // seconds.
            QCOMPARE(chart->at(i).y(), double(std::min<qint64>(oldestFirst[i + 5].tbut() / 1000, 16)));
        }
        QStandardItemModel* model = page.osModel();
        // The table lists all 30 items it is given although the chart stops at 25. Dividing a long
        // list among pages is left to the viewer.
        QCOMPARE(model->rowCount(), 30);
        for (int row = 0; row < 30; ++row) {
            QCOMPARE(model->item(row, 0)->text(), QString::number(row + 1));
            // Rows are numbered from 1 and run newest first, so row 0 is item 29 of the sorted
            // copy and row 29 is item 0.
            const ExamItemEntity& expected = oldestFirst[29 - row];
            QCOMPARE(model->item(row, 1)->text(), expected.tbutCreatedAt());
            QCOMPARE(model->item(row, 2)->text(), QStringLiteral("%1.0").arg(expected.tbut() / 1000));
        }
        // The 40 s item: listed as "40.0", plotted on the "≥15" line at 16.
        const int row40 = int(model->findItems(QStringLiteral("40.0"), Qt::MatchExactly, 2).value(0)->row());
        const QString time40 = model->item(row40, 1)->text();
        bool plotted = false;
        // The point is found by its time and not by its height alone, since other readings also
        // sit at 16.
        for (int i = 0; i < 25; ++i)
            plotted = plotted || (oldestFirst[i + 5].tbutCreatedAt() == time40 && chart->at(i).y() == 16.0);
        QVERIFY(plotted);
    }

    void nextPageListsOldestFirst()
    {
        ExamTbutReportNextPage page;
        // series(5) stores January 2 before January 1, so finding January 1 in row 0 shows that
        // this page sorts its input. Its order is the reverse of the first page's table.
        page.setOsItems(series(5));
        QCOMPARE(page.osModel()->rowCount(), 5);
        QCOMPARE(page.osModel()->item(0, 0)->text(), QStringLiteral("1"));
        QCOMPARE(page.osModel()->item(0, 1)->text(), QStringLiteral("2026-01-01 08:00:00"));
        QCOMPARE(page.osModel()->item(4, 1)->text(), QStringLiteral("2026-01-05 08:00:00"));
    }

    void unreadableTimesSortFirst()
    {
        QList<ExamItemEntity> items = series(3);
        // The middle item of three gets a time that can't be parsed. It moves ahead of the dated
        // ones, and its table cell is empty instead of repeating the bad text.
        items[1].setTbutCreatedAt(QStringLiteral("garbage"));
        sortTbutItemsOldestFirst(items);
        QCOMPARE(items[0].tbutCreatedAt(), QStringLiteral("garbage"));
        ExamTbutReportNextPage page;
        page.setOsItems(items);
        QCOMPARE(page.osModel()->item(0, 1)->text(), QString());
    }

    void genderTexts_data()
    {
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QString>("expected");
        QTest::newRow("female") << QStringLiteral("female") << QStringLiteral("Female");
        QTest::newRow("male") << QStringLiteral("male") << QStringLiteral("Male");
        // The stored value is compared with case: "MALE" is not "male" and falls into the same
        // default as an unknown or empty value.
        QTest::newRow("MALE") << QStringLiteral("MALE") << QStringLiteral("Not Specified");
        QTest::newRow("other") << QStringLiteral("other") << QStringLiteral("Not Specified");
        QTest::newRow("empty") << QString() << QStringLiteral("Not Specified");
    }
    void genderTexts()
    {
        QFETCH(QString, gender);
        QFETCH(QString, expected);
        QCOMPARE(tbutReportGenderText(gender), expected);
        ExamTbutReportFirstPage page;
        PatientEntity patient;
        patient.setGender(gender);
        page.setPatient(patient);
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("labelGender"))->text(), expected);
        // The patient has no name set, and the label then holds a single space, not an empty text.
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("labelName"))->text(), QStringLiteral(" "));
    }

    void ages()
    {
        // The age goes up on the birthday itself: 25 on March 14 and 26 on March 15.
        QCOMPARE(tbutReportAge(QStringLiteral("2000-03-15"), QDate(2026, 3, 14)), 25);
        QCOMPARE(tbutReportAge(QStringLiteral("2000-03-15"), QDate(2026, 3, 15)), 26);
        // A birth date that is not in year-month-day form gives -1, which no real age can be.
        QCOMPARE(tbutReportAge(QStringLiteral("15.03.2000"), QDate(2026, 3, 15)), -1);
        // Someone born on February 29 turns a year older on February 28 in a year without a leap
        // day: 26 on that date, still 25 the day before.
        QCOMPARE(tbutReportAge(QStringLiteral("2000-02-29"), QDate(2026, 2, 28)), 26);
        QCOMPARE(tbutReportAge(QStringLiteral("2000-02-29"), QDate(2026, 2, 27)), 25);
    }

    void pageCounts_data()
    {
        QTest::addColumn<int>("os");
        QTest::addColumn<int>("od");
        QTest::addColumn<int>("pages");
        // The rows sit on the page limits: 25 readings per eye on the first page and 40 on each
        // next one, so 65 fill two pages and 66 need a third. An empty report still has its first
        // page. With two eyes the longer list decides: 100 is 25 + 40 + 35, three pages.
        QTest::newRow("none") << 0 << 0 << 1;
        QTest::newRow("25") << 25 << 0 << 1;
        QTest::newRow("26") << 26 << 0 << 2;
        QTest::newRow("65") << 0 << 65 << 2;
        QTest::newRow("66") << 66 << 0 << 3;
        QTest::newRow("30 + 100") << 30 << 100 << 3;
    }
    void pageCounts()
    {
        QFETCH(int, os);
        QFETCH(int, od);
        QFETCH(int, pages);
        ExamTbutReportViewer viewer;
        viewer.setReportData(series(os), series(od, QStringLiteral("OD")), PatientEntity());
        QCOMPARE(viewer.pages().size(), pages);
        // Pages are 1334 high with a gap of 10 between them and none after the last, so three
        // pages give 3 * 1344 - 10 = 4022.
        QCOMPARE(viewer.size(), QSize(944, pages * 1344 - 10));
        QVERIFY(qobject_cast<ExamTbutReportFirstPage*>(viewer.pages()[0]));
        // Summing the rows over the pages shows that no reading is lost or listed twice where a
        // list is split.
        int osRows = 0;
        int odRows = 0;
        for (ExamTbutReportPage* page : viewer.pages()) {
            QCOMPARE(page->size(), QSize(944, 1334));
            osRows += page->osModel()->rowCount();
            odRows += page->odModel()->rowCount();
        }
        QCOMPARE(osRows, os);
        QCOMPARE(odRows, od);
        if (os == 30 && od == 100) {
            QCOMPARE(viewer.size(), QSize(944, 4022));
            // The 30 OS readings end on page two (25 + 5), so the third page has an empty OS table
            // beside the last 35 OD rows.
            QCOMPARE(viewer.pages()[2]->osModel()->rowCount(), 0);
            QCOMPARE(viewer.pages()[2]->odModel()->rowCount(), 35);
        }
        if (os == 26)
            QCOMPARE(viewer.pages()[1]->osModel()->rowCount(), 1);
    }

    void timeRanges()
    {
        ExamTbutReportViewer viewer;
        const QList<ExamItemEntity> os{tbutItem(QStringLiteral("OS"), 3, QDateTime(QDate(2026, 1, 5), QTime(9, 0))),
                                       tbutItem(QStringLiteral("OS"), 4, QDateTime(QDate(2026, 3, 1), QTime(10, 30)))};
        const QList<ExamItemEntity> od{tbutItem(QStringLiteral("OD"), 3, QDateTime(QDate(2026, 2, 2), QTime(7, 0))),
                                       tbutItem(QStringLiteral("OD"), 4, QDateTime(QDate(2026, 2, 2), QTime(7, 0)))};
        viewer.setReportData(os, od, PatientEntity());
        auto* page = viewer.firstPage();
        // The range reads from newest to oldest. When both ends are the same time, as for OD, that
        // time appears once without the tilde.
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("labelOSTime"))->text(),
                 QStringLiteral("2026-03-01 10:30:00 ~ 2026-01-05 09:00:00"));
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("labelODTime"))->text(), QStringLiteral("2026-02-02 07:00:00"));
    }

    void placesImagesOnA4()
    {
        QTemporaryDir dir;
        QImage image(2950, 4169, QImage::Format_ARGB32);
        image.setDotsPerMeterX(11811);
        image.setDotsPerMeterY(11811);
        image.fill(Qt::black);
        const QString path = dir.filePath(QStringLiteral("placed.pdf"));
        // The second image is null and must still produce a page, which is why two pages are
        // expected below.
        QVERIFY(writeReportPdf(path, {image, QImage()}));
        const QString info = runTool(QStringLiteral("pdfinfo"), {path});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2"))), qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
        const QImage page = pdfPageImage(path, 40, dir.path());
        QVERIFY(!page.isNull());
        const QRect ink = inkBox(page);
        const double width = page.width();
        // The image takes 95% of the page width. At 40 dpi an A4 page is about 331 pixels wide, so
        // the ink should be about 314.
        QVERIFY2(qAbs(ink.width() / width - 0.95) < 0.01, qPrintable(QString::number(ink.width() / width)));
        // QRect::right() is the last inked column, so the right margin needs the extra - 1. One
        // pixel of difference between the margins is allowed for rounding.
        QVERIFY(qAbs(ink.left() - (page.width() - ink.right() - 1)) <= 1);
        const double free = page.height() - ink.height();
        // The image sits slightly above the middle: 45% of the spare height is above it. Here
        // about 24 pixels are spare, which puts the top edge near 11.
        QVERIFY2(qAbs(ink.top() - free * 0.45) <= 1.5, qPrintable(QStringLiteral("%1 %2").arg(ink.top()).arg(free)));
    }

    void savedNameEndsInPdf_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("saved");
        // An existing suffix is recognised in either case and kept as typed. A different suffix is
        // not replaced but extended, so "tbut.txt" becomes "tbut.txt.pdf", and a dot in a folder
        // name does not count as a suffix.
        QTest::newRow("typed without suffix") << "/r/tbut" << "/r/tbut.pdf";
        QTest::newRow("with suffix") << "/r/tbut.pdf" << "/r/tbut.pdf";
        QTest::newRow("upper-case suffix") << "/r/TBUT.PDF" << "/r/TBUT.PDF";
        QTest::newRow("other suffix") << "/r/tbut.txt" << "/r/tbut.txt.pdf";
        QTest::newRow("dot in a folder") << "/r.pdf/tbut" << "/r.pdf/tbut.pdf";
    }

    void savedNameEndsInPdf()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, saved);
        QCOMPARE(pdfFileName(chosen), saved);
    }

    void exportAsksAboutTheFileWritten_data()
    {
        QTest::addColumn<bool>("replace");  // the answer to the question
        QTest::newRow("kept") << false;
        QTest::newRow("replaced") << true;
    }

    // Through the real save dialog: "tbut" typed where "tbut.pdf" exists is
    // asked about as "tbut.pdf", and the answer holds.
    void exportAsksAboutTheFileWritten()
    {
        QFETCH(bool, replace);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("tbut.pdf"));
        const QByteArray earlier("the report saved last week");
        {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(earlier), qint64(earlier.size()));
        }
        ExamTbutReport panel;
        panel.setReportData(series(5), series(5, QStringLiteral("OD")), PatientEntity());
        panel.show();
        ExamTbutReportViewer* viewer = panel.viewer();
        QSignalSpy finished(viewer, &ExamTbutReportViewer::printFinished);
        tessara::test::SaveDialogDriver driver;
        // The driver has to be set up before the click, because the save dialog opens and is
        // answered while click() is still running; the checks on the driver follow directly after
        // it.
        driver.typeAndSave(dir.filePath(QStringLiteral("tbut")), replace ? QMessageBox::Yes : QMessageBox::No);
        viewer->firstPage()->exportButton()->click();
        QVERIFY(driver.opened);
        QCOMPARE(driver.question, QStringLiteral("tbut.pdf already exists.\nDo you want to replace it?"));
        if (replace)
            QVERIFY(finished.wait(60000));
        else
            QVERIFY(!finished.wait(300));
        // The folder must hold this one file: neither a "tbut" without suffix nor a leftover from
        // writing.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("tbut.pdf")});
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray now = file.readAll();
        if (replace)
            QVERIFY2(now.startsWith("%PDF"), now.left(40).constData());
        else
            QCOMPARE(now, earlier);
        tessara::test::dropModalWatches();
    }

    void exportsThroughThePanel()
    {
        QTemporaryDir dir;
        // The name typed without its suffix is saved as a PDF file.
        const QString path = dir.filePath(QStringLiteral("tbut.pdf"));
        ExamTbutReport panel;
        QCOMPARE(panel.findChild<QLabel*>(QStringLiteral("titleLabel"))->text(), QStringLiteral("TBUT Progression Report"));
        QString caption;
        // This function stands in for the save dialog, so no window has to be driven. It returns
        // the name without a suffix, while path above has one; the export must add it.
        panel.setSaveFileDialog([&](QWidget*, const QString& c, const QString& filter) {
            caption = c;
            return filter.contains(QStringLiteral("*.pdf")) ? dir.filePath(QStringLiteral("tbut")) : QString();
        });
        panel.setReportData(series(30), series(100, QStringLiteral("OD")), PatientEntity());
        panel.show();
        ExamTbutReportViewer* viewer = panel.viewer();
        QVERIFY(viewer->firstPage()->exportButton()->isVisibleTo(viewer->firstPage()));
        // The button is in a rendered page outside an export...
        const QImage withButton = viewer->renderPageToImage(0);
        // Rendering enlarges the page by 3.125: 944 becomes 2950, and 1334 becomes 4168.75,
        // rounded to 4169.
        QCOMPARE(withButton.size(), QSize(2950, 4169));
        // The button is 25 x 30 at 12 from the top and 28 from the right edge of the 944 wide
        // page. Its left edge is at 891, which is column 2784 in the image.
        const QRect buttonArea(int((944 - 28 - 25) * 3.125), int(12 * 3.125), int(25 * 3.125), int(30 * 3.125));
        QVERIFY(hasRed(withButton, buttonArea));

        QSignalSpy finished(viewer, &ExamTbutReportViewer::printFinished);
        viewer->firstPage()->exportButton()->click();
        QCOMPARE(caption, QStringLiteral("Save PDF"));
        // The button is already hidden when click() returns and comes back by the time
        // printFinished has been received. isVisibleTo() asks about the button relative to its
        // page, so it does not depend on the window being exposed.
        QVERIFY(!viewer->firstPage()->exportButton()->isVisibleTo(viewer->firstPage()));
        QVERIFY(finished.wait(60000));
        QVERIFY(viewer->firstPage()->exportButton()->isVisibleTo(viewer->firstPage()));
        QCOMPARE(m_logLines.size(), 1);
        QVERIFY2(m_logLines[0].contains(QStringLiteral("Exported report as PDF")), qPrintable(m_logLines[0]));
        auto* dialog = viewer->findChild<QProgressDialog*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->labelText(), QStringLiteral("PDF generation completed!"));
        // The dialog stays for a moment to show the result and must then remove itself.
        QTRY_VERIFY_WITH_TIMEOUT(!viewer->findChild<QProgressDialog*>(), 3000);

        const QString info = runTool(QStringLiteral("pdfinfo"), {path});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3"))), qPrintable(info));
        // pdfinfo may print the A4 size in fractions of a point or rounded, depending on how the
        // file states it; both are accepted.
        QVERIFY2(info.contains(QStringLiteral("595.276 x 841.89 pts (A4)")) || info.contains(QStringLiteral("595 x 842 pts (A4)")),
                 qPrintable(info));
        // ...but not in the PDF: the page images were made with it hidden.
        const QImage page = pdfPageImage(path, 100, dir.path());
        // Maps page units to PDF pixels with the placement checked in placesImagesOnA4: 95% width,
        // 2.5% margin at the left and 45% of the spare height on top. At 100 dpi the page is about
        // 827 pixels wide, so s is about 0.83 and the button would start near column 762.
        const double s = page.width() * 0.95 / 944.0;
        const double left = page.width() * 0.025;
        const double top = (page.height() - 1334 * s) * 0.45;
        const QRect pdfButton(int(left + (944 - 28 - 25) * s), int(top + 12 * s), int(25 * s), int(30 * s));
        QVERIFY(!hasRed(page, pdfButton));
        // Guards the check before it: a blank page would contain no red either.
        QVERIFY(!inkBox(page).isEmpty());
    }

    void cancelWhileRenderingWritesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cancelled.pdf"));
        ExamTbutReportViewer viewer;
        // 100 readings make three pages, so there is rendering work left to cancel.
        viewer.setReportData(series(100), {}, PatientEntity());
        viewer.show();
        QSignalSpy finished(&viewer, &ExamTbutReportViewer::printFinished);
        // Queued before the export starts, the timer fires as soon as events are processed, when
        // the progress dialog should exist. If it found no dialog, nothing would be cancelled and
        // the checks below would fail.
        QTimer::singleShot(0, &viewer, [&viewer] {
            if (auto* dialog = viewer.findChild<QProgressDialog*>())
                dialog->cancel();
        });
        viewer.exportToPdf(path);
        // Gives a write that was started by mistake time to show up before the file is looked for.
        QTest::qWait(200);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(finished.size(), 0);
        QVERIFY(m_logLines.isEmpty());
        QVERIFY(viewer.firstPage()->exportButton()->isVisibleTo(viewer.firstPage()));
    }

    void unwritableFileSaysSo()
    {
        ExamTbutReportViewer viewer;
        viewer.setReportData(series(3), {}, PatientEntity());
        viewer.show();
        QSignalSpy finished(&viewer, &ExamTbutReportViewer::printFinished);
        QString label;
        // The text is taken while the signal is being handled, because the dialog closes itself
        // shortly afterwards.
        connect(&viewer, &ExamTbutReportViewer::printFinished, this, [&] {
            if (auto* dialog = viewer.findChild<QProgressDialog*>())
                label = dialog->labelText();
        });
        viewer.exportToPdf(QStringLiteral("/nonexistent-folder/sub/report.pdf"));
        QVERIFY(finished.wait(60000));
        QCOMPARE(m_logLines.size(), 1);
        QVERIFY2(m_logLines[0].contains(QStringLiteral("Failed to export report")), qPrintable(m_logLines[0]));
        QCOMPARE(label, QStringLiteral("PDF generation failed!"));
        QVERIFY(!writeReportPdf(QStringLiteral("/nonexistent-folder/x.pdf"), {}));
    }

    // Exported again under the same name while the disk fills up: the
    // progress dialog says so, the report written before stays whole, no
    // half file is left, and the export works once there is room again.
    void exportOntoAFullDiskKeepsTheEarlierReport()
    {
        ExamTbutReportViewer viewer;
        viewer.setReportData(series(30), series(100, QStringLiteral("OD")), PatientEntity());
        viewer.show();
        QString label;
        connect(&viewer, &ExamTbutReportViewer::printFinished, this, [&] {
            if (auto* dialog = viewer.findChild<QProgressDialog*>())
                label = dialog->labelText();
        });
        QSignalSpy finished(&viewer, &ExamTbutReportViewer::printFinished);
        QTemporaryDir scratch;
        const QString measure = scratch.filePath(QStringLiteral("measure.pdf"));
        // The first export goes to an ordinary folder just to learn how large this report is; the
        // size of the small disk and the room left on it are derived from it.
        viewer.exportToPdf(measure);
        QVERIFY(finished.wait(60000));
        // Wait for the first dialog to go, or findChild() in the handler above could return it and
        // record its text for the next export.
        QTRY_VERIFY_WITH_TIMEOUT(!viewer.findChild<QProgressDialog*>(), 3000);
        const qint64 size = QFileInfo(measure).size();
        QVERIFY(size > 64 * 1024);

        tessara::test::SmallDisk disk(3 * size + 1024 * 1024);
        QVERIFY2(disk.isMounted(), qPrintable(disk.errorString()));
        const QString target = disk.path() + QStringLiteral("/tbut.pdf");
        const QByteArray earlier("%PDF-1.6 an earlier report\n%%EOF\n");
        QFile earlierFile(target);
        QVERIFY(earlierFile.open(QIODevice::WriteOnly));
        QCOMPARE(earlierFile.write(earlier), qint64(earlier.size()));
        // Closing writes the buffered bytes out, so the earlier report is complete before the disk
        // is filled.
        earlierFile.close();
        QVERIFY(disk.fill(size / 2));
        // The measuring export has logged a line of its own, which would spoil the count of one
        // below.
        m_logLines.clear();
        viewer.exportToPdf(target);
        QVERIFY(finished.wait(60000));
        QCOMPARE(label, QStringLiteral("PDF generation failed!"));
        QTRY_VERIFY_WITH_TIMEOUT(!viewer.findChild<QProgressDialog*>(), 3000);
        QCOMPARE(m_logLines.size(), 1);
        QVERIFY2(m_logLines[0].contains(QStringLiteral("Failed to export report")), qPrintable(m_logLines[0]));
        QVERIFY(earlierFile.open(QIODevice::ReadOnly));
        QVERIFY2(earlierFile.readAll() == earlier, "the report written before was damaged");
        earlierFile.close();
        // Hidden files are listed as well, so a temporary file with a leading dot would be
        // noticed. The expected .filler takes up the space on the disk.
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 QStringList({QStringLiteral(".filler"), QStringLiteral("tbut.pdf")}));

        QVERIFY(disk.release());
        viewer.exportToPdf(target);
        // One spy serves all three exports, as wait() needs a new signal and is not satisfied by
        // those already recorded.
        QVERIFY(finished.wait(60000));
        QCOMPARE(label, QStringLiteral("PDF generation completed!"));
        const QString info = runTool(QStringLiteral("pdfinfo"), {target});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3"))), qPrintable(info));
    }

    void completionOutlivesTheViewer_data()
    {
        QTest::addColumn<bool>("deleteViewer");
        QTest::newRow("new data") << false;
        QTest::newRow("viewer deleted") << true;
    }
    void completionOutlivesTheViewer()
    {
        QFETCH(bool, deleteViewer);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("late.pdf"));
        auto* viewer = new ExamTbutReportViewer;
        viewer->setReportData(series(60), {}, PatientEntity());
        viewer->show();
        viewer->exportToPdf(path);
        // The file is being written on the pool; the widgets go away first.
        if (deleteViewer) {
            // With the viewer gone there is no printFinished to wait for, so the log line has to
            // prove that the background write ended.
            delete viewer;
            viewer = nullptr;
        } else {
            // Replaces the two pages being exported by a single new one while the write goes on.
            viewer->setReportData(series(2), {}, PatientEntity());
            // Carries out pending deleteLater() calls at once, so objects released that way are
            // really gone before the write completes.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_logLines.size(), 1, 60000);
        QVERIFY(m_logLines[0].contains(QStringLiteral("Exported report as PDF")));
        QVERIFY(QFile::exists(path));
        if (viewer) {
            QCOMPARE(viewer->pages().size(), 1);
            // The new first page must show its button even though the running export had hidden
            // the one on the old page.
            QVERIFY(viewer->firstPage()->exportButton()->isVisibleTo(viewer->firstPage()));
            // Keeps the event loop running after completion, so that delayed work of the finished
            // export meets the new pages before the viewer is deleted.
            QTest::qWait(900);
            delete viewer;
        }
    }

    void panelFitsTheScreen()
    {
        // The width stays at the page width of 944 on both screens. The height follows the
        // available room, 625 on a screen 680 high, but is 755 on one of 1080.
        QCOMPARE(ExamTbutReport::panelSizeFor(QSize(1280, 680)), QSize(944, 625));
        QCOMPARE(ExamTbutReport::panelSizeFor(QSize(1920, 1080)), QSize(944, 755));
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it; without that include the test would not link.
TESSARA_TEST_MAIN(TbutReportTest)
#include "test_tbut_report.moc"
