// The shared microphone capture over a backend the test drives and a
// steady clock the test moves: chunking, subscriptions of the three kinds,
// retries, the watchdogs and the saved choices.
#include "FakeCaptureBackend.h"

#include "app/AppSettings.h"
#include "audio/MicrophoneCaptureService.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

using namespace tessara::test;

namespace {

// Unlike the rig of the settings test, this one does not wait for the device lists. A test that
// depends on a known list calls waitListed itself. The service is declared last and so destroyed
// first, before the clock it reads time from.
struct Rig
{
    SteadyTestClock clock;
    std::shared_ptr<FakeCaptureBackend::Shared> device = std::make_shared<FakeCaptureBackend::Shared>();
    std::unique_ptr<MicrophoneCaptureService> service;

    explicit Rig(bool withDevices = true)
    {
        if (withDevices) {
            device->microphones = {microphone("mic:a", "Desk microphone", true), microphone("mic:b", "Headset", false)};
            device->speakers = {speaker("spk:a", "Speakers", true)};
        }
        // The backend belongs to the service; the test keeps the shared state to push audio and
        // count opens. Time given to the service moves only when a test advances the clock, so
        // waiting in real time does not trigger a timeout measured by it.
        service = std::make_unique<MicrophoneCaptureService>(std::make_unique<FakeCaptureBackend>(device),
                                                             clock.source());
    }

    // A subscription opens the device some time after subscribe returns, so tests wait here before
    // they push audio.
    bool waitOpen() { return QTest::qWaitFor([this] { return device->open.load(); }, 5000); }
    // The snapshot carries the state as a plain int, hence the cast.
    bool waitState(audio_capture::CaptureState state)
    {
        return QTest::qWaitFor([&] { return service->snapshot().state == int(state); }, 5000);
    }
    // The argument true asks for the microphones.
    bool waitListed()
    {
        return QTest::qWaitFor([this] { return !service->devices(true).isEmpty(); }, 5000);
    }
};

// Empties the queue, oldest chunk first. It returns at the first refused take, so audio that
// arrives later is left for the next call.
QList<CaptureChunk> takeAll(const CaptureSubscriptionPtr& subscription)
{
    QList<CaptureChunk> chunks;
    CaptureChunk chunk;
    while (subscription->takeChunk(chunk))
        chunks.append(chunk);
    return chunks;
}

}  // namespace

class TestMicrophoneCapture : public QObject
{
    Q_OBJECT

private slots:
    // At 48 kHz a 20 ms chunk is 960 frames or 3840 bytes. The 480 frames left over are handed on
    // as a short chunk of 1920 bytes, not held back for the next callback.
    void floatMonoIsCutIntoTwentyMillisecondChunks()
    {
        Rig rig;
        QObject owner;
        CaptureSubscriptionPtr sub = rig.service->subscribe(&owner, CaptureConsumerKind::MicrophoneTest);
        QVERIFY(rig.waitOpen());
        // Two and a half chunks in one callback: 960, 960 and 480 frames.
        rig.device->push(floatFrames(2400, 0.25f));
        // Waiting for all 9600 bytes makes sure that the three chunks are there before they are
        // taken.
        QVERIFY(QTest::qWaitFor([&] { return sub->queuedBytes() == 2400 * 4; }, 5000));
        const QList<CaptureChunk> chunks = takeAll(sub);
        QCOMPARE(chunks.size(), 3);
        QCOMPARE(chunks[0].data.size(), 3840);
        QCOMPARE(chunks[1].data.size(), 3840);
        QCOMPARE(chunks[2].data.size(), 1920);
        QCOMPARE(chunks[1].sequence, chunks[0].sequence + 1);
        QCOMPARE(chunks[2].sequence, chunks[1].sequence + 1);
        for (const CaptureChunk& chunk : chunks) {
            QCOMPARE(chunk.sampleRate, 48000);
            QCOMPARE(chunk.channels, 1);
            QCOMPARE(chunk.sampleFormat, 5);
        }
        // The first chunk starts 50 ms before the callback's time.
        QCOMPARE(chunks[0].timestampMs, rig.clock.now() - 50);
        // The block spans 50 ms and ends at the callback's time, so the second chunk, 20 ms in,
        // starts at 50 - 20 = 30 ms before it. The clock has not moved since the push, so now() is
        // still that time.
        QCOMPARE(chunks[1].timestampMs, rig.clock.now() - 30);
        QCOMPARE(rig.service->snapshot().state, int(audio_capture::CaptureState::Running));
        QCOMPARE(rig.service->snapshot().activeDeviceId, QByteArray("mic:a"));
    }

    // A new stream's first block keeps what the source recorded since the
    // open, judged by the service's clock: a source that hands over two
    // seconds per block delivers its first block two seconds after the
    // open, all of it new; a block handed over at once is the source's
    // backlog, of which the newest eighth of a second starts the stream.
    // The kept part ends with the block's newest frames, and the stream goes
    // on.
    void firstBlockKeepsWhatCameAfterTheOpen_data()
    {
        // The rows follow one rule: the kept time is the time since the open, but at least 125 ms
        // and at most the block. For 300 ms and a 1000 ms block that is 300; for 0 and 1000 it is
        // 125; for 0 and 40 it is 40.
        QTest::addColumn<int>("sinceOpenMs");
        QTest::addColumn<int>("blockMs");
        QTest::addColumn<int>("keptMs");
        QTest::newRow("two seconds, two seconds after the open") << 2000 << 2000 << 2000;
        QTest::newRow("two seconds, one and a half after the open") << 1500 << 2000 << 1500;
        QTest::newRow("one second, 300 ms after the open") << 300 << 1000 << 300;
        QTest::newRow("one second at once") << 0 << 1000 << 125;
        QTest::newRow("40 ms at once") << 0 << 40 << 40;
        QTest::newRow("20 ms after 20 ms") << 20 << 20 << 20;
    }

    void firstBlockKeepsWhatCameAfterTheOpen()
    {
        QFETCH(int, sinceOpenMs);
        QFETCH(int, blockMs);
        QFETCH(int, keptMs);
        Rig rig;
        CaptureSubscriptionPtr recording = rig.service->subscribe(nullptr, CaptureConsumerKind::Recording);
        QVERIFY(rig.waitOpen());
        // Moved before the push, so the service sees the block arrive this long after the open.
        rig.clock.advance(sinceOpenMs);
        const int frames = blockMs * 48;
        // The last 480 frames, 10 ms, have their own level. If the cut took the wrong end of the
        // block, the final sample would read 0.2 and not 0.9.
        QByteArray block = floatFrames(frames - 480, 0.2f);
        block += floatFrames(480, 0.9f);
        rig.device->push(block);
        // 48 frames per millisecond and 4 bytes per frame: 125 ms are 24000 bytes.
        const qsizetype expected = qsizetype(keptMs) * 48 * 4;
        // The wait accepts more than expected on purpose. Together with the pause after it, this
        // gives surplus audio time to show up, and the exact sum below then rejects it.
        QVERIFY2(QTest::qWaitFor([&] { return recording->queuedBytes() >= expected; }, 5000),
                 qPrintable(QString::number(recording->queuedBytes())));
        QTest::qWait(50);
        const QList<CaptureChunk> chunks = takeAll(recording);
        qsizetype bytes = 0;
        for (const CaptureChunk& chunk : chunks)
            bytes += chunk.data.size();
        QCOMPARE(bytes, expected);
        float last = 0;
        // The last four bytes of the last chunk are the newest sample of the stream.
        std::memcpy(&last, chunks.constLast().data.constData() + chunks.constLast().data.size() - 4, 4);
        QCOMPARE(last, 0.9f);
        rig.clock.advance(20);
        // Only the first block is cut by age: this one arrives whole, 3840 bytes into a queue that
        // takeAll has just emptied.
        rig.device->push(floatFrames(960, 0.5f));
        QVERIFY(QTest::qWaitFor([&] { return recording->queuedBytes() == 960 * 4; }, 5000));
        QVERIFY(recording->errorText().isEmpty());
        // Still the first open, so trimming the block did not restart the device.
        QCOMPARE(rig.device->opens.load(), 1);
    }

    // A block that does not fit the ring once audio flows is a gap. When the
    // device is then missing from the list (gone before the list is looked
    // at, or after), it is the device lost: the recording ends as for an
    // unplugged microphone and keeps its audio up to the gap. A source that
    // is still there and delivers again makes the gap a recording error.
    void blockLostThenTheVerdict_data()
    {
        QTest::addColumn<int>("gone");  // 0: stays, 1: before the block, 2: after it
        QTest::addColumn<QString>("error");
        // Codes seen in these tests: 0 for a subscription refused at the start, 1 for a
        // disconnected microphone, 2 for a gap in the recording, 3 for something that no longer
        // responds.
        QTest::addColumn<int>("code");
        QTest::newRow("source stays") << 0 << "Capture ingress overflow" << 2;
        QTest::newRow("device gone before the block") << 1 << "Microphone disconnected" << 1;
        QTest::newRow("device gone after the block") << 2 << "Microphone disconnected" << 1;
    }

    void blockLostThenTheVerdict()
    {
        QFETCH(int, gone);
        QFETCH(QString, error);
        QFETCH(int, code);
        Rig rig;
        CaptureSubscriptionPtr recording = rig.service->subscribe(nullptr, CaptureConsumerKind::Recording);
        QVERIFY(rig.waitOpen());
        // Two blocks of two seconds, each two seconds after the last.
        for (int i = 0; i < 2; ++i) {
            // Advancing before each push makes the first block two seconds old at most, so it is
            // kept whole. After two rounds the queue holds 2 * 384000 = 768000 bytes.
            rig.clock.advance(2000);
            rig.device->push(floatFrames(96000, 0.1f * float(i + 1)));
            QVERIFY(QTest::qWaitFor([&] { return recording->queuedBytes() == (i + 1) * 384000; }, 5000));
        }
        // Replaces the list with the headset alone. The open device, mic:a, is then missing from
        // it, and that absence is what turns a gap into a disconnection.
        const auto unplug = [&] { rig.device->setMicrophones({microphone("mic:b", "Headset", true)}); };
        if (gone == 1)
            unplug();
        // Three seconds at once: more than the ring takes for this source.
        rig.clock.advance(100);
        // 144000 frames are 576000 bytes, against the 384000 of the blocks before.
        rig.device->push(floatFrames(144000, 0.7f));
        // With the device still listed, the gap alone must not fail the recording, because its
        // cause is not known yet. With the device already gone the verdict may come at once, so
        // that case skips the check.
        if (gone != 1) {
            QTest::qWait(100);
            QVERIFY2(recording->errorText().isEmpty(), qPrintable(recording->errorText()));
        }
        if (gone == 2) {
            unplug();
            // Makes the service look at the list again and find the device missing.
            rig.service->requestRefresh();
        } else if (gone == 0) {
            // One second later the source delivers again. It is alive, so the gap becomes an
            // overflow error, and this new audio must not be queued behind the gap.
            rig.clock.advance(1000);
            rig.device->push(floatFrames(960, 0.3f));
        }
        QVERIFY(QTest::qWaitFor([&] { return !recording->errorText().isEmpty(); }, 5000));
        QCOMPARE(recording->errorText(), error);
        QCOMPARE(recording->errorCode(), code);
        // The four seconds before the gap wait for the recorder, nothing of
        // the gap or after it.
        QCOMPARE(recording->queuedBytes(), qint64(2 * 384000));
    }

    // A sound server that hands over about two seconds per block (PulseAudio
    // with a long source latency), on every read: each block reaches the
    // consumer, newest frames last, and the device stays open. The stream
    // may begin with a small block: then the buffer the audio API reports
    // tells the ring what is coming.
    void twoSecondBlocksOnEveryRead_data()
    {
        // 96000 frames at 48 kHz are two seconds. The second row starts with 960 frames, 20 ms, so
        // the size of the first block alone would not announce the large ones.
        QTest::addColumn<int>("bufferFrames");  // as the audio API reports it; 0: not reported
        QTest::addColumn<int>("firstBlockFrames");  // 0: the first block is two seconds as well
        QTest::newRow("two seconds from the first block, buffer not reported") << 0 << 0;
        QTest::newRow("small first block, two-second buffer reported") << 96000 << 960;
    }

    void twoSecondBlocksOnEveryRead()
    {
        QFETCH(int, bufferFrames);
        QFETCH(int, firstBlockFrames);
        Rig rig;
        // Set before the subscription opens the device, so the open already reports it.
        rig.device->format.bufferFrames = bufferFrames;
        QObject owner;
        CaptureSubscriptionPtr sub = rig.service->subscribe(&owner, CaptureConsumerKind::MicrophoneTest);
        QVERIFY(rig.waitOpen());
        if (firstBlockFrames > 0) {
            rig.device->push(floatFrames(firstBlockFrames, 0.05f));
            // A 20 ms block is below the 125 ms that a new stream keeps in any case, so it arrives
            // whole even though the clock has not moved.
            QVERIFY(QTest::qWaitFor([&] { return sub->queuedBytes() == firstBlockFrames * 4; }, 5000));
            // Leaves the queue empty, so the loop below sees only samples from its own blocks.
            takeAll(sub);
        }
        // Neighbouring levels differ, so the last sample of one block cannot be mistaken for that
        // of the next.
        const float levels[] = {0.2f, 0.6f, 0.1f, 0.9f, 0.4f};
        for (const float level : levels) {
            // 96000 frames of 32-bit float mono at 48 kHz: 384000 bytes.
            QByteArray block = floatFrames(96000 - 960, level / 2);
            block += floatFrames(960, level);
            QCOMPARE(block.size(), 384000);
            rig.device->push(block);
            rig.clock.advance(2000);
            float last = -1;
            // The check is the newest sample and not a byte count: a first block may be trimmed to
            // its end, and the queue of a microphone test drops old audio beyond 100 ms. An error
            // also ends the wait, so the check after it prints the error's text instead of a
            // timeout.
            QVERIFY2(QTest::qWaitFor(
                         [&] {
                             const QList<CaptureChunk> chunks = takeAll(sub);
                             if (!chunks.isEmpty()) {
                                 const QByteArray& data = chunks.constLast().data;
                                 std::memcpy(&last, data.constData() + data.size() - 4, 4);
                             }
                             return last == level || !sub->errorText().isEmpty();
                         },
                         5000),
                     qPrintable(QStringLiteral("level %1, last %2").arg(level).arg(last)));
            QVERIFY2(sub->errorText().isEmpty(), qPrintable(sub->errorText()));
            QCOMPARE(rig.service->snapshot().state, int(audio_capture::CaptureState::Running));
        }
        // A single open for the whole run: no block made the service reopen the device.
        QCOMPARE(rig.device->opens.load(), 1);
    }

    void lastUnsubscribeReturnsToIdle()
    {
        Rig rig;
        CaptureSubscriptionPtr test = rig.service->subscribe(nullptr, CaptureConsumerKind::MicrophoneTest);
        CaptureSubscriptionPtr voice = rig.service->subscribe(nullptr, CaptureConsumerKind::Voice);
        QVERIFY(rig.waitOpen());
        rig.device->push(floatFrames(960, 0.1f));
        QVERIFY(rig.waitState(audio_capture::CaptureState::Running));
        rig.service->unsubscribe(test);
        // Unsubscribing twice must count once. If the second call were counted against the voice
        // subscription, the device would close here, and the pause below gives it time to do so.
        rig.service->unsubscribe(test);
        QTest::qWait(50);
        QVERIFY(rig.device->open.load());
        rig.service->unsubscribe(voice);
        QVERIFY(rig.waitState(audio_capture::CaptureState::Idle));
        // Idle clears what described the active device: id, name and default flag. activeIsCapture
        // stays true, its value when nothing is open.
        const CaptureSnapshot snapshot = rig.service->snapshot();
        QVERIFY(snapshot.activeDeviceId.isEmpty());
        QVERIFY(snapshot.activeDeviceName.isEmpty());
        QVERIFY(!snapshot.activeIsDefault);
        QVERIFY(snapshot.activeIsCapture);
        QVERIFY(!rig.device->open.load());
        // Audio received before the unsubscribe can still be taken; once it has been, the
        // subscription reports itself drained.
        takeAll(test);
        QVERIFY(test->isDrained());
    }

    void ownerDestroyedUnsubscribes()
    {
        Rig rig;
        // Held by pointer so that the test can destroy the owner while the subscription is alive.
        auto owner = std::make_unique<QObject>();
        CaptureSubscriptionPtr first = rig.service->subscribe(owner.get(), CaptureConsumerKind::MicrophoneTest);
        // The same owner and kind get the same subscription.
        QCOMPARE(rig.service->subscribe(owner.get(), CaptureConsumerKind::MicrophoneTest), first);
        QVERIFY(rig.waitOpen());
        owner.reset();
        QVERIFY(rig.waitState(audio_capture::CaptureState::Idle));
        // The subscription has already ended with its owner, and ending it again must do no harm.
        // No audio was pushed, so it is drained without a take.
        rig.service->unsubscribe(first);
        QVERIFY(first->isDrained());
    }

    void secondRecordingIsRefused()
    {
        Rig rig;
        CaptureSubscriptionPtr first = rig.service->subscribe(nullptr, CaptureConsumerKind::Recording);
        QVERIFY(rig.waitOpen());
        // The first recording has to be registered before the second one asks, or the refusal
        // would not be certain.
        QVERIFY(QTest::qWaitFor([&] { return rig.service->snapshot().recordingActive; }, 5000));
        CaptureSubscriptionPtr second = rig.service->subscribe(nullptr, CaptureConsumerKind::Recording);
        QVERIFY(QTest::qWaitFor([&] { return !second->errorText().isEmpty(); }, 5000));
        QCOMPARE(second->errorText(), QStringLiteral("Another recording is active"));
        QCOMPARE(second->errorCode(), 0);
        // A refused subscription is drained from the start, so a consumer that reads until then
        // finishes at once.
        QVERIFY(second->isDrained());
        // The refusal must not touch the first recording, which still gets its audio.
        rig.device->push(floatFrames(960, 0.5f));
        QVERIFY(QTest::qWaitFor([&] { return first->queuedBytes() == 3840; }, 5000));
        QVERIFY(first->errorText().isEmpty());
    }

    void absentSavedMicrophone_data()
    {
        QTest::addColumn<bool>("confirmFallback");
        QTest::newRow("unconfirmed") << false;
        QTest::newRow("confirmed") << true;
    }

    void absentSavedMicrophone()
    {
        QFETCH(bool, confirmFallback);
        Rig rig;
        rig.service->restoreSavedMicrophone("mic:gone", QString());
        // Whether the saved id exists can only be judged against a known list, so the subscription
        // waits for it.
        QVERIFY(rig.waitListed());
        CaptureSubscriptionPtr sub = rig.service->subscribe(nullptr, CaptureConsumerKind::Recording, confirmFallback);
        if (!confirmFallback) {
            QVERIFY(QTest::qWaitFor([&] { return !sub->errorText().isEmpty(); }, 5000));
            QCOMPARE(sub->errorText(),
                     QStringLiteral("Saved microphone is unavailable or ambiguous; reselect it or confirm the "
                                    "active fallback"));
            QCOMPARE(sub->errorCode(), 0);
            // Gives a wrong open time to happen: without the confirmation the device must not be
            // opened at all.
            QTest::qWait(50);
            QCOMPARE(rig.device->opens.load(), 0);
            return;
        }
        QVERIFY(rig.waitOpen());
        // mic:a is the default in the rig, which is where a confirmed fallback goes.
        QCOMPARE(rig.device->openedId, QByteArray("mic:a"));
        rig.device->push(floatFrames(960, 0.5f));
        QVERIFY(rig.waitState(audio_capture::CaptureState::Running));
        const CaptureSnapshot snapshot = rig.service->snapshot();
        QCOMPARE(snapshot.microphoneNotice, QStringLiteral("Selected microphone is unavailable; using system default"));
        // The fallback does not replace the saved choice: the missing id stays selected, and the
        // notice tells which device is used meanwhile.
        QCOMPARE(snapshot.selectedMicrophoneId, QByteArray("mic:gone"));
        QVERIFY(sub->errorText().isEmpty());
    }

    void ambiguousLegacyNameStaysPending()
    {
        Rig rig;
        // Two microphones share one name, and the saved choice below has a name but no id. Nothing
        // tells which of them was meant, so the service reports it instead of picking one.
        rig.device->microphones = {microphone("mic:a", "USB", true), microphone("mic:b", "USB", false)};
        rig.service->restoreSavedMicrophone(QByteArray(), QStringLiteral("USB"));
        QVERIFY(QTest::qWaitFor([&] { return !rig.service->snapshot().microphoneNotice.isEmpty(); }, 5000));
        QCOMPARE(rig.service->snapshot().microphoneNotice,
                 QStringLiteral("Saved microphone name is missing or ambiguous; reselect the device"));
        CaptureSubscriptionPtr sub = rig.service->subscribe(nullptr, CaptureConsumerKind::Recording);
        // The open question blocks a recording that was started without confirming the fallback.
        QVERIFY(QTest::qWaitFor([&] { return !sub->errorText().isEmpty(); }, 5000));
        QSignalSpy finished(rig.service.get(), &MicrophoneCaptureService::selectionFinished);
        // Choosing by id settles it, since ids differ where names do not. The notice is gone once
        // the list has been refreshed.
        rig.service->selectMicrophone("mic:b");
        QVERIFY(QTest::qWaitFor([&] { return finished.count() == 1; }, 5000));
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QTest::qWait(50);
        rig.service->requestRefresh();
        QVERIFY(QTest::qWaitFor([&] { return rig.service->snapshot().microphoneNotice.isEmpty(); }, 5000));
    }

    // The backend refuses each open, so the schedule shows in the number of attempts. They fall at
    // 0, 1000, 3000, 8000 and 308000 ms on the test's clock.
    void refusingBackendRetriesOnSchedule()
    {
        Rig rig;
        rig.device->refuse = true;
        CaptureSubscriptionPtr voice = rig.service->subscribe(nullptr, CaptureConsumerKind::Voice);
        QVERIFY(QTest::qWaitFor([&] { return rig.device->opens.load() == 1; }, 5000));
        QVERIFY(rig.waitState(audio_capture::CaptureState::Lost));
        QCOMPARE(rig.service->snapshot().errorText, QStringLiteral("device refused"));
        // The delay counts from the failed attempt before it; the state is the one reached once
        // the next attempt has failed as well.
        struct Step { qint64 delay; audio_capture::CaptureState after; };
        // The fourth failure in a row turns Lost into Faulted. That does not end the retries,
        // which go on at 300000 ms.
        const Step steps[] = {{1000, audio_capture::CaptureState::Lost}, {2000, audio_capture::CaptureState::Lost},
                              {5000, audio_capture::CaptureState::Faulted}, {300000, audio_capture::CaptureState::Faulted}};
        int opens = 1;
        for (const Step& step : steps) {
            // One millisecond short of the delay nothing may happen. The 40 ms of real time let an
            // early attempt show itself.
            rig.clock.advance(step.delay - 1);
            QTest::qWait(40);
            QCOMPARE(rig.device->opens.load(), opens);
            rig.clock.advance(1);
            QVERIFY(QTest::qWaitFor([&] { return rig.device->opens.load() == opens + 1; }, 5000));
            ++opens;
            // Waits for the failure to be recorded before the clock moves again, because the next
            // delay starts from it.
            QVERIFY(rig.waitState(step.after));
        }
        // A voice consumer is never failed by losses.
        QVERIFY(voice->errorText().isEmpty());
    }

    void hungNativeCallFailsEverySubscriptionOnce()
    {
        Rig rig;
        // The open call blocks until the semaphore is released at the end of the test. Both
        // subscriptions depend on that one call.
        rig.device->hang = true;
        CaptureSubscriptionPtr voice = rig.service->subscribe(nullptr, CaptureConsumerKind::Voice);
        CaptureSubscriptionPtr test = rig.service->subscribe(nullptr, CaptureConsumerKind::MicrophoneTest);
        QVERIFY(QTest::qWaitFor([&] { return rig.device->opens.load() == 1; }, 5000));
        QSignalSpy branch(rig.service.get(), &MicrophoneCaptureService::branchError);
        // The limit is 3000 ms: at 2999 the check stays silent, and one millisecond more makes it
        // report.
        rig.clock.advance(2999);
        rig.service->watchNativeCalls();
        QCOMPARE(branch.count(), 0);
        rig.clock.advance(1);
        rig.service->watchNativeCalls();
        // The second check finds the same hung call and must not report it again.
        rig.service->watchNativeCalls();
        QCOMPARE(branch.count(), 1);
        const QString text = QStringLiteral(
            "Native audio device operation is unresponsive; restart the application if it does not recover");
        QCOMPARE(branch.at(0).at(0).toString(), text);
        for (const CaptureSubscriptionPtr& sub : {voice, test}) {
            QCOMPARE(sub->errorText(), text);
            QCOMPARE(sub->errorCode(), 3);
        }
        const CaptureSnapshot snapshot = rig.service->snapshot();
        QCOMPARE(snapshot.state, int(audio_capture::CaptureState::Faulted));
        // The snapshot has the short text, while the signal and the subscriptions also carry the
        // advice to restart.
        QCOMPARE(snapshot.errorText, QStringLiteral("Native audio device operation is unresponsive"));
        // Lets the hung call return, so that the service can be destroyed.
        rig.device->release.release();
    }

    void busyVoiceConsumerIsFailedWhileRecordingGoesOn()
    {
        Rig rig;
        CaptureSubscriptionPtr voice = rig.service->subscribe(nullptr, CaptureConsumerKind::Voice);
        CaptureSubscriptionPtr recording = rig.service->subscribe(nullptr, CaptureConsumerKind::Recording);
        QVERIFY(rig.waitOpen());
        rig.device->push(floatFrames(960, 0.2f));
        QVERIFY(QTest::qWaitFor([&] { return voice->queuedBytes() == 3840; }, 5000));
        CaptureChunk chunk;
        // Taking a chunk makes the voice consumer busy until it comes back for more, which it does
        // not do here.
        QVERIFY(voice->takeChunk(chunk));
        QSignalSpy branch(rig.service.get(), &MicrophoneCaptureService::branchError);
        // The voice consumer never finishes; audio keeps flowing.
        for (int i = 0; i < 20; ++i) {
            // Twenty rounds of 100 ms make two seconds on the test's clock. At most 20 chunks wait
            // in the voice queue, below its limit of 25, so the error comes from the silent
            // consumer and not from an overflow.
            rig.clock.advance(100);
            rig.device->push(floatFrames(960, 0.2f));
            // Real time for the service to handle each block before the clock moves again.
            QTest::qWait(15);
        }
        QVERIFY(QTest::qWaitFor([&] { return !voice->errorText().isEmpty(); }, 5000));
        QCOMPARE(voice->errorText(),
                 QStringLiteral("Voice recognition is unresponsive; restart the application. Recording is unaffected."));
        QCOMPARE(voice->errorCode(), 3);
        rig.clock.advance(100);
        rig.device->push(floatFrames(960, 0.2f));
        QTest::qWait(40);
        // One more block after the failure brings no second report.
        QCOMPARE(branch.count(), 1);
        QVERIFY(recording->errorText().isEmpty());
        // 22 blocks were pushed in all, and the recording got them while the voice branch failed.
        QVERIFY(takeAll(recording).size() >= 20);
    }

    void untakenQueuesDropAtTheirLimit_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("chunksKept");
        // 500 ms and 100 ms of 20 ms chunks.
        QTest::newRow("voice") << int(CaptureConsumerKind::Voice) << 25;
        QTest::newRow("microphone test") << int(CaptureConsumerKind::MicrophoneTest) << 5;
    }

    void untakenQueuesDropAtTheirLimit()
    {
        QFETCH(int, kind);
        QFETCH(int, chunksKept);
        Rig rig;
        CaptureSubscriptionPtr sub = rig.service->subscribe(nullptr, CaptureConsumerKind(kind));
        QVERIFY(rig.waitOpen());
        // One block at a time, each waited for, so the queue reaches its limit exactly and nothing
        // has been dropped so far.
        for (int i = 0; i < chunksKept; ++i) {
            rig.device->push(floatFrames(960, 0.1f));
            QVERIFY(QTest::qWaitFor([&] { return sub->queuedBytes() == qint64(i + 1) * 3840; }, 5000));
        }
        QVERIFY(!sub->takeOverflow());
        rig.device->push(floatFrames(960, 0.1f));
        // The chunk over the limit empties the queue and starts it anew. For voice, one chunk of
        // 3840 bytes is left, not 26 of them.
        QVERIFY(QTest::qWaitFor([&] { return sub->queuedBytes() == 3840; }, 5000));
        QVERIFY(sub->takeOverflow());
        // Reading the overflow flag clears it, so one drop is reported once.
        QVERIFY(!sub->takeOverflow());
        QVERIFY(sub->errorText().isEmpty());
        // A drop is no error for these two kinds. It is counted as a discontinuity, which tells
        // the consumer that the audio has a hole.
        QCOMPARE(sub->discontinuities(), quint64(1));
    }

    void unplugWhileRecordingEndsIt()
    {
        Rig rig;
        CaptureSubscriptionPtr recording = rig.service->subscribe(nullptr, CaptureConsumerKind::Recording);
        CaptureSubscriptionPtr voice = rig.service->subscribe(nullptr, CaptureConsumerKind::Voice);
        QVERIFY(rig.waitOpen());
        rig.device->push(floatFrames(960, 0.1f));
        QVERIFY(rig.waitState(audio_capture::CaptureState::Running));
        // The open mic:a vanishes, and the headset takes over as the default.
        rig.device->setMicrophones({microphone("mic:b", "Headset", true)});
        rig.service->requestRefresh();
        QVERIFY(QTest::qWaitFor([&] { return !recording->errorText().isEmpty(); }, 5000));
        QCOMPARE(recording->errorText(), QStringLiteral("Microphone disconnected"));
        QCOMPARE(recording->errorCode(), 1);
        // Its audio stays readable for the recorder.
        QCOMPARE(takeAll(recording).size(), 1);
        // Only the recording ends with its device; a voice subscription can go on with another
        // microphone.
        QVERIFY(voice->errorText().isEmpty());
    }

    void withoutRecordingCaptureFollowsTheDefault()
    {
        Rig rig;
        CaptureSubscriptionPtr test = rig.service->subscribe(nullptr, CaptureConsumerKind::MicrophoneTest);
        QVERIFY(rig.waitOpen());
        QCOMPARE(rig.device->openedId, QByteArray("mic:a"));
        // Both microphones stay connected and only the default mark moves, so the switch follows
        // the default and not a lost device.
        rig.device->setMicrophones({microphone("mic:a", "Desk microphone", false), microphone("mic:b", "Headset", true)});
        rig.service->requestRefresh();
        QVERIFY(QTest::qWaitFor([&] { return rig.device->openedId == "mic:b" && rig.device->open.load(); }, 5000));
        // Exactly one reopen, and the subscription lives through it without an error.
        QCOMPARE(rig.device->opens.load(), 2);
        QVERIFY(test->errorText().isEmpty());
    }

    void choicesAreSavedAndRestored()
    {
        AppSettings& settings = AppSettings::instance();
        // The settings object is shared by the tests of this process, so a microphone saved
        // earlier is cleared first.
        settings.setValue(QStringLiteral("user_microphone_device_id"), QString());
        {
            Rig rig;
            loadSavedAudioDevices(*rig.service);
            QVERIFY(rig.waitListed());
            QSignalSpy finished(rig.service.get(), &MicrophoneCaptureService::selectionFinished);
            rig.service->selectMicrophone("mic:b");
            rig.service->selectSpeaker("spk:a");
            QVERIFY(QTest::qWaitFor([&] {
                return settings.value(QStringLiteral("user_microphone_device_id")).toString() == "mic:b"
                    && settings.value(QStringLiteral("user_speaker_device_id")).toString() == "spk:a";
            }, 5000));
            // Two choices but one signal: selectionFinished answers for the microphone alone.
            QCOMPARE(finished.count(), 1);
        }
        // The first rig is destroyed by now, so this service can know the choices only from the
        // settings.
        Rig next;
        loadSavedAudioDevices(*next.service);
        // Both choices are restored on the service's own thread, one after the
        // other: wait for the pair, not just the first.
        QVERIFY(QTest::qWaitFor([&] {
            const CaptureSnapshot restored = next.service->snapshot();
            return restored.selectedMicrophoneId == "mic:b" && restored.selectedSpeakerId == "spk:a";
        }, 5000));
        CaptureSubscriptionPtr sub = next.service->subscribe(nullptr, CaptureConsumerKind::MicrophoneTest);
        QVERIFY(next.waitOpen());
        // The restored mic:b is opened although mic:a is the default.
        QCOMPARE(next.device->openedId, QByteArray("mic:b"));
    }

    void selectionIsLockedDuringRecording()
    {
        Rig rig;
        CaptureSubscriptionPtr recording = rig.service->subscribe(nullptr, CaptureConsumerKind::Recording);
        QVERIFY(rig.waitOpen());
        // The lock applies once the recording is registered, so the choice is made after that.
        QVERIFY(QTest::qWaitFor([&] { return rig.service->snapshot().recordingActive; }, 5000));
        QSignalSpy finished(rig.service.get(), &MicrophoneCaptureService::selectionFinished);
        rig.service->selectMicrophone("mic:b");
        QVERIFY(QTest::qWaitFor([&] { return finished.count() == 1; }, 5000));
        // The first argument tells whether the choice was accepted, the third why it was not.
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(finished.at(0).at(2).toString(),
                 QStringLiteral("Microphone selection is locked during recording or switching"));
        // This id is not in the list, and the recording ends right after the request. The test
        // asks only that the request is answered with a signal, so that a caller waiting for one
        // is not left hanging.
        rig.service->selectMicrophone("mic:zz");
        rig.service->unsubscribe(recording);
        QVERIFY(QTest::qWaitFor([&] { return finished.count() == 2; }, 5000));
    }
};

TESSARA_TEST_MAIN(TestMicrophoneCapture)
#include "test_microphone_capture.moc"
