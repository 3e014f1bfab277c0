// The audio settings controls and the device manager's microphone test
// over a capture service whose backend the test drives.
#include "FakeCaptureBackend.h"

#include "app/AppSettings.h"
#include "audio/AudioSettingWidget.h"
#include "audio/AudioWaveWidget.h"
#include "audio/CommonAudioManager.h"
#include "support/MessageBoxScript.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace tessara::test;

namespace {

// The service is declared after the clock and the shared device state, so it is destroyed first,
// while the clock behind its time source still exists. Keep that order when adding members.
struct Rig
{
    SteadyTestClock clock;
    // The backend moves into the service, so this shared pointer is the test's way to change
    // devices and push audio afterwards.
    std::shared_ptr<FakeCaptureBackend::Shared> device = std::make_shared<FakeCaptureBackend::Shared>();
    std::unique_ptr<MicrophoneCaptureService> service;
    // Holds the outcome of the constructor's wait, because a constructor cannot end the test
    // function that creates the rig. Tests check it with QVERIFY before relying on the device
    // lists.
    bool listed = false;

    Rig()
    {
        // Set before the service is built, so its first listing finds them. The default speaker is
        // the second one, which tells "marked default" apart from "first in the list".
        device->microphones = {microphone("mic:a", "Desk microphone", true), microphone("mic:b", "Headset", false)};
        device->speakers = {speaker("spk:a", "Speakers", false), speaker("spk:b", "Monitor", true)};
        service = std::make_unique<MicrophoneCaptureService>(std::make_unique<FakeCaptureBackend>(device),
                                                             clock.source());
        // The argument false asks for speakers and true for microphones. qWaitFor keeps processing
        // events while it waits, up to 5 seconds.
        listed = QTest::qWaitFor([this] { return service->devices(false).size() == 2; }, 5000);
    }
};

QStringList texts(const QComboBox& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.itemText(i);
    return out;
}

// The sign flips every 24 frames: frames 0 to 23 are -1, 24 to 47 are +1, and so on. 960 frames
// make 20 full periods, and each sample has magnitude 1.
QByteArray squareWave(int frames)
{
    // Four bytes per frame, one 32-bit float for a single channel. Leaving the array uninitialized
    // is fine because the loop writes each byte of it.
    QByteArray data(frames * 4, Qt::Uninitialized);
    for (int i = 0; i < frames; ++i) {
        const float v = (i / 24) % 2 ? 1.0f : -1.0f;
        std::memcpy(data.data() + i * 4, &v, 4);
    }
    return data;
}

}  // namespace

class TestAudioSettings : public QObject
{
    Q_OBJECT

private slots:
    // Entry 0 is the system default, so the two devices sit at 1 and 2. A saved id that matches
    // neither gets an extra entry at the end, index 3, and that entry is the current one.
    void fillsDeviceLists_data()
    {
        QTest::addColumn<QByteArray>("selected");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("current");
        const QStringList base{"System default", "Desk microphone [Default]", "Headset"};
        QTest::newRow("system default") << QByteArray() << base << 0;
        QTest::newRow("listed device") << QByteArray("mic:b") << base << 2;
        QTest::newRow("absent saved device") << QByteArray("mic:gone")
                                             << (QStringList(base) << "Selected device unavailable") << 3;
    }

    void fillsDeviceLists()
    {
        QFETCH(QByteArray, selected);
        QFETCH(QStringList, expected);
        QFETCH(int, current);
        QComboBox list;
        // An entry from an earlier fill: it must be gone afterwards. It is added before the spies
        // attach, since the first item of an empty combo box moves the index from -1 to 0 and
        // emits currentIndexChanged.
        list.addItem(QStringLiteral("stale"));
        QSignalSpy activated(&list, &QComboBox::activated);
        QSignalSpy changed(&list, &QComboBox::currentIndexChanged);
        fillAudioDeviceList(&list,
                            {microphone("mic:a", "Desk microphone", true), microphone("mic:b", "Headset", false)},
                            selected);
        QCOMPARE(texts(list), expected);
        QCOMPARE(list.currentIndex(), current);
        QCOMPARE(list.itemData(0).toByteArray(), QByteArray());
        // Holds for the absent device too: its placeholder entry carries the saved id, so reading
        // the current entry back does not lose the choice.
        QCOMPARE(list.currentData().toByteArray(), selected);
        QCOMPARE(activated.count(), 0);
        QCOMPARE(changed.count(), 0);
        // Filling must be silent, but signals left blocked would also make the counts above zero
        // and would then swallow the user's own choices.
        QVERIFY(!list.signalsBlocked());
    }

    void noMicrophonesDisablesTheTestButton()
    {
        Rig rig;
        QVERIFY(rig.listed);
        {
            // The list is shared with the backend, so it changes under its mutex. The inner block
            // releases the lock before the refresh is requested.
            std::lock_guard<std::mutex> lock(rig.device->mutex);
            rig.device->microphones.clear();
        }
        rig.service->requestRefresh();
        // The refresh completes later, so the controls are filled only after the service reports
        // the empty list.
        QVERIFY(QTest::qWaitFor([&] { return rig.service->devices(true).isEmpty(); }, 5000));
        QWidget host;
        CommonAudioManager manager(&host, rig.service.get());
        QComboBox mics, speakers;
        QPushButton micTest, speakerTest;
        refreshAudioSettingControls(&manager, &mics, &speakers, &micTest, &speakerTest);
        QCOMPARE(texts(mics), QStringList{"System default"});
        QVERIFY(!micTest.isEnabled());
        // The two speakers are still there, so the missing microphones must not disable the
        // speaker test.
        QVERIFY(speakerTest.isEnabled());
    }

    void pageFollowsTheManager()
    {
        Rig rig;
        QVERIFY(rig.listed);
        // The host is declared before its child manager, so the manager is destroyed first and
        // leaves its parent. The other way round, the host would delete an object that lives on
        // the stack.
        QWidget host;
        CommonAudioManager manager(&host, rig.service.get());
        QComboBox mics, speakers;
        QPushButton micTest, speakerTest;
        connectAudioSettingWidget(&manager, &mics, &speakers, &micTest, &speakerTest, &host);
        // No wait comes before this check: connecting the page also fills it at once.
        QCOMPARE(texts(speakers), (QStringList{"System default", "Speakers", "Monitor [Default]"}));
        QVERIFY(mics.isEnabled());
        // Nothing is being captured yet, so no device name follows the colon.
        QCOMPARE(mics.toolTip(), QStringLiteral("Active microphone: "));

        // Choosing a microphone goes to the service and the list follows.
        mics.activated(2);
        // Emitting activated by hand does not move the combo box's own index, so index 2 can only
        // come from the page being refilled after the service took the choice. Index 2 is mic:b,
        // behind the default entry and mic:a.
        QVERIFY(QTest::qWaitFor([&] { return mics.currentIndex() == 2; }, 5000));
        QCOMPARE(rig.service->snapshot().selectedMicrophoneId, QByteArray("mic:b"));

        // While a recording runs the microphone cannot be switched.
        CaptureSubscriptionPtr recording = rig.service->subscribe(nullptr, CaptureConsumerKind::Recording);
        QVERIFY(QTest::qWaitFor([&] { return !mics.isEnabled(); }, 5000));
        rig.service->unsubscribe(recording);
        QVERIFY(QTest::qWaitFor([&] { return mics.isEnabled(); }, 5000));

        // The microphone test button starts and stops the test.
        micTest.click();
        QVERIFY(manager.isMicrophoneTestRunning());
        // The test counts as running right after the click, but the device opens later. Audio is
        // pushed once the open flag is set.
        QVERIFY(QTest::qWaitFor([&] { return rig.device->open.load(); }, 5000));
        rig.device->push(squareWave(960));
        QVERIFY(QTest::qWaitFor([&] { return micTest.text() == QStringLiteral("Stop Test"); }, 5000));
        micTest.click();
        QVERIFY(!manager.isMicrophoneTestRunning());
        // Checked without a wait: the stop and the button's text both change within the click.
        QCOMPARE(micTest.text(), QStringLiteral("Test"));
    }

    void managerErrorShowsAWarning()
    {
        Rig rig;
        QVERIFY(rig.listed);
        QWidget host;
        CommonAudioManager manager(&host, rig.service.get());
        QComboBox mics, speakers;
        QPushButton micTest, speakerTest;
        connectAudioSettingWidget(&manager, &mics, &speakers, &micTest, &speakerTest, &host);
        // In place before the error is provoked, because the warning comes up inside the
        // selectSpeaker call and has to be answered there.
        MessageBoxScript boxes;
        boxes.answer(4);
        // This id is in neither speaker entry of the rig, so the manager refuses it and reports an
        // error.
        manager.selectSpeaker("spk:none");
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().at(0).title, QStringLiteral("Audio device"));
        QVERIFY(boxes.boxes().at(0).lines.contains(QStringLiteral("Speaker is unavailable")));
        QCOMPARE(boxes.unexpected(), 0);
    }

    void chosenSpeakerIsStored()
    {
        Rig rig;
        QVERIFY(rig.listed);
        // Declared after the rig, so the manager goes away before the service it points to.
        CommonAudioManager manager(nullptr, rig.service.get());
        QComboBox mics, speakers;
        QPushButton micTest, speakerTest;
        QWidget host;
        connectAudioSettingWidget(&manager, &mics, &speakers, &micTest, &speakerTest, &host);
        // Entry 0 is the system default, so 1 is spk:a. The setting is written within the signal,
        // while the service takes the choice over later, hence the wait in the last check.
        speakers.activated(1);
        QCOMPARE(AppSettings::instance().value(QStringLiteral("user_speaker_device_id")).toString(),
                 QStringLiteral("spk:a"));
        QVERIFY(QTest::qWaitFor([&] { return rig.service->snapshot().selectedSpeakerId == "spk:a"; }, 5000));
    }

    // Both inputs have a constant magnitude, so the expected level is exact whether a meter uses
    // the peak, the mean magnitude or the root mean square.
    void meterLevels_data()
    {
        QTest::addColumn<QByteArray>("audio");
        QTest::addColumn<double>("level");
        QTest::newRow("silence") << floatFrames(960, 0.0f) << 0.0;
        QTest::newRow("full-scale square wave") << squareWave(960) << 1.0;
    }

    void meterLevels()
    {
        QFETCH(QByteArray, audio);
        QFETCH(double, level);
        Rig rig;
        QVERIFY(rig.listed);
        CommonAudioManager manager(nullptr, rig.service.get());
        QSignalSpy levels(&manager, &CommonAudioManager::audioDataUpdated);
        QSignalSpy peak(&manager, &CommonAudioManager::audioVolumeLevelChanged);
        QSignalSpy started(&manager, &CommonAudioManager::microphoneTestStarted);
        QVERIFY(manager.startMicrophoneTest());
        // Starting a running test succeeds without starting it again; the single
        // microphoneTestStarted signal checked below proves it.
        QVERIFY(manager.startMicrophoneTest());
        QVERIFY(QTest::qWaitFor([&] { return rig.device->open.load(); }, 5000));
        rig.device->push(audio);
        QVERIFY(levels.wait(5000));
        QCOMPARE(started.count(), 1);
        const QList<qreal> buckets = levels.at(0).at(0).value<QList<qreal>>();
        // One update carries 64 levels, and each must match because the pushed samples all have
        // the same magnitude.
        QCOMPARE(buckets, QList<qreal>(64, level));
        QCOMPARE(peak.at(0).at(0).toDouble(), level);
    }

    void stoppingEmitsZerosEvenWithoutAudio()
    {
        Rig rig;
        QVERIFY(rig.listed);
        CommonAudioManager manager(nullptr, rig.service.get());
        QSignalSpy levels(&manager, &CommonAudioManager::audioDataUpdated);
        QSignalSpy peak(&manager, &CommonAudioManager::audioVolumeLevelChanged);
        QSignalSpy stopped(&manager, &CommonAudioManager::microphoneTestStopped);
        // With no test running, a stop emits nothing, so listeners see no stop without a start.
        manager.stopMicrophoneTest();
        QCOMPARE(stopped.count(), 0);
        QVERIFY(manager.startMicrophoneTest());
        manager.stopMicrophoneTest();
        QCOMPARE(stopped.count(), 1);
        // No audio was pushed, so this single update comes from the stop itself. It returns the
        // meter to zero instead of leaving the last level standing.
        QCOMPARE(levels.count(), 1);
        QCOMPARE(levels.at(0).at(0).value<QList<qreal>>(), QList<qreal>(64, 0.0));
        QCOMPARE(peak.at(0).at(0).toDouble(), 0.0);
        QVERIFY(QTest::qWaitFor([&] { return rig.service->snapshot().state == int(audio_capture::CaptureState::Idle); }, 5000));
    }

    void hidingTheParentStopsTheMicrophoneTest()
    {
        Rig rig;
        QVERIFY(rig.listed);
        QWidget window;
        // Shown first so that hide() is a real change from visible to hidden.
        window.show();
        // Owned by the window, which is declared after the rig and so deletes the manager while
        // the service still exists.
        auto* manager = new CommonAudioManager(&window, rig.service.get());
        QSignalSpy stopped(manager, &CommonAudioManager::microphoneTestStopped);
        QVERIFY(manager->startMicrophoneTest());
        window.hide();
        QCOMPARE(stopped.count(), 1);
        QVERIFY(!manager->isMicrophoneTestRunning());
    }

    void failedTestSubscriptionReportsTheError()
    {
        Rig rig;
        QVERIFY(rig.listed);
        // Set before the start, so that the open call blocks inside the backend.
        rig.device->hang = true;
        CommonAudioManager manager(nullptr, rig.service.get());
        QSignalSpy errors(&manager, &CommonAudioManager::error);
        // Returns true although the open will hang: the failure reaches the manager later, through
        // the error signal.
        QVERIFY(manager.startMicrophoneTest());
        QVERIFY(QTest::qWaitFor([&] { return rig.device->opens.load() == 1; }, 5000));
        // 3000 ms is the age at which a native call counts as unresponsive. The clock moves only
        // by hand, so the check is called directly after it.
        rig.clock.advance(3000);
        rig.service->watchNativeCalls();
        QVERIFY(errors.wait(5000));
        QVERIFY(errors.at(0).at(0).toString().startsWith(QStringLiteral("Native audio device operation is unresponsive")));
        QVERIFY(!manager.isMicrophoneTestRunning());
        // Lets the blocked open call return before the rig is destroyed.
        rig.device->release.release();
    }

    void waveWidgetSetters()
    {
        AudioWaveWidget wave;
        QCOMPARE(wave.sampleCount(), 20);
        // 33 ms is the whole part of 1000 / 30, the interval for 30 frames a second.
        QCOMPARE(wave.updateTimer()->interval(), 33);
        QVERIFY(!wave.updateTimer()->isActive());
        wave.setSampleCount(80);
        // A bar width or frame rate of zero cannot be drawn with and reads back as 4 and 30. Zero
        // spacing is a valid value and is kept.
        wave.setBarWidth(0);
        wave.setFrameRate(0);
        wave.setBarSpacing(0);
        QCOMPARE(wave.barWidth(), 4);
        QCOMPARE(wave.frameRate(), 30);
        QCOMPARE(wave.barSpacing(), 0);
        // Bounds given in the wrong order are swapped; bounds outside 0 to 1, as in the next call,
        // are clamped.
        wave.setLevelRange(0.9, 0.2);
        QCOMPARE(wave.levelMin(), 0.2);
        QCOMPARE(wave.levelMax(), 0.9);
        wave.setLevelRange(-1, 5);
        QCOMPARE(wave.levelMin(), 0.0);
        QCOMPARE(wave.levelMax(), 1.0);
        // 64 levels for 80 bars: indexes 0 to 63 take the values and the other 16 are filled with
        // zero.
        wave.setLevels(QList<qreal>(64, 0.7));
        QCOMPARE(wave.levels().size(), 80);
        QCOMPARE(wave.levels().at(63), 0.7);
        QCOMPARE(wave.levels().at(64), 0.0);
        // NaN compares false with any number, so a plain range check can let it through. It has to
        // come out as 0.
        wave.setLevel(qQNaN());
        QCOMPARE(wave.level(), 0.0);
        wave.setLevel(3);
        QCOMPARE(wave.level(), 1.0);
    }

    // Qt Test runs this after the last test function, wherever it is declared, so the shared
    // instance is gone before static objects are destroyed.
    void cleanupTestCase() { MicrophoneCaptureService::destroyInstance(); }

    void dialogHasItsParts()
    {
        AudioSettingWidget dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("AudioSettingWidget"));
        // The lookup is by exact object name, so the spellings here must match the dialog's. A
        // name that is missing is printed as the failure message.
        for (const char* name : {"rootView", "titleWidget", "titleLabel", "btnClose", "speakerCombox",
                                 "btnSpeakerTest", "micphoneCombox", "btnMicphoneTest", "waveWidget"})
            QVERIFY2(dialog.findChild<QWidget*>(QLatin1String(name)), name);
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(dialog.waveDisplay()->sampleCount(), 80);
        QCOMPARE(dialog.waveDisplay()->levelMax(), 1.0);
        // No rig supplies devices here, so only the first entry is the same on each machine.
        QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("micphoneCombox"))->itemText(0),
                 QStringLiteral("System default"));
    }
};

TESSARA_TEST_MAIN(TestAudioSettings)
#include "test_audio_settings.moc"
