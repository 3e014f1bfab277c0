#include "quor_server/ServerAccount.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace quorserver {

namespace {

// The login name of the account this server runs as, or its number where the
// PC knows no name for it (as the client names it).
QString ownAccountName()
{
    const uid_t self = ::geteuid();
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    struct passwd entry{};
    struct passwd* found = nullptr;
    if (::getpwuid_r(self, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(self);
}

}  // namespace

QString serverAccountRefusal(const QString& programDir)
{
    const QDir serverFolder(programDir);
    if (serverFolder.dirName() != QLatin1String("server"))
        return QString();
    const QString programFolder = QFileInfo(serverFolder.absolutePath()).absolutePath();
    const QSettings program(programFolder + QStringLiteral("/Tessara.exe.ini"), QSettings::IniFormat);
    QString installationFile = program.value(QStringLiteral("platform/installationFile")).toString();
    if (installationFile.isEmpty())
        installationFile = programFolder + QStringLiteral("/installation.ini");
    if (!QFileInfo::exists(installationFile))
        return QString();

    const QSettings installation(installationFile, QSettings::IniFormat);
    const QString group = QStringLiteral("Software.Halvane.Tessara/");
    const QString named = installation.value(group + QStringLiteral("ServerAccount")).toString().trimmed();
    const QString self = ownAccountName();
    if (!named.isEmpty()) {
        if (named == self)
            return QString();
        return QStringLiteral("QuorServer belongs to the account %1 on this PC and does not start for the account %2")
            .arg(named, self);
    }
    if (installation.value(group + QStringLiteral("InstallRole")).toString() == QLatin1String("server"))
        return QStringLiteral("This server PC has no server account: %1 names none, so QuorServer does not start "
                              "for the account %2")
            .arg(installationFile, self);
    return QString();
}

}  // namespace quorserver
