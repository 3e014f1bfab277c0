// The capture page's keys over the real media tool bar, capture store and
// route guard, with the program clock held by the test.
#include "modules/capture/CaptureKeyboardController.h"

#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "modules/clinic/ClinicRouteGuard.h"

#include "support/ManualClock.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using tessara::test::ManualClock;

namespace {

// One workspace's parts with a focusable window for the keys.
struct Workspace
{
    // The capture page and a started session are set first, because the controller passes keys on
    // without them. The window must be shown and active before setFocus, or the button does not
    // become the application's focus widget. The result of the wait is kept in active rather than
    // checked here, since a constructor cannot fail a test.
    Workspace()
    {
        guard.setCurrentPage(ClinicCapturePage);
        CaptureLaunchContext context;
        store.startSession(context, QStringLiteral("session-1"));
        layout->addWidget(toolHost);
        layout->addWidget(button);
        window.show();
        QApplication::setActiveWindow(&window);
        active = QTest::qWaitForWindowActive(&window);
        button->setFocus();
        controller.install();
    }

    // Sends the event synchronously, so a test can read the spies as soon as this returns. Only
    // Space carries text, because a line edit inserts the event's text and not its key code;
    // without it the text field test would see an empty field.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false,
               QWidget* target = nullptr)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, key == Qt::Key_Space ? QStringLiteral(" ") : QString(),
                        repeat);
        QApplication::sendEvent(target ? target : focused(), &event);
    }
    void release(int key, bool repeat = false, QWidget* target = nullptr)
    {
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(target ? target : focused(), &event);
    }
    // Falls back to the button when no widget has the focus, for example where the platform did
    // not activate the window.
    QWidget* focused() { return QApplication::focusWidget() ? QApplication::focusWidget() : button; }
    // The hold is measured on the manual clock, so a 3000 ms hold needs no real waiting and the
    // limits can be tested to the millisecond.
    void holdSpace(qint64 ms)
    {
        press(Qt::Key_Space);
        clock.advanceMs(ms);
        release(Qt::Key_Space);
    }

    bool active = false;
    // Declaration order matters from here on: the clock exists before anything that may read it,
    // the store before the guard that points to it, and toolHost before the controller and spies.
    // Destruction runs in reverse, so the controller is gone before window deletes toolHost as its
    // child.
    ManualClock clock{QDateTime(QDate(2025, 6, 1), QTime(9, 0), Qt::UTC)};
    CaptureStore store;
    ClinicRouteGuard guard{&store};
    QWidget window;
    QVBoxLayout* layout = new QVBoxLayout(&window);
    ClinicMediaToolHost* toolHost = new ClinicMediaToolHost(&window);
    QPushButton* button = new QPushButton(QStringLiteral("focus"), &window);
    CaptureKeyboardController controller{&store, &guard, toolHost};
    QSignalSpy stills{toolHost, &ClinicMediaToolHost::captureImageRequested};
    QSignalSpy records{toolHost, &ClinicMediaToolHost::recordVideoRequested};
};

}  // namespace

class TestCaptureKeyboardController : public QObject
{
    Q_OBJECT
private slots:
    // The rows sit on both sides of each limit: up to 499 ms is a still, 500 to 2999 ms does
    // nothing, and 3000 ms starts a recording.
    void spaceHeldFor_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<int>("stills");
        QTest::addColumn<int>("records");
        QTest::newRow("499 ms tap") << 499 << 1 << 0;
        QTest::newRow("500 ms") << 500 << 0 << 0;
        QTest::newRow("2999 ms") << 2999 << 0 << 0;
        QTest::newRow("3000 ms") << 3000 << 0 << 1;
    }

    void spaceHeldFor()
    {
        QFETCH(int, ms);
        QFETCH(int, stills);
        QFETCH(int, records);
        Workspace ws;
        ws.holdSpace(ms);
        QCOMPARE(ws.stills.count(), stills);
        QCOMPARE(ws.records.count(), records);
        // The argument exists only if the signal was sent, so the row's count guards the access.
        // True asks for a start, false for a stop.
        if (records)
            QCOMPARE(ws.records.at(0).at(0).toBool(), true);
    }

    void secondLongHoldStopsTheRecording()
    {
        Workspace ws;
        ws.holdSpace(3000);
        QVERIFY(ws.toolHost->isRecording());
        ws.holdSpace(3500);
        QCOMPARE(ws.records.count(), 2);
        QCOMPARE(ws.records.at(1).at(0).toBool(), false);
        QVERIFY(!ws.toolHost->isRecording());
    }

    void autoRepeatGivesOneAction()
    {
        Workspace ws;
        ws.press(Qt::Key_Space);
        // Auto-repeat arrives as a release and press pair, both flagged as repeats. Ten pairs of
        // 30 ms plus the last 100 ms make a 400 ms hold, still a tap. Taking a repeated release
        // for the real one would give several stills.
        for (int i = 0; i < 10; ++i) {
            ws.clock.advanceMs(30);
            ws.release(Qt::Key_Space, true);
            ws.press(Qt::Key_Space, Qt::NoModifier, true);
        }
        ws.clock.advanceMs(100);
        ws.release(Qt::Key_Space);
        QCOMPARE(ws.stills.count(), 1);
        // Repeats through a long hold start one recording.
        ws.toolHost->setCapturePending(false);
        ws.press(Qt::Key_Space);
        // Forty steps of 100 ms make 4000 ms, well past the 3000 ms limit, so a hold restarted by
        // each repeat would never record.
        for (int i = 0; i < 40; ++i) {
            ws.clock.advanceMs(100);
            ws.release(Qt::Key_Space, true);
            ws.press(Qt::Key_Space, Qt::NoModifier, true);
        }
        ws.release(Qt::Key_Space);
        QCOMPARE(ws.records.count(), 1);
        QCOMPARE(ws.stills.count(), 1);
    }

    // With Shift held, a keyboard layout may report the 0 key as a closing parenthesis, so both
    // codes must take a still.
    void shiftZero_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("stills");
        QTest::newRow("0 with Shift") << int(Qt::Key_0) << true << 1;
        QTest::newRow(") with Shift") << int(Qt::Key_ParenRight) << true << 1;
        QTest::newRow("0 alone") << int(Qt::Key_0) << false << 0;
    }

    void shiftZero()
    {
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(int, stills);
        Workspace ws;
        ws.press(key, shift ? Qt::ShiftModifier : Qt::NoModifier);
        // The same key again as a repeat, with no release between, must not add a second still.
        ws.press(key, shift ? Qt::ShiftModifier : Qt::NoModifier, true);
        QCOMPARE(ws.stills.count(), stills);
    }

    void spaceReachesTextFields_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("line edit") << "line";
        QTest::newRow("spin box") << "spin";
        QTest::newRow("editable combo box") << "combo";
    }

    void spaceReachesTextFields()
    {
        QFETCH(QString, kind);
        Workspace ws;
        // Without an active window the focus check and the typed space would mean nothing, so the
        // test stops here.
        QVERIFY(ws.active);
        QWidget* field = nullptr;
        QLineEdit* line = nullptr;
        if (kind == QLatin1String("line")) {
            line = new QLineEdit(&ws.window);
            field = line;
        } else if (kind == QLatin1String("spin")) {
            field = new QSpinBox(&ws.window);
        } else {
            auto* combo = new QComboBox(&ws.window);
            combo->setEditable(true);
            line = combo->lineEdit();
            field = combo;
        }
        ws.layout->addWidget(field);
        field->show();
        field->setFocus();
        QCOMPARE(QApplication::focusWidget() == field || QApplication::focusWidget() == line, true);
        ws.holdSpace(100);
        QCOMPARE(ws.stills.count(), 0);
        // The spin box leaves line null: there only the absence of a still is checked, while the
        // other two must also have received the space.
        if (line)
            QCOMPARE(line->text(), QStringLiteral(" "));
    }

    void nonEditableComboBoxDoesNotBlock()
    {
        Workspace ws;
        auto* combo = new QComboBox(&ws.window);
        combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
        ws.layout->addWidget(combo);
        combo->setFocus();
        ws.holdSpace(100);
        QCOMPARE(ws.stills.count(), 1);
    }

    void modalDialogGetsTheKeys()
    {
        Workspace ws;
        QDialog dialog(&ws.window);
        dialog.setModal(true);
        auto* ok = new QPushButton(QStringLiteral("ok"), &dialog);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QVERIFY(QApplication::activeModalWidget() == &dialog);
        ok->setFocus();
        QCOMPARE(QApplication::focusWidget(), ok);
        // A push button clicks on the release of Space after its press, so one click proves that
        // both events got through to the dialog.
        QSignalSpy clicked(ok, &QPushButton::clicked);
        ws.holdSpace(100);
        QCOMPARE(ws.stills.count(), 0);
        QCOMPARE(clicked.count(), 1);
    }

    void otherPagesAndOpenCapturesPassKeys_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("exam page") << "exam";
        QTest::newRow("captured image open") << "image";
        QTest::newRow("no session") << "nosession";
    }

    void otherPagesAndOpenCapturesPassKeys()
    {
        QFETCH(QString, situation);
        Workspace ws;
        if (situation == QLatin1String("exam")) {
            ws.guard.setCurrentPage(ClinicExamPage);
        } else if (situation == QLatin1String("image")) {
            CaptureEntity capture;
            capture.setId(QStringLiteral("c1"));
            capture.setFilePath(QStringLiteral("clinic/capture/session-1/images/a.jpg"));
            ws.store.setCurrentCapture(capture);
            QVERIFY(ws.store.workspaceMode() != CaptureWorkspaceMode::Live);
        } else {
            ws.store.clearLaunchContext();
            QVERIFY(ws.store.sessionId().isEmpty());
        }
        QSignalSpy clicked(ws.button, &QPushButton::clicked);
        ws.holdSpace(100);
        ws.press(Qt::Key_0, Qt::ShiftModifier);
        QCOMPARE(ws.stills.count(), 0);
        // The single click comes from Space; Shift+0 does not click a button, so it is covered by
        // the still count alone.
        QCOMPARE(clicked.count(), 1);
    }
};

TESSARA_TEST_MAIN(TestCaptureKeyboardController)
#include "test_capture_keyboard_controller.moc"
