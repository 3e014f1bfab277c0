// The media layer's log: "media.log" in the given folder, a new file once
// the size limit is passed, and only the given number of files kept.
#include "media/LivePlayer.h"
#include "media/MediaLog.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {
// A file's permissions masked with this are empty exactly when neither the group nor others may
// read or write it.
const QFileDevice::Permissions kOthersAndGroup = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                 QFileDevice::ReadOther | QFileDevice::WriteOther;
}  // namespace

// The log belongs to the process, not to a player: setLogDir is static, so each test first points
// it at a folder of its own.
class TestMediaLog : public QObject
{
    Q_OBJECT

private slots:
    void writesIntoTheFolder()
    {
        QTemporaryDir dir;
        const QString logs = dir.filePath("logs");
        media::LivePlayer::setLogDir(logs, 10485760, 5, false);
        // The "logs" folder did not exist before, and nothing has been logged by the test yet, so
        // setLogDir itself has to create both folder and file.
        QVERIFY(QFile::exists(QDir(logs).filePath("media.log")));
        QCOMPARE(QFile::permissions(QDir(logs).filePath("media.log")) & kOthersAndGroup, QFileDevice::Permissions());

        // A failed open is written down, with the address.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        // Closing the probe leaves a port where nobody listens, so the open fails soon.
        probe.close();
        media::LivePlayer player;
        QSignalSpy failed(&player, &media::LivePlayer::onOpenFailed);
        player.open(QString("rtsp://127.0.0.1:%1/stream").arg(port));
        QTRY_COMPARE(failed.count(), 1);
        // Read right after the signal, so the line has to be in the file by the time the failure
        // is reported.
        QFile log(QDir(logs).filePath("media.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        QVERIFY2(text.contains(QString("open failed: rtsp://127.0.0.1:%1/stream").arg(port).toUtf8()), text);
    }

    void rotatesBySize()
    {
        QTemporaryDir dir;
        media::LivePlayer::setLogDir(dir.path(), 2000, 3, false);
        const QString filler(80, QLatin1Char('x'));
        // Each line has 89 characters before the log adds anything, at least 17800 in all. Three
        // files of 2000 bytes cannot hold that, so the oldest lines must go.
        for (int i = 0; i < 200; ++i)
            media::MediaLog::info(QString("line %1 %2").arg(i, 3, 10, QLatin1Char('0')).arg(filler));
        const QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
        // The limit of three counts the current file, which leaves two numbered ones.
        QCOMPARE(files, QStringList({"media.1.log", "media.2.log", "media.log"}));
        for (const QString& name : files) {
            QVERIFY2(QFileInfo(dir.filePath(name)).size() <= 2000, qPrintable(name));
            // Each file the log starts is the account's alone, as its other logs.
            QCOMPARE(QFile::permissions(dir.filePath(name)) & kOthersAndGroup, QFileDevice::Permissions());
        }
        QFile newest(dir.filePath("media.log"));
        QVERIFY(newest.open(QIODevice::ReadOnly));
        QVERIFY(newest.readAll().contains("line 199"));
        QFile older(dir.filePath("media.1.log"));
        QVERIFY(older.open(QIODevice::ReadOnly));
        // media.1.log has to hold earlier lines: not empty, but without the newest.
        const QByteArray olderText = older.readAll();
        QVERIFY(!olderText.contains("line 199"));
        QVERIFY(!olderText.isEmpty());
        // The oldest lines are gone.
        for (const QString& name : files) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(!f.readAll().contains("line 000"));
        }
        // Points the log away from this folder before QTemporaryDir deletes it at the end of the
        // test.
        media::LivePlayer::setLogDir(QString(), 2000, 3, false);
    }
};

TESSARA_TEST_MAIN(TestMediaLog)
#include "test_media_log.moc"
