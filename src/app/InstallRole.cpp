/*
 * Reads up to two registry values to decide whether this PC has the server role, opening a key
 * itself only when the caller passed none and the answer still depends on it.
 */
#include "app/InstallRole.h"

#include "platform/InstallRegistry.h"

#include <QSettings>

bool isServerInstallRole(QSettings* runKey, QSettings* installKey)
{
    // Keeps a key opened here alive until the function returns; a caller's object is only
    // borrowed.
    std::unique_ptr<QSettings> ownRun;
    if (!runKey) {
        ownRun = platform::InstallRegistry::instance().openKey(QString::fromLatin1(kRunRegistryKey));
        runKey = ownRun.get();
    }
    if (!runKey->value(QString::fromLatin1(kLocalServerRunValue)).toString().isEmpty())
        return true;

    std::unique_ptr<QSettings> ownInstall;
    if (!installKey) {
        ownInstall = platform::InstallRegistry::instance().openKey(QString::fromLatin1(kInstallRegistryKey));
        installKey = ownInstall.get();
    }
    return installKey->value(QString::fromLatin1(kInstallRoleValue)).toString() == QLatin1String("server");
}
