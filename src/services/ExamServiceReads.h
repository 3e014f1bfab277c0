#pragma once

// The state of the exam service's remote reads, shared by its source files.

#include "services/ExamService.h"
#include "services/RemotePage.h"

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

// The patient service's fetch by server id.
ExamService::PatientLookup defaultPatientLookup();
