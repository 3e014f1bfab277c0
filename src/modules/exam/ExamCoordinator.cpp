/*
 * Keeps the exam list, the open exam and the shown media item in the store in step with what the
 * use cases load, create, delete, import and export. Requests go out through the use cases and
 * come back in callbacks, which check that the coordinator still exists before they write to the
 * store. Patient loads share one generation counter and a loading flag, so an answer overtaken by
 * a newer load is dropped and a change notification is refused while a load runs. The selection
 * helpers read the records from the store, so the records must be set before a selection is
 * restored. Media imports and exports are bracketed by a busy signal, true at the start and false
 * in the answer.
 */
#include "modules/exam/ExamCoordinator.h"

#include "app/CommonMessageBox.h"
#include "app/utils/UserLogManager.h"
#include "modules/clinic/ExamStore.h"
#include "modules/exam/ExamPermissions.h"
#include "modules/exam/ExamUseCases.h"
#include "services/CaptureFileNames.h"

#include <memory>

namespace {

using Records = QList<CommonExamListExamRecord>;

// Without an initialised log manager the entry is dropped and the calling action carries on, so
// the log must not be relied on as proof that an action ran.
void writeUserLog(const QString& operation, bool failed)
{
    utils::UserLogManager& log = utils::UserLogManager::instance();
    if (log.isInitialized())
        log.writeLog(operation, failed);
}

void showInformation(const QString& title, const QString& text)
{
    CommonMessageBox::information(nullptr, title, text, QString(), CommonMessageBox::AcceptButton);
}

}  // namespace

ExamCoordinator::ExamCoordinator(ExamStore* store, ExamUseCases* useCases, QObject* parent)
    : FeatureCoordinatorBase(parent)
    , m_store(store)
    , m_useCases(useCases)
{
    // The handler holds a QPointer instead of the raw pointer, because a change can be announced
    // after the coordinator is gone. In that case it answers done(true): there is no list left to
    // reload, so the notification counts as handled.
    if (m_useCases) {
        const QPointer<ExamCoordinator> self(this);
        m_useCases->subscribeExamChanges(this, [self](std::function<void(bool)> done) {
            if (self)
                self->reloadCurrentPatientExams(std::move(done));
            else if (done)
                done(true);
        });
    }
}

ExamCoordinator::~ExamCoordinator() = default;

// Tells a reply whether it may still write. Both parts must match: a reply captured under
// generation 4 fails once another load has raised the counter to 5, even for the same patient, and
// one for another patient fails even if the counter is unchanged. A store that has gone also gives
// false, so callers that got true may use m_store without another check.
bool ExamCoordinator::isCurrentLoad(quint64 generation, const QString& patientId) const
{
    return m_store && m_requestGeneration == generation && m_store->currentPatientId() == patientId;
}

void ExamCoordinator::openPatientExams(const PatientEntity& patient)
{
    if (!m_store || !m_useCases)
        return;
    // Raising the counter first makes the answers of any load still under way stale before the
    // store is emptied, so they cannot refill it with the former patient's exams.
    const quint64 generation = ++m_requestGeneration;
    const QString patientId = patient.id();
    m_currentPatient = patient;
    m_patientExamsLoading = true;
    m_store->setCurrentPatientId(patientId);
    // The exam id is emptied along with the records because the answer below reads an empty id as
    // "nothing chosen yet". A leftover id would keep the first exam from being opened.
    m_store->setCurrentExamId(QString());
    m_store->clearCurrentMediaItem();
    m_store->clearExamRecords();
    m_store->setExamsState({true, QString()});
    m_useCases->requestPatientExamsPull(patient, true);
    m_useCases->requestExamItemsPull(QString(), false);

    const QPointer<ExamCoordinator> self(this);
    // Two callbacks with different roles: the first takes an answer and may run more than once,
    // the second marks the end of the load. Both carry the generation and patient id taken above
    // and not the members, which may have moved on by then.
    m_useCases->loadPatientExams(
        patient,
        [self, generation, patientId](const UseCaseResult<Records>& result) {
            if (!self || !self->isCurrentLoad(generation, patientId))
                return;
            ExamStore* store = self->m_store;
            // A failed answer only changes the state and its message. Records set by an earlier
            // answer of the same load stay listed.
            if (!result.success) {
                store->setExamsState({false, result.errorMessage});
                return;
            }
            store->setExamRecords(result.value);
            // The first answer with records opens an exam, later ones leave the choice alone. If
            // the first brings E7 and E5, E7 is opened; if the user then opens E5, the next answer
            // finds an id in the store and at most fills in missing media.
            if (!result.value.isEmpty()) {
                if (!store->currentExamId().isEmpty()) {
                    // A later answer carries the media the first one lacked.
                    if (store->currentMediaItem().itemId.isEmpty())
                        self->selectFirstMediaOfExam(store->currentExamId());
                } else {
                    store->setCurrentExamId(result.value.first().examId);
                    self->selectFirstMediaOfExam(store->currentExamId());
                    self->focusCurrentExamPull(true);
                }
            }
            store->setExamsState({false, QString()});
        },
        [self, generation, patientId] {
            // The flag is cleared only by the load that is still current. An overtaken load must
            // leave it set, since the flag then belongs to its successor.
            if (self && self->isCurrentLoad(generation, patientId))
                self->m_patientExamsLoading = false;
        });
}

// Reloads the list after a change notification and tries to keep the exam and item that were open.
// The answer passed to done says whether the notification was dealt with: true when the records
// were applied or there was nothing to reload, false when the reload was refused, failed or
// overtaken.
void ExamCoordinator::reloadCurrentPatientExams(std::function<void(bool)> done)
{
    // Holds done by reference, so it is only for the early returns in this call. The callbacks
    // below run later and capture done by value instead.
    const auto finish = [&done](bool ok) {
        if (done)
            done(ok);
    };
    // With no patient opened yet there is no list that could be out of date, so this counts as
    // success and not as a refusal.
    if (!m_store || !m_useCases || m_currentPatient.id().isEmpty()) {
        finish(true);
        return;
    }
    if (m_patientExamsLoading) {
        finish(false);
        return;
    }
    // The counter is read but not raised. A notification must not make other answers stale, while
    // a load started by the user in the meantime raises it and so cancels this reload.
    const quint64 generation = m_requestGeneration;
    const QString patientId = m_currentPatient.id();
    const QString examId = m_store->currentExamId();
    const QString itemId = m_store->currentMediaItem().itemId;
    // The two callbacks share these results through shared pointers, because this method has
    // returned by the time they run. Answers are only collected here, each replacing the one
    // before, and the store is written once at the end, so the view does not pass through partial
    // lists.
    auto records = std::make_shared<Records>();
    auto loaded = std::make_shared<bool>(false);
    auto ok = std::make_shared<bool>(true);
    const QPointer<ExamCoordinator> self(this);
    m_useCases->loadPatientExams(
        m_currentPatient,
        [self, generation, patientId, records, loaded, ok](const UseCaseResult<Records>& result) {
            // One failed or stale answer spoils the whole reload, since nothing sets ok back to
            // true. The store then keeps the list it had.
            if (!self || !self->isCurrentLoad(generation, patientId) || !result.success) {
                *ok = false;
                return;
            }
            *records = result.value;
            *loaded = true;
        },
        [self, generation, patientId, examId, itemId, records, loaded, ok, done] {
            // Checked again at the end because the user may have opened another patient between
            // the last answer and this point. The separate loaded flag covers a load that ends
            // without delivering an answer, where ok alone would still be true.
            const bool current = self && self->isCurrentLoad(generation, patientId);
            if (current && *ok && *loaded)
                self->applyExamRecords(*records, examId, itemId);
            if (done)
                done(current && *ok && *loaded);
        });
}

// Replaces the records and then settles the selection against the new list, because the preferred
// exam or item may no longer be in it. With records E9, E7, E5 and E7 preferred, E7 stays open; if
// E7 is missing, E9 is opened with its first item.
void ExamCoordinator::applyExamRecords(const Records& records, const QString& preferredExamId,
                                       const QString& preferredItemId)
{
    if (!m_store)
        return;
    m_store->setExamRecords(records);
    if (records.isEmpty()) {
        m_store->setCurrentExamId(QString());
        m_store->clearCurrentMediaItem();
        focusCurrentExamPull(false);
        return;
    }
    // The first record is the fallback and is replaced only when the preferred id is really found.
    // This needs a non-empty list, which the return above ensures.
    QString examId = records.first().examId;
    if (!preferredExamId.isEmpty()) {
        for (const CommonExamListExamRecord& record : records) {
            if (record.examId == preferredExamId) {
                examId = preferredExamId;
                break;
            }
        }
    }
    m_store->setCurrentExamId(examId);
    for (const CommonExamListExamRecord& record : records) {
        if (record.examId != examId)
            continue;
        // Points into the caller's records, which outlive this loop, so no item is copied while
        // searching. It stays null when the exam has no media, and then the shown item is cleared.
        const CommonExamListMediaItem* chosen = nullptr;
        if (!preferredItemId.isEmpty()) {
            for (const CommonExamListMediaItem& item : record.mediaItems) {
                if (item.itemId == preferredItemId) {
                    chosen = &item;
                    break;
                }
            }
        }
        if (!chosen && !record.mediaItems.isEmpty())
            chosen = &record.mediaItems.first();
        if (chosen)
            m_store->setCurrentMediaItem(*chosen);
        else
            m_store->clearCurrentMediaItem();
        break;
    }
    // The pull follows the exam that was finally chosen, so this comes after the selection. It is
    // not marked immediate, since no user action is waiting for it.
    focusCurrentExamPull(false);
}

void ExamCoordinator::reloadCurrentPatientFromRemote(const PatientEntity& patient)
{
    reloadCurrentPatientFromRemote(patient, {});
}

// Refreshes the patient's list from the server, then the selection, the audios and the favourite
// of the open exam, each step started from the answer of the one before. Unlike openPatientExams
// it does not empty the store, so the old list and selection remain while the refresh runs.
void ExamCoordinator::reloadCurrentPatientFromRemote(const PatientEntity& patient, std::function<void()> onFinished)
{
    // The callback is run here too, so a caller that waits for the end is not left hanging when
    // there is nothing to refresh.
    if (!m_store || !m_useCases || patient.id().isEmpty()) {
        if (onFinished)
            onFinished();
        return;
    }
    const quint64 generation = ++m_requestGeneration;
    const QString patientId = patient.id();
    // The selection is remembered now, because the new records may arrive without the open exam or
    // item. restoreSelection compares these ids with the new list once the refresh has ended.
    const QString examId = m_store->currentExamId();
    const QString itemId = m_store->currentMediaItem().itemId;
    m_currentPatient = patient;
    m_patientExamsLoading = true;
    m_store->setCurrentPatientId(patientId);
    m_store->setExamsState({true, QString()});
    m_useCases->requestPatientExamsPull(patient, false);
    m_useCases->requestExamItemsPull(examId, false);

    const QPointer<ExamCoordinator> self(this);
    // The steps below end through this wrapper. It runs onFinished only while the coordinator
    // exists, so a caller cannot count on it after the coordinator has been destroyed.
    const auto finished = [self, onFinished] {
        if (self && onFinished)
            onFinished();
    };
    m_useCases->refreshPatientExams(
        patient, examId,
        [self, generation, patientId](const UseCaseResult<Records>& result) {
            if (!self || !self->isCurrentLoad(generation, patientId))
                return;
            if (result.success) {
                self->m_store->setExamRecords(result.value);
                self->m_store->setExamsState({false, QString()});
            } else {
                self->m_store->setExamsState({false, result.errorMessage});
            }
        },
        [self, generation, patientId, examId, itemId, finished] {
            // An overtaken refresh still reports its end to its caller, but leaves the loading
            // flag and the selection to the newer load.
            if (!self || !self->isCurrentLoad(generation, patientId)) {
                finished();
                return;
            }
            self->m_patientExamsLoading = false;
            // This also runs after a failed refresh. The store then still holds the former
            // records, so the same exam and item are found again.
            self->restoreSelection(examId, itemId);
            self->focusCurrentExamPull(false);
            const QString current = self->m_store->currentExamId();
            if (current.isEmpty() || !self->m_useCases) {
                self->m_store->clearCurrentExamAudios();
                self->m_store->clearCurrentExamFavorite();
                finished();
                return;
            }
            // Evaluated anew in each later step, because the user can open another exam without
            // raising the generation. Audios or a favourite of the former exam would otherwise be
            // shown under the new one.
            const auto sameExam = [self, generation, patientId, current] {
                return self && self->isCurrentLoad(generation, patientId)
                       && self->m_store->currentExamId() == current;
            };
            self->m_useCases->loadExamAudios(
                current, [self, current, sameExam, finished](const UseCaseResult<QList<ExamItemEntity>>& audios) {
                    if (!sameExam() || !self->m_useCases) {
                        finished();
                        return;
                    }
                    // Failed audios leave the stored ones in place and do not stop the chain,
                    // since the favourite does not depend on them.
                    if (audios.success)
                        self->m_store->setCurrentExamAudios(audios.value);
                    self->m_useCases->refreshExamFavorite(
                        current, [self, sameExam, finished](const UseCaseResult<FavoriteEntity>& favorite) {
                            if (sameExam() && favorite.success) {
                                // A successful answer with an empty id means that the exam has no
                                // favourite, so a mark left in the store is removed. A failed
                                // answer changes nothing.
                                if (!favorite.value.id().isEmpty())
                                    self->m_store->setCurrentExamFavorite(favorite.value);
                                else
                                    self->m_store->clearCurrentExamFavorite();
                            }
                            finished();
                        });
                });
        });
}

void ExamCoordinator::restoreSelection(const QString& examId, const QString& itemId)
{
    if (!m_store)
        return;
    // Kept in a local list for the whole method, because the chosen pointer below refers to an
    // element of it and the store is written to in between.
    const Records records = m_store->examRecords();
    if (records.isEmpty()) {
        m_store->setCurrentExamId(QString());
        m_store->clearCurrentMediaItem();
        return;
    }
    const CommonExamListExamRecord* chosen = &records.first();
    for (const CommonExamListExamRecord& record : records) {
        if (record.examId == examId) {
            chosen = &record;
            break;
        }
    }
    m_store->setCurrentExamId(chosen->examId);
    if (!itemId.isEmpty()) {
        for (const CommonExamListMediaItem& item : chosen->mediaItems) {
            if (item.itemId == itemId) {
                // Cleared first so the viewers hear of it even when it is the
                // same item.
                m_store->clearCurrentMediaItem();
                m_store->setCurrentMediaItem(item);
                return;
            }
        }
    }
    // Reached when no item was remembered or the exam no longer has it. The first item is then
    // chosen, or none if the exam has no media.
    selectFirstMediaOfExam(chosen->examId);
    // Taken by value before the clear, which would otherwise wipe the very item that has to be set
    // again.
    const CommonExamListMediaItem current = m_store->currentMediaItem();
    if (!current.itemId.isEmpty()) {
        m_store->clearCurrentMediaItem();
        m_store->setCurrentMediaItem(current);
    }
}

// An empty id, or one that is not listed, falls through to the last line and clears the shown
// item, so media of another exam is not left on display.
void ExamCoordinator::selectFirstMediaOfExam(const QString& examId)
{
    if (!m_store)
        return;
    if (!examId.isEmpty()) {
        const Records records = m_store->examRecords();
        for (const CommonExamListExamRecord& record : records) {
            if (record.examId != examId)
                continue;
            if (record.mediaItems.isEmpty())
                m_store->clearCurrentMediaItem();
            else
                m_store->setCurrentMediaItem(record.mediaItems.first());
            return;
        }
    }
    m_store->clearCurrentMediaItem();
}

// Tells the pull which exam matters now, reading the id from the store. Callers therefore have to
// set the current exam first, and an empty id is passed on when none is open.
void ExamCoordinator::focusCurrentExamPull(bool immediate)
{
    if (m_useCases)
        m_useCases->requestExamItemsPull(m_store ? m_store->currentExamId() : QString(), immediate);
}

void ExamCoordinator::openExam(const QString& examId)
{
    if (!m_store || examId.isEmpty())
        return;
    // Compared before the store is changed, as afterwards the two ids would match. Opening the
    // current exam again keeps the item the user is looking at, unless none is shown.
    const bool same = examId == m_store->currentExamId();
    m_store->setCurrentExamId(examId);
    focusCurrentExamPull(true);
    if (!same || m_store->currentMediaItem().itemId.isEmpty())
        selectFirstMediaOfExam(examId);
}

// Opens an item only when it is listed under that very exam. An id that is unknown or belongs to
// another exam changes neither the exam nor the item, since nothing is written before the match is
// found.
void ExamCoordinator::openMediaItem(const QString& examId, const QString& itemId)
{
    if (!m_store || examId.isEmpty() || itemId.isEmpty())
        return;
    const Records records = m_store->examRecords();
    for (const CommonExamListExamRecord& record : records) {
        if (record.examId != examId)
            continue;
        for (const CommonExamListMediaItem& item : record.mediaItems) {
            if (item.itemId == itemId) {
                m_store->setCurrentExamId(examId);
                m_store->setCurrentMediaItem(item);
                focusCurrentExamPull(true);
                return;
            }
        }
    }
}

void ExamCoordinator::setExamChecked(const QString& examId, bool checked)
{
    if (m_store)
        m_store->setExamChecked(examId, checked);
}

// The permission is checked on the patient passed in, who need not be the one open so far and
// becomes the current patient here.
void ExamCoordinator::addExamForPatient(const PatientEntity& patient, const QString& device)
{
    if (!m_store || !m_useCases || !canModifyPatient(patient) || patient.id().isEmpty() || device.isEmpty())
        return;
    m_store->setCurrentPatientId(patient.id());
    m_currentPatient = patient;
    m_useCases->requestPatientExamsPull(patient, false);
    m_store->setExamsState({true, QString()});
    const QPointer<ExamCoordinator> self(this);
    m_useCases->createExam(patient, device, [self](const UseCaseResult<ExamEntity>& result) {
        if (!self || !self->m_store)
            return;
        ExamStore* store = self->m_store;
        // An answer that reports success but carries no id is treated as a failure, because a
        // record without an id could not be opened or found again.
        if (!result.success || result.value.id().isEmpty()) {
            writeUserLog(QStringLiteral("Failed to create examination"), true);
            store->setExamsState({false, result.errorMessage});
            return;
        }
        Records records = store->examRecords();
        // The new exam goes to the front, where the fallbacks to the first record would also find
        // it. It starts without a shown item, hence the clear below.
        records.prepend(toCommonExamListExamRecord(result.value, {}));
        store->setExamRecords(records);
        store->setCurrentExamId(result.value.id());
        store->clearCurrentMediaItem();
        self->focusCurrentExamPull(true);
        store->setExamsState({false, QString()});
        writeUserLog(QStringLiteral("Created examination"), false);
        // Sent last, so that slots reading the store already find the new exam listed and current.
        emit self->examAdded(result.value);
    });
}

void ExamCoordinator::deleteExam(const QString& examId)
{
    if (!m_store || !m_useCases || examId.isEmpty() || !canModifyCurrentPatient())
        return;
    const QPointer<ExamCoordinator> self(this);
    m_useCases->deleteExam(examId, [self, examId](const UseCaseVoidResult& result) {
        if (!self || !self->m_store)
            return;
        ExamStore* store = self->m_store;
        if (!result.success) {
            writeUserLog(QStringLiteral("Failed to delete examination [Examination ID: %1]").arg(examId), true);
            return;
        }
        Records remaining;
        const Records records = store->examRecords();
        for (const CommonExamListExamRecord& record : records) {
            if (record.examId != examId)
                remaining.append(record);
        }
        // Read before the list is replaced, so the decision does not depend on how the store
        // treats its current id when the records change.
        const bool wasCurrent = store->currentExamId() == examId;
        store->setExamRecords(remaining);
        // With E9, E7, E5 listed and E9 open, deleting E9 opens E7, while deleting E5 leaves E9
        // and its shown item alone. When the last exam goes, next is empty and the call below
        // clears the shown item.
        if (wasCurrent) {
            const QString next = remaining.isEmpty() ? QString() : remaining.first().examId;
            store->setCurrentExamId(next);
            self->selectFirstMediaOfExam(next);
            self->focusCurrentExamPull(true);
        }
        // A tick on a deleted exam would otherwise stay in the checked set although no row shows
        // it any more.
        if (store->checkedExamIds().contains(examId))
            store->setExamChecked(examId, false);
        writeUserLog(QStringLiteral("Deleted examination [Examination ID: %1]").arg(examId), false);
    });
}

void ExamCoordinator::deleteExamMediaItem(const QString& itemId)
{
    if (!m_store || !m_useCases || !canModifyCurrentPatient() || itemId.isEmpty())
        return;
    // Remembered now, so that the item is removed from the exam it was deleted in, even if another
    // exam is open when the answer comes.
    const QString examId = m_store->currentExamId();
    const QPointer<ExamCoordinator> self(this);
    m_useCases->deleteExamItem(itemId, [self, examId, itemId](const UseCaseVoidResult& result) {
        if (!self || !self->m_store)
            return;
        if (result.success) {
            self->m_store->removeExamMediaItem(examId, itemId);
            writeUserLog(QStringLiteral("Deleted media"), false);
        } else {
            writeUserLog(QStringLiteral("Failed to delete media"), true);
        }
    });
}

void ExamCoordinator::importImagesToCurrentExam(const QStringList& paths)
{
    importImagesToCurrentExam(paths, QString());
}

void ExamCoordinator::importImagesToCurrentExam(const QStringList& paths, const QString& sourceType)
{
    if (m_store)
        importMediaToExam(m_store->currentExamId(), paths, sourceType);
}

void ExamCoordinator::importMediaToExam(const QString& examId, const QStringList& paths, const QString& sourceType)
{
    if (!m_store || !m_useCases || !canModifyCurrentPatient())
        return;
    if (examId.isEmpty() || paths.isEmpty())
        return;
    // Sent only after the checks have passed, because the matching false comes from the result
    // handler. A busy signal before an early return would never be taken back.
    emit mediaIoBusyChanged(true);
    m_useCases->importExamMedia(examId, paths, importResultHandler(examId, isVideoCaptureFile(paths.first())),
                                sourceType);
}

void ExamCoordinator::importEditedImageToCurrentExam(const QString& path, const QString& sourceType,
                                                     const CommonExamListMediaItem& shownItem)
{
    if (!m_store || !m_useCases || !canModifyCurrentPatient())
        return;
    const QString examId = m_store->currentExamId();
    if (examId.isEmpty() || path.isEmpty())
        return;
    // A copy of the shown item with only the source type replaced, so the other details of the
    // original go along with the edited picture.
    CommonExamListMediaItem source = shownItem;
    source.sourceType = sourceType;
    emit mediaIoBusyChanged(true);
    m_useCases->importEditedImage(examId, path, source, importResultHandler(examId, false));
}

// Builds the answer handler shared by both imports. It ends the busy state, lists the stored items
// under the exam the import was started for, and logs a video or an image.
std::function<void(const UseCaseResult<QList<ExamItemEntity>>&)>
ExamCoordinator::importResultHandler(const QString& examId, bool firstIsVideo)
{
    const QPointer<ExamCoordinator> self(this);
    return [self, examId, firstIsVideo](const UseCaseResult<QList<ExamItemEntity>>& result) {
        if (!self)
            return;
        emit self->mediaIoBusyChanged(false);
        // Checked a second time because a slot connected to the signal may have destroyed the
        // coordinator.
        if (!self || !self->m_store)
            return;
        ExamStore* store = self->m_store;
        if (!result.success) {
            writeUserLog(firstIsVideo ? QStringLiteral("Failed to import video")
                                      : QStringLiteral("Failed to import image"),
                         true);
            showInformation(tr("Import"),
                            result.errorMessage.isEmpty() ? tr("Failed to import images.") : result.errorMessage);
            return;
        }
        // The return also guarantees that the loop below runs at least once, so last holds a real
        // item when it is set as the current one.
        if (result.value.isEmpty())
            return;
        QString device;
        for (const CommonExamListExamRecord& record : store->examRecords()) {
            if (record.examId == examId) {
                device = record.device;
                break;
            }
        }
        // Starts from the type of the first file and turns true as soon as one stored item is a
        // video. An import of an image followed by a video is therefore logged as a video.
        bool anyVideo = firstIsVideo;
        CommonExamListMediaItem last;
        for (const ExamItemEntity& entity : result.value) {
            last = toCommonExamListMediaItem(entity, device);
            anyVideo = anyVideo || last.isVideo;
            store->addExamMediaItem(examId, last);
        }
        writeUserLog(anyVideo ? QStringLiteral("Imported video") : QStringLiteral("Imported image"), false);
        // An import into another exam (the capture page's) leaves the exam
        // page's shown item as it is.
        if (store->currentExamId() == examId)
            store->setCurrentMediaItem(last);
    };
}

void ExamCoordinator::exportMediaItem(const CommonExamListMediaItem& item, const QString& targetPath,
                                      bool watermark, const QString& hospitalName)
{
    // Neither the store nor the write permission is needed here, since an export changes no exam
    // data.
    if (!m_useCases || item.itemId.isEmpty() || targetPath.isEmpty())
        return;
    emit mediaIoBusyChanged(true);
    const bool isVideo = item.isVideo;
    const QPointer<ExamCoordinator> self(this);
    m_useCases->exportExamMedia(item, targetPath, watermark, hospitalName,
                                [self, isVideo](const UseCaseVoidResult& result) {
                                    if (!self)
                                        return;
                                    emit self->mediaIoBusyChanged(false);
                                    if (result.success) {
                                        writeUserLog(isVideo ? QStringLiteral("Exported video")
                                                             : QStringLiteral("Exported image"),
                                                     false);
                                        return;
                                    }
                                    writeUserLog(isVideo ? QStringLiteral("Failed to export video")
                                                         : QStringLiteral("Failed to export image"),
                                                 true);
                                    showInformation(tr("Download"), result.errorMessage.isEmpty()
                                                                        ? tr("Failed to save media file.")
                                                                        : result.errorMessage);
                                });
}

// Refusals are reported through the callback before this method returns, so a caller must be ready
// to be called back at once.
void ExamCoordinator::loadTbutReportData(const PatientEntity& patient, TbutReportCallback callback)
{
    if (!callback)
        return;
    if (!m_useCases) {
        callback(false, TbutReportViewData(), tr("Exam use cases are unavailable"));
        return;
    }
    if (patient.id().isEmpty()) {
        callback(false, TbutReportViewData(), tr("Patient is empty"));
        return;
    }
    m_useCases->loadPatientTbutItems(patient.id(),
                                     [patient, callback](const UseCaseResult<QList<ExamItemEntity>>& result) {
                                         if (result.success)
                                             callback(true, buildTbutReportViewData(patient, result.value), QString());
                                         else
                                             callback(false, TbutReportViewData(), result.errorMessage);
                                     });
}
