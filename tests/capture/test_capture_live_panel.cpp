// The capture viewer on the camera simulator at the camera's own ports: the
// stream's open, loss and re-open, stills through the snapshot service,
// recordings, the page-change signal, the presentation snapshot, the video
// page's load time-out and replay, compare-cell playback and the grade card.
#include "modules/capture/CaptureLivePanel.h"

#include "TestClips.h"
#include "devices/DeviceBindingLink.h"
#include "exam_views/ExamCompareViewer.h"
#include "exam_views/ExamImageViewer.h"
#include "exam_views/ExamVideoViewer.h"
#include "imaging/EyelidGradePanel.h"
#include "media/MediaPlayer.h"

#include "support/CameraSimProcess.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using tessara::test::CameraSimProcess;

namespace {

// The binding link as the device binding service would answer: a camera
// address (the simulator's loopback) or none, and whether a camera is seen
// that is not bound to this PC.
class TestLink : public DeviceBindingLink
{
public:
    // The tests change both fields while a panel is alive; the panel sees the new value the next
    // time it asks, which is how a camera is swapped or removed in mid-test.
    QString address = CameraSimProcess::ownHost();
    bool needsBinding = false;
    QString activeNmbAddress() const override { return address; }
    bool needsNmbBinding() const override { return needsBinding; }
};

// A clip the video page can open: 2 s with a duration, or a raw stream
// whose duration is never known.
QString writeTestClip(const QString& path, bool withDuration)
{
    // 50 frames over 2 s means 25 frames a second. A raw h264 stream has no container to hold a
    // duration, so the video page can never finish loading it. An empty result means that the clip
    // could not be written, and callers check for that first.
    mediatest::ClipFormat format;
    format.frames = 50;
    format.container = withDuration ? "mp4" : "h264";
    return mediatest::writeClip(path, format) ? path : QString();
}

// The length of a recorded file in ms; 0 when it does not play.
qint64 playableDuration(const QString& path)
{
    media::MediaPlayer player;
    if (!player.openFile(path))
        return 0;
    // The duration becomes known only after the file is opened, so the event loop runs for up to 5
    // s until it is positive. A file that opens but never reports one counts as not playable.
    return QTest::qWaitFor([&] { return player.duration() > 0; }, 5000) ? player.duration() : 0;
}

bool isPlayableMp4(const QString& path)
{
    return playableDuration(path) > 0;
}


}  // namespace

// One simulator process serves all the tests, so a test that stops or pauses it affects the next
// ones. init() starts a stopped camera again, but a paused stream has to be resumed by the test
// that paused it.
class TestCaptureLivePanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void streamEvents();
    void cameraSeenButNotBound();
    void stillLandsInImagesFolder();
    void recordingIsAPlayableMp4();
    void destroyedWhileRecordingFinishesTheFileSilently();
    void recordingGoesOnOverReopensOfTheSameCamera_data();
    void recordingGoesOnOverReopensOfTheSameCamera();
    void anotherCameraFinishesTheRecording();
    void recordingWithoutAPlayableFileGivesNoVideo_data();
    void recordingWithoutAPlayableFileGivesNoVideo();
    void stillAnsweredAfterItsSessionIsDropped_data();
    void stillAnsweredAfterItsSessionIsDropped();
    void reopenFromOutsideKeepsTheReviewedCapture();
    void outermostPageChangeEmitsOnce();
    void liveSnapshotIsIdleReasonThree();
    void snapshotLabels_data();
    void snapshotLabels();
    void secondVideoVoidsTheFirstTimeout();
    void videoWithoutDurationFailsAfterTimeout();
    void playAtZeroReplaysAndRaisesRevision();
    void compareVideoCellTakesTheControls();
    void collapsedGradeCardPlacement();

private:
    std::unique_ptr<CameraSimProcess> m_camera;
    TestLink m_link;
    QTemporaryDir m_dir;
};

void TestCaptureLivePanel::initTestCase()
{
    QVERIFY(m_dir.isValid());
    CameraSimProcess::Options options;
    // The link gives the panel an address without a port, so the simulator has to listen on the
    // ports the panel expects of a camera. The two checks below catch a simulator that came up on
    // other ones.
    options.fixedPorts = true;
    m_camera = std::make_unique<CameraSimProcess>(options);
    QVERIFY2(m_camera->start(), qPrintable(m_camera->errorString()));
    QCOMPARE(m_camera->rtspPort(), quint16(554));
    QCOMPARE(m_camera->snapPort(), quint16(6010));
}

void TestCaptureLivePanel::init()
{
    // Tests clear or replace the address and the binding flag, so both are put back before each
    // test.
    m_link.address = m_camera->host();
    m_link.needsBinding = false;
    DeviceBindingLink::registerLink(&m_link);
    // Some tests stop the camera on purpose, and it is started again here so that the order of the
    // tests does not matter.
    if (!m_camera->isRunning())
        QVERIFY2(m_camera->start(), qPrintable(m_camera->errorString()));
}

void TestCaptureLivePanel::cleanup()
{
    // Qt Test runs this after a failed test too, so no registration is carried from one test into
    // the next.
    DeviceBindingLink::registerLink(nullptr);
}

// Each step is one event of the stream and what the panel shows after it.
void TestCaptureLivePanel::streamEvents()
{
    // Stopped before the panel exists, so that its very first open finds nothing to connect to.
    m_camera->stop();
    CaptureLivePanel panel;
    // A short interval makes an unwanted retry show up quickly: the 600 ms wait below would cover
    // about three ticks.
    panel.reconnectTimer()->setInterval(200);
    QSignalSpy failed(&panel, &CaptureLivePanel::openFailed);
    QSignalSpy bind(&panel, &CaptureLivePanel::bindRequired);

    // A first open with nothing at the camera's address fails once, with no
    // retry of its own.
    panel.startSession(QStringLiteral("stream-events"));
    // Opening is asynchronous: startSession returns with the open still pending, and the failure
    // arrives later through the event loop.
    QVERIFY(panel.isOpening());
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 10000);
    QCOMPARE(panel.messageLabel()->text(), QStringLiteral("Nimbrel preview unavailable"));
    QCOMPARE(panel.currentView(), CaptureLiveViewOther);
    QVERIFY(!panel.reconnectTimer()->isActive());
    // Gives a wrongly started timer time to fire. A retry would show as a new open or as a second
    // openFailed.
    QTest::qWait(600);
    QVERIFY(!panel.isOpening());
    QCOMPARE(failed.count(), 1);

    // The next show live retries; a later failure only changes the message
    // page and runs the timer.
    panel.showLive();
    QVERIFY(panel.isOpening());
    // After the first failure, going back to the live page turns automatic re-opening on, which
    // the session start alone did not do.
    QVERIFY(panel.isAutoReconnect());
    QTRY_VERIFY_WITH_TIMEOUT(panel.reconnectTimer()->isActive(), 10000);
    QCOMPARE(panel.messageLabel()->text(), QStringLiteral("Nimbrel preview unavailable"));
    // openFailed is still at one: failures during automatic re-opening are shown on the message
    // page and not signalled again.
    QCOMPARE(failed.count(), 1);

    // The camera serves again: the timer's re-open brings the live page. A
    // tick re-opens even while an open is pending, so the interval goes
    // back to one an open can finish in.
    panel.reconnectTimer()->setInterval(CaptureLivePanel::reconnectIntervalMs);
    QVERIFY2(m_camera->start(), qPrintable(m_camera->errorString()));
    QTRY_COMPARE_WITH_TIMEOUT(panel.currentView(), CaptureLiveViewLive, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!panel.isOpening(), 10000);
    // Once the stream is up the timer has to rest, since another tick would open a stream that
    // already works.
    QVERIFY(!panel.reconnectTimer()->isActive());
    QCOMPARE(panel.currentView(), CaptureLiveViewLive);

    // Lost on the live page: the unavailable message, and re-opened once
    // the camera serves again.
    QVERIFY(m_camera->command(QJsonObject{{"cmd", "pauseStream"}}).value("ok").toBool());
    // The text differs from the one for a failed open, so the user can tell a lost stream from a
    // camera that was never reached.
    QTRY_COMPARE_WITH_TIMEOUT(panel.messageLabel()->text(), QStringLiteral("The bound Nimbrel device is unavailable"),
                              15000);
    // The loss may be caught either while a re-open is pending or while the timer is running, and
    // both mean that the panel is trying again.
    QVERIFY(panel.isReconnectPending() || panel.reconnectTimer()->isActive());
    QVERIFY(m_camera->command(QJsonObject{{"cmd", "resumeStream"}}).value("ok").toBool());
    // All three conditions must hold at the same moment, because each can be true for a short time
    // while a re-open is still under way.
    QTRY_VERIFY_WITH_TIMEOUT(panel.currentView() == CaptureLiveViewLive && !panel.isOpening()
                                 && !panel.reconnectTimer()->isActive(),
                             20000);
    // The whole sequence of failure, recovery, loss and recovery gave one openFailed. No binding
    // was asked for, because the link had an address throughout.
    QCOMPARE(failed.count(), 1);
    QCOMPARE(bind.count(), 0);
}

void TestCaptureLivePanel::cameraSeenButNotBound()
{
    m_link.address.clear();
    m_link.needsBinding = true;
    CaptureLivePanel panel;
    QSignalSpy failed(&panel, &CaptureLivePanel::openFailed);
    QSignalSpy bind(&panel, &CaptureLivePanel::bindRequired);
    panel.startSession(QStringLiteral("unbound"));
    // Checked without waiting: with no address there is nothing to open, so the request comes from
    // within startSession. It takes the place of openFailed, and no timer runs, since a retry
    // cannot bind a camera.
    QCOMPARE(bind.count(), 1);
    QCOMPARE(failed.count(), 0);
    QCOMPARE(panel.messageLabel()->text(), QStringLiteral("Please bind the Nimbrel device before capture."));
    QVERIFY(!panel.reconnectTimer()->isActive());
    // Re-opened from outside, the panel asks no more.
    panel.reconnectLiveStream();
    QCOMPARE(bind.count(), 1);
}

void TestCaptureLivePanel::stillLandsInImagesFolder()
{
    CaptureLivePanel panel;
    panel.startSession(QStringLiteral("still"));
    // Both signals write into one list, because two separate spies could count them but not show
    // which came first.
    QStringList order;
    QString capturedPath;
    QString capturedOculus;
    QString capturedEyelid;
    connect(&panel, &CaptureLivePanel::imageCaptured, this,
            [&](const QString& path, const QString& oculus, const QString& eyelid) {
                order << QStringLiteral("captured");
                capturedPath = path;
                capturedOculus = oculus;
                capturedEyelid = eyelid;
            });
    connect(&panel, &CaptureLivePanel::captureImageFinished, this, [&] { order << QStringLiteral("finished"); });
    // The eyelid is given in lower case with spaces around it, to show where it is cleaned up: the
    // file name gets a plain U, while the signal hands back the text as it was given.
    QVERIFY(panel.captureImage(QStringLiteral("OD"), QStringLiteral(" u ")));
    // One still at a time: a second request is refused while the first waits for the camera, and
    // it adds nothing to the order list.
    QVERIFY(!panel.captureImage(QStringLiteral("OS"), QStringLiteral("L")));
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 2, 10000);
    QCOMPARE(order, (QStringList{"captured", "finished"}));
    const QFileInfo file(capturedPath);
    // The name is 17 digits, NMB, the eye letter and the eyelid letter. OD gives R and the
    // trimmed, raised eyelid gives U, hence NMBRU.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{17}NMBRU\\.jpg$")).match(file.fileName()).hasMatch());
    QCOMPARE(QDir::cleanPath(file.absolutePath()), QDir::cleanPath(QDir(panel.sessionFolder()).filePath("images")));
    QVERIFY(file.size() > 0);
    // Decoding the file shows that a whole picture was written, which its size alone would not.
    QVERIFY(!QImage(capturedPath).isNull());
    QCOMPARE(capturedOculus, QStringLiteral("OD"));
    QCOMPARE(capturedEyelid, QStringLiteral(" u "));
    // The next still is taken once the first has answered.
    QVERIFY(panel.captureImage(QStringLiteral("os"), QString()));
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 4, 10000);
    // Lower case os gives L like OS does, and an empty eyelid adds no letter, so the name ends in
    // NMBL.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{17}NMBL\\.jpg$")).match(QFileInfo(capturedPath).fileName()).hasMatch());
}

void TestCaptureLivePanel::recordingIsAPlayableMp4()
{
    CaptureLivePanel panel;
    QSignalSpy recorded(&panel, &CaptureLivePanel::videoRecorded);
    panel.startSession(QStringLiteral("recording"));
    // The stream has to be open first, since a recording cannot start without one.
    QTRY_VERIFY_WITH_TIMEOUT(!panel.isOpening(), 10000);
    QCOMPARE(panel.currentView(), CaptureLiveViewLive);
    QVERIFY(panel.startRecording(QStringLiteral("OS"), QString()));
    // A refused second start must not touch the running recording: the eye handed over below is
    // still OS and not OD.
    QVERIFY(!panel.startRecording(QStringLiteral("OD"), QString()));
    // Key frames come once a second, so 1500 ms is long enough for the file to begin at one and
    // hold some video.
    QTest::qWait(1500);
    panel.stopRecording();
    // stopRecording closes the file and sends videoRecorded before it returns, so the count is
    // read without waiting.
    QCOMPARE(recorded.count(), 1);
    const QString path = recorded.at(0).at(0).toString();
    QCOMPARE(recorded.at(0).at(1).toString(), QStringLiteral("OS"));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{17}NMBL\\.mp4$")).match(QFileInfo(path).fileName()).hasMatch());
    QCOMPARE(QFileInfo(path).absolutePath(), QDir(panel.sessionFolder()).filePath("videos"));
    QVERIFY(isPlayableMp4(path));
    // Stopping with nothing running does nothing; in particular it does not hand over the same
    // file twice.
    panel.stopRecording();
    QCOMPARE(recorded.count(), 1);
}

void TestCaptureLivePanel::destroyedWhileRecordingFinishesTheFileSilently()
{
    auto panel = std::make_unique<CaptureLivePanel>();
    QSignalSpy recorded(panel.get(), &CaptureLivePanel::videoRecorded);
    panel->startSession(QStringLiteral("destroyed"));
    QTRY_VERIFY_WITH_TIMEOUT(!panel->isOpening(), 10000);
    QVERIFY(panel->startRecording(QStringLiteral("OD"), QStringLiteral("U")));
    // The folder is asked for now because the panel is gone by the time the file is looked up.
    const QString videos = QDir(panel->sessionFolder()).filePath("videos");
    QTest::qWait(1500);
    // The destructor has to close the file properly, since an mp4 that is cut off without its
    // index cannot be played. The spy keeps its count after the panel is gone.
    panel.reset();
    QCOMPARE(recorded.count(), 0);
    const QStringList files = QDir(videos).entryList({"*.mp4"}, QDir::Files);
    QCOMPARE(files.size(), 1);
    QVERIFY(isPlayableMp4(QDir(videos).filePath(files.first())));
}

// Each way the stream is opened again on the same camera leaves a running
// recording alone: the file covers the whole time between start and stop.
void TestCaptureLivePanel::recordingGoesOnOverReopensOfTheSameCamera_data()
{
    QTest::addColumn<int>("reopen");
    QTest::newRow("re-connected from outside") << 0;
    QTest::newRow("stream opened again") << 1;
    QTest::newRow("same session started again") << 2;
}

void TestCaptureLivePanel::recordingGoesOnOverReopensOfTheSameCamera()
{
    QFETCH(int, reopen);
    CaptureLivePanel panel;
    QSignalSpy recorded(&panel, &CaptureLivePanel::videoRecorded);
    QSignalSpy failed(&panel, &CaptureLivePanel::recordingFailed);
    panel.startSession(QStringLiteral("reopen-same"));
    QTRY_VERIFY_WITH_TIMEOUT(!panel.isOpening() && panel.currentView() == CaptureLiveViewLive, 10000);
    QTest::qWait(300);
    QVERIFY(panel.startRecording(QStringLiteral("OD"), QString()));
    // Started after the recording, so span leaves out the time the start itself took.
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(1000);
    if (reopen == 0)
        panel.reconnectLiveStream();
    else if (reopen == 1)
        panel.openLiveStream();
    else
        panel.startSession(QStringLiteral("reopen-same"));
    // Checked right after the re-open and before any event runs, so a recording that was ended and
    // begun again would already show as a handed over file.
    QVERIFY(panel.isRecording());
    QCOMPARE(recorded.count(), 0);
    QTest::qWait(1500);
    const qint64 span = clock.elapsed();
    panel.stopRecording();
    QCOMPARE(failed.count(), 0);
    QCOMPARE(recorded.count(), 1);
    // The recording begins at a key frame (one a second) at most half a
    // second away from its start.
    const qint64 duration = playableDuration(recorded.at(0).at(0).toString());
    // The allowed gap is the half second for the key frame plus 200 ms of slack. With a span of
    // 2500 ms the file must last at least 1800 ms; a recording begun anew at the re-open would
    // have only about 1500 ms and fail.
    QVERIFY2(duration >= span - 700, qPrintable(QStringLiteral("%1 ms of %2 ms").arg(duration).arg(span)));
}

// Another camera address is a real change: the recording ends with the old
// stream, is handed over at once, and no longer runs.
void TestCaptureLivePanel::anotherCameraFinishesTheRecording()
{
    CaptureLivePanel panel;
    QSignalSpy recorded(&panel, &CaptureLivePanel::videoRecorded);
    panel.startSession(QStringLiteral("reopen-other"));
    QTRY_VERIFY_WITH_TIMEOUT(!panel.isOpening() && panel.currentView() == CaptureLiveViewLive, 10000);
    QTest::qWait(300);
    QVERIFY(panel.startRecording(QStringLiteral("OS"), QStringLiteral("L")));
    QTest::qWait(1500);
    // It only has to differ from the first address. No camera needs to answer there, because the
    // recording ends when the old stream is given up and not when a new one opens.
    m_link.address = QStringLiteral("127.0.0.2");
    panel.reconnectLiveStream();
    QVERIFY(!panel.isRecording());
    QCOMPARE(recorded.count(), 1);
    QCOMPARE(recorded.at(0).at(1).toString(), QStringLiteral("OS"));
    // Of the 1500 ms recorded, up to half a second can go to the wait for a key frame, so 700 ms
    // leaves room for a slow machine.
    QVERIFY(playableDuration(recorded.at(0).at(0).toString()) >= 700);
    // The file was already handed over by the change of camera, so the usual stop afterwards must
    // not send it again.
    panel.stopRecording();
    QCOMPARE(recorded.count(), 1);
}

// No playable file, no video: the recording either does not start or ends
// with recordingFailed, and nothing is left in the videos folder.
void TestCaptureLivePanel::recordingWithoutAPlayableFileGivesNoVideo_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("no stream") << "no stream";
    QTest::newRow("stopped before the first key frame") << "no key frame";
    QTest::newRow("videos folder not writable") << "unwritable";
}

void TestCaptureLivePanel::recordingWithoutAPlayableFileGivesNoVideo()
{
    QFETCH(QString, cause);
    CaptureLivePanel panel;
    QSignalSpy recorded(&panel, &CaptureLivePanel::videoRecorded);
    QSignalSpy failed(&panel, &CaptureLivePanel::recordingFailed);
    // The time in the name gives each run a session folder of its own. Files left by an earlier
    // run would break the final check for an empty folder.
    const QString session = QStringLiteral("no-file-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    if (cause == QLatin1String("no stream")) {
        m_camera->stop();
        QSignalSpy openFailed(&panel, &CaptureLivePanel::openFailed);
        panel.startSession(session);
        QTRY_COMPARE_WITH_TIMEOUT(openFailed.count(), 1, 10000);
        // Without a stream the refusal is the return value alone; the caller learns at once that
        // nothing is being recorded.
        QVERIFY(!panel.startRecording(QStringLiteral("OD"), QString()));
        QVERIFY(!panel.isRecording());
    } else {
        panel.startSession(session);
        QTRY_VERIFY_WITH_TIMEOUT(!panel.isOpening() && panel.currentView() == CaptureLiveViewLive, 10000);
        if (cause == QLatin1String("unwritable")) {
            // A file where the folder should be: no file can be made there.
            const QString videos = QDir(panel.sessionFolder()).filePath("videos");
            // The folder has to go first, because a plain file cannot take the name of an existing
            // folder.
            QVERIFY(QDir(videos).removeRecursively());
            QFile blocker(videos);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            // The start succeeds although no file can be made. The failure is reported later
            // through recordingFailed, so a true result here does not promise a video.
            QVERIFY(panel.startRecording(QStringLiteral("OD"), QString()));
            // Longer than two key frame intervals, so the recording has certainly had a frame to
            // begin its file with and has met the blocked folder.
            QTest::qWait(2500);
        } else {
            // The camera sends nothing more: no key frame reaches the file.
            QVERIFY(m_camera->command(QJsonObject{{"cmd", "pauseStream"}}).value("ok").toBool());
            // Lets frames that were already on their way arrive before the recording starts, so
            // that none of them can begin the file.
            QTest::qWait(100);
            QVERIFY(panel.startRecording(QStringLiteral("OD"), QString()));
            QTest::qWait(200);
        }
        panel.stopRecording();
        // The camera is shared and init() only restarts one that has stopped, so a stream left
        // paused here would fail the tests that follow.
        if (cause == QLatin1String("no key frame"))
            QVERIFY(m_camera->command(QJsonObject{{"cmd", "resumeStream"}}).value("ok").toBool());
        // Exactly one report per failed recording, whether the cause showed while it ran or only
        // when it was stopped.
        QCOMPARE(failed.count(), 1);
        QVERIFY(!panel.isRecording());
    }
    QCOMPARE(recorded.count(), 0);
    const QString videos = QDir(panel.sessionFolder()).filePath("videos");
    // In the unwritable case the name belongs to the blocking file, so there is no folder to list.
    // Otherwise the folder may exist, but not even a partial file may be left in it.
    if (QFileInfo(videos).isDir())
        QCOMPARE(QDir(videos).entryList(QDir::Files), QStringList());
}

// A still the camera answers only after its session was stopped or replaced
// belongs to no session: it is not handed over and its file is removed.
void TestCaptureLivePanel::stillAnsweredAfterItsSessionIsDropped_data()
{
    QTest::addColumn<bool>("nextSession");
    QTest::newRow("session stopped") << false;
    QTest::newRow("another session started") << true;
}

void TestCaptureLivePanel::stillAnsweredAfterItsSessionIsDropped()
{
    QFETCH(bool, nextSession);
    // The delayed answer is a real JPEG, so the still can only be dropped because its session has
    // ended and not because the picture is bad.
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(picture.save(&buffer, "JPG"));
    QVERIFY(m_camera->script(QStringLiteral("/snap"),
                             QJsonObject{{"delayMs", 800},
                                         {"bodyBase64", QString::fromLatin1(jpeg.toBase64())},
                                         {"headers", QJsonObject{{"Content-Type", "image/jpeg"}}}},
                             1, QStringLiteral("snap")));
    CaptureLivePanel panel;
    QSignalSpy captured(&panel, &CaptureLivePanel::imageCaptured);
    QSignalSpy finished(&panel, &CaptureLivePanel::captureImageFinished);
    panel.startSession(QStringLiteral("late-still"));
    // Taken before the session changes, since sessionFolder() names the next session's folder
    // afterwards and the old one would go unchecked.
    const QString images = QDir(panel.sessionFolder()).filePath("images");
    QVERIFY(panel.captureImage(QStringLiteral("OD"), QString()));
    // The camera answers after 800 ms, so the session is stopped or replaced while the request is
    // still open.
    if (nextSession)
        panel.startSession(QStringLiteral("late-still-next"));
    else
        panel.stopSession();
    // captureImageFinished comes even for a dropped still, so whoever waits for the end of a
    // capture is not left waiting.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    QCOMPARE(captured.count(), 0);
    QCOMPARE(QDir(images).entryList(QDir::Files), QStringList());
    // The late picture must not turn up in the new session's folder either.
    if (nextSession)
        QCOMPARE(QDir(QDir(panel.sessionFolder()).filePath("images")).entryList(QDir::Files), QStringList());
}

// Opened again from outside while a still is reviewed: the still stays on
// screen and the stream opens behind it.
void TestCaptureLivePanel::reopenFromOutsideKeepsTheReviewedCapture()
{
    CaptureLivePanel panel;
    panel.resize(640, 480);
    panel.show();
    panel.startSession(QStringLiteral("review"));
    QTRY_VERIFY_WITH_TIMEOUT(!panel.isOpening() && panel.currentView() == CaptureLiveViewLive, 10000);
    const QString still = m_dir.filePath(QStringLiteral("review.jpg"));
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    // The still is a real file on disk, because an item without a path would lead to the message
    // page and not the image page.
    QVERIFY(picture.save(still));
    CommonExamListMediaItem item;
    item.itemId = QStringLiteral("still-1");
    item.localPath = still;
    panel.showImage(item);
    QCOMPARE(panel.currentView(), CaptureLiveViewImage);
    panel.reconnectLiveStream();
    QCOMPARE(panel.currentView(), CaptureLiveViewImage);
    QCOMPARE(panel.currentMediaItem().itemId, QStringLiteral("still-1"));
    // The view is checked again once the stream is open, because its arrival is what would
    // normally bring up the live page.
    QTRY_VERIFY_WITH_TIMEOUT(!panel.isOpening(), 10000);
    QCOMPARE(panel.currentView(), CaptureLiveViewImage);
    // A camera that is gone leaves the still too; back on the live page the
    // stream is tried again.
    m_link.address.clear();
    panel.reconnectLiveStream();
    // With no address the panel would otherwise show a message page, and here that must not push
    // the still away.
    QCOMPARE(panel.currentView(), CaptureLiveViewImage);
    m_link.address = m_camera->host();
    panel.showLive();
    // Going back to the live page starts the open itself, without another call to
    // reconnectLiveStream.
    QVERIFY(panel.isOpening());
    QTRY_VERIFY_WITH_TIMEOUT(!panel.isOpening() && panel.currentView() == CaptureLiveViewLive, 10000);
}

void TestCaptureLivePanel::outermostPageChangeEmitsOnce()
{
    // Without an address nothing is opened in the background, so the signals counted below all
    // come from the calls made here.
    m_link.address.clear();
    CaptureLivePanel panel;
    QSignalSpy presentation(&panel, &CaptureLivePanel::previewPresentationChanged);
    // Show image with no path runs a show message inside.
    panel.showImage(CommonExamListMediaItem());
    // The inner page change stays silent and the outer one signals once at its end, so a listener
    // does not see the state in between.
    QCOMPARE(presentation.count(), 1);
    QCOMPARE(panel.messageLabel()->text(), QStringLiteral("Preview unavailable"));
    // A session start on no address: show live inside open inside show
    // message, one signal per outermost change.
    presentation.clear();
    panel.openLiveStream();
    QCOMPARE(presentation.count(), 2);
}

void TestCaptureLivePanel::liveSnapshotIsIdleReasonThree()
{
    CaptureLivePanel panel;
    panel.showLive();
    const PresentationSnapshot snapshot = panel.presentationSnapshot();
    QCOMPARE(snapshot.source, 2u);
    QCOMPARE(snapshot.idleReason, 3u);
    QVERIFY(snapshot.items.isEmpty());
    panel.showMessage(QStringLiteral("x"));
    // The reason belongs to the live page: any message page puts it back to 0.
    QCOMPARE(panel.presentationSnapshot().idleReason, 0u);
}

// Every item is an OD picture of the upper lid; the last two columns say how much of that the
// snapshot may show. An imported item shows neither eye nor eyelid. A Corbelle picture, or one
// that is not meibo, keeps the eye but loses the eyelid. The spaces and mixed case in the values
// check that they are normalized before they are compared.
void TestCaptureLivePanel::snapshotLabels_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("sourceType");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("eye");
    QTest::addColumn<QString>("eyelid");
    QTest::newRow("meibo") << "c1" << "unknown" << "meibo" << "Nimbrel" << "OD" << "U";
    QTest::newRow("no id: keyed by path") << "" << "unknown" << "meibo" << "Nimbrel" << "OD" << "U";
    QTest::newRow("imported") << "c1" << " Imported " << "meibo" << "Nimbrel" << "" << "";
    QTest::newRow("Corbelle meibo") << "c1" << "unknown" << "meibo" << " corbelle " << "OD" << "";
    QTest::newRow("not meibo") << "c1" << "unknown" << "" << "Nimbrel" << "OD" << "";
}

void TestCaptureLivePanel::snapshotLabels()
{
    QFETCH(QString, id);
    QFETCH(QString, sourceType);
    QFETCH(QString, kind);
    QFETCH(QString, device);
    QFETCH(QString, eye);
    QFETCH(QString, eyelid);
    const QString path = m_dir.filePath("label.jpg");
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(image.save(path));
    CommonExamListMediaItem item;
    item.itemId = id;
    item.localPath = path;
    item.oculus = QStringLiteral("OD");
    item.eyelid = QStringLiteral("U");
    item.sourceType = sourceType;
    item.captureKind = kind;
    item.device = device;
    CaptureLivePanel panel;
    panel.showImage(item);
    QCOMPARE(panel.currentView(), CaptureLiveViewImage);
    const PresentationSnapshot snapshot = panel.presentationSnapshot();
    QCOMPARE(snapshot.items.size(), 1);
    QCOMPARE(snapshot.kind, 1u);
    // An item without an id still needs a key that tells it from others, so the path stands in,
    // both for the item and for the focus.
    const QString key = id.isEmpty() ? path : id;
    QCOMPARE(snapshot.items.at(0).key, key);
    QCOMPARE(snapshot.focusKey, key);
    QCOMPARE(snapshot.items.at(0).eye, eye);
    QCOMPARE(snapshot.items.at(0).eyelid, eyelid);
}

// Neither clip ever reports a duration, so each stays in loading until its own time-out. Showing
// the second must cancel the first's, or a timer left over from the old video would fail the new
// one too early.
void TestCaptureLivePanel::secondVideoVoidsTheFirstTimeout()
{
    const QString first = writeTestClip(m_dir.filePath("first.h264"), false);
    const QString second = writeTestClip(m_dir.filePath("second.h264"), false);
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    CaptureLivePanel panel;
    panel.setVideoLoadTimeoutMs(600);
    CommonExamListMediaItem item;
    item.itemId = QStringLiteral("v1");
    item.localPath = first;
    panel.showVideo(item);
    QCOMPARE(panel.currentView(), CaptureLiveViewVideo);
    QCOMPARE(panel.videoState(), int(VideoPreviewLoading));
    // The second video starts 300 ms in. At 750 ms the first time-out, due at 600 ms, has passed,
    // while the second is due only at 900 ms.
    QTest::qWait(300);
    item.itemId = QStringLiteral("v2");
    item.localPath = second;
    panel.showVideo(item);
    QCOMPARE(panel.videoState(), int(VideoPreviewLoading));
    // Past the first video's time-out, before the second's.
    QTest::qWait(450);
    QCOMPARE(panel.videoState(), int(VideoPreviewLoading));
    // The second video's own time-out still runs: cancelling the first must not leave the page
    // loading for ever.
    QTRY_COMPARE_WITH_TIMEOUT(panel.videoState(), int(VideoPreviewFailed), 3000);
}

void TestCaptureLivePanel::videoWithoutDurationFailsAfterTimeout()
{
    const QString path = writeTestClip(m_dir.filePath("raw.h264"), false);
    QVERIFY(!path.isEmpty());
    CaptureLivePanel panel;
    panel.setVideoLoadTimeoutMs(300);
    QSignalSpy presentation(&panel, &CaptureLivePanel::previewPresentationChanged);
    CommonExamListMediaItem item;
    item.itemId = QStringLiteral("raw");
    item.localPath = path;
    panel.showVideo(item);
    // One signal for the page change; the failure adds the second one below, so listeners hear of
    // both.
    QCOMPARE(presentation.count(), 1);
    // Play is asked for while the video is still loading, so the failure has something to stop:
    // afterwards the player must be idle and back at 0.
    panel.playVideo();
    QTRY_COMPARE_WITH_TIMEOUT(panel.videoState(), int(VideoPreviewFailed), 3000);
    QCOMPARE(presentation.count(), 2);
    QVERIFY(!panel.mediaPlayer()->isPlaying());
    QCOMPARE(panel.mediaPlayer()->currentTime(), qint64(0));
    QCOMPARE(panel.presentationSnapshot().items.at(0).state, quint32(VideoPreviewFailed));
}

void TestCaptureLivePanel::playAtZeroReplaysAndRaisesRevision()
{
    const QString path = writeTestClip(m_dir.filePath("clip.mp4"), true);
    QVERIFY(!path.isEmpty());
    CaptureLivePanel panel;
    CommonExamListMediaItem item;
    item.itemId = QStringLiteral("clip");
    item.localPath = path;
    panel.showVideo(item);
    QTRY_COMPARE_WITH_TIMEOUT(panel.videoState(), int(VideoPreviewReady), 5000);
    // Loading alone does not count as a playback; the revision rises with a play from the
    // beginning.
    QCOMPARE(panel.playbackRevision(), qint64(0));
    panel.playVideo();
    QCOMPARE(panel.playbackRevision(), qint64(1));
    // The position has to be past 0 before the pause, or the next play would count as another
    // replay.
    QTRY_VERIFY_WITH_TIMEOUT(panel.mediaPlayer()->currentTime() > 0, 5000);
    panel.pauseVideo();
    QTRY_VERIFY_WITH_TIMEOUT(!panel.mediaPlayer()->isPlaying(), 5000);
    panel.playVideo();
    // Resuming from the middle keeps the revision at 1, so a listener can tell a continued video
    // from one that started over.
    QCOMPARE(panel.playbackRevision(), qint64(1));
    const PresentationSnapshot snapshot = panel.presentationSnapshot();
    QCOMPARE(snapshot.kind, 2u);
    // Two counters travel in the snapshot: seekSerial carries the playback revision and changes
    // with each replay, while revision carries the player generation.
    QCOMPARE(snapshot.items.at(0).seekSerial, qint64(1));
    QVERIFY(snapshot.items.at(0).isVideo);
    QCOMPARE(snapshot.items.at(0).revision, quint64(panel.playerGeneration()));
}

void TestCaptureLivePanel::compareVideoCellTakesTheControls()
{
    const QString path = writeTestClip(m_dir.filePath("cell.mp4"), true);
    QVERIFY(!path.isEmpty());
    CaptureLivePanel panel;
    panel.resize(640, 480);
    panel.show();
    CommonExamListMediaItem video;
    video.itemId = QStringLiteral("cell-video");
    video.localPath = path;
    video.isVideo = true;
    QSignalSpy duration(&panel, &CaptureLivePanel::videoDurationChanged);
    QSignalSpy active(&panel, &CaptureLivePanel::compareActiveMediaChanged);
    // One video in a one by one layout: its cell becomes the active one by itself, without a
    // click.
    panel.enterCompare({video}, OneByOne);
    QCOMPARE(panel.currentView(), CaptureLiveViewCompare);
    QCOMPARE(active.count(), 1);
    ExamVideoViewer* viewer = panel.activeVideoViewer();
    QVERIFY(viewer);
    // The duration may be signalled more than once while the clip loads, so only a lower limit is
    // checked.
    QVERIFY(duration.count() >= 1);
    QTRY_COMPARE_WITH_TIMEOUT(viewer->loadState(), 2, 5000);
    // Noted before any control is used, so the check at the end shows whether one of them reached
    // the panel's own player.
    const qint64 generation = panel.playerGeneration();
    panel.playVideo();
    QTRY_VERIFY_WITH_TIMEOUT(viewer->isPlaying(), 5000);
    panel.seekVideo(50);
    panel.pauseVideo();
    // The same three calls that drive the video page must act on the cell's viewer while
    // comparing, so the wait looks at the viewer and not at mediaPlayer().
    QTRY_VERIFY_WITH_TIMEOUT(!viewer->isPlaying(), 5000);
    // The panel's own player was never touched.
    QCOMPARE(panel.playbackRevision(), qint64(0));
    QCOMPARE(panel.playerGeneration(), generation);
    QVERIFY(!panel.mediaPlayer()->isPlaying());
}

void TestCaptureLivePanel::collapsedGradeCardPlacement()
{
    const QString path = m_dir.filePath("grade.jpg");
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QVERIFY(image.save(path));
    CaptureLivePanel panel;
    // The size is fixed because the card's expected position below is worked out for this height.
    panel.resize(540, 200);
    panel.show();
    // The geometry is final only once the window has been exposed, and the card is placed within
    // it.
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    CommonExamListMediaItem item;
    item.itemId = QStringLiteral("g");
    item.localPath = path;
    item.captureKind = QStringLiteral("meibo");
    panel.showImage(item);
    panel.setGradeReadOnly(true);
    panel.setGradeCardsExpanded(false);
    panel.setGradePanelVisible(true);
    QVERIFY(panel.gradePanel()->isCollapsed());
    QVERIFY(panel.gradePanel()->isVisible());
    // The card's position is relative to its parent, so the parent must fill the full 200 px
    // first. A y of 102 then leaves 98 px for the card and the space below it.
    QCOMPARE(panel.gradePanel()->parentWidget()->height(), 200);
    QCOMPARE(panel.gradePanel()->y(), 102);
    QCOMPARE(panel.gradePanel()->x(), 12);
}

TESSARA_TEST_MAIN(TestCaptureLivePanel)
#include "test_capture_live_panel.moc"
