/*
 * Converts stored exams and their items into the plain records that the exam lists display, and
 * decides which labels and actions suit a media item. buildExamListRecords works exam by exam: the
 * header fields are filled first, then the items are converted, audio is dropped and the rest is
 * sorted by creation time. The exam's device is copied into each media item along the way, because
 * mediaItemCapabilities later judges an item without access to its exam.
 */
#include "exam_views/CommonExamListRecords.h"

#include "app/DateTimeText.h"
#include "database/entities/ExamItemSourceType.h"
#include "services/CaptureFileNames.h"
#include "exam_views/ExamHeaderText.h"

#include <QDateTime>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr int kAudioItemType = 2;
constexpr int kVideoItemType = 1;

}  // namespace

// Leaves `checked` and `analysisConfidence` at their defaults, since the entity is not asked for
// either.
CommonExamListMediaItem toCommonExamListMediaItem(const ExamItemEntity& item, const QString& examDevice)
{
    CommonExamListMediaItem media;
    media.itemId = item.id();
    media.displayName = item.name().isEmpty() ? item.itemLocalPath() : item.name();
    media.oculus = item.oculus();
    media.eyelid = item.eyelid();
    media.localPath = item.itemLocalPath();
    media.url = item.itemUrl();
    media.tbutCreatedAt = item.tbutCreatedAt();
    media.isVideo = item.itemType() == kVideoItemType;
    // A video gets an empty kind whatever its image mode says, so it cannot pass the meibography
    // test in mediaItemCapabilities.
    media.captureKind = media.isVideo ? QString() : normalizeCaptureKind(item.imageMode());
    media.sourceType = item.sourceType();
    media.device = examDevice;
    media.captureOrientation = item.captureOrientation();
    media.dropoutGrade = item.dropoutGrade();
    media.storedDropoutGrade = item.dropoutGrade();
    media.estimatedDropoutPercent = item.estimatedDropoutPercent();
    media.renderSourceFileId = item.renderSourceFileId();
    media.renderSourceLocalPath = item.renderSourceLocalPath();
    media.renderSourceUrl = item.renderSourceUrl();
    media.resultRenderVersion = item.resultRenderVersion();
    media.tbut = item.tbut();
    media.createdAt = item.createdAt();
    media.isMeiboResult = item.isMeiboResult();
    media.parentItemId = item.parentItemId();
    return media;
}

QList<CommonExamListMediaItem> toCommonExamListMediaItems(const QList<ExamItemEntity>& items,
                                                          const QString& examDevice)
{
    QList<CommonExamListMediaItem> media;
    media.reserve(items.size());
    for (const ExamItemEntity& item : items) {
        if (item.itemType() == kAudioItemType)
            continue;  // audio conclusions have their own panel
        media.append(toCommonExamListMediaItem(item, examDevice));
    }
    sortMediaNewestFirst(media);
    return media;
}

CommonExamListExamRecord toCommonExamListExamRecord(const ExamEntity& exam, const QList<ExamItemEntity>& items)
{
    CommonExamListExamRecord record;
    record.examId = exam.id();
    record.createdAt = exam.createdAt();
    record.device = exam.device();
    record.diagnosis = exam.diagnosis();
    record.title = formatExamHeaderText(record.createdAt, record.device);
    // Falls back to the exam id so that the header row has some text.
    if (record.title.isEmpty())
        record.title = record.examId;
    record.mediaItems = toCommonExamListMediaItems(items, record.device);
    return record;
}

QList<CommonExamListExamRecord> buildExamListRecords(const QList<ExamEntity>& exams,
                                                     const QHash<QString, QList<ExamItemEntity>>& itemsByExam)
{
    QList<CommonExamListExamRecord> records;
    records.reserve(exams.size());
    for (const ExamEntity& exam : exams)
        records.append(toCommonExamListExamRecord(exam, itemsByExam.value(exam.id())));
    return records;
}

// Sorts small time and index pairs and then moves the items into place, which avoids parsing dates
// in the comparison and shifting large structs. Created at 10:00, unreadable and 12:00, items 0, 1
// and 2 come out as 2, 0, 1.
void sortMediaNewestFirst(QList<CommonExamListMediaItem>& items)
{
    if (items.size() < 2)
        return;
    // The times are read once, then the order is sorted on the numbers; an
    // unreadable time sorts below every readable one.
    struct Key
    {
        qint64 time;
        qsizetype index;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QDateTime parsed = parseDateTimeText(items.at(i).createdAt);
        keys.push_back({parsed.isValid() ? parsed.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(), i});
    }
    // The comparison must stay strict: with >= equal times would each sort before the other, which
    // std::stable_sort does not allow.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time > b.time; });
    QList<CommonExamListMediaItem> sorted;
    sorted.reserve(items.size());
    // Every index occurs once in `keys`, so no item is moved from twice.
    for (const Key& key : keys)
        sorted.append(std::move(items[key.index]));
    items = std::move(sorted);
}

// The flags narrow step by step: analysis implies grading, grading implies the eyelid, and the
// eyelid implies the eye side. An imported item therefore gets none of them.
CommonExamListMediaCapabilities mediaItemCapabilities(const CommonExamListMediaItem& item)
{
    CommonExamListMediaCapabilities capabilities;
    capabilities.eyeSideApplies = normalizeExamItemSourceType(item.sourceType) != QLatin1String("imported");
    // The device name is compared without regard to case or surrounding blanks; an empty name
    // counts as a different device and passes.
    const bool lidImage = capabilities.eyeSideApplies
                          && item.device.trimmed().compare(QLatin1String("Corbelle"), Qt::CaseInsensitive) != 0
                          && !item.isVideo;
    const bool meibo = isMeiboCaptureKind(item.captureKind);
    // An annotated copy of a meibography still keeps its source's eyelid
    // (copies of other stills carry none) without the meibography kind,
    // which would offer it to grading and the gland analysis.
    // The stored name tells it (a stored still's own file is renamed).
    const QString name = item.displayName.isEmpty() ? item.localPath : item.displayName;
    const bool annotatedLid = !item.eyelid.isEmpty() && isAnnotatedCopyFile(name);
    // An annotated copy with an eyelid but no meibography kind gets true here and false for
    // grading and analysis. A meibography result keeps eyelid and grading and loses just the
    // analysis.
    capabilities.eyelidApplies = lidImage && (meibo || annotatedLid);
    capabilities.gradingApplies = lidImage && meibo;
    capabilities.analysisApplies = capabilities.gradingApplies && !item.isMeiboResult;
    return capabilities;
}
