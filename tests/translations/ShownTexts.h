#pragma once

#include "TranslationFiles.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace tessara::test {

// One text a window shows a user, and where.
struct ShownText
{
    QString where;
    QString text;
};

inline QString widgetPath(const QWidget* widget)
{
    QStringList names;
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QString name = w->objectName();
        names.prepend(name.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : name);
    }
    return names.join(QLatin1Char('/'));
}

inline QString plainText(const QString& text)
{
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// Every user-visible text of a shown window: its title, and of each child a
// user can see the label and button texts, tool tips, placeholders, combo
// box items, group and tab titles, action texts, table headers and cells.
// Texts a user typed into line edits are left out.
inline QList<ShownText> shownTexts(QWidget* window)
{
    QList<ShownText> texts;
    const auto add = [&texts](const QWidget* widget, const char* what, const QString& text) {
        if (!text.trimmed().isEmpty())
            texts.append({widgetPath(widget) + QLatin1Char(' ') + QLatin1String(what), plainText(text)});
    };
    if (!window || !window->isVisible())
        return texts;
    add(window, "window title", window->windowTitle());
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : std::as_const(widgets)) {
        if (widget != window && (!widget->isVisibleTo(window) || widget->window() != window))
            continue;
        add(widget, "tool tip", widget->toolTip());
        for (const QAction* action : widget->actions()) {
            if (action->isVisible())
                add(widget, "action", action->text());
        }
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(widget, "text", label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(widget, "text", button->text());
        else if (auto* line = qobject_cast<QLineEdit*>(widget))
            add(widget, "placeholder", line->placeholderText());
        else if (auto* edit = qobject_cast<QTextEdit*>(widget)) {
            add(widget, "placeholder", edit->placeholderText());
            if (edit->isReadOnly())
                add(widget, "text", edit->toPlainText());
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
            add(widget, "placeholder", plain->placeholderText());
            if (plain->isReadOnly())
                add(widget, "text", plain->toPlainText());
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                add(widget, "item", combo->itemText(i));
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            add(widget, "title", group->title());
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(widget, "tab", tabs->tabText(i));
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && !qobject_cast<QHeaderView*>(view)) {
            const QAbstractItemModel* model = view->model();
            auto* table = qobject_cast<QTableView*>(view);
            if (!model)
                continue;
            for (int column = 0; column < model->columnCount(); ++column) {
                if (table && table->isColumnHidden(column))
                    continue;
                if (table && table->horizontalHeader()->isVisible())
                    add(widget, "header", model->headerData(column, Qt::Horizontal).toString());
                for (int row = 0; row < model->rowCount(); ++row) {
                    const QModelIndex index = model->index(row, column);
                    add(widget, "cell", index.data().toString());
                    add(widget, "cell tool tip", index.data(Qt::ToolTipRole).toString());
                }
            }
        }
    }
    return texts;
}

// Whether a shown text is still in the English source language (or, in any
// language but Chinese, in Chinese): once the names that stay as they are
// (products, units, the user's own data) are taken out, it has a word in
// Latin letters that the language's translations never use. The words are
// those of the program's translation and of Qt's own for the language.
struct SourceLanguageCheck
{
    QSet<QString> words;  // lower case
    bool chineseAllowed = false;

    bool untranslated(const QString& text, const QStringList& keptNames) const
    {
        // CJK punctuation, ideographs and full-width forms.
        static const QRegularExpression chinese(
            QStringLiteral("[\\x{3000}-\\x{303F}\\x{4E00}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));
        // Compatibility forms as a PDF's text gives them (the "fi" ligature)
        // are read as the letters they stand for.
        QString rest = text.normalized(QString::NormalizationForm_KC);
        // Accelerator marks split no word ("S&peichern" is "Speichern").
        rest.replace(QStringLiteral("&&"), QStringLiteral(" "));
        rest.remove(QLatin1Char('&'));
        for (const QString& name : keptNames)
            rest.remove(QRegularExpression(
                QStringLiteral("(?<![\\p{L}\\p{N}])%1(?![\\p{L}\\p{N}])").arg(QRegularExpression::escape(name))));
        if (!chineseAllowed && rest.contains(chinese))
            return true;
        const QStringList found = latinWords(rest);
        return std::any_of(found.begin(), found.end(),
                           [this](const QString& word) { return word.size() > 1 && !words.contains(word); });
    }
};

}  // namespace tessara::test
