#pragma once

// Layout tests run once per shipped language: a data row per locale, and the
// real built translation (the one Tessara loads, with Qt's own catalogue
// behind it) installed while a row runs.
#include "app/LanguageManager.h"
#include "support/TestProfile.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>

namespace tessara::test {

// Every language the preferences offer (resources/lan/CMakeLists.txt).
inline QStringList shippedLocales()
{
    return QString::fromLatin1(TESSARA_SHIPPED_LOCALES).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// The decimal separator a shipped language writes in the numbers it shows
// (sizes, measurements, the TBUT): a comma in the European languages but
// English, a point in English and Chinese.
inline QString shownDecimalPoint(const QString& locale)
{
    static const QStringList comma = {QStringLiteral("de_DE"), QStringLiteral("es_ES"), QStringLiteral("fr_FR"),
                                      QStringLiteral("pt_PT"), QStringLiteral("ru_RU")};
    return comma.contains(locale) ? QStringLiteral(",") : QStringLiteral(".");
}

// A "locale" column with one row per shipped language.
inline void addLocaleRows()
{
    QTest::addColumn<QString>("locale");
    for (const QString& locale : shippedLocales())
        QTest::newRow(qPrintable(locale)) << locale;
}

// Installs the built translation of one locale for its lifetime, as a change
// of language does (every open window hears of it); English afterwards.
// A missing translation file fails the test rather than showing English.
class ShownLanguage
{
public:
    explicit ShownLanguage(const QString& locale)
    {
        // The built file, beside this test program as beside Tessara; copied
        // afresh once per run, so that no copy of an earlier build is read.
        static QSet<QString> copied;
        const QString target = LanguageManager::translationFile(locale);
        const QString built = binDir() + QStringLiteral("/lan/") + locale + QStringLiteral(".qm");
        if (!copied.contains(locale)) {
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::remove(target);
            if (QFile::copy(built, target))
                copied.insert(locale);
        }
        m_loaded = copied.contains(locale);
        LanguageManager::instance()->loadTranslation(locale);
        QCoreApplication::processEvents();
    }
    ~ShownLanguage()
    {
        LanguageManager::instance()->loadTranslation(QStringLiteral("none"));
        QCoreApplication::processEvents();
    }
    ShownLanguage(const ShownLanguage&) = delete;
    ShownLanguage& operator=(const ShownLanguage&) = delete;

    bool loaded() const { return m_loaded; }

private:
    bool m_loaded = false;
};

// Empty when `text` drawn in `metrics` with `flags` fits `room`; otherwise
// what was needed against what there was, for the failure message.
inline QString textOverflow(const QFontMetrics& metrics, const QRect& room, int flags, const QString& text)
{
    const QRect needed = metrics.boundingRect(room, flags, text);
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return QString();
    return QStringLiteral("\"%1\": %2x%3 in %4x%5")
        .arg(text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height());
}

// The items of a closed combo box that do not fit its text field, each with
// what it needed against what there was.
inline QStringList comboOverflow(QComboBox* combo)
{
    combo->ensurePolished();
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    option.subControls = QStyle::SC_All;
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                                       combo);
    QStringList cut;
    const QFontMetrics metrics(combo->font());
    for (int i = 0; i < combo->count(); ++i) {
        const int needed = metrics.horizontalAdvance(combo->itemText(i));
        if (needed > field.width())
            cut << QStringLiteral("%1 \"%2\": %3 in %4")
                       .arg(combo->objectName(), combo->itemText(i))
                       .arg(needed)
                       .arg(field.width());
    }
    return cut;
}

// Empty when a push button's or check box's text fits inside it; otherwise
// what it needed against what there was.
inline QString buttonOverflow(QAbstractButton* button, QStyle::SubElement contents = QStyle::SE_PushButtonContents)
{
    button->ensurePolished();
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QRect room = button->style()->subElementRect(contents, &option, button);
    if (!option.icon.isNull())
        room.setWidth(room.width() - option.iconSize.width() - 4);
    const int needed = QFontMetrics(button->font()).horizontalAdvance(button->text());
    if (needed <= room.width())
        return QString();
    return QStringLiteral("%1 \"%2\": %3 in %4").arg(button->objectName(), button->text()).arg(needed).arg(room.width());
}

// The visible sections of a header whose heading does not fit the section
// (the style sheet's font and padding included), each with what it needed
// against what there was.
inline QStringList headerOverflow(QHeaderView* header)
{
    header->ensurePolished();
    QStringList cut;
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        const int needed = header->sectionSizeHint(section);
        if (needed > header->sectionSize(section)) {
            cut << QStringLiteral("\"%1\": %2 in %3")
                       .arg(header->model()->headerData(section, header->orientation()).toString())
                       .arg(needed)
                       .arg(header->sectionSize(section));
        }
    }
    return cut;
}

}  // namespace tessara::test

// In a test function with a "locale" column: the row's language, shown.
#define TESSARA_SHOW_ROW_LANGUAGE(variable)                                                   \
    QFETCH(QString, locale);                                                                  \
    tessara::test::ShownLanguage variable(locale);                                            \
    QVERIFY2(variable.loaded(), qPrintable(locale + QStringLiteral(" translation is not built")))
