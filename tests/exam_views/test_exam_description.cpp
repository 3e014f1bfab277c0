// The text and favourite conclusion panels as real widgets.
#include "exam_views/ExamDescription.h"
#include "exam_views/ExamFavoriteDescription.h"

#include "support/TestMain.h"

#include <QComboBox>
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

}  // namespace

class TestExamDescription : public QObject
{
    Q_OBJECT

private slots:
    void hideCommitsOnlyAfterAnEdit();
    void setTextWhileFocusedKeepsTheTypedText();
    void setTextWhileFocusedWithTheSameTextCommitsNothing();
    void pickedTemplateCommitsAtOnce();
    void templatesAreListedByType();
    void readOnlyPanel();
    void addButtonEmitsTheUntrimmedText();
    void refusedCommitIsCommittedAgainOnTheNextHide();
    void favouritePanelCommitsOnEveryHide();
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

void TestExamDescription::setTextWhileFocusedKeepsTheTypedText()
{
    ExamDescription panel;
    panel.setText(QStringLiteral("old"));
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.activateWindow();
    panel.editor()->setFocus();
    QTRY_VERIFY(panel.editor()->hasFocus());
    QTest::keyClicks(panel.editor(), QStringLiteral("A"));
    const QString typed = panel.editor()->toPlainText();
    QSignalSpy commits(&panel, &ExamDescription::descriptionCommitted);
    panel.setText(QStringLiteral("B from the store"));
    QCOMPARE(panel.editor()->toPlainText(), typed);
    QCOMPARE(panel.committedText(), QStringLiteral("old"));
    panel.hide();
    QCOMPARE(commits.size(), 1);
    QCOMPARE(commits.first().first().toString(), typed);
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
