// The presentation over real template decks written with QPdfWriter and real
// photo files (downloads held open by a scripted loopback server), the photo
// page grouping and page order, and the photo page renderer and widget.

#include "modules/education/EducationPhotoPage.h"
#include "modules/education/EducationPresentation.h"
#include "modules/education/EducationSelection.h"

#include "imaging/MeiboAnalysisService.h"

#include "network/RestBuilder.h"
#include "support/ScriptedHttpServer.h"
#include "support/TestMain.h"

#include "EducationPhotoFixtures.h"

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace tessara::test;

namespace {

// Expected for a deck that has too few pages for photos and for one whose page width is off;
// unreadable content gets a different message.
const QString incompatible = QStringLiteral("The Patient Education template is incompatible. Please update the content.");

// Fills only the fields that grouping and layout look at. The item and the image stay empty, so a
// test that draws the photo has to supply one of them.
EducationPhoto photo(const QString& id, const QString& eyeSide, bool meibo = false, const QString& eyelid = {})
{
    EducationPhoto result;
    result.mediaId = id;
    result.eyeSide = eyeSide;
    result.meibography = meibo;
    result.eyelid = eyelid;
    return result;
}

QStringList idsOf(const EducationPhotoPageGroup& group)
{
    QStringList ids;
    for (const EducationPhoto& p : group.photos)
        ids << p.mediaId;
    return ids;
}

// Writes a page order as text: template pages as plain numbers and photo pages with a p, both
// counted from zero. "4 p0 8" is template page 4, the first photo page and then template page 8.
QString describe(const EducationPageSequence& sequence)
{
    QStringList parts;
    for (const EducationPageRef& ref : sequence)
        parts << (ref.isPhotoPage() ? QStringLiteral("p%1").arg(ref.photoPage) : QString::number(ref.templatePage));
    return parts.join(QLatin1Char(' '));
}

// The bounding box of the pixels close to `colour`.
QRect areaOf(const QImage& image, const QColor& colour, int tolerance = 40)
{
    // Starts as a null rectangle, and united() with a null rectangle returns the other one. The
    // box therefore stays empty exactly when no pixel matches, which the callers test with
    // isEmpty().
    QRect box;
    // In this format each pixel is one 32-bit QRgb, and the cast of the scan line below depends on
    // that.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = line[x];
            // The tolerance applies to each channel separately and includes its limit. Zero asks
            // for the exact colour; larger values also accept the softened edges left by scaling,
            // text smoothing or JPEG.
            if (qAbs(qRed(p) - colour.red()) <= tolerance && qAbs(qGreen(p) - colour.green()) <= tolerance
                && qAbs(qBlue(p) - colour.blue()) <= tolerance)
                box = box.united(QRect(x, y, 1, 1));
        }
    }
    return box;
}

QImage solid(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Captions are found on the rendered page by their colour, so this must stay the same as the
// colour the renderer uses.
const QColor captionBlue(QStringLiteral("#247DB1"));

}  // namespace

// The tests go from prepare() and its two signals, through grouping and page order, to the drawn
// page. They share the temporary directory and the education pool, and the two download tests also
// point the RestBuilder singleton at their own server.
class TestEducationPresentation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void tenPagesAreATemplateOnlyWithoutPhotos();
    void templatePageSizeTolerance_data();
    void templatePageSizeTolerance();
    void unreadableContentIsUnavailable();
    void secondPrepareGivesOnlyTheSecondSignal();
    void readyWaitsForThePhotosAfterTheDocument();
    void readyWaitsForTheDocumentAfterThePhotos();
    void loaderFailureAfterTheDocumentGivesOnlyFailed();
    void selectionErrorArrivesAfterPrepareAndResetSuppressesIt();

    void grouping();
    void groupingMakesOddMeibographyPhotosGeneral();
    void pageSequence_data();
    void pageSequence();
    void pagePositionAcrossRebuilds_data();
    void pagePositionAcrossRebuilds();
    void pageRefStorage();
    void templateIndexOfPhotoPages();

    void fitImageRect_data();
    void fitImageRect();
    void photoPageLayout_data();
    void photoPageLayout();
    void generalPageCaptionsEachEye();
    void largePhotoFileIsReadBoundedAndFitted();
    void pageSizeAndBackground();
    void vanishedFileOrCancelGiveNoPage();
    void overlayOfAnAnalysisResultIsDrawnOnce();
    void widgetShowsThePageWithBlackBands();

private:
    QTemporaryDir m_dir;
    QString writePng(const QString& name, const QSize& size, const QColor& colour);
};

void TestEducationPresentation::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

// Document and photo tasks may outlast the presentation that started them. Emptying the pool after
// each test and row keeps them from occupying threads when the next test counts on its gate.
void TestEducationPresentation::cleanup()
{
    QVERIFY(educationThreadPool()->waitForDone(10000));
}

// Returns an empty string if saving fails, which callers can test. PNG is used because it keeps
// the colours exact, so areaOf() finds the true edges of a photo.
QString TestEducationPresentation::writePng(const QString& name, const QSize& size, const QColor& colour)
{
    const QString path = m_dir.filePath(name);
    if (!solid(size, colour).save(path, "PNG"))
        return QString();
    return path;
}

void TestEducationPresentation::tenPagesAreATemplateOnlyWithoutPhotos()
{
    // One page fewer than the eleven that a deck with photos needs. The same deck is prepared
    // twice, so only the photo switch makes the difference.
    const QByteArray deck = makeDeck(10);
    const QString jpeg = m_dir.filePath(QStringLiteral("ten.jpg"));
    QVERIFY(writeJpeg(jpeg, QSize(64, 48)));
    EducationSelection selection;
    // The photo itself is good, so the failure can only come from the deck.
    selection.photos << photoItem(QStringLiteral("m1"), jpeg, QStringLiteral("OD"));
    EducationPresentation presentation;
    QSignalSpy ready(&presentation, &EducationPresentation::ready);
    QSignalSpy failed(&presentation, &EducationPresentation::failed);
    presentation.prepare(deck, true, selection, QStringLiteral("Ann"), QString());
    QTRY_COMPARE(ready.size() + failed.size(), 1);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), incompatible);

    // The presentation is used again after its failure without a reset(), and the earlier failure
    // must not affect the new result.
    presentation.prepare(deck, false, EducationSelection(), QString(), QString());
    QTRY_COMPARE(ready.size(), 1);
    const auto document = ready.at(0).at(0).value<EducationPreparedDocument>();
    QCOMPARE(document.pageCount, 10);
    QVERIFY(!document.includePhotos);
    QVERIFY(document.photoPages.isEmpty());
    // The prepared document carries the deck unchanged, byte for byte.
    QCOMPARE(document.content, deck);
    QTest::qWait(50);
    // The count of one is the failure of the first preparation; the second has added none.
    QCOMPARE(failed.size(), 1);
}

// Widths that differ from 960 by 0.4 are accepted and those that differ by 0.6 are refused, on
// both sides, so rounding in a PDF writer does not make a deck incompatible.
void TestEducationPresentation::templatePageSizeTolerance_data()
{
    QTest::addColumn<QByteArray>("width");
    QTest::addColumn<bool>("compatible");
    QTest::newRow("960") << QByteArray("960.000000") << true;
    QTest::newRow("960.4") << QByteArray("960.400000") << true;
    QTest::newRow("959.6") << QByteArray("959.600000") << true;
    QTest::newRow("960.6") << QByteArray("960.600000") << false;
    QTest::newRow("959.4") << QByteArray("959.400000") << false;
}

void TestEducationPresentation::templatePageSizeTolerance()
{
    QFETCH(QByteArray, width);
    QFETCH(bool, compatible);
    // The logo's size has a shape of its own, so finding 120 x 60 in the document shows that this
    // very file was read.
    const QString logo = writePng(QStringLiteral("logo.png"), QSize(120, 60), Qt::blue);
    EducationSelection selection;
    selection.examinationDate = QDate(2026, 5, 17);
    EducationPresentation presentation;
    QSignalSpy ready(&presentation, &EducationPresentation::ready);
    QSignalSpy failed(&presentation, &EducationPresentation::failed);
    // The name has blanks on both sides and must arrive trimmed. Eleven pages are enough for
    // photos, so the width alone decides the row.
    presentation.prepare(makeDeck(11, width), true, selection, QStringLiteral("  Ann Lee "), logo);
    QTRY_COMPARE(ready.size() + failed.size(), 1);
    if (!compatible) {
        QCOMPARE(failed.at(0).at(0).toString(), incompatible);
        return;
    }
    QCOMPARE(ready.size(), 1);
    const auto document = ready.at(0).at(0).value<EducationPreparedDocument>();
    QCOMPARE(document.pageCount, 11);
    // Photos are switched on although none are selected. The two facts stay separate: the flag is
    // true and the list of photo pages is empty.
    QVERIFY(document.includePhotos);
    QCOMPARE(document.patientName, QStringLiteral("Ann Lee"));
    // The date is handed on as text in year-month-day form, ready to be shown.
    QCOMPARE(document.examDate, QStringLiteral("2026-05-17"));
    QCOMPARE(document.logo.size(), QSize(120, 60));
    QVERIFY(document.photoPages.isEmpty());
}

void TestEducationPresentation::unreadableContentIsUnavailable()
{
    EducationPresentation presentation;
    QSignalSpy failed(&presentation, &EducationPresentation::failed);
    // The data has the opening of a PDF file but nothing after it, so looking at the first bytes
    // would not be enough to refuse it.
    presentation.prepare(QByteArray("%PDF-1.4 nothing here"), false, EducationSelection(), QString(), QString());
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("File temporarily unavailable"));
    // Empty content gives the same message as damaged content, and again only one signal. Photos
    // are off in both calls, so no template rule for photos is involved.
    presentation.prepare(QByteArray(), false, EducationSelection(), QString(), QString());
    QTRY_COMPARE(failed.size(), 2);
    QCOMPARE(failed.at(1).at(0).toString(), QStringLiteral("File temporarily unavailable"));
}

void TestEducationPresentation::secondPrepareGivesOnlyTheSecondSignal()
{
    EducationPresentation presentation;
    QSignalSpy ready(&presentation, &EducationPresentation::ready);
    QSignalSpy failed(&presentation, &EducationPresentation::failed);
    {
        // The first document task waits in the pool behind the gate, so
        // both tasks finish after the second prepare.
        PoolGate gate;
        QVERIFY(gate.waitUntilHeld());
        presentation.prepare(makeDeck(4), false, EducationSelection(), QString(), QString());
        presentation.prepare(makeDeck(6), false, EducationSelection(), QString(), QString());
        gate.open();
    }
    QTRY_COMPARE(ready.size(), 1);
    QTest::qWait(50);
    QCOMPARE(ready.size(), 1);
    QCOMPARE(failed.size(), 0);
    // The page counts of the two decks differ so that the surviving signal can be traced to its
    // call: 6 belongs to the second.
    QCOMPARE(ready.at(0).at(0).value<EducationPreparedDocument>().pageCount, 6);

    // A failing first preparation is silenced too.
    presentation.prepare(makeDeck(10), true, EducationSelection(), QString(), QString());
    // Called before the event loop runs, so the first call's failure for its ten pages with photos
    // cannot have been delivered yet. It must be dropped even if its task has already found it.
    presentation.prepare(makeDeck(3), false, EducationSelection(), QString(), QString());
    QTRY_COMPARE(ready.size(), 2);
    QTest::qWait(50);
    QCOMPARE(failed.size(), 0);
    QCOMPARE(ready.at(1).at(0).value<EducationPreparedDocument>().pageCount, 3);
}

void TestEducationPresentation::readyWaitsForThePhotosAfterTheDocument()
{
    // The photo's download is held open until the document is known.
    const QString source = m_dir.filePath(QStringLiteral("source.jpg"));
    QVERIFY(writeJpeg(source, QSize(300, 200), Qt::green));
    QFile file(source);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray jpeg = file.readAll();
    ScriptedHttpServer server;
    QVERIFY(server.listen());
    server.setHandler([&](const RecordedRequest&) {
        ScriptedReply reply;
        // The reply is sent piece by piece: the first 100 bytes go out at once, and the rest waits
        // for sendNextPart(). The download thus stays open for as long as the test needs.
        reply.mode = ScriptedReply::InParts;
        reply.headers = {{"Content-Type", "image/jpeg"}};
        reply.parts = {jpeg.left(100), jpeg.mid(100)};
        return reply;
    });
    // The item's address is relative, so the shared RestBuilder has to point at this server before
    // the download starts.
    QVERIFY(RestBuilder::instance().initialize(server.baseUrl()));
    // The download is held open on purpose, so the timeout must be well above the pauses in this
    // test, or the load would fail by itself.
    RestBuilder::instance().setDefaultTimeout(10000);

    auto item = photoItem(QStringLiteral("d1"), QStringLiteral("e1/Image/u1/d1.jpg"), QStringLiteral("OD"));
    item.url = QStringLiteral("/files/d1.jpg");
    EducationSelection selection;
    selection.photos << item;
    EducationPresentation presentation;
    QSignalSpy ready(&presentation, &EducationPresentation::ready);
    QSignalSpy failed(&presentation, &EducationPresentation::failed);
    presentation.prepare(makeDeck(11), true, selection, QStringLiteral("Bo"), QString());
    // A request at the server proves that the download is under way; the quiet spell checked below
    // is then not just a late start.
    QTRY_COMPARE(server.requests().size(), 1);
    QVERIFY(educationThreadPool()->waitForDone(5000));
    QTest::qWait(50);  // the document result is delivered
    // The document half is complete by now, and still nothing may be emitted, because the photo is
    // missing.
    QCOMPARE(ready.size() + failed.size(), 0);
    QVERIFY(server.sendNextPart());
    QTRY_COMPARE_WITH_TIMEOUT(ready.size() + failed.size(), 1, 10000);
    QCOMPARE(failed.size(), 0);
    const auto document = ready.at(0).at(0).value<EducationPreparedDocument>();
    QCOMPARE(document.photoPages.size(), 1);
    QCOMPARE(idsOf(document.photoPages.at(0)), QStringList{QStringLiteral("d1")});
    // The photo has an eye side but is not marked as meibography, so it belongs on a general page.
    // The cast is needed because `kind` is a plain int.
    QCOMPARE(document.photoPages.at(0).kind, int(EducationPhotoPageGroup::General));
}

void TestEducationPresentation::readyWaitsForTheDocumentAfterThePhotos()
{
    // No photos to load: the photo half is known at once, the document task
    // waits behind the gate.
    EducationPresentation presentation;
    QSignalSpy ready(&presentation, &EducationPresentation::ready);
    // The gate lives to the end of the function and is opened by hand below. It must hold the pool
    // before prepare(), or the document task could finish at once.
    PoolGate gate;
    QVERIFY(gate.waitUntilHeld());
    presentation.prepare(makeDeck(11), true, EducationSelection(), QStringLiteral("Cy"), QString());
    QTest::qWait(50);
    // The photo half alone must not give `ready`, even when it is complete because there is
    // nothing to load.
    QCOMPARE(ready.size(), 0);
    gate.open();
    QTRY_COMPARE(ready.size(), 1);
    QCOMPARE(ready.at(0).at(0).value<EducationPreparedDocument>().patientName, QStringLiteral("Cy"));
}

void TestEducationPresentation::loaderFailureAfterTheDocumentGivesOnlyFailed()
{
    ScriptedHttpServer server;
    QVERIFY(server.listen());
    server.setHandler([](const RecordedRequest&) {
        ScriptedReply reply;
        reply.mode = ScriptedReply::InParts;
        // The transfer itself succeeds, but the received bytes are no picture. The failure
        // therefore appears only after the second part, when the document has long been ready.
        reply.parts = {QByteArray("not a"), QByteArray(" picture at all").repeated(20)};
        return reply;
    });
    QVERIFY(RestBuilder::instance().initialize(server.baseUrl()));
    RestBuilder::instance().setDefaultTimeout(10000);
    auto item = photoItem(QStringLiteral("f1"), QStringLiteral("e2/Image/u2/f1.jpg"));
    item.url = QStringLiteral("/files/f1.jpg");
    item.displayName = QStringLiteral("Broken photo");
    EducationSelection selection;
    selection.photos << item;
    EducationPresentation presentation;
    QSignalSpy ready(&presentation, &EducationPresentation::ready);
    QSignalSpy failed(&presentation, &EducationPresentation::failed);
    presentation.prepare(makeDeck(11), true, selection, QString(), QString());
    QTRY_COMPARE(server.requests().size(), 1);
    QVERIFY(educationThreadPool()->waitForDone(5000));
    QTest::qWait(50);
    // Same point as in readyWaitsForThePhotosAfterTheDocument(): the document is done and the
    // photo is open. What differs is only how the download ends.
    QCOMPARE(ready.size() + failed.size(), 0);
    QVERIFY(server.sendNextPart());
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("Unable to load photo: Broken photo"));
    QTest::qWait(50);
    // A document that is ready must not be announced once a photo has failed, and the failure
    // itself may be reported only once.
    QCOMPARE(ready.size(), 0);
    QCOMPARE(failed.size(), 1);
}

void TestEducationPresentation::selectionErrorArrivesAfterPrepareAndResetSuppressesIt()
{
    EducationSelection selection;
    selection.errorMessage = QStringLiteral("The patient has changed. Please open Patient Education again.");
    EducationPresentation presentation;
    QSignalSpy ready(&presentation, &EducationPresentation::ready);
    QSignalSpy failed(&presentation, &EducationPresentation::failed);
    presentation.prepare(makeDeck(11), true, selection, QString(), QString());
    // The error is known when prepare() is called, yet it is delivered later, through the event
    // loop. The caller can rely on getting no signal during the call.
    QCOMPARE(failed.size(), 0);
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), selection.errorMessage);

    presentation.prepare(makeDeck(11), true, selection, QString(), QString());
    // reset() comes before the event loop runs, so the failure is still pending and has to be
    // withdrawn.
    presentation.reset();
    QTest::qWait(50);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(ready.size(), 0);
}

void TestEducationPresentation::grouping()
{
    // The left upper lid is listed before the right one, and one eyelid says "upper" instead of U.
    // Both must still meet on one page, with the right eye first.
    const QList<EducationPhotoPageGroup> pages = groupPhotosIntoPages(
        {photo(QStringLiteral("leftUpper"), QStringLiteral("LeftEye"), true, QStringLiteral("U")),
         photo(QStringLiteral("rightUpper"), QStringLiteral("RightEye"), true, QStringLiteral("upper")),
         photo(QStringLiteral("rightLower"), QStringLiteral("RightEye"), true, QStringLiteral("L")),
         photo(QStringLiteral("generalLeft"), QStringLiteral("LeftEye"))});
    QCOMPARE(pages.size(), 3);
    QCOMPARE(idsOf(pages.at(0)), (QStringList{QStringLiteral("rightUpper"), QStringLiteral("leftUpper")}));
    // The kinds also give the order of the pages: 0 for upper eyelids, 1 for lower eyelids and 2
    // for general photos.
    QCOMPARE(pages.at(0).kind, 0);
    QCOMPARE(idsOf(pages.at(1)), QStringList{QStringLiteral("rightLower")});
    QCOMPARE(pages.at(1).kind, 1);
    QCOMPARE(idsOf(pages.at(2)), QStringList{QStringLiteral("generalLeft")});
    QCOMPARE(pages.at(2).kind, 2);

    // Only a left-then-right pair is swapped; pages of two in list order.
    const auto general = groupPhotosIntoPages({photo(QStringLiteral("a"), QStringLiteral("RightEye")),
                                               photo(QStringLiteral("b"), QString()),
                                               photo(QStringLiteral("c"), QString()),
                                               photo(QStringLiteral("d"), QStringLiteral("LeftEye")),
                                               photo(QStringLiteral("e"), QStringLiteral("LeftEye"))});
    // Five photos fill pages of two, and the last one stands alone. The pairs a, b and c, d keep
    // their order because each contains a photo without a side.
    QCOMPARE(general.size(), 3);
    QCOMPARE(idsOf(general.at(0)), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(idsOf(general.at(1)), (QStringList{QStringLiteral("c"), QStringLiteral("d")}));
    QCOMPARE(idsOf(general.at(2)), QStringList{QStringLiteral("e")});
}

void TestEducationPresentation::groupingMakesOddMeibographyPhotosGeneral()
{
    // The first photo lacks the eye side and the second has an eyelid text that is neither upper
    // nor lower. Either lack is enough to keep a photo off the eyelid pages, but it is not lost.
    const auto pages = groupPhotosIntoPages({photo(QStringLiteral("noSide"), QString(), true, QStringLiteral("U")),
                                             photo(QStringLiteral("noLid"), QStringLiteral("RightEye"), true,
                                                   QStringLiteral("middle"))});
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.at(0).kind, 2);
    for (const EducationPhoto& p : pages.at(0).photos) {
        // The grouping returns changed copies: the mark and the eyelid are cleared, so later steps
        // treat these photos like any other general photo.
        QVERIFY(!p.meibography);
        QVERIFY(p.eyelid.isEmpty());
    }
}

void TestEducationPresentation::pageSequence_data()
{
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<int>("photoPages");
    QTest::addColumn<bool>("photos");
    QTest::addColumn<QString>("sequence");
    // The three photo pages take the places of template pages 5, 6 and 7; the pages before and
    // after keep their template numbers.
    QTest::newRow("3 photo pages") << 11 << 3 << true << QStringLiteral("0 1 2 3 4 p0 p1 p2 8 9 10");
    // With photos on but none present, pages 5 to 7 are left out altogether instead of being shown
    // empty.
    QTest::newRow("no photo pages") << 11 << 0 << true << QStringLiteral("0 1 2 3 4 8 9 10");
    // With photos off, the deck is shown as it is, and the given count of 2 photo pages has no
    // effect.
    QTest::newRow("without photos") << 11 << 2 << false << QStringLiteral("0 1 2 3 4 5 6 7 8 9 10");
    // Without photos a deck may be shorter than the photo section, and the sequence must then stop
    // at its last page.
    QTest::newRow("short deck") << 3 << 0 << false << QStringLiteral("0 1 2");
}

void TestEducationPresentation::pageSequence()
{
    QFETCH(int, pageCount);
    QFETCH(int, photoPages);
    QFETCH(bool, photos);
    QFETCH(QString, sequence);
    QCOMPARE(describe(buildEducationPageSequence(pageCount, photoPages, photos)), sequence);
}

void TestEducationPresentation::pagePositionAcrossRebuilds_data()
{
    QTest::addColumn<int>("oldPhotoPages");
    QTest::addColumn<int>("oldPosition");
    QTest::addColumn<int>("newPhotoPages");
    QTest::addColumn<QString>("newPage");
    // Sequences of the 11-page template; the old position is in the old one.
    QTest::newRow("photo page 2 of 3 to 1") << 3 << 7 << 1 << QStringLiteral("p0");
    // Position 7 of "0 1 2 3 4 p0 p1 p2 8 9 10" is p2. With no photo pages left, the view moves on
    // to template page 8, the first page after the section.
    QTest::newRow("photo page 2 of 3 to none") << 3 << 7 << 0 << QStringLiteral("8");
    QTest::newRow("same photo page") << 3 << 6 << 2 << QStringLiteral("p1");
    // Page 9 is at position 9 in the old sequence and at 7 in the new one, "0 1 2 3 4 p0 8 9 10".
    // The page is kept, not the number of the position.
    QTest::newRow("template page 9") << 3 << 9 << 1 << QStringLiteral("9");
    QTest::newRow("cover") << 0 << 0 << 2 << QStringLiteral("0");
    // The old sequence has nine pages, so 40 points at none of them and the view goes back to the
    // first page.
    QTest::newRow("out of range") << 1 << 40 << 2 << QStringLiteral("0");
}

void TestEducationPresentation::pagePositionAcrossRebuilds()
{
    QFETCH(int, oldPhotoPages);
    QFETCH(int, oldPosition);
    QFETCH(int, newPhotoPages);
    QFETCH(QString, newPage);
    const auto oldSequence = buildEducationPageSequence(11, oldPhotoPages, true);
    const auto newSequence = buildEducationPageSequence(11, newPhotoPages, true);
    const int position = mapEducationPagePosition(oldSequence, oldPosition, newSequence);
    QVERIFY(position >= 0 && position < newSequence.size());
    QCOMPARE(describe({newSequence.at(position)}), newPage);
    // An empty new sequence also gives 0, which is then not a valid index, so a caller has to
    // check for an empty sequence itself.
    QCOMPARE(mapEducationPagePosition(oldSequence, 0, {}), 0);
}

void TestEducationPresentation::pageRefStorage()
{
    const EducationPageRef photoPage{-1, 3};
    // The upper 32 bits hold the photo page and the lower 32 the template page. The unused half is
    // -1, stored as 0xffffffff, so it must not spill into the other half when it is widened.
    QCOMPARE(photoPage.toStorageValue(), (quint64(3) << 32) | 0xffffffffu);
    const EducationPageRef templatePage{8, -1};
    QCOMPARE(templatePage.toStorageValue(), (quint64(0xffffffffu) << 32) | 8u);
    // Reading back has to turn 0xffffffff into -1 again; otherwise the unused half would look like
    // a huge page number.
    QCOMPARE(EducationPageRef::fromStorageValue(photoPage.toStorageValue()), photoPage);
    QCOMPARE(EducationPageRef::fromStorageValue(templatePage.toStorageValue()), templatePage);
}

// Each photo page is drawn on the template page whose place it takes, 5 to 7. The template has
// three of them, so every further photo page uses the last one, as index 9 does.
void TestEducationPresentation::templateIndexOfPhotoPages()
{
    QCOMPARE(photoPageTemplateIndex(0), 5);
    QCOMPARE(photoPageTemplateIndex(1), 6);
    QCOMPARE(photoPageTemplateIndex(2), 7);
    QCOMPARE(photoPageTemplateIndex(9), 7);
}

void TestEducationPresentation::fitImageRect_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QRect>("fitted");
    // The width limits the scale: 1440 becomes 400 and 1080 becomes 300. The 100 units left over
    // are split evenly, so the top moves from 64 to 114.
    QTest::newRow("4:3 in a square") << QSize(1440, 1080) << QRect(47, 64, 400, 400) << QRect(47, 114, 400, 300);
    QTest::newRow("twofold cap") << QSize(200, 100) << QRect(47, 64, 400, 400) << QRect(47, 164, 400, 200);
    // The box would allow a factor of 4, but the cap of 2 gives 200 x 100. Centring then leaves
    // 100 on the left and 150 above.
    QTest::newRow("small, capped and centred") << QSize(100, 50) << QRect(0, 0, 400, 400) << QRect(100, 150, 200, 100);
    // Scaled by 0.01, the height would round to nothing; it is held at one pixel so that the
    // picture stays visible.
    QTest::newRow("at least one pixel") << QSize(10000, 1) << QRect(0, 0, 100, 100) << QRect(0, 49, 100, 1);
    QTest::newRow("empty image") << QSize() << QRect(0, 0, 10, 10) << QRect();
    QTest::newRow("empty box") << QSize(10, 10) << QRect() << QRect();
}

void TestEducationPresentation::fitImageRect()
{
    QFETCH(QSize, image);
    QFETCH(QRect, box);
    QFETCH(QRect, fitted);
    // The leading colons are needed: the test slot has the same name and would hide the free
    // function inside this class.
    QCOMPARE(::fitImageRect(image, box, 2.0), fitted);
}

void TestEducationPresentation::photoPageLayout_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("eyeSides");
    QTest::addColumn<QList<QRect>>("boxes");
    // A single left-eye photo goes into the right-hand box, where it would also be on a page with
    // both eyes. Without a side it takes the left-hand box, as the next row shows.
    QTest::newRow("general, one left eye") << 2 << QStringList{QStringLiteral("LeftEye")}
                                           << QList<QRect>{QRect(512, 64, 400, 400)};
    QTest::newRow("general, one without side") << 2 << QStringList{QString()} << QList<QRect>{QRect(47, 64, 400, 400)};
    QTest::newRow("general, two") << 2 << QStringList{QStringLiteral("RightEye"), QStringLiteral("LeftEye")}
                                  << QList<QRect>{QRect(47, 64, 400, 400), QRect(512, 64, 400, 400)};
    // Eyelid pages stack their wide, low boxes one above the other instead of side by side. A
    // single photo sits between those two heights, at 182, whichever eye it shows.
    QTest::newRow("eyelid, two") << 0 << QStringList{QStringLiteral("RightEye"), QStringLiteral("LeftEye")}
                                 << QList<QRect>{QRect(47, 72, 425, 191), QRect(47, 308, 425, 191)};
    QTest::newRow("eyelid, one") << 1 << QStringList{QStringLiteral("LeftEye")} << QList<QRect>{QRect(47, 182, 425, 191)};
}

void TestEducationPresentation::photoPageLayout()
{
    QFETCH(int, kind);
    QFETCH(QStringList, eyeSides);
    QFETCH(QList<QRect>, boxes);
    // Photo files of the box's own shape fill their box exactly; the page
    // is rendered at 960 x 540, one pixel per page unit.
    const QList<QColor> colours{Qt::red, Qt::green};
    EducationPhotoPageGroup group;
    group.kind = kind;
    for (int i = 0; i < eyeSides.size(); ++i) {
        // Each file has exactly the size of its box, so it is drawn at scale 1 without bands, and
        // the coloured area on the page is the box itself.
        const QString path = writePng(QStringLiteral("layout%1.png").arg(i), boxes.at(i).size(), colours.at(i));
        QVERIFY(!path.isEmpty());
        EducationPhoto p = photo(QStringLiteral("m%1").arg(i), eyeSides.at(i));
        p.mediaItem = photoItem(p.mediaId, path);
        group.photos << p;
    }
    const QImage page = renderEducationPhotoPage(group, educationPhotoPageCaptions(), QSize(960, 540), nullptr, QImage());
    QCOMPARE(page.size(), QSize(960, 540));
    for (int i = 0; i < boxes.size(); ++i) {
        QCOMPARE(areaOf(page, colours.at(i)), boxes.at(i));
        // The caption sits 4 units below the box, over the box's width.
        const QRect caption(boxes.at(i).left(), boxes.at(i).bottom() + 4, boxes.at(i).width(), 25);
        // QRect::bottom() is the last row inside the box, so for a box from 64 with height 400 it
        // is 463 and the strip begins at row 467. The strip is copied out to keep other blue parts
        // of the page from counting.
        const QRect blue = areaOf(page.copy(caption), captionBlue, 30);
        // The caption must be there exactly when the photo has an eye side; a photo without one is
        // drawn with nothing underneath.
        QCOMPARE(blue.isEmpty(), eyeSides.at(i).isEmpty());
        if (!blue.isEmpty())
            QVERIFY(qAbs(blue.center().x() - caption.width() / 2) <= 3);
    }
}

void TestEducationPresentation::generalPageCaptionsEachEye()
{
    EducationPhotoPageGroup group;
    for (const QString& side : {QStringLiteral("RightEye"), QStringLiteral("LeftEye")}) {
        EducationPhoto p = photo(side, side);
        // The photos are given as images in memory, so no files are needed, and white cannot be
        // mistaken for the blue of the captions.
        p.image = solid(QSize(400, 400), Qt::white);
        group.photos << p;
    }
    // Distinct caption texts of equal length tell which caption is where.
    const EducationPhotoPageCaptions captions{QStringLiteral("IIIIIIII"), QStringLiteral("WWWWWWWW")};
    const QImage page = renderEducationPhotoPage(group, captions, QSize(960, 540), nullptr, QImage());
    // Both strips start at row 467, just below the two general boxes, and have the width of a box,
    // so each holds one caption only.
    const QRect right = areaOf(page.copy(QRect(47, 467, 400, 25)), captionBlue, 30);
    const QRect left = areaOf(page.copy(QRect(512, 467, 400, 25)), captionBlue, 30);
    QVERIFY(!right.isEmpty() && !left.isEmpty());
    // Eight narrow letters belong to the right eye and eight wide ones to the left. If the
    // captions were swapped, the wider text would appear in the left-hand strip.
    QVERIFY2(right.width() < left.width(), "the right eye's caption is not under the left-hand box");
    QCOMPARE(educationPhotoPageCaptions().rightEye, QStringLiteral("Right Eye"));
    QCOMPARE(educationPhotoPageCaptions().leftEye, QStringLiteral("Left Eye"));
}

void TestEducationPresentation::largePhotoFileIsReadBoundedAndFitted()
{
    const QString big = m_dir.filePath(QStringLiteral("big.jpg"));
    QVERIFY(writeJpeg(big, QSize(4000, 3000), Qt::red));
    EducationPhotoPageGroup group;
    EducationPhoto p = photo(QStringLiteral("big"), QString());
    p.mediaItem = photoItem(p.mediaId, big);
    group.photos << p;
    // An empty size asks for the standard page of 1920 x 1080, which is two pixels for each of the
    // 960 x 540 page units.
    const QImage page = renderEducationPhotoPage(group, educationPhotoPageCaptions(), QSize(), nullptr, QImage());
    QCOMPARE(page.size(), QSize(1920, 1080));
    // 400 x 300 units, 50 below the box top, at two pixels per unit.
    const QRect area = areaOf(page, Qt::red, 60);
    // The photo lies at 47, 114 in page units, which is 94, 228 in pixels, and measures 800 x 600.
    // A few pixels of slack allow for smooth scaling and JPEG colours at the edges.
    QVERIFY2(qAbs(area.left() - 94) <= 2 && qAbs(area.top() - 228) <= 2 && qAbs(area.width() - 800) <= 3
                 && qAbs(area.height() - 600) <= 3,
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(area.left()).arg(area.top()).arg(area.width()).arg(area.height())));
}

void TestEducationPresentation::pageSizeAndBackground()
{
    const EducationPhotoPageGroup empty;
    const QImage plain = renderEducationPhotoPage(empty, {}, QSize(1000, 1000), nullptr, QImage());
    // The page keeps the shape 16:9 inside the requested size. A width of 1000 gives a height of
    // 562.5, which is cut to 562.
    QCOMPARE(plain.size(), QSize(1000, 562));
    QCOMPARE(plain.pixelColor(500, 281), QColor(QStringLiteral("#F4F4F4")));
    QCOMPARE(renderEducationPhotoPage(empty, {}, QSize(), nullptr, QImage()).size(), QSize(1920, 1080));

    // A template page of another size is stretched over the whole page.
    QImage templatePage(300, 300, QImage::Format_ARGB32);
    // A square template cannot match the page's shape, so a renderer that kept its proportions
    // would leave bands, and the area checked below would be smaller than the page.
    templatePage.fill(Qt::magenta);
    const QImage stretched = renderEducationPhotoPage(empty, {}, QSize(960, 540), nullptr, templatePage);
    QCOMPARE(stretched.size(), QSize(960, 540));
    // The template has an alpha channel, but the finished page does not: its format is fixed,
    // whatever the background was.
    QCOMPARE(stretched.format(), QImage::Format_RGB32);
    QCOMPARE(areaOf(stretched, Qt::magenta, 2), QRect(0, 0, 960, 540));
}

void TestEducationPresentation::vanishedFileOrCancelGiveNoPage()
{
    const QString kept = writePng(QStringLiteral("kept.png"), QSize(400, 400), Qt::red);
    const QString vanished = writePng(QStringLiteral("vanished.png"), QSize(400, 400), Qt::green);
    EducationPhotoPageGroup group;
    EducationPhoto first = photo(QStringLiteral("kept"), QStringLiteral("RightEye"));
    first.mediaItem = photoItem(first.mediaId, kept);
    EducationPhoto second = photo(QStringLiteral("vanished"), QStringLiteral("LeftEye"));
    second.mediaItem = photoItem(second.mediaId, vanished);
    group.photos << first << second;
    auto flag = std::make_shared<std::atomic_bool>(false);
    // A control with the flag unset and both files in place. It shows that the null pages below
    // come from the removed file and from the flag.
    QVERIFY(!renderEducationPhotoPage(group, {}, QSize(960, 540), flag, QImage()).isNull());
    QVERIFY(QFile::remove(vanished));
    // One missing file gives up the whole page; the photo that is still readable is not shown
    // alone.
    QVERIFY(renderEducationPhotoPage(group, {}, QSize(960, 540), flag, QImage()).isNull());
    // The vanished photo is taken out first, so that the remaining group could be drawn and only
    // the set flag can be the reason for the null page.
    group.photos.removeLast();
    flag->store(true);
    QVERIFY(renderEducationPhotoPage(group, {}, QSize(960, 540), flag, QImage()).isNull());
    // A slot with nothing in it is skipped, not a failure.
    EducationPhotoPageGroup blank;
    blank.photos << EducationPhoto() << first;
    const QImage page = renderEducationPhotoPage(blank, {}, QSize(960, 540), nullptr, QImage());
    // The photo is for the right eye, yet it lies in the right-hand box at 512. With two entries
    // the position in the list decides the box, so the empty slot still holds its place.
    QCOMPARE(areaOf(page, Qt::red), QRect(512, 64, 400, 400));
}

void TestEducationPresentation::overlayOfAnAnalysisResultIsDrawnOnce()
{
    const QString result = writePng(QStringLiteral("result.png"), QSize(800, 800), Qt::darkGreen);
    EducationPhoto p = photo(QStringLiteral("result"), QString());
    p.mediaItem = photoItem(p.mediaId, result);
    p.mediaItem.isMeiboResult = true;
    p.mediaItem.resultRenderVersion = 2;
    p.mediaItem.estimatedDropoutPercent = 40;
    p.mediaItem.dropoutGrade = 2;
    EducationPhotoPageGroup group;
    group.photos << p;
    const QImage withOverlay = renderEducationPhotoPage(group, {}, QSize(960, 540), nullptr, QImage());
    p.mediaItem.resultRenderVersion = 1;
    // The list holds a copy of the photo, so changing `p` alone would have no effect; it has to be
    // put into the group again.
    group.photos = {p};
    const QImage without = renderEducationPhotoPage(group, {}, QSize(960, 540), nullptr, QImage());
    // The two pages must differ, or the last comparison would prove nothing: it would pass even if
    // no overlay were ever drawn.
    QVERIFY(withOverlay != without);
    // A file that already carries the overlay looks the same as one drawn now.
    const QString marked = m_dir.filePath(QStringLiteral("marked.png"));
    // The overlay is drawn at the same 800 x 800 and with the same values as above, and PNG stores
    // it without loss. Only then can the two pages agree pixel for pixel.
    QVERIFY(renderMeiboOverlay(solid(QSize(800, 800), Qt::darkGreen), 40, 2, false).save(marked, "PNG"));
    p.mediaItem.localPath = marked;
    // The version goes back to 2, so the photo again qualifies for an overlay, and only the one
    // already in the file can prevent a second.
    p.mediaItem.resultRenderVersion = 2;
    group.photos = {p};
    QCOMPARE(renderEducationPhotoPage(group, {}, QSize(960, 540), nullptr, QImage()), withOverlay);
}

void TestEducationPresentation::widgetShowsThePageWithBlackBands()
{
    EducationPhotoPageWidget widget;
    QCOMPARE(widget.objectName(), QStringLiteral("educationPhotoPage"));
    widget.resize(400, 300);
    // grab() renders the widget without showing it. Before any image is set, all of it must be
    // exactly black, hence the tolerance of zero.
    const QImage blank = widget.grab().toImage();
    QCOMPARE(areaOf(blank, Qt::black, 0), QRect(0, 0, 400, 300));
    // The image is wider in shape than the 400 x 300 widget, so the width decides: 400 x 1080 /
    // 1920 gives 225 rows, and the other 75 become the bands.
    widget.setImage(solid(QSize(1920, 1080), Qt::white));
    const QImage shown = widget.grab().toImage();
    // 400 x 225 of page, 37 rows of black above and 38 below.
    QCOMPARE(areaOf(shown, Qt::white, 10), QRect(0, 37, 400, 225));
    QCOMPARE(shown.pixelColor(200, 10), QColor(Qt::black));
    QCOMPARE(shown.pixelColor(200, 290), QColor(Qt::black));
}

TESSARA_TEST_MAIN(TestEducationPresentation)
#include "test_education_presentation.moc"
