#include "devices/bluetooth/BluetoothDeviceManager.h"

#include "app/AppSettings.h"
#include "devices/bluetooth/QtBluetoothBackend.h"
#include "devices/bluetooth/SimulatedBluetoothBackend.h"
#include "devices/bluetooth/UnsupportedBluetoothBackend.h"

BluetoothDeviceManager::BluetoothDeviceManager(QObject* parent)
    : BluetoothDeviceManager(createConfiguredBackend(), parent)
{
}

BluetoothDeviceManager::BluetoothDeviceManager(BluetoothBackend* backend, QObject* parent)
    : QObject(parent)
{
    registerBluetoothMetaTypes();
    adopt(backend);
}

BluetoothDeviceManager::~BluetoothDeviceManager()
{
    shutdown();
}

BluetoothBackend* BluetoothDeviceManager::createConfiguredBackend()
{
    const QString kind =
        AppSettings::instance().programValue(QStringLiteral("debug/bluetoothBackend"), QStringLiteral("qt")).toString();
    if (kind == QLatin1String("simulated"))
        return SimulatedBluetoothBackend::createDemo();
    if (kind == QLatin1String("unsupported"))
        return new UnsupportedBluetoothBackend;
    if (kind != QLatin1String("qt"))
        qCWarning(lcBluetooth) << "Unknown Bluetooth backend setting" << kind << "- using the Qt backend";
    return new QtBluetoothBackend;
}

void BluetoothDeviceManager::adopt(BluetoothBackend* backend)
{
    m_backend = backend;
    if (!backend)
        return;
    if (!backend->parent())
        backend->setParent(this);
    connect(backend, &BluetoothBackend::devicesUpdated, this, &BluetoothDeviceManager::devicesUpdated);
    connect(backend, &BluetoothBackend::deviceScanFinished, this, &BluetoothDeviceManager::deviceScanFinished);
    connect(backend, &BluetoothBackend::hostStatusChanged, this, &BluetoothDeviceManager::hostStatusChanged);
    connect(backend, &BluetoothBackend::deviceReady, this, &BluetoothDeviceManager::deviceReady);
    connect(backend, &BluetoothBackend::deviceOffline, this, &BluetoothDeviceManager::deviceOffline);
    connect(backend, &BluetoothBackend::deviceServiceReady, this, &BluetoothDeviceManager::deviceServiceReady);
    connect(backend, &BluetoothBackend::deviceServiceCharacteristicChanged, this,
            &BluetoothDeviceManager::deviceServiceCharacteristicChanged);
}

QList<BluetoothDevice> BluetoothDeviceManager::devices() const
{
    return m_backend ? m_backend->devices() : QList<BluetoothDevice>();
}

void BluetoothDeviceManager::startDiscovery()
{
    if (!m_shutDown && m_backend)
        m_backend->startDiscovery();
}

void BluetoothDeviceManager::stopDiscovery()
{
    if (m_backend)
        m_backend->stopDiscovery();
}

void BluetoothDeviceManager::connectToDevice(const QString& address)
{
    if (!m_shutDown && m_backend && !address.isEmpty())
        m_backend->connectToDevice(address);
}

bool BluetoothDeviceManager::disconnectFromDevice(const QString& address)
{
    if (!m_backend || address.isEmpty())
        return false;
    return m_backend->disconnectFromDevice(address);
}

bool BluetoothDeviceManager::isDeviceReady(const QString& address) const
{
    return m_backend && !address.isEmpty() && m_backend->isDeviceReady(address);
}

void BluetoothDeviceManager::initializeService(const QString& address, const QString& serviceUuid)
{
    if (!m_shutDown && m_backend)
        m_backend->initializeService(address, serviceUuid);
}

void BluetoothDeviceManager::writeCharacteristic(const QString& address, const QString& serviceUuid,
                                                 const QString& characteristicUuid, const QByteArray& data,
                                                 bool withResponse)
{
    if (!m_shutDown && m_backend)
        m_backend->writeCharacteristic(address, serviceUuid, characteristicUuid, data, withResponse);
}

void BluetoothDeviceManager::shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    if (m_backend)
        m_backend->shutdown();
}
