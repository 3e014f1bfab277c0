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
        const QString folder = LanguageManager::qtTranslationsPath();
        m_qt.load(QLocale(locale), QStringLiteral("qt"), QStringLiteral("_"), folder);
        // A country whose Qt 6 catalog is missing (Qt's European Portuguese
        // dates from Qt 4: no standard buttons, an old file dialog) takes the
        // rest from another country's catalog of the same language.
        const QString language = locale.section(QLatin1Char('_'), 0, 0);
        const QDir qtFolder(folder);
        if (!language.isEmpty() && !qtFolder.exists(QStringLiteral("qtbase_%1.qm").arg(locale)) &&
            !qtFolder.exists(QStringLiteral("qtbase_%1.qm").arg(language))) {
            const QStringList variants = qtFolder.entryList({QStringLiteral("qtbase_%1_*.qm").arg(language)},
                                                            QDir::Files, QDir::Name);
            if (!variants.isEmpty())
                m_variant.load(qtFolder.filePath(variants.first()));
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
    if (translator->loadLocale(translationFile(locale), locale))
        QCoreApplication::installTranslator(m_translator);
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
