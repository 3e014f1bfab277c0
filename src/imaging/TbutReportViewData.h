#pragma once

#include "database/entities/ExamItemEntity.h"
#include "database/entities/PatientEntity.h"

#include <QList>

// What the TBUT report shows: the patient and the measured items of each
// eye, their TBUT in whole seconds.
struct TbutReportViewData
{
    PatientEntity patient;
    QList<ExamItemEntity> leftEyeItems;
    QList<ExamItemEntity> rightEyeItems;
};

// The patient and every item with its TBUT turned from milliseconds into
// whole seconds (truncated): "OS" items for the left eye, "OD" for the
// right, others left out; each list in the input order.
TbutReportViewData buildTbutReportViewData(const PatientEntity& patient, const QList<ExamItemEntity>& items);
