/*
 * Builds fake USB devices inside a umockdev testbed, so that code reading sysfs and uevents sees
 * gadgets that do not exist. Each step returns the sysfs path the next one needs: the gadget comes
 * first, its interfaces are added under it, and a driver link or a network interface then goes
 * below an interface. A helper runs these steps for one function from a short text. The alias file
 * stands apart from the testbed and maps interface descriptions to driver names.
 */
#pragma once

// A testbed of USB gadgets for the camera link tests; include after
// <umockdev.h>, which must come first (its glib headers predate Qt's
// keyword macros).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QtTest>

namespace usbbench {

// The ic, isc and ip fields must agree with the class values addFunction writes and with the
// patterns in writeModulesAlias. Vendor and product stay fixed whatever ids the gadget was given;
// the patterns have wildcards there.
inline const char* const RndisModalias = "usb:v0525pA4A2d0100dc00dsc00dp00ic02isc02ipffin00";
inline const char* const EcmModalias = "usb:v0525pA4A2d0100dc00dsc00dp00ic02isc06ip00in00";
inline const char* const NcmModalias = "usb:v0525pA4A2d0100dc00dsc00dp00ic02isc0dip00in00";

// A gadget in a testbed: the USB device, its interfaces, their drivers and
// the network interfaces below them.
class Bench
{
public:
    Bench() : m_bed(umockdev_testbed_new()) { QVERIFY(umockdev_in_mock_environment()); }
    ~Bench() { g_object_unref(m_bed); }

    QString addGadget(const QString& name, const char* vid, const char* pid, bool authorized = true)
    {
        // Leading zeros of the vendor id are dropped: "0525" and "a4a2" become "525/a4a2/100".
        const QByteArray product = QStringLiteral("%1/%2/100")
                                       .arg(QString::fromLatin1(vid).remove(QRegularExpression("^0+")),
                                            QString::fromLatin1(pid))
                                       .toLatin1();
        // Two lists, each closed by its own nullptr: sysfs attributes, then uevent properties.
        // Without the first nullptr, DEVTYPE and PRODUCT would be taken as attributes.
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

    // The driver directory is made on demand and can serve several interfaces. Binding the same
    // interface twice fails, because QFile::link does not replace an existing link.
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
    // umockdev hands over an allocated string, so it is copied and then released with g_free.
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
// "storage" a non-network interface, "usb-storage" the same bound.
inline void addFunction(Bench& bench, const QString& gadget, int index, const QString& kind)
{
    // A gadget path ending in "1-1" with index 0 gives "1-1:1.0".
    const QString name = QStringLiteral("%1:1.%2").arg(QFileInfo(gadget).fileName()).arg(index);
    if (kind == QLatin1String("storage") || kind == QLatin1String("usb-storage")) {
        const QString interface = bench.addInterface(gadget, name, "08", "06", "50",
                                                     "usb:v0525pA4A2d0100dc00dsc00dp00ic08isc06ip50in00");
        if (kind == QLatin1String("usb-storage"))
            bench.bind(interface, kind);
        return;
    }
    QString driver = kind;
    const bool net = driver.endsWith(QLatin1String("+net"));
    driver.remove(QLatin1String("+net"));
    // RNDIS is the fallback: a driver name that matches neither branch below gets this interface.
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
    // A leading dash leaves the interface without a driver link, so only its modalias tells what
    // could take it.
    if (!driver.startsWith(QLatin1Char('-')))
        bench.bind(interface, driver);
    // The name comes from the index alone: index 1 makes usb1 under whichever gadget.
    if (net)
        bench.addNet(interface, QStringLiteral("usb%1").arg(index));
}

// The module look-ups of the testbeds: which driver would take an RNDIS,
// an ECM and a storage function (none takes NCM).
inline QString writeModulesAlias(const QString& path)
{
    // An empty result means the file could not be opened. Otherwise the text is flushed when alias
    // goes out of scope, before the caller uses the path.
    QFile alias(path);
    if (!alias.open(QIODevice::WriteOnly))
        return {};
    alias.write("alias usb:v*p*d*dc*dsc*dp*ic02isc02ipff* rndis_host\n"
                "alias usb:v*p*d*dc*dsc*dp*ic02isc06ip00* cdc_ether\n"
                "alias usb:v*p*d*dc*dsc*dp*ic08isc06ip50* usb_storage\n");
    return path;
}

}  // namespace usbbench
