// The preferences window over the real settings file: every control is
// stored the moment it changes and opening writes nothing but the normalised
// idle time; the language switches the open window live; the monitor list
// follows the displays; the download keys are written and logged only when
// they change; the toggle switch paints its state.
#include "app/AppSettings.h"
#include "app/LanguageManager.h"
#include "app/utils/UserLogManager.h"
#include "modules/patient_screen/PatientScreenDisplayWatcher.h"
#include "modules/preferences/PrefToggleSwitch.h"
#include "modules/preferences/PreferencesWindow.h"
#include "support/ShippedLanguages.h"
#include "support/TestMain.h"
#include "support/TestProfile.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>

namespace {

// Opens the preferences window, works its controls by object name and compares the outcome with
// the settings file, the user log and the texts on screen. Tests store what they need first and
// then call open(), because the window takes its initial state from the settings. The helpers read
// the settings and the log from disk, so they show what was really written. Folder choices come
// from a picker installed once for the whole run, which answers with m_pickedFolder. The settings,
// the log and the loaded language are shared by the process, and cleanup() resets them after each
// test and data row.
const QStringList kWindowKeys{"user_language",         "user_patient_screen_monitor", "user_nimbrel_max_record_minutes",
                              "user_is_osod_auto",     "user_export_folder",          "user_export_always_ask",
                              "user_is_export_watermark"};

// Lists whatever the settings file holds, so a test can also notice a key it did not expect.
QStringList storedKeys()
{
    QSettings file(AppSettings::instance().userSettingsFilePath(), QSettings::IniFormat);
    return file.allKeys();
}

// The dash after the action is part of the search, so a longer action with the same beginning is
// not counted. A log that cannot be opened gives 0.
int logEntries(const QString& action)
{
    QFile file(utils::UserLogManager::instance().currentFile());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    return int(QString::fromUtf8(file.readAll()).count(action + QStringLiteral(" — ")));
}

// Searches the whole tree below the window. A missing name ends the program through qFatal, so
// callers may use the result without a null check.
template <typename T>
T* child(QWidget* window, const char* name)
{
    T* widget = window->findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no child %s", name);
    return widget;
}

}  // namespace

class TestPreferencesWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<PreferencesWindow> m_window;
    // The folder the installed picker returns next; empty stands for a cancelled choice.
    QString m_pickedFolder;

    PreferencesWindow* open()
    {
        m_window = std::make_unique<PreferencesWindow>();
        // The unique_ptr owns the window, so Qt must not delete it on close as well.
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        return m_window.get();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(utils::UserLogManager::instance().initialize(QDir::homePath() + "/logs", 1 << 20, 30));
        // The built translations, beside this test program as beside Tessara.
        const QString target = QCoreApplication::applicationDirPath() + "/lan";
        QDir().mkpath(target);
        // Every built language; each choice's own case fails when its file is missing.
        const QString built = tessara::test::binDir() + "/lan";
        for (const QString& name : QDir(built).entryList({QStringLiteral("*.qm")}, QDir::Files)) {
            // QFile::copy does not overwrite, so a file left by an earlier run has to go first.
            QFile::remove(target + "/" + name);
            QVERIFY2(QFile::copy(built + "/" + name, target + "/" + name), qPrintable(name));
        }
        QVERIFY(QFile::exists(target + "/zh_CN.qm"));
        // Only the export folder caption gets the prepared folder; another caption is answered
        // like a cancelled dialog. The caption is matched in English, so the browse button has to
        // be used while no translation is loaded.
        PreferencesWindow::setFolderPicker(
            [this](QWidget*, const QString& caption, const QString&) {
                return caption == QStringLiteral("Choose Export Folder") ? m_pickedFolder : QString();
            });
    }
    void cleanup()
    {
        // The window goes first, so it does not react to the settings and language being reset
        // below.
        m_window.reset();
        // The key list is a copy taken once before the loop, so removing keys while walking
        // through it is fine.
        for (const QString& key : storedKeys())
            AppSettings::instance().removeValue(key);
        QFile::remove(utils::UserLogManager::instance().currentFile());
        // Later tests compare with the English source texts, so a language loaded by one test must
        // not remain.
        LanguageManager::instance()->loadTranslation(QStringLiteral("none"));
    }

    void openingWritesOnlyTheNormalisedIdleTime()
    {
        AppSettings::instance().setRestoreScreenTime(QStringLiteral("12"));
        PreferencesWindow* window = open();
        QSignalSpy changed(window, &PreferencesWindow::onRestoreScreenTimeChanged);
        QCOMPARE(child<QComboBox>(window, "resumeComboBox")->currentText(), QStringLiteral("5"));
        QCOMPARE(AppSettings::instance().value("user_restore_screen_time").toString(), QStringLiteral("5"));
        // Comparing the complete list shows that opening wrote this one key and no other: the
        // stored 12 became 5 and no default was added for the remaining controls.
        QCOMPARE(storedKeys(), QStringList{"user_restore_screen_time"});
        QCOMPARE(changed.count(), 0);
        // The page shown at opening is General.
        QCOMPARE(child<QStackedWidget>(window, "stackedWidget")->currentIndex(), 0);
        QVERIFY(child<QPushButton>(window, "btnNavGeneral")->isChecked());
        QCOMPARE(logEntries("Changed export setting"), 0);
    }

    void pickingAnIdleTimeStoresAndAnnouncesIt()
    {
        PreferencesWindow* window = open();
        QSignalSpy changed(window, &PreferencesWindow::onRestoreScreenTimeChanged);
        child<QComboBox>(window, "resumeComboBox")->setCurrentText(QStringLiteral("30"));
        // One pick, one announcement, carrying the minutes as text.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toString(), QStringLiteral("30"));
        QCOMPARE(AppSettings::instance().restoreScreenTime(), QStringLiteral("30"));
    }

    void navigationShowsEachPage()
    {
        PreferencesWindow* window = open();
        auto* stack = child<QStackedWidget>(window, "stackedWidget");
        // Both arrays share one index: entry i of the second is the page that button i must show.
        const char* buttons[] = {"btnNavGeneral", "btnNavAudio", "btnNavImaging", "btnNavExport"};
        const char* pages[] = {"pageGeneral", "pageAudio", "pageImaging", "pageExport"};
        // Starts away from page 0, which is already open, so each of the four clicks has to change
        // the page.
        for (int i : {2, 1, 3, 0}) {
            child<QPushButton>(window, buttons[i])->click();
            QCOMPARE(stack->currentWidget()->objectName(), QString::fromLatin1(pages[i]));
            QVERIFY(child<QPushButton>(window, buttons[i])->isChecked());
        }
    }

    void storedLanguageIsSelected_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("german") << "de_DE" << "Deutsch";
        QTest::newRow("chinese") << "zh_CN" << "简体中文";
        // A code without an item shows English, but the stored it_IT stays as it is, because
        // showing a fallback is not a choice by the user.
        QTest::newRow("unknown code") << "it_IT" << "English";
    }
    void storedLanguageIsSelected()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        AppSettings::instance().setLanguage(stored);
        PreferencesWindow* window = open();
        QCOMPARE(child<QComboBox>(window, "lanComboBox")->currentText(), shown);
        QCOMPARE(AppSettings::instance().language(), stored);
    }

    // Every item of the language choice stores its own locale and shows the
    // window in that language (English only for English).
    void everyLanguageChoiceLoadsItsLanguage_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("code");
        // The index is the position in the combo box, so these rows have to follow the order of
        // its items.
        QTest::newRow("English") << 0 << "en_US";
        QTest::newRow("Español") << 1 << "es_ES";
        QTest::newRow("Français") << 2 << "fr_FR";
        QTest::newRow("Português") << 3 << "pt_PT";
        QTest::newRow("Русский") << 4 << "ru_RU";
        QTest::newRow("Deutsch") << 5 << "de_DE";
        QTest::newRow("简体中文") << 6 << "zh_CN";
    }
    void everyLanguageChoiceLoadsItsLanguage()
    {
        QFETCH(int, index);
        QFETCH(QString, code);
        // Checked first, so a translation that was not built is reported as such and not as a
        // wrong title.
        QVERIFY2(QFile::exists(LanguageManager::translationFile(code)), qPrintable(code + " is not built"));
        // Start from another language, so that every choice is a change.
        AppSettings::instance().setLanguage(index == 0 ? QStringLiteral("zh_CN") : QStringLiteral("en_US"));
        PreferencesWindow* window = open();
        auto* title = child<QLabel>(window, "titleLabel");
        child<QComboBox>(window, "lanComboBox")->setCurrentIndex(index);
        QCOMPARE(AppSettings::instance().language(), code);
        // Both sides must agree: for en_US the title is "Preferences", for de_DE it must be
        // something else. The check waits because the title may change only when later events are
        // processed.
        QTRY_VERIFY2((title->text() == QStringLiteral("Preferences")) == (code == QStringLiteral("en_US")),
                     qPrintable(title->text()));
        // The lookup goes through the translator now loaded, so the title must be that language's
        // own text and not merely different from English.
        QCOMPARE(QCoreApplication::translate("PreferencesWindow", "Preferences"), title->text());
    }

    // Every page in every shipped language: each text is shown whole in
    // its own place (no label cut or running under a control beside it, no
    // choice or button text cut) and inside the window.
    void pagesShowTheirTextsWhole_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("page");
        // One row for each pair of locale and page, so a failure names both.
        for (const QString& locale : tessara::test::shippedLocales()) {
            for (int page = 0; page < 4; ++page)
                QTest::addRow("%s, page %d", qPrintable(locale), page) << locale << page;
        }
    }
    void pagesShowTheirTextsWhole()
    {
        TESSARA_SHOW_ROW_LANGUAGE(language);
        QFETCH(int, page);
        PreferencesWindow* window = open();
        window->show();
        // The visibility tests and sizes below only mean something once the window is on screen
        // and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* stack = child<QStackedWidget>(window, "stackedWidget");
        stack->setCurrentIndex(page);
        // Lets the page just switched to finish its layout before positions are read.
        QCoreApplication::processEvents();
        QWidget* shown = stack->currentWidget();
        const QRect pageRect = shown->rect();
        // Widgets may sit in nested containers, where pos() is relative to the direct parent.
        // Mapping them into the page makes the rectangles comparable.
        const auto placeOf = [shown](const QWidget* widget) {
            return QRect(widget->mapTo(shown, QPoint(0, 0)), widget->size());
        };
        QList<QWidget*> controls;
        // Gathers the visible controls that a label could run under. Hidden ones are left out,
        // since they cover nothing.
        for (QWidget* widget : shown->findChildren<QWidget*>()) {
            if (widget->isVisible() && (qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractButton*>(widget) ||
                                        qobject_cast<QLineEdit*>(widget) || qobject_cast<PrefToggleSwitch*>(widget)))
                controls << widget;
        }
        // Findings are collected instead of failing at the first one, so a single run lists each
        // text that does not fit.
        QStringList cut;
        for (QLabel* label : shown->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            // The measurement uses the label's own alignment and wrapping, because a wrapped text
            // needs height where an unwrapped one needs width.
            const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
            const QString overflow =
                tessara::test::textOverflow(QFontMetrics(label->font()), label->contentsRect(), flags, label->text());
            if (!overflow.isEmpty())
                cut << overflow;
            const QRect place = placeOf(label);
            if (!pageRect.contains(place))
                cut << label->text() + QStringLiteral(": outside the page");
            // Where the text is drawn, not the label's empty rest.
            const QRect ink = QFontMetrics(label->font())
                                  .boundingRect(label->contentsRect(), flags, label->text())
                                  .translated(place.topLeft());
            // The ink rectangle was moved by the label's top left corner, so it is in page
            // coordinates like the controls. A wide label whose short text ends before a control
            // is therefore no finding, even if the label itself reaches under it.
            for (QWidget* control : controls) {
                if (ink.intersects(placeOf(control)))
                    cut << label->text() + QStringLiteral(": under ") + control->objectName();
            }
        }
        // The navigation buttons are looked up in their own panel, since the search above covers
        // only the current page.
        for (QPushButton* nav : child<QWidget>(window, "navPanel")->findChildren<QPushButton*>()) {
            const QString overflow = tessara::test::buttonOverflow(nav);
            if (!overflow.isEmpty())
                cut << overflow;
        }
        for (QWidget* control : controls) {
            if (!pageRect.contains(placeOf(control)))
                cut << control->objectName() + QStringLiteral(": outside the page");
            // Combo boxes and push buttons are also measured for their texts. Line edits and
            // toggle switches only have to lie inside the page.
            if (auto* combo = qobject_cast<QComboBox*>(control))
                cut << tessara::test::comboOverflow(combo);
            else if (auto* button = qobject_cast<QPushButton*>(control)) {
                const QString overflow = tessara::test::buttonOverflow(button);
                if (!overflow.isEmpty())
                    cut << overflow;
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }

    void switchingTheLanguageTranslatesTheOpenWindow()
    {
        PreferencesWindow* window = open();
        auto* title = child<QLabel>(window, "titleLabel");
        auto* hint = child<QLabel>(window, "labelMonitorHint");
        auto* monitors = child<QComboBox>(window, "monitorComboBox");
        QCOMPARE(title->text(), QStringLiteral("Preferences"));
        QCOMPARE(monitors->itemText(0), QStringLiteral("Auto (First Secondary)"));
        child<QComboBox>(window, "lanComboBox")->setCurrentText(QStringLiteral("简体中文"));
        QCOMPARE(AppSettings::instance().language(), QStringLiteral("zh_CN"));
        // Only this first comparison waits. Once the title has changed, the navigation, the
        // monitor items and the hint must already be translated too.
        QTRY_COMPARE(title->text(), QStringLiteral("偏好设置"));
        QCOMPARE(child<QPushButton>(window, "btnNavGeneral")->text(), QStringLiteral("常规"));
        QCOMPARE(monitors->itemText(0), QStringLiteral("自动（第一个副屏）"));
        QCOMPARE(hint->text(), QStringLiteral("连接第二台显示器以启用患者屏幕。"));
        // The monitor choice was rebuilt, not written.
        QVERIFY(!storedKeys().contains("user_patient_screen_monitor"));
    }

    void oneScreenDisablesTheMonitorChoice()
    {
        // The expectations below hold for a single display only, so the setup is checked first.
        QCOMPARE(QGuiApplication::screens().size(), qsizetype(1));
        // A key that matches no connected display, as after a monitor was unplugged.
        AppSettings::instance().setValue("user_patient_screen_monitor", "v2:gone");
        PreferencesWindow* window = open();
        auto* monitors = child<QComboBox>(window, "monitorComboBox");
        QCOMPARE(monitors->count(), 1);
        // With nothing to match the stored key, the window shows "auto" as its only item.
        QCOMPARE(monitors->currentData().toString(), QStringLiteral("auto"));
        QVERIFY(!monitors->isEnabled());
        QVERIFY(!child<QPushButton>(window, "btnMonitorTest")->isEnabled());
        QCOMPARE(child<QLabel>(window, "labelMonitorHint")->text(),
                 QStringLiteral("Connect a second display to enable the patient screen."));
        // A key no longer offered is kept until the user picks an item.
        QCOMPARE(AppSettings::instance().value("user_patient_screen_monitor").toString(), QStringLiteral("v2:gone"));
    }

    void recordDuration_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("shownIndex");
        QTest::newRow("absent") << QVariant() << 0;
        QTest::newRow("30") << QVariant(30) << 1;
        QTest::newRow("60") << QVariant(60) << 2;
        // A number that is not offered is treated like text or a missing key: the first item is
        // shown.
        QTest::newRow("45") << QVariant(45) << 0;
        QTest::newRow("text") << QVariant("long") << 0;
    }
    void recordDuration()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, shownIndex);
        // The "absent" row carries an invalid variant and must leave the key out of the file. The
        // other rows are expected back as text, 30 as "30".
        if (stored.isValid())
            AppSettings::instance().setValue("user_nimbrel_max_record_minutes", stored);
        PreferencesWindow* window = open();
        auto* combo = child<QComboBox>(window, "recordDurationCombo");
        QCOMPARE(combo->currentIndex(), shownIndex);
        // Shown as "10" but stored unchanged until the user picks.
        QCOMPARE(AppSettings::instance().value("user_nimbrel_max_record_minutes"), stored.isValid() ? QVariant(stored.toString()) : QVariant());
        // In the row "60" this item is already selected, so nothing changes and the stored 60 has
        // to be intact. In the other rows the pick writes it.
        combo->setCurrentIndex(2);
        QCOMPARE(AppSettings::instance().value("user_nimbrel_max_record_minutes").toInt(), 60);
        // Picking the first item now stores 10, although merely showing it at opening stored
        // nothing.
        combo->setCurrentIndex(0);
        QCOMPARE(AppSettings::instance().value("user_nimbrel_max_record_minutes").toInt(), 10);
    }

    void eyeSideIdentification()
    {
        PreferencesWindow* window = open();
        auto* combo = child<QComboBox>(window, "identifyCombox");
        // Without a stored key the choice is "Manual".
        QCOMPARE(combo->currentText(), QStringLiteral("Manual"));
        combo->setCurrentIndex(0);
        QCOMPARE(AppSettings::instance().value("user_is_osod_auto").toBool(), true);
        combo->setCurrentText(QStringLiteral("Manual"));
        QCOMPARE(AppSettings::instance().value("user_is_osod_auto").toBool(), false);
        // A missing key would also read as false, so this shows that false was really written.
        QVERIFY(AppSettings::instance().value("user_is_osod_auto").isValid());
    }

    void automaticDownloadSwitchStoresTheInverse()
    {
        PreferencesWindow* window = open();
        auto* automatic = child<PrefToggleSwitch>(window, "alwaysAskExportCheck");
        // No key: asking is the default, so the switch is off.
        QVERIFY(!automatic->isChecked());
        // The switch means "download without asking" while the key means "always ask", so on is
        // stored as false and off as true.
        QTest::mouseClick(automatic, Qt::LeftButton);
        QVERIFY(automatic->isChecked());
        QCOMPARE(AppSettings::instance().value("user_export_always_ask").toBool(), false);
        // The space bar has to take the same path as the mouse, including the log entry.
        QTest::keyClick(automatic, Qt::Key_Space);
        QCOMPARE(AppSettings::instance().value("user_export_always_ask").toBool(), true);
        QCOMPARE(logEntries("Changed export setting"), 2);

        auto* watermark = child<PrefToggleSwitch>(window, "exportWatermarkCheck");
        QVERIFY(!watermark->isChecked());
        // A change made from code is stored and logged like a click, which brings the count from 2
        // to 3.
        watermark->setChecked(true);
        QCOMPARE(AppSettings::instance().value("user_is_export_watermark").toBool(), true);
        QCOMPARE(logEntries("Changed export setting"), 3);
    }

    void exportFolderIsWrittenOnlyWhenItChanges()
    {
        const QString stored = QDir::homePath() + "/exports";
        // Written straight to the settings and not through the window, so the log still holds no
        // entry for it.
        AppSettings::instance().setValue("user_export_folder", stored);
        PreferencesWindow* window = open();
        auto* edit = child<QLineEdit>(window, "exportFolderEdit");
        auto* browse = child<QPushButton>(window, "btnBrowseExportFolder");
        QCOMPARE(edit->text(), stored);
        QVERIFY(edit->isReadOnly());

        // Picking the folder that is already set counts as no change and must not add a log entry.
        m_pickedFolder = stored;
        browse->click();
        QCOMPARE(logEntries("Changed export setting"), 0);

        m_pickedFolder.clear();  // cancelled
        browse->click();
        // A cancelled choice leaves the shown folder alone instead of emptying it.
        QCOMPARE(edit->text(), stored);
        QCOMPARE(logEntries("Changed export setting"), 0);

        m_pickedFolder = QDir::homePath() + "/other";
        browse->click();
        QCOMPARE(edit->text(), m_pickedFolder);
        QCOMPARE(AppSettings::instance().value("user_export_folder").toString(), m_pickedFolder);
        // The first real change, and so the first entry after three uses of the button.
        QCOMPARE(logEntries("Changed export setting"), 1);

        // The edit's own end of editing stores the trimmed text, once.
        edit->setText("  " + stored + "  ");
        // The edit is read-only, so the test emits the signal itself to reach the code behind it.
        emit edit->editingFinished();
        QCOMPARE(edit->text(), stored);
        QCOMPARE(AppSettings::instance().value("user_export_folder").toString(), stored);
        // The text now equals the stored folder, so this second signal adds nothing: the count is
        // 2, not 3.
        emit edit->editingFinished();
        QCOMPARE(logEntries("Changed export setting"), 2);
    }

    void toggleSwitchPaintsItsState_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("own size") << QSize(44, 24);
        // A size other than the hint shows that the knob follows the right edge and the vertical
        // middle.
        QTest::newRow("wider") << QSize(80, 30);
    }
    void toggleSwitchPaintsItsState()
    {
        QFETCH(QSize, size);
        PrefToggleSwitch toggle;
        QCOMPARE(toggle.sizeHint(), QSize(44, 24));
        QCOMPARE(toggle.minimumSizeHint(), QSize(44, 24));
        QVERIFY(toggle.isCheckable());
        toggle.setFixedSize(size);
        const int mid = size.height() / 2;
        // Renders the switch anew on each call, so a sample shows the present state, and the
        // widget need not be on screen.
        const auto pixel = [&](int x) { return toggle.grab().toImage().pixelColor(x, mid); };
        const int knobLeft = 2 + 10;
        // Both sample points lie where the middle of the knob is expected: x = 12 when off, and
        // when on 44 - 22 + 10 = 32, or 68 for the width of 80.
        const int knobRight = size.width() - 22 + 10;
        QCOMPARE(pixel(knobLeft), QColor(Qt::white));
        // When off, the knob is on the left and the right point shows the grey track.
        QCOMPARE(pixel(knobRight), QColor(204, 204, 204));
        toggle.setChecked(true);
        QCOMPARE(pixel(knobRight), QColor(Qt::white));
        // When on, the two points change roles and the left one shows the blue track.
        QCOMPARE(pixel(knobLeft), QColor(49, 133, 199));
    }

    void displayKeysAndLabels()
    {
        // Serial first, then the device path, then maker, model and name;
        // blanks and case do not matter.
        const QString bySerial = displayKey(" Dell ", "U2720", "ABC123", "\\\\?\\DISPLAY#1", "DP-1");
        // Path and screen name differ here, yet the key stays the same, because a serial number
        // makes them irrelevant.
        QCOMPARE(bySerial, displayKey("dell", "u2720", "abc123", "", "HDMI-2"));
        // The hashed text is built from the trimmed, lower-case parts joined by bars, with the
        // kind of key in front. Changing any of this would make stored choices stop matching their
        // displays.
        QCOMPARE(bySerial,
                 QStringLiteral("v2:")
                     + QCryptographicHash::hash("serial|dell|u2720|abc123", QCryptographicHash::Sha256).toHex());
        // Without a serial number the path decides alone; maker and model do not enter the hash.
        QCOMPARE(displayKey("Dell", "U2720", "", "PATH-1", "DP-1"),
                 QStringLiteral("v2:") + QCryptographicHash::hash("path|path-1", QCryptographicHash::Sha256).toHex());
        // A serial number of blanks counts as empty, and the path is empty too, so the key falls
        // back to maker, model and screen name.
        QCOMPARE(displayKey("Dell", "U2720", " ", "", "DP-1"),
                 QStringLiteral("v2:")
                     + QCryptographicHash::hash("screen|dell|u2720|dp-1", QCryptographicHash::Sha256).toHex());

        QScreen* screen = QGuiApplication::primaryScreen();
        const QString size = QStringLiteral("(%1x%2)").arg(screen->geometry().width()).arg(screen->geometry().height());
        QCOMPARE(displayLabel(screen, "  Wall Monitor "), "Wall Monitor " + size);
        // An empty name falls back to the screen's own name, and to "Display" if that is empty as
        // well.
        QCOMPARE(displayLabel(screen, ""), (screen->name().isEmpty() ? "Display" : screen->name()) + " " + size);
        // A null screen gives an empty label, even when a name is supplied.
        QCOMPARE(displayLabel(nullptr, "x"), QString());
    }
};

TESSARA_TEST_MAIN(TestPreferencesWindow)
#include "test_preferences_window.moc"
