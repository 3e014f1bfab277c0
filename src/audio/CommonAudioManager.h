#pragma once

#include "audio/MicrophoneCaptureService.h"
#include "audio/PcmConverter.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <memory>

class QAudioSink;
class SpeakerTestSource;

// The object behind an audio settings page: the device lists, the user's
// choices (forwarded to the capture service), the microphone test with a
// 64-bucket level and the speaker test, which plays "audio/test.mp3" beside
// the program once on the chosen speaker. Lives on the GUI thread; hiding
// the parent window stops both tests.
class CommonAudioManager : public QObject
{
    Q_OBJECT
public:
    explicit CommonAudioManager(QObject* parent = nullptr, MicrophoneCaptureService* service = nullptr);
    ~CommonAudioManager() override;

    QList<AudioDeviceInfo> microphones() const;
    QList<AudioDeviceInfo> speakers() const;
    void selectMicrophone(const QByteArray& deviceId);
    void selectSpeaker(const QByteArray& deviceId);
    CaptureSnapshot snapshot() const;

    bool startMicrophoneTest();
    void stopMicrophoneTest();
    bool startSpeakerTest();
    void stopSpeakerTest();

    bool isMicrophoneTestRunning() const { return bool(m_testSubscription); }
    bool isSpeakerTestPlaying() const { return m_sink != nullptr; }

    // The folder that holds "audio/test.mp3"; the program's folder unless
    // set.
    void setSoundFolder(const QString& folder) { m_soundFolder = folder; }
    // How often the device lists are refreshed and a finished speaker test
    // is closed (2000 ms).
    void setHousekeepingInterval(int ms) { m_housekeeping.setInterval(ms); }

signals:
    void settingsChanged();
    void audioDataUpdated(const QList<qreal>& levels);
    void audioVolumeLevelChanged(double level);
    void microphoneTestStarted();
    void microphoneTestStopped();
    void speakerTestStarted();
    void speakerTestStopped();
    void error(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onMeterTick();
    void onHousekeepingTick();
    void onStateChanged(const CaptureSnapshot& snapshot);
    void onSelectionFinished(bool ok, const QByteArray& deviceId, const QString& error);

    QPointer<MicrophoneCaptureService> m_service;
    CaptureSubscriptionPtr m_testSubscription;
    PcmConverter m_converter;
    quint64 m_lastGeneration = 0;
    QTimer m_meter;
    QTimer m_housekeeping;
    QAudioSink* m_sink = nullptr;
    SpeakerTestSource* m_source = nullptr;
    std::shared_ptr<std::atomic_bool> m_finished = std::make_shared<std::atomic_bool>(false);
    bool m_restartPending = false;
    QByteArray m_restartSpeakerId;
    QString m_soundFolder;
};
