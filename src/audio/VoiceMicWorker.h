/*
 * Declares the object that ties microphone capture, optional noise suppression, PCM conversion and
 * the Vosk engine together behind slots and signals. Configuration comes in through
 * loadRecognition, audio work is started through processMicAudio, and commands, status changes and
 * errors go out as signals. The engine and the suppressor are owned here, while the capture
 * service is only watched.
 */
#pragma once

#include "audio/MicrophoneCaptureService.h"
#include "audio/NoiseSuppressor.h"
#include "audio/PcmConverter.h"
#include "audio/VoiceRecognition.h"
#include "audio/VoskEngine.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <memory>

class QTimer;

// The recogniser side of voice control, on a thread of its own: the shared
// microphone as the Voice consumer, optionally denoised at 48 kHz, fed to
// the speech library; accepted commands leave as keywordDetected.
class VoiceMicWorker : public QObject
{
    Q_OBJECT
public:
    explicit VoiceMicWorker(QObject* parent = nullptr, MicrophoneCaptureService* service = nullptr);
    ~VoiceMicWorker() override;

    bool isLoaded() const { return m_loaded; }
    const NoiseSuppressor* noiseSuppressor() const { return m_noise.get(); }

public slots:
    void loadRecognition(const VoiceRecognitionConfig& config);
    void unloadRecognition();
    void startMicrophone();
    void stopMicrophone();
    void processMicAudio();

signals:
    void keywordDetected(const VoiceKeywordEvent& event);
    void statusChanged(VoiceControlStatus status);
    void errorOccurred(const QString& text);
    void logMessage(const QString& text);
    void recognitionLoaded();
    void recognitionUnloaded();
    void microphoneStarted();
    void microphoneStopped();

private:
    void releaseEngine();
    void resetPipeline();
    void reportError(const QString& text);
    void writeRejection(const QString& line, qint64 chunkMs);

    // QPointer turns null when the service is destroyed, so it has to be tested before use.
    QPointer<MicrophoneCaptureService> m_service;
    std::unique_ptr<VoskEngine> m_engine;
    std::unique_ptr<NoiseSuppressor> m_noise;
    // Holds the base type, which lacks the denoise field of VoiceRecognitionConfig; m_denoise
    // keeps that setting apart.
    VoiceVoskConfig m_config;
    bool m_denoise = true;
    bool m_loaded = false;
    bool m_microphoneActive = false;
    QString m_lastError;
    CaptureSubscriptionPtr m_subscription;
    QTimer* m_timer = nullptr;
    PcmConverter m_converter;
    quint64 m_generation = 0;
    PcmFormat m_streamFormat;
    bool m_directPcmWarned = false;
    qint64 m_lastVadLogMs = 0;
    qint64 m_lastRejectLogMs = 0;
    quint64 m_vadFrameCount = 0;
    double m_vadProbabilitySum = 0.0;
    // With NoCommand here and an invalid m_lastAcceptedAt to start with, isDuplicateVoiceCommand
    // finds no duplicate for the first command.
    VoiceCommand m_lastCommand = NoCommand;
    QDateTime m_lastAcceptedAt;
};
