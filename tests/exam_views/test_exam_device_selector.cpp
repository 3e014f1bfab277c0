// The device selector of a new exam, on an offscreen screen of device pixel
// ratio 2, clicked and keyed with real events.

#include "exam_views/ExamDeviceSelector.h"

#include "support/OffscreenScreens.h"
#include "support/TestProfile.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Every test and data row gets a fresh dialog and spy from init(), because a successful click
// closes the dialog and leaves nothing to reuse. Child widgets are found by object name, so
// renaming one in the dialog breaks the tests here rather than the build.
class TestExamDeviceSelector : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void iconSizesAtRatioTwo();
    void clickOnATileChooses_data();
    void clickOnATileChooses();
    void pressOnATileReleasedOutsideChoosesNothing();
    void rightClickChoosesNothing();
    void closingChoosesNothing_data();
    void closingChoosesNothing();
    void returnAndEnterNeitherChooseNorClose();

private:
    // Gives null for a name the dialog does not have; callers use the result unchecked, so the
    // names must match.
    QWidget* tile(const char* name) const { return m_dialog->findChild<QWidget*>(name); }

    ExamDeviceSelector* m_dialog = nullptr;
    std::unique_ptr<QSignalSpy> m_chosen;
};

void TestExamDeviceSelector::init()
{
    m_dialog = new ExamDeviceSelector;
    m_chosen = std::make_unique<QSignalSpy>(m_dialog, &ExamDeviceSelector::deviceSelected);
    m_dialog->show();
    // Mouse and key events need a window that is really on screen, and childAt() finds visible
    // children only.
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog));
}

void TestExamDeviceSelector::cleanup()
{
    // The spy goes first, while the dialog it is connected to still exists.
    m_chosen.reset();
    delete m_dialog;
    m_dialog = nullptr;
}

void TestExamDeviceSelector::iconSizesAtRatioTwo()
{
    // The sizes below are in logical pixels: at ratio 2 an icon of 37 by 66 covers 74 by 132
    // device pixels.
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
    QCOMPARE(m_dialog->findChild<QPushButton*>("btnNimbrel")->iconSize(), QSize(37, 66));
    QCOMPARE(m_dialog->findChild<QPushButton*>("btnOrvanta")->iconSize(), QSize(66, 64));
    QCOMPARE(m_dialog->findChild<QPushButton*>("btnCorbelle")->iconSize(), QSize(81, 72));
    QCOMPARE(m_dialog->findChild<QLabel*>("labelCorbelle")->text(), QStringLiteral("Corbelle"));
    QVERIFY(m_dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
    const RoundedWindowStyle style = m_dialog->roundedWindowAgent()->windowStyle();
    QCOMPARE(style.cornerRadius, 10);
    QCOMPARE(style.roundedCorners, 15);
    QCOMPARE(style.shadowSize, 30);
    QCOMPARE(style.shadowColor, QColor(0, 0, 0, 100));
}

// The three rows start from different layers of a tile: the picture button, the text label and the
// tile widget itself. Each has to report the same kind of result, the device name.
void TestExamDeviceSelector::clickOnATileChooses_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("device");
    QTest::newRow("picture") << "btnNimbrel" << "Nimbrel";
    QTest::newRow("label") << "labelOrvanta" << "Orvanta";
    QTest::newRow("tile") << "corbelleWidget" << "Corbelle";
}

void TestExamDeviceSelector::clickOnATileChooses()
{
    QFETCH(QString, target);
    QFETCH(QString, device);
    QWidget* widget = m_dialog->findChild<QWidget*>(target);
    QVERIFY(widget);
    // A real click goes to the widget under the pointer: a label lets it
    // through to its tile.
    QWidget* window = m_dialog->window();
    // The point lies a quarter of the height below the centre: in a widget 100 high, y is 49 + 25
    // = 74, still inside. It is mapped to window coordinates because childAt() expects them.
    const QPoint at = widget->mapTo(window, widget->rect().center() + QPoint(0, widget->height() / 4));
    // QTest delivers a click to whatever widget it is given, without hit testing, so the receiver
    // is looked up here. childAt() skips widgets that are transparent for mouse events.
    QWidget* under = window->childAt(at);
    QVERIFY(under);
    QTest::mouseClick(under, Qt::LeftButton, Qt::NoModifier, under->mapFrom(window, at));
    // Exactly one signal: a click that both the button and its tile acted on would count twice.
    QCOMPARE(m_chosen->count(), 1);
    QCOMPARE(m_chosen->at(0).at(0).toString(), device);
    // Still open while the signal was delivered; closed on the next turn.
    QTRY_VERIFY(!m_dialog->isVisible());
}

void TestExamDeviceSelector::pressOnATileReleasedOutsideChoosesNothing()
{
    QWidget* nimbrel = tile("nimbrelWidget");
    const QPoint inside(5, 5);
    QTest::mousePress(nimbrel, Qt::LeftButton, Qt::NoModifier, inside);
    // The release goes to the tile that got the press, as Qt does while a button is held, but 20
    // pixels past its right edge.
    QTest::mouseRelease(nimbrel, Qt::LeftButton, Qt::NoModifier, QPoint(nimbrel->width() + 20, 5));
    // Choosing closes the dialog a turn later, so events run for a moment before checking that
    // nothing happened.
    QTest::qWait(20);
    QCOMPARE(m_chosen->count(), 0);
    QVERIFY(m_dialog->isVisible());
}

void TestExamDeviceSelector::rightClickChoosesNothing()
{
    // Both receivers are tried, the bare tile near its corner and the picture button on top of it.
    QTest::mouseClick(tile("orvantaWidget"), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseClick(m_dialog->findChild<QPushButton*>("btnOrvanta"), Qt::RightButton);
    QTest::qWait(20);
    QCOMPARE(m_chosen->count(), 0);
    QVERIFY(m_dialog->isVisible());
}

void TestExamDeviceSelector::closingChoosesNothing_data()
{
    QTest::addColumn<int>("way");
    QTest::newRow("close button") << 0;
    QTest::newRow("escape") << 1;
    QTest::newRow("window close") << 2;
}

void TestExamDeviceSelector::closingChoosesNothing()
{
    QFETCH(int, way);
    if (way == 0)
        m_dialog->findChild<QPushButton*>("closeButton")->click();
    else if (way == 1)
        QTest::keyClick(m_dialog, Qt::Key_Escape);
    else
        m_dialog->close();
    // The spy is read after the dialog is gone, so a signal sent while closing would be counted
    // too.
    QTRY_VERIFY(!m_dialog->isVisible());
    QCOMPARE(m_chosen->count(), 0);
}

void TestExamDeviceSelector::returnAndEnterNeitherChooseNorClose()
{
    // A device button holds the focus while the keys go to the dialog, the state in which a
    // default button would be most likely to fire.
    m_dialog->findChild<QPushButton*>("btnNimbrel")->setFocus();
    QTest::keyClick(m_dialog, Qt::Key_Return);
    QTest::keyClick(m_dialog, Qt::Key_Enter);
    QTest::qWait(20);
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_chosen->count(), 0);
}

// The final 2 is the pixel ratio that iconSizesAtRatioTwo() checks first; changing it fails that
// test.
TESSARA_TEST_MAIN_ON_SCREENS(TestExamDeviceSelector,
                             QJsonArray{tessara::test::offscreenScreen(QStringLiteral("screen-main"), 0, 1920, 1080, 2)})

#include "test_exam_device_selector.moc"
