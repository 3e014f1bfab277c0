// The exam video viewer over the real media player and clips written by the
// test: the load time-out, play from the start, the snapshot's playback
// state and the drift correction of a mirror.

#include "exam_views/ExamVideoViewer.h"

#include "TestClips.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

CommonExamListMediaItem videoItem(const QString& id, const QString& path)
{
    CommonExamListMediaItem item;
    item.itemId = id;
    item.localPath = path;
    item.isVideo = true;
    return item;
}

// Counts lines, not occurrences: a line that holds the text twice adds one.
int countContaining(const QStringList& lines, const QString& text)
{
    int n = 0;
    for (const QString& line : lines)
        n += line.contains(text) ? 1 : 0;
    return n;
}

}  // namespace

// The load states seen in these tests are 0 for empty, 1 for loading, 2 for ready and 3 for
// failed. A snapshot's playback state is 0 before the first play, 1 paused, 2 playing and 3 at the
// end.
class TestExamVideoViewer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void loadWithoutDurationTimesOutOnce();
    void loadOfAPlayableClipIsReady();
    void playFromTheStartReplays();
    void snapshotTellsThePlaybackState();
    void driftDecision_data();
    void driftDecision();
    void pausedMirrorSeeksOnlyAboveItsThreshold();
    void playingMirrorSeeksAbove700AndNotTwiceWithin500();
    void failedSourceShowsUnavailable();

private:
    QTemporaryDir m_dir;
    QString m_clip;
    QString m_rawClip;
    QString m_longClip;
    // The time the mirrors see, in milliseconds. It moves only when a test adds to it, which makes
    // the 500 ms limit between two corrections exact.
    qint64 m_now = 1000000;
};

void TestExamVideoViewer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    m_clip = m_dir.filePath(QStringLiteral("short.mp4"));
    mediatest::ClipFormat format;
    format.frames = 40;
    QVERIFY2(mediatest::writeClip(m_clip, format, &error), qPrintable(error));
    // A raw H.264 stream has no container to tell its length.
    m_rawClip = m_dir.filePath(QStringLiteral("raw.h264"));
    format.container = "h264";
    QVERIFY2(mediatest::writeClip(m_rawClip, format, &error), qPrintable(error));
    m_longClip = m_dir.filePath(QStringLiteral("minute.mp4"));
    mediatest::ClipFormat minute;
    minute.width = 64;
    minute.height = 48;
    // 1500 frames at 25 per second make the 60000 ms that the mirror tests give as the source's
    // duration. A key frame every 250 frames is one every ten seconds.
    minute.frames = 25 * 60;
    minute.keyInterval = 250;
    QVERIFY2(mediatest::writeClip(m_longClip, minute, &error), qPrintable(error));
    // The mirror tests count corrections in the debug log, so debug output has to be switched on
    // before they run.
    QLoggingCategory::setFilterRules(QStringLiteral("tessara.patient.video.debug=true"));
}

void TestExamVideoViewer::init()
{
    // The tests share one object, so the clock must be put back after a test that moved it.
    m_now = 1000000;
}

void TestExamVideoViewer::loadWithoutDurationTimesOutOnce()
{
    tessara::test::LogCapture log;
    ExamVideoViewer viewer;
    viewer.setLoadTimeoutMs(200);
    viewer.showMediaItem(videoItem(QStringLiteral("first"), m_rawClip));
    // The raw stream reports no length, so the load stays open and can only end by the time-out.
    QCOMPARE(viewer.loadState(), 1);
    // A newer load within the first one's time-out silences its timer.
    viewer.setLoadTimeoutMs(1000);
    viewer.showMediaItem(videoItem(QStringLiteral("second"), m_rawClip));
    // Taken after the second call, so it is the number of the newer load, which the single warning
    // must carry.
    const qint64 serial = viewer.loadSerial();
    QSignalSpy changes(&viewer, &ExamVideoViewer::presentationChanged);
    // 500 ms is past the first load's 200 but short of the second's 1000. If the old timer were
    // still live, the state would already be 3 and a warning logged.
    QTest::qWait(500);
    QCOMPARE(viewer.loadState(), 1);
    QCOMPARE(countContaining(log.at(QtWarningMsg), QStringLiteral("load-timeout")), 0);
    QTRY_COMPARE_WITH_TIMEOUT(viewer.loadState(), 3, 5000);
    QVERIFY(changes.contains(QList<QVariant>{true}));
    // Some more time after the failure, so that a second report of the same time-out would show up
    // in the count below.
    QTest::qWait(300);
    const QStringList timeouts = log.containing(QtWarningMsg, QStringLiteral("load-timeout"));
    QCOMPARE(timeouts.size(), 1);
    QVERIFY2(timeouts.first().endsWith(QString::number(serial)), qPrintable(timeouts.first()));
    // Giving up on a load also stops the player.
    QCOMPARE(viewer.player()->state(), media::MediaPlayer::StoppedState);
}

void TestExamVideoViewer::loadOfAPlayableClipIsReady()
{
    tessara::test::LogCapture log;
    ExamVideoViewer viewer;
    viewer.setLoadTimeoutMs(200);
    viewer.showMediaItem(videoItem(QStringLiteral("v"), m_clip));
    QCOMPARE(viewer.loadState(), 2);
    QVERIFY(viewer.duration() > 0);
    // Twice the time-out of 200 ms: the timer must not turn a load that is already ready into a
    // failed one.
    QTest::qWait(400);
    QCOMPARE(viewer.loadState(), 2);
    QCOMPARE(countContaining(log.at(QtWarningMsg), QStringLiteral("load-timeout")), 0);
    viewer.showMediaItem(videoItem(QStringLiteral("missing"), m_dir.filePath(QStringLiteral("none.mp4"))));
    // A missing file fails at once, without waiting for the time-out.
    QCOMPARE(viewer.loadState(), 3);
}

void TestExamVideoViewer::playFromTheStartReplays()
{
    ExamVideoViewer viewer;
    viewer.resize(320, 240);
    viewer.show();
    viewer.showMediaItem(videoItem(QStringLiteral("v"), m_clip));
    QCOMPARE(viewer.position(), 0);
    // Loading does not count as a seek. The serial is how a mirror learns of a jump, so it may
    // rise only when the position is really set.
    QCOMPARE(viewer.seekSerial(), 0);
    viewer.play();
    // Playing from position 0 goes through a seek to the start, which raises the serial to 1.
    QCOMPARE(viewer.seekSerial(), 1);
    QVERIFY(viewer.isPlaying());
    // The clip must have left position 0 before the pause, otherwise the next play() would again
    // be a play from the start.
    QTRY_VERIFY(viewer.position() > 0);
    viewer.pause();
    QCOMPARE(viewer.player()->state(), media::MediaPlayer::PausedState);
    viewer.play();
    // Resuming in the middle continues from there, so the serial stays at 1. The explicit seek
    // below makes it 2.
    QCOMPARE(viewer.seekSerial(), 1);
    QVERIFY(viewer.isPlaying());
    viewer.seek(50);
    QCOMPARE(viewer.seekSerial(), 2);
}

void TestExamVideoViewer::snapshotTellsThePlaybackState()
{
    ExamVideoViewer viewer;
    viewer.resize(320, 240);
    viewer.show();
    CommonExamListMediaItem item = videoItem(QStringLiteral("v"), m_clip);
    item.oculus = QStringLiteral("OD");
    item.eyelid = QStringLiteral("U");
    viewer.showMediaItem(item);
    MediaPresentationState state = viewer.presentationState();
    QCOMPARE(state.key, QStringLiteral("v"));
    // The generation is the load serial, so showing the same file again still gives a mirror a
    // different snapshot.
    QCOMPARE(state.generation, viewer.loadSerial());
    QVERIFY(state.isVideo);
    QCOMPARE(state.filePath, m_clip);
    QCOMPARE(state.loadState, 2);
    QCOMPARE(state.playbackState, 0);
    // The item has an eyelid, but a video's snapshot leaves the text empty.
    QVERIFY(state.eyelidText.isEmpty());
    viewer.play();
    QCOMPARE(viewer.presentationState().playbackState, 2);
    viewer.pause();
    QCOMPARE(viewer.presentationState().playbackState, 1);
    viewer.play();
    // 40 frames at 25 per second: the clip ends within two seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.isPlaying(), 10000);
    state = viewer.presentationState();
    // At the end the snapshot reports the full duration, so a mirror ends on the same position and
    // not a frame short of it.
    QCOMPARE(state.position, state.duration);
    QCOMPARE(state.playbackState, 3);
    // Without an id the file is the key.
    viewer.showMediaItem(videoItem(QString(), m_clip));
    QCOMPARE(viewer.presentationState().key, m_clip);
}

void TestExamVideoViewer::driftDecision_data()
{
    QTest::addColumn<qint64>("drift");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("force");
    QTest::addColumn<qint64>("sinceLast");
    QTest::addColumn<bool>("seek");
    // The rows come in pairs around each limit, and the limit itself does not seek: 301 stays and
    // 302 seeks. A paused mirror has no waiting time, as the second row seeks with 0 ms since the
    // last correction.
    QTest::newRow("paused, 301 of a minute") << qint64(301) << qint64(60000) << false << false << qint64(0) << false;
    QTest::newRow("paused, 302 of a minute") << qint64(302) << qint64(60000) << false << false << qint64(0) << true;
    QTest::newRow("playing, 700 of a minute") << qint64(700) << qint64(60000) << true << false << qint64(10000) << false;
    QTest::newRow("playing, 701 of a minute") << qint64(701) << qint64(60000) << true << false << qint64(10000) << true;
    QTest::newRow("playing, 701, 499 ms after the last")
        << qint64(701) << qint64(60000) << true << false << qint64(499) << false;
    QTest::newRow("playing, 701, 500 ms after the last")
        << qint64(701) << qint64(60000) << true << false << qint64(500) << true;
    // The limit while playing depends on the clip's length: 250 ms for ten seconds against 700 ms
    // for a minute.
    QTest::newRow("playing, 250 of ten seconds") << qint64(250) << qint64(10000) << true << false << qint64(10000) << false;
    QTest::newRow("playing, 251 of ten seconds") << qint64(251) << qint64(10000) << true << false << qint64(10000) << true;
    // Force overrides both conditions: it seeks with no drift and with no time since the last
    // correction.
    QTest::newRow("forced without drift") << qint64(0) << qint64(60000) << true << true << qint64(0) << true;
}

void TestExamVideoViewer::driftDecision()
{
    QFETCH(qint64, drift);
    QFETCH(qint64, duration);
    QFETCH(bool, playing);
    QFETCH(bool, force);
    QFETCH(qint64, sinceLast);
    QFETCH(bool, seek);
    QCOMPARE(ExamVideoViewer::driftSeekNeeded(drift, duration, playing, force, sinceLast), seek);
}

void TestExamVideoViewer::pausedMirrorSeeksOnlyAboveItsThreshold()
{
    tessara::test::LogCapture log;
    ExamVideoViewer mirror;
    // The lambda reads the member on each call, so a change of m_now takes effect at once. The
    // mirror is local and ends before the test object does.
    mirror.setMonotonicClock([this] { return m_now; });
    mirror.resize(160, 120);
    mirror.show();
    MediaPresentationState source;
    source.key = QStringLiteral("src");
    source.generation = 1;
    source.isVideo = true;
    source.filePath = m_longClip;
    source.loadState = 2;
    source.playbackState = 1;
    source.duration = 60000;
    // The timestamp equals the mirror's clock throughout this test, so no elapsed time is added
    // and the drift is just the difference of the two positions.
    source.timestamp = m_now;
    const auto corrections = [&log] { return countContaining(log.at(QtDebugMsg), QStringLiteral("correct")); };
    mirror.applyPresentationState(source);
    QVERIFY(mirror.isMirror());
    QCOMPARE(mirror.duration(), 60000);
    // The first snapshot of a source is always followed.
    QCOMPARE(corrections(), 1);
    // The position is read back from the player and the next ones are built on it, so the drift is
    // exactly 301 and then 302 wherever the first seek landed.
    const qint64 own = mirror.position();
    source.position = own + 301;
    mirror.applyPresentationState(source);
    QCOMPARE(corrections(), 1);
    QCOMPARE(mirror.position(), own);
    source.position = own + 302;
    mirror.applyPresentationState(source);
    QCOMPARE(corrections(), 2);
    QVERIFY(mirror.position() != own);
    QVERIFY(!mirror.isPlaying());
    // A jump of the source is followed whatever the drift.
    source.position = mirror.position();
    // The position matches the mirror's, so the drift is 0 and the changed serial is the sole
    // reason for the third correction.
    source.seekSerial = 1;
    mirror.applyPresentationState(source);
    QCOMPARE(corrections(), 3);
}

void TestExamVideoViewer::playingMirrorSeeksAbove700AndNotTwiceWithin500()
{
    tessara::test::LogCapture log;
    ExamVideoViewer mirror;
    mirror.setMonotonicClock([this] { return m_now; });
    mirror.resize(160, 120);
    mirror.show();
    MediaPresentationState source;
    source.key = QStringLiteral("src");
    source.generation = 1;
    source.isVideo = true;
    source.filePath = m_longClip;
    source.loadState = 2;
    source.playbackState = 2;
    source.position = 10000;
    source.duration = 60000;
    source.timestamp = m_now;
    const auto corrections = [&log] { return countContaining(log.at(QtDebugMsg), QStringLiteral("correct")); };
    mirror.applyPresentationState(source);
    QCOMPARE(corrections(), 1);
    QVERIFY(mirror.isPlaying());
    // The player's position only moves while events run, so the drift below
    // is exact.
    m_now += 600;
    source.timestamp = m_now;
    source.position = mirror.position() + 700;
    mirror.applyPresentationState(source);
    QCOMPARE(corrections(), 1);
    source.position = mirror.position() + 701;
    mirror.applyPresentationState(source);
    QCOMPARE(corrections(), 2);
    // 300 ms after the last correction even a drift of 5000 is left alone.
    m_now += 300;
    source.timestamp = m_now;
    source.position = mirror.position() + 5000;
    mirror.applyPresentationState(source);
    QCOMPARE(corrections(), 2);
    // 300 + 200 = 500 ms since the last correction: the wait ends at exactly 500, so the same
    // drift is now corrected.
    m_now += 200;
    source.timestamp = m_now;
    source.position = mirror.position() + 5000;
    mirror.applyPresentationState(source);
    QCOMPARE(corrections(), 3);
    QVERIFY(mirror.isPlaying());
    // The source's own time since its snapshot counts as played.
    m_now += 1000;
    source.position = mirror.position() - 1000 + 600;
    mirror.applyPresentationState(source);
    QCOMPARE(corrections(), 3);
    // Pausing the source pauses the mirror.
    source.playbackState = 1;
    source.timestamp = m_now;
    source.position = mirror.position();
    mirror.applyPresentationState(source);
    QVERIFY(!mirror.isPlaying());
}

void TestExamVideoViewer::failedSourceShowsUnavailable()
{
    ExamVideoViewer mirror;
    mirror.resize(160, 120);
    mirror.show();
    MediaPresentationState source;
    source.key = QStringLiteral("src");
    source.generation = 1;
    source.isVideo = true;
    source.filePath = m_clip;
    // Key, generation and file stay the same through the test; the load state alone moves the
    // mirror from blank placeholder to picture to message.
    source.loadState = 1;
    mirror.applyPresentationState(source);
    QVERIFY(mirror.placeholder()->isVisible());
    QVERIFY(mirror.placeholder()->text().isEmpty());
    source.loadState = 2;
    mirror.applyPresentationState(source);
    QVERIFY(!mirror.placeholder()->isVisible());
    QVERIFY(mirror.player()->isVisible());
    // A failure after a good load must take the picture away again and stop the player, not leave
    // the last frame standing.
    source.loadState = 3;
    mirror.applyPresentationState(source);
    QVERIFY(mirror.placeholder()->isVisible());
    QCOMPARE(mirror.placeholder()->text(), QStringLiteral("Preview unavailable"));
    QCOMPARE(mirror.player()->state(), media::MediaPlayer::StoppedState);
    // Clearing ends the mirror role and removes the message, so the viewer can be used again for
    // an item or another source.
    mirror.clear();
    QVERIFY(!mirror.isMirror());
    QVERIFY(!mirror.placeholder()->isVisible());
}

TESSARA_TEST_MAIN(TestExamVideoViewer)
#include "test_exam_video_viewer.moc"
