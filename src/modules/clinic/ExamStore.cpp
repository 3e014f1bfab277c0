/*
 * Holds the exam state that the views read: the current patient, exam and media item, the exam's
 * audios and favorite, the loaded records and the checked exam ids. Setters write the state and
 * then emit its signal, and most first return if nothing would change. The displayed list is
 * derived: a change to the records, the checks or the current exam id ends in
 * rebuildDisplayedRecords, which puts the current exam first and the checked ones after it. The
 * current media item is a copy separate from the records, so edits to an item must patch both
 * places.
 */
#include "ExamStore.h"

namespace {

bool sameShownRecord(const CommonExamListExamRecord& a, const CommonExamListExamRecord& b)
{
    // The sizes are compared here so that the loop below can index both media lists with the same
    // i.
    if (a.examId != b.examId || a.title != b.title || a.createdAt != b.createdAt || a.device != b.device
        || a.diagnosis != b.diagnosis || a.isCurrent != b.isCurrent || a.mediaItems.size() != b.mediaItems.size())
        return false;
    for (qsizetype i = 0; i < a.mediaItems.size(); ++i) {
        if (!sameMediaItem(a.mediaItems.at(i), b.mediaItems.at(i)))
            return false;
    }
    return true;
}

// Order counts: the same records in another sequence are a different list, so a reordering reaches
// the views too.
bool sameShownRecords(const QList<CommonExamListExamRecord>& a, const QList<CommonExamListExamRecord>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!sameShownRecord(a.at(i), b.at(i)))
            return false;
    }
    return true;
}

}  // namespace

// Decides whether setCurrentMediaItem and rebuildDisplayedRecords see a change. A field missing
// from this comparison could change without either of them emitting, so a new field that is shown
// has to be added here.
bool sameMediaItem(const CommonExamListMediaItem& a, const CommonExamListMediaItem& b)
{
    return a.itemId == b.itemId && a.displayName == b.displayName && a.oculus == b.oculus && a.eyelid == b.eyelid
        && a.localPath == b.localPath && a.url == b.url && a.tbutCreatedAt == b.tbutCreatedAt
        && a.captureKind == b.captureKind && a.sourceType == b.sourceType && a.device == b.device
        && a.dropoutGrade == b.dropoutGrade && a.tbut == b.tbut && a.isVideo == b.isVideo && a.checked == b.checked;
}

ExamStore::ExamStore(QObject* parent) : QObject(parent) {}

ExamStore::~ExamStore() = default;

// Looked up in the records on each call rather than stored, which is why the methods that change
// the id or a diagnosis emit currentExamDescriptionChanged themselves. Empty when the current exam
// has no loaded record.
QString ExamStore::currentExamDescription() const
{
    for (const CommonExamListExamRecord& record : m_examRecords) {
        if (record.examId == m_currentExamId)
            return record.diagnosis;
    }
    return QString();
}

// The pointer leads into m_examRecords itself, so writes through it change the store. Use it only
// until the list is next changed or replaced; null when no record has the id.
CommonExamListExamRecord* ExamStore::findRecord(const QString& examId)
{
    for (CommonExamListExamRecord& record : m_examRecords) {
        if (record.examId == examId)
            return &record;
    }
    return nullptr;
}

// Changes the id alone: the current exam, the records and the checks stay as they are.
void ExamStore::setCurrentPatientId(const QString& id)
{
    if (id == m_currentPatientId)
        return;
    m_currentPatientId = id;
    emit currentPatientIdChanged();
}

// Audios and favorite belong to one exam, so they are dropped on a switch. Set the new exam's
// audios and favorite after this call, since any set before it are cleared here. The current media
// item is kept.
void ExamStore::setCurrentExamId(const QString& id)
{
    if (id == m_currentExamId)
        return;
    // Written before the first signal, so a slot reacting to the cleared audios or favorite
    // already reads the new exam id.
    m_currentExamId = id;
    if (!m_currentExamAudios.isEmpty()) {
        m_currentExamAudios.clear();
        emit currentExamAudiosChanged();
    }
    if (!m_currentExamFavorite.id().isEmpty()) {
        m_currentExamFavorite = FavoriteEntity();
        emit currentExamFavoriteChanged();
    }
    emit currentExamIdChanged();
    emit currentExamDescriptionChanged();
    rebuildDisplayedRecords();
}

// Two lists count as the same when their ids match in the same order: with a, b held, a, b is
// ignored, while b, a replaces the list.
void ExamStore::setCurrentExamAudios(const QList<ExamItemEntity>& audios)
{
    bool same = audios.size() == m_currentExamAudios.size();
    // With different sizes, same starts out false and the loop never runs, so at(i) stays in range
    // for both lists.
    for (qsizetype i = 0; same && i < audios.size(); ++i)
        same = audios.at(i).id() == m_currentExamAudios.at(i).id();
    if (same)
        return;
    m_currentExamAudios = audios;
    emit currentExamAudiosChanged();
}

// Appends at the end; an audio with no id or with an id already held is ignored.
void ExamStore::addCurrentExamAudio(const ExamItemEntity& audio)
{
    if (audio.id().isEmpty())
        return;
    for (const ExamItemEntity& held : m_currentExamAudios) {
        if (held.id() == audio.id())
            return;
    }
    m_currentExamAudios.append(audio);
    emit currentExamAudiosChanged();
}

void ExamStore::removeCurrentExamAudio(const QString& id)
{
    if (id.isEmpty())
        return;
    for (qsizetype i = 0; i < m_currentExamAudios.size(); ++i) {
        if (m_currentExamAudios.at(i).id() == id) {
            m_currentExamAudios.removeAt(i);
            emit currentExamAudiosChanged();
            return;
        }
    }
}

void ExamStore::clearCurrentExamAudios()
{
    if (m_currentExamAudios.isEmpty())
        return;
    m_currentExamAudios.clear();
    emit currentExamAudiosChanged();
}

void ExamStore::setCurrentExamFavorite(const FavoriteEntity& favorite)
{
    if (favorite.id() == m_currentExamFavorite.id() && favorite.examId() == m_currentExamFavorite.examId()
        && favorite.title() == m_currentExamFavorite.title()
        && favorite.description() == m_currentExamFavorite.description())
        return;
    m_currentExamFavorite = favorite;
    emit currentExamFavoriteChanged();
}

void ExamStore::clearCurrentExamFavorite()
{
    // An empty id stands for no favorite, as in setCurrentExamId.
    if (m_currentExamFavorite.id().isEmpty())
        return;
    m_currentExamFavorite = FavoriteEntity();
    emit currentExamFavoriteChanged();
}

void ExamStore::setCurrentMediaItem(const CommonExamListMediaItem& item)
{
    if (sameMediaItem(item, m_currentMediaItem))
        return;
    m_currentMediaItem = item;
    emit currentMediaItemChanged();
}

void ExamStore::clearCurrentMediaItem()
{
    if (m_currentMediaItem.itemId.isEmpty())
        return;
    m_currentMediaItem = CommonExamListMediaItem();
    emit currentMediaItemChanged();
}

// Takes the records without comparing them, so examRecordsChanged is emitted on every call. Checks
// survive a reload only for exams that are still in the list.
void ExamStore::setExamRecords(const QList<CommonExamListExamRecord>& records)
{
    m_examRecords = records;
    QSet<QString> known;
    for (const CommonExamListExamRecord& record : m_examRecords) {
        if (!record.examId.isEmpty())
            known.insert(record.examId);
    }
    bool removed = false;
    for (auto it = m_checkedExamIds.begin(); it != m_checkedExamIds.end();) {
        // erase returns the next element, so the iterator advances by itself only when the id is
        // kept. With A, B and C checked and records for A and C, B is erased and removed becomes
        // true.
        if (!known.contains(*it)) {
            it = m_checkedExamIds.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    // Records and checks are both final before the first signal, so slots see them in agreement;
    // only the displayed list waits for the rebuild at the end.
    emit examRecordsChanged();
    if (!m_currentExamId.isEmpty())
        emit currentExamDescriptionChanged();
    if (removed)
        emit checkedExamIdsChanged();
    rebuildDisplayedRecords();
}

void ExamStore::clearExamRecords()
{
    if (m_examRecords.isEmpty() && m_checkedExamIds.isEmpty() && m_displayedExamRecords.isEmpty())
        return;
    // Read before the set is cleared, as afterwards it could no longer tell whether any check was
    // lost.
    const bool hadChecked = !m_checkedExamIds.isEmpty();
    m_examRecords.clear();
    m_checkedExamIds.clear();
    emit examRecordsChanged();
    if (hadChecked)
        emit checkedExamIdsChanged();
    rebuildDisplayedRecords();
}

void ExamStore::setExamChecked(const QString& examId, bool checked)
{
    // One comparison covers both no-op cases: checking a checked exam and unchecking an unchecked
    // one. The id need not have a record; it then shows nothing, and the next setExamRecords drops
    // it if it is still unknown.
    if (examId.isEmpty() || m_checkedExamIds.contains(examId) == checked)
        return;
    if (checked)
        m_checkedExamIds.insert(examId);
    else
        m_checkedExamIds.remove(examId);
    emit checkedExamIdsChanged();
    rebuildDisplayedRecords();
}

void ExamStore::setExamDescription(const QString& examId, const QString& description)
{
    if (examId.isEmpty())
        return;
    for (CommonExamListExamRecord& record : m_examRecords) {
        if (record.examId != examId || record.diagnosis == description)
            continue;
        record.diagnosis = description;
        emit examRecordsChanged();
        if (examId == m_currentExamId)
            emit currentExamDescriptionChanged();
        rebuildDisplayedRecords();
        // Returning here also ends the walk over m_examRecords, which a slot of the signals above
        // may have changed.
        return;
    }
}

// Needs a loaded record for the exam, otherwise nothing happens. An item whose id the record
// already holds is left as it is, not updated.
void ExamStore::addExamMediaItem(const QString& examId, const CommonExamListMediaItem& item)
{
    if (examId.isEmpty() || item.itemId.isEmpty())
        return;
    CommonExamListExamRecord* record = findRecord(examId);
    if (!record)
        return;
    for (const CommonExamListMediaItem& held : record->mediaItems) {
        if (held.itemId == item.itemId)
            return;
    }
    // New items go to the front of the record's media.
    record->mediaItems.prepend(item);
    emit examRecordsChanged();
    rebuildDisplayedRecords();
}

void ExamStore::removeExamMediaItem(const QString& examId, const QString& itemId)
{
    if (examId.isEmpty() || itemId.isEmpty())
        return;
    // The record is trimmed before the current item is cleared, so a slot of
    // currentMediaItemChanged no longer finds the item there. The flag holds back the record
    // signals when nothing was removed.
    bool removed = false;
    if (CommonExamListExamRecord* record = findRecord(examId)) {
        for (qsizetype i = 0; i < record->mediaItems.size(); ++i) {
            if (record->mediaItems.at(i).itemId == itemId) {
                record->mediaItems.removeAt(i);
                removed = true;
                break;
            }
        }
    }
    // The viewer lets go of the item even when no record held it.
    if (!m_currentMediaItem.itemId.isEmpty() && m_currentMediaItem.itemId == itemId) {
        m_currentMediaItem = CommonExamListMediaItem();
        emit currentMediaItemChanged();
    }
    if (removed) {
        emit examRecordsChanged();
        rebuildDisplayedRecords();
    }
}

// Patches the item in the records and in the current media item, each compared on its own, so only
// the side that differed emits.
void ExamStore::setMediaItemDropoutGrade(const QString& itemId, int grade)
{
    if (itemId.isEmpty())
        return;
    bool recordsChanged = false;
    for (CommonExamListExamRecord& record : m_examRecords) {
        for (CommonExamListMediaItem& item : record.mediaItems) {
            if (item.itemId == itemId && item.dropoutGrade != grade) {
                item.dropoutGrade = grade;
                recordsChanged = true;
                // Ends the search in this record only; the outer loop goes on, so the same item
                // held by another record is updated too.
                break;
            }
        }
    }
    if (m_currentMediaItem.itemId == itemId && m_currentMediaItem.dropoutGrade != grade) {
        m_currentMediaItem.dropoutGrade = grade;
        emit currentMediaItemChanged();
    }
    if (recordsChanged) {
        emit examRecordsChanged();
        rebuildDisplayedRecords();
    }
}

// Both labels are written together as soon as one of them differs, with the same two-sided update
// as for the grade.
void ExamStore::setMediaItemLabels(const QString& itemId, const QString& oculus, const QString& eyelid)
{
    if (itemId.isEmpty())
        return;
    bool recordsChanged = false;
    for (CommonExamListExamRecord& record : m_examRecords) {
        for (CommonExamListMediaItem& item : record.mediaItems) {
            if (item.itemId == itemId && (item.oculus != oculus || item.eyelid != eyelid)) {
                item.oculus = oculus;
                item.eyelid = eyelid;
                recordsChanged = true;
                break;
            }
        }
    }
    if (m_currentMediaItem.itemId == itemId
        && (m_currentMediaItem.oculus != oculus || m_currentMediaItem.eyelid != eyelid)) {
        m_currentMediaItem.oculus = oculus;
        m_currentMediaItem.eyelid = eyelid;
        emit currentMediaItemChanged();
    }
    if (recordsChanged) {
        emit examRecordsChanged();
        rebuildDisplayedRecords();
    }
}

void ExamStore::setMediaItemTbut(const QString& itemId, const QString& tbutCreatedAt, qint64 tbut)
{
    if (itemId.isEmpty())
        return;
    // Written even when unchanged: a repeated measurement is still news to
    // whoever shows the time of the last one.
    bool held = false;
    for (CommonExamListExamRecord& record : m_examRecords) {
        for (CommonExamListMediaItem& item : record.mediaItems) {
            if (item.itemId == itemId) {
                item.tbutCreatedAt = tbutCreatedAt;
                item.tbut = tbut;
                held = true;
                break;
            }
        }
    }
    if (m_currentMediaItem.itemId == itemId) {
        m_currentMediaItem.tbutCreatedAt = tbutCreatedAt;
        m_currentMediaItem.tbut = tbut;
        emit currentMediaItemChanged();
    }
    if (held) {
        emit examRecordsChanged();
        // The rebuild still compares, so repeating the same time and value emits
        // examRecordsChanged but not displayedExamRecordsChanged.
        rebuildDisplayedRecords();
    }
}

void ExamStore::setExamsState(const ExamsState& state)
{
    if (state.loading == m_examsState.loading && state.message == m_examsState.message)
        return;
    m_examsState = state;
    emit examsStateChanged();
}

// Derives the displayed list from scratch. With records A, B and C, B current and A and B checked,
// the result is B, A: the current exam leads whether checked or not and is listed once, and the
// others follow in record order.
void ExamStore::rebuildDisplayedRecords()
{
    QList<CommonExamListExamRecord> shown;
    if (!m_currentExamId.isEmpty()) {
        if (const CommonExamListExamRecord* current = findRecord(m_currentExamId)) {
            // The flag is set on a copy, so isCurrent in m_examRecords keeps the value it was
            // loaded with.
            CommonExamListExamRecord copy = *current;
            copy.isCurrent = true;
            shown.append(copy);
        }
    }
    for (const CommonExamListExamRecord& record : m_examRecords) {
        if (record.examId.isEmpty() || record.examId == m_currentExamId || !m_checkedExamIds.contains(record.examId))
            continue;
        CommonExamListExamRecord copy = record;
        copy.isCurrent = false;
        shown.append(copy);
    }
    // Callers rebuild after any change, even to an exam that is not shown; this keeps the views
    // from being told about an identical list.
    if (sameShownRecords(shown, m_displayedExamRecords))
        return;
    m_displayedExamRecords = shown;
    emit displayedExamRecordsChanged();
}
