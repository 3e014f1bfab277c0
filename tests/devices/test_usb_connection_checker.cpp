// umockdev first: its glib headers predate Qt's keyword macros.
#include <umockdev.h>

#include "devices/UsbConnectionChecker.h"
#include "platform/UsbDeviceTree.h"

#include "support/TestMain.h"
#include "UsbGadgetBench.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

// Lets a QVariant hold the verdict, which the spies' value<>() calls below depend on.
Q_DECLARE_METATYPE(RndisDriverStatus::DeviceVerdict)

using namespace usbbench;

// Tests the checker on a simulated USB tree. Devices are added to a bench, the checker reads them
// through a tree built for it, and a spy collects each presence and verdict it reports.
class TestUsbConnectionChecker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void gadgetRecords_data();
    void gadgetRecords();
    void verdicts_data();
    void verdicts();
    void unplugIsCheckedAtOnce();
    void arrivalsSettleIntoOneCheck();

private:
    // Each checker gets a tree of its own. The alias file's path is set in initTestCase, so this
    // must not be called earlier.
    std::unique_ptr<UsbDeviceTree> tree() const { return makeUdevUsbDeviceTree(m_alias); }
    // A member rather than a local because the alias file in it is needed until the last test has
    // run.
    QTemporaryDir m_dir;
    QString m_alias;
};

void TestUsbConnectionChecker::initTestCase()
{
    // Without the preload library the checker would look at the real USB devices of this machine,
    // and the results would depend on what is plugged in.
    QVERIFY2(qgetenv("LD_PRELOAD").contains("umockdev"), "run under umockdev-wrapper");
    qRegisterMetaType<RndisDriverStatus::DeviceVerdict>();
    QVERIFY(m_dir.isValid());
    m_alias = writeModulesAlias(m_dir.filePath(QStringLiteral("modules.alias")));
    QVERIFY(!m_alias.isEmpty());
}

// The texts have the form of Windows device ids. What follows the product id, such as \5&1 in the
// first row, has no influence on the result.
void TestUsbConnectionChecker::gadgetRecords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");
    QTest::addColumn<QString>("vid");
    QTest::addColumn<QString>("name");
    QTest::newRow("main gadget") << "USB\\VID_0525&PID_A4A2\\5&1" << true << "0525" << "Tessara主设备";
    // Letter case does not matter for the match, and the vendor id comes out in upper case: 1d6b
    // becomes 1D6B.
    QTest::newRow("lower case") << "usb\\vid_1d6b&pid_0104" << true << "1D6B" << "Tessara备用设备";
    // A device that is not a known gadget is still parsed, and gets a name made from its two ids.
    QTest::newRow("other device") << "USB\\VID_8087&PID_0A2B" << false << "8087"
                                  << "Tessara设备 (VID:8087 PID:0A2B)";
    // A vendor id alone is not enough: the record stays empty, its vid included.
    QTest::newRow("no product") << "USB\\VID_0525" << false << "" << "";
}

void TestUsbConnectionChecker::gadgetRecords()
{
    QFETCH(QString, text);
    QFETCH(bool, matches);
    QFETCH(QString, vid);
    QFETCH(QString, name);
    QCOMPARE(matchesKnownGadget(text), matches);
    const UsbDeviceRecord record = parseUsbDeviceRecord(text);
    QCOMPARE(record.vid, vid);
    QCOMPARE(record.name, name);
    QCOMPARE(knownUsbGadgets().size(), 2);
}

// Presence and verdict are separate results. A known gadget counts as connected in whatever state
// its driver is, while the verdict tells the states apart. The verdict is compared as a number, so
// changing the enum's values breaks these rows.
void TestUsbConnectionChecker::verdicts_data()
{
    QTest::addColumn<QString>("vid");
    QTest::addColumn<bool>("authorized");
    QTest::addColumn<QStringList>("functions");  // empty vid: no gadget
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("verdict");
    QTest::newRow("own working") << "0525" << true << QStringList{"rndis_host+net"} << true << 0;
    // One working function is enough: the row below puts a broken one in front of it and still
    // expects 0.
    QTest::newRow("own working beside a broken one")
        << "0525" << true << QStringList{"rndis_host", "rndis_host+net"} << true << 0;
    QTest::newRow("only another driver working") << "0525" << true << QStringList{"cdc_ether+net"} << true << 5;
    QTest::newRow("unauthorized") << "0525" << false << QStringList{} << true << 6;
    QTest::newRow("own unbound") << "0525" << true << QStringList{"-rndis"} << true << 2;
    // Differs from the row above only in the function: -rndis gives 2 and -ncm gives 3.
    QTest::newRow("unbound, no driver") << "0525" << true << QStringList{"-ncm"} << true << 3;
    QTest::newRow("no network function, none bound") << "0525" << true << QStringList{"storage"} << true << 2;
    QTest::newRow("second identity, lower-case ids") << "1d6b" << true << QStringList{"rndis_host+net"} << true << 0;
    // The driver works just as in the first row, but the vendor is not a known one, so the result
    // equals that of an empty bench.
    QTest::newRow("another vendor's adapter") << "8087" << true << QStringList{"rndis_host+net"} << false << 1;
    QTest::newRow("none") << "" << true << QStringList{} << false << 1;
}

void TestUsbConnectionChecker::verdicts()
{
    QFETCH(QString, vid);
    QFETCH(bool, authorized);
    QFETCH(QStringList, functions);
    QFETCH(bool, connected);
    QFETCH(int, verdict);

    // Made before the checker and therefore destroyed after it, so the simulated devices outlast
    // the tree that reads them.
    Bench bench;
    if (!vid.isEmpty()) {
        const QByteArray v = vid.toLatin1();
        // Vendor 8087 is given a4a2 too, so its row shows that a known product id does not make up
        // for a foreign vendor.
        const char* pid = vid == QLatin1String("1d6b") ? "0104" : "a4a2";
        const QString gadget = bench.addGadget(QStringLiteral("1-1"), v.constData(), pid, authorized);
        for (int i = 0; i < functions.size(); ++i)
            addFunction(bench, gadget, i, functions.at(i));
    }
    UsbConnectionChecker checker(nullptr, tree());
    QSignalSpy updates(&checker, &UsbConnectionChecker::devicePresenceUpdated);
    checker.checkNow();
    // checkNow reports before it returns, so no waiting is needed, and it reports once.
    QCOMPARE(updates.size(), 1);
    QCOMPARE(updates.at(0).at(0).toBool(), connected);
    QCOMPARE(int(updates.at(0).at(1).value<RndisDriverStatus::DeviceVerdict>()), verdict);
}

void TestUsbConnectionChecker::unplugIsCheckedAtOnce()
{
    Bench bench;
    const QString gadget = bench.addGadget(QStringLiteral("1-1"), "0525", "a4a2");
    addFunction(bench, gadget, 0, QStringLiteral("rndis_host+net"));
    UsbConnectionChecker checker(nullptr, tree());
    QSignalSpy updates(&checker, &UsbConnectionChecker::devicePresenceUpdated);
    checker.start();
    QVERIFY(checker.isRunning());
    // start makes a first check at once. Its report is cleared below so that only the removal is
    // counted.
    QCOMPARE(updates.size(), 1);
    QCOMPARE(updates.at(0).at(0).toBool(), true);
    updates.clear();

    QElapsedTimer clock;
    clock.start();
    // The event is sent while the device still exists in the bench. The checker handles it only
    // when the event loop runs in the wait below, and by then the device is gone.
    bench.uevent(gadget, "remove");
    bench.remove(gadget);
    QVERIFY(updates.wait(2000));
    // The limit is half the arrival delay of 3000 ms, so a removal that went through that delay
    // would fail here.
    QVERIFY2(clock.elapsed() < 1500, "the removal waited for the arrival delay");
    QTest::qWait(200);
    QCOMPARE(updates.size(), 1);
    QCOMPARE(updates.at(0).at(0).toBool(), false);
    QCOMPARE(int(updates.at(0).at(1).value<RndisDriverStatus::DeviceVerdict>()), 1);
}

void TestUsbConnectionChecker::arrivalsSettleIntoOneCheck()
{
    Bench bench;
    UsbConnectionChecker checker(nullptr, tree());
    QSignalSpy updates(&checker, &UsbConnectionChecker::devicePresenceUpdated);
    checker.start();
    QCOMPARE(updates.size(), 1);
    QCOMPARE(updates.at(0).at(0).toBool(), false);
    updates.clear();

    const QString gadget = bench.addGadget(QStringLiteral("1-1"), "0525", "a4a2");
    bench.uevent(gadget, "add");
    addFunction(bench, gadget, 0, QStringLiteral("rndis_host+net"));
    // The events are spread over some 600 ms, as when a device comes up step by step. All of them
    // fall within the settling time and must lead to one check.
    QTest::qWait(300);
    bench.uevent(gadget + QStringLiteral("/1-1:1.0"), "add");
    QTest::qWait(300);
    bench.uevent(gadget + QStringLiteral("/1-1:1.0"), "bind");
    QTRY_VERIFY(checker.delayTimer() && checker.delayTimer()->isActive());
    QCOMPARE(checker.delayTimer()->interval(), UsbConnectionChecker::ArrivalSettleMs);
    QCOMPARE(UsbConnectionChecker::ArrivalSettleMs, 3000);
    QCOMPARE(updates.size(), 0);
    // 4000 ms is enough for the full delay of 3000 even if it is counted from the last event.
    QVERIFY(updates.wait(4000));
    QTest::qWait(300);
    QCOMPARE(updates.size(), 1);
    QCOMPARE(updates.at(0).at(0).toBool(), true);
    QCOMPARE(int(updates.at(0).at(1).value<RndisDriverStatus::DeviceVerdict>()), 0);
}

// The testbed needs the umockdev preload library: come back under it.
int main(int argc, char** argv)
{
    // The variable marks the second start. Without it the program would go on replacing itself
    // with the wrapper for ever.
    if (qEnvironmentVariableIsEmpty("TESSARA_UMOCKDEV_WRAPPED")) {
        qputenv("TESSARA_UMOCKDEV_WRAPPED", "1");
        QList<char*> args{const_cast<char*>("umockdev-wrapper")};
        // The original arguments follow the wrapper's name, beginning with this program's own, so
        // the wrapper runs the same test with the same options.
        for (int i = 0; i < argc; ++i)
            args.append(argv[i]);
        // execvp finds the end of the list by this null pointer.
        args.append(nullptr);
        execvp("umockdev-wrapper", args.data());
        // Reached only if execvp failed, since on success it replaces this process and does not
        // return.
        perror("umockdev-wrapper");
        return 1;
    }
    // Comes before the application object, so that nothing Qt sets up with it uses the user's real
    // profile.
    tessara::test::isolateProfile();
    QApplication app(argc, argv);
    TestUsbConnectionChecker tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_usb_connection_checker.moc"
