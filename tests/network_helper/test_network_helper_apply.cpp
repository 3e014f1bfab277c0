// The helper's listing, checks and apply sequence over an in-memory backend
// that records every call and can refuse, half-apply or ignore changes.

#include "network_helper/AdapterListing.h"
#include "network_helper/ApplyIpConfiguration.h"
#include "network_helper/NetworkIpPolicy.h"

#include "support/TestMain.h"

#include <QMap>
#include <QTest>

namespace {
// Written in the braced upper-case form that normalizeAdapterId() returns, because MemoryBackend
// looks adapters up by the normalized id. A lower-case or unbraced constant would make each lookup
// miss.
const QString kId = QStringLiteral("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
const QString kOtherId = QStringLiteral("{11111111-2222-3333-4444-555555555555}");

// Keeps adapter states in a map and lets the tests steer failures through the public fields. The
// four changing operations go through change(), which logs, refuses or edits in one place, so a
// test can compare the order of calls as a list of strings. queryAdapterConfigurations() adds no
// entry to calls.
class MemoryBackend : public NetworkIpConfigurationBackend
{
public:
    // Keyed by normalized id, and the key must equal the state's own adapterId: lookup uses the
    // key, while change() finds its target through adapterId.
    QMap<QString, NetworkAdapterState> adapters;
    QStringList calls;
    QMap<QString, quint16> refusals;  // operation -> code
    bool failureLeavesDhcpOff = false;  // a refused change still turned DHCP off
    // Later operations still report success, so the code under test can notice the lost effect
    // only by reading the adapter again.
    bool frozenAfterFailure = false;   // after a refusal nothing takes effect
    bool newAddressesActive = true;
    // Set by the first refusal in change() and not cleared afterwards, so a test that depends on
    // it needs a fresh backend.
    bool failed = false;

    BackendStatus queryAdapterConfigurations(QList<NetworkAdapterState>* out) override
    {
        *out = adapters.values();
        return BackendStatus::success();
    }
    // Hands out a copy of the stored state, so a snapshot taken before a change keeps the old
    // values. An id that cannot be normalized fails with 1 and an unknown one with 1168, which is
    // 0x0490 in the combined result code.
    BackendStatus findAdapterBySettingId(const QString& id, NetworkAdapterState* state) override
    {
        calls << QStringLiteral("find");
        const QString normalized = normalizeAdapterId(id);
        if (normalized.isEmpty())
            return BackendStatus::failure(1);
        if (!adapters.contains(normalized))
            return BackendStatus::failure(1168);
        *state = adapters.value(normalized);
        return BackendStatus::success();
    }
    // Compares configured addresses, not active ones, and skips the adapter itself, so asking for
    // an address the adapter already holds is no conflict.
    BackendStatus isAddressUsedByOtherAdapter(const NetworkAdapterState& state, const QString& address,
                                              bool* inUse) override
    {
        calls << QStringLiteral("inUse");
        *inUse = false;
        for (const NetworkAdapterState& other : std::as_const(adapters)) {
            if (other.adapterId != state.adapterId && other.ips.contains(address))
                *inUse = true;
        }
        return BackendStatus::success();
    }
    // Logs the operation before deciding on it, so refused attempts also appear in calls. A
    // refusal skips the edit, apart from the optional loss of DHCP, and returns the code stored
    // for that operation.
    BackendStatus change(const QString& op, const NetworkAdapterState& state,
                         const std::function<void(NetworkAdapterState&)>& edit)
    {
        calls << op;
        // operator[] inserts a default state for an unknown id, so callers should pass a state
        // that came from a lookup.
        NetworkAdapterState& target = adapters[state.adapterId];
        if (refusals.contains(op)) {
            if (failureLeavesDhcpOff)
                target.dhcpEnabled = false;
            failed = true;
            return BackendStatus::failure(refusals.value(op));
        }
        if (!(frozenAfterFailure && failed))
            edit(target);
        return BackendStatus::success();
    }
    // Replaces addresses and masks but leaves gateways and DNS servers as they were. The lambda
    // can capture by reference because change() runs it before returning.
    BackendStatus enableStatic(const NetworkAdapterState& s, const QStringList& ips, const QStringList& masks) override
    {
        return change(QStringLiteral("enableStatic"), s, [&](NetworkAdapterState& t) {
            t.dhcpEnabled = false;
            t.ips = ips;
            t.subnets = masks;
            // With newAddressesActive off, the address is configured yet not active: the call
            // succeeds, but a later check for an active address finds none.
            t.activeIps = newAddressesActive ? ips : QStringList();
        });
    }
    BackendStatus setGateways(const NetworkAdapterState& s, const QStringList& gateways) override
    {
        return change(QStringLiteral("setGateways"), s, [&](NetworkAdapterState& t) { t.gateways = gateways; });
    }
    // The servers become part of the logged name. An empty list is logged as "setDns:" with
    // nothing after the colon, which is how the tests recognise a return to DNS from DHCP.
    BackendStatus setDnsServerSearchOrder(const NetworkAdapterState& s, const QStringList& servers) override
    {
        return change(QStringLiteral("setDns:") + servers.join(','), s,
                      [&](NetworkAdapterState& t) { t.dnsServers = servers; });
    }
    // Gives the same address and mask that dhcpAdapter() starts with, so a restored adapter
    // matches its snapshot in those fields. The address becomes active even when
    // newAddressesActive is off, which lets a restore succeed after a static address failed to
    // come up.
    BackendStatus enableDhcp(const NetworkAdapterState& s) override
    {
        return change(QStringLiteral("enableDhcp"), s, [&](NetworkAdapterState& t) {
            t.dhcpEnabled = true;
            t.ips = {QStringLiteral("192.168.1.77")};
            t.subnets = {QStringLiteral("255.255.255.0")};
            t.activeIps = t.ips;
        });
    }
};

// A usable starting point: connected, IP enabled and with a name that the exclusion filter lets
// through. Tests spoil one property at a time from here.
NetworkAdapterState dhcpAdapter()
{
    NetworkAdapterState s;
    s.adapterId = kId;
    s.alias = QStringLiteral("Ethernet");
    s.description = QStringLiteral("Intel Ethernet Connection");
    s.objectPath = QStringLiteral("/dev/1");
    s.ips = {QStringLiteral("192.168.1.77")};
    s.subnets = {QStringLiteral("255.255.255.0")};
    s.activeIps = s.ips;
    s.gateways = {QStringLiteral("192.168.1.1")};
    s.dnsServers = {QStringLiteral("192.168.1.1")};
    s.dhcpEnabled = true;
    s.connected = true;
    s.ipEnabled = true;
    return s;
}

// Its address, gateway and DNS server differ from those in staticRequest(), so old and new values
// cannot be confused when a restore is checked.
NetworkAdapterState staticAdapter()
{
    NetworkAdapterState s = dhcpAdapter();
    s.dhcpEnabled = false;
    s.ips = {QStringLiteral("10.0.0.5")};
    s.subnets = {QStringLiteral("255.255.255.0")};
    s.activeIps = s.ips;
    s.gateways = {QStringLiteral("10.0.0.1")};
    s.dnsServers = {QStringLiteral("10.0.0.1")};
    return s;
}

IpConfigurationRequest staticRequest(const QString& ip = QStringLiteral("192.168.1.50"),
                                     const QString& mask = QStringLiteral("255.255.255.0"))
{
    IpConfigurationRequest r;
    r.adapterId = kId;
    r.alias = QStringLiteral("Ethernet");
    r.isStatic = 1;
    r.ip = ip;
    r.mask = mask;
    r.gateway = QStringLiteral("192.168.1.1");
    r.dns = QStringLiteral("192.168.1.1");
    return r;
}

// Counts pauses instead of taking them, so the retry tests run without delay. Three attempts have
// two pauses between them, hence a count of 2 when a check uses up its attempts.
struct Waits
{
    int sleeps = 0;
    ApplyWaitOptions options()
    {
        ApplyWaitOptions o;
        o.attempts = 3;
        o.intervalMs = 500;
        // Captures this, so the Waits object has to outlive the options it hands out. The tests
        // keep it as a local variable for the whole call.
        o.sleep = [this](int) { ++sleeps; };
        return o;
    }
};
}  // namespace

// Qt Test runs each slot on its own and calls it once per row when a slot with the same name plus
// _data exists. The expected result codes pack three parts: the top byte tells the stage, the next
// byte is 01 after a confirmed restore, 02 after one that was not confirmed and 00 when none was
// tried, and the low 16 bits hold the reason.
class TestNetworkHelperApply : public QObject
{
    Q_OBJECT
private slots:
    void ipv4Literal_data();
    void ipv4Literal();
    void subnetMask_data();
    void subnetMask();
    void policyRulesInOrder_data();
    void policyRulesInOrder();
    void exclusionFilter_data();
    void exclusionFilter();
    void normalizesAdapterIds_data();
    void normalizesAdapterIds();
    void listingPrefersARoutableAddress();
    void listingLeavesOutExcludedAdapters();
    void emptyListingIsExact();
    void listingKeepsNonAsciiNamesAsUtf8();

    void invalidStaticValuesEndBeforeAnyRead_data();
    void invalidStaticValuesEndBeforeAnyRead();
    void addressOnAnotherAdapterChangesNothing();
    void unusableAdaptersAreRefused();
    void refusedAddressOnDhcpAdapterRestoresDhcp_data();
    void refusedAddressOnDhcpAdapterRestoresDhcp();
    void refusedGatewayRestoresTheStaticConfiguration_data();
    void refusedGatewayRestoresTheStaticConfiguration();
    void addressNeverActiveIsNotVerified_data();
    void addressNeverActiveIsNotVerified();
    void staticSnapshotWithoutAddressCannotBeRestored();
    void existingAddressAnswerIsNoChange();
    void automaticOnDhcpAdapterSucceedsAtOnce();
    void staticApplySucceedsAndIsVerified();
    void dhcpRestoreReturnsDnsToDhcp();
};

void TestNetworkHelperApply::ipv4Literal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "192.168.1.5" << true;
    QTest::newRow("blanks") << " 10.0.0.1 " << true;
    QTest::newRow("leading zero") << "192.168.1.010" << false;
    QTest::newRow("short") << "10.1" << false;
    QTest::newRow("trailing dot") << "10.0.0.1." << false;
    QTest::newRow("null") << "0.0.0.0" << false;
    QTest::newRow("ipv6") << "::1" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("word") << "router" << false;
}

void TestNetworkHelperApply::ipv4Literal()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(isIpv4Literal(text), valid);
}

void TestNetworkHelperApply::subnetMask_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("/24") << "255.255.255.0" << true;
    QTest::newRow("/32") << "255.255.255.255" << true;
    QTest::newRow("/1") << "128.0.0.0" << true;
    QTest::newRow("/31") << "255.255.255.254" << true;
    QTest::newRow("zero") << "0.0.0.0" << false;
    QTest::newRow("gap") << "255.255.0.255" << false;
    QTest::newRow("gap2") << "255.0.255.0" << false;
    QTest::newRow("not canonical") << "255.255.255.000" << false;
}

void TestNetworkHelperApply::subnetMask()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(isValidSubnetMask(text), valid);
}

// The first failing rule decides the message. The first row is wrong in all its fields and must
// still report the adapter, and the "ip" row has a bad mask too but must report the address.
void TestNetworkHelperApply::policyRulesInOrder_data()
{
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<QString>("dns");
    QTest::addColumn<QString>("message");
    QTest::newRow("no alias first") << " " << "x" << "x" << "x" << "x" << "Network adapter is required.";
    QTest::newRow("ip") << "Ethernet" << "" << "x" << "" << "" << "Invalid IP address format.";
    QTest::newRow("mask") << "Ethernet" << "10.0.0.2" << "255.255.0.255" << "" << "" << "Invalid subnet mask format.";
    QTest::newRow("gateway") << "Ethernet" << "10.0.0.2" << "255.0.0.0" << "10.0.0.01" << ""
                             << "Invalid gateway address format.";
    QTest::newRow("dns") << "Ethernet" << "10.0.0.2" << "255.0.0.0" << "" << "dns" << "Invalid DNS address format.";
    // An empty message means the request passed. Gateway and DNS are optional, and a gateway of
    // blanks counts as empty.
    QTest::newRow("empty gateway and dns pass") << "Ethernet" << "10.0.0.2" << "255.255.255.255" << " " << ""
                                                << "";
}

// No adapter id is set, yet the last row passes, so this check does not cover the id.
// applyIpConfiguration() refuses a blank id itself, as invalidStaticValuesEndBeforeAnyRead()
// shows.
void TestNetworkHelperApply::policyRulesInOrder()
{
    QFETCH(QString, alias);
    QFETCH(QString, ip);
    QFETCH(QString, mask);
    QFETCH(QString, gateway);
    QFETCH(QString, dns);
    QFETCH(QString, message);
    IpConfigurationRequest r;
    r.alias = alias;
    r.isStatic = 1;
    r.ip = ip;
    r.mask = mask;
    r.gateway = gateway;
    r.dns = dns;
    QCOMPARE(validateIpPolicy(r), message);
}

// A match in either the alias or the description is enough, and it may sit inside a word:
// "awslink" contains "wsl". The product name excludes an adapter only together with NDIS, so the
// last row stays listed.
void TestNetworkHelperApply::exclusionFilter_data()
{
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("excluded");
    QTest::newRow("hyper-v") << "Ethernet 3" << "Hyper-V Virtual Ethernet Adapter" << true;
    QTest::newRow("vpn inside a word") << "MyVPNLink" << "eth9" << true;
    QTest::newRow("wsl inside a word") << "Ethernet" << "awslink" << true;
    QTest::newRow("product and NDIS apart") << "Ethernet 5" << "TESSARA Remote NDIS based Device" << true;
    QTest::newRow("plain") << "Wired connection 1" << "Intel Ethernet Connection I219-LM" << false;
    QTest::newRow("product alone") << "Tessara LAN" << "eth0" << false;
}

void TestNetworkHelperApply::exclusionFilter()
{
    QFETCH(QString, alias);
    QFETCH(QString, description);
    QFETCH(bool, excluded);
    QCOMPARE(isExcludedAdapter(alias, description), excluded);
}

// Braces must come as a pair or not at all, and the result is braced and upper case. Refused ids,
// the all-zero one included, give an empty string. The last row starts with a well-formed id but
// has text after it, so the whole string must match.
void TestNetworkHelperApply::normalizesAdapterIds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normalized");
    QTest::newRow("braced upper") << kId << kId;
    QTest::newRow("bare lower") << " 0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0 " << kId;
    QTest::newRow("braced lower") << "{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}" << kId;
    QTest::newRow("one brace") << "{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0" << "";
    QTest::newRow("zero") << "{00000000-0000-0000-0000-000000000000}" << "";
    QTest::newRow("word") << "eth0" << "";
    QTest::newRow("injection") << "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0' OR '1'='1" << "";
}

void TestNetworkHelperApply::normalizesAdapterIds()
{
    QFETCH(QString, text);
    QFETCH(QString, normalized);
    QCOMPARE(normalizeAdapterId(text), normalized);
}

// Address and mask are chosen as a pair by position. The test moves from a choice of two
// addresses, to a single link-local one, to a short mask list, to no address at all.
void TestNetworkHelperApply::listingPrefersARoutableAddress()
{
    NetworkAdapterState s = dhcpAdapter();
    // 169.254.x.x is link-local, so the second address wins, and its mask has to come from the
    // second place as well.
    s.ips = {QStringLiteral("169.254.10.20"), QStringLiteral("192.168.1.5")};
    s.subnets = {QStringLiteral("255.255.0.0"), QStringLiteral("255.255.255.0")};
    QJsonObject o = adapterToJson(s);
    QCOMPARE(o.value("ip").toString(), QStringLiteral("192.168.1.5"));
    QCOMPARE(o.value("subnetMask").toString(), QStringLiteral("255.255.255.0"));

    // With nothing better to show, the link-local address is listed rather than an empty field.
    s.ips = {QStringLiteral("169.254.10.20")};
    s.subnets = {QStringLiteral("255.255.0.0")};
    o = adapterToJson(s);
    QCOMPARE(o.value("ip").toString(), QStringLiteral("169.254.10.20"));
    QCOMPARE(o.value("subnetMask").toString(), QStringLiteral("255.255.0.0"));

    // The chosen address is at index 1 but there is only one mask. The field must be empty, since
    // the mask at index 0 belongs to the other address.
    s.ips = {QStringLiteral("169.254.10.20"), QStringLiteral("10.1.1.1")};
    s.subnets = {QStringLiteral("255.255.0.0")};
    o = adapterToJson(s);
    QCOMPARE(o.value("ip").toString(), QStringLiteral("10.1.1.1"));
    QCOMPARE(o.value("subnetMask").toString(), QString());

    s.ips.clear();
    s.subnets.clear();
    o = adapterToJson(s);
    QCOMPARE(o.value("ip").toString(), QString());
    QCOMPARE(o.value("subnetMask").toString(), QString());
}

// The excluded adapter comes first, so the filter has to skip it and go on. The comparison is byte
// for byte: QJsonObject writes its keys in sorted order, so a new or renamed field changes this
// text.
void TestNetworkHelperApply::listingLeavesOutExcludedAdapters()
{
    NetworkAdapterState kept = dhcpAdapter();
    NetworkAdapterState virtualOne = dhcpAdapter();
    virtualOne.alias = QStringLiteral("Ethernet 3");
    virtualOne.description = QStringLiteral("Hyper-V Virtual Ethernet Adapter");
    const QByteArray doc = adapterListDocument({virtualOne, kept});
    QCOMPARE(doc,
             QByteArray("{\"adapters\":[{\"adapterId\":\"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}\",\"alias\":\"Ethernet\","
                        "\"description\":\"Intel Ethernet Connection\",\"dhcp\":true,\"dns\":\"192.168.1.1\","
                        "\"gateway\":\"192.168.1.1\",\"ip\":\"192.168.1.77\",\"isDefaultRoute\":false,"
                        "\"subnetMask\":\"255.255.255.0\"}],\"protocolVersion\":1}"));
}

void TestNetworkHelperApply::emptyListingIsExact()
{
    QCOMPARE(adapterListDocument({}), QByteArray("{\"adapters\":[],\"protocolVersion\":1}"));
}

void TestNetworkHelperApply::listingKeepsNonAsciiNamesAsUtf8()
{
    NetworkAdapterState s = dhcpAdapter();
    s.alias = QStringLiteral("以太网 2");
    const QByteArray doc = adapterListDocument({s});
    QVERIFY(doc.contains(QStringLiteral("以太网 2").toUtf8()));
    QVERIFY(!doc.contains("\\u"));
}

void TestNetworkHelperApply::invalidStaticValuesEndBeforeAnyRead_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("mask");
    QTest::newRow("address with leading zero") << "192.168.1.010" << "255.255.255.0";
    QTest::newRow("mask with a gap") << "192.168.1.10" << "255.255.0.255";
}

// The stored adapter is usable, so the refusal can come only from the request. The empty call log
// shows that validation ends the run before the adapter is looked up.
void TestNetworkHelperApply::invalidStaticValuesEndBeforeAnyRead()
{
    QFETCH(QString, ip);
    QFETCH(QString, mask);
    MemoryBackend backend;
    backend.adapters.insert(kId, dhcpAdapter());
    Waits waits;
    QCOMPARE(applyIpConfiguration(staticRequest(ip, mask), backend, waits.options()), 0x01000001u);
    QVERIFY(backend.calls.isEmpty());

    // The other values are valid here, so the blank id alone has to cause the same code.
    IpConfigurationRequest noId = staticRequest();
    noId.adapterId = QStringLiteral("  ");
    QCOMPARE(applyIpConfiguration(noId, backend, waits.options()), 0x01000001u);
    QVERIFY(backend.calls.isEmpty());
}

// The run must stop after the conflict check, before enableStatic, because an address change would
// already have switched DHCP off.
void TestNetworkHelperApply::addressOnAnotherAdapterChangesNothing()
{
    MemoryBackend backend;
    backend.adapters.insert(kId, dhcpAdapter());
    NetworkAdapterState other = staticAdapter();
    other.adapterId = kOtherId;
    other.ips = {QStringLiteral("192.168.1.50")};
    backend.adapters.insert(kOtherId, other);
    Waits waits;
    QCOMPARE(applyIpConfiguration(staticRequest(), backend, waits.options()), 0x08000007u);
    QCOMPARE(backend.calls, (QStringList{"find", "inUse"}));
    QVERIFY(backend.adapters.value(kId).dhcpEnabled);
}

// One backend serves four runs, and insert() replaces the stored state between them. Each run may
// add a single "find" to the log, so four entries at the end prove that neither the conflict check
// nor a change was reached.
void TestNetworkHelperApply::unusableAdaptersAreRefused()
{
    Waits waits;
    MemoryBackend backend;
    NetworkAdapterState s = dhcpAdapter();
    s.connected = false;
    backend.adapters.insert(kId, s);
    QCOMPARE(applyIpConfiguration(staticRequest(), backend, waits.options()), 0x06000002u);
    s.connected = true;
    s.ipEnabled = false;
    backend.adapters.insert(kId, s);
    QCOMPARE(applyIpConfiguration(staticRequest(), backend, waits.options()), 0x06000002u);
    s.ipEnabled = true;
    s.description = QStringLiteral("Hyper-V Virtual Ethernet Adapter");
    backend.adapters.insert(kId, s);
    QCOMPARE(applyIpConfiguration(staticRequest(), backend, waits.options()), 0x06000006u);
    // This id is well formed but not stored, so the lookup's 1168 appears as 0x0490 in the low 16
    // bits.
    IpConfigurationRequest unknown = staticRequest();
    unknown.adapterId = kOtherId;
    QCOMPARE(applyIpConfiguration(unknown, backend, waits.options()), 0x07000490u);
    QCOMPARE(backend.calls, (QStringList{"find", "find", "find", "find"}));
}

// The refusal code 70 is 0x46 and stays in the low bits of both results. Only the second byte
// differs, 01 or 02, depending on whether DHCP was seen again.
void TestNetworkHelperApply::refusedAddressOnDhcpAdapterRestoresDhcp_data()
{
    QTest::addColumn<bool>("dhcpComesBack");
    QTest::addColumn<quint32>("code");
    QTest::newRow("dhcp back") << true << 0x08010046u;
    QTest::newRow("dhcp not back") << false << 0x08020046u;
}

// The refused call still turns DHCP off, so there is something to restore. When the backend is
// frozen, enableDhcp reports success without effect, and only reading the adapter again reveals
// it.
void TestNetworkHelperApply::refusedAddressOnDhcpAdapterRestoresDhcp()
{
    QFETCH(bool, dhcpComesBack);
    QFETCH(quint32, code);
    MemoryBackend backend;
    backend.adapters.insert(kId, dhcpAdapter());
    backend.refusals.insert(QStringLiteral("enableStatic"), 70);
    backend.failureLeavesDhcpOff = true;
    backend.frozenAfterFailure = !dhcpComesBack;
    Waits waits;
    QCOMPARE(applyIpConfiguration(staticRequest(), backend, waits.options()), code);
    QCOMPARE(backend.calls.mid(0, 5), (QStringList{"find", "inUse", "enableStatic", "enableDhcp", "setDns:"}));
    // A restore seen at the first read needs no pause; one that stays unseen uses all three reads
    // with two pauses between them.
    QCOMPARE(waits.sleeps, dhcpComesBack ? 0 : 2);
}

void TestNetworkHelperApply::refusedGatewayRestoresTheStaticConfiguration_data()
{
    QTest::addColumn<bool>("restoreTakes");
    QTest::addColumn<quint32>("code");
    QTest::newRow("restored") << true << 0x09010047u;
    QTest::newRow("not restored") << false << 0x09020047u;
}

// The new address is already in place when the gateway is refused, so the old one must be written
// back. The second setGateways is refused as well, but the gateway was not changed in the first
// place, so the adapter matches its snapshot and the restore counts. The following setDns shows
// that a refusal during the restore does not end it.
void TestNetworkHelperApply::refusedGatewayRestoresTheStaticConfiguration()
{
    QFETCH(bool, restoreTakes);
    QFETCH(quint32, code);
    MemoryBackend backend;
    backend.adapters.insert(kId, staticAdapter());
    backend.refusals.insert(QStringLiteral("setGateways"), 71);
    backend.frozenAfterFailure = !restoreTakes;
    Waits waits;
    QCOMPARE(applyIpConfiguration(staticRequest(), backend, waits.options()), code);
    QCOMPARE(backend.calls.mid(0, 6),
             (QStringList{"find", "inUse", "enableStatic", "setGateways", "enableStatic", "setGateways"}));
    QCOMPARE(backend.calls.at(6), QStringLiteral("setDns:10.0.0.1"));
    if (restoreTakes)
        QCOMPARE(backend.adapters.value(kId).ips, QStringList{"10.0.0.5"});
}

void TestNetworkHelperApply::addressNeverActiveIsNotVerified_data()
{
    QTest::addColumn<bool>("restoreTakes");
    QTest::addColumn<quint32>("code");
    QTest::newRow("restored") << true << 0x0C010004u;
    QTest::newRow("not restored") << false << 0x0C020004u;
}

// Each step of the static change succeeds, but the address does not become active, so the failure
// appears only in the final check. In the second row the refusal code 81 must not replace the
// original reason 4 in the result.
void TestNetworkHelperApply::addressNeverActiveIsNotVerified()
{
    QFETCH(bool, restoreTakes);
    QFETCH(quint32, code);
    MemoryBackend backend;
    backend.adapters.insert(kId, dhcpAdapter());
    backend.newAddressesActive = false;
    if (!restoreTakes) {
        // DHCP refuses to come back, so the previous state is never seen.
        backend.refusals.insert(QStringLiteral("enableDhcp"), 81);
    }
    Waits waits;
    QCOMPARE(applyIpConfiguration(staticRequest(), backend, waits.options()), code);
    // One read takes the snapshot and three look for the new address. The restore check then needs
    // one read if DHCP is back, or three if it is not: 5 or 7 in total.
    QCOMPARE(backend.calls.count(QStringLiteral("find")), 1 + 3 + (restoreTakes ? 1 : 3));
}

// Without an address in the snapshot there is nothing to pass to enableStatic, so no restore call,
// read or pause follows. The result still has 02 in its second byte, because the previous state
// was not confirmed.
void TestNetworkHelperApply::staticSnapshotWithoutAddressCannotBeRestored()
{
    MemoryBackend backend;
    NetworkAdapterState s = staticAdapter();
    s.ips.clear();
    s.subnets.clear();
    backend.adapters.insert(kId, s);
    backend.refusals.insert(QStringLiteral("enableStatic"), 70);
    Waits waits;
    QCOMPARE(applyIpConfiguration(staticRequest(), backend, waits.options()), 0x08020046u);
    QCOMPARE(backend.calls, (QStringList{"find", "inUse", "enableStatic"}));
    QCOMPARE(waits.sleeps, 0);
}

// Code 93 is treated as an address conflict: the result is the same 0x08000007 as when the
// conflict check finds the address, and 93 itself (0x5D) does not show. The second byte is 00 and
// no restore calls follow.
void TestNetworkHelperApply::existingAddressAnswerIsNoChange()
{
    MemoryBackend backend;
    backend.adapters.insert(kId, dhcpAdapter());
    backend.refusals.insert(QStringLiteral("enableStatic"), 93);
    Waits waits;
    QCOMPARE(applyIpConfiguration(staticRequest(), backend, waits.options()), 0x08000007u);
    QCOMPARE(backend.calls, (QStringList{"find", "inUse", "enableStatic"}));
}

// isStatic keeps its default, so the unusable address text must be ignored and no conflict check
// made. DHCP and DNS are set again even though the adapter already uses DHCP.
void TestNetworkHelperApply::automaticOnDhcpAdapterSucceedsAtOnce()
{
    MemoryBackend backend;
    backend.adapters.insert(kId, dhcpAdapter());
    IpConfigurationRequest r;
    // The lower-case id has to be normalized before it matches the key in the backend.
    r.adapterId = kId.toLower();
    r.alias = QStringLiteral("Ethernet");
    r.ip = QStringLiteral("not checked in automatic mode");
    Waits waits;
    QCOMPARE(applyIpConfiguration(r, backend, waits.options()), 0u);
    QCOMPARE(backend.calls, (QStringList{"find", "enableDhcp", "setDns:", "find"}));
    QCOMPARE(waits.sleeps, 0);
}

// Fixes the order of a full static change: address, then gateway, then DNS, and one read to
// confirm. The new address is active at once, so that first read is enough.
void TestNetworkHelperApply::staticApplySucceedsAndIsVerified()
{
    MemoryBackend backend;
    backend.adapters.insert(kId, dhcpAdapter());
    Waits waits;
    QCOMPARE(applyIpConfiguration(staticRequest(), backend, waits.options()), 0u);
    const NetworkAdapterState s = backend.adapters.value(kId);
    QVERIFY(!s.dhcpEnabled);
    QCOMPARE(s.ips, QStringList{"192.168.1.50"});
    QCOMPARE(s.gateways, QStringList{"192.168.1.1"});
    QCOMPARE(backend.calls,
             (QStringList{"find", "inUse", "enableStatic", "setGateways", "setDns:192.168.1.1", "find"}));
}

void TestNetworkHelperApply::dhcpRestoreReturnsDnsToDhcp()
{
    MemoryBackend backend;
    NetworkAdapterState s = dhcpAdapter();
    s.dnsServers = {QStringLiteral("8.8.8.8")};
    backend.adapters.insert(kId, s);
    backend.refusals.insert(QStringLiteral("setDns:192.168.1.1"), 68);
    Waits waits;
    QCOMPARE(applyIpConfiguration(staticRequest(), backend, waits.options()), 0x0A010044u);
    QCOMPARE(backend.calls.mid(5, 2), (QStringList{"enableDhcp", "setDns:"}));
    QVERIFY(backend.adapters.value(kId).dnsServers.isEmpty());
}

TESSARA_TEST_MAIN(TestNetworkHelperApply)
#include "test_network_helper_apply.moc"
