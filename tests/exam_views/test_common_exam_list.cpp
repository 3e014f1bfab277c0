// The exam strip as a real widget on the offscreen platform: clicks on the
// tiles and headers through the list view, the header bar's buttons, the
// row heights and the side margins.

#include "exam_views/CommonExamList.h"
#include "exam_views/CommonExamListDelegate.h"
#include "exam_views/CommonExamListModel.h"

#include "report/RecordingPaintDevice.h"
#include "support/ShippedTranslations.h"
#include "support/TestMain.h"
#include "support/ToolBarMarks.h"

#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

CommonExamListMediaItem mediaItem(const QString& id)
{
    CommonExamListMediaItem item;
    item.itemId = id;
    item.displayName = id + QStringLiteral(".jpg");
    return item;
}

// Every exam gets the same time and device, so two records differ only by id and media. An empty
// media list is allowed and gives an exam with a header row and no tiles.
CommonExamListExamRecord exam(const QString& id, const QStringList& media)
{
    CommonExamListExamRecord record;
    record.examId = id;
    record.createdAt = QStringLiteral("2026-03-01T10:00:00");
    record.device = QStringLiteral("Slit lamp");
    for (const QString& m : media)
        record.mediaItems.append(mediaItem(m));
    return record;
}

QStringList ids(const QList<CommonExamListMediaItem>& items)
{
    QStringList out;
    for (const CommonExamListMediaItem& item : items)
        out.append(item.itemId);
    return out;
}

}  // namespace

// Qt Test calls init and cleanup around each test function and each row of a data table, so no
// checks carry over. After init the model's flat list of rows is: 0 the header of e1, 1 tile a, 2
// tile b, 3 the header of e2. The row numbers in the tests mean these places unless a test sets
// its own records.
class TestCommonExamList : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void clickOnATile_data();
    void clickOnATile();
    void rightClickIsNotConsumed();
    void headerClickMakesTheExamCurrent();
    void rowHeights();
    void marginsFollowTheScreenWidth_data();
    void marginsFollowTheScreenWidth();
    void headerBarFollowsTheChecks();
    void deleteCarriesListOrder();
    void actionsDisabledKeepTileClicks();
    void paintsTheCurrentTile();
    void paintsCheckBoxAndPlayMark();
    void thumbnailMarksFollowTheLanguage_data();
    void thumbnailMarksFollowTheLanguage();

private:
    // The rectangle is in viewport coordinates, the same that mouseClick and grab on the viewport
    // use. It is worked out at each call, so ask again after setExamRecords.
    QRect rowRect(int row) const { return m_list->listView()->visualRect(m_list->model()->index(row)); }
    CommonExamList* m_list = nullptr;
};

void TestCommonExamList::init()
{
    m_list = new CommonExamList;
    m_list->resize(224, 900);
    m_list->setExamRecords({exam(QStringLiteral("e1"), {QStringLiteral("a"), QStringLiteral("b")}),
                            exam(QStringLiteral("e2"), {})});
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list));
}

void TestCommonExamList::cleanup()
{
    delete m_list;
    m_list = nullptr;
}

void TestCommonExamList::clickOnATile_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("toggles");
    // The margin depends on the screen width, so the positions near the box are given relative to
    // it and hold for either value.
    const int m = examListHorizontalMargin();
    // The check box is 22 × 22 at (m + 4, 124) inside the row.
    QTest::newRow("box, top left") << m + 4 << 124 << true;
    // The last pixel still inside the box: 4 + 22 - 1 = 25 across and 124 + 22 - 1 = 145 down. The
    // next entry, at m + 26, is the first one outside.
    QTest::newRow("box, bottom right") << m + 25 << 145 << true;
    QTest::newRow("just right of the box") << m + 26 << 135 << false;
    QTest::newRow("just above the box") << m + 10 << 123 << false;
    QTest::newRow("thumbnail") << 100 << 40 << false;
    QTest::newRow("name line") << 100 << 162 << false;
    QTest::newRow("below the name") << 100 << 185 << false;
}

void TestCommonExamList::clickOnATile()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, toggles);
    QSignalSpy activated(m_list, &CommonExamList::mediaItemActivated);
    QSignalSpy selection(m_list, &CommonExamList::selectionChanged);
    const QRect row = rowRect(1);
    QTest::mouseClick(m_list->listView()->viewport(), Qt::LeftButton, {}, row.topLeft() + QPoint(x, y));
    // A click has one effect and not both: in the box it checks the item and activates nothing,
    // elsewhere it activates the item and leaves the checks alone. At m + 26 that means no
    // selectionChanged, an empty checked list and one mediaItemActivated.
    QCOMPARE(selection.size(), toggles ? 1 : 0);
    QCOMPARE(ids(m_list->checkedMediaItems()), toggles ? QStringList{QStringLiteral("a")} : QStringList());
    QCOMPARE(activated.size(), toggles ? 0 : 1);
    if (!toggles) {
        QCOMPARE(activated.first().at(0).toString(), QStringLiteral("e1"));
        QCOMPARE(activated.first().at(1).toString(), QStringLiteral("a"));
        QVERIFY(m_list->currentMediaId().isEmpty());  // the owner decides
    }
}

void TestCommonExamList::rightClickIsNotConsumed()
{
    QSignalSpy activated(m_list, &CommonExamList::mediaItemActivated);
    QSignalSpy toggled(m_list->delegate(), &CommonExamListDelegate::mediaCheckToggled);
    const QRect row = rowRect(1);
    const QPoint inBox = row.topLeft() + QPoint(examListHorizontalMargin() + 10, 130);
    QTest::mouseClick(m_list->listView()->viewport(), Qt::RightButton, {}, inBox);
    QTest::mouseClick(m_list->listView()->viewport(), Qt::RightButton, {}, row.topLeft() + QPoint(100, 40));
    QCOMPARE(activated.size(), 0);
    QCOMPARE(toggled.size(), 0);
    // mouseClick doesn't hand back the result of editorEvent, so the delegate is called directly.
    // The option's rect has to be the row's viewport rect, because the event's position is in
    // those coordinates.
    QStyleOptionViewItem option;
    option.rect = row;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(inBox), QPointF(inBox), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QVERIFY(!m_list->delegate()->editorEvent(&release, m_list->model(), option, m_list->model()->index(1)));
    // The same release with the left button is consumed and toggles once, so the refusal above
    // came from the button and not from the position or the option.
    QMouseEvent left(QEvent::MouseButtonRelease, QPointF(inBox), QPointF(inBox), Qt::LeftButton, Qt::NoButton,
                     Qt::NoModifier);
    QVERIFY(m_list->delegate()->editorEvent(&left, m_list->model(), option, m_list->model()->index(1)));
    QCOMPARE(toggled.size(), 1);
}

void TestCommonExamList::headerClickMakesTheExamCurrent()
{
    QSignalSpy current(m_list, &CommonExamList::currentExamChanged);
    QTest::mouseClick(m_list->listView()->viewport(), Qt::LeftButton, {}, rowRect(3).center());
    QCOMPARE(current.size(), 1);
    QCOMPARE(current.first().at(0).toString(), QStringLiteral("e2"));
    // The list makes the exam current by itself, unlike a click on a tile, which leaves the
    // current media to the owner.
    QVERIFY(m_list->model()->index(3).data(ExamIsCurrentRole).toBool());
    QTest::mouseClick(m_list->listView()->viewport(), Qt::LeftButton, {}, rowRect(3).center());
    QCOMPARE(current.size(), 2);  // again, though nothing changed
}

void TestCommonExamList::rowHeights()
{
    QCOMPARE(rowRect(1).height(), 194);
    // Tile b is the last one of e1, and its row is 214 - 194 = 20 pixels taller than that of a.
    QCOMPARE(rowRect(2).height(), 214);
    // An exam without media gets 40 pixels more than one with media.
    QCOMPARE(rowRect(3).height() - rowRect(0).height(), 40);
    QCOMPARE(rowRect(1).width(), m_list->listView()->viewport()->width());
}

void TestCommonExamList::marginsFollowTheScreenWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("margin");
    // The step lies at 1600: one pixel less still gives 14, and from there on the margin is 30.
    QTest::newRow("1440") << 1440 << 14;
    QTest::newRow("1599") << 1599 << 14;
    QTest::newRow("1600") << 1600 << 30;
    QTest::newRow("1920") << 1920 << 30;
}

void TestCommonExamList::marginsFollowTheScreenWidth()
{
    QFETCH(int, width);
    QFETCH(int, margin);
    QCOMPARE(examListHorizontalMarginForWidth(width), margin);
    const QRect row(0, 0, 224, 194);
    // The margin is passed in, so the result doesn't hang on the screen the test runs on. It comes
    // off both sides: 224 - 2 * 14 = 196 pixels for the narrow screens and 224 - 2 * 30 = 164 for
    // the wide ones.
    QCOMPARE(CommonExamListDelegate::tileRect(row, examListHorizontalMarginForWidth(width)).left(), margin);
    QCOMPARE(CommonExamListDelegate::tileRect(row, examListHorizontalMarginForWidth(width)).width(), 224 - 2 * margin);
}

void TestCommonExamList::headerBarFollowsTheChecks()
{
    QPushButton* all = m_list->selectAllButton();
    QPushButton* del = m_list->deleteButton();
    QVERIFY(all->isEnabled());
    QVERIFY(!del->isEnabled());
    // The checks are changed on the model, past the view and its clicks, so the header bar has to
    // follow the model's state and not the mouse.
    m_list->model()->toggleChecked(1);
    QVERIFY(del->isEnabled());
    QVERIFY(!all->isChecked());
    m_list->model()->toggleChecked(2);
    QVERIFY(all->isChecked());
    // Checked from the model, without calling back: the check order stays.
    QCOMPARE(ids(m_list->checkedMediaItems()), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    m_list->model()->toggleChecked(1);
    QVERIFY(!all->isChecked());
    all->click();
    QVERIFY(m_list->model()->areAllChecked());
    all->click();
    QVERIFY(m_list->checkedMediaItems().isEmpty());
    QVERIFY(!del->isEnabled());

    // Without media there is nothing to select. The button has to be unchecked as well as
    // disabled, though an empty list could also pass for one with all items checked.
    m_list->setExamRecords({exam(QStringLiteral("e3"), {})});
    QVERIFY(!all->isEnabled());
    QVERIFY(!all->isChecked());
    m_list->clear();
    QVERIFY(!all->isEnabled());
    QVERIFY(!del->isEnabled());
}

void TestCommonExamList::deleteCarriesListOrder()
{
    QSignalSpy deleted(m_list, &CommonExamList::deleteRequested);
    m_list->deleteButton()->click();  // disabled: nothing
    QCOMPARE(deleted.size(), 0);
    m_list->model()->toggleChecked(2);
    // Checked in the order b, a: the delete request lists them by row as a, b, while
    // checkedMediaItems keeps b, a. Checked the other way round, the two results would look the
    // same.
    m_list->model()->toggleChecked(1);
    m_list->deleteButton()->click();
    QCOMPARE(deleted.size(), 1);
    QCOMPARE(ids(deleted.first().at(0).value<QList<CommonExamListMediaItem>>()),
             (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(ids(m_list->checkedMediaItems()), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
}

void TestCommonExamList::actionsDisabledKeepTileClicks()
{
    m_list->setActionsEnabled(false);
    QVERIFY(!m_list->selectAllButton()->isEnabled());
    const QRect row = rowRect(1);
    QTest::mouseClick(m_list->listView()->viewport(), Qt::LeftButton, {},
                      row.topLeft() + QPoint(examListHorizontalMargin() + 10, 130));
    QCOMPARE(m_list->checkedMediaItems().size(), 1);
    QVERIFY(!m_list->deleteButton()->isEnabled());
    // The anchors come back in the coordinates of the widget passed in, here the strip itself. The
    // first lies on the top edge of the select button, 12 pixels from its left end.
    const QList<QPoint> anchors = m_list->actionButtonAnchors(m_list);
    QCOMPARE(anchors.size(), 2);
    QCOMPARE(anchors.at(0), m_list->selectAllButton()->mapTo(m_list, QPoint(12, 0)));
}

void TestCommonExamList::paintsTheCurrentTile()
{
    const int m = examListHorizontalMargin();
    const QRect row = rowRect(1);
    // Each call grabs the viewport anew, so a change of state shows without waiting for a repaint.
    // The point serves as a pixel index, which holds at a device pixel ratio of 1.
    const auto pixelAt = [this](const QPoint& point) {
        return m_list->listView()->viewport()->grab().toImage().pixelColor(point);
    };
    QCOMPARE(pixelAt(row.topLeft() + QPoint(m, 60)), QColor(Qt::black));
    QCOMPARE(pixelAt(row.topLeft() + QPoint(m - 2, 60)), QColor(80, 80, 80));
    m_list->setCurrentMediaId(QStringLiteral("a"));
    // The tile's left edge, at x = m, takes the accent colour for the current item. The edge of b
    // stays black, so the mark belongs to one tile.
    QCOMPARE(pixelAt(row.topLeft() + QPoint(m, 60)), examListAccentColor());
    QCOMPARE(pixelAt(rowRect(2).topLeft() + QPoint(m, 60)), QColor(Qt::black));
}

void TestCommonExamList::paintsCheckBoxAndPlayMark()
{
    CommonExamListExamRecord record = exam(QStringLiteral("e3"), {QStringLiteral("v"), QStringLiteral("s")});
    record.mediaItems[0].isVideo = true;
    m_list->setExamRecords({record});
    const int m = examListHorizontalMargin();
    const auto pixelAt = [this](const QRect& row, const QPoint& offset) {
        return m_list->listView()->viewport()->grab().toImage().pixelColor(row.topLeft() + offset);
    };
    const QRect video = rowRect(1);
    const QRect still = rowRect(2);
    // One pixel in from the left edge of the box and halfway down, 124 + 11 = 135, this point hits
    // the frame. The one below, five pixels in from the corner both ways, is clear of the frame
    // and shows the filling.
    const QPoint boxEdge(m + 4 + 1, 124 + 11);
    const QPoint boxInside(m + 4 + 5, 124 + 5);
    // Unchecked: a white frame round a dark inside.
    QCOMPARE(pixelAt(video, boxEdge), QColor(Qt::white));
    QVERIFY(pixelAt(video, boxInside).lightness() < 40);
    m_list->model()->toggleChecked(1);
    QCOMPARE(pixelAt(video, boxInside), QColor(242, 113, 0));
    QCOMPARE(pixelAt(still, boxEdge), QColor(Qt::white));
    // The play mark sits in the middle of a video's thumbnail only.
    const QRect area = CommonExamListDelegate::thumbnailRect(QRect(QPoint(0, 0), video.size()), m);
    // The area was worked out for a row at (0, 0) and pixelAt adds the row's corner, so the same
    // area serves both tiles.
    QCOMPARE(pixelAt(video, area.center()), QColor(Qt::white));
    QCOMPARE(pixelAt(still, area.center()), QColor(Qt::black));
}

void TestCommonExamList::thumbnailMarksFollowTheLanguage_data()
{
    tessara::test::addLocaleRows();
}

// A thumbnail carries the same eye and eyelid marks as the tool bar beside
// it in every language; the item keeps its stored codes.
void TestCommonExamList::thumbnailMarksFollowTheLanguage()
{
    QFETCH(QString, locale);
    CommonExamListExamRecord record = exam(QStringLiteral("e4"), {QStringLiteral("os"), QStringLiteral("od")});
    record.mediaItems[0].oculus = QStringLiteral("OS");
    record.mediaItems[0].eyelid = QStringLiteral("U");
    record.mediaItems[1].oculus = QStringLiteral("OD");
    record.mediaItems[1].eyelid = QStringLiteral("L");
    for (CommonExamListMediaItem& item : record.mediaItems) {
        item.captureKind = QStringLiteral("meibo");
        item.sourceType = QStringLiteral("captured");
    }
    m_list->setExamRecords({record});
    // The language changes after the list has its records, so the marks have to be looked up while
    // painting. Text fixed in setExamRecords would stay in the earlier language.
    TESSARA_INSTALL_ROW_TRANSLATION(translation, locale);
    // Runs the delegate's own paint on a device that records the drawn text, so strings are
    // compared and not pixels. The row is moved to (0, 0) to lie inside the 400 by 400 device.
    const auto painted = [this](int row) {
        RecordingPaintDevice device(QSize(400, 400));
        QPainter painter(&device);
        QStyleOptionViewItem option;
        option.rect = QRect(QPoint(0, 0), rowRect(row).size());
        option.font = m_list->listView()->font();
        m_list->delegate()->paint(&painter, option, m_list->model()->index(row));
        painter.end();
        QStringList texts;
        for (const RecordingPaintEngine::Text& text : device.engine().texts)
            texts.append(text.text);
        return texts;
    };
    const QStringList left = painted(1);
    const QStringList right = painted(2);
    QVERIFY2(left.contains(tessara::test::toolBarEyeMark("OS")), qPrintable(left.join(QLatin1Char('|'))));
    // The item stores the short code U, which has to come out as the tool bar's mark for Upper. L
    // pairs with Lower in the same way.
    QVERIFY2(left.contains(tessara::test::toolBarEyelidMark("Upper")), qPrintable(left.join(QLatin1Char('|'))));
    QVERIFY2(right.contains(tessara::test::toolBarEyeMark("OD")), qPrintable(right.join(QLatin1Char('|'))));
    QVERIFY2(right.contains(tessara::test::toolBarEyelidMark("Lower")), qPrintable(right.join(QLatin1Char('|'))));
    QCOMPARE(m_list->model()->index(1).data(MediaOculusRole).toString(), QStringLiteral("OS"));
    QCOMPARE(m_list->model()->index(1).data(MediaEyelidRole).toString(), QStringLiteral("U"));
}

TESSARA_TEST_MAIN(TestCommonExamList)
#include "test_common_exam_list.moc"
