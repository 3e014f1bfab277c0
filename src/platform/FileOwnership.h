#pragma once

#include <QString>

// Who owns a file system entry, and handing entries to an owner. An elevated
// program that creates folders in a user's profile gives them to that user,
// or the user could not write there afterwards.
namespace platform {

struct FileOwner
{
    unsigned int user = 0;
    unsigned int group = 0;
    bool valid = false;
};

// The owner of the entry itself (a symbolic link is not followed); not valid
// when the entry does not exist.
FileOwner ownerOf(const QString& path);

// Gives the entry itself (a symbolic link, not what it points to) to the
// owner; true when it belongs to the owner afterwards.
bool setOwner(const QString& path, const FileOwner& owner);

// The account this process runs as (its effective user id).
unsigned int currentAccount();
// The login name of an account, or its number as text when the PC knows no
// name for it.
QString accountName(unsigned int account);

// Makes the folder when it is missing (its parents as usual, the folder
// itself with mode 0700) and keeps it private to the account that runs this
// process: it must be a real folder, not a link, owned by the account; a
// wider mode is narrowed to 0700. False, with the reason, when it is
// another's, not a folder, or cannot be made or narrowed.
bool ensurePrivateFolder(const QString& path, QString* reason = nullptr);

}  // namespace platform
