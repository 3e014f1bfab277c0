#include "devices/bluetooth/BluetoothHostStatus.h"

#include <atomic>

namespace {

// Bit 8 is "known", the low byte the status.
constexpr int kKnownBit = 0x100;
std::atomic<int> g_hostStatus{0};

BluetoothHostStatusSnapshot decode(int value)
{
    BluetoothHostStatusSnapshot snapshot;
    snapshot.known = (value & kKnownBit) != 0;
    snapshot.status = static_cast<BluetoothHostStatus>(value & 0xff);
    return snapshot;
}

} // namespace

BluetoothHostStatus bluetoothHostStatusFrom(bool available, bool powered)
{
    if (!available)
        return BluetoothHostStatus::Unavailable;
    return powered ? BluetoothHostStatus::On : BluetoothHostStatus::Off;
}

void setCachedBluetoothHostStatus(BluetoothHostStatus status)
{
    g_hostStatus.store(kKnownBit | (static_cast<int>(status) & 0xff), std::memory_order_release);
}

BluetoothHostStatus cachedBluetoothHostStatus()
{
    return cachedBluetoothHostStatusSnapshot().status;
}

bool isBluetoothHostStatusKnown()
{
    return cachedBluetoothHostStatusSnapshot().known;
}

BluetoothHostStatusSnapshot cachedBluetoothHostStatusSnapshot()
{
    return decode(g_hostStatus.load(std::memory_order_acquire));
}

void resetCachedBluetoothHostStatusForTest()
{
    g_hostStatus.store(0, std::memory_order_release);
}
