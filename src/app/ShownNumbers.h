#pragma once

#include <QCoreApplication>
#include <QLocale>
#include <QString>
#include <QtGlobal>

// Numbers painted for the examiner, in the conventions of the language the
// program shows: its decimal separator and its way of writing a percentage
// ("32 %" in German and French). Numbers written to files, the database, the
// server or the logs never go through here and keep the C locale's form.
// GUI thread, like the language they follow.
class ShownNumbers
{
    Q_DECLARE_TR_FUNCTIONS(ShownNumbers)

public:
    // The locale of the shown language; English (United States) while no
    // translation is installed.
    static QLocale locale();
    // `value` with `decimals` digits after the separator, without grouping
    // (as a percentage below).
    static QString decimal(double value, int decimals);
    // A whole percentage with the language's sign and spacing.
    static QString percent(qint64 value);

    // One TBUT reading reads the same in every view: seconds with one
    // decimal, rounded half up from the stored milliseconds, a positive
    // reading at least 0.1 s. Below 10 s, judged on the shown value, the
    // break-up time is a finding.
    static qint64 tbutTenths(qint64 ms);
    static double tbutSeconds(qint64 ms);
    static QString tbutText(qint64 ms);
    static bool tbutIsShort(qint64 ms);
};
