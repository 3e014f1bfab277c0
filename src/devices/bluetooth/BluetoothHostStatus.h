#pragma once

#include <QMetaType>

// What the PC's Bluetooth host can do right now. The numeric values travel in
// queued signals and are compared by callers, so they never change.
enum class BluetoothHostStatus : int {
    Unavailable = 0, // no adapter; also the value before anything was learned
    Off = 1,         // an adapter exists but its radio is not on
    On = 2,          // the radio is on
};
Q_DECLARE_METATYPE(BluetoothHostStatus)

// 0 when not available; otherwise 2 when powered, 1 when not.
BluetoothHostStatus bluetoothHostStatusFrom(bool available, bool powered);

// Process-wide cache of the last host status a backend learned. Backends write
// it on the Bluetooth thread and the GUI thread reads it, so the status and
// its "known" flag are kept in one atomic value: a reader never sees "known"
// without the status that made it known.
void setCachedBluetoothHostStatus(BluetoothHostStatus status);
BluetoothHostStatus cachedBluetoothHostStatus();
bool isBluetoothHostStatusKnown();

// Both values read at once (for a reader that needs them to agree).
struct BluetoothHostStatusSnapshot {
    bool known = false;
    BluetoothHostStatus status = BluetoothHostStatus::Unavailable;
};
BluetoothHostStatusSnapshot cachedBluetoothHostStatusSnapshot();

// Forgets the cache, as at process start. Only for tests.
void resetCachedBluetoothHostStatusForTest();
