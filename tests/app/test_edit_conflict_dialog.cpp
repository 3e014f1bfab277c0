// The question after another workstation's save: what it shows, that only a
// choice for every value ends it, what ask() answers (also when its owner
// goes while it runs), and that it fits a 1366 x 768 screen in every shipped
// language.
#include "app/EditConflictDialog.h"
#include "app/EventManager.h"

#include "support/ModalWatch.h"
#include "support/OffscreenScreens.h"
#include "support/ShippedLanguages.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

using tessara::test::whenModal;

namespace {

EditConflict conflict(const QString& key, const QString& theirs, const QString& mine, bool both)
{
    return EditConflict{key, key + QStringLiteral(" label"), theirs, mine, both};
}

QStringList shownValues(const EditConflictDialog& dialog, const QString& key)
{
    QStringList values;
    const auto* group = dialog.findChild<QWidget*>(key);
    for (const QLabel* label : group->findChildren<QLabel*>()) {
        if (label->property("side").isValid())
            values << label->property("side").toString() + QLatin1Char('=') + label->text();
    }
    return values;
}

}  // namespace

class TestEditConflictDialog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { tessara::test::dropModalWatches(); }

    void showsBothValuesAndEndsOnlyWithEveryChoice()
    {
        EditConflictDialog dialog({conflict("description", "MGD\ntheirs", "MGD\nmine", true),
                                   conflict("lastName", "", "Lee", false)});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(shownValues(dialog, "description"), (QStringList{"theirs=MGD\ntheirs", "mine=MGD\nmine"}));
        // An empty value is named, not left blank.
        QCOMPARE(shownValues(dialog, "lastName"), (QStringList{"theirs=(empty)", "mine=Lee"}));
        QVERIFY(dialog.findChild<QWidget*>("description")->findChild<QRadioButton*>("keepBoth"));
        QVERIFY(!dialog.findChild<QWidget*>("lastName")->findChild<QRadioButton*>("keepBoth"));
        QCOMPARE(dialog.choices(), (QList<int>{-1, -1}));
        QVERIFY(!dialog.saveButton()->isEnabled());

        dialog.findChild<QWidget*>("description")->findChild<QRadioButton*>("keepBoth")->click();
        QVERIFY(!dialog.saveButton()->isEnabled());
        // Escape decides nothing for the examiner.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        dialog.findChild<QWidget*>("lastName")->findChild<QRadioButton*>("takeTheirs")->click();
        QVERIFY(dialog.saveButton()->isEnabled());
        QCOMPARE(dialog.choices(), (QList<int>{EditConflictDialog::KeepBoth, EditConflictDialog::TakeTheirs}));
        dialog.saveButton()->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void askAnswersTheChoices()
    {
        QWidget owner;
        owner.show();
        whenModal<EditConflictDialog>([](EditConflictDialog* dialog) {
            dialog->findChild<QRadioButton*>("keepMine")->click();
            dialog->saveButton()->click();
        });
        const auto answer = EditConflictDialog::ask(&owner, {conflict("notes", "a", "b", true)});
        QVERIFY(answer);
        QCOMPARE(*answer, QList<EditConflictDialog::Choice>{EditConflictDialog::KeepMine});
        // Nothing to ask: an empty answer at once.
        const auto nothing = EditConflictDialog::ask(&owner, {});
        QVERIFY(nothing && nothing->isEmpty());
        QVERIFY(owner.findChildren<EditConflictDialog*>().isEmpty());
    }

    // The owner goes while the question runs (the workspace closing under
    // it): the question goes too and answers nothing.
    void ownerGoneWhileAskingAnswersNothing()
    {
        auto* owner = new QWidget;
        owner->show();
        whenModal<EditConflictDialog>([owner](EditConflictDialog*) { delete owner; });
        QPointer<QWidget> guard(owner);
        const auto answer = EditConflictDialog::ask(owner, {conflict("notes", "a", "b", true)});
        QVERIFY(!guard);
        QVERIFY(!answer);
    }

    // The return home (idle time, another sign-in) ends the question
    // unanswered, as it ends the message boxes; so does a close request
    // (the window manager's close, Alt+F4, the program quitting). The caller
    // learns which: a close request is the user's and decides nothing,
    // while after the return home nobody is left to answer.
    void returnHomeOrCloseEndsTheQuestionUnanswered_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("ending");
        QTest::newRow("return home") << "home" << int(EditConflictDialog::NobodyLeft);
        QTest::newRow("close request") << "close" << int(EditConflictDialog::CloseRequested);
        QTest::newRow("ended by its owner") << "done" << int(EditConflictDialog::NobodyLeft);
    }

    void returnHomeOrCloseEndsTheQuestionUnanswered()
    {
        QFETCH(QString, way);
        QFETCH(int, ending);
        QWidget owner;
        owner.show();
        whenModal<EditConflictDialog>([way](EditConflictDialog* dialog) {
            if (way == QLatin1String("home"))
                EventManager::instance().postEvent(QStringLiteral("EVENT_BACKTO_MAIN"));
            else if (way == QLatin1String("close"))
                dialog->close();
            else
                dialog->done(QDialog::Rejected);
        });
        EditConflictDialog::Ending how = EditConflictDialog::Answered;
        const auto answer = EditConflictDialog::ask(&owner, {conflict("notes", "a", "b", true)}, &how);
        QVERIFY(!answer);
        QCOMPARE(int(how), ending);
        QVERIFY(owner.findChildren<EditConflictDialog*>().isEmpty());
    }

    void keptBothIsTheirsThenMine()
    {
        QCOMPARE(EditConflictDialog::keptBoth("theirs", "mine"), QString("theirs\nmine"));
        QCOMPARE(EditConflictDialog::keptBoth("", "mine"), QString("mine"));
        QCOMPARE(EditConflictDialog::keptBoth("theirs", ""), QString("theirs"));
    }

    // Every value of the patient form at once, one of them long: the
    // dialog stays on the 1366 x 768 screen and every text fits its place.
    void fitsTheScreenInEveryLanguage_data() { tessara::test::addLocaleRows(); }
    void fitsTheScreenInEveryLanguage()
    {
        TESSARA_SHOW_ROW_LANGUAGE(shown);
        const QString longText = QStringLiteral("Meibomian gland dysfunction, grade 2 on both upper lids. ").repeated(12);
        QList<EditConflict> conflicts;
        for (const char* key : {"externalId", "firstName", "lastName", "birthDate", "gender"})
            conflicts << conflict(QString::fromLatin1(key), "theirs", "mine", false);
        conflicts << conflict("notes", longText, longText + "\nmine", true);
        EditConflictDialog dialog(conflicts);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::qWait(20);
        const QRect screen = dialog.screen()->availableGeometry();
        QCOMPARE(screen.size(), QSize(1366, 768));
        QVERIFY2(dialog.width() <= screen.width() && dialog.height() <= screen.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(dialog.width()).arg(dialog.height())));
        if (locale != QLatin1String("en_US"))
            QVERIFY2(dialog.windowTitle() != QLatin1String("Changed on another workstation"),
                     qPrintable(dialog.windowTitle()));
        QStringList cut;
        // The values scroll up and down only: every choice and every value
        // lies within the width of the area they scroll in.
        QWidget* viewport = dialog.findChild<QScrollArea*>("conflictArea")->viewport();
        QList<QWidget*> placedWidgets;
        for (QRadioButton* radio : dialog.findChildren<QRadioButton*>()) {
            const QString overflow = tessara::test::buttonOverflow(radio, QStyle::SE_RadioButtonContents);
            if (!overflow.isEmpty())
                cut << overflow;
            placedWidgets << radio;
        }
        for (QLabel* label : dialog.findChildren<QLabel*>(QStringLiteral("valueLabel")))
            placedWidgets << label;
        for (QWidget* widget : placedWidgets) {
            const QRect placed(widget->mapTo(viewport, QPoint(0, 0)), widget->size());
            if (placed.left() < 0 || placed.right() >= viewport->width())
                cut << QStringLiteral("%1 \"%2\" at %3..%4 of %5")
                           .arg(widget->objectName(), widget->property("text").toString().left(20))
                           .arg(placed.left())
                           .arg(placed.right())
                           .arg(viewport->width());
        }
        const QString save = tessara::test::buttonOverflow(dialog.saveButton());
        if (!save.isEmpty())
            cut << save;
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->objectName() == QLatin1String("valueLabel") || label->objectName() == QLatin1String("emptyValueLabel"))
                continue;
            const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
            const QString overflow = tessara::test::textOverflow(label->fontMetrics(), label->contentsRect(), flags,
                                                                 label->text());
            if (!overflow.isEmpty())
                cut << label->objectName() + QLatin1Char(' ') + overflow;
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        // The values scroll inside the dialog; Save stays in sight.
        QVERIFY(dialog.rect().contains(QRect(dialog.saveButton()->mapTo(&dialog, QPoint(0, 0)),
                                             dialog.saveButton()->size())));
    }
};

// The offscreen platform with one 1366 x 768 screen.
TESSARA_TEST_MAIN_ON_SCREENS(TestEditConflictDialog,
                             QJsonArray{tessara::test::offscreenScreen(QStringLiteral("screen-main"), 0, 1366, 768)})

#include "test_edit_conflict_dialog.moc"
