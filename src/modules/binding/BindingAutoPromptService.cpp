/*
 * Asks the user whether a detected device should be bound to this PC, and binds it on consent. An
 * offer refreshes the runtime state, queries the binding status, shows the question and then calls
 * bind(); for the camera, requestNmbDeviceInfo can first fetch the identity over HTTP. Both device
 * kinds share m_requestInFlight, so an offer that arrives while another is being checked is
 * dropped, not queued. Callbacks that outlive a step hold a QPointer, because the service may be
 * gone when they run.
 */
#include "modules/binding/BindingAutoPromptService.h"

#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "modules/binding/BindingServiceDataSource.h"
#include "modules/binding/DeviceBindingRuntimeService.h"
#include "modules/binding/DeviceKinds.h"
#include "modules/binding/ServiceBindingUseCases.h"
#include "network/RestRequest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace {

// Goes into both the status query and the bind request, so that the two refer to the same owner.
const QString kOwnerType = QStringLiteral("pc");

}  // namespace

BindingAutoPromptService& BindingAutoPromptService::instance()
{
    // Never destroyed: offers may still arrive while the program shuts down.
    static BindingAutoPromptService* service = new BindingAutoPromptService;
    return *service;
}

BindingAutoPromptService::BindingAutoPromptService(DeviceBindingRuntimeService* runtime, QObject* parent)
    : QObject(parent),
      m_dataSource(new BindingServiceDataSource(this)),
      m_useCases(new ServiceBindingUseCases(m_dataSource, this)),
      m_runtime(runtime),
      m_machineId(AppSettings::instance().machineId())
{
}

BindingAutoPromptService::~BindingAutoPromptService() = default;

// A null runtime from the constructor stands for the shared instance, looked up at each use.
DeviceBindingRuntimeService& BindingAutoPromptService::runtime() const
{
    return m_runtime ? *m_runtime : DeviceBindingRuntimeService::instance();
}

// An empty key counts as already prompted, so a caller that asks first will not offer a device
// without an id.
bool BindingAutoPromptService::wasPrompted(const QString& key) const
{
    const QString trimmed = key.trimmed();
    return trimmed.isEmpty() || m_promptedKeys.contains(trimmed) || m_dismissedKeys.contains(trimmed);
}

// Marks a key without showing a question; offerPlxDevice then skips that id.
void BindingAutoPromptService::rememberPrompted(const QString& key)
{
    const QString trimmed = key.trimmed();
    if (!trimmed.isEmpty())
        m_promptedKeys.insert(trimmed);
}

void BindingAutoPromptService::requestNmbDeviceInfo()
{
    if (m_requestInFlight || m_nmbPromptHandled || m_suppressed)
        return;
    const QString ip = AppSettings::instance().deviceVirtualIp().trimmed();
    if (ip.isEmpty())
        return;
    // Both handlers below must lower this flag, or every later offer of either kind would be
    // refused.
    m_requestInFlight = true;
    auto* request = new RestRequest(this);
    request->setBaseUrl(QStringLiteral("http://%1/").arg(ip));
    request->setTimeout(m_deviceInfoTimeoutMs);
    // The request goes to the camera, not to the local server.
    request->setContextCheck(false);
    // With this service as the context object, Qt drops the connection when the service is
    // destroyed, so the handler needs no QPointer.
    connect(request, &RestRequest::failed, this, [this, request](int, const QString&) {
        m_requestInFlight = false;
        request->deleteLater();
    });
    connect(request, &RestRequest::success, this, [this, request](const QJsonDocument& document) {
        request->deleteLater();
        const NmbDeviceInfo info = parseNmbDeviceInfo(document.object());
        // Text for the question only: the serial number, else the model, else a fixed name.
        const QString name = !info.sn.isEmpty() ? info.sn : (!info.model.isEmpty() ? info.model : QStringLiteral("NMB-100"));
        // Must come before offerNmbDevice, which returns at once while the flag is up.
        m_requestInFlight = false;
        if (!info.mac.isEmpty())
            offerNmbDevice(info.mac, name, QStringLiteral("usb"));
    });
    request->get(QStringLiteral("cgi-bin/camnet/getdeviceinfo.cgi"));
}

void BindingAutoPromptService::offerNmbDevice(const QString& deviceId, const QString& name, const QString& connType)
{
    const QString id = normalizeNmbDeviceId(deviceId);
    if (id.isEmpty() || isFallbackNmbId(id) || isTemporaryNmbId(id))
        return;
    // The handled flag covers the camera kind as a whole, not one id: once a question has been
    // shown, a camera with another id is not offered either while the flag is set.
    if (m_requestInFlight || m_nmbPromptHandled || m_suppressed)
        return;
    m_requestInFlight = true;
    QPointer<BindingAutoPromptService> self(this);
    // Refreshes first so that hasBinding judges the current state, not an older one.
    runtime().refresh([self, id, name, connType](bool online) {
        if (!self)
            return;
        // Giving up here leaves no mark besides lowering the flag, so a later offer of the same
        // camera can try again.
        if (!online || self->runtime().hasBinding(QStringLiteral("nmb"))) {
            self->m_requestInFlight = false;
            return;
        }
        self->m_useCases->queryBindingStatus(
            kOwnerType, self->m_machineId, {id},
            [self, id, name, connType](const UseCaseResult<QList<BindingStatusItem>>& result) {
                if (!self)
                    return;
                self->m_requestInFlight = false;
                if (!result.success)
                    return;
                // An empty answer counts as unbound. Any reported state other than "unbound" ends
                // the offer.
                if (!result.value.isEmpty() && result.value.first().bindState != QLatin1String("unbound"))
                    return;
                // Set before the question opens: the in-flight flag is already down, and events
                // are still handled while the box waits, so a second offer could otherwise open
                // another box.
                self->m_nmbPromptHandled = true;
                const QString shown = name.trimmed().isEmpty() ? id : name.trimmed();
                const int answer = CommonMessageBox::question(
                    nullptr, tr("Device Pairing"),
                    tr("Product: %1\nSSID / Device ID: %2\nConnection: %3\n\nBind this device to this PC?")
                        .arg(tr("NMB-100 Eye Imaging Camera"), shown, connType.toUpper()),
                    tr("Bind"), tr("Later"), CommonMessageBox::AcceptButton | CommonMessageBox::RejectButton);
                // The service may have been destroyed while the box was open, so the pointer is
                // checked again.
                if (!self || answer != CommonMessageBox::AcceptButton)
                    return;
                self->bind(BindDeviceRequest{kOwnerType, self->m_machineId, QStringLiteral("NMB-100"), id, id,
                                             connType});
            });
    });
}

void BindingAutoPromptService::offerPlxDevice(const QString& deviceId, const QString& name)
{
    const QString id = deviceId.trimmed();
    if (id.isEmpty() || m_requestInFlight)
        return;
    // Unlike the camera, this kind is remembered by id, so another module can still be offered
    // after one was declined.
    if (m_promptedKeys.contains(id) || m_dismissedKeys.contains(id) || m_suppressed)
        return;
    m_requestInFlight = true;
    QPointer<BindingAutoPromptService> self(this);
    runtime().refresh([self, id, name](bool online) {
        if (!self)
            return;
        if (!online || self->runtime().hasBinding(QStringLiteral("plx"))) {
            self->m_requestInFlight = false;
            return;
        }
        self->m_useCases->queryBindingStatus(
            kOwnerType, self->m_machineId, {id},
            [self, id, name](const UseCaseResult<QList<BindingStatusItem>>& result) {
                if (!self)
                    return;
                self->m_requestInFlight = false;
                if (!result.success)
                    return;
                if (!result.value.isEmpty()) {
                    const QString state = result.value.first().bindState;
                    // Only these two states end the offer. An unknown state still leads to the
                    // question, whereas the camera path stops on it.
                    if (state == QLatin1String("self") || state == QLatin1String("other"))
                        return;
                }
                // Remembered before the box opens, for the same reason as the camera's handled
                // flag.
                self->m_promptedKeys.insert(id);
                const QString shown = name.trimmed().isEmpty() ? id : name.trimmed();
                const int answer = CommonMessageBox::question(
                    nullptr, tr("Device Pairing"),
                    tr("Product: %1\nSSID / Device ID: %2\nConnection: Bluetooth\n\nBind this device to this PC?")
                        .arg(tr("PLX-100 Pellix Lighting Module"), shown),
                    tr("Bind"), tr("Later"), CommonMessageBox::AcceptButton | CommonMessageBox::RejectButton);
                if (!self)
                    return;
                // Closing the box without choosing "Bind" counts as a dismissal, just like
                // "Later".
                if (answer != CommonMessageBox::AcceptButton) {
                    self->m_dismissedKeys.insert(id);
                    return;
                }
                self->bind(BindDeviceRequest{kOwnerType, self->m_machineId, QStringLiteral("PLX-100"), id, id,
                                             QStringLiteral("bt")});
            });
    });
}

// Raises the in-flight flag again, since the offer lowered it before asking; new offers are
// refused until the result arrives.
void BindingAutoPromptService::bind(const BindDeviceRequest& request)
{
    m_requestInFlight = true;
    QPointer<BindingAutoPromptService> self(this);
    m_useCases->bindDevice(request, [self](const UseCaseResult<DeviceBindingItem>& result) {
        if (!self)
            return;
        // Lowered before the message box, so an open message does not hold up offers for other
        // devices.
        self->m_requestInFlight = false;
        if (result.success) {
            CommonMessageBox::information(nullptr, tr("Device Binding"), tr("Device bound successfully."));
            // The service may have gone while the message was open. The refresh lets hasBinding
            // see the new binding on the next offer.
            if (self)
                self->runtime().refresh();
        } else {
            CommonMessageBox::warning(nullptr, tr("Device Binding"),
                                      result.errorMessage.isEmpty() ? tr("Device binding failed.")
                                                                    : result.errorMessage);
        }
    });
}
