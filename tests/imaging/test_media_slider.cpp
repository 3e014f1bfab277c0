// The position bar: a left click jumps to the clicked value.
#include "imaging/MediaSlider.h"
#include "support/TestMain.h"

#include <QSignalSpy>

class TestMediaSlider : public QObject
{
    Q_OBJECT

private slots:
    // The page step must not influence the jump, so steps from 0 to 1000 share the same expected
    // values.
    void leftClickJumps_data()
    {
        QTest::addColumn<int>("pageStep");
        QTest::addColumn<int>("start");
        QTest::newRow("page 1") << 1 << 50;
        QTest::newRow("page 10") << 10 << 50;
        QTest::newRow("page 1000") << 1000 << 50;
        QTest::newRow("page 0") << 0 << 0;
    }
    void leftClickJumps()
    {
        QFETCH(int, pageStep);
        QFETCH(int, start);
        MediaSlider slider;
        slider.setRange(0, 100);
        slider.setPageStep(pageStep);
        slider.setFixedWidth(300);
        slider.show();
        QVERIFY(QTest::qWaitForWindowExposed(&slider));
        // The test does not turn tracking on, so the slider must do so itself.
        QVERIFY(slider.hasMouseTracking());
        const int y = slider.height() / 2;

        slider.setValue(start);
        QSignalSpy pressed(&slider, &QSlider::sliderPressed);
        QSignalSpy released(&slider, &QSlider::sliderReleased);
        // The first pixel has to give exactly the minimum, and the last one, width() - 1, exactly
        // the maximum.
        QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(0, y));
        QCOMPARE(slider.value(), 0);
        QVERIFY(slider.isPressed());
        // At least one, because the exact number of signals is left open.
        QVERIFY(pressed.count() >= 1);
        QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(0, y));
        QVERIFY(!slider.isPressed());
        QVERIFY(released.count() >= 1);

        QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider.width() - 1, y));
        QCOMPARE(slider.value(), 100);

        QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider.width() / 4, y));
        // 75 of 300 px is a quarter of the range, 25; one step either way allows for rounding.
        QVERIFY2(std::abs(slider.value() - 25) <= 1, qPrintable(QString::number(slider.value())));
    }

    // Clicks at the far right, where a left click would jump to 100, so a value still at 0 shows
    // that the right button does not jump.
    void otherButtonsGetTheNormalHandling()
    {
        MediaSlider slider;
        slider.setRange(0, 100);
        slider.setFixedWidth(300);
        slider.show();
        QVERIFY(QTest::qWaitForWindowExposed(&slider));
        slider.setValue(0);
        QSignalSpy pressed(&slider, &QSlider::sliderPressed);
        QSignalSpy released(&slider, &QSlider::sliderReleased);
        QTest::mouseClick(&slider, Qt::RightButton, Qt::NoModifier, QPoint(slider.width() - 1, slider.height() / 2));
        QCOMPARE(slider.value(), 0);
        QCOMPARE(pressed.count(), 0);
        QCOMPARE(released.count(), 0);
        QVERIFY(!slider.isPressed());
    }

    // The press both jumps and takes hold of the handle, so the same gesture can go on as a drag.
    // Pixel 150 of 300 gives about 50 and pixel 240 about 80, a gain of 30, of which the test asks
    // for more than 20.
    void pressThenDragMovesTheHandle()
    {
        MediaSlider slider;
        slider.setRange(0, 100);
        slider.setFixedWidth(300);
        slider.show();
        QVERIFY(QTest::qWaitForWindowExposed(&slider));
        const int y = slider.height() / 2;
        QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(150, y));
        const int jumped = slider.value();
        QVERIFY2(std::abs(jumped - 50) <= 1, qPrintable(QString::number(jumped)));
        QVERIFY(slider.isSliderDown());
        QTest::mouseMove(&slider, QPoint(240, y));
        QVERIFY(slider.value() > jumped + 20);
        QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(240, y));
        QVERIFY(!slider.isSliderDown());
    }
};

TESSARA_TEST_MAIN(TestMediaSlider)
#include "test_media_slider.moc"
