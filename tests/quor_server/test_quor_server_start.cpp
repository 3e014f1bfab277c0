// The start of the real QuorServer program as a server PC runs it: from the
// "server" folder of a program folder, as its account's automatic start at
// log-in starts it. It starts only for the account the installation names
// (and for nobody on a server PC that names none), writes its output into
// the log that the command line names and keeps that log within bounds, and
// keeps the clinic's data private to its account whatever the modes it
// finds.
#include "quor_server/ServerDatabase.h"
#include "quor_server/ServerLog.h"
#include "support/QuorServerProcess.h"
#include "support/TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using tessara::test::QuorServerProcess;

namespace {

QString ownAccount()
{
    const struct passwd* entry = ::getpwuid(::geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(::geteuid());
}

bool writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The mode bits of an entry itself (a link is not followed).
int modeOf(const QString& path)
{
    struct stat info{};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

bool setMode(const QString& path, int mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
}

// The database as an older server left it: no record of a walk through
// the server's folders; optionally with a backup folder chosen.
bool asAnOlderServerLeftIt(const QString& database, const QString& backupFolder = QString())
{
    quorserver::ServerDatabase db;
    QString error;
    if (!db.open(database, &error))
        return false;
    db.run(QStringLiteral("DELETE FROM meta WHERE key = 'private_folders'"));
    if (!backupFolder.isEmpty())
        db.setMeta(QStringLiteral("config.backup_storage_path"), backupFolder);
    return true;
}

// A program folder as the installation lays it out: "server/QuorServer" with
// the account's own configuration elsewhere, and the installation's keys in
// "installation.ini" (or where "Tessara.exe.ini" points).
class ProgramFolder
{
public:
    ProgramFolder()
    {
        m_ready = QDir().mkpath(path("server")) && QFile::copy(QuorServerProcess::programPath(), program());
    }

    bool isReady() const { return m_ready; }
    QString path(const QString& sub) const { return m_dir.path() + QLatin1Char('/') + sub; }
    QString program() const { return path("server/QuorServer"); }
    // The account's data: its configuration, its storage root and its logs.
    QString config() const { return path("account/configs/app.yaml"); }
    QString root() const { return path("account/QuorDatabase"); }
    QString log() const { return path("account/logs/QuorServer.log"); }

    bool writeConfig(const QByteArray& extra = QByteArray()) const
    {
        return writeFile(config(), "server:\n  path: " + QFile::encodeName(root()) +
                                       "\n  host: 127.0.0.1\n  port: 0\nauth:\n  pbkdf2_iterations: 1000\n" + extra);
    }

    // Runs the program with the configuration (and the log) as the automatic
    // start's command does, until it listens or ends; the exit code, or -1
    // once it listens (it is stopped then).
    int run(const QStringList& extra = {}, QByteArray* output = nullptr) const
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program(), QStringList{"-config", config()} + extra);
        if (!process.waitForStarted())
            return -2;
        // What this run writes into the log: after what the file held, or
        // the whole file once the start rotated it.
        const QByteArray before = readFile(log());
        const auto written = [&] {
            const QByteArray now = readFile(log());
            return now.startsWith(before) ? now.mid(before.size()) : now;
        };
        QByteArray text;
        int code = -1;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 15000) {
            const bool ended = process.waitForFinished(50);
            text += process.readAll();
            const bool listening = written().contains("listening on") || text.contains("listening on");
            if (ended) {
                code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -3;
                break;
            }
            if (listening) {
                process.terminate();
                process.waitForFinished(5000);
                text += process.readAll();
                break;
            }
        }
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(2000);
            code = -4;
        }
        if (output)
            *output = text;
        return code;
    }

private:
    QTemporaryDir m_dir;
    bool m_ready = false;
};

void writeInstallation(const QString& file, const QString& role, const QString& account)
{
    QFile::remove(file);
    QSettings installation(file, QSettings::IniFormat);
    installation.setValue("Software.Halvane.Tessara/PrerequisitesVersion", "1.0");
    if (!role.isEmpty())
        installation.setValue("Software.Halvane.Tessara/InstallRole", role);
    if (!account.isEmpty())
        installation.setValue("Software.Halvane.Tessara/ServerAccount", account);
    installation.sync();
}

}  // namespace

class TestQuorServerStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo::exists(QuorServerProcess::programPath()), "QuorServer is not built");
    }

    // Whose server it is, as the installation tells it; "@" stands for the
    // account that runs the test.
    void startsOnlyForTheServerAccount_data()
    {
        QTest::addColumn<QString>("place");  // where the keys are: "beside", "pointed", "none"
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("account");
        QTest::addColumn<int>("exitCode");  // -1: it listens
        QTest::addColumn<QString>("says");
        QTest::newRow("no installation keys") << "none" << "" << "" << -1 << "";
        QTest::newRow("this account named") << "beside" << "server" << "@" << -1 << "";
        QTest::newRow("another account named") << "beside" << "server" << "clinic-other" << 4
                                               << "QuorServer belongs to the account clinic-other on this PC and "
                                                  "does not start for the account @";
        QTest::newRow("another account on a client PC") << "beside" << "" << "clinic-other" << 4
                                                        << "belongs to the account clinic-other";
        QTest::newRow("server PC naming nobody") << "beside" << "server" << "" << 4
                                                 << "This server PC has no server account";
        QTest::newRow("client PC naming nobody") << "beside" << "" << "" << -1 << "";
        QTest::newRow("keys where the program settings point") << "pointed" << "server" << "clinic-other" << 4
                                                               << "belongs to the account clinic-other";
    }
    void startsOnlyForTheServerAccount()
    {
        QFETCH(QString, place);
        QFETCH(QString, role);
        QFETCH(QString, account);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        ProgramFolder folder;
        QVERIFY(folder.isReady());
        QVERIFY(folder.writeConfig());
        account.replace('@', ownAccount());
        says.replace('@', ownAccount());
        if (place == "beside") {
            writeInstallation(folder.path("installation.ini"), role, account);
        } else if (place == "pointed") {
            // The keys beside the program name this account; the program
            // settings point at the installation's real ones.
            writeInstallation(folder.path("installation.ini"), role, ownAccount());
            writeInstallation(folder.path("elsewhere/installation.ini"), role, account);
            QSettings program(folder.path("Tessara.exe.ini"), QSettings::IniFormat);
            program.setValue("platform/installationFile", folder.path("elsewhere/installation.ini"));
        }

        QByteArray output;
        const int code = folder.run({"--log", folder.log()}, &output);
        QCOMPARE(code, exitCode);
        const QByteArray log = readFile(folder.log());
        QVERIFY2(output.isEmpty(), output.constData());  // everything went into the log
        if (exitCode == -1) {
            QVERIFY2(log.contains("QuorServer listening on"), log.constData());
        } else {
            QVERIFY2(log.contains(says.toUtf8()), log.constData());
            QVERIFY(!log.contains("listening on"));
            // Nothing of a clinic was made for the refused account.
            QVERIFY(!QFileInfo::exists(folder.root()));
        }
    }

    // The log that the automatic start names: the server's own output,
    // appended start after start, private to the account, in a folder it
    // makes when it is missing; past its limit it is rotated in place before
    // the start, as the client rotates it.
    void writesAndBoundsTheLogItNames()
    {
        ProgramFolder folder;
        QVERIFY(folder.isReady());
        QVERIFY(folder.writeConfig());
        QVERIFY(!QFileInfo::exists(QFileInfo(folder.log()).absolutePath()));
        QByteArray output;
        QCOMPARE(folder.run({"--log", folder.log()}, &output), -1);
        QVERIFY2(output.isEmpty(), output.constData());
        QCOMPARE(modeOf(folder.log()), 0600);
        QCOMPARE(modeOf(QFileInfo(folder.log()).absolutePath()) & 077, 0);
        QCOMPARE(folder.run({"--log", folder.log()}), -1);
        const QByteArray twice = readFile(folder.log());
        QCOMPARE(twice.count("QuorServer listening on"), 2);
        QCOMPARE(twice.count("QuorServer stopped"), 2);

        // Past 2 MB: the earlier text moves to the first older file, the
        // next start begins the log again.
        QFile log(folder.log());
        QVERIFY(log.open(QIODevice::Append));
        const QByteArray line(1023, 'x');
        for (int i = 0; i < 2 * 1024 + 1; ++i)
            log.write(line + '\n');
        log.close();
        QVERIFY(setMode(folder.log(), 0644));  // as an older program left it
        QCOMPARE(folder.run({"--log", folder.log()}), -1);
        const QByteArray older = readFile(folder.path("account/logs/QuorServer.1.log"));
        QVERIFY(older.startsWith(twice));
        const QByteArray restarted = readFile(folder.log());
        QCOMPARE(restarted.count("QuorServer listening on"), 1);
        QVERIFY(!restarted.contains(line));
        QCOMPARE(modeOf(folder.log()), 0600);
        QCOMPARE(modeOf(folder.path("account/logs/QuorServer.1.log")), 0600);

        // The name decides the older files' names: it must end in ".log".
        QCOMPARE(folder.run({"--log", folder.path("account/logs/QuorServer.txt")}, &output), 2);
        QVERIFY2(output.contains("--log wants a file whose name ends in .log"), output.constData());
    }

    // A link in the log's place (planted by another account, for a server
    // run as root) is followed neither by the rotation nor by the narrowing
    // nor by the open: its target keeps its text and its mode, and the
    // server says that it cannot write its log and starts all the same.
    void followsNoLinkInTheLogsPlace()
    {
        ProgramFolder folder;
        QVERIFY(folder.isReady());
        QVERIFY(folder.writeConfig());
        const QString target = folder.path("elsewhere.txt");
        const QByteArray text(3 * 1024 * 1024, 'x');  // past the log's limit
        QVERIFY(writeFile(target, text));
        QVERIFY(setMode(target, 0644));
        QVERIFY(QDir().mkpath(QFileInfo(folder.log()).absolutePath()));
        QVERIFY(QFile::link(target, folder.log()));
        QByteArray output;
        QCOMPARE(folder.run({"--log", folder.log()}, &output), -1);
        QVERIFY2(output.contains("QuorServer cannot write its log"), output.constData());
        QVERIFY(readFile(target) == text);
        QCOMPARE(modeOf(target), 0644);
        QVERIFY(QFileInfo(folder.log()).isSymLink());
        QVERIFY(!QFileInfo::exists(folder.path("account/logs/QuorServer.1.log")));
    }

    // While the server runs on (for weeks), its log is looked at now and
    // then and rotated in place: the writer's next lines start the emptied
    // file.
    void runningLogIsRotatedInPlace()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("QuorServer.log");
        QFile writer(path);
        QVERIFY(writer.open(QIODevice::WriteOnly | QIODevice::Append));
        writer.write("first line of a long day\n");
        writer.flush();
        QObject owner;
        quorserver::watchServerLog(&owner, path, 20, 10, 2);
        QTRY_COMPARE(readFile(dir.filePath("QuorServer.1.log")), QByteArray("first line of a long day\n"));
        writer.write("next\n");
        writer.flush();
        QCOMPARE(readFile(path), QByteArray("next\n"));
    }

    // A fresh clinic: what the server makes is the account's alone.
    void freshDataArePrivate()
    {
        ProgramFolder folder;
        QVERIFY(folder.isReady());
        QVERIFY(folder.writeConfig());
        QVERIFY(QDir().mkpath(folder.root()));
        const int umaskBefore = int(::umask(022));  // a desktop session's usual mask
        const int code = folder.run({"--log", folder.log()});
        ::umask(mode_t(umaskBefore));
        QCOMPARE(code, -1);
        for (const char* sub : {"storage", "storage/files"})
            QCOMPARE(modeOf(folder.root() + '/' + QLatin1String(sub)), 0700);
        QCOMPARE(modeOf(folder.root() + "/storage/tessara.db"), 0600);
    }

    // Data an older server left readable by others are narrowed at the next
    // start where the account owns them; what it cannot narrow, or what the
    // configuration places outside the storage root, is left and the server
    // starts all the same. A link is never followed.
    void olderDataAreNarrowedAtTheStart()
    {
        ProgramFolder folder;
        QVERIFY(folder.isReady());
        const QString outside = folder.path("chosen-disk/pictures");
        QVERIFY(folder.writeConfig());
        QCOMPARE(folder.run(), -1);  // the database, as a first start made it
        const QString storage = folder.root() + "/storage";
        const QStringList files = {storage + "/tessara.db", storage + "/files/12/still.jpg",
                                   storage + "/backups/full.qrdb", folder.root() + "/archives/2023.qrar"};
        for (const QString& file : files.mid(1))
            QVERIFY(writeFile(file, "clinic data"));
        const QStringList folders = {storage, storage + "/files", storage + "/files/12", storage + "/backups",
                                     folder.root() + "/archives"};
        for (const QString& file : files)
            QVERIFY(setMode(file, 0644));
        for (const QString& sub : folders)
            QVERIFY(setMode(sub, 0755));
        // Another account's folder, and a link to a file elsewhere.
        const QString foreign = storage + "/files/34";
        QVERIFY(writeFile(foreign + "/theirs.jpg", "theirs"));
        QVERIFY(setMode(foreign, 0755));
        QVERIFY2(::chown(QFile::encodeName(foreign).constData(), 4242, 4242) == 0,
                 "the test hands a folder to another account and runs as root");
        QVERIFY(writeFile(folder.path("elsewhere.txt"), "not the clinic's"));
        QVERIFY(setMode(folder.path("elsewhere.txt"), 0644));
        QVERIFY(QFile::link(folder.path("elsewhere.txt"), storage + "/files/12/link.jpg"));
        QVERIFY(writeFile(folder.path("elsewhere/inside.txt"), "not the clinic's either"));
        QVERIFY(setMode(folder.path("elsewhere"), 0755));
        QVERIFY(setMode(folder.path("elsewhere/inside.txt"), 0644));
        QVERIFY(QFile::link(folder.path("elsewhere"), storage + "/files/linked"));
        // A files folder that the configuration puts on another disk.
        QVERIFY(writeFile(outside + "/old.jpg", "on the chosen disk"));
        QVERIFY(setMode(outside, 0755));

        QVERIFY(folder.writeConfig("storage:\n  path: " + QFile::encodeName(outside) + "\n"));
        QVERIFY(asAnOlderServerLeftIt(storage + "/tessara.db"));
        QCOMPARE(folder.run({"--log", folder.log()}), -1);
        for (const QString& sub : folders)
            QCOMPARE(modeOf(sub), 0700);
        for (const QString& file : files)
            QCOMPARE(modeOf(file), 0600);
        QCOMPARE(modeOf(foreign), 0755);
        QCOMPARE(modeOf(folder.path("elsewhere.txt")), 0644);
        QCOMPARE(modeOf(folder.path("elsewhere")), 0755);
        QCOMPARE(modeOf(folder.path("elsewhere/inside.txt")), 0644);
        QCOMPARE(modeOf(outside), 0755);
        const QByteArray log = readFile(folder.log());
        QVERIFY2(log.contains(("Entries of " + storage + " that stay readable by other accounts").toUtf8()),
                 log.constData());
        QVERIFY2(log.contains(("The files folder " + outside + " lies outside the storage root").toUtf8()),
                 log.constData());
        // The names below a folder may be a patient's: only folders are named.
        QVERIFY(!log.contains("still.jpg"));
    }

    // The walk through the server's folders runs once for a set of folders:
    // a start that finds them recorded does not walk them again (a clinic
    // with a million pictures starts at once), a database an older server
    // left, without the record, has them walked.
    void foldersAreWalkedOnce()
    {
        ProgramFolder folder;
        QVERIFY(folder.isReady());
        QVERIFY(folder.writeConfig());
        QCOMPARE(folder.run(), -1);
        const QString pictures = folder.root() + "/storage/files/12";
        QVERIFY(writeFile(pictures + "/still.jpg", "clinic data"));
        QVERIFY(setMode(pictures + "/still.jpg", 0644));
        QVERIFY(setMode(pictures, 0755));
        QCOMPARE(folder.run(), -1);
        QCOMPARE(modeOf(pictures + "/still.jpg"), 0644);  // not walked again
        QCOMPARE(modeOf(pictures), 0755);
        QVERIFY(asAnOlderServerLeftIt(folder.root() + "/storage/tessara.db"));
        QCOMPARE(folder.run(), -1);
        QCOMPARE(modeOf(pictures + "/still.jpg"), 0600);
        QCOMPARE(modeOf(pictures), 0700);
    }

    // "backups" beside a database that lies outside the storage root is
    // narrowed only while it is the backup folder in use: a backup folder
    // the user chose leaves it as it is.
    void backupsBesideTheDatabaseOnlyWhileInUse_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("no backup folder chosen") << false;
        QTest::newRow("another backup folder chosen") << true;
    }
    void backupsBesideTheDatabaseOnlyWhileInUse()
    {
        QFETCH(bool, chosen);
        ProgramFolder folder;
        QVERIFY(folder.isReady());
        const QString disk = folder.path("disk2");
        QVERIFY(QDir().mkpath(disk));
        QVERIFY(QDir().mkpath(folder.path("chosen-backups")));
        QVERIFY(folder.writeConfig("database:\n  dsn: " + QFile::encodeName(disk) + "/tessara.db\n"));
        QCOMPARE(folder.run(), -1);
        const QString backups = disk + "/backups";
        QVERIFY(writeFile(backups + "/full.qrdb", "a backup"));
        QVERIFY(setMode(backups + "/full.qrdb", 0644));
        QVERIFY(setMode(backups, 0755));
        QVERIFY(asAnOlderServerLeftIt(disk + "/tessara.db", chosen ? folder.path("chosen-backups") : QString()));
        QCOMPARE(folder.run(), -1);
        QCOMPARE(modeOf(backups), chosen ? 0755 : 0700);
        QCOMPARE(modeOf(backups + "/full.qrdb"), chosen ? 0644 : 0600);
        QCOMPARE(modeOf(disk + "/tessara.db"), 0600);
    }
};

TESSARA_TEST_MAIN(TestQuorServerStart)
#include "test_quor_server_start.moc"
