/*
 * Runs the gland analysis in the background for single captures and for exam items, with one
 * bridge class for each. A request passes checks on kind, engine and file, is marked pending under
 * its id and gets a serial number. The reply is dropped if the bridge is gone or a newer request
 * exists for that id. Otherwise the pending mark is cleared and a good result goes to the page or
 * session, whose callback triggers analysisCompleted. The capture bridge also lets the saving of a
 * capture go on, whether or not the analysis worked.
 */
#include "imaging/MeiboAnalysisBridges.h"

#include "app/CommonMessageBox.h"
#include "imaging/MeiboAnalysisService.h"
#include "services/CaptureFileNames.h"
#include "services/MediaPaths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

namespace {

// Expects a result whose ok flag is set; both callers return earlier on failure.
int stateOf(const MeiboAnalysisJobResult& result)
{
    return result.lowConfidence ? MeiboAnalysisLowConfidence : MeiboAnalysisDone;
}

// The port pointer can't tell when its object dies, so a QPointer to the same object is kept
// beside it and decides here. A port that isn't a QObject gives a null QPointer and counts as gone
// from the start.
template <typename Port>
Port* livePort(const QPointer<QObject>& object, Port* port)
{
    return object ? port : nullptr;
}

}  // namespace

// Prefers the stored location, then the capture location. When neither file exists, a path still
// relative after resolving yields the capture location and an absolute one is returned as it is.
// The result may therefore name a missing file, and callers test for existence again.
QString resolveMeiboAnalysisPath(const QString& storedPath)
{
    if (storedPath.isEmpty())
        return QString();
    const QString stored = resolveStoredMediaPath(storedPath);
    if (QFileInfo::exists(stored))
        return stored;
    const QString capture = resolveCaptureMediaPath(storedPath);
    if (QFileInfo::exists(capture))
        return capture;
    return QFileInfo(stored).isRelative() ? capture : stored;
}

// Each condition must hold. Excluding result images keeps the analysis from being run on its own
// output.
bool isMeiboAnalysableItem(const CommonExamListMediaItem& item)
{
    return item.sourceType != QLatin1String("imported") && item.device.trimmed() != QLatin1String("Corbelle")
        && !item.isVideo && normalizeCaptureKind(item.captureKind) == meiboCaptureKind() && !item.isMeiboResult;
}

// ---------------------------------------------------------------------------

CaptureMeiboAnalysisBridge::CaptureMeiboAnalysisBridge(CaptureAnalysisPersistence* coordinator,
                                                       CaptureAnalysisPage* page, QObject* parent)
    : QObject(parent),
      m_coordinatorObject(dynamic_cast<QObject*>(coordinator)),
      m_coordinator(coordinator),
      m_pageObject(dynamic_cast<QObject*>(page)),
      m_page(page)
{
}

CaptureAnalysisPage* CaptureMeiboAnalysisBridge::page() const
{
    return livePort(m_pageObject, m_page);
}

CaptureAnalysisPersistence* CaptureMeiboAnalysisBridge::coordinator() const
{
    return livePort(m_coordinatorObject, m_coordinator);
}

// The force flag repeats a finished analysis but never doubles a pending one. Requests turned away
// by the first test do nothing at all, while a missing engine or file still lets the capture be
// saved.
void CaptureMeiboAnalysisBridge::analyzeCapture(const CaptureEntity& capture, bool force)
{
    const QString id = capture.id();
    if (normalizeCaptureKind(capture.imageMode()) != meiboCaptureKind() || id.isEmpty() || m_pending.contains(id)
        || (!force && m_analysed.contains(id)))
        return;
    if (!MeiboAnalysisService::instance().ensureReady()) {
        qInfo() << "Meibo analysis skipped: engine unavailable";
        continuePersistIfNeeded(capture);
        return;
    }
    const QString path = resolveMeiboAnalysisPath(capture.filePath());
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        qWarning() << "Meibo analysis skipped: capture file missing" << path << "storedPath" << capture.filePath()
                   << "capture" << id;
        continuePersistIfNeeded(capture);
        return;
    }
    m_pending.insert(id);
    // Forgetting the earlier success means that if this run fails, the capture can be tried again
    // without force.
    m_analysed.remove(id);
    // Two jobs for one id can overlap only after a cancel and a restart. If request 1 was
    // cancelled and request 2 started, the reply to 1 finds 2 as the latest and is ignored.
    const quint64 request = ++m_requestSerial;
    m_latestRequest.insert(id, request);
    if (CaptureAnalysisPage* p = page())
        p->setAnalysisBusy(id, true);
    qInfo() << "Meibo analysis started for capture" << id << "path" << path;

    // The job may outlive the bridge, so the reply tests this guarded pointer before it touches a
    // member.
    QPointer<CaptureMeiboAnalysisBridge> self(this);
    MeiboAnalysisService::instance().analyzeImageFileAsync(
        path, [self, capture, request](const MeiboAnalysisJobResult& result) {
            if (!self || self->m_latestRequest.value(capture.id()) != request)
                return;
            self->onAnalysisFinished(capture, result);
        });
}

void CaptureMeiboAnalysisBridge::onAnalysisFinished(const CaptureEntity& capture, const MeiboAnalysisJobResult& result)
{
    const QString id = capture.id();
    // Pending and busy are cleared before the outcome is looked at, so a failed run doesn't leave
    // the page busy or block a retry.
    m_pending.remove(id);
    if (CaptureAnalysisPage* p = page())
        p->setAnalysisBusy(id, false);
    if (!result.ok) {
        qWarning() << "Meibo analysis failed:" << result.errorMessage << "capture" << id;
        continuePersistIfNeeded(capture);
        return;
    }
    // A low-confidence result counts as analysed too and is stored with its own state.
    m_analysed.insert(id);
    if (result.lowConfidence)
        qInfo() << "Meibo analysis low confidence, glandQualityScore=" << result.glandQualityScore << "capture" << id;
    else
        qInfo() << "Meibo analysis completed capture" << id << "missingRate=" << result.missingRate
                << "overlayTemp=" << result.overlayTempPath;
    storeResult(capture, result.missingRate, stateOf(result), result.overlayTempPath);
}

void CaptureMeiboAnalysisBridge::storeResult(const CaptureEntity& capture, int missingRate, int state,
                                             const QString& overlayPath)
{
    // With a page, completion is announced and saving continues only when the page calls back.
    // Without one, the state and overlay path go nowhere and just the rate is signalled.
    if (CaptureAnalysisPage* p = page()) {
        QPointer<CaptureMeiboAnalysisBridge> self(this);
        p->applyAnalysisResult(capture, missingRate, state, overlayPath, [self, capture, missingRate] {
            if (!self)
                return;
            emit self->analysisCompleted(capture.id(), missingRate);
            self->continuePersistIfNeeded(capture);
        });
        return;
    }
    continuePersistIfNeeded(capture);
    emit analysisCompleted(capture.id(), missingRate);
}

void CaptureMeiboAnalysisBridge::continuePersistIfNeeded(const CaptureEntity& capture)
{
    // A capture that already has an exam id needs no further step here.
    if (CaptureAnalysisPersistence* c = coordinator(); c && capture.examId().isEmpty())
        c->continueCapturePersist(capture);
}

// Clears both marks, so the same capture can be started again at once without force. Busy is
// switched off only if a run was pending.
void CaptureMeiboAnalysisBridge::cancel(const QString& captureId)
{
    const bool wasPending = m_pending.remove(captureId);
    m_analysed.remove(captureId);
    if (wasPending) {
        if (CaptureAnalysisPage* p = page())
            p->setAnalysisBusy(captureId, false);
    }
}

// ---------------------------------------------------------------------------

ExamMeiboAnalysisBridge::ExamMeiboAnalysisBridge(QObject* examCoordinator, ExamAnalysisSession* session,
                                                 QObject* parent)
    : QObject(parent),
      m_examCoordinator(examCoordinator),
      m_sessionObject(dynamic_cast<QObject*>(session)),
      m_session(session)
{
}

ExamAnalysisSession* ExamMeiboAnalysisBridge::session() const
{
    return livePort(m_sessionObject, m_session);
}

void ExamMeiboAnalysisBridge::analyzeExamItem(const CommonExamListMediaItem& item, bool force)
{
    const QString id = item.itemId;
    if (!isMeiboAnalysableItem(item) || id.isEmpty() || item.isVideo || m_pending.contains(id)
        || (!force && m_analysed.contains(id)))
        return;
    if (!MeiboAnalysisService::instance().ensureReady()) {
        qInfo() << "Meibo analysis skipped: engine unavailable";
        return;
    }
    const QString path = resolveMeiboAnalysisPath(item.localPath);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        qWarning() << "Meibo analysis skipped: exam media file missing" << path << "storedPath" << item.localPath
                   << "item" << id;
        return;
    }
    m_pending.insert(id);
    m_analysed.remove(id);
    const quint64 request = ++m_requestSerial;
    m_latestRequest.insert(id, request);
    // The same call reports both ends of a run: true here, false when it finishes or is cancelled.
    if (ExamAnalysisSession* s = session())
        s->handleAnalysisCompleted(id, true);
    qInfo() << "Meibo analysis started for exam item" << id << "path" << path;

    QPointer<ExamMeiboAnalysisBridge> self(this);
    MeiboAnalysisService::instance().analyzeImageFileAsync(
        path, [self, item, request](const MeiboAnalysisJobResult& result) {
            if (!self || self->m_latestRequest.value(item.itemId) != request)
                return;
            self->onAnalysisFinished(item, result);
        });
}

void ExamMeiboAnalysisBridge::onAnalysisFinished(const CommonExamListMediaItem& item,
                                                 const MeiboAnalysisJobResult& result)
{
    const QString id = item.itemId;
    m_pending.remove(id);
    if (ExamAnalysisSession* s = session())
        s->handleAnalysisCompleted(id, false);
    if (!result.ok) {
        qWarning() << "Meibo analysis failed:" << result.errorMessage << "item" << id;
        return;
    }
    m_analysed.insert(id);
    // The session gets a copy of the item as it was at the request, with rate and confidence
    // filled in.
    CommonExamListMediaItem analysed = item;
    analysed.estimatedDropoutPercent = result.missingRate;
    analysed.analysisConfidence = stateOf(result);
    if (result.lowConfidence)
        qInfo() << "Meibo analysis low confidence, glandQualityScore=" << result.glandQualityScore << "item" << id;
    else
        qInfo() << "Meibo analysis completed exam item" << id << "missingRate=" << result.missingRate
                << "overlayTemp=" << result.overlayTempPath;

    // Without a session nothing is stored and no quality notice appears; only the signal goes out.
    ExamAnalysisSession* s = session();
    if (!s) {
        emit analysisCompleted(id, result.missingRate);
        return;
    }
    QPointer<ExamMeiboAnalysisBridge> self(this);
    const int missingRate = result.missingRate;
    const bool low = analysed.analysisConfidence == MeiboAnalysisLowConfidence;
    s->applyAnalysisResult(analysed, missingRate, result.overlayTempPath, [self, id, missingRate, low] {
        if (!self)
            return;
        emit self->analysisCompleted(id, missingRate);
        if (low)
            QTimer::singleShot(0, self, [self, id] {
                if (self)
                    self->showLowQualityNotice(id);
            });
    });
}

void ExamMeiboAnalysisBridge::showLowQualityNotice(const QString& itemId)
{
    ExamAnalysisSession* s = session();
    if (!s)
        return;
    // The user may have moved to another item in the meantime, so the notice appears only if this
    // item is still current and still marked low confidence.
    const CommonExamListMediaItem current = s->currentItem();
    if (current.itemId != itemId || current.analysisConfidence != MeiboAnalysisLowConfidence)
        return;
    CommonMessageBox::information(
        nullptr, QCoreApplication::translate("MeiboAnalysisText", "Notice"),
        QCoreApplication::translate("MeiboAnalysisText",
                                    "Image quality is too low to calculate the meibomian gland dropout rate. "
                                    "Please capture the image again."),
        QCoreApplication::translate("MeiboAnalysisText", "OK"), CommonMessageBox::AcceptButton);
}

void ExamMeiboAnalysisBridge::cancel(const QString& itemId)
{
    const bool wasPending = m_pending.remove(itemId);
    m_analysed.remove(itemId);
    if (wasPending) {
        if (ExamAnalysisSession* s = session())
            s->handleAnalysisCompleted(itemId, false);
    }
}

// Returns 1, 2 or 0; an answer other than the two tested here gives 0, so callers have three
// outcomes to handle.
int confirmUnsavedMeiboAnalysis(QWidget* parent)
{
    const int answer = CommonMessageBox::questionWithDetail(
        parent, QObject::tr("Unsaved Meibomian Gland Analysis"),
        QObject::tr("The Meibomian gland analysis has not been saved.\nSave changes before leaving?"),
        QObject::tr("Save"), QObject::tr("Don't Save"), QObject::tr("Cancel"));
    if (answer == 4)
        return 1;
    if (answer == 16)
        return 2;
    return 0;
}
