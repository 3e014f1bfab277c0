#pragma once

namespace quorserver {

struct ServerConfig;

// The clinic's data are the account's alone, whatever the mode of its home
// folder: the server makes what it makes private (it runs with the umask
// 077), and at its start narrows what an older server made readable by
// others (folders to no access for group and others, files likewise): the
// database with its journal files wherever it lies, and, where they lie in
// the storage root, the database's folder, the files folder and the server's
// other folders, with everything in them, and the default backups folder. A
// folder the configuration names outside the storage root is the user's
// choice and stays as it is. What cannot be narrowed (another account's, on
// a disk without Unix modes) is logged and left; the start goes on.
void keepDataPrivate(const ServerConfig& config);

}  // namespace quorserver
