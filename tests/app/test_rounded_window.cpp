/*
 * Tests the rounded window agent and its two handlers. Real widgets exercise the fallback, which
 * cuts a widget mask and adds an edge shade; a recorder standing in for the window system shows
 * what the native handler asks for. The agent picks its handler on attaching, from the
 * WindowFrameEffects instance set at that moment, so a recorder has to be installed first. The
 * native handler's own tests skip the agent, pass the recorder in directly and call setup before
 * applyStyle. Several fallback tests wait on the event loop, because the agent defers part of its
 * work.
 */
#include "app/FallbackHandler.h"
#include "app/RoundedWindowAgent.h"
#include "app/WindowsHandler.h"
#include "platform/WindowFrameEffects.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QWindow>

using platform::WindowFrameEffects;
using Preference = WindowFrameEffects::CornerPreference;

namespace {
// Records what a handler asks of the window system.
class RecordingEffects : public WindowFrameEffects
{
public:
    bool available = true;
    bool cornerPreference = true;   // Windows 11
    bool composition = true;
    // False plays a system that offers the corner preference but refuses the call.
    bool preferenceAccepted = true;
    QRect rect{0, 0, 200, 100};
    qreal scale = 1.0;

    QList<Preference> preferences;
    QList<bool> systemShadow;
    QList<bool> classShadow;
    QList<bool> frameExtension;
    // An empty region in this list is a request too: it takes the window's shape away.
    QList<QRegion> regions;

    bool isAvailable() const override { return available; }
    bool isWindow(quintptr handle) const override { return handle != 0; }
    bool supportsCornerPreference() const override { return cornerPreference; }
    bool isCompositionEnabled() const override { return composition; }
    // A refused request is not recorded, so the list holds accepted preferences only.
    bool setCornerPreference(quintptr, Preference preference) override
    {
        if (!preferenceAccepted)
            return false;
        preferences << preference;
        return true;
    }
    void setSystemShadow(quintptr, bool on) override { systemShadow << on; }
    void setClassDropShadow(quintptr, bool on) override { classShadow << on; }
    void extendFrameForShadow(quintptr, bool on) override { frameExtension << on; }
    QRect nativeWindowRect(quintptr) const override { return rect; }
    qreal dpiScale(quintptr) const override { return scale; }
    void setWindowRegion(quintptr, const QRegion& region) override { regions << region; }

    // Forgets the requests but keeps the configured answers, so that a test can look at its next
    // step alone.
    void clear()
    {
        preferences.clear();
        systemShadow.clear();
        classShadow.clear();
        frameExtension.clear();
        regions.clear();
    }
};

// The mask has one bit per corner: 15 is all four, 3 the two top ones. In the native handler's
// tests, shadow mode 0 means none, 1 the system shadow and 2 the forced class shadow. Fields not
// set here keep their defaults.
RoundedWindowStyle styleWith(int cornerStyle, int radius, int mask = 15, int shadowMode = 1)
{
    RoundedWindowStyle style;
    style.cornerStyle = cornerStyle;
    style.cornerRadius = radius;
    style.roundedCorners = mask;
    style.shadowMode = shadowMode;
    return style;
}
}  // namespace

class TestRoundedWindow : public QObject
{
    Q_OBJECT
private slots:
    // The instance is global and a test's recorder is a local object, so the pointer must be reset
    // before the next test attaches a window.
    void cleanup() { WindowFrameEffects::setInstance(nullptr); }

    void attachRefusesWhatIsNoWindow()
    {
        QVERIFY(!RoundedWindow::RoundedWindowAgent::attach(nullptr));
        QWidget parent;
        auto* child = new QWidget(&parent);
        // Qt Test fails the test if this warning does not appear, so the message text is part of
        // what is checked.
        QTest::ignoreMessage(QtWarningMsg, "RoundedWindowAgent: Widget must be a top-level window");
        QVERIFY(!RoundedWindow::RoundedWindowAgent::attach(child));
        // The search is recursive, so it also shows that the refused child was left without an
        // agent.
        QVERIFY(parent.findChildren<RoundedWindow::RoundedWindowAgent*>().isEmpty());
    }

    void withoutNativeEffectsTheFallbackIsUsed()
    {
        QWidget window;
        auto* agent = RoundedWindow::RoundedWindowAgent::attach(&window);
        QVERIFY(agent);
        QVERIFY(agent->isAttached());
        QVERIFY(qobject_cast<RoundedWindow::FallbackHandler*>(agent->handler()));
        // The window owns its agent, which is why the tests do not delete the pointers they get
        // from attach.
        QCOMPARE(agent->parent(), &window);

        // Declared before the native window, so it is destroyed after that window and the handler
        // that uses it.
        RecordingEffects effects;
        WindowFrameEffects::setInstance(&effects);
        QWidget native;
        auto* nativeAgent = RoundedWindow::RoundedWindowAgent::attach(&native);
        QVERIFY(qobject_cast<RoundedWindow::WindowsHandler*>(nativeAgent->handler()));
    }

    // Each row holds a property's default and some other value. The first set must be silent, the
    // second must signal once.
    void settersSignalOnlyRealChanges_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("other");
        // A new agent: corner style 1, radius 10, mask 15, shadow 1, size 10.
        QTest::newRow("corner style") << "cornerStyle" << 1 << 2;
        QTest::newRow("corner radius") << "cornerRadius" << 10 << 12;
        QTest::newRow("corner mask") << "roundedCorners" << 15 << 3;
        QTest::newRow("shadow mode") << "shadowMode" << 1 << 0;
        QTest::newRow("shadow size") << "shadowSize" << 10 << 30;
    }
    void settersSignalOnlyRealChanges()
    {
        QFETCH(QString, field);
        QFETCH(int, current);
        QFETCH(int, other);
        // Without a window there is no handler to inform, yet the setters must still store and
        // signal.
        RoundedWindow::RoundedWindowAgent agent;  // not attached
        QSignalSpy changed(&agent, &RoundedWindow::RoundedWindowAgent::windowStyleChanged);
        auto set = [&](int value) {
            if (field == "cornerStyle") agent.setCornerStyle(value);
            if (field == "cornerRadius") agent.setCornerRadius(value);
            if (field == "roundedCorners") agent.setRoundedCorners(value);
            if (field == "shadowMode") agent.setShadowMode(value);
            if (field == "shadowSize") agent.setShadowSize(value);
        };
        auto get = [&]() {
            const RoundedWindowStyle& s = agent.windowStyle();
            return field == "cornerStyle" ? s.cornerStyle
                : field == "cornerRadius" ? s.cornerRadius
                : field == "roundedCorners" ? s.roundedCorners
                : field == "shadowMode" ? s.shadowMode
                                          : s.shadowSize;
        };
        set(current);
        // This also pins the defaults: if one differed from its row, setting the listed value
        // would signal.
        QCOMPARE(changed.count(), 0);
        set(other);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(get(), other);
    }

    void shadowColourIsComparedAsAColour()
    {
        RoundedWindow::RoundedWindowAgent agent;
        QSignalSpy changed(&agent, &RoundedWindow::RoundedWindowAgent::windowStyleChanged);
        // Black with alpha 80 is the default, so nothing is signalled.
        agent.setShadowColor(QColor(0, 0, 0, 80));
        QCOMPARE(changed.count(), 0);
        // Only the alpha differs, and that alone has to count as a change.
        agent.setShadowColor(QColor(0, 0, 0, 100));
        QCOMPARE(changed.count(), 1);
    }

    void wholeStyleReachesTheHandler()
    {
        QWidget window;
        auto* agent = RoundedWindow::RoundedWindowAgent::attach(&window);
        QSignalSpy changed(agent, &RoundedWindow::RoundedWindowAgent::windowStyleChanged);
        RoundedWindowStyle style = agent->windowStyle();
        // Setting the whole style follows the same rule as the single setters: an equal style is
        // silent.
        agent->setWindowStyle(style);
        QCOMPARE(changed.count(), 0);
        style.keepRoundedWhenFullScreen = true;
        agent->setWindowStyle(style);
        QCOMPARE(changed.count(), 1);
        // A signal alone would not show that the handler received the new style, so its own style
        // is read.
        QVERIFY(agent->handler()->style().keepRoundedWhenFullScreen);
    }

    void fallbackMaskFollowsTheCornerStyle_data()
    {
        QTest::addColumn<int>("cornerStyle");
        QTest::addColumn<bool>("masked");
        QTest::addColumn<bool>("nearCornerInside");
        // (2, 2) lies outside a corner of radius 10 and inside one of radius 5.
        QTest::newRow("square") << 0 << false << true;
        // The corner's centre is (10, 10). From there (2, 2) is 8 away on both axes, about 11.3 in
        // all, which is more than 10.
        QTest::newRow("rounded") << 1 << true << false;
        // Half of 10 puts the centre at (5, 5), and (2, 2) is then about 4.2 away, which is less
        // than 5.
        QTest::newRow("small rounded: half radius") << 2 << true << true;
    }
    void fallbackMaskFollowsTheCornerStyle()
    {
        QFETCH(int, cornerStyle);
        QFETCH(bool, masked);
        QFETCH(bool, nearCornerInside);
        QWidget window;
        window.resize(200, 100);
        auto* agent = RoundedWindow::RoundedWindowAgent::attach(&window, styleWith(cornerStyle, 10));
        QVERIFY(agent);
        const QRegion mask = window.mask();
        QCOMPARE(!mask.isEmpty(), masked);
        // For a widget an empty mask means no mask at all, so there are no corner points to test.
        if (!masked)
            return;
        QCOMPARE(mask.boundingRect(), QRect(0, 0, 200, 100));
        QVERIFY(!mask.contains(QPoint(0, 0)));
        QVERIFY(!mask.contains(QPoint(199, 99)));
        QVERIFY(mask.contains(QPoint(100, 50)));
        // The middle of the top edge stays, so only the corners are cut and not a whole border.
        QVERIFY(mask.contains(QPoint(100, 0)));
        QCOMPARE(mask.contains(QPoint(2, 2)), nearCornerInside);
        // Mirrors (2, 2) at the opposite corner of a 200x100 window: 199 - 2 = 197 and 99 - 2 =
        // 97.
        QCOMPARE(mask.contains(QPoint(197, 97)), nearCornerInside);
    }

    void fallbackMaskFollowsResize()
    {
        QWidget window;
        window.resize(200, 100);
        RoundedWindow::RoundedWindowAgent::attach(&window, styleWith(1, 10));
        window.show();
        window.resize(300, 150);
        // Polls, because the resize may reach the agent only once events are processed.
        QTRY_COMPARE(window.mask().boundingRect(), QRect(0, 0, 300, 150));
    }

    void maximizedWindowLosesTheMaskUnlessKept_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("not kept") << false;
        QTest::newRow("kept") << true;
    }
    void maximizedWindowLosesTheMaskUnlessKept()
    {
        QFETCH(bool, keep);
        QWidget window;
        window.resize(200, 100);
        RoundedWindowStyle style = styleWith(1, 10);
        style.keepRoundedWhenMaximized = keep;
        RoundedWindow::RoundedWindowAgent::attach(&window, style);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The mask has to be there before maximizing, or finding none afterwards would prove
        // nothing.
        QTRY_VERIFY(!window.mask().isEmpty());

        window.showMaximized();
        QTRY_VERIFY(window.isMaximized());
        if (keep) {
            // The mask is already set, so checking at once could pass too early. The wait gives a
            // wrongly removed mask time to disappear.
            QTest::qWait(100);
            QVERIFY(!window.mask().isEmpty());
            QTRY_COMPARE(window.mask().boundingRect(), window.rect());
        } else {
            QTRY_VERIFY(window.mask().isEmpty());
        }

        window.showNormal();
        QTRY_VERIFY(!window.isMaximized());
        // Leaving the maximized state must bring the mask back whichever setting was used.
        QTRY_VERIFY(!window.mask().isEmpty());
    }

    // A window shown once before its frame flags are final: setWindowFlags
    // hides it and takes back its "created" state while its native window
    // (and the shape cut into it) lives on. The shape the window system
    // keeps must still follow the window's style and current size.
    void nativeMaskFollowsTheWindowAfterItsFlagsChange_data()
    {
        QTest::addColumn<int>("finalCornerStyle");
        QTest::addColumn<bool>("maximized");
        QTest::newRow("square, maximized") << 0 << true;
        QTest::newRow("rounded, maximized") << 1 << true;
        QTest::newRow("square, normal") << 0 << false;
        QTest::newRow("rounded, normal") << 1 << false;
    }
    void nativeMaskFollowsTheWindowAfterItsFlagsChange()
    {
        QFETCH(int, finalCornerStyle);
        QFETCH(bool, maximized);
        QWidget window;
        window.resize(300, 200);
        auto* agent = RoundedWindow::RoundedWindowAgent::attach(&window, styleWith(1, 10));
        QVERIFY(agent);
        window.resize(400, 300);
        window.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Kept to check later that the native window survived the change of flags.
        QWindow* native = window.windowHandle();
        QVERIFY(native);

        // This hides the window, so it has to be shown again below before the final state can be
        // checked.
        window.setWindowFlags(window.windowFlags() | Qt::FramelessWindowHint);
        agent->setCornerStyle(finalCornerStyle);
        if (maximized) {
            window.showMaximized();
        } else {
            window.showNormal();
            window.resize(350, 250);
        }
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(window.isMaximized(), maximized);
        // With a new native window the old shape would be gone anyway, and the checks below would
        // not test the case they are meant for.
        QCOMPARE(window.windowHandle(), native);
        QTest::qWait(100);  // the agent's deferred work

        // styleWith does not ask to stay rounded when maximized, so of the four rows only the
        // rounded, normal one ends with a mask.
        const bool rounded = finalCornerStyle != 0 && !maximized;
        QCOMPARE(window.mask().isEmpty(), !rounded);
        // The widget and its native window each keep a mask. Comparing them catches an old shape
        // left on the native side after the widget's own was cleared.
        QCOMPARE(native->mask(), window.mask());
        if (rounded) {
            QCOMPARE(native->mask().boundingRect(), window.rect());
            // The last of several sizes: a mask still measuring 300x200 or 400x300 would come from
            // an earlier step.
            QCOMPARE(window.rect().size(), QSize(350, 250));
        }
    }

    void showsWithinFiftyMsAreHandledOnce()
    {
        QWidget first, second;
        first.resize(200, 100);
        second.resize(200, 100);
        QVERIFY(RoundedWindow::RoundedWindowAgent::attach(&first));
        QVERIFY(RoundedWindow::RoundedWindowAgent::attach(&second));
        first.show();
        second.show();
        // Lets the deferred work of the first shows finish, so that it cannot count towards the
        // pair below.
        QTest::qWait(120);

        first.hide();
        second.hide();
        // Clearing the masks by hand turns them into markers: a mask that comes back means that
        // this show was handled.
        first.clearMask();
        second.clearMask();
        first.show();
        second.show();
        QTRY_VERIFY(!first.mask().isEmpty());
        QTest::qWait(100);
        // The second window was shown right after the first, so its show is dropped although it
        // has an agent of its own. The limit therefore holds across windows, not per window.
        QVERIFY(second.mask().isEmpty());

        // Once the first deferred action ran, the next show is handled again.
        second.hide();
        second.show();
        QTRY_VERIFY(!second.mask().isEmpty());
    }

    // In the fallback the shade stands in for a shadow: modes 1 and 2 both create it, mode 0
    // removes it.
    void fallbackShadeFollowsTheShadowMode()
    {
        QWidget window;
        window.resize(200, 100);
        auto* agent = RoundedWindow::RoundedWindowAgent::attach(&window, styleWith(1, 10, 15, 1));
        auto* shade = window.findChild<QWidget*>("roundedWindowEdgeShade");
        QVERIFY(shade);
        // The shade covers the whole window, so without this attribute it would take the mouse
        // events meant for the content.
        QVERIFY(shade->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(shade->geometry(), window.rect());

        agent->setShadowMode(0);
        // No events run between the two calls, so the shade must be gone as soon as the mode is
        // set; one merely scheduled for deletion would still be found.
        QVERIFY(!window.findChild<QWidget*>("roundedWindowEdgeShade"));
        agent->setShadowMode(2);
        QVERIFY(window.findChild<QWidget*>("roundedWindowEdgeShade"));
    }

    void deletingTheAgentRemovesTheMask()
    {
        QWidget window;
        window.resize(200, 100);
        auto* agent = RoundedWindow::RoundedWindowAgent::attach(&window);
        QVERIFY(!window.mask().isEmpty());
        // Deleting a child object takes it off its parent's list, so the window does not delete
        // the agent a second time.
        delete agent;
        QVERIFY(window.mask().isEmpty());
        QVERIFY(!window.findChild<QWidget*>("roundedWindowEdgeShade"));
    }

    // The handler for window systems with their own effects, driven by a recorder.

    void nativeCornersFollowStyleAndWindowState_data()
    {
        QTest::addColumn<int>("cornerStyle");
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<int>("preference");
        // The preference travels as an int, which spares the enum a registration as a meta type,
        // and is cast back for the comparison.
        QTest::newRow("square") << 0 << false << false << int(Preference::DoNotRound);
        QTest::newRow("rounded") << 1 << false << false << int(Preference::Round);
        QTest::newRow("small") << 2 << false << false << int(Preference::RoundSmall);
        // A style number the handler does not know leaves the choice to the system.
        QTest::newRow("other") << 5 << false << false << int(Preference::Default);
        // Maximized wins over the corner style unless the style asks to keep the rounding, as in
        // the next row.
        QTest::newRow("maximized") << 2 << true << false << int(Preference::DoNotRound);
        QTest::newRow("maximized, kept") << 2 << true << true << int(Preference::RoundSmall);
    }
    void nativeCornersFollowStyleAndWindowState()
    {
        QFETCH(int, cornerStyle);
        QFETCH(bool, maximized);
        QFETCH(bool, keep);
        QFETCH(int, preference);
        RecordingEffects effects;
        QWidget window;
        // Setting the state on a hidden window is enough for the handler to see it, so the result
        // does not depend on a window manager.
        if (maximized)
            window.setWindowState(Qt::WindowMaximized);
        RoundedWindow::WindowsHandler handler(effects);
        QVERIFY(handler.setup(&window));
        RoundedWindowStyle style = styleWith(cornerStyle, 10);
        style.keepRoundedWhenMaximized = keep;
        handler.applyStyle(style);
        QCOMPARE(effects.preferences, QList<Preference>{Preference(preference)});
        QCOMPARE(effects.systemShadow, QList<bool>{true});
        // An accepted preference makes a region unnecessary; the two ways of rounding are not
        // combined.
        QVERIFY(effects.regions.isEmpty());
    }

    // Being told that the preference is supported is not enough: when the call itself fails, the
    // handler must cut the corners with a region and ask for the class shadow instead.
    void refusedPreferenceFallsBackToARegion()
    {
        RecordingEffects effects;
        effects.preferenceAccepted = false;
        QWidget window;
        RoundedWindow::WindowsHandler handler(effects);
        QVERIFY(handler.setup(&window));
        handler.applyStyle(styleWith(1, 10));
        QCOMPARE(effects.regions.size(), 1);
        QVERIFY(!effects.regions.first().contains(QPoint(0, 0)));
        QCOMPARE(effects.classShadow, QList<bool>{true});
    }

    void regionRadiusFollowsTheDpi_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<bool>("pointInside");
        // (3, 3) is inside a corner of radius 10 and outside one of radius 15.
        QTest::newRow("96 dpi") << 1.0 << true;
        // 10 * 1.5 gives radius 15 and centre (15, 15), from which (3, 3) is about 17 away and so
        // cut off.
        QTest::newRow("144 dpi") << 1.5 << false;
    }
    void regionRadiusFollowsTheDpi()
    {
        QFETCH(qreal, scale);
        QFETCH(bool, pointInside);
        RecordingEffects effects;
        effects.cornerPreference = false;  // Windows 10
        effects.scale = scale;
        QWidget window;
        RoundedWindow::WindowsHandler handler(effects);
        QVERIFY(handler.setup(&window));
        // The fallback halves the radius for this style, the region does not. Half would be 7.5 at
        // 144 dpi, which leaves (3, 3) inside and fails that row.
        handler.applyStyle(styleWith(2, 10));  // small corners: same radius here
        QCOMPARE(effects.regions.size(), 1);
        QCOMPARE(effects.regions.first().contains(QPoint(3, 3)), pointInside);
        // Without support the preference is not even tried.
        QVERIFY(effects.preferences.isEmpty());
    }

    void cornerRegionHonoursTheCornerMask()
    {
        // Mask 3 rounds the top corners only, so both bottom corners must stay square. The region
        // ends at x = 199, the last column of a width of 200.
        const QRegion top = RoundedWindow::WindowsHandler::buildCornerRegion(200, 100, 10, 3);
        QVERIFY(!top.contains(QPoint(0, 0)));
        QVERIFY(!top.contains(QPoint(199, 0)));
        QVERIFY(top.contains(QPoint(0, 99)));
        QVERIFY(top.contains(QPoint(199, 99)));
        QVERIFY(!top.contains(QPoint(200, 50)));

        // All four corners: one pixel larger on the right and bottom.
        const QRegion all = RoundedWindow::WindowsHandler::buildCornerRegion(200, 100, 10, 15);
        QVERIFY(all.contains(QPoint(200, 50)));
        QVERIFY(all.contains(QPoint(100, 100)));
        // With the extra row the bottom edge lies at y = 100, so that is where the rounded lower
        // left corner is cut.
        QVERIFY(!all.contains(QPoint(0, 100)));
        QVERIFY(!all.contains(QPoint(0, 0)));
    }

    // With no size to build from, the handler must leave the window's shape alone, and the class
    // shadow that goes with a region is not requested either.
    void emptyNativeRectangleChangesNothing()
    {
        RecordingEffects effects;
        effects.cornerPreference = false;
        effects.rect = QRect();
        QWidget window;
        RoundedWindow::WindowsHandler handler(effects);
        QVERIFY(handler.setup(&window));
        handler.applyStyle(styleWith(1, 10));
        QVERIFY(effects.regions.isEmpty());
        QVERIFY(effects.classShadow.isEmpty());
    }

    void forcedClassShadowIsSwitchedOnOnceAndOffAgain()
    {
        RecordingEffects effects;
        QWidget window;
        RoundedWindow::WindowsHandler handler(effects);
        QVERIFY(handler.setup(&window));
        handler.applyStyle(styleWith(1, 10, 15, 2));
        // The radius differs so that the style really changes, while the shadow mode stays the
        // same. The class shadow and frame extension must not be requested again.
        handler.applyStyle(styleWith(1, 12, 15, 2));
        QCOMPARE(effects.classShadow, QList<bool>{true});
        QCOMPARE(effects.frameExtension, QList<bool>{true});
        // Mode 2 is not the window manager's shadow.
        QCOMPARE(effects.systemShadow, (QList<bool>{false, false}));

        effects.clear();
        handler.applyStyle(styleWith(1, 12, 15, 0));
        // Switching off is requested only because the previous steps left the class shadow on.
        QCOMPARE(effects.classShadow, QList<bool>{false});
        QCOMPARE(effects.systemShadow, QList<bool>{false});

        effects.clear();
        handler.applyStyle(styleWith(1, 12, 15, 2));
        // Runs while the class shadow is on, so cleanup itself has to switch it off.
        handler.cleanup();
        QCOMPARE(effects.classShadow, (QList<bool>{true, false}));
        // The recorder accepts corner preferences, so applying the style cuts no region. The
        // single entry comes from cleanup and is empty, which removes any shape from the window.
        QCOMPARE(effects.regions.size(), 1);
        QVERIFY(effects.regions.last().isEmpty());
    }
};

TESSARA_TEST_MAIN(TestRoundedWindow)
#include "test_rounded_window.moc"
