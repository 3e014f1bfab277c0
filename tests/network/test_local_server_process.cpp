// Starting, finding, stopping and restarting the local server with the real
// stand-in program copied into this test's own "server" folder, on a free
// loopback port.
#include "LocalServerSandbox.h"
#include "PortPoser.h"

#include "app/AppSettings.h"
#include "app/InstallRole.h"
#include "app/utils/YamlConfigFile.h"
#include "network/LocalServerManager.h"
#include "network/RestBuilder.h"
#include "platform/AutostartEntry.h"
#include "platform/FileOwnership.h"
#include "platform/ProcessTable.h"
#include "support/TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <grp.h>
#include <unistd.h>

using tessara::test::LocalServerSandbox;
using tessara::test::PortPoser;

namespace {
// The real process list, with stops that always fail.
class UnstoppableTable : public platform::ProcessTable
{
public:
    bool snapshot(QList<platform::ProcessEntry>* processes) const override { return m_real.snapshot(processes); }
    StopOutcome stop(qint64, const QString&, int, int) override
    {
        ++stops;
        return StopOutcome::Failed;
    }
    int stops = 0;

private:
    platform::ProcFsProcessTable m_real;
};

QString configuredPath()
{
    YamlConfigFile config;
    return config.load(localServerConfigPath()) ? config.get("server.path") : QString();
}

bool processExists(qint64 pid)
{
    return !platform::ProcFsProcessTable::imagePathOf(pid).isEmpty();
}

// The real process list and one more process: another account's, whose
// image this account cannot read, started as this PC's server program.
class TableWithAnotherAccount : public platform::ProcessTable
{
public:
    bool snapshot(QList<platform::ProcessEntry>* processes) const override
    {
        if (!m_real.snapshot(processes))
            return false;
        platform::ProcessEntry entry;
        entry.pid = pid;
        entry.account = 4242;
        entry.launchPath = launchPath;
        processes->append(entry);
        return true;
    }
    StopOutcome stop(qint64 target, const QString& image, int graceMs, int killWaitMs) override
    {
        stopped << target;
        return target == pid ? StopOutcome::Failed : m_real.stop(target, image, graceMs, killWaitMs);
    }
    qint64 pid = 0;
    QString launchPath;
    mutable QList<qint64> stopped;

private:
    platform::ProcFsProcessTable m_real;
};

// A process id that no process has.
qint64 unusedPid()
{
    for (qint64 pid = 4194000; pid > 1000; --pid) {
        if (!QFileInfo::exists(QString("/proc/%1").arg(pid)))
            return pid;
    }
    return 0;
}

// The installation names the server PC's account.
void nameServerAccount(const LocalServerSandbox& sandbox, const QString& account)
{
    QSettings store(sandbox.installationFile(), QSettings::IniFormat);
    store.setValue(QStringLiteral("Software.Halvane.Tessara/") + kServerAccountValue, account);
    store.sync();
}
}  // namespace

class TestLocalServerProcess : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo::exists(LocalServerSandbox::standInProgram()),
                 qPrintable("QuorServer not built: " + LocalServerSandbox::standInProgram()));
    }

    void cleanup()
    {
        // Every test leaves the computer role as it found it.
        AppSettings::instance().removeValue("user_computer_role");
        RestBuilder::instance().setToken(QString());
    }

    void startsTheStandInAndSeesItHealthy()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installStandIn());
        QVERIFY(!isLocalServerRunning());

        QElapsedTimer clock;
        clock.start();
        QVERIFY(startLocalServer(sandbox.storageRoot(), false));
        QVERIFY(clock.elapsed() < 15000);

        QCOMPARE(findLocalServerProcesses().size(), 1);
        QVERIFY(probeLocalServerHealth(localServerHealthUrl(), QString(), 1000, true));
        // The server took its storage from the path the client wrote.
        QCOMPARE(configuredPath(), normalizeLocalPath(sandbox.storageRoot()));
        QVERIFY(QFileInfo::exists(sandbox.storageRoot() + "/storage/tessara.db"));
        // Automatic start stays as it was.
        QVERIFY(!platform::AutostartEntry("QuorServer").exists());
        QVERIFY(!isServerInstallRole());

        QVERIFY(stopLocalServerProcesses());
        QVERIFY(!isLocalServerRunning());
    }

    void successfulStartRegistersTheAutomaticStart()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installStandIn());
        QVERIFY(startLocalServer(sandbox.storageRoot(), true));
        QVERIFY(isServerInstallRole());
        const QStringList command = platform::AutostartEntry("QuorServer").command();
        QCOMPARE(command, QStringList({localServerExecutablePath(), "-config", localServerConfigPath(), "--log",
                                       localServerLogPath()}));

        // At the next log-in the desktop session starts that command, with
        // its output going nowhere an IT person looks: the server that
        // serves all day writes its log itself, the same QuorServer.log.
        QVERIFY(stopLocalServerProcesses());
        QFile log(localServerLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const qint64 before = log.size();
        QProcess session;
        session.setProcessChannelMode(QProcess::MergedChannels);
        session.start(command.first(), command.mid(1));
        QVERIFY(session.waitForStarted());
        QVERIFY(waitForLocalServerReady(15000));
        QVERIFY(stopLocalServerProcesses());
        QVERIFY(session.waitForFinished(5000));
        QVERIFY(log.seek(before));
        const QByteArray written = log.readAll();
        QVERIFY2(written.contains("QuorServer listening on"), written.constData());
        QVERIFY(written.contains("GET /api/v1/system/health 200"));
        QVERIFY(written.endsWith("QuorServer stopped\n"));
        const QByteArray elsewhere = session.readAll();
        QVERIFY2(elsewhere.isEmpty(), elsewhere.constData());
    }

    void runningServerWithTheSameConfigurationIsOnlyAwaited()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installStandIn());
        QVERIFY(startLocalServer(sandbox.storageRoot(), false));
        const QList<qint64> first = findLocalServerProcesses();
        QCOMPARE(first.size(), 1);

        QVERIFY(startLocalServer(sandbox.storageRoot(), false));
        QCOMPARE(findLocalServerProcesses(), first);
    }

    void changedConfigurationRestartsTheServer()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installStandIn());
        QVERIFY(startLocalServer(sandbox.storageRoot(), false));
        const QList<qint64> first = findLocalServerProcesses();
        QCOMPARE(first.size(), 1);

        const QString moved = sandbox.tempFolder() + "/moved";
        QVERIFY(startLocalServer(moved, false));
        const QList<qint64> second = findLocalServerProcesses();
        QCOMPARE(second.size(), 1);
        QVERIFY(second != first);
        QVERIFY(!processExists(first.first()));
        QVERIFY(QFileInfo::exists(moved + "/storage/tessara.db"));
    }

    // The server's output is kept in the account's logs folder: appended
    // across starts, rotated before a start once it has grown past its
    // limit, and, for a server that runs on, rotated where it is, so that
    // the running server goes on writing into QuorServer.log.
    void serverOutputIsKeptInItsLog()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installStandIn());
        const QString folder = AppSettings::instance().logsPath();
        QCOMPARE(localServerLogPath(), folder + "/QuorServer.log");
        for (const char* name : {"QuorServer.log", "QuorServer.1.log", "QuorServer.2.log"})
            QFile::remove(folder + '/' + QLatin1String(name));
        auto text = [&](const QString& name) {
            QFile file(folder + '/' + name);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };

        QVERIFY(startLocalServer(sandbox.storageRoot(), false));
        QVERIFY2(text("QuorServer.log").contains("QuorServer listening on"), qPrintable(text("QuorServer.log")));
        QCOMPARE(QFileInfo(folder + "/QuorServer.log").permissions() &
                     (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        QVERIFY(stopLocalServerProcesses());
        QVERIFY(text("QuorServer.log").contains("QuorServer stopped"));
        QVERIFY(startLocalServer(sandbox.storageRoot(), false));
        QCOMPARE(text("QuorServer.log").count("QuorServer listening on"), 2);
        QVERIFY(!QFileInfo::exists(folder + "/QuorServer.1.log"));

        // Past the limit, with the server running: rotated in place.
        LocalServerOptions small = localServerOptions();
        small.logMaxFileSize = 10;
        small.logKeptFiles = 2;
        setLocalServerOptions(small);
        QVERIFY(startLocalServer(sandbox.storageRoot(), false));
        QCOMPARE(text("QuorServer.1.log").count("QuorServer listening on"), 2);
        // The server writes on into the emptied file: the health check that
        // the start awaited, then its stop.
        QVERIFY(!text("QuorServer.log").contains("listening on"));
        QVERIFY2(text("QuorServer.log").contains("GET /api/v1/system/health 200"), qPrintable(text("QuorServer.log")));
        QVERIFY(stopLocalServerProcesses());
        QVERIFY(text("QuorServer.log").endsWith("QuorServer stopped\n"));

        // Past the limit before a start: the new start begins a new file and
        // the oldest beyond the kept files (two here) is gone.
        QVERIFY(startLocalServer(sandbox.storageRoot(), false));
        QVERIFY(text("QuorServer.log").startsWith("QuorServer listening on"));
        QVERIFY(text("QuorServer.1.log").endsWith("QuorServer stopped\n"));
        QVERIFY(!text("QuorServer.1.log").contains("listening on"));

        // While Tessara runs, the log of the running server (a line for
        // every request) is kept within bounds now and then.
        small.logCheckIntervalMs = 50;
        setLocalServerOptions(small);
        QObject owner;
        watchLocalServerLog(&owner);
        QVERIFY(probeLocalServerHealth(localServerHealthUrl(), QString(), 1000, true));
        QTRY_VERIFY_WITH_TIMEOUT(text("QuorServer.1.log").contains("listening on"), 5000);
        QVERIFY(probeLocalServerHealth(localServerHealthUrl(), QString(), 1000, true));
        QTRY_VERIFY_WITH_TIMEOUT(!text("QuorServer.1.log").contains("listening on") &&
                                     text("QuorServer.1.log").contains("GET /api/v1/system/health 200"),
                                 5000);
    }

    void stopClosesTheDatabaseBeforeTheServerEnds()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installStandIn());
        QVERIFY(startLocalServer(sandbox.storageRoot(), false));
        const QString wal = sandbox.storageRoot() + "/storage/tessara.db-wal";
        // A running server keeps its write-ahead log; only a closed database
        // folds it back and removes it.
        QVERIFY(QFileInfo::exists(wal));

        QVERIFY(stopLocalServerProcesses());
        QVERIFY(!isLocalServerRunning());
        QVERIFY(!QFileInfo::exists(wal));
    }

    void restartOnTheServerPc()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installStandIn());
        AppSettings::instance().setComputerRole("server");
        QVERIFY(startLocalServer(sandbox.storageRoot(), false));
        const QList<qint64> first = findLocalServerProcesses();

        QCOMPARE(restartLocalServer(sandbox.storageRoot()), LocalServerRestarted);
        const QList<qint64> second = findLocalServerProcesses();
        QCOMPARE(second.size(), 1);
        QVERIFY(second != first);
        QVERIFY(probeLocalServerHealth(localServerHealthUrl(), QString(), 1000, true));
        // The restart keeps the automatic start on.
        QVERIFY(platform::AutostartEntry("QuorServer").exists());
    }

    void restartOnAClientPcStopsAndSkips()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installStandIn());
        QVERIFY(startLocalServer(sandbox.storageRoot(), false));
        AppSettings::instance().setComputerRole("client");

        QTest::ignoreMessage(QtInfoMsg, "QuorServer restart skipped: this workstation is not configured as server");
        QCOMPARE(restartLocalServer(sandbox.storageRoot()), LocalServerRestartSkipped);
        QVERIFY(!isLocalServerRunning());
    }

    void serverFromAnotherFolderIsNeverTouched()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installStandIn());

        // The same program under the same name, in another folder, with its
        // own configuration and port.
        const QString otherFolder = sandbox.tempFolder() + "/elsewhere/server";
        QVERIFY(LocalServerSandbox::copyProgram(LocalServerSandbox::standInProgram(), otherFolder + "/QuorServer"));
        QVERIFY(QDir().mkpath(otherFolder + "/configs"));
        QFile config(otherFolder + "/configs/app.yaml");
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QString("server:\n  path: %1/data\n  host: 127.0.0.1\n  port: %2\nauth:\n  pbkdf2_iterations: 1000\n")
                         .arg(otherFolder)
                         .arg(LocalServerSandbox::freePort())
                         .toUtf8());
        config.close();
        QProcess other;
        other.start(otherFolder + "/QuorServer", {"-config", otherFolder + "/configs/app.yaml"});
        QVERIFY(other.waitForStarted(5000));
        QVERIFY(other.waitForReadyRead(10000));

        QVERIFY(!isLocalServerRunning());
        QVERIFY(findLocalServerProcesses().isEmpty());
        QVERIFY(stopLocalServerProcesses());
        QCOMPARE(other.state(), QProcess::Running);

        // Ours is started although another QuorServer runs, and stopping ours
        // leaves the other one alone.
        QVERIFY(startLocalServer(sandbox.storageRoot(), false));
        const QList<qint64> ours = findLocalServerProcesses();
        QCOMPARE(ours.size(), 1);
        QVERIFY(ours.first() != other.processId());
        QVERIFY(stopLocalServerProcesses());
        QVERIFY(!other.waitForFinished(300));
        QCOMPARE(other.state(), QProcess::Running);

        other.terminate();
        QVERIFY(other.waitForFinished(5000));
    }

    // An update replaced the program file while the server ran: that server
    // runs the old program and is not taken for this PC's server; the next
    // start ends it and starts the program there now.
    void serverOfAReplacedProgramGivesWayToTheNewOne()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installStandIn());
        QVERIFY(startLocalServer(sandbox.storageRoot(), false));
        const QList<qint64> old = findLocalServerProcesses();
        QCOMPARE(old.size(), 1);
        bool deleted = false;
        QCOMPARE(platform::ProcFsProcessTable::imagePathOf(old.first(), &deleted), localServerExecutablePath());
        QVERIFY(!deleted);

        // Replaced as a package update replaces it: a new file in its place.
        QVERIFY(LocalServerSandbox::copyProgram(LocalServerSandbox::standInProgram(), localServerExecutablePath()));
        QCOMPARE(platform::ProcFsProcessTable::imagePathOf(old.first(), &deleted), localServerExecutablePath());
        QVERIFY(deleted);
        QVERIFY(!isLocalServerRunning());
        QVERIFY(findLocalServerProcesses().isEmpty());

        QVERIFY(startLocalServer(sandbox.storageRoot(), false));
        const QList<qint64> current = findLocalServerProcesses();
        QCOMPARE(current.size(), 1);
        QVERIFY(current != old);
        QVERIFY(!processExists(old.first()));
        QVERIFY(platform::ProcFsProcessTable::imagePathOf(current.first(), &deleted) == localServerExecutablePath());
        QVERIFY(!deleted);
    }

    // A second account on the server PC: the server that runs for the
    // first one (here a real one, run as another user id) is the clinic's.
    // It is neither prepared, moved, stopped nor restarted, and it serves.
    void anotherAccountsServerIsUsedAsItRuns()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installStandIn());
        const uid_t other = 4242;
        // Outside this test's private profile, which the other user id cannot enter.
        QTemporaryDir shared(QStringLiteral("/tmp/tessara-other-account-XXXXXX"));
        QVERIFY(shared.isValid());
        QVERIFY(QFile::setPermissions(shared.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                         | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                                         | QFileDevice::ExeOther));
        const QString data = shared.path() + "/data";
        QVERIFY(QDir().mkpath(data));
        QFile otherConfig(data + "/app.yaml");
        QVERIFY(otherConfig.open(QIODevice::WriteOnly));
        otherConfig.write(QString("server:\n  path: %1\n  host: 127.0.0.1\n  port: %2\nauth:\n  pbkdf2_iterations: 1000\n")
                              .arg(data)
                              .arg(sandbox.port())
                              .toUtf8());
        otherConfig.close();
        // The test runs as root, as the suite does, to run a process as another user id.
        for (const QString& path : {data, data + "/app.yaml"})
            QVERIFY2(::chown(QFile::encodeName(path).constData(), other, other) == 0, "runs as root only");
        QProcess server;
        server.setProgram(localServerExecutablePath());
        server.setArguments({"-config", data + "/app.yaml"});
        server.setChildProcessModifier([other] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(other) != 0 || ::setuid(other) != 0)
                ::_exit(126);
        });
        server.start();
        QVERIFY(server.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(probeLocalServerHealth(localServerHealthUrl(), QString(), 500, true), 15000);

        QCOMPARE(localServerOtherAccount(), platform::accountName(other));
        QVERIFY(localServerOtherAccountNotice(localServerOtherAccount()).contains(platform::accountName(other)));
        QVERIFY(findLocalServerProcesses().isEmpty());
        QFile own(localServerConfigPath());
        QVERIFY(own.open(QIODevice::ReadOnly));
        const QByteArray ownConfig = own.readAll();
        own.close();

        QVERIFY(startLocalServer(sandbox.storageRoot(), true));
        QVERIFY(!prepareLocalServerConfig(sandbox.storageRoot()));
        QVERIFY(stopLocalServerProcesses());
        AppSettings::instance().setComputerRole("server");
        QCOMPARE(restartLocalServer(sandbox.storageRoot()), LocalServerRestartFailed);

        QCOMPARE(server.state(), QProcess::Running);
        QVERIFY(findLocalServerProcesses().isEmpty());
        QVERIFY(!QFileInfo::exists(sandbox.storageRoot()));
        QVERIFY(own.open(QIODevice::ReadOnly));
        QCOMPARE(own.readAll(), ownConfig);
        QVERIFY(!platform::AutostartEntry("QuorServer").exists());
        QVERIFY(probeLocalServerHealth(localServerHealthUrl(), QString(), 1000, true));
        server.terminate();
        QVERIFY(server.waitForFinished(5000));
    }

    // Another account's process, whose image this account cannot read, is
    // told by the program its command line names: an absolute path of this
    // PC's server program. It is never asked to stop. The account the
    // installation names trusts no command line, which any program can
    // set: there such a process is no server.
    void anotherAccountsProcessIsToldByItsCommandLine_data()
    {
        QTest::addColumn<QString>("launch");  // "@" stands for the server program's path
        QTest::addColumn<QString>("named");   // the installation's account; "@" for this one
        QTest::addColumn<bool>("counted");
        QTest::newRow("this PC's server program") << "@" << "" << true;
        QTest::newRow("through another spelling") << "@/../QuorServer" << "" << true;
        QTest::newRow("relative name") << "QuorServer" << "" << false;
        QTest::newRow("another folder") << "/elsewhere/server/QuorServer" << "" << false;
        QTest::newRow("another program") << "@.sh" << "" << false;
        QTest::newRow("seen by a second account") << "@" << "clinic-server" << true;
        QTest::newRow("seen by the named account") << "@" << "@" << false;
        QTest::newRow("another spelling, named account") << "@/../QuorServer" << "@" << false;
    }
    void anotherAccountsProcessIsToldByItsCommandLine()
    {
        QFETCH(QString, launch);
        QFETCH(QString, named);
        QFETCH(bool, counted);
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installStandIn());
        const QString self = platform::accountName(platform::currentAccount());
        if (!named.isEmpty())
            nameServerAccount(sandbox, named == "@" ? self : named);
        const QString program = localServerExecutablePath();
        TableWithAnotherAccount table;
        table.pid = unusedPid();
        table.launchPath = launch == "@/../QuorServer" ? localServerDirectory() + "/../server/QuorServer"
                                                       : QString(launch).replace('@', program);
        platform::ProcessTable::setInstance(&table);
        const QString account = localServerOtherAccount();
        const bool stopped = stopLocalServerProcesses();
        platform::ProcessTable::setInstance(nullptr);
        const QString uncounted = named.isEmpty() || named == "@" ? QString() : named;
        QCOMPARE(account, counted ? platform::accountName(4242) : uncounted);
        QVERIFY(stopped);
        QVERIFY(!table.stopped.contains(table.pid));
    }

    // A program of another account holds the server's port and answers as
    // a healthy server would, whatever it calls itself: the named account
    // starts no server of its own there, sends it nothing, registers no
    // automatic start, and would sign in to it neither through "localhost"
    // nor through a loopback address; its IPv6 and wildcard listeners
    // count as well as the one on 127.0.0.1.
    void programOfAnotherAccountOnThePortIsNoServer_data()
    {
        QTest::addColumn<QString>("host");
        QTest::newRow("127.0.0.1") << "127.0.0.1";
        QTest::newRow("::1") << "::1";
        QTest::newRow("any IPv4 address") << "0.0.0.0";
        QTest::newRow("any IPv6 address") << "::";
    }
    void programOfAnotherAccountOnThePortIsNoServer()
    {
        QFETCH(QString, host);
        LocalServerSandbox sandbox;
        // A server program that never answers by itself: only the poser could.
        QVERIFY(sandbox.installFixture());
        LocalServerOptions options = localServerOptions();
        options.readyTimeoutMs = 3000;
        setLocalServerOptions(options);
        const QString self = platform::accountName(platform::currentAccount());
        nameServerAccount(sandbox, self);
        AppSettings::instance().setComputerRole("server");
        QCOMPARE(localServerPortHolder().state, LocalServerPortHolder::Nobody);
        QCOMPARE(localServerSignInRefusal("localhost", sandbox.port()), QString());

        PortPoser poser(sandbox.port(), host);
        QVERIFY2(poser.start(), "runs as root only");
        const LocalServerPortHolder holder = localServerPortHolder();
        QCOMPARE(holder.state, LocalServerPortHolder::OtherAccount);
        QCOMPARE(holder.account, platform::accountName(PortPoser::kAccount));

        QVERIFY(!startLocalServer(sandbox.storageRoot(), true));
        QCOMPARE(restartLocalServer(sandbox.storageRoot()), LocalServerRestartFailed);
        QVERIFY(!isLocalServerRunning());
        QVERIFY(!platform::AutostartEntry("QuorServer").exists());
        QCOMPARE(poser.requests(), QStringList());
        const QString notice = localServerPortTakenNotice(holder.account);
        QVERIFY(notice.contains("\"" + holder.account + "\""));
        for (const QString& name : {QStringLiteral("localhost"), QStringLiteral("LocalHost"), QStringLiteral("127.0.0.1"),
                                    QStringLiteral("::1")})
            QCOMPARE(localServerSignInRefusal(name, sandbox.port()), notice);
        // Another PC's server, and another port of this one, are no concern here.
        QCOMPARE(localServerSignInRefusal("192.0.2.7", sandbox.port()), QString());
        QCOMPARE(localServerSignInRefusal("localhost", LocalServerSandbox::freePort()), QString());
        // A client PC signs in wherever its user points it.
        AppSettings::instance().setComputerRole("client");
        QCOMPARE(localServerSignInRefusal("localhost", sandbox.port()), QString());
    }

    // The server just started still prepares its data when a program of
    // another account takes the port and answers: the wait does not take
    // that answer for the server's, and asks that program nothing.
    void waitTakesNoOtherAccountsAnswerForTheServers()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installFixture());
        nameServerAccount(sandbox, platform::accountName(platform::currentAccount()));
        QProcess starting;
        starting.setProgram(localServerExecutablePath());
        starting.start();
        QVERIFY(starting.waitForStarted(5000));
        QTRY_VERIFY(isLocalServerRunning());
        PortPoser poser(sandbox.port());
        QVERIFY2(poser.start(), "runs as root only");

        QVERIFY(!waitForLocalServerReady(2000));
        QCOMPARE(poser.requests(), QStringList());
        starting.kill();
        starting.waitForFinished(5000);
    }

    // The server account's own listener is the server: it is waited for
    // and used as before.
    void serverAccountsOwnListenerIsTheServer()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installStandIn());
        nameServerAccount(sandbox, platform::accountName(platform::currentAccount()));
        AppSettings::instance().setComputerRole("server");
        QVERIFY(startLocalServer(sandbox.storageRoot(), false));
        const LocalServerPortHolder holder = localServerPortHolder();
        QCOMPARE(holder.state, LocalServerPortHolder::ServerAccount);
        QCOMPARE(holder.account, platform::accountName(platform::currentAccount()));
        QCOMPARE(localServerSignInRefusal("localhost", sandbox.port()), QString());
        QVERIFY(stopLocalServerProcesses());
    }

    // Two profiles of one account: the installation names another account
    // for the server PC, so this profile leaves the running server as it is.
    void serverOfTheAccountTheInstallationNamesIsLeftAsItRuns()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installStandIn());
        AppSettings::instance().setComputerRole("server");
        QVERIFY(startLocalServer(sandbox.storageRoot(), false));
        const QList<qint64> first = findLocalServerProcesses();
        QCOMPARE(first.size(), 1);
        // This account itself named: nothing changes.
        nameServerAccount(sandbox, platform::accountName(platform::currentAccount()));
        QCOMPARE(localServerOtherAccount(), QString());

        const QString named = platform::accountName(platform::currentAccount()) + "-clinic";
        nameServerAccount(sandbox, named);
        QCOMPARE(localServerOtherAccount(), named);
        const QString moved = sandbox.tempFolder() + "/moved";
        QVERIFY(startLocalServer(moved, false));
        QCOMPARE(restartLocalServer(moved), LocalServerRestartFailed);
        QCOMPARE(findLocalServerProcesses(), first);
        QCOMPARE(configuredPath(), normalizeLocalPath(sandbox.storageRoot()));
        QVERIFY(!QFileInfo::exists(moved));
    }

    // A server PC whose installation names nobody: the server program is
    // there, but no account starts or restarts it (each would hold a
    // clinic of its own).
    void serverPcNamingNobodyStartsNoServer()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installStandIn());
        AppSettings::instance().setComputerRole("server");
        QSettings store(sandbox.installationFile(), QSettings::IniFormat);
        store.setValue(QStringLiteral("Software.Halvane.Tessara/") + kInstallRoleValue, "server");
        store.sync();

        QTest::ignoreMessage(QtInfoMsg, "QuorServer is not started: this server PC names no server account");
        QVERIFY(!startLocalServer(sandbox.storageRoot(), true));
        QTest::ignoreMessage(QtInfoMsg, "QuorServer restart refused: this server PC names no server account");
        QCOMPARE(restartLocalServer(sandbox.storageRoot()), LocalServerRestartFailed);
        QVERIFY(!isLocalServerRunning());
        QVERIFY(!QFileInfo::exists(sandbox.storageRoot()));
        QVERIFY(!platform::AutostartEntry("QuorServer").exists());

        nameServerAccount(sandbox, platform::accountName(platform::currentAccount()));
        QVERIFY(startLocalServer(sandbox.storageRoot(), false));
        QVERIFY(stopLocalServerProcesses());
    }

    void switchingToClientStopsTheServerAndItsAutomaticStart()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installStandIn());
        QVERIFY(startLocalServer(sandbox.storageRoot(), true));
        QVERIFY(isServerInstallRole());

        QTest::ignoreMessage(QtInfoMsg, "Stopping local QuorServer after switching to client role");
        QVERIFY(stopLocalServerForClientRole(false));
        QVERIFY(!isLocalServerRunning());
        QVERIFY(!isServerInstallRole());
        QVERIFY(!platform::AutostartEntry("QuorServer").exists());
    }

    void unstoppableServerStillLosesItsAutomaticStart()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installStandIn());
        QVERIFY(startLocalServer(sandbox.storageRoot(), true));
        UnstoppableTable table;
        platform::ProcessTable::setInstance(&table);

        QTest::ignoreMessage(QtInfoMsg, "Stopping local QuorServer after switching to client role");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Cannot stop QuorServer, pid \\d+$"));
        QTest::ignoreMessage(QtWarningMsg,
                             "Cannot stop local QuorServer; removing auto-start so it cannot return after reboot");
        const bool stopped = stopLocalServerForClientRole(false);
        platform::ProcessTable::setInstance(nullptr);

        QVERIFY(!stopped);
        QCOMPARE(table.stops, 1);
        QVERIFY(!isServerInstallRole());
        QVERIFY(!platform::AutostartEntry("QuorServer").exists());
    }

    void configurationChangeWithAnUnstoppableServerStartsNoSecondOne()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installStandIn());
        QVERIFY(startLocalServer(sandbox.storageRoot(), false));
        const QList<qint64> first = findLocalServerProcesses();
        UnstoppableTable table;
        platform::ProcessTable::setInstance(&table);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Cannot stop QuorServer, pid \\d+$"));
        const bool started = startLocalServer(sandbox.tempFolder() + "/moved", false);
        platform::ProcessTable::setInstance(nullptr);

        QVERIFY(!started);
        QCOMPARE(findLocalServerProcesses(), first);
    }

    void serverThatIgnoresTheStopRequestIsKilled()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installFixture());
        qputenv("TESSARA_FIXTURE_MODE", "stubborn");
        LocalServerOptions options = localServerOptions();
        options.readyTimeoutMs = 300;
        options.stopGraceMs = 400;
        setLocalServerOptions(options);
        QTest::ignoreMessage(QtInfoMsg, "QuorServer did not become HTTP ready within 300 ms");
        QVERIFY(!startLocalServer(sandbox.storageRoot(), false));
        const QList<qint64> pids = findLocalServerProcesses();
        QCOMPARE(pids.size(), 1);

        QElapsedTimer clock;
        clock.start();
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(QString("QuorServer did not stop within 400 ms and was killed, pid %1")
                                            .arg(pids.first())));
        QVERIFY(stopLocalServerProcesses());
        QVERIFY(clock.elapsed() >= 400);
        QVERIFY(!processExists(pids.first()));
    }

    void slowServerIsGivenTimeToFinish()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installFixture());
        const QString marker = sandbox.tempFolder() + "/closed";
        qputenv("TESSARA_FIXTURE_MODE", "slow-stop");
        qputenv("TESSARA_FIXTURE_MARKER", QFile::encodeName(marker));
        LocalServerOptions options = localServerOptions();
        options.readyTimeoutMs = 300;
        setLocalServerOptions(options);
        QTest::ignoreMessage(QtInfoMsg, "QuorServer did not become HTTP ready within 300 ms");
        QVERIFY(!startLocalServer(sandbox.storageRoot(), false));
        QVERIFY(isLocalServerRunning());

        // It needs 300 ms after the request: the stop waits for it instead
        // of killing it.
        QVERIFY(stopLocalServerProcesses());
        QVERIFY(QFileInfo::exists(marker));
    }

    void brokenServerEndsTheWaitAtTheTimeout()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installFixture());
        LocalServerOptions options = localServerOptions();
        options.readyTimeoutMs = 1200;
        setLocalServerOptions(options);

        QElapsedTimer clock;
        clock.start();
        QTest::ignoreMessage(QtInfoMsg, "QuorServer did not become HTTP ready within 1200 ms");
        QVERIFY(!startLocalServer(sandbox.storageRoot(), true));
        // One probe of at most 1000 ms and one pause may end after the deadline.
        QVERIFY2(clock.elapsed() >= 1200 && clock.elapsed() < 1200 + 1000 + 150 + 500,
                 qPrintable(QString::number(clock.elapsed())));
        // A server that never answered is not registered for automatic start.
        QVERIFY(!isServerInstallRole());
        // It was started from its folder with the configuration.
        QCOMPARE(findLocalServerProcesses().size(), 1);
    }

    void startedWithItsFolderAndConfiguration()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installFixture());
        const QString record = sandbox.tempFolder() + "/record";
        qputenv("TESSARA_FIXTURE_RECORD", QFile::encodeName(record));
        LocalServerOptions options = localServerOptions();
        options.readyTimeoutMs = 200;
        setLocalServerOptions(options);
        QTest::ignoreMessage(QtInfoMsg, "QuorServer did not become HTTP ready within 200 ms");
        QVERIFY(!startLocalServer(sandbox.storageRoot(), false));
        QTRY_VERIFY(QFileInfo::exists(record));
        QFile file(record);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        // The first administrator's password of Tessara's environment is
        // handed over on the standard input, which the last argument names.
        QCOMPARE(lines, QStringList({localServerDirectory(), "-config", localServerConfigPath(),
                                     "--admin-password-stdin"}));
    }

    void missingProgramIsReported()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.writeConfig());
        QTest::ignoreMessage(QtInfoMsg, qPrintable("QuorServer not found: " + localServerExecutablePath()));
        QVERIFY(!startLocalServer(sandbox.storageRoot(), true));
        // Nothing was prepared for a server that is not there.
        QVERIFY(!QFileInfo::exists(sandbox.storageRoot()));
    }

    void backupApiAcceptsTheAdministratorsToken()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installStandIn());
        QVERIFY(startLocalServer(sandbox.storageRoot(), false));
        const QString token = sandbox.signIn();
        QVERIFY(!token.isEmpty());

        RestBuilder::instance().setToken(token);
        QVERIFY(verifyLocalServerBackupApi(2000));
        RestBuilder::instance().setToken(token + "x");
        QVERIFY(!verifyLocalServerBackupApi(2000));
    }
};

TESSARA_TEST_MAIN(TestLocalServerProcess)
#include "test_local_server_process.moc"
