#pragma once

#include "app/InstallRole.h"
#include "platform/InstallRegistry.h"

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

namespace tessara::test {

// An installation store whose installation names the server PC's account
// (as the package names the account that installed it; an empty account
// names none) and, when given, the installation's role, in place while the
// object lives; the default store afterwards.
class NamedServerAccount
{
public:
    explicit NamedServerAccount(const QString& account, const QString& installRole = QString())
        : m_registry(m_dir.filePath(QStringLiteral("installation.ini")), m_dir.filePath(QStringLiteral("registry.ini")))
    {
        QSettings store(m_dir.filePath(QStringLiteral("installation.ini")), QSettings::IniFormat);
        const QString group = platform::IniInstallRegistry::groupForKey(QString::fromLatin1(kInstallRegistryKey));
        store.setValue(group + '/' + QString::fromLatin1(kServerAccountValue), account);
        if (!installRole.isEmpty())
            store.setValue(group + '/' + QString::fromLatin1(kInstallRoleValue), installRole);
        store.sync();
        platform::InstallRegistry::setInstance(&m_registry);
    }
    ~NamedServerAccount() { platform::InstallRegistry::setInstance(nullptr); }
    NamedServerAccount(const NamedServerAccount&) = delete;
    NamedServerAccount& operator=(const NamedServerAccount&) = delete;

private:
    QTemporaryDir m_dir;
    platform::IniInstallRegistry m_registry;
};

}  // namespace tessara::test
