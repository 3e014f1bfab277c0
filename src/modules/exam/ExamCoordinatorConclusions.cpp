// The exam coordinator's slots for what belongs to the current exam and its
// media: text and audio conclusions, favourite, TBUT, laterality and
// eyelid, and the save of a gland-analysis result from the media session.
#include "modules/exam/ExamCoordinator.h"

#include "app/CommonMessageBox.h"
#include "app/utils/UserLogManager.h"
#include "exam_views/CommonExamListMediaDownloader.h"
#include "exam_views/ExamMediaSession.h"
#include "imaging/MeiboResultImageFiles.h"
#include "modules/clinic/ExamStore.h"
#include "modules/exam/ExamPermissions.h"
#include "modules/exam/ExamUseCases.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

void writeLog(const QString& operation, bool failed)
{
    utils::UserLogManager& log = utils::UserLogManager::instance();
    if (log.isInitialized())
        log.writeLog(operation, failed);
}

void tellExaminer(const QString& title, const QString& text)
{
    CommonMessageBox::information(nullptr, title, text, QString(), CommonMessageBox::AcceptButton);
}

// The empty code is allowed and stands for no side set. The comparison is exact, so "OS" passes
// while "os" is refused.
bool validOculus(const QString& code)
{
    return code.isEmpty() || code == QLatin1String("OS") || code == QLatin1String("OD");
}

// Follows the same pattern as the eye side: empty, "L" or "U", in capitals only.
bool validEyelid(const QString& code)
{
    return code.isEmpty() || code == QLatin1String("L") || code == QLatin1String("U");
}

// The stored form of an item: the store's current item when it is that one,
// else the item as the exam records hold it.
CommonExamListMediaItem storedItem(const ExamStore& store, const QString& itemId)
{
    if (store.currentMediaItem().itemId == itemId)
        return store.currentMediaItem();
    const QList<CommonExamListExamRecord> records = store.examRecords();
    for (const CommonExamListExamRecord& record : records)
        for (const CommonExamListMediaItem& item : record.mediaItems)
            if (item.itemId == itemId)
                return item;
    // An item that is found nowhere gives a default one. Callers recognise it by its empty itemId.
    return {};
}

// The text conclusion of a listed exam; none when the exam is not listed.
std::optional<QString> listedDiagnosis(const ExamStore& store, const QString& examId)
{
    const QList<CommonExamListExamRecord> records = store.examRecords();
    for (const CommonExamListExamRecord& record : records)
        if (record.examId == examId)
            return record.diagnosis;
    // Kept apart from an empty text on purpose: a listed exam without a conclusion gives an empty
    // string, an exam that is not listed gives no value, and the caller treats the two
    // differently.
    return std::nullopt;
}

// Result pictures are rendered into the client's temporary folder only to
// be copied into the exam; they go once the save is over.
void removeRenderedFile(const QString& path)
{
    // An empty path is accepted, because a grade can be saved without a picture having been
    // rendered, and the cleanup then runs with nothing to remove.
    if (!path.isEmpty() && QFileInfo::exists(path))
        QFile::remove(path);
}

}  // namespace

// ---------------------------------------------------------------------------
// Text conclusion

void ExamCoordinator::updateCurrentExamDescription(const QString& text)
{
    if (m_store)
        updateExamDescription(m_store->currentExamId(), text);
}

// Compares the text with the listed one, saves it only if it differs, and changes the store only
// once the save has succeeded. A failed save thus leaves the old text in the store and hands the
// typed one back by signal.
void ExamCoordinator::updateExamDescription(const QString& examId, const QString& text)
{
    if (!m_store || !m_useCases || examId.isEmpty() || !canModifyCurrentPatient())
        return;
    // Another exam than the current one must be among the current patient's
    // listed exams: the permission above is that patient's.
    const std::optional<QString> listed = listedDiagnosis(*m_store, examId);
    // Both conditions are needed. The current exam may be missing from the records and its text is
    // still saved; only an exam that is neither listed nor current is given up.
    if (!listed && examId != m_store->currentExamId()) {
        // The exam went (another workstation deleted it) while the text was
        // typed: there is nothing to store it on, and the examiner is told.
        qWarning().noquote() << "Text conclusion not kept: exam" << examId << "no longer exists";
        writeLog(QStringLiteral("Failed to save text conclusion"), true);
        emit descriptionDropped(examId);
        return;
    }
    // For a current exam that is not listed, the former text counts as empty. An empty text is
    // then seen as unchanged and not sent.
    const QString previous = listed.value_or(QString());
    // An unchanged text causes neither a write nor a log entry, so committing without having typed
    // anything has no effect.
    if (previous == text)
        return;
    // Decides only the wording of the log and is taken before the save, while the old text is
    // known. Replacing "  " with "dry eye" is logged as added, replacing "mild" with "dry eye" as
    // updated.
    const bool wasBlank = previous.trimmed().isEmpty();
    const QPointer<ExamCoordinator> self(this);
    m_useCases->updateExamDescription(examId, text, [self, examId, text, wasBlank](const UseCaseVoidResult& result) {
        if (!self || !self->m_store)
            return;
        if (result.success) {
            self->m_store->setExamDescription(examId, text);
            writeLog(wasBlank ? QStringLiteral("Added text conclusion") : QStringLiteral("Updated text conclusion"),
                     false);
            return;
        }
        writeLog(QStringLiteral("Failed to save text conclusion"), true);
        emit self->descriptionSaveFailed(examId, text);
        // Told once the commit is over: it may come from the panel's hide or
        // from the workspace closing, where no box's event loop may run.
        QTimer::singleShot(0, self, [] {
            tellExaminer(tr("Save"), tr("Failed to save the text conclusion. Please try again."));
        });
    });
}

// ---------------------------------------------------------------------------
// Audio conclusions

void ExamCoordinator::loadCurrentExamAudios()
{
    if (!m_store || !m_useCases)
        return;
    // With no exam open, the audios of the former one are cleared and nothing is requested.
    const QString examId = m_store->currentExamId();
    if (examId.isEmpty()) {
        m_store->clearCurrentExamAudios();
        return;
    }
    // Read without raising it, because loading audios must not make a patient load that is under
    // way stale.
    const quint64 generation = m_requestGeneration;
    const QPointer<ExamCoordinator> self(this);
    m_useCases->loadExamAudios(examId, [self, generation, examId](const UseCaseResult<QList<ExamItemEntity>>& result) {
        // The generation catches a new patient load, the exam id a switch within the same one. If
        // E7's audios were requested under generation 5 and E5 is opened, the generation is still
        // 5 and only the id shows that the answer is late.
        if (!self || !self->m_store || self->m_requestGeneration != generation
            || self->m_store->currentExamId() != examId || !result.success)
            return;
        self->m_store->setCurrentExamAudios(result.value);
    });
}

std::function<void(const QString&)> ExamCoordinator::createAudioRecordingSink()
{
    // The write permission is checked when the recording starts, for the patient shown at that
    // moment. The empty function returned on refusal must be tested before use, since calling an
    // empty std::function throws.
    if (!m_store || !m_useCases || !canModifyCurrentPatient())
        return {};
    const QString examId = m_store->currentExamId();
    if (examId.isEmpty())
        return {};
    const QPointer<ExamCoordinator> self(this);
    // Bound to the exam that was open when the recording started: a
    // recording that ends after another exam was opened still belongs here.
    return [self, examId](const QString& path) {
        if (!self || !self->m_useCases || path.isEmpty())
            return;
        self->m_useCases->addExamAudio(examId, path, [self, examId](const UseCaseResult<ExamItemEntity>& result) {
            if (!self)
                return;
            if (result.success) {
                // The store's audio list belongs to the current exam, so the new audio is added
                // only if its exam is still open. The recording is saved and logged either way.
                if (self->m_store && self->m_store->currentExamId() == examId)
                    self->m_store->addCurrentExamAudio(result.value);
                writeLog(QStringLiteral("Recorded audio conclusion"), false);
                return;
            }
            writeLog(QStringLiteral("Failed to record audio conclusion"), true);
            tellExaminer(tr("Save"), tr("Failed to save the audio conclusion. Please try again."));
        });
    };
}

void ExamCoordinator::addRecordedExamAudio(const QString& path)
{
    // The sink is made and used in one go, so the file is stored under the exam that is open now.
    // A recording that may outlast a change of exam needs a sink made at its start instead.
    const std::function<void(const QString&)> sink = createAudioRecordingSink();
    if (sink)
        sink(path);
}

void ExamCoordinator::deleteCurrentExamAudio(const QString& audioId)
{
    if (!m_store || !m_useCases || !canModifyCurrentPatient() || audioId.isEmpty())
        return;
    const QPointer<ExamCoordinator> self(this);
    // An audio conclusion is an exam item like a picture or video and is deleted by the same use
    // case, but it is taken out of the store's separate audio list.
    m_useCases->deleteExamItem(audioId, [self, audioId](const UseCaseVoidResult& result) {
        if (!self || !self->m_store)
            return;
        if (result.success) {
            self->m_store->removeCurrentExamAudio(audioId);
            writeLog(QStringLiteral("Deleted audio conclusion"), false);
        } else {
            writeLog(QStringLiteral("Failed to delete audio conclusion"), true);
        }
    });
}

// ---------------------------------------------------------------------------
// Favourite

void ExamCoordinator::loadCurrentExamFavorite()
{
    if (!m_store || !m_useCases)
        return;
    // Works like the loading of the audios: no open exam clears the favourite, and a late or
    // failed answer leaves the store as it is.
    const QString examId = m_store->currentExamId();
    if (examId.isEmpty()) {
        m_store->clearCurrentExamFavorite();
        return;
    }
    const quint64 generation = m_requestGeneration;
    const QPointer<ExamCoordinator> self(this);
    m_useCases->loadExamFavorite(examId, [self, generation, examId](const UseCaseResult<FavoriteEntity>& result) {
        if (!self || !self->m_store || self->m_requestGeneration != generation
            || self->m_store->currentExamId() != examId || !result.success)
            return;
        // Success with an empty id is the answer for an exam without a favourite, so a mark still
        // in the store is removed.
        if (result.value.id().isEmpty())
            self->m_store->clearCurrentExamFavorite();
        else
            self->m_store->setCurrentExamFavorite(result.value);
    });
}

void ExamCoordinator::addCurrentExamFavorite(const QString& title, const QString& description)
{
    if (!m_store || !m_useCases || !canModifyCurrentPatient())
        return;
    const QString examId = m_store->currentExamId();
    const QString patientId = m_store->currentPatientId();
    // A favourite needs a title, while the description may be empty.
    if (examId.isEmpty() || patientId.isEmpty() || title.isEmpty())
        return;
    const QPointer<ExamCoordinator> self(this);
    m_useCases->addExamFavorite(examId, patientId, title, description,
                                [self](const UseCaseResult<FavoriteEntity>& result) {
                                    if (!self || !self->m_store)
                                        return;
                                    if (result.success) {
                                        self->m_store->setCurrentExamFavorite(result.value);
                                        writeLog(QStringLiteral("Added examination to favorites"), false);
                                    } else {
                                        writeLog(QStringLiteral("Failed to add examination to favorites"), true);
                                    }
                                });
}

void ExamCoordinator::removeCurrentExamFavorite()
{
    if (!m_store || !m_useCases || !canModifyCurrentPatient())
        return;
    const QString examId = m_store->currentExamId();
    if (examId.isEmpty())
        return;
    const QPointer<ExamCoordinator> self(this);
    m_useCases->removeExamFavorite(examId, [self](const UseCaseVoidResult& result) {
        if (!self || !result.success)
            return;
        if (self->m_store)
            self->m_store->clearCurrentExamFavorite();
        writeLog(QStringLiteral("Removed examination from favorites"), false);
    });
}

void ExamCoordinator::handleExternalFavoriteChanged(const QString& examId)
{
    // The store holds the favourite of the current exam only, so a change to another exam's
    // favourite needs no reload here.
    if (m_store && !examId.isEmpty() && examId == m_store->currentExamId())
        loadCurrentExamFavorite();
}

// ---------------------------------------------------------------------------
// TBUT, laterality and eyelid

void ExamCoordinator::giveBackStoredItem(const QString& itemId)
{
    if (!m_store)
        return;
    // A failed save has not touched the store, so this is still the item as it was before the
    // edit. It is sent to the views first and the message follows, so the refused value is already
    // gone from the screen when the box appears.
    const CommonExamListMediaItem stored = storedItem(*m_store, itemId);
    // If the item is no longer found anywhere, there is nothing to show again and only the message
    // is given.
    if (!stored.itemId.isEmpty())
        emit mediaItemSaveFailed(stored);
    tellExaminer(tr("Save"), tr("Failed to save the change. Please try again."));
}

void ExamCoordinator::updateCurrentMediaTbut(qint64 measuredAtMs, qint64 tbut)
{
    if (m_store && m_useCases)
        updateMediaTbut(m_store->currentMediaItem(), measuredAtMs, tbut);
}

void ExamCoordinator::updateMediaTbut(const CommonExamListMediaItem& item, qint64 measuredAtMs, qint64 tbut)
{
    // A measurement is accepted only for a video whose eye side is already set. An item with an
    // empty side is refused without a message, so the side has to be stored first.
    if (!m_store || !m_useCases || !canModifyCurrentPatient() || item.itemId.isEmpty() || !item.isVideo
        || (item.oculus != QLatin1String("OS") && item.oculus != QLatin1String("OD")))
        return;
    // The time is written in UTC with milliseconds, so it does not depend on the workstation's
    // time zone. A value of 1500 ends in 00:00:01.500Z.
    const QString at = QDateTime::fromMSecsSinceEpoch(measuredAtMs, Qt::UTC).toString(Qt::ISODateWithMs);
    const QString itemId = item.itemId;
    const QPointer<ExamCoordinator> self(this);
    m_useCases->updateExamItemTbut(itemId, at, tbut, [self, itemId, at, tbut](const UseCaseVoidResult& result) {
        if (!self || !self->m_store)
            return;
        if (result.success) {
            // The same text and value that were saved go into the store, so both agree without
            // reading the item back. The signal follows afterwards, so its receivers read the new
            // measurement.
            self->m_store->setMediaItemTbut(itemId, at, tbut);
            writeLog(QStringLiteral("Saved TBUT result"), false);
            emit self->mediaTbutUpdated();
            return;
        }
        writeLog(QStringLiteral("Failed to save TBUT result"), true);
        self->giveBackStoredItem(itemId);
    });
}

void ExamCoordinator::updateCurrentMediaMetadata(const QString& oculus, const QString& eyelid)
{
    if (m_store && m_useCases)
        updateMediaMetadata(m_store->currentMediaItem(), oculus, eyelid);
}

void ExamCoordinator::updateMediaMetadata(const CommonExamListMediaItem& item, const QString& oculus,
                                          const QString& eyelid)
{
    if (!m_store || !m_useCases || !canModifyCurrentPatient() || item.itemId.isEmpty())
        return;
    // Both codes must be valid before anything is sent. One bad code refuses the whole change,
    // including a valid one beside it.
    if (!validOculus(oculus) || !validEyelid(eyelid))
        return;
    // Compared with the item passed in, not with the store's current one, which may be another
    // item. For an item with OS and L, a call with OS and U changes and logs the eyelid only.
    const bool oculusChanged = oculus != item.oculus;
    const bool eyelidChanged = eyelid != item.eyelid;
    if (!oculusChanged && !eyelidChanged)
        return;
    const QString itemId = item.itemId;
    const QPointer<ExamCoordinator> self(this);
    // Both values are sent together even if only one has changed, so the unchanged one must be
    // passed with its present value. An empty string is a valid code here and not a way to leave a
    // field alone.
    m_useCases->updateExamItemMetadata(
        itemId, oculus, eyelid,
        [self, itemId, oculus, eyelid, oculusChanged, eyelidChanged](const UseCaseVoidResult& result) {
            if (!self || !self->m_store)
                return;
            if (result.success) {
                self->m_store->setMediaItemLabels(itemId, oculus, eyelid);
                if (oculusChanged)
                    writeLog(QStringLiteral("Changed media laterality"), false);
                if (eyelidChanged)
                    writeLog(QStringLiteral("Changed media eyelid classification"), false);
                return;
            }
            if (oculusChanged)
                writeLog(QStringLiteral("Failed to change media laterality"), true);
            if (eyelidChanged)
                writeLog(QStringLiteral("Failed to change media eyelid classification"), true);
            self->giveBackStoredItem(itemId);
        });
}

// ---------------------------------------------------------------------------
// Gland-analysis save

void ExamCoordinator::saveMeiboAnalysisFromSession(ExamMediaSession* session)
{
    saveMeiboAnalysisFromSession(session, {});
}

// Takes one of three ways: a first save renders a picture and stores it as a new item, a result of
// render version 2 has only its grade updated, and one of version 1 is rendered again from its
// clean source before the grade is saved. onDone gets true only after a successful save and is not
// called if the coordinator is gone when the answer comes.
void ExamCoordinator::saveMeiboAnalysisFromSession(ExamMediaSession* session, std::function<void(bool)> onDone)
{
    // Holds its own copy of onDone and no pointer to the coordinator, so it can still be called
    // after a message box, during which the coordinator may have been destroyed.
    auto finish = [onDone](bool ok) {
        if (onDone)
            onDone(ok);
    };
    if (!m_store || !m_useCases || !session || !canModifyCurrentPatient()) {
        finish(false);
        return;
    }
    // Copied now, because rendering and saving end later and the session may show another item by
    // then. The grade saved is the one set at the moment of the call.
    const CommonExamListMediaItem item = session->currentItem();
    const QString examId = m_store->currentExamId();
    if (examId.isEmpty() || item.itemId.isEmpty()) {
        finish(false);
        return;
    }
    const QPointer<ExamCoordinator> self(this);
    // The session can be closed while the save runs. The save then goes on, and only the updates
    // of the session are skipped.
    const QPointer<ExamMediaSession> guardedSession(session);

    if (!item.isMeiboResult) {
        // The first save of an analysis: the result picture becomes an item.
        emit mediaIoBusyChanged(true);
        session->renderCurrentResultImage([self, guardedSession, item, examId, finish](
                                              const MeiboResultImageFiles& files) {
            // The picture has been rendered although nobody is left to save it, so it is removed
            // here.
            if (!self) {
                removeRenderedFile(files.resultImagePath);
                return;
            }
            if (files.resultImagePath.isEmpty() || !self->m_useCases) {
                emit self->mediaIoBusyChanged(false);
                tellExaminer(tr("Save"), tr("Failed to save the analysis. Please try again."));
                finish(false);
                return;
            }
            self->m_useCases->saveMeiboAnalysis(
                examId, item, files, item.estimatedDropoutPercent, item.dropoutGrade,
                [self, guardedSession, item, files, finish](const UseCaseResult<QList<ExamItemEntity>>& result) {
                    // Comes before every return below, so the temporary picture goes whether the
                    // save succeeded, failed or outlived the coordinator.
                    removeRenderedFile(files.resultImagePath);
                    if (!self)
                        return;
                    emit self->mediaIoBusyChanged(false);
                    // A success without a stored item is handled as a failure, since the first
                    // entry is read below.
                    if (!self->m_store || !result.success || result.value.isEmpty()) {
                        tellExaminer(tr("Save"), result.errorMessage.isEmpty()
                                                     ? tr("Failed to save the analysis. Please try again.")
                                                     : result.errorMessage);
                        finish(false);
                        return;
                    }
                    ExamStore* store = self->m_store;
                    QString device;
                    const QList<CommonExamListExamRecord> records = store->examRecords();
                    for (const CommonExamListExamRecord& record : records)
                        if (record.examId == store->currentExamId())
                            device = record.device;
                    CommonExamListMediaItem saved = toCommonExamListMediaItem(result.value.first(), device);
                    // The percentage is taken over from the analysed item, because the saved one
                    // is built anew from the database entity.
                    saved.estimatedDropoutPercent = item.estimatedDropoutPercent;
                    // The grade just saved is also the stored one now, so the two fields must
                    // agree or the item would look as if its grade had been changed since.
                    saved.storedDropoutGrade = saved.dropoutGrade;
                    store->addExamMediaItem(store->currentExamId(), saved);
                    store->setCurrentMediaItem(saved);
                    // The session first takes over the saved analysis and then shows the new item,
                    // in the same order as after a grade update.
                    if (guardedSession) {
                        guardedSession->acceptSavedAnalysis(saved);
                        guardedSession->setCurrentMediaItem(saved);
                    }
                    writeLog(QStringLiteral("Saved meibomian gland grade"), false);
                    tellExaminer(tr("Save"), tr("Analysis saved successfully."));
                    finish(true);
                });
        });
        return;
    }

    // No picture is rendered for this version, so the empty path goes straight to the grade
    // update. The busy signal sent here is taken back there.
    if (item.resultRenderVersion == 2) {
        emit mediaIoBusyChanged(true);
        saveGradeOfResult(session, item, QString(), onDone);
        return;
    }

    // A new picture needs a source known by its file id and at least one place to get it from.
    // Version 1 with file id 12 and only a URL qualifies; the same item with file id 0 does not,
    // even if a local path is set.
    const bool renderable = item.resultRenderVersion == 1 && item.renderSourceFileId > 0
        && (!item.renderSourceLocalPath.isEmpty() || !item.renderSourceUrl.isEmpty());
    if (!renderable) {
        tellExaminer(tr("Save"), tr("This historical result cannot be updated without its clean render source. "
                                    "Please analyze the original image again and save a new result."));
        finish(false);
        return;
    }

    emit mediaIoBusyChanged(true);
    const QString localSource = resolveMediaFilePath(item.renderSourceLocalPath);
    // A source already on this computer is used directly, so the save works without the server in
    // that case.
    if (!localSource.isEmpty() && QFileInfo::exists(localSource)) {
        renderAndSaveGrade(session, item, localSource, onDone);
        return;
    }
    // A download needs both an address to fetch from and a local path to write to. If either is
    // missing, the busy state is ended and the save is reported as failed.
    if (item.renderSourceUrl.isEmpty() || localSource.isEmpty()) {
        emit mediaIoBusyChanged(false);
        finish(false);
        return;
    }
    // The clean source is on the server only: fetch it first.
    const QString key = QStringLiteral("meibo-render-source:%1").arg(item.itemId);
    // The downloader is shared, and its signals also arrive for other downloads. The key built
    // from the item id lets the handlers pick out their own.
    CommonExamListMediaDownloader& downloader = CommonExamListMediaDownloader::instance();
    // Each handler has to disconnect both connections, but the handles exist only after connect
    // has returned. Shared pointers let the handlers capture them beforehand and find them filled
    // in when a signal comes.
    auto finished = std::make_shared<QMetaObject::Connection>();
    auto failed = std::make_shared<QMetaObject::Connection>();
    *finished = connect(&downloader, &CommonExamListMediaDownloader::downloadFinished, this,
                        [self, guardedSession, item, key, onDone, finished, failed](const QString& k,
                                                                                   const QString& path) {
                            if (k != key)
                                return;
                            // Only one of the two signals ends this save, so both connections are
                            // cut at the first match. A connection left in place would run this
                            // save again when the same key is downloaded later.
                            QObject::disconnect(*finished);
                            QObject::disconnect(*failed);
                            if (!self)
                                return;
                            // Without the session nothing can render the picture, so the save ends
                            // here although the source has arrived.
                            if (!guardedSession) {
                                emit self->mediaIoBusyChanged(false);
                                if (onDone)
                                    onDone(false);
                                return;
                            }
                            self->renderAndSaveGrade(guardedSession, item, path, onDone);
                        });
    *failed = connect(&downloader, &CommonExamListMediaDownloader::downloadFailed, this,
                      [self, key, finish, finished, failed](const QString& k, int, const QString&) {
                          if (k != key)
                              return;
                          QObject::disconnect(*finished);
                          QObject::disconnect(*failed);
                          if (!self)
                              return;
                          emit self->mediaIoBusyChanged(false);
                          tellExaminer(tr("Save"), tr("Failed to download the clean render source. Please try again."));
                          finish(false);
                      });
    // Started only after both handlers are connected, so an answer that comes at once is not
    // missed.
    downloader.download(key, item.renderSourceUrl, localSource);
}

// Expects a live session, which is used without a check, and a busy signal already sent by the
// caller. A failed rendering ends the busy state here; otherwise saveGradeOfResult does so.
void ExamCoordinator::renderAndSaveGrade(ExamMediaSession* session, const CommonExamListMediaItem& item,
                                         const QString& sourcePath, std::function<void(bool)> onDone)
{
    const QPointer<ExamCoordinator> self(this);
    const QPointer<ExamMediaSession> guardedSession(session);
    session->renderAnalysisResultImage(sourcePath, [self, guardedSession, item, onDone](const QString& path) {
        // With the coordinator gone, the rendered picture has no further use and is deleted.
        if (!self) {
            removeRenderedFile(path);
            return;
        }
        if (path.isEmpty()) {
            emit self->mediaIoBusyChanged(false);
            tellExaminer(tr("Save"), tr("Failed to save the analysis. Please try again."));
            if (onDone)
                onDone(false);
            return;
        }
        // The guarded pointer may have become null during rendering. That is allowed, as the grade
        // update needs the session only to show the result.
        self->saveGradeOfResult(guardedSession, item, path, onDone);
    });
}

void ExamCoordinator::saveGradeOfResult(ExamMediaSession* session, const CommonExamListMediaItem& item,
                                        const QString& resultImagePath, std::function<void(bool)> onDone)
{
    const QPointer<ExamCoordinator> self(this);
    const QPointer<ExamMediaSession> guardedSession(session);
    // The single end of a grade save, for success and failure alike: it removes the picture, ends
    // the busy state, and then updates the store and the session or reports the failure.
    auto done = [self, guardedSession, item, resultImagePath, onDone](const UseCaseVoidResult& result) {
        removeRenderedFile(resultImagePath);
        if (!self)
            return;
        emit self->mediaIoBusyChanged(false);
        if (!result.success) {
            tellExaminer(tr("Save"), tr("Failed to save the analysis. Please try again."));
            if (onDone)
                onDone(false);
            return;
        }
        // The store may have gone while the grade was being saved. The save still counts, so the
        // session update and the success message follow regardless.
        if (self->m_store)
            self->m_store->setMediaItemDropoutGrade(item.itemId, item.dropoutGrade);
        // Built from the item captured at the start, so the session gets the grade that was really
        // sent, even if another one has been picked since.
        CommonExamListMediaItem saved = item;
        saved.storedDropoutGrade = saved.dropoutGrade;
        if (guardedSession) {
            guardedSession->acceptSavedAnalysis(saved);
            guardedSession->setCurrentMediaItem(saved);
        }
        writeLog(QStringLiteral("Saved meibomian gland grade"), false);
        tellExaminer(tr("Save"), tr("Analysis saved successfully."));
        if (onDone)
            onDone(true);
    };
    // The missing use cases are reported through the same handler as a failed save, so the picture
    // is removed and the busy state and onDone are settled here as well.
    if (!m_useCases) {
        done(UseCaseVoidResult::fail(QString()));
        return;
    }
    m_useCases->updateExamItemGrade(item.itemId, resultImagePath, item.dropoutGrade, std::move(done));
}
