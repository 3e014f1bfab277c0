#pragma once

#include "app/InstallRole.h"
#include "platform/InstallRegistry.h"

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

namespace tessara::test {

// An installation store whose installation names the server PC's account
// (as the package names the account that installed it), in place while the
// object lives; the default store afterwards.
class NamedServerAccount
{
public:
    explicit NamedServerAccount(const QString& account)
        : m_registry(m_dir.filePath(QStringLiteral("installation.ini")), m_dir.filePath(QStringLiteral("registry.ini")))
    {
        QSettings store(m_dir.filePath(QStringLiteral("installation.ini")), QSettings::IniFormat);
        store.setValue(platform::IniInstallRegistry::groupForKey(QString::fromLatin1(kInstallRegistryKey)) + '/' +
                           QString::fromLatin1(kServerAccountValue),
                       account);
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
