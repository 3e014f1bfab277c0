/*
 * Decides whether the server may start by comparing the current account with the one named in the
 * installation file of the folder above. An empty text means yes; otherwise the text is the reason
 * to show.
 */
#include "quor_server/ServerAccount.h"

#include "app/InstallRole.h"
#include "platform/FileOwnership.h"
#include "platform/InstallRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace quorserver {

QString serverAccountRefusal(const QString& programDir)
{
    const QDir serverFolder(programDir);
    // Only the last folder name counts: "X/server" goes on to look for the installation file of
    // "X", while "X/build" may start at once.
    if (serverFolder.dirName() != QLatin1String("server"))
        return QString();
    const QString programFolder = QFileInfo(serverFolder.absolutePath()).absolutePath();
    const QString installationFile = platform::IniInstallRegistry::installationFileIn(programFolder);
    if (!QFileInfo::exists(installationFile))
        return QString();

    // Read as the program reads the installation's keys.
    const auto installation =
        platform::IniInstallRegistry(installationFile, QString()).openKey(QString::fromLatin1(kInstallRegistryKey));
    const QString named = installation->value(QString::fromLatin1(kServerAccountValue)).toString().trimmed();
    const QString self = platform::accountName(platform::currentAccount());
    // A named account settles the matter whatever the install role is; the role is looked at only
    // when the name is empty or blank.
    if (!named.isEmpty()) {
        if (named == self)
            return QString();
        return QStringLiteral("QuorServer belongs to the account %1 on this PC and does not start for the account %2")
            .arg(named, self);
    }
    if (installation->value(QString::fromLatin1(kInstallRoleValue)).toString() == QLatin1String("server"))
        return QStringLiteral("This server PC has no server account: %1 names none, so QuorServer does not start "
                              "for the account %2")
            .arg(installationFile, self);
    return QString();
}

}  // namespace quorserver
