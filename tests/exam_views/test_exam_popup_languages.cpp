// The exam page's popups are built once, at sign-in: after a switch of the
// program's language each of them shows its texts in the new language at
// once, not after the next sign-in. Each row switches from English to one
// shipped language with the built translation.
#include "exam_views/CommonExamList.h"
#include "exam_views/ExamDescription.h"
#include "exam_views/ExamFavoriteDescription.h"
#include "exam_views/ExamMediaViewer.h"
#include "exam_views/ExamnationList.h"
#include "imaging/ExamTbutReport.h"
#include "imaging/TbutReportPages.h"
#include "support/ShippedTranslations.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace {

// Looked up at the moment of the call, so the expected text follows whichever translation is
// installed then. The context must be the one the widget itself uses.
QString translated(const char* context, const char* source)
{
    return QCoreApplication::translate(context, source);
}

// The search goes through all descendants, not just direct children, so a label nested in a
// popup's layout is found as well.
QStringList labelTexts(const QWidget* widget)
{
    QStringList texts;
    for (const QLabel* label : widget->findChildren<QLabel*>())
        texts.append(label->text());
    return texts;
}

// The locale is not used. The test never returns to an event loop before its checks, so the posted
// change events have to be delivered by hand here.
void switchTo(const QString&)
{
    // Installing a translation posts the change to every window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

}  // namespace

class TestExamPopupLanguages : public QObject
{
    Q_OBJECT

private slots:
    void popupsFollowTheSwitch_data() { tessara::test::addLocaleRows(); }
    void popupsFollowTheSwitch()
    {
        QFETCH(QString, locale);
        // Everything is built before the translation is installed. A widget created afterwards
        // would pick up the new language in its constructor and prove nothing about the switch.
        ExamnationList examinations;
        ExamDescription description;
        ExamDescription listed;
        // Setting a list, even an empty one, changes the picker's first item: here it is the
        // prompt "Select Template", while the untouched description starts with "Diabetes
        // mellitus". Both forms have to be translated again.
        listed.setTemplates({});
        ExamFavoriteDescription favorite;
        ExamFavoriteDescription titled;
        // The title is part of a translated pattern, so the popup must still know it when it
        // rebuilds the text after the switch.
        titled.setExamTitle(QStringLiteral("2026-03-01"));
        ExamMediaViewer viewer;
        CommonExamList strip;
        ExamTbutReport report;
        report.setReportData({}, {}, PatientEntity());

        TESSARA_INSTALL_ROW_TRANSLATION(translation, locale);
        switchTo(locale);

        QVERIFY2(labelTexts(&examinations).contains(translated("ExamnationList", "Examinations")),
                 qPrintable(labelTexts(&examinations).join(QLatin1Char('|'))));
        const QStringList descriptionTexts = labelTexts(&description);
        QVERIFY2(descriptionTexts.contains(translated("ExamDescription", "Description")), qPrintable(descriptionTexts.join(QLatin1Char('|'))));
        QVERIFY2(descriptionTexts.contains(translated("ExamDescription", "Type")), qPrintable(descriptionTexts.join(QLatin1Char('|'))));
        QCOMPARE(description.templatePicker()->itemText(0), translated("ExamDescription", "Diabetes mellitus"));
        QCOMPARE(description.addButton()->toolTip(),
                 translated("ExamDescription", "Save current description as a diagnostic template"));
        // The picker had its items before the switch, so the existing entry itself must change its
        // text.
        QCOMPARE(listed.templatePicker()->itemText(0), translated("ExamDescription", "Select Template"));
        QVERIFY(labelTexts(&favorite).contains(translated("ExamFavoriteDescription", "Favorites description")));
        // The pattern is translated first and the title put in for %1 afterwards; looking up the
        // finished text would find no entry.
        QVERIFY(labelTexts(&titled).contains(
            translated("ExamFavoriteDescription", "Favorites description %1").arg(QStringLiteral("2026-03-01"))));
        QCOMPARE(favorite.findChild<QTextEdit*>()->placeholderText(),
                 translated("ExamFavoriteDescription", "Please enter a brief description for this favorite."));
        QCOMPARE(viewer.emptyLabel()->text(), translated("ExamMediaViewer", "No images available"));
        QCOMPARE(strip.deleteButton()->toolTip(), translated("CommonExamList", "Delete"));
        QVERIFY2(labelTexts(&report).contains(translated("ExamTbutReport", "TBUT Progression Report")),
                 qPrintable(labelTexts(&report).join(QLatin1Char('|'))));
        // The report was given no measurements, yet it must have a first page, which the next
        // checks use.
        QVERIFY(report.viewer()->firstPage());
        // The page has its own translation context. The same English title also exists under
        // ExamTbutReport, and a lookup there could give a different text.
        QCOMPARE(report.viewer()->firstPage()->windowTitle(),
                 translated("ExamTbutReportFirstPage", "TBUT Progression Report"));
        QVERIFY(labelTexts(report.viewer()->firstPage()).contains(translated("ExamTbutReportFirstPage", "TBUT Progression")));
    }

    // A picked template's text still fills the editor after the switch,
    // and the first item still clears it.
    void templatePickerAfterTheSwitch()
    {
        ExamDescription description;
        TemplateEntity entry;
        entry.setType(QStringLiteral("Dry eye"));
        entry.setDescription(QStringLiteral("Meibomian gland dysfunction"));
        // The entry is set before the switch, so renewing the picker's texts must not lose the
        // description that belongs to it.
        description.setTemplates({entry});
        TESSARA_INSTALL_ROW_TRANSLATION(translation, QStringLiteral("de_DE"));
        switchTo(QStringLiteral("de_DE"));
        // Index 0 is the prompt, so the single template is at index 1.
        description.templatePicker()->setCurrentIndex(1);
        QCOMPARE(description.editor()->toPlainText(), QStringLiteral("Meibomian gland dysfunction"));
        description.templatePicker()->setCurrentIndex(0);
        QCOMPARE(description.editor()->toPlainText(), QString());
    }
};

TESSARA_TEST_MAIN(TestExamPopupLanguages)
#include "test_exam_popup_languages.moc"
