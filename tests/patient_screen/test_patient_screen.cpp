// The patient screen on the offscreen platform with several screens, which
// the tests plug, unplug and mirror through the platform's configuration:
// display keys and resolution, the controller's start, test and
// presentation rules, the windows and the module host.

#include "app/AppSettings.h"
#include "app/WindowActivation.h"
#include "exam_views/ExamCompareViewer.h"
#include "exam_views/ExamImageViewer.h"
#include "exam_views/ExamVideoViewer.h"
#include "imaging/EyelidGradePanel.h"
#include "imaging/GraphicsImageCanvas.h"
#include "imaging/RatioPixmapLabel.h"
#include "modules/patient_screen/PatientScreenController.h"
#include "modules/patient_screen/PatientScreenDisplayWatcher.h"
#include "modules/patient_screen/PatientScreenModuleHost.h"
#include "modules/patient_screen/PatientScreenSettingsDialog.h"
#include "modules/patient_screen/PatientScreenWindow.h"
#include "platform/DisplayConfig.h"
#include "support/OffscreenScreens.h"
#include "support/TestProfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <qpa/qplatformnativeinterface.h>

namespace {

// Describes one screen in the form the offscreen platform reads from its configuration. The DPI
// values and the pixel ratio are fixed so that no scaling applies and the sizes written in the
// tests are the sizes Qt reports.
QJsonObject screen(const QString& name, int x, int y, int w = 1920, int h = 1080)
{
    return QJsonObject{{"name", name}, {"x", x}, {"y", y}, {"width", w}, {"height", h},
                       {"logicalDpi", 96}, {"logicalBaseDpi", 96}, {"dpr", 1}};
}

// Replaces the whole screen list: a screen missing from the new array is unplugged, a new name is
// plugged in. Callers run the event loop afterwards so that the effects of the change are
// delivered before they check anything.
void setScreens(const QJsonArray& screens)
{
    using SetConfiguration = void (*)(const QJsonObject&, QPlatformNativeInterface*);
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    // The platform hands out the function as an untyped pointer. The cast must match its real
    // signature exactly, as the compiler cannot check it.
    auto set = reinterpret_cast<SetConfiguration>(native->nativeResourceForIntegration("setConfiguration"));
    Q_ASSERT(set);
    set(QJsonObject{{"screens", screens}}, native);
}

// "patient" starts at x 1920, where the 1920 pixel wide "main" ends, so the two touch without
// overlapping. Some tests spell out this geometry in keys such as "patient|1280x1024@1920,0" and
// must change along with it.
const QJsonArray kTwoScreens = {screen("main", 0, 0), screen("patient", 1920, 0, 1280, 1024)};

// Looks the screen up afresh each time, because a QScreen pointer is no longer valid once its
// screen is unplugged. Returns null for a name that is not plugged in.
QScreen* screenNamed(const QString& name)
{
    for (QScreen* s : QGuiApplication::screens()) {
        if (s->name() == name)
            return s;
    }
    return nullptr;
}

// Computes the key from the live screen, so the expected value is never a literal. The device path
// is passed as an empty string, so the result suits tests that do not install a query with paths
// of its own. A screen that is not plugged in gives an empty string.
QString keyOf(const QString& name)
{
    QScreen* s = screenNamed(name);
    return s ? displayKey(s->manufacturer(), s->model(), s->serialNumber(), QString(), s->name()) : QString();
}

// A snapshot with one still picture. Epoch, scene and source stay fixed, so generation and
// sequence alone decide whether the controller takes it as current. With a null picture it is the
// snapshot that present answers with Invalid.
PresentationSnapshot stillSnapshot(quint64 generation, quint64 sequence, const QImage& picture,
                                   const QString& key = QStringLiteral("a"))
{
    PresentationSnapshot s;
    s.generation = generation;
    s.epoch = 1;
    s.scene = 1;
    s.sequence = sequence;
    s.source = 1;
    s.kind = quint32(PresentationKind::Image);
    PresentationItem item;
    item.key = key;
    item.revision = 1;
    item.image = picture;
    item.state = 2;
    s.items = {item};
    s.focusKey = key;
    return s;
}

// One flat colour, so a single pixel is enough to tell which picture is shown. Each call makes a
// new image with its own cache key.
QImage picture(const QColor& colour)
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

}  // namespace

class TestPatientScreen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void displayKeysAndLabels();
    void autoPicksTheNonPrimaryScreenInEitherOrder();
    void primaryKeyResolvesToNothing();
    void identicalMonitorsAreToldApartByGeometry();
    void oneScreenIsNotAvailable();
    void burstOfChangesCostsOneRefresh();

    void startRefusals_data();
    void startRefusals();
    void separateScreensAreNoMirror_data();
    void separateScreensAreNoMirror();
    void startOnAScreenOfItsOwnAtTheOrigin();
    void startWithAutoStoresAuto();
    void startWithAKeyStoresItsV2Key();
    void oldKeyIsRewrittenOnce();
    void unplugAndPlugBack();
    void windowFollowsTheTargetGeometry();
    void presentStatuses();
    void twoInvalidSnapshotsCauseOneRerequest();
    void secondTestAndInterruptedTest();
    void testEndsAndAsksForAPresentation();
    void configuredMonitorWhileRunningStaysPut();

    void windowUpdatesInPlaceAndSwitchesKind();
    void windowIdleAndEducation();
    void windowDrawsTheCompareGrid();
    void windowGradePanelNeedsRoom();
    void windowsTakeNoFocus();
    void hostForwardsAndRefusesWhileTesting();

    void dialogWithoutASecondDisplay();
    void dialogTestShowsItsHint();
    void dialogUnknownStoredKeySelectsAuto();
    void dialogStartWithoutDefaultKeepsTheStoredOne();

private:
    void clearSettings();
};

// Removes both stored values. Tests that check isValid on them rely on this: a value that is
// present afterwards was written by the test itself.
void TestPatientScreen::clearSettings()
{
    AppSettings::instance().removeValue(QStringLiteral("user_patient_screen_monitor"));
    AppSettings::instance().removeValue(QStringLiteral("user_patient_screen_enabled_v4"));
}

// Gives each test, and each data row, the same start: two screens, the standard display query and
// no stored choice.
void TestPatientScreen::init()
{
    // "main" first, so it is the primary screen again.
    setScreens({screen("main", 0, 0)});
    // The second screen is added to a list that already holds "main". Setting both at once would
    // leave the order to whatever the previous test had plugged in.
    setScreens(kTwoScreens);
    QCoreApplication::processEvents();
    // An empty function takes away a query installed by a test, so the watcher sees the platform's
    // screens again.
    setDisplayConfigQuery({});
    clearSettings();
}

// Image loading runs on other threads. Waiting for it here keeps a load started by one test from
// finishing in the middle of the next.
void TestPatientScreen::cleanup()
{
    setDisplayConfigQuery({});
    ExamImageViewer::threadPool()->waitForDone();
    GraphicsImageCanvas::waitForImageLoads(5000);
    clearSettings();
}

void TestPatientScreen::displayKeysAndLabels()
{
    // Maker, model and serial number are trimmed and compared without regard to case. With a
    // serial number present, the path and the connector name do not count: "DP-1" and "HDMI-2"
    // give the same key, so a monitor keeps its key when it is plugged in elsewhere.
    QCOMPARE(displayKey(" Dell ", "U2720", " AbC123 ", "", "DP-1"), displayKey("dell", "u2720", "abc123", "X", "HDMI-2"));
    // Without a serial number the device path takes part, which separates two monitors of one
    // model.
    QVERIFY(displayKey("Dell", "U2720", "", "PATH-1", "DP-1") != displayKey("Dell", "U2720", "", "PATH-2", "DP-1"));
    QVERIFY(displayKey("Dell", "U2720", "", "", "DP-1").startsWith("v2:"));
    // The prefix "v2:" has 3 characters and is followed by 64 more, so a key is 67 long whatever
    // went into it.
    QCOMPARE(displayKey("Dell", "U2720", "", "", "DP-1").size(), 3 + 64);
    setScreens({screen("main", 0, 0), screen("wall", 1920, 0, 1920, 1080)});
    QScreen* wall = screenNamed("wall");
    QVERIFY(wall);
    QCOMPARE(displayLabel(wall, " Wall Monitor "), QStringLiteral("Wall Monitor (1920x1080)"));
    // With no friendly name, the label falls back to the name of the screen. The size is appended
    // in both cases.
    QCOMPARE(displayLabel(wall, ""), QStringLiteral("wall (1920x1080)"));
    QCOMPARE(displayLabel(nullptr, "x"), QString());
}

// An empty key means the same as "auto". The first watcher lives in its own block, so it is gone
// before the screens are rearranged.
void TestPatientScreen::autoPicksTheNonPrimaryScreenInEitherOrder()
{
    {
        PatientScreenDisplayWatcher watcher;
        QCOMPARE(QGuiApplication::primaryScreen()->name(), QStringLiteral("main"));
        QCOMPARE(watcher.screenForKey("auto"), screenNamed("patient"));
        QCOMPARE(watcher.screenForKey(""), screenNamed("patient"));
        QVERIFY(watcher.isAvailable());
        QVERIFY(watcher.isExtendMode());
        QCOMPARE(watcher.secondaryDisplays().size(), 1);
        QCOMPARE(watcher.secondaryDisplays().first().key, keyOf("patient"));
    }
    // The patient screen first, the main one second (and primary).
    setScreens({screen("patient", 1920, 0, 1280, 1024)});
    setScreens({screen("patient", 1920, 0, 1280, 1024), screen("main", 0, 0)});
    QCoreApplication::processEvents();
    PatientScreenDisplayWatcher watcher;
    QCOMPARE(QGuiApplication::primaryScreen()->name(), QStringLiteral("patient"));
    QCOMPARE(watcher.screenForKey("auto"), screenNamed("main"));
}

// The primary screen is the examiner's own, so its key finds nothing: index -1 and an empty
// canonical key. "auto" is resolved to the key of the real screen behind it.
void TestPatientScreen::primaryKeyResolvesToNothing()
{
    PatientScreenDisplayWatcher watcher;
    QCOMPARE(watcher.indexForKey(keyOf("main")), -1);
    QCOMPARE(watcher.canonicalKey(keyOf("main")), QString());
    QCOMPARE(watcher.canonicalKey(keyOf("patient")), keyOf("patient"));
    QCOMPARE(watcher.canonicalKey("auto"), keyOf("patient"));
}

void TestPatientScreen::identicalMonitorsAreToldApartByGeometry()
{
    // Two monitors of one model that report the same device path get the
    // same key; only their geometry signatures tell them apart.
    setScreens({screen("main", 0, 0), screen("left", 1920, 0), screen("right", 3840, 0)});
    QCoreApplication::processEvents();
    // Installed before the watcher is created, so that its first look at the displays already uses
    // it. The differing case in "LEFT" and "Twin-Path" is intended: the names and paths have to
    // match regardless of case.
    setDisplayConfigQuery([] {
        DisplayConfig config;
        config.ok = true;
        config.extendMode = true;
        config.activeTargetCount = 3;
        config.targets = {DisplayTarget{"main", "path-main", "Main"}, DisplayTarget{"LEFT", "twin-path", "Twin"},
                          DisplayTarget{"right", "Twin-Path", "Twin"}};
        return config;
    });
    PatientScreenDisplayWatcher watcher;
    const QList<PatientScreenDisplay> displays = watcher.displays();
    QCOMPARE(displays.size(), 3);
    // "twin-path" and "Twin-Path" give the same key, since the two screens differ in nothing else
    // the key is made of.
    QCOMPARE(displays.at(1).key, displays.at(2).key);
    // The friendly name belongs to the target called "LEFT", so this label also proves that it was
    // matched to the screen "left".
    QCOMPARE(displays.at(1).label, QStringLiteral("Twin (1920x1080)"));
    QCOMPARE(displays.at(2).geometrySignature, QStringLiteral("right|1920x1080@3840,0"));
    // The shared key matches twice, and no signature equals it: no answer.
    QCOMPARE(watcher.indexForKey(displays.at(1).key), -1);
    // The signature is made of name, size and position. The twins stand at x 1920 and 3840, so it
    // finds the right one where the key cannot.
    QCOMPARE(watcher.indexForKey(displays.at(2).geometrySignature), 2);
    QCOMPARE(watcher.indexForKey(displays.at(1).geometrySignature), 1);
    QCOMPARE(watcher.indexForKey(QStringLiteral("nothing|1x1@0,0")), -1);
    QCOMPARE(watcher.canonicalKey(displays.at(2).geometrySignature), displays.at(2).key);
}

// The one screen left is the primary one, so even "auto" has nothing to choose and gives -1.
void TestPatientScreen::oneScreenIsNotAvailable()
{
    setScreens({screen("main", 0, 0)});
    QCoreApplication::processEvents();
    PatientScreenDisplayWatcher watcher;
    QVERIFY(!watcher.isAvailable());
    QCOMPARE(watcher.indexForKey("auto"), -1);
    QVERIFY(watcher.secondaryDisplays().isEmpty());
}

// The watcher reports trouble at once and the result late. Each change raises topologyChanging
// straight away, while the new snapshot comes once, after things have been quiet for the debounce
// time.
void TestPatientScreen::burstOfChangesCostsOneRefresh()
{
    PatientScreenDisplayWatcher watcher;
    watcher.setTargetKey("auto");
    QCOMPARE(watcher.targetScreen(), screenNamed("patient"));
    QSignalSpy changing(&watcher, &PatientScreenDisplayWatcher::topologyChanging);
    QSignalSpy snapshots(&watcher, &PatientScreenDisplayWatcher::snapshotChanged);
    QSignalSpy targets(&watcher, &PatientScreenDisplayWatcher::targetScreenChanged);
    setScreens({screen("main", 0, 0), screen("patient", 1920, 0, 1280, 800)});
    QCoreApplication::processEvents();
    setScreens({screen("main", 0, 0), screen("patient", 1920, 0, 1024, 768)});
    QCoreApplication::processEvents();
    // At least two and not exactly two, because the platform may raise several signals for one
    // configuration change.
    QVERIFY(changing.count() >= 2);
    QVERIFY(watcher.isChanging());
    // There is no target while the displays are changing, even though "patient" is still plugged
    // in. Its geometry may be out of date, so nobody should place a window by it.
    QCOMPARE(watcher.targetScreen(), nullptr);
    QTRY_COMPARE(snapshots.count(), 1);
    // Waits longer than one more debounce period, so a second refresh would have shown up by now.
    QTest::qWait(PatientScreenDisplayWatcher::debounceMs + 100);
    QCOMPARE(snapshots.count(), 1);
    QVERIFY(!watcher.isChanging());
    QCOMPARE(watcher.targetScreen(), screenNamed("patient"));
    // Two changes for the whole burst: the target goes to null at the first change and back to
    // "patient" after the refresh.
    QCOMPARE(targets.count(), 2);
}

// Each row breaks one condition for starting, and each has its own message. In the mirrored row
// both screens lie at 0,0 with the same size.
void TestPatientScreen::startRefusals_data()
{
    QTest::addColumn<QJsonArray>("screens");
    QTest::addColumn<bool>("queryFails");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("message");
    QTest::newRow("one screen") << QJsonArray{screen("main", 0, 0)} << false << "auto"
                                << "Connect a second display to use Patient Screen.";
    QTest::newRow("mirrored pair") << QJsonArray{screen("main", 0, 0), screen("patient", 0, 0)} << false << "auto"
                                   << "The displays must be set to extend the desktop (not mirror) before using "
                                      "Patient Screen.";
    QTest::newRow("failed query") << kTwoScreens << true << "auto"
                                  << "The display mode could not be detected. Please try again.";
    // "main" stands for the key of the primary screen. The real key can be computed only from a
    // plugged-in screen, so the test fills it in later.
    QTest::newRow("primary key") << kTwoScreens << false << "main"
                                 << "The selected display is no longer available. Please select it again.";
}

// start is asked to save the choice. That both settings are still absent afterwards therefore
// shows that a refused start writes nothing.
void TestPatientScreen::startRefusals()
{
    QFETCH(QJsonArray, screens);
    QFETCH(bool, queryFails);
    QFETCH(QString, key);
    QFETCH(QString, message);
    setScreens(screens);
    QCoreApplication::processEvents();
    if (queryFails)
        setDisplayConfigQuery([] { return DisplayConfig(); });
    PatientScreenController controller;
    const QString asked = key == QLatin1String("main") ? keyOf("main") : key;
    const PatientScreenResult result = controller.start(asked, true);
    QVERIFY(!result.ok);
    QCOMPARE(result.message, message);
    QVERIFY(!controller.isRunning());
    QVERIFY(!AppSettings::instance().value("user_patient_screen_monitor").isValid());
    QVERIFY(!AppSettings::instance().value("user_patient_screen_enabled_v4").isValid());
}

// Mirrored outputs share an area of one desktop; separate X screens are
// desktops of their own, each starting at 0,0, and overlap nothing.
void TestPatientScreen::separateScreensAreNoMirror_data()
{
    QTest::addColumn<QList<DisplayScreen>>("screens");
    QTest::addColumn<bool>("extend");
    const QRect full(0, 0, 1920, 1080);
    QTest::newRow("mirrored on one desktop")
        << QList<DisplayScreen>{{"main", "", 0, full}, {"patient", "", 0, full}} << false;
    QTest::newRow("side by side on one desktop")
        << QList<DisplayScreen>{{"main", "", 0, full}, {"patient", "", 0, QRect(1920, 0, 1280, 1024)}} << true;
    // Both rectangles start at 0,0 and would overlap on one desktop. The third value of a screen,
    // its desktop number, differs (0 and 1), so they count as separate.
    QTest::newRow("two X screens") << QList<DisplayScreen>{{"screen", "", 0, QRect(0, 0, 1366, 768)},
                                                           {"screen", "", 1, full}}
                                   << true;
    QTest::newRow("an extended desktop and an X screen of its own")
        << QList<DisplayScreen>{{"left", "", 0, full}, {"right", "", 0, QRect(1920, 0, 1920, 1080)},
                                {"wall", "", 1, full}}
        << true;
    // One mirrored pair is enough to deny extend mode, even with a third screen on its own
    // desktop.
    QTest::newRow("an X screen of its own beside a mirrored pair")
        << QList<DisplayScreen>{{"a", "", 0, full}, {"b", "", 0, full}, {"wall", "", 1, full}} << false;
}

// Calls displayConfigOf directly with made-up screens, because the offscreen platform puts its
// screens on one desktop. The count takes in mirrored screens as well: a pair gives 2 targets, not
// 1.
void TestPatientScreen::separateScreensAreNoMirror()
{
    QFETCH(QList<DisplayScreen>, screens);
    QFETCH(bool, extend);
    const DisplayConfig config = displayConfigOf(screens);
    QVERIFY(config.ok);
    QCOMPARE(config.extendMode, extend);
    QCOMPARE(config.activeTargetCount, int(screens.size()));
    QCOMPARE(config.targets.size(), screens.size());
}

// Two screens at 0,0: on one desktop (as the offscreen platform's screens
// are) they are a mirror and refused; as separate X screens the patient
// screen starts on the second one.
void TestPatientScreen::startOnAScreenOfItsOwnAtTheOrigin()
{
    setScreens({screen("main", 0, 0), screen("patient", 0, 0, 1280, 1024)});
    QCoreApplication::processEvents();
    QVERIFY(!queryDisplayConfig().extendMode);
    {
        // In a block of its own, so that the refused controller is gone before the query changes.
        PatientScreenController mirrored;
        QVERIFY(!mirrored.start("auto", true).ok);
    }
    setDisplayConfigQuery([] {
        QList<DisplayScreen> screens;
        int desktop = 0;
        // Numbers the screens 0, 1 and so on, which puts each on a desktop of its own. The names
        // and geometry are read from Qt at each query, so the two screens still both lie at 0,0;
        // only the desktop number has changed from the refused case above.
        for (QScreen* s : QGuiApplication::screens())
            screens.append(DisplayScreen{s->name(), s->model(), desktop++, s->geometry()});
        return displayConfigOf(screens);
    });
    PatientScreenController controller;
    const PatientScreenResult result = controller.start("auto", true);
    QVERIFY2(result.ok, qPrintable(result.message));
    QVERIFY(controller.window()->isVisible());
    QCOMPARE(controller.window()->screen(), screenNamed("patient"));
}

// The setting keeps the word "auto" and not the key it was resolved to. The choice thus stays open
// for another monitor next time, while activeDisplayKey tells which one is in use now.
void TestPatientScreen::startWithAutoStoresAuto()
{
    PatientScreenController controller;
    QSignalSpy running(&controller, &PatientScreenController::runningChanged);
    QSignalSpy requested(&controller, &PatientScreenController::presentationRequested);
    const PatientScreenResult result = controller.start("auto", true);
    QVERIFY2(result.ok, qPrintable(result.message));
    QVERIFY(controller.isRunning());
    QCOMPARE(running.count(), 1);
    QCOMPARE(requested.count(), 1);
    // The request carries the generation that a snapshot must bear to be accepted.
    QCOMPARE(requested.first().first().toULongLong(), controller.presentationGeneration());
    QCOMPARE(AppSettings::instance().value("user_patient_screen_monitor").toString(), QStringLiteral("auto"));
    QCOMPARE(AppSettings::instance().value("user_patient_screen_enabled_v4").toBool(), true);
    QCOMPARE(controller.activeDisplayKey(), keyOf("patient"));
    QVERIFY(controller.window()->isVisible());
    QCOMPARE(controller.window()->screen(), screenNamed("patient"));
}

// A geometry signature is accepted as a choice, but what is stored is the key in the new form. The
// position is thus no longer part of the stored choice.
void TestPatientScreen::startWithAKeyStoresItsV2Key()
{
    PatientScreenController controller;
    const QString signature = QStringLiteral("patient|1280x1024@1920,0");
    QVERIFY(controller.start(signature, true).ok);
    QCOMPARE(AppSettings::instance().value("user_patient_screen_monitor").toString(), keyOf("patient"));
    // Without saving, the stored choice stays.
    AppSettings::instance().setValue("user_patient_screen_monitor", "auto");
    // The controller is already running here; starting again succeeds. The setting was put to
    // "auto" just before, so an unwanted write would show up as the key of "patient".
    QVERIFY(controller.start(keyOf("patient"), false).ok);
    QCOMPARE(AppSettings::instance().value("user_patient_screen_monitor").toString(), QStringLiteral("auto"));
}

// Reading the configured monitor also replaces an old signature in the settings when it matches a
// plugged-in screen. One that matches nothing is returned and stored unchanged, so the choice is
// not lost just because its monitor is away.
void TestPatientScreen::oldKeyIsRewrittenOnce()
{
    const QString old = QStringLiteral("patient|1280x1024@1920,0");
    AppSettings::instance().setValue("user_patient_screen_monitor", old);
    PatientScreenController controller;
    QCOMPARE(controller.configuredMonitor(), keyOf("patient"));
    QCOMPARE(AppSettings::instance().value("user_patient_screen_monitor").toString(), keyOf("patient"));
    // An old key that matches nothing stays as it is.
    AppSettings::instance().setValue("user_patient_screen_monitor", QStringLiteral("gone|1x1@0,0"));
    PatientScreenController second;
    QCOMPARE(second.configuredMonitor(), QStringLiteral("gone|1x1@0,0"));
}

// The stop is immediate and the restart is delayed. On unplugging, the window must be hidden at
// once, before the debounce time is over; after plugging back, the controller resumes without a
// new call to start.
void TestPatientScreen::unplugAndPlugBack()
{
    PatientScreenController controller;
    QVERIFY(controller.start("auto", false).ok);
    const quint64 before = controller.presentationGeneration();
    // Connected after start, so the counts below leave out the signals of the first start.
    QSignalSpy running(&controller, &PatientScreenController::runningChanged);
    QSignalSpy requested(&controller, &PatientScreenController::presentationRequested);
    setScreens({screen("main", 0, 0)});
    QCoreApplication::processEvents();
    QCOMPARE(running.count(), 1);
    QCOMPARE(running.first().first().toBool(), false);
    QVERIFY(!controller.window()->isVisible());
    // Lets the refresh happen with one screen. The controller must still be stopped afterwards, as
    // there is no target to resume on.
    QTest::qWait(PatientScreenDisplayWatcher::debounceMs + 100);
    QVERIFY(!controller.isRunning());
    setScreens(kTwoScreens);
    QTRY_VERIFY(controller.isRunning());
    QCOMPARE(running.count(), 2);
    QCOMPARE(requested.count(), 1);
    // A restart raises the generation, so snapshots made before the unplugging are stale and
    // cannot appear on the new window by mistake.
    QVERIFY(controller.presentationGeneration() > before);
    QCOMPARE(requested.first().first().toULongLong(), controller.presentationGeneration());
    QVERIFY(controller.window()->isVisible());
}

// A change of size takes the same path as an unplug: the controller stops at once and resumes
// after the refresh, this time with the new geometry.
void TestPatientScreen::windowFollowsTheTargetGeometry()
{
    PatientScreenController controller;
    QVERIFY(controller.start("auto", false).ok);
    // The window reaches its geometry through events, so the check is repeated until it fits.
    QTRY_COMPARE(controller.window()->geometry(), screenNamed("patient")->geometry());
    setScreens({screen("main", 0, 0), screen("patient", 1920, 0, 1024, 768)});
    QCoreApplication::processEvents();
    QVERIFY(!controller.isRunning());
    QTRY_VERIFY(controller.isRunning());
    // Makes sure that the platform really took over the new size. Otherwise a failure of the next
    // check could be blamed on the window.
    QCOMPARE(screenNamed("patient")->geometry(), QRect(1920, 0, 1024, 768));
    QTRY_COMPARE(controller.window()->geometry(), QRect(1920, 0, 1024, 768));
    QCOMPARE(controller.window()->screen(), screenNamed("patient"));
}

// The four answers of present, in one sequence. Before start it accepts nothing, whatever the
// snapshot says.
void TestPatientScreen::presentStatuses()
{
    PatientScreenController controller;
    QCOMPARE(controller.present(stillSnapshot(controller.presentationGeneration(), 1, picture(Qt::red))),
             int(PatientScreenController::NotAccepting));
    QVERIFY(controller.start("auto", false).ok);
    const quint64 g = controller.presentationGeneration();
    // The generation must match exactly; one that is ahead is refused just like one that is
    // behind.
    QCOMPARE(controller.present(stillSnapshot(g + 1, 1, picture(Qt::red))), int(PatientScreenController::Stale));
    QCOMPARE(controller.present(stillSnapshot(g, 1, picture(Qt::red))), int(PatientScreenController::Accepted));
    QCOMPARE(controller.window()->currentPage(), int(PatientScreenWindow::ImagePage));
    // The same sequence number a second time is stale, so a snapshot delivered twice is shown
    // once.
    QCOMPARE(controller.present(stillSnapshot(g, 1, picture(Qt::red))), int(PatientScreenController::Stale));
    QCOMPARE(controller.present(stillSnapshot(g, 2, QImage())), int(PatientScreenController::Invalid));
    // After the invalid snapshot with sequence 2, sequence 3 is taken normally. An invalid
    // snapshot does not block the ones that follow.
    QCOMPARE(controller.present(stillSnapshot(g, 3, picture(Qt::blue))), int(PatientScreenController::Accepted));
}

// An invalid snapshot makes the controller ask for a new presentation. Two in a row must share one
// request, or a sender that keeps failing would be asked again for each failure.
void TestPatientScreen::twoInvalidSnapshotsCauseOneRerequest()
{
    PatientScreenController controller;
    QVERIFY(controller.start("auto", false).ok);
    const quint64 g = controller.presentationGeneration();
    QSignalSpy requested(&controller, &PatientScreenController::presentationRequested);
    QCOMPARE(controller.present(stillSnapshot(g, 1, QImage())), int(PatientScreenController::Invalid));
    QCOMPARE(controller.present(stillSnapshot(g, 2, QImage())), int(PatientScreenController::Invalid));
    QTRY_COMPARE(requested.count(), 1);
    // Leaves time for a second request that might arrive late.
    QTest::qWait(50);
    QCOMPARE(requested.count(), 1);
    // The request names the same generation g: nothing was restarted, so the sender goes on with
    // the generation it has.
    QCOMPARE(requested.first().first().toULongLong(), g);
}

// Covers three rules: one test at a time, an end as soon as the displays change, and an old timer
// that cannot end a newer test. The durations are chosen for the last rule, as the first test
// would run for 600 ms.
void TestPatientScreen::secondTestAndInterruptedTest()
{
    PatientScreenController controller;
    controller.setTestDurationMs(600);
    QSignalSpy testState(&controller, &PatientScreenController::testStateChanged);
    QSignalSpy interrupted(&controller, &PatientScreenController::testInterrupted);
    QVERIFY(controller.startTest("auto").ok);
    QVERIFY(controller.isTestRunning());
    QVERIFY(controller.testWindow()->isVisible());
    const PatientScreenResult second = controller.startTest("auto");
    QVERIFY(!second.ok);
    QCOMPARE(second.message, QStringLiteral("A Patient Screen test is already running."));
    // The display change ends the test at once.
    setScreens({screen("main", 0, 0), screen("patient", 1920, 0, 1024, 768)});
    QCoreApplication::processEvents();
    QVERIFY(!controller.isTestRunning());
    // Two state changes so far: true when the test began and false when it was cut short. The
    // refused second test raised none.
    QCOMPARE(testState.count(), 2);
    QCOMPARE(testState.at(1).first().toBool(), false);
    QCOMPARE(interrupted.count(), 1);
    QCOMPARE(interrupted.first().first().toString(),
             QStringLiteral("The Patient Screen test ended because the display configuration changed."));
    // Its timer later does nothing, not even for a newer test.
    QTRY_VERIFY(!controller.watcher()->isChanging());
    controller.setTestDurationMs(5000);
    QVERIFY(controller.startTest("auto").ok);
    // 900 ms is longer than the first test's 600 and far shorter than the second one's 5000. If
    // the first timer were still able to act, it would have ended the second test by now.
    QTest::qWait(900);
    QVERIFY(controller.isTestRunning());
    QCOMPARE(testState.count(), 3);
    // Testing a display never stores it as the choice.
    QVERIFY(!AppSettings::instance().value("user_patient_screen_monitor").isValid());
}

// While a test runs, present is refused although the presentation itself is still running, and
// nothing is requested. When the test ends, one request is raised, since anything sent meanwhile
// was turned away and the window may be out of date.
void TestPatientScreen::testEndsAndAsksForAPresentation()
{
    PatientScreenController controller;
    controller.setTestDurationMs(200);
    QVERIFY(controller.start("auto", false).ok);
    QSignalSpy requested(&controller, &PatientScreenController::presentationRequested);
    QSignalSpy testState(&controller, &PatientScreenController::testStateChanged);
    QVERIFY(controller.startTest("auto").ok);
    QCOMPARE(controller.present(stillSnapshot(controller.presentationGeneration(), 1, picture(Qt::red))),
             int(PatientScreenController::NotAccepting));
    QCOMPARE(requested.count(), 0);
    QTRY_COMPARE(testState.count(), 2);
    QVERIFY(!controller.testWindow()->isVisible());
    QCOMPARE(requested.count(), 1);
    // Sequence 1 was refused during the test and is accepted now, so a refused snapshot does not
    // use up its number.
    QCOMPARE(controller.present(stillSnapshot(controller.presentationGeneration(), 1, picture(Qt::red))),
             int(PatientScreenController::Accepted));
}

void TestPatientScreen::configuredMonitorWhileRunningStaysPut()
{
    // "third" starts at x 3200, which is 1920 + 1280, directly right of "patient".
    setScreens({screen("main", 0, 0), screen("patient", 1920, 0, 1280, 1024), screen("third", 3200, 0)});
    QCoreApplication::processEvents();
    PatientScreenController controller;
    QVERIFY(controller.start(keyOf("patient"), false).ok);
    // Changes the stored choice only. The running window must not jump to another display in front
    // of the patient; the new choice is for a later start.
    controller.setConfiguredMonitor(keyOf("third"));
    QCOMPARE(AppSettings::instance().value("user_patient_screen_monitor").toString(), keyOf("third"));
    QCOMPARE(controller.activeDisplayKey(), keyOf("patient"));
    QCOMPARE(controller.window()->screen(), screenNamed("patient"));
}

// Uses the window alone, without a controller, so render receives the snapshots directly and no
// generation check takes part.
void TestPatientScreen::windowUpdatesInPlaceAndSwitchesKind()
{
    PatientScreenDisplayWatcher watcher;
    PatientScreenWindow window(&watcher);
    window.resize(640, 480);
    window.show();
    PresentationSnapshot first = stillSnapshot(1, 1, picture(Qt::red));
    window.render(first);
    QCOMPARE(window.currentPage(), int(PatientScreenWindow::ImagePage));
    QTRY_VERIFY(window.imageViewer()->imageShown());
    // The cache key identifies the image data. If it is the same after the next render, the
    // picture was kept and not loaded again.
    const qint64 shown = window.imageViewer()->image().cacheKey();
    // Connected once the first picture is shown, so it counts only loads that come later.
    QSignalSpy ready(window.imageViewer(), &ExamImageViewer::imageReady);
    // The copy has the same key, revision and picture. Only the zoom and the grade panel differ,
    // which must be applied to the picture already shown, without a flicker from reloading.
    PresentationSnapshot zoomed = first;
    zoomed.sequence = 2;
    zoomed.items[0].zoom = 2.0;
    zoomed.items[0].gradePanelVisible = true;
    zoomed.items[0].grade = 3;
    window.render(zoomed);
    QCOMPARE(window.currentPage(), int(PatientScreenWindow::ImagePage));
    QCOMPARE(window.imageViewer()->image().cacheKey(), shown);
    QVERIFY(qFuzzyCompare(window.imageViewer()->zoomScale(), 2.0));
    QVERIFY(window.gradePanel()->isVisible());
    QCOMPARE(window.gradePanel()->selectedGrade(), 3);
    // Gives a reload started by mistake the time to report itself.
    QTest::qWait(50);
    QCOMPARE(ready.count(), 0);

    PresentationSnapshot video;
    video.generation = 1;
    video.epoch = 1;
    video.scene = 2;
    video.sequence = 3;
    video.source = 1;
    video.kind = quint32(PresentationKind::Video);
    PresentationItem clip;
    clip.key = QStringLiteral("v");
    clip.revision = 1;
    clip.isVideo = true;
    // The file does not exist. The page switch must not depend on the clip being playable.
    clip.mediaPath = QStringLiteral("/nonexistent/clip.mp4");
    clip.state = 1;
    video.items = {clip};
    video.focusKey = clip.key;
    window.render(video);
    QCOMPARE(window.currentPage(), int(PatientScreenWindow::VideoPage));
    // Leaving the image page must clear it. Otherwise the earlier picture would stay in memory and
    // could show up for a moment when the page is next used.
    QCOMPARE(window.imageViewer()->loadState(), 0);
    QVERIFY(window.imageViewer()->image().isNull());
    QVERIFY(!window.gradePanel()->isVisible());
    QVERIFY(window.videoViewer()->isMirror());
}

void TestPatientScreen::windowIdleAndEducation()
{
    PatientScreenDisplayWatcher watcher;
    PatientScreenWindow window(&watcher);
    window.resize(640, 480);
    window.show();
    window.render(stillSnapshot(1, 1, picture(Qt::red)));
    QTRY_VERIFY(window.imageViewer()->imageShown());
    // No kind and no items are set, so the snapshot has nothing to show. The window goes to the
    // waiting page and lets go of the previous picture.
    PresentationSnapshot idle;
    idle.generation = idle.epoch = idle.scene = 1;
    idle.sequence = 2;
    window.render(idle);
    QCOMPARE(window.currentPage(), int(PatientScreenWindow::WaitingPage));
    QVERIFY(window.imageViewer()->image().isNull());

    PresentationSnapshot page;
    page.generation = page.epoch = page.scene = 1;
    page.sequence = 3;
    page.source = 3;
    page.kind = quint32(PresentationKind::Education);
    page.educationId = 4;
    page.educationRevision = 1;
    page.educationImage = picture(Qt::green);
    window.render(page);
    QCOMPARE(window.currentPage(), int(PatientScreenWindow::EducationPage));
    QCOMPARE(window.educationLabel()->sourcePixmap().toImage().pixelColor(5, 5), QColor(Qt::green));
    // Same page ID and revision, but a blue picture. The label stays green, because the revision
    // decides whether the picture is replaced and not the picture itself. A sender that changes
    // the content has to raise the revision.
    PresentationSnapshot same = page;
    same.sequence = 4;
    same.educationImage = picture(Qt::blue);
    window.render(same);
    QCOMPARE(window.educationLabel()->sourcePixmap().toImage().pixelColor(5, 5), QColor(Qt::green));
    same.sequence = 5;
    // With revision 2 the same blue picture is taken over.
    same.educationRevision = 2;
    window.render(same);
    QCOMPARE(window.educationLabel()->sourcePixmap().toImage().pixelColor(5, 5), QColor(Qt::blue));
}

// The focus key decides which cell is active: "b" is the second item, so cell 1. The first
// snapshot differs from a still one in its kind, its layout and the second item.
void TestPatientScreen::windowDrawsTheCompareGrid()
{
    PatientScreenDisplayWatcher watcher;
    PatientScreenWindow window(&watcher);
    window.resize(800, 600);
    window.show();
    PresentationSnapshot s = stillSnapshot(1, 1, picture(Qt::red));
    s.kind = quint32(PresentationKind::Compare);
    s.compareLayout = 1;
    PresentationItem second = s.items.first();
    second.key = QStringLiteral("b");
    second.image = picture(Qt::blue);
    s.items.append(second);
    s.focusKey = QStringLiteral("b");
    // Checked separately, so that a mistake in building the snapshot is not taken for a fault of
    // the window.
    QVERIFY(s.isValid());
    window.render(s);
    QCOMPARE(window.currentPage(), int(PatientScreenWindow::ComparePage));
    const QList<ExamCompareCell*> cells = window.compareViewer()->cells();
    QCOMPARE(cells.size(), 2);
    QCOMPARE(window.compareViewer()->activeCell(), cells.at(1));
    QTRY_VERIFY(cells.at(0)->imageViewer()->imageShown() && cells.at(1)->imageViewer()->imageShown());
    // The same keys again: the cells stay.
    s.sequence = 2;
    s.focusKey = QStringLiteral("a");
    window.render(s);
    // Compares the cell pointers. With the same keys the cells are reused and keep their loaded
    // pictures; only the active cell moves, here to cell 0.
    QCOMPARE(window.compareViewer()->cells(), cells);
    QCOMPARE(window.compareViewer()->activeCell(), cells.at(0));
}

void TestPatientScreen::windowGradePanelNeedsRoom()
{
    PatientScreenDisplayWatcher watcher;
    PatientScreenWindow window(&watcher);
    window.resize(400, 600);
    window.show();
    // The expected place of the panel is worked out from the size of the page, which is final only
    // once the window has been laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PresentationSnapshot s = stillSnapshot(1, 1, picture(Qt::red));
    s.items[0].gradePanelVisible = true;
    window.render(s);
    const int pageWidth = window.imagePage()->width();
    const int pageHeight = window.imagePage()->height();
    // The panel keeps 12 pixels from the left, right and bottom edges and is 132 high. On a page
    // of 400 by 600 that is x 12, y 600 - 132 - 12 = 456 and width 400 - 24 = 376.
    QCOMPARE(window.gradePanel()->geometry(), QRect(12, pageHeight - 132 - 12, pageWidth - 24, 132));
    // A page under 25 px high gets no placement.
    const QRect before = window.gradePanel()->geometry();
    // At a height of 20 the page is too low to place the panel. It stays switched on and keeps its
    // last geometry, so no negative or empty rectangle is ever set.
    window.imagePage()->resize(pageWidth, 20);
    s.sequence = 2;
    window.render(s);
    QVERIFY(window.gradePanel()->isVisibleTo(window.imagePage()));
    QCOMPARE(window.gradePanel()->geometry(), before);
}

// The examiner goes on typing in the main window while the patient screen opens, so neither the
// patient window nor the test window may take the focus. Both are visible here at the same time,
// because a test can run on top of a running presentation.
void TestPatientScreen::windowsTakeNoFocus()
{
    QWidget main;
    main.resize(300, 200);
    main.show();
    main.activateWindow();
    PatientScreenController controller;
    QVERIFY(controller.start("auto", false).ok);
    QVERIFY(controller.startTest("auto").ok);
    QCoreApplication::processEvents();
    for (QWidget* window : {static_cast<QWidget*>(controller.window()), static_cast<QWidget*>(controller.testWindow())}) {
        QVERIFY(window->isVisible());
        QCOMPARE(windowRoleOf(window), patientScreenWindowRole);
        QVERIFY(window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        // The flag keeps the window from being focused at all; this attribute keeps it from being
        // activated at the moment it is shown.
        QVERIFY(window->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(window->focusPolicy() == Qt::NoFocus);
        // The shell never brings them forward.
        QVERIFY(!isActivationCandidate(window));
        QVERIFY(!bringWindowToFront(window));
    }
    // The offscreen platform marks every window it shows as active; the
    // shell still picks the main window as the one to give the focus.
    main.setProperty(kApplicationWindowRoleProperty, 2);
    // All top-level windows are offered, including the two patient windows, and there is no
    // preferred one. The answer must still be the main window, which has been given its role just
    // above.
    QCOMPARE(pickActivationTarget(nullptr, QApplication::topLevelWidgets()), &main);
}

// Checks canPresent through the port interface, as a sender would use it: false before the start,
// true while running, false again during a test. A sender that asks first is told the same as one
// that calls present and gets NotAccepting.
void TestPatientScreen::hostForwardsAndRefusesWhileTesting()
{
    PatientScreenModuleHost host;
    PatientScreenHostPort* port = &host;
    QVERIFY(!port->canPresent());
    QSignalSpy running(&host, &PatientScreenModuleHost::runningChanged);
    QVERIFY(host.start("auto", false).ok);
    QCOMPARE(running.count(), 1);
    QVERIFY(port->canPresent());
    QVERIFY(host.startTest("auto").ok);
    QVERIFY(host.isTestRunning());
    QVERIFY(!port->canPresent());
    QCOMPARE(port->present(stillSnapshot(port->presentationGeneration(), 1, picture(Qt::red))),
             int(PatientScreenController::NotAccepting));
    // The primary screen is not offered, so one of the two remains.
    QCOMPARE(host.availableMonitors().size(), 1);
    QCOMPARE(host.activeDisplayKey(), keyOf("patient"));
}

// Without a second display a start is impossible, so the controls for choosing, testing and
// starting are disabled. If a sync is already on, the action button must stay usable, or it could
// not be stopped after the monitor was unplugged.
void TestPatientScreen::dialogWithoutASecondDisplay()
{
    setScreens({screen("main", 0, 0)});
    QCoreApplication::processEvents();
    PatientScreenModuleHost host;
    {
        PatientScreenSettingsDialog dialog(&host, false);
        QVERIFY(!dialog.monitorComboBox()->isEnabled());
        QVERIFY(!dialog.testButton()->isEnabled());
        QVERIFY(!dialog.useDefaultCheckBox()->isEnabled());
        QVERIFY(!dialog.actionButton()->isEnabled());
        QCOMPARE(dialog.actionButton()->text(), QStringLiteral("Start Sync"));
        QCOMPARE(dialog.hintLabel()->text(), QStringLiteral("Connect a second display to enable Patient Screen."));
    }
    PatientScreenSettingsDialog syncing(&host, true);
    QSignalSpy stopped(&syncing, &PatientScreenSettingsDialog::patientScreenStopped);
    QVERIFY(syncing.actionButton()->isEnabled());
    QCOMPARE(syncing.actionButton()->text(), QStringLiteral("Stop Sync"));
    QVERIFY(!syncing.useDefaultCheckBox()->isEnabled());
    // Shown first, because a simulated mouse click needs a visible button.
    syncing.show();
    QTest::mouseClick(syncing.actionButton(), Qt::LeftButton);
    QCOMPARE(stopped.count(), 1);
    QVERIFY(!syncing.isSyncing());
    // Stopping also closes the dialog as accepted.
    QCOMPARE(syncing.result(), int(QDialog::Accepted));
}

// The controls are locked during a test, so the selection being tested cannot change under it, and
// they come back when the test ends by itself.
void TestPatientScreen::dialogTestShowsItsHint()
{
    PatientScreenModuleHost host;
    host.controller()->setTestDurationMs(300);
    PatientScreenSettingsDialog dialog(&host, false);
    QCOMPARE(dialog.hintLabel()->text(),
             QStringLiteral("The displays must extend the desktop (not mirror). Test validates this selection "
                            "without saving it."));
    QTest::mouseClick(dialog.testButton(), Qt::LeftButton);
    QVERIFY(host.isTestRunning());
    // The hint is a fixed text: it says 3 seconds although the duration was set to 300 ms above.
    QCOMPARE(dialog.hintLabel()->text(), QStringLiteral("Testing the selected display for approximately 3 seconds…"));
    QVERIFY(!dialog.monitorComboBox()->isEnabled());
    QVERIFY(!dialog.testButton()->isEnabled());
    QVERIFY(!dialog.useDefaultCheckBox()->isEnabled());
    QTRY_VERIFY(!host.isTestRunning());
    QVERIFY(dialog.testButton()->isEnabled());
    QVERIFY(dialog.hintLabel()->text().startsWith(QStringLiteral("The displays must extend")));
    QVERIFY(!AppSettings::instance().value("user_patient_screen_monitor").isValid());
}

void TestPatientScreen::dialogUnknownStoredKeySelectsAuto()
{
    // Has the prefix of a key but matches no display. It must be stored before the host and the
    // dialog are created.
    AppSettings::instance().setValue("user_patient_screen_monitor", QStringLiteral("v2:0000"));
    PatientScreenModuleHost host;
    PatientScreenSettingsDialog dialog(&host, false);
    // Two entries: the automatic choice and the one secondary display. The unknown key is not
    // listed as a third one.
    QCOMPARE(dialog.monitorComboBox()->count(), 2);
    QCOMPARE(dialog.monitorComboBox()->currentText(), QStringLiteral("Auto (First Secondary)"));
    QCOMPARE(dialog.selectedMonitorKey(), QStringLiteral("auto"));
    // A known stored key is selected.
    AppSettings::instance().setValue("user_patient_screen_monitor", keyOf("patient"));
    PatientScreenModuleHost second;
    PatientScreenSettingsDialog known(&second, false);
    QCOMPARE(known.selectedMonitorKey(), keyOf("patient"));
}

// Clearing the check box makes the choice valid for this start only. The display chosen here goes
// into use, while the stored "auto" must stay as it was.
void TestPatientScreen::dialogStartWithoutDefaultKeepsTheStoredOne()
{
    AppSettings::instance().setValue("user_patient_screen_monitor", QStringLiteral("auto"));
    PatientScreenModuleHost host;
    PatientScreenSettingsDialog dialog(&host, false);
    QSignalSpy started(&dialog, &PatientScreenSettingsDialog::patientScreenStarted);
    // Row 0 is the automatic choice, so row 1 is the display "patient".
    dialog.monitorComboBox()->setCurrentIndex(1);
    dialog.useDefaultCheckBox()->setChecked(false);
    dialog.show();
    QTest::mouseClick(dialog.actionButton(), Qt::LeftButton);
    QCOMPARE(started.count(), 1);
    QVERIFY(host.isRunning());
    QCOMPARE(host.activeDisplayKey(), keyOf("patient"));
    QCOMPARE(AppSettings::instance().value("user_patient_screen_monitor").toString(), QStringLiteral("auto"));
}

// The offscreen platform with two screens side by side; the tests change
// the screens through the platform's configuration.
TESSARA_TEST_MAIN_ON_SCREENS(TestPatientScreen, kTwoScreens)

#include "test_patient_screen.moc"
