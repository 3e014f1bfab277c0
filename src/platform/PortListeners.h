#pragma once

#include <QList>
#include <QString>

namespace platform {

// A TCP socket that listens on a port of this PC, as the kernel's socket
// tables show it: its owner is the account that made the socket, whatever
// the program calls itself.
struct PortListener
{
    unsigned int account = 0;
    // The address it listens on, as text ("127.0.0.1", "::", ...).
    QString address;
};

// The sockets that listen on the TCP port where a connection to this PC's
// loopback (127.0.0.1, "localhost", ::1) can reach them: on a loopback
// address or on the any address, IPv4 and IPv6 alike. False when the
// tables cannot be read; the list is then empty.
// Linux: /proc/net/tcp and /proc/net/tcp6 of this process's network
// namespace; procNetFolder stands in for "/proc/net" when given.
bool loopbackListeners(quint16 port, QList<PortListener>* listeners, const QString& procNetFolder = QString());

}  // namespace platform
