#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

// One accepted spoken command, copied by value through queued connections.
// `command` is the id of the recognised phrase (1 to 12), 0 when unknown.
struct VoiceKeywordEvent
{
    QString rawText;
    int command = 0;
    double confidence = 0.0;
    double margin = 0.0;
    QDateTime detectedAt;
    quint64 captureGeneration = 0;
    qint64 audioTimestampMs = 0;
};

Q_DECLARE_METATYPE(VoiceKeywordEvent)
