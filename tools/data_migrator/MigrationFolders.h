#pragma once

#include "platform/FileOwnership.h"
#include "platform/HeldFolder.h"

#include <QString>
#include <QStringList>

// How the migrator reaches the folders it works in. It runs elevated, in
// folders that other accounts may change while it works: each folder is
// reached from one the program trusts, one name at a time, never through a
// symbolic link, and then held open.
namespace migrator {

// The account that asked for this run through the administrator prompt
// (pkexec names it in PKEXEC_UID).
struct AskingAccount {
    bool present = false;  // PKEXEC_UID is set
    bool known = false;    // and names an account of this PC
    QString userId;        // PKEXEC_UID as it is set
    platform::FileOwner owner;
    QString name;
    QString home;  // cleaned
};
AskingAccount askingAccount();

// The account the run is for: the asking account when there is one (what
// the command line says is not taken then), else the account passed.
QString runAccount(const QString& passedAccount);

// The target root, held. When an account asked for the run, the root must
// lie inside that account's home and belong to it, and the folders from
// the home down are entered one by one. Otherwise the walk starts at the
// nearest folder on the way that exists (the caller chose the path). Below
// the start no entry may be a symbolic link or other than a folder; with
// `makeMissing` the missing folders are made, each given to the owner of
// the nearest folder above it that existed. Not open, with the reason in
// `refusal`, when the root cannot be used.
platform::HeldFolder openTargetRoot(const QString& targetRoot, bool makeMissing, QString* refusal = nullptr);

// A folder to copy from, held. One inside a profile folder of the profiles
// root is reached from the profile folder one name at a time, through no
// symbolic link (the profile's account may change everything there);
// another one may not be a symbolic link itself.
platform::HeldFolder openSourceFolder(const QString& folder, int* error = nullptr);

// Walks down from `start` through `names`, through no symbolic link; ENOTDIR
// when one of them is a link or no folder.
platform::HeldFolder openBelow(const platform::HeldFolder& start, const QStringList& names, int* error = nullptr);

}  // namespace migrator
