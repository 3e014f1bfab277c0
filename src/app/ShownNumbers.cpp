#include "app/ShownNumbers.h"

QLocale ShownNumbers::locale()
{
    // Each translation names its own locale (as Qt's translations name
    // their layout direction), so that the numbers follow the language the
    // texts are shown in, however that translation was installed.
    //: The locale of this translation as language_COUNTRY, the name of the
    //: translation's file (de_DE, fr_FR); numbers on screen follow it.
    return QLocale(tr("en_US"));
}

namespace {

// Measurements, sizes and percentages are short numbers, written without
// grouping separators.
QLocale ungrouped()
{
    QLocale shown = ShownNumbers::locale();
    shown.setNumberOptions(QLocale::OmitGroupSeparator);
    return shown;
}

}  // namespace

QString ShownNumbers::decimal(double value, int decimals)
{
    return ungrouped().toString(value, 'f', decimals);
}

QString ShownNumbers::percent(qint64 value)
{
    // The language's form of a percentage: the sign after the number, with
    // the space its typography puts between them where it has one.
    //: A percentage as painted on screen; %1 is the number. Keep the sign
    //: after it, with the non-breaking space your language writes there.
    return tr("%1%").arg(ungrouped().toString(value));
}

qint64 ShownNumbers::tbutTenths(qint64 ms)
{
    if (ms <= 0)
        return 0;
    return qMax<qint64>(1, (ms + 50) / 100);
}

double ShownNumbers::tbutSeconds(qint64 ms)
{
    return double(tbutTenths(ms)) / 10.0;
}

QString ShownNumbers::tbutText(qint64 ms)
{
    return decimal(tbutSeconds(ms), 1);
}

bool ShownNumbers::tbutIsShort(qint64 ms)
{
    return tbutTenths(ms) < 100;
}
