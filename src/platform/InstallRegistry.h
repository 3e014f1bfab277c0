#pragma once

#include <QString>

#include <memory>

class QSettings;

namespace platform {

// The installation's small key/value store. On Windows the installer and the
// local-server automatic start keep these values in the registry; here each
// registry key is a group of an INI file:
// - keys of the installation ("HKEY_CURRENT_USER\\Software\\Halvane\\Tessara")
//   live in "installation.ini" beside the program (written by the installer),
//   or in the file named by "platform/installationFile" of "Tessara.exe.ini";
// - per-user keys such as the automatic-start "Run" key live in
//   "registry.ini" in the user's application data folder.
class InstallRegistry
{
public:
    virtual ~InstallRegistry() = default;

    // A settings object positioned at the given registry key (full path with
    // backslashes, hive first). Never null.
    virtual std::unique_ptr<QSettings> openKey(const QString& keyPath) const = 0;

    static InstallRegistry& instance();
    // Tests and tools may point the process at another store; null restores
    // the default. The store must outlive its use.
    static void setInstance(InstallRegistry* registry);
};

class IniInstallRegistry : public InstallRegistry
{
public:
    IniInstallRegistry(QString installationFile, QString userFile);

    std::unique_ptr<QSettings> openKey(const QString& keyPath) const override;

    QString installationFile() const { return m_installationFile; }
    QString userFile() const { return m_userFile; }

    // The group name that stands for a registry key: the path below the hive
    // with its separators as dots ("Software.Halvane.Tessara").
    static QString groupForKey(const QString& keyPath);
    // Per-user keys go to the user file, everything else to the installation file.
    static bool isPerUserKey(const QString& keyPath);

    static QString defaultInstallationFile();
    // The installation file of the program folder programDir: the one its
    // "Tessara.exe.ini" names, else "installation.ini" there.
    static QString installationFileIn(const QString& programDir);
    static QString defaultUserFile();

private:
    QString m_installationFile;
    QString m_userFile;
};

}  // namespace platform
