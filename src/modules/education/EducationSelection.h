#pragma once

#include "exam_views/CommonExamListRecords.h"

#include <QCoreApplication>
#include <QDate>
#include <QList>
#include <QString>

// The exam photos a presentation shows, as the examiner checked them in the
// exam list, with the one examination date the cover prints. When
// errorMessage is set, photos is empty and the date null. A default selection
// is what a presentation without photos gets.
struct EducationSelection
{
    Q_DECLARE_TR_FUNCTIONS(EducationSelection)

public:
    // The exam records' copies of the checked photos, in checked order.
    QList<CommonExamListMediaItem> photos;
    // Null when the photos come from different days or none is known.
    QDate examinationDate;
    QString errorMessage;

    // Guards against a patient change since the presentation was opened and
    // against a choice that does not belong to the exams on screen. Pure.
    static EducationSelection fromCheckedMedia(const QString& presentationPatientId,
                                               const QString& examViewPatientId, const QString& currentExamId,
                                               const QList<CommonExamListExamRecord>& examRecords,
                                               const QList<CommonExamListMediaItem>& checkedItems);
    // The ticked stills of a capture session, all of that session's exam
    // (videos are left out), with the same guard against a patient change.
    static EducationSelection fromSessionPhotos(const QString& presentationPatientId,
                                                const QString& sessionPatientId, const QDate& examDate,
                                                const QList<CommonExamListMediaItem>& tickedItems);
};
