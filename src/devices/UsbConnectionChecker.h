#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QTimer;
#include "platform/UsbDeviceTree.h"
struct udev;
struct udev_monitor;
class QSocketNotifier;

// A USB identity of the camera's network gadget.
struct UsbDeviceRecord
{
    QString vid;  // four hexadecimal digits, upper case
    QString pid;
    QString name;
    QString description;
};

// The camera's gadget identities, fixed for the program's run.
const QList<UsbDeviceRecord>& knownUsbGadgets();
// True when the text contains "VID_xxxx&PID_yyyy" of a known gadget, in any
// letter case.
bool matchesKnownGadget(const QString& text);
// The known gadget named by the text's "VID_"/"PID_" digits, or a generic
// record for other digits; all empty when either is missing.
UsbDeviceRecord parseUsbDeviceRecord(const QString& text);

namespace RndisDriverStatus {
// The numbers are relied on by the driver service and its prompts.
enum DeviceVerdict {
    DriverOk = 0,
    DeviceNotFound = 1,
    DriverNotLoaded = 2,
    DriverNotInstalled = 3,
    DriverProblem = 4,
    GenericRndisDriver = 5,
    DeviceDisabled = 6,
    RestartRequired = 7,
};
}  // namespace RndisDriverStatus

// The verdict over the present devices: the state of the known gadgets'
// network functions and which driver takes them.
RndisDriverStatus::DeviceVerdict computeDriverVerdict(const QList<UsbDeviceNode>& devices,
                                                      const UsbDeviceTree& tree);

// Watches the USB and network devices for the camera's gadget and reports,
// after each relevant change, whether it is connected and how its network
// driver stands. Arrivals settle for 3000 ms (a gadget brings several
// interfaces at once); a removal is checked at once. GUI thread only.
class UsbConnectionChecker : public QObject
{
    Q_OBJECT
public:
    static constexpr int ArrivalSettleMs = 3000;

    // Without a tree, the system's own over libudev.
    explicit UsbConnectionChecker(QObject* parent = nullptr, std::unique_ptr<UsbDeviceTree> tree = nullptr);
    ~UsbConnectionChecker() override;

    void start();
    bool isRunning() const { return m_running; }
    void checkNow();
    // The network interface of a connected gadget's function that works
    // under the camera's own driver ("usb0"); empty when there is none.
    QString gadgetLinkInterface() const;
    QTimer* delayTimer() const { return m_delayTimer; }

signals:
    void devicePresenceUpdated(bool deviceConnected, RndisDriverStatus::DeviceVerdict verdict);

private:
    void onMonitorReadable();

    std::unique_ptr<UsbDeviceTree> m_tree;
    bool m_running = false;
    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_delayTimer = nullptr;
};
