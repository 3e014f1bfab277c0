#include "app/LanguageManager.h"

#include "app/AppSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

namespace {

// Texts of Qt's print dialog that Qt 6.4's own Spanish and French catalogues
// (qtbase_es, qtbase_fr) lack: they date from before these texts were added,
// and Qt 6 has no print support catalogue of its own to add them. The
// program's translation carries them for every language; the translator
// below asks it before Qt's catalogue.
[[maybe_unused]] constexpr const char* kPrintDialogTexts[] = {
    QT_TRANSLATE_NOOP("QPrintDialog", "%1 does not follow the correct syntax. Please use ',' to "
        "separate ranges and pages, '-' to define ranges and make sure "
        "ranges do not intersect with each other."),
    QT_TRANSLATE_NOOP("QPrintDialog", "Invalid Pages Definition"),
    QT_TRANSLATE_NOOP("QPrintDialog", "Duplex Settings Conflicts"),
    QT_TRANSLATE_NOOP("QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?"),
    QT_TRANSLATE_NOOP("QPrintPropertiesDialog", "Printer Properties"),
    QT_TRANSLATE_NOOP("QPrintPropertiesDialog", "Advanced Option Conflicts"),
    QT_TRANSLATE_NOOP("QPrintPropertiesDialog", "Page Setup Conflicts"),
    QT_TRANSLATE_NOOP("QPrintPropertiesDialog",
        "There are conflicts in page setup options. Do you want to fix them?"),
    QT_TRANSLATE_NOOP("QPrintPropertiesDialog",
        "There are conflicts in some advanced options. Do you want to fix them?"),
    QT_TRANSLATE_NOOP("QPrintPropertiesWidget", "Advanced"),
    QT_TRANSLATE_NOOP("QPrintPropertiesWidget", "There are conflicts in some options. Please fix them."),
    QT_TRANSLATE_NOOP("QPrintSettingsOutput", "Pages"),
    QT_TRANSLATE_NOOP("QPrintSettingsOutput",
        "Specify pages or ranges separated by commas. Ranges are specified by two "
        "numbers separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9."),
    QT_TRANSLATE_NOOP("QPrintSettingsOutput", "Double Sided Printing"),
    QT_TRANSLATE_NOOP("QPrintSettingsOutput", "Off"),
    QT_TRANSLATE_NOOP("QPrintSettingsOutput", "Long side binding"),
    QT_TRANSLATE_NOOP("QPrintSettingsOutput", "Short side binding"),
};

// Texts of Qt's own file dialog. Qt 6 has no European Portuguese catalogue:
// the one found (Qt 4's qt_pt_PT, from before these dialogs changed) lacks
// most of them and misspells others, and the rest would come from the
// Brazilian catalogue, so the dialog would mix both. The program's
// translation carries them for every language (the others as their own Qt
// catalogue has them); the translator below asks it first.
[[maybe_unused]] constexpr const char* kFileDialogTexts[] = {
    QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "Alias"),
    QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "Drive"),
    QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "File"),
    QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "File Folder"),
    QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "Folder"),
    QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "Shortcut"),
    QT_TRANSLATE_NOOP("QAbstractFileIconProvider", "Unknown"),
    QT_TRANSLATE_NOOP("QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given."),
    QT_TRANSLATE_NOOP("QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given."),
    QT_TRANSLATE_NOOP("QFileDialog", "%1 already exists.\nDo you want to replace it?"),
    QT_TRANSLATE_NOOP("QFileDialog", "&Choose"),
    QT_TRANSLATE_NOOP("QFileDialog", "&Delete"),
    QT_TRANSLATE_NOOP("QFileDialog", "&New Folder"),
    QT_TRANSLATE_NOOP("QFileDialog", "&Open"),
    QT_TRANSLATE_NOOP("QFileDialog", "&Rename"),
    QT_TRANSLATE_NOOP("QFileDialog", "&Save"),
    QT_TRANSLATE_NOOP("QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?"),
    QT_TRANSLATE_NOOP("QFileDialog", "All Files (*)"),
    QT_TRANSLATE_NOOP("QFileDialog", "All files (*)"),
    QT_TRANSLATE_NOOP("QFileDialog", "Are you sure you want to delete '%1'?"),
    QT_TRANSLATE_NOOP("QFileDialog", "Back"),
    QT_TRANSLATE_NOOP("QFileDialog", "Change to detail view mode"),
    QT_TRANSLATE_NOOP("QFileDialog", "Change to list view mode"),
    QT_TRANSLATE_NOOP("QFileDialog", "Could not delete directory."),
    QT_TRANSLATE_NOOP("QFileDialog", "Create New Folder"),
    QT_TRANSLATE_NOOP("QFileDialog", "Create a New Folder"),
    QT_TRANSLATE_NOOP("QFileDialog", "Delete"),
    QT_TRANSLATE_NOOP("QFileDialog", "Detail View"),
    QT_TRANSLATE_NOOP("QFileDialog", "Directories"),
    QT_TRANSLATE_NOOP("QFileDialog", "Directory:"),
    QT_TRANSLATE_NOOP("QFileDialog", "File &name:"),
    QT_TRANSLATE_NOOP("QFileDialog", "Files"),
    QT_TRANSLATE_NOOP("QFileDialog", "Files of type:"),
    QT_TRANSLATE_NOOP("QFileDialog", "Find Directory"),
    QT_TRANSLATE_NOOP("QFileDialog", "Forward"),
    QT_TRANSLATE_NOOP("QFileDialog", "Go back"),
    QT_TRANSLATE_NOOP("QFileDialog", "Go forward"),
    QT_TRANSLATE_NOOP("QFileDialog", "Go to the parent directory"),
    QT_TRANSLATE_NOOP("QFileDialog", "List View"),
    QT_TRANSLATE_NOOP("QFileDialog", "List of places and bookmarks"),
    QT_TRANSLATE_NOOP("QFileDialog", "Look in:"),
    QT_TRANSLATE_NOOP("QFileDialog", "New Folder"),
    QT_TRANSLATE_NOOP("QFileDialog", "Open"),
    QT_TRANSLATE_NOOP("QFileDialog", "Parent Directory"),
    QT_TRANSLATE_NOOP("QFileDialog", "Recent Places"),
    QT_TRANSLATE_NOOP("QFileDialog", "Remove"),
    QT_TRANSLATE_NOOP("QFileDialog", "Save As"),
    QT_TRANSLATE_NOOP("QFileDialog", "Show "),
    QT_TRANSLATE_NOOP("QFileDialog", "Show &hidden files"),
    QT_TRANSLATE_NOOP("QFileDialog", "Sidebar"),
    QT_TRANSLATE_NOOP("QFileSystemModel", "Computer"),
    QT_TRANSLATE_NOOP("QFileSystemModel", "Date Modified"),
    QT_TRANSLATE_NOOP("QFileSystemModel", "Kind"),
    QT_TRANSLATE_NOOP("QFileSystemModel", "My Computer"),
    QT_TRANSLATE_NOOP("QFileSystemModel", "Name"),
    QT_TRANSLATE_NOOP("QFileSystemModel", "Size"),
    QT_TRANSLATE_NOOP("QFileSystemModel", "Type"),
};

// The context menu of every text field (QLineEdit) and text box
// (QWidgetTextControl). For European Portuguese it would come from the
// Brazilian catalogue ("Excluir"), so the program's translation carries it for
// every language (the others as their own Qt catalogue has them).
[[maybe_unused]] constexpr const char* kTextFieldMenuTexts[] = {
    QT_TRANSLATE_NOOP("QLineEdit", "&Undo"),
    QT_TRANSLATE_NOOP("QLineEdit", "&Redo"),
    QT_TRANSLATE_NOOP("QLineEdit", "Cu&t"),
    QT_TRANSLATE_NOOP("QLineEdit", "&Copy"),
    QT_TRANSLATE_NOOP("QLineEdit", "&Paste"),
    QT_TRANSLATE_NOOP("QLineEdit", "Delete"),
    QT_TRANSLATE_NOOP("QLineEdit", "Select All"),
    QT_TRANSLATE_NOOP("QWidgetTextControl", "&Undo"),
    QT_TRANSLATE_NOOP("QWidgetTextControl", "&Redo"),
    QT_TRANSLATE_NOOP("QWidgetTextControl", "Cu&t"),
    QT_TRANSLATE_NOOP("QWidgetTextControl", "&Copy"),
    QT_TRANSLATE_NOOP("QWidgetTextControl", "Copy &Link Location"),
    QT_TRANSLATE_NOOP("QWidgetTextControl", "&Paste"),
    QT_TRANSLATE_NOOP("QWidgetTextControl", "Delete"),
    QT_TRANSLATE_NOOP("QWidgetTextControl", "Select All"),
};

// The program's translation with Qt's own for the same locale behind it, as
// one translator: a change of language installs or removes one object, so
// every window hears of it once.
class ProgramTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool loadLocale(const QString& file, const QString& locale)
    {
        if (!load(file))
            return false;
        // Only for a language the program has itself, so that the screen
        // never mixes two languages.
        // Without a catalogue of Qt's own, Qt's texts stay in English; the
        // log line of the installed translation says which came (hasQtTexts).
        const QString folder = LanguageManager::qtTranslationsPath();
        [[maybe_unused]] const bool qtTexts = m_qt.load(QLocale(locale), QStringLiteral("qt"), QStringLiteral("_"), folder);
        // A country whose Qt 6 catalog is missing (Qt's European Portuguese
        // dates from Qt 4: no standard buttons, an old file dialog) takes the
        // rest from another country's catalog of the same language.
        const QString language = locale.section(QLatin1Char('_'), 0, 0);
        const QDir qtFolder(folder);
        if (!language.isEmpty() && !qtFolder.exists(QStringLiteral("qtbase_%1.qm").arg(locale)) &&
            !qtFolder.exists(QStringLiteral("qtbase_%1.qm").arg(language))) {
            const QStringList variants = qtFolder.entryList({QStringLiteral("qtbase_%1_*.qm").arg(language)},
                                                            QDir::Files, QDir::Name);
            if (!variants.isEmpty()) {
                [[maybe_unused]] const bool variant = m_variant.load(qtFolder.filePath(variants.first()));
            }
        }
        return true;
    }

    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        for (const QTranslator* translator : {static_cast<const QTranslator*>(this), &m_qt, &m_variant}) {
            const QString text = translator == this ? QTranslator::translate(context, source, disambiguation, n)
                                                    : translator->translate(context, source, disambiguation, n);
            if (!text.isEmpty())
                return text;
        }
        return QString();
    }

    bool isEmpty() const override { return QTranslator::isEmpty() && m_qt.isEmpty() && m_variant.isEmpty(); }
    bool hasQtTexts() const { return !m_qt.isEmpty() || !m_variant.isEmpty(); }

private:
    QTranslator m_qt;
    QTranslator m_variant;
};

}  // namespace

LanguageManager* LanguageManager::instance()
{
    static LanguageManager* manager = new LanguageManager;
    return manager;
}

LanguageManager::LanguageManager()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

QString LanguageManager::currentLanguage() const
{
    return AppSettings::instance().language();
}

void LanguageManager::setLanguage(const QString& locale)
{
    AppSettings::instance().setLanguage(locale);
    QTimer::singleShot(0, this, [this, locale]() { loadTranslation(locale); });
}

QString LanguageManager::translationFile(const QString& locale)
{
    return QCoreApplication::applicationDirPath() + "/lan/" + locale + ".qm";
}

void LanguageManager::loadTranslation(const QString& locale)
{
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
        m_translator = nullptr;
    }
    auto* translator = new ProgramTranslator(this);
    m_translator = translator;
    // One line a language change, so that an installation missing its
    // "lan" folder or Qt's own catalogs shows in the log.
    const QString file = translationFile(locale);
    if (translator->loadLocale(file, locale)) {
        QCoreApplication::installTranslator(m_translator);
        qInfo().noquote() << "Translation loaded:" << file << "(Qt's own texts:"
                          << (translator->hasQtTexts() ? "loaded)" : "missing)");
    } else {
        qWarning().noquote() << "Translation not loaded:" << file;
    }
}

QString LanguageManager::qtTranslationsPath()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool LanguageManager::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange)
        emit languageChanged();
    return QObject::eventFilter(watched, event);
}
