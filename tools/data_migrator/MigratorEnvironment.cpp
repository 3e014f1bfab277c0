#include "data_migrator/MigratorEnvironment.h"

#include <QDir>
#include <QMutex>

namespace migrator {
namespace {
QMutex toolPathsMutex;
QStringList& toolPaths()
{
    static QStringList paths;
    return paths;
}
QString& profilesRootOverride()
{
    static QString folder;
    return folder;
}
}  // namespace

ProfileLocations profileLocations()
{
    ProfileLocations locations{QStringLiteral("/home"), QStringLiteral(".local/share/Tessara")};
    QMutexLocker lock(&toolPathsMutex);
    if (!profilesRootOverride().isEmpty())
        locations.profilesRoot = profilesRootOverride();
    return locations;
}

void setProfilesRoot(const QString& folder)
{
    QMutexLocker lock(&toolPathsMutex);
    profilesRootOverride() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString legacyDataRoot(const QString& profileFolder)
{
    return QDir(profileFolder).filePath(profileLocations().legacyDataRelativePath);
}

QStringList accessToolSearchPaths()
{
    QMutexLocker lock(&toolPathsMutex);
    return toolPaths();
}

void setAccessToolSearchPaths(const QStringList& paths)
{
    QMutexLocker lock(&toolPathsMutex);
    toolPaths() = paths;
}

}  // namespace migrator
