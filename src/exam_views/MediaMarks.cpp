/*
 * Maps stored codes to translated marks by exact, case-sensitive comparison, so "os" or an empty
 * code comes back unchanged. The tr() texts stay literals so that Qt's translation tools can
 * extract them.
 */
#include "exam_views/MediaMarks.h"

QString MediaMarks::oculus(const QString& code)
{
    if (code == QLatin1String("OS"))
        return tr("OS", "mark of the left eye painted on a picture");
    if (code == QLatin1String("OD"))
        return tr("OD", "mark of the right eye painted on a picture");
    return code;
}

QString MediaMarks::eyelid(const QString& code)
{
    if (code == QLatin1String("U"))
        return tr("U", "mark of the upper eyelid painted on a picture");
    if (code == QLatin1String("L"))
        return tr("L", "mark of the lower eyelid painted on a picture");
    return code;
}
