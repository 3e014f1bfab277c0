/*
 * Redirects this process's environment to throwaway folders and prepares what the programs started
 * by a test find there. One QTemporaryDir, held in a function-local static, is filled by
 * isolateProfile() and read by profileRoot(). The variables must be set before Qt or a child
 * process reads them.
 */
#include "support/TestProfile.h"

#include "app/LegacyDataMigrator.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace tessara::test {
namespace {
std::unique_ptr<QTemporaryDir>& profileDir()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

void setEnv(const char* name, const QString& value)
{
    ::setenv(name, QFile::encodeName(value).constData(), 1);
}
}  // namespace

void isolateProfile()
{
    auto& dir = profileDir();
    if (dir)
        return;
    dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/tessara-test-XXXXXX");
    // Going on without the folder would leave HOME pointing at the real user's files.
    if (!dir->isValid())
        std::abort();
    const QString root = dir->path();
    for (const char* sub : {"home", "config", "data", "cache", "runtime", "state"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(root + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setEnv("HOME", root + "/home");
    setEnv("XDG_CONFIG_HOME", root + "/config");
    setEnv("XDG_DATA_HOME", root + "/data");
    setEnv("XDG_CACHE_HOME", root + "/cache");
    setEnv("XDG_STATE_HOME", root + "/state");
    setEnv("XDG_RUNTIME_DIR", root + "/runtime");
    // Temporary folders made later land inside the profile and disappear with it when the static
    // is destroyed at exit. The profile's own path was already taken from the earlier temporary
    // folder.
    setEnv("TMPDIR", root);
    // A platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        setEnv("QT_QPA_PLATFORM", QStringLiteral("offscreen"));
}

QString profileRoot()
{
    const auto& dir = profileDir();
    return dir ? dir->path() : QString();
}

QString binDir()
{
    return qEnvironmentVariable("TESSARA_BIN_DIR");
}

bool markLegacyMigrationChecked(const QString& appDataFolder)
{
    if (!QDir().mkpath(appDataFolder))
        return false;
    LegacyDataMigrator::writeMarker(appDataFolder);
    // The marker file itself is the proof of success; nothing is taken from the call that writes
    // it.
    return QFile::exists(LegacyDataMigrator::markerPath(appDataFolder));
}

bool useFakeAdb(QProcessEnvironment& env, const QString& folder)
{
    const QString bin = folder + QStringLiteral("/bin");
    const QString adb = bin + QStringLiteral("/adb");
    // QFile::copy does not overwrite, so a script already in the folder is kept and a second call
    // with the same folder still succeeds.
    if (!QDir().mkpath(bin) || (!QFile::exists(adb) && !QFile::copy(QStringLiteral(TESSARA_FAKE_ADB_SCRIPT), adb)))
        return false;
    QFile::setPermissions(adb, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("FAKE_ADB_DIR"), folder);
    env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    return true;
}

}  // namespace tessara::test
