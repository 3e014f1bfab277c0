/*
 * Checks the rules by which a popup controller keeps at most one popup current and decides when to
 * close it. Each case builds its own controller, registers tool windows under popup keys, opens
 * one through the controller and then shows the widget itself. The signal spies are mostly created
 * after that setup, so they record just the step under test. Closing after an outside press or a
 * lost activation is decided later in the event loop, which is why many checks come in pairs
 * around processEvents(). The main window is rebuilt for each case and owns the popups made for
 * it.
 */
#include "modules/clinic/ClinicPopupController.h"
#include "support/TestMain.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

// Counts the hide events a widget receives.
class HideCounter : public QObject {
public:
    // Counts for as long as the filter is installed; a test reads it after the whole sequence.
    int hides = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            ++hides;
        // Returning false lets the event go on to the widget, so counting doesn't change how it
        // behaves.
        return false;
    }
};

// The popup is a child of `keeper` and dies with it, but as a Qt::Tool it is a window of its own,
// so `at` is a screen position. The tests use x = 900, to the right of the 800 wide main window
// placed at 0.
QWidget* makePopup(QWidget* keeper, const QPoint& at)
{
    auto* popup = new QWidget(keeper, Qt::Tool | Qt::FramelessWindowHint);
    popup->setGeometry(QRect(at, QSize(200, 150)));
    auto* layout = new QVBoxLayout(popup);
    // A child to press on, since a press inside a popup can land on a child and not on the popup
    // itself.
    layout->addWidget(new QPushButton(QStringLiteral("inside"), popup));
    return popup;
}

// The default point lies within both the 200 by 150 popups and the 120 by 40 button of the main
// window.
void click(QWidget* widget, QPoint pos = QPoint(10, 10))
{
    QTest::mousePress(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

// Turns the recorded signals into a plain list, so one comparison covers their number, order and
// values.
QList<int> popupsOf(const QSignalSpy& spy)
{
    QList<int> values;
    for (const QList<QVariant>& args : spy)
        values << args.at(0).value<ClinicPopup>();
    return values;
}

}  // namespace

class ClinicPopupControllerTest : public QObject {
    Q_OBJECT

    QWidget* m_main = nullptr;
    // Stands for anything outside the popups: a press on it is the outside click.
    QPushButton* m_mainButton = nullptr;

private slots:
    void init()
    {
        m_main = new QWidget;
        m_main->setGeometry(0, 0, 800, 600);
        m_mainButton = new QPushButton(QStringLiteral("elsewhere"), m_main);
        m_mainButton->setGeometry(500, 400, 120, 40);
        m_main->show();
        // Mouse input and activation need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
    }

    void cleanup()
    {
        // Takes the popups parented to it along. The controllers are locals of the tests and are
        // already gone by now.
        delete m_main;
        m_main = nullptr;
    }

    void openingAnotherHidesTheOpenOneWithOneSignal()
    {
        ClinicPopupController controller;
        QWidget* first = makePopup(m_main, QPoint(900, 0));
        QWidget* third = makePopup(m_main, QPoint(900, 200));
        controller.registerPopup(ExamListPopup, first);
        controller.registerPopup(ExamAudioPopup, third);
        QVERIFY(controller.openPopup(ExamListPopup));
        // Opening makes the popup current; the caller shows the widget afterwards.
        first->show();

        QSignalSpy spy(&controller, &ClinicPopupController::currentPopupChanged);
        QVERIFY(controller.openPopup(ExamAudioPopup));
        // Switching gives one signal with the new popup and no NoPopup in between, so listeners
        // don't see a moment with nothing open.
        QCOMPARE(popupsOf(spy), QList<int>{ExamAudioPopup});
        QVERIFY(!first->isVisible());
        QCOMPARE(controller.currentPopup(), ExamAudioPopup);

        // The same popup again: the signal again, nothing hidden.
        third->show();
        spy.clear();
        QVERIFY(controller.openPopup(ExamAudioPopup));
        QCOMPARE(popupsOf(spy), QList<int>{ExamAudioPopup});
        QVERIFY(third->isVisible());
    }

    void unknownPopupsDoNotOpen()
    {
        ClinicPopupController controller;
        // Two refusals are set up: the NoPopup key with a real widget, and a real key with a null
        // widget.
        controller.registerPopup(NoPopup, makePopup(m_main, QPoint(900, 0)));
        controller.registerPopup(ExamListPopup, nullptr);
        QSignalSpy spy(&controller, &ClinicPopupController::currentPopupChanged);
        QVERIFY(!controller.openPopup(NoPopup));
        QVERIFY(!controller.openPopup(ExamListPopup));
        QCOMPARE(spy.count(), 0);
        QVERIFY(controller.isCurrentPopup(NoPopup));
    }

    void modalDialogsAreMarkedWithoutHidingTheAnchoredOne()
    {
        ClinicPopupController controller;
        QWidget* description = makePopup(m_main, QPoint(900, 0));
        controller.registerPopup(ExamDescriptionPopup, description);
        controller.openPopup(ExamDescriptionPopup);
        description->show();

        QSignalSpy spy(&controller, &ClinicPopupController::currentPopupChanged);
        // Marking a dialog as active changes the current popup without hiding the widget of the
        // former one, unlike openPopup().
        controller.setPopupActive(ExamDevicePopup, true);
        QVERIFY(description->isVisible());
        QCOMPARE(controller.currentPopup(), ExamDevicePopup);
        controller.setPopupActive(PrintReportPopup, false);  // not current: nothing
        controller.setPopupActive(ExamDevicePopup, false);
        QCOMPARE(controller.currentPopup(), NoPopup);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(popupsOf(spy), (QList<int>{ExamDevicePopup, NoPopup}));
    }

    void pressesThatKeepThePopupOpen()
    {
        ClinicPopupController controller;
        QWidget* popup = makePopup(m_main, QPoint(900, 0));
        auto* combo = new QComboBox(popup);
        combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        popup->layout()->addWidget(combo);
        controller.registerPopup(ExamListPopup, popup);
        controller.openPopup(ExamListPopup);
        popup->show();
        QVERIFY(QTest::qWaitForWindowExposed(popup));

        // Inside the popup, on itself and on a child.
        click(popup, QPoint(2, 2));
        click(popup->findChild<QPushButton*>());
        // A close would be queued, not immediate, so the events have to run before the check means
        // anything.
        QCoreApplication::processEvents();
        QCOMPARE(controller.currentPopup(), ExamListPopup);

        // In its combo box's drop-down list, a window of its own.
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        // Pins what the case relies on: the list is a separate window and not a descendant inside
        // the popup's own window.
        QCOMPARE(list->window()->windowType(), Qt::Popup);
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCoreApplication::processEvents();
        QCOMPARE(controller.currentPopup(), ExamListPopup);
        combo->hidePopup();
        QCoreApplication::processEvents();

        // While a modal box is up, a press on the main window leaves it open.
        QDialog modal(m_main);
        modal.setWindowModality(Qt::ApplicationModal);
        // show() instead of exec(), so the test goes on while the dialog is modal.
        modal.show();
        QVERIFY(QApplication::activeModalWidget());
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), m_mainButton->mapToGlobal(QPointF(5, 5)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // Sending the event directly delivers it to the button although the modal dialog would
        // block ordinary input to that window.
        QCoreApplication::sendEvent(m_mainButton, &press);
        QCoreApplication::processEvents();
        QCOMPARE(controller.currentPopup(), ExamListPopup);
        QVERIFY(popup->isVisible());
    }

    void pressElsewhereClosesOnceTheEventLoopReturns()
    {
        ClinicPopupController controller;
        QWidget* popup = makePopup(m_main, QPoint(900, 0));
        controller.registerPopup(ExamFavoritePopup, popup);
        controller.openPopup(ExamFavoritePopup);
        popup->show();

        QSignalSpy spy(&controller, &ClinicPopupController::currentPopupChanged);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), m_mainButton->mapToGlobal(QPointF(5, 5)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_mainButton, &press);
        QCOMPARE(controller.currentPopup(), ExamFavoritePopup);  // not yet
        QVERIFY(popup->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(controller.currentPopup(), NoPopup);
        QVERIFY(!popup->isVisible());
        // The whole close gives a single signal.
        QCOMPARE(popupsOf(spy), QList<int>{NoPopup});

        // Through the real input path as well.
        controller.openPopup(ExamFavoritePopup);
        popup->show();
        click(m_mainButton);
        // Keeps running the event loop until the close has happened or the time is up.
        QTRY_COMPARE(controller.currentPopup(), NoPopup);
        QVERIFY(!popup->isVisible());
    }

    void clickThatOpensAnotherPopupKeepsThatOne()
    {
        ClinicPopupController controller;
        QWidget* list = makePopup(m_main, QPoint(900, 0));
        QWidget* tbut = makePopup(m_main, QPoint(900, 200));
        controller.registerPopup(ExamListPopup, list);
        controller.registerPopup(TbutReportPopup, tbut);
        controller.openPopup(ExamListPopup);
        list->show();
        // pressed is emitted while the press is still being handled, so the new popup becomes
        // current before a close queued for the list can run. That close must then leave the new
        // popup alone. With the controller as context, the connection ends with it, before the
        // captured locals can be used too late.
        connect(m_mainButton, &QPushButton::pressed, &controller, [&] {
            controller.openPopup(TbutReportPopup);
            tbut->show();
        });

        click(m_mainButton);
        // Two rounds, so that a close queued during the first one would show up as well.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(controller.currentPopup(), TbutReportPopup);
        QVERIFY(tbut->isVisible());
        QVERIFY(!list->isVisible());
    }

    void hidingTheWidgetItselfClearsWithoutASecondHide()
    {
        ClinicPopupController controller;
        QWidget* popup = makePopup(m_main, QPoint(900, 0));
        HideCounter counter;
        popup->installEventFilter(&counter);
        controller.registerPopup(ExamDescriptionPopup, popup);
        controller.openPopup(ExamDescriptionPopup);
        popup->show();

        QSignalSpy spy(&controller, &ClinicPopupController::currentPopupChanged);
        // Hidden behind the controller's back: it has to notice this by itself and clear the
        // current popup.
        popup->hide();
        QCoreApplication::processEvents();
        QCOMPARE(controller.currentPopup(), NoPopup);
        QCOMPARE(popupsOf(spy), QList<int>{NoPopup});
        // One Hide event in the whole sequence, the one from the call above.
        QCOMPARE(counter.hides, 1);
        controller.closeCurrentPopup();  // nothing open: no signal
        QCOMPARE(spy.count(), 1);
    }

    void destroyedWidgetCountsAsAbsent()
    {
        ClinicPopupController controller;
        QWidget* popup = makePopup(m_main, QPoint(900, 0));
        controller.registerPopup(ExamListPopup, popup);
        // Deleted after registration, so the controller must notice that the widget is gone
        // instead of keeping a stale pointer.
        delete popup;

        QVERIFY(controller.openPopup(ExamListPopup));  // the key stays registered
        QCOMPARE(controller.currentPopup(), ExamListPopup);
        // The outside-click rule finds no widget and does nothing.
        click(m_mainButton);
        QCoreApplication::processEvents();
        QCOMPARE(controller.currentPopup(), ExamListPopup);
        // A refresh resets it.
        controller.refreshCurrentPopup();
        QCOMPARE(controller.currentPopup(), NoPopup);
    }

    void deactivationClosesUnlessADropDownTookOver()
    {
        ClinicPopupController controller;
        QWidget* popup = makePopup(m_main, QPoint(900, 0));
        controller.registerPopup(ExamAudioPopup, popup);
        controller.openPopup(ExamAudioPopup);
        popup->show();

        // Another window of the program's own became active.
        QApplication::setActiveWindow(m_main);
        // Sent by hand, so the case doesn't depend on how the platform reports activation.
        // sendEvent() doesn't take ownership, so the same object serves both halves.
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(popup, &deactivate);
        // The decision waits because the window that takes over is looked at once the event loop
        // runs.
        QCOMPARE(controller.currentPopup(), ExamAudioPopup);  // decided later
        QCoreApplication::processEvents();
        QCOMPARE(controller.currentPopup(), NoPopup);
        QVERIFY(!popup->isVisible());

        // A drop-down window (type Popup) being active keeps it open.
        controller.openPopup(ExamAudioPopup);
        popup->show();
        QWidget dropDown(nullptr, Qt::Popup);
        dropDown.setGeometry(900, 400, 50, 50);
        dropDown.show();
        QApplication::setActiveWindow(&dropDown);
        QCoreApplication::sendEvent(popup, &deactivate);
        QCoreApplication::processEvents();
        // Makes sure the drop-down really is active; otherwise the next checks would test another
        // situation.
        QCOMPARE(QApplication::activeWindow(), &dropDown);
        QCOMPARE(controller.currentPopup(), ExamAudioPopup);
        QVERIFY(popup->isVisible());
        dropDown.hide();
    }
};

TESSARA_TEST_MAIN(ClinicPopupControllerTest)
#include "test_clinic_popup_controller.moc"
