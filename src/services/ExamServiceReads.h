#pragma once

// The state of the exam service's remote reads, shared by its source files.

#include "services/ExamService.h"
#include "services/RemotePage.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

struct ExamService::ExamItemsRead
{
    quordb::PullContext context;
    QString examId;
    QString patientId;
    qint64 remoteExamId = 0;
    qint64 remotePatientId = 0;
    // Milliseconds since the epoch; the sync batch id of every stored row.
    qint64 startedAtMs = 0;
    QList<DoneCallback> callbacks;
};

struct ExamService::ExamListRead
{
    quordb::PullContext context;
    PatientEntity patient;
    qint64 remotePatientId = 0;
    qint64 startedAtMs = 0;
    qint32 limit = 100;
    // Reported by the accepted pages; -1 before the first.
    qint64 total = -1;
    QSet<qint64> seenIds;
    QList<DoneCallback> callbacks;
};

// One unit of server data stored under one patient (a page of exams, an
// exam with its media): the patient is read and checked once for the unit,
// and its last activity moves once, at the end of the unit, to the latest
// time among the rows stored (what moving it row by row gives).
struct ExamService::PatientUnit
{
    // From a patient read just before (entities are costly to make empty).
    explicit PatientUnit(const PatientEntity& read)
        : patient(read)
    {
    }

    PatientEntity patient;
    // The patient's server id, as the registry maps it.
    qint64 remoteId = 0;
    // The patient is live and its registry row belongs to the current
    // context: what storing an exam under it would otherwise read again for
    // every exam (see applyRemoteEntity).
    bool liveInContext = false;
    QString latestActivity;
    QDateTime latestTime;
};

// The patient service's fetch by server id.
ExamService::PatientLookup defaultPatientLookup();
