#include "data_migrator/MigratorEnvironment.h"

#include <QDir>
#include <QMutex>

namespace migrator {
namespace {
QMutex environmentMutex;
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
QDateTime& fixedTime()
{
    static QDateTime time;
    return time;
}
StepHook& stepHook()
{
    static StepHook hook;
    return hook;
}
}  // namespace

ProfileLocations profileLocations()
{
    ProfileLocations locations{QStringLiteral("/home"), QStringLiteral(".local/share/Tessara")};
    QMutexLocker lock(&environmentMutex);
    if (!profilesRootOverride().isEmpty())
        locations.profilesRoot = profilesRootOverride();
    return locations;
}

void setProfilesRoot(const QString& folder)
{
    QMutexLocker lock(&environmentMutex);
    profilesRootOverride() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString legacyDataRoot(const QString& profileFolder)
{
    return QDir(profileFolder).filePath(profileLocations().legacyDataRelativePath);
}

QStringList accessToolSearchPaths()
{
    QMutexLocker lock(&environmentMutex);
    return toolPaths();
}

void setAccessToolSearchPaths(const QStringList& paths)
{
    QMutexLocker lock(&environmentMutex);
    toolPaths() = paths;
}

QDateTime currentTime()
{
    QMutexLocker lock(&environmentMutex);
    return fixedTime().isValid() ? fixedTime() : QDateTime::currentDateTimeUtc();
}

void setCurrentTime(const QDateTime& time)
{
    QMutexLocker lock(&environmentMutex);
    fixedTime() = time;
}

void setStepHook(const StepHook& hook)
{
    QMutexLocker lock(&environmentMutex);
    stepHook() = hook;
}

void reachStep(const QString& step, const QString& path)
{
    StepHook hook;
    {
        QMutexLocker lock(&environmentMutex);
        hook = stepHook();
    }
    if (hook)
        hook(step, path);
}

}  // namespace migrator
