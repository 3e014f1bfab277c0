// Video thumbnails: the first picture at the video's size or the asked one,
// null for broken files, and several pool threads at once.
#include "TestClips.h"
#include "media/MediaPlayer.h"
#include "support/TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent>

using media::MediaPlayer;

// Every test reads the clips that initTestCase writes once; the broken-file test alters copies in
// memory and writes them under other names, so the shared clips stay intact.
class TestMediaThumbnail : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The order of these sizes is part of the test data: the clip column of sizes_data indexes
        // m_clips, so 0 is 320x240, 1 is 640x360 and 2 is 176x144.
        for (const QSize size : {QSize(320, 240), QSize(640, 360), QSize(176, 144)}) {
            mediatest::ClipFormat format;
            format.width = size.width();
            format.height = size.height();
            format.frames = 30;
            const QString path = m_dir.filePath(QString("clip-%1x%2.mp4").arg(size.width()).arg(size.height()));
            QString error;
            // A failure here ends initTestCase, and Qt Test then runs none of the test functions,
            // so no test indexes a list that is too short.
            QVERIFY2(mediatest::writeClip(path, format, &error), qPrintable(error));
            m_clips.append({path, size});
        }
    }

    void sizes_data()
    {
        QTest::addColumn<int>("clip");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("own size") << 0 << 0 << 0 << QSize(320, 240);
        QTest::newRow("own size, wide") << 1 << 0 << 0 << QSize(640, 360);
        QTest::newRow("scaled") << 0 << 160 << 120 << QSize(160, 120);
        // A side of 0 keeps the clip's own length and does not follow the aspect ratio: 640x360
        // asked for width 320 gives 320x360, not 320x180.
        QTest::newRow("width only") << 1 << 320 << 0 << QSize(320, 360);
        QTest::newRow("height only") << 2 << 0 << 72 << QSize(176, 72);
    }
    void sizes()
    {
        QFETCH(int, clip);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QSize, expected);
        const QImage image = MediaPlayer::extractThumbnailToImage(m_clips[clip].first, width, height);
        QCOMPARE(image.size(), expected);
        // The first picture of the video.
        QCOMPARE(mediatest::frameNumberOf(image), 0);
    }

    void brokenFilesGiveNull_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("empty") << "empty";
        QTest::newRow("random bytes") << "random";
        QTest::newRow("cut after the header") << "cut";
        QTest::newRow("pictures overwritten") << "scrambled";
    }
    void brokenFilesGiveNull()
    {
        QFETCH(QString, kind);
        const QString path = m_dir.filePath("broken-" + kind + ".mp4");
        QFile source(m_clips[0].first);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray bytes = source.readAll();
        // "missing" skips the block and leaves no file at the path, while "empty" matches no
        // branch inside it and so writes a file of zero bytes.
        if (kind != "missing") {
            QByteArray content;
            if (kind == "random") {
                content.resize(20000);
                // The fixed seed gives the same 20000 bytes on every run, so a failure can be
                // repeated. The unsigned arithmetic wraps by definition.
                quint32 seed = 12345;
                for (char& c : content) {
                    seed = seed * 1103515245u + 12345u;
                    c = char(seed >> 16);
                }
            } else if (kind == "cut") {
                content = bytes.left(bytes.indexOf("mdat") + 64);
            } else if (kind == "scrambled") {
                // Keep the container, destroy every coded picture.
                content = bytes;
                // An MP4 box is a 4-byte size, a 4-byte type, then the payload. With "mdat" at 40
                // and "moov" at 5000, bytes 44 to 4995 are overwritten and the size field of moov
                // at 4996 survives.
                const int start = content.indexOf("mdat") + 4;
                const int moov = content.indexOf("moov", start);
                const int end = moov > start ? moov - 4 : content.size();
                // If "mdat" is not found, indexOf returns -1 and start becomes 3, which this check
                // rejects before the loop can overwrite anything.
                QVERIFY(start > 4 && end > start);
                for (int i = start; i < end; ++i)
                    content[i] = char(0x11);
            }
            // The file is local to this block so that it is flushed and closed before the
            // extraction opens the same path.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        QVERIFY(MediaPlayer::extractThumbnailToImage(path, 0, 0).isNull());
    }

    void threeThreadsAtOnce()
    {
        // The pool's destructor waits for its running jobs, so a comparison that fails and returns
        // early leaves no extraction behind.
        QThreadPool pool;
        pool.setMaxThreadCount(3);
        QList<QFuture<QImage>> futures;
        for (int round = 0; round < 4; ++round)
            for (const auto& clip : m_clips)
                futures.append(QtConcurrent::run(&pool, [path = clip.first] {
                    return MediaPlayer::extractThumbnailToImage(path, 0, 0);
                }));
        for (int i = 0; i < futures.size(); ++i) {
            const QImage image = futures[i].result();
            // Jobs were queued clip by clip in each round, so the remainder finds the clip again
            // whatever order they finish in: job 7 of 12 gives 7 % 3 = 1, the 640x360 clip.
            QCOMPARE(image.size(), m_clips[i % m_clips.size()].second);
            QCOMPARE(mediatest::frameNumberOf(image), 0);
        }
    }

private:
    QTemporaryDir m_dir;
    QList<QPair<QString, QSize>> m_clips;
};

TESSARA_TEST_MAIN(TestMediaThumbnail)
#include "test_media_thumbnail.moc"
