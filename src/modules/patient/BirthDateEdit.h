#pragma once

#include <QDate>
#include <QLineEdit>

// The birth date field of the patient form: a line edit in which a date is
// typed as YYYY-MM-DD segment by segment and which never holds anything but
// a date between 1900-01-01 and today (or a prefix of one). It keeps the
// three digit groups itself and decides key by key what it accepts, rebuilds
// the text after every change with its signals blocked, and keeps the segment
// being edited selected. Only user edits announce themselves (dateEdited).
class BirthDateEdit : public QLineEdit
{
    Q_OBJECT
public:
    enum Segment { YearSegment = 0, MonthSegment = 1, DaySegment = 2 };

    explicit BirthDateEdit(QWidget* parent = nullptr);
    ~BirthDateEdit() override;

    // The shown date when it is complete (ten characters), else invalid.
    QDate date() const;
    // Shows the date without emitting; a date outside 1900-01-01 .. today
    // empties the field.
    void setDate(const QDate& date);
    void clearDate();

    int currentSegment() const { return m_currentSegment; }
    bool replaceOnInput() const { return m_replaceOnInput; }

signals:
    void dateEdited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    QString displayText() const;
    void render(bool announce);
    void selectCurrentSegment();
    bool enterDigit(int digit);
    bool enterYearDigit(const QString& candidate);
    bool enterMonthDigit(const QString& candidate);
    bool enterDayDigit(const QString& candidate);
    bool isDayAcceptable(const QString& candidate) const;
    bool isDateConsistent() const;
    bool isMonthComplete() const;
    void removeLastDigit();
    void removeFromSegment(int segment);
    void setFromDate(const QDate& date);
    void pasteDate();
    static bool inRange(const QDate& date);

    QString m_yearText;
    QString m_monthText;
    QString m_dayText;
    int m_currentSegment = YearSegment;
    bool m_replaceOnInput = true;
};
