// The eye-side decoration over a host view: which labels show, when it
// hides, how a player's overlay sink takes it over, and its event filters
// along the host's ancestors.
#include "modules/capture/CaptureMediaDecoration.h"
#include "support/RenderedContrast.h"
#include "support/ShippedTranslations.h"
#include "support/TestMain.h"
#include "support/ToolBarMarks.h"

#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A render target that records what its sink was handed.
class OverlayTarget : public QObject
{
public:
    // The flag is the answer given for every image. With false the target plays one that refuses
    // overlays, so the decoration has to go on drawing itself.
    explicit OverlayTarget(bool accepts = true)
        : accepts(accepts)
    {
    }
    // The returned function holds a plain pointer to this target, so it must not be called after
    // the target is destroyed.
    CaptureMediaDecoration::OverlaySink sink()
    {
        return [this](const QImage& image) {
            // Refused images and null images are recorded too, so the list counts every call to
            // the sink. Appending shares the pixel data, which keeps the cacheKey() that some
            // tests compare.
            images.append(image);
            return accepts;
        };
    }
    bool accepts = true;
    QList<QImage> images;
};

// isHidden() reads the label's own state, so this also works under a host that was never shown,
// where isVisible() would be false for both labels. A label that is not found counts as not shown,
// so a misspelt name would satisfy the checks that expect a hidden label.
bool labelShown(CaptureMediaDecoration& decoration, const char* name)
{
    auto* label = decoration.findChild<QLabel*>(QLatin1String(name));
    return label && !label->isHidden();
}

bool hasYellow(const QImage& image)
{
    // One strong yellow pixel is enough. The limits leave room for blended edges: (255, 241, 0) at
    // full alpha passes, while white fails on its blue of 255. A null image has no rows and gives
    // false.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200 && c.red() > 200 && c.green() > 200 && c.blue() < 80)
                return true;
        }
    return false;
}

}  // namespace

// Each test builds its own host and declares the decoration after it, or after the window that
// owns it, so the decoration is destroyed first. Keep that order in new tests.
class TestCaptureMediaDecoration : public QObject
{
    Q_OBJECT

private:
    // Kept out of the slots so that the test runner does not take it for a test. Waiting for
    // exposure matters because the decoration's state depends on whether its host can be seen.
    void showWindow(QWidget& window)
    {
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

private slots:
    // The codes match exactly: "OD" and "OS" light one label each, while "od", "Os" and the empty
    // string light none.
    void sideLabels_data()
    {
        QTest::addColumn<QString>("oculus");
        QTest::addColumn<bool>("od");
        QTest::addColumn<bool>("os");
        QTest::newRow("OD") << "OD" << true << false;
        QTest::newRow("OS") << "OS" << false << true;
        QTest::newRow("od") << "od" << false << false;
        QTest::newRow("Os") << "Os" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }
    void sideLabels()
    {
        QFETCH(QString, oculus);
        QFETCH(bool, od);
        QFETCH(bool, os);
        QWidget host;
        CaptureMediaDecoration decoration(&host);
        // Starts from a shown OS label, so each row also proves that the earlier label is taken
        // away. For the "empty" row labelOS has to go from shown to hidden.
        decoration.setOculus(QStringLiteral("OS"));
        decoration.setOculus(oculus);
        QCOMPARE(labelShown(decoration, "labelOD"), od);
        QCOMPARE(labelShown(decoration, "labelOS"), os);
    }

    // The marks read as the tool bar beside the picture in every language,
    // also for a decoration built before the language was switched; the
    // codes stay what the decoration was given.
    void marksFollowTheLanguage_data() { tessara::test::addLocaleRows(); }
    void marksFollowTheLanguage()
    {
        QFETCH(QString, locale);
        QWidget host;
        CaptureMediaDecoration decoration(&host);
        decoration.setEyelid(QStringLiteral("U"));
        TESSARA_INSTALL_ROW_TRANSLATION(translation, locale);
        // Qt posts the language change to top-level widgets instead of delivering it at once.
        // Without this flush the labels would still be read with their old text.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        // Looks up the text on each call, since both the language switch and setEyelid() replace
        // it.
        const auto text = [&decoration](const char* name) { return decoration.findChild<QLabel*>(name)->text(); };
        QCOMPARE(text("labelOS"), tessara::test::toolBarEyeMark("OS"));
        QCOMPARE(text("labelOD"), tessara::test::toolBarEyeMark("OD"));
        QCOMPARE(text("labelOS"), tessara::test::reportEyeMark("OS/L"));
        QCOMPARE(text("labelOD"), tessara::test::reportEyeMark("OD/R"));
        QCOMPARE(text("labelEyelid"), tessara::test::toolBarEyelidMark("Upper"));
        // The lid changes after the switch, so the new mark has to come out in the installed
        // language, while eyelid() still returns the plain code "L".
        decoration.setEyelid(QStringLiteral("L"));
        QCOMPARE(text("labelEyelid"), tessara::test::toolBarEyelidMark("Lower"));
        QCOMPARE(decoration.eyelid(), QStringLiteral("L"));
        // Guards against a translation that gives both lids the same mark, which the two
        // comparisons above would let through.
        QVERIFY(text("labelEyelid") != tessara::test::toolBarEyelidMark("Upper"));
    }

    // The lid label starts hidden, appears with a code and goes again with an empty one. No
    // translation is installed here, so the text equals the code "U".
    void eyelidLabel()
    {
        QWidget host;
        CaptureMediaDecoration decoration(&host);
        QVERIFY(!labelShown(decoration, "labelEyelid"));
        decoration.setEyelid(QStringLiteral("U"));
        QVERIFY(labelShown(decoration, "labelEyelid"));
        QCOMPARE(decoration.findChild<QLabel*>("labelEyelid")->text(), QStringLiteral("U"));
        decoration.setEyelid(QString());
        QVERIFY(!labelShown(decoration, "labelEyelid"));
    }

    void showsOverAVisibleHost()
    {
        QWidget window;
        auto* host = new QWidget(&window);
        // The offset of 10 is deliberate: the geometry expected below starts at (0, 0), which
        // shows that the decoration is placed in the host's coordinates and not in the window's.
        host->setGeometry(10, 10, 200, 150);
        CaptureMediaDecoration decoration(host);
        showWindow(window);
        // A visible host is not enough; the decoration stays hidden until setShown(true).
        QVERIFY(decoration.isHidden());
        decoration.setOculus(QStringLiteral("OD"));
        decoration.setShown(true);
        QVERIFY(decoration.isVisible());
        QCOMPARE(decoration.geometry(), QRect(0, 0, 200, 150));
        // Follows the host's size by a deferred refresh.
        host->resize(300, 200);
        QTRY_COMPARE(decoration.geometry(), QRect(0, 0, 300, 200));
        // Suppression wins over setShown(true) and takes effect within the call, so nothing is
        // waited for here.
        decoration.setSuppressed(true);
        QVERIFY(decoration.isHidden());
    }

    void hidesAndTargetDropsTheOverlay_data()
    {
        // The number picks the way of hiding in the if chain of the test; the last row is reached
        // through the plain else.
        QTest::addColumn<int>("how");
        QTest::newRow("window minimised") << 0;
        QTest::newRow("host hidden") << 1;
        QTest::newRow("host of zero size") << 2;
    }
    void hidesAndTargetDropsTheOverlay()
    {
        QFETCH(int, how);
        QWidget window;
        auto* host = new QWidget(&window);
        host->setGeometry(0, 0, 200, 150);
        CaptureMediaDecoration decoration(host);
        showWindow(window);
        OverlayTarget target;
        decoration.setOculus(QStringLiteral("OS"));
        decoration.setShown(true);
        // Attaching renders and hands over the overlay within the call, so exactly one image is
        // there on the next line. setShown() came earlier and had no target to give an image to.
        decoration.attachTarget(&target, target.sink());
        QCOMPARE(target.images.size(), 1);
        QVERIFY(!target.images.last().isNull());
        QVERIFY(hasYellow(target.images.last()));
        QVERIFY(decoration.isDrawnByTarget());
        // Once the sink accepts, the widget hides itself, so the marks are not drawn twice.
        // isDrawnByTarget() tells this apart from a decoration that is simply not showing.
        QVERIFY(decoration.isHidden());

        if (how == 0)
            window.setWindowState(Qt::WindowMinimized);
        else if (how == 1)
            host->hide();
        else
            host->resize(0, 0);
        decoration.refresh();
        // A null image tells the target to drop its overlay. The check polls because a window
        // state change may reach the widgets only through the event loop.
        QTRY_VERIFY(!target.images.isEmpty() && target.images.last().isNull());
        QVERIFY(decoration.isHidden());
        // Nobody draws now: the widget is hidden and the target has been released from drawing.
        QVERIFY(!decoration.isDrawnByTarget());
    }

    void refusingSinkLeavesTheWidgetShown()
    {
        QWidget window;
        auto* host = new QWidget(&window);
        host->setGeometry(0, 0, 200, 150);
        CaptureMediaDecoration decoration(host);
        showWindow(window);
        OverlayTarget target(false);
        decoration.setShown(true);
        decoration.attachTarget(&target, target.sink());
        // The refused image was still offered once; the refusal only decides who draws.
        QCOMPARE(target.images.size(), 1);
        QVERIFY(decoration.isVisible());
        QVERIFY(!decoration.isDrawnByTarget());
        // The same image is offered again at the next refresh.
        decoration.refresh();
        QCOMPARE(target.images.size(), 2);
        // Equal cache keys mean the same pixel data, so the refresh offered the stored image again
        // without rendering a new one.
        QCOMPARE(target.images.at(1).cacheKey(), target.images.at(0).cacheKey());
        QVERIFY(decoration.isVisible());
    }

    void sameTargetTwiceDoesNotRender()
    {
        QWidget window;
        auto* host = new QWidget(&window);
        host->setGeometry(0, 0, 200, 150);
        CaptureMediaDecoration decoration(host);
        showWindow(window);
        OverlayTarget first;
        OverlayTarget second;
        decoration.setShown(true);
        decoration.attachTarget(&first, first.sink());
        QCOMPARE(first.images.size(), 1);
        // The cache key stands for the rendered pixels. A new rendering would give another key,
        // even if the picture looked the same.
        const qint64 rendered = decoration.overlayImage().cacheKey();
        // sink() returns a new function object each time, so the decoration has to recognise the
        // target by its object and not by its sink. The refresh after it adds nothing either, as
        // an accepted image is not offered again.
        decoration.attachTarget(&first, first.sink());
        decoration.refresh();
        QCOMPARE(first.images.size(), 1);
        QCOMPARE(decoration.overlayImage().cacheKey(), rendered);

        // A new target: the old one drops its overlay first.
        decoration.attachTarget(&second, second.sink());
        // Two images for the first target: its overlay, then the null image that takes it away.
        QCOMPARE(first.images.size(), 2);
        QVERIFY(first.images.last().isNull());
        QCOMPARE(second.images.size(), 1);
        QVERIFY(!second.images.last().isNull());
        // Changing the target renders afresh; the image made for the first one is not passed on.
        QVERIFY(decoration.overlayImage().cacheKey() != rendered);
    }

    void marksReadOverAnyPicture_data()
    {
        // Yellow is the hard case, as the marks contain yellow themselves, so they need something
        // besides that colour to stand out.
        QTest::addColumn<QColor>("picture");
        QTest::newRow("white") << QColor(Qt::white);
        QTest::newRow("yellow") << QColor(0xFF, 0xF1, 0x00);
        QTest::newRow("black") << QColor(Qt::black);
    }

    void marksReadOverAnyPicture()
    {
        QFETCH(QColor, picture);
        QWidget window;
        auto* host = new QWidget(&window);
        host->setGeometry(0, 0, 400, 300);
        CaptureMediaDecoration decoration(host);
        showWindow(window);
        OverlayTarget target;
        decoration.setShown(true);
        decoration.attachTarget(&target, target.sink());
        decoration.setOculus(QStringLiteral("OD"));
        decoration.setEyelid(QStringLiteral("U"));
        // The image handed over by attachTarget() was made before either label was set, so wait
        // for a later one that carries the marks.
        QTRY_VERIFY(!target.images.isEmpty() && hasYellow(target.images.last()));
        QImage frame(target.images.last().size(), QImage::Format_ARGB32);
        frame.fill(picture);
        // The overlay is laid over the flat colour at the origin, so positions in the decoration
        // also fit the frame. The temporary painter ends with this statement, before the frame is
        // read.
        QPainter(&frame).drawImage(0, 0, target.images.last());
        for (const char* name : {"labelOD", "labelEyelid"}) {
            auto* label = decoration.findChild<QLabel*>(QLatin1String(name));
            QVERIFY(label && !label->isHidden());
            // The label may sit inside a nested layout, so its rectangle is mapped up to the
            // decoration first.
            const QRect area(label->mapTo(&decoration, QPoint(0, 0)), label->size());
            const double contrast = tessara::test::textContrast(frame, area);
            // The message gives the label and the measured contrast, since a bare failure would
            // not say which mark was too weak.
            QVERIFY2(contrast > 3.0, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name)).arg(contrast)));
        }
    }

    void labelChangesRenderOnceAfterTheBurst()
    {
        QWidget window;
        auto* host = new QWidget(&window);
        host->setGeometry(0, 0, 200, 150);
        CaptureMediaDecoration decoration(host);
        showWindow(window);
        OverlayTarget target;
        decoration.setShown(true);
        decoration.attachTarget(&target, target.sink());
        QCOMPARE(target.images.size(), 1);
        // Three changes in one go leave the count at 1, because rendering waits for the event
        // loop. It then rises to 2 and not to 4.
        decoration.setOculus(QStringLiteral("OD"));
        decoration.setEyelid(QStringLiteral("U"));
        decoration.setOculus(QStringLiteral("OS"));
        QCOMPARE(target.images.size(), 1);
        QTRY_COMPARE(target.images.size(), 2);
        // Leaves time for a surplus render to arrive; the poll above stops as soon as the count is
        // 2 and would miss a third image.
        QTest::qWait(20);
        QCOMPARE(target.images.size(), 2);
        QVERIFY(hasYellow(target.images.last()));
    }

    void reparentingReinstallsTheFilters()
    {
        QWidget firstWindow;
        QWidget secondWindow;
        auto* host = new QWidget(&firstWindow);
        host->setGeometry(0, 0, 200, 150);
        CaptureMediaDecoration decoration(host);
        showWindow(firstWindow);
        showWindow(secondWindow);
        OverlayTarget target;
        decoration.setShown(true);
        decoration.attachTarget(&target, target.sink());
        QCOMPARE(target.images.size(), 1);

        host->setParent(&secondWindow);
        // Changing the parent hides a widget in Qt, so the host must be shown again before the
        // decoration can return.
        host->show();
        QTRY_VERIFY(decoration.isDrawnByTarget());
        // The old window is no longer watched: hiding it does nothing.
        const int before = target.images.size();
        firstWindow.hide();
        QTest::qWait(20);
        QCOMPARE(target.images.size(), before);
        QVERIFY(decoration.isDrawnByTarget());
        // The new one is: hiding it drops the overlay.
        secondWindow.hide();
        // Checked without waiting: the hide has to reach the decoration through its filter on the
        // new window while hide() is still running.
        QVERIFY(!target.images.isEmpty() && target.images.last().isNull());
        QVERIFY(!decoration.isDrawnByTarget());
    }

    void nullTargetDrawsItself()
    {
        QWidget window;
        auto* host = new QWidget(&window);
        host->setGeometry(0, 0, 200, 150);
        CaptureMediaDecoration decoration(host);
        showWindow(window);
        OverlayTarget target;
        decoration.setShown(true);
        decoration.attachTarget(&target, target.sink());
        QVERIFY(decoration.isHidden());
        // Detaching does two things within the call: the old target gets a null image, and the
        // widget shows itself again.
        decoration.attachTarget(nullptr, {});
        QVERIFY(target.images.last().isNull());
        QVERIFY(decoration.isVisible());
    }
};

TESSARA_TEST_MAIN(TestCaptureMediaDecoration)
#include "test_capture_media_decoration.moc"
