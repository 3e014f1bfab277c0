#pragma once

#include <QString>

// Local sockets are named by a path, and the system's socket address holds
// only a short one.
namespace platform {

// True when a local socket can be made at this path: its bytes with the
// closing zero fit the socket address (108 bytes on Linux).
bool fitsLocalSocketAddress(const QString& path);

// A short folder name of this account's own for local sockets whose usual
// folder gives too long a path: "tessara-" and the account's number.
QString accountSocketFolderName();

}  // namespace platform
