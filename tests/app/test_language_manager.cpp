/*
 * Checks switching the interface language while the program runs. A switch is recorded at once,
 * but the translation is loaded and the change signalled later, from the event loop, so the cases
 * wait with QTRY_COMPARE where they expect new texts. The setup copies the built catalogues beside
 * the test program, and each case starts again from the untranslated source texts. Further cases
 * read Qt's own widgets, an open window and message boxes to see that they follow the chosen
 * language.
 */
#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/CommonWidget.h"
#include "app/LanguageManager.h"
#include "support/MessageBoxScript.h"
#include "support/TestMain.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextEdit>
#include <QVBoxLayout>

#include <memory>

namespace {
// Serves as the probe for the loaded language: the lookup goes through the installed translators
// and gives the source text "Yes" when none has an entry.
QString yes()
{
    return QCoreApplication::translate("CommonMessageBox", "Yes");
}

// A window that sets its texts again whenever the language changes.
class RetranslatedDialog : public CommonWidget<QDialog>
{
public:
    RetranslatedDialog()
    {
        auto* layout = new QVBoxLayout(this);
        label = new QLabel(this);
        layout->addWidget(label);
        // Sets the first text too, since no language change comes with construction; the counter
        // is therefore 1 before any switch. The virtual call made here runs this class's own
        // version.
        onLanguageChanged();
    }
    void onLanguageChanged() override
    {
        ++changes;
        label->setText(QCoreApplication::translate("CommonMessageBox", "Discard"));
    }
    QLabel* label;
    int changes = 0;
};
}  // namespace

class TestLanguageManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The built translations, beside this test program as beside Tessara.
        const QString source = tessara::test::binDir() + "/lan";
        const QString target = QCoreApplication::applicationDirPath() + "/lan";
        QDir().mkpath(target);
        // Each language's own case fails when its file is not built.
        for (const QString& name : QDir(source).entryList({QStringLiteral("*.qm")}, QDir::Files)) {
            // QFile::copy does not overwrite, so a copy left by an earlier run has to go first.
            QFile::remove(target + "/" + name);
            QVERIFY2(QFile::copy(source + "/" + name, target + "/" + name), qPrintable(name));
        }
        QCOMPARE(LanguageManager::translationFile("zh_CN"), target + "/zh_CN.qm");
    }

    void init()
    {
        // Start each case from the source texts with nothing installed.
        LanguageManager::instance()->loadTranslation("none");
        // Compared without waiting: loadTranslation takes effect directly, unlike setLanguage,
        // which puts the load off.
        QCOMPARE(yes(), QStringLiteral("Yes"));
    }

    void translationLoadsOnlyAfterReturningToTheEventLoop()
    {
        LanguageManager* manager = LanguageManager::instance();
        QSignalSpy changed(manager, &LanguageManager::languageChanged);
        manager->setLanguage("zh_CN");
        QCOMPARE(manager->currentLanguage(), QStringLiteral("zh_CN"));
        QCOMPARE(AppSettings::instance().value("user_language").toString(), QStringLiteral("zh_CN"));
        // The choice is already stored, yet the text is still the old one and no signal has been
        // sent, because the event loop has not run since the call.
        QCOMPARE(yes(), QStringLiteral("Yes"));
        QCOMPARE(changed.count(), 0);

        // QTRY_COMPARE keeps running the event loop until the value matches or its time limit
        // passes.
        QTRY_COMPARE(yes(), QStringLiteral("是"));
        QCOMPARE(changed.count(), 1);
    }

    void missingFileRestoresSourceTextsAndStillSignals()
    {
        LanguageManager* manager = LanguageManager::instance();
        // Starts from Chinese, so that "Yes" at the end proves a translation was taken out;
        // straight after init it would be there anyway.
        manager->setLanguage("zh_CN");
        QTRY_COMPARE(yes(), QStringLiteral("是"));

        // Created after the first switch, so it counts the second one alone.
        QSignalSpy changed(manager, &LanguageManager::languageChanged);
        manager->setLanguage("it_IT");
        QTRY_COMPARE(changed.count(), 1);
        // One more round of events would bring out a second signal, if one were queued.
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(yes(), QStringLiteral("Yes"));
        // Qt's own texts stay in the source language too.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
        QCOMPARE(manager->currentLanguage(), QStringLiteral("it_IT"));
    }

    // Every choice of the preferences loads its own file, and Qt's texts
    // (standard buttons, the file dialog) follow in the same language, with
    // one notice of the change.
    void everyOfferedLanguageLoadsWithQtsOwnTexts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("lookIn");
        QTest::newRow("English") << "en_US" << "Yes" << "Cancel" << "Look in:";
        QTest::newRow("Spanish") << "es_ES" << "Sí" << "Cancelar" << "Ver en:";
        // French sets a narrow no-break space before the colon, in Qt's texts too.
        QTest::newRow("French") << "fr_FR" << "Oui" << "Annuler" << QStringLiteral("Voir dans\u202F:");
        // Qt's European Portuguese lacks these; the Brazilian catalog fills in.
        QTest::newRow("Portuguese") << "pt_PT" << "Sim" << "Cancelar" << "Procurar em:";
        QTest::newRow("Russian") << "ru_RU" << "Да" << "Отмена" << "Перейти к:";
        QTest::newRow("German") << "de_DE" << "Ja" << "Abbrechen" << "Suchen in:";
        QTest::newRow("Chinese") << "zh_CN" << "是" << "取消" << "查找范围：";
    }

    void everyOfferedLanguageLoadsWithQtsOwnTexts()
    {
        QFETCH(QString, locale);
        QFETCH(QString, yes);
        QFETCH(QString, cancel);
        QFETCH(QString, lookIn);
        // A missing file still gives a signal and the source texts, so the English row would pass
        // without its catalogue if this were not checked first.
        QVERIFY2(QFile::exists(LanguageManager::translationFile(locale)), qPrintable(locale + " is not built"));
        LanguageManager* manager = LanguageManager::instance();
        QSignalSpy changed(manager, &LanguageManager::languageChanged);
        manager->setLanguage(locale);
        QTRY_COMPARE(changed.count(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 1);
        // The fetched variable hides the function of the same name; the leading colons reach the
        // function.
        QCOMPARE(::yes(), yes);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), lookIn);
    }

    // Qt's own file dialog in European Portuguese: Qt has no catalogue of
    // its own for it, and the old one and the Brazilian one would mix words
    // of both and a misspelling; every text the dialog shows is European.
    void fileDialogShowsEuropeanPortugueseOnly()
    {
        LanguageManager::instance()->setLanguage("pt_PT");
        QTRY_COMPARE(yes(), QStringLiteral("Sim"));
        QFileDialog dialog(nullptr, QStringLiteral("T"), QDir::homePath());
        // A native dialog has no Qt child widgets to search; Qt's own can be read with
        // findChildren.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters({QCoreApplication::translate("QFileDialog", "All Files (*)")});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QStringList texts;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            texts << label->text();
        for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
            texts << button->text() << button->toolTip();
        for (const QComboBox* combo : dialog.findChildren<QComboBox*>()) {
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        }
        for (const QAction* action : dialog.findChildren<QAction*>())
            texts << action->text();
        for (const QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>()) {
            if (QAbstractItemModel* model = view->model()) {
                for (int column = 0; column < model->columnCount(); ++column)
                    texts << model->headerData(column, Qt::Horizontal).toString();
            }
        }
        // These names describe kinds of entries in the listing and need not be on screen for the
        // folder shown, so they are looked up directly.
        for (const char* source : {"Folder", "File", "Drive", "Unknown"})
            texts << QCoreApplication::translate("QAbstractFileIconProvider", source);
        // Blank texts would count towards the minimum below without showing anything. The minimum
        // itself keeps the search for wrong words from passing on a nearly empty list.
        texts.removeAll(QString());
        QVERIFY(texts.size() > 10);
        // Brazilian words, and the old catalogue's misspelling.
        static const QRegularExpression brazilian(
            QStringLiteral("\\b(arquivos?|salvar|excluir|exibição|diretório)\\b"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
        QStringList wrong;
        for (const QString& text : std::as_const(texts)) {
            // The pattern ignores case and, through the Unicode option, treats accented letters as
            // parts of words. The misspelling is looked for with exact case, since ignoring case
            // would also catch the correct "Ficheiros".
            if (text.contains(brazilian) || text.contains(QStringLiteral("FIcheiros")))
                wrong << text;
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(" | "))));
        // An English dialog would have no Brazilian words either, so one European label must be
        // present as well.
        QVERIFY(texts.contains(QStringLiteral("Ficheiros do tipo:")));
    }

    // The context menu of a text field and of a text box in European
    // Portuguese: Qt's Brazilian catalogue would say "Excluir" and "Desfazer".
    void textFieldMenusShowEuropeanPortuguese()
    {
        LanguageManager::instance()->setLanguage("pt_PT");
        QTRY_COMPARE(yes(), QStringLiteral("Sim"));
        QLineEdit field(QStringLiteral("texto"));
        QTextEdit box;
        box.setPlainText(QStringLiteral("texto"));
        box.selectAll();
        field.selectAll();
        // createStandardContextMenu gives the menu to the caller, who has to delete it.
        const std::unique_ptr<QMenu> fieldMenu(field.createStandardContextMenu());
        const std::unique_ptr<QMenu> boxMenu(box.createStandardContextMenu());
        for (QMenu* menu : {fieldMenu.get(), boxMenu.get()}) {
            QStringList texts;
            for (const QAction* action : menu->actions()) {
                // Keeps the bare word: a text such as "&Anular\tCtrl+Z" is cut at the tab to
                // "&Anular" and then loses the "&".
                if (!action->isSeparator())
                    texts << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
            }
            QVERIFY2(texts.contains(QStringLiteral("Eliminar")), qPrintable(texts.join(QStringLiteral(" | "))));
            QVERIFY2(texts.contains(QStringLiteral("Anular")), qPrintable(texts.join(QStringLiteral(" | "))));
            QVERIFY2(!texts.contains(QStringLiteral("Excluir")) && !texts.contains(QStringLiteral("Desfazer")),
                     qPrintable(texts.join(QStringLiteral(" | "))));
        }
    }

    void twoSwitchesInARowLeaveTheSecond()
    {
        LanguageManager* manager = LanguageManager::instance();
        // Both calls come before the event loop runs, so the first load is still outstanding when
        // the second choice is made; the last choice has to win.
        manager->setLanguage("zh_CN");
        manager->setLanguage("en_US");
        QCOMPARE(manager->currentLanguage(), QStringLiteral("en_US"));
        QCOMPARE(yes(), QStringLiteral("Yes"));
        QCoreApplication::processEvents();
        QCOMPARE(yes(), QStringLiteral("Yes"));

        // The other order is needed as well: English looks the same as no translation, while "是"
        // appears only if the second choice was really loaded.
        manager->setLanguage("en_US");
        manager->setLanguage("zh_CN");
        QCOMPARE(manager->currentLanguage(), QStringLiteral("zh_CN"));
        QTRY_COMPARE(yes(), QStringLiteral("是"));
    }

    void openWindowIsTranslatedAgain()
    {
        RetranslatedDialog dialog;
        dialog.show();
        QCOMPARE(dialog.label->text(), QStringLiteral("Discard"));
        LanguageManager::instance()->setLanguage("zh_CN");
        // Nothing here touches the label; it changes because the switch reaches onLanguageChanged
        // of the open window.
        QTRY_COMPARE(dialog.label->text(), QStringLiteral("放弃"));
        LanguageManager::instance()->setLanguage("en_US");
        QTRY_COMPARE(dialog.label->text(), QStringLiteral("Discard"));
    }

    void messageBoxDefaultsAreTranslated()
    {
        LanguageManager::instance()->setLanguage("zh_CN");
        QTRY_COMPARE(yes(), QStringLiteral("是"));
        tessara::test::MessageBoxScript script;
        // The boxes take these answers in the order they open, and the calls return them: 8 from
        // the question, then 4 from the information box.
        script.answer(8).answer(4);
        QCOMPARE(CommonMessageBox::question(nullptr, "T", "Text"), 8);
        QCOMPARE(CommonMessageBox::information(nullptr, "T", "Text"), 4);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments; the single entry on the next line needs none.
        QCOMPARE(script.boxes()[0].buttons, (QStringList{"否", "是"}));
        QCOMPARE(script.boxes()[1].buttons, QStringList{"确定"});
    }
};

TESSARA_TEST_MAIN(TestLanguageManager)
#include "test_language_manager.moc"
