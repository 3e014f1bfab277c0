#pragma once

#include <QCoreApplication>
#include <QString>

namespace tessara::test {

// The marks a picture and its thumbnail should carry in the installed
// language, read from the texts beside them: the eye side as the media tool
// bar names it (which the report's "OS/L" also starts with), the eyelid as
// the first letter of the tool bar's eyelid item.
inline QString toolBarEyeMark(const char* code)
{
    return QCoreApplication::translate("ClinicMediaToolHost", code);
}

inline QString reportEyeMark(const char* reportText)
{
    return QCoreApplication::translate("PatientReportPainter", reportText).section(QLatin1Char('/'), 0, 0);
}

inline QString toolBarEyelidMark(const char* item)
{
    return QCoreApplication::translate("ClinicMediaToolHost", item).left(1);
}

}  // namespace tessara::test
