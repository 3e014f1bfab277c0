#include "quor_server/ClinicSeed.h"
#include "quor_server/PrivateData.h"
#include "quor_server/ServerAccount.h"
#include "quor_server/ServerApplication.h"
#include "quor_server/ServerConfig.h"
#include "quor_server/ServerDatabase.h"
#include "quor_server/ServerLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdlib>
#include <cstring>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
int g_stopPipe[2] = {-1, -1};

void onStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_stopPipe[1], &byte, 1);
}

// SIGTERM (the client's stop request) and SIGINT end the event loop instead
// of the process, so that the server finishes the request at hand and closes
// its database and files before it exits.
void installStopSignals(QCoreApplication& app)
{
    if (::pipe2(g_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_stopPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char buffer[16];
        while (::read(g_stopPipe[0], buffer, sizeof buffer) > 0) {
        }
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}
}  // namespace
#endif

namespace {
// The first administrator's password handed over on the standard input: the
// first line, without its line end; at most 4 KB are read.
bool readAdminPasswordFromInput(QString* password)
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return false;
    QByteArray line = input.readLine(4096);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    *password = QString::fromUtf8(line);
    line.fill('\0');
    return true;
}

// The password of the environment, once read, is overwritten where the
// process's environment lies: taking the variable out of the list of
// variables would leave its text readable in /proc/<pid>/environ for the
// server's whole life.
void wipeAdminPasswordFromEnvironment()
{
    if (char* value = std::getenv("QUORSERVER_ADMIN_PASSWORD"))
        std::memset(value, 0, std::strlen(value));
}
}  // namespace

// QuorServer: the local server of the clinic. Exit codes: 0 after a normal
// stop, 1 when the server cannot start, 2 for a bad command line or
// configuration, 4 when the installation gives the server to another account
// or to none; with --has-administrator 0 or 3 (see ServerConfig::usage).
int main(int argc, char** argv)
{
#ifdef Q_OS_UNIX
    // The clinic's database, its pictures and backups, and the folders the
    // server makes for them are its account's alone, whatever the mode of
    // the home folder they lie in.
    ::umask(077);
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("QuorServer"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
#ifdef Q_OS_UNIX
    installStopSignals(app);
#endif

    QTextStream out(stdout);
    QTextStream err(stderr);

    quorserver::ServerConfig config;
    QString message;
    const auto loaded = quorserver::ServerConfig::load(QCoreApplication::applicationDirPath(),
                                                       app.arguments().mid(1), &config, &message);
    // Started at log-in with --log, nobody else takes the server's output:
    // it goes where the client puts the output of a server it starts.
    QString logError;
    if (loaded != quorserver::ServerConfig::LoadResult::Help && !config.logPath.isEmpty() &&
        !quorserver::redirectOutputToLog(config.logPath, &logError))
        err << "QuorServer cannot write its log: " << logError << Qt::endl;
    // Another account's server ends before anything else, whatever its
    // configuration (that account may have none).
    const QString refusal = loaded == quorserver::ServerConfig::LoadResult::Help
        ? QString()
        : quorserver::serverAccountRefusal(QCoreApplication::applicationDirPath());
    if (!refusal.isEmpty()) {
        err << refusal << Qt::endl;
        return 4;
    }
    switch (loaded) {
    case quorserver::ServerConfig::LoadResult::Help:
        out << message;
        return 0;
    case quorserver::ServerConfig::LoadResult::Error:
        err << message << Qt::endl;
        return 2;
    case quorserver::ServerConfig::LoadResult::Ok:
        break;
    }
    wipeAdminPasswordFromEnvironment();
    if (config.adminPasswordFromInput && !readAdminPasswordFromInput(&config.adminPassword)) {
        err << "QuorServer cannot read the administrator's password from its standard input" << Qt::endl;
        return 2;
    }

    if (config.seedOnly) {
        quorserver::ServerDatabase db;
        QString error;
        QString summary;
        if (!db.open(config.databasePath, &error)
            || !quorserver::seedClinic(db, config.filesPath, config.seed, &summary, &error)) {
            err << "QuorServer cannot seed the clinic: " << error << Qt::endl;
            return 1;
        }
        out << "QuorServer seeded " << summary << Qt::endl;
        return 0;
    }

    if (config.checkAdministratorOnly) {
        quorserver::ServerDatabase db;
        QString error;
        if (!db.open(config.databasePath, &error)) {
            err << "QuorServer cannot open its database: " << error << Qt::endl;
            return 1;
        }
        bool any = false;
        try {
            any = db.scalar(QStringLiteral("SELECT COUNT(*) FROM users")).toLongLong() > 0;
        } catch (const quorserver::DatabaseError& e) {
            err << "QuorServer cannot read its accounts: " << e.what() << Qt::endl;
            return 1;
        }
        out << (any ? "QuorServer has an account" : "QuorServer has no account yet") << Qt::endl;
        return any ? 0 : 3;
    }

    quorserver::keepDatabasePrivate(config);
    if (!config.logPath.isEmpty())
        quorserver::watchServerLog(&app, config.logPath);

    int code = 0;
    {
        quorserver::ServerApplication server(config);
        QString error;
        if (!server.start(&error)) {
            err << "QuorServer cannot start: " << error << Qt::endl;
            return 1;
        }
        // The line that tells a starter which port was taken (with port 0).
        out << "QuorServer listening on http://" << config.host.toString() << ':' << server.port() << '/' << Qt::endl;
        out << "QuorServer database " << config.databasePath << Qt::endl;
        code = app.exec();
    }
    // The database and files are closed by now.
    out << "QuorServer stopped" << Qt::endl;
    return code;
}
