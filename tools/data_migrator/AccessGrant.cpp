/*
 * Gives one account access to the migrated tree by running an outside tool and turning its outcome
 * into a line of text. accessGrantCommand chooses the tool and its arguments without running
 * anything, grantAccountAccess runs that command under the account that owns the target root, and
 * logAccessGrant writes both the command and the result to the log. Failures come back as text
 * with exitCode=-1, so a failed grant does not stop the caller.
 */
#include "data_migrator/AccessGrant.h"

#include "data_migrator/MigrationFolders.h"
#include "data_migrator/MigrationLog.h"
#include "data_migrator/MigratorEnvironment.h"
#include "platform/FileOwnership.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace migrator {
namespace {

// Both outputs are filled in by one arg() call, so a "%3" inside the tool's output is not mistaken
// for a placeholder.
QString resultText(int exitCode, const QString& out, const QString& err)
{
    return QStringLiteral("exitCode=%1 stdout=%2 stderr=%3").arg(exitCode).arg(out.trimmed(), err.trimmed());
}

}  // namespace

// Accepts "anna", "anna.b-2" and a name ending in one "$" such as "PC01$". Refuses an empty name,
// "-R", which a tool would read as an option, and "a:b", which would split an ACL entry.
bool isUsableAccountName(const QString& account)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9._][A-Za-z0-9._-]*\\$?$"));
    return pattern.match(account).hasMatch();
}

// On return either `program` or `error` is filled, and callers test `program` to see which.
AccessGrantCommand accessGrantCommand(const QString& targetRoot, const QString& account)
{
    AccessGrantCommand command;
    if (!isUsableAccountName(account)) {
        command.error = QStringLiteral("account name not usable: %1").arg(account);
        return command;
    }
    const QStringList searchPaths = accessToolSearchPaths();
    const QString nativeRoot = QDir::toNativeSeparators(targetRoot);
    const QString setfacl = QStandardPaths::findExecutable(QStringLiteral("setfacl"), searchPaths);
    if (!setfacl.isEmpty()) {
        // For "anna" the argument becomes "u:anna:rwX,d:u:anna:rwX": the first part covers what
        // exists, the second what is made later in the folders. The capital X gives execute rights
        // to folders and to files that are already executable for someone, so plain data files do
        // not become programs.
        const QString entry = QStringLiteral("u:%1:rwX").arg(account);
        command.tool = QStringLiteral("setfacl");
        command.program = setfacl;
        // -P: do not follow symbolic links; default entries only apply to folders.
        command.arguments = {QStringLiteral("-R"), QStringLiteral("-P"), QStringLiteral("-m"),
                             entry + QStringLiteral(",d:") + entry, QStringLiteral("--"), nativeRoot};
        return command;
    }
    const QString chown = QStandardPaths::findExecutable(QStringLiteral("chown"), searchPaths);
    if (!chown.isEmpty()) {
        command.tool = QStringLiteral("chown");
        command.program = chown;
        // "--" ends the options, so neither the account nor the path can be read as one.
        command.arguments = {QStringLiteral("-R"), QStringLiteral("--"), account, nativeRoot};
        return command;
    }
    command.error = QStringLiteral("neither setfacl nor chown found");
    return command;
}

QString grantAccountAccess(const QString& targetRoot, const QString& account)
{
    const AccessGrantCommand command = accessGrantCommand(targetRoot, account);
    if (command.program.isEmpty())
        return resultText(-1, QString(), command.error);

    // By now the tree belongs to the target root's owner: the tool runs with
    // that account's rights only, so whatever the account swaps into its
    // tree meanwhile, the tool can change nothing the account could not.
    QString refusal;
    // Opened without making missing folders, because a grant on a tree that does not exist has
    // nothing to do. The opened folder supplies the owner to run as.
    const platform::HeldFolder root = openTargetRoot(targetRoot, false, &refusal);
    if (!root.isOpen())
        return resultText(-1, QString(), QStringLiteral("target folder refused: %1").arg(refusal));
    QProcess process;
    // Has to come before start(), since it sets up how the child process will run.
    platform::startAsAccount(process, root.status().owner);
    process.start(command.program, command.arguments);
    // Waits without a time limit here and below, because a large tree can take long.
    if (!process.waitForStarted(-1))
        return resultText(-1, QString(), process.errorString());
    // The tool gets end of input at once, so it cannot hang waiting for something to be typed.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    // After a crash the exit code means nothing, so -1 is reported, with the tool's own error text
    // if there is any.
    if (process.exitStatus() != QProcess::NormalExit)
        return resultText(-1, out, err.isEmpty() ? process.errorString() : err);
    return resultText(process.exitCode(), out, err);
}

// The log texts say "icacls" whichever tool is used.
void logAccessGrant(MigrationLog& log, const QString& targetRoot, const QString& account)
{
    if (account.isEmpty()) {
        appendMigrationLog(log, QStringLiteral("Skip icacls: account name not provided."));
        return;
    }
    // Built here for the log line alone; grantAccountAccess builds its own. With no usable program
    // this line is left out, and the reason appears in the result below.
    const AccessGrantCommand command = accessGrantCommand(targetRoot, account);
    if (!command.program.isEmpty()) {
        appendMigrationLog(log, QStringLiteral("Granting access with %1: %2 %3")
                                    .arg(command.tool, command.program, command.arguments.join(QLatin1Char(' '))));
    }
    appendMigrationLog(log, QStringLiteral("icacls result: %1").arg(grantAccountAccess(targetRoot, account)));
}

}  // namespace migrator
