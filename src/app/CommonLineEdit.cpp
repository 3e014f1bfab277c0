/*
 * Filters its own events to catch the Paste shortcut before QLineEdit sees the key, and sets the
 * flattened clipboard text instead.
 */
#include "app/CommonLineEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

CommonLineEdit::CommonLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    installEventFilter(this);
}

QString CommonLineEdit::flattened(QString text)
{
    // Pairs go first, so that "a\r\nb" gets one space and not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

bool CommonLineEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        setText(flattened(clipboard ? clipboard->text() : QString()));
        // Stops the key here; otherwise QLineEdit would paste the raw text as well.
        return true;
    }
    return QLineEdit::eventFilter(watched, event);
}
