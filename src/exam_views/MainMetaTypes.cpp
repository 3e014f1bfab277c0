/*
 * Registers the exam view types under exact name strings, guarded by a once flag that also holds
 * when several threads call at the same moment.
 */
#include "exam_views/MainMetaTypes.h"

#include "exam_views/CommonExamListRecords.h"
#include "exam_views/ExamCompareLayoutMode.h"

#include <QList>
#include <QMetaType>

#include <mutex>

void registerMainMetaTypes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<CommonExamListMediaItem>("CommonExamListMediaItem");
        qRegisterMetaType<QList<CommonExamListMediaItem>>("QList<CommonExamListMediaItem>");
        // The same type under a second name, for lookups that spell the list as QVector.
        qRegisterMetaType<QList<CommonExamListMediaItem>>("QVector<CommonExamListMediaItem>");
        qRegisterMetaType<ExamCompareLayoutMode>("ExamCompareLayoutMode");
    });
}
