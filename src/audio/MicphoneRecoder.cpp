/*
 * Turns a microphone subscription into a WAV file on a thread of its own and reports the result on
 * the GUI thread. start() subscribes and launches recordingLoop(), which takes, converts and
 * writes chunks until the subscription is closed and drained. The two threads share atomics, which
 * pollStep() turns into signals every 50 ms. Stopping just asks the service to close the
 * subscription; the loop still writes what is queued, so the outcome comes later. The worker uses
 * the subscription without a lock, so it must be joined before the subscription is given back.
 */
#include "audio/MicphoneRecoder.h"

#include "audio/PcmConverter.h"
#include "audio/WavFileWriter.h"

#include <QCoreApplication>
#include <QDebug>

#include <chrono>
#include <stdexcept>

namespace {

// Thrown to leave recordingLoop() from any depth with a text for the user; after the handler the
// file is still finished and closed.
struct RecordingFailure
{
    QString text;
};

}  // namespace

MicphoneRecoderImpl::MicphoneRecoderImpl(MicphoneRecoder* facade, MicrophoneCaptureService* service)
    : m_facade(facade)
    , m_service(service)
{
    m_poll.setInterval(50);
    connect(&m_poll, &QTimer::timeout, this, &MicphoneRecoderImpl::pollStep);
}

// Without the close the worker would go on waiting for audio and join() would not return. No
// outcome signal is sent from here.
MicphoneRecoderImpl::~MicphoneRecoderImpl()
{
    closeOnce();
    join();
    leaveService();
}

void MicphoneRecoderImpl::leaveService()
{
    if (m_service && m_subscription)
        m_service->unsubscribe(m_subscription);
    m_subscription.reset();
}

bool MicphoneRecoderImpl::start(const QString& path, bool confirmFallback)
{
    // Once an outcome is reported the worker is no longer joinable, so m_finalHandled is what
    // refuses a second start.
    if (m_worker.joinable() || path.isEmpty() || !m_service || m_finalHandled)
        return false;
    // The service decides later, on its own thread: a refused recording shows up as the
    // subscription's error text and ends in recordingError, although start() returned true.
    m_subscription = m_service->subscribe(nullptr, CaptureConsumerKind::Recording, confirmFallback);
    // The recording is finished, and its outcome reported, before the
    // service stops: a note spoken until the program quits is kept.
    connect(m_service.data(), &MicrophoneCaptureService::ending, this, &MicphoneRecoderImpl::finishNow,
            Qt::DirectConnection);
    m_worker = std::thread([this, path] { recordingLoop(path); });
    m_poll.start();
    return true;
}

void MicphoneRecoderImpl::closeOnce()
{
    if (m_closeRequested.exchange(true))
        return;
    if (m_service && m_subscription)
        m_service->closeSubscription(m_subscription);
}

void MicphoneRecoderImpl::stop()
{
    closeOnce();
}

void MicphoneRecoderImpl::join()
{
    if (m_worker.joinable())
        m_worker.join();
}

// Blocks until the file is closed, then runs pollStep() directly, because the timer may not fire
// again before the program quits.
void MicphoneRecoderImpl::finishNow()
{
    closeOnce();
    join();
    pollStep();
}

void MicphoneRecoderImpl::recordingLoop(const QString& path)
{
    WavFileWriter writer;
    PcmConverter converter;
    const PcmFormat output{44100, 1, int(SampleFormat::F32)};
    bool writeError = false;
    QString error;
    int errorCode = 0;
    try {
        if (!writer.create(path, 44100, 1))
            throw RecordingFailure{tr("Cannot create recording file (existing files are never overwritten)")};
        // A mono float frame has 4 bytes: 4187527577 / 4 gives 1046881894 frames, about 6.6 hours
        // at 44100 Hz.
        const qint64 frameLimit = m_dataLimit / 4;
        bool seen = false;
        quint64 lastGeneration = 0;
        bool pauseHappened = false;
        const auto write = [&](const QByteArray& pcm) {
            const qint64 frames = pcm.size() / 4;
            if (frames == 0)
                return;
            if (!writer.writeFrames(pcm.constData(), frames)) {
                writeError = true;
                throw RecordingFailure{tr("Recording file write failed or short write")};
            }
            m_framesWritten += frames;
        };
        for (;;) {
            CaptureChunk chunk;
            if (!m_subscription->takeChunk(chunk)) {
                if (m_subscription->isDrained())
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            // A new generation means another stream or device; appending it would join two
            // unrelated pieces of audio without a mark. The first written chunk sets the number to
            // compare with.
            if (seen && chunk.generation != lastGeneration)
                throw RecordingFailure{tr("Recording input generation changed")};
            m_started = true;
            if (m_paused) {
                pauseHappened = true;
                continue;
            }
            if (pauseHappened) {
                pauseHappened = false;
                write(converter.flush());
                converter.reset();
            }
            if (!converter.configure({chunk.sampleRate, chunk.channels, chunk.sampleFormat}, output))
                throw RecordingFailure{tr("Cannot convert recording format")};
            const QByteArray pcm = converter.convert(chunk.data);
            // Checked before writing, so the chunk that would reach the limit is dropped whole and
            // the file stays below it.
            if (m_framesWritten.load() + pcm.size() / 4 >= frameLimit) {
                m_interruptionText = tr("Recording reached WAV size limit");
                // Nothing more is read; the GUI thread leaves the service.
                m_closeRequested = true;
                break;
            }
            write(pcm);
            seen = true;
            lastGeneration = chunk.generation;
        }
        const QString subscriptionError = m_subscription->errorText();
        if (!subscriptionError.isEmpty()) {
            // Code 1 is a lost device: what was recorded counts as a good recording with an
            // interruption. Other codes end in an error, though the audio queued before it is
            // already written.
            if (m_subscription->errorCode() == 1) {
                m_interruptionText = subscriptionError;
            } else {
                errorCode = m_subscription->errorCode();
                throw RecordingFailure{subscriptionError};
            }
        }
        if (m_interruptionText != tr("Recording reached WAV size limit"))
            write(converter.flush());
    } catch (const RecordingFailure& failure) {
        error = failure.text;
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (writer.isOpen()) {
        if (!writer.finish()) {
            writeError = true;
            error = tr("Cannot write or finalize WAV file");
            errorCode = 0;
        }
        if (!writer.close()) {
            error = tr("Cannot flush recording file");
            errorCode = 0;
        }
    }
    if (writeError && error.isEmpty())
        error = tr("Cannot write or finalize WAV file");
    // These plain members are written before m_finished is set and read by the GUI thread after it
    // has seen that flag, so they need no lock.
    m_errorText = error;
    m_errorCode = errorCode;
    // The service is left from the GUI thread, which alone may see it go.
    m_finished = true;
}

void MicphoneRecoderImpl::pollStep()
{
    if (m_finalHandled)
        return;
    if (m_started && !m_startedEmitted) {
        m_startedEmitted = true;
        emit m_facade->recordingStarted();
    }
    if (m_finished && !m_finalHandled) {
        // Set before any signal goes out, so a slot that calls finishNow() cannot cause a second
        // outcome.
        m_finalHandled = true;
        m_poll.stop();
        join();
        leaveService();
        if (!m_errorText.isEmpty()) {
            emit m_facade->recordingError(m_errorText);
        } else if (m_framesWritten.load() == 0) {
            emit m_facade->recordingCancelled();
        } else {
            if (!m_interruptionText.isEmpty())
                emit m_facade->recordingInterrupted(m_interruptionText);
            emit m_facade->recordingStopped();
        }
        return;
    }
    if (m_started)
        emit m_facade->durationChanged(durationMs());
}

MicphoneRecoder::MicphoneRecoder(QObject* parent, MicrophoneCaptureService* service)
    : QObject(parent)
{
    if (!service) {
        service = &MicrophoneCaptureService::instance();
        ensureSavedAudioDevicesLoaded();
    }
    m_impl = std::make_unique<MicphoneRecoderImpl>(this, service);
}

MicphoneRecoder::~MicphoneRecoder() = default;

bool MicphoneRecoder::start(const QString& filePath, bool confirmFallback)
{
    return m_impl->start(filePath, confirmFallback);
}

void MicphoneRecoder::stop()
{
    m_impl->stop();
}

bool MicphoneRecoder::isRecording() const
{
    return m_impl->isRecording();
}

qint64 MicphoneRecoder::durationMs() const
{
    return m_impl->durationMs();
}

int MicphoneRecoder::errorCode() const
{
    return m_impl->errorCode();
}

void MicphoneRecoder::finishNow()
{
    m_impl->finishNow();
}
