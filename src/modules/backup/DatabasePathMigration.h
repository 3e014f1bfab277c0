#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Moves the local server's database folder: stops the server, copies the
// folder into a hidden staging folder beside the target, checks every copy
// by SHA-256, renames the staging folder into the target, starts the server
// on it and stores the new path. A failure after the stop puts back the
// server's configuration, the path setting and the running server, and
// removes what the move made. The source folder is never changed.
//
// run() blocks; it is meant for a worker thread, and calls the hooks and the
// progress callback there. Paths are compared with their letter case, as
// this file system does.
namespace DatabasePathMigration {

using ProgressCallback = std::function<void(int percent, const QString& text)>;

struct ServiceHooks
{
    std::function<bool()> isServiceRunning;
    std::function<bool()> stopService;
    std::function<bool(const QString& databaseFolder)> startService;
    std::function<bool()> verifyService;
    std::function<bool(const QString& databaseFolder)> saveDatabasePath;
    std::function<QString()> currentDatabasePath;
};

struct Request
{
    QString fromDirectory;
    QString toDirectory;
    QString serverConfigFile;
    ServiceHooks hooks;
    ProgressCallback progress;
};

struct Result
{
    bool success = false;
    bool previousStateRestored = true;
    QString databasePath;
    QString message;
};

struct CopyEntry
{
    QString relativePath;
    qint64 size = 0;
    QByteArray sha256;
};

struct CopyPlan
{
    QStringList directories;
    QList<CopyEntry> files;
    qint64 totalBytes = 0;
};

Result run(const QString& fromDirectory, const QString& toDirectory, const QString& serverConfigFile,
           const ServiceHooks& hooks, const ProgressCallback& progress);
inline Result run(const Request& request)
{
    return run(request.fromDirectory, request.toDirectory, request.serverConfigFile, request.hooks,
               request.progress);
}

// Canonical when the path (or its parent) exists, else absolute; cleaned,
// with '/' separators; empty for a blank path.
QString normalizePath(const QString& path);

bool collectCopyPlan(const QString& root, const QString& relativeFolder, CopyPlan* plan, QString* errorPath);
bool copyAndVerifyFile(const QString& sourcePath, const QString& targetPath, CopyEntry* entry, qint64* copiedBytes,
                       qint64 totalBytes, const ProgressCallback& progress);
bool hashFile(const QString& path, QByteArray* digest);
bool removeDirectoryIfExists(const QString& path);

}  // namespace DatabasePathMigration
