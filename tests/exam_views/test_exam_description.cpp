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
    panel.editor()->setFocus();
    QTRY_VERIFY(panel.editor()->hasFocus());
    panel.editor()->moveCursor(QTextCursor::End);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(panel.editor(), Qt::Key_Return);
        QTest::keyClicks(panel.editor(), lines.at(i));
    }
}

}  // namespace

using tessara::test::whenModal;

class TestExamDescription : public QObject
{
    Q_OBJECT

private slots:
    void hideCommitsOnlyAfterAnEdit();
    void setTextWhileFocusedKeepsTheTypedText_data();
    void setTextWhileFocusedKeepsTheTypedText();
    void storedTextBackToTheStartAsksNothing();
    void unansweredQuestionKeepsBothTexts();
    void closingWithItsWindowKeepsBothTexts();
    void setTextWhileFocusedWithTheSameTextCommitsNothing();
    void pickedTemplateCommitsAtOnce();
    void templatesAreListedByType();
    void readOnlyPanel();
    void addButtonEmitsTheUntrimmedText();
    void refusedCommitIsCommittedAgainOnTheNextHide();
    void favouritePanelCommitsOnEveryHide();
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
    panel.setText(QStringLiteral("old\nB from the store"));
    QCOMPARE(panel.editor()->toPlainText(), typed);
    QCOMPARE(panel.committedText(), QStringLiteral("old"));

    QStringList shown;
    whenModal<EditConflictDialog>([&shown, choice](EditConflictDialog* dialog) {
        for (QLabel* label : dialog->findChildren<QLabel*>(QStringLiteral("valueLabel")))
            shown << label->property("side").toString() + QLatin1Char(':') + label->text();
        QVERIFY(!dialog->saveButton()->isEnabled());
        dialog->findChild<QRadioButton*>(choice)->click();
        dialog->saveButton()->click();
    });
    panel.hide();
    QCOMPARE(shown, (QStringList{QStringLiteral("theirs:old\nB from the store"), QStringLiteral("mine:old\nA")}));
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
    panel.setText(QStringLiteral("changed"));
    panel.setText(QStringLiteral("old"));
    QSignalSpy commits(&panel, &ExamDescription::descriptionCommitted);
    whenModal<EditConflictDialog>([](EditConflictDialog* dialog) { QFAIL(qPrintable(dialog->windowTitle())); });
    panel.hide();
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
    QCOMPARE(commits.size(), 1);
    QCOMPARE(commits.first().first().toString(), QStringLiteral("theirs\nold mine"));
}

// The panel goes with its window (the workspace closing): nobody can be
// asked, and neither text is lost.
void TestExamDescription::closingWithItsWindowKeepsBothTexts()
{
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
    QCOMPARE(commits.size(), 0);
    QCOMPARE(panel.templatePicker()->currentText(), QStringLiteral("Select Template"));
    panel.show();
    panel.templatePicker()->setCurrentText(QStringLiteral("MGD"));
    QCOMPARE(commits.size(), 1);
    QCOMPARE(commits.last().first().toString(), QStringLiteral("Meibomian gland dysfunction."));
    QCOMPARE(panel.editor()->toPlainText(), QStringLiteral("Meibomian gland dysfunction."));
    QVERIFY(panel.isVisible());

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
    QCOMPARE(panel.templatePicker()->count(), 2);
    QSignalSpy commits(&panel, &ExamDescription::descriptionCommitted);
    panel.templatePicker()->setCurrentText(QStringLiteral("Dry"));
    QCOMPARE(commits.size(), 1);
    QCOMPARE(commits.first().first().toString(), QStringLiteral("later"));
}

void TestExamDescription::readOnlyPanel()
{
    ExamDescription panel;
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
    // The store refused it: the typed text stays and goes out again.
    panel.restoreCommittedText(QStringLiteral("stored"));
    QCOMPARE(panel.editor()->toPlainText(), QStringLiteral("typed"));
    panel.show();
    panel.hide();
    QCOMPARE(commits.size(), 2);
    QCOMPARE(commits.last().first().toString(), QStringLiteral("typed"));
}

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
