/*
 * Lets the user type a text annotation in place on a graphics scene. Key presses arriving by
 * either event path pass through handleReturn() first, which ends editing before the base class
 * can insert a line break. Other keys reach keyPressEvent(), which fits the width to the text.
 */
#include "imaging/TextItem.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QTextDocument>
#include <QTextOption>

TextItem::TextItem(const QPointF& position, QGraphicsItem* parent)
    : QGraphicsTextItem(parent), m_start(position), m_end(position)
{
    setTextInteractionFlags(Qt::TextEditorInteraction);
    setPos(position);
    setPlainText(QString());
    setTextWidth(200);
    setDefaultTextColor(m_textColor);
    QTextOption option = document()->defaultTextOption();
    // Without this, text longer than the width would wrap onto a second line before the box is
    // widened.
    option.setWrapMode(QTextOption::NoWrap);
    document()->setDefaultTextOption(option);
    setFlag(QGraphicsItem::ItemIsSelectable, true);
}

void TextItem::keyPressEvent(QKeyEvent* event)
{
    // The base class goes first so that the measured text includes this key.
    QGraphicsTextItem::keyPressEvent(event);
    const qreal advance = QFontMetricsF(document()->defaultFont()).horizontalAdvance(toPlainText());
    // The width grows but does not shrink: at 200, text 230 wide gives 250.
    if (advance > textWidth())
        setTextWidth(advance + 20);
}

bool TextItem::handleReturn(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    finishEditing();
    event->accept();
    return true;
}

bool TextItem::sceneEvent(QEvent* event)
{
    if (handleReturn(event))
        return true;
    return QGraphicsTextItem::sceneEvent(event);
}

bool TextItem::event(QEvent* event)
{
    if (handleReturn(event))
        return true;
    return QGraphicsTextItem::event(event);
}

void TextItem::finishEditing()
{
    m_editing = false;
    clearFocus();
    setTextInteractionFlags(Qt::NoTextInteraction);
    update();
}

void TextItem::setTextColor(const QColor& color)
{
    m_textColor = color;
    setDefaultTextColor(color);
    update();
}
