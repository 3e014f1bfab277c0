/*
 * Takes media files of a capture session from a first record to an item of an exam. A file enters
 * through an add method, is saved as a record and joins the pending list of the store. From there
 * a quick capture waits until its whole session is saved or discarded, a meibography still may
 * wait for its analysis, and other media go to the target exam at once. The store holds the state
 * shared by these steps. Answers arrive by callback, so they test that the coordinator still lives
 * before they use it.
 */
#include "modules/capture/CaptureCoordinator.h"

#include "app/AppSettings.h"
#include "app/utils/Clock.h"
#include "app/utils/UserLogManager.h"
#include "modules/capture/CaptureUseCases.h"
#include "modules/clinic/CaptureStore.h"
#include "services/CaptureFileNames.h"
#include "services/MediaPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

const QString kDefaultDevice = QStringLiteral("Nimbrel");
const QString kAnalysisLibrary = QStringLiteral("libKalvoret.so");

QString newUuidText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Lines written before the user log is initialised are dropped without a message.
void writeUserLog(const QString& line, bool failed)
{
    auto& log = utils::UserLogManager::instance();
    if (log.isInitialized())
        log.writeLog(line, failed, QString());
}

// Picks the stills that afterCaptureSaved() may have held back: meibography, with a record id but
// no exam id yet.
bool isDeferredMeiboCapture(const CaptureEntity& capture)
{
    return isMeiboCaptureKind(capture.imageMode()) && !capture.id().isEmpty() && capture.examId().isEmpty();
}

}  // namespace

// The first name that is not blank wins: the capture's own device, then that of the target exam,
// then the default. A capture with device " " in an exam with "Orvanta" gives "Orvanta"; without a
// store the exam step is skipped.
QString captureDeviceLabel(const CaptureEntity& capture, const CaptureStore* store)
{
    const QString own = capture.device().trimmed();
    if (!own.isEmpty())
        return own;
    const QString exam = store ? store->targetExam().device().trimmed() : QString();
    return exam.isEmpty() ? kDefaultDevice : exam;
}

// Results of the gland analysis and audio get no line, since the text speaks of a captured image
// or a recorded video.
void logCapturePersisted(const CaptureEntity& capture, const CaptureStore* store)
{
    if (capture.isMeiboResult() || isAudioMediaKind(mediaKindFromPath(capture.filePath())))
        return;
    const QString label = captureDeviceLabel(capture, store);
    QString line;
    if (isVideoCaptureFile(capture.filePath())) {
        line = label.contains(QLatin1String("Corbelle"), Qt::CaseInsensitive)
                   ? QStringLiteral("Recorded video with Corbelle")
                   : QStringLiteral("Recorded video with Nimbrel");
    } else if (label.contains(QLatin1String("Orvanta"), Qt::CaseInsensitive)) {
        // Names are searched inside the label without regard to case, and this one is tested
        // first, so a label holding both names reads as Orvanta.
        line = QStringLiteral("Captured image with Orvanta");
    } else if (label.contains(QLatin1String("Corbelle"), Qt::CaseInsensitive)) {
        line = QStringLiteral("Captured image with Corbelle");
    } else {
        line = QStringLiteral("Captured image with Nimbrel");
    }
    writeUserLog(line, false);
}

void logCapturePersistFailure(const CaptureEntity& capture)
{
    writeUserLog(isVideoCaptureFile(capture.filePath()) ? QStringLiteral("Failed to record video")
                                                        : QStringLiteral("Failed to capture image"),
                 true);
}

// Either pointer may be null; methods that need one test it themselves or rely on their caller
// having done so.
CaptureCoordinator::CaptureCoordinator(CaptureStore* store, CaptureUseCases* useCases, QObject* parent)
    : FeatureCoordinatorBase(parent)
    , m_store(store)
    , m_useCases(useCases)
{
}

CaptureCoordinator::~CaptureCoordinator() = default;

void CaptureCoordinator::setAnalysisLibraryFolder(const QString& folder)
{
    m_analysisLibraryFolder = folder;
}

// Looks only for the file and does not load it. The answer is not cached, so a folder set later
// counts from the next saved still on; an empty folder means the program's own directory.
bool CaptureCoordinator::isAnalysisLibraryPresent() const
{
    const QString folder =
        m_analysisLibraryFolder.isEmpty() ? AppSettings::instance().applicationDirPath() : m_analysisLibraryFolder;
    return QFileInfo::exists(folder + QLatin1Char('/') + kAnalysisLibrary);
}

// A session exists exactly as long as the store holds a session id that is not empty.
bool CaptureCoordinator::sessionActive() const
{
    return m_store && !m_store->sessionId().isEmpty();
}

// Also false when there is no session at all. Code that means "a session, but no quick one" has to
// test sessionActive() as well, as noteRecordingStarted() does.
bool CaptureCoordinator::isQuickCaptureSession() const
{
    return sessionActive() && m_store->launchKind() == CaptureLaunchKind::QuickCapture;
}

bool CaptureCoordinator::isQuickCaptureClosedInStore() const
{
    return isQuickCaptureSession() && m_useCases && m_useCases->isSessionClosed(m_store->sessionId());
}

// A description of blanks alone does not count as content, while a single pending capture does,
// even with no text.
bool CaptureCoordinator::sessionHasContent() const
{
    return sessionActive()
           && (!m_store->pendingCaptures().isEmpty() || !m_store->pendingDescription().trimmed().isEmpty());
}

// Setting the message also puts the state back to 0, which ends the state 1 that the longer
// operations set before their request. Without a store the message is lost.
void CaptureCoordinator::showError(const QString& message)
{
    if (m_store)
        m_store->setCaptureState({0, message});
}

// ---- Session start ----

void CaptureCoordinator::beginSession(int kind, const PatientEntity& patient, const ExamEntity& exam)
{
    CaptureLaunchContext context;
    context.kind = kind;
    context.patient = patient;
    context.exam = exam;
    // The store must exist here, which the callers test. Each start gets a fresh id, so records of
    // an earlier session cannot mix with the new ones.
    m_store->startSession(context, newUuidText());
}

void CaptureCoordinator::startQuickCapture()
{
    if (m_store)
        beginSession(CaptureLaunchKind::QuickCapture, PatientEntity(), ExamEntity());
}

// captureId() of a record is the id of its session, not of the record itself, which is id(). The
// first record's value becomes the session id again, so the list should come from one session. An
// empty list or an empty session id leaves the present session as it is.
void CaptureCoordinator::resumeQuickCapture(const QList<CaptureEntity>& captures)
{
    if (!m_store || captures.isEmpty() || captures.first().captureId().isEmpty())
        return;
    CaptureLaunchContext context;
    context.kind = CaptureLaunchKind::QuickCapture;
    m_store->startSession(context, captures.first().captureId());
    // The store shows the newest first.
    for (const CaptureEntity& capture : captures)
        m_store->addPendingCapture(capture);
}

void CaptureCoordinator::startPatientLiveStream(const PatientEntity& patient)
{
    if (m_store && !patient.id().isEmpty())
        beginSession(CaptureLaunchKind::PatientLiveStream, patient, ExamEntity());
}

void CaptureCoordinator::startExistingExamCapture(const PatientEntity& patient, const ExamEntity& exam)
{
    if (m_store && !exam.id().isEmpty())
        beginSession(CaptureLaunchKind::ExistingExam, patient, exam);
}

// The exam is created first and the session begins only with its answer. If that fails, no session
// is started and only the message is set.
void CaptureCoordinator::startPatientNewExam(const PatientEntity& patient)
{
    if (!m_store || !m_useCases || patient.id().isEmpty())
        return;
    m_store->setCaptureState({1, QString()});
    QPointer<CaptureCoordinator> self(this);
    m_useCases->createExamForPatient(patient, [self, patient](const UseCaseResult<ExamEntity>& result) {
        if (!self || !self->m_store)
            return;
        if (result.success && !result.value.id().isEmpty()) {
            // The session is begun before the state returns to 0, so whoever reacts to that state
            // finds the new session in place.
            self->beginSession(CaptureLaunchKind::PatientNewExam, patient, result.value);
            self->m_store->setCaptureState({0, QString()});
        } else {
            self->m_store->setCaptureState({0, result.errorMessage});
        }
    });
}

// ---- Adding media ----

CaptureCoordinator::NewCapture CaptureCoordinator::stillRequest(const QString& path, const QString& oculus,
                                                               const QString& eyelid, const QString& kind)
{
    NewCapture request;
    request.path = path;
    request.oculus = oculus;
    request.eyelid = eyelid;
    request.kind = kind;
    return request;
}

// Leaves eye, eyelid and kind empty; audio takes this way too.
void CaptureCoordinator::addCapturedImage(const QString& path)
{
    NewCapture request;
    request.path = path;
    addSessionCapture(request, {});
}

void CaptureCoordinator::addCapturedImage(const QString& path, const QString& oculus, const QString& eyelid)
{
    addSessionCapture(stillRequest(path, oculus, eyelid, QString()), {});
}

void CaptureCoordinator::addCapturedImage(const QString& path, const QString& oculus, const QString& eyelid,
                                          const QString& kind)
{
    addSessionCapture(stillRequest(path, oculus, eyelid, kind), {});
}

void CaptureCoordinator::addRecordedVideo(const QString& path, const QString& oculus, const QString& eyelid)
{
    // A recording the disk could not hold is removed by the recorder: it is
    // named to the examiner and never listed as taken.
    if (!QFileInfo(path).isFile()) {
        showError(tr("The video could not be stored. Free some disk space and record it again."));
        return;
    }
    // Until its record exists the video is in no pending list; the flag keeps
    // a leave of the capture page waiting for it.
    if (m_store && sessionActive())
        m_store->setRecordingSaveInProgress(true);
    NewCapture request;
    request.path = path;
    request.oculus = oculus;
    request.eyelid = eyelid;
    // The store is held here and not the coordinator, so the flag is lowered even if the
    // coordinator is gone when the answer comes. Early refusals in addSessionCapture() answer as
    // well, so they lower it too.
    const QPointer<CaptureStore> store = m_store;
    addSessionCapture(request, [store](bool) {
        if (store)
            store->setRecordingSaveInProgress(false);
    });
}

// Quick captures are left out because their session starts with an empty patient, which leaves
// nothing to note.
void CaptureCoordinator::noteRecordingStarted()
{
    // Noted beside the session's files, so that a recording the program's
    // end cuts off is named to the examiner at the next start.
    if (m_store && m_useCases && sessionActive() && !isQuickCaptureSession())
        m_useCases->rememberSessionPatient(m_store->sessionId(), m_store->launchPatient().id());
}

void CaptureCoordinator::addCapturedAudio(const QString& path)
{
    addCapturedImage(path);
}

// The source's creation time is passed on so that the copy carries the same time as its original;
// an empty one leaves the time unset here. The annotatedCopy mark later keeps the copy out of the
// analysis and out of the log of device captures.
void CaptureCoordinator::addAnnotatedImage(const QString& path, const QString& oculus, const QString& eyelid,
                                           const QString& sourceCreatedAt)
{
    NewCapture request = stillRequest(path, oculus, eyelid, QString());
    request.annotatedCopy = true;
    request.createdAt = sourceCreatedAt;
    addSessionCapture(request, {});
}

// Needs a store and an active session, which the caller has tested. An empty result means that the
// folder could not be made or the copy failed.
QString CaptureCoordinator::copyResultImage(const QString& source, const QString& oculus,
                                            const QString& eyelid) const
{
    const QString folder = captureSessionDir(m_store->sessionId()) + QStringLiteral("/images");
    if (!QDir().mkpath(folder))
        return QString();
    const QString device = m_store->targetExam().device();
    const QString model = device.isEmpty() ? kDefaultDevice : device;
    QDateTime time = utils::Clock::now();
    QString target = folder + QLatin1Char('/') + buildCaptureFileName(model, oculus, eyelid, time, QStringLiteral("jpg"));
    // Two results may ask for the same name. The time in the name moves on by 1 ms per try until
    // the name is free: if the one for .250 is taken, .251 is tried next.
    while (QFileInfo::exists(target)) {
        time = time.addMSecs(1);
        target = folder + QLatin1Char('/') + buildCaptureFileName(model, oculus, eyelid, time, QStringLiteral("jpg"));
    }
    // QFile::copy never overwrites an existing file.
    return QFile::copy(source, target) ? target : QString();
}

// The copy is made before the record, and a failed copy ends the call with completion(false) and
// no record. With no session or an empty path the copying is skipped, and addSessionCapture() then
// refuses the request and answers false.
void CaptureCoordinator::addCapturedMeiboResultImage(const MeiboResultImageFiles& files, const QString& oculus,
                                                     const QString& eyelid, const QString& kind,
                                                     const QString& parentCaptureId, int estimatedDropoutPercent,
                                                     int dropoutGrade, Completion completion)
{
    NewCapture request;
    request.path = files.resultImagePath;
    if (sessionActive() && !request.path.isEmpty()) {
        // The result image comes from a scratch export that its caller
        // removes; a record may only point at the session's own copy.
        const QString copy = copyResultImage(request.path, oculus, eyelid);
        if (copy.isEmpty()) {
            if (completion)
                completion(false);
            return;
        }
        request.path = copy;
    }
    request.oculus = oculus;
    request.eyelid = eyelid;
    request.kind = kind;
    request.isMeiboResult = true;
    request.parentCaptureId = parentCaptureId;
    request.dropoutGrade = dropoutGrade;
    request.estimatedDropoutPercent = estimatedDropoutPercent;
    request.resultRenderVersion = 2;
    addSessionCapture(request, std::move(completion));
}

void CaptureCoordinator::addCapturedMeiboResultImage(const MeiboResultImageFiles& files, const QString& oculus,
                                                     const QString& eyelid, const QString& kind,
                                                     const QString& parentCaptureId, int estimatedDropoutPercent,
                                                     int dropoutGrade)
{
    addCapturedMeiboResultImage(files, oculus, eyelid, kind, parentCaptureId, estimatedDropoutPercent, dropoutGrade,
                                Completion());
}

// The common way in for images, videos, audio and results. It builds the record, saves it and,
// outside a quick capture, goes on to the exam. The completion is called once on each path, at the
// latest when the use cases have answered, and may be empty.
void CaptureCoordinator::addSessionCapture(const NewCapture& request, Completion completion)
{
    // Wraps the completion so that the steps after this one can call it without testing for an
    // empty function.
    auto finish = [completion](bool ok) {
        if (completion)
            completion(ok);
    };
    if (!m_store || !m_useCases || request.path.isEmpty() || !sessionActive()) {
        finish(false);
        return;
    }
    // Empty while a live stream of a patient has no exam yet; the record then gets the default
    // device.
    const QString examDevice = m_store->targetExam().device().trimmed();
    CaptureEntity record;
    record.setId(newUuidText());
    record.setCaptureId(m_store->sessionId());
    // The session's exam is noted beside its files, so that a still the
    // program had no time to store (it ended, or the still waited for its
    // analysis) is stored there at the next start.
    if (!isQuickCaptureSession() && !m_store->targetExam().id().isEmpty())
        m_useCases->rememberSessionExam(m_store->sessionId(), m_store->targetExam().id());
    // The record keeps the path in its relative form, not as the caller passed it.
    record.setFilePath(toCaptureRelativePath(request.path));
    record.setDevice(examDevice.isEmpty() ? kDefaultDevice : examDevice);
    record.setOculus(request.oculus);
    record.setEyelid(request.eyelid);
    record.setIsMeiboResult(request.isMeiboResult);
    record.setParentCaptureId(request.parentCaptureId);
    record.setEstimatedDropoutPercent(request.estimatedDropoutPercent);
    record.setResultRenderVersion(request.resultRenderVersion);
    // A negative grade means that none was given, and the record then keeps its own initial value.
    if (request.dropoutGrade >= 0)
        record.setDropoutGrade(request.dropoutGrade);
    // The kind asked for counts first. If it is not meibography, the exam's device decides, and
    // here the whole name must match: "ORVANTA" makes the still meibography, while "Orvanta 2"
    // leaves the mode empty.
    QString mode = normalizeCaptureKind(request.kind);
    if (mode != meiboCaptureKind())
        mode = examDevice.compare(QLatin1String("Orvanta"), Qt::CaseInsensitive) == 0 ? meiboCaptureKind() : QString();
    // An annotated copy is no still to analyse: as a meibography still it
    // would wait for the gland analysis and be offered to it.
    if (request.annotatedCopy)
        mode.clear();
    record.setImageMode(mode);
    if (!request.createdAt.isEmpty())
        record.setCreatedAt(request.createdAt);

    QPointer<CaptureCoordinator> self(this);
    const bool annotatedCopy = request.annotatedCopy;
    m_useCases->saveCapture(record, [self, record, finish, annotatedCopy](const UseCaseResult<CaptureEntity>& result) {
        if (!self || !self->m_store) {
            logCapturePersistFailure(record);
            finish(false);
            return;
        }
        if (!result.success) {
            self->showError(result.errorMessage);
            self->m_store->setPersistFailed(true);
            logCapturePersistFailure(record);
            finish(false);
            return;
        }
        // Noted before the exam step begins, because persistCaptureToExam() looks the id up to
        // decide about the log line.
        if (annotatedCopy)
            self->m_annotatedCopyIds.insert(result.value.id());
        // Listed before it is stored in the exam, so the capture is visible while it waits and
        // remains there if storing fails.
        self->m_store->addPendingCapture(result.value);
        // A quick capture has no exam to go to yet; its records are stored together by
        // saveQuickCaptureSession().
        if (self->isQuickCaptureSession()) {
            finish(true);
            return;
        }
        self->afterCaptureSaved(result.value, finish);
    });
}

// ---- Storing into the exam ----

void CaptureCoordinator::afterCaptureSaved(const CaptureEntity& capture, Completion completion)
{
    // A meibography still is held back only if the analysis library is there. Without it no
    // analysis would follow, so the still goes to the exam like other media. Results are never
    // held back. The completion is called without a test, so it must not be empty;
    // addSessionCapture() passes its wrapper for that reason.
    const bool deferred =
        !capture.isMeiboResult() && isMeiboCaptureKind(capture.imageMode()) && isAnalysisLibraryPresent();
    if (deferred) {
        // True here says that the record exists, not that the exam has it. Opening another
        // capture, returning to the live preview or flushing stores it later.
        completion(true);
        return;
    }
    QPointer<CaptureCoordinator> self(this);
    resolveTargetExam([self, capture, completion](bool ok, const ExamEntity& exam) {
        if (!self)
            return completion(false);
        if (ok && !exam.id().isEmpty()) {
            self->persistCaptureToExam(capture, exam.id(), completion);
            return;
        }
        if (self->m_store)
            self->m_store->setPersistFailed(true);
        self->showError(tr("Failed to prepare exam for capture."));
        logCapturePersistFailure(capture);
        completion(false);
    });
}

// Answers at once, before returning, if the session already has an exam; otherwise the answer may
// come later. Only a live stream of a known patient gets an exam made on demand. For other launch
// kinds a missing exam is a failure, answered with an empty exam.
void CaptureCoordinator::resolveTargetExam(ExamDone done)
{
    if (!m_store || !m_useCases)
        return done(false, ExamEntity());
    const ExamEntity target = m_store->targetExam();
    if (!target.id().isEmpty())
        return done(true, target);
    const PatientEntity patient = m_store->launchPatient();
    if (m_store->launchKind() != CaptureLaunchKind::PatientLiveStream || patient.id().isEmpty())
        return done(false, ExamEntity());
    QPointer<CaptureCoordinator> self(this);
    m_useCases->ensureExamForCapture(
        patient, m_store->sessionId(), [self, done](const UseCaseResult<ExamEntity>& result) {
            if (!self || !self->m_store)
                return done(false, ExamEntity());
            if (result.success && !result.value.id().isEmpty()) {
                // Two captures saved shortly after each other can both ask before the first answer
                // is in. If both get the same exam, the second finds its id already set and does
                // not announce it again.
                const bool announce = self->m_store->targetExam().id() != result.value.id();
                // Set before the signal, so that a slot of targetExamReady finds the exam in the
                // store.
                self->m_store->setTargetExam(result.value);
                if (announce)
                    emit self->targetExamReady(result.value);
                return done(true, result.value);
            }
            self->showError(result.errorMessage);
            done(false, ExamEntity());
        });
}

// Moves a saved record into an exam. On success the pending entry goes and the stored item is
// announced; on failure the capture is kept pending so that it can be tried again. The completion
// may be empty.
void CaptureCoordinator::persistCaptureToExam(const CaptureEntity& capture, const QString& examId, Completion done)
{
    auto finish = [done](bool ok) {
        if (done)
            done(ok);
    };
    if (!m_store || !m_useCases || examId.isEmpty())
        return finish(false);
    QPointer<CaptureCoordinator> self(this);
    m_useCases->persistCaptureToExam(
        capture.id(), examId, [self, capture, finish](const UseCaseResult<ExamItemEntity>& result) {
            if (!self || !self->m_store)
                return finish(false);
            CaptureStore* store = self->m_store;
            if (result.success) {
                // Read before the entry is removed and the signal is sent, since a slot may change
                // the current capture.
                const bool shown = store->currentCapture().id() == capture.id();
                store->removePendingCapture(capture.id());
                store->setPersistFailed(false);
                // An annotated copy is not a capture by a device.
                if (!self->m_annotatedCopyIds.remove(capture.id()))
                    logCapturePersisted(capture, store);
                // A slot may delete the coordinator or the store, so both are tested again before
                // they are used below.
                emit self->captureItemPersisted(result.value);
                // The capture on screen stays there as its stored item,
                // once the workspace has mirrored it.
                if (self && self->m_store && shown) {
                    for (const CaptureEntity& pending : self->m_store->pendingCaptures()) {
                        // The stored item is looked up in the pending list by the id of the
                        // result. If no slot has added it there, the current capture is left as it
                        // is.
                        if (pending.id() == result.value.id()) {
                            self->m_store->setCurrentCapture(pending);
                            break;
                        }
                    }
                }
                return finish(true);
            }
            // The entry may have left the list while the request ran. It is put back only when
            // absent, so a failure neither loses the capture nor lists it twice.
            bool stillPending = false;
            for (const CaptureEntity& pending : store->pendingCaptures())
                stillPending = stillPending || pending.id() == capture.id();
            if (!stillPending)
                store->addPendingCapture(capture);
            store->setPersistFailed(true);
            self->showError(result.errorMessage);
            logCapturePersistFailure(capture);
            finish(false);
        });
}

// Goes on with a capture whose record is already saved. It does not test whether the capture is in
// an exam by now; persistDeferredMeiboCapture() does that before it calls here. Quick captures are
// refused, as they have no exam before the session is saved.
void CaptureCoordinator::continueCapturePersist(const CaptureEntity& capture)
{
    if (!m_store || capture.id().isEmpty() || isQuickCaptureSession())
        return;
    qInfo().noquote() << "Meibo capture persist continuing" << capture.id();
    QPointer<CaptureCoordinator> self(this);
    resolveTargetExam([self, capture](bool ok, const ExamEntity& exam) {
        if (!self || !self->m_store)
            return;
        if (ok && !exam.id().isEmpty()) {
            self->persistCaptureToExam(capture, exam.id(), Completion());
            return;
        }
        // The capture is not taken out of the pending list here, so a later attempt can still find
        // it.
        self->m_store->setPersistFailed(true);
        self->showError(tr("Failed to prepare exam for capture."));
        logCapturePersistFailure(capture);
    });
}

// The pending list also holds items that are already stored in an exam. Those carry an exam id, so
// being listed is not enough to count as unsaved.
bool CaptureCoordinator::isUnsavedPendingCapture(const QString& id) const
{
    if (!m_store)
        return false;
    for (const CaptureEntity& pending : m_store->pendingCaptures()) {
        if (pending.id() == id && pending.examId().isEmpty())
            return true;
    }
    return false;
}

// Does nothing for an empty capture, another kind of media or one that is already stored. Callers
// can therefore pass whatever is current without testing it first.
void CaptureCoordinator::persistDeferredMeiboCapture(const CaptureEntity& capture)
{
    if (isQuickCaptureSession() || !isMeiboCaptureKind(capture.imageMode()) || capture.id().isEmpty()
        || !isUnsavedPendingCapture(capture.id()))
        return;
    qInfo().noquote() << "Meibo capture persist without analysis" << capture.id();
    continueCapturePersist(capture);
}

// True means that storing was begun for at least one still, not that it has finished or succeeded.
bool CaptureCoordinator::flushDeferredMeiboPersists()
{
    if (!m_store || isQuickCaptureSession())
        return false;
    bool flushed = false;
    // The loop runs over its own list, because storing a capture can take entries out of the
    // store's list before the call returns.
    const QList<CaptureEntity> pending = m_store->pendingCaptures();
    for (const CaptureEntity& capture : pending) {
        if (isDeferredMeiboCapture(capture)) {
            persistDeferredMeiboCapture(capture);
            flushed = true;
        }
    }
    return flushed;
}

// ---- Opening, closing, deleting ----

void CaptureCoordinator::openCapture(const QString& captureId)
{
    if (!m_store || captureId.isEmpty())
        return;
    // An id that is not in the pending list opens nothing and leaves the current capture on
    // screen.
    for (const CaptureEntity& pending : m_store->pendingCaptures()) {
        if (pending.id() == captureId) {
            openCapture(pending);
            return;
        }
    }
}

void CaptureCoordinator::openCapture(const CaptureEntity& capture)
{
    if (!m_store || capture.id().isEmpty())
        return;
    // Leaving a still is the moment to store it if it was held back. With A current, opening B
    // stores A, while opening A again stores nothing.
    const CaptureEntity current = m_store->currentCapture();
    if (!current.id().isEmpty() && current.id() != capture.id())
        persistDeferredMeiboCapture(current);
    m_store->setCurrentCapture(capture);
}

void CaptureCoordinator::returnToLivePreview()
{
    if (!m_store)
        return;
    // Has to come before the clearing, after which the store no longer knows which still was being
    // left.
    persistDeferredMeiboCapture(m_store->currentCapture());
    m_store->clearCurrentCapture();
}

// Outside a quick capture, an item already stored in an exam is handed on by signal and leaves the
// list at once. Other captures leave the list only when their record has been deleted. The ids are
// handled one by one, so one failure does not hold up the rest.
void CaptureCoordinator::deleteCaptures(const QStringList& captureIds)
{
    if (!m_store || !m_useCases)
        return;
    for (const QString& id : captureIds) {
        if (id.isEmpty())
            continue;
        if (!isQuickCaptureSession()) {
            CaptureEntity pending;
            if (findCapture(id, &pending) && !pending.examId().isEmpty()) {
                emit examMediaDeleteRequested(id);
                m_store->removePendingCapture(id);
                continue;
            }
        }
        QPointer<CaptureCoordinator> self(this);
        // On failure the list is left untouched, so the capture stays visible and can be deleted
        // again.
        m_useCases->deleteCapture(id, [self, id](const UseCaseVoidResult& result) {
            if (!self || !self->m_store) {
                writeUserLog(QStringLiteral("Failed to delete media"), true);
                return;
            }
            if (result.success) {
                // The record went with every result made from it; the strip
                // shows what remains.
                for (const QString& derived : self->derivedPendingCaptureIds(id))
                    self->m_store->removePendingCapture(derived);
                self->m_store->removePendingCapture(id);
                writeUserLog(QStringLiteral("Deleted media"), false);
            } else {
                self->showError(result.errorMessage);
                writeUserLog(QStringLiteral("Failed to delete media"), true);
            }
        });
    }
}

void CaptureCoordinator::removeCapturedAudio(const QString& captureId)
{
    if (!captureId.isEmpty())
        deleteCaptures(QStringList{captureId});
}

// Follows parent ids down through the pending list, level by level. If B was made from A and C
// from B, asking for A gives B and then C; A itself is not included. The result is a list of its
// own, so the caller may remove entries while going through it. Needs a store.
QStringList CaptureCoordinator::derivedPendingCaptureIds(const QString& captureId) const
{
    QStringList derived;
    QStringList parents{captureId};
    while (!parents.isEmpty()) {
        const QString parent = parents.takeFirst();
        for (const CaptureEntity& pending : m_store->pendingCaptures()) {
            // An empty parent id must not be searched for, as it would match the captures that
            // have no parent. Ids already found are skipped, which also ends the walk if parents
            // form a circle.
            if (!parent.isEmpty() && pending.parentCaptureId() == parent && !derived.contains(pending.id())
                && pending.id() != captureId) {
                derived.append(pending.id());
                parents.append(pending.id());
            }
        }
    }
    return derived;
}

// Only the pending list (not the current capture).
bool CaptureCoordinator::findCapture(const QString& id, CaptureEntity* found) const
{
    // Writes to found only on a match; otherwise the caller's value stays as it was.
    for (const CaptureEntity& pending : m_store->pendingCaptures()) {
        if (pending.id() == id) {
            *found = pending;
            return true;
        }
    }
    return false;
}

// ---- Description, audio, TBUT, metadata ----

void CaptureCoordinator::setSessionDescription(const QString& text)
{
    if (!m_store || !m_useCases || !sessionActive())
        return;
    // Goes into the store before the saving is tried, so the text the examiner typed stays there
    // if saving fails.
    m_store->setPendingDescription(text);
    if (!m_useCases->saveSessionDescription(m_store->sessionId(), text)) {
        m_store->setPersistFailed(true);
        showError(tr("Failed to prepare exam for description."));
    }
}

// Needs an exam, unlike setSessionDescription(), and may have one made for a live stream. The
// saving itself is left to whoever receives the signal.
void CaptureCoordinator::persistSessionDescription(const QString& text)
{
    if (!sessionActive())
        return;
    QPointer<CaptureCoordinator> self(this);
    resolveTargetExam([self, text](bool ok, const ExamEntity& exam) {
        if (!self || !self->m_store)
            return;
        if (ok && !exam.id().isEmpty()) {
            self->m_store->setTargetExamDiagnosis(text);
            // The exam in the store carries the text from here on; left pending, it would still
            // count as unsaved content of the session.
            self->m_store->setPendingDescription(QString());
            self->m_store->setPersistFailed(false);
            emit self->sessionDescriptionPersistRequested(exam.id(), text);
            return;
        }
        // Without an exam the text is kept as pending, so that it is not lost.
        self->m_store->setPendingDescription(text);
        self->m_store->setPersistFailed(true);
        self->showError(tr("Failed to prepare exam for description."));
    });
}

// With an exam the file is handed on by signal and no capture record is made here. Without one it
// is added to the session like other media, so the recording still gets a record.
void CaptureCoordinator::persistSessionAudio(const QString& filePath)
{
    if (!m_store || filePath.isEmpty() || !sessionActive())
        return;
    QPointer<CaptureCoordinator> self(this);
    resolveTargetExam([self, filePath](bool ok, const ExamEntity& exam) {
        if (!self || !self->m_store)
            return;
        if (ok && !exam.id().isEmpty()) {
            emit self->sessionAudioPersistRequested(filePath);
            return;
        }
        self->addCapturedAudio(filePath);
    });
}

// Session, exam and launch kind are read now, not when the recording ends. A recording that ends
// after the examiner has moved to another session is thus still filed under the one it began in.
// With no session the returned sink is empty, which the caller has to test before calling it.
CaptureCoordinator::RecordingSink CaptureCoordinator::createAudioRecordingSink()
{
    if (!m_store || !m_useCases || !sessionActive())
        return RecordingSink();
    QPointer<CaptureCoordinator> self(this);
    const QString sessionId = m_store->sessionId();
    const ExamEntity exam = m_store->targetExam();
    const bool quick = isQuickCaptureSession();
    return [self, sessionId, exam, quick](const QString& path) {
        if (!self || !self->m_useCases || path.isEmpty())
            return;
        CaptureEntity record;
        record.setId(newUuidText());
        record.setCaptureId(sessionId);
        record.setFilePath(toCaptureRelativePath(path));
        record.setDevice(exam.device().isEmpty() ? kDefaultDevice : exam.device());
        self->m_useCases->saveCapture(
            record, [self, sessionId, exam, quick, record](const UseCaseResult<CaptureEntity>& result) {
                if (!result.success) {
                    qWarning().noquote() << "Recording session persistence failed; WAV retained:"
                                         << record.filePath();
                    return;
                }
                if (!self)
                    return;
                // The pending list belongs to the session shown now, so the record joins it only
                // if that is still the session of the recording.
                const bool sameSession = self->m_store && self->m_store->sessionId() == sessionId;
                if (sameSession)
                    self->m_store->addPendingCapture(result.value);
                if (quick)
                    return;
                // An exam known at the start is used directly, even if another session is shown.
                // Without one, an exam can be resolved only while the session is still the same,
                // since that step reads the store. Otherwise the record stays with its original
                // session.
                if (!exam.id().isEmpty())
                    self->persistCaptureToExam(result.value, exam.id(), Completion());
                else if (sameSession)
                    self->continueCapturePersist(result.value);
                else
                    qWarning().noquote() << "Recording retained in original capture session:" << sessionId;
            });
    };
}

// Items of an exam are changed by whoever receives the signal, while captures without an exam are
// changed in their own record. The store gets the new value only after it has been saved, so a
// failure leaves the old one on screen.
void CaptureCoordinator::updateTbut(const CaptureEntity& capture, qint64 tbut, const QString& tbutCreatedAt)
{
    if (!capture.examId().isEmpty()) {
        emit examItemTbutUpdateRequested(capture.id(), tbut, tbutCreatedAt);
        return;
    }
    if (!m_useCases)
        return;
    CaptureEntity copy = capture;
    copy.setTbut(tbut);
    copy.setTbutCreatedAt(tbutCreatedAt);
    QPointer<CaptureCoordinator> self(this);
    m_useCases->updateCapture(copy, [self](const UseCaseResult<CaptureEntity>& result) {
        const bool storePresent = self && self->m_store;
        if (result.success) {
            if (storePresent) {
                self->m_store->updatePendingCapture(result.value);
                writeUserLog(QStringLiteral("Saved TBUT result"), false);
            }
            return;
        }
        if (storePresent) {
            self->showError(result.errorMessage);
            self->m_store->setPersistFailed(true);
        }
        // A failure is logged even if the coordinator or the store is gone by then.
        writeUserLog(QStringLiteral("Failed to save TBUT result"), true);
    });
}

// A time of zero or less is no measurement and is ignored. captureId is the id of the record here,
// not that of the session.
void CaptureCoordinator::recordTbutForCapture(const QString& captureId, qint64 tbut, const QString& tbutCreatedAt)
{
    if (!m_store || tbut <= 0 || captureId.isEmpty())
        return;
    CaptureEntity capture = m_store->currentCapture();
    // The current capture is tried first, because it need not be in the pending list.
    // findCapture() replaces it only when the id is found there.
    if (capture.id() != captureId && !findCapture(captureId, &capture))
        return;
    updateTbut(capture, tbut, tbutCreatedAt);
}

void CaptureCoordinator::recordTbutForCurrentCapture(qint64 tbut, const QString& tbutCreatedAt)
{
    if (!m_store || !m_useCases || tbut <= 0)
        return;
    const CaptureEntity current = m_store->currentCapture();
    if (current.id().isEmpty())
        return;
    updateTbut(current, tbut, tbutCreatedAt);
}

// Takes "OS" or "OD" for the eye and "L", "U" or nothing for the eyelid, in exactly this spelling:
// "os" changes nothing and gives no message. Values equal to the present ones end the call without
// a write or a log line.
void CaptureCoordinator::updateCaptureMetadata(const QString& captureId, const QString& oculus,
                                               const QString& eyelid)
{
    if (!m_store || captureId.isEmpty())
        return;
    if (oculus != QLatin1String("OS") && oculus != QLatin1String("OD"))
        return;
    if (!eyelid.isEmpty() && eyelid != QLatin1String("L") && eyelid != QLatin1String("U"))
        return;
    CaptureEntity capture = m_store->currentCapture();
    if (capture.id() != captureId && !findCapture(captureId, &capture))
        return;
    if (capture.oculus() == oculus && capture.eyelid() == eyelid)
        return;
    if (!capture.examId().isEmpty()) {
        emit examItemMetadataUpdateRequested(captureId, oculus, eyelid);
        return;
    }
    if (!m_useCases)
        return;
    // Worked out before the request, since the log needs the old values. A change from OD and U to
    // OS and U logs the laterality alone.
    const bool oculusChanged = capture.oculus() != oculus;
    const bool eyelidChanged = capture.eyelid() != eyelid;
    CaptureEntity copy = capture;
    copy.setOculus(oculus);
    copy.setEyelid(eyelid);
    QPointer<CaptureCoordinator> self(this);
    m_useCases->updateCapture(copy, [self, oculusChanged, eyelidChanged](const UseCaseResult<CaptureEntity>& result) {
        if (!self || !self->m_store)
            return;
        if (!result.success) {
            self->showError(result.errorMessage);
            self->m_store->setPersistFailed(true);
            return;
        }
        self->m_store->updatePendingCapture(result.value);
        if (oculusChanged)
            writeUserLog(QStringLiteral("Changed media laterality"), false);
        if (eyelidChanged)
            writeUserLog(QStringLiteral("Changed media eyelid classification"), false);
    });
}

// ---- Ending a quick capture ----

void CaptureCoordinator::saveQuickCaptureToExistingPatient(const PatientEntity& patient)
{
    if (!m_store || !m_useCases || !sessionActive() || patient.id().isEmpty())
        return;
    // Whether there is anything to save is tested in there.
    saveQuickCaptureSession(patient, m_store->sessionId());
}

void CaptureCoordinator::saveQuickCaptureToNewPatient(const PatientEntity& patient)
{
    if (!m_store || !m_useCases || !sessionActive())
        return;
    // Tested before the patient is created; otherwise an empty session would leave a new patient
    // without an exam.
    if (!sessionHasContent()) {
        showError(tr("No capture content to save."));
        return;
    }
    // The session being saved is the one shown now; the patient service may
    // answer much later (after the server), when another session may run.
    const QString sessionId = m_store->sessionId();
    m_store->setCaptureState({1, QString()});
    QPointer<CaptureCoordinator> self(this);
    m_useCases->createPatient(patient, [self, sessionId](const UseCaseResult<PatientEntity>& result) {
        if (!self || !self->m_store)
            return;
        // If another session is shown by now, the error is kept away from it; on success the old
        // session is saved all the same.
        const bool stillShown = self->m_store->sessionId() == sessionId;
        if (!result.success || result.value.id().isEmpty()) {
            if (stillShown)
                self->showError(result.errorMessage);
            return;
        }
        self->saveQuickCaptureSession(result.value, sessionId);
    });
}

// Saves exactly the session `sessionId`; the store is touched only while it
// still holds that session.
void CaptureCoordinator::saveQuickCaptureSession(const PatientEntity& patient, const QString& sessionId)
{
    // Captures a bare pointer to the coordinator, so the callbacks below have to test self before
    // they call it.
    auto holds = [this, sessionId]() { return m_store && m_store->sessionId() == sessionId; };
    // Skipped if the store has moved on, because its captures and description then belong to
    // another session.
    if (holds()) {
        if (!sessionHasContent()) {
            showError(tr("No capture content to save."));
            return;
        }
        // Saved before the exam is asked for; if this fails, the session stays open with its
        // content.
        if (!m_useCases->saveSessionDescription(sessionId, m_store->pendingDescription())) {
            m_store->setPersistFailed(true);
            showError(tr("Failed to prepare exam for description."));
            return;
        }
        m_store->setCaptureState({1, QString()});
    }
    QPointer<CaptureCoordinator> self(this);
    m_useCases->ensureExamForCapture(
        patient, sessionId, [self, holds, patient, sessionId](const UseCaseResult<ExamEntity>& examResult) {
            if (!self || !self->m_useCases)
                return;
            if (!examResult.success || examResult.value.id().isEmpty()) {
                if (holds())
                    self->showError(examResult.errorMessage);
                return;
            }
            const ExamEntity exam = examResult.value;
            // Starts only when the exam is there, since its id is the target. A failure here
            // leaves the session's folder and the store's content in place.
            self->m_useCases->saveSessionToExam(
                sessionId, exam.id(), [self, holds, patient, exam, sessionId](const UseCaseVoidResult& saved) {
                    if (!self)
                        return;
                    if (!saved.success) {
                        if (holds())
                            self->showError(saved.errorMessage);
                        return;
                    }
                    // Only after the session has been saved to the exam; removed earlier, the
                    // files would be gone if that step failed.
                    if (self->m_useCases)
                        self->m_useCases->removeCaptureSessionFolder(sessionId);
                    // Cleared before the signal, so that a slot does not find the finished session
                    // still active. The signal itself is sent even if another session is shown.
                    if (holds()) {
                        self->m_store->clearLaunchContext();
                        self->m_store->setCaptureState({0, QString()});
                    }
                    emit self->captureSavedToExam(patient, exam);
                });
        });
}

// The store is cleared only after the deletion has succeeded. On failure the session stays as it
// was, with the message shown and no signal, so discarding can be tried again.
void CaptureCoordinator::discardQuickCapture()
{
    if (!m_store || !m_useCases || !sessionActive())
        return;
    QPointer<CaptureCoordinator> self(this);
    m_useCases->deleteCaptureSession(m_store->sessionId(), [self](const UseCaseVoidResult& result) {
        if (!self || !self->m_store)
            return;
        if (result.success) {
            self->m_store->clearLaunchContext();
            emit self->captureDiscarded();
        } else {
            self->showError(result.errorMessage);
        }
    });
}

void CaptureCoordinator::discardCurrentCaptureSession()
{
    discardQuickCapture();
}
