// umockdev first: its glib headers predate Qt's keyword macros.
#include <umockdev.h>

#include "devices/UsbConnectionChecker.h"
#include "platform/UsbDeviceTree.h"

#include "support/TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

Q_DECLARE_METATYPE(RndisDriverStatus::DeviceVerdict)

namespace {

const char* const RndisModalias = "usb:v0525pA4A2d0100dc00dsc00dp00ic02isc02ipffin00";
const char* const EcmModalias = "usb:v0525pA4A2d0100dc00dsc00dp00ic02isc06ip00in00";
const char* const NcmModalias = "usb:v0525pA4A2d0100dc00dsc00dp00ic02isc0dip00in00";

// A gadget in a testbed: the USB device, its interfaces, their drivers and
// the network interfaces below them.
class Bench
{
public:
    Bench() : m_bed(umockdev_testbed_new()) { QVERIFY(umockdev_in_mock_environment()); }
    ~Bench() { g_object_unref(m_bed); }

    QString addGadget(const QString& name, const char* vid, const char* pid, bool authorized = true)
    {
        const QByteArray product = QStringLiteral("%1/%2/100")
                                       .arg(QString::fromLatin1(vid).remove(QRegularExpression("^0+")),
                                            QString::fromLatin1(pid))
                                       .toLatin1();
        gchar* path = umockdev_testbed_add_device(m_bed, "usb", name.toLatin1().constData(), nullptr, "idVendor",
                                                  vid, "idProduct", pid, "authorized", authorized ? "1" : "0",
                                                  nullptr, "DEVTYPE", "usb_device", "PRODUCT", product.constData(),
                                                  nullptr);
        return take(path);
    }

    QString addInterface(const QString& parent, const QString& name, const char* cls, const char* sub,
                         const char* proto, const char* modalias)
    {
        gchar* path = umockdev_testbed_add_device(m_bed, "usb", name.toLatin1().constData(),
                                                  parent.toLatin1().constData(), "bInterfaceClass", cls,
                                                  "bInterfaceSubClass", sub, "bInterfaceProtocol", proto,
                                                  "modalias", modalias, nullptr, "DEVTYPE", "usb_interface",
                                                  "MODALIAS", modalias, nullptr);
        return take(path);
    }

    void bind(const QString& syspath, const QString& driver)
    {
        const QString root = QString::fromUtf8(umockdev_testbed_get_root_dir(m_bed));
        const QString driverDir = root + QStringLiteral("/sys/bus/usb/drivers/") + driver;
        QDir().mkpath(driverDir);
        QVERIFY(QFile::link(driverDir, root + syspath + QStringLiteral("/driver")));
    }

    void addNet(const QString& parent, const QString& name)
    {
        take(umockdev_testbed_add_device(m_bed, "net", name.toLatin1().constData(), parent.toLatin1().constData(),
                                         nullptr, "INTERFACE", name.toLatin1().constData(), nullptr));
    }

    void uevent(const QString& syspath, const char* action)
    {
        umockdev_testbed_uevent(m_bed, syspath.toLatin1().constData(), action);
    }
    void remove(const QString& syspath) { umockdev_testbed_remove_device(m_bed, syspath.toLatin1().constData()); }

private:
    static QString take(gchar* path)
    {
        const QString text = QString::fromUtf8(path);
        g_free(path);
        return text;
    }
    UMockdevTestbed* m_bed;
};

// One gadget function by a short name: "<driver>+net" bound with an
// interface, "<driver>" bound without, "-rndis"/"-ecm"/"-ncm" unbound,
// "storage" a non-network interface.
void addFunction(Bench& bench, const QString& gadget, int index, const QString& kind)
{
    const QString name = QStringLiteral("%1:1.%2").arg(QFileInfo(gadget).fileName()).arg(index);
    if (kind == QLatin1String("storage")) {
        bench.addInterface(gadget, name, "08", "06", "50", "usb:v0525pA4A2d0100dc00dsc00dp00ic08isc06ip50in00");
        return;
    }
    QString driver = kind;
    const bool net = driver.endsWith(QLatin1String("+net"));
    driver.remove(QLatin1String("+net"));
    const char* modalias = RndisModalias;
    const char* sub = "02";
    const char* proto = "ff";
    if (driver == QLatin1String("cdc_ether") || driver == QLatin1String("-ecm")) {
        modalias = EcmModalias;
        sub = "06";
        proto = "00";
    } else if (driver == QLatin1String("-ncm")) {
        modalias = NcmModalias;
        sub = "0d";
        proto = "00";
    }
    const QString interface = bench.addInterface(gadget, name, "02", sub, proto, modalias);
    if (!driver.startsWith(QLatin1Char('-')))
        bench.bind(interface, driver);
    if (net)
        bench.addNet(interface, QStringLiteral("usb%1").arg(index));
}

}  // namespace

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
    std::unique_ptr<UsbDeviceTree> tree() const { return makeUdevUsbDeviceTree(m_alias); }
    QTemporaryDir m_dir;
    QString m_alias;
};

void TestUsbConnectionChecker::initTestCase()
{
    QVERIFY2(qgetenv("LD_PRELOAD").contains("umockdev"), "run under umockdev-wrapper");
    qRegisterMetaType<RndisDriverStatus::DeviceVerdict>();
    QVERIFY(m_dir.isValid());
    m_alias = m_dir.filePath(QStringLiteral("modules.alias"));
    QFile alias(m_alias);
    QVERIFY(alias.open(QIODevice::WriteOnly));
    alias.write("alias usb:v*p*d*dc*dsc*dp*ic02isc02ipff* rndis_host\n"
                "alias usb:v*p*d*dc*dsc*dp*ic02isc06ip00* cdc_ether\n"
                "alias usb:v*p*d*dc*dsc*dp*ic08isc06ip50* usb_storage\n");
}

void TestUsbConnectionChecker::gadgetRecords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("matches");
    QTest::addColumn<QString>("vid");
    QTest::addColumn<QString>("name");
    QTest::newRow("main gadget") << "USB\\VID_0525&PID_A4A2\\5&1" << true << "0525" << "Tessara主设备";
    QTest::newRow("lower case") << "usb\\vid_1d6b&pid_0104" << true << "1D6B" << "Tessara备用设备";
    QTest::newRow("other device") << "USB\\VID_8087&PID_0A2B" << false << "8087"
                                  << "Tessara设备 (VID:8087 PID:0A2B)";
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

void TestUsbConnectionChecker::verdicts_data()
{
    QTest::addColumn<QString>("vid");
    QTest::addColumn<bool>("authorized");
    QTest::addColumn<QStringList>("functions");  // empty vid: no gadget
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("verdict");
    QTest::newRow("own working") << "0525" << true << QStringList{"rndis_host+net"} << true << 0;
    QTest::newRow("own working beside a broken one")
        << "0525" << true << QStringList{"rndis_host", "rndis_host+net"} << true << 0;
    QTest::newRow("only another driver working") << "0525" << true << QStringList{"cdc_ether+net"} << true << 5;
    QTest::newRow("unauthorized") << "0525" << false << QStringList{} << true << 6;
    QTest::newRow("own unbound") << "0525" << true << QStringList{"-rndis"} << true << 2;
    QTest::newRow("unbound, no driver") << "0525" << true << QStringList{"-ncm"} << true << 3;
    QTest::newRow("no network function, none bound") << "0525" << true << QStringList{"storage"} << true << 2;
    QTest::newRow("second identity, lower-case ids") << "1d6b" << true << QStringList{"rndis_host+net"} << true << 0;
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

    Bench bench;
    if (!vid.isEmpty()) {
        const QByteArray v = vid.toLatin1();
        const char* pid = vid == QLatin1String("1d6b") ? "0104" : "a4a2";
        const QString gadget = bench.addGadget(QStringLiteral("1-1"), v.constData(), pid, authorized);
        for (int i = 0; i < functions.size(); ++i)
            addFunction(bench, gadget, i, functions.at(i));
    }
    UsbConnectionChecker checker(nullptr, tree());
    QSignalSpy updates(&checker, &UsbConnectionChecker::devicePresenceUpdated);
    checker.checkNow();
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
    QCOMPARE(updates.size(), 1);
    QCOMPARE(updates.at(0).at(0).toBool(), true);
    updates.clear();

    QElapsedTimer clock;
    clock.start();
    bench.uevent(gadget, "remove");
    bench.remove(gadget);
    QVERIFY(updates.wait(2000));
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
    QTest::qWait(300);
    bench.uevent(gadget + QStringLiteral("/1-1:1.0"), "add");
    QTest::qWait(300);
    bench.uevent(gadget + QStringLiteral("/1-1:1.0"), "bind");
    QTRY_VERIFY(checker.delayTimer() && checker.delayTimer()->isActive());
    QCOMPARE(checker.delayTimer()->interval(), UsbConnectionChecker::ArrivalSettleMs);
    QCOMPARE(UsbConnectionChecker::ArrivalSettleMs, 3000);
    QCOMPARE(updates.size(), 0);
    QVERIFY(updates.wait(4000));
    QTest::qWait(300);
    QCOMPARE(updates.size(), 1);
    QCOMPARE(updates.at(0).at(0).toBool(), true);
    QCOMPARE(int(updates.at(0).at(1).value<RndisDriverStatus::DeviceVerdict>()), 0);
}

// The testbed needs the umockdev preload library: come back under it.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("TESSARA_UMOCKDEV_WRAPPED")) {
        qputenv("TESSARA_UMOCKDEV_WRAPPED", "1");
        QList<char*> args{const_cast<char*>("umockdev-wrapper")};
        for (int i = 0; i < argc; ++i)
            args.append(argv[i]);
        args.append(nullptr);
        execvp("umockdev-wrapper", args.data());
        perror("umockdev-wrapper");
        return 1;
    }
    tessara::test::isolateProfile();
    QApplication app(argc, argv);
    TestUsbConnectionChecker tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_usb_connection_checker.moc"
