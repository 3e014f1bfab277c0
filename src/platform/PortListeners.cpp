#include "platform/PortListeners.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QtEndian>


namespace platform {
namespace {

// The kernel writes each address as 32-bit words in hexadecimal, every word
// as the machine's own integer of the bytes in network order.
bool parseAddress(const QByteArray& hex, QByteArray* bytes)
{
    if (hex.size() != 8 && hex.size() != 32)
        return false;
    bytes->clear();
    for (int at = 0; at < hex.size(); at += 8) {
        bool ok = false;
        const quint32 word = hex.mid(at, 8).toUInt(&ok, 16);
        if (!ok)
            return false;
        const quint32 inOrder = qFromBigEndian(word);
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes->append(char((inOrder >> shift) & 0xff));
    }
    return true;
}

bool isAnyOrLoopback4(const QByteArray& address)
{
    return address == QByteArray(4, '\0') || quint8(address.at(0)) == 127;
}

// ::, ::1, and an IPv4 address in its IPv6 form (::ffff:a.b.c.d).
bool isAnyOrLoopback(const QByteArray& address)
{
    if (address.size() == 4)
        return isAnyOrLoopback4(address);
    const QByteArray zeros(10, '\0');
    if (!address.startsWith(zeros))
        return false;
    const QByteArray tail = address.mid(10);
    if (tail == QByteArray(6, '\0') || tail == QByteArray::fromHex("000000000001"))
        return true;
    return tail.startsWith("\xff\xff") && isAnyOrLoopback4(tail.mid(2));
}

QString addressText(const QByteArray& address)
{
    if (address.size() == 4)
        return QStringLiteral("%1.%2.%3.%4")
            .arg(quint8(address.at(0)))
            .arg(quint8(address.at(1)))
            .arg(quint8(address.at(2)))
            .arg(quint8(address.at(3)));
    QStringList groups;
    for (int at = 0; at < address.size(); at += 2)
        groups << QString::number((quint8(address.at(at)) << 8) | quint8(address.at(at + 1)), 16);
    return groups.join(QLatin1Char(':'));
}

constexpr char kListenState[] = "0A";

// One table: "sl local_address rem_address st tx:rx tr:when retrnsmt uid ...".
bool readTable(const QString& path, quint16 port, QList<PortListener>* listeners)
{
    QFile table(path);
    if (!table.open(QIODevice::ReadOnly))
        return false;
    QByteArray line = table.readLine();  // the heading
    if (line.isEmpty())
        return false;
    for (line = table.readLine(); !line.isEmpty(); line = table.readLine()) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 8 || fields.at(3) != kListenState)
            continue;
        const QByteArray local = fields.at(1);
        const int colon = local.indexOf(':');
        if (colon < 0)
            continue;
        bool ok = false;
        const uint localPort = local.mid(colon + 1).toUInt(&ok, 16);
        if (!ok || localPort != port)
            continue;
        QByteArray address;
        if (!parseAddress(local.left(colon), &address) || !isAnyOrLoopback(address))
            continue;
        const uint account = fields.at(7).toUInt(&ok, 10);
        if (!ok)
            continue;
        listeners->append(PortListener{account, addressText(address)});
    }
    return true;
}

}  // namespace

bool loopbackListeners(quint16 port, QList<PortListener>* listeners, const QString& procNetFolder)
{
    listeners->clear();
    const QString folder = procNetFolder.isEmpty() ? QStringLiteral("/proc/net") : procNetFolder;
    const bool ipv4 = readTable(folder + QStringLiteral("/tcp"), port, listeners);
    // A kernel built without IPv6 has no such table, and nothing listens there.
    const bool ipv6 = readTable(folder + QStringLiteral("/tcp6"), port, listeners) ||
                      !QFile::exists(folder + QStringLiteral("/tcp6"));
    if (ipv4 && ipv6)
        return true;
    listeners->clear();
    return false;
}

}  // namespace platform
