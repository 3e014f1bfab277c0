#pragma once

#include "exam_views/MediaPresentationState.h"
#include "imaging/AnnotationData.h"

#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>

// What the patient screen shows at one moment.
enum class PresentationKind : quint32 {
    Idle = 0,
    Image = 1,
    Video = 2,
    Compare = 3,
    Education = 4,
};

// One medium as the examiner currently sees it: copies of the picture, the
// view state and the playback state, so the patient screen can draw it
// alone.
struct PresentationItem
{
    // Not empty, unique within a snapshot.
    QString key;
    // Not 0; the same key with the same revision is the same content.
    quint64 revision = 0;
    bool isVideo = false;
    QImage image;
    QString mediaPath;
    // 0 nothing loaded, 1 loading, 2 ready, 3 unavailable.
    quint32 state = 0;
    QString eye;
    QString eyelid;
    QString overlayText;
    bool overlayVisible = false;
    double zoom = 1.0;
    double centreX = 0.5;
    double centreY = 0.5;
    AnnotationDataList annotations;
    quint64 annotationRevision = 0;
    // 0 stopped, 1 paused, 2 playing, 3 ended.
    quint32 playbackState = 0;
    qint64 position = 0;
    qint64 duration = 0;
    // Steady clock, in ms, when position was taken.
    qint64 playbackClock = 0;
    quint64 loadCounter = 0;
    // Raised by every seek and replay of the examiner's video, so a mirror
    // follows a jump whatever the drift.
    qint64 seekSerial = 0;
    QString gradeText;
    bool gradeTextVisible = false;
    bool gradePanelVisible = false;
    int grade = -1;
};

// A complete description of the patient screen's content, copied by value.
struct PresentationSnapshot
{
    quint64 generation = 0;
    quint64 epoch = 0;
    quint64 scene = 0;
    quint64 sequence = 0;
    // 1 exam review, 2 capture page, 3 patient education.
    quint32 source = 0;
    quint32 kind = 0;
    quint32 idleReason = 0;
    QList<PresentationItem> items;
    QString focusKey;
    // 0 unless compare: 1 two cells, 2 three or four.
    quint32 compareLayout = 0;
    bool compareOption = false;
    quint64 educationId = 0;
    quint64 educationRevision = 0;
    QImage educationImage;

    bool isValid() const;
};

Q_DECLARE_METATYPE(PresentationItem)
Q_DECLARE_METATYPE(PresentationSnapshot)

// The viewers' own snapshot records and the patient screen's, one each way.
// A still's info line travels as the grade text; a video's load serial as
// the revision and the load counter.
PresentationItem toPresentationItem(const MediaPresentationState& state);
MediaPresentationState toMediaPresentationState(const PresentationItem& item);
// The compare grid's part: the compare kind, one item per cell, the focus
// (active) key, the layout and the sync option.
void fillComparePresentation(PresentationSnapshot& snapshot, const PatientScreenPresentation& compare);
PatientScreenPresentation toComparePresentation(const PresentationSnapshot& snapshot);
