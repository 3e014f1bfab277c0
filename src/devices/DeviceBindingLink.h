#pragma once

#include <QObject>
#include <QString>

// What the device links need of this PC's device bindings: the bound
// devices, the active camera connection and the binding prompt's camera
// handling. The device binding service sits above the device links, so it
// registers its implementation here at start-up; until it does, current()
// answers with a link that has no bindings, no camera address and ignores
// every report. GUI thread only.
class DeviceBindingLink : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~DeviceBindingLink() override;

    // The registered link, or the empty one when none is (never null).
    static DeviceBindingLink* current();
    // Registers the link (not owned); null unregisters. A link that is
    // destroyed while registered unregisters itself.
    static void registerLink(DeviceBindingLink* link);
    static bool isRegistered();
    // Passes on bindingsChanged and activeNmbConnectionChanged of whichever
    // link is registered, and bindingsChanged when the registration changes,
    // so that a listener need not follow the registration itself.
    static DeviceBindingLink* notifier();

    // Host text of the active camera connection; empty when there is none.
    virtual QString activeNmbAddress() const { return {}; }
    // A connected camera with an identifier and no camera bound to this PC.
    virtual bool needsNmbBinding() const { return false; }
    // The device id bound for a kind ("plx", "nmb"); empty when none.
    virtual QString boundDeviceId(const QString& kind) const;
    bool hasBinding(const QString& kind) const { return !boundDeviceId(kind).isEmpty(); }

    // Tells the server once that a bound device connected ("bt" for the
    // light), and ends that report state when it is lost.
    virtual void reportDeviceConnected(const QString& deviceId, const QString& connectionType);
    virtual void resetConnectedReport(const QString& deviceId, const QString& connectionType);

    // Asks the USB-connected camera for its identity (which may lead to the
    // pairing prompt), and forgets that it was handled for this connection.
    virtual void requestNmbDeviceInfo() {}
    virtual void clearNmbPromptHandled() {}

signals:
    void bindingsChanged();
    void activeNmbConnectionChanged();
};
