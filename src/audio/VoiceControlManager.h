#pragma once

#include "audio/MicrophoneCaptureService.h"
#include "audio/VoiceRecognition.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>

#include <functional>

class VoiceMicWorker;

// Voice control of the workstation, one per process. It owns the
// recogniser's worker and thread, switches recognition on, keeps commands
// quiet while a recording or the microphone test uses the microphone (and
// for 500 ms after), and hands accepted commands to the user interface.
// Without the speech library or its model, voice control reports an error
// and everything else runs on.
class VoiceControlManager : public QObject
{
    Q_OBJECT
public:
    static VoiceControlManager& instance();
    // Ends the shared manager; the program's exit teardown calls it.
    static void destroyInstance();

    // A manager over the given capture service, for tests; the monotonic
    // clock in milliseconds is the service's unless given.
    explicit VoiceControlManager(MicrophoneCaptureService* service, std::function<qint64()> clock = {},
                                 QObject* parent = nullptr);
    ~VoiceControlManager() override;

    // Empty texts select the library and the model in the program folder.
    void configure(const QString& modelFolder, const QString& libraryPath);
    void setRecognitionConfig(const VoiceRecognitionConfig& config);
    bool enable();
    bool startRecognition();

    bool isConfigured() const { return m_configured; }
    // Whether enable was called (voice control is wanted).
    bool isEnabled() const { return m_enableRequested; }
    bool isActive() const { return m_active; }
    VoiceControlStatus status() const { return m_status; }
    QString lastError() const { return m_lastError; }
    QString modelFolder() const { return m_config.modelPath; }
    QString libraryPath() const { return m_config.libraryPath; }
    VoiceRecognitionConfig recognitionConfig() const { return m_config; }

    static QString defaultModelFolder();
    static QString defaultLibraryPath();

signals:
    void keywordDetected(const VoiceKeywordEvent& event);
    void statusChanged(VoiceControlStatus status);
    void errorOccurred(const QString& text);
    void logMessage(const QString& text);

public slots:
    void onWorkerStatusChanged(VoiceControlStatus status);
    void onWorkerErrorOccurred(const QString& text);
    void onWorkerRecognitionLoaded();
    void onWorkerRecognitionUnloaded();
    void onWorkerMicrophoneStarted();
    void onWorkerMicrophoneStopped();
    void forwardKeywordEvent(const VoiceKeywordEvent& event);
    void onCaptureStateChanged(const CaptureSnapshot& snapshot);
    void onCaptureBranchError(const QString& text);

private:
    void setStatus(VoiceControlStatus status);
    void noteBusy(bool busy, qint64 now);
    void post(std::function<void(VoiceMicWorker*)> call, Qt::ConnectionType type = Qt::QueuedConnection);

    QPointer<MicrophoneCaptureService> m_service;
    std::function<qint64()> m_clock;
    QThread m_thread;
    VoiceMicWorker* m_worker = nullptr;
    VoiceRecognitionConfig m_config;
    bool m_configured = false;
    bool m_configDirty = false;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_microphoneRunning = false;
    bool m_active = false;
    bool m_enableRequested = false;
    bool m_startPending = false;
    VoiceControlStatus m_status = VoiceControlStatus::Idle;
    QString m_lastError;
    bool m_lastMicrophoneBusy = false;
    qint64 m_suppressUntilMs = 0;
};
