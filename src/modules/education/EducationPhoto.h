#pragma once

#include "exam_views/CommonExamListRecords.h"

#include <QImage>
#include <QList>
#include <QMetaType>
#include <QSize>
#include <QString>

class QThreadPool;

// One exam photo of a presentation. The loader delivers it with a null
// image: each page decodes its photos again when it is drawn, so a
// presentation never holds every photo in memory.
struct EducationPhoto
{
    QString mediaId;
    // "RightEye", "LeftEye" or empty.
    QString eyeSide;
    QImage image;
    bool meibography = false;
    // "U", "L" or empty.
    QString eyelid;
    // The selected item, its local path replaced by the absolute path of the
    // file actually found or downloaded.
    CommonExamListMediaItem mediaItem;
};

Q_DECLARE_METATYPE(EducationPhoto)
Q_DECLARE_METATYPE(QList<EducationPhoto>)

// "RightEye" for OD, R, RIGHT, RIGHT EYE; "LeftEye" for OS, L, LEFT,
// LEFT EYE (any case, blanks ignored); empty for anything else.
QString normalizeEyeSide(const QString& text);
// "U" for U or UPPER, "L" for L or LOWER (trimmed, any case); else empty.
QString normalizeEyelid(const QString& text);

// The one worker pool of patient education: photo checks, document
// preparation and page rendering share its two threads. At application
// quit its queued tasks are dropped and the running ones awaited.
QThreadPool* educationThreadPool();

// The photo's image no larger than `maximumSize` (1920 x 1080 when empty):
// the image it carries, else its file read upright, with the analysis
// overlay drawn on a current meibography result that lacks it. Null when the
// file cannot be read. Safe on worker threads.
QImage loadEducationPhotoImage(const EducationPhoto& photo, const QSize& maximumSize);
// Steps 2 onwards of the above: always reads the file.
QImage readEducationPhotoFile(const CommonExamListMediaItem& item, const QSize& maximumSize);
