#include "devices/bluetooth/BluetoothTypes.h"

#include "devices/bluetooth/BluetoothHostStatus.h"

#include <QUuid>

Q_LOGGING_CATEGORY(lcBluetooth, "tessara.bluetooth", QtWarningMsg)
Q_LOGGING_CATEGORY(lcBluetoothProtocol, "tessara.bluetooth.protocol", QtWarningMsg)

std::optional<quint64> parseBluetoothAddress(const QString& text)
{
    QString digits = text;
    digits.remove(QLatin1Char(':'));
    digits.remove(QLatin1Char('-'));
    if (digits.size() != 12)
        return std::nullopt;
    for (const QChar c : digits) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
              || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))))
            return std::nullopt;
    }
    bool ok = false;
    const quint64 value = digits.toULongLong(&ok, 16);
    if (!ok)
        return std::nullopt;
    return value;
}

QString formatBluetoothAddress(quint64 address)
{
    const QString digits = QStringLiteral("%1").arg(address & 0xFFFFFFFFFFFFULL, 12, 16, QLatin1Char('0')).toUpper();
    QString text;
    text.reserve(17);
    for (int i = 0; i < 12; i += 2) {
        if (i > 0)
            text += QLatin1Char(':');
        text += digits.mid(i, 2);
    }
    return text;
}

QString normalizeBluetoothAddress(const QString& text)
{
    const auto address = parseBluetoothAddress(text);
    return address ? formatBluetoothAddress(*address) : text;
}

QString normalizeBluetoothUuid(const QString& text)
{
    // QUuid reads the 8-4-4-4-12 form with or without braces and gives the
    // nil UUID for anything else (the short form "fff0" included).
    return QUuid::fromString(text).toString(QUuid::WithoutBraces).toLower();
}

void registerBluetoothMetaTypes()
{
    qRegisterMetaType<BluetoothHostStatus>("BluetoothHostStatus");
    qRegisterMetaType<BluetoothDevice>("BluetoothDevice");
}
