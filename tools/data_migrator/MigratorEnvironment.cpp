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
}  // namespace

ProfileLocations profileLocations()
{
    ProfileLocations locations{QStringLiteral("/home"), QStringLiteral(".local/share/Tessara")};
    const QString testRoot = qEnvironmentVariable(kProfilesRootTestVariable);
    if (!testRoot.isEmpty())
        locations.profilesRoot = QDir::cleanPath(testRoot);
    return locations;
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
