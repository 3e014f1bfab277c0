// Tessara's developer messages in "Tessara.log": what is written, what is
// kept from earlier runs, the bound on its size, and that the messages
// still reach the handler before it (standard error).
#include "app/utils/DeveloperLog.h"
#include "app/utils/LogRotation.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The mode bits of an entry itself (a link is not followed).
int modeOf(const QString& path)
{
    struct stat info{};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

bool writeFile(const QString& path, const QByteArray& text, int mode)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size() &&
           ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
}

Q_LOGGING_CATEGORY(lcSync, "tessara.sync")

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Stands for the program's start and end around a block.
struct Installed
{
    Installed(const QString& folder, qint64 maxSize = utils::DeveloperLog::kMaxFileSize, int kept = 3)
    {
        utils::DeveloperLog::install(folder, maxSize, kept);
    }
    ~Installed() { utils::DeveloperLog::uninstall(); }
};

}  // namespace

class TestDeveloperLog : public QObject
{
    Q_OBJECT
private slots:
    void infoAndAboveAreWrittenDebugIsNot()
    {
        QTemporaryDir folder;
        tessara::test::LogCapture before;  // the handler before: standard error
        {
            Installed log(folder.path() + QStringLiteral("/logs"));
            QCOMPARE(utils::DeveloperLog::filePath(), folder.path() + QStringLiteral("/logs/Tessara.log"));
            qInfo("QuorServer health: healthy");
            qWarning("Sync upload failed: 503");
            qCritical("Cannot open the local database");
            qCInfo(lcSync) << "pass ended";
            qDebug("patient Jane Roe opened");
            qInfo("two\nlines");
        }
        const QString text = readAll(folder.path() + QStringLiteral("/logs/Tessara.log"));
        QVERIFY2(text.contains(QStringLiteral("[info] QuorServer health: healthy\n")), qPrintable(text));
        QCOMPARE(QFileInfo(folder.path() + QStringLiteral("/logs/Tessara.log")).permissions() &
                     (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        QVERIFY(text.contains(QStringLiteral("[warning] Sync upload failed: 503\n")));
        QVERIFY(text.contains(QStringLiteral("[critical] Cannot open the local database\n")));
        QVERIFY(text.contains(QStringLiteral("[info] tessara.sync: pass ended\n")));
        QVERIFY(text.contains(QStringLiteral("[info] two\n    lines\n")));
        QVERIFY2(!text.contains(QStringLiteral("Jane Roe")), qPrintable(text));
        // Every message, the debug one too, still reaches standard error.
        QVERIFY(before.lines().contains(QStringLiteral("patient Jane Roe opened")));
        QVERIFY(before.lines().contains(QStringLiteral("Sync upload failed: 503")));
        // Once removed, nothing more is written.
        qWarning("after the end");
        QVERIFY(!readAll(folder.path() + QStringLiteral("/logs/Tessara.log")).contains(QStringLiteral("after")));
        QCOMPARE(utils::DeveloperLog::filePath(), QString());
    }

    void earlierRunsAreKept()
    {
        QTemporaryDir folder;
        {
            Installed log(folder.path());
            qInfo("first run");
        }
        {
            Installed log(folder.path());
            qInfo("second run");
        }
        const QString text = readAll(folder.path() + QStringLiteral("/Tessara.log"));
        QVERIFY2(text.contains(QStringLiteral("first run")) && text.contains(QStringLiteral("second run")),
                 qPrintable(text));
        QVERIFY(text.indexOf(QStringLiteral("first run")) < text.indexOf(QStringLiteral("second run")));
    }

    // Past its limit the log moves to Tessara.1.log, and the oldest beyond
    // the kept files goes: the folder never holds more than their limit.
    void sizeIsBounded()
    {
        QTemporaryDir folder;
        constexpr qint64 kLimit = 2000;
        {
            Installed log(folder.path(), kLimit, 3);
            for (int i = 0; i < 200; ++i)
                qInfo("line %03d of a message that fills the log", i);
        }
        const QString current = folder.path() + QStringLiteral("/Tessara.log");
        for (int i = 0; i < 3; ++i) {
            const QFileInfo file(utils::logFilePath(folder.path(), QStringLiteral("Tessara"), i));
            QVERIFY2(file.exists(), qPrintable(file.filePath()));
            QVERIFY2(file.size() <= kLimit, qPrintable(QString::number(file.size())));
        }
        QVERIFY(!QFileInfo::exists(folder.path() + QStringLiteral("/Tessara.3.log")));
        QVERIFY(readAll(current).contains(QStringLiteral("line 199 ")));
        QVERIFY(!readAll(current).contains(QStringLiteral("line 000 ")));
        // The newest of the older files holds the lines just before.
        const QString older = readAll(folder.path() + QStringLiteral("/Tessara.1.log"));
        const int firstInCurrent = readAll(current).section(QStringLiteral("line "), 1, 1).left(3).toInt();
        QVERIFY2(older.contains(QStringLiteral("line %1 ").arg(firstInCurrent - 1, 3, 10, QLatin1Char('0'))),
                 qPrintable(older));
    }

    // A file that another process appends to is rotated where it is: its
    // text goes to the first older file, and the writer's next lines start
    // the emptied file.
    void inPlaceRotationKeepsTheWritersFile()
    {
        QTemporaryDir folder;
        QFile writer(folder.path() + QStringLiteral("/QuorServer.log"));
        QVERIFY(writer.open(QIODevice::WriteOnly | QIODevice::Append));
        writer.write("before the rotation\n");
        writer.flush();
        QVERIFY(utils::rotateLogFilesIfLarger(folder.path(), QStringLiteral("QuorServer"), 1000, 3, true));
        QCOMPARE(QFileInfo(writer.fileName()).size(), qint64(20));  // within the limit: left alone
        QVERIFY(utils::rotateLogFilesIfLarger(folder.path(), QStringLiteral("QuorServer"), 10, 3, true));
        writer.write("after\n");
        writer.flush();
        QCOMPARE(readAll(folder.path() + QStringLiteral("/QuorServer.1.log")), QStringLiteral("before the rotation\n"));
        QCOMPARE(readAll(writer.fileName()), QStringLiteral("after\n"));
    }

    // Every file of a log is its account's alone, the older ones too: a
    // rotation (moved or in place) leaves them private, and so does a start
    // that finds an older program's readable ones. Under a desktop's usual
    // mask, with files an older program left readable by others.
    void everyFileOfALogIsPrivate_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("rotated by moving") << "moved";
        QTest::newRow("rotated in place") << "in place";
        QTest::newRow("an appended log prepared") << "prepared";
        QTest::newRow("the developer log started") << "started";
    }
    void everyFileOfALogIsPrivate()
    {
        QFETCH(QString, way);
        QTemporaryDir folder;
        const mode_t before = ::umask(022);
        const QString name = way == "started" ? QStringLiteral("Tessara") : QStringLiteral("QuorServer");
        QVERIFY(writeFile(utils::logFilePath(folder.path(), name), "the newest lines\n", 0644));
        QVERIFY(writeFile(utils::logFilePath(folder.path(), name, 1), "older lines\n", 0644));
        if (way == "moved" || way == "in place") {
            QVERIFY(utils::rotateLogFiles(folder.path(), name, 3, way == "in place"));
            QCOMPARE(readAll(utils::logFilePath(folder.path(), name, 1)), QStringLiteral("the newest lines\n"));
            QCOMPARE(readAll(utils::logFilePath(folder.path(), name, 2)), QStringLiteral("older lines\n"));
        } else if (way == "prepared") {
            QCOMPARE(utils::prepareAppendedLog(folder.path(), name, 1000, 3), utils::logFilePath(folder.path(), name));
        } else {
            Installed log(folder.path());
            qInfo("started");
        }
        ::umask(before);
        const QStringList files = QDir(folder.path()).entryList({"*.log"}, QDir::Files);
        QVERIFY2(files.size() >= 2, qPrintable(files.join(' ')));
        for (const QString& file : files)
            QVERIFY2(modeOf(folder.filePath(file)) == 0600,
                     qPrintable(file + ": " + QString::number(modeOf(folder.filePath(file)), 8)));
    }

    // A link in the log's place (one another account planted, for a
    // program run as root) is followed by none of them: its target keeps its
    // text and its mode, and no older file takes its text.
    void noLinkInTheLogsPlaceIsFollowed_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("in-place rotation past the limit") << "in place";
        QTest::newRow("an appended log prepared") << "prepared";
        QTest::newRow("made private") << "private";
    }
    void noLinkInTheLogsPlaceIsFollowed()
    {
        QFETCH(QString, way);
        QTemporaryDir folder;
        const QString target = folder.filePath("elsewhere.txt");
        const QByteArray text(4000, 't');
        QVERIFY(writeFile(target, text, 0644));
        QVERIFY(QDir().mkpath(folder.filePath("logs")));
        const QString log = utils::logFilePath(folder.filePath("logs"), "QuorServer");
        QVERIFY(QFile::link(target, log));
        if (way == "in place")
            QVERIFY(!utils::rotateLogFilesIfLarger(folder.filePath("logs"), "QuorServer", 100, 3, true));
        else if (way == "prepared")
            utils::prepareAppendedLog(folder.filePath("logs"), "QuorServer", 100, 3);
        else
            QVERIFY(!utils::makePrivateLogFile(log));
        QCOMPARE(readAll(target).toUtf8(), text);
        QCOMPARE(modeOf(target), 0644);
        QVERIFY(QFileInfo(log).isSymLink());
        QVERIFY(!QFileInfo::exists(utils::logFilePath(folder.filePath("logs"), "QuorServer", 1)));
    }
};

TESSARA_TEST_MAIN(TestDeveloperLog)
#include "test_developer_log.moc"
