/*
 * Measures socket paths in encoded bytes, not characters, and names a folder after the effective
 * user's number.
 */
#include "platform/LocalSocketPath.h"

#include <QFile>

#include <sys/un.h>
#include <unistd.h>

namespace platform {

bool fitsLocalSocketAddress(const QString& path)
{
    // Strictly less leaves room for the closing zero: of 108 bytes, 107 are usable.
    return !path.isEmpty() && size_t(QFile::encodeName(path).size()) < sizeof(sockaddr_un::sun_path);
}

QString accountSocketFolderName()
{
    return QStringLiteral("tessara-%1").arg(::geteuid());
}

}  // namespace platform
