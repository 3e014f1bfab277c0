#include "devices/bluetooth/UnsupportedBluetoothBackend.h"

#include <QMetaObject>

UnsupportedBluetoothBackend::UnsupportedBluetoothBackend(QObject* parent)
    : BluetoothBackend(parent)
{
    registerBluetoothMetaTypes();
    setCachedBluetoothHostStatus(BluetoothHostStatus::Unavailable);
}

QList<BluetoothDevice> UnsupportedBluetoothBackend::devices() const
{
    return {};
}

void UnsupportedBluetoothBackend::startDiscovery()
{
    if (m_shutDown || m_discovering)
        return;
    const quint64 generation = ++m_scanGeneration;
    m_discovering = true;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (m_shutDown || !m_discovering || m_scanGeneration != generation)
                return;
            setCachedBluetoothHostStatus(BluetoothHostStatus::Unavailable);
            emit hostStatusChanged(BluetoothHostStatus::Unavailable);
            if (m_discovering) {
                ++m_scanGeneration;
                m_discovering = false;
                emit deviceScanFinished();
            }
        },
        Qt::QueuedConnection);
}

void UnsupportedBluetoothBackend::stopDiscovery()
{
    if (!m_discovering)
        return;
    ++m_scanGeneration;
    m_discovering = false;
    emit deviceScanFinished();
}

bool UnsupportedBluetoothBackend::isDiscovering() const
{
    return m_discovering;
}

void UnsupportedBluetoothBackend::connectToDevice(const QString& address)
{
    if (m_shutDown || address.isEmpty())
        return;
    QMetaObject::invokeMethod(
        this,
        [this, address] {
            if (!m_shutDown)
                emit deviceOffline(address);
        },
        Qt::QueuedConnection);
}

bool UnsupportedBluetoothBackend::disconnectFromDevice(const QString&)
{
    return false;
}

bool UnsupportedBluetoothBackend::isDeviceReady(const QString&) const
{
    return false;
}

void UnsupportedBluetoothBackend::initializeService(const QString&, const QString&) {}

void UnsupportedBluetoothBackend::writeCharacteristic(const QString&, const QString&, const QString&,
                                                      const QByteArray&, bool)
{
}

void UnsupportedBluetoothBackend::shutdown()
{
    if (m_shutDown)
        return;
    ++m_scanGeneration;
    m_discovering = false;
    m_shutDown = true;
}
