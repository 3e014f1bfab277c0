// Voice control through a stand-in speech library: loading, the recogniser
// set-up, accepted and suppressed commands, failures, the denoiser and the
// stalled-utterance reset. Audio comes from a capture backend the test
// feeds on a moved clock.
#include "FakeCaptureBackend.h"

#include "audio/NoiseSuppressor.h"
#include "audio/VoiceControlManager.h"
#include "audio/VoiceMicWorker.h"
#include "audio/VoskEngine.h"
#include "support/TestMain.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tessara::test;

namespace {

struct Rig
{
    SteadyTestClock clock;
    std::shared_ptr<FakeCaptureBackend::Shared> device = std::make_shared<FakeCaptureBackend::Shared>();
    std::unique_ptr<MicrophoneCaptureService> service;
    std::unique_ptr<VoiceControlManager> manager;
    QTemporaryDir model;

    explicit Rig(CaptureFormat format = {48000, 1, 5})
    {
        device->format = format;
        device->microphones = {microphone("mic:a", "Desk microphone", true)};
        service = std::make_unique<MicrophoneCaptureService>(std::make_unique<FakeCaptureBackend>(device),
                                                             clock.source());
        manager = std::make_unique<VoiceControlManager>(service.get());
    }

    void script(const QByteArray& text)
    {
        QFile file(model.filePath(QStringLiteral("script.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString stubLog() const
    {
        QFile file(model.filePath(QStringLiteral("stub-log.txt")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // fed bytes and resets from the stand-in's totals.
    std::pair<qint64, int> stubState() const
    {
        QFile file(model.filePath(QStringLiteral("stub-state.txt")));
        if (!file.open(QIODevice::ReadOnly))
            return {-1, -1};
        const QString line = QString::fromUtf8(file.readAll()).trimmed();
        const QStringList parts = line.split(QLatin1Char(' '));
        if (parts.size() != 2)
            return {-1, -1};
        return {parts[0].mid(4).toLongLong(), parts[1].mid(7).toInt()};
    }
    bool startListening(bool denoise = true)
    {
        VoiceRecognitionConfig config = makeVoiceRecognitionConfig(model.path(), QStringLiteral(VOSK_STUB_PATH));
        config.denoise = denoise;
        manager->setRecognitionConfig(config);
        if (!manager->enable())
            return false;
        return QTest::qWaitFor([this] { return device->open.load(); }, 5000);
    }
    void pushChunk(float value = 0.1f)
    {
        const int frames = device->format.sampleRate / 50;
        clock.advance(20);
        QByteArray data = floatFrames(frames, value);
        device->push(data);
    }
};

VoiceKeywordEvent eventAt(qint64 timestampMs, quint64 generation)
{
    VoiceKeywordEvent event;
    event.rawText = QStringLiteral("capture");
    event.command = Capture;
    event.confidence = 0.9;
    event.captureGeneration = generation;
    event.audioTimestampMs = timestampMs;
    event.detectedAt = QDateTime::currentDateTime();
    return event;
}

const char* const kCaptureResult = "{\"alternatives\":[{\"text\":\"capture\",\"confidence\":0.9}]}";

}  // namespace

class TestVoiceControl : public QObject
{
    Q_OBJECT

private slots:
    void loadsListensAndForwardsACommand()
    {
        Rig rig;
        rig.script(QByteArray("final 1920 ") + kCaptureResult + "\n");
        QSignalSpy status(rig.manager.get(), &VoiceControlManager::statusChanged);
        QSignalSpy keywords(rig.manager.get(), &VoiceControlManager::keywordDetected);
        QVERIFY(rig.startListening());
        rig.pushChunk();
        QVERIFY(keywords.wait(5000));
        const VoiceKeywordEvent event = keywords.at(0).at(0).value<VoiceKeywordEvent>();
        QCOMPARE(int(event.command), 2);
        QCOMPARE(event.rawText, QStringLiteral("capture"));
        QCOMPARE(event.confidence, 0.9);
        QCOMPARE(event.captureGeneration, rig.service->snapshot().generation);
        QList<int> seen;
        for (const QList<QVariant>& args : status)
            seen << int(args.at(0).value<VoiceControlStatus>());
        QCOMPARE(seen.mid(0, 3), (QList<int>{int(VoiceControlStatus::Loading), int(VoiceControlStatus::Ready),
                                              int(VoiceControlStatus::Listening)}));
        const QString log = rig.stubLog();
        const QString grammar = QString::fromUtf8(VoskEngine::grammarJson(buildVoiceGrammar()));
        QVERIFY2(log.contains(QStringLiteral("recognizer rate=48000 grammar=") + grammar), qPrintable(log));
        QCOMPARE(QJsonDocument::fromJson(grammar.toUtf8()).array().size(), 27);
        QVERIFY(!grammar.contains(QStringLiteral(", \"")));
        QVERIFY(log.contains(QStringLiteral("alternatives 3")));
        QVERIFY(log.contains(QStringLiteral("words 1")));
    }

    void withoutDenoisingTheRecogniserRunsAtItsOwnRate()
    {
        Rig rig;
        rig.script(QByteArray("final 640 ") + kCaptureResult + "\n");
        QSignalSpy keywords(rig.manager.get(), &VoiceControlManager::keywordDetected);
        QVERIFY(rig.startListening(false));
        rig.pushChunk();
        QVERIFY(keywords.wait(5000));
        QVERIFY(rig.stubLog().contains(QStringLiteral("recognizer rate=16000 ")));
        // 20 ms at 16000 Hz as 16-bit samples.
        QCOMPARE(rig.stubState().first, qint64(640));
    }

    void keywordsAreQuietWhileTheMicrophoneIsInUse()
    {
        Rig rig;
        rig.script(QByteArray());
        QVERIFY(rig.startListening());
        rig.pushChunk();
        QVERIFY(QTest::qWaitFor([&] { return rig.manager->status() == VoiceControlStatus::Listening; }, 5000));
        QSignalSpy keywords(rig.manager.get(), &VoiceControlManager::keywordDetected);
        QSignalSpy log(rig.manager.get(), &VoiceControlManager::logMessage);
        const QString suppressed =
            QStringLiteral("Voice keyword suppressed while the microphone is in use (recording or mic test)");
        const quint64 generation = rig.service->snapshot().generation;

        CaptureSubscriptionPtr recording = rig.service->subscribe(nullptr, CaptureConsumerKind::Recording);
        QVERIFY(QTest::qWaitFor([&] { return rig.service->snapshot().microphoneInUse; }, 5000));
        rig.manager->forwardKeywordEvent(eventAt(rig.clock.now(), generation));
        QCOMPARE(keywords.count(), 0);
        QCOMPARE(log.count(), 1);
        QCOMPARE(log.at(0).at(0).toString(), suppressed);

        rig.service->unsubscribe(recording);
        QVERIFY(QTest::qWaitFor([&] { return !rig.service->snapshot().microphoneInUse; }, 5000));
        rig.manager->forwardKeywordEvent(eventAt(rig.clock.now(), generation));
        QCOMPARE(log.count(), 2);
        rig.clock.advance(499);
        rig.manager->forwardKeywordEvent(eventAt(rig.clock.now(), generation));
        QCOMPARE(log.count(), 3);
        QCOMPARE(keywords.count(), 0);
        rig.clock.advance(1);
        const qint64 now = rig.clock.now();
        // 501 ms old, or of another generation: dropped without a word.
        rig.manager->forwardKeywordEvent(eventAt(now - 501, generation));
        rig.manager->forwardKeywordEvent(eventAt(now, generation + 1));
        QCOMPARE(keywords.count(), 0);
        QCOMPARE(log.count(), 3);
        rig.manager->forwardKeywordEvent(eventAt(now - 500, generation));
        QCOMPARE(keywords.count(), 1);
    }

    void missingLibraryReportsItsPath()
    {
        Rig rig;
        QSignalSpy errors(rig.manager.get(), &VoiceControlManager::errorOccurred);
        const QString library = rig.model.filePath(QStringLiteral("libvosk.so"));
        rig.manager->configure(rig.model.path(), library);
        QVERIFY(rig.manager->enable());
        QVERIFY(errors.wait(5000));
        QCOMPARE(errors.at(0).at(0).toString(),
                 QStringLiteral("Failed to create voice recognition engine: Vosk library not found: ") + library);
        QCOMPARE(rig.manager->status(), VoiceControlStatus::Error);
        QVERIFY(!rig.manager->isActive());
        QCOMPARE(rig.device->opens.load(), 0);
    }

    void enableBeforeConfigureFails()
    {
        Rig rig;
        QSignalSpy errors(rig.manager.get(), &VoiceControlManager::errorOccurred);
        QVERIFY(!rig.manager->enable());
        QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Voice recognition config is not configured."));
        QCOMPARE(rig.manager->status(), VoiceControlStatus::Error);
    }

    void recogniserErrorStopsTheMicrophoneAndKeepsTheEngine()
    {
        Rig rig;
        rig.script("error 1\n");
        QSignalSpy errors(rig.manager.get(), &VoiceControlManager::errorOccurred);
        QVERIFY(rig.startListening());
        rig.pushChunk();
        QVERIFY(errors.wait(5000));
        QCOMPARE(errors.at(0).at(0).toString(),
                 QStringLiteral("Microphone voice recognition error: Vosk accept_waveform returned an error"));
        // The worker let go of the microphone; the recogniser was not freed.
        QVERIFY(QTest::qWaitFor([&] { return rig.service->snapshot().state == int(audio_capture::CaptureState::Idle); }, 5000));
        QTest::qWait(50);
        QVERIFY(!rig.stubLog().contains(QStringLiteral("recognizer freed")));
        // Only unloading frees it.
        rig.manager.reset();
        QVERIFY(rig.stubLog().contains(QStringLiteral("recognizer freed")));
    }

    void stalledRecogniserIsReportedWhileRecordingGoesOn()
    {
        Rig rig;
        rig.script("stall 1 400\n");
        QSignalSpy errors(rig.manager.get(), &VoiceControlManager::errorOccurred);
        QVERIFY(rig.startListening());
        CaptureSubscriptionPtr recording = rig.service->subscribe(nullptr, CaptureConsumerKind::Recording);
        rig.pushChunk();
        QVERIFY(QTest::qWaitFor([&] { return rig.stubLog().contains(QStringLiteral("stalling")); }, 5000));
        // 2000 ms pass on the moved clock while audio keeps coming.
        for (int i = 0; i < 10; ++i) {
            rig.clock.advance(180);
            rig.pushChunk();
        }
        QVERIFY(errors.wait(5000));
        QCOMPARE(errors.at(0).at(0).toString(),
                 QStringLiteral("Voice recognition is unresponsive; restart the application. Recording is unaffected."));
        QCOMPARE(rig.manager->status(), VoiceControlStatus::Error);
        QVERIFY(recording->errorText().isEmpty());
        QVERIFY(QTest::qWaitFor([&] { return recording->queuedBytes() > 0; }, 5000));
    }

    void noiseSuppressorWorksOnWholeFrames()
    {
        NoiseSuppressor noise;
        QCOMPARE(noise.frameSize(), 480);
        const PcmFormat format{48000, 1, 5};
        QVERIFY(noise.canProcess(format));
        QVERIFY(!noise.canProcess({44100, 1, 5}));
        const QByteArray out = noise.process(floatFrames(1000, 0.2f), format);
        QCOMPARE(out.size(), qsizetype(960 * 2));
        QCOMPARE(noise.pendingSamples(), qsizetype(40));
        QCOMPARE(noise.voiceProbabilities().size(), 2);
        for (float p : noise.voiceProbabilities())
            QVERIFY(p >= 0.0f && p <= 1.0f);
        QVERIFY(noise.process(QByteArray(3, '\0'), format).isEmpty());
        noise.reset();
        QCOMPARE(noise.pendingSamples(), qsizetype(0));
    }

    void sourceAt44100GivesOneNoticePerStream()
    {
        Rig rig({44100, 1, 5});
        rig.script(QByteArray());
        QSignalSpy log(rig.manager.get(), &VoiceControlManager::logMessage);
        QVERIFY(rig.startListening());
        for (int i = 0; i < 5; ++i) {
            rig.pushChunk();
            QTest::qWait(15);
        }
        // 5 chunks of 882 frames reach the recogniser at 48 kHz, without the denoiser.
        QVERIFY(QTest::qWaitFor([&] { return rig.stubState().first >= 4 * 960 * 2; }, 5000));
        const QString notice = QStringLiteral("RNNoise/VAD unavailable at 44100 Hz; using direct PCM conversion");
        int notices = 0;
        for (const QList<QVariant>& args : log)
            notices += args.at(0).toString() == notice;
        QCOMPARE(notices, 1);
    }

    void longUtteranceIsResetAfterTenSeconds()
    {
        Rig rig;
        rig.script(QByteArray());
        QVERIFY(rig.startListening());
        rig.pushChunk();
        QVERIFY(QTest::qWaitFor([&] { return rig.stubState().first == 1920; }, 5000));
        const int resetsAtStart = rig.stubState().second;
        QSignalSpy log(rig.manager.get(), &VoiceControlManager::logMessage);
        // 500 chunks are exactly 10000 ms; fed in steps the worker keeps up with.
        for (int chunk = 1; chunk < 500; chunk += 10) {
            for (int i = 0; i < 10 && chunk + i < 500; ++i)
                rig.pushChunk();
            const qint64 expected = qint64(std::min(chunk + 10, 500)) * 1920;
            QVERIFY(QTest::qWaitFor([&] { return rig.stubState().first == expected; }, 5000));
        }
        QCOMPARE(rig.stubState().second, resetsAtStart);
        rig.pushChunk();
        QVERIFY(QTest::qWaitFor([&] { return rig.stubState().second == resetsAtStart + 1; }, 5000));
        QVERIFY(QTest::qWaitFor([&] {
            for (const QList<QVariant>& args : log) {
                if (args.at(0).toString() == QStringLiteral("Voice recognizer state reset after prolonged audio without a pause."))
                    return true;
            }
            return false;
        }, 5000));
    }

    void parsesResults_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hasConfidence");
        QTest::addColumn<double>("confidence");
        QTest::addColumn<bool>("hasMargin");
        QTest::addColumn<double>("margin");
        QTest::newRow("two alternatives") << QByteArray(R"({"alternatives":[{"text":" stop ","confidence":0.9},{"text":"slit","confidence":0.7}]})")
                                          << "stop" << true << 0.9 << true << 0.2;
        QTest::newRow("second more confident") << QByteArray(R"({"alternatives":[{"text":"left","confidence":0.8},{"text":"right","confidence":0.9}]})")
                                               << "left" << true << 0.8 << true << 0.0;
        QTest::newRow("single alternative") << QByteArray(R"({"alternatives":[{"text":"left","confidence":0.8}]})")
                                            << "left" << true << 0.8 << false << 0.0;
        QTest::newRow("words") << QByteArray(R"({"text":"take picture","result":[{"conf":0.7},{"conf":0.6}]})")
                               << "take picture" << true << 0.6 << false << 0.0;
        QTest::newRow("not an object") << QByteArray("[1]") << "" << false << 0.0 << false << 0.0;
    }

    void parsesResults()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QFETCH(bool, hasConfidence);
        QFETCH(double, confidence);
        QFETCH(bool, hasMargin);
        QFETCH(double, margin);
        const VoiceRecognitionResult result = parseVoiceResult(json);
        QCOMPARE(result.text, text);
        QCOMPARE(result.hasConfidence, hasConfidence);
        QCOMPARE(result.confidence, confidence);
        QCOMPARE(result.hasMargin, hasMargin);
        QVERIFY(std::fabs(result.margin - margin) < 1e-9);
    }
};

TESSARA_TEST_MAIN(TestVoiceControl)
#include "test_voice_control.moc"
