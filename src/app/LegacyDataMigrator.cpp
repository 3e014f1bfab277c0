/*
 * Decides at start-up whether old data still has to be brought over and, if so, runs the external
 * migrator and waits for it. The class holds no state in memory: the marker file and the client
 * databases under the application data folder tell a later start that nothing is left to do. The
 * marker is written last, after the migrator's outcome and error lines are logged, so a program
 * that stops during the run tries again next time.
 */
#include "app/LegacyDataMigrator.h"

#include "platform/ElevatedLauncher.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString executableName(const QString& base)
{
#ifdef Q_OS_WIN
    return base + QStringLiteral(".exe");
#else
    return base;
#endif
}
}  // namespace

QString LegacyDataMigrator::markerPath(const QString& appDataPath)
{
    return QDir(appDataPath).absoluteFilePath(QStringLiteral(".migration_checked"));
}

QString LegacyDataMigrator::migratorPath()
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(executableName("QuorDataMigrator"));
}

QString LegacyDataMigrator::systemAccountName()
{
    const QString windowsName = qEnvironmentVariable("USERNAME");
    return windowsName.isEmpty() ? qEnvironmentVariable("USER") : windowsName;
}

QStringList LegacyDataMigrator::migratorArguments(const QString& appDataPath, const QString& account)
{
    return {QStringLiteral("--target"), QDir::toNativeSeparators(appDataPath), QStringLiteral("--account"), account};
}

// One "*.db" file at any depth is enough, and it is not opened; a database folder without such a
// file counts as no databases.
bool LegacyDataMigrator::clientDatabasesExist(const QString& appDataPath)
{
    const QString folder = QDir(appDataPath).absoluteFilePath(QStringLiteral("QuorClient/database"));
    if (!QFileInfo(folder).isDir())
        return false;
    QDirIterator it(folder, {QStringLiteral("*.db")}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext();
}

// Only the marker's existence is ever tested, so the file stays empty. The folder must exist
// already, since QFile creates no parent folders. A failure is only logged, and the next start
// then runs the whole check again.
void LegacyDataMigrator::writeMarker(const QString& appDataPath)
{
    QFile marker(markerPath(appDataPath));
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning() << "LegacyDataMigrator: failed to write sentinel" << marker.fileName();
        return;
    }
    marker.close();
}

void LegacyDataMigrator::runIfNeeded()
{
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (appData.isEmpty()) {
        qWarning() << "LegacyDataMigrator: AppDataLocation is empty";
        return;
    }
    // Existing databases end the check without a marker being written, so they are looked for
    // again at each start.
    if (QFileInfo::exists(markerPath(appData)) || clientDatabasesExist(appData))
        return;

    const QString migrator = migratorPath();
    if (!QFileInfo::exists(migrator)) {
        qWarning() << "LegacyDataMigrator: migrator not found" << QDir::toNativeSeparators(migrator);
        // A missing migrator counts as done too: later starts find the marker and no longer look
        // for the program.
        QDir().mkpath(appData);
        writeMarker(appData);
        return;
    }

    // What the migrator cannot write into its own log (a target folder it
    // refuses, say) it says on standard error; it goes into this log.
    platform::ElevatedLauncher::RunOptions options;
    options.captureErrors = true;
    // Its progress window shows on this desktop: the migrator itself opens
    // no display, the window is a process of its own that runs with this
    // account's rights.
    options.withDisplay = true;
    const auto result = platform::ElevatedLauncher::instance().runAndWait(
        QDir::toNativeSeparators(migrator), migratorArguments(appData, systemAccountName()),
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath()), options);
    if (result.outcome == platform::ElevatedLauncher::Outcome::Cancelled)
        qInfo() << "LegacyDataMigrator: user cancelled UAC prompt";
    else if (result.outcome == platform::ElevatedLauncher::Outcome::Failed)
        qWarning() << "LegacyDataMigrator: ShellExecuteExW failed, error" << result.errorNumber << result.error;
    else if (result.unelevated)
        qWarning() << "LegacyDataMigrator: the migrator ran without administrator rights (no desktop session or no"
                      " pkexec): it could copy only what this account may read";
    // Splitting at line feeds leaves the carriage return of Windows line ends: "refused\r\n\r\n"
    // gives "refused\r" and "\r". The second is not an empty part, so the loop trims each line
    // before testing it and logs just "refused".
    const QStringList errorLines =
        QString::fromLocal8Bit(result.standardError).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : errorLines) {
        if (!line.trimmed().isEmpty())
            qWarning().noquote() << "LegacyDataMigrator: migrator:" << line.trimmed();
    }
    // A cancelled or failed run may have left no folder, and the marker needs one. It is written
    // in those cases as well, so the user is not prompted at every start.
    QDir().mkpath(appData);
    writeMarker(appData);
}
