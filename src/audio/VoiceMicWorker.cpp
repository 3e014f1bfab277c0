/*
 * Pulls microphone chunks from a capture subscription on a 10 ms timer, brings them to 16-bit mono
 * and feeds them to the Vosk engine. Chunks go through the noise suppressor when it can take their
 * format and through the PCM converter otherwise. A recognised phrase has to pass the acceptance
 * rules, the duplicate check and a test that the capture is still the same before it is emitted.
 * loadRecognition must succeed before startMicrophone has an effect, and failures reach the owner
 * as signals.
 */
#include "audio/VoiceMicWorker.h"

#include <QDebug>
#include <QTimer>

#include <stdexcept>

VoiceMicWorker::VoiceMicWorker(QObject* parent, MicrophoneCaptureService* service)
    : QObject(parent)
    , m_service(service ? service : &MicrophoneCaptureService::instance())
{
}

VoiceMicWorker::~VoiceMicWorker()
{
    // Goes first because it still resets the engine and reads m_engine to choose the status.
    stopMicrophone();
    releaseEngine();
}

void VoiceMicWorker::loadRecognition(const VoiceRecognitionConfig& config)
{
    const VoiceVoskConfig& wanted = config;
    // m_config holds the VoiceVoskConfig part alone, so denoise is compared separately.
    // recognitionLoaded is sent even without a load, since the manager waits for it to leave its
    // loading state and to start the microphone.
    if (m_engine && m_loaded && m_config == wanted && m_denoise == config.denoise) {
        qInfo().noquote() << "Voice/VOSK already loaded:" << "model=" << config.modelPath
                          << "library=" << config.libraryPath << "sampleRate=" << config.sampleRate;
        emit logMessage(tr("Voice recognition engine already loaded."));
        emit recognitionLoaded();
        return;
    }
    emit statusChanged(VoiceControlStatus::Loading);
    stopMicrophone();
    // The old engine goes before the new one is built, so a failed load leaves no engine at all.
    releaseEngine();
    qInfo().noquote() << "Voice/VOSK loading:" << "model=" << config.modelPath << "library=" << config.libraryPath
                      << "sampleRate=" << config.sampleRate << "denoise=" << (config.denoise ? "on" : "off");
    VoiceVoskConfig engineConfig = wanted;
    // The engine must be told the rate of the audio it will get, and the suppressor delivers 48
    // kHz. m_config below keeps the requested rate, for example 16000, so that the same request is
    // recognised as already loaded next time.
    if (config.denoise)
        engineConfig.sampleRate = 48000;
    try {
        m_engine = std::make_unique<VoskEngine>(engineConfig);
    } catch (const std::exception& e) {
        const QString reason = QString::fromLocal8Bit(e.what());
        qWarning().noquote() << "Voice/VOSK load failed:" << reason;
        releaseEngine();
        m_loaded = false;
        m_lastError = tr("Failed to create voice recognition engine: %1").arg(reason);
        emit statusChanged(VoiceControlStatus::Error);
        emit errorOccurred(m_lastError);
        emit logMessage(m_lastError);
        return;
    }
    m_config = wanted;
    m_denoise = config.denoise;
    m_loaded = true;
    m_lastError.clear();
    if (m_denoise) {
        m_noise = std::make_unique<NoiseSuppressor>();
        if (m_noise->frameSize() <= 0) {
            // m_denoise stays true without a suppressor. processMicAudio then converts to 48 kHz
            // directly, which still matches the engine.
            m_noise.reset();
            qWarning().noquote() << "Voice/Denoise: RNNoise state creation failed, denoising disabled.";
        }
    } else {
        m_noise.reset();
    }
    emit statusChanged(VoiceControlStatus::Ready);
    qInfo().noquote() << "Voice/VOSK loaded:" << "model=" << config.modelPath << "library=" << config.libraryPath
                      << "sampleRate=" << config.sampleRate;
    emit logMessage(tr("Vosk engine loaded."));
    emit recognitionLoaded();
}

void VoiceMicWorker::releaseEngine()
{
    m_engine.reset();
    m_noise.reset();
}

void VoiceMicWorker::unloadRecognition()
{
    stopMicrophone();
    releaseEngine();
    // releaseEngine leaves this flag alone, so each caller that ends without an engine clears it.
    m_loaded = false;
    emit statusChanged(VoiceControlStatus::Idle);
    qInfo().noquote() << "Voice/VOSK unloaded.";
    emit logMessage(tr("Voice recognition engine unloaded."));
    emit recognitionUnloaded();
}

void VoiceMicWorker::startMicrophone()
{
    // Repeated starts are harmless: an existing subscription is kept.
    if (m_subscription || !m_engine || !m_service)
        return;
    m_subscription = m_service->subscribe(this, CaptureConsumerKind::Voice, false);
    // A chunk with a different generation makes processMicAudio reset the pipeline and take over
    // the stream format.
    m_generation = 0;
    if (!m_timer) {
        // Created here and not in the constructor, so the timer belongs to the thread that runs
        // the worker; a QTimer can be started only from its own thread.
        m_timer = new QTimer(this);
        m_timer->setInterval(10);
        connect(m_timer, &QTimer::timeout, this, &VoiceMicWorker::processMicAudio);
    }
    m_timer->start();
}

void VoiceMicWorker::stopMicrophone()
{
    // Makes the function callable from anywhere, and microphoneStopped is sent once for each
    // subscription.
    if (!m_subscription)
        return;
    if (m_timer)
        m_timer->stop();
    if (m_service)
        m_service->unsubscribe(m_subscription);
    m_subscription.reset();
    resetPipeline();
    m_microphoneActive = false;
    emit microphoneStopped();
    emit statusChanged(m_engine ? VoiceControlStatus::Ready : VoiceControlStatus::Idle);
}

void VoiceMicWorker::resetPipeline()
{
    if (m_engine)
        m_engine->reset();
    if (m_noise)
        m_noise->reset();
    m_converter.reset();
    // Forgetting the last command lets the first one after a restart through, even if it repeats
    // the one before.
    m_lastCommand = NoCommand;
    m_lastAcceptedAt = QDateTime();
}

void VoiceMicWorker::reportError(const QString& text)
{
    m_lastError = text;
    emit statusChanged(VoiceControlStatus::Error);
    emit errorOccurred(text);
    emit logMessage(text);
}

void VoiceMicWorker::writeRejection(const QString& line, qint64 chunkMs)
{
    // At most one rejection in five seconds of audio time is written, whatever its reason: after
    // one at 20000, 24999 is skipped and 25000 written.
    if (chunkMs - m_lastRejectLogMs < 5000)
        return;
    m_lastRejectLogMs = chunkMs;
    qInfo().noquote() << "Voice/Recognition" << line;
    emit logMessage(line);
}

void VoiceMicWorker::processMicAudio()
{
    if (!m_subscription || !m_engine)
        return;
    const QString failure = m_subscription->errorText();
    if (!failure.isEmpty()) {
        // Stopping sends a Ready or Idle status, so the error is reported afterwards and remains
        // the last status.
        stopMicrophone();
        reportError(failure);
        return;
    }
    CaptureChunk chunk;
    // Takes at most one chunk per timer tick; without one there is nothing to finish, so returning
    // here is fine.
    if (!m_subscription->takeChunk(chunk))
        return;
    // Keeps the subscription alive to the end of this call, even if stopMicrophone clears
    // m_subscription meanwhile. The discontinuity count is read before the work so that a gap
    // arising during it can be noticed.
    const CaptureSubscriptionPtr held = m_subscription;
    const quint64 discontinuities = held->discontinuities();
    try {
        // After a restart or lost audio the samples no longer join up, so half-filled frames and
        // the unfinished utterance are discarded. The format is read here alone and holds for the
        // whole generation.
        if (chunk.generation != m_generation || held->takeOverflow()) {
            resetPipeline();
            m_generation = chunk.generation;
            m_streamFormat = {chunk.sampleRate, chunk.channels, chunk.sampleFormat};
            m_directPcmWarned = false;
        }
        // The start is announced with the first chunk, when audio really arrives, and not with the
        // subscription.
        if (!m_microphoneActive) {
            m_microphoneActive = true;
            emit microphoneStarted();
            emit statusChanged(VoiceControlStatus::Listening);
        }
        QByteArray pcm16;
        if (m_noise && m_noise->canProcess(m_streamFormat)) {
            pcm16 = m_noise->process(chunk.data, m_streamFormat);
            // The probabilities feed the log statistics and do not gate the audio.
            for (float p : m_noise->voiceProbabilities()) {
                m_vadProbabilitySum += p;
                ++m_vadFrameCount;
            }
            // Writes the mean about once a minute of audio time and starts a new sum.
            if (chunk.timestampMs - m_lastVadLogMs >= 60000) {
                qInfo().noquote() << "Voice/VAD frames" << m_vadFrameCount << "mean"
                                  << (m_vadFrameCount ? m_vadProbabilitySum / double(m_vadFrameCount) : 0.0)
                                  << "generation" << m_generation;
                m_lastVadLogMs = chunk.timestampMs;
                m_vadFrameCount = 0;
                m_vadProbabilitySum = 0.0;
            }
        } else {
            if (m_denoise && !m_directPcmWarned) {
                m_directPcmWarned = true;
                emit logMessage(
                    tr("RNNoise/VAD unavailable at %1 Hz; using direct PCM conversion").arg(m_streamFormat.sampleRate));
            }
            // Must equal the rate the engine was created with in loadRecognition.
            const PcmFormat target{m_denoise ? 48000 : m_config.sampleRate, 1, int(SampleFormat::S16)};
            if (!m_converter.configure(m_streamFormat, target))
                throw std::runtime_error("Voice PCM conversion configuration failed");
            // The converter is set up for each chunk, but unchanged formats keep its partial
            // frames and resampling position.
            pcm16 = m_converter.convert(chunk.data);
        }
        // Empty while the samples so far do not fill a frame; they wait for the next chunk.
        if (!pcm16.isEmpty()) {
            const std::optional<VoiceRecognitionResult> result = m_engine->acceptWaveform(pcm16);
            // Checked after the audio was accepted, so a result obtained from this chunk is still
            // handled below.
            if (m_engine->msSinceFinal() > 10000) {
                m_engine->reset();
                qInfo().noquote() << "Voice/Recognition force reset: no final result for" << 10000
                                  << "ms, dropping stalled utterance.";
                emit logMessage(tr("Voice recognizer state reset after prolonged audio without a pause."));
            }
            if (result) {
                VoiceKeywordEvent event;
                event.rawText = result->text;
                event.command = voiceCommandFromText(result->text);
                // The event shows 0 for a missing confidence or margin. acceptVoiceResult gets the
                // result itself and can tell missing from zero.
                event.confidence = result->hasConfidence ? result->confidence : 0.0;
                event.margin = result->hasMargin ? result->margin : 0.0;
                event.detectedAt = QDateTime::currentDateTime();
                event.captureGeneration = m_generation;
                event.audioTimestampMs = chunk.timestampMs;
                QString reason;
                if (!acceptVoiceResult(event.command, *result, m_config, &reason)) {
                    writeRejection(QStringLiteral("Voice rejected: raw=\"%1\", command=%2, confidence=%3, margin=%4, "
                                                  "reason=%5")
                                       .arg(event.rawText)
                                       .arg(int(event.command))
                                       .arg(event.confidence, 0, 'f', 3)
                                       .arg(event.margin, 0, 'f', 3)
                                       .arg(reason),
                                   chunk.timestampMs);
                } else if (isDuplicateVoiceCommand(event.command, event.detectedAt, m_lastCommand,
                                                   m_lastAcceptedAt, m_config.duplicateWindowMs)) {
                    writeRejection(QStringLiteral("Voice rejected: raw=\"%1\", command=%2, reason=duplicate")
                                       .arg(event.rawText)
                                       .arg(int(event.command)),
                                   chunk.timestampMs);
                } else {
                    // Updated by accepted commands only, so rejected repeats do not prolong the
                    // duplicate window.
                    m_lastCommand = event.command;
                    m_lastAcceptedAt = event.detectedAt;
                    const QString line = QStringLiteral("Voice accepted: raw=\"%1\", command=%2, confidence=%3, margin=%4")
                                             .arg(event.rawText)
                                             .arg(int(event.command))
                                             .arg(event.confidence, 0, 'f', 3)
                                             .arg(event.margin, 0, 'f', 3);
                    qInfo().noquote() << "Voice/Recognition" << line;
                    emit logMessage(line);
                    // Recognition takes time, and the capture may have been restarted, interrupted
                    // or failed meanwhile. The command is sent only if the subscription, its gap
                    // count and the generation are still those of this chunk.
                    const bool current = m_subscription == held && held->discontinuities() == discontinuities
                        && held->errorText().isEmpty() && held->lastDeliveredGeneration() == m_generation
                        && m_service && m_service->snapshot().generation == m_generation;
                    if (current)
                        emit keywordDetected(event);
                }
            }
        }
    } catch (const std::exception& e) {
        // The engine stays loaded, so a later startMicrophone can resume without another load.
        stopMicrophone();
        reportError(tr("Microphone voice recognition error: %1").arg(QString::fromUtf8(e.what())));
    }
    // Reached after success and after an exception alike, and through held because m_subscription
    // may be null by now.
    held->finishProcessing();
}
