// The network helper client: exit-code sentences, argument quoting, the
// listing and the apply run over a stand-in helper, and the elevated
// launcher's outcomes and time limit.

#include "FakeHelper.h"

#include "modules/network/NetworkIpConfigService.h"
#include "platform/ElevatedLauncher.h"

#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
// Starts nothing: it returns the prepared result and counts the calls, so outcomes such as a
// cancelled prompt can be tested without one.
class ScriptedLauncher : public platform::ElevatedLauncher
{
public:
    Result next;
    int runs = 0;
    Result runAndWait(const QString&, const QStringList&, const QString&) override
    {
        ++runs;
        return next;
    }
};

// The answer to the launcher's question whether it already has administrator rights. With root()
// it starts the program directly, with notRoot() it goes through pkexec, whichever account runs
// the tests.
bool root()
{
    return true;
}

bool notRoot()
{
    return false;
}

// A stand-in for pkexec (path()), with a desktop session named, for the
// life of the object; it leaves a mark and its arguments when it runs. It
// is also first on PATH, where no launcher may take it from.
class StandInPkexec
{
public:
    // The body must begin with a "#!" line that ends in a line break, because the recording
    // commands go in right after it. PATH and DISPLAY are saved before anything can fail, so the
    // destructor can restore them in any case. After a failure isValid() stays false, which a test
    // has to check first.
    explicit StandInPkexec(const QByteArray& body)
        : m_path(qgetenv("PATH"))
        , m_display(qgetenv("DISPLAY"))
    {
        if (!m_bin.isValid())
            return;
        QFile script(path());
        if (!script.open(QIODevice::WriteOnly))
            return;
        QByteArray text = body;
        // The commands must come before the body's own lines: "exec" replaces the shell, and
        // nothing after it would run. Thus a body of "#!", "exec" becomes "#!", "touch", "printf",
        // "exec".
        text.insert(text.indexOf('\n') + 1, "touch \"" + QFile::encodeName(markPath()) + "\"\nprintf '%s\\n' \"$@\" > \"" +
                                               QFile::encodeName(argumentsPath()) + "\"\n");
        script.write(text);
        // Closing writes out the buffered text before the script can be started.
        script.close();
        m_valid = script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", QFile::encodeName(m_bin.path()) + ':' + m_path);
        // A machine without a desktop still needs a display name for these tests; a real one is
        // kept.
        qputenv("DISPLAY", m_display.isEmpty() ? QByteArray(":99") : m_display);
    }
    // An empty value is taken as "was not set", since qgetenv() returns an empty array in both
    // cases.
    ~StandInPkexec()
    {
        qputenv("PATH", m_path);
        if (m_display.isEmpty())
            qunsetenv("DISPLAY");
        else
            qputenv("DISPLAY", m_display);
    }
    bool isValid() const { return m_valid; }
    bool wasUsed() const { return QFile::exists(markPath()); }
    QString path() const { return m_bin.filePath(QStringLiteral("pkexec")); }
    // The command it was given, one argument a line.
    QStringList arguments() const
    {
        QFile file(argumentsPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Empty parts are dropped, which removes the one after the last line break but would also
        // lose an empty argument. An argument with a line break would come back as two, so tests
        // use neither here.
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString markPath() const { return m_bin.filePath(QStringLiteral("used")); }
    QString argumentsPath() const { return m_bin.filePath(QStringLiteral("arguments")); }

    // Owns the script and its traces and deletes the folder at the end; they must be read while
    // the object exists.
    QTemporaryDir m_bin;
    QByteArray m_path;
    QByteArray m_display;
    bool m_valid = false;
};

// A valid request for tests to change in one point. The alias is padded to show that it is
// trimmed, and the gateway and DNS are left empty.
IpConfigurationRequest staticRequest()
{
    IpConfigurationRequest r;
    r.adapterId = QStringLiteral("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
    r.alias = QStringLiteral(" Wired connection 1 ");
    r.isStatic = 1;
    r.ip = QStringLiteral("192.168.1.50");
    r.mask = QStringLiteral("255.255.255.0");
    return r;
}
}  // namespace

// Works at three depths. Most tests call the service with FakeHelper's script as the helper and
// look at its arguments or the message. One replaces the launcher with ScriptedLauncher, and the
// launcher tests call PkexecElevatedLauncher directly with small shell commands.
class TestNetworkIpService : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void describesExitCodes_data();
    void describesExitCodes();
    void quotesArguments_data();
    void quotesArguments();
    void listingRejectsWhatIsNotTheProtocol_data();
    void listingRejectsWhatIsNotTheProtocol();
    void listingReadsAdapters();
    void listingWithoutHelperIsEmpty();
    void automaticApplySendsNoAddressOptions();
    void staticApplySendsAllFourAddressOptions();
    void applyReadsTheWholeExitCode_data();
    void applyReadsTheWholeExitCode();
    void applyWithoutAdapterIdNeverStartsTheHelper();
    void applyValidatesStaticValuesFirst();
    void launcherOutcomesBecomeMessages_data();
    void launcherOutcomesBecomeMessages();
    void launcherEndsAProgramAtTheLimit_data();
    void launcherEndsAProgramAtTheLimit();
    void launcherCapturesStandardOutput();
    void launcherCountsFromTheHelpersStart();
    void launcherReportsACrashedHelper();
    void launcherTakesNoPkexecFromThePath();
    void launcherPassesTheDisplayOnlyWhenAsked_data();
    void launcherPassesTheDisplayOnlyWhenAsked();
    void basicAdaptersNeedNoHelper();
};

void TestNetworkIpService::cleanup()
{
    // A test's launcher is a local variable that is gone by now, so the pointer to it must be
    // dropped before the next test, also when the test failed.
    platform::ElevatedLauncher::setInstance(nullptr);
    FakeHelper::remove();
}

// The rows show how a code is put together: the first byte is the step that failed, the second
// tells about the restoring, and the lower half is the detail. 0x07000490 is step 7, nothing to
// restore, detail 0x0490 = 1168. In 0x08010046 the 01 adds the sentence about the restored
// configuration and 0x46 = 70 the one about the address.
void TestNetworkIpService::describesExitCodes_data()
{
    QTest::addColumn<quint32>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("invalid") << 0x01000001u << "The IP settings request is invalid. Error code: 1.";
    // A bare 1 has no step in its first byte, so it gets the general sentence with the number.
    QTest::newRow("parser") << 1u << "The network helper failed unexpectedly. Error code: 1.";
    QTest::newRow("excluded") << 0x06000006u << "Virtual, VPN, device, and tunnel adapters cannot be configured here.";
    QTest::newRow("read 1168") << 0x07000490u
                               << "Failed to read the current network configuration. No changes were made. Error code: "
                                  "1168.";
    QTest::newRow("static 70 restored")
        << 0x08010046u
        << "Failed to enable the static IP configuration. NetworkManager rejected the IP address. The previous network "
           "configuration was restored.";
    // A 02 in the second byte means that restoring failed too, which must never read like a
    // success.
    QTest::newRow("not usable, not restored")
        << 0x0C020004u
        << "The new IP address is not usable. It may already be used by another device. Restoring the previous network "
           "configuration also failed; please check the system network settings.";
    QTest::newRow("dns 3 restored")
        << 0x0A010003u << "The IP address was changed, but setting DNS failed. The previous network configuration was restored.";
    // A detail of zero says nothing, so no error number is added.
    QTest::newRow("terminated") << 0x0E000000u << "The network helper failed unexpectedly.";
    // An unknown step, 0x20, falls back to the general sentence, but the detail 0x47 and the
    // restore mark are still put into words.
    QTest::newRow("above 13 with pieces")
        << 0x20010047u
        << "The network helper failed unexpectedly. NetworkManager rejected the default gateway. The previous network "
           "configuration was restored.";
    // Detail 7 brings a sentence of its own in place of the general one for step 8. The second
    // byte is zero, so the text says that nothing was changed.
    QTest::newRow("in use") << 0x08000007u
                            << "The IP address is already assigned to another network adapter on this computer. No "
                               "changes were made.";
    QTest::newRow("not elevated") << 0x03000000u << "Administrator permission is required to change IP settings.";
    QTest::newRow("disconnected") << 0x06000002u << "The selected network adapter is disconnected or unavailable.";
}

void TestNetworkIpService::describesExitCodes()
{
    QFETCH(quint32, code);
    QFETCH(QString, message);
    QCOMPARE(NetworkIpConfigService::describeExitCode(code), message);
}

// The Windows rules for command lines: a backslash is special only in front of a quote. Those
// before a quote, the closing one included, are doubled, and others stay as they are.
void TestNetworkIpService::quotesArguments_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("plain") << "--apply" << "--apply";
    QTest::newRow("space") << "Wired connection 1" << "\"Wired connection 1\"";
    // Without the quotes an empty argument would vanish from the command line and the following
    // ones would move up.
    QTest::newRow("empty") << "" << "\"\"";
    // Undoubled, the last backslash would escape the closing quote and the argument would run on
    // into the next.
    QTest::newRow("trailing backslash") << "a b\\" << "\"a b\\\\\"";
    QTest::newRow("quote") << "say \"hi\"" << "\"say \\\"hi\\\"\"";
    // The one backslash becomes two and the quote gets its own, three in a row before the quote.
    // There is no space here: the quote alone calls for quoting.
    QTest::newRow("backslash before quote") << "a\\\"b" << "\"a\\\\\\\"b\"";
    QTest::newRow("inner backslash") << "C:\\x y" << "\"C:\\x y\"";
    QTest::newRow("line break") << "a\nb" << "a\nb";
}

void TestNetworkIpService::quotesArguments()
{
    QFETCH(QString, argument);
    QFETCH(QString, quoted);
    QCOMPARE(NetworkIpConfigService::quoteWindowsArgument(argument), quoted);
}

void TestNetworkIpService::listingRejectsWhatIsNotTheProtocol_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("status");
    // A good entry, used in all rows but the array one, so that an empty result comes from the one
    // thing the row gets wrong.
    const QByteArray adapter = R"({"adapterId":"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}","alias":"Ethernet"})";
    QTest::newRow("version 2") << QByteArray(R"({"adapters":[)" + adapter + R"(],"protocolVersion":2})") << 0;
    QTest::newRow("text before") << QByteArray("hello " R"({"adapters":[)" + adapter + R"(],"protocolVersion":1})")
                                 << 0;
    QTest::newRow("no version") << QByteArray(R"({"adapters":[)" + adapter + "]}") << 0;
    QTest::newRow("array") << QByteArray("[]") << 0;
    // The output is in order here; the exit status alone makes it count for nothing.
    QTest::newRow("non-zero status") << QByteArray(R"({"adapters":[)" + adapter + R"(],"protocolVersion":1})") << 5;
}

void TestNetworkIpService::listingRejectsWhatIsNotTheProtocol()
{
    QFETCH(QByteArray, output);
    QFETCH(int, status);
    QVERIFY(FakeHelper::install(output, status));
    QVERIFY(NetworkIpConfigService::listAdapters().isEmpty());
    // Shows that the helper did run, so the empty list is a refusal of its output and not a
    // failure to start it.
    QCOMPARE(FakeHelper::arguments(), (QStringList{"--list", "--protocol-version", "1"}));
}

// Surrounding white space is accepted, and an unsuitable entry is skipped without spoiling the
// rest of the list.
void TestNetworkIpService::listingReadsAdapters()
{
    QVERIFY(FakeHelper::install(R"(  {"adapters":[
        {"adapterId":" {A} ","alias":" Ethernet ","description":"Intel","ip":" 10.0.0.5","subnetMask":"255.0.0.0",
         "gateway":"10.0.0.1","dns":"10.0.0.2","isDefaultRoute":true},
        {"adapterId":"{B}","alias":"","description":"no alias"},
        {"adapterId":"{C}","alias":"Office VPN","description":"tunnel"},
        7,
        {"adapterId":"{D}","alias":"Ethernet 2","dhcp":false}
        ],"protocolVersion":1}
)",
                                0));
    const QList<NetworkAdapterConfig> list = NetworkIpConfigService::listAdapters();
    // Two of six entries remain with {A} and {D}: {B} has no alias, {C} is a VPN tunnel, and 7 is
    // not an object. That makes five objects and one number in all.
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).adapterId, QStringLiteral("{A}"));
    QCOMPARE(list.at(0).alias, QStringLiteral("Ethernet"));
    QCOMPARE(list.at(0).ip, QStringLiteral(" 10.0.0.5"));  // addresses are taken as they stand
    QCOMPARE(list.at(0).gateway, QStringLiteral("10.0.0.1"));
    QCOMPARE(list.at(0).dns, QStringLiteral("10.0.0.2"));
    QCOMPARE(list.at(0).isStatic, 0);  // no "dhcp": automatic
    QVERIFY(list.at(0).isDefaultRoute);
    // This entry has no addresses at all, which is no reason to drop it. "dhcp" is given as false,
    // so it counts as static.
    QCOMPARE(list.at(1).adapterId, QStringLiteral("{D}"));
    QCOMPARE(list.at(1).isStatic, 1);
    QVERIFY(!list.at(1).isDefaultRoute);
}

// A missing helper and refused output both give an empty list; isHelperAvailable() is what tells
// them apart.
void TestNetworkIpService::listingWithoutHelperIsEmpty()
{
    FakeHelper::remove();
    QVERIFY(!NetworkIpConfigService::isHelperAvailable());
    QVERIFY(NetworkIpConfigService::listAdapters().isEmpty());
}

void TestNetworkIpService::automaticApplySendsNoAddressOptions()
{
    QVERIFY(FakeHelper::install("", 0));
    IpConfigurationRequest r = staticRequest();
    r.isStatic = 0;
    // Not an address, and still no error: in automatic mode the field is neither checked nor sent.
    r.ip = QStringLiteral("not checked");
    const NetworkIpApplyResult result = NetworkIpConfigService::applyConfiguration(r);
    QVERIFY(result.ok);
    QCOMPARE(result.message, QStringLiteral("IP settings applied and verified."));
    // The order is fixed, and the alias arrives without its padding. The mode is the ninth
    // argument and ends the list.
    QCOMPARE(FakeHelper::arguments(),
             (QStringList{"--apply", "--protocol-version", "1", "--adapter-id",
                          "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}", "--alias", "Wired connection 1", "--mode",
                          "automatic"}));
}

void TestNetworkIpService::staticApplySendsAllFourAddressOptions()
{
    QVERIFY(FakeHelper::install("", 0));
    IpConfigurationRequest r = staticRequest();
    r.dns = QStringLiteral(" 192.168.1.2 ");
    QVERIFY(NetworkIpConfigService::applyConfiguration(r).ok);
    // Skips the eight arguments up to "--mode". The gateway is empty, yet its option is sent with
    // an empty value, so the helper always gets all four in static mode.
    QCOMPARE(FakeHelper::arguments().mid(8),
             (QStringList{"static", "--ip", "192.168.1.50", "--mask", "255.255.255.0", "--gateway", "", "--dns",
                          "192.168.1.2"}));
}

// An exit status holds only eight bits, so the helper prints the whole code as a line. It is used
// if its first byte equals the status: 0x08010046 fits 8. With status 3 the same line is ignored
// and the code is 3; with no line, the status is the code as well.
void TestNetworkIpService::applyReadsTheWholeExitCode_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("line") << QByteArray("0x08010046\n") << 8 << 0x08010046
                          << NetworkIpConfigService::describeExitCode(0x08010046);
    QTest::newRow("parser, no line") << QByteArray() << 1 << 1
                                     << "The network helper failed unexpectedly. Error code: 1.";
    QTest::newRow("line of another category") << QByteArray("0x08010046\n") << 3 << 3
                                               << "The network helper failed unexpectedly.";
}

void TestNetworkIpService::applyReadsTheWholeExitCode()
{
    QFETCH(QByteArray, output);
    QFETCH(int, status);
    QFETCH(int, code);
    QFETCH(QString, message);
    QVERIFY(FakeHelper::install(output, status));
    // A value no row expects, so a code that was not written would show.
    int exitCode = -7;
    QString error;
    QVERIFY(!NetworkIpConfigService::runHelperElevated({"--apply"}, &exitCode, &error));
    QCOMPARE(exitCode, code);
    QCOMPARE(error, message);
    // The same script runs a second time, now through the public call, which must pass on the same
    // message.
    const NetworkIpApplyResult result = NetworkIpConfigService::applyConfiguration(staticRequest());
    QVERIFY(!result.ok);
    QCOMPARE(result.message, message);
}

void TestNetworkIpService::applyWithoutAdapterIdNeverStartsTheHelper()
{
    QVERIFY(FakeHelper::install("", 0));
    IpConfigurationRequest r = staticRequest();
    // An id of blanks counts as none. The quick list's entries have no id, so this is also the
    // guard against applying one of them.
    r.adapterId = QStringLiteral("  ");
    const NetworkIpApplyResult result = NetworkIpConfigService::applyConfiguration(r);
    QVERIFY(!result.ok);
    QCOMPARE(result.message,
             QStringLiteral("Network adapter details are unavailable. Reopen IP Settings and try again."));
    QVERIFY(!FakeHelper::ran());
}

void TestNetworkIpService::applyValidatesStaticValuesFirst()
{
    QVERIFY(FakeHelper::install("", 0));
    IpConfigurationRequest r = staticRequest();
    // The helper is in place at this point, so only the check of the address can have kept it from
    // running.
    r.ip.clear();
    const NetworkIpApplyResult result = NetworkIpConfigService::applyConfiguration(r);
    QVERIFY(!result.ok);
    QCOMPARE(result.message, QStringLiteral("Invalid IP address format."));
    QVERIFY(!FakeHelper::ran());
    // Now the request is valid and the helper is gone, so the second message has a single possible
    // cause.
    FakeHelper::remove();
    const NetworkIpApplyResult missing = NetworkIpConfigService::applyConfiguration(staticRequest());
    QCOMPARE(missing.message, QStringLiteral("TessaraNetworkHelper is missing. Please reinstall the complete client."));
}

// The error number belongs to the "failed" message alone: the crashed row sets one too, and its
// message does not show it.
void TestNetworkIpService::launcherOutcomesBecomeMessages_data()
{
    using O = platform::ElevatedLauncher::Outcome;
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("errorNumber");
    QTest::addColumn<QString>("message");
    QTest::newRow("cancelled (pkexec 126)") << int(O::Cancelled) << 0
                                            << "Administrator permission was canceled. No changes were made.";
    QTest::newRow("failed") << int(O::Failed) << 2 << "Failed to start the network helper. System error: 2.";
    QTest::newRow("timed out") << int(O::TimedOut) << 0
                               << "Applying IP settings timed out; the settings may still change. Please verify the "
                                  "adapter configuration in the system network settings before retrying.";
    QTest::newRow("crashed") << int(O::Crashed) << 1 << "The network helper failed unexpectedly.";
}

void TestNetworkIpService::launcherOutcomesBecomeMessages()
{
    QFETCH(int, outcome);
    QFETCH(int, errorNumber);
    QFETCH(QString, message);
    // The script is there to be found but is not run, since the launcher below answers for it.
    QVERIFY(FakeHelper::install("", 0));
    ScriptedLauncher launcher;
    launcher.next.outcome = platform::ElevatedLauncher::Outcome(outcome);
    launcher.next.errorNumber = errorNumber;
    platform::ElevatedLauncher::setInstance(&launcher);
    // No outcome here is a finished run, so there is no exit code to report and the caller's value
    // must stay.
    int exitCode = 42;
    QString error;
    QVERIFY(!NetworkIpConfigService::runHelperElevated({"--apply"}, &exitCode, &error));
    QCOMPARE(error, message);
    QCOMPARE(exitCode, 42);  // untouched
    QCOMPARE(launcher.runs, 1);
}

// The limit has to hold on both ways of starting a program, directly and with pkexec in between.
void TestNetworkIpService::launcherEndsAProgramAtTheLimit_data()
{
    QTest::addColumn<bool>("throughPkexec");
    QTest::newRow("as administrator") << false;
    QTest::newRow("through pkexec") << true;
}

void TestNetworkIpService::launcherEndsAProgramAtTheLimit()
{
    QFETCH(bool, throughPkexec);
    std::unique_ptr<StandInPkexec> elevator;
    if (throughPkexec) {
        elevator = std::make_unique<StandInPkexec>("#!/bin/sh\nexec \"$@\"\n");
        QVERIFY(elevator->isValid());
    }
    // The administrator's row passes an empty pkexec path, because that way does not use it.
    platform::PkexecElevatedLauncher launcher(throughPkexec ? &notRoot : &root,
                                              elevator ? elevator->path() : QString());
    platform::ElevatedLauncher::RunOptions options;
    // The limit, the check at 1500 and the four seconds of sleep lie far apart, so a slow machine
    // does not blur whether the launcher waited for the program.
    options.timeoutMs = 200;
    QElapsedTimer timer;
    timer.start();
    // A helper that ignores the request to stop, as one running with
    // administrator rights cannot be stopped from here.
    const auto result = launcher.runAndWait(QStringLiteral("/bin/sh"),
                                            {QStringLiteral("-c"), QStringLiteral("trap '' TERM; exec /bin/sleep 4")},
                                            QString(), options);
    QCOMPARE(result.outcome, platform::ElevatedLauncher::Outcome::TimedOut);
    // The answer comes at the limit, without waiting for the program.
    QVERIFY2(timer.elapsed() < 1500, qPrintable(QString::number(timer.elapsed())));
    if (elevator)
        QVERIFY(elevator->wasUsed());
}

void TestNetworkIpService::launcherCountsFromTheHelpersStart()
{
    // A stand-in for pkexec that holds the start as a slow password entry
    // would, then runs the helper; the launcher runs as an ordinary account
    // would, whoever runs the test.
    StandInPkexec elevator("#!/bin/sh\nsleep 1\nexec \"$@\"\n");
    QVERIFY(elevator.isValid());

    platform::PkexecElevatedLauncher launcher(&notRoot, elevator.path());
    platform::ElevatedLauncher::RunOptions options;
    options.timeoutMs = 600;
    options.captureOutput = true;
    const auto result = launcher.runAndWait(
        QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 0.2; echo 0x00000000; exit 3")},
        QString(), options);
    // The second before the helper's start does not count: its own result
    // is reported.
    QCOMPARE(result.outcome, platform::ElevatedLauncher::Outcome::Finished);
    // The launcher hands over status and output as they are, although a zero code and status 3 do
    // not match; comparing them is the service's task.
    QCOMPARE(result.exitCode, 3);
    QCOMPARE(result.standardOutput, QByteArray("0x00000000\n"));
    QVERIFY(elevator.wasUsed());
}

void TestNetworkIpService::launcherReportsACrashedHelper()
{
    platform::PkexecElevatedLauncher launcher;
    platform::ElevatedLauncher::RunOptions options;
    // Far more time than the shell needs, so a timeout cannot get in ahead of the crash.
    options.timeoutMs = 5000;
    // The shell kills itself with a signal it cannot catch. Such an end has no exit code of its
    // own and must not be reported as finished.
    const auto result = launcher.runAndWait(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("kill -KILL $$")},
                                            QString(), options);
    QCOMPARE(result.outcome, platform::ElevatedLauncher::Outcome::Crashed);
}

// A program named pkexec on the user's PATH (~/bin comes first in a
// Debian profile) could show a prompt of its own and keep the
// administrator's password: only the system's pkexec elevates.
void TestNetworkIpService::launcherTakesNoPkexecFromThePath()
{
    // Its constructor puts its folder first on PATH, so a search by name would find this script
    // before the system's.
    StandInPkexec elevator("#!/bin/sh\nexec \"$@\"\n");
    QVERIFY(elevator.isValid());
    platform::PkexecElevatedLauncher launcher(&notRoot);
    launcher.runAndWait(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")}, QString(),
                        platform::ElevatedLauncher::RunOptions());
    QVERIFY(!elevator.wasUsed());
}

void TestNetworkIpService::launcherPassesTheDisplayOnlyWhenAsked_data()
{
    QTest::addColumn<bool>("withDisplay");
    QTest::newRow("a program without a window") << false;
    QTest::newRow("a program with a window") << true;
}

// pkexec clears the environment; the desktop's display and its X
// authority go only to a program that shows a window.
void TestNetworkIpService::launcherPassesTheDisplayOnlyWhenAsked()
{
    QFETCH(bool, withDisplay);
    StandInPkexec elevator("#!/bin/sh\nexec \"$@\"\n");
    QVERIFY(elevator.isValid());
    const QByteArray authority = qgetenv("XAUTHORITY");
    // The file need not exist: the name is only passed on as text and looked for in the arguments.
    qputenv("XAUTHORITY", "/home/clinic/.Xauthority");
    // Restores the variable on each way out, including the early return below; empty is taken as
    // not set.
    const auto restore = qScopeGuard([authority] {
        if (authority.isEmpty())
            qunsetenv("XAUTHORITY");
        else
            qputenv("XAUTHORITY", authority);
    });
    platform::PkexecElevatedLauncher launcher(&notRoot, elevator.path());
    platform::ElevatedLauncher::RunOptions options;
    options.withDisplay = withDisplay;
    const auto result = launcher.runAndWait(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 4")},
                                            QString(), options);
    QCOMPARE(result.outcome, platform::ElevatedLauncher::Outcome::Finished);
    QCOMPARE(result.exitCode, 4);
    const QStringList given = elevator.arguments();
    const QStringList program{QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("exit 4")};
    if (!withDisplay) {
        // Exact equality: nothing may be put in front of the program, not even an env without
        // variables.
        QCOMPARE(given, program);
        return;
    }
    // Since pkexec clears the environment, the variables travel on the command line: /usr/bin/env,
    // then the settings such as DISPLAY=:99, then the program.
    QCOMPARE(given.first(), QStringLiteral("/usr/bin/env"));
    QVERIFY2(given.contains(QStringLiteral("DISPLAY=") + qEnvironmentVariable("DISPLAY")), qPrintable(given.join(' ')));
    QVERIFY2(given.contains(QStringLiteral("XAUTHORITY=/home/clinic/.Xauthority")), qPrintable(given.join(' ')));
    // The last three arguments must be the program unchanged, however many settings precede it.
    QCOMPARE(given.mid(given.size() - program.size()), program);
}

// The output comes back byte for byte, with its line break, next to the exit code. The command
// follows the helper's own pattern: status 5 and a line whose first byte is 05.
void TestNetworkIpService::launcherCapturesStandardOutput()
{
    platform::PkexecElevatedLauncher launcher;
    platform::ElevatedLauncher::RunOptions options;
    options.captureOutput = true;
    const auto result = launcher.runAndWait(QStringLiteral("/bin/sh"),
                                            {QStringLiteral("-c"), QStringLiteral("echo 0x05000001; exit 5")},
                                            QString(), options);
    QCOMPARE(result.outcome, platform::ElevatedLauncher::Outcome::Finished);
    QCOMPARE(result.exitCode, 5);
    QCOMPARE(result.standardOutput, QByteArray("0x05000001\n"));
}

// The entries are those of the machine running the test, so their number is not checked and may be
// zero; the loop checks what must hold for whichever are found.
void TestNetworkIpService::basicAdaptersNeedNoHelper()
{
    FakeHelper::remove();
    const QList<NetworkAdapterConfig> list = NetworkIpConfigService::listBasicAdapters();
    for (const NetworkAdapterConfig& a : list) {
        // Without the helper there is no id, and that is what keeps these entries from being
        // applied.
        QVERIFY(a.adapterId.isEmpty());
        // The loopback interface must be left out, which is checked by name and by address.
        QVERIFY(a.description != QLatin1String("lo"));
        QVERIFY(!a.ip.startsWith(QLatin1String("127.")));
        QCOMPARE(a.isStatic, 0);
    }
}

TESSARA_TEST_MAIN(TestNetworkIpService)
#include "test_network_ip_service.moc"
