// The live player against the camera simulator: opening, failing, a paused
// stream, closing during an open, the overlay, and recording.
#include "TestClips.h"
#include "media/LivePlayer.h"
#include "support/CameraSimProcess.h"
#include "support/SmallDisk.h"
#include "support/TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QPainter>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

using media::LivePlayer;

namespace {

// The simulator on free loopback ports, with a second stream path.
class Camera
{
public:
    // options() is static, so it can run here before the object has any members.
    Camera()
        : m_process(options())
    {
    }
    // Writes to error only on failure, and then the pointer must not be null.
    bool start(QString* error)
    {
        const bool ok = m_process.start();
        if (!ok)
            *error = m_process.errorString();
        return ok;
    }
    // A reply without "ok" reads as false, so a command that got no proper answer fails the
    // caller's QVERIFY.
    bool command(const QString& cmd)
    {
        return m_process.command(QJsonObject{{"cmd", cmd}}).value("ok").toBool();
    }
    QString url() const { return m_process.rtspUrl(); }
    QString suffixUrl() const { return m_process.rtspUrl("live"); }
    int port() const { return m_process.rtspPort(); }

private:
    static tessara::test::CameraSimProcess::Options options()
    {
        tessara::test::CameraSimProcess::Options o;
        o.rtspSuffix = "live";
        return o;
    }
    tessara::test::CameraSimProcess m_process;
};

// The defaults describe a file that could not be opened. A duration of -1 means the container told
// none.
struct Recording
{
    bool opened = false;
    qint64 durationMs = -1;
    bool firstIsKey = false;
    int decodedFrames = 0;
    QSize size;
};

// Reads a recording back with libavformat and decodes its video, independently of the player.
// Whatever fails, the fields filled so far are returned, so a test should check opened first.
// decodedFrames counts the pictures received while packets are being read, which suits lower
// bounds and comparing a file with itself.
Recording inspect(const QString& path)
{
    Recording result;
    AVFormatContext* format = nullptr;
    const QByteArray file = QFile::encodeName(path);
    if (avformat_open_input(&format, file.constData(), nullptr, nullptr) < 0)
        return result;
    if (avformat_find_stream_info(format, nullptr) >= 0) {
        result.opened = true;
        // libavformat counts in microseconds, so 3000000 becomes 3000 ms. An unknown duration is
        // negative and leaves the -1.
        if (format->duration > 0)
            result.durationMs = format->duration / 1000;
        // The index is negative when there is no video stream. codec and decoder then stay null,
        // and decoding is skipped.
        const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        const AVCodec* codec = index >= 0 ? avcodec_find_decoder(format->streams[index]->codecpar->codec_id) : nullptr;
        AVCodecContext* decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
        if (decoder && avcodec_parameters_to_context(decoder, format->streams[index]->codecpar) >= 0
            && avcodec_open2(decoder, codec, nullptr) >= 0) {
            AVPacket* packet = av_packet_alloc();
            AVFrame* frame = av_frame_alloc();
            bool first = true;
            while (av_read_frame(format, packet) >= 0) {
                if (packet->stream_index == index) {
                    // Looks at the first packet of the video stream, not of the file, so a sound
                    // packet ahead of it does not matter.
                    if (first)
                        result.firstIsKey = packet->flags & AV_PKT_FLAG_KEY;
                    first = false;
                    // One packet may give no picture or several, so the decoder is emptied after
                    // each.
                    if (avcodec_send_packet(decoder, packet) >= 0)
                        while (avcodec_receive_frame(decoder, frame) >= 0) {
                            ++result.decodedFrames;
                            result.size = QSize(frame->width, frame->height);
                            av_frame_unref(frame);
                        }
                }
                av_packet_unref(packet);
            }
            av_packet_free(&packet);
            av_frame_free(&frame);
        }
        avcodec_free_context(&decoder);
    }
    avformat_close_input(&format);
    return result;
}

// The player itself gives an open 8 s before it calls it failed; a loaded
// machine may need most of that for the first picture.
constexpr int kOpenWaitMs = 10000;

} // namespace

// One simulator and one folder serve all the tests, while each test makes its own player. A test
// that changes the simulator's state has to put it back, or later tests inherit it. The spies are
// created before open(), so that no early signal is missed.
class TestLivePlayer : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests; when it fails, Qt Test skips them, so they can rely on a running
    // simulator and a valid folder.
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_camera.start(&error), qPrintable(error));
        QVERIFY(m_dir.isValid());
    }

    void opensAndPaints_data()
    {
        QTest::addColumn<bool>("suffix");
        QTest::newRow("root path") << false;
        QTest::newRow("set suffix") << true;
    }
    void opensAndPaints()
    {
        QFETCH(bool, suffix);
        LivePlayer player;
        player.resize(640, 360);
        player.setStretchMode(false);
        // Nothing is shown before an open.
        QVERIFY(!mediatest::isNonUniform(player.grab().toImage()));
        QSignalSpy success(&player, &LivePlayer::onOpenSuccess);
        QSignalSpy failed(&player, &LivePlayer::onOpenFailed);
        QElapsedTimer timer;
        timer.start();
        player.open(suffix ? m_camera.suffixUrl() : m_camera.url());
        // The wait keeps the event loop running, which the player's signals and painting need.
        QTRY_COMPARE_WITH_TIMEOUT(success.count(), 1, kOpenWaitMs);
        qInfo("open to first picture: %lld ms", timer.elapsed());
        // Grabbed straight after the signal: success has to mean that a picture can already be
        // shown, not merely that the connection stands.
        const QImage first = player.grab().toImage();
        QVERIFY(mediatest::isNonUniform(first));
        // The pattern moves: later pictures differ.
        QTRY_VERIFY(player.grab().toImage() != first);
        QVERIFY(mediatest::isNonUniform(player.grab().toImage()));
        QCOMPARE(failed.count(), 0);
        // The next line grabs without waiting, so close() itself has to clear the picture.
        player.close();
        QVERIFY(!mediatest::isNonUniform(player.grab().toImage()));
    }

    // The first picture shown is from the stream's first group of pictures:
    // nothing read while opening is thrown away, so the picture does not
    // wait a key interval (a second) for the next key frame.
    void firstPictureComesFromTheFirstKeyFrame()
    {
        // This test starts its own simulator, because it needs the numbered clip to read a frame
        // number from the picture.
        tessara::test::CameraSimProcess::Options options;
        options.clipPath = tessara::test::CameraSimProcess::numberedClipPath();
        tessara::test::CameraSimProcess camera(options);
        QVERIFY2(camera.start(), qPrintable(camera.errorString()));
        LivePlayer player;
        player.resize(640, 360);
        // -2 stands for "no signal yet". It must differ from -1, which frameNumberOf returns for a
        // picture it cannot read.
        int firstNumber = -2;
        // The picture is grabbed in the handler rather than after the wait below, which polls and
        // could let later pictures replace the first.
        connect(&player, &LivePlayer::onOpenSuccess, this,
                [&] { firstNumber = mediatest::frameNumberOf(player.grab().toImage()); });
        player.open(camera.rtspUrl());
        // An unreadable picture gives -1, which ends this wait and then fails the range check. A
        // start at the second key frame would give 25 and fail as well.
        QTRY_VERIFY_WITH_TIMEOUT(firstNumber != -2, kOpenWaitMs);
        // The clip has a key frame every 25 pictures; each client's stream
        // starts at the clip's first.
        QVERIFY2(firstNumber >= 0 && firstNumber < 25, qPrintable(QString::number(firstNumber)));
        player.close();
    }

    void openFails_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("closed port") << "port";
        QTest::newRow("unknown path") << "path";
    }
    void openFails()
    {
        QFETCH(QString, kind);
        QString url;
        if (kind == "port") {
            // The probe finds a free port and gives it up at the end of this block, so the player
            // meets a port where nobody listens.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            url = QString("rtsp://127.0.0.1:%1/").arg(probe.serverPort());
        } else {
            // Here the server does answer, but it has no such stream, so the failure comes from
            // the reply and not from the connection.
            url = QString("rtsp://127.0.0.1:%1/no/such/stream").arg(m_camera.port());
        }
        LivePlayer player;
        QSignalSpy success(&player, &LivePlayer::onOpenSuccess);
        QSignalSpy failed(&player, &LivePlayer::onOpenFailed);
        QSignalSpy lost(&player, &LivePlayer::onDisconnected);
        player.open(url);
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 8000);
        // Gives a second failure signal time to show up; the open must be reported as failed
        // exactly once.
        QTest::qWait(200);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(success.count(), 0);
        // A stream that never opened counts as failed, not as lost.
        QCOMPARE(lost.count(), 0);
    }

    // The connection is not closed by the test; the pictures just stop coming. The player has to
    // notice that by itself and report a loss, not a failed open.
    void pausedStreamDisconnects()
    {
        LivePlayer player;
        QSignalSpy success(&player, &LivePlayer::onOpenSuccess);
        QSignalSpy lost(&player, &LivePlayer::onDisconnected);
        QSignalSpy failed(&player, &LivePlayer::onOpenFailed);
        player.open(m_camera.url());
        QTRY_COMPARE_WITH_TIMEOUT(success.count(), 1, kOpenWaitMs);
        QVERIFY(m_camera.command("pauseStream"));
        QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 8000);
        // The simulator is shared, so a stream left paused would break the tests after this one.
        QVERIFY(m_camera.command("resumeStream"));
        QCOMPARE(failed.count(), 0);
        // Still one success: the player must not have opened the stream again on its own.
        QCOMPARE(success.count(), 1);
    }

    void closeDuringPendingOpen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("server that never answers") << "silent";
        QTest::newRow("camera, closed at once") << "camera";
    }
    void closeDuringPendingOpen()
    {
        QFETCH(QString, kind);
        // Declared before the player, so the server and its sockets outlive it. The sockets belong
        // to the server and go with it; held merely shows that the player has connected.
        QTcpServer silent;
        QList<QTcpSocket*> held;
        QString url = m_camera.url();
        if (kind == "silent") {
            QVERIFY(silent.listen(QHostAddress::LocalHost));
            // Accepting the connection and then saying nothing keeps the open pending for as long
            // as the test needs.
            connect(&silent, &QTcpServer::newConnection, this, [&] { held.append(silent.nextPendingConnection()); });
            url = QString("rtsp://127.0.0.1:%1/").arg(silent.serverPort());
        }
        LivePlayer player;
        QSignalSpy success(&player, &LivePlayer::onOpenSuccess);
        QSignalSpy failed(&player, &LivePlayer::onOpenFailed);
        QSignalSpy lost(&player, &LivePlayer::onDisconnected);
        player.open(url);
        if (kind == "silent")
            QTRY_COMPARE(held.size(), 1); // the request is out, the answer never comes
        QElapsedTimer timer;
        timer.start();
        player.close();
        // close() runs on the caller's thread, so it may not wait for the network. Less than 200
        // ms is allowed even while the server owes an answer.
        QVERIFY2(timer.elapsed() < 200, qPrintable(QString::number(timer.elapsed())));
        // Signals already under way when close() was called would arrive in this time. After a
        // close, none of the three may.
        QTest::qWait(1500);
        QCOMPARE(success.count(), 0);
        QCOMPARE(failed.count(), 0);
        QCOMPARE(lost.count(), 0);
        QVERIFY(!mediatest::isNonUniform(player.grab().toImage()));
    }

    void overlayShowsAndGoes()
    {
        LivePlayer player;
        player.resize(640, 360);
        QSignalSpy success(&player, &LivePlayer::onOpenSuccess);
        player.open(m_camera.url());
        QTRY_COMPARE_WITH_TIMEOUT(success.count(), 1, kOpenWaitMs);
        QImage overlay(player.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents, so it is cleared before painting.
        overlay.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is handed over.
            QPainter painter(&overlay);
            painter.fillRect(QRect(10, 10, 40, 30), QColor(255, 0, 0));
        }
        // Leaves some room for rounding while still telling the overlay's red from the camera's
        // picture.
        auto isRed = [](QRgb c) { return qRed(c) > 240 && qGreen(c) < 20 && qBlue(c) < 20; };
        QVERIFY(player.setPreviewOverlay(overlay));
        QImage shot = player.grab().toImage();
        // The rectangle covers x 10 to 49 and y 10 to 39, so (25, 25) is well inside.
        QVERIFY(isRed(shot.pixel(25, 25)));
        // The picture still shows around the overlay.
        QVERIFY(!isRed(shot.pixel(100, 100)));
        // The cut-out starts at (60, 60), past the rectangle, so the variety found here comes from
        // the stream.
        QVERIFY(mediatest::isNonUniform(shot.copy(60, 60, 500, 250)));
        // A null image takes the overlay away. The next grab has to show it without any waiting.
        QVERIFY(player.setPreviewOverlay(QImage()));
        shot = player.grab().toImage();
        QVERIFY(!isRed(shot.pixel(25, 25)));
    }

    // The file is inspected right after stopRecord() with no waiting, so the call may not return
    // before the container is finished.
    void recordingIsCompleteWhenStopReturns()
    {
        LivePlayer player;
        QSignalSpy success(&player, &LivePlayer::onOpenSuccess);
        player.open(m_camera.url());
        QTRY_COMPARE_WITH_TIMEOUT(success.count(), 1, kOpenWaitMs);
        const QString path = m_dir.filePath("videos/complete.mp4");
        QElapsedTimer timer;
        timer.start();
        QVERIFY(player.startRecord(path));
        // While one recording runs, a second is refused. The check further down makes sure the
        // refusal left no file behind.
        QVERIFY(!player.startRecord(m_dir.filePath("videos/second.mp4")));
        QTest::qWait(3000); // the recording's own length
        player.stopRecord();
        // Taken before inspect(), whose decoding time would otherwise count as recording time.
        const qint64 elapsed = timer.elapsed();
        const Recording rec = inspect(path);
        QVERIFY(rec.opened);
        // The length may be off either way: for 3010 ms measured, 2470 to 3550 ms pass.
        QVERIFY2(qAbs(rec.durationMs - elapsed) <= 540,
                 qPrintable(QString("%1 ms recorded over %2 ms").arg(rec.durationMs).arg(elapsed)));
        // A recording may be started at any point of the stream, but it has to begin with a key
        // frame, or its first pictures could not be decoded.
        QVERIFY(rec.firstIsKey);
        QCOMPARE(rec.size, QSize(640, 360));
        QVERIFY(rec.decodedFrames >= 50);
        QVERIFY(!QFile::exists(m_dir.filePath("videos/second.mp4")));
        // A second recording after the first.
        QVERIFY(player.startRecord(m_dir.filePath("videos/again.mp4")));
        QTest::qWait(1200);
        player.stopRecord();
        QVERIFY(inspect(m_dir.filePath("videos/again.mp4")).firstIsKey);
    }

    // No stopRecord() comes before the first inspection. The player has to finish the file on its
    // own by the time the loss is reported.
    void streamLostMidRecordingLeavesAPlayableFile()
    {
        LivePlayer player;
        QSignalSpy success(&player, &LivePlayer::onOpenSuccess);
        QSignalSpy lost(&player, &LivePlayer::onDisconnected);
        player.open(m_camera.url());
        QTRY_COMPARE_WITH_TIMEOUT(success.count(), 1, kOpenWaitMs);
        const QString path = m_dir.filePath("videos/lost.mp4");
        QVERIFY(player.startRecord(path));
        QTest::qWait(2000);
        QVERIFY(m_camera.command("dropClients"));
        QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 8000);
        const Recording rec = inspect(path);
        QVERIFY(rec.opened);
        QVERIFY(rec.firstIsKey);
        // Just lower bounds here, since the recording begins at a key frame and ends when the
        // clients are dropped.
        QVERIFY2(rec.durationMs >= 1000, qPrintable(QString::number(rec.durationMs)));
        QVERIFY(rec.decodedFrames >= 25);
        // The caller's stop afterwards leaves the file as it is.
        player.stopRecord();
        // The same count again shows that the late stop neither cut nor rewrote the file.
        QCOMPARE(inspect(path).decodedFrames, rec.decodedFrames);
    }

    void recordingOnAFullDiskLeavesNoHalfFile()
    {
        // A disk of 4 MiB, declared before the player so that it is still there when the player
        // goes.
        tessara::test::SmallDisk disk(4 * 1024 * 1024);
        QVERIFY2(disk.isMounted(), qPrintable(disk.errorString()));
        LivePlayer player;
        QSignalSpy success(&player, &LivePlayer::onOpenSuccess);
        player.open(m_camera.url());
        QTRY_COMPARE_WITH_TIMEOUT(success.count(), 1, kOpenWaitMs);
        // A video stored while there was room.
        const QString earlier = disk.path() + QStringLiteral("/videos/earlier.mp4");
        QVERIFY(player.startRecord(earlier));
        QTest::qWait(1200);
        // stopRecord() returns whether the video was stored, and lastRecordNotStored() tells a
        // refusing disk from other causes.
        QVERIFY(player.stopRecord());
        QVERIFY(!player.lastRecordNotStored());
        const Recording before = inspect(earlier);
        QVERIFY(before.firstIsKey);
        QVERIFY(before.decodedFrames > 0);

        // The disk fills up while the next one is recorded.
        QVERIFY(disk.fill(8 * 1024));
        const QString full = disk.path() + QStringLiteral("/videos/full.mp4");
        // The start still succeeds on the full disk; the refusal shows when the recording is
        // stopped.
        QVERIFY(player.startRecord(full));
        QTest::qWait(2500);
        QVERIFY(!player.stopRecord());
        // The disk refused it: no camera fault.
        QVERIFY(player.lastRecordNotStored());
        // The unfinished file must be removed, and the next check makes sure that the earlier
        // video did not suffer.
        QVERIFY(!QFile::exists(full));
        QCOMPARE(inspect(earlier).decodedFrames, before.decodedFrames);

        // With room again, recording works as before.
        QVERIFY(disk.release());
        const QString again = disk.path() + QStringLiteral("/videos/again.mp4");
        QVERIFY(player.startRecord(again));
        QTest::qWait(1200);
        QVERIFY(player.stopRecord());
        // The mark from the failed recording must not carry over to a good one.
        QVERIFY(!player.lastRecordNotStored());
        QVERIFY(inspect(again).firstIsKey);
    }

private:
    Camera m_camera;
    QTemporaryDir m_dir;
};

TESSARA_TEST_MAIN(TestLivePlayer)
#include "test_live_player.moc"
