#pragma once

#include "devices/bluetooth/BluetoothBackend.h"
#include "devices/bluetooth/BluetoothTimeouts.h"
#include "devices/bluetooth/SimulatedLightModule.h"

#include <QMap>
#include <QSet>

#include <functional>
#include <memory>
#include <vector>

class QTimer;

// A Bluetooth host made of simulated light modules, for tests and for a demo
// without hardware. It keeps the backend contract (text forms, state rules,
// one scan end per accepted scan, deviceOffline for every failure) and can be
// scripted: the radio, which modules advertise, failed or silent connects, a
// missing service, a failed or silent subscription, failed writes and link
// loss. Outcomes come on later turns of the thread's event loop, or nested in
// the call that causes them.
class SimulatedBluetoothBackend : public BluetoothBackend
{
    Q_OBJECT
public:
    enum class Delivery { LaterTurn, Nested };

    struct WrittenFrame {
        QString address;
        QString serviceUuid;
        QString characteristicUuid;
        QByteArray data;
        bool withResponse = false;
    };

    explicit SimulatedBluetoothBackend(QObject* parent = nullptr);
    ~SimulatedBluetoothBackend() override;

    // One module named "PLX-Simulated" with the radio on.
    static SimulatedBluetoothBackend* createDemo();

    // Script.
    SimulatedLightModule* addModule(const QString& name, const QString& address);
    SimulatedLightModule* module(const QString& address) const;
    void setDelivery(Delivery delivery) { m_delivery = delivery; }
    // The host as found by the next scan or connection; also reported at once
    // as a radio change (later turn), ending a scan and every connection when
    // the radio is not on.
    void setRadio(BluetoothHostStatus status);
    void setRadioQuietly(BluetoothHostStatus status) { m_radio = status; }
    // The link of a connected module drops (reported on a later turn).
    void dropLink(const QString& address);
    // The module sends one of its own requests as a notification.
    void sendFromModule(const QString& address, const QByteArray& frame);
    void setTimeouts(int connectMs, int subscribeMs);
    void setDiscoveryWindow(int ms);

    QList<WrittenFrame> writtenFrames() const { return m_written; }

    QList<BluetoothDevice> devices() const override;
    void startDiscovery() override;
    void stopDiscovery() override;
    bool isDiscovering() const override;
    void connectToDevice(const QString& address) override;
    bool disconnectFromDevice(const QString& address) override;
    bool isDeviceReady(const QString& address) const override;
    void initializeService(const QString& address, const QString& serviceUuid) override;
    void writeCharacteristic(const QString& address, const QString& serviceUuid, const QString& characteristicUuid,
                             const QByteArray& data, bool withResponse) override;
    void shutdown() override;

private:
    struct Connection {
        quint64 id = 0;
        bool ready = false;
        bool subscribing = false;
        QSet<QString> initializedServices;
        QTimer* connectTimer = nullptr;
        QTimer* subscribeTimer = nullptr;
    };

    void deliver(std::function<void()> step);
    BluetoothHostStatus refreshHostStatus();
    void storeHostStatus(BluetoothHostStatus status);
    void endScan();
    bool releaseConnection(const QString& address, bool emitOffline);
    bool hasConnection(const QString& address, quint64 id) const;
    bool hasCharacteristic(const SimulatedLightModule* module, const QString& serviceUuid,
                           const QString& characteristicUuid) const;

    std::vector<std::unique_ptr<SimulatedLightModule>> m_modules;
    QMap<QString, BluetoothDevice> m_devices;
    QMap<QString, Connection> m_connections;
    QList<WrittenFrame> m_written;
    QTimer* m_discoveryTimer = nullptr;
    Delivery m_delivery = Delivery::LaterTurn;
    BluetoothHostStatus m_radio = BluetoothHostStatus::On;
    BluetoothHostStatus m_hostStatus = BluetoothHostStatus::Unavailable;
    bool m_discovering = false;
    bool m_shutDown = false;
    quint64 m_scanGeneration = 0;
    quint64 m_nextConnectionId = 0;
    int m_connectTimeoutMs = kBluetoothConnectTimeoutMs;
    int m_subscribeTimeoutMs = kBluetoothSubscribeTimeoutMs;
    int m_discoveryWindowMs = kBluetoothDiscoveryWindowMs;
};
