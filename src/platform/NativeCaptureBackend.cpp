/*
 * Lists audio devices, captures one microphone on a worker thread and watches for device and power
 * changes on another. Opening and closing send blocking calls to a reader object on the capture
 * thread, so the Qt stream is created, used and deleted there while the caller waits. Blocks then
 * travel from the stream's readyRead signal to the data callback. The monitor is built the same
 * way around its own receiver. Both callbacks therefore run on these worker threads, and a
 * blocking call made from the thread it targets would deadlock.
 */
#include "platform/NativeCaptureBackend.h"

#include "platform/PulseDefaults.h"

#include <QAudioFormat>
#include <QAudioSource>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDebug>
#include <QIODevice>
#include <QMediaDevices>
#include <QMetaObject>
#include <QThread>

#include <atomic>
#include <climits>

namespace {

// 0 means the format has no code; open does not try a preferred format that yields it.
int codeOfQtFormat(QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::UInt8: return 1;
    case QAudioFormat::Int16: return 2;
    case QAudioFormat::Int32: return 4;
    case QAudioFormat::Float: return 5;
    default: return 0;
    }
}

// The context must equal the one in the QT_TRANSLATE_NOOP marks, or the translation is not found.
QString backendText(const char* text)
{
    return QCoreApplication::translate("NativeCaptureBackend", text);
}

// Empty when Qt reports no error; CaptureReader::start then puts in a general text.
QString describeError(QAudio::Error error)
{
    switch (error) {
    case QAudio::OpenError: return backendText(QT_TRANSLATE_NOOP("NativeCaptureBackend", "The audio device could not be opened"));
    case QAudio::IOError: return backendText(QT_TRANSLATE_NOOP("NativeCaptureBackend", "The audio device stopped delivering data"));
    case QAudio::UnderrunError: return backendText(QT_TRANSLATE_NOOP("NativeCaptureBackend", "The audio device ran out of data"));
    case QAudio::FatalError: return backendText(QT_TRANSLATE_NOOP("NativeCaptureBackend", "The audio device failed"));
    default: return QString();
    }
}

}  // namespace

// Reads the open stream on the capture thread and hands every block on.
class CaptureReader : public QObject
{
public:
    // Set before the reader moves to its thread and left alone afterwards, so it is read without a
    // lock.
    MicrophoneCaptureBackend::DataCallback callback;
    int bytesPerFrame = 0;
    QAudioSource* source = nullptr;
    // Belongs to source and goes away with it, so both pointers are cleared together.
    QIODevice* io = nullptr;

    // Runs on the capture thread; false with errorText when the stream
    // cannot start. bufferFrames: the stream's buffer as Qt reports it once
    // the stream runs, before any block is read.
    bool start(const QAudioDevice& device, const QAudioFormat& format, QString& errorText, int& bufferFrames)
    {
        // Created here and not with the reader, which is built on the caller's thread; the stream
        // has to belong to the capture thread.
        source = new QAudioSource(device, format, this);
        // Three periods of 20 ms.
        source->setBufferSize(format.bytesForDuration(60000));
        io = source->start();
        // A device pointer alone is not enough, as the source may already report an error.
        if (!io || source->error() != QAudio::NoError) {
            errorText = describeError(source->error());
            if (errorText.isEmpty())
                errorText = backendText(QT_TRANSLATE_NOOP("NativeCaptureBackend", "The audio device could not be opened"));
            // Leaves the reader as it was before, so open can call start again with the next
            // format.
            delete source;
            source = nullptr;
            io = nullptr;
            return false;
        }
        bytesPerFrame = format.bytesPerFrame();
        // The size asked for is only a wish, so the real one is read back. If granted, 48 kHz mono
        // float gives 11520 bytes, and at 4 bytes a frame 2880 frames. An unknown size gives 0.
        const qsizetype bufferBytes = source->bufferSize();
        bufferFrames = bufferBytes > 0 && bytesPerFrame > 0
            ? int(qMin<qsizetype>(bufferBytes / bytesPerFrame, INT_MAX))
            : 0;
        connect(io, &QIODevice::readyRead, this, &CaptureReader::drain);
        return true;
    }

    void stop()
    {
        if (source) {
            source->stop();
            delete source;
        }
        source = nullptr;
        io = nullptr;
    }

    // Runs straight on the capture thread, so a slow callback holds up the next read. The pointer
    // it receives is valid only during the call, because the block is a local. For 4-byte frames,
    // 1920 bytes are handed on as 480 frames.
    void drain()
    {
        if (!io || bytesPerFrame <= 0)
            return;
        const QByteArray data = io->readAll();
        const quint32 frames = quint32(data.size() / bytesPerFrame);
        if (frames > 0 && callback)
            callback(data.constData(), frames);
    }
};

// The thread must have finished before this is destroyed, as Qt aborts when a running QThread is
// deleted. The reader is not deleted here but by the thread's finished signal.
struct NativeCaptureBackend::Stream
{
    QThread thread;
    CaptureReader* reader = nullptr;
};

NativeCaptureBackend::NativeCaptureBackend() = default;

NativeCaptureBackend::~NativeCaptureBackend()
{
    close();
}

QByteArray NativeCaptureBackend::makeDeviceId(const QAudioDevice& device)
{
    // The empty id of a null device is the same value that findOutputDevice takes as a request for
    // the default output.
    if (device.isNull())
        return {};
    return QByteArrayLiteral("pulse:") + device.id().toBase64();
}

QAudioDevice NativeCaptureBackend::findOutputDevice(const QByteArray& deviceId)
{
    const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
    if (deviceId.isEmpty()) {
        // The sound server's default comes first; Qt's own is used when the name is empty or
        // matches no listed output.
        const QByteArray name = pulseDefaultDeviceName(false);
        for (const QAudioDevice& device : outputs) {
            if (!name.isEmpty() && device.id() == name)
                return device;
        }
        return QMediaDevices::defaultAudioOutput();
    }
    for (const QAudioDevice& device : outputs) {
        if (makeDeviceId(device) == deviceId)
            return device;
    }
    return {};
}

QList<AudioDeviceInfo> NativeCaptureBackend::listDevices(bool capture)
{
    const QList<QAudioDevice> devices = capture ? QMediaDevices::audioInputs() : QMediaDevices::audioOutputs();
    // The sound server's own default; Qt's guess only without a server.
    QByteArray defaultId = pulseDefaultDeviceName(capture);
    bool defaultListed = false;
    for (const QAudioDevice& device : devices)
        defaultListed = defaultListed || (!defaultId.isEmpty() && device.id() == defaultId);
    // When the server names no default, or one Qt does not list, Qt's default is taken so that an
    // entry can still be marked.
    if (!defaultListed)
        defaultId = (capture ? QMediaDevices::defaultAudioInput() : QMediaDevices::defaultAudioOutput()).id();
    QList<AudioDeviceInfo> list;
    list.reserve(devices.size());
    for (const QAudioDevice& device : devices) {
        AudioDeviceInfo info;
        info.id = makeDeviceId(device);
        info.name = device.description().left(256);
        info.isDefault = !defaultId.isEmpty() && device.id() == defaultId;
        info.isCapture = capture;
        list.append(info);
    }
    return list;
}

bool NativeCaptureBackend::open(const QByteArray& deviceId, CaptureFormat& format, DataCallback callback,
                                QString& errorText)
{
    // The earlier stream ends first, even if the new one then fails to open.
    close();
    QAudioDevice device;
    const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
    // An empty id gets no default here, unlike for outputs; it ends as an unavailable microphone.
    for (const QAudioDevice& candidate : inputs) {
        if (makeDeviceId(candidate) == deviceId) {
            device = candidate;
            break;
        }
    }
    if (device.isNull()) {
        errorText = backendText(QT_TRANSLATE_NOOP("NativeCaptureBackend", "Selected microphone is unavailable"));
        return false;
    }

    QAudioFormat wanted;
    wanted.setSampleRate(48000);
    wanted.setChannelCount(1);
    wanted.setSampleFormat(QAudioFormat::Float);
    QList<QAudioFormat> attempts;
    // The order is the order of preference: 48 kHz mono float, then the device's own format. A
    // device that refuses the first and prefers 44100 Hz stereo Int16 gets a single attempt, with
    // code 2.
    if (device.isFormatSupported(wanted))
        attempts.append(wanted);
    const QAudioFormat preferred = device.preferredFormat();
    if (preferred.isValid() && codeOfQtFormat(preferred.sampleFormat()) != 0 && preferred != wanted)
        attempts.append(preferred);
    if (attempts.isEmpty()) {
        errorText = backendText(QT_TRANSLATE_NOOP("NativeCaptureBackend", "The audio device offers no usable format"));
        return false;
    }

    auto stream = std::make_unique<Stream>();
    stream->thread.setObjectName(QStringLiteral("MicrophoneCapture"));
    stream->reader = new CaptureReader;
    stream->reader->callback = std::move(callback);
    // The reader has no parent, which moveToThread requires. From here on its work is done through
    // calls queued to the thread.
    stream->reader->moveToThread(&stream->thread);
    QObject::connect(&stream->thread, &QThread::finished, stream->reader, &QObject::deleteLater);
    stream->thread.start();

    for (const QAudioFormat& attempt : attempts) {
        // Published before the stream starts, so the first callback already
        // sees the delivered format.
        format.sampleRate = attempt.sampleRate();
        format.channels = attempt.channelCount();
        format.sampleFormat = codeOfQtFormat(attempt.sampleFormat());
        format.bufferFrames = 0;
        bool started = false;
        QString error;
        CaptureReader* reader = stream->reader;
        int* bufferFrames = &format.bufferFrames;
        // Blocking is what lets the lambda refer to locals of this function; with a plain queued
        // call they could be gone before it ran. It also makes started and error ready to read on
        // return.
        QMetaObject::invokeMethod(
            reader,
            [reader, &device, &attempt, &error, &started, bufferFrames] {
                started = reader->start(device, attempt, error, *bufferFrames);
            },
            Qt::BlockingQueuedConnection);
        if (started) {
            qInfo().noquote() << "Microphone/open" << deviceId << attempt.sampleRate() << attempt.channelCount()
                              << format.sampleFormat << "native, buffer" << format.bufferFrames << "frames";
            // Kept only after success. Blocks may reach the callback before open returns, since
            // the capture thread is already running.
            m_stream = std::move(stream);
            return true;
        }
        errorText = error;
    }
    // Clears the values of the last failed attempt; errorText keeps that attempt's message. The
    // thread has to end before the local stream is destroyed.
    format = CaptureFormat{};
    stream->thread.quit();
    stream->thread.wait();
    return false;
}

void NativeCaptureBackend::close()
{
    if (!m_stream)
        return;
    CaptureReader* reader = m_stream->reader;
    // stop and drain share one event loop, so once this returns no callback is running and none
    // will follow. Calling close from within the data callback would wait on itself forever.
    QMetaObject::invokeMethod(reader, [reader] { reader->stop(); }, Qt::BlockingQueuedConnection);
    m_stream->thread.quit();
    m_stream->thread.wait();
    m_stream.reset();
}

// Lives on the monitor's thread; turns Qt's and logind's notices into
// callback calls.
class MonitorReceiver : public QObject
{
    Q_OBJECT
public:
    MicrophoneDeviceMonitor::EventCallback callback;
    QMediaDevices* devices = nullptr;
    // Written on the monitor's thread and read by callers on others, hence atomic.
    std::atomic_bool powerWatched{false};

    // Runs on the monitor's thread, so QMediaDevices is created there and its signals arrive
    // there. The callback gets false for a device change and true for a power event.
    void setUp()
    {
        devices = new QMediaDevices(this);
        connect(devices, &QMediaDevices::audioInputsChanged, this, [this] { callback(false); });
        connect(devices, &QMediaDevices::audioOutputsChanged, this, [this] { callback(false); });
        QDBusConnection bus = QDBusConnection::systemBus();
        // Without a system bus device changes are still reported, and powerWatched stays false.
        if (bus.isConnected()) {
            powerWatched = bus.connect(QStringLiteral("org.freedesktop.login1"),
                                       QStringLiteral("/org/freedesktop/login1"),
                                       QStringLiteral("org.freedesktop.login1.Manager"),
                                       QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
        }
    }

public slots:
    // Both the way into a suspend (true) and the way out (false) count.
    void onPrepareForSleep(bool) { callback(true); }
};

struct NativeCaptureBackend::Monitor::Impl
{
    QThread thread;
    MonitorReceiver* receiver = nullptr;
};

NativeCaptureBackend::Monitor::Monitor(EventCallback callback)
    : d(std::make_unique<Impl>())
{
    d->thread.setObjectName(QStringLiteral("MicrophoneMonitor"));
    d->receiver = new MonitorReceiver;
    d->receiver->callback = std::move(callback);
    d->receiver->moveToThread(&d->thread);
    QObject::connect(&d->thread, &QThread::finished, d->receiver, &QObject::deleteLater);
    d->thread.start();
    MonitorReceiver* receiver = d->receiver;
    // Waits for setUp, so watchesPowerEvents gives its final answer as soon as the monitor is
    // built.
    QMetaObject::invokeMethod(receiver, [receiver] { receiver->setUp(); }, Qt::BlockingQueuedConnection);
}

NativeCaptureBackend::Monitor::~Monitor()
{
    // A callback in progress finishes first; after the wait none can run. The receiver is deleted
    // as the thread ends, and its QMediaDevices child with it.
    d->thread.quit();
    d->thread.wait();
}

bool NativeCaptureBackend::Monitor::watchesPowerEvents() const
{
    return d->receiver && d->receiver->powerWatched.load();
}

#include "NativeCaptureBackend.moc"
