// The driver setup package: version comparison, the check and its user
// text over the installation store, and the setup program beside the client.
#include "LocalServerSandbox.h"

#include "network/DriverPrerequisites.h"
#include "platform/InstallRegistry.h"
#include "platform/ProcessTable.h"
#include "support/TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

using tessara::test::LocalServerSandbox;

namespace {
// An empty version removes the key, so "never run" is an absent entry and not an empty one. The
// settings object writes the file when it goes out of scope, so the version is on disk when the
// caller goes on.
void setInstalledVersion(const LocalServerSandbox& sandbox, const QString& version)
{
    QSettings store(sandbox.installationFile(), QSettings::IniFormat);
    if (version.isEmpty())
        store.remove("Software.Halvane.Tessara/PrerequisitesVersion");
    else
        store.setValue("Software.Halvane.Tessara/PrerequisitesVersion", version);
}

// Lies beside the test program and not in the sandbox's temporary folder, which is why cleanup has
// to remove it.
QString setupFolder()
{
    return QCoreApplication::applicationDirPath() + "/prerequisites";
}
}  // namespace

// Tests that read the store or start the setup create their own LocalServerSandbox first, which
// directs the installation store to temporary files. The setup program is played by the fixture.
class TestDriverPrerequisites : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Without a desktop session the setup starts directly, never
        // behind an authentication prompt that no one could answer here.
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
    }
    // Qt Test calls this after every test function and data row, failed ones included, so no setup
    // program is left for the next test to find.
    void cleanup() { QDir(setupFolder()).removeRecursively(); }

    void compareVersionText_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("required equals itself") << "2.1.0.22" << "2.1.0.22" << 0;
        QTest::newRow("parts are numbers, not text") << "2.1.0.22" << "2.1.0.3" << 1;
        QTest::newRow("one lower") << "2.1.0.21" << "2.1.0.22" << -1;
        QTest::newRow("missing parts are zero") << "1.2" << "1.2.0.0" << 0;
        // The second parts decide, 2 against 10, and the 9 is never reached; compared as text, "2"
        // would sort after "10".
        QTest::newRow("ten above nine") << "1.2.9" << "1.10" << -1;
        QTest::newRow("first part decides") << "2" << "1.99.99.99" << 1;
        // Only the first four parts count, so 5 against 6 in fifth place still compares equal.
        QTest::newRow("fifth part ignored") << "1.2.3.4.5" << "1.2.3.4.6" << 0;
        QTest::newRow("fifth part on the required") << "2.1.0.22.9" << "2.1.0.22" << 0;
        QTest::newRow("non-numeric part is zero") << "1.x.3" << "1.0.3" << 0;
        QTest::newRow("empty against zero") << "" << "0.0.0" << 0;
        QTest::newRow("empty against a version") << "" << "0.0.1" << -1;
        QTest::newRow("longer is larger") << "1.2.0.1" << "1.2" << 1;
    }
    void compareVersionText()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        QCOMPARE(::compareVersionText(a, b), expected);
        // Swapping the arguments must flip the sign exactly, so each row checks both directions: 1
        // becomes -1 and 0 stays 0.
        QCOMPARE(::compareVersionText(b, a), -expected);
    }

    void installedVersionDecides_data()
    {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("message");
        const QString older =
            "The installed driver setup package (%1) is older than this Tessara build (2.1.0.22).";
        QTest::newRow("not run") << "" << false << "The Tessara driver setup has not been run on this computer yet.";
        QTest::newRow("required") << "2.1.0.22" << true << "";
        QTest::newRow("one build older") << "2.1.0.21" << false << older.arg("2.1.0.21");
        QTest::newRow("older in text order only") << "2.1.0.3" << false << older.arg("2.1.0.3");
        // A shorter version can still be newer: the second part, 2 against 1, settles it.
        QTest::newRow("newer") << "2.2" << true << "";
        QTest::newRow("required with a fifth part") << "2.1.0.22.1" << true << "";
    }
    void installedVersionDecides()
    {
        QFETCH(QString, installed);
        QFETCH(bool, passes);
        QFETCH(QString, message);
        // Has to exist before the version is written, since it supplies the file and makes it the
        // store that the checks read. A new one for each row keeps versions from carrying over.
        LocalServerSandbox sandbox;
        setInstalledVersion(sandbox, installed);
        QCOMPARE(readPrerequisitesVersion(), installed);
        QCOMPARE(checkWindowsPrerequisites(), passes);
        QCOMPARE(prerequisitesStatusMessage(), message);
    }

    void withoutTheSetupProgramNothingStarts()
    {
        LocalServerSandbox sandbox;
        QCOMPARE(prerequisitesSetupPath(), QString());
        QVERIFY(!launchPrerequisitesSetup());
        QVERIFY(!isPrerequisitesSetupRunning());
    }

    void setupStartsFromItsFolderAndIsSeenRunning()
    {
        LocalServerSandbox sandbox;
        const QString setup = setupFolder() + "/Tessara_Driver_Setup.exe";
        // The fixture serves as the setup because it keeps running until it is stopped or 60 s
        // have passed, which leaves time to see it running.
        QVERIFY(LocalServerSandbox::copyProgram(LocalServerSandbox::fixtureProgram(), setup));
        QCOMPARE(prerequisitesSetupPath(), setup);
        QVERIFY(!isPrerequisitesSetupRunning());

        const QString record = sandbox.tempFolder() + "/record";
        // Set before the launch so that the setup inherits it; the sandbox's destructor unsets it
        // again.
        qputenv("TESSARA_FIXTURE_RECORD", QFile::encodeName(record));
        QVERIFY(launchPrerequisitesSetup());
        // The fixture writes under a temporary name and then renames the file, so once the record
        // exists it is complete.
        QTRY_VERIFY(QFileInfo::exists(record));
        QVERIFY(isPrerequisitesSetupRunning());
        // The record holds the working folder on its first line and one more line for each
        // argument, so a single line proves that none were passed.
        QFile file(record);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Its own folder as working folder, no arguments.
        QCOMPARE(QString::fromUtf8(file.readAll()), setupFolder() + "\n");

        // Finds the setup by its path, which lies below the test program's folder. The check after
        // it polls, as the process may take a moment to disappear.
        sandbox.killStragglers();
        QTRY_VERIFY(!isPrerequisitesSetupRunning());
    }
};

TESSARA_TEST_MAIN(TestDriverPrerequisites)
#include "test_driver_prerequisites.moc"
