#include "network/LocalServerManager.h"

#include "app/AppSettings.h"
#include "app/InstallRole.h"
#include "app/utils/LogRotation.h"
#include "app/utils/YamlConfigFile.h"
#include "network/RestBuilder.h"
#include "network/RestResponse.h"
#include "platform/AutostartEntry.h"
#include "platform/DetachedStart.h"
#include "platform/FileOwnership.h"
#include "platform/InstallRegistry.h"
#include "platform/PortListeners.h"
#include "platform/ProcessTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

LocalServerOptions& options()
{
    static LocalServerOptions value;
    return value;
}

const QString kServerPathKey = QStringLiteral("server.path");

#ifdef Q_OS_WIN
const QString kExecutableName = QStringLiteral("QuorServer.exe");
// Windows paths ignore letter case; elsewhere two spellings are two files.
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
const QString kExecutableName = QStringLiteral("QuorServer");
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif

QString runValueName()
{
    return QString::fromLatin1(kLocalServerRunValue);
}

QStringList serverArguments()
{
    return {QStringLiteral("-config"), QDir::toNativeSeparators(localServerConfigPath())};
}

// "server.path" of the configuration as it is on disk; empty when the file
// cannot be loaded.
QString configuredServerPath()
{
    YamlConfigFile config;
    if (!config.load(localServerConfigPath()))
        return QString();
    return config.get(kServerPathKey);
}

// The configuration beside the server, the shipped one an installation
// carries beside it, and this account's own.
QString besideConfigPath()
{
    return localServerDirectory() + QStringLiteral("/configs/app.yaml");
}

QString shippedConfigPath()
{
    return localServerDirectory() + QStringLiteral("/configs/app.yaml.default");
}

QString accountConfigPath()
{
    return AppSettings::instance().serverConfigFolder() + QStringLiteral("/app.yaml");
}

// The installation's key of the server PC, read afresh.
std::unique_ptr<QSettings> installationKey()
{
    return platform::InstallRegistry::instance().openKey(QString::fromLatin1(kInstallRegistryKey));
}

// The account the installation names for the server PC; empty when none.
QString namedServerAccount()
{
    return installationKey()->value(QString::fromLatin1(kServerAccountValue)).toString().trimmed();
}

bool isNamedServerAccount()
{
    const QString named = namedServerAccount();
    return !named.isEmpty() && named == platform::accountName(platform::currentAccount());
}

// Said once per process, not at every look at the process list.
void logUncountedProcess(const platform::ProcessEntry& entry)
{
    static QList<qint64> told;
    if (told.contains(entry.pid))
        return;
    told.append(entry.pid);
    qInfo().noquote() << QStringLiteral("A process of the account %1 (pid %2) names %3 as its program, but its "
                                        "program file cannot be read; it is not taken for the server")
                             .arg(platform::accountName(unsigned(entry.account)))
                             .arg(entry.pid)
                             .arg(entry.launchPath);
}

// The processes running this program's own server executable, by whose
// they are. Another account's process is recognised by its command line
// where its image cannot be read (only root reads it), except by the
// account the installation names: any program can set its command line,
// so there only the program file itself counts.
struct ServerProcesses
{
    QList<platform::ProcessEntry> current;   // this account's, running the program file there now
    QList<platform::ProcessEntry> replaced;  // this account's, running a program file an update replaced
    QList<platform::ProcessEntry> others;    // another account's

    QList<platform::ProcessEntry> own() const { return current + replaced; }
};

ServerProcesses serverProcesses()
{
    ServerProcesses result;
    QList<platform::ProcessEntry> all;
    if (!platform::ProcessTable::instance().snapshot(&all))
        return result;
    const QString target = normalizeLocalPath(localServerExecutablePath());
    const qint64 self = qint64(platform::currentAccount());
    const bool trustImageOnly = isNamedServerAccount();
    for (const platform::ProcessEntry& entry : std::as_const(all)) {
        const bool imageKnown = !entry.imagePath.isEmpty();
        const QString path = imageKnown ? entry.imagePath : entry.launchPath;
        if (!QDir::isAbsolutePath(path) || QFileInfo(path).fileName().compare(kExecutableName, Qt::CaseInsensitive) != 0)
            continue;
        const QString image = normalizeLocalPath(path);
        if (image.isEmpty() || image.compare(target, kPathCase) != 0)
            continue;
        if (!imageKnown && trustImageOnly) {
            logUncountedProcess(entry);
            continue;
        }
        if (entry.account >= 0 && entry.account != self)
            result.others.append(entry);
        else if (!imageKnown)
            continue;
        else if (entry.imageDeleted)
            result.replaced.append(entry);
        else
            result.current.append(entry);
    }
    return result;
}

// Asks each process to stop, kills the ones that do not end in time; false
// when one of them could not be ended.
bool stopServerProcesses(const QList<platform::ProcessEntry>& processes)
{
    bool allStopped = true;
    for (const platform::ProcessEntry& process : processes) {
        const auto outcome = platform::ProcessTable::instance().stop(process.pid, process.imagePath,
                                                                     options().stopGraceMs, options().killWaitMs);
        switch (outcome) {
        case platform::ProcessTable::StopOutcome::Ended:
        case platform::ProcessTable::StopOutcome::NotFound:
            break;
        case platform::ProcessTable::StopOutcome::Killed:
            qWarning().noquote() << "QuorServer did not stop within" << options().stopGraceMs << "ms and was killed, pid"
                                 << process.pid;
            break;
        case platform::ProcessTable::StopOutcome::Failed:
            qWarning().noquote() << "Cannot stop QuorServer, pid" << process.pid;
            allStopped = false;
            break;
        }
    }
    return allStopped;
}

// A server of this account that still runs the program an update replaced
// would go on serving the old program: it ends, so that the program there
// now is started.
bool stopReplacedServers()
{
    const QList<platform::ProcessEntry> replaced = serverProcesses().replaced;
    if (replaced.isEmpty())
        return true;
    qInfo().noquote() << "Stopping QuorServer that runs a replaced program, pids" << replaced.size();
    return stopServerProcesses(replaced) && serverProcesses().replaced.isEmpty();
}

// An account's own configuration is made once, from the configuration an
// earlier installation kept beside the server (so that its keys carry over)
// or else from the shipped one.
bool makeAccountConfig(const QString& configPath)
{
    if (configPath != accountConfigPath())
        return false;
    const QString source = QFileInfo::exists(besideConfigPath()) ? besideConfigPath() : shippedConfigPath();
    if (!QFileInfo::exists(source))
        return false;
    QString reason;
    if (!platform::ensurePrivateFolder(QFileInfo(configPath).absolutePath(), &reason)) {
        qInfo().noquote() << "Create QuorServer config folder failed:" << reason;
        return false;
    }
    if (!QFile::copy(source, configPath)) {
        qInfo().noquote() << "Create QuorServer config failed:" << configPath;
        return false;
    }
    qInfo().noquote() << "QuorServer config of this account made from" << source;
    return true;
}

LocalServerAdminPasswordPrompt& adminPasswordPrompt()
{
    static LocalServerAdminPasswordPrompt prompt;
    return prompt;
}

const char kAdminPasswordVariable[] = "QUORSERVER_ADMIN_PASSWORD";
// Tells the server to read the first administrator's password, one line,
// from its standard input.
const char kAdminPasswordInputArgument[] = "--admin-password-stdin";

// The server program's environment: Tessara's own without the first
// administrator's password, which is handed over on standard input only.
QProcessEnvironment serverEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QString::fromLatin1(kAdminPasswordVariable));
    return environment;
}

// Asks the installing user for the first administrator's password; empty
// when no prompt is installed or the user gave none.
QString askForAdministratorPassword()
{
    if (!adminPasswordPrompt())
        return QString();
    qInfo().noquote() << "QuorServer has no account yet; asking for the first administrator's password";
    const QString password = adminPasswordPrompt()(localServerAdminAccount());
    if (password.isEmpty())
        qWarning().noquote() << "QuorServer starts without a first administrator: no password was given";
    return password;
}

// The first administrator's password for a start of the server program:
// the one of Tessara's environment (the server uses it only while it has
// no account), else the user's answer while the server has no account;
// empty when there is none to give.
QString firstAdministratorPassword()
{
    const QString inherited = qEnvironmentVariable(kAdminPasswordVariable);
    if (!inherited.isEmpty())
        return inherited;
    if (!adminPasswordPrompt() || localServerHasAdministrator())
        return QString();
    return askForAdministratorPassword();
}

QString serverLogName()
{
    return QString::fromLatin1(utils::kServerLogName);
}

// The server's log file, rotated when it has grown past its limit (in
// place: a server that runs on keeps appending to it); empty when the logs
// folder cannot be made.
QString prepareLocalServerLog()
{
    return utils::prepareAppendedLog(localServerLogFolder(), serverLogName(), options().logMaxFileSize,
                                     options().logKeptFiles);
}

// The command of the automatic start at log-in: the Run value's, and the
// server's log, which a server started by its desktop session writes itself
// (nobody else takes its output there).
QStringList autoStartArguments()
{
    return serverArguments() << QStringLiteral("--log") << QDir::toNativeSeparators(localServerLogPath());
}

// Whether the installation made this PC the server PC (not a role a user
// chose or a registered automatic start).
bool installedAsServerPc()
{
    return installationKey()->value(QString::fromLatin1(kInstallRoleValue)).toString() == QLatin1String("server");
}

// Makes or narrows a folder of the server's data, private to this account;
// one that is another's, a link, or on a disk without Unix modes is left as
// it is, for the server works as well from it.
void keepServerFolderPrivate(const QString& folder)
{
    QString reason;
    if (!platform::ensurePrivateFolder(folder, &reason))
        qInfo().noquote() << "QuorServer folder left as it is:" << reason;
}

// adminPassword, when given, goes to the server through a pipe on its
// standard input, never its command line, environment or a file.
bool startDetachedServer(const QString& adminPassword)
{
    QProcess process;
    process.setProgram(localServerExecutablePath());
    QStringList arguments = serverArguments();
    if (!adminPassword.isEmpty())
        arguments << QString::fromLatin1(kAdminPasswordInputArgument);
    process.setArguments(arguments);
    process.setProcessEnvironment(serverEnvironment());
    process.setWorkingDirectory(QFileInfo(localServerExecutablePath()).absolutePath());
    // No console and no inherited output: the server outlives the client.
    // Its output goes to its log in the account's logs folder, appended (so
    // a start keeps what the earlier ones wrote) and rotated before a start
    // once it has grown past its limit.
    process.setStandardInputFile(QProcess::nullDevice());
    const QString logFile = prepareLocalServerLog();
    if (logFile.isEmpty()) {
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    } else {
        process.setStandardOutputFile(logFile, QIODevice::Append);
        process.setStandardErrorFile(logFile, QIODevice::Append);
    }
    qint64 pid = 0;
    const bool started = adminPassword.isEmpty()
        ? process.startDetached(&pid)
        : platform::startDetachedWithInput(process, adminPassword.toUtf8() + '\n', &pid);
    if (!started) {
        qWarning().noquote() << "Start QuorServer failed:" << localServerExecutablePath();
        return false;
    }
    qInfo().noquote() << "QuorServer started, pid" << pid;
    return true;
}

// A running server that still has no account (its first start was
// cancelled, or it was started at log-in before anyone was asked) gets its
// first administrator now: the installing user is asked, and the server is
// restarted with the answer; without one it runs on as it is. A password in
// Tessara's environment asks nobody and is left for the next start.
bool giveRunningServerItsAdministrator()
{
    if (!qEnvironmentVariableIsEmpty(kAdminPasswordVariable) || !adminPasswordPrompt() ||
        localServerHasAdministrator())
        return true;
    const QString password = askForAdministratorPassword();
    if (password.isEmpty())
        return true;
    qInfo().noquote() << "Restarting QuorServer with its first administrator";
    if (!stopLocalServerProcesses())
        return false;
    return startDetachedServer(password);
}

}  // namespace

const LocalServerOptions& localServerOptions()
{
    return options();
}

void setLocalServerAdminPasswordPrompt(LocalServerAdminPasswordPrompt prompt)
{
    adminPasswordPrompt() = std::move(prompt);
}

QString localServerAdminAccount()
{
    return QStringLiteral("Admin");
}

bool localServerHasAdministrator(int timeoutMs)
{
    QProcess process;
    process.setProgram(localServerExecutablePath());
    process.setArguments(serverArguments() << QStringLiteral("--has-administrator"));
    process.setProcessEnvironment(serverEnvironment());
    process.setWorkingDirectory(QFileInfo(localServerExecutablePath()).absolutePath());
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForFinished(qMax(0, timeoutMs))) {
        process.kill();
        process.waitForFinished(1000);
        qWarning().noquote() << "Cannot tell whether QuorServer has an account";
        return true;
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return true;
    // 3: no account yet; anything else (an account, or an older server
    // program that does not know the question) asks nobody.
    return process.exitCode() != 3;
}

void setLocalServerOptions(const LocalServerOptions& value)
{
    options() = value;
}

QString normalizeLocalPath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    QString resolved;
    if (info.exists())
        resolved = info.canonicalFilePath();
    if (resolved.isEmpty())
        resolved = info.absoluteFilePath();
    return QDir::cleanPath(QDir::fromNativeSeparators(resolved));
}

QString localServerDirectory()
{
    return QDir::cleanPath(AppSettings::instance().applicationDirPath() + QStringLiteral("/server"));
}

QString localServerExecutablePath()
{
    return localServerDirectory() + '/' + kExecutableName;
}

QString localServerConfigPath()
{
    // The configuration beside the server is the live one where this account
    // owns it (the build's folder, a program folder of the account's own),
    // and where no shipped one stands beside it to make another from. An
    // installed program folder is root's and no account may change it, so
    // each account keeps its own configuration.
    const QString beside = besideConfigPath();
    const platform::FileOwner owner = platform::ownerOf(beside);
    if (owner.valid ? owner.user == platform::currentAccount() : !QFileInfo::exists(shippedConfigPath()))
        return beside;
    return accountConfigPath();
}

QString localServerCommandLine()
{
    return QStringLiteral("\"%1\" -config \"%2\"")
        .arg(QDir::toNativeSeparators(localServerExecutablePath()), QDir::toNativeSeparators(localServerConfigPath()));
}

QString localServerLogFolder()
{
    return AppSettings::instance().logsPath();
}

QString localServerLogPath()
{
    return utils::logFilePath(localServerLogFolder(), serverLogName());
}

void watchLocalServerLog(QObject* owner)
{
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, timer, [] { prepareLocalServerLog(); });
    timer->start(qMax(1, options().logCheckIntervalMs));
}

QString localServerHealthUrl()
{
    return QStringLiteral("http://127.0.0.1:%1/api/v1/system/health").arg(options().port);
}

QString localServerAdminConfigsUrl()
{
    return QStringLiteral("http://127.0.0.1:%1/api/v1/admin/system/configs").arg(options().port);
}

bool setLocalServerAutoStart(bool enable, QSettings* runKey)
{
    std::unique_ptr<QSettings> ownRunKey;
    if (!runKey) {
        ownRunKey = platform::InstallRegistry::instance().openKey(QString::fromLatin1(kRunRegistryKey));
        runKey = ownRunKey.get();
    }
    if (enable) {
        // Another account's server, or nobody's: this account gets no
        // automatic start, and loses one it still has, whose server would
        // only end again at once.
        const QString otherAccount = localServerOtherAccount();
        if (!otherAccount.isEmpty() || localServerAccountMissing()) {
            qInfo().noquote() << "QuorServer automatic start not registered:"
                              << (otherAccount.isEmpty() ? QStringLiteral("this server PC names no server account")
                                                         : QStringLiteral("the local server belongs to the account ") +
                                                               otherAccount);
            setLocalServerAutoStart(false, runKey);
            return false;
        }
    }
    const QString desired = enable ? localServerCommandLine() : QString();
    const QStringList desiredCommand =
        enable ? QStringList{localServerExecutablePath()} + autoStartArguments() : QStringList();
    const platform::AutostartEntry entry(runValueName(), options().autostartFolder);
    auto entryMatches = [&] { return enable ? entry.command() == desiredCommand : !entry.exists(); };

    if (runKey->value(runValueName()).toString() == desired && entryMatches())
        return true;

    // The Run value is what tells the rest of the program that automatic start
    // is registered, so it is written only once the entry that really starts
    // the server exists, and removed only once that entry is gone.
    bool ok = false;
    if (enable) {
        ok = entry.write(localServerExecutablePath(), autoStartArguments(), localServerDirectory());
        if (ok)
            runKey->setValue(runValueName(), desired);
    } else {
        ok = entry.remove();
        if (ok)
            runKey->remove(runValueName());
    }
    runKey->sync();
    ok = ok && runKey->status() == QSettings::NoError && runKey->value(runValueName()).toString() == desired &&
         entryMatches();
    if (!ok && enable && runKey->value(runValueName()).toString().isEmpty())
        entry.remove();  // keep the entry and the Run value in step
    if (!ok)
        qWarning().noquote() << "Cannot update QuorServer automatic startup";
    return ok;
}

bool stopLocalServerForClientRole(bool serverRole, QSettings* runKey)
{
    if (!serverRole && !serverProcesses().own().isEmpty()) {
        qInfo().noquote() << "Stopping local QuorServer after switching to client role";
        if (!stopLocalServerProcesses()) {
            qWarning().noquote() << "Cannot stop local QuorServer; removing auto-start so it cannot return after reboot";
            setLocalServerAutoStart(false, runKey);
            return false;
        }
    }
    return setLocalServerAutoStart(serverRole, runKey);
}

QList<qint64> findLocalServerProcesses()
{
    QList<qint64> pids;
    for (const platform::ProcessEntry& entry : serverProcesses().current)
        pids.append(entry.pid);
    return pids;
}

bool isLocalServerRunning()
{
    return !findLocalServerProcesses().isEmpty();
}

bool stopLocalServerProcesses()
{
    const QList<platform::ProcessEntry> processes = serverProcesses().own();
    if (processes.isEmpty())
        return true;
    const bool allStopped = stopServerProcesses(processes);
    return allStopped && serverProcesses().own().isEmpty();
}

QString localServerOtherAccount()
{
    const ServerProcesses processes = serverProcesses();
    if (!processes.others.isEmpty())
        return platform::accountName(unsigned(processes.others.first().account));
    const QString named = namedServerAccount();
    if (!named.isEmpty() && named != platform::accountName(platform::currentAccount()))
        return named;
    return QString();
}

QString localServerOtherAccountNotice(const QString& account)
{
    return QCoreApplication::translate("LocalServerManager",
                                       "This PC's local server belongs to the account \"%1\". Tessara uses the "
                                       "running server as it is and does not move or restart it from this account. "
                                       "To start it, or to move, restore or import the clinic's database, sign in "
                                       "to this PC as \"%1\".")
        .arg(account);
}

bool localServerAccountMissing()
{
    return installedAsServerPc() && namedServerAccount().isEmpty() && serverProcesses().others.isEmpty();
}

QString localServerNoAccountNotice()
{
    return QCoreApplication::translate(
        "LocalServerManager",
        "This server PC has no server account: its installation does not name the account that runs the "
        "clinic's local server, so Tessara starts no server from this account. Ask the clinic's IT person to "
        "name that account: run \"sudo dpkg-reconfigure tessara\" (or \"pkexec dpkg-reconfigure tessara\") "
        "from it, or run \"dpkg-reconfigure tessara\" as root and enter the account.");
}

QString localServerRefusalNotice()
{
    const QString account = localServerOtherAccount();
    if (!account.isEmpty())
        return localServerOtherAccountNotice(account);
    return localServerAccountMissing() ? localServerNoAccountNotice() : QString();
}

QString localServerAccount()
{
    const QString named = namedServerAccount();
    if (!named.isEmpty())
        return named;
    const QString other = localServerOtherAccount();
    return other.isEmpty() ? platform::accountName(platform::currentAccount()) : other;
}

LocalServerPortHolder localServerPortHolder(quint16 port)
{
    LocalServerPortHolder holder;
    QList<platform::PortListener> listeners;
    if (!platform::loopbackListeners(port, &listeners)) {
        qWarning().noquote() << "Cannot tell who listens on the local server's port" << port;
        holder.state = LocalServerPortHolder::Unknown;
        return holder;
    }
    if (listeners.isEmpty())
        return holder;
    const QString serverAccount = localServerAccount();
    holder.state = LocalServerPortHolder::ServerAccount;
    holder.account = serverAccount;
    for (const platform::PortListener& listener : std::as_const(listeners)) {
        const QString account = platform::accountName(listener.account);
        if (account != serverAccount) {
            holder.state = LocalServerPortHolder::OtherAccount;
            holder.account = account;
            break;
        }
    }
    return holder;
}

LocalServerPortHolder localServerPortHolder()
{
    return localServerPortHolder(options().port);
}

QString localServerPortTakenNotice(const QString& account)
{
    return QCoreApplication::translate("LocalServerManager",
                                       "A program of the account \"%1\" holds the port of this PC's local server. "
                                       "It is not the clinic's server: Tessara starts no server there and sends "
                                       "it nothing, no sign-in either. Ask the administrator of this PC to end "
                                       "that program, then start Tessara again.")
        .arg(account);
}

QString localServerNotRunningNotice(const QString& account)
{
    return QCoreApplication::translate("LocalServerManager",
                                       "The local server of the account \"%1\" is not running, so Tessara cannot "
                                       "reach the clinic's data from this account. To start it, sign in to this "
                                       "PC as \"%1\" and start Tessara there.")
        .arg(account);
}

QString localServerSignInRefusal(const QString& host, quint16 port)
{
    if (AppSettings::instance().computerRole() != QLatin1String("server"))
        return QString();
    const QString name = host.trimmed();
    const QHostAddress address(name);
    if (name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0 && !address.isLoopback())
        return QString();
    const LocalServerPortHolder holder = localServerPortHolder(port);
    switch (holder.state) {
    case LocalServerPortHolder::OtherAccount:
        qWarning().noquote() << "Sign-in to this PC's port" << port << "refused: a program of the account"
                             << holder.account << "listens there";
        return localServerPortTakenNotice(holder.account);
    case LocalServerPortHolder::Unknown:  // the kernel without its socket tables: logged above
    case LocalServerPortHolder::Nobody:
    case LocalServerPortHolder::ServerAccount:
        break;
    }
    return QString();
}

bool prepareLocalServerConfig(const QString& databaseFolder)
{
    const QString folder = databaseFolder.isEmpty() ? AppSettings::instance().databasePath() : databaseFolder;
    if (folder.isEmpty()) {
        qInfo().noquote() << "QuorServer database path is empty";
        return false;
    }
    const QString otherAccount = localServerOtherAccount();
    if (!otherAccount.isEmpty()) {
        qInfo().noquote() << "QuorServer belongs to the account" << otherAccount
                          << "and is not prepared from this account";
        return false;
    }
    if (localServerAccountMissing()) {
        qInfo().noquote() << "QuorServer is not prepared: this server PC names no server account";
        return false;
    }
    const QString root = normalizeLocalPath(folder);
    const QString configPath = localServerConfigPath();
    if (!QFileInfo::exists(configPath) && !makeAccountConfig(configPath)) {
        qInfo().noquote() << "QuorServer config not found:" << configPath;
        return false;
    }

    // The clinic's data are this account's alone, whatever the home
    // folder's mode: the database folder where Tessara makes it or it is
    // the default one (a folder the user chose stays as it is), and always
    // "storage", the server's own.
    if (!QFileInfo::exists(root) || root == normalizeLocalPath(AppSettings::instance().defaultDatabasePath()))
        keepServerFolderPrivate(root);
    const QString storage = root + QStringLiteral("/storage");
    keepServerFolderPrivate(storage);
    if (!QDir().mkpath(storage)) {
        qInfo().noquote() << "Create QuorServer storage directory failed:" << storage;
        return false;
    }
    const QString database = storage + QStringLiteral("/tessara.db");
    const QString templateDatabase = localServerDirectory() + QStringLiteral("/configs/tessara.db");
    if (!QFileInfo::exists(database) && QFileInfo::exists(templateDatabase)) {
        // The copy takes the template's mode; the clinic's database is private.
        if (!QFile::copy(templateDatabase, database) ||
            !QFile::setPermissions(database, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            qInfo().noquote() << "Initialize QuorServer database failed:" << database;
            return false;
        }
    }

    YamlConfigFile config;
    if (!config.load(configPath)) {
        qInfo().noquote() << "Load QuorServer config failed:" << config.lastError();
        return false;
    }
    if (config.get(kServerPathKey) == root)
        return true;
    if (!config.set(kServerPathKey, root)) {
        qInfo().noquote() << "Update QuorServer config failed:" << config.lastError();
        return false;
    }
    if (!config.save(configPath)) {
        qInfo().noquote() << "Save QuorServer config failed:" << config.lastError();
        return false;
    }

    YamlConfigFile check;
    if (!check.load(configPath) ||
        normalizeLocalPath(check.get(kServerPathKey)).compare(normalizeLocalPath(root), Qt::CaseInsensitive) != 0) {
        qInfo().noquote() << "Verify QuorServer config failed:" << configPath;
        return false;
    }
    return true;
}

bool startLocalServer(const QString& databaseFolder, bool enableAutoStart)
{
    const QString executable = localServerExecutablePath();
    if (!QFileInfo::exists(executable)) {
        qInfo().noquote() << "QuorServer not found:" << executable;
        return false;
    }
    // Another account's server is the clinic's: used as it runs, never
    // prepared, moved or restarted from here.
    const QString otherAccount = localServerOtherAccount();
    if (!otherAccount.isEmpty()) {
        qInfo().noquote() << "QuorServer belongs to the account" << otherAccount << "and is used as it runs";
        return probeLocalServerHealth(localServerHealthUrl(), QString(), 1000, true);
    }
    if (localServerAccountMissing()) {
        qInfo().noquote() << "QuorServer is not started: this server PC names no server account";
        return false;
    }
    // A program of another account on the port would get whatever is sent
    // there, and a server started now could not listen.
    const LocalServerPortHolder holder = localServerPortHolder();
    if (holder.state == LocalServerPortHolder::OtherAccount) {
        qWarning().noquote() << "QuorServer is not started: a program of the account" << holder.account
                             << "holds the port" << options().port;
        return false;
    }
    const QString before = configuredServerPath();
    if (!prepareLocalServerConfig(databaseFolder))
        return false;
    const bool configChanged = before != configuredServerPath();

    if (!stopReplacedServers())
        return false;
    if (isLocalServerRunning() && configChanged && !stopLocalServerProcesses())
        return false;

    bool ready = false;
    if (isLocalServerRunning()) {
        // A server that runs for weeks keeps its log within bounds too.
        prepareLocalServerLog();
        if (!giveRunningServerItsAdministrator())
            return false;
        ready = waitForLocalServerReady(options().readyTimeoutMs);
    } else {
        if (!startDetachedServer(firstAdministratorPassword()))
            return false;
        ready = waitForLocalServerReady(options().readyTimeoutMs);
    }
    if (ready && enableAutoStart)
        setLocalServerAutoStart(true);
    return ready;
}

LocalServerRestartResult restartLocalServer(const QString& databaseFolder)
{
    const bool serverPc = AppSettings::instance().computerRole() == QLatin1String("server");
    if (serverPc) {
        const QString otherAccount = localServerOtherAccount();
        if (!otherAccount.isEmpty()) {
            qInfo().noquote() << "QuorServer restart refused: the server belongs to the account" << otherAccount;
            return LocalServerRestartFailed;
        }
        if (localServerAccountMissing()) {
            qInfo().noquote() << "QuorServer restart refused: this server PC names no server account";
            return LocalServerRestartFailed;
        }
    }
    if (!stopLocalServerProcesses())
        return LocalServerRestartFailed;
    if (serverPc)
        return startLocalServer(databaseFolder, true) ? LocalServerRestarted : LocalServerRestartFailed;
    qInfo().noquote() << "QuorServer restart skipped: this workstation is not configured as server";
    return LocalServerRestartSkipped;
}

bool probeLocalServerHealth(const QString& url, const QString& accessToken, int timeoutMs, bool requireHealthy)
{
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request{QUrl(url)};
    if (!accessToken.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + accessToken.toUtf8());

    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(qMax(0, timeoutMs));
    if (!reply->isFinished())
        loop.exec();

    QJsonObject body;
    bool counted = false;
    if (!reply->isFinished()) {
        reply->abort();
    } else {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299) {
            const QJsonDocument document = QJsonDocument::fromJson(reply->readAll());
            counted = document.isObject();
            body = document.object();
        }
    }
    delete reply;
    return counted && isHealthAnswer(body, requireHealthy);
}

bool waitForLocalServerReady(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        // Only the server account's own listener is asked: another
        // account's program may take the port while the server just started
        // still prepares its data, and answer in its place.
        const LocalServerPortHolder holder = localServerPortHolder();
        if (holder.state == LocalServerPortHolder::OtherAccount) {
            qWarning().noquote() << "QuorServer is not waited for: a program of the account" << holder.account
                                 << "holds the port" << options().port;
            return false;
        }
        if (holder.state != LocalServerPortHolder::Nobody && isLocalServerRunning()) {
            const qint64 remaining = timeoutMs - clock.elapsed();
            const int probeTimeout = int(qBound(qint64(200), remaining, qint64(1000)));
            // Asked again after the answer: a program that took the port
            // between the look and the probe holds it still.
            if (probeLocalServerHealth(localServerHealthUrl(), QString(), probeTimeout, true) &&
                localServerPortHolder().state != LocalServerPortHolder::OtherAccount)
                return true;
        }
        QThread::msleep(ulong(qMax(0, options().pollIntervalMs)));
    }
    qInfo().noquote() << "QuorServer did not become HTTP ready within" << timeoutMs << "ms";
    return false;
}

bool verifyLocalServerBackupApi(int timeoutMs)
{
    const QString token = RestBuilder::instance().token();
    if (token.isEmpty()) {
        qInfo().noquote() << "Cannot verify QuorServer backup API without an access token";
        return false;
    }
    return probeLocalServerHealth(localServerAdminConfigsUrl(), token, timeoutMs, false);
}
