/*
 * Exercises the CommonWidget template through a small dialog with a label, a line edit and a
 * default button, and then checks ApplicationSetupView as a finished window. Key and mouse events
 * go to live widgets, and the outcome is read from signals, visibility, window flags and the
 * agent's window style. Window moves are counted by a starter function that is installed globally
 * rather than per widget, so it is reset after each test.
 */
#include "app/ApplicationSetupView.h"
#include "app/CommonWidget.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {
// The child pointers are public so that tests can aim events at one widget. Qt's parent ownership
// deletes the children together with the dialog.
class Dialog : public CommonWidget<QDialog>
{
public:
    Dialog()
    {
        auto* layout = new QVBoxLayout(this);
        label = new QLabel("Drag me", this);
        edit = new QLineEdit(this);
        ok = new QPushButton("OK", this);
        // A plain QDialog clicks its default button on Return or Enter, which here would accept
        // the dialog. This gives the key test an effect that the template has to prevent.
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        layout->addWidget(label);
        layout->addWidget(edit);
        layout->addWidget(ok);
        resize(300, 200);
    }
    QLabel* label;
    QLineEdit* edit;
    QPushButton* ok;
};
}  // namespace

class TestCommonWidget : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and each data row. The move test installs a
    // lambda that refers to one of its local counters, so the lambda must not stay installed after
    // that test returns.
    void cleanup() { commonwidget_detail::setSystemMoveStarter({}); }

    void returnAndEnterDoNotEndADialog_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }
    void returnAndEnterDoNotEndADialog()
    {
        QFETCH(int, key);
        Dialog dialog;
        QSignalSpy finished(&dialog, &QDialog::finished);
        QSignalSpy clicked(dialog.ok, &QPushButton::clicked);
        // open() shows the dialog and returns at once, whereas exec() would block here and no key
        // could be sent.
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.edit->setFocus();
        QTest::keyClick(dialog.edit, Qt::Key(key));
        // The key also goes straight to the dialog, so the result does not depend on how the line
        // edit treats it.
        QTest::keyClick(&dialog, Qt::Key(key));
        // Handles anything still queued, so that a delayed click or finish would be seen by the
        // checks below.
        QCoreApplication::processEvents();
        QVERIFY(dialog.isVisible());
        QCOMPARE(finished.count(), 0);
        QCOMPARE(clicked.count(), 0);
    }

    void escapeRejectsADialog()
    {
        Dialog dialog;
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.edit->setFocus();
        QTest::keyClick(dialog.edit, Qt::Key_Escape);
        QCOMPARE(finished.count(), 1);
        // The signal carries the dialog's result code, and 0 is QDialog::Rejected.
        QCOMPARE(finished.first().first().toInt(), 0);
        QVERIFY(!dialog.isVisible());
    }

    void returnStillReachesAPlainWidget()
    {
        // The override counts the event on arrival and then passes it to the template. If Return
        // were filtered out for plain widgets before this handler, the count would stay 0.
        struct Window : CommonWidget<QWidget>
        {
            int keys = 0;
            void keyPressEvent(QKeyEvent* event) override
            {
                ++keys;
                CommonWidget<QWidget>::keyPressEvent(event);
            }
        } window;
        window.show();
        QTest::keyClick(&window, Qt::Key_Return);
        QCOMPARE(window.keys, 1);
    }

    void closeBlockedKeepsTheWindowOpen()
    {
        Dialog dialog;
        dialog.show();
        dialog.setCloseBlocked(true);
        // close() returns false when the close event was ignored, so the refusal shows in the
        // return value as well as in the visibility.
        QVERIFY(!dialog.close());
        QVERIFY(dialog.isVisible());
        dialog.setCloseBlocked(false);
        QVERIFY(dialog.close());
        QVERIFY(!dialog.isVisible());
    }

    // Compared with the first row, each later row changes a single condition: the pressed widget,
    // the mouse button, the movable flag or the window state. Enums travel as int and are cast
    // back in the test.
    void pressStartsAMoveOnlyWhereAllowed_data()
    {
        QTest::addColumn<bool>("movable");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("moves");
        QTest::newRow("label, left") << true << "label" << int(Qt::LeftButton) << int(Qt::WindowNoState) << true;
        QTest::newRow("window, left") << true << "window" << int(Qt::LeftButton) << int(Qt::WindowNoState) << true;
        QTest::newRow("button, left") << true << "button" << int(Qt::LeftButton) << int(Qt::WindowNoState) << false;
        QTest::newRow("label, right") << true << "label" << int(Qt::RightButton) << int(Qt::WindowNoState) << false;
        QTest::newRow("not movable") << false << "label" << int(Qt::LeftButton) << int(Qt::WindowNoState) << false;
        QTest::newRow("maximized") << true << "label" << int(Qt::LeftButton) << int(Qt::WindowMaximized) << false;
        QTest::newRow("full screen") << true << "label" << int(Qt::LeftButton) << int(Qt::WindowFullScreen) << false;
    }
    void pressStartsAMoveOnlyWhereAllowed()
    {
        QFETCH(bool, movable);
        QFETCH(QString, target);
        QFETCH(int, button);
        QFETCH(int, state);
        QFETCH(bool, moves);

        int moveRequests = 0;
        // Takes the place of a real system move, so the test only counts requests. Returning true
        // reports that the move has started.
        commonwidget_detail::setSystemMoveStarter([&moveRequests](QWindow*) {
            ++moveRequests;
            return true;
        });
        Dialog dialog;
        dialog.setMovable(movable);
        // Set before show(), so the window already has this state when it is exposed and pressed.
        dialog.setWindowState(Qt::WindowStates(state));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QWidget* widget = target == "label" ? static_cast<QWidget*>(dialog.label)
            : target == "button"            ? static_cast<QWidget*>(dialog.ok)
                                            : static_cast<QWidget*>(&dialog);
        // The centre of the dialog is where its children lie, so the window row presses close to
        // the corner instead.
        const QPoint spot = target == "window" ? QPoint(2, 2) : widget->rect().center();
        QTest::mousePress(widget, Qt::MouseButton(button), {}, spot);
        QTest::mouseRelease(widget, Qt::MouseButton(button), {}, spot);
        QCOMPARE(moveRequests, moves ? 1 : 0);
    }

    void loadStyleSheetReadsUtf8AndClearsOnAMissingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("style.qss");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The style comment holds non-ASCII characters, so decoding the file as anything but UTF-8
        // would alter the text and fail the comparison.
        const QString sheet = QStringLiteral("/* 样式 */ QLabel { color: red; }");
        file.write(sheet.toUtf8());
        file.close();

        Dialog dialog;
        dialog.loadStyleSheet(path);
        QCOMPARE(dialog.styleSheet(), sheet);
        // A sheet is already set at this point, so the empty result shows that a missing file
        // clears it instead of leaving the old one.
        dialog.loadStyleSheet(dir.filePath("missing.qss"));
        QCOMPARE(dialog.styleSheet(), QString());
    }

    void frameOperationsReachTheAgent()
    {
        Dialog dialog;
        auto* agent = dialog.roundedWindowAgent();
        QVERIFY(agent);
        // The template attaches with the style record's defaults.
        QCOMPARE(agent->windowStyle(), RoundedWindowStyle());
        QVERIFY(!(dialog.windowFlags() & Qt::FramelessWindowHint));

        // The first three values differ from one another, so arguments stored in the wrong fields
        // would show up below.
        dialog.setRoundedFrame(2, 8, 3, true);
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(agent->windowStyle().cornerStyle, 2);
        QCOMPARE(agent->windowStyle().cornerRadius, 8);
        QCOMPARE(agent->windowStyle().roundedCorners, 3);

        dialog.enableShadow(QColor(10, 20, 30, 40));
        QCOMPARE(agent->windowStyle().shadowMode, 1);
        QCOMPARE(agent->windowStyle().shadowSize, 30);
        QCOMPARE(agent->windowStyle().shadowColor, QColor(10, 20, 30, 40));

        dialog.setToolWindow();
        // Window types are not independent bits: Qt::Tool includes the bits of Qt::Popup and
        // Qt::Dialog. The type therefore has to be masked out and compared as a whole, while the
        // frameless hint is a separate flag that must survive the change.
        QCOMPARE(Qt::WindowType(int(dialog.windowFlags() & Qt::WindowType_Mask)), Qt::Tool);
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    }

    void childWidgetGetsNoAgent()
    {
        QWidget parent;
        // Has to be registered before the constructor that logs the warning. Qt Test also fails
        // the test if the expected message never arrives.
        QTest::ignoreMessage(QtWarningMsg, "RoundedWindowAgent: Widget must be a top-level window");
        CommonWidget<QWidget> child(&parent);
        QVERIFY(!child.roundedWindowAgent());
        // Forwarding operations do nothing without an agent.
        child.setRoundedFrame(1, 5, 15, false);
        child.enableShadow(Qt::black);
    }

    void setupViewIsARoundedFramelessCard()
    {
        ApplicationSetupView view;
        QCOMPARE(view.objectName(), QStringLiteral("ApplicationSetupView"));
        QCOMPARE(view.size(), QSize(795, 440));
        QVERIFY(view.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(view.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(view.windowTitle(), QStringLiteral("Tessara"));
        const RoundedWindowStyle style = view.roundedWindowAgent()->windowStyle();
        QCOMPARE(style.cornerStyle, 1);
        QCOMPARE(style.cornerRadius, 10);
        QCOMPARE(style.roundedCorners, 15);
        QCOMPARE(style.shadowSize, 30);
        QCOMPARE(style.shadowColor, QColor(0, 0, 0, 100));
        QVERIFY(!view.isMovable());
        QVERIFY(!view.isCloseBlocked());

        auto* logo = view.findChild<QWidget*>("verticalWidget");
        QVERIFY(logo);
        QCOMPARE(logo->geometry(), QRect(110, 160, 591, 131));
        QCOMPARE(logo->parentWidget()->objectName(), QStringLiteral("rootView"));
        QVERIFY(!QImage(":/images/icon_setup_logo.png").isNull());
        // The high-density image is exactly twice the logo widget's size: 2 x 591 = 1182 and 2 x
        // 131 = 262.
        QCOMPARE(QImage(":/images/icon_setup_logo@2x.png").size(), QSize(1182, 262));
    }

    void setupViewSignalsOnceAfterThreeSeconds()
    {
        QElapsedTimer clock;
        clock.start();
        ApplicationSetupView view;  // never shown: the signal does not wait for it
        QSignalSpy initialized(&view, &ApplicationSetupView::signalInitialized);
        QVERIFY(initialized.wait(5000));
        const qint64 elapsed = clock.elapsed();
        // The lower bound leaves 10 ms for timer inaccuracy, and the upper one allows almost a
        // second of delay on a busy machine.
        QVERIFY2(elapsed >= 2990 && elapsed < 4000, qPrintable(QString::number(elapsed)));
        // Keeps the event loop running a little longer, so that a second emission shortly after
        // the first would be counted.
        QTest::qWait(300);
        QCOMPARE(initialized.count(), 1);
    }
};

TESSARA_TEST_MAIN(TestCommonWidget)
#include "test_common_widget.moc"
