#pragma once

#include "modules/binding/BindingTypes.h"

#include <QObject>
#include <QSet>
#include <QString>

class BindingServiceDataSource;
class BindingUseCases;
class DeviceBindingRuntimeService;
struct BindDeviceRequest;

// Asks, in a "Device Pairing" question, whether a camera or a light module
// that was seen near this PC but is not bound to it should be bound now, and
// binds it through the local server on "Bind". A camera is asked about when
// the server reports it unbound, once until clearNmbPromptHandled; a light
// module unless the server reports it bound, once per run. Nothing is asked
// while the capture page suppresses it, offline, or while a chain of this
// service is outstanding. The memory of what was asked is shared with the
// capture page's own prompt and lives for the process only. GUI thread.
class BindingAutoPromptService : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDeviceInfoTimeoutMs = 3000;

    static BindingAutoPromptService& instance();

    // runtime: the process-wide service when null (not owned).
    explicit BindingAutoPromptService(DeviceBindingRuntimeService* runtime = nullptr, QObject* parent = nullptr);
    ~BindingAutoPromptService() override;

    void offerNmbDevice(const QString& deviceId, const QString& name, const QString& connType);
    void offerPlxDevice(const QString& deviceId, const QString& name);
    void requestNmbDeviceInfo();

    bool wasPrompted(const QString& key) const;
    void rememberPrompted(const QString& key);
    bool isNmbPromptHandled() const { return m_nmbPromptHandled; }
    void markNmbPromptHandled() { m_nmbPromptHandled = true; }
    void clearNmbPromptHandled() { m_nmbPromptHandled = false; }
    void setSuppressed(bool suppressed) { m_suppressed = suppressed; }
    bool isSuppressed() const { return m_suppressed; }
    bool isRequestInFlight() const { return m_requestInFlight; }

    void setDeviceInfoTimeout(int milliseconds) { m_deviceInfoTimeoutMs = milliseconds; }

private:
    DeviceBindingRuntimeService& runtime() const;
    void bind(const BindDeviceRequest& request);

    BindingServiceDataSource* m_dataSource = nullptr;
    BindingUseCases* m_useCases = nullptr;
    DeviceBindingRuntimeService* m_runtime = nullptr;
    QString m_machineId;
    bool m_requestInFlight = false;
    bool m_nmbPromptHandled = false;
    bool m_suppressed = false;
    QSet<QString> m_promptedKeys;
    QSet<QString> m_dismissedKeys;
    int m_deviceInfoTimeoutMs = kDeviceInfoTimeoutMs;
};
