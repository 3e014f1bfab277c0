/*
 * Stands between the settings widgets and the capture service: it passes on device lists and
 * selections, and runs the microphone and speaker tests. The microphone test subscribes to the
 * service, and a 50 ms timer turns the newest audio into 64 levels and a peak. The speaker test
 * lets a QAudioSink pull decoded sound from SpeakerTestSource, which reports its end through a
 * shared flag polled by the two-second housekeeping timer. Hiding the parent or destroying the
 * manager stops both tests.
 */
#include "audio/CommonAudioManager.h"

#include "app/AppSettings.h"
#include "platform/NativeCaptureBackend.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QIODevice>
#include <QWidget>

#include <mpg123.h>

#include <cmath>
#include <cstring>
#include <mutex>

namespace {

// The length matches the 64 buckets filled in onMeterTick; stopMicrophoneTest sends the same list
// to flatten the display.
QList<qreal> zeroLevels()
{
    return QList<qreal>(64, 0.0);
}

}  // namespace

// The decoded test sound as the playback device pulls it: 32-bit float,
// two channels, 48000 Hz. When the sound runs out the rest of a request is
// silence and the finished flag is set; the sound plays once.
class SpeakerTestSource : public QIODevice
{
public:
    // The flag is shared with the manager and atomic, so it can be set from whichever thread pulls
    // the audio and outlives this object.
    explicit SpeakerTestSource(std::shared_ptr<std::atomic_bool> finished)
        : m_finished(std::move(finished))
    {
    }
    ~SpeakerTestSource() override { closeDecoder(); }

    bool openFile(const QString& path)
    {
        static std::once_flag once;
        static int initResult = MPG123_ERR;
        // The library is initialised once per process. The static result makes later calls fail as
        // well if that one attempt failed.
        std::call_once(once, [] { initResult = mpg123_init(); });
        if (initResult != MPG123_OK || !QFile::exists(path))
            return false;
        int err = MPG123_OK;
        m_handle = mpg123_new(nullptr, &err);
        if (!m_handle)
            return false;
        mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
        // Clears the accepted formats so that the one set next is the sole choice. In the reverse
        // order the clearing would wipe it out.
        mpg123_format_none(m_handle);
        if (mpg123_format(m_handle, 48000, MPG123_STEREO, MPG123_ENC_FLOAT_32) != MPG123_OK
            || mpg123_open(m_handle, QFile::encodeName(path).constData()) != MPG123_OK) {
            closeDecoder();
            return false;
        }
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        // Confirms the format really in use, because readData counts in 8-byte frames and the sink
        // is set to the same rate and layout.
        if (mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK || rate != 48000
            || channels != MPG123_STEREO || encoding != MPG123_ENC_FLOAT_32) {
            closeDecoder();
            return false;
        }
        return QIODevice::open(QIODevice::ReadOnly);
    }

    void closeDecoder()
    {
        // The null check and reset allow repeated calls: stopSpeakerTest closes the decoder and
        // the destructor then does so again.
        if (m_handle) {
            mpg123_close(m_handle);
            mpg123_delete(m_handle);
            m_handle = nullptr;
        }
    }

    bool isSequential() const override { return true; }
    // Reports 38400 bytes, which is 4800 frames or 0.1 seconds, on top of the base count. Silence
    // follows the sound, so there is something to read even after the end.
    qint64 bytesAvailable() const override { return 8 * 4800 + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 frameBytes = 8;
        // Rounds down to whole frames of two 4-byte samples, so a request for 100 bytes delivers
        // 96 and the channels can't slip.
        const qint64 wanted = (maxSize / frameBytes) * frameBytes;
        qint64 got = 0;
        while (m_handle && !m_ended && got < wanted) {
            size_t done = 0;
            const int result = mpg123_read(m_handle, reinterpret_cast<unsigned char*>(data + got),
                                           size_t(wanted - got), &done);
            got += qint64(done);
            // A format notice may come with no bytes and must not end the sound. Any other empty
            // read does, which also keeps this loop from spinning forever.
            if (result == MPG123_DONE || (result != MPG123_OK && result != MPG123_NEW_FORMAT) ||
                (done == 0 && result != MPG123_NEW_FORMAT))
                m_ended = true;
        }
        // Zero bytes are 0.0 as float, thus silence. If the sound ends exactly on a request's
        // boundary, the next request raises the flag.
        if (got < wanted) {
            std::memset(data + got, 0, size_t(wanted - got));
            *m_finished = true;
        }
        return wanted;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::shared_ptr<std::atomic_bool> m_finished;
    mpg123_handle* m_handle = nullptr;
    bool m_ended = false;
};

// Without a given service it uses the shared instance and loads the saved devices first; a service
// passed in is used as it is. Housekeeping starts right away, while the meter waits for
// startMicrophoneTest.
CommonAudioManager::CommonAudioManager(QObject* parent, MicrophoneCaptureService* service)
    : QObject(parent)
    , m_service(service)
{
    if (!m_service) {
        m_service = &MicrophoneCaptureService::instance();
        ensureSavedAudioDevicesLoaded();
    }
    if (parent)
        parent->installEventFilter(this);
    connect(m_service, &MicrophoneCaptureService::devicesChanged, this, &CommonAudioManager::settingsChanged);
    connect(m_service, &MicrophoneCaptureService::stateChanged, this, &CommonAudioManager::onStateChanged);
    connect(m_service, &MicrophoneCaptureService::selectionFinished, this,
            &CommonAudioManager::onSelectionFinished);
    m_meter.setInterval(50);
    connect(&m_meter, &QTimer::timeout, this, &CommonAudioManager::onMeterTick);
    m_housekeeping.setInterval(2000);
    connect(&m_housekeeping, &QTimer::timeout, this, &CommonAudioManager::onHousekeepingTick);
    m_housekeeping.start();
    m_service->requestRefresh();
}

CommonAudioManager::~CommonAudioManager()
{
    stopMicrophoneTest();
    stopSpeakerTest();
}

QList<AudioDeviceInfo> CommonAudioManager::microphones() const
{
    return m_service ? m_service->devices(true) : QList<AudioDeviceInfo>{};
}

QList<AudioDeviceInfo> CommonAudioManager::speakers() const
{
    return m_service ? m_service->devices(false) : QList<AudioDeviceInfo>{};
}

void CommonAudioManager::selectMicrophone(const QByteArray& deviceId)
{
    if (m_service)
        m_service->selectMicrophone(deviceId);
}

// Checks the id against the current list, except for the empty one, which means the system
// default. A playing test is stopped and resumed on the new device from onStateChanged.
void CommonAudioManager::selectSpeaker(const QByteArray& deviceId)
{
    if (!deviceId.isEmpty()) {
        bool listed = false;
        for (const AudioDeviceInfo& info : speakers())
            listed = listed || info.id == deviceId;
        if (!listed) {
            emit error(tr("Speaker is unavailable"));
            return;
        }
    }
    // Must be read before stopSpeakerTest, after which the test no longer counts as playing.
    m_restartPending = isSpeakerTestPlaying();
    m_restartSpeakerId = deviceId;
    stopSpeakerTest();
    if (m_service)
        m_service->selectSpeaker(deviceId);
    AppSettings::instance().setValue(QStringLiteral("user_speaker_device_id"), QString::fromUtf8(deviceId));
}

CaptureSnapshot CommonAudioManager::snapshot() const
{
    return m_service ? m_service->snapshot() : CaptureSnapshot{};
}

bool CommonAudioManager::startMicrophoneTest()
{
    if (m_testSubscription)
        return true;
    if (!m_service)
        return false;
    // The started signal isn't sent here but from onMeterTick, once audio has actually arrived.
    m_testSubscription = m_service->subscribe(this, CaptureConsumerKind::MicrophoneTest, false);
    m_meter.start();
    return true;
}

void CommonAudioManager::stopMicrophoneTest()
{
    if (!m_testSubscription)
        return;
    if (m_service)
        m_service->unsubscribe(m_testSubscription);
    m_testSubscription.reset();
    m_meter.stop();
    m_converter.reset();
    // Zero marks that no audio has been seen, so the next test announces its start again.
    m_lastGeneration = 0;
    emit audioDataUpdated(zeroLevels());
    emit audioVolumeLevelChanged(0.0);
    emit microphoneTestStopped();
}

void CommonAudioManager::onMeterTick()
{
    if (!m_testSubscription)
        return;
    const QString failure = m_testSubscription->errorText();
    if (!failure.isEmpty()) {
        // Stopping first means that handlers of error already find the test ended. The text was
        // copied beforehand because stopping drops the subscription.
        stopMicrophoneTest();
        emit error(failure);
        return;
    }
    CaptureChunk chunk;
    CaptureChunk newest;
    bool any = false;
    // Empties the queue and keeps the newest chunk alone, so the display shows the present level
    // and doesn't lag behind.
    while (m_testSubscription->takeChunk(chunk)) {
        newest = std::move(chunk);
        any = true;
    }
    if (!any || newest.data.isEmpty())
        return;
    // A new generation may bring another format, so the converter starts afresh. The start is
    // announced for the first generation of a test, not for later ones.
    if (newest.generation != m_lastGeneration) {
        if (m_lastGeneration == 0)
            emit microphoneTestStarted();
        m_lastGeneration = newest.generation;
        m_converter.reset();
    }
    if (!m_converter.configure({newest.sampleRate, newest.channels, newest.sampleFormat},
                               {newest.sampleRate, 1, int(SampleFormat::F32)}))
        return;
    QByteArray mono;
    try {
        mono = m_converter.convert(newest.data);
    } catch (const std::exception&) {
        return;
    }
    const qsizetype n = mono.size() / 4;
    QList<qreal> levels = zeroLevels();
    double peak = 0.0;
    for (qsizetype i = 0; i < n; ++i) {
        float x;
        std::memcpy(&x, mono.constData() + i * 4, 4);
        const double v = std::isfinite(x) ? std::min(1.0, std::fabs(double(x))) : 0.0;
        peak = std::max(peak, v);
        // Spreads n samples over 64 buckets, each keeping its loudest value: with n = 480, sample
        // 240 falls into bucket 32 and sample 479 into 63. With n = 0 the loop is skipped, so
        // there is no division by zero.
        const qsizetype bucket = std::min<qsizetype>(63, i * 64 / n);
        levels[bucket] = std::max(levels[bucket], v);
    }
    emit audioDataUpdated(levels);
    emit audioVolumeLevelChanged(peak);
}

void CommonAudioManager::onHousekeepingTick()
{
    QObject* owner = parent();
    // Device refreshes pause while the owner is hidden. Without an owner they go on.
    if (m_service && (!owner || owner->property("visible").toBool()))
        m_service->requestRefresh();
    // Reading and clearing the flag in one step handles each end once. The sink is thus torn down
    // from the timer, up to two seconds after the sound ends, and not from inside readData.
    if (m_finished->exchange(false))
        stopSpeakerTest();
}

// Stops any running test, then checks the speaker notice, the device and the sound file in turn.
// Each failure emits an error and returns false.
bool CommonAudioManager::startSpeakerTest()
{
    stopSpeakerTest();
    const CaptureSnapshot state = snapshot();
    if (!state.speakerNotice.isEmpty()) {
        emit error(state.speakerNotice);
        return false;
    }
    const QAudioDevice device = NativeCaptureBackend::findOutputDevice(state.selectedSpeakerId);
    if (device.isNull()) {
        emit error(tr("Selected speaker is unavailable"));
        return false;
    }
    const QString folder = m_soundFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_soundFolder;
    auto* source = new SpeakerTestSource(m_finished);
    if (!source->openFile(folder + QStringLiteral("/audio/test.mp3"))) {
        delete source;
        emit error(tr("Cannot open speaker test audio"));
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(48000);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Float);
    *m_finished = false;
    m_source = source;
    m_sink = new QAudioSink(device, format, this);
    m_sink->start(m_source);
    if (m_sink->error() != QAudio::NoError || m_sink->state() == QAudio::StoppedState) {
        // The sink and source already exist at this point, so the normal stop path releases them
        // before the error goes out.
        stopSpeakerTest();
        emit error(tr("Cannot start speaker test"));
        return false;
    }
    emit speakerTestStarted();
    return true;
}

void CommonAudioManager::stopSpeakerTest()
{
    const bool wasOpen = m_sink != nullptr;
    // The sink goes before the source because it pulls from it; the other order would leave it
    // reading a deleted object.
    if (m_sink) {
        m_sink->stop();
        delete m_sink;
        m_sink = nullptr;
    }
    if (m_source) {
        m_source->closeDecoder();
        delete m_source;
        m_source = nullptr;
    }
    *m_finished = false;
    // Callers also stop when nothing is playing, so the signal is tied to a sink having existed.
    if (wasOpen)
        emit speakerTestStopped();
}

bool CommonAudioManager::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Hide) {
        // Drops a planned restart too, or a late state change would start the sound on a hidden
        // page.
        m_restartPending = false;
        stopMicrophoneTest();
        stopSpeakerTest();
    }
    return QObject::eventFilter(watched, event);
}

void CommonAudioManager::onStateChanged(const CaptureSnapshot& state)
{
    // Waits for the state that carries the new speaker, because startSpeakerTest takes its device
    // from the snapshot. Clearing the flag first makes the restart happen once.
    if (m_restartPending && state.selectedSpeakerId == m_restartSpeakerId) {
        m_restartPending = false;
        startSpeakerTest();
    }
    emit settingsChanged();
}

void CommonAudioManager::onSelectionFinished(bool ok, const QByteArray&, const QString& text)
{
    if (!ok)
        emit error(text);
    // Sent after success and failure alike, so the lists return to the actual selection when a
    // change was refused.
    emit settingsChanged();
}
