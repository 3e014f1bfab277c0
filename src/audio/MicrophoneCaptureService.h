#pragma once

#include "platform/AudioCapture.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The microphone capture's own state; in a namespace of its own, since the
// clinic workspace's capture store has a `CaptureState` record too.
namespace audio_capture {
enum class CaptureState : int {
    Idle = 0,
    Starting = 1,
    Running = 2,
    Lost = 3,
    Faulted = 4,
};
}  // namespace audio_capture

enum class CaptureConsumerKind : int {
    Voice = 0,
    Recording = 1,
    MicrophoneTest = 2,
};

// The shared state of the microphone as consumers and settings pages see it.
struct CaptureSnapshot
{
    QByteArray selectedMicrophoneId;
    QByteArray selectedSpeakerId;
    QByteArray activeDeviceId;
    QString activeDeviceName;
    bool activeIsDefault = false;
    bool activeIsCapture = true;
    qint32 sampleRate = 0;
    qint32 channels = 0;
    qint32 sampleFormat = 0;
    qint32 state = 0;
    QString errorText;
    QString microphoneNotice;
    QString speakerNotice;
    quint64 generation = 0;
    bool recordingActive = false;
    bool microphoneInUse = false;
    qint64 callbackAgeMs = 0;
    qint64 voiceQueuedBytes = 0;
    qint64 recordingQueuedBytes = 0;
};
Q_DECLARE_METATYPE(CaptureSnapshot)

// One 20 ms block of interleaved frames as queued on a subscription.
struct CaptureChunk
{
    quint64 generation = 0;
    quint64 sequence = 0;
    qint64 timestampMs = 0;
    qint32 sampleRate = 0;
    qint32 channels = 0;
    qint32 sampleFormat = 0;
    QByteArray data;
};

class MicrophoneCaptureService;

// A consumer's handle on the shared microphone. The consumer polls it for
// chunks on its own thread; the service fills it on its worker.
class CaptureSubscription
{
public:
    quint64 id() const { return m_id; }
    int kind() const { return m_kind; }

    // Pops the oldest chunk; false when none waits. A Voice subscription
    // records the time of the take until finishProcessing.
    bool takeChunk(CaptureChunk& chunk);
    // A Voice consumer calls this when it is done with what it took.
    void finishProcessing() { m_lastTakeMs = 0; }
    QString errorText() const;
    int errorCode() const;
    // Closed and nothing left to read.
    bool isDrained() const;
    // Whether the queue was dropped since the last call.
    bool takeOverflow();
    qint64 queuedBytes() const;
    quint64 discontinuities() const { return m_discontinuities.load(); }
    // The generation of the last chunk queued here.
    quint64 lastDeliveredGeneration() const { return m_lastGeneration.load(); }

private:
    friend class MicrophoneCaptureService;
    CaptureSubscription(quint64 id, int kind, std::function<qint64()> clock)
        : m_id(id), m_kind(kind), m_clock(std::move(clock))
    {
    }
    // Only the first failure counts.
    void fail(const QString& text, int code);

    quint64 m_id = 0;
    int m_kind = 0;
    std::function<qint64()> m_clock;
    QMetaObject::Connection m_ownerConnection;
    std::atomic_bool m_unsubscribeRequested{false};
    mutable QMutex m_mutex;
    std::deque<CaptureChunk> m_queue;
    qint64 m_queuedBytes = 0;
    bool m_closed = false;
    bool m_overflowed = false;
    QString m_errorText;
    int m_errorCode = 0;
    std::atomic<quint64> m_lastGeneration{0};
    std::atomic<quint64> m_discontinuities{0};
    std::atomic<qint64> m_lastTakeMs{0};
};

using CaptureSubscriptionPtr = std::shared_ptr<CaptureSubscription>;

// The one microphone capture of the program. A worker thread owns the
// device: it enumerates, opens and reopens the microphone and cuts what the
// device delivers into 20 ms chunks for every subscription. The device is
// open only while subscriptions exist. Every operation except subscribe and
// snapshot only posts a task to the worker.
class MicrophoneCaptureService : public QObject
{
    Q_OBJECT
public:
    // Steady milliseconds; tests move it instead of waiting.
    using SteadyClock = std::function<qint64()>;
    using MonitorFactory =
        std::function<std::unique_ptr<MicrophoneDeviceMonitor>(MicrophoneDeviceMonitor::EventCallback)>;

    explicit MicrophoneCaptureService(std::unique_ptr<MicrophoneCaptureBackend> backend, SteadyClock clock = {},
                                      MonitorFactory monitorFactory = {}, QObject* parent = nullptr);
    ~MicrophoneCaptureService() override;

    // The shared service over the native backend, created on first use.
    static MicrophoneCaptureService& instance();
    // Ends the shared service; the program's exit teardown calls it.
    static void destroyInstance();

    CaptureSubscriptionPtr subscribe(QObject* owner, CaptureConsumerKind kind, bool confirmFallback = false);
    void unsubscribe(const CaptureSubscriptionPtr& subscription);
    void closeSubscription(const CaptureSubscriptionPtr& subscription);
    QList<AudioDeviceInfo> devices(bool capture) const;
    void requestRefresh();
    void selectMicrophone(const QByteArray& deviceId);
    void selectSpeaker(const QByteArray& deviceId);
    void restoreSavedMicrophone(const QByteArray& deviceId, const QString& legacyName);
    void restoreSavedSpeaker(const QByteArray& deviceId, const QString& legacyName);
    CaptureSnapshot snapshot() const;

    qint64 nowMs() const { return m_clock(); }

public slots:
    // Fails every subscription once when a device call hangs; runs every
    // second on the thread that made the service.
    void watchNativeCalls();

signals:
    void devicesChanged();
    void stateChanged(const CaptureSnapshot& snapshot);
    void selectionFinished(bool ok, const QByteArray& deviceId, const QString& error);
    void branchError(const QString& text);
    void permissionRequested();
    // The service is being destroyed and still runs: consumers finish what
    // they hold (a recording is completed and reported) before it stops.
    void ending();

private:
    using Task = std::function<void()>;
    void post(Task task);
    void workerLoop();
    void onCaptureData(const void* frames, quint32 frameCount);
    void pumpIngress();
    void deliverChunk(CaptureSubscription& subscription, const CaptureChunk& chunk);
    void startCapture();
    void stopCapture();
    void onDeviceLost(const QString& text, int code);
    qint64 nextRetryAt(qint64 now);
    void refreshDevices();
    void classifyActiveDevice(const QList<AudioDeviceInfo>& microphones);
    void restartCapture();
    void workerSelectMicrophone(const QByteArray& deviceId);
    void workerSubscribe(const CaptureSubscriptionPtr& subscription, bool confirmFallback);
    void workerUnsubscribe(const CaptureSubscriptionPtr& subscription);
    void recomputeUsage();
    void logHealth();
    void publishState();
    void markBusy() { m_busySinceMs = std::max<qint64>(1, m_clock()); }
    void clearBusy() { m_busySinceMs = 0; }

    std::unique_ptr<MicrophoneCaptureBackend> m_backend;
    SteadyClock m_clock;
    MonitorFactory m_monitorFactory;
    std::unique_ptr<MicrophoneDeviceMonitor> m_monitor;

    // Guards tasks, snapshot, device lists and the subscription registries.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<Task> m_tasks;
    bool m_stop = false;
    CaptureSnapshot m_snapshot;
    QList<AudioDeviceInfo> m_microphones;
    QList<AudioDeviceInfo> m_speakers;
    std::map<std::pair<QObject*, int>, std::weak_ptr<CaptureSubscription>> m_byOwner;
    std::vector<std::weak_ptr<CaptureSubscription>> m_all;
    quint64 m_nextId = 1;

    // Worker state.
    std::vector<CaptureSubscriptionPtr> m_workerSubscriptions;
    std::vector<char> m_ring;
    std::atomic<quint64> m_readPos{0};
    std::atomic<quint64> m_writePos{0};
    std::atomic<qint64> m_lastCallbackMs{0};
    std::atomic_bool m_ingressOverflow{false};
    // Set at each open until the stream's first block has arrived.
    std::atomic_bool m_freshStream{false};
    // The service's clock when the stream was asked for.
    std::atomic<qint64> m_openedAtMs{0};
    // Blocks the audio callback has taken since the open, and the one that
    // did not fit the ring last.
    std::atomic<quint64> m_blocks{0};
    std::atomic<quint64> m_overflowBlock{0};
    // While a lost block awaits its verdict: since when (0: none), and the
    // block after which the source must deliver again to count as still
    // there.
    qint64 m_overflowSinceMs = 0;
    quint64 m_overflowAfterBlock = 0;
    // The largest block the open stream has delivered, in bytes.
    std::atomic<quint64> m_largestBlock{0};
    CaptureFormat m_format;
    bool m_running = false;
    quint64 m_sequence = 0;
    qint64 m_lastEnumerationMs = 0;
    bool m_enumerated = false;
    qint64 m_retryAt = 0;
    int m_attempts = 0;
    std::vector<qint64> m_failureTimes;
    std::atomic_bool m_deviceChanged{false};
    std::atomic_bool m_powerEvent{false};
    qint64 m_enumerationDueMs = 0;
    qint64 m_lastHealthMs = 0;
    bool m_healthLogged = false;
    QByteArray m_pendingId;
    QByteArray m_previousId;
    bool m_switching = false;
    QString m_pendingMicrophoneName;
    QString m_pendingSpeakerName;
    std::atomic<qint64> m_busySinceMs{0};
    qint64 m_reportedBusySinceMs = 0;
    std::atomic_bool m_refreshQueued{false};

    std::thread m_worker;
};

// Reads the saved microphone and speaker into the service and keeps later
// choices saved.
void loadSavedAudioDevices(MicrophoneCaptureService& service);
// The same for the shared service, once per process.
void ensureSavedAudioDevicesLoaded();
