#pragma once

#include "audio/MicrophoneCaptureService.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

class MicphoneRecoder;

// The state and the worker thread of one recording: a Recording
// subscription converted to 44100 Hz mono float and written into a new WAV
// file. Reports through its facade on the GUI thread.
class MicphoneRecoderImpl : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kDataLimitBytes = 4187527577LL;

    MicphoneRecoderImpl(MicphoneRecoder* facade, MicrophoneCaptureService* service);
    ~MicphoneRecoderImpl() override;

    bool start(const QString& path, bool confirmFallback);
    void stop();
    void finishNow();
    bool isRecording() const { return m_started && !m_finished; }
    qint64 durationMs() const { return m_framesWritten.load() * 1000 / 44100; }
    // Read after the outcome only, as the error text.
    int errorCode() const { return m_errorCode; }

    // Lowers the size limit, so that a test reaches it in seconds.
    void setDataLimitBytes(qint64 bytes) { m_dataLimit = bytes; }

private:
    void recordingLoop(const QString& path);
    void pollStep();
    void closeOnce();
    void join();
    // Once the worker has ended: the subscription is given back (GUI thread).
    void leaveService();

    MicphoneRecoder* m_facade = nullptr;
    QPointer<MicrophoneCaptureService> m_service;
    qint64 m_dataLimit = kDataLimitBytes;
    CaptureSubscriptionPtr m_subscription;
    std::thread m_worker;
    QTimer m_poll;
    std::atomic_bool m_started{false};
    std::atomic_bool m_closeRequested{false};
    std::atomic_bool m_paused{false};
    std::atomic_bool m_finished{false};
    bool m_startedEmitted = false;
    bool m_finalHandled = false;
    std::atomic<qint64> m_framesWritten{0};
    QString m_errorText;
    int m_errorCode = 0;
    QString m_interruptionText;
};

// Records the microphone into a new WAV file (32-bit float, mono,
// 44100 Hz) that never overwrites an existing one. One recorder serves one
// recording and reports exactly one outcome: stopped (possibly after an
// interruption), cancelled when no audio came, or an error.
class MicphoneRecoder : public QObject
{
    Q_OBJECT
public:
    explicit MicphoneRecoder(QObject* parent = nullptr, MicrophoneCaptureService* service = nullptr);
    ~MicphoneRecoder() override;

    bool start(const QString& filePath, bool confirmFallback = false);
    void stop();
    bool isRecording() const;
    qint64 durationMs() const;
    // Behind the last recordingError: the microphone service's failure code
    // (2: sound lost on its way while the microphone stayed listed; 3: a
    // device call that hangs), 0 for anything else (a refused start, the
    // file, the format).
    int errorCode() const;
    // For aboutToQuit: ends the recording and reports before returning.
    void finishNow();

    MicphoneRecoderImpl* impl() const { return m_impl.get(); }

signals:
    void recordingStarted();
    void recordingStopped();
    void recordingCancelled();
    void recordingInterrupted(const QString& reason);
    void recordingPaused();
    void recordingResumed();
    void recordingError(const QString& text);
    void durationChanged(qint64 ms);

private:
    friend class MicphoneRecoderImpl;
    std::unique_ptr<MicphoneRecoderImpl> m_impl;
};
