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
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time > b.time; });
    QList<CommonExamListMediaItem> sorted;
    sorted.reserve(items.size());
    for (const Key& key : keys)
        sorted.append(std::move(items[key.index]));
    items = std::move(sorted);
}

CommonExamListMediaCapabilities mediaItemCapabilities(const CommonExamListMediaItem& item)
{
    CommonExamListMediaCapabilities capabilities;
    capabilities.eyeSideApplies = normalizeExamItemSourceType(item.sourceType) != QLatin1String("imported");
    capabilities.eyelidApplies = capabilities.eyeSideApplies
                                 && item.device.trimmed().compare(QLatin1String("Corbelle"), Qt::CaseInsensitive) != 0
                                 && !item.isVideo && isMeiboCaptureKind(item.captureKind);
    capabilities.gradingApplies = capabilities.eyelidApplies;
    capabilities.analysisApplies = capabilities.gradingApplies && !item.isMeiboResult;
    return capabilities;
}
