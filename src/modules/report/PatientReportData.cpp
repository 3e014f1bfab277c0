/*
 * Turns exam records into the data a patient report is built from, in two steps.
 * buildReportExamEntries cuts the records down to the checked still images, and
 * buildPatientReportData converts what it is given into report entries with loaded images. Both
 * steps give an image the largest TBUT of its eye. The first writes that maximum into the items it
 * keeps, so the second finds the same value although the videos and unchecked items are gone by
 * then.
 */
#include "modules/report/PatientReportData.h"

#include "app/DateTimeText.h"
#include "database/entities/ExamItemSourceType.h"
#include "modules/capture/MediaImageDecode.h"
#include "services/CaptureFileNames.h"
#include "services/MediaPaths.h"

#include <QSet>

namespace {

// Falls back to the path when there is no id. With both empty the key is empty, which is never put
// in the set, so such an item can't count as checked.
QString checkKey(const CommonExamListMediaItem& item)
{
    return item.itemId.isEmpty() ? item.localPath : item.itemId;
}

struct EyeTbutMax
{
    // Starting from 0 means "no value": negative times never win, and callers leave an item's own
    // TBUT alone when they get 0. Items of OD 4, OD 9 and OS 6 give right 9 and left 6.
    qint64 right = 0;
    qint64 left = 0;

    // The largest TBUT of each eye over every item, videos and unchecked
    // items included.
    explicit EyeTbutMax(const QList<CommonExamListMediaItem>& items)
    {
        for (const CommonExamListMediaItem& item : items) {
            const int eye = reportEyeFromOculus(item.oculus);
            if (eye == Right)
                right = qMax(right, item.tbut);
            else if (eye == Left)
                left = qMax(left, item.tbut);
        }
    }

    qint64 forEye(int eye) const { return eye == Right ? right : eye == Left ? left : 0; }
};

// Every value other than 0 and 1 shares the last rank, so -1 and 5 tie.
int fieldRank(int value)
{
    return value == 0 ? 0 : value == 1 ? 1 : 2;
}

}  // namespace

QList<CommonExamListExamRecord> buildReportExamEntries(const QList<CommonExamListExamRecord>& records,
                                                       const QList<CommonExamListMediaItem>& checkedItems)
{
    QSet<QString> keys;
    for (const CommonExamListMediaItem& item : checkedItems) {
        if (item.isVideo)
            continue;
        const QString key = checkKey(item);
        if (!key.isEmpty())
            keys.insert(key);
    }
    QList<CommonExamListExamRecord> result;
    // Nothing checked, or only videos, gives an empty list and not the full set of records.
    if (keys.isEmpty())
        return result;
    result.reserve(records.size());
    for (const CommonExamListExamRecord& record : records) {
        // Taken from the untouched record, since the copy loses its videos and unchecked items
        // below.
        const EyeTbutMax largest(record.mediaItems);
        CommonExamListExamRecord copy = record;
        copy.mediaItems.clear();
        for (const CommonExamListMediaItem& item : record.mediaItems) {
            if (item.isVideo || !keys.contains(checkKey(item)) || resolveCaptureMediaPath(item.localPath).isEmpty())
                continue;
            CommonExamListMediaItem kept = item;
            const qint64 tbut = largest.forEye(reportEyeFromOculus(item.oculus));
            if (tbut > 0)
                kept.tbut = tbut;
            copy.mediaItems.append(kept);
        }
        if (!copy.mediaItems.isEmpty())
            result.append(copy);
    }
    return result;
}

PatientReportData buildPatientReportData(const HospitalInfoEntity& hospitalInfo, const PatientEntity& patient,
                                         const QString& reportDate, const QString& doctorName,
                                         const QList<CommonExamListExamRecord>& records, const QImage& logo)
{
    PatientReportData data;
    data.hospitalInfo = hospitalInfo;
    data.logo = logo;
    data.patient = patient;
    data.reportDate = reportDate;
    data.doctorName = doctorName;
    for (const CommonExamListExamRecord& record : records) {
        ReportExamEntry entry = buildReportExamEntry(record);
        // An exam left without images gets no entry.
        if (!entry.media.isEmpty())
            data.exams.append(entry);
    }
    return data;
}

ReportExamEntry buildReportExamEntry(const CommonExamListExamRecord& record)
{
    ReportExamEntry entry;
    entry.examId = record.examId;
    entry.device = record.device;
    entry.deviceOrder = orderReportDevices(record.device);
    entry.description = record.diagnosis;
    // An unreadable creation time stays invalid: the page prints "--"
    // rather than passing the time of printing off as the exam's date.
    entry.examTime = parseDateTimeText(record.createdAt);
    const EyeTbutMax largest(record.mediaItems);
    for (const CommonExamListMediaItem& item : record.mediaItems) {
        if (item.isVideo)
            continue;
        ReportMediaEntry media = buildReportMediaEntry(item, entry.deviceOrder);
        // The test is on the resolved path, not on the decoded image.
        if (media.imagePath.isEmpty())
            continue;
        const qint64 tbut = largest.forEye(media.eye);
        if (tbut > 0)
            media.tbut = tbut;
        entry.media.append(media);
    }
    return entry;
}

ReportMediaEntry buildReportMediaEntry(const CommonExamListMediaItem& item, int deviceOrder)
{
    ReportMediaEntry media;
    media.mediaId = item.itemId;
    media.imagePath = resolveCaptureMediaPath(item.localPath);
    media.eye = reportEyeFromOculus(item.oculus);
    const bool meibo = isMeiboCaptureKind(item.captureKind);
    media.eyelid = Unspecified;
    // The eyelid text counts only for meibography images from a device whose order isn't 0;
    // imported ones stay unspecified whatever their text says.
    if (deviceOrder != 0 && meibo) {
        media.eyelid = normalizeExamItemSourceType(item.sourceType) == QLatin1String("imported")
                           ? int(Unspecified)
                           : reportEyelidFromText(item.eyelid);
    }
    media.tbut = item.tbut;
    media.dropoutGrade = item.dropoutGrade;
    // The capture kind wins over the device. An unlisted device has order 3, so its other images
    // become OtherImage.
    media.kind = meibo ? MeibographyImage : deviceOrder != 0 ? OtherImage : CorbelleImage;
    if (!media.imagePath.isEmpty())
        media.image = loadOrientedImage(media.imagePath, QString());
    return media;
}

int orderReportDevices(const QString& device)
{
    // The position is the returned order, and buildReportMediaEntry treats 0 specially, so the
    // first name must stay first. The loop bound and the fallback 3 both depend on the array's
    // length.
    static const char* const names[] = {"Corbelle", "Orvanta", "Nimbrel"};
    for (int i = 0; i < 3; ++i) {
        if (device.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
            return i;
    }
    return 3;
}

// Ignores case but doesn't trim: "od" is Right, "od " is Unknown.
int reportEyeFromOculus(const QString& oculus)
{
    if (oculus.compare(QLatin1String("OD"), Qt::CaseInsensitive) == 0)
        return Right;
    if (oculus.compare(QLatin1String("OS"), Qt::CaseInsensitive) == 0)
        return Left;
    return Unknown;
}

int reportEyelidFromText(const QString& eyelid)
{
    // The whole trimmed text must match: " UP " gives Upper, "upper lid" gives Unspecified.
    const QString text = eyelid.trimmed();
    for (const char* name : {"upper", "up", "U"}) {
        if (text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return Upper;
    }
    for (const char* name : {"lower", "down", "L"}) {
        if (text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return Lower;
    }
    return Unspecified;
}

// Orders by eyelid first, then by eye. Lid 0 with eye 1 comes before lid 1 with eye 0. Equal ranks
// return false both ways, as a sort comparator must.
bool reportMediaLess(const ReportMediaEntry& a, const ReportMediaEntry& b)
{
    const int lidA = fieldRank(a.eyelid);
    const int lidB = fieldRank(b.eyelid);
    if (lidA != lidB)
        return lidA < lidB;
    return fieldRank(a.eye) < fieldRank(b.eye);
}
