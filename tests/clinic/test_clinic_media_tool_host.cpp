// The media tool bar: still capture and recording requests with their
// blocker, the eye-side and eyelid codes, the recording limit and the idle
// suspension, TBUT timing, media times, combo syncing, modes, compare tools
// and the MeiboScale button. Time comes from a manual clock; the clocks are
// ticked by hand.
#include "app/AppSettings.h"
#include "app/EventManager.h"
#include "imaging/MediaSlider.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "support/EventRecorder.h"
#include "support/ManualClock.h"
#include "support/MessageBoxScript.h"
#include "support/RenderedContrast.h"
#include "support/ShippedLanguages.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using tessara::test::EventRecorder;
using tessara::test::ManualClock;
using tessara::test::MessageBoxScript;

namespace {

// The event that suspends the idle timeout: its data is true when recording starts and false when
// it ends.
const QString kIdle = QStringLiteral("EVENT_IDLE_SUSPEND");

// Finds a child by type and object name. A missing one ends the whole run with its name in the
// message, so callers can use the result without a null check.
template <typename T>
T* child(const QWidget& host, const char* name)
{
    T* found = host.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("missing child %s", name);
    return found;
}

// Sets the mode and leaves the other fields at their defaults, so compare tools and transfer
// buttons have to be switched on by the tests that need them.
ClinicMediaToolState modeState(int mode)
{
    ClinicMediaToolState state;
    state.mode = mode;
    return state;
}

// Fires a clock of the host at once by invoking its timeout signal by name, so no test waits for
// real time. The timer has to be running, which makes every tick a check that the host has started
// that clock. Advance the manual clock first, otherwise the host sees no time gone by.
void tick(const ClinicMediaToolHost& host, const char* clock)
{
    QTimer* timer = host.findChild<QTimer*>(QString::fromLatin1(clock));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
}

// The second pass delivers what the handlers of the first one may have posted.
void drainEvents()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

}  // namespace

class TestClinicMediaToolHost : public QObject
{
    Q_OBJECT

private slots:
    // The settings are shared by the whole program, so the limit is put back to ten before each
    // test; otherwise the 0 or 1 from the recording limit test would remain.
    void init()
    {
        AppSettings::instance().setValue(QStringLiteral("user_nimbrel_max_record_minutes"), 10);
    }

    void openedComboShowsItsHighlightedRowReadably_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("combo");
        // Each combo is paired with the mode whose page shows it, since a combo on a page in the
        // background is not visible.
        QTest::newRow("illumination") << int(ClinicMediaToolLive) << QStringLiteral("diffusionModeCombo");
        QTest::newRow("live eye side") << int(ClinicMediaToolLive) << QStringLiteral("oculusCombobox");
        QTest::newRow("live eyelid") << int(ClinicMediaToolLive) << QStringLiteral("eyelidCombobox");
        QTest::newRow("still eye side") << int(ClinicMediaToolImage) << QStringLiteral("imageOculusCombobox");
        QTest::newRow("still eyelid") << int(ClinicMediaToolImage) << QStringLiteral("imageEyelidCombobox");
        QTest::newRow("video eye side") << int(ClinicMediaToolVideo) << QStringLiteral("videoOculusCombobox");
        QTest::newRow("video eyelid") << int(ClinicMediaToolVideo) << QStringLiteral("videoEyelidCombobox");
    }

    void openedComboShowsItsHighlightedRowReadably()
    {
        QFETCH(int, mode);
        QFETCH(QString, combo);
        ClinicMediaToolHost host;
        host.applyToolState(modeState(mode));
        // The live eyelid combo is visible only when asked for; the call is needed for that row.
        host.setLiveEyelidVisible(true);
        host.resize(1400, 60);
        host.show();
        auto* box = child<QComboBox>(host, combo.toLatin1().constData());
        QVERIFY(box->isVisible());
        // The current row as the list opens, then every row under the mouse.
        for (int row : {box->currentIndex(), 0, box->count() - 1}) {
            // The helper measures how well the text of a highlighted row stands out from its
            // background. The row number and the measured value go into the message, so a failure
            // shows which row is hard to read.
            const double contrast = tessara::test::highlightedRowContrast(box, row);
            QVERIFY2(contrast > 3.0, qPrintable(QStringLiteral("row %1: %2").arg(row).arg(contrast)));
        }
    }

    // One capture request goes out, then the host waits. Until setCapturePending(false), further
    // clicks and direct requests are dropped, so a double click does not take two pictures.
    void pendingCaptureIgnoresClicksUntilCleared()
    {
        ClinicMediaToolHost host;
        host.applyToolState(modeState(ClinicMediaToolLive));
        QSignalSpy captures(&host, &ClinicMediaToolHost::captureImageRequested);
        auto* button = child<QPushButton>(host, "captureImageButton");
        button->click();
        QCOMPARE(captures.count(), 1);
        QVERIFY(host.isCapturePending());
        QVERIFY(button->isChecked());

        button->click();
        QCOMPARE(captures.count(), 1);
        // A click on a checkable button would normally release it. It has to stay pressed, because
        // the first capture is still running.
        QVERIFY(button->isChecked());
        host.requestCaptureImage();
        QCOMPARE(captures.count(), 1);

        host.setCapturePending(false);
        QVERIFY(!button->isChecked());
        button->click();
        QCOMPARE(captures.count(), 2);
    }

    void blockerRefusesCaptureAndRecordingButNeverAStop()
    {
        ClinicMediaToolHost host;
        host.applyToolState(modeState(ClinicMediaToolLive));
        bool block = true;
        // The blocker is asked at each request and not when it is set. It captures the flag by
        // reference, so changing the flag is enough to change the answer.
        host.setCaptureBlocker([&block] { return block; });
        QSignalSpy blocked(&host, &ClinicMediaToolHost::captureBlocked);
        QSignalSpy captures(&host, &ClinicMediaToolHost::captureImageRequested);
        QSignalSpy records(&host, &ClinicMediaToolHost::recordVideoRequested);
        auto* capture = child<QPushButton>(host, "captureImageButton");
        auto* record = child<QPushButton>(host, "recordButton");

        capture->click();
        QCOMPARE(blocked.count(), 1);
        // A refused click must not leave the button pressed, as nothing was started; the same
        // holds for the record button below.
        QVERIFY(!capture->isChecked());
        record->click();
        QCOMPARE(blocked.count(), 2);
        QVERIFY(!record->isChecked());
        QCOMPARE(captures.count(), 0);
        QCOMPARE(records.count(), 0);
        QVERIFY(!host.isCapturePending());
        QVERIFY(!host.isRecording());

        block = false;
        host.requestRecordVideo(true);
        QVERIFY(host.isRecording());
        // Blocking again while a recording runs must not trap the user in it: the stop goes
        // through, the second request carries false and the blocked count stays at 2.
        block = true;
        host.requestRecordVideo(false);
        QVERIFY(!host.isRecording());
        QCOMPARE(records.count(), 2);
        QCOMPARE(records.at(1).at(0).toBool(), false);
        QCOMPARE(blocked.count(), 2);
    }

    void codesFollowLockAndEyelidChoice()
    {
        ClinicMediaToolHost host;
        host.applyToolState(modeState(ClinicMediaToolLive));
        QSignalSpy captures(&host, &ClinicMediaToolHost::captureImageRequested);
        // While the eye side is locked, its code comes from setAutoOculusCode() and not from the
        // combo. No such code has been given yet, so the first capture goes out with empty codes.
        host.setOculusLocked(true);
        host.requestCaptureImage();
        QCOMPARE(captures.count(), 1);
        QCOMPARE(captures.at(0).at(0).toString(), QString());
        QCOMPARE(captures.at(0).at(1).toString(), QString());

        // Without this the next request would be dropped as still pending.
        host.setCapturePending(false);
        host.setAutoOculusCode(QStringLiteral("OD"));
        host.setLiveEyelidVisible(true);
        // With the eyelid list shown, index 1 yields the code "U".
        host.setEyelidIndex(1);
        host.requestCaptureImage();
        QCOMPARE(captures.at(1).at(0).toString(), QStringLiteral("OD"));
        QCOMPARE(captures.at(1).at(1).toString(), QStringLiteral("U"));

        // Unlocked, the combo decides again: index 0 gives "OS", although the automatic code is
        // still "OD".
        host.setOculusLocked(false);
        host.setOculusIndex(0);
        QCOMPARE(host.currentOculusCode(), QStringLiteral("OS"));
        QVERIFY(child<QComboBox>(host, "oculusCombobox")->isEnabled());
    }

    void recordingStopsAtTheLimit_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<qint64>("limitMs");
        QTest::addColumn<int>("minutesShown");
        // A setting of zero is read as ten minutes, that is 10 x 60,000 = 600,000 ms, and not as
        // no recording or no limit.
        QTest::newRow("zero counts as ten") << 0 << qint64(600'000) << 10;
        QTest::newRow("one minute") << 1 << qint64(60'000) << 1;
    }

    void recordingStopsAtTheLimit()
    {
        QFETCH(int, setting);
        QFETCH(qint64, limitMs);
        QFETCH(int, minutesShown);
        // Replaces the ten minutes from init() before the host exists.
        AppSettings::instance().setValue(QStringLiteral("user_nimbrel_max_record_minutes"), setting);
        ManualClock clock(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        MessageBoxScript boxes;
        // The stop at the limit brings up a message box, so its answer is laid ready beforehand.
        boxes.answer(4);
        // Events left over from earlier tests are delivered before the recorder starts, otherwise
        // they could be counted as this test's own.
        drainEvents();
        EventRecorder idle(kIdle);

        ClinicMediaToolHost host;
        host.applyToolState(modeState(ClinicMediaToolLive));
        QSignalSpy records(&host, &ClinicMediaToolHost::recordVideoRequested);
        child<QPushButton>(host, "recordButton")->click();
        QVERIFY(host.isRecording());
        QCOMPARE(records.count(), 1);

        // One millisecond before the limit the recording goes on; the next one ends it. For one
        // minute that is 59,999 ms against 60,000 ms, so the limit itself already counts as
        // reached.
        clock.advanceMs(limitMs - 1);
        tick(host, "recordClock");
        QVERIFY(host.isRecording());
        QCOMPARE(boxes.boxes().size(), 0);

        clock.advanceMs(1);
        tick(host, "recordClock");
        QVERIFY(!host.isRecording());
        // The automatic stop is sent as an ordinary request with false, so a listener needs no
        // separate path for it.
        QCOMPARE(records.count(), 2);
        QCOMPARE(records.at(1).at(0).toBool(), false);
        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().at(0).title, QStringLiteral("Recording"));
        // The box names the limit that was applied, so a setting of 0 reads as 10 minutes.
        QVERIFY(boxes.boxes().at(0).lines.contains(
            QStringLiteral("Recording stopped because the maximum duration of %1 minutes was reached.")
                .arg(minutesShown)));

        // The idle events come through the event loop and have to be delivered before they are
        // counted: one suspension, one release.
        drainEvents();
        QCOMPARE(idle.count(kIdle), 2);
        QCOMPARE(idle.data().at(0).toBool(), true);
        QCOMPARE(idle.data().at(1).toBool(), false);
    }

    // A host that dies in mid-recording must still release the idle timeout, or the suspension
    // would outlast it.
    void destroyingWhileRecordingReleasesTheIdleTimeout()
    {
        drainEvents();
        EventRecorder idle(kIdle);
        {
            ClinicMediaToolHost host;
            QSignalSpy records(&host, &ClinicMediaToolHost::recordVideoRequested);
            // setRecording() takes over a state without sending a request. Calling it twice
            // suspends only once, so one release is enough to balance it.
            host.setRecording(true);
            host.setRecording(true);
            QCOMPARE(records.count(), 0);
        }
        // Drained after the inner scope, because the release is sent when the host is destroyed.
        drainEvents();
        QCOMPARE(idle.count(kIdle), 2);
        QCOMPARE(idle.data().at(0).toBool(), true);
        QCOMPARE(idle.data().at(1).toBool(), false);

        // A host that never recorded has nothing to release and must not send a stray false.
        idle.clear();
        { ClinicMediaToolHost idleHost; }
        drainEvents();
        QCOMPARE(idle.count(kIdle), 0);
    }

    void tbutTimingColoursTheResult_data()
    {
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour");
        // One decimal, as the TBUT report and the patient report show it;
        // the colour is judged on the value shown.
        QTest::newRow("9.6 s") << qint64(9'600) << QStringLiteral("9.6S") << QStringLiteral("red");
        QTest::newRow("10.4 s") << qint64(10'400) << QStringLiteral("10.4S") << QStringLiteral("green");
        // 9,940 ms becomes 9.9 and stays red. 9,960 ms becomes 10.0 and turns green although the
        // duration is below ten seconds, so number and colour never contradict each other.
        QTest::newRow("9.94 s, under ten") << qint64(9'940) << QStringLiteral("9.9S") << QStringLiteral("red");
        QTest::newRow("9.96 s, shown as ten") << qint64(9'960) << QStringLiteral("10.0S") << QStringLiteral("green");
    }

    // A stored reading shown again reads in the examiner's language.
    void tbutResultInTheShownLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("tbut");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour");
        // Decimal sign, unit and the gap before the unit all depend on the language: "9,6 s" in
        // German, "9.6秒" without a blank in Chinese.
        QTest::newRow("German, 9.6 s") << QStringLiteral("de_DE") << qint64(9'600) << QStringLiteral("9,6 s")
                                       << QStringLiteral("red");
        QTest::newRow("French, 10.4 s") << QStringLiteral("fr_FR") << qint64(10'400) << QStringLiteral("10,4 s")
                                        << QStringLiteral("green");
        QTest::newRow("Chinese, 9.6 s") << QStringLiteral("zh_CN") << qint64(9'600) << QStringLiteral("9.6秒")
                                        << QStringLiteral("red");
    }

    void tbutResultInTheShownLanguage()
    {
        // The row's language is put in place before the host is built, so the host's texts are
        // made in it.
        TESSARA_SHOW_ROW_LANGUAGE(language);
        QFETCH(qint64, tbut);
        QFETCH(QString, text);
        QFETCH(QString, colour);
        ClinicMediaToolHost host;
        // Shows a stored reading directly, with neither button nor clock involved. The colour rule
        // must hold here as well.
        host.showTbutResult(0, tbut);
        auto* label = child<QLabel>(host, "labelTbutTime");
        QCOMPARE(label->text(), text);
        QVERIFY(label->styleSheet().contains(QStringLiteral("color:%1;").arg(colour)));
    }

    // Runs a whole measurement: the first click starts the timing, a tick refreshes the running
    // display, the second click stops it and records start and duration.
    void tbutTimingColoursTheResult()
    {
        QFETCH(qint64, duration);
        QFETCH(QString, text);
        QFETCH(QString, colour);
        ManualClock clock(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        ClinicMediaToolHost host;
        host.setTbutEnabled(true);
        QSignalSpy recorded(&host, &ClinicMediaToolHost::tbutRecorded);
        auto* button = child<QPushButton>(host, "tbutButton");
        auto* label = child<QLabel>(host, "labelTbutTime");
        // The manual clock stands still unless advanced, so this is exactly the time the click
        // below will see.
        const qint64 start = clock.now().toMSecsSinceEpoch();
        button->click();
        clock.advanceMs(duration);
        tick(host, "tbutClock");
        QCOMPARE(label->text(), text);
        button->click();
        // No time has passed since the tick, so stopping must leave the shown value as it is.
        QCOMPARE(label->text(), text);
        QVERIFY(label->styleSheet().contains(QStringLiteral("color:%1;").arg(colour)));
        QVERIFY(!button->isChecked());
        QCOMPARE(recorded.count(), 1);
        QCOMPARE(recorded.at(0).at(0).toLongLong(), start);
        // The signal carries the measured milliseconds and not the rounded display: 9,960 is
        // recorded even though "10.0S" is shown.
        QCOMPARE(recorded.at(0).at(1).toLongLong(), duration);

        // Finishing when no timing runs must not record the last result a second time.
        host.finishTbut();
        QCOMPARE(recorded.count(), 1);
    }

    void mediaTimesAndHeldSlider()
    {
        // 3,723 seconds are 62 minutes and 3 seconds. Minutes run on past 59 and are not turned
        // into hours.
        QCOMPARE(ClinicMediaToolHost::mediaTimeText(3'723'000), QStringLiteral("62:03"));
        QCOMPARE(ClinicMediaToolHost::mediaTimeText(0), QStringLiteral("00:00"));

        ClinicMediaToolHost host;
        host.applyToolState(modeState(ClinicMediaToolVideo));
        host.resize(1499, 50);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        auto* slider = child<MediaSlider>(host, "progressTimer");
        auto* current = child<QLabel>(host, "labelCurTime");
        host.setVideoPosition(20, 1000);
        // The slider works in steps ten times finer than the position it is given: 20 becomes 200.
        QCOMPARE(slider->value(), 200);
        QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(2, slider->height() / 2));
        QVERIFY(slider->isPressed());
        // Read after the press, because pressing near the left end may itself move the slider.
        const int held = slider->value();
        // Playback goes on while the user holds the slider. The time label follows, 90,000 ms
        // giving 01:30, but the slider must not be pulled away from under the mouse.
        host.setVideoPosition(50, 90'000);
        QCOMPARE(slider->value(), held);
        QCOMPARE(current->text(), QStringLiteral("01:30"));
        QSignalSpy seeks(&host, &ClinicMediaToolHost::videoSeekRequested);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(2, slider->height() / 2));
        // The release sends one seek, converted back from slider steps by dividing by ten.
        QCOMPARE(seeks.count(), 1);
        QCOMPARE(seeks.at(0).at(0).toInt(), slider->value() / 10);
    }

    // The light modes and eyelids of the tool bar are shown in the user's
    // language: each choice goes through the translation.
    void toolBarChoicesAreTranslated()
    {
        // Puts angle brackets around whatever passes through the translation, so a text without
        // the opening bracket was set directly.
        struct Marking : QTranslator
        {
            QString translate(const char*, const char* source, const char*, int) const override
            {
                return QStringLiteral("<%1>").arg(QString::fromUtf8(source));
            }
        } marking;
        // The translator is installed only while the host is built, so the choices must be
        // translated at that point.
        QCoreApplication::installTranslator(&marking);
        ClinicMediaToolHost host;
        QCoreApplication::removeTranslator(&marking);
        // Offending entries are collected and reported together, so one run names them all instead
        // of stopping at the first.
        QStringList untranslated;
        for (const char* name : {"diffusionModeCombo", "eyelidCombobox", "oculusCombobox"}) {
            auto* combo = child<QComboBox>(host, name);
            QVERIFY(combo && combo->count() > 0);
            for (int i = 0; i < combo->count(); ++i) {
                if (!combo->itemText(i).startsWith(QLatin1Char('<')))
                    untranslated << QLatin1String(name) + QLatin1Char(' ') + combo->itemText(i);
            }
        }
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QStringLiteral(", "))));
    }

    // In every shipped language, on each page of the bar at the width of a
    // 1440-pixel screen's workspace, every choice of the light, eye-side and
    // eyelid lists reads whole when chosen, and so do both texts of the
    // MeiboScale button.
    void toolBarTextsAreNotCut_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("mode");
        // Taking the list of locales from the helper means a newly listed language is covered
        // without a change here; each one gives three rows, one per mode.
        for (const QString& locale : tessara::test::shippedLocales()) {
            QTest::addRow("%s, live", qPrintable(locale)) << locale << int(ClinicMediaToolLive);
            QTest::addRow("%s, still", qPrintable(locale)) << locale << int(ClinicMediaToolImage);
            QTest::addRow("%s, video", qPrintable(locale)) << locale << int(ClinicMediaToolVideo);
        }
    }

    void toolBarTextsAreNotCut()
    {
        TESSARA_SHOW_ROW_LANGUAGE(language);
        QFETCH(int, mode);
        ClinicMediaToolHost host;
        host.applyToolState(modeState(mode));
        // Eyelid list and MeiboScale button are switched on to make the bar as crowded as it can
        // get here; a text that fits without them might not fit with them.
        host.setLiveEyelidVisible(true);
        host.setMeiboScaleVisible(true);
        host.resize(1090, 60);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // Sizes are settled only after the layout has run, so measuring earlier could give wrong
        // widths.
        drainEvents();
        QStringList cut;
        // Counts the combos that were really measured. Without the check for at least two, a page
        // showing none would pass with nothing tested.
        int checked = 0;
        for (QComboBox* combo : host.findChildren<QComboBox*>()) {
            // Combos of the other pages are hidden and have no meaningful width.
            if (!combo->isVisible())
                continue;
            ++checked;
            cut << tessara::test::comboOverflow(combo);
        }
        QVERIFY(checked >= 2);
        // The MeiboScale button is measured on the still image page only.
        if (mode == ClinicMediaToolImage) {
            auto* grade = child<QPushButton>(host, "btnGrade");
            QVERIFY(grade->isVisible());
            // The button changes between two texts, and either can be the longer one depending on
            // the language. The layout has to run again after each change.
            for (bool rescale : {false, true}) {
                host.setMeiboRescaleMode(rescale);
                drainEvents();
                const QString overflow = tessara::test::buttonOverflow(grade);
                if (!overflow.isEmpty())
                    cut << overflow;
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
    }

    void oculusIndexKeepsTheCombosInStep()
    {
        ClinicMediaToolHost host;
        QSignalSpy changed(&host, &ClinicMediaToolHost::oculusIndexChanged);
        auto* video = child<QComboBox>(host, "videoOculusCombobox");
        {
            // Moves one combo without the host noticing, to put the three out of step. The next
            // call then has to bring them together and still announce the change just once.
            const QSignalBlocker blocker(video);
            video->setCurrentIndex(1);
        }
        host.setOculusIndex(1);
        QCOMPARE(changed.count(), 1);
        for (const char* name : {"oculusCombobox", "imageOculusCombobox", "videoOculusCombobox"})
            QCOMPARE(child<QComboBox>(host, name)->currentIndex(), 1);
        // The index is already 1, so nothing is announced.
        host.setOculusIndex(1);
        QCOMPARE(changed.count(), 1);
        // Index 2 is refused: no signal, and the combo stays at 1.
        host.setOculusIndex(2);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(child<QComboBox>(host, "oculusCombobox")->currentIndex(), 1);
    }

    void modesAnnounceVolumeOnceAndCloseTheGradePanel()
    {
        ClinicMediaToolHost host;
        QSignalSpy volume(&host, &ClinicMediaToolHost::volumeChanged);
        QSignalSpy grade(&host, &ClinicMediaToolHost::gradePanelToggled);
        host.applyToolState(modeState(ClinicMediaToolVideo));
        // Entering the video mode sends the volume, 80 here, so the listener has it without the
        // user touching the control.
        QCOMPARE(volume.count(), 1);
        QCOMPARE(volume.at(0).at(0).toInt(), 80);
        QCOMPARE(grade.count(), 1);
        // The change of mode tells the listener to close the grade panel, even though nobody had
        // opened it.
        QCOMPARE(grade.at(0).at(0).toBool(), false);
        // The same state applied again must not repeat either announcement; the tool state may be
        // applied often without side effects.
        host.applyToolState(modeState(ClinicMediaToolVideo));
        QCOMPARE(volume.count(), 1);
        QCOMPARE(grade.count(), 1);
        QCOMPARE(host.mode(), int(ClinicMediaToolVideo));
        auto* stack = child<QStackedWidget>(host, "toolStackedWidget");
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("videoPage"));
        host.applyToolState(modeState(ClinicMediaToolImage));
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("imagePage"));
        // Moving on to the still image page changes the page shown but sends no second close.
        QCOMPARE(grade.count(), 1);
    }

    // Once comparing is no longer possible, synchronising must not stay on behind a hidden button.
    void compareDisabledTurnsSyncOff()
    {
        ClinicMediaToolHost host;
        ClinicMediaToolState state = modeState(ClinicMediaToolImage);
        state.compareToolsVisible = true;
        state.compareEnabled = true;
        state.oneByOneEnabled = true;
        host.applyToolState(state);
        QSignalSpy sync(&host, &ClinicMediaToolHost::compareSyncToggled);
        QSignalSpy tools(&host, &ClinicMediaToolHost::compareToolsToggled);
        child<QToolButton>(host, "compareToolsButton")->click();
        QCOMPARE(tools.count(), 1);
        auto* group = child<QWidget>(host, "compareToolsGroup");
        // isHidden() is used because the host is never shown in this test; isVisible() would be
        // false for every child, whatever its own setting.
        QVERIFY(!group->isHidden());
        child<QPushButton>(host, "compareSyncButton")->click();
        QCOMPARE(sync.count(), 1);
        QCOMPARE(sync.at(0).at(0).toBool(), true);

        state.compareEnabled = false;
        host.applyToolState(state);
        // The listener is told that synchronising has ended, as it would otherwise go on.
        QCOMPARE(sync.count(), 2);
        QCOMPARE(sync.at(1).at(0).toBool(), false);
        QVERIFY(group->isHidden());
        // The tools are folded away and their button is released without a toggle signal, since no
        // user did it.
        QCOMPARE(tools.count(), 1);
        QVERIFY(!child<QToolButton>(host, "compareToolsButton")->isChecked());
        // With synchronising already off, applying the state again announces nothing more.
        host.applyToolState(state);
        QCOMPARE(sync.count(), 2);
    }

    // In the normal mode the button opens and closes the grade panel. In rescale mode it keeps its
    // place and its pressed look, but a click asks for a new scaling instead.
    void rescaleModeKeepsMeiboScaleChecked()
    {
        ClinicMediaToolHost host;
        host.applyToolState(modeState(ClinicMediaToolImage));
        host.setMeiboScaleVisible(true);
        auto* button = child<QPushButton>(host, "btnGrade");
        QSignalSpy grade(&host, &ClinicMediaToolHost::gradePanelToggled);
        QSignalSpy rescale(&host, &ClinicMediaToolHost::meiboRescaleRequested);
        button->click();
        QCOMPARE(grade.count(), 1);
        QCOMPARE(grade.at(0).at(0).toBool(), true);

        host.setMeiboRescaleMode(true);
        QCOMPARE(button->text(), QStringLiteral("Re-Scale!"));
        button->click();
        // The click would release the checkable button; it is held pressed because the panel is
        // still open. One rescale request goes out, and the panel signal stays at 1.
        QVERIFY(button->isChecked());
        QCOMPARE(rescale.count(), 1);
        QCOMPARE(grade.count(), 1);

        // Hiding the button also ends the rescale mode: the text goes back, the button is released
        // and the panel's change is announced as a second signal.
        host.setMeiboScaleVisible(false);
        QCOMPARE(button->text(), QStringLiteral("MeiboScale"));
        QVERIFY(!button->isChecked());
        QCOMPARE(grade.count(), 2);
    }

    void saveFollowsAvailabilityBlockAndTransfer()
    {
        ClinicMediaToolHost host;
        auto* save = child<QToolButton>(host, "btnSave");
        auto* upload = child<QPushButton>(host, "uploadButton");
        QVERIFY(!save->isEnabled());
        QVERIFY(!upload->isEnabled());
        host.setSaveAvailable(true);
        QVERIFY(save->isEnabled());
        // The block outweighs availability. Lifting it brings the button back without a new
        // setSaveAvailable().
        host.setSaveBlocked(true);
        QVERIFY(!save->isEnabled());
        host.setSaveBlocked(false);
        ClinicMediaToolState state = modeState(ClinicMediaToolImage);
        state.transferVisible = true;
        state.uploadEnabled = true;
        host.applyToolState(state);
        QVERIFY(upload->isEnabled());
        host.setTransferBusy(true);
        // A running transfer disables upload as well as save, although the state still allows
        // uploading.
        QVERIFY(!upload->isEnabled());
        QVERIFY(!save->isEnabled());
        // The "working" property marks the button whose transfer runs. With just true passed, that
        // is the upload and not the download.
        QCOMPARE(upload->property("working").toBool(), true);
        QCOMPARE(child<QPushButton>(host, "downloadButton")->property("working").toBool(), false);
    }

    // Upload and download look disabled when they are: nothing ticked to
    // download, no exam to import into, or a transfer running.
    void transferButtonsLookDisabledWhenTheyAre()
    {
        ClinicMediaToolHost host;
        host.resize(1366, 50);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        ClinicMediaToolState state = modeState(ClinicMediaToolImage);
        state.transferVisible = true;
        state.uploadEnabled = true;
        state.downloadEnabled = true;
        // Compares pictures of each button, since isEnabled() says nothing about its looks. The
        // state is applied afresh in each pass because the previous pass ends with both transfers
        // switched off.
        for (const char* name : {"uploadButton", "downloadButton"}) {
            auto* button = child<QPushButton>(host, name);
            host.applyToolState(state);
            QVERIFY(button->isEnabled());
            const QImage enabled = button->grab().toImage();
            host.setTransferBusy(true);
            QVERIFY(!button->isEnabled());
            const QImage busy = button->grab().toImage();
            host.setTransferBusy(false);
            ClinicMediaToolState off = state;
            off.uploadEnabled = off.downloadEnabled = false;
            host.applyToolState(off);
            QVERIFY(!button->isEnabled());
            const QImage disabled = button->grab().toImage();
            // Only a visible difference from the enabled look is required, not a certain style;
            // the button's name is the message if there is none.
            QVERIFY2(disabled != enabled, name);
            QVERIFY2(busy != enabled, name);
        }
    }

    void checkedButtonsShowTheirCheckedIcon()
    {
        ClinicMediaToolHost host;
        host.applyToolState(modeState(ClinicMediaToolImage));
        auto* move = child<QToolButton>(host, "btnMove");
        auto* rect = child<QToolButton>(host, "btnRect");
        const QSize size = rect->iconSize();
        const QImage plain = QIcon(QStringLiteral(":/images/icon_rect.png")).pixmap(size).toImage();
        const QImage checked = QIcon(QStringLiteral(":/images/icon_rect_checked.png")).pixmap(size).toImage();
        // Two missing images would compare equal and hide the fault, so the resources must load
        // and differ before they are used as a measure.
        QVERIFY(!plain.isNull());
        QVERIFY(plain != checked);
        QCOMPARE(rect->icon().pixmap(size, QIcon::Normal, QIcon::Off).toImage(), plain);
        QCOMPARE(rect->icon().pixmap(size, QIcon::Normal, QIcon::On).toImage(), checked);
        // The move tool is the one chosen at the start.
        QVERIFY(move->isChecked());

        auto* tools = child<QToolButton>(host, "compareToolsButton");
        const QImage disabled =
            QIcon(QStringLiteral(":/images/clinic/icon_compare_tools_disable.png")).pixmap(tools->iconSize()).toImage();
        QVERIFY(!disabled.isNull());
        // The compare button may be disabled while pressed or released, so the disabled picture
        // has to be set for both icon states.
        for (QIcon::State state : {QIcon::Off, QIcon::On})
            QCOMPARE(tools->icon().pixmap(tools->iconSize(), QIcon::Disabled, state).toImage(), disabled);
    }

    void drawingToolIdsAndSharedActions()
    {
        ClinicMediaToolHost host;
        QSignalSpy tools(&host, &ClinicMediaToolHost::drawingToolSelected);
        // Tool 0 is selected before any click, and the getter reports plain ids: after the click
        // on the measuring tool it gives 8, while the signal carries the enum value Measure.
        QCOMPARE(host.currentDrawingTool(), 0);
        child<QToolButton>(host, "btnMesure")->click();
        QCOMPARE(tools.count(), 1);
        QCOMPARE(tools.at(0).at(0).value<DrawingTool>(), Measure);
        QCOMPARE(host.currentDrawingTool(), 8);
        // The tools exclude one another, so choosing one releases the move tool.
        QVERIFY(!child<QToolButton>(host, "btnMove")->isChecked());

        auto* area = child<QWidget>(host, "sharedActionsWidget");
        auto* compare = child<QToolButton>(host, "compareToolsButton");
        // The positions below are relative to the shared area, which is why the compare button has
        // to be its direct child.
        QCOMPARE(compare->parentWidget(), area);
        host.alignSharedActions(300, 40, 200);
        // The width is 300 + 12 - 40 = 272. Inside the area the compare button starts at 0, upload
        // at 80 and download at 160, the two transfer buttons being 80 apart.
        QCOMPARE(area->width(), 300 + 12 - 40);
        QCOMPARE(compare->x(), 0);
        QCOMPARE(child<QPushButton>(host, "uploadButton")->x(), 120 + 12 - 12 - 40);
        QCOMPARE(child<QPushButton>(host, "downloadButton")->x(), 200 + 12 - 12 - 40);
        // Integer division: (50 - 25) / 2 gives 12, so the button sits in the middle of the bar,
        // rounded up by half a pixel.
        QCOMPARE(compare->y(), (50 - 25) / 2);
    }
};

TESSARA_TEST_MAIN(TestClinicMediaToolHost)
#include "test_clinic_media_tool_host.moc"
