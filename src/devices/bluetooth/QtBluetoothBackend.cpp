#include "devices/bluetooth/QtBluetoothBackend.h"

#include "devices/bluetooth/BluetoothTimeouts.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QBluetoothUuid>
#include <QLowEnergyCharacteristic>
#include <QLowEnergyController>
#include <QLowEnergyDescriptor>
#include <QLowEnergyService>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace {

QString uuidText(const QBluetoothUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toLower();
}

// Notify when the characteristic offers it, else indicate; empty for neither.
QByteArray configurationValue(const QLowEnergyCharacteristic& characteristic)
{
    if (characteristic.properties() & QLowEnergyCharacteristic::Notify)
        return QLowEnergyCharacteristic::CCCDEnableNotification;
    if (characteristic.properties() & QLowEnergyCharacteristic::Indicate)
        return QLowEnergyCharacteristic::CCCDEnableIndication;
    return {};
}

} // namespace

struct QtBluetoothBackendPrivate {
    struct ServiceState {
        QPointer<QLowEnergyService> service;
        bool detailsDone = false;
        bool initialized = false;
        bool subscribing = false;
        QSet<QString> pendingDescriptors; // characteristic UUIDs still being configured
        QTimer* subscribeTimer = nullptr;
        QString lastWrittenCharacteristic;
    };

    struct ConnectionState {
        quint64 id = 0;
        QPointer<QLowEnergyController> controller;
        QTimer* connectTimer = nullptr;
        bool ready = false;
        bool servicesListed = false;
        QMap<QString, std::shared_ptr<ServiceState>> services;
    };

    explicit QtBluetoothBackendPrivate(QtBluetoothBackend* backend)
        : q(backend)
        , discoveryTimer(new QTimer(backend))
    {
        discoveryTimer->setSingleShot(true);
        QObject::connect(discoveryTimer, &QTimer::timeout, q, [this] { endScan(); });
    }

    QtBluetoothBackend* q;
    QTimer* discoveryTimer;
    QMap<QString, BluetoothDevice> devices;
    QMap<QString, QBluetoothDeviceInfo> deviceInfos;
    QMap<QString, std::shared_ptr<ConnectionState>> connections;
    QPointer<QBluetoothDeviceDiscoveryAgent> agent;
    QPointer<QBluetoothLocalDevice> localDevice;
    BluetoothHostStatus hostStatus = BluetoothHostStatus::Unavailable;
    bool discovering = false;
    bool shutDown = false;
    quint64 scanGeneration = 0;
    quint64 nextConnectionId = 0;
    int connectTimeoutMs = kBluetoothConnectTimeoutMs;
    int subscribeTimeoutMs = kBluetoothSubscribeTimeoutMs;
    int discoveryWindowMs = kBluetoothDiscoveryWindowMs;

    void storeHostStatus(BluetoothHostStatus status)
    {
        setCachedBluetoothHostStatus(status);
        if (status != hostStatus) {
            hostStatus = status;
            emit q->hostStatusChanged(status);
        }
    }

    static BluetoothHostStatus statusOf(QBluetoothLocalDevice::HostMode mode)
    {
        return bluetoothHostStatusFrom(true, mode != QBluetoothLocalDevice::HostPoweredOff);
    }

    BluetoothHostStatus refreshHostStatus()
    {
        // An adapter that appears later is found by the next refresh.
        if (!localDevice || !localDevice->isValid()) {
            detachRadio();
            localDevice = new QBluetoothLocalDevice(q);
            QObject::connect(localDevice, &QBluetoothLocalDevice::hostModeStateChanged, q,
                             [this](QBluetoothLocalDevice::HostMode mode) { radioChanged(mode); });
        }
        if (!localDevice->isValid()) {
            storeHostStatus(BluetoothHostStatus::Unavailable);
            return hostStatus;
        }
        storeHostStatus(statusOf(localDevice->hostMode()));
        return hostStatus;
    }

    void detachRadio()
    {
        if (localDevice) {
            QObject::disconnect(localDevice, nullptr, q, nullptr);
            delete localDevice.data();
        }
        localDevice = nullptr;
    }

    void radioChanged(QBluetoothLocalDevice::HostMode mode)
    {
        const BluetoothHostStatus status = statusOf(mode);
        storeHostStatus(status);
        if (status == BluetoothHostStatus::On)
            return;
        endScan();
        for (const QString& address : connections.keys())
            releaseConnection(address, true);
    }

    void stopAgent()
    {
        if (!agent)
            return;
        QObject::disconnect(agent, nullptr, q, nullptr);
        if (agent->isActive())
            agent->stop();
        agent->deleteLater();
        agent = nullptr;
    }

    void endScan()
    {
        if (!discovering)
            return;
        discovering = false;
        discoveryTimer->stop();
        ++scanGeneration;
        stopAgent();
        emit q->deviceScanFinished();
    }

    void advertisement(quint64 generation, const QBluetoothDeviceInfo& info)
    {
        if (!discovering || generation != scanGeneration)
            return;
        if (!(info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration))
            return;
        const QString address = formatBluetoothAddress(info.address().toUInt64());
        const BluetoothDevice existing = devices.value(address);
        BluetoothDevice device{info.name().isEmpty() ? existing.name : info.name(), address, 0};
        deviceInfos.insert(address, info);
        if (existing.address == address && existing.name == device.name && existing.addressType == 0)
            return;
        devices.insert(address, device);
        emit q->devicesUpdated();
    }

    void discoveryFailed(const QString& errorText)
    {
        qCWarning(lcBluetooth) << "BLE discovery start failed" << errorText;
        storeHostStatus(BluetoothHostStatus::Unavailable);
        endScan();
    }

    std::shared_ptr<ConnectionState> connection(const QString& address, quint64 id) const
    {
        const auto found = connections.value(address);
        return (found && found->id == id) ? found : nullptr;
    }

    bool releaseConnection(const QString& address, bool emitOffline)
    {
        const auto it = connections.find(address);
        if (it == connections.end())
            return false;
        const std::shared_ptr<ConnectionState> record = it.value();
        connections.erase(it);
        for (const auto& service : std::as_const(record->services)) {
            delete service->subscribeTimer;
            service->subscribeTimer = nullptr;
            if (service->service) {
                QObject::disconnect(service->service, nullptr, q, nullptr);
                service->service->deleteLater();
            }
        }
        record->services.clear();
        delete record->connectTimer;
        record->connectTimer = nullptr;
        if (record->controller) {
            QObject::disconnect(record->controller, nullptr, q, nullptr);
            record->controller->disconnectFromDevice();
            record->controller->deleteLater();
        }
        record->controller = nullptr;
        if (emitOffline)
            emit q->deviceOffline(address);
        return true;
    }

    void connectFailed(const QString& address, quint64 id, const QString& errorText)
    {
        if (!connection(address, id))
            return;
        qCWarning(lcBluetooth) << "BLE connection failed" << address << errorText;
        releaseConnection(address, true);
    }

    // Every service's details are known: the connection is ready when the
    // link is still up.
    void checkReady(const QString& address, quint64 id)
    {
        const auto record = connection(address, id);
        if (!record || record->ready || !record->servicesListed)
            return;
        for (const auto& service : std::as_const(record->services)) {
            if (!service->detailsDone)
                return;
        }
        if (!record->controller || record->controller->state() == QLowEnergyController::UnconnectedState) {
            releaseConnection(address, true);
            return;
        }
        record->ready = true;
        delete record->connectTimer;
        record->connectTimer = nullptr;
        emit q->deviceReady(address);
    }

    void servicesListed(const QString& address, quint64 id)
    {
        const auto record = connection(address, id);
        if (!record || record->servicesListed)
            return;
        record->servicesListed = true;
        for (const QBluetoothUuid& uuid : record->controller->services()) {
            const QString serviceUuid = uuidText(uuid);
            QLowEnergyService* platformService = record->controller->createServiceObject(uuid, q);
            if (!platformService)
                continue;
            auto state = std::make_shared<ServiceState>();
            state->service = platformService;
            if (const auto replaced = record->services.value(serviceUuid); replaced && replaced->service)
                replaced->service->deleteLater();
            record->services.insert(serviceUuid, state);
            watchService(address, id, serviceUuid, state);
        }
        for (const auto& state : std::as_const(record->services)) {
            if (state->service && state->service->state() == QLowEnergyService::RemoteService)
                state->service->discoverDetails(QLowEnergyService::SkipValueDiscovery);
            else if (state->service && state->service->state() == QLowEnergyService::RemoteServiceDiscovered)
                state->detailsDone = true;
        }
        checkReady(address, id);
    }

    void watchService(const QString& address, quint64 id, const QString& serviceUuid,
                      const std::shared_ptr<ServiceState>& state)
    {
        QLowEnergyService* service = state->service;
        const std::weak_ptr<ServiceState> weak = state;
        QObject::connect(service, &QLowEnergyService::stateChanged, q,
                         [this, address, id, weak](QLowEnergyService::ServiceState newState) {
                             const auto service = weak.lock();
                             if (!service || !connection(address, id))
                                 return;
                             // A service whose details cannot be read stays
                             // without characteristics; that is no failure.
                             if (newState == QLowEnergyService::RemoteServiceDiscovered
                                 || newState == QLowEnergyService::InvalidService) {
                                 service->detailsDone = true;
                                 checkReady(address, id);
                             }
                         });
        QObject::connect(service, &QLowEnergyService::characteristicChanged, q,
                         [this, address, id, serviceUuid](const QLowEnergyCharacteristic& characteristic,
                                                          const QByteArray& value) {
                             if (shutDown || !connection(address, id))
                                 return;
                             emit q->deviceServiceCharacteristicChanged(address, serviceUuid,
                                                                        uuidText(characteristic.uuid()), value);
                         });
        QObject::connect(service, &QLowEnergyService::descriptorWritten, q,
                         [this, address, id, serviceUuid, weak](const QLowEnergyDescriptor& descriptor,
                                                                const QByteArray&) {
                             const auto service = weak.lock();
                             if (!service || !service->subscribing || !connection(address, id))
                                 return;
                             if (descriptor.type() != QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration)
                                 return;
                             for (const QLowEnergyCharacteristic& characteristic :
                                  service->service->characteristics()) {
                                 if (characteristic.clientCharacteristicConfiguration() == descriptor)
                                     service->pendingDescriptors.remove(uuidText(characteristic.uuid()));
                             }
                             if (service->pendingDescriptors.isEmpty())
                                 subscribed(address, serviceUuid, service);
                         });
        QObject::connect(service, &QLowEnergyService::errorOccurred, q,
                         [this, address, id, weak](QLowEnergyService::ServiceError error) {
                             const auto service = weak.lock();
                             if (!service || !connection(address, id))
                                 return;
                             if (error == QLowEnergyService::DescriptorWriteError && service->subscribing) {
                                 const QStringList pending(service->pendingDescriptors.begin(),
                                                           service->pendingDescriptors.end());
                                 qCWarning(lcBluetooth) << "BLE notification subscription failed" << address
                                                        << (pending.isEmpty() ? QString() : pending.first());
                                 releaseConnection(address, true);
                             } else if (error == QLowEnergyService::CharacteristicWriteError) {
                                 qCWarning(lcBluetooth) << "BLE write failed" << address
                                                        << service->lastWrittenCharacteristic << int(error);
                             } else if (!service->detailsDone) {
                                 service->detailsDone = true;
                                 checkReady(address, id);
                             }
                         });
    }

    void subscribed(const QString& address, const QString& serviceUuid, const std::shared_ptr<ServiceState>& service)
    {
        service->subscribing = false;
        delete service->subscribeTimer;
        service->subscribeTimer = nullptr;
        service->initialized = true;
        emit q->deviceServiceReady(address, serviceUuid);
    }
};

QtBluetoothBackend::QtBluetoothBackend(QObject* parent)
    : BluetoothBackend(parent)
    , d(std::make_unique<QtBluetoothBackendPrivate>(this))
{
    registerBluetoothMetaTypes();
}

QtBluetoothBackend::~QtBluetoothBackend()
{
    shutdown();
}

void QtBluetoothBackend::setTimeouts(int connectMs, int subscribeMs)
{
    d->connectTimeoutMs = connectMs;
    d->subscribeTimeoutMs = subscribeMs;
}

void QtBluetoothBackend::setDiscoveryWindow(int ms)
{
    d->discoveryWindowMs = ms;
}

QList<BluetoothDevice> QtBluetoothBackend::devices() const
{
    return d->devices.values();
}

void QtBluetoothBackend::startDiscovery()
{
    if (d->shutDown || d->discovering)
        return;
    d->discovering = true;
    const quint64 generation = ++d->scanGeneration;
    QMap<QString, BluetoothDevice> kept;
    for (auto it = d->devices.cbegin(); it != d->devices.cend(); ++it) {
        if (d->connections.contains(it.key()))
            kept.insert(it.key(), it.value());
    }
    d->devices = kept;
    if (d->refreshHostStatus() != BluetoothHostStatus::On) {
        d->endScan();
        return;
    }
    d->stopAgent();
    auto* agent = new QBluetoothDeviceDiscoveryAgent(d->localDevice->address(), this);
    d->agent = agent;
    // The window is ours; the agent runs until it is stopped.
    agent->setLowEnergyDiscoveryTimeout(0);
    connect(agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this,
            [this, generation](const QBluetoothDeviceInfo& info) { d->advertisement(generation, info); });
    connect(agent, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
            [this, generation](const QBluetoothDeviceInfo& info, QBluetoothDeviceInfo::Fields) {
                d->advertisement(generation, info);
            });
    connect(agent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this,
            [this, generation, agent](QBluetoothDeviceDiscoveryAgent::Error) {
                if (d->discovering && generation == d->scanGeneration)
                    d->discoveryFailed(agent->errorString());
            });
    connect(agent, &QBluetoothDeviceDiscoveryAgent::finished, this, [this, generation] {
        if (generation == d->scanGeneration)
            d->endScan();
    });
    agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
    if (d->discovering && generation == d->scanGeneration && agent->error() != QBluetoothDeviceDiscoveryAgent::NoError) {
        d->discoveryFailed(agent->errorString());
        return;
    }
    if (d->discovering && generation == d->scanGeneration)
        d->discoveryTimer->start(d->discoveryWindowMs);
}

void QtBluetoothBackend::stopDiscovery()
{
    d->endScan();
}

bool QtBluetoothBackend::isDiscovering() const
{
    return d->discovering;
}

void QtBluetoothBackend::connectToDevice(const QString& text)
{
    if (d->shutDown)
        return;
    const auto number = parseBluetoothAddress(text);
    if (!number) {
        emit deviceOffline(text);
        return;
    }
    const QString address = formatBluetoothAddress(*number);
    if (d->connections.contains(address))
        return;
    if (d->refreshHostStatus() != BluetoothHostStatus::On) {
        emit deviceOffline(address);
        return;
    }
    QBluetoothDeviceInfo info = d->deviceInfos.value(address);
    if (!info.isValid()) {
        info = QBluetoothDeviceInfo(QBluetoothAddress(*number), QString(), 0);
        info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
    }
    QLowEnergyController* controller = QLowEnergyController::createCentral(info, d->localDevice->address(), this);
    if (!controller) {
        emit deviceOffline(address);
        return;
    }
    auto record = std::make_shared<QtBluetoothBackendPrivate::ConnectionState>();
    record->id = ++d->nextConnectionId;
    record->controller = controller;
    const quint64 id = record->id;
    record->connectTimer = new QTimer(this);
    record->connectTimer->setSingleShot(true);
    connect(record->connectTimer, &QTimer::timeout, this, [this, address, id] {
        if (!d->connection(address, id))
            return;
        qCWarning(lcBluetooth) << "BLE connection timed out" << address;
        d->releaseConnection(address, true);
    });
    d->connections.insert(address, record);

    connect(controller, &QLowEnergyController::connected, this, [this, address, id] {
        const auto current = d->connection(address, id);
        if (current && current->controller)
            current->controller->discoverServices();
    });
    connect(controller, &QLowEnergyController::discoveryFinished, this,
            [this, address, id] { d->servicesListed(address, id); });
    connect(controller, &QLowEnergyController::errorOccurred, this,
            [this, address, id, controller](QLowEnergyController::Error) {
                d->connectFailed(address, id, controller->errorString());
            });
    connect(controller, &QLowEnergyController::disconnected, this, [this, address, id] {
        // A link loss, or a set-up that ended before the link was usable.
        if (!d->shutDown && d->connection(address, id))
            d->releaseConnection(address, true);
    });
    record->connectTimer->start(d->connectTimeoutMs);
    controller->connectToDevice();
}

bool QtBluetoothBackend::disconnectFromDevice(const QString& address)
{
    return d->releaseConnection(normalizeBluetoothAddress(address), true);
}

bool QtBluetoothBackend::isDeviceReady(const QString& address) const
{
    const auto record = d->connections.value(normalizeBluetoothAddress(address));
    return record && record->ready;
}

void QtBluetoothBackend::initializeService(const QString& text, const QString& serviceText)
{
    const QString address = normalizeBluetoothAddress(text);
    const auto record = d->connections.value(address);
    if (d->shutDown || !record || !record->ready)
        return;
    const QString serviceUuid = normalizeBluetoothUuid(serviceText);
    const auto service = record->services.value(serviceUuid);
    if (!service || !service->service) {
        qCWarning(lcBluetooth) << "BLE service not found" << address << serviceUuid;
        d->releaseConnection(address, true);
        return;
    }
    if (service->initialized) {
        emit deviceServiceReady(address, serviceUuid);
        return;
    }
    if (service->subscribing)
        return; // the running subscription reports for this call as well

    QList<QLowEnergyCharacteristic> characteristics = service->service->characteristics();
    std::sort(characteristics.begin(), characteristics.end(),
              [](const QLowEnergyCharacteristic& a, const QLowEnergyCharacteristic& b) {
                  return uuidText(a.uuid()) < uuidText(b.uuid());
              });
    QList<QPair<QLowEnergyDescriptor, QByteArray>> writes;
    for (const QLowEnergyCharacteristic& characteristic : std::as_const(characteristics)) {
        const QByteArray value = configurationValue(characteristic);
        if (value.isEmpty())
            continue;
        const QLowEnergyDescriptor descriptor = characteristic.clientCharacteristicConfiguration();
        if (!descriptor.isValid()) {
            qCWarning(lcBluetooth) << "BLE notification subscription failed" << address
                                   << uuidText(characteristic.uuid()) << "no configuration descriptor";
            d->releaseConnection(address, true);
            return;
        }
        writes.append({descriptor, value});
        service->pendingDescriptors.insert(uuidText(characteristic.uuid()));
    }
    if (writes.isEmpty()) {
        d->subscribed(address, serviceUuid, service);
        return;
    }
    service->subscribing = true;
    const quint64 id = record->id;
    service->subscribeTimer = new QTimer(this);
    service->subscribeTimer->setSingleShot(true);
    connect(service->subscribeTimer, &QTimer::timeout, this, [this, address, id, service] {
        if (!d->connection(address, id) || !service->subscribing)
            return;
        const QStringList pending(service->pendingDescriptors.begin(), service->pendingDescriptors.end());
        qCWarning(lcBluetooth) << "BLE notification subscription timed out" << address
                               << (pending.isEmpty() ? QString() : pending.first());
        d->releaseConnection(address, true);
    });
    service->subscribeTimer->start(d->subscribeTimeoutMs);
    for (const auto& [descriptor, value] : std::as_const(writes))
        service->service->writeDescriptor(descriptor, value);
}

void QtBluetoothBackend::writeCharacteristic(const QString& text, const QString& serviceText,
                                             const QString& characteristicText, const QByteArray& data,
                                             bool withResponse)
{
    const QString address = normalizeBluetoothAddress(text);
    const auto record = d->connections.value(address);
    if (d->shutDown || !record || !record->ready)
        return;
    const QString serviceUuid = normalizeBluetoothUuid(serviceText);
    const QString characteristicUuid = normalizeBluetoothUuid(characteristicText);
    const auto service = record->services.value(serviceUuid);
    const QLowEnergyCharacteristic characteristic =
        (service && service->service) ? service->service->characteristic(QBluetoothUuid(QUuid(characteristicUuid)))
                                      : QLowEnergyCharacteristic();
    if (!characteristic.isValid()) {
        qCWarning(lcBluetooth) << "BLE write characteristic not found" << address << serviceUuid << characteristicUuid;
        return;
    }
    service->lastWrittenCharacteristic = characteristicUuid;
    service->service->writeCharacteristic(characteristic, data,
                                          withResponse ? QLowEnergyService::WriteWithResponse
                                                       : QLowEnergyService::WriteWithoutResponse);
}

void QtBluetoothBackend::shutdown()
{
    if (d->shutDown)
        return;
    d->shutDown = true;
    d->discoveryTimer->stop();
    if (d->discovering) {
        d->discovering = false;
        ++d->scanGeneration;
    }
    d->stopAgent();
    for (const QString& address : d->connections.keys())
        d->releaseConnection(address, true);
    d->detachRadio();
}
