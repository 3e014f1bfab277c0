// Capture, device changes, power events and the speaker test against a
// private PulseAudio daemon (pipe sources as microphones, a null sink as
// speaker) and logind mocked on a private system bus.
#include "FakeCaptureBackend.h"
#include "PulseAudioFixture.h"
#include "SoxInfo.h"

#include "audio/AudioSettingWidget.h"
#include "audio/AudioWaveWidget.h"
#include "audio/CommonAudioManager.h"
#include "audio/MicphoneRecoder.h"
#include "audio/MicrophoneCaptureService.h"
#include "audio/VoiceControlManager.h"
#include "platform/NativeCaptureBackend.h"
#include "support/TestMain.h"
#include "support/TestProfile.h"

#include <algorithm>
#include <functional>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using namespace tessara::test;

namespace {

// Builds a service on the native backend, plus a factory from which the service gets its device
// monitor, passing in the callback that receives the device events. The caller owns the service,
// so each test that calls this starts with fresh capture state.
std::unique_ptr<MicrophoneCaptureService> nativeService()
{
    return std::make_unique<MicrophoneCaptureService>(
        std::make_unique<NativeCaptureBackend>(), MicrophoneCaptureService::SteadyClock{},
        [](MicrophoneDeviceMonitor::EventCallback callback) -> std::unique_ptr<MicrophoneDeviceMonitor> {
            return std::make_unique<NativeCaptureBackend::Monitor>(std::move(callback));
        });
}

// Builds the id expected for a sound server name: the prefix and the Base64 form of its UTF-8
// bytes. "mic" becomes "pulse:bWlj".
QByteArray idOfSource(const QString& pulseName)
{
    return QByteArrayLiteral("pulse:") + pulseName.toUtf8().toBase64();
}

// How long the sound server may take to announce a new or removed source:
// quick when the machine is quiet, many seconds when it is loaded.
constexpr int kSoundServerMs = 60000;

// Empties the queue of a subscription without waiting: it takes chunks, oldest call first, until
// takeChunk returns false. The list is empty when nothing was queued, so callers that need audio
// poll it inside qWaitFor.
QList<CaptureChunk> takeAll(const CaptureSubscriptionPtr& subscription)
{
    QList<CaptureChunk> chunks;
    CaptureChunk chunk;
    while (subscription->takeChunk(chunk))
        chunks.append(chunk);
    return chunks;
}

}  // namespace

// All tests share one sound server, one logind mock and the source "mic", which stays loaded, fed
// and default from initTestCase on. Qt Test runs the slots in the order they are declared, so a
// test that changes the default source has to set "mic" again before it ends, or the next ones
// would open another device.
class TestAudioPulse : public QObject
{
    Q_OBJECT

    PulseAudioFixture m_pulse;
    LogindMockFixture m_logind;
    // Module index of the shared source "mic"; -1 until it is loaded.
    int m_micModule = -1;

    bool listed(MicrophoneCaptureService& service, const QByteArray& id)
    {
        for (const AudioDeviceInfo& info : service.devices(true)) {
            if (info.id == id)
                return true;
        }
        return false;
    }

    // A source just loaded reaches the service only after the sound server
    // has it and has told Qt about it: first the server's own list, then
    // the service's, each given the time a loaded machine needs.
    bool waitListed(MicrophoneCaptureService& service, const QString& pulseName)
    {
        // The second wait starts only if the first succeeds, so a failure can take up to two
        // minutes. qWaitFor keeps the event loop running meanwhile, which queued device
        // notifications need to get through.
        return QTest::qWaitFor([&] { return m_pulse.listsSource(pulseName); }, kSoundServerMs)
            && QTest::qWaitFor([&] { return listed(service, idOfSource(pulseName)); }, kSoundServerMs);
    }

private slots:
    // Both fixtures set environment variables that are read at first use, so they start before
    // anything here touches the system bus or Qt Multimedia. A failed check in this slot makes Qt
    // Test skip the tests.
    void initTestCase()
    {
        QVERIFY(m_logind.start());
        QVERIFY(m_pulse.start());
        m_micModule = m_pulse.loadPipeSource(QStringLiteral("mic"));
        QVERIFY(m_micModule >= 0);
        QVERIFY(m_pulse.setDefaultSource(QStringLiteral("mic")));
        // Has to follow loadPipeSource, which records the path of the pipe; opening it for writing
        // without blocking also fails while nobody has the reading end open.
        QVERIFY(m_pulse.startFeeding(QStringLiteral("mic")));
        // The mock's start() returns once the Python process runs, which is before it has claimed
        // its name on the bus. Without this wait, a service could look for logind too early.
        QVERIFY2(QTest::qWaitFor([] {
                     return QDBusConnection::systemBus().interface()->isServiceRegistered(
                         QStringLiteral("org.freedesktop.login1"));
                 }, 10000),
                 qPrintable(m_logind.mockLog()));
    }

    void cleanupTestCase()
    {
        // Only the feeder threads end here. The daemons are stopped by the destructors of the
        // fixtures, when the test object is destroyed.
        m_pulse.stopFeeding();
    }

    void deviceIdsComeFromThePulseNames()
    {
        auto service = nativeService();
        QVERIFY(QTest::qWaitFor([&] { return listed(*service, idOfSource("mic")); }, 10000));
        // Stays false both when "mic" is missing from the list and when it is listed without being
        // the default, so the check after the loop covers the two cases.
        bool defaultMic = false;
        for (const AudioDeviceInfo& info : service->devices(true)) {
            QVERIFY(info.id.startsWith("pulse:"));
            QVERIFY(info.isCapture);
            if (info.id == idOfSource("mic"))
                defaultMic = info.isDefault;
        }
        QVERIFY(defaultMic);
        QVERIFY(QTest::qWaitFor([&] { return !service->devices(false).isEmpty(); }, 10000));
        // The daemon script loads a single sink, so the first output listed has to be that one.
        QCOMPARE(service->devices(false).at(0).id, idOfSource("speaker"));
        QVERIFY(!service->devices(false).at(0).isCapture);
    }

    void pipeSourceArrivesInTwentyMillisecondChunks()
    {
        auto service = nativeService();
        CaptureSubscriptionPtr voice = service->subscribe(nullptr, CaptureConsumerKind::Voice);
        // Gathers chunks over many polls, since one poll may find none or several; order is kept,
        // which the sequence and ramp checks below rely on.
        QList<CaptureChunk> chunks;
        QVERIFY(QTest::qWaitFor([&] {
            chunks += takeAll(voice);
            return chunks.size() >= 15;
        }, 10000));
        const CaptureSnapshot snapshot = service->snapshot();
        QCOMPARE(snapshot.state, int(audio_capture::CaptureState::Running));
        QCOMPARE(snapshot.activeDeviceId, idOfSource("mic"));
        QCOMPARE(snapshot.sampleRate, 48000);
        QCOMPARE(snapshot.channels, 1);
        QCOMPARE(snapshot.sampleFormat, 5);
        // Counts the chunks of full size: 20 ms at 48000 Hz are 960 frames, and at 4 bytes each
        // that makes 3840 bytes.
        int full = 0;
        // Negative means that no sample has been seen yet; the ramp itself runs from 0 to
        // 4799/4800, so it can't produce this value.
        float previous = -1;
        for (int i = 0; i < chunks.size(); ++i) {
            const CaptureChunk& chunk = chunks[i];
            QVERIFY(chunk.data.size() <= 3840);
            full += chunk.data.size() == 3840;
            // Sequence numbers without a gap show that no chunk was dropped between two polls.
            if (i > 0)
                QCOMPARE(chunk.sequence, chunks[i - 1].sequence + 1);
            // The fed ramp goes on sample by sample across chunks.
            for (qsizetype s = 0; s < chunk.data.size() / 4; ++s) {
                // Copied out with memcpy because the byte array is not a float array; reading
                // through a cast pointer would break the aliasing rules.
                float v;
                std::memcpy(&v, chunk.data.constData() + s * 4, 4);
                if (previous >= 0) {
                    // One step is 1/4800, about 0.000208, and the tolerance is 0.0001. Within the
                    // climb, a lost or repeated sample is a whole step off and fails, while float
                    // rounding passes.
                    const float expected = previous + 1.0f / 4800.0f;
                    // The one allowed jump is from the top of the ramp, 4799/4800 or about 0.9998,
                    // back to 0.
                    const bool wrapped = v < 1e-6f && previous > 0.999f;
                    QVERIFY2(wrapped || std::fabs(v - expected) < 1e-4f,
                             qPrintable(QStringLiteral("%1 after %2").arg(v).arg(previous)));
                }
                previous = v;
            }
        }
        // Shorter chunks are allowed, but not as the rule: of 15 chunks at least 7 must be full.
        QVERIFY(full >= chunks.size() / 2);
        service->unsubscribe(voice);
        // With its only consumer gone the service must release the device; the state is polled
        // because this need not have happened when unsubscribe returns.
        QVERIFY(QTest::qWaitFor([&] { return service->snapshot().state == int(audio_capture::CaptureState::Idle); }, 5000));
    }

    // The running stream's buffer, as Qt reports it, comes with the format,
    // so that the capture ring can take blocks of its size.
    void theOpenStreamReportsItsBuffer()
    {
        // Uses the backend directly, without a service, because the buffer size is handed back
        // through the format argument of open().
        NativeCaptureBackend backend;
        CaptureFormat format;
        QString error;
        QVERIFY2(backend.open(idOfSource("mic"), format, [](const void*, quint32) {}, error), qPrintable(error));
        QCOMPARE(format.sampleRate, 48000);
        // 960 frames are 20 ms at 48000 Hz, the length of one full chunk.
        QVERIFY2(format.bufferFrames >= 960, qPrintable(QString::number(format.bufferFrames)));
        backend.close();
    }

    void unloadingTheOpenSourceEndsTheRecording()
    {
        const int module = m_pulse.loadPipeSource(QStringLiteral("usbmic"));
        QVERIFY(module >= 0);
        QVERIFY(m_pulse.startFeeding(QStringLiteral("usbmic")));
        auto service = nativeService();
        QVERIFY(waitListed(*service, QStringLiteral("usbmic")));
        // The choice of a microphone is reported by signal, so the spy has to exist before
        // selectMicrophone is called. Subscribing only after the signal makes the recording open
        // "usbmic" and not the default.
        QSignalSpy finished(service.get(), &MicrophoneCaptureService::selectionFinished);
        service->selectMicrophone(idOfSource("usbmic"));
        QVERIFY(QTest::qWaitFor([&] { return finished.count() == 1; }, kSoundServerMs));
        CaptureSubscriptionPtr recording = service->subscribe(nullptr, CaptureConsumerKind::Recording);
        // Audio must be flowing before the source goes away; otherwise the test would cover a
        // failed start instead of a lost device.
        QVERIFY(QTest::qWaitFor([&] { return recording->queuedBytes() > 0; }, kSoundServerMs));
        QCOMPARE(service->snapshot().activeDeviceId, idOfSource("usbmic"));
        QVERIFY(m_pulse.unloadModule(module));
        // "mic" is still there and still the default, yet the recording must end with an error and
        // not carry on with another microphone. Consumers of other kinds are moved, as
        // withoutRecordingCaptureMovesToTheDefault checks.
        QVERIFY(QTest::qWaitFor([&] { return !recording->errorText().isEmpty(); }, kSoundServerMs));
        QCOMPARE(recording->errorText(), QStringLiteral("Microphone disconnected"));
        QCOMPARE(recording->errorCode(), 1);
        service->unsubscribe(recording);
    }

    // A source that hands its audio over two seconds at a time, as a sound
    // server with a long source latency does: a spoken note keeps every
    // block from the first one on, which comes two seconds after the note
    // started. When the source is unloaded mid-note, the note up to then is
    // kept and the microphone is said to be disconnected.
    void twoSecondBlocksKeepTheNote_data()
    {
        QTest::addColumn<bool>("unload");
        QTest::newRow("stopped after three blocks") << false;
        QTest::newRow("source unloaded after two blocks") << true;
    }

    void twoSecondBlocksKeepTheNote()
    {
        QFETCH(bool, unload);
        // Each row needs its own name: a feeder stays registered under its name until stopFeeding,
        // and startFeeding returns true at once for a name it knows. With a reused name the second
        // row's source would get no audio.
        const QString name = unload ? QStringLiteral("slowmic2") : QStringLiteral("slowmic");
        const int module = m_pulse.loadPipeSource(name);
        QVERIFY(module >= 0);
        auto service = nativeService();
        QVERIFY(waitListed(*service, name));
        QSignalSpy finished(service.get(), &MicrophoneCaptureService::selectionFinished);
        service->selectMicrophone(idOfSource(name));
        QVERIFY(QTest::qWaitFor([&] { return finished.count() == 1; }, kSoundServerMs));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("note.wav"));
        MicphoneRecoder recorder(nullptr, service.get());
        // The three spies are connected before start(), so that a signal emitted during the start
        // is counted too.
        QSignalSpy interrupted(&recorder, &MicphoneRecoder::recordingInterrupted);
        QSignalSpy stopped(&recorder, &MicphoneRecoder::recordingStopped);
        QSignalSpy errors(&recorder, &MicphoneRecoder::recordingError);
        QVERIFY(recorder.start(path));
        // The feeder's clock starts with startFeeding, so the recorder must have the device open
        // by then for the first block to belong to the note.
        QVERIFY(QTest::qWaitFor([&] { return service->snapshot().activeDeviceId == idOfSource(name); },
                                kSoundServerMs));
        // Three blocks of two seconds, each handed over once its time has
        // passed: the first one two seconds from now.
        QVERIFY(m_pulse.startFeeding(name, 0, 2000, 6000));
        // The unloading row stops waiting after two blocks, about two seconds before the feeder
        // would hand over the third.
        const int blocks = unload ? 2 : 3;
        // The 10 ms of slack allow for rounding in the duration: the limits are 3990 ms for two
        // blocks and 5990 ms for three.
        QVERIFY2(QTest::qWaitFor([&] { return recorder.durationMs() >= blocks * 2000 - 10; }, 30000),
                 qPrintable(QStringLiteral("%1 ms").arg(recorder.durationMs())));
        if (unload) {
            QVERIFY(m_pulse.unloadModule(module));
        } else {
            recorder.stop();
        }
        // QSignalSpy::wait sees only signals emitted while it waits, so this also requires that
        // recordingStopped comes later through the event loop and not from inside stop().
        QVERIFY(stopped.wait(kSoundServerMs));
        // Losing the microphone is reported through recordingInterrupted and not as a recording
        // error, since the note up to then is kept.
        QCOMPARE(errors.count(), 0);
        if (unload) {
            QCOMPARE(interrupted.count(), 1);
            QCOMPARE(interrupted.at(0).at(0).toString(), QStringLiteral("Microphone disconnected"));
        } else {
            QCOMPARE(interrupted.count(), 0);
            // The other row has already unloaded its source; here it is done after the note ended,
            // so that it can't count as an interruption.
            QVERIFY(m_pulse.unloadModule(module));
        }
        // Every sample fed, at the recorder's 44100 Hz. An unloaded source's
        // stream is moved by the sound server to another source until the
        // device list no longer names it: what comes meanwhile is kept too.
        const qint64 samples = soxi(QStringLiteral("-s"), path).toLongLong();
        // Two seconds at 44100 Hz are 88200 samples, so three blocks must give exactly 264600 and
        // two blocks at least 176400. If soxi fails, its error text converts to 0 and the check
        // fails with it.
        if (unload)
            QVERIFY2(samples >= blocks * 88200, qPrintable(QString::number(samples)));
        else
            QCOMPARE(samples, qint64(blocks * 88200));
    }

    void withoutRecordingCaptureMovesToTheDefault()
    {
        const int module = m_pulse.loadPipeSource(QStringLiteral("deskmic"));
        QVERIFY(module >= 0);
        // Made the default before the service exists; the service is given no selection, so it has
        // to follow the system's default.
        QVERIFY(m_pulse.setDefaultSource(QStringLiteral("deskmic")));
        QVERIFY(m_pulse.startFeeding(QStringLiteral("deskmic")));
        auto service = nativeService();
        // False also for a device that isn't listed at all, which makes it usable while the list
        // is still filling.
        const auto isDefault = [&](const QByteArray& id) {
            for (const AudioDeviceInfo& info : service->devices(true)) {
                if (info.id == id)
                    return info.isDefault;
            }
            return false;
        };
        QVERIFY(waitListed(*service, QStringLiteral("deskmic")));
        // Being listed is not enough: the default flag may arrive later than the source, and a
        // subscription made in between could open "mic".
        QVERIFY(QTest::qWaitFor([&] { return isDefault(idOfSource("deskmic")); }, kSoundServerMs));
        CaptureSubscriptionPtr test = service->subscribe(nullptr, CaptureConsumerKind::MicrophoneTest);
        QVERIFY(QTest::qWaitFor([&] {
            return service->snapshot().activeDeviceId == idOfSource("deskmic")
                && service->snapshot().state == int(audio_capture::CaptureState::Running);
        }, 10000));
        QVERIFY(m_pulse.unloadModule(module));
        QVERIFY(m_pulse.setDefaultSource(QStringLiteral("mic")));
        QVERIFY(QTest::qWaitFor([&] {
            // One snapshot is taken per poll, so that the device and the state come from the same
            // moment. The id alone could match while the device is still being opened.
            const CaptureSnapshot s = service->snapshot();
            return s.activeDeviceId == idOfSource("mic") && s.state == int(audio_capture::CaptureState::Running);
        }, 10000));
        // The same subscription lives through the move without an error, unlike a recording, which
        // is ended when its source disappears.
        QVERIFY(test->errorText().isEmpty());
        service->unsubscribe(test);
    }

    void prepareForSleepDisconnectsTheRecording()
    {
        auto service = nativeService();
        // Two consumers of different kinds share one capture, so a single sleep signal shows both
        // outcomes: the recording is ended with an error, the voice consumer carries on.
        CaptureSubscriptionPtr recording = service->subscribe(nullptr, CaptureConsumerKind::Recording);
        CaptureSubscriptionPtr voice = service->subscribe(nullptr, CaptureConsumerKind::Voice);
        QVERIFY(QTest::qWaitFor([&] { return recording->queuedBytes() > 0; }, 10000));
        QDBusMessage emitSignal = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
        // The mock's EmitSignal takes an interface, a signal name, a D-Bus signature and an array
        // of variants. "b" announces one boolean, and the value is wrapped in QDBusVariant so that
        // the list is sent as an array of variants. True says that the system is about to sleep.
        emitSignal << QStringLiteral("org.freedesktop.login1.Manager") << QStringLiteral("PrepareForSleep")
                   << QStringLiteral("b") << QVariantList{QVariant::fromValue(QDBusVariant(true))};
        const QDBusMessage reply = QDBusConnection::systemBus().call(emitSignal);
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
        QVERIFY(QTest::qWaitFor([&] { return !recording->errorText().isEmpty(); }, 10000));
        QCOMPARE(recording->errorText(), QStringLiteral("Microphone disconnected by system sleep/resume"));
        QCOMPARE(recording->errorCode(), 1);
        // The voice consumer hears the microphone again after the restart.
        takeAll(voice);
        // The queue was emptied just before, so old audio can't satisfy this. The test sends no
        // signal with false, so capture has to return without being told of a resume.
        QVERIFY(QTest::qWaitFor([&] { return voice->queuedBytes() > 0; }, 10000));
        QVERIFY(voice->errorText().isEmpty());
    }

    void spokenCommandFromThePipeSource()
    {
        // Stands in for a speech model folder; the inner block closes the script file, so its text
        // is written out before the manager is enabled.
        QTemporaryDir model;
        {
            QFile script(model.filePath(QStringLiteral("script.txt")));
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("final 9600 {\"alternatives\":[{\"text\":\"capture\",\"confidence\":0.9}]}\n");
        }
        auto service = nativeService();
        VoiceControlManager manager(service.get());
        // Connected before enable(), so that neither a quick keyword nor an error during the start
        // is missed.
        QSignalSpy keywords(&manager, &VoiceControlManager::keywordDetected);
        QSignalSpy errors(&manager, &VoiceControlManager::errorOccurred);
        manager.setRecognitionConfig(makeVoiceRecognitionConfig(model.path(), QStringLiteral(VOSK_STUB_PATH)));
        QVERIFY(manager.enable());
        // On a timeout the first error the manager reported, if there is one, becomes the failure
        // message.
        QVERIFY2(keywords.wait(10000), errors.isEmpty() ? "" : qPrintable(errors.at(0).at(0).toString()));
        const VoiceKeywordEvent event = keywords.at(0).at(0).value<VoiceKeywordEvent>();
        QCOMPARE(int(event.command), 2);
        // The event carries the generation of the capture it was heard on; equality with the
        // current one shows that the device was not reopened since.
        QCOMPARE(event.captureGeneration, service->snapshot().generation);
        QCOMPARE(service->snapshot().activeDeviceId, idOfSource("mic"));
        QCOMPARE(manager.status(), VoiceControlStatus::Listening);
    }

    // The audio page's microphone test over the program's own shared
    // capture, on a source whose first data is a second of buffered audio:
    // the button turns into "Stop Test", the level follows the fed ramp and
    // the device stays open; a second click ends the test.
    void microphoneTestOnThePageShowsTheLevel()
    {
        const int module = m_pulse.loadPipeSource(QStringLiteral("burstmic"));
        QVERIFY(module >= 0);
        QVERIFY(m_pulse.setDefaultSource(QStringLiteral("burstmic")));
        // This service is shared by the whole process and outlives the test, unlike those from
        // nativeService, so the test has to leave it idle at the end.
        MicrophoneCaptureService& service = MicrophoneCaptureService::instance();
        {
            // The page lives in a block of its own, so it is destroyed before the default source
            // is changed back and can't react to that change.
            AudioSettingWidget page;
            page.show();
            auto* button = page.findChild<QPushButton*>(QStringLiteral("btnMicphoneTest"));
            QVERIFY(button);
            QCOMPARE(button->text(), QStringLiteral("Test"));
            QVERIFY(waitListed(service, QStringLiteral("burstmic")));
            QVERIFY(QTest::qWaitFor([&] { return button->isEnabled(); }, 10000));
            QSignalSpy errors(page.manager(), &CommonAudioManager::error);
            QList<double> levels;
            connect(page.manager(), &CommonAudioManager::audioVolumeLevelChanged, &page,
                    [&levels](double level) { levels.append(level); });
            QTest::mouseClick(button, Qt::LeftButton);
            // The device must be open before feeding starts, so that the burst reaches the running
            // stream.
            QVERIFY(QTest::qWaitFor([&] { return service.snapshot().activeDeviceId == idOfSource("burstmic"); },
                                    10000));
            // Remembered to show later that the burst did not make the service reopen the device.
            const quint64 generation = service.snapshot().generation;
            // 1000 ms go in at once as 100 blocks of 10 ms; after that the feeder keeps to real
            // time.
            QVERIFY(m_pulse.startFeeding(QStringLiteral("burstmic"), 1000));
            QVERIFY2(QTest::qWaitFor([&] { return button->text() == QStringLiteral("Stop Test"); }, 10000),
                     qPrintable(service.snapshot().errorText));
            // The ramp climbs to 1 every 100 ms: the level moves and peaks high.
            QVERIFY(QTest::qWaitFor([&] {
                // The size check comes first and also keeps max_element from returning the end of
                // an empty list, which must not be dereferenced.
                return levels.size() >= 10 && *std::max_element(levels.cbegin(), levels.cend()) > 0.5
                    && page.waveDisplay()->level() > 0.0;
            }, 10000));
            // Looks for two neighbouring levels that differ; reaching the end would mean that the
            // level never moved.
            QVERIFY(std::adjacent_find(levels.cbegin(), levels.cend(), std::not_equal_to<>()) != levels.cend());
            const CaptureSnapshot running = service.snapshot();
            QCOMPARE(running.state, int(audio_capture::CaptureState::Running));
            QCOMPARE(running.generation, generation);
            QVERIFY(errors.isEmpty());
            // The results of the second click are checked without a wait, so the button and the
            // level display must be reset within the click itself.
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(button->text(), QStringLiteral("Test"));
            QCOMPARE(page.waveDisplay()->level(), 0.0);
        }
        QVERIFY(m_pulse.setDefaultSource(QStringLiteral("mic")));
        QVERIFY(QTest::qWaitFor([&] { return service.snapshot().state == int(audio_capture::CaptureState::Idle); },
                                5000));
    }

    void speakerTestPlaysTheToneOnce()
    {
        auto service = nativeService();
        QWidget window;
        window.show();
        CommonAudioManager manager(&window, service.get());
        manager.setSoundFolder(binDir());
        manager.setHousekeepingInterval(100);
        QSignalSpy started(&manager, &CommonAudioManager::speakerTestStarted);
        QSignalSpy stopped(&manager, &CommonAudioManager::speakerTestStopped);
        QSignalSpy errors(&manager, &CommonAudioManager::error);
        // Records the monitor of the null sink, which carries whatever is played into it, so the
        // tone can be checked without hardware.
        QProcess recorder;
        recorder.start(QStringLiteral("parec"), {QStringLiteral("--device=speaker.monitor"), QStringLiteral("--raw"),
                                                 QStringLiteral("--format=s16le"), QStringLiteral("--rate=48000"),
                                                 QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=20")});
        QVERIFY(recorder.waitForStarted(5000));
        // Gives parec time to connect after its process has started, so that the beginning of the
        // tone is not missed.
        QTest::qWait(200);
        QVERIFY2(manager.startSpeakerTest(), errors.isEmpty() ? "" : qPrintable(errors.at(0).at(0).toString()));
        QCOMPARE(started.count(), 1);
        QVERIFY(manager.isSpeakerTestPlaying());
        // It ends by itself once the sound has played.
        QVERIFY(QTest::qWaitFor([&] { return stopped.count() == 1; }, 10000));
        QVERIFY(!manager.isSpeakerTestPlaying());
        // Lets the last audio pass through parec before it is ended.
        QTest::qWait(200);
        recorder.terminate();
        QVERIFY(recorder.waitForFinished(5000));
        const QByteArray pcm = recorder.readAllStandardOutput();
        int peak = 0;
        // The condition i + 1 < size skips an odd last byte, which can remain when parec is ended
        // in the middle of a sample.
        for (qsizetype i = 0; i + 1 < pcm.size(); i += 2) {
            qint16 v;
            std::memcpy(&v, pcm.constData() + i, 2);
            // Widened to int first, because the magnitude of -32768 does not fit into 16 bits.
            peak = std::max(peak, std::abs(int(v)));
        }
        // Full scale is 32768, so the peak must pass about an eighth of it; silence, or a stream
        // that opened without sound, fails.
        QVERIFY2(peak > 4000, qPrintable(QStringLiteral("peak %1 over %2 bytes").arg(peak).arg(pcm.size())));
        QVERIFY(errors.isEmpty());

        // Hiding the window ends a playing test.
        QVERIFY(manager.startSpeakerTest());
        // The second stop is counted right after hide(), with no event loop in between, so the
        // test has to end while the window is being hidden.
        window.hide();
        QCOMPARE(stopped.count(), 2);
        QVERIFY(!manager.isSpeakerTestPlaying());
    }

    void missingTestSoundOpensNoDevice()
    {
        auto service = nativeService();
        CommonAudioManager manager(nullptr, service.get());
        // The folder exists but holds no sound file, so startSpeakerTest has to fail on the file
        // and report it before it returns.
        QTemporaryDir empty;
        manager.setSoundFolder(empty.path());
        QSignalSpy errors(&manager, &CommonAudioManager::error);
        QVERIFY(!manager.startSpeakerTest());
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Cannot open speaker test audio"));
        QVERIFY(!manager.isSpeakerTestPlaying());
        // A stream opened by mistake gets time to show up at the sound server. pactl prints one
        // line for each stream playing into a sink, so without any the output is empty.
        QTest::qWait(100);
        QCOMPARE(m_pulse.pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")}).output,
                 QString());
    }
};

TESSARA_TEST_MAIN(TestAudioPulse)
#include "test_audio_pulse.moc"
