// The file player: which files it opens, where a seek lands, the end of a
// video and playing again, and a video with sound without an audio output.
#include "TestClips.h"
#include "media/MediaPlayer.h"
#include "support/TestMain.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using media::MediaPlayer;

// The clips are written once and only read afterwards; each test opens them with its own player.
// The bare state numbers are 0 for stopped, 1 for playing and 2 for paused.
class TestMediaPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QString error;
        mediatest::ClipFormat format; // 320 × 240, 25 fps, 50 frames
        m_clip = m_dir.filePath("clip.mp4");
        QVERIFY2(mediatest::writeClip(m_clip, format, &error), qPrintable(error));
        // The rest of the format stays as it was, so both clips show the same 50 pictures.
        format.withSound = true;
        m_soundClip = m_dir.filePath("sound.mp4");
        QVERIFY2(mediatest::writeClip(m_soundClip, format, &error), qPrintable(error));
    }

    void openFileRefusesNonVideo_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("text") << "text";
        QTest::newRow("jpeg image") << "jpeg";
        QTest::newRow("sound only") << "wav";
        QTest::newRow("folder") << "folder";
    }
    // "missing" has no branch below, so its path is left without a file. The QFile objects end
    // with their blocks, which closes the files before the player opens them.
    void openFileRefusesNonVideo()
    {
        QFETCH(QString, kind);
        QString path = m_dir.filePath("not-video-" + kind);
        if (kind == "empty") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (kind == "text") {
            // The name says MP4, so the refusal has to come from the content and not from the
            // ending.
            QFile f(path + ".mp4");
            path += ".mp4";
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("This is a note, not a video.\n");
        } else if (kind == "jpeg") {
            path += ".jpg";
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(path, "JPEG"));
        } else if (kind == "wav") {
            path += ".wav";
            QVERIFY(writeWav(path));
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        }
        MediaPlayer player;
        QVERIFY(!player.openFile(path));
        // A refused file must leave the player as if nothing had been opened.
        QCOMPARE(player.duration(), qint64(0));
        QCOMPARE(int(player.state()), 0);
    }

    void openFileTellsTheDuration()
    {
        MediaPlayer player;
        QSignalSpy durations(&player, &MediaPlayer::durationChanged);
        QVERIFY(player.openFile(m_clip));
        // 50 pictures at 25 fps make 2000 ms; the container may be off by one picture, 40 ms.
        QVERIFY(qAbs(player.duration() - 2000) <= 40);
        // The signal may come after openFile() has returned, so it is waited for.
        QTRY_COMPARE(durations.count(), 1);
        QCOMPARE(qint64(durations.first().first().toInt()), player.duration());
        QCOMPARE(int(player.state()), 0);
        QCOMPARE(player.currentTime(), qint64(0));
        // The first picture shows before playing.
        player.resize(320, 240);
        QTRY_COMPARE(mediatest::frameNumberOf(player.grab().toImage()), 0);
    }

    void seekLandsWithinOneFrame_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("playingFirst");
        // The doubled percent sign is needed because addRow formats like printf; the rows read
        // "37% paused" and so on.
        for (int p : {0, 10, 37, 50, 73, 99, 100}) {
            QTest::addRow("%d%% paused", p) << p << false;
            QTest::addRow("%d%% playing", p) << p << true;
        }
    }
    void seekLandsWithinOneFrame()
    {
        QFETCH(int, percent);
        QFETCH(bool, playingFirst);
        MediaPlayer player;
        player.resize(320, 240);
        QVERIFY(player.openFile(m_clip));
        const qint64 frameMs = 40;
        const qint64 target = player.duration() * percent / 100;
        // Rounds to the nearest picture: 37 % of 2000 ms is 740, and (740 + 20) / 40 gives 19. At
        // 100 % the result would be 50, so it is held to the last picture, 49.
        const int expectedFrame = int(qBound(qint64(0), (target + frameMs / 2) / frameMs, qint64(49)));
        if (playingFirst) {
            player.play();
            // Waits until playback has really moved, so the seek starts from a position other than
            // 0.
            QTRY_VERIFY(player.currentTime() > 0);
            player.pause();
        }
        player.seek(percent);
        // The picture shown and the position agree, within one frame of the
        // target. Both are read together: right after the seek the last
        // picture of the playback may still be up for a moment.
        auto shownFrame = [&] { return mediatest::frameNumberOf(player.grab().toImage()); };
        // The position must be exactly the shown picture's own time, not the time asked for.
        QTRY_VERIFY2(qAbs(shownFrame() - expectedFrame) <= 1 && player.currentTime() == shownFrame() * frameMs,
                     qPrintable(QString("shown frame %1 at %2 ms, expected frame %3")
                                    .arg(shownFrame())
                                    .arg(player.currentTime())
                                    .arg(expectedFrame)));
        // Tighter than the check above: for 740 ms, pictures 18 and 19 at 720 and 760 ms pass, but
        // 20 at 800 ms does not. At 100 %, picture 49 at 1960 ms is just within the limit.
        QVERIFY2(qAbs(player.currentTime() - target) <= frameMs,
                 qPrintable(QString("at %1 ms for a target of %2 ms").arg(player.currentTime()).arg(target)));
        QVERIFY(!player.isPlaying());
    }

    void endStopsAtTheDurationAndPlayRestarts()
    {
        MediaPlayer player;
        player.resize(320, 240);
        QSignalSpy states(&player, &MediaPlayer::stateChanged);
        QSignalSpy positions(&player, &MediaPlayer::positionChanged);
        QVERIFY(player.openFile(m_clip));
        // Starting at 1600 ms leaves about 400 ms to play, which keeps the test short.
        player.seek(80);
        QTRY_VERIFY(mediatest::frameNumberOf(player.grab().toImage()) >= 39);
        player.play();
        QCOMPARE(int(player.state()), 1);
        QVERIFY(player.isPlaying());
        QTRY_COMPARE_WITH_TIMEOUT(int(player.state()), 0, 5000);
        // The position ends at the full duration, although the last picture begins one frame
        // earlier.
        QCOMPARE(player.currentTime(), player.duration());
        QVERIFY(!player.isPlaying());
        // positionChanged carries a percentage, so the last report has to be 100.
        QCOMPARE(positions.last().first().toInt(), 100);
        QCOMPARE(states.last().first().value<MediaPlayer::PlayerState>(), MediaPlayer::StoppedState);
        // The last picture stays up after the end; the player does not go blank or back to the
        // first.
        QCOMPARE(mediatest::frameNumberOf(player.grab().toImage()), 49);

        // The caller's "play" on an ended video starts it from the beginning.
        player.play();
        QCOMPARE(int(player.state()), 1);
        // A position below 1000 ms shows a fresh start, since the video had ended near 2000 ms.
        QTRY_VERIFY(player.currentTime() > 0 && player.currentTime() < 1000);
        const int frame = mediatest::frameNumberOf(player.grab().toImage());
        QVERIFY2(frame >= 0 && frame < 30, qPrintable(QString::number(frame)));
    }

    void pauseHoldsThePicture()
    {
        MediaPlayer player;
        player.resize(320, 240);
        QVERIFY(player.openFile(m_clip));
        player.play();
        QTRY_VERIFY(player.currentTime() >= 200);
        player.pause();
        QCOMPARE(int(player.state()), 2);
        QTest::qWait(100); // reports already on their way arrive
        const int frame = mediatest::frameNumberOf(player.grab().toImage());
        const qint64 at = player.currentTime();
        // Long enough for seven pictures at 25 fps, so playback that went on would show.
        QTest::qWait(300);
        QCOMPARE(mediatest::frameNumberOf(player.grab().toImage()), frame);
        QCOMPARE(player.currentTime(), at);
        player.play();
        QTRY_VERIFY(player.currentTime() > at);
    }

    void stopReturnsToTheStart()
    {
        MediaPlayer player;
        player.resize(320, 240);
        QVERIFY(player.openFile(m_clip));
        player.play();
        QTRY_VERIFY(player.currentTime() >= 200);
        player.stop();
        QCOMPARE(int(player.state()), 0);
        // The position is back at once, while the first picture may take a moment to be decoded
        // and is waited for.
        QCOMPARE(player.currentTime(), qint64(0));
        QTRY_COMPARE(mediatest::frameNumberOf(player.grab().toImage()), 0);
        // A late report from the stopped playback would move the position again in this time.
        QTest::qWait(200);
        QCOMPARE(player.currentTime(), qint64(0));
    }

    void videoWithSoundPlaysWithoutAudioOutput()
    {
        // The test runs with no sound server (see CMakeLists.txt), so there
        // is no output device.
        MediaPlayer player;
        player.resize(320, 240);
        player.setVolume(40);
        QVERIFY(player.openFile(m_soundClip));
        // Allows the file to be one picture shorter than 2000 ms.
        QVERIFY(player.duration() >= 1960);
        player.play();
        // Without a device no sound is consumed, yet the pictures have to keep advancing and the
        // video has to reach its end.
        QTRY_VERIFY(mediatest::frameNumberOf(player.grab().toImage()) >= 10);
        QTRY_COMPARE_WITH_TIMEOUT(int(player.state()), 0, 5000);
        QCOMPARE(player.currentTime(), player.duration());
    }

private:
    // Makes one second of silence, mono, 16 bits at 8000 Hz: a valid media file that has no video
    // stream.
    static bool writeWav(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        const quint32 samples = 8000;
        QByteArray data(samples * 2, '\0');
        // Copies the number's bytes as they lie in memory. WAV wants the lowest byte first, so
        // this relies on a little-endian machine.
        auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
        auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
        // The 36 covers what follows the RIFF size up to the samples: 4 for "WAVE", 24 for the
        // format chunk and 8 for the data chunk's head. With 16000 bytes of samples the field
        // holds 16036.
        QByteArray header = "RIFF" + le32(36 + data.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1)
            + le32(8000) + le32(16000) + le16(2) + le16(16) + "data" + le32(data.size());
        // write() returns -1 or a smaller count when it fails, so a partly written file is
        // reported as false.
        return f.write(header + data) == header.size() + data.size();
    }

    // Deletes the folder with both clips when the test object goes.
    QTemporaryDir m_dir;
    QString m_clip;
    QString m_soundClip;
};

TESSARA_TEST_MAIN(TestMediaPlayer)
#include "test_media_player.moc"
