#pragma once

#include <QList>
#include <QString>

#include <memory>

// The USB devices present on this PC as the camera's gadget detection needs
// them: each device's identity, whether it may be used, and its network
// functions (RNDIS, ECM, NCM) with their driver state.
struct UsbNetworkFunctionNode
{
    bool readable = true;       // the interface's descriptors could be read
    QString driver;             // the bound driver, empty when unbound
    bool hasNetInterface = false;  // a network interface hangs below it
    QString netInterfaceName;   // the first such interface's name ("usb0")
    QString modalias;           // for the look-up of a driver that would take it
};

struct UsbDeviceNode
{
    QString instanceId;         // "USB\VID_xxxx&PID_yyyy", digits as the device gives them
    bool authorized = true;     // false: the device is blocked on this PC
    bool anyDriverBound = false;  // some interface of the device has a driver
    QList<UsbNetworkFunctionNode> networkFunctions;
};

class UsbDeviceTree
{
public:
    virtual ~UsbDeviceTree() = default;
    virtual QList<UsbDeviceNode> presentDevices() const = 0;
    // The kernel module that would take a device of this modalias; empty
    // when none is available.
    virtual QString driverForModalias(const QString& modalias) const = 0;
};

// Over libudev (sysfs); module look-ups read the modules.alias file given,
// by default the running kernel's.
std::unique_ptr<UsbDeviceTree> makeUdevUsbDeviceTree(const QString& modulesAliasPath = QString());
QString defaultModulesAliasPath();
