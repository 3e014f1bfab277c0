// umockdev first: its glib headers predate Qt's keyword macros.
#include <umockdev.h>

#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
#include "devices/DeviceBindingLink.h"
#include "devices/RndisDeviceService.h"
#include "devices/RndisLegacyEventBridge.h"
#include "network/DriverPrerequisites.h"
#include "platform/ElevatedProgramStarter.h"
#include "platform/ProcessTable.h"
#include "platform/UsbDeviceTree.h"

#include "support/MessageBoxScript.h"
#include "support/TestMain.h"
#include "UsbGadgetBench.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <typeinfo>
#include <unistd.h>

// Tests how the link service takes a plugged-in USB gadget from the driver check, through a probe
// with the ip command, to either a camera identity request or a prompt after four re-checks. The
// USB tree comes from a umockdev testbed, ip is a script placed first on PATH, and message boxes,
// running processes and program starts are scripted objects. init() registers the process, starter
// and binding objects globally and cleanup() takes them out again. Long timers are checked for
// their interval and then fired by hand, so no test sits through the real delays. main() first
// restarts the program under the umockdev wrapper.
Q_DECLARE_METATYPE(RndisDriverStatus::DeviceVerdict)

using namespace usbbench;
using tessara::test::MessageBoxScript;

namespace {

// The device binding as the link service sees it: counts the camera
// identity requests and the resets of their handled mark.
class ScriptedBindingLink : public DeviceBindingLink
{
public:
    void requestNmbDeviceInfo() override { ++infoRequests; }
    void clearNmbPromptHandled() override { ++handledResets; }
    int infoRequests = 0;
    int handledResets = 0;
};

// The running processes as far as the driver setup goes.
class SetupProcessTable : public platform::ProcessTable
{
public:
    // Clears the caller's list before filling it, so an empty list with a true result means the
    // setup is not running. The flag is read on each call, which lets a test start or end the
    // setup between two checks.
    bool snapshot(QList<platform::ProcessEntry>* processes) const override
    {
        processes->clear();
        if (setupRunning) {
            platform::ProcessEntry setup;
            setup.pid = 4242;
            setup.imagePath = QStringLiteral("/opt/tessara/prerequisites/Tessara_Driver_Setup.exe");
            setup.imageName = QStringLiteral("Tessara_Driver_Setup.exe");
            processes->append(setup);
        }
        return true;
    }
    // Touches no process: every stop request is answered as if the process were already gone.
    StopOutcome stop(qint64, const QString&, int, int) override { return StopOutcome::NotFound; }
    bool setupRunning = false;
};

class RecordingStarter : public platform::ElevatedProgramStarter
{
public:
    // The program is recorded before the answer is given, so a refused start is listed in started
    // as well.
    bool startDetached(const QString& program, const QString&) override
    {
        started << program;
        return accept;
    }
    QStringList started;
    bool accept = true;
};

// The folder beside the test program in which the service looks for the driver setup. It exists
// only while a test has created it; cleanup() removes it, since other tests depend on the setup
// being absent.
QString setupFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/prerequisites");
}

// Stands for a timer running out without the wait. An idle timer gives false, so a test fails if
// nothing was scheduled. The timer is stopped before the signal goes out, so a slot that starts it
// again is not undone, and the direct call has run the slots by the time it returns.
bool fireTimer(QTimer* timer)
{
    if (!timer->isActive())
        return false;
    timer->stop();
    return QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

}  // namespace

class TestRndisDeviceService : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void workingLinkAsksForTheCameraIdentity();
    void driverProblemsRecheckThenPrompt_data();
    void driverProblemsRecheckThenPrompt();
    void laterHoldsUntilUnplugOrReadyLink();
    void failedProbesPrompt_data();
    void failedProbesPrompt();
    void missingSetupIsReported();
    void launchedSetupIsWatchedAndRechecked();
    void setupFromElsewhereHoldsTheSequence();
    void showMainStartsTheCheckerOnce();

private:
    std::unique_ptr<RndisDeviceService> makeService();
    // A connected main gadget with the given functions.
    // A removed gadget's name cannot come back in a testbed: each plug-in
    // takes a port of its own.
    QString plugGadget(Bench& bench, const QStringList& functions, bool authorized = true);
    // Counts up over the whole run and is not reset in init(), so a port name is not used twice
    // even across tests.
    int m_port = 0;
    void setIpOutput(const QByteArray& behaviour);
    QStringList ipCalls() const;
    // Fires the re-checks at 5, 5, 10 and 15 s, each read from the timer,
    // waiting for each probe in between when probes run.
    void runRechecks(RndisDeviceService& service);

    // Holds the alias file, the fake ip, its mode and its log; the directory goes away with the
    // test object.
    QTemporaryDir m_dir;
    QString m_alias;
    ScriptedBindingLink m_link;
    SetupProcessTable m_processes;
    RecordingStarter m_starter;
};

void TestRndisDeviceService::initTestCase()
{
    // Stops here with a clear message if the preload is absent, since the testbed cannot work
    // without it.
    QVERIFY2(qgetenv("LD_PRELOAD").contains("umockdev"), "run under umockdev-wrapper");
    qRegisterMetaType<RndisDriverStatus::DeviceVerdict>();
    QVERIFY(m_dir.isValid());
    m_alias = writeModulesAlias(m_dir.filePath(QStringLiteral("modules.alias")));
    QVERIFY(!m_alias.isEmpty());

    // A fake ip first on PATH: it logs its arguments and then behaves as
    // the file "ip.mode" says: "up" lists the link address, "other" another
    // address, "hang" never answers in time, "crash" kills the probe's shell.
    const QString bin = m_dir.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    QFile ip(bin + QStringLiteral("/ip"));
    QVERIFY(ip.open(QIODevice::WriteOnly));
    // With the logged call "-4 -o addr show dev usb0 up" the sixth argument is usb0, so the answer
    // names the interface that was asked for. The "other" address is the "up" address with one
    // more digit, so a comparison by prefix would wrongly accept it. A mode without a branch, such
    // as "none", prints nothing and still exits with 0. $PPID is the shell that started the
    // script.
    ip.write(QStringLiteral("#!/bin/sh\n"
                            "echo \"$*\" >> '%1/ip.log'\n"
                            "mode=$(cat '%1/ip.mode' 2>/dev/null)\n"
                            "case \"$mode\" in\n"
                            "up) echo \"7: $6    inet 192.168.1.11/24 brd 192.168.1.255 scope global $6\\\\"
                            "       valid_lft forever preferred_lft forever\" ;;\n"
                            "other) echo \"7: $6    inet 192.168.1.111/24 brd 192.168.1.255 scope global $6\" ;;\n"
                            "hang) sleep 5 ;;\n"
                            "crash) kill -9 $PPID ;;\n"
                            "esac\n"
                            "exit 0\n")
                 .arg(m_dir.path())
                 .toUtf8());
    // Closed so that the whole script is on disk, and no longer open for writing, before it is
    // run.
    ip.close();
    QVERIFY(ip.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Child processes inherit this PATH. The old value is kept behind the new folder because the
    // script itself needs cat and sleep.
    qputenv("PATH", (bin + QStringLiteral(":") + qEnvironmentVariable("PATH")).toUtf8());
}

void TestRndisDeviceService::init()
{
    // The log is only appended to, so it must go before each test for ipCalls() to count that
    // test's calls alone.
    QFile::remove(m_dir.filePath(QStringLiteral("ip.log")));
    setIpOutput("up");
    m_link.infoRequests = 0;
    m_link.handledResets = 0;
    DeviceBindingLink::registerLink(&m_link);
    m_processes.setupRunning = false;
    // The registered objects are members of the test and stay owned by it; cleanup() puts null in
    // their place.
    platform::ProcessTable::setInstance(&m_processes);
    m_starter.started.clear();
    m_starter.accept = true;
    platform::ElevatedProgramStarter::setInstance(&m_starter);
}

void TestRndisDeviceService::cleanup()
{
    DeviceBindingLink::registerLink(nullptr);
    platform::ProcessTable::setInstance(nullptr);
    platform::ElevatedProgramStarter::setInstance(nullptr);
    // Without this the file from the launch test would still be there when the next test expects
    // no setup.
    QDir(setupFolder()).removeRecursively();
}

std::unique_ptr<RndisDeviceService> TestRndisDeviceService::makeService()
{
    // Each test gets a service of its own, so retry count and prompt memory start empty. The tests
    // create it after the bench and the box script, which means it is destroyed before them.
    return std::make_unique<RndisDeviceService>(nullptr, makeUdevUsbDeviceTree(m_alias));
}

QString TestRndisDeviceService::plugGadget(Bench& bench, const QStringList& functions, bool authorized)
{
    // The counter is raised first, so the first gadget sits at "1-1", the next at "1-2".
    const QString gadget = bench.addGadget(QStringLiteral("1-%1").arg(++m_port), "0525", "a4a2", authorized);
    // The position in the list serves as the function's number on the gadget.
    for (int i = 0; i < functions.size(); ++i)
        addFunction(bench, gadget, i, functions.at(i));
    return gadget;
}

void TestRndisDeviceService::setIpOutput(const QByteArray& behaviour)
{
    // Opening for writing empties the file, so the new mode replaces the old one. The file is
    // closed when the method returns, before a later probe reads it.
    QFile mode(m_dir.filePath(QStringLiteral("ip.mode")));
    QVERIFY(mode.open(QIODevice::WriteOnly));
    mode.write(behaviour);
}

QStringList TestRndisDeviceService::ipCalls() const
{
    QFile log(m_dir.filePath(QStringLiteral("ip.log")));
    // No log file means that ip has not been called since init(), which is an empty list and not
    // an error.
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestRndisDeviceService::runRechecks(RndisDeviceService& service)
{
    const int delays[] = {5000, 5000, 10000, 15000};
    for (int i = 0; i < 4; ++i) {
        // A re-check of a working driver starts a probe, and its result is what schedules the next
        // re-check. With a driver problem no probe runs and this passes at once.
        QTRY_VERIFY(!service.isProbeRunning());
        QVERIFY2(service.recheckTimer()->isActive(), qPrintable(QStringLiteral("re-check %1 not scheduled").arg(i)));
        QCOMPARE(service.recheckTimer()->interval(), delays[i]);
        // The count goes up when a re-check is scheduled, not when it fires: it is already 1 while
        // the first 5 s timer is pending.
        QCOMPARE(service.retryCount(), i + 1);
        // The check runs inside this call. After the fourth one no further re-check is due, and
        // for a driver problem the prompt has been shown and answered before the method returns.
        QVERIFY(fireTimer(service.recheckTimer()));
    }
}

void TestRndisDeviceService::workingLinkAsksForTheCameraIdentity()
{
    Bench bench;
    plugGadget(bench, {QStringLiteral("rndis_host+net")});
    MessageBoxScript boxes;
    auto service = makeService();
    service->start();
    QVERIFY(service->checker()->isRunning());
    // start() runs the first check itself, so the probe is under way when it returns.
    QVERIFY(service->isProbeRunning());
    QCOMPARE(service->probeTimer()->interval(), 10000);
    // ip runs as a process of its own, so its answer needs the event loop; the checks after it can
    // then be made directly.
    QTRY_COMPARE(m_link.infoRequests, 1);
    QVERIFY(!service->isProbeRunning());
    QVERIFY(!service->probeTimer()->isActive());
    // The interface name reaches ip as an argument of its own.
    QCOMPARE(ipCalls(), QStringList{QStringLiteral("-4 -o addr show dev usb0 up")});
    QVERIFY(!service->recheckTimer()->isActive());
    QCOMPARE(service->retryCount(), 0);
    // Leaves time for a late box or a second identity request, either of which would fail the next
    // two lines.
    QTest::qWait(50);
    QCOMPARE(boxes.boxes().size(), 0);
    QCOMPARE(m_link.infoRequests, 1);
}

void TestRndisDeviceService::driverProblemsRecheckThenPrompt_data()
{
    QTest::addColumn<QStringList>("functions");
    QTest::addColumn<bool>("authorized");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // Tells whether the prerequisites status is added below the text. The rows that have it are
    // also the ones with two buttons.
    QTest::addColumn<bool>("withStatus");
    QTest::addColumn<QStringList>("buttons");
    const QString installTitle = QStringLiteral("Nimbrel driver install");
    const QString notInstalled = QStringLiteral(
        "The Nimbrel driver is not installed, so Nimbrel cannot be used. Please install the driver.");
    const QString notWorking = QStringLiteral("The Nimbrel driver is installed but not working, so Nimbrel cannot "
                                              "be used. Please reinstall the driver.");
    const QStringList installLater{QStringLiteral("Later"), QStringLiteral("Install")};
    QTest::newRow("1 no adapter: not installed") << QStringList{QStringLiteral("usb-storage")} << true
                                                 << installTitle << notInstalled << true << installLater;
    QTest::newRow("3 no driver: not installed") << QStringList{QStringLiteral("-ncm")} << true << installTitle
                                                << notInstalled << true << installLater;
    QTest::newRow("2 not loaded: not working") << QStringList{QStringLiteral("-rndis")} << true << installTitle
                                               << notWorking << true << installLater;
    QTest::newRow("4 problem: not working") << QStringList{QStringLiteral("rndis_host")} << true << installTitle
                                            << notWorking << true << installLater;
    QTest::newRow("5 generic driver")
        << QStringList{QStringLiteral("cdc_ether+net")} << true << installTitle
        << QStringLiteral("The Nimbrel device is running a generic system RNDIS driver instead of the Tessara "
                          "driver, so Nimbrel cannot be used. Install the Tessara driver to switch the device over.")
        << true << installLater;
    // A gadget that is not authorized exposes no functions here. Installing a driver would not
    // help, so the box has just OK and carries no status.
    QTest::newRow("6 disabled") << QStringList{} << false << QStringLiteral("Nimbrel driver")
                                << QStringLiteral("The Nimbrel network device is disabled. Please allow it on this "
                                                  "computer, then reconnect the device.")
                                << false << QStringList{QStringLiteral("OK")};
}

void TestRndisDeviceService::driverProblemsRecheckThenPrompt()
{
    QFETCH(QStringList, functions);
    QFETCH(bool, authorized);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(bool, withStatus);
    QFETCH(QStringList, buttons);

    Bench bench;
    plugGadget(bench, functions, authorized);
    MessageBoxScript boxes;
    // Queued before the re-checks because the box opens inside the last of them. "Later" is chosen
    // where there are two buttons, so no setup is started; the single OK can only be accepted.
    boxes.answer(withStatus ? CommonMessageBox::RejectButton : CommonMessageBox::AcceptButton);
    auto service = makeService();
    service->start();
    runRechecks(*service);
    QCOMPARE(boxes.boxes().size(), 1);
    QVERIFY(boxes.errors().isEmpty());
    const MessageBoxScript::Box& box = boxes.boxes().at(0);
    QCOMPARE(box.title, title);
    const QString status = prerequisitesStatusMessage();
    // Makes sure that there is a status to look for; the next comparison expects it after the text
    // and a blank line.
    QVERIFY(!status.isEmpty());
    QCOMPARE(box.lines, QStringList{withStatus ? text + QStringLiteral("\n\n") + status : text});
    QCOMPARE(box.buttons, buttons);
    // Stays at 4: showing the prompt does not count as another re-check.
    QCOMPARE(service->retryCount(), 4);
    QVERIFY(!service->recheckTimer()->isActive());
    QVERIFY(m_starter.started.isEmpty());
    // A driver problem is settled without a probe, so ip has not been called once.
    QCOMPARE(ipCalls(), QStringList{});
}

void TestRndisDeviceService::laterHoldsUntilUnplugOrReadyLink()
{
    Bench bench;
    const QString gadget = plugGadget(bench, {QStringLiteral("-rndis")});
    MessageBoxScript boxes;
    boxes.answer(CommonMessageBox::RejectButton);
    auto service = makeService();
    service->start();
    runRechecks(*service);
    QCOMPARE(boxes.boxes().size(), 1);

    // The same code again: at once, but without a second box.
    service->checker()->checkNow();
    service->checker()->checkNow();
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.unexpected(), 0);

    // Unplugged: counters and prompt memory go; the next connection starts
    // the sequence again and prompts once more.
    bench.remove(gadget);
    // The removal takes effect with this check; the service has to see the gadget missing for its
    // counters to be cleared.
    service->checker()->checkNow();
    QCOMPARE(service->retryCount(), 0);
    QVERIFY(!service->recheckTimer()->isActive());
    QCOMPARE(m_link.handledResets, 1);
    const QString again = plugGadget(bench, {QStringLiteral("-rndis")});
    boxes.answer(CommonMessageBox::RejectButton);
    service->checker()->checkNow();
    runRechecks(*service);
    QCOMPARE(boxes.boxes().size(), 2);

    // The link becoming ready also clears the prompt memory.
    bench.remove(again);
    // Plugged in before the checker looks again, so the next check finds a ready link and not an
    // absence. The cleared count is therefore the work of the link.
    plugGadget(bench, {QStringLiteral("rndis_host+net")});
    service->checker()->checkNow();
    QTRY_COMPARE(m_link.infoRequests, 1);
    QCOMPARE(service->retryCount(), 0);
    QCOMPARE(boxes.boxes().size(), 2);
}

void TestRndisDeviceService::failedProbesPrompt_data()
{
    QTest::addColumn<QByteArray>("ipMode");
    // False points the service to a shell that does not exist, so ip is not reached whatever the
    // mode says.
    QTest::addColumn<bool>("shellStarts");
    QTest::addColumn<bool>("hangs");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("buttons");
    const QString network = QStringLiteral("Nimbrel network");
    const QString driver = QStringLiteral("Nimbrel driver");
    QTest::newRow("another address: 8") << QByteArray("other") << true << false << network
                                        << QStringList{QStringLiteral("Later"), QStringLiteral("Repair")};
    QTest::newRow("no interface listed: 8") << QByteArray("none") << true << false << network
                                            << QStringList{QStringLiteral("Later"), QStringLiteral("Repair")};
    QTest::newRow("shell cannot start: 9") << QByteArray("up") << false << false << driver
                                           << QStringList{QStringLiteral("OK")};
    QTest::newRow("probe crashes: 9") << QByteArray("crash") << true << false << driver
                                      << QStringList{QStringLiteral("OK")};
    // The 10 s limit is not waited for: the test fires the probe timer itself once ip has been
    // called.
    QTest::newRow("probe hangs: 9 after 10 s") << QByteArray("hang") << true << true << driver
                                               << QStringList{QStringLiteral("OK")};
}

void TestRndisDeviceService::failedProbesPrompt()
{
    QFETCH(QByteArray, ipMode);
    QFETCH(bool, shellStarts);
    QFETCH(bool, hangs);
    QFETCH(QString, title);
    QFETCH(QStringList, buttons);

    setIpOutput(ipMode);
    Bench bench;
    plugGadget(bench, {QStringLiteral("rndis_host+net")});
    MessageBoxScript boxes;
    boxes.answer(buttons.size() == 2 ? CommonMessageBox::RejectButton : CommonMessageBox::AcceptButton);
    auto service = makeService();
    // Has to come before start(), which launches the first probe at once.
    if (!shellStarts)
        service->setProbeShell(m_dir.filePath(QStringLiteral("no-such-shell")));
    service->start();
    const int delays[] = {5000, 5000, 10000, 15000};
    // Five passes: the first probe and one after each of the four re-checks. The last pass leaves
    // the loop early because a prompt follows it and not another re-check.
    for (int i = 0; i <= 4; ++i) {
        if (hangs) {
            // Waits until the script has logged this pass's call, so the timeout hits a probe that
            // is really hanging in ip and not one still starting.
            QTRY_VERIFY(!ipCalls().isEmpty() && ipCalls().size() == i + 1);
            QVERIFY(service->isProbeRunning());
            QCOMPARE(service->probeTimer()->interval(), 10000);
            QVERIFY(fireTimer(service->probeTimer()));
        }
        QTRY_VERIFY(!service->isProbeRunning());
        if (i == 4)
            break;
        // Each failed probe counts once: one re-check scheduled.
        QTRY_COMPARE(service->retryCount(), i + 1);
        QVERIFY(service->recheckTimer()->isActive());
        QCOMPARE(service->recheckTimer()->interval(), delays[i]);
        // A crashed process is announced by QProcess both as an error and as finished. The pause
        // gives a second report time to arrive, and the unchanged count shows that it was not
        // counted again.
        QTest::qWait(20);
        QCOMPARE(service->retryCount(), i + 1);
        QVERIFY(fireTimer(service->recheckTimer()));
    }
    // Unlike a driver problem, a failed probe ends in the event loop, so the box has to be waited
    // for.
    QTRY_COMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes().at(0).title, title);
    QCOMPARE(boxes.boxes().at(0).buttons, buttons);
    QCOMPARE(service->retryCount(), 4);
    QCOMPARE(m_link.infoRequests, 0);
    // One call for each of the five probes, or none where the shell could not start.
    QCOMPARE(ipCalls().size(), shellStarts ? 5 : 0);
    QVERIFY(boxes.errors().isEmpty());
}

void TestRndisDeviceService::missingSetupIsReported()
{
    Bench bench;
    plugGadget(bench, {QStringLiteral("-ncm")});
    // The test only makes sense while no setup file can be found.
    QVERIFY(prerequisitesSetupPath().isEmpty());
    MessageBoxScript boxes;
    // The first answer accepts the install prompt, the second closes the notice that the setup is
    // missing.
    boxes.answer(CommonMessageBox::AcceptButton).answer(CommonMessageBox::AcceptButton);
    auto service = makeService();
    service->start();
    runRechecks(*service);
    QCOMPARE(boxes.boxes().size(), 2);
    QCOMPARE(boxes.boxes().at(1).title, QStringLiteral("Install Drivers"));
    QCOMPARE(boxes.boxes().at(1).lines,
             QStringList{QStringLiteral(
                 "Tessara Prerequisites Setup was not found. Please reinstall Tessara or contact IT.")});
    QVERIFY(m_starter.started.isEmpty());
    QVERIFY(!service->isSetupLaunched());
    QVERIFY(!service->setupWatchTimer()->isActive());
}

void TestRndisDeviceService::launchedSetupIsWatchedAndRechecked()
{
    QVERIFY(QDir().mkpath(setupFolder()));
    QFile setup(setupFolder() + QStringLiteral("/Tessara_Driver_Setup.exe"));
    // An empty file will do: it only has to be found, as the recording starter does not run it.
    QVERIFY(setup.open(QIODevice::WriteOnly));
    setup.close();

    Bench bench;
    plugGadget(bench, {QStringLiteral("-rndis")});
    MessageBoxScript boxes;
    boxes.answer(CommonMessageBox::AcceptButton);
    auto service = makeService();
    service->start();
    runRechecks(*service);
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(m_starter.started.size(), 1);
    // Only the end of the path is compared, since the part before it depends on where the test
    // program lies.
    QVERIFY(m_starter.started.at(0).endsWith(QStringLiteral("prerequisites/Tessara_Driver_Setup.exe")));
    QVERIFY(service->isSetupLaunched());
    QVERIFY(service->setupWatchTimer()->isActive());
    QCOMPARE(service->setupWatchTimer()->interval(), 2000);

    // While it runs: no re-check and no prompt, whatever the checker says.
    m_processes.setupRunning = true;
    service->checker()->checkNow();
    QVERIFY(!service->recheckTimer()->isActive());
    // Emitted directly and not through fireTimer(), which would stop the timer: the watch has to
    // go on ticking while the setup runs, as checked below.
    QVERIFY(QMetaObject::invokeMethod(service->setupWatchTimer(), "timeout", Qt::DirectConnection));
    QVERIFY(service->isSetupLaunched());
    QVERIFY(service->setupWatchTimer()->isActive());

    // Its end restarts the sequence with a re-check after 5 s.
    m_processes.setupRunning = false;
    QVERIFY(QMetaObject::invokeMethod(service->setupWatchTimer(), "timeout", Qt::DirectConnection));
    QVERIFY(!service->setupWatchTimer()->isActive());
    QVERIFY(!service->isSetupLaunched());
    QVERIFY(service->recheckTimer()->isActive());
    QCOMPARE(service->recheckTimer()->interval(), 5000);
    // The count was 4 before the setup was launched. It starts over and is 1 again because the new
    // re-check is already scheduled.
    QCOMPARE(service->retryCount(), 1);
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.unexpected(), 0);

    // A start that is refused is reported.
    m_starter.accept = false;
    // One answer for the install prompt and one for the notice that the start failed, which brings
    // the boxes from one to three.
    boxes.answer(CommonMessageBox::AcceptButton).answer(CommonMessageBox::AcceptButton);
    QVERIFY(fireTimer(service->recheckTimer()));
    // Together with the call above this makes four firings. Each of the first three schedules the
    // next, and the fourth leads to the prompt.
    for (int i = 1; i < 4; ++i)
        QVERIFY(fireTimer(service->recheckTimer()));
    QCOMPARE(boxes.boxes().size(), 3);
    QCOMPARE(boxes.boxes().at(2).lines,
             QStringList{QStringLiteral("Failed to start Tessara Prerequisites Setup with administrator privileges.")});
    QVERIFY(!service->isSetupLaunched());
}

void TestRndisDeviceService::setupFromElsewhereHoldsTheSequence()
{
    Bench bench;
    const QString gadget = plugGadget(bench, {QStringLiteral("rndis_host+net")});
    MessageBoxScript boxes;
    // Set before start(), so that the very first check already finds the setup running.
    m_processes.setupRunning = true;
    auto service = makeService();
    service->start();
    // A working driver: no probe while the setup runs.
    QVERIFY(!service->isProbeRunning());
    QTest::qWait(50);
    QCOMPARE(ipCalls(), QStringList{});

    // A driver problem: no re-check, no prompt, however often it is seen.
    bench.remove(gadget);
    plugGadget(bench, {QStringLiteral("-rndis")});
    // Six checks are more than the four re-checks that would lead to a prompt, so the sequence is
    // really on hold and not merely slow.
    for (int i = 0; i < 6; ++i)
        service->checker()->checkNow();
    QVERIFY(!service->recheckTimer()->isActive());
    QCOMPARE(service->retryCount(), 0);
    QCOMPARE(boxes.boxes().size(), 0);

    // After its end the next report goes on with the sequence.
    m_processes.setupRunning = false;
    // This service did not launch the setup and so does not watch for its end; nothing moves until
    // the checker reports again.
    QVERIFY(!service->recheckTimer()->isActive());
    service->checker()->checkNow();
    QVERIFY(service->recheckTimer()->isActive());
    QCOMPARE(service->recheckTimer()->interval(), 5000);
    QCOMPARE(service->retryCount(), 1);
}

void TestRndisDeviceService::showMainStartsTheCheckerOnce()
{
    Bench bench;
    plugGadget(bench, {QStringLiteral("-rndis")});
    auto service = makeService();
    QSignalSpy reports(service->checker(), &UsbConnectionChecker::devicePresenceUpdated);
    // The bridge holds on to a service that it does not own, so it is created after the service
    // and goes first.
    auto bridge = std::make_unique<RndisLegacyEventBridge>(service.get());
    // The key joins the bridge's address and its type hash with an underscore, so two bridges
    // alive at the same time have different keys.
    QCOMPARE(bridge->listenerKey(), QStringLiteral("%1_%2")
                                        .arg(reinterpret_cast<quintptr>(bridge.get()))
                                        .arg(quint64(typeid(RndisLegacyEventBridge).hash_code())));
    // Building the service and the bridge must not start the checker; the pause would let a stray
    // start show up.
    QTest::qWait(20);
    QVERIFY(!service->isStarted());
    QCOMPARE(reports.size(), 0);

    EventManager::instance().postEvent(QStringLiteral("EVENT_SHOW_MAIN"));
    // Posted twice on purpose: the second event must find the service started and cause no second
    // report.
    EventManager::instance().postEvent(QStringLiteral("EVENT_SHOW_MAIN"));
    QTRY_VERIFY(service->isStarted());
    QTest::qWait(50);
    QVERIFY(service->checker()->isRunning());
    QCOMPARE(reports.size(), 1);
    QCOMPARE(service->retryCount(), 1);

    // Once the bridge is gone the event reaches nothing.
    bridge.reset();
    auto other = makeService();
    auto otherBridge = std::make_unique<RndisLegacyEventBridge>(other.get());
    // This bridge is gone before the event is posted, so a listener left behind would show as a
    // started service.
    otherBridge.reset();
    EventManager::instance().postEvent(QStringLiteral("EVENT_SHOW_MAIN"));
    QTest::qWait(50);
    QVERIFY(!other->isStarted());
}

// The testbed needs the umockdev preload library: come back under it.
int main(int argc, char** argv)
{
    // The variable marks the second run. Without it the program would start itself under the
    // wrapper again and again.
    if (qEnvironmentVariableIsEmpty("TESSARA_UMOCKDEV_WRAPPED")) {
        qputenv("TESSARA_UMOCKDEV_WRAPPED", "1");
        // The wrapper's name comes first as its own argv[0], followed by this program's full
        // command line, so test arguments survive the restart. execvp needs the null entry at the
        // end.
        QList<char*> args{const_cast<char*>("umockdev-wrapper")};
        for (int i = 0; i < argc; ++i)
            args.append(argv[i]);
        args.append(nullptr);
        execvp("umockdev-wrapper", args.data());
        // Reached only if execvp failed, for example because the wrapper is not installed; on
        // success the process has been replaced.
        perror("umockdev-wrapper");
        return 1;
    }
    // Done before the application object exists, so that nothing it sets up uses the ordinary
    // profile.
    tessara::test::isolateProfile();
    QApplication app(argc, argv);
    TestRndisDeviceService tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_rndis_device_service.moc"
