#pragma once

// A translation installed on its own, without the language manager (no
// language change event): for tests of texts that are painted or built
// once. The rows come from ShippedLanguages.h.

#include "support/ShippedLanguages.h"
#include "support/TestProfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace tessara::test {

// The program's built translation of one language (<bin>/lan/<locale>.qm),
// installed for as long as the object lives. `loaded()` is false when the
// file is missing or unreadable: the test then fails instead of checking
// the English source texts.
class ShippedTranslation
{
public:
    explicit ShippedTranslation(const QString& locale)
        : m_path(binDir() + QStringLiteral("/lan/%1.qm").arg(locale))
    {
        if (QFile::exists(m_path) && m_translator.load(m_path))
            m_loaded = QCoreApplication::installTranslator(&m_translator);
    }
    ~ShippedTranslation()
    {
        if (m_loaded)
            QCoreApplication::removeTranslator(&m_translator);
    }
    ShippedTranslation(const ShippedTranslation&) = delete;
    ShippedTranslation& operator=(const ShippedTranslation&) = delete;

    bool loaded() const { return m_loaded; }
    QString path() const { return m_path; }

private:
    QString m_path;
    QTranslator m_translator;
    bool m_loaded = false;
};

}  // namespace tessara::test

// Installs the translation of the row's locale for the rest of the test
// function, failing the test when it is not built.
#define TESSARA_INSTALL_ROW_TRANSLATION(variable, locale)                                      \
    tessara::test::ShippedTranslation variable(locale);                                        \
    QVERIFY2(variable.loaded(), qPrintable(QStringLiteral("no translation at ") + variable.path()))
