#pragma once

#include "database/entities/ExamItemEntity.h"
#include "database/entities/PatientEntity.h"

#include <QJsonObject>

// A patient built from the server's JSON form ("id" is not copied).
PatientEntity patientFromServerRecord(const QJsonObject& remote);

// The exam item of one media object of the server's exam, of the given media
// kind, in the exam of local id `examId`, without storing it. The local
// paths are where the files are expected below the cache root; the parent
// item is left empty (only the cache knows its local id).
ExamItemEntity examItemFromServerMedia(const QJsonObject& media, int kind, const QString& examId);
