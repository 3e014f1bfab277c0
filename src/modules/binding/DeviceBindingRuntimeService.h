#pragma once

#include "devices/DeviceBindingLink.h"
#include "modules/binding/BindingTypes.h"
#include "modules/binding/ProbedDevice.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

class BindingAutoPromptService;
class BindingDataSource;
class BindingServiceDataSource;
class BindingUseCases;
class NmbDeviceProbe;

// The address of a camera bound under a temporary id: the USB record's
// address (else the USB setting) when the USB camera is the bound one, or is
// an unidentified camera; empty otherwise. hasRecord: the probe sees a camera.
QString usbFallbackAddress(const QString& boundId, bool hasRecord, const ProbedDevice& record,
                           const QString& usbSetting);

// What a test puts in place of the runtime service's own parts; every part
// left empty is made as in the program.
struct DeviceBindingRuntimeParts
{
    BindingDataSource* refreshSource = nullptr;  // not owned
    BindingDataSource* reportSource = nullptr;   // not owned
    BindingAutoPromptService* prompt = nullptr;  // not owned; the process-wide one when empty
    bool startProbe = true;
};

// The devices bound to this PC (owner "pc", owner id the machine id): the
// list from the local server, kept in the local cache for start-up and for
// times when the server is away; the bound camera as the camera probe finds
// it (the active camera connection); one connected report per connection.
// A camera that is seen but not bound is handed to the pairing prompt.
//
// Registered at start-up as the device links' binding link. Process-wide,
// created on first use and never destroyed; GUI thread only.
class DeviceBindingRuntimeService : public DeviceBindingLink
{
    Q_OBJECT
public:
    using RefreshCallback = std::function<void(bool online)>;

    using Parts = DeviceBindingRuntimeParts;

    static DeviceBindingRuntimeService& instance();

    DeviceBindingRuntimeService() : DeviceBindingRuntimeService(Parts{}) {}
    explicit DeviceBindingRuntimeService(const Parts& parts);
    ~DeviceBindingRuntimeService() override;

    QList<DeviceBindingItem> bindings() const { return m_bindings; }
    DeviceBindingItem bindingFor(const QString& kind) const;
    QString boundDeviceId(const QString& kind) const override;
    bool isOnline() const { return m_online; }
    bool needsNmbBinding() const override;
    QString activeNmbAddress() const override { return m_activeNmbAddress; }
    QString activeNmbConnType() const { return m_activeNmbConnType; }
    QString activeNmbDeviceId() const { return m_activeNmbDeviceId; }

    void refresh(RefreshCallback done = {});
    void markUnbound(const QString& deviceId);
    void rememberDeviceSsid(const QString& deviceId, const QString& ssid);
    void reportDeviceConnected(const QString& deviceId, const QString& connType) override;
    void resetConnectedReport(const QString& deviceId, const QString& connType) override;
    void updateActiveNmbConnection();

    // The pairing prompt's camera handling, for the device links.
    void requestNmbDeviceInfo() override;
    void clearNmbPromptHandled() override;

    NmbDeviceProbe* nmbProbe() const { return m_nmbProbe; }
    void setPromptService(BindingAutoPromptService* prompt) { m_prompt = prompt; }

signals:
    void onlineChanged(bool online);

private:
    struct ConnectedReportState
    {
        qint64 seq = 0;
        bool wanted = false;
        bool inFlight = false;
        bool done = false;
    };

    BindingAutoPromptService* prompt() const;
    QList<DeviceBindingItem> cachedBindings() const;
    void writeCache(const QList<DeviceBindingItem>& list);
    void applyList(bool online, const QList<DeviceBindingItem>& list);
    void onCacheReadinessChanged();
    void sendListRequest();
    void mergeSsids(const QHash<QString, QString>& map);

    BindingServiceDataSource* m_ownRefreshSource = nullptr;
    BindingServiceDataSource* m_ownReportSource = nullptr;
    BindingUseCases* m_refreshUseCases = nullptr;
    BindingUseCases* m_reportUseCases = nullptr;
    NmbDeviceProbe* m_nmbProbe = nullptr;
    BindingAutoPromptService* m_prompt = nullptr;
    QString m_machineId;
    QList<DeviceBindingItem> m_bindings;
    QList<RefreshCallback> m_pendingCallbacks;  // of the request in flight
    QList<RefreshCallback> m_queuedCallbacks;   // of the request that follows it
    quint64 m_readCacheEpoch = 0;
    bool m_refreshInFlight = false;
    bool m_refreshAgain = false;
    bool m_online = false;
    QString m_activeNmbAddress;
    QString m_activeNmbConnType;
    QString m_activeNmbDeviceId;
    QHash<QString, ConnectedReportState> m_connectedReports;
    qint64 m_nextReportSeq = 1;
    QSet<QString> m_pendingUnbinds;
    QHash<QString, QString> m_ssidByDevice;
};
