/*
 * Controls speech recognition from the manager's thread while a VoiceMicWorker does the work on a
 * thread of its own. Requests change the flags here and travel to the worker through post; its
 * signals come back queued and update the same flags, so these need no lock. enable loads the
 * configuration first if necessary, and the microphone start follows once the worker reports the
 * load. Keywords pass a last check against the capture state before they are sent on.
 */
#include "audio/VoiceControlManager.h"

#include "audio/VoiceMicWorker.h"

#include <QCoreApplication>
#include <QDir>

#include <memory>
#include <mutex>

namespace {

std::unique_ptr<VoiceControlManager>& sharedManager()
{
    static std::unique_ptr<VoiceControlManager> holder;
    return holder;
}

}  // namespace

VoiceControlManager& VoiceControlManager::instance()
{
    // The once_flag is not rearmed by destroyInstance, so the manager is built once per process
    // and the reference must not be used after its destruction.
    static std::once_flag once;
    std::call_once(once, [] {
        ensureSavedAudioDevicesLoaded();
        sharedManager() = std::make_unique<VoiceControlManager>(&MicrophoneCaptureService::instance());
        // Ends with the application object at the latest, while its event
        // loops can still take the worker's last calls.
        qAddPostRoutine(&VoiceControlManager::destroyInstance);
    });
    return *sharedManager();
}

void VoiceControlManager::destroyInstance()
{
    sharedManager().reset();
}

QString VoiceControlManager::defaultModelFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("models/vosk/vosk-model-small-en-us-0.15"));
}

QString VoiceControlManager::defaultLibraryPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libvosk.so"));
}

VoiceControlManager::VoiceControlManager(MicrophoneCaptureService* service, std::function<qint64()> clock,
                                         QObject* parent)
    : QObject(parent)
    , m_service(service)
    , m_clock(std::move(clock))
{
    registerVoiceMetaTypes();
    // The clock must share its time base with the chunks' timestamps, because forwardKeywordEvent
    // subtracts one from the other.
    if (!m_clock)
        m_clock = [service] { return service->nowMs(); };
    m_thread.setObjectName(QStringLiteral("VoiceRecognition"));
    // Created without a parent, as Qt does not move an object that has one to another thread.
    m_worker = new VoiceMicWorker(nullptr, service);
    m_worker->moveToThread(&m_thread);
    // The worker is deleted through its own thread as that ends, so the manager does not delete
    // it.
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &VoiceMicWorker::keywordDetected, this, &VoiceControlManager::forwardKeywordEvent);
    connect(service, &MicrophoneCaptureService::branchError, this, &VoiceControlManager::onCaptureBranchError);
    connect(service, &MicrophoneCaptureService::stateChanged, this, &VoiceControlManager::onCaptureStateChanged);
    connect(m_worker, &VoiceMicWorker::statusChanged, this, &VoiceControlManager::onWorkerStatusChanged);
    connect(m_worker, &VoiceMicWorker::errorOccurred, this, &VoiceControlManager::onWorkerErrorOccurred);
    connect(m_worker, &VoiceMicWorker::recognitionLoaded, this, &VoiceControlManager::onWorkerRecognitionLoaded);
    connect(m_worker, &VoiceMicWorker::recognitionUnloaded, this, &VoiceControlManager::onWorkerRecognitionUnloaded);
    connect(m_worker, &VoiceMicWorker::microphoneStarted, this, &VoiceControlManager::onWorkerMicrophoneStarted);
    connect(m_worker, &VoiceMicWorker::microphoneStopped, this, &VoiceControlManager::onWorkerMicrophoneStopped);
    connect(m_worker, &VoiceMicWorker::logMessage, this, &VoiceControlManager::logMessage);
    m_thread.start(QThread::InheritPriority);
}

VoiceControlManager::~VoiceControlManager()
{
    if (m_worker && m_thread.isRunning()) {
        VoiceMicWorker* worker = m_worker;
        // Blocks until the worker has let go of the microphone and the engine on its own thread,
        // while the event loop still runs. The manager must therefore not be destroyed from the
        // worker thread, which would wait for itself.
        QMetaObject::invokeMethod(
            worker,
            [worker] {
                worker->stopMicrophone();
                worker->unloadRecognition();
            },
            Qt::BlockingQueuedConnection);
    }
    m_thread.quit();
    // Destroying a QThread that is still running aborts the program, so the end is awaited before
    // m_thread goes.
    m_thread.wait();
    m_worker = nullptr;
}

void VoiceControlManager::post(std::function<void(VoiceMicWorker*)> call, Qt::ConnectionType type)
{
    VoiceMicWorker* worker = m_worker;
    if (!worker)
        return;
    // On the worker thread the call is made directly; a blocking queued call to the own thread
    // would deadlock.
    if (QThread::currentThread() == &m_thread)
        call(worker);
    else
        QMetaObject::invokeMethod(worker, [worker, call] { call(worker); }, type);
}

void VoiceControlManager::configure(const QString& modelFolder, const QString& libraryPath)
{
    setRecognitionConfig(makeVoiceRecognitionConfig(modelFolder, libraryPath));
}

void VoiceControlManager::setRecognitionConfig(const VoiceRecognitionConfig& config)
{
    // Setting an equal configuration again does not cause a reload.
    if (m_configured && m_config == config)
        return;
    m_config = config;
    m_configured = true;
    m_configDirty = true;
}

bool VoiceControlManager::enable()
{
    m_active = true;
    m_enableRequested = true;
    if (!m_loaded || m_configDirty) {
        // Remembers the start until onWorkerRecognitionLoaded. True from this function means that
        // the request was passed on, not that the microphone runs.
        m_startPending = true;
        return startRecognition();
    }
    m_lastError.clear();
    post([](VoiceMicWorker* worker) { worker->startMicrophone(); });
    return true;
}

bool VoiceControlManager::startRecognition()
{
    if (!m_configured) {
        m_lastError = tr("Voice recognition config is not configured.");
        setStatus(VoiceControlStatus::Error);
        emit errorOccurred(m_lastError);
        emit logMessage(m_lastError);
        return false;
    }
    // Amounts to: load when the configuration is dirty, or when nothing is loaded and no load is
    // running.
    if ((!m_loaded || m_configDirty) && (!m_loading || m_configDirty)) {
        m_loading = true;
        m_loaded = false;
        m_lastError.clear();
        setStatus(VoiceControlStatus::Loading);
        // The worker runs the call later on its thread, so it gets a copy and not a reference to
        // m_config.
        const VoiceRecognitionConfig config = m_config;
        post([config](VoiceMicWorker* worker) { worker->loadRecognition(config); });
    }
    return true;
}

void VoiceControlManager::setStatus(VoiceControlStatus status)
{
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged(status);
}

void VoiceControlManager::onWorkerStatusChanged(VoiceControlStatus status)
{
    setStatus(status);
}

void VoiceControlManager::onWorkerErrorOccurred(const QString& text)
{
    // The worker sends its Error status just before this signal, so the status is not set here.
    // Dropping the pending start keeps a later load from opening the microphone unasked.
    m_active = false;
    m_lastError = text;
    m_loading = false;
    m_startPending = false;
    emit errorOccurred(text);
}

void VoiceControlManager::onWorkerRecognitionLoaded()
{
    m_loading = false;
    m_loaded = true;
    m_configDirty = false;
    m_lastError.clear();
    // Completes an enable that had to wait for the load.
    if (m_startPending) {
        m_active = true;
        m_startPending = false;
        post([](VoiceMicWorker* worker) { worker->startMicrophone(); });
    }
}

void VoiceControlManager::onWorkerRecognitionUnloaded()
{
    m_loading = false;
    m_loaded = false;
    m_microphoneRunning = false;
    m_startPending = false;
}

void VoiceControlManager::onWorkerMicrophoneStarted()
{
    m_microphoneRunning = true;
    m_lastError.clear();
}

void VoiceControlManager::onWorkerMicrophoneStopped()
{
    m_microphoneRunning = false;
}

void VoiceControlManager::noteBusy(bool busy, qint64 now)
{
    // Opens a quiet period when the microphone becomes free. If that is noticed at 10000, keywords
    // are held back until 10500; further calls with busy false do not extend it.
    if (m_lastMicrophoneBusy && !busy)
        m_suppressUntilMs = now + 500;
    m_lastMicrophoneBusy = busy;
}

void VoiceControlManager::forwardKeywordEvent(const VoiceKeywordEvent& event)
{
    if (!m_service)
        return;
    const qint64 now = m_clock();
    const CaptureSnapshot snapshot = m_service->snapshot();
    const bool busy = snapshot.microphoneInUse;
    // The state signal may not have arrived yet, so the fresh snapshot is noted here too, before
    // the quiet period is tested.
    noteBusy(busy, now);
    if (busy || now < m_suppressUntilMs) {
        emit logMessage(tr("Voice keyword suppressed while the microphone is in use (recording or mic test)"));
        return;
    }
    // Drops keywords from an earlier capture generation or from audio older than half a second: at
    // 10000, a timestamp of 9600 passes and 9400 does not.
    if (m_active && event.captureGeneration == snapshot.generation && now - event.audioTimestampMs <= 500)
        emit keywordDetected(event);
}

void VoiceControlManager::onCaptureStateChanged(const CaptureSnapshot& snapshot)
{
    // Noted before the early return, so the quiet period is right even if voice control becomes
    // active just afterwards.
    noteBusy(snapshot.microphoneInUse, m_clock());
    if (!m_active || !m_loaded)
        return;
    m_microphoneRunning = snapshot.state == int(audio_capture::CaptureState::Running);
    // Comparing with m_lastError keeps repeated snapshots of the same fault from raising the error
    // again.
    if (!snapshot.errorText.isEmpty() && snapshot.errorText != m_lastError) {
        m_lastError = snapshot.errorText;
        emit errorOccurred(m_lastError);
    }
    if (m_microphoneRunning) {
        m_lastError.clear();
        setStatus(VoiceControlStatus::Listening);
    } else if (snapshot.state == int(audio_capture::CaptureState::Faulted)) {
        setStatus(VoiceControlStatus::Error);
    } else {
        setStatus(VoiceControlStatus::Ready);
    }
}

void VoiceControlManager::onCaptureBranchError(const QString& text)
{
    // With m_active off, later capture states return early in onCaptureStateChanged and do not
    // replace this error.
    m_active = false;
    m_microphoneRunning = false;
    m_lastError = text;
    setStatus(VoiceControlStatus::Error);
    emit errorOccurred(text);
}
