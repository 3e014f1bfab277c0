// Runs the real Tessara program as a child process, from a program folder of
// its own (a copy of the program, and for a "server" PC the QuorServer
// stand-in in its "server" folder), with a fresh profile per run. The copy is
// the program's test build (TessaraTestHost, named Tessara in the folder):
// only that build has the "TESSARA_TEST_" knobs these runs use.

#include "app/utils/YamlConfigFile.h"
#include "network/LocalServerManager.h"
#include "platform/ProcessTable.h"
#include "support/TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>

#include <unistd.h>

namespace {
constexpr int kRunTimeoutMs = 40000;

QString builtProgram(const QString& name)
{
    return tessara::test::binDir() + QLatin1Char('/') + name;
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A home, XDG folders and a temporary folder of one program run; the
// single-instance socket lives in the temporary folder, so two runs share it
// only when they share the profile.
class Profile
{
public:
    Profile()
    {
        for (const char* sub : {"home", "config", "data", "cache", "runtime", "state", "tmp"})
            QDir(m_dir.path()).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(m_dir.path() + "/runtime",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The first start must not look for an older installation among
        // this machine's accounts.
        tessara::test::markLegacyMigrationChecked(appData());
    }

    QString path(const QString& sub) const { return m_dir.path() + QLatin1Char('/') + sub; }
    // The program's per-user application data folder.
    QString appData() const { return path("data/Tessara"); }

    void setUserSetting(const QString& key, const QVariant& value) const
    {
        QDir().mkpath(appData());
        QSettings settings(appData() + "/user_V2.ini", QSettings::IniFormat);
        settings.setValue(key, value);
        settings.sync();
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", path("home"));
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_DATA_HOME", path("data"));
        env.insert("XDG_CACHE_HOME", path("cache"));
        env.insert("XDG_STATE_HOME", path("state"));
        env.insert("XDG_RUNTIME_DIR", path("runtime"));
        env.insert("TMPDIR", path("tmp"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        tessara::test::useFakeAdb(env, path("adb"));
        return env;
    }

private:
    QTemporaryDir m_dir;
};

// The program folder of one test: Tessara, optionally the stand-in server.
class ProgramFolder
{
public:
    ProgramFolder()
    {
        QFile::copy(builtProgram("TessaraTestHost"), program());
    }
    ~ProgramFolder() { stopServers(); }

    QString path() const { return m_dir.path(); }
    QString program() const { return path() + "/Tessara"; }
    QString serverConfig() const { return path() + "/server/configs/app.yaml"; }
    QString serverProgram() const { return path() + "/server/QuorServer"; }

    // The stand-in with a configuration that makes it listen on the port.
    bool addServer(quint16 port) const
    {
        if (!QDir().mkpath(path() + "/server/configs") || !QFile::copy(builtProgram("QuorServer"), serverProgram()))
            return false;
        QFile config(serverConfig());
        if (!config.open(QIODevice::WriteOnly))
            return false;
        config.write(QStringLiteral("server:\n  path: data\n  host: 127.0.0.1\n  port: %1\n").arg(port).toUtf8());
        return true;
    }

    // Server processes started from this folder (they outlive the client by design).
    QList<qint64> serverProcesses() const
    {
        QList<qint64> pids;
        QList<platform::ProcessEntry> processes;
        platform::ProcessTable::instance().snapshot(&processes);
        for (const platform::ProcessEntry& entry : processes) {
            if (entry.imagePath.startsWith(path() + QLatin1Char('/')))
                pids << entry.pid;
        }
        return pids;
    }

    void stopServers() const
    {
        for (qint64 pid : serverProcesses())
            platform::ProcessTable::instance().stop(pid, QString(), 3000, 2000);
    }

private:
    QTemporaryDir m_dir;
};

// One run of the program with its merged output.
class Run
{
public:
    Run(const ProgramFolder& folder, const Profile& profile, const QStringList& arguments,
        const QMap<QString, QString>& seams = {})
    {
        QProcessEnvironment env = profile.environment();
        for (auto it = seams.cbegin(); it != seams.cend(); ++it)
            env.insert(it.key(), it.value());
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setWorkingDirectory(folder.path());
        m_process.start(folder.program(), arguments);
    }
    ~Run()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    qint64 pid() const { return m_process.processId(); }
    bool waitForLine(const QString& text, int timeoutMs = kRunTimeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!output().contains(text)) {
            if (clock.elapsed() > timeoutMs || m_process.state() == QProcess::NotRunning)
                return output().contains(text);
            m_process.waitForReadyRead(100);
        }
        return true;
    }
    // Exit code, or -1 when the program did not end normally in time.
    int finish(int timeoutMs = kRunTimeoutMs)
    {
        if (!m_process.waitForFinished(timeoutMs) && m_process.state() != QProcess::NotRunning)
            return -1;
        output();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    QString output()
    {
        m_output += QString::fromLocal8Bit(m_process.readAll());
        return m_output;
    }
    int lineIndex(const QString& prefix)
    {
        const QStringList lines = output().split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            if (lines.at(i).startsWith(prefix))
                return i;
        }
        return -1;
    }

private:
    QProcess m_process;
    QString m_output;
};

// The processes whose parent is the given one.
QList<qint64> childrenOf(qint64 parent)
{
    QList<qint64> children;
    const QStringList entries = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks, so read after ')'.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == parent)
            children << pid;
    }
    return children;
}

bool processAlive(qint64 pid)
{
    return QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}

bool healthAnswers(quint16 port)
{
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkReply* reply =
        manager.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1/system/health").arg(port))));
    QElapsedTimer clock;
    clock.start();
    while (!reply->isFinished() && clock.elapsed() < 5000)
        QTest::qWait(20);
    const bool ok = reply->error() == QNetworkReply::NoError && reply->readAll().contains("healthy");
    delete reply;
    return ok;
}
}  // namespace

class TestProgramEntry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(builtProgram("TessaraTestHost")), "TessaraTestHost is not built in TESSARA_BIN_DIR");
        QVERIFY2(QFile::exists(builtProgram("QuorServer")), "QuorServer is not built in TESSARA_BIN_DIR");
    }

    // The preparation mode makes no Qt GUI application at all: it runs even
    // where a window system is named and none can be reached.
    void prepareServerConfigRunsWithoutWindows_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("withServer");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("prepared") << QStringList{"--prepare-server-config"} << true << 0;
        QTest::newRow("in a later position") << QStringList{"-v", "x", "--prepare-server-config"} << true << 0;
        QTest::newRow("no server configuration") << QStringList{"--prepare-server-config"} << false << 1;
    }
    void prepareServerConfigRunsWithoutWindows()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, withServer);
        QFETCH(int, exitCode);
        ProgramFolder folder;
        if (withServer)
            QVERIFY(folder.addServer(freePort()));
        Profile profile;
        const QString database = profile.path("clinic-db");
        profile.setUserSetting("user_database_path", database);
        Run run(folder, profile, arguments, {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":99999"}});
        QCOMPARE(run.finish(), exitCode);
        QVERIFY2(!run.output().contains("setup signalInitialized"), qPrintable(run.output()));
        QVERIFY(folder.serverProcesses().isEmpty());
        if (exitCode == 0) {
            YamlConfigFile config;
            QVERIFY(config.load(folder.serverConfig()));
            QCOMPARE(config.get("server.path"), normalizeLocalPath(database));
            QVERIFY(QFileInfo(database + "/storage").isDir());
            QCOMPARE(config.get("server.port").isEmpty(), false);  // the rest of the file stays
        } else {
            QVERIFY2(run.output().contains("QuorServer config not found:"), qPrintable(run.output()));
        }
    }

    void prepareSwitchInOtherLettersStartsTheProgram()
    {
        ProgramFolder folder;
        Profile profile;
        profile.setUserSetting("user_computer_role", "client");
        Run run(folder, profile, {"--Prepare-Server-Config"}, {{"TESSARA_TEST_QUIT_AFTER_MS", "100"}});
        QCOMPARE(run.finish(), 0);
        QVERIFY2(run.output().contains("setup signalInitialized: 1"), qPrintable(run.output()));
        QVERIFY(run.output().contains("Quit: single-instance server released"));
    }

    // A client PC: the start-up dialog, the least login module's failed
    // automatic sign-in, the login window; then the quit order, with nothing
    // left running and the single-instance name given back.
    void clientPcQuitsInOrderAndLeavesNothingBehind()
    {
        ProgramFolder folder;
        Profile profile;
        profile.setUserSetting("user_computer_role", "client");
        Run run(folder, profile, {}, {{"TESSARA_TEST_QUIT_AFTER_MS", "1500"}});
        QVERIFY2(run.waitForLine("setup signalInitialized: 1"), qPrintable(run.output()));
        QList<qint64> children = childrenOf(run.pid());
        QVERIFY(QFileInfo::exists(profile.path("runtime/Tessara_Instance")));
        QCOMPARE(run.finish(), 0);

        const QStringList order = {
            "QuorServer auto-start skipped: client computer role selected",
            "login tryAutoLogin: 1 0",
            "setup signalInitialized: 1",
            "Quit: main view may close without confirmation",
            "Quit: light device service shut down",
            "Cleaning up USB Proxy Service",
            "Quit: phone proxy cleaned up",
            "Quit: crash collector shut down",
            "Quit: single-instance server released",
        };
        int previous = -1;
        for (const QString& line : order) {
            const int index = run.lineIndex(line);
            QVERIFY2(index > previous, qPrintable(line + QStringLiteral("\n") + run.output()));
            previous = index;
        }
        QVERIFY(!run.output().contains("Update server failed"));
        // The media library writes its log into the per-user logs folder.
        QVERIFY(QFileInfo::exists(profile.appData() + "/QuorClient/logs/media.log"));
        for (qint64 child : children)
            QVERIFY2(!processAlive(child), qPrintable(QString::number(child)));
        QVERIFY(!QFileInfo::exists(profile.path("runtime/Tessara_Instance")));
    }

    // What the legacy data migrator says at a profile's first start (here:
    // the program folder holds none) is in Tessara.log, where the IT person
    // reads it, not only on the standard error nobody keeps.
    void legacyMigratorLinesAreInTheLogFile()
    {
        ProgramFolder folder;
        Profile profile;
        profile.setUserSetting("user_computer_role", "client");
        QVERIFY(QFile::remove(profile.appData() + "/.migration_checked"));
        Run run(folder, profile, {}, {{"TESSARA_TEST_QUIT_AFTER_MS", "500"}});
        QCOMPARE(run.finish(), 0);
        const QString line = "LegacyDataMigrator: migrator not found";
        QVERIFY2(run.output().contains(line), qPrintable(run.output()));
        QFile log(profile.appData() + "/QuorClient/logs/Tessara.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        QVERIFY2(text.contains("[warning] " + line), qPrintable(text));
        // Logged before the start line of the program's own start-up.
        QVERIFY(text.indexOf(line) < text.indexOf("[info] Tessara "));
        QVERIFY(QFileInfo::exists(profile.appData() + "/.migration_checked"));
    }

    void secondStartActivatesTheFirst()
    {
        ProgramFolder folder;
        Profile profile;
        profile.setUserSetting("user_computer_role", "client");
        Run first(folder, profile, {}, {{"TESSARA_TEST_QUIT_AFTER_MS", "4000"}});
        QVERIFY2(first.waitForLine("setup signalInitialized: 1"), qPrintable(first.output()));

        QElapsedTimer clock;
        clock.start();
        Run second(folder, profile, {});
        QCOMPARE(second.finish(10000), 0);
        QVERIFY(clock.elapsed() < 3000);  // no start-up dialog
        QVERIFY2(second.output().contains("Secondary instance forwarding payload: activate"),
                 qPrintable(second.output()));
        QVERIFY(!second.output().contains("setup signalInitialized"));
        QVERIFY(!second.output().contains("UserLogManager initialized"));

        // The first one raises its login window, the only window it shows.
        QVERIFY2(first.waitForLine("Activated current application window: LoginWidget Tessara", 5000),
                 qPrintable(first.output()));
        QCOMPARE(first.finish(), 0);
    }

    // A deep home and no runtime folder (su, some kiosk set-ups): the
    // single-instance name in the data folder would not fit a socket
    // address. The program still shows its window, with the name in a
    // short folder of the account's own, and a second start still only
    // raises the first.
    void deepHomeWithoutRuntimeFolderStartsOnce()
    {
        ProgramFolder folder;
        Profile profile;
        QString home = profile.path("home");
        while (home.size() < 90)
            home += QStringLiteral("/clinic-account");
        const QString data = home + QStringLiteral("/.local/share");
        QVERIFY(QDir().mkpath(data + QStringLiteral("/Tessara")));
        {
            QSettings settings(data + QStringLiteral("/Tessara/user_V2.ini"), QSettings::IniFormat);
            settings.setValue("user_computer_role", "client");
        }
        const QMap<QString, QString> account{{"HOME", home}, {"XDG_DATA_HOME", data}, {"XDG_RUNTIME_DIR", ""}};
        QMap<QString, QString> quitLater = account;
        quitLater.insert("TESSARA_TEST_QUIT_AFTER_MS", "4000");
        Run first(folder, profile, {}, quitLater);
        QVERIFY2(first.waitForLine("setup signalInitialized: 1"), qPrintable(first.output()));
        const QString name = profile.path("tmp") + QStringLiteral("/tessara-%1/Tessara_Instance").arg(::geteuid());
        QVERIFY2(QFileInfo::exists(name), qPrintable(first.output()));

        Run second(folder, profile, {}, account);
        QCOMPARE(second.finish(10000), 0);
        QVERIFY2(second.output().contains("Secondary instance forwarding payload: activate"),
                 qPrintable(second.output()));
        QVERIFY(!second.output().contains("setup signalInitialized"));
        QVERIFY2(first.waitForLine("Activated current application window: LoginWidget Tessara", 5000),
                 qPrintable(first.output()));
        QCOMPARE(first.finish(), 0);
        QVERIFY(!QFileInfo::exists(name));
    }

    void serverPcStartsTheStandInBeforeTheLoginWindow()
    {
        ProgramFolder folder;
        const quint16 port = freePort();
        QVERIFY(folder.addServer(port));
        Profile profile;
        profile.setUserSetting("user_computer_role", "server");
        // An unattended installation: the first administrator's password
        // comes from the environment, so nobody is asked for it.
        Run run(folder, profile, {},
                {{"TESSARA_TEST_LOCAL_SERVER_PORT", QString::number(port)},
                 {"QUORSERVER_ADMIN_PASSWORD", "unattended-install"},
                 {"TESSARA_TEST_QUIT_AFTER_MS", "500"}});
        QVERIFY2(run.finish() == 0, qPrintable(run.output()));
        const QString output = run.output();
        QVERIFY2(output.contains("QuorServer started, pid"), qPrintable(output));
        QVERIFY(!output.contains("Update server failed"));
        QVERIFY(run.lineIndex("QuorServer started, pid") < run.lineIndex("login tryAutoLogin: 1 0"));
        QVERIFY(run.lineIndex("Quit: single-instance server released") >= 0);

        // The server keeps running after the client has ended, answering on
        // its port, with the storage the client prepared for it.
        QCOMPARE(folder.serverProcesses().size(), 1);
        QVERIFY(healthAnswers(port));
        YamlConfigFile config;
        QVERIFY(config.load(folder.serverConfig()));
        QCOMPARE(config.get("server.path"), normalizeLocalPath(profile.appData() + "/QuorDatabase"));
        QVERIFY(!output.contains("asking for the first administrator"));
        folder.stopServers();
        QTRY_VERIFY(folder.serverProcesses().isEmpty());
    }

    void serverThatNeverAnswersEndsTheStartUp()
    {
        ProgramFolder folder;
        // The stand-in listens elsewhere: its health check never answers
        // where the client polls it.
        QVERIFY(folder.addServer(freePort()));
        Profile profile;
        profile.setUserSetting("user_computer_role", "server");
        Run run(folder, profile, {},
                {{"TESSARA_TEST_LOCAL_SERVER_PORT", QString::number(freePort())},
                 {"QUORSERVER_ADMIN_PASSWORD", "unattended-install"},
                 {"TESSARA_TEST_LOCAL_SERVER_READY_MS", "1500"},
                 {"TESSARA_TEST_ACCEPT_MESSAGE_BOXES", "1"},
                 {"TESSARA_TEST_QUIT_AFTER_MS", "100"}});
        QCOMPARE(run.finish(), 0);
        const QString output = run.output();
        QVERIFY2(output.contains("QuorServer did not become HTTP ready within 1500 ms"), qPrintable(output));
        QVERIFY(output.contains("Start-up failed: Update server failed, please restart the application."));
        QVERIFY(output.contains("Message box accepted for the test: Tessara"));
        // The proxy and sign-in steps still ran; the event loop never did.
        QVERIFY(output.contains("login tryAutoLogin: 1 0"));
        QVERIFY(!output.contains("Quit:"));
        folder.stopServers();
        QTRY_VERIFY(folder.serverProcesses().isEmpty());
    }
};

TESSARA_TEST_MAIN(TestProgramEntry)
#include "test_program_entry.moc"
