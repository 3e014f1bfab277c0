/*
 * Opens real CommonMessageBox dialogs with no user present and checks the answer each one returns,
 * the texts and icons it shows and its layout; the last tests check how CommonLineEdit flattens
 * pasted line breaks. Opening a box blocks until the box has ended, so a MessageBoxScript must
 * exist beforehand, with its replies queued. A reply is either a number to end the box with, or a
 * callback that inspects the open box and ends it. What the script recorded in boxes() is compared
 * after the call has returned.
 */
#include "app/CommonLineEdit.h"
#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
#include "support/MessageBoxScript.h"
#include "support/TestMain.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

using tessara::test::MessageBoxScript;

namespace {
// Table rows store these as int; the tests cast them back before run() picks the matching static
// call.
enum Operation { Information, Warning, Critical, Question, QuestionWithDetail, InformationLines };

// Opens one box and returns its answer once it has ended. Texts left empty fall back to the box's
// own captions, which is how the rows below come to expect "OK", "Yes", "No" and "Discard".
int run(Operation op, const QString& accept = {}, const QString& reject = {}, const QString& discard = {})
{
    switch (op) {
    case Information: return CommonMessageBox::information(nullptr, "Title", "Text", accept, 4);
    case Warning: return CommonMessageBox::warning(nullptr, "Title", "Text", accept, 4);
    case Critical: return CommonMessageBox::critical(nullptr, "Title", "Text", accept, 4);
    // 12 is 4 + 8, the bits the table below expects for Yes and No; the one-button calls above
    // pass 4 alone.
    case Question: return CommonMessageBox::question(nullptr, "Title", "Text", accept, reject, 12);
    // The box takes discard before reject, while run() takes reject before discard, so the two
    // change places here.
    case QuestionWithDetail: return CommonMessageBox::questionWithDetail(nullptr, "Title", "Text", accept, discard, reject);
    case InformationLines: return CommonMessageBox::informationLines(nullptr, "Title", "One", "Two", "Three", accept, 4);
    }
    // Reached for a value outside the enum. -1 equals none of the answers the tests expect (0, 4,
    // 8, 16), so such a row fails.
    return -1;
}

// Looks the button up by object name. The result is null if no child has that name, and the
// callers use it unchecked, so the names must match those the box sets.
QPushButton* button(CommonMessageBox* box, const char* name)
{
    return box->findChild<QPushButton*>(QString::fromLatin1(name));
}

QLabel* label(CommonMessageBox* box, const char* name)
{
    return box->findChild<QLabel*>(QString::fromLatin1(name));
}
}  // namespace

class TestMessageBox : public QObject
{
    Q_OBJECT
private slots:
    // The answer column serves twice: it is fed to the script and is also the value the call must
    // return. Escape rows use 0, which is no button's bit.
    void answersWithTheButtonBit_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("kind");

        QTest::newRow("information OK") << int(Information) << 4 << QStringList{"OK"} << 0;
        QTest::newRow("information Escape") << int(Information) << 0 << QStringList{"OK"} << 0;
        QTest::newRow("warning") << int(Warning) << 4 << QStringList{"OK"} << 1;
        QTest::newRow("critical") << int(Critical) << 4 << QStringList{"OK"} << 2;
        // The same question is ended with 8, 4 and 0; the button order stays the same whichever
        // answer is given.
        QTest::newRow("question No") << int(Question) << 8 << QStringList{"No", "Yes"} << 3;
        QTest::newRow("question Yes") << int(Question) << 4 << QStringList{"No", "Yes"} << 3;
        QTest::newRow("question Escape") << int(Question) << 0 << QStringList{"No", "Yes"} << 3;
        QTest::newRow("detail Discard") << int(QuestionWithDetail) << 16 << QStringList{"No", "Discard", "Yes"} << 3;
        QTest::newRow("detail No") << int(QuestionWithDetail) << 8 << QStringList{"No", "Discard", "Yes"} << 3;
    }
    void answersWithTheButtonBit()
    {
        QFETCH(int, operation);
        QFETCH(int, answer);
        QFETCH(QStringList, buttons);
        QFETCH(int, kind);

        MessageBoxScript script;
        script.answer(answer);
        QCOMPARE(run(Operation(operation)), answer);
        QVERIFY2(script.errors().isEmpty(), qPrintable(script.errors().join("; ")));
        // first() needs a non-empty list. A failed QCOMPARE leaves the test here, so the lines
        // below do not run without a recorded box.
        QCOMPARE(script.boxes().size(), 1);
        QCOMPARE(script.boxes().first().buttons, buttons);
        QCOMPARE(script.boxes().first().kind, kind);
        QCOMPARE(script.boxes().first().title, QStringLiteral("Title"));
        QCOMPARE(script.boxes().first().lines, QStringList{"Text"});
    }

    void callerTextsReplaceDefaults()
    {
        MessageBoxScript script;
        script.answer(16);
        // Accept is "Save", reject "Throw away" and discard "Keep editing". The boxes list reject,
        // discard, accept from left to right, hence the order expected below.
        QCOMPARE(run(QuestionWithDetail, "Save", "Throw away", "Keep editing"), 16);
        QCOMPARE(script.boxes().first().buttons, (QStringList{"Throw away", "Keep editing", "Save"}));
    }

    void kindSelectsTheIcon_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("icon");
        QTest::newRow("information") << 0 << ":/images/icon_msg_info.png";
        QTest::newRow("warning") << 1 << ":/images/icon_msg_warning.png";
        QTest::newRow("error") << 2 << ":/images/icon_msg_error.png";
        QTest::newRow("question") << 3 << ":/images/icon_msg_warning.png";
        // 7 is none of the four kinds above and must fall back to the warning icon, which
        // questions use too.
        QTest::newRow("unknown") << 7 << ":/images/icon_msg_warning.png";
    }
    void kindSelectsTheIcon()
    {
        QFETCH(int, kind);
        QFETCH(QString, icon);
        // The style sheet would hold the path even if no such image existed, so the image is
        // loaded once to prove that it does.
        QVERIFY(!QImage(icon).isNull());
        MessageBoxScript script;
        QString sheet;
        // The callback just reads and ends the box. A QCOMPARE failing in here would leave the
        // lambda before done() and the box would stay open, so the comparison waits until the call
        // has returned.
        script.leaveOpen([&sheet](CommonMessageBox* box) {
            sheet = label(box, "modeIconLabel")->styleSheet();
            box->done(4);
        });
        // Calls showMessage() directly because none of the named calls can pass an unknown kind
        // such as 7.
        CommonMessageBox::showMessage(nullptr, kind, "T", "", "x", "", "", "", 4, false, "", false);
        QCOMPARE(sheet, QStringLiteral("border-image: url(%1);").arg(icon));
    }

    void blankLinesAreHiddenOthersKeepTheirSpaces()
    {
        MessageBoxScript script;
        script.answer(4);
        // Three spaces count as blank and so does the empty third line, so one line is left, with
        // its two leading spaces untouched.
        CommonMessageBox::informationLines(nullptr, "T", "   ", "  indented", "", "", 4);
        QCOMPARE(script.boxes().first().lines, QStringList{"  indented"});
    }

    void returnAndEnterDoNothingEscapeEnds()
    {
        MessageBoxScript script;
        bool stillOpen = false;
        script.leaveOpen([&stillOpen](CommonMessageBox* box) {
            // A focused button and the box itself can each react to these keys, so both are sent
            // them. Key_Enter is the one on the keypad.
            for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus ? focus : box, Qt::Key(key));
                QTest::keyClick(box, Qt::Key(key));
            }
            // Must be read before Escape ends the box.
            stillOpen = box->isVisible();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        // Escape gives 0, not the 8 of the No button, so a caller can tell the two apart.
        QCOMPARE(run(Question), 0);
        QVERIFY(stillOpen);
    }

    void closeRequestEndsWithZero()
    {
        MessageBoxScript script;
        // A close request takes another route than the Escape key but must give the same 0.
        script.leaveOpen([](CommonMessageBox* box) { box->close(); });
        QCOMPARE(run(Question), 0);
    }

    void backToMainEndsEveryOpenBoxWith8()
    {
        MessageBoxScript script;
        int inner = -1;
        // The first callback runs while the outer box waits and blocks in turn on the inner one,
        // which takes the second callback. The event posted there ends both: inner returns 8 to
        // this lambda, then the outer call returns 8. Starting inner at -1 makes the test fail if
        // this callback does not run.
        script.leaveOpen([&inner](CommonMessageBox*) {
            // A second box opened while the first one waits.
            inner = CommonMessageBox::question(nullptr, "Inner", "Second question");
        });
        script.leaveOpen([](CommonMessageBox*) { EventManager::instance().postEvent("EVENT_BACKTO_MAIN"); });
        QCOMPARE(CommonMessageBox::question(nullptr, "Outer", "First question"), 8);
        QCOMPARE(inner, 8);
        QCOMPARE(script.boxes().size(), 2);
    }

    void boxesUnsubscribeWhenTheyEnd()
    {
        {
            MessageBoxScript script;
            script.answer(4);
            run(Information);
        }
        // No box is open: the event finds no listener left behind.
        QTest::ignoreMessage(QtInfoMsg, "没有监听器处理事件: EVENT_BACKTO_MAIN");
        EventManager::instance().postEvent("EVENT_BACKTO_MAIN");
        // Runs pending events before the test ends, because a message announced with
        // ignoreMessage() that has not come by then fails the test.
        QCoreApplication::processEvents();
    }

    // A lone button carries both corners. With three, the middle one must appear in neither list.
    void outerButtonsGetTheRoundedCorners_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QStringList>("leftRounded");
        QTest::addColumn<QStringList>("rightRounded");
        QTest::newRow("one button") << int(Information) << QStringList{"btnOk"} << QStringList{"btnOk"};
        QTest::newRow("two buttons") << int(Question) << QStringList{"btnCancel"} << QStringList{"btnOk"};
        QTest::newRow("three buttons") << int(QuestionWithDetail) << QStringList{"btnCancel"} << QStringList{"btnOk"};
    }
    void outerButtonsGetTheRoundedCorners()
    {
        QFETCH(int, operation);
        QFETCH(QStringList, leftRounded);
        QFETCH(QStringList, rightRounded);
        MessageBoxScript script;
        QStringList left, right;
        script.leaveOpen([&](CommonMessageBox* box) {
            // All three names are looked up even for a one-button box, so buttons that are not
            // offered must still exist as children, and without the rounded corners.
            for (const char* name : {"btnCancel", "btnMiddle", "btnOk"}) {
                const QString sheet = button(box, name)->styleSheet();
                if (sheet.contains("border-bottom-left-radius: 10px;"))
                    left << name;
                if (sheet.contains("border-bottom-right-radius: 10px;"))
                    right << name;
            }
            box->done(4);
        });
        run(Operation(operation));
        QCOMPARE(left, leftRounded);
        QCOMPARE(right, rightRounded);
    }

    void shortMessageKeepsTheMinimumSize()
    {
        MessageBoxScript script;
        QSize size;
        script.leaveOpen([&size](CommonMessageBox* box) {
            size = box->size();
            box->done(4);
        });
        run(Information);
        QCOMPARE(size.width(), 400);
        // The width is exact but the height is a lower bound, so a taller text line still passes.
        QVERIFY(size.height() >= 186);
    }

    void longButtonTextsWidenTheBox()
    {
        const QString accept = "Accept and continue with the import";
        const QString discard = "Discard every change made so far";
        const QString reject = "Return to the editor";
        MessageBoxScript script;
        QList<int> widths;
        int boxWidth = 0;
        int widestText = 0;
        script.leaveOpen([&](CommonMessageBox* box) {
            QFont font = button(box, "btnOk")->font();
            // Texts are measured in the button's own font family at 18 pixels; the limits below
            // depend on this size.
            font.setPixelSize(18);
            for (const char* name : {"btnCancel", "btnMiddle", "btnOk"}) {
                widths << button(box, name)->width();
                widestText = qMax(widestText, QFontMetrics(font).horizontalAdvance(button(box, name)->text()));
            }
            boxWidth = box->width();
            box->done(4);
        });
        run(QuestionWithDetail, accept, reject, discard);
        QVERIFY(boxWidth > 400);
        // Each button needs the widest text plus 64 pixels. With a widest text of 250 that is 314
        // per button and 3 * 314 = 942 for the box.
        QVERIFY(widths[0] >= widestText + 64);
        // Sharing a width among three can leave a remainder: 1000 pixels give 333, 333 and 334,
        // hence the tolerance of one pixel.
        QVERIFY(qAbs(widths[0] - widths[1]) <= 1 && qAbs(widths[1] - widths[2]) <= 1);
        QVERIFY(boxWidth >= 3 * (widestText + 64));
    }

    void veryLongTextIsCutToTheScreen()
    {
        QString longText;
        for (int i = 0; i < 400; ++i)
            longText += QStringLiteral("word%1 ").arg(i);
        const int screenLimit = int(0.8 * QGuiApplication::primaryScreen()->geometry().height());
        // Has to match the box's own limit exactly, as lastMax is compared for equality. A screen
        // 1000 high gives a limit of 800 and (800 - 100) / 2 = 350; one 200 high gives 160 and 30,
        // which is raised to 40.
        const int halfRoom = qMax(40, (screenLimit - 100) / 2);

        MessageBoxScript script;
        int height = 0, lastMax = 0, firstMax = 0;
        bool selectable = false;
        script.leaveOpen([&](CommonMessageBox* box) {
            height = box->height();
            lastMax = label(box, "detailLabel")->maximumHeight();
            firstMax = label(box, "descriptionLabel")->maximumHeight();
            selectable = label(box, "detailLabel")->textInteractionFlags() & Qt::TextSelectableByMouse;
            box->done(4);
        });
        CommonMessageBox::informationLines(nullptr, "T", "", "Short line", longText, "", 4);
        QVERIFY2(height <= screenLimit, qPrintable(QString::number(height)));
        QCOMPARE(lastMax, halfRoom);
        // QWIDGETSIZE_MAX is Qt's value for no limit: the cap falls on the label with the long
        // text and leaves this one alone.
        QCOMPARE(firstMax, QWIDGETSIZE_MAX);
        QVERIFY(selectable);
    }

    void unscriptedBoxEndsWithZero()
    {
        MessageBoxScript script;
        // Nothing is queued, yet the box ends with 0 and is counted as unexpected, so a forgotten
        // reply does not hang the run.
        QCOMPARE(run(Question), 0);
        QCOMPARE(script.unexpected(), 1);
    }

    void pasteShortcutFlattensTheClipboard()
    {
        CommonLineEdit edit;
        edit.setText("old text");
        edit.show();
        QGuiApplication::clipboard()->setText("alpha\r\nbeta\ngamma");
        // Nothing of "old text" may remain: the paste replaces the content, and the cursor ends up
        // behind it, so the x typed next lands after "gamma".
        QTest::keySequence(&edit, QKeySequence::Paste);
        QCOMPARE(edit.text(), QStringLiteral("alpha beta gamma"));
        QTest::keyClick(&edit, Qt::Key_X);
        QCOMPARE(edit.text(), QStringLiteral("alpha beta gammax"));
    }

    void flatteningReplacesEachBreakByOneSpace_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("text");
        QTest::newRow("crlf") << "a\r\nb" << "a b";
        QTest::newRow("cr") << "a\rb" << "a b";
        QTest::newRow("lf lf") << "a\n\nb" << "a  b";
        // Only CR followed by LF counts as a single break. In the reverse order they are two,
        // giving two spaces.
        QTest::newRow("lf cr") << "a\n\rb" << "a  b";
        QTest::newRow("none") << "plain" << "plain";
    }
    void flatteningReplacesEachBreakByOneSpace()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, text);
        QCOMPARE(CommonLineEdit::flattened(clipboard), text);
    }
};

TESSARA_TEST_MAIN(TestMessageBox)
#include "test_message_box.moc"
