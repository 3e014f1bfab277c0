/*
 * Checks how the program decides whether it is a server installation. The decision reads two
 * stores: an automatic-start value, which alone is enough to make it a server, and an install
 * role, which counts when it is exactly "server". The first test hands both stores in as INI
 * files; the second goes through the registry object set as the shared instance and follows the
 * answer on into the application settings. The last test pins how registry key names turn into INI
 * group names.
 */
#include "app/AppSettings.h"
#include "app/InstallRole.h"
#include "platform/InstallRegistry.h"
#include "support/TestMain.h"

#include <QSettings>
#include <QTemporaryDir>

class TestInstallRole : public QObject
{
    Q_OBJECT
private slots:
    void rule_data()
    {
        QTest::addColumn<QString>("runValue");
        QTest::addColumn<QString>("installRole");
        QTest::addColumn<bool>("server");
        QTest::newRow("nothing") << "" << "" << false;
        QTest::newRow("role server") << "" << "server" << true;
        QTest::newRow("role client") << "" << "client" << false;
        // The role is compared with its case, so "Server" does not count as "server".
        QTest::newRow("role capital") << "" << "Server" << false;
        QTest::newRow("autostart without role") << "/opt/tessara/server/QuorServer" << "" << true;
        QTest::newRow("autostart beats other role") << "/opt/tessara/server/QuorServer" << "client" << true;
    }
    void rule()
    {
        QFETCH(QString, runValue);
        QFETCH(QString, installRole);
        QFETCH(bool, server);
        QTemporaryDir dir;
        QSettings run(dir.filePath("run.ini"), QSettings::IniFormat);
        QSettings install(dir.filePath("install.ini"), QSettings::IniFormat);
        // An empty column means the key is absent, not stored as empty text; a stored empty value
        // would make the key counts below 1 instead of 0.
        if (!runValue.isEmpty())
            run.setValue("QuorServer", runValue);
        if (!installRole.isEmpty())
            install.setValue("InstallRole", installRole);
        QCOMPARE(isServerInstallRole(&run, &install), server);
        // Nothing is written by the check.
        QCOMPARE(run.allKeys().size(), runValue.isEmpty() ? 0 : 1);
        QCOMPARE(install.allKeys().size(), installRole.isEmpty() ? 0 : 1);
    }

    void defaultStoreMapsKeysToFiles()
    {
        QTemporaryDir dir;
        const QString installFile = dir.filePath("installation.ini");
        const QString userFile = dir.filePath("registry.ini");
        platform::IniInstallRegistry registry(installFile, userFile);
        // The registry lives on this function's stack and is set by address, so the instance goes
        // back to null at the end.
        platform::InstallRegistry::setInstance(&registry);

        QVERIFY(!isServerInstallRole());
        QCOMPARE(AppSettings::instance().computerRole(), QStringLiteral("client"));

        {
            // The inner scope matters: the QSettings destructor writes the change to disk, where
            // the registry can then read it.
            QSettings file(installFile, QSettings::IniFormat);
            file.setValue("Software.Halvane.Tessara/InstallRole", "server");
        }
        QVERIFY(isServerInstallRole());
        QCOMPARE(AppSettings::instance().computerRole(), QStringLiteral("server"));

        {
            QSettings file(installFile, QSettings::IniFormat);
            // Takes the server role away again, so that the last positive answer can come from the
            // automatic start alone.
            file.clear();
        }
        QVERIFY(!isServerInstallRole());
        {
            auto run = registry.openKey(QString::fromLatin1(kRunRegistryKey));
            run->setValue("QuorServer", "\"/opt/tessara/server/QuorServer\"");
        }
        // The automatic start is a per-user value: it lands in the user file.
        QSettings user(userFile, QSettings::IniFormat);
        QCOMPARE(user.value("Software.Microsoft.Windows.CurrentVersion.Run/QuorServer").toString(),
                 QStringLiteral("\"/opt/tessara/server/QuorServer\""));
        QVERIFY(isServerInstallRole());

        // A chosen role wins over the installation's.
        AppSettings::instance().setComputerRole("client");
        QCOMPARE(AppSettings::instance().computerRole(), QStringLiteral("client"));
        // Drops the chosen role from the shared settings, so it does not outlast this test.
        AppSettings::instance().removeValue("user_computer_role");
        platform::InstallRegistry::setInstance(nullptr);
    }

    void groupNames_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("perUser");
        QTest::newRow("install") << "HKEY_CURRENT_USER\\Software\\Halvane\\Tessara" << "Software.Halvane.Tessara" << false;
        QTest::newRow("run") << "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"
                             << "Software.Microsoft.Windows.CurrentVersion.Run" << true;
        // Both slash styles separate, the root name is dropped and a trailing slash adds no empty
        // part; the rest is joined with dots.
        QTest::newRow("forward slashes") << "HKEY_CURRENT_USER/Software/Halvane/Tessara/" << "Software.Halvane.Tessara" << false;
    }
    void groupNames()
    {
        QFETCH(QString, key);
        QFETCH(QString, group);
        QFETCH(bool, perUser);
        QCOMPARE(platform::IniInstallRegistry::groupForKey(key), group);
        QCOMPARE(platform::IniInstallRegistry::isPerUserKey(key), perUser);
    }
};

TESSARA_TEST_MAIN(TestInstallRole)
#include "test_install_role.moc"
