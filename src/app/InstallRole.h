#pragma once

class QSettings;

// Registry key and value names of the installation role.
inline constexpr char kRunRegistryKey[] = "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr char kInstallRegistryKey[] = "HKEY_CURRENT_USER\\Software\\Halvane\\Tessara";
inline constexpr char kLocalServerRunValue[] = "QuorServer";
inline constexpr char kInstallRoleValue[] = "InstallRole";
// The account that runs the server PC's local server, where the installation
// knows it (the package names the account that installed it).
inline constexpr char kServerAccountValue[] = "ServerAccount";

// Whether this PC was installed as the clinic's server PC: a registered
// automatic start of the local server counts, else the installation's
// "InstallRole" must be "server". Either settings object may be given in
// place of the key it stands for; absent ones are opened from the
// installation store. Nothing is written.
bool isServerInstallRole(QSettings* runKey = nullptr, QSettings* installKey = nullptr);
