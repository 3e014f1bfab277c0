#pragma once

#include "imaging/AnnotationData.h"

#include <QImage>
#include <QList>
#include <QMetaType>
#include <QPointF>
#include <QString>

// What a media viewer shows, as a value: published by the exam image and
// video viewers and applied by the viewers that mirror them (the patient
// screen, a compare cell that follows another view). A still fills the
// image fields, a video the playback fields; the rest keep their defaults.
struct MediaPresentationState
{
    // The item id, or the file when there is no id.
    QString key;
    // Content generation: a mirror reloads when it changes.
    qint64 generation = 0;
    bool isVideo = false;
    QImage image;
    QString filePath;
    // 0 none, 1 loading, 2 ready (shown), 3 failed (unavailable).
    int loadState = 0;
    QString oculusText;
    QString eyelidText;
    QString infoText;
    bool infoVisible = false;
    double scale = 1.0;
    QPointF centre = QPointF(0.5, 0.5);
    AnnotationDataList annotations;
    quint64 annotationRevision = 0;
    // 0 none, 1 paused, 2 playing, 3 ended.
    int playbackState = 0;
    qint64 position = 0;
    qint64 duration = 0;
    // Monotonic milliseconds when the snapshot was taken.
    qint64 timestamp = 0;
    // Raised by every seek and every replay of the source.
    qint64 seekSerial = 0;
    QString overlayHtml;
    bool overlayVisible = false;
    bool gradeVisible = false;
    int grade = -1;
};

Q_DECLARE_METATYPE(MediaPresentationState)

// The compare grid's part of what the patient screen is told to show; the
// workspace's presentation record carries it alongside its own fields.
struct PatientScreenPresentation
{
    // 3 compare, 0 nothing.
    int mode = 0;
    // One state per compare cell, in grid order.
    QList<MediaPresentationState> compareStates;
    QString compareActiveKey;
    // 2 two by two, 1 one row of two.
    int compareLayout = 0;
    bool compareSync = false;
};

// Milliseconds of a steady clock of the process (snapshot time stamps and
// drift correction).
qint64 presentationMonotonicMs();
