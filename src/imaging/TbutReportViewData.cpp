/*
 * Sorts a patient's exam items into one list per eye, converting their times on the way.
 */
#include "imaging/TbutReportViewData.h"

TbutReportViewData buildTbutReportViewData(const PatientEntity& patient, const QList<ExamItemEntity>& items)
{
    TbutReportViewData data;
    data.patient = patient;
    for (ExamItemEntity item : items) {
        // `item` is the loop's own copy; 7950 becomes 7.
        item.setTbut(item.tbut() / 1000);
        if (item.oculus() == QLatin1String("OS"))
            data.leftEyeItems.append(item);
        else if (item.oculus() == QLatin1String("OD"))
            data.rightEyeItems.append(item);
    }
    return data;
}
