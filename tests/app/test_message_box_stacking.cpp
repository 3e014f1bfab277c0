// The message box on a real X server without a window manager (Xvfb, see
// CMakeLists.txt), where the window shown last covers the ones before it:
// a popup of the program shown while a box waits for its answer (the exam
// list that waited for a still the box tells of) comes on screen under the
// box, while a newer modal window still covers it. What is on top is read
// from the screen's own pixels.

#include "app/CommonMessageBox.h"

#include "support/MessageBoxScript.h"
#include "support/TestMain.h"

#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

using tessara::test::MessageBoxScript;

namespace {

const QColor kBehind(0, 0, 255);
const QColor kLater(0, 200, 0);

QWidget* filled(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    return widget;
}

}  // namespace

class TestMessageBoxStacking : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    }

    void windowShownUnderAnOpenBox_data()
    {
        QTest::addColumn<bool>("modal");
        QTest::addColumn<bool>("boxOnTop");
        QTest::newRow("a popup of the main window") << false << true;
        QTest::newRow("a modal dialog, the newer question") << true << false;
    }

    void windowShownUnderAnOpenBox()
    {
        QFETCH(bool, modal);
        QFETCH(bool, boxOnTop);
        QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        const QRect area = screen->geometry();
        QWidget main;
        filled(&main, kBehind)->setGeometry(area);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        MessageBoxScript boxes;
        QRect boxArea;
        QColor atTheBox;
        boxes.leaveOpen([&](CommonMessageBox* box) {
            QVERIFY(QTest::qWaitForWindowExposed(box));
            boxArea = box->frameGeometry();
            // Shown after the box and covering the whole screen, as the
            // exam list, a tool window of the main window, is raised and
            // shown by the workspace.
            QWidget* later = nullptr;
            if (modal) {
                auto* dialog = new QDialog(&main, Qt::Dialog | Qt::FramelessWindowHint);
                dialog->setModal(true);
                later = dialog;
            } else {
                later = new QWidget(&main, Qt::Tool | Qt::FramelessWindowHint);
            }
            filled(later, kLater)->setGeometry(area);
            later->raise();
            later->show();
            QVERIFY(QTest::qWaitForWindowExposed(later));
            QTest::qWait(300);
            const QImage shown = screen->grabWindow(0).toImage();
            atTheBox = shown.pixelColor(boxArea.center() - area.topLeft());
            later->hide();
            delete later;
            box->done(CommonMessageBox::AcceptButton);
        });
        CommonMessageBox::information(&main, QStringLiteral("Capture Image"),
                                      QStringLiteral("The still could not be taken."));
        QCOMPARE(boxes.boxes().size(), 1);
        QVERIFY(boxArea.isValid());
        QVERIFY2(area.contains(boxArea.center()), qPrintable(QStringLiteral("box at %1,%2")
                                                                 .arg(boxArea.x())
                                                                 .arg(boxArea.y())));
        QVERIFY2(atTheBox != kBehind, qPrintable(atTheBox.name()));
        if (boxOnTop)
            QVERIFY2(atTheBox != kLater, "the window shown after the box covers it");
        else
            QCOMPARE(atTheBox, kLater);
    }
};

TESSARA_TEST_MAIN(TestMessageBoxStacking)
#include "test_message_box_stacking.moc"
