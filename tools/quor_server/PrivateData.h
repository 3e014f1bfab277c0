#pragma once

namespace quorserver {

class ServerDatabase;
struct ServerConfig;

// The clinic's data are the account's alone, whatever the mode of its home
// folder: the server makes what it makes private (it runs with the umask
// 077), and narrows what an older server made readable by others (folders
// to no access for group and others, files likewise). What cannot be
// narrowed (another account's, on a disk without Unix modes) is logged and
// left; the start goes on.

// The database with its journal files, wherever it lies: at every start,
// before the database opens.
void keepDatabasePrivate(const ServerConfig& config);

// Where they lie in the storage root, the database's folder, the files
// folder and the server's other folders, with everything in them, and the
// default backups folder beside the database while no other backup folder
// is set. A folder the configuration names outside the storage root, and
// the backups folder beside a database outside it once the user chose
// another backup folder, stay as they are. The walk runs once for
// each set of folders: the database's "meta" records the folders last
// walked, and a start with the same ones skips it.
void keepFoldersPrivate(const ServerConfig& config, ServerDatabase& db);

}  // namespace quorserver
