// Report figures: the time and peak memory of a 10-page TBUT export (each
// page rendered to a 2950 × 4169 image, about 47 MiB, all held until the
// PDF is written), and the time to build, lay out and paint to PDF a
// patient report of 24 stills of 2592 × 1944. Prints its figures; not a test.
#include "imaging/ExamTbutReport.h"
#include "modules/report/PatientReportPainter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

// ru_maxrss is the high-water mark of the whole process, in KiB on Linux, and it never falls. A
// later reading shows only growth past the earlier peak, so the report's figure in main() is at
// least the peak of the export before it.
long peakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Gives count rows for one eye, one a day at 08:00, with values cycling through 0 to 19. With 385
// rows, index 20 starts again at 0 and the last row falls on 2025-01-19, since 2024 has 366 days.
QList<ExamItemEntity> tbutItems(int count, const QString& oculus)
{
    QList<ExamItemEntity> items;
    const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
    for (int i = 0; i < count; ++i) {
        ExamItemEntity item;
        item.setOculus(oculus);
        item.setTbut(i % 20);
        item.setTbutCreatedAt(start.addDays(i).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        items.append(item);
    }
    return items;
}

}  // namespace

int main(int argc, char** argv)
{
    // The platform plugin is chosen while QApplication is constructed, so this must come first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;

    // 25 + 9 × 40 rows give 10 pages.
    {
        ExamTbutReportViewer viewer;
        viewer.setReportData(tbutItems(385, QStringLiteral("OS")), tbutItems(385, QStringLiteral("OD")),
                             PatientEntity());
        viewer.show();
        const long before = peakRssMiB();
        QSignalSpy finished(&viewer, &ExamTbutReportViewer::printFinished);
        QElapsedTimer clock;
        clock.start();
        const QString path = dir.filePath(QStringLiteral("tbut.pdf"));
        viewer.exportToPdf(path);
        // Runs the event loop until the signal arrives, for at most 600,000 ms (ten minutes). The
        // clock is read after it, so the time covers the export and not just the call that starts
        // it.
        finished.wait(600000);
        std::printf("tbut export: %lld pages, %lld ms, peak RSS %ld MiB (%ld MiB before), %lld KiB file\n",
                    static_cast<long long>(viewer.pages().size()), static_cast<long long>(clock.elapsed()), peakRssMiB(),
                    before, static_cast<long long>(QFileInfo(path).size() / 1024));
    }

    {
        QList<CommonExamListExamRecord> records;
        QList<CommonExamListMediaItem> checked;
        QImage still(2592, 1944, QImage::Format_RGB32);
        for (int i = 0; i < 24; ++i) {
            still.fill(QColor::fromHsv(i * 15, 200, 200));
            const QString path = dir.filePath(QStringLiteral("still%1.jpg").arg(i));
            still.save(path, "JPG", 90);
            // Stills 0, 6, 12 and 18 each open a new exam, which gives four exams of six stills.
            // Still 0 opens the first, so records is never empty when last() is called below.
            if (i % 6 == 0) {
                CommonExamListExamRecord record;
                record.examId = QStringLiteral("exam%1").arg(i / 6);
                record.device = QStringLiteral("Orvanta");
                record.createdAt = QStringLiteral("2026-03-01T10:30:00.000+00:00");
                record.diagnosis = QStringLiteral("Findings of exam %1.").arg(i / 6);
                records.append(record);
            }
            CommonExamListMediaItem item;
            item.itemId = QStringLiteral("item%1").arg(i);
            item.localPath = path;
            item.oculus = i % 2 ? QStringLiteral("OS") : QStringLiteral("OD");
            records.last().mediaItems.append(item);
            checked.append(item);
        }
        QElapsedTimer clock;
        clock.start();
        // buildReportExamEntries runs as an argument here, so its time counts as build time;
        // encoding the stills above does not.
        const PatientReportData data =
            buildPatientReportData(HospitalInfoEntity(), PatientEntity(), QStringLiteral("2026-03-02 08:00:00"),
                                   QStringLiteral("Dr"), buildReportExamEntries(records, checked), QImage());
        // Both marks count from the same start and are subtracted when printed: marks of 100 and
        // 130 ms with an end at 900 ms would give 100, 30 and 770 ms.
        const qint64 built = clock.elapsed();
        const ReportPageLayout layout = PatientReportPainter::layoutReport(data);
        const qint64 laidOut = clock.elapsed();
        QPdfWriter writer(dir.filePath(QStringLiteral("report.pdf")));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        QPainter painter(&writer);
        for (int i = 0; i < layout.pages.size(); ++i) {
            // The painter opens on the first page, so n pages need n − 1 breaks; one more would
            // leave a blank page.
            if (i > 0)
                writer.newPage();
            PatientReportPainter::paintPage(&painter, data, layout.pageSize, layout.pages[i],
                                            QRectF(0, 0, writer.width(), writer.height()));
        }
        // Finishes the PDF before the clock is read, so that work counts as paint time.
        painter.end();
        std::printf("patient report, 24 stills 2592x1944: build %lld ms, layout %lld ms, paint to PDF %lld ms, "
                    "%lld pages, peak RSS %ld MiB\n",
                    static_cast<long long>(built), static_cast<long long>(laidOut - built),
                    static_cast<long long>(clock.elapsed() - laidOut), static_cast<long long>(layout.pages.size()),
                    peakRssMiB());
    }
    return 0;
}
