#include "app/AppSettings.h"
#include "app/utils/NetworkAdapterFilter.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QSettings>
#include <QStandardPaths>
#include <QUuid>

class TestAppSettings : public QObject
{
    Q_OBJECT

    static QString appData() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

private slots:
    void init()
    {
        QFile::remove(AppSettings::instance().userSettingsFilePath());
        QFile::remove(AppSettings::instance().programSettingsFilePath());
    }

    void freshProfileGetsFoldersAndDefaults()
    {
        AppSettings& s = AppSettings::instance();
        const QString data = appData() + "/QuorClient";
        for (const QString& folder : {data + "/logs", data + "/user_logs", appData(), data + "/temp",
                                      data + "/report_assets/logo", data + "/caches",
                                      appData() + "/QuorDatabase", data + "/database"})
            QVERIFY2(QDir(folder).exists(), qPrintable(folder));
        QVERIFY(!QDir(data + "/backup").exists());

        QCOMPARE(s.userSettingsFilePath(), appData() + "/user_V2.ini");
        QCOMPARE(s.dataRootPath(), data);
        QCOMPARE(s.clientDatabaseFolder(), data + "/database");
        QCOMPARE(s.databasePath(), appData() + "/QuorDatabase");
        QCOMPARE(s.backupPath(), data + "/backup");
        QCOMPARE(s.language(), QStringLiteral("en_US"));
        QCOMPARE(s.serverAddressList(), QStringList{"localhost:1234"});
        QCOMPARE(s.restoreScreenTime(), QStringLiteral("5"));
        QCOMPARE(s.historyAccounts(), QStringList());
        QCOMPARE(s.archivePath(), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
        s.setValue("user_archive_path", QString());
        QCOMPARE(s.archivePath(), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    }

    void valuesSurviveAndAreSeenAtOnce()
    {
        AppSettings& s = AppSettings::instance();
        s.setLanguage("zh_CN");
        s.setServerAddressList({"10.0.0.5:1234", "localhost:1234"});
        QCOMPARE(s.language(), QStringLiteral("zh_CN"));
        QSettings raw(s.userSettingsFilePath(), QSettings::IniFormat);
        QCOMPARE(raw.value("user_language").toString(), QStringLiteral("zh_CN"));
        QCOMPARE(s.serverAddressList(), (QStringList{"10.0.0.5:1234", "localhost:1234"}));
        s.removeValue("user_language");
        QCOMPARE(s.language(), QStringLiteral("en_US"));
    }

    void machineIdIsGeneratedOnceAndStable()
    {
        AppSettings& s = AppSettings::instance();
        const QString first = s.machineId();
        QVERIFY(!first.isEmpty());
        QCOMPARE(s.value("user_machine_id").toString(), first);
        QCOMPARE(s.machineId(), first);

        s.setValue("user_machine_id", "   ");
        const QString regenerated = s.machineId();
        QVERIFY(!regenerated.trimmed().isEmpty());
        QCOMPARE(s.value("user_machine_id").toString(), regenerated);

        s.setValue("user_machine_id", "  kept-id ");
        QCOMPARE(s.machineId(), QStringLiteral("kept-id"));
    }

    void dataVersionsPerServer()
    {
        AppSettings& s = AppSettings::instance();
        const QString id = "{6F9619FF-8B86-D011-B42D-00C04FC964FF}";
        const QString norm = "6f9619ff-8b86-d011-b42d-00c04fc964ff";

        s.setDataVersion("plain-v1", "not-a-uuid");
        QCOMPARE(s.value("user_data_version").toString(), QStringLiteral("plain-v1"));
        QCOMPARE(s.dataVersion("not-a-uuid"), QStringLiteral("plain-v1"));
        // A server without its own entry falls back to the single key.
        QCOMPARE(s.dataVersion(norm), QStringLiteral("plain-v1"));

        s.setDataVersion("v7", id);
        QCOMPARE(s.dataVersion(norm), QStringLiteral("v7"));
        QCOMPARE(s.dataVersion(norm.toUpper()), QStringLiteral("v7"));
        QCOMPARE(s.value("user_data_versions_by_server").toMap().value(norm).toString(), QStringLiteral("v7"));

        s.setDataVersion(QString(), norm);
        QCOMPARE(s.dataVersion(norm), QStringLiteral("plain-v1"));
    }

    void pendingDataVersions()
    {
        AppSettings& s = AppSettings::instance();
        const QString a = QUuid::createUuid().toString();
        const QString b = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();

        QCOMPARE(s.pendingDataVersion(a), QString());
        s.setPendingDataVersion("p1", a);
        s.setPendingDataVersion("p2", b);
        QCOMPARE(s.pendingDataVersion(a), QStringLiteral("p1"));
        QCOMPARE(s.pendingDataVersion(b.toLower()), QStringLiteral("p2"));
        // Without a valid id there is no fallback into the map.
        QCOMPARE(s.pendingDataVersion(""), QString());

        s.clearPendingDataVersion(a);
        QCOMPARE(s.pendingDataVersion(a), QString());
        QCOMPARE(s.pendingDataVersion(b), QStringLiteral("p2"));

        // A write without a server id replaces the whole map with a text...
        s.setPendingDataVersion("loose", "");
        QCOMPARE(s.pendingDataVersion(""), QStringLiteral("loose"));
        QCOMPARE(s.pendingDataVersion(b), QString());
        // ...and a later write with an id starts from an empty map.
        s.setPendingDataVersion("p3", a);
        QCOMPARE(s.pendingDataVersion(a), QStringLiteral("p3"));
        QCOMPARE(s.pendingDataVersion(b), QString());
        QCOMPARE(s.pendingDataVersion(""), QString());

        s.clearPendingDataVersion("");
        QCOMPARE(s.value("user_pending_data_versions_by_server").toString(), QString());
    }

    void serverIdAliases()
    {
        AppSettings& s = AppSettings::instance();
        s.setServerIdAliases("HTTP://Clinic-Server:1234/", "{0A1B2C3D-0000-4000-8000-00000000ABCD}");
        QCOMPARE(s.serverIdAliases("http://clinic-server:1234"), QStringLiteral("0a1b2c3d-0000-4000-8000-00000000abcd"));
        QCOMPARE(s.serverIdAliases("  http://CLINIC-server:1234/?x=1 "),
                 QStringLiteral("0a1b2c3d-0000-4000-8000-00000000abcd"));
        QCOMPARE(s.serverIdAliases("http://other:1234"), QString());

        // An id that is no UUID is not stored.
        s.setServerIdAliases("http://other:1234", "garbage");
        QVERIFY(!s.value("user_server_id_aliases").toMap().contains("http://other:1234"));
    }

    void normalizeServerUrl_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blank") << "   " << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("plain") << "http://host:1234" << "http://host:1234";
        QTest::newRow("upper case scheme and host") << "HTTP://Clinic.Local:1234" << "http://clinic.local:1234";
        QTest::newRow("white space") << "  http://host:1234  " << "http://host:1234";
        QTest::newRow("trailing slashes") << "http://host:1234/api///" << "http://host:1234/api";
        QTest::newRow("single slash path") << "http://host:1234/" << "http://host:1234";
        QTest::newRow("query and fragment") << "http://host:1234/a?x=1#frag" << "http://host:1234/a";
        QTest::newRow("user and password") << "http://user:secret@host:1234" << "http://host:1234";
        QTest::newRow("ipv4 without scheme") << "192.168.1.10:1234" << "http://192.168.1.10:1234";
        QTest::newRow("host without scheme or port") << "Clinic-Server" << "http://clinic-server";
        QTest::newRow("localhost reads as a scheme") << " LocalHost:1234 " << "localhost:1234";
        QTest::newRow("https kept") << "https://Host" << "https://host";
    }
    void normalizeServerUrl()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(::normalizeServerUrl(input), expected);
    }

    void normalizeServerId_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("braces upper") << "{6F9619FF-8B86-D011-B42D-00C04FC964FF}" << "6f9619ff-8b86-d011-b42d-00c04fc964ff";
        QTest::newRow("plain lower") << "6f9619ff-8b86-d011-b42d-00c04fc964ff" << "6f9619ff-8b86-d011-b42d-00c04fc964ff";
        QTest::newRow("blanks around") << "  6F9619FF-8B86-D011-B42D-00C04FC964FF " << "6f9619ff-8b86-d011-b42d-00c04fc964ff";
        QTest::newRow("nil") << "00000000-0000-0000-0000-000000000000" << "";
        QTest::newRow("nil braces") << "{00000000-0000-0000-0000-000000000000}" << "";
        QTest::newRow("not a uuid") << "server-1" << "";
        QTest::newRow("blank") << "   " << "";
        QTest::newRow("truncated") << "6f9619ff-8b86-d011-b42d" << "";
    }
    void normalizeServerId()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(::normalizeServerId(input), expected);
    }

    void setDatabasePathAnswersAndReadsBack()
    {
        AppSettings& s = AppSettings::instance();
        const QString folder = appData() + "/elsewhere/db";
        QVERIFY(s.setDatabasePath(folder));
        QCOMPARE(s.databasePath(), folder);
        QVERIFY(s.setDatabasePath(appData() + "/elsewhere/./db/"));
    }

    void setDatabasePathFailsWhenTheFileCannotBeWritten()
    {
        AppSettings& s = AppSettings::instance();
        const QString old = appData() + "/old-db";
        QVERIFY(s.setDatabasePath(old));
        // A folder where the settings file should be: no file can be written
        // there, whoever runs the test.
        const QString file = s.userSettingsFilePath();
        const QString moved = file + ".bak";
        QFile::remove(moved);
        QVERIFY(QFile::rename(file, moved));
        QVERIFY(QDir().mkpath(file));
        const bool result = s.setDatabasePath(appData() + "/new-db");
        QDir(file).removeRecursively();
        QVERIFY(QFile::rename(moved, file));
        QVERIFY(!result);
        QCOMPARE(s.databasePath(), old);
    }

    void computerRoleDefaultsFromInstallation()
    {
        AppSettings& s = AppSettings::instance();
        QCOMPARE(s.computerRole(), QStringLiteral("client"));
        QVERIFY(!s.value("user_computer_role").isValid());
        s.setComputerRole("server");
        QCOMPARE(s.computerRole(), QStringLiteral("server"));
    }

    void programSettings_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("debug");
        QTest::newRow("debug") << "debug" << true;
        QTest::newRow("capital") << "Debug" << false;
        QTest::newRow("upper") << "DEBUG" << false;
        QTest::newRow("other") << "release" << false;
        QTest::newRow("empty") << "" << false;
    }
    void programSettings()
    {
        QFETCH(QString, mode);
        QFETCH(bool, debug);
        AppSettings& s = AppSettings::instance();
        {
            QSettings program(s.programSettingsFilePath(), QSettings::IniFormat);
            program.setValue("debug/mode", mode);
            program.setValue("device/deviceVirtualIp", "192.168.7.2");
            program.setValue("device/nimbrelRtspSuffix", "live/ch0");
        }
        QCOMPARE(s.isDebugMode(), debug);
        QCOMPARE(s.deviceVirtualIp(), QStringLiteral("192.168.7.2"));
        QCOMPARE(s.nimbrelRtspSuffix(), QStringLiteral("live/ch0"));
        QCOMPARE(s.deviceWifiIp(), QString());
    }

    void pickLocalAddress_data()
    {
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<QStringList>("candidates");
        QTest::addColumn<QString>("expected");
        QTest::newRow("public preferred") << "203.0.113.5" << QStringList{"192.168.1.20"} << "192.168.1.20";
        QTest::newRow("preferred among candidates") << "192.168.1.20" << QStringList{"10.0.0.2", "192.168.1.20"} << "192.168.1.20";
        QTest::newRow("preferred not a candidate") << "192.168.1.20" << QStringList{"10.0.0.2"} << "10.0.0.2";
        QTest::newRow("no private candidate") << "192.168.1.20" << QStringList{"203.0.113.9", "8.8.4.4"} << "";
        QTest::newRow("nothing") << "" << QStringList{} << "";
        QTest::newRow("public preferred only") << "203.0.113.5" << QStringList{"203.0.113.5"} << "";
        QTest::newRow("candidates trimmed") << "" << QStringList{" 172.16.0.1 "} << "172.16.0.1";
        QTest::newRow("172.15 and 172.32 skipped") << "" << QStringList{"172.15.0.1", "172.32.0.1", "172.31.255.255"} << "172.31.255.255";
        QTest::newRow("ipv6 skipped") << "" << QStringList{"fd00::1", "10.1.2.3"} << "10.1.2.3";
    }
    void pickLocalAddress()
    {
        QFETCH(QString, preferred);
        QFETCH(QStringList, candidates);
        QFETCH(QString, expected);
        QCOMPARE(AppSettings::pickLocalAddress(preferred, candidates), expected);
    }

    void isPrivateIpv4Text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("10/8") << "10.255.0.1" << true;
        QTest::newRow("172.16") << "172.16.0.1" << true;
        QTest::newRow("172.31 top") << "172.31.255.255" << true;
        QTest::newRow("172.15") << "172.15.0.1" << false;
        QTest::newRow("172.32") << "172.32.0.1" << false;
        QTest::newRow("192.168") << " 192.168.0.1 " << true;
        QTest::newRow("192.169") << "192.169.0.1" << false;
        QTest::newRow("public") << "8.8.8.8" << false;
        QTest::newRow("loopback") << "127.0.0.1" << false;
        QTest::newRow("garbage") << "hello" << false;
        QTest::newRow("ipv6") << "fd00::1" << false;
    }
    void isPrivateIpv4Text()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(::isPrivateIpv4Text(text), expected);
    }

    void localIpv4AddressIsOneOfThisPcsPrivateAddresses()
    {
        // What this PC has: the private IPv4 addresses of the adapters that
        // are up and not left out (virtual, tunnel and device adapters).
        QStringList own;
        QStringList others;
        const auto interfaces = QNetworkInterface::allInterfaces();
        for (const QNetworkInterface& iface : interfaces) {
            const bool usable = iface.flags().testFlag(QNetworkInterface::IsUp) &&
                                iface.flags().testFlag(QNetworkInterface::IsRunning) &&
                                !iface.flags().testFlag(QNetworkInterface::IsLoopBack) &&
                                !isExcludedNetworkAdapter(iface.humanReadableName(), iface.name());
            for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
                if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol)
                    continue;
                (usable && ::isPrivateIpv4Text(entry.ip().toString()) ? own : others) << entry.ip().toString();
            }
        }
        const QString address = AppSettings::instance().localIpv4Address();
        const QString seen = QStringLiteral("answer \"%1\", private: %2, others: %3")
                                 .arg(address, own.join(' '), others.join(' '));
        if (own.isEmpty())
            QVERIFY2(address.isEmpty(), qPrintable(seen));
        else
            QVERIFY2(own.contains(address), qPrintable(seen));
    }

    void excludedAdapters_data()
    {
        QTest::addColumn<QString>("human");
        QTest::addColumn<QString>("system");
        QTest::addColumn<bool>("excluded");
        QTest::newRow("ethernet") << "Ethernet" << "Intel(R) Ethernet Connection" << false;
        QTest::newRow("wifi") << "Wi-Fi" << "Intel Wireless-AC 9560" << false;
        QTest::newRow("vmware") << "VMware Network Adapter VMnet8" << "" << true;
        QTest::newRow("docker in system name") << "br-1" << "docker0" << true;
        QTest::newRow("case folded") << "Bluetooth Network Connection" << "" << true;
        QTest::newRow("device adapter") << "Ethernet 3" << "Tessara NDIS6 based Device" << true;
        QTest::newRow("tessara and ndis apart") << "Tessara link" << "NDIS miniport" << true;
        QTest::newRow("tessara alone") << "Tessara" << "eth0" << false;
        QTest::newRow("wireguard") << "wg0" << "WireGuard Tunnel" << true;
        QTest::newRow("joined across names") << "virtual" << "network" << true;
    }
    void excludedAdapters()
    {
        QFETCH(QString, human);
        QFETCH(QString, system);
        QFETCH(bool, excluded);
        QCOMPARE(isExcludedNetworkAdapter(human, system), excluded);
    }
};

TESSARA_TEST_MAIN(TestAppSettings)
#include "test_app_settings.moc"
