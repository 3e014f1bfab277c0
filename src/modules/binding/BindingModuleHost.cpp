/*
 * Drives the pairing window in a cycle: probe results or changed bindings lead to refreshView,
 * which asks the server about the devices found, merges the answer with this PC's bindings and
 * gives the dialog a finished list. Refresh, bind and unbind share m_requestInFlight and so
 * exclude one another; a refresh wanted meanwhile only sets m_refreshPending and is started by the
 * running request's callback. A successful bind or unbind does not edit the list but has the
 * runtime reload. Replies can arrive after the window has closed, so callbacks reach it through a
 * guarded pointer.
 */
#include "modules/binding/BindingModuleHost.h"

#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/utils/UserLogManager.h"
#include "modules/binding/BindingAutoPromptService.h"
#include "modules/binding/BindingServiceDataSource.h"
#include "modules/binding/DeviceBindingRuntimeService.h"
#include "modules/binding/DeviceBindingWidget.h"
#include "modules/binding/DeviceKinds.h"
#include "modules/binding/DeviceProbeService.h"
#include "modules/binding/ServiceBindingUseCases.h"

#include <QHash>
#include <QTimer>

namespace {

const QString kOwnerType = QStringLiteral("pc");
const QString kSelf = QStringLiteral("self");

void writeUserLog(const QString& action, bool failed)
{
    utils::UserLogManager& log = utils::UserLogManager::instance();
    if (log.isInitialized())
        log.writeLog(action, failed, QString());
}

}  // namespace

BindingModuleHost::BindingModuleHost(QObject* parent) : BindingModuleHost(Parts{}, parent) {}

BindingModuleHost::BindingModuleHost(const Parts& parts, QObject* parent)
    : QObject(parent)
    , m_runtime(parts.runtime ? parts.runtime : &DeviceBindingRuntimeService::instance())
    , m_prompt(parts.prompt)
{
    BindingDataSource* source = parts.dataSource;
    if (!source) {
        // Made without a parent and deleted in the destructor. For a source passed in,
        // m_ownDataSource stays null, so the caller's object is not deleted here.
        m_ownDataSource = new BindingServiceDataSource;
        source = m_ownDataSource;
    }
    m_useCases = new ServiceBindingUseCases(source, this);
    m_probeService = new DeviceProbeService(m_runtime, this);
    m_machineId = AppSettings::instance().machineId();
    // The automatic pairing prompt exists from now on.
    prompt();
}

BindingModuleHost::~BindingModuleHost()
{
    // A window still open outlives the host: it must not call back into it.
    disconnect(m_bindingsConnection);
    // The probe service is stopped and deleted by hand, because the QObject child cleanup runs
    // only after the host's members are gone. Deleting a child takes it off its parent's list, so
    // it is not deleted twice.
    stopProbing();
    delete m_probeService;
    m_probeService = nullptr;
    delete m_ownDataSource;
    m_ownDataSource = nullptr;
}

BindingAutoPromptService& BindingModuleHost::prompt() const
{
    return m_prompt ? *m_prompt : BindingAutoPromptService::instance();
}

void BindingModuleHost::openBindingDialog()
{
    // exec runs a nested event loop, so a second call can arrive while the first is still inside
    // it.
    if (DeviceBindingWidget* open = m_dialog.data()) {
        if (open->isMinimized())
            open->showNormal();
        open->raise();
        open->activateWindow();
        return;
    }

    auto* dialog = new DeviceBindingWidget(nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog = dialog;

    connect(dialog, &DeviceBindingWidget::bindRequested, this,
            [this, dialog](const QString& model, const QString& deviceId, const QString& connType) {
                onBindRequested(dialog, model, deviceId, connType);
            });
    connect(dialog, &DeviceBindingWidget::unbindRequested, this,
            [this, dialog](const QString& model, const QString& deviceId) {
                onUnbindRequested(dialog, model, deviceId);
            });
    // Clearing m_dialog before the widget is deleted makes a refresh that is still queued find
    // null and do nothing.
    connect(dialog, &QDialog::finished, this, [this] {
        stopProbing();
        m_dialog = nullptr;
    });
    // The context object is the dialog, so this connection ends with the window but not with the
    // host; the stored handle lets the destructor cut it. The id the probes expect is renewed
    // before the redraw.
    m_bindingsConnection = connect(m_runtime, &DeviceBindingLink::bindingsChanged, dialog, [this] {
        m_probeService->setExpectedNmbDeviceId(m_runtime->boundDeviceId(QStringLiteral("nmb")));
        refreshView(m_dialog.data());
    });
    connect(m_probeService, &DeviceProbeService::devicesChanged, this, &BindingModuleHost::onProbedDevicesChanged,
            Qt::UniqueConnection);

    dialog->setBusy(true);
    m_probeService->setExpectedNmbDeviceId(m_runtime->boundDeviceId(QStringLiteral("nmb")));
    m_probeService->start();
    m_runtime->refresh();
    onProbedDevicesChanged();

    // exec deletes the dialog after its loop ends (delete on close); the
    // guarded pointer is cleared by then.
    dialog->exec();
}

void BindingModuleHost::onProbedDevicesChanged()
{
    m_probedDevices = m_probeService->devices();
    refreshView(m_dialog.data());
}

void BindingModuleHost::refreshView(DeviceBindingWidget* dialog)
{
    if (!dialog)
        return;
    // However many changes come while a request runs, they leave one flag, so a single refresh
    // over the newest data follows.
    if (m_requestInFlight) {
        m_refreshPending = true;
        return;
    }
    const QList<DeviceBindingItem> bindings = m_runtime->bindings();
    if (!m_runtime->isOnline()) {
        const QList<ProbedDevice> list = boundEntriesOnly(bindings, m_probedDevices);
        rememberBoundDeviceSsids(list);
        dialog->setBindingActionsEnabled(false);
        dialog->setDevices(list);
        dialog->setBusy(false);
        return;
    }
    dialog->setBindingActionsEnabled(true);
    if (m_probedDevices.isEmpty()) {
        const QList<ProbedDevice> list = mergeBindingsWithProbes(bindings, {});
        rememberBoundDeviceSsids(list);
        dialog->setDevices(list);
        dialog->setBusy(false);
        return;
    }

    // Unidentified devices are left out of the query but not out of the view: the reply is not
    // expected to name them, so they come out as unbound below and are not offered for pairing.
    QStringList ids;
    for (const ProbedDevice& device : std::as_const(m_probedDevices)) {
        if (!device.deviceId.isEmpty() && device.identified)
            ids.append(device.deviceId);
    }
    // Set before the call, since a busy data source may answer before the call returns; set
    // afterwards, the flag would stay true and block later requests.
    m_requestInFlight = true;
    dialog->setBusy(true);
    QPointer<DeviceBindingWidget> guard(dialog);
    // The reply is matched against the list it was asked for, as m_probedDevices may have changed
    // by then.
    const QList<ProbedDevice> sent = m_probedDevices;
    m_useCases->queryBindingStatus(
        kOwnerType, m_machineId, ids, [this, guard, sent](const UseCaseResult<QList<BindingStatusItem>>& result) {
            // Both flags are reset first so that the follow-up refresh finds the host idle. If the
            // window was closed and reopened during the request, guard is null, but the new window
            // has set the pending flag and is served by the scheduled refresh.
            m_requestInFlight = false;
            const bool pending = m_refreshPending;
            m_refreshPending = false;
            if (!guard || pending) {
                // A newer view was asked for meanwhile: this reply is not shown.
                if (pending)
                    scheduleRefresh();
                return;
            }
            QList<ProbedDevice> devices = sent;
            // A failed query is shown like the offline state, bound devices only and no actions,
            // because the state of the others is unknown.
            if (!result.success) {
                const QList<ProbedDevice> list = boundEntriesOnly(m_runtime->bindings(), devices);
                rememberBoundDeviceSsids(list);
                guard->setBindingActionsEnabled(false);
                guard->setDevices(list);
                guard->setBusy(false);
                return;
            }
            guard->setBindingActionsEnabled(true);
            QHash<QString, BindingStatusItem> byId;
            for (const BindingStatusItem& item : result.value)
                byId.insert(item.deviceId, item);
            for (ProbedDevice& device : devices) {
                const auto found = byId.constFind(device.deviceId);
                if (found == byId.constEnd()) {
                    device.bindState = QStringLiteral("unbound");
                    continue;
                }
                device.bindState = found->bindState;
                device.boundAt = found->boundAt;
                // An empty model in the reply must not erase the one the probe found.
                if (!found->model.isEmpty())
                    device.model = found->model;
            }
            // The bindings are read again instead of captured, as they may have changed while the
            // query ran. A device among them is marked self whatever the reply said.
            const QList<ProbedDevice> list = mergeBindingsWithProbes(m_runtime->bindings(), devices);
            rememberBoundDeviceSsids(list);
            guard->setDevices(list);
            guard->setBusy(false);

            // Offers come after the view is complete. The loop uses the states from the reply, not
            // the merged list, and the prompt service decides whether a question is really asked.
            for (const ProbedDevice& device : std::as_const(devices)) {
                if (device.bindState != QLatin1String("unbound") || !device.identified)
                    continue;
                if (device.kind != 0)
                    prompt().offerPlxDevice(device.deviceId, device.ssid);
                else
                    prompt().offerNmbDevice(device.deviceId, device.ssid, device.connType);
            }
        });
}

// The zero timer starts the refresh from the event loop, after the reply's callback has returned.
// The dialog is looked up again then, so a window closed in between gives null, which refreshView
// ignores.
void BindingModuleHost::scheduleRefresh()
{
    if (!m_dialog)
        return;
    QTimer::singleShot(0, this, [this] { refreshView(m_dialog.data()); });
}

// Works in two passes joined by positionOf, which maps an id to its row. With bindings A and B and
// probes B and C, the first pass gives offline rows A and B; the second puts live data into row B
// and appends C, so the result is A, B, C.
QList<ProbedDevice> BindingModuleHost::mergeBindingsWithProbes(const QList<DeviceBindingItem>& bindings,
                                                               const QList<ProbedDevice>& probes)
{
    QList<ProbedDevice> list;
    QHash<QString, qsizetype> positionOf;
    for (const DeviceBindingItem& binding : bindings) {
        const QString id = binding.deviceId.isEmpty() ? binding.deviceSerial : binding.deviceId;
        if (id.isEmpty())
            continue;
        // The slot decides the kind, and the model is used only when the slot is empty. Anything
        // but plx counts as kind 0 and has its id normalized.
        const QString kindKey = binding.bindingSlot.isEmpty() ? deviceKindForModel(binding.model) : binding.bindingSlot;
        ProbedDevice entry;
        entry.kind = kindKey == QLatin1String("plx") ? 1 : 0;
        entry.deviceId = entry.kind == 1 ? id.trimmed() : normalizeNmbDeviceId(id);
        if (entry.deviceId.isEmpty())
            continue;
        entry.model = binding.model;
        entry.ssid = binding.ssid.trimmed();
        entry.connType = binding.connType;
        entry.bindState = kSelf;
        entry.boundAt = binding.boundAt;
        entry.lastConnectedAt = binding.lastConnectedAt;
        entry.online = false;
        entry.identified = !isFallbackNmbId(entry.deviceId);
        entry.temporaryId = isTemporaryNmbId(entry.deviceId);
        positionOf.insert(entry.deviceId, list.size());
        list.append(entry);
    }
    for (const ProbedDevice& probe : probes) {
        if (probe.deviceId.isEmpty())
            continue;
        ProbedDevice device = probe;
        // Must follow the same rule as the ids of the bindings above; otherwise a bound device
        // would get two rows, one offline and one as found nearby.
        device.deviceId = device.kind != 0 ? device.deviceId.trimmed() : normalizeNmbDeviceId(device.deviceId);
        if (device.deviceId.isEmpty())
            continue;
        const auto found = positionOf.constFind(device.deviceId);
        if (found == positionOf.constEnd()) {
            positionOf.insert(device.deviceId, list.size());
            list.append(device);
            continue;
        }
        // The probe's record takes over the row but keeps the binding's times, and its name if the
        // probe has none. The device counts as identified only if both sides say so.
        const ProbedDevice& entry = list[*found];
        device.bindState = kSelf;
        device.boundAt = entry.boundAt;
        device.lastConnectedAt = entry.lastConnectedAt;
        device.identified = entry.identified && device.identified;
        if (device.ssid.trimmed().isEmpty())
            device.ssid = entry.ssid;
        list[*found] = device;
    }
    return list;
}

QList<ProbedDevice> BindingModuleHost::boundEntriesOnly(const QList<DeviceBindingItem>& bindings,
                                                        const QList<ProbedDevice>& probes)
{
    QList<ProbedDevice> bound;
    for (const ProbedDevice& entry : mergeBindingsWithProbes(bindings, probes)) {
        if (entry.bindState == kSelf)
            bound.append(entry);
    }
    return bound;
}

// deviceBindingFromJson reads no ssid, so the name is handed to the runtime when a bound device is
// seen with one. Blank names are skipped so that they are not passed on as a device's name.
void BindingModuleHost::rememberBoundDeviceSsids(const QList<ProbedDevice>& list)
{
    for (const ProbedDevice& entry : list) {
        if (entry.bindState != kSelf)
            continue;
        const QString ssid = entry.ssid.trimmed();
        if (!ssid.isEmpty())
            m_runtime->rememberDeviceSsid(entry.deviceId, ssid);
    }
}

void BindingModuleHost::onBindRequested(DeviceBindingWidget* dialog, const QString& model, const QString& deviceId,
                                        const QString& connType)
{
    const QString trimmed = deviceId.trimmed();
    if (!dialog || trimmed.isEmpty())
        return;
    if (isFallbackNmbId(deviceId)) {
        CommonMessageBox::warning(
            dialog, tr("Device Binding"),
            tr("This NMB device does not provide a stable device ID. Update the device firmware before binding."));
        return;
    }
    // Binding the same id again passes; a different id of the same kind is stopped here, before
    // any request is sent.
    const QString kind = deviceKindForModel(model);
    const QString boundId = m_runtime->boundDeviceId(kind);
    if (!boundId.isEmpty() && boundId != trimmed) {
        CommonMessageBox::information(dialog, tr("Device Binding"),
                                      tr("This PC already has a device of this type bound. Unbind it first."));
        return;
    }

    BindDeviceRequest request;
    request.ownerType = kOwnerType;
    request.ownerId = m_machineId;
    request.model = model;
    request.deviceId = kind == QLatin1String("nmb") ? normalizeNmbDeviceId(deviceId) : trimmed;
    request.deviceSerial = request.deviceId;
    request.connType = connType;

    // The name is looked up before the request, because closing the window empties the probe list
    // and the reply may come later. Both ids are normalized for the comparison.
    QString name;
    const QString wanted = normalizeNmbDeviceId(request.deviceId);
    for (const ProbedDevice& device : std::as_const(m_probedDevices)) {
        if (normalizeNmbDeviceId(device.deviceId) == wanted) {
            name = device.ssid.trimmed();
            break;
        }
    }

    if (m_requestInFlight)
        return;
    m_requestInFlight = true;
    dialog->setBusy(true);
    QPointer<DeviceBindingWidget> guard(dialog);
    const QString requestedId = request.deviceId;
    m_useCases->bindDevice(request, [this, guard, name, requestedId](const UseCaseResult<DeviceBindingItem>& result) {
        m_requestInFlight = false;
        const bool pending = m_refreshPending;
        m_refreshPending = false;
        if (guard)
            guard->setBusy(false);
        if (result.success) {
            writeUserLog(QStringLiteral("Paired device"), false);
            if (!name.isEmpty()) {
                // The name is filed under the first non-empty of the returned id, the returned
                // serial and the id that was sent.
                QString id = result.value.deviceId;
                if (id.isEmpty())
                    id = result.value.deviceSerial;
                if (id.isEmpty())
                    id = requestedId;
                m_runtime->rememberDeviceSsid(id, name);
            }
            m_runtime->refresh();
        } else {
            writeUserLog(QStringLiteral("Failed to pair device"), true);
            if (guard) {
                CommonMessageBox::warning(guard.data(), tr("Device Binding"),
                                          result.errorMessage.isEmpty() ? tr("Device binding failed.")
                                                                        : result.errorMessage);
            }
        }
        if (pending)
            scheduleRefresh();
    });
}

void BindingModuleHost::onUnbindRequested(DeviceBindingWidget* dialog, const QString& model, const QString& deviceId)
{
    if (!dialog)
        return;
    // The guard is made before the question, since the window may be gone by the time the answer
    // is there.
    QPointer<DeviceBindingWidget> guard(dialog);
    // The question names the device as its row does.
    QString name = deviceId;
    for (const ProbedDevice& device : dialog->devices()) {
        if (device.deviceId == deviceId && !device.ssid.trimmed().isEmpty()) {
            name = device.ssid.trimmed();
            break;
        }
    }
    const int answer = CommonMessageBox::question(
        dialog, tr("Unbind Device"), tr("Are you sure you want to unbind device \"%1\"?").arg(name), tr("Unbind"),
        tr("Cancel"), CommonMessageBox::AcceptButton | CommonMessageBox::RejectButton);
    if (answer != CommonMessageBox::AcceptButton || !guard)
        return;

    UnbindDeviceRequest request;
    request.ownerType = kOwnerType;
    request.ownerId = m_machineId;
    request.model = model;
    request.deviceId = deviceId.trimmed();

    // Tested after the question, since a refresh may have started while it was open; no unbind is
    // sent in that case.
    if (m_requestInFlight)
        return;
    m_requestInFlight = true;
    guard->setBusy(true);
    const QString requestedId = request.deviceId;
    m_useCases->unbindDevice(request, [this, guard, requestedId](const UseCaseResult<UseCaseVoid>& result) {
        m_requestInFlight = false;
        const bool pending = m_refreshPending;
        m_refreshPending = false;
        if (guard)
            guard->setBusy(false);
        if (result.success) {
            writeUserLog(QStringLiteral("Unpaired device"), false);
            // The id that was sent is used, as an unbind result carries no record.
            m_runtime->markUnbound(requestedId);
            m_runtime->refresh();
        } else {
            writeUserLog(QStringLiteral("Failed to unpair device"), true);
            if (guard) {
                CommonMessageBox::warning(guard.data(), tr("Device Binding"),
                                          result.errorMessage.isEmpty() ? tr("Device unbinding failed.")
                                                                        : result.errorMessage);
            }
        }
        if (pending)
            scheduleRefresh();
    });
}

// Disconnects first, so that a devicesChanged sent out during stop cannot refill the list.
// m_requestInFlight is left alone: a running request still answers, and its callback resets the
// flag.
void BindingModuleHost::stopProbing()
{
    disconnect(m_probeService, nullptr, this, nullptr);
    m_probeService->stop();
    m_probedDevices.clear();
    m_refreshPending = false;
}
