/*
 * Swaps a label and a line edit in one layout, with m_text as the committed text between them. A
 * left double click copies m_text into the line edit; Return or loss of focus commits through
 * onEditingFinished(), and Escape restores m_savedText. The label is redrawn from m_text after an
 * edit, a new text or a resize.
 */
#include "modules/clinic/ClinicEditableLabel.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

ClinicEditableLabel::ClinicEditableLabel(QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
    , m_lineEdit(new QLineEdit(this))
{
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label->setWordWrap(false);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setTextInteractionFlags(Qt::NoTextInteraction);
    m_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The label shows an elided text; it must be free to get narrower than
    // the text it was last given.
    m_label->setMinimumWidth(1);
    QFont font = m_label->font();
    font.setStyleStrategy(QFont::PreferAntialias);
    m_label->setFont(font);

    // Both widgets get the same least height, so swapping them does not make the row jump: a font
    // 16 pixels high gives 22.
    const int minimumHeight = QFontMetrics(m_label->font()).height() + 6;
    m_label->setMinimumHeight(minimumHeight);
    m_lineEdit->setMinimumHeight(minimumHeight);
    m_lineEdit->hide();
    m_lineEdit->installEventFilter(this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(0);
    layout->addWidget(m_label);
    layout->addWidget(m_lineEdit);

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(m_lineEdit, &QLineEdit::editingFinished, this, &ClinicEditableLabel::onEditingFinished);
}

// During an edit this replaces what is being typed as well; the label waits until the edit ends.
// An equal text does nothing, which also stops two-way bindings from looping.
void ClinicEditableLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_lineEdit->setText(text);
    if (!m_editing)
        refreshDisplay();
    emit textChanged(m_text);
}

Qt::Alignment ClinicEditableLabel::alignment() const
{
    return m_label->alignment();
}

void ClinicEditableLabel::setAlignment(Qt::Alignment alignment)
{
    m_label->setAlignment(alignment);
}

// Hides the QWidget method of the same name, which is not virtual: a call through a QWidget
// pointer styles this widget instead.
void ClinicEditableLabel::setStyleSheet(const QString& styleSheet)
{
    m_label->setStyleSheet(styleSheet);
    m_lineEdit->setStyleSheet(styleSheet);
}

void ClinicEditableLabel::onEditingFinished()
{
    const QString edited = m_lineEdit->text();
    const bool changed = edited != m_text;
    // Stored before the line edit hides: hiding takes its focus away, and
    // the notice that follows must find nothing left to commit.
    if (changed)
        m_text = edited;
    // Hiding the line edit can bring this slot in again; by then m_text equals the edited text and
    // m_editing is false, so the inner call only redraws.
    endEditing();
    refreshDisplay();
    if (changed) {
        emit textChanged(m_text);
        emit editingFinished(m_text);
    }
}

bool ClinicEditableLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lineEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            // Both texts go back before endEditing(), so a commit caused by the lost focus finds
            // no difference and announces nothing.
            m_text = m_savedText;
            m_lineEdit->setText(m_savedText);
            endEditing();
            refreshDisplay();
            return true;
        }
        // Handled here and swallowed, so the line edit does not act on the key too and a dialog
        // around it does not take Return as its default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            onEditingFinished();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ClinicEditableLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_editable && !m_editing)
        startEditing();
    QWidget::mouseDoubleClickEvent(event);
    // Sent for each double click, also when editing is forbidden or another button was used.
    emit signalMouseDoubleClick();
}

void ClinicEditableLabel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_editing)
        refreshDisplay();
}

void ClinicEditableLabel::startEditing()
{
    m_savedText = m_text;
    m_lineEdit->setText(m_text);
    m_editing = true;
    m_label->hide();
    m_lineEdit->show();
    m_lineEdit->setFocus(Qt::MouseFocusReason);
    m_lineEdit->selectAll();
}

void ClinicEditableLabel::endEditing()
{
    if (!m_editing)
        return;
    m_editing = false;
    m_lineEdit->hide();
    m_label->show();
    setFocusPolicy(Qt::ClickFocus);
}

void ClinicEditableLabel::refreshDisplay()
{
    QString display = m_text;
    // Replaced in a copy, so m_text keeps its line breaks; a CR LF pair shows as two blanks.
    display.replace(QLatin1Char('\n'), QLatin1Char(' '));
    display.replace(QLatin1Char('\r'), QLatin1Char(' '));
    if (display.isEmpty()) {
        m_label->clear();
        return;
    }
    const QFontMetrics metrics(m_label->font());
    // Two pixels are kept free: a label 100 wide shows a text of 98 whole and elides one of 99.
    const int room = m_label->width() - 2;
    if (room < metrics.horizontalAdvance(display))
        m_label->setText(metrics.elidedText(display, Qt::ElideRight, room));
    else
        m_label->setText(display);
}
