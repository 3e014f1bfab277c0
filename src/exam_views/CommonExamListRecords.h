#pragma once

#include "database/entities/ExamEntity.h"
#include "database/entities/ExamItemEntity.h"
#include "sync/TextKeyedMaps.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>

// One still or video of an exam, as the exam lists and viewers show it.
struct CommonExamListMediaItem
{
    QString itemId;
    QString displayName;
    QString oculus;
    QString eyelid;
    // Absolute, or relative to the capture folder.
    QString localPath;
    QString url;
    QString tbutCreatedAt;
    // "meibo" for meibography stills, empty for the rest and every video.
    QString captureKind;
    QString sourceType = QStringLiteral("unknown");
    // The device of the exam that owns the item.
    QString device;
    QString captureOrientation = QStringLiteral("unknown");
    // Follows grade edits; storedDropoutGrade stays as loaded.
    int dropoutGrade = -1;
    int storedDropoutGrade = -1;
    int estimatedDropoutPercent = -1;
    qint64 renderSourceFileId = 0;
    QString renderSourceLocalPath;
    QString renderSourceUrl;
    int resultRenderVersion = 0;
    // 0 no analysis result held, 1 low confidence, 2 a normal result.
    int analysisConfidence = 0;
    qint64 tbut = 0;
    QString createdAt;
    bool isVideo = false;
    bool checked = false;
    bool isMeiboResult = false;
    QString parentItemId;

    bool operator==(const CommonExamListMediaItem& other) const = default;
};

// One exam with its stills and videos, newest first.
struct CommonExamListExamRecord
{
    QString examId;
    QString title;
    QString createdAt;
    QString device;
    QString diagnosis;
    bool isCurrent = false;
    QList<CommonExamListMediaItem> mediaItems;

    bool operator==(const CommonExamListExamRecord& other) const = default;
};

// Which labels, edits, grading and analysis apply to a media item.
struct CommonExamListMediaCapabilities
{
    bool eyeSideApplies = false;
    bool eyelidApplies = false;
    bool gradingApplies = false;
    bool analysisApplies = false;
};

Q_DECLARE_METATYPE(CommonExamListMediaItem)
Q_DECLARE_METATYPE(CommonExamListExamRecord)

CommonExamListMediaItem toCommonExamListMediaItem(const ExamItemEntity& item, const QString& examDevice);
// Audio items (type 2) are left out; the media come newest first.
CommonExamListExamRecord toCommonExamListExamRecord(const ExamEntity& exam, const QList<ExamItemEntity>& items);
// The stills and videos of an exam's items, newest first: the media list of
// toCommonExamListExamRecord, for callers that already hold the record.
QList<CommonExamListMediaItem> toCommonExamListMediaItems(const QList<ExamItemEntity>& items,
                                                          const QString& examDevice);
// One record per exam, in the exams' order; an exam without an entry in
// `itemsByExam` gets no media.
QList<CommonExamListExamRecord> buildExamListRecords(const QList<ExamEntity>& exams,
                                                     const QHash<QString, QList<ExamItemEntity>>& itemsByExam);
// Stable: later creation times first, equal times in input order, times that
// cannot be read last. Each time is read once.
void sortMediaNewestFirst(QList<CommonExamListMediaItem>& items);
CommonExamListMediaCapabilities mediaItemCapabilities(const CommonExamListMediaItem& item);
