// The anchored popup host on a 1920 × 1080 offscreen screen: the look it
// gives a popup, placement beside the anchor button and centred, the screen
// clamp, one popup at a time, and dragging by the handle.

#include "app/RoundedWindowAgent.h"
#include "modules/clinic/ClinicAnchoredPopupHost.h"

#include "support/OffscreenScreens.h"
#include "support/TestProfile.h"

#include <QApplication>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Counts the mouse events that reach it past the host's filter.
class Handle : public QWidget
{
public:
    using QWidget::QWidget;
    // Press, release and move share this one count and nothing resets it, so the expected values
    // in a test add up over all the events it has sent so far.
    int received = 0;

protected:
    // The base handlers are left out on purpose in all three overrides: QWidget's own would ignore
    // the event, and Qt would then pass it on to the parent.
    void mousePressEvent(QMouseEvent*) override { ++received; }
    void mouseReleaseEvent(QMouseEvent*) override { ++received; }
    void mouseMoveEvent(QMouseEvent*) override { ++received; }
};

// Owns nothing. Frame and handle are descendants of popup and die with it, so all three pointers
// dangle once popup is deleted.
struct Popup
{
    QWidget* popup = nullptr;
    QWidget* frame = nullptr;
    Handle* handle = nullptr;
};

Popup makePopup(QSize size)
{
    Popup p;
    p.popup = new QWidget;
    auto* layout = new QVBoxLayout(p.popup);
    // Starts with margins that are not zero, so that finding none after preparePopup shows that
    // the host removed them.
    layout->setContentsMargins(9, 9, 9, 9);
    p.frame = new QWidget(p.popup);
    layout->addWidget(p.frame);
    auto* inner = new QVBoxLayout(p.frame);
    p.handle = new Handle(p.frame);
    // Tall enough for the drag tests, which grip the handle at (5, 5); the stretch below keeps it
    // at the top of the frame.
    p.handle->setFixedHeight(20);
    inner->addWidget(p.handle);
    inner->addStretch();
    p.popup->resize(size);
    return p;
}

// Delivers the event synchronously and straight to the target, so event filters run but position,
// visibility and mouse grabs play no part in who receives it.
void send(QWidget* target, QEvent::Type type, QPointF global, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF local = target->mapFromGlobal(global);
    // A move reports the left button as held even when no press came before, so a host that looked
    // only at buttons() would drag where these tests expect it not to.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, local, global, type == QEvent::MouseMove ? Qt::NoButton : button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

}  // namespace

class TestClinicAnchoredPopupHost : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around every test function and every data row, so no popup or
    // current state carries over.
    void init();
    void cleanup();

    void preparedPopupLook();
    void frameKeepsItsOwnStyleAndName();
    void placementBesideTheButton_data();
    void placementBesideTheButton();
    void tooLargePopupIsClampedToTheScreen();
    void centredPlacement();
    void onePopupAtATime();
    void draggingByTheHandle();
    void handleEventsWithoutPressAreNotConsumed();
    void missingWidgetsDoNothing();

private:
    // In global coordinates, as a window's pos() is. QRect::bottom() is top + height - 1, which is
    // why one test adds 1 back.
    QRect globalArea() const { return QRect(m_window->mapToGlobal(QPoint(0, 0)), m_window->size()); }

    QWidget* m_window = nullptr;
    QWidget* m_navColumn = nullptr;
    QPushButton* m_button = nullptr;
    ClinicAnchoredPopupHost* m_host = nullptr;
};

void TestClinicAnchoredPopupHost::init()
{
    m_window = new QWidget;
    // An origin away from (0, 0) makes a mix-up of window and screen coordinates show as a wrong
    // position.
    m_window->setGeometry(100, 50, 1000, 700);
    m_navColumn = new QWidget(m_window);
    m_navColumn->setGeometry(0, 0, 80, 700);
    m_button = new QPushButton(m_navColumn);
    m_button->setGeometry(10, 100, 60, 40);
    m_window->show();
    // If this fails, init returns before the host exists, and Qt Test skips the test function but
    // still calls cleanup.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_host = new ClinicAnchoredPopupHost(m_window, nullptr, m_window);
}

void TestClinicAnchoredPopupHost::cleanup()
{
    // Takes the column, the button and any popup parented to the window along; those pointers
    // dangle until the next init sets them.
    delete m_window;
    m_window = nullptr;
}

void TestClinicAnchoredPopupHost::preparedPopupLook()
{
    for (bool roundAll : {false, true}) {
        const Popup p = makePopup(QSize(300, 200));
        // Only there to be removed: preparePopup must leave the frame without a graphics effect.
        p.frame->setGraphicsEffect(new QGraphicsOpacityEffect);
        m_host->preparePopup(p.popup, p.frame, p.handle, roundAll);
        // Qt::Tool is made of several bits that other window types share, so the masked flags are
        // compared whole instead of being tested for non-zero.
        QCOMPARE(p.popup->windowFlags() & (Qt::Tool | Qt::FramelessWindowHint),
                 Qt::WindowFlags(Qt::Tool | Qt::FramelessWindowHint));
        QCOMPARE(p.popup->layout()->contentsMargins(), QMargins());
        QVERIFY(p.frame->testAttribute(Qt::WA_StyledBackground));
        // The frame came without a name, so the host gives it one; the style sheet's # selector
        // needs it to match the frame and not its children.
        QCOMPARE(p.frame->objectName(), QStringLiteral("clinicPopupFrame"));
        QCOMPARE(p.frame->styleSheet(),
                 QStringLiteral("#clinicPopupFrame {background: #F5F5F5;border: 1px solid #CCCCCC;"
                                "border-top-left-radius: 10px;border-top-right-radius: 10px;}"));
        QVERIFY(!p.frame->graphicsEffect());
        QCOMPARE(p.handle->cursor().shape(), Qt::SizeAllCursor);

        auto* agent = qobject_cast<RoundedWindow::RoundedWindowAgent*>(m_host->frameAgent(p.popup));
        QVERIFY(agent);
        const RoundedWindowStyle style = agent->windowStyle();
        QCOMPARE(style.cornerStyle, 1);
        QCOMPARE(style.cornerRadius, 10);
        // The only checked value that follows roundAll; the frame's style sheet above is the same
        // in both passes.
        QCOMPARE(style.roundedCorners, roundAll ? 15 : 3);
        QCOMPARE(style.shadowMode, 1);
        QCOMPARE(style.shadowSize, 30);
        QCOMPARE(style.shadowColor, QColor(0, 0, 0, 100));
        QVERIFY(!style.keepRoundedWhenMaximized);
        QVERIFY(!style.keepRoundedWhenFullScreen);
        delete p.popup;
        // The entry must go with the popup, since a later popup could be allocated at the same
        // address and find the old agent.
        QVERIFY(!m_host->frameAgent(p.popup));
    }
}

void TestClinicAnchoredPopupHost::frameKeepsItsOwnStyleAndName()
{
    const Popup p = makePopup(QSize(300, 200));
    p.frame->setObjectName(QStringLiteral("examListFrame"));
    const QString own = QStringLiteral("#examListFrame { background: red; }");
    p.frame->setStyleSheet(own);
    m_host->preparePopup(p.popup, p.frame);
    QCOMPARE(p.frame->objectName(), QStringLiteral("examListFrame"));
    QCOMPARE(p.frame->styleSheet(), own);

    // A blank style sheet counts as none; the frame's own name goes into the default.
    const Popup q = makePopup(QSize(300, 200));
    q.frame->setObjectName(QStringLiteral("favoriteFrame"));
    q.frame->setStyleSheet(QStringLiteral("  "));
    m_host->preparePopup(q.popup, q.frame);
    QVERIFY(q.frame->styleSheet().startsWith(QStringLiteral("#favoriteFrame {background: #F5F5F5;")));
    delete p.popup;
    delete q.popup;
}

void TestClinicAnchoredPopupHost::placementBesideTheButton_data()
{
    // Area 1000 × 700; the column's right edge is at 80, so a popup starts
    // at 110 beside the button, whose top is at 100 and right edge at 70.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("expected");  // relative to the area
    // 110 + 300 = 410 and 100 + 200 = 300 both stay inside the area, so nothing is shifted.
    QTest::newRow("fits") << QSize(300, 200) << QPoint(110, 100);
    // 110 + 920 = 1030 passes 1000, so x becomes 1000 - 920 = 80.
    QTest::newRow("too wide: right edges meet") << QSize(920, 200) << QPoint(80, 100);
    // 1000 - 950 = 50 would cover the button, so x stops at 70 and the popup runs 20 past the
    // area's right edge.
    QTest::newRow("too wide: not left of the button") << QSize(950, 200) << QPoint(70, 100);
    // 100 + 650 = 750 passes 700, so y becomes 700 - 650 = 50.
    QTest::newRow("too tall: bottoms meet") << QSize(300, 650) << QPoint(110, 50);
    // 700 - 900 = -200 is raised to 0; the popup then ends 200 below the area.
    QTest::newRow("too tall: not above the area") << QSize(300, 900) << QPoint(110, 0);
}

void TestClinicAnchoredPopupHost::placementBesideTheButton()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, expected);
    const Popup p = makePopup(size);
    m_host->preparePopup(p.popup, p.frame, p.handle);
    m_host->showAnchored(p.popup, m_navColumn, m_button);
    QVERIFY(p.popup->isVisible());
    QCOMPARE(p.popup->parentWidget(), m_window);
    // A child of the main window for ownership, yet still a window of its own; otherwise pos()
    // would be relative to the parent and the comparison below would not hold.
    QVERIFY(p.popup->isWindow());
    QCOMPARE(p.popup->size(), size);
    QCOMPARE(p.popup->pos(), globalArea().topLeft() + expected);
    QCOMPARE(m_host->currentPopup(), p.popup);
}

void TestClinicAnchoredPopupHost::tooLargePopupIsClampedToTheScreen()
{
    m_window->resize(1900, 1050);
    const Popup p = makePopup(QSize(1900, 1000));
    m_host->preparePopup(p.popup, p.frame);
    m_host->showAnchored(p.popup, m_navColumn, m_button);
    // 92 % of the screen with the fraction dropped: 1920 gives 1766.4 and 1080 gives 993.6. The
    // window is enlarged above so that the width still fits: 110 + 1766 = 1876 of 1900.
    QCOMPARE(p.popup->size(), QSize(1766, 993));
    const QRect area = globalArea();
    // Placed after the clamp: 993 high from the button's top at 100 passes
    // the area's bottom, so the bottoms meet.
    QCOMPARE(p.popup->pos(), QPoint(area.left() + 110, area.bottom() - 993 + 1));
}

void TestClinicAnchoredPopupHost::centredPlacement()
{
    // The odd width pins the rounding: 699 / 2 gives 349. Vertically (700 - 200) / 2 = 250.
    const Popup p = makePopup(QSize(301, 200));
    m_host->preparePopup(p.popup, p.frame);
    m_host->showCentered(p.popup);
    QCOMPARE(p.popup->pos(), globalArea().topLeft() + QPoint((1000 - 301) / 2, 250));
    // Taller than the area: top at the area's top.
    const Popup q = makePopup(QSize(300, 900));
    m_host->preparePopup(q.popup, q.frame);
    m_host->showCentered(q.popup);
    QCOMPARE(q.popup->pos(), globalArea().topLeft() + QPoint(350, 0));
    QVERIFY(!p.popup->isVisible());
}

void TestClinicAnchoredPopupHost::onePopupAtATime()
{
    const Popup a = makePopup(QSize(300, 200));
    const Popup b = makePopup(QSize(300, 200));
    m_host->preparePopup(a.popup, a.frame);
    m_host->preparePopup(b.popup, b.frame);
    m_host->showAnchored(a.popup, m_navColumn, m_button);
    // Showing the current popup again must keep it open and not toggle it.
    m_host->showAnchored(a.popup, m_navColumn, m_button);
    QVERIFY(a.popup->isVisible());
    m_host->showAnchored(b.popup, m_navColumn, m_button);
    QVERIFY(!a.popup->isVisible());
    QVERIFY(b.popup->isVisible());
    m_host->hideCurrent();
    QVERIFY(!b.popup->isVisible());
    QVERIFY(!m_host->currentPopup());
    // A current popup that is destroyed is simply no longer current.
    m_host->showCentered(a.popup);
    delete a.popup;
    QVERIFY(!m_host->currentPopup());
    m_host->showCentered(b.popup);
    QVERIFY(b.popup->isVisible());
}

void TestClinicAnchoredPopupHost::draggingByTheHandle()
{
    const Popup p = makePopup(QSize(300, 200));
    m_host->preparePopup(p.popup, p.frame, p.handle);
    m_host->showAnchored(p.popup, m_navColumn, m_button);
    const QPoint start = p.popup->pos();
    // Taken once in global coordinates, so later offsets count from the press point although the
    // handle itself moves.
    const QPointF grip = p.handle->mapToGlobal(QPointF(5, 5));

    send(p.handle, QEvent::MouseButtonPress, grip, Qt::RightButton);
    QCOMPARE(p.handle->received, 1);  // only the left button starts a drag
    send(p.handle, QEvent::MouseButtonPress, grip);
    send(p.handle, QEvent::MouseMove, grip + QPointF(40.4, 19.6));
    QCOMPARE(p.popup->pos(), start + QPoint(40, 20));
    send(p.handle, QEvent::MouseMove, grip + QPointF(40.2, 20.4));  // the same whole pixel
    QCOMPARE(p.popup->pos(), start + QPoint(40, 20));
    // Positions round halves away from zero: x + 0.5 below the grip's
    // whole x becomes x - 10 for a positive x.
    QVERIFY(grip.x() - 10.5 > 0);
    send(p.handle, QEvent::MouseMove, grip + QPointF(-10.5, 0));
    QCOMPARE(p.popup->pos(), start + QPoint(-10, 0));
    send(p.handle, QEvent::MouseButtonRelease, grip + QPointF(-10.5, 0));
    // Still only the right press: the left press, three moves and the release were all consumed by
    // the host.
    QCOMPARE(p.handle->received, 1);

    // After the release a move no longer drags, and reaches the handle.
    send(p.handle, QEvent::MouseMove, grip + QPointF(100, 100));
    QCOMPARE(p.popup->pos(), start + QPoint(-10, 0));
    QCOMPARE(p.handle->received, 2);
}

void TestClinicAnchoredPopupHost::handleEventsWithoutPressAreNotConsumed()
{
    const Popup a = makePopup(QSize(300, 200));
    const Popup b = makePopup(QSize(300, 200));
    m_host->preparePopup(a.popup, a.frame, a.handle);
    m_host->preparePopup(b.popup, b.frame, b.handle);
    m_host->showAnchored(a.popup, m_navColumn, m_button);
    const QPointF grip = a.handle->mapToGlobal(QPointF(5, 5));
    send(a.handle, QEvent::MouseMove, grip);
    send(a.handle, QEvent::MouseButtonRelease, grip);
    QCOMPARE(a.handle->received, 2);

    // A drag of one popup is not a press on another's handle.
    send(a.handle, QEvent::MouseButtonPress, grip);
    // b was never shown, but its filter is installed, so it can still receive events while a's
    // drag is under way.
    const QPoint bStart = b.popup->pos();
    send(b.handle, QEvent::MouseMove, grip + QPointF(30, 30));
    send(b.handle, QEvent::MouseButtonRelease, grip + QPointF(30, 30));
    QCOMPARE(b.handle->received, 2);
    QCOMPARE(b.popup->pos(), bStart);
    delete a.popup;
    delete b.popup;
}

void TestClinicAnchoredPopupHost::missingWidgetsDoNothing()
{
    const Popup p = makePopup(QSize(300, 200));
    // Without a frame the whole preparation is skipped, so neither a name nor an agent appears.
    m_host->preparePopup(p.popup, nullptr, p.handle);
    QVERIFY(p.frame->objectName().isEmpty());
    QVERIFY(!m_host->frameAgent(p.popup));
    m_host->showAnchored(p.popup, nullptr, m_button);
    m_host->showAnchored(p.popup, m_navColumn, nullptr);
    QVERIFY(!p.popup->isVisible());
    // A host without a main window has no area to centre in, so showing must leave the popup
    // hidden.
    ClinicAnchoredPopupHost orphan(nullptr, nullptr);
    orphan.showCentered(p.popup);
    QVERIFY(!p.popup->isVisible());
    delete p.popup;
}

TESSARA_TEST_MAIN_ON_SCREENS(TestClinicAnchoredPopupHost,
                             QJsonArray{tessara::test::offscreenScreen(QStringLiteral("screen-main"), 0, 1920, 1080)})

#include "test_clinic_anchored_popup_host.moc"
