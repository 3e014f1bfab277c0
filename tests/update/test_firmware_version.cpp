// The firmware comparison, the camera's firmware text, the cloud storage
// setting and folders, and the safe name of a downloaded file.
#include "modules/update/CloudStorage.h"
#include "modules/update/FirmwareVersion.h"

#include "app/AppSettings.h"
#include "support/TestMain.h"

#include <QFile>
#include <QSettings>
#include <QTest>

class TestFirmwareVersion : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void newer_data();
    void newer();
    void deviceFirmware_data();
    void deviceFirmware();
    void storageBaseUrl_data();
    void storageBaseUrl();
    void foldersFollowDebugMode();
    void versionQuery();
    void downloadFileName_data();
    void downloadFileName();
};

void TestFirmwareVersion::cleanup()
{
    QFile::remove(AppSettings::instance().programSettingsFilePath());
}

void TestFirmwareVersion::newer_data()
{
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<QString>("candidateDate");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("currentDate");
    QTest::addColumn<bool>("newer");
    QTest::newRow("same version, a day later") << "1.0.0.5" << "20240116" << "1.0.0.5" << "20240115" << true;
    QTest::newRow("same version, same date") << "1.0.0.5" << "20240115" << "1.0.0.5" << "20240115" << false;
    QTest::newRow("same version, earlier") << "1.0.0.5" << "20240114" << "1.0.0.5" << "20240115" << false;
    QTest::newRow("same version, camera without date") << "1.0.0.5" << "20240116" << "1.0.0.5" << "" << false;
    QTest::newRow("same version, invalid date") << "1.0.0.5" << "20241340" << "1.0.0.5" << "20240115" << false;
    QTest::newRow("higher version, no dates") << "1.0.0.6" << "" << "1.0.0.5" << "" << true;
    QTest::newRow("numeric order") << "1.0.10" << "" << "1.0.9" << "" << true;
    QTest::newRow("lower version, later date") << "1.0.0.4" << "20250101" << "1.0.0.5" << "20240115" << false;
    QTest::newRow("longer is greater") << "1.2.0" << "" << "1.2" << "" << true;
    QTest::newRow("shorter is lower") << "1.2" << "" << "1.2.0" << "" << false;
    QTest::newRow("blanks trimmed") << " 1.0.0.6 " << "" << "1.0.0.5" << "" << true;
    QTest::newRow("candidate with suffix") << "1.0.0.6-beta" << "" << "1.0.0.5" << "" << false;
    QTest::newRow("camera with suffix") << "1.0.0.6" << "" << "NMB200V1.0.0.5" << "" << false;
    QTest::newRow("empty camera version") << "1.0.0.6" << "" << "" << "" << false;
}

void TestFirmwareVersion::newer()
{
    QFETCH(QString, candidate);
    QFETCH(QString, candidateDate);
    QFETCH(QString, current);
    QFETCH(QString, currentDate);
    QFETCH(bool, newer);
    QCOMPARE(isNewerFirmware(candidate, candidateDate, current, currentDate), newer);
}

void TestFirmwareVersion::deviceFirmware_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("date");
    QTest::newRow("version and date") << "NMB100V1.0.0.5.20240115" << "1.0.0.5" << "20240115";
    QTest::newRow("no date") << "NMB100V1.0.0.5" << "1.0.0.5" << "";
    QTest::newRow("extra parts ignored") << "NMB100V1.0.0.5.20240115.7" << "1.0.0.5" << "20240115";
    QTest::newRow("empty parts kept") << "NMB100V1..0.5.20240115" << "1..0.5" << "20240115";
    QTest::newRow("other prefix kept") << "NMB200V1.0.0.5" << "NMB200V1.0.0.5" << "";
    QTest::newRow("empty") << "" << "" << "";
}

void TestFirmwareVersion::deviceFirmware()
{
    QFETCH(QString, text);
    const DeviceFirmware firmware = parseDeviceFirmware(text);
    QTEST(firmware.version, "version");
    QTEST(firmware.date, "date");
}

void TestFirmwareVersion::storageBaseUrl_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("base");
    QTest::newRow("host") << "https://storage.example.com" << "https://storage.example.com";
    QTest::newRow("trailing slash dropped") << "https://storage.example.com/" << "https://storage.example.com";
    QTest::newRow("port kept") << " https://127.0.0.1:8443 " << "https://127.0.0.1:8443";
    QTest::newRow("plain http refused") << "http://storage.example.com" << "";
    QTest::newRow("path refused") << "https://storage.example.com/tessara" << "";
    QTest::newRow("query refused") << "https://storage.example.com?x=1" << "";
    QTest::newRow("user refused") << "https://me@storage.example.com" << "";
    QTest::newRow("no host") << "https://" << "";
    QTest::newRow("missing") << "" << "";
}

void TestFirmwareVersion::storageBaseUrl()
{
    QFETCH(QString, setting);
    QFETCH(QString, base);
    {
        QSettings settings(AppSettings::instance().programSettingsFilePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("cloud/storageBaseUrl"), setting);
    }
    QCOMPARE(cloudStorageBaseUrl(), base);
}

void TestFirmwareVersion::foldersFollowDebugMode()
{
    QCOMPARE(programUpdateFolder(), QStringLiteral("tessara/prod/windows"));
    QCOMPARE(firmwareUpdateFolder(), QStringLiteral("nimbrel/prod"));
    for (const QString& mode : {QStringLiteral("debug"), QStringLiteral("Debug"), QStringLiteral("release")}) {
        {
            QSettings settings(AppSettings::instance().programSettingsFilePath(), QSettings::IniFormat);
            settings.setValue(QStringLiteral("debug/mode"), mode);
        }
        const bool debug = mode == QLatin1String("debug");
        QCOMPARE(programUpdateFolder(), debug ? QStringLiteral("tessara/dev/windows") : QStringLiteral("tessara/prod/windows"));
        QCOMPARE(firmwareUpdateFolder(), debug ? QStringLiteral("nimbrel/dev") : QStringLiteral("nimbrel/prod"));
    }
}

void TestFirmwareVersion::versionQuery()
{
    const QDateTime afternoon(QDate(2026, 3, 4), QTime(15, 6, 7, 900));
    QCOMPARE(versionFilePath(afternoon), QStringLiteral("/version.json?version=20260304150607"));
    // Within one second the text is the same.
    QCOMPARE(versionFilePath(afternoon.addMSecs(-800)), versionFilePath(afternoon));
}

void TestFirmwareVersion::downloadFileName_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "https://s.example.com/tessara/Tessara_2.1.0.23.run" << "Tessara_2.1.0.23.run";
    QTest::newRow("decoded") << "https://s.example.com/a/Tessara%20Setup%E2%80%93x.run?sig=1/2"
                             << "Tessara Setup–x.run";
    QTest::newRow("encoded dot-dot") << "https://s.example.com/a/%2E%2E" << "";
    QTest::newRow("encoded slash") << "https://s.example.com/a/..%2Fevil.sh" << "";
    QTest::newRow("encoded backslash") << "https://s.example.com/a/..%5Cevil.exe" << "";
    QTest::newRow("control character") << "https://s.example.com/a/fw%0A.bin" << "";
    QTest::newRow("quote") << "https://s.example.com/a/fw%22.bin" << "";
    QTest::newRow("no file") << "https://s.example.com/a/" << "";
    QTest::newRow("dot") << "https://s.example.com/a/." << "";
}

void TestFirmwareVersion::downloadFileName()
{
    QFETCH(QString, address);
    QFETCH(QString, name);
    QCOMPARE(safeDownloadFileName(address), name);
}

TESSARA_TEST_MAIN(TestFirmwareVersion)
#include "test_firmware_version.moc"
