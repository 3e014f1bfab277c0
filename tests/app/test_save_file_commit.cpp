// Committing a QSaveFile on a disk that fills up: a file that fits the
// write buffer, or the last part of a larger one, reaches the disk only at
// the flush, which commit() does not report failing. The commit here fails
// instead, and the target keeps what it held.
#include "app/utils/SaveFileCommit.h"
#include "support/SmallDisk.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace

class TestSaveFileCommit : public QObject
{
    Q_OBJECT

private slots:
    void commitsOnlyWhatReachedTheDisk_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("room");         // free on the disk; -1: the disk is not filled
        QTest::addColumn<int>("expectedSize");  // given to the commit; -1: none
        QTest::addColumn<bool>("committed");
        QTest::newRow("fits the buffer, no room") << 15000 << 0 << -1 << false;
        QTest::newRow("fits the buffer, room for a part") << 15000 << 8192 << 15000 << false;
        QTest::newRow("larger than the buffer, last part without room") << 40000 << 32768 << -1 << false;
        QTest::newRow("room enough") << 15000 << 65536 << 15000 << true;
        QTest::newRow("another size than expected") << 15000 << -1 << 15001 << false;
        QTest::newRow("nothing written") << 0 << 0 << 0 << true;
    }

    void commitsOnlyWhatReachedTheDisk()
    {
        QFETCH(int, bytes);
        QFETCH(int, room);
        QFETCH(int, expectedSize);
        QFETCH(bool, committed);
        tessara::test::SmallDisk disk(1024 * 1024);
        QVERIFY2(disk.isMounted(), qPrintable(disk.errorString()));
        const QString target = disk.path() + QStringLiteral("/settings.bin");
        {
            QFile earlier(target);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            QCOMPARE(earlier.write("what the file held"), qint64(18));
        }
        if (room >= 0)
            QVERIFY(disk.fill(room));
        const QByteArray content(bytes, 'c');
        {
            // In pieces, as a stream or an image writer writes: each one
            // taken, and those that fill the buffer written through.
            QSaveFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            for (qsizetype at = 0; at < content.size(); at += 1000) {
                const QByteArray piece = content.mid(at, 1000);
                QCOMPARE(file.write(piece), qint64(piece.size()));
            }
            QCOMPARE(commitSaveFile(file, expectedSize), committed);
        }
        QCOMPARE(contentOf(target), committed ? content : QByteArray("what the file held"));
        // Nothing of the attempt stays beside the target.
        QStringList left = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);
        left.sort();
        const QStringList expected = room >= 0 ? QStringList{".filler", "settings.bin"} : QStringList{"settings.bin"};
        QCOMPARE(left, expected);
    }

    void aFileThatIsNotOpenIsNotCommitted()
    {
        QSaveFile file(QDir::tempPath() + QStringLiteral("/never-opened.bin"));
        QVERIFY(!commitSaveFile(file));
        QVERIFY(!QFile::exists(file.fileName()));
    }
};

TESSARA_TEST_MAIN(TestSaveFileCommit)
#include "test_save_file_commit.moc"
