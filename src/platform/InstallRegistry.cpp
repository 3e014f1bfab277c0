/*
 * Maps registry key paths onto groups of two INI files and hands out QSettings objects already
 * placed in the matching group. A key path passes through two plain text steps, one that picks the
 * file and one that forms the group name. The process-wide store is built on first use, unless an
 * override is set at the time of the call.
 */
#include "platform/InstallRegistry.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>

namespace platform {
namespace {
InstallRegistry* g_override = nullptr;

// Lower case with backslashes, because isPerUserKey brings a path into that form before comparing.
const char kRunKeyTail[] = "software\\microsoft\\windows\\currentversion\\run";
}  // namespace

InstallRegistry& InstallRegistry::instance()
{
    if (g_override)
        return *g_override;
    // The two file paths are worked out once, on the first call without an override; a later
    // change to the configured path is not noticed.
    static IniInstallRegistry registry(IniInstallRegistry::defaultInstallationFile(),
                                       IniInstallRegistry::defaultUserFile());
    return registry;
}

void InstallRegistry::setInstance(InstallRegistry* registry)
{
    g_override = registry;
}

IniInstallRegistry::IniInstallRegistry(QString installationFile, QString userFile)
    : m_installationFile(std::move(installationFile))
    , m_userFile(std::move(userFile))
{
}

std::unique_ptr<QSettings> IniInstallRegistry::openKey(const QString& keyPath) const
{
    auto settings = std::make_unique<QSettings>(isPerUserKey(keyPath) ? m_userFile : m_installationFile,
                                                QSettings::IniFormat);
    settings->beginGroup(groupForKey(keyPath));
    return settings;
}

QString IniInstallRegistry::groupForKey(const QString& keyPath)
{
    // "HKEY_CURRENT_USER\Software\Halvane\Tessara" loses its first 18 characters and becomes
    // "Software.Halvane.Tessara". A path without a hive keeps its first part, and doubled or
    // trailing separators leave no empty part.
    QString path = keyPath;
    path.replace('/', '\\');
    const int firstSep = path.indexOf('\\');
    // Drop the hive ("HKEY_CURRENT_USER"); the file already stands for it.
    if (firstSep >= 0 && path.startsWith(QLatin1String("HKEY_"), Qt::CaseInsensitive))
        path = path.mid(firstSep + 1);
    return path.split('\\', Qt::SkipEmptyParts).join('.');
}

bool IniInstallRegistry::isPerUserKey(const QString& keyPath)
{
    // Only the end is compared, so the hive makes no difference.
    QString path = keyPath.toLower();
    path.replace('/', '\\');
    return path.endsWith(QLatin1String(kRunKeyTail));
}

QString IniInstallRegistry::defaultInstallationFile()
{
    return installationFileIn(QCoreApplication::applicationDirPath());
}

QString IniInstallRegistry::installationFileIn(const QString& programDir)
{
    QSettings program(programDir + "/Tessara.exe.ini", QSettings::IniFormat);
    const QString configured = program.value("platform/installationFile").toString();
    return configured.isEmpty() ? programDir + "/installation.ini" : configured;
}

QString IniInstallRegistry::defaultUserFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/registry.ini";
}

}  // namespace platform
