#include "devices/bluetooth/SimulatedBluetoothBackend.h"

#include <QMetaObject>
#include <QTimer>

SimulatedBluetoothBackend::SimulatedBluetoothBackend(QObject* parent)
    : BluetoothBackend(parent)
    , m_discoveryTimer(new QTimer(this))
{
    registerBluetoothMetaTypes();
    m_discoveryTimer->setSingleShot(true);
    connect(m_discoveryTimer, &QTimer::timeout, this, &SimulatedBluetoothBackend::endScan);
}

SimulatedBluetoothBackend::~SimulatedBluetoothBackend()
{
    shutdown();
}

SimulatedBluetoothBackend* SimulatedBluetoothBackend::createDemo()
{
    auto* backend = new SimulatedBluetoothBackend;
    backend->addModule(QStringLiteral("PLX-Simulated"), QStringLiteral("0A:1B:2C:3D:4E:5F"));
    return backend;
}

SimulatedLightModule* SimulatedBluetoothBackend::addModule(const QString& name, const QString& address)
{
    m_modules.push_back(std::make_unique<SimulatedLightModule>(name, normalizeBluetoothAddress(address)));
    return m_modules.back().get();
}

SimulatedLightModule* SimulatedBluetoothBackend::module(const QString& address) const
{
    const QString canonical = normalizeBluetoothAddress(address);
    for (const auto& module : m_modules) {
        if (module->address() == canonical)
            return module.get();
    }
    return nullptr;
}

void SimulatedBluetoothBackend::setTimeouts(int connectMs, int subscribeMs)
{
    m_connectTimeoutMs = connectMs;
    m_subscribeTimeoutMs = subscribeMs;
}

void SimulatedBluetoothBackend::setDiscoveryWindow(int ms)
{
    m_discoveryWindowMs = ms;
}

void SimulatedBluetoothBackend::deliver(std::function<void()> step)
{
    if (m_delivery == Delivery::Nested)
        step();
    else
        QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

void SimulatedBluetoothBackend::storeHostStatus(BluetoothHostStatus status)
{
    setCachedBluetoothHostStatus(status);
    if (status != m_hostStatus) {
        m_hostStatus = status;
        emit hostStatusChanged(status);
    }
}

BluetoothHostStatus SimulatedBluetoothBackend::refreshHostStatus()
{
    storeHostStatus(m_radio);
    return m_hostStatus;
}

void SimulatedBluetoothBackend::setRadio(BluetoothHostStatus status)
{
    m_radio = status;
    // A radio change is reported by the platform on its own, later.
    QMetaObject::invokeMethod(
        this,
        [this, status] {
            storeHostStatus(status);
            if (status == BluetoothHostStatus::On)
                return;
            endScan();
            for (const QString& address : m_connections.keys())
                releaseConnection(address, true);
        },
        Qt::QueuedConnection);
}

QList<BluetoothDevice> SimulatedBluetoothBackend::devices() const
{
    return m_devices.values();
}

void SimulatedBluetoothBackend::startDiscovery()
{
    if (m_shutDown || m_discovering)
        return;
    m_discovering = true;
    const quint64 generation = ++m_scanGeneration;
    QMap<QString, BluetoothDevice> kept;
    for (auto it = m_devices.cbegin(); it != m_devices.cend(); ++it) {
        if (m_connections.contains(it.key()))
            kept.insert(it.key(), it.value());
    }
    m_devices = kept;
    if (refreshHostStatus() != BluetoothHostStatus::On) {
        endScan();
        return;
    }
    for (const auto& module : m_modules) {
        if (!module->present)
            continue;
        const BluetoothDevice advertised{module->name(), module->address(), 1};
        deliver([this, generation, advertised] {
            if (!m_discovering || generation != m_scanGeneration)
                return;
            BluetoothDevice device = advertised;
            const BluetoothDevice existing = m_devices.value(device.address);
            if (device.name.isEmpty())
                device.name = existing.name;
            if (existing == device)
                return;
            m_devices.insert(device.address, device);
            emit devicesUpdated();
        });
    }
    m_discoveryTimer->start(m_discoveryWindowMs);
}

void SimulatedBluetoothBackend::endScan()
{
    if (!m_discovering)
        return;
    m_discovering = false;
    m_discoveryTimer->stop();
    ++m_scanGeneration;
    emit deviceScanFinished();
}

void SimulatedBluetoothBackend::stopDiscovery()
{
    endScan();
}

bool SimulatedBluetoothBackend::isDiscovering() const
{
    return m_discovering;
}

bool SimulatedBluetoothBackend::hasConnection(const QString& address, quint64 id) const
{
    const auto it = m_connections.constFind(address);
    return it != m_connections.cend() && it->id == id;
}

void SimulatedBluetoothBackend::connectToDevice(const QString& text)
{
    if (m_shutDown)
        return;
    const auto number = parseBluetoothAddress(text);
    if (!number) {
        deliver([this, text] { emit deviceOffline(text); });
        return;
    }
    const QString address = formatBluetoothAddress(*number);
    if (m_connections.contains(address))
        return;
    SimulatedLightModule* target = module(address);
    if (refreshHostStatus() != BluetoothHostStatus::On || !target) {
        deliver([this, address] { emit deviceOffline(address); });
        return;
    }
    Connection connection;
    connection.id = ++m_nextConnectionId;
    const quint64 id = connection.id;
    connection.connectTimer = new QTimer(this);
    connection.connectTimer->setSingleShot(true);
    connect(connection.connectTimer, &QTimer::timeout, this, [this, address, id] {
        if (!hasConnection(address, id) || m_connections.value(address).ready)
            return;
        qCWarning(lcBluetooth) << "BLE connection timed out" << address;
        releaseConnection(address, true);
    });
    connection.connectTimer->start(m_connectTimeoutMs);
    m_connections.insert(address, connection);

    switch (target->connectOutcome) {
    case SimulatedLightModule::ConnectOutcome::Silent:
        return; // the time-out ends it
    case SimulatedLightModule::ConnectOutcome::Fail:
        deliver([this, address, id] {
            if (!hasConnection(address, id))
                return;
            qCWarning(lcBluetooth) << "BLE connection failed" << address << "simulated failure";
            releaseConnection(address, true);
        });
        return;
    case SimulatedLightModule::ConnectOutcome::Succeed:
        deliver([this, address, id] {
            if (m_shutDown || !hasConnection(address, id))
                return;
            Connection& record = m_connections[address];
            record.ready = true;
            delete record.connectTimer;
            record.connectTimer = nullptr;
            emit deviceReady(address);
        });
        return;
    }
}

bool SimulatedBluetoothBackend::releaseConnection(const QString& address, bool emitOffline)
{
    const auto it = m_connections.find(address);
    if (it == m_connections.end())
        return false;
    delete it->connectTimer;
    delete it->subscribeTimer;
    m_connections.erase(it);
    if (emitOffline)
        emit deviceOffline(address);
    return true;
}

bool SimulatedBluetoothBackend::disconnectFromDevice(const QString& address)
{
    return releaseConnection(normalizeBluetoothAddress(address), true);
}

bool SimulatedBluetoothBackend::isDeviceReady(const QString& address) const
{
    const auto it = m_connections.constFind(normalizeBluetoothAddress(address));
    return it != m_connections.cend() && it->ready;
}

bool SimulatedBluetoothBackend::hasCharacteristic(const SimulatedLightModule* target, const QString& serviceUuid,
                                                  const QString& characteristicUuid) const
{
    return target && target->hasLightService && target->characteristicsReadable
           && serviceUuid == QLatin1String(kLightServiceUuid)
           && characteristicUuid == QLatin1String(kLightCharacteristicUuid);
}

void SimulatedBluetoothBackend::initializeService(const QString& text, const QString& serviceText)
{
    const QString address = normalizeBluetoothAddress(text);
    const auto it = m_connections.find(address);
    if (m_shutDown || it == m_connections.end() || !it->ready)
        return;
    const QString serviceUuid = normalizeBluetoothUuid(serviceText);
    SimulatedLightModule* target = module(address);
    if (!target || !target->hasLightService || serviceUuid != QLatin1String(kLightServiceUuid)) {
        qCWarning(lcBluetooth) << "BLE service not found" << address << serviceUuid;
        releaseConnection(address, true);
        return;
    }
    if (it->initializedServices.contains(serviceUuid)) {
        emit deviceServiceReady(address, serviceUuid);
        return;
    }
    if (it->subscribing)
        return; // the running subscription reports for this call as well
    const quint64 id = it->id;
    if (!target->characteristicsReadable) {
        // Nothing to subscribe: the service is ready at once.
        it->initializedServices.insert(serviceUuid);
        emit deviceServiceReady(address, serviceUuid);
        return;
    }
    it->subscribing = true;
    it->subscribeTimer = new QTimer(this);
    it->subscribeTimer->setSingleShot(true);
    connect(it->subscribeTimer, &QTimer::timeout, this, [this, address, id] {
        if (!hasConnection(address, id))
            return;
        qCWarning(lcBluetooth) << "BLE notification subscription timed out" << address
                               << QLatin1String(kLightCharacteristicUuid);
        releaseConnection(address, true);
    });
    it->subscribeTimer->start(m_subscribeTimeoutMs);
    switch (target->subscribeOutcome) {
    case SimulatedLightModule::SubscribeOutcome::Silent:
        return;
    case SimulatedLightModule::SubscribeOutcome::Fail:
        deliver([this, address, id] {
            if (!hasConnection(address, id))
                return;
            qCWarning(lcBluetooth) << "BLE notification subscription failed" << address
                                   << QLatin1String(kLightCharacteristicUuid);
            releaseConnection(address, true);
        });
        return;
    case SimulatedLightModule::SubscribeOutcome::Succeed:
        deliver([this, address, id, serviceUuid] {
            if (m_shutDown || !hasConnection(address, id))
                return;
            Connection& record = m_connections[address];
            record.subscribing = false;
            delete record.subscribeTimer;
            record.subscribeTimer = nullptr;
            record.initializedServices.insert(serviceUuid);
            emit deviceServiceReady(address, serviceUuid);
        });
        return;
    }
}

void SimulatedBluetoothBackend::writeCharacteristic(const QString& text, const QString& serviceText,
                                                    const QString& characteristicText, const QByteArray& data,
                                                    bool withResponse)
{
    const QString address = normalizeBluetoothAddress(text);
    const auto it = m_connections.constFind(address);
    if (m_shutDown || it == m_connections.cend() || !it->ready)
        return;
    const QString serviceUuid = normalizeBluetoothUuid(serviceText);
    const QString characteristicUuid = normalizeBluetoothUuid(characteristicText);
    SimulatedLightModule* target = module(address);
    if (!hasCharacteristic(target, serviceUuid, characteristicUuid)) {
        qCWarning(lcBluetooth) << "BLE write characteristic not found" << address << serviceUuid << characteristicUuid;
        return;
    }
    m_written.append({address, serviceUuid, characteristicUuid, data, withResponse});
    if (target->writesFail) {
        // 3 is the attribute protocol's "write not permitted".
        qCWarning(lcBluetooth) << "BLE write failed" << address << characteristicUuid << 3;
        return;
    }
    const QList<QByteArray> replies = target->handleWrite(data);
    for (const QByteArray& reply : replies)
        sendFromModule(address, reply);
}

void SimulatedBluetoothBackend::sendFromModule(const QString& text, const QByteArray& frame)
{
    const QString address = normalizeBluetoothAddress(text);
    const auto it = m_connections.constFind(address);
    if (it == m_connections.cend())
        return;
    const quint64 id = it->id;
    deliver([this, address, id, frame] {
        if (m_shutDown || !hasConnection(address, id)
            || !m_connections.value(address).initializedServices.contains(QLatin1String(kLightServiceUuid)))
            return;
        emit deviceServiceCharacteristicChanged(address, QLatin1String(kLightServiceUuid),
                                                QLatin1String(kLightCharacteristicUuid), frame);
    });
}

void SimulatedBluetoothBackend::dropLink(const QString& text)
{
    const QString address = normalizeBluetoothAddress(text);
    const auto it = m_connections.constFind(address);
    if (it == m_connections.cend())
        return;
    const quint64 id = it->id;
    QMetaObject::invokeMethod(
        this,
        [this, address, id] {
            if (!m_shutDown && hasConnection(address, id))
                releaseConnection(address, true);
        },
        Qt::QueuedConnection);
}

void SimulatedBluetoothBackend::shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    m_discoveryTimer->stop();
    if (m_discovering) {
        m_discovering = false;
        ++m_scanGeneration;
    }
    for (const QString& address : m_connections.keys())
        releaseConnection(address, true);
}
