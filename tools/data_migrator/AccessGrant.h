#pragma once

#include <QString>
#include <QStringList>

namespace migrator {

class MigrationLog;

// The program run to give the account read, write and traverse rights on
// the migrated tree: "setfacl" (access and default entries), or "chown -R"
// to the account where setfacl is missing.
struct AccessGrantCommand {
    QString tool;         // "setfacl" or "chown"; empty when nothing can run
    QString program;      // full path of the program
    QStringList arguments;
    QString error;        // why nothing can run
};

// True for names that can stand for an account in an ACL entry or as a
// chown owner without being read as something else (no ':' ',' blanks,
// no leading '-').
bool isUsableAccountName(const QString& account);

AccessGrantCommand accessGrantCommand(const QString& targetRoot, const QString& account);

// Runs the grant (as an argument list, never through a shell) as the owner
// of the target root, not with this program's rights, and returns
// "exitCode=<n> stdout=<trimmed> stderr=<trimmed>". A program that could not
// be started, or that crashed, reports exitCode=-1, as does a target root
// that cannot be used (openTargetRoot).
QString grantAccountAccess(const QString& targetRoot, const QString& account);

// The grant step of a migration: logs the skip text for an empty account,
// else the command used and its result.
void logAccessGrant(MigrationLog& log, const QString& targetRoot, const QString& account);

}  // namespace migrator
