// Recording the shared microphone into new WAV files, over a capture
// backend the test feeds; the files are read back with soxi.
#include "FakeCaptureBackend.h"
#include "SoxInfo.h"

#include "audio/MicphoneRecoder.h"
#include "support/TestMain.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tessara::test;

namespace {

// Holds a capture service over a fake device that the test keeps a handle to, so audio can be
// pushed and microphones changed while the service owns the backend. Members are destroyed in
// reverse order: the service goes before the device handle and the clock it was built with, so
// keep the service declared after them.
struct Rig
{
    SteadyTestClock clock;
    std::shared_ptr<FakeCaptureBackend::Shared> device = std::make_shared<FakeCaptureBackend::Shared>();
    std::unique_ptr<MicrophoneCaptureService> service;
    // The constructor cannot end the test function when its wait fails, so it leaves the outcome
    // here for the test to check before it relies on the device list.
    bool listed = false;

    // Mono at 48000 Hz serves the tests that push floatFrames; the two that push stereo 16-bit
    // blocks pass {48000, 2, 2} instead.
    explicit Rig(CaptureFormat format = {48000, 1, 5})
    {
        // Format and microphones are set before the service exists, so its first question to the
        // backend already finds them.
        device->format = format;
        device->microphones = {microphone("mic:a", "Desk microphone", true), microphone("mic:b", "Headset", false)};
        service = std::make_unique<MicrophoneCaptureService>(std::make_unique<FakeCaptureBackend>(device),
                                                             clock.source());
        listed = QTest::qWaitFor([this] { return !service->devices(true).isEmpty(); }, 5000);
    }

    // The device opens some time after recorder.start() has returned, so tests wait here before
    // they push audio.
    bool waitOpen() { return QTest::qWaitFor([this] { return device->open.load(); }, 5000); }

    // One second of 16-bit stereo at 48000 Hz in 20 ms callbacks, the
    // clock moving with it.
    void pushStereoSecond()
    {
        // 960 frames are 20 ms at 48000 Hz, and a frame is two 2-byte samples, hence 4 bytes.
        QByteArray block(960 * 4, Qt::Uninitialized);
        for (int i = 0; i < 960; ++i) {
            // A ramp that repeats after 96 frames, from -14400 to 95 * 300 - 14400 = 14100, which
            // fits 16 bits with either sign. The right channel is its negative, so the average of
            // both is silence: check lengths with this signal, not levels.
            const qint16 left = qint16((i % 96) * 300 - 14400);
            const qint16 right = qint16(-left);
            std::memcpy(block.data() + i * 4, &left, 2);
            std::memcpy(block.data() + i * 4 + 2, &right, 2);
        }
        // 50 blocks of 20 ms make 1000 ms. The clock moves before each push, and the short wait
        // runs the event loop between blocks.
        for (int i = 0; i < 50; ++i) {
            clock.advance(20);
            device->push(block);
            QTest::qWait(2);
        }
    }
};

}  // namespace

class TestWavRecorder : public QObject
{
    Q_OBJECT

private slots:
    void stereoSixteenBitBecomesMonoFloatOfTheSameDuration()
    {
        Rig rig({48000, 2, 2});
        QVERIFY(rig.listed);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("description.wav"));
        MicphoneRecoder recorder(nullptr, rig.service.get());
        QSignalSpy started(&recorder, &MicphoneRecoder::recordingStarted);
        QSignalSpy stopped(&recorder, &MicphoneRecoder::recordingStopped);
        QSignalSpy errors(&recorder, &MicphoneRecoder::recordingError);
        QSignalSpy durations(&recorder, &MicphoneRecoder::durationChanged);
        QVERIFY(recorder.start(path));
        // A second start on a recorder that is already starting is refused at once and leaves the
        // first recording going.
        QVERIFY(!recorder.start(path));
        QVERIFY(rig.waitOpen());
        rig.pushStereoSecond();
        // While recording, the reported duration may trail the audio pushed by up to 10 ms here;
        // the exact 1000 ms is checked after the recording has stopped.
        QVERIFY(QTest::qWaitFor([&] { return recorder.durationMs() >= 990; }, 5000));
        // The signal may already have come during the wait above, and QSignalSpy::wait() would
        // then wait for another one, so the count is looked at first.
        QVERIFY(started.count() == 1 || started.wait(2000));
        QVERIFY(recorder.isRecording());
        recorder.stop();
        QVERIFY(stopped.wait(5000));
        QCOMPARE(errors.count(), 0);
        QCOMPARE(recorder.durationMs(), qint64(1000));
        QVERIFY(!durations.isEmpty());
        QCOMPARE(soxi(QStringLiteral("-r"), path), QStringLiteral("44100"));
        QCOMPARE(soxi(QStringLiteral("-c"), path), QStringLiteral("1"));
        QCOMPARE(soxi(QStringLiteral("-b"), path), QStringLiteral("32"));
        QCOMPARE(soxi(QStringLiteral("-e"), path), QStringLiteral("Floating Point PCM"));
        // 48000 input frames must come out as exactly 44100 samples, one second at the file's
        // rate, with nothing lost or added by the conversion.
        QCOMPARE(soxi(QStringLiteral("-s"), path), QStringLiteral("44100"));
        QCOMPARE(soxi(QStringLiteral("-D"), path), QStringLiteral("1.000000"));
    }

    void existingFileIsNeverOverwritten()
    {
        Rig rig;
        QVERIFY(rig.listed);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("taken.wav"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep me");
        }
        MicphoneRecoder recorder(nullptr, rig.service.get());
        QSignalSpy errors(&recorder, &MicphoneRecoder::recordingError);
        QSignalSpy stopped(&recorder, &MicphoneRecoder::recordingStopped);
        // start() still returns true for a path that is taken: the file is created later, and the
        // refusal arrives as recordingError.
        QVERIFY(recorder.start(path));
        QVERIFY(errors.wait(5000));
        QCOMPARE(errors.at(0).at(0).toString(),
                 QStringLiteral("Cannot create recording file (existing files are never overwritten)"));
        QCOMPARE(stopped.count(), 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep me"));
        // The service must also let go of the recording that failed, or it would go on counting as
        // active and block the next one.
        QVERIFY(QTest::qWaitFor([&] { return !rig.service->snapshot().recordingActive; }, 5000));
    }

    void emptyPathIsRefused()
    {
        Rig rig;
        MicphoneRecoder recorder(nullptr, rig.service.get());
        // An empty path is refused in the call itself, and the open count below shows that the
        // microphone was not touched.
        QVERIFY(!recorder.start(QString()));
        QTest::qWait(20);
        QCOMPARE(rig.device->opens.load(), 0);
    }

    void stopBeforeAudioCancels()
    {
        Rig rig;
        QVERIFY(rig.listed);
        QTemporaryDir dir;
        MicphoneRecoder recorder(nullptr, rig.service.get());
        QSignalSpy cancelled(&recorder, &MicphoneRecoder::recordingCancelled);
        QSignalSpy started(&recorder, &MicphoneRecoder::recordingStarted);
        QVERIFY(recorder.start(dir.filePath(QStringLiteral("empty.wav"))));
        QVERIFY(rig.waitOpen());
        recorder.stop();
        // The device is open but has delivered nothing, so the recording ends as cancelled and
        // recordingStarted does not come. The file stays behind as a readable WAV with 0 samples.
        QVERIFY(cancelled.wait(5000));
        QCOMPARE(started.count(), 0);
        QCOMPARE(soxi(QStringLiteral("-s"), dir.filePath(QStringLiteral("empty.wav"))), QStringLiteral("0"));
    }

    void unplugInterruptsAndLeavesACompleteFile()
    {
        Rig rig({48000, 2, 2});
        QVERIFY(rig.listed);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cut.wav"));
        MicphoneRecoder recorder(nullptr, rig.service.get());
        QSignalSpy interrupted(&recorder, &MicphoneRecoder::recordingInterrupted);
        QSignalSpy stopped(&recorder, &MicphoneRecoder::recordingStopped);
        QSignalSpy errors(&recorder, &MicphoneRecoder::recordingError);
        QVERIFY(recorder.start(path));
        QVERIFY(rig.waitOpen());
        rig.pushStereoSecond();
        // The microphone in use vanishes while the headset remains and becomes the default. The
        // recording has to end rather than carry on with the other device.
        rig.device->setMicrophones({microphone("mic:b", "Headset", true)});
        rig.service->requestRefresh();
        QVERIFY(stopped.wait(5000));
        QCOMPARE(errors.count(), 0);
        // recordingInterrupted has already come when recordingStopped arrives, so a listener knows
        // the cause by the time it handles the file.
        QCOMPARE(interrupted.count(), 1);
        QCOMPARE(interrupted.at(0).at(0).toString(), QStringLiteral("Microphone disconnected"));
        QCOMPARE(soxi(QStringLiteral("-s"), path), QStringLiteral("44100"));
    }

    // A source that hands over two seconds per block: the note keeps every
    // block from the first one on, whether it is stopped or the source goes
    // away after handing over one block too large (then the examiner is
    // told the microphone was disconnected and the note up to then stays).
    void twoSecondBlocksKeepTheWholeNote_data()
    {
        QTest::addColumn<bool>("sourceGoes");
        QTest::addColumn<QString>("samples");  // at 44100 Hz
        // Three blocks of 2 s at 44100 Hz are 3 * 88200 = 264600 samples; two blocks are 176400.
        QTest::newRow("stopped after three blocks") << false << "264600";
        QTest::newRow("source gone after two blocks") << true << "176400";
    }

    void twoSecondBlocksKeepTheWholeNote()
    {
        QFETCH(bool, sourceGoes);
        QFETCH(QString, samples);
        Rig rig;
        QVERIFY(rig.listed);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("note.wav"));
        MicphoneRecoder recorder(nullptr, rig.service.get());
        QSignalSpy interrupted(&recorder, &MicphoneRecoder::recordingInterrupted);
        QSignalSpy stopped(&recorder, &MicphoneRecoder::recordingStopped);
        QSignalSpy errors(&recorder, &MicphoneRecoder::recordingError);
        QVERIFY(recorder.start(path));
        QVERIFY(rig.waitOpen());
        const int blocks = sourceGoes ? 2 : 3;
        for (int i = 0; i < blocks; ++i) {
            rig.clock.advance(2000);
            // 96000 frames at 48000 Hz are 2 s, matching the step of the clock.
            rig.device->push(floatFrames(96000, 0.25f));
            // Waits until a block is counted before the next is pushed, so the blocks do not pile
            // up. For the second block the limit is 2 * 2000 - 10 = 3990 ms.
            QVERIFY(QTest::qWaitFor([&] { return recorder.durationMs() >= (i + 1) * 2000 - 10; }, 5000));
        }
        if (sourceGoes) {
            rig.clock.advance(100);
            // This block holds 3 s. None of it may show up in the file, which is expected to end
            // at 176400 samples.
            rig.device->push(floatFrames(144000, 0.25f));
            rig.device->setMicrophones({microphone("mic:b", "Headset", true)});
            rig.service->requestRefresh();
        } else {
            recorder.stop();
        }
        QVERIFY(stopped.wait(5000));
        QCOMPARE(errors.count(), 0);
        if (sourceGoes) {
            QCOMPARE(interrupted.count(), 1);
            QCOMPARE(interrupted.at(0).at(0).toString(), QStringLiteral("Microphone disconnected"));
        } else {
            QCOMPARE(interrupted.count(), 0);
        }
        QCOMPARE(soxi(QStringLiteral("-s"), path), samples);
    }

    void secondRecorderIsRefusedWhileTheFirstGoesOn()
    {
        Rig rig;
        QVERIFY(rig.listed);
        QTemporaryDir dir;
        MicphoneRecoder first(nullptr, rig.service.get());
        MicphoneRecoder second(nullptr, rig.service.get());
        QSignalSpy secondErrors(&second, &MicphoneRecoder::recordingError);
        QSignalSpy firstStopped(&first, &MicphoneRecoder::recordingStopped);
        QVERIFY(first.start(dir.filePath(QStringLiteral("one.wav"))));
        // Makes sure that the first recorder holds the recording before the second asks; otherwise
        // either of them could win.
        QVERIFY(QTest::qWaitFor([&] { return rig.service->snapshot().recordingActive; }, 5000));
        // As with a taken path, start() accepts the request and the refusal follows through
        // recordingError.
        QVERIFY(second.start(dir.filePath(QStringLiteral("two.wav"))));
        QVERIFY(secondErrors.wait(5000));
        QCOMPARE(secondErrors.at(0).at(0).toString(), QStringLiteral("Another recording is active"));
        rig.clock.advance(20);
        // Audio pushed after the refusal must still reach the first recorder.
        rig.device->push(floatFrames(960, 0.5f));
        QVERIFY(QTest::qWaitFor([&] { return first.durationMs() > 0; }, 5000));
        first.stop();
        QVERIFY(firstStopped.wait(5000));
    }

    void sizeLimitInterrupts()
    {
        Rig rig;
        QVERIFY(rig.listed);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.wav"));
        MicphoneRecoder recorder(nullptr, rig.service.get());
        // Room for 0.1 s at 44100 Hz.
        recorder.impl()->setDataLimitBytes(4410 * 4);
        QSignalSpy interrupted(&recorder, &MicphoneRecoder::recordingInterrupted);
        QSignalSpy stopped(&recorder, &MicphoneRecoder::recordingStopped);
        QVERIFY(recorder.start(path));
        QVERIFY(rig.waitOpen());
        // Ten blocks of 20 ms offer 0.2 s, or 8820 samples at 44100 Hz, twice what the limit
        // leaves room for.
        for (int i = 0; i < 10; ++i) {
            rig.clock.advance(20);
            rig.device->push(floatFrames(960, 0.25f));
            QTest::qWait(2);
        }
        QVERIFY(stopped.wait(5000));
        QCOMPARE(interrupted.at(0).at(0).toString(), QStringLiteral("Recording reached WAV size limit"));
        // The file stays below the 4410 samples of the limit but keeps what was recorded before
        // it.
        QVERIFY(soxi(QStringLiteral("-s"), path).toInt() < 4410);
        QVERIFY(soxi(QStringLiteral("-s"), path).toInt() > 0);
    }

    void finishNowReportsBeforeReturning()
    {
        Rig rig;
        QVERIFY(rig.listed);
        QTemporaryDir dir;
        MicphoneRecoder recorder(nullptr, rig.service.get());
        QSignalSpy stopped(&recorder, &MicphoneRecoder::recordingStopped);
        QVERIFY(recorder.start(dir.filePath(QStringLiteral("quit.wav"))));
        QVERIFY(rig.waitOpen());
        rig.clock.advance(20);
        rig.device->push(floatFrames(960, 0.5f));
        QVERIFY(QTest::qWaitFor([&] { return recorder.durationMs() > 0; }, 5000));
        recorder.finishNow();
        // Counted without running the event loop, so the signal must have been emitted inside
        // finishNow(). The second call finds nothing to finish and emits nothing more.
        QCOMPARE(stopped.count(), 1);
        recorder.finishNow();
        QCOMPARE(stopped.count(), 1);
    }

    // Quitting ends the microphone service while a spoken note records: the
    // note is completed and reported while the service still runs, so that
    // it is stored before the program goes.
    void theServiceEndingFinishesTheRecordingFirst()
    {
        Rig rig;
        QVERIFY(rig.listed);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("note.wav"));
        MicphoneRecoder recorder(nullptr, rig.service.get());
        bool serviceEnded = false;
        // destroyed() is emitted by the QObject base destructor, after the service's own
        // destructor has run. The flag is thus still false while the service winds down, which is
        // when the recording must be reported.
        connect(rig.service.get(), &QObject::destroyed, this, [&] { serviceEnded = true; });
        QStringList storedWhileServiceRan;
        connect(&recorder, &MicphoneRecoder::recordingStopped, this, [&] {
            if (!serviceEnded)
                storedWhileServiceRan << path;
        });
        QSignalSpy stopped(&recorder, &MicphoneRecoder::recordingStopped);
        QVERIFY(recorder.start(path));
        QVERIFY(rig.waitOpen());
        for (int i = 0; i < 5; ++i) {
            rig.clock.advance(20);
            rig.device->push(floatFrames(960, 0.5f));
        }
        // Five blocks are 100 ms; the limit of 90 leaves room for audio still being converted.
        QVERIFY(QTest::qWaitFor([&] { return recorder.durationMs() >= 90; }, 5000));
        // Everything checked below has to happen within this call, since no event loop runs before
        // the file is read.
        rig.service.reset();
        QVERIFY(serviceEnded);
        QCOMPARE(storedWhileServiceRan, QStringList{path});
        QCOMPARE(stopped.count(), 1);
        QVERIFY(!recorder.isRecording());
        // A whole file: its header gives the length written.
        const qint64 samples = soxi(QStringLiteral("-s"), path).toLongLong();
        // 100 ms at 44100 Hz are 4410 samples, which the next line turns back into 4410 * 1000 /
        // 44100 = 100 ms.
        QVERIFY(samples >= 4410);
        QCOMPARE(samples * 1000 / 44100, recorder.durationMs());
    }

    // The service may end before its worker has even taken the recording's
    // subscription: the recorder still ends, at once, instead of waiting for
    // a subscription nobody closes.
    void theServiceEndingAsTheRecordingStartsDoesNotHang()
    {
        Rig rig;
        QVERIFY(rig.listed);
        QTemporaryDir dir;
        MicphoneRecoder recorder(nullptr, rig.service.get());
        QSignalSpy cancelled(&recorder, &MicphoneRecoder::recordingCancelled);
        QSignalSpy errors(&recorder, &MicphoneRecoder::recordingError);
        QVERIFY(recorder.start(dir.filePath(QStringLiteral("early.wav"))));
        // No wait comes between start() and this line on purpose: a wait would let the worker take
        // the subscription first.
        rig.service.reset();
        // Whether it ends as cancelled or as an error may depend on how far the worker got, but
        // exactly one ending must be reported.
        QCOMPARE(cancelled.count() + errors.count(), 1);
        QVERIFY(!recorder.isRecording());
    }
};

TESSARA_TEST_MAIN(TestWavRecorder)
#include "test_wav_recorder.moc"
