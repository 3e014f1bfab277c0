// The compact-screen rule and the 92 % clamp, each screen in a process of
// its own, since the program reads the screen once per process: the offscreen
// platform is configured before the application starts, with the available
// width given in TESSARA_TEST_SCREEN ("1599", "1600", "1920", or "none" for no
// screen at all).

#include "app/ScreenMetrics.h"
#include "exam_views/ClinicMediaWorkspaceWidget.h"

#include "support/OffscreenScreens.h"
#include "support/TestProfile.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <qpa/qplatformnativeinterface.h>

namespace {

QJsonObject screensConfig(int width, int height)
{
    QJsonArray screens;
    if (width > 0)
        screens.append(tessara::test::offscreenScreen(QStringLiteral("screen-main"), 0, width, height));
    return QJsonObject{{"screens", screens}};
}

// Changes the offscreen platform's screens while the program runs.
bool reconfigureScreens(const QJsonObject& config)
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (!native)
        return false;
    // The offscreen plugin's setter takes the configuration and its own
    // native interface.
    using Setter = void (*)(const QJsonObject&, QPlatformNativeInterface*);
    auto setter = reinterpret_cast<Setter>(native->nativeResourceForIntegration("setConfiguration"));
    if (!setter)
        return false;
    setter(config, native);
    return true;
}

int sidePanelWidthOf(const ClinicMediaWorkspaceWidget& widget)
{
    return widget.sidePanelWidget()->minimumWidth();
}

}  // namespace

class TestClinicCompactScreen : public QObject
{
    Q_OBJECT
private slots:
    void sidePanelFollowsTheScreenReadFirst();
    void sidePanelKeepsItsWidthAfterAScreenChange();
    void popupClamp();
    void contentTakesTheRoomTheSidePanelLeaves();

private:
    QByteArray screen() const { return qgetenv("TESSARA_TEST_SCREEN"); }
};

void TestClinicCompactScreen::sidePanelFollowsTheScreenReadFirst()
{
    ClinicMediaWorkspaceWidget widget;
    const int expected = screen() == "1599" ? 180 : 224;
    QCOMPARE(sidePanelWidthOf(widget), expected);
    QCOMPARE(widget.sidePanelWidget()->maximumWidth(), expected);
    QCOMPARE(isCompactScreen(), screen() == "1599");
    if (screen() == "none")
        QVERIFY(!QGuiApplication::primaryScreen());
}

void TestClinicCompactScreen::sidePanelKeepsItsWidthAfterAScreenChange()
{
    const int before = sidePanelWidthOf(ClinicMediaWorkspaceWidget());
    // The opposite kind of screen: compact becomes wide and wide compact.
    const int changed = before == 180 ? 2560 : 1280;
    QVERIFY(reconfigureScreens(screensConfig(changed, 1024)));
    QTRY_VERIFY(QGuiApplication::primaryScreen());
    QTRY_COMPARE(QGuiApplication::primaryScreen()->availableGeometry().width(), changed);
    ClinicMediaWorkspaceWidget later;
    QCOMPARE(sidePanelWidthOf(later), before);
}

void TestClinicCompactScreen::popupClamp()
{
    if (screen() != "1920" && screen() != "none")
        return;  // The clamp is checked on the 1920 × 1080 screen and without one.
    QCOMPARE(clampToScreen(QSize(1900, 1000)), QSize(1766, 993));
    QCOMPARE(clampToScreen(QSize(400, 300)), QSize(400, 300));
    QCOMPARE(clampToScreen(QSize(1766, 2000)), QSize(1766, 993));
}

void TestClinicCompactScreen::contentTakesTheRoomTheSidePanelLeaves()
{
    // Runs after the screen change above, so a window can be shown in the
    // process that started without a screen too.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* workspace = new ClinicMediaWorkspaceWidget(&window);
    layout->addWidget(workspace);
    auto* content = new QWidget;
    workspace->contentLayout()->addWidget(content);
    auto* list = new QWidget;
    workspace->sidePanelLayout()->addWidget(list);
    QCOMPARE(content->parentWidget()->objectName(), QStringLiteral("contentWidget"));
    QCOMPARE(list->parentWidget(), workspace->sidePanelWidget());

    const int side = ClinicMediaWorkspaceWidget::sidePanelWidth();
    for (int width : {800, 1400}) {
        window.resize(width, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(workspace->sidePanelWidget()->width(), side);
        QCOMPARE(content->parentWidget()->width(), width - side);
        QCOMPARE(list->width(), side - 4);
    }
}

int main(int argc, char** argv)
{
    tessara::test::isolateProfile();
    QTemporaryDir folder;
    const QByteArray kind = qgetenv("TESSARA_TEST_SCREEN");
    const int width = kind == "none" ? 0 : kind.toInt();
    if (kind != "none" && width <= 0)
        return 2;
    if (!tessara::test::useOffscreenScreens(folder, screensConfig(width, 1080).value("screens").toArray()))
        return 1;
    QApplication app(argc, argv);
    TestClinicCompactScreen tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_clinic_compact_screen.moc"
