/*
 * Shares one microphone stream among several consumers. A worker thread makes the backend calls,
 * and the public methods post tasks to it or read state under m_mutex. The audio callback writes
 * into a ring buffer; pumpIngress() cuts the ring into 20 ms chunks and queues a copy for each
 * subscription, from which the consumer takes them on its own thread. The worker also enumerates
 * devices, retries after failures and switches microphones. Changes are announced by signals sent
 * from the worker, except for the report of a hanging native call, which comes from a timer
 * outside it.
 */
#include "audio/MicrophoneCaptureService.h"

#include "app/AppSettings.h"
#include "platform/NativeCaptureBackend.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

// Read and write positions are byte counts that keep growing and are reduced modulo this size on
// access. At 48000 Hz stereo float (384000 bytes a second) the ring holds about 2.7 seconds.
constexpr quint64 kRingBytes = 1048576;
// Caps one subscription's queue whatever the format. Five seconds of 48000 Hz stereo float need
// 1920000 bytes and fit; 96000 Hz with 8 float channels would need 15360000 and are cut to this.
constexpr qint64 kMaxQueueBytes = 8388608;
// Both the window in which failures are counted and the wait once there were too many.
constexpr qint64 kLongRetryMs = 300000;
// How long a source that lost a block must go on delivering before the loss
// is a recording error rather than the source going away.
constexpr qint64 kOverflowVerdictMs = 1000;

// How much audio, in milliseconds, may wait for a consumer. deliverChunk() uses it twice: as a
// number of bytes and as the age of the oldest chunk.
qint64 queueLimitMs(int kind)
{
    switch (kind) {
    case int(CaptureConsumerKind::Voice): return 500;
    case int(CaptureConsumerKind::Recording): return 5000;
    default: return 100;
    }
}

// The result points into the list, so it is valid only while that list lives unchanged; for
// m_microphones that means while m_mutex is held.
const AudioDeviceInfo* findById(const QList<AudioDeviceInfo>& list, const QByteArray& id)
{
    for (const AudioDeviceInfo& info : list) {
        if (info.id == id)
            return &info;
    }
    return nullptr;
}

const AudioDeviceInfo* firstDefault(const QList<AudioDeviceInfo>& list)
{
    for (const AudioDeviceInfo& info : list) {
        if (info.isDefault)
            return &info;
    }
    return nullptr;
}

const AudioDeviceInfo* lastDefault(const QList<AudioDeviceInfo>& list)
{
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        if (it->isDefault)
            return &*it;
    }
    return nullptr;
}

std::unique_ptr<MicrophoneCaptureService>& sharedHolder()
{
    static std::unique_ptr<MicrophoneCaptureService> holder;
    return holder;
}

}  // namespace

// --- CaptureSubscription ---------------------------------------------------

bool CaptureSubscription::takeChunk(CaptureChunk& chunk)
{
    QMutexLocker lock(&m_mutex);
    if (m_queue.empty())
        return false;
    chunk = std::move(m_queue.front());
    m_queue.pop_front();
    m_queuedBytes -= chunk.data.size();
    // A voice consumer's last take is the sign of life that pumpIngress() checks. It is kept at 1
    // or more because 0 there means nothing was taken yet.
    if (m_kind == int(CaptureConsumerKind::Voice) && m_clock)
        m_lastTakeMs = std::max<qint64>(1, m_clock());
    return true;
}

QString CaptureSubscription::errorText() const
{
    QMutexLocker lock(&m_mutex);
    return m_errorText;
}

int CaptureSubscription::errorCode() const
{
    QMutexLocker lock(&m_mutex);
    return m_errorCode;
}

// Closed is not enough for the end: audio queued before the close can still be taken.
bool CaptureSubscription::isDrained() const
{
    QMutexLocker lock(&m_mutex);
    return m_closed && m_queue.empty();
}

// Reading clears the flag, so several overflows between two calls are reported as one.
bool CaptureSubscription::takeOverflow()
{
    QMutexLocker lock(&m_mutex);
    const bool overflowed = m_overflowed;
    m_overflowed = false;
    return overflowed;
}

qint64 CaptureSubscription::queuedBytes() const
{
    QMutexLocker lock(&m_mutex);
    return m_queuedBytes;
}

// The first error wins and later ones are ignored. The subscription is closed but stays in the
// worker's list until it is unsubscribed, so a failed recording still counts as the active one
// until then.
void CaptureSubscription::fail(const QString& text, int code)
{
    QMutexLocker lock(&m_mutex);
    if (!m_errorText.isEmpty())
        return;
    m_errorText = text;
    m_errorCode = code;
    m_closed = true;
    ++m_discontinuities;
    // A failed recording keeps its audio so that the recorder can write it.
    if (m_kind != int(CaptureConsumerKind::Recording)) {
        m_queue.clear();
        m_queuedBytes = 0;
    }
}

// --- MicrophoneCaptureService ---------------------------------------------

MicrophoneCaptureService::MicrophoneCaptureService(std::unique_ptr<MicrophoneCaptureBackend> backend,
                                                   SteadyClock clock, MonitorFactory monitorFactory, QObject* parent)
    : QObject(parent)
    , m_backend(std::move(backend))
    , m_clock(std::move(clock))
    , m_monitorFactory(std::move(monitorFactory))
    , m_ring(kRingBytes, 0)
{
    // Needed because stateChanged leaves the worker thread and reaches receivers on other threads
    // through queued connections, which must copy the snapshot.
    qRegisterMetaType<CaptureSnapshot>("CaptureSnapshot");
    if (!m_clock) {
        m_clock = [] {
            return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count());
        };
    }
    // This timer runs on the thread of the service object, not on the worker: the worker is the
    // one that would be stuck in a native call.
    auto* watchdog = new QTimer(this);
    watchdog->setInterval(1000);
    connect(watchdog, &QTimer::timeout, this, &MicrophoneCaptureService::watchNativeCalls);
    watchdog->start();
    // Started last, since the loop uses the backend, the clock and the ring at once.
    m_worker = std::thread([this] { workerLoop(); });
}

MicrophoneCaptureService::~MicrophoneCaptureService()
{
    // Sent while the worker still runs, so that a directly connected consumer can close its
    // subscription and drain it. After m_stop is set, queued tasks are no longer run.
    emit ending();
    {
        // Set under the mutex, so that the change cannot fall between the worker's check of the
        // condition and its wait.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

// Builds the shared service on the first call, whose thread becomes the home of its timer. The
// post routine destroys it when the Qt application object goes down; call_once does not build it
// again, so instance() must not be called after that.
MicrophoneCaptureService& MicrophoneCaptureService::instance()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sharedHolder() = std::make_unique<MicrophoneCaptureService>(
            std::make_unique<NativeCaptureBackend>(), SteadyClock{},
            [](MicrophoneDeviceMonitor::EventCallback callback) -> std::unique_ptr<MicrophoneDeviceMonitor> {
                return std::make_unique<NativeCaptureBackend::Monitor>(std::move(callback));
            });
        qAddPostRoutine(&MicrophoneCaptureService::destroyInstance);
    });
    return *sharedHolder();
}

void MicrophoneCaptureService::destroyInstance()
{
    sharedHolder().reset();
}

// Tasks run one after the other on the worker, in the order posted. That is why state touched by
// the worker alone, such as m_workerSubscriptions, needs no lock.
void MicrophoneCaptureService::post(Task task)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_all();
}

// Returns at once, before the worker has accepted the subscription; a refusal appears later as its
// error text. The same owner and kind get their present subscription back while it is usable, and
// confirmFallback then has no effect. A null owner gets a new one with each call.
CaptureSubscriptionPtr MicrophoneCaptureService::subscribe(QObject* owner, CaptureConsumerKind kind,
                                                           bool confirmFallback)
{
    const int kindValue = int(kind);
    CaptureSubscriptionPtr subscription;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (owner) {
            auto it = m_byOwner.find({owner, kindValue});
            if (it != m_byOwner.end()) {
                if (CaptureSubscriptionPtr existing = it->second.lock()) {
                    // The lock order is m_mutex first, then the subscription's own; taking them
                    // the other way round elsewhere could deadlock.
                    QMutexLocker subLock(&existing->m_mutex);
                    if (!existing->m_unsubscribeRequested && (!existing->m_closed || !existing->m_queue.empty()))
                        return existing;
                }
            }
        }
        subscription.reset(new CaptureSubscription(m_nextId++, kindValue, m_clock));
        // m_all holds weak pointers for snapshot(), the watchdog and the shutdown; entries whose
        // subscription is gone are swept here.
        m_all.erase(std::remove_if(m_all.begin(), m_all.end(), [](const auto& weak) { return weak.expired(); }),
                    m_all.end());
        m_all.push_back(subscription);
        if (owner)
            m_byOwner[{owner, kindValue}] = subscription;
    }
    if (owner) {
        // A strong pointer in the lambda would keep the subscription alive through its own
        // connection. The direct connection marks it as unsubscribed while the owner is being
        // destroyed, so a new object at the same address is not given the old subscription.
        std::weak_ptr<CaptureSubscription> weak = subscription;
        subscription->m_ownerConnection = connect(owner, &QObject::destroyed, this, [this, weak] {
            if (CaptureSubscriptionPtr alive = weak.lock())
                unsubscribe(alive);
        }, Qt::DirectConnection);
    }
    post([this, subscription, confirmFallback] { workerSubscribe(subscription, confirmFallback); });
    return subscription;
}

void MicrophoneCaptureService::unsubscribe(const CaptureSubscriptionPtr& subscription)
{
    // The exchange lets a second call, or the owner's destruction after an explicit call, pass
    // without effect. workerSubscribe() reads the same flag and skips a subscription that was
    // given up while still queued.
    if (!subscription || subscription->m_unsubscribeRequested.exchange(true))
        return;
    disconnect(subscription->m_ownerConnection);
    post([this, subscription] { workerUnsubscribe(subscription); });
}

void MicrophoneCaptureService::closeSubscription(const CaptureSubscriptionPtr& subscription)
{
    if (!subscription)
        return;
    // Posted rather than done here: the worker pumps the ring before it runs tasks, so audio
    // captured up to then is queued ahead of the close. The subscription still counts as in use
    // until unsubscribe().
    post([subscription] {
        QMutexLocker lock(&subscription->m_mutex);
        subscription->m_closed = true;
    });
}

QList<AudioDeviceInfo> MicrophoneCaptureService::devices(bool capture) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return capture ? m_microphones : m_speakers;
}

void MicrophoneCaptureService::requestRefresh()
{
    // Requests are merged while one is waiting. The flag is cleared before the enumeration, so a
    // request made during it leads to another one.
    if (m_refreshQueued.exchange(true))
        return;
    post([this] {
        m_refreshQueued = false;
        refreshDevices();
    });
}

void MicrophoneCaptureService::selectMicrophone(const QByteArray& deviceId)
{
    post([this, deviceId] { workerSelectMicrophone(deviceId); });
}

void MicrophoneCaptureService::selectSpeaker(const QByteArray& deviceId)
{
    post([this, deviceId] {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // A saved name still waiting for its device would otherwise replace this choice at a
            // later refresh.
            m_pendingSpeakerName.clear();
            m_snapshot.selectedSpeakerId = deviceId;
            m_snapshot.speakerNotice.clear();
        }
        publishState();
    });
}

void MicrophoneCaptureService::restoreSavedMicrophone(const QByteArray& deviceId, const QString& legacyName)
{
    // The id is taken over without a check against the list. A name that is not empty stays
    // pending until refreshDevices() finds exactly one microphone with it.
    post([this, deviceId, legacyName] {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_snapshot.selectedMicrophoneId = deviceId;
            m_pendingMicrophoneName = legacyName;
        }
        publishState();
        refreshDevices();
    });
}

void MicrophoneCaptureService::restoreSavedSpeaker(const QByteArray& deviceId, const QString& legacyName)
{
    post([this, deviceId, legacyName] {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_pendingSpeakerName = legacyName;
            m_snapshot.selectedSpeakerId = deviceId;
        }
        publishState();
        refreshDevices();
    });
}

// Adds live values to the published state: the age of the last callback and the bytes queued for
// voice and recordings. Strong pointers are collected under m_mutex, and the queues are read after
// it is released.
CaptureSnapshot MicrophoneCaptureService::snapshot() const
{
    CaptureSnapshot copy;
    std::vector<CaptureSubscriptionPtr> subscriptions;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        copy = m_snapshot;
        for (const auto& weak : m_all) {
            if (CaptureSubscriptionPtr alive = weak.lock())
                subscriptions.push_back(alive);
        }
    }
    const qint64 now = m_clock();
    const qint64 lastCallback = m_lastCallbackMs.load();
    copy.callbackAgeMs = lastCallback > 0 ? now - lastCallback : 0;
    for (const CaptureSubscriptionPtr& subscription : subscriptions) {
        const qint64 bytes = subscription->queuedBytes();
        if (subscription->kind() == int(CaptureConsumerKind::Voice))
            copy.voiceQueuedBytes += bytes;
        else if (subscription->kind() == int(CaptureConsumerKind::Recording))
            copy.recordingQueuedBytes += bytes;
    }
    const qint64 busySince = m_busySinceMs.load();
    // A worker stuck in a native call cannot update the state itself, so the fault is put into the
    // copy alone: with a call begun at 10000, snapshots from 13000 on show it, and it disappears
    // when the call returns.
    if (busySince > 0 && now - busySince >= 3000) {
        copy.state = int(audio_capture::CaptureState::Faulted);
        copy.errorText = tr("Native audio device operation is unresponsive");
    }
    return copy;
}

void MicrophoneCaptureService::watchNativeCalls()
{
    const qint64 busySince = m_busySinceMs.load();
    // The start time of the call identifies it, so one hanging call is reported once, however many
    // timer ticks it lasts.
    if (busySince <= 0 || m_clock() - busySince < 3000 || busySince == m_reportedBusySinceMs)
        return;
    m_reportedBusySinceMs = busySince;
    std::vector<CaptureSubscriptionPtr> subscriptions;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& weak : m_all) {
            if (CaptureSubscriptionPtr alive = weak.lock())
                subscriptions.push_back(alive);
        }
    }
    const QString text =
        tr("Native audio device operation is unresponsive; restart the application if it does not recover");
    // Each living subscription fails, whatever its kind, and stays failed even if the call returns
    // later. A recording keeps its queued audio.
    for (const CaptureSubscriptionPtr& subscription : subscriptions)
        subscription->fail(text, 3);
    emit branchError(text);
    emit stateChanged(snapshot());
}

// --- worker -----------------------------------------------------------------

void MicrophoneCaptureService::workerLoop()
{
    // The monitor is created, pumped and destroyed on this thread. Its callback just sets flags,
    // which the loop below acts on.
    if (m_backend->usesDeviceMonitor() && m_monitorFactory) {
        m_monitor = m_monitorFactory([this](bool powerEvent) {
            if (powerEvent)
                m_powerEvent = true;
            else
                m_deviceChanged = true;
        });
    }
    // Done before any task runs, so that the first subscribe or selection finds a device list to
    // check against.
    refreshDevices();
    for (;;) {
        std::vector<Task> tasks;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The audio callback does not wake the worker, so this wait of at most 10 ms is also
            // the pace at which the ring is emptied.
            m_wake.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_stop || !m_tasks.empty(); });
            if (m_stop)
                break;
            tasks.swap(m_tasks);
        }
        // Comes before the tasks, because a close, unsubscribe or microphone switch among them
        // would otherwise cut off audio already captured; stopCapture() throws away what is left
        // in the ring.
        pumpIngress();
        for (Task& task : tasks)
            task();
        if (m_monitor)
            m_monitor->pump();
        const qint64 now = m_clock();
        // A stream is not trusted to survive sleep: it is given up with code 1, so a recording
        // ends with what it has.
        if (m_powerEvent.exchange(false)) {
            if (m_running)
                onDeviceLost(tr("Microphone disconnected by system sleep/resume"), 1);
            m_enumerationDueMs = now + 500;
        }
        // Events come in bursts, and each one moves the enumeration to 500 ms after itself: events
        // at 0 and 300 lead to one refresh at 800.
        if (m_deviceChanged.exchange(false))
            m_enumerationDueMs = now + 500;
        if (m_enumerationDueMs != 0 && m_clock() >= m_enumerationDueMs) {
            m_enumerationDueMs = 0;
            refreshDevices();
        }
        const bool hasSubscriptions = !m_workerSubscriptions.empty();
        // While there are subscribers the list is also read every 2 seconds, which finds changes
        // that no monitor event announced.
        if (hasSubscriptions && m_clock() - m_lastEnumerationMs >= 2000)
            refreshDevices();
        // The one place that opens the microphone. Other code stops the stream and sets m_retryAt;
        // 0 means in the next check, often still in this pass.
        if (hasSubscriptions && !m_running && m_clock() >= m_retryAt)
            startCapture();
        if (hasSubscriptions && (!m_healthLogged || m_clock() - m_lastHealthMs >= 60000))
            logHealth();
    }
    // A last transfer before stopCapture() resets the ring, so the end of the audio still reaches
    // the queues.
    pumpIngress();
    stopCapture();
    // Every subscription ends closed, also one whose subscribe or close was
    // still queued: its consumer would otherwise wait for it forever.
    std::vector<CaptureSubscriptionPtr> open;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& weak : m_all) {
            if (CaptureSubscriptionPtr alive = weak.lock())
                open.push_back(alive);
        }
    }
    for (const CaptureSubscriptionPtr& subscription : m_workerSubscriptions)
        open.push_back(subscription);
    for (const CaptureSubscriptionPtr& subscription : open) {
        QMutexLocker lock(&subscription->m_mutex);
        subscription->m_closed = true;
    }
    m_monitor.reset();
    m_backend.reset();
}

// The writing side of the ring, called by the audio backend. It takes no lock and shares atomics
// with the worker, so a slow consumer cannot hold up the audio. Null frames mean a block of
// silence.
void MicrophoneCaptureService::onCaptureData(const void* frames, quint32 frameCount)
{
    if (frameCount == 0)
        return;
    const qint64 now = m_clock();
    // Time and block count are noted before any check, so even a dropped block proves that the
    // source still delivers; pumpIngress() relies on both.
    m_lastCallbackMs = now;
    const quint64 block = m_blocks.fetch_add(1, std::memory_order_relaxed) + 1;
    const int rate = m_format.sampleRate;
    const int channels = m_format.channels;
    const int format = m_format.sampleFormat;
    if (rate <= 0 || channels < 1 || channels > 32 || format < 1 || format > 5)
        return;
    const quint64 bytesPerFrame = quint64(sampleFormatBytes(format)) * quint64(channels);
    const quint64 second = bytesPerFrame * quint64(rate);
    // For 48000 Hz stereo float a quarter second is 96000 bytes. From 4194304 bytes a second on, a
    // quarter second would fill the ring or more, so the ring size is taken instead.
    const quint64 quarter = second < 4194304 ? second / 4 : kRingBytes;
    quint64 size = quint64(frameCount) * bytesPerFrame;
    const quint64 write = m_writePos.load(std::memory_order_relaxed);
    // The acquire pairs with the worker's release of the read position: space counts as free once
    // its bytes have been copied out.
    const quint64 read = m_readPos.load(std::memory_order_acquire);
    // A sound server may hand a new stream what its source had buffered
    // before the open; no consumer asked for that. Only that part of the
    // stream's first block goes: what the time since the open (by the
    // service's own clock) cannot hold. A source that hands over seconds
    // per block (PulseAudio with a long source latency) delivers its first
    // block seconds after the open, all of it recorded since. Up to an
    // eighth of a second is kept in any case, so a block that arrives at
    // once still starts the stream with its newest frames.
    const bool fresh = m_freshStream.exchange(false);
    if (fresh) {
        // The source's block size, as its first block shows it.
        m_largestBlock.store(std::min(size, kRingBytes), std::memory_order_relaxed);
        const qint64 sinceOpen = std::max<qint64>(0, now - m_openedAtMs.load());
        // With 48000 Hz stereo float and a first block of 192000 bytes arriving 40 ms after the
        // open, this gives 15360 bytes and the eighth 48000, so the newest 48000 are kept. A block
        // of 768000 bytes arriving after 2 seconds is kept whole.
        const quint64 recent = (quint64(sinceOpen) * quint64(rate) / 1000) * bytesPerFrame;
        // Rounded down to whole frames, since a cut inside a frame would shift the channels of all
        // that follows: for 44100 Hz mono with 2 bytes a frame, 11025 becomes 11024.
        const quint64 eighth = (quarter / 2 / bytesPerFrame) * bytesPerFrame;
        const quint64 kept = std::min(size, std::max(recent, eighth));
        if (frames)
            frames = static_cast<const char*>(frames) + (size - kept);
        size = kept;
    }
    // A quarter second is the latency the ring allows, but a sound server
    // may hand its audio over in far larger blocks (PulseAudio with a long
    // source latency delivers about two seconds per block). The ring takes
    // the stream's buffer as the audio API reports it, or the largest block
    // this stream has delivered where that is larger (the first block sets
    // it), on top of the quarter second, as far as its memory holds; a later
    // block larger than both is still a gap.
    const quint64 buffer = quint64(std::max(m_format.bufferFrames, 0)) * bytesPerFrame;
    const quint64 largest = std::max(m_largestBlock.load(std::memory_order_relaxed), buffer);
    const quint64 usable = std::min(kRingBytes, quarter + largest);
    // Stored after the limit was computed, so an oversized block is still refused itself but
    // raises the limit for the ones after it.
    if (size > largest)
        m_largestBlock.store(std::min(size, kRingBytes), std::memory_order_relaxed);
    // A block goes in whole or not at all. Its number is stored before the flag, so that the
    // worker finds it when it sees the flag.
    if (size > usable || (write - read) + size > usable) {
        m_overflowBlock.store(block, std::memory_order_relaxed);
        m_ingressOverflow = true;
        return;
    }
    const quint64 start = write % kRingBytes;
    // A block that passes the end of the ring is copied in two parts: 1000 bytes at offset 1048000
    // put 576 at the end and 424 at the front.
    const quint64 first = std::min(size, kRingBytes - start);
    if (frames) {
        const char* bytes = static_cast<const char*>(frames);
        std::memcpy(m_ring.data() + start, bytes, first);
        std::memcpy(m_ring.data(), bytes + first, size - first);
    } else {
        const char silence = format == 1 ? char(0x80) : char(0);
        std::memset(m_ring.data() + start, silence, first);
        std::memset(m_ring.data(), silence, size - first);
    }
    // The release makes the copied bytes visible to the worker before the new position that covers
    // them.
    m_writePos.store(write + size, std::memory_order_release);
}

// The reading side of the ring, run in each pass of the worker. It first settles overflow, a
// silent source and a stuck voice consumer, any of which may end the stream or a subscription, and
// then hands the audio on.
void MicrophoneCaptureService::pumpIngress()
{
    if (!m_running)
        return;
    if (m_ingressOverflow.exchange(false) && m_overflowSinceMs == 0) {
        // A block did not fit: the stream has a gap. A source that goes
        // away (a microphone unplugged, a sound server's source unloaded)
        // may hand over one outsized block on its way out; its recording
        // keeps what came before, as for any lost device. So the verdict
        // waits: the device missing from the list is the device lost, while
        // a source that is still listed and delivers again has a gap, a
        // recording error.
        m_overflowSinceMs = std::max<qint64>(1, m_clock());
        m_overflowAfterBlock = m_overflowBlock.load(std::memory_order_relaxed);
        refreshDevices();
        // refreshDevices() may have stopped the stream through classifyActiveDevice() if the
        // device is gone; the ring positions are reset then.
        if (!m_running)
            return;
    }
    const qint64 now = m_clock();
    const qint64 lastCallback = m_lastCallbackMs.load();
    // startCapture() sets the time of the last callback when it opens the device, so a stream that
    // never delivers is given up after 3 seconds too. Code 1 lets a recording keep its audio.
    if (now >= lastCallback && now - lastCallback >= 3000) {
        onDeviceLost(tr("No microphone frames for 3 seconds"), 1);
        return;
    }
    if (m_overflowSinceMs != 0) {
        // Nothing after the gap is handed on.
        m_readPos.store(m_writePos.load(std::memory_order_acquire), std::memory_order_release);
        // Two conditions, for example for an overflow in block 40 seen at 5000: block 41 has come
        // and the clock shows 6000, then code 2 follows. If no further block comes, the 3 second
        // rule above ends the stream with code 1 instead.
        if (m_blocks.load(std::memory_order_relaxed) > m_overflowAfterBlock
            && now - m_overflowSinceMs >= kOverflowVerdictMs) {
            refreshDevices();
            if (m_running)
                onDeviceLost(tr("Capture ingress overflow"), 2);
        }
        return;
    }
    // A voice consumer is judged only while audio flows, as without audio it has nothing to take.
    // After 2 seconds without a take it alone is failed; a recording goes on.
    if (now - lastCallback < 1000) {
        for (const CaptureSubscriptionPtr& subscription : m_workerSubscriptions) {
            if (subscription->kind() != int(CaptureConsumerKind::Voice))
                continue;
            const qint64 taken = subscription->m_lastTakeMs.load();
            if (taken <= 0 || now - taken < 2000 || !subscription->errorText().isEmpty())
                continue;
            const QString text =
                tr("Voice recognition is unresponsive; restart the application. Recording is unaffected.");
            subscription->fail(text, 3);
            emit branchError(text);
        }
    }
    quint64 read = m_readPos.load(std::memory_order_relaxed);
    const quint64 write = m_writePos.load(std::memory_order_acquire);
    if (read == write)
        return;
    bool publish = false;
    bool finishSwitch = false;
    QByteArray switchedId;
    quint64 generation = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The state becomes Running with the first audio, not with the open, and the retry counter
        // is reset here. A device that opens but stays silent therefore keeps moving to longer
        // waits.
        if (m_snapshot.state != int(audio_capture::CaptureState::Running)) {
            m_attempts = 0;
            m_snapshot.state = int(audio_capture::CaptureState::Running);
            m_snapshot.errorText.clear();
            publish = true;
        }
        // A switch succeeds at the same moment: the pending id becomes the selected one when the
        // new device has delivered.
        if (m_switching) {
            m_switching = false;
            m_snapshot.selectedMicrophoneId = m_pendingId;
            switchedId = m_pendingId;
            finishSwitch = true;
            publish = true;
        }
        generation = m_snapshot.generation;
    }
    // Signals go out after m_mutex is released: a directly connected slot may call snapshot(),
    // which locks it again.
    if (publish)
        publishState();
    if (finishSwitch)
        emit selectionFinished(true, switchedId, QString());

    const int rate = m_format.sampleRate;
    const quint64 bytesPerFrame = quint64(sampleFormatBytes(m_format.sampleFormat)) * quint64(m_format.channels);
    if (bytesPerFrame == 0 || rate <= 0)
        return;
    // A chunk is 20 ms: 48000 Hz gives 960 frames, 7680 bytes in stereo float. The last chunk of a
    // pass may be shorter.
    const quint64 chunkBytes = bytesPerFrame * quint64(rate / 50);
    while (read < write) {
        const quint64 size = std::min<quint64>(chunkBytes, write - read);
        CaptureChunk chunk;
        chunk.sequence = ++m_sequence;
        chunk.generation = generation;
        // The time of the chunk's first frame, counted back from the last callback. With 19200
        // unread bytes at 48000 Hz stereo float (50 ms), the three chunks lie 50, 30 and 10 ms
        // before it.
        chunk.timestampMs = lastCallback - qint64(((write - read) / bytesPerFrame) * 1000 / quint64(rate));
        chunk.sampleRate = rate;
        chunk.channels = m_format.channels;
        chunk.sampleFormat = m_format.sampleFormat;
        chunk.data.resize(qsizetype(size));
        const quint64 start = read % kRingBytes;
        const quint64 first = std::min(size, kRingBytes - start);
        std::memcpy(chunk.data.data(), m_ring.data() + start, first);
        std::memcpy(chunk.data.data() + first, m_ring.data(), size - first);
        for (const CaptureSubscriptionPtr& subscription : m_workerSubscriptions)
            deliverChunk(*subscription, chunk);
        read += size;
        // Released after each chunk, so the callback regains space while the rest is still being
        // handed out.
        m_readPos.store(read, std::memory_order_release);
    }
}

// Appends a chunk to one queue or deals with a consumer that is too slow. A closed subscription
// gets nothing more.
void MicrophoneCaptureService::deliverChunk(CaptureSubscription& subscription, const CaptureChunk& chunk)
{
    QMutexLocker lock(&subscription.m_mutex);
    if (subscription.m_closed)
        return;
    const qint64 limitMs = queueLimitMs(subscription.m_kind);
    const qint64 bytesPerFrame = qint64(sampleFormatBytes(chunk.sampleFormat)) * chunk.channels;
    // For 48000 Hz stereo float the limit is 1920000 bytes for a recording, 192000 for voice and
    // 38400 for other kinds.
    const qint64 limitBytes = std::min<qint64>(kMaxQueueBytes, limitMs * bytesPerFrame * chunk.sampleRate / 1000);
    bool discontinuity = false;
    // Compared with the oldest queued chunk, so an empty queue accepts a new generation without
    // complaint. A consumer that must not mix streams has to compare generations itself, as the
    // recorder does.
    if (!subscription.m_queue.empty()) {
        const CaptureChunk& oldest = subscription.m_queue.front();
        discontinuity = oldest.generation != chunk.generation || chunk.timestampMs - oldest.timestampMs > limitMs;
    }
    if (subscription.m_queuedBytes + chunk.data.size() > limitBytes || discontinuity) {
        // A recording must not have a hidden gap, so it is closed with an error and keeps what is
        // queued. Other consumers want current audio: their backlog is dropped, the overflow flag
        // is set and the queue starts again with this chunk.
        if (subscription.m_kind == int(CaptureConsumerKind::Recording)) {
            if (subscription.m_errorText.isEmpty()) {
                subscription.m_errorText = tr("Recording queue overflow or capture discontinuity");
                subscription.m_errorCode = 2;
                ++subscription.m_discontinuities;
            }
            subscription.m_closed = true;
            return;
        }
        subscription.m_queue.clear();
        subscription.m_queuedBytes = 0;
        subscription.m_overflowed = true;
        ++subscription.m_discontinuities;
    }
    subscription.m_lastGeneration = chunk.generation;
    subscription.m_queue.push_back(chunk);
    subscription.m_queuedBytes += chunk.data.size();
}

// Chooses the device and opens it. The stream counts as running after a successful open, but the
// published state stays Starting until pumpIngress() sees audio.
void MicrophoneCaptureService::startCapture()
{
    QList<AudioDeviceInfo> microphones;
    QByteArray wanted;
    QString notice;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        microphones = m_microphones;
        wanted = m_switching ? m_pendingId : m_snapshot.selectedMicrophoneId;
        // Keeps the notice about an unresolved saved name, which would otherwise be cleared with
        // the new state below.
        if (!m_pendingMicrophoneName.isEmpty())
            notice = m_snapshot.microphoneNotice;
    }
    const AudioDeviceInfo* found = wanted.isEmpty() ? firstDefault(microphones) : findById(microphones, wanted);
    if (!wanted.isEmpty() && !found) {
        // A switch must not end on another device than the one asked for, so it fails and
        // onDeviceLost() restores the previous choice. Outside a switch the default device steps
        // in, while the selection itself stays stored for the device's return.
        if (m_switching) {
            onDeviceLost(tr("Selected microphone is unavailable"), 0);
            return;
        }
        found = lastDefault(microphones);
        notice = tr("Selected microphone is unavailable; using system default");
    }
    if (!found) {
        onDeviceLost(tr("No microphone available"), 0);
        return;
    }
    const AudioDeviceInfo device = *found;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_snapshot.state = int(audio_capture::CaptureState::Starting);
        // The number rises at each start and each loss, so chunks of two streams do not carry the
        // same one.
        ++m_snapshot.generation;
        m_snapshot.errorText.clear();
        m_snapshot.microphoneNotice = notice;
    }
    publishState();
    // These values are set before the open, because the callback may already run before open()
    // returns.
    m_lastCallbackMs = m_clock();
    m_openedAtMs = m_clock();
    m_freshStream = true;
    m_largestBlock = 0;
    m_blocks = 0;
    QString error;
    // Marks the time of the native call for watchNativeCalls() and snapshot(); without the
    // matching clearBusy() the service would look stuck after 3 seconds.
    markBusy();
    const bool opened = m_backend->open(device.id, m_format,
                                        [this](const void* frames, quint32 count) { onCaptureData(frames, count); },
                                        error);
    clearBusy();
    if (!opened) {
        onDeviceLost(error.isEmpty() ? tr("Microphone start failed") : error, 0);
        return;
    }
    m_running = true;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_snapshot.activeDeviceId = device.id;
        m_snapshot.activeDeviceName = device.name;
        m_snapshot.activeIsDefault = device.isDefault;
        m_snapshot.activeIsCapture = device.isCapture;
        m_snapshot.sampleRate = m_format.sampleRate;
        m_snapshot.channels = m_format.channels;
        m_snapshot.sampleFormat = m_format.sampleFormat;
    }
    publishState();
}

void MicrophoneCaptureService::stopCapture()
{
    markBusy();
    // The device is closed before the positions are reset, since the callback writes them too. A
    // failed open leaves m_running false, and then there is nothing to close.
    if (m_running)
        m_backend->close();
    m_running = false;
    m_readPos = 0;
    m_writePos = 0;
    m_lastCallbackMs = 0;
    m_ingressOverflow = false;
    m_overflowSinceMs = 0;
    clearBusy();
}

// Waits 1, 2 and 5 seconds after the first three failures, then 5 minutes: failures at 0, 1000,
// 3000 and 8000 put the next try at 308000. A fourth failure within 5 minutes also gets the long
// wait when audio in between has reset m_attempts, so a device that keeps dropping out is not
// reopened every second.
qint64 MicrophoneCaptureService::nextRetryAt(qint64 now)
{
    m_failureTimes.erase(std::remove_if(m_failureTimes.begin(), m_failureTimes.end(),
                                        [now](qint64 time) { return now - time > kLongRetryMs; }),
                         m_failureTimes.end());
    m_failureTimes.push_back(now);
    const int attempt = m_attempts++;
    if (attempt >= 3 || m_failureTimes.size() > 3)
        return now + kLongRetryMs;
    static const qint64 delays[] = {1000, 2000, 5000};
    return now + delays[attempt];
}

// The common end for a stream that broke or could not be opened. Recordings fail with the text and
// code; the other consumers stay subscribed and get audio again after the next successful start.
void MicrophoneCaptureService::onDeviceLost(const QString& text, int code)
{
    stopCapture();
    for (const CaptureSubscriptionPtr& subscription : m_workerSubscriptions) {
        if (subscription->kind() == int(CaptureConsumerKind::Recording))
            subscription->fail(text, code);
    }
    const qint64 now = m_clock();
    m_retryAt = nextRetryAt(now);
    bool switchFailed = false;
    QByteArray pendingId;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Faulted stands for the 5 minute wait, Lost for a retry within seconds.
        m_snapshot.state = int(m_retryAt - now >= kLongRetryMs ? audio_capture::CaptureState::Faulted : audio_capture::CaptureState::Lost);
        m_snapshot.errorText = text;
        ++m_snapshot.generation;
    }
    publishState();
    qWarning().noquote() << "Microphone/lost" << text << "retryAt" << m_retryAt;
    // A loss during a switch is its failure: the earlier selection comes back, so the next try
    // opens that device, and selectionFinished names the one that was refused.
    if (m_switching) {
        m_switching = false;
        pendingId = m_pendingId;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_snapshot.selectedMicrophoneId = m_previousId;
        }
        switchFailed = true;
    }
    if (switchFailed) {
        publishState();
        emit selectionFinished(false, pendingId, text);
    }
}

// Reads both device lists and draws the conclusions: saved names are resolved, a returned
// microphone is tried at once and the running stream is checked against the list. It may stop the
// stream, so callers must look at m_running afterwards.
void MicrophoneCaptureService::refreshDevices()
{
    // The lists are read without m_mutex, so a slow native call does not block devices() or
    // snapshot() on other threads.
    markBusy();
    const QList<AudioDeviceInfo> microphones = m_backend->listDevices(true);
    const QList<AudioDeviceInfo> speakers = m_backend->listDevices(false);
    clearBusy();
    QList<AudioDeviceInfo> previous;
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        previous = m_microphones;
        changed = microphones != m_microphones || speakers != m_speakers;
        m_microphones = microphones;
        m_speakers = speakers;
    }
    m_lastEnumerationMs = m_clock();

    if (!m_pendingMicrophoneName.isEmpty()) {
        const AudioDeviceInfo* match = nullptr;
        int matches = 0;
        for (const AudioDeviceInfo& info : microphones) {
            if (info.name == m_pendingMicrophoneName) {
                match = &info;
                ++matches;
            }
        }
        // Two devices of the same name cannot be told apart, so exactly one match is needed.
        // Announcing it as a finished selection lets loadSavedAudioDevices() store the id.
        // Otherwise the name stays pending and is tried again at the next refresh.
        if (matches == 1) {
            const QByteArray id = match->id;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_snapshot.selectedMicrophoneId = id;
                m_snapshot.microphoneNotice.clear();
            }
            publishState();
            emit selectionFinished(true, id, QString());
            m_pendingMicrophoneName.clear();
        } else {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_snapshot.microphoneNotice = tr("Saved microphone name is missing or ambiguous; reselect the device");
            }
            publishState();
        }
    }
    if (changed)
        emit devicesChanged();
    if (!m_pendingSpeakerName.isEmpty()) {
        const AudioDeviceInfo* match = nullptr;
        int matches = 0;
        for (const AudioDeviceInfo& info : speakers) {
            if (info.name == m_pendingSpeakerName) {
                match = &info;
                ++matches;
            }
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // A speaker sends no selectionFinished; its resolved id travels in the state published
            // below and is stored from there.
            if (matches == 1) {
                m_snapshot.selectedSpeakerId = match->id;
                m_snapshot.speakerNotice.clear();
                m_pendingSpeakerName.clear();
            } else {
                m_snapshot.speakerNotice = tr("Saved speaker name is missing or ambiguous; reselect the device");
            }
        }
        publishState();
    }

    QByteArray wanted;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        wanted = m_snapshot.selectedMicrophoneId;
    }
    if (wanted.isEmpty()) {
        if (const AudioDeviceInfo* fallback = lastDefault(microphones))
            wanted = fallback->id;
    }
    // The wanted microphone was not in the last list and is in this one: the waiting time is
    // dropped, so that it opens now and not up to 5 minutes later.
    if (!wanted.isEmpty() && !findById(previous, wanted) && findById(microphones, wanted) && !m_running) {
        m_attempts = 0;
        m_retryAt = 0;
    }
    if (m_running)
        classifyActiveDevice(microphones);
}

void MicrophoneCaptureService::classifyActiveDevice(const QList<AudioDeviceInfo>& microphones)
{
    QByteArray active;
    QByteArray selected;
    bool recording = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        active = m_snapshot.activeDeviceId;
        selected = m_snapshot.selectedMicrophoneId;
        recording = m_snapshot.recordingActive;
    }
    // The device is still there. A recording stays on it; otherwise the stream moves to the
    // selected microphone once that is listed again, or to the current default if none is
    // selected. A selected device that is still missing changes nothing.
    if (findById(microphones, active)) {
        if (recording)
            return;
        const AudioDeviceInfo* preferred = selected.isEmpty() ? lastDefault(microphones) : findById(microphones, selected);
        if (preferred && preferred->id != active)
            restartCapture();
        return;
    }
    // A recording cannot go on with another device and ends with code 1. Without one, the stream
    // restarts on whatever startCapture() finds, and no consumer sees an error.
    if (recording)
        onDeviceLost(tr("Microphone disconnected"), 1);
    else
        restartCapture();
}

// Just stops the stream and clears the wait; workerLoop() opens it again if there are subscribers.
void MicrophoneCaptureService::restartCapture()
{
    stopCapture();
    m_retryAt = 0;
}

// Each call is answered by a selectionFinished: at once for a refusal or when nobody listens,
// otherwise when the new device delivers or fails. An empty id selects the system default.
void MicrophoneCaptureService::workerSelectMicrophone(const QByteArray& deviceId)
{
    bool locked = false;
    bool listed = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        locked = m_snapshot.recordingActive || m_switching;
        listed = deviceId.isEmpty() || findById(m_microphones, deviceId);
    }
    if (locked) {
        emit selectionFinished(false, deviceId, tr("Microphone selection is locked during recording or switching"));
        return;
    }
    if (!listed) {
        emit selectionFinished(false, deviceId, tr("Microphone is unavailable"));
        return;
    }
    m_pendingMicrophoneName.clear();
    // Without subscribers the microphone is not opened to try it; the choice is stored and used at
    // the next start.
    if (m_workerSubscriptions.empty()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_snapshot.selectedMicrophoneId = deviceId;
            m_snapshot.microphoneNotice.clear();
        }
        publishState();
        emit selectionFinished(true, deviceId, QString());
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Kept for onDeviceLost(), which puts it back if the new device fails. Until the first
        // audio arrives the snapshot still shows this old selection.
        m_previousId = m_snapshot.selectedMicrophoneId;
    }
    m_pendingId = deviceId;
    m_switching = true;
    stopCapture();
    // Past failures belonged to the other device, so the new one starts without a wait and with a
    // full set of short retries.
    m_retryAt = 0;
    m_attempts = 0;
    m_failureTimes.clear();
}

// Puts the subscription into the list that receives audio; the loop opens the device afterwards if
// it is not running. Refused subscriptions never enter the list, so they neither hold the
// microphone nor block a later recording.
void MicrophoneCaptureService::workerSubscribe(const CaptureSubscriptionPtr& subscription, bool confirmFallback)
{
    if (subscription->m_unsubscribeRequested)
        return;
    const bool recording = subscription->kind() == int(CaptureConsumerKind::Recording);
    if (recording) {
        bool busy = false;
        bool unresolved = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            busy = m_snapshot.recordingActive;
            const QByteArray& selected = m_snapshot.selectedMicrophoneId;
            // An unlisted id or an unresolved name would make the recording use the default
            // microphone; that needs the caller's consent through confirmFallback.
            unresolved = (!selected.isEmpty() && !findById(m_microphones, selected))
                || !m_pendingMicrophoneName.isEmpty();
        }
        if (busy) {
            subscription->fail(tr("Another recording is active"), 0);
            return;
        }
        if (!confirmFallback && unresolved) {
            subscription->fail(
                tr("Saved microphone is unavailable or ambiguous; reselect it or confirm the active fallback"), 0);
            return;
        }
    }
    m_workerSubscriptions.push_back(subscription);
    // Voice does not count towards the usage shown to the user, so nothing can have changed for
    // it.
    if (subscription->kind() != int(CaptureConsumerKind::Voice))
        recomputeUsage();
    qInfo().noquote() << "Microphone/subscribe" << subscription->id() << subscription->kind();
}

// Derived anew from the list each time, so the flags cannot drift from it. Membership counts, not
// whether a subscription is closed: the microphone stays locked for selection until the recorder
// unsubscribes.
void MicrophoneCaptureService::recomputeUsage()
{
    bool recording = false;
    bool inUse = false;
    for (const CaptureSubscriptionPtr& subscription : m_workerSubscriptions) {
        if (subscription->kind() == int(CaptureConsumerKind::Recording)) {
            recording = true;
            inUse = true;
        } else if (subscription->kind() != int(CaptureConsumerKind::Voice)) {
            inUse = true;
        }
    }
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        changed = m_snapshot.recordingActive != recording || m_snapshot.microphoneInUse != inUse;
        m_snapshot.recordingActive = recording;
        m_snapshot.microphoneInUse = inUse;
    }
    if (changed)
        publishState();
}

void MicrophoneCaptureService::workerUnsubscribe(const CaptureSubscriptionPtr& subscription)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_byOwner.begin(); it != m_byOwner.end();) {
            CaptureSubscriptionPtr alive = it->second.lock();
            // Expired entries are removed along the way, so the map does not collect owners that
            // are gone.
            if (!alive || alive == subscription)
                it = m_byOwner.erase(it);
            else
                ++it;
        }
    }
    auto it = std::find(m_workerSubscriptions.begin(), m_workerSubscriptions.end(), subscription);
    // A refused subscription was never in the list; there is no usage to recompute and no stream
    // to stop for it.
    if (it == m_workerSubscriptions.end())
        return;
    m_workerSubscriptions.erase(it);
    {
        QMutexLocker lock(&subscription->m_mutex);
        subscription->m_closed = true;
    }
    recomputeUsage();
    // The last consumer is gone, so the device is closed and no active device is shown. The
    // selection stays as it was.
    if (m_workerSubscriptions.empty()) {
        stopCapture();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_snapshot.state = int(audio_capture::CaptureState::Idle);
            m_snapshot.activeDeviceId.clear();
            m_snapshot.activeDeviceName.clear();
            m_snapshot.activeIsDefault = false;
            m_snapshot.activeIsCapture = true;
        }
        publishState();
    }
    qInfo().noquote() << "Microphone/unsubscribe" << subscription->id();
}

void MicrophoneCaptureService::logHealth()
{
    m_healthLogged = true;
    m_lastHealthMs = m_clock();
    quint64 generation = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        generation = m_snapshot.generation;
    }
    const qint64 lastCallback = m_lastCallbackMs.load();
    qInfo().noquote() << "Microphone/health generation" << generation << "callbackAgeMs"
                      << (lastCallback > 0 ? m_lastHealthMs - lastCallback : 0) << "ingressBytes"
                      << (m_writePos.load() - m_readPos.load());
    for (const CaptureSubscriptionPtr& subscription : m_workerSubscriptions) {
        qInfo().noquote() << "Microphone/consumer" << subscription->id() << subscription->kind() << "queuedBytes"
                          << subscription->queuedBytes() << "epoch" << subscription->discontinuities();
    }
}

// Copies under the lock and emits without it, so that slots may call back into the service. The
// copy lacks the queue sizes and callback age that snapshot() adds.
void MicrophoneCaptureService::publishState()
{
    CaptureSnapshot copy;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        copy = m_snapshot;
    }
    emit stateChanged(copy);
}

// --- saved choices -------------------------------------------------------

void loadSavedAudioDevices(MicrophoneCaptureService& service)
{
    AppSettings& settings = AppSettings::instance();
    const QVariant microphoneId = settings.value(QStringLiteral("user_microphone_device_id"));
    QString microphoneName;
    // The older key with a device name is read only if no id was ever stored. A stored empty id is
    // a choice too, the system default, and does not fall back to the name.
    if (!microphoneId.isValid())
        microphoneName = settings.value(QStringLiteral("user_micphone_device")).toString();
    service.restoreSavedMicrophone(microphoneId.toString().toUtf8(), microphoneName);
    const QVariant speakerId = settings.value(QStringLiteral("user_speaker_device_id"));
    QString speakerName;
    if (!speakerId.isValid())
        speakerName = settings.value(QStringLiteral("user_speaker_device")).toString();
    service.restoreSavedSpeaker(speakerId.toString().toUtf8(), speakerName);

    // With the service as context object, signals from the worker are queued to the service's own
    // thread, so the settings are not written from the worker.
    QObject::connect(&service, &MicrophoneCaptureService::selectionFinished, &service,
                     [](bool ok, const QByteArray& deviceId, const QString&) {
                         if (ok)
                             AppSettings::instance().setValue(QStringLiteral("user_microphone_device_id"),
                                                              QString::fromUtf8(deviceId));
                     });
    // stateChanged comes for many reasons, so the last stored id is remembered and the settings
    // are written when it differs. It is shared because the lambda's own captures are constant.
    auto lastStored = std::make_shared<QByteArray>(speakerId.toString().toUtf8());
    QObject::connect(&service, &MicrophoneCaptureService::stateChanged, &service,
                     [lastStored](const CaptureSnapshot& snapshot) {
                         // An id with a notice belongs to a saved name that is not resolved, and
                         // an empty one holds no choice worth keeping; neither replaces the stored
                         // value.
                         if (snapshot.selectedSpeakerId.isEmpty() || !snapshot.speakerNotice.isEmpty()
                             || snapshot.selectedSpeakerId == *lastStored)
                             return;
                         *lastStored = snapshot.selectedSpeakerId;
                         AppSettings::instance().setValue(QStringLiteral("user_speaker_device_id"),
                                                          QString::fromUtf8(snapshot.selectedSpeakerId));
                     });
}

// Several objects may ask for this; a second run would restore old choices over newer ones and
// connect the storing slots twice.
void ensureSavedAudioDevicesLoaded()
{
    static std::once_flag once;
    std::call_once(once, [] { loadSavedAudioDevices(MicrophoneCaptureService::instance()); });
}
