#pragma once

#include <QString>

#include <vector>

class QProcess;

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

// The account this process runs as (its effective user id).
unsigned int currentAccount();
// The login name of an account, or its number as text when the PC knows no
// name for it.
QString accountName(unsigned int account);

// An account as the PC's account database has it.
struct AccountInfo
{
    bool known = false;  // false: the database has no such account
    unsigned int user = 0;
    unsigned int group = 0;  // its primary group
    QString name;
    QString home;  // its home folder, as the database gives it
};
AccountInfo accountInfo(unsigned int account);

// What a process needs to become an account: its user, its group and the
// further groups the account database gives that user. Looked up
// beforehand: between a fork and what the child then does only calls that
// take no lock may run.
struct AccountRights
{
    bool valid = false;
    unsigned int user = 0;
    unsigned int group = 0;
    std::vector<unsigned int> groups;
};
AccountRights accountRights(const FileOwner& owner);
// Gives this process those rights for good, none of root's left (it cannot
// take them back). Takes no lock. False when a step failed or the rights
// are not the account's afterwards.
bool takeAccountRights(const AccountRights& rights);

// When this process runs as root, the program `process` starts runs as the
// owner instead: its user, its group and the further groups the account
// database gives that user, none of root's. A child that cannot change its
// account says so on its standard error and ends with exit code 1 before
// the program starts. An owner that is root, or a process that is not (it
// cannot take another account), starts the program as usual.
void startAsAccount(QProcess& process, const FileOwner& owner);

// Makes the folder when it is missing (its parents as usual, the folder
// itself with mode 0700) and keeps it private to the account that runs this
// process: it must be a real folder, not a link, owned by the account; a
// wider mode is narrowed to 0700. False, with the reason, when it is
// another's, not a folder, or cannot be made or narrowed.
bool ensurePrivateFolder(const QString& path, QString* reason = nullptr);

}  // namespace platform
