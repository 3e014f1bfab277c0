// The workstation's own copy of the clinic's data is this account's alone on
// a PC whose home folder is 755 and whose umask is 022: the folders Tessara
// makes below its data and cache locations are 0700, the cache databases
// with their journal files, media copies and thumbnails 0600, and what an
// older version left readable by others is narrowed once at the start, by
// descriptor, without following a link.
#include "app/AppSettings.h"
#include "database/QuorDBManager.h"
#include "modules/capture/MediaThumbnailService.h"
#include "platform/FileOwnership.h"
#include "services/CaptureService.h"
#include "services/MediaCopyBatch.h"
#include "services/MediaPaths.h"
#include "support/TestMain.h"
#include "support/TestProfile.h"
#include "sync/ServerCacheDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr unsigned int kOtherAccount = 4242;

unsigned int modeOf(const QString& path)
{
    struct stat info{};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 0777) : 01000;
}

QString octal(unsigned int mode)
{
    return QString::number(mode, 8);
}

bool writeFile(const QString& path, const QByteArray& bytes, unsigned int mode)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Every entry below root (root included) that others may read or enter,
// links left out, with its mode.
QStringList openToOthers(const QString& root, const QStringList& except = {})
{
    QStringList found;
    if (modeOf(root) & 0077)
        found << root + " " + octal(modeOf(root));
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).isSymLink() || except.contains(path))
            continue;
        if (modeOf(path) & 0077)
            found << path + " " + octal(modeOf(path));
    }
    return found;
}

QString dataLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString cacheLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

}  // namespace

class TestPrivateData : public QObject
{
    Q_OBJECT

    QString m_outside;         // a file of this account outside the data, 0644
    QString m_othersFile;      // another account's file inside the data, 0644
    QString m_chosenDatabase;  // a database folder the user chose, not there yet

private slots:
    // Before the settings exist: the PC as an older version left it.
    void initTestCase()
    {
        ::umask(022);
        QVERIFY(::chmod(QFile::encodeName(tessara::test::profileRoot()).constData(), 0755) == 0);
        const QString data = dataLocation();
        const QString client = data + "/QuorClient";
        QVERIFY(writeFile(client + "/database/servers/6f1c/tessara_v113.db", "older cache", 0644));
        QVERIFY(writeFile(client + "/database/servers/6f1c/tessara_v113.db-wal", "journal", 0644));
        QVERIFY(writeFile(client + "/caches/media/2024/exam/eye.jpg", "jpeg", 0644));
        QVERIFY(writeFile(client + "/caches/media/2024/exam/eye-thumb.jpg", "thumb", 0644));
        QVERIFY(writeFile(client + "/logs/Tessara.log", "log", 0644));
        QVERIFY(writeFile(cacheLocation() + "/tutorial/v1/intro.mp4", "video", 0644));
        for (const QString& folder : {data, client, client + "/database", client + "/caches/media/2024"})
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        // A link the user put there: followed by nobody.
        m_outside = tessara::test::profileRoot() + "/outside.txt";
        QVERIFY(writeFile(m_outside, "the user's", 0644));
        QVERIFY(QFile::link(m_outside, client + "/caches/linked.txt"));
        QVERIFY(QFile::link(tessara::test::profileRoot(), client + "/caches/linked-folder"));
        // Another account's file (the test runs as root, as the suite does).
        m_othersFile = client + "/caches/others.txt";
        QVERIFY(writeFile(m_othersFile, "another account's", 0644));
        QVERIFY2(::chown(QFile::encodeName(m_othersFile).constData(), kOtherAccount, kOtherAccount) == 0,
                 "runs as root only");
        // The user chose a database folder that is not there yet.
        m_chosenDatabase = tessara::test::profileRoot() + "/clinic-disk/QuorDatabase";
        QSettings settings(data + "/user_V2.ini", QSettings::IniFormat);
        settings.setValue("user_database_path", m_chosenDatabase);
        settings.sync();
        QVERIFY(!QFileInfo::exists(data + "/.private-data"));

        AppSettings::instance();  // the program's start
    }

    // Everything of this account's below the data and cache locations is
    // narrowed; a link and its target, and another account's file, stay as
    // they are; the mark says it is done, so that later starts do not walk
    // the data again.
    void olderDataAreNarrowedOnce()
    {
        QCOMPARE(openToOthers(dataLocation(), {m_othersFile}), QStringList());
        QCOMPARE(openToOthers(cacheLocation()), QStringList());
        QCOMPARE(octal(modeOf(dataLocation() + "/QuorClient/database/servers/6f1c/tessara_v113.db")), QString("600"));
        QCOMPARE(octal(modeOf(dataLocation() + "/QuorClient/caches/media")), QString("700"));
        QVERIFY(QFileInfo(dataLocation() + "/QuorClient/caches/linked.txt").isSymLink());
        QCOMPARE(octal(modeOf(m_outside)), QString("644"));
        QCOMPARE(octal(modeOf(tessara::test::profileRoot())), QString("755"));
        QCOMPARE(octal(modeOf(m_othersFile)), QString("644"));
        QVERIFY(QFileInfo(dataLocation() + "/.private-data").isFile());
    }

    // The folders the start makes, a database folder the user chose
    // included (each level Tessara made), are 0700; folders above that
    // were there stay.
    void foldersTessaraMakesArePrivate_data()
    {
        QTest::addColumn<QString>("folder");
        const QString client = dataLocation() + "/QuorClient";
        QTest::newRow("data location") << dataLocation();
        QTest::newRow("logs") << client + "/logs";
        QTest::newRow("user logs") << client + "/user_logs";
        QTest::newRow("temporary files") << client + "/temp";
        QTest::newRow("report logo") << client + "/report_assets/logo";
        QTest::newRow("report assets") << client + "/report_assets";
        QTest::newRow("chosen database folder") << tessara::test::profileRoot() + "/clinic-disk/QuorDatabase";
        QTest::newRow("its parent, made for it") << tessara::test::profileRoot() + "/clinic-disk";
    }
    void foldersTessaraMakesArePrivate()
    {
        QFETCH(QString, folder);
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(octal(modeOf(folder)), QString("700"));
    }

    // A folder that is there stays as it is, the user's choice; one made
    // anew below it is private.
    void existingFolderStaysAsItIs()
    {
        const QString chosen = tessara::test::profileRoot() + "/shared-disk";
        QVERIFY(QDir().mkdir(chosen));
        QVERIFY(::chmod(QFile::encodeName(chosen).constData(), 0755) == 0);
        QVERIFY(AppSettings::instance().makePrivateFolder(chosen));
        QCOMPARE(octal(modeOf(chosen)), QString("755"));
        const QString made = AppSettings::instance().ensureDirectory(chosen + "/new/deeper");
        QCOMPARE(octal(modeOf(chosen + "/new")), QString("700"));
        QCOMPARE(octal(modeOf(made)), QString("700"));
        const QString tutorial = cacheLocation() + "/tutorial/v2";
        QVERIFY(AppSettings::instance().makePrivateFolder(tutorial));
        QCOMPARE(octal(modeOf(tutorial)), QString("700"));
    }

    // A server's cache: its folders, its database and the database's
    // journal files.
    void cacheDatabaseAndItsJournalsArePrivate()
    {
        const QString root = AppSettings::instance().clientDatabaseFolder() + "/fresh";
        const quordb::ServerCacheDirResolution resolution =
            quordb::resolveServerCacheDir(root, "http://127.0.0.1:4711", "2b0e3c4a-5d6e-4f70-8a9b-0c1d2e3f4a5b");
        QVERIFY2(!resolution.directory.isEmpty(), qPrintable(resolution.message));
        QCOMPARE(octal(modeOf(root)), QString("700"));
        QCOMPARE(octal(modeOf(root + "/servers")), QString("700"));
        QCOMPARE(octal(modeOf(resolution.directory)), QString("700"));

        quordb::QuorDBManager& database = quordb::QuorDBManager::instance();
        QVERIFY(database.initialize(quordb::serverCacheFileName(), resolution.directory));
        QVERIFY(database.execute("CREATE TABLE patient (id INTEGER PRIMARY KEY, name TEXT)"));
        QVERIFY(database.execute("INSERT INTO patient (name) VALUES ('A patient')"));
        const QString file = QDir(resolution.directory).filePath(quordb::serverCacheFileName());
        for (const QString& path : {file, file + "-wal", file + "-shm"}) {
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));
            QCOMPARE(octal(modeOf(path)), QString("600"));
        }
        database.close();
        QCOMPARE(openToOthers(root), QStringList());
    }

    // A picture copied into the cache, with the folders made for it, and
    // its thumbnail.
    void mediaAndThumbnailsArePrivate()
    {
        const QString source = tessara::test::profileRoot() + "/capture.jpg";
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(source, "JPEG"));
        QVERIFY(::chmod(QFile::encodeName(source).constData(), 0644) == 0);
        const QString root = AppSettings::instance().cacheRootPath();
        MediaCopyBatch batch(root);
        QVERIFY(CaptureService::importMediaFile(batch, source, "media/2025/exam-7/eye.jpg"));
        batch.commit();
        const QString copy = root + "/media/2025/exam-7/eye.jpg";
        QCOMPARE(octal(modeOf(copy)), QString("600"));

        MediaThumbnailService thumbnails;
        QSignalSpy ready(&thumbnails, &MediaThumbnailService::thumbnailReady);
        thumbnails.requestThumbnail(copy, MediaKindImage, QString());
        QTRY_COMPARE(ready.size(), 1);
        const QString thumbnail = ready.first().at(1).toString();
        QVERIFY(QFileInfo::exists(thumbnail));
        QCOMPARE(octal(modeOf(thumbnail)), QString("600"));
        QCOMPARE(openToOthers(root, {m_othersFile}), QStringList());
    }
};

TESSARA_TEST_MAIN(TestPrivateData)
#include "test_private_data.moc"
