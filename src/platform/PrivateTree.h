#pragma once

#include <QString>

// Folders and files of one account's own data that no other account may
// read, whatever the mode of the home folder and the umask.
namespace platform {

// Makes the folder with every missing folder above it, each one made with
// mode 0700; folders that already exist stay as they are. False, with the
// reason, when a level cannot be made or is not a folder.
bool makePrivateFolders(const QString& path, QString* reason = nullptr);

// What narrowPrivateTree did.
struct PrivateTreeCount
{
    int narrowed = 0;  // entries whose group and others bits it took off
    int leftAsIs = 0;  // entries of another account, or that kept their mode
};

// Takes the group and others bits off the folder and everything below it
// that belongs to this process's account, held by descriptor from one level
// to the next: no symbolic link is followed or changed, and an entry
// swapped in meanwhile is not the one changed. Only this account's entries
// are changed; the others are counted as left.
// Each file is opened to be changed: run it only over files this process
// holds no other descriptor of, such as a SQLite database it has open
// (closing any descriptor of a file drops the process's locks on it).
PrivateTreeCount narrowPrivateTree(const QString& folder);

}  // namespace platform
