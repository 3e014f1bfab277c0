#pragma once

#include "modules/binding/DeviceBindingWidget.h"
#include "modules/binding/ProbedDevice.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class BindingAutoPromptService;
class BindingDataSource;
class BindingServiceDataSource;
class BindingUseCases;
class DeviceBindingRuntimeService;
class DeviceProbeService;
struct DeviceBindingItem;

// What a test puts in place of the host's parts; every part left empty is
// made as in the program.
struct BindingModuleHostParts
{
    DeviceBindingRuntimeService* runtime = nullptr;  // not owned; the process-wide one when empty
    BindingDataSource* dataSource = nullptr;         // not owned; a REST data source of its own when empty
    BindingAutoPromptService* prompt = nullptr;      // not owned; the process-wide one when empty
};

// The device binding module: while the "Device Binding" window is open it
// runs the device probes, asks the local server for the binding state of
// every device found, shows one list of this PC's bindings and the devices
// nearby, and carries out the user's Bind and Unbind, writing each outcome
// to the user operation log. One request at a time; changes that come while
// one runs lead to exactly one refresh after it. GUI thread.
class BindingModuleHost : public QObject
{
    Q_OBJECT
public:
    using Parts = BindingModuleHostParts;

    explicit BindingModuleHost(QObject* parent = nullptr);
    BindingModuleHost(const Parts& parts, QObject* parent);
    ~BindingModuleHost() override;

    // Opens the window and returns when it is closed; raises the open one
    // and returns at once.
    void openBindingDialog();

    DeviceBindingWidget* dialog() const { return m_dialog.data(); }
    DeviceProbeService* probeService() const { return m_probeService; }
    bool isRequestInFlight() const { return m_requestInFlight; }

    // The list the window shows: this PC's bindings first, in binding order,
    // with live data where a probe found them, then the probed devices
    // without a binding, in probe order.
    static QList<ProbedDevice> mergeBindingsWithProbes(const QList<DeviceBindingItem>& bindings,
                                                       const QList<ProbedDevice>& probes);
    // Only the entries bound to this PC.
    static QList<ProbedDevice> boundEntriesOnly(const QList<DeviceBindingItem>& bindings,
                                                const QList<ProbedDevice>& probes);

private:
    void onBindRequested(DeviceBindingWidget* dialog, const QString& model, const QString& deviceId,
                         const QString& connType);
    void onUnbindRequested(DeviceBindingWidget* dialog, const QString& model, const QString& deviceId);
    void onProbedDevicesChanged();
    void refreshView(DeviceBindingWidget* dialog);
    void scheduleRefresh();
    void stopProbing();
    void rememberBoundDeviceSsids(const QList<ProbedDevice>& list);
    BindingAutoPromptService& prompt() const;

    BindingServiceDataSource* m_ownDataSource = nullptr;
    BindingUseCases* m_useCases = nullptr;
    DeviceBindingRuntimeService* m_runtime = nullptr;
    DeviceProbeService* m_probeService = nullptr;
    QPointer<DeviceBindingWidget> m_dialog;
    QMetaObject::Connection m_bindingsConnection;
    QList<ProbedDevice> m_probedDevices;
    QString m_machineId;
    BindingAutoPromptService* m_prompt = nullptr;
    bool m_requestInFlight = false;
    bool m_refreshPending = false;
};
