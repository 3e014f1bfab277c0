#pragma once

#include <QString>

namespace quordb {

// Where the cache of one server lives, as resolveServerCacheDir decided it.
struct ServerCacheDirResolution
{
    // Folder to open; empty when no folder could be provided.
    QString directory;
    // The folder named after the server address; always filled.
    QString legacyDirectory;
    // root/servers/<server id>; empty without a valid server id.
    QString canonicalDirectory;
    // Normalised server id; empty when the given id is no UUID.
    QString serverId;
    // Diagnostic text for the caller's log; empty when nothing is to be said.
    QString message;
    bool usesCanonicalDirectory = false;
    // This call moved the legacy folder to the canonical path.
    bool migratedFromLegacy = false;
    // Both folders exist and both stay in place.
    bool legacyRetained = false;
};

// The file name of a server's cache database inside its folder.
QString serverCacheFileName();

// The folder of the older layout, named after the server address: the URL
// without "http://" and "https://", ':' turned into '-'. The name is always
// one plain path segment inside `root`: slashes around it are dropped, any
// character other than letters, digits, '.', '-' and '_' becomes '_', and a
// name of dots only (or nothing) becomes "default", so that a typed address
// can never point outside the root.
QString legacyCacheDirForServer(const QString& root, const QString& serverUrl);

// Chooses, creates or migrates the cache folder of a server. The URL is the
// REST base URL as the caller holds it; the id may be raw or normalised.
// Never throws; failures are reported through `message` and an empty or
// legacy `directory`.
ServerCacheDirResolution resolveServerCacheDir(const QString& root, const QString& serverUrl,
                                               const QString& serverId);

// Moves a folder that this resolution migrated back to its legacy path.
// True when there was nothing to undo or the move succeeded; `message`, when
// given, receives the reason of a failure.
bool rollbackCacheDirMigration(const ServerCacheDirResolution& resolution, QString* message = nullptr);

}  // namespace quordb
