/*
 * Tests the patient report from exam records to finished PDF. Small builders make records or ready
 * report entries; the first tests check how records are narrowed and turned into entries, the next
 * ones check the geometry that layoutReport and computeBlockGeometry give. The painting tests pass
 * data and layout to paintPage on a recording device at twice the layout size, then look up texts,
 * rectangles and images there, so a layout coordinate is doubled before it is compared. The PDF
 * tests write a file and read it back with pdfinfo and pdftotext, which must be installed. Data
 * and layout belong together: paintPage gets the same data the layout was made from.
 */
#include "modules/report/PatientReportPainter.h"
#include "modules/report/PatientReportPrintService.h"
#include "support/ShippedLanguages.h"
#include "support/ShippedTranslations.h"
#include "support/TestMain.h"

#include "RecordingPaintDevice.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The tbut value is in milliseconds: the painting tests expect 400 to be printed as 0.4s.
CommonExamListMediaItem item(const QString& id, const QString& path, const QString& oculus, qint64 tbut = 0,
                             bool video = false)
{
    CommonExamListMediaItem m;
    m.itemId = id;
    m.localPath = path;
    m.oculus = oculus;
    m.tbut = tbut;
    m.isVideo = video;
    return m;
}

// createdAt is text, as the record holds it, so that a test can pass something that does not parse
// as a time.
CommonExamListExamRecord record(const QString& id, const QString& device, QList<CommonExamListMediaItem> media,
                                const QString& createdAt = QStringLiteral("2026-03-01T10:30:00.000+00:00"))
{
    CommonExamListExamRecord r;
    r.examId = id;
    r.device = device;
    r.createdAt = createdAt;
    r.mediaItems = media;
    return r;
}

// Builds a finished entry without going through the record builders. Every entry gets the same
// mediaId, so a test that must tell entries apart sets its own afterwards. A grade of -1 means no
// grade and is printed as "Grade: --"; a null image is painted as a placeholder.
ReportMediaEntry media(int kind, int eye, int eyelid, QImage image = QImage(), int grade = -1, qint64 tbut = 0)
{
    ReportMediaEntry m;
    m.mediaId = QStringLiteral("m");
    m.imagePath = QStringLiteral("/x.png");
    m.kind = kind;
    m.eye = eye;
    m.eyelid = eyelid;
    m.image = image;
    m.dropoutGrade = grade;
    m.tbut = tbut;
    return m;
}

// One flat colour fills the whole picture, so paintsIntoAnImage can recognise it at a single
// pixel.
QImage picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

// Wraps the entries in one exam. Patient and hospital stay default constructed, so a test that
// needs them fills them in on the returned copy. The report date and doctor are fixed texts that
// the painting and PDF tests search for.
PatientReportData reportWith(QList<ReportMediaEntry> mediaList, const QString& device = QStringLiteral("Orvanta"),
                             const QString& description = QString())
{
    PatientReportData data;
    ReportExamEntry exam;
    exam.examId = QStringLiteral("e1");
    exam.device = device;
    exam.examTime = QDateTime(QDate(2026, 3, 1), QTime(10, 30));
    exam.description = description;
    exam.media = mediaList;
    data.exams.append(exam);
    data.reportDate = QStringLiteral("2026-03-02 08:00:00");
    data.doctorName = QStringLiteral("Dr Wu");
    return data;
}

// Keeps the device alive for as long as its recording is read. The reference from engine() points
// into the device, so it must not outlive this object; the unique_ptr lets the page be returned
// while the device stays at one address.
struct PaintedPage
{
    std::unique_ptr<RecordingPaintDevice> device;
    RecordingPaintEngine& engine() const { return device->engine(); }
};

// The layout page is A4 in points, 595.28 by 841.89. The target rectangle is exactly twice that,
// and the device size is the same rounded up to whole pixels, so a point at (30, 88) in the layout
// is recorded at (60, 176). The painter is declared after the device and so is destroyed before
// it.
PaintedPage paintTwiceSize(const PatientReportData& data, const ReportPageLayout& layout, int pageIndex)
{
    PaintedPage painted{std::make_unique<RecordingPaintDevice>(QSize(1191, 1684))};
    QPainter painter(painted.device.get());
    PatientReportPainter::paintPage(&painter, data, layout.pageSize, layout.pages[pageIndex],
                                    QRectF(0, 0, 2 * 595.28, 2 * 841.89));
    return painted;
}

// Returns the tool's standard output. If it cannot start, runs longer than 30 seconds or exits
// with a code other than 0, the result is a text beginning with "<" that carries the error output,
// so a failed check on the text shows the reason.
QString runTool(const QString& tool, const QStringList& args)
{
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(tool, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

// Qt Test runs a private slot as a test and calls the slot of the same name ending in _data first
// to fill its rows; the test then runs once per row and QFETCH reads the columns by name. QCOMPARE
// and QVERIFY return from the slot on failure, which is why later lines can index lists whose size
// was checked before.
class PatientReportTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the exam records, the items ticked by the user and what
    // buildReportExamEntries should keep of the records.
    void narrowsToCheckedImages_data()
    {
        QTest::addColumn<QList<CommonExamListExamRecord>>("records");
        QTest::addColumn<QList<CommonExamListMediaItem>>("checked");
        QTest::addColumn<QStringList>("expected");  // examId:itemId:tbut per kept item

        const auto a = item(QString(), QStringLiteral("/d/a.png"), QStringLiteral("OD"));
        // With no id on either side the path decides. The kept item has an empty id, hence the two
        // colons in a row in "e1::0".
        QTest::newRow("empty id matches by path")
            << QList{record(QStringLiteral("e1"), QStringLiteral("Orvanta"), {a})}
            << QList{item(QString(), QStringLiteral("/d/a.png"), QStringLiteral("OD"))}
            << QStringList{QStringLiteral("e1::0")};
        // Both items have the same path but the ids differ, i1 against i2. Nothing is kept, so the
        // path is no fallback once the checked item has an id.
        QTest::newRow("an id matches only by id")
            << QList{record(QStringLiteral("e1"), QStringLiteral("Orvanta"),
                            {item(QStringLiteral("i2"), QStringLiteral("/d/a.png"), QStringLiteral("OD"))})}
            << QList{item(QStringLiteral("i1"), QStringLiteral("/d/a.png"), QStringLiteral("OD"))} << QStringList{};
        QTest::newRow("checked video ignored")
            << QList{record(QStringLiteral("e1"), QStringLiteral("Orvanta"),
                            {item(QStringLiteral("v"), QStringLiteral("/d/v.mp4"), QStringLiteral("OD"), 0, true)})}
            << QList{item(QStringLiteral("v"), QStringLiteral("/d/v.mp4"), QStringLiteral("OD"), 0, true)}
            << QStringList{};
        // The checked item has just an id, which is enough for a match. What is kept comes from
        // the record, and the first exam contributes no line.
        QTest::newRow("only the second exam")
            << QList{record(QStringLiteral("e1"), QStringLiteral("Orvanta"),
                            {item(QStringLiteral("i1"), QStringLiteral("/d/1.png"), QStringLiteral("OD"))}),
                     record(QStringLiteral("e2"), QStringLiteral("Orvanta"),
                            {item(QStringLiteral("i2"), QStringLiteral("/d/2.png"), QStringLiteral("OD"))})}
            << QList{item(QStringLiteral("i2"), QString(), QString())} << QStringList{QStringLiteral("e2:i2:0")};
        // r2 has no TBUT of its own and takes 3200 from r1, which is the same eye although "od"
        // and "OD" differ in case and r1 is not checked. l1 has no other picture of the left eye
        // and stays at 0. u1 keeps 700, because the leading blank in " OD" stops it from counting
        // as the right eye.
        QTest::newRow("largest TBUT of the eye, unchecked included")
            << QList{record(QStringLiteral("e1"), QStringLiteral("Corbelle"),
                            {item(QStringLiteral("r1"), QStringLiteral("/d/r1.png"), QStringLiteral("OD"), 3200),
                             item(QStringLiteral("r2"), QStringLiteral("/d/r2.png"), QStringLiteral("od"), 0),
                             item(QStringLiteral("l1"), QStringLiteral("/d/l1.png"), QStringLiteral("OS"), 0),
                             item(QStringLiteral("u1"), QStringLiteral("/d/u1.png"), QStringLiteral(" OD"), 700)})}
            << QList{item(QStringLiteral("r2"), QString(), QString()), item(QStringLiteral("l1"), QString(), QString()),
                     item(QStringLiteral("u1"), QString(), QString())}
            << QStringList{QStringLiteral("e1:r2:3200"), QStringLiteral("e1:l1:0"), QStringLiteral("e1:u1:700")};
        // The id matches, but the record's own item has no file to print, so it is dropped.
        QTest::newRow("item without a path left out")
            << QList{record(QStringLiteral("e1"), QStringLiteral("Orvanta"),
                            {item(QStringLiteral("i1"), QString(), QStringLiteral("OD"))})}
            << QList{item(QStringLiteral("i1"), QString(), QString())} << QStringList{};
    }

    void narrowsToCheckedImages()
    {
        QFETCH(QList<CommonExamListExamRecord>, records);
        QFETCH(QList<CommonExamListMediaItem>, checked);
        QFETCH(QStringList, expected);
        // Flattens the kept items into one list, so a single comparison covers which items
        // survive, their order and the TBUT they were given.
        QStringList got;
        for (const auto& r : buildReportExamEntries(records, checked)) {
            for (const auto& m : r.mediaItems)
                got << QStringLiteral("%1:%2:%3").arg(r.examId, m.itemId).arg(m.tbut);
        }
        QCOMPARE(got, expected);
    }

    // Builds the whole report data from two exams. The second has no media and gets no section, so
    // one exam remains. The first loses its video and keeps two stills.
    void buildsSectionsWithLargestTbut()
    {
        const auto r = record(QStringLiteral("e1"), QStringLiteral("corbelle"),
                              {item(QStringLiteral("r1"), QStringLiteral("/d/r1.png"), QStringLiteral("OD"), 3200),
                               item(QStringLiteral("r2"), QStringLiteral("/d/r2.png"), QStringLiteral("OD"), 0),
                               item(QStringLiteral("v"), QStringLiteral("/d/v.mp4"), QStringLiteral("OD"), 9000, true)});
        const PatientReportData data =
            buildPatientReportData(HospitalInfoEntity(), PatientEntity(), QStringLiteral("d"), QStringLiteral("doc"),
                                   {r, record(QStringLiteral("e2"), QStringLiteral("x"), {})}, QImage());
        QCOMPARE(data.exams.size(), 1);
        // Lower-case "corbelle" still gets rank 0, as in deviceRanks, and that rank is what makes
        // the pictures CorbelleImage below.
        QCOMPARE(data.exams[0].deviceOrder, 0);
        QCOMPARE(data.exams[0].media.size(), 2);
        // The video's TBUT counts for its eye, though the video is not printed.
        QCOMPARE(data.exams[0].media[0].tbut, 9000);
        QCOMPARE(data.exams[0].media[1].tbut, 9000);
        QCOMPARE(data.exams[0].media[0].kind, int(CorbelleImage));
        // The path names no readable file. The entry is kept all the same, with a null image that
        // the painter replaces by a placeholder.
        QVERIFY(data.exams[0].media[0].image.isNull());
    }

    // An exam time that does not parse must be shown as "--". The test follows it from the entry
    // through layout and painting, since a substitute date could slip in at each of these steps.
    void unreadableExamTimeStaysInvalid()
    {
        const auto r = record(QStringLiteral("e1"), QStringLiteral("Orvanta"),
                              {item(QStringLiteral("i"), QStringLiteral("/d/i.png"), QStringLiteral("OD"))},
                              QStringLiteral("not a time"));
        const ReportExamEntry entry = buildReportExamEntry(r);
        QVERIFY(!entry.examTime.isValid());
        PatientReportData data;
        data.exams.append(entry);
        const ReportPageLayout layout = PatientReportPainter::layoutReport(data);
        const PaintedPage page = paintTwiceSize(data, layout, 0);
        const QRectF header = layout.pages[0].blocks[0].headerRect;
        // The strip covers the top 26 layout units of the exam header, 52 on the doubled device,
        // and textIn joins the runs whose baseline lies in it.
        const QString line = page.engine().textIn(QRectF(header.left() * 2, header.top() * 2, header.width() * 2, 52));
        QVERIFY2(line.contains(QStringLiteral("Exam date: --")), qPrintable(line));
        // Guards against today's date being printed in place of the unreadable one.
        QVERIFY(!line.contains(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    }

    // The comparison ignores case but does not trim: " Corbelle" with a leading blank falls to
    // rank 3, the rank of a name that is not known, which the empty name gets too.
    void deviceRanks_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("rank");
        QTest::newRow("corbelle") << QStringLiteral("corbelle") << 0;
        QTest::newRow("leading blank") << QStringLiteral(" Corbelle") << 3;
        QTest::newRow("ORVANTA") << QStringLiteral("ORVANTA") << 1;
        QTest::newRow("Nimbrel") << QStringLiteral("Nimbrel") << 2;
        QTest::newRow("empty") << QString() << 3;
    }
    void deviceRanks()
    {
        QFETCH(QString, device);
        QFETCH(int, rank);
        QCOMPARE(orderReportDevices(device), rank);
    }

    // Eyelid texts are trimmed and compared without case, and the whole word must match: "l" is
    // the lower lid, while "lower-lid" is unspecified.
    void eyesAndEyelids_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("eyelid");
        QTest::newRow("up with blanks") << QStringLiteral(" up ") << int(Upper);
        QTest::newRow("u") << QStringLiteral("u") << int(Upper);
        QTest::newRow("UPPER") << QStringLiteral("UPPER") << int(Upper);
        QTest::newRow("down") << QStringLiteral("Down") << int(Lower);
        QTest::newRow("l") << QStringLiteral("l") << int(Lower);
        QTest::newRow("lower-lid") << QStringLiteral("lower-lid") << int(Unspecified);
        QTest::newRow("empty") << QString() << int(Unspecified);
    }
    void eyesAndEyelids()
    {
        QFETCH(QString, text);
        QFETCH(int, eyelid);
        QCOMPARE(reportEyelidFromText(text), eyelid);
        // These three checks do not depend on the row and simply repeat. An oculus text ignores
        // case like an eyelid text but is not trimmed, so " OD" is an unknown eye.
        QCOMPARE(reportEyeFromOculus(QStringLiteral("od")), int(Right));
        QCOMPARE(reportEyeFromOculus(QStringLiteral("OS")), int(Left));
        QCOMPARE(reportEyeFromOculus(QStringLiteral(" OD")), int(Unknown));
    }

    // The item under test has the eyelid text "lower" in every row, so the eyelid column shows
    // when that text is used. It survives for the captured meibography picture with device order 1
    // and becomes Unspecified for the imported one, for device order 0 and for the plain pictures.
    void kinds_data()
    {
        QTest::addColumn<int>("deviceOrder");
        QTest::addColumn<QString>("captureKind");
        QTest::addColumn<QString>("sourceType");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("eyelid");
        QTest::newRow("meibo Orvanta") << 1 << QStringLiteral("meibo") << QStringLiteral("captured")
                                       << int(MeibographyImage) << int(Lower);
        // "IR" counts as meibography just as "meibo" does, and the source type is trimmed and
        // still recognised as imported.
        QTest::newRow("meibo ir imported") << 1 << QStringLiteral("IR") << QStringLiteral(" imported ")
                                           << int(MeibographyImage) << int(Unspecified);
        QTest::newRow("meibo Corbelle") << 0 << QStringLiteral("meibo") << QStringLiteral("captured")
                                        << int(MeibographyImage) << int(Unspecified);
        QTest::newRow("plain Corbelle") << 0 << QString() << QStringLiteral("captured") << int(CorbelleImage)
                                        << int(Unspecified);
        // Order 3 is the rank of an unknown device; without a capture kind the picture is then an
        // OtherImage.
        QTest::newRow("plain other") << 3 << QString() << QStringLiteral("captured") << int(OtherImage)
                                     << int(Unspecified);
    }
    void kinds()
    {
        QFETCH(int, deviceOrder);
        QFETCH(QString, captureKind);
        QFETCH(QString, sourceType);
        QFETCH(int, kind);
        QFETCH(int, eyelid);
        // The eye is OS throughout, so the last check of the eye below holds for each row whatever
        // its kind.
        CommonExamListMediaItem m = item(QStringLiteral("i"), QStringLiteral("/d/i.png"), QStringLiteral("OS"));
        m.captureKind = captureKind;
        m.sourceType = sourceType;
        m.eyelid = QStringLiteral("lower");
        const ReportMediaEntry entry = buildReportMediaEntry(m, deviceOrder);
        QCOMPARE(entry.kind, kind);
        QCOMPARE(entry.eyelid, eyelid);
        QCOMPARE(entry.eye, int(Left));
    }

    // Needs a real file, unlike the builder tests with made-up paths. The entry must hold the
    // decoded picture at its full 40 by 30 pixels, because layout and painting take size and
    // pixels from the entry's image.
    void imagesAreDecodedOnce()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("still.png"));
        QVERIFY(picture(40, 30).save(path));
        const ReportMediaEntry entry =
            buildReportMediaEntry(item(QStringLiteral("i"), path, QStringLiteral("OD")), 3);
        QCOMPARE(entry.image.size(), QSize(40, 30));
    }

    void mediaOrder()
    {
        // The input is out of order on purpose and holds the upper left eye twice; the two ids set
        // below tell that pair apart after sorting.
        QList<ReportMediaEntry> list{media(1, Left, Lower), media(1, Right, Upper), media(1, Right, Lower),
                                     media(1, Left, Upper), media(1, Left, Upper)};
        list[3].mediaId = QStringLiteral("first");
        list[4].mediaId = QStringLiteral("second");
        // reportMediaLess puts the eyelid before the eye: upper right, upper left, lower right,
        // lower left. The two upper left entries compare as equal, and the stable sort leaves
        // "first" ahead of "second"; a plain std::sort would not promise that.
        std::stable_sort(list.begin(), list.end(), reportMediaLess);
        QCOMPARE(list[0].eye, int(Right));
        QCOMPARE(list[0].eyelid, int(Upper));
        QCOMPARE(list[1].mediaId, QStringLiteral("first"));
        QCOMPARE(list[2].mediaId, QStringLiteral("second"));
        QCOMPARE(list[3].eye, int(Right));
        QCOMPARE(list[3].eyelid, int(Lower));
        QCOMPARE(list[4].eye, int(Left));
        QCOMPARE(list[4].eyelid, int(Lower));
    }

    // An exam's pictures are cut into blocks of at most four, the rest going into the last one:
    // nine pictures give 4, 4 and 1. Exactly four must not leave an empty block behind.
    void blocksOfFour_data()
    {
        QTest::addColumn<int>("images");
        QTest::addColumn<QList<int>>("blocks");
        QTest::newRow("five") << 5 << QList<int>{4, 1};
        QTest::newRow("nine") << 9 << QList<int>{4, 4, 1};
        QTest::newRow("four") << 4 << QList<int>{4};
    }
    void blocksOfFour()
    {
        QFETCH(int, images);
        QFETCH(QList<int>, blocks);
        QList<ReportMediaEntry> list;
        for (int i = 0; i < images; ++i)
            list.append(media(OtherImage, Right, Unspecified, picture(300, 400)));
        const auto split = PatientReportPainter::splitExamBlocks(reportWith(list));
        QCOMPARE(split.size(), blocks.size());
        for (int i = 0; i < split.size(); ++i) {
            QCOMPARE(split[i].entry.media.size(), blocks[i]);
            // Just the first block of the exam starts it; the later ones are marked as
            // continuations.
            QCOMPARE(split[i].isContinuation, i > 0);
        }
    }

    // Each row is an input order of the four eye and eyelid combinations, written as slot numbers.
    // The result must be the same grid for each of them.
    void meiboGridFromAnyOrder_data()
    {
        QTest::addColumn<QList<int>>("order");  // 0 RU, 1 LU, 2 RL, 3 LL
        QTest::newRow("LL RU LU RL") << QList<int>{3, 0, 1, 2};
        QTest::newRow("RL LL LU RU") << QList<int>{2, 3, 1, 0};
        QTest::newRow("RU LU RL LL") << QList<int>{0, 1, 2, 3};
    }
    void meiboGridFromAnyOrder()
    {
        QFETCH(QList<int>, order);
        // Both arrays are indexed by the slot number: 2 is the right eye's lower lid. Storing that
        // number as the mediaId lets the checks below see which picture landed in which slot.
        const int eyes[4] = {Right, Left, Right, Left};
        const int lids[4] = {Upper, Upper, Lower, Lower};
        QList<ReportMediaEntry> list;
        for (int which : order) {
            list.append(media(MeibographyImage, eyes[which], lids[which], picture(640, 480), 1));
            list.last().mediaId = QString::number(which);
        }
        const ReportPageLayout layout = PatientReportPainter::layoutReport(reportWith(list));
        const ReportPlacedBlock& block = layout.pages[0].blocks[0];
        // One row takes 44 above the picture, 157 for the picture, a gap of 8 and 47 for the
        // legend, 256 in all. The second row starts 242 below the first, so 256 + 242 = 498.
        QCOMPARE(block.blockRect.height(), 498.0);
        // Pictures begin 44 below the block's top. The slots are in page coordinates, with columns
        // at 28 and 310 and rows 242 apart.
        const double l = block.blockRect.top() + 44;
        const QPointF slotPos[4] = {{28, l}, {310, l}, {28, l + 242}, {310, l + 242}};
        QCOMPARE(block.images.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(block.images[i].media.mediaId, QString::number(i));
            QCOMPARE(block.images[i].imageRect.topLeft(), slotPos[i]);
            QCOMPARE(block.images[i].imageRect.size(), QSizeF(267, 157));
        }
        // The two pictures of one eyelid share a single legend. It starts at 28 and is 549 wide,
        // which ends at 577, the right edge of the second column (310 + 267). Its top is 157 + 8 =
        // 165 below the top of the pictures.
        QCOMPARE(block.images[0].captionRect, block.images[1].captionRect);
        QCOMPARE(block.images[0].captionRect, QRectF(28, l + 165, 549, 47));
        QCOMPARE(block.images[2].captionRect, block.images[3].captionRect);
    }

    // Calls computeBlockGeometry directly, with first argument 1 for the meibography arrangement.
    // The rectangles come back in the order of the input. No pictures are passed, since the slots
    // here have a fixed size.
    void meiboRows()
    {
        // The width is the page's 595.28 less 30 on either side. The height is 0, as the block's
        // height is a result and not a limit.
        const QRectF area(30, 0, 535.28, 0);
        // With no upper lid present the lower row moves up: both pictures sit at 44 and the block
        // is one row high, 256.
        const auto lowerPair = PatientReportPainter::computeBlockGeometry(
            1, area, {media(1, Right, Lower), media(1, Right, Lower)}, false);
        QCOMPARE(lowerPair.height, 256.0);
        QCOMPARE(lowerPair.imageRects[0].topLeft(), QPointF(28, 44));
        QCOMPARE(lowerPair.imageRects[1].topLeft(), QPointF(310, 44));
        // One upper and one lower picture of the same eye go on separate rows, so two pictures
        // already need the full 498.
        const auto mixed = PatientReportPainter::computeBlockGeometry(
            1, area, {media(1, Right, Upper), media(1, Right, Lower)}, false);
        QCOMPARE(mixed.height, 498.0);
        // A row holds two pictures. The third upper one wraps to the next row, at 44 + 242 = 286.
        const auto threeUpper = PatientReportPainter::computeBlockGeometry(
            1, area, {media(1, Right, Upper), media(1, Right, Upper), media(1, Right, Upper)}, false);
        QCOMPARE(threeUpper.imageRects[0].topLeft(), QPointF(28, 44));
        QCOMPARE(threeUpper.imageRects[1].topLeft(), QPointF(310, 44));
        QCOMPARE(threeUpper.imageRects[2].topLeft(), QPointF(28, 286));
    }

    // Of a landscape and a portrait picture the portrait goes left, whichever comes first. The
    // input has the landscape first, so the rectangles, which keep the input's order, are checked
    // with index 1 on the left.
    void mixedPairPutsPortraitLeft()
    {
        const auto g = PatientReportPainter::computeBlockGeometry(
            0, QRectF(30, 100, 535.28, 0),
            {media(OtherImage, Right, Unspecified, picture(800, 600)), media(OtherImage, Left, Unspecified, picture(300, 600))},
            false);
        // The area starts at 100 and pictures begin 44 lower, at 144. The portrait gets a box of
        // 255 by 344, which is not the 1:2 shape of the picture itself.
        QCOMPARE(g.imageRects[1], QRectF(28, 144, 255, 344));
        // The landscape keeps its shape at a width of 266: 266 * 600 / 800 is 199.5 high.
        QCOMPARE(g.imageRects[0], QRectF(308, 144, 266, 266 * 600.0 / 800.0));
        // The taller of the two sets the height: 44 + 344 = 388.
        QCOMPARE(g.height, 344.0 + 44);
    }

    // A picture alone in its report is drawn larger, within a width of 465 and above a bottom
    // limit. The limit for meibography is 605 instead of 660; the difference of 55 is the gap of 8
    // plus the 47 of the legend as measured in the grid test. The null image has no size to scale
    // from and must still respect the limits.
    void loneImageIsEnlarged_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QImage>("image");
        QTest::addColumn<double>("bottomLimit");
        QTest::newRow("landscape") << int(OtherImage) << picture(2592, 1944) << 660.0;
        QTest::newRow("tall") << int(OtherImage) << picture(500, 2000) << 660.0;
        QTest::newRow("meibo") << int(MeibographyImage) << picture(2592, 1944) << 605.0;
        QTest::newRow("meibo null") << int(MeibographyImage) << QImage() << 605.0;
    }
    void loneImageIsEnlarged()
    {
        QFETCH(int, kind);
        QFETCH(QImage, image);
        QFETCH(double, bottomLimit);
        const ReportPageLayout layout = PatientReportPainter::layoutReport(reportWith({media(kind, Right, Upper, image)}));
        const ReportPlacedImage& placed = layout.pages[0].blocks[0].images[0];
        // The small tolerances here and below allow for rounding in floating point, not for a
        // layout that is really off.
        QVERIFY(placed.imageRect.width() <= 465.0 + 1e-9);
        QVERIFY2(placed.imageRect.bottom() <= bottomLimit + 1e-9, qPrintable(QString::number(placed.imageRect.bottom())));
        QVERIFY(qAbs(placed.imageRect.center().x() - 595.28 / 2) < 1e-6);
        // computeBlockGeometry gives the size before enlarging, which layoutReport applies
        // afterwards. Comparing heights shows that fitting the limits did not make the picture
        // smaller than it would have been.
        const double notEnlarged =
            PatientReportPainter::computeBlockGeometry(kind == MeibographyImage ? 1 : 0, QRectF(), {media(kind, Right, Upper, image)}, false)
                .imageRects[0].height();
        QVERIFY(placed.imageRect.height() >= notEnlarged - 1e-9);
        if (kind == MeibographyImage)
            QCOMPARE(placed.captionRect.top(), placed.imageRect.bottom() + 8);
    }

    // Four pictures fill most of page one, so the twelve lines of description do not fit below
    // them and must move to a second page that has no blocks.
    void descriptionGetsItsOwnPage()
    {
        QList<ReportMediaEntry> list;
        for (int i = 0; i < 4; ++i)
            list.append(media(OtherImage, Right, Unspecified, picture(300, 400)));
        const QString text = QStringLiteral("Line of findings.\n").repeated(12).trimmed();
        const PatientReportData data = reportWith(list, QStringLiteral("Orvanta"), text);
        const ReportPageLayout layout = PatientReportPainter::layoutReport(data);
        const double f = layout.pages[0].blocks.last().blockRect.bottom() + 12;
        const double d = PatientReportPainter::descriptionHeight(text);
        // Checks the test's own premise. Were the text or the pictures changed so that the
        // description fits above 760, the test would stop here and not at a puzzling page count.
        QVERIFY(d + 42 + f > 760);
        QCOMPARE(layout.pages.size(), 2);
        QVERIFY(layout.pages[1].blocks.isEmpty());
        QCOMPARE(layout.pages[1].descriptionText, text);
        // On a page of its own the description starts at 108. A page without description text
        // keeps the default top of 0, as page one does here.
        QCOMPARE(layout.pages[1].descriptionTop, 108.0);
        QCOMPARE(layout.pages[0].descriptionTop, 0.0);
        QCOMPARE(layout.pages[1].pageCount, 2);
    }

    // A text too long for one page must be split without losing a line, both in the layout and in
    // what is painted. The numbered lines make a lost or repeated one visible.
    void longDescriptionContinues()
    {
        QStringList lines;
        for (int i = 0; i < 160; ++i)
            lines << QStringLiteral("Finding %1: meibomian gland dropout noted in the lower lid.").arg(i);
        const QString text = lines.join(QLatin1Char('\n'));
        const PatientReportData data = reportWith({}, QStringLiteral("Orvanta"), text);
        const ReportPageLayout layout = PatientReportPainter::layoutReport(data);
        QVERIFY(layout.pages.size() >= 3);
        // The text does not fit below the (empty) first page's header: it
        // starts on a page of its own and continues on further ones.
        QVERIFY(layout.pages[0].descriptionText.isEmpty());
        QString joined;
        for (const ReportPage& page : layout.pages.mid(1)) {
            QVERIFY(!page.descriptionText.isEmpty());
            // The line break at a page's end may be gone from the page's text, so one is added
            // here. The comparison after the loop uses simplified(), which turns runs of white
            // space into one blank, and therefore ignores how the breaks fell.
            joined += page.descriptionText + QLatin1Char('\n');
        }
        QCOMPARE(joined.simplified(), text.simplified());
        // Every line is actually painted on some page.
        QString painted;
        for (int i = 0; i < layout.pages.size(); ++i) {
            const PaintedPage page = paintTwiceSize(data, layout, i);
            for (const auto& t : page.engine().texts) {
                // The description font is 10 pixels, 20 on the doubled device. The size and the
                // word together pick the description's runs out of everything else on the page.
                if (t.pixelSize == 20 && t.text.contains(QStringLiteral("Finding"))) {
                    // Every line of the description stays above the box's bottom (752).
                    QVERIFY2(t.position.y() <= 2 * 752, qPrintable(t.text));
                    painted += t.text + QLatin1Char('\n');
                }
            }
        }
        // Lines are numbered from 0, so 159 is the last of the 160. If the final page were cut
        // short, this is the line that would be missing.
        QVERIFY(painted.contains(QStringLiteral("Finding 159:")));
    }

    // A report without exams still gives a page to print, with a text in place of the description.
    // The text starts at 156, lower than the 108 of a later page.
    void emptyReportHasOnePage()
    {
        PatientReportData data;
        const ReportPageLayout layout = PatientReportPainter::layoutReport(data);
        QCOMPARE(layout.pages.size(), 1);
        QCOMPARE(layout.pages[0].descriptionText, QStringLiteral("No description"));
        QCOMPARE(layout.pages[0].descriptionTop, 156.0);
    }

    // The header grows when the address wraps onto more lines, and the blocks must move down by
    // exactly that growth or the header would run into them.
    void longAddressMovesEverythingDown()
    {
        PatientReportData data = reportWith({media(OtherImage, Right, Unspecified, picture(300, 400)),
                                             media(OtherImage, Right, Unspecified, picture(300, 400))});
        // Measured while the hospital data is still empty, which gives the position without extra
        // header height.
        const double before = PatientReportPainter::layoutReport(data).pages[0].blocks[0].blockRect.top();
        HospitalInfoEntity info;
        info.setAddress1(QStringLiteral("A very long street name that goes on ").repeated(6));
        data.hospitalInfo = info;
        const double extra = PatientReportPainter::headerExtraHeight(info);
        // Without this the comparison below would hold even if the long address changed nothing.
        QVERIFY(extra > 0);
        QCOMPARE(PatientReportPainter::layoutReport(data).pages[0].blocks[0].blockRect.top(), before + extra);
    }

    // Checks texts, sizes and positions on one painted page. The expected values are layout values
    // times two, which shows that paintPage scales to the target rectangle and does not paint at
    // fixed positions.
    void paintsTextsAtTwiceTheSize()
    {
        QList<ReportMediaEntry> list{media(CorbelleImage, Right, Unspecified, picture(300, 400), -1, 400),
                                     media(CorbelleImage, Left, Unspecified, QImage(), -1, 1500)};
        PatientReportData data = reportWith(list, QStringLiteral("Corbelle"));
        HospitalInfoEntity info;
        // A headline of blanks must not keep the hospital name below from being painted.
        info.setHeadline(QStringLiteral("   "));
        info.setHospitalName(QStringLiteral("LAKESIDE EYE CLINIC"));
        data.hospitalInfo = info;
        PatientEntity patient;
        patient.setGender(QStringLiteral("MALE"));
        patient.setLastName(QStringLiteral("Lin"));
        data.patient = patient;
        const ReportPageLayout layout = PatientReportPainter::layoutReport(data);
        QCOMPARE(layout.pages.size(), 1);
        const PaintedPage page = paintTwiceSize(data, layout, 0);
        const RecordingPaintEngine& e = page.engine();
        const auto* name = e.find(QStringLiteral("LAKESIDE EYE CLINIC"));
        QVERIFY(name);
        // 244 is 122 in the layout, and the font size 28 is 14 there. One device pixel of
        // difference is allowed for the position.
        QVERIFY(qAbs(name->position.x() - 244) < 1.0);
        QCOMPARE(name->pixelSize, 28);
        QVERIFY(e.find(QStringLiteral("Eye Check Report")));
        QVERIFY(e.find(QStringLiteral("Male")));
        QVERIFY(e.find(QStringLiteral("Lin")));
        // TBUT is stored in milliseconds and printed in seconds with one decimal: 400 becomes 0.4s
        // and 1500 becomes 1.5s.
        QVERIFY(e.find(QStringLiteral("TBUT:0.4s")));
        QVERIFY(e.find(QStringLiteral("TBUT:1.5s")));
        QVERIFY(e.allText().contains(QStringLiteral("Image unavailable")));
        // Age and ID are empty: "--" twice on the patient line.
        const QString line = e.textIn(QRectF(0, 2 * 124, 1191, 44));
        QCOMPARE(line.count(QStringLiteral("--")), 2);
        QVERIFY(e.find(QStringLiteral("Report date: 2026-03-02 08:00:00")));
        QVERIFY(e.find(QStringLiteral("Doctor: Dr Wu")));
        // The title band, filled at twice its place.
        bool band = false;
        // In layout units the band lies at 30, 88 and measures 535 by 28. The grey is part of the
        // check, because other rectangles are recorded too.
        for (const auto& r : e.rects)
            band = band || (r.brush == QColor(238, 238, 238) && r.rect == QRectF(60, 2 * 88, 1070, 56));
        QVERIFY(band);
        QCOMPARE(e.images.size(), 1);  // the null image is a placeholder, not a picture
    }

    // In every shipped language the patient line's labels and values follow
    // one another: no value is drawn over its label or the next one.
    void patientLineRunsDoNotOverlap_data() { tessara::test::addLocaleRows(); }
    void patientLineRunsDoNotOverlap()
    {
        TESSARA_SHOW_ROW_LANGUAGE(language);
        PatientReportData data = reportWith({media(OtherImage, Right, Unspecified, picture(300, 400))});
        PatientEntity patient;
        patient.setGender(QStringLiteral("FEMALE"));
        patient.setFirstName(QStringLiteral("Ana"));
        patient.setLastName(QStringLiteral("Ruiz"));
        patient.setExternalId(QStringLiteral("P-1042"));
        data.patient = patient;
        const ReportPageLayout layout = PatientReportPainter::layoutReport(data);
        const PaintedPage page = paintTwiceSize(data, layout, 0);
        // Collects the runs of the patient line, which lies between 124 and 146 in the layout.
        // Runs of blanks are left out, since they may touch a neighbour without anything being
        // hidden.
        QList<RecordingPaintEngine::Text> line;
        for (const auto& run : page.engine().texts) {
            if (QRectF(0, 2 * 124, 1191, 44).contains(run.position) && !run.text.trimmed().isEmpty())
                line.append(run);
        }
        std::sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.position.x() < b.position.x(); });
        // Name, sex, age and ID each give a label and a value, eight runs in all; a change of
        // script can split one into more. With fewer, the loop below would have too little to
        // compare. No birth date is set, so the age is "--".
        QVERIFY2(line.size() >= 8, qPrintable(page.engine().textIn(QRectF(0, 2 * 124, 1191, 44))));
        // The expected label is looked up under the painter's own translation context, so it
        // follows the language of the row and needs no list of words here.
        const QString label = QCoreApplication::translate("PatientReportPainter", "Name: ").trimmed();
        QVERIFY2(line.first().text.trimmed() == label, qPrintable(line.first().text));
        for (int i = 0; i + 1 < line.size(); ++i) {
            const auto& run = line.at(i);
            const auto& next = line.at(i + 1);
            // A run ends at its position plus its advance, both in device pixels. Half a pixel of
            // overlap is accepted as rounding.
            QVERIFY2(run.position.x() + run.width <= next.position.x() + 0.5,
                     qPrintable(QStringLiteral("\"%1\" ends at %2, \"%3\" starts at %4")
                                    .arg(run.text)
                                    .arg(run.position.x() + run.width)
                                    .arg(next.text)
                                    .arg(next.position.x())));
        }
        // The line must also end before the right margin. It lies at 565 in the layout, the 30 at
        // the left plus the band's width of 535.
        QVERIFY(line.last().position.x() + line.last().width <= 2 * 565 + 0.5);
    }

    // In every shipped language each picture's caption (eye, eyelid and
    // grade) fits above its picture, four meibography pictures to a block.
    void imageCaptionsFitTheirPictures_data() { tessara::test::addLocaleRows(); }
    void imageCaptionsFitTheirPictures()
    {
        TESSARA_SHOW_ROW_LANGUAGE(language);
        // Grade 4 on all four pictures gives every caption its full set of parts: eye, eyelid and
        // grade.
        QList<ReportMediaEntry> list{media(MeibographyImage, Right, Upper, picture(640, 480), 4),
                                     media(MeibographyImage, Left, Upper, picture(640, 480), 4),
                                     media(MeibographyImage, Right, Lower, picture(640, 480), 4),
                                     media(MeibographyImage, Left, Lower, picture(640, 480), 4)};
        PatientReportData data = reportWith(list);
        const ReportPageLayout layout = PatientReportPainter::layoutReport(data);
        const ReportPlacedBlock& block = layout.pages[0].blocks[0];
        QCOMPARE(block.images.size(), 4);
        const PaintedPage page = paintTwiceSize(data, layout, 0);
        for (const ReportPlacedImage& image : block.images) {
            QVERIFY(!image.eyelidText.isEmpty());
            // The caption's runs (a change of script starts a new one), on
            // the line above the picture.
            const QRectF line(2 * image.imageRect.left() - 1, 2 * (image.imageRect.top() - 20),
                              2 * image.imageRect.width() + 2, 2 * 20);
            double end = 0;
            QString caption;
            for (const auto& run : page.engine().texts) {
                if (line.contains(run.position)) {
                    // The furthest end counts, as the caption may be several runs. The caption
                    // text is joined in the order of painting.
                    end = std::max(end, run.position.x() + run.width);
                    caption += run.text;
                }
            }
            // Shows that the strip really caught the caption. If it had caught nothing, end would
            // still be 0 and the width check below would pass without testing anything.
            QVERIFY2(caption.contains(image.eyelidText), qPrintable(caption));
            QVERIFY2(end <= 2 * image.imageRect.right() + 0.5,
                     qPrintable(QStringLiteral("\"%1\" ends at %2, its picture at %3")
                                    .arg(caption)
                                    .arg(end / 2)
                                    .arg(image.imageRect.right())));
        }
    }

    // Paints on a real raster image, where overlapping items cover one another, which the
    // recording device does not show.
    void paintsIntoAnImage()
    {
        const PatientReportData data = reportWith({media(OtherImage, Right, Unspecified, picture(300, 400))});
        const ReportPageLayout layout = PatientReportPainter::layoutReport(data);
        QImage image(1191, 1684, QImage::Format_ARGB32);
        // Red appears nowhere in the report, so a pixel that paintPage leaves untouched stands
        // out. The white pixel near the corner below shows that the page background is painted.
        image.fill(Qt::red);
        {
            // The inner scope ends the painter before the pixels are read.
            QPainter painter(&image);
            PatientReportPainter::paintPage(&painter, data, layout.pageSize, layout.pages[0], QRectF(0, 0, 1191, 1684));
        }
        // The band runs from 60 to 1130 across and from 176 to 232 down on this image, so the
        // pixel at 70, 200 lies inside it, close to the left edge and clear of a centred title.
        QCOMPARE(image.pixelColor(70, 2 * 100), QColor(238, 238, 238));  // title band
        QCOMPARE(image.pixelColor(5, 5), QColor(Qt::white));
        const QRectF r = layout.pages[0].blocks[0].images[0].imageRect;
        // The picture's centre must have the colour picture() filled it with. The centre is far
        // enough from the edges that the rounding to whole pixels does not matter.
        QCOMPARE(image.pixelColor(int(r.center().x() * 2), int(r.center().y() * 2)), QColor(Qt::darkCyan));
    }

    // The legend under a pair of pictures has one column per grade and marks each eye's grade with
    // a triangle. The upper pair shares grade 1, so both marks belong in one column. The lower
    // pair must get no mark: one picture has no grade and the other, with grade 2, has no known
    // eye.
    void gradeLegendMarks()
    {
        QList<ReportMediaEntry> list{media(MeibographyImage, Right, Upper, picture(640, 480), 1),
                                     media(MeibographyImage, Left, Upper, picture(640, 480), 1),
                                     media(MeibographyImage, Right, Lower, picture(640, 480), 5),
                                     media(MeibographyImage, Unknown, Lower, picture(640, 480), 2)};
        // Replaces the 5 given above, so the lower right picture has no grade.
        list[2].dropoutGrade = -1;
        PatientReportData data = reportWith(list);
        const ReportPageLayout layout = PatientReportPainter::layoutReport(data);
        const ReportPlacedBlock& block = layout.pages[0].blocks[0];
        QCOMPARE(block.images[0].gradeText, QStringLiteral("Grade: 1"));
        QCOMPARE(block.images[2].gradeText, QStringLiteral("Grade: --"));
        QCOMPARE(block.images[0].eyelidText, QStringLiteral("Upper"));
        const PaintedPage page = paintTwiceSize(data, layout, 0);
        const QRectF k = block.images[0].captionRect;
        // The legend is split into five equal columns for the grades 0 to 4. With a width of 549 a
        // column is 109.8 wide, and grade 1, the second one, runs from 137.8 to 247.6.
        const double cw = k.width() / 5;
        // The marks sit in the bottom 14 units of the legend, 28 on the doubled device; the 2
        // added leaves room for a baseline right at the lower edge. textIn sorts by position, so
        // the right eye's mark is expected first.
        const QString g1 = page.engine().textIn(QRectF(2 * (k.left() + cw), 2 * (k.bottom() - 14), 2 * cw, 28 + 2));
        QCOMPARE(g1, QStringLiteral("\u25B2 OD/R \u25B2 OS/L"));
        const QRectF lower = block.images[2].captionRect;
        const QString lowerMarks = page.engine().textIn(QRectF(2 * lower.left(), 2 * (lower.bottom() - 14), 2 * lower.width(), 30));
        QVERIFY2(!lowerMarks.contains(QStringLiteral("\u25B2")), qPrintable(lowerMarks));
        QVERIFY(page.engine().find(QStringLiteral("G1")));
        // The caption is one run with these exact blanks between its parts, and a missing grade
        // keeps its place as "--".
        QVERIFY(page.engine().allText().contains(QStringLiteral("OD/R  Upper   Grade: 1")));
        QVERIFY(page.engine().allText().contains(QStringLiteral("OD/R  Lower   Grade: --")));
    }

    // Eight pictures make two blocks of four, which need at least two pages. With a real PDF each
    // page's text can be read separately: the report date and the doctor belong to the last page,
    // the title to the first.
    void reportDateOnLastPageOnly()
    {
        QList<ReportMediaEntry> list;
        for (int i = 0; i < 8; ++i)
            list.append(media(OtherImage, Right, Unspecified, picture(300, 400)));
        PatientReportData data = reportWith(list);
        const ReportPageLayout layout = PatientReportPainter::layoutReport(data);
        QVERIFY(layout.pages.size() >= 2);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        {
            // At 72 dots per inch and without margins one layout unit is one unit of the writer,
            // so the pages are painted at their own size. The scope matters: painter and writer
            // must be gone before the tools below open the file, because the PDF is completed when
            // painting ends.
            QPdfWriter writer(path);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(0, 0, 0, 0));
            writer.setResolution(72);
            QPainter painter(&writer);
            for (int i = 0; i < layout.pages.size(); ++i) {
                // The writer starts with a first page already open, so a new one is asked for just
                // between pages; asking before the first would put a blank page in front.
                if (i > 0)
                    writer.newPage();
                PatientReportPainter::paintPage(&painter, data, layout.pageSize, layout.pages[i],
                                                QRectF(QPointF(0, 0), layout.pageSize));
            }
        }
        const QString info = runTool(QStringLiteral("pdfinfo"), {path});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1").arg(layout.pages.size()))), qPrintable(info));
        // pdftotext counts pages from 1, and giving the same number as first and last page limits
        // the text to that page.
        for (int i = 1; i <= layout.pages.size(); ++i) {
            const QString text = runTool(QStringLiteral("pdftotext"),
                                         {QStringLiteral("-f"), QString::number(i), QStringLiteral("-l"),
                                          QString::number(i), path, QStringLiteral("-")});
            const bool last = i == layout.pages.size();
            // No institution name set: its line stays empty, nothing made up.
            QVERIFY2(!text.contains(QStringLiteral("EYE CLINIC")), qPrintable(text));
            // simplified() joins the lines, as the sentence may be broken across two of them in
            // the extracted text.
            QVERIFY2(text.simplified().contains(QStringLiteral("eye care professional")), qPrintable(text));
            QCOMPARE(text.contains(QStringLiteral("Report date: 2026-03-02")), last);
            QCOMPARE(text.contains(QStringLiteral("Doctor: Dr Wu")), last);
            QCOMPARE(text.contains(QStringLiteral("Eye Check Report")), i == 1);
        }
    }

    // A TBUT reads as on the tool bar and in the TBUT report: seconds with
    // one decimal, in the language of the report's other texts.
    void tbutReadsAsEverywhere_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shortText");
        QTest::addColumn<QString>("longText");
        QTest::newRow("English") << QStringLiteral("en_US") << QStringLiteral("TBUT:9.6s")
                                 << QStringLiteral("TBUT:10.4s");
        QTest::newRow("German") << QStringLiteral("de_DE") << QStringLiteral("TBUT: 9,6 s")
                                << QStringLiteral("TBUT: 10,4 s");
        QTest::newRow("French") << QStringLiteral("fr_FR") << QStringLiteral("TBUT : 9,6 s")
                                << QStringLiteral("TBUT : 10,4 s");
        QTest::newRow("Chinese") << QStringLiteral("zh_CN") << QStringLiteral("TBUT：9.6秒")
                                 << QStringLiteral("TBUT：10.4秒");
    }

    void tbutReadsAsEverywhere()
    {
        QFETCH(QString, locale);
        QFETCH(QString, shortText);
        QFETCH(QString, longText);
        // Must come before layoutReport: the layout already holds finished texts, such as the
        // caption and grade texts of a picture, so a translation installed later would miss them.
        TESSARA_INSTALL_ROW_TRANSLATION(translation, locale);
        PatientReportData data = reportWith({media(CorbelleImage, Right, Unspecified, picture(300, 400), -1, 9600),
                                             media(CorbelleImage, Left, Unspecified, picture(300, 400), -1, 10400)},
                                            QStringLiteral("Corbelle"));
        const ReportPageLayout layout = PatientReportPainter::layoutReport(data);
        const PaintedPage page = paintTwiceSize(data, layout, 0);
        // A label of two scripts comes in one run per font.
        QString runs;
        // The runs are joined without separators, so a label split between two fonts can still be
        // found as a whole. allText() puts a line break after each run and serves just for the
        // failure message.
        for (const RecordingPaintEngine::Text& text : page.engine().texts)
            runs += text.text;
        QVERIFY2(runs.contains(shortText), qPrintable(page.engine().allText()));
        QVERIFY2(runs.contains(longText), qPrintable(page.engine().allText()));
    }

    // The sex the profile leaves unspecified is stored as "other": the
    // report says it as the patient header does, in every language.
    void unspecifiedSexReadsAsTheHeader_data() { tessara::test::addLocaleRows(); }
    void unspecifiedSexReadsAsTheHeader()
    {
        QFETCH(QString, locale);
        TESSARA_INSTALL_ROW_TRANSLATION(translation, locale);
        PatientReportData data = reportWith({});
        data.patient.setFirstName(QStringLiteral("Mira"));
        data.patient.setGender(QStringLiteral("other"));
        const ReportPageLayout layout = PatientReportPainter::layoutReport(data);
        const PaintedPage page = paintTwiceSize(data, layout, 0);
        // Taken from the patient header's translation context and not the report's. The test
        // therefore fails if the two are translated differently.
        const QString header = QCoreApplication::translate("ClinicPatientHeaderController", "Not Specified");
        QVERIFY2(page.engine().find(header), qPrintable(page.engine().allText()));
        // Searches the whole page for the stored word as a part of any text, so the patient's name
        // and the other fixed texts of this test must not contain "other".
        QVERIFY2(!page.engine().allText().contains(QStringLiteral("other")), qPrintable(page.engine().allText()));
    }

    // The grade legend's labels come from the translation: the grade
    // number in each language's own form.
    void gradeLegendLabels_data()
    {
        tessara::test::addLocaleRows();
    }
    void gradeLegendLabels()
    {
        QFETCH(QString, locale);
        TESSARA_INSTALL_ROW_TRANSLATION(translation, locale);
        PatientReportData data = reportWith({media(MeibographyImage, Right, Upper, picture(640, 480), 1)});
        const ReportPageLayout layout = PatientReportPainter::layoutReport(data);
        const PaintedPage page = paintTwiceSize(data, layout, 0);
        // The five labels are painted one after the other; a label of two
        // scripts comes in one run per font.
        QString runs;
        for (const RecordingPaintEngine::Text& text : page.engine().texts)
            runs += text.text;
        // The labels for grades 0 to 4 in painting order: "G0G1G2G3G4", or the digit followed by
        // its Chinese character when the locale starts with "zh". Since they are searched as one
        // text, no other run may be painted between them.
        QString expected;
        for (int grade = 0; grade < 5; ++grade)
            expected += locale.startsWith(QLatin1String("zh")) ? QStringLiteral("%1\u7EA7").arg(grade)
                                                               : QStringLiteral("G%1").arg(grade);
        QVERIFY2(runs.contains(expected), qPrintable(expected + QStringLiteral(" in ") + page.engine().allText()));
    }

    // What a PDF reader finds and copies is what the page shows: every
    // ideograph painted is in the text layer as itself, never as the Kangxi
    // radical drawn by the same glyph (a search for 日 in "检查日期" must find it).
    void pdfTextIsTheShownCharacters_data() { tessara::test::addLocaleRows(); }
    void pdfTextIsTheShownCharacters()
    {
        QFETCH(QString, locale);
        TESSARA_INSTALL_ROW_TRANSLATION(translation, locale);
        // One meibography picture and one plain one bring both kinds of caption and the grade
        // legend into the document, which widens the set of characters checked.
        PatientReportData data = reportWith({media(MeibographyImage, Right, Upper, picture(640, 480), 1),
                                             media(OtherImage, Left, Unspecified, picture(300, 400))});
        // The name is Chinese in each row, so even a language written in Latin letters has
        // ideographs to check in its PDF.
        data.patient.setFirstName(QStringLiteral("\u6797"));
        data.patient.setLastName(QStringLiteral("\u65E5\u751F"));
        data.patient.setGender(QStringLiteral("female"));
        data.hospitalInfo.setWebsite(QStringLiteral("www.example.org"));
        const ReportPageLayout layout = PatientReportPainter::layoutReport(data);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        PatientReportPrintService service;
        // Exports through the print service, so the file is what a user would get, not one written
        // by the test as in reportDateOnLastPageOnly.
        QVERIFY(service.exportPdf(path, data, layout));
        const QString text = runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        // runTool reports a failure as a text starting with "<". Without this check such a text
        // would pass the radical test below, having no such characters.
        QVERIFY2(!text.startsWith(QLatin1Char('<')), qPrintable(text));
        // The recording says which characters page one shows, independently of the PDF. The page
        // object is a temporary, but allText() returns its own string, so nothing refers to the
        // device afterwards.
        const QString painted = paintTwiceSize(data, layout, 0).engine().allText();
        for (const QChar c : text) {
            // U+2E80 to U+2FDF holds the CJK radicals supplement and the Kangxi radicals. The
            // radical for 日 is U+2F47, while the ideograph itself is U+65E5; they look alike, but
            // a search for one does not find the other.
            QVERIFY2(c.unicode() < 0x2E80 || c.unicode() > 0x2FDF,
                     qPrintable(QStringLiteral("radical U+%1 in: ").arg(c.unicode(), 4, 16, QLatin1Char('0')) + text));
        }
        for (const QChar c : painted) {
            // Limits the check to the main block of ideographs. Latin text and punctuation are
            // left out, since the extraction may space or break them differently.
            if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
                QVERIFY2(text.contains(c), qPrintable(QString(c) + QStringLiteral(" missing from: ") + text));
        }
        // The patient's name is in every language's report, in Chinese.
        QVERIFY2(text.contains(QStringLiteral("\u65E5\u751F")), qPrintable(text));
    }

    void patientTexts_data()
    {
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QString>("expected");
        QTest::newRow("MALE") << QStringLiteral("MALE") << QStringLiteral("Male");
        // The gender is trimmed and compared without case, so the trailing blank does no harm.
        QTest::newRow("female blank") << QStringLiteral("female ") << QStringLiteral("Female");
        // Anything else is the profile's "Not Specified", never the stored word.
        QTest::newRow("other") << QStringLiteral("other") << QStringLiteral("Not Specified");
        QTest::newRow("unknown word") << QStringLiteral("diverse") << QStringLiteral("Not Specified");
        // No value at all is told apart from an unknown one: empty gives "--" and not "Not
        // Specified".
        QTest::newRow("empty") << QString() << QStringLiteral("--");
    }
    void patientTexts()
    {
        QFETCH(QString, gender);
        QFETCH(QString, expected);
        PatientEntity p;
        p.setGender(gender);
        QCOMPARE(PatientReportPainter::patientGenderText(p), expected);
        // The name and age checks below do not use the row. A patient with neither first nor last
        // name is shown as "--".
        QCOMPARE(PatientReportPainter::patientNameText(p), QStringLiteral("--"));
        // There is no month 13, so the birth date does not parse and the age is unknown, not 0.
        p.setBirthDate(QStringLiteral("2000-13-01"));
        QCOMPARE(PatientReportPainter::patientAgeText(p, QDate(2026, 3, 14)), QStringLiteral("--"));
        // One day short of the first birthday. Subtracting the years alone would give 1, so this
        // shows that month and day are taken into account.
        p.setBirthDate(QStringLiteral("2025-03-15"));
        QCOMPARE(PatientReportPainter::patientAgeText(p, QDate(2026, 3, 14)), QStringLiteral("0"));
        // A birth date after the report's day gives 0 and not a negative age.
        p.setBirthDate(QStringLiteral("2027-01-01"));
        QCOMPARE(PatientReportPainter::patientAgeText(p, QDate(2026, 3, 14)), QStringLiteral("0"));
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code is included
// after it, where the full class is known.
TESSARA_TEST_MAIN(PatientReportTest)
#include "test_patient_report.moc"
