#include "app/LanguageManager.h"

#include "app/AppSettings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QTranslator>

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
    m_translator = new QTranslator(this);
    if (m_translator->load(translationFile(locale)))
        QCoreApplication::installTranslator(m_translator);
}

bool LanguageManager::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange)
        emit languageChanged();
    return QObject::eventFilter(watched, event);
}
