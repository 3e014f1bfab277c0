/*
 * Decides which photos and which examination date a presentation gets. Checked items from the exam
 * list are looked up in an index built from the exam records, so photos and dates come from the
 * records and not from the checked copies; ticked session photos are merely filtered. A refusal
 * rejects the whole choice and comes back as a selection that carries nothing but a message.
 */
#include "modules/education/EducationSelection.h"

#include "app/DateTimeText.h"

#include <QHash>
#include <QSet>

namespace {

// Pairs an item with its exam's date, so that one lookup by item id gives both.
struct IndexedMedia
{
    CommonExamListMediaItem item;
    QDate date;
};

EducationSelection failure(const QString& message)
{
    EducationSelection selection;
    selection.errorMessage = message;
    return selection;
}

// The day is taken in local time: 23:30 UTC counts as the next day where the clock is two hours
// ahead. Text that does not parse gives a null date.
QDate examDate(const QString& timeText)
{
    const QDateTime time = parseDateTimeText(timeText);
    return time.isValid() ? time.toLocalTime().date() : QDate();
}

}  // namespace

EducationSelection EducationSelection::fromCheckedMedia(const QString& presentationPatientId,
                                                        const QString& examViewPatientId,
                                                        const QString& currentExamId,
                                                        const QList<CommonExamListExamRecord>& examRecords,
                                                        const QList<CommonExamListMediaItem>& checkedItems)
{
    // The test for empty is needed because two empty ids would otherwise count as the same
    // patient.
    if (presentationPatientId.isEmpty() || presentationPatientId != examViewPatientId)
        return failure(tr("The patient has changed. Please open Patient Education again."));

    QHash<QString, IndexedMedia> index;
    QSet<QString> ambiguous;
    QDate fallbackDate;
    for (const CommonExamListExamRecord& record : examRecords) {
        const QDate date = examDate(record.createdAt);
        if (record.examId == currentExamId)
            fallbackDate = date;
        for (const CommonExamListMediaItem& item : record.mediaItems) {
            // The insert below replaces the earlier entry, so an id seen twice can no longer be
            // tied to one exam. It is only noted here and causes a refusal just when that item is
            // checked.
            if (index.contains(item.itemId))
                ambiguous.insert(item.itemId);
            index.insert(item.itemId, IndexedMedia{item, date});
        }
    }

    const QString mismatch = tr("The selected photos do not match the current patient. Please select them again.");
    EducationSelection selection;
    QSet<QString> taken;
    QSet<QDate> dates;
    for (const CommonExamListMediaItem& checked : checkedItems) {
        if (checked.isVideo)
            continue;
        const auto found = index.constFind(checked.itemId);
        if (checked.itemId.isEmpty() || found == index.constEnd() || ambiguous.contains(checked.itemId)
            || taken.contains(checked.itemId))
            return failure(mismatch);
        taken.insert(checked.itemId);
        const IndexedMedia& indexed = found.value();
        // The checked copy claimed to be a still, but the record decides.
        if (indexed.item.isVideo)
            return failure(mismatch);
        if (indexed.date.isNull())
            return failure(tr("Please correct the examination date for photo: %1").arg(indexed.item.displayName));
        selection.photos.append(indexed.item);
        dates.insert(indexed.date);
    }
    // Without photos the current exam's date is used, null if that exam is not in the records.
    // Photos from 1 March alone give 1 March; photos from 1 and 2 March match neither branch and
    // leave the date null.
    if (selection.photos.isEmpty())
        selection.examinationDate = fallbackDate;
    else if (dates.size() == 1)
        selection.examinationDate = *dates.constBegin();
    return selection;
}

EducationSelection EducationSelection::fromSessionPhotos(const QString& presentationPatientId,
                                                         const QString& sessionPatientId, const QDate& examDate,
                                                         const QList<CommonExamListMediaItem>& tickedItems)
{
    if (presentationPatientId.isEmpty() || presentationPatientId != sessionPatientId)
        return failure(tr("The patient has changed. Please open Patient Education again."));
    EducationSelection selection;
    for (const CommonExamListMediaItem& item : tickedItems) {
        // Items without a local file are skipped without a message, so the result can be empty and
        // still not be a failure.
        if (!item.isVideo && !item.localPath.isEmpty())
            selection.photos.append(item);
    }
    selection.examinationDate = examDate;
    return selection;
}
