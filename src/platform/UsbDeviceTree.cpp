/*
 * Takes a snapshot of the USB devices through libudev and looks up kernel modules in an alias
 * file. presentDevices walks the devices and has readInterfaces collect, for each, the interfaces
 * that look like network functions, with their driver and network interface. driverForModalias is
 * separate: it takes a modalias such as the snapshot carries and searches the alias file. Nothing
 * is cached, so each call sees the state of that moment, and each udev object is released in the
 * function that obtained it.
 */
#include "platform/UsbDeviceTree.h"

#include <QFile>

#include <fnmatch.h>
#include <libudev.h>
#include <sys/utsname.h>

namespace {

// The value belongs to the udev device, so it is copied here and outlives the unref. A missing or
// unreadable attribute gives an empty text, which callers use as the sign for "could not be read".
QString attribute(udev_device* device, const char* name)
{
    const char* value = udev_device_get_sysattr_value(device, name);
    return value ? QString::fromLatin1(value).trimmed() : QString();
}

// RNDIS (as a wireless controller, as vendor CDC, or as a misc function),
// CDC ECM and CDC NCM control interfaces.
bool isNetworkFunction(const QString& cls, const QString& sub, const QString& proto)
{
    // The attributes are hexadecimal texts, not numbers; lower case makes "E0" and "e0" equal.
    const QString c = cls.toLower(), s = sub.toLower(), p = proto.toLower();
    if (c == QLatin1String("e0") && s == QLatin1String("01") && p == QLatin1String("03"))
        return true;
    if (c == QLatin1String("ef") && s == QLatin1String("04") && p == QLatin1String("01"))
        return true;
    // Class 02 is decided here alone: 02/02/ff and any 02/06 or 02/0d count, while 02/02/01 does
    // not.
    if (c == QLatin1String("02"))
        return (s == QLatin1String("02") && p == QLatin1String("ff")) || s == QLatin1String("06") ||
               s == QLatin1String("0d");
    return false;
}

// The name of the first network interface below the USB interface; false
// when there is none.
bool findNetChild(udev* context, udev_device* interface, QString* name)
{
    udev_enumerate* net = udev_enumerate_new(context);
    udev_enumerate_add_match_subsystem(net, "net");
    udev_enumerate_add_match_parent(net, interface);
    udev_enumerate_scan_devices(net);
    udev_list_entry* first = udev_enumerate_get_list_entry(net);
    if (first) {
        // The device can vanish between the scan and this call. The result is then still true, as
        // it rests on the list entry, but the name stays as the caller set it.
        udev_device* child = udev_device_new_from_syspath(context, udev_list_entry_get_name(first));
        if (child) {
            *name = QString::fromLatin1(udev_device_get_sysname(child));
            udev_device_unref(child);
        }
    }
    udev_enumerate_unref(net);
    return first != nullptr;
}

// Keeps only the alias path between calls; the udev context lives within one presentDevices call.
class UdevUsbDeviceTree final : public UsbDeviceTree
{
public:
    explicit UdevUsbDeviceTree(QString aliasPath) : m_aliasPath(std::move(aliasPath)) {}

    QList<UsbDeviceNode> presentDevices() const override
    {
        QList<UsbDeviceNode> nodes;
        udev* context = udev_new();
        if (!context)
            return nodes;
        udev_enumerate* devices = udev_enumerate_new(context);
        udev_enumerate_add_match_subsystem(devices, "usb");
        udev_enumerate_add_match_property(devices, "DEVTYPE", "usb_device");
        udev_enumerate_scan_devices(devices);
        udev_list_entry* entry = nullptr;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(devices))
        {
            // Null when the device was unplugged after the scan; it is left out and there is
            // nothing to release.
            udev_device* device = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
            if (!device)
                continue;
            UsbDeviceNode node;
            // Vendor "1234" and product "abcd" give "USB\VID_1234&PID_abcd"; the digits keep their
            // case, so compare without regard to it.
            node.instanceId = QStringLiteral("USB\\VID_%1&PID_%2")
                                  .arg(attribute(device, "idVendor"), attribute(device, "idProduct"));
            // Only a literal "0" means blocked; a device without the attribute counts as
            // authorized.
            node.authorized = attribute(device, "authorized") != QLatin1String("0");
            readInterfaces(context, device, &node);
            nodes.append(node);
            udev_device_unref(device);
        }
        // The list entries belong to the enumeration, so it must stay alive until the loop has
        // ended.
        udev_enumerate_unref(devices);
        udev_unref(context);
        return nodes;
    }

    // Reads the file line by line on each call and returns the module of the first matching line,
    // even if later lines match too.
    QString driverForModalias(const QString& modalias) const override
    {
        if (modalias.isEmpty())
            return {};
        QFile file(m_aliasPath);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray wanted = modalias.toLatin1();
        while (!file.atEnd()) {
            // A usable line has three words, such as "alias usb:v*p*d*dc*dsc*dp*icE0isc01ip03in*
            // rndis_host". simplified also strips the line end, which would otherwise stick to the
            // module name.
            const QList<QByteArray> parts = file.readLine().simplified().split(' ');
            if (parts.size() == 3 && parts.at(0) == "alias" && parts.at(1).startsWith("usb:") &&
                fnmatch(parts.at(1).constData(), wanted.constData(), 0) == 0)
                return QString::fromLatin1(parts.at(2));
        }
        return {};
    }

private:
    static void readInterfaces(udev* context, udev_device* device, UsbDeviceNode* node)
    {
        udev_enumerate* interfaces = udev_enumerate_new(context);
        udev_enumerate_add_match_subsystem(interfaces, "usb");
        udev_enumerate_add_match_property(interfaces, "DEVTYPE", "usb_interface");
        udev_enumerate_add_match_parent(interfaces, device);
        udev_enumerate_scan_devices(interfaces);
        udev_list_entry* entry = nullptr;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(interfaces))
        {
            udev_device* interface = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
            if (!interface)
                continue;
            const char* driver = udev_device_get_driver(interface);
            // Set for any interface with a driver, before the filter below, so a bound interface
            // that is no network function counts too.
            if (driver)
                node->anyDriverBound = true;
            const QString cls = attribute(interface, "bInterfaceClass");
            const QString modalias = attribute(interface, "modalias");
            UsbNetworkFunctionNode function;
            function.readable = !cls.isEmpty();
            function.driver = driver ? QString::fromLatin1(driver) : QString();
            function.modalias = modalias;
            // An interface whose class cannot be read is recorded as well, with readable false, so
            // the caller can tell "unknown" from "no network function".
            if (!function.readable || isNetworkFunction(cls, attribute(interface, "bInterfaceSubClass"),
                                                        attribute(interface, "bInterfaceProtocol"))) {
                function.hasNetInterface = findNetChild(context, interface, &function.netInterfaceName);
                node->networkFunctions.append(function);
            }
            udev_device_unref(interface);
        }
        udev_enumerate_unref(interfaces);
    }

    QString m_aliasPath;
};

}  // namespace

// The folder is named after the running kernel's release: "6.1.0" gives
// "/lib/modules/6.1.0/modules.alias".
QString defaultModulesAliasPath()
{
    utsname name{};
    uname(&name);
    return QStringLiteral("/lib/modules/%1/modules.alias").arg(QString::fromLatin1(name.release));
}

std::unique_ptr<UsbDeviceTree> makeUdevUsbDeviceTree(const QString& modulesAliasPath)
{
    return std::make_unique<UdevUsbDeviceTree>(modulesAliasPath.isEmpty() ? defaultModulesAliasPath()
                                                                          : modulesAliasPath);
}
