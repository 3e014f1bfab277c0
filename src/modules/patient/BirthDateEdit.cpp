#include "modules/patient/BirthDateEdit.h"

#include "app/utils/Clock.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QSignalBlocker>

namespace {

constexpr int kFirstYear = 1900;
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

int powerOfTen(int exponent)
{
    int value = 1;
    for (int i = 0; i < exponent; ++i)
        value *= 10;
    return value;
}

bool isTwoDigitMonth(const QString& month)
{
    if (month.size() != 2)
        return false;
    const int value = month.toInt();
    return value >= 1 && value <= 12;
}

}  // namespace

BirthDateEdit::BirthDateEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setPlaceholderText(tr("YYYY-MM-DD"));
    QPalette shades = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        shades.setColor(group, QPalette::PlaceholderText, QColor(170, 170, 170));
    setPalette(shades);
    setMaxLength(10);
    // The date is typed digit by digit; composed input, the context menu and
    // drag and drop would bypass the rules, so they are off.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhLatinOnly);
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
    setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: 1px solid black; border-radius: 4px;"
                                 " padding: 2px; color: #333333; }"));
}

BirthDateEdit::~BirthDateEdit() = default;

QDate BirthDateEdit::date() const
{
    const QString text = displayText();
    if (text.size() != 10)
        return QDate();
    return QDate::fromString(text, kDateFormat);
}

void BirthDateEdit::setDate(const QDate& date)
{
    setFromDate(date);
    render(false);
}

void BirthDateEdit::clearDate()
{
    m_yearText.clear();
    m_monthText.clear();
    m_dayText.clear();
    m_currentSegment = YearSegment;
    m_replaceOnInput = true;
    const QSignalBlocker blocker(this);
    setText(QString());
}

QString BirthDateEdit::displayText() const
{
    if (m_yearText.isEmpty() && m_monthText.isEmpty() && m_dayText.isEmpty())
        return QString();
    QString text = m_yearText;
    if (m_yearText.size() == 4 || !m_monthText.isEmpty() || !m_dayText.isEmpty()) {
        text += QLatin1Char('-') + m_monthText;
        if (m_monthText.size() == 2 || !m_dayText.isEmpty())
            text += QLatin1Char('-') + m_dayText;
    }
    return text;
}

void BirthDateEdit::render(bool announce)
{
    {
        const QSignalBlocker blocker(this);
        setText(displayText());
        selectCurrentSegment();
    }
    if (announce)
        emit dateEdited();
}

void BirthDateEdit::selectCurrentSegment()
{
    int start = 0;
    int length = m_yearText.size();
    if (m_currentSegment == MonthSegment) {
        start = m_yearText.size() + 1;
        length = m_monthText.size();
    } else if (m_currentSegment == DaySegment) {
        start = m_yearText.size() + m_monthText.size() + 2;
        length = m_dayText.size();
    }
    const int shown = text().size();
    if (start > shown) {
        setCursorPosition(shown);
        return;
    }
    length = qMin(length, shown - start);
    if (length > 0)
        setSelection(start, length);
    else
        setCursorPosition(start);
}

bool BirthDateEdit::enterDigit(int digit)
{
    const QString typed = QString::number(digit);
    QString* segment = &m_yearText;
    if (m_currentSegment == MonthSegment)
        segment = &m_monthText;
    else if (m_currentSegment == DaySegment)
        segment = &m_dayText;
    const QString candidate = m_replaceOnInput ? typed : *segment + typed;
    // Replace mode ends with the first digit, whether or not it is taken.
    m_replaceOnInput = false;
    switch (m_currentSegment) {
    case MonthSegment:
        return enterMonthDigit(candidate);
    case DaySegment:
        return enterDayDigit(candidate);
    default:
        return enterYearDigit(candidate);
    }
}

bool BirthDateEdit::enterYearDigit(const QString& candidate)
{
    const int digits = candidate.size();
    if (digits > 4)
        return false;
    const int value = candidate.toInt();
    const int thisYear = utils::Clock::today().year();
    if (digits < 4) {
        // A prefix: refused when every year it starts lies before 1900 or
        // after this year.
        const int scale = powerOfTen(4 - digits);
        if ((value + 1) * scale <= kFirstYear || value * scale > thisYear)
            return false;
    } else if (value < kFirstYear || value > thisYear) {
        return false;
    }
    m_yearText = candidate;
    if (digits == 4) {
        if (!m_monthText.isEmpty() && !isTwoDigitMonth(m_monthText)) {
            m_monthText.clear();
            m_dayText.clear();
        } else if (!m_dayText.isEmpty() && !isDateConsistent()) {
            m_dayText.clear();
        }
        m_currentSegment = MonthSegment;
        m_replaceOnInput = true;
    }
    return true;
}

bool BirthDateEdit::enterMonthDigit(const QString& candidate)
{
    if (m_yearText.size() < 4)
        return false;
    if (candidate.size() == 1) {
        if (candidate != QLatin1String("0") && candidate != QLatin1String("1"))
            return false;
    } else if (!isTwoDigitMonth(candidate)) {
        return false;
    }
    m_monthText = candidate;
    if (candidate.size() == 2) {
        if (!m_dayText.isEmpty() && !isDateConsistent())
            m_dayText.clear();
        m_currentSegment = DaySegment;
        m_replaceOnInput = true;
    }
    return true;
}

bool BirthDateEdit::enterDayDigit(const QString& candidate)
{
    if (m_yearText.size() != 4 || m_monthText.size() != 2 || candidate.size() > 2)
        return false;
    if (!isDayAcceptable(candidate))
        return false;
    m_dayText = candidate;
    return true;
}

bool BirthDateEdit::isDayAcceptable(const QString& candidate) const
{
    if (candidate.isEmpty())
        return true;
    const int year = m_yearText.toInt();
    const int month = m_monthText.toInt();
    const int daysInMonth = QDate(year, month, 1).daysInMonth();
    const int value = candidate.toInt();
    if (candidate.size() == 1)
        return value <= daysInMonth / 10;
    if (value < 1 || value > daysInMonth)
        return false;
    const QDate day(year, month, value);
    return day.isValid() && day.year() >= kFirstYear && day <= utils::Clock::today();
}

bool BirthDateEdit::isDateConsistent() const
{
    if (m_yearText.size() < 4 || m_monthText.size() < 2)
        return true;
    if (!m_dayText.isEmpty())
        return isDayAcceptable(m_dayText);
    return isTwoDigitMonth(m_monthText);
}

bool BirthDateEdit::isMonthComplete() const
{
    return m_monthText.size() == 2;
}

void BirthDateEdit::removeFromSegment(int segment)
{
    switch (segment) {
    case DaySegment:
        if (!m_dayText.isEmpty()) {
            m_dayText.chop(1);
            m_replaceOnInput = false;
            return;
        }
        m_replaceOnInput = true;
        m_currentSegment = m_yearText.size() == 4 ? MonthSegment : YearSegment;
        removeFromSegment(m_currentSegment);
        return;
    case MonthSegment:
        if (!m_monthText.isEmpty()) {
            m_monthText.chop(1);
            m_replaceOnInput = false;
            return;
        }
        m_currentSegment = YearSegment;
        m_replaceOnInput = true;
        removeFromSegment(YearSegment);
        return;
    default:
        if (!m_yearText.isEmpty()) {
            m_yearText.chop(1);
            m_replaceOnInput = false;
        }
        return;
    }
}

void BirthDateEdit::removeLastDigit()
{
    removeFromSegment(m_currentSegment);
    render(true);
}

bool BirthDateEdit::inRange(const QDate& date)
{
    return date.isValid() && date.year() >= kFirstYear && date <= utils::Clock::today();
}

void BirthDateEdit::setFromDate(const QDate& date)
{
    if (!inRange(date)) {
        m_yearText.clear();
        m_monthText.clear();
        m_dayText.clear();
    } else {
        m_yearText = date.toString(QStringLiteral("yyyy"));
        m_monthText = date.toString(QStringLiteral("MM"));
        m_dayText = date.toString(QStringLiteral("dd"));
    }
    m_currentSegment = YearSegment;
    m_replaceOnInput = true;
}

void BirthDateEdit::pasteDate()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard ? clipboard->text().trimmed() : QString();
    const QDate pasted = text.size() == 10 ? QDate::fromString(text, kDateFormat) : QDate();
    if (!inRange(pasted))
        return;
    setFromDate(pasted);
    render(true);
}

void BirthDateEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        pasteDate();
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        removeLastDigit();
        event->accept();
        return;
    case Qt::Key_Left:
        if (m_currentSegment == DaySegment)
            m_currentSegment = m_yearText.size() == 4 ? MonthSegment : YearSegment;
        else
            m_currentSegment = YearSegment;
        m_replaceOnInput = true;
        render(false);
        event->accept();
        return;
    case Qt::Key_Right:
        if ((m_currentSegment == MonthSegment || m_currentSegment == DaySegment) && isMonthComplete())
            m_currentSegment = DaySegment;
        else
            m_currentSegment = m_yearText.size() == 4 ? MonthSegment : YearSegment;
        m_replaceOnInput = true;
        render(false);
        event->accept();
        return;
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }

    int digit = -1;
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.at(0).isDigit())
        digit = typed.at(0).digitValue();
    else if (event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9)
        digit = event->key() - Qt::Key_0;
    if (digit < 0 || digit > 9) {
        event->ignore();
        return;
    }
    if (enterDigit(digit))
        render(true);
    event->accept();
}

void BirthDateEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    const int position = cursorPosition();
    const int yearLength = m_yearText.size();
    const bool yearComplete = yearLength == 4;
    if (text().isEmpty() || position <= yearLength)
        m_currentSegment = YearSegment;
    else if (position <= yearLength + 1 + m_monthText.size())
        m_currentSegment = yearComplete ? MonthSegment : YearSegment;
    else if (isMonthComplete())
        m_currentSegment = DaySegment;
    else
        m_currentSegment = yearComplete ? MonthSegment : YearSegment;
    m_replaceOnInput = true;
    const QSignalBlocker blocker(this);
    selectCurrentSegment();
}

void BirthDateEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    m_currentSegment = YearSegment;
    m_replaceOnInput = true;
    render(false);
}

void BirthDateEdit::inputMethodEvent(QInputMethodEvent* event)
{
    bool accepted = false;
    for (const QChar character : event->commitString()) {
        if (!character.isDigit())
            continue;
        const int digit = character.digitValue();
        if (digit >= 0 && digit <= 9 && enterDigit(digit))
            accepted = true;
    }
    if (accepted)
        render(true);
    event->accept();
}
