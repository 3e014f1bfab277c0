#include "devices/UsbConnectionChecker.h"

#include "platform/UsbDeviceTree.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTimer>

#include <libudev.h>

Q_LOGGING_CATEGORY(lcUsbGadget, "tessara.devices.usb")

const QList<UsbDeviceRecord>& knownUsbGadgets()
{
    static const QList<UsbDeviceRecord> gadgets{
        {QStringLiteral("0525"), QStringLiteral("A4A2"), QStringLiteral("Tessara主设备"),
         QStringLiteral("Tessara NDIS6 based Device")},
        {QStringLiteral("1D6B"), QStringLiteral("0104"), QStringLiteral("Tessara备用设备"),
         QStringLiteral("Tessara NDIS6 based Device")},
    };
    return gadgets;
}

bool matchesKnownGadget(const QString& text)
{
    for (const UsbDeviceRecord& gadget : knownUsbGadgets()) {
        if (text.contains(QStringLiteral("VID_%1&PID_%2").arg(gadget.vid, gadget.pid), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

UsbDeviceRecord parseUsbDeviceRecord(const QString& text)
{
    static const QRegularExpression vidPattern(QStringLiteral("VID_([0-9A-F]{4})"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression pidPattern(QStringLiteral("PID_([0-9A-F]{4})"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch vid = vidPattern.match(text);
    const QRegularExpressionMatch pid = pidPattern.match(text);
    if (!vid.hasMatch() || !pid.hasMatch())
        return {};
    UsbDeviceRecord record{vid.captured(1).toUpper(), pid.captured(1).toUpper(), {}, {}};
    for (const UsbDeviceRecord& gadget : knownUsbGadgets()) {
        if (gadget.vid == record.vid && gadget.pid == record.pid)
            return gadget;
    }
    record.name = QStringLiteral("Tessara设备 (VID:%1 PID:%2)").arg(record.vid, record.pid);
    record.description = QStringLiteral("未知Tessara设备");
    return record;
}

namespace {

// Node states of a network function: 0 working, 1 no driver loaded although
// one is available, 2 no driver available, 3 unreadable, 5 blocked (4, a
// restart, does not arise here).
struct FunctionState
{
    int node = 3;
    int kind = 0;  // 1 the camera's own driver, 2 another, 0 none
};

int driverKind(const QString& driver)
{
    if (driver.isEmpty())
        return 0;
    return driver == QLatin1String("rndis_host") ? 1 : 2;
}

RndisDriverStatus::DeviceVerdict nodeRule(const QList<int>& states)
{
    if (states.contains(0))
        return RndisDriverStatus::DriverOk;
    static const int rank[] = {1, 5, 4, 3, 2};  // worst first
    for (int worst : rank) {
        if (!states.contains(worst))
            continue;
        switch (worst) {
        case 1:
            return RndisDriverStatus::DriverNotLoaded;
        case 5:
            return RndisDriverStatus::DeviceDisabled;
        case 4:
            return RndisDriverStatus::RestartRequired;
        case 3:
            return RndisDriverStatus::DriverProblem;
        default:
            return RndisDriverStatus::DriverNotInstalled;
        }
    }
    return RndisDriverStatus::DriverProblem;
}

}  // namespace

RndisDriverStatus::DeviceVerdict computeDriverVerdict(const QList<UsbDeviceNode>& devices, const UsbDeviceTree& tree)
{
    QList<FunctionState> functions;
    bool driverlessGadget = false;
    for (const UsbDeviceNode& device : devices) {
        if (!matchesKnownGadget(device.instanceId))
            continue;
        if (!device.authorized) {
            functions.append({5, 0});
            continue;
        }
        if (device.networkFunctions.isEmpty()) {
            driverlessGadget = driverlessGadget || !device.anyDriverBound;
            continue;
        }
        for (const UsbNetworkFunctionNode& function : device.networkFunctions) {
            FunctionState state;
            if (!function.readable) {
                state.node = 3;
            } else if (!function.driver.isEmpty()) {
                state.node = function.hasNetInterface ? 0 : 3;
                state.kind = driverKind(function.driver);
            } else {
                const QString available = tree.driverForModalias(function.modalias);
                state.node = available.isEmpty() ? 2 : 1;
                state.kind = driverKind(available);
            }
            functions.append(state);
        }
    }
    if (functions.isEmpty())
        return driverlessGadget ? RndisDriverStatus::DriverNotLoaded : RndisDriverStatus::DeviceNotFound;

    QList<int> own;
    QList<int> all;
    for (const FunctionState& state : functions) {
        all.append(state.node);
        if (state.kind == 1)
            own.append(state.node);
    }
    if (!own.isEmpty())
        return nodeRule(own);
    if (all.contains(0))
        return RndisDriverStatus::GenericRndisDriver;
    return nodeRule(all);
}

UsbConnectionChecker::UsbConnectionChecker(QObject* parent, std::unique_ptr<UsbDeviceTree> tree)
    : QObject(parent), m_tree(tree ? std::move(tree) : makeUdevUsbDeviceTree())
{
}

UsbConnectionChecker::~UsbConnectionChecker()
{
    if (m_running)
        qCInfo(lcUsbGadget) << "Tessara USB设备检测器已停止";
    delete m_notifier;
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
}

void UsbConnectionChecker::start()
{
    if (m_running) {
        qCInfo(lcUsbGadget) << "Tessara USB设备检测器已在运行";
        return;
    }
    m_udev = udev_new();
    m_monitor = m_udev ? udev_monitor_new_from_netlink(m_udev, "udev") : nullptr;
    if (!m_monitor || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "usb", nullptr) < 0 ||
        udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "net", nullptr) < 0 ||
        udev_monitor_enable_receiving(m_monitor) < 0) {
        qCWarning(lcUsbGadget) << "注册设备通知失败，错误代码:" << errno;
        if (m_monitor)
            udev_monitor_unref(m_monitor);
        m_monitor = nullptr;
        return;
    }
    m_notifier = new QSocketNotifier(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UsbConnectionChecker::onMonitorReadable);
    m_running = true;
    qCInfo(lcUsbGadget) << "Tessara USB设备检测器启动成功";
    checkNow();
}

void UsbConnectionChecker::onMonitorReadable()
{
    while (udev_device* device = udev_monitor_receive_device(m_monitor)) {
        const QString action = QString::fromLatin1(udev_device_get_action(device));
        // A network interface names its USB device among its parents.
        udev_device* usb = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device");
        QString identity;
        if (usb) {
            const char* vid = udev_device_get_sysattr_value(usb, "idVendor");
            const char* pid = udev_device_get_sysattr_value(usb, "idProduct");
            if (vid && pid)
                identity = QStringLiteral("USB\\VID_%1&PID_%2").arg(QLatin1String(vid), QLatin1String(pid));
        }
        if (identity.isEmpty()) {
            // A removed device's attributes are gone: its PRODUCT property
            // ("vid/pid/rev", hexadecimal without leading zeros) remains.
            const QStringList product =
                QString::fromLatin1(udev_device_get_property_value(device, "PRODUCT")).split(QLatin1Char('/'));
            if (product.size() >= 2)
                identity = QStringLiteral("USB\\VID_%1&PID_%2")
                               .arg(product.at(0).rightJustified(4, QLatin1Char('0')),
                                    product.at(1).rightJustified(4, QLatin1Char('0')));
        }
        udev_device_unref(device);
        if (!matchesKnownGadget(identity))
            continue;
        const UsbDeviceRecord record = parseUsbDeviceRecord(identity);
        if (action == QLatin1String("remove")) {
            qCInfo(lcUsbGadget) << "Tessara设备移除:" << record.name << "VID:" << record.vid << "PID:" << record.pid;
            checkNow();
        } else if (action == QLatin1String("add") || action == QLatin1String("bind") ||
                   action == QLatin1String("change")) {
            qCInfo(lcUsbGadget) << "Tessara设备插入:" << record.name << "VID:" << record.vid << "PID:" << record.pid;
            if (!m_delayTimer) {
                m_delayTimer = new QTimer(this);
                m_delayTimer->setSingleShot(true);
                connect(m_delayTimer, &QTimer::timeout, this, &UsbConnectionChecker::checkNow);
            }
            m_delayTimer->start(ArrivalSettleMs);
            qCInfo(lcUsbGadget) << "启动延迟检查定时器（3秒后检查RNDIS驱动状态）";
        }
    }
}

void UsbConnectionChecker::checkNow()
{
    const QList<UsbDeviceNode> devices = m_tree->presentDevices();
    bool connected = false;
    for (const UsbDeviceNode& device : devices)
        connected = connected || matchesKnownGadget(device.instanceId);
    const RndisDriverStatus::DeviceVerdict verdict = computeDriverVerdict(devices, *m_tree);
    qCInfo(lcUsbGadget) << "设备状态更新 - USB已连接:" << connected << "驱动判定:" << int(verdict);
    emit devicePresenceUpdated(connected, verdict);
}

QString UsbConnectionChecker::gadgetLinkInterface() const
{
    for (const UsbDeviceNode& device : m_tree->presentDevices()) {
        if (!matchesKnownGadget(device.instanceId) || !device.authorized)
            continue;
        for (const UsbNetworkFunctionNode& function : device.networkFunctions) {
            if (function.readable && function.hasNetInterface && driverKind(function.driver) == 1 &&
                !function.netInterfaceName.isEmpty())
                return function.netInterfaceName;
        }
    }
    return {};
}
