#pragma once

#include "app/utils/LogRotation.h"

#include <QList>
#include <QString>

#include <functional>

class QObject;
class QSettings;

// Management of the local server program QuorServer on a "server" PC: its
// storage path in the server's configuration "configs/app.yaml", its storage
// database, a detached start with a wait for its health check, the per-user
// automatic start, and finding, stopping and restarting its processes.
// Everything runs synchronously on the calling (GUI) thread; the waits block
// it for up to the given time and process events only inside each probe.

// Where the server answers and how long the waits last. The defaults are
// the server's fixed loopback port and the waits of a real start; tests
// shorten the waits and point the health URL at a free port.
struct LocalServerOptions
{
    // The server's port on 127.0.0.1.
    quint16 port = 1234;
    // The wait for the health check after a start.
    int readyTimeoutMs = 15000;
    // The pause between two health probes.
    int pollIntervalMs = 150;
    // Time a server has to close its database after the stop request
    // before it is killed, and the wait after the kill.
    int stopGraceMs = 5000;
    int killWaitMs = 2000;
    // Folder of the automatic-start entry; empty for the user's XDG
    // autostart folder.
    QString autostartFolder;
    // The server's log "QuorServer.log": its size that makes the next start
    // rotate it, and how many files are kept (the log included).
    qint64 logMaxFileSize = utils::kServerLogMaxFileSize;
    int logKeptFiles = utils::kServerLogKeptFiles;
    // How often a running Tessara looks at the size of that log.
    int logCheckIntervalMs = utils::kServerLogCheckIntervalMs;
};

const LocalServerOptions& localServerOptions();
void setLocalServerOptions(const LocalServerOptions& options);

// Result of restartLocalServer.
enum LocalServerRestartResult : int {
    LocalServerRestarted = 0,
    LocalServerRestartSkipped = 1,  // this PC is not the server PC
    LocalServerRestartFailed = 2,
};

// The canonical form of a local path (links resolved) when it exists, else
// the absolute path; cleaned, with forward slashes. Paths are compared and
// stored in this form.
QString normalizeLocalPath(const QString& path);

// Writes or removes the automatic start (the "QuorServer" value of the Run
// key, and the autostart entry that starts the server at log-in, whose
// command also names the server's log, localServerLogPath, for the server to
// write itself). runKey stands in for the Run key of the installation store
// when given. Only the account whose server it is gets one: where the server
// is another account's or nobody's (localServerRefusalNotice), enabling
// registers nothing, removes this account's entry and value, and fails.
bool setLocalServerAutoStart(bool enable, QSettings* runKey = nullptr);
// After the user saved the computer role: on "client" a running local
// server is stopped; the automatic start follows the role.
bool stopLocalServerForClientRole(bool serverRole, QSettings* runKey = nullptr);

// The "server" folder inside the program's folder, the executable in it,
// its live configuration, and the automatic-start command. The live
// configuration is "configs/app.yaml" in the server folder where this
// account owns that file (or where the folder has no shipped
// "app.yaml.default" to make one from); otherwise, in an installed program
// folder that is root's, it is this account's own
// (AppSettings::serverConfigFolder), made at the first preparation from the
// "configs/app.yaml" an earlier installation kept there, else from the
// shipped one.
QString localServerDirectory();
QString localServerExecutablePath();
QString localServerConfigPath();
QString localServerCommandLine();
// The server's output: "QuorServer.log" in the account's logs folder (the
// older ones beside it as QuorServer.1.log, ...), written by Tessara for a
// server it starts and by the server itself when its automatic start starts
// it.
QString localServerLogFolder();
QString localServerLogPath();
// While owner lives, looks at the server's log now and then and rotates it
// where it is once it is past its limit: the server writes a line for
// every request and may run for weeks.
void watchLocalServerLog(QObject* owner);
// The health and administration-configuration URLs of the local server.
QString localServerHealthUrl();
QString localServerAdminConfigsUrl();

// Processes of this account whose image is this program's own server
// executable as it is now; a QuorServer that runs from any other folder, one
// that still runs a program file an update replaced, and another account's
// are never counted.
QList<qint64> findLocalServerProcesses();
bool isLocalServerRunning();
// Asks every such process of this account, a replaced program's included,
// to stop, kills the ones that do not end in time; true when none runs
// afterwards. Another account's server is never stopped.
bool stopLocalServerProcesses();

// The account this PC's local server belongs to when that is another one
// than the account running this program: the account of a running server of
// this program's executable, else the account the installation names (the
// value "ServerAccount" of the installation's key). Empty when the server is
// this account's, or nobody's yet. Such a server is the clinic's: it is used
// as it runs, and neither prepared, moved, stopped nor restarted from here.
QString localServerOtherAccount();
// The notice that says so, in plain words, naming the account.
QString localServerOtherAccountNotice(const QString& account);
// Whether this PC was installed as the server PC (the installation's
// "InstallRole" is "server") while its installation names no server account
// and no other account's server runs: the local server is then nobody's, and
// no account prepares, starts or registers one (each would make a clinic of
// its own) until the installation names the account. QuorServer keeps to the
// same rule.
bool localServerAccountMissing();
// The notice that says so and how to name the account.
QString localServerNoAccountNotice();
// Why this account leaves the local server alone, in the words of one of the
// two notices above, or an empty text when the server is this account's.
QString localServerRefusalNotice();

// The account whose server is this PC's local server: the one the
// installation names, else the account of another account's running server,
// else this one.
QString localServerAccount();
// Who listens on the local server's port (any loopback or wildcard address,
// IPv4 and IPv6), told by the owner of the listening socket, which no
// program can fake, not by process names or command lines.
struct LocalServerPortHolder
{
    enum State {
        Nobody,         // no server runs there
        ServerAccount,  // localServerAccount listens there
        OtherAccount,   // a program of another account does (account names it)
        Unknown,        // the socket tables cannot be read
    };
    State state = Nobody;
    QString account;
};
LocalServerPortHolder localServerPortHolder(quint16 port);
// The holder of the configured port (LocalServerOptions::port).
LocalServerPortHolder localServerPortHolder();
// The notice that a program of that account holds the port, so that nothing
// is started or sent there.
QString localServerPortTakenNotice(const QString& account);
// The notice that the server account's server is not running.
QString localServerNotRunningNotice(const QString& account);
// Before a sign-in to host:port on a "server" PC: where the host is this
// PC's loopback and a program of another account than the server's holds
// that port, the notice that says so (and nothing is to be sent there);
// otherwise an empty text.
QString localServerSignInRefusal(const QString& host, quint16 port);

// The first administrator of a new local server. Before the server program
// is started on a database without any account, the prompt is asked for the
// administrator's password (the program's user interface installs a dialog
// here); an empty answer starts the server without one, and the next start
// asks again, also while that server still runs (it is then restarted with
// the answer). The password reaches the server only through a pipe on its
// standard input, never its command line, environment or a file. When
// Tessara's own environment already names one (QUORSERVER_ADMIN_PASSWORD:
// unattended installations, test runs), nobody is asked and the server gets
// that one the same way.
using LocalServerAdminPasswordPrompt = std::function<QString(const QString& account)>;
void setLocalServerAdminPasswordPrompt(LocalServerAdminPasswordPrompt prompt);
// The account the server creates first ("Admin").
QString localServerAdminAccount();
// Whether the server's database has an account yet, asked of the server
// program itself (it opens its database and exits); true when that cannot
// be told, so that nobody is asked for a password the server would not use.
bool localServerHasAdministrator(int timeoutMs = 15000);

// Makes the storage folder (and database from the server's template) in
// databaseFolder, or in AppSettings::databasePath when empty, and names it
// as "server.path" in the server's configuration. An unchanged path is not
// rewritten; a rewritten one is read back and compared. False, touching
// nothing, when the server belongs to another account or to nobody. The
// folders it makes for the server ("storage", and the database folder
// itself) are private to the account (0700), and so is the database it
// copies (0600); at every preparation an existing "storage", and the
// database folder where it is the default one, are narrowed to 0700 where
// they are wider. A folder the user chose is left as it is, and one that
// cannot be narrowed is logged and never stops the preparation.
bool prepareLocalServerConfig(const QString& databaseFolder);
// Prepares the configuration and makes sure the server runs and answers
// "healthy": a running server with an unchanged configuration is only
// waited for, one whose configuration changed is restarted, one that runs a
// replaced program is stopped and the program there now started. Another
// account's server is only asked whether it answers; where the server is
// nobody's, nothing is started and the result is false.
bool startLocalServer(const QString& databaseFolder, bool enableAutoStart);
// Fails without starting anything when the server belongs to another account
// or to nobody.
LocalServerRestartResult restartLocalServer(const QString& databaseFolder);

// One GET of url (with a bearer token when given), true when it answers
// 2xx with "code" 200 and, when requireHealthy, "data"."status" "healthy".
bool probeLocalServerHealth(const QString& url, const QString& accessToken, int timeoutMs, bool requireHealthy);
// Polls the health check while a server process runs, until it answers or
// timeoutMs has passed.
bool waitForLocalServerReady(int timeoutMs);
// Whether the server's administration API accepts the signed-in user's token.
bool verifyLocalServerBackupApi(int timeoutMs);
