#pragma once

// Builders for the file trees the migrator tests work on: user profiles with
// legacy data folders, target roots, and a branch too deep to copy.

#include "data_migrator/MigrationSteps.h"
#include "data_migrator/MigratorEnvironment.h"
#include "platform/FileOwnership.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

namespace migratortest {

inline bool writeFile(const QString& path, const QByteArray& content, const QDateTime& modified = {})
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return false;
    // Flushed first, or the buffered write on close would move the time again.
    if (!file.flush())
        return false;
    if (modified.isValid() && !file.setFileTime(modified, QFileDevice::FileModificationTime))
        return false;
    return true;
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file under root (hidden ones included), by relative path.
inline QMap<QString, QByteArray> readTree(const QString& root, const QStringList& skip = {})
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        if (!skip.contains(relative))
            tree.insert(relative, readFile(path));
    }
    return tree;
}

inline QDateTime at(int minutesAfterBase)
{
    return QDateTime(QDate(2023, 5, 1), QTime(8, 0), Qt::UTC).addSecs(qint64(minutesAfterBase) * 60);
}

// A profile folder under profilesRoot with a legacy data root holding a
// database modified at the given time, a nested database one minute older,
// and a settings file outside the database folder. Returns the legacy root.
inline QString makeLegacyProfile(const QString& profilesRoot, const QString& name, const QDateTime& databaseTime)
{
    const QString legacyRoot = migrator::legacyDataRoot(QDir(profilesRoot).filePath(name));
    const QString databases = migrator::targetDatabaseFolder(legacyRoot);
    writeFile(databases + "/main.db", "main database of " + name.toUtf8(), databaseTime);
    writeFile(databases + "/archive/2019.db", QByteArray(3000, 'a') + name.toUtf8(), databaseTime.addSecs(-60));
    writeFile(legacyRoot + "/QuorClient/settings.ini", "[user]\nname=" + name.toUtf8() + "\n");
    writeFile(legacyRoot + "/logs/old.log", QByteArray(1500, 'l'));
    return legacyRoot;
}

// The log's line that names the chosen source and the account owning it:
// the account of the test run, which made the tree, unless the test gave
// it to another.
inline QString selectedSourceLine(const QString& source,
                                  const QString& owner = platform::accountName(platform::currentAccount()))
{
    return "Selected source: " + source + " (owned by " + owner + ")";
}

// The texts of the log lines, without their time stamps; a line without a
// stamp (one a name could have added) is marked.
inline QStringList logTexts(const QString& targetRoot)
{
    QStringList texts;
    const QRegularExpression stamp(R"(^\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\] )");
    const QStringList lines = QString::fromUtf8(readFile(migrator::migrationLogPath(targetRoot))).split('\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const auto match = stamp.match(line);
        texts << (match.hasMatch() ? line.mid(match.capturedLength()) : "<unstamped> " + line);
    }
    return texts;
}

// An account that exists nowhere on this machine (no name, no files of its
// own): the user of a profile in the tests that run as root, and the
// account a run without rights runs as.
constexpr uint kUser = 12345;
constexpr uint kGroup = 12346;

inline bool giveTo(const QString& path, uint user, uint group)
{
    return ::lchown(QFile::encodeName(path).constData(), user, group) == 0;
}

inline bool setMode(const QString& path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// The names of the staging folders left in a target root.
inline QStringList stagingFolders(const QString& targetRoot)
{
    return QDir(targetRoot).entryList({QStringLiteral(".migration-staging-*")},
                                      QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A target root whose path is so much longer than the source's that a
// branch of the source that still fits the system's path limit cannot be
// recreated under the target: the copy fails there, whoever runs it.
inline QString longTargetRoot(const QString& base)
{
    return base + "/" + QString(200, 'T') + "/" + QString(200, 'U');
}

// The branch goes into the database folder and holds a database on every
// level, so whatever order the folders are listed in, a plain copy has put
// some database into the target before it fails.
inline bool addTooDeepBranch(const QString& sourceRoot)
{
    constexpr int kPathLimit = 4096;
    QString path = migrator::targetDatabaseFolder(sourceRoot) + "/deep";
    for (int level = 0; path.size() + 201 + 16 < kPathLimit; ++level) {
        if (!writeFile(path + QString("/level%1.db").arg(level), "level"))
            return false;
        path += "/" + QString(200, QChar('a' + level % 26));
    }
    return writeFile(path + "/leaf.db", "leaf");
}

// The log of a run whose copy stopped in that branch: the source, the place
// below the staging folder in the target root where the copy stopped with
// the system's reason, and the fixed failure line.
inline bool isTooDeepFailureLog(const QStringList& log, const QString& source, const QString& targetRoot)
{
    const QRegularExpression failure("^Cannot (create the folder|write) " + QRegularExpression::escape(targetRoot) +
                                     "/\\.migration-staging-\\w+/QuorClient/database/deep/[^:]+: File name too long$");
    return log.size() == 3 && log.at(0) == selectedSourceLine(source) && failure.match(log.at(1)).hasMatch() &&
           log.at(2) == QLatin1String("Migration failed while copying files.");
}

}  // namespace migratortest
