#pragma once

#include <QCoreApplication>
#include <QString>

// The marks painted on a capture and on its thumbnail for its eye side and
// its eyelid. Records and the server keep the codes ("OS"/"OD", "U"/"L");
// only what is painted is translated, with texts of its own, so that each
// language shows the letters its users read (a German "L" reads as links,
// "U" as Unterlid) and the same mark as the tool bar beside the picture.
class MediaMarks
{
    Q_DECLARE_TR_FUNCTIONS(MediaMarks)

public:
    // The mark of an eye side code; any other text is painted as stored.
    static QString oculus(const QString& code);
    // The mark of an eyelid code; any other text is painted as stored.
    static QString eyelid(const QString& code);
};
