#pragma once

#include <QObject>
#include <QString>

class QTranslator;

// Switches the user-interface language at run time. The translation of a
// locale is PROGRAM/lan/<locale>.qm beside the program; Qt's own texts (file
// and print dialogs, context menus, standard buttons) follow it from Qt's
// translations of the same locale. The choice is kept in the user settings. Every window that sets translated texts listens to
// languageChanged, which follows each installation or removal of a
// translation. GUI thread only.
class LanguageManager : public QObject
{
    Q_OBJECT
public:
    // Created on the first call (GUI thread, during start-up) and kept until exit.
    static LanguageManager* instance();

    QString currentLanguage() const;
    // Stores the choice and loads its translation when control returns to
    // the event loop, never inside the call.
    void setLanguage(const QString& locale);
    // Replaces the installed translation. A missing or invalid file leaves
    // the source texts.
    void loadTranslation(const QString& locale);

    static QString translationFile(const QString& locale);
    // The folder of Qt's own translations ("qt_<language>.qm").
    static QString qtTranslationsPath();

signals:
    void languageChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LanguageManager();

    QTranslator* m_translator = nullptr;
};
