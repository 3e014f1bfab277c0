#pragma once

#include <QCoreApplication>
#include <QString>

namespace tessara::test {

// The marks a picture and its thumbnail should carry in the installed
// language, read from the texts beside them: the eye side as the media tool
// bar names it (which the report's "OS/L" also starts with), the eyelid as
// the beginning of the tool bar's eyelid item (below).
inline QString toolBarEyeMark(const char* code)
{
    return QCoreApplication::translate("ClinicMediaToolHost", code);
}

inline QString reportEyeMark(const char* reportText)
{
    return QCoreApplication::translate("PatientReportPainter", reportText).section(QLatin1Char('/'), 0, 0);
}

// The eyelid mark is the beginning of the tool bar's eyelid item: its first
// letter, or a longer start where one letter could be read as another mark
// (Spanish "I" for inferior beside "OI", the left eye). A mark that is not
// the item's beginning comes back as a text no picture carries.
inline QString toolBarEyelidMark(const char* item)
{
    const QString name = QCoreApplication::translate("ClinicMediaToolHost", item);
    const QString mark =
        QCoreApplication::translate("MediaMarks", qstrcmp(item, "Upper") == 0 ? "U" : "L");
    if (mark.isEmpty() || !name.startsWith(mark, Qt::CaseInsensitive))
        return QStringLiteral("<\"%1\" does not begin \"%2\">").arg(mark, name);
    return mark;
}

}  // namespace tessara::test
