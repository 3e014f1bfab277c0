// The "Examinations" popup on an 800 × 600 offscreen screen, clicked with
// real mouse events and painted for real.

#include "exam_views/ExamnationList.h"
#include "exam_views/ExamnationListDelegate.h"
#include "exam_views/ExamnationListModel.h"

#include "support/TestProfile.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <ctime>

namespace {

// Fills just the four fields these tests read; the rest of the record keeps its defaults. An empty
// id is allowed and gives a row that cannot be acted on.
CommonExamListExamRecord exam(const QString& id, const QString& createdAt, const QString& device = "Nimbrel",
                              const QString& title = QString())
{
    CommonExamListExamRecord record;
    record.examId = id;
    record.createdAt = createdAt;
    record.device = device;
    record.title = title;
    return record;
}

}  // namespace

// QTest runs init() before and cleanup() after each test function and data row, so a test starts
// from a new popup with three rows: row 0 is "exam-1", row 1 is "exam-2" and row 2 has no exam id.
// Tests drive the list through click() and watch the popup's signals with spies, or ask the model
// and the delegate's static helpers directly.
class TestExamnationList : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void popupSizeOnASmallScreen();
    void dateText_data();
    void dateText();
    void checkClickFlipsOneRow();
    void rowClicksActivateOrDelete();
    void deleteDisabledActivatesAndPaintsNoIcon();
    void sameCurrentIdOrCheckedSetAnnouncesNothing();
    void rowWithoutExamIdDoesNothing();
    void closeButtonHides();

private:
    // The offset counts from the row's top left corner; the result is in viewport coordinates,
    // ready for a mouse event.
    QPoint pointIn(int row, QPoint offset) const;
    QRect rowRect(int row) const;
    void click(int row, QPoint position, Qt::MouseButton button = Qt::LeftButton);

    // Has no parent, so the fixture owns it: init() creates it and cleanup() deletes it.
    ExamnationList* m_list = nullptr;
};

void TestExamnationList::init()
{
    m_list = new ExamnationList;
    m_list->setExamRecords({exam("exam-1", "2024-05-01 10:00:00"), exam("exam-2", "2024-05-02 11:00:00", "Orvanta"),
                            exam(QString(), "2024-05-03 12:00:00")});
    m_list->show();
    // Clicks and row rectangles need a laid-out, exposed window. If this check fails, QTest skips
    // the test function instead of clicking into nothing.
    QVERIFY(QTest::qWaitForWindowExposed(m_list));
}

void TestExamnationList::cleanup()
{
    delete m_list;
    m_list = nullptr;
}

QRect TestExamnationList::rowRect(int row) const
{
    return m_list->listView()->visualRect(m_list->model()->index(row));
}

QPoint TestExamnationList::pointIn(int row, QPoint offset) const
{
    return rowRect(row).topLeft() + offset;
}

void TestExamnationList::click(int row, QPoint position, Qt::MouseButton button)
{
    // The event goes to the viewport and not to the list view, because an item view takes its
    // mouse input there and visualRect() uses the same coordinates.
    QTest::mouseClick(m_list->listView()->viewport(), button, Qt::NoModifier, pointIn(row, position));
}

void TestExamnationList::popupSizeOnASmallScreen()
{
    // Checks the screen that main() describes in its configuration file. The popup width below
    // holds for this screen size, so a failure here explains the ones after it.
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(800, 600));
    QCOMPARE(m_list->size(), QSize(736, 300));
    // Equal minimum and maximum sizes mean that the user cannot resize the popup.
    QCOMPARE(m_list->minimumSize(), m_list->maximumSize());
    QCOMPARE(rowRect(0).height(), 86);
    QCOMPARE(m_list->rootView()->objectName(), QStringLiteral("rootView"));
    QCOMPARE(m_list->titleWidget()->objectName(), QStringLiteral("titleWidget"));
    QCOMPARE(m_list->titleWidget()->height(), 40);
    QCOMPARE(m_list->findChild<QLabel*>("titleLabel")->text(), QStringLiteral("Examinations"));
}

void TestExamnationList::dateText_data()
{
    QTest::addColumn<QString>("createdAt");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("expected");
    // The process runs in Tokyo time (UTC+9, no daylight saving).
    QTest::newRow("offset shown in local time") << "2024-05-01T10:00:00+02:00" << "" << "2024-05-01 17:00:00";
    // 23:30 UTC plus nine hours is 08:30 on the next day; the fraction of a second is dropped.
    QTest::newRow("utc") << "2024-05-01T23:30:00.250Z" << "" << "2024-05-02 08:30:00";
    // Text without an offset already counts as local time, so the hour does not move.
    QTest::newRow("local text") << "2024-05-01 10:00:00" << "" << "2024-05-01 10:00:00";
    QTest::newRow("date only") << "2024-05-01" << "" << "2024-05-01 00:00:00";
    // The title is a fallback for an empty date alone. Text that is present but no date wins over
    // the title and is shown as it stands.
    QTest::newRow("unparsable: raw text") << "yesterday" << "Exam A" << "yesterday";
    QTest::newRow("empty: title") << "" << "Exam A" << "Exam A";
}

void TestExamnationList::dateText()
{
    QFETCH(QString, createdAt);
    QFETCH(QString, title);
    QFETCH(QString, expected);
    // Replaces the three rows from init(), so index 0 is the record under test.
    m_list->setExamRecords({exam("exam-9", createdAt, "Nimbrel", title)});
    QCOMPARE(ExamnationListDelegate::formatExamDate(m_list->model()->index(0)), expected);
}

void TestExamnationList::checkClickFlipsOneRow()
{
    QSignalSpy checks(m_list, &ExamnationList::examCheckedChanged);
    QSignalSpy activations(m_list, &ExamnationList::examActivated);
    // The delegate gets a row rectangle moved to the origin, so the box comes back as an offset
    // within the row. click() adds the row's real position; with the real rectangle here the row's
    // top would count twice.
    const QRect box = ExamnationListDelegate::checkBoxRect(QRect(QPoint(0, 0), rowRect(1).size()));
    click(1, box.center());
    QCOMPARE(checks.count(), 1);
    QCOMPARE(checks.at(0).at(0).toString(), QStringLiteral("exam-2"));
    QCOMPARE(checks.at(0).at(1).toBool(), true);
    QCOMPARE(m_list->model()->checkedExamIds(), QSet<QString>{QStringLiteral("exam-2")});
    // The neighbouring row keeps its state: a click flips the row it hits and no other.
    QVERIFY(!m_list->model()->index(0).data(ExamnationListModel::CheckedRole).toBool());
    click(1, box.center());
    QCOMPARE(checks.count(), 2);
    QCOMPARE(checks.at(1).at(1).toBool(), false);
    QVERIFY(m_list->model()->checkedExamIds().isEmpty());
    // A click on the box is used up by the box and does not also activate the row.
    QCOMPARE(activations.count(), 0);

    // A right click does nothing.
    click(1, box.center(), Qt::RightButton);
    click(1, QPoint(200, 40), Qt::RightButton);
    QCOMPARE(checks.count(), 2);
    QCOMPARE(activations.count(), 0);
}

void TestExamnationList::rowClicksActivateOrDelete()
{
    QSignalSpy activations(m_list, &ExamnationList::examActivated);
    QSignalSpy deletions(m_list, &ExamnationList::examDeleteRequested);
    // The point (200, 40) is the row's body: within its 86 px height and away from both the check
    // box and the delete icon.
    click(0, QPoint(200, 40));
    QCOMPARE(activations.count(), 1);
    QCOMPARE(activations.at(0).at(0).toString(), QStringLiteral("exam-1"));
    const QRect icon = ExamnationListDelegate::deleteIconRect(QRect(QPoint(0, 0), rowRect(0).size()));
    click(0, icon.center());
    QCOMPARE(deletions.count(), 1);
    QCOMPARE(deletions.at(0).at(0).toString(), QStringLiteral("exam-1"));
    // Still the one activation from the body click, so a click on the icon requests deletion
    // without opening the exam.
    QCOMPARE(activations.count(), 1);
}

void TestExamnationList::deleteDisabledActivatesAndPaintsNoIcon()
{
    const QRect icon = ExamnationListDelegate::deleteIconRect(QRect(QPoint(0, 0), rowRect(0).size()));
    // Grabs the viewport anew on each call, so the count reflects the current delete setting. It
    // returns how many pixels in the visible part of the icon differ from the row background.
    const auto inkInIcon = [this, icon] {
        const QImage image = m_list->listView()->viewport()->grab().toImage();
        // Rows are 750 px wide: on this screen the icon's right part lies
        // beyond the viewport.
        const QRect area = icon.translated(rowRect(0).topLeft()) & image.rect();
        // The background colour is sampled 4 px left of the icon on its top line. That spot must
        // stay free of drawing, or plain background would count as ink.
        const QRgb background = image.pixel(area.left() - 4, area.top());
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                ink += image.pixel(x, y) != background ? 1 : 0;
        }
        return ink;
    };
    // Shows that the counter finds an icon at all; without this the zero below would prove
    // nothing.
    QVERIFY(inkInIcon() > 0);

    m_list->setDeleteEnabled(false);
    QCOMPARE(inkInIcon(), 0);
    QSignalSpy activations(m_list, &ExamnationList::examActivated);
    QSignalSpy deletions(m_list, &ExamnationList::examDeleteRequested);
    // With deletion off the icon's area belongs to the row body, so the same click activates the
    // exam.
    click(0, icon.center());
    QCOMPARE(deletions.count(), 0);
    QCOMPARE(activations.count(), 1);
    m_list->setDeleteEnabled(true);
    QVERIFY(inkInIcon() > 0);
}

void TestExamnationList::sameCurrentIdOrCheckedSetAnnouncesNothing()
{
    QSignalSpy changes(m_list->model(), &QAbstractItemModel::dataChanged);
    m_list->setCurrentExamId(QStringLiteral("exam-1"));
    QCOMPARE(changes.count(), 1);
    // The third argument of dataChanged is the list of roles. Naming just the changed role spares
    // views from refreshing everything.
    QCOMPARE(changes.at(0).at(2).value<QList<int>>(), QList<int>{ExamnationListModel::CurrentRole});
    QVERIFY(m_list->model()->index(0).data(ExamnationListModel::CurrentRole).toBool());
    QVERIFY(!m_list->model()->index(2).data(ExamnationListModel::CurrentRole).toBool());
    // Setting the same id again must stay silent, so the count remains at 1; the checked set below
    // follows the same rule.
    m_list->setCurrentExamId(QStringLiteral("exam-1"));
    QCOMPARE(changes.count(), 1);
    m_list->setCheckedExamIds({QStringLiteral("exam-2")});
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(1).at(2).value<QList<int>>(), QList<int>{ExamnationListModel::CheckedRole});
    m_list->setCheckedExamIds({QStringLiteral("exam-2")});
    QCOMPARE(changes.count(), 2);
}

void TestExamnationList::rowWithoutExamIdDoesNothing()
{
    QSignalSpy checks(m_list, &ExamnationList::examCheckedChanged);
    QSignalSpy activations(m_list, &ExamnationList::examActivated);
    QSignalSpy deletions(m_list, &ExamnationList::examDeleteRequested);
    const QRect local(QPoint(0, 0), rowRect(2).size());
    // Tries the three areas of the row in turn: check box, delete icon and body. Without an exam
    // id there is nothing a signal could name.
    click(2, ExamnationListDelegate::checkBoxRect(local).center());
    click(2, ExamnationListDelegate::deleteIconRect(local).center());
    click(2, QPoint(200, 40));
    QCOMPARE(checks.count(), 0);
    QCOMPARE(activations.count(), 0);
    QCOMPARE(deletions.count(), 0);
    QVERIFY(!m_list->model()->toggleChecked(2));
    // Row 7 does not exist among the three rows; the model answers false for it just as for a row
    // without an id.
    QVERIFY(!m_list->model()->toggleChecked(7));
    // No current exam was set in this test, and a row with an empty id must not pass for the
    // current one.
    QVERIFY(!m_list->model()->index(2).data(ExamnationListModel::CurrentRole).toBool());
}

void TestExamnationList::closeButtonHides()
{
    m_list->setCheckedExamIds({QStringLiteral("exam-1")});
    m_list->findChild<QPushButton*>("btnClose")->click();
    QVERIFY(!m_list->isVisible());
    // Closing hides the popup without resetting it: the rows and the checked set are still there
    // for the next show.
    QCOMPARE(m_list->model()->rowCount(), 3);
    QCOMPARE(m_list->model()->checkedExamIds(), QSet<QString>{QStringLiteral("exam-1")});
}

int main(int argc, char** argv)
{
    tessara::test::isolateProfile();
    // The time zone and the platform variable must be in place before QApplication is built, since
    // its constructor loads the platform plugin. tzset() makes the C library take up the new zone,
    // on which the expected texts in dateText_data() depend.
    qputenv("TZ", "Asia/Tokyo");
    tzset();
    QTemporaryDir folder;
    const QString config = folder.filePath("screens.json");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [{"name": "screen-main", "x": 0, "y": 0, "width": 800, "height": 600,
        "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    // Closing writes out buffered data, so the plugin finds the whole file when it reads it. The
    // temporary folder lives until main() returns.
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestExamnationList tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_examnation_list.moc"
