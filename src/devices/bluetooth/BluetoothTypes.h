#pragma once

#include <QList>
#include <QLoggingCategory>
#include <QMetaType>
#include <QString>

#include <optional>

// One device seen by a scan.
struct BluetoothDevice {
    QString name;    // advertised local name; may be empty
    QString address; // canonical form, such as 0A:1B:2C:3D:4E:5F
    int addressType = 0; // 0 not reported, 1 public, 2 random

    bool operator==(const BluetoothDevice& other) const
    {
        return name == other.name && address == other.address && addressType == other.addressType;
    }
};
Q_DECLARE_METATYPE(BluetoothDevice)

// Warnings and errors of the manager, the light worker and the backends.
Q_DECLARE_LOGGING_CATEGORY(lcBluetooth)
// Debug lines of light frames.
Q_DECLARE_LOGGING_CATEGORY(lcBluetoothProtocol)

// Text forms used as keys and in every signal.
// The 48-bit address of a text with ":" or "-" separators or none, when it is
// exactly 12 hexadecimal digits; nothing otherwise.
std::optional<quint64> parseBluetoothAddress(const QString& text);
// 12 upper-case hexadecimal digits in pairs joined by ":".
QString formatBluetoothAddress(quint64 address);
// The formatted address when the text parses, else the text unchanged.
QString normalizeBluetoothAddress(const QString& text);
// Lower case without braces; text that is no UUID gives the nil UUID text.
QString normalizeBluetoothUuid(const QString& text);

// The light protocol's service and characteristic.
inline constexpr char kLightServiceUuid[] = "0000fff0-0000-1000-8000-00805f9b34fb";
inline constexpr char kLightCharacteristicUuid[] = "0000fff1-0000-1000-8000-00805f9b34fb";

// Registers BluetoothHostStatus and BluetoothDevice for queued signals.
void registerBluetoothMetaTypes();
