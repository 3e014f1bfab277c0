// The text and favourite conclusion panels as real widgets.
#include "app/EditConflictDialog.h"
#include "app/EventManager.h"
#include "exam_views/ExamDescription.h"
#include "exam_views/ExamFavoriteDescription.h"

#include "support/ModalWatch.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace {

// The type becomes the entry in the picker and the description the text it puts into the editor.
TemplateEntity makeTemplate(const QString& type, const QString& description)
{
    TemplateEntity entry;
    entry.setType(type);
    entry.setDescription(description);
    return entry;
}

// Shows the panel and types at the end of its editor, which keeps the focus.
void typeAtTheEnd(ExamDescription& panel, const QString& text)
{
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.activateWindow();
    // The window is activated first, since a widget gets the keyboard focus only in the active
    // window.
    panel.editor()->setFocus();
    QTRY_VERIFY(panel.editor()->hasFocus());
    // Filling the editor does not put the cursor at the end, so without this move the typed text
    // could land in front of the stored one.
    panel.editor()->moveCursor(QTextCursor::End);
    // Line breaks are sent as the Return key and not as characters. "\nA" splits into an empty
    // string and "A": nothing is typed for the first, then Return, then "A", which turns "old"
    // into "old\nA".
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(panel.editor(), Qt::Key_Return);
        QTest::keyClicks(panel.editor(), lines.at(i));
    }
}

}  // namespace

using tessara::test::whenModal;

// Most tests follow one pattern: fill the panel, type, let a different stored text arrive, then
// close the panel and look at what descriptionCommitted carried. whenModal is armed before the
// close, because the question runs its own event loop and the test can only answer from inside it.
// The second argument of setText names the exam; without it the target keeps its default.
class TestExamDescription : public QObject
{
    Q_OBJECT

private slots:
    void hideCommitsOnlyAfterAnEdit();
    void setTextWhileFocusedKeepsTheTypedText_data();
    void setTextWhileFocusedKeepsTheTypedText();
    void openPanelKeepsUnsavedTypingWhateverHasTheFocus_data();
    void openPanelKeepsUnsavedTypingWhateverHasTheFocus();
    void hiddenPanelOrAnotherTargetTakesTheStoredText();
    void storedTextBackToTheStartAsksNothing();
    void questionComesAfterTheHide();
    void unansweredQuestionKeepsBothTexts();
    void closeRequestOnTheQuestionDecidesNothing_data();
    void closeRequestOnTheQuestionDecidesNothing();
    void closedWithTheWorkspaceKeepsBothWithoutAsking_data();
    void closedWithTheWorkspaceKeepsBothWithoutAsking();
    void closingWithItsWindowKeepsBothTexts();
    void setTextWhileFocusedWithTheSameTextCommitsNothing();
    void pickedTemplateCommitsAtOnce();
    void templatesAreListedByType();
    void readOnlyPanel();
    void addButtonEmitsTheUntrimmedText();
    void refusedCommitIsCommittedAgainOnTheNextHide();
    void favouritePanelCommitsOnEveryHide();
    // Several tests arm a watch that must not fire. It is dropped here so that it cannot act on a
    // dialog of the next test.
    void cleanup() { tessara::test::dropModalWatches(); }
};

void TestExamDescription::hideCommitsOnlyAfterAnEdit()
{
    ExamDescription panel;
    panel.setText(QStringLiteral("stored"));
    QSignalSpy commits(&panel, &ExamDescription::descriptionCommitted);
    panel.show();
    panel.hide();
    QCOMPARE(commits.size(), 0);

    panel.show();
    // Replacing the text from code counts as an edit just like typing. After the commit the new
    // text is the one compared against, so showing and hiding again commits nothing.
    panel.editor()->setPlainText(QStringLiteral("stored\nand more"));
    panel.hide();
    QCOMPARE(commits.size(), 1);
    QCOMPARE(commits.first().first().toString(), QStringLiteral("stored\nand more"));
    panel.show();
    panel.hide();
    QCOMPARE(commits.size(), 1);
}

// A text stored elsewhere (another workstation's save reaching the cache)
// while the examiner types: the editor keeps the typing, and the close shows
// both texts and commits what the examiner chooses.
void TestExamDescription::setTextWhileFocusedKeepsTheTypedText_data()
{
    // The choice is the object name of the radio button to click. An empty list of commits means
    // that nothing is emitted: taking the stored text needs no save, but the editor and
    // committedText must still move to it.
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QStringList>("commits");
    QTest::addColumn<QString>("committed");
    QTest::newRow("keep mine") << "keepMine" << QStringList{"old\nA"} << "old\nA";
    QTest::newRow("take theirs") << "takeTheirs" << QStringList{} << "old\nB from the store";
    QTest::newRow("keep both") << "keepBoth" << QStringList{"old\nB from the store\nold\nA"}
                               << "old\nB from the store\nold\nA";
}

void TestExamDescription::setTextWhileFocusedKeepsTheTypedText()
{
    QFETCH(QString, choice);
    QFETCH(QStringList, commits);
    QFETCH(QString, committed);
    ExamDescription panel;
    panel.setText(QStringLiteral("old"));
    typeAtTheEnd(panel, QStringLiteral("\nA"));
    const QString typed = panel.editor()->toPlainText();
    QCOMPARE(typed, QStringLiteral("old\nA"));
    QSignalSpy spy(&panel, &ExamDescription::descriptionCommitted);
    // Arrives while "old\nA" is unsaved. The editor keeps the typing, and committedText stays
    // "old" until the question is answered, so the panel still knows which text the typing started
    // from.
    panel.setText(QStringLiteral("old\nB from the store"));
    QCOMPARE(panel.editor()->toPlainText(), typed);
    QCOMPARE(panel.committedText(), QStringLiteral("old"));

    QStringList shown;
    // Has to be armed before hide(), since the question opens later from the event loop. The
    // captured choice is copied, while shown is filled by reference and outlives the dialog.
    whenModal<EditConflictDialog>([&shown, choice](EditConflictDialog* dialog) {
        for (QLabel* label : dialog->findChildren<QLabel*>(QStringLiteral("valueLabel")))
            shown << label->property("side").toString() + QLatin1Char(':') + label->text();
        // Nothing is preselected: Save stays disabled until one of the choices has been clicked.
        QVERIFY(!dialog->saveButton()->isEnabled());
        dialog->findChild<QRadioButton*>(choice)->click();
        dialog->saveButton()->click();
    });
    panel.hide();
    // Polled because hide() returns before the question is asked. The stored text is listed before
    // the typed one, the same order in which "keep both" joins them.
    QTRY_COMPARE(shown, (QStringList{QStringLiteral("theirs:old\nB from the store"), QStringLiteral("mine:old\nA")}));
    QTRY_COMPARE(panel.committedText(), committed);
    // Gathers the first argument of each commit, the text, to compare the whole sequence at once.
    // The commit also carries the exam as a second argument, which other tests check.
    QStringList emitted;
    for (const QList<QVariant>& commit : std::as_const(spy))
        emitted << commit.first().toString();
    QCOMPARE(emitted, commits);
    QCOMPARE(panel.committedText(), committed);
    QCOMPARE(panel.editor()->toPlainText(), committed);
    // Asked once: the next close has nothing to ask or commit.
    panel.show();
    panel.hide();
    QCOMPARE(spy.size(), commits.size());
}

// Nothing left to ask: the stored text came back to the one the typing
// started from, or the examiner typed the stored text.
void TestExamDescription::storedTextBackToTheStartAsksNothing()
{
    ExamDescription panel;
    panel.setText(QStringLiteral("old"));
    typeAtTheEnd(panel, QStringLiteral(" more"));
    // The stored text goes from "old" to "changed" and back to "old", the text the typing began
    // with. No conflict is left, so the typed "old more" is committed like a plain edit.
    panel.setText(QStringLiteral("changed"));
    panel.setText(QStringLiteral("old"));
    QSignalSpy commits(&panel, &ExamDescription::descriptionCommitted);
    // Fails the test if a question appears, naming it by its window title.
    whenModal<EditConflictDialog>([](EditConflictDialog* dialog) { QFAIL(qPrintable(dialog->windowTitle())); });
    panel.hide();
    // Checked without polling: when there is nothing to ask, the commit happens inside hide().
    QCOMPARE(commits.size(), 1);
    QCOMPARE(commits.first().first().toString(), QStringLiteral("old more"));
}

// The question ends unanswered (the return home after idle time): nobody
// decided, and neither text is lost.
void TestExamDescription::unansweredQuestionKeepsBothTexts()
{
    ExamDescription panel;
    panel.setText(QStringLiteral("old"));
    typeAtTheEnd(panel, QStringLiteral(" mine"));
    panel.setText(QStringLiteral("theirs"));
    QSignalSpy commits(&panel, &ExamDescription::descriptionCommitted);
    whenModal<EditConflictDialog>(
        [](EditConflictDialog*) { EventManager::instance().postEvent(QStringLiteral("EVENT_BACKTO_MAIN")); });
    panel.hide();
    QTRY_COMPARE(commits.size(), 1);
    QCOMPARE(commits.first().first().toString(), QStringLiteral("theirs\nold mine"));
    QTRY_VERIFY(panel.findChildren<EditConflictDialog*>().isEmpty());
    // Gives a second commit time to arrive, so the count below shows that the text went out once.
    QTest::qWait(50);
    QCOMPARE(commits.size(), 1);
    QVERIFY(!panel.isVisible());
}

// The editor loses the focus while the panel stays open (a click into the
// template picker, a box over the panel, another window active): typing not
// yet committed is still the examiner's, and the close asks about the
// stored text that came meanwhile.
void TestExamDescription::openPanelKeepsUnsavedTypingWhateverHasTheFocus_data()
{
    // Names the widget that has the focus when the stored text arrives. All three rows expect the
    // same result, because unsaved typing decides here and not the focus.
    QTest::addColumn<QString>("focus");
    QTest::newRow("editor") << "editor";
    QTest::newRow("template picker") << "picker";
    QTest::newRow("another window") << "window";
}

void TestExamDescription::openPanelKeepsUnsavedTypingWhateverHasTheFocus()
{
    QFETCH(QString, focus);
    ExamDescription panel;
    panel.setText(QStringLiteral("old"), QStringLiteral("exam:1"));
    typeAtTheEnd(panel, QStringLiteral(" mine"));
    // Declared outside the branch so that the second window stays open, and keeps the focus away
    // from the editor, until the test ends.
    QWidget other;
    if (focus == QLatin1String("picker")) {
        panel.templatePicker()->setFocus();
        QTRY_VERIFY(panel.templatePicker()->hasFocus());
    } else if (focus == QLatin1String("window")) {
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        other.activateWindow();
        QTRY_VERIFY(!panel.editor()->hasFocus());
    }
    QSignalSpy commits(&panel, &ExamDescription::descriptionCommitted);
    panel.setText(QStringLiteral("theirs"), QStringLiteral("exam:1"));
    // The stored text is held back in each row: the editor shows the typing and committedText
    // still gives the text it started from.
    QCOMPARE(panel.editor()->toPlainText(), QStringLiteral("old mine"));
    QCOMPARE(panel.committedText(), QStringLiteral("old"));
    bool asked = false;
    whenModal<EditConflictDialog>([&asked](EditConflictDialog* dialog) {
        asked = true;
        dialog->findChild<QRadioButton*>(QStringLiteral("keepMine"))->click();
        dialog->saveButton()->click();
    });
    panel.hide();
    QTRY_COMPARE(commits.size(), 1);
    QVERIFY(asked);
    // The commit names the exam the text belongs to as its second argument, so the receiver need
    // not ask the panel which exam it shows now.
    QCOMPARE(commits.first(), (QList<QVariant>{QStringLiteral("old mine"), QStringLiteral("exam:1")}));
}

// Without typing to keep the panel follows the store; a hidden panel, and
// one filled for another exam, take the stored text. Typing still open for
// the exam before goes to that exam first, without a question.
void TestExamDescription::hiddenPanelOrAnotherTargetTakesTheStoredText()
{
    ExamDescription panel;
    panel.setText(QStringLiteral("old"), QStringLiteral("exam:1"));
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QSignalSpy commits(&panel, &ExamDescription::descriptionCommitted);
    // The panel is open but nothing has been typed, so the stored text replaces the shown one
    // directly. It is also the new starting point: the typing that follows gives "newer mine".
    panel.setText(QStringLiteral("newer"), QStringLiteral("exam:1"));
    QCOMPARE(panel.editor()->toPlainText(), QStringLiteral("newer"));

    typeAtTheEnd(panel, QStringLiteral(" mine"));
    panel.setText(QStringLiteral("theirs"), QStringLiteral("exam:1"));
    whenModal<EditConflictDialog>([](EditConflictDialog* dialog) { QFAIL(qPrintable(dialog->windowTitle())); });
    // Switching to another exam while both texts are open commits them joined, "theirs\nnewer
    // mine", to "exam:1" before "second exam" is shown. The order matters: filling first would
    // lose the typing or store it under the wrong exam.
    panel.setText(QStringLiteral("second exam"), QStringLiteral("exam:2"));
    QCOMPARE(commits.size(), 1);
    QCOMPARE(commits.first(), (QList<QVariant>{QStringLiteral("theirs\nnewer mine"), QStringLiteral("exam:1")}));
    QCOMPARE(panel.editor()->toPlainText(), QStringLiteral("second exam"));
    QCOMPARE(panel.target(), QStringLiteral("exam:2"));

    // The fill for the second exam left nothing unsaved, so this hide commits nothing.
    panel.hide();
    QCOMPARE(commits.size(), 1);
    // An edit made while the panel is hidden is not treated as the examiner's typing. The next
    // stored text replaces it without a question or a commit.
    panel.editor()->setPlainText(QStringLiteral("not shown"));
    panel.setText(QStringLiteral("stored"), QStringLiteral("exam:2"));
    QCOMPARE(panel.editor()->toPlainText(), QStringLiteral("stored"));
    QTest::qWait(50);
    QCOMPARE(commits.size(), 1);
}

// The question runs once the hide is over, never inside it: the workspace
// may close while it runs, and a hide going on over a deleted panel crashes.
void TestExamDescription::questionComesAfterTheHide()
{
    ExamDescription panel;
    panel.setText(QStringLiteral("old"));
    typeAtTheEnd(panel, QStringLiteral(" mine"));
    panel.setText(QStringLiteral("theirs"));
    bool asked = false;
    whenModal<EditConflictDialog>([&asked](EditConflictDialog* dialog) {
        asked = true;
        dialog->findChild<QRadioButton*>(QStringLiteral("takeTheirs"))->click();
        dialog->saveButton()->click();
    });
    // The watch looks every 10 ms: a question inside the hide would be
    // answered before hide() returns.
    panel.hide();
    // Must stay directly behind hide(). Any call that runs the event loop in between could let the
    // question open and would hide a change in the order.
    QVERIFY(!asked);
    QTRY_VERIFY(asked);
    QTRY_COMPARE(panel.editor()->toPlainText(), QStringLiteral("theirs"));
}

// A close request on the question (the window manager's close, Alt+F4) is
// nobody's choice: nothing is stored, the panel asks to be opened again with
// the typed text, and closing it again asks again. Left closed, it keeps
// both texts.
void TestExamDescription::closeRequestOnTheQuestionDecidesNothing_data()
{
    QTest::addColumn<bool>("reopened");
    QTest::newRow("opened again") << true;
    QTest::newRow("left closed") << false;
}

void TestExamDescription::closeRequestOnTheQuestionDecidesNothing()
{
    QFETCH(bool, reopened);
    ExamDescription panel;
    panel.setText(QStringLiteral("old"), QStringLiteral("exam:1"));
    typeAtTheEnd(panel, QStringLiteral(" mine"));
    panel.setText(QStringLiteral("theirs"), QStringLiteral("exam:1"));
    QSignalSpy commits(&panel, &ExamDescription::descriptionCommitted);
    QSignalSpy reopens(&panel, &ExamDescription::reopenRequested);
    // Showing the panel from the signal plays the part of the owner that opens it again. Without
    // this connection the panel stays closed, which is the second row.
    if (reopened)
        connect(&panel, &ExamDescription::reopenRequested, &panel, &QWidget::show);
    int questions = 0;
    whenModal<EditConflictDialog>([&questions](EditConflictDialog* dialog) {
        ++questions;
        // Closes the dialog as a window manager would, with no choice made. The counter shows
        // further down whether the question came once or more often.
        dialog->close();
    });
    panel.hide();
    // The signal comes in both rows. What happens next depends on whether the panel was opened
    // again in answer to it.
    QTRY_COMPARE(reopens.size(), 1);
    QTRY_VERIFY(panel.findChildren<EditConflictDialog*>().isEmpty());
    QCOMPARE(questions, 1);
    if (!reopened) {
        QCOMPARE(commits.size(), 1);
        QCOMPARE(commits.first(), (QList<QVariant>{QStringLiteral("theirs\nold mine"), QStringLiteral("exam:1")}));
        return;
    }
    // Once reopened, the panel is back where it was before the close: open, with "old mine"
    // unsaved and nothing committed.
    QVERIFY(commits.isEmpty());
    QVERIFY(panel.isVisible());
    QCOMPARE(panel.editor()->toPlainText(), QStringLiteral("old mine"));
    QStringList shown;
    // Armed anew for the second close; the total of two questions shows that the first watch did
    // not act again. The labels are read to check that the stored text is still remembered after
    // the undecided close.
    whenModal<EditConflictDialog>([&](EditConflictDialog* dialog) {
        ++questions;
        for (QLabel* label : dialog->findChildren<QLabel*>(QStringLiteral("valueLabel")))
            shown << label->text();
        dialog->findChild<QRadioButton*>(QStringLiteral("keepMine"))->click();
        dialog->saveButton()->click();
    });
    panel.hide();
    QTRY_COMPARE(commits.size(), 1);
    QCOMPARE(questions, 2);
    QCOMPARE(shown, (QStringList{QStringLiteral("theirs"), QStringLiteral("old mine")}));
    QCOMPARE(commits.first(), (QList<QVariant>{QStringLiteral("old mine"), QStringLiteral("exam:1")}));
}

// The workspace closes the panel (a leave, a page switch, the session's
// end): nothing is asked, or a question still to come or already open ends,
// and both texts are committed once, to the exam they were typed for.
void TestExamDescription::closedWithTheWorkspaceKeepsBothWithoutAsking_data()
{
    // The rows are the three moments at which the workspace can close: before the panel is hidden,
    // after the hide but before its question has opened, and while the question is on screen.
    QTest::addColumn<QString>("when");
    QTest::newRow("panel open") << "open";
    QTest::newRow("question still to come") << "pending";
    QTest::newRow("question open") << "asking";
}

void TestExamDescription::closedWithTheWorkspaceKeepsBothWithoutAsking()
{
    QFETCH(QString, when);
    ExamDescription panel;
    panel.setText(QStringLiteral("old"), QStringLiteral("exam:1"));
    typeAtTheEnd(panel, QStringLiteral(" mine"));
    panel.setText(QStringLiteral("theirs"), QStringLiteral("exam:1"));
    QSignalSpy commits(&panel, &ExamDescription::descriptionCommitted);
    bool asked = false;
    if (when == QLatin1String("asking")) {
        whenModal<EditConflictDialog>([&](EditConflictDialog*) {
            asked = true;
            // Called from inside the running question. The commit has to be there as soon as the
            // call returns, because the owner may go away right after it.
            panel.closeWithWorkspace();
            QCOMPARE(commits.size(), 1);
        });
        panel.hide();
        QTRY_VERIFY(asked);
    } else {
        // Only notes that a question appeared. In these two rows none may, which the comparison of
        // asked with the row checks after the wait.
        whenModal<EditConflictDialog>([&asked](EditConflictDialog*) { asked = true; });
        // No events are processed between the two calls, so the question that hide() has put off
        // is still waiting when the workspace closes and has to be dropped.
        if (when == QLatin1String("pending"))
            panel.hide();
        panel.closeWithWorkspace();
    }
    QCOMPARE(commits.size(), 1);
    QCOMPARE(commits.first(), (QList<QVariant>{QStringLiteral("theirs\nold mine"), QStringLiteral("exam:1")}));
    QTRY_VERIFY(panel.findChildren<EditConflictDialog*>().isEmpty());
    QTest::qWait(50);
    QCOMPARE(commits.size(), 1);
    QCOMPARE(asked, when == QLatin1String("asking"));
    QVERIFY(!panel.isVisible());
    // The editor ends with the joined text as well, so what the panel holds agrees with what was
    // committed.
    QCOMPARE(panel.editor()->toPlainText(), QStringLiteral("theirs\nold mine"));
}

// The panel goes with its window (the workspace closing): nobody can be
// asked, and neither text is lost.
void TestExamDescription::closingWithItsWindowKeepsBothTexts()
{
    // Created on the heap because deleting the window is the step under test; it takes the child
    // panel with it. The typing is done by hand since here the window has to be shown and
    // activated, not the panel.
    auto* window = new QWidget;
    auto* panel = new ExamDescription(window);
    panel->setText(QStringLiteral("old"));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    panel->editor()->setFocus();
    QTRY_VERIFY(panel->editor()->hasFocus());
    panel->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(panel->editor(), QStringLiteral(" mine"));
    panel->setText(QStringLiteral("theirs"));
    // The spy keeps its recorded commits after the panel is gone, so it can be read after the
    // delete. The panel pointer itself must not be used from then on.
    QSignalSpy commits(panel, &ExamDescription::descriptionCommitted);
    whenModal<EditConflictDialog>([](EditConflictDialog* dialog) { QFAIL(qPrintable(dialog->windowTitle())); });
    delete window;
    QCOMPARE(commits.size(), 1);
    QCOMPARE(commits.first().first().toString(), QStringLiteral("theirs\nold mine"));
}

void TestExamDescription::setTextWhileFocusedWithTheSameTextCommitsNothing()
{
    ExamDescription panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.activateWindow();
    panel.editor()->setFocus();
    QTRY_VERIFY(panel.editor()->hasFocus());
    QTest::keyClicks(panel.editor(), QStringLiteral("same"));
    // The stored text turns out equal to the typed one. committedText moves to "same" at once, so
    // there is neither a conflict to ask about nor an edit to commit on the hide.
    panel.setText(QStringLiteral("same"));
    QCOMPARE(panel.committedText(), QStringLiteral("same"));
    QSignalSpy commits(&panel, &ExamDescription::descriptionCommitted);
    panel.hide();
    QCOMPARE(commits.size(), 0);
}

void TestExamDescription::pickedTemplateCommitsAtOnce()
{
    ExamDescription panel;
    QSignalSpy commits(&panel, &ExamDescription::descriptionCommitted);
    // Before the first list the form's entries change nothing.
    panel.templatePicker()->setCurrentIndex(1);
    QCOMPARE(commits.size(), 0);

    panel.setTemplates({makeTemplate(QStringLiteral("MGD"), QStringLiteral("Meibomian gland dysfunction."))});
    // Filling the list changes the picker's current entry back to the placeholder, which must not
    // count as a pick.
    QCOMPARE(commits.size(), 0);
    QCOMPARE(panel.templatePicker()->currentText(), QStringLiteral("Select Template"));
    panel.show();
    // A pick is committed at once, without waiting for the hide, and the panel stays open.
    panel.templatePicker()->setCurrentText(QStringLiteral("MGD"));
    QCOMPARE(commits.size(), 1);
    QCOMPARE(commits.last().first().toString(), QStringLiteral("Meibomian gland dysfunction."));
    QCOMPARE(panel.editor()->toPlainText(), QStringLiteral("Meibomian gland dysfunction."));
    QVERIFY(panel.isVisible());

    // Going back to the placeholder is a pick too: it clears the editor and commits an empty text.
    // The hide afterwards finds nothing unsaved and adds no third commit.
    panel.templatePicker()->setCurrentIndex(0);
    QCOMPARE(commits.size(), 2);
    QCOMPARE(commits.last().first().toString(), QString());
    QCOMPARE(panel.editor()->toPlainText(), QString());
    panel.hide();
    QCOMPARE(commits.size(), 2);
}

void TestExamDescription::templatesAreListedByType()
{
    ExamDescription panel;
    panel.setTemplates({makeTemplate(QStringLiteral("Dry"), QStringLiteral("first")),
                        makeTemplate(QString(), QStringLiteral("untyped")),
                        makeTemplate(QStringLiteral("Dry"), QStringLiteral("later"))});
    // Three templates give two entries, the placeholder and "Dry": the one without a type is left
    // out and the two of the same type share an entry, where the last description wins.
    QCOMPARE(panel.templatePicker()->count(), 2);
    QSignalSpy commits(&panel, &ExamDescription::descriptionCommitted);
    panel.templatePicker()->setCurrentText(QStringLiteral("Dry"));
    QCOMPARE(commits.size(), 1);
    QCOMPARE(commits.first().first().toString(), QStringLiteral("later"));
}

void TestExamDescription::readOnlyPanel()
{
    ExamDescription panel;
    // Locks the editor, the picker and the button against the user, while setText still fills the
    // panel afterwards.
    panel.setEditable(false);
    panel.setText(QStringLiteral("shown"));
    QCOMPARE(panel.editor()->toPlainText(), QStringLiteral("shown"));
    QVERIFY(panel.editor()->isReadOnly());
    QVERIFY(!panel.templatePicker()->isEnabled());
    QVERIFY(!panel.addButton()->isEnabled());
    QVERIFY(panel.editor()->styleSheet().contains(QStringLiteral("#E5E5E5")));
}

void TestExamDescription::addButtonEmitsTheUntrimmedText()
{
    ExamDescription panel;
    QVERIFY(!panel.addButton()->isEnabled());
    QSignalSpy requests(&panel, &ExamDescription::addTemplateRequested);
    // Spaces are enough to enable the button, which is disabled while the editor is empty. They
    // are passed on unchanged, so trimming or refusing such a text is up to the receiver.
    panel.editor()->setPlainText(QStringLiteral("   "));
    QVERIFY(panel.addButton()->isEnabled());
    panel.addButton()->click();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().first().toString(), QStringLiteral("   "));
}

void TestExamDescription::refusedCommitIsCommittedAgainOnTheNextHide()
{
    ExamDescription panel;
    panel.setText(QStringLiteral("stored"));
    QSignalSpy commits(&panel, &ExamDescription::descriptionCommitted);
    panel.show();
    panel.editor()->setPlainText(QStringLiteral("typed"));
    panel.hide();
    QCOMPARE(commits.size(), 1);
    // The store refused it: the typed text stays, also through the fill
    // that opening the panel again brings, and goes out again.
    panel.restoreCommittedText(QStringLiteral("stored"));
    QCOMPARE(panel.editor()->toPlainText(), QStringLiteral("typed"));
    // A hidden panel normally takes the stored text. After a refused commit the same fill has to
    // leave "typed" in place, or opening the panel again would wipe it.
    panel.setText(QStringLiteral("stored"));
    QCOMPARE(panel.editor()->toPlainText(), QStringLiteral("typed"));
    panel.show();
    // Nothing was edited between this show and hide, yet the refused text goes out a second time.
    panel.hide();
    QCOMPARE(commits.size(), 2);
    QCOMPARE(commits.last().first().toString(), QStringLiteral("typed"));
    // Refused again, then the panel is filled for another exam: that exam's
    // text is shown.
    panel.restoreCommittedText(QStringLiteral("stored"));
    // Here the refused text is given up for the new exam's text and is not committed again: it was
    // sent twice before, and the count stays at two.
    panel.setText(QStringLiteral("another exam"), QStringLiteral("exam:2"));
    QCOMPARE(panel.editor()->toPlainText(), QStringLiteral("another exam"));
    QCOMPARE(commits.size(), 2);
}

// Unlike the text panel, this one does not look for an edit. Two hides of the unchanged "note"
// give two commits, and an empty description is committed as well, so the receiver has to cope
// with repeated and empty texts.
void TestExamDescription::favouritePanelCommitsOnEveryHide()
{
    ExamFavoriteDescription panel;
    QSignalSpy commits(&panel, &ExamFavoriteDescription::descriptionCommitted);
    panel.setDescription(QStringLiteral("note"));
    QCOMPARE(commits.size(), 0);
    panel.setExamTitle(QStringLiteral("20260301_100000"));
    QCOMPARE(panel.titleLabel()->text(), QStringLiteral("Favorites description 20260301_100000"));
    panel.show();
    panel.hide();
    panel.show();
    panel.hide();
    QCOMPARE(commits.size(), 2);
    QCOMPARE(commits.at(0).first().toString(), QStringLiteral("note"));
    QCOMPARE(commits.at(1).first().toString(), QStringLiteral("note"));
    panel.setDescription(QString());
    panel.show();
    panel.hide();
    QCOMPARE(commits.size(), 3);
    QCOMPARE(commits.last().first().toString(), QString());
}

TESSARA_TEST_MAIN(TestExamDescription)
#include "test_exam_description.moc"
