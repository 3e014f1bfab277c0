// The birth date field: what it accepts key by key, how Backspace, the
// arrows, the mouse, focus, paste and composed input move and change the
// segments, and that only user edits announce themselves. "Today" is fixed
// at 15 June 2024 (a leap year) through the program clock.
#include "modules/patient/BirthDateEdit.h"

#include "support/ManualClock.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using tessara::test::ManualClock;

namespace {

// One key per character: digits of any script type themselves, 'B' is
// Backspace, 'D' Delete, '<' Left, '>' Right, 'a' a letter.
void typeKeys(BirthDateEdit* edit, const QString& keys)
{
    for (const QChar key : keys) {
        if (key == QLatin1Char('B')) {
            QTest::keyClick(edit, Qt::Key_Backspace);
        } else if (key == QLatin1Char('D')) {
            QTest::keyClick(edit, Qt::Key_Delete);
        } else if (key == QLatin1Char('<')) {
            QTest::keyClick(edit, Qt::Key_Left);
        } else if (key == QLatin1Char('>')) {
            QTest::keyClick(edit, Qt::Key_Right);
        } else {
            // ASCII digits get their own key code, '5' giving Qt::Key_5, and letters the code of
            // their capital. Any other character gets code 0, so the field can recognise a digit
            // of another script only by the text of the event.
            const int code = key.unicode() < 128 && key.isDigit() ? Qt::Key_0 + key.digitValue()
                                                                  : (key.unicode() < 128 ? int(key.toUpper().unicode()) : 0);
            QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(key));
            QApplication::sendEvent(edit, &press);
        }
    }
}

// Tells where a text position is drawn, to click there.
class ProbeEdit : public BirthDateEdit
{
public:
    using QLineEdit::cursorRect;
};

}  // namespace

// Each test builds its own field and drives it with real Qt events, then compares the text, the
// current segment and the number of dateEdited signals. That count matters as much as the text: a
// refused key must add nothing to it.
class TestBirthDateEdit : public QObject
{
    Q_OBJECT

    std::unique_ptr<ManualClock> m_clock;

private slots:
    // Qt Test calls this before every test function and again for every data row, so the clock is
    // already fixed when a test creates its field.
    void init() { m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2024, 6, 15), QTime(10, 0))); }
    void cleanup() { m_clock.reset(); }

    void keyTable_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        // The expected number of dateEdited signals: one for each key that changes something, none
        // for refused digits or arrows.
        QTest::addColumn<int>("edits");

        const QDate none;
        QTest::newRow("first digit 3 lies in the future") << none << "3" << "" << 0;
        QTest::newRow("first digit 0 lies before 1900") << none << "0" << "" << 0;
        // The 1 is taken because 19xx can still follow, then the 8 is refused: one edit.
        QTest::newRow("18 lies before 1900") << none << "18" << "1" << 1;
        QTest::newRow("19 is a prefix") << none << "19" << "19" << 2;
        // The dashes are never typed. A full segment moves the input on to the next one.
        QTest::newRow("whole date, digit by digit") << none << "19850714" << "1985-07-14" << 8;
        QTest::newRow("year after this one") << none << "2025" << "202" << 3;
        // The 5 completes the year and brings the dash. No month starts with 2, so the fifth key
        // is dropped and four edits remain.
        QTest::newRow("first month digit 2") << none << "19852" << "1985-" << 4;
        QTest::newRow("February as 0 then 2") << none << "198502" << "1985-02-" << 6;
        QTest::newRow("month 00") << none << "198500" << "1985-0" << 5;
        QTest::newRow("month 13") << none << "198513" << "1985-1" << 5;
        QTest::newRow("29 February of a leap year") << none << "20000229" << "2000-02-29" << 8;
        // The 2 of the day is kept and only the 9 is refused, as 2001 has no 29 February.
        QTest::newRow("29 February otherwise") << none << "20010229" << "2001-02-2" << 7;
        QTest::newRow("day digit 3 in February") << none << "2001023" << "2001-02-" << 6;
        QTest::newRow("31 in a 30-day month") << none << "19850431" << "1985-04-3" << 7;
        QTest::newRow("today") << none << "20240615" << "2024-06-15" << 8;
        QTest::newRow("tomorrow") << none << "20240616" << "2024-06-1" << 7;
        QTest::newRow("letters are ignored") << none << "19a8" << "198" << 3;
        QTest::newRow("digits of another script") << none << QString::fromUtf8("١٩٨٥") << "1985-" << 4;
        QTest::newRow("Backspace on an empty field still edits") << none << "B" << "" << 1;
        // Six digits leave the day empty and current. Backspace then removes the 7 of the month in
        // the same key press, which makes the seventh edit.
        QTest::newRow("Backspace with an empty day goes to the month") << none << "198507B" << "1985-0" << 7;
        QTest::newRow("Delete acts like Backspace") << none << "19850714D" << "1985-07-1" << 9;
        // setDate leaves the year selected, but Backspace takes away only its last digit instead
        // of the whole segment.
        QTest::newRow("Backspace in the year keeps later segments")
            << QDate(1985, 7, 14) << "B" << "198-07-14" << 1;
        // The 3 is refused as a new year but still switches replacing off. Otherwise the 1 would
        // replace 1985 and show "1-07-14".
        QTest::newRow("refused digit ends replace mode")
            << QDate(1985, 7, 14) << "31" << "1985-07-14" << 0;
        // The first 2 replaces the old year. Once 2001 is complete, day 29 no longer exists in
        // February and is removed, while the month stays.
        QTest::newRow("new year without that day clears it")
            << QDate(2000, 2, 29) << "2001" << "2001-02-" << 4;
        // Five digits give "1985-1", Left goes back to the year without an edit, and four more
        // digits replace it: nine edits. The unfinished month does not survive the new year.
        QTest::newRow("new year clears a one-digit month") << none << "19851<1990" << "1990-" << 9;
        QTest::newRow("Right then a day digit") << QDate(1985, 7, 14) << ">>2" << "1985-07-2" << 1;
        // The month is replaced by a single 1 and the day stays behind it, so a segment can be
        // incomplete in the middle of the text.
        QTest::newRow("Left from the day to the month") << QDate(1985, 7, 14) << ">><1" << "1985-1-14" << 1;
        // Two Backspaces cut the year to 19 and count as two edits. Right and 5 then change
        // neither the text nor the count.
        QTest::newRow("digits after 1985-07-14 while the year is cut")
            << QDate(1985, 7, 14) << "BB>5" << "19-07-14" << 2;
    }

    void keyTable()
    {
        QFETCH(QDate, start);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(int, edits);

        BirthDateEdit edit;
        // The rows that start from "none" hold an invalid date and type into a field that was
        // never set.
        if (start.isValid())
            edit.setDate(start);
        // Attached after setDate, so the spies record nothing but the effect of the typed keys.
        QSignalSpy edited(&edit, &BirthDateEdit::dateEdited);
        QSignalSpy textChanged(&edit, &QLineEdit::textChanged);
        typeKeys(&edit, keys);
        QCOMPARE(edit.text(), shown);
        QCOMPARE(edited.count(), edits);
        // Every re-render happens with the widget's own signals blocked.
        QCOMPARE(textChanged.count(), 0);
    }

    void typedSegmentIsSelected()
    {
        BirthDateEdit edit;
        typeKeys(&edit, "1985");
        QCOMPARE(edit.currentSegment(), int(BirthDateEdit::MonthSegment));
        // Position 5 is right behind "1985-", where the first month digit will go.
        QCOMPARE(edit.cursorPosition(), 5);
        typeKeys(&edit, "07");
        QCOMPARE(edit.currentSegment(), int(BirthDateEdit::DaySegment));
        typeKeys(&edit, "1");
        QCOMPARE(edit.selectedText(), QString("1"));

        // The field still holds a half-typed day here. setDate returns it to the year in replace
        // mode, so the next digits start a new year.
        edit.setDate(QDate(2000, 2, 29));
        typeKeys(&edit, "2001");
        QCOMPARE(edit.currentSegment(), int(BirthDateEdit::MonthSegment));
        // The month that was kept is selected, so the next digit would replace it rather than be
        // added to it.
        QCOMPARE(edit.selectedText(), QString("02"));
    }

    void dateIsOnlyReadWhenComplete_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QDate>("date");
        QTest::newRow("complete") << "19850714" << QDate(1985, 7, 14);
        QTest::newRow("without day") << "198507" << QDate();
        // A single 1 is not read as the first of July: the day needs both digits.
        QTest::newRow("one day digit") << "1985071" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }

    void dateIsOnlyReadWhenComplete()
    {
        QFETCH(QString, keys);
        QFETCH(QDate, date);
        BirthDateEdit edit;
        typeKeys(&edit, keys);
        QCOMPARE(edit.date(), date);
    }

    void setDateKeepsTheRange_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("shown");
        QTest::newRow("inside") << QDate(1985, 7, 14) << "1985-07-14";
        QTest::newRow("first day") << QDate(1900, 1, 1) << "1900-01-01";
        QTest::newRow("today") << QDate(2024, 6, 15) << "2024-06-15";
        // A date out of range empties the field instead of being moved to the nearest allowed day.
        QTest::newRow("tomorrow") << QDate(2024, 6, 16) << "";
        QTest::newRow("before 1900") << QDate(1899, 12, 31) << "";
        QTest::newRow("invalid") << QDate() << "";
    }

    void setDateKeepsTheRange()
    {
        QFETCH(QDate, date);
        QFETCH(QString, shown);
        BirthDateEdit edit;
        // Starts from a valid date, so a row that expects empty text proves that the old date was
        // cleared.
        edit.setDate(QDate(1970, 1, 1));
        QSignalSpy edited(&edit, &BirthDateEdit::dateEdited);
        edit.setDate(date);
        QCOMPARE(edit.text(), shown);
        // Holds for the refused dates too: even an empty field is left on the year and ready to
        // replace.
        QCOMPARE(edit.currentSegment(), int(BirthDateEdit::YearSegment));
        QVERIFY(edit.replaceOnInput());
        edit.clearDate();
        QCOMPARE(edit.text(), QString());
        QCOMPARE(edited.count(), 0);
    }

    void pasteTakesOnlyAWholeDateInRange_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("edits");
        QTest::newRow("blanks around a date") << "  1985-07-14 \n" << "1985-07-14" << 1;
        QTest::newRow("nine characters") << "1985-7-14" << "2000-01-02" << 0;
        QTest::newRow("future") << "2024-06-16" << "2000-01-02" << 0;
        QTest::newRow("before 1900") << "1899-12-31" << "2000-01-02" << 0;
        // Has the right shape and length, but 2001 is not a leap year, so the calendar rules it
        // out.
        QTest::newRow("not a date") << "2001-02-29" << "2000-01-02" << 0;
    }

    void pasteTakesOnlyAWholeDateInRange()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, shown);
        QFETCH(int, edits);
        QGuiApplication::clipboard()->setText(clipboard);
        BirthDateEdit edit;
        // The old date makes a refused paste visible: it must stay exactly as it was.
        edit.setDate(QDate(2000, 1, 2));
        QSignalSpy edited(&edit, &BirthDateEdit::dateEdited);
        QTest::keySequence(&edit, QKeySequence::Paste);
        QCOMPARE(edit.text(), shown);
        QCOMPARE(edited.count(), edits);
        // After an accepted paste the year is selected, so typing starts again from the front.
        if (edits)
            QCOMPARE(edit.selectedText(), QString("1985"));
    }

    void otherKeysPassOn()
    {
        BirthDateEdit edit;
        edit.setDate(QDate(1985, 7, 14));
        for (int key : {int(Qt::Key_Home), int(Qt::Key_End), int(Qt::Key_Up), int(Qt::Key_A)}) {
            // A key event starts out accepted. Finding it not accepted afterwards shows that the
            // field passed it on, which lets a parent such as a dialog handle it.
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_A ? QStringLiteral("a") : QString());
            QApplication::sendEvent(&edit, &press);
            QVERIFY2(!press.isAccepted(), qPrintable(QString::number(key)));
        }
        QCOMPARE(edit.text(), QString("1985-07-14"));
    }

    void focusSelectsTheYear()
    {
        BirthDateEdit edit;
        edit.setDate(QDate(1985, 7, 14));
        // Moves to the day first, since a fresh date already has the year selected and the focus
        // event would then prove nothing.
        typeKeys(&edit, ">>");
        QCOMPARE(edit.currentSegment(), int(BirthDateEdit::DaySegment));
        QSignalSpy edited(&edit, &BirthDateEdit::dateEdited);
        // Sent directly, so the test does not depend on the window system giving focus to a
        // window.
        QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(&edit, &focus);
        QCOMPARE(edit.currentSegment(), int(BirthDateEdit::YearSegment));
        QCOMPARE(edit.selectedText(), QString("1985"));
        QCOMPARE(edited.count(), 0);
    }

    void mouseChoosesTheSegment_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("segment");
        QTest::addColumn<QString>("selected");
        // In "1985-07-14" the year starts at 0, the month at 5 and the day at 8. The chosen
        // positions lie inside the segments, away from the dashes.
        QTest::newRow("in the year") << 2 << int(BirthDateEdit::YearSegment) << "1985";
        QTest::newRow("in the month") << 6 << int(BirthDateEdit::MonthSegment) << "07";
        QTest::newRow("in the day") << 9 << int(BirthDateEdit::DaySegment) << "14";
    }

    void mouseChoosesTheSegment()
    {
        QFETCH(int, position);
        QFETCH(int, segment);
        QFETCH(QString, selected);
        ProbeEdit edit;
        edit.resize(200, 30);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        edit.setDate(QDate(1985, 7, 14));
        // Moves the cursor only to learn which pixel belongs to this position, as that depends on
        // font and margins. The mouse press below has to choose the segment.
        edit.setCursorPosition(position);
        const QPoint at = edit.cursorRect().center();
        QSignalSpy edited(&edit, &BirthDateEdit::dateEdited);
        QTest::mousePress(&edit, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(edit.currentSegment(), segment);
        QCOMPARE(edit.selectedText(), selected);
        QVERIFY(edit.replaceOnInput());
        QTest::mouseRelease(&edit, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(edited.count(), 0);
    }

    void composedInputTakesItsDigits()
    {
        BirthDateEdit edit;
        QSignalSpy edited(&edit, &BirthDateEdit::dateEdited);
        QInputMethodEvent commit;
        // Mixes full-width digits, a letter and an ASCII 0. The x is skipped and the five digits
        // give "1985-0", with a single dateEdited for the whole commit.
        commit.setCommitString(QString::fromUtf8("１９x８５0"));
        QApplication::sendEvent(&edit, &commit);
        QCOMPARE(edit.text(), QString("1985-0"));
        QCOMPARE(edited.count(), 1);

        QInputMethodEvent refused;
        // The month already holds 0, so another 0 would make month 00 and is refused, and x is no
        // digit. A commit that changes nothing sends no signal.
        refused.setCommitString(QStringLiteral("0x"));
        QApplication::sendEvent(&edit, &refused);
        QCOMPARE(edit.text(), QString("1985-0"));
        QCOMPARE(edited.count(), 1);
    }

    void appearance()
    {
        BirthDateEdit edit;
        QCOMPARE(edit.placeholderText(), QString("YYYY-MM-DD"));
        // Exactly the length of YYYY-MM-DD.
        QCOMPARE(edit.maxLength(), 10);
        QCOMPARE(edit.palette().color(QPalette::Disabled, QPalette::PlaceholderText), QColor(170, 170, 170));
        QVERIFY(!edit.testAttribute(Qt::WA_InputMethodEnabled));
        QCOMPARE(edit.contextMenuPolicy(), Qt::NoContextMenu);
        QVERIFY(!edit.acceptDrops());
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so its generated moc code has to be included
// here, after the class definition.
TESSARA_TEST_MAIN(TestBirthDateEdit)
#include "test_birth_date_edit.moc"
