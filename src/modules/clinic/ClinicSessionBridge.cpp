/*
 * Carries events between a capture session and the exam side over Qt connections that bind() makes
 * and unbind() cuts. Text and sound from the panels go to the capture or the exam coordinator,
 * chosen when they arrive by the kind of session and by whether its exam has an id yet. In the
 * other direction, signals of the capture coordinator update the exam list, open exams and bring
 * stored items back into the capture store. The bridge's own signals tell the workspace what to
 * refresh and how a session ended. Handlers check their objects again, since these may be
 * destroyed while bound.
 */
#include "modules/clinic/ClinicSessionBridge.h"

#include "app/DateTimeText.h"
#include "audio/MicphoneRecoder.h"
#include "exam_views/CommonExamListRecords.h"
#include "exam_views/ExamAudioDescription.h"
#include "exam_views/ExamAudioWidget.h"
#include "exam_views/ExamDescription.h"
#include "modules/capture/CaptureCoordinator.h"
#include "modules/capture/CaptureSessionMediaList.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ExamStore.h"
#include "modules/exam/ExamCoordinator.h"
#include "services/FavoriteService.h"

#include <QDateTime>

namespace {

// The device of a capture whose exam names none.
const QString kDefaultDevice = QStringLiteral("Nimbrel");

// The two kinds of description target, before the id.
const QString kSessionTarget = QStringLiteral("session:");
// Neither prefix begins with the other, so a target matches at most one. The prefix length is also
// where the id starts: "exam:" has 5 characters, and "exam:42" cut at 5 gives "42".
const QString kExamTarget = QStringLiteral("exam:");

// The first listed media item with this id, searched record by record.
bool findListedMediaItem(const ExamStore* store, const QString& id, CommonExamListMediaItem* found)
{
    // The store must not be null; the callers check that. Without a match the output item is left
    // untouched, so it may be used only after a true result.
    const QList<CommonExamListExamRecord> records = store->examRecords();
    for (const CommonExamListExamRecord& record : records) {
        for (const CommonExamListMediaItem& item : record.mediaItems) {
            if (item.itemId == id) {
                *found = item;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// Only remembers the objects; nothing is routed until bind() is called.
ClinicSessionBridge::ClinicSessionBridge(const Dependencies& dependencies, QObject* parent)
    : QObject(parent),
      m_captureCoordinator(dependencies.captureCoordinator),
      m_captureStore(dependencies.captureStore),
      m_examCoordinator(dependencies.examCoordinator),
      m_examStore(dependencies.examStore),
      m_descriptionPanel(dependencies.descriptionPanel),
      m_audioPanel(dependencies.audioPanel)
{
}

// Needed because some connections run from the exam store or the favourite service straight to the
// exam coordinator. The bridge is neither end of those, so Qt would not cut them when it is
// destroyed.
ClinicSessionBridge::~ClinicSessionBridge()
{
    unbind();
}

void ClinicSessionBridge::bind()
{
    // A second pass would double the connections, and a committed text or a stored item would then
    // be handled twice.
    if (m_bound)
        return;
    m_bound = true;
    CaptureCoordinator* capture = m_captureCoordinator.data();
    CaptureStore* captureStore = m_captureStore.data();
    ExamCoordinator* exam = m_examCoordinator.data();
    ExamStore* examStore = m_examStore.data();
    ExamDescription* description = m_descriptionPanel.data();
    ExamAudioDescription* audio = m_audioPanel.data();

    // Each group is connected only if the objects in its condition are there, so a missing panel
    // costs no more than its own routes.
    if (description && capture && exam && captureStore) {
        m_connections << connect(description, &ExamDescription::descriptionCommitted, this,
                                 &ClinicSessionBridge::routeDescription);
    }
    if (audio && capture && exam && captureStore) {
        m_connections << connect(audio, &ExamAudioDescription::recordingCreated, this,
                                 &ClinicSessionBridge::routeRecording);
        m_connections << connect(audio, &ExamAudioDescription::audioDeleteRequested, this,
                                 &ClinicSessionBridge::routeAudioDeletion);
    }
    // The audios and the favourite follow the current exam whoever changes it, so code that opens
    // an exam need not load them for this purpose.
    if (exam && examStore) {
        m_connections << connect(examStore, &ExamStore::currentExamIdChanged, exam,
                                 &ExamCoordinator::loadCurrentExamAudios);
        m_connections << connect(examStore, &ExamStore::currentExamIdChanged, exam,
                                 &ExamCoordinator::loadCurrentExamFavorite);
    }
    if (exam) {
        // The service is shared beyond this workspace, so favourite changes made elsewhere arrive
        // here too.
        m_connections << connect(&FavoriteService::instance(), &FavoriteService::favoriteChanged, exam,
                                 &ExamCoordinator::handleExternalFavoriteChanged);
    }
    if (capture && examStore && exam) {
        m_connections << connect(capture, &CaptureCoordinator::targetExamReady, this,
                                 &ClinicSessionBridge::onTargetExamReady);
        m_connections << connect(capture, &CaptureCoordinator::captureItemPersisted, this,
                                 &ClinicSessionBridge::onCaptureItemPersisted);
        m_connections << connect(capture, &CaptureCoordinator::sessionDescriptionPersistRequested, this,
                                 &ClinicSessionBridge::onSessionDescriptionPersist);
        m_connections << connect(capture, &CaptureCoordinator::sessionAudioPersistRequested, this,
                                 &ClinicSessionBridge::onSessionAudioPersist);
        m_connections << connect(capture, &CaptureCoordinator::examItemTbutUpdateRequested, this,
                                 &ClinicSessionBridge::onTbutUpdate);
        m_connections << connect(capture, &CaptureCoordinator::examItemMetadataUpdateRequested, this,
                                 &ClinicSessionBridge::onMetadataUpdate);
        m_connections << connect(capture, &CaptureCoordinator::examMediaDeleteRequested, this,
                                 &ClinicSessionBridge::onExamMediaDelete);
        // This and the next two connections pass a coordinator signal on unchanged as a signal of
        // the bridge. They belong to this group, so they too are left out when the exam store or
        // exam coordinator is missing.
        m_connections << connect(capture, &CaptureCoordinator::captureSavedToExam, this,
                                 &ClinicSessionBridge::captureSavedToExam);
        m_connections << connect(capture, &CaptureCoordinator::captureDiscarded, this,
                                 &ClinicSessionBridge::captureDiscarded);
        m_connections << connect(capture, &CaptureCoordinator::quickCaptureSaveChoiceRequested, this,
                                 &ClinicSessionBridge::quickCaptureSaveChoiceRequested);
    }
    if (captureStore && exam && examStore) {
        m_connections << connect(captureStore, &CaptureStore::launchContextChanged, this,
                                 &ClinicSessionBridge::onLaunchContextChanged);
        m_connections << connect(captureStore, &CaptureStore::pendingCapturesChanged, this,
                                 &ClinicSessionBridge::examAudiosSyncRequested);
        m_connections << connect(captureStore, &CaptureStore::pendingDescriptionChanged, this,
                                 &ClinicSessionBridge::examDescriptionSyncRequested);
        // A conclusion stored for the session's exam reaches the session's
        // copy of it, which was taken when the session started.
        m_connections << connect(examStore, &ExamStore::currentExamDescriptionChanged, this, [this] {
            // The check for an empty id matters: with no exam open and a session that has no exam,
            // both ids are empty and would count as equal.
            if (m_captureStore && m_examStore && !m_examStore->currentExamId().isEmpty()
                && m_captureStore->targetExam().id() == m_examStore->currentExamId())
                m_captureStore->setTargetExamDiagnosis(m_examStore->currentExamDescription());
        });
    }
}

void ClinicSessionBridge::unbind()
{
    // Handles whose sender or receiver is already destroyed may still be in the list;
    // disconnecting them has no effect. Clearing the list and the flag afterwards lets bind()
    // start afresh.
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_bound = false;
}

bool ClinicSessionBridge::isQuickCapture() const
{
    return m_captureCoordinator && m_captureCoordinator->isQuickCaptureSession();
}

// True for a patient's live session until its target exam gets an id. The answer can therefore
// change in the middle of a session, which is why the routes ask again for each event.
bool ClinicSessionBridge::isExamPending() const
{
    return m_captureStore && m_captureStore->launchKind() == CaptureLaunchKind::PatientLiveStream
        && m_captureStore->targetExam().id().isEmpty();
}

// A session without an exam takes precedence over an open exam: with quick capture session 7
// running and exam 42 current, the result is "session:7". Once a live session's exam has an id,
// the session no longer counts and the current exam decides, giving "exam:42".
QString ClinicSessionBridge::descriptionTarget(const CaptureStore* captureStore, const ExamStore* examStore)
{
    if (captureStore && !captureStore->sessionId().isEmpty()
        && (captureStore->launchKind() == CaptureLaunchKind::QuickCapture
            || (captureStore->launchKind() == CaptureLaunchKind::PatientLiveStream
                && captureStore->targetExam().id().isEmpty())))
        return kSessionTarget + captureStore->sessionId();
    if (examStore && !examStore->currentExamId().isEmpty())
        return kExamTarget + examStore->currentExamId();
    return QString();
}

void ClinicSessionBridge::routeDescription(const QString& text, const QString& target)
{
    // The text goes where it was typed, also when the workspace has moved
    // on since (another exam open, the session over).
    if (target.startsWith(kExamTarget)) {
        if (m_examCoordinator)
            m_examCoordinator->updateExamDescription(target.mid(kExamTarget.size()), text);
        return;
    }
    if (target.startsWith(kSessionTarget)) {
        // The ids must match, so that text typed in session 7 does not end up in session 8; it is
        // logged and not stored.
        if (!m_captureStore || m_captureStore->sessionId() != target.mid(kSessionTarget.size())) {
            qWarning("ClinicSessionBridge: a text conclusion arrived after its capture session ended");
            return;
        }
        if (!isQuickCapture() && !isExamPending()) {
            // The session's exam was created meanwhile.
            if (m_examCoordinator)
                m_examCoordinator->updateExamDescription(m_captureStore->targetExam().id(), text);
            return;
        }
    }
    // Reached by text for the running session while that has no exam, and by a target with neither
    // prefix, such as an empty one. The latter goes by the state at this moment, in the last case
    // to the current exam.
    if (isQuickCapture()) {
        if (m_captureCoordinator)
            m_captureCoordinator->setSessionDescription(text);
    } else if (isExamPending()) {
        if (m_captureCoordinator)
            m_captureCoordinator->persistSessionDescription(text);
    } else if (m_examCoordinator) {
        m_examCoordinator->updateCurrentExamDescription(text);
    }
}

// Only picks the destination; the file is handed over when the recorder stops. The connection has
// the recorder as its context and is not kept in m_connections, so neither unbind() nor the end of
// the bridge cuts off a recording under way.
void ClinicSessionBridge::routeRecording(MicphoneRecoder* recorder, const QString& filePath)
{
    if (!recorder)
        return;
    std::function<void(const QString&)> sink;
    if (isQuickCapture() || isExamPending()) {
        if (m_captureCoordinator)
            sink = m_captureCoordinator->createAudioRecordingSink();
    } else if (m_examCoordinator) {
        sink = m_examCoordinator->createAudioRecordingSink();
    }
    // No coordinator, or one that returned no sink: connecting would mean calling an empty
    // function when the recorder stops, which throws.
    if (!sink)
        return;
    // The sink was taken now, so the recording lands where the session was
    // when it started, however long it runs.
    connect(recorder, &MicphoneRecoder::recordingStopped, recorder, [sink, filePath] { sink(filePath); });
}

void ClinicSessionBridge::routeAudioDeletion(const QString& id)
{
    if (isQuickCapture()) {
        if (m_captureCoordinator)
            m_captureCoordinator->removeCapturedAudio(id);
        emit examAudiosSyncRequested();
    } else if (m_examCoordinator) {
        m_examCoordinator->deleteCurrentExamAudio(id);
    }
}

void ClinicSessionBridge::onTargetExamReady(const ExamEntity& exam)
{
    if (!m_examStore || exam.id().isEmpty())
        return;
    // This is a copy, so a new record counts only once setExamRecords writes it back. The search
    // keeps an exam from being listed twice, and a listed one from gaining a second record without
    // media.
    QList<CommonExamListExamRecord> records = m_examStore->examRecords();
    const bool listed = std::any_of(records.cbegin(), records.cend(), [&exam](const CommonExamListExamRecord& r) {
        return r.examId == exam.id();
    });
    if (!listed) {
        records.prepend(toCommonExamListExamRecord(exam, {}));
        m_examStore->setExamRecords(records);
    }
    // The exam is put in the list before it is opened, and the refresh is requested after both
    // calls.
    if (m_examCoordinator)
        m_examCoordinator->openExam(exam.id());
    emit examListSyncRequested();
}

// Enters a stored item in two places: under its exam in the exam list, and in the capture store,
// tied to the session id. The second step is skipped without a capture store, and the device name
// then falls back to the default.
void ClinicSessionBridge::onCaptureItemPersisted(const ExamItemEntity& item)
{
    if (!m_examStore || item.examId().isEmpty())
        return;
    QString device;
    if (m_captureStore)
        device = m_captureStore->targetExam().device();
    if (device.isEmpty())
        device = kDefaultDevice;
    const CommonExamListMediaItem media = toCommonExamListMediaItem(item, device);
    m_examStore->addExamMediaItem(item.examId(), media);
    if (!m_captureStore)
        return;
    m_captureStore->addPendingCapture(storedSessionCapture(media, item.examId(), m_captureStore->sessionId(), device));
}

void ClinicSessionBridge::onSessionDescriptionPersist(const QString& examId, const QString& text)
{
    if (!m_examCoordinator)
        return;
    // The order matters: the update names no exam and writes to the current one, so the given exam
    // has to be opened first.
    m_examCoordinator->openExam(examId);
    m_examCoordinator->updateCurrentExamDescription(text);
}

void ClinicSessionBridge::onSessionAudioPersist(const QString& filePath)
{
    if (m_examCoordinator)
        m_examCoordinator->addRecordedExamAudio(filePath);
}

// The update call takes no item, so the listed item with this id is first made the current one. An
// id that is not in the exam list changes nothing. The creation time is passed on as milliseconds
// since the epoch.
void ClinicSessionBridge::onTbutUpdate(const QString& id, qint64 tbut, const QString& tbutCreatedAt)
{
    if (!m_examStore || !m_examCoordinator || id.isEmpty())
        return;
    CommonExamListMediaItem item;
    if (!findListedMediaItem(m_examStore, id, &item))
        return;
    m_examStore->setCurrentMediaItem(item);
    m_examCoordinator->updateCurrentMediaTbut(parseDateTimeText(tbutCreatedAt).toMSecsSinceEpoch(), tbut);
}

void ClinicSessionBridge::onMetadataUpdate(const QString& id, const QString& oculus, const QString& eyelid)
{
    if (!m_examStore || !m_examCoordinator || id.isEmpty())
        return;
    CommonExamListMediaItem item;
    // Here the item itself is passed along, so the current media item need not be changed as it is
    // for a TBUT update.
    if (findListedMediaItem(m_examStore, id, &item))
        m_examCoordinator->updateMediaMetadata(item, oculus, eyelid);
}

void ClinicSessionBridge::onExamMediaDelete(const QString& id)
{
    if (m_examCoordinator)
        m_examCoordinator->deleteExamMediaItem(id);
    // A stored item was also added to the capture store when it was persisted, so it has to be
    // taken out there as well. This happens even if the exam coordinator is missing.
    if (m_captureStore)
        m_captureStore->removePendingCapture(id);
}

void ClinicSessionBridge::onLaunchContextChanged()
{
    if (m_captureStore && m_examCoordinator && m_examStore) {
        const QString examId = m_captureStore->targetExam().id();
        // A session without an exam leaves the open one alone, and an exam that is already current
        // is not opened again. The favourite is loaded in either case.
        if (!examId.isEmpty() && examId != m_examStore->currentExamId())
            m_examCoordinator->openExam(examId);
        m_examCoordinator->loadCurrentExamFavorite();
    }
    // Sent even when an object above is missing, so the interface still learns of the new launch
    // context.
    emit launchContextChangedForUi();
}
