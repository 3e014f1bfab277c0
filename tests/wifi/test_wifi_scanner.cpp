/*
 * Drives the Wi-Fi scanner against a mock of NetworkManager on a bus of the test's own. The bus
 * starts once, while the mock service starts and stops around each test, so devices and stored
 * connections do not carry over. A test fills the mock with devices and access points, attaches
 * signal spies, starts a scan or a join, and lets the event loop run until the result arrives by
 * signal. The outcome is then checked on both sides: in the emitted data, and in the requests and
 * profiles that the mock recorded.
 */
#include "WifiMock.h"
#include "modules/wifi/WifiScanner.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

namespace {

// Shortened waits for tests that do not measure time. Tests that wait to prove that nothing more
// happens must wait longer than these values, such as 400 ms against the 300 ms scan wait.
WifiScanner::Timing quick()
{
    WifiScanner::Timing timing;
    timing.scanWaitMs = 300;
    timing.retryWaitMs = 100;
    timing.connectWaitMs = 300;
    timing.closeWaitMs = 0;
    return timing;
}

// The timing is set before the scanner is handed out, so it already holds for the first scan or
// join.
std::shared_ptr<WifiScanner> quickScanner()
{
    std::shared_ptr<WifiScanner> scanner = WifiScanner::create();
    scanner->setTiming(quick());
    return scanner;
}

// Returns the first entry with this SSID. Where several access points share the name, as with
// Clinic, check only what they have in common. Without a match the result is a default entry, so
// the comparison that follows fails on its empty fields.
WifiScanner::WifiNetwork bySsid(const QList<WifiScanner::WifiNetwork>& list, const QString& ssid)
{
    for (const WifiScanner::WifiNetwork& n : list) {
        if (n.ssid == ssid)
            return n;
    }
    return {};
}

}  // namespace

class TestWifiScanner : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        const QString error = m_mock.startBus();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    void init()
    {
        const QString error = m_mock.startMock();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    // Runs after a failed test as well. One test stops the mock itself, so stopMock() is then
    // called a second time.
    void cleanup() { m_mock.stopMock(); }

    void channelFromFrequency_data()
    {
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("channel");
        // Below channel 14 the channel is (frequency - 2407) / 5: 2412 gives 1 and 2472 gives 13.
        // 2484 is channel 14, outside that spacing.
        QTest::newRow("2412") << 2412 << 1;
        QTest::newRow("2437") << 2437 << 6;
        QTest::newRow("2472") << 2472 << 13;
        QTest::newRow("2484") << 2484 << 14;
        // In the 5 GHz band the channel is (frequency - 5000) / 5, so 5180 gives 36 and 5745 gives
        // 149.
        QTest::newRow("5180") << 5180 << 36;
        QTest::newRow("5500") << 5500 << 100;
        QTest::newRow("5745") << 5745 << 149;
        // The 6 GHz band counts from 5950: (5975 - 5950) / 5 = 5.
        QTest::newRow("5975") << 5975 << 5;
        // 5400 would compute to 80, but it lies between the channel ranges and must give 0.
        QTest::newRow("5400") << 5400 << 0;
        // 2480 lies inside the 2.4 GHz band but off the 5 MHz raster: 73 / 5 is not whole, so the
        // result is 0.
        QTest::newRow("2480") << 2480 << 0;
    }
    void channelFromFrequency()
    {
        QFETCH(int, frequency);
        QFETCH(int, channel);
        QCOMPARE(WifiScanner::channelFromFrequency(frequency), channel);
    }

    // Every access point of the scan is listed once with its security, its
    // frequency and channel; an SSID without bytes is the hidden network.
    void scanListsTheAccessPointsOfTheMock()
    {
        const QString dev = m_mock.addDevice("wlan0", "wlan0");
        QVERIFY(!dev.isEmpty());
        QVERIFY(!m_mock.addAccessPoint(dev, "ap1", "Clinic", "aa:bb:cc:00:00:01", 2437, 80).isEmpty());
        // Same SSID as ap1 with another BSSID: both must stay in the list, since entries are told
        // apart by BSSID and not by name.
        QVERIFY(!m_mock.addAccessPoint(dev, "ap2", "Clinic", "aa:bb:cc:00:00:02", 5180, 40).isEmpty());
        QVERIFY(!m_mock.addAccessPoint(dev, "ap3", "", "aa:bb:cc:00:00:03", 2412, 30).isEmpty());
        QVERIFY(!m_mock.addAccessPoint(dev, "ap4", "Sae", "aa:bb:cc:00:00:04", 2462, 50, WifiMock::kSae | WifiMock::kPairCcmp).isEmpty());
        const QString wpa = m_mock.addAccessPoint(dev, "ap5", "OldWpa", "aa:bb:cc:00:00:05", 2484, 20, WifiMock::kPsk);
        // Replaces the flags given when the access point was added, so that the scanner has to
        // report the older WPA with TKIP.
        QVERIFY(m_mock.setSecurity(wpa, WifiMock::kPsk | WifiMock::kPairTkip, 0));
        QVERIFY(!m_mock.addAccessPoint(dev, "ap6", "Wep", "aa:bb:cc:00:00:06", 5745, 20, 0x1).isEmpty());
        QVERIFY(!m_mock.addAccessPoint(dev, "ap7", "Guest", "aa:bb:cc:00:00:07", 5975, 60, 0).isEmpty());

        tessara::test::LogCapture log;
        std::shared_ptr<WifiScanner> scanner = quickScanner();
        // The spies must exist before startScan(), because scanStarted is emitted inside that call
        // and is checked before the event loop runs.
        QSignalSpy started(scanner.get(), &WifiScanner::scanStarted);
        QSignalSpy found(scanner.get(), &WifiScanner::networkFound);
        QSignalSpy completed(scanner.get(), &WifiScanner::scanCompleted);
        QSignalSpy errors(scanner.get(), &WifiScanner::errorOccurred);
        scanner->startScan();
        QCOMPARE(started.count(), 1);
        QVERIFY(completed.wait(5000));
        // value(0) gives an empty entry when no error was recorded, where first() must not be
        // called on an empty list.
        QVERIFY2(errors.isEmpty(), qPrintable(errors.value(0).value(0).toString()));
        const auto list = completed.first().first().value<QList<WifiScanner::WifiNetwork>>();
        QCOMPARE(list.size(), 7);
        // The service's scan-complete notice collected first; the worker's
        // own collection after its wait added nothing twice.
        QCOMPARE(log.containing(QtDebugMsg, "Received scan complete notification").size(), qsizetype(1));
        // networkFound comes once for each listed network, the two Clinic entries included.
        QCOMPARE(found.count(), 7);
        QStringList bssids;
        for (const auto& n : list)
            bssids << n.bssid;
        bssids.sort();
        // The mock was given lower-case addresses; the scanner reports them in upper case.
        QCOMPARE(bssids.first(), QStringLiteral("AA:BB:CC:00:00:01"));
        // removeDuplicates() returns how many entries it took out, so 0 means that the BSSIDs are
        // unique.
        QCOMPARE(bssids.removeDuplicates(), 0);

        const WifiScanner::WifiNetwork hidden = bySsid(list, QStringLiteral("隐藏的网络"));
        QCOMPARE(hidden.bssid, QStringLiteral("AA:BB:CC:00:00:03"));
        QCOMPARE(hidden.channel, 1);
        QCOMPARE(bySsid(list, "Clinic").security, QStringLiteral("WPA2-PSK (AES)"));
        QVERIFY(bySsid(list, "Clinic").secured);
        QCOMPARE(bySsid(list, "Sae").security, QStringLiteral("WPA3-SAE (AES)"));
        QCOMPARE(bySsid(list, "OldWpa").security, QStringLiteral("WPA-PSK (TKIP)"));
        QCOMPARE(bySsid(list, "OldWpa").channel, 14);
        QCOMPARE(bySsid(list, "Wep").security, QStringLiteral("WEP"));
        QCOMPARE(bySsid(list, "Wep").channel, 149);
        QCOMPARE(bySsid(list, "Guest").security, QStringLiteral("Open"));
        QVERIFY(!bySsid(list, "Guest").secured);
        // Channel 5 exists in the 2.4 GHz band too, as 2432 MHz, so the frequency is what tells
        // the bands apart.
        QCOMPARE(bySsid(list, "Guest").frequency, 5975);
        QCOMPARE(bySsid(list, "Guest").channel, 5);
        QCOMPARE(bySsid(list, "Guest").signalQuality, 60);
    }

    void startScanDuringAScanDoesNothing()
    {
        const QString dev = m_mock.addDevice("wlan0", "wlan0");
        QVERIFY(!m_mock.addAccessPoint(dev, "ap1", "Clinic", "aa:bb:cc:00:00:01").isEmpty());
        std::shared_ptr<WifiScanner> scanner = quickScanner();
        QSignalSpy started(scanner.get(), &WifiScanner::scanStarted);
        QSignalSpy completed(scanner.get(), &WifiScanner::scanCompleted);
        scanner->startScan();
        // Follows at once, before any event is handled, so the first scan is certain to be still
        // under way.
        scanner->startScan();
        QCOMPARE(started.count(), 1);
        QVERIFY(completed.wait(5000));
        // Longer than the 300 ms scan wait, so a second scan would have completed by now.
        QTest::qWait(400);
        QCOMPARE(completed.count(), 1);
        QCOMPARE(m_mock.scanRequests(dev), 1);
    }

    void withoutAWirelessDeviceTheScanEndsWithAnError()
    {
        // The service has a device to report, just not a wireless one. That separates this case
        // from a service that is not running.
        QVERIFY(!m_mock.addEthernet("eth0", "eth0").isEmpty());
        std::shared_ptr<WifiScanner> scanner = quickScanner();
        QSignalSpy started(scanner.get(), &WifiScanner::scanStarted);
        QSignalSpy completed(scanner.get(), &WifiScanner::scanCompleted);
        QSignalSpy errors(scanner.get(), &WifiScanner::errorOccurred);
        scanner->startScan();
        QCOMPARE(started.count(), 1);
        QVERIFY(errors.wait(5000));
        QCOMPARE(errors.first().first().toString(), QStringLiteral("No WLAN interfaces found"));
        QTest::qWait(500);
        // With no wireless device the error is the only end signal. When devices exist but are not
        // ready, scanCompleted follows with an empty list as well.
        QCOMPARE(completed.count(), 0);
        // The scanner is idle again: a new scan starts.
        scanner->startScan();
        QCOMPARE(started.count(), 2);
    }

    // Devices that never become ready: three attempts a second apart, then
    // the error and an empty result.
    void devicesNotReadyAreTriedThreeTimes()
    {
        const QString dev = m_mock.addDevice("wlan0", "wlan0", 20);
        QVERIFY(!m_mock.addAccessPoint(dev, "ap1", "Clinic", "aa:bb:cc:00:00:01").isEmpty());
        // Keeps the default timing, because this test measures the real pauses between attempts.
        std::shared_ptr<WifiScanner> scanner = WifiScanner::create();
        QSignalSpy completed(scanner.get(), &WifiScanner::scanCompleted);
        QSignalSpy errors(scanner.get(), &WifiScanner::errorOccurred);
        QElapsedTimer clock;
        clock.start();
        scanner->startScan();
        QVERIFY(completed.wait(8000));
        const qint64 elapsed = clock.elapsed();
        // Three attempts have two pauses of one second between them, about 2000 ms. The lower
        // bound allows 100 ms of timer slack, the upper one 1.5 s of overhead.
        QVERIFY2(elapsed >= 1900 && elapsed < 3500, qPrintable(QString::number(elapsed)));
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.first().first().toString(), QStringLiteral("未能扫描到任何 WiFi 网络，请检查适配器状态"));
        QVERIFY(completed.first().first().value<QList<WifiScanner::WifiNetwork>>().isEmpty());
        // The device was never ready, so not one of the attempts got as far as asking it to scan.
        QCOMPARE(m_mock.scanRequests(dev), 0);
    }

    // A scan that ran but saw nothing is an empty result without an error.
    void aScanThatSawNothingIsEmptyWithoutError()
    {
        m_mock.addDevice("wlan0", "wlan0");
        std::shared_ptr<WifiScanner> scanner = quickScanner();
        QSignalSpy completed(scanner.get(), &WifiScanner::scanCompleted);
        QSignalSpy errors(scanner.get(), &WifiScanner::errorOccurred);
        scanner->startScan();
        QVERIFY(completed.wait(5000));
        QVERIFY(completed.first().first().value<QList<WifiScanner::WifiNetwork>>().isEmpty());
        QVERIFY(errors.isEmpty());
    }

    void anOpenNetworkIsJoinedWithoutAKey()
    {
        const QString dev = m_mock.addDevice("wlan0", "wlan0");
        QVERIFY(!m_mock.addAccessPoint(dev, "ap1", "Guest", "aa:bb:cc:00:00:07", 2437, 60, 0).isEmpty());
        std::shared_ptr<WifiScanner> scanner = quickScanner();
        QSignalSpy started(scanner.get(), &WifiScanner::connectionStarted);
        QSignalSpy completed(scanner.get(), &WifiScanner::connectionCompleted);
        QSignalSpy failed(scanner.get(), &WifiScanner::connectionFailed);
        // The key is passed on purpose: an open network must drop it. The return value only tells
        // that the join has begun; its outcome comes by signal.
        QVERIFY(scanner->connectToNetwork("Guest", "some password"));
        QVERIFY(completed.wait(5000));
        QVERIFY(failed.isEmpty());
        QCOMPARE(started.value(0).value(0).toString(), QStringLiteral("Guest"));
        const auto joined = completed.first().first().value<WifiScanner::WifiNetwork>();
        QCOMPARE(joined.ssid, QStringLiteral("Guest"));
        QCOMPARE(joined.bssid, QStringLiteral("AA:BB:CC:00:00:07"));
        QVERIFY(joined.connected);
        const WifiMock::Settings settings = m_mock.connection("Guest");
        QVERIFY(!settings.isEmpty());
        // An open profile has no security section at all, not an empty one.
        QVERIFY(!settings.contains("802-11-wireless-security"));
        // In NetworkManager an empty permissions list leaves the connection open to every user. A
        // missing entry reads as an empty list here too.
        QCOMPARE(settings.value("connection").value("permissions").toStringList(), QStringList());
        QCOMPARE(scanner->currentConnection().ssid, QStringLiteral("Guest"));
    }

    // The texts reach the stored connection as they are, however XML or
    // UTF-16 would have to escape or pair them.
    void ssidAndPasswordArriveUnchanged_data()
    {
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<QString>("password");
        QTest::newRow("ampersand") << QStringLiteral("Lab & Co") << QStringLiteral("p&ssword");
        QTest::newRow("less-than") << QStringLiteral("a<b>") << QStringLiteral("<secret>");
        // These characters take two UTF-16 units and four UTF-8 bytes each, so code that handles
        // one QChar at a time would tear them apart.
        QTest::newRow("outside the BMP") << QStringLiteral("Cam\U0001F600\U00020000") << QStringLiteral("pw\U0001F511key");
    }
    void ssidAndPasswordArriveUnchanged()
    {
        QFETCH(QString, ssid);
        QFETCH(QString, password);
        const QString dev = m_mock.addDevice("wlan0", "wlan0");
        QVERIFY(!m_mock.addAccessPoint(dev, "ap1", ssid, "aa:bb:cc:00:00:01").isEmpty());
        std::shared_ptr<WifiScanner> scanner = quickScanner();
        QSignalSpy completed(scanner.get(), &WifiScanner::connectionCompleted);
        QSignalSpy failed(scanner.get(), &WifiScanner::connectionFailed);
        QVERIFY(scanner->connectToNetwork(ssid, password));
        // If no completion arrives, the reason from connectionFailed becomes the failure message.
        QVERIFY2(completed.wait(5000), qPrintable(failed.value(0).value(0).toString()));
        QCOMPARE(completed.first().first().value<WifiScanner::WifiNetwork>().ssid, ssid);
        const WifiMock::Settings settings = m_mock.connection(ssid);
        QCOMPARE(settings.value("connection").value("id").toString(), ssid);
        // The profile holds the SSID as raw bytes, not as text, so it is compared in UTF-8.
        QCOMPARE(settings.value("802-11-wireless").value("ssid").toByteArray(), ssid.toUtf8());
        QCOMPARE(settings.value("802-11-wireless-security").value("key-mgmt").toString(), QStringLiteral("wpa-psk"));
        QCOMPARE(settings.value("802-11-wireless-security").value("psk").toString(), password);
    }

    void anEmptyPasswordStoresNoKey()
    {
        const QString dev = m_mock.addDevice("wlan0", "wlan0");
        QVERIFY(!m_mock.addAccessPoint(dev, "ap1", "Clinic", "aa:bb:cc:00:00:01").isEmpty());
        std::shared_ptr<WifiScanner> scanner = quickScanner();
        QSignalSpy started(scanner.get(), &WifiScanner::connectionStarted);
        QVERIFY(scanner->connectToNetwork("Clinic", QString()));
        // Waiting for connectionStarted is enough, because the profile is already stored when that
        // signal arrives. How the join ends does not matter here.
        QVERIFY(started.wait(5000));
        const WifiMock::Settings settings = m_mock.connection("Clinic");
        QCOMPARE(settings.value("802-11-wireless-security").value("key-mgmt").toString(), QStringLiteral("wpa-psk"));
        // The security section keeps its key management, so the network still counts as protected;
        // only the key itself is left out.
        QVERIFY(!settings.value("802-11-wireless-security").contains("psk"));
    }

    // Not in range: a WPA2 profile all the same, and after the 3 s wait the
    // verification fails. A second join replaces the stored profile.
    void aNetworkOutOfRangeFailsVerification()
    {
        m_mock.addDevice("wlan0", "wlan0");
        // Default timing again, as the 3 s verification wait is being measured. The bound below
        // allows 100 ms of slack.
        std::shared_ptr<WifiScanner> scanner = WifiScanner::create();
        QSignalSpy started(scanner.get(), &WifiScanner::connectionStarted);
        QSignalSpy failed(scanner.get(), &WifiScanner::connectionFailed);
        QSignalSpy completed(scanner.get(), &WifiScanner::connectionCompleted);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(scanner->connectToNetwork("ORX100-Away", "ORX7395860"));
        QVERIFY(failed.wait(8000));
        QVERIFY2(clock.elapsed() >= 2900, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(started.count(), 1);
        QCOMPARE(failed.first().first().toString(), QStringLiteral("Connection completed but verification failed"));
        QVERIFY(completed.isEmpty());
        const WifiMock::Settings settings = m_mock.connection("ORX100-Away");
        QCOMPARE(settings.value("802-11-wireless-security").value("key-mgmt").toString(), QStringLiteral("wpa-psk"));
        QCOMPARE(settings.value("802-11-wireless-security").value("psk").toString(), QStringLiteral("ORX7395860"));

        // The wait has been measured, so the second join can run with the short one.
        scanner->setTiming(quick());
        QVERIFY(scanner->connectToNetwork("ORX100-Away", "other"));
        // wait() needs a new emission; the failure recorded by the first join does not satisfy it.
        QVERIFY(failed.wait(5000));
        QCOMPARE(m_mock.connectionCount("ORX100-Away"), 1);
        QCOMPARE(m_mock.connection("ORX100-Away").value("802-11-wireless-security").value("psk").toString(),
                 QStringLiteral("other"));
    }

    void withoutNetworkManagerTheApiCannotBeInitialised()
    {
        // Stopped before the scanner is created, so initialisation finds no service on the bus.
        m_mock.stopMock();
        std::shared_ptr<WifiScanner> scanner = quickScanner();
        QSignalSpy errors(scanner.get(), &WifiScanner::errorOccurred);
        QSignalSpy started(scanner.get(), &WifiScanner::scanStarted);
        scanner->startScan();
        QVERIFY(!scanner->connectToNetwork("Clinic", "x"));
        QCOMPARE(started.count(), 0);
        // One error from each call. Both are emitted before the calls return, so no event loop has
        // to run in between.
        QCOMPARE(errors.count(), 2);
        QCOMPARE(errors.first().first().toString(), QStringLiteral("Failed to initialize WLAN API"));
    }

    // The classic profile text: reserved characters escaped, the SSID's
    // UTF-8 bytes in hex, a key only where the security has one.
    void profileText()
    {
        // The third argument selects the authentication and the fourth the cipher. In the calls
        // below, 7 yields WPA2PSK, 9 yields WPA3SAE, and 2 as the fourth yields TKIP.
        const QString wpa = WifiScanner::profileXml(WifiScanner::buildProfile("a&b<c", "k<&>", 7, 4));
        QVERIFY(wpa.contains("<name>a&amp;b&lt;c</name>"));
        // The hex form takes the raw SSID bytes, before any escaping: a, &, b, <, c are 61 26 62
        // 3C 63. The string literal is merely written in two halves.
        QVERIFY(wpa.contains("<hex>612662" "3C63</hex>"));
        QVERIFY(wpa.contains("<authentication>WPA2PSK</authentication>"));
        QVERIFY(wpa.contains("<keyMaterial>k&lt;&amp;&gt;</keyMaterial>"));
        QVERIFY(wpa.contains("<keyType>passPhrase</keyType>"));
        QVERIFY(!wpa.endsWith('\n'));
        const QString open = WifiScanner::profileXml(WifiScanner::buildProfile("Guest", "ignored", 1, 0));
        QVERIFY(open.contains("<authentication>open</authentication>"));
        QVERIFY(open.contains("<encryption>none</encryption>"));
        // Although a key was passed in, the open profile has no key section, and the key's text
        // appears nowhere.
        QVERIFY(!open.contains("sharedKey"));
        QVERIFY(!open.contains("ignored"));
        QVERIFY(WifiScanner::profileXml(WifiScanner::buildProfile("Old", "k", 4, 2)).contains("<encryption>TKIP</encryption>"));
        QVERIFY(WifiScanner::profileXml(WifiScanner::buildProfile("New", "k", 9, 4)).contains("<authentication>WPA3SAE</authentication>"));
    }

private:
    // One object for the whole class: it keeps the bus alive while init() and cleanup() restart
    // the service on it.
    WifiMock m_mock;
};

TESSARA_TEST_MAIN(TestWifiScanner)
#include "test_wifi_scanner.moc"
