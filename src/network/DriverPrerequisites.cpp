#include "network/DriverPrerequisites.h"

#include "app/AppSettings.h"
#include "platform/ElevatedProgramStarter.h"
#include "platform/InstallRegistry.h"
#include "platform/ProcessTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace {
const QString kSetupName = QStringLiteral("Tessara_Driver_Setup.exe");

QString requiredVersion()
{
    return QString::fromLatin1(kRequiredPrerequisitesVersion);
}
}  // namespace

QString readPrerequisitesVersion()
{
    const auto key = platform::InstallRegistry::instance().openKey(QString::fromLatin1(kPrerequisitesRegistryKey));
    return key->value(QString::fromLatin1(kPrerequisitesVersionValue)).toString();
}

int compareVersionText(const QString& a, const QString& b)
{
    const QStringList left = a.split('.');
    const QStringList right = b.split('.');
    for (int i = 0; i < 4; ++i) {
        // A missing or non-numeric part reads as 0.
        const qulonglong x = i < left.size() ? left.at(i).toULongLong() : 0;
        const qulonglong y = i < right.size() ? right.at(i).toULongLong() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool checkWindowsPrerequisites()
{
    const QString required = requiredVersion();
    if (required.isEmpty() || required == QLatin1String("0.0.0"))
        return true;
    const QString installed = readPrerequisitesVersion();
    if (installed.isEmpty())
        return false;
    return compareVersionText(installed, required) >= 0;
}

QString prerequisitesStatusMessage()
{
    const QString installed = readPrerequisitesVersion();
    if (installed.isEmpty())
        return QCoreApplication::translate("WindowsPrerequisites",
                                           "The Tessara driver setup has not been run on this computer yet.");
    if (checkWindowsPrerequisites())
        return QString();
    return QCoreApplication::translate("WindowsPrerequisites",
                                       "The installed driver setup package (%1) is older than this Tessara build (%2).")
        .arg(installed, requiredVersion());
}

QString prerequisitesSetupPath()
{
    const QFileInfo setup(AppSettings::instance().applicationDirPath() + QStringLiteral("/prerequisites/") + kSetupName);
    return setup.exists() ? setup.absoluteFilePath() : QString();
}

bool isPrerequisitesSetupRunning()
{
    QList<platform::ProcessEntry> processes;
    if (!platform::ProcessTable::instance().snapshot(&processes))
        return false;
    for (const platform::ProcessEntry& process : std::as_const(processes)) {
        if (process.imageName.compare(kSetupName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool launchPrerequisitesSetup()
{
    const QString setup = prerequisitesSetupPath();
    if (setup.isEmpty())
        return false;
    return platform::ElevatedProgramStarter::instance().startDetached(
        QDir::toNativeSeparators(setup), QDir::toNativeSeparators(QFileInfo(setup).absolutePath()));
}
