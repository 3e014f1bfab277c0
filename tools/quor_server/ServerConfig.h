#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QStringList>

namespace quorserver {

// The settings of one server run: the configuration file "configs/app.yaml"
// (beside the program, or the file named after "-config"), then environment
// variables, then the command line, each overriding the one before.
//
// YAML keys: server.path (storage root; relative to the folder above
// "configs", that folder itself when empty), server.host, server.port,
// database.dsn (database file, relative to the storage root), storage.path
// (uploaded files, relative to the storage root), storage.max_upload_mb,
// auth.admin_account, auth.admin_password, auth.pbkdf2_iterations,
// auth.access_token_ttl_minutes, auth.refresh_token_ttl_days, org.name.
// database.dsn and storage.path may be absolute (another disk). Since the
// file decides where the clinic's data go, a file that an account other
// than root and the one running the server may change (it owns the file or
// its folder, or may write either) is refused, and the server does not start.
struct ServerConfig
{
    QString configPath;  // the configuration file that was read (may not exist)
    QString baseDir;     // the folder above "configs"
    QString rootPath;    // storage root
    QString databasePath;
    QString filesPath;
    QHostAddress host = QHostAddress(QHostAddress::LocalHost);
    int port = 1234;  // 0 picks a free port
    // The first administrator, created only while the server has no account
    // at all. The password has no built-in value.
    QString adminAccount = QStringLiteral("Admin");
    QString adminPassword;
    // --admin-password-stdin: the password is the first line of the standard
    // input (the client hands it over through a pipe, so that it is never in
    // the server's command line or environment); read by the program, not
    // by load().
    bool adminPasswordFromInput = false;
    int pbkdf2Iterations = 120000;
    qint64 accessTokenTtlSeconds = 12 * 3600;  // without use
    qint64 refreshTokenTtlSeconds = 30 * 86400;
    qint64 maxUploadBytes = 2048LL * 1024 * 1024;
    qint64 maxJsonBytes = 4LL * 1024 * 1024;
    QString orgName = QStringLiteral("Clinic");

    // Patient education (edu.*): the secret shared with the cloud content
    // service (or QUORSERVER_EDU_SECRET), its base address for the signed
    // catalog addresses, the catalog folder both list from, the token
    // lifetime, and a switch that answers the catalog 404 as an older server.
    QByteArray eduSecret;
    QString eduCloudUrl;
    QString eduCatalogFolder;
    qint64 eduTokenTtlSeconds = 3600;
    bool eduCatalogMissing = false;

    // Test and benchmark runs only (--seed-clinic P,E,I): fill an empty
    // database with P patients of the first administrator, E exams per
    // patient and I images per exam, then exit without listening.
    struct ClinicSeed
    {
        int patients = 0;
        int examsPerPatient = 0;
        int imagesPerExam = 0;
    };
    bool seedOnly = false;
    ClinicSeed seed;

    // --log <file ending in ".log">: the server writes its output (standard
    // output and error) into that file itself, appended, private to its
    // account, and keeps it within bounds as the client keeps it (in place,
    // before the start and now and then while it runs). The automatic start
    // at log-in names the account's "QuorServer.log" so; a server that the
    // client starts gets its output there from the client instead. Set on
    // *config as soon as the command line is read, also when the
    // configuration then fails, so that the failure is in that log too.
    QString logPath;

    // --has-administrator: tell by the exit code whether the database has
    // an account yet (0 yes, 3 no), without listening. The client asks the
    // installing user for the first administrator's password only then.
    bool checkAdministratorOnly = false;

    enum class LoadResult { Ok, Help, Error };
    // programDir is the folder of the executable; arguments exclude the
    // program name.
    static LoadResult load(const QString& programDir, const QStringList& arguments, ServerConfig* config,
                           QString* message);
    static QString usage();
};

}  // namespace quorserver
