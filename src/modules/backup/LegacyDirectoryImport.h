#pragma once

#include "modules/backup/LegacyZipWriter.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

// Finding an older installation's business database in the known folders,
// judging it, and packing it into one ZIP for the local server's import.
// Free functions without state; discovery and packing may run on a worker
// thread. Path comparisons keep letter case; name look-ups inside a folder
// ignore it (by listing the folder), so two names that differ only in case
// are two files.
namespace LegacyDirectoryImport {

struct Candidate
{
    QString sourceDirectory;
    QString databasePath;
    QString filesDirectory;
    QString layout;
    QString error;
};

struct Discovery
{
    QList<Candidate> candidates;
    QStringList errors;
};

struct Package
{
    QString zipPath;
    QString error;
    QVariantMap sourceSnapshot;
};

QStringList defaultRoots();
Discovery discover(const QStringList& roots, const QString& currentDatabasePath);
Candidate inspectDirectory(const QString& directory, const QString& currentDatabasePath);
QString resolvePath(const QString& base, const QString& value);
QString normalizedPath(const QString& path);
bool isSameOrInside(const QString& path, const QString& root);
QString handledPathsKey();
QString handledKey(const Candidate& candidate);
bool isMigrationRecorded(bool migrated, const QStringList& handledPaths);
bool isOfferable(bool migrated, const QStringList& handledPaths, const Candidate& candidate);

using PackProgress = std::function<void(int percent)>;

Package buildPackage(const Candidate& candidate, const QString& tempDirectory, const PackProgress& progress);
bool collectFiles(const Candidate& candidate, QList<FileEntry>* files, QString* error);
bool collectDirectory(const QString& directory, const QString& archivePrefix, const QString& databaseFileName,
                      QList<FileEntry>* files, QString* error);
QVariantMap databaseSnapshot(const Candidate& candidate);

// The free space packing keeps beyond the files' total.
constexpr qint64 kPackingReserveBytes = 268435456;

}  // namespace LegacyDirectoryImport
