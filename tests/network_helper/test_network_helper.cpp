// TessaraNetworkHelper as a program: its command line and exit codes, its
// listing and its apply sequence over the NetworkManager mock on a private
// system bus. The helper runs as root (the tests' user) or, for the
// unelevated cases, as another user through setpriv.

#include "NetworkManagerMock.h"

#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

namespace {
// The same identifier in two spellings: the profile's bare lower-case form on the bus, and the
// braced upper-case form the listing prints. The tests pass both to --adapter-id, so both must
// keep naming the same profile.
const QString kEthernetUuid = QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
const QString kEthernetId = QStringLiteral("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
const QString kOtherUuid = QStringLiteral("11111111-2222-3333-4444-555555555555");
const QString kVirtualUuid = QStringLiteral("22222222-3333-4444-5555-666666666666");

// Result of one helper process. A status of -1 means that it did not start, did not end in time or
// crashed.
struct Run
{
    int status = -1;
    QByteArray out;
    QByteArray err;
    // The whole code: the line on standard output, else the status.
    quint32 code() const
    {
        // Only a line of exactly eight upper-case digits counts: "0x0801005B" gives 0x0801005B. A
        // JSON listing or empty output does not match, so the exit status is used; a silent
        // success thus gives 0, and a status of -1 gives 0xFFFFFFFF, which equals no expected
        // code.
        static const QRegularExpression line(QStringLiteral("^0x([0-9A-F]{8})$"));
        const QRegularExpressionMatch m = line.match(QString::fromLatin1(out.trimmed()));
        return m.hasMatch() ? m.captured(1).toUInt(nullptr, 16) : quint32(status);
    }
};

// Runs the helper to its end and collects its output. The child inherits this process's
// environment and with it the address of the private bus; a busAddress given here replaces that
// address for this one child only.
Run runHelper(const QStringList& arguments, bool asOtherUser = false,
              const QByteArray& busAddress = QByteArray())
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!busAddress.isEmpty())
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QString::fromLatin1(busAddress));
    env.insert(QStringLiteral("TESSARA_NETWORK_HELPER_INTERVAL_MS"), QStringLiteral("20"));
    process.setProcessEnvironment(env);
    const QString helper = QStringLiteral(TESSARA_NETWORK_HELPER_PATH);
    // setpriv changes the ids and then executes the helper in its own place, so the exit status
    // and output are the helper's. Dropping the groups keeps the child from holding on to root's
    // supplementary groups. Changing ids like this needs the tests themselves to run as root.
    if (asOtherUser)
        process.start(QStringLiteral("setpriv"),
                      QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                  QStringLiteral("--clear-groups"), helper}
                          + arguments);
    else
        process.start(helper, arguments);
    Run run;
    // A helper that hangs is killed after 60 seconds and then waited for, so that no child is left
    // running into the next test. The Run returned then still has its status of -1.
    if (!process.waitForStarted(5000) || !process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(3000);
        return run;
    }
    // After a crash exitCode() means nothing, so it is replaced by -1.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// Command line for a static apply as the tests need it. An empty dns is still passed, as an empty
// argument after --dns, so the option is present in every such call.
QStringList applyStatic(const QString& adapterId, const QString& ip, const QString& mask = QStringLiteral("255.255.255.0"),
                        const QString& gateway = QStringLiteral("192.168.1.1"), const QString& dns = QString())
{
    return {"--apply", "--protocol-version", "1", "--adapter-id", adapterId, "--alias", "Wired connection 1",
            "--mode", "static", "--ip", ip, "--mask", mask, "--gateway", gateway, "--dns", dns};
}

NetworkManagerMock::Adapter ethernet(const QString& method = QStringLiteral("auto"))
{
    NetworkManagerMock::Adapter a;
    a.name = QStringLiteral("eth0");
    a.iface = QStringLiteral("eth0");
    a.product = QStringLiteral("Intel Ethernet Connection I219-LM");
    a.uuid = kEthernetUuid;
    a.connectionId = QStringLiteral("Wired connection 1");
    a.method = method;
    a.addresses = {QStringLiteral("192.168.1.77/24")};
    a.gateway = QStringLiteral("192.168.1.1");
    a.dns = {QStringLiteral("192.168.1.1")};
    a.isDefault = true;
    return a;
}
}  // namespace

// Drives the real helper program against one mock object. The bus is started once, while the mock
// is restarted before each test and each data row, so adapters, refusals and update counts never
// carry over. A test therefore adds its adapters itself, then runs the helper, then reads the
// stored profile or a new listing.
class TestNetworkHelper : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void commandLineCodes_data();
    void commandLineCodes();
    void unknownOptionIsTheParsersError();
    void applyNeedsRoot_data();
    void applyNeedsRoot();
    void elevatedModeIsCheckedAndTrimmed();
    void withoutNetworkManagerBothModesEndInCategory5_data();
    void withoutNetworkManagerBothModesEndInCategory5();
    void withoutSystemBusCategory4();

    void listsConfigurableAdapters();
    void listingWithoutAdaptersIsTheEmptyDocument();

    void appliesAStaticAddress();
    void appliesAutomatic();
    void addressOnAnotherAdapterChangesNothing();
    void disconnectedAdapterIsRefused();
    void sharedProfileActsOnTheDeviceWhereItIsActive();
    void refusedAddressOnDhcpAdapterRestoresDhcp();
    void refusedGatewayRestoresTheStaticProfile();
    void addressNeverActiveIsRolledBack();
    void deniedAccessIsReported();

private:
    NetworkManagerMock m_mock;
};

void TestNetworkHelper::initTestCase()
{
    // Has to come before the first use of QDBusConnection::systemBus(), as Qt keeps that
    // connection for the whole process. If this fails, Qt Test runs none of the test functions.
    const QString error = m_mock.startBus();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestNetworkHelper::init()
{
    // Also brings the mock back after a test that stopped it.
    const QString error = m_mock.startMock();
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void TestNetworkHelper::cleanupTestCase()
{
    m_mock.stopMock();
}

void TestNetworkHelper::commandLineCodes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<quint32>("code");
    QTest::addColumn<int>("status");
    // The top byte of a code is the category and equals the exit status; the lower part holds the
    // detail. For category 2 the detail is the version that was asked for, or 0 when there is no
    // usable one.
    QTest::newRow("no arguments") << QStringList() << 0x02000000u << 2;
    QTest::newRow("version 2") << QStringList{"--list", "--protocol-version", "2"} << 0x02000002u << 2;
    // Only the low 16 bits of the version are reported: 70000 is 0x11170, which leaves 0x1170.
    QTest::newRow("version 70000") << QStringList{"--list", "--protocol-version=70000"} << 0x02001170u << 2;
    QTest::newRow("version word") << QStringList{"--list", "--protocol-version", "one"} << 0x02000000u << 2;
    QTest::newRow("version 0") << QStringList{"--list", "--protocol-version", "0"} << 0x02000000u << 2;
    // A negative version is reported as 0, not as the low bits of -3, which would be 0xFFFD.
    QTest::newRow("version negative") << QStringList{"--list", "--protocol-version", "-3"} << 0x02000000u << 2;
    // The version is accepted here, so the fault lies in the modes: none in this row, two in the
    // next. Both give the same code.
    QTest::newRow("version 1 alone") << QStringList{"--protocol-version", "1"} << 0x01000001u << 1;
    QTest::newRow("both modes") << QStringList{"--list", "--apply", "--protocol-version", "1"} << 0x01000001u << 1;
}

void TestNetworkHelper::commandLineCodes()
{
    QFETCH(QStringList, arguments);
    QFETCH(quint32, code);
    QFETCH(int, status);
    const Run run = runHelper(arguments);
    QCOMPARE(run.status, status);
    // Builds the exact line: 0x02001170 is "2001170" in hex, padded to "02001170". The prefix is
    // added after toUpper() so that its x stays small. Comparing the whole output also shows that
    // nothing else was printed.
    QCOMPARE(run.out, QByteArray::number(code, 16).toUpper().rightJustified(8, '0').prepend("0x").append('\n'));
}

void TestNetworkHelper::unknownOptionIsTheParsersError()
{
    const Run run = runHelper({"--list", "--protocol-version", "1", "--frobnicate"});
    QCOMPARE(run.status, 1);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains("frobnicate"), run.err.constData());
    // With no code line on standard output, code() falls back to the exit status. That gives plain
    // 1, unlike the 0x01000001 of the helper's own argument check, which exits with 1 too.
    QCOMPARE(run.code(), 1u);
}

void TestNetworkHelper::applyNeedsRoot_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The mode "dhcp" is refused for root with 0x01000001, as the next test shows. Category 3 for
    // the same arguments proves that the elevation check comes before the check of the mode.
    QTest::newRow("dhcp mode") << QStringList{"--apply", "--protocol-version", "1", "--adapter-id", kEthernetUuid,
                                              "--alias", "Wired connection 1", "--mode", "dhcp"};
    QTest::newRow("invalid address") << applyStatic(kEthernetUuid, "192.168.1.010");
}

void TestNetworkHelper::applyNeedsRoot()
{
    QFETCH(QStringList, arguments);
    QCOMPARE(m_mock.addAdapter(ethernet()), QString());
    const Run run = runHelper(arguments, true);
    QCOMPARE(run.code(), 0x03000000u);
    QCOMPARE(run.status, 3);
    // Shows that the profile was not written. A failed call to the mock would give -1, so 0 is a
    // real count.
    QCOMPARE(m_mock.updateCount("eth0"), 0);
    // Listing needs no elevation.
    const Run list = runHelper({"--list", "--protocol-version", "1"}, true);
    QCOMPARE(list.status, 0);
    QVERIFY(list.out.contains("Wired connection 1"));
}

void TestNetworkHelper::elevatedModeIsCheckedAndTrimmed()
{
    QCOMPARE(m_mock.addAdapter(ethernet()), QString());
    // "dhcp" is not a mode word; the word for DHCP is "automatic".
    const Run dhcp = runHelper({"--apply", "--protocol-version", "1", "--adapter-id", kEthernetUuid, "--alias",
                                "Wired connection 1", "--mode", "dhcp"});
    QCOMPARE(dhcp.code(), 0x01000001u);
    QStringList arguments = applyStatic(kEthernetUuid, "192.168.1.50");
    // Replaces the element that is exactly "static", the value of --mode. The blanks and the
    // capital letter must both be accepted.
    arguments[arguments.indexOf("static")] = QStringLiteral(" Static ");
    const Run run = runHelper(arguments);
    QCOMPARE(run.code(), 0u);
    QCOMPARE(run.status, 0);
    // A successful apply prints nothing, not even a code of zero.
    QVERIFY(run.out.isEmpty());
    QCOMPARE(m_mock.profile("eth0").method, QStringLiteral("manual"));
}

void TestNetworkHelper::withoutNetworkManagerBothModesEndInCategory5_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("list") << QStringList{"--list", "--protocol-version", "1"};
    QTest::newRow("apply") << applyStatic(kEthernetUuid, "192.168.1.50");
}

void TestNetworkHelper::withoutNetworkManagerBothModesEndInCategory5()
{
    QFETCH(QStringList, arguments);
    // Only the service goes away; the bus stays up. That separates this case from category 4,
    // where the bus itself cannot be reached.
    m_mock.stopMock();
    const Run run = runHelper(arguments);
    QCOMPARE(run.status, 5);
    // Only the category is compared, as the detail below the top byte is not fixed here.
    QCOMPARE(run.code() >> 24, 5u);
    // Before the elevation check too.
    const Run unelevated = runHelper(arguments, true);
    // For the apply row, an elevation check made first would give category 3 instead of 5.
    QCOMPARE(unelevated.code() >> 24, 5u);
}

void TestNetworkHelper::withoutSystemBusCategory4()
{
    // Only the child gets this address; the tests' own connection to the private bus is not
    // touched.
    const Run run = runHelper({"--list", "--protocol-version", "1"}, false, "unix:path=/nonexistent/bus");
    QCOMPARE(run.status, 4);
    QCOMPARE(run.code() >> 24, 4u);
}

void TestNetworkHelper::listsConfigurableAdapters()
{
    NetworkManagerMock::Adapter a = ethernet();
    // The link-local address stands first on purpose: the listing has to pass over it and show
    // 192.168.1.5.
    a.addresses = {QStringLiteral("169.254.10.20/16"), QStringLiteral("192.168.1.5/24")};
    QCOMPARE(m_mock.addAdapter(a), QString());
    NetworkManagerMock::Adapter v;
    // This adapter keeps the default state of 100, so its absence from the listing is not due to a
    // missing connection.
    v.name = QStringLiteral("veth1");
    v.iface = QStringLiteral("veth1");
    v.product = QStringLiteral("Hyper-V Virtual Ethernet Adapter");
    v.uuid = kVirtualUuid;
    v.connectionId = QStringLiteral("Ethernet 3");
    v.addresses = {QStringLiteral("172.20.0.1/20")};
    QCOMPARE(m_mock.addAdapter(v), QString());
    NetworkManagerMock::Adapter down = ethernet(QStringLiteral("manual"));
    down.name = QStringLiteral("eth1");
    down.iface = QStringLiteral("eth1");
    down.uuid = kOtherUuid;
    down.connectionId = QStringLiteral("Wired connection 2");
    // Disconnected, and so left out of the listing although its profile is a complete static one.
    down.state = 30;
    QCOMPARE(m_mock.addAdapter(down), QString());

    const Run run = runHelper({"--list", "--protocol-version", "1"});
    QCOMPARE(run.status, 0);
    // The JSON document ends without a line break, unlike the lines that carry a code.
    QVERIFY(!run.out.endsWith('\n'));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(run.out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(doc.object().value("protocolVersion").toInt(), 1);
    const QJsonArray adapters = doc.object().value("adapters").toArray();
    // Checked before first() is used, which must not be called on an empty array.
    QCOMPARE(adapters.size(), 1);
    const QJsonObject e = adapters.first().toObject();
    QCOMPARE(e.value("adapterId").toString(), kEthernetId);
    QCOMPARE(e.value("alias").toString(), QStringLiteral("Wired connection 1"));
    QCOMPARE(e.value("description").toString(), QStringLiteral("Intel Ethernet Connection I219-LM"));
    QCOMPARE(e.value("ip").toString(), QStringLiteral("192.168.1.5"));
    // The bus holds a prefix length while the listing shows a mask: /24 becomes 255.255.255.0.
    QCOMPARE(e.value("subnetMask").toString(), QStringLiteral("255.255.255.0"));
    QCOMPARE(e.value("gateway").toString(), QStringLiteral("192.168.1.1"));
    QCOMPARE(e.value("dns").toString(), QStringLiteral("192.168.1.1"));
    // True because the profile's method is "auto"; the addresses set in the mock play no part in
    // it.
    QCOMPARE(e.value("dhcp").toBool(), true);
    QCOMPARE(e.value("isDefaultRoute").toBool(), true);
}

void TestNetworkHelper::listingWithoutAdaptersIsTheEmptyDocument()
{
    const Run run = runHelper({"--list", "--protocol-version", "1"});
    QCOMPARE(run.status, 0);
    // Having no adapter is a success with an empty list. The keys stand in alphabetical order
    // because QJsonObject sorts them, so the output can be compared byte for byte.
    QCOMPARE(run.out, QByteArray("{\"adapters\":[],\"protocolVersion\":1}"));
}

void TestNetworkHelper::appliesAStaticAddress()
{
    QCOMPARE(m_mock.addAdapter(ethernet()), QString());
    // The braced identifier in lower case is neither the stored form nor the listed one, and must
    // still find the profile.
    const Run run = runHelper(applyStatic(kEthernetId.toLower(), "192.168.1.50", "255.255.255.0", "192.168.1.1",
                                          "192.168.1.2"));
    QCOMPARE(run.code(), 0u);
    const NetworkManagerMock::Ipv4Profile p = m_mock.profile("eth0");
    QCOMPARE(p.method, QStringLiteral("manual"));
    QCOMPARE(p.addresses, QStringList{"192.168.1.50/24"});
    QCOMPARE(p.gateway, QStringLiteral("192.168.1.1"));
    // The profile holds DNS servers as numbers, so only their count is checked here. The address
    // itself is compared as text in the listing below.
    QCOMPARE(p.dns.size(), 1);
    const Run list = runHelper({"--list", "--protocol-version", "1"});
    const QJsonObject e = QJsonDocument::fromJson(list.out).object().value("adapters").toArray().first().toObject();
    QCOMPARE(e.value("ip").toString(), QStringLiteral("192.168.1.50"));
    QCOMPARE(e.value("dns").toString(), QStringLiteral("192.168.1.2"));
    QCOMPARE(e.value("dhcp").toBool(), false);
}

void TestNetworkHelper::appliesAutomatic()
{
    // Starts from a static profile with address, gateway and DNS, so the empty values expected
    // below must come from the helper clearing them.
    QCOMPARE(m_mock.addAdapter(ethernet(QStringLiteral("manual"))), QString());
    const Run run = runHelper({"--apply", "--protocol-version", "1", "--adapter-id", kEthernetId, "--alias",
                               "Wired connection 1", "--mode", "automatic"});
    QCOMPARE(run.code(), 0u);
    const NetworkManagerMock::Ipv4Profile p = m_mock.profile("eth0");
    // Compared first, because profile() returns empty fields when it cannot read the settings, and
    // the checks for emptiness would then pass for the wrong reason.
    QCOMPARE(p.method, QStringLiteral("auto"));
    QVERIFY(p.addresses.isEmpty());
    QVERIFY(p.gateway.isEmpty());
    QVERIFY(p.dns.isEmpty());
}

void TestNetworkHelper::addressOnAnotherAdapterChangesNothing()
{
    QCOMPARE(m_mock.addAdapter(ethernet()), QString());
    NetworkManagerMock::Adapter other = ethernet(QStringLiteral("manual"));
    other.name = QStringLiteral("eth1");
    other.iface = QStringLiteral("eth1");
    other.uuid = kOtherUuid;
    other.connectionId = QStringLiteral("Wired connection 2");
    other.addresses = {QStringLiteral("192.168.1.50/24")};
    QCOMPARE(m_mock.addAdapter(other), QString());
    const Run run = runHelper(applyStatic(kEthernetUuid, "192.168.1.50"));
    // The second byte is 00 here and 01 in the tests further down, where the apply had already
    // begun before it failed.
    QCOMPARE(run.code(), 0x08000007u);
    // The address in use on eth1 has to be found before the first write, so the count stays 0 and
    // there is nothing to restore.
    QCOMPARE(m_mock.updateCount("eth0"), 0);
    QCOMPARE(m_mock.profile("eth0").method, QStringLiteral("auto"));
}

void TestNetworkHelper::disconnectedAdapterIsRefused()
{
    NetworkManagerMock::Adapter a = ethernet();
    a.state = 30;
    QCOMPARE(m_mock.addAdapter(a), QString());
    // Category 6, again with 00 in the second byte: the refusal comes before any write to the
    // profile.
    QCOMPARE(runHelper(applyStatic(kEthernetUuid, "192.168.1.50")).code(), 0x06000002u);
    QCOMPARE(m_mock.updateCount("eth0"), 0);
}

void TestNetworkHelper::sharedProfileActsOnTheDeviceWhereItIsActive()
{
    // One profile tied to no interface, available on two wired devices: the
    // first on the bus is unplugged, on the second the profile is active.
    NetworkManagerMock::Adapter a = ethernet();
    a.state = 30;
    QCOMPARE(m_mock.addAdapter(a), QString());
    QCOMPARE(m_mock.addProfileDevice(QStringLiteral("eth1"), QStringLiteral("eth1"),
                                     QStringLiteral("Realtek RTL8111 Gigabit Ethernet"), QStringLiteral("eth0"), 100),
             QString());

    const Run listed = runHelper({"--list", "--protocol-version", "1"});
    const QJsonArray before = QJsonDocument::fromJson(listed.out).object().value("adapters").toArray();
    // One profile on two devices must give one entry, described by the device on which it is
    // active, not by the first one found.
    QCOMPARE(before.size(), 1);
    QCOMPARE(before.first().toObject().value("adapterId").toString(), kEthernetId);
    QCOMPARE(before.first().toObject().value("description").toString(),
             QStringLiteral("Realtek RTL8111 Gigabit Ethernet"));

    const Run run = runHelper(applyStatic(kEthernetId, "192.168.1.50"));
    QCOMPARE(run.code(), 0u);
    // The profile keeps the object name eth0 in the mock, although the device it acts on is eth1.
    QCOMPARE(m_mock.profile("eth0").addresses, QStringList{"192.168.1.50/24"});
    // Re-applied on the second device: its configuration carries the address.
    const Run after = runHelper({"--list", "--protocol-version", "1"});
    const QJsonObject e = QJsonDocument::fromJson(after.out).object().value("adapters").toArray().first().toObject();
    QCOMPARE(e.value("description").toString(), QStringLiteral("Realtek RTL8111 Gigabit Ethernet"));
    QCOMPARE(e.value("ip").toString(), QStringLiteral("192.168.1.50"));
}

void TestNetworkHelper::refusedAddressOnDhcpAdapterRestoresDhcp()
{
    QCOMPARE(m_mock.addAdapter(ethernet()), QString());
    QVERIFY(m_mock.setRefusal("eth0", "address").isEmpty());
    // Category 8 with 01 in the second byte: the address was refused during the apply, and the
    // profile must be back on DHCP afterwards.
    QCOMPARE(runHelper(applyStatic(kEthernetUuid, "192.168.1.50")).code(), 0x08010046u);
    QCOMPARE(m_mock.profile("eth0").method, QStringLiteral("auto"));
}

void TestNetworkHelper::refusedGatewayRestoresTheStaticProfile()
{
    QCOMPARE(m_mock.addAdapter(ethernet(QStringLiteral("manual"))), QString());
    QVERIFY(m_mock.setRefusal("eth0", "gateway").isEmpty());
    // The new gateway ends in 254 and the old one in 1, so the checks below can tell a restored
    // profile from one half changed. A refused gateway has its own category, 9.
    QCOMPARE(runHelper(applyStatic(kEthernetUuid, "192.168.1.50", "255.255.255.0", "192.168.1.254")).code(),
             0x09010047u);
    const NetworkManagerMock::Ipv4Profile p = m_mock.profile("eth0");
    QCOMPARE(p.addresses, QStringList{"192.168.1.77/24"});
    QCOMPARE(p.gateway, QStringLiteral("192.168.1.1"));
}

void TestNetworkHelper::addressNeverActiveIsRolledBack()
{
    QCOMPARE(m_mock.addAdapter(ethernet()), QString());
    // The device stops at state 70 after the settings are re-applied and never reaches 100. The
    // write itself succeeds, so the helper has to notice the missing activation and undo the
    // change.
    QVERIFY(m_mock.setReapplyState("eth0", 70).isEmpty());
    QCOMPARE(runHelper(applyStatic(kEthernetUuid, "192.168.1.50")).code(), 0x0C010004u);
    QCOMPARE(m_mock.profile("eth0").method, QStringLiteral("auto"));
}

void TestNetworkHelper::deniedAccessIsReported()
{
    QCOMPARE(m_mock.addAdapter(ethernet()), QString());
    QVERIFY(m_mock.setRefusal("eth0", "denied").isEmpty());
    // Not even the restore can write, so DHCP was never left and is seen.
    QCOMPARE(runHelper(applyStatic(kEthernetUuid, "192.168.1.50")).code(), 0x0801005Bu);
}

TESSARA_TEST_MAIN(TestNetworkHelper)
#include "test_network_helper.moc"
