#pragma once

#include "modules/binding/ProbedDevice.h"

#include <QObject>
#include <QPointer>

class QTimer;
class RestRequest;
struct NmbDeviceInfo;

// Finds the camera near this PC: every poll asks the device-information page
// at the USB address ("device/deviceVirtualIp"), then, when that fails or
// answers for another camera than the expected one, at the Wi-Fi address
// ("device/deviceWifiIp"). Keeps at most one camera; the second consecutive
// miss drops it. deviceChanged is emitted only when the camera appears,
// disappears or a compared field changes. One request at a time; GUI thread.
class NmbDeviceProbe : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPollIntervalMs = 3000;
    static constexpr int kRequestTimeoutMs = 3000;

    explicit NmbDeviceProbe(QObject* parent = nullptr);
    ~NmbDeviceProbe() override;

    void start();
    void stop();
    bool isRunning() const { return m_running; }
    void setExpectedDeviceId(const QString& deviceId);
    QString expectedDeviceId() const { return m_expectedDeviceId; }
    bool hasDevice() const { return m_hasDevice; }
    ProbedDevice currentDevice() const { return m_device; }

    // For tests and tools: the poll interval and the time-out of one request.
    void setPollInterval(int milliseconds);
    void setRequestTimeout(int milliseconds) { m_requestTimeoutMs = milliseconds; }

public slots:
    void poll();

signals:
    void deviceChanged();

private:
    void probeAddress(const QString& ip, const QString& connType);
    void onReply(RestRequest* request, const QJsonObject& object, const QString& ip, const QString& connType);
    void onFailure(RestRequest* request, const QString& connType);
    void acceptReply(const NmbDeviceInfo& info, const QString& ip, const QString& connType);
    void countMiss();
    void clearDevice();
    void dropPending();

    QTimer* m_pollTimer = nullptr;
    QPointer<RestRequest> m_pendingRequest;
    ProbedDevice m_device;
    QString m_expectedDeviceId;
    int m_missLimit = 2;
    int m_missCount = 0;
    bool m_hasDevice = false;
    bool m_running = false;
    int m_requestTimeoutMs = kRequestTimeoutMs;
};
